#include "client/queries/stock/TfrmQKCPD2.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

#include "client/bills/stock/StockTakingRules.h"
#include "client/bills/stock/fuBillPDD.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/BillTypes.h"
#include "client/common/core/Rights.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/shell/ModuleRegistry.h"
#include "common/DateUtil.h"
#include "common/Error.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin::queries {

namespace st = bills::stocktaking;

namespace {
const QString kTip = QStringLiteral("提示");
const QString kList = QStringLiteral(
    "  SELECT a.* ,ck.fullname AS ck_name  ,case when caogaocishu > 0 then '已过账' else '未过账' end shifouguozhang  "
    ",cdr.fullname AS cundangren_name,xgr.fullname AS xiugairen_name  FROM basePanDianIndex AS a,baseCK AS ck,baseZY AS cdr,"
    "baseZY AS xgr  WHERE a.ck_id = ck.id and a.del = 0  AND a.cundangren_id = cdr.id  AND a.xiugairen_id = xgr.id  order by a.orderid");
}  // namespace

TfrmQKCPD2::TfrmQKCPD2(QWidget* parent) : TfrmQPage(parent) { Create(); }

TfrmQKCPD2::~TfrmQKCPD2() { delete dialog_; }

TfrmSelectItems_Other5* TfrmQKCPD2::Dialog() {
  if (!dialog_) dialog_ = new TfrmSelectItems_Other5;
  return dialog_;
}

void TfrmQKCPD2::FormCreate() {
  TfrmQPage::FormCreate();
  PrepareGrid(false);
  BandedGrid* g = CurrentGrid();
  g->beginUpdate();
  for (const ColumnDecl& c : std::vector<ColumnDecl>{{"id", "id", 0}, {"ck_id", "ck_id", 0}, {"盘点全名", "name", 200}})
    AddDeclaredColumn(c, 0);
  for (const ColumnDecl& c : std::vector<ColumnDecl>{{"仓库全名", "ck_name", 100},
                                                     {"盘点日期", "pandianDate", 100},
                                                     {"修改日期", "updateDate", 100},
                                                     {"存档人", "cundangren_name", 100},
                                                     {"修改人", "xiugairen_name", 100},
                                                     {"生成草稿次数", "caogaocishu", 0},
                                                     {"备注", "beizhu", 100},
                                                     {"是否过账", "shifouguozhang", 100},
                                                     {"双击选择", "isselect", 100}})
    AddDeclaredColumn(c, 1);
  g->endUpdate();
  LoadGridLayout();
  connect(g, &BandedGrid::cellDoubleClicked, this, [this](int, const QString&) { ToggleMark(); });
  connect(Tool(QStringLiteral("btnRefurbish")), &QAction::triggered, this, [this] { RunQuery(); });
  connect(Tool(QStringLiteral("btnQuery")), &QAction::triggered, this, [this] { RunQuery(); });
  connect(Tool(QStringLiteral("btnAdd")), &QAction::triggered, this, [this] { btnAddClick(); });
  connect(Tool(QStringLiteral("btnUpdate")), &QAction::triggered, this, [this] { btnUpdateClick(); });
  connect(Tool(QStringLiteral("btnBill")), &QAction::triggered, this, [this] { btnBillClick(); });
  connect(Tool(QStringLiteral("btnDel")), &QAction::triggered, this, [this] { btnDelClick(); });
  connect(Tool(QStringLiteral("btnAddLevel")), &QAction::triggered, this, [this] { btnAddLevelClick(); });
}

void TfrmQKCPD2::showEvent(QShowEvent* e) {
  TfrmQPage::showEvent(e);
  static const std::pair<const char*, const char*> captions[] = {{"btnAdd", "添加"},   {"btnAddLevel", "备注"},
                                                                 {"btnUpdate", "明细"}, {"btnBill", "合并盘点"},
                                                                 {"btnBillSaveToDraft", "生成草稿"}, {"btnBillSave", "直接过账"}};
  for (const auto& [tool, caption] : captions) Tool(QLatin1String(tool))->setText(QString::fromUtf8(caption));
  // printing only through the popup; no post-and-print on a list
  for (const char* t : {"btnPrint", "btnSavePrint"}) Tool(QLatin1String(t))->setVisible(false);
  // only 删除 has a right of its own; the page's right opens the others
  Tool(QStringLiteral("btnDel"))->setVisible(HasPageRight(st::subright::Delete, QStringLiteral("删除")));
  ArrangeToolButtons();
}

void TfrmQKCPD2::FormActivate() {
  // back in front after a sheet was stored: the list again
  if (activated_ && StockTakingChanges() > 0) {
    QApplication::processEvents();
    RunQuery();
  }
  activated_ = true;
  TfrmQPage::FormActivate();
}

bool TfrmQKCPD2::RunQuery() {
  ShowProgress(kQueryingText, 0, 100);
  struct Hide {
    TfrmQKCPD2* p;
    ~Hide() { p->HideProgress(); }
  } hide{this};
  const int focused = GetFocusedRow();
  SetRowCount(0);
  dmMain().ExecQuery(kList, cdsx());
  LoadDatasetToGrid(cdsx(), true);
  StockTakingChanges() = 0;
  if (focused >= 0 && focused < RowCount()) SetFocusedRow(focused);
  return true;
}

TfrmBillPDD* TfrmQKCPD2::openSheet(qint64 id, qint64 warehouse, const QString& name, const QDate& date) {
  auto* form = new TfrmBillPDD;
  form->OpenSheet(warehouse, name, date, id);
  form->ApplyHeaderLayout(false);
  ShowAsPage(form, form->PageTitle());
  return form;
}

TfrmBillPDD* TfrmQKCPD2::btnAddClick() {
  QAction* add = Tool(QStringLiteral("btnAdd"));
  if (!add->isVisible()) return nullptr;
  TfrmSelectItems_Other5* d = Dialog();
  d->SetPage(1);
  if (!d->Execute(this)) return nullptr;
  return openSheet(0, d->edck0()->KeyText().toLongLong(), d->edck0()->DisplayText(), d->edpdsj0()->Date());
}

TfrmBillPDD* TfrmQKCPD2::btnUpdateClick() {
  if (!hasRows()) return nullptr;
  const int r = GetFocusedRow();
  TfrmBillPDD* form = openSheet(GetCellValue(QStringLiteral("id"), r).toInt(), GetCellValue(QStringLiteral("ck_id"), r).toInt(),
                                GetCellValue(QStringLiteral("ck_name"), r).toString(),
                                QDate::fromString(GetCellValue(QStringLiteral("pandianDate"), r).toString().left(10),
                                                  QStringLiteral("yyyy-MM-dd")));
  if (GetCellValue(QStringLiteral("caogaocishu"), r).toInt() > 0) form->SetPosted();
  return form;
}

void TfrmQKCPD2::btnAddLevelClick() {
  QAction* open = Tool(QStringLiteral("btnUpdate"));
  if (!open->isVisible() || !open->isEnabled() || !hasRows()) return;
  const int r = GetFocusedRow();
  TfrmSelectItems_Other5* d = Dialog();
  d->SetPage(2);
  d->edpandianming1()->SetText(GetCellValue(QStringLiteral("name"), r).toString());
  d->edbeizhu1()->SetText(GetCellValue(QStringLiteral("beizhu"), r).toString());
  if (!d->Execute(this)) return;
  try {
    dmMain().ExecUpdate(st::RenameSheetSql(GetCellValue(QStringLiteral("id"), r).toInt(), d->edpandianming1()->Text(),
                                           d->edbeizhu1()->Text()));
  } catch (const Error& e) {
    ShowInfo(kTip, e.message(), this);
    return;
  }
  RunQuery();
}

void TfrmQKCPD2::ToggleMark() {
  if (!hasRows()) return;
  const int r = GetFocusedRow();
  QString refusal;
  const QString mark = st::ToggledMark(int(GetCellValue(QStringLiteral("caogaocishu"), r).toInt()),
                                       GetCellValue(QStringLiteral("isselect"), r).toString().trimmed(), &refusal);
  if (!refusal.isEmpty()) {
    ShowInfo(kTip, refusal, this);
    return;
  }
  SetCellValue(QStringLiteral("isselect"), r, Value(mark));
}

void TfrmQKCPD2::btnBillClick() {
  if (RowCount() == 0 || !Tool(QStringLiteral("btnBill"))->isVisible()) return;
  std::vector<st::ListedSheet> rows;
  for (int r = 0; r < RowCount(); ++r)
    rows.push_back({GetCellValue(QStringLiteral("id"), r).toInt(), GetCellValue(QStringLiteral("ck_id"), r).toInt(),
                    GetCellValue(QStringLiteral("isselect"), r).toString()});
  QString refusal;
  const std::vector<qint64> ids = st::MergeSelection(rows, &refusal);
  if (!refusal.isEmpty()) {
    ShowInfo(kTip, refusal, this);
    return;
  }
  try {
    // one request: the sheets of this operator's own selection, nothing
    // written unless the merge succeeds
    ParamList p = st::MergeParams(GetOperatorId(), GetOperatorName(), FormatDate(QDate::currentDate()), ids);
    if (dmMain().ExecProc(st::kPostProc, p) != 1) throw Error(QStringLiteral("合并盘点失败！"));
    if (AskChoice(kTip, QStringLiteral("合并成功，是否删除原始盘点表？"), {QStringLiteral("是(&O)"), QStringLiteral("否(&C)")}, 1, this) == 1)
      dmMain().ExecUpdate(st::DeleteSheetsSql(ids));
  } catch (const Error& e) {
    ShowInfo(kTip, e.message(), this);
    return;
  }
  RunQuery();
}

void TfrmQKCPD2::btnBillSaveClick() {
  TfrmQPage::btnBillSaveClick();
  if (!hasRows() || !Tool(QStringLiteral("btnBillSave"))->isVisible()) return;
  const int r = GetFocusedRow();
  if (GetCellValue(QStringLiteral("caogaocishu"), r).toInt() >= 1) {
    ShowInfo(kTip, QStringLiteral("你选择的盘点数据已过账,操作无效"), this);
    return;
  }
  try {
    // the server takes the differences against the stock at this moment
    PostStockTakingSheet(*this, GetCellValue(QStringLiteral("id"), r).toInt(), QStringLiteral("操作无效"));
  } catch (const Error& e) {
    ShowInfo(kTip, e.message(), this);
    return;
  }
  RunQuery();
}

void TfrmQKCPD2::btnDelClick() {
  if (!hasRows() || !Tool(QStringLiteral("btnDel"))->isVisible()) return;
  if (!HasPageRight(st::subright::Delete, QStringLiteral("删除"))) return;
  if (AskChoice(QStringLiteral("确定"), QStringLiteral("您确定要删除选中的数据吗？"), {QStringLiteral("确定(&O)"), QStringLiteral("取消(&C)")}, 1,
                this) != 1)
    return;
  try {
    dmMain().ExecUpdate(st::DeleteSheetSql(GetCellValue(QStringLiteral("id"), GetFocusedRow()).toInt()));
  } catch (const Error& e) {
    ShowInfo(QStringLiteral("错误"), e.message(), this);
    return;
  }
  RunQuery();
}

void TfrmQKCPD2::pmBillPopup() {
  TfrmQPage::pmBillPopup();
  pmBill()->addAction(QStringLiteral("备注"), this, [this] { btnAddLevelClick(); });
  QAction* print = pmBill()->addAction(QStringLiteral("打印"), this, [this] { btnPrintClick(); });
  print->setShortcut(QKeySequence(Qt::Key_F11));
}

namespace {
const ModuleRegistration kRegister([] {
  RegisterReport(kStockTakingModule, QStringLiteral("库存盘点"), ReportOrder::QueryFirst, [] { return new TfrmQKCPD2; },
                 [](QWidget* p) { return static_cast<TfrmQKCPD2*>(p)->RunQuery(); });
});
}  // namespace

}  // namespace tovrin::queries
