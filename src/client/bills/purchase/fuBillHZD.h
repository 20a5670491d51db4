#pragma once
// TfrmBillHZD: the gift receipt (获赠单, document type 59, module 2024):
// goods a supplier hands over free of charge into a warehouse. Its lines
// carry quantities, batches, dates and retail values only; the document has
// no price, account rows or total.
#include "client/bills/purchase/fuBillPurchase.h"

namespace tovrin {

namespace bills {
// The gift receipt's row calculation: the goods and warehouse texts, the
// header warehouse for a line without one (line warehouses shown), the
// retail amount from the quantity ("qty"), the expiry date from the
// production date and the shelf life ("outdate") or back ("yxqdate");
// quantity and retail amount rounded. A quantity of 0 is computed as it is.
// False (nothing written) when read-only or the row holds no goods.
bool CalcGiftRow(ILineTable& lines, const QString& field, int row, const CalcContext& ctx);
}  // namespace bills

class TfrmBillHZD : public TfrmBillPurchase {
  Q_OBJECT
 public:
  explicit TfrmBillHZD(QWidget* parent = nullptr);

  const BillFormSpec& Spec() const override;
  std::vector<LineColumnSpec> LineColumns() const override;
  void BuildHeader() override;

  void FormShow() override;
  void SetReadOnly(bool readOnly) override;
  void CalcRow(const QString& field, int row) override;
  ParamList SaveHeader() override;  // no total
  bool CheckBeforePost(bool) override { return true; }
  void ShowPartnerBalance() override {}
  void btnjhddClick() override;  // lines of a purchase order (8)
};

}  // namespace tovrin
