#pragma once
// The invoicing forms: 进货开票[按单据] (67), 销售开票[按单据] (69), 进货开票
// [按商品] (68) and 销售开票[按商品] (70). An invoice is recorded against
// posted documents of its side (by document) or their goods lines (by
// goods), each line with what this invoice takes of what is still open.
// TfrmInvoiceBill is what all four are; each form declares its side and kind.
#include "client/bills/fuBillAbstract.h"

namespace tovrin {

class ThjLabeledCurrencyEdit;
class ThjLabeledTextEdit;

class TfrmInvoiceBill : public TfrmBillAbstract {
  Q_OBJECT
 public:
  explicit TfrmInvoiceBill(QWidget* parent = nullptr) : TfrmBillAbstract(parent) {}

  bool ByGoods() const;
  int PickerMode() const;  // 0..3 of the invoicing picker
  ThjLabeledCurrencyEdit* edkpje() const;
  ThjLabeledTextEdit* edfjsm() const;

  void FormCreate() override;
  void FormShow() override;
  void LoadLines() override;
  void NewBill() override;
  ParamList SaveHeader() override;
  QByteArray SaveLines() override;
  void CheckBill(bool posting) override;
  bool CheckBeforePost(bool) override { return true; }
  void CalcRow(const QString& field, int row) override;
  void GridEditValueChanged(int row, const QString& field) override;
  bool GridEditing(int row, const QString& field) const override;
  void SetReadOnly(bool readOnly) override;
  void ShowPartnerBalance() override {}

  // 选单: the documents or goods lines of the partner open for invoicing.
  bool btnjhddClick();
  // 自动分配 of the invoice amount over the lines.
  void btnzdfpClick();
  void btnDelClick();
  void btnBillClick();

 protected:
  void PartnerPicked(const TSelectInfo& info, bool changed) override;

 private:
  void sumIntoHeader();
};

// 进货开票[按单据] (67)
class TfrmBillJHKPADJ : public TfrmInvoiceBill {
  Q_OBJECT
 public:
  explicit TfrmBillJHKPADJ(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;
};

// 销售开票[按单据] (69)
class TfrmBillXSKPADJ : public TfrmInvoiceBill {
  Q_OBJECT
 public:
  explicit TfrmBillXSKPADJ(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;
};

// 进货开票[按商品] (68)
class TfrmBillJHKPASP : public TfrmInvoiceBill {
  Q_OBJECT
 public:
  explicit TfrmBillJHKPASP(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;
};

// 销售开票[按商品] (70)
class TfrmBillXSKPASP : public TfrmInvoiceBill {
  Q_OBJECT
 public:
  explicit TfrmBillXSKPASP(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;
};

}  // namespace tovrin
