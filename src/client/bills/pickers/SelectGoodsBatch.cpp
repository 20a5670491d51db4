#include "client/bills/pickers/SelectGoodsBatch.h"

#include <QApplication>
#include <QDate>
#include <QKeyEvent>
#include <QTableView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "client/common/core/LocalCache.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/dialogs/TypeAhead.h"
#include "client/common/pages/fuBase.h"
#include "common/DateUtil.h"
#include "platform/grid/BandedGrid.h"
#include "platform/grid/GridLayout.h"

namespace tovrin::bills {

namespace {

const QString kLayoutKey = QStringLiteral("选择商品批次");

// Line field (lower case) -> batch field.
const std::pair<const char*, const char*> kBatchFields[] = {
    {"goodspc", "goodspc"},         {"ph", "ph"},
    {"outdate", "outdate"},         {"yxqdate", "yxqdate"},
    {"comment", "picibeizhu"},      {"stockqty", "stockQty"},
    {"intostock_id", "IntoStock_id"}, {"intostock_code", "IntoStockCode"},
    {"intostock_name", "IntoStockname"}, {"intostockcode", "IntoStockCode"},
    {"intostockname", "IntoStockname"},
};

}  // namespace

TfrmSelectGoodsPC::TfrmSelectGoodsPC(qint64 goodsId, qint64 warehouseId, IPickerLines* lines, qint64 partnerId,
                                     QWidget* parent)
    : TfrmBaseDialog(parent), goodsId_(goodsId), warehouseId_(warehouseId), lines_(lines) {
  (void)partnerId;  // accepted, not used
  setObjectName(QStringLiteral("frmSelectGoodsPC"));
  SetTitle(QStringLiteral("请选择商品批次"));
  resize(680, 400);
  auto* head = new QHBoxLayout;
  lblGoods_ = new QLabel(clientArea());
  lblWarehouse_ = new QLabel(clientArea());
  head->addWidget(lblGoods_, 1);
  head->addWidget(lblWarehouse_, 1);
  clientLayout()->addLayout(head);
  grid_ = new BandedGrid(clientArea());
  grid_->setObjectName(QStringLiteral("cxGridDBVi"));
  grid_->setIndicatorWidth(40);
  grid_->setNumberedRowIndicator();
  grid_->setEmptyText(QStringLiteral("库存中没有批次"));
  clientLayout()->addWidget(grid_, 1);
  btnOK()->setText(QStringLiteral("选中(&S)"));
  connect(grid_, &BandedGrid::cellDoubleClicked, this, [this](int, const QString&) { btnOKClick(); });

  grid_->addBand(QString(), 500, true);
  grid_->addBand(QString(), 500);
  grid_->setBandsShown(false);
  const bool perStock = Sys().SysOption(2005);
  grid_->addColumn(QStringLiteral("goodsid"), QStringLiteral("goodsid"), false, 0, 0);
  grid_->addColumn(QStringLiteral("[%F%]仓库编号"), QStringLiteral("IntoStockCode"), false, perStock ? 80 : 0, 0);
  grid_->addColumn(QStringLiteral("仓库全名"), QStringLiteral("IntoStockname"), false, perStock ? 80 : 0, 0);
  grid_->addColumn(QStringLiteral("批号"), QStringLiteral("ph"), false, 80, 1);
  grid_->addColumn(QStringLiteral("生产日期"), QStringLiteral("outdate"), false, 60, 1);
  grid_->addColumn(QStringLiteral("有效期至"), QStringLiteral("yxqdate"), false, 60, 1);
  grid_->addColumn(QStringLiteral("批次"), QStringLiteral("goodspc"), false, 0, 1);
  grid_->addColumn(QStringLiteral("[%NUM%SUM%Q%]数量"), QStringLiteral("stockQty"), false,
                   Sys().RightFlag(QStringLiteral("6010")) ? 70 : 0, 1);
  grid_->addColumn(QStringLiteral("[%NUM%P%Cost%]单价"), QStringLiteral("stockPrice"), false, 70, 1);
  grid_->addColumn(QStringLiteral("[%NUM%SUM%M%Cost%]金额"), QStringLiteral("stocktotal"), false, 80, 1);
  grid_->addColumn(QStringLiteral("批次备注"), QStringLiteral("picibeizhu"), false, Sys().SysOption(2030) ? 70 : 0, 1);
  grid_->setCostVisible(Sys().CostRight());
  grid_->setFilterRowVisible(true);
  LoadAutoColWidth(grid_, kLayoutKey);
  grid_->setRowStyle([this](int record) {
    GridRowStyle s;
    if (record >= 0 && record < batches_.recordCount() &&
        ExpiredBy(batches_.cellText(record, batches_.fieldIndex(QStringLiteral("yxqdate"))), FormatDate(QDate::currentDate()),
                  false))
      s.background = QColor(Qt::red);
    return s;
  });
}

TfrmSelectGoodsPC::~TfrmSelectGoodsPC() { SaveAutoColWidth(grid_, kLayoutKey); }

bool TfrmSelectGoodsPC::ExpiredBy(const QString& validUntil, const QString& today, bool strict) {
  const QString d = validUntil.trimmed().left(10);
  if (d.isEmpty()) return false;
  return strict ? d < today : d <= today;
}

void TfrmSelectGoodsPC::LoadBatches() {
  params_.clear();
  params_.setValue(QStringLiteral("QueryType"), QStringLiteral("XZSPPC"));
  FilterString g;
  g.add(QStringLiteral("isstop"), qint64(0)).addRaw(QStringLiteral("czy_id"), TfrmBase::GetOperatorId());
  g.add(QStringLiteral("isSub"), qint64(1)).add(QStringLiteral("id"), goodsId_);
  params_.setValue(QStringLiteral("goodsStr"), g.text());
  params_.setValue(QStringLiteral("ckStr"), FilterString().add(QStringLiteral("id"), warehouseId_).text());

  QString goodsName;
  if (FindCachedGoods(goodsId_)) goodsName = RefreshGoodsCache().fieldByName(QStringLiteral("sp_spqm")).asString();
  lblGoods_->setText(QStringLiteral("商品：") + goodsName);
  QString stockName = QStringLiteral("全部仓库");
  DataSet& ck = GetWarehouseList();
  if (warehouseId_ != 0 && ck.active() && ck.locate(QStringLiteral("ck_id"), {Value(warehouseId_)}))
    stockName = ck.fieldByName(QStringLiteral("ck_ckqm")).asString();
  lblWarehouse_->setText(QStringLiteral("仓库：") + stockName);

  const int row = grid_->focusedRow();
  grid_->setDataAware(nullptr);
  dmMain().ExecProcQuery(QStringLiteral("PX_Get_Goods"), params_, batches_);
  grid_->setDataAware(&batches_);
  grid_->setFocusedRow(std::max(0, row));
}

bool TfrmSelectGoodsPC::ChooseFocused() {
  if (!batches_.active() || batches_.isEmpty()) return false;
  const int row = std::max(0, grid_->focusedRow());
  batches_.setRecNo(row + 1);
  if (batches_.fieldByName(QStringLiteral("sonnum")).asInteger() != 0) return false;
  if (!Sys().RightFlag(QStringLiteral("6018")) &&
      ExpiredBy(batches_.fieldByName(QStringLiteral("yxqdate")).asString(), FormatDate(QDate::currentDate()), true)) {
    ShowInfo(QStringLiteral("提示"), kExpiredBatch, this);
    return false;
  }
  const int target = std::max(0, lines_->FocusedRow());
  for (const QString& name : lines_->FieldList()) {
    const QString n = name.toLower();
    for (const auto& [line, batch] : kBatchFields) {
      if (n != QLatin1String(line)) continue;
      Field* f = batches_.findField(QLatin1String(batch));
      if (!f) break;
      // the batch remark only fills an empty line note: a note the user typed stays
      if (n == QLatin1String("comment") && !lines_->Cell(name, target).toString().trimmed().isEmpty()) break;
      lines_->SetCell(name, target, f->value());
      break;
    }
  }
  return true;
}

void TfrmSelectGoodsPC::btnOKClick() {
  if (ChooseFocused()) TfrmBaseDialog::btnOKClick();
}

bool TfrmSelectGoodsPC::Execute() {
  if (HasDialogAnswerer()) {
    QStringList phs;
    for (int r = 0; r < batches_.recordCount(); ++r) phs << batches_.cellText(r, batches_.fieldIndex(QStringLiteral("ph")));
    for (;;) {
      const DialogAnswer a = AnswerDialog(AskedDialog{QStringLiteral("selectbatch"), windowTitle(), lblGoods_->text(), phs, 0, phs});
      if (a.button < 1 || a.button > batches_.recordCount()) return false;
      grid_->setFocusedRow(a.button - 1);
      if (ChooseFocused()) return true;
    }
  }
  // the keys typed next go to the batch list, on the focused batch
  grid_->tableView()->setFocus();
  exec();
  return Confirmed();
}

void TfrmSelectGoodsPC::keyPressEvent(QKeyEvent* e) {
  const bool enter = (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
                     (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  QWidget* f = QApplication::focusWidget();
  if (enter && f && (f == grid_ || grid_->isAncestorOf(f))) {
    btnOKClick();
    return;
  }
  TfrmBaseDialog::keyPressEvent(e);
}

bool SelectGoodsBatch(qint64 goodsId, qint64 warehouseId, IPickerLines* lines, qint64 partnerId) {
  if (!lines) return false;
  auto dlg = MakeTypeAheadDialog<TfrmSelectGoodsPC>(goodsId, warehouseId, lines, partnerId);
  dlg->LoadBatches();
  return dlg->Execute();
}

}  // namespace tovrin::bills
