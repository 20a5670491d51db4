#pragma once
// The shared settings of the running client: values the configuration loader
// reads after login (sysData, sysConf, baseFieldNames, sysdjb and a few small
// queries) and that many pages read. One instance, on the GUI thread.
#include <QDate>
#include <QHash>
#include <QString>

namespace tovrin {

struct TCompanyInfo {
  QString FullName;     // 单位全名
  QString ShortName;    // 单位简名
  QString Address;      // 单位地址
  QString Tel;          // 电话号码
  QString Fax;          // 传真号码
  QString BankAccount;  // 开户银行及账号
  QString TaxNo;        // 税务登记号
  QString LegalMan;     // 法人代表
  QString PostCode;     // 单位邮编
  QString Memo;         // 单位备注
};

struct TSysSettings {
  // ---- dates
  QDate LoginDate = QDate::currentDate();  // working date chosen at login
  QString DefaultBeginDate;                // "yyyy-MM-dd": login date - 30 days
  QString DefaultEndDate;                  // "yyyy-MM-dd": login date
  bool KeepQueryDates = true;              // last state of "保存时间条件"
  bool BillDateEditable = true;            // false when "客户端不允许修改制单日期" is set

  // ---- sysData
  int DefaultBillRows = 50;         // 默认单据行数
  bool LocalQuickPrint = false;     // 本地快速打印
  bool AllowNegativeStock = false;  // 系统使用负库存
  int SettlementMode = 0;           // 收付款结算方式: 0 by document, 1 by amount
  bool AutoNumbering = false;       // AutoSN
  bool BooksOpened = false;         // isOpen
  int JxcPeriodNow = 0;             // JxcPeriodNow, the current accounting period
  int CostMethod = -1;              // 成本算法
  int AutoBackupDays = 0;           // 自动备份天数 (0 = at every exit)
  int RetailMode = 0;               // 零售模式
  int PasswordValidDays = 0;        // 密码有效期天数 (0 = no expiry)
  int DefaultReceiptAccountId = 0;  // 销售单默认收款账户ID
  QString DefaultReceiptAccountName;  // 销售单默认收款账户名
  bool DefaultReceiptAmount = false;  // 销售单默认收款金额
  QString SmsUserName;              // 短信用户名
  int ShelfLifeAlarmDays = 0;       // 保质期提前报警天数
  int NearExpiryAlarmDays = 0;      // 近效期提前报警天数
  int OverdueReceivableAlarmDays = 0;  // 超期应收款提前报警天数
  int OverduePayableAlarmDays = 0;  // 超期应付款提前报警天数
  int ApprovalNoAlarmDays = 0;      // 批准文号有效期提前报警天数
  int PurchaseOrderAlarmDays = 0;   // 进货订单提前报警天数
  int SalesOrderAlarmDays = 0;      // 销售订单提前报警天数
  TCompanyInfo CompanyInfo;
  // every sysData row by its trimmed, lower-cased name (value as text)
  QHash<QString, QString> SysData;

  // ---- small queries
  int AdvancePaymentAccountId = 0;       // fnGetInterfaceKMID('预付账款')
  bool PromotionsActive = false;         // some baseCuXiao row with isStop = 0
  bool PostedGiftContractsExist = false; // a posted document of type 71
  bool ApprovalInUse = false;            // some type has more than one approval level

  // ---- sysConf: options by id (true when sysValue is 1)
  QHash<int, bool> SysOptions;
  int Option2001 = 0;                // integer value of id 2001
  bool ShowPartnerStatusBar = false; // any of 2050..2059 after the combination with rights

  // ---- operator rights by key ("6003", ...), loaded once after login
  QHash<QString, bool> RightFlags;
  // The cost right ("6003"): cost columns and amounts are shown.
  bool CostRight() const { return RightFlag(QStringLiteral("6003")); }

  // ---- counters of the document forms
  // +1 per post or save. `count` is what some list pages reset when they
  // query and test when they come back; `serial` never goes back, so a page
  // that keeps the serial of its own last query sees every save since, which
  // ever page asked again meanwhile.
  struct SavedBills {
    int count = 0;
    qint64 serial = 0;
    SavedBills& operator++() {
      ++count;
      ++serial;
      return *this;
    }
    SavedBills& operator=(int value) {
      count = value;
      return *this;
    }
    operator int() const { return count; }
  } SavedBillCount;
  int DraftChangeState = 0;  // 0 drafts queried, 1 a draft opened, 2 a draft saved or posted

  // ---- captions of base-data fields by code (kind + field code, "100122")
  QHash<QString, QString> BaseFieldCaptions;

  TSysSettings();
  explicit TSysSettings(const QDate& loginDate);
  // Compiled defaults; the login date and the query range are kept.
  void resetToDefaults();

  // The option; missing ids read false, except 2017 (alarm book after login)
  // which reads true when the row is missing.
  bool SysOption(int id) const;
  // The right flag; "6016" is stored negated (true when the operator lacks it).
  bool RightFlag(const QString& key) const;
  // The caption of a base-data field, its compiled default when not configured.
  QString BaseFieldCaption(const QString& code) const;
  // A label that is the compiled caption of a code or name field of goods,
  // employees, partners, warehouses or departments ("单位全名") reads as that
  // field is configured; any other text stays as it is.
  QString ConfiguredCaption(const QString& caption) const;
  // A sysData value by name (trimmed, case-insensitive); def when absent.
  QString SysDataValue(const QString& name, const QString& def = QString()) const;

  // Sets the login date and the default query range from it.
  void setLoginDate(const QDate& date);
  // The continuous-entry switch of the document factory (sysConf 2034).
  bool ContinuousEntry() const { return SysOption(2034); }
};

// Codes of the base-data kinds in BaseFieldCaptions and in the field rights.
namespace FieldKind {
inline const QString Goods = QStringLiteral("1001");
inline const QString Employee = QStringLiteral("1002");
inline const QString Partner = QStringLiteral("1003");
inline const QString Warehouse = QStringLiteral("1004");
inline const QString Department = QStringLiteral("1005");
inline const QString Area = QStringLiteral("1006");
inline const QString Account = QStringLiteral("1007");
}  // namespace FieldKind

TSysSettings& Sys();

// The compiled default captions (code -> caption).
const QHash<QString, QString>& DefaultBaseFieldCaptions();

}  // namespace tovrin
