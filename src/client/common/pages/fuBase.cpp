#include "client/common/pages/fuBase.h"

#include <QApplication>

#include <QEventLoop>

#include <QCloseEvent>
#include <QDate>
#include <QEvent>
#include <QMdiSubWindow>

#include "client/common/pages/PageWindow.h"

#include "client/common/controls/EditorBinding.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/Rights.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/core/fuLogin.h"
#include "client/common/dialogs/TfrmProgressor.h"
#include "client/common/pages/PageRules.h"
#include "common/DateUtil.h"
#include "common/SqlText.h"
#include "platform/print/PrintData.h"

namespace tovrin {

// nothing to log at closing until the page logged its opening
TfrmBase::TfrmBase(QWidget* parent) : QWidget(parent) { closeLogged_ = true; }

TfrmBase::~TfrmBase() {
  tovrin::HideProgress(this);
  // a page taken away without being closed (all pages closed by force) still logs its closing
  if (!closeLogged_) CurrentUser().WriteOperationLog(2, windowTitle());
}

QString TfrmBase::GetOperatorId() { return CurrentUser().UserId; }
QString TfrmBase::GetOperatorName() { return CurrentUser().UserName; }
bool TfrmBase::IsAdmin() { return CurrentUser().IsAdmin(); }

bool TfrmBase::HasPageRight(const QString& sub, const QString& caption, bool raiseOnRefusal) const {
  return HasRight(moduleCode_, sub, caption, raiseOnRefusal, openedFrom_);
}

// ---------------------------------------------------------------- document numbers

QString TfrmBase::FormatBillCode(qint64 sequence, const QString& format, const QDate& date) {
  return tovrin::FormatBillCode(sequence, format, date);
}

QString TfrmBase::GetNextBillCode(int billType, const QString& date) {
  if (!Sys().AutoNumbering) return QString();
  const QDate day = ParseDateDef(date, Sys().LoginDate);
  ParamList p;
  p.setValue(QStringLiteral("BillType"), billType);
  p.setValue(QStringLiteral("BillDate"), FormatDate(day));
  p.setValue(QStringLiteral("jiqiid"), TSysLogin::ReadClientId());
  dmMain().ExecProc(kBillCodeProc, p);
  const QString format = unescapeValue(p.value(QStringLiteral("SNFormat")));
  if (format.trimmed().isEmpty()) return QString();
  qint64 sequence = p.value(QStringLiteral("MaxNo")).trimmed().toLongLong();
  if (sequence <= 0) {
    // the highest number of the same prefix among the documents of the type
    const QString prefix = BillCodePrefix(format, day);
    DataSet ds;
    dmMain().ExecQuery(QStringLiteral("SELECT MAX(code) AS code FROM djIndex WHERE djType = %1 AND code LIKE %2")
                           .arg(SqlNum(billType), QuotedStr(prefix + QLatin1Char('%'))),
                       ds);
    const Field* f = ds.findField(QStringLiteral("code"));
    sequence = (f && ds.recordCount() > 0 ? BillCodeSequence(f->asString(), prefix) : 0) + 1;
  }
  return FormatBillCode(sequence, format, day);
}

// ---------------------------------------------------------------- editors

void TfrmBase::CollectEditorValues(ParamList& list, bool prepare) { tovrin::CollectEditorValues(this, list, prepare); }

void TfrmBase::LoadEditorsFromDataset(DataSet& dataset) { tovrin::LoadEditorsFromDataset(this, dataset); }

void TfrmBase::SetReadOnly(bool readOnly) {
  SetEditorsReadOnly(this, readOnly);
  readOnly_ = readOnly;
}

// ---------------------------------------------------------------- print variables

namespace {
// A labeled control's variable: its caption without the colon.
QString VariableName(const ThjLabeledControl& c) {
  return c.Caption().trimmed().remove(QLatin1Char(':')).remove(QChar(0xFF1A));
}
}  // namespace

QStringList HiddenPrintVariables(QWidget* headerControl) {
  QStringList names;
  if (headerControl)
    for (ThjLabeledControl* c : LabeledControls(headerControl))
      if (!c->isVisibleTo(headerControl) && !VariableName(*c).isEmpty()) names << VariableName(*c);
  return names;
}

QStringList BasePrintVariableLines(QWidget* headerControl) {
  const TCompanyInfo& c = Sys().CompanyInfo;
  QStringList lines = {
      QStringLiteral("公司全名=") + c.FullName,     QStringLiteral("公司简名=") + c.ShortName,
      QStringLiteral("公司地址=") + c.Address,      QStringLiteral("公司电话=") + c.Tel,
      QStringLiteral("公司传真=") + c.Fax,          QStringLiteral("开户银行及账号=") + c.BankAccount,
      QStringLiteral("税务登记号=") + c.TaxNo,      QStringLiteral("法人代表=") + c.LegalMan,
      QStringLiteral("公司邮编=") + c.PostCode,     QStringLiteral("公司备注=") + c.Memo,
      QStringLiteral("操作员=") + CurrentUser().UserName,
      QStringLiteral("打印日期=") + FormatDate(QDate::currentDate()),
  };
  if (headerControl)
    for (ThjLabeledControl* ctl : LabeledControls(headerControl)) {
      const QString caption = VariableName(*ctl);
      if (!caption.isEmpty()) lines << caption + QLatin1Char('=') + ctl->ShownText();
    }
  return lines;
}

QStringList TfrmBase::PrintVariableLines(QWidget* headerControl) {
  QStringList lines = BasePrintVariableLines(headerControl);
  AddPrintVariables(lines);
  return lines;
}

void TfrmBase::BuildPrintVariables(QWidget* headerControl, DataSet& header) {
  print::FillHeader(header, PrintVariableLines(headerControl));
}

void TfrmBase::AddPrintVariables(QStringList&) {}

// ---------------------------------------------------------------- progress

void TfrmBase::ShowProgress(const QString& message, int mode, double max) {
  tovrin::ShowProgress(this, message, mode, max);
}
void TfrmBase::StepProgress(double position) { tovrin::StepProgress(this, position); }
void TfrmBase::HideProgress() { tovrin::HideProgress(this); }

// ---------------------------------------------------------------- life cycle

void TfrmBase::FormActivate() {
  if (activated_) return;
  if (SubWindowOf(this)) {
    CurrentUser().WriteOperationLog(1, windowTitle());
    closeLogged_ = false;
  }
  activated_ = true;
}

void TfrmBase::firstActivation() { FormActivate(); }

void TfrmBase::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  closed_ = false;
  if (!activated_) firstActivation();
}

bool TfrmBase::focusNextPrevChild(bool next) {
  if (isWindow()) return QWidget::focusNextPrevChild(next);
  // right after a dialog its window may not be active again yet: the keys
  // are then where the window keeps them
  QWidget* start = QApplication::focusWidget();
  if (!start || start->window() != window()) start = window()->focusWidget();
  if (!start || !isAncestorOf(start)) start = this;
  QWidget* w = start;
  do {
    w = next ? w->nextInFocusChain() : w->previousInFocusChain();
    if (w == start) break;
    if (w != this && isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isVisible() &&
        w->isEnabled()) {
      w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return true;
    }
  } while (w && w != this);
  // past the last editor: round to the first (or the last)
  w = this;
  do {
    w = next ? w->nextInFocusChain() : w->previousInFocusChain();
    if (w != this && isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isVisible() &&
        w->isEnabled()) {
      w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return true;
    }
  } while (w && w != this && w != start);
  return false;
}

void TfrmBase::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void TfrmBase::closeEvent(QCloseEvent* e) {
  // a page already closed (its sub-window closing after it) is not asked again
  if (closed_) {
    QWidget::closeEvent(e);
    return;
  }
  if (!FormCloseQuery()) {
    e->ignore();
    return;
  }
  closed_ = true;
  FormClose();
  if (!closeLogged_) {
    CurrentUser().WriteOperationLog(2, windowTitle());
    closeLogged_ = true;
  }
  QWidget::closeEvent(e);
  if (modalLoop_) modalLoop_->quit();
}

void TfrmBase::ExecModal(const std::function<void()>& shown) {
  setWindowFlag(Qt::Dialog, true);
  setWindowModality(Qt::ApplicationModal);
  QEventLoop loop;
  modalLoop_ = &loop;
  show();
  if (shown) shown();
  if (isVisible()) loop.exec();
  modalLoop_ = nullptr;
}

}  // namespace tovrin
