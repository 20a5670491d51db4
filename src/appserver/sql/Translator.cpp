#include "appserver/sql/Translator.h"

namespace tovrin::server::sql {

// Placeholder until the tokenizer-based translator lands: passes the text on.
Translation Translate(const QString& dialectSql) {
  Translation t;
  t.ok = true;
  t.statements << dialectSql;
  return t;
}

}  // namespace tovrin::server::sql
