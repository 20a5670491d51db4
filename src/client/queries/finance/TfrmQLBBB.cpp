#include "client/queries/finance/TfrmQLBBB.h"

#include <QApplication>
#include <QChart>
#include <QPointer>
#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QVBoxLayout>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/pages/fuXAbstract.h"
#include "client/common/shell/ModuleRegistry.h"
#include "client/queries/finance/FinanceRules.h"
#include "common/Error.h"
#include "common/AppDir.h"
#include "common/IniFile.h"
#include "platform/data/DataSet.h"
#include "platform/grid/BandedGrid.h"
#include "platform/grid/GridSkin.h"

namespace tovrin::queries {

namespace {
const QString kTitle = QStringLiteral("老板报表");
}

const std::vector<OwnerAnalysis>& OwnerAnalyses() {
  static const std::vector<OwnerAnalysis> a = {{QStringLiteral("本期销售额分析"), 7},
                                               {QStringLiteral("月度销售额趋势"), 6},
                                               {QStringLiteral("月度回款额趋势"), 8},
                                               {QStringLiteral("月度销售毛利趋势"), 9},
                                               {QStringLiteral("月度净利润趋势"), 5}};
  return a;
}

const ChartDecl& OwnerChart() {
  static const ChartDecl d = [] {
    ChartDecl c;
    c.labelField = QStringLiteral("fullname");
    c.series = {{QStringLiteral("total"), QString()}};
    c.wrapBytes = 10;
    c.barColour = ChartColour;
    c.lineColour = ChartColour(4);
    c.legendValues = true;
    c.emptyLineNote = QStringLiteral("无数据或单个值不能显示折线图");
    return c;
  }();
  return d;
}

TfrmQLBBB::TfrmQLBBB(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmQLBBB"));
  setWindowTitle(kTitle);
  resize(1020, 494);
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  panTitle_ = new QFrame(this);
  panTitle_->setObjectName(QStringLiteral("panTitle"));
  panTitle_->setFixedHeight(49);
  auto* tl = new QHBoxLayout(panTitle_);
  auto* title = new QLabel(kTitle, panTitle_);
  title->setObjectName(QStringLiteral("lbltitle"));
  QFont f = title->font();
  f.setPixelSize(20);
  f.setBold(true);
  title->setFont(f);
  tl->addWidget(title);
  tl->addStretch();
  cbperiod_ = new ThjLabeledComboBox(panTitle_);
  cbperiod_->setObjectName(QStringLiteral("cbperiod"));
  cbperiod_->SetCaption(QStringLiteral("选择时间范围"));
  start_ = new ThjLabeledDateEdit(panTitle_);
  start_->setObjectName(QStringLiteral("edStartDate"));
  start_->SetCaption(QStringLiteral("开始时间"));
  end_ = new ThjLabeledDateEdit(panTitle_);
  end_->setObjectName(QStringLiteral("edEndDate"));
  end_->SetCaption(QStringLiteral("结束时间"));
  auto* query = new QPushButton(QStringLiteral("查询"), panTitle_);
  query->setObjectName(QStringLiteral("btnQuery"));
  auto* close = new QPushButton(QStringLiteral("关闭"), panTitle_);
  close->setObjectName(QStringLiteral("cxButton4"));
  auto* print = new QPushButton(QStringLiteral("打印"), panTitle_);
  print->setObjectName(QStringLiteral("btnprint"));
  for (QWidget* w : std::initializer_list<QWidget*>{cbperiod_, start_, end_, query, close, print}) tl->addWidget(w);
  root->addWidget(panTitle_);

  auto* split = new QSplitter(this);
  grid_ = new BandedGrid(split);
  grid_->setObjectName(QStringLiteral("dbX"));
  grid_->setDataAware(&cdsX_);
  grid_->addBand(QString(), 361, true);
  grid_->setBandsShown(false);
  grid_->addColumn(QStringLiteral("id"), QStringLiteral("id"), false, 0, 0);
  grid_->addColumn(QStringLiteral("项目"), QStringLiteral("xmName"), false, 211, 0);
  grid_->addColumn(QStringLiteral("内容"), QStringLiteral("value"), false, 90, 0);
  grid_->column(2).alignment = Qt::AlignRight | Qt::AlignVCenter;
  grid_->setHeaderSorting(false);
  grid_->setNumberedRowIndicator({}, QColor(Qt::black));  // the row's number in each indicator cell
  grid_->setIndicatorWidth(40);
  for (QTableView* v : {grid_->tableView(), grid_->frozenView()}) v->verticalHeader()->setDefaultSectionSize(22);
  grid_->setMinimumWidth(361);
  auto* right = new QWidget(split);
  auto* rl = new QVBoxLayout(right);
  rl->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QHBoxLayout;
  cbQueryType_ = new ThjLabeledComboBox(right);
  cbQueryType_->setObjectName(QStringLiteral("cbQueryType"));
  cbQueryType_->SetCaption(QStringLiteral("决策分析"));
  rb1_ = new QRadioButton(QStringLiteral("柱形图"), right);
  rb1_->setObjectName(QStringLiteral("rb1"));
  rb2_ = new QRadioButton(QStringLiteral("折线图"), right);
  rb2_->setObjectName(QStringLiteral("rb2"));
  rb1_->setChecked(true);
  bar->addWidget(cbQueryType_);
  bar->addWidget(rb1_);
  bar->addWidget(rb2_);
  bar->addStretch();
  rl->addLayout(bar);
  chart_ = new ReportChart(right);
  chart_->setObjectName(QStringLiteral("Chart1"));
  chart_->setEnabled(false);
  chart_->SetTitle(QStringLiteral("TChart"));
  rl->addWidget(chart_, 1);
  split->setStretchFactor(1, 1);
  root->addWidget(split, 1);
  // the colour scheme's query colours: the title panel, the title text and the chart's background
  const GridSkin& skin = CurrentGridSkin();
  if (skin.queryHeader.isValid()) {
    panTitle_->setAutoFillBackground(true);
    QPalette p = panTitle_->palette();
    p.setColor(QPalette::Window, skin.queryHeader);
    panTitle_->setPalette(p);
  }
  if (skin.queryTitle.isValid()) {
    QPalette p = title->palette();
    p.setColor(QPalette::WindowText, skin.queryTitle);
    title->setPalette(p);
    chart_->chart()->setBackgroundBrush(skin.queryTitle);
  }

  // the analysis last chosen (a position that is no number: the first)
  bool ok = false;
  int stored = ConfigIni().readString(QStringLiteral("_CLIENT_"), kTitle, QStringLiteral("0")).toInt(&ok);
  if (!ok || stored < 0 || stored >= int(OwnerAnalyses().size())) stored = 0;
  for (const OwnerAnalysis& a : OwnerAnalyses()) cbQueryType_->AddItem(a.caption, a.code);
  cbQueryType_->comboBox()->setMaxVisibleItems(10);
  cbperiod_->comboBox()->setMaxVisibleItems(13);
  cbQueryType_->SetItemIndex(stored);
  start_->SetDate(Sys().LoginDate);
  end_->SetDate(Sys().LoginDate);
  int code = 1;
  for (const QString& p : DatePresets()) cbperiod_->AddItem(p, code++);
  auto applyPreset = [this] {
    if (const auto r = DatePresetRange(cbperiod_->ItemObject(), QDate::currentDate())) {
      start_->SetDate(r->first);
      end_->SetDate(r->second);
    }
  };
  cbperiod_->SetItemIndex(0);
  applyPreset();
  connect(cbperiod_->comboBox(), &QComboBox::currentIndexChanged, this, [this, applyPreset](int) {
    applyPreset();
    if (Activated()) btnQueryClick();
  });
  connect(cbQueryType_->comboBox(), &QComboBox::currentIndexChanged, this, [this](int i) {
    ConfigIni().writeString(QStringLiteral("_CLIENT_"), kTitle, QString::number(i));
    if (Activated()) LoadAnalysisChart();
  });
  connect(rb1_, &QRadioButton::clicked, this, [this] { LoadAnalysisChart(); });
  connect(rb2_, &QRadioButton::clicked, this, [this] { LoadAnalysisChart(); });
  connect(query, &QPushButton::clicked, this, [this] { btnQueryClick(); });
  connect(close, &QPushButton::clicked, this, [this] { this->close(); });
  connect(print, &QPushButton::clicked, this, [this] { btnprintClick(); });
}

ChartKind TfrmQLBBB::Kind() const { return rb2_->isChecked() ? ChartKind::Line : ChartKind::Bar; }

void TfrmQLBBB::btnQueryClick() {
  // the control the user works in keeps the focus (a period chosen by keys, the next one by the next key)
  const QPointer<QWidget> working = QApplication::focusWidget();
  ShowProgress(QStringLiteral("系统正在处理中，请等待....."), 0, 100);
  try {
    LoadFigures();
    LoadAnalysisChart();
  } catch (const Error& e) {
    HideProgress();
    ShowInfo(kFinanceTip, e.message(), this);
    return;
  }
  HideProgress();
  if (working && isAncestorOf(working)) working->setFocus();
}

void TfrmQLBBB::LoadFigures() {
  Params() = OwnerParams(false, 0, start_->DateText(), end_->DateText(), GetOperatorId());
  ParamList send = Params();
  const int focused = grid_->focusedRow();
  dmMain().ExecProcQuery(QStringLiteral("PX_Get_LBBB"), send, cdsX_);
  grid_->refresh();
  if (focused >= 0) grid_->setFocusedRow(focused);
}

void TfrmQLBBB::LoadAnalysisChart() {
  const int index = cbQueryType_->ItemIndex();
  Params() = OwnerParams(true, index >= 0 ? cbQueryType_->ItemObject() : 0, start_->DateText(), end_->DateText(),
                         GetOperatorId());
  ParamList send = Params();
  dmMain().ExecProcQuery(QStringLiteral("PX_Get_LBBB"), send, cdsBaseTemp());
  chart_->Clear();
  if (cdsBaseTemp().active() && !cdsBaseTemp().isEmpty()) {
    chart_->SetTitle(cbQueryType_->Text());
    chart_->Draw(OwnerChart(), ChartRows(OwnerChart(), cdsBaseTemp()), Kind());
  } else if (Kind() == ChartKind::Line) {
    chart_->Draw(OwnerChart(), ChartData{}, ChartKind::Line);  // shows the note
  }
}

bool TfrmQLBBB::btnprintClick() {
  DataSet detail;
  if (cdsX_.isEmpty()) {
    // kept in the error log as every print failure, and said: a print that does nothing must not pass unseen
    ConfigIni().writeString(QStringLiteral("ErrorLog"),
                            windowTitle() + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                            QStringLiteral("无数据"));
    ShowInfo(kFinanceTip, QStringLiteral("无数据"), this);
    return false;
  }
  detail.addFieldDef(QStringLiteral("行号"), FieldType::String, 20);
  detail.addFieldDef(QStringLiteral("项目"), FieldType::String, 200);
  detail.addFieldDef(QStringLiteral("内容"), FieldType::String, 200);
  detail.createDataSet();
  const int name = cdsX_.fieldIndex(QStringLiteral("xmName")), value = cdsX_.fieldIndex(QStringLiteral("value"));
  for (int r = 0; r < cdsX_.recordCount(); ++r)
    detail.appendRecord({Value(QString::number(r + 1)), Value(cdsX_.cellText(r, name)), Value(cdsX_.cellText(r, value))});
  const print::PrintResult r = PrintPageData(*this, panTitle_, detail, {}, kTitle, Sys().LocalQuickPrint ? 1 : 2);
  if (!r.ok && !r.shown && !r.cancelled) ShowInfo(kFinanceTip, r.error.isEmpty() ? QStringLiteral("打印失败！") : r.error, this);
  return r.ok;
}

namespace {
const bool kRegistered = [] {
  // the page always opens and queries at once
  RegisterReport(kOwnerReportModule, kTitle, ReportOrder::ShowFirst, [] { return new TfrmQLBBB; }, [](QWidget* p) {
    static_cast<TfrmQLBBB*>(p)->btnQueryClick();
    return true;
  });
  return true;
}();
}  // namespace

}  // namespace tovrin::queries
