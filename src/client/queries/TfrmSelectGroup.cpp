#include "client/queries/TfrmSelectGroup.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/AppFiles.h"
#include "client/common/core/duMain.h"
#include "client/common/core/fuLogin.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/dialogs/TfrmGetValue.h"
#include "client/common/picker/SelectBase.h"
#include "common/Error.h"
#include "common/IniFile.h"
#include "platform/data/DataSet.h"

namespace tovrin::queries {

namespace {
const QString kTip = QStringLiteral("提示");
QString Op() { return CurrentUser().UserId; }
}  // namespace

TfrmSelectGroup::TfrmSelectGroup(const GroupDecl& decl, QWidget* parent) : TfrmBaseDialog(parent), decl_(decl) {
  SetTitle(QStringLiteral("查询条件"));
  auto* row = new QHBoxLayout;
  auto* left = new QGroupBox(QStringLiteral("组列表"), clientArea());
  auto* lv = new QVBoxLayout(left);
  groups_ = new QListWidget(left);
  groups_->setObjectName(QStringLiteral("tvGroup"));
  lv->addWidget(groups_);
  auto* add = new QPushButton(decl_.addGroupCaption, left);
  auto* del = new QPushButton(decl_.deleteGroupCaption, left);
  lv->addWidget(add);
  lv->addWidget(del);
  const QString noun = Info(decl_.members).noun;
  const QString box = !decl_.memberBoxCaption.isEmpty() ? decl_.memberBoxCaption
                      : decl_.picked                    ? noun + QStringLiteral("列表")
                                                        : QStringLiteral("选择") + noun;
  auto* right = new QGroupBox(box, clientArea());
  auto* rv = new QVBoxLayout(right);
  members_ = new QListWidget(right);
  members_->setObjectName(QStringLiteral("CheckListBox1"));
  rv->addWidget(members_);
  if (decl_.picked) {
    auto* addMember = new QPushButton(QStringLiteral("添加") + noun, right);
    auto* delMember = new QPushButton(QStringLiteral("删除") + noun, right);
    rv->addWidget(addMember);
    rv->addWidget(delMember);
    connect(addMember, &QPushButton::clicked, this, [this] { btnAddMemberClick(); });
    connect(delMember, &QPushButton::clicked, this, [this] { btnDeleteMemberClick(); });
  }
  row->addWidget(left);
  row->addWidget(right, 1);
  clientLayout()->addLayout(row);
  if (decl_.goodsPicker) {
    goods_ = new ThjLabeledButtonEdit(clientArea());
    goods_->setObjectName(QStringLiteral("edsp0"));
    goods_->SetCaption(QStringLiteral("商品全名"));
    goods_->SetUProperties(QStringLiteral("sp"));
    goods_->SetUbtnOne(true);
    goods_->SetUbtnClass(true);
    goods_->SetUbtnAll(true);
    clientLayout()->addWidget(goods_);
  }
  resize(decl_.size);
  connect(groups_, &QListWidget::itemClicked, this, [this] { tvGroupClick(); });
  connect(add, &QPushButton::clicked, this, [this] { cxButton5Click(); });
  connect(del, &QPushButton::clicked, this, [this] { cxButton6Click(); });
}

void TfrmSelectGroup::FormShow() {
  TfrmBaseDialog::FormShow();
  if (groups_->count() == 0)
    LoadGroups(RememberedPosition(ConfigIni().readString(kClientSection, decl_.iniKey, QStringLiteral("0"))));
  groups_->setFocus();
}

void TfrmSelectGroup::LoadGroups(int position) {
  groups_->clear();
  groupId_ = 0;
  DataSet ds;
  dmMain().ExecQuery(GroupsSql(decl_, Op()), ds);
  if (ds.recordCount() == 0) {
    dmMain().ExecUpdate(DefaultGroupSql(decl_, Op()));
    dmMain().ExecQuery(GroupsSql(decl_, Op()), ds);
  }
  const int fId = ds.fieldIndex(QStringLiteral("id"));
  const int fName = ds.fieldIndex(QStringLiteral("name"));
  std::vector<qint64> ids;
  for (int r = 0; r < ds.recordCount(); ++r) {
    auto* item = new QListWidgetItem(ds.cellText(r, fName), groups_);
    item->setData(Qt::UserRole, qint64(ds.cell(r, fId).toInt()));
    ids.push_back(qint64(ds.cell(r, fId).toInt()));
  }
  const int at = GroupIndex(int(ids.size()), position);
  if (at >= 0) {
    groups_->setCurrentRow(at);
    groupId_ = ids[size_t(at)];
  }
  LoadMembers();
}

void TfrmSelectGroup::LoadMembers() {
  members_->clear();
  if (groupId_ <= 0) return;
  DataSet saved;
  dmMain().ExecQuery(MembersSql(decl_, Op(), groupId_), saved);
  std::vector<qint64> ticked;
  const int fCk = saved.fieldIndex(QStringLiteral("ckid"));
  if (decl_.picked) {
    // exactly the saved members
    const int fName = saved.fieldIndex(QStringLiteral("ckName"));
    for (int r = 0; r < saved.recordCount(); ++r) AddMember(qint64(saved.cell(r, fCk).toInt()), saved.cellText(r, fName));
    return;
  }
  for (int r = 0; r < saved.recordCount(); ++r) ticked.push_back(qint64(saved.cell(r, fCk).toInt()));
  DataSet all;
  const bool own = !decl_.candidatesSql.isEmpty() || decl_.candidateParams;
  if (!decl_.candidatesSql.isEmpty()) {
    dmMain().ExecQuery(decl_.candidatesSql, all);
  } else {
    ParamList p = decl_.candidateParams ? decl_.candidateParams(Op()) : MemberListParams(decl_, Op());
    dmMain().ExecProcQuery(decl_.ownList.on() && !decl_.candidateParams ? decl_.ownList.proc : QStringLiteral("P_JXC_Get_Base"),
                           p, all);
  }
  const int fId = all.fieldIndex(own ? decl_.candidateId : MemberIdField(decl_));
  const int fName = all.fieldIndex(own ? decl_.candidateName : MemberNameField(decl_));
  auto add = [&](qint64 id, const QString& name) {
    auto* item = new QListWidgetItem(name, members_);
    item->setData(Qt::UserRole, id);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(std::find(ticked.begin(), ticked.end(), id) != ticked.end() ? Qt::Checked : Qt::Unchecked);
  };
  for (int r = 0; r < all.recordCount(); ++r) add(qint64(all.cell(r, fId).toInt()), all.cellText(r, fName));
  for (const GroupDecl::Extra& e : decl_.extras) add(e.id, e.name);
}

void TfrmSelectGroup::tvGroupClick() {
  QListWidgetItem* item = groups_->currentItem();
  groupId_ = item && item->isSelected() ? item->data(Qt::UserRole).toLongLong() : 0;
  LoadMembers();
}

bool TfrmSelectGroup::AddGroup(const QString& name) {
  const int before = groups_->count();
  try {
    dmMain().ExecUpdate(NewGroupSql(decl_, Op(), name));
  } catch (const Error& e) {
    ShowInfo(kTip, e.message(), this);
    return false;
  }
  // the new group comes last in the list
  LoadGroups(before + 1);
  groups_->setFocus();
  return true;
}

void TfrmSelectGroup::cxButton5Click() {
  QString name;
  // a name that may not be empty, unless the kind takes an empty one
  if (InputValue(name, decl_.blankGroupName ? 3 : 1, QStringLiteral("请输入"), QStringLiteral("新增组名"), this))
    AddGroup(name);
}

void TfrmSelectGroup::cxButton6Click() {
  QListWidgetItem* item = groups_->currentItem();
  if (groups_->count() == 0 || !item) return;
  if (AskChoice(kTip, QStringLiteral("你确定要删除选择的组吗？"), {QStringLiteral("确定(&O)"), QStringLiteral("取消(&C)")}, 1,
                this) != 1)
    return;
  try {
    dmMain().ExecUpdate(DeleteGroupSql(decl_, item->data(Qt::UserRole).toLongLong()));
  } catch (const Error& e) {
    ShowInfo(kTip, e.message(), this);
    return;
  }
  LoadGroups(1);
  groups_->setFocus();
}

std::vector<GroupMember> TfrmSelectGroup::Ticked() const {
  std::vector<GroupMember> out;
  for (int i = 0; i < members_->count(); ++i) {
    const QListWidgetItem* it = members_->item(i);
    // picked members count whether ticked or not: only 删除 takes one out
    if (decl_.picked || it->checkState() == Qt::Checked) out.push_back({it->data(Qt::UserRole).toLongLong(), it->text()});
  }
  return out;
}

void TfrmSelectGroup::AddMember(qint64 id, const QString& name) {
  // a member listed twice would give two columns of one field: the one listed is selected
  for (int i = 0; i < members_->count(); ++i)
    if (members_->item(i)->data(Qt::UserRole).toLongLong() == id) {
      members_->setCurrentRow(i);
      return;
    }
  auto* item = new QListWidgetItem(name, members_);
  item->setData(Qt::UserRole, id);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(Qt::Checked);
}

void TfrmSelectGroup::btnAddMemberClick() {
  SelectBaseFlags flags;
  flags.cls = true;
  TSelectInfo info;
  if (!SelectBase(Info(decl_.members).pickerKind, info, QString(), flags, this)) return;
  AddMember(info.id.toLongLong(), info.name);
  groups_->setFocus();
}

void TfrmSelectGroup::btnDeleteMemberClick() {
  QListWidgetItem* item = members_->currentItem();
  if (members_->count() == 0 || !item) return;
  if (AskChoice(kTip, QStringLiteral("你确定要删除选择的") + Info(decl_.members).noun + QStringLiteral("吗？"),
                {QStringLiteral("确定(&O)"), QStringLiteral("取消(&C)")}, 1, this) != 1)
    return;
  delete item;
}

void TfrmSelectGroup::SetTicked(const std::vector<qint64>& ids) {
  for (int i = 0; i < members_->count(); ++i) {
    QListWidgetItem* it = members_->item(i);
    const bool on = std::find(ids.begin(), ids.end(), it->data(Qt::UserRole).toLongLong()) != ids.end();
    it->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  }
}

bool TfrmSelectGroup::confirm() {
  const std::vector<GroupMember> ticked = Ticked();
  const QString refusal = SaveRefusal(decl_, int(ticked.size()));
  if (!refusal.isEmpty()) {
    ShowInfo(kTip, refusal, this);
    return false;
  }
  try {
    dmMain().ExecUpdate(SaveMembersSql(decl_, Op(), groupId_, ticked));
  } catch (const Error& e) {
    ShowInfo(kTip, SaveErrorPrefix(decl_) + e.message(), this);
    return false;
  }
  // the position of the group in the list, as the next opening reads it
  ConfigIni().writeString(kClientSection, decl_.iniKey, QString::number(groups_->currentRow() + 1));
  if (goods_) savedGoods_ = goods_->KeyText().isEmpty() ? QStringLiteral("0") : goods_->KeyText();
  savedGroupId_ = groupId_;
  saved_ = ticked;
  return true;
}

void TfrmSelectGroup::btnOKClick() {
  if (confirm()) TfrmBaseDialog::btnOKClick();
}

bool TfrmSelectGroup::Execute(QWidget* parent) {
  return ExecuteChecked(
      parent, true,
      [this] {
        QStringList values;
        for (const GroupMember& m : Ticked()) values << QString::number(m.id);
        return AskedDialog{QStringLiteral("groups"), windowTitle(), decl_.iniKey, {}, 0, values};
      },
      [this](const DialogAnswer& a) {
        if (a.texts.isEmpty()) return;
        if (decl_.picked) {  // members to add: "id" or "id:name"
          for (const QString& t : a.texts) AddMember(t.section(u':', 0, 0).toLongLong(), t.section(u':', 1));
          return;
        }
        std::vector<qint64> ids;
        for (const QString& t : a.texts) ids.push_back(t.toLongLong());
        SetTicked(ids);
      },
      [this] { return confirm(); });
}

}  // namespace tovrin::queries
