#pragma once
// Document print counts "单据打印次数设置" (module 4009): per document type
// whether prints are counted, the number of prints allowed and the password
// that lifts the limit. The passwords stay on the server (only whether one
// is kept comes to the client); a blank password keeps the one kept.
#include <QString>
#include <vector>

#include "client/common/dialogs/TfrmBaseDialog.h"

class QTableWidget;
class QPushButton;

namespace tovrin::sysadmin {

constexpr int kPrintLimitsModule = 4009;

struct PrintLimitRow {
  int id = 0;
  QString fullname;
  bool check = false;      // 控制
  QString max;             // 最大打印次数 as typed
  QString password;        // 打印密码 (typed; empty keeps the stored one)
  QString password2;       // 确认密码
  bool stored = false;     // the server keeps a password for the type
};

// The first row that breaks a rule: "第 n 行设置了控制 ..."; empty when all pass.
QString PrintLimitRefusal(const std::vector<PrintLimitRow>& rows);
// The document types the dialog lists.
std::vector<int> PrintLimitTypes();

class TfrmSysDJDYCSSZ : public TfrmBaseDialog {
 public:
  explicit TfrmSysDJDYCSSZ(QWidget* parent = nullptr);

  void Load();
  std::vector<PrintLimitRow>& Rows() { return rows_; }
  // The control box of a row changed: cleared, the row loses its limit and password.
  void SetControl(int row, bool on);
  void AllSet();     // 全部设置
  void AllClear();   // 全部取消
  // Checks every row, then writes them in one request; 0 saved, -1 refused or failed.
  int Save();
  void btnOKClick() override;
  QTableWidget* grid() const { return grid_; }
  // Shows the rows in the grid (after changes made through Rows()).
  void Fill();

 protected:
  void FormShow() override;

 private:
  void TakeGrid();
  std::vector<PrintLimitRow> rows_;
  QTableWidget* grid_ = nullptr;
  bool filling_ = false;
};

}  // namespace tovrin::sysadmin
