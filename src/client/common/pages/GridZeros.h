#pragma once
// A page whose grid shows its answer as it stands (zero amounts as 0.00)
// instead of leaving the zeros of its shown number columns blank, as the
// dataset loads of the page base do by default.
#include <QWidget>

namespace tovrin {

inline constexpr char kZerosShownProperty[] = "tovrinZerosShown";

inline void SetZerosShown(QWidget* page, bool shown) { page->setProperty(kZerosShownProperty, shown); }
inline bool ZerosShown(const QWidget* page) { return page->property(kZerosShownProperty).toBool(); }

}  // namespace tovrin
