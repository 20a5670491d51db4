#pragma once
// The documents of the demonstration set: one writer that saves (and
// posts) a document through the document service as a form sends it, and
// the documents the report pages show beside the everyday business: within
// the default query range (the last 30 days) a receipt that was reversed in
// red, a receipt with a gift line, a purchase exchange, gift receipts and a
// purchase return.
#include <QDate>
#include <QString>
#include <vector>

struct sqlite3;

namespace tovrin::server::demo {

// The employees of the set and their departments.
namespace staff {
constexpr qint64 kAdministrator = 1;
constexpr qint64 kDirection = 1, kPurchasing = 2, kSales = 3, kStores = 4;  // departments
constexpr qint64 kBuyerLi = 3, kBuyerChen = 7;                                // 采购部
constexpr qint64 kSellerZhang = 2, kSellerWang = 4, kSellerLiu = 6, kSellerHuang = 9;  // 销售部
constexpr qint64 kKeeperZhao = 5, kKeeperYang = 8;                            // 仓储部
constexpr qint64 kManagerZhou = 10;                                           // 总经办
}  // namespace staff

// The warehouses.
constexpr qint64 kMainStock = 1, kShopStock = 2, kReturnsStock = 3;

// One document of the demonstration set.
struct DemoDocument {
  struct Line {
    qint64 goods, unit;
    double qty, price;
    bool gift = false;
    qint64 sourceLine = 0;  // the order line it executes
    qint64 stock = 0;       // its own warehouse (0: the header's)
  };
  int type = 0;
  QDate day;
  qint64 partner = 0;
  std::vector<Line> lines;
  std::vector<Line> lines2;  // the second line set (what an exchange sells)
  QString summary;
  double received = 0;  // money paid with it through `account` (into it for sales, out of it for purchases)
  qint64 account = 0;
  qint64 issuedFrom = 0;  // the issuing warehouse (a sale, a transfer's source); 0: the main one where goods leave
  qint64 intoStock = 0;   // the receiving warehouse instead of the main one
  qint64 handler = 0;     // 0: an employee of the department that does this kind of work
  QDate due;              // when it is to be paid or delivered (sfkDate); none when invalid
  bool post = true;       // false: saved as a draft
};
// The first n goods kept without batches, with their base units (goods id, unit id).
std::vector<std::pair<qint64, qint64>> DemoGoods(sqlite3* db, int n);
// The document's id; raises tovrin::Error when the service refuses it.
qint64 PostDemoDocument(sqlite3* db, const DemoDocument& document);
// A document of a type with a partner, dated daysBack days before today.
DemoDocument DemoDoc(int type, int daysBack, qint64 partner, std::vector<DemoDocument::Line> lines, const char* summary);
// The department of an employee.
qint64 DepartmentOf(qint64 employee);
// Whether the money paid with a document of the type comes into its account
// (a sale, a refund, a receipt) rather than going out of it.
bool MoneyComesIn(int type);
// The amount of a line as a form computes it: quantity times price in
// cents, rounded half away from zero.
double LineAmount(double qty, double price);

// Raises tovrin::Error when the document service refuses a document.
void AddReportDocuments(sqlite3* db);

}  // namespace tovrin::server::demo
