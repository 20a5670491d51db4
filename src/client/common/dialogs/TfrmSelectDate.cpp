#include "client/common/dialogs/TfrmSelectDate.h"

#include <QPushButton>
#include <QVBoxLayout>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/SysSettings.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/dialogs/MessageBox.h"

namespace tovrin {

namespace {

const QString kFmt = QStringLiteral("yyyy-MM-dd");

// The shared settings of the session (DefaultBeginDate, DefaultEndDate,
// LoginDate, KeepQueryDates).
QueryDateStore sessionStore() {
  QueryDateStore s;
  s.defaultBegin = [] { return Sys().DefaultBeginDate; };
  s.defaultEnd = [] { return Sys().DefaultEndDate; };
  s.loginDate = [] { return Sys().LoginDate; };
  s.keepDates = [] { return Sys().KeepQueryDates; };
  s.storeDates = [](const QString& b, const QString& e) {
    Sys().DefaultBeginDate = b;
    Sys().DefaultEndDate = e;
  };
  s.storeKeep = [](bool k) { Sys().KeepQueryDates = k; };
  return s;
}

QueryDateStore& storeSlot() {
  static QueryDateStore s = sessionStore();
  return s;
}

QDate defaultOr(const QString& text, const QDate& fallback) {
  const QDate d = ParseDateText(text);
  return d.isValid() ? d : fallback;
}

// Applies a confirmed range to the shared settings.
void storeConfirmed(const QDate& b, const QDate& e, bool keep) {
  const QueryDateStore& s = CurrentQueryDateStore();
  if (keep) s.storeDates(b.toString(kFmt), e.toString(kFmt));
  s.storeKeep(keep);
}

}  // namespace

void SetQueryDateStore(QueryDateStore store) {
  QueryDateStore m = sessionStore();
  if (!store.defaultBegin) store.defaultBegin = m.defaultBegin;
  if (!store.defaultEnd) store.defaultEnd = m.defaultEnd;
  if (!store.loginDate) store.loginDate = m.loginDate;
  if (!store.keepDates) store.keepDates = m.keepDates;
  if (!store.storeDates) store.storeDates = m.storeDates;
  if (!store.storeKeep) store.storeKeep = m.storeKeep;
  storeSlot() = std::move(store);
}

const QueryDateStore& CurrentQueryDateStore() { return storeSlot(); }

QDate ParseDateText(const QString& text) {
  const QString t = text.trimmed();
  if (t.size() < 10) return {};
  return QDate::fromString(t.left(10), kFmt);
}

QString DateRangeRefusal(const QDate& begin, const QDate& end) {
  if (!begin.isValid() || !end.isValid() || begin > end) return QStringLiteral("开始日期不能大于结束日期！");
  return {};
}

TfrmSelectDate::TfrmSelectDate(const QString& caption, const QString& title, QWidget* parent)
    : TfrmBaseDialog(parent) {
  setObjectName("frmSelectDate");
  setWindowTitle(caption);
  lbltitle()->setText(title);
  auto* form = new QFormLayout;
  edBegin_ = new DateEditor(QDate::currentDate(), clientArea());
  edBegin_->setObjectName("edBegin");
  edEnd_ = new DateEditor(QDate::currentDate(), clientArea());
  edEnd_->setObjectName("edEnd");
  for (QDateEdit* e : {edBegin_, edEnd_}) {
    e->setDisplayFormat(kFmt);
    e->setCalendarPopup(true);
    e->setMinimumWidth(140);
  }
  form->addRow(QStringLiteral("开始日期"), edBegin_);
  form->addRow(QStringLiteral("结束日期"), edEnd_);
  cbSaveDate_ = new QCheckBox(QStringLiteral("保存时间条件"), clientArea());
  cbSaveDate_->setObjectName("cbSaveDate");
  form->addRow(QString(), cbSaveDate_);
  clientLayout()->addLayout(form);
  btnOK()->setDefault(true);
  FormShow();  // filled before the first show too (every show refills it from the defaults)
}

void TfrmSelectDate::FormShow() {
  TfrmBaseDialog::FormShow();
  const QueryDateStore& s = CurrentQueryDateStore();
  const QDate login = s.loginDate();
  edBegin_->setDate(defaultOr(s.defaultBegin(), login));
  edEnd_->setDate(defaultOr(s.defaultEnd(), login));
  cbSaveDate_->setChecked(s.keepDates());
}

QString TfrmSelectDate::BeginDate() const { return edBegin_->date().toString(kFmt); }
QString TfrmSelectDate::EndDate() const { return edEnd_->date().toString(kFmt); }

void TfrmSelectDate::btnOKClick() {
  const QString refusal = DateRangeRefusal(edBegin_->date(), edEnd_->date());
  if (!refusal.isEmpty()) {
    ShowInfo(QStringLiteral("提示"), refusal, this);
    edBegin_->setFocus();
    return;
  }
  storeConfirmed(edBegin_->date(), edEnd_->date(), cbSaveDate_->isChecked());
  TfrmBaseDialog::btnOKClick();
}

bool SelectDateRange(QString& begin, QString& end, const QString& caption, const QString& title,
                     QWidget* parent) {
  if (HasDialogAnswerer()) {
    const QueryDateStore& s = CurrentQueryDateStore();
    const QDate login = s.loginDate();
    const QString b0 = defaultOr(s.defaultBegin(), login).toString(kFmt);
    const QString e0 = defaultOr(s.defaultEnd(), login).toString(kFmt);
    const bool keep0 = s.keepDates();
    for (int tries = 0; tries < 100; ++tries) {
      const DialogAnswer a = AnswerDialog(AskedDialog{"daterange", caption, title, {}, 0, {b0, e0}});
      if (a.button != 1) return false;
      const QDate b = a.texts.size() > 0 ? ParseDateText(a.texts[0]) : ParseDateText(b0);
      const QDate e = a.texts.size() > 1 ? ParseDateText(a.texts[1]) : ParseDateText(e0);
      const bool keep = a.texts.size() > 2 ? a.texts[2] == "1" : keep0;
      const QString refusal = DateRangeRefusal(b, e);
      if (!refusal.isEmpty()) {
        ShowInfo(QStringLiteral("提示"), refusal, parent);
        continue;
      }
      storeConfirmed(b, e, keep);
      begin = b.toString(kFmt);
      end = e.toString(kFmt);
      return true;
    }
    return false;
  }
  TfrmSelectDate dlg(caption, title, parent);
  dlg.exec();
  if (!dlg.Confirmed()) return false;  // a cancelled dialog leaves the caller's range alone
  begin = dlg.BeginDate();
  end = dlg.EndDate();
  return true;
}

}  // namespace tovrin
