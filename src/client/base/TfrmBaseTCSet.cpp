#include "client/base/TfrmBaseTCSet.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/duMain.h"
#include "client/common/core/fuLogin.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/picker/SelectBase.h"
#include "common/Error.h"
#include "common/ParamList.h"
#include "common/SqlText.h"
#include "platform/data/DataSet.h"

namespace tovrin {

namespace {
const QString kTitle = QStringLiteral("提成方案管理");
enum Column { kObject, kObjectName, kDown, kUp, kTax, kColumns };

// The next number after the largest of the schemes kept ("TC07" -> "TC08").
QString NextCode(const QString& last) {
  int digits = 0;
  while (digits < last.size() && last.at(last.size() - 1 - digits).isDigit()) ++digits;
  if (digits == 0) return last + QStringLiteral("1");
  const QString head = last.left(last.size() - digits);
  return head + QString::number(last.right(digits).toLongLong() + 1).rightJustified(digits, u'0');
}
}  // namespace

TfrmBaseTCSet::TfrmBaseTCSet(QWidget* parent) : TfrmBaseDialog(parent) {
  setObjectName(QStringLiteral("frmBaseTCSet"));
  SetTitle(kTitle);
  auto text = [this](const char* name, const char* caption) {
    auto* e = new ThjLabeledTextEdit(clientArea());
    e->setObjectName(QLatin1String(name));
    e->SetCaption(QString::fromUtf8(caption));
    clientLayout()->addWidget(e);
    return e;
  };
  edCode_ = text("edCode", "编号");
  edName_ = text("edName", "提成名称");
  rgKind_ = new ThjRadioGroup(clientArea());
  rgKind_->setObjectName(QStringLiteral("rgtclx"));
  rgKind_->SetCaption(QStringLiteral("提成类型"));
  rgKind_->SetItems({QStringLiteral("按商品销售"), QStringLiteral("按职员销售")});
  clientLayout()->addWidget(rgKind_);
  brackets_ = new QTableWidget(0, kColumns, clientArea());
  brackets_->setObjectName(QStringLiteral("gridBrackets"));
  brackets_->setHorizontalHeaderLabels({QStringLiteral("objid"), QStringLiteral("商品/职员（空为全部）"), QStringLiteral("下限"),
                                        QStringLiteral("上限（0为不限）"), QStringLiteral("提成比率(%)")});
  brackets_->hideColumn(kObject);
  brackets_->horizontalHeader()->setStretchLastSection(true);
  clientLayout()->addWidget(brackets_);
  auto* tools = new QHBoxLayout;
  for (const auto& [caption, action] : std::vector<std::pair<const char*, std::function<void()>>>{
           {"增加一档", [this] { brackets_->insertRow(brackets_->rowCount()); }},
           {"删除一档", [this] { if (brackets_->currentRow() >= 0) brackets_->removeRow(brackets_->currentRow()); }},
           {"选择对象", [this] { pickObject(); }}}) {
    auto* b = new QPushButton(QString::fromUtf8(caption), clientArea());
    connect(b, &QPushButton::clicked, this, action);
    tools->addWidget(b);
  }
  clientLayout()->addLayout(tools);
  edSummery_ = text("edSummery", "摘要");
  edComment_ = text("edComment", "备注");
  resize(520, 460);
}

void TfrmBaseTCSet::Load(qint64 id, bool byGoods) {
  id_ = id;
  brackets_->setRowCount(0);
  if (id <= 0) {
    DataSet last;
    dmMain().ExecQuery(QStringLiteral("SELECT code FROM basetcIndex WHERE ifnull(del, 0) = 0 ORDER BY length(code) DESC, code "
                                      "DESC LIMIT 1"),
                       last);
    edCode_->SetText(last.isEmpty() ? QStringLiteral("TC01") : NextCode(last.cell(0, 0).toString()));
    rgKind_->SetItemIndex(byGoods ? 0 : 1);
    return;
  }
  DataSet s;
  dmMain().ExecQuery(QStringLiteral("SELECT code, name, ifnull(tclxid, 0), ifnull(summery, ''), ifnull(comment, '') FROM "
                                    "basetcIndex WHERE id = ") + SqlNum(id),
                     s);
  if (s.isEmpty()) return;
  edCode_->SetText(s.cell(0, 0).toString());
  edName_->SetText(s.cell(0, 1).toString());
  rgKind_->SetItemIndex(s.cell(0, 2).toInt() == 0 ? 0 : 1);
  edSummery_->SetText(s.cell(0, 3).toString());
  edComment_->SetText(s.cell(0, 4).toString());
  DataSet b;
  dmMain().ExecQuery(QStringLiteral("SELECT objid, down, up, tax FROM basetcList WHERE tcid = ") + SqlNum(id) +
                         QStringLiteral(" ORDER BY rowno"),
                     b);
  QStringList rows;
  for (int r = 0; r < b.recordCount(); ++r)
    rows << QStringLiteral("%1,%2,%3,%4").arg(b.cell(r, 0).toString(), b.cell(r, 1).toString(), b.cell(r, 2).toString(),
                                               b.cell(r, 3).toString());
  SetBrackets(rows.join(u'|'));
}

QString TfrmBaseTCSet::BracketText() const {
  QStringList rows;
  auto cell = [this](int r, int c) {
    const QTableWidgetItem* i = brackets_->item(r, c);
    const QString t = i ? i->text().trimmed() : QString();
    return t.isEmpty() ? QStringLiteral("0") : t;
  };
  for (int r = 0; r < brackets_->rowCount(); ++r)
    rows << QStringList{cell(r, kObject), cell(r, kDown), cell(r, kUp), cell(r, kTax)}.join(u',');
  return rows.join(u'|');
}

void TfrmBaseTCSet::SetBrackets(const QString& text) {
  brackets_->setRowCount(0);
  for (const QString& row : text.split(u'|', Qt::SkipEmptyParts)) {
    const QStringList v = row.split(u',');
    const int r = brackets_->rowCount();
    brackets_->insertRow(r);
    const int cols[] = {kObject, kDown, kUp, kTax};
    for (int i = 0; i < 4 && i < v.size(); ++i) brackets_->setItem(r, cols[i], new QTableWidgetItem(v[i].trimmed()));
    brackets_->setItem(r, kObjectName, new QTableWidgetItem(v.value(0).trimmed() == QLatin1String("0") ? QStringLiteral("全部")
                                                                                                       : v.value(0).trimmed()));
  }
}

void TfrmBaseTCSet::pickObject() {
  const int r = brackets_->currentRow();
  if (r < 0) return;
  TSelectInfo info;
  SelectBaseFlags flags;
  flags.cls = flags.all = true;
  if (!SelectBase(rgKind_->ItemIndex() == 0 ? QStringLiteral("sp") : QStringLiteral("zhiyuan"), info, QString(), flags, this))
    return;
  brackets_->setItem(r, kObject, new QTableWidgetItem(info.id));
  brackets_->setItem(r, kObjectName, new QTableWidgetItem(info.name));
}

bool TfrmBaseTCSet::save() {
  ParamList p;
  p.setValue(QStringLiteral("id"), id_);
  p.setEscaped(QStringLiteral("code"), edCode_->Text().trimmed());
  p.setEscaped(QStringLiteral("name"), edName_->Text().trimmed());
  p.setEscaped(QStringLiteral("summery"), edSummery_->Text());
  p.setEscaped(QStringLiteral("comment"), edComment_->Text());
  p.setValue(QStringLiteral("TClxid"), rgKind_->ItemIndex() == 0 ? QStringLiteral("0") : QStringLiteral("1"));
  p.setEscaped(QStringLiteral("lines"), BracketText());
  p.setValue(QStringLiteral("del"), QStringLiteral("0"));
  p.setValue(QStringLiteral("Rec_id"), CurrentUser().UserId);
  try {
    dmMain().ExecProc(QStringLiteral("p_base_Up_TCIndex"), p);
  } catch (const Error& e) {
    ShowInfo(QStringLiteral("提示"), e.message(), this);
    return false;
  }
  id_ = p.value(QStringLiteral("id")).toLongLong();
  saved_ = true;
  return true;
}

void TfrmBaseTCSet::btnOKClick() {
  if (save()) TfrmBaseDialog::btnOKClick();
}

bool TfrmBaseTCSet::Execute(QWidget* parent) {
  return ExecuteChecked(
      parent, true,
      [this] {
        return AskedDialog{QStringLiteral("tcset"), kTitle, kTitle, {}, 0,
                           {edCode_->Text(), edName_->Text(), QString::number(rgKind_->ItemIndex()), BracketText()}};
      },
      [this](const DialogAnswer& a) {
        if (a.texts.size() > 0) edCode_->SetText(a.texts[0]);
        if (a.texts.size() > 1) edName_->SetText(a.texts[1]);
        if (a.texts.size() > 2) rgKind_->SetItemIndex(a.texts[2].toInt());
        if (a.texts.size() > 3) SetBrackets(a.texts[3]);
      },
      [this] { return save(); });
}

bool ShowCommissionPlanEditor(qint64 schemeId, bool byGoods, QWidget* parent) {
  TfrmBaseTCSet editor(parent);
  editor.Load(schemeId, byGoods);
  return editor.Execute(parent) && editor.Saved();
}

}  // namespace tovrin
