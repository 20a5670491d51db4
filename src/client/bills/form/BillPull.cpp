#include "client/bills/form/BillPull.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QSignalBlocker>
#include <algorithm>

#include "client/bills/form/RecordFields.h"
#include "client/bills/fuBillAbstract.h"
#include "client/bills/pickers/TfrmSelectBill.h"
#include "client/bills/pickers/TfrmSelectGoodsFZXX.h"
#include "client/common/controls/EditorBinding.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/dialogs/MessageBox.h"
#include "common/Error.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "common/Numbers.h"
#include "common/SqlText.h"
#include "platform/data/DataSet.h"

namespace tovrin::bills {

namespace {
// A text pulled from a document that was itself pulled keeps one prefix.
QString Prefixed(const QString& prefix, const QString& text) {
  if (text.trimmed().isEmpty() || text.startsWith(prefix)) return text;
  return prefix + text;
}
}  // namespace

QString FormerSummary(const QString& text) { return Prefixed(kFormerSummary, text); }
QString FormerNote(const QString& text) { return Prefixed(kFormerNote, text); }

namespace {
ThjLabeledTextEdit* SummaryEditor(TfrmBillAbstract& form) {
  for (ThjLabeledControl* c : LabeledControls(form.headerPanel()))
    if (auto* t = qobject_cast<ThjLabeledTextEdit*>(c); t && t->FieldName() == QLatin1String("summery")) return t;
  return nullptr;
}
}  // namespace

bool PullSourceBill(TfrmBillAbstract& form, const PullRequest& request) {
  if (form.IsReadOnly()) return false;
  BillHeaderRoles& roles = form.Roles();
  const qint64 partner = roles.partner ? StrToIntDef(roles.partner->KeyText(), 0) : 0;
  if (request.partnerRequired && partner < 1) {
    ShowInfo(QStringLiteral("提示"), QStringLiteral("请先选择") + (roles.partner ? roles.partner->Caption() : QString()), &form);
    if (roles.partner && roles.partner->isVisible() && roles.partner->isEnabled()) roles.partner->lineEdit()->setFocus();
    return false;
  }
  // the form keeps its own number and date whatever the pull does
  const QString code = form.edBillCode()->Text();
  const QDate date = form.edBillDate()->Date();
  bool pulled = false;
  try {
    TfrmSelectBill picker(&form);
    picker.SourceTypes = QStringLiteral("(%1)").arg(request.sourceType);
    if (request.partnerFilter && partner > 0) picker.ExtraFilter = QStringLiteral(";wldw_id=") + QString::number(partner);
    if (picker.LoadBills(true) && picker.Execute()) {
      DataSet& head = picker.cdsx();
      DataSet& lines = picker.cdsDown();
      for (const PullTakeOver& t : request.takeOver) {
        if (!t.editor) continue;
        if (t.onlyWhenEmpty && StrToIntDef(t.editor->KeyText(), 0) > 0) continue;
        const QString id = FieldText(head, t.idField);
        t.editor->SetRecord(id.isEmpty() ? QStringLiteral("0") : id, QString(), FieldText(head, t.nameField));
      }
      if (ThjLabeledTextEdit* s = SummaryEditor(form)) s->SetText(FormerSummary(FieldText(head, QStringLiteral("summery"))));
      if (roles.note) roles.note->SetDisplayText(FormerNote(FieldText(head, line::Comment)));
      if (request.takeDiscount && roles.billDiscount) {
        QSignalBlocker block(roles.billDiscount);
        roles.billDiscount->SetValue(StrToFloatDef(FieldText(head, QStringLiteral("billDiscount")), 0));
      }
      form.SelectGrid(0);
      GridLineTable& l = form.Lines();
      // the lines go on after those entered, from the first row without goods
      int free = 0;
      while (free < l.RowCount() && l.HasGoods(free)) ++free;
      if (free < l.RowCount()) form.SetFocusedRow(free);
      form.LoadDatasetToGrid(lines, false);
      ResetHiddenLineWarehouses(l);
      if (request.eachLine)
        for (int r : l.GoodsRows()) request.eachLine(r, head);
      if (!request.calcField.isEmpty())
        for (int r = 0; r < l.RowCount(); ++r) form.CalcRow(request.calcField, r);
      if (request.after) request.after(head, lines);
      form.Modified = true;
      pulled = true;
    }
  } catch (const Error& e) {
    ShowInfo(QStringLiteral("提示"), e.message(), &form);
  }
  {
    QSignalBlocker block(form.edBillDate()->dateEdit());
    form.edBillDate()->SetDate(date);
  }
  form.edBillCode()->SetText(code);
  return pulled;
}

}  // namespace tovrin::bills
