#include "client/queries/stock/StockBatches.h"

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/queries/RowsDialog.h"
#include "client/queries/TfrmQList.h"
#include "client/queries/TfrmSelectItems.h"
#include "common/Error.h"
#include "platform/data/DataSet.h"

namespace tovrin::queries {

namespace {

const QString kAllPicker = QStringLiteral(";id=0;issub=1;Other=1");

}  // namespace

FilterResult BatchListConditions(qint64 warehouseId, qint64 goodsId) {
  FilterResult r;
  r.fragment(Dim::Employee) = QStringLiteral(";candel=0");
  r.fragment(Dim::Warehouse) = QStringLiteral(";id=%1;issub=1").arg(warehouseId);
  r.fragment(Dim::Goods) = QStringLiteral(";id=%1;issub=1").arg(goodsId);
  return r;
}

const ListDecl& BatchListPage() {
  static const ListDecl d = [] {
    ListDecl l;
    l.title = QStringLiteral("库存批次列表");
    l.features = FeaturesFromHalves(0x0002080f, 0);
    l.proc = QStringLiteral("PX_Get_KCPCLB");
    // no dialog: the pickers give the strip its labels, which the opener sets
    l.filter.pickers = {{QStringLiteral("edck"), QStringLiteral("仓库全名"), Dim::Warehouse},
                        {QStringLiteral("edsp"), QStringLiteral("商品全名"), Dim::Goods}};
    l.filter.noDates = true;
    l.grid = {{ColumnSet::None, {"id", "id", 0}, 0},
              {ColumnSet::Goods, {}, 1},
              {ColumnSet::Warehouse, {}, 1},
              {ColumnSet::None, {"[%SUM%Q%]数量", "qty", 80}, 1},
              {ColumnSet::None, {"[%P%Cost%]单价", "Price", 100}, 1},
              {ColumnSet::None, {"[%SUM%M%Cost%]金额", "Total", 100}, 1},
              {ColumnSet::None, {"批号", "ph", 100}, 1},
              {ColumnSet::None, {"生产日期", "outDate", 100}, 1},
              {ColumnSet::None, {"有效期至", "yxqDate", 100}, 1}};
    l.opensBill = false;
    l.lowFirstBlue = true;  // batches of id 0 or less light blue
    l.rowTool = {QStringLiteral("btnQList"), QStringLiteral("批次跟踪"), QString::number(kBatchTrackingModule),
                 [](TfrmQList& page) {
                   OpenBatchTracking(page.FocusedText(QStringLiteral("id")).toLongLong(),
                                     page.FocusedText(QStringLiteral("sp_spqm")), page.FocusedText(QStringLiteral("ph")));
                 }};
    return l;
  }();
  return d;
}

const ListDecl& BatchTrackingPage() {
  static const ListDecl d = [] {
    ListDecl l;
    l.title = QStringLiteral("商品批次跟踪");
    l.module = kBatchTrackingModule;
    l.features = FeaturesFromHalves(0x0602000f, 0);
    l.proc = QStringLiteral("PX_Get_SPPCGZ");
    FilterDecl& f = l.filter;
    f.pageCaption = l.title;
    f.size = QSize(355, 354);
    f.pickers = {{QStringLiteral("edsp3"), QStringLiteral("商品全名"), Dim::Goods}};
    f.texts = {{QStringLiteral("edph3"), QStringLiteral("批    号"), QStringLiteral(";ph="), QStringLiteral("lbph"),
                QStringLiteral("批号：")},
               {QStringLiteral("edzhaiyao3"), QStringLiteral("行 摘 要"), QStringLiteral(";RowComment=")}};
    f.needsCondition = true;
    for (Dim dim : {Dim::Partner, Dim::Employee, Dim::Warehouse, Dim::Department}) f.fixedFragments.push_back({dim, kAllPicker});
    l.combo = {QStringLiteral("cbred"), QStringLiteral("过滤红冲"), {QStringLiteral("全部显示"), QStringLiteral("不显示红冲单据")},
               QStringLiteral(";isred="), 0, QStringLiteral("cbredItemIndex")};
    l.grid = {{ColumnSet::None, {"isred", "isred", 0}, 0},
              {ColumnSet::None, {"djType", "djType", 0}, 0},
              {ColumnSet::None, {"id", "id", 0}, 0},
              {ColumnSet::None, {"单据编号", "code", 140}, 0},
              {ColumnSet::None, {"日期", "date", 70}, 1},
              {ColumnSet::None, {"单据类型", "dj_Caption", 70}, 1},
              {ColumnSet::None, {"摘要", "summery", 100}, 1},
              {ColumnSet::Partner, {}, 1},
              {ColumnSet::Warehouse, {}, 1},
              {ColumnSet::Goods, {}, 1},
              {ColumnSet::None, {"批号", "ph", 50}, 1},
              {ColumnSet::None, {"生产日期", "OutDate", 70}, 1},
              {ColumnSet::None, {"计量单位", "unitname", 50}, 1},
              {ColumnSet::None, {"[%SUM%Q%]数量", "qty", 70}, 1},
              {ColumnSet::None, {"[%M%Cost%]单价", "Price", 70}, 1},
              {ColumnSet::None, {"[%SUM%M%Cost%]金额", "Total", 70}, 1},
              {ColumnSet::None, {"行摘要", "comment", 100}, 1}};
    l.redRows = true;
    return l;
  }();
  return d;
}

TfrmQList* OpenBatchList(qint64 warehouseId, const QString& warehouseText, qint64 goodsId, const QString& goodsText) {
  auto* page = new TfrmQList(BatchListPage());
  page->SetConditions(BatchListConditions(warehouseId, goodsId));
  page->SetLabelText(QStringLiteral("lbck"), warehouseId > 0 ? warehouseText : QStringLiteral("全部仓库"));
  page->SetLabelText(QStringLiteral("lbsp"), goodsId > 0 ? goodsText : QStringLiteral("全部商品"));
  TfrmQPage::ShowAsPage(page, page->PageTitle());
  page->RunQuery(false);
  return page;
}

TfrmQList* OpenBatchTracking(qint64 goodsId, const QString& goodsText, const QString& batch) {
  auto* page = new TfrmQList(BatchTrackingPage());
  page->SetModuleCode(QString::number(kBatchTrackingModule));
  TfrmSelectItems* dialog = page->FilterDialog();
  ThjLabeledButtonEdit* goods = dialog->PickerNamed(QStringLiteral("edsp3"));
  goods->SetKeyText(QString::number(goodsId));
  goods->SetDisplayText(goodsText);
  dialog->TextNamed(QStringLiteral("edph3"))->SetText(batch);
  TfrmQPage::ShowAsPage(page, page->PageTitle());
  if (!page->RunQuery(true)) {
    page->ClosePage();
    return nullptr;
  }
  return page;
}

void ShowStockBatches(qint64 goodsId, const QString& goodsText, qint64 warehouseId, QWidget* parent) {
  ParamList p = ListParams(BatchListPage(), BatchListConditions(warehouseId, goodsId), 0, TfrmBase::GetOperatorId());
  DataSet ds;
  try {
    dmMain().ExecProcQuery(QStringLiteral("PX_Get_KCPCLB"), p, ds);
  } catch (const Error& e) {
    ShowInfo(QStringLiteral("提示"), e.message(), parent);
    return;
  }
  ShowRowsDialog(QStringLiteral("batchlist"), QStringLiteral("库存批次表"), goodsText,
                 {{"[]批号", "ph", 90}, {"[]生产日期", "outDate", 90}, {"[]有效期至", "yxqDate", 90}, {"仓库", "ck_ckqm", 90},
                  {"[%SUM%Q%]数量", "qty", 90}, {"[%P%Cost%]单价", "Price", 90}, {"[%SUM%M%Cost%]金额", "Total", 90}},
                 ds, {QStringLiteral("ck_ckqm"), QStringLiteral("ph"), QStringLiteral("qty"), QStringLiteral("Total")}, parent);
}

namespace {
const bool kRegistered = [] {
  AddListPage(BatchTrackingPage());
  return true;
}();
}  // namespace

}  // namespace tovrin::queries
