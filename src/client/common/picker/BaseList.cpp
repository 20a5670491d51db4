#include "client/common/picker/BaseList.h"

#include <QDate>
#include <cmath>
#include <functional>

#include "client/common/core/BillTypes.h"
#include "client/common/core/LocalCache.h"
#include "client/common/core/duMain.h"
#include "client/common/core/fuLogin.h"
#include "common/Error.h"
#include "common/ParamList.h"
#include "common/Pinyin.h"

namespace tovrin {

namespace {

using G = PickerGroup;

// The kinds of the picker. Partners, goods and accounts are listed by their
// own procedures; the account kinds send their list name as QueryType.
// Partner types: 1 suppliers, 2 customers (the server adds those of both
// kinds).
const std::vector<PickerKind>& kinds() {
  static const std::vector<PickerKind> k = [] {
    const QString wldw = QStringLiteral("PX_Get_WLDW"), km = QStringLiteral("PX_Get_KM");
    const QString stop = QStringLiteral(";isstop=0");
    std::vector<PickerKind> v = {
        {"wldw", "单位", wldw, "WLDWselect", "wldwStr", stop, "WLDW", "1003", "wldw", G::Partner, 0},
        {"gys", "单位", wldw, "WLDWselect", "wldwStr", stop + ";type=0", "WLDW", "1003", "wldw", G::Partner, 0},
        {"client", "单位", wldw, "WLDWselect", "wldwStr", stop + ";type=1", "WLDW", "1003", "wldw", G::Partner, 0},
        {"zhiyuan", "职员", "PX_Get_ZY", "ZYSelect", "zyStr", stop, "ZY", "1002", "zhiyuan", G::Employee, 0},
        {"caozuoyuan", "操作员", "PX_Get_ZY", "CZY", "zyStr", stop, QString(), QString(), QString(), G::Employee, 0},
        {"bumen", "部门", "PX_Get_BM", "BMSelect", "bmStr", stop, "BM", "1005", "bumen", G::Plain, 0},
        {"cangku", "仓库", "PX_Get_CK", "CKSelect", "ckStr", stop, "CK", "1004", "cangku", G::Plain, 0},
        {"zhaiyao", "摘要", "PX_Get_ZhaiYao", "ZhaiYao", "zhaiyaoStr", stop, QString(), QString(), "zhaiyao", G::Plain, 0},
        {"sp", "商品", "PX_Get_Goods", "SP", "GoodsStr", stop, "SP", "1001", "sp", G::Goods, 0},
        {"area", "地区", "PX_Get_DQ", "DQSelect", "dqStr", stop, "DQ", QString(), "area", G::Plain, 0},
        {"会计科目", "科目", km, "会计科目", "kmStr", QString(), "KM", QString(), "km", G::Account, 0},
        {"费用类型", "费用类型", km, "会计科目", "kmStr", QString(), "KM", QString(), "km", G::Account, 38},
        {"收入类型", "收入类型", km, "会计科目", "kmStr", QString(), "KM", QString(), "km", G::Account, 25},
        {"固定资产", "固定资产", km, "会计科目", "kmStr", QString(), "KM", QString(), "km", G::Account, 7},
        {"现金银行明细", "账户", km, "现金银行明细", "kmStr", QString(), "KM", QString(), QString(), G::Account, 0},
        {"现金明细", "现金账户", km, "现金明细", "kmStr", QString(), "KM", QString(), QString(), G::Account, 0},
        {"fkkm", "付款账户", km, "付款账户", "kmStr", QString(), "KM", QString(), QString(), G::Account, 0},
        {"skkm", "收款账户", km, "收款账户", "kmStr", QString(), "KM", QString(), QString(), G::Account, 0},
        {"商品收入", "科目", km, "商品收入", "kmStr", QString(), "KM", QString(), QString(), G::Account, 0},
        {"商品支出", "科目", km, "商品支出", "kmStr", QString(), "KM", QString(), QString(), G::Account, 0},
        // the document types of the program's type table (no server list)
        {"djtype", "单据", QString(), QString(), QString(), QString(), QString(), QString(), QString(), G::Plain, 0},
    };
    return v;
  }();
  return k;
}

const QStringList kRightKeys = {"wldwStr", "zyStr", "ckStr", "bmStr", "kmStr", "GoodsStr"};
const QString kNoRestriction = QStringLiteral("不控制");

QString operatorId() { return CurrentUser().UserId; }

// A cell of the current packet by the first of several field names.
int fieldOf(const DataSet& ds, std::initializer_list<const char*> names) {
  for (const char* n : names) {
    const int i = ds.fieldIndex(QString::fromUtf8(n));
    if (i >= 0) return i;
  }
  return -1;
}

QString cellText(const DataSet& ds, int record, std::initializer_list<const char*> names) {
  const int f = fieldOf(ds, names);
  return f < 0 || record < 0 || record >= ds.recordCount() ? QString() : ds.cellText(record, f).trimmed();
}

qint64 cellInt(const DataSet& ds, int record, std::initializer_list<const char*> names) {
  const int f = fieldOf(ds, names);
  if (f < 0 || record < 0 || record >= ds.recordCount()) return 0;
  bool ok = false;
  const double d = ds.cell(record, f).toDouble(&ok);
  return ok && std::isfinite(d) ? qint64(std::llround(d)) : 0;
}

// Balances come as floating values; kept with four decimals.
Money cellMoney(const DataSet& ds, int record, std::initializer_list<const char*> names) {
  const int f = fieldOf(ds, names);
  if (f < 0 || record < 0 || record >= ds.recordCount()) return Money();
  bool ok = false;
  const double d = ds.cell(record, f).toDouble(&ok);
  return ok && std::isfinite(d) ? Money::fromDouble(d) : Money();
}

// The day of a settlement date: a number or a date text.
int dayOf(const QString& text) {
  bool ok = false;
  const int n = text.toInt(&ok);
  if (ok) return n;
  const QDate d = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
  return d.isValid() ? d.day() : 0;
}

bool containsText(const QString& hay, const QString& needle) {
  return !hay.isEmpty() && hay.contains(needle, Qt::CaseInsensitive);
}

}  // namespace

const PickerKind* FindPickerKind(const QString& kind) {
  const QString k = kind.trimmed().toLower();
  for (const PickerKind& p : kinds())
    if (p.kind == k) return &p;
  return nullptr;
}

QStringList PickerKindNames() {
  QStringList out;
  for (const PickerKind& p : kinds()) out << p.kind;
  return out;
}

TBaseList::TBaseList(const PickerKind& kind, const SelectBaseFlags& flags) : kind_(kind), flags_(flags) {}

ParamList TBaseList::ListParams(const QString& filter) const {
  ParamList p;
  // An account subset is cut from the whole chart below its class; a chart
  // without that class is asked for the subset by its own name.
  const bool subsetByName = kind_.underAccount > 0 && treeLoaded_ && !scoped();
  p.setValue(QStringLiteral("QueryType"), subsetByName ? kind_.kind : kind_.queryType);
  const QString op = QStringLiteral(";czy_id=") + operatorId();
  for (const QString& key : kRightKeys) p.setValue(key, op);
  FilterString f;
  if (!kind_.fixedFilter.isEmpty()) f = FilterString(kind_.fixedFilter);
  f.addRaw(QStringLiteral("czy_id"), operatorId());
  const QString typed = filter.trimmed();
  if (!typed.isEmpty()) f.add(QStringLiteral("allfilter"), typed);
  if (kind_.group != PickerGroup::Account)
    f.addRaw(QStringLiteral("kongzhiquanxian"), flags_.rightsLimited ? QString() : kNoRestriction);
  p.setValue(kind_.rightKey, f.text());
  return p;
}

// The document types as a list of the picker: the type code is the key and
// the code shown, the type's caption the name.
static void loadBillTypes(DataSet& rows) {
  rows.clear();
  rows.addFieldDef(QStringLiteral("id"), FieldType::Integer);
  rows.addFieldDef(QStringLiteral("code"), FieldType::String);
  rows.addFieldDef(QStringLiteral("fullname"), FieldType::String);
  rows.addFieldDef(QStringLiteral("sonnum"), FieldType::Integer);
  rows.createDataSet();
  for (const TBillTypeInfo& t : BillTypes().all())
    if (!t.Caption.isEmpty())
      rows.appendRecord({Value(qint64(t.BillType)), Value(QString::number(t.BillType)), Value(t.Caption), Value(qint64(0))});
  rows.first();
}

void TBaseList::Load(const QString& filter) {
  if (kind_.proc.isEmpty()) {
    treeLoaded_ = true;
    loadBillTypes(rows_);
    loadedFilter_ = filter.trimmed();
    index();
    return;
  }
  if (!treeLoaded_) LoadTree();
  ParamList p = ListParams(filter);
  rows_.clear();
  dmMain().ExecProcQuery(kind_.proc, p, rows_);
  loadedFilter_ = filter.trimmed();
  index();
  // The server matches the search codes it stores; records without one are
  // found by their pinyin initials here, over the whole list.
  if (!loadedFilter_.isEmpty() && Members(loadedFilter_).empty() && MatchingClasses(loadedFilter_).empty()) {
    ParamList all = ListParams(QString());
    rows_.clear();
    dmMain().ExecProcQuery(kind_.proc, all, rows_);
    loadedFilter_.clear();
    index();
  }
}

void TBaseList::LoadTree() {
  treeLoaded_ = true;
  tree_.clear();
  if (kind_.treeType.isEmpty()) return;
  ParamList p;
  p.setValue(QStringLiteral("QueryType"), kind_.treeType);
  const QString op = QStringLiteral(";czy_id=") + operatorId();
  for (const QString& key : kRightKeys) p.setValue(key, op);
  const QString treeKey = kRightKeys.contains(kind_.rightKey, Qt::CaseInsensitive) ? kind_.rightKey : QString();
  if (!treeKey.isEmpty()) p.setValue(treeKey, op + QStringLiteral(";TreeView=1"));
  try {
    dmMain().ExecProcQuery(QStringLiteral("PX_Get_TreeView"), p, tree_);
  } catch (const Error&) {
    // no classes (an empty answer, or a server that keeps no tree of the
    // kind): the list stands alone
    tree_.clear();
  }
  indexTree();
}

void TBaseList::indexTree() {
  parentOf_.clear();
  classRecord_.clear();
  if (tree_.active()) {
    for (int r = 0; r < tree_.recordCount(); ++r) {
      const qint64 id = cellInt(tree_, r, {"id"});
      parentOf_.insert(id, cellInt(tree_, r, {"par_id"}));
      classRecord_.insert(id, r);
    }
  }
}

// What the search looks at, once per load: the ids and one text of code,
// names, search code and pinyin initials per row.
void TBaseList::index() {
  keys_.clear();
  const int n = rows_.active() ? rows_.recordCount() : 0;
  keys_.reserve(n);
  for (int r = 0; r < n; ++r) {
    RowKey k;
    k.id = cellInt(rows_, r, {"id", "goodsid"});
    k.parent = cellInt(rows_, r, {"par_id"});
    k.isClass = cellInt(rows_, r, {"sonnum"}) > 0;
    const QString full = cellText(rows_, r, {"fullname", "name"});
    k.search = QStringList{cellText(rows_, r, {"code"}), full, cellText(rows_, r, {"name"}), cellText(rows_, r, {"pym"}),
                           GetPinYinLeader(full)}
                   .join(u'\n');
    keys_.push_back(std::move(k));
  }
}

QString TBaseList::Text(int record, const QString& field) const {
  const int f = rows_.fieldIndex(field);
  return f < 0 || record < 0 || record >= rows_.recordCount() ? QString() : rows_.cellText(record, f);
}

QString TBaseList::treeText(int treeRecord, const QString& field) const {
  const int f = tree_.fieldIndex(field);
  return f < 0 || treeRecord < 0 || treeRecord >= tree_.recordCount() ? QString() : tree_.cellText(treeRecord, f);
}

qint64 TBaseList::ClassId(int treeRecord) const { return cellInt(tree_, treeRecord, {"id"}); }

bool TBaseList::IsBelow(qint64 parentId, qint64 classId) const {
  if (classId == 0) return true;
  qint64 p = parentId;
  for (int depth = 0; p > 0 && depth < 32; ++depth) {  // a broken tree cannot loop for ever
    if (p == classId) return true;
    p = parentOf_.value(p, 0);
  }
  return false;
}

bool TBaseList::inScope(int record) const {
  if (!scoped()) return true;
  if (IsBelow(keys_[record].parent, kind_.underAccount)) return true;
  // without the tree the class path tells it (its last element is the row itself)
  QString path = QStringLiteral(",") + cellText(rows_, record, {"par_jl"});
  path.chop(1);
  path.truncate(path.lastIndexOf(u',') + 1);
  return path.contains(QStringLiteral(",%1,").arg(kind_.underAccount));
}

bool TBaseList::Matches(const QString& text, int record) const {
  const QString t = text.trimmed();
  if (t.isEmpty()) return true;
  return record >= 0 && record < int(keys_.size()) && containsText(keys_[record].search, t);
}

std::vector<int> TBaseList::Members(const QString& text, qint64 classId) const {
  std::vector<int> out;
  if (!rows_.active()) return out;
  for (int r = 0; r < int(keys_.size()); ++r) {
    const RowKey& k = keys_[r];
    if (k.isClass) continue;
    if (!inScope(r)) continue;
    if (classId != 0 && k.id != classId && !IsBelow(k.parent, classId)) continue;
    if (Matches(text, r)) out.push_back(r);
  }
  return out;
}

std::vector<int> TBaseList::MatchingClasses(const QString& text) const {
  std::vector<int> out;
  const QString t = text.trimmed();
  if (t.isEmpty() || !tree_.active()) return out;
  for (const auto& [r, depth] : TreeOrder()) {
    (void)depth;
    if (containsText(treeText(r, "code"), t) || containsText(treeText(r, "fullname"), t) ||
        containsText(treeText(r, "name"), t) || containsText(GetPinYinLeader(treeText(r, "fullname")), t))
      out.push_back(r);
  }
  return out;
}

TBaseList::Single TBaseList::SingleMatch(const QString& text) const {
  Single s;
  if (text.trimmed().isEmpty()) return s;
  const std::vector<int> members = flags_.one ? Members(text) : std::vector<int>();
  const std::vector<int> classes = flags_.cls ? MatchingClasses(text) : std::vector<int>();
  if (members.size() + classes.size() != 1) return s;
  if (!members.empty()) s.record = members.front();
  else s.treeRecord = classes.front();
  return s;
}

std::vector<std::pair<int, int>> TBaseList::TreeOrder() const {
  std::vector<std::pair<int, int>> out;
  if (!tree_.active()) return out;
  // children in packet order below each parent, walked from the top (or from the subset's account)
  QHash<qint64, std::vector<int>> children;
  for (int r = 0; r < tree_.recordCount(); ++r) children[cellInt(tree_, r, {"par_id"})].push_back(r);
  std::function<void(qint64, int)> walk = [&](qint64 parent, int depth) {
    if (depth > 32) return;
    for (int r : children.value(parent)) {
      out.push_back({r, depth});
      walk(ClassId(r), depth + 1);
    }
  };
  walk(scoped() ? kind_.underAccount : 0, 0);
  return out;
}

// The class path of a record below parentId: "0," and the ids of the
// classes above it ("0,1,5,").
QString TBaseList::pathOf(qint64 parentId) const {
  QString path;
  qint64 p = parentId;
  for (int depth = 0; p > 0 && depth < 32; ++depth) {
    path.prepend(QString::number(p) + u',');
    p = parentOf_.value(p, 0);
  }
  return QStringLiteral("0,") + path;
}

bool TBaseList::scoped() const { return kind_.underAccount > 0 && classRecord_.contains(kind_.underAccount); }

QString TBaseList::pathNameOf(qint64 parentId) const {
  QStringList names;
  qint64 p = parentId;
  for (int depth = 0; p > 0 && depth < 32; ++depth) {
    const int r = classRecord_.value(p, -1);
    if (r < 0) break;
    names.prepend(treeText(r, "fullname").trimmed());
    p = parentOf_.value(p, 0);
  }
  return names.join(u'-');
}

TSelectInfo TBaseList::InfoOfRow(int record) {
  TSelectInfo info;
  const DataSet& ds = rows_;
  info.id = QString::number(cellInt(ds, record, {"id", "goodsid"}));
  info.code = cellText(ds, record, {"code"});
  info.name = cellText(ds, record, {"fullname", "name"});
  info.isClass = cellInt(ds, record, {"sonnum"}) > 0;
  const qint64 parent = cellInt(ds, record, {"par_id"});
  info.par_jl = cellText(ds, record, {"par_jl"});
  if (info.par_jl.isEmpty() && tree_.active()) info.par_jl = pathOf(parent) + info.id + u',';

  switch (kind_.group) {
    case PickerGroup::Partner: {
      info.ysTotal = cellMoney(ds, record, {"ystotal"});
      info.yfTotal = cellMoney(ds, record, {"yftotal"});
      info.yushouTotal = cellMoney(ds, record, {"yushoutotal"});
      info.yufuTotal = cellMoney(ds, record, {"yufutotal"});
      const qint64 jsr = cellInt(ds, record, {"jsr_id", "jsrid"});
      info.jsrid = QString::number(jsr);
      info.jsrName = cellText(ds, record, {"jsr_Name", "jsrName"});
      info.jsrbmid = cellText(ds, record, {"jsr_bmid", "jsrbmid", "jsr_dep_id"});
      if (info.jsrbmid.isEmpty() && jsr > 0) {
        // the handler's department from the employee list
        try {
          DataSet& zy = GetEmployeeList();
          const Value dep = zy.lookup(QStringLiteral("zy_id"), {Value(jsr)}, QStringLiteral("zy_zybmid"));
          if (!dep.isNull()) info.jsrbmid = QString::number(dep.toInt());
        } catch (const Error&) {
          // no employee list: the department stays unknown
        }
      }
      if (info.jsrbmid.isEmpty()) info.jsrbmid = QStringLiteral("0");
      info.JieSuanTianShu = int(cellInt(ds, record, {"JieSuanTianShu"}));
      info.isyuejie = int(cellInt(ds, record, {"isyuejie"}));
      info.yuejieDate = info.isyuejie == 1 ? dayOf(cellText(ds, record, {"yuejieDate"})) : 0;
      info.contactLine = GetPartnerContactLine(cellInt(ds, record, {"id"}));
      break;
    }
    case PickerGroup::Employee:
      info.bmid = QString::number(cellInt(ds, record, {"bmid", "dep_id", "zy_zybmid"}));
      info.bmcode = cellText(ds, record, {"bmcode", "bm_code"});
      info.bmname = cellText(ds, record, {"bmname", "bm_name", "zy_zybm"});
      break;
    case PickerGroup::Account: {
      info.all_name = cellText(ds, record, {"all_name", "allname", "pathName"});
      if (info.all_name.isEmpty()) {
        const QString above = pathNameOf(parent);
        info.all_name = above.isEmpty() ? info.name : above + u'-' + info.name;
      }
      break;
    }
    default:
      break;
  }
  return info;
}

TSelectInfo TBaseList::InfoOfClass(int treeRecord) {
  TSelectInfo info;
  const qint64 id = ClassId(treeRecord);
  info.id = QString::number(id);
  info.code = treeText(treeRecord, "code").trimmed();
  info.name = treeText(treeRecord, "fullname").trimmed();
  info.par_jl = treeText(treeRecord, "par_jl").trimmed();
  if (info.par_jl.isEmpty()) info.par_jl = pathOf(parentOf_.value(id, 0)) + info.id + u',';
  info.isClass = true;
  if (kind_.group == PickerGroup::Account) {
    const QString above = pathNameOf(parentOf_.value(id, 0));
    info.all_name = above.isEmpty() ? info.name : above + u'-' + info.name;
  }
  return info;
}

TSelectInfo TBaseList::InfoOfAll() const {
  TSelectInfo info;
  info.id = QStringLiteral("0");
  info.name = QStringLiteral("全部") + kind_.caption;
  return info;
}

QString TBaseList::Refusal(int record) const {
  if (kind_.group != PickerGroup::Partner) return QString();
  // the partner's business licence: last valid day, when the server keeps one
  const QString last = cellText(rows_, record, {"xkz_yxq"});
  const QDate d = QDate::fromString(last.left(10), QStringLiteral("yyyy-MM-dd"));
  if (d.isValid() && d < QDate::currentDate()) return QStringLiteral("经营许可证已过有效期");
  return QString();
}

}  // namespace tovrin
