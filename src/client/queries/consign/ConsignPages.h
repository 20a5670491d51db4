#pragma once
// The report pages over consignments, declared on the report framework:
// goods received on consignment (受托, documents 45 receipt, 48 return, 46
// settlement, 50 price adjustment) and goods placed with customers (委托,
// 43 delivery, 47 return, 44 settlement, 49 price adjustment). Each side has
// its stock per goods class (a partner field in the strip), its period
// movements (a filter dialog), its stock per partner class, its stock per
// goods and partner, and the ledgers behind their rows; the delivery lines
// page shows what became of each delivery line.
#include "client/queries/ListDecl.h"
#include "client/queries/ReportDecl.h"

namespace tovrin::queries {

const StatsDecl& ConsignInStock();           // 受托库存查询 300801
const StatsDecl& ConsignInPeriod();          // 受托结算查询 300802
const StatsDecl& ConsignInSuppliers();       // 受托供应商查询 300803
const ListDecl& ConsignInGoodsSuppliers();   // 受托供应商商品查询 300804
const StatsDecl& ConsignOutStock();          // 委托库存查询 300805
const StatsDecl& ConsignOutPeriod();         // 委托结算查询 300806
const StatsDecl& ConsignOutCustomers();      // 委托客户查询 300807
const ListDecl& ConsignOutGoodsCustomers();  // 委托客户商品查询 300808
const ListDecl& ConsignOutDeliveryLines();   // 委托商品明细表 300809

// The ledgers: of a goods (opening and running stock), of a partner
// (opening and running balance, increases and decreases), of a goods at a
// partner (the lines as sent).
const LedgerDecl& ConsignInGoodsLedger();         // 受托收货仓库明细账本
const LedgerDecl& ConsignInPartnerLedger();       // 受托查询明细账本
const LedgerDecl& ConsignInGoodsPartnerLedger();  // 受托供应商商品明细账本
const LedgerDecl& ConsignOutGoodsLedger();        // 委托发货库存明细账本
const LedgerDecl& ConsignOutPartnerLedger();      // 委托查询明细账本
const LedgerDecl& ConsignOutGoodsPartnerLedger(); // 委托客户商品明细账本

// The statement listing the posted documents of a kind (by its name) whose
// lines draw on a delivery line (its settlements, its returns): id, djType,
// code, BaseQty.
QString DrawingLinesSql(const QString& docName, qint64 sourceLine);

}  // namespace tovrin::queries
