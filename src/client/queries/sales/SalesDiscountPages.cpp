#include "client/queries/sales/SalesDiscountPages.h"

namespace tovrin::queries {

namespace {

// The document figures with their discount.
const std::vector<LedgerItem>& DiscountFigures() {
  static const std::vector<LedgerItem> items = [] {
    std::vector<LedgerItem> g;
    for (const auto& [caption, field] : {std::pair{"[%SUM%M%]价税合计", "taxTotalSum"},
                                         {"[%SUM%M%]优惠金额", "youhuitotal"},
                                         {"[%SUM%M%]优惠后金额", "youhuihoutotal"}})
      g.push_back({ColumnSet::None, {QString::fromUtf8(caption), QLatin1String(field), 90}, 1});
    return g;
  }();
  return items;
}

// The rows of one choice: the hidden id, the dimension's column set and the
// document figures with their discount.
ListDecl::View DiscountView(const char* title, const char* proc, ColumnSet rows, Dim dim, const char* ledgerTitle) {
  ListDecl::View v{QString::fromUtf8(title), QLatin1String(proc), {}, dim, QString::fromUtf8(ledgerTitle)};
  v.grid.push_back({ColumnSet::None, {QStringLiteral("id"), QStringLiteral("id"), 0}, 0});
  v.grid.push_back({rows, {}, 1});
  v.grid.insert(v.grid.end(), DiscountFigures().begin(), DiscountFigures().end());
  return v;
}

}  // namespace

const LedgerDecl& SalesDiscountLedger() {
  static const LedgerDecl d = [] {
    LedgerDecl l;
    l.title = QStringLiteral("销售优惠明细账本");
    l.features = kLedgerFeatures;
    l.proc = QStringLiteral("PX_Get_XSYHMXZB");
    l.queryType = QStringLiteral("XSYHMXZB");
    l.labels = {{QStringLiteral("lbDate"), QStringLiteral("查询时间：")},
                {QStringLiteral("lbwldw"), Info(Dim::Partner).labelCaption},
                {QStringLiteral("lbzy"), Info(Dim::Employee).labelCaption},
                {QStringLiteral("lbbm"), Info(Dim::Department).labelCaption}};
    l.grid = DocumentLedgerHead();
    l.grid.insert(l.grid.end(), {HiddenItem("dw_id"), SetItem(ColumnSet::Partner), HiddenItem("zy_id"),
                                 SetItem(ColumnSet::Employee), HiddenItem("bm_id"), SetItem(ColumnSet::Department)});
    l.grid.insert(l.grid.end(), DiscountFigures().begin(), DiscountFigures().end());
    l.derivePrices = false;
    l.rowFigures.figures = {Difference("youhuihoutotal", {"taxTotalSum"}, {"youhuitotal"}, FigureRound::None, RowFigure::When::Always)};
    return l;
  }();
  return d;
}

const ListDecl& SalesDiscountStats() {
  static const ListDecl d = [] {
    ListDecl l;
    l.title = QStringLiteral("销售优惠统计");
    l.module = 300405;
    l.features = FeaturesFromHalves(0x0502000F, 0);
    l.queryType = QStringLiteral("XSYHTJ");
    l.load = kQuietEmptied;  // the grid is rebuilt for the chosen list before the call
    l.combo.token = QStringLiteral(";listType=");  // no combo: the dialog's choice travels
    l.partnerKeyBare = true;
    l.views = {DiscountView("单位销售优惠统计表", "PX_Get_DWXSYHTJB", ColumnSet::Partner, Dim::Partner, "单位优惠明细账本"),
               DiscountView("部门销售优惠统计表", "PX_Get_BMXSYHTJB", ColumnSet::Department, Dim::Department, "部门优惠明细账本"),
               DiscountView("职员销售优惠统计表", "PX_Get_ZYXSYHTJB", ColumnSet::Employee, Dim::Employee, "职员优惠明细账本")};
    l.proc = l.views.front().proc;
    l.grid = l.views.front().grid;
    l.filter.pageCaption = l.title;
    l.filter.size = QSize(396, 318);
    l.filter.pickers = {{"eddw4", "单位全名", Dim::Partner}, {"edzy4", "职员全名", Dim::Employee},
                        {"edbm4", "部门全名", Dim::Department}};
    l.filter.chosenOnly = true;
    l.filter.keepDates = KeepDatesBox::HiddenShared;
    l.filter.fixedDocList = QStringLiteral("(%1,%2,%3,%4,%5)")
                                .arg(DocCode::XSD)
                                .arg(DocCode::XSTHD)
                                .arg(DocCode::WTJSD)
                                .arg(DocCode::JZXSD)
                                .arg(DocCode::XSHHD);
    QStringList choices;
    for (const ListDecl::View& v : l.views) choices << v.title;
    l.filter.states = {QStringLiteral("列表选择"), choices, 0};
    l.opensBill = false;
    l.ledger = &SalesDiscountLedger();  // 明细账本 and a double click
    l.order = ReportOrder::QueryFirst;
    return l;
  }();
  return d;
}

namespace {
const bool kRegistered = [] {
  AddListPage(SalesDiscountStats());
  return true;
}();
}  // namespace

}  // namespace tovrin::queries
