#include "client/system/DocumentExchange.h"

#include "common/Numbers.h"
#include "common/SeparatedText.h"
#include "platform/data/DataSet.h"

namespace tovrin::sysadmin {

QString ExportFilePath(const QString& chosen) {
  return chosen.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive) ? chosen : chosen + QStringLiteral(".txt");
}

QString ExportFileSuggestion(const QString& prefix, const QDateTime& now) {
  return prefix + now.toString(QStringLiteral("yyyy-MM-dd.hhmm"));
}

namespace {
QString Text(DataSet& ds, int row, const char* field) {
  const int ix = ds.fieldIndex(QLatin1String(field));
  return ix < 0 ? QString() : ds.cellText(row, ix);
}
}  // namespace

QStringList VoucherFileLines(DataSet& voucherLines) {
  static const char* const kFields[] = {"date",     "comment",  "",      "kmcode", "dbTotal", "LendTotal", "rec_name",
                                        "wldwCode", "jsr_name", "bm_name", "dbQty", "LendQty", "summery"};
  QStringList lines;
  for (int r = 0; r < voucherLines.recordCount(); ++r) {
    QStringList fields;
    for (const char* f : kFields) fields << (*f ? Text(voucherLines, r, f) : QString());
    lines << JoinSeparated(fields, kVoucherSeparator, true);
  }
  return lines;
}

QStringList DocumentFileLines(const QString& label, DataSet& exportRows) {
  QStringList lines{label};
  qint64 previous = 0, sequence = 0;
  auto f = [&](int row, int n) { return Text(exportRows, row, QStringLiteral("f%1").arg(n).toLatin1().constData()); };
  for (int r = 0; r < exportRows.recordCount(); ++r) {
    const qint64 key = Text(exportRows, r, "f0").toLongLong();
    const bool header = key != previous;
    if (header) {
      ++sequence;
      previous = key;
    }
    QStringList fields{QString::number(sequence), Text(exportRows, r, "rowbiaoji")};
    if (header) {
      for (int n = 1; n <= 13; ++n) fields << f(r, n);
      fields << QString() << f(r, 14) << QString() << f(r, 15) << f(r, 16);
    } else {
      for (int n = 1; n <= 12; ++n) fields << f(r, n);
      fields << QString() << QString() << QString() << QStringLiteral("0") << QString() << QString() << QString()
             << QString() << f(r, 13) << f(r, 14) << QString() << f(r, 15) << f(r, 16);
    }
    lines << JoinSeparated(fields, kDocumentSeparator, true);
  }
  return lines;
}

QString ImportRecord::field(int position) const {
  return position >= 1 && position <= fields.size() ? fields[position - 1] : QString();
}

qint64 ImportRecord::sequence() const {
  bool ok = false;
  const qint64 n = field(1).trimmed().toLongLong(&ok);
  return ok ? n : 0;
}

std::vector<ImportRecord> ReadDocumentFile(const QString& text) {
  // the records keep the line they start on, for the log
  std::vector<ImportRecord> out;
  const std::vector<QStringList> records = SplitSeparated(text, kDocumentSeparator);
  int line = 0;
  for (size_t i = 0; i < records.size(); ++i) {
    ImportRecord rec{line, records[i]};
    for (const QString& f : records[i]) line += int(f.count(u'\n'));
    ++line;
    if (i == 0) continue;  // the label
    if (rec.kind() == QLatin1String("P") && rec.fields.size() >= importpos::TypeName) {
      QString& type = rec.fields[importpos::TypeName - 1];
      if (type == QStringLiteral("其他入库单")) type = QStringLiteral("其它入库单");
      if (type == QStringLiteral("其他出库单")) type = QStringLiteral("其它出库单");
    }
    out.push_back(std::move(rec));
  }
  return out;
}

ParamList ImportLineParams(const ImportRecord& line, qint64 goodsId) {
  auto number = [&](int position, double empty) {
    const QString t = line.field(position).trimmed();
    if (t.isEmpty()) return empty;
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : 0.0;
  };
  const double q = RoundQty(number(importpos::Qty, 0));
  const double t = RoundMoney(number(importpos::Amount, 0));
  const double d = RoundDiscount(number(importpos::Discount, 1));
  const double x = RoundTax(number(importpos::TaxRate, 0));
  ParamList p;
  if (goodsId > 0) p.setValue(QStringLiteral("goodsid"), goodsId);
  // + 0.0 turns a negative zero into 0
  auto put = [&p](const QString& key, double v) { p.setValue(key, v + 0.0); };
  put(QStringLiteral("qty"), q);
  put(QStringLiteral("total"), t);
  put(QStringLiteral("discount"), d);
  put(QStringLiteral("tax"), x);
  if (q != 0) {
    put(QStringLiteral("price"), RoundPrice(t / q));
    put(QStringLiteral("discountTotal"), RoundMoney(t * d));
    put(QStringLiteral("discountPrice"), RoundPrice(t * d / q));
    put(QStringLiteral("TaxPrice"), RoundPrice(t * d * (x / 100 + 1) / q));
    put(QStringLiteral("Taxtotal"), RoundMoney(t * d * x / 100));
    put(QStringLiteral("TaxtotalSum"), RoundMoney(t * d * (x / 100 + 1)));
  }
  return p;
}

}  // namespace tovrin::sysadmin
