#pragma once
// The execution page of an order (进货订单执行情况, 销售订单执行情况): the
// documents drawn from one order, opened by 执行情况 of the order query; a
// row opens its document, a red-word row is drawn in red.
#include "client/queries/OrderQuery.h"
#include "client/queries/TfrmQPage.h"

namespace tovrin::queries {

class TfrmQOrderExecution : public TfrmQPage {
  Q_OBJECT
 public:
  explicit TfrmQOrderExecution(const OrderQueryDecl& decl, QWidget* parent = nullptr);
  QString GetPageTitle() const override { return decl_.executionTitle; }
  PageFeatureSet GetPageFeatures() const override { return kOrderExecutionFeatures; }

  void SetOrder(qint64 id, const QString& code);
  qint64 Order() const { return order_; }
  bool RunQuery();
  void btnBillClick();

 protected:
  void FormCreate() override;

 private:
  OrderQueryDecl decl_;
  qint64 order_ = 0;
};

}  // namespace tovrin::queries
