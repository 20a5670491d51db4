#include "client/bills/pickers/WarningLists.h"

#include <QAction>
#include <QEventLoop>
#include <QLabel>
#include <QToolButton>

#include "client/common/core/CoreHelpers.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/DialogHook.h"
#include "platform/grid/BandedGrid.h"
#include "platform/grid/GridLayout.h"

namespace tovrin::bills {

namespace {

const QString kGoOn = QStringLiteral("继续");

struct PriceKind {
  const char* caption;
  const char* question;
};
const PriceKind kPriceKinds[] = {
    {"", ""},
    {"折后售价低于最近折后进价", "以下商品折后售价低于最近折后进价，是否继续？"},
    {"折后售价低于库存成本", "以下商品折后售价低于库存成本，是否继续？"},
    {"折后售价低于最低售价", "以下商品折后售价低于最低售价，是否继续？"},
    {"进价异常", "以下商品进价异常，是否继续？"},
    {"折后售价低于最低售价", "以下商品折后售价低于最低售价，不能过账！"},
    {"折后售价低于库存成本", "以下商品折后售价低于库存成本，不能过账！"},
    {"库存下限", "以下商品库存已超过下限，是否继续？"},
    {"库存上限", "以下商品库存已超过上限，是否继续？"},
};

}  // namespace

TfrmWarningList::TfrmWarningList(QWidget* parent) : TfrmXAbstract(parent) { resize(650, 400); }

void TfrmWarningList::Prepare() {
  setWindowTitle(Caption());
  lbltitle()->setText(Question());
  if (QAction* a = Tool(QStringLiteral("btnPrint"))) {
    a->setText(kGoOn);
    a->setVisible(CanContinue());
  }
  if (QToolButton* b = ToolButton(QStringLiteral("btnPrint"))) b->setText(kGoOn);
  ArrangeToolButtons();
  BandedGrid* g = CurrentGrid();
  g->beginUpdate();
  AddBand(QString(), 50, true);
  AddBand(QStringLiteral("band2"), 500);
  g->setFirstBandFrozen(true);
  AddColumn(QStringLiteral("行号"), QStringLiteral("row"), false, 50, 0);
  AddColumn(QStringLiteral("sp_id"), QStringLiteral("sp_id"), false, 0, 1);
  BuildColumns();
  g->endUpdate();
  g->setReadOnly(true);
  LoadAutoColWidth(g, Caption());
  if (!QueryText.trimmed().isEmpty()) {
    dmMain().ExecQuery(QueryText, cdsBaseTemp());
    FillGridFromDataset(cdsBaseTemp(), true);
  }
}

void TfrmWarningList::btnPrintClick(QAction*) {
  if (!CanContinue()) return;
  Continue = true;
  if (InModalRun()) close();
}

void TfrmWarningList::btnExitClick() {
  Continue = false;
  if (InModalRun()) close();
}

void TfrmWarningList::FormClose() {
  if (CurrentGrid()->columnCount() > 0) SaveAutoColWidth(CurrentGrid(), Caption());
  TfrmXAbstract::FormClose();
}

bool TfrmWarningList::Execute() {
  Continue = false;
  Prepare();
  if (HasDialogAnswerer()) {
    QStringList ids;
    for (int r = 0; r < RowCount(); ++r) ids << GetCellValue(QStringLiteral("sp_id"), r).toString();
    const QStringList buttons = CanContinue() ? QStringList{kGoOn} : QStringList{};
    const DialogAnswer a = AnswerDialog(AskedDialog{QStringLiteral("warninglist"), Caption(), Question(), buttons, 0, ids});
    Continue = CanContinue() && a.button == 1;
    return Continue;
  }
  ExecModal([this] {
    if (QToolButton* b = ToolButton(QStringLiteral("btnPrint")); b && b->isVisible()) b->setFocus();
  });
  return Continue;
}

// ------------------------------------------------------------ negative stock

QString TfrmBaseFKC::Caption() const { return Kind == 0 ? QStringLiteral("虚拟负库存") : QStringLiteral("负库存"); }

QString TfrmBaseFKC::Question() const {
  if (Kind == 0) return QStringLiteral("以下商品已出现虚拟负库存，是否继续？");
  if (!CanContinue()) return QStringLiteral("以下商品已出现负库存，系统不允许负库存，不能过账！");
  return QStringLiteral("以下商品已出现负库存，是否继续？");
}

// Actual stock may go negative only where the system allows negative stock.
bool TfrmBaseFKC::CanContinue() const { return Kind == 0 || Sys().AllowNegativeStock; }

void TfrmBaseFKC::BuildColumns() {
  AddGoodsColumns(1);
  const char* const k1[][2] = {{"Qty", "[%SUM%Q%]实际库存数量"}, {"fzQty", "[]库存辅助数量"},
                               {"fkcQty", "[%SUM%Q%]负库存数量"}, {"fkcfzQty", "[]负库存辅助数量"}};
  const char* const k0[][2] = {{"kcQty", "[%SUM%Q%]实际库存数量"}, {"Qty", "[%SUM%Q%]实际负库存数量"},
                               {"fzQty", "[]实际负库存辅助数量"}, {"xnkcQty", "[%SUM%Q%]虚拟库存"},
                               {"fkcQty", "[%SUM%Q%]虚拟负库存数量"}, {"fkcfzQty", "[]虚拟负库存辅助数量"}};
  if (Kind == 0)
    for (const auto& c : k0) AddColumn(QString::fromUtf8(c[1]), QLatin1String(c[0]), false, 70, 1);
  else
    for (const auto& c : k1) AddColumn(QString::fromUtf8(c[1]), QLatin1String(c[0]), false, 70, 1);
}

// ------------------------------------------------------------ price warnings

QString TfrmBaseShowPrice::Caption() const {
  return Kind >= 1 && Kind <= 8 ? QString::fromUtf8(kPriceKinds[Kind].caption) : QStringLiteral("售价提示");
}
QString TfrmBaseShowPrice::Question() const {
  return Kind >= 1 && Kind <= 8 ? QString::fromUtf8(kPriceKinds[Kind].question) : QString();
}

void TfrmBaseShowPrice::BuildColumns() {
  if (Kind < 1 || Kind > 8) return;
  AddGoodsColumns(1);
  const bool qtyRight = Sys().RightFlag(QStringLiteral("6010"));
  switch (Kind) {
    case 1:
      AddColumn(QStringLiteral("[%P%]折后售价"), QStringLiteral("Price1"), false, 70, 1);
      AddColumn(QStringLiteral("[%P%Cost%]最近折后进价"), QStringLiteral("Price2"), false, 70, 1);
      break;
    case 2:
    case 6:
      AddColumn(QStringLiteral("[%P%]折后售价"), QStringLiteral("Price1"), false, 70, 1);
      AddColumn(QStringLiteral("[%P%Cost%]库存成本"), QStringLiteral("Price2"), false, 70, 1);
      break;
    case 3:
    case 5:
      AddColumn(QStringLiteral("[%P%]折后售价"), QStringLiteral("Price1"), false, 70, 1);
      AddColumn(QStringLiteral("[%P%]最低售价"), QStringLiteral("Price2"), false, 70, 1);
      break;
    case 4:
      AddColumn(QStringLiteral("[%P%Cost%]最近进价"), QStringLiteral("Price2"), false, 100, 1);
      AddColumn(QStringLiteral("[%P%Cost%]本次进价"), QStringLiteral("Price1"), false, 100, 1);
      return;  // no warehouse
    case 7:
      AddColumn(QStringLiteral("[%Q%]下限数量"), QStringLiteral("Qty_"), false, qtyRight ? 70 : 0, 1);
      AddColumn(QStringLiteral("[%Q%]超限数量"), QStringLiteral("Qty"), false, qtyRight ? 70 : 0, 1);
      break;
    case 8:
      AddColumn(QStringLiteral("[%Q%]上限数量"), QStringLiteral("Qty_"), false, qtyRight ? 70 : 0, 1);
      AddColumn(QStringLiteral("[%Q%]超限数量"), QStringLiteral("Qty"), false, qtyRight ? 70 : 0, 1);
      break;
  }
  AddColumn(QStringLiteral("ck_id"), QStringLiteral("ck_id"), false, 0, 1);
  AddWarehouseColumns(1);
}

// ------------------------------------------------------------ installation

void InstallWarningDialogs() {
  SetNegativeStockDialog([](int kind, const QString& text) {
    TfrmBaseFKC page;
    page.Kind = kind;
    page.QueryText = text;
    return page.Execute();
  });
  SetPriceWarningDialog([](int kind, const QString& text) {
    TfrmBaseShowPrice page;
    page.Kind = kind;
    page.QueryText = text;
    return page.Execute();
  });
}

namespace {
// The document framework brings its lists with it.
const bool kInstalled = [] {
  InstallWarningDialogs();
  return true;
}();
}  // namespace

}  // namespace tovrin::bills
