#include "client/bills/pickers/SelectGoods.h"

#include <QAction>
#include <QFrame>
#include <QDate>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTimer>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "client/bills/form/RecordFields.h"
#include "client/bills/pickers/SelectGoodsBatch.h"
#include "client/common/core/AppFiles.h"
#include "client/common/core/CoreHelpers.h"
#include "client/common/core/Rights.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/dialogs/TypeAhead.h"
#include "client/common/dialogs/TfrmGetListType.h"
#include "client/common/pages/fuBase.h"
#include "client/common/pages/fuXAbstract.h"
#include "client/common/picker/BaseEditors.h"
#include "common/AppDir.h"
#include "common/DateUtil.h"
#include "common/IniFile.h"
#include "common/Numbers.h"
#include "common/SqlText.h"
#include "platform/grid/BandedGrid.h"
#include "platform/grid/GridColumnConfig.h"
#include "platform/grid/GridLayout.h"

namespace tovrin::bills {

namespace {

const QString kTip = QStringLiteral("提示");

// Document types whose goods list holds goods of goods type 0 only.
bool GoodsOnlyType(int t) {
  static const int types[] = {10, 11, 12, 13, 14, 15, 16, 35, 36, 37, 38, 39, 40, 44, 45, 46,
                              48, 49, 50, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63};
  for (int x : types)
    if (x == t) return true;
  return false;
}

QString RowKey(qint64 classId) { return QStringLiteral("rowindex") + QString::number(classId); }

// PathLevelUp: removes the last element of "1,6,"; returns the new last one.
QString PathLevelUp(QString& path) {
  QStringList parts = path.split(u',', Qt::SkipEmptyParts);
  if (!parts.isEmpty()) parts.removeLast();
  path = parts.isEmpty() ? QString() : parts.join(u',') + u',';
  return parts.isEmpty() ? QStringLiteral("0") : parts.last();
}

struct PickCol {
  const char* field;
  const char* code;     // goods field code ("" none)
  const char* caption;  // tagged caption (or the default caption of the field)
  int band;
  int width;
  bool offered;         // hidden at first, offered in the column configuration
  const char* right;    // right flags needed ("6010", "6003+6010")
  int option;           // system option needed (0 none)
};

const PickCol kCols[] = {
    {"sonnum", "", "sonnum", 0, 0, false, "", 0},
    {"par_id", "", "sonnum", 0, 0, false, "", 0},
    {"goodsid", "", "goodsid", 0, 0, false, "", 0},
    {"selected", "", "[&CHK&]选择", 0, 50, false, "", 0},
    {"code", "22", "商品编号", 0, 100, false, "", 0},
    {"fullName", "", "商品全名", 0, 100, false, "", 0},
    {"sp_spjm", "23", "商品简名", 1, 100, true, "", 0},
    {"sp_pym", "24", "商品拼音码", 1, 100, true, "", 0},
    {"sp_gg", "25", "规格", 0, 80, false, "", 0},
    {"sp_xh", "26", "型号", 0, 80, false, "", 0},
    {"sp_cd", "27", "产地", 0, 100, true, "", 0},
    {"unitname", "30", "基本单位", 0, 100, true, "", 0},
    {"sp_yxq", "29", "有效期(天)", 0, 100, true, "", 0},
    {"barcode", "31", "条码", 1, 100, true, "", 0},
    {"price", "36", "零售价", 1, 100, true, "", 0},
    {"price1", "37", "预设售价1", 1, 100, true, "", 0},
    {"price2", "38", "预设售价2", 1, 100, true, "", 0},
    {"price3", "39", "预设售价3", 1, 100, true, "", 0},
    {"UnitRate", "33", "辅助单位", 1, 100, true, "", 0},
    {"bz1", "41", "自定义1", 1, 100, true, "", 0},
    {"bz2", "42", "自定义2", 1, 100, true, "", 0},
    {"bz3", "43", "自定义3", 1, 100, true, "", 0},
    {"bz4", "44", "自定义4", 1, 100, true, "", 0},
    {"bz5", "45", "自定义5", 1, 100, true, "", 0},
    {"bz6", "46", "自定义6", 1, 100, true, "", 0},
    {"bz7", "47", "自定义7", 1, 100, true, "", 0},
    {"bz8", "48", "自定义8", 1, 100, true, "", 0},
    {"bz9", "49", "自定义9", 1, 100, true, "", 0},
    {"bz10", "50", "自定义10", 1, 100, true, "", 0},
    {"fzqty", "", "辅助数量", 1, 80, false, "6010", 0},
    {"stockQty", "", "[%NUM%SUM%Q%]库存数量", 1, 80, false, "6010", 0},
    {"stockprice", "", "[%NUM%SUM%Q%]库存单价", 1, 80, true, "6003+6010", 0},
    {"stockTotal", "", "[%NUM%SUM%Q%]库存金额", 1, 80, true, "6003+6010", 0},
    {"xnkcQty", "", "[%NUM%SUM%Q%]虚拟库存数量", 1, 80, false, "6010", 2018},
    {"sp_pizhunwenhao", "55", "批准文号", 1, 100, true, "", 2046},
    {"sp_pizhunwenhaoyouxiaoqizhi", "56", "批准文号有效期至", 1, 100, true, "", 2046},
};

bool FlagsHeld(const QString& rights) {
  for (const QString& r : rights.split(u'+', Qt::SkipEmptyParts))
    if (!Sys().RightFlag(r)) return false;
  return true;
}

}  // namespace

GoodsPickerMemory& GoodsPickerMemory::instance() {
  static GoodsPickerMemory m;
  return m;
}

TfrmSelectGoods::TfrmSelectGoods(const GoodsPickArgs& args, IPickerLines* lines, QWidget* parent)
    : TfrmBaseDialog(parent), args_(args), lines_(lines) {
  setObjectName(QStringLiteral("frmSelectGoods"));
  if (args_.billDate.trimmed().isEmpty()) args_.billDate = FormatDate(Sys().LoginDate);
  SetTitle(QStringLiteral("商品选择"));
  remember_ = ConfigIni().readString(kClientSection, kRememberLevelKey + TfrmBase::GetOperatorId()) ==
              QLatin1String("True");
  if (remember_) {
    classId_ = GoodsPickerMemory::instance().classId;
    classPath_ = GoodsPickerMemory::instance().classPath;
  }
  buildUi();
  buildColumns();
  updateExitCaption();
}

TfrmSelectGoods::~TfrmSelectGoods() {
  if (grid_ && grid_->columnCount() > 0) SaveAutoColWidth(grid_, QStringLiteral("选择商品") + QString::number(args_.billType));
}

void TfrmSelectGoods::buildUi() {
  resize(760, 480);
  auto* top = new QHBoxLayout;
  edSearch_ = new QLineEdit(clientArea());
  edSearch_->setObjectName(QStringLiteral("edSearch"));
  edSearch_->setPlaceholderText(QStringLiteral("编号、名称、拼音码或条码"));
  btnQuery_ = new QPushButton(QStringLiteral("查询"), clientArea());
  btnQuery_->setObjectName(QStringLiteral("btnQuery"));
  btnAdd_ = new QPushButton(QStringLiteral("增加(&A)"), clientArea());
  btnAdd_->setObjectName(QStringLiteral("btnAdd"));
  top->addWidget(edSearch_, 1);
  top->addWidget(btnQuery_);
  top->addWidget(btnAdd_);
  btnClass_ = new QPushButton(QStringLiteral("选中一类"), clientArea());
  btnClass_->setObjectName(QStringLiteral("btnClass"));
  btnClass_->setVisible(HasFeature(args_.options, kGoodsOptChooseClass));
  top->addWidget(btnClass_);
  connect(btnClass_, &QPushButton::clicked, this, [this] { btnClassClick(); });
  auto* btnAll = new QPushButton(QStringLiteral("全选"), clientArea());
  btnAll->setObjectName(QStringLiteral("btnSelectAll"));
  btnAll->setVisible(HasFeature(args_.options, kGoodsOptSelectAll));
  top->addWidget(btnAll);
  connect(btnAll, &QPushButton::clicked, this, [this] {
    for (int r = 0; r < grid_->rowCount(); ++r) TickRow(r, true);
  });
  // the buttons sit beside the query button, the visible ones left to right
  // at 70-pixel steps; the bottom bar of the dialog is not used
  top->addWidget(btnOK());
  top->addWidget(btnExit());
  top->setSpacing(2);
  for (QPushButton* b : {btnQuery_, btnAdd_, btnClass_, btnAll, btnOK(), btnExit()}) b->setFixedWidth(68);
  if (auto* bar = findChild<QFrame*>(QStringLiteral("panButtons"))) bar->hide();
  clientLayout()->addLayout(top);
  grid_ = new BandedGrid(clientArea());
  grid_->setObjectName(QStringLiteral("cxGridDBVi"));
  grid_->setUnbound();
  grid_->setIndicatorWidth(45);
  // row number, "*" on class rows, the arrow on the focused row
  grid_->setNumberedRowIndicator(
      [this](int record) { return grid_->cellValue(QStringLiteral("sonnum"), record).toInt() > 0; });
  clientLayout()->addWidget(grid_, 1);

  btnOK()->setText(QStringLiteral("选中(&S)"));
  btnOK()->setVisible(HasFeature(args_.options, kGoodsOptChoose));
  btnAdd_->setVisible(HasFeature(args_.options, kGoodsOptAdd) && HasRight(FieldKind::Goods, QStringLiteral("01")));

  // Enter in the find box asks the server; Down takes the keys into the list
  connect(edSearch_, &QLineEdit::returnPressed, this, [this] { RunQuery(); });
  connect(btnQuery_, &QPushButton::clicked, this, [this] { RunQuery(); });
  connect(btnAdd_, &QPushButton::clicked, this, [this] {
    const BaseEditorHooks ed = FindBaseEditor(QStringLiteral("sp"));
    if (ed.edit && ed.edit(classId_, 0, nullptr, this)) RunQuery();
  });
  connect(grid_, &BandedGrid::cellDoubleClicked, this, [this](int row, const QString&) { EnterRow(row); });

  // the grid's popup menu: the actions of the buttons shown, then the views
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("pmGoods"));
  for (QPushButton* b : {btnQuery_, btnAdd_, btnClass_, btnAll, btnOK(), btnExit()}) {
    QAction* a = menu->addAction(b->text(), b, &QPushButton::click);
    buttonActions_.push_back({a, b});
  }
  menu->addSeparator();
  actList_ = menu->addAction(QStringLiteral("列表显示"), this, [this] {
    if (listMode_) SetListMode(false);
    else ListDisplay();
  });
  menu->addAction(QStringLiteral("列配置"), this, [this] { ShowGridColumnConfig(grid_, this); });
  actRemember_ = menu->addAction(QString(), this, [this] { SetRememberLevel(!remember_); });
  actRemember_->setText(QStringLiteral("记录层级 ") + (remember_ ? QStringLiteral("√") : QString()));
  connect(menu, &QMenu::aboutToShow, this, [this] {
    for (const auto& [action, button] : buttonActions_) {
      action->setText(button->text());
      action->setVisible(!button->isHidden());
    }
  });
  grid_->tableView()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(grid_->tableView(), &QWidget::customContextMenuRequested, this,
          [this, menu](const QPoint& p) { menu->exec(grid_->tableView()->viewport()->mapToGlobal(p)); });
}

void TfrmSelectGoods::buildColumns() {
  grid_->addBand(QString(), 500, true);
  grid_->addBand(QString(), 500);
  grid_->setBandsShown(false);
  grid_->setFirstBandFrozen(true);
  for (const PickCol& c : kCols) {
    const QString code = QLatin1String(c.code);
    QString caption = QString::fromUtf8(c.caption);
    int width = c.width;
    if (!code.isEmpty()) {
      const QString configured = Sys().BaseFieldCaption(FieldKind::Goods + code);
      if (!configured.isEmpty()) caption = configured;
      if (!HasRight(FieldKind::Goods, code)) width = 0;
    }
    if (QLatin1String(c.field) == QLatin1String("fullName")) caption = Sys().BaseFieldCaption(FieldKind::Goods + "21");
    if (caption.isEmpty()) caption = QStringLiteral("商品全名");
    if (*c.right && !FlagsHeld(QLatin1String(c.right))) width = 0;
    if (c.option && !Sys().SysOption(c.option)) width = 0;
    const bool editable = QLatin1String(c.field) == QLatin1String("selected");
    const int col = grid_->addColumn(caption, QLatin1String(c.field), editable, width, c.band);
    // the current cell stays in the tick column; the goods fields only show
    grid_->column(col).focusable = col <= 3;  // sonnum, par_id, goodsid, selected
    if (c.offered && width > 0) {
      grid_->column(col).tag = 110;
      grid_->setColumnVisible(col, false);
    }
  }
  LoadAutoColWidth(grid_, QStringLiteral("选择商品") + QString::number(args_.billType));
  // class rows in the plain black text style
  grid_->setRowStyle([this](int record) {
    return grid_->cellValue(QStringLiteral("sonnum"), record).toInt() > 0 ? TfrmXAbstract::ClassRowStyle() : GridRowStyle();
  });
}

void TfrmSelectGoods::updateExitCaption() {
  btnExit()->setText(classId_ == 0 ? QStringLiteral("退出(&C)") : QStringLiteral("返回(&C)"));
}

void TfrmSelectGoods::PrepareQuery(bool intoClass) {
  const QString op = TfrmBase::GetOperatorId();
  const int t = args_.billType;
  params_.clear();
  QString queryType = QStringLiteral("XZSPALL");
  FilterString filter;
  filter.add(QStringLiteral("djtype"), qint64(t));
  if (t == 56 || t == 57 || t == 58) queryType = QStringLiteral("SWCK");
  const qint64 custody = t == 36 ? 1 : (args_.warehouseId < 0 ? -args_.warehouseId : 0);
  if (custody > 0) {
    queryType = QStringLiteral("QTKC");
    filter.add(QStringLiteral("typeid"), custody);
    FilterString dw;
    dw.add(QStringLiteral("issub"), qint64(1)).add(QStringLiteral("id"), args_.partnerId).addRaw(QStringLiteral("czy_id"), op);
    params_.setValue(QStringLiteral("wldwStr"), dw.text());
  }
  params_.setValue(QStringLiteral("QueryType"), queryType);
  params_.setValue(QStringLiteral("Filter"), filter.text());

  FilterString goods;
  goods.add(QStringLiteral("isstop"), qint64(0)).addRaw(QStringLiteral("czy_id"), op);
  const QString search = edSearch_->text().trimmed();
  if (!args_.barcode.isEmpty()) {
    goods.add(QStringLiteral("barcode"), args_.barcode);  // typed text: escaped
  } else if (search.isEmpty() || intoClass) {
    if (listMode_) {
      goods.add(QStringLiteral("isList"), qint64(1));
      if (listClassId_ > 0) goods.add(QStringLiteral("par_id"), listClassId_);
    } else {
      goods.add(QStringLiteral("par_id"), classId_);
    }
  } else {
    goods.add(QStringLiteral("allfilter"), search);  // typed text: escaped
    if (Sys().SysOption(2061) && args_.partnerId > 0) goods.add(QStringLiteral("duifangbianhao"), args_.partnerId);
  }
  if (GoodsOnlyType(t)) goods.add(QStringLiteral("sptype"), qint64(0));
  if (t == 73) goods.add(QStringLiteral("costmode"), qint64(1));
  params_.setValue(QStringLiteral("goodsStr"), goods.text());
  FilterString ck;
  ck.add(QStringLiteral("id"), args_.warehouseId).addRaw(QStringLiteral("czy_id"), op);
  params_.setValue(QStringLiteral("ckStr"), ck.text());
}

void TfrmSelectGoods::RunQuery(bool intoClass) {
  PrepareQuery(intoClass);
  grid_->setRowCount(0);
  result_.setFiltered(false);  // the exact-code filter holds for the first query only
  dmMain().ExecProcQuery(kGoodsProc, params_, result_);
  const QString search = edSearch_->text().trimmed();
  if (!shownOnce_ && !search.isEmpty() && args_.barcode.isEmpty() && result_.recordCount() > 1) {
    // an exact code hit wins over the other search hits
    result_.setFilter(QStringLiteral("sonnum = 0 and code=") + QuotedStr(search));
    result_.setFiltered(true);
    if (result_.recordCount() != 1) result_.setFiltered(false);
  }
  GridLoadOptions opt;
  opt.blankZeros = false;
  grid_->beginUpdate();
  grid_->loadDataSet(result_, opt);
  for (int r = 0; r < grid_->rowCount(); ++r) grid_->setCellValue(QStringLiteral("selected"), r, Value(false));
  grid_->endUpdate();
  refocusRow();
  if (result_.recordCount() == 1) TickRow(0, true);
  updateExitCaption();
}

void TfrmSelectGoods::rememberRow() {
  if (grid_->rowCount() > 0) GoodsPickerMemory::instance().rowIndex.setValue(RowKey(classId_), qint64(grid_->focusedRow()));
}

void TfrmSelectGoods::refocusRow() {
  const qint64 r = GoodsPickerMemory::instance().rowIndex.value(RowKey(classId_), QStringLiteral("0")).toLongLong();
  grid_->setFocusedRow(r >= 0 && r < grid_->rowCount() ? int(r) : 0);
}

qint64 TfrmSelectGoods::rowId(int row, const char* field) const {
  return grid_->cellValue(QLatin1String(field), row).toInt();
}

void TfrmSelectGoods::TickRow(int row, bool on) { grid_->setCellValue(QStringLiteral("selected"), row, Value(on)); }
bool TfrmSelectGoods::RowTicked(int row) const { return grid_->cellValue(QStringLiteral("selected"), row).toBool(); }
int TfrmSelectGoods::TickedCount() const {
  int n = 0;
  for (int r = 0; r < grid_->rowCount(); ++r) n += RowTicked(r) ? 1 : 0;
  return n;
}

void TfrmSelectGoods::SetRememberLevel(bool on) {
  remember_ = on;
  ConfigIni().writeString(kClientSection, kRememberLevelKey + TfrmBase::GetOperatorId(),
                          on ? QStringLiteral("True") : QString());
  ConfigIni().save();
  actRemember_->setText(QStringLiteral("记录层级 ") + (on ? QStringLiteral("√") : QString()));
}

void TfrmSelectGoods::EnterRow(int row) {
  if (row < 0 || row >= grid_->rowCount()) return;
  grid_->setFocusedRow(row);
  if (rowId(row, "sonnum") > 0) {
    rememberRow();
    const qint64 id = rowId(row, "goodsid");
    QString path;
    if (result_.locate(QStringLiteral("goodsid"), {Value(id)})) {
      path = FieldText(result_, QStringLiteral("par_jl"));  // the path down to the class itself
      if (FieldInt(result_, QStringLiteral("sp_sptype")) == 0 && FieldInt(result_, QStringLiteral("sptype")) == 0) {
        GoodsPickerMemory::instance().classId = id;
        GoodsPickerMemory::instance().classPath = path;
      }
    }
    classId_ = id;
    classPath_ = path;
    RunQuery(true);
    return;
  }
  TickRow(row, true);
  btnOKClick();
}

void TfrmSelectGoods::btnExitClick() {
  if (!listMode_ && grid_->rowCount() > 0 && !classPath_.isEmpty() &&
      rowId(grid_->focusedRow(), "par_id") != 0) {
    rememberRow();
    classId_ = PathLevelUp(classPath_).toLongLong();
    RunQuery(true);
    grid_->setFocus();
    return;
  }
  TfrmBaseDialog::btnExitClick();
}

void TfrmSelectGoods::keyPressEvent(QKeyEvent* e) {
  // Esc does what the exit button does: up a class while the list shows one
  // below the top, else the picker closes
  if (e->key() == Qt::Key_Escape) {
    btnExitClick();
    return;
  }
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && edSearch_->hasFocus()) return;  // the find box's own
  if (edSearch_->hasFocus() && e->key() == Qt::Key_Down && e->modifiers() == Qt::NoModifier) {
    grid_->setFocus();
    return;
  }
  // the other arrows and page keys walk the list, the text stays to be typed on
  if (edSearch_->hasFocus() && grid_->moveFocusedRowByKey(e)) return;
  if (grid_->tableView()->hasFocus()) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
      EnterRow(grid_->focusedRow());
      return;
    }
    // text typed in the list goes on in the find box (Space ticks the row)
    const QString text = e->text();
    if (!text.isEmpty() && text.at(0).isPrint() && text != QStringLiteral(" ") &&
        !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      edSearch_->setFocus();
      edSearch_->deselect();
      edSearch_->end(false);
      edSearch_->insert(text);
      return;
    }
  }
  TfrmBaseDialog::keyPressEvent(e);
}

void TfrmSelectGoods::SetListMode(bool on, qint64 listClass) {
  listMode_ = on;
  listClassId_ = on ? listClass : 0;
  actList_->setText(on ? QStringLiteral("层级显示") : QStringLiteral("列表显示"));
  RunQuery(true);
}

void TfrmSelectGoods::ListDisplay() {
  if (grid_->rowCount() == 0) return;
  const int row = grid_->focusedRow();
  const qint64 id = rowId(row, "goodsid");
  const int choice = SelectListType(int(id), grid_->cellValue(QStringLiteral("fullName"), row).toString(), this);
  if (choice < 0) return;
  if (choice > 0 && rowId(row, "sonnum") == 0) {
    ShowInfo(kTip, kListOnlyClass, this);
    return;
  }
  SetListMode(true, choice);
}

void TfrmSelectGoods::btnOKClick() {
  if (grid_->rowCount() == 0) return;
  const qint64 focusedGoods = rowId(grid_->focusedRow(), "goodsid");
  if (!result_.locate(QStringLiteral("goodsid"), {Value(focusedGoods)})) return;
  if (TickedCount() == 0) {
    ShowInfo(kTip, kChooseGoods, this);
    return;
  }
  const bool goodsType0 = FieldInt(result_, QStringLiteral("sp_sptype")) == 0 && FieldInt(result_, QStringLiteral("sptype")) == 0;
  WriteBack();
  rememberRow();
  if (goodsType0) {
    GoodsPickerMemory::instance().classId = classId_;
    GoodsPickerMemory::instance().classPath = classPath_;
  }
  TfrmBaseDialog::btnOKClick();
}

void TfrmSelectGoods::btnClassClick() {
  const int row = grid_->rowCount() > 0 ? grid_->focusedRow() : -1;
  if (row >= 0 && rowId(row, "sonnum") > 0) {
    // the focused class row alone, written as a ticked class
    for (int r = 0; r < grid_->rowCount(); ++r) TickRow(r, r == row);
    btnOKClick();
    return;
  }
  const qint64 cls = listMode_ ? listClassId_ : classId_;
  if (cls <= 0) {
    ShowInfo(kTip, kChooseClass, this);
    return;
  }
  startRow_ = std::max(0, lines_->FocusedRow());
  std::vector<qint64> ids;
  appendClassGoods(cls, ids);
  writeIds(ids, true);
  rememberRow();
  TfrmBaseDialog::btnOKClick();
}

bool TfrmSelectGoods::Execute() {
  shownOnce_ = true;
  if (HasDialogAnswerer()) {
    QStringList codes;
    for (int r = 0; r < grid_->rowCount(); ++r) codes << grid_->cellValue(QStringLiteral("code"), r).toString();
    const DialogAnswer a = AnswerDialog(AskedDialog{QStringLiteral("selectgoods"), windowTitle(), edSearch_->text(), codes, 0, codes});
    if (a.button == 0 && a.texts.isEmpty()) return false;
    for (int r = 0; r < grid_->rowCount(); ++r) TickRow(r, false);
    if (a.texts.isEmpty()) {
      if (a.button >= 1 && a.button <= grid_->rowCount()) {
        TickRow(a.button - 1, true);
        grid_->setFocusedRow(a.button - 1);
      }
    } else {
      for (int r = 0; r < grid_->rowCount(); ++r)
        if (a.texts.contains(codes[r])) {
          TickRow(r, true);
          grid_->setFocusedRow(r);
        }
    }
    btnOKClick();
    return Confirmed();
  }
  // the keys start in the find box when it is empty, in the list otherwise
  // (what is typed there goes on in the find box)
  if (!edSearch_->text().trimmed().isEmpty() && grid_->rowCount() > 0) {
    grid_->setFocus();
    exec();
    return Confirmed();
  }
  edSearch_->setFocus();
  // the window's activation selects the text: what is typed next goes after it
  QTimer::singleShot(0, edSearch_, [this] {
    edSearch_->deselect();
    edSearch_->end(false);
  });
  exec();
  return Confirmed();
}

// ------------------------------------------------------------ entry points

namespace {
GoodsPickArgs PickArgs(const PageFeatureSet& options, int billType, qint64 warehouseId, qint64 partnerId,
                       bool batchOnAdd, const QString& billDate) {
  GoodsPickArgs a;
  a.options = options;
  a.billType = billType;
  a.warehouseId = warehouseId;
  a.partnerId = partnerId;
  a.batchOnAdd = batchOnAdd;
  a.billDate = billDate;
  return a;
}
}  // namespace

bool SelectGoods(PageFeatureSet& options, int billType, qint64 warehouseId, IPickerLines* lines,
                 const QString& searchText, qint64 partnerId, bool batchOnAdd, const QString& billDate,
                 Money defaultDiscount, bool notify) {
  if (!lines) return false;
  GoodsPickArgs a = PickArgs(options, billType, warehouseId, partnerId, batchOnAdd, billDate);
  a.searchText = searchText;
  a.defaultDiscount = defaultDiscount;
  a.notify = notify;
  auto dlg = MakeTypeAheadDialog<TfrmSelectGoods>(a, lines);
  dlg->edSearch()->setText(searchText);
  dlg->RunQuery();
  if (dlg->Result().recordCount() == 1 && !searchText.trimmed().isEmpty() &&
      dlg->grid()->cellValue(QStringLiteral("sonnum"), 0).toInt() == 0)
    return dlg->WriteSingle();
  return dlg->Execute();
}

bool SelectGoodsByCode(PageFeatureSet& options, int billType, qint64 warehouseId, IPickerLines* lines,
                       const QString& code, qint64 partnerId, bool batchOnAdd, const QString& billDate) {
  if (!lines || code.trimmed().isEmpty()) return false;
  GoodsPickArgs a = PickArgs(options, billType, warehouseId, partnerId, batchOnAdd, billDate);
  a.notify = true;
  a.barcode = code;
  auto dlg = MakeTypeAheadDialog<TfrmSelectGoods>(a, lines);
  dlg->RunQuery();
  const int n = dlg->Result().recordCount();
  if (n == 0) {
    ShowInfo(kTip, kNoSuchBarcode);
    return false;
  }
  if (n == 1) {
    if (dlg->grid()->cellValue(QStringLiteral("sonnum"), 0).toInt() > 0) {
      ShowInfo(kTip, kBarcodeIsClass);
      return false;
    }
    return dlg->WriteSingle();
  }
  return dlg->Execute();
}

}  // namespace tovrin::bills
