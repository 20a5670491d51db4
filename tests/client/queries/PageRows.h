#pragma once
// Helpers of the report page tests: a page's rows as text and closing the pages a test opened.
#include <QApplication>
#include <QStringList>
#include <string>

#include "client/queries/TfrmQPage.h"

namespace tovrin::test {

// Each row's cells of the fields joined by a blank, the rows by " | ".
inline std::string PageRows(queries::TfrmQPage& page, const QStringList& fields) {
  QStringList out;
  for (int r = 0; r < page.RowCount(); ++r) {
    QStringList cells;
    for (const QString& f : fields) cells << page.GetCellValue(f, r).toString();
    out << cells.join(' ');
  }
  return out.join(" | ").toStdString();
}

// The master data of the stock page fixtures: warehouses 1 总仓 and 2 门店;
// classes 1 饮料 (矿泉水 11 retail 5, 可乐 12 retail 6) and 2 食品 (饼干 21 retail 8).
inline const char* const kStockPagesBase =
    "INSERT INTO baseCK(id, code, fullname, name, par_id, par_jl, sonnum, del) VALUES(1, 'CK01', '总仓', '总仓', 0, "
    "'0,', 0, 0), (2, 'CK02', '门店', '门店', 0, '0,', 0, 0);"
    "INSERT INTO basegoods(id, code, fullname, name, par_id, par_jl, sonnum, leveal, del, sptype, lsprice, costmode) "
    "VALUES (1, '01', '饮料', '饮料', 0, '0,', 2, 1, 0, 0, 0, 0), (2, '02', '食品', '食品', 0, '0,', 1, 1, 0, 0, 0, 0),"
    " (11, '0101', '矿泉水', '矿泉水', 1, '0,1,', 0, 2, 0, 0, 5, 0), (12, '0102', '可乐', '可乐', 1, '0,1,', 0, 2, 0, 0, 6, 0),"
    " (21, '0201', '饼干', '饼干', 2, '0,2,', 0, 2, 0, 0, 8, 0);";

// The last visible top-level page of a kind (null when none).
template <class T>
T* OpenedPage() {
  T* found = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* p = qobject_cast<T*>(w); p && p->isVisible()) found = p;
  return found;
}

// The row of a page whose "id" cell holds id (-1 when none).
inline int RowOfId(queries::TfrmQPage& page, qint64 id) {
  for (int r = 0; r < page.RowCount(); ++r)
    if (page.GetCellValue("id", r).toInt() == id) return r;
  return -1;
}

inline void CloseReportPages() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<queries::TfrmQPage*>(w)) w->close();
}

}  // namespace tovrin::test
