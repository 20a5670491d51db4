// The goods picker's write-back: the chosen goods (and the goods of chosen
// classes) into the document lines from the focused row down.
#include "client/bills/pickers/SelectGoods.h"

#include <QDate>
#include <QLineEdit>

#include "client/bills/form/RecordFields.h"
#include "client/bills/pickers/SelectGoodsBatch.h"
#include "client/common/core/CoreHelpers.h"
#include "client/common/core/Rights.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/pages/fuBase.h"
#include "common/DateUtil.h"
#include "common/Numbers.h"
#include "common/SqlText.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin::bills {

namespace {
const QString kTip = QStringLiteral("提示");
QString Today() { return FormatDate(QDate::currentDate()); }
}  // namespace

bool TfrmSelectGoods::collectGoods(std::vector<qint64>& ids) {
  for (int r = 0; r < grid_->rowCount(); ++r) {
    if (!RowTicked(r)) continue;
    const qint64 id = rowId(r, "goodsid");
    if (!result_.locate(QStringLiteral("goodsid"), {Value(id)})) return false;
    if (Sys().SysOption(2046) && FieldInt(result_, QStringLiteral("ispizhunwenhaoyouxiaoqi")) == 1) {
      const QString until = FieldText(result_, QStringLiteral("pizhunwenhaoyouxiaoqizhi"));
      if (until < Today()) {
        ShowInfo(kTip, QStringLiteral("商品[ ") + FieldText(result_, QStringLiteral("fullName")) +
                           QStringLiteral(" ]已过批准文号有效期，不能录入该商品。"), this);
        continue;
      }
    }
    if (FieldInt(result_, QStringLiteral("sonnum")) == 0) {
      ids.push_back(id);
      continue;
    }
    appendClassGoods(id, ids);
  }
  return true;
}

// All goods under a class, in the server's order.
void TfrmSelectGoods::appendClassGoods(qint64 classId, std::vector<qint64>& ids) {
  ParamList p;
  p.setValue(QStringLiteral("QueryType"), QStringLiteral("SP"));
  FilterString g;
  g.addRaw(QStringLiteral("czy_id"), TfrmBase::GetOperatorId())
      .add(QStringLiteral("isstop"), qint64(0))
      .add(QStringLiteral("isList"), qint64(1));
  g.add(QStringLiteral("par_id"), classId).add(QStringLiteral("ispizhunwenhaoyouxiaoqi"), qint64(2));
  g.add(QStringLiteral("sysdate"), Today());
  p.setValue(QStringLiteral("goodsStr"), g.text());
  DataSet ds;
  dmMain().ExecProcQuery(kGoodsProc, p, ds);
  for (ds.first(); !ds.eof(); ds.next()) ids.push_back(FieldInt(ds, QStringLiteral("id")));
}


bool TfrmSelectGoods::writeGoods(qint64 goodsId, int startRow) {
  const QString op = TfrmBase::GetOperatorId();
  ParamList p;
  p.setValue(QStringLiteral("QueryType"), QStringLiteral("XZSP"));
  FilterString filter;
  filter.add(QStringLiteral("djtype"), qint64(args_.billType));
  if (!args_.barcode.isEmpty()) filter.add(QStringLiteral("Barcode"), args_.barcode);
  else if (!edSearch_->text().trimmed().isEmpty()) filter.add(QStringLiteral("Barcode"), edSearch_->text().trimmed());
  p.setValue(QStringLiteral("Filter"), filter.text());
  FilterString g;
  g.add(QStringLiteral("isstop"), qint64(0)).addRaw(QStringLiteral("czy_id"), op).add(QStringLiteral("id"), goodsId);
  p.setValue(QStringLiteral("goodsStr"), g.text());
  FilterString ck;
  ck.add(QStringLiteral("id"), args_.warehouseId).addRaw(QStringLiteral("czy_id"), op);
  p.setValue(QStringLiteral("ckStr"), ck.text());
  if (Sys().SysOption(2061) && args_.partnerId > 0) {
    FilterString dw;
    dw.add(QStringLiteral("id"), args_.partnerId).addRaw(QStringLiteral("czy_id"), op);
    p.setValue(QStringLiteral("wldwStr"), dw.text());
  }
  DataSet detail;
  dmMain().ExecProcQuery(kGoodsProc, p, detail);
  if (detail.isEmpty()) return true;

  IPickerLines& L = *lines_;
  if (L.RowCount() == 0) L.SetRowCount(1);
  const int target = std::max(0, L.FocusedRow());
  // the goods after the first take free rows: a line already below moves down
  if (target != startRow && L.HasField(QStringLiteral("goodsid")) && L.Cell(QStringLiteral("goodsid"), target).toInt() > 0)
    L.InsertRow(target);
  const qint64 dGoods = FieldInt(detail, QStringLiteral("goodsid"));
  const qint64 dUnit = FieldInt(detail, QStringLiteral("unitid"));
  const double price = GetGoodsPrice(0, args_.billType, dGoods, args_.partnerId, dUnit, args_.billDate);
  const QStringList fields = L.FieldList();
  L.BeginUpdate();
  bool go = true;
  for (const QString& name : fields) {
    const QString n = name.toLower();
    if (n == QLatin1String("goodsid") && Sys().SysOption(2049)) {
      for (int i = 0; i < L.RowCount() && go; ++i) {
        if (i == startRow || L.Cell(name, i).toInt() != dGoods) continue;
        const int a = AskChoice(kTip, QStringLiteral("第 %1 行已经添加了[ ").arg(i + 1) + FieldText(detail, QStringLiteral("fullname")) +
                                          QStringLiteral(" ]\r\n\r\n是否继续添加？"),
                                {QStringLiteral("是(&O)"), QStringLiteral("否(&C)")}, 1, this);
        if (a != 1) go = false;
      }
      if (!go) break;
    }
    if (n == QLatin1String("qty")) continue;
    if (n == QLatin1String("price") && args_.billType != 14) {
      L.SetCell(name, target, Value(RoundPrice(price)));
      continue;
    }
    if (n == QLatin1String("total") && args_.billType != 14) continue;
    if (n == QLatin1String("s_id") || n == QLatin1String("s_orderid")) {
      L.SetCell(name, target, Value(0));
      continue;
    }
    if (n == QLatin1String("discount") && L.CellIsBlank(name, target)) {
      double d = args_.defaultDiscount.toDouble();
      if (!(d > 0 && d <= 1)) {
        d = L.IsFieldVisible(name) ? GetGoodsPrice(1, args_.billType, dGoods, args_.partnerId, dUnit, args_.billDate) : 1;
      }
      if (d <= 0) d = 1;
      L.SetCell(name, target, Value(RoundDiscount(d)));
      continue;
    }
    if (Field* f = detail.findField(name)) L.SetCell(name, target, f->value());
  }
  if (!go) {
    L.EndUpdate();
    return false;
  }
  const qint64 goodsType = detail.findField(QStringLiteral("sp_sptype")) ? FieldInt(detail, QStringLiteral("sp_sptype"))
                                                                          : FieldInt(detail, QStringLiteral("sptype"));
  if (FieldInt(detail, QStringLiteral("costmode")) == 1 && goodsType == 0 && args_.batchOnAdd) {
    hide();
    SelectGoodsBatch(dGoods, args_.warehouseId, lines_, args_.partnerId);
  }
  if (args_.notify) L.EditValueChanged();
  L.EndUpdate();
  if (target == L.RowCount() - 1) L.SetRowCount(L.RowCount() + 1);
  L.SetFocusedRow(target + 1);
  wrote_ = true;
  return true;
}

bool TfrmSelectGoods::WriteBack() {
  startRow_ = std::max(0, lines_->FocusedRow());
  std::vector<qint64> ids;
  const bool whole = collectGoods(ids);
  return writeIds(ids, whole);
}

// Writes the goods from the focused line down (nothing when `whole` is
// false) and focuses the last written row.
bool TfrmSelectGoods::writeIds(const std::vector<qint64>& ids, bool whole) {
  if (whole) {
    for (qint64 id : ids) {
      if (!writeGoods(id, startRow_)) {
        whole = false;
        break;
      }
    }
  }
  if (wrote_) lines_->SetFocusedRow(std::max(0, lines_->FocusedRow() - 1));
  return whole;
}

bool TfrmSelectGoods::WriteSingle() {
  TickRow(0, true);
  WriteBack();
  return true;
}

}  // namespace tovrin::bills
