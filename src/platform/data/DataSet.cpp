#include "platform/data/DataSet.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <numeric>

#include "platform/data/Filter.h"
#include "platform/data/Packet.h"
#include "platform/data/Table.h"
#include "platform/data/TextOrder.h"

namespace tovrin {

using data::Column;
using data::Store;

namespace {

QString formatValue(const Value& v, FieldType t) {
  if (v.isNull()) return QString();
  if (t == FieldType::Date) return v.toDateTime().date().toString(QStringLiteral("yyyy-MM-dd"));
  return v.toString();
}

[[noreturn]] void noField(const QString& name) { throw Error(QStringLiteral("字段 %1 不存在").arg(name)); }

// NaN sorts after every number, so the order stays a strict weak order.
int compareDoubles(double a, double b) {
  bool na = std::isnan(a), nb = std::isnan(b);
  if (na || nb) return na == nb ? 0 : (na ? 1 : -1);
  return a < b ? -1 : (a > b ? 1 : 0);
}

struct ResolvedKey {
  int field;
  bool desc;
};

}  // namespace

struct DataSet::Impl final : data::RowSource {
  data::Table t;
  std::deque<Field> fields;
  bool active = false;
  DataSetState state = DataSetState::Inactive;
  std::vector<uint32_t> view;
  int cur = -1;
  bool bof = true, eof = true;
  // editing
  std::vector<Value> buf;
  bool appending = false;
  int insertPos = 0;  // view position of an insert

  QString filterText;
  bool filtered = false;
  std::unique_ptr<data::Filter> filter;  // bound while active and filtered
  std::vector<SortKey> sortKeys;
  std::vector<ResolvedKey> keys;  // bound while active

  // ---- RowSource
  int fieldIndex(const QString& name) const override {
    for (size_t i = 0; i < t.defs.size(); ++i)
      if (t.defs[i].name == name) return int(i);
    for (size_t i = 0; i < t.defs.size(); ++i)
      if (t.defs[i].name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
  }
  FieldType fieldType(int f) const override { return t.defs[size_t(f)].type; }
  bool isNull(uint32_t row, int f) const override { return t.cols[size_t(f)].nulls[row] != 0; }
  int64_t intAt(uint32_t row, int f) const override { return t.cols[size_t(f)].ints[row]; }
  double doubleAt(uint32_t row, int f) const override { return t.cols[size_t(f)].dbls[row]; }
  QStringView textAt(uint32_t row, int f) const override { return t.cols[size_t(f)].text(row); }
  QString displayText(uint32_t row, int f) const override { return t.cols[size_t(f)].toText(row); }

  bool editing() const { return state == DataSetState::Edit || state == DataSetState::Insert; }
  bool hasRecord() const { return cur >= 0 && size_t(cur) < view.size(); }

  void checkActive() const { Check(active, QStringLiteral("数据集未打开")); }
  int checkField(int index) const {
    if (!(index >= 0 && size_t(index) < t.defs.size())) throw Error(QStringLiteral("字段序号 %1 超出范围").arg(index));
    return index;
  }
  uint32_t physOfView(int viewRow) const {
    if (!(active && viewRow >= 0 && size_t(viewRow) < view.size())) throw Error(QStringLiteral("记录 %1 超出范围").arg(viewRow + 1));
    return view[size_t(viewRow)];
  }
  int requireField(const QString& name) const {
    int i = fieldIndex(name);
    if (i < 0) noField(name);
    return i;
  }

  // Normalises v to what field f stores (raises when it does not convert).
  Value normalise(int f, const Value& v) const { return Column::convert(v, t.defs[size_t(f)]); }

  // ---- ordering
  int compareRows(const ResolvedKey& k, uint32_t a, uint32_t b) const {
    const Column& c = t.cols[size_t(k.field)];
    bool na = c.nulls[a] != 0, nb = c.nulls[b] != 0;
    int r = 0;
    if (na || nb) {
      r = na == nb ? 0 : (na ? -1 : 1);
    } else {
      switch (c.store) {
        case Store::Ints: r = c.ints[a] < c.ints[b] ? -1 : (c.ints[a] > c.ints[b] ? 1 : 0); break;
        case Store::Doubles: r = compareDoubles(c.dbls[a], c.dbls[b]); break;
        case Store::Text: r = data::compareText(c.text(a), c.text(b)); break;
        case Store::Bytes: {
          QByteArray x = c.blob(a), y = c.blob(b);
          r = x < y ? -1 : (y < x ? 1 : 0);
          break;
        }
      }
    }
    return k.desc ? -r : r;
  }
  bool rowLess(uint32_t a, uint32_t b) const {
    for (const ResolvedKey& k : keys) {
      int c = compareRows(k, a, b);
      if (c != 0) return c < 0;
    }
    return false;
  }

  void sortView() { sortRows(view); }

  // Puts the records in `rows` in the active order.
  void sortRows(std::vector<uint32_t>& view) const {
    if (keys.empty() || view.size() < 2) return;
    // texts: the weights of the first four characters as one number, so most
    // comparisons never touch the characters themselves
    std::vector<std::vector<uint64_t>> prefixes(keys.size());
    for (size_t k = 0; k < keys.size(); ++k) {
      const Column& c = t.cols[size_t(keys[k].field)];
      if (c.store != Store::Text) continue;
      std::vector<uint64_t>& p = prefixes[k];
      p.assign(t.rows, 0);
      for (uint32_t r : view) {
        uint32_t n = c.len[r] < 4 ? c.len[r] : 4;
        const char16_t* s = c.chars.data() + c.off[r];
        uint64_t v = 0;
        for (uint32_t i = 0; i < 4; ++i) v = (v << 16) | (i < n ? data::textWeight(s[i]) : 0);
        p[r] = v;
      }
    }
    std::stable_sort(view.begin(), view.end(), [&](uint32_t a, uint32_t b) {
      for (size_t k = 0; k < keys.size(); ++k) {
        const ResolvedKey& key = keys[k];
        int r;
        if (!prefixes[k].empty()) {
          const Column& c = t.cols[size_t(key.field)];
          bool na = c.nulls[a] != 0, nb = c.nulls[b] != 0;
          if (na || nb) {
            r = na == nb ? 0 : (na ? -1 : 1);
          } else {
            uint64_t pa = prefixes[k][a], pb = prefixes[k][b];
            r = pa < pb ? -1 : (pa > pb ? 1 : data::compareText(c.text(a), c.text(b)));
          }
          if (key.desc) r = -r;
        } else {
          r = compareRows(key, a, b);
        }
        if (r != 0) return r < 0;
      }
      return false;
    });
  }

  bool passes(uint32_t row) const { return !filtered || !filter || filter->matches(*this, row); }

  void rebuildView(bool keepRecord) {
    long keep = keepRecord && hasRecord() ? long(view[size_t(cur)]) : -1;
    view.clear();
    if (!active) {
      cur = -1;
      bof = eof = true;
      return;
    }
    if (filtered && filter) {
      view.reserve(t.rows / 4);
      for (uint32_t r = 0; r < t.rows; ++r)
        if (filter->matches(*this, r)) view.push_back(r);
    } else {
      view.resize(t.rows);
      std::iota(view.begin(), view.end(), 0u);
    }
    sortView();
    if (keep >= 0) {
      auto it = std::find(view.begin(), view.end(), uint32_t(keep));
      if (it != view.end()) {
        cur = int(it - view.begin());
        bof = eof = false;
        return;
      }
    }
    goFirst();
  }

  void goFirst() {
    cur = view.empty() ? -1 : 0;
    bof = true;
    eof = view.empty();
  }

  // Binds filter and ordering to the current fields; what no longer fits
  // (a field that is gone) is switched off.
  void bindViewRules() {
    filter.reset();
    if (filtered && !filterText.trimmed().isEmpty()) {
      try {
        filter = std::make_unique<data::Filter>(filterText, *this);
      } catch (const Error&) {
        filtered = false;
      }
    }
    keys.clear();
    for (const SortKey& k : sortKeys) {
      int f = fieldIndex(k.field);
      if (f < 0) {
        keys.clear();
        sortKeys.clear();
        break;
      }
      keys.push_back({f, k.descending});
    }
  }

  // Record `phys` was inserted physically: shift the view.
  void shiftAfterInsert(uint32_t phys) {
    for (uint32_t& v : view)
      if (v >= phys) ++v;
  }

  // Places physical record `phys` into the view after a post (sorted
  // position when ordered, else `pos`); removes it when the filter drops it.
  void placeInView(uint32_t phys, size_t pos) {
    if (!passes(phys)) {
      if (view.empty()) {
        goFirst();
      } else if (cur >= int(view.size())) {
        cur = int(view.size()) - 1;
      } else if (cur < 0) {
        cur = 0;
      }
      return;
    }
    if (!keys.empty()) {
      auto it = std::upper_bound(view.begin(), view.end(), phys,
                                 [&](uint32_t a, uint32_t b) { return rowLess(a, b); });
      pos = size_t(it - view.begin());
    }
    if (pos > view.size()) pos = view.size();
    view.insert(view.begin() + long(pos), phys);
    cur = int(pos);
    bof = eof = false;
  }

  // View position of the first record whose fields match the values.
  int find(const QString& fieldList, const std::vector<Value>& values, LocateOptions opt) const {
    QStringList names = fieldList.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& n : names) n = n.trimmed();
    names.removeAll(QString());
    Check(!names.isEmpty(), QStringLiteral("没有指定定位的字段"));
    Check(size_t(names.size()) == values.size(),
          QStringLiteral("定位的字段个数（%1）与值的个数（%2）不一致").arg(names.size()).arg(values.size()));
    if (!active) return -1;
    struct Key {
      int f = 0;
      Store store = Store::Ints;
      bool null = false;
      int64_t i = 0;
      double d = 0;
      QString s;
      QByteArray b;
    };
    std::vector<Key> ks;
    for (qsizetype k = 0; k < names.size(); ++k) {
      int f = requireField(names[k]);
      const Column& c = t.cols[size_t(f)];
      Key key;
      key.f = f;
      key.store = c.store;
      const Value& v = values[size_t(k)];
      if (c.store == Store::Text) {
        key.null = v.isNull();
        key.s = v.toString();
      } else {
        Value nv;
        try {
          nv = normalise(f, v);
        } catch (const Error&) {
          return -1;  // a value the field cannot hold matches nothing
        }
        key.null = nv.isNull();
        if (c.store == Store::Ints) {
          Column one(c.type);
          one.appendNull();
          one.set(0, nv, t.defs[size_t(f)]);
          key.i = one.ints[0];
        } else if (c.store == Store::Doubles) {
          key.d = nv.toDouble();
        } else {
          key.b = nv.toBytes();
        }
      }
      ks.push_back(std::move(key));
    }
    const Qt::CaseSensitivity cs = opt.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (size_t vi = 0; vi < view.size(); ++vi) {
      uint32_t r = view[vi];
      bool all = true;
      for (const Key& k : ks) {
        const Column& c = t.cols[size_t(k.f)];
        bool isNull = c.nulls[r] != 0;
        if (k.store == Store::Text) {
          // a null text matches an empty key
          QStringView s = isNull ? QStringView() : c.text(r);
          if (k.null) {
            all = isNull || s.isEmpty();
          } else if (opt.partialKey) {
            all = s.startsWith(k.s, cs);
          } else {
            all = s.size() == k.s.size() && s.compare(k.s, cs) == 0;
          }
        } else if (k.null || isNull) {
          all = k.null && isNull;
        } else if (k.store == Store::Ints) {
          all = c.ints[r] == k.i;
        } else if (k.store == Store::Doubles) {
          all = c.dbls[r] == k.d;
        } else {
          all = c.blob(r) == k.b;
        }
        if (!all) break;
      }
      if (all) return int(vi);
    }
    return -1;
  }
};

// ============================================================ Field

const QString& Field::name() const { return ds_->d_->t.defs[size_t(index_)].name; }
FieldType Field::type() const { return ds_->d_->t.defs[size_t(index_)].type; }

bool Field::isNull() const { return value().isNull(); }

Value Field::value() const {
  const DataSet::Impl& d = *ds_->d_;
  if (d.editing()) return d.buf[size_t(index_)];
  if (!d.active || !d.hasRecord()) return Value();
  return d.t.cols[size_t(index_)].value(d.view[size_t(d.cur)]);
}

QString Field::asString() const {
  const DataSet::Impl& d = *ds_->d_;
  if (!d.editing() && d.active && d.hasRecord()) return d.t.cols[size_t(index_)].toText(d.view[size_t(d.cur)]);
  return formatValue(value(), type());
}

int64_t Field::asInteger() const { return value().toInt(); }
double Field::asFloat() const { return value().toDouble(); }
Money Field::asMoney() const { return value().toMoney(); }
bool Field::asBoolean() const { return value().toBool(); }
QDateTime Field::asDateTime() const { return value().toDateTime(); }

void Field::setValue(const Value& v) {
  DataSet::Impl& d = *ds_->d_;
  if (!d.editing()) throw Error(QStringLiteral("数据集不在编辑或插入状态，不能修改字段 %1").arg(name()));
  d.buf[size_t(index_)] = d.normalise(index_, v);
}

void Field::clear() { setValue(Value()); }

// ============================================================ DataSet

DataSet::DataSet() : d_(std::make_unique<Impl>()) {}
DataSet::~DataSet() = default;

void DataSet::syncFields() {
  while (d_->fields.size() < d_->t.defs.size()) d_->fields.push_back(Field(this, int(d_->fields.size())));
  while (d_->fields.size() > d_->t.defs.size()) d_->fields.pop_back();
}

const std::vector<FieldDef>& DataSet::fieldDefs() const { return d_->t.defs; }

void DataSet::addFieldDef(const QString& name, FieldType type, int size, bool required) {
  if (d_->active) throw Error(QStringLiteral("数据集已打开，不能增加字段 %1").arg(name));
  Check(!name.trimmed().isEmpty(), QStringLiteral("字段名不能为空"));
  if (name.toUtf8().size() > 0xFFFF) throw Error(QStringLiteral("字段名过长（%1 个字符）").arg(name.size()));
  if (!(data::validFieldType(int(type)))) throw Error(QStringLiteral("字段 %1 的类型无效").arg(name));
  if (!(d_->fieldIndex(name) < 0)) throw Error(QStringLiteral("字段 %1 已存在").arg(name));
  d_->t.defs.push_back(FieldDef{name, type, size < 0 ? 0 : size, required});
  syncFields();
}

void DataSet::clearFieldDefs() {
  Check(!d_->active, QStringLiteral("数据集已打开，不能清除字段定义"));
  d_->t.defs.clear();
  d_->t.cols.clear();
  syncFields();
}

int DataSet::fieldCount() const { return int(d_->t.defs.size()); }

Field& DataSet::field(int index) { return d_->fields[size_t(d_->checkField(index))]; }

Field* DataSet::findField(const QString& name) {
  int i = d_->fieldIndex(name);
  return i < 0 ? nullptr : &d_->fields[size_t(i)];
}

Field& DataSet::fieldByName(const QString& name) {
  Field* f = findField(name);
  if (!f) noField(name);
  return *f;
}

int DataSet::fieldIndex(const QString& name) const { return d_->fieldIndex(name); }

QStringList DataSet::fieldNames() const {
  QStringList out;
  for (const FieldDef& f : d_->t.defs) out << f.name;
  return out;
}

void DataSet::createDataSet() {
  d_->t.resetColumns();
  d_->active = true;
  d_->state = DataSetState::Browse;
  d_->buf.clear();
  d_->bindViewRules();
  d_->rebuildView(false);
}

void DataSet::open() {
  if (!d_->active) createDataSet();
}

void DataSet::close() {
  d_->t.resetColumns();
  d_->active = false;
  d_->state = DataSetState::Inactive;
  d_->buf.clear();
  d_->filter.reset();
  d_->keys.clear();
  d_->rebuildView(false);
}

bool DataSet::active() const { return d_->active; }
DataSetState DataSet::state() const { return d_->state; }

void DataSet::emptyDataSet() {
  d_->checkActive();
  d_->t.resetColumns();
  d_->state = DataSetState::Browse;
  d_->buf.clear();
  d_->rebuildView(false);
}

void DataSet::clear() {
  close();
  d_->t.defs.clear();
  d_->t.cols.clear();
  syncFields();
}

int DataSet::recordCount() const { return d_->active ? int(d_->view.size()) : 0; }
int DataSet::recNo() const { return d_->hasRecord() ? d_->cur + 1 : 0; }

void DataSet::setRecNo(int recNo) {
  if (d_->editing()) post();
  if (d_->view.empty()) return;
  int n = int(d_->view.size());
  d_->cur = std::clamp(recNo, 1, n) - 1;
  d_->bof = d_->eof = false;
}

void DataSet::first() {
  if (d_->editing()) post();
  d_->goFirst();
}

void DataSet::last() {
  if (d_->editing()) post();
  d_->cur = int(d_->view.size()) - 1;
  d_->eof = true;
  d_->bof = d_->view.empty();
}

void DataSet::next() {
  if (d_->editing()) post();
  if (d_->cur + 1 < int(d_->view.size())) {
    ++d_->cur;
    d_->bof = d_->eof = false;
  } else {
    d_->eof = true;
  }
}

void DataSet::prior() {
  if (d_->editing()) post();
  if (d_->cur > 0) {
    --d_->cur;
    d_->bof = d_->eof = false;
  } else {
    d_->bof = true;
  }
}

bool DataSet::eof() const { return d_->eof || d_->view.empty(); }
bool DataSet::bof() const { return d_->bof || d_->view.empty(); }

void DataSet::append() {
  d_->checkActive();
  if (d_->editing()) post();
  Check(!d_->t.defs.empty(), QStringLiteral("数据集没有字段，不能增加记录"));
  d_->buf.assign(d_->t.defs.size(), Value());
  d_->appending = true;
  d_->state = DataSetState::Insert;
}

void DataSet::insert() {
  d_->checkActive();
  if (d_->editing()) post();
  Check(!d_->t.defs.empty(), QStringLiteral("数据集没有字段，不能增加记录"));
  d_->buf.assign(d_->t.defs.size(), Value());
  d_->appending = !d_->hasRecord();
  d_->insertPos = d_->hasRecord() ? d_->cur : 0;
  d_->state = DataSetState::Insert;
}

void DataSet::edit() {
  d_->checkActive();
  if (d_->editing()) return;
  Check(d_->hasRecord(), QStringLiteral("没有可编辑的记录"));
  uint32_t r = d_->view[size_t(d_->cur)];
  d_->buf.resize(d_->t.defs.size());
  for (size_t f = 0; f < d_->t.defs.size(); ++f) d_->buf[f] = d_->t.cols[f].value(r);
  d_->state = DataSetState::Edit;
}

void DataSet::post() {
  Impl& d = *d_;
  if (!d.editing()) return;
  for (size_t f = 0; f < d.t.defs.size(); ++f)
    if (d.t.defs[f].required && d.buf[f].isNull()) throw Error(QStringLiteral("字段 %1 必须有值").arg(d.t.defs[f].name));
  if (d.state == DataSetState::Insert) {
    uint32_t phys;
    size_t pos;
    if (d.appending) {
      phys = d.t.rows;
      pos = d.view.size();
      for (Column& c : d.t.cols) c.appendNull();
    } else {
      pos = size_t(d.insertPos);
      phys = pos < d.view.size() ? d.view[pos] : d.t.rows;
      for (Column& c : d.t.cols) c.insertNull(phys);
      d.shiftAfterInsert(phys);
    }
    ++d.t.rows;
    for (size_t f = 0; f < d.t.defs.size(); ++f) d.t.cols[f].set(phys, d.buf[f], d.t.defs[f]);
    d.state = DataSetState::Browse;
    d.buf.clear();
    d.placeInView(phys, pos);
  } else {
    size_t pos = size_t(d.cur);
    uint32_t phys = d.view[pos];
    // (a field left as it was is not written: a column shared with another
    // stays shared)
    for (size_t f = 0; f < d.t.defs.size(); ++f)
      if (!(Column::convert(d.buf[f], d.t.defs[f]) == d.t.cols[f].value(phys))) d.t.cols[f].set(phys, d.buf[f], d.t.defs[f]);
    d.state = DataSetState::Browse;
    d.buf.clear();
    d.view.erase(d.view.begin() + long(pos));
    d.placeInView(phys, pos);
  }
}

void DataSet::cancel() {
  if (!d_->editing()) return;
  d_->state = DataSetState::Browse;
  d_->buf.clear();
}

void DataSet::deleteRecord() {
  Impl& d = *d_;
  d.checkActive();
  if (d.state == DataSetState::Insert) {
    cancel();
    return;
  }
  cancel();
  Check(d.hasRecord(), QStringLiteral("没有可删除的记录"));
  uint32_t phys = d.view[size_t(d.cur)];
  for (Column& c : d.t.cols) c.erase(phys);
  --d.t.rows;
  d.view.erase(d.view.begin() + d.cur);
  for (uint32_t& v : d.view)
    if (v > phys) --v;
  if (d.view.empty()) {
    d.goFirst();
  } else if (d.cur >= int(d.view.size())) {
    d.cur = int(d.view.size()) - 1;
    d.eof = true;
  }
}

void DataSet::appendRecord(const std::vector<Value>& values) {
  append();
  try {
    size_t n = std::min(values.size(), d_->t.defs.size());
    for (size_t i = 0; i < n; ++i) d_->fields[i].setValue(values[i]);
    post();
  } catch (...) {
    cancel();
    throw;
  }
}

Value DataSet::cell(int viewRow, int fieldIndex) const {
  uint32_t r = d_->physOfView(viewRow);
  return d_->t.cols[size_t(d_->checkField(fieldIndex))].value(r);
}

void DataSet::setCell(int viewRow, int fieldIndex, const Value& v) {
  Check(d_->state == DataSetState::Browse, QStringLiteral("数据集正在编辑，不能直接修改单元格"));
  uint32_t r = d_->physOfView(viewRow);
  int f = d_->checkField(fieldIndex);
  d_->t.cols[size_t(f)].set(r, v, d_->t.defs[size_t(f)]);
}

bool DataSet::cellIsNull(int viewRow, int fieldIndex) const {
  uint32_t r = d_->physOfView(viewRow);
  return d_->t.cols[size_t(d_->checkField(fieldIndex))].isNull(r);
}

QString DataSet::cellText(int viewRow, int fieldIndex) const {
  uint32_t r = d_->physOfView(viewRow);
  return d_->t.cols[size_t(d_->checkField(fieldIndex))].toText(r);
}

bool DataSet::cellCalendarMs(int viewRow, int fieldIndex, int64_t* ms) const {
  const uint32_t r = d_->physOfView(viewRow);
  const data::Column& c = d_->t.cols[size_t(d_->checkField(fieldIndex))];
  if ((c.type != FieldType::Date && c.type != FieldType::DateTime) || c.isNull(r)) return false;
  *ms = c.ints[r];
  return true;
}

bool DataSet::locate(const QString& fields, const std::vector<Value>& values, LocateOptions opt) {
  if (d_->editing()) post();
  int i = d_->find(fields, values, opt);
  if (i < 0) return false;
  d_->cur = i;
  d_->bof = d_->eof = false;
  return true;
}

Value DataSet::lookup(const QString& keyFields, const std::vector<Value>& keyValues, const QString& resultField) const {
  int rf = d_->requireField(resultField.trimmed());
  int i = d_->find(keyFields, keyValues, {});
  if (i < 0) return Value();
  return d_->t.cols[size_t(rf)].value(d_->view[size_t(i)]);
}

void DataSet::setFilter(const QString& expression) {
  Impl& d = *d_;
  std::unique_ptr<data::Filter> bound;
  if (!expression.trimmed().isEmpty()) {
    if (d.active && d.filtered)
      bound = std::make_unique<data::Filter>(expression, d);
    else
      data::Filter::check(expression);
  }
  if (d.editing()) post();
  d.filterText = expression;
  d.filter = std::move(bound);
  if (d.active && d.filtered) d.rebuildView(false);
}

const QString& DataSet::filter() const { return d_->filterText; }

void DataSet::setFiltered(bool on) {
  Impl& d = *d_;
  if (on == d.filtered && (!on || d.filter || !d.active || d.filterText.trimmed().isEmpty())) return;
  std::unique_ptr<data::Filter> bound;
  if (on && d.active && !d.filterText.trimmed().isEmpty()) bound = std::make_unique<data::Filter>(d.filterText, d);
  if (d.editing()) post();
  d.filtered = on;
  d.filter = std::move(bound);
  if (d.active) d.rebuildView(false);
}

bool DataSet::filtered() const { return d_->filtered; }

void DataSet::setIndexFieldNames(const QString& fields) {
  std::vector<SortKey> keys;
  for (const QString& part : fields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    QString p = part.trimmed();
    if (p.isEmpty()) continue;
    SortKey k;
    if (p.startsWith(QLatin1Char('-'))) {
      k.descending = true;
      p = p.mid(1).trimmed();
    }
    k.field = p;
    keys.push_back(k);
  }
  sort(keys);
}

void DataSet::sort(const std::vector<SortKey>& keys) {
  Impl& d = *d_;
  std::vector<ResolvedKey> resolved;
  for (const SortKey& k : keys) {
    int f = d.fieldIndex(k.field);
    if (f < 0 && (d.active || !d.t.defs.empty())) noField(k.field);
    resolved.push_back({f, k.descending});
  }
  if (d.editing()) post();
  d.sortKeys = keys;
  if (d.active) {
    d.keys = resolved;
    d.rebuildView(true);
  }
}

namespace {
template <class F>
void forEachValue(const DataSet::Impl& d, int f, F&& fn) {
  const Column& c = d.t.cols[size_t(f)];
  for (uint32_t r : d.view)
    if (!c.nulls[r]) fn(c, r);
}
}  // namespace

double DataSet::sum(const QString& field) const {
  int f = d_->requireField(field);
  const Column& col = d_->t.cols[size_t(f)];
  double s = 0;
  if (!d_->active) return 0;
  if (col.type == FieldType::Money) {
    return sumMoney(field).toDouble();
  } else if (col.store == Store::Ints) {
    __int128 si = 0;  // wide: a sum of 64-bit values does not overflow
    forEachValue(*d_, f, [&](const Column& c, uint32_t r) { si += c.ints[r]; });
    s = double(si);
  } else if (col.store == Store::Doubles) {
    forEachValue(*d_, f, [&](const Column& c, uint32_t r) { s += c.dbls[r]; });
  } else {
    forEachValue(*d_, f, [&](const Column& c, uint32_t r) { s += c.value(r).toDouble(); });
  }
  return s;
}

Money DataSet::sumMoney(const QString& field) const {
  int f = d_->requireField(field);
  if (!d_->active) return Money();
  const Column& col = d_->t.cols[size_t(f)];
  __int128 raw = 0;
  if (col.type == FieldType::Money) {
    forEachValue(*d_, f, [&](const Column& c, uint32_t r) { raw += c.ints[r]; });
  } else {
    forEachValue(*d_, f, [&](const Column& c, uint32_t r) { raw += c.value(r).toMoney().raw(); });
  }
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  if (!(raw <= kMax && raw >= -kMax)) throw Error(QStringLiteral("字段 %1 的合计超出金额的范围").arg(field));
  return Money::fromRaw(int64_t(raw));
}

int DataSet::count(const QString& field) const {
  int f = d_->requireField(field);
  if (!d_->active) return 0;
  int n = 0;
  forEachValue(*d_, f, [&](const Column&, uint32_t) { ++n; });
  return n;
}

Value DataSet::min(const QString& field) const {
  int f = d_->requireField(field);
  if (!d_->active) return Value();
  long best = -1;
  ResolvedKey k{f, false};
  forEachValue(*d_, f, [&](const Column&, uint32_t r) {
    if (best < 0 || d_->compareRows(k, r, uint32_t(best)) < 0) best = long(r);
  });
  return best < 0 ? Value() : d_->t.cols[size_t(f)].value(uint32_t(best));
}

Value DataSet::max(const QString& field) const {
  int f = d_->requireField(field);
  if (!d_->active) return Value();
  long best = -1;
  ResolvedKey k{f, false};
  forEachValue(*d_, f, [&](const Column&, uint32_t r) {
    if (best < 0 || d_->compareRows(k, r, uint32_t(best)) > 0) best = long(r);
  });
  return best < 0 ? Value() : d_->t.cols[size_t(f)].value(uint32_t(best));
}

double DataSet::average(const QString& field) const {
  int n = count(field);
  return n == 0 ? 0.0 : sum(field) / n;
}

void DataSet::copyStructure(const DataSet& from) {
  std::vector<FieldDef> defs = from.d_->t.defs;
  close();
  d_->t.defs = std::move(defs);
  d_->t.cols.clear();
  syncFields();
}

void DataSet::copyFrom(const DataSet& from) {
  // through a packet-free copy of the visible records, in view order
  data::Table fresh;
  fresh.defs = from.d_->t.defs;
  fresh.resetColumns();
  if (from.d_->active) {
    const std::vector<uint32_t>& order = from.d_->view;
    for (size_t f = 0; f < fresh.defs.size(); ++f) {
      const Column& src = from.d_->t.cols[f];
      Column& dst = fresh.cols[f];
      dst.reserve(order.size());
      // (the new column's own vectors, taken once for the whole copy)
      std::vector<uint8_t>& nulls = dst.nulls.edit();
      std::vector<int64_t>& ints = dst.ints.edit();
      std::vector<double>& dbls = dst.dbls.edit();
      std::vector<uint32_t>& offs = dst.off.edit();
      std::vector<uint32_t>& lens = dst.len.edit();
      std::vector<char16_t>& chars = dst.chars.edit();
      std::vector<char>& bytes = dst.bytes.edit();
      for (uint32_t r : order) {
        nulls.push_back(src.nulls[r]);
        switch (src.store) {
          case Store::Ints: ints.push_back(src.ints[r]); break;
          case Store::Doubles: dbls.push_back(src.dbls[r]); break;
          case Store::Text:
            offs.push_back(uint32_t(chars.size()));
            lens.push_back(src.len[r]);
            chars.insert(chars.end(), src.chars.begin() + src.off[r], src.chars.begin() + src.off[r] + src.len[r]);
            break;
          case Store::Bytes:
            offs.push_back(uint32_t(bytes.size()));
            lens.push_back(src.len[r]);
            bytes.insert(bytes.end(), src.bytes.begin() + src.off[r], src.bytes.begin() + src.off[r] + src.len[r]);
            break;
        }
      }
    }
    fresh.rows = uint32_t(order.size());
  }
  d_->t = std::move(fresh);
  syncFields();
  d_->active = true;
  d_->state = DataSetState::Browse;
  d_->buf.clear();
  d_->bindViewRules();
  d_->rebuildView(false);
}

QByteArray DataSet::toPacket() const {
  if (!d_->active) {
    data::Table empty;
    empty.defs = d_->t.defs;
    empty.resetColumns();
    return data::encodeTable(empty, nullptr);
  }
  if (!d_->filtered || !d_->filter) return data::encodeTable(d_->t, &d_->view);
  // a filter hides records from the view, not from the content
  std::vector<uint32_t> all(d_->t.rows);
  std::iota(all.begin(), all.end(), 0u);
  d_->sortRows(all);
  return data::encodeTable(d_->t, &all);
}

QByteArray DataSet::toFilteredPacket() const {
  if (!d_->active) return toPacket();
  return data::encodeTable(d_->t, &d_->view);
}

void DataSet::loadFromPacket(const QByteArray& packet) {
  loadTable(data::decodeTable(packet));  // raises before anything changes
}

void DataSet::loadTable(data::Table&& table) {
  d_->t = std::move(table);
  syncFields();
  d_->active = true;
  d_->state = DataSetState::Browse;
  d_->buf.clear();
  d_->bindViewRules();
  d_->rebuildView(false);
}

const data::Table& DataSet::storage() const { return d_->t; }
uint32_t DataSet::storedRecord(int viewRow) const { return d_->view.at(size_t(viewRow)); }

size_t DataSet::memoryBytes() const {
  size_t n = sizeof(Impl) + d_->view.capacity() * sizeof(uint32_t);
  for (const Column& c : d_->t.cols) n += c.memoryBytes();
  for (const FieldDef& f : d_->t.defs) n += sizeof(FieldDef) + size_t(f.name.capacity()) * 2;
  return n;
}

void AddFieldDef(DataSet& ds, const QString& name, FieldType type, int size) {
  QString n = name;
  while (ds.fieldIndex(n) >= 0) n.prepend(QLatin1Char('_'));
  if (type == FieldType::String && size == 0) size = 8000;
  ds.addFieldDef(n, type, size, false);
}

QByteArray TextRowsPacket(const QStringList& fields, const std::vector<QStringList>& rows, int width) {
  DataSet ds;
  for (const QString& f : fields) ds.addFieldDef(f, FieldType::String, width);
  ds.createDataSet();
  for (const QStringList& r : rows) {
    std::vector<Value> v;
    for (const QString& t : r) v.emplace_back(t);
    ds.appendRecord(v);
  }
  return ds.toPacket();
}

}  // namespace tovrin
