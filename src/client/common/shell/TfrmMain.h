#pragma once
// The main window: the open pages as sub-windows of a tabbed MDI area (the
// navigator first), the menus and tool bar built from the module registry,
// the quick search, the status bar (operator, account set, working date,
// server, news) and the way in (login at the first activation) and out
// (close with the automatic backup, or exit without backup).
#include <QDate>
#include <QHash>
#include <QIcon>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSet>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;

namespace tovrin {

class TfrmNavigator;
class TNewsStrip;
struct ModuleInfo;

inline const QString kProductTitle = QStringLiteral("TovrinERP V3");
inline const QString kProductVersion = QStringLiteral("V11.0.150818");
inline const QString kExitQuestion = QStringLiteral("您确定要退出系统吗？");
inline const QString kExitNoBackupQuestion = QStringLiteral("您确定要直接退出系统吗？(不备份)");
inline const QString kAutoBackupDateName = QStringLiteral("自动备份日期");

// The program's icon, on the main window, its pages and its dialogs.
QIcon ProgramIcon();

class TfrmMain : public QMainWindow {
  Q_OBJECT
 public:
  // loginOnActivate: the first showing of the window runs the login (the
  // program); tests of the pages pass false.
  explicit TfrmMain(bool loginOnActivate = true, QWidget* parent = nullptr);
  ~TfrmMain() override;
  // The main window of the running program, or null.
  static TfrmMain* instance();

  // The title: product, version and the account set name.
  static QString MainTitle(const QString& profileName);

  // ---- the navigator (the first page; it is never closed by the user)
  void SetNavigator(TfrmNavigator* navigator);
  TfrmNavigator* Navigator() const { return navigator_; }

  // ---- pages
  // Makes the widget a page (sub-window) of the main window and shows it;
  // moduleNo > 0 keeps one page per module. The operation log gets
  // "打开窗口[title]" now and "关闭窗口[title]" when the page closes.
  QMdiSubWindow* AddPage(QWidget* page, int moduleNo, const QString& title);
  // The open page of a module, or null.
  QMdiSubWindow* FindModulePage(int moduleNo) const;
  void ActivatePage(QMdiSubWindow* sub);
  // The sub-windows open, the navigator included.
  int PageCount() const;
  QMdiArea* mdiArea() const { return mdi_; }
  // Closes the pages (not the navigator). Without force each page's close
  // query is asked and the first refusal stops (false). Errors are ignored.
  // With every page closed the pages show as tabs again and the navigator
  // fills the area.
  bool CloseAllPages(bool force);
  // 窗口 → 平铺 (tile) and 层叠 (cascade): the pages as free windows side by
  // side (every open page inside the page area) or stacked; the main window
  // keeps its size.
  void ArrangePages(bool tile);
  // 关闭窗口: closes the page in front (its close question asked); the
  // navigator stays. False when there is none or it stayed open.
  bool CloseCurrentPage();
  // The page a page was opened from (null for the navigator's and when it is gone).
  QMdiSubWindow* OpenerOf(QMdiSubWindow* sub) const { return openers_.value(sub).data(); }

  // ---- menus and rights
  // Rebuilds the menus, tool bar and navigator tiles from the registry and
  // the operator's rights: modules the operator may not open are hidden.
  void BuildMenus();
  // Reloads the operator's rights from the server and rebuilds the menus;
  // raises the server's text.
  void LoadMenuRights();
  // The menu of a family (by its caption), null when it has no items.
  QMenu* FamilyMenu(const QString& caption) const;
  QMenu* SystemMenu() const { return systemMenu_; }
  QToolBar* MainToolBar() const { return toolBar_; }

  // ---- quick search
  QLineEdit* QuickSearchBox() const { return edquery_; }
  // Opens the one module found, or offers the ones found in a menu under the
  // box; the number of modules found.
  int QuickSearch(const QString& text);
  // The choice "查客户": the partner balances page on the text. Refused
  // without the right of 300601 ("无操作权限"); a query without rows says
  // "查询无数据" and closes the page. An open page of the module is queried
  // again instead (without rows it goes back to its last text). The page
  // comes to the front with the keys on its rows. True when it shows the text.
  bool FindCustomer(const QString& text);
  // 查库存: the stock status page on the text, shown when it has rows.
  bool FindStock(const QString& text);
  QComboBox* QuickSearchKind() const { return cbquery_; }

  // ---- login
  // The login and the configuration load (RunLogin by default).
  std::function<bool(QWidget*)> loginRunner;
  // What the first activation runs: login, menu rights, password check,
  // status, start page, the wizard and the alarm book. False when the
  // program ends (login cancelled or refused).
  bool FirstActivation();
  bool Activated() const { return activated_; }
  void UpdateStatus();
  QLabel* StatusLabel(const QString& name) const;

  // ---- shut-down
  // Asks "您确定要直接退出系统吗？(不备份)"; on yes ends at once.
  void ExitWithoutBackup();
  // Ends without a question (after a refused login, a year close, ...).
  void EndProgram();
  bool Ending() const { return ending_; }
  // Runs the automatic backup when it is due; true when a backup was made.
  bool RunAutoBackup();
  // Due when the days are 0, the last date is missing, or last + days <= today;
  // a negative number of days switches the automatic backup off.
  static bool BackupDue(const QDate& last, int days, const QDate& today);
  // "<account set>.<yyyyMMdd.hhmm>.db"
  static QString BackupFileName(const QString& profile, const QDateTime& when);

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A search kind that opens a report page on the text: the module's right,
  // the page made and queried; shown with rows, "查询无数据" without.
  bool findInPage(const QString& module, const std::function<QWidget*()>& create,
                  const std::function<bool(QWidget*, const QString&, int&)>& find, const QString& text);
  QHash<int, QString> searched_;  // the last text each search kind's page shows
  void buildStatusBar();
  void shutdown();
  void addModuleAction(QMenu* menu, const ModuleInfo& m);
  void pageClosed(int moduleNo, const QString& title);
  void hideNavigatorTabClose();
  void showPagesAsTabs();
  void fillWindowMenu();
  void restoreFocus(QMdiSubWindow* sub);
  void focusQuickSearch();

  bool loginOnActivate_;
  bool activated_ = false;
  bool ending_ = false;
  QMdiArea* mdi_;
  TfrmNavigator* navigator_ = nullptr;
  QMdiSubWindow* navigatorSub_ = nullptr;
  QHash<int, QPointer<QMdiSubWindow>> modulePages_;
  // each page's opener: closing the page in front goes back to it
  QHash<QMdiSubWindow*, QPointer<QMdiSubWindow>> openers_;
  QSet<QMdiSubWindow*> closedInFront_;  // closed while in front, until deleted
  QHash<QMdiSubWindow*, QPointer<QWidget>> lastFocus_;
  QMenu* windowMenu_ = nullptr;
  QMenu* systemMenu_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  QLineEdit* edquery_ = nullptr;
  QComboBox* cbquery_ = nullptr;
  QHash<QString, QLabel*> status_;
  TNewsStrip* news_ = nullptr;
};

}  // namespace tovrin
