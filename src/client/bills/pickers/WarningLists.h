#pragma once
// The warning lists of the pre-post checks: a small modal grid page that runs
// the check's SQL (one row per offending line: row, sp_id, ck_id and the
// figures of its kind), shows the lines and asks whether to go on.
// TfrmBaseFKC lists negative stock (kind 1 actual, 0 virtual), TfrmBaseShowPrice
// price and stock-limit warnings (kinds 1-8; 5 and 6 cannot go on). They sit
// behind ConfirmNegativeStock / ConfirmPriceWarning (CoreHelpers.h); the
// document framework installs them at start-up.
//
// Actual negative stock is offered "继续" only while the system allows
// negative stock (AllowNegativeStock); otherwise the list shows without it and
// the save stops.
//
// With a dialog answerer installed Execute() runs the query and asks
// "warninglist" (title = the caption, text = the question, buttons {"继续"}
// when going on is offered, values = the goods ids of the rows): button 1
// goes on where offered, anything else stops.
#include <QString>

#include "client/common/pages/fuXAbstract.h"

namespace tovrin::bills {

class TfrmWarningList : public TfrmXAbstract {
  Q_OBJECT
 public:
  explicit TfrmWarningList(QWidget* parent = nullptr);

  int Kind = 1;
  QString QueryText;
  bool Continue = false;

  QString GetPageTitle() const override { return Caption(); }
  PageFeatureSet GetPageFeatures() const override { return MakeFeatures({0, 1, 2, 3}); }
  void SaveGridLayout() override {}
  bool LoadGridLayout() override { return false; }

  virtual QString Caption() const = 0;
  virtual QString Question() const = 0;
  virtual bool CanContinue() const = 0;

  // Builds the grid for the kind, runs the query and fills the rows (what the show does).
  void Prepare();
  void btnPrintClick(QAction* sender = nullptr) override;  // "继续"
  void btnExitClick() override;
  // Shows the list modally (or asks the answerer); returns Continue.
  bool Execute();

 protected:
  virtual void BuildColumns() = 0;
  void FormClose() override;
};

class TfrmBaseFKC : public TfrmWarningList {
  Q_OBJECT
 public:
  explicit TfrmBaseFKC(QWidget* parent = nullptr) : TfrmWarningList(parent) { Create(); }
  QString Caption() const override;
  QString Question() const override;
  bool CanContinue() const override;

 protected:
  void BuildColumns() override;
};

class TfrmBaseShowPrice : public TfrmWarningList {
  Q_OBJECT
 public:
  explicit TfrmBaseShowPrice(QWidget* parent = nullptr) : TfrmWarningList(parent) { Kind = 0; Create(); }
  QString Caption() const override;
  QString Question() const override;
  bool CanContinue() const override { return Kind != 5 && Kind != 6; }

 protected:
  void BuildColumns() override;
};

// Installs both lists behind ConfirmNegativeStock / ConfirmPriceWarning.
void InstallWarningDialogs();

}  // namespace tovrin::bills
