// Every module of the menu opened as the administrator on a fresh
// demonstration set: each opens without an error, and each page that lists
// stored data shows rows.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSet>
#include <QTimer>

#include "client/common/core/SysConfig.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/shell/Dispatcher.h"
#include "client/common/shell/ModuleRegistry.h"
#include "client/common/shell/TfrmMain.h"
#include "platform/grid/BandedGrid.h"
#include "support/StandIn.h"

using namespace tovrin;

namespace {

// The rows the grids and lists of a window show.
int RowsOf(QWidget* w) {
  int rows = 0;
  const auto grids = w->findChildren<BandedGrid*>();
  for (BandedGrid* g : grids) rows += g->rowCount();
  if (!grids.isEmpty()) return rows;
  for (QAbstractItemView* v : w->findChildren<QAbstractItemView*>())
    if (v->model()) rows += v->model()->rowCount();
  return rows;
}

// Modules that show no stored rows when opened, and why.
const QSet<QString> kNoRowsExpected = {
    // pages that list nothing before the user picks what to show
    "报警薄",        // a kind in its tree
    "单品分析",      // a goods
    "销售订单跟踪",  // an order number
    "商品批次跟踪",  // a goods
    "往来对账",      // a partner
    "仓库明细表",    // a warehouse and a goods
    "单位进货分布", "仓库进货分布", "库存状况分布", "仓库分布表", "单位销售分布", "仓库销售分布",  // a saved member group
    "部门费用分布", "职员费用分布", "地区费用分布", "单位费用分布",
    // the month and year close and their lists (nothing is closed in the set)
    "月结存", "年结存", "月结存信息表", "年结存信息表",
    // tools and settings that list no stored data
    "基本信息导入工具", "业务单据导入工具", "短信账号设置", "发送短信", "版本信息", "常用功能设置", "系统重建", "数据库升级",
    "账套修复", "服务支持",
    "基本信息授权",  // lists the operators only while option 2004 is on
    "基础资料搬移工具",  // waits for a kind and a class to be chosen
};

}  // namespace

TEST(MenuModules, EachOpensOnTheDemonstrationSetAndListsItsData) {
  auto core = test::NewAccountSet("menus", "菜单", true);
  ASSERT_TRUE(test::LogInTo(core, "menus"));
  ASSERT_TRUE(LoadSysConfig());
  TfrmMain main(false);
  main.LoadMenuRights();
  main.show();
  std::vector<AskedDialog> asked;
  SetDialogAnswerer([&](const AskedDialog& a) {
    asked.push_back(a);
    DialogAnswer ans;
    ans.button = a.kind == QLatin1String("choice") ? 0 : 1;
    return ans;
  });
  // a report's filter dialog is taken as it opens; any other dialog is
  // closed after its rows are counted
  bool takeFilter = false;
  int modalRows = -1;
  QTimer closer;
  closer.setInterval(20);
  QObject::connect(&closer, &QTimer::timeout, [&] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!d) return;
    modalRows = std::max(modalRows, RowsOf(d));
    if (takeFilter) {
      takeFilter = false;
      d->accept();
    } else {
      d->reject();
    }
  });
  closer.start();
  QStringList errors, empty;
  for (const ModuleInfo& m : AllModules()) {
    if (m.kind == ModuleKind::Action || !m.available()) continue;
    asked.clear();
    modalRows = -1;
    takeFilter = m.kind == ModuleKind::Report;
    OpenModule(m.number);
    QApplication::processEvents();
    int rows = modalRows;
    if (QMdiSubWindow* sub = main.mdiArea()->activeSubWindow()) rows = std::max(rows, RowsOf(sub->widget()));
    for (const AskedDialog& a : asked)
      if (a.kind == QLatin1String("error")) errors << QStringLiteral("%1 %2: %3").arg(m.number).arg(m.caption, a.text);
    if (m.kind != ModuleKind::Bill && rows <= 0 && !kNoRowsExpected.contains(m.caption))
      empty << QStringLiteral("%1 %2").arg(m.number).arg(m.caption);
    main.mdiArea()->closeAllSubWindows();
    QApplication::processEvents();
    ASSERT_TRUE(dmMain().Connected()) << m.number;
  }
  SetDialogAnswerer({});
  // the quick search finds the forms by the initials of their names
  for (const auto& [initials, caption] : {std::pair{"kjpz", "会计凭证"}, std::pair{"stshd", "受托收货单"}}) {
    QStringList found;
    for (const ModuleInfo& m : FindModulesByText(QString::fromUtf8(initials))) found << m.caption;
    EXPECT_TRUE(found.contains(QString::fromUtf8(caption))) << initials << ": " << found.join(u',').toStdString();
  }
  EXPECT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral("\n")).toStdString();
  EXPECT_TRUE(empty.isEmpty()) << empty.join(QStringLiteral("\n")).toStdString();
  closer.stop();
  test::LogOut();
}
