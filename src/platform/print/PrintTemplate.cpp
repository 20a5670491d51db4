#include "platform/print/PrintTemplate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <algorithm>

#include "common/Error.h"
#include "common/Numbers.h"
#include "platform/print/PrintRenderer.h"

namespace tovrin::print {

namespace {

const QString& kLineNo = kLineNoField;
const QString kCompany = QStringLiteral("公司全名");

[[noreturn]] void badKey(const QString& key) {
  throw Error(QStringLiteral("打印格式的项目 \"%1\" 不正确").arg(key));
}

QString str(const QJsonObject& o, const char* key, const QString& def) {
  const auto v = o.value(QLatin1String(key));
  if (v.isUndefined() || v.isNull()) return def;
  if (!v.isString()) badKey(QLatin1String(key));
  return v.toString();
}
double num(const QJsonObject& o, const char* key, double def) {
  const auto v = o.value(QLatin1String(key));
  if (v.isUndefined() || v.isNull()) return def;
  if (!v.isDouble()) badKey(QLatin1String(key));
  return v.toDouble();
}
bool flag(const QJsonObject& o, const char* key, bool def) {
  const auto v = o.value(QLatin1String(key));
  if (v.isUndefined() || v.isNull()) return def;
  if (!v.isBool()) badKey(QLatin1String(key));
  return v.toBool();
}
// A whole number of the file, kept within lo..hi (a huge or fractional
// value of a hand-edited file never reaches a plain cast).
int whole(const QJsonObject& o, const char* key, int def, int lo, int hi) {
  const double v = num(o, key, def);
  if (!(v >= lo)) return lo;  // also NaN
  if (v > hi) return hi;
  return int(v);
}
// The reason a file could not be read or written, for the user.
QString FileProblem(QFileDevice::FileError e) {
  switch (e) {
    case QFileDevice::PermissionsError: return QStringLiteral("没有访问权限");
    case QFileDevice::OpenError: return QStringLiteral("文件不存在或无法打开");
    case QFileDevice::ReadError: return QStringLiteral("读取出错");
    case QFileDevice::WriteError: return QStringLiteral("写入出错（磁盘可能已满）");
    case QFileDevice::ResourceError: return QStringLiteral("系统资源不足");
    default: return QStringLiteral("文件操作出错");
  }
}
QJsonArray arr(const QJsonObject& o, const char* key) {
  const auto v = o.value(QLatin1String(key));
  if (v.isUndefined() || v.isNull()) return {};
  if (!v.isArray()) badKey(QLatin1String(key));
  return v.toArray();
}
QJsonObject obj(const QJsonValue& v, const char* key) {
  if (!v.isObject()) badKey(QLatin1String(key));
  return v.toObject();
}

QJsonArray fieldsToJson(const QList<TemplateField>& fs) {
  QJsonArray a;
  for (const auto& f : fs)
    a.append(QJsonObject{{"name", f.name}, {"caption", f.caption}, {"visible", f.visible}});
  return a;
}
QList<TemplateField> fieldsFromJson(const QJsonArray& a, const char* key) {
  QList<TemplateField> fs;
  for (const auto& v : a) {
    const auto o = obj(v, key);
    TemplateField f;
    f.name = str(o, "name", {});
    f.caption = str(o, "caption", {});
    f.visible = flag(o, "visible", true);
    fs.append(f);
  }
  return fs;
}

enum class Kind { Text, LineNo, Price, Qty, Total, Discount, TaxRate, TaxTotal };

Kind kindOf(const QString& field) {
  const QString f = field.toLower();
  if (field == kLineNo) return Kind::LineNo;
  if (f.contains(QStringLiteral("税率"))) return Kind::TaxRate;
  if (f.contains(QStringLiteral("税金")) || f.contains(QStringLiteral("税额"))) return Kind::TaxTotal;
  if (f.contains(QStringLiteral("单价")) || f.contains(QStringLiteral("价格")) || f.endsWith(u'价') ||
      f.contains(QLatin1String("price")))
    return Kind::Price;
  if (f.contains(QStringLiteral("金额")) || f.contains(QStringLiteral("总额")) || f.contains(QStringLiteral("合计")) ||
      f.contains(QLatin1String("total")))
    return Kind::Total;
  if (f.contains(QStringLiteral("数量")) || f.contains(QLatin1String("qty"))) return Kind::Qty;
  if (f.contains(QStringLiteral("折扣")) || f.contains(QLatin1String("discount"))) return Kind::Discount;
  return Kind::Text;
}

bool isNumber(const QString& s) {
  bool ok = false;
  s.trimmed().toDouble(&ok);
  return ok;
}

// rough printed width of a text at 9 pt: Chinese characters about 3.2 mm,
// others about 1.8 mm
double textWidthMm(const QString& s) {
  double w = 0;
  for (const QChar c : s) w += c.unicode() >= 0x2E80 ? 3.2 : 1.8;
  return w;
}

}  // namespace

QString AlignName(Align a) {
  switch (a) {
    case Align::Center: return QStringLiteral("center");
    case Align::Right: return QStringLiteral("right");
    default: return QStringLiteral("left");
  }
}

Align AlignFromName(const QString& s) {
  if (s.compare(QLatin1String("center"), Qt::CaseInsensitive) == 0) return Align::Center;
  if (s.compare(QLatin1String("right"), Qt::CaseInsensitive) == 0) return Align::Right;
  return Align::Left;
}

QStringList PaperNames() {
  return {QStringLiteral("A4"), QStringLiteral("A5"), QStringLiteral("A3"), QStringLiteral("B5"),
          QStringLiteral("Letter")};
}

QJsonObject PrintTemplate::toJson() const {
  QJsonArray cols;
  for (const auto& c : columns)
    cols.append(QJsonObject{{"field", c.field},
                            {"caption", c.caption},
                            {"widthMm", c.widthMm},
                            {"mask", c.mask},
                            {"align", AlignName(c.align)},
                            {"sum", c.sum},
                            {"visible", c.visible}});
  return QJsonObject{
      {"format", "tovrin-print-template"},
      {"version", 1},
      {"name", name},
      {"page", QJsonObject{{"paper", paper},
                           {"landscape", landscape},
                           {"marginLeft", marginLeft},
                           {"marginTop", marginTop},
                           {"marginRight", marginRight},
                           {"marginBottom", marginBottom},
                           {"fitWidth", fitWidth}}},
      {"fonts", QJsonObject{{"family", fontFamily},
                            {"title", titleFontPt},
                            {"header", headerFontPt},
                            {"body", bodyFontPt}}},
      {"title", title},
      {"subtitle", subtitle},
      {"header", QJsonObject{{"columns", headerColumns},
                             {"everyPage", headerOnEveryPage},
                             {"fields", fieldsToJson(headerFields)}}},
      {"detail", cols},
      {"footer", QJsonObject{{"sums", footerSums},
                             {"sumCaption", sumCaption},
                             {"fields", fieldsToJson(footerFields)},
                             {"pageNumbers", pageNumbers}}},
  };
}

PrintTemplate PrintTemplate::fromJson(const QJsonObject& o) {
  PrintTemplate t;
  t.name = str(o, "name", {});
  const auto page = o.contains(QLatin1String("page")) ? obj(o.value(QLatin1String("page")), "page") : QJsonObject();
  t.paper = str(page, "paper", t.paper);
  t.landscape = flag(page, "landscape", t.landscape);
  t.marginLeft = num(page, "marginLeft", t.marginLeft);
  t.marginTop = num(page, "marginTop", t.marginTop);
  t.marginRight = num(page, "marginRight", t.marginRight);
  t.marginBottom = num(page, "marginBottom", t.marginBottom);
  t.fitWidth = flag(page, "fitWidth", t.fitWidth);
  const auto fonts = o.contains(QLatin1String("fonts")) ? obj(o.value(QLatin1String("fonts")), "fonts") : QJsonObject();
  t.fontFamily = str(fonts, "family", t.fontFamily);
  t.titleFontPt = num(fonts, "title", t.titleFontPt);
  t.headerFontPt = num(fonts, "header", t.headerFontPt);
  t.bodyFontPt = num(fonts, "body", t.bodyFontPt);
  t.title = str(o, "title", {});
  t.subtitle = str(o, "subtitle", {});
  const auto header = o.contains(QLatin1String("header")) ? obj(o.value(QLatin1String("header")), "header") : QJsonObject();
  t.headerColumns = whole(header, "columns", t.headerColumns, 1, 8);
  t.headerOnEveryPage = flag(header, "everyPage", t.headerOnEveryPage);
  t.headerFields = fieldsFromJson(arr(header, "fields"), "header");
  for (const auto& v : arr(o, "detail")) {
    const auto c = obj(v, "detail");
    TemplateColumn col;
    col.field = str(c, "field", {});
    col.caption = str(c, "caption", {});
    col.widthMm = num(c, "widthMm", col.widthMm);
    col.mask = str(c, "mask", {});
    col.align = AlignFromName(str(c, "align", {}));
    col.sum = flag(c, "sum", false);
    col.visible = flag(c, "visible", true);
    t.columns.append(col);
  }
  const auto footer = o.contains(QLatin1String("footer")) ? obj(o.value(QLatin1String("footer")), "footer") : QJsonObject();
  t.footerSums = flag(footer, "sums", t.footerSums);
  t.sumCaption = str(footer, "sumCaption", t.sumCaption);
  t.footerFields = fieldsFromJson(arr(footer, "fields"), "footer");
  t.pageNumbers = flag(footer, "pageNumbers", t.pageNumbers);
  // keep the page usable whatever the file says
  t.headerColumns = std::clamp(t.headerColumns, 1, 8);
  for (double* m : {&t.marginLeft, &t.marginTop, &t.marginRight, &t.marginBottom}) *m = std::clamp(*m, 0.0, 80.0);
  for (double* f : {&t.titleFontPt, &t.headerFontPt, &t.bodyFontPt}) *f = std::clamp(*f, 4.0, 72.0);
  for (auto& c : t.columns) c.widthMm = std::clamp(c.widthMm, 2.0, 500.0);
  if (!PaperNames().contains(t.paper)) t.paper = QStringLiteral("A4");
  return t;
}

NumberMasks NumberMasks::fromSettings() {
  return {PriceMask(), QtyMask(), MoneyMask(), DiscountMask(), TaxMask()};
}

PrintTemplate DefaultTemplate(const QString& name, const PrintData& data, const NumberMasks& masks) {
  PrintTemplate t;
  t.name = name;
  if (data.hasVariable(kCompany) && !data.variable(kCompany).isEmpty()) {
    t.title = QStringLiteral("{%1}").arg(kCompany);
    t.subtitle = name;
  } else {
    t.title = name;
  }
  for (const auto& v : data.variables)
    if (v.first.compare(kCompany, Qt::CaseInsensitive) != 0 && !data.hiddenVariables.contains(v.first, Qt::CaseInsensitive))
      t.headerFields.append({v.first, {}, true});

  double total = 0;
  bool anyDefault = false;
  for (const QString& f : data.defaultFields) anyDefault = anyDefault || data.fieldIndex(f) >= 0;
  for (int i = 0; i < data.fields.size(); ++i) {
    const QString& f = data.fields[i];
    if (anyDefault && !data.defaultFields.contains(f, Qt::CaseInsensitive)) continue;
    TemplateColumn c;
    c.field = f;
    bool allNumbers = true, any = false;
    for (const auto& row : data.rows) {
      const QString& s = i < row.size() ? row[i] : QString();
      if (s.trimmed().isEmpty()) continue;
      any = true;
      if (!isNumber(s)) allNumbers = false;
    }
    const Kind kind = kindOf(f);
    if (const DetailFormat* page = data.format(f); page && kind != Kind::LineNo) {
      // the page knows how it shows the field
      c.caption = page->caption;
      if (page->number) {
        c.mask = page->mask.isEmpty() ? QStringLiteral("0.##########") : page->mask;
        c.sum = page->sum;
        c.align = Align::Right;
      }
    } else switch (kind) {
      case Kind::LineNo: c.align = Align::Center; break;
      case Kind::Price: c.mask = masks.price; break;
      case Kind::Qty: c.mask = masks.qty; c.sum = true; break;
      case Kind::Total: c.mask = masks.total; c.sum = true; break;
      case Kind::Discount: c.mask = masks.discount; break;
      case Kind::TaxRate: c.mask = masks.tax; break;
      case Kind::TaxTotal: c.mask = masks.tax; c.sum = true; break;
      case Kind::Text: break;
    }
    if (!c.mask.isEmpty()) {
      // only columns that hold numbers get a mask, a sum and the right edge
      if (!any || allNumbers) {
        c.align = Align::Right;
      } else {
        c.mask.clear();
        c.sum = false;
      }
    }
    // wide enough for the caption and the widest printed value
    double widest = textWidthMm(f);
    for (const auto& row : data.rows)
      if (i < row.size()) widest = std::max(widest, textWidthMm(CellText(c, row[i])));
    c.widthMm = kind == Kind::LineNo ? 10 : std::clamp(widest + 3.0, 12.0, 60.0);
    total += c.widthMm;
    t.columns.append(c);
  }
  // A4 portrait leaves 180 mm between the default margins
  t.landscape = total > 180 * 1.25;
  return t;
}

QString TemplateFile(const QString& programDir, const QString& name) {
  QString safe = name.trimmed();
  for (QChar& c : safe)
    if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.unicode() < 32) c = u'_';
  if (safe.isEmpty() || safe == QLatin1String(".") || safe == QLatin1String("..")) safe = QStringLiteral("_");
  return QDir(programDir).filePath(QStringLiteral("print/") + safe + QStringLiteral(".json"));
}

PrintTemplate LoadTemplate(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly))
    throw Error(QStringLiteral("无法读取打印格式文件 %1: %2").arg(file, FileProblem(f.error())));
  QJsonParseError pe;
  const auto doc = QJsonDocument::fromJson(f.readAll(), &pe);
  if (pe.error != QJsonParseError::NoError || !doc.isObject())
    throw Error(pe.error != QJsonParseError::NoError
                    ? QStringLiteral("打印格式文件 %1 已损坏: 第 %2 个字符处的格式不正确").arg(file).arg(pe.offset + 1)
                    : QStringLiteral("打印格式文件 %1 已损坏: 内容不是打印格式").arg(file));
  try {
    return PrintTemplate::fromJson(doc.object());
  } catch (const Error& e) {
    throw Error(QStringLiteral("打印格式文件 %1 已损坏: %2").arg(file, e.message()));
  }
}

void SaveTemplate(const PrintTemplate& t, const QString& file) {
  QDir().mkpath(QFileInfo(file).absolutePath());
  QSaveFile f(file);
  if (!f.open(QIODevice::WriteOnly))
    throw Error(QStringLiteral("无法保存打印格式文件 %1: %2").arg(file, FileProblem(f.error())));
  f.write(QJsonDocument(t.toJson()).toJson(QJsonDocument::Indented));
  if (!f.commit()) throw Error(QStringLiteral("无法保存打印格式文件 %1: %2").arg(file, FileProblem(f.error())));
}

PrintTemplate TemplateFor(const QString& programDir, const QString& name, const PrintData& data, QString* problem) {
  const QString file = TemplateFile(programDir, name);
  if (QFileInfo::exists(file)) {
    try {
      PrintTemplate t = LoadTemplate(file);
      t.name = name;
      return t;
    } catch (const Error& e) {
      if (problem) *problem = e.message() + QStringLiteral("，已按默认格式打印");
    }
  }
  return DefaultTemplate(name, data);
}

}  // namespace tovrin::print
