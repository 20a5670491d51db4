#include "client/bills/pickers/TfrmSelectGoodsFZXX.h"

#include <QHash>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "client/bills/form/BillQueries.h"
#include "client/common/core/Rights.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/pages/fuBase.h"
#include "common/Numbers.h"
#include "common/SqlText.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin::bills {

namespace {

const QString kTip = QStringLiteral("提示");
const char* kQtyRows[] = {"基本单位", "辅助单位1", "辅助单位2"};

double Num(const Value& v) { return StrToFloatDef(v.toString(), 0); }

}  // namespace

TfrmSelectGoodsFZXX::TfrmSelectGoodsFZXX(QWidget* parent) : TfrmBaseDialog(parent) {
  setObjectName(QStringLiteral("frmSelectGoodsFZXX"));
  pages_ = new QStackedWidget(clientArea());
  clientLayout()->addWidget(pages_, 1);
}

BandedGrid* TfrmSelectGoodsFZXX::grid(int page) {
  BandedGrid*& g = grids_[std::clamp(page, 0, 3)];
  if (!g) {
    g = new BandedGrid(pages_);
    g->setUnbound();
    pages_->addWidget(g);
    buildPage(std::clamp(page, 0, 3), g);
  }
  return g;
}

void TfrmSelectGoodsFZXX::buildPage(int page, BandedGrid* g) {
  switch (page) {
    case 0:
      g->addBand(QString(), 300, true);
      g->addColumn(QStringLiteral("sonnum"), QStringLiteral("id"), false, 0, 0);
      g->addColumn(QStringLiteral("[]单位"), QStringLiteral("unit"), false, 110, 0);
      // what a unit is worth: its base units and its retail price
      g->addColumn(QStringLiteral("单位关系"), QStringLiteral("rate"), false, 80, 0);
      g->addColumn(QStringLiteral("[%NUM%P%]零售价"), QStringLiteral("price"), false, 90, 0);
      g->setNumberedRowIndicator();
      connect(g, &BandedGrid::cellDoubleClicked, this, [this](int, const QString&) { btnOKClick(); });
      break;
    case 1:
      g->addBand(QString(), 330, true);
      g->addColumn(QStringLiteral("项目"), QStringLiteral("xm"), false, 70, 0);
      g->addColumn(QStringLiteral("单位名称"), QStringLiteral("unit"), false, 80, 0);
      g->addColumn(QStringLiteral("[%NUM%Q%]数量"), QStringLiteral("qty"), true, 80, 0);
      g->addColumn(QStringLiteral("单位关系"), QStringLiteral("rate"), false, 80, 0);
      g->addColumn(QStringLiteral("id"), QStringLiteral("id"), false, 0, 0);
      connect(g, &BandedGrid::cellEdited, this, [g](int row, const QString& field) {
        // only rows that have a unit take a quantity
        if (field.compare(QLatin1String("qty"), Qt::CaseInsensitive) == 0 &&
            g->cellValue(QStringLiteral("unit"), row).toString().isEmpty())
          g->setCellValue(QStringLiteral("qty"), row, Value());
      });
      break;
    case 2:
      g->addBand(QString(), 330, true);
      g->addColumn(QStringLiteral("行号"), QStringLiteral("rowno"), false, 50, 0);
      g->addColumn(QStringLiteral("价格类型"), QStringLiteral("kind"), false, 120, 0);
      g->addColumn(QStringLiteral("[%NUM%P%]单价"), QStringLiteral("price"), false, 120, 0);
      connect(g, &BandedGrid::cellDoubleClicked, this, [this](int, const QString&) { btnOKClick(); });
      break;
    default:
      g->addBand(QString(), 380, true);
      // the four columns fit the panel's width: no amount hidden behind a scroll bar
      g->addColumn(QStringLiteral("行号"), QStringLiteral("rowno"), false, 40, 0);
      g->addColumn(QStringLiteral("[%COUNT%]账户编号"), QStringLiteral("code"), false, 80, 0);
      g->addColumn(QStringLiteral("账户名称"), QStringLiteral("fullname"), false, 100, 0);
      g->addColumn(QStringLiteral("[%NUM%SUM%M%]金额"), QStringLiteral("total"), true, 100, 0);
      g->addColumn(QStringLiteral("id"), QStringLiteral("id"), false, 0, 0);
      g->setFooterVisible(true);
      break;
  }
}

void TfrmSelectGoodsFZXX::FormShow() {
  TfrmBaseDialog::FormShow();
  if (!prepared_) PreparePage();
  prepared_ = false;
}

void TfrmSelectGoodsFZXX::PreparePage() {
  Page = std::clamp(Page, 0, 3);
  pages_->setCurrentWidget(grid(Page));
  static const QSize sizes[] = {{349, 247}, {349, 247}, {349, 267}, {405, 396}};
  resize(sizes[Page] + QSize(0, 90));
  switch (Page) {
    case 0: showUnits(); break;
    case 1: showQty(); break;
    case 2: showPrices(); break;
    default:
      SetTitle(QStringLiteral("多支付方式"));
      // the amounts can be changed only while the dialog may confirm
      grid(3)->column(grid(3)->columnIndex(QStringLiteral("total"))).editable =
          btnOK()->isEnabled() && !btnOK()->isHidden();
      break;
  }
}

void TfrmSelectGoodsFZXX::showUnits() {
  SetTitle(QStringLiteral("请选择商品的计量单位"));
  lbltitle()->setText(GoodsName);
  grid(0)->setEmptyText(QStringLiteral("[") + GoodsName + QStringLiteral("]没有设置多单位"));
  dmMain().ExecQuery(GoodsUnitsSql(GoodsId), units_);
  grid(0)->setRowCount(0);
  grid(0)->loadDataSet(units_);
  grid(0)->setFocusedRow(0);
}

void TfrmSelectGoodsFZXX::showQty() {
  SetTitle(QStringLiteral("商品多单位录入"));
  lbltitle()->setText(QStringLiteral("商品多单位录入(") + GoodsName + ")");
  BandedGrid* g = grid(1);
  g->setRowCount(0);
  g->setRowCount(3);
  for (int r = 0; r < 3; ++r) g->setCellValue(QStringLiteral("xm"), r, QString::fromUtf8(kQtyRows[r]));
  if (GoodsId > 0) {
    DataSet ds;
    dmMain().ExecQuery(GoodsUnitsSql(GoodsId), ds);
    // the units in the order of their rates: the base unit first, with its rate 1
    struct U {
      QString name;
      double rate;
      qint64 id;
    };
    std::vector<U> units;
    for (ds.first(); !ds.eof(); ds.next())
      units.push_back({ds.fieldByName(QStringLiteral("unit")).asString(), ds.fieldByName(QStringLiteral("rate")).asFloat(),
                       ds.fieldByName(QStringLiteral("id")).asInteger()});
    std::stable_sort(units.begin(), units.end(), [](const U& a, const U& b) { return a.rate < b.rate; });
    for (int r = 0; r < 3 && r < int(units.size()); ++r) {
      g->setCellValue(QStringLiteral("unit"), r, units[size_t(r)].name);
      g->setCellValue(QStringLiteral("qty"), r, Value(0.0));
      g->setCellValue(QStringLiteral("rate"), r, Value(r == 0 ? 1.0 : units[size_t(r)].rate));
      g->setCellValue(QStringLiteral("id"), r, Value(units[size_t(r)].id));
    }
  }
  double q = Qty;
  for (int r = 2; r >= 1; --r) {
    const double rate = Num(g->cellValue(QStringLiteral("rate"), r));
    if (g->cellValue(QStringLiteral("unit"), r).toString().isEmpty() || rate <= 0) continue;
    const double n = std::trunc(RoundQty(q / rate));
    g->setCellValue(QStringLiteral("qty"), r, Value(n));
    q -= RoundQty(n * rate);
  }
  if (!g->cellValue(QStringLiteral("unit"), 0).toString().isEmpty())
    g->setCellValue(QStringLiteral("qty"), 0, Value(RoundQty(q)));
}

QString TfrmSelectGoodsFZXX::PriceQuery(qint64 goodsId, qint64 unitId) {
  const QString G = SqlNum(goodsId), U = SqlNum(unitId);
  return QStringLiteral(
             " SELECT a.id,b1.price1, b1.price2, b1.price3,b1.price4,b1.price5, b1.price,b2.zuijinjinjia,b3.costPrice,"
             "a.lowestSalePrice FROM baseGoods AS a LEFT JOIN (SELECT goodsid,price1,price2,price3,price4,price5,price "
             "FROM baseGoodsUnit WHERE  id = ") +
         U + QStringLiteral(") b1 ON a.id = b1.goodsid") +
         QStringLiteral(" LEFT JOIN (SELECT TOP 1 b.price AS zuijinjinjia,b.goodsid") +
         QStringLiteral(" \t\tFROM   djindex AS a,djList AS b") +
         QStringLiteral(" \t\tWHERE  a.id = b.id AND a.dj_state = 2 AND a.djType = ") + SqlNum(5) +
         QStringLiteral(" AND b.goodsid = ") + G + QStringLiteral(" AND b.unit = ") + U +
         QStringLiteral(" \t\tORDER BY b.orderid DESC ") + QStringLiteral(" \t\t) b2 ON a.id = b2.goodsid") +
         QStringLiteral(" LEFT JOIN (SELECT dbo.fnFloatToPrice(sum(a.Total)/sum(a.Qty)) AS costPrice ,a.goodsid") +
         QStringLiteral(" \tFROM baseGoodsStock AS a WHERE a.goodsid = ") + G +
         QStringLiteral(" GROUP BY a.goodsid HAVING sum(qty) <> 0) b3 ON a.id = b3.goodsid") +
         QStringLiteral(" where a.id = ") + G;
}

void TfrmSelectGoodsFZXX::showPrices() {
  SetTitle(QStringLiteral("请选择单价"));
  lbltitle()->setText(GoodsName);
  BandedGrid* g = grid(2);
  g->setRowCount(0);
  if (GoodsId <= 0) return;
  DataSet ds;
  dmMain().ExecQuery(PriceQuery(GoodsId, UnitId), ds);
  if (ds.recordCount() != 1) return;
  struct P {
    const char* kind;
    const char* field;
    const char* code;   // goods field right ("" always, "6003" the cost right flag)
  };
  const P rows[] = {{"零售价", "price", "36"},         {"预设售价1", "price1", "37"}, {"预设售价2", "price2", "38"},
                    {"预设售价3", "price3", "39"},     {"预设售价4", "price4", "57"}, {"预设售价5", "price5", "58"},
                    {"最低售价", "lowestSalePrice", ""}, {"最近折前进价", "zuijinjinjia", "6003"},
                    {"库存均价", "costPrice", "6003"}};
  int n = 0;
  for (const P& p : rows) {
    const QString code = QLatin1String(p.code);
    QString caption = QString::fromUtf8(p.kind);
    if (code == QLatin1String("6003")) {
      if (!Sys().RightFlag(code)) continue;
    } else if (!code.isEmpty()) {
      if (!HasRight(FieldKind::Goods, code)) continue;
      const QString c = Sys().BaseFieldCaption(FieldKind::Goods + code);
      if (!c.isEmpty()) caption = c;
    }
    g->setRowCount(n + 1);
    g->setCellValue(QStringLiteral("rowno"), n, Value(n + 1));
    g->setCellValue(QStringLiteral("kind"), n, caption);
    Field* f = ds.findField(QLatin1String(p.field));
    g->setCellValue(QStringLiteral("price"), n, Value(f ? f->asFloat() : 0.0));
    ++n;
  }
  g->setFocusedRow(0);
}

void TfrmSelectGoodsFZXX::LoadAccounts(qint64 billId, int rowType) {
  LoadAccounts(billId > 0 ? std::vector<qint64>{billId} : std::vector<qint64>{}, rowType);
}

void TfrmSelectGoodsFZXX::LoadAccounts(const std::vector<qint64>& billIds, int rowType) {
  // the stored amounts per account, summed over the documents
  QHash<qint64, double> stored;
  QStringList ids;
  for (qint64 id : billIds)
    if (id > 0) ids << SqlNum(id);
  if (!ids.isEmpty() && rowType > 0) {
    DataSet rows;
    dmMain().ExecQuery(AccountAmountsSql(ids, rowType), rows);
    for (rows.first(); !rows.eof(); rows.next())
      stored[rows.fieldByName(QStringLiteral("km_id")).asInteger()] += rows.fieldByName(QStringLiteral("total")).asFloat();
  }
  params_.clear();
  params_.setValue(QStringLiteral("QueryType"), AccountQueryKey);
  params_.setValue(QStringLiteral("kmStr"), QStringLiteral(";czy_id=") + TfrmBase::GetOperatorId() + AccountFilter);
  DataSet km;
  dmMain().ExecProcQuery(QStringLiteral("PX_Get_KM"), params_, km);
  BandedGrid* g = grid(3);
  g->setRowCount(0);
  g->setRowCount(km.recordCount());
  int r = 0;
  for (km.first(); !km.eof(); km.next(), ++r) {
    const qint64 id = km.fieldByName(QStringLiteral("id")).asInteger();
    g->setCellValue(QStringLiteral("rowno"), r, Value(r + 1));
    g->setCellValue(QStringLiteral("code"), r, km.fieldByName(QStringLiteral("code")).asString());
    g->setCellValue(QStringLiteral("fullname"), r, km.fieldByName(QStringLiteral("fullname")).asString());
    g->setCellValue(QStringLiteral("id"), r, Value(id));
    g->setCellValue(QStringLiteral("total"), r, Value(RoundMoney(stored.value(id, 0))));
  }
}

void TfrmSelectGoodsFZXX::SetAccountAmounts(qint64 accountId, double amount) {
  BandedGrid* g = grid(3);
  for (int r = 0; r < g->rowCount(); ++r)
    g->setCellValue(QStringLiteral("total"), r,
                    Value(g->cellValue(QStringLiteral("id"), r).toInt() == accountId ? amount : 0.0));
}

bool TfrmSelectGoodsFZXX::acceptQty() {
  BandedGrid* g = grid(1);
  qint64 total = 0;  // four decimals
  for (int r = 0; r < 3; ++r) {
    if (g->cellValue(QStringLiteral("unit"), r).toString().isEmpty()) continue;
    const double q = Num(g->cellValue(QStringLiteral("qty"), r));
    const double rate = r == 0 ? 1.0 : Num(g->cellValue(QStringLiteral("rate"), r));
    total += qint64(std::llround(q * rate * 10000));
  }
  Qty = double(total) / 10000;
  return true;
}

bool TfrmSelectGoodsFZXX::SumUpAccounts() {
  BandedGrid* g = grid(3);
  GoodsName.clear();
  AccountId = 0;
  qint64 total = 0;  // four decimals
  for (int r = 0; r < g->rowCount(); ++r) {
    const qint64 amount = std::llround(RoundMoney(Num(g->cellValue(QStringLiteral("total"), r))) * 10000);
    if (amount < 0) {
      ShowInfo(kTip, kNegativeAmount, this);
      g->setFocusedRow(r);
      return false;
    }
    if (amount > 0) {
      if (AccountId != 0 || total != 0) {
        GoodsName = kMultiAccount;
        AccountId = 0;
      } else {
        GoodsName = g->cellValue(QStringLiteral("fullname"), r).toString();
        AccountId = g->cellValue(QStringLiteral("id"), r).toInt();
      }
    }
    total += amount;
  }
  AccountTotal = double(total) / 10000;
  return true;
}

void TfrmSelectGoodsFZXX::btnOKClick() {
  switch (Page) {
    case 0:
      if (units_.active() && !units_.isEmpty()) units_.setRecNo(std::max(0, grid(0)->focusedRow()) + 1);
      break;
    case 1:
      acceptQty();
      break;
    case 2:
      Price = grid(2)->rowCount() > 0
                  ? RoundPrice(Num(grid(2)->cellValue(QStringLiteral("price"), std::max(0, grid(2)->focusedRow()))))
                  : 0;
      break;
    default:
      if (!SumUpAccounts()) return;
      break;
  }
  accepted_ = true;
  TfrmBaseDialog::btnOKClick();
}

bool TfrmSelectGoodsFZXX::Execute() {
  accepted_ = false;
  if (HasDialogAnswerer()) {
    PreparePage();
    BandedGrid* g = grid(Page);
    const char* f = Page == 0 ? "unit" : Page == 1 ? "xm" : Page == 2 ? "kind" : "fullname";
    QStringList items;
    for (int r = 0; r < g->rowCount(); ++r) items << g->cellValue(QLatin1String(f), r).toString();
    const DialogAnswer a = AnswerDialog(AskedDialog{QStringLiteral("fzxx"), windowTitle(), lbltitle()->text(), items, 0, items});
    if (btnOK()->isHidden()) return false;  // shown only: nothing is taken
    if (Page == 0 || Page == 2) {
      if (a.button < 1 || (g->rowCount() > 0 && a.button > g->rowCount())) return false;
      if (g->rowCount() > 0) g->setFocusedRow(a.button - 1);
    } else {
      if (a.texts.isEmpty()) return false;
      const QString field = Page == 1 ? QStringLiteral("qty") : QStringLiteral("total");
      for (int r = 0; r < a.texts.size() && r < g->rowCount(); ++r)
        g->setCellValue(field, r, Value(StrToFloatDef(a.texts[r], 0)));
    }
    btnOKClick();
    return accepted_;
  }
  PreparePage();
  prepared_ = true;
  exec();
  return Confirmed();
}

}  // namespace tovrin::bills
