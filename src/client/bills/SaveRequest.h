#pragma once
// The save request of a document (business service THJService, SaveToDraft
// or SaveToDB) and the approval rules, without widgets.
//
// Arguments of the service, in order: the header text (name=value lines),
// the lines packet, the settlement-account rows (km_id, type, dbtotal,
// Lendtotal) and a third data argument (the exchange forms' second line set,
// else empty). The header carries "RequestKey": the server remembers it,
// so a save retried after a lost reply returns the first document's id
// instead of saving the document twice.
#include <QString>
#include <array>
#include <vector>

#include "client/bills/LineRules.h"
#include "common/ParamList.h"

namespace tovrin {
class DataSet;
}

namespace tovrin::bills {

inline const QString kSaveService = QStringLiteral("THJService");
inline const QString kPostMethod = QStringLiteral("SaveToDB");
inline const QString kDraftMethod = QStringLiteral("SaveToDraft");
inline const QString kRequestKeyName = QStringLiteral("RequestKey");

// A fresh request key (a random UUID without braces).
QString NewRequestKey();

struct SaveHeaderInput {
  ParamList editors;   // the labeled editors' values (CollectEditorValues)
  QString note;        // trimmed text of the note picker ("comment")
  QString title;       // dj_Caption
  int billType = 0;    // djType
  qint64 oldBillId = 0;  // OldBillid: the draft or document saved again, 0 when new
  double total = 0;    // sum of the total column (taxTotalSum), rounded as money
  QString requestKey;
};
// The header list: the editors' lines, then comment, dj_Caption, djType,
// OldBillid, total and RequestKey, each replacing a line of the same name.
ParamList BuildSaveHeader(const SaveHeaderInput& in);

// One settlement-account source of a document: a single account editor
// with its amount, or the rows of the multi-account panel.
struct AccountSource {
  qint64 accountId = 0;  // the account editor's key
  double amount = 0;     // the amount editor
  bool amountEnabled = true;  // false: the amount is split over the panel's rows
  std::vector<std::pair<qint64, double>> split;  // panel rows (account id, amount)
  bool onlyWithAmount = false;  // the single account only while its amount is above 0
  bool onlyNonZero = false;     // the single account only while its amount is not 0
};
// Which column carries the money: the company pays (Lendtotal) or receives (dbtotal).
enum class MoneySide { Pays, Receives };

// The account rows in order: the type "1" source, then the type "2" one (the
// freight payment of the purchase receipt). A single account is taken when
// its id is above 0 and its amount editor enabled (amount rounded as money;
// with onlyWithAmount also the amount above 0), else one row per panel row
// with an amount above 0.
void BuildAccountRows(DataSet& rows, const AccountSource& type1, const AccountSource* type2, MoneySide side);

// The lines as a data packet: one text field per field of the table, rows
// whose first four cells are all blank left out.
QByteArray LinesPacket(const ILineTable& lines, const QStringList& fields);

// Rows whose per-line warehouse is not used (both warehouse columns
// hidden) are sent with IntoStock_id "0": the server takes the header's.
void ResetHiddenLineWarehouses(ILineTable& lines);

// ---- approval

// Levels 2..AuditLevels must be approved (operator id above 0) before
// posting; the refusal text, empty when posting may go on.
QString PostApprovalRefusal(int auditLevels, const std::array<qint64, 4>& approvers);

// What approving or revoking a level asks of the server.
struct AuditStep {
  bool approve = false;  // true: set the level to the operator, false: clear it
};
// The client's checks before the server's: the level's current approver
// (0 when not approved) and name, the level's operator list (",3,7,"), the
// operator. Raises Error "本级已经被[name]审核，您不能反审核！" or
// "您没有这种单据这一级的审核权限！".
AuditStep DecideAuditStep(qint64 currentApprover, const QString& approverName, const QString& auditorIds,
                          const QString& operatorId);

// The server procedure of an approval step: id, level, approve (1/0); it
// checks the approver list and the draft state and refuses when no row
// changed.
inline const QString kAuditProc = QStringLiteral("P_JXC_DJ_SetAudit");

}  // namespace tovrin::bills
