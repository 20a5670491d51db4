#include "client/bills/stock/fuBillPDD.h"

#include <QAction>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>
#include <QToolButton>

#include "client/bills/form/FormEditors.h"
#include "client/bills/form/LineColumns.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/AppFiles.h"
#include "client/common/core/Rights.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/dialogs/MessageBox.h"
#include "common/DateUtil.h"
#include "common/Error.h"
#include "common/Numbers.h"
#include "common/SqlText.h"
#include "platform/data/DataSet.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin {

using namespace bills;
using namespace PageFeature;
namespace st = bills::stocktaking;

namespace {
const QString kTip = QStringLiteral("提示");
const QString kWorking = QStringLiteral("系统正在处理中，请等待.....");
}  // namespace

void PostStockTakingSheet(TfrmBase& page, qint64 sheet, const QString& refusal) {
  const QString today = tovrin::FormatDate(QDate::currentDate());
  const QString overflow = page.GetNextBillCode(st::kOverflowType, today);
  const QString loss = page.GetNextBillCode(st::kLossType, today);
  ParamList p = st::PostParams(sheet, TfrmBase::GetOperatorId(), loss, BillTypes().caption(st::kLossType), overflow,
                               BillTypes().caption(st::kOverflowType), true);
  const QStringList messages = st::PostMessages(dmMain().ExecProc(st::kPostProc, p), overflow, loss);
  if (messages.isEmpty()) ShowInfo(kTip, refusal, &page);
  for (const QString& m : messages) ShowInfo(kTip, m, &page);
}

int& StockTakingChanges() {
  static int changes = 0;
  return changes;
}

// ================================================================ the dialog

TfrmSelectItems_Other5::TfrmSelectItems_Other5(QWidget* parent) : TfrmBaseDialog(parent) {
  setObjectName(QStringLiteral("frmSelectItems_Other5"));
  page1_ = new QWidget(clientArea());
  auto* l1 = new QVBoxLayout(page1_);
  edck0_ = new ThjLabeledButtonEdit(page1_);
  edck0_->setObjectName(QStringLiteral("edck0"));
  edck0_->SetCaption(QStringLiteral("仓库全名"));
  edck0_->SetUProperties(QStringLiteral("cangku"));
  edck0_->SetUbtnOne(true);
  l1->addWidget(edck0_);
  edpdsj0_ = new ThjLabeledDateEdit(page1_);
  edpdsj0_->setObjectName(QStringLiteral("edpdsj0"));
  edpdsj0_->SetCaption(QStringLiteral("盘点时间"));
  edpdsj0_->SetDate(QDate::currentDate());
  l1->addWidget(edpdsj0_);
  page2_ = new QWidget(clientArea());
  auto* l2 = new QVBoxLayout(page2_);
  edpandianming1_ = new ThjLabeledTextEdit(page2_);
  edpandianming1_->setObjectName(QStringLiteral("edpandianming1"));
  edpandianming1_->SetCaption(QStringLiteral("盘点名称"));
  l2->addWidget(edpandianming1_);
  edbeizhu1_ = new ThjLabeledMemo(page2_);
  edbeizhu1_->setObjectName(QStringLiteral("edbeizhu1"));
  edbeizhu1_->SetCaption(QStringLiteral("备注信息"));
  l2->addWidget(edbeizhu1_);
  clientLayout()->addWidget(page1_);
  clientLayout()->addWidget(page2_);
  SetPage(1);
}

void TfrmSelectItems_Other5::SetPage(int page) {
  page_ = page == 2 ? 2 : 1;
  page1_->setVisible(page_ == 1);
  page2_->setVisible(page_ == 2);
  SetTitle(page_ == 1 ? QStringLiteral("查询条件") : QStringLiteral("修改盘点索引"));
  resize(page_ == 1 ? QSize(348, 221) : QSize(362, 252));
}

void TfrmSelectItems_Other5::FormShow() {
  TfrmBaseDialog::FormShow();
  ThjLabeledControl* first = page_ == 1 ? static_cast<ThjLabeledControl*>(edck0_) : edpandianming1_;
  if (first->editor()) first->editor()->setFocus();
}

QString TfrmSelectItems_Other5::Refusal() const {
  if (page_ == 1) return edck0_->KeyText().toLongLong() > 0 ? QString() : QStringLiteral("仓库不能为空");
  return edpandianming1_->Text().trimmed().isEmpty() ? edpandianming1_->Caption() + QStringLiteral("不能为空") : QString();
}

void TfrmSelectItems_Other5::btnOKClick() {
  const QString refusal = Refusal();
  if (!refusal.isEmpty()) {
    ShowInfo(kTip, refusal, this);
    ThjLabeledControl* c = page_ == 1 ? static_cast<ThjLabeledControl*>(edck0_) : edpandianming1_;
    if (c->editor()) c->editor()->setFocus();
    return;
  }
  TfrmBaseDialog::btnOKClick();
}

bool TfrmSelectItems_Other5::Execute(QWidget* parent) {
  return ExecuteChecked(
      parent, false,
      [this] {
        const QStringList values = page_ == 1 ? QStringList{edck0_->KeyText(), edpdsj0_->DateText()}
                                              : QStringList{edpandianming1_->Text(), edbeizhu1_->Text()};
        return AskedDialog{QStringLiteral("pandian"), windowTitle(), QStringLiteral("库存盘点"), {}, 0, values};
      },
      [this](const DialogAnswer& a) {
        if (page_ == 1) {
          if (a.texts.size() > 1) edck0_->SetRecord(a.texts[0], QString(), a.texts[1]);
          if (a.texts.size() > 2) edpdsj0_->SetDate(QDate::fromString(a.texts[2], QStringLiteral("yyyy-MM-dd")));
        } else {
          if (a.texts.size() > 0) edpandianming1_->SetText(a.texts[0]);
          if (a.texts.size() > 1) edbeizhu1_->SetText(a.texts[1]);
        }
      },
      [this] {
        const QString refusal = Refusal();
        if (refusal.isEmpty()) return true;
        ShowInfo(kTip, refusal, this);
        return false;
      });
}

// ================================================================ the sheet

TfrmBillPDD::TfrmBillPDD(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillPDD"));
  Create();
}

const BillFormDecl& TfrmBillPDD::Decl() const {
  static const BillFormDecl decl = [] {
    BillFormDecl s;
    s.fallbackTitle = QStringLiteral("盘点单");
    s.features = {ColConfigure, Print, BillSave, BillSaveToDraft};
    s.keepsDocument = false;
    s.totalColumn = QString();
    HeaderEditor date;
    date.kind = HeaderEditor::Kind::Date;
    date.name = QStringLiteral("edpdrq");
    date.caption = QStringLiteral("盘点日期");
    date.row = 0;
    date.col = 1;
    s.header = {WarehouseEditor(Role::Warehouse, QStringLiteral("edshck"), QStringLiteral("盘点仓库"), 0, 0), date,
                LabelEditor("lbpdck", 0, 0, false), LabelEditor("lbpdsj", 0, 1, false)};
    LineSetDecl lines;
    lines.columns = [] {
      return Join({GoodsColumns(),
                   {Col(QStringLiteral("[%NUM%T%F%]单位关系"), "rate", 1, false, 10),
                    Col(QStringLiteral("[%NUM%SUM%Q%]盘点数量"), "pdqty", 1, true, 120),
                    Col(QStringLiteral("[%NUM%SUM%Q%F%]库存数量"), "kcqty", 1, false, 120),
                    Col(QStringLiteral("成本算法"), "costmode", 1, false, 0),
                    Col(QStringLiteral("[%NUM%Q%]单位id"), "unitid", 1, false, 0),
                    Col(QStringLiteral("[%SEL%]单位"), "unitName", 1, false, 60),
                    Col(QStringLiteral("[%F%]辅助单位"), "UnitRate", 1, false, 100),
                    Col(QStringLiteral("[%F%]批号"), "ph", 1, true, 60),
                    Col(QStringLiteral("[%NUM%Q%]批次"), "goodspc", 1, false, 0),
                    Col(QStringLiteral("[%DATA%F%]生产日期"), "outdate", 1, true, 80),
                    Col(QStringLiteral("[%DATA%F%]有效期至"), "yxqdate", 1, true, 80),
                    Col(QStringLiteral("[%F%]辅助库存数量"), "fzkcqty", 1, false, 100),
                    Col(QStringLiteral("[%NUM%P%Cost%]成本单价"), "Price", 1, true, 100),
                    Col(QStringLiteral("[%NUM%SUM%M%Cost%]库存金额"), "kcTotal", 1, false, 100),
                    Col(QStringLiteral("[%F%]辅助盘点数量"), "fzpdqty", 1, false, 100),
                    Col(QStringLiteral("[%NUM%SUM%Q%]盈亏数量"), "ykqty", 1, false, 120),
                    Col(QStringLiteral("[%F%]辅助盈亏数量"), "fzykqty", 1, false, 100),
                    Col(QStringLiteral("[%NUM%SUM%M%Cost%]盈亏金额"), "ykTotal", 1, false, 100)}});
    };
    lines.batchOnAdd = true;
    s.lineSets = {lines};
    s.balance = BalanceMode::None;
    s.prePost = PrePostCheck::None;
    return s;
  }();
  return decl;
}

void TfrmBillPDD::OpenSheet(qint64 warehouse, const QString& warehouseName, const QDate& date, qint64 sheet) {
  edshck()->SetRecord(QString::number(warehouse), QString(), warehouseName);
  date_ = date;
  if (auto* d = findChild<ThjLabeledDateEdit*>(QStringLiteral("edpdrq"))) d->SetDate(date);
  edBillDate()->SetDate(date);
  BillId = sheet;
}

void TfrmBillPDD::SetPosted() {
  for (const QString& t : {tool::Post, tool::Draft}) Tool(t)->setEnabled(false);
  SetReadOnly(true);
}

void TfrmBillPDD::FormShow() {
  TfrmBillAbstract::FormShow();
  Tool(tool::SavePrint)->setVisible(false);  // a sheet is stored or posted, never posted and printed
  ArrangeToolButtons();
  edshck()->hide();
  if (auto* d = findChild<ThjLabeledDateEdit*>(QStringLiteral("edpdrq"))) d->hide();
  lbpdck_ = findChild<QLabel*>(QStringLiteral("lbpdck"));
  lbpdsj_ = findChild<QLabel*>(QStringLiteral("lbpdsj"));
  if (lbpdck_) lbpdck_->setText(QStringLiteral("盘点仓库：") + edshck()->DisplayText());
  if (lbpdsj_) lbpdsj_->setText(QStringLiteral("盘点日期：") + tovrin::FormatDate(date_));
}

void TfrmBillPDD::FormActivate() {
  TfrmBillAbstract::FormActivate();
  setupSheetButtons();
  if (dbX()->isVisible()) dbX()->setFocus();
}

void TfrmBillPDD::setupSheetButtons() {
  struct Button {
    const char* name;
    const char* hint;
    const char* glyph;
    std::function<void()> click;
  };
  const Button buttons[] = {
      {"btnliepeizhi", "列配置", "列配置", [this] { btnColConfigureClick(); }},
      {"btnExportTerminal", "导出盘点机", "导出盘点机", [this] { ExportTerminalFiles(); }},
      {"btnImportTerminal", "导入盘点机", "导入盘点机", [this] { ImportTerminalText(); }},
      {"btnImportExcel", "Excel导入", "单据导入", [this] { ImportExcel(); }},
      {"btnClearSheet", "清空", "清空", [this] { btnHongChongPingZhengClick(); }},
      {"btnRefreshSheet", "刷新数量", "刷新", [this] { btnQueryClick(); }}};
  QStringList order;
  for (const Button& b : buttons) {
    const QString name = QLatin1String(b.name);
    if (!TitleButton(name)) AddTitleButton(name, QString::fromUtf8(b.hint));
    if (name == QLatin1String("btnliepeizhi") && !Tool(QStringLiteral("btnColConfigure"))->isVisible()) continue;
    order << name;
  }
  PlaceTitleButtons(order);
  for (const Button& b : buttons)
    if (QToolButton* t = TitleButton(QLatin1String(b.name)); t && t->isVisible()) {
      // two of them show a glyph named otherwise than their hint
      const QString glyph = AppSubDir(QStringLiteral("images")) + QString::fromUtf8(b.glyph) + QStringLiteral(".bmp");
      if (QFile::exists(glyph)) t->setIcon(QIcon(glyph));
      connect(t, &QToolButton::clicked, this, b.click);
    }
}

void TfrmBillPDD::LoadBill() {
  SelectGrid(0);
  if (BillId <= 0) {
    SetRowCount(0);
    SetRowCount(4);
    SetFocusedRow(0);
    Modified = false;
    return;
  }
  dmMain().ExecQuery(QStringLiteral("  SELECT a.goodsid AS sp_id,a.*, ifnull(u.rate, 0) AS rate, g.costmode AS costmode "
                                    "FROM basePanDianList AS a LEFT JOIN baseGoodsUnit AS u ON u.id = a.unitid "
                                    "LEFT JOIN baseGoods AS g ON g.id = a.goodsid WHERE a.id = ") +
                         SqlNum(BillId) + QStringLiteral(" ORDER BY a.rowid"),
                     cdsDown());
  SetRowCount(0);
  LoadDatasetToGrid(cdsDown(), true);
  const int first = RowCount();
  SetRowCount(first + 2);
  SetFocusedRow(first);
  Modified = false;
}

st::SheetContext TfrmBillPDD::context() const {
  st::SheetContext c;
  c.readOnly = IsReadOnly();
  c.warehouse = KeyOf(edshck());
  c.sheetDate = date_;
  c.today = QDate::currentDate();
  c.book = [](qint64 goods, qint64 warehouse, qint64 batch, bool stockRow, const QString& reference) {
    DataSet ds;
    st::BookFigures b;
    if (stockRow) {
      dmMain().ExecQuery(QStringLiteral("SELECT *  FROM baseGoodsStock AS a  WHERE a.goodsid = ") + SqlNum(goods) +
                             QStringLiteral(" AND a.stockid = ") + SqlNum(warehouse) + QStringLiteral(" AND a.Goodspc = ") +
                             SqlNum(batch),
                         ds);
      if (ds.isEmpty()) return b;
      b.qty = RoundTo(ds.fieldByName(QStringLiteral("Qty")).asFloat(), 4);
      b.total = RoundTo(ds.fieldByName(QStringLiteral("total")).asFloat(), 4);
      return b;
    }
    const QString args = QLatin1Char(',') + QuotedStr(reference) + QLatin1Char(',') + SqlNum(goods) + QLatin1Char(',') + SqlNum(warehouse);
    dmMain().ExecQuery(QStringLiteral("SELECT dbo.fnGetInitStockGoods('qty'") + args + QStringLiteral(") AS qty, dbo.fnGetInitStockGoods('total'") +
                           args + QStringLiteral(") AS total"),
                       ds);
    if (ds.isEmpty()) return b;
    b.qty = RoundTo(ds.fieldByName(QStringLiteral("qty")).asFloat(), 4);
    b.total = RoundTo(ds.fieldByName(QStringLiteral("total")).asFloat(), 4);
    return b;
  };
  return c;
}

void TfrmBillPDD::CalcRow(const QString& field, int row) {
  if (IsReadOnly()) return;
  Modified = true;
  SelectGrid(0);
  CurrentGrid()->commitEdit();
  CurrentGrid()->beginUpdate();
  struct End {
    BandedGrid* g;
    ~End() { g->endUpdate(); }
  } end{CurrentGrid()};
  if (!st::CalcSheetLine(Lines(), field, row, context())) return;
  const QString g = SqlNum(Lines().Id(line::GoodsId, row));
  const QString u = SqlNum(Lines().Id(line::UnitId, row));
  auto aux = [&](const char* qty, const char* as) {
    return QStringLiteral("dbo.fnGetBaseGoodsFZQty(") + g + QLatin1Char(',') + u + QLatin1Char(',') +
           SqlNum(Lines().Number(QLatin1String(qty), row)) + QStringLiteral(",0) AS ") + QLatin1String(as);
  };
  DataSet ds;
  dmMain().ExecQuery(QStringLiteral("SELECT ") + aux("kcqty", "fzkcQty") + QLatin1Char(',') + aux("pdqty", "fzpdqty") +
                         QLatin1Char(',') + aux("ykqty", "fzykqty"),
                     ds);
  if (ds.isEmpty()) return;
  Lines().SetCell(QStringLiteral("fzkcqty"), row, Value(ds.fieldByName(QStringLiteral("fzkcQty")).asString()));
  Lines().SetCell(QStringLiteral("fzpdqty"), row, Value(ds.fieldByName(QStringLiteral("fzpdqty")).asString()));
  Lines().SetCell(QStringLiteral("fzykqty"), row, Value(ds.fieldByName(QStringLiteral("fzykqty")).asString()));
}

void TfrmBillPDD::GridEditValueChanged(int row, const QString& field) {
  if (IsReadOnly()) return;
  // a line the picker has just written starts with its count at the book quantity
  CalcRow(field.isEmpty() ? QStringLiteral("total") : field.toLower(), row);
}

bool TfrmBillPDD::GridEditing(int row, const QString& field) const {
  return st::SheetCellEditable(const_cast<TfrmBillPDD*>(this)->Lines(), field, row, IsReadOnly());
}

void TfrmBillPDD::CellButtonClick(int row, const QString& field) {
  if (IsReadOnly() || row != GetFocusedRow() || RowCount() == 0) return;
  if (field.toLower() == QLatin1String("pdqty")) EnterAuxQty(row, QStringLiteral("pdqty"));
}

bool TfrmBillPDD::storable() const { return UsableTool(tool::Post) || UsableTool(tool::Draft); }

void TfrmBillPDD::btnQueryClick() {
  if (!storable() || IsReadOnly()) return;
  ShowProgress(kWorking, 0, RowCount());
  struct Hide {
    TfrmBillPDD* f;
    ~Hide() { f->HideProgress(); }
  } hide{this};
  for (int r = 0; r < RowCount(); ++r) {
    StepProgress(r);
    CalcRow(QStringLiteral("qty"), r);
  }
}

void TfrmBillPDD::btnHongChongPingZhengClick() {
  if (!storable() || IsReadOnly()) return;
  if (AskChoice(kTip, QStringLiteral("你确定要清空全部盘点数据吗？"), {QStringLiteral("确定(&O)"), QStringLiteral("取消(&C)")}, 1,
                this) != 1)
    return;
  SelectGrid(0);
  SetRowCount(0);
  SetRowCount(4);
  Modified = true;
}

void TfrmBillPDD::CheckSheet() {
  if (Lines().GoodsRows().empty()) throw Error(QStringLiteral("本次无盈亏数量，无需保存！"));
}

void TfrmBillPDD::SaveSheet() {
  SelectGrid(0);
  CurrentGrid()->commitEdit();
  DataSet id;
  dmMain().ExecQuery(st::NewSheetHeaderSql(GetOperatorName(), GetOperatorId(), KeyOf(edshck()), tovrin::FormatDate(date_)), id);
  if (id.isEmpty()) throw Error(QStringLiteral("盘点单保存失败！"));
  const qint64 sheet = id.field(0).asInteger();
  const QStringList requests = st::SheetLineStatements(Lines(), sheet);
  for (const QString& r : requests) dmMain().ExecUpdate(r);
  if (requests.isEmpty()) return;
  dmMain().ExecUpdate(st::CompleteSheetSql(sheet, BillId));
  BillId = sheet;
  ++StockTakingChanges();
}

void TfrmBillPDD::btnBillSaveToDraftClick() {
  if (!UsableTool(tool::Draft)) return;
  try {
    CheckSheet();
    SaveSheet();
  } catch (const Error& e) {
    ShowInfo(kTip, e.message(), this);
    return;
  }
  Modified = false;
  ShowNotice(QString(), kSavedNotice, this);
  close();
}

void TfrmBillPDD::btnBillSaveClick() {
  if (!UsableTool(tool::Post)) return;
  TfrmXAbstract::btnBillSaveClick();
  try {
    btnQueryClick();
    if (Modified) {
      CheckSheet();
      SaveSheet();
      Modified = false;
    }
    PostStockTakingSheet(*this, BillId, QStringLiteral("没有盘亏数量不能生成草稿"));
  } catch (const Error& e) {
    ShowInfo(kTip, e.message(), this);
    return;
  }
  Modified = false;
  close();
}

}  // namespace tovrin
