#include "client/base/BaseEditors.h"

#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <limits>
#include <QToolButton>
#include <QVBoxLayout>

#include "client/common/controls/EditorBinding.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/SysSettings.h"
#include "client/common/dialogs/MessageBox.h"
#include "common/Error.h"
#include "common/Pinyin.h"
#include "platform/data/DataSet.h"
#include "platform/grid/GridParts.h"

namespace tovrin {

namespace base {

namespace {

enum class Ctl { Text, Money, Spin, Combo, Check, Pick, Memo };

struct FieldDecl {
  const char* name;      // parameter name
  QString caption;       // literal caption, or "#NN": the kind's field caption NN
  Ctl ctl = Ctl::Text;
  int tab = 0;
  QString pick;          // picker kind of a Pick
  const char* display = "";  // display field of a Pick
  QStringList items;     // Combo
  int max = 0;           // Spin
};

FieldDecl F(const char* name, const QString& caption, Ctl ctl = Ctl::Text, int tab = 0) {
  FieldDecl f;
  f.name = name;
  f.caption = caption;
  f.ctl = ctl;
  f.tab = tab;
  return f;
}
FieldDecl Pick(const char* name, const QString& caption, const QString& kind, const char* display, int tab = 0) {
  FieldDecl f = F(name, caption, Ctl::Pick, tab);
  f.pick = kind;
  f.display = display;
  return f;
}
FieldDecl Combo(const char* name, const QString& caption, const QStringList& items, int tab = 0) {
  FieldDecl f = F(name, caption, Ctl::Combo, tab);
  f.items = items;
  return f;
}
FieldDecl Spin(const char* name, const QString& caption, int max, int tab = 0) {
  FieldDecl f = F(name, caption, Ctl::Spin, tab);
  f.max = max;
  return f;
}

QString captionOf(BaseKind kind, const QString& caption) {
  if (!caption.startsWith(u'#')) return caption;
  return Sys().BaseFieldCaption(KindInfo(kind).fieldKind + caption.mid(1));
}

std::vector<FieldDecl> ownFields(BaseKind kind);

// Every kind: the class a new record goes below (any record of the kind:
// a record that gets members becomes a class) and the switch that makes
// the new record a class of its own (goods: without units).
std::vector<FieldDecl> fieldsOf(BaseKind kind) {
  std::vector<FieldDecl> f = ownFields(kind);
  FieldDecl parent = Pick("PAR_ID", "上级分类", KindInfo(kind).group, "par_Name");
  f.insert(f.begin() + 4, parent);
  f.insert(f.begin() + 5, F("asClass", "作为分类", Ctl::Check));
  return f;
}

std::vector<FieldDecl> ownFields(BaseKind kind) {
  switch (kind) {
    case BaseKind::Goods: {
      std::vector<FieldDecl> f = {
          F("code", "#22"), F("fullname", "#21"), F("name", "#23"), F("pym", "#24"), F("gg", "#25"), F("xh", "#26"),
          F("addr", "#27"), Spin("yxqNum", "#29", 99999), Combo("costmode", "成本算法", CostMethodNames()),
          Combo("sptype", "商品类型", GoodsTypeNames()), F("isPici", "按批次管理", Ctl::Check),
          F("pizhunwenhao", "#55"), F("pizhunwenhaoyouxiaoqizhi", "#56"), F("comment", "#32", Ctl::Memo),
      };
      static const char* const notes[] = {"bz1", "bz2", "bz3", "bz4", "bz5", "bz6", "bz7", "bz8", "bz9", "bz10"};
      for (int i = 0; i < 10; ++i) f.push_back(F(notes[i], QStringLiteral("#%1").arg(41 + i), Ctl::Text, 2));
      return f;
    }
    case BaseKind::Partner:
      return {
          F("code", "#21"), F("fullname", "#22"), F("name", "#23"), F("pym", "#24"),
          Combo("type", "单位类型", PartnerTypeNames()), F("person", "#33"), F("tel", "#26"), F("sjhm", "#29"),
          F("fax", "传真"), F("email", "电子邮件"), F("addr", "#25"), F("weburl", "邮编"),
          Pick("dq_id", "所属地区", "area", "dq_Name"), F("comment", "备注", Ctl::Memo),
          Pick("jsr_id", "默认经手人", "zhiyuan", "jsr_Name", 1), Pick("dep_id", "默认部门", "bumen", "bm_Name", 1),
          Spin("JieSuanTianShu", "结算天数", 3650, 1), F("isyuejie", "按月结算", Ctl::Check, 1),
          Spin("yuejieDate", "月结日", 31, 1), F("ys_xyd", "#47", Ctl::Money, 1), F("yf_xyd", "#48", Ctl::Money, 1),
          F("zk", "默认折扣", Ctl::Money, 1), F("postcode", "开户银行", Ctl::Text, 1),
          F("bankcount", "银行账号", Ctl::Text, 1), F("tax", "税号", Ctl::Text, 1),
      };
    case BaseKind::Employee:
      return {
          F("code", "#22"), F("fullname", "#21"), F("name", "职员简名"), F("pym", "#28"),
          Pick("dep_id", "#24", "bumen", "bm_Name"), F("tel", "#30"), F("sjhm", "手机号码"),
          F("YouHuiTotalUp", "优惠金额上限", Ctl::Money), F("comment", "#32", Ctl::Memo),
      };
    case BaseKind::Warehouse:
      return {
          F("code", "#22"), F("fullname", "#21"), F("name", "仓库简称"), F("pym", "#24"),
          F("addr", "仓库地址"), F("comment", "#25", Ctl::Memo),
      };
    case BaseKind::Department:
      return {
          F("code", "#22"), F("fullname", "#21"), F("name", "部门简称"), F("pym", "拼音码"),
          F("comment", "备注", Ctl::Memo),
      };
  }
  return {};
}

// Unit grid columns: caption, GoodsUnit member
// The unit table's cells: the rate and the prices take numbers only (the
// unit name and the barcode are texts).
class UnitCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& opt, const QModelIndex& index) const override {
    QWidget* w = QStyledItemDelegate::createEditor(parent, opt, index);
    if (auto* le = qobject_cast<QLineEdit*>(w); le && index.column() != 0 && index.column() != 2)
      AcceptNumbersOnly(le, index.model()->headerData(index.column(), Qt::Horizontal).toString());
    return w;
  }
};

const QStringList& unitHeaders() {
  static const QStringList h = [] {
    const TSysSettings& s = Sys();
    auto c = [&s](const char* code) { return s.BaseFieldCaption(FieldKind::Goods + QLatin1String(code)); };
    return QStringList{QStringLiteral("单位"), QStringLiteral("换算率"), c("31"), c("36"), c("37"), c("38"),
                       c("39"), c("57"), c("58"), QStringLiteral("最低售价")};
  }();
  return h;
}

QString num(double v) { return v == 0 ? QString() : QString::number(v, 'g', 15); }

}  // namespace

TfrmBaseEdit::TfrmBaseEdit(BaseKind kind, QWidget* parent) : TfrmBaseDialog(parent), kind_(kind) {
  setObjectName(QStringLiteral("frmBase") + KindInfo(kind).oneQuery);
  SetTitle(KindInfo(kind).title);
  build();
}

void TfrmBaseEdit::build() {
  tabs_ = new QTabWidget(clientArea());
  clientLayout()->addWidget(tabs_);
  QStringList tabNames = {QStringLiteral("基本信息")};
  if (kind_ == BaseKind::Goods) tabNames << QStringLiteral("单位与价格") << QStringLiteral("自定义信息");
  if (kind_ == BaseKind::Partner) tabNames << QStringLiteral("结算与信用");
  std::vector<QGridLayout*> grids;
  for (const QString& t : tabNames) {
    auto* page = new QWidget(tabs_);
    auto* grid = new QGridLayout(page);
    grid->setAlignment(Qt::AlignTop);
    grids.push_back(grid);
    tabs_->addTab(page, t);
  }
  std::vector<int> used(grids.size(), 0);
  for (const FieldDecl& f : fieldsOf(kind_)) {
    QWidget* page = tabs_->widget(f.tab);
    ThjLabeledControl* c = nullptr;
    switch (f.ctl) {
      case Ctl::Text: c = new ThjLabeledTextEdit(page); break;
      case Ctl::Money: c = new ThjLabeledCurrencyEdit(page); break;
      case Ctl::Spin: {
        auto* s = new ThjLabeledSpinEdit(page);
        s->SetRange(0, f.max);
        c = s;
        break;
      }
      case Ctl::Combo: {
        auto* cb = new ThjLabeledComboBox(page);
        cb->SetItems(f.items);
        cb->SetItemIndex(0);
        c = cb;
        break;
      }
      case Ctl::Check: c = new ThjCheckBox(page); break;
      case Ctl::Pick: {
        auto* b = new ThjLabeledButtonEdit(page);
        b->SetUProperties(f.pick);
        b->SetUbtnClass(true);
        b->SetFieldDisplayName(QString::fromLatin1(f.display));
        c = b;
        break;
      }
      case Ctl::Memo: c = new ThjLabeledMemo(page); break;
    }
    c->setObjectName(QStringLiteral("ed") + QString::fromLatin1(f.name));
    c->SetFieldName(QString::fromLatin1(f.name));
    c->SetCaption(captionOf(kind_, f.caption));
    c->SetLabelWidth(kind_ == BaseKind::Goods ? 110 : 90);
    int& n = used[size_t(f.tab)];
    if (f.ctl == Ctl::Memo) {
      if (n % 2) ++n;
      grids[size_t(f.tab)]->addWidget(c, n / 2, 0, 1, 2);
      n += 2;
    } else {
      grids[size_t(f.tab)]->addWidget(c, n / 2, n % 2);
      ++n;
    }
  }
  if (auto* full = qobject_cast<ThjLabeledTextEdit*>(Editor("fullname")))
    connect(full->lineEdit(), &QLineEdit::textEdited, this, &TfrmBaseEdit::fullNameEdited);
  if (auto* asClass = qobject_cast<ThjCheckBox*>(Editor("asClass")))
    connect(asClass->checkBox(), &QCheckBox::toggled, this, [this](bool on) {
      if (units_) tabs_->setTabEnabled(1, !on && !isClass_);
    });
  // a new partner sells and buys at the full price
  if (auto* zk = qobject_cast<ThjLabeledCurrencyEdit*>(Editor("zk"))) zk->SetValue(1);
  if (auto* monthly = qobject_cast<ThjCheckBox*>(Editor("isyuejie"))) {
    auto sync = [this, monthly] {
      if (ThjLabeledControl* day = Editor("yuejieDate")) day->setEnabled(monthly->Checked());
    };
    connect(monthly->checkBox(), &QCheckBox::toggled, this, sync);
    sync();
  }

  if (kind_ == BaseKind::Goods) {
    // units and prices
    QWidget* page = tabs_->widget(1);
    auto* v = new QVBoxLayout();
    units_ = new QTableWidget(0, int(unitHeaders().size()), page);
    units_->setObjectName(QStringLiteral("gridUnits"));
    units_->setHorizontalHeaderLabels(unitHeaders());
    units_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    for (int c = 0; c < units_->columnCount(); ++c) units_->setColumnWidth(c, c == 2 ? 130 : c < 2 ? 60 : 80);
    units_->verticalHeader()->setVisible(true);
    units_->setItemDelegate(new UnitCellDelegate(units_));
    v->addWidget(units_);
    auto* buttons = new QHBoxLayout();
    auto* add = new QPushButton(QStringLiteral("增加单位"), page);
    add->setObjectName(QStringLiteral("btnAddUnit"));
    auto* del = new QPushButton(QStringLiteral("删除单位"), page);
    del->setObjectName(QStringLiteral("btnDelUnit"));
    buttons->addWidget(add);
    buttons->addWidget(del);
    buttons->addStretch(1);
    v->addLayout(buttons);
    auto* hint = new QLabel(QStringLiteral("第一行为基本单位（换算率为1）；辅助单位的换算率为一个辅助单位折合的基本单位数量。"), page);
    hint->setWordWrap(true);
    v->addWidget(hint);
    grids[1]->addLayout(v, 0, 0, 1, 2);
    connect(add, &QPushButton::clicked, this, [this] {
      GoodsUnit u;
      u.rate = 0;
      addUnitRow(u);
    });
    connect(del, &QPushButton::clicked, this, [this] {
      const int r = units_->currentRow();
      if (r > 0) units_->removeRow(r);  // the base unit stays
    });
    addUnitRow(GoodsUnit{});

    // picture
    auto* pic = new QWidget(tabs_->widget(0));
    auto* ph = new QHBoxLayout(pic);
    ph->setContentsMargins(0, 0, 0, 0);
    picture_ = new QLabel(QStringLiteral("无图片"), pic);
    picture_->setObjectName(QStringLiteral("imgPicture"));
    picture_->setFixedSize(120, 90);
    picture_->setFrameShape(QFrame::StyledPanel);
    picture_->setAlignment(Qt::AlignCenter);
    auto* choose = new QPushButton(QStringLiteral("选择图片"), pic);
    choose->setObjectName(QStringLiteral("btnPicture"));
    auto* show = new QPushButton(QStringLiteral("查看图片"), pic);
    show->setObjectName(QStringLiteral("btnShowPicture"));
    ph->addWidget(new QLabel(QStringLiteral("商品图片"), pic));
    ph->addWidget(picture_);
    ph->addWidget(choose);
    ph->addWidget(show);
    ph->addStretch(1);
    grids[0]->addWidget(pic, (used[0] + 1) / 2, 0, 1, 2);
    connect(choose, &QPushButton::clicked, this, &TfrmBaseEdit::choosePicture);
    connect(show, &QPushButton::clicked, this, &TfrmBaseEdit::showPicture);
  }
  resize(kind_ == BaseKind::Goods ? 760 : 640, kind_ == BaseKind::Goods ? 520 : 420);
}

ThjLabeledControl* TfrmBaseEdit::Editor(const QString& name) const {
  for (ThjLabeledControl* c : LabeledControls(clientArea()))
    if (c->FieldName().compare(name, Qt::CaseInsensitive) == 0) return c;
  return nullptr;
}

void TfrmBaseEdit::addUnitRow(const GoodsUnit& u) {
  const int r = units_->rowCount();
  units_->insertRow(r);
  const QStringList cells = {u.unit, r == 0 ? QStringLiteral("1") : num(u.rate), u.barcode, num(u.price), num(u.price1),
                             num(u.price2), num(u.price3), num(u.price4), num(u.price5), num(u.lowestSalePrice)};
  for (int c = 0; c < cells.size(); ++c) {
    auto* item = new QTableWidgetItem(cells[c]);
    if (r == 0 && c == 1) item->setFlags(item->flags() & ~Qt::ItemIsEditable);  // the base unit's rate is 1
    if (viewOnly_) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    units_->setItem(r, c, item);
  }
  units_->setVerticalHeaderItem(r, new QTableWidgetItem(r == 0 ? QStringLiteral("基本单位") : QStringLiteral("辅助单位%1").arg(r)));
  // the id of the unit row travels in the first cell
  units_->item(r, 0)->setData(Qt::UserRole, u.id);
}

std::vector<GoodsUnit> TfrmBaseEdit::Units() const {
  std::vector<GoodsUnit> out;
  if (!units_) return out;
  auto text = [this](int r, int c) { return units_->item(r, c) ? units_->item(r, c)->text().trimmed() : QString(); };
  auto number = [&](int r, int c) {
    bool ok = false;
    const QString t = text(r, c);
    const double d = t.toDouble(&ok);
    return t.isEmpty() ? 0.0 : ok ? d : std::numeric_limits<double>::quiet_NaN();  // no number: refused as such
  };
  for (int r = 0; r < units_->rowCount(); ++r) {
    GoodsUnit u;
    u.id = units_->item(r, 0) ? units_->item(r, 0)->data(Qt::UserRole).toLongLong() : 0;
    u.unit = text(r, 0);
    u.rate = r == 0 ? 1.0 : number(r, 1);
    u.barcode = text(r, 2);
    u.price = number(r, 3);
    u.price1 = number(r, 4);
    u.price2 = number(r, 5);
    u.price3 = number(r, 6);
    u.price4 = number(r, 7);
    u.price5 = number(r, 8);
    u.lowestSalePrice = number(r, 9);
    if (r > 0 && u.unit.isEmpty() && text(r, 1).isEmpty() && text(r, 2).isEmpty()) continue;  // a blank row
    out.push_back(u);
  }
  return out;
}

void TfrmBaseEdit::SetUnits(const std::vector<GoodsUnit>& units) {
  if (!units_) return;
  units_->setRowCount(0);
  if (units.empty()) addUnitRow(GoodsUnit{});
  for (const GoodsUnit& u : units) addUnitRow(u);
}

ParamList TfrmBaseEdit::Values() const {
  ParamList v;
  CollectEditorValues(clientArea(), v);
  v.setValue("id", id_);
  return v;
}

bool TfrmBaseEdit::Open(qint64 parentId, qint64 id, DataSet* source) {
  viewOnly_ = parentId == -1;
  parent_ = parentId < 0 ? 0 : parentId;
  id_ = id;
  try {
    qint64 loadId = id;
    bool copy = false;
    if (source && source->active() && !source->isEmpty() && source->findField("id")) {
      loadId = source->fieldByName("id").asInteger();
      copy = !viewOnly_;
    }
    if (loadId > 0) {
      DataSet ds;
      BaseStore::LoadOne(kind_, loadId, ds);
      if (ds.isEmpty()) throw Error(QStringLiteral("该%1不存在或已经被删除！").arg(KindInfo(kind_).caption));
      const bool isClass = ds.findField("sonnum") && ds.fieldByName("sonnum").asInteger() > 0;
      // a class is no goods: it is not shown as one; edited, it keeps only its names
      if (kind_ == BaseKind::Goods && isClass && (viewOnly_ || copy))
        throw Error(QStringLiteral("[%1]是一类商品，不能作为商品打开！").arg(ds.fieldByName("fullname").asString()));
      isClass_ = isClass;
      if (isClass_ && units_) tabs_->setTabEnabled(1, false);
      LoadEditorsFromDataset(clientArea(), ds);
      if (kind_ == BaseKind::Goods) {
        std::vector<GoodsUnit> units = BaseStore::LoadUnits(loadId);
        if (copy)
          for (GoodsUnit& u : units) u.id = 0, u.barcode.clear();  // barcodes are unique
        SetUnits(units);
        const QString file = GoodsPictureFile(loadId);
        if (QFileInfo::exists(file)) {
          QImage img(file);
          if (!img.isNull()) picture_->setPixmap(QPixmap::fromImage(img.scaled(picture_->size(), Qt::KeepAspectRatio)));
          if (copy) pictureSource_ = file;
        }
      }
      if (copy) {
        id_ = 0;
        if (auto* code = qobject_cast<ThjLabeledTextEdit*>(Editor("code"))) code->SetText(QString());
      } else if (!viewOnly_ && parentId >= 0 && ds.findField("par_id")) {
        parent_ = ds.fieldByName("par_id").asInteger();
      }
      if (auto* full = qobject_cast<ThjLabeledTextEdit*>(Editor("fullname")))
        if (auto* pym = qobject_cast<ThjLabeledTextEdit*>(Editor("pym")))
          if (pym->Text() == GetPinYinLeader(full->Text())) autoPym_ = pym->Text();
    }
  } catch (const Error& e) {
    ShowInfo(QStringLiteral("提示"), e.message(), this);
    return false;
  }
  // only a new record chooses its class
  auto* parentEdit = qobject_cast<ThjLabeledButtonEdit*>(Editor("PAR_ID"));
  if (id_ > 0 || viewOnly_) {
    parentEdit->setVisible(false);
    Editor("asClass")->setVisible(false);
  } else if (parent_ > 0) {
    try {
      DataSet p;
      BaseStore::LoadOne(kind_, parent_, p);
      if (!p.isEmpty())
        parentEdit->SetRecord(QString::number(parent_), p.fieldByName("code").asString(), p.fieldByName("fullname").asString());
    } catch (const Error&) {
      // the class is only shown; the save checks it
    }
  } else {
    parentEdit->Clear();
  }
  if (viewOnly_) {
    SetEditorsReadOnly(clientArea(), true);
    btnOK()->setVisible(false);
    if (units_) {
      units_->setEditTriggers(QAbstractItemView::NoEditTriggers);
      for (QPushButton* b : findChildren<QPushButton*>())
        if (b->objectName() == "btnAddUnit" || b->objectName() == "btnDelUnit" || b->objectName() == "btnPicture")
          b->setEnabled(false);
    }
  }
  QString title = KindInfo(kind_).title;
  if (viewOnly_) title += QStringLiteral("（查看）");
  else if (id_ == 0) title += QStringLiteral("（新增）");
  else title += QStringLiteral("（修改）");
  SetTitle(title);
  return true;
}

void TfrmBaseEdit::fullNameEdited(const QString& text) {
  auto* pym = qobject_cast<ThjLabeledTextEdit*>(Editor("pym"));
  if (!pym || (!pym->Text().isEmpty() && pym->Text() != autoPym_)) return;
  autoPym_ = GetPinYinLeader(text);
  pym->SetText(autoPym_);
}

void TfrmBaseEdit::SetPictureSource(const QString& file) {
  pictureSource_ = file;
  if (!picture_) return;
  QImage img(file);
  if (img.isNull()) picture_->setText(QStringLiteral("无图片"));
  else picture_->setPixmap(QPixmap::fromImage(img.scaled(picture_->size(), Qt::KeepAspectRatio)));
}

void TfrmBaseEdit::choosePicture() {
  const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("选择商品图片"), QString(),
                                                    QStringLiteral("图片 (*.jpg *.jpeg *.png *.bmp)"));
  if (!file.isEmpty()) SetPictureSource(file);
}

void TfrmBaseEdit::showPicture() {
  ShowGoodsPicture(pictureSource_.isEmpty() ? GoodsPictureFile(id_) : pictureSource_, this);
}

void TfrmBaseEdit::savePicture() {
  if (pictureSource_.isEmpty() || id_ <= 0) return;
  const QString target = GoodsPictureFile(id_);
  if (QFileInfo(pictureSource_).absoluteFilePath() == QFileInfo(target).absoluteFilePath()) return;
  QImage img(pictureSource_);
  if (img.isNull() || !img.save(target, "JPG"))
    ShowInfo(QStringLiteral("提示"), QStringLiteral("商品已保存，但图片无法保存：%1").arg(pictureSource_), this);
}

void TfrmBaseEdit::btnOKClick() {
  if (viewOnly_) return;
  const ParamList v = Values();
  const bool noUnits = isClass_ || v.value("asClass") == QLatin1String("1");
  if (id_ == 0) parent_ = v.value("PAR_ID").toLongLong();
  QString field;
  QString refusal = BaseRecordRules(kind_).Check(v, &field);
  int row = -1;
  if (refusal.isEmpty() && kind_ == BaseKind::Goods && !noUnits) {
    refusal = BaseRecordRules::CheckUnits(Units(), &row);
    if (!refusal.isEmpty()) {
      tabs_->setCurrentIndex(1);
      if (row >= 0) units_->setCurrentCell(row, 0);
    }
  }
  if (!refusal.isEmpty()) {
    if (ThjLabeledControl* c = Editor(field)) {
      for (int i = 0; i < tabs_->count(); ++i)
        if (tabs_->widget(i)->isAncestorOf(c)) tabs_->setCurrentIndex(i);
      if (c->editor()) c->editor()->setFocus();
    }
    ShowInfo(QStringLiteral("提示"), refusal, this);
    return;
  }
  try {
    id_ = BaseStore::Save(kind_, parent_, v, kind_ == BaseKind::Goods && !noUnits ? Units() : std::vector<GoodsUnit>{});
  } catch (const Error& e) {
    ShowInfo(QStringLiteral("提示"), e.message(), this);
    return;
  }
  if (kind_ == BaseKind::Goods) savePicture();
  TfrmBaseDialog::btnOKClick();
}

bool ShowEditor(BaseKind kind, qint64 parentId, qint64 id, DataSet* source, QWidget* parent, qint64* newId) {
  if (newId) *newId = 0;
  TfrmBaseEdit dlg(kind, parent);
  if (!dlg.Open(parentId, id, source)) return false;
  dlg.exec();
  if (!dlg.Confirmed()) return false;
  if (newId) *newId = dlg.recordId();
  return true;
}

}  // namespace base

namespace {
using base::ShowEditor;
bool showEditor(base::BaseKind kind, qint64 parentId, qint64 id, DataSet* source, QWidget* parent, qint64* newId) {
  return ShowEditor(kind, parentId, id, source, parent, newId);
}
}  // namespace

bool ShowGoodsEditor(qint64 parentId, qint64 goodsId, DataSet* source, QWidget* parent, qint64* newId) {
  return showEditor(base::BaseKind::Goods, parentId, goodsId, source, parent, newId);
}
bool ShowPartnerEditor(qint64 parentId, qint64 id, DataSet* source, QWidget* parent, qint64* newId) {
  return showEditor(base::BaseKind::Partner, parentId, id, source, parent, newId);
}
bool ShowEmployeeEditor(qint64 parentId, qint64 id, DataSet* source, QWidget* parent, qint64* newId) {
  return showEditor(base::BaseKind::Employee, parentId, id, source, parent, newId);
}
bool ShowDepartmentEditor(qint64 parentId, qint64 id, DataSet* source, QWidget* parent, qint64* newId) {
  return showEditor(base::BaseKind::Department, parentId, id, source, parent, newId);
}
bool ShowWarehouseEditor(qint64 parentId, qint64 id, DataSet* source, QWidget* parent, qint64* newId) {
  return showEditor(base::BaseKind::Warehouse, parentId, id, source, parent, newId);
}

void ShowGoodsPicture(const QString& fileName, QWidget* parent) {
  if (fileName.isEmpty() || !QFileInfo::exists(fileName)) return;
  QImageReader reader(fileName);
  reader.setAutoTransform(true);
  const QImage img = reader.read();
  if (img.isNull()) return;  // a file that cannot be read shows nothing
  QDialog dlg(parent);
  dlg.setWindowTitle(QStringLiteral("商品图片"));
  auto* layout = new QVBoxLayout(&dlg);
  auto* scroll = new QScrollArea(&dlg);
  auto* label = new QLabel(scroll);
  label->setObjectName(QStringLiteral("imgGoods"));
  label->setPixmap(QPixmap::fromImage(img));
  scroll->setWidget(label);
  layout->addWidget(scroll);
  auto* close = new QPushButton(QStringLiteral("关闭(&C)"), &dlg);
  QObject::connect(close, &QPushButton::clicked, &dlg, &QDialog::accept);
  layout->addWidget(close, 0, Qt::AlignRight);
  dlg.resize(qMin(img.width() + 40, 1000), qMin(img.height() + 80, 760));
  dlg.exec();
}

}  // namespace tovrin
