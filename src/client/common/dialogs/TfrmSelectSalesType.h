#pragma once
// The chooser of the per-line sales type of the sales forms.
#include <QString>
#include <QStringList>

#include "client/common/dialogs/TfrmBaseDialog.h"

class QListWidget;

namespace tovrin {

// The sales types offered; the configuration may replace them.
const QStringList& SalesTypes();
void SetSalesTypes(const QStringList& types);

class TfrmSelectSalesType : public TfrmBaseDialog {
  Q_OBJECT
 public:
  TfrmSelectSalesType(const QStringList& types, const QString& current, QWidget* parent = nullptr);
  QString Choice() const;  // the selected text, empty when none
  QListWidget* lbTypes() const { return list_; }
  void btnOKClick() override;

 private:
  QListWidget* list_;
};

// True with `value` set to the chosen type; false (value unchanged) on cancel.
// Through the dialog answerer: button n picks the n-th type (or texts[0] a type by name), 0 cancels.
bool SelectSalesType(QString& value, QWidget* parent = nullptr);

}  // namespace tovrin
