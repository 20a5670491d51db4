#include "client/queries/RowFigures.h"

#include <cmath>

#include "common/Money.h"
#include "common/Numbers.h"

namespace tovrin::queries {

namespace {

// Operands and sums are four-place decimals; a figure is rounded once, by its
// rule, and otherwise kept to four places, so no binary remainder reaches a
// cell, an export or a print.
Money Sum(const FigureRows& rows, int row, const QStringList& fields) {
  Money s;
  for (const QString& f : fields) s += Money::fromDouble(rows.value(row, f));
  return s;
}

double Rounded(double v, FigureRound r) {
  switch (r) {
    case FigureRound::Money: return RoundMoney(v);
    case FigureRound::Price: return RoundPrice(v);
    case FigureRound::Tax: return RoundTax(v);
    case FigureRound::None: break;
  }
  return Money::fromDouble(v).toDouble();
}

}  // namespace

void DeriveFigures(const RowFigures& decl, FigureRows& rows) {
  for (int row = 0; row < rows.count(); ++row) {
    if (!decl.rowQty.isEmpty() && Money::fromDouble(rows.value(row, decl.rowQty)) == Money()) continue;
    for (const RowFigure& f : decl.figures) {
      const Money a = Sum(rows, row, f.plus) - Sum(rows, row, f.plusLess);
      const Money b = Sum(rows, row, f.minus) - Sum(rows, row, f.minusLess);
      double v = 0;
      bool ok = true;
      if (f.op == RowFigure::Op::Difference) {
        const Money m = a - b;
        switch (f.when) {
          case RowFigure::When::Always: ok = true; break;
          case RowFigure::When::ResultPositive: ok = m > Money(); break;
          case RowFigure::When::ResultNotNegative: ok = m >= Money(); break;
          default: ok = m != Money(); break;
        }
        v = m.toDouble();
      } else {
        ok = b != Money() && (f.when != RowFigure::When::BothNotZero || a != Money());
        if (ok && decl.fixedPoint)  // the scale first, so a percentage keeps its places
          v = ((f.scale == 1 ? a : a * Money::fromDouble(f.scale)) / b).toDouble();
        else if (ok)
          v = a.toDouble() / b.toDouble() * f.scale;
      }
      if (!ok) continue;
      v = Rounded(v, f.round);
      rows.write(row, f.target, f.absolute ? std::abs(v) : v);
    }
  }
  for (const RowFigures::Share& s : decl.shares) {
    Money sum;
    for (int row = 0; row < rows.count(); ++row) sum += Money::fromDouble(rows.value(row, s.field));
    if (s.anySign ? sum == Money() : sum <= Money()) continue;
    for (int row = 0; row < rows.count(); ++row) {
      const Money v = Money::fromDouble(rows.value(row, s.field));
      if (v != Money()) rows.write(row, s.target, RoundTax(v.toDouble() / sum.toDouble() * 100));
    }
  }
}

RowFigure UnitPrice(const QString& target, const QString& amount, const QStringList& qty) {
  RowFigure f;
  f.target = target;
  f.plus = {amount};
  f.minus = qty;
  f.round = FigureRound::Price;
  f.when = RowFigure::When::BothNotZero;
  f.absolute = true;
  return f;
}

RowFigure Percent(const QString& target, const QString& part, const QString& whole, RowFigure::When when, bool absolute) {
  RowFigure f;
  f.target = target;
  f.plus = {part};
  f.minus = {whole};
  f.round = FigureRound::Tax;
  f.when = when;
  f.scale = 100;
  f.absolute = absolute;
  return f;
}

RowFigure Difference(const QString& target, const QStringList& plus, const QStringList& minus, FigureRound round,
                     RowFigure::When when) {
  RowFigure f;
  f.op = RowFigure::Op::Difference;
  f.target = target;
  f.plus = plus;
  f.minus = minus;
  f.round = round;
  f.when = when;
  return f;
}

RowFigure Margin(const QString& target, const QStringList& amounts, const QString& cost, FigureRound round, RowFigure::When when) {
  return Difference(target, amounts, {cost}, round, when);
}

}  // namespace tovrin::queries
