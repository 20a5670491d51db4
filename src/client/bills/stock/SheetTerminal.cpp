// The stock-taking sheet's exchange with a stock-taking terminal: the goods
// barcodes written as two dBase tables, the terminal's counted lines read
// back, and the lines of the document import dialog.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include "client/bills/BillLineImport.h"
#include "client/bills/stock/TerminalFiles.h"
#include "client/bills/stock/fuBillPDD.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "common/Error.h"
#include "common/Gbk.h"
#include "common/Numbers.h"
#include "common/SqlText.h"
#include "platform/data/DataSet.h"

namespace tovrin {

using namespace bills;

namespace {
const QString kTip = QStringLiteral("提示");
const QString kWorking = QStringLiteral("系统正在处理中，请等待.....");

struct Progress {
  TfrmBase* page;
  ~Progress() { page->HideProgress(); }
};

// The rows of a query as texts of its first `columns` fields.
std::vector<QStringList> Rows(const QString& sql, int columns) {
  DataSet ds;
  dmMain().ExecQuery(sql, ds);
  std::vector<QStringList> rows;
  for (ds.first(); !ds.eof(); ds.next()) {
    QStringList r;
    for (int i = 0; i < columns && i < ds.fieldCount(); ++i) r << ds.field(i).asString();
    rows.push_back(r);
  }
  return rows;
}

bool WriteTable(const QString& path, const DbfTable& table) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw Error(QStringLiteral("无法写入文件：") + path);
  f.write(WriteDbf(table, QDate::currentDate()));
  return true;
}
}  // namespace

bool TfrmBillPDD::ExportTerminalFiles() {
  if (!storable()) return false;
  const QString chosen = AskSaveFileName(QStringLiteral("导出盘点机"), QStringLiteral("aimasen.dbf"), QStringLiteral("*.dbf|*.dbf"), this);
  if (chosen.isEmpty()) return false;
  const QDir folder = QFileInfo(chosen).absoluteDir();
  for (const QString& name : {QStringLiteral("aimasen.dbf"), QStringLiteral("barcode.dbf")}) {
    if (!folder.exists(name)) continue;
    if (AskChoice(kTip, name + QStringLiteral(" 文件已存在，是否替换现有文件？"), {QStringLiteral("是(&Y)"), QStringLiteral("否(&N)")}, 1,
                  this) != 1)
      return false;
  }
  ShowProgress(kWorking, 0, 100);
  Progress hide{this};
  DbfTable goods = GoodsBarcodeTable();
  for (QStringList r : Rows(QStringLiteral(" SELECT DISTINCT  b.Barcode,a.code,a.fullname,a.gg,b.unit  FROM baseGoods AS a,baseGoodsUnit AS b "
                                           " WHERE a.id = b.Goodsid AND b.Barcode <> ''  ORDER BY b.Barcode"),
                            5)) {
    while (r.size() < int(goods.fields.size())) r << QString();  // prices and stock stay empty
    goods.rows.push_back(r);
  }
  StepProgress(50);
  DbfTable codes = BarcodeTranslation();
  // auxiliary units of kind 1 and 2 to their goods' base unit, and every base unit to itself
  codes.rows = Rows(QStringLiteral(
                        "SELECT 条码, 编码, 编码2 FROM ("
                        "SELECT DISTINCT x.Barcode AS 条码, b.Barcode AS 编码, CAST(x.rate AS TEXT) AS 编码2 FROM baseGoodsUnit AS x "
                        "JOIN baseGoodsUnit AS b ON b.Goodsid = x.Goodsid AND b.fzdwid = 0 AND b.Barcode <> '' "
                        "WHERE x.fzdwid = 1 AND x.Barcode <> '' "
                        "UNION ALL SELECT DISTINCT x.Barcode, b.Barcode, CAST(x.rate AS TEXT) FROM baseGoodsUnit AS x "
                        "JOIN baseGoodsUnit AS b ON b.Goodsid = x.Goodsid AND b.fzdwid = 0 AND b.Barcode <> '' "
                        "WHERE x.fzdwid = 2 AND x.Barcode <> '' "
                        "UNION ALL SELECT DISTINCT b.Barcode, b.Barcode, CAST(b.rate AS TEXT) FROM baseGoodsUnit AS b "
                        "WHERE b.fzdwid = 0 AND b.Barcode <> '') AS t ORDER BY 条码"),
                    3);
  // the rate as the number it is (12, 1.5), not as the stored real's text (12.0)
  for (QStringList& r : codes.rows)
    if (r.size() > 2) r[2] = FloatToStr(StrToFloatDef(r[2], 0));
  WriteTable(folder.filePath(QStringLiteral("aimasen.dbf")), goods);
  WriteTable(folder.filePath(QStringLiteral("barcode.dbf")), codes);
  StepProgress(100);
  ShowNotice(QString(), QStringLiteral("操作成功"), this);
  return true;
}

int TfrmBillPDD::ImportTerminalText() {
  if (!storable() || IsReadOnly()) return -1;
  const QString path = AskOpenFileName(QStringLiteral("导入盘点机"), QStringLiteral("*.txt|*.txt"), this);
  if (path.isEmpty()) return -1;
  if (!QFile::exists(path)) {
    ShowInfo(kTip, QStringLiteral("导入数据的文件不存在,请重新选择!"), this);
    return -1;
  }
  ShowProgress(kWorking, 0, 100);
  Progress hide{this};
  int added = 0;
  try {
    QFile file(path);  // read only: the user's file is never written
    if (!file.open(QIODevice::ReadOnly)) throw Error(QStringLiteral("无法读取文件：") + path);
    QStringList texts = fromGbk(file.readAll()).split(QLatin1Char('\n'));
    while (!texts.isEmpty() && texts.last().trimmed().isEmpty()) texts.removeLast();
    // the check pass: every line names exactly one goods (by barcode, and by
    // goods code when the line has one) before anything is added
    struct Resolved {
      CountedLine line;
      qint64 goods = 0;
      QString code;
      bool sharedBarcode = false;
    };
    std::vector<Resolved> resolved;
    for (int i = 0; i < texts.size(); ++i) {
      Resolved r;
      if (!ParseCountedLine(texts[i].trimmed(), &r.line)) throw Error(QStringLiteral("无法导入，请检查文件第 %1 行").arg(i + 1));
      const QString byBarcode = QStringLiteral("SELECT a.id, a.code FROM baseGoods AS a  WHERE a.sonnum = 0 AND a.del = 0  AND a.BarCode = ") +
                                QuotedStr(r.line.barcode);
      DataSet ds;
      dmMain().ExecQuery(r.line.goodsCode.isEmpty() ? byBarcode : byBarcode + QStringLiteral(" AND a.code = ") + QuotedStr(r.line.goodsCode),
                         ds);
      if (ds.recordCount() != 1) {
        ShowInfo(kTip, QStringLiteral("无法导入，请检查文件第 %1 行").arg(i + 1) + QStringLiteral("\r\n不能确定商品资料唯一性"), this);
        return 0;
      }
      r.goods = ds.field(0).asInteger();
      r.code = ds.field(1).asString();
      if (!r.line.goodsCode.isEmpty()) {
        DataSet all;
        dmMain().ExecQuery(byBarcode, all);
        r.sharedBarcode = all.recordCount() > 1;
      }
      resolved.push_back(r);
    }
    // the import pass works on a private copy of the checked lines
    QTemporaryFile work(QDir::temp().filePath(QStringLiteral("pandian-XXXXXX.txt")));
    if (!work.open()) throw Error(QStringLiteral("无法创建临时文件"));
    work.write(toGbk(texts.join(QStringLiteral("\r\n"))));
    work.flush();
    SelectGrid(0);
    StepProgress(0);
    for (size_t i = 0; i < resolved.size(); ++i) {
      StepProgress(100.0 * double(i) / double(resolved.size()));
      const Resolved& r = resolved[i];
      int row = -1;  // the first line without goods: lines typed before stay
      for (int k = 0; k < RowCount() && row < 0; ++k)
        if (!Lines().HasGoods(k)) row = k;
      if (row < 0) {
        row = RowCount();
        SetRowCount(row + 1);
      }
      SetFocusedRow(row);
      // the goods the check pass found: by the barcode, or by its code where goods share the barcode
      const bool picked = r.sharedBarcode ? GoodsEntry().pick && GoodsEntry().pick(*this, r.code)
                                          : GoodsEntry().pickByCode && GoodsEntry().pickByCode(*this, r.line.barcode);
      if (!picked || !Lines().HasGoods(row)) continue;
      if (Lines().Id(line::GoodsId, row) != r.goods) {  // another goods came back: not this line's
        Lines().DeleteRow(row);
        continue;
      }
      Modified = true;
      Lines().SetCell(QStringLiteral("pdqty"), row, Value(r.line.qty));
      CalcRow(QStringLiteral("pdqty"), row);
      if (row == RowCount() - 1) SetRowCount(RowCount() + 1);
      SetFocusedRow(row + 1);
      ++added;
    }
  } catch (const Error& e) {
    ShowInfo(kTip, e.message(), this);
  }
  return added;
}

int TfrmBillPDD::ImportExcel() {
  // a posted sheet can neither compute nor store imported lines
  if (IsReadOnly() || !storable()) {
    ShowInfo(kTip, QStringLiteral("已过账的盘点单不能导入数据！"), this);
    return -1;
  }
  SelectGrid(0);
  const int before = int(Lines().GoodsRows().size());
  ImportLines(*this, QStringLiteral("pdqty"));
  return int(Lines().GoodsRows().size()) - before;
}

}  // namespace tovrin
