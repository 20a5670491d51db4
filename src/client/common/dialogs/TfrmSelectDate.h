#pragma once
// The date-range dialog: begin and end date ("yyyy-MM-dd") and the box
// "保存时间条件". It opens on the shared default query range (the login date
// when a default text is not a date) with the box from the shared "keep" flag.
// OK refuses a begin date after the end date ("开始日期不能大于结束日期！");
// a confirmed dialog stores the box, and with the box ticked the two dates
// as the new default range.
#include <QDate>
#include <QString>
#include <functional>

#include "client/common/dialogs/TfrmBaseDialog.h"

class QCheckBox;
class QDateEdit;
class QLabel;

namespace tovrin {

// Where the dialog reads and writes the shared query range: the session's
// settings (Sys()) unless another store is installed (tests).
struct QueryDateStore {
  std::function<QString()> defaultBegin;       // DefaultBeginDate
  std::function<QString()> defaultEnd;         // DefaultEndDate
  std::function<QDate()> loginDate;            // LoginDate
  std::function<bool()> keepDates;             // KeepQueryDates
  std::function<void(const QString& begin, const QString& end)> storeDates;
  std::function<void(bool keep)> storeKeep;
};
void SetQueryDateStore(QueryDateStore store);  // an empty member reads the session settings
const QueryDateStore& CurrentQueryDateStore();

class TfrmSelectDate : public TfrmBaseDialog {
  Q_OBJECT
 public:
  TfrmSelectDate(const QString& caption, const QString& title, QWidget* parent = nullptr);

  QString BeginDate() const;  // "yyyy-MM-dd"
  QString EndDate() const;
  QDateEdit* edBegin() const { return edBegin_; }
  QDateEdit* edEnd() const { return edEnd_; }
  QCheckBox* cbSaveDate() const { return cbSaveDate_; }

  void btnOKClick() override;

 protected:
  void FormShow() override;

 private:
  QDateEdit* edBegin_;
  QDateEdit* edEnd_;
  QCheckBox* cbSaveDate_;
};

// Parses "yyyy-MM-dd" (a time part after it is ignored); invalid otherwise.
QDate ParseDateText(const QString& text);
// The refusal text for a range, empty when it is accepted.
QString DateRangeRefusal(const QDate& begin, const QDate& end);

// Shows the dialog. On OK writes the chosen dates into begin and end and
// returns true; on cancel leaves both as they were and returns false.
// Through the dialog answerer: texts {begin, end[, "1"/"0" for the box]}.
bool SelectDateRange(QString& begin, QString& end, const QString& caption, const QString& title,
                     QWidget* parent = nullptr);

}  // namespace tovrin
