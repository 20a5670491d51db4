// The local goods and partner cache, its staleness and the cached lists.
#include <gtest/gtest.h>

#include <QFile>

#include "FakeAppServer.h"
#include "client/common/core/AppFiles.h"
#include "client/common/core/LocalCache.h"
#include "client/common/core/SysSettings.h"
#include "common/IniFile.h"

using namespace tovrin;
using namespace tovrin::test;

namespace {

struct CacheFixture : ::testing::Test {
  FakeSession session{"5", "demo"};
  FakeAppServer& fake = session.fake();

  void SetUp() override {
    ResetSettingsIni();
    QFile::remove(GetAppDir() + "vuro3config.ini");
    QFile::remove(TLocalCache::CacheFile());
    LocalCache().Reset();
    Sys() = TSysSettings(QDate(2026, 1, 1));
    fake.handler = [this](const link::Request& r) {
      if (r.name != "P_JXC_Get_Base") return Ok();
      const QString type = ParamList(r.params).value("QueryType");
      if (type == "SP_") return Ok({}, Rows({"sp_id", "sp_spqm"}, goods));
      if (type == "DW_")
        return Ok({}, Rows({"dw_id", "dw_dwqm", "dw_lxr", "dw_dhhm", "dw_sjhm", "dw_dwdz"},
                           {{"3", "华东贸易", "王五", "021-555", "139000", "上海路1号"}, {"4", "北方公司", "", "", "", ""}}));
      if (type == "CK_") return Ok({}, Rows({"ck_id", "ck_ckbh", "ck_ckqm", "sonnum"}, {{"1", "01", "总仓", "0"}}));
      return Ok({}, Rows({"id"}, {}));
    };
  }
  void TearDown() override { LocalCache().Reset(); }
  int baseQueries(const QString& type) const {
    int n = 0;
    for (const auto& r : fake.calls())
      n += r.name == "P_JXC_Get_Base" && ParamList(r.params).value("QueryType") == type;
    return n;
  }
  void setStamps(const QString& goodsStamp, const QString& partnerStamp) {
    fake.echoText = "spUpdateDate=" + goodsStamp + "\r\nwldwUpdateDate=" + partnerStamp;
    dmMain().CheckConnectionTick();  // the connection check reads the stamps
  }
  std::vector<QStringList> goods{{"10", "可乐"}, {"11", "雪碧"}};
};

}  // namespace

TEST_F(CacheFixture, FindsCachedRecordsAndLoadsOnce) {
  setStamps("s1", "p1");
  ASSERT_TRUE(FindCachedGoods(11));
  EXPECT_EQ(RefreshGoodsCache().fieldByName("sp_spqm").asString(), "雪碧");
  EXPECT_FALSE(FindCachedGoods(99));
  EXPECT_TRUE(FindCachedPartner(3));
  EXPECT_EQ(RefreshPartnerCache().fieldByName("dw_dwqm").asString(), "华东贸易");
  EXPECT_EQ(baseQueries("SP_"), 1);
  EXPECT_EQ(baseQueries("DW_"), 1);
  for (const auto& r : fake.calls()) {
    if (ParamList(r.params).value("QueryType") == "SP_") {
      EXPECT_EQ(ParamList(r.params).value("GoodsStr"), ";czy_id=5");
    }
  }
  EXPECT_EQ(ConfigIni().readString("_CLIENT_", "demospUpdateDate_5"), "s1");
  EXPECT_EQ(ConfigIni().readString("_CLIENT_", "demowldwUpdateDate_5"), "p1");
}

TEST_F(CacheFixture, MovedStampMarksStaleAndReloads) {
  setStamps("s1", "p1");
  RefreshGoodsCache();
  RefreshPartnerCache();
  setStamps("s1", "p1");  // nothing moved
  EXPECT_FALSE(LocalCache().GoodsStale());
  EXPECT_FALSE(LocalCache().PartnersStale());
  goods.push_back({"12", "芬达"});
  setStamps("s2", "p1");  // goods changed on the server
  EXPECT_TRUE(LocalCache().GoodsStale());
  EXPECT_FALSE(LocalCache().PartnersStale());
  EXPECT_TRUE(FindCachedGoods(12));
  EXPECT_EQ(baseQueries("SP_"), 2);
  EXPECT_EQ(baseQueries("DW_"), 1);
  EXPECT_FALSE(LocalCache().GoodsStale());
}

TEST_F(CacheFixture, StoredCopyServesTheNextStartWhileTheStampHolds) {
  setStamps("s1", "p1");
  RefreshGoodsCache();
  LocalCache().Reset();  // as after a restart
  goods = {{"99", "服务器上的新数据"}};
  setStamps("s1", "p1");
  EXPECT_TRUE(FindCachedGoods(10));  // from data/baseDB.db, no request
  EXPECT_EQ(baseQueries("SP_"), 1);
  EXPECT_TRUE(QFile::exists(AppSubDir("data") + "baseDB.db"));

  // "2000-01-01" in the config file forces the reload
  LocalCache().Reset();
  ConfigIni().writeString("_CLIENT_", TLocalCache::GoodsStampKey(), "2000-01-01");
  setStamps("s1", "p1");
  EXPECT_TRUE(FindCachedGoods(99));
  EXPECT_EQ(baseQueries("SP_"), 2);
}

TEST_F(CacheFixture, WithoutServerStampsEveryStartReloads) {
  RefreshGoodsCache();
  LocalCache().Reset();
  RefreshGoodsCache();
  EXPECT_EQ(baseQueries("SP_"), 2);
}

TEST_F(CacheFixture, ListsReloadWhenStale) {
  DataSet& ck = GetWarehouseList();
  EXPECT_EQ(ck.recordCount(), 1);
  GetWarehouseList();
  EXPECT_EQ(baseQueries("CK_"), 1);
  LocalCache().MarkBaseListsStale();
  GetWarehouseList();
  EXPECT_EQ(baseQueries("CK_"), 2);
  for (const auto& r : fake.calls()) {
    if (ParamList(r.params).value("QueryType") == "CK_") {
      EXPECT_EQ(ParamList(r.params).value("ckStr"), ";czy_id=5");
    }
  }
}

TEST_F(CacheFixture, ContactLineFollowsItsSwitches) {
  Sys().SysOptions = {{2056, true}, {2057, true}, {2058, true}, {2059, true}};
  EXPECT_EQ(GetPartnerContactLine(3), "王五  021-555  139000  上海路1号");
  Sys().SysOptions = {{2056, false}, {2057, true}, {2058, false}, {2059, true}};
  EXPECT_EQ(GetPartnerContactLine(3), "021-555  上海路1号");
  EXPECT_EQ(GetPartnerContactLine(777), "");
}
