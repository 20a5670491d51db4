#include "client/bills/form/BillPull.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QSignalBlocker>
#include <algorithm>

#include "client/bills/form/BillQueries.h"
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

namespace {
// The silent pick of one document: its partner's open documents of every
// date, this one ticked, its lines taken whole.
bool PickOnly(TfrmSelectBill& picker, qint64 id) {
  picker.BeginDate.clear();
  picker.EndDate.clear();
  if (!picker.LoadBills(false)) return false;
  int row = -1;
  for (int r = 0; r < picker.RowCount() && row < 0; ++r)
    if (picker.GetCellValue(QStringLiteral("id"), r).toInt() == id) row = r;
  if (row < 0) return false;
  picker.TickRow(row);
  picker.btnqzwcClick();  // the lines of the ticked document
  if (!picker.LinesMode()) return false;
  picker.btnqzwcClick();  // confirmed
  return picker.OK;
}
}  // namespace

std::vector<qint64> SourceIds(DataSet& lines) {
  std::vector<qint64> ids;
  const int f = lines.fieldIndex(QStringLiteral("s_id"));
  if (f < 0) return ids;
  for (int i = 0; i < lines.recordCount(); ++i) {
    const qint64 id = lines.cell(i, f).toInt();
    if (id > 0 && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  }
  return ids;
}

QString AdvanceUsedSql(qint64 orderId, qint64 advanceAccount, int executingType, bool receives) {
  return QStringLiteral("  SELECT isnull(") + (receives ? QStringLiteral("sum(c.dbTotal - c.LendTotal)") : QStringLiteral("-sum(c.dbTotal - c.LendTotal)")) +
         QStringLiteral(",0) AS total  FROM djKmDetail AS c     ,(select DISTINCT "
                        "a.id from djIndex AS a,djList AS b        WHERE a.id = b.id          AND a.dj_state = 2 AND a.isred = "
                        "0          AND b.s_id = ") +
         SqlNum(orderId) + QStringLiteral("          AND a.djType = ") + SqlNum(executingType) +
         QStringLiteral(") as k  WHERE c.id = k.id and c.km_id = ") + SqlNum(advanceAccount) + QStringLiteral("  ");
}

void TakeOrderAdvances(TfrmBillAbstract& form, const std::vector<qint64>& orders, int executingType) {
  BillHeaderRoles& r = form.Roles();
  const qint64 advanceAccount = form.AdvanceAccountId();
  const bool receives = form.Decl().moneySide == MoneySide::Receives;
  double open = 0;
  bool any = false;
  for (qint64 id : orders) {
    DataSet ds;
    dmMain().ExecQuery(BillPaymentSql(id), ds);
    const double paid = ds.isEmpty() ? 0 : ds.fieldByName(QStringLiteral("sfkTotal")).asFloat();
    if (paid <= 0) continue;
    any = true;
    dmMain().ExecQuery(AdvanceUsedSql(id, advanceAccount, executingType, receives), ds);
    open += paid - (ds.isEmpty() ? 0 : ds.fieldByName(QStringLiteral("total")).asFloat());
  }
  if (!any || !r.payAccount || !r.payAmount || advanceAccount <= 0) return;
  r.payAccount->SetRecord(QString::number(advanceAccount), QString(), form.AdvanceAccountName());
  r.payAmount->SetValue(RoundMoney(open));
  r.payAccount->setEnabled(true);
  r.payAmount->setEnabled(true);
  if (TfrmSelectGoodsFZXX* d = form.AccountPanel(1)) d->SetAccountAmounts(advanceAccount, RoundMoney(open));
}

std::vector<PullTakeOver> HeaderTakeOver(BillHeaderRoles& r) {
  return {{r.partner, QStringLiteral("wldw_id"), QStringLiteral("wldw_name")},
          {r.handler, QStringLiteral("jsr_id"), QStringLiteral("jsr_name")},
          {r.department, QStringLiteral("dep_id"), QStringLiteral("bm_Name")},
          {r.warehouse, QStringLiteral("IntoStock_id"), QStringLiteral("IntoStock_Name"), true}};
}

PullRequest OrderPullRequest(TfrmBillAbstract& form, int orderType, int executingType) {
  PullRequest p;
  p.sourceType = orderType;
  p.takeOver = HeaderTakeOver(form.Roles());
  p.takeDiscount = true;
  p.onlySource = form.SourceOrderId;
  p.after = [&form, executingType](DataSet& head, DataSet& lines) {
    BillHeaderRoles& r = form.Roles();
    if (r.discountAmount) r.discountAmount->SetValue(StrToFloatDef(FieldText(head, QStringLiteral("youhuiTotal")), 0));
    TakeOrderAdvances(form, SourceIds(lines), executingType);
  };
  return p;
}

bool PullSourceBill(TfrmBillAbstract& form, const PullRequest& request) {
  if (form.IsReadOnly()) return false;
  BillHeaderRoles& roles = form.Roles();
  const qint64 partner = roles.partner ? StrToIntDef(roles.partner->KeyText(), 0) : 0;
  ThjLabeledButtonEdit* required = request.required ? request.required : request.partnerRequired ? roles.partner : nullptr;
  if ((request.required || request.partnerRequired) && (!required || StrToIntDef(required->KeyText(), 0) < 1)) {
    ShowInfo(QStringLiteral("提示"), QStringLiteral("请先选择") + (required ? required->Caption() : QString()), &form);
    if (required && required->isVisible() && required->isEnabled()) required->lineEdit()->setFocus();
    return false;
  }
  // the form keeps its own number and date whatever the pull does
  const QString code = form.edBillCode()->Text();
  const QDate date = form.edBillDate()->Date();
  bool pulled = false;
  try {
    TfrmSelectBill picker(&form);
    picker.SourceTypes = QStringLiteral("(%1)").arg(request.sourceType);
    if (!request.filter.isEmpty()) picker.ExtraFilter = request.filter;
    else if (request.partnerFilter && partner > 0) picker.ExtraFilter = QStringLiteral(";wldw_id=") + QString::number(partner);
    if (request.onlySource > 0 ? PickOnly(picker, request.onlySource) : picker.LoadBills(true) && picker.Execute()) {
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
      while (!request.replaceLines && free < l.RowCount() && l.HasGoods(free)) ++free;
      if (free < l.RowCount()) form.SetFocusedRow(free);
      form.LoadDatasetToGrid(lines, request.replaceLines);
      if (request.replaceLines && form.RowCount() < Sys().DefaultBillRows) form.SetRowCount(Sys().DefaultBillRows);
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
