#pragma once
// "高级查询条件" of the document lists (经营历程, 业务草稿): the partner,
// employee, goods, warehouse, department and account pickers, the document
// type, the document texts as typed (number, note, summary, line note, order
// number), the discount state, price / discount / tax-rate comparisons and
// the dates. It lives as long as its page and keeps its conditions between
// shows; only the dates start from the shared defaults on every show. The
// texts travel escaped (ParamList), so no typed text can add a key.
//
// Under a dialog answerer (kind "filter", title "高级查询条件"): texts
// {begin, end[, number, note, summary, line note, order number[, "1"/"0"
// 保存时间条件]]}.
#include <QStringList>
#include <vector>

#include "client/common/dialogs/TfrmBaseDialog.h"
#include "client/queries/QueryDates.h"
#include "client/queries/DocListDecl.h"

class QCheckBox;

namespace tovrin {
class ThjLabeledButtonEdit;
class ThjLabeledComboBox;
class ThjLabeledCurrencyEdit;
class ThjLabeledDateEdit;
class ThjLabeledTextEdit;
}  // namespace tovrin

namespace tovrin::queries {

// What the condition tokens are made of.
struct AdvancedConditions {
  QString code, comment, summery, rowComment, orderCode;
  bool orderCodeShown = false;  // the order-number option (2030) is on
  int discount = 0;             // 优惠情况: 0 all, 1 with, 2 without a discount
  int priceCompare = 0, rateCompare = 0, taxCompare = 0;  // 0 不关心, 1 大于, 2 等于, 3 小于, 4 小于等于, 5 大于等于
  double price = 0, rate = 0, tax = 0;
};
// The tokens in their order: the texts (escaped) only when not empty (the
// order number only while shown), then the seven always sent, the values
// rounded as prices.
QString AdvancedConditionText(const AdvancedConditions& c);
inline const QStringList kCompareItems = {"不关心", "大于", "等于", "小于", "小于等于", "大于等于"};

class TfrmSelectItems_Other1 : public TfrmBaseDialog {
  Q_OBJECT
 public:
  explicit TfrmSelectItems_Other1(QWidget* parent = nullptr);
  bool Execute(QWidget* parent);

  // The document type shown (0 all) with the caption the page shows for it.
  void SetBillType(int type, const QString& caption);
  int BillType() const;
  QString BillTypeCaption() const;

  // After OK: the fragments of the six pickers and the condition tokens.
  const DocListFragments& Fragments() const { return fragments_; }
  QString BeginDate() const;
  QString EndDate() const;

  ThjLabeledButtonEdit* Picker(const QString& name) const;  // eddw0, edzy0, edsp0, edck0, edbm0, edzh0
  ThjLabeledButtonEdit* eddjlx0() const { return type_; }
  ThjLabeledTextEdit* Text(const QString& name) const;      // eddjbh0, edfjsm0, edzhaiyao0, edbz0, edddcode
  ThjLabeledComboBox* edyhqk0() const { return discount_; }
  ThjLabeledComboBox* Compare(int which) const { return compares_[which].first; }       // 0 price, 1 discount, 2 tax
  ThjLabeledCurrencyEdit* CompareValue(int which) const { return compares_[which].second; }
  QCheckBox* cbSaveDate() const { return cbSaveDate_; }
  void btnOKClick() override;

 protected:
  void FormShow() override;

 private:
  bool confirm();

  std::vector<ThjLabeledButtonEdit*> pickers_;
  std::vector<ThjLabeledTextEdit*> texts_;
  ThjLabeledButtonEdit* type_;
  ThjLabeledComboBox* discount_;
  std::pair<ThjLabeledComboBox*, ThjLabeledCurrencyEdit*> compares_[3];
  DateBox dates_;
  QCheckBox* cbSaveDate_;
  DocListFragments fragments_;
};

}  // namespace tovrin::queries
