#pragma once
// Production templates of the assembly form: the choice of templates with
// their quantities (kept by the operator's own form, never in the shared
// template table, so two operators never see or clear each other's choice),
// the lines they give each grid, and the auto-balance of the one incoming
// line. The picker TfrmBaseShengChanMoBan lists the templates and takes the
// choice.
//
// Through the dialog answerer (tests): kind "shengchanmoban", values the
// listed template ids; an answer's texts are "id=quantity" items.
#include <QString>
#include <vector>

#include "client/common/dialogs/TfrmBaseDialog.h"
#include "platform/data/DataSet.h"

namespace tovrin {
class BandedGrid;
class TfrmBillAbstract;
}

namespace tovrin::bills {

class ILineTable;

// A chosen template (its billid) with the products to assemble or take apart.
struct TemplateChoice {
  qint64 id = 0;
  double qty = 0;
};

// The head rows the picker lists.
QString TemplateListSql();
// The lines of the chosen templates for the outgoing grid (assembly parts,
// disassembled products) or the incoming one, in the order of the template
// rows, named as the grid fields they fill; with each row's template rate
// and name (templaterate, templatename).
QString TemplateLinesSql(const std::vector<TemplateChoice>& chosen, bool outgoing);
// A template row of rate 0 cannot give a quantity: the refusal naming its
// template, or "" when every row has a rate.
QString ZeroRateRefusal(DataSet& rows);
// The one incoming goods line auto-balance fills (-1: none or several).
int SingleGoodsRow(const ILineTable& lines);

// "调用模板" of a two-grid form (parts or materials above, products below):
// the templates the operator chooses give their lines to each grid from the
// focused row on, each row computed; the grid in use stays selected and
// the form is marked modified. Nothing while read-only.
void LoadTemplateLines(TfrmBillAbstract& form);

}  // namespace tovrin::bills

namespace tovrin {

// The production-template picker in its selection mode.
class TfrmBaseShengChanMoBan : public TfrmBaseDialog {
  Q_OBJECT
 public:
  explicit TfrmBaseShengChanMoBan(QWidget* parent = nullptr);
  // Lists the templates; true when confirmed with at least one chosen.
  bool Execute(QWidget* parent = nullptr);
  const std::vector<bills::TemplateChoice>& Chosen() const { return chosen_; }
  // A double click: a quantity asked for an unmarked row, a marked row unmarked.
  void ToggleRow(int row);
  void btnOKClick() override;  // "选中"
  BandedGrid* grid() const { return grid_; }

 private:
  void collect();
  DataSet rows_;
  BandedGrid* grid_ = nullptr;
  std::vector<bills::TemplateChoice> chosen_;
};

}  // namespace tovrin
