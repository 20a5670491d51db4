#pragma once
// The corrections of a posted document on the business history: 修改单据
// (opened editable while posted documents may be reopened, else its header:
// handler, department, number, summary), 对账标记 (the reconciliation mark
// and its note), 修改备注 (the ten custom texts); and the batch print and
// export of the selected documents of both list pages. The statements are
// screen-free here; the texts are quoted.
#include <QString>
#include <QStringList>

#include "client/common/dialogs/TfrmBaseDialog.h"

class QCheckBox;

#include "common/ParamList.h"

namespace tovrin {
class ThjLabeledMemo;
class ThjLabeledTextEdit;
}  // namespace tovrin

namespace tovrin::queries {

QString ReconcileMarkSql(qint64 id, bool reconciled, const QString& note);
// Why a posted document may be neither reopened nor deleted (empty: it may):
// it lies before the current stock period ("本张单据已月结存，不能" + verb)
// or holds goods not costed by the moving average ("本张单据包含非加权平均
// 商品，不允许" + verb). Asks the server.
QString PostedChangeRefusal(qint64 id, const QString& verb);
// The server's corrections of a posted document (P_JXC_DJ_UpHeader): the
// ten custom texts in order (missing ones empty), or the header; a
// department key that is no number sends 0. The date stays as it is.
inline const QString kHeaderProc = QStringLiteral("P_JXC_DJ_UpHeader");
ParamList CustomFieldsParams(qint64 id, const QStringList& texts);
ParamList HeaderCorrectionParams(qint64 id, qint64 handler, const QString& departmentKey, const QString& code,
                                 const QString& summary);

// "修改单据备注": the ten custom texts, labeled by the caller. Under a dialog
// answerer (kind "input", title "修改单据备注"): texts, the ten texts.
class TfrmBaseSet4 : public TfrmBaseDialog {
  Q_OBJECT
 public:
  explicit TfrmBaseSet4(QWidget* parent = nullptr);
  bool Execute(QWidget* parent);
  ThjLabeledTextEdit* Field(int i) const { return fields_[i]; }  // edzdy1 .. edzdy10 as 0 .. 9
  QStringList Texts() const;

 private:
  ThjLabeledTextEdit* fields_[10];
};

// "对账说明": the mark and its note. Under a dialog answerer (kind "input",
// title "对账说明"): texts {"1"/"0", note}.
class TfrmBaseSet6 : public TfrmBaseDialog {
  Q_OBJECT
 public:
  explicit TfrmBaseSet6(QWidget* parent = nullptr);
  bool Execute(QWidget* parent);
  QCheckBox* cbduizhang0() const { return mark_; }
  ThjLabeledMemo* edduizhangshuoming0() const { return note_; }

 private:
  QCheckBox* mark_;
  ThjLabeledMemo* note_;
};

}  // namespace tovrin::queries
