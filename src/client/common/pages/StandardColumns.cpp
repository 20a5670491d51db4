// The standard column sets and their layout on a page's current grid.
#include "client/common/pages/StandardColumns.h"

#include "client/common/core/Rights.h"
#include "client/common/core/SysSettings.h"
#include "client/common/pages/fuXAbstract.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin {

namespace {

using Row = StandardColumn::Row;
constexpr Row kCustom = Row::CustomFields;

// The option that adds the approval number columns of the goods.
constexpr int kApprovalNumberOption = 2046;

const StandardColumnSetDecl& Decl(StandardColumnSet set) {
  static const StandardColumnSetDecl goods{
      &FieldKind::Goods,
      {{"sp_spbh", "22", "", "", 100, false},
       {"sp_spqm", "21", "", "", 160, false, false},
       {"sp_spjm", "23", "", "", 100},
       {"sp_pym", "24", ""},
       {"sp_gg", "25", "", "", 80, false},
       {"sp_xh", "26", "", "", 80, false},
       {"sp_cd", "27", ""},
       {"sp_jldw", "30", "", "", 60},
       {"sp_tm", "31", "", "", 100},
       {"sp_yxq", "29", "", "", 70},
       {"sp_bz", "32", "", "", 100},
       {"sp_sptypeName", "", "商品类型", "", 80, true, false},
       {"sp_bz", "", "", "", 80, true, true, kCustom},
       {"sp_pizhunwenhao", "55", "", "", 100, true, true, Row::Column, nullptr, kApprovalNumberOption},
       {"sp_pizhunwenhaoyouxiaoqizhi", "56", "", "DATA", 100, true, true, Row::Column, nullptr,
        kApprovalNumberOption}}};
  static const StandardColumnSetDecl goodsExtras{
      &FieldKind::Goods,
      {// the goods type itself is data for the forms, never shown
       {"sp_sptype", "", "商品类型编码", "", 0, true, false},
       {"sp_spjm", "23", "", "", 100},
       {"sp_pym", "24", ""},
       {"sp_gg", "25", ""},
       {"sp_xh", "26", ""},
       {"sp_cd", "27", ""},
       {"sp_cbsf", "", "成本算法", "", 70, true, false},
       {"sp_yxq", "29", "", "", 70},
       {"sp_bz", "32", "", "", 100},
       {"sp_sptypeName", "", "商品类型", "", 80, true, false},
       {"sp_bz", "", "", "", 80, true, true, kCustom},
       {"sp_pizhunwenhao", "55", "", "", 100, true, true, Row::Column, nullptr, kApprovalNumberOption},
       {"sp_pizhunwenhaoyouxiaoqizhi", "56", "", "DATA", 100, true, true, Row::Column, nullptr,
        kApprovalNumberOption},
       {"zhongliang", "28", "", "NUM%Q", 70}},
      true};
  static const StandardColumnSetDecl warehouse{&FieldKind::Warehouse,
                                               {{"ck_ckbh", "22", "", "", 100},
                                                {"ck_ckqm", "21", "", "", 100, false, false},
                                                {"ck_pym", "24", ""},
                                                {"ck_bz", "25", "", "", 100},
                                                {"ck_bz", "", "", "", 80, true, true, kCustom}}};
  static const StandardColumnSetDecl partner{&FieldKind::Partner,
                                             {{"dw_dwbh", "21", "", "", 100, false},
                                              {"dw_dwqm", "22", "", "", 160, false, false},
                                              {"dw_dwjm", "23", "", "", 100},
                                              {"dw_pym", "24", ""},
                                              {"dw_lxr", "33", ""},
                                              {"dw_dhhm", "26", "", "", 100},
                                              {"dw_sjhm", "29", "", "", 100},
                                              {"dw_dwdz", "25", "", "", 160},
                                              {"dw_dqbh", "22", "", "", 80, true, true, Row::Column, &FieldKind::Area},
                                              {"dw_dqqm", "21", "", "", 100, true, true, Row::Column, &FieldKind::Area},
                                              {"dw_bz", "", "", "", 80, true, true, kCustom}}};
  static const StandardColumnSetDecl department{&FieldKind::Department,
                                                {{"bm_bmbh", "22", "", "", 100, false},
                                                 {"bm_bmqm", "21", "", "", 120, false, false},
                                                 {"bm_pym", "24", ""},
                                                 {"bm_bz", "25", "", "", 100},
                                                 {"bm_bz", "", "", "", 80, true, true, kCustom}}};
  static const StandardColumnSetDecl employee{&FieldKind::Employee,
                                              {{"zy_zybh", "22", "", "", 100, false},
                                               {"zy_zyqm", "21", "", "", 100, false, false},
                                               {"zy_pym", "28", ""},
                                               {"zy_zybm", "24", "", "", 100},
                                               {"zy_dh", "30", "", "", 100},
                                               {"zy_dz", "31", "", "", 160},
                                               {"zy_bz", "32", "", "", 100},
                                               {"zy_bz", "", "", "", 80, true, true, kCustom}}};
  static const StandardColumnSetDecl account{&FieldKind::Account,
                                             {{"km_kmbh", "22", "", "", 100, false},
                                              {"km_kmqm", "21", "", "", 160, false, false},
                                              {"km_kmjm", "23", "", "", 100},
                                              {"km_pym", "24", ""},
                                              {"km_bz", "25", "", "", 100}}};
  switch (set) {
    case StandardColumnSet::Goods: return goods;
    case StandardColumnSet::GoodsExtras: return goodsExtras;
    case StandardColumnSet::Warehouse: return warehouse;
    case StandardColumnSet::Partner: return partner;
    case StandardColumnSet::Department: return department;
    case StandardColumnSet::Employee: return employee;
    case StandardColumnSet::Account: break;
  }
  return account;
}

// Holds the grid's view updates while a column set is built.
struct UpdateGuard {
  explicit UpdateGuard(BandedGrid* g) : grid(g) { grid->beginUpdate(); }
  ~UpdateGuard() { grid->endUpdate(); }
  BandedGrid* grid;
};

}  // namespace

const StandardColumnSetDecl& StandardColumns(StandardColumnSet set) { return Decl(set); }

void TfrmXAbstract::addBaseColumn(const QString& kind, const QString& code, const QString& field,
                                  const QString& tags, int width, int band, bool secondary, bool showAll,
                                  bool rightChecked, const QString& fallback) {
  QString caption = code.isEmpty() ? QString() : Sys().BaseFieldCaption(kind + code);
  if (caption.isEmpty()) caption = fallback.isEmpty() ? field : fallback;
  if (rightChecked && !code.isEmpty() && !HasRight(kind, code)) width = 0;
  QStringList tokens;
  if (!tags.isEmpty()) tokens << tags.split(QLatin1Char('%'), Qt::SkipEmptyParts);
  if (secondary && !showAll && width > 0) tokens << QStringLiteral("F");
  const QString tagged = tokens.isEmpty() ? QStringLiteral("[]") + caption
                                          : QStringLiteral("[%") + tokens.join(QLatin1Char('%')) +
                                                QStringLiteral("%]") + caption;
  AddColumn(tagged, field, false, width, band);
}

void TfrmXAbstract::AddStandardColumns(StandardColumnSet set, int band, bool showAll) {
  const UpdateGuard hold(CurrentGrid());
  const StandardColumnSetDecl& decl = Decl(set);
  if (decl.allSecondary) showAll = false;
  for (const StandardColumn& c : decl.columns) {
    if (c.option && !Sys().SysOption(c.option)) continue;
    const QString& kind = c.kind ? *c.kind : *decl.kind;
    const bool secondary = decl.allSecondary || c.secondary;
    const QString field = QString::fromLatin1(c.field);
    if (c.row == Row::CustomFields) {
      for (int i = 1; i <= 10; ++i)
        addBaseColumn(kind, QString::number(40 + i), field + QString::number(i), QString(), c.width, band, secondary,
                      showAll, c.rights, QStringLiteral("自定义") + QString::number(i));
      continue;
    }
    addBaseColumn(kind, QString::fromLatin1(c.code), field, QString::fromLatin1(c.tags), c.width, band, secondary,
                  showAll, c.rights, QString::fromUtf8(c.caption));
  }
}

void TfrmXAbstract::AddGoodsColumns(int band, bool showAll) { AddStandardColumns(StandardColumnSet::Goods, band, showAll); }
void TfrmXAbstract::AddGoodsExtraColumns(int band) { AddStandardColumns(StandardColumnSet::GoodsExtras, band, false); }
void TfrmXAbstract::AddWarehouseColumns(int band, bool showAll) {
  AddStandardColumns(StandardColumnSet::Warehouse, band, showAll);
}
void TfrmXAbstract::AddWarehouseSideColumns(int band, const QString& side, const QString& prefix) {
  const UpdateGuard hold(CurrentGrid());
  for (const auto& [code, field, secondary] : {std::tuple{"22", "ckbh", true}, std::tuple{"21", "ckqm", false}}) {
    const QString c = QString::fromLatin1(code);
    QString caption = Sys().BaseFieldCaption(FieldKind::Warehouse + c);
    if (caption.isEmpty()) caption = c == QLatin1String("22") ? QStringLiteral("仓库编号") : QStringLiteral("仓库全名");
    const bool shown = !secondary || HasRight(FieldKind::Warehouse, c);
    AddColumn((secondary ? QStringLiteral("[%F%]") : QStringLiteral("[]")) + side + caption, prefix + QLatin1String(field),
              false, shown ? 100 : 0, band);
  }
}
void TfrmXAbstract::AddPartnerColumns(int band, bool showAll) {
  AddStandardColumns(StandardColumnSet::Partner, band, showAll);
}
void TfrmXAbstract::AddDepartmentColumns(int band, bool showAll) {
  AddStandardColumns(StandardColumnSet::Department, band, showAll);
}
void TfrmXAbstract::AddEmployeeColumns(int band, bool showAll) {
  AddStandardColumns(StandardColumnSet::Employee, band, showAll);
}
void TfrmXAbstract::AddAccountColumns(int band, bool showAll) {
  AddStandardColumns(StandardColumnSet::Account, band, showAll);
}

}  // namespace tovrin
