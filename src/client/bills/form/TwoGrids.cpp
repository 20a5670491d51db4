#include "client/bills/form/TwoGrids.h"

#include <QLabel>

#include "client/bills/form/LineColumns.h"
#include "client/bills/fuBillAbstract.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/dialogs/MessageBox.h"
#include "common/Numbers.h"
#include "platform/data/DataSet.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin::bills {

TwoGridTotals SumTwoGrids(TfrmBillAbstract& f, const QString& amountField) {
  const int previous = f.SelectedGrid();
  TwoGridTotals t;
  for (int g : {0, 1}) {
    f.SelectGrid(g);
    Money q, s;
    for (int r : f.Lines().GoodsRows()) {
      q += Money::fromDouble(f.Lines().Number(line::Qty, r));
      s += Money::fromDouble(f.Lines().Number(amountField, r));
    }
    (g == 0 ? t.outQty : t.inQty) = q;
    (g == 0 ? t.outTotal : t.inTotal) = s;
  }
  t.difference = Money::fromDouble(RoundMoney((t.inTotal - t.outTotal).toDouble()));
  f.SelectGrid(previous);
  return t;
}

HeaderEditor TotalLabelEditor(const TotalLabel& label, int row, int col, bool lower) {
  return LabelEditor(label.name, label.caption, row, col, lower);
}

void ShowTwoGridTotals(TfrmBillAbstract& f, const TwoGridTotals& t, const std::array<TotalLabel, 5>& labels) {
  const Money values[] = {t.outQty, t.outTotal, t.inQty, t.inTotal, t.difference};
  for (size_t i = 0; i < labels.size(); ++i)
    if (auto* l = f.findChild<ThjCaptionLabel*>(QLatin1String(labels[i].name)); l && *labels[i].name)
      l->ShowValue(FloatToStr(values[i].toDouble()));
}

void BuildTwoGridDetail(TfrmBillAbstract& f, DataSet& d, const QStringList& captions, const std::vector<const char*>& fields,
                        const QString& inSide, bool withIncoming, const QStringList& inCaptions,
                        const QString& missing) {
  if (f.RowCount() == 0) throw Error(QStringLiteral("无数据"));
  const QString code = GoodsCodeCaption();
  const QString name = GoodsNameCaption();
  const QStringList all = QStringList{QStringLiteral("行号"), code, name} + captions;
  d.clear();
  for (const QString& c : all) d.addFieldDef(c, FieldType::String, 100);
  d.createDataSet();
  std::vector<const char*> cells{"code", "fullname"};
  cells.insert(cells.end(), fields.begin(), fields.end());
  const int previous = f.SelectedGrid();
  for (int g : {0, 1}) {
    if (g == 1 && !withIncoming) break;
    f.SelectGrid(g);
    if (g == 1) {
      d.appendRecord(std::vector<Value>(size_t(all.size()), Value(QString())));
      std::vector<Value> heading(size_t(all.size()), Value(QString()));
      heading[1] = Value(inSide + code);
      heading[2] = Value(inSide + name);
      for (int i = 0; i < inCaptions.size() && 3 + i < all.size(); ++i) heading[size_t(3 + i)] = Value(inCaptions[i]);
      d.appendRecord(heading);
    }
    GridModel* m = f.CurrentGrid()->model();
    for (int r = 0; r < f.RowCount(); ++r) {
      if (!f.Lines().HasGoods(r) && f.Lines().Id(line::LineId, r) <= 0) continue;
      std::vector<Value> rec{Value(QString::number(r + 1))};
      for (const char* c : cells) {
        const int col = m->columnIndex(QLatin1String(c));
        // masked as the page print masks: by the column's caption tag
        const bool masked = col >= 0 && m->isMasked(col);
        rec.push_back(Value(masked ? QStringLiteral("*") : col < 0 ? missing : f.Lines().Text(QLatin1String(c), r)));
      }
      d.appendRecord(rec);
    }
  }
  if (withIncoming) f.SelectGrid(previous);
}

void CheckOutgoingGrid(TfrmBillAbstract& f, bool posting, const LineCheckRules& outRules) {
  const auto ask = [&f](const QString& t, const QString& m, const QStringList& b, int d) { return AskChoice(t, m, b, d, &f); };
  // the header once with the outgoing grid (the incoming warehouse, then the
  // outgoing one, after the partner, handler and department), then its lines
  f.SelectGrid(1);
  const HeaderField incoming = f.CheckInput(posting).warehouse;
  f.SelectGrid(0);
  BillCheckInput in = f.CheckInput(posting);
  in.secondWarehouse = in.warehouse;
  in.warehouse = incoming;
  bills::CheckBill(in, f.Lines(), outRules, ask);
}

void CheckTwoGrids(TfrmBillAbstract& f, bool posting, const LineCheckRules& outRules, const LineCheckRules& inRules) {
  const auto ask = [&f](const QString& t, const QString& m, const QStringList& b, int d) { return AskChoice(t, m, b, d, &f); };
  CheckOutgoingGrid(f, posting, outRules);
  f.SelectGrid(1);
  BillCheckInput in = f.CheckInput(posting);
  in.option2023 = false;  // asked once
  bills::CheckBill(in, f.Lines(), inRules, ask);
  f.SelectGrid(0);
}

}  // namespace tovrin::bills
