#pragma once
// TfrmBaseJCZLBYGJ: the master-data move tool (module 4017). The kinds of
// MoveTool.h in radio buttons; the class tree of the chosen kind on the
// left, one class in the grid; grid rows dragged onto a tree node move
// below that record (PX_Up_DragDrop, which refuses what would break the
// tree); add, copy, classify, edit and delete under the kind's list rights.
#include <functional>

#include "client/queries/TfrmQClassPage.h"
#include "client/queries/opening/MoveTool.h"

class QRadioButton;
class QCheckBox;

namespace tovrin {
class DataSet;
}

namespace tovrin::queries::opening {

class TfrmBaseJCZLBYGJ : public TfrmQClassPage {
  Q_OBJECT
 public:
  explicit TfrmBaseJCZLBYGJ(QWidget* parent = nullptr);

  QString GetPageTitle() const override { return kMoveTitle; }
  PageFeatureSet GetPageFeatures() const override { return FeaturesFromHalves(33686775, 0); }
  const MoveKind& Kind() const { return MoveKinds()[size_t(kind_)]; }

  // Another kind: the top level, its tree, its columns, the query.
  void ChooseKind(int index);
  bool RunQuery(const QString& allFilter = QString());
  void LoadTreeData() override;
  // The ids of the selected grid rows in selection order (the focused row when none is selected).
  std::vector<qint64> SelectedIds() const;
  // Moves the selected rows below the record `target` (0 the root); a
  // refusal is shown and gives false; on success that class is shown.
  bool MoveSelectedTo(qint64 target);
  void btnAddClick();
  void btncopyAddClick();
  void btnAddLevelClick();
  void btnUpdateClick();
  void btnDelClick();
  QRadioButton* Radio(int index) const { return radios_[size_t(index)]; }

  // The kind's editor (parent class, record id, source or null) -> saved; tests answer it.
  using EditorFn = std::function<bool(const MoveKind&, qint64 parentId, qint64 id, DataSet* source, QWidget* parent)>;
  static EditorFn& EditorRunner();

 protected:
  void FormCreate() override;
  void showEvent(QShowEvent* e) override;
  void Requery(const QString& allFilter) override { RunQuery(allFilter); }
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void setupColumns();
  void reloadTree(qint64 select = -1);
  bool allowed(const char* sub, const QString& caption);
  int kind_ = 2;  // 职员信息
  std::array<QRadioButton*, 5> radios_{};
  QCheckBox* expandAll_ = nullptr;
  QPoint pressAt_;
  bool shownOnce_ = false;
};

}  // namespace tovrin::queries::opening
