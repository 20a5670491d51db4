#pragma once
// The line grid as the pickers see it: the line field list (entry j names
// column j), cells by field name and row, the row count and the focused row.
// The document forms hand their current line view through GridPickerLines;
// tests may drive a bare BandedGrid the same way.
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/data/Value.h"

namespace tovrin {

class BandedGrid;

namespace bills {

class IPickerLines {
 public:
  virtual ~IPickerLines() = default;
  // The line field list: entry j is the field name of column j.
  virtual QStringList FieldList() const = 0;
  virtual int RowCount() const = 0;
  virtual void SetRowCount(int count) = 0;
  // -1 when empty; row 0 when none is focused.
  virtual int FocusedRow() const = 0;
  virtual void SetFocusedRow(int row) = 0;
  virtual bool HasField(const QString& field) const = 0;
  virtual bool IsFieldVisible(const QString& field) const = 0;
  // Raise for a field that is no column or a row outside the view.
  virtual Value Cell(const QString& field, int row) const = 0;
  virtual bool CellIsBlank(const QString& field, int row) const = 0;
  virtual void SetCell(const QString& field, int row, const Value& value) = 0;
  // An empty line at `row`; the lines from there move down.
  virtual void InsertRow(int row) = 0;
  virtual void BeginUpdate() {}
  virtual void EndUpdate() {}
  // The line view's edit-value-changed handler with no column (the form
  // recomputes the row and its totals).
  virtual void EditValueChanged() {}
};

// Over a banded line view. The field list defaults to the view's own.
class GridPickerLines : public IPickerLines {
 public:
  explicit GridPickerLines(BandedGrid& grid, QStringList fieldList = QStringList(),
                           std::function<void()> onEditValueChanged = nullptr);
  BandedGrid& grid() const { return grid_; }

  QStringList FieldList() const override;
  int RowCount() const override;
  void SetRowCount(int count) override;
  int FocusedRow() const override;
  void SetFocusedRow(int row) override;
  bool HasField(const QString& field) const override;
  bool IsFieldVisible(const QString& field) const override;
  Value Cell(const QString& field, int row) const override;
  bool CellIsBlank(const QString& field, int row) const override;
  void SetCell(const QString& field, int row, const Value& value) override;
  void InsertRow(int row) override;
  void BeginUpdate() override;
  void EndUpdate() override;
  void EditValueChanged() override;

 private:
  BandedGrid& grid_;
  QStringList fields_;
  std::function<void()> onChanged_;
};

}  // namespace bills
}  // namespace tovrin
