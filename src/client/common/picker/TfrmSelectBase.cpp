#include "client/common/picker/TfrmSelectBase.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSplitter>
#include <QTableView>
#include <QTreeWidget>

#include "client/common/core/Rights.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/picker/BaseEditors.h"
#include "common/Error.h"
#include "platform/grid/BandedGrid.h"
#include "platform/grid/CaptionTags.h"

namespace tovrin {

namespace {

const QString kNoRight = QStringLiteral("你没有该操作权限！");

struct ColumnDef {
  const char* field;
  QString caption;  // tagged; a leading '#' is replaced by the kind's caption
  int width;
};

std::vector<ColumnDef> columnsOf(PickerGroup g) {
  std::vector<ColumnDef> c = {{"code", "#编号", 100}, {"fullname", "#全名", 200}, {"name", "[%F%]#简名", 100}};
  switch (g) {
    case PickerGroup::Partner:
      c.insert(c.end(), {{"contact", "联系人", 80}, {"tel", "电话", 100}, {"sjhm", "[%F%]手机", 100},
                         {"address", "地址", 180}, {"ystotal", "[%M%]应收款", 90}, {"yftotal", "[%M%]应付款", 90}});
      break;
    case PickerGroup::Employee:
      c.insert(c.end(), {{"bmname", "部门", 100}, {"tel", "电话", 100}});
      break;
    case PickerGroup::Goods:
      c.insert(c.end(), {{"gg", "规格", 80}, {"xh", "型号", 80}, {"unitName", "单位", 60}, {"stockQty", "[%Q%]库存", 80}});
      break;
    case PickerGroup::Account:
      c.insert(c.end(), {{"Total", "[%M%]余额", 100}});
      break;
    case PickerGroup::Plain:
      c.insert(c.end(), {{"address", "地址", 160}, {"comment", "[%F%]备注", 160}});
      break;
  }
  c.push_back({"pym", "[%F%]拼音码", 80});
  return c;
}

}  // namespace

TfrmSelectBase::TfrmSelectBase(std::unique_ptr<TBaseList> list, const SelectBaseFlags& flags, QWidget* parent)
    : TfrmBaseDialog(parent), list_(std::move(list)), flags_(flags) {
  setObjectName("frmSelectBase");
  SetTitle(QStringLiteral("请选择"));
  lbltitle()->setText(QStringLiteral("请选择") + list_->kind().caption);
  resize(900, 540);

  auto* top = new QHBoxLayout;
  auto* lb = new QLabel(QStringLiteral("查找:"), clientArea());
  edFilter_ = new QLineEdit(clientArea());
  edFilter_->setObjectName("edFilter");
  edFilter_->setPlaceholderText(QStringLiteral("编号、名称或拼音首字母"));
  edFilter_->installEventFilter(this);
  btnQuery_ = new QPushButton(QStringLiteral("查询"), clientArea());
  btnQuery_->setObjectName("btnQuery");
  btnQuery_->setAutoDefault(false);
  top->addWidget(lb);
  top->addWidget(edFilter_, 1);
  top->addWidget(btnQuery_);
  clientLayout()->addLayout(top);

  splitter_ = new QSplitter(Qt::Horizontal, clientArea());
  tvClass_ = new QTreeWidget(splitter_);
  tvClass_->setObjectName("tvClass");
  tvClass_->setHeaderHidden(true);
  grid_ = new BandedGrid(splitter_);
  grid_->setObjectName("dbGrid");
  grid_->tableView()->installEventFilter(this);
  splitter_->addWidget(tvClass_);
  splitter_->addWidget(grid_);
  splitter_->setStretchFactor(1, 1);
  splitter_->setSizes({180, 620});
  clientLayout()->addWidget(splitter_, 1);

  // 选中(&S) is the dialog's OK button; the other buttons stand before it
  btnOK()->setText(QStringLiteral("选中(&S)"));
  auto* bl = qobject_cast<QHBoxLayout*>(btnOK()->parentWidget()->layout());
  auto make = [&](const char* name, const QString& text) {
    auto* b = new QPushButton(text, btnOK()->parentWidget());
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    bl->insertWidget(bl->indexOf(btnOK()), b);
    return b;
  };
  btnAdd_ = make("btnAdd", QStringLiteral("增加"));
  btnUpdate_ = make("btnUpdate", QStringLiteral("修改"));
  btnDel_ = make("btnDel", QStringLiteral("删除"));
  btnAll_ = make("btnAll", QStringLiteral("全选"));
  btnClass_ = make("btnClass", QStringLiteral("选中一类"));

  connect(edFilter_, &QLineEdit::textEdited, this, [this] { ShowList(); });
  connect(btnQuery_, &QPushButton::clicked, this, [this] { Query(); });
  connect(tvClass_, &QTreeWidget::currentItemChanged, this, [this] { ShowList(); });
  connect(grid_, &BandedGrid::cellDoubleClicked, this, [this](int, const QString&) { btnOKClick(); });
  // a double click on a class takes it where classes may be chosen
  connect(tvClass_, &QTreeWidget::itemDoubleClicked, this, [this] {
    if (flags_.cls) btnClassClick();
  });
  connect(btnClass_, &QPushButton::clicked, this, [this] { btnClassClick(); });
  connect(btnAll_, &QPushButton::clicked, this, [this] { btnAllClick(); });
  connect(btnAdd_, &QPushButton::clicked, this, [this] { btnAddClick(); });
  connect(btnUpdate_, &QPushButton::clicked, this, [this] { btnUpdateClick(); });
  connect(btnDel_, &QPushButton::clicked, this, [this] { btnDelClick(); });

  edFilter_->setText(list_->loadedFilter());
  buildTree();
  buildColumns();
  ShowList();
  updateButtons();
}

TfrmSelectBase::~TfrmSelectBase() = default;

void TfrmSelectBase::FormShow() {
  TfrmBaseDialog::FormShow();
  edFilter_->setFocus();
  edFilter_->selectAll();
}

void TfrmSelectBase::SetFilterText(const QString& text) {
  edFilter_->setText(text);
  ShowList();
}

bool TfrmSelectBase::allowed(const QString& sub, const QString& caption) const {
  const QString module = list_->kind().module;
  return module.isEmpty() || HasRight(module, sub, caption);
}

void TfrmSelectBase::updateButtons() {
  const BaseEditorHooks ed = FindBaseEditor(list_->kind().editor);
  const bool hasTree = tvClass_->topLevelItemCount() > 0 && tvClass_->topLevelItem(0)->childCount() > 0;
  btnOK()->setVisible(flags_.one);
  btnClass_->setVisible(flags_.cls && hasTree);
  btnAll_->setVisible(flags_.all);
  btnAdd_->setVisible(flags_.add && ed.edit && allowed(QStringLiteral("01"), QStringLiteral("添加")));
  btnUpdate_->setVisible(flags_.update && ed.edit && allowed(QStringLiteral("02"), QStringLiteral("修改")));
  btnDel_->setVisible(flags_.del && ed.remove && allowed(QStringLiteral("03"), QStringLiteral("删除")));
}

void TfrmSelectBase::buildTree() {
  const qint64 current = CurrentClassId();
  tvClass_->clear();
  auto* root = new QTreeWidgetItem(tvClass_, {QStringLiteral("全部") + list_->kind().caption});
  root->setData(0, Qt::UserRole, qint64(0));
  QHash<qint64, QTreeWidgetItem*> items;
  items.insert(0, root);
  items.insert(list_->kind().underAccount, root);
  DataSet& t = list_->tree();
  const int nameField = t.active() ? t.fieldIndex(QStringLiteral("fullname")) : -1;
  const int parField = t.active() ? t.fieldIndex(QStringLiteral("par_id")) : -1;
  // the account lists show only the classes that hold some of their accounts
  QSet<qint64> used;
  const bool pruned = list_->kind().group == PickerGroup::Account;
  if (pruned && list_->rows().active()) {
    const int parF = list_->rows().fieldIndex(QStringLiteral("par_id"));
    for (int r : list_->Members(QString())) {
      qint64 p = parF >= 0 ? list_->rows().cell(r, parF).toInt() : 0;
      for (int depth = 0; p > 0 && depth < 32 && !used.contains(p); ++depth) {
        used.insert(p);
        const int tr = list_->ClassRecord(p);
        p = tr >= 0 && parField >= 0 ? t.cell(tr, parField).toInt() : 0;
      }
    }
  }
  for (const auto& [record, depth] : list_->TreeOrder()) {
    (void)depth;
    const qint64 id = list_->ClassId(record);
    if (pruned && !used.contains(id)) continue;
    const qint64 par = parField >= 0 ? t.cell(record, parField).toInt() : 0;
    QTreeWidgetItem* parent = items.value(par, root);
    auto* item = new QTreeWidgetItem(parent, {nameField >= 0 ? t.cellText(record, nameField).trimmed() : QString()});
    item->setData(0, Qt::UserRole, id);
    items.insert(id, item);
  }
  tvClass_->expandAll();
  tvClass_->setVisible(root->childCount() > 0);
  tvClass_->setCurrentItem(items.value(current, root));
}

qint64 TfrmSelectBase::CurrentClassId() const {
  const QTreeWidgetItem* it = tvClass_->currentItem();
  return it ? it->data(0, Qt::UserRole).toLongLong() : 0;
}

void TfrmSelectBase::SelectClass(qint64 classId) {
  QTreeWidgetItemIterator it(tvClass_);
  for (; *it; ++it)
    if ((*it)->data(0, Qt::UserRole).toLongLong() == classId) {
      tvClass_->setCurrentItem(*it);
      return;
    }
}

void TfrmSelectBase::buildColumns() {
  DataSet& rows = list_->rows();
  if (columnsBuilt_ || !rows.active()) return;
  columnsBuilt_ = true;
  grid_->setUnbound();
  grid_->addBand(QString(), 500, true);
  grid_->setBandsShown(false);
  for (const ColumnDef& c : columnsOf(list_->kind().group)) {
    if (rows.fieldIndex(QString::fromUtf8(c.field)) < 0) continue;
    QString caption = c.caption;
    caption.replace(u'#', list_->kind().caption);
    const int width = std::max(c.width, MinColumnWidth(ParseCaptionTags(caption).caption));
    grid_->addColumn(caption, QString::fromUtf8(c.field), false, width, 0);
  }
  grid_->setReadOnly(true);
  grid_->setFooterVisible(false);
}

void TfrmSelectBase::ShowList() {
  buildColumns();
  shown_ = list_->Members(edFilter_->text(), CurrentClassId());
  DataSet& rows = list_->rows();
  grid_->beginUpdate();
  grid_->setRowCount(int(shown_.size()));
  const QStringList fields = grid_->fieldList();
  for (int f = 0; f < fields.size(); ++f) {
    const int src = rows.fieldIndex(fields[f]);
    if (src < 0) continue;
    for (int row = 0; row < int(shown_.size()); ++row) grid_->setCellValue(fields[f], row, rows.cell(shown_[row], src));
  }
  grid_->endUpdate();
  if (!shown_.empty()) grid_->setFocusedRow(0);
}

bool TfrmSelectBase::reload(const QString& filter, bool withTree) {
  try {
    if (withTree) list_->LoadTree();
    list_->Load(filter);
  } catch (const Error& e) {
    ShowInfo(QStringLiteral("提示"), e.message(), this);
    return false;
  }
  buildTree();
  ShowList();
  updateButtons();
  return true;
}

void TfrmSelectBase::Query() { reload(edFilter_->text()); }

int TfrmSelectBase::RecordOfRow(int row) const { return row >= 0 && row < int(shown_.size()) ? shown_[row] : -1; }

int TfrmSelectBase::focusedRecord() { return RecordOfRow(grid_->focusedRow()); }

void TfrmSelectBase::FocusRecordId(qint64 id) {
  for (int row = 0; row < int(shown_.size()); ++row)
    if (list_->Text(shown_[row], QStringLiteral("id")).toLongLong() == id) {
      grid_->setFocusedRow(row);
      return;
    }
}

void TfrmSelectBase::btnOKClick() {
  if (!flags_.one) return;
  const int record = focusedRecord();
  if (record < 0) return;
  const QString refusal = list_->Refusal(record);
  if (!refusal.isEmpty()) {
    ShowInfo(QStringLiteral("提示"), refusal, this);
    return;
  }
  selected_ = list_->InfoOfRow(record);
  TfrmBaseDialog::btnOKClick();
}

void TfrmSelectBase::btnClassClick() {
  if (!flags_.cls) return;
  const qint64 id = CurrentClassId();
  if (id == 0) return;  // the top is no class; 全选 takes everything
  DataSet& t = list_->tree();
  const int idField = t.fieldIndex(QStringLiteral("id"));
  for (int r = 0; idField >= 0 && r < t.recordCount(); ++r)
    if (t.cell(r, idField).toInt() == id) {
      selected_ = list_->InfoOfClass(r);
      TfrmBaseDialog::btnOKClick();
      return;
    }
}

void TfrmSelectBase::btnAllClick() {
  if (!flags_.all) return;
  selected_ = list_->InfoOfAll();
  TfrmBaseDialog::btnOKClick();
}

void TfrmSelectBase::btnAddClick() {
  const BaseEditorHooks ed = FindBaseEditor(list_->kind().editor);
  if (!ed.edit) return;
  if (!allowed(QStringLiteral("01"), QStringLiteral("添加"))) {
    ShowInfo(QStringLiteral("提示"), kNoRight, this);
    return;
  }
  qint64 newId = 0;
  bool saved = false;
  try {
    saved = ed.edit(CurrentClassId(), 0, &newId, this);
  } catch (const Error& e) {
    ShowInfo(QStringLiteral("提示"), e.message(), this);
  }
  if (!saved) return;
  // the new record shows whatever the search box holds
  edFilter_->clear();
  if (reload(QString(), true) && newId > 0) FocusRecordId(newId);
}

void TfrmSelectBase::btnUpdateClick() {
  const BaseEditorHooks ed = FindBaseEditor(list_->kind().editor);
  const int record = focusedRecord();
  if (!ed.edit || record < 0) return;
  if (!allowed(QStringLiteral("02"), QStringLiteral("修改"))) {
    ShowInfo(QStringLiteral("提示"), kNoRight, this);
    return;
  }
  const qint64 id = list_->Text(record, QStringLiteral("id")).toLongLong();
  const qint64 parent = list_->Text(record, QStringLiteral("par_id")).toLongLong();
  bool saved = false;
  try {
    saved = ed.edit(parent, id, nullptr, this);
  } catch (const Error& e) {
    ShowInfo(QStringLiteral("提示"), e.message(), this);
  }
  if (saved && reload(list_->loadedFilter(), true)) FocusRecordId(id);
}

void TfrmSelectBase::btnDelClick() {
  const BaseEditorHooks ed = FindBaseEditor(list_->kind().editor);
  const int record = focusedRecord();
  if (!ed.remove || record < 0) return;
  if (!allowed(QStringLiteral("03"), QStringLiteral("删除"))) {
    ShowInfo(QStringLiteral("提示"), kNoRight, this);
    return;
  }
  if (list_->Text(record, QStringLiteral("sonnum")).toLongLong() > 0) {
    ShowInfo(QStringLiteral("提示"), QStringLiteral("此记录为一个节点，不能删除！"), this);
    return;
  }
  if (AskChoice(QStringLiteral("确定"), QStringLiteral("您确定要删除选中的数据吗？"),
                {QStringLiteral("确定(&O)"), QStringLiteral("取消(&C)")}, 1, this) != 1)
    return;
  try {
    ed.remove(list_->Text(record, QStringLiteral("id")).toLongLong());
  } catch (const Error& e) {
    ShowInfo(QStringLiteral("提示"), e.message(), this);
    return;
  }
  reload(list_->loadedFilter(), true);
}

bool TfrmSelectBase::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (watched == edFilter_) {
      if (enter) {
        // a new text asks the server; the same text takes the current row
        if (edFilter_->text().trimmed() != list_->loadedFilter()) Query();
        else if (!shown_.empty() && flags_.one) btnOKClick();
        else grid_->tableView()->setFocus();
        return true;
      }
      // the arrows and page keys walk the list, the text stays to be typed on
      if (grid_->moveFocusedRowByKey(k)) return true;
    } else if (watched == grid_->tableView() && enter) {
      btnOKClick();
      return true;
    }
  }
  return TfrmBaseDialog::eventFilter(watched, event);
}

}  // namespace tovrin
