// Every purchase form is offered by the menu: its module opens its document
// type through the document factory, and the form carries its own title.
#include <gtest/gtest.h>

#include <QWidget>
#include <memory>

#include "client/bills/FormOfModule.h"
#include "client/common/shell/ModuleRegistry.h"

using namespace tovrin;

TEST(PurchaseForms, RegisteredWithTheirModules) {
  struct Case {
    int module, type;
    const char* title;
  } cases[] = {{2003, 8, "进货订单"}, {2005, 6, "进货退货单"}, {2024, 59, "获赠单"}, {2035, 72, "退货申请单"}, {2006, 7, "进货换货单"}};
  for (const Case& c : cases) {
    const std::unique_ptr<QWidget> owner = test::FormOfModule(c.module, c.type, c.title);
    ASSERT_TRUE(owner) << c.module;
  }
}
