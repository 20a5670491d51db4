#pragma once
// The commission scheme editor "提成方案管理": number, name, kind (按商品销售 /
// 按职员销售), notes and the brackets, each for one goods or employee (or a
// class of them, or all) with a lower and an upper bound (0: none) and a
// rate in percent. Saving is one p_base_Up_TCIndex request; a refusal is
// shown under "提示" and the editor stays open.
//
// Through the dialog answerer (tests): kind "tcset", title "提成方案管理",
// values {code, name, kind "0"/"1", brackets}; an answer's texts may give
// {code, name, kind, brackets "objid,down,up,tax|..."}.
#include "client/common/dialogs/TfrmBaseDialog.h"

class QTableWidget;

namespace tovrin {

class ThjLabeledTextEdit;
class ThjRadioGroup;

class TfrmBaseTCSet : public TfrmBaseDialog {
  Q_OBJECT
 public:
  explicit TfrmBaseTCSet(QWidget* parent = nullptr);

  // Loads scheme `id` (0: a new one with the next number and the kind by goods or not).
  void Load(qint64 id, bool byGoods);
  bool Saved() const { return saved_; }
  qint64 SchemeId() const { return id_; }
  // The brackets as the request sends them: "objid,down,up,tax" joined by "|".
  QString BracketText() const;
  void SetBrackets(const QString& text);

  void btnOKClick() override;
  bool Execute(QWidget* parent = nullptr);

 private:
  bool save();
  void pickObject();

  qint64 id_ = 0;
  bool saved_ = false;
  ThjLabeledTextEdit* edCode_ = nullptr;
  ThjLabeledTextEdit* edName_ = nullptr;
  ThjRadioGroup* rgKind_ = nullptr;
  ThjLabeledTextEdit* edSummery_ = nullptr;
  ThjLabeledTextEdit* edComment_ = nullptr;
  QTableWidget* brackets_ = nullptr;
};

// (scheme id, by goods) → true exactly when the scheme was saved.
bool ShowCommissionPlanEditor(qint64 schemeId, bool byGoods, QWidget* parent = nullptr);

}  // namespace tovrin
