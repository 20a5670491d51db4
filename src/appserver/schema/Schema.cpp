#include "appserver/schema/Schema.h"
#include "appserver/schema/LineSums.h"

#include "appserver/rights/RightCatalogue.h"

#include <sqlite3.h>

#include <QCryptographicHash>
#include <QHash>
#include <functional>
#include <mutex>
#include <vector>

namespace tovrin::server::schema {

namespace {

// Tables are written compactly as "column:type" lists:
//   K  INTEGER PRIMARY KEY      I  integer (default 0)      R  real (default 0)
//   T  text, ignoring case (default '')                     P  text primary key, ignoring case
//   N  numeric setting value (default 0; numbers stay numbers, texts stay texts)
// Amounts and quantities are REAL so that sums and quotients never fall into
// integer arithmetic.
struct TableDef {
  const char* name;
  const char* columns;
};

// Columns every tree of master data carries (classes and leaves).
#define TREE "id:K code:T fullname:T name:T par_id:I par_jl:T leveal:I sonnum:I del:I ordercode:T comment:T pym:T "

// Version 2: the account set. Frozen once released: later changes are new
// migration steps that alter these tables.
const TableDef kTablesV2[] = {
    // system settings and document types
    {"sysData", "id:K name:T sysValue:N comment:T"},
    {"sysConf", "id:K name:T sysValue:N type:I isuse:I comment:T"},
    {"sysdjb",
     "id:K name:T fullname:T sonnum:I orderly:I module:T NumHead:T SNFormat:T comment:T inputnum:I "
     "InputName1:T InputName2:T InputName3:T InputName4:T InputName5:T InputID2:T InputID3:T InputID4:T InputID5:T "
     "inputText2:T inputText3:T inputText4:T inputText5:T DuanXinType:I DuanXinFaSongGuiZe:T printNumSum:I "
     "printisCheck:I printPassword:T"},
    {"baseFieldNames", "code:P name:T"},
    {"sysColConfigure", "id:K UserId:I KeyName:T Config:T updatetime:T"},
    {"sysMessage", "id:K msgDateTime:T userid:I msgType:I msgText:T isread:I"},
    {"sysperiod", "rid:K id:I type:I name:T beginDate:T EndDate:T djnum:I"},
    {"sysbillNo", "rid:K billType:I BillDate:T YearMaxNo:I MonthMaxNo:I DayMaxNo:I"},
    {"syslog",
     "logId:K logDateTime:T logUserName:T logUserId:I logHostName:T logMacAddr:T logIpAddr:T logMsgType:T "
     "logMsgCont:T"},
    {"qelbDbLog", "id:K profile:T backFileName:T backDateTime:T"},
    {"sysFnConf", "name:P ivalue:I"},
    // menu rights
    {"sysMenu", "id:K code:T name:T par_id:I sonnum:I hide:I isBtn:I leveal:I ordercode:T module:T"},
    {"syspurview", "id:K userid:I menuid:I code:T isbj:I ishide:I isbtn:I leveal:I isCYGN:I openCount:I"},
    // rights on master data, per operator
    {"baseGoodsPurview", "rid:K id:I czy_id:I isbj:I"},
    {"baseWLDWPurview", "rid:K id:I czy_id:I isbj:I"},
    {"baseCKPurview", "rid:K id:I czy_id:I isbj:I"},
    {"baseBMPurview", "rid:K id:I czy_id:I isbj:I"},
    {"baseZYPurview", "rid:K id:I czy_id:I isbj:I"},
    {"baseYHZHPurview", "rid:K id:I czy_id:I isbj:I"},
    // master data
    {"basegoods",
     TREE "BarCode:T gg:T xh:T cd:T sptype:I yxqNum:I jxqNum:I costmode:I unit:T lsprice:R price1:R price2:R "
          "price3:R latestBuyPrice:R latestBuyCount:R latestSalePrice:R latestSaleCount:R lowestSalePrice:R "
          "CostPrice:R isPici:I bz:T picture:T"},
    {"baseGoodsUnit",
     "id:K Goodsid:I unit:T rate:R fzdwid:I Barcode:T price:R price1:R price2:R price3:R price4:R price5:R "
     "latestBuyPrice:R latestBuyCount:R latestSalePrice:R latestSaleCount:R lowestSalePrice:R CostPrice:R "
     "updatetime:T"},
    {"baseGoodsStock",
     "id:K goodsid:I stockid:I goodspc:I ph:T outdate:T yxqdate:T Qty:R price:R Total:R picibeizhu:T"},
    {"baseGoodsWarn", "id:K goodsid:I stockid:I qty:R warnUp:R warnDown:R"},
    {"baseGoodsPrice",
     "id:K wldw_id:I goodsid:I unitid:I buyprice:R saleprice:R discount:R buydate:T saledate:T"},
    {"baseWLDW",
     TREE "type:I ystotal:R yftotal:R yushoutotal:R yufutotal:R ys_xyd:R yf_xyd:R contact:T tel:T sjhm:T fax:T "
          "email:T address:T bank:T taxno:T jsr_id:I dep_id:I dq_id:I zk:R"},
    {"baseZY", TREE "candel:I tel:T sjhm:T dep_id:I ys_xyd:R yf_xyd:R ystotal:R yftotal:R yushoutotal:R yufutotal:R"},
    {"baseCK", TREE "address:T"},
    {"baseBM", TREE ""},
    {"baseDQ", TREE ""},
    {"baseKM", TREE "kmtype:I qctotal:R total:R"},
    {"baseKMInterface", "name:P km_id:I"},
    {"baseCuXiao",
     "id:K name:T del:I isStop:I ismzcx:I BeginDate:T EndDate:T goodsid:I khid:I unitid:I qty:R zsgoodsid:I "
     "zsunitid:I zsqty:R comment:T"},
    {"baseKuCunChaXun", "id:K mokuaileixing:I name:T itype:I groupid:I ckid:I ckName:T czy_id:I"},
    {"baseShengChanMoBan",
     "id:K billid:I itype:I name:T goodsid:I unitid:I qty:R isselect:I zuzhuangchaifenshuliang:R comment:T"},
    {"basePanDianIndex",
     "id:K orderid:I name:T beizhu:T pandianDate:T caogaocishu:I cundangren_id:I xiugairen_id:I ck_id:I del:I "
     "isselect:T"},
    {"basePanDianList",
     "rid:K id:I goodsid:I goodspc:I unitid:I qty:R pdqty:R price:R ph:T outdate:T yxqdate:T comment:T"},
    {"basetcIndex", "id:K name:T itype:I del:I BeginDate:T EndDate:T comment:T"},
    {"basehetong",
     "id:K wldw_id:I goodsid:I unitid:I buyPrice:R salePrice:R name:T comment:T BeginDate:T EndDate:T sdatetime:T"},
    {"baseDangAn",
     "id:K name:T rowbeizhu:T rowbeizhu1:T rowbeizhu2:T rowbeizhu3:T rowbeizhu4:T rowbeizhu5:T updatedate:T"},
    {"baseXianJinJiangLi",
     "id:K wldwid:I goodsid:I unitid:I Price:R BeginDate:T EndDate:T comment:T sdatetime:T"},
    {"baseXianJinJiangLiFF", "id:K wldwid:I czyid:I EndDate:T bqTotal:R sjTotal:R del:I"},
    {"baseCwDZB", "rid:K itype:I id:I code:T"},
    // documents
    {"djindex",
     "id:K code:T date:T djType:I djname:T dj_Caption:T dj_state:I isred:I isredword:I red_id:I isOver:I "
     "wldw_id:I jsr_id:I dep_id:I IntoStock_id:I OutStock_id:I sfkDate:T comment:T summery:T billDiscount:R "
     "total:R taxTotalSum:R yfTotalSum:R youhuiTotal:R yfTotal:R yfKm_id:I yfwldw_id:I sfkTotal:R sfkKm_id:I "
     "sfkTotalLj:R YouHuiBiLv:R rec_id:I inputid2:I inputid3:I inputid4:I inputid5:I czy_id:I postid:I "
     "postDateTime:T createDateTime:T printNum:I isbeihe:I isDuiZhang:I DuiZhangShuoMing:T zidingyi1:T "
     "zidingyi2:T zidingyi3:T zidingyi4:T zidingyi5:T zidingyi6:T zidingyi7:T zidingyi8:T zidingyi9:T "
     "zidingyi10:T pz_Caption:T s_id:I groupid:I"},
    {"djList",
     "orderid:K id:I itype:I rowno:I goodsid:I code:T fullname:T IntoStock_id:I costmode:I costprice:R "
     "costtotal:R ph:T outdate:T yxqdate:T goodspc:I unit:I unitid:I unitName:T rate:R fzqty:T fzqty1:T "
     "fzqty2:T jbdwqty:R qty:R BaseQty:R fdwqty:R Price:R Total:R lsPrice:R lsTotal:R tax:R taxprice:R "
     "taxTotalSum:R discount:R discountprice:R discounttotal:R yftotal:R comment:T rowbeizhu1:T rowbeizhu2:T "
     "rowbeizhu3:T rowbeizhu4:T rowbeizhu5:T barcode:T UnitRate:T RowTypeName:T s_id:I s_orderid:I "
     "YuanDingDanHao:T toQty:R toBaseQty:R isOver:I dj_state:I isduizhang:I groupid:I km_id:I "
     "XianJinJiangLi_LingYongZhuangTaiName:T"},
    {"djKmDetail",
     "rid:K id:I km_id:I type:I dbTotal:R LendTotal:R dj_state:I date:T wldw_id:I jsr_id:I dep_id:I czy_id:I "
     "isduizhang:I groupid:I comment:T"},
    // Ledgers written by posting and read by the server functions:
    // - baseGoodsFlow: one row per stock movement of a posted line (qty and
    //   total signed: + in, - out; kind '' real stock, 'swck' warehouse
    //   documents, 'st' consigned in, 'wt' consigned out (opening rows),
    //   'ww' outsourced, 'jj' borrowed, 'jc' lent, 'stkc'/'wtkc' the
    //   consignments' custody values the documents moved (for reversals);
    //   wldw_id the partner for the partner kinds); opening stock is a row
    //   dated before the books open. baseGoodsStock holds the current totals.
    // - djArapFlow: one row per change of a partner's (wldw_id) or
    //   employee's (zy_id) receivable, payable and advances (signed);
    //   baseWLDW/baseZY hold the current totals.
    // - baseOtherStock: current goods held for or at partners, itype as the
    //   kind names of fnGetCostTotalOther ("受托", "借进", "借出", "委外").
    // - djKmDetail rows carry the document's date and partner, handler and
    //   department so that account balances need no join.
    {"baseGoodsFlow",
     "id:K billid:I orderid:I djType:I date:T kind:T goodsid:I stockid:I goodspc:I wldw_id:I qty:R total:R "
     "costtotal:R fdwqty:R"},
    {"djArapFlow",
     "id:K billid:I djType:I date:T wldw_id:I zy_id:I ystotal:R yftotal:R yushoutotal:R yufutotal:R"},
    {"baseOtherStock", "id:K itype:T wldw_id:I goodsid:I qty:R total:R costtotal:R"},
};
#undef TREE

// Version 3: master-data fields the lists and pickers show (search code,
// approval number, ten free note fields, the partner's contact data).
const TableDef kColumnsV3[] = {
    {"basegoods", "jm:T pizhunwenhao:T pizhunwenhaoyouxiaoqizhi:T bz1:T bz2:T bz3:T bz4:T bz5:T bz6:T bz7:T bz8:T bz9:T bz10:T"},
    {"baseWLDW", "jm:T bz:T bz1:T bz2:T bz3:T bz4:T bz5:T bz6:T bz7:T bz8:T bz9:T bz10:T"},
    {"baseCK", "jm:T bz:T bz1:T bz2:T bz3:T bz4:T bz5:T bz6:T bz7:T bz8:T bz9:T bz10:T"},
    {"baseZY", "jm:T YouHuiTotalUp:R bz:T bz1:T bz2:T bz3:T bz4:T bz5:T bz6:T bz7:T bz8:T bz9:T bz10:T"},
    {"baseBM", "jm:T bz:T bz1:T bz2:T bz3:T bz4:T bz5:T bz6:T bz7:T bz8:T bz9:T bz10:T"},
};

// Version 4: the stock-taking lines, column for column as the client writes
// them (no key column of their own: rows are kept by rowid).
const TableDef kPanDianListV4 = {
    "basePanDianList_v4",
    "id:I goodsid:I unitid:I ph:T outDate:T yxqdate:T kcqty:R price:R kcTotal:R pdqty:R ykqty:R pandianDate:T "
    "unitName:T UnitRate:T fzkcqty:T fzpdqty:T fzykqty:T ykTotal:R code:T fullname:T goodsCode:T goodsname:T "
    "goodspc:I"};

const char* kIndexesV2 =
    "CREATE INDEX ix_stock_goods ON baseGoodsStock(goodsid, stockid, goodspc);"
    "CREATE INDEX ix_unit_goods ON baseGoodsUnit(Goodsid);"
    "CREATE INDEX ix_warn_goods ON baseGoodsWarn(goodsid, stockid);"
    "CREATE INDEX ix_price_goods ON baseGoodsPrice(goodsid, wldw_id, unitid);"
    "CREATE INDEX ix_djindex_type ON djindex(djType, dj_state);"
    "CREATE INDEX ix_djindex_date ON djindex(date);"
    "CREATE INDEX ix_djlist_id ON djList(id);"
    "CREATE INDEX ix_djlist_goods ON djList(goodsid);"
    "CREATE INDEX ix_djlist_source ON djList(s_orderid);"
    "CREATE INDEX ix_djkm_id ON djKmDetail(id, type);"
    "CREATE INDEX ix_djkm_km ON djKmDetail(km_id);"
    "CREATE INDEX ix_flow_goods ON baseGoodsFlow(goodsid, kind, date);"
    "CREATE INDEX ix_flow_bill ON baseGoodsFlow(billid);"
    "CREATE INDEX ix_arap_wldw ON djArapFlow(wldw_id, date);"
    "CREATE INDEX ix_arap_zy ON djArapFlow(zy_id, date);"
    "CREATE INDEX ix_other_goods ON baseOtherStock(itype, goodsid, wldw_id);"
    "CREATE UNIQUE INDEX ux_period ON sysperiod(type, id);"
    "CREATE UNIQUE INDEX ux_billno ON sysbillNo(billType, BillDate);"
    "CREATE INDEX ix_purview_user ON syspurview(userid);"
    "CREATE INDEX ix_kucun_group ON baseKuCunChaXun(mokuaileixing, czy_id, groupid);"
    "CREATE INDEX ix_log_date ON syslog(logDateTime);"
    "INSERT INTO sysFnConf(name, ivalue) VALUES('fnFloatToPrice', 6);";

QString columnSql(const QString& column) {
  const int colon = column.indexOf(u':');
  const QString name = column.left(colon);
  const QString t = column.mid(colon + 1);
  if (t == "K") return name + " INTEGER PRIMARY KEY";
  if (t == "I") return name + " INTEGER NOT NULL DEFAULT 0";
  if (t == "R") return name + " REAL NOT NULL DEFAULT 0";
  if (t == "T") return name + " TEXT NOT NULL DEFAULT '' COLLATE NOCASE";
  if (t == "P") return name + " TEXT NOT NULL PRIMARY KEY COLLATE NOCASE";
  if (t == "N") return name + " NUMERIC NOT NULL DEFAULT 0";
  return QString();
}

QString addColumnsSql(const TableDef& t) {
  QString sql;
  for (const QString& c : QString::fromLatin1(t.columns).split(u' ', Qt::SkipEmptyParts))
    sql += QStringLiteral("ALTER TABLE %1 ADD COLUMN %2;").arg(QLatin1String(t.name), columnSql(c));
  return sql;
}

QString createTableSql(const TableDef& t) {
  QStringList cols;
  for (const QString& c : QString::fromLatin1(t.columns).split(u' ', Qt::SkipEmptyParts)) cols << columnSql(c);
  return QStringLiteral("CREATE TABLE %1(%2);").arg(QLatin1String(t.name), cols.join(QStringLiteral(", ")));
}

bool exec(sqlite3* db, const QString& sql, QString* error) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
    if (error) *error = QString::fromUtf8(err ? err : sqlite3_errmsg(db));
    sqlite3_free(err);
    return false;
  }
  return true;
}

QStringList texts(sqlite3* db, const QString& sql) {
  QStringList out;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK)
    while (sqlite3_step(st) == SQLITE_ROW)
      if (const unsigned char* t = sqlite3_column_text(st, 0)) out << QString::fromUtf8(reinterpret_cast<const char*>(t));
  sqlite3_finalize(st);
  return out;
}

// Rebuilds a table whose key is "id INTEGER PRIMARY KEY" with AUTOINCREMENT
// (same columns in the same order, its rows and indexes kept), so that the
// id of a deleted newest row is not handed out again.
bool neverReuseIds(sqlite3* db, const char* table, QString* error) {
  const QString t = QLatin1String(table);
  const QStringList create = texts(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = '%1'").arg(t));
  if (create.size() != 1) {
    if (error) *error = QStringLiteral("没有表 %1").arg(t);
    return false;
  }
  if (create.front().contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive)) return true;
  QString sql = create.front();
  const int key = sql.indexOf(QLatin1String("id INTEGER PRIMARY KEY"), 0, Qt::CaseInsensitive);
  const int open = sql.indexOf(QLatin1Char('('));
  if (key < 0 || open < 0) {
    if (error) *error = QStringLiteral("表 %1 没有整数主键 id").arg(t);
    return false;
  }
  sql.insert(key + int(qstrlen("id INTEGER PRIMARY KEY")), QLatin1String(" AUTOINCREMENT"));
  sql = QStringLiteral("CREATE TABLE %1_counted").arg(t) + sql.mid(open);
  const QStringList indexes =
      texts(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = '%1' AND sql IS NOT NULL").arg(t));
  QString all = sql + QStringLiteral(";INSERT INTO %1_counted SELECT * FROM %1;DROP TABLE %1;ALTER TABLE %1_counted RENAME TO %1;").arg(t);
  for (const QString& ix : indexes) all += ix + QLatin1Char(';');
  return exec(db, all, error);
}

using Step = std::function<bool(sqlite3*, QString*)>;

// The tables of master data kept as class trees.
const char* const kTreeTables[] = {"basegoods", "baseWLDW", "baseZY", "baseCK", "baseBM", "baseDQ", "baseKM", "baseZhaiYao"};

// The migration list: step i brings version i to version i + 1.
const std::vector<Step>& steps() {
  static const std::vector<Step> s = {
      // 0 -> 1: the operator table the first login needed
      [](sqlite3* db, QString* e) {
        return exec(db,
                    "CREATE TABLE IF NOT EXISTS sysuser(id INTEGER PRIMARY KEY, password TEXT NOT NULL DEFAULT '',"
                    " yxqdate TEXT NOT NULL DEFAULT '');",
                    e);
      },
      // 1 -> 2: the whole account set
      [](sqlite3* db, QString* e) {
        QString sql;
        for (const TableDef& t : kTablesV2) sql += createTableSql(t);
        sql += QString::fromLatin1(kIndexesV2);
        return exec(db, sql, e);
      },
      // 2 -> 3: more master-data fields
      [](sqlite3* db, QString* e) {
        QString sql;
        for (const TableDef& t : kColumnsV3) sql += addColumnsSql(t);
        return exec(db, sql, e);
      },
      // 3 -> 4: stock-taking lines in the client's field order (the client
      // writes them by position), the sheet's change date, invoiced totals,
      // template kinds (assembly/disassembly) and rows
      [](sqlite3* db, QString* e) {
        QString sql = createTableSql(kPanDianListV4);
        sql += QStringLiteral(
            "INSERT INTO basePanDianList_v4(id, goodsid, unitid, ph, outDate, yxqdate, kcqty, price, pdqty, goodspc)"
            " SELECT id, goodsid, unitid, ph, outdate, yxqdate, qty, price, pdqty, goodspc FROM basePanDianList;"
            "DROP TABLE basePanDianList;"
            "ALTER TABLE basePanDianList_v4 RENAME TO basePanDianList;"
            "CREATE INDEX ix_pandian_list ON basePanDianList(id);");
        sql += addColumnsSql({"basePanDianIndex", "updateDate:T"});
        sql += addColumnsSql({"djindex", "kptotal:R"});
        sql += addColumnsSql({"baseShengChanMoBan", "mobanleixing:T isbiaotou:I rate:R"});
        sql += addColumnsSql({"basegoods", "UnitRate:T"});
        return exec(db, sql, e);
      },
      // 4 -> 5: request keys of document saves (a retried save returns the
      // first document), and the indexes of pulls and partner lists
      [](sqlite3* db, QString* e) {
        return exec(db,
                    "CREATE TABLE IF NOT EXISTS sysRequestKey(reqkey TEXT NOT NULL, czy_id TEXT NOT NULL,"
                    " billid INTEGER NOT NULL, created TEXT NOT NULL, PRIMARY KEY(reqkey, czy_id));"
                    "CREATE INDEX IF NOT EXISTS ix_djlist_sid ON djList(s_id);"
                    "CREATE INDEX IF NOT EXISTS ix_djindex_wldw ON djindex(wldw_id);",
                    e);
      },
      // 5 -> 6: the stored note texts and the partners' settlement terms
      // (account sets that already made them on first use keep theirs)
      [](sqlite3* db, QString* e) {
        return exec(db,
                    "CREATE TABLE IF NOT EXISTS baseZhaiYao(id INTEGER PRIMARY KEY, code TEXT NOT NULL DEFAULT '' COLLATE NOCASE, "
                    "fullname TEXT NOT NULL DEFAULT '' COLLATE NOCASE, name TEXT NOT NULL DEFAULT '' COLLATE NOCASE, "
                    "pym TEXT NOT NULL DEFAULT '' COLLATE NOCASE, par_id INTEGER NOT NULL DEFAULT 0, "
                    "par_jl TEXT NOT NULL DEFAULT '', leveal INTEGER NOT NULL DEFAULT 1, "
                    "sonnum INTEGER NOT NULL DEFAULT 0, del INTEGER NOT NULL DEFAULT 0, "
                    "ordercode TEXT NOT NULL DEFAULT '', comment TEXT NOT NULL DEFAULT '');"
                    "CREATE TABLE IF NOT EXISTS baseWLDWTerms(wldw_id INTEGER PRIMARY KEY, "
                    "JieSuanTianShu INTEGER NOT NULL DEFAULT 0, isyuejie INTEGER NOT NULL DEFAULT 0, "
                    "yuejieDate INTEGER NOT NULL DEFAULT 0, bankcount TEXT NOT NULL DEFAULT '', "
                    "weburl TEXT NOT NULL DEFAULT '');",
                    e);
      },
      // 6 -> 7: the document lines keep every column the forms send and
      // read back (gift flag with the former price, weight, the partner's
      // goods code, the invoiced amount); class paths end with the row's
      // own id
      [](sqlite3* db, QString* e) {
        QString sql = addColumnsSql({"djList", "RowType:R zhongliang:R zhongliangAll:R duifangbianhao:T kpTotal:R"});
        for (const char* t : kTreeTables) sql += TreePathsSql(QLatin1String(t), false);
        return exec(db, sql, e);
      },
      // 7 -> 8: the indexes of the pickers and reports: opening a class
      // (par_id), a class with everything below it (par_jl), lookups by
      // code, barcode and search code, the goods list in its order, and
      // documents by type and date
      [](sqlite3* db, QString* e) {
        QString sql;
        for (const char* t : {"basegoods", "baseWLDW", "baseZY", "baseCK", "baseBM", "baseDQ", "baseKM"})
          sql += QStringLiteral("CREATE INDEX IF NOT EXISTS ix_%1_par ON %1(par_id);"
                                "CREATE INDEX IF NOT EXISTS ix_%1_path ON %1(par_jl);"
                                "CREATE INDEX IF NOT EXISTS ix_%1_code ON %1(code);"
                                "CREATE INDEX IF NOT EXISTS ix_%1_pym ON %1(pym);")
                     .arg(QLatin1String(t));
        sql += QStringLiteral(
            "CREATE INDEX IF NOT EXISTS ix_basegoods_barcode ON basegoods(BarCode);"
            "CREATE INDEX IF NOT EXISTS ix_basegoods_order ON basegoods(sonnum, ordercode, code);"
            "CREATE INDEX IF NOT EXISTS ix_unit_barcode ON baseGoodsUnit(Barcode);"
            "CREATE INDEX IF NOT EXISTS ix_djindex_type_date ON djindex(djType, date);");
        return exec(db, sql, e);
      },
      // 8 -> 9: each partner's own codes of the goods
      [](sqlite3* db, QString* e) {
        return exec(db,
                    "CREATE TABLE IF NOT EXISTS baseWLDWGoodsCode(wldw_id INTEGER NOT NULL, goods_id INTEGER NOT NULL, "
                    "code TEXT NOT NULL DEFAULT '', PRIMARY KEY(wldw_id, goods_id));",
                    e);
      },
      // 9 -> 10: document ids are never given twice (links, logs and prints
      // name a document by its id): the header table counts with AUTOINCREMENT
      [](sqlite3* db, QString* e) { return neverReuseIds(db, "djindex", e); },
      // 10 -> 11: a receipt's or payment's advance flag (what it does not
      // settle is an advance)
      [](sqlite3* db, QString* e) { return exec(db, addColumnsSql({"djindex", "hhlx:I"}), e); },
      // 11 -> 12: the stock documents' lines keep the cost adjustment's
      // change and the batch adjustment's old batch data
      [](sqlite3* db, QString* e) {
        return exec(db, addColumnsSql({"djList", "Taxtotal:R ph_:T outdate_:T yxqdate_:T comment_:T"}), e);
      },
      // 12 -> 13: the partner of a voucher line on a receivable, payable or advance account
      [](sqlite3* db, QString* e) { return exec(db, addColumnsSql({"djList", "dw_id:I"}), e); },
      // 13 -> 14: a stock-taking sheet's change date, set by the server when
      // a sheet is stored, renamed or posted
      [](sqlite3* db, QString* e) {
        const QString stamp = QStringLiteral(
            " BEGIN UPDATE basePanDianIndex SET updateDate = strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime') "
            "WHERE id = NEW.id; END;");
        return exec(db,
                    QStringLiteral("CREATE TRIGGER IF NOT EXISTS trg_pandian_stored AFTER INSERT ON basePanDianIndex") + stamp +
                        QStringLiteral("CREATE TRIGGER IF NOT EXISTS trg_pandian_changed AFTER UPDATE OF name, beizhu, "
                                       "caogaocishu, del ON basePanDianIndex") + stamp,
                    e);
      },
      // 14 -> 15: the goods lists' order over the goods not deleted: their
      // ids come from the index alone
      [](sqlite3* db, QString* e) {
        return exec(db, "CREATE INDEX IF NOT EXISTS ix_basegoods_list ON basegoods(sonnum, ordercode, code) WHERE del = 0;", e);
      },
      // 15 -> 16: commission schemes: number, kind (0 by goods, 1 by
      // employee), notes, who changed them last, and their brackets per
      // goods or employee (or class; 0 all of them)
      [](sqlite3* db, QString* e) {
        return exec(db,
                    addColumnsSql({"basetcIndex", "code:T tclxid:I summery:T updateTime:T rec_id:I"}) +
                        createTableSql({"basetcList", "rid:K tcid:I rowno:I objid:I down:R up:R tax:R"}),
                    e);
      },
      // 16 -> 17: the rows of the entry editors as they enter them
      // (promotion kinds and quantities, the contract archive's lines,
      // deletion flags) and the key of the entry that wrote them, so that an
      // entry saved again replaces its own rows
      [](sqlite3* db, QString* e) {
        return exec(db,
                    addColumnsSql({"baseCuXiao", "isjgcx:I gmsl:R zssl:R zssp_id:I mzsm:T cxPrice:R cxDiscount:R "
                                                 "entrykey:T"}) +
                        addColumnsSql({"basehetong", "del:I entrykey:T"}) +
                        addColumnsSql({"baseDangAn", "code:T billdate:T wldw_id:I jsr_id:I rec_id:I beizhu:T sp_id:I "
                                                     "unitid:I qty:R price:R total:R del:I entrykey:T"}) +
                        addColumnsSql({"baseXianJinJiangLi", "entrykey:T"}) +
                        addColumnsSql({"baseGoodsPrice", "buydiscount:R salediscount:R"}),
                    e);
      },
      // 17 -> 18: what an invoice line invoices of its source line: quantity and price
      [](sqlite3* db, QString* e) { return exec(db, addColumnsSql({"djList", "kpqty:R kpPrice:R"}), e); },
      // 18 -> 19: secrets the server keeps from clients (the SMS gateway's
      // password), moved out of sysData
      [](sqlite3* db, QString* e) {
        return exec(db,
                    createTableSql({"sysSecret", "name:P value:T"}) +
                        QStringLiteral("INSERT INTO sysSecret(name, value) SELECT name, sysValue FROM sysData WHERE name = "
                                       "'短信用户密码';DELETE FROM sysData WHERE name = '短信用户密码';"),
                    e);
      },
      // 19 -> 20: the business document export's own mark beside the
      // voucher export's, and the documents an import stages before they
      // are saved and posted (header and lines as name=value texts)
      [](sqlite3* db, QString* e) {
        return exec(db,
                    addColumnsSql({"djindex", "ywdc_Caption:T"}) + createTableSql({"sysImportBill", "id:K czy_id:T header:T"}) +
                        createTableSql({"sysImportBillLine", "rid:K billid:I line:T"}),
                    e);
      },
      // 20 -> 21: the SMS gateway's password kept only as the gateway takes
      // it (its MD5 digest), no longer in clear
      [](sqlite3* db, QString* e) {
        sqlite3_stmt* st = nullptr;
        QString clear;
        bool found = false;
        if (sqlite3_prepare_v2(db, "SELECT value FROM sysSecret WHERE name = '短信用户密码'", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
          found = true;
          clear = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        }
        sqlite3_finalize(st);
        if (!found) return true;
        const QByteArray digest = QCryptographicHash::hash(clear.toUtf8(), QCryptographicHash::Md5).toHex();
        return exec(db, QStringLiteral("UPDATE sysSecret SET value = '%1' WHERE name = '短信用户密码';").arg(QString::fromLatin1(digest)), e);
      },
      // 21 -> 22: the monthly sums of the posted lines per goods, partner,
      // warehouse, employee and department, kept by triggers
      [](sqlite3* db, QString* e) { return exec(db, LineSumsSchemaSql(), e); },
      // 22 -> 23: the monthly sums per goods and member of each other
      // dimension (statistics of goods filtered on a partner, warehouse,
      // employee or department), kept by the same triggers
      [](sqlite3* db, QString* e) { return exec(db, LineSumPairsSchemaSql(), e); },
  };
  return s;
}

int userVersion(sqlite3* db) {
  sqlite3_stmt* st = nullptr;
  int v = -1;
  if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    v = sqlite3_column_int(st, 0);
  sqlite3_finalize(st);
  return v;
}

struct Catalog {
  QHash<QString, QHash<QString, ColumnKind>> tables;  // lower-case names
};

// The tables and column kinds of a database of the program's schema.
Catalog readCatalog(sqlite3* db) {
  Catalog cat;
  QStringList names;
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW) names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  sqlite3_finalize(st);
  for (const QString& t : names) {
    QHash<QString, ColumnKind> cols;
    const QByteArray q = QStringLiteral("PRAGMA table_info(%1)").arg(t).toUtf8();
    sqlite3_prepare_v2(db, q.constData(), -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
      const QString col = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))).toLower();
      const QString type = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2))).toUpper();
      cols.insert(col, type.contains("TEXT") || type.contains("CHAR") ? ColumnKind::Text
                       : type.contains("NUMERIC")                    ? ColumnKind::Unknown
                                                                     : ColumnKind::Number);
    }
    sqlite3_finalize(st);
    cols.insert("rowid", ColumnKind::Number);
    cat.tables.insert(t.toLower(), cols);
  }
  return cat;
}

std::once_flag g_catalogOnce;
Catalog g_catalog;

// Read once: from the first set made by this process (PrimeCatalog), else
// from a database of its own made in memory.
const Catalog& catalog() {
  std::call_once(g_catalogOnce, [] {
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) return;
    QString err;
    if (Migrate(db, &err)) g_catalog = readCatalog(db);
    sqlite3_close(db);
  });
  return g_catalog;
}

}  // namespace

void PrimeCatalog(sqlite3* db) {
  std::call_once(g_catalogOnce, [db] { g_catalog = readCatalog(db); });
}

QString TreePathsSql(const QString& table, bool withLevels) {
  const QString levels = withLevels ? QStringLiteral(", leveal = ifnull((SELECT lv FROM p WHERE p.id = %1.id), leveal)").arg(table)
                                    : QString();
  return QStringLiteral("WITH RECURSIVE p(id, jl, lv) AS (SELECT id, '0,' || id || ',', 1 FROM %1 WHERE par_id = 0 UNION ALL "
                        "SELECT c.id, p.jl || c.id || ',', p.lv + 1 FROM %1 AS c JOIN p ON c.par_id = p.id WHERE p.lv < 16) "
                        "UPDATE %1 SET par_jl = ifnull((SELECT jl FROM p WHERE p.id = %1.id), par_jl)%2;")
      .arg(table, levels);
}

int CurrentVersion() { return int(steps().size()); }

bool Migrate(sqlite3* db, QString* error) {
  if (!MigrateTo(db, CurrentVersion(), error)) return false;
  // the rights catalogue follows the program's modules
  if (!exec(db, "BEGIN IMMEDIATE", error)) return false;
  if (!rights::EnsureCatalogue(db, error)) {
    exec(db, "ROLLBACK", nullptr);
    return false;
  }
  return exec(db, "COMMIT", error);
}

bool MigrateTo(sqlite3* db, int target, QString* error) {
  if (target < 0 || target > CurrentVersion()) {
    if (error) *error = QStringLiteral("没有账套版本 %1").arg(target);
    return false;
  }
  const int from = userVersion(db);
  if (from < 0) {
    if (error) *error = QString::fromUtf8(sqlite3_errmsg(db));
    return false;
  }
  if (from > CurrentVersion()) {
    if (error) *error = QStringLiteral("账套版本(%1)高于程序支持的版本(%2)，请升级程序").arg(from).arg(CurrentVersion());
    return false;
  }
  if (from >= target) return true;
  if (!exec(db, "BEGIN IMMEDIATE", error)) return false;
  for (int v = from; v < target; ++v) {
    QString e;
    if (!steps()[v](db, &e)) {
      exec(db, "ROLLBACK", nullptr);
      if (error) *error = QStringLiteral("账套升级到版本 %1 失败：%2").arg(v + 1).arg(e);
      return false;
    }
  }
  if (!exec(db, QStringLiteral("PRAGMA user_version = %1").arg(target), error) ||
      !exec(db, "COMMIT", error)) {
    exec(db, "ROLLBACK", nullptr);
    return false;
  }
  return true;
}

ColumnKind KindOfColumn(const QString& table, const QString& column) {
  const auto t = catalog().tables.constFind(table.toLower());
  if (t == catalog().tables.constEnd()) return ColumnKind::Unknown;
  return t->value(column.toLower(), ColumnKind::Unknown);
}

bool HasTable(const QString& table) { return catalog().tables.contains(table.toLower()); }

QStringList TableNames() { return catalog().tables.keys(); }

}  // namespace tovrin::server::schema
