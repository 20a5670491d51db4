#pragma once
// The books of the collection and profit tests, December 2026, every figure
// hand-computed. Employees 5 张三 (销售一部 1) and 6 李四 (销售二部 2), who are
// also the operators 5 and 6; partners 11 甲公司 and 12 乙公司; accounts 8 现金,
// 9 银行存款 (全部现金合计, 全部银行存款合计), income 3 收入类 {25 收入类型 {26 销售收入},
// 30 利息收入}, expense 4 费用类 {38 费用类型 {39 销售成本}, 40 房租}; 销售收入 and
// 销售成本 bound to 26 and 39.
//   opening 2026-11-30  partner 11, employee 5: receivable 100
//   D1 sale         12-03 11, 张三, maker 5: 500 (cost 300), 200 in cash; receivable +300
//   D2 sale         12-05 12, 李四, maker 6: 300, discount 20, line 280 (cost 180); receivable +280
//   D3 receipt      12-10 11, 张三, maker 6: bank 150; receivable -150
//   D4 receipt      12-12 12, no employee, maker 6: cash 80; receivable -80
//   D5 sales return 12-15 11, 张三, maker 5: 50 (cost 30), refunded in cash
//   D6 expense      12-20 no partner, 李四, 销售二部: 房租 60 in cash
//   D7 other income 12-22 11, 张三, 销售一部: 利息收入 40 into the bank
//   D8 receipt      12-18 11, 张三, maker 5: bank 30, reversed by its red copy D9 (bank -30)
#include <QString>

namespace tovrin::test {

inline QString CollectionBooksSql() {
  QString sql = QString::fromUtf8(
      "DELETE FROM baseKM; DELETE FROM baseKMInterface; DELETE FROM baseZY; DELETE FROM baseBM; DELETE FROM baseWLDW;"
      "DELETE FROM djindex; DELETE FROM djList; DELETE FROM djKmDetail; DELETE FROM djArapFlow;"
      "INSERT INTO baseBM(id, code, fullname, name, par_id, par_jl, sonnum, ordercode) VALUES"
      " (1, 'BM1', '销售一部', '销售一部', 0, '0,1,', 0, '1'), (2, 'BM2', '销售二部', '销售二部', 0, '0,2,', 0, '2');"
      "INSERT INTO baseZY(id, code, fullname, name, par_id, par_jl, sonnum, ordercode, dep_id) VALUES"
      " (1, 'ZY1', '系统管理员', '系统管理员', 0, '0,1,', 0, '1', 0), (5, 'ZY5', '张三', '张三', 0, '0,5,', 0, '5', 1),"
      " (6, 'ZY6', '李四', '李四', 0, '0,6,', 0, '6', 2);"
      "INSERT INTO baseWLDW(id, code, fullname, name, par_id, par_jl, sonnum, ordercode, type) VALUES"
      " (11, 'DW11', '甲公司', '甲公司', 0, '0,11,', 0, '11', 2), (12, 'DW12', '乙公司', '乙公司', 0, '0,12,', 0, '12', 2);"
      "INSERT INTO baseKM(id, code, fullname, name, par_id, par_jl, sonnum, kmtype, ordercode) VALUES"
      " (8, '101', '现金', '现金', 0, '8,', 0, 1, '101'), (9, '102', '银行存款', '银行存款', 0, '9,', 0, 1, '102'),"
      " (3, '3', '收入类', '收入类', 0, '3,', 2, 2, '3'), (25, '325', '收入类型', '收入类型', 3, '3,25,', 1, 2, '325'),"
      " (26, '32501', '销售收入', '销售收入', 25, '3,25,26,', 0, 2, '32501'),"
      " (30, '330', '利息收入', '利息收入', 3, '3,30,', 0, 2, '330'),"
      " (4, '4', '费用类', '费用类', 0, '4,', 2, 3, '4'), (38, '438', '费用类型', '费用类型', 4, '4,38,', 1, 3, '438'),"
      " (39, '43801', '销售成本', '销售成本', 38, '4,38,39,', 0, 3, '43801'),"
      " (40, '440', '房租', '房租', 4, '4,40,', 0, 3, '440');"
      "INSERT INTO baseKMInterface(name, km_id) VALUES ('全部现金合计', 8), ('全部银行存款合计', 9), ('销售收入', 26),"
      " ('销售成本', 39);"
      "INSERT INTO djArapFlow(billid, djType, date, wldw_id, zy_id, ystotal, yftotal, yushoutotal, yufutotal) VALUES"
      " (0, 0, '2026-11-30', 11, 5, 100, 0, 0, 0);");
  struct D {
    int id, type;
    const char* date;
    int partner, employee, department, maker;
    double total, youhui, paid;  // header
    double line, cost;           // a goods line when line <> 0
    double ys;                   // the receivable change (none when 0)
    int red;                     // 1 reversed, 2 its red copy
  };
  const D docs[] = {{1, 1, "2026-12-03", 11, 5, 1, 5, 500, 0, 200, 500, 300, 300, 0},
                    {2, 1, "2026-12-05", 12, 6, 2, 6, 300, 20, 0, 280, 180, 280, 0},
                    {3, 21, "2026-12-10", 11, 5, 1, 6, 150, 0, 0, 0, 0, -150, 0},
                    {4, 21, "2026-12-12", 12, 0, 0, 6, 80, 0, 0, 0, 0, -80, 0},
                    {5, 2, "2026-12-15", 11, 5, 1, 5, 50, 0, 50, 50, 30, 0, 0},
                    {6, 17, "2026-12-20", 0, 6, 2, 6, 60, 0, 0, 0, 0, 0, 0},
                    {7, 19, "2026-12-22", 11, 5, 1, 5, 40, 0, 0, 0, 0, 0, 0},
                    {8, 21, "2026-12-18", 11, 5, 1, 5, 30, 0, 0, 0, 0, -30, 1},
                    {9, 21, "2026-12-18", 11, 5, 1, 5, -30, 0, 0, 0, 0, 30, 2}};
  for (const D& d : docs) {
    sql += QStringLiteral(
               "INSERT INTO djindex(id, djType, code, date, wldw_id, jsr_id, dep_id, czy_id, dj_state, isred, isredword, "
               "total, youhuiTotal, sfkTotal, summery) VALUES(%1, %2, 'D%1', '%3', %4, %5, %6, %7, 2, %8, %9, %10, %11, %12, "
               "'摘要%1');")
               .arg(d.id).arg(d.type).arg(QLatin1String(d.date)).arg(d.partner).arg(d.employee).arg(d.department)
               .arg(d.maker).arg(d.red == 1 ? 1 : 0).arg(d.red == 2 ? 1 : 0).arg(d.total).arg(d.youhui).arg(d.paid);
    if (d.line != 0)
      sql += QStringLiteral("INSERT INTO djList(id, goodsid, qty, discounttotal, costtotal, dj_state) VALUES(%1, 100, 1, %2, %3, 2);")
                 .arg(d.id).arg(d.line).arg(d.cost);
    if (d.ys != 0)
      sql += QStringLiteral("INSERT INTO djArapFlow(billid, djType, date, wldw_id, zy_id, ystotal, yftotal, yushoutotal, yufutotal) "
                            "VALUES(%1, %2, '%3', %4, %5, %6, 0, 0, 0);")
                 .arg(d.id).arg(d.type).arg(QLatin1String(d.date)).arg(d.partner).arg(d.employee).arg(d.ys);
  }
  // the account rows (document, account, debit, credit): the money of sales
  // and receipts as settlement rows (type 1), expense and income as bookings
  const struct {
    int id, km;
    double db, lend;
  } rows[] = {{1, 8, 200, 0}, {3, 9, 150, 0}, {4, 8, 80, 0},  {5, 8, 0, 50}, {6, 40, 60, 0}, {6, 8, 0, 60},
              {7, 30, 0, 40}, {7, 9, 40, 0},  {8, 9, 30, 0},  {9, 9, -30, 0}};
  for (const auto& r : rows)
    sql += QStringLiteral("INSERT INTO djKmDetail(id, km_id, type, dbTotal, LendTotal, dj_state, date, wldw_id, jsr_id, dep_id) "
                          "SELECT id, %2, CASE WHEN djType IN (1, 2, 21) THEN 1 ELSE 0 END, %3, %4, 2, date, wldw_id, jsr_id, dep_id FROM "
                          "djindex WHERE id = %1;")
               .arg(r.id).arg(r.km).arg(r.db).arg(r.lend);
  return sql;
}

}  // namespace tovrin::test
