#pragma once
// An order query page (OrderQuery.h) with its actions. Each action checks
// its sub right when it is clicked (the button's visibility alone proves
// nothing) and sends one request, which the server checks again. After
// documents were saved elsewhere, coming back to the page asks again once,
// a second later.
#include "client/queries/OrderQuery.h"
#include "client/queries/TfrmQPage.h"

namespace tovrin::queries {

class TfrmSelectItems;

class TfrmQOrderQuery : public TfrmQPage {
  Q_OBJECT
 public:
  explicit TfrmQOrderQuery(const OrderQueryDecl& decl, QWidget* parent = nullptr);

  QString GetPageTitle() const override { return decl_.title; }
  PageFeatureSet GetPageFeatures() const override { return decl_.features; }
  const OrderQueryDecl& Decl() const { return decl_; }

  // With showDialog the filter dialog first (false when cancelled).
  bool RunQuery(bool showDialog);
  TfrmSelectItems* FilterDialog() const { return dialog_; }
  ThjLabeledComboBox* cbddzt() const { return cbddzt_; }
  QTimer* Timer1() { return SavesTimer(); }

  void btnBillClick();
  void btnqzwcClick();
  void btnCopyBillClick();
  void btnDelClick();
  void btnUpdateClick();
  // 执行情况: the documents that executed the focused order in a page of their own (null on an empty grid).
  QWidget* btnQListClick();

 protected:
  void FormCreate() override;
  void showEvent(QShowEvent* e) override;
  // The focused order's id, 0 on an empty grid.
  qint64 focusedOrder() const;
  // The sub right of an action, with the refusal shown.
  bool allowed(const QString& sub);

 private:
  // Reads the order's state and shows the refusal of a delete or
  // modification; `receipt` takes the number of a receipt made from it.
  bool mayChange(qint64 id, bool modify, QString* receipt);
  void derivePayments();

  OrderQueryDecl decl_;
  TfrmSelectItems* dialog_ = nullptr;
  ThjLabeledComboBox* cbddzt_ = nullptr;
  bool shownOnce_ = false;
};

// The chooser of the copy's target type (preselected: `type`); false when cancelled.
// Through the dialog answerer: kind "billtype", button n the n-th type, 0 cancels.
bool SelectCopyTarget(int& type, QWidget* parent = nullptr);

// 复制单据: the document of `id` (type `type`) copied into a new draft of
// the type the chooser gives, under a number drawn for the login date, in
// one request; true when the copy was made ("复制成功！").
bool CopyIntoDraft(TfrmXAbstract& page, qint64 id, int type);

// Registers the page of a declaration under its module (the menu entry).
void RegisterOrderQuery(const OrderQueryDecl& (*decl)(), std::function<TfrmQOrderQuery*()> create);

}  // namespace tovrin::queries
