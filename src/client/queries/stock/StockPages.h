#pragma once
// The inventory report pages declared on the report framework: the stock
// status (its request list and reference prices, screen-free), the goods
// detail ledger and the auxiliary-unit ledger with their opening and
// running balances, and the opener of the goods ledger the inventory pages
// drill into.
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "client/queries/ReportDecl.h"

class QWidget;

namespace tovrin::queries {

class TfrmQLedger;

inline constexpr int kStockStatusModule = 300501;
// The system option that lifts the operator's warehouse rights in the stock reports.
inline constexpr int kOptionNoWarehouseRights = 2064;
inline constexpr PageFeatureSet kStockStatusFeatures = FeaturesFromHalves(0x05023a0f, 0x20000000);
inline constexpr PageFeatureSet kStockLedgerFeatures = FeaturesFromHalves(0x0202080f, 0);

// A stock page of class levels at a warehouse (库存状况表, 虚拟库存查询):
// the strip's warehouse box and quantity filter, optionally 包含停用 and the
// reference price, the filter dialog (a warehouse and a goods, no dates),
// its procedure and columns; the request list is StockPageParams.
struct StockPageDecl {
  QString title;
  int module = 0;
  PageFeatureSet features = 0;
  QString proc;
  QString queryType;
  std::vector<ColumnDecl> columns;  // after the goods column set
  FilterDecl filter;                // pickers: a warehouse, then a goods
  bool stoppedBox = false;          // 包含停用; unticked it sends ";isstop=0"
  bool referencePrice = false;      // 参考单价: ";ckj=" + code in filter
  bool rightsToken = false;         // ";kongzhiquanxian=" in ckStr
  // the filter's token after ";qty=": ";ckj=" + price code, or ";ckid=" + warehouse key
  bool warehouseInFilter = false;
  bool secondUnitLedger = false;    // 副单位明细 (with the auxiliary-unit option)
  // 批次详情 (the focused goods' batches, not for the average cost method)
  // and 批次列表 (the batch list page of the warehouse)
  bool batchTools = false;
  bool batchListChooser = false;    // 批次列表 asks for all goods or the focused row's
  // 批次详情 (btnpcxq) of the chosen warehouse: refused for all warehouses,
  // for a class and for goods not costed by hand-picked batches (costMode 1)
  bool warehouseBatches = false;
  bool goodsDistribution = true;    // 商品分布 (btnAdd): the focused goods over the warehouses
  bool noDialog = false;            // its conditions are on the page: the menu queries at once
  QString ledgerTool = QStringLiteral("btnQList");  // the tool that opens the goods ledger
  QString ledgerCaption;            // its caption (empty: the tool's own)
  // The ledger 明细账本 (btnQList) opens instead of the goods ledger (the
  // warehouse detail), its caption and the module right that shows it (0:
  // the page's own 明细账本 right).
  const LedgerDecl* detail = nullptr;
  QString detailCaption;
  int detailModule = 0;
  QString printRight = QStringLiteral("02");  // the sub right of 打印
  QString ledgerRight = QStringLiteral("01");  // the sub right of 明细账本 (empty: always shown)
  ReportOrder order = ReportOrder::ShowFirst;  // how the menu opens it
  QueryLoad load;                   // the progress window and the grid emptied first, or not
  ExitRule exit = ExitRule::ResultRow;  // how 退出/返回 chooses between up and close
};

// What a stock page asks for.
struct StockStatusQuery {
  bool fromDialog = false;     // right after the filter dialog's OK
  QString warehouseKey;        // the chosen warehouse (empty: all)
  QString goodsKey;            // the dialog's goods (a number >= 1: that goods or class)
  Navigation nav;              // the class level, list or quick find
  bool includeStopped = false; // 包含停用
  int qtyIndex = 0;            // 过滤数量
  int priceCode = 0;           // the reference price's code (0 when none is offered)
  bool noWarehouseRights = false;  // option 2064
};
// The request: QueryType, ckStr and goodsStr (goodsStr first without the
// dialog), filter ";qty=.." with ";ckj=.." or ";ckid=..", then wldwStr,
// zyStr, bmStr, kmStr.
ParamList StockPageParams(const StockPageDecl& page, const StockStatusQuery& q, const QString& operatorId);

// The goods tree of the stock pages: QueryType SP, GoodsStr with ";sptype=0;TreeView=1".
ParamList StockTreeParams(const QString& operatorId);

const StockPageDecl& StockStatusPage();   // 库存状况表 300501
const StockPageDecl& VirtualStockPage();  // 虚拟库存查询 300502
const StockPageDecl& BookDifferencePage();  // 仓库账面差异表 301503
inline constexpr int kVirtualStockModule = 300502;

// A reference price the operator may choose: its code (";ckj=") and text.
struct PriceChoice {
  int code;
  QString text;
};
// Codes 0 to 3 (retail and preset prices, captioned by the goods field
// captions) with the field right of each; 4 to 6 (latest and lowest sale
// price, latest purchase price) with the cost right.
std::vector<PriceChoice> ReferencePrices(const std::function<bool(int code)>& fieldRight, bool costRight,
                                         const std::function<QString(int code)>& fieldCaption);

// The document types of the goods ledger's list, in its order (31), and of
// the auxiliary-unit ledger's (29: without 退货申请单 and 批号调整单).
const std::vector<int>& GoodsLedgerTypes();
const std::vector<int>& SecondUnitLedgerTypes();
// The ledger's kept list of one goods (or class) in one warehouse (0: all).
ParamList StockLedgerBase(const std::vector<int>& types, qint64 goodsId, qint64 warehouseId, const QString& operatorId);

// The statistics of one kind of stock document: 报损单统计 30051401, 报溢单统计
// 30051402, 其它入库单统计 30051403, 其它出库单统计 30051404, 同价调拨单统计
// 30051405, 变价调拨单统计 30051406, each with the ledger of its lines.
const std::vector<const StatsDecl*>& StockDocumentPages();
// 库存状况分布 300504: the stock per goods in a band per warehouse of a saved
// warehouse group, and the total.
const StatsDecl& StockDistributionPage();
// 全能进销存变动表 3020: the stock before the range, the 31 kinds of receipt
// and issue in it and the stock at its end, per goods class or goods.
const StatsDecl& StockMovementPage();
// The figures the page derives after a query: the average prices, the
// closing quantity, average and amount, and each kind's average price.
RowFigures StockMovementFigures();

// 成本调价单统计 30051407 and 商品拆装单统计 30051408, each with the ledger of its lines.
const std::vector<const StatsDecl*>& AdjustmentAndAssemblyPages();
// 其它出入库差异表 300511: other receipts against other issues per partner, with their detail.
const StatsDecl& OtherDifferencePage();

// 仓库库存余额表 301501: the stock of the warehouse documents per goods at a
// warehouse with a reference price; 明细账本 opens the warehouse detail.
const StockPageDecl& WarehouseBalancePage();
// 仓库分布表 301504: the warehouse documents' stock per goods in a column per
// warehouse of a saved warehouse group, and the total.
const StatsDecl& WarehouseDistributionPage();
// 仓库明细表 301502: the warehouse receipts, issues and transfers of a goods
// in a warehouse with the quantity before the dates and the running balance.
const LedgerDecl& WarehouseDetail();
// Opens the warehouse detail of a goods (or class): its dialog shows with
// the goods and, where given, the warehouse preset, the shared dates; on OK
// it becomes a page, a cancel frees it (null).
TfrmQLedger* OpenWarehouseDetail(qint64 goodsId, const QString& goodsText,
                                 std::optional<std::pair<qint64, QString>> warehouse, const QString& openedFrom);
struct ListDecl;
// 其它入库分析 3040: the other receipts per document over a saved goods group (kind 11, shared).
const ListDecl& OtherReceiptAnalysisPage();
const GroupDecl& OtherReceiptGoodsGroup();
inline constexpr int kWarehouseDetailModule = 301502;

const LedgerDecl& GoodsLedger();       // 商品明细账本
const LedgerDecl& SecondUnitLedger();  // 副单位库存数量明细表

// Opens a stock ledger of a goods (or class) in a warehouse (0: all) as a
// page: it asks for its dates; a cancel closes it again (null).
TfrmQLedger* OpenStockLedger(const LedgerDecl& ledger, qint64 goodsId, const QString& goodsText, qint64 warehouseId,
                             const QString& warehouseText, const QString& openedFrom = QString());
inline TfrmQLedger* OpenGoodsLedger(qint64 goodsId, const QString& goodsText, qint64 warehouseId,
                                    const QString& warehouseText) {
  return OpenStockLedger(GoodsLedger(), goodsId, goodsText, warehouseId, warehouseText);
}

}  // namespace tovrin::queries
