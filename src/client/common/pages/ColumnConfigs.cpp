#include "client/common/pages/ColumnConfigs.h"

#include "client/common/core/duMain.h"
#include "client/common/core/fuLogin.h"
#include "common/Error.h"
#include "common/Numbers.h"
#include "common/ParamList.h"
#include "common/SqlText.h"
#include "platform/data/DataSet.h"
#include "platform/grid/GridLayout.h"

namespace tovrin {

QString TColumnConfigs::LoadQuery(const QString& operatorId) {
  return QStringLiteral(" select * from sysColConfigure where UserId=%1 ").arg(SqlNum(StrToIntDef(operatorId, 0)));
}

void TColumnConfigs::Load() {
  const QString user = CurrentUser().UserId;
  DataSet ds;
  dmMain().ExecQuery(LoadQuery(user), ds);
  texts_.clear();
  unsent_.clear();
  Field* key = ds.findField(QStringLiteral("KeyName"));
  Field* config = ds.findField(QStringLiteral("Config"));
  if (key && config)
    for (ds.first(); !ds.eof(); ds.next()) texts_.insert(key->asString().trimmed().toLower(), config->asString());
  loadedFor_ = user.isEmpty() ? QStringLiteral("-") : user;
}

void TColumnConfigs::ensureLoaded() {
  const QString user = CurrentUser().UserId;
  if (!loadedFor_.isEmpty() && loadedFor_ == (user.isEmpty() ? QStringLiteral("-") : user)) return;
  texts_.clear();
  unsent_.clear();
  loadedFor_.clear();
  if (!dmMain().Connected() || user.isEmpty()) return;
  try {
    Load();
  } catch (const Error&) {
    // no server copy: the files under temp/ serve
    texts_.clear();
    loadedFor_ = user;
  }
}

QString TColumnConfigs::Text(const QString& key) {
  ensureLoaded();
  return texts_.value(key.trimmed().toLower());
}

bool TColumnConfigs::Store(const QString& key, const QString& text) {
  ensureLoaded();
  const QString k = key.trimmed().toLower();
  auto it = texts_.constFind(k);
  if (it != texts_.constEnd() && it.value() == text && !unsent_.contains(k)) return false;
  texts_.insert(k, text);  // the newest layout serves this session even when the server misses it
  unsent_.insert(k);
  if (!dmMain().Connected() || CurrentUser().UserId.isEmpty()) return false;
  ParamList p;
  p.setValue(QStringLiteral("UserId"), CurrentUser().UserId);
  p.setEscaped(QStringLiteral("KeyName"), key.trimmed());
  p.setEscaped(QStringLiteral("Config"), text);  // the layout's line breaks and '=' stay inside the value
  dmMain().ExecProc(kSaveProc, p);
  unsent_.remove(k);
  return true;
}

void TColumnConfigs::Clear() {
  texts_.clear();
  unsent_.clear();
  loadedFor_.clear();
}

TColumnConfigs& ColumnConfigs() {
  static TColumnConfigs configs;
  return configs;
}

void LoadColumnConfigs() { ColumnConfigs().Load(); }

void InstallColumnConfigStore() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  GridLayoutStore store;
  store.load = [](const QString& key) { return ColumnConfigs().Text(key); };
  store.save = [](const QString& key, const QString& text) { ColumnConfigs().Store(key, text); };
  SetGridLayoutStore(std::move(store));
}

}  // namespace tovrin
