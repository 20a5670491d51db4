#pragma once
// 进货订单查询 (300314) and 进货订单执行情况: the purchase orders on the order
// query pages (OrderQuery.h).
#include "client/queries/TfrmQOrderExecution.h"
#include "client/queries/TfrmQOrderQuery.h"

namespace tovrin::queries {

inline constexpr int kOrderQueryModule = 300314;
// The deposit column shows with system option 2025.
inline constexpr int kOptionDeposit = 2025;
const OrderQueryDecl& PurchaseOrderQuery();

class TfrmQJHDDCX : public TfrmQOrderQuery {
  Q_OBJECT
 public:
  explicit TfrmQJHDDCX(QWidget* parent = nullptr) : TfrmQOrderQuery(PurchaseOrderQuery(), parent) {}
};

class TfrmQJHDDZXQK : public TfrmQOrderExecution {
  Q_OBJECT
 public:
  explicit TfrmQJHDDZXQK(QWidget* parent = nullptr) : TfrmQOrderExecution(PurchaseOrderQuery(), parent) {}
};

}  // namespace tovrin::queries
