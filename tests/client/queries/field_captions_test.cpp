// The labels of base-data pickers and fields follow the captions configured
// for the goods, partner, employee, warehouse and department fields: the
// business history's advanced filter, the partner goods-code dialogs and the
// report filter dialogs.
#include <gtest/gtest.h>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/SysSettings.h"
#include "client/queries/ReportDecl.h"
#include "client/queries/TfrmSelectItems.h"
#include "client/queries/TfrmSelectItems_Other1.h"
#include "client/queries/opening/TfrmPartnerCodeDialogs.h"

using namespace tovrin;
using namespace tovrin::queries;
using tovrin::queries::opening::TfrmBaseSet7;
using tovrin::queries::opening::TfrmBaseSet8;

namespace {

struct ConfiguredCaptions : ::testing::Test {
  QHash<QString, QString> saved;
  void SetUp() override {
    saved = Sys().BaseFieldCaptions;
    const std::pair<QString, const char*> configured[] = {
        {FieldKind::Partner + "22", "客户名称"}, {FieldKind::Employee + "21", "业务员"},
        {FieldKind::Goods + "21", "产品名称"},   {FieldKind::Goods + "22", "产品货号"},
        {FieldKind::Warehouse + "21", "库房"},   {FieldKind::Department + "21", "科室"}};
    for (const auto& [code, caption] : configured) Sys().BaseFieldCaptions.insert(code, QString::fromUtf8(caption));
  }
  void TearDown() override { Sys().BaseFieldCaptions = saved; }
};

QString LabelOf(QWidget& dialog, const char* name) {
  auto* c = dialog.findChild<ThjLabeledControl*>(QString::fromLatin1(name));
  return c ? c->Caption() : QStringLiteral("<none>");
}

TEST_F(ConfiguredCaptions, LabelsOfPickersAndFieldsFollowTheFieldSettings) {
  TfrmSelectItems_Other1 history;
  TfrmBaseSet7 goodsCode;
  TfrmBaseSet8 copyCodes;
  FilterDecl decl;
  decl.pickers = FourPickers();
  decl.pickers.push_back(GoodsFirstPickers(QStringLiteral("0")).front());
  TfrmSelectItems filter(decl, std::nullopt);
  const struct {
    QWidget* dialog;
    const char* name;
    const char* label;
  } cases[] = {
      {&history, "eddw0", "客户名称"}, {&history, "edzy0", "业务员"}, {&history, "edsp0", "产品名称"},
      {&history, "edck0", "库房"},     {&history, "edbm0", "科室"},   {&history, "edzh0", "账    户"},
      {&goodsCode, "eddw", "客户名称"}, {&goodsCode, "edspbh", "产品货号"}, {&goodsCode, "edspqm", "产品名称"},
      {&goodsCode, "edspbhnew", "商品新编号"}, {&copyCodes, "eddw0", "客户名称"},
      {&filter, "eddw0", "客户名称"},   {&filter, "edzy0", "业务员"},   {&filter, "edck0", "库房"},
      {&filter, "edbm0", "科室"},       {&filter, "edsp0", "产品名称"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LabelOf(*c.dialog, c.name), QString::fromUtf8(c.label)) << c.dialog->metaObject()->className() << " " << c.name;
  // the refusal names the box as it reads
  EXPECT_EQ(copyCodes.Refusal(), "请选择客户名称");
}

}  // namespace
