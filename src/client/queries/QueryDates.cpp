#include "client/queries/QueryDates.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/dialogs/TfrmBaseDialog.h"
#include "client/common/dialogs/TfrmSelectDate.h"

namespace tovrin::queries {

DateBox AddDateBox(QWidget* parent, const QString& suffix) {
  DateBox d;
  d.box = new QGroupBox(QStringLiteral("选择时间"), parent);
  auto* l = new QHBoxLayout(d.box);
  d.begin = new ThjLabeledDateEdit(d.box);
  d.begin->setObjectName(QStringLiteral("edBeginDate") + suffix);
  d.begin->SetCaption(QStringLiteral("开始时间"));
  d.end = new ThjLabeledDateEdit(d.box);
  d.end->setObjectName(QStringLiteral("edEndDate") + suffix);
  d.end->SetCaption(QStringLiteral("结束时间"));
  l->addWidget(d.begin);
  l->addWidget(d.end);
  return d;
}

QString DateBox::Begin() const { return begin->DateText(); }
QString DateBox::End() const { return end->DateText(); }

void DateBox::LoadDefaults() const {
  const QueryDateStore& s = CurrentQueryDateStore();
  const QDate b = ParseDateText(s.defaultBegin()), e = ParseDateText(s.defaultEnd());
  begin->SetDate(b.isValid() ? b : s.loginDate());
  end->SetDate(e.isValid() ? e : s.loginDate());
}

void DateBox::Apply(const QStringList& texts, int at) const {
  if (texts.size() > at) begin->SetDate(ParseDateText(texts[at]));
  if (texts.size() > at + 1) end->SetDate(ParseDateText(texts[at + 1]));
}

AskedDialog DateBox::Asked(const TfrmBaseDialog& dialog) const {
  return AskedDialog{QStringLiteral("filter"), dialog.windowTitle(), dialog.lbltitle()->text(), {}, 0, {Begin(), End()}};
}

void DateBox::StoreWhenKept(bool keep) const {
  if (keep) CurrentQueryDateStore().storeDates(Begin(), End());
}

}  // namespace tovrin::queries
