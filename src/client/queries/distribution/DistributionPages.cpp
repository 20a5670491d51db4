#include "client/queries/distribution/DistributionPages.h"

#include <QDateTime>

#include "client/bills/distribution/DistributionFamily.h"
#include "client/common/core/BillTypes.h"
#include "client/common/core/Rights.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/shell/Dispatcher.h"
#include "client/queries/OrderQuery.h"
#include "client/queries/TfrmQDocLines.h"
#include "common/Error.h"

namespace tovrin::queries {

namespace {
constexpr int kRequest = 61, kNote = 62, kAcceptance = 63;
const QString kTip = QStringLiteral("提示");
const QStringList kOkCancel = {QStringLiteral("确定(&O)"), QStringLiteral("取消(&C)")};

QString RequestModule() { return QString::number(BillTypes().moduleNo(kRequest)); }

// The dialog of the two lists: the employee and two warehouses whose keys
// travel in filter as ";intoStock_id=" (`into`) and ";OutStock_id=" (`out`);
// a request keeps its requesting warehouse in IntoStock_id, a note its
// shipping one.
FilterDecl ListFilter(const QString& title, const QString& suffix, const PickerDecl& into, const PickerDecl& out) {
  FilterDecl f;
  f.pageCaption = title;
  f.size = QSize(361, 335);
  f.pickers = {{QStringLiteral("edzy") + suffix, QStringLiteral("职员全名"), Dim::Employee}, into, out};
  f.tokens = {{into.name, Dim::Warehouse, QStringLiteral(";intoStock_id="), true, true},
              {out.name, Dim::Warehouse, QStringLiteral(";OutStock_id="), true, true}};
  f.fixedDocList = QStringLiteral(" (%1,%2,%3,0) ").arg(kRequest).arg(kNote).arg(kAcceptance);
  f.blankKeys = true;
  return f;
}

std::vector<ColumnDecl> UpperKeys() {
  return {{"sonnum", "sonnum", 0}, {"djType", "djType", 0}, {"id", "id", 0}, {"单据类型", "dj_Caption", 100}};
}

std::vector<ColumnDecl> UpperColumns(const std::vector<ColumnDecl>& warehouses) {
  std::vector<ColumnDecl> c = {{"日期", "date", 100}, {"单据编号", "code", 130}, {"部门全名", "bm_Name", 100},
                               {"职员全名", "jsr_Name", 100}};
  c.insert(c.end(), warehouses.begin(), warehouses.end());
  c.insert(c.end(), {{"[%SUM%Q%]申请数量", "YaoHuoQty", 0},
                     {"[%SUM%Q%]配送数量", "PeiSongQty", 0},
                     {"[%SUM%Q%]验收数量", "YanShouQty", 0},
                     {"完成情况", "isOverName", 50},
                     {"摘要", "summery", 100},
                     {"附加说明", "comment", 100},
                     {"完成情况", "isOver", 0}});
  for (const ColumnDecl& z : CustomTextColumns()) c.push_back(z);
  return c;
}

// The lower grid's columns of both lists around their own figures.
std::vector<ColumnDecl> LowerColumns(const std::vector<ColumnDecl>& figures, const std::vector<ColumnDecl>& after) {
  std::vector<ColumnDecl> c = {{"[%F%]批号", "ph", 60},         {"[%DATA%F%]生产日期", "outdate", 80},
                               {"[%DATA%F%]有效期至", "yxqdate", 80}, {"[%SEL%F%]单位", "unitName", 60},
                               {"[%F%]辅助数量", "fzqty", 100},   {"[%F%]辅助数量1", "fzqty1", 60},
                               {"[%F%]辅助数量2", "fzqty2", 60}};
  c.insert(c.end(), figures.begin(), figures.end());
  c.push_back({"[]行摘要", "comment", 150});
  c.insert(c.end(), after.begin(), after.end());
  c.insert(c.end(), {{"[%F%]条码", "barcode", 150}, {"[%F%]辅助单位", "UnitRate", 100}});
  return c;
}

bool Executed(TfrmQDocLines& page, const QString& refusal) {
  try {
    if (!bills::RequestExecuted(page.FocusedDocument())) return false;
  } catch (const Error& e) {
    ShowInfo(kTip, e.message(), &page);
    return true;
  }
  ShowInfo(kTip, refusal, &page);
  return true;
}

void EditRequest(TfrmQDocLines& page) {
  const qint64 id = page.FocusedDocument();
  const QString refusal = bills::RequestEditRefusal(id);
  if (!refusal.isEmpty()) {
    ShowInfo(kTip, refusal, &page);
    return;
  }
  // the document factory checks the request's module and opens it for editing; it saves under its old id
  OpenBill(kRequest, id, false, false, true);
}

// The delete is one server request: the executed check and the state change in one transaction.
void DeleteRequest(TfrmQDocLines& page) {
  if (Executed(page, QStringLiteral("配送申请单已经执行，不能删除"))) return;
  if (AskChoice(QStringLiteral("确定"), QStringLiteral("删除后不能恢复，确定要删除吗？"), kOkCancel, 1, &page) != 1) return;
  ParamList p;
  p.setValue(QStringLiteral("billid"), page.FocusedDocument());
  p.setValue(QStringLiteral("czy_id"), page.GetOperatorId());
  try {
    dmMain().ExecProc(kDeleteOrderProc, p);
  } catch (const Error& e) {
    ShowError(QStringLiteral("错误"), QStringLiteral("删除单据失败：") + e.message(), &page);
    return;
  }
  page.RunQuery(false);
}

void ForceComplete(TfrmQDocLines& page) {
  if (page.DocumentText(QStringLiteral("isOver")).toInt() > 0) {
    ShowInfo(kTip, QStringLiteral("该订单已完成！"), &page);
    return;
  }
  if (AskChoice(kTip, QStringLiteral("完成后不能恢复，确定要强制完成吗？"), kOkCancel, 1, &page) != 1) return;
  ParamList p;
  p.setValue(QStringLiteral("QueryType"), QStringLiteral("QZWC"));
  p.setValue(QStringLiteral("billid"), page.FocusedDocument());
  p.setValue(QStringLiteral("czy_id"), page.GetOperatorId());
  try {
    dmMain().ExecProc(kOtherProc, p);
  } catch (const Error& e) {
    ShowInfo(kTip, e.message(), &page);
    return;
  }
  page.RunQuery(false);
}
}  // namespace

const DocLinesDecl& DistributionRequestList() {
  static const DocLinesDecl d = [] {
    DocLinesDecl l;
    l.title = QStringLiteral("配送申请查询");
    l.module = 4504;
    l.features = FeaturesFromHalves(0x060208DF, 0x00000020);
    l.docType = kRequest;
    l.filter = ListFilter(l.title, QStringLiteral("2"), {QStringLiteral("edsqck2"), QStringLiteral("申请仓库"), Dim::Warehouse,
                                                         {}, QStringLiteral("lbsqck"), QStringLiteral("申请仓库：")},
                          {QStringLiteral("edrkck2"), QStringLiteral("入库仓库"), Dim::Warehouse, {}, QStringLiteral("lbrkck"),
                           QStringLiteral("入库仓库：")});
    l.upperKeys = UpperKeys();
    l.upper = UpperColumns({{"仓库", "IntoStock_Name", 100}, {"到货日期", "sfkDate", 100}});
    l.lower = LowerColumns({{"[%NUM%SUM%Q%]申请数量", "qty", 120},
                            {"[%NUM%P%]单价", "Price", 100},
                            {"[%NUM%SUM%M%]金额", "Total", 100},
                            {"[%NUM%P%F%]零售价", "lsPrice", 100},
                            {"[%NUM%SUM%M%F%]零售金额", "lsTotal", 100},
                            {"[%NUM%SUM%Q%]配送数量", "toQty", 120},
                            {"[%NUM%SUM%Q%]验收数量", "toBaseQtyShiWu", 120}},
                           // shown for reading: nothing saves them here
                           {{"[%F%]附加信息一", "rowbeizhu1", 100},
                            {"[%F%]附加信息二", "rowbeizhu2", 100},
                            {"[%F%]附加信息三", "rowbeizhu3", 100},
                            {"[%F%]附加信息四", "rowbeizhu4", 100},
                            {"[%F%]附加信息五", "rowbeizhu5", 100}});
    // 添加 and 修改 by the request's module (the form checks its own rights); 删除 and 强制完成 by the page's own
    l.actions = {{QStringLiteral("btnAdd"), QStringLiteral("添加"),
                  [](TfrmQDocLines&) { return CheckModuleRight(RequestModule(), false); },
                  [](TfrmQDocLines&) { OpenBill(kRequest, 0); }, false},
                 {QStringLiteral("btnUpdate"), QStringLiteral("修改"),
                  [](TfrmQDocLines&) { return CheckModuleRight(RequestModule(), false); },
                  EditRequest},
                 {QStringLiteral("btnDel"), QStringLiteral("删除"),
                  [](TfrmQDocLines& p) { return p.HasPageRight(RequestListRight::Delete, QStringLiteral("删除")); },
                  DeleteRequest},
                 {QStringLiteral("btnqzwc"), QStringLiteral("强制完成"),
                  [](TfrmQDocLines& p) { return p.HasPageRight(RequestListRight::ForceComplete, QStringLiteral("强制完成")); },
                  ForceComplete}};
    return l;
  }();
  return d;
}

const DocLinesDecl& DistributionNoteList() {
  static const DocLinesDecl d = [] {
    DocLinesDecl l;
    l.title = QStringLiteral("配送验收查询");
    l.module = 4505;
    l.features = FeaturesFromHalves(0x0602080F, 0);
    l.docType = kNote;
    // the note ships from its IntoStock (配送仓库) into its OutStock (入库仓库)
    l.filter = ListFilter(l.title, QStringLiteral("1"),
                          {QStringLiteral("edpsck1"), QStringLiteral("配送仓库"), Dim::Warehouse, {}, QStringLiteral("lbpsck"),
                           QStringLiteral("配送仓库：")},
                          {QStringLiteral("edrkck1"), QStringLiteral("入库仓库"), Dim::Warehouse, {}, QStringLiteral("lbrkck"),
                           QStringLiteral("入库仓库：")});
    l.upperKeys = UpperKeys();
    l.upper = UpperColumns({{"配送仓库", "IntoStock_Name", 100}, {"收货仓库", "OutStock_Name", 100}});
    l.lower = LowerColumns({{"[%NUM%SUM%Q%]配送数量", "qty", 120},
                            {"[%NUM%P%Cost%]配送单价", "Price", 100},
                            {"[%NUM%SUM%M%Cost%]配送金额", "Total", 100},
                            {"[%NUM%P%Cost%]配送成本单价", "costPrice", 100},
                            {"[%NUM%SUM%M%Cost%]配送成本金额", "costTotal", 100},
                            {"[%NUM%SUM%M%Cost%]配送差额", "peisongchae", 100},
                            {"[%NUM%P%F%]零售价", "lsPrice", 60},
                            {"[%NUM%SUM%M%F%]零售金额", "lsTotal", 60},
                            {"[%NUM%SUM%Q%]验收数量", "toQty", 120}},
                           {});
    l.lowerFigures.figures = {{RowFigure::Op::Difference, QStringLiteral("peisongchae"), {QStringLiteral("Total")},
                               {QStringLiteral("costTotal")}, FigureRound::None, RowFigure::When::Always}};
    return l;
  }();
  return d;
}

const LedgerDecl& DistributedGoodsLedger() {
  static const LedgerDecl d = [] {
    LedgerDecl l = LedgerHead(QStringLiteral("配送商品明细账本"), kLedgerFeatures, QStringLiteral("P_JXC_Get_Other"),
                              QStringLiteral("PSSPMXZB"));
    l.docList = QStringLiteral("(%1)").arg(kNote);
    l.derivePrices = false;
    l.labels = {{QStringLiteral("lbDate"), QStringLiteral("查询时间：")}, {QStringLiteral("lbsp"), QStringLiteral("商品：")}};
    l.grid = {{ColumnSet::None, {"isred", "isred", 0}, 0},        {ColumnSet::None, {"id", "id", 0}, 0},
              {ColumnSet::None, {"djType", "djType", 0}, 0},      {ColumnSet::None, {"单据类型", "dj_Caption", 100}, 0},
              {ColumnSet::None, {"日期", "date", 100}, 0},         {ColumnSet::None, {"编号", "code", 140}, 0},
              {ColumnSet::None, {"摘要", "summery", 100}, 0},      {ColumnSet::None, {"sp_id", "sp_id", 0}, 1},
              {ColumnSet::None, {"zy_id", "zy_id", 0}, 1},         {ColumnSet::Goods, {}, 1},
              {ColumnSet::Employee, {}, 1},                        {ColumnSet::None, {"[%SUM%Q%]配送数量", "Qty"}, 1},
              {ColumnSet::None, {"[%P%]配送单价", "price"}, 1},    {ColumnSet::None, {"[%SUM%M%]配送金额", "total"}, 1},
              {ColumnSet::None, {"[%P%]成本单价", "costprice"}, 1}, {ColumnSet::None, {"[%SUM%M%]成本金额", "costtotal"}, 1},
              {ColumnSet::None, {"行摘要", "comment"}, 1}};
    return l;
  }();
  return d;
}

const StatsDecl& DistributedGoodsStats() {
  static const StatsDecl d = [] {
    StatsDecl s = StatsHead(QStringLiteral("配送商品统计"), 4506, kStatsFeatures, QStringLiteral("P_JXC_Get_Other"),
                            QStringLiteral("PSSPTJ"), Dim::Goods);
    s.dimPrefix = QStringLiteral(";sptype=0");
    s.exit = ExitRule::ClassLevel;
    s.noQuickFind = true;  // the goods are chosen in the dialog
    s.filter.size = QSize(361, 335);
    s.filter.fixedFragments = {{Dim::Department, QStringLiteral(";Other=1")}};
    s.filter.pickers = {{QStringLiteral("edsp0"), QStringLiteral("商品全名"), Dim::Goods},
                        {QStringLiteral("edpsck0"), QStringLiteral("配送仓库"), Dim::Warehouse, {}, QStringLiteral("lbpsck"),
                         QStringLiteral("配送仓库：")},
                        {QStringLiteral("edrkck0"), QStringLiteral("入库仓库"), Dim::Warehouse, {}, QStringLiteral("lbrkck"),
                         QStringLiteral("入库仓库：")}};
    s.filter.tokens = {{QStringLiteral("edpsck0"), Dim::Warehouse, QStringLiteral(";psck="), true, true},
                       {QStringLiteral("edrkck0"), Dim::Warehouse, QStringLiteral(";rkck="), true, true}};
    s.filter.fixedDocList = QStringLiteral(" (%1,%2,%3,0) ").arg(kRequest).arg(kNote).arg(kAcceptance);
    s.pickedMemberStays = true;
    s.filter.blankKeys = true;
    s.comboItems = QtyAboveZeroItems();
    s.columns = {{"[]辅助配送数量", "fzqty", 70},       {"[%SUM%Q%]申请数量", "sqQty", 70},
                 {"[%SUM%Q%]强制完成数量", "qzwcQty", 70}, {"[%SUM%Q%]配送数量", "psQty", 70},
                 {"[%SUM%Q%]未配送数量", "wpsQty", 70},  {"[%SUM%Q%]验收数量", "ysQty", 70},
                 {"[%SUM%Q%]配送在途", "ztQty", 70},     {"[%P%Cost%]配送均价", "psjj", 70},
                 {"[%SUM%M%Cost%]配送金额", "psje", 70},  {"[%P%Cost%]成本均价", "cbjj", 70},
                 {"[%SUM%M%Cost%]成本金额", "cbje", 70},  {"[%SUM%M%Cost%]配送差额", "psce", 70}};
    using When = RowFigure::When;
    using Op = RowFigure::Op;
    s.rowFigures.figures = {
        {Op::Difference, QStringLiteral("ztQty"), {QStringLiteral("psQty")}, {QStringLiteral("ysQty")}},
        {Op::Quotient, QStringLiteral("psjj"), {QStringLiteral("psje")}, {QStringLiteral("psQty")}, FigureRound::None,
         When::DivisorNotZero},
        {Op::Difference, QStringLiteral("psce"), {QStringLiteral("psje")}, {QStringLiteral("cbje")}},
        {Op::Quotient, QStringLiteral("cbjj"), {QStringLiteral("cbje")}, {QStringLiteral("psQty")}, FigureRound::None,
         When::DivisorNotZero},
        {Op::Difference, QStringLiteral("wpsQty"), {QStringLiteral("sqQty")}, {QStringLiteral("qzwcQty"), QStringLiteral("psQty")}}};
    s.rowFigures.fixedPoint = true;  // decimal arithmetic on the cells, no rounding
    s.ledger = &DistributedGoodsLedger();
    return s;
  }();
  return d;
}

namespace {
const bool kRegistered = [] {
  AddStatsPage(DistributedGoodsStats());
  AddDocLinesPage(DistributionRequestList());
  AddDocLinesPage(DistributionNoteList());
  return true;
}();
}  // namespace

}  // namespace tovrin::queries
