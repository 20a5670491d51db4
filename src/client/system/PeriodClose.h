#pragma once
// Month and year close: the dialogs "月结存" (module 5007) and "年结存"
// (5008) and the lists of closed months (5009) and years (5010). The server
// does the work (P_SYS_UP_PeriodClose, PX_UP_NJCDNZNO, PX_UP_NJCDNZYES,
// PX_DEL_NJCXXB: the administrator's, each in one transaction); the year
// close backs the account set up on the server first and stops when that fails.
#include <QDateTime>
#include <QString>

#include "client/common/dialogs/TfrmBaseDialog.h"
#include "client/common/pages/fuXAbstract.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QButtonGroup;

namespace tovrin::sysadmin {

inline const QString kMonthCloseTooMany = QStringLiteral("本年已做了11次月结存，请直接做年结存操作！");

// The note of the reversal tab for the current period.
QString ReversalNote(int currentPeriod);
// The refusal of a month close in the current period ("" when allowed).
QString MonthCloseRefusal(int currentPeriod);
// The automatic backup's file name of the year close.
QString YearCloseBackupName(const QString& profile, bool multiYear, const QString& yearName, const QDateTime& when);

class TfrmSysPeriodClose : public TfrmBaseDialog {
 public:
  explicit TfrmSysPeriodClose(QWidget* parent = nullptr);
  // Sends the close (tab 0) or its reversal (tab 1): the result, -1 on failure (shown).
  int PeriodClose();
  void btnOKClick() override;

  QTabWidget* pc1() const { return pc1_; }
  QDateEdit* edEndDate() const { return edEndDate_; }
  QLineEdit* edName() const { return edName_; }
  QString ReversalText() const;

 private:
  void tabChanged(int index);

  QTabWidget* pc1_ = nullptr;
  QDateEdit* edEndDate_ = nullptr;
  QLineEdit* edName_ = nullptr;
  class QLabel* lbBeginDate_ = nullptr;
  class QLabel* label2_ = nullptr;
};

class TfrmSysYearClose : public TfrmBaseDialog {
 public:
  explicit TfrmSysYearClose(QWidget* parent = nullptr);
  // The backup, then the close; raises on a failed backup or close.
  int YearClose();
  void btnOKClick() override;

  QRadioButton* rbno() const { return rbno_; }
  QRadioButton* rbyes() const { return rbyes_; }
  QCheckBox* cb1() const { return cb1_; }
  QLineEdit* edyearname() const { return edyearname_; }
  QButtonGroup* rgbnlr() const { return rgbnlr_; }
  QString LastBackupName() const { return backupName_; }

 private:
  QRadioButton* rbno_ = nullptr;
  QRadioButton* rbyes_ = nullptr;
  QStackedWidget* pages_ = nullptr;
  QCheckBox* cb1_ = nullptr;
  QLineEdit* edyearname_ = nullptr;
  QButtonGroup* rgbnlr_ = nullptr;
  QString backupName_;
};

// 月结存信息表 (type 0) and 年结存信息表 (type 1, with 删除数据).
class TfrmQPeriodList : public TfrmXAbstract {
  Q_OBJECT
 public:
  explicit TfrmQPeriodList(bool years, QWidget* parent = nullptr);
  QString GetPageTitle() const override;
  PageFeatureSet GetPageFeatures() const override;
  bool RunQuery();
  void btnDelClick();

 protected:
  void FormCreate() override;

 private:
  bool years_;
};

class TfrmQYJCXXB : public TfrmQPeriodList {
 public:
  explicit TfrmQYJCXXB(QWidget* parent = nullptr) : TfrmQPeriodList(false, parent) {}
};
class TfrmQNJCXXB : public TfrmQPeriodList {
 public:
  explicit TfrmQNJCXXB(QWidget* parent = nullptr) : TfrmQPeriodList(true, parent) {}
};

}  // namespace tovrin::sysadmin
