#pragma once
// The module dispatcher and the document factory. Menu items, tool buttons,
// navigator tiles and the quick search call OpenModule with a module number;
// document links call OpenBill with a document type code and id.
#include <QString>

class QMdiSubWindow;
class QWidget;

namespace tovrin {

inline const QString kNoBillRightText = QStringLiteral("你没有打开这张单据的权限！");
inline const QString kNoExportRightText = QStringLiteral("没有导出EXCEL的权限");

// Opens a module: checks the operator's right (5012 and modules registered
// without a right check excepted; refusal "您没有执行该操作的权限!"), writes
// "执行菜单[caption]" to the operation log, then
//   Page    an MDI page of the main window, one per module: an open one is
//           brought to the front;
//   Dialog  created, shown modally and freed;
//   Bill    OpenBill(its type, 0);
//   Report  RunQuery(true) before showing (freed on false) or after showing
//           (closed on false), as the module was registered;
//   Action  its function.
// The system modules keep their rules: 5007 / 5008 (month / year close) need
// the books opened and no page open besides the navigator, 500404 (rebuild)
// no page open, 500403 the master-data right option 2004. After its dialog
// closed through OK, 5008 ends the program, 500404 reloads the settings and
// rights (or ends the program when that fails), 5013 refreshes the navigator.
// False when nothing was opened (refused, unknown module, query cancelled).
bool OpenModule(int moduleNo);

// Shows a page as a page of the main window (or on its own without one,
// freed when closed); the main window's sub-window, or null.
QMdiSubWindow* ShowPage(QWidget* page, int moduleNo, const QString& title);

// The document factory. Creates the form registered for the type; refuses
// with "你没有打开这张单据的权限！" without the right of the type's module
// (the module in the document type table; 5012 is not checked); sets the
// type, the id (0 = new document) and the module text; applies the header
// layout (creating it when temp/<title>.ini does not exist).
//   modal: shows the form modally and frees it; the three flags stay false.
//   not modal: AutoPost = postOnOpen, AutoPrint = printOnOpen,
//     CloseAfterSave = id > 0 or the continuous-entry option 2034 is off;
//     the form becomes a page of the main window; editable with a visible
//     save button lifts read-only and enables the button; exportOnly exports
//     through print mode 4 with sub right "89" of the module, else shows
//     "没有导出EXCEL的权限", and closes the form.
// 0 when the form was opened, -1 when refused or no form has the type (a
// known type without a form says so under 提示).
int OpenBill(int billType, qint64 billId, bool modal = false, bool postOnOpen = false, bool editable = false,
             bool printOnOpen = false, bool exportOnly = false);

}  // namespace tovrin
