#include "client/bills/finance/FinanceFamily.h"

#include "client/bills/form/LineColumns.h"
#include "client/common/core/SysSettings.h"
#include "client/common/pages/PageRules.h"

namespace tovrin::bills {

using namespace PageFeature;

BillFormDecl FinanceDecl(const FinanceForm& f) {
  BillFormDecl s;
  s.billType = f.type;
  s.fallbackTitle = f.title;
  s.features = {ColConfigure, Print, BillSave, BillSaveToDraft, Kmxq};
  s.moneySide = f.side;
  s.totalColumn = QStringLiteral("Total");
  HeaderTable partner = PartnerRow(f.partnerCaption, QStringLiteral("wldw"));
  if (f.partnerCaption.isEmpty()) partner.erase(partner.begin());
  HeaderTable settlement;
  if (!f.accountCaption.isEmpty()) {
    settlement = {PickerEditor(Role::PayAccount, "edfkzh", f.accountCaption, "sfkKm_id", "sfkKm_Name", "", 0, 0, true, false),
                  MoneyEditor(Role::PayAmount, "edfkje", f.amountCaption, "sfkTotal", 0, 1, true)};
    settlement[0].picker = f.accountKind;
    if (!f.panelKind.isEmpty()) settlement.push_back(MultiAccountButton("btnfkje", 1));
  }
  s.header = Join({partner, TextRow(), settlement});
  s.accountQueryKey = f.panelKind.isEmpty() ? kPayAccounts : f.panelKind;
  LineSetDecl lines;
  lines.kind = LineKind::Accounts;
  lines.accountPicker = f.linePicker;
  lines.emptyMessage = f.emptyMessage;
  lines.queryType = kFinanceLinesQuery;
  const QString copyWord = f.copyWord, word = f.word;
  const bool hidden = f.codeHidden, configured = f.accountCaptions;
  lines.columns = [copyWord, word, hidden, configured] {
    Cols account = AccountColumns(copyWord, word, hidden);
    if (configured)
      for (LineColumnDecl& c : account) {
        const bool code = c.field == QLatin1String("km_Code"), name = c.field == QLatin1String("km_name");
        if (!code && !name) continue;
        QString caption = Sys().BaseFieldCaption(FieldKind::Account + (code ? QStringLiteral("22") : QStringLiteral("21")));
        if (caption.isEmpty()) caption = code ? QStringLiteral("科目编号") : QStringLiteral("科目全名");
        c.caption = (code ? QStringLiteral("[%SET%CNT%]") : QStringLiteral("[%SET%]")) + caption;
      }
    return Join({account, LineTextColumns(200), AccountKeyColumns()});
  };
  s.lineSets = {lines};
  s.balance = BalanceMode::None;
  s.hiddenStatusPanels = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  s.prePost = PrePostCheck::None;
  s.checkBeforeDraft = false;
  s.discountCeiling = false;
  return s;
}

}  // namespace tovrin::bills
