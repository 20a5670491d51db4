// The cash rewards that sales of goods with a reward setting earn for the
// partner (baseXianJinJiangLi: partner, goods, unit, reward per unit and
// its period) and their payout (baseXianJinJiangLiFF):
//   PX_DINGZHI_Morveth_XJJLTJ    per partner (class levels): per goods of
//                                GoodsStr's ";selectid=" the quantity (Qty<id>)
//                                and the reward (Total<id>); SumQty the
//                                period's reward, SumTotal its claimed part;
//   PX_DINGZHI_Morveth_XJJLFF    per partner the unclaimed reward up to the
//                                end date: sqTotal before and bqTotal after
//                                the partner's last payout, ljTotal both,
//                                sjTotal 0 (what the operator pays is typed),
//                                per goods Qty<id> and Total<id> unclaimed;
//   PX_DINGZHI_Morveth_XJJLMX    the partner's reward lines; filter ";isred="
//                                here is the claim status (0 all, 1
//                                unclaimed, 2 claimed), not the red filter;
//   PX_DINGZHI_Morveth_XJJLFFMX  the partner's confirmed payouts whose end
//                                date lies in the range;
//   PX_Up_XianJinJiangLiFF       the payout (see SavePayout).
// A line earns when its goods is listed, its discount is at least the
// minimum (";zdzk=", default 0.5; no discount counts as 1) and a setting of
// its partner and goods covers its date: base quantity × reward per unit of
// the setting's unit (returns negative). Every figure is a sum over the
// lines in one statement.
#include "appserver/ClientValues.h"
#include "appserver/ProcRegistry.h"
#include "appserver/SqlUtil.h"
#include "appserver/procs/ProcSupport.h"
#include "appserver/report/ReportEngine.h"
#include "appserver/service/BillService.h"
#include "common/Error.h"

namespace tovrin::server::report {

namespace {

using procs::ToInt;
using procs::V;
using procs::Where;

const std::vector<TypeSign> kSalesTypes = {{1, 1}, {2, -1}, {3, 1}, {40, 1}, {44, 1}};
const QString kClaimed = QStringLiteral("已领用");
const QString kUnclaimed = QStringLiteral("ifnull(l.XianJinJiangLi_LingYongZhuangTaiName, '') = ''");
const QString kEndSub = QStringLiteral("substr(a.date, 1, 10)");

// The reward of one base unit of the line: the latest setting of its
// partner and goods whose period covers the document's day (NULL: none).
QString RewardPerUnit() {
  return QStringLiteral(
             "(SELECT r.Price / (CASE WHEN ifnull(u.rate, 0) > 0 THEN u.rate ELSE 1 END) FROM baseXianJinJiangLi AS r LEFT "
             "JOIN baseGoodsUnit AS u ON u.id = r.unitid WHERE r.wldwid = a.wldw_id AND r.goodsid = l.goodsid AND "
             "(ifnull(r.BeginDate, '') = '' OR substr(r.BeginDate, 1, 10) <= %1) AND (ifnull(r.EndDate, '') = '' OR "
             "substr(r.EndDate, 1, 10) >= %1) ORDER BY r.id DESC LIMIT 1)")
      .arg(kEndSub);
}
QString Reward() { return QStringLiteral("ifnull(l.BaseQty * %1, 0)").arg(RewardPerUnit()); }

std::vector<qint64> Goods(const ParamList& input) {
  std::vector<qint64> ids;
  for (qint64 id : procs::IdList(FilterString(input.value(QStringLiteral("GoodsStr"))).value(QStringLiteral("selectid"))))
    if (id > 0) ids.push_back(id);
  return ids;
}

QString MinimumDiscount(const ParamList& input) {
  bool ok = false;
  const double d = FilterString(input.value(QStringLiteral("filter"))).value(QStringLiteral("zdzk")).toDouble(&ok);
  return QString::number(ok ? d : 0.5, 'g', 12);
}

// The lines that earn: listed goods, enough discount, a setting.
QString Earning(const ParamList& input) {
  QStringList ids;
  for (qint64 id : Goods(input)) ids << QString::number(id);
  return QStringLiteral("l.goodsid IN (%1) AND (CASE WHEN ifnull(l.discount, 0) = 0 THEN 1 ELSE l.discount END) >= %2 AND "
                        "%3 IS NOT NULL")
      .arg(ids.isEmpty() ? QStringLiteral("0") : ids.join(u','), MinimumDiscount(input), RewardPerUnit());
}

// The request without the claim status in filter's ";isred=" (which the
// engine would read as its red filter); the status as ";lyzt=".
ParamList WithClaimStatus(const ParamList& input) {
  ParamList p = input;
  const FilterString sent(input.value(QStringLiteral("filter")));
  FilterString f;
  for (const auto& [name, value] : sent.pairs())
    if (name.compare(QLatin1String("isred"), Qt::CaseInsensitive) != 0) f.add(name, value);
  if (sent.contains(QStringLiteral("isred"))) f.add(QStringLiteral("lyzt"), sent.value(QStringLiteral("isred")));
  p.setValue(QStringLiteral("filter"), f.text());
  return p;
}
const FilterChoice kClaimChoice{QStringLiteral("lyzt"),
                                {QString(), kUnclaimed,
                                 QStringLiteral("ifnull(l.XianJinJiangLi_LingYongZhuangTaiName, '') <> ''")}};

// Per listed goods its quantity (Qty<id>) and reward (Total<id>).
void GoodsMeasures(StatsProcDecl& s, const ParamList& input) {
  for (qint64 id : Goods(input)) {
    const QString of = QStringLiteral("CASE WHEN l.goodsid = %1 THEN %2 ELSE 0 END").arg(id);
    s.measures.push_back({QStringLiteral("Qty%1").arg(id), of.arg(QStringLiteral("l.qty"))});
    s.measures.push_back({QStringLiteral("Total%1").arg(id), of.arg(Reward())});
  }
}

// A statistics request per partner over the lines that earn (and the condition).
StatsProcDecl PartnerRewards(const char* proc, const QString& condition) {
  StatsProcDecl s;
  s.proc = QLatin1String(proc);
  s.dimension = Dimension::Partner;
  s.types = kSalesTypes;
  s.lineCondition = condition;
  return s;
}

void Statistics(ProcContext& c) {
  const ParamList input = WithClaimStatus(c.input());
  StatsProcDecl s = PartnerRewards("PX_DINGZHI_Morveth_XJJLTJ", Earning(input));
  s.filterMeasure = QStringLiteral("SumQty");
  s.measures = {{QStringLiteral("SumQty"), Reward()},
                {QStringLiteral("SumTotal"), QStringLiteral("CASE WHEN %1 THEN 0 ELSE %2 END").arg(kUnclaimed, Reward())}};
  GoodsMeasures(s, input);
  c.setPacket(RunStats(c.db(), s, input, c.operatorId()));
}

// The day of the partner's last confirmed payout ('' none).
QString LastPayout(const QString& partner) {
  return QStringLiteral("ifnull((SELECT max(p.EndDate) FROM baseXianJinJiangLiFF AS p WHERE p.wldwid = %1 AND p.del = 0), '')")
      .arg(partner);
}

ParamList UpToEnd(const ParamList& input) {
  ParamList p = WithClaimStatus(input);
  p.remove(QStringLiteral("BeginDate"));  // everything unclaimed up to the end date
  return p;
}

void Due(ProcContext& c) {
  const ParamList input = UpToEnd(c.input());
  StatsProcDecl s = PartnerRewards("PX_DINGZHI_Morveth_XJJLFF", Earning(input) + QStringLiteral(" AND ") + kUnclaimed);
  s.leavesOnly = true;
  s.filterMeasure = QStringLiteral("ljTotal");
  const QString before = QStringLiteral("%1 <= %2").arg(kEndSub, LastPayout(QStringLiteral("a.wldw_id")));
  s.measures = {{QStringLiteral("sqTotal"), QStringLiteral("CASE WHEN %1 THEN %2 ELSE 0 END").arg(before, Reward())},
                {QStringLiteral("bqTotal"), QStringLiteral("CASE WHEN %1 THEN 0 ELSE %2 END").arg(before, Reward())},
                {QStringLiteral("ljTotal"), Reward()},
                {QStringLiteral("sjTotal"), QStringLiteral("0")}};
  GoodsMeasures(s, input);
  c.setPacket(RunStats(c.db(), s, input, c.operatorId()));
}

void RewardLines(ProcContext& c) {
  const ParamList input = WithClaimStatus(c.input());
  LedgerProcDecl l = FiguresLedger("PX_DINGZHI_Morveth_XJJLMX", kSalesTypes);
  l.choices = {kClaimChoice};
  l.measures = {{QStringLiteral("Qty"), QStringLiteral("l.qty")},
                {QStringLiteral("total"), QStringLiteral("l.Total")},
                {QStringLiteral("xianjinjiangli_total"), Reward()},
                {QStringLiteral("wly"), QStringLiteral("CASE WHEN %1 THEN %2 ELSE 0 END").arg(kUnclaimed, Reward())}};
  l.fields = {QStringLiteral("l.orderid AS orderid"), QStringLiteral("round(l.Price, 4) AS price"),
              QStringLiteral("ifnull(l.XianJinJiangLi_LingYongZhuangTaiName, '') AS lyzt")};
  l.lineCondition = Earning(input);
  c.setPacket(RunLedger(c.db(), l, input, c.operatorId()));
}

void Payouts(ProcContext& c) {
  Where w;
  w.add(QStringLiteral("p.del = 0"));
  const FilterString partner = procs::Sub(c, QStringLiteral("wldwStr"));
  const qint64 id = ToInt(partner.value(QStringLiteral("id")));
  if (id > 0) w.add(QStringLiteral("p.wldwid = ?"), {V(id)});
  const QString begin = c.param(QStringLiteral("BeginDate")).trimmed().left(10);
  const QString end = c.param(QStringLiteral("EndDate")).trimmed().left(10);
  if (!begin.isEmpty()) w.add(QStringLiteral("p.EndDate >= ?"), {Value(begin)});
  if (!end.isEmpty()) w.add(QStringLiteral("p.EndDate <= ?"), {Value(end)});
  procs::Answer(c,
                QStringLiteral("SELECT p.id, %1, p.EndDate AS date, ifnull(o.fullname, CASE p.czyid WHEN 1 THEN '系统管理员' "
                               "ELSE '' END) AS jsr_name, round(p.bqTotal, 4) AS bqtotal, round(p.sjTotal, 4) AS sjtotal FROM "
                               "baseXianJinJiangLiFF AS p JOIN baseWLDW AS dw ON dw.id = p.wldwid LEFT JOIN baseZY AS o ON o.id "
                               "= p.czyid")
                        .arg(MemberFields(Dimension::Partner, QStringLiteral("dw"))) +
                    w.sql() + QStringLiteral(" ORDER BY p.EndDate, p.id"),
                w.binds());
}

// The payout, one request and so one transaction: EndDate, the query's
// filter, GoodsStr and djStr, and "rows": "partner,paid" pairs joined by
// "|". Needs the page's right (4091). Removes this operator's pending rows of an
// earlier save, then for each partner whose unclaimed reward up to the end
// date is above 0 writes the payout (what was due in the period and what
// was paid) and marks exactly the lines behind that reward as claimed.
// Partners without reward due write nothing. Output "count": the payouts.
void SavePayout(ProcContext& c) {
  if (!bills::HasRight(c.db(), c.operatorId(), QStringLiteral("4091"))) throw Error(QStringLiteral("您没有执行该操作的权限!"));
  const QString end = ClientDate(c.required(QStringLiteral("EndDate")), QStringLiteral("截止日期"), {}, true);
  if (end.isEmpty()) throw Error(QStringLiteral("请输入截止日期"));
  const qint64 op = ToInt(c.operatorId());
  {
    Statement st(c.db(), QStringLiteral("DELETE FROM baseXianJinJiangLiFF WHERE del = 1 AND czyid = ?1"));
    st.bind(1, V(op));
    st.step();
  }
  ParamList input = UpToEnd(c.input());
  input.setValue(QStringLiteral("EndDate"), end);
  int count = 0;
  for (const QString& row : c.param(QStringLiteral("rows")).split(u'|', Qt::SkipEmptyParts)) {
    const QStringList parts = row.split(u',');
    const qint64 partner = ToInt(parts.value(0));
    if (partner <= 0 || parts.value(1).trimmed().isEmpty()) throw Error(QStringLiteral("发放数据不正确：") + row.left(40));
    const double paid = ClientNumber(parts.value(1), QStringLiteral("实发金额"));
    // the partner's earning, unclaimed lines up to the end date
    Where w;
    RequestLineConditions(w, kSalesTypes, input, c.operatorId());
    w.add(Earning(input) + QStringLiteral(" AND ") + kUnclaimed);
    w.add(QStringLiteral("a.wldw_id = ?"), {V(partner)});
    const QString lines = QStringLiteral("FROM djList AS l JOIN djindex AS a ON a.id = l.id") + w.sql();
    const QString sign = LineSign(kSalesTypes);
    Statement due(c.db(), QStringLiteral("SELECT round(ifnull(sum(%1 * %2), 0), 4), round(ifnull(sum(CASE WHEN %3 <= %4 THEN 0 "
                                         "ELSE %1 * %2 END), 0), 4) ")
                              .arg(sign, Reward(), kEndSub, LastPayout(QString::number(partner))) +
                              lines);
    for (size_t i = 0; i < w.binds().size(); ++i) due.bind(int(i + 1), w.binds()[i]);
    if (!due.step() || due.real(0) <= 0) continue;
    const double period = due.real(1);
    Statement ins(c.db(), QStringLiteral("INSERT INTO baseXianJinJiangLiFF(wldwid, czyid, EndDate, bqTotal, sjTotal, del) "
                                         "VALUES(?1, ?2, ?3, ?4, ?5, 0)"));
    ins.bind(1, V(partner)).bind(2, V(op)).bind(3, end).bind(4, Value(period)).bind(5, Value(paid));
    ins.step();
    Statement claim(c.db(), QStringLiteral("UPDATE djList SET XianJinJiangLi_LingYongZhuangTaiName = '%1' WHERE orderid IN "
                                           "(SELECT l.orderid ")
                                .arg(kClaimed) +
                                lines + u')');
    for (size_t i = 0; i < w.binds().size(); ++i) claim.bind(int(i + 1), w.binds()[i]);
    claim.step();
    ++count;
  }
  c.setOutput(QStringLiteral("count"), count);
}

}  // namespace

TOVRIN_REGISTER_PROC("PX_DINGZHI_Morveth_XJJLTJ", Statistics);
TOVRIN_REGISTER_PROC("PX_DINGZHI_Morveth_XJJLFF", Due);
TOVRIN_REGISTER_PROC("PX_DINGZHI_Morveth_XJJLMX", RewardLines);
TOVRIN_REGISTER_PROC("PX_DINGZHI_Morveth_XJJLFFMX", Payouts);
TOVRIN_REGISTER_PROC("PX_Up_XianJinJiangLiFF", SavePayout);

}  // namespace tovrin::server::report
