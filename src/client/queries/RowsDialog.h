#pragma once
#include <functional>
// A modal window of rows to look at (the batches of a goods): the rows of a
// dataset in declared columns, cost figures masked without the cost right,
// read-only, closed by its exit button.
//
// Through the dialog answerer (tests): the given kind, the title, the text,
// one row per record of the answer fields joined by blanks.
#include <QString>
#include <QStringList>
#include <vector>

#include "client/queries/ReportDecl.h"

class QWidget;

namespace tovrin {
class DataSet;
}

namespace tovrin::queries {

// With an OK caption the OK button shows it and runs onOk with the focused
// record (the dialog stays open; nothing on an empty list).
void ShowRowsDialog(const QString& kind, const QString& title, const QString& text, const std::vector<ColumnDecl>& columns,
                    DataSet& ds, const QStringList& answerFields, QWidget* parent, const QString& okCaption = {},
                    const std::function<void(DataSet& ds, int record)>& onOk = {});

}  // namespace tovrin::queries
