#include "client/common/shell/TfrmNavigator.h"

#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "client/common/core/AppFiles.h"
#include "client/common/core/BillTypes.h"
#include "client/common/core/Rights.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/fuLogin.h"
#include "client/common/shell/Dispatcher.h"
#include "client/common/shell/ModuleRegistry.h"
#include "client/common/shell/ShellHooks.h"
#include "common/IniFile.h"

namespace tovrin {

namespace {

QString startPageKey(const QString& operatorId) { return QStringLiteral("CYGNPAGE") + operatorId; }

// The module numbers of the document types, in the order of the flow.
std::vector<int> modulesOfTypes(std::initializer_list<int> types) {
  std::vector<int> out;
  for (int t : types)
    if (const int m = BillTypes().moduleNo(t)) out.push_back(m);
  return out;
}

QString captionOf(int module) {
  if (const auto m = FindModule(module)) return m->caption;
  if (const TBillTypeInfo* t = BillTypes().findByModule(module)) return t->Caption;
  return QString::number(module);
}

}  // namespace

namespace {
constexpr int kDraftsReminder = 17;  // "未过账草稿"
constexpr int kDraftsModule = 2001;  // 业务草稿
}  // namespace

TfrmNavigator::TfrmNavigator(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmNavigator"));
  setWindowTitle(QStringLiteral("系统导航"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("pcNavigator"));
  layout->addWidget(tabs_);

  // page 0: the work bench
  auto* bench = new QWidget(tabs_);
  auto* bl = new QVBoxLayout(bench);
  welcome_ = new QLabel(bench);
  welcome_->setObjectName(QStringLiteral("lbWelcome"));
  welcome_->setWordWrap(true);
  QFont f = welcome_->font();
  f.setPointSizeF(f.pointSizeF() * 1.3);
  welcome_->setFont(f);
  bl->addWidget(welcome_);
  // the reminders of the alarm book, each opening it on its kind
  static const struct {
    const char* name;
    int kind;
    const char* caption;
  } reminders[] = {
      {"lbkcsx", 1, "库存上限报警"},   {"lbkcxx", 2, "库存下限报警"},     {"lbbzqtx", 3, "保质期提醒"},
      {"lbcqysk", 4, "超期应收款"},     {"lbcqyfk", 5, "超期应付款"},       {"lbysksx", 6, "应收款上限"},
      {"lbyfksx", 7, "应付款上限"},     {"lbdqjhdd", 8, "到期进货订单"},     {"lbdqxsdd", 9, "到期销售订单"},
      {"lbjxqtx", 11, "近效期提醒"},    {"lbcgddwwc", 12, "采购订单未完成"}, {"lbxsddwwc", 13, "销售订单未完成"},
      {"lbpswfh", 14, "配送未发货"},    {"lbpswys", 15, "配送未验收"},       {"lbdwshdj", 16, "待我审核单据"},
      {"lbwgzcg", 17, "未过账草稿"},
  };
  auto* box = new QGridLayout;
  box->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  int i = 0;
  for (const auto& r : reminders) {
    auto* b = new QToolButton(bench);
    b->setObjectName(QLatin1String(r.name));
    b->setText(QString::fromUtf8(r.caption));
    b->setProperty("alarmKind", r.kind);
    b->setAutoRaise(true);
    b->setMinimumWidth(120);
    const int kind = r.kind;
    connect(b, &QToolButton::clicked, this, [kind] {
      if (kind == kDraftsReminder && !ShellHooks().openAlarmBook) OpenModule(kDraftsModule);  // the drafts page
      else if (ShellHooks().openAlarmBook) ShellHooks().openAlarmBook(kind);
    });
    b->installEventFilter(this);
    box->addWidget(b, i / 4, i % 4);
    reminders_.push_back(b);
    ++i;
  }
  bl->addLayout(box);
  bl->addStretch(1);
  tabs_->addTab(bench, QStringLiteral("我的工作台"));
  tiles_.emplace_back();

  makePage(1, QStringLiteral("进货订单 → 进货单 → 退货、换货"), modulesOfTypes({8, 5, 6, 7, 22}));
  makePage(2, QStringLiteral("销售订单 → 销售单 → 退货、换货 → 收款"), modulesOfTypes({4, 1, 2, 3, 21}));
  makePage(3, QStringLiteral("报损、报溢、其它出入库、调拨、拆装"), modulesOfTypes({12, 13, 11, 10, 15, 16, 9, 14}));
  makePage(4, QStringLiteral("费用、收入、转账与调账"), modulesOfTypes({17, 18, 19, 20, 21, 22}));
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
    if (!showing_) ShowPage(index);
  });
  Refresh();
}

QWidget* TfrmNavigator::makePage(int index, const QString& hint, const std::vector<int>& modules) {
  static const char* titles[] = {"", "采购流程", "销售流程", "库存流程", "财务流程"};
  auto* page = new QWidget(tabs_);
  auto* v = new QVBoxLayout(page);
  auto* lbl = new QLabel(hint, page);
  v->addWidget(lbl);
  auto* grid = new QGridLayout;
  grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  grid->setSpacing(16);
  v->addLayout(grid);
  v->addStretch(1);
  std::vector<QToolButton*> tiles;
  int i = 0;
  for (int module : modules) {
    auto* b = new QToolButton(page);
    b->setObjectName(QStringLiteral("tile%1").arg(module));
    b->setText(captionOf(module));
    b->setProperty("moduleNo", module);
    b->setMinimumSize(120, 56);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(b, &QToolButton::clicked, this, [module] { OpenModule(module); });
    b->installEventFilter(this);
    grid->addWidget(b, i / 4, i % 4);
    tiles.push_back(b);
    ++i;
  }
  tabs_->addTab(page, QString::fromUtf8(titles[index]));
  tiles_.push_back(std::move(tiles));
  return page;
}

void TfrmNavigator::ShowPage(int index) {
  if (index < 0 || index >= kPageCount) return;
  showing_ = true;
  tabs_->setCurrentIndex(index);
  showing_ = false;
  const QString id = CurrentUser().UserId;
  if (!id.isEmpty()) ConfigIni().writeInteger(kClientSection, startPageKey(id), index);
}

int TfrmNavigator::CurrentPage() const { return tabs_->currentIndex(); }

int TfrmNavigator::StartPage(const QString& operatorId) {
  const qint64 page = ConfigIni().readInteger(kClientSection, startPageKey(operatorId), kDefaultStartPage);
  return (page >= 1 && page <= 4) ? int(page) : kDefaultStartPage;
}

void TfrmNavigator::ShowStartPage() {
  Refresh();
  ShowPage(StartPage(CurrentUser().UserId));
}

void TfrmNavigator::Refresh() {
  const TLoginedUser& u = CurrentUser();
  if (u.LoggedIn)
    welcome_->setText(QStringLiteral("欢迎您，%1！\n账套：%2\n工作日期：%3")
                          .arg(u.UserName, u.ProfileName, Sys().LoginDate.toString(QStringLiteral("yyyy-MM-dd"))));
  else
    welcome_->setText(QStringLiteral("欢迎使用，请先登录系统。"));
  const bool alarmBook = bool(ShellHooks().openAlarmBook) && u.LoggedIn && CheckModuleRight(QStringLiteral("3029"));
  for (QToolButton* b : reminders_) b->setEnabled(alarmBook);
  // without the alarm book the drafts reminder opens the drafts page
  const auto drafts = FindModule(kDraftsModule);
  for (QToolButton* b : reminders_)
    if (b->property("alarmKind").toInt() == kDraftsReminder && !ShellHooks().openAlarmBook)
      b->setEnabled(u.LoggedIn && drafts && drafts->available() && CheckModuleRight(QString::number(kDraftsModule)));
  for (const auto& page : tiles_)
    for (QToolButton* b : page) {
      const int module = b->property("moduleNo").toInt();
      const auto m = FindModule(module);
      b->setText(captionOf(module));
      b->setEnabled(m && m->available() && (m->noRightCheck || CheckModuleRight(QString::number(module))));
    }
}

bool TfrmNavigator::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* k = static_cast<QKeyEvent*>(event);
    auto* b = qobject_cast<QToolButton*>(watched);
    if (b && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
        (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      if (b->isEnabled()) b->click();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

std::vector<QToolButton*> TfrmNavigator::Tiles(int page) const {
  if (page < 0 || page >= int(tiles_.size())) return {};
  return tiles_[size_t(page)];
}

}  // namespace tovrin
