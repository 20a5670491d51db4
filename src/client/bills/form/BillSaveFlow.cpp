// The save flow of a form: checks, the save request, posting, drafts and
// printing after saving.
#include "client/bills/fuBillAbstract.h"
#include "client/bills/form/TwoGrids.h"

#include <QAction>
#include <QApplication>

#include "client/bills/AccountLines.h"
#include "client/bills/extras/BillPrint.h"
#include "client/bills/form/BillSms.h"
#include "client/bills/form/FormEditors.h"
#include "client/bills/OutgoingStock.h"
#include "client/bills/SalePriceChecks.h"
#include "client/common/dialogs/TfrmGetValue.h"
#include "client/common/core/BillTypes.h"
#include "client/common/core/CoreHelpers.h"
#include "client/common/core/LocalCache.h"
#include "client/common/core/Rights.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "common/Numbers.h"

namespace tovrin {

using namespace bills;

ParamList TfrmBillAbstract::SaveHeader() {
  CollectEditorValues(Params());
  SaveHeaderInput in;
  in.editors = Params();
  // the note as the editor shows it: a text typed by hand counts before the editor is left
  in.note = roles_.note ? roles_.note->Text() : Params().escaped(line::Comment);
  in.title = PageTitle();
  in.billType = BillType;
  in.oldBillId = BillId;
  in.total = DocumentTotal();
  in.requestKey = requestKey_;
  ParamList p = BuildSaveHeader(in);
  if (Decl().totalColumn.isEmpty()) p.remove(QStringLiteral("total"));  // a document without a total
  return p;
}

QByteArray TfrmBillAbstract::lineSetData(int grid) {
  SelectGrid(grid);
  // account lines travel only when they name an account, settled documents when they name a document
  if (LineSet().kind == LineKind::Accounts) return KeyedLinesPacket(lines_, FieldList(), line::AccountId);
  if (LineSet().kind == LineKind::Documents) return KeyedLinesPacket(lines_, FieldList(), line::SourceId);
  if (!LineSet().negated) return grid == 0 ? GetUpperGridData() : GetLowerGridData();
  // the lines travel negated; the grid gets its values back whatever happens
  NegateLines(lines_);
  struct Restore {
    TfrmBillAbstract* self;
    int grid;
    ~Restore() {
      self->SelectGrid(grid);
      NegateLines(self->Lines());
      self->SelectGrid(0);
    }
  } restore{this, grid};
  return grid == 0 ? GetUpperGridData() : GetLowerGridData();
}

QByteArray TfrmBillAbstract::SaveLines() { return lineSetData(0); }

QByteArray TfrmBillAbstract::SaveLowerLines() {
  if (Decl().lineSets.size() < 2) return {};
  const QByteArray data = lineSetData(1);
  SelectGrid(0);
  return data;
}

void TfrmBillAbstract::SaveBill(bool post) {
  if (post) {
    const TBillTypeInfo* t = TypeInfo();
    const QString refusal = PostApprovalRefusal(t ? t->AuditLevels : 1, Approvers());
    if (!refusal.isEmpty()) throw Error(refusal);
  }
  for (int g = int(std::max<size_t>(1, Decl().lineSets.size())) - 1; g >= 0; --g) {
    SelectGrid(g);
    ResetHiddenLineWarehouses(lines_);
  }
  // the key stays until the save succeeded: a retry after a lost reply is
  // answered with the first save's document instead of a second one
  if (requestKey_.isEmpty()) requestKey_ = NewRequestKey();
  ParamList header = SaveHeader();
  const QByteArray lines = SaveLines();
  const QByteArray lower = SaveLowerLines();
  DataSet accounts;
  SaveAccounts(accounts);
  Params() = header;
  const int id = dmMain().ExecService(kSaveService, post ? kPostMethod : kDraftMethod, Params(), Value::packet(lines),
                                      Value::packet(accounts.toPacket()), lower.isEmpty() ? Value() : Value::packet(lower));
  BillId = id;
  requestKey_.clear();
  if (post && bills::SendsSmsAfterPost(TypeInfo())) bills::SendBillSms(BillId, this);
}

void TfrmBillAbstract::showFailure(const Error& e) {
  if (auto* f = dynamic_cast<const CheckFailure*>(&e)) {
    if (!f->editor().isEmpty())
      if (auto* c = findChild<ThjLabeledControl*>(f->editor()); c && c->editor()) c->editor()->setFocus();
    if (f->row() >= 0) {
      SetFocusedRow(f->row());
      if (!f->field().isEmpty() && HasColumn(f->field())) FocusColumn(f->field());
    }
  }
  ShowInfo(QStringLiteral("提示"), e.message(), this);
}

void TfrmBillAbstract::closeOrNew() {
  if (CloseAfterSave) {
    Modified = false;
    close();
  } else {
    NewBill();
  }
}

bool TfrmBillAbstract::saveChecked(bool post, bool prePost, const std::function<void()>& after) {
  try {
    if (On(Option::NumberOnSave)) drawBillCode();
    CheckBill(post);
    if (prePost && !CheckBeforePost(post)) return false;
    SaveBill(post);
    after();
    return true;
  } catch (const Error& e) {
    showFailure(e);
    return false;
  }
}

void TfrmBillAbstract::btnBillSaveClick() {
  // an approved (read-only) draft is posted through this button too
  if (!UsableTool(tool::Post)) return;
  TfrmXAbstract::btnBillSaveClick();
  saveChecked(true, true, [this] {
    if (AutoPost) {
      Modified = false;
      close();
      return;
    }
    ShowNotice(QString(), kSavedNotice, this);
    closeOrNew();
  });
}

void TfrmBillAbstract::btnBillSaveToDraftClick() {
  if (!UsableTool(tool::Draft)) return;
  TfrmXAbstract::btnBillSaveToDraftClick();
  saveChecked(false, Decl().checkBeforeDraft, [this] {
    ShowNotice(QString(), kSavedNotice, this);
    closeOrNew();
  });
}

void TfrmBillAbstract::btnSavePrintClick() {
  // posts like the post button: only when that button is usable (shown with
  // right "01", disabled on a posted document); the hot key reaches it directly
  if (!UsableTool(tool::Post) || PageMode() == 2) return;
  if (!HasPageRight(right::Post, QStringLiteral("过账"))) return;
  TfrmXAbstract::btnSavePrintClick();
  saveChecked(true, true, [this] {
    billprint::PrintOptions o;
    o.justPosted = true;
    bool failed = false;
    billprint::PrintBill(host_, o, &failed);
    // a print that failed leaves the posted document in the form
    if (!failed) closeOrNew();
  });
}

void TfrmBillAbstract::btnPrintClick(QAction* sender) {
  if (On(Option::PrintOnlyPosted) && PageMode() != 2 && UsableTool(tool::Post)) {
    if (AskChoice(QStringLiteral("提示"), QStringLiteral("只有保存过账后才能打印，是否立即保存过账并打印单据？"),
                  {QStringLiteral("是(&O)"), QStringLiteral("否(&C)")}, 1, this) == 1)
      btnSavePrintClick();
    return;
  }
  if (sender && !(sender->isVisible() && sender->isEnabled())) return;
  billprint::PrintOptions o;
  o.forceQuick = AutoPrint;
  billprint::PrintBill(host_, o);
  if (AutoPrint) close();
}

void TfrmBillAbstract::ExportToExcel() {
  billprint::PrintOptions o;
  o.exportOnly = true;
  billprint::PrintBill(host_, o);
}

namespace {
HeaderField FieldOf(const ThjLabeledControl* e) {
  HeaderField f;
  if (!e) return f;
  f.present = true;
  f.label = e->Caption();
  f.name = e->objectName();
  f.enabled = e->isEnabled();
  f.visible = !e->isHidden();
  if (auto* b = qobject_cast<const ThjLabeledButtonEdit*>(e)) {
    f.key = StrToIntDef(b->KeyText(), 0);
    f.text = b->DisplayText();
  }
  if (auto* c = qobject_cast<const ThjLabeledCurrencyEdit*>(e)) f.amount = c->Value();
  return f;
}
}  // namespace

BillCheckInput TfrmBillAbstract::CheckInput(bool posting) {
  BillCheckInput in;
  in.posting = posting;
  in.pageMode = PageMode();
  in.today = QDate::currentDate();
  in.billDate = edBillDate_->Date();
  in.code = edBillCode_->Text();
  in.codeEditor = FieldOf(edBillCode_);
  in.partner = FieldOf(roles_.partner);
  in.handler = FieldOf(roles_.handler);
  in.department = FieldOf(roles_.department);
  in.warehouse = FieldOf(GridWarehouse());
  if (Decl().outWarehouseRequired) in.secondWarehouse = FieldOf(roles_.outWarehouse);
  if (!Decl().beforeLineChecks.empty())
    in.beforeLines = [this] {
      for (const auto& check : Decl().beforeLineChecks) check(*this);
    };
  // a form may need its warehouse only with an option
  if (Decl().warehouseRequired != Option{}) in.warehouse.present = in.warehouse.present && On(Decl().warehouseRequired);
  in.warehouseBeforeDepartment = Decl().warehouseBeforeDepartment;
  in.paymentEitherSign = Decl().paymentEitherSign;
  in.payAccount = FieldOf(roles_.payAccount);
  in.payAmount = FieldOf(roles_.payAmount);
  in.freightPartner = FieldOf(roles_.freightPartner);
  in.freightAccount = FieldOf(roles_.freightAccount);
  in.freightPayment = FieldOf(roles_.freightPayment);
  in.freightTotal = FieldOf(roles_.freightTotal);
  in.discountAmount = FieldOf(roles_.discountAmount);
  in.option2016 = Decl().numberRequiredOption && On(Option::NumberRequired);
  in.option2023 = On(Option::DateIsToday);
  in.option2027 = On(Option::HandlerRequired);
  in.option2028 = On(Option::DepartmentRequired);
  in.right6018 = Sys().RightFlag(right::ExpiredBatches);
  for (const QString& name : Decl().requiredAfterPartner) in.requiredAfterPartner.push_back(FieldOf(findChild<ThjLabeledControl*>(name)));
  if (Decl().expensesDeducted) {
    in.settlementExpenses = true;
    in.discountedAway = lines_.Sum(line::Total) - lines_.Sum(line::DiscountTotal);
  }
  if (in.discountAmount.amount > 0 && Decl().discountCeiling) {
    try {
      DataSet& es = GetEmployeeList();
      if (es.active() && es.locate(QStringLiteral("zy_id"), {Value(GetOperatorId())}))
        if (Field* f = es.findField(QStringLiteral("zy_YouHuiTotalUp"))) in.discountCeiling = f->asFloat();
    } catch (const Error&) {
      in.discountCeilingUnknown = true;  // a ceiling that cannot be read refuses the discount
    }
  }
  return in;
}

void TfrmBillAbstract::CheckBill(bool posting) {
  if (twoGrids_) {
    LineCheckRules rules[2] = {Decl().lineRules, Decl().lineRules};
    for (int g : {0, 1})
      if (g < int(Decl().lineSets.size()) && Decl().lineSets[size_t(g)].pricesOnPost)
        rules[g].pricesOnPost = *Decl().lineSets[size_t(g)].pricesOnPost;
    CheckTwoGrids(*this, posting, rules[0], rules[1]);
    for (const auto& check : Decl().headerChecks) check(*this);
    return;
  }
  SelectGrid(0);
  if (LineSet().kind == LineKind::Accounts) return CheckAccountBill(posting);
  bills::CheckBill(CheckInput(posting), lines_, Decl().lineRules,
                   [this](const QString& t, const QString& m, const QStringList& b, int d) {
                     return AskChoice(t, m, b, d, this);
                   });
  for (const auto& check : Decl().headerChecks) check(*this);
}

bool TfrmBillAbstract::CheckLeavingStock(bool posting) {
  OutgoingCheckInput in;
  in.posting = posting;
  in.headerWarehouse = KeyOf(GridWarehouse());
  const PrePostCheck kind = Decl().prePost;
  in.realStock = kind != PrePostCheck::CostsOnly && On(Option::RealStockCheck);
  in.virtualStock = kind != PrePostCheck::CostsOnly && On(Option::VirtualStockCheck);
  in.allowNegative = Sys().AllowNegativeStock;
  if (kind == PrePostCheck::CostsOnly) {
    in.costsAlways = true;
    in.mayEnterCost = Sys().RightFlag(right::CostVisible);
  }
  // costs only where the stock may go negative; whoever posts types a missing one
  if (kind == PrePostCheck::StockThenCostsIfNegative || kind == PrePostCheck::StockAndCosts) in.mayEnterCost = true;
  if (kind == PrePostCheck::StockAndCosts) {
    // lines without a line warehouse shown go out of the header's (also when the check stops)
    ResetHiddenLineWarehouses(lines_);
    in.byGoodsAndWarehouse = true;
  }
  OutgoingCheckServices s;
  s.query = [](const QString& sql, DataSet& ds) { dmMain().ExecQuery(sql, ds); };
  s.confirmNegative = [](int kind, const QString& list) { return ConfirmNegativeStock(kind, list); };
  s.askCost = [this](const QString& label, double& value) {
    QString text;
    if (!InputValue(text, 0, QStringLiteral("请输入成本价"), label, this)) return false;
    value = StrToFloatDef(text, 0);
    return true;
  };
  s.refuse = [this](const QString& m) { ShowInfo(QStringLiteral("提示"), m, this); };
  return CheckOutgoingStock(in, lines_, s);
}

bool TfrmBillAbstract::CheckBeforePost(bool posting) {
  if (Decl().prePost == PrePostCheck::None) return true;
  if (Decl().prePost == PrePostCheck::SalePrices) {
    SelectGrid(0);
    SalePriceInput in{posting, On(Option::SalePriceWarning), Sys().RightFlag(right::BelowLowestPrice),
                      Sys().RightFlag(right::BelowCost)};
    SalePriceServices s;
    s.query = [](const QString& sql, DataSet& ds) { dmMain().ExecQuery(sql, ds); };
    s.confirmWarning = [](int kind, const QString& list) { return ConfirmPriceWarning(kind, list); };
    return CheckSalePrices(in, lines_, s);
  }
  if (Decl().prePost == PrePostCheck::OutgoingStock || Decl().prePost == PrePostCheck::CostsOnly ||
      Decl().prePost == PrePostCheck::StockAndCosts || Decl().prePost == PrePostCheck::StockThenCostsIfNegative) {
    SelectGrid(0);
    return CheckLeavingStock(posting);
  }
  PrePostInput in;
  in.posting = posting;
  in.pageMode = PageMode();
  in.partnerId = KeyOf(roles_.partner);
  in.partnerName = roles_.partner ? roles_.partner->DisplayText() : QString();
  in.handlerId = KeyOf(roles_.handler);
  in.handlerName = roles_.handler ? roles_.handler->DisplayText() : QString();
  in.headerWarehouse = KeyOf(roles_.warehouse);
  in.discountAmount = AmountOf(roles_.discountAmount);
  in.paymentAmount = PaidAmount();
  in.option2036 = On(Option::PriceWarning);
  in.option2039 = On(Option::StockUpperLimits);
  in.option2041 = On(Option::SupplierPayableLimit);
  in.option2065 = On(Option::HandlerPayableLimit);
  in.right6005 = Sys().RightFlag(right::PartnerBalance);
  PrePostServices s;
  s.query = [](const QString& sql, DataSet& ds) { dmMain().ExecQuery(sql, ds); };
  s.ask = [this](const QString& t, const QString& m, const QStringList& b, int d) { return AskChoice(t, m, b, d, this); };
  s.confirmWarning = [](int kind, const QString& list) { return ConfirmPriceWarning(kind, list); };
  SelectGrid(0);
  return bills::CheckBeforePost(in, lines_, s);
}

}  // namespace tovrin
