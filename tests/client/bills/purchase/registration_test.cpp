// Every purchase form is offered by the menu: its module opens its document
// type through the document factory, and the form carries its own title.
#include <gtest/gtest.h>

#include <QWidget>
#include <memory>

#include "client/common/shell/IBillForm.h"
#include "client/common/shell/ModuleRegistry.h"

using namespace tovrin;

TEST(PurchaseForms, RegisteredWithTheirModules) {
  struct Case {
    int module, type;
    const char* title;
  } cases[] = {{2003, 8, "进货订单"}, {2005, 6, "进货退货单"}, {2024, 59, "获赠单"}, {2035, 72, "退货申请单"}, {2006, 7, "进货换货单"}};
  for (const Case& c : cases) {
    const std::optional<ModuleInfo> m = FindModule(c.module);
    ASSERT_TRUE(m.has_value()) << c.module;
    EXPECT_EQ(m->kind, ModuleKind::Bill);
    EXPECT_EQ(m->billType, c.type);
    BillFormFactory make = FindBillForm(c.type);
    ASSERT_TRUE(bool(make)) << c.type;
    IBillForm* form = make();
    std::unique_ptr<QWidget> owner(form->widget());
    EXPECT_EQ(form->Title(), QString::fromUtf8(c.title));
  }
}
