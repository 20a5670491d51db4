#pragma once
// The purchase receipt's pulls: purchase orders (their open advance payments
// summed over every chosen order, the lines keeping their batch and carrying
// the order number in YuanDingDanHao) and inquiries.
#include <QString>

#include "client/bills/form/BillPull.h"

namespace tovrin {

class TfrmBillAbstract;

namespace bills {

bool PullOrdersIntoReceipt(TfrmBillAbstract& form);
bool PullInquiryIntoReceipt(TfrmBillAbstract& form);

}  // namespace bills
}  // namespace tovrin
