#include "client/queries/opening/MoveTool.h"

namespace tovrin::queries::opening {

const std::vector<MoveKind>& MoveKinds() {
  static const std::vector<MoveKind> k = {
      {"btnwldw", "往来单位", "1003", "WLDW", Dim::Partner, "basewldw", "p_Base_Del_WLDW", "快速查找单位", "全部往来单位", 325,
       {{"code", "单位编号", "21", 200, true, false},
        {"fullname", "单位全名", "", 100, true, false},
        {"name", "单位简名", "23", 100, true, true},
        {"pym", "单位拼音码", "24", 100, false, true},
        {"tel", "电话号码", "26", 100, false, false},
        {"sjhm", "手机号码", "29", 100, false, false},
        {"addr", "单位地址", "25", 100, false, false}}},
      {"btngoods", "商品信息", "1001", "SP", Dim::Goods, "basegoods", "p_base_Up_Goods", "快速查找商品", "全部商品", 500,
       {{"code", "商品编号", "22", 200, true, false},
        {"fullname", "商品全名", "", 100, true, false},
        {"name", "商品简名", "23", 100, false, true},
        {"pym", "商品拼音码", "24", 100, false, true},
        {"gg", "规格", "25", 100, false, false},
        {"xh", "型号", "26", 100, false, false},
        {"addr", "产地", "27", 100, false, true},
        {"stopName", "状态", "34", 100, false, true},
        {"unitName", "基本单位", "30", 100, false, false}}},
      {"btnzy", "职员信息", "1002", "ZY", Dim::Employee, "basezy", "p_Base_Del_zy", "快速查找职员", "全部职员", 325,
       {{"code", "职员编号", "22", 200, true, false},
        {"fullname", "职员全名", "", 100, true, false},
        {"pym", "职员拼音码", "28", 100, false, false},
        {"bmName", "职员部门", "24", 100, false, false},
        {"tel", "职员电话", "30", 100, false, false},
        {"Birthday", "职员生日", "29", 100, false, true},
        {"Worktime", "入职日期", "27", 100, false, true},
        {"addr", "职员地址", "31", 100, false, false},
        {"Anumber", "银行账号", "26", 100, false, false},
        {"comment", "职员备注", "32", 100, false, false}}},
      {"btnck", "仓库信息", "1004", "CK", Dim::Warehouse, "baseck", "p_Base_Del_CK", "快速查找仓库", "全部仓库", 325,
       {{"code", "仓库编号", "22", 200, true, false},
        {"fullname", "仓库全名", "", 100, true, false},
        {"pym", "仓库拼音码", "24", 100, false, true},
        {"comment", "仓库备注", "25", 100, false, false}}},
      {"btnbm", "部门信息", "1005", "BM", Dim::Department, "basebm", "p_base_Del_BM", "快速查找部门", "全部部门", 500,
       {{"code", "部门编号", "22", 200, true, false},
        {"fullname", "部门全名", "", 100, true, false},
        {"pym", "部门拼音码", "24", 100, false, false},
        {"comment", "部门备注", "25", 100, false, false}}}};
  return k;
}

QString MoveTreeSql(const MoveKind& k) {
  return QStringLiteral(" select 0 as id,0 as par_id,'  ' as par_jl,0 as leveal,'%1' as fullname,'' ordercode union all SELECT "
                        "id,PAR_ID,par_jl,leveal,fullname,ordercode  from %2 where del = 0%3 ORDER BY  par_jl, ordercode")
      .arg(QString::fromUtf8(k.root), QLatin1String(k.table), k.employees() ? QStringLiteral(" and candel = 1") : QString());
}

QString MoveIdList(const std::vector<qint64>& ids) {
  QString s = QStringLiteral("(0");
  for (qint64 id : ids) s += u',' + QString::number(id);
  return s + QStringLiteral(",-1)");
}

ParamList MoveListParams(const MoveKind& k, qint64 classId, const QString& allFilter, const QString& operatorId) {
  ParamList p;
  p.setValue(QStringLiteral("QueryType"), QLatin1String(k.queryType));
  const QString op = QStringLiteral(";czy_id=") + operatorId;
  const QString fragment = allFilter.isEmpty() ? QStringLiteral(";par_id=%1").arg(classId)
                                               : QStringLiteral(";allfilter=") + escapeValue(allFilter);
  const QString own = Info(k.dim).key;
  for (const char* key : {"wldwStr", "zyStr", "ckStr", "bmStr", "kmStr", "GoodsStr"}) {
    const QString name = QLatin1String(key);
    p.setValue(name, name.compare(own, Qt::CaseInsensitive) == 0 ? op + fragment : op);
  }
  return p;
}

QString MoveDeleteRefusal(const MoveKind& k, int sonnum, int candel) {
  if (sonnum > 0) return kClassRowText;
  if (k.employees() && candel == 0) return kDefaultOperatorText;
  return QString();
}

QString MoveClassifyRefusal(const MoveKind& k, int leveal, int candel) {
  if (leveal > 4) return kFiveLevelsText;
  if (k.employees() && candel == 0) return kDefaultOperatorText;
  return QString();
}

}  // namespace tovrin::queries::opening
