#include "client/bills/purchase/fuBillHZD.h"

#include <QAction>
#include <QLabel>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/BillTypes.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/shell/ModuleRegistry.h"
#include "common/Numbers.h"
#include "platform/data/DataSet.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin {

using namespace bills;

bool bills::CalcGiftRow(ILineTable& t, const QString& field, int row, const CalcContext& ctx) {
  if (ctx.readOnly || !t.HasGoods(row)) return false;
  RestoreLineTexts(t, row, ctx);
  const double qty = t.Number(QStringLiteral("qty"), row);
  double lstotal = t.Number(QStringLiteral("lstotal"), row);
  const int shelf = int(t.Id(QStringLiteral("sp_yxq"), row));
  auto date = [&](const char* f) { return DateOrToday(t.Text(QLatin1String(f), row), ctx.today); };
  const QString l = field.toLower();
  if (l == QLatin1String("qty")) lstotal = t.Number(QStringLiteral("lsprice"), row) * qty;
  else if (l == QLatin1String("outdate") && !t.Text(QStringLiteral("outdate"), row).isEmpty())
    t.SetCell(QStringLiteral("yxqdate"), row, Value(FormatDate(date("outdate").addDays(shelf))));
  else if (l == QLatin1String("yxqdate") && !t.Text(QStringLiteral("yxqdate"), row).isEmpty())
    t.SetCell(QStringLiteral("outdate"), row, Value(FormatDate(date("yxqdate").addDays(-shelf))));
  t.SetCell(QStringLiteral("qty"), row, Value(RoundQty(qty)));
  t.SetCell(QStringLiteral("lsTotal"), row, Value(RoundMoney(lstotal)));
  return true;
}

TfrmBillHZD::TfrmBillHZD(QWidget* parent) : TfrmBillPurchase(parent) {
  setObjectName(QStringLiteral("frmBillHZD"));
  Create();
  ConnectPullItems();
}

const BillFormSpec& TfrmBillHZD::Spec() const {
  static const BillFormSpec spec = [] {
    BillFormSpec s;
    s.billType = 59;
    s.fallbackTitle = QStringLiteral("获赠单");
    s.features = {3, 11, 15, 16, 60};
    s.calcFamily = CalcFamily::NoFreight;
    s.checkBeforeDraft = false;
    s.lineRules.pricesOnPost = false;
    s.lineRules.refreshCost = false;
    s.lineRules.expiredBatches = true;
    s.totalColumn = QString();
    return s;
  }();
  return spec;
}

std::vector<LineColumnSpec> TfrmBillHZD::LineColumns() const {
  Cols c = GoodsColumns();
  Append(c, LineWarehouseColumns());
  Append(c, BatchColumns(true, true, false));
  Append(c, UnitQtyColumns(true));
  Append(c, {Col(QStringLiteral("[%NUM%P%F%]零售价"), "lsPrice", 1, false, 100),
             Col(QStringLiteral("[%NUM%SUM%M%F%]零售金额"), "lsTotal", 1, false, 100)});
  Append(c, LineTextColumns());
  Append(c, SourceKeyColumns());
  c.push_back(PartnerCodeColumn());
  return c;
}

void TfrmBillHZD::BuildHeader() { BuildCommonHeader("收货仓库", false); }

void TfrmBillHZD::FormShow() {
  TfrmBillAbstract::FormShow();
  lowerPanel()->hide();
  if (QAction* a = Tool(QStringLiteral("btnjhdd"))) a->setText(BillTypes().caption(8));
  // only the cumulative payable and advance show
  for (int i : {0, 1, 2, 3, 6, 7, 8, 9}) StatusPanel(i)->hide();
}

void TfrmBillHZD::SetReadOnly(bool readOnly) {
  TfrmBillAbstract::SetReadOnly(readOnly);
  if (QAction* a = Tool(QStringLiteral("btnjhdd"))) a->setEnabled(!readOnly);
}

void TfrmBillHZD::CalcRow(const QString& field, int row) {
  SelectGrid(0);
  if (IsReadOnly()) return;
  Modified = true;
  CurrentGrid()->beginUpdate();
  try {
    if (CalcGiftRow(Lines(), field, row, CalcContextNow())) {
      const QString sql = AuxQtySql(Lines(), row);
      if (!sql.isEmpty()) {
        dmMain().ExecQuery(sql, cdsBaseTemp());
        if (!cdsBaseTemp().isEmpty())
          for (const char* f : {"fzqty", "fzqty1", "fzqty2", "jbdwqty"})
            if (Field* fd = cdsBaseTemp().findField(QLatin1String(f))) Lines().SetCell(QLatin1String(f), row, Value(fd->asString()));
      }
    }
  } catch (const Error& e) {
    ShowInfo(QStringLiteral("提示"), e.message(), this);
  }
  CurrentGrid()->endUpdate();
}

ParamList TfrmBillHZD::SaveHeader() {
  ParamList p = TfrmBillAbstract::SaveHeader();
  p.remove(QStringLiteral("total"));
  return p;
}

void TfrmBillHZD::btnjhddClick() {
  PullRequest p;
  p.sourceType = 8;
  p.takeOver = {{Roles().partner, QStringLiteral("wldw_id"), QStringLiteral("wldw_name")},
                {Roles().handler, QStringLiteral("jsr_id"), QStringLiteral("jsr_name")},
                {Roles().department, QStringLiteral("dep_id"), QStringLiteral("bm_Name")},
                {Roles().warehouse, QStringLiteral("IntoStock_id"), QStringLiteral("IntoStock_Name"), true}};
  p.calcField.clear();  // the gift receipt takes the order's quantities as they are
  Pull(p);
}

TOVRIN_REGISTER_BILL_FORM(59, [] { return (new TfrmBillHZD)->AsBillForm(); });
TOVRIN_REGISTER_BILL_MODULE(2024, "获赠单", 59);

}  // namespace tovrin
