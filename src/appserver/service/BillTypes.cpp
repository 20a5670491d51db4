// The document type table of the stand-in: module, caption, stock direction
// and partner side of every type, and the rights check of the operator.
#include <QSet>

#include "appserver/service/BillService.h"
#include "appserver/service/BillSupport.h"

namespace tovrin::server::bills {

namespace detail {

namespace {

const TypeInfo kTypes[] = {
    {1, 2009, "销售单", -1, 's', 1},          {2, 2010, "销售退货单", 1, 's', -1},
    {3, 2011, "销售换货单", -1, 's', 1},      {4, 2008, "销售订单", 0, 0, 0},
    {5, 2004, "进货单", 1, 'f', 1},           {6, 2005, "进货退货单", -1, 'f', -1},
    {7, 2006, "进货换货单", 1, 'f', 1},       {8, 2003, "进货订单", 0, 0, 0},
    {9, 201708, "商品拆装单", 3, 0, 0},       {10, 201704, "其它出库单", -1, 0, 0},
    {11, 201703, "其它入库单", 1, 0, 0},      {12, 201701, "报损单", -1, 0, 0},
    {13, 201702, "报溢单", 1, 0, 0},          {14, 201707, "成本调价单", 0, 0, 0},
    {15, 201705, "同价调拨单", 2, 0, 0},      {16, 201706, "变价调拨单", 2, 0, 0},
    {17, 201901, "现金费用单", 0, 0, 0},      {18, 201902, "一般费用单", 0, 'f', 1},
    {19, 201903, "其它收入单", 0, 's', 1},    {20, 201904, "提现存现转账", 0, 0, 0},
    {21, 2012, "收款单", 0, 's', -1},         {22, 2007, "付款单", 0, 'f', -1},
    {23, 20190501, "固定资产购置", 0, 'f', 1},  {24, 20190502, "固定资产折旧", 0, 0, 0},
    {25, 20190503, "固定资产变卖", 0, 's', 1},  {26, 20190601, "待摊费用发生", 0, 0, 0},
    {27, 20190602, "待摊费用摊销", 0, 0, 0},  {28, 20190702, "调账：应收款减少", 0, 's', -1},
    {29, 20190701, "调账：应收款增加", 0, 's', 1}, {30, 20190703, "调账：应付款增加", 0, 'f', 1},
    {31, 20190704, "调账：应付款减少", 0, 'f', -1}, {32, 20190706, "调账：资金减少", 0, 0, 0},
    {33, 20190705, "调账：资金增加", 0, 0, 0}, {34, 201908, "会计凭证", 0, 0, 0},
    {35, 202001, "借进单", 1, 0, 0},          {36, 202002, "借进还出单", -1, 0, 0},
    {37, 202003, "借转进货单", 0, 'f', 1},    {38, 202004, "借出单", -1, 0, 0},
    {39, 202005, "借出还回单", 1, 0, 0},      {40, 202006, "借转销售单", 0, 's', 1},
    {41, 2013, "账外入库单", 1, 0, 0},        {42, 2014, "账外出库单", -1, 0, 0},
    {43, 201805, "委托发货单", -1, 0, 0},     {44, 201807, "委托结算单", 0, 's', 1},
    {45, 201801, "受托收货单", 1, 0, 0},      {46, 201803, "受托结算单", 0, 'f', 1},
    {47, 201806, "委托退货单", 1, 0, 0},      {48, 201802, "受托退货单", -1, 0, 0},
    {49, 201808, "委托调价单", 0, 0, 0},      {50, 201804, "受托调价单", 0, 0, 0},
    {51, 2015, "零售单", -1, 's', 1},         {52, 2016, "零售退货单", 1, 's', -1},
    {53, 202101, "委外加工领料单", -1, 0, 0}, {54, 202102, "委外加工退料单", 1, 0, 0},
    {55, 202103, "委外加工完工单", 1, 'f', 1}, {56, 202201, "仓库入库单", 1, 0, 0},
    {57, 202202, "仓库出库单", -1, 0, 0},     {58, 202203, "仓库调拨单", 2, 0, 0},
    {59, 2024, "获赠单", 1, 0, 0},            {60, 2025, "赠送单", -1, 0, 0},
    // a distribution note takes the goods out of the shipping warehouse; its
    // acceptance brings what was accepted into the receiving one
    {61, 4501, "配送申请单", 0, 0, 0},        {62, 4502, "配送单", -1, 0, 0},
    {63, 4503, "配送验收单", 1, 0, 0},        {64, 2026, "询价单", 0, 0, 0},
    {65, 2027, "报价单", 0, 0, 0},            {66, 201909, "劳务费用单", 0, 0, 0},
    {67, 4301, "进货开票[按单据]", 0, 0, 0},  {68, 4302, "进货开票[按商品]", 0, 0, 0},
    {69, 4303, "销售开票[按单据]", 0, 0, 0},  {70, 4304, "销售开票[按商品]", 0, 0, 0},
    {71, 4401, "赠品合同单", 0, 0, 0},        {72, 2035, "退货申请单", 0, 0, 0},
    {73, 201710, "批号调整单", 0, 0, 0},
};

}  // namespace

const TypeInfo* FindType(int t) {
  for (const TypeInfo& i : kTypes)
    if (i.type == t) return &i;
  return nullptr;
}

bool PricedIn(int t) {
  static const QSet<int> s = {5, 7, 9, 11, 13, 35, 41, 45, 54, 55, 56, 59};
  return s.contains(t);
}

bool NeedsPartner(int t) {
  static const QSet<int> s = {1,  2,  3,  4,  5,  6,  7,  8,  21, 22, 28, 29, 30, 31, 35, 36, 37, 38,
                              39, 40, 43, 44, 45, 46, 47, 48, 53, 54, 55, 59, 60, 64, 65, 71, 72};
  return s.contains(t);
}

std::vector<int> TypeCodes() {
  std::vector<int> v;
  for (const TypeInfo& t : kTypes) v.push_back(t.type);
  return v;
}

}  // namespace detail

using namespace detail;

int StockDirection(int djType) {
  const TypeInfo* t = FindType(djType);
  return t ? (t->dir == 3 ? -1 : t->dir) : 0;
}
char PartnerSide(int djType, int* sign) {
  const TypeInfo* t = FindType(djType);
  if (sign) *sign = t ? t->sign : 0;
  return t ? t->side : 0;
}
int ModuleOfType(int djType) {
  const TypeInfo* t = FindType(djType);
  return t ? t->module : 0;
}
QString CaptionOfType(int djType) {
  const TypeInfo* t = FindType(djType);
  return t ? QString::fromUtf8(t->caption) : QString();
}
std::vector<int> AllTypes() { return TypeCodes(); }
bool IsOrderType(int djType) { return djType == 4 || djType == 8 || djType == 64 || djType == 65 || djType == 71; }

bool HasRight(sqlite3* db, const QString& operatorId, const QString& code) {
  if (operatorId.trimmed() == QLatin1String("1")) return true;
  Statement st = ServerStatement(db, QStringLiteral("SELECT 1 FROM syspurview WHERE userid = ?1 AND code = ?2 AND (isbj = 1 OR ishide = 1) "
                                  "LIMIT 1"));
  st.bind(1, V(operatorId.trimmed().toLongLong())).bind(2, code);
  return st.step();
}

}  // namespace tovrin::server::bills
