// Test entry: a QApplication on the offscreen platform and a program folder
// of its own in a temporary directory, so tests never touch the user's files.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "common/AppDir.h"
#include "support/TestSupport.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir home;
  qputenv("TOVRIN_HOME", home.path().toUtf8());
  QApplication app(argc, argv);
  tovrin::EnsureAppDirLayout();  // the folders a real start makes
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
