#include "client/system/fuSysDJSHJSSZ.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "client/common/core/SysConfig.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/picker/SelectBase.h"
#include "client/common/shell/ModuleRegistry.h"
#include "client/system/fuSysDJDYCSSZ.h"
#include "common/Error.h"
#include "common/ParamList.h"
#include "common/SqlText.h"
#include "platform/data/DataSet.h"

namespace tovrin::sysadmin {

namespace {
const QString kTip = QStringLiteral("提示");
const char* const kLevelNames[] = {"一级", "二级", "三级", "四级", "五级"};
const char* const kDefaultCaptions[] = {"审查人一", "审查人二", "审查人三", "审查人四", "审查人五"};
}  // namespace

QString ApproverList(const std::vector<int>& ids) {
  QString s = QStringLiteral("(0");
  for (int id : ids) s += u',' + QString::number(id);
  return s + QStringLiteral(",0)");
}

std::vector<int> ApproverIds(const QString& list) {
  std::vector<int> out;
  QString body = list.trimmed();
  body.remove(u'(').remove(u')');
  for (const QString& part : body.split(u',', Qt::SkipEmptyParts)) {
    bool ok = false;
    const int id = part.trimmed().toInt(&ok);
    if (ok && id > 0) out.push_back(id);
  }
  return out;
}

TfrmSysDJSHJSSZ::TfrmSysDJSHJSSZ(QWidget* parent) : TfrmBaseDialog(parent) {
  SetTitle(QStringLiteral("单据审核级数设置"));
  setProperty("Tag", kBillAuditModule);
  btnOK()->setText(QStringLiteral("保存(&O)"));
  auto* body = new QHBoxLayout;
  auto* types = new QGroupBox(QStringLiteral("单据选择"), clientArea());
  auto* tl = new QVBoxLayout(types);
  auto* locateRow = new QHBoxLayout;
  auto* locateText = new QLineEdit(types);
  locateText->setObjectName(QStringLiteral("edLoat"));
  auto* locate = new QPushButton(QStringLiteral("定位"), types);
  locate->setObjectName(QStringLiteral("btnLoat"));
  locateRow->addWidget(locateText);
  locateRow->addWidget(locate);
  tl->addLayout(locateRow);
  lbBillType_ = new QListWidget(types);
  lbBillType_->setObjectName(QStringLiteral("lbBillType"));
  tl->addWidget(lbBillType_);
  body->addWidget(types, 1);

  auto* flow = new QGroupBox(QStringLiteral("审核流程控制"), clientArea());
  auto* g = new QGridLayout(flow);
  g->addWidget(new QLabel(QStringLiteral("审核级数："), flow), 0, 0);
  cbshjs_ = new QComboBox(flow);
  cbshjs_->setObjectName(QStringLiteral("cbshjs"));
  for (const char* n : kLevelNames) cbshjs_->addItem(QString::fromUtf8(n));
  g->addWidget(cbshjs_, 0, 1);
  for (int level = 1; level <= 5; ++level) {
    auto* caption = new QLineEdit(QString::fromUtf8(kDefaultCaptions[level - 1]), flow);
    caption->setObjectName(QStringLiteral("edscr%1").arg(level));
    edscr_[level - 1] = caption;
    g->addWidget(caption, level, 0);
    connect(caption, &QLineEdit::textChanged, this, [this] {
      if (!loading_) modified_ = true;
    });
    if (level == 1) {
      g->addWidget(new QLabel(QStringLiteral("[一级审核默认为当前制单人！]"), flow), level, 1);
      continue;
    }
    auto* who = new QLineEdit(flow);
    who->setObjectName(QStringLiteral("edzy%1").arg(level));
    who->setReadOnly(true);
    edzy_[level - 2] = who;
    g->addWidget(who, level, 1);
    auto* pick = new QPushButton(QStringLiteral("设置职员"), flow);
    pick->setObjectName(QStringLiteral("btnzy%1").arg(level));
    btnzy_[level - 2] = pick;
    g->addWidget(pick, level, 2);
    connect(who, &QLineEdit::textChanged, this, [this] {
      if (!loading_) modified_ = true;
    });
    connect(pick, &QPushButton::clicked, this, [this, level] { SetApprovers(level); });
  }
  body->addWidget(flow, 2);
  clientLayout()->addLayout(body, 1);
  connect(cbshjs_, &QComboBox::currentIndexChanged, this, [this] { LevelChanged(); });
  connect(lbBillType_, &QListWidget::currentRowChanged, this, [this] {
    if (!loading_) LoadBillType();
  });
  connect(locate, &QPushButton::clicked, this, [this, locateText] { Locate(locateText->text()); });
  // Enter in the locate box locates (it does not save)
  locateText->installEventFilter(this);

  // the document types of the list (those of the print limits without the distribution types)
  QStringList ids;
  for (int t : PrintLimitTypes())
    if (t < 61 || t > 65) ids << QString::number(t);
  DataSet ds;
  TdmMain::instance().ExecQuery(QStringLiteral("select id, fullname from sysDjb where sonnum=0 and id in (0 ,") +
                                    ids.join(QStringLiteral(" ,")) + QStringLiteral(") order by orderly "),
                                ds);
  loading_ = true;
  for (ds.first(); !ds.eof(); ds.next()) {
    auto* item = new QListWidgetItem(ds.fieldByName(QStringLiteral("fullname")).asString(), lbBillType_);
    item->setData(Qt::UserRole, int(ds.fieldByName(QStringLiteral("id")).asInteger()));
  }
  if (lbBillType_->count() > 0) lbBillType_->setCurrentRow(0);
  loading_ = false;
  LoadBillType();
  LevelChanged();
  modified_ = false;
}

bool TfrmSysDJSHJSSZ::eventFilter(QObject* watched, QEvent* e) {
  auto* edit = qobject_cast<QLineEdit*>(watched);
  if (edit && edit->objectName() == QLatin1String("edLoat") && e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      Locate(edit->text());
      return true;
    }
  }
  return TfrmBaseDialog::eventFilter(watched, e);
}

void TfrmSysDJSHJSSZ::LevelChanged() {
  if (!loading_) modified_ = true;
  const int n = cbshjs_->currentIndex();
  for (int level = 1; level <= 5; ++level) {
    const bool on = n >= level - 1;
    edscr_[level - 1]->setEnabled(on);
    if (level >= 2) {
      edzy_[level - 2]->setEnabled(on);
      btnzy_[level - 2]->setEnabled(on);
    }
  }
}

void TfrmSysDJSHJSSZ::LoadBillType() {
  QListWidgetItem* item = lbBillType_->currentItem();
  if (!item) return;
  if (modified_ && shownType_ > 0 &&
      AskChoice(kTip, QStringLiteral("数据已经变化，是否保存修改？"), {QStringLiteral("确定"), QStringLiteral("放弃")}, 1, this) == 1)
    SaveBillType();
  const int id = item->data(Qt::UserRole).toInt();
  DataSet ds;
  TdmMain::instance().ExecQuery(QStringLiteral(" select * from sysdjb where id  = ") + SqlNum(qint64(id)), ds);
  loading_ = true;
  shownType_ = id;
  if (!ds.isEmpty()) {
    const int levels = int(ds.fieldByName(QStringLiteral("inputnum")).asInteger());
    cbshjs_->setCurrentIndex(std::clamp(levels, 1, 5) - 1);
    for (int level = 1; level <= 5; ++level) {
      const QString caption = ds.fieldByName(QStringLiteral("InputName%1").arg(level)).asString();
      edscr_[level - 1]->setText(caption.isEmpty() ? QString::fromUtf8(kDefaultCaptions[level - 1]) : caption);
      if (level < 2) continue;
      edzy_[level - 2]->setToolTip(ds.fieldByName(QStringLiteral("InputID%1").arg(level)).asString());
      edzy_[level - 2]->setText(ds.fieldByName(QStringLiteral("inputText%1").arg(level)).asString());
    }
  }
  loading_ = false;
  LevelChanged();
  modified_ = false;
}

int TfrmSysDJSHJSSZ::SaveBillType() {
  if (shownType_ <= 0) return -1;
  ParamList p;
  p.setValue(QStringLiteral("id"), qint64(shownType_));
  p.setValue(QStringLiteral("inputnum"), qint64(cbshjs_->currentIndex() + 1));
  // the levels above the count keep what the table holds
  for (int level = 1; level <= cbshjs_->currentIndex() + 1; ++level) {
    p.setEscaped(QStringLiteral("InputName%1").arg(level), edscr_[level - 1]->text());
    if (level < 2) continue;
    QString ids = edzy_[level - 2]->toolTip().trimmed();
    if (ids.isEmpty()) ids = ApproverList({});
    p.setValue(QStringLiteral("InputID%1").arg(level), ids);
    p.setEscaped(QStringLiteral("inputText%1").arg(level), edzy_[level - 2]->text());
  }
  try {
    TdmMain::instance().ExecProc(QStringLiteral("p_sys_Up_BillAudit"), p);
  } catch (const Error& e) {
    ShowInfo(kTip, QStringLiteral("保存失败：") + e.message(), this);
    return -1;
  }
  ShowInfo(kTip, QStringLiteral("保存成功！"), this);
  modified_ = false;
  TSysConfigLoader().LoadBillAuditConfig();
  return 0;
}

void TfrmSysDJSHJSSZ::btnOKClick() { SaveBillType(); }

void TfrmSysDJSHJSSZ::SetApprovers(int level) {
  if (level < 2 || level > 5) return;
  TfrmSysDJSHJSSZSET dlg(edzy_[level - 2]->toolTip(), this);
  if (!dlg.Execute()) return;
  edzy_[level - 2]->setToolTip(dlg.IdList());
  edzy_[level - 2]->setText(dlg.Names());
  modified_ = true;
}

void TfrmSysDJSHJSSZ::Locate(const QString& text) {
  if (text.isEmpty()) return;
  for (int i = 0; i < lbBillType_->count(); ++i)
    if (lbBillType_->item(i)->text().contains(text)) {
      lbBillType_->setCurrentRow(i);
      return;
    }
}

// ---------------------------------------------------------------- reviewers

TfrmSysDJSHJSSZSET::TfrmSysDJSHJSSZSET(const QString& idList, QWidget* parent) : TfrmBaseDialog(parent) {
  SetTitle(QStringLiteral("选择审核职员"));
  list_ = new QListWidget(clientArea());
  list_->setObjectName(QStringLiteral("lbzy"));
  clientLayout()->addWidget(list_, 1);
  auto* row = new QHBoxLayout;
  auto* add = new QPushButton(QStringLiteral("新增"), clientArea());
  auto* del = new QPushButton(QStringLiteral("删除"), clientArea());
  row->addWidget(add);
  row->addWidget(del);
  row->addStretch(1);
  clientLayout()->addLayout(row);
  connect(add, &QPushButton::clicked, this, [this] { Add(); });
  connect(del, &QPushButton::clicked, this, [this] { Remove(); });
  const std::vector<int> ids = ApproverIds(idList);
  if (!ids.empty()) {
    DataSet ds;
    // the list holds numbers only: it is rebuilt from them
    TdmMain::instance().ExecQuery(
        QStringLiteral("select id,fullname from basezy where del = 0 and sonnum = 0 and id in ") + ApproverList(ids), ds);
    for (int id : ids)
      for (ds.first(); !ds.eof(); ds.next())
        if (ds.fieldByName(QStringLiteral("id")).asInteger() == id) {
          auto* item = new QListWidgetItem(ds.fieldByName(QStringLiteral("fullname")).asString(), list_);
          item->setData(Qt::UserRole, id);
        }
  }
  if (list_->count() > 0) list_->setCurrentRow(0);
}

void TfrmSysDJSHJSSZSET::Add() {
  TSelectInfo info;
  if (!SelectBase(QStringLiteral("caozuoyuan"), info, QString(), SelectBaseFlags(), this)) return;
  const int id = info.id.toInt();
  for (int i = 0; i < list_->count(); ++i)
    if (list_->item(i)->data(Qt::UserRole).toInt() == id) {
      ShowInfo(kTip, QStringLiteral("不能重复添加"), this);
      return;
    }
  auto* item = new QListWidgetItem(info.name, list_);
  item->setData(Qt::UserRole, id);
  list_->setCurrentRow(list_->count() - 1);
}

void TfrmSysDJSHJSSZSET::Remove() {
  if (list_->count() == 0 || !list_->currentItem()) return;
  delete list_->takeItem(list_->currentRow());
}

QString TfrmSysDJSHJSSZSET::IdList() const {
  std::vector<int> ids;
  for (int i = 0; i < list_->count(); ++i) ids.push_back(list_->item(i)->data(Qt::UserRole).toInt());
  return ApproverList(ids);
}

QString TfrmSysDJSHJSSZSET::Names() const {
  QStringList names;
  for (int i = 0; i < list_->count(); ++i) names << list_->item(i)->text();
  return names.join(u',');
}

bool TfrmSysDJSHJSSZSET::Execute() {
  if (HasDialogAnswerer()) {
    // the answers: "add" (a picker answer follows), "del", then OK or cancel
    for (int guard = 0; guard < 20; ++guard) {
      const DialogAnswer a =
          AnswerDialog(AskedDialog{QStringLiteral("approvers"), windowTitle(), Names(), {QStringLiteral("新增"), QStringLiteral("删除")}, 0, {}});
      if (a.button == 0) return false;
      const QString what = a.texts.isEmpty() ? QString() : a.texts.front();
      if (what == QLatin1String("add")) Add();
      else if (what == QLatin1String("del")) Remove();
      else return true;
    }
    return false;
  }
  return exec() == QDialog::Accepted;
}

TOVRIN_REGISTER_MODULE(4010, "单据审核级数设置", ModuleKind::Dialog, [] { return new TfrmSysDJSHJSSZ; });

}  // namespace tovrin::sysadmin
