#pragma once
// The SQL texts the client composes (tests/appserver/sql/cases.txt): one
// case per block, a line "== name" starts it, the lines below it joined by
// CR LF as the client joins a batch; a line "=> value" gives the first
// value of the last statement's first row where the figure matters.
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <vector>

namespace tovrin::server::testing {

struct SqlCase {
  QString name;
  QString text;
  int line = 0;
  QString expected;
};

inline std::vector<SqlCase> LoadSqlCases(const QString& path) {
  std::vector<SqlCase> out;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return out;
  QTextStream in(&f);
  in.setEncoding(QStringConverter::Utf8);
  QStringList lines;
  int no = 0;
  auto flush = [&]() {
    if (!out.empty() && out.back().text.isNull()) out.back().text = lines.join(QStringLiteral("\r\n"));
    lines.clear();
  };
  while (!in.atEnd()) {
    const QString l = in.readLine();
    ++no;
    if (l.startsWith(QLatin1String("== "))) {
      flush();
      out.push_back({l.mid(3).trimmed(), QString(), no});
      continue;
    }
    if (out.empty()) continue;  // the file's heading comments
    if (l.startsWith(QLatin1String("=> "))) {
      out.back().expected = l.mid(3).trimmed();
      continue;
    }
    lines << l;
  }
  flush();
  return out;
}

}  // namespace tovrin::server::testing
