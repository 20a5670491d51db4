#pragma once
// The books of the finance report tests, November and December 2026, with
// fourteen month periods (2025-11 .. 2026-12), every figure hand-computed:
// accounts by class path: 1 资产类 {8 现金 1000, 9 银行存款 5000, 18 应收账款},
// 2 负债类 {19 应付账款 800}, 5 所有者权益 {50 实收资本 5200}, 3 收入类
// {30 利息收入}, 4 费用类 {40 房租, 41 水电费}; interface accounts 全部现金合计 8,
// 全部银行存款合计 9, 应收款合计 18, 应付款合计 19 (these two from the partner
// ledger: 800 is partner 10's opening payable); goods 100, partners 10 and
// 11 (not written here).
//   D1 sale          2026-11-10 partner 11: 10 pcs, 500, cost 300; receivable +500
//   D2 receipt       2026-11-20 partner 11: cash +200, receivable account -200; receivable -200
//   D9 payment       2026-11-25 partner 10: bank -150, payable account -150; payable -150
//   D3 purchase      2026-12-05 partner 10: 20 pcs, 400; payable +400
//   D4 sale          2026-12-08 partner 11: 4 pcs, 240, cost 120; bank +240
//   D5 sales return  2026-12-08 partner 11: 1 pc, 60, cost 30; cash -60
//   D6 cash expense  2026-12-15: 房租 +300, cash -300
//   D7 other income  2026-12-20: 利息收入 +50, bank +50
//   D8 transfer      2026-12-28: bank -100, cash +100
#include <QDate>
#include <QString>
#include <tuple>

namespace tovrin::test {

inline QString FinanceBooksSql() {
  QString sql = QString::fromUtf8(
      "DELETE FROM baseKM; DELETE FROM baseKMInterface; DELETE FROM sysperiod;"
      "INSERT INTO baseKM(id, code, fullname, name, par_id, par_jl, sonnum, kmtype, qctotal, ordercode) VALUES"
      " (1, '1', '资产类', '资产类', 0, '1,', 3, 0, 0, '1'), (8, '101', '现金', '现金', 1, '1,8,', 0, 1, 1000, '101'),"
      " (9, '102', '银行存款', '银行存款', 1, '1,9,', 0, 1, 5000, '102'),"
      " (18, '112', '应收账款', '应收账款', 1, '1,18,', 0, 4, 0, '112'),"
      " (2, '2', '负债类', '负债类', 0, '2,', 1, 0, 0, '2'), (19, '211', '应付账款', '应付账款', 2, '2,19,', 0, 4, 0, '211'),"
      " (3, '3', '收入类', '收入类', 0, '3,', 1, 2, 0, '3'), (30, '301', '利息收入', '利息收入', 3, '3,30,', 0, 2, 0, '301'),"
      " (4, '4', '费用类', '费用类', 0, '4,', 2, 3, 0, '4'), (40, '401', '房租', '房租', 4, '4,40,', 0, 3, 0, '401'),"
      " (41, '402', '水电费', '水电费', 4, '4,41,', 0, 3, 0, '402'),"
      " (5, '5', '所有者权益', '所有者权益', 0, '5,', 1, 0, 0, '5'),"
      " (50, '501', '实收资本', '实收资本', 5, '5,50,', 0, 0, 5200, '501');"
      "INSERT INTO baseKMInterface(name, km_id) VALUES ('全部现金合计', 8), ('全部银行存款合计', 9),"
      " ('应收款合计', 18), ('应付款合计', 19);"
      "INSERT INTO djArapFlow(billid, djType, date, wldw_id, zy_id, ystotal, yftotal, yushoutotal, yufutotal) VALUES"
      " (0, 0, '1900-01-01', 10, 0, 0, 800, 0, 0);");
  for (int i = 1; i <= 14; ++i) {
    const QDate first = QDate(2025, 11, 1).addMonths(i - 1);
    sql += QStringLiteral("INSERT INTO sysperiod(id, type, name, beginDate, EndDate) VALUES(%1, 0, '%2', '%3', '%4');")
               .arg(i)
               .arg(first.toString(QStringLiteral("yyyy年MM月")), first.toString(QStringLiteral("yyyy-MM-dd")),
                    first.addMonths(1).addDays(-1).toString(QStringLiteral("yyyy-MM-dd")));
  }
  struct D {
    int id, type;
    const char* date;
    int partner;
    double qty, total, cost;  // a line when qty > 0
    int km1;
    double db1, lend1;
    int km2;
    double db2, lend2;
    double ys, yf;
  };
  const D docs[] = {
      {1, 1, "2026-11-10", 11, 10, 500, 300, 0, 0, 0, 0, 0, 0, 500, 0},  {2, 21, "2026-11-20", 11, 0, 0, 0, 8, 200, 0, 18, 0, 200, -200, 0},
      {9, 22, "2026-11-25", 10, 0, 0, 0, 9, 0, 150, 19, 150, 0, 0, -150}, {3, 5, "2026-12-05", 10, 20, 400, 400, 0, 0, 0, 0, 0, 0, 0, 400},
      {4, 1, "2026-12-08", 11, 4, 240, 120, 9, 240, 0, 0, 0, 0, 0, 0},    {5, 2, "2026-12-08", 11, 1, 60, 30, 8, 0, 60, 0, 0, 0, 0, 0},
      {6, 17, "2026-12-15", 0, 0, 0, 0, 40, 300, 0, 8, 0, 300, 0, 0},     {7, 19, "2026-12-20", 0, 0, 0, 0, 30, 0, 50, 9, 50, 0, 0, 0},
      {8, 32, "2026-12-28", 0, 0, 0, 0, 9, 0, 100, 8, 100, 0, 0, 0}};
  for (const D& d : docs) {
    sql += QStringLiteral("INSERT INTO djindex(id, djType, code, date, wldw_id, jsr_id, dep_id, dj_state, isred, isredword, summery) "
                          "VALUES(%1, %2, 'D%1', '%3', %4, 0, 0, 2, 0, 0, '');")
               .arg(d.id).arg(d.type).arg(QLatin1String(d.date)).arg(d.partner);
    if (d.qty > 0)
      sql += QStringLiteral("INSERT INTO djList(id, goodsid, qty, discounttotal, costtotal, dj_state) VALUES(%1, 100, %2, %3, %4, 2);")
                 .arg(d.id).arg(d.qty).arg(d.total).arg(d.cost);
    for (auto [km, db, lend] : {std::tuple{d.km1, d.db1, d.lend1}, std::tuple{d.km2, d.db2, d.lend2}})
      if (km > 0)
        sql += QStringLiteral("INSERT INTO djKmDetail(id, km_id, type, dbTotal, LendTotal, dj_state, date, wldw_id, jsr_id, dep_id) "
                              "VALUES(%1, %2, 0, %3, %4, 2, '%5', %6, 0, 0);")
                   .arg(d.id).arg(km).arg(db).arg(lend).arg(QLatin1String(d.date)).arg(d.partner);
    if (d.ys != 0 || d.yf != 0)
      sql += QStringLiteral("INSERT INTO djArapFlow(billid, djType, date, wldw_id, zy_id, ystotal, yftotal, yushoutotal, yufutotal) "
                            "VALUES(%1, %2, '%3', %4, 0, %5, %6, 0, 0);")
                 .arg(d.id).arg(d.type).arg(QLatin1String(d.date)).arg(d.partner).arg(d.ys).arg(d.yf);
  }
  return sql;
}

}  // namespace tovrin::test
