#include "client/system/fuSysCYGN.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "client/common/core/duMain.h"
#include "client/common/core/fuLogin.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/shell/ModuleRegistry.h"
#include "common/Error.h"
#include "common/SqlText.h"
#include "platform/data/DataSet.h"

namespace tovrin::sysadmin {

namespace {
const QString kTip = QStringLiteral("提示");

QTreeWidget* FunctionTree(const char* name, QWidget* parent) {
  auto* t = new QTreeWidget(parent);
  t->setObjectName(QLatin1String(name));
  t->setHeaderHidden(true);
  t->setRootIsDecorated(false);
  return t;
}

int Current(QTreeWidget* t) { return t->currentItem() ? t->indexOfTopLevelItem(t->currentItem()) : -1; }
}  // namespace

bool AddFavourite(FavouriteLists& lists, int index) {
  if (index < 0 || index >= int(lists.others.size())) return true;
  if (int(lists.favourites.size()) >= kMaxFavourites) return false;
  lists.favourites.push_back(lists.others[size_t(index)]);
  lists.others.erase(lists.others.begin() + index);
  return true;
}

void RemoveFavourite(FavouriteLists& lists, int index) {
  if (index < 0 || index >= int(lists.favourites.size())) return;
  lists.others.push_back(lists.favourites[size_t(index)]);
  lists.favourites.erase(lists.favourites.begin() + index);
}

bool AddAllFavourites(FavouriteLists& lists) {
  while (!lists.others.empty())
    if (!AddFavourite(lists, 0)) return false;
  return true;
}

void RemoveAllFavourites(FavouriteLists& lists) {
  while (!lists.favourites.empty()) RemoveFavourite(lists, 0);
}

QString SaveFavouritesSql(const QString& operatorId, const std::vector<MenuFunction>& favourites) {
  const QString user = SqlNum(operatorId.toLongLong());
  QString ids;
  for (const MenuFunction& f : favourites) ids += SqlNum(f.rowId) + QLatin1Char(',');
  return QStringLiteral("UPDATE syspurview SET isCYGN = 0,openCount = 0 WHERE userid = ") + user + QStringLiteral("\r\n") +
         QStringLiteral(" Update syspurview set iscygn = 1,openCount = 99999999 where userid = ") + user +
         QStringLiteral(" and id in (") + ids + QStringLiteral(" 0)");
}

TfrmsysCYGN::TfrmsysCYGN(QWidget* parent) : TfrmBaseDialog(parent) {
  setObjectName(QStringLiteral("frmsysCYGN"));
  SetTitle(QStringLiteral("常用功能设置"));
  auto* row = new QHBoxLayout;
  auto* noBox = new QGroupBox(QStringLiteral("不常用菜单"), clientArea());
  (new QVBoxLayout(noBox))->addWidget(tvNo_ = FunctionTree("tvNo", noBox));
  auto* yesBox = new QGroupBox(QStringLiteral("常用功能"), clientArea());
  (new QVBoxLayout(yesBox))->addWidget(tvYes_ = FunctionTree("tvYes", yesBox));
  auto* buttons = new QVBoxLayout;
  buttons->addStretch();
  auto button = [&](const QString& text, const std::function<void()>& run) {
    auto* b = new QPushButton(text, clientArea());
    connect(b, &QPushButton::clicked, this, run);
    buttons->addWidget(b);
  };
  button(QStringLiteral(">>"), [this] {
    if (!AddAllFavourites(lists_)) ShowInfo(kTip, kTooManyFavourites, this);
    showLists();
  });
  button(QStringLiteral(">"), [this] { add(Current(tvNo_)); });
  button(QStringLiteral("<"), [this] { remove(Current(tvYes_)); });
  button(QStringLiteral("<<"), [this] {
    RemoveAllFavourites(lists_);
    showLists();
  });
  buttons->addStretch();
  row->addWidget(noBox, 1);
  row->addLayout(buttons);
  row->addWidget(yesBox, 1);
  clientLayout()->addLayout(row);
  connect(tvNo_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* i) { add(tvNo_->indexOfTopLevelItem(i)); });
  connect(tvYes_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* i) { remove(tvYes_->indexOfTopLevelItem(i)); });
  resize(520, 420);
  LoadFunctions();
}

void TfrmsysCYGN::LoadFunctions() {
  lists_ = {};
  try {
    DataSet ds;
    dmMain().ExecQuery(
        QStringLiteral("  SELECT a.id,a.iscygn,b.name FROM sysPurview AS a,sysMenu AS b   WHERE a.menuid = b.id AND a.userid = ") +
            SqlNum(CurrentUser().UserId.toLongLong()) +
            QStringLiteral(" AND a.isbj = 1 AND b.hide = 0 AND b.sonnum = 0 AND b.isBtn = 0  ORDER BY b.ordercode"),
        ds);
    for (ds.first(); !ds.eof(); ds.next()) {
      const MenuFunction f{ds.fieldByName(QStringLiteral("id")).asInteger(), ds.fieldByName(QStringLiteral("name")).asString()};
      (ds.fieldByName(QStringLiteral("iscygn")).asInteger() != 0 ? lists_.favourites : lists_.others).push_back(f);
    }
  } catch (const Error& e) {
    ShowError(QStringLiteral("错误"), e.message(), this);
  }
  showLists();
}

void TfrmsysCYGN::add(int index) {
  if (!AddFavourite(lists_, index)) ShowInfo(kTip, kTooManyFavourites, this);
  showLists();
}

void TfrmsysCYGN::remove(int index) {
  RemoveFavourite(lists_, index);
  showLists();
}

void TfrmsysCYGN::showLists() {
  auto fill = [](QTreeWidget* t, const std::vector<MenuFunction>& items) {
    t->clear();
    for (const MenuFunction& f : items) {
      auto* node = new QTreeWidgetItem(t, {f.name});
      node->setData(0, Qt::UserRole, f.rowId);
    }
  };
  fill(tvNo_, lists_.others);
  fill(tvYes_, lists_.favourites);
}

int TfrmsysCYGN::SaveFavourites() {
  try {
    return dmMain().ExecUpdate(SaveFavouritesSql(CurrentUser().UserId, lists_.favourites));
  } catch (const Error& e) {
    ShowError(QStringLiteral("错误"), QStringLiteral("信息保存失败：") + e.message(), this);
    return -1;
  }
}

void TfrmsysCYGN::btnOKClick() {
  if (SaveFavourites() >= 0) TfrmBaseDialog::btnOKClick();
}

namespace {
const bool kRegistered = [] {
  RegisterModule(kFavouritesModule, QStringLiteral("常用功能设置"), ModuleKind::Dialog, [] { return new TfrmsysCYGN; });
  return true;
}();
}  // namespace

}  // namespace tovrin::sysadmin
