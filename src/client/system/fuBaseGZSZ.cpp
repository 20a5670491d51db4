#include "client/system/fuBaseGZSZ.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/shell/ModuleRegistry.h"
#include "common/Error.h"
#include "common/ParamList.h"
#include "platform/data/DataSet.h"

namespace tovrin::sysadmin {

namespace {
const QString kTip = QStringLiteral("提示");
const char* const kRuleCaptions[] = {"全名和编号都不能相同", "编号可以相同,全名不能相同", "全名可以相同，编号不能相同"};
}  // namespace

const std::vector<BaseRuleKind>& BaseRuleKinds() {
  static const std::vector<BaseRuleKind> kinds = {
      {kAccountsRule, QStringLiteral("会计科目")}, {1111, QStringLiteral("往来单位")}, {1112, QStringLiteral("公司职员")},
      {kGoodsRule, QStringLiteral("商品信息")},    {1117, QStringLiteral("公司部门")}, {1115, QStringLiteral("公司仓库")},
      {1113, QStringLiteral("地区信息")}};
  return kinds;
}

QString RuleChoiceRefusal(int kindId, int index, bool barcodesRepeat) {
  if (kindId == kAccountsRule && index == CodeMayRepeat) return kAccountsCodeRefusal;
  if (kindId == kGoodsRule && index == CodeMayRepeat && barcodesRepeat) return kGoodsCodeRefusal;
  return {};
}

QString RuleSaveRefusal(const QMap<int, int>& rules, bool barcodesRepeat) {
  if (rules.value(kGoodsRule) == CodeMayRepeat && barcodesRepeat) return kGoodsCodeRefusal;
  return {};
}

TfrmbaseGZSZ::TfrmbaseGZSZ(QWidget* parent) : TfrmBaseDialog(parent) {
  setObjectName(QStringLiteral("frmbaseGZSZ"));
  SetTitle(QStringLiteral("基础资料规则设置"));
  btnOK()->setText(QStringLiteral("保存(&S)"));
  auto* row = new QHBoxLayout;
  kinds_ = new QListWidget(clientArea());
  kinds_->setObjectName(QStringLiteral("tvbaseType"));
  for (const BaseRuleKind& k : BaseRuleKinds()) {
    auto* item = new QListWidgetItem(k.caption, kinds_);
    item->setData(Qt::UserRole, k.id);
  }
  kinds_->setMaximumWidth(140);
  row->addWidget(kinds_);
  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel(QStringLiteral("在此可以自定义基础资料的录入规则"), clientArea()));
  auto* group = new QGroupBox(clientArea());
  group->setObjectName(QStringLiteral("rg1"));
  auto* groupLayout = new QVBoxLayout(group);
  rules_ = new QButtonGroup(this);
  for (int i = 0; i < 3; ++i) {
    auto* b = new QRadioButton(QString::fromUtf8(kRuleCaptions[i]), group);
    rules_->addButton(b, i);
    groupLayout->addWidget(b);
  }
  right->addWidget(group);
  barcodes_ = new QCheckBox(QStringLiteral("商品条码允许重复"), clientArea());
  barcodes_->setObjectName(QStringLiteral("cbtiaoma"));
  right->addWidget(barcodes_);
  right->addWidget(new QLabel(QStringLiteral("新定义的规则只对新增和修改基础资料有效"), clientArea()));
  right->addStretch();
  row->addLayout(right, 1);
  clientLayout()->addLayout(row);
  resize(460, 300);

  LoadRules();
  connect(kinds_, &QListWidget::currentRowChanged, this, [this](int r) { ShowKind(r); });
  connect(rules_, &QButtonGroup::idClicked, this, [this](int id) { ChooseRule(id); });
  kinds_->setCurrentRow(0);
  ShowKind(0);
}

void TfrmbaseGZSZ::LoadRules() {
  values_.clear();
  for (const BaseRuleKind& k : BaseRuleKinds()) values_.insert(k.id, NothingRepeats);
  bool repeat = false;
  try {
    DataSet ds;
    dmMain().ExecQuery(QStringLiteral("SELECT * FROM sysConf a WHERE id IN (1111,1112,1113,1114,1115,1116,1117,2043)"), ds);
    for (ds.first(); !ds.eof(); ds.next()) {
      const int id = int(ds.fieldByName(QStringLiteral("id")).asInteger());
      const int value = int(ds.fieldByName(QStringLiteral("sysValue")).asInteger());
      if (id == kBarcodesRepeatOption) repeat = value == 1;
      else if (values_.contains(id)) values_[id] = value >= NothingRepeats && value <= NameMayRepeat ? value : NothingRepeats;
    }
  } catch (const Error& e) {
    ShowInfo(QStringLiteral("错误"), e.message(), this);
  }
  barcodes_->setChecked(repeat);
}

void TfrmbaseGZSZ::ShowKind(int row) {
  if (row < 0 || row >= int(BaseRuleKinds().size())) return;
  shown_ = BaseRuleKinds()[size_t(row)].id;
  if (QAbstractButton* b = rules_->button(values_.value(shown_))) b->setChecked(true);
}

void TfrmbaseGZSZ::ChooseRule(int index) {
  const QString refusal = RuleChoiceRefusal(shown_, index, barcodes_->isChecked());
  if (!refusal.isEmpty()) {
    ShowInfo(kTip, refusal, this);
    index = NothingRepeats;
  }
  values_[shown_] = index;
  if (QAbstractButton* b = rules_->button(index)) b->setChecked(true);
}

bool TfrmbaseGZSZ::SaveRules() {
  const QString refusal = RuleSaveRefusal(values_, barcodes_->isChecked());
  if (!refusal.isEmpty()) {
    ShowInfo(kTip, refusal, this);
    return false;
  }
  ParamList p;
  for (auto it = values_.cbegin(); it != values_.cend(); ++it) p.setValue(QStringLiteral("R%1").arg(it.key()), qint64(it.value()));
  p.setValue(QStringLiteral("R%1").arg(kBarcodesRepeatOption), barcodes_->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
  try {
    dmMain().ExecProc(QStringLiteral("p_sys_Up_BaseRules"), p);
  } catch (const Error& e) {
    ShowInfo(QStringLiteral("错误"), e.message(), this);
    return false;
  }
  Sys().SysOptions[kBarcodesRepeatOption] = barcodes_->isChecked();
  ShowInfo(kTip, QStringLiteral("保存成功"), this);
  return true;
}

void TfrmbaseGZSZ::btnOKClick() {
  if (SaveRules()) TfrmBaseDialog::btnOKClick();
}

namespace {
const bool kRegistered = [] {
  RegisterModule(kBaseRulesModule, QStringLiteral("基础资料规则设置"), ModuleKind::Dialog, [] { return new TfrmbaseGZSZ; });
  return true;
}();
}  // namespace

}  // namespace tovrin::sysadmin
