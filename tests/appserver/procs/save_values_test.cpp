// Bad numbers and dates sent to the save paths other than documents, as an
// operator's client would send them: every path refuses each of them with
// the field's caption and stores nothing. And the settings procedures
// write only the rows their dialogs own.
#include "ProcsFixture.h"

namespace tovrin::server::test {
namespace {

class SaveValuesTest : public ProcsTest {
 protected:
  void SetUp() override {
    ProcsTest::SetUp();
    ExecSql(QStringLiteral(
        "INSERT INTO baseXianJinJiangLi(id, wldwid, goodsid, unitid, Price) VALUES(1, 11, 100, 1000, 2);"
        "INSERT INTO basehetong(id, wldw_id, goodsid, unitid, buyPrice, salePrice, del) VALUES(1, 10, 100, 1000, 3, 4, 0);"
        "INSERT INTO baseGoodsPrice(id, wldw_id, goodsid, unitid, buyprice) VALUES(1, 11, 100, 1000, 3);"
        "INSERT INTO sysData(name, sysValue) VALUES('isOpen', '0'), ('JxcPeriodNow', '1'), ('保质期提前报警天数', '30');"
        "INSERT INTO sysConf(id, name, sysValue, type, isuse) VALUES(2004, '使用基本信息授权控制', 0, 1, 1), "
        "(2099, '不在列表中', 0, 1, 1);"));
  }
  Reply Call(const QString& proc, const QString& params, const QStringList& fields = {}, const QStringList& row = {}) {
    const QString service = proc.section(u'.', 0, 0), method = proc.section(u'.', 1);
    if (method.isEmpty()) return AppServerApi(*admin_).execProc(proc, params);
    return AppServerApi(*admin_).execService(service, method, params, {Value::packet(LinesPacket(fields, {row}))});
  }
  // What the save paths below may write, in one text.
  QString Stored() {
    static const char* const kWritten[][2] = {
        {"baseGoodsUnit", "id, price, price1, price4, lowestSalePrice, rate"},
        {"basegoods", "id, lsprice, yxqNum, pizhunwenhaoyouxiaoqizhi"},
        {"baseWLDW", "id, ys_xyd, ystotal, yftotal"},
        {"baseZY", "id, ystotal, YouHuiTotalUp"},
        {"baseCuXiao", "id, BeginDate, cxPrice"},
        {"baseXianJinJiangLi", "id, Price"},
        {"basehetong", "id, buyPrice, salePrice"},
        {"baseGoodsPrice", "id, buyprice"},
        {"baseGoodsStock", "id, Qty, Total, yxqdate"},
        {"baseGoodsFlow", "goodsid, qty, total"},
        {"baseOtherStock", "goodsid, qty"},
        {"djArapFlow", "wldw_id, zy_id, ystotal, yftotal"},
        {"baseGoodsWarn", "goodsid, warnUp"},
        {"baseKM", "id, qctotal"},
        {"sysData", "name, sysValue"},
        {"sysConf", "id, sysValue"},
        {"baseXianJinJiangLiFF", "wldwid, sjTotal"},
        {"djindex", "id, date, dj_state"},
        {"djList", "id, goodsid, qty"},
        {"sysdjb", "id, printNumSum"},
    };
    QStringList out;
    for (const auto& t : kWritten) {
      Rows ds = Query(QStringLiteral("SELECT %1 FROM %2 ORDER BY 1, 2").arg(QLatin1String(t[1]), QLatin1String(t[0])));
      QStringList rows;
      for (ds->first(); !ds->eof(); ds->next()) {
        QStringList cells;
        for (int i = 0; i < ds->fieldCount(); ++i) cells << ds->field(i).asString();
        rows << cells.join(u',');
      }
      out << QLatin1String(t[0]) + u'=' + rows.join(u';');
    }
    return out.join(u'|');
  }
};

// Each path with one field of it: %1 is where the value goes.
struct ValuePath {
  const char* proc;
  const char* params;
  const char* caption;
  QStringList fields = {};  // a lines packet (entries): its one row, %1 in it
  QStringList row = {};
};

TEST_F(SaveValuesTest, EverySavePathRefusesBadNumbersAndDatesNamingTheField) {
  const std::vector<ValuePath> paths = {
      {"p_base_Up_goodsunit", "Goodsid=100\r\nfzdwid=0\r\nunit=个\r\nprice=%1", "零售价"},
      {"p_base_Up_goodsunit", "Goodsid=100\r\nfzdwid=1\r\nunit=箱\r\nrate=10\r\nprice4=%1", "预设售价4"},
      {"p_base_Up_goodsunit", "Goodsid=100\r\nfzdwid=0\r\nunit=个\r\nlowestSalePrice=%1", "最低售价"},
      {"p_base_Up_Goods", "id=100\r\ncode=SP100\r\nfullname=测试商品\r\nyxqNum=%1", "有效期(天)"},
      {"p_base_Up_Goods", "id=100\r\ncode=SP100\r\nfullname=测试商品\r\npizhunwenhaoyouxiaoqizhi=%1", "批准文号有效期"},
      {"p_base_Up_Goods", "id=100\r\ncode=SP100\r\nfullname=测试商品\r\nunitCount=1\r\nunit0=;unit=个;price=%1", "零售价"},
      {"p_Base_Up_Wldw", "id=10\r\ncode=DW10\r\nfullname=供应商甲\r\nys_xyd=%1", "应收款上限"},
      {"p_Base_Up_Wldw", "id=10\r\ncode=DW10\r\nfullname=供应商甲\r\nyftotal00=%1", "期初应付"},
      {"p_Base_Up_zy", "id=2\r\ncode=ZY2\r\nfullname=张丽\r\nYouHuiTotalUp=%1", "优惠金额上限"},
      {"PX_Up_XianJinJiangLi", "id=1\r\nPrice=%1", "现金奖励"},
      {"PX_Up_CuXiao", "id=0\r\nkhid=11\r\nGoodsid=100\r\nisjgcx=1\r\nBeginDate=%1\r\nEndDate=2026-12-31", "开始日期"},
      {"PX_Up_CuXiao", "id=0\r\nkhid=11\r\nGoodsid=100\r\nisjgcx=1\r\nBeginDate=2026-01-01\r\nEndDate=%1", "结束日期"},
      {"PX_Up_CuXiao", "id=0\r\nkhid=11\r\nGoodsid=100\r\nisjgcx=1\r\nBeginDate=2026-01-01\r\nEndDate=2026-12-31\r\ncxPrice=%1",
       "促销价"},
      {"PX_Up_CuXiao",
       "id=0\r\nkhid=11\r\nGoodsid=100\r\nisjgcx=1\r\nBeginDate=2026-01-01\r\nEndDate=2026-12-31\r\ncxDiscount=%1", "促销折扣"},
      {"p_base_Up_HeTong", "id=1\r\nbuyPrice=%1", "进价"},
      {"PX_Up_WJGL", "mode=edit\r\nid=1000\r\nprice=%1", "零售价"},
      {"PX_Up_WJGL", "mode=formula\r\nids=1000\r\nsrc_price1=price\r\nop_price1=2\r\nnum_price1=%1", "公式的数值"},
      {"PX_Up_JGZKGZ", "mode=edit\r\nid=1\r\nbuyprice=%1", "进价"},
      {"THJService.SaveEntries", "kind=XianJinJiangLi\r\nEntryKey=k1\r\nBeginDate=2026-01-01\r\nEndDate=2026-12-31",
       "现金奖励", {"goodsid", "unitid", "Price"}, {"100", "1000", "%1"}},
      {"THJService.SaveEntries", "kind=CuXiao\r\nEntryKey=k2\r\nkhid=11\r\nBeginDate=%1\r\nEndDate=2026-12-31", "开始日期",
       {"rowno", "goodsid", "cxPrice"}, {"1", "100", "8"}},
      {"THJService.SaveEntries", "kind=HeTong\r\nEntryKey=k3\r\nwldwid=10", "售价",
       {"goodsid", "unitid", "buyPrice", "salePrice"}, {"100", "1000", "3", "%1"}},
      {"P_JXC_INI_GoodsStock", "goodsid=100\r\nstockid=1\r\nQty=%1\r\nTotal=5", "期初数量"},
      {"P_JXC_INI_GoodsStock", "goodsid=100\r\nstockid=1\r\nQty=1\r\nTotal=%1", "期初金额"},
      {"P_JXC_INI_GoodsStock", "goodsid=101\r\nstockid=1\r\nQty=1\r\nTotal=5\r\nph=P1\r\nyxqDate=%1", "有效期至"},
      {"P_JXC_INI_GoodsStockOther", "typeid=1\r\ngoodsid=100\r\nwldw_id=10\r\nQty=%1", "数量"},
      {"P_JXC_INI_baseWLDW", "id=10\r\nyfTotal=%1", "期初应付"},
      {"P_JXC_INI_baseWLDW", "id=11\r\nysTotal=%1", "期初应收"},
      {"PX_UP_INI_ZYYSYF", "id=2\r\nysTotal=%1", "期初应收"},
      {"P_JXC_INI_baseKM", "id=3\r\nTotal=%1", "期初金额"},
      {"P_JXC_INI_Other", "QueryType=KCBJSZ\r\nfilter=;goodsid=100;stockid=1;warnUP=%1;warnDown=0", "库存上限"},
      {"PX_Up_XianJinJiangLiFF", "EndDate=%1\r\nrows=11,5", "截止日期"},
      {"PX_Up_XianJinJiangLiFF", "EndDate=2026-02-28\r\nrows=11,%1", "实发金额"},
      {"THJService.ReplenishDraft", "IntoStock_id=1", "计划补货量", {"goodsid", "qty"}, {"100", "%1"}},
      {"THJService.ReplenishDraft", "IntoStock_id=1\r\ndate=%1", "单据日期", {"goodsid", "qty"}, {"100", "5"}},
      {"P_JXC_DJ_WarnToDraft", "dj_type=5\r\nlines=100:1:%1", "草稿数量"},
      {"P_JXC_DJ_WarnToDraft", "dj_type=5\r\ndate=%1\r\nlines=100:1:5", "单据日期"},
      {"p_sys_Up_PrintLimits", "n=1\r\nid1=5\r\nchk1=1\r\nmax1=%1\r\npwd1=x", "打印次数"},
      {"P_SYS_Up_DataRow", "Name=保质期提前报警天数\r\nDefValue=%1", "保质期提前报警天数"},
      {"P_SYS_Up_DataRow", "Name=自动备份日期\r\nDefValue=%1", "自动备份日期"},
      {"p_sys_Up_SysConf", "n=1\r\nName1=默认单据行数\r\nDefValue1=%1", "默认单据行数"},
  };
  const QString before = Stored();
  for (const ValuePath& p : paths)
    for (const char* bad : {"NaN", "inf", "1e300", "abc", "2026-02-30"}) {
      const QString value = QString::fromLatin1(bad);
      QStringList row = p.row;
      for (QString& cell : row) cell.replace(QStringLiteral("%1"), value);
      const Reply r = Call(QString::fromLatin1(p.proc), QString::fromUtf8(p.params).arg(value), p.fields, row);
      SCOPED_TRACE(std::string(p.proc) + " " + p.caption + " " + bad);
      EXPECT_FALSE(r.ok());
      EXPECT_TRUE(r.error.contains(QStringLiteral("[%1]").arg(QString::fromUtf8(p.caption))) &&
                  r.error.contains(QStringLiteral("不能保存")))
          << r.error.toStdString();
    }
  EXPECT_EQ(Stored(), before);
  // what the dialogs send still goes through
  for (const auto& [proc, params] : std::vector<std::pair<const char*, const char*>>{
           {"p_base_Up_goodsunit", "Goodsid=100\r\nfzdwid=0\r\nunit=个\r\nprice=12.5\r\nlowestSalePrice=10"},
           {"PX_Up_CuXiao", "id=0\r\nkhid=11\r\nGoodsid=100\r\nisjgcx=1\r\nBeginDate=2026-01-01\r\nEndDate=2026-12-31\r\n"
                            "cxPrice=8\r\ncxDiscount=0.9"},
           {"P_JXC_INI_GoodsStock", "goodsid=100\r\nstockid=1\r\nQty=2\r\nTotal=9"},
           {"P_SYS_Up_DataRow", "Name=保质期提前报警天数\r\nDefValue=45"},
       }) {
    const Reply r = Call(QString::fromLatin1(proc), QString::fromUtf8(params));
    EXPECT_TRUE(r.ok()) << proc << ": " << r.error.toStdString();
  }
  EXPECT_EQ(Number(QStringLiteral("SELECT price FROM baseGoodsUnit WHERE id = 1000")), 12.5);
  EXPECT_EQ(Number(QStringLiteral("SELECT count(*) FROM baseCuXiao")), 1);
  EXPECT_EQ(Number(QStringLiteral("SELECT Total FROM baseGoodsStock WHERE goodsid = 100 AND stockid = 1")), 9);
  EXPECT_EQ(Number(QStringLiteral("SELECT sysValue FROM sysData WHERE name = '保质期提前报警天数'")), 45);
}

// A settings procedure writes the rows its dialog owns and nothing else:
// not the books' state (so openings cannot be changed under posted
// documents), not the period, not the gateway account, not an option the
// dialog does not list.
TEST_F(SaveValuesTest, SettingsProceduresWriteOnlyTheRowsTheirDialogsOwn) {
  const QString before = Stored();
  struct Case {
    const char* proc;
    const char* params;
    const char* text;
  } cases[] = {
      {"P_SYS_Up_DataRow", "Name=isOpen\r\nDefValue=0", "[isOpen]不是该窗口的设置"},
      {"P_SYS_Up_DataRow", "Name=JxcPeriodNow\r\nDefValue=abc", "[JxcPeriodNow]不是该窗口的设置"},
      {"P_SYS_Up_DataRow", "Name=短信网关地址\r\nDefValue=http://x", "短信账号"},
      {"P_SYS_Up_DataRow", "Name=保质期提前报警天数\r\nDefValue=-3", "[保质期提前报警天数]“-3”应为 0 到 9999 之间的整数"},
      {"p_sys_Up_SysConf", "n=1\r\nName1=isOpen\r\nDefValue1=0", "[isOpen]不是该窗口的设置"},
      {"p_sys_Up_SysConf", "n=1\r\nName1=短信网关地址\r\nDefValue1=http://x", "[短信网关地址]不是该窗口的设置"},
      {"p_sys_Up_SysConf", "opts=2004=1,2099=1", "配置项[2099=1]不正确"},
      {"p_sys_Up_SysConf", "n=1\r\nName1=成本算法\r\nDefValue1=7", "[成本算法]“7”应为 -1 到 3 之间的整数"},
  };
  for (const Case& c : cases) {
    const Reply r = Call(QString::fromLatin1(c.proc), QString::fromUtf8(c.params));
    EXPECT_FALSE(r.ok()) << c.params;
    EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.text))) << c.params << ": " << r.error.toStdString();
  }
  EXPECT_EQ(Stored(), before);
  // the books opened (as the opening of the books leaves them): no way back to openings
  ExecSql(QStringLiteral("UPDATE sysData SET sysValue = '1' WHERE name = 'isOpen'"));
  EXPECT_FALSE(Call(QStringLiteral("P_SYS_Up_DataRow"), QStringLiteral("Name=isOpen\r\nDefValue=0")).ok());
  const Reply opening = Call(QStringLiteral("P_JXC_INI_GoodsStock"), QStringLiteral("goodsid=100\r\nstockid=1\r\nQty=1\r\nTotal=777"));
  EXPECT_FALSE(opening.ok());
  EXPECT_TRUE(opening.error.contains(QStringLiteral("已经开账"))) << opening.error.toStdString();
  // the dialogs' own rows still save
  EXPECT_TRUE(Call(QStringLiteral("p_sys_Up_SysConf"), QStringLiteral("n=1\r\nName1=默认单据行数\r\nDefValue1=60\r\nopts=2004=1")).ok());
  EXPECT_EQ(Number(QStringLiteral("SELECT sysValue FROM sysData WHERE name = '默认单据行数'")), 60);
  EXPECT_EQ(Number(QStringLiteral("SELECT sysValue FROM sysConf WHERE id = 2004")), 1);
}

// Changing a posted document's handler and department names records that
// exist: a negative or unknown id is refused and the document keeps its own.
TEST_F(SaveValuesTest, HeaderEditOfAPostedDocumentRefusesHandlersThatAreNone) {
  const Reply saved = Save(*admin_, true, Header(5, 10, 1), Lines({{100, 1000, 1, 5}}));
  ASSERT_TRUE(saved.ok()) << saved.error.toStdString();
  for (const auto& [params, text] : std::vector<std::pair<const char*, const char*>>{
           {"jsr_id=-1", "经手人[-1]不存在"}, {"jsr_id=99", "经手人[99]不存在"}, {"dep_id=-1", "部门[-1]不存在"}}) {
    const Reply r = Call(QStringLiteral("P_JXC_DJ_UpHeader"),
                         QStringLiteral("billid=%1\r\npart=header\r\n").arg(saved.result) + QString::fromUtf8(params));
    EXPECT_FALSE(r.ok()) << params;
    EXPECT_TRUE(r.error.contains(QString::fromUtf8(text))) << params << ": " << r.error.toStdString();
  }
  EXPECT_EQ(Number(QStringLiteral("SELECT jsr_id FROM djindex WHERE id = %1").arg(saved.result)), 0);
  EXPECT_EQ(Number(QStringLiteral("SELECT dep_id FROM djindex WHERE id = %1").arg(saved.result)), 0);
}

}  // namespace
}  // namespace tovrin::server::test
