#pragma once
// The title-panel buttons of a document form: stepping through the posted
// documents of the form's type (上一张, 下一张, 最末一张), the business
// history of the document's partner (查找单据), a new document of the same
// type (新增单据) and the red reversal of a posted document (红冲作废). The
// form base calls these with itself from its button handlers.
#include <QString>
#include <functional>

#include "client/bills/extras/BillHost.h"
#include "client/common/pages/fuXAbstract.h"
#include "common/ParamList.h"

namespace tovrin {

inline const QString kRedDoneText = QStringLiteral("红字反冲完成，请确认继续！");
inline const QString kRedAgainText = QStringLiteral("不能对已红冲单据再次红冲操作！");
inline const QString kRedConfirmText = QStringLiteral("确定要对这张单据进行红字反冲吗？");
inline const QString kRedSettledText = QStringLiteral("你要红冲的单据已经按单结算，请找对应的收付款单据重新结算");
inline const QString kJylcTitle = QStringLiteral("经营历程");

namespace billnav {

enum class Step { Last, Next, Prior };

// The parameter list of a navigation request (PX_Get_JYLC).
void NavigationParams(ParamList& params, Step step, qint64 billId, int billType, const QString& operatorId);
// Loads the posted document one step away into the form. Nothing happens
// (false) when there is none. With unsaved edits the form's close question
// is asked first; declining it keeps the form as it is.
bool Navigate(IBillHost& host, Step step);
// A new document of the same type in a new form (OpenBill(type, 0)).
void NewBillOfSameType(IBillHost& host);

// The business history of the form's partner: "请选择" + the picker's caption
// while the partner picker is empty; a form without one shows ";id=0".
// Returns false when nothing was opened.
bool OpenBusinessHistory(IBillHost& host);
// Who opens the business history page: (partner filter ";id=N") -> opened.
// The least page of this file by default; the report subsystem may install
// its full page.
using BusinessHistoryOpener = std::function<bool(const QString& partnerFilter)>;
void SetBusinessHistoryOpener(BusinessHistoryOpener opener);  // empty: the default

// Reverses the open posted document with a red-word copy on the server,
// after the checks and questions; reopens the reversed document in a new
// form and closes this one. True when the server made the copy.
bool RedReverse(IBillHost& host);
// Who reopens the reversed document (OpenBill by default; tests replace it).
void SetReopenBill(std::function<void(int billType, qint64 billId)> reopen);

}  // namespace billnav

// The least business-history page "经营历程" (module 2002): the documents of
// one partner in a date range from PX_Get_JYLC, opened by double-click.
class TfrmQJYLC : public TfrmXAbstract {
  Q_OBJECT
 public:
  explicit TfrmQJYLC(QWidget* parent = nullptr);
  QString GetPageTitle() const override { return kJylcTitle; }
  PageFeatureSet GetPageFeatures() const override;
  void FormCreate() override;

  // The partner filter (";id=N") appended to the partner right string.
  void SetPartnerFilter(const QString& filter) { partnerFilter_ = filter; }
  QString PartnerFilter() const { return partnerFilter_; }
  // With showDialog the date range is asked first (false when cancelled);
  // then the query runs.
  bool RunQuery(bool showDialog);
  QString BeginDate() const { return begin_; }
  QString EndDate() const { return end_; }

 private:
  QString partnerFilter_;
  QString begin_, end_;
};

}  // namespace tovrin
