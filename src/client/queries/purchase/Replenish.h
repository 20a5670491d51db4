#pragma once
// 商品智能补货计划 (300309): the plan of one warehouse and its draft receipt.
// The rules are screen-free here; TfrmQSPZNBHJH shows them.
#include <QString>
#include <QStringList>
#include <vector>

#include "common/ParamList.h"

namespace tovrin::queries {

inline constexpr int kReplenishModule = 300309;
inline const QString kReplenishProc = QStringLiteral("PX_Get_ZNBHJH");
// The document service's method that makes the plan's draft.
inline const QString kDocumentService = QStringLiteral("THJService");
inline const QString kReplenishDraftMethod = QStringLiteral("ReplenishDraft");

// The demand bases of the settings: "每日销量", "库存上限", "库存下限".
QStringList DemandBases();
// The refusal of the settings, empty when they pass.
QString SettingsRefusal(int days);
// The request: no QueryType; the warehouse fragment, the basis and the days.
ParamList ReplenishParams(const QString& warehouseKey, int basis, int days, const QString& operatorId);
// The funds of a row: |RoundMoney(qty * stock price)|; the ratio: qty / demand
// * 100 by RoundTax, none (false) for a demand of 0.
double PlanFunds(double qty, double stockPrice);
bool PlanRatio(double qty, double demand, double* ratio);

// A line of the draft: the goods and their planned quantity.
struct PlanLine {
  qint64 goods;
  double qty;
};
// The lines of the draft: the rows with a planned quantity above 0.
std::vector<PlanLine> DraftLines(const std::vector<PlanLine>& rows);
// The refusal of 生成草稿 before anything is sent, empty when it may go on:
// a chosen warehouse must be one warehouse, not a class (none chosen: the
// draft's warehouse is 0, chosen in the receipt form).
QString DraftRefusal(qint64 warehouse, bool warehouseIsClass);

}  // namespace tovrin::queries
