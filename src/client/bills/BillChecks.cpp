#include "client/bills/BillChecks.h"

#include <cmath>
#include <map>

#include "client/bills/OutgoingStock.h"
#include "common/Numbers.h"
#include "common/SqlText.h"
#include "platform/data/DataSet.h"

namespace tovrin::bills {

namespace {

QString Required(const HeaderField& f) { return QStringLiteral("[") + f.label + QStringLiteral("]不能为空，请重新输入"); }
QString Negative(const HeaderField& f) { return QStringLiteral("[") + f.label + QStringLiteral("]不能为负数，请重新输入"); }

void Fail(const QString& message, const HeaderField& focus) { throw CheckFailure(message, focus.name); }
void FailLine(const QString& message, int row, const QString& field) { throw CheckFailure(message, QString(), row, field); }

QString LineMsg(int n, const char* tail) {
  return QStringLiteral("第 ") + QString::number(n) + QStringLiteral(" 行") + QString::fromUtf8(tail);
}

double R4(double v) { return RoundTo(v, 4); }

// Bytes of a text in the two-byte code page the documents are printed in.
int CodePageBytes(QChar c) { return c.unicode() < 0x80 ? 1 : 2; }

QString LeftBytes(const QString& text, int bytes) {
  QString out;
  int n = 0;
  for (QChar c : text) {
    const int b = CodePageBytes(c);
    if (n + b > bytes) break;
    out.append(c);
    n += b;
  }
  return out;
}

}  // namespace

// ------------------------------------------------------------ CheckBill

void CheckBillHeader(const BillCheckInput& in, double F, const AskFunction& ask) {
  if (in.option2023 && FormatDate(in.today) != FormatDate(in.billDate)) {
    const int a = ask ? ask(QStringLiteral("提示"), QStringLiteral("制单日期与系统日期不一致，是否继续？"),
                            {QStringLiteral("继续(&O)"), QStringLiteral("取消(&C)")}, 2)
                      : 0;
    if (a != 1) throw CheckFailure(kSilentText);
  }
  if (in.option2016 && in.code.trimmed().isEmpty()) Fail(QStringLiteral("单据编号不能为空！"), in.codeEditor);
  if (in.partner.present && in.partner.key <= 0) Fail(Required(in.partner), in.partner);
  for (const HeaderField& f : in.requiredAfterPartner)
    if (f.present && f.key <= 0) Fail(Required(f), f);
  if (in.option2027 && in.handler.present && in.handler.key <= 0) Fail(Required(in.handler), in.handler);
  const auto department = [&] {
    if (in.option2028 && in.department.present && in.department.key <= 0) Fail(Required(in.department), in.department);
  };
  if (!in.warehouseBeforeDepartment) department();
  if (in.warehouse.present && in.warehouse.key <= 0) Fail(Required(in.warehouse), in.warehouse);
  if (in.warehouseBeforeDepartment) department();
  if (in.secondWarehouse.present && in.secondWarehouse.key <= 0) Fail(Required(in.secondWarehouse), in.secondWarehouse);
  if (in.payAmount.present && in.payAmount.amount < 0 && !in.paymentEitherSign) Fail(Negative(in.payAmount), in.payAmount);
  if (in.freightPayment.present && in.freightPayment.amount < 0 && !in.settlementExpenses)
    Fail(Negative(in.freightPayment), in.freightPayment);
  if (in.freightTotal.present) {
    if (RoundMoney(in.freightTotal.amount) - F != 0) Fail(QStringLiteral("运费合计没有分配完成！"), in.freightTotal);
    if (in.freightPayment.present && RoundMoney(in.freightTotal.amount) < RoundMoney(in.freightPayment.amount))
      Fail(QStringLiteral("运费付款金额不能大于运费合计！"), in.freightPayment);
    if (in.freightTotal.amount > 0 && in.freightPartner.present && in.freightPartner.key <= 0)
      Fail(QStringLiteral("必须输入运费往来单位！"), in.freightPartner);
  }
  const bool paid = in.paymentEitherSign ? in.payAmount.amount != 0 : in.payAmount.amount > 0;
  if (in.payAmount.present && in.payAccount.present && paid && in.payAccount.key <= 0 && in.payAccount.enabled)
    Fail(QStringLiteral("请输入") + in.payAccount.label, in.payAccount);
  if (in.settlementExpenses && in.freightPayment.present) {
    // compared at four decimals
    if (std::llround(in.freightPayment.amount * 10000 - std::llround(in.discountedAway * 10000)) < 0)
      Fail(QStringLiteral("费用合计不能小于结算金额减去折后金额的合计!"), in.freightPayment);
    if (in.freightPayment.amount > 0 && in.freightAccount.present && in.freightAccount.key <= 0 && in.freightAccount.enabled)
      Fail(QStringLiteral("请选择费用账户"), in.freightAccount);
  } else if (in.freightPayment.present && in.freightAccount.present && in.freightPayment.amount > 0 &&
             in.freightAccount.key <= 0 && in.freightAccount.enabled) {
    Fail(QStringLiteral("请输入") + in.freightAccount.label, in.freightAccount);
  }
  if (in.discountAmount.present && in.discountAmount.amount > 0 && in.discountCeilingUnknown)
    Fail(QStringLiteral("无法读取职员最高优惠限额\r\n\r\n请稍后再保存或修改优惠金额"), in.discountAmount);
  if (in.discountAmount.present && in.discountAmount.amount > 0 && in.discountCeiling > 0 &&
      in.discountAmount.amount > in.discountCeiling)
    Fail(QStringLiteral("优惠金额超出职员最高优惠限额\r\n\r\n请修改优惠金额"), in.discountAmount);
}

void CheckBill(const BillCheckInput& in, ILineTable& t, const LineCheckRules& rules, const AskFunction& ask) {
  CheckBillHeader(in, RoundMoney(t.Sum(QStringLiteral("yfTotal"))), ask);
  if (in.beforeLines) in.beforeLines();
  const QString today = FormatDate(in.today);
  bool any = false;
  for (int r = 0; r < t.RowCount(); ++r) {
    if (!t.HasGoods(r)) continue;
    any = true;
    const int n = r + 1;
    const double qty = t.Number(QStringLiteral("qty"), r);
    if (qty <= 0) FailLine(LineMsg(n, "输入错误:数量必须大于零！"), r, QStringLiteral("qty"));
    if (rules.expiredBatches && !in.right6018 && t.Text(QStringLiteral("costmode"), r) == QLatin1String("1")) {
      const QString expiry = t.Text(QStringLiteral("yxqdate"), r);
      // compared as dates: "2024-1-5" lies before "2024-01-10" though its text does not
      QDate e = QDate::fromString(expiry.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
      if (!e.isValid()) e = QDate::fromString(expiry.trimmed().section(QLatin1Char(' '), 0, 0), QStringLiteral("yyyy-M-d"));
      if (!expiry.isEmpty() && (e.isValid() ? e < in.today : expiry < today))
        FailLine(QStringLiteral("第 %1 行商品[%2] 已过保值期，不允许出入库").arg(n).arg(t.Text(QStringLiteral("goodsname"), r)),
                 r, QStringLiteral("yxqdate"));
    }
    const bool gift = t.IsGift(r);
    if (rules.newCostPositive && t.Number(QStringLiteral("discountprice"), r) <= 0)
      FailLine(LineMsg(n, "输入错误:调整后单价必须大于零！"), r, QStringLiteral("discountprice"));
    if (rules.priceNotNegative && t.Number(QStringLiteral("Price"), r) < 0)
      FailLine(LineMsg(n, "输入错误:单价必须大于等于零！"), r, QStringLiteral("Price"));
    if (rules.pricesNotZero && !gift) {
      if (std::fabs(t.Number(QStringLiteral("Price"), r)) < 1e-9)
        FailLine(LineMsg(n, "输入错误:单价不能等于零！"), r, QStringLiteral("Price"));
      if (std::fabs(t.Number(QStringLiteral("Total"), r)) < 1e-9)
        FailLine(LineMsg(n, "输入错误:金额不能等于零！"), r, QStringLiteral("Total"));
    }
    if (rules.pricesOnPost && (in.posting || rules.pricesOnDraft) && !gift &&
        (rules.everyGoodsTypePriced || t.Id(QStringLiteral("sp_sptype"), r) == 0)) {
      if (t.Number(QStringLiteral("Price"), r) <= 0)
        FailLine(LineMsg(n, "输入错误:单价必须大于零！"), r, QStringLiteral("Price"));
      if (t.Number(QStringLiteral("Total"), r) <= 0)
        FailLine(LineMsg(n, "输入错误:金额必须大于零！"), r, QStringLiteral("Total"));
    }
    if (!gift && t.HasField(QStringLiteral("discount")) && t.Number(QStringLiteral("discount"), r) <= 0)
      FailLine(LineMsg(n, "输入错误:折扣必须大于零！"), r, QStringLiteral("discount"));
    if (t.Number(QStringLiteral("tax"), r) <= -100) FailLine(TaxRateRefusal(n), r, QStringLiteral("tax"));
    if (rules.refreshCost) {
      const double ct = RoundMoney(t.Number(QStringLiteral("discounttotal"), r) + t.Number(QStringLiteral("yftotal"), r));
      t.SetCell(QStringLiteral("costtotal"), r, Value(ct));
      t.SetCell(QStringLiteral("costprice"), r, Value(RoundPrice(ct / qty)));
    }
  }
  if (!any) throw CheckFailure(rules.noLinesText);
}

// ------------------------------------------------------------ pre-post checks

std::vector<StockLine> SumStockLines(const ILineTable& t, qint64 headerWarehouse) {
  std::vector<StockLine> out;
  for (const OutgoingLine& l : SumLinesByStock(t, headerWarehouse, 1, false))
    out.push_back({l.row, l.goodsId, l.stockId, l.qty});
  return out;
}

QString StockUpperLimitQuery(const std::vector<StockLine>& stock) {
  QString parts;
  for (const StockLine& s : stock) {
    if (!parts.isEmpty()) parts += QStringLiteral(" union all");
    parts += QStringLiteral(" ") + QStringLiteral(" SELECT a.goodsid,a.stockid,a.warnUp") + QStringLiteral(" ,") +
             SqlNum(s.row) + QStringLiteral(" row") + QStringLiteral(" ,") + SqlNum(s.qty) + QStringLiteral(" as Qty") +
             QStringLiteral(" FROM baseGoodsWarn AS a") + QStringLiteral(" WHERE a.stockid = ") + SqlNum(s.stockId) +
             QStringLiteral(" and a.goodsid = ") + SqlNum(s.goodsId);
  }
  if (parts.isEmpty()) return QString();
  return QStringLiteral("  SELECT min(k.row) as row,k.goodsid AS sp_id,k.stockid AS ck_id,k.warnUp AS Qty_  ,"
                        "dbo.fnGetStockQty(k.goodsid,k.stockid,0) - k.warnUp + sum(k.Qty) AS Qty  FROM (") +
         parts + QStringLiteral(" \t) AS k") + QStringLiteral(" GROUP BY k.goodsid,k.stockid,k.warnUp") +
         QStringLiteral(" having dbo.fnGetStockQty(k.goodsid,k.stockid,0) - k.warnUp + sum(k.Qty) > 0") +
         QStringLiteral(" order by k.row") + QStringLiteral(" ");
}

QString StockUpperLimitList(DataSet& ds) {
  QString list;
  if (!ds.active()) return list;
  for (ds.first(); !ds.eof(); ds.next()) {
    if (!list.isEmpty()) list += QStringLiteral(" union all");
    list += QStringLiteral(" select ") + SqlNum(ds.fieldByName(QStringLiteral("row")).asInteger()) +
            QStringLiteral(" as row") + QStringLiteral(" ,") + SqlNum(ds.fieldByName(QStringLiteral("sp_id")).asInteger()) +
            QStringLiteral(" as sp_id") + QStringLiteral(" ,") +
            SqlNum(ds.fieldByName(QStringLiteral("ck_id")).asInteger()) + QStringLiteral(" as ck_id") +
            QStringLiteral(" ,") + SqlNum(R4(ds.fieldByName(QStringLiteral("Qty_")).asFloat())) +
            QStringLiteral(" as Qty_") + QStringLiteral(" ,") + SqlNum(R4(ds.fieldByName(QStringLiteral("Qty")).asFloat())) +
            QStringLiteral(" as Qty") + QStringLiteral(" ");
  }
  return list;
}

namespace {
bool PriceChecked(const ILineTable& t, int r) {
  return t.HasGoods(r) && t.Id(QStringLiteral("sp_sptype"), r) != 1 && !t.IsGift(r);
}
}  // namespace

QString PriceDeviationQuery(const ILineTable& t) {
  QString list;
  for (int r = 0; r < t.RowCount(); ++r) {
    if (!PriceChecked(t, r)) continue;
    if (!list.isEmpty()) list += QStringLiteral(" union all");
    list += QStringLiteral(" ") + QStringLiteral(" select k.id,k.goodsid as sp_id") +
            QStringLiteral(" ,k.latestBuyPrice,k.lowestSalePrice,k.CostPrice") +
            QStringLiteral(" from baseGoodsunit as k ") + QStringLiteral(" where k.id = ") +
            SqlNum(t.Id(QStringLiteral("unitid"), r));
  }
  return list;
}

QString PriceDeviationList(const ILineTable& t, DataSet& ds) {
  QString list;
  if (!ds.active()) return list;
  for (int r = 0; r < t.RowCount(); ++r) {
    if (!PriceChecked(t, r)) continue;
    const qint64 unit = t.Id(QStringLiteral("unitid"), r);
    double latest = 0;
    bool found = false;
    for (ds.first(); !ds.eof(); ds.next())
      if (ds.fieldByName(QStringLiteral("id")).asInteger() == unit) {
        latest = ds.fieldByName(QStringLiteral("latestBuyPrice")).asFloat();
        found = true;
        break;
      }
    if (!found) continue;
    const double p = R4(t.Number(QStringLiteral("discountprice"), r));
    const double b = R4(latest);
    if (b <= 0) continue;
    const long double dev = std::fabs((long double)p - (long double)b) / (long double)b;
    // a deviation of exactly 20 % is listed too
    if ((long double)double(dev) > 0.2L) {
      if (!list.isEmpty()) list += QStringLiteral(" union all");
      list += QStringLiteral("\r\n") + QStringLiteral(" select ") + SqlNum(r + 1) + QStringLiteral(" as row") +
              QStringLiteral(",") + SqlNum(t.Id(QStringLiteral("goodsid"), r)) + QStringLiteral(" as sp_id") +
              QStringLiteral(",") + SqlNum(p) + QStringLiteral(" as Price1") + QStringLiteral(",") + SqlNum(b) +
              QStringLiteral(" as Price2");
    }
  }
  return list;
}

QString PayableLimitText(const QString& who, const QString& name, double limit, double current, double owed,
                         bool details) {
  const double excess = R4(RoundMoney(current + owed - limit));
  if (!(limit > 0 && excess > 0)) return QString();
  QString text = who + QStringLiteral("[ ") + name + QStringLiteral(" ]应付款超出限制，是否继续？");
  if (details) {
    const QString blanks(37, QLatin1Char(' '));
    auto line = [&](const QString& label, double v) {
      text += QStringLiteral("\r\n") + LeftBytes(label + FloatToStr(v) + blanks, 50);
    };
    line(QStringLiteral("      应付限额："), RoundMoney(limit));
    line(QStringLiteral("    当前应付额："), RoundMoney(current));
    line(QStringLiteral("    本次应付额："), owed);
    line(QStringLiteral("      应付超额："), excess);
  }
  return text;
}

bool CheckBeforePost(const PrePostInput& in, ILineTable& t, const PrePostServices& s) {
  const double owed = R4(RoundMoney(t.Sum(QStringLiteral("taxTotalSum")) - in.discountAmount - in.paymentAmount));
  auto payable = [&](const QString& table, qint64 id, const QString& who, const QString& name) {
    if (owed <= 0) return true;
    DataSet ds;
    s.query(QStringLiteral("select a.* from ") + table + QStringLiteral(" as a where a.id = ") + SqlNum(id), ds);
    if (!ds.active() || ds.isEmpty()) return true;
    const QString text = PayableLimitText(who, name, ds.fieldByName(QStringLiteral("yf_xyd")).asFloat(),
                                          ds.fieldByName(QStringLiteral("yftotal")).asFloat(), owed, in.right6005);
    if (text.isEmpty()) return true;
    return s.ask(QStringLiteral("提示"), text, {QStringLiteral("继续(&O)"), QStringLiteral("取消(&C)")}, 1) == 1;
  };
  if (in.option2041 && in.pageMode != 2 &&
      !payable(QStringLiteral("basewldw"), in.partnerId, QStringLiteral("供应商"), in.partnerName))
    return false;
  if (in.option2065 && in.pageMode != 2 && in.handlerId > 0 &&
      !payable(QStringLiteral("baseZY"), in.handlerId, QStringLiteral("职员"), in.handlerName))
    return false;
  if (in.option2039) {
    // without shown line warehouse columns every line uses the header warehouse
    if (!LineWarehouseShown(t))
      for (int r : t.GoodsRows()) t.SetCell(QStringLiteral("IntoStock_id"), r, Value(0));
    const QString sql = StockUpperLimitQuery(SumStockLines(t, in.headerWarehouse));
    if (!sql.isEmpty()) {
      DataSet ds;
      s.query(sql, ds);
      const QString list = StockUpperLimitList(ds);
      if (!list.isEmpty() && !s.confirmWarning(8, list)) return false;
    }
  }
  if (in.posting && in.option2036) {
    const QString sql = PriceDeviationQuery(t);
    if (!sql.isEmpty()) {
      DataSet ds;
      s.query(sql, ds);
      const QString list = PriceDeviationList(t, ds);
      if (!list.isEmpty() && !s.confirmWarning(4, list)) return false;
    }
  }
  return true;
}

}  // namespace tovrin::bills
