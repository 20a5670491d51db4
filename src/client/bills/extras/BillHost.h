#pragma once
// What printing, navigation and red reversal need of a document form. The
// document form base implements it (it is a TfrmXAbstract and holds the
// document's type, id, modified flag and print counters) and passes itself to
// the functions of BillPrint.h and BillNavigation.h from its button handlers:
//
//   void TfrmBillAbstract::GoNextBill() { billnav::Navigate(*this, billnav::Step::Next); }
#include <QString>

#include "client/bills/extras/PrintLimit.h"

namespace tovrin {

class TfrmXAbstract;

class IBillHost {
 public:
  virtual ~IBillHost() = default;

  // The form as a grid page: parameter list, scratch dataset, cdsx, page
  // mode, read-only flag, module number, PrintPage.
  virtual TfrmXAbstract& BillPage() = 0;

  virtual int BillType() const = 0;
  virtual qint64 BillId() const = 0;
  virtual void SetBillId(qint64 id) = 0;
  // The form holds changes that are not saved.
  virtual bool Modified() const = 0;
  // The form's close question for unsaved edits (as closing asks it): true
  // when the edits may be dropped (none, or the user chose to discard them);
  // false when the user saved, kept them or pressed Esc.
  virtual bool ConfirmDiscardEdits() = 0;

  // The document's print counters (PrintedCount, PrintLimit, PrintPasswordCheck).
  virtual billprint::PrintCounters& PrintCounters() = 0;

  // ---- what navigation runs on the form
  virtual void EnableSaveButtons() = 0;  // btnBillSave and btnBillSaveToDraft enabled
  virtual void NewBill() = 0;            // the form's reset
  virtual void LoadShownBill() = 0;      // the form's show handler: loads BillId
  virtual void SetupToolButtons() = 0;
  // The partner picker of the header (FieldName "wldw_id"): its id (0 when
  // empty) and label caption; false when the form has none.
  virtual bool PartnerPicker(qint64& id, QString& caption) const = 0;
  // Closes the form (after a red reversal reopened the document).
  virtual void CloseBill() = 0;
};

}  // namespace tovrin
