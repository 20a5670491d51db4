#pragma once
// The master-data editors: goods ("商品信息"), partners, employees,
// warehouses and departments, one dialog class for all of them, and the
// goods picture preview.
//
// Show*Editor(parent class id, record id, source dataset or null): record
// id 0 opens a new record below the class; with an open, non-empty source
// the editor is first filled from the record the source's current `id`
// names (a copy: saved as a new record); a record id edits that record;
// parent -1 shows the record read-only. True when the user saved; the
// saved record's id goes into *newId when given.
#include <QString>
#include <vector>

#include "client/base/BaseData.h"
#include "client/common/dialogs/TfrmBaseDialog.h"

class QLabel;
class QTabWidget;
class QTableWidget;

namespace tovrin {

class DataSet;
class ThjLabeledControl;
class ThjLabeledButtonEdit;
class ThjLabeledTextEdit;

bool ShowGoodsEditor(qint64 parentId, qint64 goodsId, DataSet* source = nullptr, QWidget* parent = nullptr,
                     qint64* newId = nullptr);
bool ShowPartnerEditor(qint64 parentId, qint64 id, DataSet* source = nullptr, QWidget* parent = nullptr,
                       qint64* newId = nullptr);
bool ShowEmployeeEditor(qint64 parentId, qint64 id, DataSet* source = nullptr, QWidget* parent = nullptr,
                        qint64* newId = nullptr);
bool ShowDepartmentEditor(qint64 parentId, qint64 id, DataSet* source = nullptr, QWidget* parent = nullptr,
                          qint64* newId = nullptr);
bool ShowWarehouseEditor(qint64 parentId, qint64 id, DataSet* source = nullptr, QWidget* parent = nullptr,
                         qint64* newId = nullptr);

// A modal preview of the picture when the file exists; a file that cannot
// be loaded shows nothing.
void ShowGoodsPicture(const QString& fileName, QWidget* parent = nullptr);

namespace base {

// The editor of any kind (what the Show*Editor functions call).
bool ShowEditor(BaseKind kind, qint64 parentId, qint64 id, DataSet* source = nullptr, QWidget* parent = nullptr,
                qint64* newId = nullptr);

class TfrmBaseEdit : public TfrmBaseDialog {
  Q_OBJECT
 public:
  explicit TfrmBaseEdit(BaseKind kind, QWidget* parent = nullptr);

  // Loads the record as Show*Editor describes; false (with the message
  // shown) when the record cannot be opened.
  bool Open(qint64 parentId, qint64 id, DataSet* source = nullptr);

  BaseKind kind() const { return kind_; }
  bool viewOnly() const { return viewOnly_; }
  bool isClass() const { return isClass_; }
  qint64 recordId() const { return id_; }  // after a save: the saved record
  qint64 parentId() const { return parent_; }

  // The editor bound to a parameter name (nullptr when none).
  ThjLabeledControl* Editor(const QString& name) const;
  // The values as the save sends them, and the goods' unit rows.
  ParamList Values() const;
  std::vector<GoodsUnit> Units() const;
  void SetUnits(const std::vector<GoodsUnit>& units);
  QTableWidget* unitGrid() const { return units_; }
  // The picture file chosen for the goods (copied under the goods' picture
  // name on save).
  void SetPictureSource(const QString& file);

  void btnOKClick() override;

 private:
  void build();
  void addUnitRow(const GoodsUnit& u);
  void choosePicture();
  void showPicture();
  void fullNameEdited(const QString& text);
  void savePicture();

  BaseKind kind_;
  qint64 parent_ = 0;
  qint64 id_ = 0;
  bool viewOnly_ = false;
  bool isClass_ = false;  // a goods class: names only, no units
  QTabWidget* tabs_ = nullptr;
  QTableWidget* units_ = nullptr;
  QLabel* picture_ = nullptr;
  QString pictureSource_;
  QString autoPym_;
};

}  // namespace base
}  // namespace tovrin
