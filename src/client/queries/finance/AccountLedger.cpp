#include "client/queries/finance/AccountLedger.h"

#include <QAction>
#include <memory>
#include <QComboBox>
#include <QHBoxLayout>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/dialogs/TfrmSelectDate.h"
#include "client/common/shell/Dispatcher.h"
#include "common/Error.h"
#include "common/Numbers.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin::queries {

namespace {
constexpr int kBankRightsOption = 2004;
constexpr qint64 kAssetClass = 1, kLiabilityClass = 2, kCash = 8, kBank = 9;
}  // namespace

TfrmQKMMX::TfrmQKMMX(QWidget* parent) : TfrmQPage(parent) {
  Create();
  begin_ = Sys().DefaultBeginDate;
  end_ = Sys().DefaultEndDate;
}

void TfrmQKMMX::SetAccount(qint64 id, const QString& text, const LedgerParty& partner, const LedgerParty& employee,
                           const LedgerParty& department) {
  scope_ = {id, partner.id, employee.id, department.id};
  accountText_ = text;
  SetLabelText(QStringLiteral("lbkm"), text);
}

void TfrmQKMMX::FormCreate() {
  TfrmQPage::FormCreate();
  AddStripLabel(QStringLiteral("lbDate"), QStringLiteral("查询时间："));
  AddStripLabel(QStringLiteral("lbkm"), QStringLiteral("会计科目："));
  AddStripLabel(QStringLiteral("lbye"), QStringLiteral("此前余额："));
  strip()->addStretch();
  cbred_ = AddStripCombo(QStringLiteral("cbred"), QStringLiteral("过滤红冲"), {QStringLiteral("全部显示"), QStringLiteral("不显示红冲单据")});
  cborderby_ = AddStripCombo(QStringLiteral("cborderby"), QStringLiteral("排序选项"),
                             {QStringLiteral("按过账日期排序"), QStringLiteral("按制单日期排序")});
  cbred_->SetItemIndex(0);
  cborderby_->SetItemIndex(0);
  for (auto [combo, key] : {std::pair{cbred_, "cbredItemIndex"}, std::pair{cborderby_, "cborderbyItemIndex"}}) {
    const QString k = QLatin1String(key);
    connect(combo->comboBox(), &QComboBox::currentIndexChanged, this, [this, k](int i) {
      if (Activated()) RunQuery(false);
      StoreComboIndex(k, i);
    });
  }
  connect(Tool(QStringLiteral("btnRefurbish")), &QAction::triggered, this, [this] { RunQuery(false); });
  connect(Tool(QStringLiteral("btnBill")), &QAction::triggered, this, [this] { btnBillClick(Tool("btnBill")); });
  SetPrintRight(QStringLiteral("02"));
  PrepareGrid(true);
  BandedGrid* g = CurrentGrid();
  g->setHeaderSorting(false);
  g->setFilterRowVisible(false);
  g->beginUpdate();
  for (const char* key : {"isred", "djType", "id"}) AddColumn(QLatin1String(key), QLatin1String(key), false, 0, 0);
  AddDeclaredColumn({QStringLiteral("单据编号"), QStringLiteral("code"), 140}, 0);
  AddDeclaredColumn({QStringLiteral("制单日期"), QStringLiteral("date")}, 1);
  AddDeclaredColumn({QStringLiteral("单据类型"), QStringLiteral("dj_Caption")}, 1);
  AddDeclaredColumn({QStringLiteral("摘要"), QStringLiteral("summery")}, 1);
  AddDeclaredColumn({QStringLiteral("附加说明"), QStringLiteral("comment")}, 1);
  auto caption = [](const QString& kind, const char* code) { return Sys().BaseFieldCaption(kind + QLatin1String(code)); };
  AddDeclaredColumn({caption(FieldKind::Employee, "22"), QStringLiteral("zyCode")}, 1);
  AddDeclaredColumn({caption(FieldKind::Employee, "21"), QStringLiteral("zyName")}, 1);
  AddDeclaredColumn({caption(FieldKind::Account, "22"), QStringLiteral("kmcode")}, 1);
  AddDeclaredColumn({caption(FieldKind::Account, "21"), QStringLiteral("kmName")}, 1);
  AddDeclaredColumn({QStringLiteral("[%SUM%M%]增加金额"), QStringLiteral("dbtotal")}, 1);
  AddDeclaredColumn({QStringLiteral("[%SUM%M%]减少金额"), QStringLiteral("Lendtotal")}, 1);
  AddDeclaredColumn({QStringLiteral("[%M%]余额"), QStringLiteral("total")}, 1);
  g->endUpdate();
  connect(g, &BandedGrid::cellDoubleClicked, this, [this](int, const QString&) { btnBillClick(); });
  LoadGridLayout();
}

void TfrmQKMMX::showEvent(QShowEvent* e) {
  TfrmQPage::showEvent(e);
  if (shownOnce_) return;
  shownOnce_ = true;
  SetLabelText(QStringLiteral("lbkm"), accountText_);
  Tool(QStringLiteral("btnBill"))->setVisible(HasPageRight(QStringLiteral("01"), QStringLiteral("查看单据")));
}

bool TfrmQKMMX::RunQuery(bool showDialog) {
  dmMain().ExecQuery(kInterfaceAccountsSql, cdsBaseTemp());
  if (!cdsBaseTemp().isEmpty()) {
    cdsBaseTemp().first();
    for (const char* f : {"ysTotal", "yfTotal", "yushouTotal", "yufuTotal"})
      if (cdsBaseTemp().fieldByName(QLatin1String(f)).asInteger() == scope_.account) {
        ShowInfo(kFinanceTip, QStringLiteral("此科目只能和单位应收应付结合查询！"), this);
        return false;
      }
  }
  if (showDialog && !SelectDateRange(begin_, end_, QStringLiteral("查询条件"), QStringLiteral("查询条件"), this)) return false;
  SetLabelText(QStringLiteral("lbDate"), begin_ + QStringLiteral(" 至 ") + end_);
  Params() = AccountLedgerParams(scope_, cbred_->ItemIndex(), cborderby_->ItemIndex(), begin_, end_, GetOperatorId());
  const bool cashOrBank = scope_.account == kCash || scope_.account == kBank;
  const QString op = cashOrBank ? RightsOperator(Sys().SysOption(kBankRightsOption), IsAdmin(), GetOperatorId())
                                : QStringLiteral("0");
  dmMain().ExecQuery(AccountOpeningSql(scope_, begin_, op), cdsBaseTemp());
  opening_ = Money();
  if (!cdsBaseTemp().isEmpty()) {
    cdsBaseTemp().first();
    opening_ = Money::fromDouble(cdsBaseTemp().fieldByName(QStringLiteral("total")).asFloat());
  }
  SetLabelText(QStringLiteral("lbye"), FloatToStr(opening_.toDouble()));
  if (ThjLabeledLabel* l = Label(QStringLiteral("lbye")))
    l->setVisible(scope_.account != kAssetClass && scope_.account != kLiabilityClass);
  const int focused = GetFocusedRow();
  // no progress window and no emptying first; a failure reaches the caller
  ParamList send = Params();
  dmMain().ExecProcQuery(QStringLiteral("PX_Get_KMMXZ"), send, cdsx());
  LoadDatasetToGrid(cdsx(), true);
  std::vector<Money> moves;
  for (int r = 0; r < RowCount(); ++r) moves.push_back(GetCellValue(QStringLiteral("total"), r).toMoney());
  const std::vector<LedgerCells> cells = AccountRunning(opening_, moves);
  BandedGrid* g = CurrentGrid();
  g->beginUpdate();
  for (int r = 0; r < int(cells.size()); ++r) {
    const LedgerCells& c = cells[size_t(r)];
    if (c.increase) SetCellValue(QStringLiteral("dbtotal"), r, Value(*c.increase));
    if (c.decrease) SetCellValue(QStringLiteral("Lendtotal"), r, Value(*c.decrease));
    SetCellValue(QStringLiteral("total"), r, Value(c.balance));
  }
  g->endUpdate();
  if (focused >= 0 && focused < RowCount()) SetFocusedRow(focused);
  return true;
}

void TfrmQKMMX::btnBillClick(QAction* sender) { OpenFocusedDocument(sender); }

TfrmQKMMX* OpenAccountLedger(qint64 accountId, const QString& accountText, bool showDialog, const LedgerParty& partner,
                             const LedgerParty& employee, const LedgerParty& department) {
  auto page = std::make_unique<TfrmQKMMX>();
  page->SetAccount(accountId, accountText, partner, employee, department);
  // a failure of the query passes to the caller; the page is not shown
  if (!page->RunQuery(showDialog)) return nullptr;
  TfrmQKMMX* shown = page.release();
  TfrmQPage::ShowAsPage(shown, shown->GetPageTitle());
  return shown;
}

}  // namespace tovrin::queries
