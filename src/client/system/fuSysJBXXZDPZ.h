#pragma once
// The field captions "基本信息配置" (module 500408): the display names of
// the fields of goods, partners, employees, warehouses and departments. The
// page lists every field of the chosen kind with its default caption and
// the name in use; 保存 checks every row first and sends them all in one
// request (SysService.SaveFieldNames: one transaction; menu items of a
// field's code take its name), then the program's captions are read again.
// 默认标签 puts the default captions back into the grid.
#include <QString>
#include <vector>

#include "client/common/pages/fuXAbstract.h"
#include "platform/data/DataSet.h"

class QRadioButton;

namespace tovrin::sysadmin {

constexpr int kFieldCaptionsModule = 500408;
inline const QString kFieldCaptionsTitle = QStringLiteral("基本信息配置");
inline const QString kEmptyDisplayName = QStringLiteral("显示名称不能为空");

struct FieldCaptionRow {
  QString code, fieldName, name;
};
// The rows of a kind ("1001" goods ...): every field of the default captions
// whose code begins with the kind, in code order, named by the stored row
// (`stored`: code, name) where it has a name.
std::vector<FieldCaptionRow> FieldCaptionRows(const QString& kind, DataSet& stored);
// The first row whose display name is blank; -1 when there is none.
int FirstBlankName(const std::vector<FieldCaptionRow>& rows);

class TfrmSysJBXXZDPZ : public TfrmXAbstract {
  Q_OBJECT
 public:
  explicit TfrmSysJBXXZDPZ(QWidget* parent = nullptr);
  QString GetPageTitle() const override { return kFieldCaptionsTitle; }
  PageFeatureSet GetPageFeatures() const override;

  // Loads the rows of the checked kind (unsaved edits are dropped); true.
  bool RunQuery();
  // 保存: true when saved (nothing is saved while a row is refused).
  bool SaveRows();
  // 默认标签: every display name takes its default caption (in the grid).
  void DefaultCaptions();
  bool Modified() const { return modified_; }
  QString CheckedKind() const;
  QRadioButton* KindButton(int index) const { return kinds_[index]; }

 protected:
  void FormCreate() override;
  void showEvent(QShowEvent* e) override;
  bool FormCloseQuery() override;

 private:
  std::vector<FieldCaptionRow> gridRows() const;

  QRadioButton* kinds_[5] = {};
  bool modified_ = false;
  bool shownOnce_ = false;
};

}  // namespace tovrin::sysadmin
