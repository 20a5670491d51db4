#include "client/common/shell/ModuleRegistry.h"

#include <QMap>
#include <QSet>
#include <algorithm>

#include "client/common/core/BillTypes.h"
#include "client/common/shell/IBillForm.h"
#include "common/Pinyin.h"

namespace tovrin {

namespace {

QMap<int, ModuleInfo>& modules() {
  static QMap<int, ModuleInfo> m;
  return m;
}

QMap<int, BillFormFactory>& billForms() {
  static QMap<int, BillFormFactory> m;
  return m;
}

// Family ranges: the number itself, then its leading digits (number / 100,
// number / 10000) are tried against the ranges in this order.
struct Range {
  int from, to, family;
};

enum Family {
  fBase = 1, fOpening, fBusiness, fStock, fConsign, fFinance, fBorrow, fOutsource, fWarehouse, fInvoice,
  fGiftContract, fDistribution, fConfigExport, fQuery, fTools, fSystem, fSysAdmin, fHelp,
};

const std::vector<Range>& ranges() {
  static const std::vector<Range> r = {
      {101301, 101312, fOpening},      {201701, 201710, fStock},      {201801, 201808, fConsign},
      {201901, 201909, fFinance},      {202001, 202006, fBorrow},     {202101, 202103, fOutsource},
      {202201, 202203, fWarehouse},    {202301, 202305, fConfigExport}, {500401, 500408, fSysAdmin},
      {1000, 1014, fBase},             {2001, 2035, fBusiness},       {3001, 3040, fQuery},
      {4001, 4091, fTools},            {4301, 4307, fInvoice},        {4401, 4407, fGiftContract},
      {4501, 4506, fDistribution},     {5001, 5016, fSystem},         {7000, 7099, fHelp},
  };
  return r;
}

int familyOfValue(int v) {
  for (const Range& r : ranges())
    if (v >= r.from && v <= r.to) return r.family;
  return 0;
}

void sortModules(std::vector<ModuleInfo>& list) {
  const auto& fams = ModuleFamilies();
  auto rank = [&](int number) {
    const int f = FamilyOf(number);
    for (size_t i = 0; i < fams.size(); ++i)
      if (fams[i].id == f) return int(i);
    return int(fams.size());
  };
  std::stable_sort(list.begin(), list.end(), [&](const ModuleInfo& a, const ModuleInfo& b) {
    const int ra = rank(a.number), rb = rank(b.number);
    return ra != rb ? ra < rb : a.number < b.number;
  });
}

// The module a registered document form brings with it (its type's module
// number and caption from the document type table).
bool billModuleOf(int number, ModuleInfo& out) {
  const TBillTypeInfo* t = BillTypes().findByModule(number);
  if (!t || !billForms().contains(t->BillType)) return false;
  out = ModuleInfo();
  out.number = number;
  out.caption = t->Caption;
  out.kind = ModuleKind::Bill;
  out.billType = t->BillType;
  return true;
}

}  // namespace

bool ModuleInfo::available() const {
  switch (kind) {
    case ModuleKind::Bill: return billForms().contains(billType);
    case ModuleKind::Action: return bool(action);
    case ModuleKind::Report: return bool(create) && bool(runQuery);
    default: return bool(create);
  }
}

void RegisterModule(const ModuleInfo& info) {
  ModuleInfo m = info;
  if (m.number == 5012) m.noRightCheck = true;
  modules()[m.number] = m;
}

void RegisterModule(int number, const QString& caption, ModuleKind kind, PageFactory create) {
  ModuleInfo m;
  m.number = number;
  m.caption = caption;
  m.kind = kind;
  m.create = std::move(create);
  RegisterModule(m);
}

void RegisterReport(int number, const QString& caption, ReportOrder order, PageFactory create, RunQueryFn runQuery) {
  ModuleInfo m;
  m.number = number;
  m.caption = caption;
  m.kind = ModuleKind::Report;
  m.order = order;
  m.create = std::move(create);
  m.runQuery = std::move(runQuery);
  RegisterModule(m);
}

void RegisterBillModule(int number, const QString& caption, int billType) {
  ModuleInfo m;
  m.number = number;
  m.caption = caption;
  m.kind = ModuleKind::Bill;
  m.billType = billType;
  RegisterModule(m);
}

void RegisterAction(int number, const QString& caption, std::function<void()> action) {
  ModuleInfo m;
  m.number = number;
  m.caption = caption;
  m.kind = ModuleKind::Action;
  m.action = std::move(action);
  RegisterModule(m);
}

void UnregisterModule(int number) { modules().remove(number); }

std::optional<ModuleInfo> FindModule(int number) {
  auto it = modules().constFind(number);
  if (it != modules().constEnd()) return it.value();
  // a form registered by type opens the module of its type
  ModuleInfo m;
  if (billModuleOf(number, m)) return m;
  return std::nullopt;
}

std::optional<ModuleInfo> RegisteredModule(int number) {
  auto it = modules().constFind(number);
  if (it == modules().constEnd()) return std::nullopt;
  return it.value();
}

std::vector<ModuleInfo> AllModules() {
  std::vector<ModuleInfo> out;
  for (const ModuleInfo& m : modules())
    if (m.available()) out.push_back(m);
  QSet<int> seen;
  for (auto it = billForms().constBegin(); it != billForms().constEnd(); ++it) {
    const TBillTypeInfo* t = BillTypes().find(it.key());
    if (!t || t->ModuleNo <= 0 || modules().contains(t->ModuleNo) || seen.contains(t->ModuleNo)) continue;
    ModuleInfo m;
    if (billModuleOf(t->ModuleNo, m)) {
      out.push_back(m);
      seen.insert(t->ModuleNo);
    }
  }
  sortModules(out);
  return out;
}

const std::vector<ModuleFamily>& ModuleFamilies() {
  static const std::vector<ModuleFamily> f = {
      {fBase, QStringLiteral("基本信息")},      {fOpening, QStringLiteral("期初建账")},
      {fBusiness, QStringLiteral("业务单据")},  {fStock, QStringLiteral("库存管理")},
      {fConsign, QStringLiteral("委托代销")},   {fFinance, QStringLiteral("财务管理")},
      {fBorrow, QStringLiteral("借进借出")},    {fOutsource, QStringLiteral("委外加工")},
      {fWarehouse, QStringLiteral("仓库管理")}, {fInvoice, QStringLiteral("发票管理")},
      {fGiftContract, QStringLiteral("赠品合同")}, {fDistribution, QStringLiteral("配送管理")},
      {fQuery, QStringLiteral("查询报表")},     {fTools, QStringLiteral("辅助功能")},
      {fConfigExport, QStringLiteral("配置与导出")}, {fSystem, QStringLiteral("系统维护")},
      {fSysAdmin, QStringLiteral("系统管理")},  {fHelp, QStringLiteral("帮助")},
  };
  return f;
}

int FamilyOf(int number) {
  for (int v = number; v > 0; v /= 100) {
    if (const int f = familyOfValue(v)) return f;
    if (v < 1000) break;
  }
  return 0;
}

const std::vector<ModuleGroup>& ModuleGroups() {
  // letters free in the report menu (C, E, O, X and the menu bar's S, W kept)
  static const std::vector<ModuleGroup> g = {
      {fQuery, QStringLiteral("进货报表(&J)"), {3003, 3025}},
      {fQuery, QStringLiteral("销售报表(&B)"), {3004, 3026}},
      {fQuery, QStringLiteral("库存报表(&K)"), {3005, 3015, 3020, 3040}},
      {fQuery, QStringLiteral("往来与财务报表(&L)"), {3006, 3007, 3021, 3022, 3023, 3030}},
      {fQuery, QStringLiteral("代销、借还与委外报表(&D)"), {3008, 3009, 3010}},
  };
  return g;
}

int GroupOf(int number) {
  const std::vector<ModuleGroup>& groups = ModuleGroups();
  const int family = FamilyOf(number);
  for (int v = number; v >= 1000; v /= 100)
    for (size_t i = 0; i < groups.size(); ++i) {
      const std::vector<int>& h = groups[i].heads;
      if (groups[i].family == family && std::find(h.begin(), h.end(), v) != h.end()) return int(i);
    }
  return -1;
}

std::vector<ModuleInfo> ModulesOfFamily(int family) {
  std::vector<ModuleInfo> out;
  for (const ModuleInfo& m : AllModules())
    if (FamilyOf(m.number) == family) out.push_back(m);
  return out;
}

std::vector<ModuleInfo> FindModulesByText(const QString& text) {
  const QString t = text.trimmed();
  // the caption or its whole initials equal to the text first ("xsd" is 销售单
  // before 销售订单), then captions and initials containing it
  std::vector<ModuleInfo> exact, exactPinyin, byCaption, byPinyin;
  if (t.isEmpty()) return exact;
  for (const ModuleInfo& m : AllModules()) {
    if (!m.listed) continue;
    if (m.caption.compare(t, Qt::CaseInsensitive) == 0) {
      exact.push_back(m);
    } else if (m.caption.contains(t, Qt::CaseInsensitive)) {
      byCaption.push_back(m);
    } else {
      const QString initials = GetPinYinLeader(m.caption);
      if (initials.compare(t, Qt::CaseInsensitive) == 0) exactPinyin.push_back(m);
      else if (initials.contains(t, Qt::CaseInsensitive)) byPinyin.push_back(m);
    }
  }
  exact.insert(exact.end(), exactPinyin.begin(), exactPinyin.end());
  exact.insert(exact.end(), byCaption.begin(), byCaption.end());
  exact.insert(exact.end(), byPinyin.begin(), byPinyin.end());
  return exact;
}

// ---------------------------------------------------------------- document forms

void RegisterBillForm(int billType, BillFormFactory factory) { billForms()[billType] = std::move(factory); }

void UnregisterBillForm(int billType) { billForms().remove(billType); }

BillFormFactory FindBillForm(int billType) { return billForms().value(billType); }

std::vector<int> RegisteredBillTypes() {
  const QList<int> keys = billForms().keys();
  return std::vector<int>(keys.begin(), keys.end());
}

}  // namespace tovrin
