#include "client/bills/extras/InfoDialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/LocalCache.h"
#include "client/common/core/Rights.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/SelectInfo.h"
#include "client/common/pages/fuBase.h"
#include "client/common/shell/Dispatcher.h"
#include "common/Helpers.h"
#include "common/Numbers.h"
#include "platform/grid/BandedGrid.h"
#include "platform/print/PrintData.h"

namespace tovrin {

// ---------------------------------------------------------------- row indicator

QString InfoRowIndicatorText(int viewRow, bool focused, bool isClass) {
  return NumberedIndicatorText(viewRow, focused, isClass);
}

namespace {

QString Caption(const QString& code, const char* fallback) {
  const QString c = Sys().BaseFieldCaption(code);
  return c.isEmpty() ? QString::fromUtf8(fallback) : c;
}

BandedGrid* NewInfoGrid(QWidget* parent, DataSet* ds) {
  auto* g = new BandedGrid(parent);
  g->setDataAware(ds);
  g->setReadOnly(true);
  g->setFilterRowVisible(false);
  g->setCostVisible(Sys().CostRight());
  g->addBand(QString(), 200, true);
  g->addBand(QString(), 300);
  g->setBandsShown(false);  // two bands without captions
  return g;
}

// Runs the query into the grid's dataset, the focused row kept.
void QueryInto(BandedGrid* g, const QString& proc, ParamList& params, DataSet& ds) {
  const int row = g->focusedRow();
  dmMain().ExecProcQuery(proc, params, ds);
  g->refresh();
  if (row >= 0 && row < g->rowCount()) g->setFocusedRow(row);
}

QString Operator() { return QStringLiteral(";czy_id=") + TfrmBase::GetOperatorId(); }

QString Number(const DataSet& ds, const QString& field, double (*round)(double)) {
  const int f = ds.fieldIndex(field);
  if (f < 0 || ds.recordCount() == 0) return QStringLiteral("0");
  const double v = ds.cell(0, f).toDouble();
  return QString::number(round ? round(v) : v, 'g', 15);
}

}  // namespace

void InstallInfoRowIndicator(BandedGrid* grid, const QString& classField) {
  std::function<bool(int)> isClass;
  if (!classField.isEmpty())
    isClass = [grid, classField](int record) {
      const int col = grid->columnIndex(classField);
      return col >= 0 && grid->model()->value(record, col).toDouble() >= 1;
    };
  grid->setNumberedRowIndicator(std::move(isClass));
}

// ---------------------------------------------------------------- goods distribution

namespace {
struct SideField {
  const char* caption;
  const char* field;
  double (*round)(double);
};
const SideField kSide[] = {
    {"本周销售数量：", "bzQty", RoundQty},     {"本周销售金额：", "bzTotal", RoundMoney},
    {"本月销售数量：", "byQty", RoundQty},     {"本月销售金额：", "byTotal", RoundMoney},
    {"本年销售数量：", "bnQty", RoundQty},     {"本年销售金额：", "bnTotal", RoundMoney},
    {"最近折后进价：", "zjzhjj", RoundPrice},  {"最近折后售价：", "zjzhsj", RoundPrice},
    {"数量合计：", "QtySum", RoundQty},        {"金额合计：", "TotalSum", RoundMoney},
};
const QString kDistributionTitle = QStringLiteral("商品分布");
}  // namespace

TfrmBaseGoodsFenBu::TfrmBaseGoodsFenBu(QWidget* parent) : TfrmBaseDialog(parent) {
  setObjectName(QStringLiteral("frmBaseGoodsFenBu"));
  SetTitle(kDistributionTitle);
  resize(760, 480);
  runPrint = [](const print::PrintJob& job) { return print::RunPrint(job); };
  btnOK()->hide();

  auto* top = new QHBoxLayout;
  edgoods_ = new ThjLabeledButtonEdit(clientArea());
  edgoods_->setObjectName(QStringLiteral("edgoods"));
  edgoods_->SetCaption(QStringLiteral("商品全名"));
  edgoods_->SetUProperties(QStringLiteral("sp"));
  edgoods_->SetUbtnClass(true);
  top->addWidget(edgoods_, 1);
  cb1_ = new QCheckBox(QStringLiteral("列表显示"), clientArea());
  cb1_->setObjectName(QStringLiteral("cb1"));
  top->addWidget(cb1_);
  clientLayout()->addLayout(top);

  auto* body = new QHBoxLayout;
  grid_ = NewInfoGrid(clientArea(), &cds_);
  const int w = int(Sys().RightFlag(QStringLiteral("6010")) ? 80 : 0);
  grid_->addColumn(QStringLiteral("sonnum"), QStringLiteral("sonnum"), false, 0, 0);
  grid_->addColumn(Caption(FieldKind::Warehouse + QStringLiteral("22"), "仓库编号"), QStringLiteral("code"), false,
                   HasRight(FieldKind::Warehouse, QStringLiteral("22")) ? 80 : 0, 0);
  grid_->addColumn(Caption(FieldKind::Warehouse + QStringLiteral("21"), "仓库全名"), QStringLiteral("fullName"), false,
                   100, 0);
  grid_->addColumn(QStringLiteral("[%NUM%SUM%Q%]库存数量"), QStringLiteral("stockQty"), false, w, 1);
  grid_->addColumn(QStringLiteral("[%NUM%SUM%Q%Cost%]库存金额"), QStringLiteral("stockTotal"), false, 80, 1);
  grid_->addColumn(QStringLiteral("[%NUM%SUM%Q%]虚拟库存"), QStringLiteral("xnkcQty"), false, w, 1);
  InstallInfoRowIndicator(grid_, QStringLiteral("sonnum"));
  body->addWidget(grid_, 1);

  auto* sideBox = new QGroupBox(QStringLiteral("备注"), clientArea());
  auto* sl = new QGridLayout(sideBox);
  int r = 0;
  for (const SideField& s : kSide) {
    auto* caption = new QLabel(QString::fromUtf8(s.caption), sideBox);
    auto* value = new QLabel(sideBox);
    value->setObjectName(QString::fromUtf8(s.field));
    sl->addWidget(caption, r, 0);
    sl->addWidget(value, r, 1);
    if (QLatin1String(s.field) == QLatin1String("zjzhjj") && !Sys().CostRight()) {
      caption->hide();
      value->hide();
    }
    sideLabels_.emplace_back(caption, value);
    ++r;
  }
  sl->setRowStretch(r, 1);
  sideBox->setFixedWidth(220);
  side_ = sideBox;
  body->addWidget(sideBox);
  clientLayout()->addLayout(body, 1);

  btnprint_ = new QPushButton(QStringLiteral("打印"), this);
  btnprint_->setObjectName(QStringLiteral("btnprint"));
  if (auto* bl = qobject_cast<QHBoxLayout*>(btnExit()->parentWidget()->layout())) bl->insertWidget(0, btnprint_);

  connect(grid_, &BandedGrid::cellDoubleClicked, this, [this](int row, const QString&) { DrillDown(row); });
  connect(cb1_, &QCheckBox::toggled, this, [this] { RunQuery(); });
  connect(btnprint_, &QPushButton::clicked, this, [this] { btnprintClick(); });
  connect(edgoods_, &ThjLabeledButtonEdit::picked, this,
          [this](const TSelectInfo& info) { SetGoods(info.id.toLongLong()); });
}

void TfrmBaseGoodsFenBu::FormShow() {
  TfrmBaseDialog::FormShow();
  edgoods_->setFocus();
}

void TfrmBaseGoodsFenBu::SetGoods(qint64 goodsId) {
  goodsId_ = goodsId;
  lbltitle()->setText(kDistributionTitle);
  if (FindCachedGoods(goodsId)) {
    if (Field* f = LocalCache().RefreshGoodsCache().findField(QStringLiteral("sp_spqm")))
      lbltitle()->setText(f->asString());
  }
  edgoods_->SetKeyText(QString::number(goodsId));
  edgoods_->SetDisplayText(lbltitle()->text());
  RunQuery();
}

void TfrmBaseGoodsFenBu::RunQuery() {
  const bool list = cb1_->isChecked();
  const QString goods = Operator() + QStringLiteral(";id=%1;issub=1").arg(goodsId_);
  params_.clear();
  params_.setValue(QStringLiteral("QueryType"), QStringLiteral("SPCKFB"));
  params_.setValue(QStringLiteral("Filter"), QStringLiteral(";spid=%1;ckType=%2").arg(goodsId_).arg(stockKind_));
  params_.setValue(QStringLiteral("ckStr"), Operator() + (list ? QStringLiteral(";isList=1")
                                                               : QStringLiteral(";par_id=%1").arg(classId_)));
  params_.setValue(QStringLiteral("GoodsStr"), goods);
  QueryInto(grid_, QStringLiteral("P_JXC_Get_Base"), params_, cds_);
  btnExit()->setText(classId_ == 0 ? QStringLiteral("退出(&C)") : QStringLiteral("返回(&C)"));

  params_.clear();
  params_.setValue(QStringLiteral("QueryType"), QStringLiteral("SPCKFBLIST"));
  params_.setValue(QStringLiteral("Filter"), QStringLiteral(";ckType=%1").arg(stockKind_));
  params_.setValue(QStringLiteral("ckStr"), Operator() + (list ? QStringLiteral(";isList=1")
                                                               : QStringLiteral(";id=%1;issub=1").arg(classId_)));
  params_.setValue(QStringLiteral("GoodsStr"), goods);
  dmMain().ExecProcQuery(QStringLiteral("P_JXC_Get_Other"), params_, temp_);
  for (size_t i = 0; i < sideLabels_.size(); ++i)
    sideLabels_[i].second->setText(Number(temp_, QString::fromUtf8(kSide[i].field), kSide[i].round));
}

QLabel* TfrmBaseGoodsFenBu::SideValue(const QString& caption) const {
  for (const auto& [c, v] : sideLabels_)
    if (c->text() == caption) return c->isHidden() ? nullptr : v;
  return nullptr;
}

void TfrmBaseGoodsFenBu::DrillDown(int row) {
  if (row < 0 || row >= cds_.recordCount()) return;
  const int son = cds_.fieldIndex(QStringLiteral("sonnum"));
  if (son < 0 || cds_.cell(row, son).toInt() == 0) return;
  classPath_ = cds_.cell(row, cds_.fieldIndex(QStringLiteral("par_jl"))).toString();
  classId_ = cds_.cell(row, cds_.fieldIndex(QStringLiteral("id"))).toInt();
  RunQuery();
}

void TfrmBaseGoodsFenBu::btnExitClick() {
  const int row = grid_->focusedRow();
  const int par = cds_.fieldIndex(QStringLiteral("par_id"));
  if (!cb1_->isChecked() && cds_.active() && cds_.recordCount() > 0 && par >= 0 && row >= 0 &&
      cds_.cell(row, par).toInt() != 0) {
    bool ok = false;
    const qint64 up = PathLevelUp(classPath_).toLongLong(&ok);
    classId_ = ok ? up : 0;
    RunQuery();
    return;
  }
  TfrmBaseDialog::btnExitClick();
}

void TfrmBaseGoodsFenBu::BuildPrintDetail(DataSet& detail) {
  detail.clear();
  const QStringList names = {QStringLiteral("行号"),     QStringLiteral("仓库编号"), QStringLiteral("仓库全名"),
                             QStringLiteral("库存数量"), QStringLiteral("库存金额"), QStringLiteral("虚拟库存")};
  for (const QString& n : names) detail.addFieldDef(n, FieldType::String, 100);
  detail.createDataSet();
  const QStringList fields = {QStringLiteral("code"), QStringLiteral("fullName"), QStringLiteral("stockQty"),
                              QStringLiteral("stockTotal"), QStringLiteral("xnkcQty")};
  // the stored values, but a cost column masked as on screen (the stock amount)
  std::vector<bool> masked;
  for (const QString& f : fields) {
    const int c = grid_->columnIndex(f);
    masked.push_back(c >= 0 && grid_->model()->isMasked(c));
  }
  for (int r = 0; r < cds_.recordCount(); ++r) {
    std::vector<Value> row{Value(QString::number(r + 1))};
    for (size_t k = 0; k < size_t(fields.size()); ++k) {
      const int i = cds_.fieldIndex(fields[qsizetype(k)]);
      row.push_back(Value(masked[k] ? QStringLiteral("*") : i >= 0 ? cds_.cell(r, i).toString() : QString()));
    }
    detail.appendRecord(row);
  }
}

void TfrmBaseGoodsFenBu::btnprintClick() {
  DataSet header, detail;
  print::FillHeader(header, BasePrintVariableLines(this));
  BuildPrintDetail(detail);
  print::PrintJob job;
  job.header = &header;
  job.detail = &detail;
  job.templateName = kDistributionTitle;
  job.parent = this;
  runPrint(job);
}

void ShowGoodsDistribution(qint64 goodsId, int stockKind, QWidget* parent) {
  if (goodsId <= 0 || !Sys().RightFlag(QStringLiteral("6010"))) return;
  TfrmBaseGoodsFenBu dialog(parent);
  dialog.SetStockKind(stockKind);
  dialog.SetGoods(goodsId);
  dialog.exec();
}

// ---------------------------------------------------------------- price history

TfrmBaseGoodslishijiage::TfrmBaseGoodslishijiage(int kind, qint64 goodsId, qint64 partnerId, QWidget* parent)
    : TfrmBaseDialog(parent), kind_(kind), goodsId_(goodsId), partnerId_(partnerId) {
  setObjectName(QStringLiteral("frmBaseGoodslishijiage"));
  caption_ = kind == 0 ? QStringLiteral("最近进价") : QStringLiteral("最近售价");
  SetTitle(caption_);
  resize(640, 400);  // every column in view at opening
  btnOK()->hide();
  auto* box = new QGroupBox(QStringLiteral("备注"), clientArea());
  auto* bl = new QVBoxLayout(box);
  grid_ = NewInfoGrid(box, &cds_);
  grid_->addColumn(Caption(FieldKind::Partner + QStringLiteral("21"), "单位编号"), QStringLiteral("code"), false,
                   HasRight(FieldKind::Partner, QStringLiteral("21")) ? 80 : 0, 0);
  grid_->addColumn(Caption(FieldKind::Partner + QStringLiteral("22"), "单位全名"), QStringLiteral("fullName"), false,
                   100, 1);
  grid_->addColumn(QStringLiteral("日期"), QStringLiteral("date"), false, 80, 1);
  // the prices are per unit of their line: the unit stands beside them
  grid_->addColumn(QStringLiteral("单位"), QStringLiteral("unitName"), false, 50, 1);
  grid_->addColumn(QStringLiteral("[%NUM%P%]价格"), QStringLiteral("price"), false, 80, 1);
  grid_->addColumn(QStringLiteral("[%NUM%P%]折后价格"), QStringLiteral("discountprice"), false, 80, 1);
  InstallInfoRowIndicator(grid_);
  bl->addWidget(grid_);
  clientLayout()->addWidget(box, 1);
  btnAll_ = new QPushButton(kind == 0 ? QStringLiteral("针对所有供应商") : QStringLiteral("针对所有客户"), this);
  btnAll_->setObjectName(QStringLiteral("btnAll"));
  btnAll_->setVisible(partnerId > 0);
  if (auto* l = qobject_cast<QHBoxLayout*>(btnExit()->parentWidget()->layout())) l->insertWidget(0, btnAll_);
  connect(btnAll_, &QPushButton::clicked, this, [this] { btnAllClick(); });
}

void TfrmBaseGoodslishijiage::FormShow() {
  TfrmBaseDialog::FormShow();
  RunQuery();
}

void TfrmBaseGoodslishijiage::RunQuery() {
  QString title = caption_;
  if (partnerId_ > 0 && FindCachedPartner(partnerId_))
    if (Field* f = LocalCache().RefreshPartnerCache().findField(QStringLiteral("dw_dwqm")))
      title += QLatin1Char('(') + f->asString() + QLatin1Char(')');
  lbltitle()->setText(title);
  params_.clear();
  params_.setValue(QStringLiteral("QueryType"), QStringLiteral("LISHIJIAGE"));
  params_.setValue(QStringLiteral("Filter"), QStringLiteral(";itype=%1").arg(kind_));
  params_.setValue(QStringLiteral("wldwStr"), Operator() + QStringLiteral(";id=%1;issub=1").arg(partnerId_));
  params_.setValue(QStringLiteral("GoodsStr"), Operator() + QStringLiteral(";id=%1;issub=1").arg(goodsId_));
  QueryInto(grid_, QStringLiteral("P_JXC_Get_Other"), params_, cds_);
}

void TfrmBaseGoodslishijiage::btnAllClick() {
  partnerId_ = 0;
  RunQuery();
}

void ShowPriceHistory(int kind, qint64 goodsId, qint64 partnerId, QWidget* parent) {
  if (goodsId <= 0 || (kind == 0 && !Sys().RightFlag(QStringLiteral("6003")))) return;
  TfrmBaseGoodslishijiage dialog(kind, goodsId, partnerId, parent);
  dialog.exec();
}

// ---------------------------------------------------------------- receipt and payment history

namespace {
struct HeaderField {
  const char* caption;
  const char* field;  // "" for the open amount
};
const HeaderField kHeader[] = {
    {"供 应 商：", "wldw_Name"}, {"日    期：", "date"},        {"单据编号：", "code"}, {"摘    要：", "summery"},
    {"总 金 额：", "total"},     {"已付金额：", "sfktotalLJ"}, {"未付金额：", ""},
};
}  // namespace

TfrmBaseShouFuKuanGuoCheng::TfrmBaseShouFuKuanGuoCheng(int kind, qint64 billId, QWidget* parent)
    : TfrmBaseDialog(parent), kind_(kind), billId_(billId) {
  setObjectName(QStringLiteral("frmBaseShouFuKuanGuoCheng"));
  const QString caption = kind == 0 ? QStringLiteral("付款过程") : QStringLiteral("收款过程");
  SetTitle(caption);
  resize(600, 460);
  btnOK()->hide();
  openBill = [](int type, qint64 id) { OpenBill(type, id); };
  auto* head = new QGridLayout;
  int i = 0;
  for (const HeaderField& h : kHeader) {
    auto* value = new QLabel(clientArea());
    head->addWidget(new QLabel(QString::fromUtf8(h.caption), clientArea()), i / 2, (i % 2) * 2);
    head->addWidget(value, i / 2, (i % 2) * 2 + 1);
    header_.emplace_back(QString::fromUtf8(h.caption), value);
    ++i;
  }
  clientLayout()->addLayout(head);
  listBox_ = new QGroupBox(caption + QStringLiteral("列表"), clientArea());
  auto* bl = new QVBoxLayout(listBox_);
  grid_ = NewInfoGrid(listBox_, &cds_);
  grid_->addColumn(QStringLiteral("djType"), QStringLiteral("djType"), false, 0, 0);
  grid_->addColumn(QStringLiteral("id"), QStringLiteral("id"), false, 0, 0);
  grid_->addColumn(QStringLiteral("单据单号"), QStringLiteral("code"), false, 180, 0);
  grid_->addColumn(QStringLiteral("付款日期"), QStringLiteral("date"), false, 80, 1);
  grid_->addColumn(QStringLiteral("[%NUM%M%]总金额"), QStringLiteral("total"), false, 80, 1);
  grid_->addColumn(QStringLiteral("[%NUM%M%]本次付款"), QStringLiteral("sfkTotal"), false, 80, 1);
  InstallInfoRowIndicator(grid_);
  bl->addWidget(grid_);
  clientLayout()->addWidget(listBox_, 1);
  auto* btnbill = new QPushButton(QStringLiteral("查看单据"), this);
  btnbill->setObjectName(QStringLiteral("btnbill"));
  if (auto* l = qobject_cast<QHBoxLayout*>(btnExit()->parentWidget()->layout())) l->insertWidget(0, btnbill);
  connect(btnbill, &QPushButton::clicked, this, [this] { btnbillClick(); });
}

void TfrmBaseShouFuKuanGuoCheng::FormShow() {
  TfrmBaseDialog::FormShow();
  Load();
}

void TfrmBaseShouFuKuanGuoCheng::Load() {
  params_.clear();
  params_.setValue(QStringLiteral("id"), billId_);
  params_.setValue(QStringLiteral("zyStr"), Operator() + QStringLiteral(";candel=0"));
  dmMain().ExecProcQuery(QStringLiteral("P_JXC_DJ_GetDJIndex"), params_, temp_);
  auto text = [this](const char* field) {
    const Field* f = temp_.findField(QString::fromUtf8(field));
    return f && temp_.recordCount() > 0 ? f->asString() : QString();
  };
  auto number = [this](const char* field) {
    const Field* f = temp_.findField(QString::fromUtf8(field));
    return f && temp_.recordCount() > 0 ? f->asFloat() : 0.0;
  };
  for (size_t i = 0; i < header_.size(); ++i) {
    const char* field = kHeader[i].field;
    header_[i].second->setText(*field ? text(field)
                                      : QString::number(number("total") - number("sfktotalLJ"), 'g', 15));
  }
  params_.clear();
  params_.setValue(QStringLiteral("QueryType"), QStringLiteral("SFKGC"));
  params_.setValue(QStringLiteral("Filter"), QStringLiteral(";itype=%1;djid=%2").arg(kind_).arg(billId_));
  QueryInto(grid_, QStringLiteral("P_JXC_Get_Other"), params_, cds_);
}

QString TfrmBaseShouFuKuanGuoCheng::HeaderValue(const QString& caption) const {
  for (const auto& [c, v] : header_)
    if (c == caption) return v->text();
  return QString();
}

void TfrmBaseShouFuKuanGuoCheng::btnbillClick() {
  const int row = grid_->focusedRow();
  if (cds_.recordCount() == 0 || row < 0) return;
  const int type = int(cds_.cell(row, cds_.fieldIndex(QStringLiteral("djType"))).toInt());
  const qint64 id = cds_.cell(row, cds_.fieldIndex(QStringLiteral("id"))).toInt();
  openBill(type, id);
  TfrmBaseDialog::btnExitClick();
}

void ShowPaymentHistory(int kind, qint64 billId, QWidget* parent) {
  if (billId <= 0 || !Sys().RightFlag(QStringLiteral("6003"))) return;
  TfrmBaseShouFuKuanGuoCheng dialog(kind, billId, parent);
  dialog.exec();
}

}  // namespace tovrin
