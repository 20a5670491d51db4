#include "platform/data/Filter.h"

#include <cmath>
#include <string>
#include <vector>

#include "common/Error.h"
#include "platform/data/Table.h"
#include "platform/data/TextOrder.h"

namespace tovrin::data {

namespace {

constexpr int kMaxDepth = 100;
constexpr int kMaxTerms = 2000;  // and/or terms: keeps evaluation depth bounded

[[noreturn]] void fail(qsizetype pos, const QString& what) {
  throw Error(QStringLiteral("过滤条件有误（第 %1 个字符）：%2").arg(pos + 1).arg(what));
}

enum class Tok { End, Ident, Name, Text, Number, LParen, RParen, Comma, Op, Minus };

struct Token {
  Tok kind = Tok::End;
  qsizetype pos = 0;
  QString text;  // identifier, name, text literal or operator
  double num = 0;
};

bool identStart(QChar c) { return c.isLetter() || c == QLatin1Char('_') || c.unicode() >= 0x80; }
bool identPart(QChar c) { return identStart(c) || c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('$'); }

std::vector<Token> lex(const QString& s) {
  std::vector<Token> out;
  qsizetype i = 0, n = s.size();
  while (true) {
    while (i < n && s[i].isSpace()) ++i;
    Token t;
    t.pos = i;
    if (i >= n) {
      t.kind = Tok::End;
      out.push_back(t);
      return out;
    }
    QChar c = s[i];
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      QChar q = c;
      ++i;
      QString v;
      while (true) {
        if (i >= n) fail(t.pos, QStringLiteral("文本常量缺少结束的引号"));
        if (s[i] == q) {
          if (i + 1 < n && s[i + 1] == q) {
            v += q;
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        v += s[i++];
      }
      t.kind = Tok::Text;
      t.text = v;
    } else if (c == QLatin1Char('[')) {
      qsizetype close = s.indexOf(QLatin1Char(']'), i + 1);
      if (close < 0) fail(t.pos, QStringLiteral("字段名缺少结束的“]”"));
      t.kind = Tok::Name;
      t.text = s.mid(i + 1, close - i - 1).trimmed();
      if (t.text.isEmpty()) fail(t.pos, QStringLiteral("字段名为空"));
      i = close + 1;
    } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s[i + 1].isDigit())) {
      qsizetype b = i;
      while (i < n && s[i].isDigit()) ++i;
      if (i < n && s[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && s[i].isDigit()) ++i;
      }
      if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        qsizetype e = i + 1;
        if (e < n && (s[e] == QLatin1Char('+') || s[e] == QLatin1Char('-'))) ++e;
        if (e < n && s[e].isDigit()) {
          i = e;
          while (i < n && s[i].isDigit()) ++i;
        }
      }
      if (i < n && identStart(s[i])) fail(i, QStringLiteral("数字后有多余的字符"));
      bool ok = false;
      t.num = s.mid(b, i - b).toDouble(&ok);
      if (!ok || !std::isfinite(t.num)) fail(t.pos, QStringLiteral("数字无效"));
      t.kind = Tok::Number;
    } else if (identStart(c)) {
      qsizetype b = i;
      while (i < n && identPart(s[i])) ++i;
      t.kind = Tok::Ident;
      t.text = s.mid(b, i - b);
    } else if (c == QLatin1Char('(')) {
      t.kind = Tok::LParen;
      ++i;
    } else if (c == QLatin1Char(')')) {
      t.kind = Tok::RParen;
      ++i;
    } else if (c == QLatin1Char(',')) {
      t.kind = Tok::Comma;
      ++i;
    } else if (c == QLatin1Char('-')) {
      t.kind = Tok::Minus;
      ++i;
    } else if (c == QLatin1Char('=') || c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('!')) {
      t.kind = Tok::Op;
      QString op(c);
      ++i;
      if (i < n && (s[i] == QLatin1Char('=') || (c == QLatin1Char('<') && s[i] == QLatin1Char('>')))) op += s[i++];
      if (op == QLatin1String("!")) fail(t.pos, QStringLiteral("应为“!=”"));
      if (op == QLatin1String("==")) op = QStringLiteral("=");
      t.text = op;
    } else {
      fail(t.pos, QStringLiteral("无法识别的字符“%1”").arg(c));
    }
    out.push_back(t);
  }
}

bool isKeyword(const Token& t, const char* kw) {
  return t.kind == Tok::Ident && t.text.compare(QLatin1String(kw), Qt::CaseInsensitive) == 0;
}

bool reserved(const Token& t) {
  static const char* const kws[] = {"and", "or", "not", "in", "like", "is", "null", "true", "false"};
  for (const char* k : kws)
    if (isKeyword(t, k)) return true;
  return false;
}

enum class Cmp : uint8_t { Eq, Ne, Lt, Gt, Le, Ge };

struct Operand {
  enum Kind : uint8_t { FieldRef, Null, Number, Text, Bool } kind = Null;
  qsizetype pos = 0;
  QString name;
  int field = -1;
  FieldType ftype = FieldType::String;
  double num = 0;
  QString text;
};

char16_t fold(char16_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? char16_t(c + 32) : c;
  char32_t f = QChar::toCaseFolded(char32_t(c));
  return f < 0x10000 ? char16_t(f) : c;
}

bool likeMatch(QStringView s, const std::u16string& p) {
  size_t si = 0, pi = 0, star = std::u16string::npos, mark = 0;
  const size_t n = size_t(s.size());
  const char16_t* sp = s.utf16();
  while (si < n) {
    if (pi < p.size() && p[pi] != u'%' && (p[pi] == u'_' || p[pi] == fold(sp[si]))) {
      ++si;
      ++pi;
    } else if (pi < p.size() && p[pi] == u'%') {
      star = pi++;
      mark = si;
    } else if (star != std::u16string::npos) {
      pi = star + 1;
      si = ++mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == u'%') ++pi;
  return pi == p.size();
}

}  // namespace

struct FilterNode {
  enum Kind : uint8_t { And, Or, Not, Compare, Like, In, IsNull, Truth } kind = Truth;
  Cmp op = Cmp::Eq;
  bool negate = false;
  std::unique_ptr<FilterNode> a, b;
  Operand l, r;
  std::vector<Operand> list;
  // like
  std::u16string pattern;   // folded
  std::u16string prefix;    // folded; used when prefixOnly
  bool prefixOnly = false;
};

namespace {

class Parser {
 public:
  explicit Parser(const QString& text) : toks_(lex(text)) {}

  std::unique_ptr<FilterNode> parseAll() {
    if (peek().kind == Tok::End) fail(peek().pos, QStringLiteral("条件为空"));
    auto n = parseOr();
    if (peek().kind != Tok::End) {
      if (peek().kind == Tok::RParen) fail(peek().pos, QStringLiteral("多余的“)”"));
      fail(peek().pos, QStringLiteral("此处应为“and”或“or”"));
    }
    return n;
  }

 private:
  const Token& peek() const { return toks_[i_]; }
  const Token& take() { return toks_[i_ < toks_.size() - 1 ? i_++ : i_]; }

  void enter() {
    if (++depth_ > kMaxDepth) fail(peek().pos, QStringLiteral("条件嵌套过深"));
  }
  void leave() { --depth_; }
  void term() {
    if (++terms_ > kMaxTerms) fail(peek().pos, QStringLiteral("条件过长（超过 %1 项）").arg(kMaxTerms));
  }

  std::unique_ptr<FilterNode> parseOr() {
    enter();
    auto left = parseAnd();
    while (isKeyword(peek(), "or")) {
      take();
      term();
      auto n = std::make_unique<FilterNode>();
      n->kind = FilterNode::Or;
      n->a = std::move(left);
      n->b = parseAnd();
      left = std::move(n);
    }
    leave();
    return left;
  }

  std::unique_ptr<FilterNode> parseAnd() {
    auto left = parseNot();
    while (isKeyword(peek(), "and")) {
      take();
      term();
      auto n = std::make_unique<FilterNode>();
      n->kind = FilterNode::And;
      n->a = std::move(left);
      n->b = parseNot();
      left = std::move(n);
    }
    return left;
  }

  std::unique_ptr<FilterNode> parseNot() {
    if (isKeyword(peek(), "not")) {
      take();
      enter();
      auto n = std::make_unique<FilterNode>();
      n->kind = FilterNode::Not;
      n->a = parseNot();
      leave();
      return n;
    }
    return parsePredicate();
  }

  std::unique_ptr<FilterNode> parsePredicate() {
    if (peek().kind == Tok::LParen) {
      take();
      auto n = parseOr();
      if (peek().kind != Tok::RParen) fail(peek().pos, QStringLiteral("缺少“)”"));
      take();
      return n;
    }
    auto n = std::make_unique<FilterNode>();
    n->l = parseOperand();
    const Token& t = peek();
    if (t.kind == Tok::Op) {
      n->kind = FilterNode::Compare;
      const QString& op = t.text;
      n->op = op == QLatin1String("=")    ? Cmp::Eq
              : op == QLatin1String("<>") || op == QLatin1String("!=") ? Cmp::Ne
              : op == QLatin1String("<")  ? Cmp::Lt
              : op == QLatin1String(">")  ? Cmp::Gt
              : op == QLatin1String("<=") ? Cmp::Le
                                          : Cmp::Ge;
      take();
      n->r = parseOperand();
      return n;
    }
    if (isKeyword(t, "is")) {
      take();
      n->kind = FilterNode::IsNull;
      if (isKeyword(peek(), "not")) {
        take();
        n->negate = true;
      }
      if (!isKeyword(peek(), "null")) fail(peek().pos, QStringLiteral("“is”后应为“null”或“not null”"));
      take();
      return n;
    }
    bool negate = false;
    if (isKeyword(t, "not")) {
      take();
      negate = true;
      if (!isKeyword(peek(), "like") && !isKeyword(peek(), "in")) fail(peek().pos, QStringLiteral("“not”后应为“like”或“in”"));
    }
    if (isKeyword(peek(), "like")) {
      take();
      n->kind = FilterNode::Like;
      n->negate = negate;
      n->r = parseOperand();
      if (n->r.kind != Operand::Text) fail(n->r.pos, QStringLiteral("“like”后应为文本常量"));
      return n;
    }
    if (isKeyword(peek(), "in")) {
      take();
      n->kind = FilterNode::In;
      n->negate = negate;
      if (peek().kind != Tok::LParen) fail(peek().pos, QStringLiteral("“in”后应为“(”"));
      take();
      while (true) {
        Operand o = parseOperand();
        if (o.kind == Operand::FieldRef) fail(o.pos, QStringLiteral("“in”的列表只能是常量"));
        n->list.push_back(std::move(o));
        if (peek().kind == Tok::Comma) {
          take();
          continue;
        }
        if (peek().kind == Tok::RParen) {
          take();
          break;
        }
        fail(peek().pos, QStringLiteral("此处应为“,”或“)”"));
      }
      return n;
    }
    // a bare operand is a condition of its own (a boolean field)
    n->kind = FilterNode::Truth;
    return n;
  }

  Operand parseOperand() {
    const Token& t = peek();
    Operand o;
    o.pos = t.pos;
    switch (t.kind) {
      case Tok::Number:
        o.kind = Operand::Number;
        o.num = t.num;
        take();
        return o;
      case Tok::Minus: {
        take();
        if (peek().kind != Tok::Number) fail(peek().pos, QStringLiteral("“-”后应为数字"));
        o.kind = Operand::Number;
        o.num = -peek().num;
        take();
        return o;
      }
      case Tok::Text:
        o.kind = Operand::Text;
        o.text = t.text;
        take();
        return o;
      case Tok::Name:
        o.kind = Operand::FieldRef;
        o.name = t.text;
        take();
        return o;
      case Tok::Ident:
        if (isKeyword(t, "null")) {
          o.kind = Operand::Null;
        } else if (isKeyword(t, "true") || isKeyword(t, "false")) {
          o.kind = Operand::Bool;
          o.num = isKeyword(t, "true") ? 1 : 0;
        } else if (reserved(t)) {
          fail(t.pos, QStringLiteral("此处应为字段名或常量，而不是“%1”").arg(t.text));
        } else {
          o.kind = Operand::FieldRef;
          o.name = t.text;
        }
        take();
        return o;
      case Tok::End: fail(t.pos, QStringLiteral("条件不完整"));
      default: fail(t.pos, QStringLiteral("此处应为字段名或常量"));
    }
  }

  std::vector<Token> toks_;
  size_t i_ = 0;
  int depth_ = 0;
  int terms_ = 0;
};

// A literal next to a number or date field is read as that field's kind.
void coerce(Operand& lit, const Operand& field) {
  if (field.kind != Operand::FieldRef || lit.kind != Operand::Text) return;
  switch (field.ftype) {
    case FieldType::Date:
    case FieldType::DateTime: {
      QDateTime t = parseDateTimeText(lit.text);
      if (!t.isValid()) fail(lit.pos, QStringLiteral("“%1”不是有效的日期").arg(lit.text));
      int64_t ms = calendarMs(t);
      if (field.ftype == FieldType::Date) ms = (ms / kMsPerDay) * kMsPerDay;
      lit.kind = Operand::Number;
      lit.num = double(ms);
      break;
    }
    case FieldType::Boolean:
      lit.kind = Operand::Number;
      lit.num = Value(lit.text).toBool() ? 1 : 0;
      break;
    case FieldType::Integer:
    case FieldType::Float:
    case FieldType::Money: {
      bool ok = false;
      double d = Value(lit.text).toDouble(&ok);
      if (!ok) fail(lit.pos, QStringLiteral("“%1”不是有效的数字").arg(lit.text));
      lit.kind = Operand::Number;
      lit.num = d;
      break;
    }
    default: break;
  }
}

void bindOperand(Operand& o, const RowSource& src) {
  if (o.kind != Operand::FieldRef) return;
  o.field = src.fieldIndex(o.name);
  if (o.field < 0) fail(o.pos, QStringLiteral("字段 %1 不存在").arg(o.name));
  o.ftype = src.fieldType(o.field);
}

void bind(FilterNode& n, const RowSource& src) {
  if (n.a) bind(*n.a, src);
  if (n.b) bind(*n.b, src);
  if (n.kind == FilterNode::And || n.kind == FilterNode::Or || n.kind == FilterNode::Not) return;
  bindOperand(n.l, src);
  if (n.kind == FilterNode::Compare) {
    bindOperand(n.r, src);
    coerce(n.r, n.l);
    coerce(n.l, n.r);
  } else if (n.kind == FilterNode::In) {
    for (Operand& o : n.list) coerce(o, n.l);
  } else if (n.kind == FilterNode::Like) {
    for (QChar c : n.r.text) n.pattern.push_back(fold(c.unicode()));
    size_t wild = n.pattern.find_first_of(u"%_");
    if (wild != std::u16string::npos && wild == n.pattern.size() - 1 && n.pattern[wild] == u'%') {
      n.prefixOnly = true;
      n.prefix = n.pattern.substr(0, wild);
    }
  }
}

struct Scalar {
  enum K : uint8_t { Null, Num, Text } k = Null;
  double num = 0;
  QStringView text;
};

Scalar scalar(const Operand& o, const RowSource& src, uint32_t row, QString& own) {
  Scalar s;
  switch (o.kind) {
    case Operand::Null: return s;
    case Operand::Number:
    case Operand::Bool:
      s.k = Scalar::Num;
      s.num = o.num;
      return s;
    case Operand::Text:
      s.k = Scalar::Text;
      s.text = o.text;
      return s;
    case Operand::FieldRef: break;
  }
  switch (o.ftype) {
    case FieldType::String:
    case FieldType::Memo:
      s.k = Scalar::Text;
      if (!src.isNull(row, o.field)) s.text = src.textAt(row, o.field);
      return s;
    case FieldType::Blob:
      s.k = Scalar::Text;
      own = src.displayText(row, o.field);
      s.text = own;
      return s;
    default: break;
  }
  if (src.isNull(row, o.field)) return s;
  s.k = Scalar::Num;
  if (o.ftype == FieldType::Float)
    s.num = src.doubleAt(row, o.field);
  else if (o.ftype == FieldType::Money)
    s.num = double(src.intAt(row, o.field)) / 10000.0;
  else
    s.num = double(src.intAt(row, o.field));
  return s;
}

bool test(int c, Cmp op) {
  switch (op) {
    case Cmp::Eq: return c == 0;
    case Cmp::Ne: return c != 0;
    case Cmp::Lt: return c < 0;
    case Cmp::Gt: return c > 0;
    case Cmp::Le: return c <= 0;
    case Cmp::Ge: return c >= 0;
  }
  return false;
}

// false when either side is null
bool compare(const Scalar& a, const Scalar& b, Cmp op) {
  if (a.k == Scalar::Null || b.k == Scalar::Null) return false;
  if (a.k == Scalar::Num && b.k == Scalar::Num) return test(a.num < b.num ? -1 : (a.num > b.num ? 1 : 0), op);
  if (a.k == Scalar::Text && b.k == Scalar::Text) return test(compareText(a.text, b.text), op);
  // a number against a text: the text read as a number when it is one
  const Scalar& t = a.k == Scalar::Text ? a : b;
  const Scalar& num = a.k == Scalar::Text ? b : a;
  bool ok = false;
  double d = t.text.trimmed().toDouble(&ok);
  int c;
  if (ok) {
    c = d < num.num ? -1 : (d > num.num ? 1 : 0);
  } else {
    QString n = Value(num.num).toString();
    c = compareText(t.text, n);
  }
  if (&t == &b) c = -c;
  return test(c, op);
}

bool eval(const FilterNode& n, const RowSource& src, uint32_t row) {
  switch (n.kind) {
    case FilterNode::And: return eval(*n.a, src, row) && eval(*n.b, src, row);
    case FilterNode::Or: return eval(*n.a, src, row) || eval(*n.b, src, row);
    case FilterNode::Not: return !eval(*n.a, src, row);
    case FilterNode::Compare: {
      QString o1, o2;
      return compare(scalar(n.l, src, row, o1), scalar(n.r, src, row, o2), n.op);
    }
    case FilterNode::In: {
      QString o1, o2;
      Scalar l = scalar(n.l, src, row, o1);
      bool any = false;
      for (const Operand& o : n.list) {
        if (compare(l, scalar(o, src, row, o2), Cmp::Eq)) {
          any = true;
          break;
        }
      }
      return any != n.negate;
    }
    case FilterNode::Like: {
      QString own;
      QStringView text;
      if (n.l.kind == Operand::FieldRef) {
        if (n.l.ftype == FieldType::String || n.l.ftype == FieldType::Memo) {
          if (!src.isNull(row, n.l.field)) text = src.textAt(row, n.l.field);
        } else {
          if (src.isNull(row, n.l.field)) return n.negate ? true : false;
          own = src.displayText(row, n.l.field);
          text = own;
        }
      } else if (n.l.kind == Operand::Null) {
        return false;
      } else {
        own = n.l.kind == Operand::Text ? n.l.text : Value(n.l.num).toString();
        text = own;
      }
      bool m;
      if (n.prefixOnly) {
        m = size_t(text.size()) >= n.prefix.size();
        for (size_t i = 0; m && i < n.prefix.size(); ++i) m = fold(text[qsizetype(i)].unicode()) == n.prefix[i];
      } else {
        m = likeMatch(text, n.pattern);
      }
      return m != n.negate;
    }
    case FilterNode::IsNull: {
      bool isNull = n.l.kind == Operand::Null || (n.l.kind == Operand::FieldRef && src.isNull(row, n.l.field));
      return isNull != n.negate;
    }
    case FilterNode::Truth: {
      QString own;
      Scalar s = scalar(n.l, src, row, own);
      if (s.k == Scalar::Null) return false;
      if (s.k == Scalar::Num) return s.num != 0;
      return Value(s.text.toString()).toBool();
    }
  }
  return false;
}

}  // namespace

void Filter::check(const QString& text) { Parser(text).parseAll(); }

Filter::Filter(const QString& text, const RowSource& source) : root_(Parser(text).parseAll()) {
  bind(*root_, source);
}

Filter::~Filter() = default;

bool Filter::matches(const RowSource& source, uint32_t row) const { return eval(*root_, source, row); }

}  // namespace tovrin::data
