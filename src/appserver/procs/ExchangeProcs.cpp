// Documents out of and into the account set: the business document export
// (list and rows), the voucher lines for an outside finance package, and the
// import of documents, which are staged line by line and then saved and
// posted through the one document service (bills::SaveBill).
#include "appserver/procs/ExchangeProcs.h"

#include <sqlite3.h>

#include "appserver/ProcRegistry.h"
#include "appserver/SqlUtil.h"
#include "appserver/procs/ProcSupport.h"
#include "appserver/service/BillService.h"
#include "common/Error.h"
#include "platform/data/DataSet.h"

namespace tovrin::server::procs {

namespace {

// The export pages hand whole documents out of the account set: each list
// and its rows take the page's right (导出业务单据 4081, 导出凭证 202305).
void RequireExportRight(ProcContext& c, const char* module) {
  if (!bills::HasRight(c.db(), c.operatorId(), QString::fromLatin1(module)))
    throw Error(QStringLiteral("您没有执行该操作的权限!"));
}

// The warehouse of a document's header: the receiving one, else the issuing one.
const QString kHeaderStock = QStringLiteral("(CASE WHEN a.IntoStock_id > 0 THEN a.IntoStock_id ELSE a.OutStock_id END)");

// ------------------------------------------------------------ PX_Get_YWDJDC

// The posted documents of the export list; filter ";showtype=" 0 all,
// 1 not yet exported, 2 exported (by the business export's own mark). A
// reversed document and its red-word copy cancel out and share one number
// (an import would take the copy for a second import): neither is listed.
void GetYWDJDC(ProcContext& c) {
  RequireExportRight(c, "4081");
  Where w = DocumentFilter(c);
  w.add(QStringLiteral("a.isred = 0 AND a.isredword = 0"));
  const QString show = FilterString(c.param(QStringLiteral("filter"))).value(QStringLiteral("showtype")).trimmed();
  if (show == QLatin1String("1")) w.add(QStringLiteral("ifnull(a.%1, '') = ''").arg(kDocumentExportMarkColumn));
  if (show == QLatin1String("2")) w.add(QStringLiteral("ifnull(a.%1, '') <> ''").arg(kDocumentExportMarkColumn));
  Answer(c,
         QStringLiteral("SELECT a.id, a.djType, a.code, a.date, CASE WHEN a.dj_Caption <> '' THEN a.dj_Caption ELSE "
                        "ifnull(t.fullname, '') END AS dj_Caption, ifnull(w.code, '') AS wldw_code, ifnull(w.fullname, '') AS "
                        "wldw_name, ifnull(z.code, '') AS jsr_code, ifnull(z.fullname, '') AS jsr_name, ifnull(b.code, '') AS "
                        "bm_Code, ifnull(b.fullname, '') AS bm_Name, %1 AS rec_name, %2 AS post_Name, a.postDateTime, a.total, "
                        "a.summery, a.comment, ifnull(a.%3, '') AS pz_Caption FROM djindex AS a LEFT JOIN sysdjb AS t ON "
                        "t.id = a.djType LEFT JOIN baseWLDW AS w ON w.id = a.wldw_id LEFT JOIN baseZY AS z ON z.id = a.jsr_id "
                        "LEFT JOIN baseBM AS b ON b.id = a.dep_id")
                 .arg(OperatorNameSql(QStringLiteral("a.rec_id")), OperatorNameSql(QStringLiteral("a.postid")), kDocumentExportMarkColumn) +
             w.sql() + QStringLiteral(" ORDER BY a.date, a.id"),
         w.binds());
}

// ------------------------------------------------------------ PX_Get_DCYWDJ

// The export rows of the posted documents of djStr: per document its header
// row ("P") and then its lines ("P1") in line order, f0 the document's id.
// Header: f1 type name, f2 type code, f3 type caption, f4/f5 partner code
// and name, f6/f7 handler code and name, f8/f9 warehouse name and code, f10
// number, f11 date, f12 summary, f13 notes, f14 total, f15/f16 department
// code and name. Line: f1 row number, f2/f3 goods code and name, f4
// quantity, f5 unit, f6 amount before discount, f7 discount rate, f8 price,
// f9 discounted price, f10 tax rate (percent), f11 amount with tax, f12
// price with tax, f13 notes, f14 base quantity, f15 batch, f16 unit rate.
void GetDCYWDJ(ProcContext& c) {
  RequireExportRight(c, "4081");
  Where w;
  w.in(QStringLiteral("a.id"), IdList(c.param(QStringLiteral("djStr"))));
  w.add(QStringLiteral("a.dj_state = 2"));
  auto t = [](const QString& e) { return QStringLiteral("CAST(ifnull(%1, '') AS TEXT)").arg(e); };
  const QString head =
      QStringLiteral("SELECT a.id AS f0, 'P' AS rowbiaoji, %1 AS f1, %2 AS f2, %3 AS f3, %4 AS f4, %5 AS f5, %6 AS f6, %7 AS f7, "
                     "%8 AS f8, %9 AS f9, %10 AS f10, %11 AS f11, %12 AS f12, %13 AS f13, %14 AS f14, %15 AS f15, %16 AS f16, "
                     "a.date AS sortdate, 0 AS sortkind, 0 AS sortrow FROM djindex AS a LEFT JOIN sysdjb AS t ON "
                     "t.id = a.djType LEFT JOIN baseWLDW AS w ON w.id = a.wldw_id LEFT JOIN baseZY AS z ON z.id = a.jsr_id "
                     "LEFT JOIN baseBM AS b ON b.id = a.dep_id LEFT JOIN baseCK AS k ON k.id = ")
          .arg(t("t.name"), t("a.djType"), t("t.fullname"), t("w.code"), t("w.fullname"), t("z.code"), t("z.fullname"),
               t("k.fullname"), t("k.code"))
          .arg(t("a.code"), t("a.date"), t("a.summery"), t("a.comment"), t("a.total"), t("b.code"), t("b.fullname")) +
      kHeaderStock + w.sql();
  const QString lines =
      QStringLiteral("SELECT a.id, 'P1', %1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11, %12, %13, %14, %15, %16, a.date, 1, "
                     "l.rowno FROM djList AS l JOIN djindex AS a ON a.id = l.id LEFT JOIN basegoods AS g ON g.id = l.goodsid")
          .arg(t("l.rowno"), t("g.code"), t("g.fullname"), t("l.qty"), t("l.unitName"), t("l.Total"), t("l.discount"),
               t("l.Price"), t("l.discountprice"))
          .arg(t("l.tax"), t("l.taxTotalSum"), t("l.taxprice"), t("l.comment"), t("l.BaseQty"), t("l.ph"), t("l.rate")) +
      w.sql() + QStringLiteral(" AND l.goodsid > 0");
  std::vector<Value> binds = w.binds();
  binds.insert(binds.end(), w.binds().begin(), w.binds().end());
  Answer(c,
         QStringLiteral("SELECT f0, rowbiaoji, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16 FROM (") +
             head + QStringLiteral(" UNION ALL ") + lines +
             QStringLiteral(") ORDER BY sortdate, f0, sortkind, sortrow"),
         binds);
}

// ------------------------------------------------------------ P_JXC_Get_Other DCPZ

// The voucher lines of the posted documents of djStr: the money each one
// moved, on the accounts it booked (djKmDetail: settlement accounts and the
// booked lines of finance documents) and on the accounts bound to
// "应收款合计" and "应付款合计" for the change of the partner's receivable
// (a rise is a debit) or payable (a rise is a credit) (djArapFlow). Codes
// are those of the finance code mapping (baseCwDZB kinds 1 account,
// 2 partner, 3 department, 4 employee) where one is set, else the record's
// own code (account, partner) or name (handler, department). Filter
// ";itype=1": one summary voucher over all documents, lines per account;
// otherwise one voucher per document, lines per account.
void GetVoucherLines(ProcContext& c) {
  RequireExportRight(c, "202305");
  const bool summary = FilterString(c.param(QStringLiteral("filter"))).value(QStringLiteral("itype")) == QLatin1String("1");
  Where w;
  w.in(QStringLiteral("a.id"), IdList(c.param(QStringLiteral("djStr"))));
  w.add(QStringLiteral("a.dj_state = 2"));
  const QString moves = QStringLiteral(
      "WITH docs AS (SELECT a.* FROM djindex AS a%1), "
      "mv AS (SELECT k.id AS bill, k.km_id AS km, k.dbTotal AS db, k.LendTotal AS lend FROM djKmDetail AS k JOIN docs AS d ON "
      "d.id = k.id WHERE k.km_id > 0 "
      "UNION ALL SELECT f.billid, (SELECT km_id FROM baseKMInterface WHERE name = '应收款合计'), max(f.ystotal, 0), "
      "max(-f.ystotal, 0) FROM djArapFlow AS f JOIN docs AS d ON d.id = f.billid WHERE f.wldw_id > 0 AND f.ystotal <> 0 "
      "UNION ALL SELECT f.billid, (SELECT km_id FROM baseKMInterface WHERE name = '应付款合计'), max(-f.yftotal, 0), "
      "max(f.yftotal, 0) FROM djArapFlow AS f JOIN docs AS d ON d.id = f.billid WHERE f.wldw_id > 0 AND f.yftotal <> 0), "
      "km AS (SELECT m.id, CASE WHEN ifnull(x.code, '') <> '' THEN x.code ELSE m.code END AS code FROM baseKM AS m LEFT JOIN "
      "baseCwDZB AS x ON x.itype = 1 AND x.id = m.id) ")
                            .arg(w.sql());
  auto mapped = [](int kind, const QString& id, const QString& own) {
    return QStringLiteral("ifnull((SELECT x.code FROM baseCwDZB AS x WHERE x.itype = %1 AND x.id = %2 AND x.code <> ''), %3)")
        .arg(kind)
        .arg(id, own);
  };
  QString sql;
  if (summary) {
    sql = moves + QStringLiteral(
                      "SELECT (SELECT max(date) FROM docs) AS date, '汇总凭证' AS comment, '' AS summery, ifnull(km.code, '') "
                      "AS kmcode, round(sum(mv.db), 4) AS dbTotal, round(sum(mv.lend), 4) AS LendTotal, %1 AS rec_name, '' AS "
                      "wldwCode, '' AS jsr_name, '' AS bm_name, 0 AS dbQty, 0 AS LendQty FROM mv LEFT JOIN km ON km.id = mv.km "
                      "GROUP BY mv.km HAVING abs(sum(mv.db)) > 1e-9 OR abs(sum(mv.lend)) > 1e-9 ORDER BY sum(mv.db) = 0, "
                      "km.code")
                      .arg(OperatorNameSql(QStringLiteral("?1")));
  } else {
    sql = moves + QStringLiteral(
                      "SELECT d.date, CASE WHEN d.dj_Caption <> '' THEN d.dj_Caption ELSE ifnull(t.fullname, '') END || ' ' "
                      "|| d.code AS comment, ifnull(d.summery, '') AS summery, ifnull(km.code, '') AS kmcode, "
                      "round(sum(mv.db), 4) AS dbTotal, round(sum(mv.lend), 4) AS LendTotal, %1 AS rec_name, %2 AS wldwCode, "
                      "%3 AS jsr_name, %4 AS bm_name, 0 AS dbQty, 0 AS LendQty FROM mv JOIN docs AS d ON d.id = mv.bill "
                      "LEFT JOIN km ON km.id = mv.km LEFT JOIN sysdjb AS t ON t.id = d.djType LEFT JOIN baseWLDW AS w ON "
                      "w.id = d.wldw_id LEFT JOIN baseZY AS z ON z.id = d.jsr_id LEFT JOIN baseBM AS b ON b.id = d.dep_id "
                      "GROUP BY d.id, mv.km HAVING abs(sum(mv.db)) > 1e-9 OR abs(sum(mv.lend)) > 1e-9 ORDER BY d.date, d.id, "
                      "sum(mv.db) = 0, km.code")
                      .arg(OperatorNameSql(QStringLiteral("d.rec_id")),
                           mapped(2, QStringLiteral("d.wldw_id"), QStringLiteral("ifnull(w.code, '')")),
                           mapped(4, QStringLiteral("d.jsr_id"), QStringLiteral("ifnull(z.fullname, '')")),
                           mapped(3, QStringLiteral("d.dep_id"), QStringLiteral("ifnull(b.fullname, '')")));
  }
  std::vector<Value> binds = w.binds();
  if (summary) binds.insert(binds.begin(), V(ToInt(c.operatorId())));
  Answer(c, sql, binds);
}

// ------------------------------------------------------------ import

// The document type of an import, with the rights to save and post it.
int CheckedImportType(ProcContext& c, const QString& typeText) {
  const int type = int(ToInt(typeText));
  const int module = bills::ModuleOfType(type);
  if (module <= 0) throw Error(QStringLiteral("单据类型[%1]不正确，不能导入！").arg(typeText));
  const QString m = QString::number(module);
  if (!bills::HasRight(c.db(), c.operatorId(), m) || !bills::HasRight(c.db(), c.operatorId(), m + QStringLiteral("01")))
    throw Error(QStringLiteral("您没有执行该操作的权限!"));
  return type;
}

// P_JXC_InertDJIndex: stages the header of an imported document (the keys
// of a document save: djType, date, code, wldw_id, jsr_id, IntoStock_id,
// dep_id, dj_Caption, ...) and answers the staged document's id. A
// document of the type with the same number already in the account set is
// refused (result 0, output msg): an import run twice imports nothing twice.
void InsertImportHeader(ProcContext& c) {
  const int type = CheckedImportType(c, c.param(QStringLiteral("djType")));
  const QString code = unescapeValue(c.param(QStringLiteral("code"))).trimmed();
  Statement dup(c.db(), QStringLiteral("SELECT 1 FROM djindex WHERE djType = ?1 AND code = ?2 AND dj_state > 0 LIMIT 1"));
  dup.bind(1, V(type)).bind(2, code);
  if (!code.isEmpty() && dup.step()) {
    c.setOutput(QStringLiteral("msg"), QStringLiteral("单据[%1]已经存在，不能重复导入！").arg(code));
    c.setResult(0);
    return;
  }
  // what this operator staged before and never posted is dropped
  Statement old(c.db(), QStringLiteral("DELETE FROM sysImportBillLine WHERE billid IN (SELECT id FROM sysImportBill WHERE "
                                       "czy_id = ?1)"));
  old.bind(1, c.operatorId());
  old.step();
  Statement oldHead(c.db(), QStringLiteral("DELETE FROM sysImportBill WHERE czy_id = ?1"));
  oldHead.bind(1, c.operatorId());
  oldHead.step();
  ParamList header = c.input();
  header.remove(QStringLiteral("czy_id"));
  Statement st(c.db(), QStringLiteral("INSERT INTO sysImportBill(czy_id, header) VALUES(?1, ?2)"));
  st.bind(1, c.operatorId()).bind(2, header.text());
  st.step();
  const qint64 id = sqlite3_last_insert_rowid(c.db());
  c.setOutput(QStringLiteral("billid"), id);
  c.setResult(int(id));
}

qint64 StagedBill(ProcContext& c, const QString& key) {
  const qint64 id = ToInt(c.param(key));
  Statement st(c.db(), QStringLiteral("SELECT 1 FROM sysImportBill WHERE id = ?1 AND czy_id = ?2"));
  st.bind(1, V(id)).bind(2, c.operatorId());
  if (id <= 0 || !st.step()) throw Error(QStringLiteral("导入的单据[%1]不存在，请重新导入！").arg(id));
  return id;
}

// P_JXC_InertDJList: one goods line (id the staged document; goodsid, qty,
// price, total, discount, discountPrice, discountTotal, tax, TaxPrice,
// Taxtotal, TaxtotalSum) of a staged document; a line without goods is refused.
void InsertImportLine(ProcContext& c) {
  const qint64 bill = StagedBill(c, QStringLiteral("id"));
  // a line whose goods this account set does not hold would change the document
  if (ToInt(c.param(QStringLiteral("goodsid"))) <= 0)
    throw Error(QStringLiteral("单据的商品在本账套中不存在（编号和全名都要一致），不能导入！"));
  ParamList line = c.input();
  line.remove(QStringLiteral("czy_id"));
  line.remove(QStringLiteral("id"));
  Statement st(c.db(), QStringLiteral("INSERT INTO sysImportBillLine(billid, line) VALUES(?1, ?2)"));
  st.bind(1, V(bill)).bind(2, line.text());
  st.step();
  c.setResult(1);
}

// P_JXC_DJ_Post: saves the staged document billid (dj_state 1, the state it
// is staged in) with its lines through the document service and posts it;
// answers the document's id. The staged rows are removed.
void PostImported(ProcContext& c) {
  const qint64 bill = StagedBill(c, QStringLiteral("billid"));
  Statement h(c.db(), QStringLiteral("SELECT header FROM sysImportBill WHERE id = ?1"));
  h.bind(1, V(bill));
  h.step();
  bills::SaveRequest rq;
  rq.header.setText(h.text(0));
  CheckedImportType(c, rq.header.value(QStringLiteral("djType")));
  rq.header.setValue(QStringLiteral("OldBillid"), QStringLiteral("0"));
  static const char* const kLineFields[] = {"goodsid", "qty", "Price", "Total", "discount", "discountprice",
                                            "discounttotal", "tax", "taxprice", "Taxtotal", "taxTotalSum"};
  static const char* const kSent[] = {"goodsid", "qty", "price", "total", "discount", "discountPrice",
                                      "discountTotal", "tax", "TaxPrice", "Taxtotal", "TaxtotalSum"};
  DataSet lines;
  for (const char* f : kLineFields) lines.addFieldDef(QLatin1String(f), FieldType::String, 40);
  lines.createDataSet();
  Statement l(c.db(), QStringLiteral("SELECT line FROM sysImportBillLine WHERE billid = ?1 ORDER BY rid"));
  l.bind(1, V(bill));
  while (l.step()) {
    const ParamList p(l.text(0));
    std::vector<Value> values;
    for (const char* k : kSent) values.push_back(Value(p.value(QLatin1String(k))));
    lines.appendRecord(values);
  }
  rq.lines = &lines;
  rq.post = true;
  rq.operatorId = c.operatorId();
  const qint64 id = bills::SaveBill(c.db(), rq);
  for (const char* sql : {"DELETE FROM sysImportBillLine WHERE billid = ?1", "DELETE FROM sysImportBill WHERE id = ?1"}) {
    Statement d(c.db(), QLatin1String(sql));
    d.bind(1, V(bill));
    d.step();
  }
  c.setOutput(QStringLiteral("newbillid"), id);
  c.setResult(int(id));
}

}  // namespace

bool AnswerExchangeQuery(ProcContext& c, const QString& upperQueryType) {
  if (upperQueryType != QLatin1String("DCPZ")) return false;
  GetVoucherLines(c);
  return true;
}

TOVRIN_REGISTER_PROC("PX_Get_YWDJDC", GetYWDJDC);
TOVRIN_REGISTER_PROC("PX_Get_DCYWDJ", GetDCYWDJ);
TOVRIN_REGISTER_PROC("P_JXC_InertDJIndex", InsertImportHeader);
TOVRIN_REGISTER_PROC("P_JXC_InertDJList", InsertImportLine);
TOVRIN_REGISTER_PROC("P_JXC_DJ_Post", PostImported);

}  // namespace tovrin::server::procs
