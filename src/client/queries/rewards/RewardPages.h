#pragma once
// The cash-reward pages: 现金奖励统计 (4090) and 现金奖励发放 (4091), partner
// rows with a band per goods of the operator's saved goods group, the
// reward ledger and the payout details they open, and the payout itself.
#include "client/queries/ReportDecl.h"
#include "client/queries/SelectionGroups.h"
#include "client/queries/TfrmQReport.h"

namespace tovrin::queries {

// The one sub right of the two pages; their drill-downs and the payout's
// 保存 come with the page itself.
namespace RewardRight {
inline const QString Print = QStringLiteral("01");
}  // namespace RewardRight
inline const QString kSavePayoutProc = QStringLiteral("PX_Up_XianJinJiangLiFF");

const GroupDecl& RewardGoodsGroup();      // the goods with a reward setting, at most 30 per group
const StatsDecl& RewardStats();           // 现金奖励统计 4090
const StatsDecl& RewardPayoutPage();      // 现金奖励发放 4091
const LedgerDecl& RewardLedger();         // 现金奖励明细账本 (from 4090: all lines)
const LedgerDecl& RewardLedgerUnpaid();   // the same, from 4091: the unclaimed lines first
const LedgerDecl& RewardPayoutDetails();  // 现金奖励发放明细

// The payout request: the last query's list with its end date and the
// paid amounts, "partner,paid" of each row whose accumulated amount due is
// above 0, joined by "|".
struct PayoutRow {
  qint64 partner = 0;
  double due = 0;   // ljTotal
  double paid = 0;  // sjTotal
};
ParamList PayoutParams(const QString& lastQueryText, const std::vector<PayoutRow>& rows);

// 现金奖励发放: the grid's double click asks the paid amount of the row
// (preset with what is due, decimals kept), 保存 sends the payout as one
// request and closes the page.
class TfrmQXJJLFF : public TfrmQReport {
  Q_OBJECT
 public:
  explicit TfrmQXJJLFF(const StatsDecl& decl, QWidget* parent = nullptr);

  void btnDownLevelClick() override { EditPaidAmount(); }
  void EditPaidAmount();
  void btnBillSaveClick() override;
  // Sends the payout; false when the server refused it (shown).
  bool SavePayout();

 protected:
  void showEvent(QShowEvent* e) override;
};

}  // namespace tovrin::queries
