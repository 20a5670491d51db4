#pragma once
// A statistics page: one class level of its dimension (or a flat list) with
// the class tree, quick find, the quantity combo and the drill-down into its
// ledger, all by its StatsDecl. Registered per module with
// TOVRIN_REGISTER_REPORT and opened by the dispatcher through RunQuery(true).
#include <vector>

#include "client/queries/SelectionGroups.h"
#include "client/queries/TfrmQClassPage.h"

class QCheckBox;

namespace tovrin::queries {

class TfrmSelectItems;
class TfrmSelectGroup;
class TfrmQLedger;

class TfrmQReport : public TfrmQClassPage {
  Q_OBJECT
 public:
  explicit TfrmQReport(const StatsDecl& decl, QWidget* parent = nullptr);
  ~TfrmQReport() override;

  QString GetPageTitle() const override { return decl_.title; }
  PageFeatureSet GetPageFeatures() const override { return decl_.features; }
  const StatsDecl& Decl() const { return decl_; }

  // The query: with showDialog the filter dialog first (false when it is
  // cancelled: nothing changes); then the labels, the list (StatsParams) and
  // the rows. A quick find gives allFilter once.
  bool RunQuery(bool showDialog, const QString& allFilter = QString()) { return RunQuery(showDialog, false, allFilter); }
  // A member-band page asks for its group after the filter dialog when
  // chooseItems (false when it is cancelled) and rebuilds its bands from the
  // group dialog's ticks before every query.
  bool RunQuery(bool showDialog, bool chooseItems, const QString& allFilter);
  // One query of one member or class (a page opened for one partner); a
  // refresh afterwards shows the level again.
  bool RunQueryForMember(qint64 id);

  // ---- navigation (the handlers of the grid and the tools; exit, list and
  // tree are the class page's)
  virtual void btnDownLevelClick();
  // Opens the ledger of the focused row; the ledger opened (null when none).
  TfrmQLedger* btnQListClick();
  // Opens a ledger of the focused row (after asking the member of a member-band page).
  TfrmQLedger* OpenLedger(const LedgerDecl& decl, bool asksMember);
  void LoadTreeData() override;
  // A page whose dialog picks its own dimension takes a tree node into the
  // dialog's picker and its label (the next 查询条件 opens with that class).
  void TreeNodeChange(QTreeWidgetItem* node) override;

  QString LastQueryText() const { return lastQueryText_; }
  TfrmSelectItems* FilterDialog() const { return dialog_; }
  // The conditions of the last query: the dialog's, or the dates of a page that asks only them.
  FilterResult CurrentFilter() const;
  TfrmSelectGroup* GroupDialog() const { return groupDialog_; }  // null without member bands
  MemberChoice Members() const;
  // The members the bands show (StatsDecl::groupAsTicked: as ticked now, else as saved).
  std::vector<GroupMember> BandMembers() const;
  void SaveGridLayout() override;
  bool LoadGridLayout() override;
  ThjLabeledComboBox* cbqty() const { return cbqty_; }  // null on a page without it
  QCheckBox* FlagBox() const { return flag_; }            // the declaration's check box (null when none)
  ThjLabeledButtonEdit* StripPicker() const { return stripPicker_; }  // the declaration's strip picker (null when none)
  ThjLabeledComboBox* ChoiceCombo() const { return choice_; }  // the declaration's second combo (null when none)

 protected:
  void FormCreate() override;
  void showEvent(QShowEvent* e) override;
  void Requery(const QString& allFilter) override { RunQuery(false, allFilter); }
  void BuildPrintDetail(DataSet& detail) override;
  QString ListRefusal() const override;

 private:
  void setLabels();
  std::vector<ColumnDecl> ReadServerColumns(const ServerColumns& decl);
  void BuildBands();
  QString layoutKey() const;

  const StatsDecl& decl_;
  TfrmSelectItems* dialog_ = nullptr;
  TfrmSelectGroup* groupDialog_ = nullptr;
  QString lastQueryText_;
  FilterResult lastConditions_;  // the conditions of the last query (the drill-down reads its pickers)
  ThjLabeledComboBox* cbqty_ = nullptr;
  ThjLabeledComboBox* choice_ = nullptr;
  QCheckBox* flag_ = nullptr;
  ThjLabeledButtonEdit* stripPicker_ = nullptr;
  bool shownOnce_ = false;
  qint64 member_ = 0;
  FilterResult dates_;  // a page asking only the dates
};

}  // namespace tovrin::queries
