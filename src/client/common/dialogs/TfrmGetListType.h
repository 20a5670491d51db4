#pragma once
// The list-type chooser "列表选择": the whole list or only the part under one
// class ("部分列表(" + name + ")", preselected).
#include <QString>

#include "client/common/dialogs/TfrmBaseDialog.h"

class QRadioButton;

namespace tovrin {

class TfrmGetListType : public TfrmBaseDialog {
  Q_OBJECT
 public:
  TfrmGetListType(int classId, const QString& className, QWidget* parent = nullptr);
  // 0 for the whole list, the class id for the part.
  int Choice() const;
  QRadioButton* rbAll() const { return rbAll_; }
  QRadioButton* rbPart() const { return rbPart_; }

 private:
  int classId_;
  QRadioButton* rbAll_;
  QRadioButton* rbPart_;
};

// -1 when cancelled, 0 for "全部列表", classId for "部分列表(...)".
// Through the dialog answerer: button 1 = 全部列表, 2 = 部分列表, 0 = cancel.
int SelectListType(int classId, const QString& className, QWidget* parent = nullptr);

}  // namespace tovrin
