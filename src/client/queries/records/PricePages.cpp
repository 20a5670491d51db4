#include "client/queries/records/PricePages.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

#include "client/base/TfrmBaseSet.h"
#include "client/bills/entries/TfrmEntryEditor.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/picker/SelectBase.h"
#include "client/common/pages/PageRules.h"
#include "client/queries/ContractPages.h"
#include "client/queries/opening/TfrmClassList.h"
#include "client/queries/records/TfrmQRecordList.h"
#include "common/Error.h"
#include "common/Numbers.h"
#include "common/SqlText.h"
#include "client/common/core/SysSettings.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin::queries {

using namespace PageFeature;

namespace {

const QString kTip = QStringLiteral("提示");

LedgerItem Column(const QString& caption, const char* field, int width, int band) {
  return {ColumnSet::None, {caption, QLatin1String(field), width}, band};
}
LedgerItem Set(ColumnSet set, int band) { return {set, {}, band}; }

PickerDecl PartnerPicker(const char* name = "eddw0") {
  return {QLatin1String(name), QStringLiteral("单位全名"), Dim::Partner};
}
PickerDecl GoodsPicker(const char* name = "edsp0") { return {QLatin1String(name), QStringLiteral("商品全名"), Dim::Goods}; }

FilterDecl Filter(const QString& page, QSize size, std::vector<PickerDecl> pickers) {
  FilterDecl f;
  f.pageCaption = page;
  f.size = size;
  f.pickers = std::move(pickers);
  f.noDates = true;
  f.keepDates = KeepDatesBox::HiddenShared;
  return f;
}

// The add button: a new entry editor of the page's kind.
RecordAction AddEntry(const bills::EntryDecl& (*entry)()) {
  return {QStringLiteral("btnAdd"), QStringLiteral("添加"), QStringLiteral("01"),
          [entry](TfrmQRecordList&) { OpenEntryEditor(entry()); }};
}

const QStringList kUnitFilter = {QStringLiteral("全部显示"), QStringLiteral("只显示基本单位"), QStringLiteral("显示辅助单位1"),
                                 QStringLiteral("显示辅助单位2")};

ListDecl::Combo UnitCombo() {
  ListDecl::Combo c;
  c.name = QStringLiteral("cbqty");
  c.caption = QStringLiteral("过滤");
  c.items = kUnitFilter;
  c.token = QStringLiteral(";fzdwid=");
  c.storeKey = QStringLiteral("cbqtyItemIndex");
  return c;
}

// The request of a formula run: the dialog on its page, then one request over the listed rows.
void RunFormula(TfrmQRecordList& page, int dialogPage, const QString& proc, const std::vector<FormulaTarget>& targets) {
  if (page.RowCount() == 0) return;
  // the page's own dialog, made at its first run and gone with the page: the
  // last choice of this page shows again
  auto* dialog = page.findChild<TfrmBaseSet5*>(QString(), Qt::FindDirectChildrenOnly);
  if (!dialog) dialog = new TfrmBaseSet5(&page);
  dialog->SetPage(dialogPage);
  if (!dialog->Execute(&page)) return;
  std::optional<ParamList> p = PriceFormulaParams(targets, dialog->Choices(), page.ListedIds());
  if (!p) return;
  p->setValue(QStringLiteral("mode"), QStringLiteral("formula"));
  if (page.Send(proc, *p)) page.RunQuery(false);
}

double Cell(TfrmQRecordList& page, const char* field) {
  return page.FocusedText(QLatin1String(field)).toDouble();
}

}  // namespace

// ---------------------------------------------------------------- formulas

std::optional<ParamList> PriceFormulaParams(const std::vector<FormulaTarget>& targets,
                                            const std::vector<FormulaChoice>& choices, const QStringList& ids) {
  ParamList p;
  bool any = false;
  for (size_t i = 0; i < targets.size() && i < choices.size(); ++i) {
    const FormulaChoice& c = choices[i];
    if (c.source <= 0 || c.source > targets[i].sources.size()) continue;
    any = true;
    p.setValue(QStringLiteral("src_") + targets[i].target, targets[i].sources[c.source - 1]);
    p.setValue(QStringLiteral("op_") + targets[i].target, QString::number(c.op));
    p.setValue(QStringLiteral("num_") + targets[i].target, QString::number(RoundPrice(c.number), 'g', 15));
  }
  if (!any) return std::nullopt;
  p.setValue(QStringLiteral("ids"), ids.join(u','));
  return p;
}

const std::vector<FormulaTarget>& UnitPriceTargets() {
  static const QStringList sources = {QStringLiteral("latestBuyPrice"), QStringLiteral("CostPrice"), QStringLiteral("price"),
                                      QStringLiteral("price1"), QStringLiteral("price2"), QStringLiteral("price3")};
  static const std::vector<FormulaTarget> t = {{"price1", sources}, {"price2", sources},          {"price3", sources},
                                               {"price", sources},  {"lowestSalePrice", sources}, {"latestBuyPrice", sources}};
  return t;
}

const std::vector<FormulaTarget>& TrackingPriceTargets() {
  // 零售价, 最近折后进价, 库存均价 (the unit's stock average price10), 预设售价1..3
  static const QStringList prices = {QStringLiteral("price"),  QStringLiteral("latestBuyPrice"), QStringLiteral("price10"),
                                     QStringLiteral("price1"), QStringLiteral("price2"),         QStringLiteral("price3")};
  static const std::vector<FormulaTarget> t = {{"buyprice", prices},
                                               {"saleprice", prices},
                                               {"buydiscount", {"1", "latestBuyCount"}},
                                               {"salediscount", {"1", "latestSaleCount"}}};
  return t;
}

// ---------------------------------------------------------------- contract prices and archives

const RecordListDecl& ContractPricePage() {
  static const RecordListDecl d = [] {
    RecordListDecl s;
    s.title = QStringLiteral("合同价格管理");
    s.module = 4016;
    s.features = FeaturesFromHalves(0x0402089F, 0);
    s.proc = QStringLiteral("PX_Get_HeTong");
    s.queryType = QStringLiteral("HeTong");
    s.filter = SharedListFilter(0);
    s.filter.pageCaption = s.title;
    s.grid = {Column(QStringLiteral("id"), "id", 0, 0),       Set(ColumnSet::Partner, 0), Set(ColumnSet::Goods, 0),
              Column(QStringLiteral("单位"), "unitname", 150, 0), Column(QStringLiteral("合同名称"), "name", 150, 0),
              Column(QStringLiteral("[%M%Cost%]合同进价"), "buyPrice", 100, 1),
              Column(QStringLiteral("[%M%]合同售价"), "salePrice", 100, 1), Column(QStringLiteral("备注"), "comment", 100, 1),
              Column(QStringLiteral("最后修改时间"), "sdatetime", 120, 1)};
    s.editable = {QStringLiteral("buyPrice"), QStringLiteral("salePrice"), QStringLiteral("name"), QStringLiteral("comment")};
    s.editProc = QStringLiteral("p_base_Up_HeTong");
    s.deleteProc = s.editProc;
    s.actions = {AddEntry(&ContractPriceEntry)};
    return s;
  }();
  return d;
}

const RecordListDecl& ContractArchivePage() {
  static const RecordListDecl d = [] {
    RecordListDecl s;
    s.title = QStringLiteral("合同档案管理");
    s.module = 4021;
    s.features = FeaturesFromHalves(0x0402089F, 0);
    s.proc = QStringLiteral("PX_Get_DangAn");
    s.filter = Filter(QStringLiteral("合同档案"), {406, 265},
                      {PartnerPicker(), GoodsPicker(), {QStringLiteral("edzy0"), QStringLiteral("职员全名"), Dim::Employee}});
    // the number travels after a blank, also when none is typed
    s.filter.texts = {{QStringLiteral("edcode0"), QStringLiteral("合同编号"), QStringLiteral(";code= ")}};
    s.filter.newButton = {QStringLiteral("新合同录入"), QStringLiteral("4021"), [] { OpenEntryEditor(ContractArchiveEntry()); },
                          QStringLiteral("01")};
    s.grid = {Column(QStringLiteral("id"), "id", 0, 0),          Column(QStringLiteral("编号"), "code", 100, 0),
              Column(QStringLiteral("合同名称"), "name", 100, 1),   Column(QStringLiteral("签约时间"), "billdate", 80, 1),
              Column(QStringLiteral("备注"), "beizhu", 50, 1),       Set(ColumnSet::Partner, 1),
              Set(ColumnSet::Goods, 1),                             Column(QStringLiteral("单位"), "unitname", 50, 1),
              Set(ColumnSet::Employee, 1),                          Column(QStringLiteral("[%M%]数量"), "qty", 80, 1),
              Column(QStringLiteral("[%M%]单价"), "Price", 80, 1),   Column(QStringLiteral("[%M%]金额"), "total", 80, 1),
              Column(QStringLiteral("行备注"), "rowbeizhu", 50, 1),  Column(QStringLiteral("行备注一"), "rowbeizhu1", 50, 1),
              Column(QStringLiteral("[%F%]行备注二"), "rowbeizhu2", 50, 1), Column(QStringLiteral("[%F%]行备注三"), "rowbeizhu3", 50, 1),
              Column(QStringLiteral("[%F%]行备注四"), "rowbeizhu4", 50, 1), Column(QStringLiteral("[%F%]行备注五"), "rowbeizhu5", 50, 1),
              Column(QStringLiteral("最后修改时间"), "updatedate", 120, 1)};
    for (const char* f : {"rowbeizhu", "rowbeizhu1", "rowbeizhu2", "rowbeizhu3", "rowbeizhu4", "rowbeizhu5"})
      s.editable << QLatin1String(f);
    s.editProc = QStringLiteral("p_base_Up_DangAn");
    s.deleteProc = s.editProc;
    s.actions = {AddEntry(&ContractArchiveEntry)};
    return s;
  }();
  return d;
}

// ---------------------------------------------------------------- promotions and cash rewards

const RecordListDecl& PromotionPage() {
  static const RecordListDecl d = [] {
    RecordListDecl s;
    s.title = QStringLiteral("促销协议管理");
    s.module = 4015;
    s.features = FeaturesFromHalves(0x040208FF, 0x00000002);
    s.proc = QStringLiteral("PX_Get_CuXiao");
    s.queryType = QStringLiteral("CuXiao");
    s.filter = SharedListFilter(1);
    s.filter.pageCaption = s.title;
    s.check = {QStringLiteral("cbstop"), QStringLiteral("包括已停用促销协议"), QStringLiteral(";isstop=1")};
    s.accountsByDepartment = false;
    s.grid = {Column(QStringLiteral("id"), "id", 0, 0),          Set(ColumnSet::Partner, 0),
              Set(ColumnSet::Goods, 0),                           Column(QStringLiteral("促销协议名称"), "name", 150, 0),
              Column(QStringLiteral("开始日期"), "BeginDate", 100, 1), Column(QStringLiteral("结束日期"), "EndDate", 100, 1),
              Column(QStringLiteral("买赠促销"), "mzsm", 100, 1),      Column(QStringLiteral("促销价格"), "cxPrice", 100, 1),
              Column(QStringLiteral("促销折扣"), "cxDiscount", 100, 1), Column(QStringLiteral("备注"), "comment", 100, 1),
              Column(QStringLiteral("状态"), "stopName", 100, 1),     Column(QStringLiteral("[%F%]赠送商品"), "zssp_fullname", 100, 1)};
    s.deleteProc = QStringLiteral("PX_Up_CuXiao");
    s.doubleClick = QStringLiteral("btnUpdate");
    s.actions = {
        AddEntry(&PromotionEntry),
        {QStringLiteral("btnUpdate"), QStringLiteral("修改"), QStringLiteral("02"),
         [](TfrmQRecordList& p) {
           if (p.RowCount() == 0) return;
           if (EditPromotionAgreement(p.FocusedText(QStringLiteral("id")).toLongLong(), 0, &p)) p.RunQuery(false);
         }},
        {QStringLiteral("btncopyAdd"), QString(), QStringLiteral("01"),
         [](TfrmQRecordList& p) {
           // a series of copies of the current row, after each the filter
           // dialog again; only cancelling the editor ends it
           while (p.RowCount() > 0 && EditPromotionAgreement(0, p.FocusedText(QStringLiteral("id")).toLongLong(), &p))
             p.RunQuery(true);
         }},
        {QStringLiteral("btnHongChongPingZheng"), QStringLiteral("停用"), QStringLiteral("02"),
         [](TfrmQRecordList& p) {
           if (p.RowCount() == 0) return;
           QString sql;
           for (const QString& id : p.SelectedIds())
             sql += QStringLiteral("\r\nUpdate basecuxiao set isstop = case when isstop = 1 then 0 else 1 end where id = ") +
                    SqlNum(id.toLongLong());
           if (sql.isEmpty()) return;
           try {
             dmMain().ExecUpdate(sql);
           } catch (const Error& e) {
             ShowInfo(kTip, e.message(), &p);
             return;
           }
           p.RunQuery(false);
         }}};
    return s;
  }();
  return d;
}

const RecordListDecl& CashRewardPage() {
  static const RecordListDecl d = [] {
    RecordListDecl s;
    s.title = QStringLiteral("现金奖励设置");
    s.module = 4089;
    s.features = FeaturesFromHalves(0x0402089F, 0);
    s.proc = QStringLiteral("PX_DINGZHI_Morveth_XJJL");
    s.filter = Filter(s.title, {406, 265}, {PartnerPicker(), GoodsPicker()});
    // the dialog opens a new entry as 添加 does and closes unconfirmed
    s.filter.newButton = {QStringLiteral("新单录入"), QStringLiteral("4089"), [] { OpenEntryEditor(CashRewardEntry()); }};
    s.grid = {Column(QStringLiteral("id"), "id", 0, 0),           Set(ColumnSet::Partner, 0),
              Set(ColumnSet::Goods, 0),                            Column(QStringLiteral("单位"), "unitname", 150, 0),
              Column(QStringLiteral("[%M%]奖励金额"), "Price", 100, 1), Column(QStringLiteral("备注"), "comment", 100, 1),
              Column(QStringLiteral("开始日期"), "BeginDate", 100, 1),  Column(QStringLiteral("结束日期"), "EndDate", 100, 1),
              Column(QStringLiteral("最后修改时间"), "sdatetime", 120, 1)};
    s.editable = {QStringLiteral("Price"), QStringLiteral("comment")};
    s.editProc = QStringLiteral("PX_Up_XianJinJiangLi");
    s.deleteProc = s.editProc;
    s.actions = {AddEntry(&CashRewardEntry)};
    s.subRights = false;
    return s;
  }();
  return d;
}

// ---------------------------------------------------------------- goods prices

namespace {

void EditUnitPrices(TfrmQRecordList& p) {
  if (p.RowCount() == 0) return;
  static TfrmBaseSet* editor = nullptr;  // reused for every edit
  if (!editor) {
    editor = new TfrmBaseSet;
    editor->SetPage(3);
  }
  const std::pair<ThjLabeledCurrencyEdit*, const char*> fields[] = {
      {editor->edprice1, "price1"}, {editor->edprice2, "price2"}, {editor->edprice3, "price3"},
      {editor->edPrice4, "price4"}, {editor->edprice5, "price5"}, {editor->edprice, "price"},
      {editor->edbuyprice, "latestBuyPrice"}, {editor->edlowestSalePrice, "lowestSalePrice"}};
  for (const auto& [e, f] : fields) {
    e->SetValue(Cell(p, f));
    // a price the operator does not see shows "*" and is written back as it is
    e->SetMasked(QLatin1String(f) != QLatin1String("lowestSalePrice") && !p.IsColumnVisible(QLatin1String(f)));
  }
  if (!opening::TfrmClassList::DialogRunner()(*editor)) return;
  ParamList params;
  params.setValue(QStringLiteral("mode"), QStringLiteral("edit"));
  params.setValue(QStringLiteral("id"), p.FocusedText(QStringLiteral("id")));
  for (const auto& [e, f] : fields)
    params.setValue(QLatin1String(f), QString::number(e->Masked() ? Cell(p, f) : RoundPrice(e->Value()), 'g', 15));
  if (p.Send(QStringLiteral("PX_Up_WJGL"), params)) p.RunQuery(false);
}

// A price with the goods field right of its code, else a column never shown.
LedgerItem PriceColumn(const char* field, const char* right) {
  const QString caption = Sys().BaseFieldCaption(FieldKind::Goods + QLatin1String(right));
  LedgerItem i = Column(caption, field, 80, 1);
  i.column.shownByRight = QStringLiteral("1001:") + QLatin1String(right);
  return i;
}

}  // namespace

const RecordListDecl& UnitPricePage() {
  static const RecordListDecl d = [] {
    RecordListDecl s;
    s.title = QStringLiteral("物价管理");
    s.module = 4001;
    s.features = FeaturesFromHalves(0x0402884F, 0);
    s.proc = QStringLiteral("PX_Get_WJGL");
    s.filter = Filter(s.title, {297, 238}, {GoodsPicker("edsp6")});
    s.filter.states = {QStringLiteral("过滤"), kUnitFilter, 0};
    s.combo = UnitCombo();
    s.grid = {Column(QStringLiteral("id"), "id", 0, 1),
              Set(ColumnSet::Goods, 1),
              Column(QStringLiteral("计量单位"), "unitName", 80, 1),
              Column(QStringLiteral("单位类型"), "unitType", 80, 1),
              Column(QStringLiteral("条码"), "barcode", 80, 1),
              PriceColumn("price", "36"),
              PriceColumn("price1", "37"),
              PriceColumn("price2", "38"),
              PriceColumn("price3", "39"),
              PriceColumn("price4", "57"),
              PriceColumn("price5", "58"),
              Column(QStringLiteral("[%Cost%]最近折后进价"), "latestBuyPrice", 80, 1),
              Column(QStringLiteral("最低售价"), "lowestSalePrice", 80, 1),
              Column(QStringLiteral("[%Cost%]商品成本"), "CostPrice", 80, 1),
              Column(QStringLiteral("[%Cost%]毛利率%"), "mll", 80, 1),
              Column(QStringLiteral("数量"), "Qty", 80, 1)};
    s.doubleClick = QStringLiteral("btnUpdate");
    s.actions = {{QStringLiteral("btnUpdate"), QStringLiteral("修改"), QStringLiteral("02"), EditUnitPrices},
                 {QStringLiteral("btnBillSave"), QStringLiteral("生成"), QStringLiteral("02"), [](TfrmQRecordList& p) {
                    RunFormula(p, 1, QStringLiteral("PX_Up_WJGL"), UnitPriceTargets());
                  }}};
    return s;
  }();
  return d;
}

// ---------------------------------------------------------------- price tracking

void DeleteTracking(TfrmQRecordList& page, int which) {
  if (page.RowCount() == 0) return;
  QString question;
  std::vector<ParamList> requests;
  auto request = [](const char* key, const QString& value) {
    ParamList p;
    p.setValue(QStringLiteral("mode"), QStringLiteral("delete"));
    p.setValue(QLatin1String(key), value);
    return p;
  };
  if (which == 0) {
    question = QStringLiteral("确定要删除指定商品\r\n商品编号：") + page.FocusedText(QStringLiteral("sp_spbh")) +
               QStringLiteral("\r\n 商品全名:") + page.FocusedText(QStringLiteral("sp_spqm")) +
               QStringLiteral("\r\n的所有价格跟踪吗？");
    requests.push_back(request("goodsid", page.FocusedText(QStringLiteral("goodsid"))));
  } else if (which == 1) {
    question = QStringLiteral("确定要删除指定单位\r\n单位编号：") + page.FocusedText(QStringLiteral("dw_dwbh")) +
               QStringLiteral("\r\n 单位全名:") + page.FocusedText(QStringLiteral("dw_dwqm")) +
               QStringLiteral("\r\n的所有价格跟踪吗？");
    requests.push_back(request("wldw_id", page.FocusedText(QStringLiteral("wldw_id"))));
  } else {
    question = QStringLiteral("确定要删除指定的价格跟踪吗？");
    for (const QString& id : page.SelectedIds()) requests.push_back(request("id", id));
  }
  if (AskChoice(kTip, question, {QStringLiteral("确定(&O)"), QStringLiteral("取消(&C)")}, 1, &page) != 1) return;
  for (const ParamList& r : requests)
    if (!page.Send(QStringLiteral("PX_Up_JGZKGZ"), r)) return;
  ShowInfo(kTip, QStringLiteral("删除成功"), &page);
  page.RunQuery(false);
}

namespace {

void AddTracking(TfrmQRecordList& p) {
  TSelectInfo partner, goods;
  SelectBaseFlags flags;
  flags.cls = true;
  if (!SelectBase(QStringLiteral("wldw"), partner, QString(), flags, &p)) return;
  if (!SelectBase(QStringLiteral("sp"), goods, QString(), flags, &p)) return;
  ParamList params;
  params.setValue(QStringLiteral("mode"), QStringLiteral("add"));
  params.setValue(QStringLiteral("wldw_id"), partner.id);
  params.setValue(QStringLiteral("goodsid"), goods.id);
  if (p.Send(QStringLiteral("PX_Up_JGZKGZ"), params)) p.RunQuery(false);
}

void EditTracking(TfrmQRecordList& p) {
  if (p.RowCount() == 0) return;
  TfrmBaseSet editor(&p);
  editor.SetPage(4);
  const std::pair<ThjLabeledCurrencyEdit*, const char*> fields[] = {{editor.edbuyprice4, "BuyPrice"},
                                                                    {editor.edsaleprice4, "SalePrice"},
                                                                    {editor.edbuydiscount4, "Buydiscount"},
                                                                    {editor.edsalediscount4, "Salediscount"}};
  for (const auto& [e, f] : fields) e->SetValue(Cell(p, f));
  if (!opening::TfrmClassList::DialogRunner()(editor)) return;
  ParamList params;
  params.setValue(QStringLiteral("mode"), QStringLiteral("edit"));
  params.setValue(QStringLiteral("id"), p.FocusedText(QStringLiteral("id")));
  const char* keys[] = {"buyprice", "saleprice", "buydiscount", "salediscount"};
  for (int i = 0; i < 4; ++i) params.setValue(QLatin1String(keys[i]), QString::number(RoundPrice(fields[i].first->Value()), 'g', 15));
  if (p.Send(QStringLiteral("PX_Up_JGZKGZ"), params)) p.RunQuery(false);
}

}  // namespace

const RecordListDecl& PriceTrackingPage() {
  static const RecordListDecl d = [] {
    RecordListDecl s;
    s.title = QStringLiteral("价格折扣跟踪");
    s.module = 4002;
    s.features = FeaturesFromHalves(0x040288DF, 0);
    s.proc = QStringLiteral("PX_Get_JGZKGZ");
    s.filter = Filter(s.title, {297, 238}, {GoodsPicker("edsp6"), PartnerPicker("eddw6")});
    s.combo = UnitCombo();
    s.quickFind = {{Dim::Goods, QStringLiteral("快速查找商品")}, {Dim::Partner, QStringLiteral("快速查找往来单位")}};
    s.grid = {Column(QStringLiteral("id"), "id", 0, 1),
              Set(ColumnSet::Partner, 1),
              Set(ColumnSet::Goods, 1),
              Column(QStringLiteral("计量单位"), "unitName", 80, 1),
              Column(QStringLiteral("单位类型"), "unitType", 80, 1),
              Column(QStringLiteral("最近进价"), "BuyPrice", 80, 1),
              Column(QStringLiteral("最近售价"), "SalePrice", 80, 1),
              Column(QStringLiteral("最近进货折扣"), "Buydiscount", 80, 1),
              Column(QStringLiteral("最近销售折扣"), "Salediscount", 80, 1),
              Column(QStringLiteral("最近进货时间"), "buyDate", 80, 1),
              Column(QStringLiteral("最近销售时间"), "SaleDate", 80, 1),
              Column(QStringLiteral("wldw_id"), "wldw_id", 0, 1),
              Column(QStringLiteral("goodsid"), "goodsid", 0, 1)};
    s.doubleClick = QStringLiteral("btnUpdate");
    s.actions = {{QStringLiteral("btnAdd"), QStringLiteral("添加"), QStringLiteral("01"), AddTracking},
                 {QStringLiteral("btnUpdate"), QStringLiteral("修改"), QStringLiteral("02"), EditTracking},
                 {QStringLiteral("btnBillSave"), QStringLiteral("生成"), QStringLiteral("02"),
                  [](TfrmQRecordList& p) { RunFormula(p, 0, QStringLiteral("PX_Up_JGZKGZ"), TrackingPriceTargets()); }},
                 {QStringLiteral("btnDel"), QStringLiteral("删除"), QStringLiteral("03"), [](TfrmQRecordList& p) {
                    QMenu menu(&p);
                    menu.addAction(QStringLiteral("指定商品"), &p, [&p] { DeleteTracking(p, 0); });
                    menu.addAction(QStringLiteral("指定客户"), &p, [&p] { DeleteTracking(p, 1); });
                    menu.addAction(QStringLiteral("已选择"), &p, [&p] { DeleteTracking(p, 2); });
                    menu.exec(QCursor::pos());
                  }}};
    return s;
  }();
  return d;
}

namespace {
// the menu entries of the pages
const bool kRegistered = [] {
  for (const RecordListDecl* d : {&ContractPricePage(), &ContractArchivePage(), &PromotionPage(), &CashRewardPage(),
                                  &UnitPricePage(), &PriceTrackingPage()})
    AddRecordList(*d);
  return true;
}();
}  // namespace

}  // namespace tovrin::queries
