#include "client/queries/finance/TfrmQBusinessStatus.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/shell/Dispatcher.h"
#include "client/common/shell/ModuleRegistry.h"
#include "client/queries/finance/TfrmSelectFinance.h"
#include "common/Error.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin::queries {

namespace {
constexpr int kBankRightsOption = 2004;

struct StatusColumn {
  const char* caption;
  const char* field;
  int width;
  bool firstBand;  // band 0 on the annual and monthly pages
};
const StatusColumn kFigures[] = {
    {"[%SUM%M%]总收入", "zsr", 70, true},          {"[%SUM%M%]总支出", "zzc", 70, true},
    {"[%SUM%M%]净利润", "jlr", 70, true},          {"[%SUM%Q%]销售数量", "xsqty", 70, false},
    {"[%SUM%M%]销售金额", "xstotal", 70, false},   {"[%SUM%Q%]销售退货数量", "xsthQty", 70, false},
    {"[%SUM%M%]销售退货金额", "xsthTotal", 70, false}, {"[%SUM%Q%]进货数量", "jhQty", 70, false},
    {"[%SUM%M%]进货金额", "jhTotal", 70, false},   {"[%SUM%Q%]进货退货数量", "jhthQty", 70, false},
    {"[%SUM%M%]进货退货金额", "jhthTotal", 70, false}, {"[%SUM%M%]现金收款", "xjsk", 70, false},
    {"[%SUM%M%]现金付款", "xjfk", 70, false},      {"[%M%]当前现金结余", "xjTotal", 70, false},
    {"[%SUM%M%]银行收款", "yhsk", 70, false},      {"[%SUM%M%]银行付款", "yhfk", 70, false},
    {"[%M%]当期银行结余", "yhTotal", 70, false},   {"[%SUM%M%]应收账款", "yszk", 70, false},
    {"[%SUM%M%]应付账款", "yfzk", 70, false},      {"[%SUM%M%]费用", "fyTotal", 70, false},
    {"[%SUM%M%]销售收入", "xssrTotal", 70, false}, {"[%SUM%M%]销售成本", "xsCostTotal", 70, false},
    {"[%SUM%M%]销售毛利", "xsmlTotal", 70, false}, {"[%T%]销售毛利率%", "mll", 150, false},
    {"[%T%]净利率%", "jll", 70, false},
};
}  // namespace

TfrmQBusinessStatus::TfrmQBusinessStatus(StatusKind kind, QWidget* parent) : TfrmQPage(parent), kind_(kind) { Create(); }

TfrmQBusinessStatus::~TfrmQBusinessStatus() { delete dialog_; }

PageFeatureSet TfrmQBusinessStatus::GetPageFeatures() const {
  return FeaturesFromHalves(kind_ == StatusKind::Day ? 0x0602000F : 0x0502000F, 0);
}

void TfrmQBusinessStatus::FormCreate() {
  TfrmQPage::FormCreate();
  const StatusDecl& d = StatusPage(kind_);
  dialog_ = new TfrmSelectFinance(StatusDialog(kind_));
  SetPrintRight(QStringLiteral("01"));
  AddStripLabel(QStringLiteral("lbDate"), d.dateCaption);
  AddStripLabel(QStringLiteral("lbwldw"), QStringLiteral("往来单位："));
  AddStripLabel(QStringLiteral("lbsp"), QStringLiteral("商品全名："));
  AddStripLabel(QStringLiteral("lbzy"), QStringLiteral("职员全名："));
  AddStripLabel(QStringLiteral("lbbm"), QStringLiteral("部门全名："));
  strip()->addStretch();
  if (kind_ == StatusKind::Day) {
    cbred_ = AddStripCombo(QStringLiteral("cbred"), QStringLiteral("过滤红冲"),
                           {QStringLiteral("全部显示"), QStringLiteral("不显示红冲单据")});
    cbred_->SetItemIndex(1);
    connect(cbred_->comboBox(), &QComboBox::currentIndexChanged, this, [this](int i) {
      if (Activated()) RunQuery(false);
      StoreComboIndex(QStringLiteral("cbredItemIndex"), i);
    });
  }
  connect(Tool(QStringLiteral("btnRefurbish")), &QAction::triggered, this, [this] { RunQuery(false); });
  connect(Tool(QStringLiteral("btnQuery")), &QAction::triggered, this, [this] { RunQuery(true); });
  connect(Tool(QStringLiteral("btnQList")), &QAction::triggered, this, [this] { btnQListClick(Tool("btnQList")); });
  connect(Tool(QStringLiteral("btnBill")), &QAction::triggered, this, [this] { btnBillClick(Tool("btnBill")); });
  PrepareGrid(kind_ == StatusKind::Day);
  BandedGrid* g = CurrentGrid();
  g->setHeaderSorting(false);
  g->beginUpdate();
  if (kind_ == StatusKind::Day) {
    AddColumn(QStringLiteral("isred"), QStringLiteral("isred"), false, 0, 0);
    AddColumn(QStringLiteral("[]id"), QStringLiteral("id"), false, 0, 0);
    AddColumn(QStringLiteral("[]djtype"), QStringLiteral("djtype"), false, 0, 0);
    AddColumn(QStringLiteral("[]dw_id"), QStringLiteral("dw_id"), false, 0, 0);
    AddDeclaredColumn({d.rowCaption, d.rowKey, 150}, 0);
    AddPartnerColumns(1);
    AddDeclaredColumn({QStringLiteral("摘要"), QStringLiteral("summery")}, 1);
  } else {
    AddDeclaredColumn({d.rowCaption, d.rowKey, 100}, 0);
  }
  for (const StatusColumn& c : kFigures)
    AddDeclaredColumn({QString::fromUtf8(c.caption), QLatin1String(c.field), c.width},
                      kind_ != StatusKind::Day && c.firstBand ? 0 : 1);
  g->endUpdate();
  connect(g, &BandedGrid::cellDoubleClicked, this, [this](int, const QString&) {
    if (kind_ == StatusKind::Day)
      btnBillClick();
    else
      btnQListClick();
  });
  LoadGridLayout();
}

StatusConditions TfrmQBusinessStatus::Conditions() const {
  StatusConditions c;
  c.year = dialog_->Year();
  c.month = dialog_->Month();
  c.day = dialog_->Day();
  c.noEmpty = dialog_->NoEmpty();
  c.redIndex = cbred_ ? cbred_->ItemIndex() : 1;
  c.keys = dialog_->Keys();
  c.fragments = dialog_->Fragments();
  return c;
}

bool TfrmQBusinessStatus::RunQuery(bool showDialog) {
  if (showDialog) {
    if (!dialog_->Execute(this)) return false;
  } else if (kind_ != StatusKind::Year) {
    // the daily and monthly pages follow the pickers; the annual page sends the last OK's fragments
    dialog_->BuildFragments();
  }
  const StatusDecl& d = StatusPage(kind_);
  const StatusConditions c = Conditions();
  SetLabelText(QStringLiteral("lbDate"), StatusPeriodText(kind_, c));
  SetLabelText(QStringLiteral("lbwldw"), dialog_->Shown(Dim::Partner, QStringLiteral("全部单位")));
  SetLabelText(QStringLiteral("lbzy"), dialog_->Shown(Dim::Employee, QStringLiteral("全部职员")));
  SetLabelText(QStringLiteral("lbbm"), dialog_->Shown(Dim::Department, QStringLiteral("全部部门")));
  SetLabelText(QStringLiteral("lbsp"), dialog_->Shown(Dim::Goods, QStringLiteral("全部商品")));
  Params() = StatusParams(kind_, c, GetOperatorId());
  const int focused = GetFocusedRow();
  if (!Fetch(d.proc, Params())) return true;
  BandedGrid* g = CurrentGrid();
  g->insertRow(0);
  SetCellValue(d.rowKey, 0, Value(QStringLiteral("上期结余")));
  Money cash, bank;
  try {
    dmMain().ExecQuery(StatusOpeningSql(StatusPeriodDate(kind_, c), c.keys,
                                        RightsOperator(Sys().SysOption(kBankRightsOption), IsAdmin(), GetOperatorId())),
                       cdsBaseTemp());
    if (!cdsBaseTemp().isEmpty()) {
      cdsBaseTemp().first();
      cash = cdsBaseTemp().fieldByName(QStringLiteral("xjtotal")).asMoney();
      bank = cdsBaseTemp().fieldByName(QStringLiteral("yhtotal")).asMoney();
    }
  } catch (const Error& e) {
    // without the opening balances no balance is run forward: the rows stay as the server sent them
    ShowInfo(kFinanceTip, e.message(), this);
    return true;
  }
  std::vector<StatusRow> rows;
  auto money = [this](const char* f, int r) { return GetCellValue(QLatin1String(f), r).toMoney(); };
  auto number = [this](const char* f, int r) { return GetCellValue(QLatin1String(f), r).toDouble(); };
  for (int r = 1; r < RowCount(); ++r)
    rows.push_back({money("xjsk", r), money("xjfk", r), money("yhsk", r), money("yhfk", r), number("xssrTotal", r),
                    number("xsmlTotal", r), number("zsr", r), number("jlr", r)});
  const std::vector<StatusCells> cells = StatusRunning(cash, bank, rows);
  g->beginUpdate();
  for (int r = 0; r < int(cells.size()) && r < RowCount(); ++r) {
    const StatusCells& s = cells[size_t(r)];
    if (s.xjTotal) SetCellValue(QStringLiteral("xjTotal"), r, Value(*s.xjTotal));
    if (s.yhTotal) SetCellValue(QStringLiteral("yhTotal"), r, Value(*s.yhTotal));
    if (s.mll) SetCellValue(QStringLiteral("mll"), r, Value(*s.mll));
    if (s.jll) SetCellValue(QStringLiteral("jll"), r, Value(*s.jll));
  }
  g->endUpdate();
  if (focused >= 0 && focused < RowCount()) SetFocusedRow(focused);
  if (kind_ != StatusKind::Day) Tool(QStringLiteral("btnExit"))->setText(QStringLiteral("退出(&C)"));
  return true;
}

TfrmQBusinessStatus* TfrmQBusinessStatus::btnQListClick(QAction* sender) {
  QAction* list = Tool(QStringLiteral("btnQList"));
  if (kind_ == StatusKind::Day || (sender && (!list->isVisible() || !list->isEnabled()))) return nullptr;
  if (!list->isVisible() || !list->isEnabled() || RowCount() == 0 || GetFocusedRow() < 0) return nullptr;
  const int row = GetFocusedRow();
  auto* next = new TfrmQBusinessStatus(kind_ == StatusKind::Year ? StatusKind::Month : StatusKind::Day);
  if (kind_ == StatusKind::Year) {
    bool ok = false;
    const int month = int(GetCellValue(QStringLiteral("Month"), row).toInt(&ok));
    if (!ok || month < 1 || month > 12) {
      delete next;
      return nullptr;
    }
    next->dialog_->SetYear(dialog_->Year());
    next->dialog_->SetMonth(month);
    next->dialog_->SetNoEmpty(dialog_->NoEmpty());
  } else {
    const QDate day = QDate::fromString(GetCellValue(QStringLiteral("date"), row).toString().left(10), QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid()) {
      delete next;
      return nullptr;
    }
    next->dialog_->SetDay(day);
  }
  next->dialog_->CopyPickers(*dialog_);
  next->SetOpenedFrom(ModuleCode().isEmpty() ? OpenedFrom() : ModuleCode());
  ShowAsPage(next, next->GetPageTitle());
  if (!next->RunQuery(false)) {
    next->ClosePage();
    return nullptr;
  }
  return next;
}

void TfrmQBusinessStatus::btnBillClick(QAction* sender) {
  QAction* bill = Tool(QStringLiteral("btnBill"));
  if (sender && (!sender->isVisible() || !sender->isEnabled())) return;
  if (RowCount() == 0 || !bill->isVisible() || !bill->isEnabled() || GetFocusedRow() < 0) return;
  const int row = GetFocusedRow();
  const qint64 id = GetCellValue(QStringLiteral("id"), row).toInt();
  if (id > 0) OpenBill(int(GetCellValue(QStringLiteral("djtype"), row).toInt()), id);
}

namespace {
const bool kRegistered = [] {
  for (StatusKind k : {StatusKind::Year, StatusKind::Month, StatusKind::Day}) {
    const StatusDecl& d = StatusPage(k);
    RegisterReport(d.module, d.title, ReportOrder::ShowFirst, [k] { return new TfrmQBusinessStatus(k); },
                   [](QWidget* p) { return static_cast<TfrmQBusinessStatus*>(p)->RunQuery(true); });
  }
  return true;
}();
}  // namespace

}  // namespace tovrin::queries
