// Every SQL text the client composes (tests/appserver/sql/cases.txt)
// translates and runs against the account-set schema.
#include <QFile>
#include <QTextStream>

#include "SqlTestDb.h"

namespace tovrin::server::testing {
namespace {

struct Case {
  QString name;
  QString text;
  int line = 0;
  QString expected;  // the first value of the last statement's first row, when it matters
};

std::vector<Case> loadCases() {
  std::vector<Case> out;
  QFile f(QStringLiteral(TOVRIN_TEST_SOURCE_DIR "/cases.txt"));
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

TEST(ClientTexts, EveryTextTranslatesAndRuns) {
  const std::vector<Case> cases = loadCases();
  ASSERT_GT(cases.size(), 200u);
  for (const Case& c : cases) {
    SqlTestDb db;  // a fresh set per case: batches that delete rows do not starve later ones
    ASSERT_TRUE(db.migrated()) << db.migrateError().toStdString();
    db.fixture();
    QStringList translated;
    const QString err = db.runDialect(c.text, nullptr, &translated);
    if (qEnvironmentVariableIsSet("TOVRIN_SQL_DUMP"))
      printf("== %s\n%s\n", qPrintable(c.name), qPrintable(translated.join("\n")));
    EXPECT_TRUE(err.isEmpty()) << "case \"" << c.name.toStdString() << "\" (line " << c.line
                               << "): " << err.toStdString() << "\n  " << translated.join("\n  ").toStdString();
    if (c.expected.isNull() || !err.isEmpty()) continue;
    // the figure of the fixture, worked out by hand; numbers compare as numbers
    const QString got = db.value(translated.last());
    bool expectedNumber = false, gotNumber = false;
    const double e = c.expected.toDouble(&expectedNumber), g = got.toDouble(&gotNumber);
    if (expectedNumber && gotNumber)
      EXPECT_NEAR(g, e, 1e-9) << "case \"" << c.name.toStdString() << "\" (line " << c.line << ")";
    else
      EXPECT_EQ(got, c.expected) << "case \"" << c.name.toStdString() << "\" (line " << c.line << ")";
  }
}

}  // namespace
}  // namespace tovrin::server::testing
