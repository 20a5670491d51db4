#pragma once
// Saved selection groups: a named list of at most 30 members (partners or
// warehouses) that an operator keeps on the server (table baseKuCunChaXun)
// and picks again on later queries; a page with member bands shows one band
// per member of the chosen group. The statements and rules here are
// screen-free; TfrmSelectGroup is the dialog over them.
//
// The group chosen at the last OK is remembered as its 1-based position in
// the group list as the server returns it, under the kind's key of section
// "_CLIENT_" (one key for every operator of the computer); a position of 0,
// not a number or beyond the list selects the first group.
//
// Decisions (docs/ARCHITECTURE.md):
// - the messages name what the members are (仓库, 单位, 商品);
// - the members of a group are saved by one ExecUpdate (the DELETE and the
//   INSERTs together), which the server runs in one transaction.
#include <QSize>
#include <QString>
#include <functional>
#include <vector>

#include "client/queries/ReportDecl.h"
#include "common/ParamList.h"

namespace tovrin::queries {

struct GroupDecl {
  int kind = 0;          // mokuaileixing
  QString iniKey;        // "单位进货分布选择组" (section "_CLIENT_")
  Dim members = Dim::Partner;  // what the members are: partners, warehouses, employees or departments
  // Members beyond the base list, offered after it (the consigned stock of
  // the stock distribution): id, name and the fields of its band.
  struct Extra {
    qint64 id;
    QString name;
    QString qtyField;
    QString totalField;
  };
  std::vector<Extra> extras;
  // One quantity column per member in one band ("Qty" + id) after the total
  // "合计数量" (SumQty), instead of a quantity and amount band per member.
  bool quantityOnly = false;
  // The groups and members belong to every operator (rows still carry their
  // creator), instead of to each operator.
  bool shared = false;
  // The members are picked one by one ("添加", "删除") and every listed
  // member is saved, instead of ticks on the list of all candidates (goods).
  bool picked = false;
  // The candidates from a statement of their own (the goods with a reward
  // setting) or from a base-list request of their own (P_JXC_Get_Base), with
  // their id and name fields, instead of the base list.
  QString candidatesSql;
  std::function<ParamList(const QString& operatorId)> candidateParams;
  QString candidateId, candidateName;
  // The candidates from a list procedure of their own (the customers of
  // PX_Get_WLDW "WLDWBase"): its QueryType, the members' key after the
  // operator (";isList=1;type=1") and the id and name fields; none: the base list.
  struct OwnList {
    QString proc, queryType, keyTail, idField, nameField;
    bool on() const { return !proc.isEmpty(); }
  } ownList;
  // What the messages call the members (empty: what they are), the caption
  // of the members' box (empty: "选择" + what they are), the captions of the
  // group buttons and the dialog's client size.
  QString messageNoun;
  QString memberBoxCaption;
  // "新增组" takes the name as typed, an empty one too (a group with an
  // empty caption); otherwise the name may not be empty.
  bool blankGroupName = false;
  QString addGroupCaption = QStringLiteral("新增组");
  QString deleteGroupCaption = QStringLiteral("删除组");
  QSize size = QSize(477, 384);
  // A goods picker ("商品全名", classes and all) under the members: the
  // dialog is the page's conditions (仓库分布表).
  bool goodsPicker = false;
  // What follows the member list in the members' key (";selectid=(..)").
  QString memberSuffix = QStringLiteral(";isSub=1");
  // The member columns are built by a query that showed the group dialog
  // only; refreshes, levels and the combos keep them as they are (仓库分布表).
  // Otherwise every query builds them again.
  bool bandsWithItsDialog = false;
  // The group travels in filter after this token (empty: not sent).
  QString groupToken = QStringLiteral(";agroupid=");
};
inline constexpr int kMaxGroupMembers = 30;

struct GroupMember {
  qint64 id = 0;
  QString name;
};

QString GroupsSql(const GroupDecl& g, const QString& operatorId);
QString DefaultGroupSql(const GroupDecl& g, const QString& operatorId);
QString MembersSql(const GroupDecl& g, const QString& operatorId, qint64 groupId);
QString NewGroupSql(const GroupDecl& g, const QString& operatorId, const QString& name);
QString DeleteGroupSql(const GroupDecl& g, qint64 groupId);
// The DELETE of the group's members and one INSERT per ticked member, in order.
QString SaveMembersSql(const GroupDecl& g, const QString& operatorId, qint64 groupId,
                       const std::vector<GroupMember>& ticked);
// Why a set of ticks cannot be saved (none, more than 30); empty when it can.
QString SaveRefusal(const GroupDecl& g, int tickedCount);
// "保存选择单位出错：" / "保存选择仓库出错："
QString SaveErrorPrefix(const GroupDecl& g);
// The base list of the dialog (P_JXC_Get_Base, or the group's own list) and its id and name fields.
ParamList MemberListParams(const GroupDecl& g, const QString& operatorId);
QString MemberIdField(const GroupDecl& g);
QString MemberNameField(const GroupDecl& g);
// The index of the group to select among `count` groups for a remembered
// 1-based position: that group, else the first (-1: no groups).
int GroupIndex(int count, int position);
// The remembered position as the configuration file holds it ("0", text that is no number: 0).
int RememberedPosition(const QString& text);
// The quantity and amount fields of a member's band: "Qty" + id and "Total"
// + id, an extra member its own.
std::pair<QString, QString> MemberBandFields(const GroupDecl& g, qint64 id);
// "(" + each non-zero id + "," + "0)": (12,15,0), or (0) with none.
QString MemberListText(const std::vector<GroupMember>& ticked);

}  // namespace tovrin::queries
