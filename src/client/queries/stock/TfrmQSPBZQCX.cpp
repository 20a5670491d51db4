#include "client/queries/stock/TfrmQSPBZQCX.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/shell/ModuleRegistry.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin::queries {

ParamList ShelfLifeParams(const QString& warehouseKey, int days, const QString& operatorId) {
  const QString op = QStringLiteral(";czy_id=") + operatorId;
  ParamList p;
  p.setValue(QStringLiteral("QueryType"), QStringLiteral("SPBZQCX"));
  p.setValue(QStringLiteral("filter"), QStringLiteral(";day=%1").arg(days));
  p.setValue(QStringLiteral("wldwStr"), op);
  p.setValue(QStringLiteral("zyStr"), op);
  p.setValue(QStringLiteral("ckStr"), op + PickerFragment(warehouseKey.isEmpty() ? QStringLiteral("0") : warehouseKey));
  p.setValue(QStringLiteral("bmStr"), op + QStringLiteral(";Other=1"));
  p.setValue(QStringLiteral("kmStr"), op);
  p.setValue(QStringLiteral("GoodsStr"), op);
  return p;
}

TfrmSelectShelfLife::TfrmSelectShelfLife(QWidget* parent) : TfrmBaseDialog(parent) {
  setObjectName(QStringLiteral("frmSelectItems_KC7"));
  SetTitle(QStringLiteral("查询条件"));
  edck1_ = new ThjLabeledButtonEdit(clientArea());
  edck1_->setObjectName(QStringLiteral("edck1"));
  edck1_->SetCaption(QStringLiteral("仓库全名"));
  edck1_->SetUProperties(QStringLiteral("cangku"));
  edck1_->SetUbtnOne(true);
  edck1_->SetUbtnClass(true);
  edck1_->SetUbtnAll(true);
  clientLayout()->addWidget(edck1_);
  days_ = new ThjLabeledSpinEdit(clientArea());
  days_->setObjectName(QStringLiteral("edtqbjts1"));
  days_->SetCaption(QStringLiteral("提前报警天数"));
  days_->SetRange(1, 9999);
  days_->SetValue(1);
  auto* daysRow = new QHBoxLayout;
  daysRow->addWidget(days_, 1);
  daysRow->addWidget(new QLabel(QStringLiteral("天"), clientArea()));
  clientLayout()->addLayout(daysRow);
  resize(371, 257);
}

bool TfrmSelectShelfLife::Execute(QWidget* parent) {
  return ExecuteChecked(
      parent, false,
      [this] {
        return AskedDialog{QStringLiteral("shelflife"), windowTitle(), QStringLiteral("商品保质期查询"), {}, 0,
                           {edck1_->KeyText(), QString::number(days_->Value())}};
      },
      [this](const DialogAnswer& a) {
        if (a.texts.size() > 0) edck1_->SetKeyText(a.texts[0]);
        if (a.texts.size() > 1) edck1_->SetDisplayText(a.texts[1]);
        if (a.texts.size() > 2) days_->SetValue(a.texts[2].toInt());
      },
      [] { return true; });
}

TfrmQSPBZQCX::TfrmQSPBZQCX(QWidget* parent) : TfrmQPage(parent) { Create(); }

TfrmQSPBZQCX::~TfrmQSPBZQCX() { delete dialog_; }

void TfrmQSPBZQCX::FormCreate() {
  TfrmQPage::FormCreate();
  dialog_ = new TfrmSelectShelfLife;
  AddStripLabel(QStringLiteral("lbck"), QStringLiteral("仓库："));
  AddStripLabel(QStringLiteral("lbday"), QStringLiteral("提前报警天数："));
  strip()->addStretch();
  connect(Tool(QStringLiteral("btnRefurbish")), &QAction::triggered, this, [this] { RunQuery(false); });
  connect(Tool(QStringLiteral("btnQuery")), &QAction::triggered, this, [this] { RunQuery(true); });
  PrepareGrid(false);
  BandedGrid* g = CurrentGrid();
  g->beginUpdate();
  AddColumn(QStringLiteral("sp_id"), QStringLiteral("sp_id"), false, 0, 0);
  AddColumn(QStringLiteral("ck_id"), QStringLiteral("ck_id"), false, 0, 0);
  AddGoodsColumns(1);
  AddWarehouseColumns(1);
  // the unit cost shows as money with the footer sum of the rows, like the amount
  ColumnDecl unitCost{QStringLiteral("[%SUM%M%Cost%]成本单价"), QStringLiteral("Price")};
  unitCost.tagsAsWritten = true;
  for (const ColumnDecl& c : std::vector<ColumnDecl>{{"[%SUM%Q%]库存数量", "qty"},
                                                     unitCost,
                                                     {"[%SUM%M%Cost%]成本金额", "Total"},
                                                     {"保质期", "bzq"},
                                                     {"批号", "ph"},
                                                     {"生产日期", "scrq"},
                                                     {"到期日期", "dqrq"}})
    AddDeclaredColumn(c, 1);
  g->endUpdate();
}

void TfrmQSPBZQCX::showEvent(QShowEvent* e) {
  TfrmQPage::showEvent(e);
  Tool(QStringLiteral("btnPrint"))->setVisible(HasPageRight(QStringLiteral("01"), QStringLiteral("打印")));
}

bool TfrmQSPBZQCX::RunQuery(bool showDialog) {
  if (showDialog && !dialog_->Execute(this)) return false;
  const QString key = dialog_->edck1()->KeyText();
  SetLabelText(QStringLiteral("lbck"), key.toLongLong() > 0 ? dialog_->edck1()->DisplayText() : QStringLiteral("全部仓库"));
  const int days = dialog_->edtqbjts1()->Value();
  SetLabelText(QStringLiteral("lbday"), QStringLiteral(" %1 天").arg(days));
  Params() = ShelfLifeParams(key, days, GetOperatorId());
  const int focused = GetFocusedRow();
  // no progress window; a failed query leaves the rows shown
  if (Fetch(QStringLiteral("PX_Get_SPBZQCX"), Params(), kQuietKeepingRows) && focused >= 0 && focused < RowCount())
    SetFocusedRow(focused);
  return true;
}

namespace {
const bool kRegistered = [] {
  RegisterReport(kShelfLifeModule, QStringLiteral("商品质保期查询"), ReportOrder::QueryFirst, [] { return new TfrmQSPBZQCX; },
                 [](QWidget* p) { return static_cast<TfrmQSPBZQCX*>(p)->RunQuery(true); });
  return true;
}();
}  // namespace

}  // namespace tovrin::queries
