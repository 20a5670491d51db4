#include "client/system/fuSysJBXXCWPZ.h"

#include <QAction>
#include <QLabel>

#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/shell/ModuleRegistry.h"
#include "common/Error.h"
#include "common/SqlText.h"
#include "platform/data/DataSet.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin::sysadmin {

namespace {
const QString kTip = QStringLiteral("提示");
const QString kId = QStringLiteral("id");
const QString kName = QStringLiteral("fullName");
const QString kCode = QStringLiteral("code");

struct MappingKind {
  const char* caption;
  const char* table;
  const char* filter;  // after "a.del = 0"
};
const MappingKind kKinds[] = {
    {"标准财务接口对应关系设置(会计科目)", "baseKM", ""},
    {"标准财务接口对应关系设置(往来单位)", "basewldw", " and a.sonnum = 0"},
    {"标准财务接口对应关系设置(部门)", "basebm", " and a.sonnum = 0"},
    {"标准财务接口对应关系设置(职员)", "basezy", " and candel = 1 and a.sonnum = 0"},
};
const MappingKind* kindOf(int kind) { return kind >= 1 && kind <= 4 ? &kKinds[kind - 1] : nullptr; }
}  // namespace

QString FinanceMappingCaption(int kind) {
  const MappingKind* k = kindOf(kind);
  return k ? QString::fromUtf8(k->caption) : QString();
}

QString FinanceMappingListSql(int kind) {
  const MappingKind* k = kindOf(kind);
  if (!k) return {};
  return QStringLiteral("  SELECT a.id,a.fullname,isnull(b.code,'') as code  FROM %1 AS a  LEFT JOIN baseCwDZB AS b ON "
                        "b.itype = %2 AND b.id = a.id  WHERE a.del = 0%3  ORDER BY  a.OrderCode")
      .arg(QLatin1String(k->table))
      .arg(kind)
      .arg(QLatin1String(k->filter));
}

QString FinanceMappingSaveSql(int kind, const std::vector<FinanceMappingRow>& rows) {
  QStringList statements{QStringLiteral("delete  baseCwDZB where itype = %1").arg(kind)};
  for (const FinanceMappingRow& r : rows) {
    if (r.code.trimmed().isEmpty()) continue;
    statements << QStringLiteral("INSERT INTO baseCwDZB(itype, id, code) \r\n VALUES(%1,%2,%3)").arg(kind).arg(r.id).arg(QuotedStr(r.code));
  }
  return statements.join(QStringLiteral("\r\n"));
}

TfrmSysJBXXCWPZ::TfrmSysJBXXCWPZ(int kind, QWidget* parent) : TfrmXAbstract(parent), kind_(kind) {
  setAttribute(Qt::WA_DeleteOnClose);
  Create();
}

PageFeatureSet TfrmSysJBXXCWPZ::GetPageFeatures() const {
  return MakeFeatures({0, 1, 2, 11, 12, 13, 16, 17, PageFeature::CopyBill});
}

void TfrmSysJBXXCWPZ::FormCreate() {
  TfrmXAbstract::FormCreate();
  Tool(QStringLiteral("btnBillSaveToDraft"))->setText(QStringLiteral("保存"));
  Tool(QStringLiteral("btncopyBill"))->setText(QStringLiteral("同一名称"));
  connect(Tool(QStringLiteral("btncopyBill")), &QAction::triggered, this, [this] { CopyNames(); });
  connect(Tool(QStringLiteral("btnRefurbish")), &QAction::triggered, this, [this] { RunQuery(); });
  SetGridMode(1);
  AddBand(QString(), 500, true);
  AddBand(QString(), 500);
  AddColumn(QStringLiteral("id"), kId, false, 0, 0);
  AddColumn(QStringLiteral("[]名称"), kName, false, 200, 0);
  AddColumn(QStringLiteral("[]对应(编号/名称)"), kCode, true, 200, 0);
  connect(dbX(), &BandedGrid::cellEdited, this, [this](int, const QString&) { MarkModified(); });
  // one layout for all four kinds, under the page title
  LoadGridLayout();
}

bool TfrmSysJBXXCWPZ::RunQuery() {
  const QString sql = FinanceMappingListSql(kind_);
  if (sql.isEmpty()) return true;
  lbltitle()->setText(FinanceMappingCaption(kind_));
  DataSet cdsx;
  dmMain().ExecQuery(sql, cdsx);  // a failure raises; the grid keeps its rows
  const int focused = GetFocusedRow();
  SetRowCount(0);
  FillGridFromDataset(cdsx, true);
  if (focused >= 0 && focused < RowCount()) SetFocusedRow(focused);
  return true;
}

std::vector<FinanceMappingRow> TfrmSysJBXXCWPZ::gridRows() const {
  std::vector<FinanceMappingRow> rows;
  for (int r = 0; r < RowCount(); ++r) {
    const qint64 id = GetCellValue(kId, r).toInt();
    rows.push_back({id, GetCellValue(kCode, r).toString()});
  }
  return rows;
}

void TfrmSysJBXXCWPZ::CopyNames() {
  for (int r = 0; r < RowCount(); ++r) SetCellValue(kCode, r, GetCellValue(kName, r));
  MarkModified();
}

bool TfrmSysJBXXCWPZ::SaveMapping() {
  const std::vector<FinanceMappingRow> rows = gridRows();
  const QString sql = FinanceMappingSaveSql(kind_, rows);
  if (!sql.isEmpty()) {
    ShowProgress(QStringLiteral("正在保存，请稍后..."), 0, double(rows.size()));
    try {
      dmMain().ExecUpdate(sql);
    } catch (const Error& e) {
      HideProgress();
      ShowInfo(kTip, QStringLiteral("错误：") + e.message(), this);
      return false;
    }
    StepProgress(double(rows.size()));
    HideProgress();
  }
  ShowNotice(kTip, QStringLiteral("保存成功！"), this);
  modified_ = false;
  return true;
}

void TfrmSysJBXXCWPZ::btnExitClick() {
  if (modified_ &&
      AskChoice(kTip, QStringLiteral("是否保存修改的配置！"), {QStringLiteral("是(&Y)"), QStringLiteral("否(&N)")}, 1, this) == 1 &&
      !SaveMapping())
    return;  // a failed save keeps the page and what was typed
  TfrmXAbstract::btnExitClick();
}

namespace {
const bool kRegistered = [] {
  for (int kind = 1; kind <= 4; ++kind)
    RegisterModule(kFinanceMappingFirstModule + kind - 1, FinanceMappingCaption(kind), ModuleKind::Page, [kind] {
      auto* page = new TfrmSysJBXXCWPZ(kind);
      page->RunQuery();
      return page;
    });
  return true;
}();
}  // namespace

}  // namespace tovrin::sysadmin
