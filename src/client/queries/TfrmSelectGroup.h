#pragma once
// The selection-group dialog of a page with member bands: the operator's
// groups of one kind on the left ("组列表", "新增组", "删除组"), every partner
// (warehouse) as a tick on the right; OK saves the ticks as the members of
// the current group (SelectionGroups.h) and remembers the group. It lives as
// long as its page: the groups are read at its first show, later shows keep
// the current group and the ticks as the operator left them.
//
// Through the dialog answerer (tests): kind "groups", title "查询条件", text
// the INI key, values the ids of the ticked members; an answer's texts, when
// given, are the member ids to tick (picked members: "id" or "id:name" to
// add); a refused OK is shown under "提示" and the next answer taken.
// Picked members (GroupDecl::picked, the goods): the list is the group's
// saved members, "添加" and "删除" change it, OK saves every member listed.
#include <vector>

#include "client/common/dialogs/TfrmBaseDialog.h"
#include "client/queries/SelectionGroups.h"

class QListWidget;

namespace tovrin {
class ThjLabeledButtonEdit;
}

namespace tovrin::queries {

class TfrmSelectGroup : public TfrmBaseDialog {
  Q_OBJECT
 public:
  explicit TfrmSelectGroup(const GroupDecl& decl, QWidget* parent = nullptr);

  bool Execute(QWidget* parent = nullptr);

  // Reloads the groups and selects the group at that 1-based position (the first when there is none).
  void LoadGroups(int position);
  void LoadMembers();
  void tvGroupClick();
  bool AddGroup(const QString& name);  // "新增组" after the name was asked
  void cxButton5Click();               // "新增组"
  void cxButton6Click();               // "删除组"
  void btnOKClick() override;

  qint64 GroupId() const { return groupId_; }
  // The ticked members in list order.
  std::vector<GroupMember> Ticked() const;
  // The group and its members as the last OK saved them (a page queries
  // these: ticks and a group left by a cancel are never sent).
  qint64 SavedGroupId() const { return savedGroupId_; }
  const std::vector<GroupMember>& Saved() const { return saved_; }
  void SetTicked(const std::vector<qint64>& ids);
  // A picked member at the end of the list (ticked); a member listed
  // already is selected instead.
  void AddMember(qint64 id, const QString& name);
  void btnAddMemberClick();     // "添加商品": the base-data picker of the members' kind
  void btnDeleteMemberClick();  // "删除商品": the current member, after asking
  QListWidget* tvGroup() const { return groups_; }
  // The goods picker of GroupDecl::goodsPicker (null without) and its key as the last OK saved it.
  ThjLabeledButtonEdit* GoodsPicker() const { return goods_; }
  QString SavedGoodsKey() const { return savedGoods_; }
  QListWidget* CheckListBox1() const { return members_; }

 protected:
  void FormShow() override;

 private:
  bool confirm();

  GroupDecl decl_;
  qint64 groupId_ = 0;
  qint64 savedGroupId_ = 0;
  std::vector<GroupMember> saved_;
  QListWidget* groups_ = nullptr;
  QListWidget* members_ = nullptr;
  ThjLabeledButtonEdit* goods_ = nullptr;
  QString savedGoods_ = QStringLiteral("0");
};

}  // namespace tovrin::queries
