#include "platform/print/PrintPreviewDialog.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScrollBar>
#include <QStandardPaths>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/print/PrintDesignerDialog.h"
#include "platform/print/PrintRenderer.h"
#include "platform/print/PrintSession.h"

namespace tovrin::print {

PrintPreviewDialog::PrintPreviewDialog(PrintSession& session, QWidget* parent)
    : QDialog(parent), s_(session), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  setWindowTitle(QStringLiteral("打印预览 - %1").arg(s_.templateName()));
  resize(1000, 760);
  printer_->setPageLayout(PageLayoutOf(s_.tpl()));
  // the preview lays out on a PDF device, so it does not depend on a printer
  // being installed
  printer_->setOutputFormat(QPrinter::PdfFormat);

  auto* bar = new QToolBar(this);
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  printAct_ = bar->addAction(QStringLiteral("打印(&P)"), this, &PrintPreviewDialog::printClicked);
  pdfAct_ = bar->addAction(QStringLiteral("导出PDF(&D)"), this, &PrintPreviewDialog::pdfClicked);
  excelAct_ = bar->addAction(QStringLiteral("导出Excel(&E)"), this, &PrintPreviewDialog::excelClicked);
  excelAct_->setVisible(s_.allowance().mayExport);
  designAct_ = bar->addAction(QStringLiteral("设计格式(&G)"), this, &PrintPreviewDialog::designClicked);
  designAct_->setVisible(s_.allowance().mayDesign);
  bar->addSeparator();

  view_ = new QPrintPreviewWidget(printer_.get(), this);
  // the pages by keys too: Home, PageUp, PageDown, End
  // (the label follows every move, also one by the scroll bar or the wheel)
  auto go = [this](int page) {
    view_->setCurrentPage(std::clamp(page, 1, std::max(1, view_->pageCount())));
    updatePageLabel();
  };
  bar->addAction(QStringLiteral("首页"), view_, [go] { go(1); })->setShortcut(Qt::CTRL | Qt::Key_Home);
  bar->addAction(QStringLiteral("上一页"), view_, [this, go] { go(view_->currentPage() - 1); })->setShortcut(Qt::Key_PageUp);
  bar->addAction(QStringLiteral("下一页"), view_, [this, go] { go(view_->currentPage() + 1); })->setShortcut(Qt::Key_PageDown);
  bar->addAction(QStringLiteral("末页"), view_, [this, go] { go(view_->pageCount()); })->setShortcut(Qt::CTRL | Qt::Key_End);
  pageLabel_ = new QLabel(this);
  pageLabel_->setObjectName(QStringLiteral("lbPage"));
  if (auto* pages = view_->findChild<QAbstractScrollArea*>())
    for (QScrollBar* b : {pages->verticalScrollBar(), pages->horizontalScrollBar()})
      connect(b, &QScrollBar::valueChanged, this, &PrintPreviewDialog::updatePageLabel);
  pageLabel_->setContentsMargins(8, 0, 8, 0);
  bar->addWidget(pageLabel_);
  bar->addSeparator();
  bar->addAction(QStringLiteral("放大"), view_, [this] { view_->zoomIn(); })->setShortcut(QKeySequence::ZoomIn);
  bar->addAction(QStringLiteral("缩小"), view_, [this] { view_->zoomOut(); })->setShortcut(QKeySequence::ZoomOut);
  bar->addAction(QStringLiteral("适合宽度"), view_, [this] { view_->fitToWidth(); });
  bar->addAction(QStringLiteral("整页"), view_, [this] { view_->fitInView(); });
  bar->addSeparator();
  bar->addAction(QStringLiteral("关闭(&C)"), this, &QDialog::reject);
  // a tool bar button shows no underlined letter and takes no Alt key: the
  // actions with one get it as their shortcut (打印 Alt+P, 关闭 Alt+C)
  for (QAction* a : bar->actions()) {
    const QKeySequence letter = QKeySequence::mnemonic(a->text());
    if (!letter.isEmpty() && a->shortcut().isEmpty()) a->setShortcut(letter);
    // the key in the tip
    if (!a->shortcut().isEmpty())
      a->setToolTip(QString(a->text()).remove(QLatin1Char('&')) + QStringLiteral(" (") +
                    a->shortcut().toString(QKeySequence::NativeText) + QLatin1Char(')'));
  }

  status_ = new QLabel(this);
  status_->setText(s_.notice());

  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 4);
  lay->addWidget(bar);
  lay->addWidget(view_, 1);
  lay->addWidget(status_);

  connect(view_, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
    QString error;
    if (!s_.paint(*printer, 1, &error)) status_->setText(error);
  });
  connect(view_, &QPrintPreviewWidget::previewChanged, this, &PrintPreviewDialog::updatePageLabel);
  view_->fitToWidth();
  view_->updatePreview();
  updatePageLabel();
}

PrintPreviewDialog::~PrintPreviewDialog() = default;

int PrintPreviewDialog::pageCount() const { return view_->pageCount(); }

void PrintPreviewDialog::refresh() {
  printer_->setPageLayout(PageLayoutOf(s_.tpl()));
  view_->updatePreview();
  updatePageLabel();
}

void PrintPreviewDialog::updatePageLabel() {
  pageLabel_->setText(QStringLiteral("第 %1 页 / 共 %2 页").arg(view_->currentPage()).arg(view_->pageCount()));
}

void PrintPreviewDialog::report(const QString& error) {
  status_->setText(error);
  s_.show(error, this);
  errorShown_ = true;
}

void PrintPreviewDialog::printClicked() {
  const PrintResult r = s_.printWithDialog(this);
  if (!r.ok) return report(r.error);
  if (r.cancelled) return;
  status_->setText(r.notice.isEmpty() ? QStringLiteral("已打印 %1 份").arg(s_.copies()) : r.notice);
}

void PrintPreviewDialog::pdfClicked() {
  const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("导出PDF"),
                                                    QDir(docs).filePath(s_.templateName() + QStringLiteral(".pdf")),
                                                    QStringLiteral("PDF 文件 (*.pdf)"));
  if (file.isEmpty()) return;
  const PrintResult r = s_.printPdf(file);
  if (!r.ok) return report(r.error);
  status_->setText(QStringLiteral("已导出到 %1").arg(file));
}

void PrintPreviewDialog::excelClicked() {
  const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("导出到Excel"),
                                                    QDir(docs).filePath(s_.templateName() + QStringLiteral(".xlsx")),
                                                    QStringLiteral("Excel 文件 (*.xlsx)"));
  if (file.isEmpty()) return;
  const PrintResult r = s_.exportXlsx(file);
  if (!r.ok) return report(r.error);
  status_->setText(QStringLiteral("已导出到 %1").arg(file));
}

void PrintPreviewDialog::designClicked() {
  PrintDesignerDialog dlg(s_, this);
  if (dlg.exec() == QDialog::Accepted) refresh();
  if (dlg.errorShown()) errorShown_ = true;
}

}  // namespace tovrin::print
