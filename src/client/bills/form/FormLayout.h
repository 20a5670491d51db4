#pragma once
// The grid the header editors of a form are placed on.

namespace tovrin::bills {

inline constexpr int kColumnWidth = 230;
inline constexpr int kRowHeight = 26;

}  // namespace tovrin::bills
