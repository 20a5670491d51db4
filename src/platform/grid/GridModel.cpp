#include "platform/grid/GridModel.h"

#include <QDateTime>
#include <QFont>
#include <algorithm>
#include <atomic>
#include <thread>
#include <limits>
#include <numeric>

#include "common/Error.h"
#include "platform/data/DataSet.h"
#include "platform/data/Table.h"
#include "platform/data/TextOrder.h"
#include "platform/grid/NumberFormat.h"

namespace tovrin {

namespace {
bool textBlank(const Value& v) {
  if (v.isNull()) return true;
  if (v.kind() == Value::Kind::Text) return v.toString().trimmed().isEmpty();
  return false;
}
}  // namespace

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}
GridModel::~GridModel() = default;

void GridModel::beginUpdate() {
  if (updating_++ == 0) beginResetModel();
}

void GridModel::endUpdate() {
  if (updating_ == 0) return;
  if (--updating_ == 0) {
    rebuildOrder();
    footersDirty_ = true;
    endResetModel();
    if (structurePending_) {
      structurePending_ = false;
      emit structureChanged();
    }
    emit footersChanged();
  }
}

void GridModel::structureTouched() {
  if (updating_ > 0) structurePending_ = true;  // told once, when the update ends
  else emit structureChanged();
}

// ---------------------------------------------------------------- structure

void GridModel::resetStructure() {
  beginUpdate();
  bands_.clear();
  columns_.clear();
  byName_.clear();
  cells_.clear();
  records_ = 0;
  filters_.clear();
  fieldOf_.clear();
  sortCol_ = -1;
  structurePending_ = true;
  endUpdate();
}

int GridModel::addBand(const QString& caption, int width) {
  bands_.push_back(GridBand{caption, width, width > 0});
  structureTouched();
  return int(bands_.size()) - 1;
}

int GridModel::addColumn(const QString& taggedCaption, const QString& fieldName, bool editable, int width,
                         int band) {
  auto col = std::make_unique<GridColumn>();
  col->taggedCaption = taggedCaption;
  col->tags = ParseCaptionTags(taggedCaption);
  col->fieldName = fieldName.isEmpty() ? col->tags.caption : fieldName;
  col->editable = editable;
  col->band = std::max(0, band);
  if (width > 0) {
    col->width = std::max(width, MinColumnWidth(col->tags.caption));
    col->visible = !col->tags.hiddenAtStart;
    col->tag = col->tags.hiddenAtStart ? 110 : 111;
  } else {
    col->width = 0;
    col->visible = false;
    col->tag = -1;
  }
  if (col->isNumber() || col->tags.caption.contains(QStringLiteral("额")) ||
      col->tags.caption.contains(QStringLiteral("价")))
    col->alignment = Qt::AlignRight | Qt::AlignVCenter;
  if (col->tags.checkBox) col->alignment = Qt::AlignCenter;

  beginUpdate();
  const int index = int(columns_.size());
  const QString key = col->fieldName.toLower();
  if (!byName_.contains(key)) byName_.insert(key, index);
  columns_.push_back(std::move(col));
  cells_.emplace_back();
  cells_.back().resize(size_t(records_));
  filters_.emplace_back();
  mapFields();
  structurePending_ = true;
  endUpdate();
  return index;
}

int GridModel::columnIndex(const QString& fieldName) const {
  auto it = byName_.constFind(fieldName.toLower());
  return it == byName_.constEnd() ? -1 : it.value();
}

QStringList GridModel::fieldList() const {
  QStringList l;
  for (const auto& c : columns_) l << c->fieldName;
  return l;
}

void GridModel::setColumnVisible(int col, bool visible) {
  GridColumn& c = column(col);
  if (c.visible == visible) return;
  c.visible = visible;
  if (c.tag >= 100) c.tag = (c.tag / 10) * 10 + (visible ? 1 : 0);
  footersDirty_ = true;
  structureTouched();
  if (updating_ == 0) emit footersChanged();
}

void GridModel::setColumnWidth(int col, int width) { column(col).width = width; }

void GridModel::mapFields() {
  fieldOf_.assign(columns_.size(), -1);
  if (!ds_) return;
  QHash<QString, int> names;
  const QStringList fn = ds_->fieldNames();
  for (int i = 0; i < fn.size(); ++i) names.insert(fn[i].toLower(), i);
  for (size_t c = 0; c < columns_.size(); ++c) {
    fieldOf_[c] = names.value(columns_[c]->fieldName.toLower(), -1);
    if (fieldOf_[c] >= 0) takeValueKind(int(c), ds_->fieldDefs()[size_t(fieldOf_[c])].type);
  }
}

void GridModel::takeValueKind(int col, FieldType type) {
  // money values under an amount's caption (金额, 余额, 发生额): any figure of
  // at most four places travels as money, so the caption tells a rate or a
  // quantity from an amount
  GridColumn& c = column(col);
  const bool amount = c.tags.caption.contains(QStringLiteral("额"));
  c.valueKind = type == FieldType::Money && amount ? NumberKind::Money : NumberKind::None;
  if (c.isNumber() && !c.tags.checkBox) c.alignment = Qt::AlignRight | Qt::AlignVCenter;
}

// ---------------------------------------------------------------- rows

void GridModel::setDataSet(DataSet* ds) {
  beginUpdate();
  ds_ = ds;
  mapFields();
  endUpdate();
}

void GridModel::refresh() {
  beginUpdate();
  mapFields();
  endUpdate();
}

int GridModel::recordCount() const {
  if (ds_) return ds_->active() ? ds_->recordCount() : 0;
  return records_;
}

void GridModel::setRecordCount(int n) {
  if (ds_) return;
  n = std::max(0, n);
  beginUpdate();
  for (auto& col : cells_) col.resize(size_t(n));
  records_ = n;
  endUpdate();
}

void GridModel::appendRecord() { setRecordCount(records_ + 1); }

void GridModel::insertRecord(int record) {
  if (ds_ || record < 0 || record > records_) return;
  beginUpdate();
  for (auto& col : cells_) col.insertNull(size_t(record));
  ++records_;
  endUpdate();
}

void GridModel::moveRecord(int from, int to) {
  if (ds_ || from < 0 || to < 0 || from >= records_ || to >= records_ || from == to) return;
  beginUpdate();
  for (auto& col : cells_) col.move(size_t(from), size_t(to));
  endUpdate();
}

void GridModel::deleteRecord(int record) {
  if (ds_ || record < 0 || record >= records_) return;
  beginUpdate();
  for (auto& col : cells_) col.erase(size_t(record));
  --records_;
  endUpdate();
}

Value GridModel::value(int record, int col) const {
  if (ds_) {
    const int f = fieldOf_[size_t(col)];
    return f < 0 ? Value() : ds_->cell(record, f);
  }
  return cells_[size_t(col)].value(size_t(record));
}

Value GridModel::storedValue(const Value& v, int col) const {
  // the check box keeps "1"/"0"
  if (column(col).tags.checkBox && !v.isNull()) {
    if (v.kind() == Value::Kind::Bool) return Value(QString(v.toBool() ? QStringLiteral("1") : QStringLiteral("0")));
  }
  return v;
}

void GridModel::setValue(int record, int col, const Value& v) {
  const Value s = storedValue(v, col);
  if (ds_) {
    const int f = fieldOf_[size_t(col)];
    if (f < 0) return;
    ds_->setCell(record, f, s);
  } else {
    cells_[size_t(col)].set(size_t(record), s);
  }
  footersDirty_ = true;
  if (updating_ == 0) {
    const int vr = viewRowOf(record);
    if (vr >= 0) emit dataChanged(index(vr, col), index(vr, col));
    emit footersChanged();
  }
}

bool GridModel::isBlank(int record, int col) const {
  if (!ds_) return cells_[size_t(col)].isBlank(size_t(record));
  return textBlank(value(record, col));
}

bool GridModel::dateText(int record, int col, bool dateOnly, QString* out) const {
  if (!ds_) {
    if (cells_[size_t(col)].kind(size_t(record)) != Value::Kind::DateTime) return false;
    *out = cells_[size_t(col)].dateText(size_t(record), dateOnly);
    return true;
  }
  const int f = fieldOf_[size_t(col)];
  int64_t ms = 0;
  if (f < 0 || !ds_->cellCalendarMs(record, f, &ms)) return false;
  *out = grid::CalendarText(ms, dateOnly);
  return true;
}

QString GridModel::displayText(int record, int col) const {
  const GridColumn& c = column(col);
  if (isMasked(col)) return QStringLiteral("***");
  // a date cell is written from its calendar day
  QString day;
  if (!c.isNumber() && dateText(record, col, c.tags.date, &day)) return day;
  const Value v = value(record, col);
  if (v.isNull()) return QString();
  if (c.isNumber()) {
    if (textBlank(v)) return QString();
    bool ok = false;
    const double d = CellNumber(v, &ok);
    return ok ? FormatNumber(d, c.numberKind()) : v.toString();
  }
  if (v.kind() == Value::Kind::DateTime) {
    const QDateTime t = v.toDateTime();
    if (c.tags.date || t.time() == QTime(0, 0)) return t.toString(QStringLiteral("yyyy-MM-dd"));
    return t.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
  }
  if (v.kind() == Value::Kind::Bool) return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
  return v.toString();
}

QString GridModel::exportText(int record, int col) const { return displayText(record, col); }

// ---------------------------------------------------------------- view order

int GridModel::viewRowOf(int record) const {
  if (record < 0 || record >= recordCount()) return -1;
  if (identity_) return record;
  return size_t(record) < rowOf_.size() ? rowOf_[size_t(record)] : -1;
}

void GridModel::setFilterText(int col, const QString& text) {
  if (col < 0 || col >= columnCount() || filters_[size_t(col)] == text) return;
  beginUpdate();
  filters_[size_t(col)] = text;
  endUpdate();
}

QString GridModel::filterText(int col) const {
  return col >= 0 && col < int(filters_.size()) ? filters_[size_t(col)] : QString();
}

void GridModel::clearFilters() {
  if (!filterActive()) return;
  beginUpdate();
  for (auto& f : filters_) f.clear();
  endUpdate();
}

bool GridModel::filterActive() const {
  return std::any_of(filters_.begin(), filters_.end(), [](const QString& s) { return !s.trimmed().isEmpty(); });
}

void GridModel::sortBy(int col, Qt::SortOrder order) {
  if (col < 0 || col >= columnCount()) return clearSort();
  beginUpdate();
  sortCol_ = col;
  sortOrder_ = order;
  endUpdate();
}

void GridModel::clearSort() {
  if (sortCol_ < 0) return;
  beginUpdate();
  sortCol_ = -1;
  endUpdate();
}

void GridModel::rebuildOrder() {
  const int n = recordCount();
  const bool filtering = filterActive();
  if (!filtering && sortCol_ < 0) {
    identity_ = true;
    order_.clear();
    order_.shrink_to_fit();
    rowOf_.clear();
    rowOf_.shrink_to_fit();
    return;
  }
  identity_ = false;
  order_.clear();
  order_.reserve(size_t(n));
  if (filtering) {
    std::vector<std::pair<int, QString>> active;
    for (int c = 0; c < columnCount(); ++c)
      if (!filters_[size_t(c)].trimmed().isEmpty()) active.emplace_back(c, filters_[size_t(c)].trimmed());
    for (int r = 0; r < n; ++r) {
      bool pass = true;
      for (const auto& [c, text] : active) {
        if (!displayText(r, c).contains(text, Qt::CaseInsensitive)) {
          pass = false;
          break;
        }
      }
      if (pass) order_.push_back(r);
    }
  } else {
    order_.resize(size_t(n));
    std::iota(order_.begin(), order_.end(), 0);
  }
  if (sortCol_ >= 0 && sortCol_ < columnCount()) {
    const int c = sortCol_;
    const bool desc = sortOrder_ == Qt::DescendingOrder;
    if (column(c).isNumber()) {
      std::vector<double> keys(static_cast<size_t>(n));
      for (int r : order_) {
        const Value v = value(r, c);
        keys[size_t(r)] = textBlank(v) ? -std::numeric_limits<double>::infinity() : CellNumber(v);
      }
      std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
        return desc ? keys[size_t(b)] < keys[size_t(a)] : keys[size_t(a)] < keys[size_t(b)];
      });
    } else {
      // texts sort as the datasets sort them (GBK order: pinyin for the
      // common characters), through precomputed weight strings
      std::vector<std::u16string> keys(static_cast<size_t>(n));
      for (int r : order_) {
        // a date cell sorts by its text, made from its day
        QString t;
        if (!dateText(r, c, false, &t)) t = value(r, c).toString();
        std::u16string& k = keys[size_t(r)];
        k.resize(size_t(t.size()));
        for (qsizetype i = 0; i < t.size(); ++i) k[size_t(i)] = char16_t(data::textWeight(t[i].unicode()));
      }
      std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
        return desc ? keys[size_t(b)] < keys[size_t(a)] : keys[size_t(a)] < keys[size_t(b)];
      });
    }
  }
  rowOf_.assign(size_t(n), -1);
  for (size_t v = 0; v < order_.size(); ++v) rowOf_[size_t(order_[v])] = int(v);
}

// ---------------------------------------------------------------- summaries

void GridModel::computeFooters() const {
  footers_.assign(columns_.size(), Value());
  const int rows = viewRowCount();
  std::vector<int> work;
  for (int c = 0; c < columnCount(); ++c)
    if (column(c).tags.footer != FooterKind::None) work.push_back(c);

  const bool wholeDataSet = ds_ != nullptr && !filterActive();
  auto computeOne = [this, rows, wholeDataSet](int c) {
    const FooterKind k = column(c).tags.footer;
    // a data-aware grid without a filter of its own shows all the dataset's
    // records: its number fields are summed by the dataset, straight over its columns
    const int f = ds_ ? fieldOf_[size_t(c)] : -1;
    if (wholeDataSet && f >= 0) {
      const FieldType t = ds_->fieldDefs()[size_t(f)].type;
      if (t == FieldType::Integer || t == FieldType::Float || t == FieldType::Money) {
        const QString name = ds_->fieldDefs()[size_t(f)].name;
        Value& out = footers_[size_t(c)];
        const int n = ds_->count(name);
        switch (k) {
          case FooterKind::Sum: out = Value(ds_->sum(name)); break;
          case FooterKind::Count: out = Value(n); break;
          case FooterKind::Max: out = n ? Value(ds_->max(name).toDouble()) : Value(); break;
          case FooterKind::Min: out = n ? Value(ds_->min(name).toDouble()) : Value(); break;
          case FooterKind::Average: out = n ? Value(ds_->average(name)) : Value(); break;
          case FooterKind::None: break;
        }
        return;
      }
    }
    double sum = 0, mn = std::numeric_limits<double>::infinity(), mx = -mn;
    int count = 0, numbers = 0;
    auto take = [&](const Value& v) {
      if (v.isNull()) return;
      bool ok = false;
      const double d = v.toDouble(&ok);
      if (!ok) {
        if (!textBlank(v)) ++count;  // text that is no number: counted, not summed
        return;
      }
      ++count;
      ++numbers;
      sum += d;
      mn = std::min(mn, d);
      mx = std::max(mx, d);
    };
    if (ds_ == nullptr && identity_) {  // straight over the stored column
      const grid::GridCells& cells = cells_[size_t(c)];
      for (size_t r = 0; r < cells.size(); ++r) {
        double d = 0;
        if (cells.isNull(r)) continue;
        if (cells.number(r, &d)) {
          ++count;
          ++numbers;
          sum += d;
          mn = std::min(mn, d);
          mx = std::max(mx, d);
        } else if (!cells.isBlank(r)) {
          ++count;  // text that is no number: counted, not summed
        }
      }
    } else {
      for (int vr = 0; vr < rows; ++vr) take(value(recordAt(vr), c));
    }
    Value& out = footers_[size_t(c)];
    switch (k) {
      case FooterKind::Sum: out = Value(sum); break;
      case FooterKind::Count: out = Value(count); break;
      case FooterKind::Max: out = numbers ? Value(mx) : Value(); break;
      case FooterKind::Min: out = numbers ? Value(mn) : Value(); break;
      case FooterKind::Average: out = numbers ? Value(sum / numbers) : Value(); break;
      case FooterKind::None: break;
    }
  };

  // Large unbound grids share the columns out among a few threads; each
  // writes only its own footer entries and reads the cells. (A dataset is
  // read on this thread only.)
  const unsigned hw = std::max(1u, std::thread::hardware_concurrency());
  const size_t threads = ds_ ? 1 : std::min<size_t>({work.size(), size_t(hw), 8});
  if (threads > 1 && size_t(rows) * work.size() >= 400000) {
    std::atomic<size_t> next{0};
    auto run = [&] {
      for (size_t i = next++; i < work.size(); i = next++) computeOne(work[i]);
    };
    std::vector<std::thread> pool;
    for (size_t t = 1; t < threads; ++t) pool.emplace_back(run);
    run();
    for (std::thread& t : pool) t.join();
  } else {
    for (int c : work) computeOne(c);
  }
  footersDirty_ = false;
}

Value GridModel::footerValue(int col) const {
  if (footersDirty_ || footers_.size() != columns_.size()) computeFooters();
  return footers_[size_t(col)];
}

QString GridModel::footerText(int col) const {
  const GridColumn& c = column(col);
  if (c.tags.footer == FooterKind::None || isMasked(col)) return QString();
  const Value v = footerValue(col);
  if (c.tags.footer == FooterKind::Count) return QStringLiteral("合计:") + QString::number(v.toInt());
  if (v.isNull()) return QString();
  const NumberKind kind = c.isNumber() ? c.numberKind() : NumberKind::Money;
  return FormatNumber(v.toDouble(), kind);
}

double GridModel::sumColumn(int col) const {
  double sum = 0;
  if (!ds_) {
    const grid::GridCells& cells = cells_[size_t(col)];
    for (size_t r = 0; r < cells.size(); ++r) {
      double d = 0;
      if (cells.number(r, &d)) sum += d;
    }
    return sum;
  }
  const int n = recordCount();
  for (int r = 0; r < n; ++r) sum += CellNumber(value(r, col));
  return sum;
}

void GridModel::setCostVisible(bool on) {
  if (costVisible_ == on) return;
  beginUpdate();
  costVisible_ = on;
  endUpdate();
}

void GridModel::setCurrentViewRow(int viewRow) {
  const int old = currentViewRow_;
  currentViewRow_ = viewRow;
  const int n = viewRowCount();
  if (old >= 0 && old < n) emit headerDataChanged(Qt::Vertical, old, old);
  if (viewRow >= 0 && viewRow < n) emit headerDataChanged(Qt::Vertical, viewRow, viewRow);
}

QString NumberedIndicatorText(int viewRow, bool focused, bool isClass) {
  const QString n = QString::number(viewRow + 1);
  if (isClass) return n + (focused ? QStringLiteral("*→") : QStringLiteral("*  "));
  return n + (focused ? QStringLiteral(" →") : QStringLiteral("   "));
}

void GridModel::setRowIndicator(GridRowIndicatorFn f) {
  rowIndicator_ = std::move(f);
  const int n = viewRowCount();
  if (n > 0) emit headerDataChanged(Qt::Vertical, 0, n - 1);
}

GridRowIndicator GridModel::rowIndicator(int viewRow) const {
  if (!rowIndicator_ || viewRow < 0 || viewRow >= viewRowCount()) return {};
  // no focus yet: the top row counts as focused, as the grid reports it
  const bool focused = viewRow == currentViewRow_ || (currentViewRow_ < 0 && viewRow == 0);
  return rowIndicator_(recordAt(viewRow), viewRow, focused);
}

// ---------------------------------------------------------------- bulk copy

bool GridModel::loadDataSet(const DataSet& ds, const GridLoadOptions& opt) {
  if (!ds.active() || ds.recordCount() == 0) return false;
  if (ds_) throw Error(QStringLiteral("数据绑定的表格不能载入数据集"));
  const int n = ds.recordCount();
  // grid column -> dataset field
  QHash<QString, int> names;
  const QStringList fn = ds.fieldNames();
  for (int i = 0; i < fn.size(); ++i) names.insert(fn[i].toLower(), i);
  std::vector<std::pair<int, int>> map;  // (column, field)
  for (int c = 0; c < columnCount(); ++c) {
    const int f = names.value(column(c).fieldName.toLower(), -1);
    if (f >= 0) map.emplace_back(c, f);
    if (f >= 0 && (opt.clear || column(c).valueKind == NumberKind::None)) takeValueKind(c, ds.fieldDefs()[size_t(f)].type);
  }
  // a numeric zero in a visible column is stored as an empty cell
  auto blankZero = [](Value& v) {
    const Value::Kind k = v.kind();
    if ((k == Value::Kind::Int || k == Value::Kind::Double || k == Value::Kind::Money) && v.toDouble() == 0.0) v = Value();
  };
  auto put = [&](int record, int c, Value v) {
    if (opt.blankZeros && column(c).visible) blankZero(v);
    cells_[size_t(c)].set(size_t(record), v);
  };

  // Rows are read through the dataset's cursor and field objects, the
  // quick way through 100,000 records; the cursor is put back afterwards.
  DataSet& cur = const_cast<DataSet&>(ds);
  const bool browse = cur.state() == DataSetState::Browse;
  const int savedRecNo = cur.recNo();
  std::vector<Field*> fields;
  for (const auto& cf : map) fields.push_back(&cur.field(cf.second));
  auto readRecord = [&](int dsRow, auto&& write) {
    if (browse) {
      for (size_t k = 0; k < map.size(); ++k) write(map[k].first, fields[k]->value());
    } else {
      for (const auto& [c, f] : map) write(c, ds.cell(dsRow, f));
    }
  };
  if (browse) cur.first();

  beginUpdate();
  if (opt.clear) {
    // straight from the dataset's columns into the cells' stores
    const bool direct = browse;
    const data::Table& t = ds.storage();
    std::vector<char> mapped(cells_.size(), 0);
    for (auto& cells : cells_) cells.clear();
    for (const auto& [c, f] : map) {
      mapped[size_t(c)] = 1;
      grid::GridCells& cells = cells_[size_t(c)];
      cells.reserve(size_t(n));
      const bool blank = opt.blankZeros && column(c).visible;
      if (!direct) {
        for (int r = 0; r < n; ++r) {
          Value v = ds.cell(r, f);
          if (blank) blankZero(v);
          cells.append(v);
        }
        continue;
      }
      const data::Column& src = t.cols[size_t(f)];
      for (int r = 0; r < n; ++r) {
        const uint32_t p = ds.storedRecord(r);
        if (src.isNull(p)) {
          cells.appendNull();
          continue;
        }
        switch (src.type) {
          case FieldType::Integer:
            if (blank && src.ints[p] == 0) cells.appendNull();
            else cells.appendInt(src.ints[p]);
            break;
          case FieldType::Money:
            if (blank && src.ints[p] == 0) cells.appendNull();
            else cells.appendMoney(src.ints[p]);
            break;
          case FieldType::Boolean: cells.appendBool(src.ints[p] != 0); break;
          case FieldType::Date:
          case FieldType::DateTime: cells.appendCalendarMs(src.ints[p]); break;
          case FieldType::Float:
            if (blank && src.dbls[p] == 0.0) cells.appendNull();
            else cells.appendDouble(src.dbls[p]);
            break;
          case FieldType::String:
          case FieldType::Memo: cells.appendText(src.text(p)); break;
          case FieldType::Blob: cells.append(Value::bytes(src.blob(p))); break;
        }
      }
    }
    for (size_t c = 0; c < cells_.size(); ++c)
      if (!mapped[c]) cells_[c].resize(size_t(n));
    records_ = n;
  } else {
    const int old = records_;
    setRecordCount(old + n);
    auto isFree = opt.isFree ? opt.isFree : [this](int record) {
      for (int c = 0; c < columnCount(); ++c)
        if (!cells_[size_t(c)].isBlank(size_t(record))) return false;
      return true;
    };
    int r = std::max(0, opt.startRecord);
    for (int i = 0; i < n; ++i) {
      while (r < records_ && !isFree(r)) ++r;
      if (r >= records_) setRecordCount(records_ + 1);
      readRecord(i, [&](int c, Value v) { put(r, c, std::move(v)); });
      if (browse) cur.next();
      ++r;
    }
  }
  if (browse) cur.setRecNo(savedRecNo);
  endUpdate();
  return true;
}

void GridModel::copyToDataSet(DataSet& out, const GridCopyOptions& opt) const {
  const int rows = opt.viewRowsOnly ? viewRowCount() : recordCount();
  if (rows == 0) throw Error(QStringLiteral("无数据"));
  out.clear();
  for (const auto& c : columns_) AddFieldDef(out, c->fieldName, FieldType::String, 0);
  out.createDataSet();
  const int cols = columnCount();
  const int lead = std::min(opt.blankLeadingCells, cols);
  std::vector<Value> values(static_cast<size_t>(cols));
  for (int i = 0; i < rows; ++i) {
    const int r = opt.viewRowsOnly ? recordAt(i) : i;
    if (lead > 0) {
      bool blank = true;
      for (int c = 0; c < lead && blank; ++c) blank = isBlank(r, c);
      if (blank) continue;
    }
    for (int c = 0; c < cols; ++c) {
      const Value v = value(r, c);
      QString s = v.isNull() ? QString() : v.toString();
      if (v.kind() == Value::Kind::DateTime && column(c).tags.date) s = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd"));
      if (s.trimmed().isEmpty() && opt.emptyNumberAsZero && column(c).isNumber()) s = QStringLiteral("0");
      values[size_t(c)] = Value(s);
    }
    out.appendRecord(values);
  }
}

// ---------------------------------------------------------------- Qt model

int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : viewRowCount(); }

int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columnCount(); }

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.column() >= columnCount() || index.row() >= viewRowCount()) return {};
  const int record = recordAt(index.row());
  const int col = index.column();
  const GridColumn& c = column(col);
  switch (role) {
    case Qt::DisplayRole:
      if (c.tags.checkBox && !isMasked(col)) return {};
      return displayText(record, col);
    case Qt::EditRole: {
      QString day;
      if (c.tags.date && dateText(record, col, true, &day)) return day;
      const Value v = value(record, col);
      if (c.tags.date && v.kind() == Value::Kind::DateTime) return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd"));
      return v.isNull() ? QString() : v.toString();
    }
    case Qt::CheckStateRole:
      if (c.tags.checkBox && !isMasked(col)) {
        const Value v = value(record, col);
        const bool on = v.kind() == Value::Kind::Text ? v.toString().trimmed() == QLatin1String("1") : v.toDouble() != 0;
        return on ? Qt::Checked : Qt::Unchecked;
      }
      return {};
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(c.alignment);
    case Qt::ForegroundRole:
      if (rowStyle_) {
        const GridRowStyle s = rowStyle_(record);
        if (s.text.isValid()) return s.text;
      }
      return {};
    case Qt::BackgroundRole:
      if (rowStyle_) {
        const GridRowStyle s = rowStyle_(record);
        if (s.background.isValid()) return s.background;
      }
      return {};
    case Qt::FontRole:
      if (rowStyle_ && rowStyle_(record).bold) {
        QFont f;
        f.setBold(true);
        return f;
      }
      return {};
    default:
      return {};
  }
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || !(flags(index) & Qt::ItemIsEditable)) return false;
  const int record = recordAt(index.row());
  const int col = index.column();
  const GridColumn& c = column(col);
  Value v;
  if (role == Qt::CheckStateRole && c.tags.checkBox) {
    v = Value(QString(value.toInt() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0")));
  } else if (role == Qt::EditRole) {
    const QString text = value.toString();
    if (c.isNumber()) {
      bool ok = false;
      const double d = text.trimmed().toDouble(&ok);
      v = text.trimmed().isEmpty() ? Value() : ok ? Value(d) : Value(text);
    } else {
      v = Value(text);
    }
  } else {
    return false;
  }
  const Value before = GridModel::value(record, col);
  try {
    setValue(record, col, v);
  } catch (const Error&) {
    return false;
  }
  beforeEdit_ = before;
  emit cellEdited(record, col);
  return true;
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  const GridColumn& c = column(index.column());
  // a masked cost cell stays editable: its editor echoes no digits
  if (!readOnly_ && c.editable &&
      (!canEdit_ || canEdit_(recordAt(index.row()), c.fieldName))) {
    f |= Qt::ItemIsEditable;
    if (c.tags.checkBox) f |= Qt::ItemIsUserCheckable;
  }
  return f;
}

QVariant GridModel::headerData(int section, Qt::Orientation o, int role) const {
  if (o == Qt::Horizontal) {
    if (section < 0 || section >= columnCount()) return {};
    if (role == Qt::DisplayRole) return column(section).caption();
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
  }
  if (rowIndicator_ && section >= 0 && section < viewRowCount()) {
    if (role == Qt::DisplayRole) return rowIndicator(section).text;
    if (role == Qt::ForegroundRole) {
      const QColor c = rowIndicator(section).color;
      return c.isValid() ? QVariant(c) : QVariant();
    }
  }
  if (role == Qt::DisplayRole) return section == currentViewRow_ ? QStringLiteral("▶") : QString();
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
  return {};
}

}  // namespace tovrin
