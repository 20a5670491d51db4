#include "client/queries/RowFigures.h"

#include <cmath>

#include "common/Money.h"
#include "common/Numbers.h"

namespace tovrin::queries {

namespace {

double Decimal(double v) { return Money::fromDouble(v).toDouble(); }

double Sum(const FigureRows& rows, int row, const QStringList& fields) {
  double s = 0;
  for (const QString& f : fields) s += Decimal(rows.value(row, f));
  return s;
}

double Rounded(double v, FigureRound r) {
  switch (r) {
    case FigureRound::Money: return RoundMoney(v);
    case FigureRound::Price: return RoundPrice(v);
    case FigureRound::Tax: return RoundTax(v);
    case FigureRound::None: break;
  }
  return v;
}

}  // namespace

void DeriveFigures(const RowFigures& decl, FigureRows& rows) {
  for (int row = 0; row < rows.count(); ++row) {
    if (!decl.rowQty.isEmpty() && Money::fromDouble(rows.value(row, decl.rowQty)) == Money()) continue;
    for (const RowFigure& f : decl.figures) {
      const double a = Sum(rows, row, f.plus) - Sum(rows, row, f.plusLess);
      const double b = Sum(rows, row, f.minus) - Sum(rows, row, f.minusLess);
      double v = 0;
      bool ok = true;
      if (f.op == RowFigure::Op::Difference) {
        v = a - b;
        const Money m = Money::fromDouble(v);
        switch (f.when) {
          case RowFigure::When::Always: ok = true; break;
          case RowFigure::When::ResultPositive: ok = m > Money(); break;
          case RowFigure::When::ResultNotNegative: ok = m >= Money(); break;
          default: ok = m != Money(); break;
        }
      } else {
        ok = b != 0 && (f.when != RowFigure::When::BothNotZero || a != 0);
        if (ok) v = a / b * f.scale;
      }
      if (!ok) continue;
      v = Rounded(v, f.round);
      rows.write(row, f.target, f.absolute ? std::abs(v) : v);
    }
  }
  for (const RowFigures::Share& s : decl.shares) {
    double sum = 0;
    for (int row = 0; row < rows.count(); ++row) sum += rows.value(row, s.field);
    sum = Decimal(sum);
    if (s.anySign ? sum == 0 : sum <= 0) continue;
    for (int row = 0; row < rows.count(); ++row) {
      const double v = rows.value(row, s.field);
      if (v != 0) rows.write(row, s.target, RoundTax(v / sum * 100));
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
