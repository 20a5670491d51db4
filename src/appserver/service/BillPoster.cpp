#include "appserver/service/BillPoster.h"

#include <sqlite3.h>

#include <QHash>
#include <QSet>
#include <cmath>
#include <memory>
#include <tuple>

#include "appserver/StatementCache.h"
#include "appserver/service/BillSupport.h"
#include "common/Error.h"

namespace tovrin::server::bills::detail {

namespace {

// A return request only asks: its source receipt stays open for the return
// that sends the goods back.
constexpr int kReturnRequest = 72;
constexpr int kBorrowIn = 35, kBorrowToPurchase = 37, kConsignInReceiving = 45;
constexpr int kSalesReturn = 2, kPurchaseReceipt = 5, kPurchaseReturn = 6, kPurchaseExchange = 7, kRetailReturn = 52,
              kGiftReceipt = 59, kCostAdjustment = 14, kPriceChangeTransfer = 16, kBatchAdjustment = 73,
              kConsignOutSettlement = 44, kConsignInSettlement = 46, kProcessingCompletion = 55, kDistributionNote = 62, kAcceptance = 63;

// One document as stored, read for posting or reversing.
struct StoredHeader {
  qint64 id = 0;
  int type = 0;
  QString date;
  qint64 wldw = 0, jsr = 0, into = 0, out = 0, yfwldw = 0;
  double total = 0, youhui = 0, sfk = 0, yfTotalSum = 0, yfTotal = 0;
  qint64 sfkKm = 0, dep = 0;
  int hhlx = 0;  // receipts and payments: what is not settled is an advance
};

// How a finance document books its lines on posting (djKmDetail rows of
// type 0 beside the settlement rows of type 1 the client sends): each
// line's account takes its amount as a debit (+1) or credit (-1), and a
// document that pays from the header's account (the cash expense) books
// its total there on the other side. A reversal's copy negates the rows.
// Where the document has no settlement row for the other side, the total
// goes to the header's account or to the account bound to an interface name.
struct Booking {
  int type;
  int lineSide;
  bool headerAccount;
  const char* counter = nullptr;
};
constexpr Booking kBookings[] = {
    {17, 1, true},  {18, 1, false}, {19, -1, false}, {20, 1, false}, {66, 1, false},
    {23, 1, false},                       // assets bought
    {24, -1, false, "折旧费用"},          // assets written down
    {25, -1, false},                      // assets sold
    {26, -1, false, "待摊费用"},          // paid out, to be spread
    {27, 1, false, "待摊费用"},           // spread into the expenses
    {28, 1, false, "应收款合计"},  {29, -1, false, "应收款合计"},  // receivable adjusted against expense / income
    {30, 1, false, "应付款合计"},  {31, -1, false, "应付款合计"},
    {32, 1, false}, {33, -1, false},      // funds: the settlement row is the other side
};
constexpr int kVoucher = 34;
constexpr int kBookingRow = 0;
constexpr int kLabourExpense = 66;

struct StoredLine {
  qint64 orderid = 0;
  int itype = 0;
  qint64 goodsid = 0, stock = 0, goodspc = 0, sOrderid = 0, unitid = 0, sId = 0, km = 0, dw = 0;
  double credit = 0;  // a voucher line's credit (discounttotal)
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
      // the materials of a processing completion travel negated: they are what the processor used
      if (h.type == kProcessingCompletion && l.itype == 0) {
        l.baseQty = std::fabs(l.baseQty);
        l.qty = std::fabs(l.qty);
      }
      if (sign > 0 && h.type == kAcceptance && l.sOrderid <= 0)
        throw Error(QStringLiteral("商品[%1]不是从配送单引入的，不能验收！").arg(NameOf(db_, "basegoods", l.goodsid)));
      if (sign > 0 && l.sOrderid > 0) checkOutstanding(h, l);
      if (TakesBackCustody(h.type)) {
        // what goes back, is bought or is sold leaves the partner's custody
        // first; the stock moves at the value the custody gives up
        const double drawn = custodyEffects(h, l, sign, ledgerId);
        if (sign > 0) stockEffects(h, *t, l, ledgerId, drawn);
      } else {
        if (sign > 0) stockEffects(h, *t, l, ledgerId);
        custodyEffects(h, l, sign, ledgerId);
      }
      if (l.sOrderid > 0 && h.type != kReturnRequest) sourceOrder(l, sign);
      if (sign > 0 && (h.type == 5 || h.type == 1 || h.type == 51)) trackPrice(h, l, h.type == 5);
    }
    partnerEffects(h, *t, sign, ledgerId);
    if (h.type == kVoucher) bookVoucher(h, lines, sign, ledgerId);
    else if (sign > 0) book(h, lines);
  }

 private:
  StoredHeader readHeader(qint64 id) {
    Statement st = ServerStatement(db_, QStringLiteral(
                          "SELECT djType, date, wldw_id, jsr_id, IntoStock_id, OutStock_id, yfwldw_id, total, "
                          "youhuiTotal, sfkTotal, yfTotalSum, yfTotal, sfkKm_id, dep_id, hhlx FROM djindex WHERE id = ?1"));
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
    h.sfkKm = st.integer(12);
    h.dep = st.integer(13);
    h.hhlx = int(st.integer(14));
    return h;
  }

  std::vector<StoredLine> readLines(qint64 id) {
    Statement st = ServerStatement(db_, QStringLiteral(
                          "SELECT orderid, itype, goodsid, IntoStock_id, goodspc, s_orderid, unitid, ph, outdate, "
                          "yxqdate, BaseQty, qty, discounttotal, Total, yftotal, costtotal, fdwqty, s_id, Price, discount, "
                          "km_id, dw_id FROM djList WHERE id = ?1 ORDER BY rowno, orderid"));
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
      l.km = st.integer(20);
      l.credit = disc;
      l.dw = st.integer(21);
      out.push_back(l);
    }
    return out;
  }

  bool isBatchGoods(qint64 goods) {
    auto it = batch_.constFind(goods);
    if (it != batch_.constEnd()) return *it;
    Statement st = ServerStatement(db_, QStringLiteral("SELECT isPici FROM basegoods WHERE id = ?1"));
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

  // One stock row of a goods, warehouse and batch.
  struct StockRow {
    qint64 id = 0, goodspc = 0;
    double qty = 0, total = 0;
  };

  bool rowOf(const StoredLine& l, qint64 stock, qint64 goodspc, StockRow* row) {
    Statement& st = stmt(findRow_, "SELECT id, Qty, Total FROM baseGoodsStock WHERE goodsid = ?1 AND stockid = ?2 "
                                   "AND goodspc = ?3 ORDER BY id LIMIT 1");
    st.reset();
    st.bind(1, V(l.goodsid)).bind(2, V(stock)).bind(3, V(goodspc));
    if (!st.step()) return false;
    *row = {st.integer(0), goodspc, st.real(1), st.real(2)};
    return true;
  }
  double averageOf(const StoredLine& l, qint64 stock, double qty, double total) {
    if (qty > kEps) return total / qty;
    return goodsCostPrice(l.goodsid, stock);
  }
  void change(qint64 rowId, double dq, double dc) {
    Statement& st = stmt(updRow_, "UPDATE baseGoodsStock SET Qty = Qty + ?1, Total = Total + ?2, "
                                  "price = CASE WHEN abs(Qty + ?1) > 1e-9 THEN (Total + ?2) / (Qty + ?1) ELSE price END "
                                  "WHERE id = ?3");
    st.reset();
    st.bind(1, D(dq)).bind(2, D(R4(dc))).bind(3, V(rowId));
    st.step();
  }
  qint64 newRow(const StoredLine& l, qint64 stock, qint64 goodspc) {
    Statement& st = stmt(insRow_, "INSERT INTO baseGoodsStock(goodsid, stockid, goodspc, ph, outdate, yxqdate, Qty, price, "
                                  "Total) VALUES(?1, ?2, ?3, ?4, ?5, ?6, 0, 0, 0)");
    st.reset();
    st.bind(1, V(l.goodsid)).bind(2, V(stock)).bind(3, V(goodspc)).bind(4, l.ph).bind(5, l.outdate).bind(6, l.yxqdate);
    st.step();
    return qint64(sqlite3_last_insert_rowid(db_));
  }

  // Moves delta base units of a goods in a warehouse at `value` (< 0: the
  // average); a decrease of batch goods without a batch takes the earliest
  // expiry first, each batch its share of the value.
  std::vector<Alloc> move(const StoredLine& l, qint64 stock, double delta, double value) {
    if (std::fabs(delta) < kEps) return {};
    if (delta > 0) return {moveIn(l, stock, delta, value)};
    return moveOut(l, stock, -delta, value);
  }

  // The row an increase goes to: batch goods without a batch id find their
  // batch by its number and dates or open a new one.
  StockRow receivingRow(const StoredLine& l, qint64 stock) {
    StockRow row;
    if (!isBatchGoods(l.goodsid) || l.goodspc > 0) {
      const qint64 pc = isBatchGoods(l.goodsid) ? l.goodspc : 0;
      if (!rowOf(l, stock, pc, &row)) row = {newRow(l, stock, pc), pc, 0, 0};
      return row;
    }
    Statement st = ServerStatement(db_, QStringLiteral("SELECT id, goodspc, Qty, Total FROM baseGoodsStock WHERE goodsid = ?1 AND "
                                     "stockid = ?2 AND goodspc > 0 AND ph = ?3 AND yxqdate = ?4 ORDER BY id LIMIT 1"));
    st.bind(1, V(l.goodsid)).bind(2, V(stock)).bind(3, l.ph).bind(4, l.yxqdate);
    if (st.step()) return {st.integer(0), st.integer(1), st.real(2), st.real(3)};
    row.id = newRow(l, stock, 0);
    Statement up = ServerStatement(db_, QStringLiteral("UPDATE baseGoodsStock SET goodspc = id WHERE id = ?1"));
    up.bind(1, V(row.id));
    up.step();
    row.goodspc = row.id;
    return row;
  }

  Alloc moveIn(const StoredLine& l, qint64 stock, double delta, double inCost) {
    const StockRow row = receivingRow(l, stock);
    const double cost = inCost >= 0 ? inCost : delta * averageOf(l, stock, row.qty, row.total);
    change(row.id, delta, cost);
    return {row.id, row.goodspc, delta, R4(cost)};
  }

  // The refusal of a movement that needs more than the stock holds. Taken
  // from one batch, it names the batch and also gives the warehouse's whole
  // stock, so the figure is not read as the warehouse's.
  QString shortText(qint64 goods, qint64 stock, qint64 goodspc, double have, double need, const QString& action) {
    const QString where = QStringLiteral("商品[%1]在仓库[%2]").arg(NameOf(db_, "basegoods", goods), NameOf(db_, "baseCK", stock));
    const QString tail = QStringLiteral("，不允许负库存，不能") + action + QStringLiteral("！");
    if (goodspc <= 0)
      return where + QStringLiteral("的库存数量不足（现有库存 %1，需要 %2）").arg(have).arg(need) + tail;
    Statement st = ServerStatement(db_, QStringLiteral("SELECT ifnull((SELECT ph FROM baseGoodsStock WHERE goodsid = ?1 AND goodspc = ?3 AND "
                                     "ifnull(ph, '') <> '' LIMIT 1), ''), ifnull((SELECT sum(Qty) FROM baseGoodsStock WHERE "
                                     "goodsid = ?1 AND stockid = ?2), 0)"));
    st.bind(1, V(goods)).bind(2, V(stock)).bind(3, V(goodspc));
    QString batch;
    double whole = have;
    if (st.step()) {
      batch = st.text(0);
      whole = st.real(1);
    }
    if (batch.isEmpty()) batch = QStringLiteral("无批号，批次 %1").arg(goodspc);
    return where + QStringLiteral("批次[%1]的库存数量不足（该批次现有 %2，需要 %3；仓库共有 %4）")
                       .arg(batch)
                       .arg(have)
                       .arg(need)
                       .arg(whole) +
           tail;
  }

  std::vector<Alloc> moveOut(const StoredLine& l, qint64 stock, double need, double value) {
    std::vector<Alloc> out;
    const double whole = need;
    double valued = 0;
    // the value's share of a part taken; the last part takes what is left of it
    auto share = [&](double take) {
      const double v = need - take < kEps ? value - valued : R4(value * take / whole);
      valued += v;
      return v;
    };
    const bool batch = isBatchGoods(l.goodsid);
    std::vector<StockRow> rows;
    if (batch && l.goodspc <= 0) {
      Statement st = ServerStatement(db_, QStringLiteral("SELECT id, goodspc, Qty, Total FROM baseGoodsStock WHERE goodsid = ?1 AND "
                                       "stockid = ?2 AND Qty > 1e-9 ORDER BY CASE WHEN yxqdate = '' THEN 1 ELSE 0 END, "
                                       "yxqdate, id"));
      st.bind(1, V(l.goodsid)).bind(2, V(stock));
      while (st.step()) rows.push_back({st.integer(0), st.integer(1), st.real(2), st.real(3)});
    } else {
      StockRow row;
      if (rowOf(l, stock, batch ? l.goodspc : 0, &row)) rows.push_back(row);
    }
    double available = 0;
    for (const StockRow& r : rows) available += std::max(0.0, r.qty);
    if (!allowNegative_ && available + kEps < need)
      throw Error(shortText(l.goodsid, stock, batch ? l.goodspc : 0, available, need, QStringLiteral("过账")));
    for (size_t i = 0; i < rows.size() && need > kEps; ++i) {
      const StockRow& r = rows[i];
      const bool last = i + 1 == rows.size();
      const double take = last ? need : std::min(need, std::max(0.0, r.qty));
      if (take <= kEps) continue;
      // at the average, the whole stock takes exactly its amount
      const double cost = value >= 0                        ? share(take)
                          : std::fabs(take - r.qty) < kEps ? r.total
                                                            : take * averageOf(l, stock, r.qty, r.total);
      change(r.id, -take, -cost);
      out.push_back({r.id, r.goodspc, -take, -R4(cost)});
      need -= take;
    }
    if (need > kEps) {  // nothing in stock at all (negative stock allowed)
      const qint64 pc = batch ? std::max<qint64>(l.goodspc, 0) : 0;
      StockRow row;
      if (!rowOf(l, stock, pc, &row)) row = {newRow(l, stock, pc), pc, 0, 0};
      const double cost = value >= 0 ? share(need) : need * averageOf(l, stock, row.qty, row.total);
      change(row.id, -need, -cost);
      out.push_back({row.id, pc, -need, -R4(cost)});
    }
    return out;
  }

  double goodsCostPrice(qint64 goods, qint64 stock) {
    Statement st = ServerStatement(db_, QStringLiteral("SELECT sum(Total), sum(Qty) FROM baseGoodsStock WHERE goodsid = ?1 AND stockid = ?2"));
    st.bind(1, V(goods)).bind(2, V(stock));
    if (st.step() && st.real(1) > kEps) return st.real(0) / st.real(1);
    Statement g = ServerStatement(db_, QStringLiteral("SELECT CostPrice FROM basegoods WHERE id = ?1"));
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

  // The value goods come in at (< 0: the moving average). Bought goods come
  // in at what they cost on the line, goods received free (the gift
  // receipt, a receipt's gift lines at 0) at no value; sales returns at the
  // cost their sale took when the line names its sale line.
  double inValue(const StoredHeader& h, const StoredLine& l) {
    if (h.type == kGiftReceipt) return 0;
    if (h.type == kPurchaseReceipt || h.type == kPurchaseExchange) return std::fabs(l.amount);
    if (PricedIn(h.type)) return std::fabs(l.amount) > kEps ? std::fabs(l.amount) : -1;
    // accepted goods come in at the cost their distribution note took out
    if ((h.type == kSalesReturn || h.type == kRetailReturn || h.type == kAcceptance) && l.sOrderid > 0) {
      Statement st = ServerStatement(db_, QStringLiteral("SELECT costtotal, BaseQty FROM djList WHERE orderid = ?1"));
      st.bind(1, V(l.sOrderid));
      if (st.step() && std::fabs(st.real(1)) > kEps && std::fabs(st.real(0)) > kEps)
        return std::fabs(st.real(0) / st.real(1) * l.baseQty);
    }
    return -1;
  }
  // The value goods leave at (< 0: the moving average). Goods sent back to
  // the supplier leave at what the supplier credits for them, so the stock
  // value falls by what the payable falls.
  double outValue(const StoredHeader& h, const StoredLine& l) {
    if (h.type == kPurchaseReturn || (h.type == kPurchaseExchange && l.itype == 0)) return std::fabs(l.amount);
    return -1;
  }

  // The stock moves of one line of a document being posted; the line keeps
  // its cost (average cost of what went out, price of what came in).
  // `custodyValue` (>= 0): what the partner's custody gave up for the line,
  // at which the goods move (or are bought, or were sold).
  void stockEffects(const StoredHeader& h, const TypeInfo& t, StoredLine& l, qint64 ledgerId, double custodyValue = -1) {
    int dir = t.dir;
    if (dir == 3) dir = l.itype == 0 ? -1 : 1;
    if (h.type == kProcessingCompletion && l.itype == 0) dir = 0;  // the materials were issued before
    if (h.type == kCostAdjustment) return adjustCost(h, l, ledgerId);
    if (h.type == kBatchAdjustment) return moveBatch(h, l, ledgerId);
    if (dir == 0) {
      if (custodyValue < 0) return;
      if (h.type == kBorrowToPurchase || h.type == kConsignInSettlement) return revalueBought(h, l, ledgerId, custodyValue);
      // lent or consigned goods sold: they left the stock when they were
      // handed over; the sale's cost is what they were held at
      const double q = std::fabs(l.qty);
      return lineCost(l, custodyValue, q > kEps ? custodyValue / q : 0, l.goodspc);
    }
    double costSum = 0;
    qint64 pcUsed = l.goodspc;
    auto run = [&](qint64 stock, double delta, double value) {
      if (stock <= 0) throw Error(QStringLiteral("商品[%1]没有指定仓库，不能过账！").arg(NameOf(db_, "basegoods", l.goodsid)));
      for (const Alloc& a : move(l, stock, delta, value)) {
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
      // the price-change transfer brings the goods in at the price typed (a gift line at none)
      const double inAt = h.type == kPriceChangeTransfer ? std::fabs(l.total) : moved;
      costSum = 0;
      run(to, l.baseQty, inAt);
      costSum = moved;
    } else {
      // the purchase exchange's outgoing lines (the first set, negated) leave its outgoing warehouse
      const bool exchangeOut = h.type == 7 && l.itype == 0 && h.out > 0;
      // the distribution note ships from its IntoStock_id (OutStock_id is where the goods go)
      const qint64 stock = l.stock > 0                      ? l.stock
                           : exchangeOut                    ? h.out
                           : h.type == kDistributionNote    ? h.into
                           : dir > 0                        ? (h.into > 0 ? h.into : h.out)
                                                            : (h.out > 0 ? h.out : h.into);
      // the assembly's outgoing lines come negated: its sides go by the line set
      const double delta = t.dir == 3 ? dir * std::fabs(l.baseQty) : dir * l.baseQty;
      run(stock, delta, custodyValue >= 0 ? custodyValue : delta > 0 ? inValue(h, l) : outValue(h, l));
    }
    const double cost = std::fabs(costSum);
    Statement& st = stmt(lineCost_, "UPDATE djList SET costtotal = ?1, costprice = ?2, goodspc = ?3 WHERE orderid = ?4");
    st.reset();
    const double signedCost = l.baseQty < 0 ? -cost : cost;
    st.bind(1, D(R4(signedCost))).bind(2, D(std::fabs(l.qty) > kEps ? R4(cost / std::fabs(l.qty)) : 0));
    st.bind(3, V(pcUsed)).bind(4, V(l.orderid));
    st.step();
  }

  // Goods held for a partner and now bought where they lie (a converted
  // borrow, a consignment-in settlement) are worth from now on what they
  // were bought for, as bought goods are: the stock value of the goods in
  // the warehouse their source line brought them into changes by the line's
  // amount (after discount, before tax) less the value the custody gave up;
  // the quantity stays. The line keeps its amount as its cost.
  void revalueBought(const StoredHeader& h, StoredLine& l, qint64 ledgerId, double drawn) {
    const double bought = std::fabs(l.amount);
    const double q = std::fabs(l.qty);
    lineCost(l, bought, q > kEps ? bought / q : 0, l.goodspc);
    revalueHeld(h, l, ledgerId, R4(bought - drawn));
  }

  // Changes the stock value of borrowed or consigned-in goods where they lie
  // by `delta` (a flow row of quantity 0, which a reversal takes back).
  void revalueHeld(const StoredHeader& h, const StoredLine& l, qint64 ledgerId, double delta) {
    StoredLine at = l;
    const qint64 stock = heldIn(h, at);
    if (stock <= 0 || std::fabs(delta) < kEps) return;
    const qint64 pc = isBatchGoods(l.goodsid) ? at.goodspc : 0;
    StockRow row;
    if (!rowOf(at, stock, pc, &row)) row = {newRow(at, stock, pc), pc, 0, 0};
    change(row.id, 0, delta);
    flow(h, at, ledgerId, stock, Alloc{row.id, pc, 0, delta});
  }

  // The warehouse (and batch, into l.goodspc) that borrowed or consigned
  // goods came into: the source line's, else that of the partner's latest
  // posted document of the handing-over type with the goods; 0 unknown.
  qint64 heldIn(const StoredHeader& h, StoredLine& l) {
    const int handover = h.type == kBorrowToPurchase ? kBorrowIn : kConsignInReceiving;
    Statement st = ServerStatement(db_, l.sOrderid > 0
                          ? QStringLiteral("SELECT CASE WHEN b.IntoStock_id > 0 THEN b.IntoStock_id ELSE a.IntoStock_id END, "
                                           "b.goodspc FROM djList AS b, djindex AS a WHERE a.id = b.id AND b.orderid = ?1")
                          : QStringLiteral("SELECT CASE WHEN b.IntoStock_id > 0 THEN b.IntoStock_id ELSE a.IntoStock_id END, "
                                           "b.goodspc FROM djList AS b, djindex AS a WHERE a.id = b.id AND a.djType = ?2 "
                                           "AND a.dj_state = 2 AND a.isred = 0 AND a.isredword = 0 AND a.wldw_id = ?3 "
                                           "AND b.goodsid = ?4 ORDER BY a.date DESC, a.id DESC LIMIT 1"));
    if (l.sOrderid > 0) st.bind(1, V(l.sOrderid));
    else st.bind(2, V(qint64(handover))).bind(3, V(h.wldw)).bind(4, V(l.goodsid));
    if (!st.step()) return 0;
    if (l.goodspc <= 0) l.goodspc = st.integer(1);
    return st.integer(0);
  }

  void lineCost(const StoredLine& l, double costtotal, double costprice, qint64 goodspc) {
    Statement& st = stmt(lineCost_, "UPDATE djList SET costtotal = ?1, costprice = ?2, goodspc = ?3 WHERE orderid = ?4");
    st.reset();
    st.bind(1, D(R4(costtotal))).bind(2, D(R4(costprice))).bind(3, V(goodspc)).bind(4, V(l.orderid));
    st.step();
  }

  // A cost adjustment: the line's quantity of the goods (and batch) in the
  // warehouse is carried at the new amount from now on; the stock value
  // changes by the new amount less what that quantity was worth, the
  // quantity stays. The line keeps the change as its cost.
  void adjustCost(const StoredHeader& h, StoredLine& l, qint64 ledgerId) {
    const qint64 stock = l.stock > 0 ? l.stock : h.into;
    if (stock <= 0) throw Error(QStringLiteral("商品[%1]没有指定仓库，不能过账！").arg(NameOf(db_, "basegoods", l.goodsid)));
    const double qty = std::fabs(l.baseQty);
    const double target = std::fabs(l.amount);  // the new amount, sent negated
    const qint64 pc = isBatchGoods(l.goodsid) ? l.goodspc : 0;
    StockRow row;
    if (!rowOf(l, stock, pc, &row) || row.qty + kEps < qty)
      throw Error(shortText(l.goodsid, stock, pc, rowOf(l, stock, pc, &row) ? row.qty : 0, qty, QStringLiteral("调价")));
    const double now = std::fabs(row.qty - qty) < kEps ? row.total : R4(qty * row.total / row.qty);
    const double delta = R4(target - now);
    change(row.id, 0, delta);
    flow(h, l, ledgerId, stock, Alloc{row.id, pc, 0, delta});
    lineCost(l, delta, qty > kEps ? target / qty : 0, pc);
  }

  // A batch adjustment: the line's quantity leaves its batch at cost and
  // enters the batch of the new number and dates (found or opened) with
  // that cost, in the same warehouse.
  void moveBatch(const StoredHeader& h, StoredLine& l, qint64 ledgerId) {
    const qint64 stock = l.stock > 0 ? l.stock : h.into;
    if (stock <= 0) throw Error(QStringLiteral("商品[%1]没有指定仓库，不能过账！").arg(NameOf(db_, "basegoods", l.goodsid)));
    const double qty = std::fabs(l.baseQty);
    double cost = 0;
    for (const Alloc& a : move(l, stock, -qty, -1)) {
      flow(h, l, ledgerId, stock, a);
      cost -= a.cost;
    }
    StoredLine to = l;
    to.goodspc = 0;  // found by the new number and dates
    for (const Alloc& a : move(to, stock, qty, cost)) flow(h, to, ledgerId, stock, a);
    lineCost(l, cost, qty > kEps ? cost / qty : 0, l.goodspc);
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
      Statement st = ServerStatement(db_, QStringLiteral("SELECT orderid, goodsid, stockid, goodspc, qty, costtotal, fdwqty FROM baseGoodsFlow "
                                       "WHERE billid = ?1 AND kind = '' ORDER BY id"));
      st.bind(1, V(id));
      while (st.step())
        flows.push_back({st.integer(0), st.integer(1), st.integer(2), st.integer(3), st.real(4), st.real(5), st.real(6)});
    }
    for (const F& f : flows) {
      Statement row = ServerStatement(db_, QStringLiteral("SELECT id, Qty FROM baseGoodsStock WHERE goodsid = ?1 AND stockid = ?2 AND goodspc = ?3 "
                                        "ORDER BY id LIMIT 1"));
      row.bind(1, V(f.goods)).bind(2, V(f.stock)).bind(3, V(f.pc));
      qint64 rowId = 0;
      double have = 0;
      if (row.step()) {
        rowId = row.integer(0);
        have = row.real(1);
      } else {
        Statement ins = ServerStatement(db_, QStringLiteral("INSERT INTO baseGoodsStock(goodsid, stockid, goodspc) VALUES(?1, ?2, ?3)"));
        ins.bind(1, V(f.goods)).bind(2, V(f.stock)).bind(3, V(f.pc));
        ins.step();
        rowId = sqlite3_last_insert_rowid(db_);
      }
      if (f.qty > 0 && !allowNegative_ && have + kEps < f.qty)
        throw Error(shortText(f.goods, f.stock, f.pc, have, f.qty, QStringLiteral("红冲")));
      Statement up = ServerStatement(db_, QStringLiteral("UPDATE baseGoodsStock SET Qty = Qty - ?1, Total = Total - ?2, price = CASE WHEN "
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
  // cost, what goes out at the average of what the partner holds. A kind
  // with a flow kind also keeps each change in the stock ledger (below).
  // Returns, for a posting that takes goods out of the custody, the value
  // taken out (-1 when the line moves no custody).
  double custodyEffects(const StoredHeader& h, const StoredLine& l, int sign, qint64 ledgerId) {
    // bounded: taking more than the partner holds is refused
    struct Custody {
      int type;
      const char* kind;
      int dir;
      bool bounded = false;
      const char* flowKind = nullptr;
    };
    static const Custody kCustody[] = {
        {35, "借进", 1, false, "jj"}, {36, "借进", -1, true, "jj"}, {37, "借进", -1, true, "jj"},
        {38, "借出", 1, false, "jc"}, {39, "借出", -1, true, "jc"}, {40, "借出", -1, true, "jc"},
        {43, "委托", 1, false, "wtkc"}, {47, "委托", -1, true, "wtkc"}, {44, "委托", -1, true, "wtkc"},
        {45, "受托", 1, false, "stkc"}, {48, "受托", -1, true, "stkc"}, {46, "受托", -1, true, "stkc"},
        {53, "委外", 1, false, "ww"}, {54, "委外", -1, true, "ww"}, {55, "委外", -1, true, "ww"}, {49, "委托", 0, true},
        {50, "受托", 0, true},
    };
    const Custody* c = nullptr;
    for (const Custody& k : kCustody)
      if (k.type == h.type) c = &k;
    if (!c || h.wldw <= 0) return -1;
    if (h.type == kProcessingCompletion && l.itype != 0) return -1;  // the finished goods were never out
    const QString kind = QString::fromUtf8(c->kind);
    if (c->dir == 0) {
      revalueCustody(h, l, kind, sign, ledgerId);
      return -1;
    }
    const double delta = c->dir * sign * l.baseQty;
    if (std::fabs(delta) < kEps) return -1;
    Statement row = ServerStatement(db_, QStringLiteral("SELECT id, qty, total FROM baseOtherStock WHERE itype = ?1 AND wldw_id = ?2 AND "
                                      "goodsid = ?3 ORDER BY id LIMIT 1"));
    row.bind(1, kind).bind(2, V(h.wldw)).bind(3, V(l.goodsid));
    qint64 rowId = 0;
    double qty = 0, total = 0;
    if (row.step()) {
      rowId = row.integer(0);
      qty = row.real(1);
      total = row.real(2);
    } else {
      Statement ins = ServerStatement(db_, QStringLiteral("INSERT INTO baseOtherStock(itype, wldw_id, goodsid) VALUES(?1, ?2, ?3)"));
      ins.bind(1, kind).bind(2, V(h.wldw)).bind(3, V(l.goodsid));
      ins.step();
      rowId = sqlite3_last_insert_rowid(db_);
    }
    if (c->bounded && sign > 0 && delta < 0 && qty + delta < -kEps)
      throw Error(QStringLiteral("商品[%1]在往来单位[%2]的%3数量不足（现有 %4，需要 %5），不能过账！")
                      .arg(NameOf(db_, "basegoods", l.goodsid), NameOf(db_, "baseWLDW", h.wldw), kind)
                      .arg(qty)
                      .arg(-delta));
    double value = 0;
    if (delta > 0) {
      // goods received from the partner are held at their line amount; goods
      // handed over out of a warehouse at the cost they left it at, nothing
      // for goods of no value
      const bool fromPartner = h.type == kBorrowIn || h.type == kConsignInReceiving;
      Statement cost = ServerStatement(db_, QStringLiteral("SELECT costtotal, Total FROM djList WHERE orderid = ?1"));
      cost.bind(1, V(l.orderid));
      if (cost.step())
        value = !fromPartner || std::fabs(cost.real(0)) > kEps ? std::fabs(cost.real(0)) : std::fabs(cost.real(1));
    } else if (std::fabs(qty) > kEps) {
      value = std::fabs(-delta) >= std::fabs(qty) - kEps ? -total : total / qty * delta;
    }
    if (sign < 0 && c->flowKind) {
      // a reversal takes back exactly the value its document moved
      Statement moved = ServerStatement(db_, QStringLiteral("SELECT count(*), ifnull(sum(total), 0) FROM baseGoodsFlow WHERE orderid = ?1 AND "
                                          "kind = ?2 AND billid <> ?3"));
      moved.bind(1, V(l.orderid)).bind(2, QLatin1String(c->flowKind)).bind(3, V(ledgerId));
      if (moved.step() && moved.integer(0) > 0) value = -moved.real(1);
    }
    Statement up = ServerStatement(db_, QStringLiteral("UPDATE baseOtherStock SET qty = qty + ?1, total = round(total + ?2, 4), "
                                     "costtotal = round(total + ?2, 4) WHERE id = ?3"));
    up.bind(1, D(delta)).bind(2, D(value)).bind(3, V(rowId));
    up.step();
    if (c->flowKind) custodyFlow(h, l, ledgerId, QLatin1String(c->flowKind), delta, value);
    return delta < 0 ? R4(std::fabs(value)) : -1;
  }

  // A change of what a partner holds as a move of the stock ledger under
  // the kind's flow kind ("ww": what fnGetInitStockGoods 'wwqty' and
  // 'wwtotal' sum before a date; "jj", "jc": borrowed, lent; "wtkc",
  // "stkc": consigned out and in, read back only by reversals, as the
  // balance function and the consignment reports count the consignment
  // documents themselves), of no warehouse, with the partner.
  void custodyFlow(const StoredHeader& h, const StoredLine& l, qint64 ledgerId, const QString& kind, double qty, double value) {
    Statement st = ServerStatement(db_, QStringLiteral("INSERT INTO baseGoodsFlow(billid, orderid, djType, date, kind, goodsid, stockid, goodspc, "
                                     "wldw_id, qty, total, costtotal, fdwqty) VALUES(?1, ?2, ?3, ?4, ?5, ?6, 0, 0, ?7, ?8, "
                                     "round(?9, 4), round(?9, 4), 0)"));
    st.bind(1, V(ledgerId)).bind(2, V(l.orderid)).bind(3, V(h.type)).bind(4, h.date).bind(5, kind).bind(6, V(l.goodsid));
    st.bind(7, V(h.wldw)).bind(8, D(qty)).bind(9, D(value));
    st.step();
  }

  // A price adjustment: the value of what the partner holds of the goods
  // changes by the line's amount (of either sign), and so does the value of
  // consigned-in goods in the warehouse they came into; the quantity stays.
  // Goods the partner does not hold cannot be re-priced.
  void revalueCustody(const StoredHeader& h, const StoredLine& l, const QString& kind, int sign, qint64 ledgerId) {
    Statement row = ServerStatement(db_, QStringLiteral("SELECT id, qty FROM baseOtherStock WHERE itype = ?1 AND wldw_id = ?2 AND goodsid = ?3 "
                                      "ORDER BY id LIMIT 1"));
    row.bind(1, kind).bind(2, V(h.wldw)).bind(3, V(l.goodsid));
    if (!row.step() || row.real(1) <= kEps)
      throw Error(QStringLiteral("往来单位[%1]没有%2商品[%3]，不能调价！")
                      .arg(NameOf(db_, "baseWLDW", h.wldw), kind, NameOf(db_, "basegoods", l.goodsid)));
    Statement up = ServerStatement(db_, QStringLiteral("UPDATE baseOtherStock SET total = round(total + ?1, 4), costtotal = round(total + ?1, 4) "
                                     "WHERE id = ?2"));
    up.bind(1, D(l.total * sign)).bind(2, V(row.integer(0)));
    up.step();
    // the custody's value changed: the ledger keeps the change as the other changes of the kind
    custodyFlow(h, l, ledgerId, kind == QStringLiteral("委托") ? QStringLiteral("wtkc") : QStringLiteral("stkc"), 0, l.total * sign);
    // goods consigned in lie in the own warehouse at what the custody holds them at
    if (kind == QStringLiteral("受托") && sign > 0) revalueHeld(h, l, ledgerId, R4(l.total));
  }

  // The documents that take goods out of a partner's custody: returns,
  // conversions and settlements. Their stock moves (or their cost) follow
  // the custody's value, so the two never part: goods given back leave the
  // stock at what they were held at, goods taken back come in at it, goods
  // bought where they lie are revalued from it, goods sold cost it.
  static bool TakesBackCustody(int type) {
    static const QSet<int> kTaking = {36, 37, 39, 40, 44, 46, 47, 48, 54};
    return kTaking.contains(type);
  }

  // The documents that draw on what a source line handed over: together
  // they never take more than the line's quantity.
  static bool DrawsOnSource(int type) {
    static const QSet<int> kDrawing = {36, 37, 39, 40, 44, 46, 47, 48, 54, kAcceptance};
    return kDrawing.contains(type);
  }

  void checkOutstanding(const StoredHeader& h, const StoredLine& l) {
    if (!DrawsOnSource(h.type)) return;
    Statement open = ServerStatement(db_, QStringLiteral("SELECT BaseQty - toBaseQty FROM djList WHERE orderid = ?1"));
    open.bind(1, V(l.sOrderid));
    const double left = open.step() ? open.real(0) : 0.0;
    if (l.baseQty > left + kEps)
      throw Error(QStringLiteral("商品[%1]超过了原单据未完成的数量（未完成 %2，本单 %3），不能过账！")
                      .arg(NameOf(db_, "basegoods", l.goodsid))
                      .arg(std::max(left, 0.0))
                      .arg(l.baseQty));
  }

  void sourceOrder(const StoredLine& l, int sign) {
    Statement up = ServerStatement(db_, QStringLiteral(
                          "UPDATE djList SET toQty = toQty + ?1, toBaseQty = toBaseQty + ?2, isOver = CASE WHEN isOver = 2 "
                          "THEN 2 WHEN toBaseQty + ?2 >= BaseQty - 1e-9 THEN 1 ELSE 0 END WHERE orderid = ?3"));
    up.bind(1, D(l.qty * sign)).bind(2, D(l.baseQty * sign)).bind(3, V(l.sOrderid));
    up.step();
    Statement head = ServerStatement(db_, QStringLiteral(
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
    Statement ins = ServerStatement(db_, buy ? QStringLiteral("INSERT INTO baseGoodsPrice(wldw_id, goodsid, unitid, buyprice, discount, buydate) "
                                            "VALUES(?1, ?2, ?3, ?4, ?5, ?6)")
                           : QStringLiteral("INSERT INTO baseGoodsPrice(wldw_id, goodsid, unitid, saleprice, discount, saledate) "
                                            "VALUES(?1, ?2, ?3, ?4, ?5, ?6)"));
    ins.bind(1, V(h.wldw)).bind(2, V(l.goodsid)).bind(3, V(l.unitid)).bind(4, D(l.price));
    ins.bind(5, D(l.discount > 0 ? l.discount : 1)).bind(6, h.date);
    ins.step();
  }

  void settle(const StoredLine& l, int sign) {
    Statement up = ServerStatement(db_, QStringLiteral("UPDATE djindex SET sfkTotalLj = sfkTotalLj + ?1 WHERE id = ?2"));
    up.bind(1, D(R4(l.total * sign))).bind(2, V(l.sId));
    up.step();
  }

  void bookingRow(const StoredHeader& h, qint64 km, double amount) {
    if (km <= 0 || std::fabs(amount) < kEps) return;
    Statement& st = stmt(booking_, "INSERT INTO djKmDetail(id, km_id, type, dbTotal, LendTotal, dj_state, date, wldw_id, "
                                   "jsr_id, dep_id, czy_id, comment) SELECT ?1, ?2, ?3, ?4, ?5, 2, ?6, ?7, ?8, ?9, czy_id, '' "
                                   "FROM djindex WHERE id = ?1");
    st.reset();
    st.bind(1, V(h.id)).bind(2, V(km)).bind(3, V(kBookingRow)).bind(4, D(R4(std::max(amount, 0.0))));
    st.bind(5, D(R4(std::max(-amount, 0.0)))).bind(6, h.date).bind(7, V(h.wldw)).bind(8, V(h.jsr)).bind(9, V(h.dep));
    st.step();
  }

  qint64 interfaceAccount(const char* name) {
    Statement st = ServerStatement(db_, QStringLiteral("SELECT km_id FROM baseKMInterface WHERE name = ?1"));
    st.bind(1, QString::fromUtf8(name));
    return st.step() ? st.integer(0) : 0;
  }

  // A voucher books each line as entered (debit Total, credit
  // discounttotal); a line naming a partner on the receivable, payable or
  // advance accounts moves that partner's balance.
  void bookVoucher(const StoredHeader& h, const std::vector<StoredLine>& lines, int sign, qint64 ledgerId) {
    const qint64 ys = interfaceAccount("应收款合计"), yf = interfaceAccount("应付款合计"),
                 yushou = interfaceAccount("预收账款"), yufu = interfaceAccount("预付账款");
    double debit = 0, credit = 0;
    for (const StoredLine& l : lines) {
      if (l.goodsid > 0 || l.km <= 0) continue;
      debit += l.total;
      credit += l.credit;
      if (sign > 0) {
        bookingRow(h, l.km, l.total);
        bookingRow(h, l.km, -l.credit);
      }
      if (l.dw <= 0) continue;
      const double net = (l.total - l.credit) * sign;  // debit raises what is owed to us
      if (l.km == ys) arap(h, ledgerId, l.dw, net, 0, 0, 0);
      else if (l.km == yf) arap(h, ledgerId, l.dw, 0, -net, 0, 0);
      else if (l.km == yushou) arap(h, ledgerId, l.dw, 0, 0, -net, 0);
      else if (l.km == yufu) arap(h, ledgerId, l.dw, 0, 0, 0, net);
    }
    if (std::llround(debit * 10000) != std::llround(credit * 10000))
      throw Error(QStringLiteral("本张凭证中借贷不等，不能继续过账！"));
  }

  void book(const StoredHeader& h, const std::vector<StoredLine>& lines) {
    const Booking* b = nullptr;
    for (const Booking& k : kBookings)
      if (k.type == h.type) b = &k;
    if (!b) return;
    double sum = 0;
    for (const StoredLine& l : lines) {
      if (l.goodsid > 0 || l.km <= 0) continue;
      bookingRow(h, l.km, b->lineSide * l.total);
      sum += l.total;
    }
    if (b->headerAccount) bookingRow(h, h.sfkKm, -b->lineSide * sum);
    if (b->counter) bookingRow(h, interfaceAccount(b->counter), -b->lineSide * sum);
  }

  void arap(const StoredHeader& h, qint64 ledgerId, qint64 partner, double ys, double yf, double yushou, double yufu) {
    if (partner <= 0 || (ys == 0 && yf == 0 && yushou == 0 && yufu == 0)) return;
    Statement up = ServerStatement(db_, QStringLiteral("UPDATE baseWLDW SET ystotal = ystotal + ?1, yftotal = yftotal + ?2, "
                                     "yushoutotal = yushoutotal + ?3, yufutotal = yufutotal + ?4 WHERE id = ?5"));
    up.bind(1, D(R4(ys))).bind(2, D(R4(yf))).bind(3, D(R4(yushou))).bind(4, D(R4(yufu))).bind(5, V(partner));
    up.step();
    // the row names the document's employee too: his balances are the sums of his rows
    if (h.jsr > 0) {
      Statement zy = ServerStatement(db_, QStringLiteral("UPDATE baseZY SET ystotal = ifnull(ystotal, 0) + ?1, yftotal = ifnull(yftotal, 0) + ?2, "
                                       "yushoutotal = ifnull(yushoutotal, 0) + ?3, yufutotal = ifnull(yufutotal, 0) + ?4 WHERE id = ?5"));
      zy.bind(1, D(R4(ys))).bind(2, D(R4(yf))).bind(3, D(R4(yushou))).bind(4, D(R4(yufu))).bind(5, V(h.jsr));
      zy.step();
    }
    Statement ins = ServerStatement(db_, QStringLiteral("INSERT INTO djArapFlow(billid, djType, date, wldw_id, zy_id, ystotal, yftotal, "
                                      "yushoutotal, yufutotal) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)"));
    ins.bind(1, V(ledgerId)).bind(2, V(h.type)).bind(3, h.date).bind(4, V(partner)).bind(5, V(h.jsr));
    ins.bind(6, D(R4(ys))).bind(7, D(R4(yf))).bind(8, D(R4(yushou))).bind(9, D(R4(yufu)));
    ins.step();
  }

  // What the document's settlement rows (type 1) moved through the
  // interface account `name`: paid out (LendTotal) less received (dbTotal).
  double paidThrough(qint64 id, const char* name) {
    Statement st = ServerStatement(db_, QStringLiteral("SELECT ifnull(sum(d.LendTotal - d.dbTotal), 0) FROM djKmDetail AS d JOIN "
                                     "baseKMInterface AS i ON i.km_id = d.km_id WHERE d.id = ?1 AND d.type = 1 AND "
                                     "i.name = ?2"));
    st.bind(1, V(id)).bind(2, QString::fromUtf8(name));
    return st.step() ? st.real(0) : 0.0;
  }

  // A goods document moves its partner's balance by its amount after the
  // discount less the money settled on it, both in the document's
  // direction: a sale raises the receivable by what is not received, a
  // sales return lowers it by what is not paid back; a receipt raises the
  // payable by what is not paid, a purchase return lowers it by what the
  // supplier does not refund. Money settled through the advance accounts
  // uses up the advance instead of the cash.
  void partnerEffects(const StoredHeader& h, const TypeInfo& t, int sign, qint64 ledgerId) {
    // labour owed to the settling partner: what was not paid at once
    if (h.type == kLabourExpense)
      return arap(h, ledgerId, h.yfwldw > 0 ? h.yfwldw : h.wldw, 0, (h.total - h.sfk) * sign, 0, 0);
    if (h.type == 4) return arap(h, ledgerId, h.wldw, 0, 0, h.sfk * sign, 0);
    if (h.type == 8) return arap(h, ledgerId, h.wldw, 0, 0, 0, h.sfk * sign);
    if (h.type == 21 || h.type == 22) return settlingEffects(h, t, sign, ledgerId);
    if (t.side) {
      double amount;
      if (h.type >= 28 && h.type <= 31) amount = h.total * t.sign;
      // a settlement's expenses are deducted from what is due
      else if (h.type == kConsignOutSettlement || h.type == kConsignInSettlement)
        amount = (h.total - h.yfTotal - h.sfk) * t.sign;
      else amount = (h.total - h.youhui - h.sfk) * t.sign;
      amount *= sign;
      if (t.side == 's') {
        const double advanceUsed = -paidThrough(h.id, "预收账款");  // received from the advance
        arap(h, ledgerId, h.wldw, amount, 0, -advanceUsed * sign, 0);
      } else {
        const double advanceUsed = paidThrough(h.id, "预付账款");
        arap(h, ledgerId, h.wldw, 0, amount, 0, -advanceUsed * sign);
      }
    }
    if (h.type == 5 && h.yfwldw > 0) arap(h, ledgerId, h.yfwldw, 0, (h.yfTotalSum - h.yfTotal) * sign, 0, 0);
  }

  // A receipt lowers the receivable (a payment the payable) by its amount,
  // discount included; with the advance flag only by what it settled, the
  // rest becoming an advance received (paid).
  void settlingEffects(const StoredHeader& h, const TypeInfo& t, int sign, qint64 ledgerId) {
    double settled = 0;
    Statement st = ServerStatement(db_, QStringLiteral("SELECT ifnull(sum(Total), 0) FROM djList WHERE id = ?1 AND km_id = 0 AND s_id > 0"));
    st.bind(1, V(h.id));
    if (st.step()) settled = st.real(0);
    const double balance = (h.hhlx ? settled : h.total) * t.sign * sign;
    const double advance = h.hhlx ? (h.total - settled) * sign : 0.0;
    if (t.side == 's') arap(h, ledgerId, h.wldw, balance, 0, advance, 0);
    else arap(h, ledgerId, h.wldw, 0, balance, 0, advance);
  }

  Statement& stmt(std::unique_ptr<Statement>& holder, const char* sql) {
    if (holder) return *holder;
    const QString text = QString::fromLatin1(sql);
    if (StatementCache* cache = StatementCache::of(db_)) holder = std::make_unique<Statement>(*cache, text);
    else holder = std::make_unique<Statement>(db_, text);
    return *holder;
  }

  sqlite3* db_;
  bool allowNegative_ = false;
  QHash<qint64, bool> batch_;
  std::unique_ptr<Statement> booking_, findRow_, updRow_, insRow_, flow_, lineCost_, unitPrice_, partnerPrice_;
};

}  // namespace

void ApplyEffects(sqlite3* db, qint64 id, int sign, qint64 ledgerId) { Poster(db).apply(id, sign, ledgerId); }

}  // namespace tovrin::server::bills::detail
