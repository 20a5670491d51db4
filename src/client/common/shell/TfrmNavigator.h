#pragma once
// The navigator work bench: the first page of the main window. Page 0 is the
// work bench "我的工作台"; pages 1 to 4 show the flow of purchases, sales,
// stock and money as tiles that carry module numbers. A tile opens its module
// through the dispatcher; tiles of modules that are not built yet or that the
// operator may not open are disabled.
#include <QWidget>
#include <vector>

class QTabWidget;
class QToolButton;
class QLabel;

namespace tovrin {

class TfrmNavigator : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmNavigator(QWidget* parent = nullptr);

  static constexpr int kPageCount = 5;
  static constexpr int kDefaultStartPage = 2;

  // Shows the page and stores it as the operator's start page
  // ("_CLIENT_", "CYGNPAGE" + operator id).
  void ShowPage(int index);
  int CurrentPage() const;
  // The operator's start page: the stored page when it is 1 to 4, else 2.
  static int StartPage(const QString& operatorId);
  // Shows the start page of the logged-in operator and refreshes the tiles.
  void ShowStartPage();
  // Enables the tiles by the module registry and the operator's rights and
  // updates the welcome text.
  void Refresh();

  // The tiles of a page (tests, screenshots).
  std::vector<QToolButton*> Tiles(int page) const;
  QTabWidget* pages() const { return tabs_; }
  // The reminder labels of the work bench (lbkcsx, lbkcxx, ...), each with
  // the alarm-book kind it opens in the property "alarmKind".
  const std::vector<QToolButton*>& Reminders() const { return reminders_; }

 protected:
  // Enter on a focused tile or reminder opens it, as Space does.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* makePage(int index, const QString& hint, const std::vector<int>& modules);
  QTabWidget* tabs_;
  QLabel* welcome_;
  std::vector<std::vector<QToolButton*>> tiles_;
  std::vector<QToolButton*> reminders_;
  bool showing_ = false;
};

}  // namespace tovrin
