#pragma once
// Filling the labeled editors of a form from a record and collecting them
// back into a name=value list, the read-only switch over all of them and
// the input check that focuses the offending control.
//
// Lists written here hold their values in the escaped form of ParamList.h
// (escapeValue: ids, numbers and dates are unchanged; typed texts with ';',
// '=', '%' or line breaks are encoded), so a note cannot add keys.
#include <QString>
#include <QList>

class QWidget;

namespace tovrin {

class DataSet;
class ParamList;
class ThjLabeledControl;

// Every labeled control below container, in component order (depth first, in creation order).
QList<ThjLabeledControl*> LabeledControls(QWidget* container);

// prepare false: clears the list and writes one line per name of every bound
// labeled editor (hidden ones included): button edits FieldName = key text
// and FieldDisplayName = display text; text edits and memos their trimmed
// text; date edits "yyyy-mm-dd"; currency edits with the mask of the kind
// their caption names; check boxes "1"/"0"; combo boxes and radio groups
// their item index; spin edits their value. Blank names are skipped.
// prepare true: only prepares the editors (number formats); the list is untouched.
void CollectEditorValues(QWidget* container, ParamList& list, bool prepare = false);

// Fills every bound labeled editor from the current record of an open,
// non-empty dataset (fields found ignoring case). Nothing otherwise.
void LoadEditorsFromDataset(QWidget* container, DataSet& dataset);
// The same from a list written by CollectEditorValues (values unescaped).
void LoadEditorsFromParams(QWidget* container, const ParamList& list);

// ReadOnly on every labeled editor below container.
void SetEditorsReadOnly(QWidget* container, bool readOnly);

// Nothing when ok; otherwise focuses the control (when it is shown, enabled
// and takes the focus) and raises tovrin::Error(message).
void CheckInput(QWidget* control, bool ok, const QString& message);

}  // namespace tovrin
