#include "client/system/PeriodClose.h"

#include "client/common/controls/hjCommonCtrls.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include "client/common/core/SysConfig.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/core/fuLogin.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/dialogs/TfrmProgressor.h"
#include "client/common/shell/ModuleRegistry.h"
#include "common/Error.h"
#include "common/ParamList.h"
#include "common/SqlText.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin::sysadmin {

namespace {
const QString kTip = QStringLiteral("提示");
const QStringList kOkCancel = {QStringLiteral("确定(&O)"), QStringLiteral("取消(&C)")};

QLabel* Note(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setWordWrap(true);
  return l;
}

// The first day of a month; a month never closed begins with the first
// posted document (as the server counts it), or today without one.
QString PeriodBegin(int period) {
  try {
    DataSet ds;
    dmMain().ExecQuery(QStringLiteral("SELECT beginDate FROM sysperiod WHERE type = 0 AND id = ") + SqlNum(qint64(period)), ds);
    if (!ds.isEmpty()) return ds.field(0).asString().left(10);
    dmMain().ExecQuery(QStringLiteral("SELECT min(date) FROM djindex WHERE dj_state = 2"), ds);
    if (!ds.isEmpty() && !ds.field(0).asString().isEmpty()) return ds.field(0).asString().left(10);
  } catch (const Error&) {
  }
  return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}
}  // namespace

QString ReversalNote(int currentPeriod) {
  return QStringLiteral("备注：当前系统中有 %1 个会计月，你可以反 %2 次").arg(currentPeriod).arg(std::max(0, currentPeriod - 1));
}

QString MonthCloseRefusal(int currentPeriod) { return currentPeriod > 10 ? kMonthCloseTooMany : QString(); }

QString YearCloseBackupName(const QString& profile, bool multiYear, const QString& yearName, const QDateTime& when) {
  QString kind = QStringLiteral("年结存自动备份");
  if (multiYear) kind += QLatin1Char('[') + yearName.trimmed() + QLatin1Char(']');
  return QStringLiteral("%1.%2.%3.db").arg(profile, kind, when.toString(QStringLiteral("yyyyMMdd.hhmm")));
}

// ---------------------------------------------------------------- month close

TfrmSysPeriodClose::TfrmSysPeriodClose(QWidget* parent) : TfrmBaseDialog(parent) {
  setObjectName(QStringLiteral("frmSysPeriodClose"));
  SetTitle(QStringLiteral("月结存"));
  pc1_ = new QTabWidget(clientArea());
  pc1_->setObjectName(QStringLiteral("pc1"));
  auto* close = new QWidget(pc1_);
  auto* form = new QFormLayout(close);
  lbBeginDate_ = new QLabel(PeriodBegin(Sys().JxcPeriodNow), close);
  lbBeginDate_->setObjectName(QStringLiteral("lbBeginDate"));
  edEndDate_ = new DateEditor(QDate::currentDate(), close);
  edEndDate_->setObjectName(QStringLiteral("edEndDate"));
  edEndDate_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  edEndDate_->setCalendarPopup(true);
  edName_ = new QLineEdit(QStringLiteral("%1月").arg(QDate::currentDate().month()), close);
  edName_->setObjectName(QStringLiteral("edName"));
  form->addRow(QStringLiteral("本月开始日期："), lbBeginDate_);
  form->addRow(QStringLiteral("本月结束日期："), edEndDate_);
  form->addRow(QStringLiteral("本月结存名称："), edName_);
  form->addRow(Note(QStringLiteral("备注：系统每年只能做11次结存！"), close));
  form->addRow(Note(QStringLiteral("月结存将在本月账本处做一个标记，建议用户每个月月底做一次月结存这样可以准确划分每月的账本，"
                                   "以便快速的查询统计每月的资产、销售、费用和利润等。\n月结存不会对账本有任何影响。"),
                    close));
  pc1_->addTab(close, QStringLiteral("月结存"));
  auto* back = new QWidget(pc1_);
  auto* v = new QVBoxLayout(back);
  label2_ = Note(QString(), back);
  label2_->setObjectName(QStringLiteral("Label2"));
  v->addWidget(label2_);
  v->addWidget(Note(QStringLiteral("    反月结存是月结存的反向过程，该操作将从会计本月的上月开始，取消有关月结存标记。\n"
                                   "    一次月结存操作只能处理一个会计月的标记。\n    反月结存不会对账本产生任何影响。\n"
                                   "    当系统中只剩下本会计月时，将不允许做反月结存操作。"),
                    back));
  v->addStretch();
  pc1_->addTab(back, QStringLiteral("反月结存"));
  clientLayout()->addWidget(pc1_);
  connect(pc1_, &QTabWidget::currentChanged, this, [this](int i) { tabChanged(i); });
  tabChanged(0);
  resize(420, 360);
}

void TfrmSysPeriodClose::tabChanged(int index) {
  btnOK()->setText(index == 0 ? QStringLiteral("月结存") : QStringLiteral("反月结存"));
  if (index == 1) label2_->setText(ReversalNote(Sys().JxcPeriodNow));
}

QString TfrmSysPeriodClose::ReversalText() const { return label2_->text(); }

int TfrmSysPeriodClose::PeriodClose() {
  ParamList p;
  p.setValue(QStringLiteral("type"), qint64(pc1_->currentIndex()));
  p.setValue(QStringLiteral("Date"), edEndDate_->date().toString(QStringLiteral("yyyy-MM-dd")));
  p.setEscaped(QStringLiteral("Name"), edName_->text().trimmed());
  int result = -1;
  try {
    result = dmMain().ExecProc(QStringLiteral("P_SYS_UP_PeriodClose"), p);
  } catch (const Error& e) {
    ShowInfo(kTip, e.message(), this);
    result = -1;
  }
  LoadSysConfig();  // the current period follows the server either way
  return result;
}

void TfrmSysPeriodClose::btnOKClick() {
  if (pc1_->currentIndex() == 0) {
    if (const QString refusal = MonthCloseRefusal(Sys().JxcPeriodNow); !refusal.isEmpty()) {
      ShowInfo(kTip, refusal, this);
      return;
    }
  } else if (AskChoice(kTip, QStringLiteral("确定要做反月结存操作吗？"), kOkCancel, 1, this) != 1) {
    return;
  }
  if (PeriodClose() < 0) return;
  ShowInfo(kTip, QStringLiteral("保存成功！"), this);
  TfrmBaseDialog::btnOKClick();
}

// ---------------------------------------------------------------- year close

TfrmSysYearClose::TfrmSysYearClose(QWidget* parent) : TfrmBaseDialog(parent) {
  setObjectName(QStringLiteral("frmSysYearClose"));
  SetTitle(QStringLiteral("年结存"));
  rbno_ = new QRadioButton(QStringLiteral("系统不使用多年账"), clientArea());
  rbno_->setObjectName(QStringLiteral("rbno"));
  rbyes_ = new QRadioButton(QStringLiteral("系统使用多年账"), clientArea());
  rbyes_->setObjectName(QStringLiteral("rbyes"));
  rbno_->setChecked(true);
  auto* kinds = new QHBoxLayout;
  kinds->addWidget(rbno_);
  kinds->addWidget(rbyes_);
  clientLayout()->addLayout(kinds);
  pages_ = new QStackedWidget(clientArea());
  auto* single = new QWidget(pages_);
  auto* sv = new QVBoxLayout(single);
  cb1_ = new QCheckBox(QStringLiteral("清除草稿和已完成订单"), single);
  cb1_->setObjectName(QStringLiteral("cb1"));
  sv->addWidget(cb1_);
  for (const char* line : {"1、在做年结存之前请确认本年业务处理完成。", "2、年结存前系统将为你自动进行数据备份。",
                           "2、年结存后所有的明细账和单据将不再存在。", "3、年结存后本年的结存值作为期初值写入账套中。",
                           "4、年结存后重新进入账套检查期初值是否正确。",
                           "5、确定期初值无误后，选择期初开账就可以进行新一年的业务单据的录入。",
                           "备注：在年结存期请不要使用机器和账套，不要按动键盘！"})
    sv->addWidget(Note(QString::fromUtf8(line), single));
  sv->addStretch();
  pages_->addWidget(single);
  auto* multi = new QWidget(pages_);
  auto* mv = new QVBoxLayout(multi);
  auto* nameRow = new QFormLayout;
  edyearname_ = new QLineEdit(QStringLiteral("%1年").arg(QDate::currentDate().year()), multi);
  edyearname_->setObjectName(QStringLiteral("edyearname"));
  nameRow->addRow(QStringLiteral("请输入年结存名称"), edyearname_);
  mv->addLayout(nameRow);
  auto* profit = new QHBoxLayout;
  profit->addWidget(new QLabel(QStringLiteral("将本年利润转入"), multi));
  rgbnlr_ = new QButtonGroup(this);
  for (int i = 0; i < 2; ++i) {
    auto* b = new QRadioButton(i == 0 ? QStringLiteral("实收资本") : QStringLiteral("未分配利润"), multi);
    rgbnlr_->addButton(b, i);
    profit->addWidget(b);
  }
  rgbnlr_->button(0)->setChecked(true);
  mv->addLayout(profit);
  for (const char* line : {"系统使用多年账是非常重要的操作，请用户注意以下几点说明：", "1、年结存后将保留所有单据信息。",
                           "2、年结存后将不能更改期初信息，包括所有库存信息和会计科目信息。", "3、年结存后将可以查询跨年类报表。",
                           "4、年结存后不需要开账操作，就可以继续做业务单据。", "5、年结存当天不能进行过账。",
                           "备注：在年结存期请不要使用机器和账套，不要按动键盘！"})
    mv->addWidget(Note(QString::fromUtf8(line), multi));
  mv->addStretch();
  pages_->addWidget(multi);
  clientLayout()->addWidget(pages_);
  for (QRadioButton* b : {rbno_, rbyes_})
    connect(b, &QRadioButton::toggled, this, [this] { pages_->setCurrentIndex(rbno_->isChecked() ? 0 : 1); });
  resize(460, 380);
}

int TfrmSysYearClose::YearClose() {
  const bool multi = rbyes_->isChecked();
  TfrmProgressor progress;
  progress.SetMax(100);
  progress.Start(this, QStringLiteral("系统正在备份账套，请耐心等待..."));
  struct Close {
    TfrmProgressor& p;
    ~Close() { p.Finish(); }
  } closeProgress{progress};
  backupName_ = YearCloseBackupName(CurrentUser().ProfileName, multi, edyearname_->text(), QDateTime::currentDateTime());
  ParamList b;
  b.setValue(QStringLiteral("backFileName"), backupName_);
  b.setValue(QStringLiteral("kind"), qint64(0));
  const link::Reply backup =
      dmMain().Call(link::Request{QStringLiteral("BackupProfile"), CurrentUser().ProfileDbName, {}, b.text(), {}});
  if (!backup.ok()) throw Error(QStringLiteral("备份账套时出错：") + backup.error);
  progress.SetMessage(QStringLiteral("系统正在做年结存，请耐心等待..."));
  progress.SetPosition(30);
  ParamList p;
  if (multi) {
    p.setEscaped(QStringLiteral("yearName"), edyearname_->text().trimmed());
    p.setValue(QStringLiteral("isbnlr"), qint64(rgbnlr_->checkedId()));
    return dmMain().ExecProc(QStringLiteral("PX_UP_NJCDNZYES"), p);
  }
  p.setValue(QStringLiteral("cleareOrder"), cb1_->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
  return dmMain().ExecProc(QStringLiteral("PX_UP_NJCDNZNO"), p);
}

void TfrmSysYearClose::btnOKClick() {
  if (rbyes_->isChecked() && edyearname_->text().trimmed().isEmpty()) {
    ShowInfo(kTip, QStringLiteral("请输入年结存名称"), this);
    return;
  }
  if (AskChoice(kTip, QStringLiteral("请再次确定要做《年结存》操作？"), kOkCancel, 1, this) != 1) return;
  try {
    YearClose();
  } catch (const Error& e) {
    ShowInfo(kTip, e.message(), this);
    return;
  }
  ShowInfo(kTip, QStringLiteral("年结存成功，请重新启动！"), this);
  TfrmBaseDialog::btnOKClick();
}

// ---------------------------------------------------------------- lists

TfrmQPeriodList::TfrmQPeriodList(bool years, QWidget* parent) : TfrmXAbstract(parent), years_(years) {
  setAttribute(Qt::WA_DeleteOnClose);
  Create();
}

QString TfrmQPeriodList::GetPageTitle() const { return years_ ? QStringLiteral("年结存信息表") : QStringLiteral("月结存信息表"); }

PageFeatureSet TfrmQPeriodList::GetPageFeatures() const {
  return years_ ? MakeFeatures({0, 1, 2, 3, 7, 11, 17}) : MakeFeatures({0, 1, 2, 3, 11, 17});
}

void TfrmQPeriodList::FormCreate() {
  TfrmXAbstract::FormCreate();
  SetGridMode(1);
  AddBand(QString(), 325, true);
  AddColumn(QStringLiteral("id"), QStringLiteral("id"), false, 0, 0);
  AddColumn(years_ ? QStringLiteral("年份") : QStringLiteral("账龄"), QStringLiteral("name"), false, 100, 0);
  AddColumn(QStringLiteral("开始日期"), QStringLiteral("beginDate"), false, 100, 0);
  AddColumn(QStringLiteral("结束日期"), QStringLiteral("EndDate"), false, 100, 0);
  AddColumn(years_ ? QStringLiteral("[%NUM%SUM%M%]年度单据数量") : QStringLiteral("[%NUM%SUM%M%]本月单据数量"),
            QStringLiteral("djnum"), false, 100, 0);
  CurrentGrid()->setRowStyle([this](int record) {
    return record >= 0 && record < RowCount() && GetCellValue(QStringLiteral("id"), record).toInt() > 0 ? ClassRowStyle()
                                                                                                       : GridRowStyle{};
  });
  LoadGridLayout();
  connect(Tool(QStringLiteral("btnRefurbish")), &QAction::triggered, this, [this] { RunQuery(); });
  if (years_) {
    Tool(QStringLiteral("btnDel"))->setText(QStringLiteral("删除数据"));
    connect(Tool(QStringLiteral("btnDel")), &QAction::triggered, this, [this] { btnDelClick(); });
  }
}

bool TfrmQPeriodList::RunQuery() {
  const int focused = GetFocusedRow();
  DataSet ds;
  try {
    dmMain().ExecQuery(QStringLiteral("SELECT * FROM sysperiod AS a WHERE a.type = %1 ORDER BY a.id").arg(years_ ? 1 : 0), ds);
  } catch (const Error& e) {
    ShowInfo(kTip, e.message(), this);
    return false;
  }
  FillGridFromDataset(ds, true);
  if (focused >= 0 && focused < RowCount()) SetFocusedRow(focused);
  return true;
}

void TfrmQPeriodList::btnDelClick() {
  if (!years_) return;
  if (RowCount() < 2 || GetFocusedRow() < 0 || GetFocusedRow() == RowCount() - 1) {
    ShowInfo(kTip, QStringLiteral("操作无效"), this);
    return;
  }
  if (AskChoice(kTip, QStringLiteral("\"删除数据\" 是个很重要的功能\r\n请关闭除年结存信息表外的所有窗口\r\n必须退出其它客户端。"),
                kOkCancel, 1, this) != 1)
    return;
  ParamList p;
  p.setValue(QStringLiteral("id"), GetCellValue(QStringLiteral("id"), GetFocusedRow()).toString());
  try {
    dmMain().ExecProc(QStringLiteral("PX_DEL_NJCXXB"), p);
  } catch (const Error& e) {
    ShowInfo(kTip, e.message(), this);
    return;
  }
  ShowInfo(kTip, QStringLiteral("删除成功"), this);
  RunQuery();
}

namespace {
template <typename Page>
QWidget* Opened() {
  auto* page = new Page;
  if (!page->RunQuery()) {
    delete page;
    return nullptr;
  }
  return page;
}

const bool kRegistered = [] {
  RegisterModule(5007, QStringLiteral("月结存"), ModuleKind::Dialog, [] { return new TfrmSysPeriodClose; });
  RegisterModule(5008, QStringLiteral("年结存"), ModuleKind::Dialog, [] { return new TfrmSysYearClose; });
  RegisterModule(5009, QStringLiteral("月结存信息表"), ModuleKind::Page, [] { return Opened<TfrmQYJCXXB>(); });
  RegisterModule(5010, QStringLiteral("年结存信息表"), ModuleKind::Page, [] { return Opened<TfrmQNJCXXB>(); });
  return true;
}();
}  // namespace

}  // namespace tovrin::sysadmin
