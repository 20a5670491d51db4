#pragma once
// The sales order pages beside the order query: the order statistics per
// goods, partner and employee (商品/单位/职员销售订单统计), the order line
// query (销售订单明细查询) and the tracking of one order's number through the
// documents made from it (销售订单跟踪).
#include "client/queries/OrderQuery.h"
#include "client/queries/TfrmQOrderQuery.h"
#include "client/queries/TfrmQPage.h"

namespace tovrin::queries {

const StatsDecl& GoodsSalesOrderStats();
const StatsDecl& PartnerSalesOrderStats();
const StatsDecl& EmployeeSalesOrderStats();

inline constexpr int kSalesOrderLinesModule = 300421;
inline constexpr int kSalesOrderTrackingModule = 300425;
const OrderQueryDecl& SalesOrderLineQuery();

class TfrmQXSDDMXCX : public TfrmQOrderQuery {
  Q_OBJECT
 public:
  explicit TfrmQXSDDMXCX(QWidget* parent = nullptr) : TfrmQOrderQuery(SalesOrderLineQuery(), parent) {}
};

// The tracking request: ";isred=" + the red filter's index and the order
// number as typed (escaped), the four selection keys of every member.
ParamList TrackingParams(const QString& orderCode, int redIndex, const QString& operatorId);
// The tracking's dialog (查询条件): the order number alone, sent as typed; a
// number of blanks only is refused ("请录入订单编号").
const FilterDecl& TrackingFilter();

class TfrmSelectItems;

class TfrmQXSDDGZ : public TfrmQPage {
  Q_OBJECT
 public:
  explicit TfrmQXSDDGZ(QWidget* parent = nullptr);
  ~TfrmQXSDDGZ() override;
  QString GetPageTitle() const override { return QStringLiteral("销售订单跟踪"); }
  PageFeatureSet GetPageFeatures() const override { return FeaturesFromHalves(0x0602000f, 0); }
  // With showDialog the number is asked first (false when cancelled).
  bool RunQuery(bool showDialog);
  void btnBillClick();
  QString OrderCode() const { return code_; }
  TfrmSelectItems* FilterDialog() const { return dialog_; }

 protected:
  void FormCreate() override;
  void showEvent(QShowEvent* e) override;

 private:
  QString code_;
  ThjLabeledComboBox* cbred_ = nullptr;
  TfrmSelectItems* dialog_ = nullptr;
};

}  // namespace tovrin::queries
