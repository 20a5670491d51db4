#pragma once
// The line import of the document forms ("单据导入", tool button and line
// popup): the import dialog reads a file and resolves its goods; the form
// writes each resulting line into the first row without goods and
// recalculates it.
#include <QChar>
#include <QString>

namespace tovrin {

class TfrmBillAbstract;

namespace bills {

// The document types that offer the import.
bool IsImportType(int billType);
// The types whose import offers the choice of the upper or lower grid.
bool IsTwoGridImportType(int billType);
// Offered: not posted, an import type, a "goodsid" column and the dialog present.
bool LineImportOffered(const TfrmBillAbstract& form);

// The whole action: dialog, grid choice, reading, clean-up; errors are shown
// under "提示". qtyField: see ReadLineFile.
void ImportLines(TfrmBillAbstract& form, const QString& qtyField = QString());

// Writes the lines of a line file (from its second line) into the form's
// current grid, each into the first row without goods (a new row when there
// is none); returns the number of lines written. Each line is then computed
// as a picked one or, with a qtyField (a form whose counted quantity is
// another column), its "qty" goes into that cell and the line is computed as
// an edit of it. Raises Error when the file cannot be read.
int ReadLineFile(TfrmBillAbstract& form, const QString& path, QChar delimiter, const QString& qtyField = QString());

}  // namespace bills
}  // namespace tovrin
