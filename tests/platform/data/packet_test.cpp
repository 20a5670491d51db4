// Data packets: round trips of every field type, compression, and malformed
// packets refused without touching the target dataset.
#include <gtest/gtest.h>

#include <cstring>

#include "DataFixture.h"
#include "platform/data/DataSet.h"
#include "platform/data/Packet.h"
#include "platform/data/Table.h"

using namespace tovrin;

namespace {

void expectSameContent(DataSet& a, DataSet& b) {
  ASSERT_EQ(a.fieldCount(), b.fieldCount());
  for (int f = 0; f < a.fieldCount(); ++f) {
    EXPECT_EQ(a.fieldDefs()[size_t(f)].name, b.fieldDefs()[size_t(f)].name);
    EXPECT_EQ(a.fieldDefs()[size_t(f)].type, b.fieldDefs()[size_t(f)].type);
    EXPECT_EQ(a.fieldDefs()[size_t(f)].size, b.fieldDefs()[size_t(f)].size);
    EXPECT_EQ(a.fieldDefs()[size_t(f)].required, b.fieldDefs()[size_t(f)].required);
  }
  ASSERT_EQ(a.recordCount(), b.recordCount());
  for (int r = 0; r < a.recordCount(); ++r)
    for (int f = 0; f < a.fieldCount(); ++f) {
      EXPECT_EQ(a.cellIsNull(r, f), b.cellIsNull(r, f)) << r << "," << f;
      EXPECT_EQ(a.cell(r, f), b.cell(r, f)) << r << "," << f;
    }
}

}  // namespace

TEST(Packet, RoundTripsEveryFieldTypeWithNullsAndEmptyTexts) {
  DataSet src;
  test::fillGoods(src);
  QByteArray p = src.toPacket();
  EXPECT_TRUE(isDataPacket(p));
  EXPECT_EQ(p.left(4), "TVPK");
  DataSet dst;
  dst.loadFromPacket(p);
  expectSameContent(src, dst);
  EXPECT_TRUE(dst.active());
  EXPECT_EQ(dst.recNo(), 1);
  // the packet holds the whole content in the active order; the filtered
  // copy only what the filter lets through
  const int all = src.recordCount();
  src.setFilter("id <> 3");
  src.setFiltered(true);
  src.setIndexFieldNames("-id");
  dst.loadFromPacket(src.toPacket());
  EXPECT_EQ(dst.recordCount(), all);
  EXPECT_EQ(dst.cell(0, 0), Value(int64_t(6)));
  EXPECT_TRUE(dst.locate("id", {int64_t(3)}));
  dst.loadFromPacket(src.toFilteredPacket());
  expectSameContent(src, dst);
  EXPECT_FALSE(dst.locate("id", {int64_t(3)}));
  // structure only
  DataSet empty;
  empty.addFieldDef("名称", FieldType::String, 30, true);
  empty.createDataSet();
  dst.loadFromPacket(empty.toPacket());
  expectSameContent(empty, dst);
}

TEST(Packet, LargePacketsAreCompressedAndSurviveExtremes) {
  DataSet src;
  src.addFieldDef("n", FieldType::Integer);
  src.addFieldDef("t", FieldType::String);
  src.addFieldDef("m", FieldType::Memo);
  src.addFieldDef("d", FieldType::DateTime);
  src.createDataSet();
  const QString longText = QStringLiteral("长文本").repeated(30000);  // lengths above 65,535 bytes
  for (int i = 0; i < 3000; ++i)
    src.appendRecord({i % 7 == 0 ? Value() : Value(int64_t(i) * int64_t(1000000007) * (i % 2 ? 1 : -1)),
                      QStringLiteral("商品%1").arg(i), i == 5 ? Value(longText) : Value("x"),
                      QDateTime(QDate(1899, 12, 30).addDays(i * 20), QTime(23, 59, 59, 999))});
  src.appendRecord({INT64_MAX, Value(), Value(), Value()});
  src.appendRecord({INT64_MIN, "", "", Value()});
  EXPECT_EQ(src.toPacket()[6] & 1, 0);  // plain in the process
  QByteArray p = compressPacket(src.toPacket());
  EXPECT_EQ(p[6] & 1, 1);  // compressed for the network
  EXPECT_LT(p.size(), 200000);
  DataSet dst;
  dst.loadFromPacket(p);
  expectSameContent(src, dst);

  // a body that compresses far better than usual (the inflate buffer grows)
  DataSet same;
  same.addFieldDef("t", FieldType::String);
  same.createDataSet();
  for (int i = 0; i < 50000; ++i) same.appendRecord({"同一个值"});
  QByteArray q = compressPacket(same.toPacket());
  EXPECT_LT(q.size() * 50, *reinterpret_cast<const uint32_t*>(q.constData() + 8));
  dst.loadFromPacket(q);
  EXPECT_EQ(dst.recordCount(), 50000);
  EXPECT_EQ(dst.cell(49999, 0), Value("同一个值"));

  // a million cells and more: the columns are written on threads, in the
  // active order, under one check sum
  DataSet big;
  big.addFieldDef("n", FieldType::Integer);
  big.addFieldDef("t", FieldType::String);
  big.addFieldDef("f", FieldType::Float);
  big.addFieldDef("m", FieldType::Money);
  big.createDataSet();
  for (int i = 0; i < 260000; ++i)
    big.appendRecord({int64_t(i), QStringLiteral("第%1行").arg(i % 977), i * 0.5, Money::fromRaw(i)});
  big.setIndexFieldNames("-n");
  const QByteArray bigPacket = big.toPacket();
  dst.loadFromPacket(bigPacket);  // read on threads alike
  ASSERT_EQ(dst.recordCount(), 260000);
  EXPECT_EQ(dst.cell(0, 0), Value(int64_t(259999)));
  expectSameContent(big, dst);
  // a changed byte in any column is caught by the combined check sum
  for (const qsizetype at : {qsizetype(40), bigPacket.size() / 2, bigPacket.size() - 1}) {
    QByteArray changed = bigPacket;
    changed[at] = char(changed[at] ^ 0x01);
    EXPECT_THROW(dst.loadFromPacket(changed), Error) << at;
  }

  // columns given more than once, under other names (each written once):
  // the packet of a table that holds copies of them
  const data::Table& stored = big.storage();
  data::Table copies;
  copies.rows = stored.rows;
  std::vector<const data::Column*> given;
  for (const size_t c : {1, 0, 1, 3, 0}) {
    FieldDef d = stored.defs[c];
    d.name += QString::number(copies.defs.size());
    copies.defs.push_back(d);
    copies.cols.push_back(stored.cols[c]);
    given.push_back(&stored.cols[c]);
  }
  EXPECT_EQ(data::encodeColumns(copies.defs, given, stored.rows), data::encodeTable(copies, nullptr));
}

namespace {

// The records [from, to) of a table as a packet of their own.
QByteArray recordsOf(const data::Table& t, uint32_t from, uint32_t to) {
  std::vector<uint32_t> order;
  for (uint32_t r = from; r < to; ++r) order.push_back(r);
  return data::encodeTable(t, &order);
}

// A packet in pieces cut at `cuts`, plain and compressed.
std::pair<QByteArray, QByteArray> piecesAt(const data::Table& t, const std::vector<uint32_t>& cuts) {
  std::vector<const data::Column*> cols;
  for (const data::Column& c : t.cols) cols.push_back(&c);
  QByteArray plain;
  uint32_t from = 0;
  std::vector<uint32_t> ends = cuts;
  ends.push_back(t.rows);
  for (const uint32_t to : ends) {
    std::vector<uint32_t> order;
    for (uint32_t r = from; r < to; ++r) order.push_back(r);
    data::appendPiece(plain, t.defs, cols, t.rows, &order);
    from = to;
  }
  return {plain, compressPacket(plain)};
}

}  // namespace

TEST(Packet, PiecesDecodeAsTheWholePacket) {
  DataSet src;
  test::fillGoods(src);
  const data::Table& t = src.storage();
  const QByteArray whole = src.toPacket();
  // one piece is the packet itself
  EXPECT_EQ(piecesAt(t, {}).first, whole);
  // pieces cut anywhere, empty ones at either end and between
  const std::vector<std::vector<uint32_t>> cuts = {{0}, {6}, {1}, {3}, {5}, {2, 4}, {0, 6}, {3, 3}, {1, 2, 3, 4, 5}};
  for (const auto& at : cuts) {
    const auto [plain, zipped] = piecesAt(t, at);
    EXPECT_EQ(plain[6] & 3, 2);
    for (const QByteArray& p : {plain, zipped}) {
      DataSet dst;
      dst.loadFromPacket(p);
      expectSameContent(src, dst);
    }
  }
  // no records at all, in two pieces
  DataSet empty;
  empty.addFieldDef("名称", FieldType::String, 30, true);
  empty.createDataSet();
  DataSet dst;
  dst.loadFromPacket(piecesAt(empty.storage(), {0}).first);
  expectSameContent(empty, dst);

  // large pieces are compressed each on its own, small ones stay plain
  DataSet big;
  big.addFieldDef("n", FieldType::Integer);
  big.addFieldDef("t", FieldType::String);
  big.addFieldDef("f", FieldType::Float);
  big.createDataSet();
  for (int i = 0; i < 120000; ++i) big.appendRecord({int64_t(i), QStringLiteral("第%1行").arg(i % 977), i * 0.5});
  const auto [plain, zipped] = piecesAt(big.storage(), {3, 60000, 60000, 119999});
  EXPECT_LT(zipped.size() * 3, plain.size());
  for (const QByteArray& p : {plain, zipped}) {
    dst.loadFromPacket(p);
    expectSameContent(big, dst);
  }

  // pieces of other fields, a piece cut short or changed are refused, and
  // a piece goes after a plain packet only
  QByteArray otherFields = recordsOf(t, 0, 3);
  std::vector<const data::Column*> bigCols;
  for (const data::Column& c : big.storage().cols) bigCols.push_back(&c);
  data::appendPiece(otherFields, big.storage().defs, bigCols, big.storage().rows);
  QByteArray afterZipped = zipped;
  EXPECT_THROW(data::appendPiece(afterZipped, big.storage().defs, bigCols, big.storage().rows), Error);
  const QByteArray twoPieces = piecesAt(t, {3}).first;
  const qsizetype second = recordsOf(t, 0, 3).size();
  QByteArray changed = twoPieces;
  changed[second + 40] = char(changed[second + 40] ^ 0x01);
  QByteArray lastMarked = twoPieces;
  lastMarked[second + 6] = char(2);
  for (const auto& [name, bytes] : std::vector<std::pair<const char*, QByteArray>>{
           {"other fields", otherFields},
           {"cut short", twoPieces.left(twoPieces.size() - 1)},
           {"first piece only", twoPieces.left(second)},
           {"changed", changed},
           {"last marked as followed", lastMarked},
           {"zip cut short", zipped.left(zipped.size() / 2)}}) {
    EXPECT_THROW(dst.loadFromPacket(bytes), Error) << name;
  }
}

TEST(Packet, MalformedPacketsAreRefusedAndTheTargetKept) {
  DataSet src;
  test::fillGoods(src);
  const QByteArray good = src.toPacket();
  ASSERT_LT(good.size(), kCompressAbove);  // small: plain body with CRC

  DataSet big;
  big.addFieldDef("t", FieldType::String);
  big.createDataSet();
  for (int i = 0; i < 2000; ++i) big.appendRecord({QStringLiteral("行%1").arg(i)});
  const QByteArray zipped = compressPacket(big.toPacket());
  ASSERT_EQ(zipped[6] & 1, 1);

  auto patched = [](QByteArray b, int at, const QByteArray& bytes) {
    b.replace(at, bytes.size(), bytes);
    return b;
  };
  auto u32 = [](uint32_t v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
  std::vector<std::pair<const char*, QByteArray>> cases = {
      {"empty", QByteArray()},
      {"header only", good.left(16)},
      {"truncated", good.left(good.size() - 1)},
      {"extra byte", good + "x"},
      {"bad magic", patched(good, 0, "XVPK")},
      {"future version", patched(good, 4, QByteArray("\x02\x00", 2))},
      {"unknown flag", patched(good, 6, "\x04")},
      {"body length lies", patched(good, 8, u32(uint32_t(good.size()))) },
      {"garbled byte", patched(good, 40, QByteArray(1, char(good[40] ^ 0x5A)))},
      {"zip truncated", zipped.left(zipped.size() - 10)},
      {"zip garbled", patched(zipped, 30, "\xFF\xFF\xFF\xFF")},
      {"zip huge length", patched(zipped, 8, u32(0xFFFFFFF0u))},
      {"zip short length", patched(zipped, 8, u32(100))},
      {"zip long length", patched(zipped, 8, u32(*reinterpret_cast<const uint32_t*>(zipped.constData() + 8) + 10))},
      {"random", QByteArray("TVPK\x01\x00\x00\x00\x08\x00\x00\x00\x00\x00\x00\x00\xff\xff\xff\xff\x00\x00\x00\x00", 24)},
  };
  DataSet target;
  test::fillGoods(target);
  target.setRecNo(3);
  const QByteArray before = target.toPacket();
  for (const auto& [name, bytes] : cases) {
    try {
      target.loadFromPacket(bytes);
      ADD_FAILURE() << name << " was accepted";
    } catch (const Error& e) {
      EXPECT_TRUE(e.message().startsWith("数据包无效")) << name << ": " << e.message().toStdString();
    }
    EXPECT_EQ(target.toPacket(), before) << name;
    EXPECT_EQ(target.recNo(), 3) << name;
  }
}

TEST(Packet, EveryPrefixAndSingleByteChangeIsHandled) {
  DataSet src;
  test::fillGoods(src);
  const QByteArray good = src.toPacket();
  DataSet dst;
  for (int n = 0; n < good.size(); ++n) EXPECT_THROW(dst.loadFromPacket(good.left(n)), Error) << n;
  // a changed byte is caught by the CRC; the body checks are exercised by the
  // fuzz target, which skips the CRC
  for (int i = 0; i < good.size(); ++i) {
    QByteArray b = good;
    b[i] = char(b[i] ^ 0x01);
    EXPECT_THROW(dst.loadFromPacket(b), Error) << i;
  }
}

TEST(Packet, ValueListsRoundTrip) {
  std::vector<Value> values = {Value(), true, int64_t(-5), 2.25, Money::fromString("-3.1416"), "中文 text",
                               QDateTime(QDate(2026, 2, 3), QTime(4, 5, 6)), Value::bytes(QByteArray("\0\1", 2)),
                               Value::packet("TVPK"), QDateTime()};
  QByteArray b = encodeValues(values);
  EXPECT_EQ(decodeValues(b), values);
  EXPECT_THROW(decodeValues(b.left(b.size() - 1)), Error);
  EXPECT_THROW(decodeValues(b + "x"), Error);
  QByteArray lying = b;
  uint32_t many = 0x7FFFFFFF;
  std::memcpy(lying.data() + 6, &many, 4);
  EXPECT_THROW(decodeValues(lying), Error);
  // a date-time beyond the calendar is refused, not turned into another date
  QByteArray far = encodeValues({QDateTime(QDate(2026, 1, 1), QTime(0, 0))});
  for (int64_t huge : {INT64_MAX, INT64_MIN, INT64_MIN + 1}) {
    std::memcpy(far.data() + far.size() - 8, &huge, 8);
    EXPECT_THROW(decodeValues(far), Error);
  }
}

// Columns that read the same from a large packet are decoded once and
// shared, each still its own field: writing one leaves the other as it was.
TEST(Packet, SameColumnsAreSharedUntilOneIsWritten) {
  DataSet src;
  for (const char* name : {"id", "goodsid"}) src.addFieldDef(name, FieldType::Integer);
  src.addFieldDef("amount", FieldType::Money);  // the same bytes as id, another type
  for (const char* name : {"name", "sp_name", "near"}) src.addFieldDef(name, FieldType::String, 40);
  for (const char* name : {"bz1", "bz2"}) src.addFieldDef(name, FieldType::String, 40);
  src.createDataSet();
  constexpr int kRows = 130000;  // over the cells from which a packet is decoded column by column
  for (int i = 0; i < kRows; ++i) {
    const QString name = QStringLiteral("商品%1").arg(i % 1000, 4, 10, QLatin1Char('0'));
    // the same lengths as name, one unit apart in one record
    const QString near = i == kRows / 2 + 7 ? QStringLiteral("商品x%1").arg(i % 1000, 3, 10, QLatin1Char('0')) : name;
    src.appendRecord({int64_t(i), int64_t(i), Money::fromRaw(i), name, name, near, QString(), QString()});
  }
  const data::Table& t = src.storage();
  for (const auto& [name, packet] : std::vector<std::pair<const char*, QByteArray>>{
           {"whole", src.toPacket()}, {"pieces", piecesAt(t, {1, 70000, 100000}).first}}) {
    SCOPED_TRACE(name);
    DataSet dst;
    dst.loadFromPacket(packet);
    expectSameContent(src, dst);
    const data::Table& d = dst.storage();
    EXPECT_TRUE(d.cols[1].ints.sameBuffer(d.cols[0].ints));
    EXPECT_FALSE(d.cols[2].ints.sameBuffer(d.cols[0].ints));
    EXPECT_TRUE(d.cols[4].chars.sameBuffer(d.cols[3].chars));
    EXPECT_FALSE(d.cols[5].chars.sameBuffer(d.cols[3].chars));
    EXPECT_TRUE(d.cols[7].len.sameBuffer(d.cols[6].len));
    EXPECT_LT(dst.memoryBytes() * 10, src.memoryBytes() * 7);

    // every way of writing, done to both: a field posted with another
    // left as it was, a cell, a record appended, inserted and deleted
    DataSet ref;
    ref.loadFromPacket(src.toPacket());
    for (DataSet* ds : {&ref, &dst}) {
      ds->setRecNo(10);
      ds->edit();
      ds->fieldByName("goodsid").setValue(int64_t(-5));
      ds->fieldByName("sp_name").setValue(QStringLiteral("改过的名称，比原来的长"));
      ds->post();
      ds->setCell(20, 7, QStringLiteral("备注"));
      ds->setCell(30, 0, int64_t(99));
      ds->appendRecord({int64_t(1), int64_t(2), Money::fromRaw(3), QStringLiteral("甲"), QStringLiteral("乙"), QString(),
                        QStringLiteral("丙"), QString()});
      ds->setRecNo(5);
      ds->insert();
      ds->fieldByName("bz1").setValue(QStringLiteral("插入"));
      ds->post();
      ds->setRecNo(1);
      ds->deleteRecord();
    }
    expectSameContent(ref, dst);
    // (record 10 stays tenth: one inserted before it, the first deleted)
    EXPECT_EQ(dst.cell(9, 1).toInt(), -5);
    EXPECT_EQ(dst.cell(9, 0).toInt(), 9);
    EXPECT_EQ(dst.cell(9, 3).toString(), QStringLiteral("商品0009"));
    EXPECT_EQ(dst.cell(9, 4).toString(), QStringLiteral("改过的名称，比原来的长"));
    EXPECT_EQ(dst.cell(20, 7).toString(), QStringLiteral("备注"));
    EXPECT_EQ(dst.cell(20, 6).toString(), QString());
    EXPECT_EQ(dst.cell(30, 0).toInt(), 99);
    EXPECT_EQ(dst.cell(30, 1).toInt(), 30);

    // a record posted unchanged leaves its columns shared
    DataSet again;
    again.loadFromPacket(packet);
    again.setRecNo(3);
    again.edit();
    again.fieldByName("name").setValue(again.fieldByName("name").value());
    again.post();
    EXPECT_TRUE(again.storage().cols[4].chars.sameBuffer(again.storage().cols[3].chars));
    EXPECT_TRUE(again.storage().cols[1].nulls.sameBuffer(again.storage().cols[0].nulls));
  }
}

// Which columns count as holding the same values: the same type, values,
// nulls and layout; a column with text no longer referenced never does.
TEST(Packet, SameValuesAndTheirSharing) {
  auto ints = [](std::vector<int64_t> v, FieldType t = FieldType::Integer) {
    data::Column c(t);
    for (int64_t x : v) c.appendInt(x);
    return c;
  };
  auto texts = [](QStringList v) {
    data::Column c(FieldType::String);
    for (const QString& s : v) {
      const QByteArray u = s.toUtf8();
      c.appendUtf8(u.constData(), size_t(u.size()));
    }
    return c;
  };
  data::Column withNull = ints({1, 0, 3});
  withNull.set(1, Value(), FieldDef{});
  data::Column rewritten = texts({"ab", "cd"});
  const FieldDef text{QStringLiteral("t"), FieldType::String, 0, false};
  rewritten.set(0, Value(QStringLiteral("abc")), text);  // the old text stays behind
  rewritten.set(0, Value(QStringLiteral("ab")), text);
  const struct {
    const char* name;
    data::Column a, b;
    bool same;
  } cases[] = {
      {"equal integers", ints({1, 2, 3}), ints({1, 2, 3}), true},
      {"last value differs", ints({1, 2, 3}), ints({1, 2, 4}), false},
      {"another type", ints({1, 2, 3}), ints({1, 2, 3}, FieldType::Money), false},
      {"a null where a zero is", ints({1, 0, 3}), withNull, false},
      {"fewer records", ints({1, 2}), ints({1, 2, 3}), false},
      {"equal texts", texts({"甲", "", "乙丙"}), texts({"甲", "", "乙丙"}), true},
      {"same lengths, other text", texts({"甲", "乙"}), texts({"甲", "丙"}), false},
      {"same units, other cut", texts({"ab", "c"}), texts({"a", "bc"}), false},
      {"text left behind", texts({"ab", "cd"}), rewritten, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.a.sameValues(c.b), c.same) << c.name;
    EXPECT_EQ(c.b.sameValues(c.a), c.same) << c.name;
  }
  // the later of equal columns takes the first one's storage
  data::Column a = texts({"x", "y"}), b = texts({"x", "z"}), c = texts({"x", "y"}), d = texts({"x", "z"});
  data::shareSameColumns({&a, &b, &c, &d});
  EXPECT_TRUE(c.chars.sameBuffer(a.chars));
  EXPECT_TRUE(d.chars.sameBuffer(b.chars));
  EXPECT_FALSE(b.chars.sameBuffer(a.chars));
}

// Pieces of one result made again in another order and cut: every value
// (nulls, integers, floats, texts of several lengths) follows its record,
// and a column sharing another's storage in every piece shares it after.
TEST(Packet, PiecesRearrangedKeepEachRecordAndTheSharing) {
  auto piece = [](std::vector<int64_t> ids, QStringList names) {
    data::Table t;
    t.defs = {FieldDef{QStringLiteral("id"), FieldType::Integer, 0, false}, FieldDef{QStringLiteral("code"), FieldType::String, 20, false},
              FieldDef{QStringLiteral("price"), FieldType::Float, 0, false}, FieldDef{QStringLiteral("name"), FieldType::String, 20, false}};
    t.resetColumns();
    for (size_t r = 0; r < ids.size(); ++r) {
      t.cols[0].appendInt(ids[r]);
      const QByteArray u = names[int(r)].toUtf8();
      t.cols[1].appendUtf8(u.constData(), size_t(u.size()));
      if (ids[r] % 2) t.cols[2].appendDouble(double(ids[r]) / 4);
      else t.cols[2].appendNull();
      ++t.rows;
    }
    t.cols[3] = t.cols[1];  // a field sent under two names
    return t;
  };
  std::vector<data::Table> from;
  from.push_back(piece({1, 2, 3}, {"甲", "", "乙丙丁"}));
  from.push_back(piece({4, 5}, {"戊", "SP5"}));
  // records 5, 1, 3, 2, 4 in pieces of 2 and 3
  const std::vector<std::pair<uint32_t, uint32_t>> order = {{1, 1}, {0, 0}, {0, 2}, {0, 1}, {1, 0}};
  const std::vector<data::Table> out = data::Rearranged(std::move(from), order, {2, 3}, 2);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].rows, 2u);
  EXPECT_EQ(out[1].rows, 3u);
  const int64_t ids[] = {5, 1, 3, 2, 4};
  const char* codes[] = {"SP5", "甲", "乙丙丁", "", "戊"};
  for (int k = 0; k < 5; ++k) {
    const data::Table& t = out[k < 2 ? 0 : 1];
    const uint32_t r = uint32_t(k < 2 ? k : k - 2);
    EXPECT_EQ(t.cols[0].ints[r], ids[k]) << k;
    EXPECT_EQ(t.cols[1].text(r).toString(), QString::fromUtf8(codes[k])) << k;
    EXPECT_EQ(t.cols[2].isNull(r), ids[k] % 2 == 0) << k;
    if (ids[k] % 2) EXPECT_EQ(t.cols[2].dbls[r], double(ids[k]) / 4) << k;
  }
  for (const data::Table& t : out) {
    EXPECT_TRUE(t.cols[3].chars.sameBuffer(t.cols[1].chars));
    EXPECT_EQ(t.defs[1].name, QStringLiteral("code"));
  }
}
