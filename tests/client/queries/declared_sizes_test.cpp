// Dialogs keep the client area they are given once shown, and condition
// strips are as high as their pages give them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLayout>
#include <memory>

#include "client/common/core/SysConfig.h"
#include "client/queries/ReportDecl.h"
#include "client/queries/TfrmQLedger.h"
#include "client/queries/TfrmQReport.h"
#include "client/queries/TfrmSelectItems.h"
#include "client/queries/TfrmSelectItems_Other1.h"
#include "client/queries/arap/Dealings.h"
#include "client/queries/arap/Reconcile.h"
#include "client/queries/sales/SalesRankPages.h"
#include "client/queries/stock/StockPages.h"
#include "client/queries/stock/TfrmQStockPage.h"
#include "support/StandIn.h"

using namespace tovrin;
using namespace tovrin::queries;

namespace {

struct DeclaredSizes : ::testing::Test {
  static inline std::shared_ptr<server::ServerCore> core;
  static void SetUpTestSuite() { core = test::NewAccountSet("sizes", "尺寸", true); }
  static void TearDownTestSuite() { core.reset(); }
  void SetUp() override {
    ASSERT_NO_THROW(test::LogInTo(core, "sizes"));
    ASSERT_TRUE(LoadSysConfig());
  }
  void TearDown() override { test::LogOut(); }
};

TEST_F(DeclaredSizes, DialogsKeepTheirClientAreaWhenShown) {
  const struct {
    std::function<QDialog*()> make;
    QSize size;
  } cases[] = {
      {[] { return new TfrmSelectItems_Other1; }, {556, 406}},
      {[] { return new TfrmSelectItems(PurchaseGoodsStats().filter, Dim::Goods); }, {417, 333}},
      {[] { return new TfrmSelectItems(CustomerDealings().filter, Dim::Partner); }, {355, 313}},
      {[] { return new TfrmSelectItems(GoodsSalesComparison().filter, Dim::Goods); }, {356, 434}},
      {[] { return new TfrmSelectItems_WL3; }, {355, 300}},
  };
  for (const auto& c : cases) {
    std::unique_ptr<QDialog> d(c.make());
    d->show();
    QApplication::processEvents();
    EXPECT_EQ(d->size(), c.size) << d->metaObject()->className() << " " << d->windowTitle().toStdString();
    // and what it holds fits in it, nothing squeezed
    const QSize needs = d->layout()->minimumSize();
    EXPECT_LE(needs.width(), c.size.width()) << d->metaObject()->className();
    EXPECT_LE(needs.height(), c.size.height()) << d->metaObject()->className();
    d->hide();
    d->show();
    EXPECT_EQ(d->size(), c.size) << d->metaObject()->className();
  }
}

TEST_F(DeclaredSizes, ConditionStripsAreAsHighAsTheirPagesGiveThem) {
  const struct {
    std::function<TfrmXAbstract*()> make;
    int height;
  } cases[] = {
      {[] { return new TfrmQReport(CustomerDealings()); }, 44},
      {[] { return new TfrmQReport(SupplierDealings()); }, 44},
      {[] { return new TfrmQReport(GoodsSalesComparison()); }, 43},
      {[] { return new TfrmQStockPage(StockStatusPage()); }, 25},
      {[] { return new TfrmQLedger(GoodsLedger()); }, 48},
      {[] { return new TfrmQWLDZ; }, 48},
  };
  for (const auto& c : cases) {
    std::unique_ptr<TfrmXAbstract> page(c.make());
    page->resize(1200, 700);
    page->show();
    QApplication::processEvents();
    EXPECT_EQ(page->panBillTitle()->height(), c.height) << page->PageTitle().toStdString();
  }
}

}  // namespace
