// The exact parameter text of the gift-contract, inquiry, quotation and
// invoicing pages: one row per page for a dialog state (the statistics
// pages in the shared table of every state), and the rules of their shared
// list filter.
#include <gtest/gtest.h>

#include "ReportParamsFixture.h"
#include "client/queries/ContractPages.h"
#include "common/ParamList.h"

using namespace tovrin;
using namespace tovrin::queries;

namespace {

const QString kBegin = QStringLiteral("2026-12-01"), kEnd = QStringLiteral("2026-12-28");
const char* const kDates = "BeginDate=2026-12-01\r\nEndDate=2026-12-28";
const char* const kAll = ";id=;issub=1;Other=1";
// the shared list filter of the inquiry and quotation pages sends an empty picker as 0
const char* const kNone = ";id=0;issub=1;Other=1";

FilterResult Chosen(const FilterDecl& f, std::optional<Dim> dim, const QStringList& keys, int state = 0,
                    const QStringList& texts = {}, const std::vector<int>& ticked = {}) {
  FilterResult r = ConfirmFilter(f, dim, keys, QStringList(keys.size(), QStringLiteral("名")), ticked, kBegin, kEnd);
  r.state = state;
  r.texts = texts;
  return r;
}

std::string Text(const ParamList& p) { return p.text().toStdString(); }

// The statistics pages in every state of the shared table.
const fixture::StatsRows kStatsRows{
    {&GoodsGiftContractStats(), "XSPHB", "GoodsStr", "", ";ListType=0;djIsOver=0", " (71,0) ", " (71,0) "},
    {&PartnerGiftContractStats(), "XSPHB", "wldwStr", ";type=1", ";ListType=1;djIsOver=0", " (71,0) ", " (71,0) "},
    {&EmployeeGiftContractStats(), "XSPHB", "zyStr", "", ";ListType=2;djIsOver=0", " (71,0) ", " (71,0) "},
};
const fixture::CoverListPages kListPages{&InquiryList(), &QuotationList(), &InvoiceQuery(), &DocumentInvoicingQuery(),
                                         &LineInvoicingQuery()};

}  // namespace

TEST(ContractParams, OnePagePerRow) {
  const QString typed = QStringLiteral(" A;1");  // a number as typed: its blank and ';' travel escaped
  struct Row {
    const char* page;
    ParamList sent;
    std::string expected;
  };
  const Row rows[] = {
      {"询价管理 按单据, nothing chosen",
       ListParams(InquiryList(), Chosen(InquiryList().filter, std::nullopt, {"0", "0", "0"}), 0, "1"),
       std::string("dj_state=2\r\nQueryType=JYLC\r\nfilter=;isred=0;showtype=0\r\nwldwStr=;czy_id=1") + kNone +
           "\r\nzyStr=;czy_id=1;candel=0" + kNone + "\r\nckStr=;czy_id=1\r\nbmStr=;czy_id=1;Other=1\r\nkmStr=;czy_id=1\r\n"
           "GoodsStr=;czy_id=1" + kNone + "\r\ndjStr= (-1,64,0) \r\n" + kDates},
      {"报价管理 按商品, goods 7",
       ListParams(QuotationList(), Chosen(QuotationList().filter, std::nullopt, {"0", "3", "7"}, 1), 1, "1"),
       std::string("dj_state=2\r\nQueryType=JYLC\r\nfilter=;isred=0\r\nwldwStr=;czy_id=1") + kNone +
           "\r\nzyStr=;czy_id=1;candel=0;id=3;issub=1;Other=1\r\nckStr=;czy_id=1\r\nbmStr=;czy_id=1;Other=1\r\nkmStr=;czy_id=1\r\n"
           "GoodsStr=;czy_id=1;id=7;issub=1;Other=1\r\ndjStr= (-1,65,0) \r\n" + kDates},
      {"赠品合同查询 强制完成",
       OrderQueryParams(GiftContractQuery(), Chosen(GiftContractQuery().filter, Dim::Goods, {"11", "0", "0", "0", "0"}), 3, "1"),
       std::string("dj_state=2\r\nfilter=;isOver=2\r\nwldwStr=;czy_id=1;id=11;issub=1;Other=1\r\nzyStr=;czy_id=1;candel=0") +
           kAll + "\r\nckStr=;czy_id=1" + kAll + "\r\nbmStr=;czy_id=1" + kAll + "\r\nkmStr=;czy_id=1\r\nGoodsStr=;czy_id=1" +
           kAll + "\r\ndjStr= (71,0) \r\n" + kDates},
      {"赠品合同查询 全部显示: no filter key",
       OrderQueryParams(GiftContractQuery(), Chosen(GiftContractQuery().filter, Dim::Goods, {"0", "0", "0", "0", "0"}), 0, "1"),
       std::string("dj_state=2\r\nwldwStr=;czy_id=1") + kAll + "\r\nzyStr=;czy_id=1;candel=0" + kAll + "\r\nckStr=;czy_id=1" +
           kAll + "\r\nbmStr=;czy_id=1" + kAll + "\r\nkmStr=;czy_id=1\r\nGoodsStr=;czy_id=1" + kAll + "\r\ndjStr= (71,0) \r\n" +
           kDates},
      {"赠品合同明细查询 未完成",
       OrderQueryParams(GiftContractLineQuery(), Chosen(GiftContractLineQuery().filter, Dim::Goods, {"0", "2", "0", "0", "0"}), 1,
                        "1"),
       std::string("QueryType=ZPHTMXCX\r\nfilter=;dingdianzhuangtai=1\r\nwldwStr=;czy_id=1") + kAll +
           "\r\nzyStr=;czy_id=1;id=2;issub=1;Other=1\r\nckStr=;czy_id=1" + kAll + "\r\nbmStr=;czy_id=1" + kAll +
           "\r\nkmStr=;czy_id=1\r\nGoodsStr=;czy_id=1" + kAll + "\r\ndjStr= (71,0) \r\n" + kDates},
      {"开票查询: the invoice number trimmed, the number and the summary as typed, all escaped",
       ListParams(InvoiceQuery(), Chosen(InvoiceQuery().filter, std::nullopt, {"2", "10"}, 0, {"FP;7", typed, "x=y "}, {67, 70}), 0,
                  "1"),
       std::string("QueryType=KPCX\r\nfilter=;fph=FP%3B7;code= A%3B1;summery=x%3Dy \r\nwldwStr=;czy_id=1;id=10;issub=1;Other=1\r\n"
                   "zyStr=;czy_id=1;id=2;issub=1;Other=1\r\nckStr=;czy_id=1\r\nbmStr=;czy_id=1;Other=1\r\nkmStr=;czy_id=1\r\n"
                   "GoodsStr=;czy_id=1\r\ndjStr= (67,70,0) \r\n") +
           kDates},
      {"单据开票情况查询 未开票",
       ListParams(DocumentInvoicingQuery(), Chosen(DocumentInvoicingQuery().filter, std::nullopt, {"0", "0", "4"}, 0, {"", ""}, {46}),
                  1, "1"),
       std::string("QueryType=DJKPQKCX\r\nfilter=;qty=1;code=;summery=\r\nwldwStr=;czy_id=1") + kAll + "\r\nzyStr=;czy_id=1" +
           kAll + "\r\nckStr=;czy_id=1\r\nbmStr=;czy_id=1;id=4;issub=1;Other=1\r\nkmStr=;czy_id=1\r\nGoodsStr=;czy_id=1\r\n"
           "djStr= (46,0) \r\n" + kDates},
      {"商品开票情况查询 已开票, goods 7",
       ListParams(LineInvoicingQuery(), Chosen(LineInvoicingQuery().filter, std::nullopt, {"0", "0", "0", "7"}, 0, {"", ""}, {44}), 3,
                  "1"),
       std::string("QueryType=SPKPQKCX\r\nfilter=;qty=3;code=;summery=\r\nwldwStr=;czy_id=1") + kAll + "\r\nzyStr=;czy_id=1" +
           kAll + "\r\nckStr=;czy_id=1\r\nbmStr=;czy_id=1" + kAll + "\r\nkmStr=;czy_id=1\r\nGoodsStr=;czy_id=1;id=7;issub=1;Other=1\r\n"
           "djStr= (44,0) \r\n" + kDates},
      {"单据开票明细查询 of document 5: the row alone, no dates",
       LedgerParams(DocumentInvoicesLedger(), RowOnlyBase("1"), 0, {}, {}, 5),
       "wldwStr=;czy_id=1\r\nzyStr=;czy_id=1;candel=0\r\nckStr=;czy_id=1\r\nbmStr=;czy_id=1\r\nkmStr=;czy_id=1\r\n"
       "GoodsStr=;czy_id=1\r\nQueryType=DJKPMXCX\r\nfilter=;id=5\r\ndjStr=(0,67,68,69,70)"},
      {"商品开票明细查询 of line 9",
       LedgerParams(LineInvoicesLedger(), RowOnlyBase("1"), 0, {}, {}, 9),
       "wldwStr=;czy_id=1\r\nzyStr=;czy_id=1;candel=0\r\nckStr=;czy_id=1\r\nbmStr=;czy_id=1\r\nkmStr=;czy_id=1\r\n"
       "GoodsStr=;czy_id=1\r\nQueryType=SPKPMXCX\r\nfilter=;orderid=9\r\ndjStr=(0,67,68,69,70)"},
  };
  for (const Row& r : rows) EXPECT_EQ(Text(r.sent), r.expected) << r.page;
}

TEST(ContractParams, SharedListFilterPages) {
  struct Case {
    int page;
    const char* caption;  // of the New button
    const char* right;
    const char* sub;  // with the module's right (none: the menu right alone)
    bool dates;
    QString docList;
  };
  for (const Case& c : {Case{0, "新合同录入", "4016", "01", false, " (0) "}, Case{1, "新促销录入", "4015", "01", false, " (0) "},
                        Case{2, "录入询价单", "401801", "", true, " (-1,64,0) "}, Case{3, "录入报价单", "401901", "", true, " (-1,65,0) "}}) {
    SCOPED_TRACE(c.page);
    const FilterDecl f = SharedListFilter(c.page);
    EXPECT_EQ(f.newButton.caption, QString::fromUtf8(c.caption));
    EXPECT_EQ(f.newButton.right, QLatin1String(c.right));
    EXPECT_EQ(f.newButton.sub, QLatin1String(c.sub));
    EXPECT_EQ(f.sendsDates(), c.dates);
    EXPECT_EQ(f.fixedDocList, c.docList);
    EXPECT_EQ(f.pickers.front().dim, Dim::Partner);
    EXPECT_EQ(f.pickers.back().dim, Dim::Goods);
    // nothing chosen: the partner and goods conditions name id 0
    const FilterResult r = Chosen(f, std::nullopt, QStringList(int(f.pickers.size()), QStringLiteral("0")));
    EXPECT_EQ(r.fragment(Dim::Partner), QLatin1String(kNone));
    EXPECT_EQ(r.fragment(Dim::Goods), QLatin1String(kNone));
  }
  // 按商品 needs a partner or a goods; 按单据 takes everything
  const FilterDecl f = SharedListFilter(2);
  struct Refusal {
    int state;
    QStringList keys;  // partner, employee, goods
    bool refused;
  };
  for (const Refusal& r : {Refusal{0, {"0", "0", "0"}, false}, Refusal{1, {"0", "5", "0"}, true}, Refusal{1, {"0", "0", "7"}, false},
                           Refusal{1, {"11", "0", "0"}, false}}) {
    const QString said = f.refusal(Chosen(f, std::nullopt, r.keys, r.state));
    EXPECT_EQ(said, r.refused ? QStringLiteral("请选择单位全名 或 商品全名") : QString()) << r.state << r.keys.join(',').toStdString();
  }
}

TEST(ContractParams, DocumentChangesNameTheDocumentByItsNumber) {
  EXPECT_EQ(StopToggleSql(42, 0).toStdString(), "Update djindex set isOver = 2 where id = 42");
  EXPECT_EQ(StopToggleSql(42, 2).toStdString(), "Update djindex set isOver = 0 where id = 42");
  // the gift contract's delivery check reads the contract by its number, never glued onto "0"
  const QString check = OrderStateSql(7, GiftContractQuery().executingType, false);
  EXPECT_TRUE(check.contains("b.s_id = 7 ")) << check.toStdString();
  EXPECT_FALSE(check.contains("= 07"));
  EXPECT_TRUE(check.contains("r.djType = 1 "));
  EXPECT_EQ(OrderActionRefusal(false, 0, 0, true, GiftContractQuery().noun), QStringLiteral("单据已经发货，不能删除"));
  EXPECT_EQ(OrderActionRefusal(true, 1, 0, false, GiftContractQuery().noun), QStringLiteral("单据已经完成，不能修改"));
}
