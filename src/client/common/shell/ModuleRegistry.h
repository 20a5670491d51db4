#pragma once
// The module registry: every page, dialog, document module, report and
// action of the menu registers its module number with a caption, a kind and
// a factory. The main window builds its menus, tool bar, navigator tiles and
// quick search from it, so only what exists is ever offered.
//
// Registration from a static initialiser of the page's own file:
//
//   TOVRIN_REGISTER_MODULE(1001, "商品信息", ModuleKind::Page,
//                          [] { return new TfrmBaseGoods; });
//   TOVRIN_REGISTER_REPORT(300301, "商品进货统计", ReportOrder::QueryFirst,
//                          [] { return new TfrmQSPJHTJ; },
//                          [](QWidget* p) { return static_cast<TfrmQSPJHTJ*>(p)->RunQuery(true); });
//   TOVRIN_REGISTER_BILL_MODULE(2035, "...", 72);
//   TOVRIN_REGISTER_ACTION(5005, "数据备份", [] { ShowBackupRestore(0); });
//
// The dispatcher hands every page and dialog it creates the module number as
// text before showing it: pages on the page base (TfrmBase) through
// SetModuleCode, other widgets as the dynamic property "ModuleCode".
// Dialogs also get the property "Tag" (the module number as an integer).
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

namespace tovrin {

enum class ModuleKind {
  Page,    // an MDI page, one instance per module
  Dialog,  // a modal dialog, freed after it closed
  Bill,    // a document form through OpenBill(billType, 0)
  Report,  // a page that runs its filter dialog first (RunQuery(true))
  Action,  // a function of the system (backup, close, ...)
};

// When a report page runs its query.
enum class ReportOrder {
  QueryFirst,  // RunQuery before the page is shown; shown when true, freed when false
  ShowFirst,   // shown as a page at once, then RunQuery; closed when false
};

using PageFactory = std::function<QWidget*()>;
// The report's RunQuery(showDialog = true) on the created page.
using RunQueryFn = std::function<bool(QWidget* page)>;

struct ModuleInfo {
  int number = 0;
  QString caption;
  ModuleKind kind = ModuleKind::Page;
  PageFactory create;          // Page, Dialog, Report
  RunQueryFn runQuery;         // Report
  ReportOrder order = ReportOrder::QueryFirst;
  int billType = 0;            // Bill
  std::function<void()> action;  // Action
  bool toolbar = false;        // also a button of the main tool bar
  bool noRightCheck = false;   // opened without the module right (5012)
  bool listed = true;          // offered by the menus and the quick search

  // True when the dispatcher can open it (a Bill module needs the form of its type).
  bool available() const;
};

// Adds or replaces the module of that number.
void RegisterModule(const ModuleInfo& info);
void RegisterModule(int number, const QString& caption, ModuleKind kind, PageFactory create);
void RegisterReport(int number, const QString& caption, ReportOrder order, PageFactory create, RunQueryFn runQuery);
void RegisterBillModule(int number, const QString& caption, int billType);
void RegisterAction(int number, const QString& caption, std::function<void()> action);
// Removes a module (tests).
void UnregisterModule(int number);

// The module of a number: registered ones first, then the module of a
// registered document form (by the document type table); empty when none.
std::optional<ModuleInfo> FindModule(int number);
// The module registered under the number itself (not one a document form
// brings); empty when none.
std::optional<ModuleInfo> RegisteredModule(int number);
// Every available module, ordered by family then number.
std::vector<ModuleInfo> AllModules();

// ---- families of module numbers (the menus of the main window)
struct ModuleFamily {
  int id;
  QString caption;  // menu caption
};
// The families in menu order.
const std::vector<ModuleFamily>& ModuleFamilies();
// The family of a number; 0 when it belongs to none.
int FamilyOf(int number);
std::vector<ModuleInfo> ModulesOfFamily(int family);

// ---- groups inside a family's menu: the report menu by the families of the
// modules it reports on (purchase, sales, stock, ...), in this order
struct ModuleGroup {
  int family;              // the family whose menu holds the group
  QString caption;         // submenu caption with its Alt letter ("进货报表(&J)")
  std::vector<int> heads;  // numbers and leading digits of numbers (as families are found)
};
const std::vector<ModuleGroup>& ModuleGroups();
// The group of a number (its index in ModuleGroups()); -1 when none.
int GroupOf(int number);

// ---- quick search: caption contains the text, or the pinyin initials of the
// caption contain it (case-insensitive); the caption equal to the text first,
// then captions containing it, then pinyin matches, each by number.
std::vector<ModuleInfo> FindModulesByText(const QString& text);

// A static registration (the macros below create one per use).
struct ModuleRegistration {
  explicit ModuleRegistration(const std::function<void()>& registrar) { registrar(); }
};

}  // namespace tovrin

#define TOVRIN_MODULE_CAT2(a, b) a##b
#define TOVRIN_MODULE_CAT(a, b) TOVRIN_MODULE_CAT2(a, b)
#define TOVRIN_MODULE_REG(...) \
  static const ::tovrin::ModuleRegistration TOVRIN_MODULE_CAT(tovrinModuleReg_, __COUNTER__)([] { __VA_ARGS__; })

#define TOVRIN_REGISTER_MODULE(number, caption, kind, ...) \
  TOVRIN_MODULE_REG(::tovrin::RegisterModule(number, QStringLiteral(caption), kind, __VA_ARGS__))
#define TOVRIN_REGISTER_REPORT(number, caption, order, ...) \
  TOVRIN_MODULE_REG(::tovrin::RegisterReport(number, QStringLiteral(caption), order, __VA_ARGS__))
#define TOVRIN_REGISTER_BILL_MODULE(number, caption, billType) \
  TOVRIN_MODULE_REG(::tovrin::RegisterBillModule(number, QStringLiteral(caption), billType))
#define TOVRIN_REGISTER_ACTION(number, caption, ...) \
  TOVRIN_MODULE_REG(::tovrin::RegisterAction(number, QStringLiteral(caption), __VA_ARGS__))
