#include "client/queries/ReportDecl.h"

#include <QDate>
#include <algorithm>
#include <cmath>

#include "client/common/dialogs/TfrmSelectDate.h"
#include "client/queries/SelectionGroups.h"
#include "platform/data/DataSet.h"
#include "common/Numbers.h"
#include "common/SqlText.h"
#include "platform/grid/CaptionTags.h"

namespace tovrin::queries {

const DimInfo& Info(Dim d) {
  static const DimInfo infos[kDimCount] = {
      {"wldwStr", "wldw", "WLDW", "dw_dwqm", "lbwldw", "往来单位：", "全部单位", "单位", "edwldw"},
      {"zyStr", "zhiyuan", "ZY", "zy_zyqm", "lbzy", "内部职员：", "全部职员", "职员", "edzy"},
      {"ckStr", "cangku", "CK", "ck_ckqm", "lbck", "仓库：", "全部仓库", "仓库", "edck"},
      {"bmStr", "bumen", "BM", "bm_bmqm", "lbbm", "部门：", "全部部门", "部门", "edbm"},
      {"GoodsStr", "sp", "SP", "sp_spqm", "lbsp", "商品：", "全部商品", "商品", "edgoods"},
  };
  return infos[int(d)];
}

const std::vector<Dim>& AllDims() {
  static const std::vector<Dim> dims = {Dim::Partner, Dim::Employee, Dim::Warehouse, Dim::Department, Dim::Goods};
  return dims;
}

// ---------------------------------------------------------------- filter dialog

FilterResult InitialFilter() {
  FilterResult r;
  r.fragment(Dim::Department) = QStringLiteral(";Other=1");
  for (QString& k : r.keys) k = QStringLiteral("0");
  return r;
}

QString KeyOrZero(const QString& key) { return key.trimmed().isEmpty() ? QStringLiteral("0") : key.trimmed(); }

QString SentKey(const QString& key, bool blank) {
  const QString k = KeyOrZero(key);
  return blank && k == QLatin1String("0") ? QString() : k;
}

QString PickerFragment(const QString& key, bool blank) {
  return QStringLiteral(";id=") + escapeValue(SentKey(key, blank)) + QStringLiteral(";issub=1;Other=1");
}

QString DayAfter(const QString& date) {
  const QDate d = QDate::fromString(date, QStringLiteral("yyyy-MM-dd"));
  return d.isValid() ? d.addDays(1).toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString DocTypeList(const std::vector<int>& ticked) {
  if (ticked.empty()) return {};
  QString s = QStringLiteral(" (");
  for (int t : ticked) s += QString::number(t) + u',';
  return s + QStringLiteral("0) ");
}

QString DatesRefusal(const FilterDecl& decl, const QDate& begin, const QDate& end) {
  return decl.sendsDates() && !decl.datesUnchecked ? DateRangeRefusal(begin, end) : QString();
}

QString DocBoxRefusal(const FilterDecl& decl, const std::vector<int>& ticked) {
  return !decl.docTypes.empty() && ticked.empty() ? QStringLiteral("至少选择一种单据！") : QString();
}

QString ConditionRefusal(const FilterDecl& decl, const QStringList& keys, const QStringList& texts) {
  if (!decl.needsCondition) return {};
  for (const QString& k : keys)
    if (k.trimmed().toLongLong() != 0) return {};
  for (const QString& t : texts)
    if (!t.trimmed().isEmpty()) return {};
  return QStringLiteral("至少选择一个条件");
}

QString TextTokens(const FilterDecl& decl, const FilterResult& r) {
  QString s;
  for (size_t i = 0; i < decl.texts.size(); ++i)
    s += decl.texts[i].token + escapeValue(int(i) < r.texts.size() ? r.texts[int(i)] : QString());
  // (asTyped texts come in untrimmed: the dialog keeps their blanks)
  return s;
}

QString RequiredPickerRefusal(const FilterDecl& decl, const QStringList& keys) {
  for (size_t i = 0; i < decl.pickers.size(); ++i)
    if (decl.pickers[i].name == decl.requiredPicker && (int(i) >= keys.size() || keys[int(i)].toLongLong() <= 0))
      return QStringLiteral("请选择") + decl.pickers[i].caption;
  return {};
}

std::vector<int> DocTypesOf(const QString& docList) {
  std::vector<int> out;
  for (const QString& part : QString(docList).remove(u'(').remove(u')').split(u',')) {
    const int t = part.trimmed().toInt();
    if (t > 0) out.push_back(t);
  }
  return out;
}

const KeyToken* FilterDecl::tokenOf(const QString& picker) const {
  for (const KeyToken& t : tokens)
    if (t.picker == picker) return &t;
  return nullptr;
}

FilterResult ConfirmFilter(const FilterDecl& decl, std::optional<Dim> pageDim, const QStringList& keys,
                           const QStringList& names, const std::vector<int>& ticked, const QString& begin,
                           const QString& end) {
  FilterResult r = InitialFilter();
  r.fragment(Dim::Department).clear();
  for (size_t i = 0; i < decl.pickers.size(); ++i) {
    const PickerDecl& p = decl.pickers[i];
    const QString key = int(i) < keys.size() && !keys[int(i)].trimmed().isEmpty() ? keys[int(i)].trimmed() : QStringLiteral("0");
    const QString name = int(i) < names.size() ? names[int(i)] : QString();
    r.pickerKeys << key;
    r.pickerNames << name;
    if (decl.tokenOf(p.name)) continue;
    r.keys[int(p.dim)] = key;
    r.names[int(p.dim)] = name;
    if (p.dim != pageDim)
      r.fragment(p.dim) = !decl.chosenOnly ? PickerFragment(key, decl.blankKeys)
                          : key.toLongLong() > 0 ? QStringLiteral(";id=%1;issub=1").arg(key.toLongLong())
                                                 : QStringLiteral(";Other=1");
  }
  for (const auto& [d, fragment] : decl.fixedFragments) r.fragment(d) = fragment;
  for (const KeyToken& t : decl.tokens) {
    QString key = QStringLiteral("0");
    for (size_t i = 0; i < decl.pickers.size(); ++i)
      if (decl.pickers[i].name == t.picker) key = r.pickerKeys[int(i)];
    if (t.positiveOnly && key.toLongLong() <= 0) continue;
    (t.inFilter ? r.filterTokens : r.fragment(t.dim)) += t.token + escapeValue(key);
  }
  r.docList = decl.docTypes.empty() ? decl.fixedDocList : DocTypeList(ticked);
  r.begin = begin;
  r.end = end;
  return r;
}

std::pair<QString, QString> PickerLabel(const PickerDecl& p, const FilterDecl& decl) {
  if (!p.label.isEmpty()) return {p.label, p.labelCaption};
  if (decl.tokenOf(p.name)) return {};
  return {Info(p.dim).label, p.labelCaption.isEmpty() ? Info(p.dim).labelCaption : p.labelCaption};
}

QString PickerLabelText(const FilterDecl& decl, const FilterResult& r, size_t picker) {
  const PickerDecl& p = decl.pickers[picker];
  bool ok = false;
  const qint64 key = int(picker) < r.pickerKeys.size() ? r.pickerKeys[int(picker)].toLongLong(&ok) : 0;
  return ok && key > 0 ? r.pickerNames[int(picker)] : Info(p.dim).allText;
}

std::optional<double> DerivePrice(const DerivedPrice& rule, Money amount, Money qty) {
  if (qty == Money() || (rule.whenAmount && amount == Money())) return std::nullopt;
  if (rule.fixedPoint) return std::abs(RoundPrice((amount / qty).toDouble()));  // then the price decimals
  return std::abs(RoundPrice(amount.toDouble() / qty.toDouble()));
}

// ---------------------------------------------------------------- columns

bool IsCostField(const QString& field) {
  static const QStringList cost = {"costprice", "costtotal", "rktotal", "jhtotal", "thtotal", "ml", "cbprice", "cbtotal"};
  return cost.contains(field.toLower());
}

QString FrameworkCaption(const QString& taggedCaption, const QString& field, bool costByField) {
  const CaptionTags tags = ParseCaptionTags(taggedCaption);
  const bool addCost = costByField && IsCostField(field) && !tags.cost;
  // a unit price (a field named ...price) is a price whatever its tags say: never summed
  const bool priceField = field.endsWith(QLatin1String("price"), Qt::CaseInsensitive);
  // a summed unit price in the money format is a price; one declared in money without a sum keeps its decimals
  const bool asPrice = priceField && tags.number == NumberKind::Money && tags.footer != FooterKind::None;
  const bool dropSum = (tags.number == NumberKind::Price || priceField) && tags.footer != FooterKind::None;
  if (!addCost && !dropSum && !asPrice) return taggedCaption;
  QStringList tokens;
  if (tags.hasPrefix) {
    const int close = taggedCaption.indexOf(u']');
    for (const QString& t : taggedCaption.mid(1, close - 1).split(u'%', Qt::SkipEmptyParts)) {
      const QString u = t.toUpper();
      if (dropSum && (u == "SUM" || u == "CNT" || u == "MAX" || u == "MIN" || u == "AVG")) continue;
      tokens << (asPrice && u == "M" ? QStringLiteral("P") : t);
    }
  }
  if (addCost) tokens << QStringLiteral("Cost");
  return QStringLiteral("[%") + tokens.join(u'%') + QStringLiteral("%]") + tags.caption;
}

// ---------------------------------------------------------------- lists

QString NavigationFragment(const Navigation& nav) {
  if (!nav.fragment.isEmpty()) return nav.fragment;
  if (nav.member > 0) return QStringLiteral(";id=%1").arg(nav.member);
  if (!nav.allFilter.isEmpty()) return QStringLiteral(";allfilter=") + escapeValue(nav.allFilter);
  if (nav.listMode)
    return nav.listTag > 0 ? QStringLiteral(";isList=1;par_id=%1").arg(nav.listTag) : QStringLiteral(";isList=1");
  return QStringLiteral(";par_id=%1").arg(nav.classId);
}

namespace {
QString Operator(const QString& op) { return QStringLiteral(";czy_id=") + op; }
}  // namespace

ParamList StatsParams(const StatsDecl& page, const FilterResult& dialog, const Navigation& nav, int comboIndex,
                      const QString& operatorId, int choiceIndex, const MemberChoice& members, bool flagOn) {
  const FilterResult none;  // conditions on the page: no fragments, document types or dates
  const FilterResult& filter = page.pageConditions ? none : dialog;
  ParamList p;
  p.setValue(QStringLiteral("QueryType"), page.queryType);
  QString f = (page.noCombo ? QString() : page.comboToken + QString::number(comboIndex)) + page.filterSuffix;
  if (!page.choice.token.isEmpty()) f += page.choice.token + QString::number(choiceIndex);
  if (!page.flag.token.isEmpty()) f += page.flag.token + (flagOn ? u'1' : u'0');
  if (page.filter.yearOnly) f += QStringLiteral(";year=%1").arg(filter.year);
  if (page.group && !page.group->groupToken.isEmpty()) f += page.group->groupToken + QString::number(members.groupId);
  if (page.filter.comparison) f += QStringLiteral(";BeginDate_=") + filter.begin_ + QStringLiteral(";EndDate_=") + filter.end_;
  if (!page.filter.dayAfterEndToken.isEmpty()) f += page.filter.dayAfterEndToken + DayAfter(filter.end);
  p.setValue(page.filterKey, f + filter.filterTokens + TextTokens(page.filter, filter));
  const QString op = Operator(operatorId);
  auto dimKey = [&](Dim d) {
    if (d == page.dim && page.pickedMemberStays && filter.keys[int(d)].toLongLong() > 0)
      return page.dimPrefix + op + PickerFragment(filter.keys[int(d)], page.filter.blankKeys);
    if (d == page.dim) {
      const bool top = page.otherAtTop && nav.member <= 0 && nav.allFilter.isEmpty() && nav.classId == 0;
      if (page.allRows)
        return page.dimPrefix + op + (nav.allFilter.isEmpty() ? QString() : QStringLiteral(";allfilter=") + escapeValue(nav.allFilter));
      if (page.listTagAppended && nav.member <= 0 && nav.allFilter.isEmpty()) {
        QString level = nav.listMode ? (page.listOther ? QStringLiteral(";isList=1;Other=1") : QStringLiteral(";isList=1"))
                                     : QStringLiteral(";par_id=%1").arg(nav.classId);
        if (top) level += QStringLiteral(";Other=1");
        if (nav.listMode && nav.listTag > 0) level += QStringLiteral(";isList=1;par_id=%1").arg(nav.listTag);
        return page.dimPrefix + op + level;
      }
      return page.dimPrefix + op + NavigationFragment(nav) + (top ? QStringLiteral(";Other=1") : QString());
    }
    if (page.group && d == page.group->members)
      return op + QStringLiteral(";selectid=") + members.listText + page.group->memberSuffix;
    if (page.stripPicker.on() && d == page.stripPicker.dim)
      return op + QStringLiteral(";id=") + escapeValue(SentKey(dialog.keys[int(d)], page.filter.blankKeys)) + QStringLiteral(";issub=1");
    return op + filter.fragment(d);
  };
  if (page.pageConditions && page.pageKeysOnly) {
    p.setValue(Info(page.dim).key, dimKey(page.dim));
    if (page.stripPicker.on()) p.setValue(Info(page.stripPicker.dim).key, dimKey(page.stripPicker.dim));
    return p;
  }
  for (Dim d : {Dim::Partner, Dim::Employee, Dim::Warehouse, Dim::Department}) p.setValue(Info(d).key, dimKey(d));
  p.setValue(QStringLiteral("kmStr"), op);
  p.setValue(Info(Dim::Goods).key, dimKey(Dim::Goods));
  p.setValue(QStringLiteral("djStr"), page.dateRange.on() ? page.filter.fixedDocList : filter.docList);
  if (page.filter.sendsDates() && !page.pageConditions) {
    p.setValue(QStringLiteral("BeginDate"), filter.begin);
    p.setValue(QStringLiteral("EndDate"), filter.end);
  }
  return p;
}

ParamList TreeParams(const StatsDecl& page, const QString& operatorId) {
  ParamList p;
  p.setValue(QStringLiteral("QueryType"), page.treeKind.isEmpty() ? Info(page.dim).treeKind : page.treeKind);
  const QString op = Operator(operatorId);
  const QString tree = page.treePrefix + op + (page.treeSuffix.isEmpty() ? QStringLiteral(";TreeView=1") : page.treeSuffix);
  if (page.treeKeyOnly) {
    p.setValue(Info(page.dim).key, tree);
    return p;
  }
  for (Dim d : {Dim::Partner, Dim::Employee, Dim::Warehouse, Dim::Department}) p.setValue(Info(d).key, d == page.dim ? tree : op);
  p.setValue(QStringLiteral("kmStr"), op);
  p.setValue(Info(Dim::Goods).key, page.dim == Dim::Goods ? tree : op);
  return p;
}

ParamList LedgerBase(const QString& openerText, Dim dim, qint64 rowId, const QString& operatorId) {
  ParamList p(openerText);
  p.setValue(Info(dim).key, Operator(operatorId) + (rowId == 0 ? QStringLiteral(";Other=1")
                                                               : QStringLiteral(";isSub=1;id=%1").arg(rowId)));
  return p;
}

ParamList DrillBase(const StatsDecl& page, const QString& openerText, const FilterResult& conditions, qint64 rowId,
                    const QString& operatorId) {
  ParamList p(openerText);
  const QString op = Operator(operatorId);
  p.setValue(Info(page.dim).key, op + (rowId == 0 ? QStringLiteral(";Other=1") : page.ledgerRowKey + QString::number(rowId)));
  for (const auto& [d, text] : page.ledgerKeys)
    p.setValue(Info(d).key, op + QString(text).replace(QLatin1String("%key"),
                                                       escapeValue(SentKey(conditions.keys[int(d)], page.filter.blankKeys))));
  return p;
}

std::vector<ColumnDecl> ServerColumnDecls(const ServerColumns& decl, const DataSet& rows) {
  const int id = rows.fieldIndex(QStringLiteral("id")), name = rows.fieldIndex(QStringLiteral("fullname"));
  if (id < 0 || name < 0) return {};
  std::vector<ColumnDecl> out;
  for (int r = 0; r < rows.recordCount(); ++r)
    out.push_back({decl.tag + rows.cell(r, name).toString(), QStringLiteral("Total%1").arg(rows.cell(r, id).toInt()), 70});
  return out;
}

ParamList LedgerParams(const LedgerDecl& ledger, const ParamList& base, int redIndex, const QString& begin,
                       const QString& end, qint64 rowId) {
  ParamList p = base;
  p.setValue(QStringLiteral("QueryType"), ledger.queryType);
  if (ledger.redAfterFilter) {
    p.setValue(QStringLiteral("filter"), base.value(QStringLiteral("filter")) + QStringLiteral(";isred=%1").arg(redIndex));
  } else if (!ledger.keepsFilter) {
    const QString row = ledger.rowToken.isEmpty() ? QString() : ledger.rowToken + QString::number(rowId);
    p.setValue(QStringLiteral("filter"), ledger.rowOnly ? row : row + QStringLiteral(";isred=%1").arg(redIndex));
  }
  if (!ledger.docList.isEmpty()) p.setValue(QStringLiteral("djStr"), ledger.docList);
  if ((ledger.asksDates || ledger.dialog) && !begin.isEmpty() && !end.isEmpty()) {
    p.setValue(QStringLiteral("BeginDate"), begin);
    p.setValue(QStringLiteral("EndDate"), end);
  }
  return p;
}

ParamList RowOnlyBase(const QString& operatorId) {
  const QString op = QStringLiteral(";czy_id=") + operatorId;
  ParamList p;
  p.setValue(QStringLiteral("wldwStr"), op);
  p.setValue(QStringLiteral("zyStr"), op + QStringLiteral(";candel=0"));
  for (const char* key : {"ckStr", "bmStr", "kmStr", "GoodsStr"}) p.setValue(QLatin1String(key), op);
  return p;
}

qint64 ScopeId(const ParamList& list, Dim d) {
  return FilterString(list.value(Info(d).key)).value(QStringLiteral("id")).toLongLong();
}

QString OpeningBalanceSql(const LedgerBalance& balance, const QString& begin, qint64 goodsId, qint64 scopeId) {
  static const QString names[] = {QStringLiteral("qty"), QStringLiteral("total"), QStringLiteral("Costtotal")};
  QStringList calls;
  for (int i = 0; i < balance.openingKeys.size() && i < 3; ++i)
    calls << QStringLiteral("dbo.fnGetInitStockGoods(%1,%2,%3,%4) as %5")
                 .arg(QuotedStr(balance.openingKeys[i]), QuotedStr(begin), SqlNum(goodsId), SqlNum(scopeId), names[i]);
  return QStringLiteral("SELECT ") + calls.join(QStringLiteral(", "));
}

std::vector<RunningBalance> RunningBalances(Money openingQty, Money openingAmount,
                                            const std::vector<std::pair<Money, Money>>& moves) {
  std::vector<RunningBalance> out;
  out.reserve(moves.size());
  RunningBalance b{openingQty, openingAmount, std::nullopt};
  for (const auto& [qty, amount] : moves) {
    b.qty += qty;
    b.amount += amount;
    b.price = b.qty != Money() ? std::optional<Money>(b.amount / b.qty) : std::nullopt;
    out.push_back(b);
  }
  return out;
}

std::vector<RunningBalance> RunningBalances(const RunningBalance& opening, const std::vector<std::pair<Money, Money>>& moves,
                                            const std::vector<Money>& costs) {
  std::vector<RunningBalance> out = RunningBalances(opening.qty, opening.amount, moves);
  Money cost = opening.cost;
  for (size_t i = 0; i < out.size(); ++i) {
    if (i < costs.size()) cost += costs[i];
    out[i].cost = cost;
  }
  return out;
}

Money LineQuantityMove(bool receiptOrIssue, Money receipt, Money issue) {
  if (receiptOrIssue && receipt > Money()) return receipt;
  if (receiptOrIssue) return Money() - issue;
  return receipt - issue;
}

std::pair<std::optional<Money>, std::optional<Money>> SplitBySign(Money amount) {
  if (amount > Money()) return {amount, std::nullopt};
  return {std::nullopt, -amount};
}

const QStringList& QtyAboveZeroItems() {
  static const QStringList items = {QStringLiteral("全部显示"), QStringLiteral("数量大于0"), QStringLiteral("数量等于0")};
  return items;
}

QString ComboCaption(const StatsDecl& page) {
  if (!page.comboCaption.isEmpty()) return page.comboCaption;
  return page.amountCombo ? QStringLiteral("过滤金额") : QStringLiteral("过滤数量");
}

QStringList ComboItems(const StatsDecl& page) {
  if (!page.comboItems.isEmpty()) return page.comboItems;
  const QString what = page.amountCombo ? QStringLiteral("金额") : QStringLiteral("数量");
  return {QStringLiteral("全部显示"), what + QStringLiteral("不等于0"), what + QStringLiteral("等于0")};
}

bool ExitGoesUp(ExitRule rule, const Navigation& nav, const ExitRows& rows) {
  if (nav.listMode || rows.count <= 0) return false;
  switch (rule) {
    case ExitRule::ResultRow: return rows.currentParent != 0;
    case ExitRule::FocusedRow: return rows.focusedParent != 0;
    case ExitRule::ClassLevel: return nav.classId != 0;
  }
  return false;
}

QString ExitCaption(const Navigation& nav) {
  return nav.classId == 0 ? QStringLiteral("退出(&C)") : QStringLiteral("返回(&C)");
}

LedgerDecl LedgerHead(const QString& title, PageFeatureSet features, const QString& proc, const QString& queryType) {
  LedgerDecl l;
  l.title = title;
  l.features = features;
  l.proc = proc;
  l.queryType = queryType;
  return l;
}

StatsDecl StatsHead(const QString& title, int module, PageFeatureSet features, const QString& proc,
                    const QString& queryType, Dim dim) {
  StatsDecl s;
  s.title = title;
  s.module = module;
  s.features = features;
  s.proc = proc;
  s.queryType = queryType;
  s.dim = dim;
  s.filter.pageCaption = title;
  return s;
}

}  // namespace tovrin::queries
