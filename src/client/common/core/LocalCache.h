#pragma once
// The local cache of goods and partners (an SQLite file in <program>/data)
// and the cached lists of warehouses, employees and departments.
//
// Goods and partners are loaded through P_JXC_Get_Base (QueryType "SP_" with
// GoodsStr, "DW_" with wldwStr) and kept as packets in data/baseDB.db. The
// change stamps the server reports with its echo are compared with the stamps
// of the loaded data (vuro3config.ini keys <account set>spUpdateDate_<id> and
// <account set>wldwUpdateDate_<id>, "2000-01-01" forces a reload); a moved
// stamp marks the cache stale and the next use reloads it.
#include <QString>

#include "platform/data/DataSet.h"

namespace tovrin {

struct ChangeStamps;

class TLocalCache {
 public:
  TLocalCache();
  ~TLocalCache();

  // The cached goods / partners, reloaded first when stale.
  DataSet& RefreshGoodsCache();
  DataSet& RefreshPartnerCache();
  // True when the cache holds exactly one record for the id, which is then
  // the current record of the cached dataset.
  bool FindCachedGoods(qint64 id);
  bool FindCachedPartner(qint64 id);

  // Warehouses (ck_id, ck_ckbh, ck_ckqm, sonnum), employees (zy_id, zy_zybmid,
  // zy_zybm, ...) and departments (bm_id, bm_bmqm, ...) the operator may use,
  // reloaded when closed or stale; returned wherever their cursor stands.
  DataSet& GetWarehouseList();
  DataSet& GetEmployeeList();
  DataSet& GetDepartmentList();

  // Contact line of a partner from the cache: contact person, telephone and
  // mobile (each followed by two blanks) and the address, each only while its
  // option 2056..2059 is on; empty when the partner is not cached.
  QString GetPartnerContactLine(qint64 partnerId);

  bool GoodsStale() const { return goodsStale_; }
  bool PartnersStale() const { return partnersStale_; }
  void MarkGoodsStale() { goodsStale_ = true; }
  void MarkPartnersStale() { partnersStale_ = true; }
  // After a master-data save: the three lists reload at their next use.
  void MarkBaseListsStale();
  // Compares the server's stamps with those of the loaded data.
  void OnServerStamps(const ChangeStamps& stamps);
  // Forgets everything in memory (logout, account-set change).
  void Reset();

  // Names of the config keys of the stamps for the current operator.
  static QString GoodsStampKey();
  static QString PartnerStampKey();
  // Path of the cache file.
  static QString CacheFile();

 private:
  DataSet& refresh(DataSet& ds, bool& loaded, bool& stale, const QString& kind);
  DataSet& list(DataSet& ds, bool& stale, const QString& queryType, const QString& rightKey);

  DataSet goods_, partners_, warehouses_, employees_, departments_;
  bool goodsLoaded_ = false, partnersLoaded_ = false;
  bool goodsStale_ = true, partnersStale_ = true;
  bool warehousesStale_ = true, employeesStale_ = true, departmentsStale_ = true;
};

TLocalCache& LocalCache();

// The shortcuts the pages use.
inline DataSet& RefreshGoodsCache() { return LocalCache().RefreshGoodsCache(); }
inline DataSet& RefreshPartnerCache() { return LocalCache().RefreshPartnerCache(); }
inline bool FindCachedGoods(qint64 id) { return LocalCache().FindCachedGoods(id); }
inline bool FindCachedPartner(qint64 id) { return LocalCache().FindCachedPartner(id); }
inline DataSet& GetWarehouseList() { return LocalCache().GetWarehouseList(); }
inline DataSet& GetEmployeeList() { return LocalCache().GetEmployeeList(); }
inline DataSet& GetDepartmentList() { return LocalCache().GetDepartmentList(); }
inline QString GetPartnerContactLine(qint64 id) { return LocalCache().GetPartnerContactLine(id); }

}  // namespace tovrin
