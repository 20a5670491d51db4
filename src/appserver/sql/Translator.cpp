#include "appserver/sql/Translator.h"

#include <algorithm>
#include <cctype>

#include <QHash>
#include <QSet>
#include <optional>
#include <vector>

#include "appserver/schema/Schema.h"

namespace tovrin::server::sql {

namespace {

// ---------------------------------------------------------------- tokens

enum class Tk { Word, QIdent, String, Number, Op, Variable };

struct Token {
  Tk kind;
  QString text;  // words as written; strings without quotes; idents without brackets
  int pos;       // 0-based offset in the source text
};

struct Fail {
  QString what;
  int pos;
};

[[noreturn]] void fail(const QString& what, int pos) { throw Fail{what, pos}; }

bool isWordStart(QChar c) { return c.isLetter() || c == u'_' || c.unicode() > 0x7f; }
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c.unicode() > 0x7f; }

std::vector<Token> tokenize(const QString& s) {
  std::vector<Token> out;
  const int n = s.size();
  int i = 0;
  while (i < n) {
    const QChar c = s[i];
    if (c.isSpace()) {
      ++i;
      continue;
    }
    if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
      while (i < n && s[i] != u'\n') ++i;
      continue;
    }
    if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
      const int end = s.indexOf(QStringLiteral("*/"), i + 2);
      if (end < 0) fail(QStringLiteral("未结束的注释"), i);
      i = end + 2;
      continue;
    }
    const int start = i;
    if ((c == u'N' || c == u'n') && i + 1 < n && s[i + 1] == u'\'') {
      ++i;  // N'..' is a plain string here
    }
    if (s[i] == u'\'') {
      QString text;
      ++i;
      for (;;) {
        if (i >= n) fail(QStringLiteral("未结束的字符串"), start);
        if (s[i] == u'\'') {
          if (i + 1 < n && s[i + 1] == u'\'') {
            text += u'\'';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        text += s[i++];
      }
      out.push_back({Tk::String, text, start});
      continue;
    }
    if (c == u'[' || c == u'"') {
      const QChar close = c == u'[' ? u']' : u'"';
      const int end = s.indexOf(close, i + 1);
      if (end < 0) fail(QStringLiteral("未结束的标识符"), start);
      out.push_back({Tk::QIdent, s.mid(i + 1, end - i - 1), start});
      i = end + 1;
      continue;
    }
    if (c == u'0' && i + 2 < n && (s[i + 1] == u'x' || s[i + 1] == u'X') && isxdigit(s[i + 2].toLatin1()))
      fail(QStringLiteral("十六进制数"), start);
    if (c.isDigit() || (c == u'.' && i + 1 < n && s[i + 1].isDigit())) {
      while (i < n && s[i].isDigit()) ++i;
      if (i < n && s[i] == u'.') {
        ++i;
        while (i < n && s[i].isDigit()) ++i;
      }
      if (i < n && (s[i] == u'e' || s[i] == u'E') && i + 1 < n &&
          (s[i + 1].isDigit() || ((s[i + 1] == u'+' || s[i + 1] == u'-') && i + 2 < n && s[i + 2].isDigit()))) {
        i += 2;
        while (i < n && s[i].isDigit()) ++i;
      }
      out.push_back({Tk::Number, s.mid(start, i - start), start});
      continue;
    }
    if (isWordStart(c)) {
      while (i < n && isWordChar(s[i])) ++i;
      out.push_back({Tk::Word, s.mid(start, i - start), start});
      continue;
    }
    if (c == u'@') {
      ++i;
      while (i < n && isWordChar(s[i])) ++i;
      out.push_back({Tk::Variable, s.mid(start, i - start), start});
      continue;
    }
    if (c == u'#') fail(QStringLiteral("临时表"), start);
    static const char* two[] = {"<>", "!=", ">=", "<=", "||", "!<", "!>"};
    bool done = false;
    for (const char* t : two) {
      if (s.mid(i, 2) == QLatin1String(t)) {
        QString op = QString::fromLatin1(t);
        if (op == QLatin1String("!<")) op = QStringLiteral(">=");
        if (op == QLatin1String("!>")) op = QStringLiteral("<=");
        out.push_back({Tk::Op, op, start});
        i += 2;
        done = true;
        break;
      }
    }
    if (done) continue;
    if (QStringLiteral("(),.;+-*/%=<>").contains(c)) {
      out.push_back({Tk::Op, QString(c), start});
      ++i;
      continue;
    }
    fail(QStringLiteral("无法识别的字符 '%1'").arg(c), start);
  }
  return out;
}

bool isWord(const Token& t, const char* w) {
  return t.kind == Tk::Word && t.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
}
bool isOp(const Token& t, const char* o) { return t.kind == Tk::Op && t.text == QLatin1String(o); }

// ---------------------------------------------------------------- statements

// Words that begin a statement wherever they stand at depth 0.
const QSet<QString>& statementWords() {
  static const QSet<QString> s = {"update", "delete", "insert", "alter", "create", "drop", "truncate",
                                  "exec", "execute", "declare", "if", "while", "print", "go",
                                  "begin", "merge", "use", "grant", "revoke", "raiserror", "return"};
  return s;
}

std::vector<std::vector<Token>> splitStatements(const std::vector<Token>& toks) {
  std::vector<std::vector<Token>> out;
  std::vector<Token> cur;
  int depth = 0;
  bool inAlter = false;
  auto flush = [&]() {
    if (!cur.empty()) out.push_back(std::move(cur));
    cur.clear();
    inAlter = false;
  };
  for (size_t i = 0; i < toks.size(); ++i) {
    const Token& t = toks[i];
    if (inAlter) {  // ALTER FUNCTION ... END is one statement
      cur.push_back(t);
      if (isWord(t, "end")) flush();
      continue;
    }
    if (isOp(t, "(")) ++depth;
    if (isOp(t, ")")) --depth;
    if (depth < 0) fail(QStringLiteral("多余的右括号"), t.pos);
    if (depth == 0 && isOp(t, ";")) {
      flush();
      continue;
    }
    if (depth == 0 && t.kind == Tk::Word && !cur.empty()) {
      const QString w = t.text.toLower();
      bool starts = statementWords().contains(w);
      if (w == QLatin1String("select")) {
        const Token& prev = cur.back();
        const bool afterUnion = isWord(prev, "union") || isWord(prev, "all") || isWord(prev, "except") ||
                                isWord(prev, "intersect");
        bool insertSource = false;
        if (isWord(cur.front(), "insert")) {
          insertSource = true;
          int d = 0;
          for (const Token& c : cur) {
            if (isOp(c, "(")) ++d;
            if (isOp(c, ")")) --d;
            if (d == 0 && (isWord(c, "values") || isWord(c, "select"))) insertSource = false;
          }
        }
        starts = !afterUnion && !insertSource;
      }
      if (starts) flush();
    }
    if (cur.empty() && isWord(t, "alter")) inAlter = true;
    cur.push_back(t);
  }
  if (depth != 0) fail(QStringLiteral("括号不配对"), toks.empty() ? 0 : toks.back().pos);
  if (inAlter) fail(QStringLiteral("ALTER FUNCTION 缺少 END"), cur.front().pos);
  flush();
  return out;
}

// ---------------------------------------------------------------- tree

struct Node {
  Token tok;
  bool group = false;  // a bracketed group; tok is its '('
  std::vector<Node> kids;
};
using Seq = std::vector<Node>;

Seq buildTree(const std::vector<Token>& toks, size_t& i, bool inner) {
  Seq seq;
  while (i < toks.size()) {
    const Token& t = toks[i];
    if (isOp(t, ")")) {
      if (!inner) fail(QStringLiteral("多余的右括号"), t.pos);
      ++i;
      return seq;
    }
    ++i;
    if (isOp(t, "(")) {
      Node g{t, true, buildTree(toks, i, true)};
      seq.push_back(std::move(g));
    } else {
      seq.push_back(Node{t, false, {}});
    }
  }
  if (inner) fail(QStringLiteral("括号不配对"), toks.empty() ? 0 : toks.back().pos);
  return seq;
}

bool isWordN(const Node& n, const char* w) { return !n.group && isWord(n.tok, w); }
bool isOpN(const Node& n, const char* o) { return !n.group && isOp(n.tok, o); }

std::vector<Seq> splitCommas(const Seq& seq) {
  std::vector<Seq> parts(1);
  for (const Node& n : seq) {
    if (isOpN(n, ","))
      parts.emplace_back();
    else
      parts.back().push_back(n);
  }
  if (parts.size() == 1 && parts[0].empty()) parts.clear();
  return parts;
}

// Drops dbo./master.dbo. qualifiers, table hints and normalises names.
Seq cleanSeq(const Seq& in) {
  Seq out;
  for (size_t i = 0; i < in.size(); ++i) {
    const Node& n = in[i];
    if (n.group) {
      Node g = n;
      g.kids = cleanSeq(n.kids);
      // a table hint "(nolock)" right after a name
      if (g.kids.size() == 1 && !g.kids[0].group && g.kids[0].tok.kind == Tk::Word && !out.empty() &&
          !out.back().group && out.back().tok.kind == Tk::Word) {
        const QString h = g.kids[0].tok.text.toLower();
        if (h == QLatin1String("nolock") || h == QLatin1String("readpast") || h == QLatin1String("rowlock") ||
            h == QLatin1String("updlock") || h == QLatin1String("holdlock") || h == QLatin1String("readuncommitted")) {
          if (isWordN(out.back(), "with")) out.pop_back();
          continue;
        }
      }
      out.push_back(std::move(g));
      continue;
    }
    const bool schemaName = !n.group && (n.tok.kind == Tk::Word || n.tok.kind == Tk::QIdent) &&
                            (n.tok.text.compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0 ||
                             n.tok.text.compare(QLatin1String("master"), Qt::CaseInsensitive) == 0);
    if (schemaName && i + 1 < in.size() && isOpN(in[i + 1], ".")) {
      ++i;  // skip the dot as well
      continue;
    }
    out.push_back(n);
  }
  return out;
}

// ---------------------------------------------------------------- emission

enum class Kind { Unknown, Text, Number, Date };

struct Emitted {
  QString sql;
  Kind kind = Kind::Unknown;
};

struct Ctx {
  QHash<QString, QString> aliases;  // alias (lower) -> table (lower)
  QSet<QString> tables;             // tables named in the statement (lower)
  bool itemStart = false;           // the sequence being emitted is one FROM item
};

// Operator passwords never leave the server: a read of the operator table
// sees an empty password column.
const char* kOperatorsView = "(SELECT id, '' AS password, yxqdate FROM sysuser)";

QString quoteIdent(const QString& s) {
  QString q = s;
  q.replace(u'"', QStringLiteral("\"\""));
  return u'"' + q + u'"';
}
QString quoteString(const QString& s) {
  QString q = s;
  q.replace(u'\'', QStringLiteral("''"));
  return u'\'' + q + u'\'';
}

const QSet<QString>& keywords() {
  static const QSet<QString> k = {
      "select", "from", "where", "and", "or", "not", "in", "exists", "values", "join", "inner", "outer",
      "left", "right", "full", "cross", "on", "as", "into", "union", "all", "case", "when", "then", "else",
      "end", "is", "null", "like", "between", "group", "by", "order", "having", "distinct", "asc", "desc",
      "set", "update", "delete", "insert", "top", "escape", "any", "some", "with"};
  return k;
}

// T-SQL words with no SQLite meaning that must not pass silently.
const QSet<QString>& refusedWords() {
  static const QSet<QString> r = {"pivot", "unpivot", "apply", "output", "percent", "ties", "compute",
                                  "identity", "rowcount", "nocount", "openquery", "openrowset", "xml",
                                  "collate", "tablesample", "option", "over", "goto", "waitfor"};
  return r;
}

Kind columnKind(const Ctx& ctx, const QString& qualifier, const QString& column) {
  using schema::ColumnKind;
  auto conv = [](ColumnKind k) {
    return k == ColumnKind::Text ? Kind::Text : k == ColumnKind::Number ? Kind::Number : Kind::Unknown;
  };
  if (!qualifier.isEmpty()) {
    const QString q = qualifier.toLower();
    const QString table = ctx.aliases.value(q, q);
    return conv(schema::KindOfColumn(table, column));
  }
  Kind found = Kind::Unknown;
  bool any = false;
  for (const QString& t : ctx.tables) {
    const Kind k = conv(schema::KindOfColumn(t, column));
    if (k == Kind::Unknown) continue;
    if (any && k != found) return Kind::Unknown;
    found = k;
    any = true;
  }
  return found;
}

Emitted emitExpr(const Seq& seq, Ctx& ctx);
QString emitSeq(const Seq& seq, Ctx& ctx);

// Emits a bracketed group: a subquery or an expression (list).
Emitted emitGroup(const Node& g, Ctx& ctx) {
  if (!g.kids.empty() && isWordN(g.kids[0], "select")) return {u'(' + emitSeq(g.kids, ctx) + u')', Kind::Unknown};
  const std::vector<Seq> parts = splitCommas(g.kids);
  if (parts.size() == 1) {
    Emitted e = emitExpr(parts[0], ctx);
    return {u'(' + e.sql + u')', e.kind};
  }
  QStringList items;
  for (const Seq& p : parts) items << emitExpr(p, ctx).sql;
  return {u'(' + items.join(QStringLiteral(", ")) + u')', Kind::Unknown};
}

QString typeName(const Seq& t) {
  if (t.empty() || t[0].group || t[0].tok.kind != Tk::Word) fail(QStringLiteral("CONVERT/CAST 的类型"), t.empty() ? 0 : t[0].tok.pos);
  return t[0].tok.text.toLower();
}

int typeLength(const Seq& t, int index) {
  if (t.size() > 1 && t[1].group) {
    const std::vector<Seq> a = splitCommas(t[1].kids);
    if (index < int(a.size()) && a[index].size() == 1 && a[index][0].tok.kind == Tk::Number)
      return a[index][0].tok.text.toInt();
    if (a.size() == 1 && a[0].size() == 1 && isWordN(a[0][0], "max")) return -1;
  }
  return -1;
}

Emitted convertTo(const Seq& type, const Emitted& x, const std::optional<int>& style, int pos) {
  const QString t = typeName(type);
  if (t == "varchar" || t == "nvarchar" || t == "char" || t == "nchar" || t == "text" || t == "ntext") {
    const int len = typeLength(type, 0);
    QString body;
    if (x.kind == Kind::Date || style) {
      const int st = style.value_or(-1);
      static const QSet<int> styles = {20, 120, 23, 102, 111, 112, 108, 21, 121};
      if (!styles.contains(st)) fail(QStringLiteral("CONVERT 的日期格式 %1").arg(st), pos);
      body = QStringLiteral("ts_dttext(%1, %2)").arg(x.sql).arg(st);
    } else {
      body = QStringLiteral("CAST(%1 AS TEXT)").arg(x.sql);
    }
    if (len > 0) body = QStringLiteral("substr(%1, 1, %2)").arg(body).arg(len);
    return {body, Kind::Text};
  }
  if (t == "datetime" || t == "smalldatetime" || t == "date" || t == "datetime2")
    return {QStringLiteral("ts_dtnum(%1)").arg(x.sql), Kind::Date};
  if (t == "int" || t == "bigint" || t == "smallint" || t == "tinyint" || t == "bit") {
    if (x.kind == Kind::Date) return {QStringLiteral("CAST(ts_floor(ts_dtnum(%1)) AS INTEGER)").arg(x.sql), Kind::Number};
    return {QStringLiteral("CAST(%1 AS INTEGER)").arg(x.sql), Kind::Number};
  }
  if (t == "numeric" || t == "decimal" || t == "money" || t == "float" || t == "real" || t == "smallmoney") {
    const int scale = typeLength(type, 1);
    if (scale >= 0) return {QStringLiteral("round(CAST(%1 AS REAL), %2)").arg(x.sql).arg(scale), Kind::Number};
    return {QStringLiteral("CAST(%1 AS REAL)").arg(x.sql), Kind::Number};
  }
  fail(QStringLiteral("CONVERT/CAST 的类型 %1").arg(t), pos);
}

QString datePart(const Seq& arg) {
  if (arg.size() != 1 || arg[0].group || arg[0].tok.kind != Tk::Word) fail(QStringLiteral("日期部分"), arg.empty() ? 0 : arg[0].tok.pos);
  const QString p = arg[0].tok.text.toLower();
  static const QHash<QString, QString> parts = {
      {"year", "year"},     {"yy", "year"},      {"yyyy", "year"}, {"quarter", "quarter"}, {"qq", "quarter"},
      {"q", "quarter"},     {"month", "month"},  {"mm", "month"},  {"m", "month"},         {"day", "day"},
      {"dd", "day"},        {"d", "day"},        {"dayofyear", "dayofyear"}, {"dy", "dayofyear"}, {"y", "dayofyear"},
      {"week", "week"},     {"wk", "week"},      {"ww", "week"},   {"hour", "hour"},       {"hh", "hour"},
      {"minute", "minute"}, {"mi", "minute"},    {"n", "minute"},  {"second", "second"},   {"ss", "second"},
      {"s", "second"},      {"weekday", "weekday"}, {"dw", "weekday"}};
  if (!parts.contains(p)) fail(QStringLiteral("日期部分 %1").arg(p), arg[0].tok.pos);
  return quoteString(parts.value(p));
}

// Canonical names of the server functions (registered by the schema).
const QHash<QString, QString>& serverFunctions() {
  static const QHash<QString, QString> f = [] {
    QHash<QString, QString> m;
    for (const QString& n : schema::ServerFunctionNames()) m.insert(n.toLower(), n);
    return m;
  }();
  return f;
}

Emitted emitCall(const Node& nameNode, const Node& args, Ctx& ctx) {
  const QString name = nameNode.tok.text.toLower();
  const int pos = nameNode.tok.pos;
  if (name == "convert") {
    const std::vector<Seq> a = splitCommas(args.kids);
    if (a.size() < 2 || a.size() > 3) fail(QStringLiteral("CONVERT 的参数"), pos);
    const Emitted x = emitExpr(a[1], ctx);
    std::optional<int> style;
    if (a.size() == 3) {
      if (a[2].size() != 1 || a[2][0].tok.kind != Tk::Number) fail(QStringLiteral("CONVERT 的格式"), pos);
      style = a[2][0].tok.text.toInt();
    }
    return convertTo(a[0], x, style, pos);
  }
  if (name == "cast") {
    int asAt = -1;
    for (size_t i = 0; i < args.kids.size(); ++i)
      if (isWordN(args.kids[i], "as")) asAt = int(i);
    if (asAt < 1) fail(QStringLiteral("CAST 的写法"), pos);
    const Seq expr(args.kids.begin(), args.kids.begin() + asAt);
    const Seq type(args.kids.begin() + asAt + 1, args.kids.end());
    return convertTo(type, emitExpr(expr, ctx), std::nullopt, pos);
  }
  const std::vector<Seq> a = splitCommas(args.kids);
  auto arg = [&](size_t i) { return emitExpr(a.at(i), ctx); };
  auto need = [&](size_t lo, size_t hi) {
    if (a.size() < lo || a.size() > hi) fail(QStringLiteral("函数 %1 的参数个数").arg(nameNode.tok.text), pos);
  };
  auto list = [&](size_t from = 0) {
    QStringList l;
    for (size_t i = from; i < a.size(); ++i) l << emitExpr(a[i], ctx).sql;
    return l.join(QStringLiteral(", "));
  };
  if (name == "isnull") {
    need(2, 2);
    const Emitted x = arg(0), y = arg(1);
    return {QStringLiteral("ifnull(%1, %2)").arg(x.sql, y.sql), x.kind != Kind::Unknown ? x.kind : y.kind};
  }
  if (name == "len") {
    need(1, 1);
    return {QStringLiteral("length(rtrim(%1))").arg(arg(0).sql), Kind::Number};
  }
  if (name == "substring") {
    need(3, 3);
    return {QStringLiteral("substr(%1)").arg(list()), Kind::Text};
  }
  if (name == "left") {
    need(2, 2);
    return {QStringLiteral("substr(%1, 1, %2)").arg(arg(0).sql, arg(1).sql), Kind::Text};
  }
  if (name == "right") {
    need(2, 2);
    return {QStringLiteral("ts_right(%1)").arg(list()), Kind::Text};
  }
  if (name == "charindex") {
    need(2, 3);
    return {QStringLiteral("ts_charindex(%1)").arg(list()), Kind::Number};
  }
  if (name == "getdate" || name == "current_timestamp") {
    need(0, 0);
    return {QStringLiteral("datetime('now', 'localtime')"), Kind::Date};
  }
  if (name == "datediff") {
    need(3, 3);
    return {QStringLiteral("ts_datediff(%1, %2, %3)").arg(datePart(a[0]), arg(1).sql, arg(2).sql), Kind::Number};
  }
  if (name == "dateadd") {
    need(3, 3);
    return {QStringLiteral("ts_dateadd(%1, %2, %3)").arg(datePart(a[0]), arg(1).sql, arg(2).sql), Kind::Date};
  }
  if (name == "datepart") {
    need(2, 2);
    return {QStringLiteral("ts_datepart(%1, %2)").arg(datePart(a[0]), arg(1).sql), Kind::Number};
  }
  if (name == "year" || name == "month" || name == "day") {
    need(1, 1);
    return {QStringLiteral("ts_datepart('%1', %2)").arg(name, arg(0).sql), Kind::Number};
  }
  if (name == "ceiling" || name == "floor") {
    need(1, 1);
    return {QStringLiteral("ts_%1(%2)").arg(name, arg(0).sql), Kind::Number};
  }
  struct Plain {
    const char* name;
    Kind kind;
    int lo, hi;
  };
  static const Plain plain[] = {
      {"abs", Kind::Number, 1, 1},     {"round", Kind::Number, 1, 3},   {"sum", Kind::Number, 1, 1},
      {"count", Kind::Number, 1, 1},   {"avg", Kind::Number, 1, 1},     {"min", Kind::Unknown, 1, 1},
      {"max", Kind::Unknown, 1, 1},    {"upper", Kind::Text, 1, 1},     {"lower", Kind::Text, 1, 1},
      {"ltrim", Kind::Text, 1, 1},     {"rtrim", Kind::Text, 1, 1},     {"replace", Kind::Text, 3, 3},
      {"coalesce", Kind::Unknown, 1, 99}, {"nullif", Kind::Unknown, 2, 2}, {"char", Kind::Text, 1, 1},
      {"nchar", Kind::Text, 1, 1},     {"ifnull", Kind::Unknown, 2, 2}, {"substr", Kind::Text, 2, 3},
      {"length", Kind::Number, 1, 1},  {"sign", Kind::Number, 1, 1},    {"space", Kind::Text, 1, 1},
      {"replicate", Kind::Text, 2, 2}, {"reverse", Kind::Text, 1, 1}};
  for (const Plain& p : plain) {
    if (name != QLatin1String(p.name)) continue;
    need(p.lo, p.hi);
    if (name == "round" && a.size() == 3) fail(QStringLiteral("round 的第三个参数"), pos);
    // a negative precision rounds to tens, hundreds, ... (SQLite's round ignores it)
    if (name == "round" && a.size() == 2 && !(a[1].size() == 1 && !a[1][0].group && a[1][0].tok.kind == Tk::Number))
      return {QStringLiteral("ts_round(%1)").arg(list()), Kind::Number};
    QString fn = name;
    if (name == "nchar") fn = QStringLiteral("char");
    if (name == "space" || name == "replicate" || name == "reverse") fn = QStringLiteral("ts_") + name;
    Kind k = p.kind;
    if ((name == "min" || name == "max" || name == "coalesce" || name == "ifnull" || name == "nullif") && !a.empty())
      k = arg(0).kind;
    return {QStringLiteral("%1(%2)").arg(fn, list()), k};
  }
  const auto sf = serverFunctions().constFind(name);
  if (sf != serverFunctions().constEnd()) {
    return {QStringLiteral("%1(%2)").arg(*sf, list()), schema::ServerFunctionReturnsText(*sf) ? Kind::Text : Kind::Number};
  }
  fail(QStringLiteral("函数 %1").arg(nameNode.tok.text), pos);
}

// A primary of an expression: literal, (qualified) name, call, group, CASE.
struct Unit {
  bool primary = false;
  QString sql;
  Kind kind = Kind::Unknown;
  QString op;  // for non-primaries: the operator text ("+", "-", "*", ...) or empty
  bool unary = false;  // a sign written straight before its operand
};

bool isCallName(const Seq& seq, size_t i) {
  const Node& n = seq[i];
  if (n.group || n.tok.kind != Tk::Word || i + 1 >= seq.size() || !seq[i + 1].group) return false;
  const QString w = n.tok.text.toLower();
  if (keywords().contains(w) && w != "left" && w != "right") return false;
  if (w == "left" || w == "right") return true;
  if (i > 0 && (isWordN(seq[i - 1], "into") || isWordN(seq[i - 1], "table") || isOpN(seq[i - 1], "."))) return false;
  return true;
}

// A LIKE pattern as a GLOB pattern: % -> *, _ -> ?, classes kept with
// each letter and letter range in both cases, literal letters as [aA],
// GLOB's own * and ? as classes of themselves.
QString likeToGlob(const QString& like, int pos) {
  auto both = [](QChar c) {
    const QChar l = c.toLower(), u = c.toUpper();
    return l == u ? QString(c) : QString(l) + u;
  };
  QString out;
  for (int i = 0; i < like.size(); ++i) {
    const QChar c = like[i];
    if (c == u'%') {
      out += u'*';
    } else if (c == u'_') {
      out += u'?';
    } else if (c == u'*' || c == u'?') {
      out += u'[' + QString(c) + u']';
    } else if (c == u'[') {
      const int close = int(like.indexOf(u']', i + 2));
      if (close < 0) fail(QStringLiteral("LIKE 的字符类 %1").arg(like.mid(i)), pos);
      QString set = like.mid(i + 1, close - i - 1);
      QString cls = QStringLiteral("[");
      int k = 0;
      if (set.startsWith(u'^')) {
        cls += u'^';
        k = 1;
      }
      for (; k < set.size(); ++k) {
        if (k + 2 < set.size() && set[k + 1] == u'-') {
          const QChar a = set[k], b = set[k + 2];
          cls += QString(a) + u'-' + b;
          if (a.isLetter() && b.isLetter() && a.toLower() != a.toUpper())
            cls += (a.isLower() ? QString(a.toUpper()) + u'-' + b.toUpper() : QString(a.toLower()) + u'-' + b.toLower());
          k += 2;
        } else {
          cls += both(set[k]);
        }
      }
      out += cls + u']';
      i = close;
    } else if (c.toLower() != c.toUpper()) {
      out += u'[' + both(c) + u']';
    } else {
      out += c;
    }
  }
  return out;
}

std::vector<Unit> makeUnits(const Seq& seq, Ctx& ctx) {
  std::vector<Unit> units;
  for (size_t i = 0; i < seq.size(); ++i) {
    const Node& n = seq[i];
    if (n.group) {
      Emitted e = emitGroup(n, ctx);
      units.push_back({true, e.sql, e.kind, {}});
      continue;
    }
    const Token& t = n.tok;
    switch (t.kind) {
      case Tk::String:
        // a LIKE pattern with bracketed character classes becomes a GLOB
        // pattern of the same meaning (letters in either case)
        if (i > 0 && isWordN(seq[i - 1], "like") && t.text.contains(u'[')) {
          if (i + 1 < seq.size() && isWordN(seq[i + 1], "escape")) fail(QStringLiteral("LIKE .. ESCAPE"), seq[i + 1].tok.pos);
          units.back().sql = QStringLiteral("GLOB");
          units.push_back({true, quoteString(likeToGlob(t.text, t.pos)), Kind::Text, {}});
          break;
        }
        units.push_back({true, quoteString(t.text), Kind::Text, {}});
        break;
      case Tk::Number:
        units.push_back({true, t.text, Kind::Number, {}});
        break;
      case Tk::Variable:
        fail(QStringLiteral("变量 %1").arg(t.text), t.pos);
      case Tk::Op:
        units.push_back({false, t.text, Kind::Unknown, t.text});
        break;
      case Tk::QIdent:
      case Tk::Word: {
        const QString w = t.text.toLower();
        if (t.kind == Tk::Word && refusedWords().contains(w)) fail(QStringLiteral("写法 %1").arg(t.text), t.pos);
        if (t.kind == Tk::Word && isCallName(seq, i)) {
          Emitted e = emitCall(n, seq[i + 1], ctx);
          units.push_back({true, e.sql, e.kind, {}});
          ++i;
          break;
        }
        if (t.kind == Tk::Word && w == "case") {  // CASE ... END as one primary
          int depth = 0;
          size_t j = i;
          for (; j < seq.size(); ++j) {
            if (isWordN(seq[j], "case")) ++depth;
            if (isWordN(seq[j], "end") && --depth == 0) break;
          }
          if (j >= seq.size()) fail(QStringLiteral("CASE 缺少 END"), t.pos);
          const Seq inner(seq.begin() + i + 1, seq.begin() + j);
          units.push_back({true, QStringLiteral("CASE ") + emitSeq(inner, ctx) + QStringLiteral(" END"), Kind::Unknown, {}});
          i = j;
          break;
        }
        if (t.kind == Tk::Word && keywords().contains(w) && w != "null") {
          units.push_back({false, t.text.toUpper(), Kind::Unknown, {}});
          break;
        }
        if (w == "null" && t.kind == Tk::Word) {
          units.push_back({true, QStringLiteral("NULL"), Kind::Unknown, {}});
          break;
        }
        // a (qualified) name: a, a.b, a.*
        QString qualifier;
        QString name = t.text;
        QString sql = t.kind == Tk::QIdent ? quoteIdent(t.text) : t.text;
        while (i + 2 < seq.size() && isOpN(seq[i + 1], ".") && !seq[i + 2].group &&
               (seq[i + 2].tok.kind == Tk::Word || seq[i + 2].tok.kind == Tk::QIdent || isOp(seq[i + 2].tok, "*"))) {
          const Token& nx = seq[i + 2].tok;
          qualifier = name;
          name = nx.text;
          sql += u'.' + (nx.kind == Tk::QIdent ? quoteIdent(nx.text) : nx.text);
          i += 2;
        }
        const Kind k = name == QLatin1String("*") ? Kind::Unknown : columnKind(ctx, qualifier, name);
        const bool fromItem = (i == 0 && ctx.itemStart) ||
                              (i > 0 && (isWordN(seq[i - 1], "from") || isWordN(seq[i - 1], "join") || isOpN(seq[i - 1], ",")) &&
                               !(i >= 2 && isWordN(seq[i - 2], "delete")));
        if (fromItem && qualifier.isEmpty() && name.compare(QLatin1String("sysuser"), Qt::CaseInsensitive) == 0) {
          sql = QString::fromLatin1(kOperatorsView);
          const bool aliased = i + 1 < seq.size() && !seq[i + 1].group &&
                               (seq[i + 1].tok.kind == Tk::QIdent ||
                                (seq[i + 1].tok.kind == Tk::Word &&
                                 (isWord(seq[i + 1].tok, "as") || !keywords().contains(seq[i + 1].tok.text.toLower()))));
          if (!aliased) sql += QStringLiteral(" AS sysuser");
        }
        units.push_back({true, sql, k, {}});
        break;
      }
    }
  }
  return units;
}

bool isAdd(const Unit& u) { return !u.primary && (u.op == "+" || u.op == "-"); }
bool isMul(const Unit& u) { return !u.primary && (u.op == "*" || u.op == "/" || u.op == "%"); }

// The text of units [a, b) of one term.
QString spaced(const std::vector<Unit>& u, size_t a, size_t b) {
  QString sql;
  for (size_t x = a; x < b; ++x) {
    const QString& s = u[x].sql;
    const bool glue = x > a && u[x - 1].unary;
    if (!sql.isEmpty() && s != QLatin1String(",") && s != QLatin1String(".") && !sql.endsWith(u'.') && !glue) sql += u' ';
    sql += s;
  }
  return sql;
}

// Decides '+' per additive chain and joins the units into text.
Emitted joinUnits(const std::vector<Unit>& in) {
  std::vector<Unit> u = in;
  std::vector<QString> out;
  std::vector<bool> glued;  // no blank after this piece
  Kind whole = Kind::Unknown;
  int chains = 0;
  size_t i = 0;
  const size_t n = u.size();
  auto term = [&](size_t& j, Kind& k) -> bool {  // [unary±]* primary (mul primary)*
    size_t s = j;
    while (s < n && isAdd(u[s])) ++s;
    if (s >= n || !u[s].primary) return false;
    for (size_t x = j; x < s; ++x) u[x].unary = true;
    k = u[s].kind;
    size_t e = s + 1;
    while (e + 1 < n && isMul(u[e])) {
      size_t p = e + 1;
      while (p < n && isAdd(u[p])) ++p;
      if (p >= n || !u[p].primary) break;
      for (size_t x = e + 1; x < p; ++x) u[x].unary = true;
      k = Kind::Number;
      e = p + 1;
    }
    if (s > j) k = k == Kind::Date ? Kind::Date : Kind::Number;  // a unary sign makes a number
    j = e;
    return true;
  };
  while (i < n) {
    size_t j = i;
    Kind k0;
    if (!term(j, k0)) {
      out.push_back(u[i].sql);
      glued.push_back(false);
      ++i;
      continue;
    }
    // a chain: term ((+|-) term)*
    std::vector<std::pair<size_t, size_t>> terms{{i, j}};
    std::vector<Kind> kinds{k0};
    std::vector<size_t> ops;
    while (j < n && isAdd(u[j])) {
      size_t t = j + 1;
      Kind k;
      if (!term(t, k)) break;
      ops.push_back(j);
      terms.push_back({j + 1, t});
      kinds.push_back(k);
      j = t;
    }
    bool anyText = false, anyNumber = false, anyDate = false, anyPlus = false;
    for (Kind k : kinds) {
      anyText |= k == Kind::Text;
      anyNumber |= k == Kind::Number;
      anyDate |= k == Kind::Date;
    }
    for (size_t o : ops) anyPlus |= u[o].op == "+";
    Kind chainKind = kinds.size() == 1 ? k0 : Kind::Unknown;
    if (!ops.empty()) {
      if (anyDate) {
        chainKind = Kind::Date;
        for (size_t t = 0; t < terms.size(); ++t)  // a date text joins day arithmetic as a day number
          if (kinds[t] == Kind::Date && terms[t].second == terms[t].first + 1 && u[terms[t].first].sql.startsWith("datetime("))
            u[terms[t].first].sql = QStringLiteral("ts_dtnum(%1)").arg(u[terms[t].first].sql);
      } else if (anyText && !anyNumber && anyPlus) {
        chainKind = Kind::Text;
        for (size_t o : ops)
          if (u[o].op == "+") u[o].sql = QStringLiteral("||");
      } else if (anyNumber) {
        chainKind = Kind::Number;
      } else if (!anyText && std::all_of(ops.begin(), ops.end(), [&](size_t o) { return u[o].op == "+"; })) {
        // no side known (columns of a derived table, a subquery's alias):
        // the values decide at run time
        QString joined = spaced(u, terms[0].first, terms[0].second);
        for (size_t t = 1; t < terms.size(); ++t)
          joined = QStringLiteral("ts_plus(%1, %2)").arg(joined, spaced(u, terms[t].first, terms[t].second));
        out.push_back(joined);
        glued.push_back(false);
        whole = Kind::Unknown;
        ++chains;
        i = j;
        continue;
      }
    }
    for (size_t x = i; x < j; ++x) {
      out.push_back(u[x].sql);
      glued.push_back(u[x].unary);
    }
    whole = chainKind;
    ++chains;
    i = j;
  }
  QString sql;
  for (size_t x = 0; x < out.size(); ++x) {
    const QString& s = out[x];
    const bool glue = x > 0 && glued[x - 1] && !(sql.endsWith(u'-') && s.startsWith(u'-'));  // never "--"
    if (!sql.isEmpty() && s != QLatin1String(",") && s != QLatin1String(".") && !sql.endsWith(u'.') && !glue)
      sql += u' ';
    sql += s;
  }
  return {sql, chains == 1 && out.size() == n ? whole : Kind::Unknown};
}

Emitted emitExpr(const Seq& seq, Ctx& ctx) { return joinUnits(makeUnits(seq, ctx)); }

Seq slice(const Seq& s, size_t a, size_t b);

// One item of a select list: a date-time conversion comes back as its text
// ("yyyy-MM-dd hh:mm:ss"), not as the day number the date arithmetic uses.
QString selectItem(const Seq& item, Ctx& ctx) {
  size_t end = item.size();
  auto nameNode = [](const Node& n) {
    return !n.group && (n.tok.kind == Tk::QIdent || n.tok.kind == Tk::String ||
                        (n.tok.kind == Tk::Word && !keywords().contains(n.tok.text.toLower())));
  };
  if (end >= 3 && isWordN(item[end - 2], "as")) end -= 2;
  else if (end >= 2 && nameNode(item[end - 1]) && !item[end - 2].group && item[end - 2].tok.kind != Tk::Op &&
           !isWordN(item[end - 2], "case") && !isWordN(item[end - 2], "when") && !isWordN(item[end - 2], "then") &&
           !isWordN(item[end - 2], "else") && !isWordN(item[end - 2], "distinct"))
    end -= 1;
  else if (end >= 2 && nameNode(item[end - 1]) && item[end - 2].group)
    end -= 1;
  Emitted e = emitExpr(slice(item, 0, end), ctx);
  // only a conversion standing alone: day arithmetic ("date + n - today")
  // stays the number of days the client reads
  const bool conversion = end == 2 && !item[0].group && item[1].group &&
                          (isWordN(item[0], "convert") || isWordN(item[0], "cast"));
  if (conversion && e.kind == Kind::Date && e.sql.startsWith(QLatin1String("ts_dtnum(")))
    e.sql = QStringLiteral("ts_dttext(%1, 120)").arg(e.sql);
  if (end == item.size()) return e.sql;
  return e.sql + u' ' + emitExpr(slice(item, end, item.size()), ctx).sql;
}

// A sequence with its select lists emitted item by item.
QString emitSelectLists(const Seq& seq, Ctx& ctx) {
  static const QStringList listEnds = {"from", "where", "group", "order", "having", "union", "except", "intersect", "into"};
  QStringList parts;
  size_t pos = 0;
  for (size_t i = 0; i < seq.size(); ++i) {
    if (!isWordN(seq[i], "select")) continue;
    size_t s = i + 1;
    if (s < seq.size() && (isWordN(seq[s], "distinct") || isWordN(seq[s], "all"))) ++s;
    size_t e = s;
    while (e < seq.size() && !(!seq[e].group && seq[e].tok.kind == Tk::Word && listEnds.contains(seq[e].tok.text.toLower())))
      ++e;
    if (e == s) continue;
    parts << emitExpr(slice(seq, pos, s), ctx).sql;
    QStringList items;
    for (const Seq& item : splitCommas(slice(seq, s, e))) items << selectItem(item, ctx);
    parts << items.join(QStringLiteral(", "));
    pos = e;
    i = e - 1;
  }
  if (pos == 0) return emitExpr(seq, ctx).sql;
  if (pos < seq.size()) parts << emitExpr(slice(seq, pos, seq.size()), ctx).sql;
  return parts.join(u' ');
}

// A SELECT (or any) sequence at one bracket level: TOP n -> LIMIT n.
QString emitSeq(const Seq& in, Ctx& ctx) {
  Seq seq = in;
  QString limit;
  for (size_t i = 0; i < seq.size(); ++i) {
    if (!isWordN(seq[i], "select")) continue;
    size_t t = i + 1;
    if (t < seq.size() && (isWordN(seq[t], "distinct") || isWordN(seq[t], "all"))) ++t;
    if (t < seq.size() && isWordN(seq[t], "top")) {
      if (!limit.isEmpty()) fail(QStringLiteral("TOP 与 UNION 同用"), seq[t].tok.pos);
      if (t + 1 >= seq.size()) fail(QStringLiteral("TOP 的行数"), seq[t].tok.pos);
      const Node& cnt = seq[t + 1];
      if (!cnt.group && cnt.tok.kind == Tk::Number) {
        limit = cnt.tok.text;
      } else if (cnt.group && cnt.kids.size() == 1 && cnt.kids[0].tok.kind == Tk::Number) {
        limit = cnt.kids[0].tok.text;
      } else {
        fail(QStringLiteral("TOP 的行数"), seq[t].tok.pos);
      }
      if (t + 2 < seq.size() && (isWordN(seq[t + 2], "percent") || isWordN(seq[t + 2], "with")))
        fail(QStringLiteral("TOP %1").arg(seq[t + 2].tok.text), seq[t + 2].tok.pos);
      for (size_t u = t + 2; u < seq.size(); ++u)
        if (isWordN(seq[u], "union") || isWordN(seq[u], "except") || isWordN(seq[u], "intersect"))
          fail(QStringLiteral("TOP 与 UNION 同用"), seq[t].tok.pos);
      seq.erase(seq.begin() + t, seq.begin() + t + 2);
    }
  }
  QString sql = emitSelectLists(seq, ctx);
  if (!limit.isEmpty()) sql += QStringLiteral(" LIMIT ") + limit;
  return sql;
}

// Collects "table [AS] alias" pairs of the whole statement for column kinds.
void collectNames(const Seq& seq, Ctx& ctx) {
  for (size_t i = 0; i < seq.size(); ++i) {
    const Node& n = seq[i];
    if (n.group) {
      collectNames(n.kids, ctx);
      continue;
    }
    if (n.tok.kind != Tk::Word && n.tok.kind != Tk::QIdent) continue;
    const bool afterTableWord = i > 0 && (isWordN(seq[i - 1], "from") || isWordN(seq[i - 1], "join") ||
                                          isWordN(seq[i - 1], "update") || isWordN(seq[i - 1], "into") ||
                                          isWordN(seq[i - 1], "delete") || isOpN(seq[i - 1], ","));
    if (!afterTableWord) continue;
    const QString table = n.tok.text.toLower();
    if (!schema::HasTable(table)) continue;
    ctx.tables.insert(table);
    size_t a = i + 1;
    if (a < seq.size() && isWordN(seq[a], "as")) ++a;
    if (a < seq.size() && !seq[a].group && (seq[a].tok.kind == Tk::Word || seq[a].tok.kind == Tk::QIdent) &&
        !keywords().contains(seq[a].tok.text.toLower()))
      ctx.aliases.insert(seq[a].tok.text.toLower(), table);
  }
}

int findTop(const Seq& seq, const char* word, size_t from = 0) {
  for (size_t i = from; i < seq.size(); ++i)
    if (isWordN(seq[i], word)) return int(i);
  return -1;
}

Seq slice(const Seq& s, size_t a, size_t b) { return Seq(s.begin() + std::min(a, s.size()), s.begin() + std::min(b, s.size())); }

// One FROM item "table [AS] alias" split into its parts; false for joins etc.
bool simpleItem(const Seq& item, QString* table, QString* alias) {
  if (item.empty() || item[0].group || (item[0].tok.kind != Tk::Word && item[0].tok.kind != Tk::QIdent)) return false;
  *table = item[0].tok.text;
  *alias = QString();
  size_t a = 1;
  if (a < item.size() && isWordN(item[a], "as")) ++a;
  if (a < item.size()) {
    if (item[a].group || (item[a].tok.kind != Tk::Word && item[a].tok.kind != Tk::QIdent)) return false;
    *alias = item[a].tok.text;
    ++a;
  }
  return a == item.size();
}

bool itemNames(const Seq& item, const QString& name) {
  QString table, alias;
  if (!simpleItem(item, &table, &alias)) {
    // a join chain: its first table or alias
    if (item.empty() || item[0].group) return false;
    table = item[0].tok.text;
    size_t a = 1;
    if (a < item.size() && isWordN(item[a], "as")) ++a;
    if (a < item.size() && !item[a].group && !keywords().contains(item[a].tok.text.toLower())) alias = item[a].tok.text;
    return alias.compare(name, Qt::CaseInsensitive) == 0 || (alias.isEmpty() && table.compare(name, Qt::CaseInsensitive) == 0);
  }
  return alias.compare(name, Qt::CaseInsensitive) == 0 || (alias.isEmpty() && table.compare(name, Qt::CaseInsensitive) == 0);
}

// The FROM items of a statement; reads (asRead) see the operator table
// without its passwords, the row set of a DELETE names the table itself.
QString joinItems(const std::vector<Seq>& items, Ctx& ctx, bool asRead = true) {
  QStringList l;
  for (const Seq& s : items) {
    ctx.itemStart = asRead;
    l << emitSeq(s, ctx);
    ctx.itemStart = false;
  }
  return l.join(QStringLiteral(", "));
}

QString translateUpdate(const Seq& st, Ctx& ctx) {
  const int set = findTop(st, "set");
  if (set < 2) fail(QStringLiteral("UPDATE 缺少 SET"), st[0].tok.pos);
  const int from = findTop(st, "from", set);
  const int where = findTop(st, "where", from >= 0 ? from : set);
  const Seq target = slice(st, 1, set);
  QString targetName, targetAlias;
  if (!simpleItem(target, &targetName, &targetAlias)) fail(QStringLiteral("UPDATE 的目标"), st[1].tok.pos);
  const size_t setEnd = from >= 0 ? size_t(from) : where >= 0 ? size_t(where) : st.size();
  // assignments: qualifiers on the left go
  std::vector<std::pair<QString, QString>> assigns;  // column, value
  for (Seq a : splitCommas(slice(st, set + 1, setEnd))) {
    if (a.size() >= 3 && isOpN(a[1], ".") && !a[0].group && !a[2].group) a.erase(a.begin(), a.begin() + 2);
    if (a.size() < 3 || !isOpN(a[1], "=")) fail(QStringLiteral("SET 的写法"), a.empty() ? st[set].tok.pos : a[0].tok.pos);
    const QString col = a[0].tok.kind == Tk::QIdent ? quoteIdent(a[0].tok.text) : a[0].tok.text;
    assigns.push_back({col, emitExpr(slice(a, 2, a.size()), ctx).sql});
  }
  QString table = targetName, alias = targetAlias;
  QString fromSql;
  if (from >= 0) {
    std::vector<Seq> items = splitCommas(slice(st, from + 1, where >= 0 ? size_t(where) : st.size()));
    const bool named = std::any_of(items.begin(), items.end(), [&](const Seq& it) { return itemNames(it, targetName); });
    if (!named && ctx.aliases.contains(targetName.toLower()))  // an alias inside a JOIN chain
      fail(QStringLiteral("UPDATE 的目标在 JOIN 中"), st[1].tok.pos);
    for (size_t i = 0; i < items.size(); ++i) {
      if (!itemNames(items[i], targetName)) continue;
      QString t, al;
      if (!simpleItem(items[i], &t, &al)) fail(QStringLiteral("UPDATE 的目标在 JOIN 中"), items[i][0].tok.pos);
      table = t;
      alias = al;
      items.erase(items.begin() + i);
      break;
    }
    if (!items.empty()) fromSql = QStringLiteral(" FROM ") + joinItems(items, ctx);
  }
  // an operator's password is stored as its hash, never as typed
  const bool operators = table.compare(QLatin1String("sysuser"), Qt::CaseInsensitive) == 0;
  QStringList sets;
  for (const auto& [col, value] : assigns) {
    const bool password = operators && QString(col).remove(u'"').compare(QLatin1String("password"), Qt::CaseInsensitive) == 0;
    sets << col + QStringLiteral(" = ") + (password ? QStringLiteral("ts_pwhash(%1)").arg(value) : value);
  }
  QString sql = QStringLiteral("UPDATE ") + table;
  if (!alias.isEmpty() && alias.compare(table, Qt::CaseInsensitive) != 0) sql += QStringLiteral(" AS ") + alias;
  sql += QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) + fromSql;
  if (where >= 0) sql += u' ' + emitSeq(slice(st, where, st.size()), ctx);
  return sql;
}

QString translateDelete(const Seq& st, Ctx& ctx) {
  if (st.size() < 2) fail(QStringLiteral("DELETE 缺少表名"), st[0].tok.pos);
  if (isWordN(st[1], "from")) {
    const int second = findTop(st, "from", 2);
    if (second >= 0) fail(QStringLiteral("DELETE FROM .. FROM"), st[second].tok.pos);
    return emitSeq(st, ctx);
  }
  const int from = findTop(st, "from", 2);
  if (from < 0) {  // DELETE t WHERE ..
    Seq rest = slice(st, 1, st.size());
    return QStringLiteral("DELETE FROM ") + emitSeq(rest, ctx);
  }
  if (from != 2 || st[1].group) fail(QStringLiteral("DELETE 的目标"), st[1].tok.pos);
  const QString target = st[1].tok.text;
  const int where = findTop(st, "where", from);
  const std::vector<Seq> items = splitCommas(slice(st, from + 1, where >= 0 ? size_t(where) : st.size()));
  QString table;
  for (const Seq& it : items) {
    if (!itemNames(it, target)) continue;
    table = it[0].tok.text;
    break;
  }
  if (table.isEmpty()) fail(QStringLiteral("DELETE 的目标 %1").arg(target), st[1].tok.pos);
  QString inner = QStringLiteral("SELECT ") + target + QStringLiteral(".rowid FROM ") + joinItems(items, ctx, false);
  if (where >= 0) inner += u' ' + emitSeq(slice(st, where, st.size()), ctx);
  return QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE rowid IN (") + inner + u')';
}

// ALTER FUNCTION fnFloatToPrice(@float numeric(24,10)) RETURNS numeric(24,10)
// AS BEGIN SELECT @float = round(@float, n) RETURN @float END, and the same
// of fnFloatToTotal and fnFloatToQty: the function's decimals become n.
QString translateAlter(const std::vector<Token>& t) {
  auto at = [&](size_t i) -> const Token& {
    if (i >= t.size()) fail(QStringLiteral("ALTER FUNCTION 的写法"), t.back().pos);
    return t[i];
  };
  if (!isWord(at(1), "function")) fail(QStringLiteral("ALTER %1").arg(at(1).text), at(1).pos);
  static const QStringList rounding = {QStringLiteral("fnFloatToPrice"), QStringLiteral("fnFloatToTotal"),
                                       QStringLiteral("fnFloatToQty")};
  QString fn;
  for (const QString& r : rounding)
    if (at(2).text.compare(r, Qt::CaseInsensitive) == 0) fn = r;
  if (fn.isEmpty()) fail(QStringLiteral("ALTER FUNCTION %1").arg(at(2).text), at(2).pos);
  // find "round ( @float , n )"
  for (size_t i = 3; i + 5 < t.size(); ++i) {
    if (isWord(t[i], "round") && isOp(t[i + 1], "(") && t[i + 2].kind == Tk::Variable && isOp(t[i + 3], ",") &&
        t[i + 4].kind == Tk::Number && isOp(t[i + 5], ")")) {
      bool ok = false;
      const int dec = t[i + 4].text.toInt(&ok);
      if (!ok || dec < 0 || dec > 10) fail(QStringLiteral("小数位数 %1").arg(t[i + 4].text), t[i + 4].pos);
      return QStringLiteral("INSERT OR REPLACE INTO sysFnConf(name, ivalue) VALUES('%1', %2)").arg(fn).arg(dec);
    }
  }
  fail(QStringLiteral("ALTER FUNCTION %1 的函数体").arg(fn), at(2).pos);
}

QString translateStatement(const std::vector<Token>& toks) {
  const Token& first = toks.front();
  if (isWord(first, "alter")) return translateAlter(toks);
  size_t i = 0;
  const Seq st = cleanSeq(buildTree(toks, i, false));
  Ctx ctx;
  collectNames(st, ctx);
  if (isWord(first, "select")) {
    const int into = findTop(st, "into");
    if (into >= 0) fail(QStringLiteral("SELECT INTO"), st[into].tok.pos);
    return emitSeq(st, ctx);
  }
  if (isWord(first, "insert")) {
    Seq s = st;
    if (s.size() > 1 && !isWordN(s[1], "into")) s.insert(s.begin() + 1, Node{Token{Tk::Word, "INTO", s[1].tok.pos}, false, {}});
    // operators and their password hashes are made by the server alone
    if (s.size() > 3 && isWordN(s[2], "sysuser") && s[3].group)
      for (const Node& c : s[3].kids)
        if (isWordN(c, "password")) fail(QStringLiteral("写入操作员密码"), c.tok.pos);
    return emitSeq(s, ctx);
  }
  if (isWord(first, "update")) return translateUpdate(st, ctx);
  if (isWord(first, "delete")) return translateDelete(st, ctx);
  fail(QStringLiteral("语句 %1").arg(first.text), first.pos);
}

}  // namespace

Translation Translate(const QString& dialectSql) {
  Translation t;
  try {
    const std::vector<Token> toks = tokenize(dialectSql);
    for (const auto& st : splitStatements(toks)) t.statements << translateStatement(st);
    if (t.statements.isEmpty()) fail(QStringLiteral("空的SQL"), 0);
    t.ok = true;
  } catch (const Fail& f) {
    t.ok = false;
    t.statements.clear();
    t.error = QStringLiteral("不支持的SQL写法：%1（位置 %2）").arg(f.what).arg(f.pos + 1);
  }
  return t;
}

}  // namespace tovrin::server::sql
