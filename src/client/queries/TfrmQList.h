#pragma once
// A list page by its ListDecl: the filter dialog (with its state box
// mirrored by the strip's combo), the title strip of the dialog's pickers,
// the rows as the server sends them with the declared prices derived, and
// 查看单据 / a double click opening the row's document.
#include <optional>

#include "client/queries/ListDecl.h"
#include "client/queries/TfrmQPage.h"

namespace tovrin::queries {

class TfrmSelectItems;
class TfrmQLedger;
class TfrmSelectGroup;

class TfrmQList : public TfrmQPage {
  Q_OBJECT
 public:
  explicit TfrmQList(const ListDecl& decl, QWidget* parent = nullptr);
  ~TfrmQList() override;

  QString GetPageTitle() const override { return decl_.title; }
  PageFeatureSet GetPageFeatures() const override { return decl_.features; }
  const ListDecl& Decl() const { return decl_; }

  // With showDialog the filter dialog first (false when cancelled: nothing
  // changes); then the labels, the list (ListParams), the rows and prices.
  // With a group (ListDecl::group) chooseItems asks for the group after the
  // dialog (false when cancelled) and the member columns are built anew.
  bool RunQuery(bool showDialog, bool chooseItems = false);
  // Opens the focused row's document (only while 查看单据 is shown and enabled).
  void btnBillClick(QAction* sender = nullptr);
  // Opens the declared ledger of the focused row (null without rows, ledger or a usable button).
  TfrmQLedger* btnQListClick();
  // The declared chart of the focused row (nothing on an empty grid).
  void ShowChart();
  QString LastQueryText() const { return lastQueryText_; }
  // The focused row's region ledger (RowLedger); null when none opens.
  TfrmQLedger* RowLedgerClick();
  // The template's print, then the print cut-off question after a print that succeeded.
  void btnPrintClick(QAction* sender = nullptr) override;
  ThjLabeledComboBox* SecondCombo() const { return second_; }

  // Conditions set by an opener instead of the dialog's (a page opened for one row).
  void SetConditions(const FilterResult& conditions) { conditions_ = conditions; }
  const FilterResult& Conditions() const;
  // The declared row tool for the focused row (only while it is shown).
  void RowToolClick();

  TfrmSelectItems* FilterDialog() const { return dialog_; }
  // The declared action of a tool for the focused row (only while it is shown and enabled).
  void ActionClick(const QString& tool);
  // The page's own rights of a sub code (shown refusal otherwise).
  bool ActionAllowed(const QString& sub);
  // The layout of the shown view under its own key where it has one.
  void SaveGridLayout() override;
  bool LoadGridLayout() override;
  TfrmSelectGroup* GroupDialog() const { return groupDialog_; }
  ThjLabeledComboBox* Combo() const { return combo_; }
  // The tools' popup, then the declared popup items the focused row allows.
  void pmBillPopup() override;

 protected:
  void FormCreate() override;
  void showEvent(QShowEvent* e) override;

 private:
  void BuildGrid(const std::vector<LedgerItem>& items);

  const ListDecl& decl_;
  TfrmSelectItems* dialog_ = nullptr;
  ThjLabeledComboBox* combo_ = nullptr;
  std::optional<FilterResult> conditions_;
  ThjLabeledComboBox* second_ = nullptr;
  TfrmSelectGroup* groupDialog_ = nullptr;
  bool shownOnce_ = false;
  QString lastQueryText_;
  QString layoutKey_;
};

}  // namespace tovrin::queries
