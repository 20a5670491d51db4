#pragma once
// Pieces the parts of the document service share: the type table's rows,
// the column catalog of the document tables, number parsing and small
// look-ups. Internal to src/appserver/service.
#include <QString>
#include <QStringList>
#include <vector>

#include "appserver/SqlUtil.h"

struct sqlite3;

namespace tovrin::server::bills::detail {

inline Value V(qint64 v) { return Value(int64_t(v)); }
inline Value D(double v) { return Value(v); }

double Num(const QString& s);
qint64 Int(const QString& s);
double R4(double v);
inline constexpr double kEps = 1e-9;

// ---- the type table

struct TypeInfo {
  int type;
  int module;
  const char* caption;
  int dir;    // 1 in, -1 out, 2 transfer, 3 assembly (first line set out, second in)
  char side;  // PartnerSide
  int sign;
};

const TypeInfo* FindType(int t);
// Types whose goods come in at the price on the line (the others at the
// moving average of the warehouse).
bool PricedIn(int t);
// Types that need a partner.
bool NeedsPartner(int t);

// ---- the column catalog

struct Column {
  QString name;
  bool text = false;
  bool integer = false;
};

struct Catalog {
  std::vector<Column> header, lines, accounts;
  QStringList headerNames, lineNames;
};

const Catalog& Columns(sqlite3* db);
// The index of a djList column (case-insensitive); -1 when there is none.
int LineIx(const Catalog& cat, const char* name);

// Header and line columns the server owns: a client's value is ignored.
bool ServerOwnedHeader(const QString& lower);
bool ServerOwnedLine(const QString& lower);

// The value a client sent for a column. A number column takes an empty
// text as nothing; what ClientNumber refuses is refused naming `where`
// (the line or the header) and the column.
Value ColumnValue(const Column& c, const QString& raw, bool unescape, const QString& where);
// The caption a refusal names a column by (its own name when it has none).
QString ColumnCaption(const QString& column);

// ---- look-ups

QString Today();
QString Now();
QString SysDataText(sqlite3* db, const QString& name);
qint64 SysDataById(sqlite3* db, qint64 id);
QString NameOf(sqlite3* db, const char* table, qint64 id);
bool Exists(sqlite3* db, const char* table, qint64 id);
// A record of a tree table a document names: found (not deleted), and a
// class when it holds members.
struct TreeRecord {
  bool found = false;
  bool isClass = false;
  QString name;
};
TreeRecord RecordOf(sqlite3* db, const char* table, qint64 id);

}  // namespace tovrin::server::bills::detail
