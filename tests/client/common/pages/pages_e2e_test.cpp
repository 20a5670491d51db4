// The grid page against the embedded stand-in server: a layout saved on one
// workstation comes back from the server's copy on another, and document
// numbers are drawn one after the other.
#include <gtest/gtest.h>

#include <QFile>

#include "appserver/InProcessServer.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/core/fuLogin.h"
#include "client/common/pages/ColumnConfigs.h"
#include "client/common/pages/fuXAbstract.h"
#include "platform/grid/BandedGrid.h"
#include "platform/grid/GridLayout.h"
#include "support/StandIn.h"
#include "support/TestSupport.h"

namespace tovrin {
namespace {

class LinePage : public TfrmXAbstract {
 public:
  explicit LinePage(const QString& title) : title_(title) { Create(); }
  QString GetPageTitle() const override { return title_; }
  void FormCreate() override {
    TfrmXAbstract::FormCreate();
    AddBand(QStringLiteral("商品信息"), 400, true);
    AddColumn(QStringLiteral("[]"), QStringLiteral("goodsid"), false, 0, 0);
    AddColumn(QStringLiteral("[]商品全名"), QStringLiteral("sp_spqm"), true, 160, 0);
    AddColumn(QStringLiteral("[%NUM%SUM%Q%]数量"), QStringLiteral("qty"), true, 80, 0);
    AddColumn(QStringLiteral("[]备注"), QStringLiteral("comment"), true, 120, 0);
  }

 private:
  QString title_;
};

struct StandInPages : ::testing::Test {
  std::shared_ptr<server::ServerCore> core;
  void SetUp() override {
    core = test::NewAccountSet("pages", "页面账套", false);
    test::LogInTo(core, "pages", "1", QString(), QDate(2026, 6, 1));
    ColumnConfigs().Clear();
  }
  void TearDown() override {
    ColumnConfigs().Clear();
    test::LogOut();
  }
};

TEST_F(StandInPages, LayoutComesBackFromTheServerCopy) {
  const QString title = QStringLiteral("服务器布局页");
  QFile::remove(GridLayoutFile(title));
  {
    LinePage page(title);
    page.CurrentGrid()->setColumnVisible(3, false);
    page.CurrentGrid()->setColumnWidth(1, 300);
    page.close();
  }
  // another workstation: no file, an empty cache
  QFile::remove(GridLayoutFile(title));
  ColumnConfigs().Clear();
  LinePage again(title);
  EXPECT_FALSE(again.IsColumnVisible("comment"));
  EXPECT_EQ(again.CurrentGrid()->column(1).width, 300);
  EXPECT_TRUE(again.IsColumnVisible("qty"));
}

TEST_F(StandInPages, DocumentNumbersFollowEachOther) {
  Sys().AutoNumbering = true;
  LinePage page(QStringLiteral("编号页"));
  const QString first = page.GetNextBillCode(5, QStringLiteral("2026-06-01"));
  const QString second = page.GetNextBillCode(5, QStringLiteral("2026-06-01"));
  Sys().AutoNumbering = false;
  ASSERT_FALSE(first.isEmpty());
  EXPECT_TRUE(first.contains(QLatin1String("20260601"))) << first.toStdString();
  EXPECT_EQ(BillCodeSequence(second, QString()), BillCodeSequence(first, QString()) + 1)
      << first.toStdString() << " " << second.toStdString();
}

}  // namespace
}  // namespace tovrin
