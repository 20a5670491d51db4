#pragma once
// The named values of the document forms: system options, right codes,
// tool names, picker pages and line field names. A misspelt name does not
// compile, where a misspelt number or string would silently mean another.
#include <QString>

namespace tovrin::bills {

// System options (sysConf ids) the forms read.
enum class Option : int {
  VirtualStockCheck = 2002,    // posting checks the virtual stock
  LineWarehouse = 2005,        // every line carries its own warehouse
  PrintOnlyPosted = 2010,      // documents print only after posting
  RealStockCheck = 2012,       // posting checks the real stock
  NumberOnSave = 2014,         // the number is drawn when saving (read-only editor)
  NumberRequired = 2016,       // a document number must be given
  DiscountRate = 2019,         // the discount rate editor and the supplier's last rate
  RateOnEachRow = 2020,        // each row calculation applies the discount rate again
  DateIsToday = 2023,          // a document dated other than today is questioned
  AdvanceOnOrder = 2025,       // the purchase order takes an advance payment
  HandlerRequired = 2027,
  DepartmentRequired = 2028,
  SecondUnitQty = 2029,        // the second-unit quantity column
  FormerOrderNumber = 2030,    // the original order number column
  Freight = 2032,              // the receipt's freight and its payment
  SalePriceWarning = 2035,     // sale prices against the purchase, cost and lowest prices
  PriceWarning = 2036,         // purchase prices against the latest ones
  StockUpperLimits = 2039,     // posting warns of stock above the upper limits
  SupplierPayableLimit = 2041,
  HandlerPayableLimit = 2065,
  ApprovalNumbers = 2046,      // the goods' approval number columns
  LineTextFactors = 2048,      // the first four line texts are quantity factors
  GoodsPictureKey = 2045,      // F6 shows the line goods' picture
  WeightColumn = 2060,         // the weight total column
  PartnerGoodsCode = 2061,     // the supplier's own goods code column
  TransferAnyWarehouse = 2062, // the same-price transfer's receiving warehouse from every warehouse
  TransferAnyHandler = 2063,   // the same-price transfer's handler from every employee
  BarcodeBox = 2067,           // the barcode box is shown when a form opens
  OrderWarehouseRequired = 2068,
};
bool On(Option option);

// Right flags of the operator (sysRight codes) and sub-rights of a module.
namespace right {
inline const QString CostVisible = QStringLiteral("6003");
inline const QString EditOthersDrafts = QStringLiteral("6004");
inline const QString PartnerBalance = QStringLiteral("6005");
inline const QString EditDraftLineNote = QStringLiteral("6006");
inline const QString EditLineComment = QStringLiteral("6007");
inline const QString EditPrices = QStringLiteral("6009");
inline const QString GoodsDistribution = QStringLiteral("6010");
inline const QString BelowLowestPrice = QStringLiteral("6013");  // may post below the lowest sale price
inline const QString BelowCost = QStringLiteral("6017");         // may post below the stock cost
inline const QString OwnHandlerOnly = QStringLiteral("6016");
inline const QString ExpiredBatches = QStringLiteral("6018");
inline const QString RedReverse = QStringLiteral("200201");
// sub-rights of the form's module
inline const QString Post = QStringLiteral("01");
inline const QString Draft = QStringLiteral("02");
inline const QString Print = QStringLiteral("03");
inline const QString Payment = QStringLiteral("04");
}  // namespace right

// Tools of the grid page the forms work with.
namespace tool {
inline const QString Post = QStringLiteral("btnBillSave");
inline const QString Draft = QStringLiteral("btnBillSaveToDraft");
inline const QString SavePrint = QStringLiteral("btnSavePrint");
inline const QString Print = QStringLiteral("btnPrint");
inline const QString Pull = QStringLiteral("btnjhdd");
inline const QString SecondPull = QStringLiteral("btnpcxq");
inline const QString Refresh = QStringLiteral("btnRefurbish");
inline const QString List = QStringLiteral("btnList");
inline const QString Accounts = QStringLiteral("btnkmxq");
}  // namespace tool

// Pages of the line chooser dialog (TfrmSelectGoodsFZXX::Page).
enum class PickerPage : int { Units = 0, AuxQty = 1, Prices = 2, Accounts = 3 };

// Line fields, one spelling each (the grid compares them case-insensitively).
namespace line {
inline const QString GoodsId = QStringLiteral("goodsid");
inline const QString LineId = QStringLiteral("orderid");
inline const QString GoodsCode = QStringLiteral("goodsCode");
inline const QString GoodsName = QStringLiteral("goodsname");
inline const QString UnitId = QStringLiteral("unitid");
inline const QString UnitName = QStringLiteral("unitName");
inline const QString Rate = QStringLiteral("rate");
inline const QString Qty = QStringLiteral("qty");
inline const QString Price = QStringLiteral("Price");
inline const QString Total = QStringLiteral("Total");
inline const QString Discount = QStringLiteral("discount");
inline const QString DiscountTotal = QStringLiteral("discounttotal");
inline const QString Tax = QStringLiteral("tax");
inline const QString TaxTotal = QStringLiteral("taxTotalSum");
inline const QString Freight = QStringLiteral("yfTotal");
inline const QString Batch = QStringLiteral("ph");
inline const QString RowType = QStringLiteral("RowType");
inline const QString RowTypeName = QStringLiteral("RowTypeName");
inline const QString Comment = QStringLiteral("comment");
inline const QString SourceId = QStringLiteral("s_id");
inline const QString SourceLineId = QStringLiteral("s_orderid");
inline const QString FormerOrder = QStringLiteral("YuanDingDanHao");
inline const QString ReceivedQty = QStringLiteral("toQty");
inline const QString StockId = QStringLiteral("IntoStock_id");
// account lines
inline const QString AccountId = QStringLiteral("km_id");
inline const QString AccountCode = QStringLiteral("km_Code");
inline const QString AccountName = QStringLiteral("km_name");
inline const QString PickedCode = QStringLiteral("code");
inline const QString PickedName = QStringLiteral("fullname");
}  // namespace line

}  // namespace tovrin::bills
