#pragma once
// The sales discount statistics: one list page whose dialog chooses the rows
// (partners, departments or employees), declared on the report framework.
#include "client/queries/ListSpec.h"

namespace tovrin::queries {

const ListDecl& SalesDiscountStats();  // 销售优惠统计 300405

}  // namespace tovrin::queries
