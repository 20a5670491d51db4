#pragma once
// A page of the main window sits in a sub-window of the page area, directly
// or, once the pages are tiled, inside a scroll area that lets the page keep
// its full size in a small tile. Code that goes from a page to its
// sub-window or back goes through these two.
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QVariant>

namespace tovrin {

// The property that marks the scroll area around a tiled page.
inline constexpr const char* kPageScrollProperty = "pageScroll";

// The scroll area a sub-window shows its page in, or null.
inline QScrollArea* PageScrollOf(const QMdiSubWindow* sub) {
  auto* scroll = sub ? qobject_cast<QScrollArea*>(sub->widget()) : nullptr;
  return scroll && scroll->property(kPageScrollProperty).toBool() ? scroll : nullptr;
}

// The page a sub-window shows, or null.
inline QWidget* PageOf(const QMdiSubWindow* sub) {
  if (!sub) return nullptr;
  if (QScrollArea* scroll = PageScrollOf(sub)) return scroll->widget();
  return sub->widget();
}

// The sub-window that shows a page, or null when the page is not one.
inline QMdiSubWindow* SubWindowOf(const QWidget* page) {
  QWidget* parent = page ? page->parentWidget() : nullptr;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parent)) return PageOf(sub) == page ? sub : nullptr;
  // the scroll area's viewport, the scroll area, its sub-window
  QWidget* viewport = parent;
  QWidget* scroll = viewport ? viewport->parentWidget() : nullptr;
  auto* sub = scroll ? qobject_cast<QMdiSubWindow*>(scroll->parentWidget()) : nullptr;
  return sub && PageOf(sub) == page ? sub : nullptr;
}

}  // namespace tovrin
