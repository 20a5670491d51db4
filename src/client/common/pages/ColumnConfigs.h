#pragma once
// The operator's saved grid layouts on the server: the table sysColConfigure
// (UserId, KeyName, Config) read once per operator into a cache, and every
// layout a page saves sent back through the procedure PX_Up_ColConfigure
// (UserId, KeyName, Config) when it changed and the client is connected.
//
// The grid's layout functions (LoadAutoColWidth / SaveAutoColWidth of
// platform/grid/GridLayout.h) reach this cache through their store hook,
// which the grid page installs (InstallColumnConfigStore); the files under
// temp/ stay the fallback when the server has no copy.
#include <QHash>
#include <QSet>
#include <QString>

namespace tovrin {

class TColumnConfigs {
 public:
  // Reloads the current operator's layouts:
  // " select * from sysColConfigure where UserId=<id> ". Raises the server's text.
  void Load();
  // The cached layout text of a key ("" when none); loads the cache first when
  // it belongs to another operator or was never read (a failure leaves it empty).
  QString Text(const QString& key);
  // Stores a layout: the cache takes it; when it differs from the cached text
  // (or an earlier send failed) and the data module is connected it goes to
  // the server. True when sent; a refused send raises the server's text.
  bool Store(const QString& key, const QString& text);
  void Clear();
  bool Loaded() const { return !loadedFor_.isEmpty(); }

  static QString LoadQuery(const QString& operatorId);
  static inline const QString kSaveProc = QStringLiteral("PX_Up_ColConfigure");

 private:
  void ensureLoaded();
  QHash<QString, QString> texts_;  // lower-case key -> layout text
  QSet<QString> unsent_;           // keys whose newest text the server does not have yet
  QString loadedFor_;              // operator id the cache holds
};

TColumnConfigs& ColumnConfigs();
// Reloads the current operator's layouts into the cache (after login and
// after the field captions changed).
void LoadColumnConfigs();
// Puts the cache behind LoadAutoColWidth / SaveAutoColWidth (once; later calls do nothing).
void InstallColumnConfigStore();

}  // namespace tovrin
