#pragma once
// The finance code mapping "标准财务接口配置" (modules 202301-202304): for
// the accounts, partners, departments or employees (the page's kind) the
// code or name an outside finance package uses for the same record, stored
// in baseCwDZB (itype, id, code). 保存 rewrites the kind's mapping as a
// whole in one request (one transaction): a record the list does not show
// loses its row. 同一名称 copies every name into its code cell and marks
// the page modified.
#include <QString>
#include <vector>

#include "client/common/pages/fuXAbstract.h"

namespace tovrin::sysadmin {

constexpr int kFinanceMappingFirstModule = 202301;  // kinds 1-4 are modules 202301-202304
inline const QString kFinanceMappingTitle = QStringLiteral("标准财务接口配置");

// The title label of a kind (1 account ... 4 employee); empty for another value.
QString FinanceMappingCaption(int kind);
// The list statement of a kind; empty for another value.
QString FinanceMappingListSql(int kind);

struct FinanceMappingRow {
  qint64 id = 0;
  QString code;  // the code in the grid
};
// The statements (CR LF joined) that rewrite the kind's mapping: the kind's
// rows deleted, then one row for every grid row whose code is not blank
// (stored untrimmed).
QString FinanceMappingSaveSql(int kind, const std::vector<FinanceMappingRow>& rows);

class TfrmSysJBXXCWPZ : public TfrmXAbstract {
  Q_OBJECT
 public:
  explicit TfrmSysJBXXCWPZ(int kind, QWidget* parent = nullptr);
  QString GetPageTitle() const override { return kFinanceMappingTitle; }
  PageFeatureSet GetPageFeatures() const override;

  int Kind() const { return kind_; }
  // Loads the list of the kind (unsaved edits are dropped, the flag kept); true.
  bool RunQuery();
  // 保存: true when saved (or nothing had changed).
  bool SaveMapping();
  // 同一名称: every code cell takes its row's name.
  void CopyNames();
  void MarkModified() { modified_ = true; }
  bool Modified() const { return modified_; }

 protected:
  void FormCreate() override;
  void btnBillSaveToDraftClick() override { SaveMapping(); }
  void btnExitClick() override;

 private:
  std::vector<FinanceMappingRow> gridRows() const;

  int kind_;
  bool modified_ = false;
};

}  // namespace tovrin::sysadmin
