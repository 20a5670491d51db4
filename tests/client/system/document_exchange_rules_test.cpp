// The export and import files without a server: names, layouts, records
// read back and the figures of an imported line.
#include <gtest/gtest.h>

#include "client/system/DocumentExchange.h"
#include "client/system/fuSysDCPZ.h"
#include "client/system/fuSysYWDJDC.h"
#include "common/CommonTest.h"
#include "platform/data/DataSet.h"

namespace tovrin::sysadmin {
namespace {

TEST(DocumentExchangeRules, FileNamesAndRequestTexts) {
  EXPECT_EQ(ExportFilePath("/d/abc"), "/d/abc.txt");
  EXPECT_EQ(ExportFilePath("/d/abc.txt"), "/d/abc.txt");  // not abc.txt.txt
  EXPECT_EQ(ExportFilePath("/d/abc.TXT"), "/d/abc.TXT");
  EXPECT_EQ(ExportFileSuggestion("财务凭证接口", QDateTime(QDate(2024, 3, 5), QTime(14, 12))), "财务凭证接口2024-03-05.1412");
  EXPECT_EQ(VoucherDocumentTypeList(),
            "(1,2,3,5,6,7,9,10,11,12,13,16,14,45,46,48,50,43,44,47,49,35,36,37,38,39,40,53,54,55,21,22,17,18,19,20,23,24,25,"
            "26,27,29,28,30,31,33,32,34)");
  EXPECT_EQ(DocumentExportTypeList(0), " (8,5,6,4,1,2,12,13,11,10,0) ");
  EXPECT_EQ(DocumentExportTypeList(2), " (5) ");
  EXPECT_EQ(DocumentExportTypeList(10), " (11) ");
  EXPECT_EQ(DocumentExportFilter().states.items.value(9), "其它出库单");
  // the summary text cannot add keys to the filter
  EXPECT_EQ(DocumentExportFilterText(1, "a;showtype=0"), ";showtype=1;summery=a%3Bshowtype%3D0");
}

void ExportRows(DataSet& ds, const std::vector<QStringList>& rows) {
  ds.addFieldDef("f0", FieldType::String, 20);
  ds.addFieldDef("rowbiaoji", FieldType::String, 20);
  for (int i = 1; i <= 16; ++i) ds.addFieldDef(QStringLiteral("f%1").arg(i), FieldType::String, 40);
  ds.createDataSet();
  for (const QStringList& r : rows) {
    std::vector<Value> v;
    for (const QString& t : r) v.emplace_back(t);
    while (v.size() < 18) v.emplace_back(QString());
    ds.appendRecord(v);
  }
}

TEST(DocumentExchangeRules, DocumentFileGroupsRowsByDocument) {
  // a stray line row before any header keeps N = 0; A and B are numbered 1 and 2
  DataSet rows;
  ExportRows(rows, {{"0", "P1", "r"},
                             {"7", "P", "进货单", "5", "", "D1", "甲", "Z1", "张", "总仓", "C1", "A-1", "2026-12-01", "", "",
                              "29.9", "B1", "部"},
                             {"7", "P1", "1", "S1", "铅笔", "10", "", "20", "1", "", "", "0", "", "", "", "", "", ""},
                             {"9", "P", "销售单", "1", "", "D2", "乙", "", "", "总仓", "C1", "B,1", "2026-12-02"},
                             {"9", "P1", "1", "S1", "铅\t笔", "-1", "", "-2.5", "", "", "", "13"}});
  const QStringList lines = DocumentFileLines("标签", rows);
  ASSERT_EQ(lines.size(), 6);
  EXPECT_EQ(lines[0], "标签");
  EXPECT_EQ(lines[1], "0\tP1\tr\t" + QString(14, u'\t') + "0\t" + QString(9, u'\t'));
  EXPECT_EQ(lines[2], "1\tP\t进货单\t5\t\tD1\t甲\tZ1\t张\t总仓\tC1\tA-1\t2026-12-01\t\t\t\t29.9\t\tB1\t部\t");
  EXPECT_EQ(lines[3], "1\tP1\t1\tS1\t铅笔\t10\t\t20\t1\t\t\t0\t\t\t\t\t\t0\t\t\t\t\t\t\t\t\t\t");
  EXPECT_EQ(lines[4].left(5), "2\tP\t销");
  EXPECT_TRUE(lines[5].startsWith("2\tP1\t1\tS1\t\"铅\t笔\"\t-1\t\t-2.5\t")) << lines[5].toStdString();
  EXPECT_EQ(lines[3].count(u'\t'), 27);
  EXPECT_EQ(lines[2].count(u'\t'), 20);

  // read back: the label skipped, positions as written, the quoted TAB and
  // the comma in "B,1" shift nothing
  const std::vector<ImportRecord> recs = ReadDocumentFile(lines.join("\r\n") + "\r\n");
  ASSERT_EQ(recs.size(), 5u);
  EXPECT_EQ(recs[0].sequence(), 0);
  EXPECT_EQ(recs[1].field(importpos::TypeName), "进货单");
  EXPECT_EQ(recs[1].field(importpos::WarehouseName), "总仓");
  EXPECT_EQ(recs[1].field(importpos::WarehouseCode), "C1");
  EXPECT_EQ(recs[1].field(importpos::DepartmentCode), "B1");
  EXPECT_EQ(recs[1].field(importpos::DepartmentName), "部");
  EXPECT_EQ(recs[2].field(importpos::Amount), "20");
  EXPECT_EQ(recs[2].field(importpos::TaxRate), "0");
  EXPECT_EQ(recs[3].field(importpos::Code), "B,1");
  EXPECT_EQ(recs[3].field(importpos::Date), "2026-12-02");
  EXPECT_EQ(recs[4].field(importpos::GoodsName), "铅\t笔");
  EXPECT_EQ(recs[4].field(importpos::TaxRate), "13");
  EXPECT_EQ(recs[4].line, 5);
}

TEST(DocumentExchangeRules, ReadsOtherNamesOfTheStockDocuments) {
  const auto recs = ReadDocumentFile("x\r\n1\tP\t其他入库单\t\r\n2\tP\t其他出库单\t\r\n3\tP1\t其他入库单\t\r\nzz\tP\r\n");
  ASSERT_EQ(recs.size(), 4u);
  EXPECT_EQ(recs[0].field(3), "其它入库单");
  EXPECT_EQ(recs[1].field(3), "其它出库单");
  EXPECT_EQ(recs[2].field(3), "其他入库单");  // only a header's type name
  EXPECT_EQ(recs[3].sequence(), 0);
  EXPECT_TRUE(ReadDocumentFile("label only\r\n").empty());
}

TEST(DocumentExchangeRules, ImportedLineKeepsSignsAndReadsNoDiscountAsOne) {
  auto line = [](const QString& qty, const QString& amount, const QString& discount, const QString& tax) {
    ImportRecord r;
    r.fields = QStringList{"1", "P1", "", "S1", "铅笔", qty, "", amount, discount, "", "", tax};
    return ImportLineParams(r, 5).text();
  };
  struct Case {
    const char* what;
    QString params;
    QString expected;
  } cases[] = {
      {"plain", line("10", "20", "1", "0"),
       "goodsid=5\r\nqty=10\r\ntotal=20\r\ndiscount=1\r\ntax=0\r\nprice=2\r\ndiscountTotal=20\r\ndiscountPrice=2\r\n"
       "TaxPrice=2\r\nTaxtotal=0\r\nTaxtotalSum=20"},
      {"discount and tax: 10 x 0.9 = 9, 10% tax 0.9", line("5", "10", "0.9", "10"),
       "goodsid=5\r\nqty=5\r\ntotal=10\r\ndiscount=0.9\r\ntax=10\r\nprice=2\r\ndiscountTotal=9\r\ndiscountPrice=1.8\r\n"
       "TaxPrice=1.98\r\nTaxtotal=0.9\r\nTaxtotalSum=9.9"},
      {"negative quantity and amount keep their signs", line("-1", "-2.5", "", "0"),
       "goodsid=5\r\nqty=-1\r\ntotal=-2.5\r\ndiscount=1\r\ntax=0\r\nprice=2.5\r\ndiscountTotal=-2.5\r\n"
       "discountPrice=2.5\r\nTaxPrice=2.5\r\nTaxtotal=0\r\nTaxtotalSum=-2.5"},
      {"no quantity: no derived figures", line("0", "3", "abc", ""), "goodsid=5\r\nqty=0\r\ntotal=3\r\ndiscount=0\r\ntax=0"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.params, c.expected) << c.what;
}

}  // namespace
}  // namespace tovrin::sysadmin
