#pragma once
// A document list page (业务草稿, 经营历程) by its DocListDecl: the
// documents of a date range (the date-range dialog), one type or all
// ("[全部单据]"), the page's combo; 查看单据 / 修改单据 or a double click
// opens the document. The drafts page also posts a draft (the form posts it
// when it opens) and deletes one through the server's P_JXC_DJ_DelDraft, in
// one server transaction.
#include "client/queries/DocListDecl.h"
#include "client/queries/TfrmQPage.h"

class QCheckBox;

namespace tovrin::queries {

class TfrmSelectItems_Other1;

class TfrmQDocList : public TfrmQPage {
  Q_OBJECT
 public:
  explicit TfrmQDocList(const DocListDecl& decl, QWidget* parent = nullptr);
  ~TfrmQDocList() override;

  QString GetPageTitle() const override { return decl_.title; }
  PageFeatureSet GetPageFeatures() const override { return decl_.features; }

  // With showDialog the date range is asked first, or, once a query ran
  // (or with "先启用高级查询" ticked when a page was last closed), the
  // advanced filter (false when cancelled: the list stays empty).
  bool RunQuery(bool showDialog);
  // The grid for the chosen type (the amount columns sum by AmountsSummed).
  void SetupColumns();

  // Opens the focused document (a draft for editing).
  void btnBillClick();
  // Opens every selected document (the focused one when none is) in its
  // form, while 查看单据 is usable: posted by the form when it first comes
  // to the front (drafts), printed there without preview, or exported and
  // closed.
  enum class OpenMode { Post, Print, Export };
  void OpenSelected(OpenMode mode);
  // Drafts: the selected drafts (the focused one when none is) posted by their forms.
  void btnBillSaveClick() override;
  // Drafts: the focused draft deleted after the question.
  void btnDelClick();

  // The partner of the document form that opened the page (";id=N").
  void SetPartnerFilter(const QString& filter) { fragments_.partner = filter; }
  bool AdvancedMode() const { return advancedMode_; }
  TfrmSelectItems_Other1* AdvancedDialog() const { return advanced_; }  // null before the first advanced query
  QCheckBox* cbgjcx() const { return cbgjcx_; }
  QTimer* RequeryTimer() { return &requery_; }

  ThjLabeledComboBox* Combo() const { return combo_; }
  ThjLabeledComboBox* cbdjType() const { return cbdjType_; }
  QString BeginDate() const { return begin_; }
  QString EndDate() const { return end_; }

 protected:
  void FormCreate() override;
  void FormActivate() override;
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool FormCloseQuery() override;

 private:
  void fillTypes();
  // The drafts page keeps the state filter and the advanced-query box at
  // fixed distances from its right edge (where the state filter is offered).
  void placeDraftCombos();
  int chosenType() const;

  const DocListDecl& decl_;
  ThjLabeledComboBox* combo_ = nullptr;
  ThjLabeledComboBox* cbdjType_ = nullptr;
  QString begin_, end_;
  DocListFragments fragments_;
  QCheckBox* cbgjcx_ = nullptr;
  bool advancedMode_ = false;
  TfrmSelectItems_Other1* advanced_ = nullptr;
  bool filling_ = false;
  bool shownOnce_ = false;
  QTimer requery_;  // the query a second after coming back to the page
  bool querying_ = false;
};

}  // namespace tovrin::queries
