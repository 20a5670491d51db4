#pragma once
// The operators dialog "操作员授权" (module 500402): the operators, their menu
// rights by right type (main rights and their detail rights, each written to
// the server the moment its box changes), adding and deleting operators, an
// operator's password, copying the rights of another operator and the
// password validity. The server keeps the rights and refuses what the
// operator may not do: nobody changes his own rights or the administrator's,
// and only the administrator gives the operators right.
#include <QString>
#include <vector>

#include "client/common/dialogs/TfrmBaseDialog.h"
#include "platform/data/DataSet.h"

class QListWidget;
class QPushButton;
class QTableWidget;

namespace tovrin::sysadmin {

constexpr int kSysPurviewModule = 500402;
inline const QString kSysPurviewTitle = QStringLiteral("操作员授权");

struct RightTypeEntry {
  const char* caption;
  int type;
};
// The right types in list order (caption, type number sent to the server).
const std::vector<RightTypeEntry>& RightTypes();

class TfrmSysPurview : public TfrmBaseDialog {
 public:
  explicit TfrmSysPurview(QWidget* parent = nullptr);

  void FillRightTypes();
  // Reloads the operators and selects `id` (0: the first).
  void LoadOperators(int id);
  void tvUserClick();
  void tvTypeClick();
  void LoadMainRights();
  void LoadDetailRights();
  // The box of row `row` of the upper / lower grid set to `on`.
  void SaveMainRight(int row, bool on);
  void SaveDetailRight(int row, bool on);
  void btnAllClick();
  void btnall_Click();
  void AddOperator();
  void btnDelClick();
  void btnPasswordClick();
  void btncopyClick();
  void btnPasswordDateClick();

  int SelectedOperator() const { return userId_; }
  int SelectedType() const { return type_; }
  QListWidget* tvUser() const { return tvUser_; }
  QListWidget* tvType() const { return tvType_; }
  QTableWidget* mainGrid() const { return main_; }
  QTableWidget* detailGrid() const { return list_; }
  DataSet& cdsMain() { return cdsMain_; }
  DataSet& cdsList() { return cdsList_; }
  QPushButton* btnPassword() const { return btnPassword_; }
  QPushButton* btnAddCzy() const { return btnAddCzy_; }
  QPushButton* btnDel() const { return btnDel_; }
  QPushButton* btncopy() const { return btncopy_; }
  QPushButton* btnPasswordDate() const { return btnPasswordDate_; }
  QPushButton* btnAll() const { return btnAll_; }
  QPushButton* btnall_() const { return btnall__; }

 protected:
  void FormShow() override;

 private:
  bool Editable() const;
  void FillGrid(QTableWidget* grid, DataSet& ds);
  void SaveRight(DataSet& ds, int row, bool on, bool main);
  void GrantType(bool on);

  int userId_ = 0;
  QString userName_;
  int type_ = 1;
  bool filling_ = false;
  DataSet cdsUser_, cdsMain_, cdsList_;
  QListWidget* tvUser_ = nullptr;
  QListWidget* tvType_ = nullptr;
  QTableWidget* main_ = nullptr;
  QTableWidget* list_ = nullptr;
  QPushButton* btnPassword_ = nullptr;
  QPushButton* btnAddCzy_ = nullptr;
  QPushButton* btnDel_ = nullptr;
  QPushButton* btncopy_ = nullptr;
  QPushButton* btnPasswordDate_ = nullptr;
  QPushButton* btnAll_ = nullptr;
  QPushButton* btnall__ = nullptr;
};

// The copy dialog "复制权限": the operators whose rights can be copied onto
// the target (never the administrator nor the target itself).
class TfrmSelectItems_CZY : public TfrmBaseDialog {
 public:
  explicit TfrmSelectItems_CZY(const QString& target, QWidget* parent = nullptr);
  ~TfrmSelectItems_CZY() override;
  DataSet& cdsczy() { return cdsczy_; }
  // Fills the grid from cdsczy; the title follows the current row.
  void Fill();
  // Modal choice; true with the chosen operator's id.
  bool Execute(int* sourceId);
  void btnOKClick() override;

 private:
  void cdsczyAfterScroll();
  QString target_;
  DataSet cdsczy_;
  QTableWidget* grid_ = nullptr;
};

}  // namespace tovrin::sysadmin
