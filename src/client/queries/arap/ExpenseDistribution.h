#pragma once
// 费用分布表: the expense accounts of a period as rows and one amount column
// per member of a saved selection group: by department, employee, region
// or partner (one declaration each). The department and employee pages ask
// for an employee or a department to narrow to and the dates; the other two
// for the dates. "我的查询" chooses the members again, keeping the rest.
#include <vector>

#include "client/common/dialogs/TfrmBaseDialog.h"
#include "client/queries/QueryDates.h"
#include "client/queries/SelectionGroups.h"
#include "client/queries/TfrmQPage.h"

namespace tovrin {
class ThjLabeledButtonEdit;
class ThjLabeledDateEdit;
}  // namespace tovrin

namespace tovrin::queries {

class TfrmSelectGroup;

struct ExpenseDecl {
  QString title;       // "部门费用分布"
  int module = 0;      // 30070601
  int mode = 0;        // 0 department, 1 employee, 2 region, 3 partner
  int sheet = -1;      // the sheet of the conditions dialog (-1: the date range only)
  QString filterKey;   // what the dialog's picker narrows ("zyStr", "bmStr"; none)
  GroupDecl group;     // the members: kind (mokuaileixing), INI key, what they are
  QString memberKey;   // where the members travel ("bmStr", "zyStr", "wldwStr")
  QString memberToken; // ";selectid=" / ";DQselectid="
  QString proc;        // "PX_Get_BMFYFB"
};
const std::vector<ExpenseDecl>& ExpensePages();

// The members of the columns: "(" + every ticked id + "," + "-1)"; a ticked
// member 0 ("其它地区") adds ";Other=1"; a member 0 without a name is none.
struct ExpenseMembers {
  QString ids = QStringLiteral("(-1)");
  QString other;
  std::vector<GroupMember> shown;  // the members that get a column, in order
};
ExpenseMembers ExpenseMemberList(const std::vector<GroupMember>& ticked);
// The narrowing of the conditions dialog: ";id=" + key + ";issub=1" for a
// positive key, else ";Other=1".
QString ExpenseFilterFragment(const QString& key);
// The request after the conditions: the dialog's key (kept from the last
// dialog), then the member key, QueryType, filter, kmStr and the dates.
void SetExpenseParams(ParamList& p, const ExpenseDecl& d, const ExpenseMembers& members, qint64 groupId,
                      const QString& begin, const QString& end, const QString& operatorId);

// "查询条件" of the department and employee pages: sheet 0 an employee
// ("职员全名"), sheet 1 a department ("部门全名"), the dates from the shared
// defaults, never stored. Under a dialog answerer (kind "filter"): texts
// {begin, end}.
class TfrmSelectItems_CW1 : public TfrmBaseDialog {
  Q_OBJECT
 public:
  explicit TfrmSelectItems_CW1(int sheet, QWidget* parent = nullptr);
  bool Execute(QWidget* parent);
  ThjLabeledButtonEdit* Picker() const { return picker_; }
  QString BeginDate() const;
  QString EndDate() const;

 protected:
  void FormShow() override;

 private:
  ThjLabeledButtonEdit* picker_;
  DateBox dates_;
};

class TfrmQFYFBB : public TfrmQPage {
  Q_OBJECT
 public:
  explicit TfrmQFYFBB(const ExpenseDecl& decl, QWidget* parent = nullptr);
  ~TfrmQFYFBB() override;
  QString GetPageTitle() const override { return QStringLiteral("费用分布表"); }
  PageFeatureSet GetPageFeatures() const override { return FeaturesFromHalves(0x0502321F, 0); }
  // With showDialog the conditions first; with chooseItems the members
  // (false when either is cancelled).
  bool RunQuery(bool showDialog, bool chooseItems);
  void SetupColumns();
  TfrmSelectGroup* GroupDialog() const { return groups_; }
  TfrmSelectItems_CW1* ConditionsDialog() const { return conditions_; }
  const ExpenseMembers& Members() const { return members_; }
  void SaveGridLayout() override;

 protected:
  void FormCreate() override;
  void showEvent(QShowEvent* e) override;

 private:
  const ExpenseDecl& decl_;
  TfrmSelectItems_CW1* conditions_ = nullptr;
  TfrmSelectGroup* groups_ = nullptr;
  ExpenseMembers members_;
  QString begin_, end_;
  bool shownOnce_ = false;
};

}  // namespace tovrin::queries
