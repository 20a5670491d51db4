#pragma once
// The master-data rights page "基本信息授权" (module 500403): an operator
// grants other operators the records of goods, partners, warehouses, bank
// accounts, employees and departments, a record always with its whole
// class subtree. The server adds or changes the grant rows and recounts the
// classes (a class is granted while any leaf below it is).
#include <QString>

#include "client/common/pages/fuXAbstract.h"

class QLabel;
class QRadioButton;

namespace tovrin::sysadmin {

constexpr int kBasePurviewModule = 500403;

struct PurviewKind {
  const char* radio;      // the radio button
  const char* caption;
  const char* queryType;  // P_JXC_Get_Base
  const char* rightKey;   // the right string's key
  const char* title;
  bool flat;              // bank accounts: one list
  const char* key;        // the hidden key of the records
  void (TfrmXAbstract::*columns)(int band, bool showAll);  // the kind's shared columns (none for accounts)
};
const std::vector<PurviewKind>& PurviewKinds();

class TfrmBasePurview : public TfrmXAbstract {
 public:
  TfrmBasePurview();

  QString GetPageTitle() const override { return QStringLiteral("基本信息授权"); }
  PageFeatureSet GetPageFeatures() const override;
  void LoadTreeData() override;
  void TreeNodeChange(QTreeWidgetItem* node) override;

  void BuildColumns();
  void LoadRights();
  void SelectKind(int kind);
  void btnUpdateClick();                 // 单个授权
  void GrantAll(bool on);                // 全部授权 / 全部取消
  void btnDownLevelClick();
  void btnExitClick() override;
  void GridCellDblClick(const QString& field);

  int SelectedOperator() const { return operatorId_; }
  qint64 CurrentClass() const { return classId_; }
  int Kind() const { return kind_; }
  // Shows the tree; false (after "没有可以授权的操作员") when there is no operator.
  bool Open();

 private:
  void Grant(const QStringList& ids, int value);
  int kind_ = 0;
  qint64 classId_ = 0;
  QString classPath_;
  int operatorId_ = 0;
  QLabel* lbczy_ = nullptr;
  std::vector<QRadioButton*> radios_;
};

}  // namespace tovrin::sysadmin
