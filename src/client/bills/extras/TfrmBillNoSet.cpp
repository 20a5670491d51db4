#include "client/bills/extras/TfrmBillNoSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/core/fuLogin.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/shell/ModuleRegistry.h"

namespace tovrin {

namespace {
const QString kQuestionTitle = QStringLiteral("系统问题");
const QStringList kOkDrop = {QStringLiteral("确定"), QStringLiteral("放弃")};

void OnPick(ThjRadioGroup* group, QObject* context, const std::function<void(int)>& f) {
  const QList<QRadioButton*> buttons = group->findChildren<QRadioButton*>();
  for (int i = 0; i < buttons.size(); ++i)
    QObject::connect(buttons[i], &QRadioButton::toggled, context, [f, i](bool on) {
      if (on) f(i);
    });
}
}  // namespace

TfrmBillNoSet::TfrmBillNoSet(QWidget* parent) : TfrmBaseDialog(parent) {
  setObjectName(QStringLiteral("frmBillNoSet"));
  SetTitle(kBillNoSetTitle);
  build();
  FormCreate();
}

void TfrmBillNoSet::build() {
  btnOK()->setText(QStringLiteral("保存(&O)"));
  btnOK()->setObjectName(QStringLiteral("btnSetSNFormat"));
  btnExit()->setObjectName(QStringLiteral("btnCancel"));
  resize(900, 560);

  auto* row = new QHBoxLayout;
  clientLayout()->addLayout(row, 1);
  lbBillType_ = new QListWidget(clientArea());
  lbBillType_->setObjectName(QStringLiteral("lbBillType"));
  lbBillType_->setFixedWidth(170);
  row->addWidget(lbBillType_);
  auto* right = new QVBoxLayout;
  row->addLayout(right, 1);

  // ---- the global rules
  auto* rulesBox = new QGroupBox(QStringLiteral("编号规则"), clientArea());
  auto* rl = new QGridLayout(rulesBox);
  ckAutoSN_ = new QCheckBox(QStringLiteral("是否单据自动编号"), rulesBox);
  ckAutoSN_->setObjectName(QStringLiteral("ckAutoSN"));
  rl->addWidget(ckAutoSN_, 0, 0, 1, 3);
  const QStringList captions = {QStringLiteral("规则一"), QStringLiteral("规则二"), QStringLiteral("规则三")};
  const QList<QStringList> items = {
      {QStringLiteral("所有单据连续编号"), QStringLiteral("一种单据连续编号")},
      {QStringLiteral("编号不能作废，使用后立即生效"), QStringLiteral("编号可以作废，过帐后才生效"),
       QStringLiteral("编号可以作废，保存后才生效")},
      {QStringLiteral("全年编号连续"), QStringLiteral("每月编号连续"), QStringLiteral("每日编号连续")},
  };
  for (int i = 0; i < 3; ++i) {
    rules_[i] = new ThjRadioGroup(rulesBox);
    rules_[i]->setObjectName(QStringLiteral("gbRule%1").arg(i + 1));
    rules_[i]->SetCaption(captions[i]);
    rules_[i]->SetItems(items[i]);
    rl->addWidget(rules_[i], 1, i);
    OnPick(rules_[i], this, [this](int) { ruleChanged(); });
  }
  auto* machine = new QHBoxLayout;
  ckSetComputerID_ = new QCheckBox(QStringLiteral("在单据编号前增加机器号"), rulesBox);
  ckSetComputerID_->setObjectName(QStringLiteral("ckSetComputerID"));
  edComputerID_ = new QLineEdit(rulesBox);
  edComputerID_->setObjectName(QStringLiteral("edComputerID"));
  edComputerID_->setFixedWidth(120);
  edComputerID_->setEnabled(false);
  machine->addWidget(ckSetComputerID_);
  machine->addWidget(edComputerID_);
  machine->addStretch(1);
  rl->addLayout(machine, 2, 0, 1, 3);
  right->addWidget(rulesBox);

  // ---- the format of the selected type and the common styles
  pages_ = new QTabWidget(clientArea());
  pages_->setObjectName(QStringLiteral("pcStyle"));
  auto* stylePage = new QWidget;
  auto* sl = new QVBoxLayout(stylePage);
  auto* partsRow = new QGridLayout;
  for (int i = 0; i < billno::kPartCount; ++i) {
    auto* cb = new QComboBox(stylePage);
    cb->setObjectName(QStringLiteral("cbSNFormat%1").arg(i + 1));
    cb->setEditable(true);
    cb->addItems((i % 2 == 0) ? billno::FormatElements() : billno::Separators());
    cb->setCurrentIndex(-1);
    cb->setEditText(QString());
    cb->setMinimumWidth(70);
    auto* caption = new QLabel(QStringLiteral("第%1部分").arg(i + 1), stylePage);
    partsRow->addWidget(caption, (i / 5) * 2, i % 5);
    partsRow->addWidget(cb, (i / 5) * 2 + 1, i % 5);
    boxes_[i] = cb;
    connect(cb, &QComboBox::currentTextChanged, this, [this] { partChanged(); });
  }
  sl->addLayout(partsRow);
  auto* hint = new QLabel(QStringLiteral("重要提示：") + QStringLiteral("对于字符常量请用\"\"号包含，例如:\"JH\""),
                          stylePage);
  hint->setStyleSheet(QStringLiteral("color: #c00000;"));
  sl->addWidget(hint);
  auto* sampleRow = new QHBoxLayout;
  sampleRow->addWidget(new QLabel(QStringLiteral("样式例子："), stylePage));
  lbSample_ = new QLabel(stylePage);
  lbSample_->setObjectName(QStringLiteral("lbSample"));
  lbSample_->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));
  sampleRow->addWidget(lbSample_, 1);
  sl->addLayout(sampleRow);
  sl->addStretch(1);
  pages_->addTab(stylePage, QStringLiteral("样式设置"));

  auto* commonPage = new QWidget;
  auto* cl = new QVBoxLayout(commonPage);
  cl->addWidget(new QLabel(QStringLiteral("假定   当前日期为：2008-04-01"), commonPage));
  cl->addWidget(new QLabel(QStringLiteral("       单据前缀为：JH"), commonPage));
  gbStyle_ = new ThjRadioGroup(commonPage);
  gbStyle_->setObjectName(QStringLiteral("gbStyle"));
  gbStyle_->SetCaption(QStringLiteral("常用样式"));
  QStringList styles;
  for (const billno::CommonStyle& s : billno::CommonStyles()) styles << s.caption;
  gbStyle_->SetItems(styles);
  OnPick(gbStyle_, this, [this](int i) { gbStylePropertiesChange(i); });
  cl->addWidget(gbStyle_);
  btnSetStyle_ = new QPushButton(QStringLiteral("样式应用到所有单据"), commonPage);
  btnSetStyle_->setObjectName(QStringLiteral("btnSetStyle"));
  cl->addWidget(btnSetStyle_, 0, Qt::AlignLeft);
  cl->addStretch(1);
  pages_->addTab(commonPage, QStringLiteral("常用样式"));
  right->addWidget(pages_, 1);

  auto* buttons = new QHBoxLayout;
  btnSetAllSNFormat_ = new QPushButton(QStringLiteral("规则应用到所有单据"), clientArea());
  btnSetAllSNFormat_->setObjectName(QStringLiteral("btnSetAllSNFormat"));
  btnResetCounter_ = new QPushButton(QStringLiteral("编号计数器复位"), clientArea());
  btnResetCounter_->setObjectName(QStringLiteral("btnResetCounter"));
  buttons->addWidget(btnSetAllSNFormat_);
  buttons->addWidget(btnResetCounter_);
  buttons->addStretch(1);
  right->addLayout(buttons);

  connect(lbBillType_, &QListWidget::currentRowChanged, this, [this](int r) {
    if (!loading_ && r >= 0) lbBillTypeClick(r);
  });
  connect(ckAutoSN_, &QCheckBox::toggled, this, [this] { ruleChanged(); });
  connect(ckSetComputerID_, &QCheckBox::toggled, this, [this](bool on) { machineToggled(on); });
  connect(edComputerID_, &QLineEdit::textEdited, this, [this] { partChanged(); });
  connect(btnSetAllSNFormat_, &QPushButton::clicked, this, [this] { btnSetAllSNFormatClick(); });
  connect(btnSetStyle_, &QPushButton::clicked, this, [this] { btnSetStyleClick(); });
  connect(btnResetCounter_, &QPushButton::clicked, this, [this] { btnResetCounterClick(); });
}

void TfrmBillNoSet::FormCreate() {
  pages_->setCurrentIndex(0);
  DataSet ds;
  dmMain().ExecQuery(billno::TypeListSql(), ds);
  loading_ = true;
  lbBillType_->clear();
  const int idField = ds.fieldIndex(QStringLiteral("id"));
  const int nameField = ds.fieldIndex(QStringLiteral("fullname"));
  for (int r = 0; r < ds.recordCount() && idField >= 0; ++r) {
    auto* item = new QListWidgetItem(nameField >= 0 ? ds.cell(r, nameField).toString() : QString(), lbBillType_);
    item->setData(Qt::UserRole, int(ds.cell(r, idField).toInt()));
  }
  loading_ = false;
  if (lbBillType_->count() > 0) {
    loading_ = true;
    lbBillType_->setCurrentRow(0);
    loading_ = false;
    LoadType(lbBillType_->item(0)->data(Qt::UserRole).toInt());
  }
  activated_ = true;
}

void TfrmBillNoSet::lbBillTypeClick(int row) {
  QListWidgetItem* item = lbBillType_->item(row);
  if (!item) return;
  const int wanted = item->data(Qt::UserRole).toInt();
  if (modified_) {
    if (AskChoice(kQuestionTitle, kBillNoChangedQuestion, kOkDrop, 1, this) == 1 && !btnSetSNFormatClick()) {
      // the save was refused: stay on the type with the changes
      loading_ = true;
      for (int i = 0; i < lbBillType_->count(); ++i)
        if (lbBillType_->item(i)->data(Qt::UserRole).toInt() == typeId_) lbBillType_->setCurrentRow(i);
      loading_ = false;
      return;
    }
  }
  LoadType(wanted);
}

void TfrmBillNoSet::LoadType(int typeId) {
  loading_ = true;
  modified_ = false;
  DataSet ds;
  dmMain().ExecQuery(billno::RulesSql(), ds);
  const int idField = ds.fieldIndex(QStringLiteral("id"));
  const int valueField = ds.fieldIndex(QStringLiteral("sysValue"));
  // an account set without the row numbers as the loaded settings say
  ckAutoSN_->setChecked(Sys().AutoNumbering);
  for (int r = 0; r < ds.recordCount() && idField >= 0 && valueField >= 0; ++r) {
    const qint64 id = ds.cell(r, idField).toInt();
    const int value = int(ds.cell(r, valueField).toDouble());
    if (id == billno::kAutoSNId) ckAutoSN_->setChecked(value == 1);
    else if (id == billno::kRule1Id) rules_[0]->SetItemIndex(value);
    else if (id == billno::kRule2Id) rules_[1]->SetItemIndex(value);
    else if (id == billno::kRule3Id) rules_[2]->SetItemIndex(value);
    else if (id == billno::kMachineFirstId) ckSetComputerID_->setChecked(value == 1);
  }
  machineToggled(ckSetComputerID_->isChecked());
  typeId_ = typeId;
  DataSet fmt;
  dmMain().ExecQuery(billno::FormatSql(typeId), fmt);
  const Field* f = fmt.findField(QStringLiteral("SNFormat"));
  SetParts(billno::SplitFormat(f && fmt.recordCount() > 0 ? f->asString() : QString()));
  prefix_ = boxes_[0]->currentText();
  loading_ = false;
  refreshSample();
}

QStringList TfrmBillNoSet::Parts() const {
  QStringList parts;
  for (QComboBox* cb : boxes_) parts << cb->currentText();
  return parts;
}

void TfrmBillNoSet::SetParts(const QStringList& parts) {
  const bool was = loading_;
  loading_ = true;
  for (int i = 0; i < billno::kPartCount; ++i) boxes_[i]->setEditText(parts.value(i));
  loading_ = was;
  refreshSample();
}

QString TfrmBillNoSet::SampleText() const { return lbSample_->text(); }

void TfrmBillNoSet::refreshSample() {
  lbSample_->setText(billno::SampleNumber(Parts(), ckSetComputerID_->isChecked(), edComputerID_->text()));
}

void TfrmBillNoSet::partChanged() {
  if (loading_) return;
  refreshSample();
  modified_ = true;
}

void TfrmBillNoSet::ruleChanged() {
  if (!loading_) modified_ = true;
}

void TfrmBillNoSet::machineToggled(bool on) {
  edComputerID_->setEnabled(on);
  edComputerID_->setText(on ? TSysLogin::ReadClientId() : QString());
  if (on && activated_ && isVisible()) edComputerID_->setFocus();
  refreshSample();
  if (!loading_) modified_ = true;
}

billno::NumberingRules TfrmBillNoSet::rulesFromControls() const {
  billno::NumberingRules r;
  r.autoNumbering = ckAutoSN_->isChecked();
  r.rule1 = qMax(0, rules_[0]->ItemIndex());
  r.rule2 = qMax(0, rules_[1]->ItemIndex());
  r.rule3 = qMax(0, rules_[2]->ItemIndex());
  r.machineFirst = ckSetComputerID_->isChecked();
  return r;
}

bool TfrmBillNoSet::btnSetSNFormatClick() {
  const QString machine = edComputerID_->text().trimmed();
  if (ckSetComputerID_->isChecked() && machine.isEmpty()) {
    ShowInfo(QStringLiteral("提示"), kBillNoMachineMissing, this);
    return false;
  }
  // an empty box (rule four off) leaves the stored client id as it is
  if (!machine.isEmpty()) TSysLogin::SetClientId(machine);
  const billno::NumberingRules r = rulesFromControls();
  const QStringList parts = Parts();
  dmMain().ExecUpdate(billno::SaveSql(r, parts, typeId_));
  Sys().AutoNumbering = r.autoNumbering;
  prefix_ = parts.value(0);
  modified_ = false;
  ShowNotice(QString(), QStringLiteral("保存成功！"), this);
  return true;
}

void TfrmBillNoSet::btnSetAllSNFormatClick() {
  if (ckSetComputerID_->isChecked() && edComputerID_->text().trimmed().isEmpty()) {
    ShowInfo(QStringLiteral("提示"), kBillNoMachineMissing, this);
    return;
  }
  dmMain().ExecUpdate(billno::ApplyToAllSql(Parts(), typeId_));
  btnSetSNFormatClick();
}

void TfrmBillNoSet::btnSetStyleClick() {
  gbStylePropertiesChange(gbStyle_->ItemIndex());
  btnSetAllSNFormatClick();
}

void TfrmBillNoSet::gbStylePropertiesChange(int index) {
  if (index < 0 || index >= int(billno::CommonStyles().size())) return;
  loading_ = true;
  SetParts(billno::ApplyStyle(index, prefix_));
  if (billno::CommonStyles()[size_t(index)].machineFirst) ckSetComputerID_->setChecked(true);
  loading_ = false;
  refreshSample();
  modified_ = true;
}

void TfrmBillNoSet::btnResetCounterClick() {
  if (AskChoice(kQuestionTitle, kBillNoResetQuestion, kOkDrop, 2, this) == 1)
    dmMain().ExecUpdate(billno::ResetCountersSql());
}

void TfrmBillNoSet::btnCancelClick() {
  if (modified_ && AskChoice(kQuestionTitle, kBillNoChangedQuestion, kOkDrop, 1, this) == 1 &&
      !btnSetSNFormatClick())
    return;  // refused: the editor stays open with the changes
  TfrmBaseDialog::btnExitClick();
}

void TfrmBillNoSet::reject() {
  if (modified_ && AskChoice(kQuestionTitle, kBillNoChangedQuestion, kOkDrop, 1, this) == 1 &&
      !btnSetSNFormatClick())
    return;
  modified_ = false;
  TfrmBaseDialog::reject();
}

void ShowBillNoSet(QWidget* parent) {
  TfrmBillNoSet dialog(parent);
  dialog.exec();
}

TOVRIN_REGISTER_ACTION(4008, "单据编号规则及样式", [] { ShowBillNoSet(); });

}  // namespace tovrin
