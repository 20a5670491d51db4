#pragma once
// The "选择时间" box of the small filter dialogs: 开始时间 and 结束时间
// (edBeginDate + suffix, edEndDate + suffix). Every show starts them from
// the shared default dates, each falling back to the login date.
#include <QString>
#include <QStringList>

class QGroupBox;
class QWidget;

namespace tovrin {
class ThjLabeledDateEdit;
class TfrmBaseDialog;
struct AskedDialog;
}

namespace tovrin::queries {

struct DateBox {
  QGroupBox* box = nullptr;
  ThjLabeledDateEdit* begin = nullptr;
  ThjLabeledDateEdit* end = nullptr;

  QString Begin() const;  // "yyyy-MM-dd"
  QString End() const;
  void LoadDefaults() const;
  // An answer's dates from texts[at] and texts[at + 1], where given.
  void Apply(const QStringList& texts, int at = 0) const;
  // What a dialog of these dates asks a dialog answerer: kind "filter",
  // its title, values {begin, end}.
  AskedDialog Asked(const TfrmBaseDialog& dialog) const;
  // The dates become the shared defaults when the keep box is ticked.
  void StoreWhenKept(bool keep) const;
};
DateBox AddDateBox(QWidget* parent, const QString& suffix);

}  // namespace tovrin::queries
