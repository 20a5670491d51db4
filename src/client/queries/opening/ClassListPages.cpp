// The opening-balance list pages: their request lists, declarations, row
// editors and menu entries.
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <QFile>

#include "client/base/TfrmBaseKCPCB.h"
#include "client/base/TfrmBaseSet.h"
#include "client/bills/opening/fuBillIniGoodsStock.h"
#include "client/bills/extras/InfoDialogs.h"
#include "client/queries/RowsDialog.h"
#include "client/queries/opening/TfrmClassList.h"
#include "client/queries/opening/TfrmPartnerCodeDialogs.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/dialogs/TfrmBaseDialog.h"
#include "client/common/shell/Dispatcher.h"
#include "client/common/shell/ModuleRegistry.h"
#include "common/AppDir.h"
#include "common/Error.h"
#include "common/Numbers.h"
#include "common/SqlText.h"
#include "platform/data/DataSet.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin::queries::opening {

namespace {
const QString kTip = QStringLiteral("提示");
QString Op(const QString& operatorId) { return QStringLiteral(";czy_id=") + operatorId; }
QString ScopeKey(const ClassListDecl& page) {
  return page.scopeKey.isEmpty() ? queries::Info(page.dim).key : page.scopeKey;
}
}  // namespace

ParamList ListParams(const ClassListDecl& page, const Navigation& nav, int comboIndex, const QString& operatorId,
                     const QString& pickedKey) {
  ParamList p;
  const QString filter = QStringLiteral(";%1=%2").arg(page.filterKey).arg(comboIndex);
  const QString scope = page.scopePrefix + Op(operatorId) + queries::NavigationFragment(nav);
  if (page.picker.any()) {
    p.setValue(QStringLiteral("filter"), filter);
    p.setValue(ScopeKey(page), scope);
    p.setValue(QStringLiteral("QueryType"), page.queryType);  // none when empty
    p.setValue(page.picker.listKey, Op(operatorId) + QStringLiteral(";id=") + escapeValue(pickedKey) +
                                        QStringLiteral(";issub=1"));
    return p;
  }
  p.setValue(QStringLiteral("QueryType"), page.queryType);
  p.setValue(QStringLiteral("filter"), filter);
  for (queries::Dim d : {Dim::Partner, Dim::Employee, Dim::Warehouse, Dim::Department}) {
    const QString key = queries::Info(d).key;
    p.setValue(key, key == ScopeKey(page) ? scope : Op(operatorId));
  }
  p.setValue(QStringLiteral("kmStr"), Op(operatorId));
  const QString goods = queries::Info(Dim::Goods).key;
  p.setValue(goods, goods == ScopeKey(page) ? scope : Op(operatorId));
  return p;
}

ParamList ListTreeParams(const ClassListDecl& page, const QString& operatorId) {
  ParamList p;
  p.setValue(QStringLiteral("QueryType"), queries::Info(page.dim).treeKind);
  const QString own = queries::Info(page.dim).key;
  for (const char* key : {"wldwStr", "zyStr", "ckStr", "bmStr", "kmStr", "GoodsStr"}) {
    const QString k = QLatin1String(key);
    p.setValue(k, k == own ? Op(operatorId) + page.treeSuffix + QStringLiteral(";TreeView=1") : Op(operatorId));
  }
  return p;
}

namespace {

// Sends one save; a failure is shown and gives false.
bool Send(TfrmClassList& page, const QString& proc, ParamList& p) {
  try {
    dmMain().ExecProc(proc, p);
    return true;
  } catch (const Error& e) {
    ShowInfo(kTip, e.message(), &page);
    return false;
  }
}

double Cell(TfrmClassList& page, const QString& field, int row) { return page.RowText(field, row).toDouble(); }

// Opening stock of one goods in the chosen warehouse: the value editor's
// page 1 for weighted-average goods; goods costed by batch open their batch
// list, where batches are added, changed and deleted (the page reads itself
// again when the list closes).
bool EditStock(TfrmClassList& page, int row) {
  const qint64 goods = page.RowText(QStringLiteral("id"), row).toLongLong();
  if (page.RowText(QStringLiteral("costMode"), row).toInt() != 0) {
    ShowStockBatchList(0, goods, page.PickedId(), true, true, true, &page);
    return true;
  }
  TfrmBaseSet& d = page.Editor();
  ParamList p;
  p.setValue(QStringLiteral("id"), QStringLiteral("0"));
  p.setValue(QStringLiteral("goodsid"), goods);
  p.setValue(QStringLiteral("stockid"), page.Picker()->KeyText());
  d.SetPage(1);
  d.GoodsId = goods;
  d.GoodsName = page.RowText(QStringLiteral("sp_spqm"), row);
  const double qty = Cell(page, QStringLiteral("stockqty"), row), total = Cell(page, QStringLiteral("stockTotal"), row);
  d.edPrice1->SetValue(0);
  d.edQty1->SetValue(qty);
  d.edTotal1->SetValue(total);
  if (qty != 0) d.edPrice1->SetValue(RoundPrice(total / qty));
  if (!TfrmClassList::DialogRunner()(d)) return false;
  p.setValue(QStringLiteral("Qty"), RoundQty(d.edQty1->Value()));
  p.setValue(QStringLiteral("Total"), RoundMoney(d.edTotal1->Value()));
  return Send(page, QStringLiteral("P_JXC_INI_GoodsStock"), p);
}

// 批次详情: the opening batches of a goods costed by batch in the chosen
// warehouse, to look at (the books-opened flag does not matter here).
void ShowOpeningBatches(TfrmClassList& page) {
  if (page.PickedId() <= 0) {
    ShowInfo(kTip, kAllWarehousesText + QStringLiteral("！"), &page);
    if (page.Picker()->isEnabled()) page.Picker()->lineEdit()->setFocus();
    return;
  }
  if (page.RowText(QStringLiteral("sonnum")).toLongLong() > 0) {
    ShowInfo(kTip, QStringLiteral("不能查看某一类商品的批次详情！"), &page);
    return;
  }
  if (page.RowText(QStringLiteral("costMode")).toInt() == 0) {
    ShowInfo(kTip, QStringLiteral("该商品成本算法是“加权平均法”，不能查看批次详情"), &page);
    return;
  }
  ShowStockBatchList(0, page.RowText(QStringLiteral("id")).toLongLong(), page.PickedId(), false, false, false, &page);
}

// 单据方式: the entry form of many goods of one warehouse, with the page's
// warehouse when one is chosen; after each save it clears for the next entry.
void OpenEntryForm(TfrmClassList& page) {
  if (Sys().BooksOpened) {
    ShowInfo(kTip, kBooksOpenedText, &page);
    return;
  }
  auto* form = new TfrmBillIniGoodsStock;
  IBillForm* f = form->AsBillForm();
  f->SetModuleNo(QString::number(page.Decl().module));
  form->setProperty("ModuleCode", QString::number(page.Decl().module));
  f->ApplyHeaderLayout(!QFile::exists(TempFile(f->Title())));
  f->SetCloseAfterSave(false);
  ShowPage(form, 0, f->Title());
  if (page.PickedId() > 0) form->edshck()->SetRecord(page.Picker()->KeyText(), QString(), page.Picker()->DisplayText());
}

// Opening receivable, payable and advances of a partner or an employee:
// the value editor's page 2 under the page's editor title.
RowEditor ArapEditor(QString title, QString proc) {
  return [title, proc](TfrmClassList& page, int row) {
    TfrmBaseSet& d = page.Editor();
    d.SetPage(2);
    d.SetTitle(title);
    d.edqcysTotal00->SetValue(Cell(page, QStringLiteral("ysTotal00"), row));
    d.edqcyfTotal00->SetValue(Cell(page, QStringLiteral("yfTotal00"), row));
    d.edqcyushouTotal00->SetValue(Cell(page, QStringLiteral("yushouTotal00"), row));
    d.edqcYufuTotal00->SetValue(Cell(page, QStringLiteral("YufuTotal00"), row));
    if (!TfrmClassList::DialogRunner()(d)) return false;
    ParamList p;
    p.setValue(QStringLiteral("id"), page.RowText(QStringLiteral("id"), row).toLongLong());
    p.setValue(QStringLiteral("ysTotal"), RoundMoney(d.edqcysTotal00->Value()));
    p.setValue(QStringLiteral("yfTotal"), RoundMoney(d.edqcyfTotal00->Value()));
    p.setValue(QStringLiteral("yuShouTotal"), RoundMoney(d.edqcyushouTotal00->Value()));
    p.setValue(QStringLiteral("yufuTotal"), RoundMoney(d.edqcYufuTotal00->Value()));
    return Send(page, proc, p);
  };
}

// The copy needs a chosen partner, as 修改 does.
bool NoPartner(TfrmClassList& page) {
  if (page.PickedId() > 0) return false;
  ShowInfo(kTip, kNoPartnerText, &page);
  if (page.Picker()->isEnabled()) page.Picker()->lineEdit()->setFocus();
  return true;
}

// The partner's own code of one goods (TfrmBaseSet7); the code travels
// trimmed and escaped.
bool EditPartnerCode(TfrmClassList& page, int row) {
  TfrmBaseSet7 d(&page);
  d.eddw->SetText(page.Picker()->DisplayText());
  d.edspbh->SetText(page.RowText(QStringLiteral("sp_spbh"), row));
  d.edspqm->SetText(page.RowText(QStringLiteral("sp_spqm"), row));
  d.edspbhnew->SetText(page.RowText(QStringLiteral("dwspcode"), row));
  if (!TfrmClassList::DialogRunner()(d)) return false;
  ParamList p;
  p.setValue(QStringLiteral("sp_id"), page.RowText(QStringLiteral("id"), row).toLongLong());
  p.setValue(QStringLiteral("dw_id"), page.Picker()->KeyText());
  p.setEscaped(QStringLiteral("dwspcode"), d.edspbhnew->Text().trimmed());
  return Send(page, QStringLiteral("PX_UP_SPDTBHSZ"), p);
}

// Copies every own code of the chosen partner to another (TfrmBaseSet8).
void CopyPartnerCodes(TfrmClassList& page) {
  if (NoPartner(page)) return;
  TfrmBaseSet8 d(&page);
  if (!TfrmClassList::DialogRunner()(d)) return;
  if (d.eddw0->KeyText() == page.Picker()->KeyText()) {
    ShowInfo(kTip, QStringLiteral("复制单位和被复制单位相同，不能复制"), &page);
    return;
  }
  ParamList p;
  p.setValue(QStringLiteral("copy"), QStringLiteral("1"));
  p.setValue(QStringLiteral("dw_id"), page.Picker()->KeyText());
  p.setValue(QStringLiteral("copydw_id"), d.eddw0->KeyText());
  if (Send(page, QStringLiteral("PX_UP_SPDTBHSZ"), p)) ShowInfo(kTip, QStringLiteral("复制成功"), &page);
}

// One goods held by or for the chosen partner: page 6 of the value editor
// (quantity, price, amount) or page 7 with or without its cost fields.
struct Custody {
  QString title;
  int module;
  QString queryType;
  int typeId;
  int editorPage;
  bool costFields;  // page 7 shows cost price and cost amount; their total is sent as costTotal
};

bool EditCustody(TfrmClassList& page, int row, const Custody& k) {
  TfrmBaseSet& d = page.Editor();
  d.SetPage(k.editorPage);
  d.SetTitle(k.title);
  const double qty = Cell(page, QStringLiteral("qty"), row), total = Cell(page, QStringLiteral("Total"), row);
  const double cost = Cell(page, QStringLiteral("costTotal"), row);
  ThjLabeledCurrencyEdit* q = k.editorPage == 6 ? d.edQty6 : d.edQty7;
  ThjLabeledCurrencyEdit* price = k.editorPage == 6 ? d.edPrice6 : d.edPrice7;
  ThjLabeledCurrencyEdit* amount = k.editorPage == 6 ? d.edTotal6 : d.edTotal7;
  if (k.editorPage == 7) {
    d.SetCostVisible(k.costFields);
    d.edCostPrice7->SetValue(0);
  }
  price->SetValue(0);
  q->SetValue(qty);
  amount->SetValue(total);
  if (k.editorPage == 7) d.edCostTotal7->SetValue(cost);
  if (qty != 0) {
    price->SetValue(RoundPrice(total / qty));
    if (k.editorPage == 7) d.edCostPrice7->SetValue(RoundPrice(cost / qty));
  }
  if (!TfrmClassList::DialogRunner()(d)) return false;
  ParamList p;
  p.setValue(QStringLiteral("goodsid"), page.RowText(QStringLiteral("id"), row).toLongLong());
  p.setValue(QStringLiteral("wldw_id"), page.Picker()->KeyText());
  p.setValue(QStringLiteral("typeid"), k.typeId);
  p.setValue(QStringLiteral("Qty"), RoundQty(q->Value()));
  p.setValue(QStringLiteral("Total"), RoundMoney(amount->Value()));
  p.setValue(QStringLiteral("costTotal"), RoundMoney(k.costFields ? d.edCostTotal7->Value() : amount->Value()));
  return Send(page, QStringLiteral("P_JXC_INI_GoodsStockOther"), p);
}

constexpr PageFeatureSet kOpeningFeatures = FeaturesFromHalves(145999, 0);

ClassListDecl ArapPage(QString title, int module, Dim dim, QString proc, RowEditor edit) {
  ClassListDecl s;
  s.title = std::move(title);
  s.module = module;
  s.features = kOpeningFeatures;
  s.proc = std::move(proc);
  s.queryType = QStringLiteral("QCYSYF");
  s.dim = dim;
  s.filterKey = QStringLiteral("qcqty");
  s.comboCaption = QStringLiteral("过滤金额");
  s.comboItems = {QStringLiteral("全部显示"), QStringLiteral("金额不等于0"), QStringLiteral("金额等于0")};
  s.columns = {{QStringLiteral("[%SUM%M%]期初应收款"), QStringLiteral("ysTotal00"), 80},
               {QStringLiteral("[%SUM%M%]期初应付款"), QStringLiteral("yfTotal00"), 80},
               {QStringLiteral("[%SUM%M%]期初预收款"), QStringLiteral("yushouTotal00"), 80},
               {QStringLiteral("[%SUM%M%]期初预付款"), QStringLiteral("YufuTotal00"), 80}};
  s.edit = std::move(edit);
  return s;
}

}  // namespace

const ClassListDecl& OpeningStockPage() {
  static const ClassListDecl d = [] {
    ClassListDecl s;
    s.title = QStringLiteral("期初库存商品");
    s.module = 101301;
    s.features = kOpeningFeatures | FeatureBit(PageFeature::Pcxq);
    s.proc = QStringLiteral("PX_Get_KCZKB");
    s.queryType = QStringLiteral("QCKC");
    s.exit = ExitRule::FocusedRow;
    s.dim = Dim::Goods;
    s.scopeKey = QStringLiteral("goodsStr");
    s.scopePrefix = QStringLiteral(";sptype=0");
    s.treeSuffix = QStringLiteral(";sptype=0");
    s.filterKey = QStringLiteral("qty");
    s.comboCaption = QStringLiteral("过滤数量");
    s.comboItems = {QStringLiteral("全部显示"), QStringLiteral("数量大于0"), QStringLiteral("数量等于0")};
    s.picker = {QStringLiteral("edStock"), QStringLiteral("请选择仓库"), QStringLiteral("cangku"), QStringLiteral("全部仓库"),
                QStringLiteral("ckStr")};
    s.columns = {{QStringLiteral("[%SUM%Q%]期初数量"), QStringLiteral("stockqty"), 80},
                 {QStringLiteral("[]辅助数量"), QStringLiteral("fzqty"), 80},
                 {QStringLiteral("[%P%Cost%]成本均价"), QStringLiteral("stockPrice"), 100},
                 {QStringLiteral("[%SUM%M%Cost%]库存金额"), QStringLiteral("stockTotal"), 100},
                 {QStringLiteral("costMode"), QStringLiteral("costMode"), 0}};
    s.edit = EditStock;
    s.pickRequired = kAllWarehousesText;
    // 商品分布: the focused goods' stock in every warehouse
    s.tools = {{QStringLiteral("btnAdd"), QStringLiteral("商品分布"), QString(), [](TfrmClassList& page) {
                  ShowGoodsDistribution(page.RowText(QStringLiteral("id")).toLongLong(), 0, &page);
                }},
               {QStringLiteral("btnDel"), QStringLiteral("单据方式"), QStringLiteral("01"), OpenEntryForm},
               {QStringLiteral("btnpcxq"), QStringLiteral("批次详情"), QString(), ShowOpeningBatches}};
    return s;
  }();
  return d;
}

const ClassListDecl& OpeningArapPage() {
  static const ClassListDecl d = ArapPage(QStringLiteral("期初应收应付"), 101302, Dim::Partner, QStringLiteral("PX_Get_DWYSYF"),
                                          ArapEditor(QStringLiteral("期初应收应付款"), QStringLiteral("P_JXC_INI_baseWLDW")));
  return d;
}

const ClassListDecl& OpeningEmployeeArapPage() {
  static const ClassListDecl d =
      ArapPage(QStringLiteral("期初职员应收应付"), 101312, Dim::Employee, QStringLiteral("PX_Get_ZYYSYF"),
               ArapEditor(QStringLiteral("期初职员应收应付"), QStringLiteral("PX_UP_INI_ZYYSYF")));
  return d;
}

const ClassListDecl& PartnerGoodsCodesPage() {
  static const ClassListDecl d = [] {
    ClassListDecl s;
    s.title = QStringLiteral("商品多套编号设置");
    s.module = 4012;
    s.features = FeaturesFromHalves(133711, 0);
    s.proc = QStringLiteral("PX_Get_SPDTBHSZ");
    s.dim = Dim::Goods;
    s.scopeKey = QStringLiteral("goodsStr");
    s.scopePrefix = QStringLiteral(";sptype=0");
    s.treeSuffix = QStringLiteral(";sptype=0");
    s.filterKey = QStringLiteral("qty");
    s.comboCaption = QStringLiteral("过滤");
    s.comboItems = {QStringLiteral("全部显示"), QStringLiteral("有编号"), QStringLiteral("无编号")};
    s.picker = {QStringLiteral("eddw"), QStringLiteral("单位全名"), QStringLiteral("wldw"), QStringLiteral("全部单位"),
                QStringLiteral("wldwStr"), false};
    s.columns = {{QStringLiteral("[]自定义编号"), QStringLiteral("dwspcode"), 80}};
    s.edit = EditPartnerCode;
    s.pickRequired = kNoPartnerText;
    s.printRight = QStringLiteral("04");
    s.exit = ExitRule::ClassLevel;  // up only from a class level, whatever a quick find shows
    s.tools = {{QStringLiteral("btncopyBill"), QStringLiteral("复制"), QStringLiteral("02"), CopyPartnerCodes}};
    s.openingBalance = false;
    return s;
  }();
  return d;
}

const std::vector<const ClassListDecl*>& CustodyPages() {
  static const Custody kinds[] = {{QStringLiteral("期初借出商品"), 101307, QStringLiteral("JCSP"), 2, 6, false},
                                  {QStringLiteral("期初委托商品"), 101308, QStringLiteral("WTSP"), 3, 7, true},
                                  {QStringLiteral("期初受托商品"), 101309, QStringLiteral("STSP"), 4, 7, false},
                                  {QStringLiteral("期初委外商品"), 101311, QStringLiteral("WWSP"), 5, 6, false}};
  static const std::vector<const ClassListDecl*> pages = [] {
    std::vector<const ClassListDecl*> out;
    for (const Custody& k : kinds) {
      auto* s = new ClassListDecl;  // lives for the program
      s->title = k.title;
      s->module = k.module;
      s->features = FeaturesFromHalves(133711, 0);
      s->proc = QStringLiteral("PX_Get_QC");
      s->exit = ExitRule::ClassLevel;
      s->load = kQuietKeepingRows;  // no progress window
      s->queryType = k.queryType;
      s->dim = Dim::Goods;
      s->scopeKey = QStringLiteral("goodsStr");
      s->scopePrefix = QStringLiteral(";sptype=0");
      s->treeSuffix = QStringLiteral(";sptype=0");
      s->filterKey = QStringLiteral("qty");
      s->comboCaption = QStringLiteral("过滤数量");
      s->comboItems = {QStringLiteral("全部显示"), QStringLiteral("数量大于0"), QStringLiteral("数量等于0")};
      s->picker = {QStringLiteral("eddw"), QStringLiteral("单位全名"), QStringLiteral("wldw"), QStringLiteral("全部单位"),
                   QStringLiteral("wldwStr")};
      const bool lent = k.typeId == 2;  // lent out: prices and amounts are cost figures
      const bool withCost = k.typeId == 3 || k.typeId == 4;
      s->columns = {{QString(), QStringLiteral("dw_dwqm"), 100},  // captioned by the field-caption setting
                    {QStringLiteral("[]辅助数量"), QStringLiteral("fzqty"), 80},
                    {QStringLiteral("[%SUM%Q%]数量"), QStringLiteral("qty"), 80},
                    {lent ? QStringLiteral("[%P%Cost%]单价") : QStringLiteral("[%P%]单价"), QStringLiteral("Price"), lent ? 100 : 80},
                    {lent ? QStringLiteral("[%SUM%M%Cost%]金额") : QStringLiteral("[%SUM%M%]金额"), QStringLiteral("Total"),
                     lent ? 100 : 80}};
      if (withCost)
        s->columns.insert(s->columns.end(), {{QStringLiteral("[%P%Cost%]成本单价"), QStringLiteral("costPrice"), 100},
                                             {QStringLiteral("[%SUM%M%Cost%]成本金额"), QStringLiteral("costTotal"), 100}});
      else
        s->columns.push_back({QStringLiteral("costTotal"), QStringLiteral("costTotal"), 0});
      s->edit = [&k](TfrmClassList& page, int row) { return EditCustody(page, row, k); };
      s->pickRequired = kAllPartnersText;
      s->editTakesRowClass = false;
      out.push_back(s);
    }
    return out;
  }();
  return pages;
}

std::vector<const ClassListDecl*> AllClassListPages() {
  std::vector<const ClassListDecl*> all = {&OpeningStockPage(), &OpeningArapPage(), &OpeningEmployeeArapPage(),
                                           &PartnerGoodsCodesPage()};
  all.insert(all.end(), CustodyPages().begin(), CustodyPages().end());
  return all;
}

namespace {
const bool kRegistered = [] {
  for (const ClassListDecl* page : AllClassListPages())
    RegisterReport(page->module, page->title, ReportOrder::ShowFirst, [page] { return new TfrmClassList(*page); },
                   [](QWidget* w) { return static_cast<TfrmClassList*>(w)->RunQuery(); });
  return true;
}();
}  // namespace

}  // namespace tovrin::queries::opening
