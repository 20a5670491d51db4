#pragma once
// The master-data rules kept in sysConf: whether a kind's full names and
// codes may repeat (rows 1111..1117: 0 neither, 1 the code may, 2 the full
// name may; a missing row reads 0) and whether goods barcodes may repeat
// (row 2043 = 1).
#include <QString>

struct sqlite3;

namespace tovrin::server::procs {

enum class Uniqueness { Both = 0, NameOnly = 1, CodeOnly = 2 };

inline constexpr int kPartnerRule = 1111, kEmployeeRule = 1112, kAreaRule = 1113, kAccountRule = 1114,
                     kWarehouseRule = 1115, kGoodsRule = 1116, kDepartmentRule = 1117, kBarcodesRepeat = 2043;

// What must stay unique for a kind's rule row.
Uniqueness UniquenessOf(sqlite3* db, int ruleId);
bool BarcodesMayRepeat(sqlite3* db);

}  // namespace tovrin::server::procs
