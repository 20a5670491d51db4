#pragma once
// A statistics page: one class level of its dimension (or a flat list) with
// the class tree, quick find, the quantity combo and the drill-down into its
// ledger, all by its StatsDecl. Registered per module with
// TOVRIN_REGISTER_REPORT and opened by the dispatcher through RunQuery(true).
#include "client/queries/TfrmQPage.h"

namespace tovrin {
class ThjLabeledButtonEdit;
}

namespace tovrin::queries {

class TfrmSelectItems;
class TfrmQLedger;

class TfrmQReport : public TfrmQPage {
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
  bool RunQuery(bool showDialog, const QString& allFilter = QString());

  // ---- navigation (the handlers of the grid and the tools)
  void btnDownLevelClick();
  void btnExitClick() override;
  void btnListClick();
  // Opens the ledger of the focused row; the ledger opened (null when none).
  TfrmQLedger* btnQListClick();
  void LoadTreeData() override;
  void TreeNodeChange(QTreeWidgetItem* node) override;

  const Navigation& Nav() const { return nav_; }
  QString LastQueryText() const { return lastQueryText_; }
  TfrmSelectItems* FilterDialog() const { return dialog_; }
  ThjLabeledComboBox* cbqty() const { return cbqty_; }
  ThjLabeledComboBox* ChoiceCombo() const { return choice_; }  // the declaration's second combo (null when none)
  ThjLabeledButtonEdit* QuickFind() const { return quickFind_; }

 protected:
  void FormCreate() override;
  void FormActivate() override;
  void FormKeyUp(QKeyEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void focusQuickFind();
  void setLabels();
  QString rowText(const QString& field) const;

  const StatsDecl& decl_;
  TfrmSelectItems* dialog_ = nullptr;
  Navigation nav_;
  QString lastQueryText_;
  ThjLabeledComboBox* cbqty_ = nullptr;
  ThjLabeledComboBox* choice_ = nullptr;
  ThjLabeledButtonEdit* quickFind_ = nullptr;
  bool shownOnce_ = false;
};

// The level path of a class row: its class path ending with the class's own
// id, whichever way the path is stored (ancestors only, or with the row's
// own id), so that PathLevelUp gives the parent.
QString LevelPath(const QString& parJl, qint64 id);

}  // namespace tovrin::queries
