#include "platform/xlsx/XlsxExport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <xlsxwriter.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "common/Error.h"
#include "common/Money.h"
#include "common/Numbers.h"
#include "common/ZipArchive.h"
#include "common/Zlib.h"
#include "platform/data/DataSet.h"

namespace tovrin::xlsx {

namespace {

int gbkWidth(const QString& s) {
  int n = 0;
  for (QChar c : s) n += c.unicode() < 0x80 ? 1 : 2;
  return n;
}

// A number from a cell: numbers as they are, text parsed in the C locale.
bool numberOf(const Value& v, double* out) {
  switch (v.kind()) {
    case Value::Kind::Int:
    case Value::Kind::Double:
    case Value::Kind::Money:
      *out = v.toDouble();
      return std::isfinite(*out);
    case Value::Kind::Text: {
      const QString t = v.toString().trimmed();
      if (t.isEmpty()) return false;
      bool ok = false;
      *out = v.toDouble(&ok);
      return ok && std::isfinite(*out);
    }
    default:
      return false;
  }
}

void check(lxw_error err, const char* what) {
  if (err != LXW_NO_ERROR)
    throw Error(QStringLiteral("导出Excel失败: ") + QString::fromLatin1(what) + QStringLiteral(" (") +
                QString::fromUtf8(lxw_strerror(err)) + QLatin1Char(')'));
}

// ---- numbers as they read
// The writer puts numbers into the sheets with sixteen significant digits,
// and many two-place values then show the last bit of their binary form
// (80.76 as 80.76000000000001). The sheets of the finished archive get the
// shortest text of each value that reads back as the same number.

// The XML with every <v> number in its shortest form.
QByteArray shortestNumbers(const QByteArray& xml) {
  QByteArray out;
  out.reserve(xml.size());
  qsizetype at = 0;
  for (;;) {
    const qsizetype open = xml.indexOf("<v>", at);
    const qsizetype close = open < 0 ? -1 : xml.indexOf("</v>", open + 3);
    if (close < 0) break;
    out.append(xml.constData() + at, open + 3 - at);
    const char* first = xml.constData() + open + 3;
    const char* last = xml.constData() + close;
    double d = 0;
    const auto read = std::from_chars(first, last, d);
    char buf[64];
    const auto shortest = std::isfinite(d) ? std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general) : std::to_chars_result{buf, std::errc::invalid_argument};
    if (read.ptr == last && read.ec == std::errc() && shortest.ec == std::errc() && shortest.ptr - buf < last - first)
      out.append(buf, shortest.ptr - buf);
    else
      out.append(first, last - first);
    at = close;
  }
  out.append(xml.constData() + at, xml.size() - at);
  return out;
}

// Rewrites the worksheets of a zip archive written by the writer (no zip64,
// one disk). False, and the file untouched, when it is not such an archive.
bool cleanSheetNumbers(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray archive = f.readAll();
  f.close();
  const std::optional<std::vector<zip::Member>> members = zip::ListMembers(archive);
  if (!members) return false;
  zip::Writer writer;
  for (zip::Member m : *members) {
    QByteArray bytes = zip::PackedData(archive, m);
    if (m.name.startsWith("xl/worksheets/") && m.name.endsWith(".xml") && (m.method == 8 || m.method == 0)) {
      const std::optional<QByteArray> xml = zip::ReadMember(archive, m, qsizetype(256) << 20);
      if (!xml) return false;
      const QByteArray clean = shortestNumbers(*xml);
      if (clean != *xml) {
        const QByteArray z = Deflate(clean);
        if (z.size() < 6) return false;
        bytes = m.method == 8 ? z.mid(2, z.size() - 6) : clean;  // the raw data inside the zlib frame
        m.crc = zip::Crc32(clean);
        m.size = clean.size();
      }
    }
    writer.add(m, bytes);
  }
  const QByteArray body = writer.finish();
  QFile out(path);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return out.write(body) == body.size() && out.flush();
}

struct Book {
  lxw_workbook* wb = nullptr;
  ~Book() {
    if (wb) workbook_close(wb);  // only reached on failure paths
  }
};

// A workbook written beside the target and renamed at the end, so a failed
// or cancelled export never leaves a half-written workbook under the chosen
// name.
class PartialBook {
 public:
  PartialBook(const QString& path, bool constantMemory) : path_(path), partial_(path + QStringLiteral(".part")) {
    if (path.trimmed().isEmpty()) throw Error(QStringLiteral("导出Excel失败: 没有文件名"));
    const QString dir = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(dir)) throw Error(QStringLiteral("导出Excel失败: 不能创建目录 ") + dir);
    QFile::remove(partial_);
    const QByteArray file = QFile::encodeName(partial_);
    const QByteArray tmpdir = QFile::encodeName(tmp_.path());
    lxw_workbook_options wo{};
    wo.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
    wo.tmpdir = tmp_.isValid() ? const_cast<char*>(tmpdir.constData()) : nullptr;
    book_.wb = workbook_new_opt(file.constData(), &wo);
    if (!book_.wb) throw Error(QStringLiteral("导出Excel失败: 不能创建文件 ") + path);
  }
  lxw_workbook* wb() const { return book_.wb; }
  void abandon() {
    workbook_close(book_.wb);
    book_.wb = nullptr;
    QFile::remove(partial_);
  }
  void finish() {
    lxw_workbook* wb = book_.wb;
    book_.wb = nullptr;
    const lxw_error err = workbook_close(wb);
    if (err != LXW_NO_ERROR) {
      QFile::remove(partial_);
      check(err, "close");
    }
    // a workbook that cannot be cleaned keeps the writer's digits (it stays readable)
    const QString clean = partial_ + QStringLiteral(".clean");
    QFile::remove(clean);
    if (QFile::copy(partial_, clean) && cleanSheetNumbers(clean)) {
      QFile::remove(partial_);
      QFile::rename(clean, partial_);
    } else {
      QFile::remove(clean);
    }
    QFile::remove(path_);
    if (!QFile::rename(partial_, path_)) {
      QFile::remove(partial_);
      throw Error(QStringLiteral("导出Excel失败: 不能写入文件 ") + path_);
    }
  }

 private:
  QString path_, partial_;
  QTemporaryDir tmp_;
  Book book_;
};

// The decimal places of a number format ("0.00" 2, "0" 0, "0.00%" 2);
// a general format keeps ten.
int placesOf(const QString& format) {
  if (format.isEmpty()) return 10;
  const int dot = format.indexOf(QLatin1Char('.'));
  if (dot < 0) return 0;
  int n = 0;
  for (int i = dot + 1; i < format.size() && (format[i] == QLatin1Char('0') || format[i] == QLatin1Char('#')); ++i) ++n;
  return n;
}

// The program's masks put a percent sign after a value that already is a
// percentage (12.5 shows "12.50%"); in a spreadsheet format a bare % would
// multiply it by 100 again, so it is written as a quoted literal.
QString SpreadsheetFormat(const QString& mask) {
  QString out;
  bool quoted = false;
  for (const QChar ch : mask) {
    if (ch == QLatin1Char('"')) quoted = !quoted;
    if (ch == QLatin1Char('%') && !quoted)
      out += QStringLiteral("\"%\"");
    else
      out += ch;
  }
  return out;
}

QByteArray SheetName(const QString& name) {
  // Excel refuses these characters in sheet names and names above 31 characters
  QString sheet = name.trimmed();
  for (QChar& ch : sheet)
    if (QStringLiteral("[]:*?/\\").contains(ch)) ch = QLatin1Char('_');
  if (sheet.startsWith(QLatin1Char('\''))) sheet[0] = QLatin1Char('_');
  return sheet.left(31).toUtf8();
}

}  // namespace

QString ColumnName(int index) {
  QString s;
  ++index;
  while (index > 0) {
    const int r = (index - 1) % 26;
    s.prepend(QChar('A' + r));
    index = (index - 1) / 26;
  }
  return s;
}

void ExportTable(const QString& path, const std::vector<Column>& columns, const TableSource& source,
                 const Options& options) {
  PartialBook book(path, true);
  const QByteArray sheetName = SheetName(options.sheetName);
  lxw_worksheet* ws = workbook_add_worksheet(book.wb(), sheetName.isEmpty() ? nullptr : sheetName.constData());
  if (!ws) throw Error(QStringLiteral("导出Excel失败: 工作表名称无效"));

  lxw_format* headFmt = workbook_add_format(book.wb());
  format_set_bold(headFmt);
  format_set_align(headFmt, LXW_ALIGN_CENTER);
  format_set_border(headFmt, LXW_BORDER_THIN);
  format_set_bg_color(headFmt, 0xE8E8E8);
  lxw_format* footFmtText = workbook_add_format(book.wb());
  format_set_bold(footFmtText);
  format_set_top(footFmtText, LXW_BORDER_THIN);

  // one format per column (number format / alignment), and its bold footer twin
  QHash<QString, lxw_format*> formats, footFormats;
  std::vector<lxw_format*> colFmt(columns.size(), nullptr), footFmt(columns.size(), footFmtText);
  std::vector<QByteArray> numFmtBytes;
  for (size_t c = 0; c < columns.size(); ++c) {
    const Column& col = columns[c];
    const QString key = col.numberFormat + (col.alignRight ? QStringLiteral("|R") : QString());
    if (!col.number && !col.alignRight) continue;
    if (!formats.contains(key)) {
      numFmtBytes.push_back(SpreadsheetFormat(col.numberFormat).toUtf8());
      lxw_format* f = workbook_add_format(book.wb());
      lxw_format* ff = workbook_add_format(book.wb());
      if (!col.numberFormat.isEmpty()) {
        format_set_num_format(f, numFmtBytes.back().constData());
        format_set_num_format(ff, numFmtBytes.back().constData());
      }
      if (col.alignRight) format_set_align(f, LXW_ALIGN_RIGHT);
      format_set_bold(ff);
      format_set_top(ff, LXW_BORDER_THIN);
      formats.insert(key, f);
      footFormats.insert(key, ff);
    }
    colFmt[c] = formats.value(key);
    footFmt[c] = footFormats.value(key);
  }

  lxw_row_t row = 0;
  QStringList titles = options.titleLines;
  if (!options.title.isEmpty()) titles.prepend(options.title);
  if (!titles.isEmpty()) {
    lxw_format* t = workbook_add_format(book.wb());
    format_set_bold(t);
    format_set_font_size(t, 14);
    for (const QString& line : titles) {
      check(worksheet_write_string(ws, row, 0, line.toUtf8().constData(), t), "title");
      ++row;
    }
  }
  for (const QString& line : options.headingLines) {
    check(worksheet_write_string(ws, row, 0, line.toUtf8().constData(), nullptr), "heading");
    ++row;
  }
  if (!options.titleLines.isEmpty() || !options.headingLines.isEmpty()) ++row;
  for (size_t c = 0; c < columns.size(); ++c) {
    const Column& col = columns[c];
    const double w = col.width > 0 ? col.width : std::max(8, gbkWidth(col.caption) + 2);
    check(worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), std::min(w, 100.0), colFmt[c]), "column");
  }
  for (size_t c = 0; c < columns.size(); ++c)
    check(worksheet_write_string(ws, row, lxw_col_t(c), columns[c].caption.toUtf8().constData(), headFmt),
          "caption");
  ++row;
  const lxw_row_t firstData = row;

  const int total = source.rowCount();
  // sums of figures of at most four decimals are kept in fixed point, so
  // the written total is the exact one
  struct Acc {
    double sum = 0, mn = std::numeric_limits<double>::infinity(), mx = -std::numeric_limits<double>::infinity();
    int count = 0, numbers = 0;
    Money exact;
    bool fixed = true;
    double total() const { return fixed ? exact.toDouble() : sum; }
  };
  std::vector<Acc> acc(columns.size());
  if (options.progress && !options.progress(0, total)) throw Error(QStringLiteral("导出已取消"));
  for (int r = 0; r < total; ++r, ++row) {
    for (size_t c = 0; c < columns.size(); ++c) {
      const Value v = source.cell(r, int(c));
      if (v.isNull()) continue;
      double d = 0;
      if (columns[c].number && numberOf(v, &d)) {
        // a computed value as it reads (0.1 + 0.2 is 0.3, not 0.30000000000000004)
        d = RoundTo(d, 15);
        check(worksheet_write_number(ws, row, lxw_col_t(c), d, colFmt[c]), "number");
        Acc& a = acc[c];
        ++a.count;
        ++a.numbers;
        a.sum += d;
        if (a.fixed) {
          const Money m = Money::fromDouble(d);
          if (std::abs(m.toDouble() - d) < 1e-9) a.exact += m;
          else a.fixed = false;
        }
        a.mn = std::min(a.mn, d);
        a.mx = std::max(a.mx, d);
        continue;
      }
      const QString s = v.kind() == Value::Kind::DateTime ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd"))
                                                          : v.toString();
      if (s.isEmpty()) continue;
      ++acc[c].count;
      check(worksheet_write_string(ws, row, lxw_col_t(c), s.toUtf8().constData(), colFmt[c]), "text");
    }
    if (options.progress && ((r + 1) % std::max(1, options.progressStep) == 0 || r + 1 == total)) {
      if (!options.progress(r + 1, total)) {
        book.abandon();
        throw Error(QStringLiteral("导出已取消"));
      }
    }
  }

  if (options.footer) {
    bool any = false;
    for (const Column& col : columns) any = any || col.footer != Footer::None;
    if (any) {
      const lxw_row_t last = row - 1;
      for (size_t c = 0; c < columns.size(); ++c) {
        const Column& col = columns[c];
        const Acc& a = acc[c];
        const QString range = ColumnName(int(c)) + QString::number(firstData + 1) + QLatin1Char(':') +
                              ColumnName(int(c)) + QString::number(last + 1);
        QString fn;
        double value = 0;
        switch (col.footer) {
          case Footer::Sum: fn = QStringLiteral("SUM"); value = a.total(); break;
          case Footer::Count: fn = QStringLiteral("COUNTA"); value = a.count; break;
          case Footer::Max: fn = QStringLiteral("MAX"); value = a.numbers ? a.mx : 0; break;
          case Footer::Min: fn = QStringLiteral("MIN"); value = a.numbers ? a.mn : 0; break;
          case Footer::Average: fn = QStringLiteral("AVERAGE"); value = a.numbers ? a.total() / a.numbers : 0; break;
          case Footer::None: break;
        }
        // the cached value as the column shows it, without the noise of binary sums
        value = RoundTo(value, placesOf(col.numberFormat));
        if (fn.isEmpty()) {
          if (c == 0 && !options.footerCaption.isEmpty())
            check(worksheet_write_string(ws, row, 0, options.footerCaption.toUtf8().constData(), footFmtText), "footer");
          continue;
        }
        const QByteArray formula = (QLatin1Char('=') + fn + QLatin1Char('(') + (total > 0 ? range : QStringLiteral("0")) + QLatin1Char(')')).toUtf8();
        check(worksheet_write_formula_num(ws, row, lxw_col_t(c), formula.constData(),
                                          col.footer == Footer::Count ? footFmtText : footFmt[c], value),
              "footer");
      }
    }
  }
  worksheet_freeze_panes(ws, firstData, 0);

  book.finish();
}

namespace {
class DataSetSource : public TableSource {
 public:
  explicit DataSetSource(const DataSet& ds) : ds_(ds) {}
  int rowCount() const override { return ds_.active() ? ds_.recordCount() : 0; }
  Value cell(int row, int col) const override { return ds_.cell(row, col); }

 private:
  const DataSet& ds_;
};
}  // namespace

void ExportDataSet(const QString& path, const DataSet& ds, const Options& options) {
  std::vector<Column> cols;
  for (const FieldDef& f : ds.fieldDefs()) {
    Column c;
    c.caption = f.name;
    switch (f.type) {
      case FieldType::Integer: c.number = true; c.numberFormat = QStringLiteral("0"); break;
      case FieldType::Float: c.number = true; c.numberFormat = QStringLiteral("0.00"); break;
      case FieldType::Money: c.number = true; c.numberFormat = QStringLiteral("0.0000"); break;
      default: break;
    }
    c.alignRight = c.number;
    cols.push_back(c);
  }
  Options o = options;
  o.footer = false;
  ExportTable(path, cols, DataSetSource(ds), o);
}

void WriteTextSheets(const QString& path, const std::vector<TextSheet>& sheets) {
  PartialBook book(path, false);
  for (const TextSheet& sheet : sheets) {
    const QByteArray name = SheetName(sheet.name);
    lxw_worksheet* ws = workbook_add_worksheet(book.wb(), name.isEmpty() ? nullptr : name.constData());
    if (!ws) throw Error(QStringLiteral("导出Excel失败: 工作表名称无效"));
    lxw_format* text = nullptr;
    if (sheet.textCells) {
      text = workbook_add_format(book.wb());
      format_set_num_format(text, "@");
      check(worksheet_set_column(ws, 0, LXW_COL_MAX - 1, LXW_DEF_COL_WIDTH, text), "column");
    }
    for (size_t r = 0; r < sheet.rows.size(); ++r)
      for (qsizetype c = 0; c < sheet.rows[r].size(); ++c)
        check(worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), sheet.rows[r][c].toUtf8().constData(), text),
              "text");
  }
  book.finish();
}

}  // namespace tovrin::xlsx
