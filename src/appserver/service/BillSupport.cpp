#include "appserver/service/BillSupport.h"

#include <QHash>
#include <cmath>

#include "common/Error.h"

#include <sqlite3.h>

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <cmath>
#include <memory>
#include <mutex>

#include "appserver/ClientValues.h"
#include "appserver/service/BillService.h"
#include "common/ParamList.h"

namespace tovrin::server::bills {

namespace detail {

double Num(const QString& s) {
  bool ok = false;
  const double d = s.trimmed().toDouble(&ok);
  return ok && std::isfinite(d) ? d : 0.0;
}
qint64 Int(const QString& s) { return qint64(std::llround(Num(s))); }
double R4(double v) { return std::round(v * 10000.0) / 10000.0; }

namespace {

std::vector<Column> ReadColumns(sqlite3* db, const char* table) {
  std::vector<Column> cols;
  Statement st = ServerStatement(db, QStringLiteral("PRAGMA table_info(%1)").arg(QLatin1String(table)));
  while (st.step()) {
    const QString type = st.text(2).toUpper();
    cols.push_back({st.text(1), type.contains(QLatin1String("TEXT")), type.contains(QLatin1String("INT"))});
  }
  return cols;
}

}  // namespace

const Catalog& Columns(sqlite3* db) {
  static std::mutex m;
  static std::unique_ptr<Catalog> c;
  std::lock_guard<std::mutex> lock(m);
  if (!c) {
    auto n = std::make_unique<Catalog>();
    n->header = ReadColumns(db, "djindex");
    n->lines = ReadColumns(db, "djList");
    n->accounts = ReadColumns(db, "djKmDetail");
    for (const Column& x : n->header) n->headerNames << x.name;
    for (const Column& x : n->lines) n->lineNames << x.name;
    c = std::move(n);
  }
  return *c;
}

int LineIx(const Catalog& cat, const char* name) {
  for (size_t i = 0; i < cat.lines.size(); ++i)
    if (cat.lines[i].name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

bool ServerOwnedHeader(const QString& lower) {
  static const QSet<QString> s = {"id",       "dj_state", "isred",     "isredword",   "red_id",         "isover",
                                  "rec_id",   "czy_id",   "postid",    "postdatetime", "createdatetime", "inputid2",
                                  "inputid3", "inputid4", "inputid5",  "printnum",    "djtype",         "djname"};
  return s.contains(lower);
}
bool ServerOwnedLine(const QString& lower) {
  static const QSet<QString> s = {"orderid", "id", "itype", "rowno", "dj_state", "toqty", "tobaseqty", "isover",
                                  "costprice", "costtotal"};
  return s.contains(lower);
}

QString ColumnCaption(const QString& column) {
  static const QHash<QString, QString> captions = {
      {"qty", "数量"},        {"baseqty", "基本数量"},  {"price", "单价"},         {"total", "金额"},
      {"discount", "折扣"},   {"discountprice", "折后单价"}, {"discounttotal", "折后金额"}, {"tax", "税率"},
      {"taxprice", "含税单价"}, {"taxtotal", "税额"},     {"taxtotalsum", "含税金额"},  {"lsprice", "零售价"},
      {"lstotal", "零售金额"}, {"dbtotal", "借方金额"},  {"lendtotal", "贷方金额"},    {"sfktotal", "收付款金额"},
      {"youhuitotal", "优惠金额"}, {"unitrate", "单位换算率"}, {"costprice", "成本单价"}, {"costtotal", "成本金额"},
      {"sfkdate", "收付款日期"}, {"outdate", "生产日期"}, {"yxqdate", "有效期至"},
  };
  return captions.value(column.toLower(), column);
}

Value ColumnValue(const Column& c, const QString& raw, bool unescape, const QString& where) {
  const QString t = unescape ? unescapeValue(raw) : raw;
  // the date columns of headers and lines other than the document's own date
  static const QSet<QString> dates = {"sfkdate", "outdate", "yxqdate", "outdate_", "yxqdate_"};
  const QString lower = c.name.toLower();
  if (c.text && dates.contains(lower)) return Value(ClientDate(t, ColumnCaption(lower.chopped(lower.endsWith(u'_') ? 1 : 0)), where, true));
  if (c.text) return Value(t);
  if (t.trimmed().isEmpty()) return V(0);
  const double d = ClientNumber(t, ColumnCaption(c.name), where);
  if (c.integer) return V(qint64(std::llround(d)));
  return D(d);
}

QString Today() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }
QString Now() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")); }

QString SysDataText(sqlite3* db, const QString& name) {
  Statement st = ServerStatement(db, QStringLiteral("SELECT sysValue FROM sysData WHERE name = ?1"));
  st.bind(1, name);
  return st.step() ? st.text(0).trimmed() : QString();
}
qint64 SysDataById(sqlite3* db, qint64 id) {
  Statement st = ServerStatement(db, QStringLiteral("SELECT sysValue FROM sysData WHERE id = ?1"));
  st.bind(1, V(id));
  return st.step() ? st.integer(0) : 0;
}

QString NameOf(sqlite3* db, const char* table, qint64 id) {
  Statement st = ServerStatement(db, QStringLiteral("SELECT fullname FROM %1 WHERE id = ?1").arg(QLatin1String(table)));
  st.bind(1, V(id));
  return st.step() ? st.text(0) : QString::number(id);
}

bool Exists(sqlite3* db, const char* table, qint64 id) {
  Statement st = ServerStatement(db, QStringLiteral("SELECT 1 FROM %1 WHERE id = ?1 AND del = 0").arg(QLatin1String(table)));
  st.bind(1, V(id));
  return st.step();
}

TreeRecord RecordOf(sqlite3* db, const char* table, qint64 id) {
  Statement st = ServerStatement(db, QStringLiteral("SELECT fullname, sonnum FROM %1 WHERE id = ?1 AND del = 0").arg(QLatin1String(table)));
  st.bind(1, V(id));
  if (!st.step()) return {};
  return {true, st.integer(1) > 0, st.text(0)};
}

}  // namespace detail

const QStringList& LineColumns(sqlite3* db) { return detail::Columns(db).lineNames; }
const QStringList& HeaderColumns(sqlite3* db) { return detail::Columns(db).headerNames; }

}  // namespace tovrin::server::bills
