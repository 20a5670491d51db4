#include "client/queries/stock/TfrmQStockPage.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>

#include "client/bills/extras/InfoDialogs.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/LocalCache.h"
#include "client/common/core/Rights.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/picker/SelectBase.h"
#include "client/common/shell/ModuleRegistry.h"
#include "client/common/shell/ShellHooks.h"
#include "client/queries/TfrmQLedger.h"
#include "client/queries/TfrmSelectItems.h"
#include "client/queries/stock/StockBatches.h"
#include "client/common/dialogs/TfrmGetListType.h"
#include "client/common/dialogs/MessageBox.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin::queries {

namespace {

const QString kAllWarehouses = QStringLiteral("全部仓库");

}  // namespace

TfrmQStockPage::TfrmQStockPage(const StockPageDecl& decl, QWidget* parent) : TfrmQClassPage(Dim::Goods, parent), decl_(decl) {
  SetExitRule(decl.exit);
  Create();
}

TfrmQStockPage::~TfrmQStockPage() { delete dialog_; }

void TfrmQStockPage::FormCreate() {
  TfrmQClassPage::FormCreate();
  SetStripHeight(decl_.stripHeight);
  dialog_ = new TfrmSelectItems(decl_.filter, Dim::Goods);
  edStock_ = new ThjLabeledButtonEdit(panBillTitle());
  edStock_->setObjectName(QStringLiteral("edStock"));
  edStock_->SetCaption(QStringLiteral("请选择仓库"));
  edStock_->SetUProperties(QStringLiteral("cangku"));
  edStock_->SetButtonHandler([this](int) { pickWarehouse(edStock_, true); });
  // the dialog's warehouse opens the same picker (without the rights restriction under option 2064)
  if (ThjLabeledButtonEdit* ck = dialog_->Picker(Dim::Warehouse))
    ck->SetButtonHandler([this, ck](int) { pickWarehouse(ck, false); });
  // its picker offers classes and all warehouses: left without a choice it reads 全部仓库 again
  edStock_->SetUbtnClass(true);
  edStock_->SetUbtnAll(true);
  strip()->addWidget(edStock_);
  AddQuickFind(QStringLiteral("快速查找商品(Tab)"));
  if (decl_.stoppedBox) {
    cbisstop_ = new QCheckBox(QStringLiteral("包含停用"), panBillTitle());
    cbisstop_->setObjectName(QStringLiteral("cbisstop"));
    strip()->addWidget(cbisstop_);
    connect(cbisstop_, &QCheckBox::toggled, this, [this] {
      if (Activated()) RunQuery(false);
    });
  }
  strip()->addStretch();
  if (decl_.referencePrice) {
    cbckj_ = AddStripCombo(QStringLiteral("cbckj"), QStringLiteral("参考单价"), {});
    prices_ = ReferencePrices([](int code) { return HasRight(QStringLiteral("1001"), QString::number(code)); },
                              Sys().CostRight(),
                              [](int code) { return Sys().BaseFieldCaption(QStringLiteral("1001%1").arg(code)); });
    for (const PriceChoice& p : prices_) cbckj_->AddItem(p.text, p.code);
    cbckj_->setVisible(!prices_.empty());
    if (!prices_.empty()) cbckj_->SetItemIndex(0);
    connect(cbckj_->comboBox(), &QComboBox::currentIndexChanged, this, [this](int) {
      if (Activated()) RunQuery(false);
    });
  }
  cbqty_ = AddStripCombo(QStringLiteral("cbqty"), QStringLiteral("过滤数量"),
                         {QStringLiteral("全部显示"), QStringLiteral("数量不等于0"), QStringLiteral("数量等于0")});
  connect(cbqty_->comboBox(), &QComboBox::currentIndexChanged, this, [this](int index) {
    if (Activated()) RunQuery(false);
    StoreComboIndex(QStringLiteral("cbqtyItemIndex"), index);
  });

  connect(Tool(QStringLiteral("btnRefurbish")), &QAction::triggered, this, [this] { RunQuery(false); });
  if (!decl_.noDialog) connect(Tool(QStringLiteral("btnQuery")), &QAction::triggered, this, [this] { RunQuery(true); });
  connect(Tool(QStringLiteral("btnList")), &QAction::triggered, this, [this] { btnListClick(); });
  connect(Tool(QStringLiteral("btnQList")), &QAction::triggered, this, [this] { btnQListClick(); });
  if (decl_.ledgerTool != QLatin1String("btnQList"))
    connect(Tool(decl_.ledgerTool), &QAction::triggered, this, [this] { OpenLedger(GoodsLedger(), decl_.ledgerTool); });
  connect(Tool(QStringLiteral("btnSelecAll")), &QAction::triggered, this, [this] { btnSelecAllClick(); });
  connect(Tool(QStringLiteral("btnAdd")), &QAction::triggered, this, [this] { btnAddClick(); });
  if (decl_.batchTools) {
    connect(Tool(QStringLiteral("btnSelecAll_")), &QAction::triggered, this, [this] { ShowBatchDetails(); });
    connect(Tool(QStringLiteral("btnpcxq")), &QAction::triggered, this, [this] { OpenBatchList(); });
  }
  if (decl_.warehouseBatches)
    connect(Tool(QStringLiteral("btnpcxq")), &QAction::triggered, this, [this] { ShowWarehouseBatches(); });

  PrepareGrid(false);
  BandedGrid* g = CurrentGrid();
  g->beginUpdate();
  AddDimensionColumns(1);
  for (const ColumnDecl& c : decl_.columns) {
    ColumnDecl shown = c;
    if (decl_.referencePrice && prices_.empty() && (c.field == "lsPrice" || c.field == "lstotal" || c.field == "total_")) shown.width = 0;
    AddDeclaredColumn(shown, 1);
  }
  if (decl_.batchTools || decl_.warehouseBatches) AddDeclaredColumn({QStringLiteral("costMode"), QStringLiteral("costMode"), 0}, 1);
  g->endUpdate();
  connect(g, &BandedGrid::cellDoubleClicked, this, [this](int, const QString&) { btnDownLevelClick(); });
}

bool TfrmQStockPage::LoadGridLayout() {
  const bool loaded = TfrmQClassPage::LoadGridLayout();
  if (cbckj_ && !prices_.empty()) {
    BandedGrid* g = CurrentGrid();
    cbckj_->setVisible(g->isColumnVisible(QStringLiteral("lsPrice")) || g->isColumnVisible(QStringLiteral("lstotal")) ||
                       g->isColumnVisible(QStringLiteral("total_")));
  }
  return loaded;
}

void TfrmQStockPage::showEvent(QShowEvent* e) {
  TfrmQClassPage::showEvent(e);
  if (shownOnce_) return;
  shownOnce_ = true;
  DataSet& list = GetWarehouseList();
  if (list.active() && list.recordCount() == 1) {
    list.first();
    edStock_->SetKeyText(list.fieldByName(QStringLiteral("ck_id")).asString());
    edStock_->SetDisplayText(list.fieldByName(QStringLiteral("ck_ckqm")).asString());
  } else if (WarehouseId() == 0) {
    edStock_->SetDisplayText(kAllWarehouses);
  }
  const bool ledger = decl_.ledgerRight.isEmpty() || HasPageRight(decl_.ledgerRight, QStringLiteral("明细账本"));
  QAction* ledgerTool = Tool(decl_.ledgerTool);
  ledgerTool->setVisible(ledger);
  if (!decl_.ledgerCaption.isEmpty()) ledgerTool->setText(decl_.ledgerCaption);
  QAction* detail = Tool(QStringLiteral("btnQList"));
  if (decl_.detail) {
    if (!decl_.detailCaption.isEmpty()) detail->setText(decl_.detailCaption);
    detail->setVisible(decl_.detailModule ? CheckModuleRight(QString::number(decl_.detailModule), false) : ledger);
  } else if (decl_.ledgerTool != QLatin1String("btnQList")) {
    detail->setVisible(false);
  }
  Tool(QStringLiteral("btnPrint"))->setVisible(HasPageRight(decl_.printRight, QStringLiteral("打印")));
  QAction* second = Tool(QStringLiteral("btnSelecAll"));
  second->setText(QStringLiteral("副单位明细"));
  second->setVisible(decl_.secondUnitLedger && ledger && Sys().SysOption(kOptionSecondUnit));
  if (decl_.batchTools) {
    QAction* details = Tool(QStringLiteral("btnSelecAll_"));
    details->setText(QStringLiteral("批次详情"));
    details->setVisible(Sys().CostMethod != 0);
    Tool(QStringLiteral("btnpcxq"))->setText(QStringLiteral("批次列表"));
  }
  if (decl_.warehouseBatches) Tool(QStringLiteral("btnpcxq"))->setText(QStringLiteral("批次详情"));
  QAction* add = Tool(QStringLiteral("btnAdd"));
  add->setText(QStringLiteral("商品分布"));
  add->setVisible(decl_.goodsDistribution);
  ShowTree(true);
}

qint64 TfrmQStockPage::WarehouseId() const { return edStock_->KeyText().toLongLong(); }

void TfrmQStockPage::pickWarehouse(ThjLabeledButtonEdit* box, bool requery) {
  if (box->ReadOnly()) return;
  const QString typed = box->Text();
  const QString filter = typed == box->DisplayText() || typed.contains(QStringLiteral("全部")) ? QString() : typed;
  SelectBaseFlags flags;
  flags.cls = flags.all = true;
  // the option lifts the warehouse rights on the page that sends the rights token only
  flags.rightsLimited = !(decl_.rightsToken && Sys().SysOption(kOptionNoWarehouseRights));
  TSelectInfo info;
  if (!SelectBase(QStringLiteral("cangku"), info, filter, flags, box)) return;
  box->SetKeyText(info.id);
  box->SetDisplayText(info.id.toLongLong() > 0 ? info.name : kAllWarehouses);
  if (requery) RunQuery(false);
}

bool TfrmQStockPage::RunQuery(bool showDialog, const QString& allFilter) {
  StockStatusQuery q;
  if (showDialog) {
    ThjLabeledButtonEdit* ck = dialog_->Picker(Dim::Warehouse);
    ck->SetKeyText(edStock_->KeyText());
    ck->SetDisplayText(edStock_->DisplayText());
    if (!dialog_->Execute(this)) return false;
    const FilterResult& r = dialog_->Result();
    const QString key = r.keys[int(Dim::Warehouse)];
    edStock_->SetKeyText(key == QLatin1String("0") ? QString() : key);
    edStock_->SetDisplayText(key.toLongLong() > 0 ? r.names[int(Dim::Warehouse)] : kAllWarehouses);
    q.fromDialog = true;
    q.goodsKey = r.keys[int(Dim::Goods)];
  }
  q.warehouseKey = edStock_->KeyText();
  q.nav = nav_;
  q.nav.allFilter = allFilter;
  q.includeStopped = cbisstop_ && cbisstop_->isChecked();
  q.qtyIndex = cbqty_->ItemIndex();
  q.priceCode = prices_.empty() ? 0 : cbckj_->ItemObject();
  q.noWarehouseRights = Sys().SysOption(kOptionNoWarehouseRights);
  Params() = StockPageParams(decl_, q, GetOperatorId());
  // the level left keeps its focused row; the level entered gets its own back
  if (shownClass_ >= 0 && RowCount() > 0) levelRow_.insert(shownClass_, GetFocusedRow());
  if (Fetch(decl_.proc, Params(), decl_.load)) {
    shownClass_ = nav_.classId;
    if (RowCount() > 0) SetFocusedRow(std::min(levelRow_.value(nav_.classId, 0), RowCount() - 1));
    if (Activated()) CurrentGrid()->setFocus();
  }
  Tool(QStringLiteral("btnExit"))->setText(ExitCaption(nav_));
  return true;
}

void TfrmQStockPage::btnDownLevelClick() {
  if (RowCount() > 0 && !EnterFocusedClass()) btnQListClick();
}

TfrmQLedger* TfrmQStockPage::btnQListClick() {
  if (!decl_.detail) return OpenLedger(GoodsLedger(), decl_.ledgerTool);
  // the warehouse detail asks its conditions with the row's goods and the page's warehouse
  QAction* action = Tool(QStringLiteral("btnQList"));
  if (!action->isVisible() || !action->isEnabled() || RowCount() == 0) return nullptr;
  return OpenWarehouseDetail(FocusedText(QStringLiteral("id")).toLongLong(), FocusedText(QStringLiteral("sp_spqm")),
                             std::pair{WarehouseId(), edStock_->DisplayText()}, RightModule());
}

TfrmQLedger* TfrmQStockPage::OpenLedger(const LedgerDecl& ledger, const QString& tool) {
  QAction* action = Tool(tool);
  if (!action->isVisible() || !action->isEnabled() || RowCount() == 0) return nullptr;
  return OpenStockLedger(ledger, FocusedText(QStringLiteral("id")).toLongLong(), FocusedText(QStringLiteral("sp_spqm")),
                         WarehouseId(), edStock_->DisplayText(), RightModule());
}

TfrmQLedger* TfrmQStockPage::btnSelecAllClick() {
  if (!decl_.secondUnitLedger || !Tool(decl_.ledgerTool)->isVisible() || RowCount() == 0) return nullptr;
  return OpenStockLedger(SecondUnitLedger(), FocusedText(QStringLiteral("id")).toLongLong(),
                         FocusedText(QStringLiteral("sp_spqm")), WarehouseId(), edStock_->DisplayText(), RightModule());
}

void TfrmQStockPage::btnAddClick() {
  if (RowCount() == 0 || !Tool(QStringLiteral("btnAdd"))->isVisible()) return;
  ShowGoodsDistribution(FocusedText(QStringLiteral("id")).toLongLong(), 1, this);
}

void TfrmQStockPage::ShowBatchDetails() {
  if (RowCount() == 0) return;
  const QString tip = QStringLiteral("提示");
  if (FocusedText(QStringLiteral("sonnum")).toLongLong() > 0) {
    ShowInfo(tip, QStringLiteral("不能查看某一类商品的批次详情！"), this);
    return;
  }
  if (FocusedText(QStringLiteral("costMode")).toInt() == 0) {
    ShowInfo(tip, QStringLiteral("该商品成本算法是“加权平均法”，不能查看批次详情"), this);
    return;
  }
  ShowStockBatches(FocusedText(QStringLiteral("id")).toLongLong(), FocusedText(QStringLiteral("sp_spqm")), WarehouseId(), this);
}

void TfrmQStockPage::ShowWarehouseBatches() {
  if (RowCount() == 0) return;
  const QString tip = QStringLiteral("提示");
  if (WarehouseId() == 0) {
    ShowInfo(tip, QStringLiteral("现在为所有仓库合计值，请先选择某一仓库！"), this);
    edStock_->setFocus();
    return;
  }
  if (FocusedText(QStringLiteral("sonnum")).toLongLong() > 0) {
    ShowInfo(tip, QStringLiteral("不能查看某一类商品的批次详情！"), this);
    return;
  }
  if (FocusedText(QStringLiteral("costMode")).toInt() != 1) {
    ShowInfo(tip, QStringLiteral("只有“手工指定法”的商品才能查看批次！"), this);
    return;
  }
  ShowStockBatches(FocusedText(QStringLiteral("id")).toLongLong(), FocusedText(QStringLiteral("sp_spqm")), WarehouseId(), this);
}

TfrmQList* TfrmQStockPage::OpenBatchList() {
  qint64 goods = 0;
  const QString name = FocusedText(QStringLiteral("sp_spqm"));
  if (decl_.batchListChooser) {
    const int choice = SelectListType(FocusedText(QStringLiteral("id")).toInt(), name, this);
    if (choice < 0) return nullptr;
    goods = choice;
  }
  return tovrin::queries::OpenBatchList(WarehouseId(), edStock_->DisplayText(), goods, name);
}

void TfrmQStockPage::LoadTreeData() {
  FetchTree(StockTreeParams(GetOperatorId()));
}

namespace {
const bool kRegistered = [] {
  for (const StockPageDecl* d : {&StockStatusPage(), &VirtualStockPage(), &BookDifferencePage(), &WarehouseBalancePage()})
    RegisterReport(d->module, d->title, d->order, [d] { return new TfrmQStockPage(*d); },
                   [d](QWidget* p) { return static_cast<TfrmQStockPage*>(p)->RunQuery(!d->noDialog); });
  // the quick search's 查库存: the stock status on the text at every warehouse
  ShellHooks().createStockPage = [] { return new TfrmQStockPage(StockStatusPage()); };
  ShellHooks().findStock = [](QWidget* p, const QString& text, int& rows) {
    auto* page = static_cast<TfrmQStockPage*>(p);
    page->QuickFind()->SetText(text);
    page->RunQuery(false, text.trimmed());
    rows = page->RowCount();
    return true;
  };
  return true;
}();
}  // namespace

}  // namespace tovrin::queries
