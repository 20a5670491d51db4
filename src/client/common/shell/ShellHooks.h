#pragma once
// Hooks of the start-up that later modules fill: each is empty until the
// module that provides it registers it from a static initialiser.
#include <QString>
#include <functional>

class QWidget;

namespace tovrin {

struct TShellHooks {
  // Called after the login, the settings load and the menu rights, in the
  // same guarded block: raises (tovrin::Error) to refuse the login, e.g.
  // "密码已过期，必须修改密码后才能继续登录".
  std::function<void()> checkPasswordExpiry;
  // The opening-balance wizard, opened after login while the books are not
  // opened and "qichuxiangdao" of "_CLIENT_" is "1".
  std::function<void()> openingWizard;
  // The alarm book page (module 3029) on one kind of reminder; the work
  // bench's reminder labels call it.
  std::function<void(int kind)> openAlarmBook;
  // The quick search's choice "查客户": the partner balances page (module
  // 300601) made and queried with the search text. createCustomerPage makes
  // the page; findCustomers puts the text into its quick-find editor and runs
  // its query: false when cancelled, else true with the number of rows.
  std::function<QWidget*()> createCustomerPage;
  std::function<bool(QWidget* page, const QString& text, int& rows)> findCustomers;
  // The choice "查库存": the stock status page (module 300501), the same way.
  std::function<QWidget*()> createStockPage;
  std::function<bool(QWidget* page, const QString& text, int& rows)> findStock;
};

TShellHooks& ShellHooks();

}  // namespace tovrin
