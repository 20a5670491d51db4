#pragma once
// The catalogue of menu rights an operator can be granted: one main right per
// module of the program (documents, master data, opening balances, reports,
// tools, administration) and the detail rights below it (module + sub code),
// each in one right type of the operators dialog. The catalogue lives in
// sysMenu (code, name, par_id of the main right, module = the right type);
// the grants in syspurview (userid, menuid, code, isbj), checked by code.
#include <QString>
#include <vector>

struct sqlite3;

namespace tovrin::server::rights {

// Right types as the operators dialog numbers them.
enum RightType {
  kAllRights = 1,
  kPurchaseBills = 2,
  kSalesBills = 3,
  kStockBills = 4,
  kFinanceBills = 5,
  kConsignBills = 6,
  kBorrowBills = 7,
  kOutsourceBills = 8,
  kPurchaseReports = 10,
  kSalesReports = 11,
  kStockReports = 12,
  kArapReports = 13,
  kFinanceReports = 14,
  kConsignReports = 15,
  kBorrowReports = 16,
  kOutsourceReports = 17,
  kOtherReports = 18,
  kBaseData = 19,
  kOpening = 20,
  kTools = 21,
  kSystem = 22,
  kOtherRights = 23,
  kWarehouse = 25,
  kInvoicing = 27,
};

// The right of the operators dialog: only the administrator grants it.
inline const QString kOperatorRights = QStringLiteral("500402");

struct RightNode {
  QString code;
  QString name;
  int type = 0;
  QString parent;  // the main right's code; empty for a main right
};

// Every right of the catalogue, each main right followed by its details.
const std::vector<RightNode>& Catalogue();
// The right type of a module number (0 when it belongs to none).
int TypeOfModule(qint64 module);

// Adds the catalogue's missing rows to sysMenu and brings names, types and
// parents of the others up to date; false with the text on failure.
bool EnsureCatalogue(sqlite3* db, QString* error);

}  // namespace tovrin::server::rights
