#pragma once
// The goods picker "商品选择": lists goods and classes from PX_Get_Goods,
// walks the class tree or a flat list, searches by code, name, pinyin
// initials and barcode, and writes each chosen goods into consecutive rows of
// the caller's line grid by field name, from the focused row down (prices
// through GetGoodsPrice, the document's default discount, batches through
// SelectGoodsBatch for goods kept in manual batches).
//
// With a dialog answerer installed (DialogHook.h) the modal show asks
// "selectgoods" (text = the search text, buttons and values = the codes of
// the listed rows): button 0 cancels; texts name the codes to tick, or with
// no texts button n ticks row n; then the ticked rows are chosen.
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "client/bills/pickers/PickerLines.h"
#include "client/common/dialogs/TfrmBaseDialog.h"
#include "client/common/pages/PageRules.h"
#include "common/Money.h"
#include "common/ParamList.h"
#include "platform/data/DataSet.h"

class QAction;
class QLineEdit;
class QPushButton;

namespace tovrin {

class BandedGrid;

namespace bills {

// The goods picker's procedure.
inline const QString kGoodsProc = QStringLiteral("PX_Get_Goods");

inline const QString kNoSuchBarcode = QStringLiteral("无此条码商品！");
inline const QString kBarcodeIsClass = QStringLiteral("你扫描的条码在数据库中是一类商品，不能添加！");
inline const QString kChooseGoods = QStringLiteral("请选择商品");
inline const QString kChooseClass = QStringLiteral("请选择一类商品");
inline const QString kListOnlyClass = QStringLiteral("只能对一类商品进行列表！");
inline const QString kRememberLevelKey = QStringLiteral("SelectGoodsLeveal");

// Option bits of the picker (page feature numbering).
inline constexpr int kGoodsOptAdd = 4;
inline constexpr int kGoodsOptChoose = 55;
inline constexpr int kGoodsOptChooseClass = 56;  // "选中一类"
inline constexpr int kGoodsOptSelectAll = 58;

// The arguments of one call.
struct GoodsPickArgs {
  PageFeatureSet options = 0;
  int billType = 0;
  qint64 warehouseId = 0;  // -n: goods held at the partner under custody kind n
  QString searchText;
  qint64 partnerId = 0;
  bool batchOnAdd = false;
  QString billDate;        // "yyyy-mm-dd"; empty: the login date
  Money defaultDiscount;
  bool notify = false;
  QString barcode;         // SelectGoodsByCode only (untrimmed)
};

// The memory shared by every picker until the program ends.
struct GoodsPickerMemory {
  ParamList rowIndex;  // "rowindex" + class id = focused row
  qint64 classId = 0;
  QString classPath;
  static GoodsPickerMemory& instance();
  void clear() { rowIndex.clear(); classId = 0; classPath.clear(); }
};

class TfrmSelectGoods : public TfrmBaseDialog {
  Q_OBJECT
 public:
  TfrmSelectGoods(const GoodsPickArgs& args, IPickerLines* lines, QWidget* parent = nullptr);
  ~TfrmSelectGoods() override;

  const GoodsPickArgs& Args() const { return args_; }
  ParamList& Params() { return params_; }

  // ---- the query
  // Fills Params() for the current state (search box, class, list mode).
  void PrepareQuery(bool intoClass = false);
  // Runs the query into Result() and the grid; intoClass: the query follows
  // a step into a class (the search text is ignored).
  void RunQuery(bool intoClass = false);
  DataSet& Result() { return result_; }
  BandedGrid* grid() const { return grid_; }
  QLineEdit* edSearch() const { return edSearch_; }
  QPushButton* btnQuery() const { return btnQuery_; }
  QPushButton* btnAdd() const { return btnAdd_; }

  // ---- state
  qint64 ClassId() const { return classId_; }
  QString ClassPath() const { return classPath_; }
  bool ListMode() const { return listMode_; }
  bool RememberLevel() const { return remember_; }
  void SetRememberLevel(bool on);  // writes "True" / "" under SelectGoodsLeveal + operator id

  // ---- navigation and choosing (the handlers of the dialog)
  void TickRow(int row, bool on = true);
  bool RowTicked(int row) const;
  int TickedCount() const;
  void EnterRow(int row);      // double-click / Enter: a class is entered, a goods ticked and chosen
  void btnExitClick() override;  // up one level, or close
  void btnOKClick() override;  // "选中(&S)"
  // "选中一类": all goods of the focused class row or, on a goods row, of
  // the class shown; "请选择一类商品" at the top level.
  void btnClassClick();
  QPushButton* btnClass() const { return btnClass_; }
  // "列表显示": listClass 0 all goods, else that class; "层级显示" ends it.
  void SetListMode(bool on, qint64 listClass = 0);
  void ListDisplay();          // asks with the list-type chooser from the focused row
  // The write-back of the ticked rows into the line grid; false when it
  // stopped early (duplicate refused or a goods not found).
  bool WriteBack();
  // The write-back of the one row of the result (direct hits).
  bool WriteSingle();

  // Runs the dialog (or the answerer); true when goods were written.
  bool Execute();

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void buildUi();
  void buildColumns();
  void updateExitCaption();
  void rememberRow();
  void refocusRow();
  bool collectGoods(std::vector<qint64>& ids);
  void appendClassGoods(qint64 classId, std::vector<qint64>& ids);
  bool writeIds(const std::vector<qint64>& ids, bool whole);
  bool writeGoods(qint64 goodsId, int startRow);
  qint64 rowId(int row, const char* field) const;

  GoodsPickArgs args_;
  IPickerLines* lines_;
  ParamList params_;
  DataSet result_;
  BandedGrid* grid_ = nullptr;
  QLineEdit* edSearch_ = nullptr;
  QPushButton* btnQuery_ = nullptr;
  QPushButton* btnAdd_ = nullptr;
  QPushButton* btnClass_ = nullptr;
  QAction* actList_ = nullptr;
  QAction* actRemember_ = nullptr;
  qint64 classId_ = 0;
  QString classPath_;
  bool listMode_ = false;
  qint64 listClassId_ = 0;
  bool remember_ = false;
  bool shownOnce_ = false;
  std::vector<std::pair<QAction*, QPushButton*>> buttonActions_;  // the popup's entries of the buttons
  bool wrote_ = false;
  int startRow_ = 0;
};

// The picker from the goods cell: quick search text, one leaf hit is written
// without the dialog. False at once without a line grid.
bool SelectGoods(PageFeatureSet& options, int billType, qint64 warehouseId, IPickerLines* lines,
                 const QString& searchText, qint64 partnerId, bool batchOnAdd, const QString& billDate,
                 Money defaultDiscount, bool notify);
// The picker from the barcode box: "无此条码商品！", a class refused with
// "你扫描的条码在数据库中是一类商品，不能添加！", one goods written, several
// shown in the dialog. Always notifies.
bool SelectGoodsByCode(PageFeatureSet& options, int billType, qint64 warehouseId, IPickerLines* lines,
                       const QString& code, qint64 partnerId, bool batchOnAdd, const QString& billDate);

}  // namespace bills
}  // namespace tovrin
