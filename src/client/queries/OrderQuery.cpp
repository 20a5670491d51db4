#include "client/queries/OrderQuery.h"

#include "common/Money.h"
#include "common/SqlText.h"

namespace tovrin::queries {

FilterDecl OrderQueryFilter(const QString& title, int orderType) {
  FilterDecl f;
  f.pageCaption = title;
  f.size = QSize(319, 390);
  f.pickers = {{"edsp1", "商品全名", Dim::Goods},
               {"eddw1", "单位全名", Dim::Partner},
               {"edzy1", "职员全名", Dim::Employee},
               {"edck1", "仓库全名", Dim::Warehouse},
               {"edbm1", "部门全名", Dim::Department}};
  f.fixedDocList = QStringLiteral(" (%1,0) ").arg(orderType);
  f.states = {QStringLiteral("订单状态"), OrderStates(), 0, true};
  return f;
}

std::vector<Dim> SalesOrderLabelOrder() {
  return {Dim::Partner, Dim::Employee, Dim::Warehouse, Dim::Goods, Dim::Department};
}

QStringList OrderStates() {
  return {QStringLiteral("全部显示"), QStringLiteral("未完成"), QStringLiteral("已完成"), QStringLiteral("强制完成")};
}

QString OrderStateFilter(int index) { return index > 0 ? QStringLiteral(";isOver=%1").arg(index - 1) : QString(); }

ParamList OrderQueryParams(const OrderQueryDecl& decl, const FilterResult& filter, int stateIndex, const QString& operatorId) {
  const QString op = QStringLiteral(";czy_id=") + operatorId;
  ParamList p;
  p.setValue(QStringLiteral("QueryType"), decl.queryType);
  if (decl.actions) p.setValue(QStringLiteral("dj_state"), QStringLiteral("2"));
  p.setValue(QStringLiteral("filter"), decl.stateFilter ? decl.stateFilter(stateIndex) : QString());
  p.setValue(QStringLiteral("wldwStr"), op + filter.fragment(Dim::Partner));
  p.setValue(QStringLiteral("zyStr"), op + (decl.employeeCandel ? QStringLiteral(";candel=0") : QString()) +
                                          filter.fragment(Dim::Employee));
  p.setValue(QStringLiteral("ckStr"), op + filter.fragment(Dim::Warehouse));
  p.setValue(QStringLiteral("bmStr"), op + filter.fragment(Dim::Department));
  p.setValue(QStringLiteral("kmStr"), op);
  // the dialog keeps no goods fragment of its own (it is the row dimension
  // of the statistics pages): the goods picker's key makes it here
  const QString goodsKey = filter.keys[int(Dim::Goods)];
  p.setValue(QStringLiteral("GoodsStr"), op + (goodsKey.isEmpty() ? QString() : PickerFragment(goodsKey, decl.filter.blankKeys)));
  p.setValue(QStringLiteral("djStr"), filter.docList);
  p.setValue(QStringLiteral("BeginDate"), filter.begin);
  p.setValue(QStringLiteral("EndDate"), filter.end);
  return p;
}

ParamList ExecutionParams(const OrderQueryDecl& decl, qint64 orderId, const QString& operatorId) {
  const QString op = QStringLiteral(";czy_id=") + operatorId;
  ParamList p;
  p.setValue(QStringLiteral("QueryType"), decl.executionQueryType);
  p.setValue(QStringLiteral("filter"), QStringLiteral(";bill_id=%1;isred=%2").arg(orderId).arg(decl.executionRed));
  p.setValue(QStringLiteral("wldwStr"), op);
  p.setValue(QStringLiteral("zyStr"), QStringLiteral(";Other=1") + op + QStringLiteral(";candel=0"));
  p.setValue(QStringLiteral("ckStr"), op);
  p.setValue(QStringLiteral("bmStr"), QStringLiteral(";Other=1") + op);
  p.setValue(QStringLiteral("kmStr"), op);
  p.setValue(QStringLiteral("GoodsStr"), op);
  p.setValue(QStringLiteral("djStr"), QStringLiteral("(%1)").arg(decl.executingType));
  return p;
}

std::vector<ColumnDecl> CustomTextColumns() {
  std::vector<ColumnDecl> c;
  const char* numbers[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
  for (int i = 0; i < 10; ++i)
    c.push_back({QStringLiteral("[%F%]自定义") + QString::fromUtf8(numbers[i]), QStringLiteral("zidingyi%1").arg(i + 1), 100});
  return c;
}

const std::vector<int>& CopyTargetTypes() {
  static const std::vector<int> types = {8, 5, 6, 1, 4, 2, 12, 13, 11, 10, 15, 16, 14, 43, 47, 45, 48, 64, 65};
  return types;
}

const std::vector<int>& CopyChooserTypes() {
  // 进货单, 进货退货单, 销售单, 销售退货单, 报损单, 报溢单, 其它出库单, 其它入库单, 同价调拨单,
  // 变价调拨单, 成本调价单, 委托发货单, 委托退货单, 受托收货单, 受托退货单, 进货订单, 销售订单,
  // 询价单, 报价单, 赠送单, 获赠单
  static const std::vector<int> types = {5, 6, 1, 2, 12, 13, 10, 11, 15, 16, 14, 43, 47, 45, 48, 8, 4, 64, 65, 60, 59};
  return types;
}

ParamList CopyParams(qint64 orderId, int targetType, const QString& billCode, const QString& operatorId) {
  ParamList p;
  p.setValue(QStringLiteral("isRed"), QStringLiteral("1"));
  p.setValue(QStringLiteral("billid"), orderId);
  p.setValue(QStringLiteral("czy_id"), operatorId);
  p.setValue(QStringLiteral("dj_type"), qint64(targetType));
  p.setValue(QStringLiteral("billCode"), escapeValue(billCode));
  p.setValue(QStringLiteral("dj_state"), QStringLiteral("2"));  // the source's state; the server makes a draft
  return p;
}

QString OrderStateSql(qint64 orderId, int executingType, bool countReversed) {
  const QString id = SqlNum(orderId);
  return QStringLiteral("SELECT ifnull(a.isover, 0) AS isover, ifnull(a.sfktotal, 0) AS sfktotal, EXISTS(SELECT 1 FROM "
                        "djIndex AS r, djList AS b WHERE r.id = b.id AND r.dj_state <> 0%1 AND r.djType = %2 AND (b.s_id = "
                        "%3 OR b.s_orderid IN (SELECT orderid FROM djList WHERE id = %3))) AS delivered, ifnull((SELECT "
                        "min(k.code) FROM djindex AS k WHERE k.isred = 0 AND k.dj_state = 2 AND k.djtype = 21 AND k.s_id = "
                        "%3), '') AS receipt FROM djindex AS a WHERE a.id = %3")
      .arg(countReversed ? QString() : QStringLiteral(" AND r.isred = 0"))
      .arg(executingType)
      .arg(id);
}

QString OrderActionRefusal(bool modify, int isOver, double deposit, bool delivered, const QString& noun) {
  const QString what = modify ? QStringLiteral("修改") : QStringLiteral("删除");
  if (isOver != 0) return noun + QStringLiteral("已经完成，不能") + what;
  if (deposit != 0) return noun + QStringLiteral("已经收了订金，不能%1,只能红冲").arg(what);
  if (delivered) return noun + QStringLiteral("已经发货，不能") + what;
  return {};
}

QString OrderReceiptRefusal(bool modify, const QString& receiptCode, const QString& noun) {
  if (receiptCode.isEmpty()) return {};
  const QString what = modify ? QStringLiteral("修改") : QStringLiteral("删除");
  return QStringLiteral("你要%1的这张%2已经自动生成了收款单\r\n必须红冲收款后才能%1\r\n").arg(what, noun) + kReceiptStamp + receiptCode;
}

OrderPayments DeriveOrderPayments(double deposit, double receivedInAll, double amountWithTax, int isOver) {
  const Money dep = Money::fromDouble(deposit), all = Money::fromDouble(receivedInAll), tax = Money::fromDouble(amountWithTax);
  OrderPayments p;
  const Money received = all - dep, open = tax - all;
  p.setReceived = received.raw() != 0;
  p.received = received.toDouble();
  p.setOpen = open.raw() != 0 && isOver != 2;
  p.open = open.toDouble();
  return p;
}

}  // namespace tovrin::queries

namespace tovrin::queries {

StatsDecl OrderStatsPage(const char* title, int module, const char* proc, const char* queryType, Dim dim, int listType,
                         int orderType) {
  StatsDecl s;
  s.title = QString::fromUtf8(title);
  s.module = module;
  s.features = kStatsNoLedgerFeatures;
  s.proc = QString::fromLatin1(proc);
  s.queryType = QString::fromLatin1(queryType);
  s.dim = dim;
  // queried first; "数量大于0" in the combo; the dialog's dates set once (a
  // later showing keeps the last choice); the tree asked by its kind and key
  // alone (the employees' kind "zy"); the list display's refusal without a noun
  s.order = ReportOrder::QueryFirst;
  s.comboItems = {QStringLiteral("全部显示"), QStringLiteral("数量大于0"), QStringLiteral("数量等于0")};
  s.dimPrefix = s.treePrefix = dim == Dim::Partner ? QStringLiteral(";type=1") : QString();
  s.treeKeyOnly = true;
  s.listRefusal = QStringLiteral("只能对一类进行列表！");
  if (dim == Dim::Employee) s.treeKind = QStringLiteral("zy");
  s.filterSuffix = QStringLiteral(";ListType=%1").arg(listType);
  s.choice = {QStringLiteral("cbdjzt"), QStringLiteral("订单状态"),
              {QStringLiteral("全部订单"), QStringLiteral("已完成订单"), QStringLiteral("未完成订单")},
              QStringLiteral(";djIsOver=")};
  const PickerDecl goods{"edsp", "商品全名", Dim::Goods}, partner{"eddw", "单位全名", Dim::Partner},
      employee{"edzy", "职员全名", Dim::Employee}, warehouse{"edck", "仓库全名", Dim::Warehouse},
      department{"edbm", "部门全名", Dim::Department};
  s.filter.pageCaption = s.title;
  s.filter.size = QSize(417, 333);
  s.filter.datesOnce = true;
  switch (dim) {
    case Dim::Goods: s.filter.pickers = {partner, employee, warehouse, department}; break;
    case Dim::Partner: s.filter.pickers = {goods, employee, warehouse, department}; break;
    default: s.filter.pickers = {goods, {"edwldw", "单位全名", Dim::Partner}, warehouse, department}; break;
  }
  s.filter.fixedDocList = QStringLiteral(" (%1,0) ").arg(orderType);
  if (dim == Dim::Goods) s.columns.push_back({"[]辅助订货数量", "fzqty", 70});
  for (const ColumnDecl& c : std::vector<ColumnDecl>{{"[%SUM%Q%]订货数量", "dhQty", 90},
                                                     {"[%SUM%Q%]补订数量", "bdQty", 90},
                                                     {"[%SUM%Q%]完成数量", "wcQty", 90},
                                                     {"[%SUM%Q%]强制完成数量", "qzwcQty", 90},
                                                     {"[%SUM%Q%]未完成数量", "wwcQty", 90},
                                                     {"[%SUM%Q%]赠品数量", "zpQty", 90}})
    s.columns.push_back(c);
  return s;
}

}  // namespace tovrin::queries
