#include <gtest/gtest.h>

#include <QtEndian>

#include "common/CommonTest.h"
#include "common/ZipArchive.h"
#include "common/Zlib.h"

using namespace tovrin;

namespace {

const QByteArray kText = "hello";
const QByteArray kXml = QByteArray("<row><c>12</c></row>").repeated(40);

zip::Member Entry(const QByteArray& name, quint16 method, const QByteArray& data) {
  zip::Member m;
  m.name = name;
  m.method = method;
  m.time = 0x6000;
  m.date = 0x5a21;
  m.crc = zip::Crc32(data);
  m.size = data.size();
  return m;
}

// a stored and a deflated member
QByteArray GoodArchive() {
  zip::Writer w;
  w.add(Entry("a.txt", 0, kText), kText);
  const QByteArray z = Deflate(kXml);
  w.add(Entry("xl/b.xml", 8, kXml), z.mid(2, z.size() - 6));
  return w.finish();
}

quint32 Get32(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint32>(b.constData() + at); }
QByteArray With32(QByteArray b, qsizetype at, quint32 v) {
  qToLittleEndian<quint32>(v, b.data() + at);
  return b;
}
QByteArray With16(QByteArray b, qsizetype at, quint16 v) {
  qToLittleEndian<quint16>(v, b.data() + at);
  return b;
}

}  // namespace

TEST(ZipArchive, MembersOfAGoodArchiveReadBack) {
  const QByteArray archive = GoodArchive();
  QString error;
  const auto members = zip::ListMembers(archive, &error);
  ASSERT_TRUE(members) << error.toStdString();
  ASSERT_EQ(members->size(), 2u);
  const zip::Member& a = (*members)[0];
  const zip::Member& b = (*members)[1];
  EXPECT_EQ(a.name, "a.txt");
  EXPECT_EQ(a.method, 0);
  EXPECT_EQ(a.time, 0x6000);
  EXPECT_EQ(a.date, 0x5a21);
  EXPECT_EQ(a.crc, 0x3610a686u);  // CRC-32 of "hello"
  EXPECT_EQ(a.packedSize, 5);
  EXPECT_EQ(a.size, 5);
  EXPECT_EQ(a.headerOffset, 0);
  EXPECT_EQ(a.dataOffset, 30 + 5);
  EXPECT_EQ(b.name, "xl/b.xml");
  EXPECT_EQ(b.method, 8);
  EXPECT_EQ(b.headerOffset, 30 + 5 + 5);
  EXPECT_EQ(b.dataOffset, 40 + 30 + 8);
  EXPECT_EQ(b.size, kXml.size());
  EXPECT_LT(b.packedSize, b.size);

  EXPECT_EQ(zip::ReadMember(archive, a, 1 << 20), kText);
  EXPECT_EQ(zip::ReadMember(archive, QByteArrayView("xl/b.xml"), 1 << 20), kXml);
  EXPECT_EQ(zip::FindMember(*members, "xl/b.xml"), &b);
  EXPECT_EQ(zip::FindMember(*members, "c.txt"), nullptr);

  // the members written again as they were listed give the same archive
  zip::Writer again;
  for (const zip::Member& m : *members) again.add(m, zip::PackedData(archive, m));
  EXPECT_EQ(again.finish(), archive);
}

TEST(ZipArchive, DamagedArchivesGiveAClearError) {
  const QByteArray good = GoodArchive();
  const qsizetype end = good.size() - 22;
  const qsizetype dir = Get32(good, end + 16);
  const qsizetype second = dir + 46 + 5;  // the directory entry of xl/b.xml
  const struct {
    const char* what;
    QByteArray archive;
    const char* error;
  } cases[] = {
      {"empty", QByteArray(), "找不到目录结尾"},
      {"no archive", QByteArray(5000, 'x'), "找不到目录结尾"},
      {"cut in half", good.left(good.size() / 2), "找不到目录结尾"},
      {"directory cut short", good.left(dir + 30) + good.mid(end), "目录超出文件范围"},
      {"directory larger than the file", With32(good, end + 12, 0x10000), "目录超出文件范围"},
      {"more entries than the directory holds", With16(good, end + 10, 3), "第3项缺失"},
      {"entry name past the directory", With16(good, second + 28, 0x4000), "第2项被截断"},
      {"member offset past the end", With32(good, second + 42, 0x7fff0000u), "位置超出文件范围：xl/b.xml"},
      {"member offset on no header", With32(good, second + 42, 1), "位置超出文件范围：xl/b.xml"},
      {"size beyond the data", With32(good, dir + 20, 0x00ffffffu), "数据超出文件范围：a.txt"},
      {"zip64 marker", With32(good, dir + 24, 0xffffffffu), "zip64"},
  };
  for (const auto& c : cases) {
    QString error;
    EXPECT_FALSE(zip::ListMembers(c.archive, &error)) << c.what;
    EXPECT_TRUE(error.contains(QString::fromUtf8(c.error))) << c.what << ": " << error.toStdString();
    error.clear();
    EXPECT_FALSE(zip::ReadMember(c.archive, QByteArrayView("a.txt"), 1 << 20, &error)) << c.what;
    EXPECT_FALSE(error.isEmpty()) << c.what;
  }

  // the directory intact but a member's data not as it says
  const auto members = zip::ListMembers(good);
  ASSERT_TRUE(members);
  const zip::Member a = (*members)[0], b = (*members)[1];
  zip::Member badCrc = a, shortStored = a, otherMethod = a;
  badCrc.crc ^= 1;
  shortStored.size = 4;
  otherMethod.method = 12;
  QByteArray flipped = good;
  flipped[b.dataOffset + 3] = char(flipped[b.dataOffset + 3] ^ 0x55);
  const struct {
    const char* what;
    QByteArray archive;
    zip::Member member;
    qsizetype maxBytes;
    const char* error;
  } reads[] = {
      {"wrong CRC", good, badCrc, 1 << 20, "已损坏：a.txt"},
      {"stored size not the packed one", good, shortStored, 1 << 20, "已损坏：a.txt"},
      {"deflated data damaged", flipped, b, 1 << 20, "已损坏：xl/b.xml"},
      {"larger than allowed", good, b, kXml.size() - 1, "太大：xl/b.xml"},
      {"unknown method", good, otherMethod, 1 << 20, "压缩方式不支持：a.txt"},
      {"member of a longer archive", good.left(a.dataOffset + 2), a, 1 << 20, "数据超出文件范围：a.txt"},
  };
  for (const auto& r : reads) {
    QString error;
    EXPECT_FALSE(zip::ReadMember(r.archive, r.member, r.maxBytes, &error)) << r.what;
    EXPECT_TRUE(error.contains(QString::fromUtf8(r.error))) << r.what << ": " << error.toStdString();
  }
  QString error;
  EXPECT_FALSE(zip::ReadMember(good, QByteArrayView("c.txt"), 1 << 20, &error));
  EXPECT_TRUE(error.contains(QStringLiteral("没有c.txt"))) << error.toStdString();

  // every prefix of the archive, and the archive with any one byte of its
  // directory changed: an error, or members that lie inside the bytes
  std::vector<QByteArray> variants;
  for (qsizetype cut = 0; cut < good.size(); ++cut) variants.push_back(good.left(cut));
  for (qsizetype at = dir; at < good.size(); ++at) {
    QByteArray bytes = good;
    bytes[at] = char(bytes[at] ^ 0xa5);
    variants.push_back(bytes);
  }
  for (const QByteArray& bytes : variants) {
    const auto listed = zip::ListMembers(bytes);
    if (!listed) continue;
    for (const zip::Member& m : *listed) {
      EXPECT_LE(m.dataOffset + m.packedSize, bytes.size()) << bytes.size();
      zip::ReadMember(bytes, m, 1 << 20);
    }
  }
}
