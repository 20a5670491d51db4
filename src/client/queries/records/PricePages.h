#pragma once
// The record lists of contract prices (合同价格管理, 4016), contract
// archives (合同档案管理, 4021), promotion agreements (促销协议管理, 4015),
// cash rewards (现金奖励设置, 4089), goods prices (物价管理, 4001) and price
// tracking (价格折扣跟踪, 4002), with what they need beyond the declaration:
// the promotion agreement editor and the formula requests of the two price
// pages.
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

#include "client/common/dialogs/TfrmFormulaDialog.h"
#include "client/queries/records/RecordList.h"

namespace tovrin::queries {

class TfrmQRecordList;

const RecordListDecl& ContractPricePage();
const RecordListDecl& ContractArchivePage();
const RecordListDecl& PromotionPage();
const RecordListDecl& CashRewardPage();
const RecordListDecl& UnitPricePage();
const RecordListDecl& PriceTrackingPage();

// A formula run over the listed rows: for each target whose choice names a
// source, "src_" + target (the source column of the item), "op_" + target
// and "num_" + target; "ids" the rows. None when no choice names a source.
struct FormulaTarget {
  QString target;
  QStringList sources;  // the column of each source item (item 1 first)
};
std::optional<ParamList> PriceFormulaParams(const std::vector<FormulaTarget>& targets,
                                            const std::vector<FormulaChoice>& choices, const QStringList& ids);
const std::vector<FormulaTarget>& UnitPriceTargets();      // the six rows of 物价管理公式设置
const std::vector<FormulaTarget>& TrackingPriceTargets();  // the four rows of 价格折扣跟踪公式设置

// 价格折扣跟踪's deletions: 0 the focused row's goods, 1 its partner, 2 the
// selected rows; each after its question; "删除成功" then the list again.
void DeleteTracking(TfrmQRecordList& page, int which);

// The promotion agreement as the editor holds it.
struct Agreement {
  qint64 id = 0;
  QString name;
  QDate begin, end;
  qint64 partner = 0;
  QString partnerName;
  qint64 goods = 0;
  QString goodsName;
  bool gift = false;
  int buy = 1, free = 0;
  qint64 giftGoods = 0;
  QString giftGoodsName;
  bool price = false;
  double cxPrice = 0, cxDiscount = 0;
  QString comment;
};
struct AgreementRefusal {
  QString message;
  QString editor;  // the control to focus
};
// The editor's checks in their order; none when the agreement passes.
std::optional<AgreementRefusal> CheckAgreement(const Agreement& a);
// The request that stores it (PX_Up_CuXiao).
ParamList AgreementParams(const Agreement& a);
// 修改 (id > 0) or 复制添加 (id 0, copied from `source` when given): the
// editor; true when it saved.
bool EditPromotionAgreement(qint64 id, qint64 source, QWidget* parent);

}  // namespace tovrin::queries
