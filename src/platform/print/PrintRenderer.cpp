#include "platform/print/PrintRenderer.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "common/Numbers.h"

namespace tovrin::print {

namespace {

QPageSize::PageSizeId pageSizeId(const QString& paper) {
  if (paper == QLatin1String("A3")) return QPageSize::A3;
  if (paper == QLatin1String("A5")) return QPageSize::A5;
  if (paper == QLatin1String("B5")) return QPageSize::B5;
  if (paper == QLatin1String("Letter")) return QPageSize::Letter;
  return QPageSize::A4;
}

Qt::Alignment qtAlign(Align a) {
  switch (a) {
    case Align::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
    case Align::Right: return Qt::AlignRight | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

bool parseNumber(const QString& s, double* v) {
  const double nan = std::nan("");
  const double x = StrToFloatDef(s, nan);
  if (std::isnan(x)) return false;
  *v = x;
  return true;
}

QString fieldCaption(const TemplateField& f) { return f.caption.isEmpty() ? f.name : f.caption; }

}  // namespace

QString ChineseFontFamily(const QString& preferred) {
  const QStringList installed = QFontDatabase::families();
  auto has = [&](const QString& f) { return !f.isEmpty() && installed.contains(f, Qt::CaseInsensitive); };
  if (has(preferred)) return preferred;
  static const char* const known[] = {"WenQuanYi Zen Hei",  "Noto Sans CJK SC", "Noto Sans SC",
                                      "Source Han Sans SC", "WenQuanYi Micro Hei", "Noto Serif CJK SC",
                                      "AR PL UMing CN",     "AR PL UKai CN",    "SimSun"};
  for (const char* f : known)
    if (has(QString::fromLatin1(f))) return QString::fromLatin1(f);
  // any family that can write Chinese
  for (const QString& f : installed)
    if (QFontDatabase::writingSystems(f).contains(QFontDatabase::SimplifiedChinese)) return f;
  return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

QPageLayout PageLayoutOf(const PrintTemplate& t) {
  return QPageLayout(QPageSize(pageSizeId(t.paper)), t.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(t.marginLeft, t.marginTop, t.marginRight, t.marginBottom), QPageLayout::Millimeter);
}

QString CellText(const TemplateColumn& c, const QString& value) {
  if (c.mask.isEmpty()) return value;
  double v = 0;
  if (!parseNumber(value, &v)) return value;
  return FormatFloat(c.mask, v);
}

PrintRenderer::PrintRenderer(const PrintTemplate& t, const PrintData& d) : t_(t), d_(d) {
  family_ = ChineseFontFamily(t_.fontFamily);
  for (int i = 0; i < t_.columns.size(); ++i) {
    if (!t_.columns[i].visible) continue;
    cols_.append(i);
    dataIndex_.append(d_.fieldIndex(t_.columns[i].field));
  }
  for (int i = 0; i < t_.columns.size(); ++i) {
    const auto& c = t_.columns[i];
    const int fi = d_.fieldIndex(c.field);
    if (!c.sum || fi < 0) {
      sums_.append(QString());
      sumValues_.append(0);
      continue;
    }
    double s = 0;
    for (const auto& row : d_.rows) {
      double v = 0;
      if (fi < row.size() && parseNumber(row[fi], &v)) s += v;
    }
    s = RoundTo(s, 10);  // drop the binary noise of the additions
    sumValues_.append(s);
    sums_.append(c.mask.isEmpty() ? FloatToStr(s) : FormatFloat(c.mask, s));
    if (c.visible) anySum_ = true;
  }
}

QString PrintRenderer::sumText(int column) const { return column >= 0 && column < sums_.size() ? sums_[column] : QString(); }
double PrintRenderer::sumValue(int column) const { return column >= 0 && column < sumValues_.size() ? sumValues_[column] : 0; }

QFont PrintRenderer::font(double pt, bool bold) const {
  QFont f(family_);
  f.setPointSizeF(pt);
  f.setBold(bold);
  f.setStyleStrategy(QFont::PreferAntialias);
  return f;
}

double PrintRenderer::titleHeight() const {
  double h = 0;
  if (!d_.expand(t_.title).isEmpty()) h += QFontMetricsF(font(t_.titleFontPt, true), device_).height() * 1.5;
  if (!d_.expand(t_.subtitle).isEmpty()) h += QFontMetricsF(font(t_.headerFontPt + 3, true), device_).height() * 1.5;
  return h + mm(1);
}

static int visibleCount(const QList<TemplateField>& fs) {
  return int(std::count_if(fs.begin(), fs.end(), [](const TemplateField& f) { return f.visible; }));
}

double PrintRenderer::headerHeight() const {
  const int n = visibleCount(t_.headerFields);
  if (n == 0) return 0;
  const int lines = (n + t_.headerColumns - 1) / t_.headerColumns;
  return lines * QFontMetricsF(font(t_.headerFontPt), device_).height() * 1.5 + mm(1);
}

double PrintRenderer::sectionCaptionHeight() const {
  return mm(2) + QFontMetricsF(font(t_.headerFontPt, true), device_).height() * 1.5;
}

double PrintRenderer::footerHeight() const {
  double h = 0;
  if (t_.footerSums && anySum_ && !cols_.isEmpty()) h += rowH_;
  for (const PrintTable& s : d_.sections) h += sectionCaptionHeight() + (1 + s.rows.size()) * rowH_;
  const int n = visibleCount(t_.footerFields);
  if (n > 0) {
    const int lines = (n + t_.headerColumns - 1) / t_.headerColumns;
    h += mm(2) + lines * QFontMetricsF(font(t_.headerFontPt), device_).height() * 1.5;
  }
  return h;
}

int PrintRenderer::paginate(const QPaintDevice* device, const QSizeF& size) {
  device_ = device;
  dpi_ = device ? device->logicalDpiY() : 96;
  area_ = size;
  rowH_ = QFontMetricsF(font(t_.bodyFontPt), device_).height() * 1.6;
  pageNoH_ = t_.pageNumbers ? QFontMetricsF(font(t_.bodyFontPt), device_).height() * 1.8 : 0;

  // column positions
  colX_.clear();
  colW_.clear();
  double total = 0;
  for (int c : cols_) total += mm(t_.columns[c].widthMm);
  const double scale = total > 0 && (t_.fitWidth || total > area_.width()) ? area_.width() / total : 1.0;
  double x = 0;
  for (int c : cols_) {
    const double w = mm(t_.columns[c].widthMm) * scale;
    colX_.append(x);
    colW_.append(w);
    x += w;
  }

  pages_.clear();
  const bool table = !cols_.isEmpty();
  const int rows = table ? int(d_.rows.size()) : 0;
  const double capH = table ? rowH_ : 0;
  int next = 0;
  do {
    Page pg;
    pg.firstRow = next;
    pg.header = pages_.isEmpty() || t_.headerOnEveryPage;
    const double avail = area_.height() - titleHeight() - (pg.header ? headerHeight() : 0) - capH - pageNoH_;
    int fit = int(std::floor(avail / rowH_));
    if (fit < 1) fit = 1;  // a page always takes a row, so the layout ends
    pg.rowCount = std::min(fit, rows - next);
    next += pg.rowCount;
    pages_.append(pg);
  } while (next < rows);

  // the footer on the last page, or on a page of its own when it does not fit
  const Page& last = pages_.back();
  const double used = titleHeight() + (last.header ? headerHeight() : 0) + capH + last.rowCount * rowH_;
  if (used + footerHeight() > area_.height() - pageNoH_ && last.rowCount > 0 && footerHeight() > 0) {
    Page pg;
    pg.firstRow = rows;
    pg.header = t_.headerOnEveryPage;
    pages_.append(pg);
  }
  pages_.back().footer = true;
  return int(pages_.size());
}

void PrintRenderer::paintFields(QPainter& p, const QList<TemplateField>& fields, int perLine, double top,
                                double pt) const {
  const QFont f = font(pt);
  p.setFont(f);
  const QFontMetricsF fm(f, device_);
  const double lineH = fm.height() * 1.5;
  const double cellW = area_.width() / perLine;
  int k = 0;
  for (const auto& fld : fields) {
    if (!fld.visible) continue;
    const QString text = fieldCaption(fld) + QStringLiteral("：") + d_.variable(fld.name);
    const QRectF r((k % perLine) * cellW, top + (k / perLine) * lineH, cellW - mm(2), lineH);
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(text, Qt::ElideRight, r.width()));
    ++k;
  }
}

double PrintRenderer::paintSection(QPainter& p, const PrintTable& s, double y) const {
  const QFont body = font(t_.bodyFontPt), bold = font(t_.bodyFontPt, true);
  const QFontMetricsF fm(body, device_), fmb(bold, device_);
  const double capH = sectionCaptionHeight();
  p.setFont(font(t_.headerFontPt, true));
  p.drawText(QRectF(0, y + mm(2), area_.width(), capH - mm(2)), Qt::AlignLeft | Qt::AlignVCenter, s.caption);
  y += capH;
  const int n = int(s.fields.size());
  if (n == 0) return y;
  // every field a column of the same width, at most 50 mm each
  const double w = std::min(mm(50), area_.width() / n), pad = mm(1);
  auto cell = [&](int k) { return QRectF(k * w, y, w, rowH_); };
  auto text = [&](int k) { return cell(k).adjusted(pad, 0, -pad, 0); };
  p.setFont(bold);
  for (int k = 0; k < n; ++k) {
    p.fillRect(cell(k), QColor(235, 235, 235));
    p.drawRect(cell(k));
    p.drawText(text(k), Qt::AlignCenter, fmb.elidedText(s.fields[k], Qt::ElideRight, text(k).width()));
  }
  y += rowH_;
  p.setFont(body);
  for (const QStringList& row : s.rows) {
    for (int k = 0; k < n; ++k) {
      const QString v = k < row.size() ? row[k] : QString();
      double number = 0;
      p.drawRect(cell(k));
      p.drawText(text(k), parseNumber(v, &number) ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter,
                 fm.elidedText(v, Qt::ElideRight, text(k).width()));
    }
    y += rowH_;
  }
  return y;
}

void PrintRenderer::paintPage(QPainter& p, int page) const {
  if (page < 0 || page >= pages_.size()) return;
  const Page& pg = pages_[page];
  p.save();
  p.setPen(QPen(Qt::black, std::max(1.0, mm(0.2))));
  double y = 0;

  // title lines
  const QString title = d_.expand(t_.title), subtitle = d_.expand(t_.subtitle);
  if (!title.isEmpty()) {
    const QFont f = font(t_.titleFontPt, true);
    const double h = QFontMetricsF(f, device_).height() * 1.5;
    p.setFont(f);
    p.drawText(QRectF(0, y, area_.width(), h), Qt::AlignCenter, title);
    y += h;
  }
  if (!subtitle.isEmpty()) {
    const QFont f = font(t_.headerFontPt + 3, true);
    const double h = QFontMetricsF(f, device_).height() * 1.5;
    p.setFont(f);
    p.drawText(QRectF(0, y, area_.width(), h), Qt::AlignCenter, subtitle);
    y += h;
  }
  y += mm(1);

  if (pg.header) {
    paintFields(p, t_.headerFields, t_.headerColumns, y, t_.headerFontPt);
    y += headerHeight();
  }

  if (!cols_.isEmpty()) {
    const QFont body = font(t_.bodyFontPt), bold = font(t_.bodyFontPt, true);
    const QFontMetricsF fm(body, device_), fmb(bold, device_);
    const double pad = mm(1);
    auto cellRect = [&](int k, double top) { return QRectF(colX_[k], top, colW_[k], rowH_); };
    auto textRect = [&](int k, double top) { return cellRect(k, top).adjusted(pad, 0, -pad, 0); };
    // captions
    p.setFont(bold);
    for (int k = 0; k < cols_.size(); ++k) {
      const auto& c = t_.columns[cols_[k]];
      const QString cap = c.caption.isEmpty() ? c.field : c.caption;
      p.fillRect(cellRect(k, y), QColor(235, 235, 235));
      p.drawRect(cellRect(k, y));
      p.drawText(textRect(k, y), Qt::AlignCenter, fmb.elidedText(cap, Qt::ElideRight, textRect(k, y).width()));
    }
    y += rowH_;
    // rows
    p.setFont(body);
    for (int r = pg.firstRow; r < pg.firstRow + pg.rowCount; ++r) {
      const QStringList& row = d_.rows[r];
      for (int k = 0; k < cols_.size(); ++k) {
        const auto& c = t_.columns[cols_[k]];
        const int fi = dataIndex_[k];
        const QString v = fi >= 0 && fi < row.size() ? CellText(c, row[fi]) : QString();
        p.drawRect(cellRect(k, y));
        p.drawText(textRect(k, y), qtAlign(c.align), fm.elidedText(v, Qt::ElideRight, textRect(k, y).width()));
      }
      y += rowH_;
    }
    if (pg.footer && t_.footerSums && anySum_) {
      p.setFont(bold);
      for (int k = 0; k < cols_.size(); ++k) {
        const auto& c = t_.columns[cols_[k]];
        const QString v = k == 0 && !c.sum ? t_.sumCaption : sums_[cols_[k]];
        p.drawRect(cellRect(k, y));
        p.drawText(textRect(k, y), k == 0 && !c.sum ? Qt::AlignCenter : qtAlign(c.align),
                   fmb.elidedText(v, Qt::ElideRight, textRect(k, y).width()));
      }
      y += rowH_;
    }
  }
  if (pg.footer)
    for (const PrintTable& s : d_.sections) y = paintSection(p, s, y);
  if (pg.footer && visibleCount(t_.footerFields) > 0) paintFields(p, t_.footerFields, t_.headerColumns, y + mm(2), t_.headerFontPt);

  if (t_.pageNumbers) {
    p.setFont(font(t_.bodyFontPt));
    p.drawText(QRectF(0, area_.height() - pageNoH_, area_.width(), pageNoH_), Qt::AlignCenter,
               QStringLiteral("第 %1 页 / 共 %2 页").arg(page + 1).arg(pages_.size()));
  }
  p.restore();
}

void PrintRenderer::paintAll(QPainter& p, QPagedPaintDevice& device, int copies, int from, int to) {
  const QRectF area = device.pageLayout().paintRectPixels(device.logicalDpiX());
  paginate(&device, area.size());
  const int first = std::clamp(from < 1 ? 1 : from, 1, pageCount());
  const int last = std::clamp(to < 1 ? pageCount() : to, first, pageCount());
  bool started = false;
  for (int c = 0; c < std::max(1, copies); ++c) {
    for (int i = first - 1; i < last; ++i) {
      if (started) device.newPage();
      started = true;
      paintPage(p, i);
    }
  }
}

}  // namespace tovrin::print
