#pragma once
// The receipt (收款单, type 21) and the payment (付款单, type 22): the
// accounts the money went through in the upper grid, the partner's open
// documents with what this document settles on them in the lower one, the
// discount, the advance flag (hhlx) and the re-settlement of a posted one.
// TfrmSettlementBill is what both are; each form declares its side.
#include "client/bills/finance/SettlementRules.h"
#include "client/bills/fuBillAbstract.h"
#include "client/common/core/SysSettings.h"

class QPushButton;

namespace tovrin {

class TfrmSettlementBill : public TfrmBillAbstract {
  Q_OBJECT
 public:
  explicit TfrmSettlementBill(QWidget* parent = nullptr) : TfrmBillAbstract(parent) {}

  void FormCreate() override;
  void LoadBill() override;
  void FormShow() override;
  void LoadLines() override;
  void NewBill() override;
  ParamList SaveHeader() override;
  double DocumentTotal() override;
  void ShowPartnerBalance() override;
  void CheckBill(bool posting) override;
  bool FormCloseQuery() override;
  // The line menu with 自动分配 while the allocation button is usable.
  void pmBillPopup() override;

  // The figures of the grids and the discount as they stand.
  bills::SettlementFigures Figures();
  int AdvanceFlag() const { return hhlx_; }
  // 预收账款 / 预付账款: the advance flag on or off.
  void btnyeClick();
  // 自动分配 over the open documents.
  void btnzdfpClick();
  // A double click in the documents grid: 选择 ticks, 单据编号 opens the document.
  void DocGridCellDblClick(int row, const QString& field);
  // 重新结算 / 保存结算 of a posted document.
  void btnqzwcClick();
  bool ResettlePending() const { return pending_; }
  // The partner's open documents (with what this document settles) into the documents grid.
  void LoadOpenDocuments();
  // 按单据结算 (the documents grid) or 按金额结算 (only the accounts), as the
  // setting stood when the form was made.
  bool SettlesByDocument() const { return byDocument_; }

 protected:
  void PartnerPicked(const TSelectInfo& info, bool changed) override;

 private:
  bool settlementAllowed() const { return !IsReadOnly() || pending_; }
  bool storeResettlement();
  QPushButton* button(const char* name) const;
  void showResettle();
  const bool byDocument_ = Sys().SettlementMode == 0;
  int hhlx_ = 0;
  bool pending_ = false;
};

class TfrmBillSKD : public TfrmSettlementBill {
  Q_OBJECT
 public:
  explicit TfrmBillSKD(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;
};

class TfrmBillFKD : public TfrmSettlementBill {
  Q_OBJECT
 public:
  explicit TfrmBillFKD(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;
};

}  // namespace tovrin
