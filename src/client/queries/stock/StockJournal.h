#pragma once
// The warehouse journal's figures of one line, screen-free: the amount and
// the cost amount as positive figures and the profit the line carries.
#include "common/Money.h"

namespace tovrin::queries {

struct JournalFigures {
  Money total, costtotal, lrtotal;
};
// total := |RoundMoney(qty x price)|, costtotal := |RoundMoney(qty x cost
// price)|, profit := total - costtotal; a loss or an overflow report carries
// its amount as profit, and a sales return, a consignment-out return and a
// loss report carry it negated.
JournalFigures JournalLine(int djType, Money qty, Money price, Money costPrice);

struct ListDecl;
// 仓库流水账 300515.
const ListDecl& JournalPage();

}  // namespace tovrin::queries
