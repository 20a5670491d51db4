#include "client/queries/opening/TfrmBaseJCZLBYGJ.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTableView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "client/base/BaseEditors.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/Rights.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/shell/ModuleRegistry.h"
#include "common/Error.h"
#include "common/Helpers.h"
#include "platform/data/DataSet.h"
#include "platform/grid/BandedGrid.h"
#include "platform/grid/GridModel.h"

namespace tovrin::queries::opening {

namespace {
const QString kTip = QStringLiteral("提示");
const QString kMime = QStringLiteral("application/x-tovrin-move-rows");
}  // namespace

TfrmBaseJCZLBYGJ::EditorFn& TfrmBaseJCZLBYGJ::EditorRunner() {
  static EditorFn fn = [](const MoveKind& k, qint64 parentId, qint64 id, DataSet* source, QWidget* parent) {
    switch (k.dim) {
      case Dim::Partner: return ShowPartnerEditor(parentId, id, source, parent);
      case Dim::Goods: return ShowGoodsEditor(parentId, id, source, parent);
      case Dim::Employee: return ShowEmployeeEditor(parentId, id, source, parent);
      case Dim::Warehouse: return ShowWarehouseEditor(parentId, id, source, parent);
      case Dim::Department: return ShowDepartmentEditor(parentId, id, source, parent);
    }
    return false;
  };
  return fn;
}

TfrmBaseJCZLBYGJ::TfrmBaseJCZLBYGJ(QWidget* parent) : TfrmQClassPage(Dim::Employee, parent) { Create(); }

void TfrmBaseJCZLBYGJ::FormCreate() {
  TfrmQClassPage::FormCreate();
  for (int i = 0; i < 5; ++i) {
    auto* r = new QRadioButton(QString::fromUtf8(MoveKinds()[size_t(i)].caption), panBillTitle());
    r->setObjectName(QLatin1String(MoveKinds()[size_t(i)].radio));
    r->setChecked(i == kind_);
    connect(r, &QRadioButton::clicked, this, [this, i] { ChooseKind(i); });
    strip()->addWidget(r);
    radios_[size_t(i)] = r;
  }
  AddQuickFind(QString::fromUtf8(Kind().quickFind));
  expandAll_ = new QCheckBox(QStringLiteral("展开所有节点"), panBillTitle());
  expandAll_->setObjectName(QStringLiteral("CheckBox1"));
  connect(expandAll_, &QCheckBox::toggled, this, [this](bool on) {
    if (on) tvMenu()->expandAll();
    else tvMenu()->collapseAll();
  });
  strip()->addWidget(expandAll_);
  strip()->addStretch();
  connect(Tool(QStringLiteral("btnRefurbish")), &QAction::triggered, this, [this] {
    reloadTree();
    RunQuery();
  });
  connect(Tool(QStringLiteral("btnBill")), &QAction::triggered, this, [this] {
    reloadTree();
    RunQuery();
  });
  connect(Tool(QStringLiteral("btnAdd")), &QAction::triggered, this, [this] { btnAddClick(); });
  connect(Tool(QStringLiteral("btncopyAdd")), &QAction::triggered, this, [this] { btncopyAddClick(); });
  connect(Tool(QStringLiteral("btnAddLevel")), &QAction::triggered, this, [this] { btnAddLevelClick(); });
  connect(Tool(QStringLiteral("btnUpdate")), &QAction::triggered, this, [this] { btnUpdateClick(); });
  connect(Tool(QStringLiteral("btnDel")), &QAction::triggered, this, [this] { btnDelClick(); });
  setupColumns();
  // rows are dragged out of the grid onto a node of the tree
  QTableView* view = CurrentGrid()->tableView();
  view->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->viewport()->installEventFilter(this);
  tvMenu()->setAcceptDrops(true);
  tvMenu()->viewport()->setAcceptDrops(true);
  tvMenu()->viewport()->installEventFilter(this);
  connect(CurrentGrid(), &BandedGrid::cellDoubleClicked, this, [this](int, const QString&) { EnterFocusedClass(); });
}

void TfrmBaseJCZLBYGJ::showEvent(QShowEvent* e) {
  TfrmQClassPage::showEvent(e);
  if (shownOnce_) return;
  shownOnce_ = true;
  Tool(QStringLiteral("btnPrint"))->setVisible(false);
  Tool(QStringLiteral("btnBill"))->setText(QStringLiteral("刷新"));
  reloadTree();
}

void TfrmBaseJCZLBYGJ::setupColumns() {
  const MoveKind& k = Kind();
  BandedGrid* g = CurrentGrid();
  g->beginUpdate();
  AddBand(QString(), k.bandWidth, true);
  AddBand(QStringLiteral("band2"), k.bandWidth);
  for (const char* key : {"sonnum", "id", "par_id", "par_jl", "leveal", "candel", "pathName"})
    AddColumn(QLatin1String(key), QLatin1String(key), false, 0, 0);
  for (const MoveColumn& c : k.columns) {
    const bool right = !*c.right || HasRight(QLatin1String(k.module), QLatin1String(c.right), QString::fromUtf8(c.caption));
    GridColumn* col = AddColumn(QString::fromUtf8(c.caption), QLatin1String(c.field), false, right ? c.width : 0,
                                c.firstBand ? 0 : 1);
    if (right && c.startsHidden) {
      col->tag = 110;
      g->setColumnVisible(g->columnIndex(QLatin1String(c.field)), false);
    }
  }
  g->endUpdate();
  g->setFilterRowVisible(true);
  if (QuickFind()) {
    QuickFind()->SetCaption(QString::fromUtf8(k.quickFind));
    QuickFind()->SetText(QString());
  }
}

void TfrmBaseJCZLBYGJ::ChooseKind(int index) {
  if (index < 0 || index >= 5) return;
  kind_ = index;
  radios_[size_t(index)]->setChecked(true);
  nav_ = Navigation{};
  reloadTree();
  setupColumns();
  RunQuery();
}

void TfrmBaseJCZLBYGJ::LoadTreeData() {
  try {
    dmMain().ExecQuery(MoveTreeSql(Kind()), cdsTV());
  } catch (const Error& e) {
    cdsTV().close();
    ShowInfo(kTip, e.message(), this);
  }
}

void TfrmBaseJCZLBYGJ::reloadTree(qint64 select) {
  {
    const QSignalBlocker block(tvMenu());
    ShowTree(true);
    if (!expandAll_->isChecked()) tvMenu()->collapseAll();
    if (tvMenu()->topLevelItemCount() > 0) tvMenu()->topLevelItem(0)->setExpanded(true);
  }
  if (select < 0) return;
  for (QTreeWidgetItemIterator it(tvMenu()); *it; ++it)
    if (TreeNodeId(*it) == select) {
      tvMenu()->setCurrentItem(*it);
      TreeNodeChange(*it);
      return;
    }
}

bool TfrmBaseJCZLBYGJ::RunQuery(const QString& allFilter) {
  const ParamList p = MoveListParams(Kind(), nav_.classId, allFilter, GetOperatorId());
  Params() = p;
  const int focused = GetFocusedRow();
  // the rows keep the order of the packet
  if (Fetch(QStringLiteral("P_JXC_Get_Base"), p) && focused >= 0 && focused < RowCount()) SetFocusedRow(focused);
  Tool(QStringLiteral("btnExit"))->setText(queries::ExitCaption(nav_));
  return true;
}

std::vector<qint64> TfrmBaseJCZLBYGJ::SelectedIds() const {
  std::vector<qint64> ids;
  BandedGrid* g = const_cast<TfrmBaseJCZLBYGJ*>(this)->CurrentGrid();
  if (QItemSelectionModel* s = g->tableView()->selectionModel())
    for (const QModelIndex& i : s->selectedRows()) {
      const int record = g->model()->recordAt(i.row());
      const qint64 id = g->cellValue(QStringLiteral("id"), record).toInt();
      if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
  if (ids.empty() && RowCount() > 0) ids.push_back(FocusedText(QStringLiteral("id")).toLongLong());
  return ids;
}

bool TfrmBaseJCZLBYGJ::MoveSelectedTo(qint64 target) {
  const std::vector<qint64> ids = SelectedIds();
  if (ids.empty()) return false;
  ParamList p;
  p.setValue(QStringLiteral("TableName"), QLatin1String(Kind().table));
  p.setValue(QStringLiteral("par_id"), target);
  p.setValue(QStringLiteral("idStrList"), MoveIdList(ids));
  try {
    dmMain().ExecProc(QStringLiteral("PX_Up_DragDrop"), p);
  } catch (const Error& e) {
    ShowInfo(kTip, e.message(), this);
    return false;
  }
  nav_.classId = target;
  reloadTree(target);
  return true;
}

bool TfrmBaseJCZLBYGJ::eventFilter(QObject* o, QEvent* e) {
  QTableView* view = CurrentGrid()->tableView();
  if (o == view->viewport()) {
    if (e->type() == QEvent::MouseButtonPress) pressAt_ = static_cast<QMouseEvent*>(e)->pos();
    if (e->type() == QEvent::MouseMove) {
      auto* m = static_cast<QMouseEvent*>(e);
      if ((m->buttons() & Qt::LeftButton) && (m->pos() - pressAt_).manhattanLength() >= QApplication::startDragDistance() &&
          RowCount() > 0) {
        auto* drag = new QDrag(view);
        auto* mime = new QMimeData;
        mime->setData(kMime, QByteArray("rows"));
        drag->setMimeData(mime);
        drag->exec(Qt::MoveAction);
        return true;
      }
    }
  } else if (o == tvMenu()->viewport()) {
    if (e->type() == QEvent::DragEnter || e->type() == QEvent::DragMove) {
      auto* d = static_cast<QDragMoveEvent*>(e);
      if (d->mimeData()->hasFormat(kMime)) d->acceptProposedAction();
      return true;
    }
    if (e->type() == QEvent::Drop) {
      auto* d = static_cast<QDropEvent*>(e);
      // a drop beside the nodes does nothing
      if (QTreeWidgetItem* node = tvMenu()->itemAt(d->position().toPoint()); node && d->mimeData()->hasFormat(kMime)) {
        d->acceptProposedAction();
        MoveSelectedTo(TreeNodeId(node));
      }
      return true;
    }
  }
  return TfrmQClassPage::eventFilter(o, e);
}

bool TfrmBaseJCZLBYGJ::allowed(const char* sub, const QString& caption) {
  if (HasRight(QLatin1String(Kind().module), QLatin1String(sub), caption)) return true;
  ShowInfo(kTip, kNoRightText, this);
  return false;
}

void TfrmBaseJCZLBYGJ::btnAddClick() {
  if (!allowed("01", QStringLiteral("添加"))) return;
  const qint64 parent = RowCount() > 0 ? FocusedText(QStringLiteral("par_id")).toLongLong() : 0;
  nav_.classId = parent;
  if (!EditorRunner()(Kind(), parent, 0, nullptr, this)) return;
  if (Kind().dim != Dim::Warehouse) reloadTree();
  RunQuery();
}

void TfrmBaseJCZLBYGJ::btncopyAddClick() {
  if (!allowed("01", QStringLiteral("添加"))) return;
  const qint64 parent = RowCount() > 0 ? FocusedText(QStringLiteral("par_id")).toLongLong() : 0;
  nav_.classId = parent;
  if (!EditorRunner()(Kind(), parent, 0, RowCount() > 0 ? &cdsx() : nullptr, this)) return;
  if (Kind().dim == Dim::Department || Kind().dim == Dim::Employee) reloadTree();
  RunQuery();
}

void TfrmBaseJCZLBYGJ::btnAddLevelClick() {
  if (!allowed("01", QStringLiteral("添加"))) return;
  if (RowCount() > 0) {
    const QString refusal = MoveClassifyRefusal(Kind(), FocusedText(QStringLiteral("leveal")).toInt(),
                                                FocusedText(QStringLiteral("candel")).isEmpty() ? 1 : FocusedText(QStringLiteral("candel")).toInt());
    if (!refusal.isEmpty()) {
      ShowInfo(kTip, refusal, this);
      return;
    }
    const qint64 id = FocusedText(QStringLiteral("id")).toLongLong();
    nav_.classPath = LevelPath(FocusedText(QStringLiteral("par_jl")), id);
    nav_.classId = id;
  }
  if (!EditorRunner()(Kind(), nav_.classId, 0, RowCount() > 0 ? &cdsx() : nullptr, this)) return;
  reloadTree();
  RunQuery();
}

void TfrmBaseJCZLBYGJ::btnUpdateClick() {
  if (!allowed("02", QStringLiteral("修改")) || RowCount() == 0) return;
  const qint64 id = FocusedText(QStringLiteral("id")).toLongLong();
  const qint64 parent = FocusedText(QStringLiteral("par_id")).toLongLong();
  // the edited row's class is the one queried again, its id and path together
  QString path = LevelPath(FocusedText(QStringLiteral("par_jl")), id);
  PathLevelUp(path);
  nav_.classId = parent;
  nav_.classPath = parent > 0 ? path : QString();
  if (EditorRunner()(Kind(), parent, id, nullptr, this)) RunQuery();
}

void TfrmBaseJCZLBYGJ::btnDelClick() {
  if (!allowed("03", QStringLiteral("删除")) || RowCount() == 0) return;
  // every selected row is checked before anything is deleted
  const std::vector<qint64> ids = SelectedIds();
  for (qint64 id : ids) {
    int row = -1;
    for (int r = 0; r < RowCount() && row < 0; ++r)
      if (GetCellValue(QStringLiteral("id"), r).toInt() == id) row = r;
    if (row < 0) continue;
    const QString candel = GetCellValue(QStringLiteral("candel"), row).toString();
    const QString refusal = MoveDeleteRefusal(Kind(), GetCellValue(QStringLiteral("sonnum"), row).toInt(),
                                              candel.isEmpty() ? 1 : candel.toInt());
    if (!refusal.isEmpty()) {
      SetFocusedRow(row);
      ShowInfo(kTip, refusal, this);
      return;
    }
  }
  if (AskChoice(QStringLiteral("确定"), QStringLiteral("您确定要删除选中的数据吗？"),
                {QStringLiteral("确定(&O)"), QStringLiteral("取消(&C)")}, 1, this) != 1)
    return;
  for (qint64 id : ids) {
    ParamList p;
    p.setValue(QStringLiteral("id"), id);
    if (Kind().goods()) p.setValue(QStringLiteral("del"), QStringLiteral("1"));
    try {
      dmMain().ExecProc(QLatin1String(Kind().deleteProc), p);
    } catch (const Error& e) {
      ShowInfo(kTip, e.message(), this);
      RunQuery();
      return;
    }
  }
  RunQuery();
  if (nav_.classId != 0 && (Kind().goods() ? RowCount() == 0 : RowCount() == 1))
    nav_.classId = PathLevelUp(nav_.classPath).toLongLong();
  reloadTree();
  RunQuery();
}

namespace {
const bool kRegistered = [] {
  // the grid stays empty until a kind, a tree node or a refresh asks for rows
  RegisterReport(4017, kMoveTitle, ReportOrder::ShowFirst, [] { return new TfrmBaseJCZLBYGJ; },
                 [](QWidget*) { return true; });
  return true;
}();
}  // namespace

}  // namespace tovrin::queries::opening
