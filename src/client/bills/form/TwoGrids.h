#pragma once
// The pieces of the forms with two line grids, the goods that leave (grid
// 0, upper) and the goods that come in (grid 1, lower): their totals and
// the labels showing them, the print detail of both sections and the
// checks of both grids.
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "client/bills/BillChecks.h"
#include "client/bills/form/BillFormDecl.h"
#include "common/Money.h"

namespace tovrin {
class DataSet;
class TfrmBillAbstract;
}  // namespace tovrin

namespace tovrin::bills {

struct TwoGridTotals {
  Money outQty, outTotal, inQty, inTotal, difference;  // difference = in - out, money-rounded
};
// The sums of qty and `amountField` over the goods lines of each grid.
TwoGridTotals SumTwoGrids(TfrmBillAbstract& form, const QString& amountField);

// The labels of the totals (out quantity, out amount, in quantity, in
// amount, difference; an empty name: none), each caption + value.
struct TotalLabel {
  const char* name = "";
  QString caption;
};
// The label of one total, made showing its caption; in the lower panel unless told.
HeaderEditor TotalLabelEditor(const TotalLabel& label, int row, int col, bool lower = true);
void ShowTwoGridTotals(TfrmBillAbstract& form, const TwoGridTotals& t, const std::array<TotalLabel, 5>& labels);

// The detail of both grids: "行号" then `captions` (the goods code and name
// captions are added after 行号), one record per line with goods or a line
// id, each grid numbered from 1; between them an empty record and a heading
// of `inSide` + the goods captions, followed by `inCaptions` where given.
// Masked columns print "*", a column the grid lacks `missing`. Raises "无数据"
// when the selected grid has no rows. Without `withIncoming` only the
// outgoing section (and the outgoing grid stays selected).
void BuildTwoGridDetail(TfrmBillAbstract& form, DataSet& detail, const QStringList& captions,
                        const std::vector<const char*>& fields, const QString& inSide, bool withIncoming = true,
                        const QStringList& inCaptions = {}, const QString& missing = QString());

// The header checks (as CheckTwoGrids) and the outgoing grid's lines by
// `outRules`; the outgoing grid stays selected.
void CheckOutgoingGrid(TfrmBillAbstract& form, bool posting, const LineCheckRules& outRules);

// CheckBill of both grids: the header (the incoming grid's warehouse, then
// the outgoing grid's, after the partner, handler and department) and the
// outgoing lines by `outRules`, then the incoming lines by `inRules`; the
// outgoing grid stays selected.
void CheckTwoGrids(TfrmBillAbstract& form, bool posting, const LineCheckRules& outRules, const LineCheckRules& inRules);

}  // namespace tovrin::bills
