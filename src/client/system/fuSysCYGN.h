#pragma once
// The favourites "常用功能设置" (module 5013): the operator picks up to 21
// of the menu functions he may use. Saving marks them in his rights rows
// (isCYGN, the open counter 99999999 so searches list them first) and
// clears every other mark and counter of his.
#include <QString>
#include <vector>

#include "client/common/dialogs/TfrmBaseDialog.h"

class QTreeWidget;

namespace tovrin::sysadmin {

constexpr int kFavouritesModule = 5013;
constexpr int kMaxFavourites = 21;
inline const QString kTooManyFavourites = QStringLiteral("最多可以设置 21 个常用功能");

struct MenuFunction {
  qint64 rowId = 0;  // the syspurview row
  QString name;
};
struct FavouriteLists {
  std::vector<MenuFunction> others, favourites;
};

// Moves others[index] to the end of the favourites; false while 21 are chosen.
bool AddFavourite(FavouriteLists& lists, int index);
// Moves favourites[index] back to the end of the others.
void RemoveFavourite(FavouriteLists& lists, int index);
// Moves the others from the first on until 21 are chosen; false when some stayed behind.
bool AddAllFavourites(FavouriteLists& lists);
void RemoveAllFavourites(FavouriteLists& lists);
// The statements that store the favourites of an operator (one text).
QString SaveFavouritesSql(const QString& operatorId, const std::vector<MenuFunction>& favourites);

class TfrmsysCYGN : public TfrmBaseDialog {
 public:
  explicit TfrmsysCYGN(QWidget* parent = nullptr);
  void LoadFunctions();
  // Writes the favourites: the server's result, or -1 (the error shown).
  int SaveFavourites();
  void btnOKClick() override;

  FavouriteLists& Lists() { return lists_; }
  QTreeWidget* tvNo() const { return tvNo_; }
  QTreeWidget* tvYes() const { return tvYes_; }

 private:
  void add(int index);
  void remove(int index);
  void showLists();

  FavouriteLists lists_;
  QTreeWidget* tvNo_ = nullptr;
  QTreeWidget* tvYes_ = nullptr;
};

}  // namespace tovrin::sysadmin
