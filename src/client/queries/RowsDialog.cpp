#include "client/queries/RowsDialog.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "client/common/core/SysSettings.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/dialogs/TfrmBaseDialog.h"
#include "platform/data/DataSet.h"
#include "platform/grid/BandedGrid.h"

namespace tovrin::queries {

void ShowRowsDialog(const QString& kind, const QString& title, const QString& text, const std::vector<ColumnDecl>& columns,
                    DataSet& ds, const QStringList& answerFields, QWidget* parent, const QString& okCaption,
                    const std::function<void(DataSet& ds, int record)>& onOk) {
  if (HasDialogAnswerer()) {
    QStringList lines;
    for (ds.first(); !ds.eof(); ds.next()) {
      QStringList cells;
      for (const QString& f : answerFields) cells << ds.fieldByName(f).asString();
      lines << cells.join(u' ');
    }
    AnswerDialog(AskedDialog{kind, title, text, lines, 0, {}});
    return;
  }
  TfrmBaseDialog d(parent);
  d.SetTitle(title);
  auto* grid = new BandedGrid(d.clientArea());
  if (okCaption.isEmpty() || !onOk) {
    d.btnOK()->hide();
  } else {
    d.btnOK()->setText(okCaption);
    // OK acts on the focused record and keeps the dialog open
    QObject::disconnect(d.btnOK(), nullptr, nullptr, nullptr);
    QObject::connect(d.btnOK(), &QAbstractButton::clicked, &d, [&] {
      if (ds.recordCount() > 0 && grid->focusedRow() >= 0) onOk(ds, grid->focusedRow());
    });
  }
  d.clientLayout()->addWidget(grid);
  grid->setUnbound();
  grid->addBand(QString(), 600, false);
  for (const ColumnDecl& c : columns) grid->addColumn(FrameworkCaption(c.caption, c.field), c.field, false, c.width, 0);
  grid->setCostVisible(Sys().CostRight());
  grid->setReadOnly(true);
  grid->loadDataSet(ds);
  d.resize(640, 360);
  d.exec();
}

}  // namespace tovrin::queries
