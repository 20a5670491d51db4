// Posting of the finance documents, figures worked out by hand: the
// accounts of the lines and of the settlement, the partner's receivable or
// payable by what was not paid at once, and the red reversal taking all of
// it back.
#include "ProcsFixture.h"

namespace tovrin::server::test {

namespace {

class FinancePosting : public ProcsTest {
 protected:
  void SetUp() override {
    ProcsTest::SetUp();
    ProfileInfo p;
    ASSERT_TRUE(core_->findProfile(QStringLiteral("acc"), &p));
    QString e;
    sqlite3* db = OpenDatabase(core_->profilePath(p), false, &e);
    ASSERT_TRUE(db) << e.toStdString();
    ASSERT_TRUE(Exec(db, QString::fromUtf8(
                             "INSERT INTO baseKM(id, code, fullname, name, kmtype) VALUES(2, '10101', '现金', '现金', 1),"
                             " (4, '10103', '建设银行', '建设银行', 1), (6, '50101', '利息收入', '利息收入', 2),"
                             " (9, '60101', '房租', '房租', 3), (12, '60104', '办公费', '办公费', 3),"
                             " (16, '15101', '办公设备', '办公设备', 5), (18, '112', '应收账款', '应收账款', 4),"
                             " (19, '211', '应付账款', '应付账款', 4), (20, '115', '待摊费用', '待摊费用', 4),"
                             " (21, '60105', '折旧费', '折旧费', 3);"
                             "INSERT INTO baseKMInterface(name, km_id) VALUES('应收款合计', 18), ('应付款合计', 19),"
                             " ('待摊费用', 20), ('折旧费用', 21);"),
                     &e))
        << e.toStdString();
    sqlite3_close(db);
  }
  // Account lines: (account, amount).
  static QByteArray AccountLines(const std::vector<std::pair<qint64, double>>& lines) {
    std::vector<QStringList> rows;
    for (const auto& [km, total] : lines) rows.push_back({QString::number(km), QString::number(total)});
    return LinesPacket({"km_id", "Total"}, rows);
  }
  static QByteArray Settlement(qint64 km, double received, double paid) {
    return LinesPacket({"km_id", "type", "dbtotal", "Lendtotal"},
                       {{QString::number(km), "1", QString::number(received), QString::number(paid)}});
  }
  double Account(qint64 km) {
    return Number(QStringLiteral("SELECT ifnull(sum(dbTotal - LendTotal), 0) FROM djKmDetail WHERE dj_state = 2 AND km_id = %1")
                      .arg(km));
  }
  // A receipt or payment: account lines (account, amount) and the settled documents (id, amount).
  Reply Settle(int type, qint64 partner, const QString& extra, const std::vector<std::pair<qint64, double>>& accounts,
               const std::vector<std::pair<qint64, double>>& settled) {
    std::vector<QStringList> rows;
    for (const auto& [doc, total] : settled) rows.push_back({QString::number(doc), QString::number(total)});
    std::vector<Value> data{Value::packet(AccountLines(accounts)), Value(), Value::packet(LinesPacket({"s_id", "Total"}, rows))};
    return AppServerApi(*admin_).execService(QStringLiteral("THJService"), QStringLiteral("SaveToDB"),
                                             Header(type, partner, 0, 0, extra), data);
  }
  double Settled(qint64 doc) { return Number(QStringLiteral("SELECT sfkTotalLj FROM djindex WHERE id = %1").arg(doc)); }
  double Partner(const char* column, qint64 partner) {
    return Number(QStringLiteral("SELECT %1 FROM baseWLDW WHERE id = %2").arg(QLatin1String(column)).arg(partner));
  }
};

}  // namespace

TEST_F(FinancePosting, AccountsAndPartnersMoveAndTheReversalTakesThemBack) {
  struct Case {
    const char* what;
    int type;
    qint64 partner;
    QString extra;
    std::vector<std::pair<qint64, double>> lines;
    QByteArray settlement;
    std::vector<std::pair<qint64, double>> accounts;  // expected change per account
    const char* balance;                              // partner column ("" none)
    qint64 balancePartner;
    double balanceChange;
  };
  const std::vector<Case> cases = {
      // 150 of expenses, 120 paid from the bank: 30 stays payable
      {"一般费用单", 18, 10, QStringLiteral("total=150\r\nsfkTotal=120\r\nsfkKm_id=3"), {{9, 100}, {12, 50}}, Settlement(3, 0, 120),
       {{9, 100}, {12, 50}, {3, -120}}, "yftotal", 10, 30},
      // paid in cash from the header's account, no rows sent
      {"现金费用单", 17, 0, QStringLiteral("total=80\r\nsfkKm_id=2"), {{9, 80}}, {}, {{9, 80}, {2, -80}}, "", 0, 0},
      // 200 of income, 150 received into the bank: 50 stays receivable
      {"其它收入单", 19, 11, QStringLiteral("total=200\r\nsfkTotal=150\r\nsfkKm_id=3"), {{6, 200}}, Settlement(3, 150, 0),
       {{6, -200}, {3, 150}}, "ystotal", 11, 50},
      // labour owed to the settling partner
      {"劳务费用单", 66, 10, QStringLiteral("total=60\r\nyfwldw_id=11"), {{12, 60}}, {}, {{12, 60}}, "yftotal", 11, 60},
      // 300 from one bank into cash and the other bank
      {"提现存现转账", 20, 0, QStringLiteral("total=300\r\nsfkTotal=300\r\nsfkKm_id=3"), {{2, 100}, {4, 200}}, Settlement(3, 0, 300),
       {{3, -300}, {2, 100}, {4, 200}}, "", 0, 0},
      // an asset of 1000 bought, 600 paid: 400 payable
      {"固定资产购置", 23, 10, QStringLiteral("total=1000\r\nsfkTotal=600\r\nsfkKm_id=3"), {{16, 1000}}, Settlement(3, 0, 600),
       {{16, 1000}, {3, -600}}, "yftotal", 10, 400},
      {"固定资产折旧", 24, 0, QStringLiteral("total=100"), {{16, 100}}, {}, {{16, -100}, {21, 100}}, "", 0, 0},
      // sold for 300, 200 received: 100 receivable
      {"固定资产变卖", 25, 11, QStringLiteral("total=300\r\nsfkTotal=200\r\nsfkKm_id=3"), {{16, 300}}, Settlement(3, 200, 0),
       {{16, -300}, {3, 200}}, "ystotal", 11, 100},
      {"待摊费用发生", 26, 0, QStringLiteral("total=500"), {{3, 500}}, {}, {{3, -500}, {20, 500}}, "", 0, 0},
      {"待摊费用摊销", 27, 0, QStringLiteral("total=200"), {{9, 200}}, {}, {{9, 200}, {20, -200}}, "", 0, 0},
      {"应收款增加", 29, 11, QStringLiteral("total=50"), {{6, 50}}, {}, {{6, -50}, {18, 50}}, "ystotal", 11, 50},
      {"应收款减少", 28, 11, QStringLiteral("total=20"), {{9, 20}}, {}, {{9, 20}, {18, -20}}, "ystotal", 11, -20},
      {"应付款增加", 30, 10, QStringLiteral("total=40"), {{9, 40}}, {}, {{9, 40}, {19, -40}}, "yftotal", 10, 40},
      {"应付款减少", 31, 10, QStringLiteral("total=30"), {{6, 30}}, {}, {{6, -30}, {19, 30}}, "yftotal", 10, -30},
      {"资金增加", 33, 0, QStringLiteral("total=80\r\nsfkTotal=80\r\nsfkKm_id=3"), {{6, 80}}, Settlement(3, 80, 0),
       {{3, 80}, {6, -80}}, "", 0, 0},
      {"资金减少", 32, 0, QStringLiteral("total=70\r\nsfkTotal=70\r\nsfkKm_id=3"), {{9, 70}}, Settlement(3, 0, 70),
       {{3, -70}, {9, 70}}, "", 0, 0},
  };
  for (const Case& c : cases) {
    std::vector<double> before;
    for (const auto& [km, change] : c.accounts) before.push_back(Account(km));
    const double partnerBefore = c.balancePartner ? Partner(c.balance, c.balancePartner) : 0;
    Reply r = Save(*admin_, true, Header(c.type, c.partner, 0, 0, c.extra), AccountLines(c.lines), c.settlement);
    ASSERT_TRUE(r.ok()) << c.what << ": " << r.error.toStdString();
    for (size_t i = 0; i < c.accounts.size(); ++i)
      EXPECT_DOUBLE_EQ(Account(c.accounts[i].first) - before[i], c.accounts[i].second) << c.what << " km " << c.accounts[i].first;
    if (c.balancePartner) {
      EXPECT_DOUBLE_EQ(Partner(c.balance, c.balancePartner) - partnerBefore, c.balanceChange) << c.what;
    }
    Reply red = AppServerApi(*admin_).execProc(QStringLiteral("P_JXC_DJ_CopyRed"),
                                               QStringLiteral("isRed=-1\r\nbillid=%1\r\ndj_state=2").arg(r.result));
    ASSERT_TRUE(red.ok()) << c.what << ": " << red.error.toStdString();
    for (size_t i = 0; i < c.accounts.size(); ++i) EXPECT_NEAR(Account(c.accounts[i].first), before[i], 1e-9) << c.what;
    if (c.balancePartner) {
      EXPECT_DOUBLE_EQ(Partner(c.balance, c.balancePartner), partnerBefore) << c.what;
    }
  }
}

// A voucher books each line as entered and moves the partner named on the
// receivable account; debit and credit must agree on the server too.
TEST_F(FinancePosting, VoucherBooksItsLinesAndThePartnersOfTheInterfaceAccounts) {
  auto lines = [](const std::vector<QStringList>& rows) { return LinesPacket({"km_id", "Total", "discountTotal", "dw_id"}, rows); };
  const double bank0 = Account(3), receivable0 = Partner("ystotal", 11);
  Reply v = Save(*admin_, true, Header(34, 0, 0, 0, QStringLiteral("total=100")),
                 lines({{"3", "100", "0", ""}, {"18", "0", "100", "11"}}));
  ASSERT_TRUE(v.ok()) << v.error.toStdString();
  EXPECT_DOUBLE_EQ(Account(3) - bank0, 100);
  EXPECT_DOUBLE_EQ(Account(18), -100);
  EXPECT_DOUBLE_EQ(Partner("ystotal", 11) - receivable0, -100);
  Reply unequal = Save(*admin_, true, Header(34, 0, 0, 0, QStringLiteral("total=100")),
                       lines({{"3", "100", "0", ""}, {"9", "0", "99.99", ""}}));
  EXPECT_FALSE(unequal.ok());
  EXPECT_TRUE(unequal.error.contains(QStringLiteral("借贷不等"))) << unequal.error.toStdString();
  EXPECT_DOUBLE_EQ(Account(3) - bank0, 100);
  Reply red = AppServerApi(*admin_).execProc(QStringLiteral("P_JXC_DJ_CopyRed"),
                                             QStringLiteral("isRed=-1\r\nbillid=%1\r\ndj_state=2").arg(v.result));
  ASSERT_TRUE(red.ok()) << red.error.toStdString();
  EXPECT_NEAR(Account(3), bank0, 1e-9);
  EXPECT_DOUBLE_EQ(Partner("ystotal", 11), receivable0);
}

// A sale and a purchase open: a receipt allocated over two sales, an
// over-allocation refused, the advance flag, a payment partly allocated and
// re-settled in one request, and the reversal.
TEST_F(FinancePosting, ReceiptsAndPaymentsSettleOpenDocumentsExactly) {
  auto post = [&](int type, qint64 partner, double qty, double price) {
    Reply r = Save(*admin_, true, Header(type, partner, 1), Lines({{100, 1000, qty, price}}));
    EXPECT_TRUE(r.ok()) << r.error.toStdString();
    return qint64(r.result);
  };
  const qint64 buy1 = post(5, 10, 10, 5), buy2 = post(5, 10, 10, 5);  // 50 + 50 payable
  const qint64 sale1 = post(1, 11, 4, 10), sale2 = post(1, 11, 6, 10);  // 40 + 60 receivable
  ASSERT_DOUBLE_EQ(Partner("ystotal", 11), 100);
  const double bank0 = Account(3);

  // 90 received into the bank, 40 and 50 settled
  Reply rec = Settle(21, 11, QStringLiteral("total=90"), {{3, 90}}, {{sale1, 40}, {sale2, 50}});
  ASSERT_TRUE(rec.ok()) << rec.error.toStdString();
  EXPECT_DOUBLE_EQ(Partner("ystotal", 11), 10);
  EXPECT_DOUBLE_EQ(Settled(sale1), 40);
  EXPECT_DOUBLE_EQ(Settled(sale2), 50);
  EXPECT_DOUBLE_EQ(Account(3) - bank0, 90);

  // 20 on a sale with 10 open, 10 settled by a receipt of 5: refused, nothing changes
  struct Refused {
    double amount, settle;
    const char* text;
  } refused[] = {{30, 20, "超过了未结算金额"}, {5, 10, "超过了可分配的总金额"}};
  for (const Refused& r : refused) {
    Reply no = Settle(21, 11, QStringLiteral("total=%1").arg(r.amount), {{3, r.amount}}, {{sale2, r.settle}});
    EXPECT_FALSE(no.ok());
    EXPECT_TRUE(no.error.contains(QString::fromUtf8(r.text))) << no.error.toStdString();
  }
  EXPECT_DOUBLE_EQ(Partner("ystotal", 11), 10);
  EXPECT_DOUBLE_EQ(Account(3) - bank0, 90);

  // with the advance flag what is not settled is an advance received
  Reply adv = Settle(21, 11, QStringLiteral("total=50\r\nhhlx=1"), {{3, 50}}, {{sale2, 10}});
  ASSERT_TRUE(adv.ok()) << adv.error.toStdString();
  EXPECT_DOUBLE_EQ(Partner("ystotal", 11), 0);
  EXPECT_DOUBLE_EQ(Partner("yushoutotal", 11), 40);

  // a payment of 70, 30 settled on the first purchase, the rest an advance paid
  Reply pay = Settle(22, 10, QStringLiteral("total=70\r\nhhlx=1"), {{3, 70}}, {{buy1, 30}});
  ASSERT_TRUE(pay.ok()) << pay.error.toStdString();
  EXPECT_DOUBLE_EQ(Partner("yftotal", 10), 70);
  EXPECT_DOUBLE_EQ(Partner("yufutotal", 10), 40);
  EXPECT_DOUBLE_EQ(Account(3) - bank0, 90 + 50 - 70);

  // settled again in one request: 50 and 20; an over-allocation leaves it as it was
  auto resettle = [&](const std::vector<QStringList>& rows) {
    std::vector<Value> data{Value::packet(LinesPacket({"s_id", "Total", "comment"}, rows))};
    return AppServerApi(*admin_).execService(QStringLiteral("THJService"), QStringLiteral("Resettle"),
                                             QStringLiteral("billid=%1").arg(pay.result), data);
  };
  Reply again = resettle({{QString::number(buy1), "50", ""}, {QString::number(buy2), "20", "余款"}});
  ASSERT_TRUE(again.ok()) << again.error.toStdString();
  EXPECT_DOUBLE_EQ(Partner("yftotal", 10), 30);
  EXPECT_DOUBLE_EQ(Partner("yufutotal", 10), 0);
  EXPECT_DOUBLE_EQ(Settled(buy1), 50);
  EXPECT_DOUBLE_EQ(Settled(buy2), 20);
  Reply over = resettle({{QString::number(buy1), "60", ""}});
  EXPECT_FALSE(over.ok());
  for (const char* bad : {"NaN", "inf", "1e300", "abc"}) {
    Reply refused = resettle({{QString::number(buy1), bad, ""}});
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(refused.error.contains(QStringLiteral("第1行的[结算金额]"))) << refused.error.toStdString();
  }
  EXPECT_DOUBLE_EQ(Settled(buy1), 50);
  EXPECT_DOUBLE_EQ(Settled(buy2), 20);
  EXPECT_DOUBLE_EQ(Partner("yftotal", 10), 30);

  // the reversal takes the payment back whole
  Reply red = AppServerApi(*admin_).execProc(QStringLiteral("P_JXC_DJ_CopyRed"),
                                             QStringLiteral("isRed=-1\r\nbillid=%1\r\ndj_state=2").arg(pay.result));
  ASSERT_TRUE(red.ok()) << red.error.toStdString();
  EXPECT_DOUBLE_EQ(Partner("yftotal", 10), 100);
  EXPECT_DOUBLE_EQ(Partner("yufutotal", 10), 0);
  EXPECT_DOUBLE_EQ(Settled(buy1), 0);
  EXPECT_DOUBLE_EQ(Settled(buy2), 0);
  EXPECT_DOUBLE_EQ(Account(3) - bank0, 90 + 50);
}

// Settled by amount the receipt carries no documents: the amount lowers the
// receivable (flag 0) or is an advance (flag 1), and the sales stay open.
TEST_F(FinancePosting, ReceiptsByAmountMoveTheBalanceAndLeaveTheSalesOpen) {
  ASSERT_TRUE(Save(*admin_, true, Header(5, 10, 1), Lines({{100, 1000, 10, 5}})).ok());  // the goods to sell
  Reply s1 = Save(*admin_, true, Header(1, 11, 1), Lines({{100, 1000, 4, 10}}));
  Reply s2 = Save(*admin_, true, Header(1, 11, 1), Lines({{100, 1000, 6, 10}}));
  ASSERT_TRUE(s1.ok() && s2.ok()) << s1.error.toStdString() << s2.error.toStdString();
  ASSERT_DOUBLE_EQ(Partner("ystotal", 11), 100);
  const double bank0 = Account(3);
  auto receipt = [&](double amount, int hhlx) {
    std::vector<Value> data{Value::packet(AccountLines({{3, amount}})), Value(), Value()};
    return AppServerApi(*admin_).execService(QStringLiteral("THJService"), QStringLiteral("SaveToDB"),
                                             Header(21, 11, 0, 0, QStringLiteral("total=%1\r\nhhlx=%2").arg(amount).arg(hhlx)),
                                             data);
  };
  struct Step {
    double amount;
    int hhlx;
    double receivable, advance, bank;
  } steps[] = {{70, 0, 30, 0, 70}, {50, 1, 30, 50, 120}, {-20, 1, 30, 30, 100}};
  qint64 first = 0;
  for (const Step& st : steps) {
    Reply r = receipt(st.amount, st.hhlx);
    ASSERT_TRUE(r.ok()) << st.amount << r.error.toStdString();
    if (!first) first = r.result;
    EXPECT_DOUBLE_EQ(Partner("ystotal", 11), st.receivable) << st.amount;
    EXPECT_DOUBLE_EQ(Partner("yushoutotal", 11), st.advance) << st.amount;
    EXPECT_DOUBLE_EQ(Account(3) - bank0, st.bank) << st.amount;
  }
  EXPECT_DOUBLE_EQ(Settled(s1.result), 0);
  EXPECT_DOUBLE_EQ(Settled(s2.result), 0);
  Reply red = AppServerApi(*admin_).execProc(QStringLiteral("P_JXC_DJ_CopyRed"),
                                             QStringLiteral("isRed=-1\r\nbillid=%1\r\ndj_state=2").arg(first));
  ASSERT_TRUE(red.ok()) << red.error.toStdString();
  EXPECT_DOUBLE_EQ(Partner("ystotal", 11), 100);
  EXPECT_DOUBLE_EQ(Account(3) - bank0, 30);
}

}  // namespace tovrin::server::test
