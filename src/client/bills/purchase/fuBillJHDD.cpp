#include "client/bills/purchase/fuBillJHDD.h"

#include <QAction>
#include <QLabel>
#include <QGroupBox>
#include <QStatusBar>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/BillTypes.h"
#include "client/common/core/Rights.h"
#include "client/common/core/SysSettings.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/dialogs/SelectInfo.h"
#include "client/common/shell/ModuleRegistry.h"
#include "common/Numbers.h"
#include "platform/data/DataSet.h"

namespace tovrin {

using namespace bills;

QString bills::OrderFlag(bool isRed, bool isRedWord, int isOver, int state, bool anyReceived) {
  // a reversed order stays shown as reversed: its completion no longer counts
  if (isRed) return kRedReversedStamp;
  if (isRedWord) return kRedWordStamp;
  if (isOver == 1) return QStringLiteral("已完成");
  if (isOver == 2) return QStringLiteral("强制完成");
  if (isOver == 0 && state == 2) return anyReceived ? QStringLiteral("已发货") : QStringLiteral("未完成");
  return QString();
}

TfrmBillJHDD::TfrmBillJHDD(QWidget* parent) : TfrmBillPurchase(parent) {
  setObjectName(QStringLiteral("frmBillJHDD"));
  Create();
  ConnectPullItems();
}

const BillFormSpec& TfrmBillJHDD::Spec() const {
  static const BillFormSpec spec = [] {
    BillFormSpec s;
    s.billType = 8;
    s.fallbackTitle = QStringLiteral("进货订单");
    s.features = {3, 11, 15, 54, 60, 61};
    s.calcFamily = CalcFamily::NoFreight;
    s.moneySide = MoneySide::Pays;
    s.payableSide = true;
    s.checkBeforeDraft = false;
    s.lineRules.refreshCost = false;
    s.lineRules.expiredBatches = false;
    s.accountQueryKey = QStringLiteral("现金银行明细");
    return s;
  }();
  return spec;
}

std::vector<LineColumnSpec> TfrmBillJHDD::LineColumns() const {
  const TSysSettings& sys = Sys();
  Cols c = GoodsColumns();
  Append(c, LineWarehouseColumns());
  Append(c, {Col(QStringLiteral("成本算法"), "costmode", 0, false, 0), Col(QStringLiteral("[%F%]批号"), "ph", 0, false, 0),
             Col(QStringLiteral("[%DATA%F%]生产日期"), "outdate", 0, false, 0),
             Col(QStringLiteral("[%NUM%Q%]批次"), "goodspc", 1, false, 0)});
  Append(c, UnitQtyColumns(false));
  Append(c, PriceTaxColumns(QStringLiteral("税额")));
  Append(c, LineTextColumns());
  Append(c, {Col(QStringLiteral("[]是否赠品"), "RowTypeName", 1, false, 60),
             Col(QStringLiteral("[%NUM%]是否赠品"), "RowType", 1, false, 0),
             Col(QStringLiteral("[%NUM%SUM%Q%F%]到货数量"), "toQty", 1, false, 60),
             Col(QStringLiteral("[%F%]条码"), "barcode", 1, false, 150),
             Col(QStringLiteral("[%F%]辅助单位"), "UnitRate", 1, false, 150),
             Col(QStringLiteral("[]原订单号"), "YuanDingDanHao", 1, false, sys.SysOption(2030) ? 150 : 0),
             PartnerCodeColumn()});
  return c;
}

void TfrmBillJHDD::BuildHeader() {
  BuildCommonHeader("收货仓库", true);
  AddDueDateEditor("交货日期");
  BuildPaymentPanel("付款账户", "现金银行明细", false);
}

void TfrmBillJHDD::FormShow() {
  TfrmBillAbstract::FormShow();
  if (QAction* a = Tool(QStringLiteral("btnBillSave"))) a->setText(QStringLiteral("保存"));
  if (QAction* a = Tool(QStringLiteral("btnSavePrint"))) a->setText(QStringLiteral("保存打印"));
  if (QAction* a = Tool(QStringLiteral("btnjhdd"))) a->setText(BillTypes().caption(64));
  if (QAction* a = Tool(QStringLiteral("btnpcxq"))) a->setText(BillTypes().caption(4));
  // the advance payment is paid with the order: option 2025 and the payment right
  const bool pay = Sys().SysOption(2025) && HasRight(ModuleCode(), QStringLiteral("04"), QStringLiteral("付款权限"));
  lowerPanel()->setVisible(pay);
  if (QAction* a = Tool(QStringLiteral("btnkmxq"))) a->setVisible(a->isVisible() && Sys().SysOption(2025));
  // the order adds no payable: its own payable panels stay hidden
  for (int i = 0; i < 4; ++i) StatusPanel(i)->hide();
  for (int i : {6, 7, 8, 9}) StatusPanel(i)->setVisible(StatusPanel(i)->isVisibleTo(sbwldw()) && Sys().SysOption(2025));
  if (Roles().billDiscount)
    Roles().billDiscount->setVisible(Sys().RightFlag(QStringLiteral("6009")) && IsColumnVisible(QStringLiteral("discount")));
}

void TfrmBillJHDD::LoadBill() {
  TfrmBillAbstract::LoadBill();
  if (BillId <= 0 || !cdsx().active() || cdsx().isEmpty()) return;
  auto field = [this](const char* name) {
    Field* f = cdsx().findField(QLatin1String(name));
    return f ? int(StrToIntDef(f->asString(), 0)) : 0;
  };
  bool received = false;
  for (int r : Lines().GoodsRows())
    if (Lines().Number(QStringLiteral("toQty"), r) > 0) {
      received = true;
      break;
    }
  const QString flag = OrderFlag(field("isred") == 1, field("isredword") == 1, field("isOver"), field("dj_state"), received);
  lblFlag()->setText(flag);
  shpFlag()->setVisible(!flag.isEmpty());
}

void TfrmBillJHDD::SetReadOnly(bool readOnly) {
  TfrmBillAbstract::SetReadOnly(readOnly);
  if (QAction* a = Tool(QStringLiteral("btnpcxq"))) a->setVisible(!readOnly);
  if (QAction* a = Tool(QStringLiteral("btnjhdd"))) a->setEnabled(!readOnly);
}

void TfrmBillJHDD::CheckBill(bool posting) {
  SelectGrid(0);
  BillCheckInput in = CheckInput(posting);
  // the order needs a warehouse only with option 2068, and knows no discount ceiling
  in.warehouse.present = in.warehouse.present && Sys().SysOption(2068);
  in.discountCeiling = 0;
  bills::CheckBill(in, Lines(), Spec().lineRules, [this](const QString& t, const QString& m, const QStringList& b, int d) {
    return AskChoice(t, m, b, d, this);
  });
}

void TfrmBillJHDD::ShowPartnerBalance() {
  const double total = RoundMoney(SumColumn(QStringLiteral("taxTotalSum")));
  const double discount = Roles().discountAmount->Value();
  const double paid = Roles().payAmount->Value();
  ShowRemaining(total - discount);
  DataSet ds;
  const bool posted = PageMode() == 2 && ReadPartnerBalance(ds);
  // an order adds no payable: the cumulative payable is the previous one
  StatusPanel(5)->setText(posted ? FloatToStr(RoundMoney(ds.fieldByName(QStringLiteral("yftotal")).asFloat()))
                                 : StatusPanel(1)->text());
  if (StatusPanel(7)->isVisible() || StatusPanel(9)->isVisible() || StatusPanel(11)->isVisible()) {
    StatusPanel(9)->setText(FloatToStr(paid));
    if (posted) {
      StatusPanel(7)->clear();
      StatusPanel(11)->setText(FloatToStr(RoundMoney(ds.fieldByName(QStringLiteral("yufutotal")).asFloat())));
    } else {
      StatusPanel(11)->setText(
          FloatToStr(RoundMoney(StrToFloatDef(StatusPanel(7)->text(), 0) + StrToFloatDef(StatusPanel(9)->text(), 0))));
    }
  }
}

void TfrmBillJHDD::btnjhddClick() {
  PullRequest p;
  p.sourceType = 64;
  p.takeOver = {{Roles().partner, QStringLiteral("wldw_id"), QStringLiteral("wldw_name")},
                {Roles().handler, QStringLiteral("jsr_id"), QStringLiteral("jsr_name")}};
  Pull(p);
}

void TfrmBillJHDD::btnpcxqClick() {
  PullRequest p;
  p.sourceType = 4;
  p.partnerRequired = false;
  p.takeOver = {{Roles().handler, QStringLiteral("jsr_id"), QStringLiteral("jsr_name")},
                {Roles().department, QStringLiteral("dep_id"), QStringLiteral("bm_Name")},
                {Roles().warehouse, QStringLiteral("IntoStock_id"), QStringLiteral("IntoStock_Name"), true}};
  p.takeDiscount = true;
  // the sales order's goods are ordered without its price, marked with its number
  p.eachLine = [this](int row, DataSet& head) {
    Lines().SetCell(QStringLiteral("price"), row, Value(0));
    Lines().SetCell(QStringLiteral("YuanDingDanHao"), row, Value(head.fieldByName(QStringLiteral("code")).asString()));
  };
  Pull(p);
}

TOVRIN_REGISTER_BILL_FORM(8, [] { return (new TfrmBillJHDD)->AsBillForm(); });
TOVRIN_REGISTER_BILL_MODULE(2003, "进货订单", 8);

}  // namespace tovrin
