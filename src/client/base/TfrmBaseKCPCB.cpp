#include "client/base/TfrmBaseKCPCB.h"

#include <QDate>
#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "client/base/TfrmBaseSet.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/dialogs/MessageBox.h"
#include "common/Error.h"
#include "common/Numbers.h"
#include "common/ParamList.h"
#include "common/SqlText.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin {

namespace {
const QString kTip = QStringLiteral("提示");
const QString kProc = QStringLiteral("P_JXC_INI_GoodsStock");

// The opening batches of a goods in a warehouse: the stock row of each batch
// (its id is the batch the list changes) with its opening flow.
QString BatchesSql(qint64 goods, qint64 warehouse) {
  return QStringLiteral("SELECT s.id, ifnull(s.ph, '') AS ph, ifnull(s.outdate, '') AS outdate, ifnull(s.yxqdate, '') AS "
                        "yxqdate, f.qty, CASE WHEN abs(f.qty) > 1e-9 THEN round(f.total / f.qty, 4) ELSE 0 END AS price, "
                        "round(f.total, 4) AS total FROM baseGoodsFlow AS f JOIN baseGoodsStock AS s ON s.goodsid = f.goodsid "
                        "AND s.stockid = f.stockid AND s.goodspc = f.goodspc WHERE f.billid = 0 AND f.djType = 0 AND "
                        "f.kind = '' AND f.goodspc > 0 AND f.goodsid = %1 AND f.stockid = %2 ORDER BY s.id")
      .arg(SqlNum(goods), SqlNum(warehouse));
}

QString FieldText(const DataSet& ds, int record, const char* field) {
  const int f = ds.fieldIndex(QLatin1String(field));
  return f >= 0 ? ds.cellText(record, f) : QString();
}
}  // namespace

std::function<bool(TfrmBaseSet&)>& TfrmBaseKCPCB::EditorRunner() {
  static std::function<bool(TfrmBaseSet&)> run = [](TfrmBaseSet& d) {
    d.exec();
    return d.Confirmed();
  };
  return run;
}

TfrmBaseKCPCB::TfrmBaseKCPCB(int, qint64 goodsId, qint64 warehouseId, bool canDelete, bool canUpdate, bool canAdd,
                             QWidget* parent)
    : TfrmBaseDialog(parent), goodsId_(goodsId), warehouseId_(warehouseId) {
  SetTitle(QStringLiteral("库存批次表"));
  DataSet goods;
  try {
    dmMain().ExecQuery(QStringLiteral("SELECT fullname, ifnull(yxqNum, 0) AS yxq FROM basegoods WHERE id = ") + SqlNum(goodsId),
                       goods);
    if (goods.recordCount() > 0) {
      goodsName_ = goods.fieldByName(QStringLiteral("fullname")).asString();
      shelfDays_ = goods.fieldByName(QStringLiteral("yxq")).asInteger();
    }
  } catch (const Error&) {
    // the goods' name and shelf life only label the list and link the dates
  }
  if (!goodsName_.isEmpty()) lbltitle()->setText(QStringLiteral("库存批次表 - ") + goodsName_);
  grid_ = new BandedGrid(clientArea());
  clientLayout()->addWidget(grid_);
  grid_->setUnbound();
  grid_->addBand(QString(), 600, false);
  grid_->addColumn(QStringLiteral("id"), QStringLiteral("id"), false, 0, 0);
  grid_->addColumn(QStringLiteral("[]批号"), QStringLiteral("ph"), false, 90, 0);
  grid_->addColumn(QStringLiteral("[%DATA%]生产日期"), QStringLiteral("outdate"), false, 90, 0);
  grid_->addColumn(QStringLiteral("[%DATA%]有效期至"), QStringLiteral("yxqdate"), false, 90, 0);
  grid_->addColumn(QStringLiteral("[%SUM%Q%]期初数量"), QStringLiteral("qty"), false, 90, 0);
  grid_->addColumn(QStringLiteral("[%P%Cost%]成本均价"), QStringLiteral("price"), false, 90, 0);
  grid_->addColumn(QStringLiteral("[%SUM%M%Cost%]期初金额"), QStringLiteral("total"), false, 90, 0);
  grid_->setCostVisible(Sys().CostRight());
  grid_->setReadOnly(true);

  auto* bar = new QHBoxLayout;
  btnAdd_ = new QPushButton(QStringLiteral("添加(&A)"), clientArea());
  btnUpdate_ = new QPushButton(QStringLiteral("修改(&E)"), clientArea());
  btnDel_ = new QPushButton(QStringLiteral("删除(&D)"), clientArea());
  for (QPushButton* b : {btnAdd_, btnUpdate_, btnDel_}) {
    b->setAutoDefault(false);
    bar->addWidget(b);
  }
  bar->addStretch();
  clientLayout()->addLayout(bar);
  btnAdd_->setVisible(canAdd);
  btnUpdate_->setVisible(canUpdate);
  btnDel_->setVisible(canDelete);
  connect(btnAdd_, &QPushButton::clicked, this, [this] { btnAddClick(); });
  connect(btnUpdate_, &QPushButton::clicked, this, [this] { btnUpdateClick(); });
  connect(btnDel_, &QPushButton::clicked, this, [this] { btnDelClick(); });
  // a double click (or Enter) on a batch changes it where changes are allowed
  connect(grid_, &BandedGrid::cellDoubleClicked, this, [this](int, const QString&) {
    if (!btnUpdate_->isHidden()) btnUpdateClick();
  });
  btnOK()->hide();  // the list has nothing to confirm; 退出 closes it
  resize(640, 360);
  Reload();
}

TfrmBaseKCPCB::~TfrmBaseKCPCB() { delete editor_; }

int TfrmBaseKCPCB::FocusedRecord() const {
  const int r = grid_->focusedRow();
  return r >= 0 && r < rows_.recordCount() ? r : -1;
}

void TfrmBaseKCPCB::SetFocusedRecord(int record) { grid_->setFocusedRow(record); }

void TfrmBaseKCPCB::Reload() {
  const int focused = FocusedRecord();
  try {
    dmMain().ExecQuery(BatchesSql(goodsId_, warehouseId_), rows_);
  } catch (const Error& e) {
    ShowInfo(kTip, e.message(), this);
    return;
  }
  grid_->loadDataSet(rows_);
  if (rows_.recordCount() > 0) SetFocusedRecord(std::clamp(focused, 0, rows_.recordCount() - 1));
}

bool TfrmBaseKCPCB::send(qint64 batchId, const QString& qty, const QString& total, const QString& ph, const QString& made,
                         const QString& until) {
  ParamList p;
  p.setValue(QStringLiteral("id"), batchId);
  p.setValue(QStringLiteral("goodsid"), goodsId_);
  p.setValue(QStringLiteral("stockid"), warehouseId_);
  p.setValue(QStringLiteral("Qty"), qty);
  p.setValue(QStringLiteral("Total"), total);
  p.setEscaped(QStringLiteral("ph"), ph);
  p.setValue(QStringLiteral("outDate"), made);
  p.setValue(QStringLiteral("yxqDate"), until);
  try {
    dmMain().ExecProc(kProc, p);
  } catch (const Error& e) {
    ShowInfo(kTip, e.message(), this);
    return false;
  }
  Reload();
  return true;
}

bool TfrmBaseKCPCB::editBatch(qint64 batchId) {
  if (!editor_) editor_ = new TfrmBaseSet;
  TfrmBaseSet& d = *editor_;
  d.SetPage(8);
  d.ShelfDays = shelfDays_;
  const int r = batchId > 0 ? FocusedRecord() : -1;
  auto number = [&](const char* f) { return r >= 0 ? FieldText(rows_, r, f).toDouble() : 0.0; };
  auto date = [&](const char* f) {
    const QDate day = r >= 0 ? QDate::fromString(FieldText(rows_, r, f).left(10), QStringLiteral("yyyy-MM-dd")) : QDate();
    return day.isValid() ? day : QDate::currentDate();
  };
  d.edQty8->SetValue(number("qty"));
  d.edTotal8->SetValue(number("total"));
  d.edPrice8->SetValue(number("price"));
  d.edPh8->SetText(r >= 0 ? FieldText(rows_, r, "ph") : QString());
  d.edOutDate8->SetDate(date("outdate"));
  d.edYxqDate8->SetDate(date("yxqdate"));
  if (!EditorRunner()(d)) return false;
  return send(batchId, QString::number(RoundQty(d.edQty8->Value()), 'f', 4),
              QString::number(RoundMoney(d.edTotal8->Value()), 'f', 4), d.edPh8->Text().trimmed(), d.edOutDate8->DateText(),
              d.edYxqDate8->DateText());
}

bool TfrmBaseKCPCB::btnAddClick() {
  if (btnAdd_->isHidden()) return false;
  return editBatch(0);
}

bool TfrmBaseKCPCB::btnUpdateClick() {
  if (btnUpdate_->isHidden() || FocusedRecord() < 0) return false;
  return editBatch(FieldText(rows_, FocusedRecord(), "id").toLongLong());
}

bool TfrmBaseKCPCB::btnDelClick() {
  const int r = FocusedRecord();
  if (btnDel_->isHidden() || r < 0) return false;
  if (AskChoice(QStringLiteral("确定"), QStringLiteral("您确定要删除选中的数据吗？"),
                {QStringLiteral("确定(&O)"), QStringLiteral("取消(&C)")}, 1, this) != 1)
    return false;
  return send(FieldText(rows_, r, "id").toLongLong(), QStringLiteral("0"), QStringLiteral("0"), FieldText(rows_, r, "ph"),
              FieldText(rows_, r, "outdate"), FieldText(rows_, r, "yxqdate"));
}

void TfrmBaseKCPCB::Execute() {
  if (HasDialogAnswerer()) {
    QStringList lines;
    for (int r = 0; r < rows_.recordCount(); ++r)
      lines << FieldText(rows_, r, "ph") + u' ' + FieldText(rows_, r, "qty") + u' ' + FieldText(rows_, r, "total");
    AnswerDialog(AskedDialog{QStringLiteral("batchlist"), windowTitle(), goodsName_, lines, 0, {}});
    return;
  }
  exec();
}

void ShowStockBatchList(int mode, qint64 goodsId, qint64 warehouseId, bool canDelete, bool canUpdate, bool canAdd,
                        QWidget* parent) {
  TfrmBaseKCPCB list(mode, goodsId, warehouseId, canDelete, canUpdate, canAdd, parent);
  list.Execute();
}

}  // namespace tovrin
