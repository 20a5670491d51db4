// Goods entry of the document forms through the goods picker: the goods
// cells' button and Enter, and the barcode box.
#include "client/bills/fuBillAbstract.h"
#include "client/bills/form/FormEditors.h"
#include "client/bills/pickers/SelectGoods.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/shell/ModuleRegistry.h"
#include "common/Numbers.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin {

namespace {

using bills::KeyOf;

bool Pick(TfrmBillAbstract& f, const QString& text, bool barcode) {
  if (!f.TwoGrids()) f.SelectGrid(0);
  PageFeatureSet options = MakeFeatures({4, 9, 55, 57});
  bills::GridPickerLines lines(*f.CurrentGrid(), f.FieldList(),
                               [&f] { f.GridEditValueChanged(f.GetFocusedRow(), QString()); });
  const BillHeaderRoles& r = f.Roles();
  const TfrmBillAbstract::GoodsPickerPlace at = f.PickerPlace();
  const int type = f.LineSet().pickerType > 0 ? f.LineSet().pickerType : f.BillType;
  if (barcode)
    return bills::SelectGoodsByCode(options, type, at.warehouse, &lines, text, at.partner, true,
                                    f.edBillDate()->DateText());
  const double discount = r.billDiscount ? r.billDiscount->Value() : 0;
  return bills::SelectGoods(options, type, at.warehouse, &lines, text, at.partner, f.LineSet().batchOnAdd,
                            f.LineSet().pickerBillDate ? f.edBillDate()->DateText() : QString(),
                            Money::fromDouble(discount), true);
}

const ModuleRegistration kInstall([] {
  GoodsEntry().pick = [](TfrmBillAbstract& f, const QString& text) { return Pick(f, text, false); };
  GoodsEntry().pickByCode = [](TfrmBillAbstract& f, const QString& code) { return Pick(f, code, true); };
});

}  // namespace

TfrmBillAbstract::GoodsPickerPlace TfrmBillAbstract::PickerPlace() const {
  GoodsPickerPlace at;
  at.warehouse = LineSet().pickerWarehouse ? LineSet().pickerWarehouse : KeyOf(GridWarehouse());
  ThjLabeledButtonEdit* partner = Roles().partner;
  if (!LineSet().pickerPartnerFrom.isEmpty()) partner = findChild<ThjLabeledButtonEdit*>(LineSet().pickerPartnerFrom);
  at.partner = LineSet().pickerPartner ? KeyOf(partner) : 0;
  return at;
}

}  // namespace tovrin
