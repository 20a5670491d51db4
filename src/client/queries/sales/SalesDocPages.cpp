// The statistics of one sales document kind per goods, declared on the
// report framework: each page sends its one document type and drills into
// the ledger of its lines.
#include "client/queries/sales/SalesDocPages.h"

#include "client/queries/purchase/PurchasePages.h"

namespace tovrin::queries {

namespace {

// A page of one document type over the goods tree; its dialog tab's pickers carry `tab`.
StatsDecl DocPage(const char* title, int module, const char* proc, const char* queryType, int type, const QString& tab,
                  const LedgerDecl* ledger) {
  StatsDecl s = StatsHead(QString::fromUtf8(title), module, kStatsFeatures, QString::fromLatin1(proc),
                          QString::fromLatin1(queryType), Dim::Goods);
  s.filter.size = QSize(355, 331);
  s.filter.pickers = {{"eddw" + tab, "单位全名", Dim::Partner},
                      {"edzy" + tab, "职员全名", Dim::Employee},
                      {"edck" + tab, "仓库全名", Dim::Warehouse},
                      {"edbm" + tab, "部门全名", Dim::Department}};
  s.filter.fixedDocList = QStringLiteral(" (%1,0) ").arg(type);
  s.ledger = ledger;
  return s;
}

// The figures of the sales and the return page: `noun` names the quantity,
// `amount` the amount after discount.
std::vector<ColumnDecl> DocFigures(const char* qty, const char* price, const char* amount, const char* second) {
  return {{QString::fromUtf8(second), "fzqty", 70},
          {"[%SUM%Q%]" + QString::fromUtf8(qty), "Qty", 70},
          {"[%P%]" + QString::fromUtf8(price), "price", 70},
          {"[%SUM%M%]" + QString::fromUtf8(amount), "discounttotal", 70},
          {"[%SUM%M%F%]税额", "Taxtotal", 70},
          {"[%P%F%]含税单价", "TaxPrice", 70},
          {"[%SUM%M%F%]价税合计", "taxTotalSum", 70}};
}

}  // namespace

const LedgerDecl& SaleExchangeLedger() {
  static const LedgerDecl d = ExchangeLedgerPage(TradeSide::Sales);
  return d;
}

const LedgerDecl& GiftIssueLedger() {
  static const LedgerDecl d = [] {
    LedgerDecl l;
    l.title = QStringLiteral("赠送单明细账本");
    l.features = kLedgerFeatures;
    l.proc = QStringLiteral("PX_Get_ZSDMXZB");  // no QueryType line
    l.grid = LedgerGrid({{"[%SUM%Q%]数量", "Qty"}, {"[%P%Cost%]成本单价", "costPrice"}, {"[%SUM%M%Cost%]成本金额", "costtotal"}});
    l.warehouseCaption = QStringLiteral("仓库：");
    l.goodsCaption = QStringLiteral("商品：");  // the sales ledger's labels
    l.prices = {{"costPrice", "costtotal", {"Qty"}, false}};
    return l;
  }();
  return d;
}

const StatsDecl& SaleDocStats() {
  static const StatsDecl d = [] {
    StatsDecl s = DocPage("销售单统计", 30041801, "PX_Get_XSDTJ", "SPXSTJ", DocCode::XSD, "0", &SalesLedger());
    s.columns = DocFigures("销售数量", "销售均价", "销售收入", "[]辅助销售数量");
    return s;
  }();
  return d;
}

const StatsDecl& SaleReturnDocStats() {
  static const StatsDecl d = [] {
    StatsDecl s = DocPage("销售退货单统计", 30041802, "PX_Get_XSTHDTJ", "XSTHDTJ", DocCode::XSTHD, "1", &SalesLedger());
    // the sales ledger, its window still 销售明细账本: the title label (and its layout) the return's
    s.ledgerTitle = QStringLiteral("销售退货明细账本");
    s.columns = DocFigures("销售退货数量", "退货均价", "退货金额", "[]辅助退货数量");
    return s;
  }();
  return d;
}

const StatsDecl& SaleExchangeDocStats() {
  static const StatsDecl d = [] {
    StatsDecl s = DocPage("销售换货单统计", 30041803, "PX_Get_XSHHDTJ", "XSHHDTJ", DocCode::XSHHD, "2", &SaleExchangeLedger());
    s.filter.size = QSize(354, 381);
    // the two warehouses travel in ckStr as tokens of their own, not as its fragment
    s.filter.pickers = {{"eddw2", "单位全名", Dim::Partner},
                        {"edzy2", "职员全名", Dim::Employee},
                        {"edck2rk", "入库仓库", Dim::Warehouse, {}, QStringLiteral("lbckrk"), QStringLiteral("入库仓库：")},
                        {"edck2ck", "出库仓库", Dim::Warehouse, {}, QStringLiteral("lbckck"), QStringLiteral("出库仓库：")},
                        {"edbm2", "部门全名", Dim::Department}};
    s.filter.tokens = {{QStringLiteral("edck2ck"), Dim::Warehouse, QStringLiteral(";cukuck=")},
                       {QStringLiteral("edck2rk"), Dim::Warehouse, QStringLiteral(";rukuck=")}};
    s.columns = {{"[%SUM%Q%]退货数量", "Qty_"},       {"[%F%]退货辅助数量", "fzqty_"},
                 {"[%P%]退货含税单价", "price_"},       {"[%SUM%M%]退货价税合计", "taxTotalSum_"},
                 {"[%SUM%Q%]销售数量", "Qty"},         {"[%F%]销售辅助数量", "fzqty"},
                 {"[%P%]销售含税单价", "price"},        {"[%SUM%M%]销售价税合计", "taxTotalSum"}};
    return s;
  }();
  return d;
}

const StatsDecl& GiftIssueDocStats() {
  static const StatsDecl d = [] {
    StatsDecl s = DocPage("赠送单统计", 30041804, "PX_Get_ZSDTJ", "SPXSTJ", DocCode::ZSD, "3", &GiftIssueLedger());
    s.columns = {{"[]辅助赠送数量", "fzqty", 70},
                 {"[%SUM%Q%]赠送数量", "Qty", 70},
                 {"[%P%Cost%]成本单价", "costPrice"},
                 {"[%SUM%M%Cost%]成本金额", "costtotal"}};
    return s;
  }();
  return d;
}

namespace {
const bool kRegistered = [] {
  for (const StatsDecl* s : {&SaleDocStats(), &SaleReturnDocStats(), &SaleExchangeDocStats(), &GiftIssueDocStats()})
    AddStatsPage(*s);
  return true;
}();
}  // namespace

}  // namespace tovrin::queries
