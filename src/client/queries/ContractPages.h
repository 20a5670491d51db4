#pragma once
// The lists and reports over gift contracts, inquiries, quotations and
// invoicing, each a declaration on the report framework: the gift-contract
// query (an order query of contracts) and its line query, the gift-contract
// statistics per goods, partner and employee, the inquiry and quotation
// lists with their document actions, and the invoicing reports with their
// drill-downs into the invoices of a document or a line. The shared list
// filter of the inquiry, quotation, contract-price and promotion pages is
// SharedListFilter.
#include "client/queries/ListDecl.h"
#include "client/queries/OrderQuery.h"

namespace tovrin::queries {

const OrderQueryDecl& GiftContractQuery();      // 赠品合同查询 4402
const OrderQueryDecl& GiftContractLineQuery();  // 赠品合同明细查询 4404
const StatsDecl& GoodsGiftContractStats();      // 赠品合同统计[商品] 4405
const StatsDecl& PartnerGiftContractStats();    // 赠品合同统计[单位] 4406
const StatsDecl& EmployeeGiftContractStats();   // 赠品合同统计[职员] 4407

const ListDecl& InquiryList();                  // 询价管理 4018
const ListDecl& QuotationList();                // 报价管理 4019

const ListDecl& InvoiceQuery();                 // 开票查询 4305
const ListDecl& DocumentInvoicingQuery();       // 单据开票情况查询 4306
const ListDecl& LineInvoicingQuery();           // 商品开票情况查询 4307
const LedgerDecl& DocumentInvoicesLedger();     // 单据开票明细查询
const LedgerDecl& LineInvoicesLedger();         // 商品开票明细查询

// The shared list filter of the pages 0 合同价格 (4016), 1 促销协议 (4015),
// 2 询价管理 (4018) and 3 报价管理 (4019): partner and goods (pages 2 and 3
// also the employee, the display mode 按单据 / 按商品 and the dates; 按商品
// needs a partner or a goods), and the New button of the page's kind.
FilterDecl SharedListFilter(int page);

// The request that stops (isOver 2) or re-enables (0) a document, by its
// state; the one that deletes it (dj_state 0 with the operator and the time).
QString StopToggleSql(qint64 id, int isOver);
// The removal of a posted inquiry or quotation, by the server.
inline const QString kDeleteQuoteProc = QStringLiteral("P_JXC_DJ_DelQuote");

}  // namespace tovrin::queries
