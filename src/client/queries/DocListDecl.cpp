#include "client/queries/DocListDecl.h"

#include <algorithm>

#include "client/bills/form/BillQueries.h"
#include "client/common/core/SysSettings.h"

namespace tovrin::queries {

namespace {
const QString kMoneySum = QStringLiteral("%SUM%M%");
constexpr int kOptionFinancialReconcile = 2021;
constexpr int kOptionOrderNumbers = 2030;
}

ParamList DocListParams(const DocListDecl& page, int comboIndex, int billType, const QString& begin, const QString& end,
                        const QString& operatorId, const DocListFragments& f) {
  ParamList p;
  p.setValue(QStringLiteral("dj_state"), qint64(page.state));
  p.setValue(QStringLiteral("QueryType"), page.queryType);
  p.setValue(QStringLiteral("filter"), page.comboToken + QString::number(comboIndex) + f.conditions);
  bills::SetOperatorScopes(p, operatorId, {f.partner, f.employee, f.warehouse, f.department, f.account, f.goods});
  if (billType > 0) p.setValue(QStringLiteral("djStr"), QStringLiteral("(%1)").arg(billType));
  p.setValue(QStringLiteral("BeginDate"), begin);
  p.setValue(QStringLiteral("EndDate"), end);
  return p;
}

bool AmountsSummed(bool costRight, int t) {
  if (costRight) return true;
  return (t >= 1 && t <= 4) || (t >= 17 && t <= 34) || (t >= 40 && t <= 44) || t == 47 || (t >= 49 && t <= 60) ||
         (t >= 65 && t <= 71) || t == 73;
}

std::vector<LedgerItem> DocListColumns(const DocListDecl& page, bool costRight, int billType, bool approvalInUse) {
  const QString s = AmountsSummed(costRight, billType) ? QStringLiteral("[") + kMoneySum + QStringLiteral("]")
                                                       : QStringLiteral("[]");
  auto col = [](const QString& caption, const char* field, int width, int band, int option = 0) {
    return LedgerItem{ColumnSet::None, {caption, QLatin1String(field), width, option}, band};
  };
  auto dept = [](const char* code) {
    return QStringLiteral("[%F%]") + Sys().BaseFieldCaption(FieldKind::Department + QLatin1String(code));
  };
  const std::vector<LedgerItem> amounts = {col(s + "金额", "total", 50, 1), col(s + "优惠后金额", "yhhtotal", 50, 1),
                                           col(s + "收款金额", "sktotal", 50, 1), col(s + "付款金额", "fktotal", 50, 1)};
  std::vector<LedgerItem> c;
  if (page.drafts) {
    c = {col("sonnum", "sonnum", 0, 0),          col("djType", "djType", 0, 0),
         col("id", "id", 0, 0),                  col("单据编号", "code", 140, 0),
         col(page.dateColumnCaption, "date", 100, 1), col("单据类型", "dj_Caption", 100, 1),
         {ColumnSet::Partner, {}, 1},            col("[%F%]经手人编号", "jsr_code", 100, 1),
         col("经手人全名", "jsr_name", 100, 1),  col(dept("22"), "bm_Code", 100, 1),
         col(dept("21"), "bm_Name", 100, 1),     col("制单人", "rec_name", 100, 1),
         col("保存时间", "postDateTime", 100, 1)};
    c.insert(c.end(), amounts.begin(), amounts.end());
    const int w = approvalInUse ? 100 : 0;
    c.insert(c.end(), {col("摘要", "summery", 100, 1), col("附加说明", "comment", 100, 1),
                       col("审核状态", "shenhezhuangtai", w, 1), col("二级审核人", "inputid2Name", w, 1),
                       col("三级审核人", "inputid3Name", w, 1), col("四级审核人", "inputid4Name", w, 1),
                       col("五级审核人", "inputid5Name", w, 1), col("打印次数", "printNum", 80, 1)});
  } else {
    c = {col("isred", "isred", 0, 0),       col("isredword", "isredword", 0, 0),
         col("isOver", "isOver", 0, 0),     col("djType", "djType", 0, 0),
         col("id", "id", 0, 0),             col("单据编号", "code", 140, 0),
         col("订单编号", "dd_code", 140, 0, kOptionOrderNumbers),
         col(page.dateColumnCaption, "date", 100, 1), col("单据类型", "dj_Caption", 100, 1)};
    c.insert(c.end(), amounts.begin(), amounts.end());
    c.insert(c.end(), {{ColumnSet::Partner, {}, 1},
                       col("jsr_id", "jsr_id", 0, 1),
                       col("[%F%]经手人编号", "jsr_code", 100, 1),
                       col("经手人全名", "jsr_name", 100, 1),
                       col("dep_id", "dep_id", 0, 1),
                       col(dept("22"), "bm_Code", 100, 1),
                       col(dept("21"), "bm_Name", 100, 1),
                       col("制单人", "rec_name", 100, 1),
                       col("过账人", "post_Name", 100, 1),
                       col("[%F%]过账时间", "postDateTime", 100, 1),
                       col("摘要", "summery", 100, 1),
                       col("[%F%]附加说明", "comment", 100, 1),
                       col("打印次数", "printNum", 80, 1),
                       col("是否对账", "isDuiZhang", 0, 1),
                       col("是否对账", "DuiZhang", 30, 1, kOptionFinancialReconcile),
                       col("对账说明", "DuiZhangShuoMing", 100, 1, kOptionFinancialReconcile)});
  }
  static const char* const numbers[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
  for (int i = 0; i < 10; ++i)
    c.push_back({ColumnSet::None,
                 {QStringLiteral("[%F%]自定义") + QString::fromUtf8(numbers[i]), QStringLiteral("zidingyi%1").arg(i + 1), 100},
                 1});
  return c;
}

namespace {
std::vector<std::pair<const DocListDecl*, std::vector<DocAction>>>& Actions() {
  static std::vector<std::pair<const DocListDecl*, std::vector<DocAction>>> a;
  return a;
}
}  // namespace

void AddDocListAction(const DocListDecl& page, DocAction action) {
  for (auto& [p, list] : Actions())
    if (p == &page) return list.push_back(std::move(action));
  Actions().push_back({&page, {std::move(action)}});
}

const std::vector<DocAction>& DocListActions(const DocListDecl& page) {
  static const std::vector<DocAction> none;
  for (const auto& [p, list] : Actions())
    if (p == &page) return list;
  return none;
}

const DocListDecl& DraftsPage() {
  static const DocListDecl d = [] {
    DocListDecl p;
    p.title = QStringLiteral("业务草稿");
    p.module = 2001;
    p.features = FeaturesFromHalves(0x0602088F, 0x08000000);
    p.state = 1;
    p.comboName = QStringLiteral("cbztgl");
    p.comboCaption = QStringLiteral("状态过滤");
    p.comboItems = {"全部显示", "显示普通单据", "不显示普通单据", "只显示待审核单据", "只显示审核中单据", "显示审核完成单据",
                    "待我审核单据", "我已审核单据"};
    p.comboToken = QStringLiteral(";djzhuangtai=");
    p.dateColumnCaption = QStringLiteral("录单日期");
    p.drafts = true;
    p.advancedKey = QStringLiteral("业务草稿高级查询");
    return p;
  }();
  return d;
}

const DocListDecl& HistoryPage() {
  static const DocListDecl d = [] {
    DocListDecl p;
    p.title = QStringLiteral("经营历程");
    p.module = 2002;
    p.features = FeaturesFromHalves(0x0602004F, 0x08000002);
    p.state = 2;
    p.queryType = QStringLiteral("JYLC");
    p.comboName = QStringLiteral("cbred");
    p.comboCaption = QStringLiteral("过滤红冲");
    p.comboItems = {"全部显示", "不显示红冲单据", "只显示红冲单据"};
    p.comboToken = QStringLiteral(";isred=");
    p.comboDefault = 1;
    p.comboStored = true;
    p.dateColumnCaption = QStringLiteral("制单日期");
    p.advancedKey = QStringLiteral("经营历程高级查询");
    return p;
  }();
  return d;
}

}  // namespace tovrin::queries
