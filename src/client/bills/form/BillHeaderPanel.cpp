// The header panel of a form: its editors, date and number, the stamp of
// reversed documents and the header layout file.
#include "client/bills/fuBillAbstract.h"

#include <QApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSettings>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <map>

#include "client/bills/form/FormEditors.h"
#include "client/common/controls/EditorBinding.h"
#include "client/bills/form/FormLayout.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/AppFiles.h"
#include "client/common/core/CoreHelpers.h"
#include "client/common/core/SysSettings.h"
#include "client/common/dialogs/MessageBox.h"
#include "common/IniFile.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin {

using namespace bills;

void TfrmBillAbstract::buildHeaderPanel() {
  // header: the form's editors placed by row and column, date and number at the right
  header_ = new QWidget(panBillTitle());
  header_->setObjectName(QStringLiteral("panHeader"));
  header_->setMinimumHeight(8 + kRowHeight);
  panBillTitleLayout()->addWidget(header_);

  edBillDate_ = new ThjLabeledDateEdit(header_);
  edBillDate_->setObjectName(QStringLiteral("edBillDate"));
  edBillDate_->SetCaption(QStringLiteral("录单日期"));
  edBillDate_->SetFieldName(QStringLiteral("date"));
  edBillDate_->SetFieldDisplayName(QStringLiteral("date"));
  edBillDate_->SetDate(Sys().LoginDate);
  edBillDate_->setEnabled(Sys().BillDateEditable);
  // a change of the date once it is committed: a date typed passes through
  // other days, so while the editor has the keys it counts when the editor
  // is left or Enter pressed; Enter on an unchanged date changes nothing
  billDateSeen_ = edBillDate_->Date();
  auto committed = [this] {
    const QDate d = edBillDate_->Date();
    if (d == billDateSeen_) return;
    billDateSeen_ = d;
    edBillDatePropertiesChange();
  };
  connect(edBillDate_->dateEdit(), &QDateTimeEdit::dateChanged, this, [this, committed] {
    if (!edBillDate_->dateEdit()->hasFocus()) committed();
  });
  connect(edBillDate_->dateEdit(), &QDateTimeEdit::editingFinished, this, committed);
  edBillDate_->dateEdit()->installEventFilter(this);

  lbRecName_ = new QLabel(header_);
  lbRecName_->setObjectName(QStringLiteral("lbRecName"));
  lbRecName_->setText(GetOperatorName());
  lbRecName_->hide();

  edBillCode_ = new ThjLabeledTextEdit(header_);
  edBillCode_->setObjectName(QStringLiteral("edBillCode"));
  edBillCode_->SetCaption(QStringLiteral("单据编号"));
  edBillCode_->SetFieldName(QStringLiteral("code"));
  edBillCode_->SetFieldDisplayName(QStringLiteral("code"));
  edBillCode_->SetReadOnly(On(Option::NumberOnSave));
  edBillCode_->setFocusPolicy(Qt::NoFocus);

  btnzdbh_ = new QToolButton(header_);
  btnzdbh_->setObjectName(QStringLiteral("btnzdbh"));
  btnzdbh_->setToolTip(QStringLiteral("自动编号"));
  btnzdbh_->setText(QStringLiteral("…"));
  connect(btnzdbh_, &QToolButton::clicked, this, [this] { btnzdbhClick(); });
  for (QWidget* w : {static_cast<QWidget*>(edBillDate_), static_cast<QWidget*>(edBillCode_)}) w->resize(260, kRowHeight - 2);

  // the stamp of reversed and red-word documents
  shpFlag_ = new QGroupBox(panTitle());
  shpFlag_->setObjectName(QStringLiteral("shpFlag"));
  auto* fl = new QVBoxLayout(shpFlag_);
  fl->setContentsMargins(2, 2, 2, 2);
  lblFlag_ = new QLabel(kRedReversedStamp, shpFlag_);
  lblFlag_->setObjectName(QStringLiteral("lblFlag"));
  lblFlag_->setAlignment(Qt::AlignCenter);
  lblFlag_->setStyleSheet(QStringLiteral("color: red; background: white; font-weight: bold; font-size: 21px;"));
  fl->addWidget(lblFlag_);
  shpFlag_->move(200, 0);
  shpFlag_->hide();
}

void TfrmBillAbstract::placeDateAndCode() {
  // the number button 50 pixels from the right edge, the number's box
  // directly left of it, the date's box ending where the number's caption
  // begins; on the first row that has room, never over the form's own
  // editors on a narrow window. The date's box is 87 pixels unless the
  // font needs more to show a whole date.
  constexpr int kCodeBox = 173, kCaption = 68;
  const int kDateBox = std::max(87, edBillDate_->editor()->sizeHint().width());
  const int spacing = edBillCode_->layout()->spacing();
  for (ThjLabeledControl* c : {static_cast<ThjLabeledControl*>(edBillDate_), static_cast<ThjLabeledControl*>(edBillCode_)})
    c->SetLabelWidth(kCaption - spacing);
  const int w = std::max(width(), 700);
  const int kNeeded = 50 + kCodeBox + kCaption + kDateBox + kCaption + 8;
  auto firstFree = [&](int row) {
    int x = 0;
    for (ThjLabeledControl* c : LabeledControls(header_)) {
      if (c == edBillDate_ || c == edBillCode_ || c->isHidden()) continue;
      if (c->y() >= row * kRowHeight && c->y() < (row + 1) * kRowHeight) x = std::max(x, c->x() + c->width() + 8);
    }
    return x;
  };
  int row = 0;
  while (row < 2 && firstFree(row) + kNeeded > w) ++row;
  const int top = 4 + row * kRowHeight;
  const int dateX = std::max(w - kNeeded + 8, firstFree(row));
  edBillDate_->setGeometry(dateX, top, kCaption + kDateBox, kRowHeight - 2);
  edBillCode_->setGeometry(edBillDate_->geometry().right() + 1, top, kCaption + kCodeBox, kRowHeight - 2);
  btnzdbh_->setGeometry(edBillCode_->geometry().right() + 1, top, 24, kRowHeight - 4);
}

void TfrmBillAbstract::placeEditor(ThjLabeledControl* e, const QString& name, const QString& caption,
                                   const QString& field, const QString& display, int row, int col, bool lower) {
  e->setObjectName(name);
  e->SetCaption(caption);
  e->SetFieldName(field);
  e->SetFieldDisplayName(display.isEmpty() ? field : display);
  e->SetLabelWidth(80);
  e->setGeometry(8 + col * kColumnWidth, 4 + row * kRowHeight, kColumnWidth - 10, kRowHeight - 2);
  QWidget* panel = lower ? lower_ : header_;
  panel->setMinimumHeight(std::max(panel->minimumHeight(), 8 + (row + 1) * kRowHeight));
  e->show();
}

void TfrmBillAbstract::fitLabels() {
  // the labels of a column as wide as its longest caption: the editors keep the rest
  for (QWidget* panel : {header_, lower_}) {
    std::map<int, std::vector<ThjLabeledControl*>> columns;
    for (ThjLabeledControl* c : panel->findChildren<ThjLabeledControl*>(Qt::FindDirectChildrenOnly))
      columns[c->x()].push_back(c);
    for (auto& [x, controls] : columns) {
      int width = 40;
      for (ThjLabeledControl* c : controls)
        width = std::max(width, c->label()->fontMetrics().horizontalAdvance(c->Caption()) + 8);
      for (ThjLabeledControl* c : controls) c->SetLabelWidth(width);
    }
  }
}

namespace {

// Layout files of earlier versions came from the toolkit's settings writer:
// UTF-8, section names escaped as %U.... Such a file is read with that
// writer once and written again as the program's GBK INI file.
void convertEarlierLayout(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return;
  static const QRegularExpression escaped(QStringLiteral("^\\[[^\\]\\r\\n]*%U[0-9A-Fa-f]{4}"),
                                          QRegularExpression::MultilineOption);
  if (!escaped.match(QString::fromLatin1(file.readAll())).hasMatch()) return;
  file.close();
  std::vector<std::tuple<QString, QString, QString>> entries;
  {
    QSettings earlier(path, QSettings::IniFormat);
    for (const QString& section : earlier.childGroups()) {
      earlier.beginGroup(section);
      for (const QString& key : earlier.childKeys()) entries.emplace_back(section, key, earlier.value(key).toString());
      earlier.endGroup();
    }
  }
  if (!QFile::remove(path)) return;
  IniFile ini(path);
  ini.setAutoSave(false);
  for (const auto& [section, key, value] : entries) ini.writeString(section, key, value);
  ini.save();
}

}  // namespace

IniFile* TfrmBillAbstract::GetHeaderLayoutIni() {
  if (!headerIni_) {
    const QString path = AppSubDir(QStringLiteral("temp")) + PageTitle() + QStringLiteral(".ini");
    convertEarlierLayout(path);
    headerIni_ = std::make_unique<IniFile>(path);
  }
  return headerIni_.get();
}

void TfrmBillAbstract::ApplyHeaderLayout(bool writeDefaults) {
  IniFile* ini = GetHeaderLayoutIni();
  const QString title = QStringLiteral("panTitle");
  const int h = int(ini->readInteger(title, QStringLiteral("Height"), panTitle()->height()));
  panTitle()->setMinimumHeight(h);
  // the defaults go to the file in one write
  if (writeDefaults) {
    ini->setAutoSave(false);
    ini->writeInteger(title, QStringLiteral("Height"), h);
  }
  // one section per control, named after its caption: the labeled editors
  // and the plain labels of the header (a blank caption is left where it is)
  auto apply = [&](QWidget* c, const QString& sec, int tag, const std::function<void(const QString&)>& setCaption,
                   const std::function<QString()>& caption) {
    if (sec.trimmed().isEmpty()) return;
    const bool wasVisible = !c->isHidden();
    c->move(int(ini->readInteger(sec, QStringLiteral("Left"), c->x())), int(ini->readInteger(sec, QStringLiteral("Top"), c->y())));
    bool visible = false;
    if (wasVisible) visible = ini->readInteger(sec, QStringLiteral("Visible"), 1) == 1;
    else if (tag == 111) visible = ini->readInteger(sec, QStringLiteral("Visible"), 0) == 1;
    c->setVisible(visible);
    c->resize(int(ini->readInteger(sec, QStringLiteral("Width"), c->width())), c->height());
    setCaption(ini->readString(sec, QStringLiteral("Caption"), sec));
    if (writeDefaults) {
      const QString now = caption();
      ini->writeInteger(now, QStringLiteral("Left"), c->x());
      ini->writeInteger(now, QStringLiteral("Top"), c->y());
      ini->writeString(now, QStringLiteral("Caption"), now);
      ini->writeString(now, QStringLiteral("Visible"), visible ? QStringLiteral("1") : QStringLiteral("0"));
      ini->writeInteger(now, QStringLiteral("Width"), c->width());
    }
  };
  for (QWidget* panel : {header_, lower_}) {
    if (!panel) continue;
    for (QObject* o : panel->children()) {
      if (auto* c = qobject_cast<ThjLabeledControl*>(o)) {
        if (c->Tag() == 9999 && qobject_cast<ThjLabeledButtonEdit*>(c)) continue;
        apply(c, c->Caption(), c->Tag(), [c](const QString& t) { c->SetCaption(t); }, [c] { return c->Caption(); });
      } else if (auto* l = qobject_cast<ThjCaptionLabel*>(o)) {
        if (l->Tag() == 9999) continue;
        apply(l, l->Caption(), l->Tag(), [l](const QString& t) { l->SetCaption(t); }, [l] { return l->Caption(); });
      }
    }
  }
  if (writeDefaults) {
    ini->save();
    ini->setAutoSave(true);
  }
}

void TfrmBillAbstract::SetRedWord(bool isRed) {
  for (ThjLabeledControl* c : LabeledControls(this)) {
    QWidget* e = c->editor();
    if (!e) continue;
    QPalette p = e->palette();
    p.setColor(QPalette::Text, isRed ? QColor(Qt::red) : QApplication::palette().color(QPalette::Text));
    e->setPalette(p);
  }
  IsRedWord = isRed;
  dbX()->update();
}

bool TfrmBillAbstract::eventFilter(QObject* o, QEvent* e) {
  // before the editor settles its text, which would bring back the last date
  if (o == edBillDate_->dateEdit() && e->type() == QEvent::FocusOut) edBillDateExit();
  if (roles_.partner && o == roles_.partner->lineEdit() && e->type() == QEvent::MouseButtonRelease &&
      Decl().partnerPickOnClick)
    eddwPropertiesButtonClick();
  return TfrmXAbstract::eventFilter(o, e);
}

void TfrmBillAbstract::edBillDateExit() {
  QDateEdit* d = edBillDate_->dateEdit();
  if (!QDate::fromString(d->text().trimmed(), d->displayFormat()).isValid()) d->setDate(QDate::currentDate());
}

void TfrmBillAbstract::drawBillCode() {
  edBillCode_->SetText(GetNextBillCode(BillType, edBillDate_->DateText()));
  codeDate_ = edBillDate_->Date();
}

void TfrmBillAbstract::btnzdbhClick() {
  if (IsReadOnly()) return;
  try {
    drawBillCode();
  } catch (const Error& e) {
    showFailure(e);
  }
}

void TfrmBillAbstract::edBillDatePropertiesChange() {
  if (!Activated()) return;
  // the number shown stays the one posted while it was drawn for this date
  if (edBillDate_->Date() != codeDate_) btnzdbhClick();
  SetPaymentDueDate();
}

}  // namespace tovrin
