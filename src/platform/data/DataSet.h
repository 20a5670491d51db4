#pragma once
// The client dataset: an in-memory table with field definitions, a cursor,
// editing, locate, filters, ordering and aggregates. It reads and writes its
// whole content as a data packet (see Packet.h). Grids show it, code walks it.
//
// Storage is by column; filtering and ordering only change the view (a list
// of physical record numbers), so both stay fast on 100,000 records.
//
// Behaviour worth knowing:
// - Moving the cursor, append/insert, locate, filter and order changes post a
//   pending edit first; toPacket, toFilteredPacket and copyFrom take the posted records
//   only.
// - Texts order and compare in GBK byte order (platform/data/TextOrder.h),
//   case-sensitively; nulls sort first (last when descending).
// - In filters and locate a null text counts as an empty text (so
//   "pz_caption = ''" finds both); "is null" still tells them apart.
// - A posted record takes its place in the active order and leaves the view
//   when the filter no longer passes it; setCell changes neither.
// - When a new packet or copy lacks a field the filter or the order names,
//   that filter (filtered() becomes false) or order is switched off.
// - Date fields hold the day only; date-times are local calendar times.
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "common/Error.h"
#include "platform/data/Value.h"

namespace tovrin {

namespace data {
struct Table;
}

enum class FieldType : uint8_t { String = 1, Integer, Float, Money, Boolean, Date, DateTime, Memo, Blob };

struct FieldDef {
  QString name;
  FieldType type = FieldType::String;
  int size = 0;  // text fields: characters (0 = unlimited)
  bool required = false;
};

class DataSet;

// A field of a dataset, bound to the dataset's current record.
class Field {
 public:
  const QString& name() const;
  FieldType type() const;
  int index() const { return index_; }

  bool isNull() const;
  Value value() const;
  QString asString() const;    // null reads as ""
  int64_t asInteger() const;   // null or non-number reads as 0
  double asFloat() const;
  Money asMoney() const;
  bool asBoolean() const;
  QDateTime asDateTime() const;

  // Writing needs the dataset in edit or insert state (raises otherwise).
  void setValue(const Value& v);
  void clear();  // sets null

 private:
  friend class DataSet;
  Field(DataSet* ds, int index) : ds_(ds), index_(index) {}
  DataSet* ds_;
  int index_;
};

enum class DataSetState : uint8_t { Inactive, Browse, Edit, Insert };

struct LocateOptions {
  bool caseInsensitive = false;
  bool partialKey = false;  // text fields match by prefix
};

struct SortKey {
  QString field;
  bool descending = false;
};

class DataSet {
 public:
  DataSet();
  ~DataSet();
  DataSet(const DataSet&) = delete;
  DataSet& operator=(const DataSet&) = delete;

  // ---- structure
  const std::vector<FieldDef>& fieldDefs() const;
  // Adds a definition while the dataset is closed (raises when open or when the
  // name exists).
  void addFieldDef(const QString& name, FieldType type, int size = 0, bool required = false);
  void clearFieldDefs();
  int fieldCount() const;
  Field& field(int index);
  Field* findField(const QString& name);  // ignoring case; nullptr when absent
  Field& fieldByName(const QString& name);  // raises "字段 <name> 不存在"
  int fieldIndex(const QString& name) const;  // -1 when absent
  QStringList fieldNames() const;

  // ---- state
  void createDataSet();  // opens an empty dataset on the field definitions
  void open();           // same as createDataSet when never filled
  void close();          // drops the records, keeps the definitions
  bool active() const;
  DataSetState state() const;
  void emptyDataSet();   // removes every record, stays open
  void clear();          // closes and drops the definitions

  // ---- cursor (over the filtered, ordered view)
  int recordCount() const;
  int recNo() const;           // 1-based; 0 when empty
  void setRecNo(int recNo);    // 1-based
  void first();
  void last();
  void next();
  void prior();
  bool eof() const;
  bool bof() const;
  bool isEmpty() const { return recordCount() == 0; }

  // ---- editing
  void append();   // new record at the end, state Insert
  void insert();   // new record before the current one, state Insert
  void edit();
  void post();     // raises for a required field left null
  void cancel();
  void deleteRecord();
  // append + set each field by position + post
  void appendRecord(const std::vector<Value>& values);

  // ---- direct access for grids and bulk work (view row 0-based)
  Value cell(int viewRow, int fieldIndex) const;
  void setCell(int viewRow, int fieldIndex, const Value& v);  // Browse state only
  bool cellIsNull(int viewRow, int fieldIndex) const;
  // The cell as Field::asString shows it (null "", dates "yyyy-MM-dd").
  QString cellText(int viewRow, int fieldIndex) const;
  // A date or date-time cell as local calendar milliseconds (Julian day *
  // 86,400,000 + milliseconds of the day), without building a date-time;
  // false for a null cell or a field of another type.
  bool cellCalendarMs(int viewRow, int fieldIndex, int64_t* ms) const;

  // ---- search
  // fields separated by ';'; one value per field
  bool locate(const QString& fields, const std::vector<Value>& values, LocateOptions opt = {});
  Value lookup(const QString& keyFields, const std::vector<Value>& keyValues, const QString& resultField) const;

  // ---- filter: =, <>, <, >, <=, >=, and, or, not, (), 'text', numbers,
  // in (...), like with %, is null / is not null. A bad expression raises
  // Error naming the position; the previous filter stays.
  void setFilter(const QString& expression);
  const QString& filter() const;
  void setFiltered(bool on);
  bool filtered() const;

  // ---- ordering (stable); "a;b" for setIndexFieldNames, "-" prefix or
  // explicit SortKey for descending. Empty = physical order.
  void setIndexFieldNames(const QString& fields);
  void sort(const std::vector<SortKey>& keys);

  // ---- aggregates over the filtered records
  double sum(const QString& field) const;
  Money sumMoney(const QString& field) const;
  int count(const QString& field) const;  // non-null values
  Value min(const QString& field) const;
  Value max(const QString& field) const;
  double average(const QString& field) const;

  // ---- copying
  void copyStructure(const DataSet& from);  // closes, takes the definitions
  void copyFrom(const DataSet& from);       // structure and the filtered, ordered records

  // ---- packets
  // Every record, in the active order (a filter does not leave records out).
  QByteArray toPacket() const;
  // Only the records the filter lets through, in view order.
  QByteArray toFilteredPacket() const;
  // Replaces structure and content; on a malformed packet raises Error and
  // leaves the dataset unchanged.
  void loadFromPacket(const QByteArray& packet);
  // Replaces structure and content with columns built elsewhere (readers of
  // result sets fill them straight, see platform/data/Table.h).
  void loadTable(data::Table&& table);

  // For bulk readers of the platform (grids): the stored columns and the
  // stored record of a view row (0-based); posted records only, valid
  // until the dataset changes.
  const data::Table& storage() const;
  uint32_t storedRecord(int viewRow) const;

  // Bytes held by the loaded content (columns, view, definitions).
  size_t memoryBytes() const;

  struct Impl;

 private:
  friend class Field;
  void syncFields();
  std::unique_ptr<Impl> d_;
};

// Adds a field definition to a dataset that is not yet created: the name is
// made unique by prefixing "_" while it already exists, the field is not
// required, and a text field of size 0 gets size 8000.
void AddFieldDef(DataSet& ds, const QString& name, FieldType type, int size);

// The packet of a dataset of text fields (each `width` wide) holding `rows`,
// each row's texts in the order of `fields`.
QByteArray TextRowsPacket(const QStringList& fields, const std::vector<QStringList>& rows, int width = 60);

}  // namespace tovrin
