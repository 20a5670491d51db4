#include "client/queries/arap/Settlement.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/BillTypes.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "common/Error.h"
#include "client/common/shell/Dispatcher.h"
#include "client/common/shell/ModuleRegistry.h"
#include "client/queries/arap/Overdue.h"
#include "common/Numbers.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin::queries {

std::vector<int> SettlementTypes(bool request) {
  std::vector<int> t = {5, 6, 7, 1, 2, 3, 40, 37, 44, 46, 29, 28, 30, 31, 18, 19, 23, 25, 55};
  if (request) t.push_back(66);
  return t;
}

QString SettlementTypesSql() {
  QString sql = QStringLiteral("select * from sysdjb where id in (");
  for (int t : SettlementTypes(false)) sql += QString::number(t) + u',';
  return sql + QStringLiteral(" 0)");
}

ParamList SettlementParams(int stateFilter, const QString& docCode, int type, const QString& partnerKey,
                           const QString& employeeKey, const QString& departmentKey, const QString& begin,
                           const QString& end, const QString& operatorId) {
  const QString op = QStringLiteral(";czy_id=") + operatorId;
  ParamList p;
  p.setValue(QStringLiteral("filter"),
             QStringLiteral(";djFilter=%1;djcode=").arg(stateFilter) + escapeValue(docCode));
  p.setValue(QStringLiteral("wldwStr"), op + PickerFragment(partnerKey));
  p.setValue(QStringLiteral("zyStr"), op + PickerFragment(employeeKey));
  p.setValue(QStringLiteral("ckStr"), op);
  p.setValue(QStringLiteral("bmStr"), op + PickerFragment(departmentKey));
  p.setValue(QStringLiteral("kmStr"), op);
  p.setValue(QStringLiteral("GoodsStr"), op);
  QString types;
  if (type > 0) {
    types = QStringLiteral("(%1)").arg(type);
  } else {
    types = QStringLiteral("(");
    for (int t : SettlementTypes(true)) types += QString::number(t) + u',';
    types += QStringLiteral(" 0)");
  }
  p.setValue(QStringLiteral("djStr"), types);
  p.setValue(QStringLiteral("BeginDate"), begin);
  p.setValue(QStringLiteral("EndDate"), end);
  return p;
}

SettlementBalance SettlementBalances(const std::vector<SettlementRow>& rows) {
  SettlementBalance out;
  qint64 group = 0;
  Money running;
  for (const SettlementRow& r : rows) {
    if (r.sId != group) {
      out.total += r.total;
      out.balance += r.ye;
      out.ye.push_back(r.sId != 0 ? std::optional<Money>(r.ye) : std::nullopt);
      group = r.sId;
      running = r.total;
    } else {
      running -= r.total;
      out.ye.push_back(running);
    }
  }
  return out;
}

TfrmQADJSCX::TfrmQADJSCX(QWidget* parent) : TfrmQPage(parent) { Create(); }

TfrmQADJSCX::~TfrmQADJSCX() { delete dialog_; }

void TfrmQADJSCX::FormCreate() {
  TfrmQPage::FormCreate();
  dialog_ = new TfrmSelectItems_WL1(2);
  AddStripLabel(QStringLiteral("lbDate"), QStringLiteral("查询时间："));
  AddStripLabel(QStringLiteral("lbwldw"), QStringLiteral("往来单位："));
  AddStripLabel(QStringLiteral("lbzy"), QStringLiteral("经手人："));
  AddStripLabel(QStringLiteral("lbbm"), QStringLiteral("部门："));
  strip()->addStretch();
  cbdjType_ = AddStripCombo(QStringLiteral("cbdjType"), QStringLiteral("单据类型"), {});
  cbdjType_->AddItem(QStringLiteral("所有单据"), 0);
  // the types as the server's document table names them (an account set
  // whose table is still empty: the program's own type table)
  try {
    dmMain().ExecQuery(SettlementTypesSql(), cdsBaseTemp());
    for (cdsBaseTemp().first(); !cdsBaseTemp().eof(); cdsBaseTemp().next())
      cbdjType_->AddItem(cdsBaseTemp().fieldByName(QStringLiteral("name")).asString(),
                         int(cdsBaseTemp().fieldByName(QStringLiteral("id")).asInteger()));
  } catch (const Error& e) {
    ShowInfo(QStringLiteral("提示"), e.message(), this);
  }
  if (cbdjType_->comboBox()->count() == 1)
    for (int t : SettlementTypes(false)) cbdjType_->AddItem(BillTypes().caption(t), t);
  cbdjType_->SetItemIndex(0);
  cbFilter_ = AddStripCombo(QStringLiteral("cbFilter"), QStringLiteral("单据过滤"), {});
  cbFilter_->AddItem(QStringLiteral("全部显示"), 0);
  cbFilter_->AddItem(QStringLiteral("只显示已经完成单据"), 1);
  cbFilter_->AddItem(QStringLiteral("只显示未完成单据"), 2);
  cbFilter_->SetItemIndex(0);
  for (ThjLabeledComboBox* c : {cbdjType_, cbFilter_})
    connect(c->comboBox(), &QComboBox::currentIndexChanged, this, [this](int) {
      if (Activated()) RunQuery(false);
    });
  connect(Tool(QStringLiteral("btnRefurbish")), &QAction::triggered, this, [this] { RunQuery(false); });
  connect(Tool(QStringLiteral("btnQuery")), &QAction::triggered, this, [this] { RunQuery(true); });
  connect(Tool(QStringLiteral("btnBill")), &QAction::triggered, this, [this] { btnBillClick(Tool("btnBill")); });
  PrepareGrid(false);  // its first column is the type: no red rows
  BandedGrid* g = CurrentGrid();
  g->setHeaderSorting(false);
  g->beginUpdate();
  for (const char* key : {"djType", "id", "s_id"}) AddColumn(QLatin1String(key), QLatin1String(key), false, 0, 0);
  AddDeclaredColumn({QStringLiteral("单据类型"), QStringLiteral("dj_Caption")}, 0);
  AddDeclaredColumn({QStringLiteral("单据编号"), QStringLiteral("code"), 140}, 0);
  AddDeclaredColumn({QStringLiteral("制单日期"), QStringLiteral("date")}, 1);
  AddDeclaredColumn({QStringLiteral("收付款日期"), QStringLiteral("sfkdate")}, 1);
  AddDeclaredColumn({QStringLiteral("摘要"), QStringLiteral("summery")}, 1);
  AddPartnerColumns(1);
  AddEmployeeColumns(1);
  AddDeclaredColumn({QStringLiteral("[%M%]金额"), QStringLiteral("Total")}, 1);
  AddDeclaredColumn({QStringLiteral("[%M%]余额"), QStringLiteral("ye")}, 1);
  g->endUpdate();
  connect(g, &BandedGrid::cellDoubleClicked, this, [this](int, const QString&) { btnBillClick(); });
  LoadGridLayout();
}

void TfrmQADJSCX::showEvent(QShowEvent* e) {
  TfrmQPage::showEvent(e);
  if (shownOnce_) return;
  shownOnce_ = true;
  Tool(QStringLiteral("btnPrint"))->setVisible(HasPageRight(QStringLiteral("01"), QStringLiteral("打印")));
}

bool TfrmQADJSCX::RunQuery(bool showDialog) {
  if (showDialog && !dialog_->Execute(this)) return false;
  auto shown = [](ThjLabeledButtonEdit* e, const QString& all) {
    return e->KeyText().toLongLong() > 0 ? e->DisplayText() : all;
  };
  SetLabelText(QStringLiteral("lbDate"), dialog_->BeginDate() + QStringLiteral(" 至 ") + dialog_->CutOff());
  SetLabelText(QStringLiteral("lbwldw"), shown(dialog_->Partner(), QStringLiteral("全部单位")));
  SetLabelText(QStringLiteral("lbzy"), shown(dialog_->Employee(), QStringLiteral("全部职员")));
  SetLabelText(QStringLiteral("lbbm"), shown(dialog_->Department(), QStringLiteral("全部部门")));
  Params() = SettlementParams(cbFilter_->ItemObject(), dialog_->DocCode(), cbdjType_->ItemObject(),
                              dialog_->Confirmed().partner, dialog_->Confirmed().employee, dialog_->Confirmed().department,
                              dialog_->BeginDate(), dialog_->CutOff(), GetOperatorId());
  const int focused = GetFocusedRow();
  if (!Fetch(QStringLiteral("PX_Get_ADJSCX"), Params())) return true;
  std::vector<SettlementRow> rows;
  auto money = [this](const char* f, int r) { return Money::fromDouble(GetCellValue(QLatin1String(f), r).toDouble()); };
  for (int r = 0; r < RowCount(); ++r)
    rows.push_back({GetCellValue(QStringLiteral("s_id"), r).toInt(), money("Total", r), money("ye", r)});
  const SettlementBalance b = SettlementBalances(rows);
  BandedGrid* g = CurrentGrid();
  g->beginUpdate();
  for (int r = 0; r < int(rows.size()); ++r)
    if (b.ye[size_t(r)]) SetCellValue(QStringLiteral("ye"), r, Value(RoundMoney(b.ye[size_t(r)]->toDouble())));
  const int last = RowCount();
  SetRowCount(last + 1);
  SetCellValue(QStringLiteral("id"), last, Value(int64_t(-1)));
  SetCellValue(QStringLiteral("dj_Caption"), last, Value(QStringLiteral("合计")));
  SetCellValue(QStringLiteral("Total"), last, Value(RoundMoney(b.total.toDouble())));
  SetCellValue(QStringLiteral("ye"), last, Value(RoundMoney(b.balance.toDouble())));
  g->endUpdate();
  if (focused >= 0 && focused < RowCount()) SetFocusedRow(focused);
  return true;
}

void TfrmQADJSCX::btnBillClick(QAction* sender) { OpenFocusedDocument(sender); }

namespace {
const bool kRegistered = [] {
  RegisterReport(kSettlementModule, QStringLiteral("按单结算查询"), ReportOrder::ShowFirst, [] { return new TfrmQADJSCX; },
                 [](QWidget* p) { return static_cast<TfrmQADJSCX*>(p)->RunQuery(true); });
  return true;
}();
}  // namespace

}  // namespace tovrin::queries
