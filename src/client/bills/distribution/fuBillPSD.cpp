#include "client/bills/distribution/fuBillPSD.h"

#include "client/bills/distribution/DistributionFamily.h"

namespace tovrin {

using namespace bills;

TfrmBillPSD::TfrmBillPSD(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillPSD"));
  Create();
}

const BillFormSpec& TfrmBillPSD::Spec() const {
  static const BillFormSpec spec = [] {
    BillFormSpec s = DistributionSpec(kDistributionNote, QStringLiteral("配送单"), true, true);
    s.header = DistributionHeader({QStringLiteral("edyhck"), QStringLiteral("收货仓库"), QStringLiteral("edpsck"),
                                   QStringLiteral("配送仓库"), false, false});
    LineSetSpec lines;
    lines.columns = [] { return DistributionLineColumns(QStringLiteral("验收数量"), true, false); };
    lines.calcFamily = CalcFamily::NoFreight;
    lines.warehouse = Role::OutWarehouse;  // goods and batches are picked where they leave
    lines.batchOnAdd = true;
    lines.pickBatch = true;
    s.lineSets = {lines};
    s.pulls = {SameWarehousesPull(kDistributionRequest, true, false)};
    return s;
  }();
  return spec;
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(62, TfrmBillPSD);

}  // namespace tovrin
