#include "client/queries/arap/HistoryEdits.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

#include "client/base/TfrmBaseSet.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/dialogs/TfrmSelectDate.h"
#include "client/common/shell/Dispatcher.h"
#include "client/queries/TfrmQDocList.h"
#include "common/Error.h"
#include "common/SqlText.h"

namespace tovrin::queries {

namespace {
const QString kTip = QStringLiteral("提示");
constexpr int kOptionReopenPosted = 2031, kOptionNumberLock = 2014, kOptionReconcile = 2021;
constexpr int kPriceAdjustments[] = {49, 50};  // 委托调价单, 受托调价单: no department of their own
const char* const kNumbers[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
}  // namespace

QString ReconcileMarkSql(qint64 id, bool reconciled, const QString& note) {
  return QStringLiteral("Update djindex set isDuiZhang = %1,DuiZhangShuoMing = %2 where id = %3")
      .arg(reconciled ? 1 : 0)
      .arg(QuotedStr(note))
      .arg(id);
}

ParamList CustomFieldsParams(qint64 id, const QStringList& texts) {
  ParamList p;
  p.setValue(QStringLiteral("billid"), id);
  p.setValue(QStringLiteral("part"), QStringLiteral("texts"));
  for (int i = 0; i < 10; ++i) p.setEscaped(QStringLiteral("zidingyi%1").arg(i + 1), texts.value(i));
  return p;
}

ParamList HeaderCorrectionParams(qint64 id, qint64 handler, const QString& departmentKey, const QString& code,
                                 const QString& summary) {
  bool number = false;
  const qint64 dep = departmentKey.trimmed().toLongLong(&number);
  ParamList p;
  p.setValue(QStringLiteral("billid"), id);
  p.setValue(QStringLiteral("part"), QStringLiteral("header"));
  p.setValue(QStringLiteral("jsr_id"), handler);
  p.setValue(QStringLiteral("dep_id"), number ? dep : 0);
  p.setEscaped(QStringLiteral("code"), code);
  p.setEscaped(QStringLiteral("summery"), summary);
  return p;
}

// ---------------------------------------------------------------- dialogs

TfrmBaseSet4::TfrmBaseSet4(QWidget* parent) : TfrmBaseDialog(parent) {
  setObjectName(QStringLiteral("frmBaseSet4"));
  SetTitle(QStringLiteral("修改单据备注"));
  auto* grid = new QGridLayout;
  for (int i = 0; i < 10; ++i) {
    fields_[i] = new ThjLabeledTextEdit(clientArea());
    fields_[i]->setObjectName(QStringLiteral("edzdy%1").arg(i + 1));
    fields_[i]->SetCaption(QStringLiteral("自定义") + QString::fromUtf8(kNumbers[i]));
    grid->addWidget(fields_[i], i % 5, i / 5);
  }
  clientLayout()->addLayout(grid);
  resize(433, 401);
}

QStringList TfrmBaseSet4::Texts() const {
  QStringList t;
  for (const ThjLabeledTextEdit* f : fields_) t << f->Text();
  return t;
}

bool TfrmBaseSet4::Execute(QWidget* parent) {
  return ExecuteChecked(
      parent, false, [this] { return AskedDialog{QStringLiteral("input"), windowTitle(), lbltitle()->text(), {}, 0, Texts()}; },
      [this](const DialogAnswer& a) {
        for (int i = 0; i < 10 && i < a.texts.size(); ++i) fields_[i]->SetText(a.texts[i]);
      },
      [] { return true; });
}

TfrmBaseSet6::TfrmBaseSet6(QWidget* parent) : TfrmBaseDialog(parent) {
  setObjectName(QStringLiteral("frmBaseSet6"));
  SetTitle(QStringLiteral("对账说明"));
  mark_ = new QCheckBox(QStringLiteral("是否对账"), clientArea());
  mark_->setObjectName(QStringLiteral("cbduizhang0"));
  note_ = new ThjLabeledMemo(clientArea());
  note_->setObjectName(QStringLiteral("edduizhangshuoming0"));
  note_->SetCaption(QStringLiteral("请输入对账说明"));
  clientLayout()->addWidget(mark_);
  clientLayout()->addWidget(note_);
  resize(378, 248);
}

bool TfrmBaseSet6::Execute(QWidget* parent) {
  return ExecuteChecked(
      parent, false,
      [this] {
        return AskedDialog{QStringLiteral("input"), windowTitle(), lbltitle()->text(), {}, 0,
                           {mark_->isChecked() ? QStringLiteral("1") : QStringLiteral("0"), note_->Text()}};
      },
      [this](const DialogAnswer& a) {
        if (a.texts.size() > 0) mark_->setChecked(a.texts[0] == QLatin1String("1"));
        if (a.texts.size() > 1) note_->SetText(a.texts[1]);
      },
      [] { return true; });
}

// ---------------------------------------------------------------- actions

namespace {

void Refuse(TfrmQDocList& page, const QString& text) { ShowInfo(kTip, text, &page); }

qint64 FocusedId(TfrmQDocList& page) { return page.GetCellValue(QStringLiteral("id"), page.GetFocusedRow()).toInt(); }

bool Update(TfrmQDocList& page, const QString& sql, const QString& errorTitle = {}) {
  try {
    dmMain().ExecUpdate(sql);
  } catch (const Error& e) {
    if (errorTitle.isEmpty()) ShowInfo(kTip, e.message(), &page);
    else ShowError(errorTitle, QStringLiteral("操作失败：") + e.message(), &page);
    return false;
  }
  page.RunQuery(false);
  return true;
}

// A correction by the server, then the list again.
bool Correct(TfrmQDocList& page, ParamList params) {
  try {
    dmMain().ExecProc(kHeaderProc, params);
  } catch (const Error& e) {
    ShowInfo(kTip, e.message(), &page);
    return false;
  }
  page.RunQuery(false);
  return true;
}

bool Any(const QString& sql) {
  DataSet ds;
  dmMain().ExecQuery(sql, ds);
  return !ds.isEmpty() && !(ds.fieldCount() == 1 && ds.field(0).asInteger() == 0);
}

// The header dialog (TfrmBaseSet, page 9) on the screen or under a dialog
// answerer (kind "input", title "修改单据"): texts {number, summary}.
bool RunHeaderDialog(TfrmBaseSet& d) {
  if (!HasDialogAnswerer()) {
    d.exec();
    return d.Confirmed();
  }
  d.SetPage(9);
  for (int tries = 0; tries < 10; ++tries) {
    const DialogAnswer a = AnswerDialog(
        {QStringLiteral("input"), d.windowTitle(), d.lbltitle()->text(), {}, 0, {d.edCode9->Text(), d.edzhaiyao9->Text()}});
    if (a.button != 1) return false;
    if (a.texts.size() > 0) d.edCode9->SetText(a.texts[0]);
    if (a.texts.size() > 1) d.edzhaiyao9->SetText(a.texts[1]);
    const QString refusal = d.CheckPage();
    if (refusal.isEmpty()) return true;
    ShowInfo(kTip, refusal, &d);
  }
  return false;
}

void Modify(TfrmQDocList& page) {
  const qint64 id = FocusedId(page);
  DataSet ds;
  // a red-word copy counts as reversed
  dmMain().ExecQuery(QStringLiteral("SELECT djType, CASE WHEN isred <> 0 OR isredword <> 0 THEN 1 ELSE 0 END, isDuiZhang, "
                                    "jsr_id, dep_id, code, date, summery FROM djindex WHERE id = ") +
                         SqlNum(id),
                     ds);
  if (ds.isEmpty()) return Refuse(page, QStringLiteral("单据无效"));
  const int type = int(ds.field(0).asInteger());
  if (ds.field(1).asInteger() != 0) return Refuse(page, QStringLiteral("不能修改已红冲的单据"));
  if (ds.field(2).asInteger() == 1) return Refuse(page, QStringLiteral("不能修改已对账的单据"));
  if (Sys().SysOption(kOptionReopenPosted)) {
    // reopened in its form: not before the current stock period, only weighted-average goods
    if (const QString refusal = PostedChangeRefusal(id, QStringLiteral("修改")); !refusal.isEmpty())
      return Refuse(page, refusal);
    if (AskChoice(kTip, QStringLiteral("确定要修改这张单据吗？"), {QStringLiteral("确定(&O)"), QStringLiteral("取消(&C)")}, 1,
                  &page) != 1)
      return;
    OpenBill(type, id, false, false, true);
    return;
  }
  // the header only
  TfrmBaseSet d(&page);
  d.SetPage(9);
  const int row = page.GetFocusedRow();
  // The handler stays where an employee has a credit limit, and where the
  // document moved its handler's receivable or payable (a new handler would
  // leave that balance with the old one).
  const bool handlerFixed =
      Any(QStringLiteral("SELECT count(a.id) AS num FROM baseZY AS a WHERE a.del = 0 AND ((a.ys_xyd <> 0) OR (a.yf_xyd <> 0))")) ||
      Any(QStringLiteral("SELECT count(*) FROM djArapFlow WHERE billid = %1 AND zy_id <> 0").arg(id));
  d.edzy9->setEnabled(!handlerFixed);
  d.edzy9->SetKeyText(QString::number(ds.field(3).asInteger()));
  d.edzy9->SetDisplayText(page.GetCellValue(QStringLiteral("jsr_Name"), row).toString());
  d.edbm9->SetKeyText(QString::number(ds.field(4).asInteger()));
  d.edbm9->SetDisplayText(page.GetCellValue(QStringLiteral("bm_Name"), row).toString());
  d.edbm9->setEnabled(std::find(std::begin(kPriceAdjustments), std::end(kPriceAdjustments), type) == std::end(kPriceAdjustments));
  d.edCode9->SetText(ds.field(5).asString());
  d.edCode9->SetReadOnly(Sys().SysOption(kOptionNumberLock));
  const QString date = ds.field(6).asString().left(10);
  d.edzdrq9->SetDate(ParseDateText(date));
  d.edzhaiyao9->SetText(ds.field(7).asString());
  if (!RunHeaderDialog(d)) return;
  Correct(page, HeaderCorrectionParams(id, d.edzy9->KeyText().toLongLong(), d.edbm9->KeyText(), d.edCode9->Text(),
                                       d.edzhaiyao9->Text()));
}

void Mark(TfrmQDocList& page) {
  const int row = page.GetFocusedRow();
  TfrmBaseSet6 d;
  d.cbduizhang0()->setChecked(page.GetCellValue(QStringLiteral("isDuiZhang"), row).toInt() != 0);
  d.edduizhangshuoming0()->SetText(page.GetCellValue(QStringLiteral("DuiZhangShuoMing"), row).toString());
  if (!d.Execute(&page)) return;
  Update(page, ReconcileMarkSql(FocusedId(page), d.cbduizhang0()->isChecked(), d.edduizhangshuoming0()->Text()),
         QStringLiteral("错误"));
}

void CustomFields(TfrmQDocList& page) {
  const int row = page.GetFocusedRow();
  TfrmBaseSet4 d;
  for (int i = 0; i < 10; ++i) {
    const QString field = QStringLiteral("zidingyi%1").arg(i + 1);
    d.Field(i)->SetText(page.GetCellValue(field, row).toString());
    d.Field(i)->SetCaption(page.GetColumnCaption(field));
  }
  if (!d.Execute(&page)) return;
  Correct(page, CustomFieldsParams(FocusedId(page), d.Texts()));
}

const bool kRegistered = [] {
  using Mode = TfrmQDocList::OpenMode;
  AddDocListAction(HistoryPage(), {QStringLiteral("btnUpdate"), QStringLiteral("修改单据"), QStringLiteral("04"),
                                   QStringLiteral("修改单据"), 0, Modify});
  AddDocListAction(HistoryPage(), {QStringLiteral("btnAdd"), QStringLiteral("对账标记"), QStringLiteral("06"),
                                   QStringLiteral("财务对账"), kOptionReconcile, Mark});
  AddDocListAction(HistoryPage(), {QStringLiteral("btnFind"), QStringLiteral("修改备注"), QStringLiteral("05"),
                                   QStringLiteral("修改单据备注"), 0, CustomFields});
  // the batches: each selected document in its form, printed or exported
  for (const auto& [page, print] : {std::pair{&HistoryPage(), "07"}, std::pair{&DraftsPage(), "04"}}) {
    AddDocListAction(*page, {QStringLiteral("btnQList"), QStringLiteral("批量打印"), QLatin1String(print),
                             QStringLiteral("批量打印"), 0, [](TfrmQDocList& p) { p.OpenSelected(Mode::Print); }});
    AddDocListAction(*page, {QStringLiteral("btnSelecAll"), QStringLiteral("批量导出"), QStringLiteral("08"),
                             QStringLiteral("批量导出"), 0, [](TfrmQDocList& p) { p.OpenSelected(Mode::Export); }});
  }
  return true;
}();

}  // namespace

QString PostedChangeRefusal(qint64 id, const QString& verb) {
  if (Any(QStringLiteral("SELECT 1 FROM djindex AS a, sysperiod AS b WHERE a.id = %1 AND a.date < b.beginDate AND b.type = 0 "
                         "AND b.id = fnGetSysData('JxcPeriodNow', 1)")
              .arg(id)))
    return QStringLiteral("本张单据已月结存，不能") + verb;
  if (Any(QStringLiteral("SELECT 1 FROM djList AS b, baseGoods AS sp WHERE b.goodsid = sp.id AND sp.costmode <> 0 AND b.id = %1 "
                         "LIMIT 1")
              .arg(id)))
    return QStringLiteral("本张单据包含非加权平均商品，不允许") + verb;
  return {};
}

}  // namespace tovrin::queries
