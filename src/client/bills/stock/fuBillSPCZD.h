#pragma once
// TfrmBillSPCZD: the assembly and disassembly (商品拆装单, document type 9,
// module 201708): goods leave one warehouse at their stock cost (the upper,
// outgoing grid) and other goods enter a warehouse at the price typed (the
// lower, incoming grid). The outgoing lines travel negated and are shown
// positive again; the document total is the incoming amount less the
// outgoing one.
#include "client/bills/fuBillAbstract.h"

namespace tovrin {

class TfrmBillSPCZD : public TfrmBillAbstract {
  Q_OBJECT
 public:
  explicit TfrmBillSPCZD(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;

  // Both sections, the incoming after a heading; costs masked without the
  // cost right. The customer layout ([DINGZHI] KEHUMING of the client
  // configuration = kCustomerLayout) prints the outgoing section only, the
  // product (the first incoming line) going into the print variables
  // 产品编号, 产品名称, 产品批号 and 数量.
  static inline const QString kCustomerLayout = QStringLiteral("Varnelle");
  static bool CustomerLayout();
  void AddPrintVariables(QStringList& lines) override;
  void BuildPrintDetail(DataSet& detail) override;
  // The totals of both grids in the header labels.
  void ShowPartnerBalance() override;
  double DocumentTotal() override;
  void FormShow() override;
  void NewBill() override;

  // "调用模板": the lines of the production templates the operator chooses,
  // parts and products into their grids from the focused row on, computed.
  void btnjhddClick();
  // "自动找平": the one incoming goods line takes the outgoing amount.
  void btnQueryClick();

 private:
  bool toolsBound_ = false;
};

}  // namespace tovrin
