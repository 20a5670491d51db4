#pragma once

#include <QString>

namespace tovrin::server::rights {

// The caption of a document-entry option (a row of sysConf) as the options grid
// of 用户配置 shows it; an option without a caption of its own keeps its number.
QString OptionCaption(int id);

}  // namespace tovrin::server::rights
