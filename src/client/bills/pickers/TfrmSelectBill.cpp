#include "client/bills/pickers/TfrmSelectBill.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QEventLoop>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "client/bills/form/BillQueries.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/dialogs/MessageBox.h"
#include "common/AppDir.h"
#include "common/DateUtil.h"
#include "common/IniFile.h"
#include "common/ParamList.h"
#include "platform/grid/BandedGrid.h"
#include "platform/grid/GridLayout.h"

namespace tovrin::bills {

namespace {

const QString kTip = QStringLiteral("提示");
const QString kListKey = QStringLiteral("选择单据00");
const QString kLinesKey = QStringLiteral("选择单据11");

// The source lists whose list shows only documents not yet completed.
bool OpenOnlyList(const QString& types) {
  static const char* lists[] = {"(5)", "(1)", "(4)", "(71)", "(45)", "(43)", "(8)",
                                "(35)", "(38)", "(61)", "(62)", "(64)", "(65)"};
  for (const char* l : lists)
    if (types == QLatin1String(l)) return true;
  return false;
}

QString Caption(const QString& kind, const QString& code, const char* def) {
  const QString c = Sys().BaseFieldCaption(kind + code);
  return c.isEmpty() ? QString::fromUtf8(def) : c;
}

// A picker's part after OK; an empty picker sends its key as 0.
QString Part(ThjLabeledButtonEdit* ed) {
  return QStringLiteral(";id=%1;issub=1;Other=1").arg(qMax<qint64>(0, ed->KeyText().toLongLong()));
}

}  // namespace

// ------------------------------------------------------------ filter dialog

TfrmSelectItems_Other12::TfrmSelectItems_Other12(QWidget* parent) : TfrmBaseDialog(parent) {
  setObjectName(QStringLiteral("frmSelectItems_Other12"));
  SetTitle(QStringLiteral("查询条件"));
  resize(319, 397 + 80);
  auto* base = new QGroupBox(QStringLiteral("选择基本信息"), clientArea());
  auto* bl = new QVBoxLayout(base);
  auto button = [&](const QString& caption, const QString& kind, bool all) {
    auto* ed = new ThjLabeledButtonEdit(base);
    ed->SetCaption(caption);
    ed->SetUProperties(kind);
    ed->SetUbtnClass(true);
    ed->SetUbtnAll(all);
    bl->addWidget(ed);
    return ed;
  };
  edGoods_ = button(QStringLiteral("商品全名"), QStringLiteral("sp"), true);
  edEmployee_ = button(QStringLiteral("职员全名"), QStringLiteral("zhiyuan"), true);
  edWarehouse_ = button(QStringLiteral("仓库全名"), QStringLiteral("cangku"), false);
  edDepartment_ = button(QStringLiteral("部门全名"), QStringLiteral("bumen"), true);
  edSummary_ = new ThjLabeledTextEdit(base);
  edSummary_->SetCaption(QStringLiteral("单据摘要"));
  bl->addWidget(edSummary_);
  edCode_ = new ThjLabeledTextEdit(base);
  edCode_->SetCaption(QStringLiteral("单据编号"));
  bl->addWidget(edCode_);
  auto* dates = new QGroupBox(QStringLiteral("选择时间"), clientArea());
  auto* dl = new QVBoxLayout(dates);
  edBegin_ = new ThjLabeledDateEdit(dates);
  edBegin_->SetCaption(QStringLiteral("开始时间"));
  edEnd_ = new ThjLabeledDateEdit(dates);
  edEnd_->SetCaption(QStringLiteral("结束时间"));
  cbKeep_ = new ThjCheckBox(dates);
  cbKeep_->SetCaption(QStringLiteral("保存时间条件"));
  dl->addWidget(edBegin_);
  dl->addWidget(edEnd_);
  dl->addWidget(cbKeep_);
  clientLayout()->addWidget(base);
  clientLayout()->addWidget(dates);
}

QString TfrmSelectItems_Other12::Summary() const { return edSummary_->Text().trimmed(); }
QString TfrmSelectItems_Other12::BillCode() const { return edCode_->Text().trimmed(); }

void TfrmSelectItems_Other12::PrepareShow() {
  const TSysSettings& s = Sys();
  edBegin_->SetDate(ParseDateDef(s.DefaultBeginDate, s.LoginDate));
  edEnd_->SetDate(ParseDateDef(s.DefaultEndDate, s.LoginDate));
  cbKeep_->SetChecked(s.KeepQueryDates);
}

void TfrmSelectItems_Other12::FormShow() {
  TfrmBaseDialog::FormShow();
  if (!prepared_) PrepareShow();
  prepared_ = false;
}

void TfrmSelectItems_Other12::btnOKClick() {
  if (edEnd_->Date() < edBegin_->Date()) {
    ShowInfo(kTip, kDatesReversed, this);
    return;
  }
  BeginDate = edBegin_->DateText();
  EndDate = edEnd_->DateText();
  TSysSettings& s = Sys();
  if (cbKeep_->Checked()) {
    s.DefaultBeginDate = BeginDate;
    s.DefaultEndDate = EndDate;
  }
  s.KeepQueryDates = cbKeep_->Checked();
  EmployeePart = Part(edEmployee_);
  WarehousePart = Part(edWarehouse_);
  DepartmentPart = Part(edDepartment_);
  GoodsPart = Part(edGoods_);
  accepted_ = true;
  TfrmBaseDialog::btnOKClick();
}

bool TfrmSelectItems_Other12::Execute() {
  accepted_ = false;
  PrepareShow();
  if (HasDialogAnswerer()) {
    for (;;) {
      const DialogAnswer a = AnswerDialog(AskedDialog{QStringLiteral("selectbillfilter"), windowTitle(), windowTitle(), {},
                                                      0, {edBegin_->DateText(), edEnd_->DateText()}});
      if (a.button == 0 && a.texts.isEmpty()) return false;
      const QStringList& t = a.texts;
      if (t.size() > 0) edBegin_->SetDate(ParseDateDef(t[0], edBegin_->Date()));
      if (t.size() > 1) edEnd_->SetDate(ParseDateDef(t[1], edEnd_->Date()));
      if (t.size() > 2) cbKeep_->SetChecked(t[2] == QLatin1String("1"));
      if (t.size() > 3) edSummary_->SetText(t[3]);
      if (t.size() > 4) edCode_->SetText(t[4]);
      btnOKClick();
      if (accepted_) return true;
    }
  }
  prepared_ = true;
  exec();
  return accepted_;
}

// ------------------------------------------------------------ the picker

QLabel* SetUpPickerPage(TfrmXAbstract& page, const QString& dateLabel, const std::function<void()>& accept,
                        const std::function<void()>& query, const std::function<void(bool)>& selectAll) {
  auto* label = new QLabel(page.panBillTitle());
  label->setObjectName(dateLabel);
  page.panBillTitleLayout()->addWidget(label);
  page.SetGridMode(1);
  auto bind = [&page](const char* tool, const std::function<void()>& run) {
    if (QAction* a = page.Tool(QLatin1String(tool))) QObject::connect(a, &QAction::triggered, &page, run);
  };
  bind("btnqzwc", accept);
  bind("btnQuery", query);
  bind("btnSelecAll", [selectAll] { selectAll(true); });
  bind("btnSelecAll_", [selectAll] { selectAll(false); });
  if (QAction* a = page.Tool(QStringLiteral("btnPrint"))) a->setVisible(false);
  return label;
}

bool EnterInPickerGrid(const TfrmXAbstract& page, const QKeyEvent* e) {
  const bool enter = (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
                     (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  const QWidget* f = QApplication::focusWidget();
  if (!enter || !f) return false;
  for (const BandedGrid* g : {page.dbX(), page.dbX2IfMade()})
    if (g && g->isVisible() && (g == f || g->isAncestorOf(f))) return true;
  return false;
}

TfrmSelectBill::TfrmSelectBill(QWidget* parent) : TfrmXAbstract(parent) {
  setObjectName(QStringLiteral("frmSelectBill"));
  Create();
  filter_ = new TfrmSelectItems_Other12(this);
  lblDate_ = SetUpPickerPage(*this, QStringLiteral("lblDate"), [this] { btnqzwcClick(); }, [this] { LoadBills(true); },
                             [this](bool on) { SelectAllRows(on); });
  connect(dbX(), &BandedGrid::cellDoubleClicked, this, [this](int row, const QString&) {
    TickRow(row, true);
    btnqzwcClick();
  });
  resize(900, 520);
}

TfrmSelectBill::~TfrmSelectBill() = default;

PageFeatureSet TfrmSelectBill::GetPageFeatures() const {
  return MakeFeatures({PageFeature::ColConfigure, PageFeature::Query, PageFeature::Qzwc, PageFeature::SelectAll});
}

void TfrmSelectBill::buildListColumns() {
  AddBand(QString(), 500, true);
  AddBand(QString(), 800);
  const QString P = FieldKind::Partner, D = FieldKind::Department;
  AddColumn(QStringLiteral("id"), QStringLiteral("id"), false, 0, 0);
  AddColumn(QStringLiteral("[&CHK]选择"), QStringLiteral("isSelect"), true, 60, 0);
  AddColumn(QStringLiteral("单据编号"), QStringLiteral("code"), false, 140, 0);
  AddColumn(QStringLiteral("录单日期"), QStringLiteral("date"), false, 100, 1);
  AddColumn(QStringLiteral("单据类型"), QStringLiteral("dj_Caption"), false, 100, 1);
  AddColumn(QStringLiteral("[%F%]") + Caption(P, "01", "单位编号"), QStringLiteral("wldw_code"), false, 100, 1);
  AddColumn(Caption(P, "02", "单位全名"), QStringLiteral("wldw_name"), false, 100, 1);
  AddColumn(QStringLiteral("[%F%]经手人编号"), QStringLiteral("jsr_code"), false, 100, 1);
  AddColumn(QStringLiteral("经手人全名"), QStringLiteral("jsr_name"), false, 100, 1);
  AddColumn(QStringLiteral("[%F%]") + Caption(D, "01", "部门编号"), QStringLiteral("bm_Code"), false, 100, 1);
  AddColumn(QStringLiteral("[%F%]") + Caption(D, "02", "部门全名"), QStringLiteral("bm_Name"), false, 100, 1);
  AddColumn(QStringLiteral("[%F%]制单人"), QStringLiteral("rec_name"), false, 100, 1);
  AddColumn(QStringLiteral("[%F%]过账人"), QStringLiteral("post_Name"), false, 100, 1);
  AddColumn(QStringLiteral("[%F%]过账时间"), QStringLiteral("postDateTime"), false, 100, 1);
  AddColumn(QStringLiteral("[%SUM%M%Cost%]金额"), QStringLiteral("total"), false, 100, 1);
  AddColumn(QStringLiteral("摘要"), QStringLiteral("summery"), false, 100, 1);
  AddColumn(QStringLiteral("[%F%]附加说明"), QStringLiteral("comment"), false, 100, 1);
  LoadAutoColWidth(CurrentGrid(), kListKey);
}

void TfrmSelectBill::buildLineColumns() {
  AddBand(QString(), 500, true);
  AddBand(QString(), 800);
  const QString G = FieldKind::Goods;
  const struct {
    const char* caption;
    const char* field;
    int width;
    int band;
    bool editable;
  } cols[] = {
      {"[%NUM%Q%]行ID", "orderid", 0, 0, false},
      {"[%NUM%Q%]商品ID", "goodsid", 0, 0, false},
      {"[&CHK]选择", "isSelect", 60, 0, true},
      {"单据编号", "djcode", 140, 0, false},
      {"#22", "code", 60, 0, false},
      {"#21", "fullname", 120, 0, false},
      {"#25", "gg", 120, 0, false},
      {"#26", "xh", 120, 0, false},
      {"#27", "addr", 120, 0, false},
      {"[%F%]批号", "ph", 60, 1, false},
      {"[%F%DATA%]生产日期", "outdate", 80, 1, false},
      {"[]单位", "unitName", 60, 1, false},
      {"[%NUM%SUM%Q%]数量", "qty", 60, 1, false},
      {"[%NUM%P%Cost%]单价", "Price", 100, 1, false},
      {"[%NUM%SUM%M%Cost%]金额", "Total", 100, 1, false},
      {"[%F%D%]折扣", "discount", 100, 1, false},
      {"[%F%NUM%P%Cost%]折后单价", "discountprice", 100, 1, false},
      {"[%F%NUM%SUM%M%Cost%]折后金额", "discounttotal", 100, 1, false},
      {"[%F%NUM%T%]税率", "tax", 100, 1, false},
      {"[%F%NUM%P%Cost%]含税单价", "TaxPrice", 100, 1, false},
      {"[%F%NUM%SUM%M%Cost%]税金", "Taxtotal", 100, 1, false},
      {"[%F%NUM%SUM%M%Cost%]价税合计", "taxTotalSum", 100, 1, false},
      {"[%F%]状态", "RowTypeName", 60, 1, false},
      {"[%F%NUM%SUM%Q%]到货数量", "toQty", 60, 1, false},
      {"[%F%]行摘要", "comment", 80, 1, false},
      {"[%F%]辅助单位", "UnitRate", 60, 1, false},
  };
  for (const auto& c : cols) {
    QString caption = QString::fromUtf8(c.caption);
    if (caption.startsWith(u'#')) {
      const QString code = caption.mid(1);
      static const QHash<QString, const char*> defs = {
          {"22", "商品编号"}, {"21", "商品全名"}, {"25", "规格"}, {"26", "型号"}, {"27", "产地"}};
      caption = Caption(G, code, defs.value(code));
      if (code == QLatin1String("22") || code == QLatin1String("26") || code == QLatin1String("27"))
        caption = QStringLiteral("[%F%]") + caption;
    }
    AddColumn(caption, QLatin1String(c.field), c.editable, c.width, c.band);
  }
  LoadAutoColWidth(CurrentGrid(), kLinesKey);
}

bool TfrmSelectBill::LoadBills(bool showFilter) {
  const QString op = GetOperatorId();
  BandedGrid* g = CurrentGrid();
  if (!LinesMode()) {
    if (showFilter) {
      if (!filter_->Execute()) return false;
      BeginDate = filter_->BeginDate;
      EndDate = filter_->EndDate;
    }
    lbltitle()->setText(QStringLiteral("选择单据"));
    buildListColumns();
    lblDate_->setText(QStringLiteral("查询时间:") + BeginDate + QStringLiteral(" 至 ") + EndDate);
    if (QAction* a = Tool(QStringLiteral("btnqzwc"))) a->setText(QStringLiteral("选择"));
    ParamList& p = Params();
    p.clear();
    p.setValue(QStringLiteral("dj_state"), QStringLiteral("2"));
    FilterString f(OpenOnlyList(SourceTypes) ? QStringLiteral(";isred=1;isOver=0") : QStringLiteral(";isred=1"));
    QString filter = f.text() + ExtraFilter;
    filter += FilterString().add(QStringLiteral("summery"), filter_->Summary()).add(QStringLiteral("code"), filter_->BillCode()).text();
    p.setValue(QStringLiteral("QueryType"), QString());
    p.setValue(QStringLiteral("filter"), filter);
    ScopeFilters scopes;
    scopes.employee = filter_->EmployeePart;
    scopes.warehouse = filter_->WarehousePart;
    scopes.department = filter_->DepartmentPart;
    scopes.goods = filter_->GoodsPart;
    SetOperatorScopes(p, op, scopes);
    p.setValue(QStringLiteral("djStr"), SourceTypes);
    p.setValue(QStringLiteral("BeginDate"), BeginDate);
    p.setValue(QStringLiteral("EndDate"), EndDate);
    const int row = GetFocusedRow();
    dmMain().ExecProcQuery(QStringLiteral("P_JXC_DJ_GetDJIndex"), p, cdsx());
    LoadDatasetToGrid(cdsx(), true);
    SetFocusedRow(std::max(0, row));
    for (int r = 0; r < RowCount(); ++r) TickRow(r, false);
  } else {
    lbltitle()->setText(QStringLiteral("选择商品"));
    buildLineColumns();
    if (QAction* a = Tool(QStringLiteral("btnqzwc"))) a->setText(QStringLiteral("确定"));
    ParamList& p = Params();
    p.clear();
    p.setValue(QStringLiteral("djStr"), ChosenBills);
    p.setValue(QStringLiteral("QueryType"), QStringLiteral("xuandan"));
    if (SourceTypes == QLatin1String("(61)") || SourceTypes == QLatin1String("(62)"))
      p.setValue(QStringLiteral("filter"), QStringLiteral(";djtype=61"));
    const int row = GetFocusedRow();
    cdsDown().setFiltered(false);
    dmMain().ExecProcQuery(QStringLiteral("P_JXC_DJ_GetDJList"), p, cdsDown());
    LoadDatasetToGrid(cdsDown(), true);
    // the document number of each line
    if (cdsDown().findField(QStringLiteral("s_code")))
      for (int r = 0; r < RowCount() && r < cdsDown().recordCount(); ++r)
        SetCellValue(QStringLiteral("djcode"), r, cdsDown().cell(r, cdsDown().fieldIndex(QStringLiteral("s_code"))));
    SetFocusedRow(std::max(0, row));
    SelectAllRows(true);
  }
  lblDate_->setVisible(!LinesMode());
  if (QAction* a = Tool(QStringLiteral("btnQuery"))) a->setVisible(!LinesMode());
  setWindowTitle(lbltitle()->text());
  SetSmartFilter(!Activated() || ConfigIni().readString(lbltitle()->text(), kSmartFilterKey) == QLatin1String("1"));
  ArrangeToolButtons();
  (void)g;
  return true;
}

void TfrmSelectBill::TickRow(int row, bool on) { SetCellValue(QStringLiteral("isSelect"), row, Value(on)); }
bool TfrmSelectBill::RowTicked(int row) const { return GetCellValue(QStringLiteral("isSelect"), row).toBool(); }

void TfrmSelectBill::SelectAllRows(bool on) {
  GridModel* m = CurrentGrid()->model();
  for (int v = 0; v < m->viewRowCount(); ++v) TickRow(m->recordAt(v), on);
}

void TfrmSelectBill::btnqzwcClick() {
  if (RowCount() == 0) return;
  GridModel* m = CurrentGrid()->model();
  if (!LinesMode()) {
    if (!cdsx().active()) return;
    SaveAutoColWidth(CurrentGrid(), kListKey);
    QString list = QStringLiteral(" (");
    qint64 first = 0;
    for (int v = 0; v < m->viewRowCount(); ++v) {
      const int r = m->recordAt(v);
      if (!RowTicked(r)) continue;
      const qint64 id = GetCellValue(QStringLiteral("id"), r).toInt();
      if (first == 0) first = id;
      list += QString::number(id) + u',';
    }
    if (first == 0) {
      ShowInfo(kTip, kChooseBill, this);
      return;
    }
    ChosenBills = list + QStringLiteral(" 0)");
    cdsx().locate(QStringLiteral("id"), {Value(first)});
    LoadBills(false);
    return;
  }
  if (!cdsDown().active()) return;
  cdsDown().setFiltered(false);
  QString ids;
  for (int v = 0; v < m->viewRowCount(); ++v) {
    const int r = m->recordAt(v);
    if (RowTicked(r)) ids += QString::number(GetCellValue(QStringLiteral("orderid"), r).toInt()) + u',';
  }
  if (ids.isEmpty()) {
    ShowInfo(kTip, kChooseLines, this);
    return;
  }
  cdsDown().setFilter(QStringLiteral("orderid in (0,") + ids + QStringLiteral("0)"));
  cdsDown().setFiltered(true);
  OK = true;
  finish();
}

void TfrmSelectBill::btnExitClick() {
  if (LinesMode()) {
    SaveAutoColWidth(CurrentGrid(), kLinesKey);
    ChosenBills.clear();
    LoadBills(false);
    return;
  }
  finish();
}

void TfrmSelectBill::FormKeyDown(QKeyEvent* e) {
  if (EnterInPickerGrid(*this, e)) {
    e->accept();
    btnqzwcClick();
    return;
  }
  TfrmXAbstract::FormKeyDown(e);
}

void TfrmSelectBill::finish() {
  if (InModalRun()) close();
}

void TfrmSelectBill::FormClose() {
  SaveAutoColWidth(CurrentGrid(), LinesMode() ? kLinesKey : kListKey);
  TfrmXAbstract::FormClose();
}

bool TfrmSelectBill::Execute() {
  if (HasDialogAnswerer()) {
    QStringList codes;
    for (int r = 0; r < RowCount(); ++r) codes << GetCellValue(QStringLiteral("code"), r).toString();
    const DialogAnswer a = AnswerDialog(AskedDialog{QStringLiteral("selectbill"), lbltitle()->text(), lbltitle()->text(), codes, 0, codes});
    if (a.button == 0 && a.texts.isEmpty()) return false;
    for (int r = 0; r < RowCount(); ++r)
      TickRow(r, a.texts.isEmpty() ? r == a.button - 1 : a.texts.contains(codes[r]));
    btnqzwcClick();
    if (LinesMode() && !OK) btnqzwcClick();
    return OK;
  }
  ExecModal();
  return OK;
}

}  // namespace tovrin::bills
