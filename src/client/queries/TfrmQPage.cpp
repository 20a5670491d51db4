#include "client/queries/TfrmQPage.h"

#include <QComboBox>

#include <QHBoxLayout>
#include <algorithm>
#include <QTableView>
#include <QItemSelectionModel>
#include <QMdiSubWindow>

#include "client/common/pages/PageWindow.h"
#include <QVBoxLayout>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/Rights.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/shell/Dispatcher.h"
#include "client/common/shell/TfrmMain.h"
#include "common/AppDir.h"
#include "common/Error.h"
#include "common/IniFile.h"
#include "common/Money.h"
#include "platform/grid/BandedGrid.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridSkin.h"

namespace tovrin::queries {

namespace {
const QString kTip = QStringLiteral("提示");
}

TfrmQPage::TfrmQPage(QWidget* parent) : TfrmXAbstract(parent) {
  strip_ = new QHBoxLayout;
  strip_->setContentsMargins(4, 2, 4, 2);
  panBillTitleLayout()->addLayout(strip_);
  panBillTitle()->show();
  // a report page's exit reads with its letter from the start (pages with
  // levels turn it into "返回(&C)" below the top)
  Tool(QStringLiteral("btnExit"))->setText(QStringLiteral("退出(&C)"));
}

ThjLabeledLabel* TfrmQPage::AddStripLabel(const QString& name, const QString& caption) {
  auto* l = new ThjLabeledLabel(panBillTitle());
  l->setObjectName(name);
  l->SetCaption(caption);
  strip_->addWidget(l);
  labels_.insert(name, l);
  return l;
}

ThjLabeledComboBox* TfrmQPage::AddStripCombo(const QString& name, const QString& caption, const QStringList& items) {
  auto* c = new ThjLabeledComboBox(panBillTitle());
  c->setObjectName(name);
  c->SetCaption(caption);
  c->SetItems(items);
  c->SetItemIndex(0);
  strip_->addWidget(c);
  return c;
}

ThjLabeledComboBox* TfrmQPage::AddStripCombo(const QString& name, const QString& caption, const QStringList& items,
                                             int start, const QString& storeKey, std::function<void()> requery) {
  ThjLabeledComboBox* c = AddStripCombo(name, caption, items);
  c->SetItemIndex(start);
  connect(c->comboBox(), &QComboBox::currentIndexChanged, this, [this, storeKey, requery](int index) {
    if (Activated() && requery) requery();
    if (!storeKey.isEmpty()) StoreComboIndex(storeKey, index);
  });
  return c;
}

void TfrmQPage::RequeryAfterSaves(std::function<void()> requery) {
  const bool first = !savesRequery_;
  savesRequery_ = std::move(requery);
  savesTimer_.setSingleShot(true);
  savesTimer_.setInterval(1000);
  if (first) connect(&savesTimer_, &QTimer::timeout, this, [this] { savesRequery_(); });
  SavesSeen();
}

void TfrmQPage::SavesSeen() { savesSeen_ = Sys().SavedBillCount.serial; }

bool TfrmQPage::SavesPending() const { return savesRequery_ && Sys().SavedBillCount.serial != savesSeen_; }

void TfrmQPage::FormActivate() {
  const bool again = Activated();
  TfrmXAbstract::FormActivate();
  if (again && SavesPending()) savesTimer_.start();
}

QString TfrmQPage::LabelText(const QString& name) const {
  ThjLabeledLabel* l = Label(name);
  return l ? l->Text() : QString();
}

QString TfrmQPage::FocusedText(const QString& field) const {
  const int row = GetFocusedRow();
  return row >= 0 && HasColumn(field) ? GetCellValue(field, row).toString() : QString();
}

void TfrmQPage::SetLabelText(const QString& name, const QString& text) {
  if (ThjLabeledLabel* l = Label(name)) l->SetText(text);
}

GridRowStyle TfrmQPage::SummaryRowStyle() { return GridRowStyle{QColor(), ParseSkinColor(QStringLiteral("12898512")), false}; }

void TfrmQPage::PrepareGrid(bool redRows, bool markedRows, int summaryFlag, bool lowFirstBlue) {
  SetGridMode(1);
  BandedGrid* g = CurrentGrid();
  AddBand(QString(), 1, true);
  AddBand(QStringLiteral("band2"), 500);
  g->setFilterRowVisible(true);
  g->setCostVisible(Sys().CostRight());
  GridModel* m = g->model();
  // the class style marks class rows only, which a first column sonnum
  // counts; a page whose first column is anything else has plain rows
  g->setRowStyle([m, redRows, markedRows, summaryFlag, lowFirstBlue](int record) {
    const Value first = m->columnCount() > 0 ? m->value(record, 0) : Value();
    if (lowFirstBlue) return first.toInt() <= 0 ? LightBlueRowStyle() : ClassRowStyle();
    if (first.toInt() <= 0) return GridRowStyle{};
    if (summaryFlag > 0 && first.toInt() == summaryFlag) return SummaryRowStyle();
    if (redRows) return RedRowStyle();
    return markedRows || m->columnIndex(QStringLiteral("sonnum")) == 0 ? ClassRowStyle() : GridRowStyle{};
  });
}

std::vector<int> TfrmQPage::SelectedRecords() {
  std::vector<int> records;
  BandedGrid* g = CurrentGrid();
  if (QItemSelectionModel* s = g->tableView()->selectionModel()) {
    QModelIndexList rows = s->selectedRows();
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    for (const QModelIndex& i : rows) records.push_back(g->model()->recordAt(i.row()));
  }
  if (records.empty() && RowCount() > 0 && GetFocusedRow() >= 0) records.push_back(GetFocusedRow());
  return records;
}

void TfrmQPage::AllowRowSelection() { CurrentGrid()->tableView()->setSelectionMode(QAbstractItemView::ExtendedSelection); }

void TfrmQPage::AddDeclaredColumn(const ColumnDecl& c, int band) {
  const bool shown = c.width > 0 && (c.shownByOption == 0 || Sys().SysOption(c.shownByOption)) &&
                     (c.shownByRight.isEmpty() || HasRight(c.shownByRight.section(u':', 0, 0),
                                                           c.shownByRight.section(u':', 1), QString(), false));
  const QString caption = c.baseCaption.isEmpty() ? c.caption : c.caption + Sys().BaseFieldCaption(c.baseCaption);
  AddColumn(c.tagsAsWritten ? caption : FrameworkCaption(caption, c.field, !c.notCost), c.field, false,
            shown ? c.width : 0, band);
}

void TfrmQPage::AddGridItems(const std::vector<LedgerItem>& items) {
  for (const LedgerItem& item : items) {
    switch (item.set) {
      case ColumnSet::Goods: AddGoodsColumns(item.band); break;
      case ColumnSet::Warehouse: AddWarehouseColumns(item.band); break;
      case ColumnSet::Partner: AddPartnerColumns(item.band); break;
      case ColumnSet::Department: AddDepartmentColumns(item.band); break;
      case ColumnSet::Employee: AddEmployeeColumns(item.band); break;
      case ColumnSet::WarehouseSide: AddWarehouseSideColumns(item.band, item.column.caption, item.column.field); break;
      case ColumnSet::None: AddDeclaredColumn(item.column, item.band); break;
    }
  }
}

void TfrmQPage::DerivePrices(const std::vector<DerivedPrice>& rules) {
  BandedGrid* g = CurrentGrid();
  auto money = [this](const QString& field, int row) {
    return HasColumn(field) ? Money::fromDouble(GetCellValue(field, row).toDouble()) : Money();
  };
  g->beginUpdate();
  for (int row = 0; row < RowCount(); ++row)
    for (const DerivedPrice& rule : rules) {
      if (!HasColumn(rule.price)) continue;
      Money n;
      for (const QString& q : rule.qty) n += money(q, row);
      if (const std::optional<double> price = DerivePrice(rule, money(rule.amount, row), n))
        SetCellValue(rule.price, row, Value(*price));
    }
  g->endUpdate();
}

void TfrmQPage::DeriveRowFigures(const RowFigures& figures) {
  if (figures.empty()) return;
  struct GridRows : FigureRows {
    TfrmQPage* page;
    explicit GridRows(TfrmQPage* p) : page(p) {}
    int count() const override { return page->RowCount(); }
    double value(int row, const QString& field) const override {
      return page->HasColumn(field) ? page->GetCellValue(field, row).toDouble() : 0;
    }
    void write(int row, const QString& field, double v) override {
      if (page->HasColumn(field)) page->SetCellValue(field, row, Value(v));
    }
  } rows(this);
  BandedGrid* g = CurrentGrid();
  g->beginUpdate();
  ::tovrin::queries::DeriveFigures(figures, rows);
  g->endUpdate();
}

void TfrmQPage::AddPickerLabels(const FilterDecl& filter) {
  std::vector<const PickerDecl*> pickers;
  for (const PickerDecl& p : filter.pickers) pickers.push_back(&p);
  if (!filter.labelOrder.empty()) {
    pickers.clear();
    for (Dim d : filter.labelOrder)
      for (const PickerDecl& p : filter.pickers)
        if (p.dim == d) pickers.push_back(&p);
  }
  for (const PickerDecl* p : pickers) {
    const auto [name, caption] = PickerLabel(*p, filter);
    if (!name.isEmpty()) AddStripLabel(name, caption);
  }
}

void TfrmQPage::SetPickerLabels(const FilterDecl& filter, const FilterResult& result) {
  for (size_t i = 0; i < filter.pickers.size(); ++i) {
    const QString name = PickerLabel(filter.pickers[i], filter).first;
    if (!name.isEmpty()) SetLabelText(name, PickerLabelText(filter, result, i));
  }
}

bool TfrmQPage::Fetch(const QString& proc, const ParamList& params, QueryLoad how) {
  ParamList send = params;  // the server's answer goes into the copy, never into the page's list
  sent_ = send.text();
  return load(how, [&](DataSet& answer) {
    if (dmMain().ExecProcQuery(proc, send, answer) < 0)
      throw Error(QStringLiteral("ProcName:[%1]Error:[查询失败]").arg(proc));
  });
}

bool TfrmQPage::FetchSql(const QString& sql, QueryLoad how) {
  sent_ = sql;
  return load(how, [&](DataSet& answer) { dmMain().ExecQuery(sql, answer); });
}

bool TfrmQPage::load(QueryLoad how, const std::function<void(DataSet& answer)>& request) {
  if (how.emptiesGrid) SetRowCount(0);
  if (how.progress) ShowProgress(kQueryingText, 0, 100);
  DataSet kept;  // a grid that keeps its rows takes the answer only when the call succeeded
  DataSet& answer = how.emptiesGrid ? cdsx() : kept;
  try {
    request(answer);
    if (!how.emptiesGrid) {
      cdsx().copyFrom(kept);
      cdsx().first();
      SetRowCount(0);  // an empty answer empties the grid too
    }
    LoadDatasetToGrid(cdsx(), true);
  } catch (const Error& e) {
    if (how.progress) HideProgress();
    if (how.emptiesGrid) cdsx().close();
    ShowInfo(kTip, e.message(), this);
    return false;
  }
  if (how.progress) HideProgress();
  // the result takes the keys on its first row (a page not yet shown does at its first activation)
  if (isVisible()) FocusResults();
  return true;
}

bool TfrmQPage::FetchTree(const ParamList& params) {
  ParamList send = params;
  try {
    dmMain().ExecProcQuery(QStringLiteral("PX_Get_TreeView"), send, cdsTV());
  } catch (const Error& e) {
    cdsTV().close();
    ShowInfo(kTip, e.message(), this);
    return false;
  }
  return true;
}

void TfrmQPage::showEvent(QShowEvent* e) {
  TfrmXAbstract::showEvent(e);
  if (printRightApplied_ || printRight_.isEmpty()) return;
  printRightApplied_ = true;
  Tool(QStringLiteral("btnPrint"))->setVisible(HasPageRight(printRight_, QStringLiteral("打印")));
}

void TfrmQPage::StoreComboIndex(const QString& key, int index) {
  ConfigIni().writeString(GetPageTitle(), key, QString::number(index));
}

void TfrmQPage::btnPrintClick(QAction* sender) {
  QAction* print = Tool(QStringLiteral("btnPrint"));
  if (sender && (!print->isVisible() || !print->isEnabled())) return;
  printOk_ = false;
  const print::PrintResult r = PrintPage(PrintMode());
  printOk_ = r.ok && !r.cancelled;
  if (!r.ok && !r.shown && !r.cancelled)
    ShowInfo(kTip, r.error.isEmpty() ? QStringLiteral("打印失败！") : r.error, this);
}

void TfrmQPage::OpenFocusedDocument(QAction* sender) {
  QAction* bill = Tool(QStringLiteral("btnBill"));
  if (sender && (!sender->isVisible() || !sender->isEnabled())) return;
  if (RowCount() == 0 || !bill->isVisible() || !bill->isEnabled() || GetFocusedRow() < 0) return;
  const int row = GetFocusedRow();
  const int id = GetCellValue(QStringLiteral("id"), row).toInt();
  if (id > 0) OpenBill(int(GetCellValue(QStringLiteral("djType"), row).toInt()), id);
}

void TfrmQPage::ShowAsPage(QWidget* page, const QString& title) {
  if (TfrmMain* main = TfrmMain::instance()) {
    main->AddPage(page, 0, title);
    return;
  }
  page->setAttribute(Qt::WA_DeleteOnClose);
  page->show();
}

void TfrmQPage::ClosePage() {
  if (auto* sub = SubWindowOf(this)) sub->close();
  else close();
}

}  // namespace tovrin::queries
