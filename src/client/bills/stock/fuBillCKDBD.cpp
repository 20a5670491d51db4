#include "client/bills/stock/fuBillCKDBD.h"

#include "client/bills/stock/StockFamily.h"

namespace tovrin {

using namespace bills;

TfrmBillCKDBD::TfrmBillCKDBD(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillCKDBD"));
  Create();
}

const BillFormDecl& TfrmBillCKDBD::Decl() const {
  static const BillFormDecl decl = [] {
    StockLineDecl lines;
    lines.lineWarehouse = false;
    lines.costPrice = false;
    lines.prices = false;
    lines.stockColumn = true;
    BillFormDecl s = TransferDecl(kWarehouseTransfer, QStringLiteral("仓库调拨单"), lines, CalcFamily::Priced,
                                  QStringLiteral("TJDBD"), QStringLiteral("入库仓库"), QStringLiteral("出库仓库"));
    s.lineSets[0].columns = [lines] { return WithoutColumns(StockLineColumns(lines), {"fdwqty"}); };
    // the stock shown is what the receiving warehouse holds
    s.lineSets[0].stockColumnRole = Role::Warehouse;
    s.lineRules.expiredBatches = false;
    s.totalColumn.clear();
    s.numberRequiredOption = false;  // a transfer never asks for its number
    return s;
  }();
  return decl;
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(58, TfrmBillCKDBD);

}  // namespace tovrin
