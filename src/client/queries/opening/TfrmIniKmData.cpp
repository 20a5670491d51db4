#include "client/queries/opening/TfrmIniKmData.h"

#include <QAction>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "client/base/TfrmBaseSet.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/shell/ModuleRegistry.h"
#include "client/queries/finance/AccountLedger.h"
#include "common/Error.h"
#include "common/Numbers.h"
#include "platform/data/DataSet.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin::queries::opening {

namespace {
const QString kTip = QStringLiteral("提示");
const KmMode& ModeOrDefault(int mode) {
  const KmMode* m = FindKmMode(mode);
  return m ? *m : *FindKmMode(6);
}
}  // namespace

std::optional<ClosedPeriod> SelectClosedPeriod(QWidget* parent) {
  DataSet ds;
  dmMain().ExecQuery(QStringLiteral(" SELECT a.name AS period ,a.beginDate,a.enddate,a.id FROM sysperiod AS a WHERE a.type = 0 "
                                    "ORDER BY a.id DESC "),
                     ds);
  std::vector<ClosedPeriod> rows;
  QStringList names;
  for (ds.first(); !ds.eof(); ds.next()) {
    rows.push_back({int(ds.fieldByName(QStringLiteral("id")).asInteger()), ds.fieldByName(QStringLiteral("period")).asString(),
                    ds.fieldByName(QStringLiteral("beginDate")).asString(), ds.fieldByName(QStringLiteral("enddate")).asString()});
    names << rows.back().name;
  }
  int chosen = 0;
  if (HasDialogAnswerer()) {
    chosen = AnswerDialog(AskedDialog{QStringLiteral("period"), QStringLiteral("月结存信息框"), QStringLiteral("月结存期间"),
                                      names, 0, {}})
                 .button;
  } else {
    // the list of closed months: 行号, 月结存期间, 开始日期, 结束日期
    TfrmBaseDialog d(parent);
    d.SetTitle(QStringLiteral("月结存信息框"));
    auto* grid = new BandedGrid(d.clientArea());
    grid->setUnbound();
    d.clientLayout()->addWidget(grid);
    grid->addBand(QString(), 400, false);
    for (const auto& [caption, field] : {std::pair{"行号", "row"}, {"月结存期间", "period"}, {"开始日期", "beginDate"},
                                         {"结束日期", "enddate"}})
      grid->addColumn(QString::fromUtf8(caption), QLatin1String(field), false, 90, 0);
    grid->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
      grid->setCellValue(QStringLiteral("row"), r, Value(r + 1));
      grid->setCellValue(QStringLiteral("period"), r, Value(rows[size_t(r)].name));
      grid->setCellValue(QStringLiteral("beginDate"), r, Value(rows[size_t(r)].beginDate));
      grid->setCellValue(QStringLiteral("enddate"), r, Value(rows[size_t(r)].endDate));
    }
    QObject::connect(grid, &BandedGrid::cellDoubleClicked, &d, [&d](int, const QString&) { d.btnOKClick(); });
    d.resize(460, 360);
    d.exec();
    if (d.Confirmed()) chosen = grid->focusedRow() + 1;
  }
  if (chosen < 1 || chosen > int(rows.size())) return std::nullopt;
  return rows[size_t(chosen - 1)];
}

std::function<bool(TfrmBaseDialog&)>& TfrmIniKmData::DialogRunner() {
  static std::function<bool(TfrmBaseDialog&)> run = [](TfrmBaseDialog& d) {
    d.exec();
    return d.Confirmed();
  };
  return run;
}

TfrmIniKmData::TfrmIniKmData(int mode, QWidget* parent) : TfrmQPage(parent), mode_(ModeOrDefault(mode)) {
  periodId_ = Sys().JxcPeriodNow;
  Create();
}

TfrmIniKmData::~TfrmIniKmData() { delete editor_; }

PageFeatureSet TfrmIniKmData::GetPageFeatures() const { return FeaturesFromHalves(16910415, 0); }

TfrmBaseSet& TfrmIniKmData::Editor() {
  if (!editor_) {
    editor_ = new TfrmBaseSet;
    editor_->SetPage(0);
  }
  return *editor_;
}

void TfrmIniKmData::FormCreate() {
  TfrmQPage::FormCreate();
  setWindowTitle(QString::fromUtf8(mode_.caption));
  lbltitle()->setText(QString::fromUtf8(mode_.caption));
  auto* path = new QLabel(panBillTitle());
  path->setObjectName(QStringLiteral("lbPathName"));
  path->setText(QStringLiteral("分类路径："));
  strip()->addWidget(path);
  strip()->addStretch();
  PrepareGrid(false);
  BandedGrid* g = CurrentGrid();
  g->beginUpdate();
  AddColumn(QStringLiteral("sonnum"), QStringLiteral("sonnum"), false, 0, 0);
  AddColumn(QStringLiteral("id"), QStringLiteral("id"), false, 0, 0);
  auto caption = [](const char* number, const char* fallback) {
    const QString c = Sys().BaseFieldCaption(FieldKind::Account + QLatin1String(number));
    return c.isEmpty() ? QString::fromUtf8(fallback) : c;
  };
  AddColumn(caption("22", "科目编号"), QStringLiteral("code"), false, 100, 0);
  AddColumn(caption("21", "科目全名"), QStringLiteral("kmname"), false, 200, 0);
  for (const auto& [number, fallback, field, width] :
       {std::tuple{"23", "科目简名", "name", 100}, {"24", "科目拼音码", "pym", 80}, {"25", "科目备注", "comment", 80}}) {
    AddColumn(caption(number, fallback), QLatin1String(field), false, width, 0)->tag = 110;  // hidden, configurable
    CurrentGrid()->setColumnVisible(CurrentGrid()->columnIndex(QLatin1String(field)), false);
  }
  if (mode_.opening()) {
    AddColumn(QStringLiteral("期初金额"), QStringLiteral("Total00"), false, 80, 1);
  } else {
    AddColumn(QStringLiteral("本月发生额"), QStringLiteral("tempTotal"), false, 80, 1);
    AddColumn(QStringLiteral("累计金额"), QStringLiteral("Total"), false, 80, 1);
  }
  for (const char* hidden : {"InterfaceKMName", "fullname", "pathName", "fsTotal"})
    AddColumn(QLatin1String(hidden), QLatin1String(hidden), false, 0, 0);
  for (int k = 0; k <= 12; ++k)
    if (k > 0 || !mode_.opening()) AddColumn(QStringLiteral("Total%1").arg(k, 2, 10, QLatin1Char('0')),
                                             QStringLiteral("Total%1").arg(k, 2, 10, QLatin1Char('0')), false, 0, 0);
  g->endUpdate();
  connect(Tool(QStringLiteral("btnRefurbish")), &QAction::triggered, this, [this] { RunQuery(false); });
  connect(Tool(QStringLiteral("btnQuery")), &QAction::triggered, this, [this] { RunQuery(true); });
  connect(Tool(QStringLiteral("btnQList")), &QAction::triggered, this, [this] { btnQListClick(); });
  connect(Tool(QStringLiteral("btnUpdate")), &QAction::triggered, this, [this] { btnUpdateClick(); });
  connect(g, &BandedGrid::cellDoubleClicked, this, [this](int, const QString&) {
    if (RowCount() == 0) return;
    if (mode_.opening()) btnUpdateClick();
    else btnQListClick();
  });
  connect(g, &BandedGrid::focusedRowChanged, this, [this](int row) {
    if (row >= 0 && row < RowCount())
      if (QLabel* l = findChild<QLabel*>(QStringLiteral("lbPathName")))
        l->setText(QStringLiteral("分类路径：") + GetCellValue(QStringLiteral("pathName"), row).toString());
  });
}

void TfrmIniKmData::showEvent(QShowEvent* e) {
  TfrmQPage::showEvent(e);
  if (shownOnce_) return;
  shownOnce_ = true;
  // 修改 in the opening modes with the module's change right; 明细账本 and 历史记录 in the balance modes
  Tool(QStringLiteral("btnUpdate"))->setVisible(mode_.opening() && HasPageRight(QStringLiteral("01"), QStringLiteral("修改")));
  Tool(QStringLiteral("btnQList"))->setVisible(!mode_.opening());
  QAction* history = Tool(QStringLiteral("btnQuery"));
  history->setVisible(!mode_.opening());
  history->setText(QStringLiteral("历史记录"));
  RunQuery(false);
}

bool TfrmIniKmData::RunQuery(bool chooseHistory) {
  if (chooseHistory) {
    const std::optional<ClosedPeriod> p = SelectClosedPeriod(this);
    if (!p) return false;
    periodId_ = p->id;
    const QDate end = QDate::fromString(p->endDate.left(10), QStringLiteral("yyyy-MM-dd"));
    month_ = end.isValid() ? std::optional<int>(end.month()) : std::nullopt;
    if (!Sys().BooksOpened) ShowInfo(kTip, kMonthNotApplicableText, this);
  }
  ParamList p;
  p.setValue(QStringLiteral("QueryType"), QString::fromUtf8(mode_.queryType));
  p.setValue(QStringLiteral("kmStr"), QStringLiteral(";czy_id=") + GetOperatorId());
  Params() = p;
  const int focused = GetFocusedRow();
  if (!Fetch(QStringLiteral("PX_Get_KM"), p)) return true;
  if (!mode_.opening() && Sys().BooksOpened && month_) showMonth();
  if (focused >= 0 && focused < RowCount()) SetFocusedRow(focused);
  return true;
}

void TfrmIniKmData::showMonth() {
  BandedGrid* g = CurrentGrid();
  g->beginUpdate();
  for (int r = 0; r < RowCount(); ++r) {
    KmRowAmounts a;
    for (int k = 0; k <= 12; ++k)
      a.t[size_t(k)] = GetCellValue(QStringLiteral("Total%1").arg(k, 2, 10, QLatin1Char('0')), r).toDouble();
    a.fsTotal = GetCellValue(QStringLiteral("fsTotal"), r).toDouble();
    a.total = GetCellValue(QStringLiteral("Total"), r).toDouble();
    const KmShown s = KmMonthAmounts(a, month_, periodId_ == Sys().JxcPeriodNow);
    SetCellValue(QStringLiteral("tempTotal"), r, Value(RoundMoney(s.thisPeriod)));
    SetCellValue(QStringLiteral("Total"), r, Value(RoundMoney(s.cumulative)));
  }
  g->endUpdate();
}

void TfrmIniKmData::btnUpdateClick() {
  QAction* update = Tool(QStringLiteral("btnUpdate"));
  if (RowCount() == 0 || !update->isVisible() || !update->isEnabled()) return;
  const int row = GetFocusedRow();
  const qint64 id = GetCellValue(QStringLiteral("id"), row).toInt();
  const QString refusal = KmEditRefusal(Sys().BooksOpened, GetCellValue(QStringLiteral("sonnum"), row).toInt(), id);
  if (!refusal.isEmpty()) {
    ShowInfo(kTip, refusal, this);
    return;
  }
  TfrmBaseSet& d = Editor();
  d.SetPage(0);
  d.edTotal00->SetValue(GetCellValue(QStringLiteral("Total00"), row).toDouble());
  if (!DialogRunner()(d)) return;
  ParamList p;
  p.setValue(QStringLiteral("id"), id);
  p.setValue(QStringLiteral("Total"), d.edTotal00->Value());
  try {
    dmMain().ExecProc(QStringLiteral("P_JXC_INI_baseKM"), p);
  } catch (const Error& e) {
    ShowInfo(kTip, e.message(), this);
    return;
  }
  RunQuery(false);
}

void TfrmIniKmData::btnQListClick() {
  QAction* ledger = Tool(QStringLiteral("btnQList"));
  if (RowCount() == 0 || !ledger->isVisible() || !ledger->isEnabled()) return;
  const int row = GetFocusedRow();
  const QString computed = GetCellValue(QStringLiteral("InterfaceKMName"), row).toString();
  if (computed == QStringLiteral("利润") || computed == QStringLiteral("【权益合计】")) {
    ShowInfo(kTip, computed == QStringLiteral("利润") ? kComputedAccountText : kNoLedgerText, this);
    return;
  }
  // the account's ledger over the dates its dialog asks for, no further filters
  OpenAccountLedger(GetCellValue(QStringLiteral("id"), row).toInt(), GetCellValue(QStringLiteral("fullname"), row).toString(),
                    true, {}, {}, {});
}

namespace {
const bool kRegistered = [] {
  for (const KmMode& m : KmModes()) {
    const int mode = m.mode;
    RegisterReport(m.module, QString::fromUtf8(m.caption), ReportOrder::ShowFirst, [mode] { return new TfrmIniKmData(mode); },
                   [](QWidget*) { return true; });
  }
  return true;
}();
}  // namespace

}  // namespace tovrin::queries::opening
