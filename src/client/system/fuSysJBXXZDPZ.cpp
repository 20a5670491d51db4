#include "client/system/fuSysJBXXZDPZ.h"

#include <QAction>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "client/common/core/SysConfig.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/pages/ColumnConfigs.h"
#include "client/common/shell/ModuleRegistry.h"
#include "common/Error.h"
#include "common/ParamList.h"
#include "common/SqlText.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin::sysadmin {

namespace {
const QString kTip = QStringLiteral("提示");
const QString kPrintRight = QStringLiteral("02");
struct Kind {
  const char* name;
  const char* caption;
  const QString& code;
};
const Kind kKinds[] = {{"rbsp", "商品信息", FieldKind::Goods},
                       {"rbdw", "单位信息", FieldKind::Partner},
                       {"rbzy", "职员信息", FieldKind::Employee},
                       {"rbck", "仓库信息", FieldKind::Warehouse},
                       {"rbbm", "部门信息", FieldKind::Department}};
}  // namespace

std::vector<FieldCaptionRow> FieldCaptionRows(const QString& kind, DataSet& stored) {
  QHash<QString, QString> names;
  if (stored.active())
    for (stored.first(); !stored.eof(); stored.next()) {
      const QString name = stored.fieldByName(QStringLiteral("name")).asString().trimmed();
      if (!name.isEmpty()) names.insert(stored.fieldByName(QStringLiteral("code")).asString().trimmed(), name);
    }
  std::vector<FieldCaptionRow> rows;
  const QHash<QString, QString>& defaults = DefaultBaseFieldCaptions();
  for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
    if (it.key().startsWith(kind)) rows.push_back({it.key(), it.value(), names.value(it.key(), it.value())});
  std::sort(rows.begin(), rows.end(), [](const FieldCaptionRow& a, const FieldCaptionRow& b) { return a.code < b.code; });
  return rows;
}

int FirstBlankName(const std::vector<FieldCaptionRow>& rows) {
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].name.trimmed().isEmpty()) return int(i);
  return -1;
}

TfrmSysJBXXZDPZ::TfrmSysJBXXZDPZ(QWidget* parent) : TfrmXAbstract(parent) {
  setAttribute(Qt::WA_DeleteOnClose);
  Create();
}

PageFeatureSet TfrmSysJBXXZDPZ::GetPageFeatures() const {
  return MakeFeatures({0, 1, 2, 11, 12, 13, 16, 17, PageFeature::CopyBill});
}

void TfrmSysJBXXZDPZ::FormCreate() {
  TfrmXAbstract::FormCreate();
  auto* row = new QHBoxLayout;
  for (int i = 0; i < 5; ++i) {
    kinds_[i] = new QRadioButton(QString::fromUtf8(kKinds[i].caption), panBillTitle());
    kinds_[i]->setObjectName(QLatin1String(kKinds[i].name));
    row->addWidget(kinds_[i]);
  }
  row->addStretch();
  panBillTitleLayout()->addLayout(row);
  kinds_[0]->setChecked(true);
  for (QRadioButton* k : kinds_)
    connect(k, &QRadioButton::toggled, this, [this](bool on) {
      if (on) RunQuery();
    });
  Tool(QStringLiteral("btnBillSaveToDraft"))->setText(QStringLiteral("保存"));
  Tool(QStringLiteral("btncopyBill"))->setText(QStringLiteral("默认标签"));
  connect(Tool(QStringLiteral("btnBillSaveToDraft")), &QAction::triggered, this, [this] { SaveRows(); });
  connect(Tool(QStringLiteral("btncopyBill")), &QAction::triggered, this, [this] { DefaultCaptions(); });
  connect(Tool(QStringLiteral("btnRefurbish")), &QAction::triggered, this, [this] { RunQuery(); });
  SetGridMode(1);
  AddBand(QString(), 500, true);
  AddBand(QString(), 500);
  AddColumn(QStringLiteral("code"), QStringLiteral("code"), false, 0, 0);
  AddColumn(QStringLiteral("[]字段名"), QStringLiteral("fieldName"), false, 200, 0);
  AddColumn(QStringLiteral("[]显示名称"), QStringLiteral("Name"), true, 200, 0);
  connect(dbX(), &BandedGrid::cellEdited, this, [this](int, const QString&) { modified_ = true; });
  LoadGridLayout();
}

void TfrmSysJBXXZDPZ::showEvent(QShowEvent* e) {
  TfrmXAbstract::showEvent(e);
  if (shownOnce_) return;
  shownOnce_ = true;
  Tool(QStringLiteral("btnPrint"))->setVisible(HasPageRight(kPrintRight, QStringLiteral("打印")));
}

QString TfrmSysJBXXZDPZ::CheckedKind() const {
  for (int i = 0; i < 5; ++i)
    if (kinds_[i] && kinds_[i]->isChecked()) return kKinds[i].code;
  return FieldKind::Goods;
}

bool TfrmSysJBXXZDPZ::RunQuery() {
  DataSet stored;
  try {
    dmMain().ExecQuery(QStringLiteral("SELECT * FROM baseFieldNames  WHERE code LIKE ") +
                           QuotedStr(CheckedKind() + QLatin1Char('%')) + QStringLiteral(" order by code"),
                       stored);
  } catch (const Error& e) {
    ShowInfo(kTip, e.message(), this);
  }
  const std::vector<FieldCaptionRow> rows = FieldCaptionRows(CheckedKind(), stored);
  const int focused = GetFocusedRow();
  SetRowCount(0);
  SetRowCount(int(rows.size()));
  for (int r = 0; r < int(rows.size()); ++r) {
    SetCellValue(QStringLiteral("code"), r, rows[size_t(r)].code);
    SetCellValue(QStringLiteral("fieldName"), r, rows[size_t(r)].fieldName);
    SetCellValue(QStringLiteral("Name"), r, rows[size_t(r)].name);
  }
  if (focused >= 0 && focused < RowCount()) SetFocusedRow(focused);
  modified_ = false;
  return true;
}

std::vector<FieldCaptionRow> TfrmSysJBXXZDPZ::gridRows() const {
  std::vector<FieldCaptionRow> rows;
  for (int r = 0; r < RowCount(); ++r)
    rows.push_back({GetCellValue(QStringLiteral("code"), r).toString(), GetCellValue(QStringLiteral("fieldName"), r).toString(),
                    GetCellValue(QStringLiteral("Name"), r).toString()});
  return rows;
}

void TfrmSysJBXXZDPZ::DefaultCaptions() {
  for (int r = 0; r < RowCount(); ++r) SetCellValue(QStringLiteral("Name"), r, GetCellValue(QStringLiteral("fieldName"), r));
  modified_ = true;
}

bool TfrmSysJBXXZDPZ::SaveRows() {
  const std::vector<FieldCaptionRow> rows = gridRows();
  if (const int blank = FirstBlankName(rows); blank >= 0) {
    ShowInfo(kTip, kEmptyDisplayName, this);
    SetFocusedRow(blank);
    FocusColumn(QStringLiteral("Name"));
    return false;
  }
  DataSet packet;
  packet.addFieldDef(QStringLiteral("code"), FieldType::String, 50);
  packet.addFieldDef(QStringLiteral("name"), FieldType::String, 100);
  packet.createDataSet();
  for (const FieldCaptionRow& r : rows) packet.appendRecord({r.code, r.name.trimmed()});
  ShowProgress(QStringLiteral("正在保存，请稍后..."), 0, double(rows.size()));
  try {
    ParamList p;
    dmMain().ExecService(QStringLiteral("SysService"), QStringLiteral("SaveFieldNames"), p, Value::packet(packet.toPacket()));
    StepProgress(double(rows.size()));
    LoadColumnConfigs();
    TSysConfigLoader().LoadFieldNames();
  } catch (const Error& e) {
    HideProgress();
    ShowInfo(kTip, QStringLiteral("错误：") + e.message(), this);
    return false;
  }
  HideProgress();
  ShowNotice(kTip, QStringLiteral("保存成功！"), this);
  modified_ = false;
  return true;
}

bool TfrmSysJBXXZDPZ::FormCloseQuery() {
  if (!modified_) return true;
  if (AskChoice(kTip, QStringLiteral("是否保存修改的配置！"), {QStringLiteral("是(&Y)"), QStringLiteral("否(&N)")}, 1, this) == 1)
    return SaveRows();  // a refused save keeps the page and what was typed
  return true;
}

namespace {
const bool kRegistered = [] {
  RegisterModule(kFieldCaptionsModule, kFieldCaptionsTitle, ModuleKind::Page, [] {
    auto* page = new TfrmSysJBXXZDPZ;
    page->RunQuery();
    return page;
  });
  return true;
}();
}  // namespace

}  // namespace tovrin::sysadmin
