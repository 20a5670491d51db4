#pragma once
// 进货订单执行情况: the purchase receipts drawn from one order, opened by
// 执行情况 of the order query; a row opens its receipt.
#include "client/queries/TfrmQPage.h"

namespace tovrin::queries {

class TfrmQJHDDZXQK : public TfrmQPage {
  Q_OBJECT
 public:
  explicit TfrmQJHDDZXQK(QWidget* parent = nullptr);
  QString GetPageTitle() const override { return QStringLiteral("进货订单执行情况"); }
  PageFeatureSet GetPageFeatures() const override { return FeaturesFromHalves(0x0202000F, 0); }

  void SetOrder(qint64 id, const QString& code);
  qint64 Order() const { return order_; }
  bool RunQuery();
  void btnBillClick();

 protected:
  void FormCreate() override;

 private:
  qint64 order_ = 0;
};

// What the view sends for an order.
ParamList ExecutionParams(qint64 orderId, const QString& operatorId);

}  // namespace tovrin::queries
