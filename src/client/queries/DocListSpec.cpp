#include "client/queries/DocListSpec.h"

#include <algorithm>

namespace tovrin::queries {

namespace {
const QString kMoneySum = QStringLiteral("%SUM%M%");
constexpr int kOptionFinancialReconcile = 2021;
}

ParamList DocListParams(const DocListDecl& page, int comboIndex, int billType, const QString& begin, const QString& end,
                        const QString& operatorId, const DocListFragments& f) {
  ParamList p;
  const QString op = QStringLiteral(";czy_id=") + operatorId;
  p.setValue(QStringLiteral("dj_state"), qint64(page.state));
  p.setValue(QStringLiteral("QueryType"), page.queryType);
  p.setValue(QStringLiteral("filter"), page.comboToken + QString::number(comboIndex) + f.conditions);
  p.setValue(QStringLiteral("wldwStr"), op + f.partner);
  p.setValue(QStringLiteral("zyStr"), op + QStringLiteral(";candel=0") + f.employee);
  p.setValue(QStringLiteral("ckStr"), op + f.warehouse);
  p.setValue(QStringLiteral("bmStr"), op + f.department);
  p.setValue(QStringLiteral("kmStr"), op + f.account);
  p.setValue(QStringLiteral("GoodsStr"), op + f.goods);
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

std::vector<ColumnDecl> DocListColumns(const DocListDecl& page, bool costRight, int billType, bool approvalInUse) {
  const QString s = AmountsSummed(costRight, billType) ? QStringLiteral("[") + kMoneySum + QStringLiteral("]")
                                                       : QStringLiteral("[]");
  std::vector<ColumnDecl> c = {{page.drafts ? "sonnum" : "isred", page.drafts ? "sonnum" : "isred", 0},
                               {"isredword", "isredword", 0},
                               {"djType", "djType", 0},
                               {"id", "id", 0},
                               {"单据编号", "code", 140},
                               {page.dateColumnCaption, "date", 100},
                               {"单据类型", "dj_Caption", 100},
                               {"单位编号", "wldw_Code", 100},
                               {"单位全名", "wldw_Name", 160},
                               {"[%F%]经手人编号", "jsr_Code", 100},
                               {"经手人全名", "jsr_Name", 100},
                               {"[%F%]部门编号", "bm_Code", 100},
                               {"[%F%]部门全名", "bm_Name", 100},
                               {"制单人", "rec_Name", 100},
                               {page.drafts ? "保存时间" : "过账时间", "postDateTime", 100},
                               {s + "金额", "total", 80},
                               {s + "优惠后金额", "yhhtotal", 80},
                               {s + "收款金额", "sktotal", 80},
                               {s + "付款金额", "fktotal", 80},
                               {"摘要", "summery", 100},
                               {"[%F%]附加说明", "comment", 100},
                               {"打印次数", "printNum", 80}};
  if (!page.drafts) {
    // the reconciliation mark while financial reconciliation is on
    c.insert(c.end(), {{"是否对账", "isDuiZhang", 0},
                       {"是否对账", "DuiZhang", 30, kOptionFinancialReconcile},
                       {"对账说明", "DuiZhangShuoMing", 100, kOptionFinancialReconcile}});
  }
  static const char* const numbers[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
  for (int i = 0; i < 10; ++i)
    c.push_back({QStringLiteral("[%F%]自定义") + QString::fromUtf8(numbers[i]), QStringLiteral("zidingyi%1").arg(i + 1), 100});
  if (page.drafts) {
    c.erase(c.begin() + 1);  // drafts are never red-word documents
    const int w = approvalInUse ? 100 : 0;
    const auto printNum = std::find_if(c.begin(), c.end(), [](const ColumnDecl& d) { return d.field == QLatin1String("printNum"); });
    c.insert(printNum, {{"审核状态", "shenhezhuangtai", w},
                           {"二级审核人", "inputid2Name", w},
                           {"三级审核人", "inputid3Name", w},
                           {"四级审核人", "inputid4Name", w},
                           {"五级审核人", "inputid5Name", w}});
  }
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
