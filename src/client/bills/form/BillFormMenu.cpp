// The tools of a form: the small buttons of the title panel, the grid popup
// and the hot keys of line entry.
#include "client/bills/fuBillAbstract.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QToolButton>
#include <algorithm>

#include "client/base/BaseEditors.h"
#include "client/bills/BillLineImport.h"
#include "client/bills/extras/BillNavigation.h"
#include "client/bills/extras/InfoDialogs.h"
#include "client/bills/form/BillSms.h"
#include "client/bills/form/FormEditors.h"
#include "client/bills/form/FormLayout.h"
#include "client/common/controls/EditorBinding.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/AppFiles.h"
#include "client/common/core/LocalCache.h"
#include "client/common/core/Rights.h"
#include "client/common/core/SysSettings.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin {

using namespace bills;

void TfrmBillAbstract::buildTitleButtons() {
  // the small buttons of the title panel
  static const std::pair<const char*, const char*> kTitleButtons[] = {
      {"btndanjufujian", "单据附件"}, {"btnchazhaodanju", "查找单据"}, {"btnshangyizhang", "上一张"},
      {"btnxiayizhang", "下一张"},   {"btnzuimoyizhang", "最末一张"}, {"btndanjudaoru", "单据导入"},
      {"btnliepeizhi", "列配置"},    {"btnxinzengdanju", "新增单据"}, {"btnhongcongzuofei", "红冲做废"}};
  for (const auto& [name, hint] : kTitleButtons) AddTitleButton(QLatin1String(name), QString::fromUtf8(hint));
}

QToolButton* TfrmBillAbstract::TitleButton(const QString& name) const { return titleButtons_.value(name); }

QToolButton* TfrmBillAbstract::AddTitleButton(const QString& name, const QString& hint) {
  auto* b = new QToolButton(panTitle());
  b->setObjectName(name);
  b->setToolTip(hint);
  b->setText(hint);
  b->setAutoRaise(true);
  b->hide();
  titleButtons_.insert(name, b);
  return b;
}

void TfrmBillAbstract::PlaceTitleButtons(const QStringList& order) {
  for (QToolButton* b : titleButtons_) b->hide();
  int right = panTitle()->width() - 20;
  for (const QString& n : order) {
    QToolButton* b = titleButtons_.value(n);
    if (!b) continue;
    const QString glyph = AppSubDir(QStringLiteral("images")) + b->toolTip() + QStringLiteral(".bmp");
    if (QFile::exists(glyph)) b->setIcon(QIcon(glyph));
    b->adjustSize();
    b->move(right - b->width(), std::max(0, panTitle()->height() - 30));
    right -= b->width();
    b->show();
    b->disconnect();
  }
}

void TfrmBillAbstract::SetupToolButtons() {
  QStringList order;
  if (Tool(QStringLiteral("btnColConfigure"))->isVisible()) order << QStringLiteral("btnliepeizhi");
  if (BillType > 0) {
    if (CheckModuleRight(QStringLiteral("2002"))) order << QStringLiteral("btnchazhaodanju");
    order << QStringLiteral("btnzuimoyizhang") << QStringLiteral("btnxiayizhang") << QStringLiteral("btnshangyizhang");
  }
  if (PageMode() == 2 && Sys().RightFlag(right::RedReverse)) order << QStringLiteral("btnhongcongzuofei");
  if (bills::LineImportOffered(*this)) order << QStringLiteral("btndanjudaoru");
  if (BillType > 0) order << QStringLiteral("btnxinzengdanju");
  PlaceTitleButtons(order);
  auto on = [this](const char* name, std::function<void()> fn) {
    connect(titleButtons_.value(QLatin1String(name)), &QToolButton::clicked, this, std::move(fn));
  };
  on("btnliepeizhi", [this] { btnColConfigureClick(); });
  on("btnchazhaodanju", [this] { billnav::OpenBusinessHistory(host_); });
  on("btnshangyizhang", [this] { billnav::Navigate(host_, billnav::Step::Prior); });
  on("btnxiayizhang", [this] { billnav::Navigate(host_, billnav::Step::Next); });
  on("btnzuimoyizhang", [this] { billnav::Navigate(host_, billnav::Step::Last); });
  on("btnhongcongzuofei", [this] { billnav::RedReverse(host_); });
  on("btnxinzengdanju", [this] { billnav::NewBillOfSameType(host_); });
  on("btndanjudaoru", [this] { bills::ImportLines(*this); });
}

void TfrmBillAbstract::pmBillPopup() {
  TfrmXAbstract::pmBillPopup();
  QMenu* m = pmBill();
  const qint64 goods = GetFocusedRow() >= 0 ? lines_.Id(line::GoodsId, GetFocusedRow()) : 0;
  if (PageMode() == 2 && HasColumn(line::LineId) && HasColumn(line::Comment) &&
      GetFocusedRow() >= 0 && lines_.Id(line::LineId, GetFocusedRow()) > 0)
    m->addAction((Sys().RightFlag(right::EditLineComment) ? QStringLiteral("修改") : QStringLiteral("查看")) +
                     QStringLiteral("行摘要"),
                 this, [this] { EditLineComment(); });
  const qint64 partner = KeyOf(roles_.partner);
  auto in = [this](std::initializer_list<int> types) {
    for (int t : types)
      if (t == BillType) return true;
    return false;
  };
  // viewers of the header's picked records
  for (ThjLabeledControl* c : LabeledControls(this)) {
    auto* e = qobject_cast<ThjLabeledButtonEdit*>(c);
    const qint64 id = KeyOf(e);
    if (!e || id <= 0) continue;
    const QString f = e->FieldName().toLower();
    std::function<void()> view;
    if (f == QLatin1String("wldw_id")) view = [this, id] { ShowPartnerEditor(-1, id, nullptr, this); };
    else if (f == QLatin1String("jsr_id")) view = [this, id] { ShowEmployeeEditor(-1, id, nullptr, this); };
    else if (f == QLatin1String("dep_id")) view = [this, id] { ShowDepartmentEditor(-1, id, nullptr, this); };
    else if (f == QLatin1String("intostock_id") || f == QLatin1String("outstock_id"))
      view = [this, id] { ShowWarehouseEditor(-1, id, nullptr, this); };
    if (view) m->addAction(QStringLiteral("查看") + e->Caption(), this, view);
  }
  if (goods > 0 && Sys().RightFlag(right::GoodsDistribution))
    m->addAction(QStringLiteral("商品分布"), this, [this, goods] { ShowGoodsDistribution(goods, 1, this); });
  if (goods > 0 && Sys().RightFlag(right::CostVisible) && in({8, 64, 5, 6, 7, 37, 46, 59}))
    m->addAction(QStringLiteral("历史进价"), this, [this, goods, partner] { ShowPriceHistory(0, goods, partner, this); });
  if (goods > 0 && in({4, 65, 1, 2, 3, 40, 44, 60}))
    m->addAction(QStringLiteral("历史售价"), this, [this, goods, partner] { ShowPriceHistory(1, goods, partner, this); });
  if (Sys().SettlementMode == 0 && BillId > 0 && PageMode() == 2) {
    if (in({1, 6, 3, 44}))
      m->addAction(QStringLiteral("收款过程"), this, [this] { ShowPaymentHistory(1, BillId, this); });
    if (in({5, 2, 7, 46}))
      m->addAction(QStringLiteral("付款过程"), this, [this] { ShowPaymentHistory(0, BillId, this); });
  }
  if (bills::LineImportOffered(*this)) m->addAction(QStringLiteral("单据导入"), this, [this] { bills::ImportLines(*this); });
  if (PageMode() == 2 && BillId > 0 && bills::OffersSms(TypeInfo()))
    m->addAction(QStringLiteral("发送短信"), this, [this] { bills::SendBillSms(BillId, this); });
  const bool editable = !IsReadOnly() && (UsableTool(tool::Post) ||
                                          UsableTool(tool::Draft));
  const int row = GetFocusedRow();
  if (editable) {
    m->addAction(QStringLiteral("插入一行"), this, [this] { InsertLine(); });
    m->addAction(QStringLiteral("删除一行"), this, [this] { DeleteLine(); });
  }
  if (editable && row >= 0 && lines_.HasGoods(row) && IsColumnVisible(line::RowTypeName) && LineSet().giftInPopup)
    m->addAction(QStringLiteral("赠品(&F4)"), this, [this] { ToggleGiftRow(); });
  if (row >= 0 && lines_.HasGoods(row)) m->addAction(QStringLiteral("商品信息(&J)"), this, [this] { ShowLineGoods(); });
  // the small buttons of the title bar, left to right, but those the menu
  // offers already (列配置, 单据导入)
  QStringList offered;
  for (QAction* a : m->actions()) offered << QString(a->text()).remove(QLatin1Char('&'));
  std::vector<QToolButton*> shown;
  for (QToolButton* b : titleButtons_)
    if (b->isVisible() && b->isEnabled() && b->objectName() != QLatin1String("btnliepeizhi") &&
        !offered.contains(QString(b->text()).remove(QLatin1Char('&'))))
      shown.push_back(b);
  std::sort(shown.begin(), shown.end(), [](QToolButton* a, QToolButton* b) { return a->x() < b->x(); });
  if (!shown.empty()) m->addSeparator();
  for (QToolButton* b : shown) {
    QPointer<QToolButton> button = b;
    m->addAction(b->text().isEmpty() ? b->toolTip() : b->text(), this, [button] {
      if (button) button->click();
    });
  }
}

std::vector<QWidget*> TfrmBillAbstract::TabStops() const {
  // what takes typing: shown, enabled, not read-only, no mere proxy
  auto stop = [](QWidget* w) {
    if (!(w->focusPolicy() & Qt::TabFocus) || w->focusProxy() || !w->isVisible() || !w->isEnabled()) return false;
    if (auto* l = qobject_cast<QLineEdit*>(w); l && l->isReadOnly()) return false;
    if (auto* n = qobject_cast<QAbstractSpinBox*>(w); n && n->isReadOnly()) return false;
    if (auto* c = qobject_cast<ThjReadOnlyComboBox*>(w); c && c->readOnly()) return false;
    if (qobject_cast<QToolButton*>(w)) return false;  // the title bar's small buttons
    return true;
  };
  // row by row (the editors' rows of the panel), left to right
  auto panelStops = [&](QWidget* panel) {
    std::vector<std::pair<QPoint, QWidget*>> found;
    for (QWidget* w : panel->findChildren<QWidget*>())
      if (stop(w)) {
        const QPoint at = w->mapTo(panel, QPoint(0, 0));
        found.push_back({QPoint(at.x(), (at.y() + bills::kRowHeight / 2) / bills::kRowHeight), w});
      }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
      return a.first.y() != b.first.y() ? a.first.y() < b.first.y() : a.first.x() < b.first.x();
    });
    std::vector<QWidget*> out;
    for (const auto& f : found) out.push_back(f.second);
    return out;
  };
  std::vector<QWidget*> stops = panelStops(header_);
  for (BandedGrid* g : {dbX(), twoGrids_ ? dbX2() : nullptr})
    if (g && g->isVisible() && g->isEnabled()) stops.push_back(g->tableView());
  for (QWidget* w : panelStops(lower_)) stops.push_back(w);
  return stops;
}

bool TfrmBillAbstract::focusNextPrevChild(bool next) {
  const std::vector<QWidget*> stops = TabStops();
  if (stops.empty()) return TfrmXAbstract::focusNextPrevChild(next);
  // right after a dialog its window may not be active again yet: the keys
  // are then where the window keeps them
  QWidget* f = QApplication::focusWidget();
  if (!f || f->window() != window()) f = window()->focusWidget();
  const int n = int(stops.size());
  int at = -1;
  for (int i = 0; i < n && at < 0; ++i)
    if (stops[size_t(i)] == f || (f && stops[size_t(i)]->isAncestorOf(f))) at = i;
  const int to = at < 0 ? (next ? 0 : n - 1) : (at + (next ? 1 : n - 1)) % n;
  stops[size_t(to)]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

bool TfrmBillAbstract::FocusOtherGrid(int grid) {
  if (!twoGrids_) return false;
  BandedGrid* g = grid == 1 ? dbX2() : dbX();
  if (!g->isVisible()) return false;
  g->commitEdit();
  (grid == 1 ? dbX() : dbX2())->commitEdit();
  SelectGrid(grid);
  g->tableView()->setFocus(Qt::OtherFocusReason);
  return true;
}

bool TfrmBillAbstract::GridKeyPress(int grid, QKeyEvent* e) {
  // Ctrl+Down and Ctrl+Up: between the upper and the lower grid
  const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
  if (!twoGrids_ || mods != Qt::ControlModifier || (e->key() != Qt::Key_Down && e->key() != Qt::Key_Up)) return false;
  const int to = e->key() == Qt::Key_Down ? 1 : 0;
  return to != grid && FocusOtherGrid(to);
}

void TfrmBillAbstract::FormKeyDown(QKeyEvent* e) {
  const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
  // Enter in an editor of the header or the panel below moves on, as Tab does
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
    QWidget* f = QApplication::focusWidget();
    if (f && (header_->isAncestorOf(f) || lower_->isAncestorOf(f))) {
      e->accept();
      focusNextPrevChild(true);
      return;
    }
  }
  if (!IsReadOnly() && e->key() == Qt::Key_F4) {
    e->accept();
    ToggleGiftRow();
    return;
  }
  // F5: the focused line's quantity in its other units
  if (!IsReadOnly() && Decl().auxQtyKey && e->modifiers() == Qt::NoModifier && e->key() == Qt::Key_F5 &&
      lines_.HasGoods(GetFocusedRow())) {
    e->accept();
    EnterAuxQty(GetFocusedRow());
    return;
  }
  if (!IsReadOnly() && e->key() == Qt::Key_F7 && Decl().barcodeEntry) {
    // F7 belongs to the barcode box here; its release must not run a hot key too
    e->accept();
    keyTaken_ = Qt::Key_F7;
    ShowBarcodeEntry(true);
    return;
  }
  // F6 on the forms that bind it: the focused line's price page, with the
  // right to change prices (its release is not the draft hot key then)
  if (!IsReadOnly() && Decl().priceKey && mods == Qt::NoModifier && e->key() == Qt::Key_F6 &&
      Sys().RightFlag(right::EditPrices) && lines_.HasGoods(GetFocusedRow())) {
    e->accept();
    keyTaken_ = Qt::Key_F6;
    ChoosePrice(GetFocusedRow());
    return;
  }
  TfrmXAbstract::FormKeyDown(e);
}

void TfrmBillAbstract::FormKeyUp(QKeyEvent* e) {
  if (keyTaken_ != 0 && e->key() == keyTaken_) {
    keyTaken_ = 0;
    e->accept();
    return;
  }
  TfrmXAbstract::FormKeyUp(e);
  if (e->key() == Qt::Key_F6 && e->modifiers() == Qt::NoModifier && On(Option::GoodsPictureKey)) ShowLineGoodsPicture();
}

}  // namespace tovrin
