#include "common/StockTakingSql.h"

#include "common/SqlText.h"

namespace tovrin {

namespace {
// The stored fields of a line in their order; numbers travel as plain decimals.
struct StoredField {
  const char* name;
  enum { Text, Number, Integer, Empty } kind;
};
const StoredField kLineFields[] = {
    {"goodsid", StoredField::Integer}, {"unitid", StoredField::Integer}, {"ph", StoredField::Text},
    {"outDate", StoredField::Text},    {"yxqdate", StoredField::Text},   {"kcqty", StoredField::Number},
    {"price", StoredField::Number},    {"kcTotal", StoredField::Number}, {"pdqty", StoredField::Number},
    {"ykqty", StoredField::Number},    {"pandianDate", StoredField::Empty}, {"unitName", StoredField::Text},
    {"UnitRate", StoredField::Text},   {"fzkcqty", StoredField::Text},   {"fzpdqty", StoredField::Text},
    {"fzykqty", StoredField::Text},    {"ykTotal", StoredField::Number}, {"code", StoredField::Text},
    {"fullname", StoredField::Text},   {"goodsCode", StoredField::Text}, {"goodsname", StoredField::Text},
    {"goodspc", StoredField::Text}};
}  // namespace

QStringList SheetLineStatements(const std::vector<int>& rows, const SheetLineReader& read, qint64 sheet) {
  QString columns = QStringLiteral("id");
  for (const StoredField& f : kLineFields) columns += QLatin1Char(',') + QLatin1String(f.name);
  QStringList requests, batch;
  for (int row : rows) {
    QString values = SqlNum(sheet);
    for (const StoredField& f : kLineFields) {
      const QString field = QLatin1String(f.name);
      values += QLatin1Char(',');
      switch (f.kind) {
        case StoredField::Integer: values += SqlNum(read.id(field, row)); break;
        case StoredField::Number: values += SqlNum(read.number(field, row)); break;
        case StoredField::Empty: values += QStringLiteral("''"); break;
        case StoredField::Text: values += QuotedStr(read.text(field, row)); break;
      }
    }
    batch << QStringLiteral("INSERT INTO basePanDianList(") + columns + QStringLiteral(") VALUES(") + values + QLatin1Char(')');
    if (batch.size() == 10) {
      requests << batch.join(QStringLiteral("\r\n"));
      batch.clear();
    }
  }
  if (!batch.isEmpty()) requests << batch.join(QStringLiteral("\r\n"));
  return requests;
}

QString NewSheetHeaderSql(const QString& operatorName, const QString& operatorId, qint64 warehouse, const QString& date) {
  const QString op = SqlNum(qint64(operatorId.toLongLong()));
  return QStringLiteral("INSERT INTO basePanDianIndex(name, ck_id, pandianDate, cundangren_id, xiugairen_id, del, caogaocishu, "
                        "isselect, beizhu) VALUES(") +
         QuotedStr(operatorName + QStringLiteral("盘点数据") + date) + QLatin1Char(',') + SqlNum(warehouse) + QLatin1Char(',') +
         QuotedStr(date) + QLatin1Char(',') + op + QLatin1Char(',') + op + QStringLiteral(", 1, 0, '', '') RETURNING id");
}

QString CompleteSheetSql(qint64 sheet, qint64 previous) {
  const QString id = SqlNum(sheet);
  if (previous <= 0) return QStringLiteral("UPDATE basePanDianIndex SET del = 0, orderid = id WHERE id = ") + id;
  const QString old = SqlNum(previous);
  return QStringLiteral("UPDATE basePanDianIndex SET del = 0, orderid = k.orderid, name = k.name, pandianDate = k.pandianDate, "
                        "caogaocishu = k.caogaocishu, cundangren_id = k.cundangren_id, beizhu = k.beizhu FROM basePanDianIndex AS k "
                        "WHERE k.id = ") + old + QStringLiteral(" AND basePanDianIndex.id = ") + id +
         QStringLiteral("\r\nDELETE FROM basePanDianIndex WHERE id = ") + old + QStringLiteral("\r\nDELETE FROM basePanDianList WHERE id = ") + old;
}

}  // namespace tovrin
