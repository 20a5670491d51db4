#include "client/queries/arap/HistoryActions.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "client/common/core/BillTypes.h"
#include "client/common/dialogs/DialogHook.h"
#include "common/Numbers.h"

namespace tovrin::queries {

namespace {
constexpr int kDelivery = 62, kSalesOrder = 4, kPurchaseOrder = 8, kGift = 60, kGiftReceipt = 59;
const QString kSep = QStringLiteral("~~");
}  // namespace

QString RedReversalRefusal(int type, int isOver, int isred, double sfkTotal, const QString& typeName) {
  if (type == kDelivery && isOver != 0) return typeName + QStringLiteral(" 已经完成验收不能红冲！");
  if (isred == 1) return QStringLiteral("不能对已红冲单据再次红冲操作！");
  if (type == kSalesOrder && sfkTotal == 0)
    return typeName + QStringLiteral("不能不能红冲，请在销售订单查询中直接删除单据！");
  if (type == kPurchaseOrder && sfkTotal == 0)
    return typeName + QStringLiteral("不能不能红冲，请在进货订单查询中直接删除单据！");
  return {};
}

std::vector<int> CopyChooserTypes(bool drafts) {
  std::vector<int> t = {5, 6, 1, 2, 12, 13, 10, 11, 15, 16, 14, 43, 47, 45, 48, 8, 4, 64, 65, 60, 59};
  if (drafts) std::erase_if(t, [](int x) { return x == kGift || x == kGiftReceipt; });
  return t;
}

QString TaxExportField(const QString& text) {
  QString t = text;
  t.replace(u'~', QChar(0xFF5E));
  t.replace(u'\r', u' ').replace(u'\n', u' ');
  return t;
}

QStringList TaxExportBlock(const TaxExportHeader& h, const std::vector<TaxExportLine>& lines) {
  auto f = TaxExportField;
  // the package reads the address and the telephone as one field
  const QString address = f(h.address) + f(h.tel);
  QStringList out = {QString(), QStringLiteral("单据：")};
  out << QStringList{f(h.code), QString::number(lines.size()), f(h.partnerName), f(h.taxNo), address, f(h.bank),
                     QStringLiteral("\"\""), f(h.handler), f(h.handler)}
             .join(kSep);
  for (const TaxExportLine& l : lines)
    out << QStringList{f(l.goods),          f(l.unit),
                       f(l.decl),           FloatToStr(l.qty),
                       FloatToStr(l.total), FloatToStr(l.taxPercent / 100.0),
                       QStringLiteral("1510"), QStringLiteral("0")}
               .join(kSep);
  return out;
}

// ---------------------------------------------------------------- type chooser

TfrmSelectItems_Other3::TfrmSelectItems_Other3(const std::vector<int>& types, int presetType, QWidget* parent)
    : TfrmBaseDialog(parent) {
  setObjectName(QStringLiteral("frmSelectItems_Other3"));
  setWindowTitle(QStringLiteral("选择单据类型"));
  lbltitle()->setText(QStringLiteral("选择单据类型"));
  tvType_ = new QListWidget(clientArea());
  tvType_->setObjectName(QStringLiteral("tvType"));
  for (int t : types) {
    auto* item = new QListWidgetItem(BillTypes().caption(t), tvType_);
    item->setData(Qt::UserRole, t);
    if (t == presetType) tvType_->setCurrentItem(item);
  }
  if (!tvType_->currentItem() && tvType_->count() > 0) tvType_->setCurrentRow(0);
  clientLayout()->addWidget(tvType_);
  resize(248, 335);
  connect(tvType_, &QListWidget::itemDoubleClicked, this, [this] { btnOKClick(); });
}

bool TfrmSelectItems_Other3::Execute(QWidget* parent) {
  return ExecuteChecked(
      parent, false,
      [this] {
        return AskedDialog{QStringLiteral("billtype"), windowTitle(), lbltitle()->text(), {}, 0,
                           {QString::number(ChosenType())}};
      },
      [this](const DialogAnswer& a) {
        if (a.texts.isEmpty()) return;
        for (int r = 0; r < tvType_->count(); ++r)
          if (tvType_->item(r)->data(Qt::UserRole).toInt() == a.texts[0].toInt()) tvType_->setCurrentRow(r);
      },
      [] { return true; });
}

int TfrmSelectItems_Other3::ChosenType() const {
  return tvType_->currentItem() ? tvType_->currentItem()->data(Qt::UserRole).toInt() : 0;
}

}  // namespace tovrin::queries
