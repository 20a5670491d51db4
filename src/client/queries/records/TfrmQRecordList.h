#pragma once
// A record list page by its RecordListDecl: the filter dialog and the title
// strip of its pickers, the rows as the server sends them, the cells the
// page corrects in the grid, deletion of the selected rows and the
// declared actions, each shown by its sub right.
#include <optional>

#include "client/queries/TfrmQPage.h"
#include "client/queries/records/RecordList.h"

class QCheckBox;

namespace tovrin {
class ThjLabeledComboBox;
class ThjLabeledButtonEdit;
}  // namespace tovrin

namespace tovrin::queries {

class TfrmSelectItems;

class TfrmQRecordList : public TfrmQPage {
  Q_OBJECT
 public:
  explicit TfrmQRecordList(const RecordListDecl& decl, QWidget* parent = nullptr);
  ~TfrmQRecordList() override;

  QString GetPageTitle() const override { return decl_.title; }
  PageFeatureSet GetPageFeatures() const override { return decl_.features; }
  const RecordListDecl& Decl() const { return decl_; }

  // With showDialog the filter dialog first (false when cancelled); a quick
  // search narrows its dimension by the typed text instead.
  bool RunQuery(bool showDialog, std::optional<Dim> quickDim = {}, const QString& quickText = {});
  const FilterResult& Conditions() const;
  // The changed cell's row to the edit procedure; a refusal is shown.
  void SaveEditedRow(int row, const QString& field);
  // 删除: the selected rows (the focused one when none is selected), asked first.
  void DeleteSelected();
  // The ids of the selected rows (the focused one when none is selected), and of every listed row.
  QStringList SelectedIds();
  QStringList ListedIds();
  // Runs a request of the page's action; a refusal is shown (false).
  bool Send(const QString& proc, ParamList params);
  // Whether the operator holds the page's sub right.
  bool Allowed(const QString& sub, const QString& caption) const;

  TfrmSelectItems* FilterDialog() const { return dialog_; }
  ThjLabeledComboBox* Combo() const { return combo_; }
  QCheckBox* CheckBox() const { return check_; }

 protected:
  void FormCreate() override;
  void showEvent(QShowEvent* e) override;

 private:
  const RecordListDecl& decl_;
  TfrmSelectItems* dialog_ = nullptr;
  ThjLabeledComboBox* combo_ = nullptr;
  QCheckBox* check_ = nullptr;
  bool shownOnce_ = false;
  bool editAllowed_ = false;
};

}  // namespace tovrin::queries
