// The print's workbook export, written straight through libxlsxwriter.
#include <xlsxwriter.h>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <cmath>

#include "common/Error.h"
#include "common/Numbers.h"
#include "platform/print/PrintRenderer.h"
#include "platform/print/PrintSession.h"

namespace tovrin::print {

void WriteWorkbook(const PrintTemplate& t, const PrintData& d, const QString& file) {
  QDir().mkpath(QFileInfo(file).absolutePath());
  const QByteArray path = QFile::encodeName(file);
  lxw_workbook* wb = workbook_new(path.constData());
  if (!wb) throw Error(QStringLiteral("无法创建 Excel 文件 %1").arg(file));
  lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);

  lxw_format* titleFmt = workbook_add_format(wb);
  format_set_bold(titleFmt);
  format_set_font_size(titleFmt, t.titleFontPt);
  lxw_format* boldFmt = workbook_add_format(wb);
  format_set_bold(boldFmt);
  format_set_border(boldFmt, LXW_BORDER_THIN);
  format_set_align(boldFmt, LXW_ALIGN_CENTER);
  lxw_format* textFmt = workbook_add_format(wb);
  format_set_border(textFmt, LXW_BORDER_THIN);
  QHash<QString, lxw_format*> numFmts;  // one format per mask
  auto numFmt = [&](const QString& mask, bool bold) {
    const QString key = mask + (bold ? QStringLiteral("|b") : QString());
    if (!numFmts.contains(key)) {
      lxw_format* f = workbook_add_format(wb);
      format_set_num_format(f, mask.toUtf8().constData());
      format_set_border(f, LXW_BORDER_THIN);
      if (bold) format_set_bold(f);
      numFmts.insert(key, f);
    }
    return numFmts.value(key);
  };
  auto text = [&](int r, int c, const QString& s, lxw_format* f) {
    worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), s.toUtf8().constData(), f);
  };

  QList<int> cols;
  for (int i = 0; i < t.columns.size(); ++i)
    if (t.columns[i].visible) cols.append(i);

  int row = 0;
  for (const QString& s : {d.expand(t.title), d.expand(t.subtitle)})
    if (!s.isEmpty()) text(row++, 0, s, titleFmt);
  for (const auto& f : t.headerFields)
    if (f.visible) text(row++, 0, (f.caption.isEmpty() ? f.name : f.caption) + QStringLiteral("：") + d.variable(f.name), nullptr);
  if (row > 0) ++row;

  for (int k = 0; k < cols.size(); ++k) {
    const auto& c = t.columns[cols[k]];
    text(row, k, c.caption.isEmpty() ? c.field : c.caption, boldFmt);
    worksheet_set_column(ws, lxw_col_t(k), lxw_col_t(k), std::max(4.0, c.widthMm / 2.0), nullptr);
  }
  ++row;
  for (const auto& r : d.rows) {
    for (int k = 0; k < cols.size(); ++k) {
      const auto& c = t.columns[cols[k]];
      const int fi = d.fieldIndex(c.field);
      const QString v = fi >= 0 && fi < r.size() ? r[fi] : QString();
      const double nan = std::nan("");
      const double x = c.mask.isEmpty() ? nan : StrToFloatDef(v, nan);
      if (!std::isnan(x))
        worksheet_write_number(ws, lxw_row_t(row), lxw_col_t(k), x, numFmt(c.mask, false));
      else
        text(row, k, v, textFmt);
    }
    ++row;
  }
  if (t.footerSums) {
    PrintRenderer sums(t, d);
    bool any = false;
    for (int k = 0; k < cols.size(); ++k) any = any || t.columns[cols[k]].sum;
    if (any) {
      for (int k = 0; k < cols.size(); ++k) {
        const auto& c = t.columns[cols[k]];
        const QString s = sums.sumText(cols[k]);
        if (c.sum && !c.mask.isEmpty())
          worksheet_write_number(ws, lxw_row_t(row), lxw_col_t(k),
                                 sums.sumValue(cols[k]), numFmt(c.mask, true));
        else
          text(row, k, k == 0 && !c.sum ? t.sumCaption : s, boldFmt);
      }
      ++row;
    }
  }
  for (const auto& f : t.footerFields)
    if (f.visible) text(++row, 0, (f.caption.isEmpty() ? f.name : f.caption) + QStringLiteral("：") + d.variable(f.name), nullptr);

  const lxw_error err = workbook_close(wb);
  if (err != LXW_NO_ERROR)
    throw Error(QStringLiteral("无法写入 Excel 文件 %1: %2").arg(file, QString::fromUtf8(lxw_strerror(err))));
}

}  // namespace tovrin::print
