#pragma once
// TfrmBillJHHHD: the purchase exchange (进货换货单, document type 7, module
// 2006): goods going back to a supplier out of one warehouse (the upper,
// outgoing grid) and goods coming in from the supplier into another (the
// lower, incoming grid), the difference settled through the payable and an
// optional payment. Its rows compute with four decimals; the outgoing lines
// travel negated in the save request and are shown positive again.
#include "client/bills/purchase/fuBillPurchase.h"

class QLabel;

namespace tovrin {

class ThjLabeledComboBox;

namespace bills {
// A line view that holds every number with four decimals: each value read
// or written is rounded to the nearest 0.0001.
class FixedPointLines : public ILineTable {
 public:
  explicit FixedPointLines(ILineTable& inner) : inner_(inner) {}
  int RowCount() const override { return inner_.RowCount(); }
  bool HasField(const QString& f) const override { return inner_.HasField(f); }
  bool IsFieldVisible(const QString& f) const override { return inner_.IsFieldVisible(f); }
  Value Cell(const QString& f, int row) const override;
  void SetCell(const QString& f, int row, const Value& v) override;
  void DeleteRow(int row) override { inner_.DeleteRow(row); }

 private:
  ILineTable& inner_;
};

// The cells of an outgoing line that travel negated.
const QStringList& NegatedFields();
// Negates those cells of every row with goods.
void NegateLines(ILineTable& lines);
}  // namespace bills

class TfrmBillJHHHD : public TfrmBillPurchase {
  Q_OBJECT
 public:
  explicit TfrmBillJHHHD(QWidget* parent = nullptr);

  const BillFormSpec& Spec() const override;
  std::vector<LineColumnSpec> LineColumns() const override { return ExchangeColumns(true); }
  std::vector<LineColumnSpec> LowerLineColumns() const override { return ExchangeColumns(false); }
  void BuildHeader() override;

  void FormShow() override;
  void NewBill() override;
  void btnfkjeClick() override;
  // Both line sets, the outgoing lines as entered, then a heading and the incoming ones.
  void BuildPrintDetail(DataSet& detail) override;
  void CheckBill(bool posting) override;
  bool CheckBeforePost(bool posting) override;
  void ShowPartnerBalance() override;
  ParamList SaveHeader() override;
  QByteArray SaveLines() override;
  QByteArray SaveLowerLines() override;
  void LoadLines() override;
  bills::ILineTable& CalcLines() override { return fixed_; }
  bool LoadGridLayout() override;
  void SaveGridLayout() override;

  // The exchange totals (incoming minus outgoing amount with tax = the difference).
  struct Totals {
    Money outQty, outTotal, inQty, inTotal, difference;
  };
  Totals ExchangeTotals();
  ThjLabeledButtonEdit* edhcck() const { return edhcck_; }

 private:
  std::vector<LineColumnSpec> ExchangeColumns(bool outgoing) const;
  // Runs f with the header warehouse of the grid (out: 换出仓库) in the role the template reads.
  template <class F>
  auto WithGridWarehouse(int grid, F&& f);

  bills::FixedPointLines fixed_{Lines()};
  ThjLabeledButtonEdit* edhcck_ = nullptr;
  ThjLabeledButtonEdit* edhrck_ = nullptr;
  ThjLabeledComboBox* cbhhlx_ = nullptr;
  QLabel *lbhcQty_ = nullptr, *lbhcTotal_ = nullptr, *lbhrqty_ = nullptr, *lbhrTotal_ = nullptr, *lbhhce_ = nullptr;
};

}  // namespace tovrin
