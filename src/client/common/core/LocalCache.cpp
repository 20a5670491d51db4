#include "client/common/core/LocalCache.h"

#include <sqlite3.h>

#include "client/common/core/AppFiles.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/core/fuLogin.h"
#include "common/Error.h"
#include "common/IniFile.h"
#include "common/ParamList.h"

namespace tovrin {

namespace {

// The packet store: one row per account set, operator and kind.
class PacketStore {
 public:
  PacketStore() {
    if (sqlite3_open(TLocalCache::CacheFile().toUtf8().constData(), &db_) != SQLITE_OK) {
      sqlite3_close(db_);
      db_ = nullptr;
      return;
    }
    sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS cache(name TEXT PRIMARY KEY, stamp TEXT, packet BLOB)", nullptr,
                 nullptr, nullptr);
  }
  ~PacketStore() {
    if (db_) sqlite3_close(db_);
  }
  bool read(const QString& name, QString* stamp, QByteArray* packet) {
    if (!db_) return false;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT stamp, packet FROM cache WHERE name = ?", -1, &st, nullptr) != SQLITE_OK)
      return false;
    const QByteArray n = name.toUtf8();
    sqlite3_bind_text(st, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
    bool found = false;
    if (sqlite3_step(st) == SQLITE_ROW) {
      *stamp = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
      *packet = QByteArray(static_cast<const char*>(sqlite3_column_blob(st, 1)), sqlite3_column_bytes(st, 1));
      found = true;
    }
    sqlite3_finalize(st);
    return found;
  }
  void write(const QString& name, const QString& stamp, const QByteArray& packet) {
    if (!db_) return;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO cache(name, stamp, packet) VALUES(?, ?, ?)", -1, &st,
                           nullptr) != SQLITE_OK)
      return;
    const QByteArray n = name.toUtf8(), s = stamp.toUtf8();
    sqlite3_bind_text(st, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, s.constData(), int(s.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(st, 3, packet.constData(), int(packet.size()), SQLITE_TRANSIENT);
    sqlite3_step(st);
    sqlite3_finalize(st);
  }

 private:
  sqlite3* db_ = nullptr;
};

QString fieldText(DataSet& ds, const char* name) {
  Field* f = ds.findField(QString::fromLatin1(name));
  return f ? f->asString().trimmed() : QString();
}

bool locateId(DataSet& ds, const char* idField, qint64 id) {
  if (!ds.active() || !ds.findField(QString::fromLatin1(idField))) return false;
  int hits = 0;
  Field& f = ds.fieldByName(QString::fromLatin1(idField));
  int at = 0;
  for (ds.first(); !ds.eof(); ds.next())
    if (f.asInteger() == id) {
      ++hits;
      if (hits == 1) at = ds.recNo();
    }
  if (hits == 1) {
    ds.setRecNo(at);
    return true;
  }
  ds.first();
  return false;
}

}  // namespace

TLocalCache::TLocalCache() = default;
TLocalCache::~TLocalCache() = default;

TLocalCache& LocalCache() {
  static TLocalCache* cache = [] {
    auto* c = new TLocalCache();
    TdmMain::instance().onStamps = [c](const ChangeStamps& s) { c->OnServerStamps(s); };
    return c;
  }();
  return *cache;
}

QString TLocalCache::CacheFile() { return AppSubDir("data") + "baseDB.db"; }

QString TLocalCache::GoodsStampKey() {
  return CurrentUser().ProfileName + "spUpdateDate_" + CurrentUser().UserId;
}

QString TLocalCache::PartnerStampKey() {
  return CurrentUser().ProfileName + "wldwUpdateDate_" + CurrentUser().UserId;
}

void TLocalCache::OnServerStamps(const ChangeStamps& stamps) {
  IniFile& ini = ConfigIni();
  if (!stamps.goods.isEmpty() && stamps.goods != ini.readString(kClientSection, GoodsStampKey()))
    goodsStale_ = true;
  if (!stamps.partners.isEmpty() && stamps.partners != ini.readString(kClientSection, PartnerStampKey()))
    partnersStale_ = true;
}

void TLocalCache::MarkBaseListsStale() { warehousesStale_ = employeesStale_ = departmentsStale_ = true; }

void TLocalCache::Reset() {
  goods_.close();
  partners_.close();
  warehouses_.close();
  employees_.close();
  departments_.close();
  goodsLoaded_ = partnersLoaded_ = false;
  goodsStale_ = partnersStale_ = true;
  MarkBaseListsStale();
}

DataSet& TLocalCache::refresh(DataSet& ds, bool& loaded, bool& stale, const QString& kind) {
  if (loaded && !stale && ds.active()) return ds;
  const bool goods = kind == QLatin1String("goods");
  const QString key = goods ? GoodsStampKey() : PartnerStampKey();
  const ChangeStamps& server = TdmMain::instance().ServerStamps();
  const QString serverStamp = goods ? server.goods : server.partners;
  const QString localStamp = ConfigIni().readString(kClientSection, key);
  const QString name = CurrentUser().ProfileName + "/" + CurrentUser().UserId + "/" + kind;
  PacketStore store;

  // the stored copy serves only when the server vouches that nothing moved
  if (!loaded && !serverStamp.isEmpty() && serverStamp == localStamp) {
    QString stamp;
    QByteArray packet;
    if (store.read(name, &stamp, &packet) && stamp == serverStamp) {
      try {
        ds.loadFromPacket(packet);
        ds.first();
        loaded = true;
        stale = false;
        return ds;
      } catch (const Error&) {
        // a damaged copy is reloaded from the server
      }
    }
  }
  ParamList p;
  p.setValue("QueryType", goods ? "SP_" : "DW_");
  p.setValue(goods ? "GoodsStr" : "wldwStr", ";czy_id=" + CurrentUser().UserId);
  DataSet fresh;
  TdmMain::instance().ExecProcQuery("P_JXC_Get_Base", p, fresh);
  ds.copyFrom(fresh);
  ds.first();
  store.write(name, serverStamp, fresh.toPacket());
  ConfigIni().writeString(kClientSection, key, serverStamp.isEmpty() ? QStringLiteral("2000-01-01") : serverStamp);
  loaded = true;
  stale = false;
  return ds;
}

DataSet& TLocalCache::RefreshGoodsCache() { return refresh(goods_, goodsLoaded_, goodsStale_, "goods"); }

DataSet& TLocalCache::RefreshPartnerCache() {
  return refresh(partners_, partnersLoaded_, partnersStale_, "partners");
}

bool TLocalCache::FindCachedGoods(qint64 id) { return locateId(RefreshGoodsCache(), "sp_id", id); }

bool TLocalCache::FindCachedPartner(qint64 id) { return locateId(RefreshPartnerCache(), "dw_id", id); }

DataSet& TLocalCache::list(DataSet& ds, bool& stale, const QString& queryType, const QString& rightKey) {
  if (ds.active() && !stale) return ds;
  ParamList p;
  p.setValue("QueryType", queryType);
  p.setValue(rightKey, ";czy_id=" + CurrentUser().UserId);
  DataSet fresh;
  TdmMain::instance().ExecProcQuery("P_JXC_Get_Base", p, fresh);
  ds.copyFrom(fresh);
  ds.first();
  stale = false;
  return ds;
}

DataSet& TLocalCache::GetWarehouseList() { return list(warehouses_, warehousesStale_, "CK_", "ckStr"); }
DataSet& TLocalCache::GetEmployeeList() { return list(employees_, employeesStale_, "ZY_", "zyStr"); }
DataSet& TLocalCache::GetDepartmentList() { return list(departments_, departmentsStale_, "BM_", "bmStr"); }

QString TLocalCache::GetPartnerContactLine(qint64 partnerId) {
  if (!FindCachedPartner(partnerId)) return QString();
  DataSet& ds = partners_;
  const TSysSettings& s = Sys();
  QString line;
  if (s.SysOption(2056)) line += fieldText(ds, "dw_lxr") + "  ";
  if (s.SysOption(2057)) line += fieldText(ds, "dw_dhhm") + "  ";
  if (s.SysOption(2058)) line += fieldText(ds, "dw_sjhm") + "  ";
  if (s.SysOption(2059)) line += fieldText(ds, "dw_dwdz");
  return line;
}

}  // namespace tovrin
