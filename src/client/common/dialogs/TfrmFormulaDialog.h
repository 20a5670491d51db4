#pragma once
// The formula dialogs of the price pages and the promotion entry: one row
// per target column with a source list (its first item "(无公式)" leaves the
// target unchanged), an operator ("加", "减", "乘", "除") and a number; the
// operator and number are enabled only while a source is chosen. The
// dialog only collects the choice; OK refuses "除" with 0. The caller keeps
// one instance, so the last choice shows again.
//
// TfrmBaseSet5 ("公式设置"): page 0 the four targets of the price tracking,
// page 1 the six of the goods prices. TfrmBaseSet10 ("生成公式"): the
// promotion price and the promotion discount.
//
// Through the dialog answerer (tests): kind "formula", values the row
// captions; an answer's texts are "source,operator,number" per row in order
// (and for the promotion then the discount).
#include <QString>
#include <QStringList>
#include <vector>

#include "client/common/dialogs/TfrmBaseDialog.h"

class QComboBox;
class QGridLayout;

namespace tovrin {

class ThjLabeledCurrencyEdit;

struct FormulaRow {
  QString caption;
  QStringList sources;  // "(无公式)" first
  // the object names of the row's source list, operator list and number
  QString sourceName, opName, numberName;
};

struct FormulaChoice {
  int source = 0;  // 0 none
  int op = 0;      // 0 加, 1 减, 2 乘, 3 除
  double number = 0;
};

class TfrmFormulaDialog : public TfrmBaseDialog {
  Q_OBJECT
 public:
  explicit TfrmFormulaDialog(QWidget* parent = nullptr);
  // The rows of the page shown (rebuilt when they differ from the last ones).
  void SetRows(const QString& pageCaption, const std::vector<FormulaRow>& rows);
  bool Execute(QWidget* parent = nullptr);
  std::vector<FormulaChoice> Choices() const;
  bool AnyFormula() const;
  // The refusal of OK ("" passes).
  virtual QString Refusal() const;
  void btnOKClick() override;
  QComboBox* SourceBox(int row) const;

 protected:
  QString divisionText_ = QStringLiteral("除数不能等于0");
  QGridLayout* grid_ = nullptr;
  QString pageCaption_;

 private:
  struct RowWidgets {
    QComboBox* source;
    QComboBox* op;
    ThjLabeledCurrencyEdit* number;
  };
  std::vector<RowWidgets> rows_;
  std::vector<FormulaRow> formulaRows_;
};

class TfrmBaseSet5 : public TfrmFormulaDialog {
  Q_OBJECT
 public:
  explicit TfrmBaseSet5(QWidget* parent = nullptr);
  // 0 价格折扣跟踪公式设置, 1 物价管理公式设置.
  void SetPage(int page);
  int Page() const { return page_; }

 private:
  int page_ = -1;
};

class TfrmBaseSet10 : public TfrmFormulaDialog {
  Q_OBJECT
 public:
  explicit TfrmBaseSet10(QWidget* parent = nullptr);
  double Discount() const;
  // "除" with 0 is refused whatever the source.
  QString Refusal() const override;
  ThjLabeledCurrencyEdit* edcuxiaozhekou() const { return discount_; }

 private:
  ThjLabeledCurrencyEdit* discount_ = nullptr;
};

}  // namespace tovrin
