#pragma once
// The document service of the stand-in server: saving documents as drafts
// or posted (THJService SaveToDraft / SaveToDB), posting their effects on
// stock, cost, partner balances and source orders, red reversal and copies,
// and the document numbers. The demo data generator and the procedures use
// the same functions, so every document in an account set went through one
// road.
//
// All functions run inside the caller's transaction and raise tovrin::Error
// with a Chinese text on a refusal; the caller rolls back, so a refused
// save changes nothing.
#include <QString>
#include <vector>

#include "common/ParamList.h"

struct sqlite3;

namespace tovrin {
class DataSet;
}

namespace tovrin::server::bills {

// ---- document types

// How a document type moves goods: +1 into the header's receiving
// warehouse, -1 out of its issuing warehouse, 2 a transfer (out of
// OutStock_id into IntoStock_id), 0 no stock.
int StockDirection(int djType);
// Which partner balance a posted document of the type changes and how:
// 'f' payables (yftotal), 's' receivables (ystotal), 0 none; *sign is +1
// when the document's amount raises it, -1 when it lowers it.
char PartnerSide(int djType, int* sign);
// The module number whose rights guard the type (0 for an unknown type).
int ModuleOfType(int djType);
// The type's caption ("进货单"); empty for an unknown type.
QString CaptionOfType(int djType);
// Every document type code the server knows, in order.
std::vector<int> AllTypes();
// Orders, quotations and contracts: posted, they stay open for changes
// until goods were received against them.
bool IsOrderType(int djType);

// ---- rights

// Whether the operator holds the right code (a module number, or a module
// number followed by a two-digit action: "200401" post, "200402" draft).
// Operator 1 holds every right.
bool HasRight(sqlite3* db, const QString& operatorId, const QString& code);

// ---- numbers

struct BillCode {
  QString format;   // the type's number format (sysdjb.SNFormat)
  qint64 number = 0;  // the sequence number
  QString code;     // the formatted number
};
// The next number of a type for a date ("yyyy-MM-dd"), by the numbering
// rules in sysData (208042001..208042004). consume: take the number (the
// counter moves on); otherwise only look at it.
BillCode NextBillCode(sqlite3* db, int djType, const QString& date, const QString& machineId, bool consume);
// Formats a number: line breaks removed, date elements and quoted
// constants as a date-time format of the document date and the current
// time, the bracketed mask ("[0000]") replaced by the number.
QString FormatBillCode(const QString& format, qint64 number, const QString& date);

// ---- saving

struct SaveRequest {
  ParamList header;                 // the header text (name=value)
  const DataSet* lines = nullptr;   // first line set (may be null or empty)
  const DataSet* accounts = nullptr;  // settlement-account rows
  const DataSet* lines2 = nullptr;  // third argument: the second line set
  bool post = false;                // SaveToDB
  QString operatorId;
  bool checkRights = true;
};

// Saves (and with post, posts) a document; returns its id. A draft named by
// OldBillid is replaced under its id; "RequestKey" in the header makes the
// save idempotent: a second save with the same key by the same operator
// returns the first document's id and changes nothing.
qint64 SaveBill(sqlite3* db, const SaveRequest& request);

// Reverses a posted document with a posted red-word copy (negated lines,
// reversed effects); the source is marked reversed. Returns the copy's id.
qint64 RedReverse(sqlite3* db, qint64 billId, const QString& operatorId);
// Copies a document into a new draft of another (or the same) type under a
// new number; returns the draft's id.
qint64 CopyToDraft(sqlite3* db, qint64 billId, int targetType, const QString& code, const QString& operatorId);

// The line columns of djList and the header columns of djindex (lower case
// name -> declared name), read once per connection schema.
const QStringList& LineColumns(sqlite3* db);
const QStringList& HeaderColumns(sqlite3* db);

}  // namespace tovrin::server::bills
