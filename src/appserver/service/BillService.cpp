#include "appserver/service/BillService.h"

#include <sqlite3.h>

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <cmath>
#include <memory>
#include <mutex>

#include "appserver/SqlUtil.h"
#include "common/Error.h"
#include "platform/data/DataSet.h"

namespace tovrin::server::bills {

namespace {

Value V(qint64 v) { return Value(int64_t(v)); }
Value D(double v) { return Value(v); }

double Num(const QString& s) {
  bool ok = false;
  const double d = s.trimmed().toDouble(&ok);
  return ok && std::isfinite(d) ? d : 0.0;
}
qint64 Int(const QString& s) { return qint64(std::llround(Num(s))); }
double R4(double v) { return std::round(v * 10000.0) / 10000.0; }
const double kEps = 1e-9;

// ------------------------------------------------------------ types

struct TypeInfo {
  int type;
  int module;
  const char* caption;
  int dir;    // StockDirection
  char side;  // PartnerSide
  int sign;
};

// dir: 1 in, -1 out, 2 transfer, 3 assembly (first line set out, second in)
const TypeInfo kTypes[] = {
    {1, 2009, "销售单", -1, 's', 1},          {2, 2010, "销售退货单", 1, 's', -1},
    {3, 2011, "销售换货单", -1, 's', 1},      {4, 2008, "销售订单", 0, 0, 0},
    {5, 2004, "进货单", 1, 'f', 1},           {6, 2005, "进货退货单", -1, 'f', -1},
    {7, 2006, "进货换货单", 1, 'f', 1},       {8, 2003, "进货订单", 0, 0, 0},
    {9, 201708, "商品拆装单", 3, 0, 0},       {10, 201704, "其它出库单", -1, 0, 0},
    {11, 201703, "其它入库单", 1, 0, 0},      {12, 201701, "报损单", -1, 0, 0},
    {13, 201702, "报溢单", 1, 0, 0},          {14, 201707, "成本调价单", 0, 0, 0},
    {15, 201705, "同价调拨单", 2, 0, 0},      {16, 201706, "变价调拨单", 2, 0, 0},
    {17, 201901, "现金费用单", 0, 0, 0},      {18, 201902, "一般费用单", 0, 'f', 1},
    {19, 201903, "其它收入单", 0, 's', 1},    {20, 201904, "提现存现转账", 0, 0, 0},
    {21, 2012, "收款单", 0, 's', -1},         {22, 2007, "付款单", 0, 'f', -1},
    {23, 20190501, "固定资产购置", 0, 0, 0},  {24, 20190502, "固定资产折旧", 0, 0, 0},
    {25, 20190503, "固定资产变卖", 0, 0, 0},  {26, 20190601, "待摊费用发生", 0, 0, 0},
    {27, 20190602, "待摊费用摊销", 0, 0, 0},  {28, 20190702, "调账：应收款减少", 0, 's', -1},
    {29, 20190701, "调账：应收款增加", 0, 's', 1}, {30, 20190703, "调账：应付款增加", 0, 'f', 1},
    {31, 20190704, "调账：应付款减少", 0, 'f', -1}, {32, 20190706, "调账：资金减少", 0, 0, 0},
    {33, 20190705, "调账：资金增加", 0, 0, 0}, {34, 201908, "会计凭证", 0, 0, 0},
    {35, 202001, "借进单", 1, 0, 0},          {36, 202002, "借进还出单", -1, 0, 0},
    {37, 202003, "借转进货单", 0, 'f', 1},    {38, 202004, "借出单", -1, 0, 0},
    {39, 202005, "借出还回单", 1, 0, 0},      {40, 202006, "借转销售单", 0, 's', 1},
    {41, 2013, "账外入库单", 1, 0, 0},        {42, 2014, "账外出库单", -1, 0, 0},
    {43, 201805, "委托发货单", -1, 0, 0},     {44, 201807, "委托结算单", 0, 's', 1},
    {45, 201801, "受托收货单", 1, 0, 0},      {46, 201803, "受托结算单", 0, 'f', 1},
    {47, 201806, "委托退货单", 1, 0, 0},      {48, 201802, "受托退货单", -1, 0, 0},
    {49, 201808, "委托调价单", 0, 0, 0},      {50, 201804, "受托调价单", 0, 0, 0},
    {51, 2015, "零售单", -1, 's', 1},         {52, 2016, "零售退货单", 1, 's', -1},
    {53, 202101, "委外加工领料单", -1, 0, 0}, {54, 202102, "委外加工退料单", 1, 0, 0},
    {55, 202103, "委外加工完工单", 1, 'f', 1}, {56, 202201, "仓库入库单", 1, 0, 0},
    {57, 202202, "仓库出库单", -1, 0, 0},     {58, 202203, "仓库调拨单", 2, 0, 0},
    {59, 2024, "获赠单", 1, 0, 0},            {60, 2025, "赠送单", -1, 0, 0},
    {61, 4501, "配送申请单", 0, 0, 0},        {62, 4502, "配送单", 2, 0, 0},
    {63, 4503, "配送验收单", 0, 0, 0},        {64, 2026, "询价单", 0, 0, 0},
    {65, 2027, "报价单", 0, 0, 0},            {66, 201909, "劳务费用单", 0, 0, 0},
    {67, 4301, "进货开票[按单据]", 0, 0, 0},  {68, 4302, "进货开票[按商品]", 0, 0, 0},
    {69, 4303, "销售开票[按单据]", 0, 0, 0},  {70, 4304, "销售开票[按商品]", 0, 0, 0},
    {71, 4401, "赠品合同单", 0, 0, 0},        {72, 2035, "退货申请单", 0, 0, 0},
    {73, 201710, "批号调整单", 0, 0, 0},
};

const TypeInfo* FindType(int t) {
  for (const TypeInfo& i : kTypes)
    if (i.type == t) return &i;
  return nullptr;
}

// Types whose goods come in at the price on the line (the others at the
// moving average of the warehouse).
bool PricedIn(int t) {
  static const QSet<int> s = {5, 7, 11, 13, 35, 41, 45, 54, 55, 56, 59};
  return s.contains(t);
}

// Types that need a partner.
bool NeedsPartner(int t) {
  static const QSet<int> s = {1,  2,  3,  4,  5,  6,  7,  8,  21, 22, 28, 29, 30, 31, 35, 36, 37, 38,
                              39, 40, 43, 44, 45, 46, 47, 48, 53, 54, 55, 59, 60, 64, 65, 71, 72};
  return s.contains(t);
}

// ------------------------------------------------------------ columns

struct Column {
  QString name;
  bool text = false;
  bool integer = false;
};

std::vector<Column> ReadColumns(sqlite3* db, const char* table) {
  std::vector<Column> cols;
  Statement st(db, QStringLiteral("PRAGMA table_info(%1)").arg(QLatin1String(table)));
  while (st.step()) {
    const QString type = st.text(2).toUpper();
    cols.push_back({st.text(1), type.contains(QLatin1String("TEXT")), type.contains(QLatin1String("INT"))});
  }
  return cols;
}

struct Catalog {
  std::vector<Column> header, lines, accounts;
  QStringList headerNames, lineNames;
};

const Catalog& Columns(sqlite3* db) {
  static std::mutex m;
  static std::unique_ptr<Catalog> c;
  std::lock_guard<std::mutex> lock(m);
  if (!c) {
    auto n = std::make_unique<Catalog>();
    n->header = ReadColumns(db, "djindex");
    n->lines = ReadColumns(db, "djList");
    n->accounts = ReadColumns(db, "djKmDetail");
    for (const Column& x : n->header) n->headerNames << x.name;
    for (const Column& x : n->lines) n->lineNames << x.name;
    c = std::move(n);
  }
  return *c;
}

// Header columns the server owns: a client's value for them is ignored.
bool ServerOwnedHeader(const QString& lower) {
  static const QSet<QString> s = {"id",       "dj_state", "isred",     "isredword",   "red_id",         "isover",
                                  "rec_id",   "czy_id",   "postid",    "postdatetime", "createdatetime", "inputid2",
                                  "inputid3", "inputid4", "inputid5",  "printnum",    "djtype",         "djname"};
  return s.contains(lower);
}
bool ServerOwnedLine(const QString& lower) {
  static const QSet<QString> s = {"orderid", "id", "itype", "rowno", "dj_state", "toqty", "tobaseqty", "isover",
                                  "costprice", "costtotal"};
  return s.contains(lower);
}

Value ColumnValue(const Column& c, const QString& raw, bool unescape) {
  if (c.text) return Value(unescape ? unescapeValue(raw) : raw);
  if (c.integer) return V(Int(raw));
  return D(Num(raw));
}

QString Today() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }
QString Now() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")); }

QString SysDataText(sqlite3* db, const QString& name) {
  Statement st(db, QStringLiteral("SELECT sysValue FROM sysData WHERE name = ?1"));
  st.bind(1, name);
  return st.step() ? st.text(0).trimmed() : QString();
}
qint64 SysDataById(sqlite3* db, qint64 id) {
  Statement st(db, QStringLiteral("SELECT sysValue FROM sysData WHERE id = ?1"));
  st.bind(1, V(id));
  return st.step() ? st.integer(0) : 0;
}

QString NameOf(sqlite3* db, const char* table, qint64 id) {
  Statement st(db, QStringLiteral("SELECT fullname FROM %1 WHERE id = ?1").arg(QLatin1String(table)));
  st.bind(1, V(id));
  return st.step() ? st.text(0) : QString::number(id);
}

bool Exists(sqlite3* db, const char* table, qint64 id) {
  Statement st(db, QStringLiteral("SELECT 1 FROM %1 WHERE id = ?1 AND del = 0").arg(QLatin1String(table)));
  st.bind(1, V(id));
  return st.step();
}

// ------------------------------------------------------------ posting

// One document as stored, read for posting or reversing.
struct StoredHeader {
  qint64 id = 0;
  int type = 0;
  QString date;
  qint64 wldw = 0, jsr = 0, into = 0, out = 0, yfwldw = 0;
  double total = 0, youhui = 0, sfk = 0, yfTotalSum = 0, yfTotal = 0;
};

struct StoredLine {
  qint64 orderid = 0;
  int itype = 0;
  qint64 goodsid = 0, stock = 0, goodspc = 0, sOrderid = 0, unitid = 0, sId = 0;
  QString ph, outdate, yxqdate;
  double baseQty = 0, qty = 0, amount = 0, costtotal = 0, fdwqty = 0, total = 0, price = 0, discount = 1;
};

class Poster {
 public:
  Poster(sqlite3* db) : db_(db) {
    allowNegative_ = SysDataText(db, QStringLiteral("系统使用负库存")) == QLatin1String("1");
  }

  // Applies the effects of document `id` with sign +1 (posting) or -1
  // (reversal: stored costs are taken back exactly); ledger rows name
  // `ledgerId`.
  void apply(qint64 id, int sign, qint64 ledgerId) {
    StoredHeader h = readHeader(id);
    const TypeInfo* t = FindType(h.type);
    if (!t) throw Error(QStringLiteral("未知的单据类型[%1]").arg(h.type));
    if (ledgerId != id) h.date = readHeader(ledgerId).date;  // the reversal books on its own date
    std::vector<StoredLine> lines = readLines(id);
    // a reversal takes back exactly the stock moves the posting made
    if (sign < 0) reverseFlows(h, id, ledgerId);
    for (StoredLine& l : lines) {
      if (l.goodsid <= 0) {
        // a receipt or payment line settles the document it names
        if (l.sId > 0 && (h.type == 21 || h.type == 22)) settle(l, sign);
        continue;
      }
      if (sign > 0) stockEffects(h, *t, l, ledgerId);
      custodyEffects(h, l, sign);
      if (l.sOrderid > 0) sourceOrder(l, sign);
      if (sign > 0 && (h.type == 5 || h.type == 1 || h.type == 51)) trackPrice(h, l, h.type == 5);
    }
    partnerEffects(h, *t, sign, ledgerId);
  }

 private:
  StoredHeader readHeader(qint64 id) {
    Statement st(db_, QStringLiteral(
                          "SELECT djType, date, wldw_id, jsr_id, IntoStock_id, OutStock_id, yfwldw_id, total, "
                          "youhuiTotal, sfkTotal, yfTotalSum, yfTotal FROM djindex WHERE id = ?1"));
    st.bind(1, V(id));
    if (!st.step()) throw Error(QStringLiteral("单据[%1]不存在").arg(id));
    StoredHeader h;
    h.id = id;
    h.type = int(st.integer(0));
    h.date = st.text(1);
    h.wldw = st.integer(2);
    h.jsr = st.integer(3);
    h.into = st.integer(4);
    h.out = st.integer(5);
    h.yfwldw = st.integer(6);
    h.total = st.real(7);
    h.youhui = st.real(8);
    h.sfk = st.real(9);
    h.yfTotalSum = st.real(10);
    h.yfTotal = st.real(11);
    return h;
  }

  std::vector<StoredLine> readLines(qint64 id) {
    Statement st(db_, QStringLiteral(
                          "SELECT orderid, itype, goodsid, IntoStock_id, goodspc, s_orderid, unitid, ph, outdate, "
                          "yxqdate, BaseQty, qty, discounttotal, Total, yftotal, costtotal, fdwqty, s_id, Price, discount "
                          "FROM djList WHERE id = ?1 ORDER BY rowno, orderid"));
    st.bind(1, V(id));
    std::vector<StoredLine> out;
    while (st.step()) {
      StoredLine l;
      l.orderid = st.integer(0);
      l.itype = int(st.integer(1));
      l.goodsid = st.integer(2);
      l.stock = st.integer(3);
      l.goodspc = st.integer(4);
      l.sOrderid = st.integer(5);
      l.unitid = st.integer(6);
      l.ph = st.text(7);
      l.outdate = st.text(8);
      l.yxqdate = st.text(9);
      l.baseQty = st.real(10);
      l.qty = st.real(11);
      const double disc = st.real(12);
      l.amount = (std::fabs(disc) > kEps ? disc : st.real(13)) + st.real(14);
      l.costtotal = st.real(15);
      l.fdwqty = st.real(16);
      l.total = st.real(13);
      l.sId = st.integer(17);
      l.price = st.real(18);
      l.discount = st.real(19);
      out.push_back(l);
    }
    return out;
  }

  bool isBatchGoods(qint64 goods) {
    auto it = batch_.constFind(goods);
    if (it != batch_.constEnd()) return *it;
    Statement st(db_, QStringLiteral("SELECT isPici FROM basegoods WHERE id = ?1"));
    st.bind(1, V(goods));
    const bool b = st.step() && st.integer(0) != 0;
    batch_.insert(goods, b);
    return b;
  }

  struct Alloc {
    qint64 rowId = 0;
    qint64 goodspc = 0;
    double qty = 0;  // signed change
    double cost = 0;  // signed change of Total
  };

  // Moves delta base units of a goods in a warehouse; the cost of an
  // increase is `inCost` (< 0 without a price: the average); a decrease
  // takes the average (batch goods without a batch: earliest expiry first).
  std::vector<Alloc> move(const StoredLine& l, qint64 stock, double delta, double inCost) {
    std::vector<Alloc> out;
    if (std::fabs(delta) < kEps) return out;
    const bool batch = isBatchGoods(l.goodsid);
    auto rowOf = [&](qint64 goodspc, qint64* rowId, double* qty, double* total) {
      Statement& st = stmt(findRow_, "SELECT id, Qty, Total FROM baseGoodsStock WHERE goodsid = ?1 AND stockid = ?2 "
                                     "AND goodspc = ?3 ORDER BY id LIMIT 1");
      st.reset();
      st.bind(1, V(l.goodsid)).bind(2, V(stock)).bind(3, V(goodspc));
      if (st.step()) {
        *rowId = st.integer(0);
        *qty = st.real(1);
        *total = st.real(2);
        return true;
      }
      return false;
    };
    auto averageOf = [&](double qty, double total) {
      if (qty > kEps) return total / qty;
      return goodsCostPrice(l.goodsid, stock);
    };
    auto change = [&](qint64 rowId, double dq, double dc) {
      Statement& st = stmt(updRow_, "UPDATE baseGoodsStock SET Qty = Qty + ?1, Total = Total + ?2, "
                                    "price = CASE WHEN abs(Qty + ?1) > 1e-9 THEN (Total + ?2) / (Qty + ?1) ELSE price END "
                                    "WHERE id = ?3");
      st.reset();
      st.bind(1, D(dq)).bind(2, D(R4(dc))).bind(3, V(rowId));
      st.step();
    };
    auto newRow = [&](qint64 goodspc) {
      Statement& st = stmt(insRow_, "INSERT INTO baseGoodsStock(goodsid, stockid, goodspc, ph, outdate, yxqdate, Qty, price, "
                                    "Total) VALUES(?1, ?2, ?3, ?4, ?5, ?6, 0, 0, 0)");
      st.reset();
      st.bind(1, V(l.goodsid)).bind(2, V(stock)).bind(3, V(goodspc)).bind(4, l.ph).bind(5, l.outdate).bind(6, l.yxqdate);
      st.step();
      return qint64(sqlite3_last_insert_rowid(db_));
    };

    if (delta > 0) {
      qint64 pc = l.goodspc, rowId = 0;
      double q = 0, tot = 0;
      if (batch && pc <= 0) {
        // a batch is known by its number and dates
        Statement st(db_, QStringLiteral("SELECT id, goodspc, Qty, Total FROM baseGoodsStock WHERE goodsid = ?1 AND "
                                         "stockid = ?2 AND goodspc > 0 AND ph = ?3 AND yxqdate = ?4 ORDER BY id LIMIT 1"));
        st.bind(1, V(l.goodsid)).bind(2, V(stock)).bind(3, l.ph).bind(4, l.yxqdate);
        if (st.step()) {
          rowId = st.integer(0);
          pc = st.integer(1);
          q = st.real(2);
          tot = st.real(3);
        } else {
          rowId = newRow(0);
          Statement up(db_, QStringLiteral("UPDATE baseGoodsStock SET goodspc = id WHERE id = ?1"));
          up.bind(1, V(rowId));
          up.step();
          pc = rowId;
        }
      } else {
        if (!batch) pc = 0;
        if (!rowOf(pc, &rowId, &q, &tot)) rowId = newRow(pc);
      }
      double cost;
      if (inCost >= 0) cost = inCost;
      else cost = delta * averageOf(q, tot);
      change(rowId, delta, cost);
      out.push_back({rowId, pc, delta, R4(cost)});
      return out;
    }

    // decrease
    double need = -delta;
    std::vector<std::tuple<qint64, qint64, double, double>> rows;  // id, goodspc, qty, total
    if (batch && l.goodspc <= 0) {
      Statement st(db_, QStringLiteral("SELECT id, goodspc, Qty, Total FROM baseGoodsStock WHERE goodsid = ?1 AND "
                                       "stockid = ?2 AND Qty > 1e-9 ORDER BY CASE WHEN yxqdate = '' THEN 1 ELSE 0 END, "
                                       "yxqdate, id"));
      st.bind(1, V(l.goodsid)).bind(2, V(stock));
      while (st.step()) rows.emplace_back(st.integer(0), st.integer(1), st.real(2), st.real(3));
    } else {
      const qint64 pc = batch ? l.goodspc : 0;
      qint64 rowId = 0;
      double q = 0, tot = 0;
      if (rowOf(pc, &rowId, &q, &tot)) rows.emplace_back(rowId, pc, q, tot);
    }
    double available = 0;
    for (auto& r : rows) available += std::max(0.0, std::get<2>(r));
    if (!allowNegative_ && available + kEps < need)
      throw Error(QStringLiteral("商品[%1]在仓库[%2]的库存数量不足（现有库存 %3，需要 %4），不允许负库存，不能过账！")
                      .arg(NameOf(db_, "basegoods", l.goodsid), NameOf(db_, "baseCK", stock))
                      .arg(available)
                      .arg(need));
    for (size_t i = 0; i < rows.size() && need > kEps; ++i) {
      auto [rowId, pc, q, tot] = rows[i];
      const bool last = i + 1 == rows.size();
      double take = last ? need : std::min(need, std::max(0.0, q));
      if (take <= kEps) continue;
      double cost;
      if (std::fabs(take - q) < kEps) cost = tot;  // the whole stock takes exactly its amount
      else cost = take * averageOf(q, tot);
      change(rowId, -take, -cost);
      out.push_back({rowId, pc, -take, -R4(cost)});
      need -= take;
    }
    if (need > kEps) {  // nothing in stock at all (negative stock allowed)
      const qint64 pc = batch ? std::max<qint64>(l.goodspc, 0) : 0;
      qint64 rowId = 0;
      double q = 0, tot = 0;
      if (!rowOf(pc, &rowId, &q, &tot)) rowId = newRow(pc);
      const double cost = need * averageOf(q, tot);
      change(rowId, -need, -cost);
      out.push_back({rowId, pc, -need, -R4(cost)});
    }
    return out;
  }

  double goodsCostPrice(qint64 goods, qint64 stock) {
    Statement st(db_, QStringLiteral("SELECT sum(Total), sum(Qty) FROM baseGoodsStock WHERE goodsid = ?1 AND stockid = ?2"));
    st.bind(1, V(goods)).bind(2, V(stock));
    if (st.step() && st.real(1) > kEps) return st.real(0) / st.real(1);
    Statement g(db_, QStringLiteral("SELECT CostPrice FROM basegoods WHERE id = ?1"));
    g.bind(1, V(goods));
    return g.step() ? g.real(0) : 0.0;
  }

  void flow(const StoredHeader& h, const StoredLine& l, qint64 ledgerId, qint64 stock, const Alloc& a) {
    Statement& st = stmt(flow_, "INSERT INTO baseGoodsFlow(billid, orderid, djType, date, kind, goodsid, stockid, goodspc, "
                                "wldw_id, qty, total, costtotal, fdwqty) VALUES(?1, ?2, ?3, ?4, '', ?5, ?6, ?7, ?8, ?9, "
                                "?10, ?10, ?11)");
    st.reset();
    st.bind(1, V(ledgerId)).bind(2, V(l.orderid)).bind(3, V(h.type)).bind(4, h.date).bind(5, V(l.goodsid));
    st.bind(6, V(stock)).bind(7, V(a.goodspc)).bind(8, V(h.wldw)).bind(9, D(a.qty)).bind(10, D(a.cost));
    st.bind(11, D(l.baseQty != 0 ? l.fdwqty * a.qty / l.baseQty : 0));
    st.step();
  }

  // The stock moves of one line of a document being posted; the line keeps
  // its cost (average cost of what went out, price of what came in).
  void stockEffects(const StoredHeader& h, const TypeInfo& t, StoredLine& l, qint64 ledgerId) {
    int dir = t.dir;
    if (dir == 3) dir = l.itype == 0 ? -1 : 1;
    if (h.type == 55 && l.itype == 0) dir = 0;  // the materials were issued before
    if (dir == 0) return;
    double costSum = 0;
    qint64 pcUsed = l.goodspc;
    auto run = [&](qint64 stock, double delta, double inCost) {
      if (stock <= 0) throw Error(QStringLiteral("商品[%1]没有指定仓库，不能过账！").arg(NameOf(db_, "basegoods", l.goodsid)));
      for (const Alloc& a : move(l, stock, delta, inCost)) {
        flow(h, l, ledgerId, stock, a);
        costSum += a.cost;
        if (a.goodspc > 0) pcUsed = a.goodspc;
      }
    };
    if (dir == 2) {
      // a transfer carries the sending warehouse's cost into the receiving one
      const qint64 from = h.out > 0 ? h.out : l.stock;
      const qint64 to = l.stock > 0 && l.stock != from ? l.stock : h.into;
      run(from, -l.baseQty, -1);
      const double moved = -costSum;
      run(to, l.baseQty, moved);
      costSum = moved;
    } else {
      // the purchase exchange's outgoing lines (the first set, negated) leave its outgoing warehouse
      const bool exchangeOut = h.type == 7 && l.itype == 0 && h.out > 0;
      const qint64 stock = l.stock > 0 ? l.stock
                           : exchangeOut ? h.out
                                         : (dir > 0 ? (h.into > 0 ? h.into : h.out) : (h.out > 0 ? h.out : h.into));
      const double delta = dir * l.baseQty;
      if (delta > 0) run(stock, delta, PricedIn(h.type) && std::fabs(l.amount) > kEps ? std::fabs(l.amount) : -1);
      else run(stock, delta, -1);
    }
    const double cost = std::fabs(costSum);
    Statement& st = stmt(lineCost_, "UPDATE djList SET costtotal = ?1, costprice = ?2, goodspc = ?3 WHERE orderid = ?4");
    st.reset();
    const double signedCost = l.baseQty < 0 ? -cost : cost;
    st.bind(1, D(R4(signedCost))).bind(2, D(std::fabs(l.qty) > kEps ? R4(cost / std::fabs(l.qty)) : 0));
    st.bind(3, V(pcUsed)).bind(4, V(l.orderid));
    st.step();
  }

  // Undoes every stock move of document `id` (its ledger rows), booked
  // under `ledgerId`; taking back a receipt whose goods are gone is refused
  // unless negative stock is allowed.
  void reverseFlows(const StoredHeader& h, qint64 id, qint64 ledgerId) {
    struct F {
      qint64 orderid, goods, stock, pc;
      double qty, cost, fdw;
    };
    std::vector<F> flows;
    {
      Statement st(db_, QStringLiteral("SELECT orderid, goodsid, stockid, goodspc, qty, costtotal, fdwqty FROM baseGoodsFlow "
                                       "WHERE billid = ?1 AND kind = '' ORDER BY id"));
      st.bind(1, V(id));
      while (st.step())
        flows.push_back({st.integer(0), st.integer(1), st.integer(2), st.integer(3), st.real(4), st.real(5), st.real(6)});
    }
    for (const F& f : flows) {
      Statement row(db_, QStringLiteral("SELECT id, Qty FROM baseGoodsStock WHERE goodsid = ?1 AND stockid = ?2 AND goodspc = ?3 "
                                        "ORDER BY id LIMIT 1"));
      row.bind(1, V(f.goods)).bind(2, V(f.stock)).bind(3, V(f.pc));
      qint64 rowId = 0;
      double have = 0;
      if (row.step()) {
        rowId = row.integer(0);
        have = row.real(1);
      } else {
        Statement ins(db_, QStringLiteral("INSERT INTO baseGoodsStock(goodsid, stockid, goodspc) VALUES(?1, ?2, ?3)"));
        ins.bind(1, V(f.goods)).bind(2, V(f.stock)).bind(3, V(f.pc));
        ins.step();
        rowId = sqlite3_last_insert_rowid(db_);
      }
      if (f.qty > 0 && !allowNegative_ && have + kEps < f.qty)
        throw Error(QStringLiteral("商品[%1]在仓库[%2]的库存数量不足（现有库存 %3，需要 %4），不允许负库存，不能红冲！")
                        .arg(NameOf(db_, "basegoods", f.goods), NameOf(db_, "baseCK", f.stock))
                        .arg(have)
                        .arg(f.qty));
      Statement up(db_, QStringLiteral("UPDATE baseGoodsStock SET Qty = Qty - ?1, Total = Total - ?2, price = CASE WHEN "
                                       "abs(Qty - ?1) > 1e-9 THEN (Total - ?2) / (Qty - ?1) ELSE price END WHERE id = ?3"));
      up.bind(1, D(f.qty)).bind(2, D(f.cost)).bind(3, V(rowId));
      up.step();
      StoredLine l;
      l.orderid = f.orderid;
      l.goodsid = f.goods;
      l.baseQty = -f.qty;
      l.fdwqty = -f.fdw;
      flow(h, l, ledgerId, f.stock, Alloc{rowId, f.pc, -f.qty, -f.cost});
    }
  }

  // Goods borrowed, lent, consigned or at outside processors are kept per
  // partner and kind in baseOtherStock: the documents that hand goods over
  // add to it, returns, settlements and conversions take from it (a
  // reversal the other way round). What comes in is valued at the line's
  // cost, what goes out at the average of what the partner holds.
  void custodyEffects(const StoredHeader& h, const StoredLine& l, int sign) {
    struct Custody {
      int type;
      const char* kind;
      int dir;
    };
    static const Custody kCustody[] = {
        {35, "借进", 1}, {36, "借进", -1}, {37, "借进", -1}, {38, "借出", 1}, {39, "借出", -1}, {40, "借出", -1},
        {43, "委托", 1}, {47, "委托", -1}, {44, "委托", -1}, {45, "受托", 1}, {48, "受托", -1}, {46, "受托", -1},
        {53, "委外", 1}, {54, "委外", -1}, {55, "委外", -1},
    };
    const Custody* c = nullptr;
    for (const Custody& k : kCustody)
      if (k.type == h.type) c = &k;
    if (!c || h.wldw <= 0) return;
    if (h.type == 55 && l.itype != 0) return;  // the finished goods of a processing order were never out
    const QString kind = QString::fromUtf8(c->kind);
    const double delta = c->dir * sign * l.baseQty;
    if (std::fabs(delta) < kEps) return;
    Statement row(db_, QStringLiteral("SELECT id, qty, total FROM baseOtherStock WHERE itype = ?1 AND wldw_id = ?2 AND "
                                      "goodsid = ?3 ORDER BY id LIMIT 1"));
    row.bind(1, kind).bind(2, V(h.wldw)).bind(3, V(l.goodsid));
    qint64 rowId = 0;
    double qty = 0, total = 0;
    if (row.step()) {
      rowId = row.integer(0);
      qty = row.real(1);
      total = row.real(2);
    } else {
      Statement ins(db_, QStringLiteral("INSERT INTO baseOtherStock(itype, wldw_id, goodsid) VALUES(?1, ?2, ?3)"));
      ins.bind(1, kind).bind(2, V(h.wldw)).bind(3, V(l.goodsid));
      ins.step();
      rowId = sqlite3_last_insert_rowid(db_);
    }
    double value = 0;
    if (delta > 0) {
      Statement cost(db_, QStringLiteral("SELECT costtotal, Total FROM djList WHERE orderid = ?1"));
      cost.bind(1, V(l.orderid));
      if (cost.step()) value = std::fabs(cost.real(0)) > kEps ? std::fabs(cost.real(0)) : std::fabs(cost.real(1));
    } else if (std::fabs(qty) > kEps) {
      value = std::fabs(-delta) >= std::fabs(qty) - kEps ? -total : total / qty * delta;
    }
    Statement up(db_, QStringLiteral("UPDATE baseOtherStock SET qty = qty + ?1, total = round(total + ?2, 4), "
                                     "costtotal = round(total + ?2, 4) WHERE id = ?3"));
    up.bind(1, D(delta)).bind(2, D(value)).bind(3, V(rowId));
    up.step();
  }

  void sourceOrder(const StoredLine& l, int sign) {
    Statement up(db_, QStringLiteral(
                          "UPDATE djList SET toQty = toQty + ?1, toBaseQty = toBaseQty + ?2, isOver = CASE WHEN isOver = 2 "
                          "THEN 2 WHEN toBaseQty + ?2 >= BaseQty - 1e-9 THEN 1 ELSE 0 END WHERE orderid = ?3"));
    up.bind(1, D(l.qty * sign)).bind(2, D(l.baseQty * sign)).bind(3, V(l.sOrderid));
    up.step();
    Statement head(db_, QStringLiteral(
                            "UPDATE djindex SET isOver = CASE WHEN isOver = 2 THEN 2 WHEN EXISTS(SELECT 1 FROM djList "
                            "WHERE id = djindex.id AND goodsid > 0 AND isOver = 0) THEN 0 ELSE 1 END "
                            "WHERE id = (SELECT id FROM djList WHERE orderid = ?1)"));
    head.bind(1, V(l.sOrderid));
    head.step();
  }

  // The latest purchase or sales price of the unit, and the price and
  // discount tracked per partner (what fnGetGoodsPrice offers next time).
  void trackPrice(const StoredHeader& h, const StoredLine& l, bool buy) {
    if (l.unitid <= 0 || l.qty <= 0 || l.price <= 0) return;
    Statement& u = stmt(unitPrice_, buy ? "UPDATE baseGoodsUnit SET latestBuyPrice = ?1, latestBuyCount = ?2 WHERE id = ?3"
                                        : "UPDATE baseGoodsUnit SET latestSalePrice = ?1, latestSaleCount = ?2 WHERE id = ?3");
    u.reset();
    u.bind(1, D(l.price)).bind(2, D(l.qty)).bind(3, V(l.unitid));
    u.step();
    if (h.wldw <= 0) return;
    Statement& up = stmt(partnerPrice_, buy ? "UPDATE baseGoodsPrice SET buyprice = ?4, discount = ?5, buydate = ?6 "
                                              "WHERE wldw_id = ?1 AND goodsid = ?2 AND unitid = ?3"
                                            : "UPDATE baseGoodsPrice SET saleprice = ?4, discount = ?5, saledate = ?6 "
                                              "WHERE wldw_id = ?1 AND goodsid = ?2 AND unitid = ?3");
    up.reset();
    up.bind(1, V(h.wldw)).bind(2, V(l.goodsid)).bind(3, V(l.unitid)).bind(4, D(l.price));
    up.bind(5, D(l.discount > 0 ? l.discount : 1)).bind(6, h.date);
    up.step();
    if (sqlite3_changes(db_) > 0) return;
    Statement ins(db_, buy ? QStringLiteral("INSERT INTO baseGoodsPrice(wldw_id, goodsid, unitid, buyprice, discount, buydate) "
                                            "VALUES(?1, ?2, ?3, ?4, ?5, ?6)")
                           : QStringLiteral("INSERT INTO baseGoodsPrice(wldw_id, goodsid, unitid, saleprice, discount, saledate) "
                                            "VALUES(?1, ?2, ?3, ?4, ?5, ?6)"));
    ins.bind(1, V(h.wldw)).bind(2, V(l.goodsid)).bind(3, V(l.unitid)).bind(4, D(l.price));
    ins.bind(5, D(l.discount > 0 ? l.discount : 1)).bind(6, h.date);
    ins.step();
  }

  void settle(const StoredLine& l, int sign) {
    Statement up(db_, QStringLiteral("UPDATE djindex SET sfkTotalLj = sfkTotalLj + ?1 WHERE id = ?2"));
    up.bind(1, D(R4(l.total * sign))).bind(2, V(l.sId));
    up.step();
  }

  void arap(const StoredHeader& h, qint64 ledgerId, qint64 partner, double ys, double yf, double yushou, double yufu) {
    if (partner <= 0 || (ys == 0 && yf == 0 && yushou == 0 && yufu == 0)) return;
    Statement up(db_, QStringLiteral("UPDATE baseWLDW SET ystotal = ystotal + ?1, yftotal = yftotal + ?2, "
                                     "yushoutotal = yushoutotal + ?3, yufutotal = yufutotal + ?4 WHERE id = ?5"));
    up.bind(1, D(R4(ys))).bind(2, D(R4(yf))).bind(3, D(R4(yushou))).bind(4, D(R4(yufu))).bind(5, V(partner));
    up.step();
    Statement ins(db_, QStringLiteral("INSERT INTO djArapFlow(billid, djType, date, wldw_id, zy_id, ystotal, yftotal, "
                                      "yushoutotal, yufutotal) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)"));
    ins.bind(1, V(ledgerId)).bind(2, V(h.type)).bind(3, h.date).bind(4, V(partner)).bind(5, V(h.jsr));
    ins.bind(6, D(R4(ys))).bind(7, D(R4(yf))).bind(8, D(R4(yushou))).bind(9, D(R4(yufu)));
    ins.step();
  }

  void partnerEffects(const StoredHeader& h, const TypeInfo& t, int sign, qint64 ledgerId) {
    if (h.type == 4) return arap(h, ledgerId, h.wldw, 0, 0, h.sfk * sign, 0);
    if (h.type == 8) return arap(h, ledgerId, h.wldw, 0, 0, 0, h.sfk * sign);
    if (t.side) {
      double amount;
      if (h.type == 21 || h.type == 22 || (h.type >= 28 && h.type <= 31)) amount = h.total * t.sign;
      else amount = (h.total - h.youhui) * t.sign - h.sfk;
      amount *= sign;
      if (t.side == 's') arap(h, ledgerId, h.wldw, amount, 0, 0, 0);
      else arap(h, ledgerId, h.wldw, 0, amount, 0, 0);
    }
    if (h.type == 5 && h.yfwldw > 0) arap(h, ledgerId, h.yfwldw, 0, (h.yfTotalSum - h.yfTotal) * sign, 0, 0);
  }

  Statement& stmt(std::unique_ptr<Statement>& holder, const char* sql) {
    if (!holder) holder = std::make_unique<Statement>(db_, QString::fromLatin1(sql));
    return *holder;
  }

  sqlite3* db_;
  bool allowNegative_ = false;
  QHash<qint64, bool> batch_;
  std::unique_ptr<Statement> findRow_, updRow_, insRow_, flow_, lineCost_, unitPrice_, partnerPrice_;
};

// ------------------------------------------------------------ lines

using Row = std::vector<Value>;  // aligned with the djList columns

struct LineSet {
  std::vector<Row> rows;
};

// Reads a packet's rows into djList rows; rows without goods, account and
// settled document are left out.
LineSet ReadLines(const Catalog& cat, const DataSet* ds, int itype, bool keepOrderIds) {
  LineSet out;
  if (!ds || !ds->active()) return out;
  DataSet& d = const_cast<DataSet&>(*ds);
  std::vector<int> map(cat.lines.size(), -1);
  for (size_t i = 0; i < cat.lines.size(); ++i) map[i] = d.fieldIndex(cat.lines[i].name);
  const int goodsIx = d.fieldIndex(QStringLiteral("goodsid"));
  const int kmIx = d.fieldIndex(QStringLiteral("km_id"));
  const int sIx = d.fieldIndex(QStringLiteral("s_id"));
  for (int r = 0; r < d.recordCount(); ++r) {
    const qint64 goods = goodsIx >= 0 ? Int(d.cellText(r, goodsIx)) : 0;
    const qint64 km = kmIx >= 0 ? Int(d.cellText(r, kmIx)) : 0;
    const qint64 settled = sIx >= 0 ? Int(d.cellText(r, sIx)) : 0;  // a settlement line names its document
    if (goods <= 0 && km <= 0 && settled <= 0) continue;
    Row row(cat.lines.size());
    for (size_t i = 0; i < cat.lines.size(); ++i) {
      const Column& c = cat.lines[i];
      const QString lower = c.name.toLower();
      if (lower == QLatin1String("itype")) {
        row[i] = V(itype);
        continue;
      }
      if (ServerOwnedLine(lower) && !(keepOrderIds && lower == QLatin1String("orderid"))) continue;
      if (map[i] < 0) continue;
      const QString raw = d.cellText(r, map[i]);
      if (raw.isEmpty() && !c.text) continue;
      row[i] = ColumnValue(c, raw, false);
    }
    out.rows.push_back(std::move(row));
  }
  return out;
}

int Ix(const Catalog& cat, const char* name) {
  for (size_t i = 0; i < cat.lines.size(); ++i)
    if (cat.lines[i].name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

double RowNum(const Row& r, int ix) { return ix >= 0 && !r[ix].isNull() ? r[ix].toDouble() : 0.0; }
qint64 RowInt(const Row& r, int ix) { return ix >= 0 && !r[ix].isNull() ? qint64(std::llround(r[ix].toDouble())) : 0; }

}  // namespace

// ============================================================ public

int StockDirection(int djType) {
  const TypeInfo* t = FindType(djType);
  return t ? (t->dir == 3 ? -1 : t->dir) : 0;
}
char PartnerSide(int djType, int* sign) {
  const TypeInfo* t = FindType(djType);
  if (sign) *sign = t ? t->sign : 0;
  return t ? t->side : 0;
}
int ModuleOfType(int djType) {
  const TypeInfo* t = FindType(djType);
  return t ? t->module : 0;
}
QString CaptionOfType(int djType) {
  const TypeInfo* t = FindType(djType);
  return t ? QString::fromUtf8(t->caption) : QString();
}
std::vector<int> AllTypes() {
  std::vector<int> v;
  for (const TypeInfo& t : kTypes) v.push_back(t.type);
  return v;
}
bool IsOrderType(int djType) { return djType == 4 || djType == 8 || djType == 64 || djType == 65 || djType == 71; }

const QStringList& LineColumns(sqlite3* db) { return Columns(db).lineNames; }
const QStringList& HeaderColumns(sqlite3* db) { return Columns(db).headerNames; }

bool HasRight(sqlite3* db, const QString& operatorId, const QString& code) {
  if (operatorId.trimmed() == QLatin1String("1")) return true;
  Statement st(db, QStringLiteral("SELECT 1 FROM syspurview WHERE userid = ?1 AND code = ?2 AND (isbj = 1 OR ishide = 1) "
                                  "LIMIT 1"));
  st.bind(1, V(operatorId.trimmed().toLongLong())).bind(2, code);
  return st.step();
}

// ------------------------------------------------------------ numbers

QString FormatBillCode(const QString& format, qint64 number, const QString& date) {
  QString f = format;
  f.remove(u'\r').remove(u'\n');
  QDate d = QDate::fromString(date.left(10), QStringLiteral("yyyy-MM-dd"));
  if (!d.isValid()) d = QDate::currentDate();
  const QTime now = QTime::currentTime();
  QString out;
  int i = 0;
  auto run = [&](QChar c) {
    int n = 0;
    while (i + n < f.size() && f[i + n].toLower() == c) ++n;
    return n;
  };
  while (i < f.size()) {
    const QChar c = f[i];
    if (c == u'"' || c == u'\'') {
      const int end = f.indexOf(c, i + 1);
      const int stop = end < 0 ? f.size() : end;
      out += f.mid(i + 1, stop - i - 1);
      i = stop + 1;
      continue;
    }
    if (c == u'[') {
      const int end = f.indexOf(u']', i);
      if (end > i) {
        const QString mask = f.mid(i + 1, end - i - 1);
        if (!mask.isEmpty() && mask.count(u'0') == mask.size()) {
          out += QStringLiteral("%1").arg(number, int(mask.size()), 10, QLatin1Char('0'));
          i = end + 1;
          continue;
        }
      }
    }
    const QChar l = c.toLower();
    int n = run(l);
    if (l == u'y') out += n >= 3 ? QString::number(d.year()) : QStringLiteral("%1").arg(d.year() % 100, 2, 10, QLatin1Char('0'));
    else if (l == u'm') out += n >= 2 ? QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0')) : QString::number(d.month());
    else if (l == u'd') out += n >= 2 ? QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0')) : QString::number(d.day());
    else if (l == u'h') out += n >= 2 ? QStringLiteral("%1").arg(now.hour(), 2, 10, QLatin1Char('0')) : QString::number(now.hour());
    else if (l == u'n') out += n >= 2 ? QStringLiteral("%1").arg(now.minute(), 2, 10, QLatin1Char('0')) : QString::number(now.minute());
    else if (l == u's') out += n >= 2 ? QStringLiteral("%1").arg(now.second(), 2, 10, QLatin1Char('0')) : QString::number(now.second());
    else {
      out += c;
      n = 1;
    }
    i += n;
  }
  return out;
}

BillCode NextBillCode(sqlite3* db, int djType, const QString& date, const QString& machineId, bool consume) {
  const qint64 rule1 = SysDataById(db, 208042001);  // 0 one sequence for all types, 1 per type
  const qint64 rule3 = SysDataById(db, 208042003);  // 0 per year, 1 per month, 2 per day
  const qint64 rule4 = SysDataById(db, 208042004);  // machine number in front
  QDate d = QDate::fromString(date.left(10), QStringLiteral("yyyy-MM-dd"));
  if (!d.isValid()) d = QDate::currentDate();
  const QString period = rule3 == 2 ? d.toString(QStringLiteral("yyyy-MM-dd"))
                         : rule3 == 1 ? d.toString(QStringLiteral("yyyy-MM"))
                                      : d.toString(QStringLiteral("yyyy"));
  const char* column = rule3 == 2 ? "DayMaxNo" : rule3 == 1 ? "MonthMaxNo" : "YearMaxNo";
  const int counterType = rule1 == 0 ? 0 : djType;
  qint64 current = 0;
  {
    Statement st(db, QStringLiteral("SELECT %1 FROM sysbillNo WHERE billType = ?1 AND BillDate = ?2")
                         .arg(QLatin1String(column)));
    st.bind(1, V(counterType)).bind(2, period);
    if (st.step()) current = st.integer(0);
  }
  BillCode bc;
  bc.number = current + 1;
  if (consume) {
    Statement up(db, QStringLiteral("INSERT INTO sysbillNo(billType, BillDate, %1) VALUES(?1, ?2, ?3) "
                                    "ON CONFLICT(billType, BillDate) DO UPDATE SET %1 = excluded.%1")
                         .arg(QLatin1String(column)));
    up.bind(1, V(counterType)).bind(2, period).bind(3, V(bc.number));
    up.step();
  }
  QString head;
  {
    Statement st(db, QStringLiteral("SELECT SNFormat, NumHead FROM sysdjb WHERE id = ?1"));
    st.bind(1, V(djType));
    if (st.step()) {
      bc.format = st.text(0);
      head = st.text(1);
    }
  }
  if (bc.format.trimmed().isEmpty()) {
    QString h = head.trimmed();
    if (h.isEmpty()) h = QStringLiteral("DJ%1").arg(djType);
    h.remove(u'"');
    bc.format = QStringLiteral("\"%1\"\ryyyy\rmm\rdd\r\"-\"\r[0000]").arg(h);
  }
  QString f = bc.format;
  if (rule4 == 1 && !machineId.trimmed().isEmpty()) {
    QString m = machineId.trimmed();
    m.remove(u'"');
    f = QStringLiteral("\"%1\"\r\"-\"\r").arg(m) + f;
  }
  bc.code = FormatBillCode(f, bc.number, d.toString(QStringLiteral("yyyy-MM-dd")));
  return bc;
}

// ------------------------------------------------------------ save

qint64 SaveBill(sqlite3* db, const SaveRequest& rq) {
  const Catalog& cat = Columns(db);
  const ParamList& h = rq.header;
  const int type = int(Int(h.value(QStringLiteral("djType"))));
  const TypeInfo* ti = FindType(type);
  if (!ti) throw Error(QStringLiteral("单据类型[%1]不正确，不能保存").arg(h.value(QStringLiteral("djType"))));
  const QString caption = QString::fromUtf8(ti->caption);

  if (rq.checkRights) {
    const QString module = QString::number(ti->module);
    const QString action = module + (rq.post ? QStringLiteral("01") : QStringLiteral("02"));
    if (!HasRight(db, rq.operatorId, module) || !HasRight(db, rq.operatorId, action))
      throw Error(QStringLiteral("您没有执行该操作的权限!"));
  }

  // a retried request gives the first answer
  const QString requestKey = h.value(QStringLiteral("RequestKey")).trimmed();
  if (!requestKey.isEmpty()) {
    Statement st(db, QStringLiteral("SELECT k.billid FROM sysRequestKey AS k JOIN djindex AS d ON d.id = k.billid "
                                    "WHERE k.reqkey = ?1 AND k.czy_id = ?2"));
    st.bind(1, requestKey).bind(2, rq.operatorId);
    if (st.step()) return st.integer(0);
  }

  // the document being saved again
  const qint64 oldId = Int(h.value(QStringLiteral("OldBillid")));
  qint64 recId = Int(rq.operatorId);
  bool oldPosted = false;
  QSet<qint64> oldLineIds;
  int approvals[4] = {0, 0, 0, 0};
  if (oldId > 0) {
    Statement st(db, QStringLiteral("SELECT dj_state, djType, rec_id, inputid2, inputid3, inputid4, inputid5 FROM djindex "
                                    "WHERE id = ?1"));
    st.bind(1, V(oldId));
    if (!st.step()) throw Error(QStringLiteral("要保存的单据已不存在，可能已被其他操作员删除或过账，请重新录入！"));
    const int state = int(st.integer(0));
    if (int(st.integer(1)) != type) throw Error(QStringLiteral("要保存的单据不是%1，不能保存").arg(caption));
    recId = st.integer(2) > 0 ? st.integer(2) : recId;
    bool approved = false;
    for (int i = 0; i < 4; ++i) {
      approvals[i] = int(st.integer(3 + i));
      approved = approved || approvals[i] > 0;
    }
    // another operator's draft takes the right to change drafts of others;
    // an approved draft is only posted, not changed
    if (state == 1 && recId != Int(rq.operatorId) && rq.checkRights &&
        !HasRight(db, rq.operatorId, QStringLiteral("6004")))
      throw Error(QStringLiteral("这张草稿是其他操作员制作的，您没有修改他人草稿的权限！"));
    if (state == 1 && approved && !rq.post)
      throw Error(QStringLiteral("这张草稿已经开始审核，不能再修改，只能过账！"));
    if (state == 2) {
      oldPosted = true;
      Statement moved(db, QStringLiteral("SELECT 1 FROM djList WHERE id = ?1 AND abs(toQty) > 1e-9 LIMIT 1"));
      moved.bind(1, V(oldId));
      if (!IsOrderType(type) || moved.step())
        throw Error(QStringLiteral("这张%1已经过账，不能再次保存！").arg(caption));
      if (!rq.post) throw Error(QStringLiteral("这张%1已经过账，不能存为草稿！").arg(caption));
    }
    Statement ids(db, QStringLiteral("SELECT orderid FROM djList WHERE id = ?1"));
    ids.bind(1, V(oldId));
    while (ids.step()) oldLineIds.insert(ids.integer(0));
  }

  // approval levels must be complete before posting
  if (rq.post) {
    Statement st(db, QStringLiteral("SELECT inputnum FROM sysdjb WHERE id = ?1"));
    st.bind(1, V(type));
    const int levels = st.step() ? int(st.integer(0)) : 1;
    for (int lv = 2; lv <= std::min(levels, 5); ++lv)
      if (approvals[lv - 2] <= 0 && !oldPosted)
        throw Error(QStringLiteral("这张单据采用分级审核，现在还没有审核完，不能过账！"));
  }

  // header values
  std::vector<Value> head(cat.header.size());
  int ixDate = -1, ixCode = -1, ixTotal = -1;
  for (size_t i = 0; i < cat.header.size(); ++i) {
    const Column& c = cat.header[i];
    const QString lower = c.name.toLower();
    if (lower == QLatin1String("date")) ixDate = int(i);
    if (lower == QLatin1String("code")) ixCode = int(i);
    if (lower == QLatin1String("total")) ixTotal = int(i);
    if (ServerOwnedHeader(lower) || !h.contains(c.name)) continue;
    head[i] = ColumnValue(c, h.value(c.name), true);
  }
  auto headInt = [&](const char* name) {
    for (size_t i = 0; i < cat.header.size(); ++i)
      if (cat.header[i].name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
        return head[i].isNull() ? qint64(0) : qint64(std::llround(head[i].toDouble()));
    return qint64(0);
  };
  QString date = ixDate >= 0 && !head[ixDate].isNull() ? head[ixDate].toString().trimmed() : QString();
  if (!QDate::fromString(date.left(10), QStringLiteral("yyyy-MM-dd")).isValid()) date = Today();
  head[ixDate] = Value(date.left(10));

  // partner and warehouses
  const qint64 partner = headInt("wldw_id");
  if (NeedsPartner(type) && partner <= 0) throw Error(QStringLiteral("请选择往来单位，%1没有往来单位不能保存！").arg(caption));
  if (partner > 0 && !Exists(db, "baseWLDW", partner)) throw Error(QStringLiteral("往来单位[%1]不存在，不能保存！").arg(partner));
  for (const char* k : {"IntoStock_id", "OutStock_id"}) {
    const qint64 s = headInt(k);
    if (s > 0 && !Exists(db, "baseCK", s)) throw Error(QStringLiteral("仓库[%1]不存在，不能保存！").arg(s));
  }
  for (const char* k : {"jsr_id"}) {
    const qint64 s = headInt(k);
    if (s > 0 && !Exists(db, "baseZY", s)) throw Error(QStringLiteral("经手人[%1]不存在，不能保存！").arg(s));
  }

  // lines
  const bool keepIds = oldId > 0;
  LineSet set1 = ReadLines(cat, rq.lines, 0, keepIds);
  LineSet set2 = ReadLines(cat, rq.lines2, 1, keepIds);
  const int ixGoods = Ix(cat, "goodsid"), ixQty = Ix(cat, "qty"), ixBase = Ix(cat, "BaseQty"), ixRate = Ix(cat, "rate"),
            ixUnit = Ix(cat, "unitid"), ixStock = Ix(cat, "IntoStock_id"), ixOrder = Ix(cat, "orderid"),
            ixJb = Ix(cat, "jbdwqty"), ixTax = Ix(cat, "taxTotalSum"), ixDjState = Ix(cat, "dj_state"),
            ixRowNo = Ix(cat, "rowno"), ixId = Ix(cat, "id"), ixSId = Ix(cat, "s_id"), ixSOrder = Ix(cat, "s_orderid"),
            ixCode2 = Ix(cat, "code"), ixName = Ix(cat, "fullname"), ixCostMode = Ix(cat, "costmode"),
            ixDisc = Ix(cat, "discount"), ixDiscPrice = Ix(cat, "discountprice"), ixDiscTotal = Ix(cat, "discounttotal"),
            ixTaxPrice = Ix(cat, "taxprice"), ixPrice = Ix(cat, "Price"), ixLineTotal = Ix(cat, "Total");
  const int dir = ti->dir;
  Statement goodsSt(db, QStringLiteral("SELECT code, fullname, costmode, sonnum FROM basegoods WHERE id = ?1 AND del = 0"));
  Statement unitSt(db, QStringLiteral("SELECT rate FROM baseGoodsUnit WHERE id = ?1 AND Goodsid = ?2"));
  Statement baseUnitSt(db, QStringLiteral("SELECT id FROM baseGoodsUnit WHERE Goodsid = ?1 AND fzdwid = 0 LIMIT 1"));
  Statement srcSt(db, QStringLiteral("SELECT l.id FROM djList AS l JOIN djindex AS d ON d.id = l.id "
                                     "WHERE l.orderid = ?1 AND d.dj_state = 2"));
  double linesTotal = 0;
  int rowNo = 0;
  for (LineSet* set : {&set1, &set2}) {
    for (Row& r : set->rows) {
      ++rowNo;
      const qint64 goods = RowInt(r, ixGoods);
      if (goods > 0) {
        goodsSt.reset();
        goodsSt.bind(1, V(goods));
        if (!goodsSt.step()) throw Error(QStringLiteral("第%1行的商品[%2]不存在，不能保存！").arg(rowNo).arg(goods));
        if (goodsSt.integer(3) > 0)
          throw Error(QStringLiteral("第%1行的[%2]是商品类别，不能保存！").arg(rowNo).arg(goodsSt.text(1)));
        if (ixCode2 >= 0 && (r[ixCode2].isNull() || r[ixCode2].toString().isEmpty())) r[ixCode2] = Value(goodsSt.text(0));
        if (ixName >= 0 && (r[ixName].isNull() || r[ixName].toString().isEmpty())) r[ixName] = Value(goodsSt.text(1));
        if (ixCostMode >= 0) r[ixCostMode] = V(goodsSt.integer(2));
        qint64 unit = RowInt(r, ixUnit);
        if (unit <= 0) {
          baseUnitSt.reset();
          baseUnitSt.bind(1, V(goods));
          if (baseUnitSt.step()) unit = baseUnitSt.integer(0);
          if (ixUnit >= 0) r[ixUnit] = V(unit);
        }
        double rate = RowNum(r, ixRate);
        if (rate <= 0) {
          unitSt.reset();
          unitSt.bind(1, V(unit)).bind(2, V(goods));
          rate = unitSt.step() && unitSt.real(0) > 0 ? unitSt.real(0) : 1.0;
          if (ixRate >= 0) r[ixRate] = D(rate);
        }
        const double qty = RowNum(r, ixQty);
        if (ixBase >= 0 && RowNum(r, ixBase) == 0) r[ixBase] = D(qty * rate);
        // figures a packet leaves out follow from the ones it has (no discount, no tax)
        auto missing = [&](int ix) { return ix >= 0 && r[ix].isNull(); };
        if (missing(ixDisc)) r[ixDisc] = D(1);
        const double disc = RowNum(r, ixDisc);
        if (missing(ixDiscPrice)) r[ixDiscPrice] = D(R4(RowNum(r, ixPrice) * disc));
        if (missing(ixDiscTotal)) r[ixDiscTotal] = D(R4(RowNum(r, ixLineTotal) * disc));
        if (missing(ixTaxPrice)) r[ixTaxPrice] = r[ixDiscPrice];
        if (missing(ixTax)) r[ixTax] = r[ixDiscTotal];
        if (ixJb >= 0 && RowNum(r, ixJb) == 0) r[ixJb] = D(qty * rate);
        if (dir != 0 && dir != 2) {
          const qint64 stock = RowInt(r, ixStock);
          if (stock > 0 && !Exists(db, "baseCK", stock))
            throw Error(QStringLiteral("第%1行的仓库[%2]不存在，不能保存！").arg(rowNo).arg(stock));
          if (stock <= 0 && headInt("IntoStock_id") <= 0 && headInt("OutStock_id") <= 0)
            throw Error(QStringLiteral("请选择仓库，第%1行没有指定仓库不能保存！").arg(rowNo));
        }
        if (dir == 2 && (headInt("OutStock_id") <= 0 || (headInt("IntoStock_id") <= 0 && RowInt(r, ixStock) <= 0)))
          throw Error(QStringLiteral("请选择调出仓库和调入仓库！"));
      }
      // a pulled line names its source line; only posted sources count
      const qint64 src = RowInt(r, ixSOrder);
      if (src > 0) {
        srcSt.reset();
        srcSt.bind(1, V(src));
        if (srcSt.step()) {
          if (ixSId >= 0 && RowInt(r, ixSId) <= 0) r[ixSId] = V(srcSt.integer(0));
        } else {
          r[ixSOrder] = V(0);
        }
      }
      if (ixOrder >= 0 && (!keepIds || !oldLineIds.contains(RowInt(r, ixOrder)))) r[ixOrder] = Value();
      linesTotal += RowNum(r, ixTax);
    }
  }
  const bool goodsDocument = dir != 0 || IsOrderType(type);
  const bool noAccounts = !rq.accounts || !rq.accounts->active() || rq.accounts->recordCount() == 0;
  if (set1.rows.empty() && set2.rows.empty() && (goodsDocument || noAccounts))
    throw Error(QStringLiteral("单据没有明细，不能保存！"));
  if (ixTotal >= 0 && head[ixTotal].isNull()) head[ixTotal] = D(R4(linesTotal));

  // the number
  const QString code = ixCode >= 0 && !head[ixCode].isNull() ? head[ixCode].toString().trimmed() : QString();
  const qint64 rule2 = SysDataById(db, 208042002);  // 0 taken when drawn, 1 taken at posting, 2 taken at saving
  if (code.isEmpty()) {
    head[ixCode] = Value(NextBillCode(db, type, date, h.value(QStringLiteral("jiqiid")), true).code);
  } else if ((rule2 == 2 && oldId <= 0) || (rule2 == 1 && rq.post && !oldPosted)) {
    // the number becomes the document's now; one that another document
    // took meanwhile (two workstations drew the same) gives way to the next
    const BillCode next = NextBillCode(db, type, date, h.value(QStringLiteral("jiqiid")), true);
    Statement used(db, QStringLiteral("SELECT 1 FROM djindex WHERE djType = ?1 AND code = ?2 AND id <> ?3 LIMIT 1"));
    used.bind(1, V(type)).bind(2, code).bind(3, V(oldId));
    if (used.step()) head[ixCode] = Value(next.code);
  }

  // the header row
  const int state = rq.post ? 2 : 1;
  const QString now = Now();
  auto setHead = [&](const char* name, const Value& v) {
    for (size_t i = 0; i < cat.header.size(); ++i)
      if (cat.header[i].name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) head[i] = v;
  };
  setHead("djType", V(type));
  setHead("djname", Value(caption));
  setHead("dj_state", V(state));
  setHead("rec_id", V(recId));
  setHead("czy_id", V(Int(rq.operatorId)));
  if (rq.post) {
    setHead("postid", V(Int(rq.operatorId)));
    setHead("postDateTime", Value(now));
  }
  qint64 id = oldId;
  if (oldId > 0) {
    if (oldPosted) Poster(db).apply(oldId, -1, oldId);  // a changed order: its old effects go first
    QStringList sets;
    std::vector<Value> binds;
    for (size_t i = 0; i < cat.header.size(); ++i) {
      const QString lower = cat.header[i].name.toLower();
      if (lower == QLatin1String("id") || lower == QLatin1String("createdatetime") || lower == QLatin1String("isover") ||
          lower.startsWith(QLatin1String("inputid")) || lower == QLatin1String("printnum") ||
          lower == QLatin1String("isred") || lower == QLatin1String("isredword") || lower == QLatin1String("red_id"))
        continue;
      if (head[i].isNull() && !(lower == QLatin1String("postid") || lower == QLatin1String("postdatetime"))) {
        // a key the client no longer sends goes back to its default
        sets << QStringLiteral("%1 = %2").arg(cat.header[i].name, cat.header[i].text ? QStringLiteral("''") : QStringLiteral("0"));
        continue;
      }
      if (head[i].isNull()) continue;
      binds.push_back(head[i]);
      sets << QStringLiteral("%1 = ?%2").arg(cat.header[i].name).arg(binds.size());
    }
    binds.push_back(V(oldId));
    Statement up(db, QStringLiteral("UPDATE djindex SET %1 WHERE id = ?%2").arg(sets.join(QStringLiteral(", "))).arg(binds.size()));
    for (size_t i = 0; i < binds.size(); ++i) up.bind(int(i) + 1, binds[i]);
    up.step();
    Statement delL(db, QStringLiteral("DELETE FROM djList WHERE id = ?1"));
    delL.bind(1, V(oldId));
    delL.step();
    Statement delK(db, QStringLiteral("DELETE FROM djKmDetail WHERE id = ?1"));
    delK.bind(1, V(oldId));
    delK.step();
  } else {
    setHead("createDateTime", Value(now));
    QStringList names, marks;
    std::vector<Value> binds;
    for (size_t i = 0; i < cat.header.size(); ++i) {
      if (head[i].isNull()) continue;
      binds.push_back(head[i]);
      names << cat.header[i].name;
      marks << QStringLiteral("?%1").arg(binds.size());
    }
    Statement ins(db, QStringLiteral("INSERT INTO djindex(%1) VALUES(%2)").arg(names.join(u','), marks.join(u',')));
    for (size_t i = 0; i < binds.size(); ++i) ins.bind(int(i) + 1, binds[i]);
    ins.step();
    id = sqlite3_last_insert_rowid(db);
  }

  // the lines
  {
    QStringList names, marks;
    for (size_t i = 0; i < cat.lines.size(); ++i) {
      names << cat.lines[i].name;
      marks << QStringLiteral("?%1").arg(i + 1);
    }
    Statement ins(db, QStringLiteral("INSERT INTO djList(%1) VALUES(%2)").arg(names.join(u','), marks.join(u',')));
    int n = 0;
    for (LineSet* set : {&set1, &set2}) {
      for (Row& r : set->rows) {
        r[ixId] = V(id);
        r[ixRowNo] = V(++n);
        r[ixDjState] = V(state);
        ins.reset();
        for (size_t i = 0; i < cat.lines.size(); ++i) {
          if (r[i].isNull()) {
            const Column& c = cat.lines[i];
            if (int(i) == ixOrder) sqlite3_bind_null(ins.handle(), int(i) + 1);
            else ins.bind(int(i) + 1, c.text ? Value(QString()) : V(0));
          } else {
            ins.bind(int(i) + 1, r[i]);
          }
        }
        ins.step();
      }
    }
  }

  // the settlement-account rows
  if (!noAccounts) {
    DataSet& a = const_cast<DataSet&>(*rq.accounts);
    const int kKm = a.fieldIndex(QStringLiteral("km_id")), kType = a.fieldIndex(QStringLiteral("type")),
              kDb = a.fieldIndex(QStringLiteral("dbtotal")), kLend = a.fieldIndex(QStringLiteral("Lendtotal")),
              kComment = a.fieldIndex(QStringLiteral("comment"));
    Statement kmSt(db, QStringLiteral("SELECT sonnum FROM baseKM WHERE id = ?1 AND del = 0"));
    Statement ins(db, QStringLiteral("INSERT INTO djKmDetail(id, km_id, type, dbTotal, LendTotal, dj_state, date, wldw_id, "
                                     "jsr_id, dep_id, czy_id, comment) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)"));
    for (int r = 0; r < a.recordCount(); ++r) {
      const qint64 km = kKm >= 0 ? Int(a.cellText(r, kKm)) : 0;
      const double dbt = kDb >= 0 ? Num(a.cellText(r, kDb)) : 0, lend = kLend >= 0 ? Num(a.cellText(r, kLend)) : 0;
      if (km <= 0) {
        if (dbt != 0 || lend != 0) throw Error(QStringLiteral("结算账户没有选择，不能保存！"));
        continue;
      }
      kmSt.reset();
      kmSt.bind(1, V(km));
      if (!kmSt.step()) throw Error(QStringLiteral("结算账户[%1]不存在，不能保存！").arg(km));
      ins.reset();
      ins.bind(1, V(id)).bind(2, V(km)).bind(3, V(kType >= 0 ? Int(a.cellText(r, kType)) : 1)).bind(4, D(R4(dbt)));
      ins.bind(5, D(R4(lend))).bind(6, V(state)).bind(7, date).bind(8, V(partner)).bind(9, V(headInt("jsr_id")));
      ins.bind(10, V(headInt("dep_id"))).bind(11, V(Int(rq.operatorId)));
      ins.bind(12, kComment >= 0 ? a.cellText(r, kComment) : QString());
      ins.step();
    }
  }

  if (rq.post) Poster(db).apply(id, 1, id);

  if (!requestKey.isEmpty()) {
    Statement st(db, QStringLiteral("INSERT OR REPLACE INTO sysRequestKey(reqkey, czy_id, billid, created) VALUES(?1, ?2, ?3, ?4)"));
    st.bind(1, requestKey).bind(2, rq.operatorId).bind(3, V(id)).bind(4, now);
    st.step();
  }
  return id;
}

// ------------------------------------------------------------ copies

namespace {

// Copies a document's rows under a new id; negate: amounts and quantities
// change sign (the red-word copy).
qint64 CopyRows(sqlite3* db, qint64 src, int state, bool negate, int type, const QString& code, const QString& op,
                qint64 redOf) {
  const Catalog& cat = Columns(db);
  static const QSet<QString> headAmounts = {"total", "taxtotalsum", "yftotalsum", "youhuitotal", "yftotal", "sfktotal",
                                            "sfktotallj"};
  static const QSet<QString> lineAmounts = {"jbdwqty", "qty", "baseqty", "fdwqty", "total", "lstotal", "taxtotalsum",
                                            "discounttotal", "yftotal", "costtotal"};
  QStringList cols, exprs;
  for (const Column& c : cat.header) {
    const QString l = c.name.toLower();
    if (l == QLatin1String("id")) continue;
    cols << c.name;
    if (l == QLatin1String("dj_state")) exprs << QString::number(state);
    else if (l == QLatin1String("djtype")) exprs << QString::number(type);
    else if (l == QLatin1String("djname")) exprs << QStringLiteral("?3");
    else if (l == QLatin1String("code")) exprs << QStringLiteral("?2");
    else if (l == QLatin1String("isredword")) exprs << (negate ? QStringLiteral("1") : QStringLiteral("0"));
    else if (l == QLatin1String("red_id")) exprs << QString::number(redOf);
    else if (l == QLatin1String("isred") || l == QLatin1String("isover") || l == QLatin1String("printnum") ||
             l.startsWith(QLatin1String("inputid")))
      exprs << QStringLiteral("0");
    else if (l == QLatin1String("rec_id") || l == QLatin1String("czy_id")) exprs << QStringLiteral("?4");
    else if (l == QLatin1String("postid")) exprs << (state == 2 ? QStringLiteral("?4") : QStringLiteral("0"));
    else if (l == QLatin1String("postdatetime")) exprs << (state == 2 ? QStringLiteral("?5") : QStringLiteral("''"));
    else if (l == QLatin1String("createdatetime")) exprs << QStringLiteral("?5");
    else if (l == QLatin1String("date")) exprs << (negate ? QStringLiteral("?6") : c.name);
    else if (negate && headAmounts.contains(l)) exprs << QStringLiteral("-") + c.name;
    else exprs << c.name;
  }
  Statement ins(db, QStringLiteral("INSERT INTO djindex(%1) SELECT %2 FROM djindex WHERE id = ?1")
                        .arg(cols.join(u','), exprs.join(u',')));
  ins.bind(1, V(src)).bind(2, code).bind(3, CaptionOfType(type)).bind(4, V(Int(op))).bind(5, Now()).bind(6, Today());
  ins.step();
  const qint64 id = sqlite3_last_insert_rowid(db);

  cols.clear();
  exprs.clear();
  for (const Column& c : cat.lines) {
    const QString l = c.name.toLower();
    if (l == QLatin1String("orderid")) continue;
    cols << c.name;
    if (l == QLatin1String("id")) exprs << QStringLiteral("?2");
    else if (l == QLatin1String("dj_state")) exprs << QString::number(state);
    else if (l == QLatin1String("toqty") || l == QLatin1String("tobaseqty") || l == QLatin1String("isover"))
      exprs << QStringLiteral("0");
    else if (!negate && (l == QLatin1String("s_id") || l == QLatin1String("s_orderid"))) exprs << QStringLiteral("0");
    else if (negate && lineAmounts.contains(l)) exprs << QStringLiteral("-") + c.name;
    else exprs << c.name;
  }
  Statement lines(db, QStringLiteral("INSERT INTO djList(%1) SELECT %2 FROM djList WHERE id = ?1 ORDER BY rowno, orderid")
                          .arg(cols.join(u','), exprs.join(u',')));
  lines.bind(1, V(src)).bind(2, V(id));
  lines.step();

  const QString sign = negate ? QStringLiteral("-") : QString();
  Statement km(db, QStringLiteral("INSERT INTO djKmDetail(id, km_id, type, dbTotal, LendTotal, dj_state, date, wldw_id, "
                                  "jsr_id, dep_id, czy_id, comment) SELECT ?2, km_id, type, %1dbTotal, %1LendTotal, %2, "
                                  "%3, wldw_id, jsr_id, dep_id, ?3, comment FROM djKmDetail WHERE id = ?1")
                       .arg(sign)
                       .arg(state)
                       .arg(negate ? QStringLiteral("?4") : QStringLiteral("date")));
  km.bind(1, V(src)).bind(2, V(id)).bind(3, V(Int(op))).bind(4, Today());
  km.step();
  return id;
}

}  // namespace

qint64 RedReverse(sqlite3* db, qint64 billId, const QString& operatorId) {
  Statement st(db, QStringLiteral("SELECT dj_state, isred, isredword, djType, code FROM djindex WHERE id = ?1"));
  st.bind(1, V(billId));
  if (!st.step()) throw Error(QStringLiteral("你要红冲的单据不存在，可能已被删除！"));
  if (st.integer(0) != 2) throw Error(QStringLiteral("只能对已过账的单据进行红冲！"));
  if (st.integer(1) != 0 || st.integer(2) != 0) throw Error(QStringLiteral("不能对已红冲单据再次红冲操作！"));
  const int type = int(st.integer(3));
  const QString code = st.text(4);
  if (!HasRight(db, operatorId, QStringLiteral("200201"))) throw Error(QStringLiteral("您没有执行该操作的权限!"));
  const qint64 copy = CopyRows(db, billId, 2, true, type, code, operatorId, billId);
  // the copy's lines keep the source lines' costs: the reversal takes them back
  Poster(db).apply(billId, -1, copy);
  Statement mark(db, QStringLiteral("UPDATE djindex SET isred = 1, red_id = ?2 WHERE id = ?1"));
  mark.bind(1, V(billId)).bind(2, V(copy));
  mark.step();
  return copy;
}

qint64 CopyToDraft(sqlite3* db, qint64 billId, int targetType, const QString& code, const QString& operatorId) {
  Statement st(db, QStringLiteral("SELECT djType, date FROM djindex WHERE id = ?1"));
  st.bind(1, V(billId));
  if (!st.step()) throw Error(QStringLiteral("要复制的单据不存在，可能已被删除！"));
  const int type = targetType > 0 ? targetType : int(st.integer(0));
  if (!FindType(type)) throw Error(QStringLiteral("单据类型[%1]不正确").arg(type));
  QString c = code.trimmed();
  if (c.isEmpty()) c = NextBillCode(db, type, Today(), QString(), true).code;
  return CopyRows(db, billId, 1, false, type, c, operatorId, 0);
}

}  // namespace tovrin::server::bills
