// Saving a document: the request is checked, completed and stored in named
// steps (rights, retry, the document saved again, header, lines, number,
// rows, accounts), then posted when asked.
#include <sqlite3.h>

#include <QSet>
#include <cmath>

#include "appserver/ClientValues.h"
#include "appserver/procs/PeriodProcs.h"
#include "appserver/service/BillPoster.h"
#include "appserver/service/BillService.h"
#include "appserver/service/ContractDeposit.h"
#include "appserver/service/BillSupport.h"
#include "appserver/service/Invoicing.h"
#include "appserver/service/Settlement.h"
#include "common/Error.h"
#include "platform/data/DataSet.h"

namespace tovrin::server::bills {

using namespace detail;

namespace {

using Row = std::vector<Value>;  // aligned with the djList columns
constexpr int kInquiryType = 64, kQuotationType = 65;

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
      row[i] = ColumnValue(c, raw, false, QStringLiteral("第%1行").arg(r + 1));
    }
    out.rows.push_back(std::move(row));
  }
  return out;
}

double RowNum(const Row& r, int ix) { return ix >= 0 && !r[ix].isNull() ? r[ix].toDouble() : 0.0; }
qint64 RowInt(const Row& r, int ix) { return ix >= 0 && !r[ix].isNull() ? qint64(std::llround(r[ix].toDouble())) : 0; }

// The djList columns the save completes.
struct LineIndexes {
  int goods, qty, base, rate, unit, stock, order, jb, tax, djState, rowNo, id, sId, sOrder, code, name, costMode, disc,
      discPrice, discTotal, taxPrice, price, lineTotal, km;
  explicit LineIndexes(const Catalog& c)
      : goods(LineIx(c, "goodsid")), qty(LineIx(c, "qty")), base(LineIx(c, "BaseQty")), rate(LineIx(c, "rate")),
        unit(LineIx(c, "unitid")), stock(LineIx(c, "IntoStock_id")), order(LineIx(c, "orderid")), jb(LineIx(c, "jbdwqty")),
        tax(LineIx(c, "taxTotalSum")), djState(LineIx(c, "dj_state")), rowNo(LineIx(c, "rowno")), id(LineIx(c, "id")),
        sId(LineIx(c, "s_id")), sOrder(LineIx(c, "s_orderid")), code(LineIx(c, "code")), name(LineIx(c, "fullname")),
        costMode(LineIx(c, "costmode")), disc(LineIx(c, "discount")), discPrice(LineIx(c, "discountprice")),
        discTotal(LineIx(c, "discounttotal")), taxPrice(LineIx(c, "taxprice")), price(LineIx(c, "Price")),
        lineTotal(LineIx(c, "Total")), km(LineIx(c, "km_id")) {}
};

// The document a save replaces (a draft, or a posted order being changed).
struct OldDocument {
  qint64 id = 0;
  qint64 recId = 0;
  bool posted = false;
  QSet<qint64> lineIds;
  int approvals[4] = {0, 0, 0, 0};
};

class BillStore {
 public:
  BillStore(sqlite3* db, const SaveRequest& rq) : db_(db), rq_(rq), cat_(Columns(db)), ix_(cat_) {}

  qint64 save() {
    resolveType();
    checkRights();
    const QString requestKey = rq_.header.value(QStringLiteral("RequestKey")).trimmed();
    if (qint64 prior = priorAnswer(requestKey); prior > 0) return prior;
    readOldDocument();
    checkApprovals();
    readHeader();
    if (rq_.post) procs::CheckPostingDate(db_, date_);
    checkPartnerAndWarehouses();
    readLineSets();
    completeLines();
    checkHasLines();
    checkSettlement();
    checkInvoicing();
    assignNumber();
    stampHeader();
    const qint64 id = old_.id > 0 ? updateHeader() : insertHeader();
    insertLines(id);
    insertAccounts(id);
    if (rq_.post) ApplyEffects(db_, id, 1, id);
    if (type_ == kGiftContract) SaveContractDeposit(db_, id, rq_);
    rememberRequest(requestKey, id);
    return id;
  }

 private:
  void resolveType() {
    type_ = int(Int(rq_.header.value(QStringLiteral("djType"))));
    ti_ = FindType(type_);
    if (!ti_) throw Error(QStringLiteral("单据类型[%1]不正确，不能保存").arg(rq_.header.value(QStringLiteral("djType"))));
    caption_ = QString::fromUtf8(ti_->caption);
  }

  void checkRights() {
    if (!rq_.checkRights) return;
    const QString module = QString::number(ti_->module);
    const QString action = module + (rq_.post ? QStringLiteral("01") : QStringLiteral("02"));
    if (!HasRight(db_, rq_.operatorId, module) || !HasRight(db_, rq_.operatorId, action))
      throw Error(QStringLiteral("您没有执行该操作的权限!"));
  }

  // A retried request gives the first answer.
  qint64 priorAnswer(const QString& requestKey) {
    if (requestKey.isEmpty()) return 0;
    Statement st = ServerStatement(db_, QStringLiteral("SELECT k.billid FROM sysRequestKey AS k JOIN djindex AS d ON d.id = k.billid "
                                     "WHERE k.reqkey = ?1 AND k.czy_id = ?2"));
    st.bind(1, requestKey).bind(2, rq_.operatorId);
    return st.step() ? st.integer(0) : 0;
  }

  void rememberRequest(const QString& requestKey, qint64 id) {
    if (requestKey.isEmpty()) return;
    Statement st = ServerStatement(db_, QStringLiteral("INSERT OR REPLACE INTO sysRequestKey(reqkey, czy_id, billid, created) VALUES(?1, ?2, ?3, ?4)"));
    st.bind(1, requestKey).bind(2, rq_.operatorId).bind(3, V(id)).bind(4, now_);
    st.step();
  }

  // The document being saved again: another operator's draft takes the
  // right to change drafts of others; an approved draft is only posted; a
  // posted document is saved again only as an order nothing was received
  // against.
  void readOldDocument() {
    old_.id = Int(rq_.header.value(QStringLiteral("OldBillid")));
    old_.recId = Int(rq_.operatorId);
    if (old_.id <= 0) return;
    Statement st = ServerStatement(db_, QStringLiteral("SELECT dj_state, djType, rec_id, inputid2, inputid3, inputid4, inputid5, isOver FROM "
                                     "djindex WHERE id = ?1"));
    st.bind(1, V(old_.id));
    if (!st.step()) throw Error(QStringLiteral("要保存的单据已不存在，可能已被其他操作员删除或过账，请重新录入！"));
    const int state = int(st.integer(0));
    if (int(st.integer(1)) != type_) throw Error(QStringLiteral("要保存的单据不是%1，不能保存").arg(caption_));
    // an inquiry or quotation stopped on its list page is not changed any more
    if ((type_ == kInquiryType || type_ == kQuotationType) && st.integer(7) == 2)
      throw Error(QStringLiteral("%1已经停用，不能修改").arg(caption_));
    old_.recId = st.integer(2) > 0 ? st.integer(2) : old_.recId;
    bool approved = false;
    for (int i = 0; i < 4; ++i) {
      old_.approvals[i] = int(st.integer(3 + i));
      approved = approved || old_.approvals[i] > 0;
    }
    if (state == 1 && old_.recId != Int(rq_.operatorId) && rq_.checkRights &&
        !HasRight(db_, rq_.operatorId, QStringLiteral("6004")))
      throw Error(QStringLiteral("这张草稿是其他操作员制作的，您没有修改他人草稿的权限！"));
    if (state == 1 && approved && !rq_.post) throw Error(QStringLiteral("这张草稿已经开始审核，不能再修改，只能过账！"));
    if (state == 2) {
      old_.posted = true;
      Statement moved = ServerStatement(db_, QStringLiteral("SELECT 1 FROM djList WHERE id = ?1 AND abs(toQty) > 1e-9 LIMIT 1"));
      moved.bind(1, V(old_.id));
      if (!IsOrderType(type_) || moved.step()) throw Error(QStringLiteral("这张%1已经过账，不能再次保存！").arg(caption_));
      if (!rq_.post) throw Error(QStringLiteral("这张%1已经过账，不能存为草稿！").arg(caption_));
    }
    Statement ids = ServerStatement(db_, QStringLiteral("SELECT orderid FROM djList WHERE id = ?1"));
    ids.bind(1, V(old_.id));
    while (ids.step()) old_.lineIds.insert(ids.integer(0));
  }

  // Approval levels must be complete before posting.
  void checkApprovals() {
    if (!rq_.post) return;
    Statement st = ServerStatement(db_, QStringLiteral("SELECT inputnum FROM sysdjb WHERE id = ?1"));
    st.bind(1, V(type_));
    const int levels = st.step() ? int(st.integer(0)) : 1;
    for (int lv = 2; lv <= std::min(levels, 5); ++lv)
      if (old_.approvals[lv - 2] <= 0 && !old_.posted)
        throw Error(QStringLiteral("这张单据采用分级审核，现在还没有审核完，不能过账！"));
  }

  int headIx(const char* name) const {
    for (size_t i = 0; i < cat_.header.size(); ++i)
      if (cat_.header[i].name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return int(i);
    return -1;
  }
  qint64 headInt(const char* name) const {
    const int i = headIx(name);
    return i < 0 || head_[i].isNull() ? qint64(0) : qint64(std::llround(head_[i].toDouble()));
  }
  void setHead(const char* name, const Value& v) {
    const int i = headIx(name);
    if (i >= 0) head_[i] = v;
  }

  // The header values the client may give. The document's date is the
  // day it is booked on: a document without one, or with a date that is no
  // day of the bounded calendar, is refused.
  void readHeader() {
    head_.assign(cat_.header.size(), Value());
    for (size_t i = 0; i < cat_.header.size(); ++i) {
      const Column& c = cat_.header[i];
      if (ServerOwnedHeader(c.name.toLower()) || !rq_.header.contains(c.name)) continue;
      head_[i] = ColumnValue(c, rq_.header.value(c.name), true, QStringLiteral("单据表头"));
    }
    const int ixDate = headIx("date");
    const QString caption = QStringLiteral("单据日期");
    date_ = ClientDate(head_[ixDate].isNull() ? QString() : head_[ixDate].toString(), caption, {}, true);
    if (date_.isEmpty()) throw Error(QStringLiteral("请输入单据日期，[%1]为空的单据不能保存！").arg(caption));
    head_[ixDate] = Value(date_);
  }

  // A record the document names: none (0), or a record of its table that
  // is no class; `what` names its kind, `prefix` the line.
  void checkRecord(const char* table, qint64 id, const QString& what, const QString& prefix = {}) {
    if (id == 0) return;
    const TreeRecord r = id > 0 ? RecordOf(db_, table, id) : TreeRecord{};
    if (!r.found) throw Error(QStringLiteral("%1%2[%3]不存在，不能保存！").arg(prefix, what).arg(id));
    if (r.isClass) throw Error(QStringLiteral("%1[%2]是%3类别，不能保存！").arg(prefix, r.name, what));
  }

  void checkPartnerAndWarehouses() {
    partner_ = headInt("wldw_id");
    if (NeedsPartner(type_) && partner_ <= 0)
      throw Error(QStringLiteral("请选择往来单位，%1没有往来单位不能保存！").arg(caption_));
    const QString partner = QStringLiteral("往来单位"), warehouse = QStringLiteral("仓库");
    checkRecord("baseWLDW", partner_, partner);
    checkRecord("baseWLDW", headInt("yfwldw_id"), partner);
    for (const char* k : {"IntoStock_id", "OutStock_id"}) checkRecord("baseCK", headInt(k), warehouse);
    checkRecord("baseZY", headInt("jsr_id"), QStringLiteral("经手人"));
    checkRecord("baseBM", headInt("dep_id"), QStringLiteral("部门"));
  }

  void readLineSets() {
    const bool keepIds = old_.id > 0;
    set1_ = ReadLines(cat_, rq_.lines, 0, keepIds);
    set2_ = ReadLines(cat_, rq_.lines2, 1, keepIds);
  }

  // Goods lines take the goods' code, name and cost mode, the base unit
  // when none is named, the unit's rate, and the figures a packet leaves
  // out (no discount, no tax); a goods document's line names a warehouse.
  void completeGoodsLine(Row& r, int rowNo) {
    const qint64 goods = RowInt(r, ix_.goods);
    goodsSt_.reset();
    goodsSt_.bind(1, V(goods));
    if (!goodsSt_.step()) throw Error(QStringLiteral("第%1行的商品[%2]不存在，不能保存！").arg(rowNo).arg(goods));
    if (goodsSt_.integer(3) > 0)
      throw Error(QStringLiteral("第%1行的[%2]是商品类别，不能保存！").arg(rowNo).arg(goodsSt_.text(1)));
    auto empty = [&](int ix) { return ix >= 0 && (r[ix].isNull() || r[ix].toString().isEmpty()); };
    if (empty(ix_.code)) r[ix_.code] = Value(goodsSt_.text(0));
    if (empty(ix_.name)) r[ix_.name] = Value(goodsSt_.text(1));
    if (ix_.costMode >= 0) r[ix_.costMode] = V(goodsSt_.integer(2));
    // the line's unit is one of its goods' units (none: the base unit)
    qint64 unit = RowInt(r, ix_.unit);
    double unitRate = 0;
    if (unit == 0) {
      baseUnitSt_.reset();
      baseUnitSt_.bind(1, V(goods));
      if (baseUnitSt_.step()) unit = baseUnitSt_.integer(0);
      if (ix_.unit >= 0) r[ix_.unit] = V(unit);
    }
    if (unit != 0) {
      unitSt_.reset();
      unitSt_.bind(1, V(unit)).bind(2, V(goods));
      if (!unitSt_.step())
        throw Error(QStringLiteral("第%1行的单位[%2]不是商品[%3]的单位，不能保存！").arg(rowNo).arg(unit).arg(goodsSt_.text(1)));
      unitRate = unitSt_.real(0);
    }
    double rate = RowNum(r, ix_.rate);
    if (rate <= 0) {
      rate = unitRate > 0 ? unitRate : 1.0;
      if (ix_.rate >= 0) r[ix_.rate] = D(rate);
    }
    const double qty = RowNum(r, ix_.qty);
    if (ix_.base >= 0 && RowNum(r, ix_.base) == 0) r[ix_.base] = D(qty * rate);
    auto missing = [&](int ix) { return ix >= 0 && r[ix].isNull(); };
    if (missing(ix_.disc)) r[ix_.disc] = D(1);
    const double disc = RowNum(r, ix_.disc);
    if (missing(ix_.discPrice)) r[ix_.discPrice] = D(R4(RowNum(r, ix_.price) * disc));
    if (missing(ix_.discTotal)) r[ix_.discTotal] = D(R4(RowNum(r, ix_.lineTotal) * disc));
    if (missing(ix_.taxPrice)) r[ix_.taxPrice] = r[ix_.discPrice];
    if (missing(ix_.tax)) r[ix_.tax] = r[ix_.discTotal];
    if (ix_.jb >= 0 && RowNum(r, ix_.jb) == 0) r[ix_.jb] = D(qty * rate);
    checkLineWarehouse(r, rowNo);
  }

  void checkLineWarehouse(const Row& r, int rowNo) {
    const int dir = ti_->dir;
    if (dir != 0 && dir != 2) {
      const qint64 stock = RowInt(r, ix_.stock);
      checkRecord("baseCK", stock, QStringLiteral("仓库"), QStringLiteral("第%1行的").arg(rowNo));
      if (stock <= 0 && headInt("IntoStock_id") <= 0 && headInt("OutStock_id") <= 0)
        throw Error(QStringLiteral("请选择仓库，第%1行没有指定仓库不能保存！").arg(rowNo));
    }
    if (dir == 2 && (headInt("OutStock_id") <= 0 || (headInt("IntoStock_id") <= 0 && RowInt(r, ix_.stock) <= 0)))
      throw Error(QStringLiteral("请选择调出仓库和调入仓库！"));
  }

  // A pulled line names its source line; only posted sources count.
  void linkSource(Row& r) {
    const qint64 src = RowInt(r, ix_.sOrder);
    if (src <= 0) return;
    srcSt_.reset();
    srcSt_.bind(1, V(src));
    if (srcSt_.step()) {
      if (ix_.sId >= 0 && RowInt(r, ix_.sId) <= 0) r[ix_.sId] = V(srcSt_.integer(0));
    } else {
      r[ix_.sOrder] = V(0);
    }
  }

  void completeLines() {
    int rowNo = 0;
    for (LineSet* set : {&set1_, &set2_}) {
      for (Row& r : set->rows) {
        ++rowNo;
        if (RowInt(r, ix_.goods) > 0) completeGoodsLine(r, rowNo);
        linkSource(r);
        if (ix_.order >= 0 && (old_.id <= 0 || !old_.lineIds.contains(RowInt(r, ix_.order)))) r[ix_.order] = Value();
        linesTotal_ += RowNum(r, ix_.tax);
      }
    }
  }

  // A receipt or payment settles only what is open on the partner's
  // documents, and no more than its own amount unless what it settles
  // beyond goes to the advance (hhlx: the advance then falls).
  void checkSettlement() {
    if (!IsSettling(type_)) return;
    std::vector<SettledRow> rows;
    for (LineSet* set : {&set1_, &set2_})
      for (const Row& r : set->rows)
        if (RowInt(r, ix_.goods) <= 0 && RowInt(r, ix_.km) <= 0 && RowInt(r, ix_.sId) > 0 && RowNum(r, ix_.lineTotal) != 0)
          rows.push_back({RowInt(r, ix_.sId), RowNum(r, ix_.lineTotal)});
    const int ixTotal = headIx("total"), ixAdvance = headIx("hhlx");
    const bool toAdvance = ixAdvance >= 0 && !head_[ixAdvance].isNull() && head_[ixAdvance].toDouble() != 0;
    CheckSettlement(db_, type_, old_.id, partner_, head_[ixTotal].isNull() ? 0.0 : head_[ixTotal].toDouble(), rows,
                    toAdvance);
  }

  // An invoice takes no more of its sources than is open; its lines are
  // stored with their source's sign, its total is what it invoices.
  void checkInvoicing() {
    if (!IsInvoicing(type_)) return;
    const int kp = LineIx(cat_, "kpTotal"), kpQty = LineIx(cat_, "kpqty");
    std::vector<InvoicedRow> rows;
    std::vector<Row*> stored;
    int rowNo = 0;
    for (Row& r : set1_.rows) {
      ++rowNo;
      if (RowInt(r, ix_.sId) <= 0) continue;
      rows.push_back({rowNo, RowInt(r, ix_.sId), InvoicesGoods(type_) ? RowInt(r, ix_.sOrder) : 0, RowNum(r, kpQty),
                      RowNum(r, kp)});
      stored.push_back(&r);
    }
    CheckInvoicing(db_, type_, old_.id, rows);
    double total = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
      (*stored[i])[kp] = D(R4(rows[i].total));
      (*stored[i])[kpQty] = D(rows[i].qty);
      total += rows[i].total;
    }
    setHead("total", D(R4(total)));
  }

  // The accounts of a receipt's or payment's lines are its settlement rows:
  // money received (dbTotal) or paid out (LendTotal).
  void insertLineAccounts(qint64 id) {
    Statement ins = ServerStatement(db_, QStringLiteral("INSERT INTO djKmDetail(id, km_id, type, dbTotal, LendTotal, dj_state, date, wldw_id, "
                                      "jsr_id, dep_id, czy_id, comment) VALUES(?1, ?2, 1, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, '')"));
    for (LineSet* set : {&set1_, &set2_})
      for (const Row& r : set->rows) {
        const qint64 km = RowInt(r, ix_.km);
        const double amount = R4(RowNum(r, ix_.lineTotal));
        if (km <= 0 || amount == 0) continue;
        ins.reset();
        ins.bind(1, V(id)).bind(2, V(km)).bind(3, D(type_ == kReceipt ? amount : 0.0)).bind(4, D(type_ == kReceipt ? 0.0 : amount));
        ins.bind(5, V(state_)).bind(6, date_).bind(7, V(partner_)).bind(8, V(headInt("jsr_id"))).bind(9, V(headInt("dep_id")));
        ins.bind(10, V(Int(rq_.operatorId)));
        ins.step();
      }
  }

  bool noAccounts() const { return !rq_.accounts || !rq_.accounts->active() || rq_.accounts->recordCount() == 0; }

  void checkHasLines() {
    const bool goodsDocument = ti_->dir != 0 || IsOrderType(type_);
    if (set1_.rows.empty() && set2_.rows.empty() && (goodsDocument || noAccounts()))
      throw Error(QStringLiteral("单据没有明细，不能保存！"));
    const int ixTotal = headIx("total");
    if (ixTotal >= 0 && head_[ixTotal].isNull()) head_[ixTotal] = D(R4(linesTotal_));
  }

  // An empty number draws the next one. Under the rules that take a drawn
  // number at saving or posting, one that another document took meanwhile
  // (two workstations drew the same) gives way to the next; where a number
  // is taken when drawn, a number another document carries is refused.
  void assignNumber() {
    const int ixCode = headIx("code");
    const QString code = ixCode >= 0 && !head_[ixCode].isNull() ? head_[ixCode].toString().trimmed() : QString();
    const qint64 rule2 = SysDataById(db_, 208042002);  // 0 taken when drawn, 1 taken at posting, 2 taken at saving
    const QString machine = rq_.header.value(QStringLiteral("jiqiid"));
    if (code.isEmpty()) {
      head_[ixCode] = Value(NextBillCode(db_, type_, date_, machine, true).code);
      return;
    }
    const bool givesWay = (rule2 == 2 && old_.id <= 0) || (rule2 == 1 && rq_.post && !old_.posted);
    if (!givesWay && rule2 != 0) return;
    const BillCode next = givesWay ? NextBillCode(db_, type_, date_, machine, true) : BillCode{};
    Statement used = ServerStatement(db_, QStringLiteral("SELECT 1 FROM djindex WHERE djType = ?1 AND code = ?2 AND id <> ?3 AND "
                                       "isredword = 0 LIMIT 1"));
    used.bind(1, V(type_)).bind(2, code).bind(3, V(old_.id));
    if (!used.step()) return;
    if (!givesWay) throw Error(QStringLiteral("单据编号[%1]已经被其他%2使用，不能保存！").arg(code, caption_));
    head_[ixCode] = Value(next.code);
  }

  void stampHeader() {
    state_ = rq_.post ? 2 : 1;
    now_ = Now();
    setHead("djType", V(type_));
    setHead("djname", Value(caption_));
    setHead("dj_state", V(state_));
    setHead("rec_id", V(old_.recId));
    setHead("czy_id", V(Int(rq_.operatorId)));
    if (rq_.post) {
      setHead("postid", V(Int(rq_.operatorId)));
      setHead("postDateTime", Value(now_));
    }
  }

  // The document saved again: a changed order's old effects go first; the
  // header is rewritten (a key the client no longer sends goes back to its
  // default), its lines and account rows are replaced.
  qint64 updateHeader() {
    if (old_.posted) ApplyEffects(db_, old_.id, -1, old_.id);
    static const QSet<QString> kept = {"id", "createdatetime", "isover", "printnum", "isred", "isredword", "red_id"};
    QStringList sets;
    std::vector<Value> binds;
    for (size_t i = 0; i < cat_.header.size(); ++i) {
      const QString lower = cat_.header[i].name.toLower();
      if (kept.contains(lower) || lower.startsWith(QLatin1String("inputid"))) continue;
      if (head_[i].isNull()) {
        if (lower == QLatin1String("postid") || lower == QLatin1String("postdatetime")) continue;
        sets << QStringLiteral("%1 = %2").arg(cat_.header[i].name, cat_.header[i].text ? QStringLiteral("''") : QStringLiteral("0"));
        continue;
      }
      binds.push_back(head_[i]);
      sets << QStringLiteral("%1 = ?%2").arg(cat_.header[i].name).arg(binds.size());
    }
    binds.push_back(V(old_.id));
    Statement up = ServerStatement(db_, QStringLiteral("UPDATE djindex SET %1 WHERE id = ?%2").arg(sets.join(QStringLiteral(", "))).arg(binds.size()));
    for (size_t i = 0; i < binds.size(); ++i) up.bind(int(i) + 1, binds[i]);
    up.step();
    for (const char* table : {"djList", "djKmDetail"}) {
      Statement del = ServerStatement(db_, QStringLiteral("DELETE FROM %1 WHERE id = ?1").arg(QLatin1String(table)));
      del.bind(1, V(old_.id));
      del.step();
    }
    return old_.id;
  }

  qint64 insertHeader() {
    setHead("createDateTime", Value(now_));
    QStringList names, marks;
    std::vector<Value> binds;
    for (size_t i = 0; i < cat_.header.size(); ++i) {
      if (head_[i].isNull()) continue;
      binds.push_back(head_[i]);
      names << cat_.header[i].name;
      marks << QStringLiteral("?%1").arg(binds.size());
    }
    Statement ins = ServerStatement(db_, QStringLiteral("INSERT INTO djindex(%1) VALUES(%2)").arg(names.join(u','), marks.join(u',')));
    for (size_t i = 0; i < binds.size(); ++i) ins.bind(int(i) + 1, binds[i]);
    ins.step();
    return sqlite3_last_insert_rowid(db_);
  }

  void insertLines(qint64 id) {
    QStringList names, marks;
    for (size_t i = 0; i < cat_.lines.size(); ++i) {
      names << cat_.lines[i].name;
      marks << QStringLiteral("?%1").arg(i + 1);
    }
    Statement ins = ServerStatement(db_, QStringLiteral("INSERT INTO djList(%1) VALUES(%2)").arg(names.join(u','), marks.join(u',')));
    int n = 0;
    for (LineSet* set : {&set1_, &set2_}) {
      for (Row& r : set->rows) {
        r[ix_.id] = V(id);
        r[ix_.rowNo] = V(++n);
        r[ix_.djState] = V(state_);
        ins.reset();
        for (size_t i = 0; i < cat_.lines.size(); ++i) {
          if (!r[i].isNull()) ins.bind(int(i) + 1, r[i]);
          else if (int(i) == ix_.order) sqlite3_bind_null(ins.handle(), int(i) + 1);
          else ins.bind(int(i) + 1, cat_.lines[i].text ? Value(QString()) : V(0));
        }
        ins.step();
      }
    }
  }

  // The settlement-account rows.
  void insertAccounts(qint64 id) {
    if (noAccounts() && IsSettling(type_)) return insertLineAccounts(id);
    if (noAccounts()) return;
    DataSet& a = const_cast<DataSet&>(*rq_.accounts);
    const int kKm = a.fieldIndex(QStringLiteral("km_id")), kType = a.fieldIndex(QStringLiteral("type")),
              kDb = a.fieldIndex(QStringLiteral("dbtotal")), kLend = a.fieldIndex(QStringLiteral("Lendtotal")),
              kComment = a.fieldIndex(QStringLiteral("comment"));
    Statement kmSt = ServerStatement(db_, QStringLiteral("SELECT sonnum FROM baseKM WHERE id = ?1 AND del = 0"));
    Statement ins = ServerStatement(db_, QStringLiteral("INSERT INTO djKmDetail(id, km_id, type, dbTotal, LendTotal, dj_state, date, wldw_id, "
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
      ins.bind(5, D(R4(lend))).bind(6, V(state_)).bind(7, date_).bind(8, V(partner_)).bind(9, V(headInt("jsr_id")));
      ins.bind(10, V(headInt("dep_id"))).bind(11, V(Int(rq_.operatorId)));
      ins.bind(12, kComment >= 0 ? a.cellText(r, kComment) : QString());
      ins.step();
    }
  }

  sqlite3* db_;
  const SaveRequest& rq_;
  const Catalog& cat_;
  const LineIndexes ix_;
  int type_ = 0;
  const TypeInfo* ti_ = nullptr;
  QString caption_;
  OldDocument old_;
  std::vector<Value> head_;
  QString date_, now_;
  qint64 partner_ = 0;
  int state_ = 1;
  LineSet set1_, set2_;
  double linesTotal_ = 0;
  Statement goodsSt_ = ServerStatement(db_, QStringLiteral("SELECT code, fullname, costmode, sonnum FROM basegoods WHERE id = ?1 AND del = 0"));
  Statement unitSt_ = ServerStatement(db_, QStringLiteral("SELECT rate FROM baseGoodsUnit WHERE id = ?1 AND Goodsid = ?2"));
  Statement baseUnitSt_ = ServerStatement(db_, QStringLiteral("SELECT id FROM baseGoodsUnit WHERE Goodsid = ?1 AND fzdwid = 0 LIMIT 1"));
  Statement srcSt_ = ServerStatement(db_, QStringLiteral("SELECT l.id FROM djList AS l JOIN djindex AS d ON d.id = l.id "
                                                        "WHERE l.orderid = ?1 AND d.dj_state = 2"));
};

}  // namespace

qint64 SaveBill(sqlite3* db, const SaveRequest& request) { return BillStore(db, request).save(); }

}  // namespace tovrin::server::bills
