#include "client/queries/sales/SalesDistributionPages.h"

#include "client/queries/SelectionGroups.h"

namespace tovrin::queries {

namespace {

// A distribution page: the goods rows spread over the members of a saved
// group, the amounts before tax (0) or after it (1, the start).
StatsDecl Distribution(const char* title, int module, const char* proc, const char* queryType, const GroupDecl& group,
                       QSize dialog, std::vector<PickerDecl> pickers) {
  StatsDecl s;
  s.title = QString::fromUtf8(title);
  s.module = module;
  s.features = FeaturesFromHalves(0x0502321F, 0);  // with the add button as "我的查询"
  s.proc = QLatin1String(proc);
  s.queryType = QLatin1String(queryType);
  s.dim = Dim::Goods;
  s.group = &group;
  s.comboCaption = QStringLiteral("金额统计方式");
  s.comboItems = {QStringLiteral("税前金额"), QStringLiteral("税后金额")};
  s.comboToken = QStringLiteral(";totalType=");
  s.comboStart = 1;
  s.comboStored = false;
  s.comboName = QStringLiteral("cbtype");
  s.comboQueriesAlways = true;
  s.filter.pageCaption = s.title;
  s.filter.size = dialog;
  s.filter.pickers = std::move(pickers);
  s.filter.docTypes = {DocCode::XSD, DocCode::XSTHD, DocCode::XSHHD, DocCode::JZXSD, DocCode::WTJSD};
  s.ledger = &SalesLedger();
  s.order = ReportOrder::QueryFirst;
  s.groupAsTicked = true;  // a cancelled 我的查询 leaves its ticks for the next query
  s.load = kQuietKeepingRows;
  return s;
}

}  // namespace

const StatsDecl& PartnerSalesDistribution() {
  static const GroupDecl group = [] {
    GroupDecl g{3, QStringLiteral("单位销售分布选择组"), Dim::Partner};
    // the customers, every leaf partner of kind 1 (or both kinds)
    g.ownList = {QStringLiteral("PX_Get_WLDW"), QStringLiteral("WLDWBase"), QStringLiteral(";isList=1;type=1"),
                 QStringLiteral("id"), QStringLiteral("dw_dwqm")};
    return g;
  }();
  static const StatsDecl d = Distribution("单位销售分布", 30040701, "PX_Get_DWXSFB", "DWXSFB", group, QSize(419, 299),
                                          {{"edzy1", "职员全名", Dim::Employee},
                                           {"edck1", "仓库全名", Dim::Warehouse},
                                           {"edbm1", "部门全名", Dim::Department}});
  return d;
}

const StatsDecl& WarehouseSalesDistribution() {
  static const GroupDecl group{4, QStringLiteral("仓库销售分布选择组"), Dim::Warehouse};
  static const StatsDecl d = [] {
    StatsDecl s = Distribution("仓库销售分布", 30040702, "PX_Get_CKXSFB", "CKXSFB", group, QSize(419, 300),
                               {{"eddw2", "单位全名", Dim::Partner},
                                {"edzy2", "职员全名", Dim::Employee},
                                {"edbm2", "部门全名", Dim::Department}});
    s.dimPrefix = QStringLiteral(";sptype=0");
    s.treeSuffix = QStringLiteral(";TreeView=1;sptype=0");
    return s;
  }();
  return d;
}

namespace {
const bool kRegistered = [] {
  AddStatsPage(PartnerSalesDistribution());
  AddStatsPage(WarehouseSalesDistribution());
  return true;
}();
}  // namespace

}  // namespace tovrin::queries
