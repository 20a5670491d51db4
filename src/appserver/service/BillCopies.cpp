// Copies of a document: the posted red-word reversal and a new draft.
#include <sqlite3.h>

#include <QSet>

#include "appserver/service/BillPoster.h"
#include "appserver/service/BillService.h"
#include "appserver/service/BillSupport.h"
#include "common/Error.h"

namespace tovrin::server::bills {

using namespace detail;


namespace {

// Copies a document's rows under a new id; negate: amounts and quantities
// change sign (the red-word copy).
qint64 CopyRows(sqlite3* db, qint64 src, int state, bool negate, int type, const QString& code, const QString& op,
                qint64 redOf) {
  const Catalog& cat = Columns(db);
  static const QSet<QString> headAmounts = {"total", "taxtotalsum", "yftotalsum", "youhuitotal", "yftotal", "sfktotal",
                                            "sfktotallj"};
  static const QSet<QString> lineAmounts = {"jbdwqty", "qty", "baseqty", "fdwqty", "total", "lstotal", "taxtotalsum",
                                            "discounttotal", "yftotal", "costtotal"};
  QStringList cols, exprs;
  for (const Column& c : cat.header) {
    const QString l = c.name.toLower();
    if (l == QLatin1String("id")) continue;
    cols << c.name;
    if (l == QLatin1String("dj_state")) exprs << QString::number(state);
    else if (l == QLatin1String("djtype")) exprs << QString::number(type);
    else if (l == QLatin1String("djname")) exprs << QStringLiteral("?3");
    else if (l == QLatin1String("code")) exprs << QStringLiteral("?2");
    else if (l == QLatin1String("isredword")) exprs << (negate ? QStringLiteral("1") : QStringLiteral("0"));
    else if (l == QLatin1String("red_id")) exprs << QString::number(redOf);
    else if (l == QLatin1String("isred") || l == QLatin1String("isover") || l == QLatin1String("printnum") ||
             l.startsWith(QLatin1String("inputid")))
      exprs << QStringLiteral("0");
    else if (l == QLatin1String("rec_id") || l == QLatin1String("czy_id")) exprs << QStringLiteral("?4");
    else if (l == QLatin1String("postid")) exprs << (state == 2 ? QStringLiteral("?4") : QStringLiteral("0"));
    else if (l == QLatin1String("postdatetime")) exprs << (state == 2 ? QStringLiteral("?5") : QStringLiteral("''"));
    else if (l == QLatin1String("createdatetime")) exprs << QStringLiteral("?5");
    else if (l == QLatin1String("date")) exprs << (negate ? QStringLiteral("?6") : c.name);
    else if (negate && headAmounts.contains(l)) exprs << QStringLiteral("-") + c.name;
    else exprs << c.name;
  }
  Statement ins(db, QStringLiteral("INSERT INTO djindex(%1) SELECT %2 FROM djindex WHERE id = ?1")
                        .arg(cols.join(u','), exprs.join(u',')));
  ins.bind(1, V(src)).bind(2, code).bind(3, CaptionOfType(type)).bind(4, V(Int(op))).bind(5, Now()).bind(6, Today());
  ins.step();
  const qint64 id = sqlite3_last_insert_rowid(db);

  cols.clear();
  exprs.clear();
  for (const Column& c : cat.lines) {
    const QString l = c.name.toLower();
    if (l == QLatin1String("orderid")) continue;
    cols << c.name;
    if (l == QLatin1String("id")) exprs << QStringLiteral("?2");
    else if (l == QLatin1String("dj_state")) exprs << QString::number(state);
    else if (l == QLatin1String("toqty") || l == QLatin1String("tobaseqty") || l == QLatin1String("isover"))
      exprs << QStringLiteral("0");
    else if (!negate && (l == QLatin1String("s_id") || l == QLatin1String("s_orderid"))) exprs << QStringLiteral("0");
    else if (negate && lineAmounts.contains(l)) exprs << QStringLiteral("-") + c.name;
    else exprs << c.name;
  }
  Statement lines(db, QStringLiteral("INSERT INTO djList(%1) SELECT %2 FROM djList WHERE id = ?1 ORDER BY rowno, orderid")
                          .arg(cols.join(u','), exprs.join(u',')));
  lines.bind(1, V(src)).bind(2, V(id));
  lines.step();

  const QString sign = negate ? QStringLiteral("-") : QString();
  Statement km(db, QStringLiteral("INSERT INTO djKmDetail(id, km_id, type, dbTotal, LendTotal, dj_state, date, wldw_id, "
                                  "jsr_id, dep_id, czy_id, comment) SELECT ?2, km_id, type, %1dbTotal, %1LendTotal, %2, "
                                  "%3, wldw_id, jsr_id, dep_id, ?3, comment FROM djKmDetail WHERE id = ?1")
                       .arg(sign)
                       .arg(state)
                       .arg(negate ? QStringLiteral("?4") : QStringLiteral("date")));
  km.bind(1, V(src)).bind(2, V(id)).bind(3, V(Int(op))).bind(4, Today());
  km.step();
  return id;
}

}  // namespace

namespace {
constexpr int kDistributionNote = 62;
}  // namespace

qint64 RedReverse(sqlite3* db, qint64 billId, const QString& operatorId) {
  Statement st(db, QStringLiteral("SELECT dj_state, isred, isredword, djType, code FROM djindex WHERE id = ?1"));
  st.bind(1, V(billId));
  if (!st.step()) throw Error(QStringLiteral("你要红冲的单据不存在，可能已被删除！"));
  if (st.integer(0) != 2) throw Error(QStringLiteral("只能对已过账的单据进行红冲！"));
  if (st.integer(1) != 0 || st.integer(2) != 0) throw Error(QStringLiteral("不能对已红冲单据再次红冲操作！"));
  const int type = int(st.integer(3));
  const QString code = st.text(4);
  if (!HasRight(db, operatorId, QStringLiteral("200201"))) throw Error(QStringLiteral("您没有执行该操作的权限!"));
  // what an acceptance took in cannot go back to the shipping warehouse as well
  if (type == kDistributionNote) {
    Statement accepted(db, QStringLiteral("SELECT 1 FROM djList WHERE id = ?1 AND abs(toBaseQty) > 1e-9 LIMIT 1"));
    accepted.bind(1, V(billId));
    if (accepted.step()) throw Error(QStringLiteral("配送单已经验收，不能红冲！"));
  }
  const qint64 copy = CopyRows(db, billId, 2, true, type, code, operatorId, billId);
  // the copy's lines keep the source lines' costs: the reversal takes them back
  ApplyEffects(db, billId, -1, copy);
  Statement mark(db, QStringLiteral("UPDATE djindex SET isred = 1, red_id = ?2 WHERE id = ?1"));
  mark.bind(1, V(billId)).bind(2, V(copy));
  mark.step();
  return copy;
}

qint64 CopyToDraft(sqlite3* db, qint64 billId, int targetType, const QString& code, const QString& operatorId) {
  Statement st(db, QStringLiteral("SELECT djType, date FROM djindex WHERE id = ?1"));
  st.bind(1, V(billId));
  if (!st.step()) throw Error(QStringLiteral("要复制的单据不存在，可能已被删除！"));
  const int type = targetType > 0 ? targetType : int(st.integer(0));
  if (!FindType(type)) throw Error(QStringLiteral("单据类型[%1]不正确").arg(type));
  QString c = code.trimmed();
  if (c.isEmpty()) c = NextBillCode(db, type, Today(), QString(), true).code;
  return CopyRows(db, billId, 1, false, type, c, operatorId, 0);
}

}  // namespace tovrin::server::bills
