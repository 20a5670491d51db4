#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/AppDir.h"
#include "common/CommonTest.h"
#include "common/ErrorLog.h"
#include "common/Gbk.h"
#include "common/IniFile.h"
#include "support/TestSupport.h"

using namespace tovrin;

namespace {
// Points the program folder at a fresh folder for one test.
struct HomeGuard {
  QByteArray saved = qgetenv("TOVRIN_HOME");
  ~HomeGuard() {
    SetAppDir(QString());
    qputenv("TOVRIN_HOME", saved);
  }
};
}  // namespace

TEST(AppDir, WhichFolder) {
  HomeGuard guard;
  QString env = test::freshDir("env");
  qputenv("TOVRIN_HOME", env.toUtf8());
  EXPECT_EQ(GetAppDir(), QDir(env).absolutePath() + "/");

  QString cli = test::freshDir("cli");
  QStringList rest = SetAppDirFromArguments({"tovrinerp", "--home", cli, "-x"});
  EXPECT_EQ(rest, QStringList({"tovrinerp", "-x"}));
  EXPECT_EQ(GetAppDir(), QDir(cli).absolutePath() + "/");  // the option wins over the variable
  SetAppDirFromArguments({"--home=" + env + "/sub/.."});
  EXPECT_EQ(GetAppDir(), QDir(env).absolutePath() + "/");

  SetAppDir(QString());
  qunsetenv("TOVRIN_HOME");
  EXPECT_TRUE(GetAppDir().endsWith("/TovrinERP/"));
  EXPECT_EQ(AppFile("print.ini"), GetAppDir() + "print.ini");
  EXPECT_EQ(TempFile("商品销售统计"), GetAppDir() + "temp/商品销售统计.ini");
  EXPECT_EQ(TempFile("../进货/退货:统计\n", ".grid"), GetAppDir() + "temp/___进货_退货_统计_.grid");
  EXPECT_EQ(TempFile(""), GetAppDir() + "temp/_.ini");
}

// The README tells users the same order of precedence the code follows.
TEST(AppDir, ReadmeStatesTheOrderTheCodeFollows) {
  QFile readme(QStringLiteral(TOVRIN_TEST_SOURCE_DIR "/../../README.md"));
  ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(readme.readAll()).simplified();
  const qsizetype at = text.indexOf("## Program folder");
  ASSERT_GE(at, 0);
  const QString section = text.mid(at, 300);
  const qsizetype option = section.indexOf("--home DIR");
  const qsizetype variable = section.indexOf("$TOVRIN_HOME");
  ASSERT_GE(option, 0);
  ASSERT_GE(variable, 0);
  EXPECT_LT(option, variable) << section.toStdString();
}

TEST(AppDir, LayoutIsCreatedOnceAndKeepsExistingFiles) {
  HomeGuard guard;
  QString home = test::freshDir("home") + "/new";
  SetAppDir(home);
  ASSERT_TRUE(EnsureAppDirLayout());
  for (const char* sub : {"temp", "images", "log", "data"}) EXPECT_TRUE(QDir(home + "/" + sub).exists()) << sub;
  EXPECT_TRUE(IniFile(home + "/vuro3config.ini").sectionExists("_CLIENT_"));
  EXPECT_TRUE(IniFile(home + "/print.ini").sectionExists("PRINT"));
  EXPECT_TRUE(IniFile(home + "/SkinCfg.dll").sectionExists("SkinDefination"));

  IniFile(home + "/print.ini").writeString("PRINT", "PRINTNUM", "1");
  ASSERT_TRUE(EnsureAppDirLayout());
  EXPECT_EQ(IniFile(home + "/print.ini").readString("PRINT", "PRINTNUM"), "1");
}

TEST(AppDir, SettingsIniFollowTheFolder) {
  HomeGuard guard;
  QString home = test::freshDir("ini");
  SetAppDir(home);
  ResetSettingsIni();
  PrintIni().writeString("PRINT", "PRINTNUM", "1");
  EXPECT_EQ(&PrintIni(), &PrintIni());  // one object
  EXPECT_EQ(IniFile(home + "/print.ini").readString("PRINT", "PRINTNUM"), "1");
  EXPECT_EQ(ConfigIni().path(), GetAppDir() + "vuro3config.ini");
  EXPECT_EQ(SkinIni().path(), GetAppDir() + "SkinCfg.dll");
  ResetSettingsIni();
}

TEST(ErrorLog, OneFilePerErrorNeverOverwritten) {
  HomeGuard guard;
  QString home = test::freshDir("log");
  SetAppDir(home);
  const QDateTime when(QDate(2008, 4, 1), QTime(9, 5, 7));
  QString first = WriteErrorLog("1 管理员", QStringLiteral("除数为零"), when);
  QString second = WriteErrorLog("1 管理员", QStringLiteral("第二个错误"), when);
  QString third = WriteErrorLog("", QStringLiteral("第三个"), when);
  EXPECT_EQ(first, QDir(home).absolutePath() + "/log/20080401090507.txt");
  EXPECT_EQ(second, QDir(home).absolutePath() + "/log/20080401090507_1.txt");
  EXPECT_EQ(third, QDir(home).absolutePath() + "/log/20080401090507_2.txt");
  QFile f(first);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(f.readAll()), "2008-04-01 09:05:07\n1 管理员\n除数为零\n");
}
