#pragma once
// A two-grid document list (DocLinesDecl.h): the posted documents of one
// type in the upper grid, the lines of the focused one below, reloaded on
// every change of focus and after every query; the list's own actions as
// tools. Printing prints the document list.
#include "client/queries/DocLinesDecl.h"
#include "client/queries/TfrmQPage.h"

namespace tovrin::queries {

class TfrmSelectItems;

class TfrmQDocLines : public TfrmQPage {
  Q_OBJECT
 public:
  explicit TfrmQDocLines(const DocLinesDecl& decl, QWidget* parent = nullptr);
  ~TfrmQDocLines() override;

  QString GetPageTitle() const override { return decl_.title; }
  PageFeatureSet GetPageFeatures() const override { return decl_.features; }
  const DocLinesDecl& Decl() const { return decl_; }

  // With showDialog the filter dialog first (false when cancelled: nothing changes).
  bool RunQuery(bool showDialog);
  // The lines of the focused document into the lower grid.
  void LoadLines();
  // The focused document's id and a field of it (0 / "" on an empty list); the upper grid is selected.
  qint64 FocusedDocument();
  QString DocumentText(const QString& field);
  qint64 FocusedDocumentId() const { return focusedId_; }
  void btnBillClick();
  TfrmSelectItems* FilterDialog() const { return dialog_; }

 protected:
  void FormCreate() override;
  void showEvent(QShowEvent* e) override;
  void BuildPrintDetail(DataSet& detail) override;

 private:
  const DocLinesDecl& decl_;
  TfrmSelectItems* dialog_ = nullptr;
  qint64 focusedId_ = 0;
  bool shownOnce_ = false;
};

// Registers the list's menu entry.
void AddDocLinesPage(const DocLinesDecl& decl);

}  // namespace tovrin::queries
