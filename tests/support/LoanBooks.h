#pragma once
// Goods borrowed, lent and at an outside processor, stored as posting
// leaves them, for the stand-in's report procedures and the report pages.
//
// Classes 1 原料 (布料 11, 纽扣 12) and 2 成品 (衬衫 21); partners 20
// 借方甲 (lends to us), 21 借方乙 (borrows from us), 22 加工厂.
//   D1 借进单     01-05 @20 布料 10 @6 = 60
//   D2 借进还出单 01-08 @20 布料 4 = 24
//   D3 借转进货单 01-12 @20 布料 5 @7 = 35 (47.46 with tax)
//   D4 借出单     01-06 @21 纽扣 20 = 10 (at cost)
//   D5 委外领料单 01-10 @22 布料 8 = 40 (at cost)
//   D6 委外完工单 01-20 @22 布料 6 used = 30 (stored negated); 衬衫 3 = 30, fee 9
// The processor held 布料 1 = 5 before the books opened; its moves are in
// the stock ledger under 'ww' as posting writes them. Held now:
// 借进 布料 1 = 6; 借出 纽扣 20 = 10; 委外 布料 1 + 8 - 6 = 3, 5 + 40 - 30 = 15.
// 布料 is counted in 米 and in 匹 of 5 米 (8 米 = "1匹3米"); the others have no units.
namespace tovrin::test {

inline const char* const kLoanBooks =
    "INSERT INTO baseWLDW(id, code, fullname, name, type, par_id, par_jl, sonnum) VALUES"
    " (20, 'DW20', '借方甲', '借方甲', 1, 0, '0,', 0), (21, 'DW21', '借方乙', '借方乙', 2, 0, '0,', 0),"
    " (22, 'DW22', '加工厂', '加工厂', 1, 0, '0,', 0);"
    "INSERT INTO basegoods(id, code, fullname, name, par_id, par_jl, sonnum, leveal, del, sptype) VALUES"
    " (1, '01', '原料', '原料', 0, '0,', 2, 1, 0, 0), (2, '02', '成品', '成品', 0, '0,', 1, 1, 0, 0),"
    " (11, '0101', '布料', '布料', 1, '0,1,', 0, 2, 0, 0), (12, '0102', '纽扣', '纽扣', 1, '0,1,', 0, 2, 0, 0),"
    " (21, '0201', '衬衫', '衬衫', 2, '0,2,', 0, 2, 0, 0);"
    "INSERT INTO djindex(id, djType, code, date, wldw_id, dj_state, isred, isredword) VALUES"
    " (1, 35, 'D1', '2026-01-05', 20, 2, 0, 0), (2, 36, 'D2', '2026-01-08', 20, 2, 0, 0),"
    " (3, 37, 'D3', '2026-01-12', 20, 2, 0, 0), (4, 38, 'D4', '2026-01-06', 21, 2, 0, 0),"
    " (5, 53, 'D5', '2026-01-10', 22, 2, 0, 0), (6, 55, 'D6', '2026-01-20', 22, 2, 0, 0);"
    "INSERT INTO djList(orderid, id, rowno, itype, goodsid, qty, BaseQty, Total, costtotal, discounttotal, yftotal,"
    " dj_state) VALUES (11, 1, 1, 0, 11, 10, 10, 60, 60, 60, 0, 2), (21, 2, 1, 0, 11, 4, 4, 24, 24, 24, 0, 2),"
    " (31, 3, 1, 0, 11, 5, 5, 35, 0, 35, 0, 2), (41, 4, 1, 0, 12, 20, 20, 10, 10, 10, 0, 2),"
    " (51, 5, 1, 0, 11, 8, 8, 40, 40, 40, 0, 2), (61, 6, 1, 0, 11, -6, -6, -30, -30, -30, 0, 2),"
    " (62, 6, 1, 1, 21, 3, 3, 30, 0, 30, 9, 2);"
    "INSERT INTO baseGoodsFlow(billid, orderid, djType, date, kind, goodsid, stockid, goodspc, wldw_id, qty, total,"
    " costtotal, fdwqty) VALUES (0, 0, 0, '1900-01-01', 'ww', 11, 0, 0, 22, 1, 5, 5, 0),"
    " (5, 51, 53, '2026-01-10', 'ww', 11, 0, 0, 22, 8, 40, 40, 0), (6, 61, 55, '2026-01-20', 'ww', 11, 0, 0, 22, -6, -30, -30, 0);"
    "INSERT INTO baseOtherStock(itype, wldw_id, goodsid, qty, total, costtotal) VALUES ('借进', 20, 11, 1, 6, 6),"
    " ('借出', 21, 12, 20, 10, 10), ('委外', 22, 11, 3, 15, 15);"
    "INSERT INTO baseGoodsUnit(Goodsid, unit, rate) VALUES (11, '米', 1), (11, '匹', 5);";

}  // namespace tovrin::test
