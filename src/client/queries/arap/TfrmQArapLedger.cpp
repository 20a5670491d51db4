#include "client/queries/arap/TfrmQArapLedger.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/dialogs/TfrmSelectDate.h"
#include "client/common/shell/Dispatcher.h"
#include "common/Error.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin::queries {

namespace {
const QString kTip = QStringLiteral("提示");
}

// ---------------------------------------------------------------- dialog

TfrmSelectItems_WLDWMX::TfrmSelectItems_WLDWMX(const ArapLedgerDecl& decl, QWidget* parent)
    : TfrmBaseDialog(parent), decl_(decl) {
  setObjectName(QStringLiteral("frmSelectItems_WLDWMX"));
  setWindowTitle(decl.dialogCaption);
  lbltitle()->setText(QStringLiteral("查询条件"));
  auto* dates = new QGroupBox(QStringLiteral("日期选择"), clientArea());
  auto* dl = new QHBoxLayout(dates);
  edStartDate_ = new ThjLabeledDateEdit(dates);
  edStartDate_->setObjectName(QStringLiteral("edStartDate"));
  edStartDate_->SetCaption(QStringLiteral("开始时间"));
  edEndDate_ = new ThjLabeledDateEdit(dates);
  edEndDate_->setObjectName(QStringLiteral("edEndDate"));
  edEndDate_->SetCaption(QStringLiteral("结束时间"));
  dl->addWidget(edStartDate_);
  dl->addWidget(edEndDate_);
  auto* sides = new QGroupBox(QStringLiteral("列表选择"), clientArea());
  auto* sl = new QHBoxLayout(sides);
  rgysyf_ = new QButtonGroup(this);
  int i = 0;
  for (const char* caption : {"应收款明细", "应付款明细"}) {
    auto* r = new QRadioButton(QString::fromUtf8(caption), sides);
    rgysyf_->addButton(r, i++);
    sl->addWidget(r);
  }
  rgysyf_->button(0)->setChecked(true);
  cb1_ = new QCheckBox(QStringLiteral("保存时间条件"), clientArea());
  cb1_->setObjectName(QStringLiteral("cb1"));
  clientLayout()->addWidget(dates);
  clientLayout()->addWidget(sides);
  clientLayout()->addWidget(cb1_);
  const QueryDateStore& s = CurrentQueryDateStore();
  auto fill = [&s](ThjLabeledDateEdit* e, const QString& text) {
    const QDate d = ParseDateText(text);
    e->SetDate(d.isValid() ? d : s.loginDate());
  };
  fill(edStartDate_, s.defaultBegin());
  fill(edEndDate_, s.defaultEnd());
}

void TfrmSelectItems_WLDWMX::FormShow() {
  TfrmBaseDialog::FormShow();
  const QueryDateStore& s = CurrentQueryDateStore();
  if (!decl_.dialogKeepsDates) {
    const QDate b = ParseDateText(s.defaultBegin()), e = ParseDateText(s.defaultEnd());
    edStartDate_->SetDate(b.isValid() ? b : s.loginDate());
    edEndDate_->SetDate(e.isValid() ? e : s.loginDate());
  }
  cb1_->setChecked(s.keepDates());
}

bool TfrmSelectItems_WLDWMX::Execute(QWidget* parent) {
  return ExecuteChecked(
      parent, true,
      [this] {
        return AskedDialog{QStringLiteral("arapledger"), windowTitle(), lbltitle()->text(), {}, 0,
                           {edStartDate_->DateText(), edEndDate_->DateText(), QString::number(Side())}};
      },
      [this](const DialogAnswer& a) {
        if (a.texts.size() > 0) edStartDate_->SetDate(ParseDateText(a.texts[0]));
        if (a.texts.size() > 1) edEndDate_->SetDate(ParseDateText(a.texts[1]));
        if (a.texts.size() > 2 && rgysyf_->button(a.texts[2].toInt())) rgysyf_->button(a.texts[2].toInt())->setChecked(true);
        if (a.texts.size() > 3) cb1_->setChecked(a.texts[3] == QLatin1String("1"));
      },
      [this] { return confirm(); });
}

bool TfrmSelectItems_WLDWMX::confirm() {
  // no date-order check on this dialog
  if (cb1_->isChecked()) {
    const QueryDateStore& s = CurrentQueryDateStore();
    s.storeDates(BeginDate(), EndDate());
    if (decl_.dialogStoresKeep) s.storeKeep(true);
  }
  return true;
}

// the OK of the screen stores as an answered OK does
void TfrmSelectItems_WLDWMX::btnOKClick() {
  if (confirm()) TfrmBaseDialog::btnOKClick();
}

int TfrmSelectItems_WLDWMX::Side() const { return std::max(0, rgysyf_->checkedId()); }
QString TfrmSelectItems_WLDWMX::BeginDate() const { return edStartDate_->DateText(); }
QString TfrmSelectItems_WLDWMX::EndDate() const { return edEndDate_->DateText(); }

// ---------------------------------------------------------------- page

TfrmQArapLedger::TfrmQArapLedger(const ArapLedgerDecl& decl, QWidget* parent) : TfrmQPage(parent), decl_(decl) {
  Create();
}

TfrmQArapLedger::~TfrmQArapLedger() { delete dialog_; }

void TfrmQArapLedger::FormCreate() {
  TfrmQPage::FormCreate();
  dialog_ = new TfrmSelectItems_WLDWMX(decl_);
  AddStripLabel(QStringLiteral("lbDate"), QStringLiteral("查询时间："));
  AddStripLabel(decl_.nameLabel, decl_.nameCaption);
  AddStripLabel(QStringLiteral("lbye1"), QString());
  AddStripLabel(QStringLiteral("lbye2"), QString());
  strip()->addStretch();
  cbred_ = AddStripCombo(QStringLiteral("cbred"), QStringLiteral("过滤红冲"),
                         {QStringLiteral("全部显示"), QStringLiteral("不显示红冲单据")});
  cbred_->SetItemIndex(1);
  cborderby_ = AddStripCombo(QStringLiteral("cborderby"), QStringLiteral("排序选项"),
                             {QStringLiteral("按过账日期排序"), QStringLiteral("按制单日期排序")});
  for (auto [combo, key] : {std::pair{cbred_, "cbredItemIndex"}, std::pair{cborderby_, "cborderbyItemIndex"}}) {
    const QString k = QLatin1String(key);
    connect(combo->comboBox(), &QComboBox::currentIndexChanged, this, [this, k](int index) {
      if (Activated()) RunQuery(false);
      StoreComboIndex(k, index);
    });
  }
  connect(Tool(QStringLiteral("btnRefurbish")), &QAction::triggered, this, [this] { RunQuery(false); });
  connect(Tool(QStringLiteral("btnBill")), &QAction::triggered, this, [this] { btnBillClick(Tool("btnBill")); });
  PrepareGrid(true);
  SetupColumns();
  connect(CurrentGrid(), &BandedGrid::cellDoubleClicked, this, [this](int, const QString&) { btnBillClick(); });
}

void TfrmQArapLedger::SetMember(qint64 id, const QString& name) {
  id_ = id;
  name_ = name;
  SetupColumns();
}

void TfrmQArapLedger::SetupColumns() {
  const int side = side_ == 0 ? 0 : 1;  // the payable texts until a side was chosen
  SetLabelText(decl_.nameLabel, name_);
  setWindowTitle(decl_.sideTitles[side]);
  lbltitle()->setText(decl_.sideTitles[side]);
  if (ThjLabeledLabel* l = Label(QStringLiteral("lbye1")))
    l->SetCaption(side == 0 ? QStringLiteral("此前应收余额：") : QStringLiteral("此前应付余额："));
  if (ThjLabeledLabel* l = Label(QStringLiteral("lbye2")))
    l->SetCaption(side == 0 ? QStringLiteral("此前预收余额：") : QStringLiteral("此前预付余额："));
  BandedGrid* g = CurrentGrid();
  g->beginUpdate();
  AddBand(QString(), 1, true);
  AddBand(QStringLiteral("band2"), 500);
  for (const LedgerItem& item : ArapLedgerColumns(decl_, side)) AddDeclaredColumn(item.column, item.band);
  g->endUpdate();
  LoadGridLayout();
}

bool TfrmQArapLedger::RunQuery(bool showDialog) {
  if (showDialog || side_ < 0) {
    if (!dialog_->Execute(this)) return false;
    side_ = dialog_->Side();
    begin_ = dialog_->BeginDate();
    end_ = dialog_->EndDate();
  }
  SetupColumns();
  SetLabelText(QStringLiteral("lbDate"), begin_ + QStringLiteral(" 至 ") + end_);
  Params() = ArapLedgerParams(decl_, id_, cbred_->ItemIndex(), cborderby_->ItemIndex(), begin_, end_, GetOperatorId());
  Money opening, openingAdvance;
  DataSet o;
  try {
    dmMain().ExecQuery(ArapOpeningSql(decl_, side_, begin_, id_), o);
  } catch (const Error& e) {
    ShowInfo(kTip, e.message(), this);
    return true;
  }
  if (!o.isEmpty()) {
    opening = Money::fromDouble(o.cell(0, o.fieldIndex(QStringLiteral("Atotal"))).toDouble());
    openingAdvance = Money::fromDouble(o.cell(0, o.fieldIndex(QStringLiteral("Btotal"))).toDouble());
  }
  SetLabelText(QStringLiteral("lbye1"), PlainAmount(opening));
  SetLabelText(QStringLiteral("lbye2"), PlainAmount(openingAdvance));
  const int focused = GetFocusedRow();
  if (!Fetch(decl_.proc, Params())) return true;
  WriteBalances(opening, openingAdvance);
  if (focused >= 0 && focused < RowCount()) SetFocusedRow(focused);
  return true;
}

void TfrmQArapLedger::WriteBalances(Money opening, Money openingAdvance) {
  const ArapSideFields f = SideFields(side_);
  auto money = [this](const QString& field, int row) {
    return HasColumn(field) ? Money::fromDouble(GetCellValue(field, row).toDouble()) : Money();
  };
  std::vector<ArapMove> moves;
  const QString other = side_ == 0 ? QStringLiteral("yfTotal") : QStringLiteral("ysTotal");
  for (int row = 0; row < RowCount(); ++row) moves.push_back({money(f.amount, row), money(f.advance, row), money(other, row)});
  const std::vector<ArapBalanceRow> rows = ArapRunningBalances(opening, openingAdvance, moves);
  BandedGrid* g = CurrentGrid();
  g->beginUpdate();
  for (int row = 0; row < RowCount(); ++row) {
    const ArapBalanceRow& r = rows[size_t(row)];
    if (r.showsIncrease) SetCellValue(f.increase, row, Value(r.increase.toDouble()));
    if (r.showsDecrease) SetCellValue(f.decrease, row, Value(r.decrease.toDouble()));
    SetCellValue(f.amount, row, Value(r.balance.toDouble()));
    if (r.showsAdvIncrease) SetCellValue(f.advIncrease, row, Value(r.advIncrease.toDouble()));
    if (r.showsAdvDecrease) SetCellValue(f.advDecrease, row, Value(r.advDecrease.toDouble()));
    SetCellValue(f.advance, row, Value(r.advBalance.toDouble()));
  }
  g->endUpdate();
}

void TfrmQArapLedger::btnBillClick(QAction* sender) { OpenFocusedDocument(sender); }

namespace {
TfrmQArapLedger* OpenLedger(const ArapLedgerDecl& decl, int side, qint64 id, const QString& name) {
  auto* page = new TfrmQArapLedger(decl);
  page->SetMember(id, name);
  Q_UNUSED(side);  // always -1 here: the dialog asks the side
  TfrmQPage::ShowAsPage(page, page->PageTitle());
  if (page->RunQuery(true)) return page;
  page->ClosePage();
  return nullptr;
}
}  // namespace

TfrmQArapLedger* OpenPartnerLedger(int side, qint64 id, const QString& name) {
  return OpenLedger(PartnerLedgerDecl(), side, id, name);
}
TfrmQArapLedger* OpenEmployeeLedger(int side, qint64 id, const QString& name) {
  return OpenLedger(EmployeeLedgerDecl(), side, id, name);
}

}  // namespace tovrin::queries
