#include <gtest/gtest.h>

#include "common/CommonTest.h"
#include "common/Zlib.h"

using namespace tovrin;

TEST(Zlib, RoundTrips) {
  QByteArray big;
  for (int i = 0; i < 300000; ++i) big += char('a' + i % 7);
  const QByteArray cases[] = {QByteArray(), QByteArray("x"), QString("商品数据包").toUtf8(), big};
  for (const QByteArray& c : cases) {
    QByteArray z = Deflate(c);
    ASSERT_FALSE(z.isEmpty());
    auto back = Inflate(z);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, c);
  }
  EXPECT_LT(Deflate(big, 9).size(), big.size() / 50);
}

TEST(Zlib, CorruptInputIsAnErrorNotACrash) {
  QByteArray data;
  for (int i = 0; i < 10000; ++i) data += char(i * 31);
  const QByteArray z = Deflate(data);
  QByteArray flipped = z;
  flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x55);
  QByteArray badSum = z;
  badSum[badSum.size() - 1] = char(badSum[badSum.size() - 1] ^ 1);
  const QByteArray cases[] = {QByteArray(), QByteArray("not zlib at all"), z.left(z.size() / 2), z.left(2),
                              flipped, badSum};
  for (const QByteArray& c : cases) EXPECT_FALSE(Inflate(c).has_value()) << c.size();
  // bounded output: a small bomb does not inflate past the limit
  QByteArray zeros(1 << 20, '\0');
  EXPECT_FALSE(Inflate(Deflate(zeros), 1000).has_value());
  EXPECT_TRUE(Inflate(Deflate(zeros), 1 << 20).has_value());
}
