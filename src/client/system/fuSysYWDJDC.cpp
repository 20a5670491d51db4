#include "client/system/fuSysYWDJDC.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/shell/ModuleRegistry.h"
#include "client/queries/TfrmSelectItems.h"
#include "client/system/DocumentExchange.h"
#include "common/AppDir.h"
#include "common/IniFile.h"
#include "platform/data/DataSet.h"

namespace tovrin::sysadmin {

namespace {
// The types of the dialog's choice, in its order (choice 1 is the first).
struct ExportType {
  int code;
  const char* name;
};
constexpr ExportType kExportTypes[] = {{8, "进货订单"}, {5, "进货单"},   {6, "进货退货单"}, {4, "销售订单"},
                                       {1, "销售单"},   {2, "销售退货单"}, {12, "报损单"},    {13, "报溢单"},
                                       {10, "其它出库单"}, {11, "其它入库单"}};
// The list of "全部单据" keeps its own order.
constexpr int kAllTypesOrder[] = {8, 5, 6, 4, 1, 2, 12, 13, 11, 10};
const QString kLabelKey = QStringLiteral("daochubiaoqian");
}  // namespace

const queries::FilterDecl& DocumentExportFilter() {
  static const queries::FilterDecl decl = [] {
    using queries::Dim;
    queries::FilterDecl d;
    d.pageCaption = QStringLiteral("业务单据导出");
    d.size = QSize(319, 390);
    d.pickers = {{QStringLiteral("eddw0"), QStringLiteral("单位全名"), Dim::Partner},
                 {QStringLiteral("edzy0"), QStringLiteral("职员全名"), Dim::Employee},
                 {QStringLiteral("edck0"), QStringLiteral("仓库全名"), Dim::Warehouse},
                 {QStringLiteral("edbm0"), QStringLiteral("部门全名"), Dim::Department}};
    QStringList types{QStringLiteral("全部单据")};
    for (const ExportType& t : kExportTypes) types << QString::fromUtf8(t.name);
    d.states = {QStringLiteral("单据类型"), types, 0};
    d.texts = {{QStringLiteral("eddanjuzhaiyao0"), QStringLiteral("单据摘要"), QStringLiteral(";summery=")}};
    return d;
  }();
  return decl;
}

QString DocumentExportTypeList(int choice) {
  if (choice >= 1 && choice <= int(std::size(kExportTypes)))
    return QStringLiteral(" (%1) ").arg(kExportTypes[choice - 1].code);
  QString s = QStringLiteral(" (");
  for (int t : kAllTypesOrder) s += QString::number(t) + u',';
  return s + QStringLiteral("0) ");
}

QString DocumentExportFilterText(int showType, const QString& summary) {
  return QStringLiteral(";showtype=%1;summery=").arg(showType) + escapeValue(summary);
}

TfrmSysYWDJDC::TfrmSysYWDJDC(QWidget* parent) : TfrmDocumentExportPage(parent) {
  setAttribute(Qt::WA_DeleteOnClose);
  Create();
}

TfrmSysYWDJDC::~TfrmSysYWDJDC() = default;

PageFeatureSet TfrmSysYWDJDC::GetPageFeatures() const {
  return MakeFeatures({PageFeature::Refurbish, PageFeature::Bill, PageFeature::Query, PageFeature::Qzwc, PageFeature::SelectAll});
}

void TfrmSysYWDJDC::FormCreate() {
  TfrmDocumentExportPage::FormCreate();
  dialog_ = std::make_unique<queries::TfrmSelectItems>(DocumentExportFilter(), std::nullopt);
  Tool(QStringLiteral("btnqzwc"))->setText(QStringLiteral("导出"));
  connect(Tool(QStringLiteral("btnqzwc")), &QAction::triggered, this, [this] { ExportDocuments(); });
  connect(Tool(QStringLiteral("btnQuery")), &QAction::triggered, this, [this] { RunQuery(true); });
  connect(Tool(QStringLiteral("btnRefurbish")), &QAction::triggered, this, [this] { RunQuery(false); });
  auto* strip = new QWidget(panBillTitle());
  auto* row = new QHBoxLayout(strip);
  row->setContentsMargins(4, 2, 4, 2);
  lbDate_ = new QLabel(QStringLiteral("查询时间："), strip);
  edLabel_ = new ThjLabeledTextEdit(strip);
  edLabel_->setObjectName(QStringLiteral("eddaochubiaoqian"));
  edLabel_->SetCaption(QStringLiteral("导出标签："));
  edLabel_->SetText(ConfigIni().readString(PageTitle(), kLabelKey));
  connect(edLabel_->lineEdit(), &QLineEdit::editingFinished, this,
          [this] { ConfigIni().writeString(PageTitle(), kLabelKey, edLabel_->Text()); });
  cbred_ = new ThjLabeledComboBox(strip);
  cbred_->setObjectName(QStringLiteral("cbred"));
  cbred_->SetCaption(QStringLiteral("过滤"));
  cbred_->SetItems({QStringLiteral("全部显示"), QStringLiteral("未导出单据"), QStringLiteral("已导出单据")});
  cbred_->SetItemIndex(1);
  connect(cbred_->comboBox(), &QComboBox::currentIndexChanged, this, [this] {
    if (Activated()) RunQuery(false);
  });
  row->addWidget(lbDate_);
  row->addSpacing(16);
  row->addWidget(edLabel_, 1);
  row->addSpacing(16);
  row->addWidget(cbred_);
  panBillTitleLayout()->addWidget(strip);
  panBillTitle()->show();
  BuildDocumentGrid({true, false, true, QStringLiteral("导出标记"), QStringLiteral("pz_Caption"), 100});
  LoadGridLayout();
}

void TfrmSysYWDJDC::pmBillPopup() {
  TfrmDocumentExportPage::pmBillPopup();
  pmBill()->addAction(QStringLiteral("导出KTLV"), this, [this] { ExportDocuments(); });
}

bool TfrmSysYWDJDC::RunQuery(bool showDialog) {
  SelectGrid(0);
  if (showDialog && !dialog_->Execute(this)) return false;
  const queries::FilterResult& r = dialog_->Result();
  using queries::Dim;
  lbDate_->setText(r.begin + QStringLiteral(" 至 ") + r.end);
  const QString op = QStringLiteral(";czy_id=") + GetOperatorId();
  Params().clear();
  Params().setValue(QStringLiteral("dj_state"), QStringLiteral("2"));
  Params().setValue(QStringLiteral("filter"),
                    DocumentExportFilterText(cbred_->ItemIndex(), r.texts.isEmpty() ? QString() : r.texts.first()));
  Params().setValue(QStringLiteral("wldwStr"), op + r.fragment(Dim::Partner));
  Params().setValue(QStringLiteral("zyStr"), op + QStringLiteral(";candel=0") + r.fragment(Dim::Employee));
  Params().setValue(QStringLiteral("ckStr"), op + r.fragment(Dim::Warehouse));
  Params().setValue(QStringLiteral("bmStr"), op + r.fragment(Dim::Department));
  Params().setValue(QStringLiteral("kmStr"), op);
  Params().setValue(QStringLiteral("GoodsStr"), op);
  Params().setValue(QStringLiteral("djStr"), DocumentExportTypeList(r.state));
  Params().setValue(QStringLiteral("BeginDate"), r.begin);
  Params().setValue(QStringLiteral("EndDate"), r.end);
  const int focused = GetFocusedRow();
  dmMain().ExecProcQuery(QStringLiteral("PX_Get_YWDJDC"), Params(), cdsx());
  LoadDocuments(focused);
  ArrangeToolButtons();
  return true;
}

void TfrmSysYWDJDC::ExportDocuments() {
  const QString ids = GetSelectedIds();
  if (ids.isEmpty()) {
    ShowInfo(kExportTip, QStringLiteral("无数据导出！"), this);
    return;
  }
  // the label is the file's first line (may be empty), which the import skips
  const QString label = edLabel_->Text();
  ConfigIni().writeString(PageTitle(), kLabelKey, label);
  Params().clear();
  Params().setValue(QStringLiteral("djStr"), ids);
  DataSet rows;
  dmMain().ExecProcQuery(QStringLiteral("PX_Get_DCYWDJ"), Params(), rows);
  const ExportTexts texts{QStringLiteral("财务凭证接口"), QStringLiteral("正在导出凭证，请稍后..."), QStringLiteral("凭证导出成功！")};
  if (!WriteExportFile(texts, DocumentFileLines(label, rows))) return;
  MarkExported(QStringLiteral("UPDATE djindex SET ywdc_Caption = '%1' WHERE id IN ").arg(kExportedMark) + ids);
}

namespace {
const bool kRegistered = [] {
  RegisterReport(kDocumentExportModule, kDocumentExportTitle, ReportOrder::QueryFirst, [] { return new TfrmSysYWDJDC; },
                 [](QWidget* page) { return static_cast<TfrmSysYWDJDC*>(page)->RunQuery(true); });
  return true;
}();
}  // namespace

}  // namespace tovrin::sysadmin
