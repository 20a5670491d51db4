#pragma once
// Pieces the files of the demonstration set share: a deterministic number
// generator and the writer of the master-data trees.
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

#include "appserver/SqlUtil.h"
#include "platform/data/Value.h"

struct sqlite3;

namespace tovrin::server::demo {

inline Value V(qint64 v) { return Value(int64_t(v)); }

// A small deterministic generator (the same numbers on every run).
class Rng {
 public:
  explicit Rng(quint64 seed) : s_(seed) {}
  quint64 next() {
    s_ = s_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return s_ >> 33;
  }
  int range(int lo, int hi) { return lo + int(next() % quint64(hi - lo + 1)); }

 private:
  quint64 s_;
};

// Rows of a tree table (id, code, names, parent, pinyin initials and the
// extra columns named); sonnum, leveal and par_jl are worked out at the end.
class Tree {
 public:
  Tree(sqlite3* db, const char* table, const QString& extraCols = {});
  // The extra columns not given (class rows give none) keep the table's defaults.
  void add(qint64 id, const QString& code, const QString& name, qint64 parent, const std::vector<Value>& extra = {});
  // par_jl: "0," and the ids from the top down to the row itself ("0,1,5,").
  void finish();

 private:
  Statement& statement(int n);

  sqlite3* db_;
  QString table_;
  QStringList extraCols_;
  std::map<int, std::unique_ptr<Statement>> statements_;
};

}  // namespace tovrin::server::demo
