#include "appserver/demo/DemoAccounts.h"

#include "appserver/demo/DemoSupport.h"

namespace tovrin::server::demo {

namespace {

// kmtype: what kind of account the pickers and pages take it for
constexpr int kClass = 0, kMoney = 1, kIncomeKind = 2, kExpenseKind = 3, kOther = 4, kAsset = 5;

struct Account {
  qint64 id;
  const char* code;
  const char* name;
  qint64 parent;
  int kind;
  const char* interfaceName;  // nullptr: none
};

using namespace account;
const Account kChart[] = {
    {kAssets, "1", "资产类", 0, kClass, nullptr},
    {kCash, "10101", "现金", kAssets, kMoney, "全部现金合计"},
    {kBanks, "101", "银行存款", kAssets, kMoney, "全部银行存款合计"},
    {kBankIcbc, "10102", "工商银行", kBanks, kMoney, "银行存款"},
    {kBankCcb, "10103", "建设银行", kBanks, kMoney, nullptr},
    {kReceivable, "112", "应收账款", kAssets, kOther, "应收款合计"},
    {kPrepaid, "114", "预付账款", kAssets, kOther, "预付账款"},
    {kStock, "121", "库存商品", kAssets, kOther, "库存商品"},
    {kConsignedOut, "122", "委托代销商品", kAssets, kOther, "委托代销商品"},
    {kAtProcessors, "123", "委外加工商品", kAssets, kOther, "委外加工商品"},
    {kLent, "124", "借出商品", kAssets, kOther, "借出商品"},
    {kFixedAssets, "151", "固定资产", kAssets, kAsset, nullptr},
    {kOfficeEquipment, "15101", "办公设备", kFixedAssets, kAsset, nullptr},
    {kVehicles, "15102", "运输设备", kFixedAssets, kAsset, nullptr},
    {kDeferred, "115", "待摊费用", kAssets, kOther, "待摊费用"},
    {kStaffReceivable, "116", "其它应收款", kAssets, kOther, "职员应收款"},
    {kLiabilities, "2", "负债类", 0, kClass, nullptr},
    {kPayable, "211", "应付账款", kLiabilities, kOther, "应付款合计"},
    {kAdvanceReceived, "113", "预收账款", kLiabilities, kOther, "预收账款"},
    {kBorrowed, "212", "借入商品", kLiabilities, kOther, "借入商品"},
    {kConsignedIn, "213", "受托代销商品", kLiabilities, kOther, "受托代销商品"},
    {kStaffPayable, "214", "其它应付款", kLiabilities, kOther, "职员应付款"},
    {kEquity, "3", "所有者权益", 0, kClass, nullptr},
    {kCapital, "301", "实收资本", kEquity, kOther, "实收资本"},
    {kProfit, "304", "利润", kEquity, kOther, "利润"},
    {kYearProfit, "302", "本年利润", kEquity, kOther, "本年利润"},
    {kUndistributed, "303", "未分配利润", kEquity, kOther, "未分配利润"},
    {kIncome, "5", "收入类", 0, kIncomeKind, nullptr},
    {kIncomeTypes, "501", "收入类型", kIncome, kIncomeKind, nullptr},
    {kInterest, "50101", "利息收入", kIncomeTypes, kIncomeKind, nullptr},
    {kOtherIncome, "50102", "其它收入", kIncomeTypes, kIncomeKind, "其它入库收入"},
    {kExpenses, "6", "费用类", 0, kExpenseKind, nullptr},
    {kExpenseTypes, "601", "费用类型", kExpenses, kExpenseKind, nullptr},
    {kRent, "60101", "房租", kExpenseTypes, kExpenseKind, nullptr},
    {kUtilities, "60102", "水电费", kExpenseTypes, kExpenseKind, nullptr},
    {kTransport, "60103", "运输费", kExpenseTypes, kExpenseKind, "运输费"},
    {kOffice, "60104", "办公费", kExpenseTypes, kExpenseKind, nullptr},
    {kDepreciation, "60105", "折旧费", kExpenseTypes, kExpenseKind, "折旧费用"},
    {kWages, "60106", "工资", kExpenseTypes, kExpenseKind, nullptr},
    {kOtherExpense, "60107", "其它费用", kExpenseTypes, kExpenseKind, "其它出库费用"},
};

}  // namespace

void AddChartOfAccounts(sqlite3* db) {
  Tree km(db, "baseKM", QStringLiteral("kmtype"));
  Statement bound(db, QStringLiteral("INSERT INTO baseKMInterface(name, km_id) VALUES(?1, ?2)"));
  auto bind = [&bound](const char* name, qint64 id) {
    bound.reset();
    bound.bind(1, QString::fromUtf8(name)).bind(2, V(id));
    bound.step();
  };
  for (const Account& a : kChart) {
    km.add(a.id, QString::fromLatin1(a.code), QString::fromUtf8(a.name), a.parent, {V(a.kind)});
    if (a.interfaceName) bind(a.interfaceName, a.id);
  }
  // the expense documents pay from cash unless told otherwise
  bind("现金", kCash);
  km.finish();
}

}  // namespace tovrin::server::demo
