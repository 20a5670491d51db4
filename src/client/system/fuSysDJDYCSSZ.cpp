#include "client/system/fuSysDJDYCSSZ.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include "client/common/core/BillTypes.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/common/dialogs/TfrmBaseSet2.h"
#include "client/common/shell/ModuleRegistry.h"
#include "client/system/SystemGrids.h"
#include "common/Error.h"
#include "common/ParamList.h"
#include "platform/data/DataSet.h"

namespace tovrin::sysadmin {

namespace {

const QString kTip = QStringLiteral("提示");
enum Column { cName, cCheck, cMax, cPassword, cPassword2 };

constexpr int kStoredRole = Qt::UserRole + 1;

// The password cells: typed masked, shown as "*"; a password the server
// keeps (never sent here) shows as six of them.
class MaskedDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* e = new QLineEdit(parent);
    e->setEchoMode(QLineEdit::Password);
    return e;
  }

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    const QString text = index.data(Qt::DisplayRole).toString();
    option->text = text.isEmpty() && index.data(kStoredRole).toBool() ? QStringLiteral("******") : QString(text.size(), u'*');
  }
};

}  // namespace

std::vector<int> PrintLimitTypes() {
  std::vector<int> out;
  for (int t = 1; t <= 66; ++t)
    if ((t <= 40 || (t >= 43 && t <= 50) || t >= 53) && BillTypes().find(t)) out.push_back(t);
  return out;
}

QString PrintLimitRefusal(const std::vector<PrintLimitRow>& rows) {
  for (size_t i = 0; i < rows.size(); ++i) {
    const PrintLimitRow& r = rows[i];
    if (!r.check) continue;
    const QString row = QStringLiteral("第 %1").arg(i + 1);
    bool ok = false;
    const int max = r.max.trimmed().toInt(&ok);
    if (!ok || max < 1) return row + QStringLiteral(" 行设置了控制 打印次数必须大于 1 ");
    // both blank: the password kept on the server stays
    if (r.password.isEmpty() && r.password2.isEmpty() && r.stored) continue;
    if (r.password.isEmpty()) return row + QStringLiteral(" 行设置了控制 打印密码不能为空");
    if (r.password2.isEmpty()) return row + QStringLiteral(" 行设置了控制 确认密码不能为空");
    if (r.password != r.password2) return row + QStringLiteral(" 行设置了控制 打印密码和确认密码必须相同");
  }
  return {};
}

TfrmSysDJDYCSSZ::TfrmSysDJDYCSSZ(QWidget* parent) : TfrmBaseDialog(parent) {
  SetTitle(QStringLiteral("单据打印次数设置"));
  setProperty("Tag", kPrintLimitsModule);
  resize(680, 560);
  grid_ = NumberedGrid(clientArea(), QStringLiteral("cxGrid1DBTableView1"),
                       {{QStringLiteral("单据类型"), 165}, {QStringLiteral("控制"), 53}, {QStringLiteral("最大打印次数"), 92},
                        {QStringLiteral("打印密码"), 148}, {QStringLiteral("确认密码"), 136}});
  grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
  grid_->setEditTriggers(QAbstractItemView::AllEditTriggers);
  auto* masked = new MaskedDelegate(grid_);
  grid_->setItemDelegateForColumn(cPassword, masked);
  grid_->setItemDelegateForColumn(cPassword2, masked);
  clientLayout()->addWidget(grid_, 1);
  auto* buttons = new QHBoxLayout;
  auto* all = new QPushButton(QStringLiteral("全部设置"), clientArea());
  all->setObjectName(QStringLiteral("cxButton1"));
  auto* none = new QPushButton(QStringLiteral("全部取消"), clientArea());
  none->setObjectName(QStringLiteral("cxButton2"));
  buttons->addWidget(all);
  buttons->addWidget(none);
  buttons->addStretch(1);
  clientLayout()->addLayout(buttons);
  connect(all, &QPushButton::clicked, this, [this] { AllSet(); });
  connect(none, &QPushButton::clicked, this, [this] { AllClear(); });
  connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
    if (filling_) return;
    if (it->column() == cCheck) SetControl(it->row(), it->checkState() == Qt::Checked);
    else TakeGrid();
  });
}

void TfrmSysDJDYCSSZ::FormShow() {
  TfrmBaseDialog::FormShow();
  Load();
}

void TfrmSysDJDYCSSZ::Load() {
  QStringList ids;
  for (int t : PrintLimitTypes()) ids << QString::number(t);
  ParamList p;
  p.setValue(QStringLiteral("ids"), ids.join(u','));
  DataSet ds;
  TdmMain::instance().ExecProcQuery(QStringLiteral("p_sys_Get_PrintLimits"), p, ds);
  rows_.clear();
  for (ds.first(); !ds.eof(); ds.next()) {
    PrintLimitRow r;
    r.id = int(ds.fieldByName(QStringLiteral("id")).asInteger());
    r.fullname = ds.fieldByName(QStringLiteral("fullname")).asString();
    r.check = ds.fieldByName(QStringLiteral("printisCheck")).asInteger() == 1;
    const qint64 max = ds.fieldByName(QStringLiteral("printNumSum")).asInteger();
    r.max = r.check || max ? QString::number(max) : QString();
    r.stored = ds.fieldByName(QStringLiteral("hasPassword")).asInteger() == 1;
    rows_.push_back(r);
  }
  Fill();
}

void TfrmSysDJDYCSSZ::Fill() {
  filling_ = true;
  grid_->setRowCount(int(rows_.size()));
  for (int i = 0; i < int(rows_.size()); ++i) {
    const PrintLimitRow& r = rows_[size_t(i)];
    auto* name = new QTableWidgetItem(r.fullname);
    name->setFlags(Qt::ItemIsEnabled);
    grid_->setItem(i, cName, name);
    auto* box = new QTableWidgetItem;
    box->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    box->setCheckState(r.check ? Qt::Checked : Qt::Unchecked);
    grid_->setItem(i, cCheck, box);
    grid_->setItem(i, cMax, new QTableWidgetItem(r.max));
    for (auto [column, text] : {std::pair{int(cPassword), r.password}, std::pair{int(cPassword2), r.password2}}) {
      auto* cell = new QTableWidgetItem(text);
      cell->setData(kStoredRole, r.stored);
      grid_->setItem(i, column, cell);
    }
  }
  filling_ = false;
}

void TfrmSysDJDYCSSZ::TakeGrid() {
  for (int i = 0; i < grid_->rowCount() && i < int(rows_.size()); ++i) {
    PrintLimitRow& r = rows_[size_t(i)];
    r.max = grid_->item(i, cMax)->text();
    r.password = grid_->item(i, cPassword)->text();
    r.password2 = grid_->item(i, cPassword2)->text();
  }
}

void TfrmSysDJDYCSSZ::SetControl(int row, bool on) {
  if (row < 0 || row >= int(rows_.size())) return;
  TakeGrid();
  PrintLimitRow& r = rows_[size_t(row)];
  r.check = on;
  if (!on) {
    r.max.clear();
    r.password.clear();
    r.password2.clear();
    r.stored = false;
  }
  Fill();
}

void TfrmSysDJDYCSSZ::AllSet() {
  if (AskChoice(QStringLiteral("确定"), QStringLiteral("全部设置将替换原有设置，确定继续？"),
                {QStringLiteral("确定(&O)"), QStringLiteral("取消(&C)")}, 1, this) != 1)
    return;
  TfrmBaseSet2 set(TfrmBaseSet2::OneKeyPage, this);
  set.edPrintNum()->setValue(1);
  if (!set.Execute(this)) return;
  TakeGrid();
  for (PrintLimitRow& r : rows_) {
    r.check = true;
    r.max = QString::number(set.edPrintNum()->value());
    r.password = r.password2 = set.edPassword()->text().trimmed();
  }
  Fill();
  if (!rows_.empty()) grid_->setCurrentCell(0, cName);
}

void TfrmSysDJDYCSSZ::AllClear() {
  if (AskChoice(QStringLiteral("确定"), QStringLiteral("全部取消后不能恢复，确定取消？"),
                {QStringLiteral("确定(&O)"), QStringLiteral("取消(&C)")}, 1, this) != 1)
    return;
  for (PrintLimitRow& r : rows_) {
    r.check = false;
    r.max.clear();
    r.password.clear();
    r.password2.clear();
    r.stored = false;
  }
  Fill();
  if (!rows_.empty()) grid_->setCurrentCell(0, cName);
}

int TfrmSysDJDYCSSZ::Save() {
  TakeGrid();
  const QString refusal = PrintLimitRefusal(rows_);
  if (!refusal.isEmpty()) {
    ShowInfo(kTip, refusal, this);
    return -1;
  }
  ParamList p;
  p.setValue(QStringLiteral("n"), qint64(rows_.size()));
  for (size_t i = 0; i < rows_.size(); ++i) {
    const PrintLimitRow& r = rows_[i];
    const QString k = QString::number(i + 1);
    p.setValue(QStringLiteral("id") + k, qint64(r.id));
    p.setValue(QStringLiteral("chk") + k, r.check ? QStringLiteral("1") : QStringLiteral("0"));
    p.setValue(QStringLiteral("max") + k, r.check ? r.max.trimmed() : QStringLiteral("0"));
    // the password as held: typed, kept on the server, or cleared
    if (r.password.isEmpty() && r.stored) p.setValue(QStringLiteral("keep") + k, QStringLiteral("1"));
    else p.setEscaped(QStringLiteral("pwd") + k, r.password);
  }
  try {
    TdmMain::instance().ExecProc(QStringLiteral("p_sys_Up_PrintLimits"), p);
  } catch (const Error& e) {
    ShowInfo(kTip, QStringLiteral("保存失败：") + e.message(), this);
    return -1;
  }
  ShowInfo(kTip, QStringLiteral("保存成功"), this);
  return 0;
}

void TfrmSysDJDYCSSZ::btnOKClick() {
  if (Save() == 0) TfrmBaseDialog::btnOKClick();
}

TOVRIN_REGISTER_MODULE(4009, "单据打印次数设置", ModuleKind::Dialog, [] { return new TfrmSysDJDYCSSZ; });

}  // namespace tovrin::sysadmin
