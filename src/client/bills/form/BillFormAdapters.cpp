// The line view of a form and what the document factory, printing and
// navigation see of it.
#include "client/bills/fuBillAbstract.h"

#include "client/bills/form/FormEditors.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin {

using namespace bills;

int GridLineTable::RowCount() const { return page_.RowCount(); }
bool GridLineTable::HasField(const QString& field) const { return page_.HasColumn(field); }
bool GridLineTable::IsFieldVisible(const QString& field) const { return page_.IsColumnVisible(field); }

Value GridLineTable::Cell(const QString& field, int row) const {
  if (row < 0 || row >= RowCount() || !HasField(field)) return Value();
  return page_.GetCellValue(field, row);
}

void GridLineTable::SetCell(const QString& field, int row, const Value& value) {
  if (row < 0 || row >= RowCount() || !HasField(field)) return;
  page_.SetCellValue(field, row, value);
}

void GridLineTable::DeleteRow(int row) {
  if (row >= 0 && row < RowCount()) page_.CurrentGrid()->deleteRow(row);
}

void GridLineTable::InsertRow(int row) {
  if (row >= 0 && row <= RowCount()) page_.CurrentGrid()->insertRow(row);
}

QStringList GridLineTable::FieldNames() const { return page_.FieldList(); }

BillGoodsEntry& GoodsEntry() {
  static BillGoodsEntry entry;
  return entry;
}

QWidget* BillFormAdapter::widget() { return &form_; }
QString BillFormAdapter::Title() const { return form_.PageTitle(); }
void BillFormAdapter::SetBillType(int billType) { form_.BillType = billType; }
void BillFormAdapter::SetBillId(qint64 billId) { form_.BillId = billId; }
void BillFormAdapter::SetModuleNo(const QString& moduleText) { form_.SetModuleCode(moduleText); }
void BillFormAdapter::SetAutoPost(bool on) { form_.AutoPost = on; }
void BillFormAdapter::SetAutoPrint(bool on) { form_.AutoPrint = on; }
void BillFormAdapter::SetCloseAfterSave(bool on) { form_.CloseAfterSave = on; }
void BillFormAdapter::SetReadOnly(bool readOnly) { form_.SetReadOnly(readOnly); }
void BillFormAdapter::ApplyHeaderLayout(bool create) { form_.ApplyHeaderLayout(create); }
bool BillFormAdapter::SaveButtonVisible() const { return form_.SaveButtonVisible(); }
void BillFormAdapter::SetSaveButtonEnabled(bool enabled) { form_.SetSaveButtonEnabled(enabled); }
void BillFormAdapter::PrintPage(int mode) { form_.PrintPage(mode); }

TfrmXAbstract& BillHostAdapter::BillPage() { return form_; }
int BillHostAdapter::BillType() const { return form_.BillType; }
qint64 BillHostAdapter::BillId() const { return form_.BillId; }
void BillHostAdapter::SetBillId(qint64 id) { form_.BillId = id; }
bool BillHostAdapter::Modified() const { return form_.Modified; }
bool BillHostAdapter::ConfirmDiscardEdits() { return form_.IsReadOnly() || form_.AskCloseQuestion() == 0; }
void BillHostAdapter::EnableSaveButtons() {
  for (const char* t : {"btnBillSave", "btnBillSaveToDraft", "btnSavePrint"}) form_.Tool(QLatin1String(t))->setEnabled(true);
}
void BillHostAdapter::NewBill() { form_.NewBill(); }
void BillHostAdapter::LoadShownBill() { form_.FormShow(); }
void BillHostAdapter::SetupToolButtons() { form_.SetupToolButtons(); }
bool BillHostAdapter::PartnerPicker(qint64& id, QString& caption) const {
  const ThjLabeledButtonEdit* p = form_.Roles().partner;
  if (!p) return false;
  id = StrToIntDef(p->KeyText(), 0);
  caption = p->Caption();
  return true;
}
void BillHostAdapter::CloseBill() {
  form_.Modified = false;
  form_.close();
}

}  // namespace tovrin
