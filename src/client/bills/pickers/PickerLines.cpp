#include "client/bills/pickers/PickerLines.h"

#include "platform/grid/BandedGrid.h"

namespace tovrin::bills {

GridPickerLines::GridPickerLines(BandedGrid& grid, QStringList fieldList, std::function<void()> onEditValueChanged)
    : grid_(grid), fields_(std::move(fieldList)), onChanged_(std::move(onEditValueChanged)) {}

QStringList GridPickerLines::FieldList() const { return fields_.isEmpty() ? grid_.fieldList() : fields_; }
int GridPickerLines::RowCount() const { return grid_.rowCount(); }
void GridPickerLines::SetRowCount(int count) { grid_.setRowCount(count); }
int GridPickerLines::FocusedRow() const { return grid_.focusedRow(); }
void GridPickerLines::SetFocusedRow(int row) { grid_.setFocusedRow(row); }
bool GridPickerLines::HasField(const QString& field) const { return grid_.hasColumn(field); }
bool GridPickerLines::IsFieldVisible(const QString& field) const { return grid_.isColumnVisible(field); }
Value GridPickerLines::Cell(const QString& field, int row) const { return grid_.cellValue(field, row); }

bool GridPickerLines::CellIsBlank(const QString& field, int row) const {
  (void)grid_.cellValue(field, row);  // raises for a bad field or row
  return grid_.model()->isBlank(row, grid_.columnIndex(field));
}

void GridPickerLines::SetCell(const QString& field, int row, const Value& value) { grid_.setCellValue(field, row, value); }
void GridPickerLines::InsertRow(int row) { grid_.insertRow(row); }
void GridPickerLines::BeginUpdate() { grid_.beginUpdate(); }
void GridPickerLines::EndUpdate() { grid_.endUpdate(); }
void GridPickerLines::EditValueChanged() {
  if (onChanged_) onChanged_();
}

}  // namespace tovrin::bills
