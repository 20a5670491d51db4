#pragma once
// A report page that walks the class levels of one dimension: the class
// tree on the left, one level (or a flat list) in the grid, the quick-find
// box, going down into a class, up again on exit and switching between the
// level and the list display. A page gives its dimension and how it asks
// the server again (Requery); statistics and class-list pages build on it.
#include "client/queries/TfrmQPage.h"

namespace tovrin {
class ThjLabeledButtonEdit;
struct SelectBaseFlags;
}

namespace tovrin::queries {

class TfrmQClassPage : public TfrmQPage {
  Q_OBJECT
 public:
  explicit TfrmQClassPage(Dim dim, QWidget* parent = nullptr);

  const Navigation& Nav() const { return nav_; }
  Navigation& Nav() { return nav_; }
  ThjLabeledButtonEdit* QuickFind() const { return quickFind_; }

  void btnExitClick() override;  // up one level, or closes the page, by the page's exit rule
  void btnListClick();           // the level display or the list of a class
  void TreeNodeChange(QTreeWidgetItem* node) override;

 protected:
  // Asks the server again for the current level; a quick find gives its text once.
  virtual void Requery(const QString& allFilter = QString()) = 0;
  // The list display's refusal on a member row: "只能对一类" + the noun + "进行列表！".
  virtual QString ListRefusal() const;

  void FormActivate() override;
  void FormKeyUp(QKeyEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

  // A picker of the title strip that scopes the page (a partner, a
  // warehouse): its button opens the base-data choice of `kind` with the
  // typed text (none when it shows the chosen name or a "全部" text); a
  // choice takes the id as key, the name (allText for no record) as text,
  // and asks again.
  ThjLabeledButtonEdit* AddScopePicker(const QString& name, const QString& caption, const QString& kind,
                                       const QString& allText, const SelectBaseFlags& flags);
  // The quick-find box in the title strip, captioned.
  void AddQuickFind(const QString& caption);
  // The hidden key columns of the levels and the dimension's own columns in a band.
  void AddDimensionColumns(int band);
  // The hidden key columns of the levels alone.
  void AddLevelKeyColumns();
  // Goes down into the focused row's class; false when that row is no class.
  bool EnterFocusedClass();
  // Pages that remember the focused row of each level: on, and the row
  // remembered for the level shown (0 when none).
  void RememberLevelRows() { rememberRows_ = true; }
  int LevelRow() const { return levelRows_.value(nav_.classId, 0); }

  // The page's exit rule (ExitRule::ResultRow unless set).
  void SetExitRule(ExitRule rule) { exitRule_ = rule; }

  Navigation nav_;

 private:
  ExitRows exitRows();

  void focusQuickFind();

  void storeLevelRow();

  Dim dim_;
  ThjLabeledButtonEdit* quickFind_ = nullptr;
  bool rememberRows_ = false;
  ExitRule exitRule_ = ExitRule::ResultRow;
  QHash<qint64, int> levelRows_;  // "rowindex" + class id
};

// The level path of a class row: its class path ending with the class's own
// id, whichever way the path is stored (ancestors only, or with the row's
// own id), so that PathLevelUp gives the parent.
QString LevelPath(const QString& parJl, qint64 id);

}  // namespace tovrin::queries
