// The header of a form from its table: the standard parts, the editors by
// role, the rules that show them, and the handlers every form shares (the
// partner and handler picks, the due date, the discounts, the pulls).
#include "client/bills/fuBillAbstract.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "client/bills/form/FormEditors.h"
#include "client/bills/form/FormLayout.h"
#include "client/bills/form/BillPull.h"
#include "client/bills/form/BillQueries.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/BillTypes.h"
#include "client/common/core/LocalCache.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/dialogs/SelectInfo.h"
#include "client/common/picker/SelectBase.h"
#include "common/Numbers.h"
#include "common/SqlText.h"

namespace tovrin {

using namespace bills;

// ================================================================ the standard parts

namespace bills {

namespace {
using Kind = HeaderEditor::Kind;
HeaderEditor Editor(Kind kind, Role role, const char* name, const QString& caption, const char* field,
                    const char* display, const char* picker, int row, int col, bool lower = false, bool add = true) {
  HeaderEditor e;
  e.kind = kind;
  e.role = role;
  e.name = QLatin1String(name);
  e.caption = caption;
  e.field = QLatin1String(field);
  e.display = QLatin1String(display);
  e.picker = QString::fromUtf8(picker);  // kinds may be written in Chinese ("现金银行明细")
  e.row = row;
  e.col = col;
  e.lower = lower;
  e.add = add;
  return e;
}
}  // namespace

HeaderEditor PickerEditor(Role role, const char* name, const QString& caption, const char* field, const char* display,
                          const char* picker, int row, int col, bool lower, bool add) {
  return Editor(Kind::Picker, role, name, caption, field, display, picker, row, col, lower, add);
}

HeaderEditor HeaderDateEditor(const char* name, const QString& caption, int row, int col) {
  return Editor(Kind::Date, Role::None, name, caption, "", "", "", row, col);
}

HeaderEditor HeaderCustomTexts(int row, int col) {
  return Editor(Kind::CustomTexts, Role::None, "edzidingyi", QStringLiteral("自定义"), "zidingyi", "", "", row, col);
}

HeaderEditor MoneyEditor(Role role, const char* name, const QString& caption, const char* field, int row, int col,
                         bool lower) {
  return Editor(Kind::Money, role, name, caption, field, "", "", row, col, lower);
}

HeaderEditor TextEditor(Role role, const char* name, const QString& caption, const char* field, int row, int col) {
  return Editor(Kind::Text, role, name, caption, field, field, "", row, col);
}

HeaderEditor ComboEditor(const char* name, const QString& caption, const char* field, const QStringList& items, int row,
                         int col) {
  HeaderEditor e = Editor(Kind::Combo, Role::None, name, caption, field, field, "", row, col);
  e.items = items;
  return e;
}

HeaderEditor LabelEditor(const char* name, int row, int col, bool lower) {
  return LabelEditor(name, QString(), row, col, lower);
}

HeaderEditor LabelEditor(const char* name, const QString& caption, int row, int col, bool lower) {
  return Editor(Kind::Label, Role::None, name, caption, "", "", "", row, col, lower);
}

HeaderEditor ButtonEditor(const char* name, const QString& caption, int row, int col,
                          std::function<void(TfrmBillAbstract&)> click) {
  HeaderEditor e = Editor(Kind::Button, Role::None, name, caption, "", "", "", row, col, true);
  e.click = std::move(click);
  return e;
}

HeaderEditor MultiAccountButton(const char* name, int accountType) {
  HeaderEditor e = Editor(Kind::MultiAccount, Role::None, name, QStringLiteral("多账户"), "", "", "", 0, 0, true);
  e.accountType = accountType;
  return e;
}

HeaderTable ShownOnlyWhen(HeaderTable rows, const ShownWhen& when) {
  for (HeaderEditor& e : rows) {
    ShownWhen& w = e.shown;
    if (when.option != Option{}) w.option = when.option;
    if (!when.rightFlag.isEmpty()) w.rightFlag = when.rightFlag;
    if (!when.moduleRight.isEmpty()) w.moduleRight = when.moduleRight;
    if (!when.column.isEmpty()) w.column = when.column;
    w.editable = w.editable || when.editable;
    w.costVisible = w.costVisible || when.costVisible;
  }
  return rows;
}

HeaderTable Join(std::initializer_list<HeaderTable> parts) {
  HeaderTable out;
  for (const HeaderTable& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

HeaderTable PartnerRow(const QString& partnerCaption, const QString& partnerKind) {
  HeaderEditor partner = Editor(Kind::Picker, Role::Partner, "eddw", partnerCaption, "wldw_id", "wldw_Name", "", 0, 0);
  partner.picker = partnerKind;
  return {partner,
          Editor(Kind::Picker, Role::Handler, "edjsr", QStringLiteral("经手人"), "jsr_id", "jsr_Name", "zhiyuan", 0, 1),
          Editor(Kind::Picker, Role::Department, "edbm", QStringLiteral("部门"), "dep_id", "bm_Name", "bumen", 0, 2)};
}

HeaderTable PartnerHeader(const QString& partnerCaption, const QString& partnerKind, const QString& warehouseCaption,
                          bool withDiscount) {
  HeaderTable t = Join({PartnerRow(partnerCaption, partnerKind),
                        {WarehouseEditor(Role::Warehouse, QStringLiteral("edshck"), warehouseCaption, 1, 0)}, TextRow()});
  if (withDiscount) t.push_back(BillDiscountEditor());
  return t;
}

HeaderEditor WarehouseEditor(Role role, const QString& name, const QString& caption, int row, int col) {
  const bool out = role == Role::OutWarehouse;
  HeaderEditor e = Editor(Kind::Picker, role, "", caption, out ? "OutStock_id" : "IntoStock_id",
                          out ? "OutStock_Name" : "IntoStock_Name", "cangku", row, col);
  e.name = name;
  return e;
}

HeaderTable TextRow() {
  return {Editor(Kind::Text, Role::Summary, "edzhaiyao", QStringLiteral("摘要"), "summery", "summery", "", 2, 0),
          Editor(Kind::Picker, Role::Note, "edfjsm", QStringLiteral("附加说明"), "", "comment", "zhaiyao", 2, 1),
          Editor(Kind::CustomTexts, Role::None, "edzidingyi", QStringLiteral("自定义"), "zidingyi", "", "", 2, 2)};
}

HeaderEditor BillDiscountEditor() {
  HeaderEditor e = Editor(Kind::Money, Role::BillDiscount, "edzdzk", QStringLiteral("整单折扣"), "billDiscount",
                          "billDiscount", "", 1, 2);
  e.shown.rightFlag = right::EditPrices;
  e.shown.column = line::Discount;
  return e;
}

HeaderEditor DueDateEditor(const QString& caption) {
  return Editor(Kind::Date, Role::DueDate, "edjhrq", caption, "sfkDate", "sfkDate", "", 1, 1);
}

HeaderTable PaymentPanel(const QString& accountCaption, const QString& accountKind, bool withRate) {
  ShownWhen pay;
  pay.moduleRight = right::Payment;
  pay.hideOnly = true;
  HeaderEditor account = Editor(Kind::Picker, Role::PayAccount, "edfkzh", accountCaption, "sfkKm_id", "sfkKm_Name", "", 0,
                                0, true, false);
  account.picker = accountKind;
  account.shown = pay;
  HeaderEditor amount = Editor(Kind::Money, Role::PayAmount, "edfkje",
                               QString(accountCaption).replace(QStringLiteral("账户"), QStringLiteral("金额")), "sfkTotal",
                               "", "", 0, 1, true);
  amount.shown = pay;
  HeaderEditor several = MultiAccountButton("btnfkje", 1);
  several.shown = pay;
  HeaderTable t{account, amount, several};
  int col = 2;
  if (withRate) {
    HeaderEditor rate = Editor(Kind::Money, Role::DiscountRate, "edyouhuibilv", QStringLiteral("优惠比率(%)"), "YouHuiBiLv",
                               "", "", 0, col++, true);
    rate.shown.option = Option::DiscountRate;
    rate.shown.editable = true;
    t.push_back(rate);
  }
  HeaderEditor discount =
      Editor(Kind::Money, Role::DiscountAmount, "edyhje", QStringLiteral("优惠金额"), "youhuiTotal", "", "", 0, col, true);
  discount.shown.costVisible = true;
  discount.shown.hideOnly = true;
  HeaderEditor remaining = LabelEditor("lbyhhje", 0, col + 1);
  remaining.role = Role::RemainingLabel;
  remaining.shown = discount.shown;
  t.push_back(discount);
  t.push_back(remaining);
  return t;
}

PullDecl PullOfItsOwn(const QString& tool, int sourceType, std::function<bool(TfrmBillAbstract&)> run) {
  PullDecl p;
  p.tool = tool;
  p.sourceType = sourceType;
  p.run = std::move(run);
  return p;
}

PullTake TakePartner() { return {Role::Partner, QStringLiteral("wldw_id"), QStringLiteral("wldw_name")}; }
PullTake TakeHandler() { return {Role::Handler, QStringLiteral("jsr_id"), QStringLiteral("jsr_name")}; }
PullTake TakeDepartment() { return {Role::Department, QStringLiteral("dep_id"), QStringLiteral("bm_Name")}; }
PullTake TakeWarehouse(bool onlyWhenEmpty) {
  return {Role::Warehouse, line::StockId, QStringLiteral("IntoStock_Name"), onlyWhenEmpty};
}

}  // namespace bills

// ================================================================ building

QWidget* TfrmBillAbstract::RoleEditor(Role role) const {
  const BillHeaderRoles& r = roles_;
  switch (role) {
    case Role::Partner: return r.partner;
    case Role::Handler: return r.handler;
    case Role::Department: return r.department;
    case Role::Warehouse: return r.warehouse;
    case Role::OutWarehouse: return r.outWarehouse;
    case Role::Note: return r.note;
    case Role::Summary: return r.summary;
    case Role::PayAccount: return r.payAccount;
    case Role::PayAmount: return r.payAmount;
    case Role::DiscountRate: return r.discountRate;
    case Role::DiscountAmount: return r.discountAmount;
    case Role::BillDiscount: return r.billDiscount;
    case Role::DueDate: return r.dueDate;
    case Role::FreightPartner: return r.freightPartner;
    case Role::FreightAccount: return r.freightAccount;
    case Role::FreightPayment: return r.freightPayment;
    case Role::FreightTotal: return r.freightTotal;
    case Role::RemainingLabel: return r.remainingLabel;
    case Role::None: break;
  }
  return nullptr;
}

void TfrmBillAbstract::setRole(Role role, QWidget* w) {
  BillHeaderRoles& r = roles_;
  auto* b = qobject_cast<ThjLabeledButtonEdit*>(w);
  auto* m = qobject_cast<ThjLabeledCurrencyEdit*>(w);
  switch (role) {
    case Role::Partner: r.partner = b; break;
    case Role::Handler: r.handler = b; break;
    case Role::Department: r.department = b; break;
    case Role::Warehouse: r.warehouse = b; break;
    case Role::OutWarehouse: r.outWarehouse = b; break;
    case Role::Note:
      r.note = b;
      if (b) b->SetKeepsTypedText(true);  // a note typed by hand stays as typed
      break;
    case Role::Summary: r.summary = qobject_cast<ThjLabeledTextEdit*>(w); break;
    case Role::PayAccount: r.payAccount = b; break;
    case Role::PayAmount: r.payAmount = m; break;
    case Role::DiscountRate: r.discountRate = m; break;
    case Role::DiscountAmount: r.discountAmount = m; break;
    case Role::BillDiscount: r.billDiscount = m; break;
    case Role::DueDate: r.dueDate = qobject_cast<ThjLabeledDateEdit*>(w); break;
    case Role::FreightPartner: r.freightPartner = b; break;
    case Role::FreightAccount: r.freightAccount = b; break;
    case Role::FreightPayment: r.freightPayment = m; break;
    case Role::FreightTotal: r.freightTotal = m; break;
    case Role::RemainingLabel: r.remainingLabel = qobject_cast<ThjCaptionLabel*>(w); break;
    case Role::None: break;
  }
}

void TfrmBillAbstract::BuildHeader() {
  static const char* const kNumbers[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
  for (const HeaderEditor& h : Decl().header) {
    QWidget* w = nullptr;
    switch (h.kind) {
      case HeaderEditor::Kind::Picker: {
        auto* e = AddEditor<ThjLabeledButtonEdit>(h.name, h.caption, h.field, h.display, h.row, h.col, h.lower);
        e->SetUProperties(h.picker);
        e->SetUbtnAdd(h.add);
        e->SetUbtnAll(h.all);
        e->Flags().rightsLimited = h.rightsLimited;
        w = e;
        break;
      }
      case HeaderEditor::Kind::Money: {
        auto* e = AddEditor<ThjLabeledCurrencyEdit>(h.name, h.caption, h.field, h.display, h.row, h.col, h.lower);
        e->SetMaxValue(kMaxTypedNumber);
        w = e;
        break;
      }
      case HeaderEditor::Kind::Date: {
        auto* e = AddEditor<ThjLabeledDateEdit>(h.name, h.caption, h.field, h.display, h.row, h.col, h.lower);
        e->SetDate(Sys().LoginDate);
        w = e;
        break;
      }
      case HeaderEditor::Kind::Text:
        w = AddEditor<ThjLabeledTextEdit>(h.name, h.caption, h.field, h.display, h.row, h.col, h.lower);
        break;
      case HeaderEditor::Kind::Combo: {
        auto* e = AddEditor<ThjLabeledComboBox>(h.name, h.caption, h.field, h.display, h.row, h.col, h.lower);
        e->SetItems(h.items);
        e->SetItemIndex(0);
        w = e;
        break;
      }
      case HeaderEditor::Kind::CustomTexts:
        for (int i = 1; i <= 10; ++i) {
          auto* t = AddEditor<ThjLabeledTextEdit>(h.name + QString::number(i), h.caption + QString::fromUtf8(kNumbers[i - 1]),
                                                  h.field + QString::number(i), QString(), h.row, h.col, h.lower);
          t->SetTag(111);
          t->hide();
        }
        continue;
      case HeaderEditor::Kind::Label: {
        const QString caption = h.caption.isEmpty() && h.role == Role::RemainingLabel ? Decl().remainingCaption : h.caption;
        QWidget* panel = h.lower ? lowerPanel() : headerPanel();
        auto* l = new ThjCaptionLabel(caption, panel);
        l->setObjectName(h.name);
        l->setGeometry(8 + h.col * kColumnWidth, 4 + h.row * kRowHeight, 200, 22);
        panel->setMinimumHeight(std::max(panel->minimumHeight(), 8 + (h.row + 1) * kRowHeight));
        w = l;
        break;
      }
      case HeaderEditor::Kind::MultiAccount: {
        // right of the amount editor it belongs to, which gives up the button's width
        auto* amount = qobject_cast<ThjLabeledCurrencyEdit*>(RoleEditor(h.accountType == 2 ? Role::FreightPayment
                                                                                           : Role::PayAmount));
        if (!amount) continue;
        amount->resize(amount->width() - 28, amount->height());
        auto* b = new QPushButton(QStringLiteral("…"), lowerPanel());
        b->setObjectName(h.name);
        b->setToolTip(h.caption);
        b->setGeometry(amount->x() + amount->width() + 2, amount->y(), 24, amount->height());
        const int type = h.accountType;
        connect(b, &QPushButton::clicked, this, [this, type] {
          if (type == 2) MultiAccountClick(2);
          else btnfkjeClick();
        });
        w = b;
        break;
      }
      case HeaderEditor::Kind::Button: {
        auto* b = new QPushButton(h.caption, h.lower ? lowerPanel() : headerPanel());
        b->setObjectName(h.name);
        b->setGeometry(8 + h.col * kColumnWidth, 4 + h.row * kRowHeight, 80, 22);
        auto click = h.click;
        connect(b, &QPushButton::clicked, this, [this, click] {
          if (click) click(*this);
        });
        w = b;
        break;
      }
    }
    if (h.role != Role::None) setRole(h.role, w);
    if (!h.tabStop)
      for (QWidget* inner : w->findChildren<QWidget*>())
        if (inner->focusPolicy() & Qt::TabFocus) inner->setFocusPolicy(Qt::ClickFocus);
    shownRules_.emplace_back(w, h.shown);
  }
  connectRoles();
}

void TfrmBillAbstract::connectRoles() {
  BillHeaderRoles& r = roles_;
  if (r.partner) r.partner->SetButtonHandler([this](int) { eddwPropertiesButtonClick(); });
  if (r.partner && Decl().partnerPickOnClick) r.partner->lineEdit()->installEventFilter(this);
  if (r.handler) r.handler->SetButtonHandler([this](int) { edjsrPropertiesButtonClick(); });
  if (r.note) r.note->setFocusPolicy(Qt::NoFocus);
  // the due date follows the partner's terms: a click reaches it, Tab and Enter pass it
  if (r.dueDate) r.dueDate->setFocusPolicy(Qt::ClickFocus);
  if (r.billDiscount)
    connect(r.billDiscount, &ThjLabeledCurrencyEdit::valueChanged, this, [this] { BillDiscountChanged(); });
  if (r.discountRate)
    connect(r.discountRate, &ThjLabeledCurrencyEdit::valueChanged, this, [this] { DiscountRateChanged(); });
  // a settlement's expense total is deducted from what is due
  ThjLabeledCurrencyEdit* expenses = Decl().expensesDeducted ? r.freightPayment : nullptr;
  for (ThjLabeledCurrencyEdit* e : {r.payAmount, r.discountAmount, expenses})
    if (e) connect(e, &ThjLabeledCurrencyEdit::valueChanged, this, [this] { ShowPartnerBalance(); });
  // a new document's freight total is never negative
  if (r.freightTotal)
    connect(r.freightTotal, &ThjLabeledCurrencyEdit::valueChanged, this, [this] {
      if (BillId == 0 && roles_.freightTotal->Value() < 0) roles_.freightTotal->SetValue(0);
    });
  if (ThjLabeledButtonEdit* w = GridWarehouse(); w && LineSet().recalcOnWarehouse)
    connect(w, &ThjLabeledButtonEdit::picked, this, [this] {
      for (int row : lines_.GoodsRows()) CalcRow(line::Qty, row);
    });
}

// ================================================================ the rules that show editors

FormFacts TfrmBillAbstract::Facts() const {
  FormFacts f;
  f.option = [](Option o) { return On(o); };
  f.rightFlag = [](const QString& code) { return Sys().RightFlag(code); };
  f.moduleRight = [this](const QString& sub) { return HasPageRight(sub); };
  f.columnShown = [this](const QString& column) { return IsColumnVisible(column); };
  f.readOnly = IsReadOnly();
  f.costVisible = Sys().CostRight();
  return f;
}

void TfrmBillAbstract::ApplyShownRules(bool readOnlyChanged) {
  const FormFacts facts = Facts();
  for (const auto& [w, when] : shownRules_) {
    if (!w || (readOnlyChanged && !FollowsReadOnly(when))) continue;
    const bool holds = Holds(when, facts);
    if (!holds) w->hide();
    else if (!when.hideOnly) w->show();
  }
  // the lower panel shows while it has editors and its own rule holds
  const bool anyLower = std::any_of(Decl().header.begin(), Decl().header.end(), [](const HeaderEditor& h) { return h.lower; });
  if (!readOnlyChanged) lower_->setVisible(anyLower && Holds(Decl().lowerPanel, facts));
}

// ================================================================ picks

bool TfrmBillAbstract::eddwPropertiesButtonClick() {
  ThjLabeledButtonEdit* e = roles_.partner;
  if (!e || IsReadOnly() || e->ReadOnly()) return false;
  QString search = e->Text();
  if (search.compare(e->DisplayText(), Qt::CaseInsensitive) == 0) search.clear();
  TSelectInfo info;
  SelectBaseFlags flags;
  flags.add = true;
  if (!SelectBase(e->UProperties(), info, search, flags, this)) return false;
  if (roles_.dueDate) {
    if (info.isyuejie == 1) {
      settlementDay_ = info.yuejieDate;
      SetPaymentDueDate();
    } else {
      roles_.dueDate->SetDate(edBillDate()->Date().addDays(info.JieSuanTianShu));
    }
  }
  const bool changed = info.id != e->KeyText();
  e->SetRecord(info.id, info.code, info.name);
  ApplyPickedSupplier(info);
  // lines pulled from another partner's documents no longer belong to them
  if (changed && Decl().partnerChangeDropsSources)
    for (int r : lines_.GoodsRows()) {
      lines_.SetCell(line::SourceId, r, Value(0));
      lines_.SetCell(line::SourceLineId, r, Value(0));
    }
  if (Decl().discountRateSource > 0) LookUpDiscountRate(StrToIntDef(info.id, 0));
  PartnerPicked(info, changed);
  Modified = true;
  return true;
}

void TfrmBillAbstract::edjsrPropertiesButtonClick() {
  ThjLabeledButtonEdit* e = roles_.handler;
  if (!e || IsReadOnly() || e->ReadOnly()) return;
  QString search = e->Text();
  if (search.compare(e->DisplayText(), Qt::CaseInsensitive) == 0) search.clear();
  TSelectInfo info;
  SelectBaseFlags flags;
  flags.add = true;
  if (Decl().handlerPickerAllOption > 0 && On(Option(Decl().handlerPickerAllOption))) flags.rightsLimited = false;
  if (!SelectBase(QStringLiteral("zhiyuan"), info, search, flags, this)) return;
  e->SetRecord(info.id, info.code, info.name);
  if (roles_.department) {
    roles_.department->SetRecord(info.bmid, info.bmcode, info.bmname);
    if (Decl().handlerPickSkipsDepartment) roles_.department->setFocusPolicy(Qt::ClickFocus);
  }
  Modified = true;
}

void TfrmBillAbstract::LookUpDiscountRate(qint64 partner) {
  ThjLabeledCurrencyEdit* rate = roles_.discountRate;
  if (!rate || !On(Option::DiscountRate) || !rate->isVisible()) return;
  try {
    DataSet ds;
    dmMain().ExecQuery(LastDiscountRateSql(partner, Decl().discountRateSource), ds);
    if (ds.recordCount() == 1) rate->SetValue(ds.fieldByName(QStringLiteral("YouHuiBiLv")).asFloat());
  } catch (const Error& err) {
    ShowInfo(QStringLiteral("提示"), err.message(), this);
  }
}

// ================================================================ due date and discounts

void TfrmBillAbstract::SetPaymentDueDate() {
  if (!roles_.dueDate) return;
  const QDate d = PaymentDueDate(edBillDate()->Date(), settlementDay_);
  if (d.isValid()) roles_.dueDate->SetDate(d);
}

void TfrmBillAbstract::BillDiscountChanged() {
  ThjLabeledCurrencyEdit* d = roles_.billDiscount;
  if (!d || IsReadOnly()) return;
  const double v = d->Value();
  if (v < 0 || v > 1) {
    ShowInfo(QStringLiteral("提示"), QStringLiteral("默认折扣率必须在 0...1 之间，如9折可输入 0.9"), this);
    d->SetValue(0);
    d->editor()->setFocus();
    return;
  }
  for (int r : lines_.GoodsRows()) {
    lines_.SetCell(line::Discount, r, Value(v));
    CalcRow(line::Discount, r);
  }
}

void TfrmBillAbstract::DiscountRateChanged() {
  ThjLabeledCurrencyEdit* rate = roles_.discountRate;
  if (!rate || !Activated() || IsReadOnly()) return;
  double v = rate->Value();
  if (v < 0 || v > 100) {
    rate->SetValue(0);
    v = 0;
  }
  const double sum = RoundTo(SumColumn(line::TaxTotal), 4);
  roles_.discountAmount->SetValue(v == 0 ? 0 : RoundMoney(v * sum / 100));
  ShowRemaining(sum - roles_.discountAmount->Value());
}

// ================================================================ pulls

void TfrmBillAbstract::connectPulls() {
  for (const PullDecl& p : Decl().pulls)
    if (QAction* a = Tool(p.tool)) {
      const QString tool = p.tool;
      connect(a, &QAction::triggered, this, [this, tool] { RunPull(tool); });
    }
  for (const auto& [tool, click] : Decl().toolClicks)
    if (QAction* a = Tool(tool)) connect(a, &QAction::triggered, this, [this, click] { click(*this); });
  // the account rows the posted document wrote
  connect(Tool(tool::Accounts), &QAction::triggered, this, [this] { btnkmxqClick(); });
}

void TfrmBillAbstract::captionTools() {
  for (const PullDecl& p : Decl().pulls)
    if (QAction* a = Tool(p.tool)) a->setText(BillTypes().caption(p.sourceType));
  for (const auto& [tool, caption] : Decl().toolCaptions)
    if (QAction* a = Tool(tool)) a->setText(caption);
  for (const auto& tc : Decl().toolClicks)
    if (QAction* a = Tool(tc.first)) a->setVisible(true);
}

void TfrmBillAbstract::enablePulls(bool readOnly) {
  for (const PullDecl& p : Decl().pulls)
    if (QAction* a = Tool(p.tool)) {
      if (p.hiddenWhenReadOnly) a->setVisible(!readOnly);
      else a->setEnabled(!readOnly);
    }
  for (const auto& tc : Decl().toolClicks)
    if (QAction* a = Tool(tc.first)) a->setEnabled(!readOnly);
}

bool TfrmBillAbstract::RunPull(const QString& tool) {
  for (const PullDecl& p : Decl().pulls) {
    if (p.tool != tool) continue;
    if (p.run) return p.run(*this);
    PullRequest r;
    r.sourceType = p.sourceType;
    r.partnerRequired = p.partnerRequired;
    r.takeDiscount = p.takeDiscount;
    r.calcField = p.calcField;
    if (p.requiredRole != Role::None) r.required = qobject_cast<ThjLabeledButtonEdit*>(RoleEditor(p.requiredRole));
    if (p.filter) r.filter = p.filter(*this);
    r.replaceLines = p.replaceLines;
    for (const PullTake& t : p.takes)
      r.takeOver.push_back({qobject_cast<ThjLabeledButtonEdit*>(RoleEditor(t.role)), t.idField, t.nameField,
                            t.onlyWhenEmpty});
    if (p.eachLine) {
      auto each = p.eachLine;
      r.eachLine = [this, each](int row, DataSet& head) { each(*this, row, head); };
    }
    r.onlySource = SourceOrderId;
    return PullSourceBill(*this, r);
  }
  return false;
}

}  // namespace tovrin
