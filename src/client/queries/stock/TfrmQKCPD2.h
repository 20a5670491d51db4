#pragma once
// 库存盘点 (300512): the stored stock-taking sheets with their warehouse,
// date, creator, modifier, remark and posted state. New sheets, opening a
// sheet, its name and remark, the merge of sheets of one warehouse, the
// direct posting and the delete, each with its sub right of the page.
#include "client/queries/TfrmQPage.h"

namespace tovrin {
class TfrmSelectItems_Other5;
class TfrmBillPDD;
}  // namespace tovrin

namespace tovrin::queries {

inline constexpr int kStockTakingModule = 300512;

class TfrmQKCPD2 : public TfrmQPage {
  Q_OBJECT
 public:
  explicit TfrmQKCPD2(QWidget* parent = nullptr);
  ~TfrmQKCPD2() override;

  QString GetPageTitle() const override { return QStringLiteral("库存盘点"); }
  PageFeatureSet GetPageFeatures() const override { return FeaturesFromHalves(0x20280DF, 0); }
  // (Re)loads the list; true.
  bool RunQuery();

  // The actions; each returns the sheet form it opened where it opens one.
  TfrmBillPDD* btnAddClick();
  TfrmBillPDD* btnUpdateClick();
  void btnAddLevelClick();
  void btnBillClick();
  void btnBillSaveClick() override;
  void btnDelClick();
  // The grid's double click: the focused sheet's merge mark.
  void ToggleMark();
  void pmBillPopup() override;
  TfrmSelectItems_Other5* Dialog();

 protected:
  void FormCreate() override;
  void FormActivate() override;
  void showEvent(QShowEvent* e) override;

 private:
  TfrmBillPDD* openSheet(qint64 id, qint64 warehouse, const QString& name, const QDate& date);
  bool hasRows() const { return RowCount() > 0 && GetFocusedRow() >= 0; }
  TfrmSelectItems_Other5* dialog_ = nullptr;
  bool activated_ = false;
};

}  // namespace tovrin::queries
