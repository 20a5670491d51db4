#include "appserver/procs/ProcSupport.h"

#include <sqlite3.h>

#include <QRegularExpression>
#include <cmath>

#include "appserver/ClientValues.h"
#include "appserver/SqlUtil.h"
#include "common/Error.h"

namespace tovrin::server::procs {

FilterString Sub(const ProcContext& c, const QString& key) { return FilterString(c.param(key)); }

void SetSysDataValue(sqlite3* db, const QString& name, const QString& value) {
  Statement up(db, QStringLiteral("UPDATE sysData SET sysValue = ?2 WHERE name = ?1"));
  up.bind(1, name).bind(2, value);
  up.step();
  if (sqlite3_changes(db) > 0) return;
  Statement ins(db, QStringLiteral("INSERT INTO sysData(name, sysValue) VALUES(?1, ?2)"));
  ins.bind(1, name).bind(2, value);
  ins.step();
}

QString SysDataValue(sqlite3* db, const QString& name) {
  Statement st(db, QStringLiteral("SELECT sysValue FROM sysData WHERE name = ?1"));
  st.bind(1, name);
  return st.step() ? st.text(0).trimmed() : QString();
}

qint64 ToInt(const QString& text) {
  bool ok = false;
  const double d = text.trimmed().toDouble(&ok);
  return ok && std::isfinite(d) ? qint64(std::llround(d)) : 0;
}

QString UnitFieldCaption(const char* key) {
  static const char* const kCaptions[][2] = {
      {"rate", "换算率"},       {"price", "零售价"},           {"price1", "预设售价1"},        {"price2", "预设售价2"},
      {"price3", "预设售价3"},  {"price4", "预设售价4"},       {"price5", "预设售价5"},        {"latestBuyPrice", "最近进价"},
      {"lowestSalePrice", "最低售价"},
  };
  for (const auto& c : kCaptions)
    if (qstrcmp(c[0], key) == 0) return QString::fromUtf8(c[1]);
  return QString::fromLatin1(key);
}

const SettingRow* FindSetting(const std::vector<SettingRow>& rows, const QString& name) {
  for (const SettingRow& r : rows)
    if (name == QString::fromUtf8(r.name)) return &r;
  return nullptr;
}

QString SettingValue(const SettingRow& row, const QString& value) {
  const QString caption = QString::fromUtf8(row.name);
  switch (row.kind) {
    case SettingRow::Whole: return QString::number(ClientWhole(value, caption, row.low, row.high));
    case SettingRow::Date: return ClientDate(value, caption);
    case SettingRow::Text: break;
  }
  return value;
}

void RefuseSetting(const QString& name) {
  throw Error(QStringLiteral("[%1]不是该窗口的设置，不能保存！").arg(name.left(40)));
}

std::vector<qint64> IdList(const QString& text) {
  std::vector<qint64> out;
  for (const QString& part : QString(text).remove(u'(').remove(u')').split(u',', Qt::SkipEmptyParts)) {
    const qint64 v = ToInt(part);
    if (v > 0) out.push_back(v);
  }
  return out;
}

Where& Where::add(const QString& condition, const std::vector<Value>& values) {
  QString c;
  size_t next = 0;
  for (QChar ch : condition) {
    if (ch == u'?' && next < values.size()) {
      binds_.push_back(values[next++]);
      c += QStringLiteral("?%1").arg(binds_.size());
    } else {
      c += ch;
    }
  }
  parts_ << QStringLiteral("(%1)").arg(c);
  return *this;
}

Where& Where::like(const QStringList& columns, const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return *this;
  QStringList ors;
  std::vector<Value> vals;
  for (const QString& col : columns) {
    ors << QStringLiteral("instr(lower(%1), lower(?)) > 0").arg(col);
    vals.push_back(Value(t));
  }
  return add(ors.join(QStringLiteral(" OR ")), vals);
}

Where& Where::in(const QString& column, const std::vector<qint64>& ids) {
  if (ids.empty()) return add(QStringLiteral("0"));
  QStringList l;
  for (qint64 id : ids) l << QString::number(id);  // numbers only
  return add(QStringLiteral("%1 IN (%2)").arg(column, l.join(u',')));
}

QString Where::sql() const {
  return parts_.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts_.join(QStringLiteral(" AND "));
}

QString AllowedBy(const QString& purviewTable, const QString& idExpr, const QString& operatorId) {
  const qint64 op = ToInt(operatorId);
  if (op == 1) return {};
  return QStringLiteral("NOT EXISTS(SELECT 1 FROM %1 AS pv WHERE pv.id = %2 AND pv.czy_id = %3 AND pv.isbj = 0)")
      .arg(purviewTable, idExpr)
      .arg(op);
}

QString OperatorNameSql(const QString& idColumn) {
  return QStringLiteral("ifnull((SELECT o.fullname FROM baseZY AS o WHERE o.id = %1), CASE %1 WHEN 1 THEN '系统管理员' ELSE '' "
                        "END)")
      .arg(idColumn);
}

void Answer(ProcContext& c, const QString& sql, const std::vector<Value>& binds) {
  c.setPacket(QueryPacket(c.db(), sql, binds));
}

namespace {

// The members below class `id` of a tree table: the path begins with the
// class's path. The path's bounds let the path index give the rows (a LIKE
// with a pattern from a subquery is a scan); the LIKE keeps the match as it
// was. Three "?" for the class id.
QString BelowClass(const QString& a, const QString& table) {
  const QString path = QStringLiteral("(SELECT par_jl%1 FROM %2 WHERE id = ? AND par_jl <> '')");
  return QStringLiteral("%1.par_jl >= %2 AND %1.par_jl < %3 AND %1.par_jl LIKE %4")
      .arg(a, path.arg(QString(), table), path.arg(QStringLiteral(" || char(1114111)"), table),
           path.arg(QStringLiteral(" || '%'"), table));
}

}  // namespace

void TreeFilter(Where& w, const FilterString& f, const QString& a, const QString& table, bool leavesOnly,
                const QString& alsoMatch) {
  w.add(a + QStringLiteral(".del = 0"));  // deleted records never show
  const bool list = f.value(QStringLiteral("isList")) == QLatin1String("1");
  const qint64 par = ToInt(f.value(QStringLiteral("par_id")));
  const qint64 id = ToInt(f.value(QStringLiteral("id")));
  const bool sub = f.value(QStringLiteral("issub")) == QLatin1String("1");
  const QString all = f.value(QStringLiteral("allfilter")).trimmed();
  if (id > 0) {
    if (sub)
      w.add(QStringLiteral("%1.id = ? OR (%2)").arg(a, BelowClass(a, table)), {V(id), V(id), V(id), V(id)});
    else
      w.add(a + QStringLiteral(".id = ?"), {V(id)});
  } else if (!all.isEmpty()) {
    QStringList ors;
    std::vector<Value> vals;
    for (const QString& col : {a + ".code", a + ".fullname", a + ".name", a + ".pym"}) {
      ors << QStringLiteral("instr(lower(%1), lower(?)) > 0").arg(col);
      vals.push_back(Value(all));
    }
    if (!alsoMatch.isEmpty()) {
      ors << QStringLiteral("(%1)").arg(alsoMatch);
      for (int i = int(alsoMatch.count(u'?')); i > 0; --i) vals.push_back(Value(all));
    }
    w.add(ors.join(QStringLiteral(" OR ")), vals);
    if (leavesOnly) w.add(a + QStringLiteral(".sonnum = 0"));
  } else if (list) {
    w.add(a + QStringLiteral(".sonnum = 0"));
    if (par > 0)
      w.add(BelowClass(a, table), {V(par), V(par), V(par)});
  } else if (f.contains(QStringLiteral("par_id"))) {
    w.add(a + QStringLiteral(".par_id = ?"), {V(par)});
  } else if (leavesOnly) {
    w.add(a + QStringLiteral(".sonnum = 0"));
  }
}

}  // namespace tovrin::server::procs
