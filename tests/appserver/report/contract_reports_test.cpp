// The gift-contract, quotation and invoicing reports over figures computed
// by hand. Receipt A: 10 at 8 (80), of which an invoice by goods took 4 for
// 32 (invoice number "FP;7"); receipt B: 5 at 10 (50) and the sale below
// (4 at 5, 20), not invoiced. A gift
// contract for the customer: line 1 of 6 at 5 (30), line 2 of 4 at 5 (20);
// a sale drew 4 of line 1, line 2 was force-completed. A quotation of 3 at 7.
#include <gtest/gtest.h>

#include "../procs/ProcsFixture.h"

namespace tovrin::server::test {

namespace {

class ContractReportsTest : public ProcsTest {
 protected:
  void SetUp() override {
    ProcsTest::SetUp();
    ExecDirect(QString::fromUtf8("INSERT INTO sysdjb(id, name, module, NumHead, inputnum) VALUES(71, '赠品合同单', '4401', 'ZP-', 1),"
                                 " (65, '报价单', '2027', 'BJ-', 1), (68, '进货开票[按商品]', '4302', 'KP-', 1);"));
    a_ = post(5, 10, 1, {{100, 1000, 10, 8}});
    b_ = post(5, 10, 1, {{100, 1000, 5, 10}});
    aLine_ = qint64(Number(QStringLiteral("SELECT orderid FROM djList WHERE id = %1").arg(a_)));
    ParamList h;
    h.setValue(QStringLiteral("date"), QStringLiteral("2026-01-12"));
    h.setValue(QStringLiteral("djType"), qint64(68));
    h.setValue(QStringLiteral("wldw_id"), qint64(10));
    h.setEscaped(QStringLiteral("comment"), QStringLiteral("FP;7"));
    h.setValue(QStringLiteral("kptotal"), qint64(32));
    Reply inv = Save(*admin_, true, h.text(),
                     LinesPacket({"s_id", "s_orderid", "kpqty", "kpTotal"},
                                 {{QString::number(a_), QString::number(aLine_), "4", "32"}}));
    ASSERT_TRUE(inv.ok()) << inv.error.toStdString();
    invoice_ = inv.result;

    contract_ = post(71, 11, 0, {{100, 1000, 6, 5}, {100, 1000, 4, 5}});
    Rows lines = Query(QStringLiteral("SELECT orderid FROM djList WHERE id = %1 ORDER BY orderid").arg(contract_));
    ASSERT_EQ(lines->recordCount(), 2);
    line1_ = lines->field(0).asInteger();
    lines->next();
    line2_ = lines->field(0).asInteger();
    sale_ = post(1, 11, 1, {{100, 1000, 4, 5, line1_}});
    ASSERT_TRUE(other(QStringLiteral("QueryType=QZWCMX\r\norderid=%1\r\nczy_id=1").arg(line2_)).ok());
    quote_ = post(65, 11, 0, {{100, 1000, 3, 7}});
  }
  qint64 post(int type, qint64 partner, qint64 stock, const std::vector<Line>& lines) {
    Reply r = Save(*admin_, true, Header(type, partner, stock), Lines(lines));
    EXPECT_TRUE(r.ok()) << type << ": " << r.error.toStdString();
    return r.result;
  }
  Reply other(const QString& params) { return AppServerApi(*admin_).execProc(QStringLiteral("P_JXC_DJ_Other"), params); }
  qint64 a_ = 0, b_ = 0, aLine_ = 0, invoice_ = 0, contract_ = 0, line1_ = 0, line2_ = 0, sale_ = 0, quote_ = 0;
};

QString KP(const QString& queryType, const QString& extra) {
  return ScopedRequest(QStringLiteral("QueryType=%1\r\nBeginDate=2026-01-01\r\nEndDate=2026-12-31\r\n").arg(queryType) + extra);
}

}  // namespace

TEST_F(ContractReportsTest, InvoicingStatusPerDocumentAndLine) {
  const QString sources = QStringLiteral("djStr= (5,6,7,37,46,1,2,3,40,44,0) \r\n");
  struct Case {
    int state;
    QString expected;
  };
  // 1 nothing invoiced, 2 in part, 3 in full; the sale (4 at 5) is a source too
  for (const Case& c : {Case{0, QStringLiteral("%1 80 32 48 按商品 | %2 50 0 50  | %3 20 0 20 ").arg(a_).arg(b_).arg(sale_)},
                        Case{1, QStringLiteral("%1 50 0 50  | %2 20 0 20 ").arg(b_).arg(sale_)},
                        Case{2, QStringLiteral("%1 80 32 48 按商品").arg(a_)},
                        Case{3, QString()}}) {
    SCOPED_TRACE(c.state);
    EXPECT_EQ(ProcRows("P_JXC_Get_KP", KP("DJKPQKCX", sources + QStringLiteral("filter=;qty=%1;code=;summery=").arg(c.state)),
                       {"id", "taxtotalsum", "kptotal", "wkptotal", "kpTypes"}),
              c.expected.toStdString());
  }
  EXPECT_EQ(ProcRows("P_JXC_Get_KP", KP("SPKPQKCX", sources + QStringLiteral("filter=;qty=2")),
                     {"orderid", "Qty", "kpQty", "wkpqty", "taxTotalSum", "kptotal", "wkptotal"}),
            QStringLiteral("%1 10 4 6 80 32 48").arg(aLine_).toStdString());
  // the invoices of the document and of its line
  EXPECT_EQ(ProcRows("P_JXC_Get_KP", KP("DJKPMXCX", QStringLiteral("filter=;id=%1\r\ndjStr=(0,67,68,69,70)").arg(a_)),
                     {"id", "comment", "kptotal"}),
            QStringLiteral("%1 FP;7 32").arg(invoice_).toStdString());
  EXPECT_EQ(ProcRows("P_JXC_Get_KP", KP("SPKPMXCX", QStringLiteral("filter=;orderid=%1").arg(aLine_)), {"id", "kpQty", "kptotal", "sp_id"}),
            QStringLiteral("%1 4 32 100").arg(invoice_).toStdString());
  EXPECT_EQ(ProcRows("P_JXC_Get_KP", KP("DJKPMXCX", QStringLiteral("filter=;id=%1").arg(b_)), {"id"}), "");
}

// A sale of 5 at 10 (50) and 2 at 15 (30) invoiced by document 60: the
// invoice fills the lines in line order, line 1 its 50, line 2 the other
// 10; a further 15 by document falls on line 2 alone. The line report adds
// up to the document report, and a line's invoices add up to its row.
TEST_F(ContractReportsTest, AnInvoiceByDocumentCountsOnTheDocumentsLinesInLineOrder) {
  const qint64 sale = post(1, 11, 1, {{100, 1000, 5, 10}, {100, 1000, 2, 15}});
  Rows ids = Query(QStringLiteral("SELECT orderid FROM djList WHERE id = %1 ORDER BY rowno, orderid").arg(sale));
  ASSERT_EQ(ids->recordCount(), 2);
  const qint64 line1 = ids->field(0).asInteger();
  ids->next();
  const qint64 line2 = ids->field(0).asInteger();
  auto invoice = [&](const char* date, const char* amount) {
    ParamList h;
    h.setValue(QStringLiteral("date"), QString::fromLatin1(date));
    h.setValue(QStringLiteral("djType"), qint64(69));
    h.setValue(QStringLiteral("wldw_id"), qint64(11));
    h.setValue(QStringLiteral("kptotal"), QString::fromLatin1(amount));
    Reply r = Save(*admin_, true, h.text(), LinesPacket({"s_id", "kpTotal"}, {{QString::number(sale), QString::fromLatin1(amount)}}));
    EXPECT_TRUE(r.ok()) << r.error.toStdString();
    return r.result;
  };
  const QString sources = QStringLiteral("djStr= (5,6,7,37,46,1,2,3,40,44,0) \r\n");
  // the rows of the sale in a status report, and the sums of two of their columns
  auto ofSale = [&](const QString& queryType, int state, const QStringList& fields, const QStringList& summed,
                    std::vector<double>& sums) {
    Rows ds = Proc(*admin_, QStringLiteral("P_JXC_Get_KP"),
                   KP(queryType, sources + QStringLiteral("filter=;qty=%1;code=;summery=").arg(state)));
    QStringList out;
    sums.assign(summed.size(), 0);
    for (ds->first(); !ds->eof(); ds->next()) {
      if (ds->fieldByName(QStringLiteral("id")).asInteger() != sale) continue;
      QStringList cells;
      for (const QString& f : fields) cells << ds->fieldByName(f).asString();
      out << cells.join(u' ');
      for (int i = 0; i < summed.size(); ++i) sums[i] += ds->fieldByName(summed[i]).asFloat();
    }
    return out.join(QStringLiteral(" | ")).toStdString();
  };
  auto drillDown = [&](qint64 line, std::vector<double>& sums) {
    Rows ds = Proc(*admin_, QStringLiteral("P_JXC_Get_KP"), KP(QStringLiteral("SPKPMXCX"), QStringLiteral("filter=;orderid=%1").arg(line)));
    QStringList out;
    sums.assign(2, 0);
    for (ds->first(); !ds->eof(); ds->next()) {
      out << QStringLiteral("%1 %2 %3 %4")
                 .arg(ds->fieldByName(QStringLiteral("id")).asString(), ds->fieldByName(QStringLiteral("kpQty")).asString(),
                      ds->fieldByName(QStringLiteral("kptotal")).asString(), ds->fieldByName(QStringLiteral("sp_id")).asString());
      sums[0] += ds->fieldByName(QStringLiteral("kpQty")).asFloat();
      sums[1] += ds->fieldByName(QStringLiteral("kptotal")).asFloat();
    }
    return out.join(QStringLiteral(" | ")).toStdString();
  };
  const QStringList lineFields = {"orderid", "Qty", "kpQty", "wkpqty", "taxTotalSum", "kptotal", "wkptotal"};
  const QStringList docFields = {"taxtotalsum", "kptotal", "wkptotal", "kpTypes"};
  std::vector<double> docSums, lineSums, line1Sums, line2Sums;

  const qint64 first = invoice("2026-01-13", "60");
  EXPECT_EQ(ofSale(QStringLiteral("DJKPQKCX"), 0, docFields, {"kptotal", "wkptotal"}, docSums), "80 60 20 按单据");
  EXPECT_EQ(ofSale(QStringLiteral("SPKPQKCX"), 0, lineFields, {"kptotal", "wkptotal"}, lineSums),
            QStringLiteral("%1 5 5 0 50 50 0 | %2 2 0.6667 1.3333 30 10 20").arg(line1).arg(line2).toStdString());
  EXPECT_EQ(lineSums, docSums);
  // line 1 is invoiced in full, line 2 in part
  for (const auto& [state, expected] : std::vector<std::pair<int, qint64>>{{1, 0}, {2, line2}, {3, line1}}) {
    SCOPED_TRACE(state);
    std::vector<double> unused;
    EXPECT_EQ(ofSale(QStringLiteral("SPKPQKCX"), state, {"orderid"}, {}, unused), expected ? std::to_string(expected) : "");
  }
  EXPECT_EQ(drillDown(line1, line1Sums), QStringLiteral("%1 5 50 100").arg(first).toStdString());
  EXPECT_EQ(drillDown(line2, line2Sums), QStringLiteral("%1 0.6667 10 100").arg(first).toStdString());

  // the second invoice finds line 1 full: all of it falls on line 2
  const qint64 second = invoice("2026-01-14", "15");
  EXPECT_EQ(ofSale(QStringLiteral("DJKPQKCX"), 0, docFields, {"kptotal", "wkptotal"}, docSums), "80 75 5 按单据");
  EXPECT_EQ(ofSale(QStringLiteral("SPKPQKCX"), 0, lineFields, {"kptotal", "wkptotal"}, lineSums),
            QStringLiteral("%1 5 5 0 50 50 0 | %2 2 1.6667 0.3333 30 25 5").arg(line1).arg(line2).toStdString());
  EXPECT_EQ(lineSums, docSums);
  EXPECT_EQ(drillDown(line1, line1Sums), QStringLiteral("%1 5 50 100").arg(first).toStdString());
  EXPECT_EQ(drillDown(line2, line2Sums),
            QStringLiteral("%1 0.6667 10 100 | %2 1 15 100").arg(first).arg(second).toStdString());
  EXPECT_NEAR(line2Sums[0], 1.6667, 1e-9);
  EXPECT_EQ(line2Sums[1], 25);
}

TEST_F(ContractReportsTest, InvoicesFoundByTheirEscapedNumber) {
  const QString types = QStringLiteral("djStr= (67,68,69,70,0) \r\n");
  struct Case {
    QString number;
    std::string expected;
  };
  for (const Case& c : {Case{QStringLiteral("FP;7"), QStringLiteral("%1 FP;7 32").arg(invoice_).toStdString()},
                        Case{QStringLiteral(" FP;7 "), QStringLiteral("%1 FP;7 32").arg(invoice_).toStdString()},
                        Case{QStringLiteral("FP;8"), ""}}) {
    SCOPED_TRACE(c.number.toStdString());
    EXPECT_EQ(ProcRows("P_JXC_Get_KP", KP("KPCX", types + QStringLiteral("filter=;fph=") + escapeValue(c.number.trimmed()) +
                                                      QStringLiteral(";code=;summery=")),
                       {"id", "comment", "kptotal"}),
              c.expected);
  }
}

TEST_F(ContractReportsTest, GiftContractLinesAndStatistics) {
  const QString lines = ScopedRequest(QStringLiteral("QueryType=ZPHTMXCX\r\ndjStr= (71,0) \r\nfilter=;dingdianzhuangtai=%1"));
  // 1 nothing delivered, 2 delivered in part, 3 complete, 4 force-completed
  struct Case {
    int state;
    std::string expected;
  };
  for (const Case& c : {Case{1, ""}, Case{2, "0 6 4 0 2 20 0 10"}, Case{3, ""}, Case{4, "2 4 0 4 0 0 20 0"}}) {
    SCOPED_TRACE(c.state);
    EXPECT_EQ(ProcRows("P_JXC_Get_Other", lines.arg(c.state),
                       {"isOver", "dinghuoqty", "wanchengqty", "qiangzhiwanchengqty", "weiwanchengqty", "wanchengTotal",
                        "qiangzhiwanchengTotal", "weiwanchengTotal"}),
              c.expected);
  }
  // the goods row sums both lines; the contract is still open
  const QString stats = ScopedRequest(QStringLiteral(
      "QueryType=XSPHB\r\nfilter=;qty=0;ListType=0;djIsOver=%1\r\nGoodsStr=;czy_id=1;par_id=0\r\ndjStr= (71,0) \r\n"
      "BeginDate=2026-01-01\r\nEndDate=2026-12-31"));
  const QStringList fields = {"id", "dhQty", "bdQty", "wcQty", "qzwcQty", "wwcQty", "dhtotal", "wctotal", "qzwctotal", "wwctotal", "dhPrice"};
  EXPECT_EQ(ProcRows("PX_Get_SPZPHTTJ", stats.arg(0), fields), "100 10 0 4 4 2 50 20 20 10 5");
  EXPECT_EQ(ProcRows("PX_Get_SPZPHTTJ", stats.arg(2), fields), "100 10 0 4 4 2 50 20 20 10 5");
  EXPECT_EQ(ProcRows("PX_Get_SPZPHTTJ", stats.arg(1), fields), "");
  EXPECT_EQ(ProcRows("PX_Get_DWZPHTTJ", QString(stats.arg(0)).replace("GoodsStr=;czy_id=1;par_id=0", "wldwStr=;type=1;czy_id=1;par_id=0"),
                     {"id", "dhQty", "wwctotal"}),
            "11 10 10");
}

TEST_F(ContractReportsTest, GiftContractActionsCheckItsState) {
  // a force-completed line once more, a delivered contract deleted: refused
  Reply again = other(QStringLiteral("QueryType=QZWCMX\r\norderid=%1\r\nczy_id=1").arg(line2_));
  EXPECT_FALSE(again.ok());
  EXPECT_TRUE(again.error.contains(QString::fromUtf8("该行单据明细已完成！"))) << again.error.toStdString();
  Reply del = AppServerApi(*admin_).execProc(QStringLiteral("P_JXC_DJ_DelOrder"), QStringLiteral("billid=%1\r\nczy_id=1").arg(contract_));
  EXPECT_FALSE(del.ok());
  EXPECT_TRUE(del.error.contains(QString::fromUtf8("单据已经发货，不能删除"))) << del.error.toStdString();
  // the contract force-completed: its open line too; a second time refused
  ASSERT_TRUE(other(QStringLiteral("QueryType=QZWC\r\nbillid=%1\r\nczy_id=1").arg(contract_)).ok());
  EXPECT_EQ(Number(QStringLiteral("SELECT isOver FROM djindex WHERE id = %1").arg(contract_)), 2);
  EXPECT_EQ(Number(QStringLiteral("SELECT isOver FROM djList WHERE orderid = %1").arg(line1_)), 2);
  Reply twice = other(QStringLiteral("QueryType=QZWC\r\nbillid=%1\r\nczy_id=1").arg(contract_));
  EXPECT_TRUE(twice.error.contains(QString::fromUtf8("该单据已完成！"))) << twice.error.toStdString();
  // the list of contracts by state, with its amount
  EXPECT_EQ(ProcRows("P_JXC_DJ_GetDJIndex", ScopedRequest(QStringLiteral("dj_state=2\r\ndjStr= (71,0) \r\nfilter=;isOver=2")),
                     {"id", "TotalSum", "isOverName"}),
            QStringLiteral("%1 50 强制完成").arg(contract_).toStdString());
}

TEST_F(ContractReportsTest, QuotationsByDocumentAndByLine) {
  const QString request = ScopedRequest(QStringLiteral("dj_state=2\r\nQueryType=JYLC\r\nfilter=;isred=0\r\ndjStr= (-1,65,0) "));
  EXPECT_EQ(ProcRows("P_JXC_DJ_GetDJIndex", request, {"id", "total", "isOverName"}), QStringLiteral("%1 21 否").arg(quote_).toStdString());
  ExecDirect(QStringLiteral("UPDATE djindex SET isOver = 2 WHERE id = %1").arg(quote_));
  EXPECT_EQ(ProcRows("P_JXC_DJ_GetDJIndex", request, {"isOverName"}), "是");
  EXPECT_EQ(ProcRows("PX_Get_BJGL", request, {"id", "sp_id", "dw_id", "qty", "Price", "Total"}),
            QStringLiteral("%1 100 11 3 7 21").arg(quote_).toStdString());
  // by goods: another goods lists nothing
  EXPECT_EQ(ProcRows("PX_Get_BJGL", QString(request).replace("GoodsStr=;czy_id=1", "GoodsStr=;czy_id=1;id=101;issub=1;Other=1"), {"id"}),
            "");
}

}  // namespace tovrin::server::test
