#include "client/queries/TfrmBaseTXBJ.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "client/common/dialogs/DialogHook.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/pages/fuXAbstract.h"

namespace tovrin::queries {

namespace {
// The comparison chart: one series of the lines' values.
ChartDecl ComparisonChart() {
  ChartDecl d;
  d.series = {{QStringLiteral("value"), QString()}};
  d.barColour = ChartColour;
  d.lineColour = ChartColour(4);
  d.legendValues = true;
  return d;
}
}  // namespace

TfrmBaseTXBJ::TfrmBaseTXBJ(const QString& title, const QStringList& lines, QWidget* parent)
    : TfrmBaseDialog(parent), data_(ChartLines(lines)) {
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
  view_ = new ReportChart(clientArea());
  view_->SetTitle(title);
  view_->setMinimumSize(640, 400);
  clientLayout()->addWidget(view_, 1);
  btnOK()->hide();
  connect(cbtype_, &QComboBox::currentIndexChanged, this, [this](int i) { DrawChart(i); });
  connect(print, &QPushButton::clicked, this, [this] { view_->PrintImage(this); });
  connect(save, &QPushButton::clicked, this, [this] {
    const QString name = AskSaveFileName(QStringLiteral("保存图片"), view_->Title(), QStringLiteral("位图 (*.bmp)"), this);
    if (!name.isEmpty() && !SaveImage(name)) ShowInfo(QStringLiteral("提示"), QStringLiteral("图片保存失败！"), this);
  });
  DrawChart(0);
}

void TfrmBaseTXBJ::DrawChart(int kind) {
  view_->Draw(ComparisonChart(), data_, kind == 0 ? ChartKind::Bar : ChartKind::Line);
}

int TfrmBaseTXBJ::SeriesCount() const { return view_->SeriesCount(); }

bool TfrmBaseTXBJ::SaveImage(const QString& fileName) { return view_->SaveImage(fileName); }

void ShowChartComparison(const QString& title, const QStringList& lines, QWidget* parent) {
  if (HasDialogAnswerer()) {
    AnswerDialog(AskedDialog{QStringLiteral("chart"), title, title, {}, 0, lines});
    return;
  }
  TfrmBaseTXBJ dlg(title, lines, parent);
  dlg.exec();
}

}  // namespace tovrin::queries
