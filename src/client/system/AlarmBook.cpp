#include "client/system/AlarmBook.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QEvent>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/AlarmLogin.h"
#include "client/common/core/LocalCache.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/shell/ModuleRegistry.h"
#include "client/common/shell/ShellHooks.h"
#include "common/Error.h"
#include "common/SqlText.h"
#include "platform/data/DataSet.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin::sysadmin {

using queries::ColumnSet;
using queries::LedgerItem;

namespace {

const QString kAllWarehouses = QStringLiteral("全部仓库");

LedgerItem Col(const char* caption, const char* field, int width = 80) {
  return LedgerItem{ColumnSet::None, {QString::fromUtf8(caption), QLatin1String(field), width}};
}
LedgerItem Set(ColumnSet s) { return LedgerItem{s, {}}; }

// A tree view that takes the focus with no current node makes its first
// node current, which would choose a kind nobody chose: the book stays
// empty until a kind is picked.
class NoFirstNodeOnFocus : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* o, QEvent* e) override {
    auto* tree = qobject_cast<QTreeWidget*>(o);
    return e->type() == QEvent::FocusIn && tree && !tree->currentItem();
  }
};

struct ColumnsDecl {
  QStringList keys;  // the hidden key columns
  std::vector<LedgerItem> items;
};

const ColumnsDecl& ColumnsOf(AlarmColumns c) {
  static const std::vector<LedgerItem> dueOrder = {
      Col("制单日期", "date"), Col("单据编号", "code", 150), Set(ColumnSet::Partner), Col("交货日期", "sfkdate"),
      Set(ColumnSet::Employee), Col("摘要", "summery"), Col("附加说明", "comment")};
  auto without = [](std::vector<LedgerItem> items, const QString& field) {
    std::erase_if(items, [&](const LedgerItem& i) { return i.column.field == field; });
    return items;
  };
  auto expiry = [](LedgerItem days, std::vector<LedgerItem> dates) {
    std::vector<LedgerItem> items = {Set(ColumnSet::Goods), Set(ColumnSet::Warehouse), Col("[%Q%]库存数量", "Qty"),
                                     Col("[%P%Cost%]成本单价", "Price"), days, Col("生产日期", "shengchanriqi")};
    items.insert(items.end(), dates.begin(), dates.end());
    items.push_back(Col("批号", "ph"));
    return items;
  };
  auto overdue = [](LedgerItem settled) {
    return std::vector<LedgerItem>{Col("单据编号", "code", 150), Set(ColumnSet::Partner), Col("[%Q%]价税合计", "jiashuiheji"),
                                   settled, Col("[]期限日期", "qixianriqi"), Col("欠款金额", "qiankuanjine")};
  };
  const QStringList stock = {"id", "sp_id"}, batch = {"id", "sp_id", "ck_id"}, doc = {"id", "djType", "dw_id"};
  static const std::vector<ColumnsDecl> sets = {
      {stock, {Set(ColumnSet::Goods), Col("[%Q%]库存数量", "KCQty"), Col("[%Q%]库存上限", "warnUp"), Col("[%Q%]调整数量", "qty")}},
      {stock, {Set(ColumnSet::Goods), Col("[%Q%]库存数量", "KCQty"), Col("[%Q%]库存下限", "warnDown"), Col("[%Q%]调整数量", "qty")}},
      {batch, expiry(Col("[%Q%]临近保质期天数", "baozhiqi"), {Col("到期日期", "daoqiriqi")})},
      {batch, expiry(Col("[%Q%]临近天数", "jinxiaoqitianshu"), {Col("近效日期", "jinxiaoqi"), Col("到期日期", "daoqiriqi")})},
      // the book measures the batch to its near-expiry date: the days left to it and the date itself
      {batch, expiry(Col("[%Q%]临近保质期", "jinxiaoqitianshu"), {Col("到期日期", "jinxiaoqi")})},
      {doc, overdue(Col("[%P%]已收金额", "yishoujine"))},
      {doc, overdue(Col("[%P%]已付金额", "yifujine"))},
      {{"id", "dw_id"}, {Set(ColumnSet::Partner), Col("[%M%]应收金额", "ystotal"), Col("[%M%]应收上限", "ys_xyd")}},
      {{"id", "dw_id"}, {Set(ColumnSet::Partner), Col("[%M%]应付金额", "yftotal"), Col("[%M%]应付上限", "yf_xyd")}},
      {doc, dueOrder},
      {doc, without(dueOrder, QStringLiteral("sfkdate"))},
      {stock, {Set(ColumnSet::Goods)}},
      {doc,
       {Col("制单日期", "date"), Col("单据编号", "code", 150), Set(ColumnSet::Partner), Col("[%F%]经手人编号", "jsr_code", 100),
        Col("经手人全名", "jsr_name", 100), Col("摘要", "summery"), Col("附加说明", "comment")}},
  };
  return sets[size_t(c)];
}

}  // namespace

const std::array<AlarmDaySetting, 7>& AlarmDaySettings() {
  static const std::array<AlarmDaySetting, 7> s = {{
      {QStringLiteral("保质期提前报警天数"), QStringLiteral("edday"), &TSysSettings::ShelfLifeAlarmDays},
      {QStringLiteral("近效期提前报警天数"), QStringLiteral("edjxqday"), &TSysSettings::NearExpiryAlarmDays},
      {QStringLiteral("超期应收款提前报警天数"), QStringLiteral("edchaoqiyingshouktiqianbaojingtianshu"),
       &TSysSettings::OverdueReceivableAlarmDays},
      {QStringLiteral("超期应付款提前报警天数"), QStringLiteral("edchaoqiyingfukuantiqianbaojingtianshu"),
       &TSysSettings::OverduePayableAlarmDays},
      {QStringLiteral("批准文号有效期提前报警天数"), QStringLiteral("edpizhunwenhaoyouxiaoqitiqianbaojintianshu"),
       &TSysSettings::ApprovalNoAlarmDays},
      {QStringLiteral("进货订单提前报警天数"), QStringLiteral("edjinhuodingdantiqianbaojingtianshu"),
       &TSysSettings::PurchaseOrderAlarmDays},
      {QStringLiteral("销售订单提前报警天数"), QStringLiteral("edxiaoshoudingdantiqianbaojingtianshu"),
       &TSysSettings::SalesOrderAlarmDays},
  }};
  return s;
}

const std::vector<AlarmKind>& AlarmKinds() {
  using C = AlarmColumns;
  // in the book's tree order (kind 11 between 3 and 4), then the detail-only kinds
  static const std::vector<AlarmKind> k = {
      {1, "库存商品上限", "库存商品上限报警", "PX_Get_KCSXBJ", "", -1, C::StockUpper},
      {2, "库存商品下限", "库存商品下限报警", "PX_Get_KCXXBJ", "", -1, C::StockLower},
      {3, "库存商品保质期", "库存商品保质期", "PX_Get_BZQTX", "bzqtx_day", 0, C::ShelfLife},
      {11, "近效期报警", "库存商品近效期", "PX_Get_JXQTX", "jxqtx_day", 1, C::NearExpiry},
      {4, "超期应收款", "超期应收款", "PX_Get_CQYSK", "cqysk_day", 2, C::OverdueReceived, true, 1},
      {5, "超期应付款", "超期应付款报警", "PX_Get_CQYFK", "cqyfk_day", 3, C::OverduePaid, true, 5},
      {6, "应收款上限", "应收款上限", "PX_Get_YSKSX", "", -1, C::CeilingReceivable},
      {7, "应付款上限", "应付款上限", "PX_Get_YFKSX", "", -1, C::CeilingPayable},
      {8, "到期进货订单", "到期进货订单", "PX_Get_DQJHDD", "dqjhdd_day", 5, C::DueOrder, true},
      {9, "到期销售订单", "到期销售订单", "PX_Get_DQXSDD", "dqxsdd_day", 6, C::DueOrder, true},
      {10, "批准文号报警", "批准文号报警", "PX_Get_Goods", "", 4, C::ApprovalNumber},
      {12, "", "采购订单未完成", "PX_Get_CGDDWWC", "", -1, C::DueOrder, true},
      {13, "", "销售订单未完成", "PX_Get_XSDDWWC", "", -1, C::DueOrder, true},
      {14, "", "配送未发货", "PX_Get_PSWFH", "", -1, C::DueOrder, true},
      {15, "", "配送未验收", "PX_Get_PSWYS", "", -1, C::OpenNote, true},
      {16, "", "待我审核单据", "PX_Get_JYLC", "", -1, C::Approval, true},
      {17, "", "未过账草稿", "PX_Get_JYLC", "", -1, C::Approval, true},
  };
  return k;
}

const AlarmKind* FindAlarmKind(int kind) {
  for (const AlarmKind& k : AlarmKinds())
    if (k.kind == kind) return &k;
  return nullptr;
}

ParamList AlarmParams(const AlarmKind& k, const QString& op, int warehouse, bool wholeStock, int days, const QDate& day) {
  ParamList p;
  const QString czy = QStringLiteral(";czy_id=") + op;
  const bool limits = k.kind == 1 || k.kind == 2 || k.kind == 10;
  if (k.kind == 10) p.setValue(QStringLiteral("QueryType"), QStringLiteral("SPBase"));
  if (limits) p.setValue(QStringLiteral("filter"), QStringLiteral(";bjfs=") + (wholeStock ? u'0' : u'1'));
  else if (!k.dayKey.isEmpty()) p.setValue(QStringLiteral("filter"), u';' + k.dayKey + u'=' + QString::number(days));
  else if (k.kind == 16) p.setValue(QStringLiteral("filter"), QStringLiteral(";djzhuangtai=6"));
  if (k.kind == 16 || k.kind == 17) p.setValue(QStringLiteral("dj_state"), QStringLiteral("1"));
  for (const char* key : {"wldwStr", "bmStr", "kmStr"}) p.setValue(QLatin1String(key), czy);
  p.setValue(QStringLiteral("zyStr"), czy + QStringLiteral(";candel=0"));
  const bool sub = !(k.kind == 1 || k.kind == 10);
  p.setValue(QStringLiteral("ckStr"), czy + (sub ? QStringLiteral(";issub=1") : QString()) + QStringLiteral(";id=") +
                                          QString::number(warehouse));
  if (k.kind == 10)
    p.setValue(QStringLiteral("GoodsStr"), czy + QStringLiteral(";islist=1;ispizhunwenhaoyouxiaoqi=3;sysdate=") +
                                               day.addDays(days).toString(QStringLiteral("yyyy-MM-dd")));
  else p.setValue(QStringLiteral("GoodsStr"), czy);
  if (k.types > 0) p.setValue(QStringLiteral("djStr"), QStringLiteral("(%1)").arg(k.types));
  if (k.kind != 10) p.setValue(QStringLiteral("EndDate"), day.toString(QStringLiteral("yyyy-MM-dd")));
  return p;
}

// ---------------------------------------------------------------- the page

TfrmsysBJB::TfrmsysBJB(bool book, QWidget* parent) : TfrmQPage(parent), book_(book) { Create(); }

TfrmsysBJB::~TfrmsysBJB() = default;

QString TfrmsysBJB::GetPageTitle() const { return book_ ? QStringLiteral("报警薄") : QStringLiteral("报警薄-明细"); }

PageFeatureSet TfrmsysBJB::GetPageFeatures() const { return MakeFeatures({0, 1, 2, 3, 17, 25}); }

void TfrmsysBJB::FormCreate() {
  TfrmQPage::FormCreate();
  setObjectName(book_ ? QStringLiteral("frmsysBJB") : QStringLiteral("frmsysBJB2"));
  if (book_) {
    cb1_ = new QCheckBox(QStringLiteral("登入系统时弹出报警窗口"), panBillTitle());
    cb1_->setObjectName(QStringLiteral("cb1"));
    savedLogin_ = AlarmBookAtLogin();
    cb1_->setChecked(savedLogin_);
    strip()->addWidget(cb1_);
  }
  cbck_ = new ThjLabeledComboBox(panBillTitle());
  cbck_->setObjectName(QStringLiteral("cbck"));
  cbck_->SetCaption(QStringLiteral("报警仓库"));
  cbck_->AddItem(kAllWarehouses, 0);
  DataSet& ws = GetWarehouseList();
  const QString name = ws.fieldIndex(QStringLiteral("ck_ckqm")) >= 0 ? QStringLiteral("ck_ckqm") : QStringLiteral("ck_name");
  if (ws.active())
    for (ws.first(); !ws.eof(); ws.next())
      cbck_->AddItem(ws.fieldByName(name).asString(), int(ws.fieldByName(QStringLiteral("ck_id")).asInteger()));
  cbck_->SetItemIndex(-1);
  cbck_->hide();
  strip()->addWidget(cbck_);
  connect(cbck_->comboBox(), &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index >= 0 && !querying_) RunQuery();
  });
  for (size_t i = 0; i < days_.size(); ++i) {
    const AlarmDaySetting& d = AlarmDaySettings()[i];
    auto* e = new ThjLabeledSpinEdit(panBillTitle());
    e->setObjectName(d.edit);
    e->SetCaption(d.name);
    e->SetRange(0, 9999);
    savedDays_[i] = Sys().*d.value;
    e->SetValue(savedDays_[i]);
    e->hide();
    strip()->addWidget(e);
    days_[i] = e;
  }
  strip()->addStretch(1);
  connect(Tool(QStringLiteral("btnRefurbish")), &QAction::triggered, this, [this] { RunQuery(); });
  connect(Tool(QStringLiteral("btnBill")), &QAction::triggered, this,
          [this] { btnBillClick(Tool(QStringLiteral("btnBill"))); });
  Tool(QStringLiteral("btnBill"))->setVisible(false);
  for (BandedGrid* g : {dbX(), dbX2()})
    connect(g, &BandedGrid::cellDoubleClicked, this, [this](int, const QString&) { btnBillClick(); });
  if (book_) {
    ShowTree(true);
    tvMenu()->installEventFilter(new NoFirstNodeOnFocus(tvMenu()));
  }
}

void TfrmsysBJB::LoadTreeData() {
  // one constant row per kind of the book; 批准文号报警 only with the approval-number option
  QStringList rows;
  for (const AlarmKind& k : AlarmKinds()) {
    if (k.bookCaption.isEmpty() || (k.kind == 10 && !Sys().SysOption(2046))) continue;
    rows << QStringLiteral("SELECT '  ' AS par_jl, %1 AS id, 0 AS leveal, %2 AS fullname").arg(k.kind).arg(QuotedStr(k.bookCaption));
  }
  dmMain().ExecQuery(rows.join(QStringLiteral(" union all ")), cdsTV());
}

void TfrmsysBJB::TreeNodeChange(QTreeWidgetItem* node) {
  if (!node || !IsTreeVisible() || !cdsTV().active() || cdsTV().isEmpty()) return;
  const AlarmKind* k = FindAlarmKind(int(TreeNodeId(node)));
  if (!k) return;
  kind_ = k->kind;
  // choosing by keys in the tree keeps the keys there, so the next kind is one Down away
  const bool treeHadFocus = tvMenu()->window()->focusWidget() == tvMenu();
  SetupColumns();
  if (treeHadFocus) tvMenu()->setFocus(Qt::OtherFocusReason);
}

void TfrmsysBJB::SetupColumns() {
  const AlarmKind* k = FindAlarmKind(kind_);
  if (!k) return;
  const QString caption = book_ ? k->bookCaption : k->caption;
  if (!book_) setWindowTitle(caption);
  lbltitle()->setText(caption);
  Tool(QStringLiteral("btnBill"))->setVisible(k->documents);
  const bool stock = kind_ == 1 || kind_ == 2;
  cbck_->setVisible(stock);
  for (size_t i = 0; i < days_.size(); ++i) days_[i]->setVisible(int(i) == k->day);
  if (kind_ == 1 || kind_ == 10) SelectGrid(0);
  CurrentGrid()->beginUpdate();
  PrepareGrid(false);
  CurrentGrid()->setRowStyle([](int) { return GridRowStyle{}; });
  const ColumnsDecl& cols = ColumnsOf(book_ && kind_ == 11 ? AlarmColumns::NearExpiryBook : k->columns);
  for (const QString& key : cols.keys) AddColumn(key, key, false, 0, 0);
  AddGridItems(cols.items);
  // once the page has been shown, the filter row follows 启用智能过滤
  if (Activated())
    CurrentGrid()->setFilterRowVisible(cbqiyongzhinengguolv()->isVisibleTo(this) && cbqiyongzhinengguolv()->isChecked());
  CurrentGrid()->endUpdate();
  LoadGridLayout();
  if (stock && cbck_->ItemIndex() < 0) {
    querying_ = true;
    cbck_->SetItemIndex(0);
    querying_ = false;
  }
  // the book asks at once; the detail page's opener asks after setting up
  if (book_) RunQuery();
}

bool TfrmsysBJB::RunQuery() {
  const AlarmKind* k = FindAlarmKind(kind_);
  if (!k) return true;
  // settled by amount, no document is settled on its own: the book lists no overdue document
  if (book_ && (kind_ == 4 || kind_ == 5) && Sys().SettlementMode == 1) {
    cdsx().close();
    SetRowCount(0);
    return true;
  }
  // a hidden warehouse box does not narrow the request
  const bool boxShown = kind_ == 1 || kind_ == 2;
  const int warehouse = boxShown ? cbck_->ItemObject() : 0;
  const int n = k->day >= 0 ? days_[size_t(k->day)]->Value() : 0;
  const QDate day = book_ && (kind_ == 8 || kind_ == 9) ? Sys().LoginDate : QDate::currentDate();
  Fetch(k->proc, AlarmParams(*k, GetOperatorId(), warehouse, !boxShown || cbck_->ItemIndex() <= 0, n, day));
  return true;
}

void TfrmsysBJB::btnBillClick(QAction* sender) {
  const AlarmKind* k = FindAlarmKind(kind_);
  if (k && k->documents) OpenFocusedDocument(sender);
}

bool TfrmsysBJB::FormCloseQuery() {
  // only what changed is written, so an unchanged page never overwrites
  // what another page or operator set meanwhile
  try {
    for (size_t i = 0; i < days_.size(); ++i) {
      const int v = days_[i]->Value();
      if (v == savedDays_[i]) continue;
      const AlarmDaySetting& d = AlarmDaySettings()[i];
      ParamList p;
      p.setEscaped(QStringLiteral("Name"), d.name);
      p.setValue(QStringLiteral("DefValue"), v);
      dmMain().ExecProc(QStringLiteral("P_SYS_Up_DataRow"), p, true);
      Sys().*d.value = v;
      savedDays_[i] = v;
    }
    if (cb1_ && cb1_->isChecked() != savedLogin_) {
      SetAlarmBookAtLogin(cb1_->isChecked());
      savedLogin_ = cb1_->isChecked();
    }
  } catch (const Error& e) {
    ShowInfo(QStringLiteral("提示"), e.message(), this);
    return false;
  }
  return TfrmQPage::FormCloseQuery();
}

TfrmsysBJB2* OpenAlarmDetail(int kind) {
  if (!FindAlarmKind(kind)) return nullptr;
  auto* page = new TfrmsysBJB2;
  page->SetModuleCode(QString::number(kAlarmBookModule));
  page->SetKind(kind);
  page->SetupColumns();
  queries::TfrmQPage::ShowAsPage(page, page->windowTitle());
  page->RunQuery();
  return page;
}

namespace {
const bool kRegistered = [] {
  RegisterModule(kAlarmBookModule, QStringLiteral("报警薄"), ModuleKind::Page, [] { return new TfrmsysBJB; });
  ShellHooks().openAlarmBook = [](int kind) { OpenAlarmDetail(kind); };
  return true;
}();
}  // namespace

}  // namespace tovrin::sysadmin
