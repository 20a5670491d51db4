#pragma once
// The configuration loader: after login it reads, in this order,
//   1. the operator's menu rights  (p_sys_Get_purview: userid, czyid)
//   2. " SELECT * FROM sysData "   (name, sysvalue)
//   3. " SELECT * FROM sysConf "   (id, sysvalue)
//   4. "SELECT * FROM baseFieldNames" (code, name)
//   5. "SELECT * FROM sysdjb"      (id, inputnum, InputName1..5, InputID2..5,
//                                   DuanXinType, DuanXinFaSongGuiZe)
//   6. "SELECT dbo.fnGetInterfaceKMID('预付账款') as yufukm_id "
//   7. "SELECT TOP 1 id  FROM baseCuXiao WHERE isStop = 0"
//   8. "SELECT TOP 1 a.id FROM djIndex AS a WHERE a.dj_state = 2 AND a.djType = 71"
// into the shared settings (Sys(), Decimals(), BillTypes(), MenuRights()).
#include <QString>
#include <functional>

namespace tovrin {

class DataSet;

class TSysConfigLoader {
 public:
  // Shows a message to the user ("提示", text); ShowInfo by default.
  std::function<void(const QString&)> report;

  TSysConfigLoader();
  // Everything above; false (after a message) when the rights, sysData or
  // sysConf could not be read. Field captions and sysdjb failures are shown
  // and leave their defaults.
  bool Load();

  void LoadSysData(DataSet& rows);
  void LoadSysConf(DataSet& rows);
  bool LoadFieldNames();
  bool LoadBillAuditConfig();
  void LoadRightFlags();

  // The right keys RightFlags holds.
  static const QStringList& RightKeys();
  static QString SysDataQuery() { return QStringLiteral(" SELECT * FROM sysData "); }
  static QString SysConfQuery() { return QStringLiteral(" SELECT * FROM sysConf "); }
  static QString FieldNamesQuery() { return QStringLiteral("SELECT * FROM baseFieldNames"); }
  static QString BillAuditQuery() { return QStringLiteral("SELECT * FROM sysdjb"); }
  static QString AdvancePaymentQuery() {
    return QStringLiteral("SELECT dbo.fnGetInterfaceKMID('预付账款') as yufukm_id ");
  }
  static QString PromotionsQuery() { return QStringLiteral("SELECT TOP 1 id  FROM baseCuXiao WHERE isStop = 0"); }
  static QString GiftContractsQuery();
};

// The whole load with the default messages (the main window and the rebuild
// tool call it).
bool LoadSysConfig();

inline const QString kLoadingConfigText = QStringLiteral("正在加载系统配置，请稍后...");

}  // namespace tovrin
