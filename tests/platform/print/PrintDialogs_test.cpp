// The preview window and the template designer.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTabWidget>
#include <QTableWidget>

#include "common/IniFile.h"
#include "platform/print/PrintDesignerDialog.h"
#include "platform/print/PrintEngine.h"
#include "platform/print/PrintPreviewDialog.h"
#include "platform/print/PrintRenderer.h"
#include "platform/print/PrintSession.h"
#include "PrintTestData.h"
#include "support/TestSupport.h"

using namespace tovrin;
using namespace tovrin::print;
using namespace tovrin::print::test;

namespace {

struct DialogFixture : ::testing::Test {
  QString dir = tovrin::test::freshDir("printdlg");
  std::unique_ptr<DataSet> header = MakeHeader();
  std::unique_ptr<DataSet> detail = MakeDetail(60);

  PrintJob job() const {
    PrintJob j;
    j.header = header.get();
    j.detail = detail.get();
    j.templateName = QStringLiteral("进货单");
    j.programDir = dir;
    return j;
  }
  void keys(const QString& outExcel, const QString& mayDesign) const {
    IniFile ini(QDir(dir).filePath("print.ini"));
    ini.writeString("PRINT", "OUTEXCEL", outExcel);
    ini.writeString("PRINT", "PRINTLIMIT", mayDesign);
  }
  // TOVRIN_SCREENS=<folder> keeps a picture of the window
  static void keep(QWidget& w, const QString& name) {
    const QString folder = qEnvironmentVariable("TOVRIN_SCREENS");
    if (folder.isEmpty()) return;
    w.show();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    w.grab().save(folder + "/" + name);
  }
  static int rowOf(QTableWidget* t, int column, const QString& text) {
    for (int r = 0; r < t->rowCount(); ++r)
      if (t->item(r, column)->text() == text) return r;
    return -1;
  }
};

TEST_F(DialogFixture, PreviewShowsThePagesAndTheRightsOfThePrintIni) {
  keys("NO", "YES");
  {
    PrintSession s(job());
    PrintPreviewDialog dlg(s);
    dlg.resize(1100, 760);
    keep(dlg, "preview.png");
    // the pages of the print itself
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageLayout(PageLayoutOf(s.tpl()));
    PrintRenderer r(s.tpl(), s.data());
    const int pages = r.paginate(&printer, printer.pageLayout().paintRectPixels(printer.resolution()).size());
    EXPECT_GE(pages, 2);
    EXPECT_EQ(dlg.pageCount(), pages);
    EXPECT_FALSE(dlg.excelAction()->isVisible());
    EXPECT_TRUE(dlg.designAction()->isVisible());
    EXPECT_TRUE(dlg.printAction()->isVisible());
  }
  keys("YES", "NO");
  PrintSession s(job());
  PrintPreviewDialog dlg(s);
  EXPECT_TRUE(dlg.excelAction()->isVisible());
  EXPECT_FALSE(dlg.designAction()->isVisible());
}

// The page label follows the moves by keys: Ctrl+End, PageUp, PageDown, Ctrl+Home.
TEST_F(DialogFixture, PreviewPageLabelFollowsThePageKeys) {
  keys("NO", "NO");
  PrintSession s(job());
  PrintPreviewDialog dlg(s);
  dlg.resize(1000, 760);
  dlg.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
  const int n = dlg.pageCount();
  ASSERT_GE(n, 2);
  auto* label = dlg.findChild<QLabel*>("lbPage");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), QString("第 1 页 / 共 %1 页").arg(n));
  const struct {
    int key;
    Qt::KeyboardModifiers mods;
    int page;
  } steps[] = {{Qt::Key_End, Qt::ControlModifier, n},
               {Qt::Key_PageUp, Qt::NoModifier, n - 1},
               {Qt::Key_Home, Qt::ControlModifier, 1},
               {Qt::Key_PageDown, Qt::NoModifier, 2}};
  for (const auto& st : steps) {
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &dlg, Qt::Key(st.key), st.mods);
    QApplication::processEvents();
    EXPECT_EQ(label->text(), QString("第 %1 页 / 共 %2 页").arg(st.page).arg(n)) << st.key;
  }
}

// The preview is left with Alt+C (关闭(&C)), as its caption says.
TEST_F(DialogFixture, PreviewClosesWithItsAltKey) {
  keys("NO", "NO");
  PrintSession s(job());
  PrintPreviewDialog dlg(s);
  bool closed = false;
  QTimer::singleShot(0, [&] {
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dlg));
    QWidget* w = QApplication::focusWidget() ? QApplication::focusWidget() : &dlg;
    QTest::keyClick(w, Qt::Key_C, Qt::AltModifier);
    QApplication::processEvents();
    closed = !dlg.isVisible();
    if (!closed) dlg.reject();
  });
  dlg.exec();
  EXPECT_TRUE(closed);
}

// The print entry of the documents shows the print before printing, with
// the format design for an operator allowed to change formats.
TEST_F(DialogFixture, PrintEntryShowsThePrintWithItsDesign) {
  for (const char* mayDesign : {"YES", "NO"}) {
    keys("NO", mayDesign);
    bool shown = false, design = false;
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<PrintPreviewDialog*>(QApplication::activeModalWidget());
      shown = d != nullptr;
      if (!d) return;
      design = d->designAction()->isVisible();
      d->reject();
    });
    const PrintResult r = RunPrintMode(0, job());
    EXPECT_TRUE(shown) << mayDesign;
    EXPECT_EQ(design, QString(mayDesign) == "YES");
    EXPECT_EQ(r.copies, 0);  // closed without printing: nothing counted
  }
}

TEST_F(DialogFixture, DesignerEditsAndSavesTheTemplate) {
  PrintSession s(job());
  PrintDesignerDialog dlg(s);
  keep(dlg, "designer.png");
  QTableWidget* cols = dlg.columnTable();
  QTableWidget* fields = dlg.fieldTable();
  const int unit = rowOf(cols, 1, "单位"), name = rowOf(cols, 1, "商品全名");
  const int clerk = rowOf(fields, 1, "经手人");
  ASSERT_GE(unit, 0);
  ASSERT_GE(name, 0);
  ASSERT_GE(clerk, 0);
  cols->item(unit, 0)->setCheckState(Qt::Unchecked);
  cols->item(name, 2)->setText("名称");
  cols->item(name, 3)->setText("50");
  static_cast<QComboBox*>(fields->cellWidget(clerk, 0))->setCurrentIndex(1);  // 表尾
  // 上移 on the operator, who stands below the clerk, and on the amount column
  fields->setCurrentCell(rowOf(fields, 1, "操作员"), 1);
  dlg.moveRow(fields, -1);
  const int amount = rowOf(cols, 1, "金额");
  cols->setCurrentCell(amount, 1);
  dlg.moveRow(cols, -1);
  EXPECT_EQ(rowOf(cols, 1, "金额"), amount - 1);
  EXPECT_EQ(cols->currentRow(), amount - 1);
  dlg.refreshPreview();
  if (auto* tabs = dlg.findChild<QTabWidget*>()) {
    tabs->setCurrentIndex(2);
    keep(dlg, "designer-columns.png");
    tabs->setCurrentIndex(1);
    keep(dlg, "designer-fields.png");
  }

  ASSERT_TRUE(dlg.save());
  const PrintTemplate t = LoadTemplate(s.templateFile());
  EXPECT_EQ(t, s.tpl());
  EXPECT_FALSE(t.columns[unit].visible);
  EXPECT_EQ(t.columns[name].caption, "名称");
  EXPECT_DOUBLE_EQ(t.columns[name].widthMm, 50);
  EXPECT_EQ(t.columns[amount - 1].field, "金额");
  ASSERT_EQ(t.footerFields.size(), 1);
  EXPECT_EQ(t.footerFields[0].name, "经手人");
  QStringList header;
  for (const auto& f : t.headerFields) header << f.name;
  EXPECT_FALSE(header.contains("经手人"));
  // the operator took the clerk's place among the header fields
  EXPECT_EQ(header.indexOf("操作员"), header.indexOf("仓库") + 1);

  // a new designer on the saved template shows the same draft
  PrintSession again(job());
  PrintDesignerDialog dlg2(again);
  EXPECT_EQ(dlg2.draft(), t);
}

}  // namespace
