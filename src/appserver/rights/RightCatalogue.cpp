#include "appserver/rights/RightCatalogue.h"

#include <sqlite3.h>

#include <vector>

#include "appserver/SqlUtil.h"
#include "appserver/service/BillService.h"
#include "common/Error.h"

namespace tovrin::server::rights {

namespace {

struct Module {
  qint64 code;
  const char* name;
};

// The modules that are no documents (those come from the document type table).
const Module kModules[] = {
    {1001, "商品信息"}, {1002, "职员信息"}, {1003, "往来单位"}, {1004, "仓库信息"}, {1005, "部门信息"},
    {101301, "期初库存商品"}, {101302, "期初应收应付"}, {101303, "期初现金银行"}, {101304, "期初固定资产"},
    {101305, "期初财务数据"}, {101307, "期初借出商品"}, {101308, "期初委托商品"}, {101309, "期初受托商品"},
    {101310, "期初资产负债表(平衡表)"}, {101311, "期初委外商品"}, {101312, "期初职员应收应付"},
    {2001, "业务草稿"}, {2002, "经营历程"},
    {3020, "全能进销存变动表"}, {3021, "经营状况年报"}, {3022, "经营状况月报"}, {3023, "经营状况日报"},
    {3025, "进货统计分析"}, {3026, "销售统计分析"}, {3030, "老板报表"}, {3040, "其它入库分析"},
    {300301, "商品进货统计"}, {300302, "单位进货统计"}, {300303, "商品进货退货统计"}, {300304, "单位进货退货统计"},
    {300305, "单位进货分布"}, {300306, "仓库进货分布"}, {300307, "商品进价波动分析"}, {300308, "商品进货月分析"},
    {300309, "商品智能补货计划"}, {300310, "商品进货明细汇总表"}, {300311, "单位进货明细汇总表"},
    {300314, "进货订单查询"}, {300316, "进货订单明细查询"},
    {30031301, "进货单统计"}, {30031302, "进货退货单统计"}, {30031303, "进货换货单统计"}, {30031304, "获赠单统计"},
    {30031501, "商品进货订单统计"}, {30031502, "单位进货订单统计"}, {30031503, "职员进货订单统计"},
    {300401, "商品销售统计"}, {300402, "单位销售统计"}, {300403, "商品销售退货统计"}, {300404, "客户销售退货统计"},
    {300405, "销售优惠统计"}, {300410, "商品销售明细汇总表"}, {300411, "单位销售明细汇总表"}, {300412, "商品销售成本表"},
    {300417, "商品销售月分析"}, {300419, "销售订单查询"}, {300421, "销售订单明细查询"}, {300422, "商品销售对比分析"},
    {300423, "客户销售对比分析"}, {300424, "单品分析"}, {300425, "销售订单跟踪"},
    {30040601, "商品销售排行榜"}, {30040602, "客户销售排行榜"}, {30040603, "职员销售排行榜"},
    {30040604, "部门销售排行榜"}, {30040605, "仓库销售排行榜"}, {30040606, "地区销售排行榜"},
    {30040701, "单位销售分布"}, {30040702, "仓库销售分布"}, {30041801, "销售单统计"}, {30041802, "销售退货单统计"},
    {30041803, "销售换货单统计"}, {30041804, "赠送单统计"}, {30042001, "商品销售订单统计"},
    {30042002, "单位销售订单统计"}, {30042003, "职员销售订单统计"},
    {300501, "库存状况表"}, {300502, "虚拟库存查询"}, {300504, "库存状况分布"}, {300506, "商品保质期查询"},
    {300507, "商品批次跟踪"}, {300508, "库存上下限报警设置"}, {300509, "库存上限报警"}, {300510, "库存下限报警"},
    {300511, "其它出入库差异表"}, {300512, "库存盘点"}, {300515, "仓库流水账"},
    {30051401, "报损单统计"}, {30051402, "报溢单统计"}, {30051403, "其它入库单统计"}, {30051404, "其它出库单统计"},
    {30051405, "同价调拨单统计"}, {30051406, "变价调拨单统计"}, {30051407, "成本调价单统计"},
    {30051408, "商品拆装单统计"},
    {301501, "仓库库存余额表"}, {301502, "仓库明细表"}, {301503, "仓库账面差异表"}, {301504, "仓库分布表"},
    {300901, "借出商品查询"}, {300902, "借进商品查询"}, {300903, "借出单统计"}, {300904, "借出还回单统计"},
    {300905, "借转销售单统计"}, {300906, "借进单统计"}, {300907, "借进还出单统计"}, {300908, "借转进货单统计"},
    {301001, "委外库存查询"}, {301002, "委外领料查询"}, {301003, "委外完工商品查询"},
    {300601, "单位应收应付"}, {300602, "职员应收应付"}, {300603, "部门应收应付"}, {300604, "地区应收应付"},
    {300605, "往来对账"}, {300606, "客户往来查询"}, {300607, "供应商往来查询"}, {300608, "按单结算查询"},
    {300609, "超期应收款"}, {300610, "超期应付款"},
    {300801, "受托库存查询"}, {300802, "受托结算查询"}, {300803, "受托供应商查询"}, {300804, "受托供应商商品查询"},
    {300805, "委托库存查询"}, {300806, "委托结算查询"}, {300807, "委托客户查询"}, {300808, "委托客户商品查询"},
    {300809, "委托商品明细表"},
    {300701, "现金银行"}, {300702, "其它收入统计"}, {300703, "固定资产"}, {300704, "费用合计统计"},
    {300705, "年度费用报表"}, {300707, "经营状况表(利润表)"}, {300708, "资产负债表(平衡表)"},
    {300709, "资产负债表(树形表)"}, {30070601, "部门费用分布"}, {30070602, "职员费用分布"},
    {30070603, "地区费用分布"}, {30070604, "单位费用分布"},
    {4008, "单据编号规则及样式"}, {4009, "单据打印次数设置"}, {4010, "单据审核级数设置"}, {4012, "商品多套编号设置"},
    {4017, "基础资料搬移工具"}, {4020, "库管备货统计"}, {400701, "提成方案管理"}, {400702, "商品销售提成统计"},
    {400703, "职员销售提成统计"}, {4001, "物价管理"}, {4002, "价格折扣跟踪"}, {4015, "促销协议管理"}, {4016, "合同价格管理"},
    {4021, "合同档案管理"}, {4089, "现金奖励设置"},
    {4090, "现金奖励统计"}, {4091, "现金奖励发放"}, {4504, "配送申请查询"}, {4505, "配送验收查询"}, {4506, "配送商品统计"},
    {4018, "询价管理"}, {4019, "报价管理"}, {4305, "开票查询"}, {4306, "单据开票情况查询"}, {4307, "商品开票情况查询"},
    {4402, "赠品合同查询"}, {4404, "赠品合同明细查询"}, {4405, "赠品合同统计[商品]"}, {4406, "赠品合同统计[单位]"},
    {4407, "赠品合同统计[职员]"},
    {300611, "经手人回款统计"}, {300612, "制单人收款统计"}, {300613, "往来单位回款统计"},
    {300618, "往来单位利润表"}, {300619, "职员利润表"}, {300620, "部门利润表"},
    {1000, "基础资料规则设置"}, {401101, "短信账号设置"}, {401102, "单据短信规则"}, {401103, "发送短信"},
    {202301, "标准财务接口对应关系设置(会计科目)"}, {202302, "标准财务接口对应关系设置(往来单位)"},
    {202303, "标准财务接口对应关系设置(部门)"}, {202304, "标准财务接口对应关系设置(职员)"}, {7004, "服务支持"},
    {202305, "导出凭证"}, {4081, "导出业务单据"}, {4080, "业务单据导入工具"},
    {5005, "账套恢复"}, {5006, "账套备份"}, {5007, "月结存"}, {5008, "年结存"}, {5009, "月结存信息表"}, {5010, "年结存信息表"},
    {5013, "常用功能设置"}, {5016, "操作日志"}, {500404, "系统重建"}, {500406, "数据库升级"}, {500407, "账套修复"},
    {500408, "基本信息配置"}, {4014, "基本信息导入工具"}, {3029, "报警薄"},
    {500401, "用户配置"}, {500402, "操作员授权"}, {500403, "基本信息授权"}, {5003, "修改密码"},
    {6003, "查看成本"}, {6004, "修改他人草稿"}, {6005, "查看往来余额"}, {6006, "修改草稿行备注"},
    {6007, "修改行备注"}, {6009, "修改单价"}, {6010, "商品分布"}, {6016, "只看本人经手的单据"},
    {6018, "使用过期批次"}, {200201, "红冲作废"},
};

struct Sub {
  const char* code;
  const char* name;
};
const Sub kBillSubs[] = {{"01", "过账"}, {"02", "存为草稿"}, {"03", "打印"}};
const Sub kBaseSubs[] = {{"01", "新增"}, {"02", "修改"}, {"03", "删除"}};
// Pages whose actions have rights of their own.
struct PageSubs {
  qint64 code;
  std::vector<Sub> subs;
};
const PageSubs kPageSubs[] = {
    {4090, {{"01", "打印"}, {"02", "明细"}}},
    {4091, {{"01", "打印"}, {"02", "明细账本"}, {"03", "保存"}}},
    {4504, {{"01", "强制完成"}, {"02", "删除"}, {"03", "打印"}}},
    {4505, {{"03", "打印"}}},
    {4506, {{"01", "打印"}}},
};

// The type of a document module by its type's partner side.
int TypeOfBill(int djType, qint64 module) {
  const int byRange = TypeOfModule(module);
  if (byRange != kPurchaseBills) return byRange;
  int sign = 0;
  const char side = bills::PartnerSide(djType, &sign);
  if (djType == 41 || djType == 42) return kStockBills;  // goods outside the books
  if (side == 'f' || djType == 8 || djType == 64 || djType == 59) return kPurchaseBills;
  return kSalesBills;
}

std::vector<RightNode> Build() {
  std::vector<RightNode> out;
  auto add = [&](const QString& code, const QString& name, int type, const Sub* subs, size_t n) {
    out.push_back({code, name, type, {}});
    for (size_t i = 0; i < n; ++i)
      out.push_back({code + QLatin1String(subs[i].code), QString::fromUtf8(subs[i].name), type, code});
  };
  for (int t : bills::AllTypes()) {
    const qint64 m = bills::ModuleOfType(t);
    const QString code = QString::number(m);
    bool seen = false;
    for (const RightNode& r : out) seen = seen || r.code == code;
    if (seen || m <= 0) continue;
    add(code, bills::CaptionOfType(t), TypeOfBill(t, m), kBillSubs, std::size(kBillSubs));
  }
  for (const Module& m : kModules) {
    const bool base = m.code >= 1001 && m.code <= 1005;
    const Sub* subs = base ? kBaseSubs : nullptr;
    size_t n = base ? std::size(kBaseSubs) : 0;
    for (const PageSubs& p : kPageSubs)
      if (p.code == m.code) subs = p.subs.data(), n = p.subs.size();
    add(QString::number(m.code), QString::fromUtf8(m.name), TypeOfModule(m.code), subs, n);
  }
  return out;
}

}  // namespace

int TypeOfModule(qint64 m) {
  if (m == 200201 || (m >= 6000 && m <= 6099)) return kOtherRights;
  if (m >= 1000 && m <= 1012) return kBaseData;
  if (m >= 101301 && m <= 101399) return kOpening;
  if (m == 2001 || m == 2002) return kTools;
  if (m == 2013 || m == 2014) return kStockBills;
  if (m >= 2003 && m <= 2099) return kPurchaseBills;  // split by the document's side
  if (m >= 201701 && m <= 201799) return kStockBills;
  if (m >= 201801 && m <= 201899) return kConsignBills;
  if ((m >= 201901 && m <= 201999) || (m >= 20190000 && m <= 20199999)) return kFinanceBills;
  if (m >= 202001 && m <= 202099) return kBorrowBills;
  if (m >= 202101 && m <= 202199) return kOutsourceBills;
  if (m >= 202201 && m <= 202299) return kWarehouse;
  if (m >= 4301 && m <= 4399) return kInvoicing;
  if (m >= 4401 && m <= 4499) return kOtherRights;
  if (m >= 4501 && m <= 4599) return kStockBills;
  // reports: by their group (3003 purchase, 3004 sales, ...)
  qint64 group = m;
  while (group > 9999) group /= 100;
  if (m > 9999 && group >= 3000 && group <= 3099) {
    switch (group) {
      case 3003: return kPurchaseReports;
      case 3004: return kSalesReports;
      case 3005: case 3015: return kStockReports;
      case 3006: return kArapReports;
      case 3007: return kFinanceReports;
      default: return kOtherReports;
    }
  }
  if (m == 3025) return kPurchaseReports;
  if (m == 3026) return kSalesReports;
  if (m >= 3000 && m <= 3099) return kOtherReports;
  if ((m >= 4000 && m <= 4099) || (m >= 400000 && m <= 409999)) return kTools;
  if ((m >= 5000 && m <= 5099) || (m >= 500000 && m <= 509999)) return kSystem;
  return kOtherRights;
}

const std::vector<RightNode>& Catalogue() {
  static const std::vector<RightNode> c = Build();
  return c;
}

bool EnsureCatalogue(sqlite3* db, QString* error) {
  try {
    Statement find(db, QStringLiteral("SELECT id FROM sysMenu WHERE code = ?1"));
    Statement up(db, QStringLiteral("UPDATE sysMenu SET name = ?2, par_id = ?3, module = ?4, isBtn = ?5, leveal = ?6 "
                                    "WHERE id = ?1 AND (name IS NOT ?2 OR par_id IS NOT ?3 OR module IS NOT ?4)"));
    Statement ins(db, QStringLiteral("INSERT INTO sysMenu(code, name, par_id, sonnum, hide, isBtn, leveal, ordercode, module) "
                                     "VALUES(?1, ?2, ?3, 0, 0, ?4, ?5, ?1, ?6)"));
    QHash<QString, qint64> ids;
    bool added = false;
    for (const RightNode& r : Catalogue()) {
      const qint64 parent = r.parent.isEmpty() ? 0 : ids.value(r.parent);
      const bool button = !r.parent.isEmpty();
      const QString type = QString::number(r.type);
      find.reset();
      find.bind(1, r.code);
      if (find.step()) {
        const qint64 id = find.integer(0);
        ids.insert(r.code, id);
        up.reset();
        up.bind(1, Value(int64_t(id))).bind(2, r.name).bind(3, Value(int64_t(parent))).bind(4, type);
        up.bind(5, Value(int64_t(button ? 1 : 0))).bind(6, Value(int64_t(button ? 2 : 1)));
        up.step();
        continue;
      }
      ins.reset();
      ins.bind(1, r.code).bind(2, r.name).bind(3, Value(int64_t(parent))).bind(4, Value(int64_t(button ? 1 : 0)));
      ins.bind(5, Value(int64_t(button ? 2 : 1))).bind(6, type);
      ins.step();
      ids.insert(r.code, sqlite3_last_insert_rowid(db));
      added = true;
    }
    if (added) {
      Statement sons(db, QStringLiteral("UPDATE sysMenu SET sonnum = (SELECT count(*) FROM sysMenu AS c WHERE c.par_id = "
                                        "sysMenu.id)"));
      sons.step();
    }
    return true;
  } catch (const Error& e) {
    if (error) *error = e.message();
    return false;
  }
}

}  // namespace tovrin::server::rights
