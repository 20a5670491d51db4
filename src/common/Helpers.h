#pragma once
// Small helpers the pages share.
#include <QString>

namespace tovrin {

// Class paths are ids each followed by a comma, from the root class down
// ("0,1,7,"). Removes the last element in place and returns the element that
// is then last, the parent's id: "0,1,7," -> "0,1," giving "1"; "0,1," -> "0,"
// giving "0"; "0," -> "" giving "". A path without its final comma is read
// as if it had one.
QString PathLevelUp(QString& path);

// a when the condition holds, else b.
template <class T>
T IfThenVariant(bool condition, const T& a, const T& b) {
  return condition ? a : b;
}

// The text of the first child of an XML document's root element with that
// name (case-insensitive); "" when there is none.
QString XmlChildText(const QString& xml, const QString& node);

// Raises Error(message) when ok is false (the page framework adds the
// variant that first focuses the offending editor).
void CheckInput(bool ok, const QString& message);

}  // namespace tovrin
