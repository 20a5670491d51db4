// The reminders of the alarm pages, each one statement over the stored
// documents, the stock ledger and the partners' current totals:
//
// PX_Get_BZQTX: the stock batches (quantity above 0) whose expiry date
// (the batch's own, else its production date plus the goods' shelf life)
// is at most ";bzqtx_day=" days after the day of EndDate; baozhiqi the days
// left. PX_Get_JXQTX: the same measured to the near-expiry date (expiry
// minus the goods' jxqNum days, ";jxqtx_day="), for goods that have one.
// PX_Get_YSKSX / PX_Get_YFKSX: leaf partners whose receivable (payable)
// exceeds a ceiling above 0.
// PX_Get_DQJHDD / PX_Get_DQXSDD: posted purchase (sales) orders still open
// whose delivery date minus ";dqjhdd_day=" (";dqxsdd_day=") days has come.
// PX_Get_CGDDWWC / PX_Get_XSDDWWC: the open purchase (sales) orders;
// PX_Get_PSWFH the open distribution requests (nothing shipped for them
// yet), PX_Get_PSWYS the distribution notes not yet accepted in full.
// Reversed documents and their red copies are never reminders.
#include <QDate>

#include "appserver/ProcRegistry.h"
#include "appserver/procs/ProcSupport.h"
#include "appserver/report/AlarmProcs.h"
#include "appserver/report/ReportEngine.h"
#include "appserver/report/StockReports.h"
#include "common/SqlText.h"

namespace tovrin::server::report {

QString AwaitingApproval(const QString& alias, const QString& operatorId) {
  // the first level of the type's levels (2 to inputnum) nobody approved
  // yet names the operator among its approvers
  QString next = QStringLiteral("CASE");
  for (int level = 2; level <= 5; ++level)
    next += QStringLiteral(" WHEN ifnull(t.inputnum, 1) >= %1 AND ifnull(%2.inputid%1, 0) = 0 THEN ifnull(t.InputID%1, '')")
                .arg(level)
                .arg(alias);
  next += QStringLiteral(" ELSE '' END");
  return QStringLiteral("%1.dj_state = 1 AND EXISTS(SELECT 1 FROM sysdjb AS t WHERE t.id = %1.djType AND ',' || "
                        "replace(%2, ' ', '') || ',' LIKE %3)")
      .arg(alias, next, QuotedStr(QStringLiteral("%,") + operatorId.trimmed() + QStringLiteral(",%")));
}

namespace {

using procs::ToInt;
using procs::V;
using procs::Where;

QString Day(const ProcContext& c) {
  const QString end = c.param(QStringLiteral("EndDate")).trimmed().left(10);
  return end.isEmpty() ? QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) : end;
}

qint64 Days(const ProcContext& c, const char* key) {
  return std::max<qint64>(0, ToInt(FilterString(c.param(QStringLiteral("filter"))).value(QLatin1String(key))));
}

// ---------------------------------------------------------------- shelf life

void Expiry(ProcContext& c, bool nearExpiry) {
  Where w;
  StockFlowConditions(c.db(), w, c.input(), c.operatorId());
  w.add(QStringLiteral("f.goodspc > 0"));
  const QString batches = StockBatchesSql(w.sql(), QStringLiteral("m.qty > 1e-9 AND ifnull(b.outdate, '') <> ''"));
  const QString expiry =
      QStringLiteral("CASE WHEN x.yxqDate <> '' THEN substr(x.yxqDate, 1, 10) WHEN ifnull(g.yxqNum, 0) > 0 THEN "
                     "date(substr(x.outDate, 1, 10), '+' || g.yxqNum || ' days') ELSE '' END");
  const QString nearDate =
      QStringLiteral("CASE WHEN ifnull(g.jxqNum, 0) > 0 AND (%1) <> '' THEN date(%1, '-' || g.jxqNum || ' days') ELSE '' END")
          .arg(expiry);
  const QString measured = nearExpiry ? QStringLiteral("jinxiaoqi") : QStringLiteral("daoqiriqi");
  const qint64 n = Days(c, nearExpiry ? "jxqtx_day" : "bzqtx_day");
  // the batch conditions bind ?1..?N; the day and the offset follow them
  std::vector<Value> binds = w.binds();
  const QString day = QStringLiteral("?%1").arg(binds.size() + 1), offset = QStringLiteral("?%1").arg(binds.size() + 2);
  binds.push_back(Value(Day(c)));
  binds.push_back(Value(QStringLiteral("-%1 days").arg(n)));
  const QString sql =
      QStringLiteral(
          "SELECT *, CAST(julianday(%1) - julianday(%6) AS INTEGER) AS %2 FROM (SELECT x.*, "
          "x.outDate AS shengchanriqi, %3 AS daoqiriqi, %4 AS jinxiaoqi FROM (%5) AS x JOIN basegoods AS g ON g.id = x.id) "
          "WHERE %1 <> '' AND date(%1, %7) <= %6 ORDER BY %1, sp_spbh, ck_id")
          .arg(measured, nearExpiry ? QStringLiteral("jinxiaoqitianshu") : QStringLiteral("baozhiqi"), expiry, nearDate,
               batches, day, offset);
  procs::Answer(c, sql, binds);
}

// ---------------------------------------------------------------- ceilings

void Ceiling(ProcContext& c, bool receivable) {
  Where w;
  w.add(QStringLiteral("a.sonnum = 0 AND a.del = 0"));
  w.add(receivable ? QStringLiteral("a.ys_xyd > 0 AND a.ystotal > a.ys_xyd") : QStringLiteral("a.yf_xyd > 0 AND a.yftotal > a.yf_xyd"));
  const QString allowed = procs::AllowedBy(QStringLiteral("baseWLDWPurview"), QStringLiteral("a.id"), c.operatorId());
  if (!allowed.isEmpty()) w.add(allowed);
  procs::Answer(c,
                QStringLiteral("SELECT a.id, a.id AS dw_id, a.code AS dw_dwbh, a.fullname AS dw_dwqm, round(a.ystotal, 4) AS "
                               "ystotal, round(a.ys_xyd, 4) AS ys_xyd, round(a.yftotal, 4) AS yftotal, round(a.yf_xyd, 4) "
                               "AS yf_xyd FROM baseWLDW AS a") +
                    w.sql() + QStringLiteral(" ORDER BY a.ordercode, a.code, a.id"),
                w.binds());
}

// ---------------------------------------------------------------- open documents

struct OpenDocs {
  int type;
  const char* dayKey;  // the delivery date is due this many days ahead; none: every open one
};

void Open(ProcContext& c, const OpenDocs& d) {
  Where w;
  w.add(QStringLiteral("a.dj_state = 2 AND a.isred = 0 AND a.isredword = 0 AND ifnull(a.isOver, 0) = 0"));
  w.add(QStringLiteral("a.djType = ?"), {V(d.type)});
  if (d.dayKey) {
    w.add(QStringLiteral("ifnull(a.sfkDate, '') <> '' AND date(substr(a.sfkDate, 1, 10), ?) <= ?"),
          {Value(QStringLiteral("-%1 days").arg(Days(c, d.dayKey))), Value(Day(c))});
  } else {
    w.add(QStringLiteral("substr(a.date, 1, 10) <= ?"), {Value(Day(c))});
  }
  const QString allowed = procs::AllowedBy(QStringLiteral("baseWLDWPurview"), QStringLiteral("a.wldw_id"), c.operatorId());
  if (!allowed.isEmpty()) w.add(allowed);
  procs::Answer(c,
                QStringLiteral("SELECT a.id, a.djType, a.code, substr(a.date, 1, 10) AS date, substr(ifnull(a.sfkDate, ''), 1, "
                               "10) AS sfkdate, a.wldw_id AS dw_id, a.jsr_id AS zy_id, ifnull(a.summery, '') AS summery, "
                               "ifnull(a.comment, '') AS comment FROM djindex AS a") +
                    w.sql() + (d.dayKey ? QStringLiteral(" ORDER BY sfkdate, a.id") : QStringLiteral(" ORDER BY date, a.id")),
                w.binds());
}

const OpenDocs kDuePurchase{8, "dqjhdd_day"}, kDueSales{4, "dqxsdd_day"};
const OpenDocs kOpenPurchase{8, nullptr}, kOpenSales{4, nullptr};
const OpenDocs kOpenRequest{61, nullptr}, kOpenNote{62, nullptr};

}  // namespace

TOVRIN_REGISTER_PROC("PX_Get_BZQTX", [](ProcContext& c) { Expiry(c, false); });
TOVRIN_REGISTER_PROC("PX_Get_JXQTX", [](ProcContext& c) { Expiry(c, true); });
TOVRIN_REGISTER_PROC("PX_Get_YSKSX", [](ProcContext& c) { Ceiling(c, true); });
TOVRIN_REGISTER_PROC("PX_Get_YFKSX", [](ProcContext& c) { Ceiling(c, false); });
TOVRIN_REGISTER_PROC("PX_Get_DQJHDD", [](ProcContext& c) { Open(c, kDuePurchase); });
TOVRIN_REGISTER_PROC("PX_Get_DQXSDD", [](ProcContext& c) { Open(c, kDueSales); });
TOVRIN_REGISTER_PROC("PX_Get_CGDDWWC", [](ProcContext& c) { Open(c, kOpenPurchase); });
TOVRIN_REGISTER_PROC("PX_Get_XSDDWWC", [](ProcContext& c) { Open(c, kOpenSales); });
TOVRIN_REGISTER_PROC("PX_Get_PSWFH", [](ProcContext& c) { Open(c, kOpenRequest); });
TOVRIN_REGISTER_PROC("PX_Get_PSWYS", [](ProcContext& c) { Open(c, kOpenNote); });

}  // namespace tovrin::server::report
