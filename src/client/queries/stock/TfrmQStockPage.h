#pragma once
// A stock page by its StockPageDecl (库存状况表, 虚拟库存查询): the stock
// per goods class or goods at one warehouse or all. A class page of the
// report framework: the levels, the list and quick find are the class
// page's; the warehouse box, the quantity filter and, as declared, 包含停用
// and the reference price are its strip; each level keeps the row that was
// focused when it was left. From a goods row it opens the goods ledger, the
// auxiliary-unit ledger and the goods' distribution over the warehouses.
#include <QHash>

#include "client/queries/TfrmQClassPage.h"
#include "client/queries/stock/StockPages.h"

class QCheckBox;

namespace tovrin {
class ThjLabeledButtonEdit;
class ThjLabeledComboBox;
}  // namespace tovrin

namespace tovrin::queries {

class TfrmSelectItems;
class TfrmQLedger;
class TfrmQList;

class TfrmQStockPage : public TfrmQClassPage {
  Q_OBJECT
 public:
  explicit TfrmQStockPage(const StockPageDecl& decl, QWidget* parent = nullptr);
  ~TfrmQStockPage() override;

  QString GetPageTitle() const override { return decl_.title; }
  PageFeatureSet GetPageFeatures() const override { return decl_.features; }
  const StockPageDecl& Decl() const { return decl_; }

  // With showDialog the filter dialog first (false when cancelled); a quick
  // find gives allFilter once.
  bool RunQuery(bool showDialog, const QString& allFilter = QString());

  void btnDownLevelClick();         // a class row opens its class, a goods row its ledger
  TfrmQLedger* btnQListClick();     // 明细账本: the declared detail, else the goods ledger
  // The ledger of the focused goods row at the page's warehouse, when the tool is usable.
  TfrmQLedger* OpenLedger(const LedgerDecl& ledger, const QString& tool);
  TfrmQLedger* btnSelecAllClick();  // 副单位明细
  void btnAddClick();               // 商品分布
  // 批次详情 of the book difference: the focused goods' batches in the chosen warehouse.
  void ShowWarehouseBatches();
  void ShowBatchDetails();          // 批次详情
  TfrmQList* OpenBatchList();       // 批次列表 (null when the chooser was cancelled)
  void LoadTreeData() override;

  TfrmSelectItems* FilterDialog() const { return dialog_; }
  ThjLabeledButtonEdit* edStock() const { return edStock_; }
  QCheckBox* cbisstop() const { return cbisstop_; }
  ThjLabeledComboBox* cbckj() const { return cbckj_; }
  ThjLabeledComboBox* cbqty() const { return cbqty_; }
  // The reference price codes of cbckj's items.
  const std::vector<PriceChoice>& Prices() const { return prices_; }
  qint64 WarehouseId() const;

 protected:
  void FormCreate() override;
  // The saved layout; a layout that hides the reference price's three columns hides 参考单价 too.
  bool LoadGridLayout() override;
  void showEvent(QShowEvent* e) override;
  void Requery(const QString& allFilter) override { RunQuery(false, allFilter); }

 private:
  // The warehouse picker of the page's box or of its dialog's warehouse:
  // classes and all, the typed text as its search; a choice sets the box
  // (the page's box then queries again).
  void pickWarehouse(ThjLabeledButtonEdit* box, bool requery);

  const StockPageDecl& decl_;
  TfrmSelectItems* dialog_ = nullptr;
  ThjLabeledButtonEdit* edStock_ = nullptr;
  QCheckBox* cbisstop_ = nullptr;
  ThjLabeledComboBox* cbckj_ = nullptr;
  ThjLabeledComboBox* cbqty_ = nullptr;
  std::vector<PriceChoice> prices_;
  QHash<qint64, int> levelRow_;  // the focused row per class level
  qint64 shownClass_ = -1;       // the class the grid shows
  bool shownOnce_ = false;
};

}  // namespace tovrin::queries
