#include "client/system/DocumentExportPage.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/shell/Dispatcher.h"
#include "client/system/DocumentExchange.h"
#include "common/AppDir.h"
#include "common/Error.h"
#include "common/SeparatedText.h"
#include "platform/data/DataSet.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin::sysadmin {

TfrmDocumentExportPage::TfrmDocumentExportPage(QWidget* parent) : TfrmXAbstract(parent) {}

void TfrmDocumentExportPage::BuildDocumentGrid(const ExportGridDecl& decl) {
  SelectGrid(0);
  SetGridMode(1);
  BandedGrid* grid = dbX();
  grid->beginUpdate();
  AddBand(QString(), 500, true);
  AddBand(QString(), 800);
  grid->setFilterRowVisible(true);
  auto base = [](const QString& kind, const char* code, const char* fallback) {
    const QString c = Sys().BaseFieldCaption(kind + QLatin1String(code));
    return c.isEmpty() ? QString::fromUtf8(fallback) : c;
  };
  auto hidden = [](bool on, const QString& caption) { return (on ? QStringLiteral("[%F%]") : QStringLiteral("[]")) + caption; };
  AddColumn(QStringLiteral("id"), QStringLiteral("id"), false, 0, 0);
  AddColumn(QStringLiteral("djType"), QStringLiteral("djType"), false, 0, 0);
  AddColumn(QStringLiteral("[&CHK]选择"), kTick, true, 60, 0);
  AddColumn(QStringLiteral("单据编号"), QStringLiteral("code"), false, 140, 0);
  AddColumn(QStringLiteral("录单日期"), QStringLiteral("date"), false, 100, 1);
  AddColumn(QStringLiteral("单据类型"), QStringLiteral("dj_Caption"), false, 100, 1);
  AddColumn(hidden(true, base(FieldKind::Partner, "21", "单位编号")), QStringLiteral("wldw_code"), false, 100, 1);
  AddColumn(QStringLiteral("[]") + base(FieldKind::Partner, "22", "单位全名"), QStringLiteral("wldw_name"), false, 100, 1);
  AddColumn(hidden(true, QStringLiteral("经手人编号")), QStringLiteral("jsr_code"), false, 100, 1);
  AddColumn(QStringLiteral("经手人全名"), QStringLiteral("jsr_name"), false, 100, 1);
  AddColumn(hidden(true, base(FieldKind::Department, "22", "部门编号")), QStringLiteral("bm_Code"), false, 100, 1);
  AddColumn(QStringLiteral("[]") + base(FieldKind::Department, "21", "部门全名"), QStringLiteral("bm_Name"), false, 100, 1);
  AddColumn(QStringLiteral("制单人"), QStringLiteral("rec_name"), false, 100, 1);
  AddColumn(hidden(decl.postNameHidden, QStringLiteral("过账人")), QStringLiteral("post_Name"), false, 100, 1);
  AddColumn(QStringLiteral("过账时间"), QStringLiteral("postDateTime"), false, 100, 1);
  AddColumn(decl.totalFooter ? QStringLiteral("[%SUM%M%]金额") : QStringLiteral("[%M%]金额"), QStringLiteral("total"), false,
            100, 1);
  AddColumn(QStringLiteral("摘要"), QStringLiteral("summery"), false, 100, 1);
  AddColumn(hidden(decl.commentHidden, QStringLiteral("附加说明")), QStringLiteral("comment"), false, 100, 1);
  AddColumn(QStringLiteral("[]") + decl.markCaption, decl.markField, false, decl.markWidth, 1);
  grid->endUpdate();
  connect(grid, &BandedGrid::cellEdited, this, [this](int, const QString& field) {
    if (field.compare(kTick, Qt::CaseInsensitive) == 0 && !IsReadOnly()) SelectionChanged();
  });
  connect(Tool(QStringLiteral("btnSelecAll")), &QAction::triggered, this, [this] { SetAllSelected(true); });
  connect(Tool(QStringLiteral("btnSelecAll_")), &QAction::triggered, this, [this] { SetAllSelected(false); });
  connect(Tool(QStringLiteral("btnBill")), &QAction::triggered, this, [this] { btnBillClick(); });
}

void TfrmDocumentExportPage::LoadDocuments(int focusedRow) {
  SelectGrid(0);
  SetRowCount(0);
  LoadDatasetToGrid(cdsx(), true);
  if (focusedRow >= 0 && focusedRow < RowCount()) SetFocusedRow(focusedRow);
  for (int r = 0; r < RowCount(); ++r) TickRow(r, false);
}

void TfrmDocumentExportPage::TickRow(int row, bool on) { SetCellValue(kTick, row, Value(on ? 1 : 0)); }

QString TfrmDocumentExportPage::GetSelectedIds() {
  const int previous = SelectedGrid();
  SelectGrid(0);
  QString ids;
  qint64 first = 0;
  for (int r = 0; r < RowCount(); ++r) {
    if (GetCellValue(kTick, r).toInt() != 1) continue;
    const qint64 id = GetCellValue(QStringLiteral("id"), r).toInt();
    if (first == 0) first = id;
    ids += QString::number(id) + u',';
  }
  SelectGrid(previous);
  if (first == 0) return QString();
  cdsx().locate(QStringLiteral("id"), {Value(first)});
  return QStringLiteral(" (") + ids + QStringLiteral(" 0)");
}

void TfrmDocumentExportPage::SetAllSelected(bool value) {
  SelectGrid(0);
  if (RowCount() == 0) return;
  const GridModel* model = dbX()->model();
  dbX()->beginUpdate();
  for (int r = 0; r < RowCount(); ++r)
    if (model->viewRowOf(r) >= 0) TickRow(r, value);  // rows the filter row hides keep their tick
  dbX()->endUpdate();
  SelectionChanged();
}

void TfrmDocumentExportPage::btnBillClick() {
  QAction* bill = Tool(QStringLiteral("btnBill"));
  if (!bill->isVisible() || !bill->isEnabled()) return;
  SelectGrid(0);
  if (RowCount() == 0) return;
  const int row = GetFocusedRow();
  OpenBill(int(GetCellValue(QStringLiteral("djType"), row).toInt()), GetCellValue(QStringLiteral("id"), row).toInt());
}

bool TfrmDocumentExportPage::WriteExportFile(const ExportTexts& texts, const QStringList& lines) {
  const QString folder = GetAppDir() + QStringLiteral("Data/");
  QDir().mkpath(folder);
  const QString chosen = AskSaveFileName(QString(), folder + ExportFileSuggestion(texts.filePrefix, QDateTime::currentDateTime()),
                                         QStringLiteral("*.txt"), this);
  if (chosen.isEmpty()) return false;
  if (QFileInfo::exists(chosen)) {
    ShowInfo(kExportTip, QStringLiteral("文件已经存在，请重新命名文件名称！"), this);
    return false;
  }
  // the name typed without ".txt" gets it; a file of that name is replaced only when confirmed
  const QString path = ExportFilePath(chosen);
  if (QFileInfo::exists(path) &&
      AskChoice(kExportTip, QStringLiteral("文件[%1]已经存在，是否替换？").arg(QFileInfo(path).fileName()),
                {QStringLiteral("是(&Y)"), QStringLiteral("否(&N)")}, 2, this) != 1)
    return false;
  ShowProgress(texts.progress, 0, double(std::max<qsizetype>(1, lines.size())));
  StepProgress(double(lines.size()));
  QString error;
  const bool written = WriteGbkLines(path, lines, &error);
  HideProgress();
  if (!written) {
    ShowInfo(kExportTip, QStringLiteral("文件写入失败：") + error, this);
    return false;
  }
  ShowInfo(kExportTip, texts.success, this);
  return true;
}

void TfrmDocumentExportPage::MarkExported(const QString& sql) {
  try {
    dmMain().ExecUpdate(sql);
  } catch (const Error& e) {
    ShowInfo(kExportTip, QStringLiteral("写导出记录出错") + e.message(), this);
  }
}

}  // namespace tovrin::sysadmin
