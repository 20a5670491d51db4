#include "client/queries/SelectionGroups.h"

#include "common/SqlText.h"

namespace tovrin::queries {

namespace {
QString Kind(const GroupDecl& g) { return QString::number(g.kind); }
QString Noun(const GroupDecl& g) { return g.messageNoun.isEmpty() ? Info(g.members).noun : g.messageNoun; }
// The member list of P_JXC_Get_Base and its id and name fields by kind.
struct MemberList {
  const char* queryType;
  const char* id;
  const char* name;
};
MemberList ListOf(const GroupDecl& g) {
  switch (g.members) {
    case Dim::Partner: return {"DW_", "dw_id", "dw_dwqm"};
    case Dim::Employee: return {"ZY_", "zy_id", "zy_zyqm"};
    case Dim::Department: return {"BM_", "bm_id", "bm_bmqm"};
    default: return {"CK_", "ck_id", "ck_ckqm"};
  }
}
}  // namespace

QString GroupsSql(const GroupDecl& g, const QString& op) {
  if (g.shared) return QStringLiteral("SELECT * FROM baseKuCunChaXun AS a where mokuaileixing = %1 and itype = 0").arg(Kind(g));
  return QStringLiteral("SELECT * FROM baseKuCunChaXun AS a where mokuaileixing = %1 and itype = 0 and czy_id = %2")
      .arg(Kind(g), SqlNum(op.toLongLong()));
}

QString DefaultGroupSql(const GroupDecl& g, const QString& op) {
  return QStringLiteral("insert into baseKuCunChaXun(mokuaileixing,name, czy_id) values(%1,%2,%3)")
      .arg(Kind(g), QuotedStr(QStringLiteral("默认组")), SqlNum(op.toLongLong()));
}

QString MembersSql(const GroupDecl& g, const QString& op, qint64 groupId) {
  if (g.shared)
    return QStringLiteral("SELECT * FROM baseKuCunChaXun AS a WHERE mokuaileixing = %1 and a.itype = 1 and a.groupid = %2")
        .arg(Kind(g), SqlNum(groupId));
  return QStringLiteral(
             "SELECT * FROM baseKuCunChaXun AS a WHERE mokuaileixing = %1 and a.itype = 1 and a.czy_id = %2 and "
             "a.groupid = %3")
      .arg(Kind(g), SqlNum(op.toLongLong()), SqlNum(groupId));
}

QString NewGroupSql(const GroupDecl& g, const QString& op, const QString& name) {
  return QStringLiteral(
             " INSERT INTO baseKuCunChaXun(mokuaileixing,name, itype, groupid, ckid, ckName,czy_id)  "
             "VALUES(%1,%2,0,0,0,'',%3)")
      .arg(Kind(g), QuotedStr(name), SqlNum(op.toLongLong()));
}

QString DeleteGroupSql(const GroupDecl& g, qint64 groupId) {
  return QStringLiteral(" delete baseKuCunChaXun where mokuaileixing = %1 and (id = %2 or groupid = %2)")
      .arg(Kind(g), SqlNum(groupId));
}

QString SaveMembersSql(const GroupDecl& g, const QString& op, qint64 groupId, const std::vector<GroupMember>& ticked) {
  QString sql = QStringLiteral(" DELETE FROM baseKuCunChaXun WHERE mokuaileixing = %1 AND GROUPid = %2")
                    .arg(Kind(g), SqlNum(groupId));
  for (const GroupMember& m : ticked)
    sql += QStringLiteral(
               " Insert into baseKuCunChaXun(mokuaileixing,czy_id,itype,groupid, ckid, ckName)  values(%1,%2,1,%3,%4,%5)")
               .arg(Kind(g), SqlNum(op.toLongLong()), SqlNum(groupId), SqlNum(m.id), QuotedStr(m.name));
  return sql;
}

QString SaveRefusal(const GroupDecl& g, int tickedCount) {
  if (tickedCount <= 0) return QStringLiteral("请选择要查看的") + Noun(g);
  if (tickedCount > kMaxGroupMembers) return QStringLiteral("最多只能选择%1个").arg(kMaxGroupMembers) + Noun(g);
  return {};
}

QString SaveErrorPrefix(const GroupDecl& g) { return QStringLiteral("保存选择") + Noun(g) + QStringLiteral("出错："); }

ParamList MemberListParams(const GroupDecl& g, const QString& op) {
  const QString o = QStringLiteral(";czy_id=") + op;
  if (g.ownList.on()) {
    ParamList p;
    p.setValue(QStringLiteral("QueryType"), g.ownList.queryType);
    for (Dim d : {Dim::Partner, Dim::Employee, Dim::Warehouse, Dim::Department}) {
      p.setValue(Info(d).key, d == g.members ? o + g.ownList.keyTail : o);
      if (d == Dim::Department) p.setValue(QStringLiteral("kmStr"), o);
    }
    p.setValue(QStringLiteral("GoodsStr"), g.members == Dim::Goods ? o + g.ownList.keyTail : o);
    return p;
  }
  const bool partners = g.members == Dim::Partner;
  const auto listed = [&](Dim d) { return g.members == d ? o + QStringLiteral(";isList=1") : o; };
  ParamList p;
  p.setValue(QStringLiteral("QueryType"), QLatin1String(ListOf(g).queryType));
  p.setValue(QStringLiteral("wldwStr"), partners ? QStringLiteral(";type=0") + o + QStringLiteral(";isList=1") : o);
  p.setValue(QStringLiteral("zyStr"), listed(Dim::Employee));
  p.setValue(QStringLiteral("ckStr"), listed(Dim::Warehouse));
  p.setValue(QStringLiteral("bmStr"), listed(Dim::Department));
  p.setValue(QStringLiteral("kmStr"), o);
  p.setValue(QStringLiteral("GoodsStr"), o);
  return p;
}

QString MemberIdField(const GroupDecl& g) { return g.ownList.on() ? g.ownList.idField : QLatin1String(ListOf(g).id); }
QString MemberNameField(const GroupDecl& g) { return g.ownList.on() ? g.ownList.nameField : QLatin1String(ListOf(g).name); }

int GroupIndex(int count, int position) {
  if (count <= 0) return -1;
  return position >= 1 && position <= count ? position - 1 : 0;
}

int RememberedPosition(const QString& text) {
  bool ok = false;
  const int position = text.trimmed().toInt(&ok);
  return ok ? position : 0;
}

std::pair<QString, QString> MemberBandFields(const GroupDecl& g, qint64 id) {
  for (const GroupDecl::Extra& e : g.extras)
    if (e.id == id) return {e.qtyField, e.totalField};
  return {QStringLiteral("Qty%1").arg(id), QStringLiteral("Total%1").arg(id)};
}

QString MemberListText(const std::vector<GroupMember>& ticked) {
  QString s = QStringLiteral("(");
  for (const GroupMember& m : ticked)
    if (m.id != 0) s += QString::number(m.id) + u',';
  return s + QStringLiteral("0)");
}

}  // namespace tovrin::queries
