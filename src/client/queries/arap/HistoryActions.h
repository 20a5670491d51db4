#pragma once
// The row actions of the business history and the drafts page: red
// reversal, copy to a new draft, deleting a posted document and the export
// of a sale for the tax-invoicing package (bill.txt). Each writes through
// one server procedure that checks the right and the document's state
// again; the refusals and the export's text are screen-free here.
#include <QString>
#include <QStringList>
#include <vector>

#include "client/common/dialogs/TfrmBaseDialog.h"
#include "client/queries/DocListDecl.h"

class QListWidget;

namespace tovrin::queries {

// The page's refusal of a red reversal before it asks (empty: go on): a
// completed delivery, a reversed document, an order without a deposit (to be
// deleted in its order query instead).
QString RedReversalRefusal(int type, int isOver, int isred, double sfkTotal, const QString& typeName);

// The types whose copy asks for its target type, in the chooser's order
// (what the chooser lists); on the drafts page a copy of 赠送单 or 获赠单
// is asked as the other types are, without the chooser.
std::vector<int> CopyChooserTypes(bool drafts);

// ---- bill.txt
inline const QString kTaxExportFirstLine = QStringLiteral("SJJK0101~~销售单据传入");
struct TaxExportHeader {
  QString code, partnerName, taxNo, address, tel, bank, handler;
};
struct TaxExportLine {
  QString goods, unit, decl;
  double qty = 0, total = 0, taxPercent = 0;  // the stored rate in percent
};
// A text field: "~" becomes "～", so no text can make a separator.
QString TaxExportField(const QString& text);
// One document's block: an empty line, "单据：", the header (the address
// with the telephone straight after it) and a line per document line
// (the tax rate as a fraction, in decimals).
QStringList TaxExportBlock(const TaxExportHeader& header, const std::vector<TaxExportLine>& lines);

// "选择单据类型": the target type of a copy. Under a dialog answerer (kind
// "billtype"): texts {type}.
class TfrmSelectItems_Other3 : public TfrmBaseDialog {
  Q_OBJECT
 public:
  explicit TfrmSelectItems_Other3(const std::vector<int>& types, int presetType, QWidget* parent = nullptr);
  bool Execute(QWidget* parent);
  int ChosenType() const;
  // The six selection fragments every filter dialog keeps: empty, the
  // department ";Other=1"; the chooser sets none of them.
  const DocListFragments& Fragments() const { return fragments_; }

 private:
  QListWidget* tvType_;
  DocListFragments fragments_;
};

}  // namespace tovrin::queries
