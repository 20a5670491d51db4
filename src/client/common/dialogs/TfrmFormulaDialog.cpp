#include "client/common/dialogs/TfrmFormulaDialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/dialogs/MessageBox.h"

namespace tovrin {

namespace {
const QStringList kOperators = {QStringLiteral("加"), QStringLiteral("减"), QStringLiteral("乘"), QStringLiteral("除")};
}  // namespace

TfrmFormulaDialog::TfrmFormulaDialog(QWidget* parent) : TfrmBaseDialog(parent) {
  auto* warning = new QLabel(QStringLiteral("注意：本操作会应用到当前列表的所有商品，请谨慎使用！"), clientArea());
  warning->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
  clientLayout()->addWidget(warning);
  auto* box = new QWidget(clientArea());
  grid_ = new QGridLayout(box);
  clientLayout()->addWidget(box);
}

void TfrmFormulaDialog::SetRows(const QString& pageCaption, const std::vector<FormulaRow>& rows) {
  pageCaption_ = pageCaption;
  bool same = rows.size() == formulaRows_.size();
  for (size_t i = 0; same && i < rows.size(); ++i) same = rows[i].caption == formulaRows_[i].caption;
  if (same) return;
  while (QLayoutItem* item = grid_->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  rows_.clear();
  formulaRows_ = rows;
  for (size_t i = 0; i < rows.size(); ++i) {
    const int r = int(i);
    grid_->addWidget(new QLabel(rows[i].caption, grid_->parentWidget()), r, 0);
    RowWidgets w{new QComboBox(grid_->parentWidget()), new QComboBox(grid_->parentWidget()),
                 new ThjLabeledCurrencyEdit(grid_->parentWidget())};
    w.source->setObjectName(rows[i].sourceName);
    w.op->setObjectName(rows[i].opName);
    w.number->setObjectName(rows[i].numberName);
    w.source->addItems(rows[i].sources);
    w.op->addItems(kOperators);
    w.number->SetMaxValue(kMaxTypedNumber);
    w.op->setEnabled(false);
    w.number->setEnabled(false);
    grid_->addWidget(w.source, r, 1);
    grid_->addWidget(w.op, r, 2);
    grid_->addWidget(w.number, r, 3);
    // a source enables its operator and number; "(无公式)" disables them and keeps their values
    connect(w.source, &QComboBox::currentIndexChanged, this, [op = w.op, number = w.number](int index) {
      op->setEnabled(index > 0);
      number->setEnabled(index > 0);
    });
    rows_.push_back(w);
  }
}

QComboBox* TfrmFormulaDialog::SourceBox(int row) const {
  return row >= 0 && row < int(rows_.size()) ? rows_[size_t(row)].source : nullptr;
}

std::vector<FormulaChoice> TfrmFormulaDialog::Choices() const {
  std::vector<FormulaChoice> out;
  for (const RowWidgets& r : rows_) out.push_back({r.source->currentIndex(), r.op->currentIndex(), r.number->Value()});
  return out;
}

bool TfrmFormulaDialog::AnyFormula() const {
  for (const FormulaChoice& c : Choices())
    if (c.source > 0) return true;
  return false;
}

QString TfrmFormulaDialog::Refusal() const {
  for (const FormulaChoice& c : Choices())
    if (c.source > 0 && c.op == 3 && c.number == 0) return divisionText_;
  return QString();
}

void TfrmFormulaDialog::btnOKClick() {
  const QString refusal = Refusal();
  if (!refusal.isEmpty()) {
    ShowInfo(QStringLiteral("提示"), refusal, this);
    return;
  }
  TfrmBaseDialog::btnOKClick();
}

bool TfrmFormulaDialog::Execute(QWidget* parent) {
  return ExecuteChecked(
      parent, false,
      [this] {
        QStringList captions;
        for (const FormulaRow& r : formulaRows_) captions << r.caption;
        return AskedDialog{QStringLiteral("formula"), windowTitle(), pageCaption_, {}, 0, captions};
      },
      [this](const DialogAnswer& a) {
        for (size_t i = 0; i < rows_.size() && int(i) < a.texts.size(); ++i) {
          const QStringList parts = a.texts[int(i)].split(u',');
          rows_[i].source->setCurrentIndex(parts.value(0).toInt());
          rows_[i].op->setCurrentIndex(parts.value(1).toInt());
          rows_[i].number->SetValue(parts.value(2).toDouble());
        }
        if (auto* self = dynamic_cast<TfrmBaseSet10*>(this); self && a.texts.size() > int(rows_.size()))
          self->edcuxiaozhekou()->SetValue(a.texts[int(rows_.size())].toDouble());
      },
      [this] {
        const QString refusal = Refusal();
        if (refusal.isEmpty()) return true;
        ShowInfo(QStringLiteral("提示"), refusal, this);
        return false;
      });
}

TfrmBaseSet5::TfrmBaseSet5(QWidget* parent) : TfrmFormulaDialog(parent) {
  setObjectName(QStringLiteral("frmBaseSet5"));
  SetTitle(QStringLiteral("公式设置"));
}

void TfrmBaseSet5::SetPage(int page) {
  page_ = page == 1 ? 1 : 0;
  const QString none = QStringLiteral("(无公式)");
  if (page_ == 0) {
    const QStringList prices = {none,
                                QStringLiteral("零售价"),
                                QStringLiteral("最近折后进价"),
                                QStringLiteral("库存均价"),
                                QStringLiteral("预设售价1"),
                                QStringLiteral("预设售价2"),
                                QStringLiteral("预设售价3")};
    SetRows(QStringLiteral("价格折扣跟踪公式设置"),
            {{QStringLiteral("最近进价"), prices, QStringLiteral("cbzuijinjinjia"), QStringLiteral("cb1"), QStringLiteral("ed1")},
             {QStringLiteral("最近售价"), prices, QStringLiteral("cbzuijinshoujia"), QStringLiteral("cb2"), QStringLiteral("ed2")},
             {QStringLiteral("最近进价折扣"),
              {none, QStringLiteral("1"), QStringLiteral("最近进货折扣")},
              QStringLiteral("cbzuijinjinjiazhekou"),
              QStringLiteral("cb3"),
              QStringLiteral("ed3")},
             {QStringLiteral("最近销售折扣"),
              {none, QStringLiteral("1"), QStringLiteral("最近销售折扣")},
              QStringLiteral("cbzuijinxiaoshouzhekou"),
              QStringLiteral("cb4"),
              QStringLiteral("ed4")}});
    resize(392, 295);
  } else {
    const QStringList sources = {none,
                                 QStringLiteral("最近折后进价"),
                                 QStringLiteral("商品成本"),
                                 QStringLiteral("零售价"),
                                 QStringLiteral("预设售价1"),
                                 QStringLiteral("预设售价2"),
                                 QStringLiteral("预设售价3")};
    std::vector<FormulaRow> rows;
    int n = 1;
    for (const char* c : {"预设售价1", "预设售价2", "预设售价3", "零售价", "最低售价", "最近折后进价"}) {
      const QString row = QStringLiteral("%1").arg(n++);
      rows.push_back({QString::fromUtf8(c), sources, QStringLiteral("cb") + row + u'1', QStringLiteral("cb") + row + u'2',
                      QStringLiteral("ed") + row + u'3'});
    }
    SetRows(QStringLiteral("物价管理公式设置"), rows);
    resize(398, 333);
  }
}

QString TfrmBaseSet10::Refusal() const {
  for (const FormulaChoice& c : Choices())
    if (c.op == 3 && c.number == 0) return divisionText_;
  return QString();
}

TfrmBaseSet10::TfrmBaseSet10(QWidget* parent) : TfrmFormulaDialog(parent) {
  setObjectName(QStringLiteral("frmBaseSet10"));
  SetTitle(QStringLiteral("生成公式"));
  divisionText_ = QStringLiteral("促销价除数不能等于0");
  QStringList sources = {QStringLiteral("(无公式)")};
  for (const char* s : {"零售价", "预设售价1", "预设售价2", "预设售价3", "预设售价4", "预设售价5", "最近折后进价", "最低售价",
                        "成本均价"})
    sources << QString::fromUtf8(s);
  SetRows(QStringLiteral("促销公式设置"), {{QStringLiteral("促销价格"), sources, QStringLiteral("cbcuxiaojia"), QStringLiteral("cb1"),
                                            QStringLiteral("ed1")}});
  discount_ = new ThjLabeledCurrencyEdit(clientArea());
  discount_->setObjectName(QStringLiteral("edcuxiaozhekou"));
  discount_->SetCaption(QStringLiteral("促销折扣"));
  discount_->SetMaxValue(kMaxTypedNumber);
  clientLayout()->addWidget(discount_);
}

double TfrmBaseSet10::Discount() const { return discount_->Value(); }

}  // namespace tovrin
