#include "client/system/fuSysDCPZ.h"

#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/dialogs/TfrmSelectDate.h"
#include "client/common/shell/ModuleRegistry.h"
#include "client/system/DocumentExchange.h"
#include "common/SqlText.h"
#include "platform/data/DataSet.h"
#include "platform/grid/BandedGrid.h"
#include "platform/grid/GridLayout.h"

namespace tovrin::sysadmin {

QString VoucherDocumentTypeList() {
  static const int kTypes[] = {1,  2,  3,  5,  6,  7,  9,  10, 11, 12, 13, 16, 14, 45, 46, 48, 50, 43, 44, 47, 49, 35, 36, 37,
                               38, 39, 40, 53, 54, 55, 21, 22, 17, 18, 19, 20, 23, 24, 25, 26, 27, 29, 28, 30, 31, 33, 32, 34};
  QStringList codes;
  for (int t : kTypes) codes << QString::number(t);
  return u'(' + codes.join(u',') + u')';
}

TfrmSysDCPZ::TfrmSysDCPZ(QWidget* parent) : TfrmDocumentExportPage(parent) {
  setAttribute(Qt::WA_DeleteOnClose);
  Create();
}

PageFeatureSet TfrmSysDCPZ::GetPageFeatures() const {
  return MakeFeatures({PageFeature::Bill, PageFeature::Query, PageFeature::Qzwc, PageFeature::SelectAll});
}

void TfrmSysDCPZ::FormCreate() {
  TfrmDocumentExportPage::FormCreate();
  Tool(QStringLiteral("btnPrint"))->setVisible(false);  // this page does not print
  Tool(QStringLiteral("btnqzwc"))->setText(QStringLiteral("导出凭证"));
  connect(Tool(QStringLiteral("btnqzwc")), &QAction::triggered, this, [this] { btnqzwcClick(); });
  connect(Tool(QStringLiteral("btnQuery")), &QAction::triggered, this, [this] { RunQuery(true); });
  auto* strip = new QWidget(panBillTitle());
  auto* row = new QHBoxLayout(strip);
  row->setContentsMargins(4, 2, 4, 2);
  lbDate_ = new QLabel(QStringLiteral("查询时间："), strip);
  cb1_ = new QCheckBox(QStringLiteral("将选中的单据生成一张汇总凭证。凭证说明标签是："), strip);
  edpzCaption_ = new QLineEdit(strip);
  edpzCaption_->setObjectName(QStringLiteral("edpz_Caption"));
  edpzCaption_->setEnabled(false);
  cb2_ = new QCheckBox(QStringLiteral("已导出的单据不再显示"), strip);
  cb2_->setChecked(true);
  row->addWidget(lbDate_);
  row->addSpacing(16);
  row->addWidget(cb1_);
  row->addWidget(edpzCaption_, 1);
  row->addSpacing(16);
  row->addWidget(cb2_);
  panBillTitleLayout()->addWidget(strip);
  panBillTitle()->show();
  connect(cb1_, &QCheckBox::clicked, this, [this] { cb1Click(); });
  connect(cb2_, &QCheckBox::clicked, this, [this] { RunQuery(false); });
  BuildDocumentGrid({false, true, false, QStringLiteral("导出记录"), QStringLiteral("pz_caption"), 200});
  SelectGrid(1);
  SetGridMode(1);
  AddBand(QString(), 500, true);
  AddBand(QString(), 800);
  dbX2()->setFilterRowVisible(true);
  AddColumn(QStringLiteral("凭证日期"), QStringLiteral("date"), false, 100, 0);
  AddColumn(QStringLiteral("凭证说明"), QStringLiteral("comment"), false, 100, 1);
  AddColumn(QStringLiteral("摘要"), QStringLiteral("summery"), false, 100, 1);
  AddColumn(QStringLiteral("科目编号"), QStringLiteral("kmcode"), false, 100, 1);
  AddColumn(QStringLiteral("[%SUM%M%]借方金额"), QStringLiteral("dbTotal"), false, 100, 1);
  AddColumn(QStringLiteral("[%SUM%M%]贷方金额"), QStringLiteral("LendTotal"), false, 100, 1);
  AddColumn(QStringLiteral("制单人"), QStringLiteral("rec_name"), false, 100, 1);
  AddColumn(QStringLiteral("往来单位"), QStringLiteral("wldwCode"), false, 100, 1);
  AddColumn(QStringLiteral("经手人"), QStringLiteral("jsr_name"), false, 100, 1);
  AddColumn(QStringLiteral("部门"), QStringLiteral("bm_name"), false, 100, 1);
  SelectGrid(0);
  LoadGridLayout();
}

void TfrmSysDCPZ::SaveGridLayout() {
  SaveAutoColWidth(dbX(), PageTitle() + QStringLiteral("Up"));
  SaveAutoColWidth(dbX2(), PageTitle() + QStringLiteral("Down"));
}

bool TfrmSysDCPZ::LoadGridLayout() {
  const bool up = LoadAutoColWidth(dbX(), PageTitle() + QStringLiteral("Up"));
  return LoadAutoColWidth(dbX2(), PageTitle() + QStringLiteral("Down")) && up;
}

bool TfrmSysDCPZ::RunQuery(bool showDialog) {
  SelectGrid(0);
  if (showDialog && !SelectDateRange(begin_, end_, QStringLiteral("请选择制单日期"), QStringLiteral("制单日期"), this))
    return false;
  lbDate_->setText(QStringLiteral("查询时间:") + begin_ + QStringLiteral(" 至 ") + end_);
  const QString op = QStringLiteral(";czy_id=") + GetOperatorId();
  Params().clear();
  Params().setValue(QStringLiteral("dj_state"), QStringLiteral("2"));
  Params().setValue(QStringLiteral("filter"), QStringLiteral(";isred=1"));
  Params().setValue(QStringLiteral("wldwStr"), op);
  Params().setValue(QStringLiteral("zyStr"), op + QStringLiteral(";candel=0"));
  for (const char* key : {"ckStr", "bmStr", "kmStr", "GoodsStr"}) Params().setValue(QLatin1String(key), op);
  Params().setValue(QStringLiteral("djStr"), VoucherDocumentTypeList());
  Params().setValue(QStringLiteral("BeginDate"), begin_);
  Params().setValue(QStringLiteral("EndDate"), end_);
  const int focused = GetFocusedRow();
  dmMain().ExecProcQuery(QStringLiteral("P_JXC_DJ_GetDJIndex"), Params(), cdsx());
  if (cb2_->isChecked()) {
    cdsx().setFilter(QStringLiteral("pz_caption = ''"));
    cdsx().setFiltered(true);
  } else {
    cdsx().setFiltered(false);
  }
  LoadDocuments(focused);
  SelectGrid(1);
  SetRowCount(0);
  SelectGrid(0);
  ArrangeToolButtons();
  return true;
}

void TfrmSysDCPZ::LoadVoucherLines() {
  const QString ids = GetSelectedIds();
  SelectGrid(1);
  if (ids.isEmpty()) {
    SetRowCount(0);
    SelectGrid(0);
    return;
  }
  Params().clear();
  Params().setValue(QStringLiteral("QueryType"), QStringLiteral("DCPZ"));
  Params().setValue(QStringLiteral("filter"),
                    QStringLiteral(";isred=1;itype=") + (cb1_->isChecked() ? QStringLiteral("1") : QStringLiteral("0")));
  Params().setValue(QStringLiteral("djStr"), ids);
  dmMain().ExecProcQuery(QStringLiteral("P_JXC_Get_Other"), Params(), cdsDown());
  SetRowCount(0);
  LoadDatasetToGrid(cdsDown(), true);
  SelectGrid(0);
}

void TfrmSysDCPZ::cb1Click() {
  LoadVoucherLines();
  edpzCaption_->setText(cb1_->isChecked()
                            ? QStringLiteral("汇总凭证") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"))
                            : QString());
  edpzCaption_->setEnabled(cb1_->isChecked());
}

void TfrmSysDCPZ::btnqzwcClick() {
  const QString ids = GetSelectedIds();
  if (ids.isEmpty()) {
    ShowInfo(kExportTip, QStringLiteral("无数据导出！"), this);
    return;
  }
  // a summary voucher's label becomes the documents' mark: an empty one
  // would leave them looking never exported
  const QString label = edpzCaption_->text().trimmed();
  if (cb1_->isChecked() && label.isEmpty()) {
    ShowInfo(kExportTip, QStringLiteral("请输入汇总凭证的凭证说明标签！"), this);
    return;
  }
  const ExportTexts texts{QStringLiteral("财务凭证接口"), QStringLiteral("正在导出凭证，请稍后..."),
                          QStringLiteral("凭证导出成功！")};
  if (!WriteExportFile(texts, VoucherFileLines(cdsDown()))) return;
  MarkExported(QStringLiteral("UPDATE djindex SET pz_Caption = ") + (cb1_->isChecked() ? QuotedStr(label) : QStringLiteral("code")) +
               QStringLiteral(" WHERE id IN ") + ids);
}

namespace {
const bool kRegistered = [] {
  RegisterReport(kVoucherExportModule, kVoucherExportTitle, ReportOrder::QueryFirst, [] { return new TfrmSysDCPZ; },
                 [](QWidget* page) { return static_cast<TfrmSysDCPZ*>(page)->RunQuery(true); });
  return true;
}();
}  // namespace

}  // namespace tovrin::sysadmin
