#include "client/queries/rewards/RewardPages.h"

#include <QAction>

#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/dialogs/TfrmGetValue.h"
#include "common/Error.h"
#include "common/Numbers.h"

namespace tovrin::queries {

namespace {
constexpr int kRewardGroupKind = 90;  // baseKuCunChaXun.mokuaileixing
const QString kTip = QStringLiteral("提示");
const QString kRewardQueryType = QStringLiteral("CKXSFB");

FilterDecl RewardFilter(bool endDateOnly) {
  FilterDecl f;
  f.pickers = {{QStringLiteral("edzy"), QStringLiteral("职员全名"), Dim::Employee},
               {QStringLiteral("edck"), QStringLiteral("仓库全名"), Dim::Warehouse},
               {QStringLiteral("edbm"), QStringLiteral("部门全名"), Dim::Department}};
  TextDecl discount{QStringLiteral("eedzdzk"), QStringLiteral("最低折扣"), QStringLiteral(";zdzk=")};
  discount.start = QStringLiteral("0.5");
  discount.number = true;
  f.texts = {discount};
  f.docTypes = {DocCode::XSD, DocCode::XSTHD};
  f.endDateOnly = endDateOnly;
  f.blankKeys = true;
  return f;
}

StatsDecl RewardPage(bool payout) {
  StatsDecl s = StatsHead(payout ? QStringLiteral("现金奖励发放") : QStringLiteral("现金奖励统计"), payout ? 4091 : 4090,
                          FeaturesFromHalves(payout ? 0x0502B21F : 0x0502321F, 0),
                          payout ? QStringLiteral("PX_DINGZHI_Morveth_XJJLFF") : QStringLiteral("PX_DINGZHI_Morveth_XJJLTJ"),
                          kRewardQueryType, Dim::Partner);
  s.filter = RewardFilter(payout);
  s.filter.pageCaption = s.title;  // the hidden tab; the dialog's caption is "查询条件"
  s.noCombo = true;
  s.group = &RewardGoodsGroup();
  s.ledgerAsksMember = false;
  s.printRight = RewardRight::Print;
  s.quickFindCaption = QStringLiteral("快速查找往来单位(Tab)");
  s.ledger = payout ? &RewardLedgerUnpaid() : &RewardLedger();
  if (payout) {
    s.allRows = s.noTree = s.noQuickFind = true;
    s.memberTotals = {QStringLiteral("累计"),
                      {{"[%SUM%M%]上期未发金额", "sqTotal", 70},
                       {"[%SUM%M%]本期应发金额", "bqTotal", 70},
                       {"[%SUM%M%]累计应发金额", "ljTotal", 70},
                       {"[%SUM%M%]实际发放金额", "sjTotal", 70}}};
    s.make = [](const StatsDecl& d) { return new TfrmQXJJLFF(d); };
  } else {
    s.ledgerCaption = QStringLiteral("应发明细");
    s.memberTotals = {QStringLiteral("累计"),
                      {{"[%SUM%M%]本期合计金额", "SumQty", 70}, {"[%SUM%M%]本期发放金额", "SumTotal", 70}}};
    StatsDecl::RowTool paid;
    paid.tool = QStringLiteral("btnUpdate");
    paid.caption = QStringLiteral("已发明细");
    paid.ledger = &RewardPayoutDetails();
    s.rowTools = {paid};
  }
  return s;
}

LedgerDecl RewardLines(int redStart) {
  // the QueryType the opener sent stays
  LedgerDecl l = LedgerHead(QStringLiteral("现金奖励明细账本"), kLedgerFeatures, QStringLiteral("PX_DINGZHI_Morveth_XJJLMX"),
                            kRewardQueryType);
  l.redCaption = QStringLiteral("领用状态");
  l.redItems = {QStringLiteral("全部显示"), QStringLiteral("只显示未领"), QStringLiteral("只显示已领")};
  l.redStart = redStart;
  l.redStored = false;
  l.redAfterFilter = true;
  l.derivePrices = false;
  l.labels = {{QStringLiteral("lbDate"), QStringLiteral("查询时间：")}, {QStringLiteral("lbwldw"), QStringLiteral("往来单位：")},
              {QStringLiteral("lbzy"), QStringLiteral("内部职员：")},   {QStringLiteral("lbck"), QStringLiteral("仓库：")},
              {QStringLiteral("lbbm"), QStringLiteral("部门：")}};
  l.grid = {{ColumnSet::None, {"isred", "isred", 0}, 0},   {ColumnSet::None, {"id", "id", 0}, 0},
            {ColumnSet::None, {"orderid", "orderid", 0}, 0}, {ColumnSet::None, {"djType", "djType", 0}, 0},
            {ColumnSet::None, {"日期", "date", 100}, 0},    {ColumnSet::None, {"编号", "code", 140}, 0},
            {ColumnSet::None, {"摘要", "summery", 100}, 0}, {ColumnSet::Goods, {}, 1},
            {ColumnSet::None, {"[%SUM%Q%]销售数量", "Qty"}, 1}, {ColumnSet::None, {"[%P%]单价", "price"}, 1},
            {ColumnSet::None, {"[%SUM%M%]金额", "total"}, 1}, {ColumnSet::None, {"[%SUM%M%]现金奖励", "xianjinjiangli_total"}, 1},
            {ColumnSet::None, {"[%SUM%M%]未领用", "wly"}, 1}};
  return l;
}
}  // namespace

const GroupDecl& RewardGoodsGroup() {
  static const GroupDecl g = [] {
    GroupDecl d{kRewardGroupKind, QStringLiteral("套盒现金奖励选择组"), Dim::Goods};
    d.candidatesSql = QStringLiteral(
        " SELECT DISTINCT  b.id AS sp_id,b.fullname AS sp_spqm FROM baseXianJinJiangLi AS a,baseGoods AS b WHERE a.goodsid = "
        "b.id AND b.del = 0");
    d.candidateId = QStringLiteral("sp_id");
    d.candidateName = QStringLiteral("sp_spqm");
    d.groupToken.clear();  // the goods travel in goodsStr; the group is not sent
    d.messageNoun = QStringLiteral("仓库");  // the group dialog's texts ("请选择要查看的仓库")
    return d;
  }();
  return g;
}

const LedgerDecl& RewardLedger() {
  static const LedgerDecl d = RewardLines(0);
  return d;
}

const LedgerDecl& RewardLedgerUnpaid() {
  static const LedgerDecl d = RewardLines(1);
  return d;
}

const LedgerDecl& RewardPayoutDetails() {
  static const LedgerDecl d = [] {
    LedgerDecl l = LedgerHead(QStringLiteral("现金奖励发放明细"), kLedgerFeatures, QStringLiteral("PX_DINGZHI_Morveth_XJJLFFMX"),
                              kRewardQueryType);
    l.keepsFilter = true;
    l.derivePrices = false;
    l.labels = {{QStringLiteral("lbDate"), QStringLiteral("查询时间：")}, {QStringLiteral("lbwldw"), QStringLiteral("往来单位：")}};
    l.grid = {{ColumnSet::None, {"dw_id", "dw_id", 0}, 0},      {ColumnSet::Partner, {}, 1},
              {ColumnSet::None, {"领用日期", "date", 100}, 1},   {ColumnSet::None, {"经手人", "jsr_name", 100}, 1},
              {ColumnSet::None, {"[%SUM%M%]实发金额", "sjtotal", 100}, 1}};
    return l;
  }();
  return d;
}

const StatsDecl& RewardStats() {
  static const StatsDecl d = RewardPage(false);
  return d;
}

const StatsDecl& RewardPayoutPage() {
  static const StatsDecl d = RewardPage(true);
  return d;
}

ParamList PayoutParams(const QString& lastQueryText, const std::vector<PayoutRow>& rows) {
  ParamList p(lastQueryText);
  QStringList out;
  for (const PayoutRow& r : rows)
    if (r.due > 0 && r.partner > 0) out << QStringLiteral("%1,%2").arg(r.partner).arg(FloatToStr(r.paid));
  p.setValue(QStringLiteral("rows"), out.join(u'|'));
  return p;
}

TfrmQXJJLFF::TfrmQXJJLFF(const StatsDecl& decl, QWidget* parent) : TfrmQReport(decl, parent) {}

void TfrmQXJJLFF::showEvent(QShowEvent* e) {
  TfrmQReport::showEvent(e);
  QAction* save = Tool(QStringLiteral("btnBillSave"));
  save->setText(QStringLiteral("保存"));
  // the page saves, it posts nothing: no 过账打印 beside 保存
  Tool(QStringLiteral("btnSavePrint"))->setVisible(false);
}

void TfrmQXJJLFF::EditPaidAmount() {
  const int row = GetFocusedRow();
  if (RowCount() == 0 || row < 0) return;
  // the amount due with its decimals (a whole-number preset would offer 0 for 12.5)
  QString value = FloatToStr(GetCellValue(QStringLiteral("ljTotal"), row).toDouble());
  if (!InputValue(value, 5, kTip, QStringLiteral("请输入发放金额"), this)) return;
  SetCellValue(QStringLiteral("sjTotal"), row, Value(StrToFloatDef(value, 0)));
}

void TfrmQXJJLFF::btnBillSaveClick() {
  QAction* save = Tool(QStringLiteral("btnBillSave"));
  if (!save->isVisible() || !save->isEnabled()) return;
  if (AskChoice(QStringLiteral("确定"), QStringLiteral("您确定要保存数据吗？"), {QStringLiteral("确定(&O)"), QStringLiteral("取消(&C)")},
                1, this) != 1)
    return;
  if (!SavePayout()) return;
  ShowNotice(kTip, QStringLiteral("保存成功！"), this);
  ClosePage();
}

bool TfrmQXJJLFF::SavePayout() {
  std::vector<PayoutRow> rows;
  for (int r = 0; r < RowCount(); ++r)
    rows.push_back({qint64(GetCellValue(QStringLiteral("id"), r).toInt()), GetCellValue(QStringLiteral("ljTotal"), r).toDouble(),
                    GetCellValue(QStringLiteral("sjTotal"), r).toDouble()});
  ParamList p = PayoutParams(LastQueryText(), rows);
  try {
    dmMain().ExecProc(kSavePayoutProc, p);
  } catch (const Error& e) {
    ShowError(QStringLiteral("错误"), e.message(), this);
    return false;
  }
  return true;
}

namespace {
const bool kRegistered = [] {
  AddStatsPage(RewardStats());
  AddStatsPage(RewardPayoutPage());
  return true;
}();
}  // namespace

}  // namespace tovrin::queries
