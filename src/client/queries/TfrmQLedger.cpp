#include "client/queries/TfrmQLedger.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/shell/Dispatcher.h"
#include "common/Money.h"
#include "common/Numbers.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin::queries {

namespace {
const QString kRedKey = QStringLiteral("cbredItemIndex");
}

TfrmQLedger::TfrmQLedger(const LedgerDecl& decl, QWidget* parent) : TfrmQPage(parent), decl_(decl) { Create(); }

void TfrmQLedger::FormCreate() {
  TfrmQPage::FormCreate();
  AddStripLabel(QStringLiteral("lbDate"), QStringLiteral("查询时间："));
  AddStripLabel(QStringLiteral("lbwldw"), Info(Dim::Partner).labelCaption);
  AddStripLabel(QStringLiteral("lbzy"), Info(Dim::Employee).labelCaption);
  AddStripLabel(QStringLiteral("lbck"), decl_.warehouseCaption);
  AddStripLabel(QStringLiteral("lbsp"), QStringLiteral("商    品："));
  AddStripLabel(QStringLiteral("lbbm"), Info(Dim::Department).labelCaption);
  strip()->addStretch();
  cbred_ = AddStripCombo(QStringLiteral("cbred"), QStringLiteral("过滤红冲"),
                         {QStringLiteral("全部显示"), QStringLiteral("不显示红冲单据")});
  connect(cbred_->comboBox(), &QComboBox::currentIndexChanged, this, [this](int index) {
    if (Activated()) RunQuery();
    StoreComboIndex(kRedKey, index);
  });
  connect(Tool(QStringLiteral("btnRefurbish")), &QAction::triggered, this, [this] { RunQuery(); });
  connect(Tool(QStringLiteral("btnBill")), &QAction::triggered, this, [this] { btnBillClick(Tool("btnBill")); });

  PrepareGrid(true);
  BandedGrid* g = CurrentGrid();
  g->beginUpdate();
  for (const LedgerItem& item : decl_.grid) {
    switch (item.set) {
      case ColumnSet::Goods: AddGoodsColumns(item.band); break;
      case ColumnSet::Warehouse: AddWarehouseColumns(item.band); break;
      case ColumnSet::Partner: AddPartnerColumns(item.band); break;
      case ColumnSet::None: AddDeclaredColumn(item.column, item.band); break;
    }
  }
  g->endUpdate();
  connect(g, &BandedGrid::cellDoubleClicked, this, [this](int, const QString&) { btnBillClick(); });
}

void TfrmQLedger::showEvent(QShowEvent* e) {
  TfrmQPage::showEvent(e);
  Tool(QStringLiteral("btnPrint"))->setVisible(HasPageRight(QStringLiteral("01"), QStringLiteral("打印")));
}

bool TfrmQLedger::RunQuery() {
  const int focused = GetFocusedRow();
  Params() = LedgerParams(decl_, base_, cbred_->ItemIndex());
  if (!Fetch(decl_.proc, Params())) return false;
  DeriveRows();
  if (focused >= 0) SetFocusedRow(focused);
  return true;
}

void TfrmQLedger::DeriveRows() {
  BandedGrid* g = CurrentGrid();
  auto money = [this](const char* field, int row) {
    return HasColumn(QLatin1String(field)) ? Money::fromDouble(GetCellValue(QLatin1String(field), row).toDouble()) : Money();
  };
  g->beginUpdate();
  for (int row = 0; row < RowCount(); ++row) {
    const Money total = money("total", row), cost = money("costtotal", row);
    const Money n = money("Qty", row) + money("Qty_", row);
    if (n != Money()) {
      SetCellValue(QStringLiteral("price"), row, Value(std::abs(RoundPrice((total / n).toDouble()))));
      if (HasColumn(QStringLiteral("costPrice")))
        SetCellValue(QStringLiteral("costPrice"), row, Value(std::abs(RoundPrice((cost / n).toDouble()))));
    }
    if (decl_.margin) {
      const double ml = RoundMoney((total - cost).toDouble());
      if (ml != 0) SetCellValue(QStringLiteral("ml"), row, Value(ml));
    }
  }
  g->endUpdate();
}

void TfrmQLedger::btnBillClick(QAction* sender) {
  QAction* bill = Tool(QStringLiteral("btnBill"));
  if (sender && (!sender->isVisible() || !sender->isEnabled())) return;
  if (RowCount() == 0 || !bill->isVisible() || !bill->isEnabled()) return;
  const int row = GetFocusedRow();
  if (row < 0) return;
  OpenBill(int(GetCellValue(QStringLiteral("djType"), row).toInt()), GetCellValue(QStringLiteral("id"), row).toInt());
}

}  // namespace tovrin::queries
