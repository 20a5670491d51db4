#pragma once
// The grid page both exports stand on: the posted documents with a tick
// box, ticking all or none of the rows the filter row lets through, the
// selected-id list, writing an export file (asked name, ".txt", a question
// before an existing file is replaced, progress) and marking the exported
// documents. The voucher export and the business document export declare
// their columns and texts and add their own queries.
#include <QString>
#include <QStringList>

#include "client/common/pages/fuXAbstract.h"

namespace tovrin::sysadmin {

// How a page's document grid differs from the other's.
struct ExportGridDecl {
  bool postNameHidden = false;     // "过账人" starts hidden
  bool totalFooter = true;         // "金额" with a footer sum
  bool commentHidden = false;      // "附加说明" starts hidden
  QString markCaption;             // the column of the document's export mark
  QString markField;
  int markWidth = 100;
};

// The texts of a page's export.
struct ExportTexts {
  QString filePrefix;   // the proposed name before the date and time
  QString progress;     // the progress window's text
  QString success;      // shown when the file is written
};

inline const QString kExportTip = QStringLiteral("提示");
inline const QString kTick = QStringLiteral("isSelect");

class TfrmDocumentExportPage : public TfrmXAbstract {
  Q_OBJECT
 public:
  explicit TfrmDocumentExportPage(QWidget* parent = nullptr);

  // " (" + the id of every ticked row in grid order, each followed by ",",
  // then " 0)"; empty when nothing is ticked. cdsx moves to the first one.
  QString GetSelectedIds();
  // Ticks (or unticks) the rows the filter row lets through; nothing on an empty grid.
  void SetAllSelected(bool value);
  void TickRow(int row, bool on);
  // Opens the focused row's document.
  void btnBillClick();

 protected:
  // The upper grid: two bands, filter row, the document columns.
  void BuildDocumentGrid(const ExportGridDecl& decl);
  // cdsx into the grid (clear), the focused row kept, every tick cleared.
  void LoadDocuments(int focusedRow);
  // Called after the ticks changed (by the user or all at once).
  virtual void SelectionChanged() {}
  // Asks for the file, writes the lines; false when cancelled, refused or
  // not written (the reason shown).
  bool WriteExportFile(const ExportTexts& texts, const QStringList& lines);
  // Runs the marking statement; a failure is shown.
  void MarkExported(const QString& sql);
};

}  // namespace tovrin::sysadmin
