// The report procedures of the purchase and sales query centres, each a
// declaration for the report engine: its document types with their signs,
// its row dimension and its measures.
#include "appserver/ProcRegistry.h"
#include "appserver/report/ReportEngine.h"

namespace tovrin::server::report {

namespace {

// Purchases count positive, returns negative; the purchase exchange counts
// its incoming lines (set 1) positive and the goods sent back (set 0)
// negative. 借转进货单, 受托结算单 and 获赠单 are purchases too.
const std::vector<TypeSign> kPurchaseTypes = {{5, 1}, {6, -1}, {7, 1}, {37, 1}, {46, 1}, {59, 1}};
// Sales count positive, returns negative; the sales exchange takes goods
// back in set 0 and sells in set 1. 借转销售单, 委托结算单, 赠送单 and the
// retail documents are sales too.
const std::vector<TypeSign> kSalesTypes = {{1, 1}, {2, -1}, {3, 1}, {40, 1}, {44, 1}, {60, 1}, {51, 1}, {52, -1}};

const QString kGift = QStringLiteral("CASE WHEN l.RowTypeName <> '' THEN %1 ELSE 0 END");

Measure Sum(const QString& name, const QString& expr) { return Measure{name, expr}; }
Measure Ratio(const QString& name, const QString& num, const QString& den) { return QuotientMeasure(name, num, den); }
Measure Plain(const QString& name, const QString& expr) { return UnsignedMeasure(name, expr); }

}  // namespace

// The figures of a purchase statistics row (goods or partner rows alike).
std::vector<Measure> PurchaseMeasures() {
  return {Sum("Qty", "l.qty"),
          Sum("discounttotal", "l.discounttotal"),
          Sum("taxTotalSum", "l.taxTotalSum"),
          Sum("Taxtotal", "l.taxTotalSum - l.discounttotal"),
          Sum("yunfeiTotal", "l.yftotal"),
          Sum("costtotal", "l.costtotal"),
          Sum("zpQty", kGift.arg("l.qty")),
          Sum("zpTotal", kGift.arg("l.lsTotal")),
          Sum("fdwqty", "l.fdwqty"),
          Ratio("price", "discounttotal", "Qty"),
          Ratio("TaxPrice", "taxTotalSum", "Qty"),
          Ratio("costPrice", "costtotal", "Qty")};
}

namespace {

std::vector<Measure> SalesMeasures() {
  return {Sum("Qty", "l.qty"),
          Sum("discounttotal", "l.discounttotal"),
          Sum("taxTotalSum", "l.taxTotalSum"),
          Sum("Taxtotal", "l.taxTotalSum - l.discounttotal"),
          Sum("costtotal", "l.costtotal"),
          Sum("zpTotal", kGift.arg("l.costtotal")),
          Sum("zpQty", kGift.arg("l.qty")),
          Sum("zpLsTotal", kGift.arg("l.lsTotal")),
          Ratio("price", "discounttotal", "Qty"),
          Ratio("TaxPrice", "taxTotalSum", "Qty")};
}

Measure PerDocument(const QString& name, const QString& expr) {
  Measure m{name, expr};
  m.perDocument = true;
  return m;
}

// The amount with tax after the header's discount: the lines' amounts with
// tax (a saved header keeps none of its own), the discount counted once, on
// the document's first line.
Measure AfterDiscount(const QString& name) {
  return Sum(name, QStringLiteral("l.taxTotalSum - CASE WHEN l.orderid = (SELECT min(y.orderid) FROM djList AS y WHERE y.id = "
                                  "a.id) THEN ifnull(a.youhuiTotal, 0) ELSE 0 END"));
}

// A partner's sales also count its sales documents (a red copy takes its
// sale back) and their discounts, with the amount after the discount.
std::vector<Measure> PartnerSalesMeasures() {
  std::vector<Measure> m = SalesMeasures();
  m.push_back(PerDocument("xsQty", "CASE WHEN a.djType IN (1, 40, 44) THEN (CASE WHEN a.isredword = 1 THEN -1 ELSE 1 END) ELSE 0 END"));
  m.push_back(PerDocument("youhuiTotal", "ifnull(a.youhuiTotal, 0)"));
  m.push_back(AfterDiscount(QStringLiteral("youhuihouTotal")));
  return m;
}

StatsProcDecl Stats(const char* proc, Dimension d, const std::vector<TypeSign>& types, std::vector<Measure> measures) {
  StatsProcDecl s;
  s.proc = QString::fromLatin1(proc);
  s.dimension = d;
  s.types = types;
  s.measures = std::move(measures);
  return s;
}

// The sales discounts per partner, department or employee: the documents'
// tax-included amounts, their discounts and what is left after them, every
// partner, department or employee with sales a row of its own.
std::vector<Measure> DiscountMeasures() {
  return {Sum(QStringLiteral("taxTotalSum"), QStringLiteral("l.taxTotalSum")), PerDocument("youhuitotal", "ifnull(a.youhuiTotal, 0)"),
          AfterDiscount(QStringLiteral("youhuihoutotal"))};
}

StatsProcDecl Discounts(const char* proc, Dimension d) {
  StatsProcDecl s = Stats(proc, d, kSalesTypes, DiscountMeasures());
  s.filterMeasure = QStringLiteral("taxTotalSum");
  s.leavesOnly = true;
  return s;
}

const std::vector<StatsProcDecl>& StatsProcs() {
  static const std::vector<StatsProcDecl> decls = {
      Stats("PX_Get_SPJHTJ", Dimension::Goods, kPurchaseTypes, PurchaseMeasures()),
      Stats("PX_Get_DWJHTJ", Dimension::Partner, kPurchaseTypes, PurchaseMeasures()),
      Stats("PX_Get_SPXSTJ", Dimension::Goods, kSalesTypes, SalesMeasures()),
      Stats("PX_Get_DWXSTJ", Dimension::Partner, kSalesTypes, PartnerSalesMeasures()),
      Discounts("PX_Get_DWXSYHTJB", Dimension::Partner),
      Discounts("PX_Get_BMXSYHTJB", Dimension::Department),
      Discounts("PX_Get_ZYXSYHTJB", Dimension::Employee),
  };
  return decls;
}

const std::vector<LedgerProcDecl>& LedgerProcs() {
  static const std::vector<LedgerProcDecl> decls = [] {
    LedgerProcDecl purchase;
    purchase.proc = QStringLiteral("PX_Get_JHMXZB");
    purchase.types = kPurchaseTypes;
    purchase.measures = {Plain("price", "l.discountprice"), Sum("total", "l.discounttotal"),
                         Plain("costPrice", "l.costprice"), Sum("costtotal", "l.costtotal"), Sum("fdwqty", "l.fdwqty")};
    LedgerProcDecl sales;
    sales.proc = QStringLiteral("PX_Get_XSMXZB");
    sales.types = kSalesTypes;
    sales.measures = {Plain("price", "l.discountprice"), Sum("total", "l.discounttotal"),
                      Plain("costPrice", "l.costprice"), Sum("costtotal", "l.costtotal"),
                      Sum("ml", "l.discounttotal - l.costtotal")};
    // the documents behind a discount row, with their figures
    LedgerProcDecl discounts = FiguresLedger("PX_Get_XSYHMXZB", kSalesTypes, true);
    discounts.measures = DiscountMeasures();
    // one row per sales document: its revenue, discount, cost and margin
    const std::vector<TypeSign> sold = {{1, 1}, {2, -1}, {3, 1}, {40, 1}, {44, 1}};
    LedgerProcDecl cost = FiguresLedger("PX_Get_SPXSCBB", sold, true);
    Measure ml{QStringLiteral("ml"), QString()}, mll{QStringLiteral("mll"), QString()};
    ml.ofMeasures = QStringLiteral("Total - costTotal - youhuiTotal");
    mll.ofMeasures = QStringLiteral("CASE WHEN Total <> 0 THEN (Total - costTotal - youhuiTotal) * 100.0 / Total ELSE 0 END");
    mll.decimals = 2;
    cost.measures = {Sum("Total", "l.discounttotal"), PerDocument("youhuiTotal", "ifnull(a.youhuiTotal, 0)"),
                     Sum("costTotal", "l.costtotal"), ml, mll};
    // the lines of one of those documents (";bill_id=")
    LedgerProcDecl costLines = FiguresLedger("PX_Get_CBMXB", sold, false);
    costLines.documentKey = QStringLiteral("bill_id");
    costLines.measures = {Sum("Qty", "l.qty"),          Plain("price", "l.discountprice"), Sum("total", "l.discounttotal"),
                          Plain("costprice", "l.costprice"), Sum("costtotal", "l.costtotal"),
                          Sum("ml", "l.discounttotal - l.costtotal")};
    costLines.fields = {QStringLiteral("a.jsr_id AS zy_id, ifnull(z.code, '') AS zy_zybh, ifnull(z.fullname, '') AS zy_zyqm")};
    return std::vector<LedgerProcDecl>{purchase, sales, discounts, cost, costLines};
  }();
  return decls;
}

const bool kRegistered = [] {
  for (const StatsProcDecl& s : StatsProcs())
    ProcRegistry::instance().add(s.proc, [&s](ProcContext& c) {
      c.setPacket(RunStats(c.db(), s, c.input(), c.operatorId()));
    });
  for (const LedgerProcDecl& s : LedgerProcs())
    ProcRegistry::instance().add(s.proc, [&s](ProcContext& c) {
      c.setPacket(RunLedger(c.db(), s, c.input(), c.operatorId()));
    });
  return true;
}();

}  // namespace

}  // namespace tovrin::server::report
