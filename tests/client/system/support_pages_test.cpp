// The maker's and the SMS service's web pages: each module opens the address
// the installation configured, and nothing while it is empty.
#include <gtest/gtest.h>

#include <QUrl>

#include "client/common/shell/ModuleRegistry.h"
#include "client/system/SupportDialogs.h"
#include "common/AppDir.h"
#include "common/IniFile.h"

namespace tovrin::sysadmin {
namespace {

TEST(SupportPages, ModulesOpenTheConfiguredAddress) {
  QStringList opened;
  SetWebOpener([&opened](const QUrl& url) { opened << url.toString(); });
  struct Case {
    int module;
    const char* key;
  } cases[] = {{kSupportWebSiteModule, "Web"}, {kSupportHelpPageModule, "HelpPage"}, {kSmsWebSiteModule, "SmsWeb"}};
  for (const Case& c : cases) {
    const auto m = FindModule(c.module);
    ASSERT_TRUE(m && m->kind == ModuleKind::Action) << c.module;
    ConfigIni().writeString(kSupportSection, QLatin1String(c.key), QString());
    opened.clear();
    m->action();
    EXPECT_TRUE(opened.isEmpty()) << c.module;
    ConfigIni().writeString(kSupportSection, QLatin1String(c.key), QStringLiteral("www.example.com/%1").arg(c.module));
    m->action();
    EXPECT_EQ(opened, QStringList({QStringLiteral("http://www.example.com/%1").arg(c.module)}));
    ConfigIni().deleteKey(kSupportSection, QLatin1String(c.key));
  }
  SetWebOpener({});
}

}  // namespace
}  // namespace tovrin::sysadmin
