#include "client/queries/TfrmQDocList.h"

#include <QCheckBox>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QScopeGuard>
#include <QTableView>
#include <algorithm>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/BillTypes.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/dialogs/TfrmSelectDate.h"
#include "client/bills/extras/BillNavigation.h"
#include "client/common/shell/Dispatcher.h"
#include "client/common/shell/ModuleRegistry.h"
#include "client/queries/TfrmSelectItems_Other1.h"
#include "common/AppDir.h"
#include "common/Error.h"
#include "common/IniFile.h"
#include "common/Money.h"
#include "platform/grid/BandedGrid.h"
#include "platform/grid/GridModel.h"

namespace tovrin::queries {

namespace {
const QString kTip = QStringLiteral("提示");
const QString kAllTypes = QStringLiteral("[全部单据]");
const QString kDeleteDraftProc = QStringLiteral("P_JXC_DJ_DelDraft");
const QString kClientSection = QStringLiteral("_CLIENT_");
// the drafts page's state filter and advanced-query box: left edges this far from the page's right edge
constexpr int kDraftStatesFromRight = 335, kDraftBoxFromRight = 515, kDraftBoxAloneFromRight = 315;
}  // namespace

TfrmQDocList::TfrmQDocList(const DocListDecl& decl, QWidget* parent) : TfrmQPage(parent), decl_(decl) { Create(); }

TfrmQDocList::~TfrmQDocList() { delete advanced_; }

void TfrmQDocList::FormCreate() {
  TfrmQPage::FormCreate();
  const QDate login = Sys().LoginDate;
  begin_ = login.addDays(-30).toString(QStringLiteral("yyyy-MM-dd"));
  end_ = login.toString(QStringLiteral("yyyy-MM-dd"));
  AddStripLabel(QStringLiteral("lbDate"), QStringLiteral("查询时间："));
  // the drafts page: the type after the range, the state filter and the box placed by the page's width
  if (decl_.drafts) cbdjType_ = AddStripCombo(QStringLiteral("cbdjType"), QStringLiteral("单据类型"), {});
  strip()->addStretch();
  combo_ = AddStripCombo(decl_.comboName, decl_.comboCaption, decl_.comboItems);
  int index = decl_.comboDefault;
  if (decl_.comboStored)
    index = int(ConfigIni().readInteger(decl_.title, QStringLiteral("%1ItemIndex").arg(decl_.comboName), index));
  combo_->SetItemIndex(index);
  if (!decl_.drafts) cbdjType_ = AddStripCombo(QStringLiteral("cbdjType"), QStringLiteral("单据类型"), {});
  cbgjcx_ = new QCheckBox(QStringLiteral("先启用高级查询"), panBillTitle());
  cbgjcx_->setObjectName(QStringLiteral("cbgjcx"));
  advancedMode_ = ConfigIni().readString(kClientSection, decl_.advancedKey, QStringLiteral("0")) == QLatin1String("1");
  cbgjcx_->setChecked(advancedMode_);
  if (decl_.drafts) {
    strip()->removeWidget(combo_);
    combo_->adjustSize();
    cbgjcx_->adjustSize();
    // what the two take on the right stays free of the strip's own controls
    strip()->addSpacing(kDraftBoxFromRight);
  } else {
    strip()->addWidget(cbgjcx_);
  }
  fillTypes();
  connect(combo_->comboBox(), &QComboBox::currentIndexChanged, this, [this](int i) {
    if (!Activated()) return;
    RunQuery(false);
    if (decl_.comboStored) StoreComboIndex(QStringLiteral("%1ItemIndex").arg(decl_.comboName), i);
  });
  connect(cbdjType_->comboBox(), &QComboBox::currentIndexChanged, this, [this](int) {
    if (filling_ || !Activated()) return;
    SetupColumns();
    RunQuery(false);
  });
  connect(Tool(QStringLiteral("btnRefurbish")), &QAction::triggered, this, [this] { RunQuery(false); });
  connect(Tool(QStringLiteral("btnQuery")), &QAction::triggered, this, [this] { RunQuery(true); });
  connect(Tool(QStringLiteral("btnBill")), &QAction::triggered, this, [this] { btnBillClick(); });
  connect(Tool(QStringLiteral("btnDel")), &QAction::triggered, this, [this] { btnDelClick(); });
  for (const DocAction& a : DocListActions(decl_))
    if (QAction* tool = Tool(a.tool))
      connect(tool, &QAction::triggered, this, [this, tool, &a] {
        if (tool->isVisible() && tool->isEnabled() && RowCount() > 0) a.run(*this);
      });
  requery_.setSingleShot(true);
  requery_.setInterval(1000);
  connect(&requery_, &QTimer::timeout, this, [this] {
    // never inside a query of the page's own (its progress window lets timers
    // run) or under a dialog the operator answers: the list it would empty
    // is still being read; it waits until both are over
    if (!isVisible()) return;  // closed or put away: it queries when it comes back
    if (querying_ || QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
      requery_.start();
      return;
    }
    RunQuery(false);
  });
  PrepareGrid(true);
  if (!decl_.drafts) {
    // the red-word copy in red, the document it reversed in the active
    // caption colour; the copy is known by its isredword whether or not the
    // answer marks it reversed as well
    GridModel* m = CurrentGrid()->model();
    CurrentGrid()->setRowStyle([m](int record) {
      const int red = m->columnIndex(QStringLiteral("isred")), word = m->columnIndex(QStringLiteral("isredword"));
      if (word >= 0 && m->value(record, word).toInt() > 0) return RedRowStyle();
      if (red < 0 || m->value(record, red).toInt() <= 0) return GridRowStyle{};
      return GridRowStyle{QApplication::palette().color(QPalette::Active, QPalette::Highlight), QColor(), false};
    });
  }
  AllowRowSelection();
  SetupColumns();
  connect(CurrentGrid(), &BandedGrid::cellDoubleClicked, this, [this](int, const QString&) { btnBillClick(); });
}

void TfrmQDocList::showEvent(QShowEvent* e) {
  TfrmQPage::showEvent(e);
  if (shownOnce_) return;
  shownOnce_ = true;
  Tool(QStringLiteral("btnQuery"))->setText(QStringLiteral("高级查询"));
  if (decl_.drafts) {
    Tool(QStringLiteral("btnDel"))->setText(QStringLiteral("删除草稿"));
    Tool(QStringLiteral("btnDel"))->setVisible(HasPageRight(QStringLiteral("01"), QStringLiteral("删除草稿")));
    Tool(QStringLiteral("btnBill"))->setText(QStringLiteral("修改单据"));
    Tool(QStringLiteral("btnBillSave"))->setText(QStringLiteral("批量过账"));
    Tool(QStringLiteral("btnBillSave"))->setVisible(HasPageRight(QStringLiteral("02"), QStringLiteral("批量过账")));
  } else {
    Tool(QStringLiteral("btnPrint"))->setVisible(HasPageRight(QStringLiteral("03"), QStringLiteral("打印")));
  }
  for (const DocAction& a : DocListActions(decl_)) {
    QAction* tool = Tool(a.tool);
    if (!tool) continue;
    if (!a.caption.isEmpty()) tool->setText(a.caption);
    tool->setVisible((a.right.isEmpty() || HasPageRight(a.right, a.rightCaption)) &&
                     (a.option == 0 || Sys().SysOption(a.option)));
  }
}

void TfrmQDocList::FormActivate() {
  const bool again = Activated();
  // the approval states filter only where approvals are in use
  if (decl_.drafts) placeDraftCombos();
  TfrmQPage::FormActivate();
  // documents saved elsewhere meanwhile: the list again, a second later
  TSysSettings& s = Sys();
  if (again && ((decl_.drafts && s.DraftChangeState == 2) || (!decl_.drafts && s.SavedBillCount > 0))) requery_.start();
}

void TfrmQDocList::resizeEvent(QResizeEvent* e) {
  TfrmQPage::resizeEvent(e);
  if (decl_.drafts && combo_) placeDraftCombos();
}

void TfrmQDocList::placeDraftCombos() {
  const bool states = Sys().ApprovalInUse;
  combo_->setVisible(states);
  // left edges at the page's width less 335 (the states) and less 515 or,
  // without the states, 315 (the box), in the strip's own coordinates
  const int left = panBillTitle()->mapTo(this, QPoint(0, 0)).x();
  auto place = [this, left](QWidget* w, int fromRight) {
    w->move(width() - fromRight - left, std::max(0, (panBillTitle()->height() - w->height()) / 2));
    w->raise();
  };
  if (states) place(combo_, kDraftStatesFromRight);
  place(cbgjcx_, states ? kDraftBoxFromRight : kDraftBoxAloneFromRight);
}

void TfrmQDocList::fillTypes() {
  filling_ = true;
  cbdjType_->ClearItems();
  cbdjType_->AddItem(kAllTypes, 0);
  try {
    DataSet ds;
    dmMain().ExecQuery(QStringLiteral("SELECT DISTINCT djType FROM djindex WHERE dj_state <> 0 ORDER BY djType"), ds);
    for (ds.first(); !ds.eof(); ds.next()) {
      const int t = int(ds.field(0).asInteger());
      const QString caption = BillTypes().caption(t);
      if (!caption.isEmpty()) cbdjType_->AddItem(caption, t);
    }
  } catch (const Error&) {
    // no server yet: the list offers all documents only
  }
  cbdjType_->SetItemIndex(0);
  filling_ = false;
}

int TfrmQDocList::chosenType() const { return cbdjType_->ItemIndex() > 0 ? cbdjType_->ItemObject() : 0; }

void TfrmQDocList::SetupColumns() {
  BandedGrid* g = CurrentGrid();
  g->beginUpdate();
  AddBand(QString(), 1, true);
  AddBand(QStringLiteral("band2"), 500);
  AddGridItems(DocListColumns(decl_, Sys().CostRight(), chosenType(), Sys().ApprovalInUse));
  // once the page is active the filter row follows the smart-filter box
  const QCheckBox* smart = cbqiyongzhinengguolv();
  if (Activated()) g->setFilterRowVisible(smart->isVisible() && smart->isChecked());
  g->endUpdate();
  LoadGridLayout();
}

bool TfrmQDocList::RunQuery(bool showDialog) {
  if (querying_) return false;
  querying_ = true;
  const auto done = qScopeGuard([this] { querying_ = false; });
  const int focused = GetFocusedRow();
  cdsx().close();
  SetRowCount(0);
  TSysSettings& s = Sys();
  if (decl_.drafts) s.DraftChangeState = 0;
  else s.SavedBillCount = 0;
  if (showDialog && !advancedMode_) {
    QString b = begin_, e = end_;
    if (!SelectDateRange(b, e, QStringLiteral("请选择录单日期"), QStringLiteral("录单日期"), this)) return false;
    begin_ = b;
    end_ = e;
    SetupColumns();
  } else if (showDialog) {
    if (!advanced_) advanced_ = new TfrmSelectItems_Other1;
    advanced_->SetBillType(chosenType(), cbdjType_->Text());
    if (!advanced_->Execute(this)) return false;
    // the dialog's type is the page's (added when the list lacks it), without a query of its own
    filling_ = true;
    int index = cbdjType_->comboBox()->findData(advanced_->BillType());
    if (index < 0) {
      cbdjType_->AddItem(advanced_->BillTypeCaption(), advanced_->BillType());
      index = cbdjType_->comboBox()->count() - 1;
    }
    cbdjType_->SetItemIndex(index);
    filling_ = false;
    begin_ = advanced_->BeginDate();
    end_ = advanced_->EndDate();
    fragments_ = advanced_->Fragments();
    SetupColumns();
  }
  SetLabelText(QStringLiteral("lbDate"), begin_ + QStringLiteral(" 至 ") + end_);
  Params() = DocListParams(decl_, combo_->ItemIndex(), chosenType(), begin_, end_, GetOperatorId(), fragments_);
  if (Fetch(QStringLiteral("PX_Get_JYLC"), Params()) && focused >= 0 && focused < RowCount()) SetFocusedRow(focused);
  // the drafts go on with the keyboard in the list
  if (decl_.drafts && Activated() && CurrentGrid()->isVisible()) CurrentGrid()->tableView()->setFocus();
  advancedMode_ = true;
  return true;
}

bool TfrmQDocList::FormCloseQuery() {
  // "先启用高级查询" takes effect when the page is next opened
  ConfigIni().writeString(kClientSection, decl_.advancedKey, cbgjcx_->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
  if (!TfrmQPage::FormCloseQuery()) return false;
  requery_.stop();  // a closing page queries no more
  return true;
}

void TfrmQDocList::btnBillClick() {
  QAction* bill = Tool(QStringLiteral("btnBill"));
  if (RowCount() == 0 || !bill->isVisible() || !bill->isEnabled()) return;
  const int row = GetFocusedRow();
  OpenBill(int(GetCellValue(QStringLiteral("djType"), row).toInt()), GetCellValue(QStringLiteral("id"), row).toInt());
  if (decl_.drafts) Sys().DraftChangeState = 1;
}

void TfrmQDocList::btnBillSaveClick() {
  if (!decl_.drafts) return;
  QAction* bill = Tool(QStringLiteral("btnBill"));
  QAction* post = Tool(QStringLiteral("btnBillSave"));
  if (RowCount() == 0 || !bill->isVisible() || !bill->isEnabled() || !post->isVisible() || post->property("busy").toBool())
    return;
  post->setProperty("busy", true);
  OpenSelected(OpenMode::Post);
  Sys().DraftChangeState = 1;
  RunQuery(false);
  post->setProperty("busy", false);
}

void TfrmQDocList::OpenSelected(OpenMode mode) {
  QAction* bill = Tool(QStringLiteral("btnBill"));
  for (int row : SelectedRecords()) {
    if (RowCount() == 0 || !bill->isVisible() || !bill->isEnabled()) break;
    OpenBill(int(GetCellValue(QStringLiteral("djType"), row).toInt()), GetCellValue(QStringLiteral("id"), row).toInt(),
             false, mode == OpenMode::Post, false, mode == OpenMode::Print, mode == OpenMode::Export);
  }
}

void TfrmQDocList::btnDelClick() {
  QAction* del = Tool(QStringLiteral("btnDel"));
  if (!decl_.drafts || RowCount() == 0 || !del->isVisible() || !del->isEnabled()) return;
  if (AskChoice(QStringLiteral("确定"), QStringLiteral("您确定要删除选中的数据吗？"),
                {QStringLiteral("确定(&O)"), QStringLiteral("取消(&C)")}, 1, this) != 1)
    return;
  ParamList p;
  p.setValue(QStringLiteral("billid"), qint64(GetCellValue(QStringLiteral("id"), GetFocusedRow()).toInt()));
  try {
    // one request: the draft is marked deleted and its virtual stock given
    // back in one server transaction, or nothing happens
    dmMain().ExecProc(kDeleteDraftProc, p);
  } catch (const Error& e) {
    ShowError(QStringLiteral("错误"), QStringLiteral("删除草稿失败：") + e.message(), this);
    return;
  }
  RunQuery(false);
}

}  // namespace tovrin::queries

namespace tovrin::queries {
namespace {
// The two list pages in the menu; the document forms' "查找单据" opens the
// history page of their partner.
const bool kRegistered = [] {
  for (const DocListDecl* d : {&DraftsPage(), &HistoryPage()})
    RegisterReport(d->module, d->title, ReportOrder::ShowFirst, [d] { return new TfrmQDocList(*d); },
                   [](QWidget* p) { return static_cast<TfrmQDocList*>(p)->RunQuery(true); });
  billnav::SetBusinessHistoryOpener([](const QString& partnerFilter) {
    auto* page = new TfrmQDocList(HistoryPage());
    page->SetModuleCode(QString::number(HistoryPage().module));
    page->SetPartnerFilter(partnerFilter);
    TfrmQPage::ShowAsPage(page, page->PageTitle());
    if (page->RunQuery(true)) return true;
    page->ClosePage();
    return false;
  });
  return true;
}();
}  // namespace
}  // namespace tovrin::queries
