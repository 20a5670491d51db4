#pragma once
// The figures a report page derives from each row after a query, as a
// declaration: quotients (prices, rates, ratios), differences (discounts,
// margins) and shares of the page's sum. Screen-free; the page reads and
// writes its grid cells through FigureRows. Operands are read as four-place
// decimals; a figure whose condition fails leaves the server's value.
#include <QString>
#include <QStringList>
#include <vector>

namespace tovrin::queries {

enum class FigureRound { None, Money, Price, Tax };

struct RowFigure {
  enum class Op {
    Quotient,    // Σ plus / Σ minus × scale
    Difference,  // Σ plus − Σ minus
  };
  enum class When {
    ResultNotZero,   // the difference is not 0
    DivisorNotZero,  // the divisor is not 0
    BothNotZero,     // dividend and divisor are not 0
    Always,
    ResultPositive,     // the difference is above 0
    ResultNotNegative,  // the difference is 0 or above
  };
  Op op = Op::Quotient;
  QString target;
  QStringList plus;   // dividend / added fields
  QStringList minus;  // divisor / subtracted fields
  FigureRound round = FigureRound::None;
  When when = When::ResultNotZero;
  double scale = 1;       // 100: a percentage
  bool absolute = false;  // without sign, after rounding
  // A quotient of two differences: taken off the dividend and the divisor
  // (the closing average: opening + receipts − issues, amount over quantity).
  QStringList plusLess, minusLess;
};

struct RowFigures {
  // A row whose quantity here is 0 gets none of `figures` (its shares still).
  QString rowQty;
  std::vector<RowFigure> figures;  // in order: a later figure reads what an earlier one wrote
  // target := RoundTax(field / Σ field × 100) where the page's sum is above 0
  // (with anySign: not 0, so a negative sum gives shares of the other sign)
  // and the row's field is not 0, after every row's figures.
  struct Share {
    QString target, field;
    bool anySign = false;
  };
  std::vector<Share> shares;
  // Quotients in four-place fixed point (the operands' ten-thousandths),
  // then rounded by their rule; otherwise a double quotient of the
  // four-place operands.
  bool fixedPoint = false;
  bool empty() const { return figures.empty() && shares.empty(); }
};

// The rows as the page holds them (its grid); a missing field reads 0.
class FigureRows {
 public:
  virtual ~FigureRows() = default;
  virtual int count() const = 0;
  virtual double value(int row, const QString& field) const = 0;
  virtual void write(int row, const QString& field, double value) = 0;
};

void DeriveFigures(const RowFigures& decl, FigureRows& rows);

// Shorthands of the declarations.
RowFigure UnitPrice(const QString& target, const QString& amount, const QStringList& qty);  // |RoundPrice|, both not 0
RowFigure Percent(const QString& target, const QString& part, const QString& whole, RowFigure::When when, bool absolute = false);
RowFigure Difference(const QString& target, const QStringList& plus, const QStringList& minus, FigureRound round,
                     RowFigure::When when = RowFigure::When::ResultNotZero);
RowFigure Margin(const QString& target, const QStringList& amounts, const QString& cost, FigureRound round,
              RowFigure::When when = RowFigure::When::ResultNotZero);

}  // namespace tovrin::queries
