#pragma once
// What the document factory (OpenBill) needs of a document form. The document
// form base implements it; each concrete form registers its factory by its
// document type code:
//
//   TOVRIN_REGISTER_BILL_FORM(5, [] { return new TfrmBillJHD; });
//
// The form is the widget returned by widget(); deleting the widget deletes
// the form.
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "client/common/shell/ModuleRegistry.h"

namespace tovrin {

class IBillForm {
 public:
  virtual ~IBillForm() = default;
  virtual QWidget* widget() = 0;
  // The page title (title label text): what users see and what keys the
  // form's layout file temp/<title>.ini.
  virtual QString Title() const = 0;

  virtual void SetBillType(int billType) = 0;
  virtual void SetBillId(qint64 billId) = 0;
  virtual void SetModuleNo(const QString& moduleText) = 0;
  // Post the opened draft at the first activation, then close.
  virtual void SetAutoPost(bool on) = 0;
  // Print the opened document at once (quick printing), then close.
  virtual void SetAutoPrint(bool on) = 0;
  // Close after a successful save instead of starting a new document.
  virtual void SetCloseAfterSave(bool on) = 0;
  virtual void SetReadOnly(bool readOnly) = 0;
  // Applies the saved header layout; create: write the layout entries first
  // (the form's layout file does not exist yet).
  virtual void ApplyHeaderLayout(bool create) = 0;
  virtual bool SaveButtonVisible() const = 0;
  virtual void SetSaveButtonEnabled(bool enabled) = 0;
  // Prints the document in a print mode (4 = export to Excel).
  virtual void PrintPage(int mode) = 0;
};

using BillFormFactory = std::function<IBillForm*()>;

// Adds or replaces the form of a document type.
void RegisterBillForm(int billType, BillFormFactory factory);
void UnregisterBillForm(int billType);
// The factory of a type; empty when no form is registered.
BillFormFactory FindBillForm(int billType);
// The document types that have a form.
std::vector<int> RegisteredBillTypes();

}  // namespace tovrin

#define TOVRIN_REGISTER_BILL_FORM(billType, ...)                                                          \
  static const ::tovrin::ModuleRegistration TOVRIN_MODULE_CAT(tovrinBillFormReg_, __COUNTER__)( \
      [] { ::tovrin::RegisterBillForm(billType, __VA_ARGS__); })
