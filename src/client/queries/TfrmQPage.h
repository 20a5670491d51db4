#pragma once
// What the report pages share on top of the grid page: the title strip of
// labeled labels, the guarded query (progress window, failures shown, the
// request sent from a copy so nothing the server writes back is resent),
// the row styles by the first column, print errors shown, and opening a
// page as a page of the main window.
#include <QHash>
#include <QTimer>
#include <functional>

#include "client/common/pages/fuXAbstract.h"
#include "client/queries/ReportDecl.h"
#include "client/queries/RowFigures.h"

class QHBoxLayout;

namespace tovrin {
class ThjLabeledLabel;
class ThjLabeledComboBox;
}  // namespace tovrin

namespace tovrin::queries {

inline const QString kQueryingText = QStringLiteral("系统正在处理中，请等待.....");

class TfrmQPage : public TfrmXAbstract {
  Q_OBJECT
 public:
  explicit TfrmQPage(QWidget* parent = nullptr);

  // The title-strip label of a name ("lbDate", "lbwldw", ...); null when absent.
  ThjLabeledLabel* Label(const QString& name) const { return labels_.value(name); }
  QString LabelText(const QString& name) const;
  QStringList LabelNames() const { return labels_.keys(); }
  void SetLabelText(const QString& name, const QString& text);

  // The focused row's text of a field ("" when none).
  QString FocusedText(const QString& field) const;

  // The last request as it was sent (name=value text).
  QString SentText() const { return sent_; }

  // Prints; a failure the print engine did not show is shown.
  void btnPrintClick(QAction* sender = nullptr) override;
  // Whether the last print went through (not cancelled, not failed).
  bool PrintSucceeded() const { return printOk_; }
  // 查看单据: the focused row's document (djType, id > 0), while the sender
  // (when a tool) and btnBill are shown and enabled and the grid has rows.
  void OpenFocusedDocument(QAction* sender = nullptr);

  // The records of the selected rows in the order shown; the focused row
  // when no row is selected (none on an empty grid).
  std::vector<int> SelectedRecords();
  // Several rows may be selected (with Ctrl and Shift).
  void AllowRowSelection();

  // Shows a page as a page of the main window (on its own without one).
  static void ShowAsPage(QWidget* page, const QString& title);
  // Closes the page without the exit debounce (the caller took it).
  void ClosePage();

  // The timer of the query after saves elsewhere (RequeryAfterSaves).
  QTimer* SavesTimer() { return &savesTimer_; }
  // Documents were saved since this page's last query (a page that watches saves).
  bool SavesPending() const;

 protected:
  ThjLabeledLabel* AddStripLabel(const QString& name, const QString& caption);
  ThjLabeledComboBox* AddStripCombo(const QString& name, const QString& caption, const QStringList& items);
  // A strip combo starting at `start`: once the page is active a change asks
  // again (`requery`), and with a store key its index is written under the
  // page title.
  ThjLabeledComboBox* AddStripCombo(const QString& name, const QString& caption, const QStringList& items, int start,
                                    const QString& storeKey, std::function<void()> requery);
  QHBoxLayout* strip() const { return strip_; }
  // The unbound view with a fixed first band and "band2", the filter row,
  // the cost mask of the operator and the row style of the first column
  // above 0: red documents the red style (redRows), else class rows the
  // class style where that column is sonnum, or whatever it is with
  // markedRows (the reversed documents of a list drawn in the class style);
  // other rows plain. A summary flag (above 0) in the first column gives its
  // row the light grey summary background instead.
  void PrepareGrid(bool redRows, bool markedRows = false, int summaryFlag = 0);
  static GridRowStyle SummaryRowStyle();  // background 12898512 (a Windows colour value)
  void AddDeclaredColumn(const ColumnDecl& c, int band);
  // Plain columns and the standard column sets in order.
  void AddGridItems(const std::vector<LedgerItem>& items);
  // The prices of every row by the rules (DerivePrice), in one grid update.
  void DerivePrices(const std::vector<DerivedPrice>& rules);
  // The declared figures of every row (and the shares of the page's sums), in one grid update.
  void DeriveRowFigures(const RowFigures& figures);
  // The title-strip labels of the dialog's pickers that have one.
  void AddPickerLabels(const FilterDecl& filter);
  // Their texts for a dialog's result.
  void SetPickerLabels(const FilterDecl& filter, const FilterResult& result);
  // Sends the request (a copy of `params`), loads the packet into cdsx()
  // and the grid, as `load` declares: the progress window while it runs
  // (closed in every case), the grid emptied first or its rows kept until
  // the answer replaces them. A failure is shown and gives false; an
  // emptied grid stays empty, a kept one (and cdsx()) as it was.
  bool Fetch(const QString& proc, const ParamList& params, QueryLoad load = kProgressEmptied);
  // The same for a client statement (ExecQuery).
  bool FetchSql(const QString& sql, QueryLoad load = kProgressEmptied);
  // The same for the tree dataset.
  bool FetchTree(const ParamList& params);
  // Writes a combo's index in the section of the page's own title.
  void StoreComboIndex(const QString& key, int index);
  // The sub right that shows 打印 when the page is first shown (none: the
  // tool stays as the feature set left it).
  void SetPrintRight(const QString& sub) { printRight_ = sub; }
  void showEvent(QShowEvent* e) override;
  // Documents saved elsewhere since this page's last query: coming back to
  // the page asks again once, a second later. Each page counts for itself,
  // so another page that asked again meanwhile changes nothing.
  void RequeryAfterSaves(std::function<void()> requery);
  // Every save so far is seen (each query of such a page calls it first).
  void SavesSeen();
  void FormActivate() override;

 private:
  // Runs the request into `answer` and loads it (see Fetch).
  bool load(QueryLoad how, const std::function<void(DataSet& answer)>& request);

  QHash<QString, ThjLabeledLabel*> labels_;
  QHBoxLayout* strip_ = nullptr;
  QString sent_;
  QString printRight_;
  bool printRightApplied_ = false;
  bool printOk_ = false;
  QTimer savesTimer_;
  std::function<void()> savesRequery_;
  qint64 savesSeen_ = 0;
};

}  // namespace tovrin::queries
