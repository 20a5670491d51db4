#pragma once
// The finance documents: forms whose lines are accounts (expense and income
// types, cash and bank accounts) with an amount. A member states its
// identity, its partner, its settlement account and its lines; the rest is
// the one document template with account lines.
#include <QString>

#include "client/bills/form/BillFormDecl.h"

namespace tovrin::bills {

inline const QString kExpensePicker = QStringLiteral("费用类型");
inline const QString kIncomePicker = QStringLiteral("收入类型");
inline const QString kCashBankPicker = QStringLiteral("现金银行明细");
inline const QString kCashPicker = QStringLiteral("现金明细");
inline const QString kPayAccounts = QStringLiteral("付款账户");
inline const QString kReceiveAccounts = QStringLiteral("收款账户");
inline const QString kFinanceLinesQuery = QStringLiteral("CWDJ_List");

// What a finance member declares.
struct FinanceForm {
  int type = 0;
  QString title;
  QString partnerCaption;   // "" no partner
  // The settlement account (lower panel): caption, picker kind, the amount's
  // caption and the panel's account kind ("" no panel and no 多账户).
  QString accountCaption;   // "" none
  QString accountKind;
  QString amountCaption;
  QString panelKind;
  MoneySide side = MoneySide::Pays;
  // The lines: picker kind, the words of the captions, the code column
  // hidden at first, the refusal without lines.
  QString linePicker;
  QString copyWord;
  QString word;
  bool codeHidden = true;
  // The code and name columns under the account captions the account set
  // gives (科目编号, 科目全名 by default) instead of `word`.
  bool accountCaptions = false;
  QString emptyMessage = QStringLiteral("必须录入明细数据！");
};

// The declaration of a finance member: features 3, 11, 15, 16, 54; header
// of partner (when it has one), handler and department, summary, note and
// the custom fields, the settlement account with its amount and 多账户;
// one account line set; no partner balance.
BillFormDecl FinanceDecl(const FinanceForm& f);

}  // namespace tovrin::bills

// Defines a member declared with TOVRIN_FINANCE_FORM: its constructor, its
// declaration from `make` (a function returning the BillFormDecl) and its
// registration under its type.
#define TOVRIN_DEFINE_FINANCE_FORM(Class, type, make)                                  \
  Class::Class(QWidget* parent) : TfrmBillAbstract(parent) {                           \
    setObjectName(QStringLiteral(#Class).mid(1));                                      \
    Create();                                                                          \
  }                                                                                    \
  const BillFormDecl& Class::Decl() const {                                            \
    static const BillFormDecl decl = make();                                           \
    return decl;                                                                       \
  }                                                                                    \
  TOVRIN_REGISTER_BILL_FORM_OF_TYPE(type, Class)
