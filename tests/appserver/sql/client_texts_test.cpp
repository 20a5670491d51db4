// Every SQL text the client composes (tests/appserver/sql/cases.txt)
// translates and runs against the account-set schema.
#include "SqlCases.h"
#include "SqlTestDb.h"

namespace tovrin::server::testing {
namespace {

TEST(ClientTexts, EveryTextTranslatesAndRuns) {
  const std::vector<SqlCase> cases = LoadSqlCases(QStringLiteral(TOVRIN_TEST_SOURCE_DIR "/cases.txt"));
  ASSERT_GT(cases.size(), 200u);
  for (const SqlCase& c : cases) {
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
