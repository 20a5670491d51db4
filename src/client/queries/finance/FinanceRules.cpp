#include "client/queries/finance/FinanceRules.h"

#include <cmath>

#include "common/Helpers.h"
#include "common/Numbers.h"
#include "common/SqlText.h"

namespace tovrin::queries {

namespace {
const QString kOp = QStringLiteral(";czy_id=");
const char* const kSelectionKeys[] = {"wldwStr", "zyStr", "ckStr", "bmStr", "kmStr", "GoodsStr"};

QString Num(double v) { return QString::number(v, 'g', 15); }
}  // namespace

QString FinanceFragment(const QString& key) {
  return QStringLiteral(";id=") + (key.trimmed().isEmpty() ? QStringLiteral("0") : key.trimmed()) +
         QStringLiteral(";issub=1;Other=1");
}

QString ChosenFragment(const QString& key) {
  const QString k = key.trimmed().isEmpty() ? QStringLiteral("0") : key.trimmed();
  return KeyId(k) > 0 ? QStringLiteral(";id=") + k + QStringLiteral(";issub=1") : FinanceFragment(k);
}

qint64 KeyId(const QString& key) {
  bool ok = false;
  const qint64 v = key.trimmed().toLongLong(&ok);
  return ok && v > 0 ? v : 0;
}

FinanceFragments BuildFinanceFragments(const FinanceKeys& keys, bool chosenOnly, bool goods) {
  auto fragment = [chosenOnly](const QString& key) { return chosenOnly ? ChosenFragment(key) : FinanceFragment(key); };
  FinanceFragments f;
  f.partner = fragment(keys.partner);
  f.employee = fragment(keys.employee);
  f.department = fragment(keys.department);
  if (goods) f.goods = fragment(keys.goods);
  return f;
}

// ---------------------------------------------------------------- business status

const StatusDecl& StatusPage(StatusKind kind) {
  static const StatusDecl pages[] = {
      {StatusKind::Year, QStringLiteral("经营状况年报"), 3021, QStringLiteral("PX_Get_JYZKNB"), QStringLiteral("JYZKNB"),
       QStringLiteral("Month"), QStringLiteral("[]月份"), QStringLiteral("查询年度："), 0},
      {StatusKind::Month, QStringLiteral("经营状况月报"), 3022, QStringLiteral("PX_Get_JYZKYB"), QStringLiteral("JYZKYB"),
       QStringLiteral("date"), QStringLiteral("[]日期"), QStringLiteral("查询日期："), 1},
      {StatusKind::Day, QStringLiteral("经营状况日报"), 3023, QStringLiteral("PX_Get_JYZKRB"), QStringLiteral("JYZKRB"),
       QStringLiteral("code"), QStringLiteral("[]单据编号"), QStringLiteral("查询日期："), 2},
  };
  return pages[int(kind)];
}

QString StatusPeriodDate(StatusKind kind, const StatusConditions& c) {
  switch (kind) {
    case StatusKind::Day: return c.day.toString(QStringLiteral("yyyy-MM-dd"));
    case StatusKind::Month: return QDate(c.year, c.month, 1).toString(QStringLiteral("yyyy-MM-dd"));
    case StatusKind::Year: break;
  }
  return QDate(c.year, 1, 1).toString(QStringLiteral("yyyy-MM-dd"));
}

QString StatusPeriodText(StatusKind kind, const StatusConditions& c) {
  switch (kind) {
    case StatusKind::Day: return StatusPeriodDate(kind, c);
    case StatusKind::Month: return QStringLiteral("%1 年 %2 月").arg(c.year).arg(c.month);
    case StatusKind::Year: break;
  }
  return QStringLiteral("%1 年").arg(c.year);
}

ParamList StatusParams(StatusKind kind, const StatusConditions& c, const QString& operatorId) {
  const StatusDecl& d = StatusPage(kind);
  const QString op = kOp + operatorId;
  ParamList p;
  p.setValue(QStringLiteral("QueryType"), d.queryType);
  const QString isnull = QStringLiteral(";isnull=") + (c.noEmpty ? u'1' : u'0');
  switch (kind) {
    case StatusKind::Day: p.setValue(QStringLiteral("filter"), QStringLiteral(";isred=%1").arg(c.redIndex)); break;
    case StatusKind::Month:
      p.setValue(QStringLiteral("filter"), isnull + QStringLiteral(";year=%1;month=%2").arg(c.year).arg(c.month));
      break;
    case StatusKind::Year: p.setValue(QStringLiteral("filter"), isnull + QStringLiteral(";year=%1").arg(c.year)); break;
  }
  p.setValue(QStringLiteral("wldwStr"), op + c.fragments.partner);
  p.setValue(QStringLiteral("zyStr"), op + c.fragments.employee);
  p.setValue(QStringLiteral("ckStr"), op + c.fragments.warehouse);
  p.setValue(QStringLiteral("bmStr"), op + c.fragments.department);
  p.setValue(QStringLiteral("kmStr"), op);
  p.setValue(QStringLiteral("GoodsStr"), op + c.fragments.goods);
  if (kind == StatusKind::Day) {
    p.setValue(QStringLiteral("BeginDate"), StatusPeriodDate(kind, c));
    p.setValue(QStringLiteral("EndDate"), StatusPeriodDate(kind, c));
  }
  return p;
}

QString RightsOperator(bool option2004, bool isAdmin, const QString& operatorId) {
  return option2004 && !isAdmin ? QString::number(KeyId(operatorId)) : QStringLiteral("0");
}

QString StatusOpeningSql(const QString& periodDate, const FinanceKeys& keys, const QString& operatorArg) {
  const QString args = QStringLiteral(",") + QuotedStr(periodDate) + u',' + QString::number(KeyId(keys.partner)) + u',' +
                       QString::number(KeyId(keys.employee)) + u',' + QString::number(KeyId(keys.department)) + u',' +
                       operatorArg + u')';
  return QStringLiteral("SELECT dbo.fnGetKMTotal00(dbo.fnGetInterfaceKMID('全部现金合计')") + args +
         QStringLiteral(" as xjtotal ,dbo.fnGetKMTotal00(dbo.fnGetInterfaceKMID('全部银行存款合计')") + args +
         QStringLiteral(" as yhtotal");
}

std::vector<StatusCells> StatusRunning(Money cash, Money bank, const std::vector<StatusRow>& rows) {
  std::vector<StatusCells> out;
  StatusCells first;
  if (cash != Money()) first.xjTotal = cash;
  if (bank != Money()) first.yhTotal = bank;
  out.push_back(first);
  for (const StatusRow& r : rows) {
    StatusCells c;
    cash += r.xjsk - r.xjfk;
    bank += r.yhsk - r.yhfk;
    // a row that moved a balance shows it where it is not 0
    if (cash != Money() && (r.xjsk != Money() || r.xjfk != Money())) c.xjTotal = cash;
    if (bank != Money() && (r.yhsk != Money() || r.yhfk != Money())) c.yhTotal = bank;
    if (r.xssrTotal != 0) c.mll = RoundTax(r.xsmlTotal / r.xssrTotal * 100);
    if (r.zsr != 0) c.jll = RoundTax(r.jlr / r.zsr * 100);
    out.push_back(c);
  }
  return out;
}

// ---------------------------------------------------------------- year reports

namespace {
ParamList YearParams(bool calendar, int year, const QString& operatorId) {
  ParamList p;
  p.setValue(QStringLiteral("filter"), QStringLiteral(";year=%1;itype=%2").arg(year).arg(calendar ? 1 : 0));
  for (const char* k : kSelectionKeys) p.setValue(QLatin1String(k), kOp + operatorId);
  return p;
}
}  // namespace

ParamList AnnualExpenseParams(bool calendar, int year, const QString& operatorId) {
  ParamList p = YearParams(calendar, year, operatorId);
  p.setValue(QStringLiteral("kmStr"), kOp + operatorId + QStringLiteral(";QueryType=费用类型合计"));
  return p;
}

ParamList OperatingResultParams(bool calendar, int year, const FinanceKeys& keys, const FinanceFragments& fragments,
                                const QString& operatorId) {
  ParamList p = YearParams(calendar, year, operatorId);
  p.remove(QStringLiteral("GoodsStr"));
  if (!calendar && (KeyId(keys.partner) > 0 || KeyId(keys.employee) > 0 || KeyId(keys.department) > 0))
    p.setValue(QStringLiteral("filter"), p.value(QStringLiteral("filter")) + QStringLiteral(";gaojichaxun=1"));
  p.setValue(QStringLiteral("wldwStr"), kOp + operatorId + fragments.partner);
  p.setValue(QStringLiteral("zyStr"), kOp + operatorId + fragments.employee);
  p.setValue(QStringLiteral("ckStr"), kOp + operatorId + fragments.warehouse);
  p.setValue(QStringLiteral("bmStr"), kOp + operatorId + fragments.department);
  p.setValue(QStringLiteral("kmStr"), kOp + operatorId + QStringLiteral(";QueryType=利润表"));
  return p;
}

QString OperatingLayoutKey(const QString& title, bool monthly) { return title + (monthly ? u'1' : u'0'); }

QStringList MonthChartLines(const std::vector<double>& months) {
  QStringList out;
  for (int m = 0; m < 12; ++m)
    out << QStringLiteral("%1月=").arg(m + 1) + Num(RoundMoney(m < int(months.size()) ? months[size_t(m)] : 0.0));
  return out;
}

// ---------------------------------------------------------------- balance sheet

std::vector<SheetRow> BalanceSheet(int mode, int periodMonth, const std::vector<SheetAccount>& accounts) {
  std::vector<SheetRow> left, right;
  Money assets, others;
  for (const SheetAccount& a : accounts) {
    double v = a.total;
    if (mode == 0) {
      v = a.total00;
    } else if (periodMonth >= 1 && periodMonth <= 12) {
      v = a.total00;
      for (int m = 0; m < periodMonth; ++m) v += a.months[m];
    }
    const Money amount = Money::fromDouble(v);
    if (a.id == 2 || a.id == 5) others += amount;
    if (a.id == 1) assets = amount;
    const bool isAsset = !a.classPath.isEmpty() && a.classPath.at(0) == u'1';
    SheetRow r;
    if (isAsset) {
      r.left = a.name;
      if (amount != Money()) r.leftAmount = amount;
      left.push_back(r);
    } else {
      r.right = a.name;
      if (amount != Money()) r.rightAmount = amount;
      right.push_back(r);
    }
  }
  std::vector<SheetRow> out(std::max(left.size(), right.size()));
  for (size_t i = 0; i < left.size(); ++i) {
    out[i].left = left[i].left;
    out[i].leftAmount = left[i].leftAmount;
  }
  for (size_t i = 0; i < right.size(); ++i) {
    out[i].right = right[i].right;
    out[i].rightAmount = right[i].rightAmount;
  }
  out.push_back({QStringLiteral("资产合计："), assets, QStringLiteral("负债及权益合计："), others});
  return out;
}

std::pair<int, int> PeriodMonthYear(const QString& endDate) {
  const QDate d = QDate::fromString(endDate.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
  if (!d.isValid()) return {0, 0};
  return {d.month(), d.year()};
}

// ---------------------------------------------------------------- account ledger

ParamList AccountLedgerParams(const AccountLedgerScope& s, int redIndex, int orderIndex, const QString& begin,
                              const QString& end, const QString& operatorId) {
  const QString op = kOp + operatorId;
  auto scoped = [&](qint64 id) {
    return id > 0 ? op + QStringLiteral(";id=%1;issub=1;Other=1").arg(id) : op;
  };
  ParamList p;
  p.setValue(QStringLiteral("filter"), QStringLiteral(";isred=%1;orderby=%2").arg(redIndex).arg(orderIndex));
  p.setValue(QStringLiteral("wldwStr"), scoped(s.partner));
  p.setValue(QStringLiteral("zyStr"), scoped(s.employee));
  p.setValue(QStringLiteral("ckStr"), op);
  p.setValue(QStringLiteral("bmStr"), scoped(s.department));
  p.setValue(QStringLiteral("kmStr"), op + QStringLiteral(";id=%1;issub=1").arg(s.account));
  p.setValue(QStringLiteral("GoodsStr"), op);
  p.setValue(QStringLiteral("BeginDate"), begin);
  p.setValue(QStringLiteral("EndDate"), end);
  return p;
}

QString AccountOpeningSql(const AccountLedgerScope& s, const QString& begin, const QString& operatorArg) {
  return QStringLiteral("SELECT dbo.fnGetKMTotal00(%1,%2,%3,%4,%5,%6) as total")
      .arg(s.account)
      .arg(QuotedStr(begin))
      .arg(s.partner)
      .arg(s.employee)
      .arg(s.department)
      .arg(operatorArg);
}

std::vector<LedgerCells> AccountRunning(Money opening, const std::vector<Money>& movements) {
  std::vector<LedgerCells> out;
  Money balance = opening;
  for (const Money& m : movements) {
    LedgerCells c;
    if (m > Money()) {
      c.increase = m;
      balance += m;
    } else {
      c.decrease = -m;
      balance -= -m;
    }
    c.balance = balance;
    out.push_back(c);
  }
  return out;
}

// ---------------------------------------------------------------- owner's report

QStringList DatePresets() {
  return {QStringLiteral("今天"),         QStringLiteral("昨天"),         QStringLiteral("本周"),
          QStringLiteral("上周"),         QStringLiteral("本月"),         QStringLiteral("上月"),
          QStringLiteral("今年第一季度"), QStringLiteral("今年第二季度"), QStringLiteral("今年第三季度"),
          QStringLiteral("今年第四季度"), QStringLiteral("今年上半年"),   QStringLiteral("今年下半年"),
          QStringLiteral("今年全年"),     QStringLiteral("去年第一季度"), QStringLiteral("去年第二季度"),
          QStringLiteral("去年第三季度"), QStringLiteral("去年第四季度"), QStringLiteral("去年上半年"),
          QStringLiteral("去年下半年"),   QStringLiteral("去年全年")};
}

std::optional<std::pair<QDate, QDate>> DatePresetRange(int code, const QDate& today) {
  auto months = [](int year, int first, int count) {
    const QDate b(year, first, 1);
    return std::pair<QDate, QDate>{b, b.addMonths(count).addDays(-1)};
  };
  const QDate monday = today.addDays(1 - today.dayOfWeek());
  const int y = today.year();
  switch (code) {
    case 1: return std::pair{today, today};
    case 2: return std::pair{today.addDays(-1), today.addDays(-1)};
    case 3: return std::pair{monday, monday.addDays(6)};
    case 4: return std::pair{monday.addDays(-7), monday.addDays(-1)};
    case 5: return months(y, today.month(), 1);
    case 6: {
      const QDate prev = today.addMonths(-1);
      return months(prev.year(), prev.month(), 1);
    }
    case 7: case 8: case 9: case 10: return months(y, 1 + 3 * (code - 7), 3);
    case 11: return months(y, 1, 6);
    case 12: return months(y, 7, 6);
    case 13: return months(y, 1, 12);
    case 14: case 15: case 16: case 17: return months(y - 1, 1 + 3 * (code - 14), 3);
    case 18: return months(y - 1, 1, 6);
    case 19: return months(y - 1, 7, 6);
    case 20: return months(y - 1, 1, 12);
    default: return std::nullopt;
  }
}

ParamList OwnerParams(bool analysis, int listItem, const QString& begin, const QString& end, const QString& operatorId) {
  ParamList p;
  p.setValue(QStringLiteral("QueryType"), analysis ? QStringLiteral("LBBBFX") : QStringLiteral("LBBBTJ"));
  if (analysis) p.setValue(QStringLiteral("filter"), QStringLiteral(";ListItem=%1").arg(listItem));
  p.setValue(QStringLiteral("kmStr"), kOp + operatorId);
  p.setValue(QStringLiteral("BeginDate"), begin);
  p.setValue(QStringLiteral("EndDate"), end);
  return p;
}

}  // namespace tovrin::queries
