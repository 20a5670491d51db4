#include "client/base/BaseData.h"

#include <QDate>
#include <cmath>

#include "client/common/core/AppFiles.h"
#include "client/common/core/LocalCache.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/core/fuLogin.h"
#include "common/Error.h"
#include "common/Pinyin.h"
#include "common/SqlText.h"
#include "common/UnitRules.h"
#include "platform/data/DataSet.h"

namespace tovrin::base {

namespace {

const std::vector<BaseKindInfo>& kinds() {
  static const std::vector<BaseKindInfo> k = {
      {BaseKind::Goods, "sp", "商品", "商品信息", FieldKind::Goods, "SP", "p_base_Up_Goods", "p_base_Up_Goods"},
      {BaseKind::Partner, "wldw", "单位", "往来单位信息", FieldKind::Partner, "WLDW", "p_Base_Up_Wldw", "p_Base_Del_WLDW"},
      {BaseKind::Employee, "zhiyuan", "职员", "职员信息", FieldKind::Employee, "ZY", "p_Base_Up_zy", "p_Base_Del_zy"},
      {BaseKind::Warehouse, "cangku", "仓库", "仓库信息", FieldKind::Warehouse, "CK", "p_Base_Up_ck", "p_Base_Del_CK"},
      {BaseKind::Department, "bumen", "部门", "部门信息", FieldKind::Department, "BM", "p_base_Up_BM", "p_base_Del_BM"},
  };
  return k;
}

// A number of the list: "" reads 0; *ok false for a text that is no number.
double number(const ParamList& p, const QString& key, bool* ok) {
  const QString t = p.escaped(key).trimmed();
  if (t.isEmpty()) {
    *ok = true;
    return 0;
  }
  const double d = t.toDouble(ok);
  if (!std::isfinite(d)) *ok = false;
  return d;
}

// The caption of a base field, for messages.
QString captionOf(BaseKind kind, const char* code) {
  return Sys().BaseFieldCaption(KindInfo(kind).fieldKind + QLatin1String(code));
}

}  // namespace

const BaseKindInfo& KindInfo(BaseKind kind) {
  for (const BaseKindInfo& k : kinds())
    if (k.kind == kind) return k;
  return kinds().front();
}

bool KindOfGroup(const QString& group, BaseKind* kind) {
  for (const BaseKindInfo& k : kinds())
    if (k.group.compare(group.trimmed(), Qt::CaseInsensitive) == 0) {
      *kind = k.kind;
      return true;
    }
  return false;
}

const QStringList& CostMethodNames() {
  static const QStringList n = {"移动加权平均", "手工指定", "先进先出", "后进先出"};
  return n;
}
const QStringList& GoodsTypeNames() {
  static const QStringList n = {"商品", "服务"};
  return n;
}
const QStringList& PartnerTypeNames() {
  static const QStringList n = {"客户/供应商", "客户"};
  return n;
}

// ---------------------------------------------------------------- rules

QString BaseRecordRules::Check(const ParamList& v, QString* field) const {
  auto refuse = [field](const QString& f, const QString& text) {
    if (field) *field = f;
    return text;
  };
  const BaseKindInfo& k = KindInfo(kind_);
  // code and full name captions: goods 22/21, partners 21/22, the others 22/21
  const bool partner = kind_ == BaseKind::Partner;
  const QString codeCaption = captionOf(kind_, partner ? "21" : "22");
  const QString nameCaption = captionOf(kind_, partner ? "22" : "21");
  if (v.escaped("code").trimmed().isEmpty())
    return refuse("code", (codeCaption.isEmpty() ? k.caption + "编号" : codeCaption) + "不能为空！");
  if (v.escaped("fullname").trimmed().isEmpty())
    return refuse("fullname", (nameCaption.isEmpty() ? k.caption + "全名" : nameCaption) + "不能为空！");

  // numbers that may not be negative, by kind
  struct Num {
    const char* key;
    QString caption;
  };
  std::vector<Num> nums;
  switch (kind_) {
    case BaseKind::Goods:
      nums = {{"yxqNum", captionOf(kind_, "29")}};
      break;
    case BaseKind::Partner:
      nums = {{"ys_xyd", captionOf(kind_, "47")}, {"yf_xyd", captionOf(kind_, "48")}, {"zk", "折扣"},
              {"JieSuanTianShu", "结算天数"}};
      break;
    case BaseKind::Employee:
      nums = {{"YouHuiTotalUp", "优惠金额上限"}};
      break;
    default:
      break;
  }
  for (const Num& n : nums) {
    bool ok = false;
    const double d = number(v, n.key, &ok);
    if (!ok) return refuse(n.key, n.caption + "必须是数字！");
    if (d < 0) return refuse(n.key, n.caption + "不能小于 0");
  }
  if (kind_ == BaseKind::Goods) {
    const QString expiry = v.escaped("pizhunwenhaoyouxiaoqizhi").trimmed();
    if (!expiry.isEmpty() && !QDate::fromString(expiry, "yyyy-MM-dd").isValid())
      return refuse("pizhunwenhaoyouxiaoqizhi", captionOf(kind_, "56") + "必须是 yyyy-mm-dd 格式的日期！");
  }
  if (partner && v.value("isyuejie").trimmed() == "1") {
    bool ok = false;
    const double day = number(v, "yuejieDate", &ok);
    if (!ok || day < 1 || day > 31 || day != std::floor(day)) return refuse("yuejieDate", "月结日必须在1到31之间！");
  }
  return QString();
}

QString BaseRecordRules::CheckUnits(const std::vector<GoodsUnit>& units, int* row) {
  std::vector<UnitRate> rates;
  for (const GoodsUnit& u : units) rates.push_back({u.unit, u.rate, u.barcode});
  QString refusal = CheckUnitRates(rates, row);
  if (!refusal.isEmpty()) return refusal;
  for (size_t i = 0; i < units.size(); ++i) {
    const GoodsUnit& u = units[i];
    for (double p : {u.price, u.price1, u.price2, u.price3, u.price4, u.price5, u.lowestSalePrice})
      if (!std::isfinite(p) || p < 0) {
        if (row) *row = int(i);
        return (std::isnan(p) ? QStringLiteral("单位[%1]的价格必须是数字！") : QStringLiteral("单位[%1]的价格不能小于 0"))
            .arg(u.unit.trimmed());
      }
  }
  return QString();
}

// ---------------------------------------------------------------- store

void BaseStore::LoadOne(BaseKind kind, qint64 id, DataSet& ds) {
  ParamList p;
  p.setValue("QueryType", KindInfo(kind).oneQuery);
  p.setValue("id", id);
  dmMain().ExecProcQuery("PX_Get_BaseOne", p, ds);
}

std::vector<GoodsUnit> BaseStore::LoadUnits(qint64 goodsId) {
  ParamList p;
  p.setValue("QueryType", "SPUnit");
  p.setValue("id", goodsId);
  DataSet ds;
  dmMain().ExecProcQuery("PX_Get_BaseOne", p, ds);
  std::vector<GoodsUnit> out;
  auto f = [&ds](const char* name) -> Field* { return ds.findField(QString::fromLatin1(name)); };
  auto num = [&](const char* name) { Field* x = f(name); return x ? x->asFloat() : 0.0; };
  for (ds.first(); !ds.eof(); ds.next()) {
    GoodsUnit u;
    u.id = f("id") ? f("id")->asInteger() : 0;
    u.unit = f("unit") ? f("unit")->asString() : QString();
    u.rate = num("rate");
    u.barcode = f("Barcode") ? f("Barcode")->asString() : QString();
    u.price = num("price");
    u.price1 = num("price1");
    u.price2 = num("price2");
    u.price3 = num("price3");
    u.price4 = num("price4");
    u.price5 = num("price5");
    u.lowestSalePrice = num("lowestSalePrice");
    out.push_back(u);
  }
  return out;
}

ParamList BaseStore::SaveParams(BaseKind kind, qint64 parentId, const ParamList& values,
                                const std::vector<GoodsUnit>& units) {
  ParamList p = values;
  if (!p.contains("id")) p.setValue("id", qint64(0));
  p.setValue("PAR_ID", parentId < 0 ? qint64(0) : parentId);
  if (p.escaped("pym").trimmed().isEmpty()) p.setEscaped("pym", GetPinYinLeader(p.escaped("fullname")));
  if (kind == BaseKind::Goods) {
    p.setValue("del", "0");
    if (!units.empty()) {
      p.setValue("unitCount", qint64(units.size()));
      for (size_t i = 0; i < units.size(); ++i) {
        const GoodsUnit& u = units[i];
        FilterString f;
        f.add("id", u.id).add("unit", u.unit.trimmed()).add("barcode", u.barcode.trimmed());
        f.add("rate", SqlNum(u.rate)).add("price", SqlNum(u.price));
        f.add("price1", SqlNum(u.price1)).add("price2", SqlNum(u.price2));
        f.add("price3", SqlNum(u.price3)).add("price4", SqlNum(u.price4));
        f.add("price5", SqlNum(u.price5)).add("lowestSalePrice", SqlNum(u.lowestSalePrice));
        p.setValue(QStringLiteral("unit%1").arg(i), f.text());
      }
    }
  }
  return p;
}

qint64 BaseStore::Save(BaseKind kind, qint64 parentId, const ParamList& values, const std::vector<GoodsUnit>& units) {
  QString field;
  const QString refusal = BaseRecordRules(kind).Check(values, &field);
  if (!refusal.isEmpty()) throw Error(refusal);
  if (kind == BaseKind::Goods && !units.empty()) {
    const QString unitRefusal = BaseRecordRules::CheckUnits(units);
    if (!unitRefusal.isEmpty()) throw Error(unitRefusal);
  }
  ParamList p = SaveParams(kind, parentId, values, units);
  const int result = dmMain().ExecProc(KindInfo(kind).saveProc, p);
  const qint64 id = p.value("id").toLongLong();
  if (kind != BaseKind::Goods && kind != BaseKind::Partner) LocalCache().MarkBaseListsStale();
  return id > 0 ? id : result;
}

void BaseStore::Delete(BaseKind kind, qint64 id) {
  ParamList p;
  p.setValue("id", id);
  if (kind == BaseKind::Goods) p.setValue("del", "1");
  dmMain().ExecProc(KindInfo(kind).deleteProc, p);
  if (kind != BaseKind::Goods && kind != BaseKind::Partner) LocalCache().MarkBaseListsStale();
}

qint64 BaseStore::AddClass(BaseKind kind, qint64 parentId, const QString& code, const QString& name) {
  ParamList v;
  v.setEscaped("code", code);
  v.setEscaped("fullname", name);
  v.setEscaped("name", name);
  return Save(kind, parentId, v, {});
}

void BaseStore::RenameClass(BaseKind kind, qint64 id, const QString& code, const QString& name) {
  DataSet ds;
  LoadOne(kind, id, ds);
  if (ds.isEmpty()) throw Error(QStringLiteral("该分类不存在或已经被删除！"));
  // the class keeps its other values
  ParamList v;
  for (int i = 0; i < ds.fieldCount(); ++i) v.setEscaped(ds.field(i).name(), ds.field(i).asString());
  v.setValue("id", id);
  v.setEscaped("code", code);
  v.setEscaped("fullname", name);
  v.setEscaped("name", name);
  v.setEscaped("pym", GetPinYinLeader(name));
  Save(kind, ds.fieldByName("par_id").asInteger(), v, {});
}

QString GoodsPictureFile(qint64 goodsId) {
  return AppSubDir("temp") + CurrentUser().ProfileDbName + "Image" + QString::number(goodsId) + ".jpg";
}

}  // namespace tovrin::base
