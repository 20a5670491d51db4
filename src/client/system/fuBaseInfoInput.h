#pragma once
// 基本信息导入工具 (module 4014): master data and opening stock from the
// template workbook (.xlsx) of four worksheets, "商品", "仓库", "单位" and
// "库存信息", captions in row 1, data from row 2. "创建模板" writes the empty
// template; "导入数据" reads the sheets in this order and saves one record
// per row, each in one server request (a goods row with its base unit, a
// partner with its opening balances), logging every row's result.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "client/common/dialogs/TfrmBaseDialog.h"
#include "common/ParamList.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace tovrin::sysadmin {

inline constexpr int kBaseInfoInputModule = 4014;

// One worksheet of the template: its name, the captions of row 1 and the
// texts of its log.
struct BaseInfoSheet {
  QString name;
  QStringList captions;
  QString startText;    // "开始导入商品------------------------>"
  QString successTag;   // "商品": "第 N 行导入成功(商品)!"
};
const std::vector<BaseInfoSheet>& BaseInfoSheets();

// The conversions of the cells.
int CostModeOf(const QString& text);        // "移动加权平均" 0, "手工指定" 1, "先进先出" 2, "后进先出" 3, else 0
QString Number4(const QString& text);       // a number rounded to 4 places (0 when no number)
QString IntegerOf(const QString& text);     // an integer, 0 when the text is none

// The result of one sheet.
struct SheetResult {
  int succeeded = 0;
  int failed = 0;
};

// The import of one workbook, without a screen: each sheet's rows are read
// and saved, every line of the log goes to `log`. Raises Error when the
// workbook cannot be read.
class BaseInfoImport {
 public:
  using Log = std::function<void(const QString&)>;
  // Told when a sheet starts (position 0, max its data rows) and after each row.
  using Progress = std::function<void(const QString& sheet, int position, int max)>;
  BaseInfoImport(QString path, Log log, Progress progress = {})
      : path_(std::move(path)), log_(std::move(log)), progress_(std::move(progress)) {}
  // The sheets 1 to 4 in order.
  std::vector<SheetResult> Run();
  SheetResult ImportSheet(int sheet);  // 1-based

  // The request of a row of sheet 1, 2 or 3 (after the parent look-up).
  static ParamList GoodsParams(const QStringList& cells, qint64 parent);
  static ParamList WarehouseParams(const QStringList& cells, qint64 parent);
  static ParamList PartnerParams(const QStringList& cells, qint64 parent);

 private:
  QString path_;
  Log log_;
  Progress progress_;
};

// Writes the empty template workbook.
void WriteBaseInfoTemplate(const QString& path);

class TfrmBaseInfoInput : public TfrmBaseDialog {
  Q_OBJECT
 public:
  explicit TfrmBaseInfoInput(QWidget* parent = nullptr);

  QRadioButton* rbcjmb() const { return rbcjmb_; }
  QRadioButton* rbdrsj() const { return rbdrsj_; }
  QLineEdit* edpath() const { return edpath_; }
  QPlainTextEdit* cxMemo1() const { return cxMemo1_; }
  QLabel* pathLabel() const { return pathLabel_; }

  void rbcjmbClick();
  void rbdrsjClick();
  void Button1Click();
  void btnOKClick() override;
  // False when refused or when rows failed (the dialog then stays open with the log).
  bool CreateTemplate();
  bool ImportData();

 private:
  QRadioButton* rbcjmb_ = nullptr;
  QRadioButton* rbdrsj_ = nullptr;
  QLabel* pathLabel_ = nullptr;
  QLineEdit* edpath_ = nullptr;
  QPushButton* Button1_ = nullptr;
  QPlainTextEdit* cxMemo1_ = nullptr;
};

}  // namespace tovrin::sysadmin
