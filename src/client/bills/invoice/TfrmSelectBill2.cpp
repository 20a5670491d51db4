#include "client/bills/invoice/TfrmSelectBill2.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QTableView>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "client/bills/form/BillQueries.h"
#include "client/bills/invoice/InvoiceRules.h"
#include "client/bills/pickers/TfrmSelectBill.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/BillTypes.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/dialogs/MessageBox.h"
#include "common/AppDir.h"
#include "common/DateUtil.h"
#include "common/IniFile.h"
#include "platform/data/DataSet.h"
#include "platform/grid/BandedGrid.h"
#include "platform/grid/GridLayout.h"

namespace tovrin::bills {

namespace {

const QString kTip = QStringLiteral("提示");
const QString kTicked = invoice::Ticked;

struct ModePage {
  const char* caption;
  const char* boxes[5];
};
const ModePage kPages[4] = {
    {"进货开票按单据", {"cbjhd", "cbjhthd", "cbjhhhd", "cbjzjhd", "cbstjsd"}},
    {"进货开票按商品", {"cbjhd", "cbjhthd", "cbjhhhd", "cbjzjhd", "cbstjsd"}},
    {"销售开票按单据", {"cbxsd", "cbxsthd", "cbxshhd", "cbjzxsd", "cbwtjsd"}},
    {"销售开票按商品", {"cbxsd", "cbxsthd", "cbxshhd", "cbjzxsd", "cbwtjsd"}},
};

QString TypeCaption(int type) {
  const QString c = BillTypes().caption(type);
  return c.isEmpty() ? QString::number(type) : c;
}

}  // namespace

std::vector<int> InvoiceSourceTypes(int mode) {
  static const std::vector<int> purchase{5, 6, 7, 37, 46}, sales{1, 2, 3, 40, 44};
  return mode >= 2 ? sales : purchase;
}

QString InvoiceTypeList(const std::vector<int>& types) {
  QString s = QStringLiteral(" (");
  for (int t : types) s += QString::number(t) + u',';
  return s + QStringLiteral("0) ");
}

QString InvoiceScopePart(const QString& key) {
  return QStringLiteral(";id=") + (key.isEmpty() ? QStringLiteral("0") : key) + QStringLiteral(";issub=1;Other=1");
}

ParamList InvoicePickerParams(const InvoicePickerQuery& q) {
  ParamList p;
  p.setValue(QStringLiteral("QueryType"), QStringLiteral("XUANDAN"));
  FilterString filter;
  filter.addRaw(QStringLiteral("itemsid"), QString::number(q.mode));
  if (!q.number.trimmed().isEmpty()) filter.add(QStringLiteral("code"), q.number);
  p.setValue(QStringLiteral("filter"), filter.text());
  ScopeFilters scopes;
  scopes.partner = q.partnerPart;
  scopes.employee = q.employeePart;
  scopes.department = q.departmentPart;
  scopes.goods = q.goodsPart;
  SetOperatorScopes(p, q.operatorId, scopes);
  // the employee fragment before ";candel=0", the by-goods purchase page ending in ';'
  p.setValue(QStringLiteral("zyStr"), QStringLiteral(";czy_id=") + q.operatorId + q.employeePart + QStringLiteral(";candel=0") +
                                          (q.mode == 1 ? QStringLiteral(";") : QString()));
  p.setValue(QStringLiteral("djStr"), q.typeList);
  p.setValue(QStringLiteral("BeginDate"), q.beginDate);
  p.setValue(QStringLiteral("EndDate"), q.endDate);
  return p;
}

// ------------------------------------------------------------ filter dialog

TfrmSelectItems_Other6::TfrmSelectItems_Other6(QWidget* parent) : TfrmBaseDialog(parent) {
  setObjectName(QStringLiteral("frmSelectItems_Other6"));
  SetTitle(QStringLiteral("查询条件"));
  pc1_ = new QStackedWidget(clientArea());
  pc1_->setObjectName(QStringLiteral("pc1"));
  for (int m = 0; m < 4; ++m) {
    auto* sheet = new QWidget(pc1_);
    sheet->setObjectName(QStringLiteral("cxTabSheet%1").arg(m + 1));
    sheet->setWindowTitle(QString::fromUtf8(kPages[m].caption));
    auto* l = new QVBoxLayout(sheet);
    Page& pg = pages_[size_t(m)];
    auto button = [&](const char* name, const QString& caption, const QString& kind) {
      auto* ed = new ThjLabeledButtonEdit(sheet);
      ed->setObjectName(QLatin1String(name) + QString::number(m));
      ed->SetCaption(caption);
      ed->SetUProperties(kind);
      ed->SetUbtnOne(true);
      ed->SetUbtnClass(true);
      ed->SetUbtnAll(true);
      l->addWidget(ed);
      return ed;
    };
    pg.goods = button("edsp", QStringLiteral("商品全名"), QStringLiteral("sp"));
    pg.partner = button("eddw", QStringLiteral("单位全名"), QStringLiteral("wldw"));
    pg.number = new ThjLabeledTextEdit(sheet);
    pg.number->setObjectName(QStringLiteral("eddjbh%1").arg(m));
    pg.number->SetCaption(QStringLiteral("单据编号"));
    l->addWidget(pg.number);
    pg.begin = new ThjLabeledDateEdit(sheet);
    pg.begin->setObjectName(QStringLiteral("edBeginDate%1").arg(m));
    pg.begin->SetCaption(QStringLiteral("开始时间"));
    pg.end = new ThjLabeledDateEdit(sheet);
    pg.end->setObjectName(QStringLiteral("edEndDate%1").arg(m));
    pg.end->SetCaption(QStringLiteral("结束时间"));
    l->addWidget(pg.begin);
    l->addWidget(pg.end);
    auto* group = new QGroupBox(QStringLiteral("选择单据"), sheet);
    auto* gl = new QHBoxLayout(group);
    const std::vector<int> types = InvoiceSourceTypes(m);
    for (size_t i = 0; i < types.size(); ++i) {
      auto* cb = new ThjCheckBox(group);
      cb->setObjectName(QLatin1String(kPages[m].boxes[i]) + QString::number(m));
      cb->SetCaption(TypeCaption(types[i]));
      cb->SetChecked(true);
      gl->addWidget(cb);
      pg.types.push_back(cb);
    }
    l->addWidget(group);
    pc1_->addWidget(sheet);
  }
  clientLayout()->addWidget(pc1_);
  cbSaveDate_ = new ThjCheckBox(clientArea());
  cbSaveDate_->setObjectName(QStringLiteral("cbSaveDate"));
  cbSaveDate_->SetCaption(QStringLiteral("保存时间条件"));
  clientLayout()->addWidget(cbSaveDate_);
}

int TfrmSelectItems_Other6::Mode() const { return pc1_->currentIndex(); }
void TfrmSelectItems_Other6::SetMode(int mode) { pc1_->setCurrentIndex(mode); }

void TfrmSelectItems_Other6::PrepareShow() {
  const TSysSettings& s = Sys();
  const Page& pg = ActivePage();
  pg.begin->SetDate(ParseDateDef(s.DefaultBeginDate, s.LoginDate));
  pg.end->SetDate(ParseDateDef(s.DefaultEndDate, s.LoginDate));
  cbSaveDate_->SetChecked(s.KeepQueryDates);
  resize(479, 355);
}

void TfrmSelectItems_Other6::FormShow() {
  TfrmBaseDialog::FormShow();
  if (!prepared_) PrepareShow();
  prepared_ = false;
}

void TfrmSelectItems_Other6::btnOKClick() {
  if (Mode() < 0 || Mode() > 3) {
    accepted_ = true;
    TfrmBaseDialog::btnOKClick();
    return;
  }
  const Page& pg = ActivePage();
  if (pg.end->Date() < pg.begin->Date()) {
    ShowInfo(kTip, kDatesReversed, this);
    return;
  }
  TSysSettings& s = Sys();
  if (cbSaveDate_->Checked()) {
    s.DefaultBeginDate = pg.begin->DateText();
    s.DefaultEndDate = pg.end->DateText();
  }
  s.KeepQueryDates = cbSaveDate_->Checked();
  PartnerPart = InvoiceScopePart(pg.partner->KeyText());
  EmployeePart = QStringLiteral(";Other=1");
  DepartmentPart = QStringLiteral(";Other=1");
  GoodsPart = InvoiceScopePart(pg.goods->KeyText());
  const std::vector<int> all = InvoiceSourceTypes(Mode());
  std::vector<int> ticked;
  for (size_t i = 0; i < pg.types.size(); ++i)
    if (pg.types[i]->Checked()) ticked.push_back(all[i]);
  TypeList = InvoiceTypeList(ticked);
  if (ticked.empty()) {
    ShowInfo(kTip, QStringLiteral("至少选择一种单据！"), this);
    return;
  }
  accepted_ = true;
  TfrmBaseDialog::btnOKClick();
}

bool TfrmSelectItems_Other6::Execute() {
  accepted_ = false;
  PrepareShow();
  if (HasDialogAnswerer()) {
    const Page& pg = ActivePage();
    for (int tries = 0; tries < 8; ++tries) {
      const DialogAnswer a = AnswerDialog(AskedDialog{QStringLiteral("selectbill2filter"), windowTitle(), windowTitle(), {}, 0,
                                                      {pg.begin->DateText(), pg.end->DateText()}});
      if (a.button == 0 && a.texts.isEmpty()) return false;
      const QStringList& t = a.texts;
      if (t.size() > 0) pg.begin->SetDate(ParseDateDef(t[0], pg.begin->Date()));
      if (t.size() > 1) pg.end->SetDate(ParseDateDef(t[1], pg.end->Date()));
      if (t.size() > 2) pg.number->SetText(t[2]);
      btnOKClick();
      if (accepted_) return true;
    }
    return false;
  }
  prepared_ = true;
  exec();
  return accepted_;
}

// ------------------------------------------------------------ the picker

TfrmSelectBill2::TfrmSelectBill2(QWidget* parent) : TfrmXAbstract(parent) {
  setObjectName(QStringLiteral("frmSelectBill2"));
  Create();
  filter_ = new TfrmSelectItems_Other6(this);
  lbDate_ = SetUpPickerPage(*this, QStringLiteral("lbDate"), [this] { btnqzwcClick(); }, [this] { LoadBills(true); },
                            [this](bool on) { SelectAllRows(on); });
  connect(dbX(), &BandedGrid::cellDoubleClicked, this, [this](int, const QString&) { GridDblClick(); });
  connect(dbX(), &BandedGrid::cellEdited, this, [this](int, const QString& field) {
    if (field.compare(kTicked, Qt::CaseInsensitive) == 0 && Activated()) TickChanged();
  });
  resize(900, 520);
}

TfrmSelectBill2::~TfrmSelectBill2() = default;

PageFeatureSet TfrmSelectBill2::GetPageFeatures() const {
  return MakeFeatures({PageFeature::Query, PageFeature::Qzwc, PageFeature::SelectAll});
}

void TfrmSelectBill2::SaveGridLayout() {
  const QString title = lbltitle()->text();
  SelectGrid(0);
  SaveAutoColWidth(CurrentGrid(), title + QStringLiteral("Up"));
  if (InvoicesByGoods(Mode()) && LowerGridShown()) {
    SelectGrid(1);
    SaveAutoColWidth(CurrentGrid(), title + QStringLiteral("Down"));
    SelectGrid(0);
  }
}

void TfrmSelectBill2::SetupGrids() {
  const bool byGoods = InvoicesByGoods(Mode());
  const QString title = byGoods ? QStringLiteral("选择商品") : QStringLiteral("选择单据");
  lbltitle()->setText(title);
  setWindowTitle(title);
  const QString D = FieldKind::Department;
  auto caption = [](const QString& kind, const char* code, const char* def) {
    const QString c = Sys().BaseFieldCaption(kind + QLatin1String(code));
    return c.isEmpty() ? QString::fromUtf8(def) : c;
  };
  SelectGrid(0);
  AddBand(QString(), 500, true);
  AddBand(QString(), 800);
  const struct {
    const char* caption;
    const char* field;
    int width;
    int band;
  } docCols[] = {{"id", "id", 0, 0},
                 {"zy_id", "zy_id", 0, 0},
                 {"[&CHK]选择", "isSelect", 60, 0},
                 {"单据编号", "code", 140, 0},
                 {"录单日期", "date", 100, 1},
                 {"单据类型", "dj_Caption", 100, 1},
                 {"[%F%]经手人编号", "jsr_code", 100, 1},
                 {"[%F%]经手人全名", "jsr_name", 100, 1},
                 {"#01", "bm_Code", 100, 1},
                 {"#02", "bm_Name", 100, 1},
                 {"制单人", "rec_name", 100, 1},
                 {"[%F%]过账人", "post_Name", 100, 1},
                 {"[%F%]过账时间", "postDateTime", 100, 1},
                 {"[%SUM%M%]单据金额", "taxtotalSum", 100, 1},
                 {"[%SUM%M%]已开票金额", "ykptotal", 100, 1},
                 {"[%SUM%M%]未开票金额", "wkptotal", 100, 1},
                 {"摘要", "summery", 100, 1},
                 {"[%F%]附加说明", "comment", 100, 1}};
  for (const auto& c : docCols) {
    QString cap = QString::fromUtf8(c.caption);
    if (cap == QLatin1String("#01")) cap = QStringLiteral("[%F%]") + caption(D, "01", "部门编号");
    if (cap == QLatin1String("#02")) cap = QStringLiteral("[%F%]") + caption(D, "02", "部门全名");
    AddColumn(cap, QLatin1String(c.field), QLatin1String(c.field) == kTicked, c.width, c.band);
  }
  LoadAutoColWidth(CurrentGrid(), title + QStringLiteral("Up"));
  const QString section = title + QString::number(Mode());
  SetSmartFilter(!Activated() || ConfigIni().readString(section, kSmartFilterKey, QStringLiteral("0")) == QLatin1String("1"));
  if (!byGoods) return;
  SelectGrid(1);
  AddBand(QString(), 500, true);
  AddBand(QString(), 800);
  AddColumn(QStringLiteral("id"), QStringLiteral("id"), false, 0, 0);
  AddColumn(QStringLiteral("sp_id"), QStringLiteral("sp_id"), false, 0, 0);
  AddColumn(QStringLiteral("[&CHK]选择"), kTicked, true, 60, 0);
  AddGoodsColumns(1);
  const struct {
    const char* caption;
    const char* field;
    bool editable;
  } lineCols[] = {{"计量单位", "unitname", false},
                  {"[%NUM%SUM%Q%]数量", "s_Qty", false},
                  {"[%NUM%SUM%P%]单价", "s_Price", false},
                  {"[%NUM%SUM%M%]价税合计", "taxtotalSum", false},
                  {"[%NUM%SUM%Q%]已开票数量", "ykpQty", false},
                  {"[%NUM%SUM%Q%]未开票数量", "wkpQty", false},
                  {"[%NUM%SUM%M%]已开票金额", "ykptotal", false},
                  {"[%NUM%SUM%M%]未开票金额", "wkpTotal", false},
                  {"[%NUM%SUM%M%]余额", "ye", false},
                  {"[%NUM%SUM%Q%]余数", "ye_QTy", false},
                  {"[%SEL%]行摘要", "comment", true},
                  {"[%F%]附加信息一", "rowbeizhu1", false},
                  {"[%F%]附加信息二", "rowbeizhu2", false},
                  {"[%F%]附加信息三", "rowbeizhu3", false},
                  {"[%F%]附加信息四", "rowbeizhu4", false},
                  {"[%F%]附加信息五", "rowbeizhu5", false}};
  for (const auto& c : lineCols) AddColumn(QString::fromUtf8(c.caption), QLatin1String(c.field), c.editable, 100, 1);
  LoadAutoColWidth(CurrentGrid(), title + QStringLiteral("Down"));
  SelectGrid(0);
}

bool TfrmSelectBill2::LoadBills(bool showFilter) {
  if (showFilter && !filter_->Execute()) return false;
  filter_->lbltitle()->setText(QStringLiteral("选择单据"));
  SetupGrids();
  const TfrmSelectItems_Other6::Page& pg = filter_->ActivePage();
  lbDate_->setText(QStringLiteral("查询时间:") + pg.begin->DateText() + QStringLiteral(" 至 ") + pg.end->DateText());
  if (QAction* a = Tool(QStringLiteral("btnqzwc"))) a->setText(QStringLiteral("确定"));
  InvoicePickerQuery q;
  q.mode = Mode();
  q.operatorId = GetOperatorId();
  q.number = pg.number->Text();
  q.partnerPart = filter_->PartnerPart;
  q.employeePart = filter_->EmployeePart;
  q.departmentPart = filter_->DepartmentPart;
  q.goodsPart = filter_->GoodsPart;
  q.typeList = filter_->TypeList;
  q.beginDate = pg.begin->DateText();
  q.endDate = pg.end->DateText();
  Params() = InvoicePickerParams(q);
  SelectGrid(0);
  const int row = GetFocusedRow();
  cdsx().setFiltered(false);
  dmMain().ExecProcQuery(QStringLiteral("P_JXC_Get_KP"), Params(), cdsx());
  LoadDatasetToGrid(cdsx(), true);
  SetFocusedRow(std::max(0, row));
  for (int r = 0; r < RowCount(); ++r) TickRow(0, r, false);
  SelectedIds.clear();
  if (InvoicesByGoods(Mode())) {
    SelectGrid(1);
    SetRowCount(0);
    SelectGrid(0);
  }
  ArrangeToolButtons();
  return true;
}

void TfrmSelectBill2::TickRow(int grid, int row, bool on) {
  const int previous = SelectedGrid();
  SelectGrid(grid);
  SetCellValue(kTicked, row, Value(on ? 1 : 0));
  SelectGrid(previous);
}

bool TfrmSelectBill2::RowTicked(int grid, int row) {
  const int previous = SelectedGrid();
  SelectGrid(grid);
  const bool on = GetCellValue(kTicked, row).toInt() == 1;
  SelectGrid(previous);
  return on;
}

QString TfrmSelectBill2::GetTickedIds() {
  SelectGrid(0);
  QString ids;
  qint64 first = 0;
  for (int r = 0; r < RowCount(); ++r) {
    if (GetCellValue(kTicked, r).toInt() != 1) continue;
    const qint64 id = GetCellValue(QStringLiteral("id"), r).toInt();
    if (first == 0) first = id;
    ids += QString::number(id) + u',';
  }
  if (first == 0) return QString();
  cdsx().locate(QStringLiteral("id"), {Value(first)});
  return QStringLiteral(" (") + ids + QStringLiteral(" 0)");
}

void TfrmSelectBill2::TickChanged() {
  if (!InvoicesByGoods(Mode())) return;
  LoadLines();
}

void TfrmSelectBill2::LoadLines() {
  SelectedIds = GetTickedIds();
  SelectGrid(1);
  if (SelectedIds.isEmpty()) {
    SetRowCount(0);
    SelectGrid(0);
    return;
  }
  Params().clear();
  Params().setValue(QStringLiteral("QueryType"), QStringLiteral("XUANDAN_SP"));
  Params().setValue(QStringLiteral("filter"), QStringLiteral(";allid=") + SelectedIds);
  Params().setValue(QStringLiteral("GoodsStr"), QStringLiteral(";czy_id=") + GetOperatorId() + filter_->GoodsPart);
  const int row = GetFocusedRow();
  cdsDown().setFiltered(false);
  dmMain().ExecProcQuery(QStringLiteral("P_JXC_Get_KP"), Params(), cdsDown());
  LoadDatasetToGrid(cdsDown(), true);
  SetFocusedRow(std::max(0, row));
  SelectAllRows(true);
  SelectGrid(0);
}

void TfrmSelectBill2::SelectAllRows(bool on) {
  const int grid = InvoicesByGoods(Mode()) && LowerGridShown() ? 1 : 0;
  SelectGrid(grid);
  GridModel* m = CurrentGrid()->model();
  for (int v = 0; v < m->viewRowCount(); ++v) SetCellValue(kTicked, m->recordAt(v), Value(on ? 1 : 0));
  SelectGrid(0);
}

void TfrmSelectBill2::GridDblClick() {
  if (InvoicesByGoods(Mode()) || !cdsx().active() || RowCount() == 0) return;
  SelectGrid(0);
  TickRow(0, GetFocusedRow(), true);
  btnqzwcClick();
}

void TfrmSelectBill2::btnqzwcClick() {
  if (!cdsx().active()) return;
  const bool byGoods = InvoicesByGoods(Mode());
  SelectGrid(byGoods && LowerGridShown() ? 1 : 0);
  const bool empty = RowCount() == 0;
  SelectGrid(0);
  if (empty) return;
  SelectedIds = GetTickedIds();
  if (SelectedIds.isEmpty()) {
    ShowInfo(kTip, kChooseBill, this);
    return;
  }
  if (byGoods) {
    // only the ticked lines are taken
    SelectGrid(1);
    QString lines;
    for (int r = 0; r < RowCount(); ++r)
      if (GetCellValue(kTicked, r).toInt() == 1) lines += QString::number(GetCellValue(QStringLiteral("id"), r).toInt()) + u',';
    SelectGrid(0);
    if (lines.isEmpty()) {
      ShowInfo(kTip, kChooseLines, this);
      return;
    }
    cdsDown().setFilter(QStringLiteral("s_orderid in (") + lines + QStringLiteral("0)"));
    cdsDown().setFiltered(true);
  }
  cdsx().setFilter(QStringLiteral("id in") + SelectedIds);
  cdsx().setFiltered(true);
  Accepted = true;
  finish();
}

void TfrmSelectBill2::FormKeyDown(QKeyEvent* e) {
  if (EnterInPickerGrid(*this, e)) {
    e->accept();
    btnqzwcClick();
    return;
  }
  TfrmXAbstract::FormKeyDown(e);
}

void TfrmSelectBill2::finish() {
  if (InModalRun()) close();
}

bool TfrmSelectBill2::Execute() {
  if (HasDialogAnswerer()) {
    SelectGrid(0);
    QStringList codes;
    for (int r = 0; r < RowCount(); ++r) codes << GetCellValue(QStringLiteral("code"), r).toString();
    const DialogAnswer a = AnswerDialog(AskedDialog{QStringLiteral("selectbill2"), lbltitle()->text(), lbltitle()->text(), codes, 0, codes});
    if (a.button == 0 && a.texts.isEmpty()) return false;
    for (int r = 0; r < RowCount(); ++r) TickRow(0, r, a.texts.isEmpty() ? r == a.button - 1 : a.texts.contains(codes[r]));
    TickChanged();
    if (InvoicesByGoods(Mode())) {
      SelectGrid(1);
      QStringList lines;
      for (int r = 0; r < RowCount(); ++r)
        lines << QString::number(r + 1) + u'/' + GetCellValue(QStringLiteral("sp_id"), r).toString();
      SelectGrid(0);
      const DialogAnswer b = AnswerDialog(AskedDialog{QStringLiteral("selectbill2lines"), lbltitle()->text(), lbltitle()->text(), lines, 0, lines});
      if (b.button == 0 && b.texts.isEmpty()) return false;
      if (!b.texts.isEmpty())
        for (int r = 0; r < lines.size(); ++r) TickRow(1, r, b.texts.contains(QString::number(r + 1)));
    }
    btnqzwcClick();
    return Accepted;
  }
  ExecModal();
  return Accepted;
}

}  // namespace tovrin::bills
