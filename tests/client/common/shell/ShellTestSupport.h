#pragma once
// Fixtures of the main-window tests: a fake session on the scripted server,
// menu rights for an operator, test pages and a fake document form.
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "client/common/core/FakeAppServer.h"
#include "client/common/core/Rights.h"
#include "common/ParamList.h"
#include "client/common/shell/IBillForm.h"
#include "client/common/shell/ModuleRegistry.h"
#include "client/common/shell/TfrmMain.h"
#include "client/common/shell/TfrmNavigator.h"
#include "platform/data/DataSet.h"

namespace tovrin::test {

// The operator's menu rights: one row per code, isbj = 1.
inline void GrantRights(const QStringList& codes) {
  std::vector<QStringList> rows;
  for (const QString& c : codes) rows.push_back({c, "1", "0"});
  MenuRights().dataset().loadFromPacket(Rows({"code", "isbj", "hide"}, rows));
  MenuRights().Rebuild();
}

// The texts of the operation log rows sent to the server.
inline QStringList OperationLog(const FakeAppServer& fake) {
  QStringList out;
  for (const auto& r : fake.calls())
    if (r.name == QLatin1String("p_sys_Up_Log")) out << ParamList(r.params).value("logMsgCont");
  return out;
}

// Keeps the modules registered under the numbers (the program's own pages
// may use them) and puts them back when the test ends.
class SavedModules {
 public:
  explicit SavedModules(std::initializer_list<int> numbers) {
    for (int n : numbers) saved_.emplace_back(n, RegisteredModule(n));
  }
  ~SavedModules() {
    for (const auto& [n, m] : saved_) {
      if (m) RegisterModule(*m);
      else UnregisterModule(n);
    }
  }

 private:
  std::vector<std::pair<int, std::optional<ModuleInfo>>> saved_;
};

// The same for the form of a document type.
class SavedBillForm {
 public:
  explicit SavedBillForm(int type) : type_(type), form_(FindBillForm(type)) {}
  ~SavedBillForm() {
    if (form_) RegisterBillForm(type_, form_);
    else UnregisterBillForm(type_);
  }

 private:
  int type_;
  BillFormFactory form_;
};

// A page that counts its instances and may refuse to close.
class TestPage : public QWidget {
 public:
  static inline int alive = 0;
  static inline int created = 0;
  bool refuseClose = false;
  explicit TestPage(const QString& title = QStringLiteral("测试页面")) {
    setWindowTitle(title);
    ++alive;
    ++created;
  }
  ~TestPage() override { --alive; }

 protected:
  void closeEvent(QCloseEvent* e) override {
    if (refuseClose) e->ignore();
    else QWidget::closeEvent(e);
  }
};

// What the fake document form was told (it outlives the form).
struct BillFormLog {
  int billType = -1;
  qint64 billId = -1;
  QString module;
  bool autoPost = false, autoPrint = false, closeAfterSave = false;
  bool readOnly = true, saveEnabled = false;
  int layoutCreate = -1;  // ApplyHeaderLayout argument
  QList<int> prints;
  bool shownModal = false;
  bool destroyed = false;
};

class FakeBillForm : public QWidget, public IBillForm {
 public:
  static inline BillFormLog log;
  static inline bool saveVisible = true;
  FakeBillForm() {
    log = BillFormLog();
    setWindowTitle(Title());
  }
  ~FakeBillForm() override { log.destroyed = true; }
  QWidget* widget() override { return this; }
  QString Title() const override { return QStringLiteral("测试单据"); }
  void SetBillType(int t) override { log.billType = t; }
  void SetBillId(qint64 id) override { log.billId = id; }
  void SetModuleNo(const QString& m) override { log.module = m; }
  void SetAutoPost(bool on) override { log.autoPost = on; }
  void SetAutoPrint(bool on) override { log.autoPrint = on; }
  void SetCloseAfterSave(bool on) override { log.closeAfterSave = on; }
  void SetReadOnly(bool ro) override { log.readOnly = ro; }
  void ApplyHeaderLayout(bool create) override { log.layoutCreate = create; }
  bool SaveButtonVisible() const override { return saveVisible; }
  void SetSaveButtonEnabled(bool on) override { log.saveEnabled = on; }
  void PrintPage(int mode) override { log.prints << mode; }

 protected:
  void showEvent(QShowEvent*) override {
    if (windowModality() == Qt::ApplicationModal) {
      log.shownModal = true;
      QTimer::singleShot(0, this, &QWidget::close);
    }
  }
};

// Drops closed sub-windows and other deferred deletions.
inline void FlushDeletes() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The pages of a main window other than the navigator.
inline int OpenPages(TfrmMain& main) {
  FlushDeletes();
  return main.PageCount() - (main.Navigator() ? 1 : 0);
}

}  // namespace tovrin::test
