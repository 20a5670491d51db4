#include "platform/print/PrintDesignerDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "common/Error.h"
#include "platform/print/PrintRenderer.h"
#include "platform/print/PrintSession.h"

namespace tovrin::print {

namespace {

// field table columns
enum { FPlace, FName, FCaption };
// column table columns
enum { CShow, CField, CCaption, CWidth, CMask, CAlign, CSum };

const QStringList kPlaces = {QStringLiteral("表头"), QStringLiteral("表尾"), QStringLiteral("不打印")};
const QStringList kAligns = {QStringLiteral("左"), QStringLiteral("中"), QStringLiteral("右")};

QTableWidgetItem* readOnly(const QString& text) {
  auto* it = new QTableWidgetItem(text);
  it->setFlags(it->flags() & ~Qt::ItemIsEditable);
  return it;
}

QTableWidgetItem* check(bool on) {
  auto* it = new QTableWidgetItem;
  it->setFlags((it->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
  it->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  return it;
}

QTableWidget* table(const QStringList& heads, QWidget* parent) {
  auto* t = new QTableWidget(0, int(heads.size()), parent);
  t->setHorizontalHeaderLabels(heads);
  t->verticalHeader()->setVisible(false);
  t->verticalHeader()->setDefaultSectionSize(24);
  t->setSelectionBehavior(QAbstractItemView::SelectRows);
  t->setSelectionMode(QAbstractItemView::SingleSelection);
  return t;
}

QDoubleSpinBox* spin(double lo, double hi, double step, QWidget* parent) {
  auto* s = new QDoubleSpinBox(parent);
  s->setRange(lo, hi);
  s->setSingleStep(step);
  s->setDecimals(1);
  return s;
}

}  // namespace

PrintDesignerDialog::PrintDesignerDialog(PrintSession& session, QWidget* parent)
    : QDialog(parent), s_(session), work_(session.tpl()), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  setWindowTitle(QStringLiteral("打印格式设计 - %1").arg(s_.templateName()));
  resize(1260, 780);
  printer_->setOutputFormat(QPrinter::PdfFormat);

  auto* tabs = new QTabWidget(this);
  tabs->addTab(pageTab(), QStringLiteral("页面"));
  tabs->addTab(fieldsTab(), QStringLiteral("表头表尾"));
  tabs->addTab(columnsTab(), QStringLiteral("明细列"));

  view_ = new QPrintPreviewWidget(printer_.get(), this);
  connect(view_, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
    QString error;
    s_.paint(*printer, 1, &error, &work_);
  });

  auto* split = new QSplitter(this);
  split->addWidget(tabs);
  split->addWidget(view_);
  split->setStretchFactor(0, 0);
  split->setStretchFactor(1, 1);
  split->setSizes({560, 700});

  auto* buttons = new QDialogButtonBox(this);
  auto* saveBtn = buttons->addButton(QStringLiteral("保存(&S)"), QDialogButtonBox::AcceptRole);
  auto* defaultBtn = buttons->addButton(QStringLiteral("恢复默认"), QDialogButtonBox::ResetRole);
  buttons->addButton(QStringLiteral("取消(&C)"), QDialogButtonBox::RejectRole);
  connect(saveBtn, &QPushButton::clicked, this, [this] {
    if (save()) accept();
  });
  connect(defaultBtn, &QPushButton::clicked, this,
          [this] { load(DefaultTemplate(s_.templateName(), s_.data())); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* lay = new QVBoxLayout(this);
  lay->addWidget(split, 1);
  lay->addWidget(buttons);

  timer_ = new QTimer(this);
  timer_->setSingleShot(true);
  timer_->setInterval(250);
  connect(timer_, &QTimer::timeout, this, &PrintDesignerDialog::refreshPreview);

  load(work_);
}

PrintDesignerDialog::~PrintDesignerDialog() = default;

QWidget* PrintDesignerDialog::pageTab() {
  auto* w = new QWidget(this);
  auto* f = new QFormLayout(w);
  paper_ = new QComboBox(w);
  paper_->addItems(PaperNames());
  orientation_ = new QComboBox(w);
  orientation_->addItems({QStringLiteral("纵向"), QStringLiteral("横向")});
  f->addRow(QStringLiteral("纸张"), paper_);
  f->addRow(QStringLiteral("方向"), orientation_);
  const char* marginNames[4] = {"左边距(毫米)", "上边距(毫米)", "右边距(毫米)", "下边距(毫米)"};
  for (int i = 0; i < 4; ++i) {
    margins_[i] = spin(0, 80, 1, w);
    f->addRow(QString::fromUtf8(marginNames[i]), margins_[i]);
  }
  title_ = new QLineEdit(w);
  subtitle_ = new QLineEdit(w);
  title_->setToolTip(QStringLiteral("{变量名} 打印该打印变量的值"));
  subtitle_->setToolTip(title_->toolTip());
  f->addRow(QStringLiteral("标题"), title_);
  f->addRow(QStringLiteral("副标题"), subtitle_);
  family_ = new QFontComboBox(w);
  family_->setWritingSystem(QFontDatabase::SimplifiedChinese);
  f->addRow(QStringLiteral("字体"), family_);
  titlePt_ = spin(4, 72, 1, w);
  headerPt_ = spin(4, 72, 0.5, w);
  bodyPt_ = spin(4, 72, 0.5, w);
  f->addRow(QStringLiteral("标题字号"), titlePt_);
  f->addRow(QStringLiteral("表头字号"), headerPt_);
  f->addRow(QStringLiteral("明细字号"), bodyPt_);
  headerColumns_ = new QSpinBox(w);
  headerColumns_->setRange(1, 8);
  f->addRow(QStringLiteral("表头每行项目数"), headerColumns_);
  everyPage_ = new QCheckBox(QStringLiteral("每页都打印表头"), w);
  sums_ = new QCheckBox(QStringLiteral("最后一页打印合计"), w);
  sumCaption_ = new QLineEdit(w);
  pageNumbers_ = new QCheckBox(QStringLiteral("打印页码"), w);
  fitWidth_ = new QCheckBox(QStringLiteral("列宽适应纸张宽度"), w);
  f->addRow(everyPage_);
  f->addRow(sums_);
  f->addRow(QStringLiteral("合计文字"), sumCaption_);
  f->addRow(pageNumbers_);
  f->addRow(fitWidth_);

  for (auto* c : {paper_, orientation_}) connect(c, &QComboBox::currentIndexChanged, this, &PrintDesignerDialog::changed);
  for (auto* s : {margins_[0], margins_[1], margins_[2], margins_[3], titlePt_, headerPt_, bodyPt_})
    connect(s, &QDoubleSpinBox::valueChanged, this, &PrintDesignerDialog::changed);
  connect(headerColumns_, &QSpinBox::valueChanged, this, &PrintDesignerDialog::changed);
  for (auto* e : {title_, subtitle_, sumCaption_}) connect(e, &QLineEdit::textChanged, this, &PrintDesignerDialog::changed);
  connect(family_, &QFontComboBox::currentFontChanged, this, &PrintDesignerDialog::changed);
  for (auto* c : {everyPage_, sums_, pageNumbers_, fitWidth_})
    connect(c, &QCheckBox::toggled, this, &PrintDesignerDialog::changed);
  return w;
}

QWidget* PrintDesignerDialog::fieldsTab() {
  auto* w = new QWidget(this);
  auto* lay = new QVBoxLayout(w);
  lay->addWidget(new QLabel(QStringLiteral("打印变量放在表头、表尾或不打印；上下移动调整次序"), w));
  fields_ = table({QStringLiteral("位置"), QStringLiteral("打印变量"), QStringLiteral("标题")}, w);
  fields_->horizontalHeader()->setSectionResizeMode(FCaption, QHeaderView::Stretch);
  lay->addWidget(fields_, 1);
  auto* row = new QHBoxLayout;
  auto* up = new QPushButton(QStringLiteral("上移"), w);
  auto* down = new QPushButton(QStringLiteral("下移"), w);
  row->addWidget(up);
  row->addWidget(down);
  row->addStretch();
  lay->addLayout(row);
  connect(up, &QPushButton::clicked, this, [this] { moveRow(fields_, -1); });
  connect(down, &QPushButton::clicked, this, [this] { moveRow(fields_, 1); });
  connect(fields_, &QTableWidget::itemChanged, this, &PrintDesignerDialog::changed);
  return w;
}

QWidget* PrintDesignerDialog::columnsTab() {
  auto* w = new QWidget(this);
  auto* lay = new QVBoxLayout(w);
  cols_ = table({QStringLiteral("打印"), QStringLiteral("字段"), QStringLiteral("标题"), QStringLiteral("宽度(毫米)"),
                 QStringLiteral("格式"), QStringLiteral("对齐"), QStringLiteral("合计")},
                w);
  cols_->horizontalHeader()->setSectionResizeMode(CCaption, QHeaderView::Stretch);
  cols_->setColumnWidth(CShow, 40);
  cols_->setColumnWidth(CWidth, 72);
  cols_->setColumnWidth(CAlign, 52);
  cols_->setColumnWidth(CSum, 40);
  lay->addWidget(cols_, 1);
  auto* row = new QHBoxLayout;
  auto* up = new QPushButton(QStringLiteral("上移"), w);
  auto* down = new QPushButton(QStringLiteral("下移"), w);
  row->addWidget(up);
  row->addWidget(down);
  row->addStretch();
  lay->addLayout(row);
  lay->addWidget(new QLabel(QStringLiteral("格式如 0.00 或 #,##0.00；空白按原样打印"), w));
  connect(up, &QPushButton::clicked, this, [this] { moveRow(cols_, -1); });
  connect(down, &QPushButton::clicked, this, [this] { moveRow(cols_, 1); });
  connect(cols_, &QTableWidget::itemChanged, this, &PrintDesignerDialog::changed);
  return w;
}

void PrintDesignerDialog::load(const PrintTemplate& t) {
  filling_ = true;
  work_ = t;
  // every print variable and detail field can be chosen, also those the
  // template does not know yet
  auto known = [&](const QString& n) {
    for (const auto& f : work_.headerFields + work_.footerFields)
      if (f.name.compare(n, Qt::CaseInsensitive) == 0) return true;
    return false;
  };
  for (const auto& v : s_.data().variables)
    if (!known(v.first)) work_.headerFields.append({v.first, {}, false});
  for (const QString& f : s_.data().fields) {
    bool have = false;
    for (const auto& c : work_.columns) have = have || c.field.compare(f, Qt::CaseInsensitive) == 0;
    if (!have) {
      TemplateColumn c;
      c.field = f;
      c.visible = false;
      work_.columns.append(c);
    }
  }
  paper_->setCurrentIndex(std::max(0, int(PaperNames().indexOf(work_.paper))));
  orientation_->setCurrentIndex(work_.landscape ? 1 : 0);
  margins_[0]->setValue(work_.marginLeft);
  margins_[1]->setValue(work_.marginTop);
  margins_[2]->setValue(work_.marginRight);
  margins_[3]->setValue(work_.marginBottom);
  title_->setText(work_.title);
  subtitle_->setText(work_.subtitle);
  family_->setCurrentFont(QFont(ChineseFontFamily(work_.fontFamily)));
  titlePt_->setValue(work_.titleFontPt);
  headerPt_->setValue(work_.headerFontPt);
  bodyPt_->setValue(work_.bodyFontPt);
  headerColumns_->setValue(work_.headerColumns);
  everyPage_->setChecked(work_.headerOnEveryPage);
  sums_->setChecked(work_.footerSums);
  sumCaption_->setText(work_.sumCaption);
  pageNumbers_->setChecked(work_.pageNumbers);
  fitWidth_->setChecked(work_.fitWidth);
  fillTables();
  filling_ = false;
  refreshPreview();
}

void PrintDesignerDialog::fillTables() {
  const bool was = filling_;
  filling_ = true;
  fields_->setRowCount(0);
  auto addField = [&](const TemplateField& f, int place) {
    const int r = fields_->rowCount();
    fields_->insertRow(r);
    auto* combo = new QComboBox(fields_);
    combo->addItems(kPlaces);
    combo->setCurrentIndex(place);
    connect(combo, &QComboBox::currentIndexChanged, this, &PrintDesignerDialog::changed);
    fields_->setCellWidget(r, FPlace, combo);
    fields_->setItem(r, FName, readOnly(f.name));
    fields_->setItem(r, FCaption, new QTableWidgetItem(f.caption.isEmpty() ? f.name : f.caption));
  };
  for (const auto& f : work_.headerFields) addField(f, f.visible ? 0 : 2);
  for (const auto& f : work_.footerFields) addField(f, f.visible ? 1 : 2);

  cols_->setRowCount(0);
  for (const auto& c : work_.columns) {
    const int r = cols_->rowCount();
    cols_->insertRow(r);
    cols_->setItem(r, CShow, check(c.visible));
    cols_->setItem(r, CField, readOnly(c.field));
    if (s_.data().fieldIndex(c.field) < 0) {
      // kept from the template, but this page's detail has no such field
      cols_->item(r, CField)->setForeground(Qt::gray);
      cols_->item(r, CField)->setToolTip(QStringLiteral("明细数据中没有此字段，打印为空"));
    }
    cols_->setItem(r, CCaption, new QTableWidgetItem(c.caption.isEmpty() ? c.field : c.caption));
    cols_->setItem(r, CWidth, new QTableWidgetItem(QString::number(c.widthMm, 'f', 1)));
    cols_->setItem(r, CMask, new QTableWidgetItem(c.mask));
    auto* combo = new QComboBox(cols_);
    combo->addItems(kAligns);
    combo->setCurrentIndex(int(c.align));
    connect(combo, &QComboBox::currentIndexChanged, this, &PrintDesignerDialog::changed);
    cols_->setCellWidget(r, CAlign, combo);
    cols_->setItem(r, CSum, check(c.sum));
  }
  filling_ = was;
}

void PrintDesignerDialog::readTables() {
  work_.headerFields.clear();
  work_.footerFields.clear();
  for (int r = 0; r < fields_->rowCount(); ++r) {
    const int place = static_cast<QComboBox*>(fields_->cellWidget(r, FPlace))->currentIndex();
    TemplateField f;
    f.name = fields_->item(r, FName)->text();
    const QString cap = fields_->item(r, FCaption)->text().trimmed();
    f.caption = cap == f.name ? QString() : cap;
    f.visible = place != 2;
    (place == 1 ? work_.footerFields : work_.headerFields).append(f);
  }
  work_.columns.clear();
  for (int r = 0; r < cols_->rowCount(); ++r) {
    TemplateColumn c;
    c.visible = cols_->item(r, CShow)->checkState() == Qt::Checked;
    c.field = cols_->item(r, CField)->text();
    const QString cap = cols_->item(r, CCaption)->text().trimmed();
    c.caption = cap == c.field ? QString() : cap;
    bool ok = false;
    const double w = cols_->item(r, CWidth)->text().trimmed().toDouble(&ok);
    c.widthMm = ok ? std::clamp(w, 2.0, 500.0) : 25;
    c.mask = cols_->item(r, CMask)->text().trimmed();
    c.align = Align(static_cast<QComboBox*>(cols_->cellWidget(r, CAlign))->currentIndex());
    c.sum = cols_->item(r, CSum)->checkState() == Qt::Checked;
    work_.columns.append(c);
  }
}

void PrintDesignerDialog::moveRow(QTableWidget* t, int delta) {
  const int r = t->currentRow();
  const int to = r + delta;
  if (r < 0 || to < 0 || to >= t->rowCount()) return;
  const int nameColumn = t == cols_ ? int(CField) : int(FName);
  const QString name = t->item(r, nameColumn)->text();
  if (t == cols_) {
    readTables();
    work_.columns.swapItemsAt(r, to);
  } else {
    // swap the two rows as shown (a row whose place just changed may stand
    // among the others), then read the lists in the table's order
    auto* a = static_cast<QComboBox*>(fields_->cellWidget(r, FPlace));
    auto* b = static_cast<QComboBox*>(fields_->cellWidget(to, FPlace));
    const int pa = a->currentIndex(), pb = b->currentIndex();
    filling_ = true;
    a->setCurrentIndex(pb);
    b->setCurrentIndex(pa);
    for (int c : {int(FName), int(FCaption)}) {
      QTableWidgetItem* x = fields_->takeItem(r, c);
      QTableWidgetItem* y = fields_->takeItem(to, c);
      fields_->setItem(r, c, y);
      fields_->setItem(to, c, x);
    }
    filling_ = false;
    readTables();
  }
  fillTables();
  for (int i = 0; i < t->rowCount(); ++i)
    if (t->item(i, nameColumn)->text() == name) t->selectRow(i);
  changed();
}

PrintTemplate PrintDesignerDialog::draft() {
  work_.paper = paper_->currentText();
  work_.landscape = orientation_->currentIndex() == 1;
  work_.marginLeft = margins_[0]->value();
  work_.marginTop = margins_[1]->value();
  work_.marginRight = margins_[2]->value();
  work_.marginBottom = margins_[3]->value();
  work_.title = title_->text();
  work_.subtitle = subtitle_->text();
  work_.fontFamily = family_->currentFont().family();
  work_.titleFontPt = titlePt_->value();
  work_.headerFontPt = headerPt_->value();
  work_.bodyFontPt = bodyPt_->value();
  work_.headerColumns = headerColumns_->value();
  work_.headerOnEveryPage = everyPage_->isChecked();
  work_.footerSums = sums_->isChecked();
  work_.sumCaption = sumCaption_->text();
  work_.pageNumbers = pageNumbers_->isChecked();
  work_.fitWidth = fitWidth_->isChecked();
  readTables();
  return work_;
}

void PrintDesignerDialog::changed() {
  if (filling_) return;
  timer_->start();
}

void PrintDesignerDialog::refreshPreview() {
  timer_->stop();
  draft();
  printer_->setPageLayout(PageLayoutOf(work_));
  view_->updatePreview();
}

bool PrintDesignerDialog::save() {
  const PrintTemplate t = draft();
  try {
    SaveTemplate(t, s_.templateFile());
  } catch (const Error& e) {
    s_.show(e.message(), this);
    errorShown_ = true;
    return false;
  }
  s_.setTemplate(t);
  return true;
}

}  // namespace tovrin::print
