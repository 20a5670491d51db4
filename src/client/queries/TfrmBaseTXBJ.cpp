#include "client/queries/TfrmBaseTXBJ.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>

#include "client/common/dialogs/DialogHook.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/pages/fuXAbstract.h"

namespace tovrin::queries {

namespace {
// The bar colours in point order.
const QColor kColours[] = {QColor(0x41, 0x69, 0xE1), QColor(0xDC, 0x14, 0x3C), QColor(0x2E, 0x8B, 0x57),
                           QColor(0xFF, 0x8C, 0x00), QColor(0x8A, 0x2B, 0xE2), QColor(0x00, 0xCE, 0xD1),
                           QColor(0xB8, 0x86, 0x0B), QColor(0xFF, 0x14, 0x93), QColor(0x69, 0x69, 0x69),
                           QColor(0x6B, 0x8E, 0x23), QColor(0x46, 0x82, 0xB4), QColor(0xD2, 0x69, 0x1E)};
}  // namespace

std::vector<ChartPoint> ChartPoints(const QStringList& lines) {
  std::vector<ChartPoint> out;
  for (const QString& line : lines) {
    const int eq = line.indexOf(u'=');
    if (eq < 0) continue;
    bool ok = false;
    const double v = line.mid(eq + 1).trimmed().toDouble(&ok);
    out.push_back({line.left(eq).trimmed(), ok ? v : 0});
  }
  return out;
}

TfrmBaseTXBJ::TfrmBaseTXBJ(const QString& title, const QStringList& lines, QWidget* parent)
    : TfrmBaseDialog(parent), title_(title), points_(ChartPoints(lines)) {
  setObjectName(QStringLiteral("frmBaseTXBJ"));
  SetTitle(title);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("显示方式"), clientArea()));
  cbtype_ = new QComboBox(clientArea());
  cbtype_->setObjectName(QStringLiteral("cbtype"));
  cbtype_->addItems({QStringLiteral("柱状图"), QStringLiteral("线型图")});
  top->addWidget(cbtype_);
  top->addStretch();
  auto* print = new QPushButton(QStringLiteral("打印"), clientArea());
  auto* save = new QPushButton(QStringLiteral("保存图片"), clientArea());
  top->addWidget(print);
  top->addWidget(save);
  clientLayout()->addLayout(top);
  view_ = new QChartView(new QChart, clientArea());
  view_->setRenderHint(QPainter::Antialiasing);
  view_->setMinimumSize(640, 400);
  clientLayout()->addWidget(view_, 1);
  btnOK()->hide();
  connect(cbtype_, &QComboBox::currentIndexChanged, this, [this](int i) { DrawChart(i); });
  connect(print, &QPushButton::clicked, this, [this] {
    QPrinter printer;
    QPrintDialog dlg(&printer, this);
    if (dlg.exec() != QDialog::Accepted) return;
    QPainter p(&printer);
    view_->render(&p);
  });
  connect(save, &QPushButton::clicked, this, [this] {
    const QString name = AskSaveFileName(QStringLiteral("保存图片"), title_, QStringLiteral("位图 (*.bmp)"), this);
    if (!name.isEmpty() && !SaveImage(name)) ShowInfo(QStringLiteral("提示"), QStringLiteral("图片保存失败！"), this);
  });
  DrawChart(0);
}

void TfrmBaseTXBJ::DrawChart(int kind) {
  auto* chart = new QChart;
  chart->setTitle(title_);
  chart->legend()->setVisible(true);
  QStringList labels;
  for (const ChartPoint& p : points_) labels << p.label;
  if (kind == 0) {
    auto* series = new QBarSeries;
    int i = 0;
    for (const ChartPoint& p : points_) {
      auto* set = new QBarSet(QStringLiteral("%1: %2").arg(p.label).arg(p.value));
      for (int k = 0; k < int(points_.size()); ++k) *set << (k == i ? p.value : 0.0);
      set->setColor(kColours[size_t(i) % std::size(kColours)]);
      series->append(set);
      ++i;
    }
    series->setLabelsVisible(true);
    chart->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(labels);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    auto* y = new QValueAxis;
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
  } else if (points_.size() >= 2) {
    auto* series = new QLineSeries;
    series->setName(title_);
    for (size_t i = 0; i < points_.size(); ++i) series->append(double(i), points_[i].value);
    series->setPointLabelsVisible(true);
    chart->addSeries(series);
    chart->createDefaultAxes();
  }
  QChart* old = view_->chart();
  view_->setChart(chart);
  delete old;
}

int TfrmBaseTXBJ::SeriesCount() const { return int(view_->chart()->series().size()); }

bool TfrmBaseTXBJ::SaveImage(const QString& fileName) {
  QString name = fileName;
  if (!name.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive)) name += QStringLiteral(".bmp");
  return view_->grab().save(name, "BMP");
}

void ShowChartComparison(const QString& title, const QStringList& lines, QWidget* parent) {
  if (HasDialogAnswerer()) {
    AnswerDialog(AskedDialog{QStringLiteral("chart"), title, title, {}, 0, lines});
    return;
  }
  TfrmBaseTXBJ dlg(title, lines, parent);
  dlg.exec();
}

}  // namespace tovrin::queries
