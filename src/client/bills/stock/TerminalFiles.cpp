#include "client/bills/stock/TerminalFiles.h"

#include <QtEndian>

#include "common/Gbk.h"
#include "common/Numbers.h"

namespace tovrin::bills {

namespace {
constexpr char kLanguageGbk = 0x7A;  // code page 936
}

QByteArray WriteDbf(const DbfTable& t, const QDate& day) {
  int recordLength = 1;
  for (const DbfField& f : t.fields) recordLength += f.length;
  const int headerLength = 32 + 32 * int(t.fields.size()) + 1;
  QByteArray out(32, '\0');
  out[0] = 0x03;
  out[1] = char(day.year() - 1900);
  out[2] = char(day.month());
  out[3] = char(day.day());
  qToLittleEndian<quint32>(quint32(t.rows.size()), out.data() + 4);
  qToLittleEndian<quint16>(quint16(headerLength), out.data() + 8);
  qToLittleEndian<quint16>(quint16(recordLength), out.data() + 10);
  out[29] = kLanguageGbk;
  for (const DbfField& f : t.fields) {
    QByteArray d(32, '\0');
    const QByteArray name = truncateGbk(toGbk(f.name), 10);
    std::copy(name.begin(), name.end(), d.begin());
    d[11] = 'C';
    d[16] = char(quint8(f.length));
    out += d;
  }
  out += '\r';
  for (const QStringList& row : t.rows) {
    out += ' ';
    for (size_t i = 0; i < t.fields.size(); ++i) {
      QByteArray v = truncateGbk(toGbk(int(i) < row.size() ? row[int(i)] : QString()), t.fields[i].length);
      v.append(QByteArray(t.fields[i].length - v.size(), ' '));
      out += v;
    }
  }
  out += char(0x1A);
  return out;
}

bool ReadDbf(const QByteArray& b, DbfTable* t) {
  if (b.size() < 33 || b[0] != 0x03) return false;
  const quint32 count = qFromLittleEndian<quint32>(b.constData() + 4);
  const int headerLength = qFromLittleEndian<quint16>(b.constData() + 8);
  const int recordLength = qFromLittleEndian<quint16>(b.constData() + 10);
  if (headerLength > b.size() || qint64(headerLength) + qint64(count) * recordLength > b.size()) return false;
  t->fields.clear();
  t->rows.clear();
  for (int p = 32; p + 32 <= headerLength && b[p] != '\r'; p += 32) {
    const QByteArray name = b.mid(p, 11);
    t->fields.push_back({fromGbk(name.left(name.indexOf('\0') < 0 ? 11 : name.indexOf('\0'))), quint8(b[p + 16])});
  }
  for (quint32 r = 0; r < count; ++r) {
    const int at = headerLength + int(r) * recordLength;
    if (b[at] == '*') continue;  // deleted
    QStringList row;
    int p = at + 1;
    for (const DbfField& f : t->fields) {
      QByteArray v = b.mid(p, f.length);
      while (v.endsWith(' ')) v.chop(1);
      row << fromGbk(v);
      p += f.length;
    }
    t->rows.push_back(row);
  }
  return true;
}

DbfTable GoodsBarcodeTable() {
  DbfTable t;
  t.fields = {{QStringLiteral("条码"), 30},   {QStringLiteral("编码"), 20},   {QStringLiteral("商品名称"), 40},
              {QStringLiteral("规格"), 10},   {QStringLiteral("单位"), 10},   {QStringLiteral("进价"), 10},
              {QStringLiteral("批发价"), 10}, {QStringLiteral("零售价"), 10}, {QStringLiteral("库存"), 10}};
  return t;
}

DbfTable BarcodeTranslation() {
  DbfTable t;
  t.fields = {{QStringLiteral("条码"), 30}, {QStringLiteral("编码"), 20}, {QStringLiteral("编码2"), 20}};
  return t;
}

bool ParseCountedLine(const QString& line, CountedLine* out) {
  QStringList fields;
  QString cur;
  bool quoted = false, any = false;
  for (const QChar c : line) {
    if (c == QLatin1Char('"')) {
      quoted = !quoted;
      any = true;
    } else if (!quoted && (c == QLatin1Char(',') || c.isSpace())) {
      if (any || !cur.isEmpty() || c == QLatin1Char(',')) fields << cur;
      cur.clear();
      any = false;
    } else {
      cur += c;
    }
  }
  if (any || !cur.isEmpty()) fields << cur;
  if (fields.isEmpty() || fields[0].trimmed().isEmpty()) return false;
  out->barcode = fields[0].trimmed();
  out->qty = fields.size() > 1 ? StrToFloatDef(fields[1].trimmed(), 0) : 0;
  out->goodsCode = fields.size() > 2 ? fields[2].trimmed() : QString();
  return true;
}

}  // namespace tovrin::bills
