#pragma once
// The report procedures over goods borrowed, lent and at outside processors.
#include <QString>

namespace tovrin::server::report {

// The posted moves of goods held at or for partners of a flow kind of the
// stock balance function ("ww": at outside processors), one row per
// document line with its day, goods, partner and signed base quantity and
// value (date, goodsid, wldw_id, qty, total); empty for a kind whose moves
// the documents do not give here.
QString CustodyMovesSql(const QString& flowKind);

}  // namespace tovrin::server::report
