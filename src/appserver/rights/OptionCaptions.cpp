#include "appserver/rights/OptionCaptions.h"

#include <QHash>

namespace tovrin::server::rights {

QString OptionCaption(int id) {
  static const QHash<int, const char*> captions = {
      {2002, "过账时检查虚拟库存"},   {2004, "使用基本信息授权控制"},   {2005, "单据明细行使用仓库"},
      {2010, "单据过账后才能打印"},   {2012, "过账时检查实际库存"},     {2014, "保存单据时生成单据编号"},
      {2016, "单据编号不能为空"},     {2017, "登入系统时弹出报警窗口"}, {2025, "进货订单使用预付款"},
      {2027, "经手人不能为空"},       {2028, "部门不能为空"},           {2029, "使用辅助数量"},
      {2030, "显示原订单编号"},       {2032, "进货单使用运费"},         {2034, "单据保存后继续录入新单据"},
      {2035, "销售价格预警"},         {2036, "进货价格预警"},           {2039, "过账时检查库存上限"},
      {2041, "控制供应商应付款上限"}, {2061, "使用往来单位商品编号"},   {2065, "控制经手人应付款上限"},
      {2067, "打开单据时显示条码框"}, {2068, "订单必须选择仓库"},
  };
  const auto it = captions.constFind(id);
  return it != captions.constEnd() ? QString::fromUtf8(*it) : QStringLiteral("选项%1").arg(id);
}

}  // namespace tovrin::server::rights
