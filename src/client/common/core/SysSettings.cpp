#include "client/common/core/SysSettings.h"

#include "common/DateUtil.h"

namespace tovrin {

const QHash<QString, QString>& DefaultBaseFieldCaptions() {
  static const QHash<QString, QString> captions = [] {
    QHash<QString, QString> c;
    auto put = [&c](const QString& kind, const char* field, const char* caption) {
      c.insert(kind + QLatin1String(field), QString::fromUtf8(caption));
    };
    // goods
    put(FieldKind::Goods, "21", "商品全名");
    put(FieldKind::Goods, "22", "商品编号");
    put(FieldKind::Goods, "23", "商品简名");
    put(FieldKind::Goods, "24", "商品拼音码");
    put(FieldKind::Goods, "25", "规格");
    put(FieldKind::Goods, "26", "型号");
    put(FieldKind::Goods, "27", "产地");
    put(FieldKind::Goods, "28", "重量");
    put(FieldKind::Goods, "29", "有效期(天)");
    put(FieldKind::Goods, "30", "基本单位");
    put(FieldKind::Goods, "31", "条码");
    put(FieldKind::Goods, "32", "商品备注");
    put(FieldKind::Goods, "33", "辅助单位");
    put(FieldKind::Goods, "34", "状态");
    put(FieldKind::Goods, "36", "零售价");
    put(FieldKind::Goods, "37", "预设售价1");
    put(FieldKind::Goods, "38", "预设售价2");
    put(FieldKind::Goods, "39", "预设售价3");
    for (int i = 1; i <= 10; ++i)
      c.insert(FieldKind::Goods + QString::number(40 + i), QString::fromUtf8("自定义") + QString::number(i));
    put(FieldKind::Goods, "55", "批准文号");
    put(FieldKind::Goods, "56", "批准文号有效期至");
    put(FieldKind::Goods, "57", "预设售价4");
    put(FieldKind::Goods, "58", "预设售价5");
    // employees
    put(FieldKind::Employee, "21", "职员全名");
    put(FieldKind::Employee, "22", "职员编号");
    put(FieldKind::Employee, "24", "职员部门");
    put(FieldKind::Employee, "26", "银行账号");
    put(FieldKind::Employee, "27", "入职日期");
    put(FieldKind::Employee, "28", "职员拼音码");
    put(FieldKind::Employee, "29", "职员生日");
    put(FieldKind::Employee, "30", "职员电话");
    put(FieldKind::Employee, "31", "职员地址");
    put(FieldKind::Employee, "32", "职员备注");
    // partners
    put(FieldKind::Partner, "21", "单位编号");
    put(FieldKind::Partner, "22", "单位全名");
    put(FieldKind::Partner, "23", "单位简名");
    put(FieldKind::Partner, "24", "单位拼音码");
    put(FieldKind::Partner, "25", "单位地址");
    put(FieldKind::Partner, "26", "电话号码");
    put(FieldKind::Partner, "29", "手机号码");
    put(FieldKind::Partner, "33", "联系人");
    put(FieldKind::Partner, "47", "应收款上限");
    put(FieldKind::Partner, "48", "应付款上限");
    // warehouses
    put(FieldKind::Warehouse, "21", "仓库全名");
    put(FieldKind::Warehouse, "22", "仓库编号");
    put(FieldKind::Warehouse, "24", "仓库拼音码");
    put(FieldKind::Warehouse, "25", "仓库备注");
    // departments
    put(FieldKind::Department, "21", "部门全名");
    put(FieldKind::Department, "22", "部门编号");
    put(FieldKind::Department, "24", "部门拼音码");
    put(FieldKind::Department, "25", "部门备注");
    // areas
    put(FieldKind::Area, "21", "地区全名");
    put(FieldKind::Area, "22", "地区编号");
    // accounts
    put(FieldKind::Account, "21", "科目全名");
    put(FieldKind::Account, "22", "科目编号");
    put(FieldKind::Account, "23", "科目简名");
    put(FieldKind::Account, "24", "科目拼音码");
    put(FieldKind::Account, "25", "科目备注");
    return c;
  }();
  return captions;
}

TSysSettings::TSysSettings() { resetToDefaults(); }

void TSysSettings::resetToDefaults() {
  const QDate login = LoginDate.isValid() ? LoginDate : QDate::currentDate();
  *this = TSysSettings(login);
}

TSysSettings::TSysSettings(const QDate& login) {
  BaseFieldCaptions = DefaultBaseFieldCaptions();
  setLoginDate(login);
}

bool TSysSettings::SysOption(int id) const {
  auto it = SysOptions.constFind(id);
  if (it == SysOptions.constEnd()) return id == 2017;
  return it.value();
}

bool TSysSettings::RightFlag(const QString& key) const { return RightFlags.value(key, false); }

QString TSysSettings::BaseFieldCaption(const QString& code) const {
  auto it = BaseFieldCaptions.constFind(code);
  if (it != BaseFieldCaptions.constEnd() && !it.value().isEmpty()) return it.value();
  return DefaultBaseFieldCaptions().value(code);
}

QString TSysSettings::ConfiguredCaption(const QString& caption) const {
  // the compiled caption -> its field code, for the code and name fields
  static const QHash<QString, QString> codes = [] {
    QHash<QString, QString> c;
    for (const QString& kind :
         {FieldKind::Goods, FieldKind::Employee, FieldKind::Partner, FieldKind::Warehouse, FieldKind::Department})
      for (const char* field : {"21", "22"}) {
        const QString code = kind + QLatin1String(field);
        c.insert(DefaultBaseFieldCaptions().value(code), code);
      }
    return c;
  }();
  const auto it = codes.constFind(caption);
  return it == codes.constEnd() ? caption : BaseFieldCaption(it.value());
}

QString TSysSettings::SysDataValue(const QString& name, const QString& def) const {
  return SysData.value(name.trimmed().toLower(), def);
}

void TSysSettings::setLoginDate(const QDate& date) {
  LoginDate = date;
  DefaultBeginDate = FormatDate(date.addDays(-30));
  DefaultEndDate = FormatDate(date);
}

TSysSettings& Sys() {
  static TSysSettings settings;
  return settings;
}

}  // namespace tovrin
