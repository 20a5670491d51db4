#pragma once
// The standard column sets of the grid pages (goods, warehouses, partners,
// departments, employees, accounts) as one table: each row a column of a
// base-data kind with its field-caption code, or the ten custom fields of
// the kind. TfrmXAbstract::Add*Columns lay a set out on the current grid.
#include <QString>
#include <vector>

namespace tovrin {

enum class StandardColumnSet { Goods, GoodsExtras, Warehouse, Partner, Department, Employee, Account };

struct StandardColumn {
  const char* field;    // the field, or the prefix of the ten custom fields ("sp_bz" -> sp_bz1..10)
  const char* code;     // field-caption code within the kind ("" none)
  const char* caption;  // caption when the code has none
  const char* tags = "";
  int width = 80;
  bool secondary = true;  // hidden unless all are shown, offered in the column dialog
  bool rights = true;     // width by the operator's field right
  enum class Row { Column, CustomFields } row = Row::Column;
  const QString* kind = nullptr;  // another kind than the set's (the partner's area)
  int option = 0;                 // shown only with this system option
};

struct StandardColumnSetDecl {
  const QString* kind;
  std::vector<StandardColumn> columns;
  bool allSecondary = false;  // every column secondary whatever showAll says
};

const StandardColumnSetDecl& StandardColumns(StandardColumnSet set);

}  // namespace tovrin
