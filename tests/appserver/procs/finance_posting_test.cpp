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
                             " (9, '60101', '房租', '房租', 3), (12, '60104', '办公费', '办公费', 3);"),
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

}  // namespace tovrin::server::test
