#pragma once
// The pieces of the parameter-text tables of the report pages: the dialog
// states every statistics page is sent in, the navigation builders, and the
// row registries. A test file of a group of pages declares its rows at
// namespace scope (a StatsRows table, CoverListPages for its list pages);
// the statistics rows of every file are checked in one table test, which
// also checks that every declared page has its row somewhere.
#include <QStringList>
#include <set>
#include <string>
#include <vector>

#include "client/queries/ListDecl.h"
#include "client/queries/ReportDecl.h"

namespace tovrin::queries::fixture {

inline std::string Lines(const QStringList& lines) { return lines.join(QStringLiteral("\r\n")).toStdString(); }

// A confirmed dialog: picker keys (in the declaration's order), ticked boxes,
// the dates 2026-11-27 to 2026-12-27 (a year-only dialog: 2026).
inline FilterResult Dialog(const StatsDecl& page, const QStringList& keys, const std::vector<int>& ticked) {
  FilterResult r = ConfirmFilter(page.filter, page.dim, keys, QStringList(keys.size(), QStringLiteral("名")), ticked,
                                 QStringLiteral("2026-11-27"), QStringLiteral("2026-12-27"));
  r.year = 2026;
  return r;
}
// The same for a list page (no dimension of its own).
inline FilterResult ListDialog(const ListDecl& page, const QStringList& keys, const std::vector<int>& ticked) {
  return ConfirmFilter(page.filter, std::nullopt, keys, QStringList(keys.size(), QStringLiteral("名")), ticked,
                       QStringLiteral("2026-11-27"), QStringLiteral("2026-12-27"));
}

inline Navigation Level(qint64 id) {
  Navigation n;
  n.classId = id;
  return n;
}
inline Navigation List(qint64 tag) {
  Navigation n;
  n.listMode = true;
  n.listTag = tag;
  n.classId = 7;  // the level stays underneath
  return n;
}
inline Navigation Find(const QString& text) {
  Navigation n = Level(7);
  n.allFilter = text;
  return n;
}

struct State {
  const char* name;
  QStringList keys;  // partner, employee, warehouse, department picker keys
  bool allBoxes;     // else only the last box
  Navigation nav;
  int combo;
};

inline const State kStates[] = {
    {"first query, nothing chosen", {"0", "0", "0", "0"}, true, Level(0), 0},
    {"partner and warehouse chosen, one box, inside class 5", {"10", "", "2", "0"}, false, Level(5), 1},
    {"whole list", {"0", "0", "0", "0"}, true, List(0), 2},
    {"list of class 12", {"0", "0", "0", "0"}, true, List(12), 0},
    {"quick find text holding keys and a line break", {"0", "0", "0", "0"}, true, Find("a;czy_id=2\nb"), 0},
};

// One statistics page's row: what it sends in every state of kStates.
struct StatsRow {
  const StatsDecl* page;
  const char* queryType;  // empty: no QueryType line
  const char* navKey;
  const char* navPrefix;
  const char* filterSuffix;
  const char* allBoxes;
  const char* lastBox;
  bool withDates = true;             // a year-only page sends the year in filter instead
  const char* memberKey = "";        // a member-band page: the key its (here empty) member list travels in
  const char* comboToken = ";qty=";  // what the combo's index travels after
};

// The rows of every file, in the order the files registered them.
inline std::vector<StatsRow>& RegisteredStatsRows() {
  static std::vector<StatsRow> rows;
  return rows;
}
// A file's table of rows (at namespace scope: registered before any test runs).
struct StatsRows {
  StatsRows(std::initializer_list<StatsRow> rows) {
    RegisteredStatsRows().insert(RegisteredStatsRows().end(), rows.begin(), rows.end());
  }
};

// The list pages whose parameter texts a file checks.
inline std::set<const ListDecl*>& CoveredListPages() {
  static std::set<const ListDecl*> pages;
  return pages;
}
struct CoverListPages {
  CoverListPages(std::initializer_list<const ListDecl*> pages) { CoveredListPages().insert(pages.begin(), pages.end()); }
};

}  // namespace tovrin::queries::fixture
