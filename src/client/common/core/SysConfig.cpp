#include "client/common/core/SysConfig.h"

#include "client/common/core/BillTypes.h"
#include "client/common/core/Rights.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/core/fuLogin.h"
#include "client/common/dialogs/MessageBox.h"
#include "common/Error.h"
#include "common/Numbers.h"
#include "common/SqlText.h"
#include "platform/data/DataSet.h"

namespace tovrin {

namespace {

QString text(DataSet& ds, const char* name) {
  Field* f = ds.findField(QString::fromLatin1(name));
  return f ? f->asString() : QString();
}

int toInt(const QString& s, int def = 0) { return int(StrToIntDef(s.trimmed(), def)); }

}  // namespace

TSysConfigLoader::TSysConfigLoader() {
  report = [](const QString& message) { ShowInfo(QStringLiteral("提示"), message); };
}

const QStringList& TSysConfigLoader::RightKeys() {
  static const QStringList keys = {"6003", "6004", "6005", "6006", "6007", "6009", "6010", "6013",
                                   "6016", "6017", "6018", "200201", "100333", "100326", "100329", "100328"};
  return keys;
}

QString TSysConfigLoader::GiftContractsQuery() {
  return "SELECT TOP 1 a.id FROM djIndex AS a WHERE a.dj_state = 2 AND a.djType = " + SqlNum(71);
}

void TSysConfigLoader::LoadRightFlags() {
  TSysSettings& s = Sys();
  s.RightFlags.clear();
  for (const QString& key : RightKeys()) {
    bool held = CheckModuleRight(key, false);
    // "6016" is kept negated: set when the operator lacks the right
    s.RightFlags.insert(key, key == QLatin1String("6016") ? !held : held);
  }
}

void TSysConfigLoader::LoadSysData(DataSet& rows) {
  TSysSettings& s = Sys();
  s.SysData.clear();
  if (rows.active()) {
    for (rows.first(); !rows.eof(); rows.next()) {
      const QString name = text(rows, "name").trimmed().toLower();
      if (!name.isEmpty() && !s.SysData.contains(name)) s.SysData.insert(name, text(rows, "sysvalue"));
    }
  }
  auto v = [&s](const char* name) { return s.SysDataValue(QString::fromUtf8(name)); };
  auto i = [&](const char* name, int def) { return toInt(v(name), def); };
  auto b = [&](const char* name) { return toInt(v(name)) == 1; };

  s.DefaultBillRows = i("默认单据行数", 50);
  if (s.DefaultBillRows <= 0) s.DefaultBillRows = 50;
  s.LocalQuickPrint = b("本地快速打印");
  s.AllowNegativeStock = b("系统使用负库存");
  s.SettlementMode = i("收付款结算方式", 0);
  s.AutoNumbering = b("AutoSN");
  s.BooksOpened = b("isOpen");
  s.JxcPeriodNow = i("JxcPeriodNow", 0);
  s.CostMethod = i("成本算法", -1);
  s.AutoBackupDays = i("自动备份天数", 0);
  s.RetailMode = i("零售模式", 0);
  s.PasswordValidDays = i("密码有效期天数", 0);
  s.DefaultReceiptAccountId = i("销售单默认收款账户ID", 0);
  s.DefaultReceiptAccountName = v("销售单默认收款账户名");
  s.DefaultReceiptAmount = b("销售单默认收款金额");
  s.SmsUserName = v("短信用户名");
  s.ShelfLifeAlarmDays = i("保质期提前报警天数", 0);
  s.NearExpiryAlarmDays = i("近效期提前报警天数", 0);
  s.OverdueReceivableAlarmDays = i("超期应收款提前报警天数", 0);
  s.OverduePayableAlarmDays = i("超期应付款提前报警天数", 0);
  s.ApprovalNoAlarmDays = i("批准文号有效期提前报警天数", 0);
  s.PurchaseOrderAlarmDays = i("进货订单提前报警天数", 0);
  s.SalesOrderAlarmDays = i("销售订单提前报警天数", 0);
  if (s.SysData.contains(QString::fromUtf8("客户端不允许修改制单日期")))
    s.BillDateEditable = toInt(v("客户端不允许修改制单日期")) == 0;

  TCompanyInfo& c = s.CompanyInfo;
  c.FullName = v("单位全名");
  c.ShortName = v("单位简名");
  c.Address = v("单位地址");
  c.Tel = v("电话号码");
  c.Fax = v("传真号码");
  c.BankAccount = v("开户银行及账号");
  c.TaxNo = v("税务登记号");
  c.LegalMan = v("法人代表");
  c.PostCode = v("单位邮编");
  c.Memo = v("单位备注");

  DecimalSettings& d = Decimals();
  d = DecimalSettings();
  d.PriceDot = i("pricedot", d.PriceDot);
  d.TaxDot = i("taxdot", d.TaxDot);
  d.TotalDot = i("totaldot", d.TotalDot);
  d.QtyDot = i("qtydot", d.QtyDot);
  d.DiscountDot = i("discountdot", d.DiscountDot);
}

void TSysConfigLoader::LoadSysConf(DataSet& rows) {
  TSysSettings& s = Sys();
  s.SysOptions.clear();
  s.Option2001 = 0;
  if (rows.active()) {
    for (rows.first(); !rows.eof(); rows.next()) {
      const int id = toInt(text(rows, "id"), -1);
      if (id < 0 || s.SysOptions.contains(id)) continue;
      const int value = toInt(text(rows, "sysvalue"), 0);
      s.SysOptions.insert(id, value == 1);
      if (id == 2001) s.Option2001 = value;
    }
  }
  // the partner-balance panels need right 6005, the contact-line parts their field rights
  const bool balances = s.RightFlag("6005");
  for (int id = 2050; id <= 2055; ++id)
    if (s.SysOptions.contains(id)) s.SysOptions[id] = s.SysOptions[id] && balances;
  const char* contactRights[] = {"100333", "100326", "100329", "100328"};
  for (int k = 0; k < 4; ++k) {
    const int id = 2056 + k;
    if (s.SysOptions.contains(id))
      s.SysOptions[id] = s.SysOptions[id] && s.RightFlag(QString::fromLatin1(contactRights[k]));
  }
  s.ShowPartnerStatusBar = false;
  for (int id = 2050; id <= 2059; ++id) s.ShowPartnerStatusBar = s.ShowPartnerStatusBar || s.SysOption(id);
}

bool TSysConfigLoader::LoadFieldNames() {
  TSysSettings& s = Sys();
  try {
    DataSet ds;
    TdmMain::instance().ExecQuery(FieldNamesQuery(), ds);
    s.BaseFieldCaptions = DefaultBaseFieldCaptions();
    for (ds.first(); !ds.eof(); ds.next()) {
      const QString code = text(ds, "code").trimmed();
      const QString name = text(ds, "name").trimmed();
      if (!code.isEmpty() && !name.isEmpty()) s.BaseFieldCaptions.insert(code, name);
    }
    return true;
  } catch (const Error& e) {
    report(QStringLiteral("读取基本信息字段配置信息失败:") + e.message());
    return false;
  }
}

bool TSysConfigLoader::LoadBillAuditConfig() {
  try {
    DataSet ds;
    TdmMain::instance().ExecQuery(BillAuditQuery(), ds);
    BillTypes().applyAuditConfig(ds);
    Sys().ApprovalInUse = BillTypes().approvalInUse();
    return true;
  } catch (const Error& e) {
    report(QStringLiteral("读取单据审核配置信息失败:") + e.message());
    return false;
  }
}

bool TSysConfigLoader::Load() {
  TdmMain& dm = TdmMain::instance();
  TSysSettings& s = Sys();
  try {
    try {
      MenuRights().Load();
    } catch (const Error&) {
      // the administrator passes every check without the rights rows; any
      // other operator cannot work without them
      if (!CurrentUser().IsAdmin()) throw;
      MenuRights().Clear();
    }
    LoadRightFlags();
    DataSet data;
    dm.ExecQuery(SysDataQuery(), data);
    LoadSysData(data);
    DataSet conf;
    dm.ExecQuery(SysConfQuery(), conf);
    LoadSysConf(conf);
  } catch (const Error& e) {
    report(QStringLiteral("读取系统配置信息失败:") + e.message());
    return false;
  }
  LoadFieldNames();
  BillTypes().reset();
  LoadBillAuditConfig();

  // small lookups: a failure leaves the setting at its default
  auto lookup = [&dm](const QString& sql, DataSet& ds) {
    try {
      dm.ExecQuery(sql, ds);
      return true;
    } catch (const Error&) {
      return false;
    }
  };
  DataSet one;
  s.AdvancePaymentAccountId = 0;
  if (lookup(AdvancePaymentQuery(), one) && one.recordCount() > 0)
    s.AdvancePaymentAccountId = toInt(text(one, "yufukm_id"), 0);
  DataSet promo;
  s.PromotionsActive = lookup(PromotionsQuery(), promo) && promo.recordCount() > 0;
  DataSet gifts;
  s.PostedGiftContractsExist = lookup(GiftContractsQuery(), gifts) && gifts.recordCount() > 0;
  return true;
}

bool LoadSysConfig() {
  TSysConfigLoader loader;
  return loader.Load();
}

}  // namespace tovrin
