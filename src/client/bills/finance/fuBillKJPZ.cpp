#include "client/bills/finance/fuBillKJPZ.h"

#include "client/bills/AccountLines.h"
#include "client/bills/finance/FinanceFamily.h"
#include "client/bills/form/LineColumns.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/picker/SelectBase.h"
#include "common/Numbers.h"
#include "common/SqlText.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin {

using namespace bills;

namespace bills {

namespace {
const QString kCredit = QStringLiteral("discountTotal");
const QString kPartner = QStringLiteral("dw_id");

// One row back when the chosen account is one of those bound to `names`.
QString InterfaceSql(qint64 account, std::initializer_list<const char*> names, const QString& tail) {
  QString sql = QStringLiteral(" SELECT * FROM baseKM AS a WHERE a.del = 0 AND a.sonnum = 0 AND a.id = ") + SqlNum(account);
  bool first = true;
  for (const char* n : names) {
    const QString test = QStringLiteral("(a.id = dbo.fnGetInterfaceKMID(") + QuotedStr(QString::fromUtf8(n)) + QStringLiteral("))");
    sql += first ? QStringLiteral(" AND (") + test + QStringLiteral(" ") : QStringLiteral("       OR ") + test;
    first = false;
  }
  return sql + tail + QStringLiteral(" )");
}
}  // namespace

QString RefusedAccountSql(qint64 account) {
  return InterfaceSql(account, {"库存商品", "会员储值", "借出商品", "借入商品", "利润"}, QString());
}
QString PartnerAccountSql(qint64 account) {
  return InterfaceSql(account, {"应收款合计", "应付款合计", "预收账款", "预付账款"}, QStringLiteral("       "));
}

void CheckVoucherLines(ILineTable& t) {
  bool any = false;
  auto fail = [](int r, const char* text, const QString& field) {
    throw CheckFailure(QStringLiteral("第 %1 行输入错误:").arg(r + 1) + QString::fromUtf8(text), QString(), r, field);
  };
  for (int r = 0; r < t.RowCount(); ++r) {
    if (!HasAccount(t, r)) continue;
    if (t.Number(line::Total, r) < 0) fail(r, "借方金额不能小于零！", line::Total);
    t.SetCell(line::Total, r, Value(RoundMoney(t.Number(line::Total, r))));
    if (t.Number(kCredit, r) < 0) fail(r, "贷方金额不能小于零！", kCredit);
    t.SetCell(kCredit, r, Value(RoundMoney(t.Number(kCredit, r))));
    const bool debit = t.Number(line::Total, r) > 0, credit = t.Number(kCredit, r) > 0;
    if (!debit && !credit) fail(r, "必须录入借方（贷方）金额！", line::Total);
    if (debit && credit) fail(r, "不能借贷方都有金额！", line::Total);
    any = true;
  }
  Money debits, credits;
  for (int r = 0; r < t.RowCount(); ++r) {
    if (!HasAccount(t, r)) continue;  // only the lines that are sent
    debits += Money::fromDouble(t.Number(line::Total, r));
    credits += Money::fromDouble(t.Number(kCredit, r));
  }
  if (debits != credits) throw CheckFailure(QStringLiteral("本张凭证中借贷不等，不能继续过账！"));
  if (!any) throw CheckFailure(QStringLiteral("必须录入明细数据！"));
}

}  // namespace bills

namespace {
BillFormDecl VoucherDecl() {
  FinanceForm f;
  f.type = 34;
  f.title = QStringLiteral("会计凭证");
  BillFormDecl s = FinanceDecl(f);
  for (HeaderEditor& e : s.header)
    if (e.role == Role::Department) e.add = false;
  LineSetDecl& lines = s.lineSets[0];
  lines.accountPicker = QStringLiteral("会计科目");
  lines.queryType = QStringLiteral("KJPZ_List");
  lines.columns = [] {
    Cols extras = LineTextColumns();
    extras.erase(extras.begin());  // the line note goes first
    return Join({{Col(QStringLiteral("[]收入编号1"), "code", 0, false, 0), Col(QStringLiteral("[%NUM%Q%]orderid"), "orderid", 0, false, 0),
                  Col(QStringLiteral("[]收入全名1"), "fullname", 0, false, 0), Col(QStringLiteral("[]行摘要"), "comment", 0, true, 100)},
                 extras,
                 {Col(QStringLiteral("[%SET%CNT%]账户编号"), "km_Code", 0, true, 120),
                  Col(QStringLiteral("[%SET%]账户全名"), "km_name", 1, true, 260),
                  Col(QStringLiteral("[%NUM%SUM%M%]借方"), "Total", 1, true, 80),
                  Col(QStringLiteral("[%NUM%SUM%M%]贷方"), "discountTotal", 1, true, 80),
                  Col(QStringLiteral("[%NUM%Q%]科目ID"), "km_id", 1, false, 0), Col(QStringLiteral("[%NUM%Q%]单位ID"), "dw_id", 1, false, 0),
                  Col(QStringLiteral("[%NUM%M%]s_id"), "s_id", 1, false, 0),
                  Col(QStringLiteral("[%NUM%M%]s_orderid"), "s_orderid", 1, false, 0)}});
  };
  return s;
}
}  // namespace

TfrmBillKJPZ::TfrmBillKJPZ(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillKJPZ"));
  Create();
}

const BillFormDecl& TfrmBillKJPZ::Decl() const {
  static const BillFormDecl decl = VoucherDecl();
  return decl;
}

void TfrmBillKJPZ::AccountButtonClick(int row, const QString& editorText) {
  if (IsReadOnly() || row < 0) return;
  SetFocusedRow(row);
  const QString search = AccountSearchText(Lines(), row, editorText);
  TSelectInfo account;
  if (!SelectBase(LineSet().accountPicker, account, search, SelectBaseFlags(), this)) return;
  const qint64 id = StrToIntDef(account.id, 0);
  QString name = account.all_name.isEmpty() ? account.name : account.all_name;
  QString partner;
  try {
    DataSet ds;
    dmMain().ExecQuery(RefusedAccountSql(id), ds);
    if (ds.recordCount() > 0) {
      ShowInfo(QStringLiteral("提示"), QStringLiteral("所选的科目不能在此使用！"), this);
      return;
    }
    dmMain().ExecQuery(PartnerAccountSql(id), ds);
    if (ds.recordCount() > 0) {
      // the picker shows even when one partner matches the text: the line names whom it books
      SelectBaseFlags flags;
      flags.showList = true;
      TSelectInfo who;
      if (!SelectBase(QStringLiteral("wldw"), who, search, flags, this)) return;
      partner = who.id;
      name += QStringLiteral("-->") + who.name;
    }
  } catch (const Error& e) {
    ShowInfo(QStringLiteral("提示"), e.message(), this);
    return;
  }
  Modified = true;
  GridLineTable& l = Lines();
  l.SetCell(line::AccountId, row, Value(account.id));
  l.SetCell(QStringLiteral("dw_id"), row, Value(partner));
  l.SetCell(line::AccountCode, row, Value(account.code));
  l.SetCell(line::AccountName, row, Value(name));
  l.SetCell(line::PickedCode, row, Value(account.code));
  l.SetCell(line::PickedName, row, Value(name));
  if (CurrentGrid()->isEnabled()) {
    CurrentGrid()->setFocus();
    FocusColumn(line::Total);
  }
}

void TfrmBillKJPZ::CheckBill(bool posting) {
  CheckBillHeader(CheckInput(posting), 0, [this](const QString& t, const QString& m, const QStringList& b, int d) {
    return AskChoice(t, m, b, d, this);
  });
  SelectGrid(0);
  CheckVoucherLines(Lines());
}

TOVRIN_REGISTER_BILL_FORM_OF_TYPE(34, TfrmBillKJPZ);

}  // namespace tovrin
