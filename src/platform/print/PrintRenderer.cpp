#include "platform/print/PrintRenderer.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <numeric>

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

namespace {
bool isCjk(QChar c) { return c.unicode() >= 0x2E80; }
}  // namespace

QString LaidOutText(const QFontMetricsF& fm, const QString& text, double width) {
  if (!text.contains(u'\n') && fm.horizontalAdvance(text) <= width) return text;
  static const QString breakAfter = QStringLiteral("：:，,、；;。）)");
  QStringList lines;
  QString line;
  auto place = [&](const QString& unit) {
    if (!line.isEmpty() && fm.horizontalAdvance(line + unit) > width) {
      lines << line;
      line.clear();
    }
    line += unit;
  };
  // a piece: up to the next break opportunity; whole on a line when it fits one
  auto placePiece = [&](const QString& piece) {
    if (piece.isEmpty()) return;
    if (fm.horizontalAdvance(line + piece) <= width) {
      line += piece;
      return;
    }
    if (fm.horizontalAdvance(piece) <= width) {
      if (!line.isEmpty()) lines << line;
      line = piece;
      return;
    }
    // a word of Chinese characters alone (a column caption, a short name)
    // breaks after an even number of characters, as most of its words are
    // two characters long: 商品/编号 and 销售退货/金额, not 商品编/号
    if (line.isEmpty() && std::all_of(piece.begin(), piece.end(), isCjk)) {
      int perLine = 1;
      while (perLine < piece.size() && fm.horizontalAdvance(piece.left(perLine + 1)) <= width) ++perLine;
      const int step = perLine >= 2 ? perLine - perLine % 2 : 1;
      for (int i = 0; i < piece.size(); i += step) {
        if (!line.isEmpty()) lines << line;
        line = piece.mid(i, step);
      }
      return;
    }
    // wider than a line: by units
    for (int i = 0; i < piece.size();) {
      int j = i;
      while (j < piece.size() && !isCjk(piece[j]) && !piece[j].isSpace()) ++j;
      if (j > i && j < piece.size() && isCjk(piece[j])) ++j;  // the run and the character after it
      if (j == i) ++j;
      place(piece.mid(i, j - i));
      i = j;
    }
  };
  QString piece;
  for (QChar c : text) {
    if (c == u'\n') {
      placePiece(piece);
      piece.clear();
      lines << line;
      line.clear();
      continue;
    }
    piece += c;
    if (c.isSpace() || breakAfter.contains(c)) {
      placePiece(piece);
      piece.clear();
    }
  }
  placePiece(piece);
  lines << line;
  return lines.join(u'\n');
}

namespace {

bool isDateText(const QString& s) {
  static const QRegularExpression date(QStringLiteral("^\\d{4}-\\d{1,2}-\\d{1,2}([ T]\\d{1,2}:\\d{2}(:\\d{2})?)?$"));
  return date.match(s.trimmed()).hasMatch();
}

// How a text is laid into a width: one line when it fits, else wrapped at
// words, or anywhere when a word alone is wider.
int wrapFlags(const QFontMetricsF& fm, const QString& text, double width) {
  if (!text.contains(u'\n') && fm.horizontalAdvance(text) <= width) return Qt::TextSingleLine;
  const QRectF r = fm.boundingRect(QRectF(0, 0, width, 1e7), Qt::TextWordWrap, text);
  return r.width() <= width + 0.5 ? int(Qt::TextWordWrap) : int(Qt::TextWrapAnywhere);
}

double wrappedHeight(const QFontMetricsF& fm, const QString& text, double width) {
  const QString laid = LaidOutText(fm, text, width);
  const int flags = wrapFlags(fm, laid, width);
  if (flags == Qt::TextSingleLine) return fm.height();
  return fm.boundingRect(QRectF(0, 0, width, 1e7), flags, laid).height();
}

// Draws the text laid out in the rectangle's width.
void drawLaid(QPainter& p, const QRectF& r, int align, const QFontMetricsF& fm, const QString& text) {
  const QString laid = LaidOutText(fm, text, r.width());
  p.drawText(r, align | wrapFlags(fm, laid, r.width()), laid);
}

// The width of the widest of a text's lines.
double widestLine(const QFontMetricsF& fm, const QString& text) {
  double w = 0;
  for (const QString& line : text.split(u'\n')) w = std::max(w, fm.horizontalAdvance(line));
  return w;
}

// The widest run of characters a line may not break inside (Latin words,
// numbers with the character after them); Chinese text breaks between any
// two characters.
double widestWord(const QFontMetricsF& fm, const QString& text) {
  double widest = 0;
  QString word;
  auto flush = [&] {
    if (!word.isEmpty()) widest = std::max(widest, fm.horizontalAdvance(word));
    word.clear();
  };
  for (QChar c : text) {
    if (isCjk(c) && !word.isEmpty()) word += c;  // a figure keeps the character after it ("100号")
    if (c.isSpace() || isCjk(c)) flush();
    else word += c;
  }
  flush();
  return widest;
}

}  // namespace

PrintRenderer::PrintRenderer(const PrintTemplate& t, const PrintData& d) : t_(t), d_(d) {
  family_ = ChineseFontFamily(t_.fontFamily);
  for (int i = 0; i < t_.columns.size(); ++i) {
    if (!t_.columns[i].visible) continue;
    const TemplateColumn& c = t_.columns[i];
    const int fi = d_.fieldIndex(c.field);
    cols_.append(i);
    dataIndex_.append(fi);
    // figures, dates and line numbers print whole on one line
    bool whole = !c.mask.isEmpty() || c.field == QStringLiteral("行号");
    if (!whole && fi >= 0) {
      bool any = false, all = true;
      for (const auto& row : d_.rows) {
        const QString v = fi < row.size() ? row[fi].trimmed() : QString();
        if (v.isEmpty()) continue;
        any = true;
        double x = 0;
        if (!parseNumber(v, &x) && !isDateText(v)) {
          all = false;
          break;
        }
      }
      whole = any && all;
    }
    whole_.append(whole);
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

QString PrintRenderer::cellText(int k, int row) const {
  const int fi = dataIndex_[k];
  const QStringList& r = d_.rows[row];
  return fi >= 0 && fi < r.size() ? CellText(t_.columns[cols_[k]], r[fi]) : QString();
}

double PrintRenderer::textHeight(const QString& text, double w, const QFont& f) const {
  const QFontMetricsF fm(f, device_);
  return wrappedHeight(fm, text, std::max(1.0, w - 2 * mm(1))) + fm.height() * 0.6;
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

QList<double> PrintRenderer::fieldLineHeights(const QList<TemplateField>& fields, int perLine, double pt) const {
  const QFontMetricsF fm(font(pt), device_);
  const double cellW = std::max(1.0, area_.width() / perLine - mm(2));
  QList<double> lines;
  int k = 0;
  for (const auto& fld : fields) {
    if (!fld.visible) continue;
    const QString text = fieldCaption(fld) + QStringLiteral("：") + d_.variable(fld.name);
    const double h = std::max(fm.height() * 1.5, wrappedHeight(fm, text, cellW) + fm.height() * 0.5);
    if (k % perLine == 0) lines.append(h);
    else lines.back() = std::max(lines.back(), h);
    ++k;
  }
  return lines;
}

double PrintRenderer::headerHeight() const {
  if (visibleCount(t_.headerFields) == 0) return 0;
  const QList<double> lines = fieldLineHeights(t_.headerFields, t_.headerColumns, t_.headerFontPt);
  return std::accumulate(lines.begin(), lines.end(), 0.0) + mm(1);
}

double PrintRenderer::footerFieldsHeight() const {
  if (visibleCount(t_.footerFields) == 0) return 0;
  const QList<double> lines = fieldLineHeights(t_.footerFields, t_.headerColumns, t_.headerFontPt);
  return mm(2) + std::accumulate(lines.begin(), lines.end(), 0.0);
}

double PrintRenderer::sumRowHeight() const { return t_.footerSums && anySum_ && !cols_.isEmpty() ? rowH_ : 0; }

bool PrintRenderer::fitColumns(double pt, double width, QList<double>* widths) const {
  QList<int> all;
  for (int k = 0; k < cols_.size(); ++k) all.append(k);
  return fitColumns(pt, width, all, widths);
}

bool PrintRenderer::fitColumns(double pt, double width, const QList<int>& ks, QList<double>* widths) const {
  const QFont body = font(pt), bold = font(pt, true);
  const QFontMetricsF fm(body, device_), fmb(bold, device_);
  const double pad = 2 * mm(1) + 1;
  const double ratio = pt / std::max(1.0, t_.bodyFontPt);
  const int n = int(ks.size());
  // per column: the least width (figures whole, text wrapped, captions on
  // two characters a line), the width with every value on one line but the
  // caption wrapped, the natural one (everything on one line) and the
  // template's (scaled with the font)
  QList<double> minW(n), capW(n), natW(n), prefW(n);
  // whether the columns fit at all counts every text four characters wide
  // (the font is lowered, the page turned, rather than names wrapped more)
  double fitMin = 0;
  QList<bool> whole(n);
  for (int i = 0; i < n; ++i) {
    const int k = ks[i];
    whole[i] = whole_[k];
    const TemplateColumn& c = t_.columns[cols_[k]];
    const QString caption = c.caption.isEmpty() ? c.field : c.caption;
    double values = 0, words = 0;
    for (int r = 0; r < d_.rows.size(); ++r) {
      const QString v = cellText(k, r);
      values = std::max(values, fm.horizontalAdvance(v));
      if (!whole_[k]) words = std::max(words, widestWord(fm, v));
    }
    if (t_.footerSums && c.sum) values = std::max(values, fmb.horizontalAdvance(sums_[cols_[k]]));
    if (i == 0 && t_.footerSums && anySum_ && !c.sum) values = std::max(values, fmb.horizontalAdvance(t_.sumCaption));
    const double captionMin = fmb.horizontalAdvance(QStringLiteral("汉字"));
    natW[i] = std::max(values, widestLine(fmb, caption)) + pad;
    if (whole_[k]) {
      minW[i] = std::max(values, captionMin) + pad;
      fitMin += minW[i];
    } else {
      // a text wraps to four characters a line at the least; short codes
      // need no more than their own width
      const double four = fm.horizontalAdvance(QStringLiteral("汉字汉字"));
      minW[i] = std::min(natW[i], std::max({std::min(values, four), captionMin, std::min(words, width / 4)}) + pad);
      fitMin += std::min(natW[i], std::max({four, captionMin, std::min(words, width / 4)}) + pad);
    }
    capW[i] = std::max(minW[i], std::min(std::max(values, captionMin) + pad, natW[i]));
    prefW[i] = std::max(natW[i], mm(c.widthMm) * ratio);
  }
  *widths = prefW;
  const double total = std::accumulate(prefW.begin(), prefW.end(), 0.0);
  if (total <= width) {
    if (t_.fitWidth && total > 0)
      for (double& w : *widths) w *= width / total;
    return true;
  }
  // give up width in this order: what the template gave beyond the natural
  // width, then the captions (a caption wraps once in its heading, a name
  // wrapped would on every line), then the text (it wraps)
  double excess = total - width;
  enum { Beyond, Captions, Text };
  for (int pool : {Beyond, Captions, Text}) {
    auto from = [&](int k) { return pool == Beyond ? prefW[k] : pool == Captions ? natW[k] : capW[k]; };
    auto to = [&](int k) { return pool == Beyond ? natW[k] : pool == Captions ? capW[k] : minW[k]; };
    double slack = 0;
    for (int k = 0; k < n; ++k) slack += std::max(0.0, from(k) - to(k));
    if (slack <= 0) continue;
    const double take = std::min(1.0, excess / slack);
    for (int k = 0; k < n; ++k) (*widths)[k] = from(k) - std::max(0.0, from(k) - to(k)) * take;
    excess -= std::min(excess, slack);
    if (excess <= 0.01) return fitMin <= width + 0.01;
  }
  return false;
}

bool PrintRenderer::fitsWidth(const QPaintDevice* device, double width) {
  device_ = device;
  dpi_ = device ? device->logicalDpiY() : 96;
  if (cols_.isEmpty()) return true;
  QList<double> w;
  return fitColumns(std::min(kFloorPt, t_.bodyFontPt), width, &w);
}

void PrintRenderer::layBands(double width) {
  bands_.clear();
  QList<double> w;
  const bool fits = fitColumns(pt_, width, &w);
  const int n = int(cols_.size());
  if (fits || n <= 1) {
    Band b;
    for (int k = 0; k < n; ++k) b.cols.append(k), b.w.append(w[k]);
    bands_.append(b);
  } else {
    // every band repeats the line number and the column after it (the name)
    QList<int> lead;
    if (t_.columns[cols_[0]].field == QStringLiteral("行号") && n > 2) lead = {0, 1};
    else lead = {0};
    auto widthOf = [&](const QList<int>& ks) {
      double s = 0;
      for (int k : ks) s += w[k];
      return s;
    };
    while (!lead.isEmpty() && widthOf(lead) > width * 0.4) lead.removeLast();
    Band b;
    b.cols = lead;
    for (int k = 0; k < n; ++k) {
      if (lead.contains(k)) continue;
      if (b.cols.size() > lead.size() && widthOf(b.cols) + w[k] > width) {
        bands_.append(b);
        b = Band();
        b.cols = lead;
      }
      b.cols.append(k);
    }
    bands_.append(b);
    // each band lays out its own columns again: the text of a band gets
    // what its figures leave
    for (Band& band : bands_) {
      band.w.clear();
      if (!fitColumns(pt_, width, band.cols, &band.w)) {
        band.w.clear();
        for (int k : band.cols) band.w.append(w[k]);
      }
    }
  }
  for (Band& band : bands_) {
    double x = 0;
    band.x.clear();
    for (double bw : band.w) {
      band.x.append(x);
      x += bw;
    }
  }
}

double PrintRenderer::rowHeight(const Band& b, int row) const {
  double h = rowH_;
  for (int i = 0; i < b.cols.size(); ++i)
    if (!whole_[b.cols[i]]) h = std::max(h, textHeight(cellText(b.cols[i], row), b.w[i], body_));
  return h;
}

double PrintRenderer::captionHeight(const Band& b) const {
  double h = rowH_;
  for (int i = 0; i < b.cols.size(); ++i) {
    const TemplateColumn& c = t_.columns[cols_[b.cols[i]]];
    h = std::max(h, textHeight(c.caption.isEmpty() ? c.field : c.caption, b.w[i], bold_));
  }
  return h;
}

QList<double> PrintRenderer::sectionWidths(const PrintTable& s) const {
  const QFontMetricsF fm(body_, device_), fmb(bold_, device_);
  const double pad = 2 * mm(1) + 1;
  const int n = int(s.fields.size());
  QList<double> nat(n);
  QList<bool> numeric(n, true);
  for (int k = 0; k < n; ++k) {
    double w = fmb.horizontalAdvance(s.fields[k]);
    for (const QStringList& row : s.rows) {
      const QString v = k < row.size() ? row[k] : QString();
      double x = 0;
      if (!v.trimmed().isEmpty() && !parseNumber(v, &x) && !isDateText(v)) numeric[k] = false;
      w = std::max(w, fm.horizontalAdvance(v));
    }
    nat[k] = w + pad;
  }
  const double total = std::accumulate(nat.begin(), nat.end(), 0.0);
  if (total <= area_.width()) return nat;
  // the figures keep their width, the text shares the rest and wraps
  double fixed = 0;
  int texts = 0;
  for (int k = 0; k < n; ++k) numeric[k] ? fixed += nat[k] : ++texts;
  const double share = texts > 0 ? std::max(fm.horizontalAdvance(QStringLiteral("汉字汉字")) + pad, (area_.width() - fixed) / texts) : 0;
  for (int k = 0; k < n; ++k)
    if (!numeric[k]) nat[k] = std::min(nat[k], share);
  return nat;
}

double PrintRenderer::sectionHeight(const PrintTable& s) const {
  const double capH = mm(2) + QFontMetricsF(font(t_.headerFontPt, true), device_).height() * 1.5;
  if (s.fields.isEmpty()) return capH;
  const QList<double> w = sectionWidths(s);
  double h = rowH_;
  for (int k = 0; k < s.fields.size(); ++k) h = std::max(h, textHeight(s.fields[k], w[k], bold_));
  double rows = 0;
  for (const QStringList& row : s.rows) {
    double rh = rowH_;
    for (int k = 0; k < s.fields.size(); ++k) rh = std::max(rh, textHeight(k < row.size() ? row[k] : QString(), w[k], body_));
    rows += rh;
  }
  return capH + h + rows;
}

int PrintRenderer::paginate(const QPaintDevice* device, const QSizeF& size) {
  device_ = device;
  dpi_ = device ? device->logicalDpiY() : 96;
  area_ = size;
  // the body font: the template's, lowered step by step while the columns do not fit
  pt_ = t_.bodyFontPt;
  const double floorPt = std::min(kFloorPt, t_.bodyFontPt);
  if (!cols_.isEmpty()) {
    QList<double> w;
    while (!fitColumns(pt_, area_.width(), &w) && pt_ - 0.5 >= floorPt - 1e-9) pt_ -= 0.5;
  }
  body_ = font(pt_);
  bold_ = font(pt_, true);
  rowH_ = QFontMetricsF(body_, device_).height() * 1.6;
  pageNoH_ = t_.pageNumbers ? QFontMetricsF(font(t_.bodyFontPt), device_).height() * 1.8 : 0;
  if (!cols_.isEmpty()) layBands(area_.width());
  else bands_ = {Band()};

  const int rows = cols_.isEmpty() ? 0 : int(d_.rows.size());
  heights_.clear();
  for (const Band& b : bands_) {
    QList<double> h;
    h.reserve(rows);
    for (int r = 0; r < rows; ++r) h.append(rowHeight(b, r));
    heights_.append(h);
  }
  double sections = 0;
  for (const PrintTable& s : d_.sections) sections += sectionHeight(s);

  pages_.clear();
  for (int band = 0; band < bands_.size(); ++band) {
    const bool lastBand = band == bands_.size() - 1;
    const double capH = cols_.isEmpty() ? 0 : captionHeight(bands_[band]);
    const QList<double>& h = heights_[band];
    int next = 0;
    double used = 0;
    do {
      Page pg;
      pg.band = band;
      pg.firstRow = next;
      pg.header = pages_.isEmpty() || t_.headerOnEveryPage;
      used = titleHeight() + (pg.header ? headerHeight() : 0) + capH;
      const double avail = area_.height() - pageNoH_;
      // a page always takes a row, so the layout ends
      while (next < rows && (pg.rowCount == 0 || used + h[next] <= avail)) {
        used += h[next++];
        ++pg.rowCount;
      }
      pages_.append(pg);
    } while (next < rows);
    // the sums under the band's last rows, the further tables and the footer
    // fields after the last band, on a page of their own when they do not fit
    const double tail = sumRowHeight() + (lastBand ? sections + footerFieldsHeight() : 0);
    if (used + tail > area_.height() - pageNoH_ && pages_.back().rowCount > 0 && tail > 0) {
      Page pg;
      pg.band = band;
      pg.firstRow = rows;
      pg.header = t_.headerOnEveryPage;
      pages_.append(pg);
    }
    pages_.back().footer = true;
    pages_.back().lastPage = lastBand;
  }
  return int(pages_.size());
}

void PrintRenderer::paintFields(QPainter& p, const QList<TemplateField>& fields, int perLine, double top,
                                double pt) const {
  const QFont f = font(pt);
  p.setFont(f);
  const QFontMetricsF fm(f, device_);
  const QList<double> lines = fieldLineHeights(fields, perLine, pt);
  const double cellW = area_.width() / perLine;
  int k = 0;
  double y = top;
  for (const auto& fld : fields) {
    if (!fld.visible) continue;
    if (k > 0 && k % perLine == 0) y += lines[k / perLine - 1];
    const QString text = fieldCaption(fld) + QStringLiteral("：") + d_.variable(fld.name);
    const QRectF r((k % perLine) * cellW, y, cellW - mm(2), lines[k / perLine]);
    drawLaid(p, r, Qt::AlignLeft | Qt::AlignVCenter, fm, text);
    ++k;
  }
}

double PrintRenderer::paintSection(QPainter& p, const PrintTable& s, double y) const {
  const QFontMetricsF fm(body_, device_), fmb(bold_, device_);
  const double capH = mm(2) + QFontMetricsF(font(t_.headerFontPt, true), device_).height() * 1.5;
  p.setFont(font(t_.headerFontPt, true));
  p.drawText(QRectF(0, y + mm(2), area_.width(), capH - mm(2)), Qt::AlignLeft | Qt::AlignVCenter, s.caption);
  y += capH;
  const int n = int(s.fields.size());
  if (n == 0) return y;
  const QList<double> w = sectionWidths(s);
  QList<double> x(n, 0);
  for (int k = 1; k < n; ++k) x[k] = x[k - 1] + w[k - 1];
  const double pad = mm(1);
  double h = rowH_;
  for (int k = 0; k < n; ++k) h = std::max(h, textHeight(s.fields[k], w[k], bold_));
  p.setFont(bold_);
  for (int k = 0; k < n; ++k) {
    const QRectF cell(x[k], y, w[k], h);
    p.fillRect(cell, QColor(235, 235, 235));
    p.drawRect(cell);
    const QRectF text = cell.adjusted(pad, 0, -pad, 0);
    drawLaid(p, text, Qt::AlignCenter, fmb, s.fields[k]);
  }
  y += h;
  p.setFont(body_);
  for (const QStringList& row : s.rows) {
    double rh = rowH_;
    for (int k = 0; k < n; ++k) rh = std::max(rh, textHeight(k < row.size() ? row[k] : QString(), w[k], body_));
    for (int k = 0; k < n; ++k) {
      const QString v = k < row.size() ? row[k] : QString();
      double number = 0;
      const QRectF cell(x[k], y, w[k], rh);
      p.drawRect(cell);
      const QRectF text = cell.adjusted(pad, 0, -pad, 0);
      drawLaid(p, text, (parseNumber(v, &number) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, fm, v);
    }
    y += rh;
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
    const Band& b = bands_[pg.band];
    const QFontMetricsF fm(body_, device_), fmb(bold_, device_);
    const double pad = mm(1);
    auto cellRect = [&](int i, double top, double h) { return QRectF(b.x[i], top, b.w[i], h); };
    // captions
    const double capH = captionHeight(b);
    p.setFont(bold_);
    for (int i = 0; i < b.cols.size(); ++i) {
      const auto& c = t_.columns[cols_[b.cols[i]]];
      const QString cap = c.caption.isEmpty() ? c.field : c.caption;
      const QRectF cell = cellRect(i, y, capH);
      p.fillRect(cell, QColor(235, 235, 235));
      p.drawRect(cell);
      const QRectF text = cell.adjusted(pad, 0, -pad, 0);
      drawLaid(p, text, Qt::AlignCenter, fmb, cap);
    }
    y += capH;
    // rows
    p.setFont(body_);
    const QList<double>& heights = heights_[pg.band];
    for (int r = pg.firstRow; r < pg.firstRow + pg.rowCount; ++r) {
      const double h = heights[r];
      for (int i = 0; i < b.cols.size(); ++i) {
        const int k = b.cols[i];
        const auto& c = t_.columns[cols_[k]];
        const QString v = cellText(k, r);
        const QRectF cell = cellRect(i, y, h);
        p.drawRect(cell);
        const QRectF text = cell.adjusted(pad, 0, -pad, 0);
        if (whole_[k]) p.drawText(text, qtAlign(c.align) | Qt::TextSingleLine | Qt::TextDontClip, v);
        else drawLaid(p, text, qtAlign(c.align), fm, v);
      }
      y += h;
    }
    if (pg.footer && t_.footerSums && anySum_) {
      p.setFont(bold_);
      for (int i = 0; i < b.cols.size(); ++i) {
        const auto& c = t_.columns[cols_[b.cols[i]]];
        const bool caption = i == 0 && !c.sum;
        const QString v = caption ? t_.sumCaption : sums_[cols_[b.cols[i]]];
        const QRectF cell = cellRect(i, y, rowH_);
        p.drawRect(cell);
        p.drawText(cell.adjusted(pad, 0, -pad, 0), (caption ? Qt::AlignCenter : qtAlign(c.align)) | Qt::TextDontClip, v);
      }
      y += rowH_;
    }
  }
  if (pg.lastPage)
    for (const PrintTable& s : d_.sections) y = paintSection(p, s, y);
  if (pg.lastPage && visibleCount(t_.footerFields) > 0) paintFields(p, t_.footerFields, t_.headerColumns, y + mm(2), t_.headerFontPt);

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
