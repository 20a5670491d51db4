#include "client/common/core/BillTypes.h"

#include <algorithm>

#include "platform/data/DataSet.h"

namespace tovrin {

namespace {

struct Default {
  int type;
  int module;
  const char* caption;
};

// type code, module number, caption
constexpr Default kDefaults[] = {
    {1, 2009, "销售单"},
    {2, 2010, "销售退货单"},
    {3, 2011, "销售换货单"},
    {4, 2008, "销售订单"},
    {5, 2004, "进货单"},
    {6, 2005, "进货退货单"},
    {7, 2006, "进货换货单"},
    {8, 2003, "进货订单"},
    {9, 201708, "商品拆装单"},
    {10, 201704, "其它出库单"},
    {11, 201703, "其它入库单"},
    {12, 201701, "报损单"},
    {13, 201702, "报溢单"},
    {14, 201707, "成本调价单"},
    {15, 201705, "同价调拨单"},
    {16, 201706, "变价调拨单"},
    {17, 201901, "现金费用单"},
    {18, 201902, "一般费用单"},
    {19, 201903, "其它收入单"},
    {20, 201904, "提现存现转账"},
    {21, 2012, "收款单"},
    {22, 2007, "付款单"},
    {23, 20190501, "固定资产购置"},
    {24, 20190502, "固定资产折旧"},
    {25, 20190503, "固定资产变卖"},
    {26, 20190601, "待摊费用发生"},
    {27, 20190602, "待摊费用摊销"},
    {28, 20190702, "调账：应收款减少"},
    {29, 20190701, "调账：应收款增加"},
    {30, 20190703, "调账：应付款增加"},
    {31, 20190704, "调账：应付款减少"},
    {32, 20190706, "调账：资金减少"},
    {33, 20190705, "调账：资金增加"},
    {34, 201908, "会计凭证"},
    {35, 202001, "借进单"},
    {36, 202002, "借进还出单"},
    {37, 202003, "借转进货单"},
    {38, 202004, "借出单"},
    {39, 202005, "借出还回单"},
    {40, 202006, "借转销售单"},
    {41, 2013, "账外入库单"},
    {42, 2014, "账外出库单"},
    {43, 201805, "委托发货单"},
    {44, 201807, "委托结算单"},
    {45, 201801, "受托收货单"},
    {46, 201803, "受托结算单"},
    {47, 201806, "委托退货单"},
    {48, 201802, "受托退货单"},
    {49, 201808, "委托调价单"},
    {50, 201804, "受托调价单"},
    {51, 2015, "零售单"},
    {52, 2016, "零售退货单"},
    {53, 202101, "委外加工领料单"},
    {54, 202102, "委外加工退料单"},
    {55, 202103, "委外加工完工单"},
    {56, 202201, "仓库入库单"},
    {57, 202202, "仓库出库单"},
    {58, 202203, "仓库调拨单"},
    {59, 2024, "获赠单"},
    {60, 2025, "赠送单"},
    {61, 4501, "配送申请单"},
    {62, 4502, "配送单"},
    {63, 4503, "配送验收单"},
    {64, 2026, "询价单"},
    {65, 2027, "报价单"},
    {66, 201909, "劳务费用单"},
    {67, 4301, "进货开票[按单据]"},
    {68, 4302, "进货开票[按商品]"},
    {69, 4303, "销售开票[按单据]"},
    {70, 4304, "销售开票[按商品]"},
    {71, 4401, "赠品合同单"},
    {72, 2035, "退货申请单"},
    {73, 201710, "批号调整单"},
};

// Reads a column of the current record when the packet has it.
bool readText(DataSet& ds, const char* name, QString* out) {
  Field* f = ds.findField(QString::fromLatin1(name));
  if (!f) return false;
  *out = f->asString();
  return true;
}

}  // namespace

bool TBillTypeInfo::IsAuditor(int level, const QString& operatorId) const {
  if (level < 2 || level > 5 || operatorId.isEmpty()) return false;
  return AuditorIds[size_t(level - 2)].contains("," + operatorId + ",");
}

TBillTypes::TBillTypes() { reset(); }

void TBillTypes::reset() {
  types_.clear();
  types_.reserve(std::size(kDefaults));
  for (const Default& d : kDefaults) {
    TBillTypeInfo t;
    t.BillType = d.type;
    t.ModuleNo = d.module;
    t.Caption = QString::fromUtf8(d.caption);
    types_.push_back(t);
  }
}

const TBillTypeInfo* TBillTypes::find(int billType) const {
  for (const auto& t : types_)
    if (t.BillType == billType) return &t;
  return nullptr;
}

TBillTypeInfo* TBillTypes::find(int billType) {
  return const_cast<TBillTypeInfo*>(static_cast<const TBillTypes*>(this)->find(billType));
}

const TBillTypeInfo* TBillTypes::findByModule(int moduleNo) const {
  for (const auto& t : types_)
    if (t.ModuleNo == moduleNo) return &t;
  return nullptr;
}

QString TBillTypes::caption(int billType) const {
  const TBillTypeInfo* t = find(billType);
  return t ? t->Caption : QString();
}

int TBillTypes::moduleNo(int billType) const {
  const TBillTypeInfo* t = find(billType);
  return t ? t->ModuleNo : 0;
}

void TBillTypes::applyAuditConfig(DataSet& sysdjb) {
  if (!sysdjb.active()) return;
  Field* idField = sysdjb.findField("id");
  if (!idField) return;
  for (sysdjb.first(); !sysdjb.eof(); sysdjb.next()) {
    TBillTypeInfo* t = find(int(idField->asInteger()));
    if (!t) continue;
    if (Field* f = sysdjb.findField("inputnum"); f && !f->isNull())
      t->AuditLevels = std::clamp(int(f->asInteger()), 1, 5);
    for (int i = 0; i < 5; ++i) {
      QString v;
      if (readText(sysdjb, QString("InputName%1").arg(i + 1).toLatin1().constData(), &v))
        t->AuditorCaptions[size_t(i)] = v;
    }
    for (int i = 0; i < 4; ++i) {
      QString v;
      if (readText(sysdjb, QString("InputID%1").arg(i + 2).toLatin1().constData(), &v))
        t->AuditorIds[size_t(i)] = v.trimmed();
    }
    if (Field* f = sysdjb.findField("DuanXinType"); f && !f->isNull()) t->SmsType = int(f->asInteger());
    QString rule;
    if (readText(sysdjb, "DuanXinFaSongGuiZe", &rule)) t->SmsRule = rule;
  }
  sysdjb.first();
}

bool TBillTypes::approvalInUse() const {
  return std::any_of(types_.begin(), types_.end(), [](const TBillTypeInfo& t) { return t.AuditLevels > 1; });
}

TBillTypes& BillTypes() {
  static TBillTypes table;
  return table;
}

}  // namespace tovrin
