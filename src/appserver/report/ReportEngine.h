#pragma once
// The report engine of the stand-in server: every statistics and ledger
// procedure of the report pages is a declaration of what it sums (measures
// over the posted document lines), which document types count and with which
// sign, and which dimension its rows belong to. A statistics request reads
// the rows of its level from the tree, then the signed lines of the request
// in one statement over the document tables, summed per row in exact
// ten-thousandths (no per-line server function, no per-row query); a
// ledger request is one statement.
//
// Keys a request may carry (all optional):
//   djStr       the document types, "(5,6,0)" or " (5,6,0) " (0 and blanks ignored);
//               without it the declaration's default types
//   BeginDate, EndDate   "yyyy-mm-dd", both ends included
//   filter      ";qty=0|1|2" (all / quantity not 0 / quantity 0, of the
//               declaration's filter measure), ";isred=1" (neither reversed
//               documents nor their red-word copies), ";year=N" (the calendar
//               year N instead of the dates), the declaration's choices
//   wldwStr zyStr ckStr bmStr kmStr GoodsStr   scopes ";id=N;issub=1" (N and
//               its subtree; id 0 or none: no restriction); the key of the
//               row dimension carries the navigation instead: ";par_id=N"
//               (the children of class N), ";isList=1[;par_id=N]" (every
//               leaf [below N]), ";allfilter=text" (the leaves whose code,
//               name or search code contain the text), ";TreeView=1" (the
//               key marks the tree of PX_Get_TreeView)
// Rows of a statistics answer: one per class (sonnum > 0, summing its whole
// subtree) or leaf of the level, or per leaf in a list; only rows with
// document lines. Ledger answers: one row per document line, by date.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

#include "common/ParamList.h"

struct sqlite3;

namespace tovrin::server::procs {
class Where;
}

namespace tovrin::server::report {

// What the rows of a statistics procedure are.
enum class Dimension { Goods, Partner, Employee, Warehouse, Department, Region };

// What a statistics request sums: the posted document lines (l, with their
// header a), or the receivable and payable ledger djArapFlow (l: one signed
// change of a partner's or employee's balances, with the header a of its
// posted document; openings have none), every row counting with sign 1; or
// the stock ledger baseGoodsFlow (f: the real stock moves with their goods
// g, opening stock included, up to the end date and from the begin date
// when one is given; GoodsStr and ckStr restrict them, the operator's goods
// and, unless system option 2064 lifts them, warehouse rights apply; the
// types and the sign play no part).
enum class Source { Lines, ArapFlow, StockFlow };

// How a document line counts for a procedure: +1 or -1 by its document type.
// The exchanges keep their lines as the form sends them: the side that goes
// against the type's way (goods sent back to the supplier, goods a customer
// brings back) is stored negated, so both their sets count with +1.
struct TypeSign {
  int type;
  int sign;  // sign of the type's lines
};

// One output column: an SQL sum over the signed lines, or a quotient of two
// output columns (an average price).
struct Measure {
  QString name;        // the output field
  QString lineExpr;    // over the line l and its header a; summed as SUM(s * expr) unless unsigned
  bool signedSum = true;
  QString numerator;   // quotient: numerator / denominator of two earlier measures
  QString denominator;
  int decimals = 4;
  int scale = 1;       // a quotient is multiplied by it (100: a percentage)
  // A figure of the document header (its discount): summed once per
  // document and row, over the first of its lines the row takes.
  bool perDocument = false;
  // A per-document ledger's figure over its other output columns
  // ("Total - costTotal - youhuiTotal"), instead of lineExpr.
  QString ofMeasures;
};

// A choice the request's filter makes: ";key=N" adds conditions[N] over the
// line l and its header a (nothing for an empty text or an N out of range).
struct FilterChoice {
  QString key;
  QStringList conditions;
};

// A token of a scope key that restricts the lines: ";token=N" (N > 0) adds
// the condition with "%1" replaced by the set of N and its subtree in the
// tree table ("(SELECT ... WHERE ...)", over the line l and its header a).
struct ScopeToken {
  QString key;        // "ckStr"
  QString token;      // "rukuck"
  QString table;      // "baseCK"
  QString condition;  // "(l.itype = 0 OR l.IntoStock_id IN %1)"
};

struct StatsProcDecl {
  QString proc;                    // "PX_Get_SPJHTJ"
  Dimension dimension = Dimension::Goods;
  std::vector<TypeSign> types;     // the types that count; djStr narrows them
  std::vector<Measure> measures;
  QString filterMeasure = QStringLiteral("Qty");  // what ";qty=" tests
  std::vector<FilterChoice> choices;
  QString lineCondition;           // over l and a: only these lines count (empty: all)
  Source source = Source::Lines;
  bool rowsWithoutLines = false;   // rows of the level without lines too (balances of 0)
  bool leavesOnly = false;         // the rows are every leaf with lines, whatever the navigation
  bool memberById = false;         // the row key's ";id=N" lists that one row (a class sums its subtree)
  QStringList filterMeasures;      // ";qty=" tests whether all of these are 0 (instead of filterMeasure)
  bool positiveFilter = false;     // ";qty=1" keeps the rows above 0 (else those not 0)
  // The moves f of Source::StockFlow: a statement with the columns of
  // baseGoodsFlow it reads (goodsid, stockid, date, kind, qty, total,
  // fdwqty) and any of its own (empty: baseGoodsFlow itself).
  QString stockSource;
  // Numeric fields of the row's own record over the tree alias r, each
  // "expression AS name" ("r.costmode AS costMode").
  QStringList rowFields;
  std::vector<ScopeToken> tokens;
  // The rows by this measure, largest first (a ranking); empty: tree order.
  QString rankBy;
  // The flows of Source::ArapFlow: a statement of its own over the
  // documents (each row with billid, djType, date, wldw_id, zy_id and the
  // figures the measures read; billid 0 an opening), instead of djArapFlow.
  QString flows;
  // A row id 0 with this name for the lines without a member, at the top
  // level or in the whole list when the dimension key carries ";Other=1"
  // (empty: none).
  QString otherRow;
  // Text fields of the row's own record over the tree alias r, each
  // "expression AS name".
  QStringList textRowFields;
  // A goods row's quantity in its units, largest first ("2箱3个"), as the
  // text field fzqty after the measures: of the measure of this name (a
  // class row sums goods of different units and shows none). Empty: none.
  QString auxQty;
  // Two periods: the lines of BeginDate..EndDate and of the filter's
  // ";BeginDate_=..;EndDate_=.." count, and a measure's expression names
  // which one it sums with {period} or {comparison} (a condition over a).
  bool comparison = false;
};

struct LedgerProcDecl {
  QString proc;                    // "PX_Get_JHMXZB"
  std::vector<TypeSign> types;
  // The line's signed quantity goes into `inQty` (purchased, sold; a red
  // copy negative) or into `outQty` (returned: a type that counts negative,
  // the side of an exchange that goes against its type's way).
  QString inQty = QStringLiteral("Qty");
  QString outQty = QStringLiteral("Qty_");
  std::vector<Measure> measures;   // signed line values (quotients are not summed here)
  // Empty quantity names: no such column (the measures give the quantities).
  std::vector<FilterChoice> choices;
  std::vector<ScopeToken> tokens;
  // More output columns over l, a, the document type t (sysdjb), the
  // employee z and the department b ("l.ph AS ph"), and more joins.
  QStringList fields;
  QString joins;
  // The warehouse of the ck_ columns (empty: the line's warehouse).
  QString warehouseExpr;
  // One row per document instead of per line: the document with its
  // partner, employee, department and warehouse, the line measures summed
  // over the document's lines the request takes, a perDocument measure
  // (a header figure) taken once, signed as the first of those lines.
  // `fields` are then single "expression AS name" entries.
  bool perDocument = false;
  // A filter key naming the one document whose lines are listed
  // (";bill_id=N"; none or 0: no document).
  QString documentKey;
  QString lineCondition;           // over l and a: only these lines are listed (empty: all)
};

// A ledger whose measures give every figure (no split quantity columns);
// one row per document with perDocument.
LedgerProcDecl FiguresLedger(const char* proc, std::vector<TypeSign> types, bool perDocument = false);

// The latest purchase prices per goods and partner: price1 .. price7 the
// unit prices (amount after discount / quantity) of the latest lines first,
// MinPrice the lowest, avgPrice the amount over the quantity of all; neither
// reversed documents nor their red copies count, and djStr is not read.
// ";qty=0" lists the goods without such lines too (no partner, no prices).
struct RecentPriceProcDecl {
  QString proc;
  std::vector<TypeSign> types;
  QString lineCondition;  // over l and a
  int count = 7;
};

// A ledger of the stock moves (baseGoodsFlow, real stock) with the document
// of each: one row per move of a posted document in the request's dates,
// document types (djStr), goods and warehouse scopes and red filter, by
// date; incoming quantity `rkqty`, outgoing `ckqty` (both positive) of the
// quantity column, the move's signed value `costtotal`, its unit cost
// `costprice`. Opening stock (no document) is the ledger's opening balance,
// never a row.
struct StockLedgerProcDecl {
  QString proc;                               // "PX_Get_SPMXZB"
  QString qtyColumn = QStringLiteral("f.qty");  // "f.fdwqty": the auxiliary unit
  QString kind;  // the flow kind of the moves ('': real stock, "swck": the warehouse documents')
  // The partner of wldwStr (";id=N": N and its subtree) narrows the moves:
  // the goods held at partners (a partner flow kind, "ww").
  bool partnerScope = false;
};

// The conditions of Source::StockFlow over the moves f: real stock, the
// request's dates where it has them, GoodsStr and ckStr scopes, the
// operator's goods and (unless option 2064 lifts them) warehouse rights.
// Another flow kind ("swck") takes the place of real stock.
void StockFlowConditions(sqlite3* db, procs::Where& w, const ParamList& input, const QString& operatorId,
                         const QString& kind = QString());

// The figures of a purchase statistics row (goods or partner rows alike):
// quantities, amounts, tax, freight, cost, gifts and their average prices.
std::vector<Measure> PurchaseMeasures();

// Items of one year by month: one row per item in the declared order
// (xmName its caption), Total00 the year and Total01 .. Total12 the months,
// each the signed sum of the item's expression over the request's lines of
// that month (the year of ";year=" in filter); every item has its row, with
// 0 where nothing was sold. One statement.
struct MonthItemsProcDecl {
  QString proc;
  std::vector<TypeSign> types;
  struct Item {
    QString caption;
    QString lineExpr;  // over l and a, signed as the line's type
  };
  std::vector<Item> items;
};

// Run a request and return its packet.
QByteArray RunStats(sqlite3* db, const StatsProcDecl& decl, const ParamList& input, const QString& operatorId);
QByteArray RunLedger(sqlite3* db, const LedgerProcDecl& decl, const ParamList& input, const QString& operatorId);
// The receivable and payable ledger of the scopes of the request (wldwStr,
// zyStr ";id=N"): one row per posted document in the date range with its
// four signed changes (ysTotal, yfTotal, yushouTotal, yufuTotal), ";isred=1"
// without reversed documents and their red-word copies, ";orderby=0" by
// posting time, 1 by document date. One statement.
QByteArray RunArapLedger(sqlite3* db, const ParamList& input, const QString& operatorId);
QByteArray RunStockLedger(sqlite3* db, const StockLedgerProcDecl& decl, const ParamList& input, const QString& operatorId);
QByteArray RunRecentPrices(sqlite3* db, const RecentPriceProcDecl& decl, const ParamList& input, const QString& operatorId);
QByteArray RunMonthItems(sqlite3* db, const MonthItemsProcDecl& decl, const ParamList& input, const QString& operatorId);

// The conditions of a statistics request over its lines l and headers a
// (posted, the chosen types, dates, red filter, scopes and rights) and the
// sign of a line by its type, for procedures that sum lines their own way.
void RequestLineConditions(procs::Where& w, const std::vector<TypeSign>& types, const ParamList& input,
                           const QString& operatorId);
QString LineSign(const std::vector<TypeSign>& types);

// A measure of the line value as it is (not signed by the type), and a quotient of two earlier measures.
Measure UnsignedMeasure(const QString& name, const QString& expr);
Measure QuotientMeasure(const QString& name, const QString& numerator, const QString& denominator);

// The table and line expression of a dimension ("basegoods", "l.goodsid").
QString DimensionTable(Dimension d);
// The standard fields of a dimension's record over an alias ("g.id AS sp_id, g.code AS sp_spbh, ...").
QString MemberFields(Dimension d, const QString& alias);
// The name of a document type (an SQL expression over the type's expression).
QString TypeCaptions(const QString& type);
// The types of the sales and the purchase side (those that deal with a
// partner), as an SQL list "1,2,3,...".
QString PartnerSideTypes();

// The condition "row r lies in the subtree of class c" (r itself included)
// over two aliases of one tree table. It reads the class path as a list of
// ids, so it holds whether a path ends with the parent's id or the row's own.
QString InSubtree(const QString& rowAlias, const QString& classAlias);

}  // namespace tovrin::server::report
