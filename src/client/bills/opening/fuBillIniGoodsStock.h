#pragma once
// TfrmBillIniGoodsStock: the opening stock entry form (期初库存录入). The
// opening stock of many goods of one warehouse typed like a stock document
// and sent per goods and batch (P_JXC_INI_GoodsStock); nothing is kept as a
// document. Its spreadsheet template writes and reads the lines.
#include "client/bills/fuBillAbstract.h"

namespace tovrin {

class TfrmBillIniGoodsStock : public TfrmBillAbstract {
  Q_OBJECT
 public:
  explicit TfrmBillIniGoodsStock(QWidget* parent = nullptr);
  const BillFormDecl& Decl() const override;

  // The warehouse box (edshck).
  ThjLabeledButtonEdit* edshck() const { return Roles().warehouse; }
  // One request per goods and batch; a second save sets the same openings again. Raises.
  void SaveBill(bool post) override;
  void pmBillPopup() override;
  void FormShow() override;
  // The template ("创建导入模板"): the header row on a sheet of text cells.
  // False when cancelled; raises when the file cannot be written.
  bool CreateImportTemplate();
  // Reads a filled template ("加载导入模板") into the free lines; rows whose
  // goods are not found once by code (then by full name), or whose pick was
  // cancelled, are skipped. Returns the lines written; -1 when cancelled or refused.
  int LoadImportTemplate();
};

}  // namespace tovrin
