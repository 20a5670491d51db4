#include "client/queries/arap/Overdue.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/SysSettings.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/dialogs/TfrmSelectDate.h"
#include "client/common/shell/Dispatcher.h"
#include "client/common/shell/ModuleRegistry.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin::queries {

const OverdueDecl& OverdueReceivables() {
  static const OverdueDecl d{QStringLiteral("超期应收款"), 300609, 0, 1, QStringLiteral("sfkdate"),
                             QStringLiteral("[%SUM%M%]已收金额"), QStringLiteral("yishoujine"), QStringLiteral("PX_Get_CQYSK")};
  return d;
}
const OverdueDecl& OverduePayables() {
  static const OverdueDecl d{QStringLiteral("超期应付款"), 300610, 1, 5, QStringLiteral("qixianriqi"),
                             QStringLiteral("[%SUM%M%]已付金额"), QStringLiteral("yifujine"), QStringLiteral("PX_Get_CQYFK")};
  return d;
}

ParamList OverdueParams(const OverdueDecl& d, const QString& partnerKey, const QString& cutoff, const QString& operatorId) {
  const QString op = QStringLiteral(";czy_id=") + operatorId;
  ParamList p;
  p.setValue(QStringLiteral("wldwStr"), op + PickerFragment(partnerKey));
  for (const char* key : {"zyStr", "ckStr"}) p.setValue(QLatin1String(key), op);
  p.setValue(QStringLiteral("bmStr"), op + QStringLiteral(";Other=1"));
  for (const char* key : {"kmStr", "GoodsStr"}) p.setValue(QLatin1String(key), op);
  p.setValue(QStringLiteral("djStr"), DocTypeList({d.docType}));
  p.setValue(QStringLiteral("BeginDate"), cutoff);
  p.setValue(QStringLiteral("EndDate"), cutoff);
  return p;
}

// ---------------------------------------------------------------- dialog

TfrmSelectItems_WL1::TfrmSelectItems_WL1(int sheet, QWidget* parent) : TfrmBaseDialog(parent), sheet_(sheet) {
  setObjectName(QStringLiteral("frmSelectItems_WL1"));
  SetTitle(QStringLiteral("查询条件"));
  auto* base = new QGroupBox(QStringLiteral("选择基本信息"), clientArea());
  auto* bl = new QVBoxLayout(base);
  auto picker = [&](const char* name, const char* caption, const char* kind) {
    auto* e = new ThjLabeledButtonEdit(base);
    e->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(name)).arg(sheet));
    e->SetCaption(QString::fromUtf8(caption));
    e->SetUProperties(QLatin1String(kind));
    e->SetUbtnOne(true);
    e->SetUbtnClass(true);
    e->SetUbtnAll(true);
    bl->addWidget(e);
    return e;
  };
  partner_ = picker("eddw", "单位全名", "wldw");
  if (sheet == 2) {
    employee_ = picker("edzy", "职员全名", "zhiyuan");
    department_ = picker("edbm", "部门全名", "bumen");
    code_ = new ThjLabeledTextEdit(base);
    code_->setObjectName(QStringLiteral("edbh2"));
    code_->SetCaption(QStringLiteral("单据编号"));
    bl->addWidget(code_);
  }
  auto* time = new QGroupBox(QStringLiteral("选择时间"), clientArea());
  auto* tl = new QHBoxLayout(time);
  if (sheet == 2) {
    begin_ = new ThjLabeledDateEdit(time);
    begin_->setObjectName(QStringLiteral("edBeginDate2"));
    begin_->SetCaption(QStringLiteral("开始时间"));
    tl->addWidget(begin_);
  }
  cutoff_ = new ThjLabeledDateEdit(time);
  cutoff_->setObjectName(QStringLiteral("edEndDate%1").arg(sheet));
  cutoff_->SetCaption(sheet == 2 ? QStringLiteral("结束时间") : QStringLiteral("截至时间"));
  tl->addWidget(cutoff_);
  clientLayout()->addWidget(base);
  clientLayout()->addWidget(time);
  if (sheet == 2) {
    cbSaveDate_ = new QCheckBox(QStringLiteral("保存时间条件"), clientArea());
    cbSaveDate_->setObjectName(QStringLiteral("cbSaveDate"));
    clientLayout()->addWidget(cbSaveDate_);
  }
  resize(sheet == 2 ? QSize(359, 347) : QSize(355, 303));
  FormShow();
}

void TfrmSelectItems_WL1::FormShow() {
  TfrmBaseDialog::FormShow();
  const QueryDateStore& s = CurrentQueryDateStore();
  if (sheet_ != 2) {
    cutoff_->SetDate(s.loginDate());
    return;
  }
  const QDate b = ParseDateText(s.defaultBegin()), e = ParseDateText(s.defaultEnd());
  begin_->SetDate(b.isValid() ? b : s.loginDate());
  cutoff_->SetDate(e.isValid() ? e : s.loginDate());
  cbSaveDate_->setChecked(s.keepDates());
}

QString TfrmSelectItems_WL1::CutOff() const { return cutoff_->DateText(); }
QString TfrmSelectItems_WL1::BeginDate() const { return begin_ ? begin_->DateText() : CutOff(); }
QString TfrmSelectItems_WL1::DocCode() const { return code_ ? code_->Text() : QString(); }

bool TfrmSelectItems_WL1::Execute(QWidget* parent) {
  return ExecuteChecked(
      parent, true,
      [this] {
        const QStringList values = sheet_ == 2 ? QStringList{BeginDate(), CutOff()} : QStringList{CutOff()};
        return AskedDialog{QStringLiteral("filter"), windowTitle(), lbltitle()->text(), {}, 0, values};
      },
      [this](const DialogAnswer& a) {
        if (sheet_ != 2) {
          if (!a.texts.isEmpty()) cutoff_->SetDate(ParseDateText(a.texts[0]));
          return;
        }
        if (a.texts.size() > 0) begin_->SetDate(ParseDateText(a.texts[0]));
        if (a.texts.size() > 1) cutoff_->SetDate(ParseDateText(a.texts[1]));
        if (a.texts.size() > 2) code_->SetText(a.texts[2]);
        if (a.texts.size() > 3) cbSaveDate_->setChecked(a.texts[3] == QLatin1String("1"));
      },
      [this] { return confirm(); });
}

bool TfrmSelectItems_WL1::confirm() {
  // no check refuses OK; a ticked box makes the dates the shared defaults
  if (cbSaveDate_ && cbSaveDate_->isChecked()) CurrentQueryDateStore().storeDates(BeginDate(), CutOff());
  auto key = [](ThjLabeledButtonEdit* e) { return e ? e->KeyText() : QStringLiteral("0"); };
  confirmed_ = {key(partner_), key(employee_), key(department_)};
  return true;
}

// the OK of the screen makes what an answered OK makes
void TfrmSelectItems_WL1::btnOKClick() {
  if (confirm()) TfrmBaseDialog::btnOKClick();
}

// ---------------------------------------------------------------- page

TfrmQOverdue::TfrmQOverdue(const OverdueDecl& decl, QWidget* parent) : TfrmQPage(parent), decl_(decl) { Create(); }

TfrmQOverdue::~TfrmQOverdue() { delete dialog_; }

void TfrmQOverdue::FormCreate() {
  TfrmQPage::FormCreate();
  dialog_ = new TfrmSelectItems_WL1(decl_.sheet);
  AddStripLabel(QStringLiteral("lbwldw"), QStringLiteral("往来单位："));
  AddStripLabel(QStringLiteral("lbDate"), QStringLiteral("截至日期："));
  strip()->addStretch();
  connect(Tool(QStringLiteral("btnRefurbish")), &QAction::triggered, this, [this] { RunQuery(false); });
  connect(Tool(QStringLiteral("btnQuery")), &QAction::triggered, this, [this] { RunQuery(true); });
  connect(Tool(QStringLiteral("btnBill")), &QAction::triggered, this, [this] { btnBillClick(Tool("btnBill")); });
  PrepareGrid(true);
  BandedGrid* g = CurrentGrid();
  g->beginUpdate();
  for (const char* key : {"isred", "djType", "id"}) AddColumn(QLatin1String(key), QLatin1String(key), false, 0, 0);
  AddDeclaredColumn({QStringLiteral("单据编号"), QStringLiteral("code"), 140}, 0);
  AddDeclaredColumn({QStringLiteral("期限日期"), decl_.dueField}, 0);
  AddPartnerColumns(1);
  AddEmployeeColumns(1);
  AddDeclaredColumn({QStringLiteral("[%SUM%M%F%]价税合计"), QStringLiteral("jiashuiheji")}, 1);
  AddDeclaredColumn({decl_.settledCaption, decl_.settledField}, 1);
  AddDeclaredColumn({QStringLiteral("[%SUM%M%]欠款金额"), QStringLiteral("qiankuanjine")}, 1);
  g->endUpdate();
  connect(g, &BandedGrid::cellDoubleClicked, this, [this](int, const QString&) { btnBillClick(); });
  LoadGridLayout();
}

void TfrmQOverdue::showEvent(QShowEvent* e) {
  TfrmQPage::showEvent(e);
  if (shownOnce_) return;
  shownOnce_ = true;
  Tool(QStringLiteral("btnPrint"))->setVisible(HasPageRight(QStringLiteral("01"), QStringLiteral("打印")));
}

bool TfrmQOverdue::RunQuery(bool showDialog) {
  if (showDialog && !dialog_->Execute(this)) return false;
  const QString key = dialog_->Partner()->KeyText();
  SetLabelText(QStringLiteral("lbDate"), dialog_->CutOff());
  SetLabelText(QStringLiteral("lbwldw"), key.toLongLong() > 0 ? dialog_->Partner()->DisplayText() : QStringLiteral("全部单位"));
  Params() = OverdueParams(decl_, dialog_->Confirmed().partner, dialog_->CutOff(), GetOperatorId());
  const int focused = GetFocusedRow();
  if (!Fetch(decl_.proc, Params())) return true;
  if (focused >= 0 && focused < RowCount()) SetFocusedRow(focused);
  return true;
}

void TfrmQOverdue::btnBillClick(QAction* sender) { OpenFocusedDocument(sender); }

namespace {
const bool kRegistered = [] {
  for (const OverdueDecl* d : {&OverdueReceivables(), &OverduePayables()})
    RegisterReport(d->module, d->title, ReportOrder::QueryFirst, [d] { return new TfrmQOverdue(*d); },
                   [](QWidget* p) { return static_cast<TfrmQOverdue*>(p)->RunQuery(true); });
  return true;
}();
}  // namespace

}  // namespace tovrin::queries
