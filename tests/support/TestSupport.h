#pragma once
// Small helpers shared by the tests.
#include <QString>

namespace tovrin::test {
// A fresh empty folder under the test's temporary program folder.
QString freshDir(const QString& name);
}  // namespace tovrin::test
