#pragma once
// 超期应收款 and 超期应付款: the sales or purchases of a partner (a class, or
// all) still open at a cut-off date and past their due date, with their
// filter dialog (a partner and the cut-off date). The server decides which
// documents are overdue; the pages show what comes back.
#include "client/common/dialogs/TfrmBaseDialog.h"
#include "client/queries/TfrmQPage.h"

class QCheckBox;

namespace tovrin {
class ThjLabeledButtonEdit;
class ThjLabeledDateEdit;
class ThjLabeledTextEdit;
}  // namespace tovrin

namespace tovrin::queries {

struct OverdueDecl {
  QString title;
  int module = 0;
  int sheet = 0;             // the dialog's sheet: 0 receivable, 1 payable
  int docType = 1;           // 销售单 / 进货单
  QString dueField;          // "sfkdate" / "qixianriqi"
  QString settledCaption;    // "[%SUM%M%]已收金额" / "[%SUM%M%]已付金额"
  QString settledField;      // "yishoujine" / "yifujine"
  QString proc;              // "PX_Get_CQYSK" / "PX_Get_CQYFK"
};
const OverdueDecl& OverdueReceivables();  // 300609
const OverdueDecl& OverduePayables();     // 300610

// The request: the partner's fragment, the operator alone in the other
// keys (the department ";Other=1"), the document type " (1,0) " or
// " (5,0) ", the cut-off date as both dates; no QueryType, no filter.
ParamList OverdueParams(const OverdueDecl& d, const QString& partnerKey, const QString& cutoff, const QString& operatorId);

// The dialog of the overdue pages (sheets 0 and 1: the partner "单位全名"
// and "截至时间", which opens on the login date every time) and of the
// settlement by document (sheet 2: partner, employee, department, the
// document number as typed, the dates from the shared defaults and
// "保存时间条件"). Under a dialog answerer (kind "filter"): texts {end
// date} on sheets 0 and 1, {begin, end[, number[, "1"/"0" the box]]} on 2.
class TfrmSelectItems_WL1 : public TfrmBaseDialog {
  Q_OBJECT
 public:
  explicit TfrmSelectItems_WL1(int sheet, QWidget* parent = nullptr);
  bool Execute(QWidget* parent);
  ThjLabeledButtonEdit* Partner() const { return partner_; }
  ThjLabeledButtonEdit* Employee() const { return employee_; }      // sheet 2
  ThjLabeledButtonEdit* Department() const { return department_; }  // sheet 2
  QString CutOff() const;      // the end date
  QString BeginDate() const;   // sheet 2
  QString DocCode() const;     // sheet 2: "单据编号" as typed
  // The pickers' keys of the last OK ("0" each before the first): what the
  // selection keys carry until the next OK.
  struct Keys {
    QString partner = QStringLiteral("0"), employee = QStringLiteral("0"), department = QStringLiteral("0");
  };
  const Keys& Confirmed() const { return confirmed_; }
  void btnOKClick() override;

 protected:
  void FormShow() override;

 private:
  bool confirm();
  int sheet_;
  ThjLabeledButtonEdit* partner_;
  ThjLabeledButtonEdit* employee_ = nullptr;
  ThjLabeledButtonEdit* department_ = nullptr;
  ThjLabeledTextEdit* code_ = nullptr;
  ThjLabeledDateEdit* begin_ = nullptr;
  ThjLabeledDateEdit* cutoff_;
  QCheckBox* cbSaveDate_ = nullptr;
  Keys confirmed_;
};

class TfrmQOverdue : public TfrmQPage {
  Q_OBJECT
 public:
  explicit TfrmQOverdue(const OverdueDecl& decl, QWidget* parent = nullptr);
  ~TfrmQOverdue() override;
  QString GetPageTitle() const override { return decl_.title; }
  PageFeatureSet GetPageFeatures() const override { return FeaturesFromHalves(0x0602000F, 0); }
  bool RunQuery(bool showDialog);
  void btnBillClick(QAction* sender = nullptr);
  TfrmSelectItems_WL1* FilterDialog() const { return dialog_; }

 protected:
  void FormCreate() override;
  void showEvent(QShowEvent* e) override;

 private:
  const OverdueDecl& decl_;
  TfrmSelectItems_WL1* dialog_ = nullptr;
  bool shownOnce_ = false;
};

}  // namespace tovrin::queries
