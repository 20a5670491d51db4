#pragma once
// The base-data picker "请选择": a search box, the class tree of the kind
// beside the list of its members, and the buttons 选中(&S) (btnOK), 选中一类,
// 全选, 增加, 修改 and 删除 as the picker flags, the registered master-data
// editors and the operator's rights allow, then 退出(&C).
//
// Typing narrows the loaded list at once (code, full and short name, search
// code, pinyin initials); Enter or 查询 asks the server again with the text.
// A double click or Enter on a row takes it; a double click on a class
// takes the class where 选中一类 is offered.
#include <memory>
#include <vector>

#include "client/common/dialogs/SelectInfo.h"
#include "client/common/dialogs/TfrmBaseDialog.h"
#include "client/common/picker/BaseList.h"

class QLineEdit;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;

namespace tovrin {

class BandedGrid;

class TfrmSelectBase : public TfrmBaseDialog {
  Q_OBJECT
 public:
  // Takes a list already loaded (SelectBase loads it first for the shortcut).
  TfrmSelectBase(std::unique_ptr<TBaseList> list, const SelectBaseFlags& flags, QWidget* parent = nullptr);
  ~TfrmSelectBase() override;

  TBaseList& list() { return *list_; }
  const TSelectInfo& Selected() const { return selected_; }

  QLineEdit* edFilter() const { return edFilter_; }
  QTreeWidget* tvClass() const { return tvClass_; }
  BandedGrid* dbGrid() const { return grid_; }
  QPushButton* btnOne() const { return btnOK(); }
  QPushButton* btnClass() const { return btnClass_; }
  QPushButton* btnAll() const { return btnAll_; }
  QPushButton* btnAdd() const { return btnAdd_; }
  QPushButton* btnUpdate() const { return btnUpdate_; }
  QPushButton* btnDel() const { return btnDel_; }
  QPushButton* btnQuery() const { return btnQuery_; }

  // The search box text without narrowing (the text the list was loaded with).
  void SetFilterText(const QString& text);
  // Shows the members of the current class that match the search box.
  void ShowList();
  // Asks the server again with the search box text (Enter, 查询).
  void Query();
  // The class of the tree that is current (0: the top).
  qint64 CurrentClassId() const;
  void SelectClass(qint64 classId);
  // The list record of a shown row, -1 outside.
  int RecordOfRow(int row) const;
  int ShownRowCount() const { return int(shown_.size()); }
  void FocusRecordId(qint64 id);  // focuses the shown row of that id

  void btnOKClick() override;  // 选中(&S): the focused row
  void btnClassClick();        // 选中一类: the current class of the tree
  void btnAllClick();          // 全选: id "0"
  void btnAddClick();
  void btnUpdateClick();
  void btnDelClick();

 protected:
  void FormShow() override;  // the search box takes the focus
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildColumns();
  void buildTree();
  void updateButtons();
  bool reload(const QString& filter, bool withTree = false);
  int focusedRecord();
  bool allowed(const QString& sub, const QString& caption) const;

  std::unique_ptr<TBaseList> list_;
  SelectBaseFlags flags_;
  TSelectInfo selected_;
  std::vector<int> shown_;  // row -> list record
  bool columnsBuilt_ = false;
  QLineEdit* edFilter_ = nullptr;
  QPushButton* btnQuery_ = nullptr;
  QSplitter* splitter_ = nullptr;
  QTreeWidget* tvClass_ = nullptr;
  BandedGrid* grid_ = nullptr;
  QPushButton* btnClass_ = nullptr;
  QPushButton* btnAll_ = nullptr;
  QPushButton* btnAdd_ = nullptr;
  QPushButton* btnUpdate_ = nullptr;
  QPushButton* btnDel_ = nullptr;
};

}  // namespace tovrin
