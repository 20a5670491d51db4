// THJService.SaveEntries: the entry editors' save. One request stores all
// goods lines of an entry in its transaction: contract prices (kind
// "HeTong"), contract archives ("DangAn"), promotions ("CuXiao") and cash
// rewards ("XianJinJiangLi"). The rows carry the entry's key (EntryKey):
// the same entry saved again replaces the rows it wrote before instead of
// adding them twice. With check=1 a promotion entry only answers which of
// its lines overlap a running promotion (output "conflicts": the lines'
// rowno values joined by ","), writing nothing.
#include <QDateTime>
#include <QSet>

#include "appserver/ClientValues.h"
#include "appserver/procs/ProcSupport.h"
#include "appserver/service/BillService.h"
#include "common/Error.h"
#include "platform/data/DataSet.h"

namespace tovrin::server::procs {

namespace {

struct Kind {
  const char* name;
  const char* module;  // the list page whose "01" 添加 right the entry needs
  const char* table;
};
const Kind kKinds[] = {{"HeTong", "4016", "basehetong"},
                       {"DangAn", "4021", "baseDangAn"},
                       {"CuXiao", "4015", "baseCuXiao"},
                       {"XianJinJiangLi", "4089", "baseXianJinJiangLi"}};

QString Text(const ProcContext& c, const char* key) { return unescapeValue(c.param(QLatin1String(key))).trimmed(); }

struct Lines {
  DataSet ds;
  QString text(const char* f) { return ds.fieldByName(QLatin1String(f)).asString().trimmed(); }
  // a number of the current line, checked; a refusal names the line and the caption
  double num(const char* f, const char* caption) {
    return ClientNumber(text(f), QString::fromUtf8(caption), QStringLiteral("第%1行").arg(ds.recNo()));
  }
  qint64 id(const char* f) { return ToInt(text(f)); }
};

// A date of the entry's header, checked.
QString DateOf(const ProcContext& c, const char* key, const char* caption) {
  return ClientDate(Text(c, key), QString::fromUtf8(caption), {}, true);
}

void Exec(ProcContext& c, const QString& sql, const std::vector<Value>& binds) {
  Statement st(c.db(), sql);
  for (size_t i = 0; i < binds.size(); ++i) st.bind(int(i + 1), binds[i]);
  st.step();
}

QString GoodsName(ProcContext& c, qint64 goods) {
  Statement st(c.db(), QStringLiteral("SELECT fullname FROM basegoods WHERE id = ?1"));
  st.bind(1, V(goods));
  return st.step() ? st.text(0) : QString();
}

// The promotion lines that overlap a running promotion of the same kind,
// partner (or class) and goods, or an earlier line of the entry with the
// same goods: their rowno values in order.
QStringList Conflicts(ProcContext& c, Lines& l, const QString& key) {
  const bool gift = Text(c, "ismzcx") == QLatin1String("1");
  Statement st(c.db(), QStringLiteral("SELECT 1 FROM baseCuXiao AS a WHERE a.del = 0 AND a.isStop = 0 AND "
                                      "(CASE WHEN ?1 = 1 THEN a.ismzcx ELSE a.isjgcx END) = 1 AND a.khid = ?2 AND "
                                      "a.goodsid = ?3 AND a.BeginDate <= ?5 AND ?4 <= a.EndDate AND a.entrykey <> ?6 LIMIT 1"));
  QStringList out;
  QSet<qint64> seen;
  for (l.ds.first(); !l.ds.eof(); l.ds.next()) {
    const qint64 goods = l.id("goodsid");
    st.reset();
    st.bind(1, V(gift)).bind(2, V(ToInt(Text(c, "khid")))).bind(3, V(goods));
    st.bind(4, Text(c, "BeginDate")).bind(5, Text(c, "EndDate")).bind(6, key);
    if (seen.contains(goods) || st.step()) out << l.text("rowno");
    seen.insert(goods);
  }
  return out;
}

void SaveEntries(ProcContext& c) {
  const QString kindName = Text(c, "kind");
  const Kind* kind = nullptr;
  for (const Kind& k : kKinds)
    if (kindName == QLatin1String(k.name)) kind = &k;
  if (!kind) throw Error(QStringLiteral("未知的录入类型：") + kindName);
  if (!bills::HasRight(c.db(), c.operatorId(), QLatin1String(kind->module) + QStringLiteral("01")))
    throw Error(QStringLiteral("您没有执行该操作的权限!"));
  const QString key = Text(c, "EntryKey");
  if (key.isEmpty()) throw Error(QStringLiteral("缺少录入标识"));
  Lines l;
  if (!c.data().empty() && !c.data()[0].isNull()) l.ds.loadFromPacket(c.data()[0].toBytes());
  if (!l.ds.active() || l.ds.recordCount() == 0) throw Error(QStringLiteral("必须录入明细数据！"));
  const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
  const QString kn = QLatin1String(kind->name);

  if (kn == QLatin1String("CuXiao")) {
    const QString begin = DateOf(c, "BeginDate", "开始日期"), end = DateOf(c, "EndDate", "结束日期");
    if (begin.isEmpty() || end.isEmpty() || begin > end) throw Error(QStringLiteral("开始日期不能大于结束日期"));
    const QStringList conflicts = Conflicts(c, l, key);
    if (Text(c, "check") == QLatin1String("1")) {
      c.setOutput(QStringLiteral("conflicts"), conflicts.join(u','));
      return c.setResult(1);
    }
    if (!conflicts.isEmpty()) {
      for (l.ds.first(); !l.ds.eof() && l.text("rowno") != conflicts.front(); l.ds.next()) {
      }
      throw Error(QStringLiteral("第 ") + conflicts.front() + QStringLiteral(" 行：") + GoodsName(c, l.id("goodsid")) +
                  QStringLiteral(" 已存在，不能添加"));
    }
  }
  Exec(c, QStringLiteral("DELETE FROM %1 WHERE entrykey = ?1").arg(QLatin1String(kind->table)), {Value(key)});

  int saved = 0;
  if (kn == QLatin1String("HeTong")) {
    const qint64 partner = ToInt(Text(c, "wldwid"));
    if (partner <= 0) throw Error(QStringLiteral("[签约单位]不能为空，请重新输入"));
    for (l.ds.first(); !l.ds.eof(); l.ds.next(), ++saved)
      Exec(c, QStringLiteral("INSERT INTO basehetong(wldw_id, goodsid, unitid, buyPrice, salePrice, name, comment, sdatetime, "
                             "entrykey) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)"),
           {V(partner), V(l.id("goodsid")), V(l.id("unitid")), Value(l.num("buyPrice", "进价")), Value(l.num("salePrice", "售价")),
            Value(Text(c, "name")), Value(Text(c, "comment")), Value(now), Value(key)});
  } else if (kn == QLatin1String("DangAn")) {
    for (l.ds.first(); !l.ds.eof(); l.ds.next(), ++saved)
      Exec(c, QStringLiteral("INSERT INTO baseDangAn(code, name, billdate, wldw_id, jsr_id, rec_id, beizhu, sp_id, unitid, qty, "
                             "price, total, rowbeizhu, rowbeizhu1, rowbeizhu2, rowbeizhu3, rowbeizhu4, rowbeizhu5, updatedate, "
                             "entrykey) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, "
                             "?19, ?20)"),
           {Value(Text(c, "code")), Value(Text(c, "name")), Value(DateOf(c, "billdate", "日期")), V(ToInt(Text(c, "wldw_id"))),
            V(ToInt(Text(c, "jsr_id"))), V(ToInt(c.operatorId())), Value(Text(c, "beizhu")), V(l.id("sp_id")),
            V(l.id("unitid")), Value(l.num("qty", "数量")), Value(l.num("price", "单价")), Value(l.num("total", "金额")),
            Value(l.text("rowbeizhu")),
            Value(l.text("rowbeizhu1")), Value(l.text("rowbeizhu2")), Value(l.text("rowbeizhu3")), Value(l.text("rowbeizhu4")),
            Value(l.text("rowbeizhu5")), Value(now), Value(key)});
  } else if (kn == QLatin1String("CuXiao")) {
    const bool gift = Text(c, "ismzcx") == QLatin1String("1");
    for (l.ds.first(); !l.ds.eof(); l.ds.next(), ++saved) {
      const double gmsl = gift ? l.num("gmsl", "购买数量") : 0, zssl = gift ? l.num("zssl", "赠送数量") : 0;
      const qint64 zssp = gift ? l.id("zssp_id") : 0;
      Exec(c, QStringLiteral("INSERT INTO baseCuXiao(name, del, isStop, khid, goodsid, BeginDate, EndDate, ismzcx, isjgcx, "
                             "gmsl, qty, zssl, zsqty, mzsm, cxPrice, cxDiscount, comment, zssp_id, zsgoodsid, entrykey) "
                             "VALUES(?1, 0, 0, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?8, ?9, ?9, ?10, ?11, ?12, ?13, ?14, ?14, ?15)"),
           {Value(Text(c, "name")), V(ToInt(Text(c, "khid"))), V(l.id("goodsid")), Value(DateOf(c, "BeginDate", "开始日期")),
            Value(DateOf(c, "EndDate", "结束日期")), V(gift), V(!gift), Value(gmsl), Value(zssl),
            Value(gift ? l.text("mzsm") : QString()), Value(gift ? 0.0 : l.num("cxPrice", "促销价")),
            Value(gift ? 0.0 : l.num("cxDiscount", "促销折扣")), Value(Text(c, "comment")), V(zssp),
            Value(key)});
    }
  } else {
    // one row per executing partner and line: first the general rows
    // (partner 0), then each partner listed; a partner named twice counts once
    std::vector<qint64> partners{0};
    for (qint64 p : IdList(Text(c, "wldwList")))
      if (std::find(partners.begin(), partners.end(), p) == partners.end()) partners.push_back(p);
    for (qint64 p : partners)
      for (l.ds.first(); !l.ds.eof(); l.ds.next(), ++saved)
        Exec(c, QStringLiteral("INSERT INTO baseXianJinJiangLi(wldwid, goodsid, unitid, Price, BeginDate, EndDate, comment, "
                               "sdatetime, entrykey) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)"),
             {V(p), V(l.id("goodsid")), V(l.id("unitid")), Value(l.num("Price", "现金奖励")),
              Value(DateOf(c, "BeginDate", "开始日期")), Value(DateOf(c, "EndDate", "结束日期")), Value(Text(c, "comment")),
              Value(now), Value(key)});
  }
  c.setOutput(QStringLiteral("saved"), saved);
  c.setResult(saved);
}

}  // namespace

TOVRIN_REGISTER_PROC("THJService.SaveEntries", SaveEntries);

}  // namespace tovrin::server::procs
