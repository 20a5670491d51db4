#pragma once
// What the sales forms share that is sales only: the customer picker, the
// customer header, the receivable side of the balance bar and the pull of
// posted sales orders into a sale.
#include <QString>

#include "client/bills/form/BillFormDecl.h"

namespace tovrin::bills {

inline const QString kCustomerPicker = QStringLiteral("client");
inline constexpr int kSale = 1;
inline constexpr int kSalesOrderType = 4;

// The customer under "购货单位", handler, department; the warehouse the
// goods leave; summary, note, custom fields; 整单折扣.
HeaderTable CustomerHeader();
// The customer side of a declaration: money received, the receivable and
// the advance received in the balance bar.
void CustomerSide(BillFormDecl& decl);
// The pull of the customer's posted, open sales orders into a sale (the
// form's SourceOrderId > 0: that order without the picker).
bool PullOrdersIntoSale(TfrmBillAbstract& form);

}  // namespace tovrin::bills
