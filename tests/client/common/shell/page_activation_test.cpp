// A page brought to the front again among the main window's pages is
// activated again (the order queries and the document lists ask again
// after documents were saved elsewhere).
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "client/common/pages/fuBase.h"
#include "client/common/shell/TfrmMain.h"
#include "ShellTestSupport.h"

using namespace tovrin;
using namespace tovrin::test;

namespace {

class CountingPage : public TfrmBase {
 public:
  int activations = 0;
  void FormActivate() override {
    TfrmBase::FormActivate();
    ++activations;
  }
};

}  // namespace

TEST(PageActivation, SwitchingPagesActivatesThePageInFront) {
  TfrmMain main(false);
  main.show();
  auto* first = new CountingPage;
  auto* second = new CountingPage;
  main.AddPage(first, 0, "一");
  main.AddPage(second, 0, "二");
  QApplication::processEvents();
  const int before = first->activations;
  ASSERT_TRUE(first->Activated());
  QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(first->parentWidget());
  ASSERT_NE(sub, nullptr);
  main.mdiArea()->setActiveSubWindow(sub);
  QApplication::processEvents();
  EXPECT_GT(first->activations, before);
}
