#include "client/bills/entries/TfrmEntryEditor.h"

#include <QAction>
#include <QDesktopServices>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QUrl>
#include <QUuid>

#include "client/bills/LineImportHook.h"
#include "client/bills/form/FormEditors.h"
#include "client/bills/form/Vocabulary.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/picker/SelectBase.h"
#include "client/common/shell/Dispatcher.h"
#include "common/DateUtil.h"
#include "common/Error.h"
#include "common/SqlText.h"
#include "platform/data/DataSet.h"
#include "platform/grid/BandedGrid.h"
#include "platform/grid/GridLayout.h"
#include "platform/grid/GridModel.h"
#include "platform/xlsx/XlsxExport.h"

namespace tovrin {

using namespace bills;

namespace {
const QString kTip = QStringLiteral("提示");
const QString kEntryService = QStringLiteral("THJService");
const QString kEntryMethod = QStringLiteral("SaveEntries");

const QString kTemplateFilter = QStringLiteral("*.xlsx|*.xlsx");
}  // namespace

BillFormDecl TfrmEntryEditor::MakeDecl(const EntryDecl& e) {
  BillFormDecl s;
  s.fallbackTitle = e.title;
  s.features = e.features;
  s.keepsDocument = false;
  s.totalColumn = QString();
  s.header = e.header;
  s.balance = BalanceMode::None;
  s.prePost = PrePostCheck::None;
  s.checkBeforeDraft = false;
  s.discountCeiling = false;
  // a unit chosen keeps the prices typed; F5 opens nothing (the archive's
  // quantity page is its quantity cell's double click)
  s.unitReprices = false;
  s.auxQtyKey = false;
  LineSetDecl lines;
  lines.layoutKey = QString();
  // goods are picked as for a purchase receipt, for the entry's partner
  lines.pickerType = 5;
  lines.pickerPartnerFrom = QStringLiteral("eddw");
  s.lineSets = {lines};
  return s;
}

TfrmEntryEditor::TfrmEntryEditor(const EntryDecl& entry, QWidget* parent)
    : TfrmBillAbstract(parent), entry_(entry), decl_(MakeDecl(entry)) {
  setObjectName(QStringLiteral("frmEntryEditor"));
  decl_.lineSets[0].columns = [this] { return entry_.columns(mode_); };
  decl_.lineSets[0].picked = [this](ILineTable&, int row) {
    if (entry_.picked) entry_.picked(*this, row);
  };
  Create();
}

TfrmEntryEditor::~TfrmEntryEditor() = default;

QWidget* TfrmEntryEditor::Editor(const QString& name) const { return findChild<QWidget*>(name); }

QString TfrmEntryEditor::EditorText(const QString& name) const {
  QWidget* w = Editor(name);
  if (auto* b = qobject_cast<ThjLabeledButtonEdit*>(w)) return b->KeyText();
  if (auto* d = qobject_cast<ThjLabeledDateEdit*>(w)) return d->DateText();
  if (auto* t = qobject_cast<ThjLabeledTextEdit*>(w)) return t->Text().trimmed();
  return QString();
}

int TfrmEntryEditor::Mode() const { return mode_; }

void TfrmEntryEditor::FormCreate() {
  TfrmBillAbstract::FormCreate();
  if (!entry_.modeCombo.isEmpty()) {
    modeCombo_ = findChild<ThjLabeledComboBox*>(entry_.modeCombo);
    if (modeCombo_)
      connect(modeCombo_->comboBox(), &QComboBox::currentIndexChanged, this, [this](int i) { ModeChanged(i); });
  }
  if (entry_.partnersList) {
    // the executing partners, one per line, beside their two buttons
    partnerList_ = new QListWidget(headerPanel());
    partnerList_->setObjectName(QStringLiteral("lmselectwldw"));
    partnerList_->setToolTip(QStringLiteral("执行单位"));
    QWidget* first = Editor(QStringLiteral("edBeginDate"));
    QWidget* second = Editor(QStringLiteral("edEndDate"));
    if (first && second) {
      const int top = first->y() + first->height() + 2;
      partnerList_->setGeometry(first->x(), top, second->x() + second->width() - first->x(), 48);
      headerPanel()->setMinimumHeight(std::max(headerPanel()->minimumHeight(), top + 52));
    }
    partnerList_->show();
  }
  if (entry_.endDateDays > 0)
    if (auto* d = findChild<ThjLabeledDateEdit*>(QStringLiteral("edEndDate"))) d->SetDate(Sys().LoginDate.addDays(entry_.endDateDays));
  // the gift goods of a promotion line: its own picker
  connect(dbX(), &BandedGrid::cellButtonClicked, this, [this](int row, const QString& f, int, const QString& text) {
    const QString l = f.toLower();
    if (l != QLatin1String("zssp_code") && l != QLatin1String("zssp_fullname")) return;
    if (IsReadOnly() || !Lines().HasGoods(row)) return;
    QString search = text;
    if (Lines().Id(QStringLiteral("zssp_id"), row) > 0 &&
        (search.compare(Lines().Text(QStringLiteral("zssp_fullname"), row), Qt::CaseInsensitive) == 0 ||
         search.compare(Lines().Text(QStringLiteral("zssp_Code"), row), Qt::CaseInsensitive) == 0))
      search.clear();
    TSelectInfo info;
    if (!SelectBase(QStringLiteral("sp"), info, search, SelectBaseFlags(), this)) return;
    Lines().SetCell(QStringLiteral("zssp_id"), row, Value(info.id));
    Lines().SetCell(QStringLiteral("zssp_Code"), row, Value(info.code));
    Lines().SetCell(QStringLiteral("zssp_fullname"), row, Value(info.name));
    Modified = true;
  });
  if (HasColumn(QStringLiteral("zssp_id"))) {
    // a line left with its gift code or name blanked loses the gift
    connect(dbX(), &BandedGrid::focusedRowChanged, this, [this, last = std::make_shared<int>(-1)](int row) {
      const int left = *last;
      *last = row;
      if (left < 0 || left >= RowCount() || left == row || !Lines().HasGoods(left)) return;
      if (Lines().Text(QStringLiteral("zssp_Code"), left).trimmed().isEmpty() ||
          Lines().Text(QStringLiteral("zssp_fullname"), left).trimmed().isEmpty()) {
        Lines().SetCell(QStringLiteral("zssp_id"), left, Value(QStringLiteral("0")));
        Lines().SetCell(QStringLiteral("zssp_Code"), left, Value(QString()));
        Lines().SetCell(QStringLiteral("zssp_fullname"), left, Value(QString()));
      }
    });
  }
}

void TfrmEntryEditor::FormShow() {
  TfrmBillAbstract::FormShow();
  Tool(tool::Post)->setText(QStringLiteral("保存"));
  Tool(tool::Post)->setToolTip(QString());
  Tool(tool::SavePrint)->setVisible(false);
  if (QAction* draft = Tool(tool::Draft)) {
    draft->setText(QStringLiteral("生成"));
    draft->setEnabled(mode_ == 1);
  }
  if (entry_.showsDateAndCode) {
    edBillDate()->show();
    edBillCode()->show();
  }
  ArrangeToolButtons();
  focusFirst();
}

void TfrmEntryEditor::rebuildColumns() {
  BandedGrid* g = dbX();
  for (const LineColumnDecl& c : entry_.columns(mode_)) {
    const int i = g->columnIndex(c.field);
    if (c.field.isEmpty() || i < 0) continue;
    GridColumn& col = g->column(i);
    col.editable = c.editable;
    // as the grid builds a column: one of width 0 is out of the mode (not
    // offered by the column configuration, left alone by a layout), a
    // "[%F%]" one starts hidden
    if (c.width > 0) {
      col.tag = col.tags.hiddenAtStart ? 110 : 111;
      g->setColumnVisible(i, !col.tags.hiddenAtStart);
      g->setColumnWidth(i, c.width);
    } else {
      g->setColumnVisible(i, false);
      col.tag = -1;
    }
  }
  LoadGridLayout();
  SetRowCount(0);
  SetRowCount(Sys().DefaultBillRows);
  SetFocusedRow(0);
}

bool TfrmEntryEditor::LoadGridLayout() {
  if (entry_.modeCombo.isEmpty()) return TfrmBillAbstract::LoadGridLayout();
  return LoadAutoColWidth(dbX(), entry_.title + QString::number(mode_));
}

void TfrmEntryEditor::SaveGridLayout() {
  if (entry_.modeCombo.isEmpty()) return TfrmBillAbstract::SaveGridLayout();
  if (dbX()->columnCount() > 0) SaveAutoColWidth(dbX(), entry_.title + QString::number(mode_));
}

void TfrmEntryEditor::ModeChanged(int index) {
  if (switching_ || index == mode_) return;
  if (Activated() && Modified &&
      AskChoice(kTip, QStringLiteral("改变促销方式会清除你之前录入的商品信息，是否继续？"),
                {QStringLiteral("是(&O)"), QStringLiteral("否(&C)")}, 1, this) != 1) {
    switching_ = true;
    modeCombo_->SetItemIndex(mode_);
    switching_ = false;
    return;
  }
  mode_ = index;
  if (QAction* draft = Tool(tool::Draft)) draft->setEnabled(mode_ == 1);
  rebuildColumns();
  Modified = false;
}

void TfrmEntryEditor::NewBill() {
  TfrmBillAbstract::NewBill();
  entryKey_.clear();
  if (!entry_.modeCombo.isEmpty())
    if (auto* e = findChild<ThjLabeledButtonEdit*>(QStringLiteral("eddw"))) e->Clear();
  // 生成 only in price mode (the template's reset enables every save tool)
  if (QAction* draft = Tool(tool::Draft)) draft->setEnabled(mode_ == 1);
  Modified = false;
  focusFirst();
}

void TfrmEntryEditor::CheckBill(bool) {
  if (entry_.asksDate && On(Option::DateIsToday) && Sys().LoginDate != QDate::currentDate() &&
      AskChoice(kTip, QStringLiteral("制单日期与系统日期不一致，是否继续？"),
                {QStringLiteral("继续(&O)"), QStringLiteral("取消(&C)")}, 1, this) != 1)
    throw Error(QStringLiteral("不提示"));
  for (const QString& name : entry_.required) {
    auto* c = findChild<ThjLabeledControl*>(name);
    if (!c) continue;
    const bool empty = qobject_cast<ThjLabeledButtonEdit*>(c) ? EditorText(name).toLongLong() <= 0 : EditorText(name).isEmpty();
    if (empty) throw CheckFailure(QStringLiteral("[") + c->Caption() + QStringLiteral("]不能为空，请重新输入"), name);
  }
  for (const bills::EntryKey& k : entry_.headerKeys)
    if (k.key == QLatin1String("EndDate") && EditorText(k.editor) < EditorText(QStringLiteral("edBeginDate")))
      throw CheckFailure(QStringLiteral("开始日期不能大于结束日期"), k.editor);
  if (const auto refusal = entry::CheckLines(Lines(), entry_.checks, mode_))
    throw CheckFailure(refusal->message, QString(), refusal->row, refusal->field);
}

ParamList TfrmEntryEditor::EntryHeader() const {
  ParamList p;
  p.setValue(QStringLiteral("kind"), entry_.kind);
  p.setValue(QStringLiteral("EntryKey"), entryKey_);
  for (const bills::EntryKey& k : entry_.headerKeys) {
    QString v;
    switch (k.take) {
      case bills::EntryKey::Take::Key:
      case bills::EntryKey::Take::Text:
      case bills::EntryKey::Take::Date: v = EditorText(k.editor); break;
      case bills::EntryKey::Take::ModeIs: v = mode_ == k.mode ? QStringLiteral("1") : QStringLiteral("0"); break;
      case bills::EntryKey::Take::Partners: v = partners_.IdList(); break;
    }
    if (k.take == bills::EntryKey::Take::Key && v.toLongLong() <= 0) v = QStringLiteral("0");
    p.setValue(k.key, escapeValue(v));
  }
  return p;
}

void TfrmEntryEditor::saveLines(const std::vector<int>& skipped) {
  DataSet lines;
  entry::EntryLines(Lines(), entry_.lineKeys, lines, skipped);
  if (lines.recordCount() == 0) return;
  Params() = EntryHeader();
  dmMain().ExecService(kEntryService, kEntryMethod, Params(), Value::packet(lines.toPacket()));
}

void TfrmEntryEditor::SaveBill(bool) {
  // the key stays until the save succeeded: the same entry saved again
  // replaces its rows on the server
  if (entryKey_.isEmpty()) entryKey_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
  std::vector<int> skipped;
  if (entry_.asksOverlaps) {
    DataSet lines;
    entry::EntryLines(Lines(), entry_.lineKeys, lines);
    Params() = EntryHeader();
    Params().setValue(QStringLiteral("check"), QStringLiteral("1"));
    dmMain().ExecService(kEntryService, kEntryMethod, Params(), Value::packet(lines.toPacket()));
    const QStringList conflicts = Params().value(QStringLiteral("conflicts")).split(u',', Qt::SkipEmptyParts);
    for (const QString& n : conflicts) {
      const int row = n.toInt() - 1;
      if (AskChoice(kTip,
                    QStringLiteral("第 ") + n + QStringLiteral(" 行：") + Lines().Text(QStringLiteral("fullname"), row) +
                        QStringLiteral(" 已存在，不能添加，是否继续保存下一行！"),
                    {QStringLiteral("是(&O)"), QStringLiteral("否(&C)")}, 1, this) == 1) {
        skipped.push_back(row);
        continue;
      }
      // stopped: the lines before it are saved, the form keeps its lines
      std::vector<int> rest = skipped;
      for (int r = row; r < RowCount(); ++r) rest.push_back(r);
      saveLines(rest);
      const int saved = int(Lines().GoodsRows().size()) - int(std::count_if(rest.begin(), rest.end(), [this](int r) {
                          return Lines().HasGoods(r);
                        }));
      if (saved > 0) Sys().PromotionsActive = true;
      throw Error(QStringLiteral("本次共计保存成功 ") + QString::number(saved) + QStringLiteral(" 条"));
    }
  }
  saveLines(skipped);
  entryKey_.clear();
  if (entry_.asksOverlaps) Sys().PromotionsActive = true;
}

void TfrmEntryEditor::CalcRow(const QString& field, int row) {
  if (IsReadOnly() || row < 0 || row >= RowCount()) return;
  Modified = true;
  if (!Lines().HasGoods(row)) return;
  CurrentGrid()->beginUpdate();
  if (!Lines().Text(line::GoodsCode, row).isEmpty()) Lines().SetCell(line::GoodsCode, row, Lines().Cell(QStringLiteral("code"), row));
  if (!Lines().Text(line::GoodsName, row).isEmpty()) Lines().SetCell(line::GoodsName, row, Lines().Cell(QStringLiteral("fullname"), row));
  if (entry_.calc) entry_.calc(*this, field, row);
  CurrentGrid()->endUpdate();
}

void TfrmEntryEditor::GridEditValueChanged(int row, const QString& field) {
  if (IsReadOnly()) return;
  // a line the goods picker has just written (no field): the kind's defaults first
  if (field.isEmpty() && entry_.picked && row >= 0 && row < RowCount() && Lines().HasGoods(row)) entry_.picked(*this, row);
  CalcRow(field.isEmpty() ? entry_.defaultField : field.toLower(), row);
}

void TfrmEntryEditor::focusFirst() {
  // the entry starts at its first header editor (the partner), not in the lines
  for (const HeaderEditor& h : entry_.header) {
    auto* c = findChild<ThjLabeledControl*>(h.name);
    if (!c || c->isHidden() || (!qobject_cast<ThjLabeledButtonEdit*>(c) && !qobject_cast<ThjLabeledTextEdit*>(c))) continue;
    if (QWidget* target = c->focusProxy() ? c->focusProxy() : c->editor()) {
      target->setFocus();
      return;
    }
  }
}

bool TfrmEntryEditor::GridEditing(int row, const QString& field) const {
  if (IsReadOnly()) return false;
  const QString l = field.toLower();
  if (l == QLatin1String("goodscode") || l == QLatin1String("goodsname")) return true;
  return row >= 0 && row < RowCount() && const_cast<TfrmEntryEditor*>(this)->Lines().HasGoods(row);
}

void TfrmEntryEditor::pmBillPopup() {
  TfrmBillAbstract::pmBillPopup();
  if (!entry_.importTemplate) return;
  pmBill()->addAction(QStringLiteral("创建导入模板(&J)"), this, [this] { CreateImportTemplate(); });
  pmBill()->addAction(QStringLiteral("加载导入模板(&J)"), this, [this] { LoadImportTemplate(); });
}

void TfrmEntryEditor::btnBillSaveToDraftClick() {
  if (!UsableTool(tool::Draft) || !entry_.draftTool) return;
  try {
    entry_.draftTool(*this);
  } catch (const Error& e) {
    ShowInfo(kTip, e.message(), this);
  }
}

// ---------------------------------------------------------------- the import template

bool TfrmEntryEditor::CreateImportTemplate() {
  const QString chosen = AskSaveFileName(QStringLiteral("创建导入模板"), QString(), kTemplateFilter, this);
  if (chosen.isEmpty()) return false;
  const QString path = entry::TemplateFileName(chosen);
  if (QFileInfo::exists(path)) {
    if (AskChoice(kTip, QStringLiteral("文件名：") + path + QStringLiteral("已经存在，是否替换现有文件？"),
                  {QStringLiteral("是(&O)"), QStringLiteral("否(&C)")}, 1, this) != 1)
      return false;
    QFile::remove(path);
  }
  ShowProgress(QStringLiteral("正在创建模板,请梢后......"), 0, 5);
  try {
    DataSet ds;
    for (const QString& h : entry::ImportHeaders()) ds.addFieldDef(h, FieldType::String, 60);
    ds.createDataSet();
    xlsx::Options o;
    o.sheetName = QStringLiteral("合同价格");
    xlsx::ExportDataSet(path, ds, o);
  } catch (const Error& e) {
    HideProgress();
    ShowInfo(kTip, e.message(), this);
    return false;
  }
  HideProgress();
  // opened for filling in the user's spreadsheet program
  if (!HasDialogAnswerer()) QDesktopServices::openUrl(QUrl::fromLocalFile(path));
  return true;
}

int TfrmEntryEditor::LoadImportTemplate() {
  const QString path = AskOpenFileName(QStringLiteral("加载导入模板"), kTemplateFilter, this);
  if (path.isEmpty()) return -1;
  if (!QFileInfo::exists(path)) {
    ShowInfo(kTip, QStringLiteral("导入的文件不存在,请重新选择!"), this);
    return -1;
  }
  QString error;
  std::optional<std::vector<QStringList>> cells;
  if (XlsxRowsReader()) cells = XlsxRowsReader()(path, 4, &error);
  if (!cells) {
    ShowInfo(kTip, error.isEmpty() ? QStringLiteral("无法读取导入文件：") + path : error, this);
    return -1;
  }
  ShowProgress(QStringLiteral("开始导入------------------------>"), 0, 100);
  try {
    const int filled = ImportRows(entry::ImportRows(*cells));
    HideProgress();
    return filled;
  } catch (const Error& e) {
    HideProgress();
    ShowInfo(kTip, e.message(), this);
    return -1;
  }
}

int TfrmEntryEditor::ImportRows(const std::vector<entry::ImportRow>& rows) {
  int filled = 0;
  const QString select = QStringLiteral("SELECT * FROM basegoods AS a WHERE a.del = 0 and a.sonnum = 0 and ");
  DataSet& found = cdsBaseTemp();
  for (const entry::ImportRow& r : rows) {
    // the goods by code, else by full name; found not exactly once: the row is skipped
    QString search = r.code;
    dmMain().ExecQuery(select + QStringLiteral("a.code = ") + QuotedStr(r.code), found);
    if (found.recordCount() != 1) {
      dmMain().ExecQuery(select + QStringLiteral("a.fullname = ") + QuotedStr(r.name), found);
      if (found.recordCount() != 1) continue;
      search = r.name;
    }
    // as the goods button does: the picker adds the goods to the focused line
    // when its own search finds one, else the user chooses
    SelectGrid(0);
    if (GetFocusedRow() < 0 && RowCount() == 0) SetRowCount(1);
    const bool picked = GoodsEntry().pick && GoodsEntry().pick(*this, search);
    const int row = GetFocusedRow();
    // the prices go only onto the line the goods went into, never onto a line without goods
    if (picked && row >= 0 && Lines().HasGoods(row)) {
      Modified = true;
      if (!entry_.importFirst.isEmpty()) SetCellValue(entry_.importFirst, row, Value(r.first));
      if (!entry_.importSecond.isEmpty()) SetCellValue(entry_.importSecond, row, Value(r.second));
      CalcRow(entry_.defaultField, row);
      ++filled;
    }
    if (row + 1 < RowCount()) SetFocusedRow(row + 1);
  }
  return filled;
}

// ---------------------------------------------------------------- executing partners

void TfrmEntryEditor::showPartners() {
  if (!partnerList_) return;
  partnerList_->clear();
  partnerList_->addItems(partners_.Names());
}

void TfrmEntryEditor::AddPartners() {
  TSelectInfo info;
  SelectBaseFlags flags;
  flags.cls = true;
  flags.add = true;
  if (!SelectBase(QStringLiteral("wldw"), info, QString(), flags, this)) return;
  DataSet ds;
  // the chosen partner or class and everything below it in the partner tree
  dmMain().ExecQuery(QStringLiteral(" SELECT a.id,a.fullname FROM baseWLDW AS a,baseWLDW AS b WHERE "
                                    "(a.id = b.id OR (b.par_jl <> '' AND a.par_jl LIKE b.par_jl + '%')) "
                                    "AND b.id = ") +
                         SqlNum(info.id.toLongLong()) + QStringLiteral(" ORDER BY a.par_jl, a.id"),
                     ds);
  for (ds.first(); !ds.eof(); ds.next())
    partners_.Add(ds.fieldByName(QStringLiteral("id")).asString().toLongLong(),
                  ds.fieldByName(QStringLiteral("fullname")).asString());
  showPartners();
  Modified = true;
}

TfrmEntryEditor* OpenEntryEditor(const EntryDecl& entry) {
  auto* f = new TfrmEntryEditor(entry);
  f->ApplyHeaderLayout(false);
  f->CloseAfterSave = !Sys().ContinuousEntry();
  ShowPage(f, 0, f->PageTitle());
  return f;
}

}  // namespace tovrin
