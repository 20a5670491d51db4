#pragma once
// 报警薄 (module 3029) and 报警薄-明细: the reminders of the account set,
// one declaration per kind (AlarmKinds: captions, procedure, the day
// setting that feeds it, its columns, whether its rows are documents). The
// book lists its kinds in a tree and rebuilds the grid for the chosen one;
// the detail page shows one kind, chosen by its opener (the work bench's
// reminder labels). Both ask the kind's procedure with the same request
// (AlarmParams) and write back on closing only the settings that changed:
// the seven day counts of the account set and the operator's own choice of
// opening the book after login.
#include <QDate>
#include <QString>
#include <array>
#include <vector>

#include "client/common/core/SysSettings.h"
#include "client/queries/TfrmQPage.h"
#include "common/ParamList.h"

class QCheckBox;

namespace tovrin {
class ThjLabeledComboBox;
class ThjLabeledSpinEdit;
}  // namespace tovrin

namespace tovrin::sysadmin {

inline constexpr int kAlarmBookModule = 3029;

// The shared day settings: the sysData row, the spin edit and its caption.
struct AlarmDaySetting {
  QString name;  // also the caption
  QString edit;
  int TSysSettings::*value;
};
const std::array<AlarmDaySetting, 7>& AlarmDaySettings();

enum class AlarmColumns {
  StockUpper, StockLower, ShelfLife, NearExpiry, NearExpiryBook, OverdueReceived, OverduePaid, CeilingReceivable,
  CeilingPayable, DueOrder, OpenNote, ApprovalNumber, Approval,
};

struct AlarmKind {
  int kind;
  QString bookCaption;  // the book's tree caption ("" when the book has no such kind)
  QString caption;      // the detail page's caption
  QString proc;
  QString dayKey;       // the key of the day count in filter ("" none)
  int day = -1;         // the day setting (AlarmDaySettings) of the kind, -1 none
  AlarmColumns columns;
  bool documents = false;  // rows are documents: 查看单据 opens them
  int types = 0;           // djStr "(t)" (0 none)
};
const std::vector<AlarmKind>& AlarmKinds();
const AlarmKind* FindAlarmKind(int kind);

// The request of a kind: op the operator, warehouse the object of the
// warehouse box (0 all warehouses; a hidden box sends 0), days the kind's
// day count, day the date EndDate names.
ParamList AlarmParams(const AlarmKind& k, const QString& op, int warehouse, bool wholeStock, int days, const QDate& day);

class TfrmsysBJB : public queries::TfrmQPage {
  Q_OBJECT
 public:
  explicit TfrmsysBJB(QWidget* parent = nullptr) : TfrmsysBJB(true, parent) {}
  ~TfrmsysBJB() override;

  QString GetPageTitle() const override;
  PageFeatureSet GetPageFeatures() const override;

  // The kind (0 none); the detail page's opener sets it before SetupColumns.
  void SetKind(int kind) { kind_ = kind; }
  int Kind() const { return kind_; }
  void SetupColumns();
  bool RunQuery();
  void btnBillClick(QAction* sender = nullptr);
  // Writes the changed settings; false (the page stays) when that fails.
  bool FormCloseQuery() override;

  QCheckBox* cb1() const { return cb1_; }
  ThjLabeledComboBox* cbck() const { return cbck_; }
  ThjLabeledSpinEdit* DayEdit(int setting) const { return days_[size_t(setting)]; }

  void LoadTreeData() override;
  void TreeNodeChange(QTreeWidgetItem* node) override;

 protected:
  TfrmsysBJB(bool book, QWidget* parent);
  void FormCreate() override;

 private:
  bool book_;
  int kind_ = 0;
  bool querying_ = false;
  QCheckBox* cb1_ = nullptr;
  ThjLabeledComboBox* cbck_ = nullptr;
  std::array<ThjLabeledSpinEdit*, 7> days_{};
  std::array<int, 7> savedDays_{};
  bool savedLogin_ = false;
};

// 报警薄-明细: the page of one kind.
class TfrmsysBJB2 : public TfrmsysBJB {
  Q_OBJECT
 public:
  explicit TfrmsysBJB2(QWidget* parent = nullptr) : TfrmsysBJB(false, parent) {}
};

// Opens the detail page of a kind as a page of the main window (the work
// bench's reminder labels); the page, or null for an unknown kind.
TfrmsysBJB2* OpenAlarmDetail(int kind);

}  // namespace tovrin::sysadmin
