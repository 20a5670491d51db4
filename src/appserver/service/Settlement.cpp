#include "appserver/service/Settlement.h"

#include <cmath>

#include "appserver/ClientValues.h"
#include "appserver/service/BillPoster.h"
#include "appserver/service/BillService.h"
#include "appserver/service/BillSupport.h"
#include "common/Error.h"
#include "platform/data/DataSet.h"

namespace tovrin::server::bills::detail {

namespace {
// The document types a receipt or payment settles (those the open-documents
// queries WSKDJ / WFKDJ list).
bool SettledBy(int type, int documentType) {
  if (type == kReceipt) return documentType == 1 || documentType == 3 || documentType == 51 || documentType == 29;
  return documentType == 5 || documentType == 7 || documentType == 30;
}
}  // namespace

double OpenAmount(sqlite3* db, qint64 document, qint64 except) {
  Statement st(db, QStringLiteral(
                       "SELECT round(d.total - d.youhuiTotal - d.sfkTotal - ifnull((SELECT sum(s.Total) FROM djList AS s "
                       "JOIN djindex AS p ON p.id = s.id WHERE s.s_id = d.id AND s.km_id = 0 AND p.dj_state = 2 AND "
                       "p.djType IN (21, 22) AND p.id <> ?2), 0), 4) FROM djindex AS d WHERE d.id = ?1"));
  st.bind(1, V(document)).bind(2, V(except));
  return st.step() ? st.real(0) : 0.0;
}

void CheckSettlement(sqlite3* db, int type, qint64 self, qint64 partner, double documentAmount,
                     const std::vector<SettledRow>& rows, bool toAdvance) {
  double settled = 0;
  for (const SettledRow& r : rows) {
    Statement st(db, QStringLiteral("SELECT code, djType, dj_state, isred, isredword, wldw_id FROM djindex WHERE id = ?1"));
    st.bind(1, V(r.document));
    if (!st.step()) throw Error(QStringLiteral("要结算的单据[%1]不存在，不能保存！").arg(r.document));
    const QString code = st.text(0);
    if (!SettledBy(type, int(st.integer(1))) || st.integer(2) != 2 || st.integer(3) != 0 || st.integer(4) != 0 ||
        st.integer(5) != partner)
      throw Error(QStringLiteral("单据[%1]不是该单位未结清的单据，不能结算！").arg(code));
    const double open = OpenAmount(db, r.document, self);
    const bool fits = open >= 0 ? r.total >= -kEps && r.total <= open + kEps : r.total <= kEps && r.total >= open - kEps;
    if (!fits)
      throw Error(QStringLiteral("单据[%1]的结算金额%2超过了未结算金额%3，不能保存！").arg(code).arg(r.total).arg(open));
    settled += r.total;
  }
  // nothing settled (settlement by amount, or money handed back) cannot settle too much;
  // with the advance flag what is settled beyond the amount comes out of the advance
  if (!toAdvance && !rows.empty() && R4(settled) > R4(documentAmount) + kEps)
    throw Error(QStringLiteral("结算金额%1超过了可分配的总金额%2，不能保存！").arg(R4(settled)).arg(R4(documentAmount)));
}

}  // namespace tovrin::server::bills::detail

namespace tovrin::server::bills {

using namespace detail;

void Resettle(sqlite3* db, qint64 billId, const DataSet& rowsIn, const QString& operatorId) {
  Statement st(db, QStringLiteral("SELECT djType, dj_state, isred, isredword, wldw_id, total, hhlx FROM djindex WHERE id = ?1"));
  st.bind(1, V(billId));
  if (!st.step()) throw Error(QStringLiteral("要重新结算的单据不存在，可能已被删除！"));
  const bool toAdvance = st.integer(6) != 0;
  const int type = int(st.integer(0));
  if (!IsSettling(type)) throw Error(QStringLiteral("只有收款单和付款单才能重新结算！"));
  if (st.integer(1) != 2 || st.integer(2) != 0 || st.integer(3) != 0)
    throw Error(QStringLiteral("只有已过账且未红冲的单据才能重新结算！"));
  const qint64 partner = st.integer(4);
  const double amount = st.real(5);
  const QString module = QString::number(ModuleOfType(type));
  if (!HasRight(db, operatorId, module) || !HasRight(db, operatorId, module + QStringLiteral("01")))
    throw Error(QStringLiteral("您没有执行该操作的权限!"));

  DataSet& rows = const_cast<DataSet&>(rowsIn);
  std::vector<SettledRow> settled;
  std::vector<QString> comments;
  const int ixId = rows.fieldIndex(QStringLiteral("s_id")), ixTotal = rows.fieldIndex(QStringLiteral("Total")),
            ixComment = rows.fieldIndex(QStringLiteral("comment"));
  for (int r = 0; rows.active() && ixId >= 0 && ixTotal >= 0 && r < rows.recordCount(); ++r) {
    const qint64 doc = Int(rows.cellText(r, ixId));
    const double total = R4(ClientNumber(rows.cellText(r, ixTotal), QStringLiteral("结算金额"), QStringLiteral("第%1行").arg(r + 1)));
    if (doc <= 0 || total == 0) continue;
    settled.push_back({doc, total});
    comments.push_back(ixComment >= 0 ? rows.cellText(r, ixComment) : QString());
  }

  // the old settlement goes exactly as posting made it
  ApplyEffects(db, billId, -1, billId);
  Statement del(db, QStringLiteral("DELETE FROM djList WHERE id = ?1 AND km_id = 0 AND goodsid = 0 AND s_id > 0"));
  del.bind(1, V(billId));
  del.step();
  CheckSettlement(db, type, billId, partner, amount, settled, toAdvance);
  Statement next(db, QStringLiteral("SELECT ifnull(max(rowno), 0) FROM djList WHERE id = ?1"));
  next.bind(1, V(billId));
  int rowNo = next.step() ? int(next.integer(0)) : 0;
  Statement ins(db, QStringLiteral("INSERT INTO djList(id, itype, rowno, goodsid, km_id, s_id, Total, comment, dj_state) "
                                   "VALUES(?1, 1, ?2, 0, 0, ?3, ?4, ?5, 2)"));
  for (size_t i = 0; i < settled.size(); ++i) {
    ins.reset();
    ins.bind(1, V(billId)).bind(2, V(++rowNo)).bind(3, V(settled[i].document)).bind(4, D(settled[i].total)).bind(5, comments[i]);
    ins.step();
  }
  ApplyEffects(db, billId, 1, billId);
}

}  // namespace tovrin::server::bills
