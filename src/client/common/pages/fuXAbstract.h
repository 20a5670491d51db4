#pragma once
// TfrmXAbstract: the grid page, base of every list page, report page and
// document form. It holds a title panel (lbltitle), a tool bar whose buttons
// the page feature set shows, a condition panel (panBillTitle) for the
// page's own editors, an optional tree panel (pnTree with tvMenu), and an
// upper grid (dbX) with a lower grid (dbX2) that appears on first use.
//
// Every cell, row, column and view operation works on the current grid: the
// upper one unless SelectGrid(1) made the lower one current. The banded view
// of a grid is the BandedGrid itself (CurrentView() == CurrentGrid()).
//
// Concrete pages override GetPageTitle and GetPageFeatures, build their
// columns in FormCreate (or after Create()) and call Create() once at the end
// of their constructor:
//
//   class TfrmQSPXSTJ : public TfrmXAbstract {
//     QString GetPageTitle() const override { return "商品销售统计"; }
//     PageFeatureSet GetPageFeatures() const override { return MakeFeatures({3, 17, 26}); }
//     void FormCreate() override { TfrmXAbstract::FormCreate(); AddBand(...); AddColumn(...); }
//   public:
//     TfrmQSPXSTJ() { Create(); }
//   };
#include <QHash>
#include <QKeySequence>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "client/common/pages/PageRules.h"
#include "client/common/pages/StandardColumns.h"
#include "client/common/pages/fuBase.h"
#include "platform/data/Value.h"
#include "platform/grid/GridModel.h"
#include "platform/print/PrintEngine.h"

class QAction;
class QCheckBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QMenu;
class QSplitter;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

namespace tovrin {

class BandedGrid;

// The configured hot keys of the grid pages (vuro3config.ini section
// "HotKey": Refresh, Draft, SavePrint, Post, Print as key texts such as "F5").
struct PageHotKeys {
  QKeySequence refresh{Qt::Key_F5};
  QKeySequence draft{Qt::Key_F6};
  QKeySequence savePrint{Qt::Key_F7};
  QKeySequence post{Qt::Key_F8};
  QKeySequence print{Qt::Key_F9};
};
PageHotKeys LoadPageHotKeys();

// Installs the program's one key-release watcher that runs the hot keys of
// the page a release happens in (once; later calls do nothing).
void InstallKeyReleaseRelay();

// Asks for the file name of an export ("save as" dialog); through the dialog
// answerer (kind "savefile", values {suggested}) texts[0] is the name. Empty
// when cancelled.
QString AskSaveFileName(const QString& caption, const QString& suggested, const QString& filter,
                        QWidget* parent = nullptr);
// Asks for a file to read ("open" dialog) starting in `folder` (empty: the
// last one); through the dialog answerer (kind "openfile", values {folder})
// texts[0] is the name. Empty when cancelled.
QString AskOpenFileName(const QString& caption, const QString& filter, QWidget* parent = nullptr,
                        const QString& folder = QString());

// Texts of the grid page.
inline const QString kSmartFilterCaption = QStringLiteral("启用智能过滤");
inline const QString kSmartFilterKey = QStringLiteral("qiyongzhinengguolv");
inline const QString kTreeWidthKey = QStringLiteral("TreeWidth");
inline const QString kReceivingText = QStringLiteral("正在接收数据，请稍等......");
inline const QString kExportCaption = QStringLiteral("转成Excel(&E)");
inline const QString kExportRight = QStringLiteral("89");
inline const QString kOtherPartnerName = QStringLiteral("其它单位");
inline const QString kOtherDepartmentName = QStringLiteral("其它部门");
inline const QString kOtherEmployeeName = QStringLiteral("其它职员");

class TfrmXAbstract : public TfrmBase {
  Q_OBJECT
 public:
  explicit TfrmXAbstract(QWidget* parent = nullptr);
  ~TfrmXAbstract() override;

  // Runs FormCreate once; concrete pages call it at the end of their constructor.
  void Create();

  // ---- what every page overrides
  virtual QString GetPageTitle() const { return QString(); }
  virtual PageFeatureSet GetPageFeatures() const { return 0; }
  QString PageTitle() const;  // the title label's text (the key of layouts, INI section and print template)

  // ---- page mode and counters
  // 0 new, 1 draft, 2 posted.
  void SetDraftMode(int mode) { pageMode_ = mode; }
  int PageMode() const { return pageMode_; }

  // ---- grids
  void SelectGrid(int index);  // 0 upper, 1 lower (the first selection of the lower one splits the page)
  int SelectedGrid() const { return current_; }
  bool LowerGridShown() const { return split_; }
  BandedGrid* CurrentGrid() const;
  BandedGrid* CurrentView() const { return CurrentGrid(); }
  BandedGrid* dbX() const { return grids_[0]; }
  // The lower grid, made when first asked for (most pages never show it).
  BandedGrid* dbX2() const;
  BandedGrid* dbX2IfMade() const { return grids_[1]; }  // null while never asked for
  // 0 the data-aware view on cdsx, 1 the unbound view; with the standard view settings.
  void SetGridMode(int mode);
  QStringList FieldList() const;

  // ---- columns
  // Adds a band to the current view, visible when width > 0; reset first
  // removes all bands, columns and rows, turns the band headers off and keeps
  // the first band fixed at the left.
  int AddBand(const QString& caption, int width, bool reset = false);
  // Adds a column from its tagged caption (width 0: hidden for good; a shown
  // column is at least 10 pixels per caption byte wide). The field name
  // defaults to the caption. The returned column stays valid while the view's
  // columns are not reset; change Tag and visibility through the grid.
  GridColumn* AddColumn(const QString& taggedCaption, const QString& fieldName, bool editable = false,
                        int width = 80, int band = 0);
  QString GetColumnFieldName(int index) const;
  QString GetColumnCaption(const QString& fieldName) const;  // "" when there is no such column
  bool HasColumn(const QString& fieldName) const;
  bool IsColumnVisible(const QString& fieldName) const;
  void FocusColumn(const QString& fieldName);  // never column 0

  // The standard column sets, captions from the shared base-field captions,
  // widths by the operator's field rights. showAll false: the main columns
  // shown, the secondary ones hidden and offered in the column dialog (Tag 110).
  virtual void AddGoodsColumns(int band, bool showAll = false);
  virtual void AddGoodsExtraColumns(int band);  // the secondary goods columns, hidden (Tag 110)
  virtual void AddWarehouseColumns(int band, bool showAll = false);
  // One side's warehouse of a two-warehouse line (a transfer): prefix + "ckbh"
  // (side + the warehouse code caption, by the code's field right, starting
  // hidden) and prefix + "ckqm" (side + the name caption).
  void AddWarehouseSideColumns(int band, const QString& side, const QString& prefix);
  virtual void AddPartnerColumns(int band, bool showAll = false);
  virtual void AddDepartmentColumns(int band, bool showAll = false);
  virtual void AddEmployeeColumns(int band, bool showAll = false);
  virtual void AddAccountColumns(int band, bool showAll = false);
  // One set of the standard column table (StandardColumns.h).
  void AddStandardColumns(StandardColumnSet set, int band, bool showAll);

  // ---- rows and cells of the current view
  int RowCount() const;
  void SetRowCount(int count);  // 0 empties the view
  int GetFocusedRow() const;    // -1 when empty; row 0 is focused when none is
  void SetFocusedRow(int row);  // ignored outside the view
  // Raises "第" + row + "/" + count + "行索引越界 " + field for a bad row and
  // "第" + column + "/" + column count + "列索引越界 " + field for a field that
  // is no column; an empty number cell reads 0, an empty text cell "".
  Value GetCellValue(const QString& fieldName, int row) const;
  void SetCellValue(const QString& fieldName, int row, const Value& value);  // write errors swallowed
  double SumColumn(const QString& fieldName) const;

  // ---- datasets into the grid
  // Copies the dataset's records (its filtered, ordered view) into the current
  // unbound view by field name. clear: the view is emptied and filled from
  // row 0. Without clear the rows stay: the view grows by the record count
  // and the records go, from the focused row on, only into free rows (no
  // goods and nothing typed, IsFreeGridRow); the focused row does not move.
  // Zeros of shown number columns stay blank; the id fields sp_id, dw_id,
  // ck_id, bm_id and zy_id fill the columns of their cached record. Shows
  // "正在接收数据，请稍等......" above 100 records. False when the dataset
  // is closed or empty.
  bool LoadDatasetToGrid(DataSet& dataset, bool clear);
  // The same starting at row 0; a partner, department or employee id the
  // local cache lacks names its row "其它单位", "其它部门", "其它职员".
  bool FillGridFromDataset(DataSet& dataset, bool clear);

  // ---- grid data for saving
  // The current view as a data packet: one text field per column named by
  // its field name, the rows the filter row passes, rows whose first four
  // cells are blank left out, empty number cells "0". Raises "无数据".
  QByteArray GetGridData() const;
  QByteArray GetUpperGridData();  // the grid selection is restored afterwards
  QByteArray GetLowerGridData();

  // ---- tool buttons and menu
  // The tool (button or popup item) of a name (PageToolDecls); null for an unknown name.
  QAction* Tool(const QString& name) const;
  QToolButton* ToolButton(const QString& name) const;
  void ApplyPageFeatures();           // shows the tools by GetPageFeatures
  virtual void ArrangeToolButtons();  // lays the tool bar out after visibility changes
  // Rebuilds the grid popup from the visible, enabled tools, then "转成Excel(&E)"
  // with right "89". Forms override it, call the base and append their items.
  virtual void pmBillPopup();
  QMenu* pmBill() const { return pmBill_; }
  QAction* ExportAction() const { return exportAction_; }

  // ---- handlers of the base
  // Closes the page (Esc too); ignored while the data module's exit debounce runs.
  virtual void btnExitClick();
  // Prints with the page's print mode when the sender is a shown, enabled tool (or none).
  virtual void btnPrintClick(QAction* sender = nullptr);
  virtual void btnBillSaveClick();         // SavedBillCount + 1; DraftChangeState 1 -> 2
  virtual void btnBillSaveToDraftClick();  // SavedBillCount + 1; DraftChangeState = 2
  virtual void btnSavePrintClick();        // as btnBillSaveClick
  // The column configuration of the current view, then SaveGridLayout when confirmed.
  virtual void btnColConfigureClick();
  // Exports the current view to a workbook whose name is asked (title as the
  // suggested name) with a progress bar. Right "89" of the module.
  virtual void ExportToExcel();
  // The export itself (no dialogs); raises the writer's error.
  void ExportCurrentView(const QString& path);

  // ---- layouts
  // Saves / restores the current view's layout under the title (pages with
  // other keys override them).
  virtual void SaveGridLayout();
  virtual bool LoadGridLayout();

  // ---- keys
  // The result grid takes the keys on its focused row (row 0 after a
  // query, also when it is empty); false while it is hidden or shows no
  // rows. Report pages call it
  // after each query, and the first activation does while
  // FocusesResultsOnOpen().
  bool FocusResults();
  virtual bool FocusesResultsOnOpen() const { return true; }
  // A key pressed in grid 0 or 1 before the grid sees it; true when the
  // page took it (the document forms' keys between their two grids).
  virtual bool GridKeyPress(int grid, QKeyEvent* e) {
    (void)grid;
    (void)e;
    return false;
  }

  // ---- tree panel of report pages
  virtual void ShowTree(bool show);
  bool IsTreeVisible() const;
  // The tree panel's width while none is stored under the page title.
  void SetTreeWidthDefault(int width) { treeWidthDefault_ = width; }
  virtual void LoadTreeData() {}
  virtual void TreeNodeChange(QTreeWidgetItem* node) { (void)node; }
  static qint64 TreeNodeId(const QTreeWidgetItem* node);  // the node's record id

  // ---- printing
  // Builds the header (print variables of panBillTitle) and the detail
  // (BuildPrintDetail), then prints by mode: 0 print, 1 quick print, 2
  // preview, 3 template design, 4 export; template = the title.
  virtual print::PrintResult PrintPage(int mode);
  // "行号" plus the columns whose Tag tens digit is 1 (BuildGridPrintDetail).
  virtual void BuildPrintDetail(DataSet& detail);
  virtual void FillAccountPrintData(DataSet&) {}
  virtual void FillAccountPrintData2(DataSet&) {}
  // The further tables printed under the detail (none here).
  struct PrintSectionRows {
    QString caption;
    std::unique_ptr<DataSet> rows;
  };
  virtual std::vector<PrintSectionRows> BuildPrintSections() { return {}; }
  // Writes print.ini [PRINT] OUTEXCEL "YES"/"NO" by the module's right "89".
  void AddPrintVariables(QStringList& lines) override;
  // The mode btnPrintClick uses: 1 with the local quick print, else 2 (preview).
  virtual int PrintMode() const;

  // ---- smart filter (the grid's filter row)
  QCheckBox* cbqiyongzhinengguolv() const { return cbSmartFilter_; }
  void SetSmartFilter(bool on);

  // ---- components
  QLabel* lbltitle() const { return lbltitle_; }
  QFrame* panTitle() const { return panTitle_; }
  QWidget* panBtn() const { return panBtn_; }
  QWidget* panBillTitle() const { return panBillTitle_; }
  // The condition panel's height as the page gives it (0: as its contents need).
  void SetStripHeight(int height);
  QVBoxLayout* panBillTitleLayout() const { return panBillTitleLayout_; }
  QWidget* pnTree() const { return pnTree_; }
  QTreeWidget* tvMenu() const { return tvMenu_; }
  DataSet& cdsx() { return cdsx_; }
  DataSet& cdsDown() { return cdsDown_; }
  DataSet& cdsTV() { return cdsTV_; }
  static GridRowStyle ClassRowStyle();  // cxStyle11: black text without the row tint
  static GridRowStyle RedRowStyle();    // cxStyle16: red text
  static GridRowStyle LightBlueRowStyle();  // cxStyle3: black text on light blue

  // ---- life cycle
  void FormCreate() override;
  void FormActivate() override;
  bool FormCloseQuery() override;
  virtual void FormKeyDown(QKeyEvent* e);
  virtual void FormKeyUp(QKeyEvent* e);

 signals:
  void gridSelected(int index);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void buildLayout();
  BandedGrid* makeGrid(int k);
  void buildTools();
  void placeSmartFilter();
  void showPopup(const QPoint& globalPos, bool byKeys = false);
  bool triggerMnemonic(int key);
  bool loadRows(DataSet& ds, bool clear, int startRow, bool nameMissing);
  void fillCached(BandedGrid* grid, DataSet& ds, const std::vector<int>& records, bool nameMissing);
  void addBaseColumn(const QString& kind, const QString& code, const QString& field, const QString& tags,
                     int width, int band, bool secondary, bool showAll, bool rightChecked,
                     const QString& fallback = QString());
  QByteArray gridData(int index);

  BandedGrid* grids_[2] = {nullptr, nullptr};
  int current_ = 0;
  bool split_ = false;
  int treeWidthDefault_ = 195;
  bool created_ = false;
  int pageMode_ = 0;
  QSplitter* gridSplitter_ = nullptr;
  QSplitter* treeSplitter_ = nullptr;
  QFrame* panTitle_ = nullptr;
  QLabel* lbltitle_ = nullptr;
  QWidget* panBtn_ = nullptr;
  QHBoxLayout* panBtnLayout_ = nullptr;
  QWidget* panBillTitle_ = nullptr;
  QVBoxLayout* panBillTitleLayout_ = nullptr;
  QWidget* pnTree_ = nullptr;
  QTreeWidget* tvMenu_ = nullptr;
  QCheckBox* cbSmartFilter_ = nullptr;
  QMenu* pmBill_ = nullptr;
  QAction* exportAction_ = nullptr;
  QHash<QString, QAction*> tools_;
  QHash<QString, QToolButton*> buttons_;
  PageHotKeys hotKeys_;
  DataSet cdsx_, cdsDown_, cdsTV_;
};

// Prints a page's detail with the print variables of its header control
// under the template `title` by print mode (TfrmXAbstract::PrintPage for
// pages without a grid); a failure the engine did not show is logged under
// "ErrorLog" and returned, for the page to show.
print::PrintResult PrintPageData(TfrmBase& page, QWidget* headerControl, const DataSet& detail,
                                 const QStringList& defaultColumns, const QString& title, int mode,
                                 const QList<print::PrintSection>& sections = {},
                                 const QList<print::DetailFormat>& formats = {});

}  // namespace tovrin
