#pragma once
// Commissions: the scheme list 提成方案管理 (TfrmBaseTCFAGL), the statistics
// 商品销售提成统计 / 职员销售提成统计 (one declaration per mode) and the pages
// they drill into, 商品销售提成查询 and the bracket details 商品提成明细 /
// 职员提成明细.
#include "client/queries/TfrmQPage.h"

namespace tovrin::queries {

const StatsDecl& GoodsCommissionStats();     // mode 0, module 400702
const StatsDecl& EmployeeCommissionStats();  // mode 1, module 400703
const LedgerDecl& GoodsCommissionQuery();    // 商品销售提成查询
const LedgerDecl& CommissionDetail(bool byEmployee);  // 职员提成明细 / 商品提成明细

// 提成方案管理: the schemes (P_JXC_Get_Other TCFAGL); add loops the editor
// while it saves, edit opens the focused scheme, delete asks and marks it
// deleted; each success queries again.
class TfrmBaseTCFAGL : public TfrmQPage {
  Q_OBJECT
 public:
  explicit TfrmBaseTCFAGL(QWidget* parent = nullptr);
  QString GetPageTitle() const override { return QStringLiteral("提成方案管理"); }
  PageFeatureSet GetPageFeatures() const override { return FeaturesFromHalves(0x000238df, 0); }

  bool RunQuery(bool = false);
  void btnAddClick();
  void btnUpdateClick();
  void btnDelClick();

 protected:
  void FormCreate() override;
  void showEvent(QShowEvent* e) override;

 private:
  bool shownOnce_ = false;
};

}  // namespace tovrin::queries
