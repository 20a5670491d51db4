#include "appserver/demo/DemoData.h"

#include <sqlite3.h>

#include <cmath>

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

#include "appserver/ServerCore.h"
#include "appserver/demo/DemoReports.h"
#include "appserver/demo/DemoAccounts.h"
#include "appserver/demo/DemoCalls.h"
#include "appserver/demo/DemoEntries.h"
#include "appserver/demo/DemoOpenings.h"
#include "appserver/demo/DemoSupport.h"
#include "appserver/demo/DemoContracts.h"
#include "appserver/demo/DemoSales.h"
#include "appserver/demo/DemoSalesReports.h"
#include "appserver/demo/DemoStock.h"
#include "appserver/demo/DemoLoans.h"
#include "appserver/demo/DemoConsign.h"
#include "appserver/demo/DemoDistribution.h"
#include "appserver/demo/DemoWarehouse.h"
#include "appserver/rights/OptionCaptions.h"
#include "appserver/SqlUtil.h"
#include "appserver/schema/Schema.h"
#include "common/StockTakingSql.h"
#include "appserver/service/BillService.h"
#include "common/Error.h"
#include "common/Money.h"
#include "common/Pinyin.h"
#include "platform/data/DataSet.h"

namespace tovrin::server::demo {

namespace {

QString Ean13(qint64 n) {
  QString d = QStringLiteral("690") + QStringLiteral("%1").arg(n, 9, 10, QLatin1Char('0'));
  int sum = 0;
  for (int i = 0; i < 12; ++i) sum += (d[i].unicode() - '0') * (i % 2 ? 3 : 1);
  return d + QString::number((10 - sum % 10) % 10);
}

void SysSettings(sqlite3* db) {
  struct D {
    qint64 id;
    const char* name;
    const char* value;
  };
  const D data[] = {
      {1, "单位全名", "演示商贸有限公司"}, {2, "单位简名", "演示商贸"}, {3, "单位地址", "杭州市西湖区文三路100号"},
      {4, "电话号码", "0571-88880000"}, {5, "传真号码", "0571-88880001"}, {6, "开户银行及账号", "工商银行 1202000000000000000"},
      {7, "税务登记号", "330100000000000"}, {8, "法人代表", "王建国"}, {9, "单位邮编", "310000"},
      {10, "默认单据行数", "50"}, {11, "系统使用负库存", "0"}, {208042000, "AutoSN", "1"}, {13, "isOpen", "0"},
      {14, "成本算法", "0"}, {15, "pricedot", "2"}, {16, "taxdot", "2"}, {17, "totaldot", "2"}, {18, "qtydot", "2"},
      {19, "discountdot", "2"}, {20, "密码有效期天数", "0"}, {21, "保质期提前报警天数", "30"},
      {22, "近效期提前报警天数", "60"}, {23, "JxcPeriodNow", "1"},
      {208042001, "单据编号规则一", "1"}, {208042002, "单据编号规则二", "0"}, {208042003, "单据编号规则三", "2"},
      {208042004, "单据编号规则四", "0"},
  };
  Statement st(db, QStringLiteral("INSERT INTO sysData(id, name, sysValue) VALUES(?1, ?2, ?3)"));
  for (const D& d : data) {
    st.reset();
    st.bind(1, V(d.id)).bind(2, QString::fromUtf8(d.name)).bind(3, QString::fromUtf8(d.value));
    st.step();
  }
  const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
  Statement stamp(db, QStringLiteral("INSERT INTO sysData(id, name, sysValue) VALUES(?1, ?2, ?3)"));
  stamp.bind(1, V(100)).bind(2, QStringLiteral("spUpdateDate")).bind(3, now);
  stamp.step();
  stamp.reset();
  stamp.bind(1, V(101)).bind(2, QStringLiteral("wldwUpdateDate")).bind(3, now);
  stamp.step();
  // system options: off unless listed
  // the options the settings dialog lists are of type 1, the others type 0
  static const QSet<int> listed = {2001, 2002, 2004, 2005, 2006, 2009, 2010, 2011, 2012, 2013, 2014, 2015,
                                   2016, 2017, 2018, 2021, 2025, 2026, 2027, 2028, 2029, 2032, 2034, 2035,
                                   2036, 2038, 2039, 2040, 2041, 2042, 2050, 2051, 2052, 2053, 2054, 2055,
                                   2056, 2057, 2058, 2059, 2061, 2065, 2066, 2067, 2068, 2069};
  Statement conf(db, QStringLiteral("INSERT INTO sysConf(id, name, sysValue, type, isuse) VALUES(?1, ?2, ?3, ?4, 1)"));
  for (int id = 2001; id <= 2070; ++id) {
    conf.reset();
    const bool on = id == 2019 || id == 2032 || id == 2034;
    conf.bind(1, V(id)).bind(2, rights::OptionCaption(id)).bind(3, V(on ? 1 : 0)).bind(4, V(listed.contains(id) ? 1 : 0));
    conf.step();
  }
  // the document types with their number heads (letters of the type's name)
  static const std::map<int, const char*> heads = {
      {1, "XS-"}, {2, "XT-"}, {3, "XH-"}, {4, "XD-"}, {5, "JH-"}, {6, "JT-"}, {7, "JHH-"}, {8, "JD-"}, {9, "CZ-"},
      {10, "QC-"}, {11, "QR-"}, {12, "BS-"}, {13, "BY-"}, {14, "CT-"}, {15, "DB-"}, {16, "BD-"}, {17, "XF-"},
      {18, "FY-"}, {19, "SR-"}, {20, "ZZ-"}, {21, "SK-"}, {22, "FK-"}, {23, "GZ-"}, {24, "ZJ-"}, {25, "BM-"},
      {26, "DT-"}, {27, "TX-"}, {28, "YSJ-"}, {29, "YSZ-"}, {30, "YFZ-"}, {31, "YFJ-"}, {32, "ZJJ-"}, {33, "ZJZ-"},
      {34, "PZ-"}, {35, "JJ-"}, {36, "JJH-"}, {37, "JZJ-"}, {38, "JC-"}, {39, "JCH-"}, {40, "JZX-"}, {41, "ZWR-"},
      {42, "ZWC-"}, {43, "WF-"}, {44, "WJ-"}, {45, "SS-"}, {46, "SJ-"}, {47, "WT-"}, {48, "ST-"}, {49, "WTJ-"},
      {50, "STJ-"}, {51, "LS-"}, {52, "LT-"}, {53, "WL-"}, {54, "WTL-"}, {55, "WW-"}, {56, "CR-"}, {57, "CC-"},
      {58, "CDB-"}, {59, "HZ-"}, {60, "ZS-"}, {61, "PSS-"}, {62, "PS-"}, {63, "YS-"}, {64, "XJ-"}, {65, "BJ-"},
      {66, "LW-"}, {67, "JKD-"}, {68, "JKS-"}, {69, "XKD-"}, {70, "XKS-"}, {71, "ZH-"}, {72, "TS-"}, {73, "PH-"},
  };
  Statement djb(db, QStringLiteral("INSERT INTO sysdjb(id, name, fullname, module, NumHead, SNFormat, inputnum, orderly) "
                                   "VALUES(?1, ?2, ?2, ?3, ?4, '', 1, ?1)"));
  for (int t : bills::AllTypes()) {
    const auto head = heads.find(t);
    if (head == heads.end()) throw Error(QStringLiteral("演示数据：单据类型%1没有编号前缀").arg(t));
    djb.reset();
    djb.bind(1, V(t)).bind(2, bills::CaptionOfType(t)).bind(3, QString::number(bills::ModuleOfType(t)));
    djb.bind(4, QString::fromLatin1(head->second));
    djb.step();
  }
  // each type's number format as the numbering editor shows it: "JH-" + date + "-" + [0000]
  ExecOrThrow(db, QStringLiteral("UPDATE sysdjb SET comment = '\"' || NumHead || '\"', SNFormat = '\"' || NumHead || "
                                 "'\"' || char(13) || 'yyyy' || char(13) || 'mm' || char(13) || 'dd' || char(13) || "
                                 "'\"-\"' || char(13) || '[0000]'"));
  // baseFieldNames stays empty: the client keeps its default captions
}

void Organisation(sqlite3* db) {
  Tree bm(db, "baseBM");
  const char* deps[] = {"总经办", "采购部", "销售部", "仓储部"};
  for (int i = 0; i < kDepartmentCount; ++i)
    bm.add(i + 1, QStringLiteral("BM%1").arg(i + 1, 2, 10, QLatin1Char('0')), QString::fromUtf8(deps[i]), 0);
  bm.finish();

  // every employee may be granted rights on master data (candel)
  Tree zy(db, "baseZY", QStringLiteral("dep_id, tel, YouHuiTotalUp, candel"));
  const char* names[] = {"系统管理员", "张丽", "李强", "王芳", "赵军", "刘洋", "陈静", "杨帆", "黄磊", "周敏"};
  for (int i = 0; i < kEmployeeCount; ++i)
    zy.add(i + 1, QStringLiteral("ZY%1").arg(i + 1, 3, 10, QLatin1Char('0')), QString::fromUtf8(names[i]), 0,
           {V(DepartmentOf(i + 1)), Value(QStringLiteral("1380000%1").arg(1000 + i)), Value(i == 1 ? 200.0 : 0.0), V(1)});
  zy.finish();
  // the codes the outside finance package knows the departments and employees by
  ExecOrThrow(db, QStringLiteral("INSERT INTO baseCwDZB(itype, id, code) SELECT 3, id, 'F' || code FROM baseBM; "
                                 "INSERT INTO baseCwDZB(itype, id, code) SELECT 4, id, 'F' || code FROM baseZY WHERE id > 1"));

  Tree ck(db, "baseCK", QStringLiteral("address"));
  const char* stocks[] = {"总仓", "门店仓", "退货仓"};
  for (int i = 0; i < kWarehouseCount; ++i)
    ck.add(i + 1, QStringLiteral("CK%1").arg(i + 1, 2, 10, QLatin1Char('0')), QString::fromUtf8(stocks[i]), 0,
           {Value(QStringLiteral("杭州市仓储路%1号").arg(i + 1))});
  ck.finish();

  Tree dq(db, "baseDQ");
  const char* areas[] = {"华东", "华南", "华北"};
  for (int i = 0; i < 3; ++i) dq.add(i + 1, QStringLiteral("DQ%1").arg(i + 1), QString::fromUtf8(areas[i]), 0);
  dq.finish();

  AddChartOfAccounts(db);
}

// Batch goods keep a year, every fourth only five months: its opening
// batches (made 110 to 190 days back) are past or near their expiry.
int ShelfLife(qint64 goods) { return goods % 4 == 0 ? 150 : 365; }
constexpr int kNearExpiryDays = 30;  // a batch is near its expiry this many days before

struct GoodsClass {
  const char* name;
  std::vector<const char*> items;
  std::vector<const char*> models;
  const char* unit;
  const char* bigUnit;  // nullptr: no carton unit
  int rate;
  double basePrice;
  bool batch;  // kept in batches with a shelf life
};

void Goods(sqlite3* db) {
  const char* tops[] = {"食品饮料", "日用百货", "文具办公", "家用电器", "五金工具"};
  const GoodsClass subs[] = {
      {"饮料", {"矿泉水", "绿茶", "红茶", "橙汁", "可乐"}, {"330ml", "500ml", "1L", "1.5L"}, "瓶", "箱", 24, 2.5, true},
      {"休闲食品", {"薯片", "饼干", "坚果", "巧克力", "牛肉干"}, {"50g", "100g", "200g", "500g"}, "袋", "箱", 20, 6, true},
      {"洗护用品", {"洗发水", "沐浴露", "洗衣液", "牙膏", "洗手液"}, {"200ml", "400ml", "750ml", "1L"}, "瓶", "箱", 12, 15, false},
      {"家居清洁", {"抽纸", "卷纸", "湿巾", "垃圾袋", "清洁剂"}, {"小号", "中号", "大号", "家庭装"}, "包", "箱", 10, 8, false},
      {"书写工具", {"中性笔", "圆珠笔", "铅笔", "记号笔", "荧光笔"}, {"黑色", "蓝色", "红色", "彩色"}, "支", "盒", 12, 2, false},
      {"纸品本册", {"笔记本", "便签纸", "复印纸", "文件夹", "信封"}, {"A4", "A5", "B5", "小号"}, "本", "包", 10, 5, false},
      {"厨房电器", {"电饭煲", "电水壶", "微波炉", "豆浆机", "电磁炉"}, {"经典款", "升级款", "豪华款", "迷你款"}, "台", nullptr, 1, 199, false},
      {"生活电器", {"电风扇", "吹风机", "加湿器", "电熨斗", "吸尘器"}, {"经典款", "升级款", "豪华款", "迷你款"}, "台", nullptr, 1, 159, false},
      {"手动工具", {"螺丝刀", "扳手", "钳子", "锤子", "卷尺"}, {"小号", "中号", "大号", "套装"}, "把", "盒", 10, 18, false},
      {"电动工具", {"电钻", "角磨机", "电锯", "热风枪", "电动螺丝刀"}, {"标准版", "专业版", "锂电版", "套装"}, "台", nullptr, 1, 299, false},
  };
  Tree g(db, "basegoods",
         QStringLiteral("BarCode, gg, unit, lsprice, price1, price2, price3, latestBuyPrice, CostPrice, isPici, costmode, "
                        "yxqNum, sptype, jm, lowestSalePrice, jxqNum"));
  for (int t = 0; t < 5; ++t) g.add(t + 1, QStringLiteral("%1").arg(t + 1, 2, 10, QLatin1Char('0')), QString::fromUtf8(tops[t]), 0);
  for (int s = 0; s < 10; ++s)
    g.add(6 + s, QStringLiteral("%1%2").arg(s / 2 + 1, 2, 10, QLatin1Char('0')).arg(s % 2 + 1, 2, 10, QLatin1Char('0')),
          QString::fromUtf8(subs[s].name), s / 2 + 1);
  Statement unit(db, QStringLiteral("INSERT INTO baseGoodsUnit(Goodsid, unit, rate, fzdwid, Barcode, price, price1, price2, "
                                    "price3, latestBuyPrice, CostPrice, lowestSalePrice) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?6, "
                                    "?7, ?8, ?9, ?9, ?10)"));
  qint64 id = 100;
  for (int s = 0; s < 10; ++s) {
    const GoodsClass& k = subs[s];
    int n = 0;
    for (const char* item : k.items) {
      for (size_t si = 0; si < k.models.size(); ++si) {
        const char* model = k.models[si];
        ++id;
        ++n;
        const double factor = 1.0 + 0.35 * double(si);
        const double buy = std::round(k.basePrice * factor * 100) / 100;
        const double sale = std::round(buy * 1.35 * 100) / 100;
        const QString code = QStringLiteral("SP%1").arg(id, 4, 10, QLatin1Char('0'));
        const QString name = QString::fromUtf8(item) + QStringLiteral(" ") + QString::fromUtf8(model);
        const QString barcode = Ean13(id);
        g.add(id, code, name, 6 + s,
              {Value(barcode), Value(QString::fromUtf8(model)), Value(QString::fromUtf8(k.unit)), Value(sale), Value(sale),
               Value(std::round(sale * 0.95 * 100) / 100), Value(std::round(sale * 0.9 * 100) / 100), Value(buy), Value(buy),
               V(k.batch ? 1 : 0), V(k.batch ? 1 : 0), V(k.batch ? ShelfLife(id) : 0), V(0), Value(code.toLower()),
               Value(std::round(buy * 1.05 * 100) / 100), V(k.batch ? kNearExpiryDays : 0)});
        unit.reset();
        unit.bind(1, V(id)).bind(2, QString::fromUtf8(k.unit)).bind(3, Value(1.0)).bind(4, V(0)).bind(5, barcode);
        unit.bind(6, Value(sale)).bind(7, Value(std::round(sale * 0.95 * 100) / 100));
        unit.bind(8, Value(std::round(sale * 0.9 * 100) / 100)).bind(9, Value(buy)).bind(10, Value(std::round(buy * 1.05 * 100) / 100));
        unit.step();
        if (k.bigUnit) {
          unit.reset();
          unit.bind(1, V(id)).bind(2, QString::fromUtf8(k.bigUnit)).bind(3, Value(double(k.rate))).bind(4, V(1));
          unit.bind(5, Ean13(id + 500000)).bind(6, Value(sale * k.rate)).bind(7, Value(std::round(sale * 0.95 * k.rate * 100) / 100));
          unit.bind(8, Value(std::round(sale * 0.9 * k.rate * 100) / 100)).bind(9, Value(buy * k.rate));
          unit.bind(10, Value(std::round(buy * 1.05 * k.rate * 100) / 100));
          unit.step();
        }
      }
    }
  }
  g.finish();
  // the rate text of the goods with a carton unit: "1箱=24瓶"
  ExecOrThrow(db, QStringLiteral("UPDATE basegoods SET UnitRate = ifnull((SELECT group_concat('1' || u.unit || '=' || "
                                 "CAST(CAST(u.rate AS INTEGER) AS TEXT) || basegoods.unit, ',') FROM baseGoodsUnit AS u "
                                 "WHERE u.Goodsid = basegoods.id AND u.fzdwid > 0), '') WHERE sonnum = 0"));
}

void Partners(sqlite3* db) {
  // partner type as the pages filter it: 0 客户/供应商 (suppliers; every
  // page lists them), 1 客户 (customers only)
  // customers may owe up to 3,000, suppliers be owed up to 10,000 (ys_xyd, yf_xyd)
  Tree w(db, "baseWLDW", QStringLiteral("type, contact, tel, address, dq_id, bank, taxno, jsr_id, zk, ys_xyd, yf_xyd"));
  w.add(1, QStringLiteral("01"), QStringLiteral("供应商"), 0, {V(0)});
  w.add(2, QStringLiteral("02"), QStringLiteral("客户"), 0, {V(1)});
  w.add(3, QStringLiteral("0101"), QStringLiteral("华东供应商"), 1, {V(0)});
  w.add(4, QStringLiteral("0102"), QStringLiteral("华南供应商"), 1, {V(0)});
  w.add(5, QStringLiteral("0201"), QStringLiteral("批发客户"), 2, {V(1)});
  w.add(6, QStringLiteral("0202"), QStringLiteral("零售客户"), 2, {V(1)});
  const char* cities[] = {"杭州", "宁波", "上海", "苏州", "广州", "深圳", "南京", "无锡", "温州", "厦门"};
  const char* words[] = {"恒通", "华盛", "永利", "鑫源", "宏达", "佳美", "瑞丰", "天成", "金诚", "新亚"};
  const char* people[] = {"陈先生", "林女士", "王经理", "吴先生", "郑女士"};
  for (int i = 0; i < kPartnerCount; ++i) {
    const bool supplier = i < 20;
    const qint64 id = 101 + i;
    const QString name = QString::fromUtf8(cities[i % 10]) + QString::fromUtf8(words[(i * 3 + i / 10) % 10]) +
                         (supplier ? QStringLiteral("贸易有限公司") : (i % 2 ? QStringLiteral("商行") : QStringLiteral("超市")));
    w.add(id, QStringLiteral("DW%1").arg(id, 4, 10, QLatin1Char('0')), name,
          supplier ? (i % 2 ? 4 : 3) : (i % 3 ? 5 : 6),
          {V(supplier ? 0 : 1), Value(QString::fromUtf8(people[i % 5])), Value(QStringLiteral("0571-8600%1").arg(1000 + i)),
           Value(QString::fromUtf8(cities[i % 10]) + QStringLiteral("市商贸路%1号").arg(i + 1)), V(i % 3 + 1),
           Value(QStringLiteral("工商银行")), Value(QStringLiteral("3301%1").arg(100000 + i)), V(2 + i % 9), Value(1.0),
           Value(supplier ? 0.0 : 3000.0), Value(supplier ? 10000.0 : 0.0)});
  }
  w.finish();
}

void Operators(sqlite3* db) {
  // the clerk starts with the administrator's initial password (the
  // server's setting); only the hash is copied
  ExecOrThrow(db, QStringLiteral("INSERT INTO sysuser(id, password, yxqdate) SELECT 2, password, '' FROM sysuser WHERE id = 1"));
  // the menu rights come from the catalogue
  QHash<QString, qint64> ids;
  Statement menu(db, QStringLiteral("SELECT code, id FROM sysMenu"));
  while (menu.step()) ids.insert(menu.text(0), menu.integer(1));
  // the clerk: sales (post and draft), purchase receipts as drafts only,
  // the goods and partner lists, the stock report
  Statement pv(db, QStringLiteral("INSERT INTO syspurview(userid, menuid, code, isbj, ishide, isbtn, leveal) "
                                  "VALUES(?1, ?2, ?3, 1, 0, ?4, ?5)"));
  for (const char* code : {"2009", "200901", "200902", "200903", "2008", "200801", "200802", "2004", "200402", "1001", "1002",
                           "3001", "6005"}) {
    const QString c = QLatin1String(code);
    pv.reset();
    pv.bind(1, V(kClerkId)).bind(2, V(ids.value(c))).bind(3, c).bind(4, V(c.size() > 4 ? 1 : 0)).bind(5, V(c.size() > 4 ? 2 : 1));
    pv.step();
  }
  // the clerk does not see the returns warehouse
  ExecOrThrow(db, QStringLiteral("INSERT INTO baseCKPurview(id, czy_id, isbj) VALUES(3, 2, 0)"));
}

// ------------------------------------------------------------ stock and documents

struct GoodsRow {
  qint64 id;
  double buy, sale;
  bool batch;
  int yxq;
  qint64 unit;  // base unit id
};

std::vector<GoodsRow> LoadGoods(sqlite3* db) {
  std::vector<GoodsRow> out;
  Statement st(db, QStringLiteral("SELECT g.id, g.latestBuyPrice, g.price1, g.isPici, g.yxqNum, u.id FROM basegoods AS g JOIN "
                                  "baseGoodsUnit AS u ON u.Goodsid = g.id AND u.fzdwid = 0 WHERE g.sonnum = 0 ORDER BY g.id"));
  while (st.step())
    out.push_back({st.integer(0), st.real(1), st.real(2), st.integer(3) != 0, int(st.integer(4)), st.integer(5)});
  return out;
}

// One line of a generated document.
struct L {
  qint64 goods, unit;
  double qty, price;
  qint64 sourceLine = 0;
  qint64 stock = 0;
};

struct MoneyLine {
  qint64 account;
  double amount;
};
constexpr int kCashExpense = 17;

// A document of account lines (a receipt, a payment, an expense), posted;
// payFrom: the header's paying account (a cash expense).
void MoneyDocument(sqlite3* db, int type, const QDate& day, qint64 partner, qint64 handler, const std::vector<MoneyLine>& lines,
                   qint64 payFrom = 0) {
  DataSet ds;
  for (const char* f : {"km_id", "Total", "comment"}) ds.addFieldDef(QLatin1String(f), FieldType::String, 40);
  ds.createDataSet();
  Money total;
  for (const MoneyLine& l : lines) {
    const Money amount = Money::fromDouble(l.amount);
    total += amount;
    ds.appendRecord({QString::number(l.account), amount.toString(2), QString()});
  }
  bills::SaveRequest rq;
  rq.header.setValue(QStringLiteral("date"), day.toString(QStringLiteral("yyyy-MM-dd")));
  rq.header.setValue(QStringLiteral("djType"), qint64(type));
  rq.header.setValue(QStringLiteral("wldw_id"), partner);
  rq.header.setValue(QStringLiteral("jsr_id"), handler);
  rq.header.setValue(QStringLiteral("dep_id"), DepartmentOf(handler));
  rq.header.setValue(QStringLiteral("total"), total.toString(2));
  if (payFrom > 0) {
    rq.header.setValue(QStringLiteral("sfkKm_id"), payFrom);
    rq.header.setValue(QStringLiteral("sfkTotal"), total.toString(2));
  }
  rq.header.setValue(QStringLiteral("OldBillid"), QStringLiteral("0"));
  rq.lines = &ds;
  rq.post = true;
  rq.operatorId = QStringLiteral("1");
  rq.checkRights = false;
  bills::SaveBill(db, rq);
}

class Documents {
 public:
  Documents(sqlite3* db, const std::vector<GoodsRow>& goods) : db_(db), goods_(goods), r_(11081508) {}

  // A document in the main warehouse unless told: into receives, out issues.
  qint64 save(int type, const QDate& day, qint64 partner, qint64 into, qint64 out, const std::vector<L>& lines, double paid,
              qint64 account, bool post = true, const QString& summary = {}) {
    DemoDocument d = DemoDoc(type, int(day.daysTo(QDate::currentDate())), partner, {}, "");
    for (const L& l : lines) d.lines.push_back({l.goods, l.unit, l.qty, l.price, false, l.sourceLine, l.stock});
    d.summary = summary;
    d.received = paid;
    d.account = account;
    d.intoStock = into;
    d.issuedFrom = out;
    d.post = post;
    // sales are due in 30 days, receipts in 45, orders to be delivered in a week
    const int term = type == 1 ? 30 : type == 5 ? 45 : type == 4 || type == 8 ? 7 : 0;
    if (term > 0) d.due = day.addDays(term);
    return PostDemoDocument(db_, d);
  }

  // n goods lines; the shop's warehouse (2) keeps only every third goods
  std::vector<L> pick(int n, bool buying, double lo, double hi, qint64 fromStock = 1) {
    std::vector<L> out;
    for (int i = 0; i < n; ++i) {
      const GoodsRow& g = goods_[size_t(r_.range(0, int(goods_.size()) - 1))];
      if (fromStock == 2 && g.id % 3 != 0) {
        --i;
        continue;
      }
      bool dup = false;
      for (const L& l : out) dup = dup || l.goods == g.id;
      if (dup) continue;
      out.push_back({g.id, g.unit, double(r_.range(int(lo), int(hi))), buying ? g.buy : g.sale});
    }
    return out;
  }

  qint64 supplier() { return 101 + r_.range(0, 19); }
  qint64 customer() { return 121 + r_.range(0, 29); }
  Rng& rng() { return r_; }

  std::vector<std::pair<qint64, double>> orderLines(qint64 bill) {
    std::vector<std::pair<qint64, double>> out;
    Statement st(db_, QStringLiteral("SELECT orderid, qty FROM djList WHERE id = ?1 ORDER BY rowno"));
    st.bind(1, V(bill));
    while (st.step()) out.emplace_back(st.integer(0), st.real(1));
    return out;
  }

 private:
  sqlite3* db_;
  const std::vector<GoodsRow>& goods_;
  Rng r_;
};

void Business(sqlite3* db) {
  const std::vector<GoodsRow> goods = LoadGoods(db);
  const QDate today = QDate::currentDate();
  Documents d(db, goods);
  // a purchase order of which one receipt takes part
  const qint64 order = d.save(8, today.addDays(-80), 101, 1, 0, d.pick(4, true, 20, 40), 0, 0);
  // three months of business, day by day
  for (int back = 90; back >= 3; back -= 3) {
    const QDate day = today.addDays(-back);
    const int slot = back / 3;
    if (slot % 3 == 0) {
      const double paidShare = slot % 2 ? 0.5 : 1.0;
      std::vector<L> lines = d.pick(d.rng().range(3, 7), true, 10, 60);
      double sum = 0;
      for (const L& l : lines) sum += LineAmount(l.qty, l.price);
      d.save(5, day, d.supplier(), 1 + slot % 2, 0, lines, LineAmount(sum, paidShare), account::kBankIcbc);
    }
    const qint64 shop = slot % 4 == 0 ? 2 : 1;
    std::vector<L> sale = d.pick(d.rng().range(2, 5), false, 1, 8, shop);
    double sum = 0;
    for (const L& l : sale) sum += LineAmount(l.qty, l.price);
    d.save(1, day, d.customer(), 0, shop, sale, slot % 2 ? LineAmount(sum, 1) : 0, account::kCash);
    if (slot == 20) d.save(6, day, 103, 0, 1, d.pick(2, true, 2, 5), 0, 0, true, QStringLiteral("质量问题退货"));
    if (slot == 8) d.save(2, day, 125, 1, 0, d.pick(2, false, 1, 2), 0, 0, true, QStringLiteral("客户退货"));
    if (slot == 6) d.save(15, day, 0, 2, 1, d.pick(3, false, 5, 10), 0, 0, true, QStringLiteral("门店补货"));
    if (slot == 25) {
      // receive part of the order
      std::vector<L> pulled;
      const auto ol = d.orderLines(order);
      for (size_t i = 0; i < ol.size(); ++i) {
        Statement st(db, QStringLiteral("SELECT goodsid, unitid, Price FROM djList WHERE orderid = ?1"));
        st.bind(1, V(ol[i].first));
        st.step();
        pulled.push_back({st.integer(0), st.integer(1), i == 0 ? ol[i].second : std::floor(ol[i].second / 2), st.real(2),
                          ol[i].first});
      }
      d.save(5, day, 101, 1, 0, pulled, 0, 0, true, QStringLiteral("按订单到货"));
    }
  }
  // receipts and payments against the balances, each by an employee of its own
  const qint64 collectors[] = {staff::kSellerZhang, staff::kSellerWang, staff::kSellerLiu};
  const qint64 payers[] = {staff::kBuyerLi, staff::kBuyerChen, staff::kBuyerLi};
  for (int i = 0; i < 3; ++i) {
    const double amount = 200.0 * (i + 1);
    const std::vector<MoneyLine> paid = {{account::kBankIcbc, amount}};
    MoneyDocument(db, 21, today.addDays(-10 + i), 121 + i * 7, collectors[i], paid);
    MoneyDocument(db, 22, today.addDays(-10 + i), 101 + i * 5, payers[i], paid);
  }
  // cash expenses of every department, for partners of every region
  struct Expense {
    int daysBack;
    qint64 partner, handler, account;
    double amount;
  } const expenses[] = {
      {27, 101, staff::kManagerZhou, account::kRent, 6000},     {24, 102, staff::kSellerZhang, account::kTransport, 380},
      {21, 103, staff::kBuyerLi, account::kTransport, 450},     {18, 122, staff::kSellerWang, account::kOffice, 126.5},
      {15, 104, staff::kKeeperZhao, account::kUtilities, 860},  {12, 105, staff::kBuyerChen, account::kOffice, 88},
      {9, 126, staff::kSellerLiu, account::kTransport, 215},    {6, 106, staff::kKeeperYang, account::kUtilities, 742.3},
      {3, 101, staff::kManagerZhou, account::kWages, 8000},
  };
  for (const Expense& e : expenses)
    MoneyDocument(db, kCashExpense, today.addDays(-e.daysBack), e.partner, e.handler, {{e.account, e.amount}},
                  account::kCash);
  // open work: a purchase order half received, a sales order and two drafts
  const std::vector<L> ordered = d.pick(3, true, 20, 40);
  const qint64 order2 = d.save(8, today.addDays(-20), 107, 1, 0, ordered, 0, 0, true, QStringLiteral("月度备货"));
  std::vector<L> half;
  const auto lines2 = d.orderLines(order2);
  for (size_t i = 0; i < lines2.size() && i < ordered.size(); ++i)
    half.push_back({ordered[i].goods, ordered[i].unit, std::floor(lines2[i].second / 2), ordered[i].price, lines2[i].first});
  d.save(5, today.addDays(-16), 107, 1, 0, half, 0, 0, true, QStringLiteral("备货首批到货"));
  d.save(4, today.addDays(-2), 130, 0, 1, d.pick(3, false, 5, 20), 0, 0);
  d.save(5, today.addDays(-1), 104, 1, 0, d.pick(3, true, 10, 20), 0, 0, false, QStringLiteral("待确认到货"));
  d.save(1, today, 140, 0, 1, d.pick(2, false, 1, 3), 0, 0, false);
}

// The stock limits over all warehouses, set as the limit page sets them
// for a class: a drink above 80 is too much, a kitchen appliance below 400
// too little, so both alarms have goods.
void StockLimits(DemoCalls& calls) {
  constexpr qint64 kDrinks = 6, kKitchen = 12;
  for (const auto& [goodsClass, up, down] : {std::tuple{kDrinks, 80, 0}, std::tuple{kKitchen, 0, 400}}) {
    ParamList p;
    p.setValue(QStringLiteral("QueryType"), QStringLiteral("KCBJSZ"));
    p.setValue(QStringLiteral("filter"), QStringLiteral(";goodsid=%1;stockid=0;warnUP=%2;warnDown=%3").arg(goodsClass).arg(up).arg(down));
    calls.call(QStringLiteral("P_JXC_INI_Other"), p);
  }
}


// A counting sheet in progress for the main warehouse, stored as the
// stock-taking form stores one (its header, lines and completion through
// the client SQL path): five goods counted, three of them off their books.
void StockTakingSheet(DemoCalls& calls) {
  constexpr qint64 kWarehouse = 1;
  const auto op = calls.query(QStringLiteral("SELECT name FROM baseZY WHERE id = 1"));
  const QString opName = op->isEmpty() ? QString() : op->field(0).asString();
  const auto stock = calls.query(
      QStringLiteral("SELECT s.goodsid, s.goodspc, s.ph, s.outdate, s.yxqdate, s.Qty, s.Total, g.code, g.fullname, "
                     "ifnull(u.id, 0) AS unitid, ifnull(u.unit, g.unit) AS unitName FROM baseGoodsStock AS s "
                     "JOIN basegoods AS g ON g.id = s.goodsid LEFT JOIN baseGoodsUnit AS u ON u.Goodsid = s.goodsid AND u.rate = 1 "
                     "WHERE s.stockid = %1 AND s.Qty > 0 ORDER BY s.goodsid, s.goodspc LIMIT 5").arg(kWarehouse));
  struct Line {
    qint64 goods, unit, batch;
    double book, price, bookTotal, counted;
    QString ph, outDate, expiry, unitName, code, name;
  };
  const double offBy[] = {-2, 1, 0, -1, 0};
  std::vector<Line> lines;
  for (stock->first(); !stock->eof(); stock->next()) {
    Line l;
    l.goods = stock->fieldByName(QStringLiteral("goodsid")).asInteger();
    l.batch = stock->fieldByName(QStringLiteral("goodspc")).asInteger();
    l.unit = stock->fieldByName(QStringLiteral("unitid")).asInteger();
    l.book = stock->fieldByName(QStringLiteral("Qty")).asFloat();
    l.bookTotal = stock->fieldByName(QStringLiteral("Total")).asFloat();
    l.price = l.book != 0 ? l.bookTotal / l.book : 0;
    l.counted = l.book + offBy[lines.size()];
    l.ph = stock->fieldByName(QStringLiteral("ph")).asString();
    l.outDate = stock->fieldByName(QStringLiteral("outdate")).asString();
    l.expiry = stock->fieldByName(QStringLiteral("yxqdate")).asString();
    l.unitName = stock->fieldByName(QStringLiteral("unitName")).asString();
    l.code = stock->fieldByName(QStringLiteral("code")).asString();
    l.name = stock->fieldByName(QStringLiteral("fullname")).asString();
    lines.push_back(l);
  }
  if (lines.empty()) return;
  const auto header = calls.query(NewSheetHeaderSql(opName, QStringLiteral("1"), kWarehouse,
                                                                 QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
  const qint64 sheet = header->field(0).asInteger();
  const auto at = [&](int row) -> const Line& { return lines[size_t(row)]; };
  const SheetLineReader read{
      [&](const QString& f, int row) -> qint64 {
        if (f == QLatin1String("goodsid")) return at(row).goods;
        return f == QLatin1String("unitid") ? at(row).unit : 0;
      },
      [&](const QString& f, int row) -> double {
        const Line& l = at(row);
        if (f == QLatin1String("kcqty")) return l.book;
        if (f == QLatin1String("price")) return l.price;
        if (f == QLatin1String("kcTotal")) return l.bookTotal;
        if (f == QLatin1String("pdqty")) return l.counted;
        if (f == QLatin1String("ykqty")) return l.counted - l.book;
        if (f == QLatin1String("ykTotal")) return std::round((l.counted - l.book) * l.price * 100) / 100;
        return 0;
      },
      [&](const QString& f, int row) -> QString {
        const Line& l = at(row);
        if (f == QLatin1String("ph")) return l.ph;
        if (f == QLatin1String("outDate")) return l.outDate;
        if (f == QLatin1String("yxqdate")) return l.expiry;
        if (f == QLatin1String("unitName")) return l.unitName;
        if (f == QLatin1String("UnitRate")) return QStringLiteral("1");
        if (f == QLatin1String("code") || f == QLatin1String("goodsCode")) return l.code;
        if (f == QLatin1String("fullname") || f == QLatin1String("goodsname")) return l.name;
        if (f == QLatin1String("goodspc")) return QString::number(l.batch);
        return QString();
      }};
  std::vector<int> rows;
  for (size_t i = 0; i < lines.size(); ++i) rows.push_back(int(i));
  for (const QString& r : SheetLineStatements(rows, read, sheet)) calls.update(r);
  calls.update(CompleteSheetSql(sheet, 0));
}
}  // namespace

namespace {
// The demonstration documents are saved by unit id; their lines carry the
// unit's name as well, as a line entered in a form does.
void UnitNamesOfTheLines(sqlite3* db) {
  ExecOrThrow(db, QStringLiteral("UPDATE djList SET unitName = (SELECT u.unit FROM baseGoodsUnit AS u WHERE u.id = "
                                 "djList.unitid) WHERE ifnull(unitName, '') = '' AND unitid > 0 AND EXISTS (SELECT 1 "
                                 "FROM baseGoodsUnit AS u WHERE u.id = djList.unitid)"));
}
}  // namespace

bool BuildDemoData(sqlite3* db, Session& session, QString* error) {
  try {
    DemoCalls calls(db, session);
    SysSettings(db);
    Organisation(db);
    Goods(db);
    Partners(db);
    Operators(db);
    AddOpenings(calls);
    StockLimits(calls);
    Business(db);
    AddReportDocuments(db);
    AddSalesDocuments(db);
    AddContractDocuments(db);
    AddSalesReportData(db);
    AddStockDocuments(db);
    AddWarehouseDocuments(db);
    AddLoanDocuments(db);
    AddConsignDocuments(db);
    AddDistributionDocuments(db);
    UnitNamesOfTheLines(db);
    AddEntries(calls);
    StockTakingSheet(calls);
    return true;
  } catch (const Error& e) {
    if (error) *error = e.message();
    return false;
  }
}

namespace {
const bool kRegistered = [] {
  SetDemoDataBuilder(&BuildDemoData);
  return true;
}();
}  // namespace

}  // namespace tovrin::server::demo
