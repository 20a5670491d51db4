#include "client/bills/BillLineImport.h"

#include <QFile>
#include <QTextStream>
#include <algorithm>

#include "client/bills/LineImportHook.h"
#include "client/bills/fuBillAbstract.h"
#include "client/common/dialogs/MessageBox.h"
#include "common/Error.h"

namespace tovrin::bills {

bool IsImportType(int t) {
  static const int types[] = {8,  64, 65, 5,  6,  7,  4,  1,  2,  3,  12, 13, 10, 11, 15, 16, 9,
                              43, 44, 47, 49, 45, 46, 48, 50, 35, 36, 37, 38, 39, 40, 53, 54, 55};
  return std::find(std::begin(types), std::end(types), t) != std::end(types);
}

bool IsTwoGridImportType(int t) { return t == 7 || t == 3 || t == 9 || t == 55; }

bool LineImportOffered(const TfrmBillAbstract& form) {
  return form.PageMode() != 2 && IsImportType(form.BillType) && form.HasColumn(QStringLiteral("goodsid")) &&
         bool(LineImportDialog());
}

int ReadLineFile(TfrmBillAbstract& form, const QString& path, QChar delimiter, const QString& qtyField) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) throw Error(QStringLiteral("无法读取导入文件：") + path);
  QTextStream in(&file);
  in.setEncoding(QStringConverter::Utf8);
  const QStringList fields = form.FieldList();
  GridLineTable& lines = form.Lines();
  int written = 0;
  bool header = true;
  while (!in.atEnd()) {
    const QString line = in.readLine();
    if (header) {
      header = false;
      continue;
    }
    if (line.trimmed().isEmpty()) continue;
    int row = -1;
    for (int r = 0; r < form.RowCount(); ++r)
      if (lines.Id(QStringLiteral("goodsid"), r) <= 0) {
        row = r;
        break;
      }
    if (row < 0) {  // no free row left: the line gets a new one (none is dropped)
      row = form.RowCount();
      form.SetRowCount(row + 1);
    }
    const auto pairs = ImportLinePairs(line, delimiter);
    for (const QString& f : fields) {
      // the first item of a name wins (the file's quantity, price and unit
      // before the goods record's own)
      for (const auto& [name, value] : pairs)
        if (name.compare(f, Qt::CaseInsensitive) == 0) {
          if (!value.isEmpty()) form.SetCellValue(f, row, Value(value));
          break;
        }
    }
    if (!qtyField.isEmpty())
      for (const auto& [name, value] : pairs)
        if (name.compare(QLatin1String("qty"), Qt::CaseInsensitive) == 0) {
          if (!value.isEmpty()) form.SetCellValue(qtyField, row, Value(value));
          break;
        }
    form.SetFocusedRow(row);
    form.GridEditValueChanged(row, qtyField);
    form.Modified = true;
    ++written;
  }
  return written;
}

void ImportLines(TfrmBillAbstract& form, const QString& qtyField) {
  if (!form.HasColumn(QStringLiteral("goodsid")) || !LineImportDialog()) return;
  const bool gridChoice = IsTwoGridImportType(form.BillType);
  std::optional<LineImportFile> file;
  try {
    file = LineImportDialog()(form.BillType, gridChoice, &form);
    if (!file) return;
    if (gridChoice) form.SelectGrid(file->grid == 1 ? 1 : 0);
    ReadLineFile(form, file->path, file->delimiter, qtyField);
  } catch (const Error& e) {
    ShowInfo(QStringLiteral("提示"), e.message(), &form);
  } catch (const std::exception& e) {
    ShowInfo(QStringLiteral("提示"), QString::fromUtf8(e.what()), &form);
  }
  if (file && !file->path.isEmpty()) QFile::remove(file->path);
}

}  // namespace tovrin::bills
