#include "appserver/demo/DemoSupport.h"

#include "appserver/schema/Schema.h"
#include "common/Pinyin.h"

namespace tovrin::server::demo {

Tree::Tree(sqlite3* db, const char* table, const QString& extraCols) : db_(db), table_(QLatin1String(table)) {
  for (const QString& c : extraCols.split(u',', Qt::SkipEmptyParts)) extraCols_ << c.trimmed();
}

void Tree::add(qint64 id, const QString& code, const QString& name, qint64 parent, const std::vector<Value>& extra) {
  const int n = std::min(int(extra.size()), int(extraCols_.size()));
  Statement& st = statement(n);
  st.reset();
  st.bind(1, V(id)).bind(2, code).bind(3, name).bind(4, name).bind(5, V(parent)).bind(6, GetPinYinLeader(name));
  for (int i = 0; i < n; ++i) st.bind(7 + i, extra[size_t(i)]);
  st.step();
}

void Tree::finish() {
  ExecOrThrow(db_, QStringLiteral("UPDATE %1 SET sonnum = (SELECT count(*) FROM %1 AS c WHERE c.par_id = %1.id)").arg(table_));
  ExecOrThrow(db_, schema::TreePathsSql(table_, true));
}

Statement& Tree::statement(int n) {
  std::unique_ptr<Statement>& st = statements_[n];
  if (!st) {
    QString cols = QStringLiteral("id, code, fullname, name, par_id, ordercode, pym");
    QString marks = QStringLiteral("?1, ?2, ?3, ?4, ?5, ?2, ?6");
    for (int i = 0; i < n; ++i) {
      cols += QStringLiteral(", ") + extraCols_[i];
      marks += QStringLiteral(", ?%1").arg(7 + i);
    }
    st = std::make_unique<Statement>(db_, QStringLiteral("INSERT INTO %1(%2) VALUES(%3)").arg(table_, cols, marks));
  }
  return *st;
}

}  // namespace tovrin::server::demo
