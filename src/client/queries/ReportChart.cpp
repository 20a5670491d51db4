#include "client/queries/ReportChart.h"

#include <QBarCategoryAxis>
#include <algorithm>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QFileInfo>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStackedBarSeries>
#include <QValueAxis>

#include "common/Gbk.h"
#include "platform/data/DataSet.h"

namespace tovrin::queries {

namespace {
double NumberOf(const QString& text) {
  bool ok = false;
  const double v = text.trimmed().toDouble(&ok);
  return ok ? v : 0;
}

QString ValueText(double v) { return QString::number(v, 'g', 15); }

constexpr uint32_t kSystem = 0xFF000000;
constexpr uint32_t kColourTable[28] = {
    0x008000, 0x00FFFF, 0xFF0000, 0x0000FF, 0x800080, 0x808000, 0x00FF00, 0xFF00FF, 0xFFFF00, 0x008080,
    0x800000, 0xC0DCC0, 0xF0CAA6, 0xF0FBFF, kSystem + 10, kSystem + 4, kSystem + 5, kSystem + 6, kSystem + 7,
    0xC0C0C0, kSystem + 10, kSystem + 11, kSystem + 12, kSystem + 13, kSystem + 14, 0x800080, 0xF0CAA6, kSystem + 24};
}  // namespace

uint32_t ChartColourCode(int index) { return index >= 1 && index <= 28 ? kColourTable[index - 1] : 0x800080; }

QColor ChartColour(int index) {
  const uint32_t code = ChartColourCode(index);
  if (code >= kSystem) {
    switch (code - kSystem) {
      case 5: case 14: return QColor(255, 255, 255);   // window, highlight text
      case 6: case 7: return QColor(0, 0, 0);          // window frame, menu text
      case 12: return QColor(128, 128, 128);           // application workspace
      case 13: return QColor(10, 36, 106);             // highlight
      case 24: return QColor(255, 255, 225);           // tooltip background
      default: return QColor(212, 208, 200);           // borders and menu
    }
  }
  return QColor(int(code & 0xFF), int((code >> 8) & 0xFF), int((code >> 16) & 0xFF));
}

ChartData ChartRows(const ChartDecl& decl, DataSet& rows) {
  ChartData out;
  out.values.resize(decl.series.size());
  if (!rows.active()) return out;
  const int label = rows.fieldIndex(decl.labelField);
  std::vector<int> fields;
  for (const ChartSeriesDecl& s : decl.series) fields.push_back(rows.fieldIndex(s.field));
  for (int r = 0; r < rows.recordCount(); ++r) {
    out.labels << (label >= 0 ? rows.cellText(r, label) : QString());
    for (size_t s = 0; s < fields.size(); ++s)
      out.values[s].push_back(fields[s] >= 0 ? NumberOf(rows.cellText(r, fields[s])) : 0.0);
  }
  return out;
}

ChartData ChartLines(const QStringList& lines) {
  ChartData out;
  out.values.resize(1);
  for (const QString& line : lines) {
    const int eq = line.indexOf(u'=');
    if (eq < 0) continue;
    out.labels << line.left(eq).trimmed();
    out.values[0].push_back(NumberOf(line.mid(eq + 1)));
  }
  return out;
}

void ChartPrintDetail(const ChartDecl& decl, const ChartData& data, const QString& labelCaption, DataSet& detail) {
  detail.clear();
  detail.addFieldDef(QStringLiteral("行号"), FieldType::String, 20);
  detail.addFieldDef(labelCaption, FieldType::String, 200);
  for (const ChartSeriesDecl& s : decl.series) detail.addFieldDef(s.name.isEmpty() ? s.field : s.name, FieldType::Float);
  detail.createDataSet();
  for (int i = 0; i < data.points(); ++i) {
    std::vector<Value> row = {Value(QString::number(i + 1)), Value(data.labels[i])};
    for (const auto& v : data.values) row.push_back(Value(i < int(v.size()) ? v[size_t(i)] : 0.0));
    detail.appendRecord(row);
  }
}

ReportChart::ReportChart(QWidget* parent) : QChartView(new QChart, parent) {
  setRenderHint(QPainter::Antialiasing);
  note_ = new QLabel(this);
  note_->setObjectName(QStringLiteral("Label1"));
  note_->setStyleSheet(QStringLiteral("color: red;"));
  note_->hide();
}

void ReportChart::SetTitle(const QString& title) {
  title_ = title;
  chart()->setTitle(title);
}

QString ReportChart::Title() const { return title_; }

void ReportChart::Clear() {
  chart()->removeAllSeries();
  for (QAbstractAxis* a : chart()->axes()) {
    chart()->removeAxis(a);
    delete a;
  }
  colours_.clear();
  drawnLabels_.clear();
  note_->hide();
}

bool ReportChart::Draw(const ChartDecl& decl, const ChartData& data, ChartKind kind) {
  Clear();
  QChart* c = chart();
  c->setTitle(title_);
  for (const QString& l : data.labels) drawnLabels_ << WrapMbcsText(l, decl.wrapBytes);
  if (kind == ChartKind::Line && data.points() < 2) {
    if (!decl.emptyLineNote.isEmpty()) {
      note_->setText(decl.emptyLineNote);
      note_->adjustSize();
      note_->move((width() - note_->width()) / 2, (height() - note_->height()) / 2);
      note_->show();
    }
    return false;
  }
  auto* x = new QBarCategoryAxis;
  // the axis writes its labels as rich text: a wrapped label keeps its lines
  QStringList axisLabels;
  for (const QString& l : drawnLabels_) axisLabels << QString(l).toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"));
  x->append(axisLabels);
  auto* y = new QValueAxis;
  c->addAxis(x, Qt::AlignBottom);
  c->addAxis(y, Qt::AlignLeft);
  double lo = 0, hi = 0;
  for (const auto& vs : data.values)
    for (double v : vs) lo = std::min(lo, v), hi = std::max(hi, v);
  y->setRange(lo, hi > lo ? hi * 1.1 : lo + 1);
  if (kind == ChartKind::Bar && decl.series.size() == 1 && decl.barColour) {
    // one set per point, stacked so that each bar stands centred on its label
    auto* series = new QStackedBarSeries;
    for (int i = 0; i < data.points(); ++i) {
      const double v = data.values[0][size_t(i)];
      auto* set = new QBarSet(decl.legendValues ? data.labels[i] + QStringLiteral("  ") + ValueText(v) : data.labels[i]);
      for (int k = 0; k < data.points(); ++k) *set << (k == i ? v : 0.0);
      const QColor colour = decl.barColour(i + 1);
      set->setColor(colour);
      colours_.push_back(colour);
      series->append(set);
    }
    series->setLabelsVisible(decl.pointLabels);
    c->addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
    // a stacked zero shows no label, so only the point's own value is written
    series->setLabelsFormat(QStringLiteral("@value"));
  } else if (kind == ChartKind::Bar) {
    auto* series = new QBarSeries;
    for (size_t s = 0; s < decl.series.size(); ++s) {
      auto* set = new QBarSet(decl.series[s].name);
      for (double v : data.values[s]) *set << v;
      series->append(set);
      for (int i = 0; i < data.points(); ++i) colours_.push_back(set->color());
    }
    series->setLabelsVisible(decl.pointLabels);
    c->addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
  } else {
    auto* axisX = new QValueAxis;  // the lines run over the label positions 0 .. n-1
    axisX->setRange(-0.5, data.points() - 0.5);
    axisX->setVisible(false);
    c->addAxis(axisX, Qt::AlignBottom);
    for (size_t s = 0; s < decl.series.size(); ++s) {
      auto* series = new QLineSeries;
      series->setName(decl.series[s].name);
      for (int i = 0; i < data.points(); ++i) series->append(i, data.values[s][size_t(i)]);
      series->setPointsVisible(true);
      series->setPointLabelsVisible(decl.pointLabels);
      series->setPointLabelsFormat(QStringLiteral("@yPoint"));
      if (decl.lineColour.isValid()) series->setColor(decl.lineColour);
      c->addSeries(series);
      series->attachAxis(axisX);
      series->attachAxis(y);
      for (int i = 0; i < data.points(); ++i) colours_.push_back(series->color());
    }
    if (decl.legendValues && decl.series.size() == 1) {
      // the legend lists every point "label  value" in the line's colour, as the bars do
      auto* line = static_cast<QLineSeries*>(c->series().constLast());
      const QColor colour = line->color();
      for (QLegendMarker* m : c->legend()->markers(line)) m->setVisible(false);
      line->setProperty("legendHidden", true);
      for (int i = 0; i < data.points(); ++i) {
        auto* entry = new QLineSeries;
        entry->setName(data.labels[i] + QStringLiteral("  ") + ValueText(data.values[0][size_t(i)]));
        entry->setColor(colour);
        entry->setProperty("legendOnly", true);
        c->addSeries(entry);
      }
    }
  }
  c->legend()->setVisible(true);
  c->legend()->setAlignment(Qt::AlignRight);
  return true;
}

int ReportChart::SeriesCount() const {
  const QList<QAbstractSeries*> all = chart()->series();
  return int(std::count_if(all.begin(), all.end(), [](const QAbstractSeries* s) { return !s->property("legendOnly").toBool(); }));
}

QStringList ReportChart::LegendTexts() const {
  QStringList out;
  for (QLegendMarker* m : chart()->legend()->markers())
    if (!m->series()->property("legendHidden").toBool()) out << m->label();
  return out;
}

bool ReportChart::NoteShown() const { return !note_->isHidden(); }

bool ReportChart::SaveImage(const QString& fileName) {
  QString name = fileName;
  if (QFileInfo(name).suffix().isEmpty()) name += QStringLiteral(".bmp");
  return grab().save(name);
}

bool ReportChart::PrintImage(QWidget* parent) {
  QPrinter printer;
  QPrintDialog dlg(&printer, parent);
  if (dlg.exec() != QDialog::Accepted) return false;
  QPainter p(&printer);
  render(&p);
  return true;
}

}  // namespace tovrin::queries
