#pragma once
// TfrmBase: the root of every page. It keeps the page's parameter list, the
// module number the dispatcher set, the read-only and first-activation flags
// and a scratch dataset, and offers the operator helpers, document numbers,
// the editor binding, the print variables and the page's progress window.
//
// Life cycle: FormCreate runs from the constructor of the concrete page
// (pages call it at the end of their own constructor through Create()), the
// first activation (first show or window activation) runs FormActivate once
// and sets Activated(); closing runs FormCloseQuery (false keeps the page
// open) and FormClose; an MDI page (the widget of a QMdiSubWindow) writes
// the operation-log rows "打开窗口[...]" at its first activation and
// "关闭窗口[...]" when it closes, and is freed with its sub-window.
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "common/ParamList.h"
#include "platform/data/DataSet.h"

class QEventLoop;

namespace tovrin {

// The print variables every page and dialog starts with: company data, the
// operator and the print date, then "caption=shown text" of every labeled
// control below headerControl (none when null). Dialogs (TfrmBaseDialog)
// print with these lines directly.
QStringList BasePrintVariableLines(QWidget* headerControl);
// The print variables of the labeled controls below headerControl that are
// hidden (a layout made without a template leaves them out).
QStringList HiddenPrintVariables(QWidget* headerControl);

class TfrmBase : public QWidget {
  Q_OBJECT
  // The dispatcher and the document factory write it through the property
  // system too ("ModuleCode"), so every page that has a base receives it.
  Q_PROPERTY(QString ModuleCode READ ModuleCode WRITE SetModuleCode)
 public:
  explicit TfrmBase(QWidget* parent = nullptr);
  ~TfrmBase() override;

  // ---- state
  // The page's name=value parameter list (names ignore case; an empty value removes the line).
  ParamList& Params() { return params_; }
  // The module number as text, set by the dispatcher before the page shows; empty on drill-down pages.
  QString ModuleCode() const { return moduleCode_; }
  void SetModuleCode(const QString& code) { moduleCode_ = code; }
  // The module of the page a drill-down page was opened from (its own
  // ModuleCode stays empty): its sub rights are those of that module.
  QString OpenedFrom() const { return openedFrom_; }
  void SetOpenedFrom(const QString& module) { openedFrom_ = module; }
  // The module whose rights guard the page: its own, else the opener's.
  QString RightModule() const { return moduleCode_.trimmed().isEmpty() ? openedFrom_ : moduleCode_; }
  // HasRight of the page's module (or the opener's module on a drill-down page).
  bool HasPageRight(const QString& sub, const QString& caption = QString(), bool raiseOnRefusal = false) const;
  // True from the end of the page's first activation.
  bool Activated() const { return activated_; }
  bool IsReadOnly() const { return readOnly_; }
  // Free for a page's own queries.
  DataSet& cdsBaseTemp() { return cdsBaseTemp_; }

  // ---- operator
  static QString GetOperatorId();
  static QString GetOperatorName();
  static bool IsAdmin();

  // ---- document numbers
  // The next number of the document type for the date "yyyy-mm-dd": the
  // procedure p_sys_Get_BillAutoCode (BillType, BillDate, jiqiid = this
  // workstation's client id) returns the number format (SNFormat) and the
  // sequence number (MaxNo), formatted by FormatBillCode. Without a sequence
  // number the highest number of the same prefix in djIndex plus one is
  // taken. Empty while automatic numbering is off or no format is set.
  // Server failures are raised.
  QString GetNextBillCode(int billType, const QString& date);
  static QString FormatBillCode(qint64 sequence, const QString& format, const QDate& date);
  static inline const QString kBillCodeProc = QStringLiteral("p_sys_Get_BillAutoCode");

  // ---- editor binding (controls/EditorBinding.h over this page)
  void CollectEditorValues(ParamList& list, bool prepare = false);
  void LoadEditorsFromDataset(DataSet& dataset);
  // Read-only on every labeled editor of the page; keeps IsReadOnly().
  // Document forms extend it and call the base first.
  virtual void SetReadOnly(bool readOnly);

  // ---- print variables
  // The one-record print header: BasePrintVariableLines, then the lines of AddPrintVariables.
  QStringList PrintVariableLines(QWidget* headerControl);
  void BuildPrintVariables(QWidget* headerControl, DataSet& header);
  // Hook for the page's own "name=value" lines; empty in the base.
  virtual void AddPrintVariables(QStringList& lines);

  // ---- progress window (dialogs/TfrmProgressor.h over this page)
  void ShowProgress(const QString& message, int mode = 0, double max = 100);
  void StepProgress(double position);
  virtual void HideProgress();

  // ---- life cycle hooks
  virtual void FormCreate() {}
  virtual void FormActivate();
  virtual bool FormCloseQuery() { return true; }
  virtual void FormClose() {}
  // A page brought to the front again gets the keys back where they were
  // when it was left, unless it puts them in a place of its own here (and
  // returns true).
  virtual bool TakeKeysOnReturn() { return false; }

  // Shows the page as an application-modal window until it is closed;
  // `shown` runs right after the show.
  void ExecModal(const std::function<void()>& shown = {});
  // While ExecModal runs: closing the page ends it.
  bool InModalRun() const { return modalLoop_ != nullptr; }

 protected:
  void showEvent(QShowEvent* e) override;
  void changeEvent(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  // Tab and Shift+Tab go round the page's own editors: a page of the main
  // window never hands the keys to the main window's tool bar.
  bool focusNextPrevChild(bool next) override;
  void firstActivation();

  bool readOnly_ = false;

 private:
  ParamList params_;
  QString moduleCode_;
  QString openedFrom_;
  bool activated_ = false;
  bool closed_ = false;  // closed since the last show
  bool closeLogged_ = false;  // its closing is in the operation log
  DataSet cdsBaseTemp_;
  QEventLoop* modalLoop_ = nullptr;
};

}  // namespace tovrin
