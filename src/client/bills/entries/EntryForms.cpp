// The entry editors as declarations: contract prices, contract archives,
// promotions and cash rewards.
#include "client/bills/entries/TfrmEntryEditor.h"

#include "client/bills/form/LineColumns.h"
#include "client/bills/form/Vocabulary.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/Rights.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/TfrmFormulaDialog.h"
#include "common/Error.h"
#include "common/Numbers.h"
#include "common/SqlText.h"
#include "platform/data/DataSet.h"

namespace tovrin {

using namespace bills;
using namespace PageFeature;
using K = EntryKey::Take;

namespace {

// The goods of a line, its barcode and its unit (unit columns in `unitBand`).
Cols GoodsAndUnit(int unitBand, const QString& unitCaption = QStringLiteral("[%SEL%]单位")) {
  return Join({GoodsColumns(),
               {Col(QStringLiteral("[%F%]条码"), "barcode", 1, false, 150),
                Col(QStringLiteral("[%NUM%Q%]单位id"), "unitid", unitBand, false, 0),
                Col(unitCaption, "unitName", unitBand, false, 60),
                Col(QStringLiteral("[%NUM%T%]单位关系"), "rate", 0, false, 0)}});
}

const std::vector<int> kFeatures = {ColConfigure, Print, BillSave};

const QString kGiftMode = QStringLiteral("买赠促销");
const QString kPriceMode = QStringLiteral("价格促销");

}  // namespace

// ---------------------------------------------------------------- contract prices

const EntryDecl& ContractPriceEntry() {
  static const EntryDecl e = [] {
    EntryDecl s;
    s.title = QStringLiteral("合同价格录入");
    s.kind = QStringLiteral("HeTong");
    s.features = kFeatures;
    s.header = {PickerEditor(Role::Partner, "eddw", QStringLiteral("签约单位"), "wldw_id", "wldw_Name", "wldw", 0, 0),
                TextEditor(Role::None, "edname", QStringLiteral("合同名称"), "", 0, 1),
                TextEditor(Role::Summary, "edzhaiyao", QStringLiteral("备注"), "summery", 0, 2), HeaderCustomTexts(3, 0)};
    s.columns = [](int) {
      return Join({GoodsAndUnit(0), {Col(QStringLiteral("[%NUM%P%Cost%]合同进价"), "buyPrice", 1, true, 100),
                                     Col(QStringLiteral("[%NUM%P%]合同售价"), "salePrice", 1, true, 120)}});
    };
    s.headerKeys = {{"name", "edname"}, {"wldwid", "eddw", K::Key}, {"comment", "edzhaiyao"}};
    s.lineKeys = {{"goodsid", "goodsid"}, {"unitid", "unitid"}, {"buyPrice", "buyPrice"}, {"salePrice", "salePrice"}};
    s.checks = {{{"buyPrice", "salePrice"}, QStringLiteral(":必须录入合同价格！")}};
    s.required = {QStringLiteral("eddw")};
    s.asksDate = true;
    s.importTemplate = true;
    s.importFirst = QStringLiteral("buyPrice");
    s.importSecond = QStringLiteral("salePrice");
    s.defaultField = QStringLiteral("salePrice");
    return s;
  }();
  return e;
}

// ---------------------------------------------------------------- contract archives

namespace {
// qty and price give the amount, the amount gives the price; all three rounded.
void ArchiveCalc(TfrmEntryEditor& f, const QString& field, int row) {
  ILineTable& l = f.Lines();
  double qty = l.Number(line::Qty, row), price = l.Number(QStringLiteral("price"), row);
  double total = l.Number(QStringLiteral("total"), row);
  if (qty == 0 && Sys().Option2001 == 1) qty = 1;
  if (qty == 0) return;
  if (field == QLatin1String("qty") || field == QLatin1String("price")) total = qty * price;
  else if (field == QLatin1String("total")) price = total / qty;
  l.SetCell(line::Qty, row, Value(RoundQty(qty)));
  l.SetCell(QStringLiteral("price"), row, Value(RoundPrice(price)));
  l.SetCell(QStringLiteral("total"), row, Value(RoundMoney(total)));
}
}  // namespace

const EntryDecl& ContractArchiveEntry() {
  static const EntryDecl e = [] {
    EntryDecl s;
    s.title = QStringLiteral("合同档案录入");
    s.kind = QStringLiteral("DangAn");
    s.features = kFeatures;
    s.header = {PickerEditor(Role::Partner, "eddw", QStringLiteral("签约单位"), "wldw_id", "wldw_Name", "wldw", 0, 0),
                PickerEditor(Role::None, "edjsr", QStringLiteral("经手人"), "jsr_id", "jsr_Name", "zhiyuan", 0, 1),
                TextEditor(Role::None, "edname", QStringLiteral("合同名称"), "", 0, 2),
                TextEditor(Role::Summary, "edbeizhu", QStringLiteral("备注"), "summery", 1, 0), HeaderCustomTexts(3, 0)};
    s.columns = [](int) {
      Cols c = Join({GoodsAndUnit(1), {Col(QStringLiteral("[%NUM%SUM%Q%]数量"), "qty", 1, true, 120),
                                       Col(QStringLiteral("[%NUM%P%]单价"), "price", 1, true, 100),
                                       Col(QStringLiteral("[%NUM%SUM%M%]金额"), "total", 1, true, 120),
                                       Col(QStringLiteral("[]行备注"), "rowbeizhu", 1, true, 60),
                                       Col(QStringLiteral("[]行备注一"), "rowbeizhu1", 1, true, 60)}});
      const char* fields[] = {"rowbeizhu2", "rowbeizhu3", "rowbeizhu4", "rowbeizhu5"};
      const char* captions[] = {"[%F%]行备注二", "[%F%]行备注三", "[%F%]行备注四", "[%F%]行备注五"};
      for (int i = 0; i < 4; ++i) c.push_back(Col(QString::fromUtf8(captions[i]), fields[i], 1, true, 60));
      return c;
    };
    s.headerKeys = {{"code", "edBillCode"},        {"name", "edname"},        {"billdate", "edBillDate", K::Date},
                    {"wldw_id", "eddw", K::Key},   {"jsr_id", "edjsr", K::Key}, {"beizhu", "edbeizhu"}};
    s.lineKeys = {{"sp_id", "goodsid"},       {"unitid", "unitid"},         {"qty", "qty"},
                  {"price", "price"},         {"total", "total"},           {"rowbeizhu", "rowbeizhu"},
                  {"rowbeizhu1", "rowbeizhu1"}, {"rowbeizhu2", "rowbeizhu2"}, {"rowbeizhu3", "rowbeizhu3"},
                  {"rowbeizhu4", "rowbeizhu4"}, {"rowbeizhu5", "rowbeizhu5"}};
    s.checks = {{{"qty"}, QStringLiteral(":数量必须大于零！")}, {{"price"}, QStringLiteral(":单价必须大于零！")}};
    s.required = {QStringLiteral("edBillCode"), QStringLiteral("eddw"), QStringLiteral("edjsr"), QStringLiteral("edname")};
    s.showsDateAndCode = true;
    s.importTemplate = true;
    s.importFirst = QStringLiteral("price");  // the template's first price is the line's unit price
    s.defaultField = QStringLiteral("qty");
    s.calc = ArchiveCalc;
    s.picked = [](TfrmEntryEditor& f, int row) { ArchiveCalc(f, QStringLiteral("qty"), row); };
    return s;
  }();
  return e;
}

// ---------------------------------------------------------------- promotions

namespace {

// The reference prices of a price-mode line: its goods' base unit record.
void LoadReferencePrices(TfrmEntryEditor& f, int row) {
  DataSet ds;
  dmMain().ExecQuery(QStringLiteral("SELECT  b.latestBuyPrice,b.lowestSalePrice,b.CostPrice ,b.price,b.price1,b.price2,"
                                    "b.price3,b.price4,b.price5 FROM baseGoodsUnit AS b WHERE b.fzdwid = 0 AND b.goodsid = ") +
                         SqlNum(f.Lines().Id(line::GoodsId, row)),
                     ds);
  if (ds.recordCount() != 1) return;
  ds.first();
  const std::pair<const char*, const char*> cells[] = {
      {"sp_lsj", "price"},   {"sp_lsj1", "price1"}, {"sp_lsj2", "price2"},
      {"sp_lsj3", "price3"}, {"sp_lsj4", "price4"}, {"sp_lsj5", "price5"},
      {"latestBuyPrice", "latestBuyPrice"}, {"lowestSalePrice", "lowestSalePrice"}, {"CostPrice", "CostPrice"}};
  for (const auto& [cell, field] : cells)
    f.Lines().SetCell(QLatin1String(cell), row, Value(ds.fieldByName(QLatin1String(field)).asFloat()));
}

void PromotionCalc(TfrmEntryEditor& f, const QString& field, int row) {
  ILineTable& l = f.Lines();
  if (f.Mode() == 1) {
    LoadReferencePrices(f, row);
    return;
  }
  if (field != QLatin1String("gmsl") && field != QLatin1String("zssl")) return;
  const double buy = entry::GiftQuantity(l.Number(QStringLiteral("gmsl"), row));
  const double free = entry::GiftQuantity(l.Number(QStringLiteral("zssl"), row));
  l.SetCell(QStringLiteral("gmsl"), row, Value(buy));
  l.SetCell(QStringLiteral("zssl"), row, Value(free));
  l.SetCell(QStringLiteral("mzsm"), row, Value(entry::GiftText(buy, free)));
}

// 生成: the promotion price (and discount) of every goods line by the formula.
void PromotionFormula(TfrmEntryEditor& f) {
  static TfrmBaseSet10* dialog = nullptr;
  if (!dialog) dialog = new TfrmBaseSet10;
  if (!dialog->Execute(&f)) return;
  const FormulaChoice c = dialog->Choices().front();
  const QString source = entry::FormulaSourceColumn(c.source);
  const double discount = dialog->Discount();
  const int focused = f.GetFocusedRow();
  for (int row : f.Lines().GoodsRows()) {
    if (!source.isEmpty()) {
      // the dialog refuses a division by 0
      if (const auto price = entry::ApplyFormula(f.Lines().Number(source, row), c.op, c.number))
        f.Lines().SetCell(QStringLiteral("cxPrice"), row, Value(*price));
    }
    if (discount > 0) f.Lines().SetCell(QStringLiteral("cxDiscount"), row, Value(discount));
  }
  if (!source.isEmpty() || discount > 0) f.Modified = true;
  f.SetFocusedRow(focused);
}

Cols PromotionColumns(int mode) {
  const bool gift = mode == 0, price = mode == 1;
  const int g = gift ? 120 : 0, p = price ? 120 : 0;
  const QString code = GoodsCodeCaption(), name = GoodsNameCaption();
  Cols c = Join({GoodsColumns(), {Col(QStringLiteral("[%F%]条码"), "barcode", 1, false, 150),
                                  Col(QStringLiteral("[%NUM%P%]购买数量"), "gmsl", 1, gift, g),
                                  Col(QStringLiteral("[%NUM%P%]赠送数量"), "zssl", 1, gift, g),
                                  Col(QStringLiteral("[%NUM%Q%]赠送商品ID"), "zssp_id", 1, false, 0),
                                  Col(QStringLiteral("[%SET%]赠送") + code, "zssp_Code", 1, gift, g),
                                  Col(QStringLiteral("[%SET%]赠送") + name, "zssp_fullname", 1, gift, g),
                                  Col(QStringLiteral("[]买赠说明"), "mzsm", 1, false, g)}});
  // the reference prices, each by the goods field right of its price
  const std::pair<const char*, const char*> refs[] = {{"sp_lsj", "36"},  {"sp_lsj1", "37"}, {"sp_lsj2", "38"},
                                                     {"sp_lsj3", "39"}, {"sp_lsj4", "57"}, {"sp_lsj5", "58"}};
  int last = 0;
  for (const auto& [field, right] : refs) {
    const QString caption = Sys().BaseFieldCaption(FieldKind::Goods + QLatin1String(right));
    last = price && HasRight(QStringLiteral("1001"), QLatin1String(right), caption) ? 80 : 0;
    c.push_back(Col(QLatin1String(field) == QLatin1String("sp_lsj") ? caption : QStringLiteral("[%F%]") + caption, field, 1,
                    false, last));
  }
  c.push_back(Col(QStringLiteral("[%F%Cost%]最近折后进价"), "latestBuyPrice", 1, false, last));
  c.push_back(Col(QStringLiteral("[%F%]最低售价"), "lowestSalePrice", 1, false, last));
  c.push_back(Col(QStringLiteral("[%F%Cost%]成本均价"), "CostPrice", 1, false, last));
  c.push_back(Col(QStringLiteral("[%NUM%P%]促销价格"), "cxPrice", 1, price, p));
  c.push_back(Col(QStringLiteral("[%NUM%D%]促销折扣"), "cxDiscount", 1, price, p));
  return c;
}

}  // namespace

const EntryDecl& PromotionEntry() {
  static const EntryDecl e = [] {
    EntryDecl s;
    s.title = QStringLiteral("促销录入");
    s.kind = QStringLiteral("CuXiao");
    s.features = {ColConfigure, Print, BillSave, BillSaveToDraft};
    HeaderEditor partner = PickerEditor(Role::None, "eddw", QStringLiteral("促销客户"), "wldw_id", "wldw_Name", "wldw", 0, 0);
    s.header = {partner,
                TextEditor(Role::None, "edname", QStringLiteral("促销名称"), "", 0, 1),
                ComboEditor("cbCXFS", QStringLiteral("促销方式"), "", {kGiftMode, kPriceMode}, 0, 2),
                HeaderDateEditor("edBeginDate", QStringLiteral("开始日期"), 1, 0),
                HeaderDateEditor("edEndDate", QStringLiteral("结束日期"), 1, 1),
                TextEditor(Role::Summary, "edzhaiyao", QStringLiteral("备注信息"), "summery", 1, 2),
                HeaderCustomTexts(3, 0)};
    s.columns = PromotionColumns;
    s.modeCombo = QStringLiteral("cbCXFS");
    s.headerKeys = {{"name", "edname"},          {"khid", "eddw", K::Key},         {"BeginDate", "edBeginDate", K::Date},
                    {"EndDate", "edEndDate", K::Date}, {"ismzcx", "", K::ModeIs, 0}, {"isjgcx", "", K::ModeIs, 1},
                    {"comment", "edzhaiyao"}};
    s.lineKeys = {{"rowno", "rowno"}, {"goodsid", "goodsid"},   {"gmsl", "gmsl"},       {"zssl", "zssl"},
                  {"mzsm", "mzsm"},   {"cxPrice", "cxPrice"},   {"cxDiscount", "cxDiscount"}, {"zssp_id", "zssp_id"}};
    s.checks = {{{"gmsl", "zssl"}, QStringLiteral(",数量必须大于 0"), 0},
                {{"cxPrice"}, QStringLiteral(":促销价格必须大于 0"), 1}};
    s.required = {QStringLiteral("eddw")};
    s.defaultField = QStringLiteral("zssl");
    s.calc = PromotionCalc;
    s.picked = [](TfrmEntryEditor& f, int row) {
      if (f.Mode() != 0) return;
      f.Lines().SetCell(QStringLiteral("gmsl"), row, Value(1.0));
      f.Lines().SetCell(QStringLiteral("zssl"), row, Value(1.0));
      f.Lines().SetCell(QStringLiteral("mzsm"), row, Value(entry::GiftText(1, 1)));
    };
    s.draftTool = PromotionFormula;
    s.asksOverlaps = true;
    return s;
  }();
  return e;
}

// ---------------------------------------------------------------- cash rewards

const EntryDecl& CashRewardEntry() {
  static const EntryDecl e = [] {
    EntryDecl s;
    s.title = QStringLiteral("现金奖励录入");
    s.kind = QStringLiteral("XianJinJiangLi");
    s.features = kFeatures;
    s.header = {HeaderDateEditor("edBeginDate", QStringLiteral("开始日期"), 0, 0), HeaderDateEditor("edEndDate", QStringLiteral("结束日期"), 0, 1),
                TextEditor(Role::Summary, "edzhaiyao", QStringLiteral("备注"), "summery", 0, 2),
                ButtonEditor("btnaddwldw", QStringLiteral("选择单位"), 0, 0,
                             [](TfrmBillAbstract& f) { static_cast<TfrmEntryEditor&>(f).AddPartners(); }),
                HeaderCustomTexts(3, 0)};
    s.columns = [](int) {
      return Join({GoodsAndUnit(1, QStringLiteral("[%F%SEL%]单位")),
                   {Col(QStringLiteral("[%NUM%P%]现金奖励"), "Price", 1, true, 120)}});
    };
    s.headerKeys = {{"BeginDate", "edBeginDate", K::Date}, {"EndDate", "edEndDate", K::Date}, {"comment", "edzhaiyao"},
                    {"wldwList", "", K::Partners}};
    s.lineKeys = {{"goodsid", "goodsid"}, {"unitid", "unitid"}, {"Price", "Price"}};
    s.checks = {{{"Price"}, QStringLiteral(":现金奖励不能小于或等于零")}};
    s.asksDate = true;
    s.importTemplate = true;
    s.importFirst = QStringLiteral("Price");  // the template's first price is the reward
    s.defaultField = QStringLiteral("salePrice");
    s.partnersList = true;
    s.endDateDays = 60;
    return s;
  }();
  return e;
}

}  // namespace tovrin
