#include "client/queries/sales/SalesAnalysisPages.h"

#include <QCheckBox>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/queries/TfrmQList.h"
#include "client/queries/TfrmSelectItems.h"

namespace tovrin::queries {

namespace {
const std::vector<int> kSalesKinds = {DocCode::XSD, DocCode::XSTHD, DocCode::XSHHD, DocCode::JZXSD, DocCode::WTJSD};
}  // namespace

const StatsDecl& GoodsMonthlySales() {
  static const StatsDecl d = [] {
    StatsDecl s;
    s.title = QStringLiteral("商品销售月分析");
    s.module = kGoodsMonthlySalesModule;
    s.features = kStatsNoLedgerFeatures;
    s.proc = QStringLiteral("PX_Get_SPXSYFX");
    s.queryType = QStringLiteral("SPXSYFX");
    s.dim = Dim::Goods;
    s.bands = MonthBands(QStringLiteral("[%SUM%M%]金额"));
    s.filter.pageCaption = s.title;
    s.filter.size = QSize(416, 284);
    s.filter.pickers = FourPickers(QStringLiteral("2"));
    s.filter.yearOnly = true;
    s.filter.docTypes = kSalesKinds;
    s.order = ReportOrder::QueryFirst;
    return s;
  }();
  return d;
}

const ListDecl& SingleGoodsAnalysis() {
  static const ListDecl d = [] {
    ListDecl l;
    l.title = QStringLiteral("单品分析");
    l.module = kSingleGoodsModule;
    l.features = FeaturesFromHalves(0x0402001F, 0);
    l.proc = QStringLiteral("PX_Get_DPFX");  // no QueryType line
    l.filter.pageCaption = l.title;
    l.filter.size = QSize(421, 332);
    l.filter.pickers = {{"edsp", "商品全名", Dim::Goods},       {"edwldw", "单位全名", Dim::Partner},
                        {"edck", "仓库全名", Dim::Warehouse},    {"edzy", "职员全名", Dim::Employee, {}, {}, "职员："},
                        {"edbm", "部门全名", Dim::Department}};
    l.filter.yearOnly = true;
    l.filter.docTypes = kSalesKinds;
    l.filter.requiredPicker = QStringLiteral("edsp");
    l.grid = {ColumnItem("分析项目", "xmName", 250, 0), ColumnItem("[%M%]全年合计", "Total00", 100, 0)};
    l.chart = {QStringLiteral("btnAdd"), QStringLiteral("图形分析"), QStringLiteral("xmName"), QStringLiteral("图形分析--"), {}, {}};
    for (int m = 1; m <= 12; ++m) {
      const QString field = QStringLiteral("Total%1").arg(m, 2, 10, QLatin1Char('0'));
      l.grid.push_back({ColumnSet::None, {QStringLiteral("[%M%]") + MonthName(m), field, 70}, 1});
      l.chart.fields << field;
      l.chart.labels << QStringLiteral("%1月").arg(m);
    }
    l.opensBill = false;
    return l;
  }();
  return d;
}

TfrmQList* OpenSingleGoodsAnalysis(qint64 goodsId, const QString& goodsName, const FilterResult& opener) {
  auto* page = new TfrmQList(SingleGoodsAnalysis());
  page->SetModuleCode(QString::number(kSingleGoodsModule));
  TfrmSelectItems* dialog = page->FilterDialog();
  auto fill = [dialog](const char* picker, const QString& key, const QString& name) {
    if (ThjLabeledButtonEdit* p = dialog->PickerNamed(QLatin1String(picker))) {
      p->SetKeyText(key);
      p->SetDisplayText(name);
    }
  };
  fill("edsp", QString::number(goodsId), goodsName);
  for (const auto& [picker, dim] : {std::pair{"edwldw", Dim::Partner}, {"edck", Dim::Warehouse}, {"edbm", Dim::Department},
                                    {"edzy", Dim::Employee}})
    fill(picker, opener.keys[int(dim)], opener.names[int(dim)]);
  const std::vector<int> ticked = DocTypesOf(opener.docList);
  for (int type : kSalesKinds)
    if (QCheckBox* box = dialog->DocBox(type))
      box->setChecked(opener.docList.isEmpty() || std::find(ticked.begin(), ticked.end(), type) != ticked.end());
  TfrmQPage::ShowAsPage(page, page->PageTitle());
  if (!page->RunQuery(true)) {
    page->ClosePage();
    return nullptr;
  }
  return page;
}

namespace {
const bool kRegistered = [] {
  AddStatsPage(GoodsMonthlySales());
  AddListPage(SingleGoodsAnalysis());
  return true;
}();
}  // namespace

}  // namespace tovrin::queries
