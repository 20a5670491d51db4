#pragma once
// Approval levels "单据审核级数设置" (module 4010): per document type the
// number of approval levels, the caption of each level and the operators
// who approve levels two to five (level one is the document's maker), with
// the reviewer dialog "选择审核职员". The server stores them (the levels
// above the count lose their approvers) and the approval of drafts follows
// them.
#include <QString>
#include <QStringList>
#include <vector>

#include "client/common/dialogs/TfrmBaseDialog.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tovrin::sysadmin {

constexpr int kBillAuditModule = 4010;

// "(0,12,15,0)" of the ids; "(0,0)" for none.
QString ApproverList(const std::vector<int>& ids);
// The ids of such a list.
std::vector<int> ApproverIds(const QString& list);

class TfrmSysDJSHJSSZ : public TfrmBaseDialog {
 public:
  explicit TfrmSysDJSHJSSZ(QWidget* parent = nullptr);

  void LoadBillType();
  int SaveBillType();
  void btnOKClick() override;
  void LevelChanged();
  // 设置职员 of level 2..5.
  void SetApprovers(int level);
  // The first type whose name contains the text.
  void Locate(const QString& text);

  int ShownType() const { return shownType_; }
  bool Modified() const { return modified_; }
  QListWidget* lbBillType() const { return lbBillType_; }
  QComboBox* cbshjs() const { return cbshjs_; }
  QLineEdit* edscr(int level) const { return edscr_[level - 1]; }
  QLineEdit* edzy(int level) const { return edzy_[level - 2]; }
  QPushButton* btnzy(int level) const { return btnzy_[level - 2]; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  int shownType_ = 0;
  bool modified_ = false;
  bool loading_ = false;
  QListWidget* lbBillType_ = nullptr;
  QComboBox* cbshjs_ = nullptr;
  QLineEdit* edscr_[5] = {};
  QLineEdit* edzy_[4] = {};
  QPushButton* btnzy_[4] = {};
};

// The reviewer list of one level.
class TfrmSysDJSHJSSZSET : public TfrmBaseDialog {
 public:
  explicit TfrmSysDJSHJSSZSET(const QString& idList, QWidget* parent = nullptr);
  void Add();     // 新增
  void Remove();  // 删除
  QString IdList() const;
  QString Names() const;
  QListWidget* list() const { return list_; }
  bool Execute();

 private:
  QListWidget* list_ = nullptr;
};

}  // namespace tovrin::sysadmin
