#include "client/queries/ContractPages.h"

#include <QAction>
#include <QDateTime>

#include "client/bills/entries/TfrmEntryEditor.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/shell/Dispatcher.h"
#include "client/queries/TfrmQList.h"
#include "client/queries/TfrmQOrderQuery.h"
#include "common/Error.h"
#include "common/SqlText.h"

namespace tovrin::queries {

namespace {

const QString kTip = QStringLiteral("提示");
constexpr int kInquiry = 64, kQuotation = 65, kGiftContract = 71;

ColumnDecl Col(const char* caption, const char* field, int width = 100) {
  return {QString::fromUtf8(caption), QLatin1String(field), width};
}
// A column captioned by the shared field captions: its tags, then the
// caption of the base field (kind + code) as the administrator named it.
ColumnDecl BaseCol(const char* tags, const char* field, const QString& kind, const char* code) {
  ColumnDecl c = Col(tags, field);
  c.baseCaption = kind + QLatin1String(code);
  return c;
}
ColumnDecl PartnerCode(const char* tags = "") { return BaseCol(tags, "wldw_code", FieldKind::Partner, "21"); }
ColumnDecl PartnerName() { return BaseCol("", "wldw_name", FieldKind::Partner, "22"); }
ColumnDecl DepartmentCode() { return BaseCol("[%F%]", "bm_Code", FieldKind::Department, "22"); }
ColumnDecl DepartmentName(const char* tags = "") { return BaseCol(tags, "bm_Name", FieldKind::Department, "21"); }
std::vector<ColumnDecl> Hidden(std::initializer_list<const char*> fields) {
  std::vector<ColumnDecl> c;
  for (const char* f : fields) c.push_back(Col(f, f, 0));
  return c;
}
std::vector<LedgerItem> Items(const std::vector<ColumnDecl>& columns, int band) {
  std::vector<LedgerItem> out;
  for (const ColumnDecl& c : columns) out.push_back({ColumnSet::None, c, c.width == 0 ? 0 : band});
  return out;
}
void Append(std::vector<LedgerItem>& to, const std::vector<LedgerItem>& more) { to.insert(to.end(), more.begin(), more.end()); }
std::vector<LedgerItem> CustomTexts() { return Items(CustomTextColumns(), 1); }

const PickerDecl kPartner{"eddw", "单位全名", Dim::Partner}, kEmployee{"edzy", "职员全名", Dim::Employee},
    kWarehouse{"edck", "仓库全名", Dim::Warehouse}, kGoods{"edsp", "商品全名", Dim::Goods},
    kDepartment{"edbm", "部门全名", Dim::Department};

PickerDecl Named(PickerDecl p, const char* suffix) {
  p.name += QLatin1String(suffix);
  return p;
}

// ---------------------------------------------------------------- gift contracts

// The gift contracts' dialogs: the five pickers, the dates and the page's state box.
FilterDecl ContractFilter(const QString& title, const StateBox& states, const char* suffix) {
  FilterDecl f;
  f.pageCaption = title;
  f.size = QSize(417, 333);
  f.pickers = {Named(kPartner, suffix), Named(kEmployee, suffix), Named(kWarehouse, suffix), Named(kGoods, suffix),
               Named(kDepartment, suffix)};
  f.fixedDocList = QStringLiteral(" (%1,0) ").arg(kGiftContract);
  f.states = states;
  f.blankKeys = true;
  return f;
}

}  // namespace

const OrderQueryDecl& GiftContractQuery() {
  static const OrderQueryDecl d = [] {
    OrderQueryDecl q;
    q.title = QStringLiteral("赠品合同查询");
    q.module = 4402;
    q.features = FeaturesFromHalves(0x060208CF, 0x00000020);
    q.orderType = kGiftContract;
    q.executingType = DocCode::XSD;
    q.proc = QStringLiteral("P_JXC_DJ_GetDJIndex");
    q.filter = ContractFilter(q.title, {QStringLiteral("单据状态"), OrderStates(), 0}, "1");
    q.noun = QStringLiteral("单据");
    q.copyRight.clear();
    q.deleteRight = QStringLiteral("02");
    q.modifyRight = QStringLiteral("03");
    q.depositBlocksModify = false;
    q.printRight = QStringLiteral("04");
    q.columns = [] {
      std::vector<ColumnDecl> c = Hidden({"sonnum", "djType", "id"});
      for (const ColumnDecl& x : {Col("单据类型", "dj_Caption"), Col("日期", "date"), Col("单据编号", "code"),
                                  PartnerCode(), PartnerName(), Col("经手人编号", "jsr_code"),
                                  Col("经手人全名", "jsr_name"), Col("[%SUM%M%]金额", "TotalSum"), Col("是否完成", "isOverName"),
                                  Col("摘要", "summery"), Col("附加说明", "comment"), Col("完成情况", "isOver", 0)})
        c.push_back(x);
      for (const ColumnDecl& x : CustomTextColumns()) c.push_back(x);
      return c;
    };
    return q;
  }();
  return d;
}

const OrderQueryDecl& GiftContractLineQuery() {
  static const OrderQueryDecl d = [] {
    OrderQueryDecl q;
    q.title = QStringLiteral("赠品合同明细查询");
    q.module = 4404;
    q.features = FeaturesFromHalves(0x0602000F, 0);
    q.actions = false;
    q.lineForceComplete = true;
    q.watchesSaves = false;
    q.typeInFixedBand = false;  // 单据类型 after the number and the date
    q.orderType = kGiftContract;
    q.executingType = DocCode::XSD;
    q.proc = QStringLiteral("P_JXC_Get_Other");
    q.queryType = QStringLiteral("ZPHTMXCX");
    q.states = {QStringLiteral("全部显示"), QStringLiteral("未完成"), QStringLiteral("已发货"), QStringLiteral("已完成"),
                QStringLiteral("强制完成")};
    q.stateStart = 1;
    q.filter = ContractFilter(q.title, {QStringLiteral("订单状态"), q.states, q.stateStart}, "0");
    q.stateFilter = [](int index) { return QStringLiteral(";dingdianzhuangtai=%1").arg(index); };
    q.employeeCandel = false;
    q.printRight = QStringLiteral("03");
    q.columns = [] {
      std::vector<ColumnDecl> c = Hidden({"isred", "djType", "id", "orderid", "isOver", "sp_id", "dw_id", "zy_id", "bm_id", "ck_id"});
      for (const ColumnDecl& x : {Col("单据编号", "code", 140), Col("制单日期", "date"), Col("单据类型", "dj_Caption")}) c.push_back(x);
      return c;
    };
    q.columnSets = {StandardColumnSet::Goods, StandardColumnSet::Partner, StandardColumnSet::Department,
                    StandardColumnSet::Employee, StandardColumnSet::Warehouse};
    q.columnsAfterSets = [] {
      std::vector<ColumnDecl> c = {Col("[%P%]单价", "Price", 120)};
      for (const char* kind : {"Q", "M"}) {
        const bool qty = kind[0] == 'Q';
        const QString tag = QStringLiteral("[%SUM%%1%]").arg(QLatin1String(kind));
        const QString noun = qty ? QStringLiteral("数量") : QStringLiteral("金额");
        const QString suffix = qty ? QStringLiteral("qty") : QStringLiteral("Total");
        for (const auto& [caption, field] : std::vector<std::pair<QString, QString>>{{QStringLiteral("合同"), QStringLiteral("dinghuo")},
                                                                                     {QStringLiteral("补发"), QStringLiteral("buding")},
                                                                                     {QStringLiteral("完成"), QStringLiteral("wancheng")},
                                                                                     {QStringLiteral("强制完成"), QStringLiteral("qiangzhiwancheng")},
                                                                                     {QStringLiteral("未完成"), QStringLiteral("weiwancheng")}})
          c.push_back({tag + caption + noun, field + suffix, 60});
      }
      for (const ColumnDecl& x : {Col("[%F%]单据摘要", "summery"), Col("[%F%]附加说明", "comment"), Col("[%F%]行摘要", "rowComment")})
        c.push_back(x);
      for (const ColumnDecl& n : LineNoteColumns()) c.push_back(n);
      return c;
    };
    return q;
  }();
  return d;
}

namespace {

// The statistics of the gift contracts by one dimension: the order
// statistics' page with the contracts' columns and state box.
StatsDecl ContractStats(const char* title, int module, const char* proc, Dim dim, int listType) {
  StatsDecl s = OrderStatsPage(title, module, proc, "XSPHB", dim, listType, kGiftContract);
  s.filter.blankKeys = true;
  // the goods page writes its own average price; the others show the server's
  if (dim == Dim::Goods) {
    s.rowFigures.figures = {UnitPrice(QStringLiteral("dhPrice"), QStringLiteral("dhtotal"), {QStringLiteral("dhQty")})};
    s.rowFigures.fixedPoint = true;
  }
  if (dim == Dim::Goods)
    s.choice = {QStringLiteral("cbdjzt"), QStringLiteral("单据状态"),
                {QStringLiteral("全部单据"), QStringLiteral("已完成"), QStringLiteral("未完成")}, QStringLiteral(";djIsOver=")};
  s.columns.clear();
  if (dim == Dim::Goods) s.columns.push_back({"[]辅助数量", "fzqty", 70});
  for (const ColumnDecl& c : std::vector<ColumnDecl>{{"[%SUM%Q%]数量", "dhQty", 90},
                                                     {"[%F%P%]单价", "dhPrice", 90},
                                                     {"[%SUM%F%Q%]多余数量", "bdQty", 90},
                                                     {"[%SUM%Q%]完成数量", "wcQty", 90},
                                                     {"[%SUM%F%Q%]强制完成数量", "qzwcQty", 90},
                                                     {"[%SUM%Q%]未完成数量", "wwcQty", 90},
                                                     {"[%SUM%M%]金额", "dhtotal", 90},
                                                     {"[%SUM%F%M%]多余金额", "bdhtotal", 90},
                                                     {"[%SUM%M%]完成金额", "wctotal", 90},
                                                     {"[%SUM%F%M%]强制完成金额", "qzwctotal", 90},
                                                     {"[%SUM%M%]未完成金额", "wwctotal", 90}})
    s.columns.push_back(c);
  return s;
}

}  // namespace

const StatsDecl& GoodsGiftContractStats() {
  static const StatsDecl d = ContractStats("赠品合同统计[商品]", 4405, "PX_Get_SPZPHTTJ", Dim::Goods, 0);
  return d;
}
const StatsDecl& PartnerGiftContractStats() {
  static const StatsDecl d = ContractStats("赠品合同统计[单位]", 4406, "PX_Get_DWZPHTTJ", Dim::Partner, 1);
  return d;
}
const StatsDecl& EmployeeGiftContractStats() {
  static const StatsDecl d = ContractStats("赠品合同统计[职员]", 4407, "PX_Get_ZYZPHTTJ", Dim::Employee, 2);
  return d;
}

// ---------------------------------------------------------------- the shared list filter

FilterDecl SharedListFilter(int page) {
  FilterDecl f;
  f.pickers = {Named(kPartner, QByteArray::number(page).constData())};
  f.fixedFragments = {{Dim::Department, QStringLiteral(";Other=1")}};
  f.size = page >= 2 ? QSize(365, page == 2 ? 346 : 320) : QSize(406, 265);
  if (page >= 2) {
    const bool inquiry = page == 2;
    f.pageCaption = inquiry ? QStringLiteral("询价管理") : QStringLiteral("报价管理");
    PickerDecl person{inquiry ? "edxjr2" : "edbjr3", inquiry ? "询价人" : "报价人", Dim::Employee};
    person.label = QStringLiteral("lbzy");
    person.labelCaption = person.caption + QStringLiteral("：");
    f.pickers.push_back(person);
    f.states = {QStringLiteral("显示方式"), {QStringLiteral("按单据"), QStringLiteral("按商品")}, 0};
    // the dates start from the shared range at every opening and are sent as they are
    f.datesCaption = QStringLiteral("录单日期");
    f.keepDates = KeepDatesBox::HiddenUnticked;
    f.datesUnchecked = true;
    const int type = inquiry ? kInquiry : kQuotation;
    f.fixedDocList = QStringLiteral(" (-1,%1,0) ").arg(type);
    f.newButton = {inquiry ? QStringLiteral("录入询价单") : QStringLiteral("录入报价单"),
                   inquiry ? QStringLiteral("401801") : QStringLiteral("401901"), [type] { OpenBill(type, 0); }};
  } else {
    f.noDates = true;
    f.keepDates = KeepDatesBox::HiddenShared;
    f.fixedDocList = QStringLiteral(" (0) ");
    const bool contracts = page == 0;
    f.newButton = {contracts ? QStringLiteral("新合同录入") : QStringLiteral("新促销录入"),
                   contracts ? QStringLiteral("4016") : QStringLiteral("4015"),
                   [contracts] { OpenEntryEditor(contracts ? ContractPriceEntry() : PromotionEntry()); }, QStringLiteral("01")};
  }
  PickerDecl goods = Named(kGoods, QByteArray::number(page).constData());
  f.pickers.push_back(goods);
  if (page >= 2) {
    // 按商品 lists lines: a partner or a goods narrows them
    f.refusal = [](const FilterResult& r) {
      if (r.state != 1 || r.keys[int(Dim::Partner)].toLongLong() > 0 || r.keys[int(Dim::Goods)].toLongLong() > 0) return QString();
      return QStringLiteral("请选择单位全名 或 商品全名");
    };
  }
  return f;
}

// ---------------------------------------------------------------- inquiries and quotations

QString StopToggleSql(qint64 id, int isOver) {
  return QStringLiteral("Update djindex set isOver = %1 where id = %2").arg(isOver == 0 ? 2 : 0).arg(SqlNum(id));
}

namespace {

qint64 FocusedId(TfrmQList& page) { return page.FocusedText(QStringLiteral("id")).toLongLong(); }

// A change of the stored header, then the list again; a failure is shown and nothing is asked again.
void Update(TfrmQList& page, const QString& sql) {
  try {
    dmMain().ExecUpdate(sql);
  } catch (const Error& e) {
    ShowInfo(kTip, e.message(), &page);
    return;
  }
  page.RunQuery(false);
}

// The list of the posted inquiries (64) or quotations (65): 按单据 one row
// per document with the document actions, 按商品 one row per line.
ListDecl QuoteList(bool inquiry) {
  const int type = inquiry ? kInquiry : kQuotation;
  ListDecl l;
  l.title = inquiry ? QStringLiteral("询价管理") : QStringLiteral("报价管理");
  l.module = inquiry ? 4018 : 4019;
  l.features = FeaturesFromHalves(0x060208DF, 0x08000020);
  l.order = ReportOrder::QueryFirst;
  l.queryType = QStringLiteral("JYLC");
  l.docState = 2;
  l.employeeCandel = true;
  l.filter = SharedListFilter(inquiry ? 2 : 3);
  l.combo.token = inquiry ? QStringLiteral(";isred=0;showtype=") : QString();
  if (!inquiry) l.filterSuffix = QStringLiteral(";isred=0");
  l.requeryAfterSaves = true;
  l.printRight = QStringLiteral("05");
  // 按单据
  std::vector<LedgerItem> byDocument = Items(Hidden({"isred", "isredword", "isOver", "djType", "id"}), 0);
  byDocument.push_back({ColumnSet::None, Col("单据编号", "code", 140), 0});
  const char* person = inquiry ? "[%F%]经手人全名" : "经手人全名";
  const char* summary = inquiry ? "[%F%]摘要" : "摘要";
  Append(byDocument, Items({Col("制单日期", "date"), Col("单据类型", "dj_Caption"), Col("[%SUM%M%Cost%]金额", "total"),
                            PartnerCode("[%F%]"), PartnerName(), Col("jsr_id", "jsr_id", 0),
                            Col("[%F%]经手人编号", "jsr_code"), Col(person, "jsr_name"), Col("dep_id", "dep_id", 0),
                            DepartmentCode(), DepartmentName("[%F%]"), Col("制单人", "rec_name"),
                            Col("过账人", "post_Name"), Col("[%F%]过账时间", "postDateTime"), Col(summary, "summery"),
                            Col("[%F%]附加说明", "comment"), Col("是否停用", "isOverName")},
                           1));
  // 按商品
  std::vector<LedgerItem> byLine = Items(Hidden({"isred", "djType", "id", "sp_id", "dw_id", "zy_id", "bm_id"}), 0);
  Append(byLine, Items({Col("制单日期", "date"), Col("单据编号", "code", 140), Col("单据类型", "dj_Caption")}, 1));
  for (ColumnSet s : {ColumnSet::Goods, ColumnSet::Partner, ColumnSet::Department, ColumnSet::Employee}) byLine.push_back(SetItem(s));
  Append(byLine, Items({Col("[%F%]批号", "ph"), Col("[%F%]生产日期", "outdate"), Col("[%F%]有效期至", "yxqdate"),
                        Col("[%SUM%Q%]数量", "qty", 60), Col("[%P%Cost%]单价", "Price", 120),
                        Col("[%SUM%M%Cost%]金额", "Total", 120), Col("[]行摘要", "rowcomment", 150)},
                       1));
  Append(byLine, Items(LineNoteColumns(), 1));
  l.views = {{l.title, QStringLiteral("P_JXC_DJ_GetDJIndex"), byDocument, Dim::Partner, {}, l.title + u'0'},
             {l.title, inquiry ? QStringLiteral("PX_Get_XJGL") : QStringLiteral("PX_Get_BJGL"), byLine, Dim::Partner, {},
              l.title + u'1'}};
  const QString stopped = inquiry ? QStringLiteral("询价单已经停用，不能修改") : QStringLiteral("报价单已经停用，不能修改");
  l.actions = {
      {QStringLiteral("btnAdd"), QStringLiteral("添加"), QStringLiteral("01"), QStringLiteral("添加"),
       [type](TfrmQList&) { OpenBill(type, 0); }, true},
      {QStringLiteral("btnUpdate"), QStringLiteral("修改"), QStringLiteral("02"), QStringLiteral("修改"),
       [type, stopped](TfrmQList& page) {
         const qint64 id = FocusedId(page);
         try {
           DataSet ds;
           dmMain().ExecQuery(QStringLiteral("select * from djindex as a where a.isOver <> 0 and id = %1").arg(SqlNum(id)), ds);
           if (!ds.isEmpty()) {
             ShowInfo(kTip, stopped, &page);
             return;
           }
         } catch (const Error& e) {
           ShowInfo(kTip, e.message(), &page);
           return;
         }
         // the form opens the posted document for editing and closes after its save
         OpenBill(type, id, false, false, true);
       },
       true},
      {QStringLiteral("btnDel"), QStringLiteral("删除"), QStringLiteral("03"), QStringLiteral("删除"),
       [](TfrmQList& page) {
         if (AskChoice(QStringLiteral("确定"), QStringLiteral("您确定要删除选中的数据吗？"),
                       {QStringLiteral("确定(&O)"), QStringLiteral("取消(&C)")}, 1, &page) != 1)
           return;
         ParamList p;
         p.setValue(QStringLiteral("billid"), FocusedId(page));
         try {
           dmMain().ExecProc(kDeleteQuoteProc, p);
         } catch (const Error& e) {
           ShowInfo(kTip, e.message(), &page);
           return;
         }
         page.RunQuery(false);
       },
       true},
      {QStringLiteral("btnqzwc"), QStringLiteral("停用/启用"), QStringLiteral("04"), QStringLiteral("停用"),
       [](TfrmQList& page) { Update(page, StopToggleSql(FocusedId(page), page.FocusedText(QStringLiteral("isOver")).toInt())); },
       true},
      {QStringLiteral("btncopyBill"), QStringLiteral("复制单据"), QStringLiteral("02"), QStringLiteral("修改"),
       [](TfrmQList& page) {
         if (CopyIntoDraft(page, FocusedId(page), page.FocusedText(QStringLiteral("djType")).toInt())) page.RunQuery(false);
       },
       true},
  };
  return l;
}

}  // namespace

const ListDecl& InquiryList() {
  static const ListDecl d = QuoteList(true);
  return d;
}
const ListDecl& QuotationList() {
  static const ListDecl d = QuoteList(false);
  return d;
}

// ---------------------------------------------------------------- invoicing

namespace {

constexpr PageFeatureSet kInvoiceFeatures = FeaturesFromHalves(0x0602080F, 0);
constexpr PageFeatureSet kInvoiceStatusFeatures = FeaturesFromHalves(0x0702080F, 0);

// The text editors of the number and the summary, sent as typed.
std::vector<TextDecl> NumberAndSummary(const char* suffix) {
  TextDecl code{QStringLiteral("eddjbh") + QLatin1String(suffix), QStringLiteral("单据编号"), QStringLiteral(";code=")};
  TextDecl summary{QStringLiteral("edzhaiyao") + QLatin1String(suffix), QStringLiteral("摘    要"), QStringLiteral(";summery=")};
  code.asTyped = summary.asTyped = true;
  return {code, summary};
}

// The dialog of the status pages: partner, employee, department (the goods
// page also the goods), the number and the summary, the source documents.
FilterDecl StatusFilter(const QString& title, bool goods) {
  const char* suffix = goods ? "2" : "1";
  FilterDecl f;
  f.pageCaption = title;
  f.size = goods ? QSize(482, 433) : QSize(473, 384);
  f.pickers = {Named(kPartner, suffix), Named(kEmployee, suffix), Named(kDepartment, suffix)};
  if (goods) f.pickers.push_back(Named(kGoods, suffix));
  f.blankKeys = true;
  f.texts = NumberAndSummary(suffix);
  f.docTypes = {DocCode::JHD, DocCode::JHTHD, DocCode::JHHHD, DocCode::JZJHD, DocCode::STJSD,
                DocCode::XSD, DocCode::XSTHD, DocCode::XSHHD, DocCode::JZXSD, DocCode::WTJSD};
  return f;
}

ListDecl::Combo InvoicedCombo() {
  ListDecl::Combo c;
  c.name = QStringLiteral("cbqty");
  c.caption = QStringLiteral("查询方式");
  c.items = {QStringLiteral("全部"), QStringLiteral("未开票"), QStringLiteral("部分开票"), QStringLiteral("已开票")};
  c.token = QStringLiteral(";qty=");
  c.storeKey = QStringLiteral("cbqtyItemIndex");
  return c;
}

std::vector<LedgerItem> DocumentHead(const char* dateCaption) {
  std::vector<LedgerItem> g = Items(Hidden({"djType", "id"}), 0);
  g.push_back({ColumnSet::None, Col("单据类型", "dj_Caption"), 0});
  Append(g, Items({Col(dateCaption, "date"), Col("单据编号", "code")}, 1));
  return g;
}

LedgerDecl InvoicesLedger(const char* title, const char* queryType, bool line) {
  LedgerDecl l = LedgerHead(QString::fromUtf8(title), kInvoiceFeatures, QStringLiteral("P_JXC_Get_KP"), QLatin1String(queryType));
  l.grid = DocumentHead("日期");
  if (line) {
    l.grid.insert(l.grid.begin() + 2, {HiddenItem("sp_id"), HiddenItem("dw_id")});
    Append(l.grid, Items({Col("发票号", "comment")}, 1));
    for (ColumnSet s : {ColumnSet::Partner, ColumnSet::Goods}) l.grid.push_back(SetItem(s));
    Append(l.grid, Items({Col("计量单位", "unitname"), Col("[%SUM%Q%]开票数量", "kpQty"), Col("[%SUM%M%]开票金额", "kptotal")}, 1));
  } else {
    Append(l.grid, Items({Col("发票号", "comment"), Col("开票人编号", "jsr_code"), Col("开票人全名", "jsr_name"),
                          Col("制单人编号", "rec_Code"), Col("制单人全名", "rec_Name"), Col("[%SUM%M%]开票金额", "kptotal")},
                         1));
  }
  Append(l.grid, CustomTexts());
  l.docList = QStringLiteral("(0,67,68,69,70)");
  l.derivePrices = false;
  l.redCombo = false;
  l.labels = {{QStringLiteral("lbdjlx"), QStringLiteral("单据类型：")},
              {QStringLiteral("lbdjbh"), QStringLiteral("单据编号：")},
              {QStringLiteral("lbwldw"), QStringLiteral("往来单位：")}};
  l.rowToken = line ? QStringLiteral(";orderid=") : QStringLiteral(";id=");
  l.rowOnly = true;  // the invoices of the row, whatever the opener's dates and scopes
  l.rowIdField = line ? QStringLiteral("orderid") : QStringLiteral("id");
  l.rowLabels = {{QStringLiteral("lbdjlx"), QStringLiteral("dj_Caption")},
                 {QStringLiteral("lbdjbh"), QStringLiteral("code")},
                 {QStringLiteral("lbwldw"), line ? QStringLiteral("dw_dwqm") : QStringLiteral("wldw_name")}};
  l.requeryAfterSaves = true;
  return l;
}

ListDecl StatusPage(const char* title, int module, const char* queryType, bool goods) {
  ListDecl l;
  l.title = QString::fromUtf8(title);
  l.module = module;
  l.features = kInvoiceStatusFeatures;
  l.proc = QStringLiteral("P_JXC_Get_KP");
  l.load = kQuietKeepingRows;  // no progress window; the rows stay until the answer came
  l.queryType = QLatin1String(queryType);
  l.filter = StatusFilter(l.title, goods);
  l.combo = InvoicedCombo();
  l.printRight = QStringLiteral("03");
  l.opensBill = false;  // a double click shows the row's invoices
  l.grid = DocumentHead("制单日期");
  if (goods) {
    l.grid.insert(l.grid.begin() + 2, {HiddenItem("orderid"), HiddenItem("dw_id"), HiddenItem("sp_id"), HiddenItem("zy_id"),
                                       HiddenItem("bm_id")});
    for (ColumnSet s : {ColumnSet::Partner, ColumnSet::Goods}) l.grid.push_back(SetItem(s));
    Append(l.grid, Items({Col("计量单位", "unitname"), Col("[%SUM%Q%]数量", "Qty"), Col("[%SUM%Q%]已开票数量", "kpQty"),
                          Col("[%SUM%Q%]未开票数量", "wkpqty"), Col("[%SUM%M%F%]价税合计", "taxTotalSum"),
                          Col("[%SUM%M%]已开票金额", "kptotal"), Col("[%SUM%M%]未开票金额", "wkptotal"), Col("[%F%]摘要", "summery"),
                          Col("[%F%]附加说明", "comment")},
                         1));
    l.ledger = &LineInvoicesLedger();
  } else {
    Append(l.grid, Items({Col("开票方式", "kpTypes"), Col("[%SUM%M%]单据金额", "taxtotalsum"), Col("[%SUM%M%]已开票金额", "kptotal"),
                          Col("[%SUM%M%]未开票金额", "wkptotal"), PartnerCode("[%F%]"), PartnerName(),
                          Col("jsr_id", "jsr_id", 0), Col("[%F%]经手人编号", "jsr_code"), Col("经手人全名", "jsr_name"),
                          Col("dep_id", "dep_id", 0), DepartmentCode(), DepartmentName(),
                          Col("[%F%]制单人", "rec_name"), Col("[%F%]过账人", "post_Name"), Col("[%F%]过账时间", "postDateTime"),
                          Col("摘要", "summery"), Col("[%F%]附加说明", "comment")},
                         1));
    l.ledger = &DocumentInvoicesLedger();
  }
  Append(l.grid, CustomTexts());
  return l;
}

}  // namespace

const LedgerDecl& DocumentInvoicesLedger() {
  static const LedgerDecl d = InvoicesLedger("单据开票明细查询", "DJKPMXCX", false);
  return d;
}
const LedgerDecl& LineInvoicesLedger() {
  static const LedgerDecl d = InvoicesLedger("商品开票明细查询", "SPKPMXCX", true);
  return d;
}

const ListDecl& InvoiceQuery() {
  static const ListDecl d = [] {
    ListDecl l;
    l.title = QStringLiteral("开票查询");
    l.module = 4305;
    l.features = kInvoiceFeatures;
    l.proc = QStringLiteral("P_JXC_Get_KP");
    l.queryType = QStringLiteral("KPCX");
    l.filter.pageCaption = l.title;
    l.filter.blankKeys = true;
    l.filter.size = QSize(515, 402);
    l.filter.pickers = {{"edkpr0", "开 票 人", Dim::Employee}, Named(kPartner, "0")};
    TextDecl number{QStringLiteral("edfph0"), QStringLiteral("发 票 号"), QStringLiteral(";fph=")};
    l.filter.texts = {number};
    for (const TextDecl& t : NumberAndSummary("0")) l.filter.texts.push_back(t);
    l.filter.docTypes = {67, 68, 69, 70};
    l.filter.fixedFragments = {{Dim::Department, QStringLiteral(";Other=1")}};
    l.printRight = QStringLiteral("03");
    l.requeryAfterSaves = true;
    l.grid = DocumentHead("日期");
    Append(l.grid, Items({Col("发票号", "comment"), PartnerCode(), PartnerName(),
                          Col("[%F%]开票人编号", "jsr_code"), Col("开票人全名", "jsr_name"), Col("[%F%]制单人编号", "rec_Code"),
                          Col("制单人全名", "rec_Name"), Col("[%SUM%M%]开票金额", "kptotal"), Col("打印次数", "printNum", 80),
                          Col("摘要", "summery")},
                         1));
    Append(l.grid, CustomTexts());
    // 删除: the invoice reversed in one request, so it no longer takes from its sources
    l.actions = {{QStringLiteral("btnHongChongPingZheng"), QStringLiteral("删除"), QStringLiteral("01"), QStringLiteral("红冲作废"),
                  [](TfrmQList& page) {
                    if (AskChoice(kTip, QStringLiteral("确定要删除这张单据吗？"), {QStringLiteral("确定(&O)"), QStringLiteral("取消(&C)")},
                                  1, &page) != 1)
                      return;
                    ParamList p;
                    p.setValue(QStringLiteral("isRed"), QStringLiteral("-1"));
                    p.setValue(QStringLiteral("billid"), FocusedId(page));
                    p.setValue(QStringLiteral("czy_id"), page.GetOperatorId());
                    p.setValue(QStringLiteral("dj_state"), QStringLiteral("2"));
                    try {
                      dmMain().ExecProc(kCopyProc, p, true);
                    } catch (const Error& e) {
                      ShowInfo(kTip, e.message(), &page);
                      return;
                    }
                    page.RunQuery(false);
                  }}};
    return l;
  }();
  return d;
}

const ListDecl& DocumentInvoicingQuery() {
  static const ListDecl d = StatusPage("单据开票情况查询", 4306, "DJKPQKCX", false);
  return d;
}
const ListDecl& LineInvoicingQuery() {
  static const ListDecl d = StatusPage("商品开票情况查询", 4307, "SPKPQKCX", true);
  return d;
}

namespace {
const bool kRegistered = [] {
  RegisterOrderQuery(&GiftContractQuery, [] { return new TfrmQOrderQuery(GiftContractQuery()); });
  RegisterOrderQuery(&GiftContractLineQuery, [] { return new TfrmQOrderQuery(GiftContractLineQuery()); });
  for (const StatsDecl* s : {&GoodsGiftContractStats(), &PartnerGiftContractStats(), &EmployeeGiftContractStats()}) AddStatsPage(*s);
  for (const ListDecl* l : {&InquiryList(), &QuotationList(), &InvoiceQuery(), &DocumentInvoicingQuery(), &LineInvoicingQuery()})
    AddListPage(*l);
  return true;
}();
}  // namespace

}  // namespace tovrin::queries
