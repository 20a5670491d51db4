// The exact parameter text of the distribution and cash-reward pages for
// states of their dialogs, and the rules they declare: the payout rows, the
// group refusals naming goods, the price captions without footer sums.
#include <gtest/gtest.h>

#include "ReportParamsFixture.h"
#include "client/queries/SelectionGroups.h"
#include "client/queries/distribution/DistributionPages.h"
#include "client/queries/rewards/RewardPages.h"

using namespace tovrin;
using namespace tovrin::queries;

namespace {

FilterResult Confirmed(const FilterDecl& decl, std::optional<Dim> pageDim, const QStringList& keys,
                       const QString& begin = QStringLiteral("2026-11-27")) {
  FilterResult r = ConfirmFilter(decl, pageDim, keys, QStringList(keys.size(), QStringLiteral("名")), decl.docTypes, begin,
                                 QStringLiteral("2026-12-27"));
  for (const TextDecl& t : decl.texts) r.texts << t.start;
  return r;
}

std::string Text(const ParamList& p) { return p.text().toStdString(); }

}  // namespace

TEST(DistributionParams, StatisticsRequestByDialogState) {
  const StatsDecl& page = DistributedGoodsStats();
  struct Case {
    const char* name;
    QStringList keys;  // goods, distributing warehouse, receiving warehouse
    Navigation nav;
    const char* filter;
    const char* goods;
  };
  Navigation level;
  level.classId = 3;
  Navigation one;  // a goods chosen in the dialog replaces the level, whatever the level
  one.classId = 3;
  for (const Case& c : {Case{"none", {"0", "0", "0"}, level, ";qty=0", ";sptype=0;czy_id=1;par_id=3"},
                        Case{"both warehouses", {"0", "1", "2"}, level, ";qty=0;psck=1;rkck=2", ";sptype=0;czy_id=1;par_id=3"},
                        Case{"receiving only, goods", {"31", "0", "2"}, one, ";qty=0;rkck=2", ";sptype=0;czy_id=1;id=31;issub=1;Other=1"}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Text(StatsParams(page, fixture::Dialog(page, c.keys, {}), c.nav, 0, QStringLiteral("1"))),
              std::string("QueryType=PSSPTJ\r\nfilter=") + c.filter +
                  "\r\nwldwStr=;czy_id=1\r\nzyStr=;czy_id=1\r\nckStr=;czy_id=1\r\nbmStr=;czy_id=1;Other=1\r\nkmStr=;czy_id=1\r\n"
                  "GoodsStr=" + c.goods + "\r\ndjStr= (61,62,63,0) \r\nBeginDate=2026-11-27\r\nEndDate=2026-12-27");
  }
  // the ledger lists the notes of the row's goods and drops the warehouse and quantity conditions
  const ParamList base = LedgerBase(QStringLiteral("QueryType=PSSPTJ\r\nfilter=;qty=1;psck=1\r\nGoodsStr=;sptype=0;czy_id=1;par_id=3\r\n"
                                                   "djStr= (61,62,63,0) \r\nBeginDate=2026-11-27\r\nEndDate=2026-12-27"),
                                    Dim::Goods, 31, QStringLiteral("1"));
  EXPECT_EQ(Text(LedgerParams(DistributedGoodsLedger(), base, 1)),
            "QueryType=PSSPMXZB\r\nfilter=;isred=1\r\nGoodsStr=;czy_id=1;isSub=1;id=31\r\ndjStr=(62)\r\nBeginDate=2026-11-27\r\n"
            "EndDate=2026-12-27");
}

TEST(DistributionParams, DocumentListsSendBothWarehouses) {
  struct Case {
    const char* name;
    const DocLinesDecl& page;
    QStringList keys;  // employee and the two warehouses, in the dialog's order
    const char* filter;
    const char* zy;
    const char* type;
  };
  for (const Case& c : {Case{"requests, none", DistributionRequestList(), {"0", "0", "0"}, ";isred=1", ";id=", "61"},
                        Case{"requests, both", DistributionRequestList(), {"4", "2", "1"},
                             ";isred=1;ChaKanTaRenDanJu=1;intoStock_id=2;OutStock_id=1", ";id=4", "61"},
                        Case{"requests, receiving only", DistributionRequestList(), {"0", "0", "1"},
                             ";isred=1;ChaKanTaRenDanJu=1;OutStock_id=1", ";id=", "61"},
                        Case{"notes, distributing 1 into 2", DistributionNoteList(), {"0", "1", "2"},
                             ";isred=1;ChaKanTaRenDanJu=1;intoStock_id=1;OutStock_id=2", ";id=", "62"}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Text(DocLinesParams(c.page, Confirmed(c.page.filter, std::nullopt, c.keys), QStringLiteral("1"))),
              std::string("dj_state=2\r\nfilter=") + c.filter + "\r\nwldwStr=;czy_id=1\r\nzyStr=;czy_id=1" + c.zy +
                  ";issub=1;Other=1\r\nckStr=;czy_id=1\r\nbmStr=;czy_id=1\r\nkmStr=;czy_id=1\r\nGoodsStr=;czy_id=1\r\ndjStr=(" +
                  c.type + ")\r\nBeginDate=2026-11-27\r\nEndDate=2026-12-27");
  }
}

TEST(DistributionParams, RewardPagesAndTheirLedgers) {
  const MemberChoice goods{5, QStringLiteral("(12,15,0)")};
  Navigation top;
  const std::string common =
      "zyStr=;czy_id=1;id=;issub=1;Other=1\r\nckStr=;czy_id=1;id=;issub=1;Other=1\r\nbmStr=;czy_id=1;id=;issub=1;Other=1\r\n"
      "kmStr=;czy_id=1\r\nGoodsStr=;czy_id=1;selectid=(12,15,0);isSub=1\r\ndjStr= (1,2,0) \r\n";
  const StatsDecl& stats = RewardStats();
  EXPECT_EQ(Text(StatsParams(stats, Confirmed(stats.filter, stats.dim, {"0", "0", "0"}), top, 0, QStringLiteral("1"), 0, goods)),
            "QueryType=CKXSFB\r\nfilter=;zdzk=0.5\r\nwldwStr=;czy_id=1;par_id=0\r\n" + common +
                "BeginDate=2026-11-27\r\nEndDate=2026-12-27");
  // the payout: every partner (a quick find alone narrows), everything up to the end date
  const StatsDecl& payout = RewardPayoutPage();
  Navigation find;
  find.allFilter = QStringLiteral("甲;乙");
  EXPECT_EQ(Text(StatsParams(payout, Confirmed(payout.filter, payout.dim, {"0", "0", "0"}, kEarliestDate), find, 0,
                             QStringLiteral("1"), 0, goods)),
            "QueryType=CKXSFB\r\nfilter=;zdzk=0.5\r\nwldwStr=;czy_id=1;allfilter=甲%3B乙\r\n" + common +
                "BeginDate=1800-01-01\r\nEndDate=2026-12-27");
  // the reward ledger keeps the opener's filter and adds exactly one claim status
  const ParamList base = LedgerBase(QStringLiteral("QueryType=CKXSFB\r\nfilter=;zdzk=0.5"), Dim::Partner, 11,
                                    QStringLiteral("1"));
  EXPECT_EQ(Text(LedgerParams(RewardLedgerUnpaid(), base, 1)),
            "QueryType=CKXSFB\r\nfilter=;zdzk=0.5;isred=1\r\nwldwStr=;czy_id=1;isSub=1;id=11");
  EXPECT_EQ(Text(LedgerParams(RewardPayoutDetails(), base, 0)),
            "QueryType=CKXSFB\r\nfilter=;zdzk=0.5\r\nwldwStr=;czy_id=1;isSub=1;id=11");
  EXPECT_EQ(RewardLedgerUnpaid().redStart, 1);
  EXPECT_EQ(RewardLedger().redStart, 0);
  // the payout rows: what is due above 0, the paid amount with its decimals
  EXPECT_EQ(PayoutParams(QStringLiteral("EndDate=2026-12-27"), {{11, 16, 15.5}, {12, 0, 3}, {13, -2, 1}, {14, 0.25, 0}})
                .value(QStringLiteral("rows")),
            "11,15.5|14,0");
}

TEST(DistributionParams, GroupRefusalsKeepTheirWordingAndPricesHaveNoFooterSums) {
  EXPECT_EQ(SaveRefusal(RewardGoodsGroup(), 0), "请选择要查看的仓库");
  EXPECT_EQ(SaveRefusal(RewardGoodsGroup(), kMaxGroupMembers + 1), "最多只能选择30个仓库");
  EXPECT_EQ(SaveRefusal(RewardGoodsGroup(), kMaxGroupMembers), "");
  EXPECT_EQ(SaveErrorPrefix(RewardGoodsGroup()), "保存选择仓库出错：");
  struct Case {
    const char* caption;
    const char* field;
    const char* shown;
  };
  for (const Case& c : {Case{"[%NUM%SUM%M%Cost%]配送成本单价", "costPrice", "[%NUM%P%Cost%]配送成本单价"},
                        Case{"[%NUM%SUM%M%Cost%]配送成本金额", "costTotal", "[%NUM%SUM%M%Cost%]配送成本金额"},
                        Case{"[%NUM%SUM%P%]单价", "Price", "[%NUM%P%]单价"}})
    EXPECT_EQ(FrameworkCaption(QString::fromUtf8(c.caption), QString::fromLatin1(c.field)), QString::fromUtf8(c.shown)) << c.field;
  // the lists declare their prices without sums
  for (const DocLinesDecl* page : {&DistributionRequestList(), &DistributionNoteList()})
    for (const ColumnDecl& col : page->lower)
      if (col.field.endsWith(QLatin1String("price"), Qt::CaseInsensitive))
        EXPECT_FALSE(FrameworkCaption(col.caption, col.field).contains(QLatin1String("SUM"))) << col.field.toStdString();
}
