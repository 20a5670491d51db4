#include "client/bills/opening/fuBillIniGoodsStock.h"

#include <QAction>
#include <QDesktopServices>
#include <QFile>
#include <QMenu>
#include <QUrl>

#include "client/bills/LineImportHook.h"
#include "client/bills/form/FormEditors.h"
#include "client/bills/form/LineColumns.h"
#include "client/bills/opening/OpeningStock.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/dialogs/TfrmProgressor.h"
#include "common/Error.h"
#include "common/Numbers.h"
#include "common/SqlText.h"
#include "platform/data/DataSet.h"
#include "platform/xlsx/XlsxExport.h"

namespace tovrin {

using namespace bills;
using namespace PageFeature;

namespace {
const QString kTip = QStringLiteral("提示");
const QString kFilter = QStringLiteral("*.xlsx|*.xlsx");
const QString kExtension = QStringLiteral(".xlsx");
}  // namespace

TfrmBillIniGoodsStock::TfrmBillIniGoodsStock(QWidget* parent) : TfrmBillAbstract(parent) {
  setObjectName(QStringLiteral("frmBillIniGoodsStock"));
  Create();
}

const BillFormDecl& TfrmBillIniGoodsStock::Decl() const {
  static const BillFormDecl decl = [] {
    BillFormDecl s;
    s.fallbackTitle = QStringLiteral("期初库存录入");
    s.features = {ColConfigure, Print, BillSave};
    s.keepsDocument = false;
    s.lineRules.pricesOnPost = false;
    s.lineRules.refreshCost = false;
    s.lineRules.expiredBatches = false;
    s.totalColumn = QString();
    HeaderEditor custom;
    custom.kind = HeaderEditor::Kind::CustomTexts;
    custom.name = QStringLiteral("edzidingyi");
    custom.caption = QStringLiteral("自定义");
    custom.field = QStringLiteral("zidingyi");
    custom.row = 0;
    custom.col = 1;
    s.header = {WarehouseEditor(Role::Warehouse, QStringLiteral("edshck"), QStringLiteral("仓库"), 0, 0), custom};
    LineSetDecl lines;
    lines.columns = [] {
      return Join({GoodsColumns(),
                   {Col(QStringLiteral("[%F%]条码"), "barcode", 1, false, 150), Col(QStringLiteral("成本算法"), "costmode", 1, false, 0),
                    Col(QStringLiteral("[%F%]批号"), "ph", 1, true, 60),
                    Col(QStringLiteral("[%DATA%F%]生产日期"), "outdate", 1, true, 80),
                    Col(QStringLiteral("[%DATA%F%]有效期至"), "yxqdate", 1, true, 80),
                    Col(QStringLiteral("[%NUM%Q%]单位id"), "unitid", 1, false, 0), Col(QStringLiteral("[%SEL%]单位"), "unitName", 1, false, 60),
                    Col(QStringLiteral("[%NUM%T%]单位关系"), "rate", 1, false, 0),
                    Col(QStringLiteral("[%F%]辅助数量"), "fzqty", 1, false, 100),
                    Col(QStringLiteral("[%F%]辅助数量1"), "fzqty1", 1, false, 60),
                    Col(QStringLiteral("[%F%]辅助数量2"), "fzqty2", 1, false, 60),
                    Col(QStringLiteral("[%NUM%SUM%Q%]数量"), "qty", 1, true, 120),
                    Col(QStringLiteral("[%NUM%P%Cost%]单价"), "Price", 1, true, 100),
                    Col(QStringLiteral("[%NUM%P%Cost%]金额"), "total", 1, true, 120)}});
    };
    lines.calcFamily = CalcFamily::NoFreight;  // amount and price from each other, the batch dates by the shelf life
    lines.layoutKey = QStringLiteral("IniGoodsStock");
    s.lineSets = {lines};
    s.balance = BalanceMode::None;
    s.prePost = PrePostCheck::None;
    return s;
  }();
  return decl;
}

void TfrmBillIniGoodsStock::SaveBill(bool) {
  SelectGrid(0);
  const std::vector<opening::OpeningStockLine> openings = opening::OpeningStockLines(Lines());
  const qint64 warehouse = KeyOf(edshck());
  TfrmProgressor progress(this);
  progress.SetMax(double(openings.size()));
  progress.Start(this, QStringLiteral("正在保存，请稍后..."));
  struct Finish {
    TfrmProgressor& p;
    ~Finish() { p.Finish(); }
  } finish{progress};
  for (size_t i = 0; i < openings.size(); ++i) {
    progress.SetPosition(double(i));
    ParamList p = opening::OpeningStockParams(openings[i], warehouse);
    try {
      dmMain().ExecProc(opening::kSaveProc, p);
    } catch (const Error& e) {
      // the openings sent before stay set; saving again sets them to the
      // same values. The server's text is shown as it is, on its line.
      SetFocusedRow(openings[i].row);
      throw;
    }
  }
}

void TfrmBillIniGoodsStock::FormShow() {
  TfrmBillAbstract::FormShow();
  // one button saves; nothing is posted
  QAction* save = Tool(tool::Post);
  save->setText(QStringLiteral("保存"));
  save->setToolTip(QString());
  Tool(tool::SavePrint)->setVisible(false);
  ArrangeToolButtons();
}

void TfrmBillIniGoodsStock::pmBillPopup() {
  TfrmBillAbstract::pmBillPopup();
  QMenu* m = pmBill();
  m->addAction(QStringLiteral("创建导入模板(&J)"), this, [this] {
    try {
      CreateImportTemplate();
    } catch (const Error& e) {
      ShowInfo(kTip, e.message(), this);
    }
  });
  m->addAction(QStringLiteral("加载导入模板(&J)"), this, [this] { LoadImportTemplate(); });
}

bool TfrmBillIniGoodsStock::CreateImportTemplate() {
  QString path = AskSaveFileName(QStringLiteral("创建导入模板"), QString(), kFilter, this);
  if (path.isEmpty()) return false;
  if (!path.endsWith(kExtension, Qt::CaseInsensitive)) path += kExtension;
  if (QFile::exists(path)) {
    if (AskChoice(kTip, QStringLiteral("文件名：") + path + QStringLiteral("已经存在，是否替换现有文件？"),
                  {QStringLiteral("是(&O)"), QStringLiteral("否(&C)")}, 1, this) != 1)
      return false;
    QFile::remove(path);
  }
  ShowProgress(QStringLiteral("正在创建模板,请梢后......"), 0, 5);
  struct Hide {
    TfrmBillIniGoodsStock* f;
    ~Hide() { f->HideProgress(); }
  } hide{this};
  std::vector<xlsx::Column> columns;
  for (const QString& c : opening::TemplateCaptions()) columns.push_back({c, false, QStringLiteral("@"), 14});
  struct NoRows : xlsx::TableSource {
    int rowCount() const override { return 0; }
    Value cell(int, int) const override { return {}; }
  } none;
  xlsx::Options o;
  o.sheetName = opening::kTemplateSheet;
  o.footer = false;
  xlsx::ExportTable(path, columns, none, o);
  if (!HasDialogAnswerer()) QDesktopServices::openUrl(QUrl::fromLocalFile(path));
  return true;
}

int TfrmBillIniGoodsStock::LoadImportTemplate() {
  if (IsReadOnly() || !XlsxRowsReader()) return -1;
  const QString path = AskOpenFileName(QStringLiteral("加载导入模板"), kFilter, this);
  if (path.isEmpty()) return -1;
  if (!QFile::exists(path)) {
    ShowInfo(kTip, QStringLiteral("导入的文件不存在,请重新选择!"), this);
    return -1;
  }
  QString error;
  const auto sheet = XlsxRowsReader()(path, int(opening::TemplateCaptions().size()), &error);
  if (!sheet) {
    ShowInfo(kTip, error, this);
    return -1;
  }
  SelectGrid(0);
  ShowProgress(QStringLiteral("开始导入------------------------>"), 0, 100);
  struct Hide {
    TfrmBillIniGoodsStock* f;
    ~Hide() { f->HideProgress(); }
  } hide{this};
  int written = 0;
  try {
    const std::vector<opening::TemplateRow> rows = opening::TemplateRows(*sheet);
    for (const opening::TemplateRow& t : rows) {
      // the goods found once by code, else once by full name
      auto unique = [this](const char* column, const QString& value) {
        if (value.isEmpty()) return false;
        DataSet ds;
        dmMain().ExecQuery(QStringLiteral("SELECT a.id FROM basegoods AS a WHERE a.del = 0 and a.sonnum = 0 and a.") +
                               QLatin1String(column) + QStringLiteral(" = ") + QuotedStr(value),
                           ds);
        return ds.recordCount() == 1;
      };
      const QString search = unique("code", t.code) ? t.code : unique("fullname", t.name) ? t.name : QString();
      if (search.isEmpty()) continue;
      // a free line; the lines filled before are never written over
      int row = -1;
      for (int r = 0; r < RowCount() && row < 0; ++r)
        if (!Lines().HasGoods(r)) row = r;
      if (row < 0) {
        row = RowCount();
        SetRowCount(row + 1);
      }
      SetFocusedRow(row);
      if (!GoodsEntry().pick || !GoodsEntry().pick(*this, search) || !Lines().HasGoods(row)) continue;  // not picked: skipped
      Lines().SetCell(QStringLiteral("ph"), row, Value(t.ph));
      Lines().SetCell(QStringLiteral("outdate"), row, Value(t.outDate));
      Lines().SetCell(QStringLiteral("qty"), row, Value(t.qty));
      Lines().SetCell(QStringLiteral("Price"), row, Value(t.price));
      CalcRow(QStringLiteral("qty"), row);  // the amount and the auxiliary quantities
      Modified = true;
      ++written;
      StepProgress(100.0 * written / double(rows.size()));
    }
  } catch (const Error& e) {
    ShowInfo(kTip, e.message(), this);
  }
  return written;
}

}  // namespace tovrin
