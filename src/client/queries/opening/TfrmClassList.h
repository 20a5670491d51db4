#pragma once
// A class-tree list page of the opening balances driven by its
// ClassListDecl: the class tree on the left, one class level (or a flat
// list) in the grid, quick find, the filter combo, an optional warehouse
// picker, and 修改 on a member row through the declaration's row editor
// (refused once the books are opened). Registered per module and opened by
// the dispatcher, which shows it and then runs the query.
#include "client/queries/opening/ClassListDecl.h"
#include "client/queries/TfrmQClassPage.h"

namespace tovrin {
class ThjLabeledButtonEdit;
class ThjLabeledComboBox;
class TfrmBaseSet;
class TfrmBaseDialog;
}  // namespace tovrin

namespace tovrin::queries::opening {

class TfrmClassList : public TfrmQClassPage {
  Q_OBJECT
 public:
  explicit TfrmClassList(const ClassListDecl& decl, QWidget* parent = nullptr);
  ~TfrmClassList() override;

  QString GetPageTitle() const override { return decl_.title; }
  PageFeatureSet GetPageFeatures() const override { return decl_.features; }
  const ClassListDecl& Decl() const { return decl_; }

  // Loads the grid; a quick find gives allFilter once. Always true.
  bool RunQuery(const QString& allFilter = QString());

  void btnDownLevelClick();
  void btnUpdateClick();
  void LoadTreeData() override;

  ThjLabeledComboBox* cbqty() const { return cbqty_; }
  // The strip's picker (null when the page has none) and its key as a number (0: none).
  ThjLabeledButtonEdit* Picker() const { return picker_; }
  qint64 PickedId() const;
  // The page's value editor (created with the page, reused for every row).
  TfrmBaseSet& Editor();
  // The focused row's text of a field ("" when none).
  QString RowText(const QString& field, int row = -1) const;

  // How the page's dialogs are shown: modal, true when confirmed; tests answer them.
  static std::function<bool(TfrmBaseDialog&)>& DialogRunner();

 protected:
  void FormCreate() override;
  // The page opens, and comes to the front again, with the keys in the quick find.
  bool TakeKeysOnReturn() override;
  // A released Tab, with Shift too, puts the keys back into the quick find.
  void FormKeyUp(QKeyEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void Requery(const QString& allFilter) override { RunQuery(allFilter); }

 private:
  bool focusFind();  // false when the quick find cannot take the keys

  const ClassListDecl& decl_;
  ThjLabeledComboBox* cbqty_ = nullptr;
  ThjLabeledButtonEdit* picker_ = nullptr;
  TfrmBaseSet* editor_ = nullptr;
  bool shownOnce_ = false;
  bool queried_ = false;
};

}  // namespace tovrin::queries::opening
