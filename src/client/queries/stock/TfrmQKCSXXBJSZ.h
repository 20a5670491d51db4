#pragma once
#include <vector>
// 库存上下限报警设置: the goods of a class level with their upper and lower
// limit of the alarm mode (the whole stock, or the chosen warehouse); 报警设置
// (or a double click on a goods row) sets the limits of the focused goods,
// or after "是否对某类商品设置上下限？" of every goods of a class, through
// the value editor's page 5 and one server call.
#include "client/queries/TfrmQClassPage.h"
#include "client/queries/stock/StockLimits.h"

namespace tovrin {
class TfrmBaseSet;
}

namespace tovrin::queries {

class TfrmSelectAlarm;

class TfrmQKCSXXBJSZ : public TfrmQClassPage {
  Q_OBJECT
 public:
  explicit TfrmQKCSXXBJSZ(QWidget* parent = nullptr);
  ~TfrmQKCSXXBJSZ() override;

  QString GetPageTitle() const override { return QStringLiteral("库存上下限报警设置"); }
  PageFeatureSet GetPageFeatures() const override { return FeaturesFromHalves(0x04020a4f, 0); }

  bool RunQuery(bool showDialog, const QString& allFilter = QString());
  // 报警设置 on the focused row; true when limits were saved.
  bool btnUpdateClick();
  void btnDownLevelClick() { EnterFocusedClass(); }
  void LoadTreeData() override;
  TfrmSelectAlarm* FilterDialog() const { return dialog_; }
  TfrmBaseSet& LimitEditor();

 protected:
  void FormCreate() override;
  void showEvent(QShowEvent* e) override;
  void Requery(const QString& allFilter) override { RunQuery(false, allFilter); }

 private:
  bool saveSelected(const std::vector<int>& rows);
  TfrmSelectAlarm* dialog_ = nullptr;
  TfrmBaseSet* editor_ = nullptr;
  AlarmMode mode_ = AlarmMode::Whole;
  QString warehouseKey_;
  bool shownOnce_ = false;
};

}  // namespace tovrin::queries
