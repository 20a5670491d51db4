#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/CommonTest.h"
#include "common/Gbk.h"
#include "common/IniFile.h"
#include "support/TestSupport.h"

using namespace tovrin;

namespace {
QString writeFile(const QString& name, const QByteArray& bytes) {
  QString path = test::freshDir("ini") + "/" + name;
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(bytes);
  return path;
}
QByteArray readFile(const QString& path) {
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}
}  // namespace

TEST(IniFile, ReadsIgnoringCaseWithDefaults) {
  QString path = writeFile("a.ini", toGbk("; 注释\r\n[_CLIENT_]\r\nClientID = 7 \r\nflag=1\r\nname=仓库一\r\n"
                                          "hex=$1F\r\nbad=abc\r\nyes=True\r\nnum=12.5\r\nClientID=8\r\n"));
  IniFile ini(path);
  EXPECT_EQ(ini.readString("_client_", "CLIENTID"), "7");  // the first of two wins
  EXPECT_EQ(ini.readInteger("_CLIENT_", "clientid", 0), 7);
  EXPECT_EQ(ini.readString("_CLIENT_", "name"), "仓库一");
  EXPECT_EQ(ini.readInteger("_CLIENT_", "hex", 0), 31);
  EXPECT_EQ(ini.readInteger("_CLIENT_", "bad", -1), -1);
  EXPECT_EQ(ini.readString("_CLIENT_", "missing", "d"), "d");
  EXPECT_EQ(ini.readString("nosection", "name", "d"), "d");
  EXPECT_TRUE(ini.readBool("_CLIENT_", "flag", false));
  EXPECT_TRUE(ini.readBool("_CLIENT_", "yes", false));
  EXPECT_TRUE(ini.readBool("_CLIENT_", "bad", true));
  EXPECT_FALSE(ini.readBool("_CLIENT_", "bad", false));
  EXPECT_DOUBLE_EQ(ini.readFloat("_CLIENT_", "num", 0), 12.5);
  EXPECT_EQ(ini.sectionKeys("_client_"), QStringList({"ClientID", "flag", "name", "hex", "bad", "yes", "num"}));
}

TEST(IniFile, WritesThroughInGbkAndKeepsComments) {
  QString path = writeFile("b.ini", "; keep me\r\n[PRINT]\r\nPRINTNUM=0\r\n\r\n[Other]\r\nx=1\r\n");
  {
    IniFile ini(path);
    ini.writeString("print", "printnum", "1");  // replaced in place, spelling kept
    ini.writeInteger("PRINT", "PRINTLIMIT", 3);
    ini.writeBool("新节", "是否", true);
    ini.writeString("Other", "multi", "a\r\nb=c");  // stays on one line
  }
  QByteArray bytes = readFile(path);
  EXPECT_EQ(fromGbk(bytes), "; keep me\r\n[PRINT]\r\nPRINTNUM=1\r\nPRINTLIMIT=3\r\n\r\n[Other]\r\nx=1\r\n"
                            "multi=a b=c\r\n[新节]\r\n是否=1\r\n");
  EXPECT_TRUE(bytes.contains(toGbk("新节")));
  IniFile again(path);
  EXPECT_EQ(again.readString("other", "multi"), "a b=c");
  EXPECT_EQ(again.sections(), QStringList({"PRINT", "Other", "新节"}));
}

TEST(IniFile, EraseDeleteAndBatchSave) {
  QString path = test::freshDir("ini") + "/sub/c.ini";  // folder made on save
  IniFile ini(path);
  EXPECT_TRUE(ini.sections().isEmpty());
  ini.setAutoSave(false);
  ini.writeString("A", "k1", "v1");
  ini.writeString("A", "k2", "v2");
  ini.writeString("B", "k", "v");
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_TRUE(ini.save());
  ini.setAutoSave(true);
  ini.deleteKey("a", "K1");
  ini.eraseSection("b");
  IniFile again(path);
  EXPECT_EQ(again.sections(), QStringList({"A"}));
  EXPECT_EQ(again.sectionValues("A"), QStringList({"k2=v2"}));
  EXPECT_FALSE(again.valueExists("A", "k1"));
}

TEST(IniFile, OddAndCorruptFilesLoadWhatTheyCan) {
  QByteArray junk = QByteArrayLiteral("key-before-section=1\n[broken\n=novalue\n[ S ] ; note\r\n k = v \r\nno equals here\n"
                  "bad=\xFF\xFE\x81\n\x00\x01zz=1\n[S2]\rlf=only cr\r");
  QString path = writeFile("d.ini", junk);
  IniFile ini(path);
  EXPECT_EQ(ini.readString("s", "k"), "v");
  EXPECT_EQ(ini.readString("S2", "lf"), "only cr");
  EXPECT_TRUE(ini.readString("S", "bad").contains(QChar(0xFFFD)));
  EXPECT_EQ(ini.sectionKeys("S"), QStringList({"k", "bad"}));
  // a write keeps the odd lines and the rest of the file readable
  ini.writeString("S", "new", "1");
  IniFile again(path);
  EXPECT_EQ(again.readString("S", "k"), "v");
  EXPECT_EQ(again.readString("S", "new"), "1");
  EXPECT_TRUE(fromGbk(readFile(path)).contains("no equals here"));

  // a UTF-8 file written by an editor is read too
  IniFile utf8(writeFile("e.ini", "\xEF\xBB\xBF[节]\nk=值\n"));
  EXPECT_EQ(utf8.readString("节", "k"), "值");
  // a folder in place of the file: nothing to read, saving fails cleanly
  QString dirPath = test::freshDir("ini");
  IniFile dir(dirPath);
  EXPECT_TRUE(dir.sections().isEmpty());
  dir.setAutoSave(false);
  dir.writeString("a", "b", "c");
  EXPECT_FALSE(dir.save());
}

TEST(IniFile, TwoObjectsOnOneFileDoNotLoseEachOthersKeys) {
  QString path = test::freshDir("ini") + "/shared.ini";
  IniFile a(path), b(path);
  a.writeString("S", "k1", "1");
  EXPECT_EQ(b.readString("S", "k1"), "1");  // b sees a's write
  b.writeString("S", "k2", "2");
  a.writeString("S", "k3", "3");
  EXPECT_EQ(IniFile(path).sectionValues("S"), QStringList({"k1=1", "k2=2", "k3=3"}));

  // unsaved changes of a batch are not dropped by a change on disk
  a.setAutoSave(false);
  a.writeString("S", "mine", "x");
  b.writeString("S", "k1", "changed");
  EXPECT_EQ(a.readString("S", "mine"), "x");
  EXPECT_TRUE(a.modified());
  EXPECT_TRUE(a.save());
  EXPECT_FALSE(a.modified());
}
