#include "client/queries/arap/ArapLedger.h"

#include <QRegularExpression>

#include "common/SqlText.h"

namespace tovrin::queries {

const ArapLedgerDecl& PartnerLedgerDecl() {
  static const ArapLedgerDecl d = [] {
    ArapLedgerDecl l;
    l.title = QStringLiteral("单位明细账本");
    l.sideTitles[0] = QStringLiteral("单位应收明细账本");
    l.sideTitles[1] = QStringLiteral("单位应付明细账本");
    l.dim = Dim::Partner;
    l.nameLabel = QStringLiteral("lbdw");
    l.nameCaption = QStringLiteral("往来单位：");
    l.proc = QStringLiteral("PX_Get_DWYFMX");
    l.openingFunction = QStringLiteral("dbo.fnGetWldwTotal00");
    l.collectingPartner = true;
    l.dialogCaption = QStringLiteral("单位明细账查询条件");
    return l;
  }();
  return d;
}

const ArapLedgerDecl& EmployeeLedgerDecl() {
  static const ArapLedgerDecl d = [] {
    ArapLedgerDecl l;
    l.title = QStringLiteral("职员明细账本");
    l.sideTitles[0] = QStringLiteral("职员应收明细账本");
    l.sideTitles[1] = QStringLiteral("职员应付明细账本");
    l.dim = Dim::Employee;
    l.nameLabel = QStringLiteral("lbzy");
    l.nameCaption = QStringLiteral("职员：");
    l.proc = QStringLiteral("PX_Get_ZYYFMX");
    l.queryType = QStringLiteral("ZYYFMX");
    l.openingFunction = QStringLiteral("dbo.fnGetzyTotal00");
    l.dialogCaption = QStringLiteral("职员明细账查询条件");
    l.dialogKeepsDates = false;
    l.dialogStoresKeep = false;
    return l;
  }();
  return d;
}

ParamList ArapLedgerParams(const ArapLedgerDecl& d, qint64 id, int redIndex, int orderIndex, const QString& begin,
                           const QString& end, const QString& operatorId) {
  const QString op = QStringLiteral(";czy_id=") + operatorId;
  const QString member = QStringLiteral(";id=%1;issub=1").arg(id);
  ParamList p;
  p.setValue(QStringLiteral("QueryType"), d.queryType);
  p.setValue(QStringLiteral("filter"), QStringLiteral(";isred=%1;orderby=%2").arg(redIndex).arg(orderIndex));
  p.setValue(QStringLiteral("wldwStr"), op + (d.dim == Dim::Partner ? member : QString()));
  p.setValue(QStringLiteral("zyStr"), op + QStringLiteral(";candel=0") + (d.dim == Dim::Employee ? member : QString()));
  for (const char* key : {"ckStr", "bmStr", "kmStr", "GoodsStr"}) p.setValue(QLatin1String(key), op);
  p.setValue(QStringLiteral("BeginDate"), begin);
  p.setValue(QStringLiteral("EndDate"), end);
  return p;
}

QString ArapOpeningSql(const ArapLedgerDecl& d, int side, const QString& begin, qint64 id) {
  const QString a = side == 0 ? QStringLiteral("ystotal") : QStringLiteral("yftotal");
  const QString b = side == 0 ? QStringLiteral("yushoutotal") : QStringLiteral("yufutotal");
  return QStringLiteral("SELECT %1(%2,%3,%4) as Atotal, %1(%5,%3,%4) as Btotal")
      .arg(d.openingFunction, QuotedStr(a), QuotedStr(begin), SqlNum(id), QuotedStr(b));
}

ArapSideFields SideFields(int side) {
  if (side == 0) return {"yszj", "ysjs", "ysTotal", "yushouzj", "yushoujs", "yushouTotal"};
  return {"yfzj", "yfjs", "yfTotal", "yufuzj", "yufujs", "yufuTotal"};
}

std::vector<LedgerItem> ArapLedgerColumns(const ArapLedgerDecl& d, int side) {
  const bool ys = side == 0;
  const QString adv = ys ? QStringLiteral("预收") : QStringLiteral("预付");
  const ArapSideFields f = SideFields(side);
  std::vector<LedgerItem> c = {{ColumnSet::None, {"isred", "isred", 0}, 0},
                               {ColumnSet::None, {"djType", "djType", 0}, 0},
                               {ColumnSet::None, {"id", "id", 0}, 0},
                               {ColumnSet::None, {"单据编号", "code", 140}, 0},
                               {ColumnSet::None, {"制单日期", "date"}, 1},
                               {ColumnSet::None, {"单据类型", "dj_Caption"}, 1},
                               {ColumnSet::None, {"制单人", "rec_name"}, 1}};
  if (d.collectingPartner)
    c.push_back({ColumnSet::None, {"[%F%]代收单位", "yfwldw_Name", 100, kOptionCollectingPartner}, 1});
  const std::vector<ColumnDecl> rest = {{"摘要", "summery"},
                                        {"附加说明", "comment"},
                                        {"[%SUM%M%]增加金额", f.increase},
                                        {"[%SUM%M%]减少金额", f.decrease},
                                        {"[%M%]应收金额", "ysTotal", ys ? 100 : 0},
                                        {"[%M%]应付金额", "yfTotal", ys ? 0 : 100},
                                        {"[%SUM%M%]" + adv + "增加", f.advIncrease},
                                        {"[%SUM%M%]" + adv + "减少", f.advDecrease},
                                        {"[%M%]" + adv + "余额", f.advance}};
  for (const ColumnDecl& r : rest) c.push_back({ColumnSet::None, r, 1});
  return c;
}

std::vector<ArapBalanceRow> ArapRunningBalances(Money opening, Money openingAdvance, const std::vector<ArapMove>& moves) {
  std::vector<ArapBalanceRow> out;
  out.reserve(moves.size());
  Money r = opening, v = openingAdvance;
  for (const ArapMove& m : moves) {
    ArapBalanceRow row;
    if (m.amount > Money()) row.increase = m.amount;
    else row.decrease = Money() - m.amount;
    row.showsIncrease = m.amount > Money() || (m.amount == Money() && m.other == Money());
    row.showsDecrease = m.amount < Money() || (m.amount == Money() && m.other == Money());
    r += m.amount;
    row.balance = r;
    if (m.advance > Money()) row.advIncrease = m.advance;
    else row.advDecrease = Money() - m.advance;
    row.showsAdvIncrease = m.advance > Money();
    row.showsAdvDecrease = m.advance < Money();
    v += m.advance;
    row.advBalance = v;
    out.push_back(row);
  }
  return out;
}

QString PlainAmount(Money m) {
  QString t = m.toString(4);
  if (t.contains(u'.')) t.remove(QRegularExpression(QStringLiteral("\\.?0+$")));
  return t;
}

}  // namespace tovrin::queries
