#pragma once
// 销售订单查询 (300419) and 销售订单执行情况: the sales orders on the order
// query pages (OrderQuery.h). 发货 ships the focused open order into a new
// sale, which pulls exactly that order without showing its picker.
#include "client/queries/TfrmQOrderExecution.h"
#include "client/queries/TfrmQOrderQuery.h"

namespace tovrin {
class TfrmBillXSD;
}

namespace tovrin::queries {

inline constexpr int kSalesOrderQueryModule = 300419;
// The order's payment columns (收订金额, 收款, 回款合计, 应收款) and their derived values.
inline constexpr int kOptionOrderPayment = 2030;
const OrderQueryDecl& SalesOrderQuery();

class TfrmQXSDDCX : public TfrmQOrderQuery {
  Q_OBJECT
 public:
  explicit TfrmQXSDDCX(QWidget* parent = nullptr);
  // 发货: the sale of the focused open order (null when nothing was opened).
  TfrmBillXSD* btnAddClick();

 protected:
  void showEvent(QShowEvent* e) override;
};

class TfrmQXSDDZXQK : public TfrmQOrderExecution {
  Q_OBJECT
 public:
  explicit TfrmQXSDDZXQK(QWidget* parent = nullptr) : TfrmQOrderExecution(SalesOrderQuery(), parent) {}
};

}  // namespace tovrin::queries
