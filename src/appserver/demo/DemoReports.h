#pragma once
// Documents of the demonstration set that the report pages show beside the
// everyday business: within the default query range (the last 30 days) a
// receipt that was reversed in red, a receipt with a gift line and a
// purchase return, all posted through the document service.
#include <QDate>
#include <QString>
#include <vector>

struct sqlite3;

namespace tovrin::server::demo {

// One document of the demonstration set, posted through the document
// service in the main warehouse.
struct DemoDocument {
  struct Line {
    qint64 goods, unit;
    double qty, price;
    bool gift = false;
    qint64 sourceLine = 0;  // the order line it executes
  };
  int type = 0;
  QDate day;
  qint64 partner = 0;
  std::vector<Line> lines;
  std::vector<Line> lines2;  // the second line set (what an exchange sells)
  QString summary;
  double received = 0;  // money received with it through `account`
  qint64 account = 0;
  qint64 issuedFrom = 0;  // a transfer's issuing warehouse (into the main one)
  qint64 intoStock = 0;   // the receiving warehouse instead of the main one (header and lines)
};
// The first n goods kept without batches, with their base units (goods id, unit id).
std::vector<std::pair<qint64, qint64>> DemoGoods(sqlite3* db, int n);
// The document's id; raises tovrin::Error when the service refuses it.
qint64 PostDemoDocument(sqlite3* db, const DemoDocument& document);
// A document of a type with a partner, dated daysBack days before today.
DemoDocument DemoDoc(int type, int daysBack, qint64 partner, std::vector<DemoDocument::Line> lines, const char* summary);

// Raises tovrin::Error when the document service refuses a document.
void AddReportDocuments(sqlite3* db);

}  // namespace tovrin::server::demo
