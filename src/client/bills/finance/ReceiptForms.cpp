#include "client/bills/finance/ReceiptForms.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "client/bills/AccountLines.h"
#include "client/bills/form/FormEditors.h"
#include "client/bills/form/LineColumns.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/CoreHelpers.h"
#include "client/common/core/Rights.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/shell/Dispatcher.h"
#include "common/Numbers.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin {

using namespace bills;
using namespace PageFeature;

namespace {

constexpr int kReceipt = 21;
const QString kOpenFrom = QStringLiteral("1988-01-01");
const QString kOpenTo = QStringLiteral("2030-01-01");

// What a receipt and a payment differ in.
struct Side {
  int type;
  const char* title;
  const char* partner;
  const char* advance;
  const char* picker;
  const char* accounts;
  const char* settled;
  const char* empty;
  int numberWidth;
  const char* commentCaption;
  bool roundOnEdit;
  std::array<QString, 6> status;
};

// Settled by document the form has the documents grid, 自动分配, the
// distributable label and 重新结算; settled by amount only the accounts.
BillFormDecl SettlementDecl(const Side& d, bool byDocument) {
  BillFormDecl s;
  s.billType = d.type;
  s.fallbackTitle = QString::fromUtf8(d.title);
  s.features = {ColConfigure, Print, BillSave, BillSaveToDraft, Bill, Kmxq};
  s.moneySide = d.type == kReceipt ? MoneySide::Receives : MoneySide::Pays;
  s.payableSide = d.type != kReceipt;
  s.statusCaptions = d.status;
  s.totalColumn = line::Total;
  HeaderEditor discount = MoneyEditor(Role::DiscountAmount, "edyhje", QStringLiteral("优惠金额"), "youhuiTotal", 0, 3, true);
  const HeaderTable settling = {
      ButtonEditor("btnzdfp", QStringLiteral("自动分配"), 0, 2,
                   [](TfrmBillAbstract& f) { static_cast<TfrmSettlementBill&>(f).btnzdfpClick(); }),
      LabelEditor("lbkfpje", QStringLiteral("可分配金额："), 0, 4),
      ButtonEditor("btnqzwc", QStringLiteral("重新结算"), 1, 0,
                   [](TfrmBillAbstract& f) { static_cast<TfrmSettlementBill&>(f).btnqzwcClick(); })};
  s.header = Join({PartnerRow(QString::fromUtf8(d.partner), QStringLiteral("wldw")), TextRow(),
                   {ButtonEditor("btnye", QString::fromUtf8(d.advance), 0, 0,
                                 [](TfrmBillAbstract& f) { static_cast<TfrmSettlementBill&>(f).btnyeClick(); }),
                    LabelEditor("lbyfzk", QString::fromUtf8(d.advance) + QStringLiteral("："), 0, 1), discount,
                    LabelEditor("lbyhhje", QStringLiteral("合计："), 0, 5)},
                   byDocument ? settling : HeaderTable{}});
  LineSetDecl accounts;
  accounts.kind = LineKind::Accounts;
  accounts.accountPicker = QLatin1String(d.picker);
  accounts.emptyMessage = QString::fromUtf8(d.empty);
  accounts.signedAmounts = true;
  accounts.roundOnEdit = d.roundOnEdit;
  accounts.queryType = QLatin1String(d.accounts);
  accounts.layoutKey = QStringLiteral("Up");
  accounts.columns = [] {
    return Join({{Col(QStringLiteral("[%NUM%Q%]科目ID"), "km_id", 0, false, 0), Col(QStringLiteral("[%NUM%Q%]orderid"), "orderid", 0, false, 0),
                  Col(QStringLiteral("[]账户编号"), "code", 0, false, 0), Col(QStringLiteral("[]账户全名"), "fullname", 0, false, 0),
                  Col(QStringLiteral("[%SET%CNT%]账户编号"), "km_Code", 0, true, 90),
                  Col(QStringLiteral("[%SET%]账户全名"), "km_Name", 0, true, 150),
                  Col(QStringLiteral("[%NUM%SUM%M%]金额"), "total", 1, true, 90)},
                 LineTextColumns(180)});
  };
  LineSetDecl docs;
  docs.kind = LineKind::Documents;
  docs.queryType = QLatin1String(d.settled);
  docs.layoutKey = QStringLiteral("Down");
  const int width = d.numberWidth;
  const QString comment = QString::fromUtf8(d.commentCaption);
  docs.columns = [width, comment] {
    return Cols{Col(QStringLiteral("[%NUM%Q%]单据ID"), "s_id", 0, false, 0), Col(QStringLiteral("[%NUM%Q%]单据djType"), "djType", 0, false, 0),
                Col(QStringLiteral("[%CNT%]单据编号"), "billCode", 0, false, width), Col(QStringLiteral("[]日期"), "date", 0, false, 90),
                Col(comment, "comment", 1, false, 150), Col(QStringLiteral("[%NUM%SUM%M%]金额"), "totalSum", 1, false, 90),
                Col(QStringLiteral("[%NUM%SUM%M%]余额"), "ye", 1, false, 90),
                Col(QStringLiteral("[%NUM%SUM%M%]结算金额"), "Total", 1, true, 120), Col(QStringLiteral("[]选择"), "xuanzhe", 1, false, 50)};
  };
  s.lineSets = {accounts};
  if (byDocument) s.lineSets.push_back(docs);
  s.prePost = PrePostCheck::None;
  s.checkBeforeDraft = false;
  return s;
}

QString Num(Money m) { return FloatToStr(m.toDouble()); }

}  // namespace

// ================================================================ the family

QPushButton* TfrmSettlementBill::button(const char* name) const { return findChild<QPushButton*>(QLatin1String(name)); }

void TfrmSettlementBill::showResettle() {
  if (QPushButton* b = button("btnqzwc"))
    b->setVisible(PageMode() == 2 && HasRight(ModuleCode(), QStringLiteral("01"), QStringLiteral("过账")));
}

void TfrmSettlementBill::FormCreate() {
  TfrmBillAbstract::FormCreate();
  if (!byDocument_) return;
  BandedGrid* g = dbX2();
  g->model()->setCanEdit([this, g](int record, const QString&) {
    return settlementAllowed() && g->cellValue(settle::DocumentId, record).toInt() != 0;
  });
  connect(g, &BandedGrid::cellEdited, this, [this] {
    if (!IsReadOnly()) ShowPartnerBalance();
  });
  connect(g, &BandedGrid::cellDoubleClicked, this, [this](int row, const QString& f) { DocGridCellDblClick(row, f); });
  connect(Tool(QStringLiteral("btnBill")), &QAction::triggered, this, [this] {
    SelectGrid(1);
    const int row = GetFocusedRow();
    SelectGrid(0);
    if (row >= 0) DocGridCellDblClick(row, settle::Number);
  });
  button("btnqzwc")->hide();
}

void TfrmSettlementBill::FormShow() {
  TfrmBillAbstract::FormShow();
  // settled by amount there is no document to view
  if (!byDocument_) Tool(QStringLiteral("btnBill"))->setVisible(false);
  // the show rules of the header showed it again: only a posted document is settled again
  showResettle();
}

SettlementFigures TfrmSettlementBill::Figures() {
  const int previous = SelectedGrid();
  SelectGrid(0);
  const double accounts = SumColumn(line::Total);
  double settled = 0;
  if (byDocument_) {
    SelectGrid(1);
    settled = SumColumn(settle::Settled);
  }
  SelectGrid(previous);
  return bills::Figures(accounts, AmountOf(Roles().discountAmount), settled, hhlx_ != 0, byDocument_);
}

double TfrmSettlementBill::DocumentTotal() { return Figures().amount.toDouble(); }

ParamList TfrmSettlementBill::SaveHeader() {
  ParamList p = TfrmBillAbstract::SaveHeader();
  p.setValue(QStringLiteral("hhlx"), qint64(hhlx_));
  return p;
}

void TfrmSettlementBill::ShowPartnerBalance() {
  const SettlementFigures f = Figures();
  const bool advance = hhlx_ != 0;
  if (auto* l = findChild<ThjCaptionLabel*>(QStringLiteral("lbyhhje"))) l->ShowValue(Num(f.amount));
  if (auto* l = findChild<ThjCaptionLabel*>(QStringLiteral("lbkfpje"))) l->ShowValue(Num(f.available));
  if (auto* l = findChild<ThjCaptionLabel*>(QStringLiteral("lbyfzk"))) l->ShowValue(Num(f.advance));
  auto value = [this](int i) { return StrToFloatDef(StatusPanel(i)->text(), 0); };
  const bool advanceShown = !StatusPanel(7)->isHidden() || !StatusPanel(9)->isHidden() || !StatusPanel(11)->isHidden();
  StatusPanel(3)->setText(f.thisTime);
  if (PageMode() != 2) {
    StatusPanel(5)->setText(FloatToStr(RoundMoney(value(1) - value(3))));
    if (advanceShown) {
      StatusPanel(9)->setText(f.thisAdvance);
      StatusPanel(11)->setText(FloatToStr(RoundMoney(value(7) + value(9))));
    }
    return;
  }
  // posted: the partner's balances as they stand now
  DataSet ds;
  try {
    if (!ReadPartnerBalance(ds) || ds.recordCount() != 1) return;
  } catch (const Error&) {
    return;
  }
  const bool payable = Decl().payableSide;
  StatusPanel(1)->clear();
  StatusPanel(5)->setText(FloatToStr(RoundMoney(ds.fieldByName(payable ? "yftotal" : "ystotal").asFloat())));
  if (!advanceShown) return;
  StatusPanel(7)->clear();
  StatusPanel(9)->setText(f.thisAdvance);
  StatusPanel(11)->setText(FloatToStr(RoundMoney(ds.fieldByName(payable ? "yufutotal" : "yushoutotal").asFloat())));
  (void)advance;
}

void TfrmSettlementBill::btnyeClick() {
  if (IsReadOnly()) return;
  hhlx_ = hhlx_ ? 0 : 1;
  Modified = true;
  ShowPartnerBalance();
}

void TfrmSettlementBill::pmBillPopup() {
  TfrmBillAbstract::pmBillPopup();
  if (QPushButton* b = button("btnzdfp"); b && b->isVisible() && b->isEnabled())
    pmBill()->addAction(b->text(), this, [this] { btnzdfpClick(); });
}

void TfrmSettlementBill::btnzdfpClick() {
  if (!byDocument_ || !settlementAllowed()) return;
  const Money amount = Figures().amount;
  SelectGrid(1);
  AutoAllocate(Lines(), amount);
  SelectGrid(0);
  Modified = true;
  ShowPartnerBalance();
}

void TfrmSettlementBill::DocGridCellDblClick(int row, const QString& field) {
  if (!byDocument_) return;
  const QString f = field.toLower();
  if (f == settle::Number.toLower()) {
    const qint64 id = dbX2()->cellValue(settle::DocumentId, row).toInt();
    if (id > 0) OpenBill(int(dbX2()->cellValue(QStringLiteral("djType"), row).toInt()), id);
    return;
  }
  if (f != settle::Ticked || !settlementAllowed()) return;
  const Money amount = Figures().amount;
  SelectGrid(1);
  const bool changed = ToggleTick(Lines(), row, amount);
  SelectGrid(0);
  if (!changed) return;
  Modified = true;
  ShowPartnerBalance();
}

void TfrmSettlementBill::LoadOpenDocuments() {
  if (!byDocument_) return;
  Params().clear();
  Params().setValue(QStringLiteral("id"), BillId);
  Params().setValue(QStringLiteral("wldwStr"),
                    QStringLiteral(";czy_id=") + GetOperatorId() + QStringLiteral(";id=") + QString::number(KeyOf(Roles().partner)));
  Params().setValue(QStringLiteral("QueryType"), BillType == kReceipt ? QStringLiteral("WSKDJ") : QStringLiteral("WFKDJ"));
  Params().setValue(QStringLiteral("BeginDate"), kOpenFrom);
  Params().setValue(QStringLiteral("EndDate"), kOpenTo);
  dmMain().ExecProcQuery(QStringLiteral("P_JXC_DJ_GetDJList"), Params(), cdsDown());
  SelectGrid(1);
  SetRowCount(0);
  LoadDatasetToGrid(cdsDown(), true);
  if (RowCount() < Sys().DefaultBillRows) SetRowCount(Sys().DefaultBillRows);
  SelectGrid(0);
}

void TfrmSettlementBill::PartnerPicked(const TSelectInfo& info, bool changed) {
  (void)info;
  (void)changed;
  try {
    LoadOpenDocuments();
  } catch (const Error& e) {
    ShowInfo(QStringLiteral("提示"), e.message(), this);
  }
}

void TfrmSettlementBill::LoadLines() {
  Field* h = cdsx().findField(QStringLiteral("hhlx"));
  hhlx_ = h && h->asInteger() != 0 ? 1 : 0;
  Field* state = cdsx().findField(QStringLiteral("dj_state"));
  TfrmBillAbstract::LoadLines();
  // a draft settles the open documents as they are now
  if (state && state->asInteger() == 1) LoadOpenDocuments();
}

void TfrmSettlementBill::LoadBill() {
  pending_ = false;
  TfrmBillAbstract::LoadBill();
  if (QPushButton* b = button("btnqzwc")) b->setText(QStringLiteral("重新结算"));
  showResettle();
  ShowPartnerBalance();
}

void TfrmSettlementBill::NewBill() {
  TfrmBillAbstract::NewBill();
  hhlx_ = 0;
  pending_ = false;
  if (QPushButton* b = button("btnqzwc")) b->hide();
  for (const char* l : {"lbkfpje", "lbyfzk", "lbyhhje"})
    if (auto* w = findChild<ThjCaptionLabel*>(QLatin1String(l))) w->ClearValue();
}

void TfrmSettlementBill::CheckBill(bool posting) {
  BillCheckInput in = CheckInput(posting);
  const HeaderField discount = in.discountAmount;
  in.discountAmount.present = false;
  auto ask = [this](const QString& t, const QString& m, const QStringList& b, int d) { return AskChoice(t, m, b, d, this); };
  CheckBillHeader(in, 0, ask);
  // from the grids as they are now, whatever the labels last showed
  const QString over = OverSettlementRefusal(Figures());
  if (!over.isEmpty()) throw CheckFailure(over);
  BillCheckInput limit;
  limit.discountAmount = discount;
  limit.discountCeiling = in.discountCeiling;
  limit.discountCeilingUnknown = in.discountCeilingUnknown;
  CheckBillHeader(limit, 0, ask);
  SelectGrid(0);
  CheckAccountLines(Lines(), LineSet().emptyMessage, true);
}

bool TfrmSettlementBill::storeResettlement() {
  try {
    SelectGrid(1);
    const QByteArray rows = KeyedLinesPacket(Lines(), FieldList(), settle::DocumentId);
    SelectGrid(0);
    Params().clear();
    Params().setValue(QStringLiteral("billid"), BillId);
    dmMain().ExecService(kSaveService, QStringLiteral("Resettle"), Params(), Value::packet(rows));
  } catch (const Error& e) {
    SelectGrid(0);
    ShowInfo(QStringLiteral("提示"), e.message(), this);
    return false;
  }
  pending_ = false;
  button("btnqzwc")->setText(QStringLiteral("重新结算"));
  ShowNotice(QString(), kSavedNotice, this);
  return true;
}

void TfrmSettlementBill::btnqzwcClick() {
  if (!byDocument_ || PageMode() != 2 || BillId <= 0) return;
  if (pending_) {
    storeResettlement();
    return;
  }
  if (AskChoice(QStringLiteral("提示"), QStringLiteral("你确定要重新结算吗？"), {QStringLiteral("确定(&O)"), QStringLiteral("取消(&C)")},
                1, this) != 1)
    return;
  // nothing changes on the server until the new settlement is stored
  try {
    LoadOpenDocuments();
  } catch (const Error& e) {
    ShowInfo(QStringLiteral("提示"), e.message(), this);
    return;
  }
  pending_ = true;
  button("btnqzwc")->setText(QStringLiteral("保存结算"));
  SelectGrid(1);
  dbX2()->setFocus();
  SetFocusedRow(0);
  SelectGrid(0);
}

bool TfrmSettlementBill::FormCloseQuery() {
  if (pending_ && AskChoice(QStringLiteral("提示"), QStringLiteral("是否保存结算单据？"), {QStringLiteral("是(&O)"), QStringLiteral("否(&C)")},
                            1, this) == 1)
    storeResettlement();
  return TfrmBillAbstract::FormCloseQuery();
}

// ================================================================ the members

TfrmBillSKD::TfrmBillSKD(QWidget* parent) : TfrmSettlementBill(parent) {
  setObjectName(QStringLiteral("frmBillSKD"));
  Create();
}

const BillFormDecl& TfrmBillSKD::Decl() const {
  static const Side side{21, "收款单", "付款单位", "预收账款", "skkm", "SKD_KM", "SKD_DJ", "必须录入收款账户明细数据！", 140, "[]摘要", false,
                         {QStringLiteral("上次应收"), QStringLiteral("本次收款"), QStringLiteral("累计应收"),
                          QStringLiteral("上次预收"), QStringLiteral("本次预收"), QStringLiteral("累计预收")}};
  static const BillFormDecl byDocument = SettlementDecl(side, true), byAmount = SettlementDecl(side, false);
  return SettlesByDocument() ? byDocument : byAmount;
}

TfrmBillFKD::TfrmBillFKD(QWidget* parent) : TfrmSettlementBill(parent) {
  setObjectName(QStringLiteral("frmBillFKD"));
  Create();
}

const BillFormDecl& TfrmBillFKD::Decl() const {
  static const Side side{22, "付款单", "收款单位", "预付账款", "fkkm", "FKD_KM", "FKD_DJ", "必须录入付款账户明细数据！", 90, "[%SET%]摘要", true,
                         {QStringLiteral("上次应付"), QStringLiteral("本次付款"), QStringLiteral("累计应付"),
                          QStringLiteral("上次预付"), QStringLiteral("本次预付"), QStringLiteral("累计预付")}};
  static const BillFormDecl byDocument = SettlementDecl(side, true), byAmount = SettlementDecl(side, false);
  return SettlesByDocument() ? byDocument : byAmount;
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(21, TfrmBillSKD);
TOVRIN_REGISTER_BILL_FORM_OF_TYPE(22, TfrmBillFKD);

}  // namespace tovrin
