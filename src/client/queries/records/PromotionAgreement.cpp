// TfrmBaseCuXiaoSet: the promotion agreement editor (促销协议) of the
// promotion agreements page: one promotion changed, or copied into a new one.
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QSpinBox>

#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/DialogHook.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/queries/records/PricePages.h"
#include <QLabel>
#include <QHBoxLayout>

#include "common/DateUtil.h"
#include "common/Numbers.h"
#include "common/Error.h"
#include "platform/data/DataSet.h"

namespace tovrin::queries {

std::optional<AgreementRefusal> CheckAgreement(const Agreement& a) {
  if (a.name.trimmed().isEmpty()) return AgreementRefusal{QStringLiteral("请输入促销协议名称"), QStringLiteral("edname")};
  if (a.begin > a.end) return AgreementRefusal{QStringLiteral("开始日期不能大于结束日期"), QStringLiteral("edEndDate")};
  if (a.partner <= 0) return AgreementRefusal{QStringLiteral("请选择促销客户"), QStringLiteral("edkh")};
  if (a.goodsName.trimmed().isEmpty() || a.goods <= 0)
    return AgreementRefusal{QStringLiteral("请选择促销商品"), QStringLiteral("edGoods")};
  if (!a.gift && !a.price) return AgreementRefusal{QStringLiteral("请至少选择一种促销方式！"), QString()};
  // 0 or less is refused
  if (a.gift && a.buy <= 0) return AgreementRefusal{QStringLiteral("购买数量不能小于 0"), QStringLiteral("cbmzcx")};
  if (a.gift && a.free <= 0) return AgreementRefusal{QStringLiteral("赠送数量不能小于 0"), QStringLiteral("edzssl")};
  if (a.price && a.cxPrice <= 0) return AgreementRefusal{QStringLiteral("促销价不能小于 0"), QStringLiteral("edcxj")};
  if (a.price && a.cxDiscount <= 0) return AgreementRefusal{QStringLiteral("促销折扣不能小于 0"), QStringLiteral("edcxDiscount")};
  return std::nullopt;
}

ParamList AgreementParams(const Agreement& a) {
  ParamList p;
  p.setEscaped(QStringLiteral("name"), a.name.trimmed());
  p.setValue(QStringLiteral("BeginDate"), FormatDate(a.begin));
  p.setValue(QStringLiteral("EndDate"), FormatDate(a.end));
  p.setValue(QStringLiteral("khid"), a.partner);
  p.setEscaped(QStringLiteral("khName"), a.partnerName);
  p.setValue(QStringLiteral("Goodsid"), a.goods);
  p.setEscaped(QStringLiteral("GoodsName"), a.goodsName);
  p.setValue(QStringLiteral("ismzcx"), QLatin1String(a.gift ? "1" : "0"));
  p.setValue(QStringLiteral("gmsl"), qint64(a.buy));
  p.setValue(QStringLiteral("zssl"), qint64(a.free));
  p.setValue(QStringLiteral("zssp_id"), a.gift ? a.giftGoods : 0);
  p.setEscaped(QStringLiteral("zssp_fullName"), a.gift ? a.giftGoodsName : QString());
  p.setValue(QStringLiteral("isjgcx"), QLatin1String(a.price ? "1" : "0"));
  p.setValue(QStringLiteral("cxPrice"), QString::number(RoundPrice(a.cxPrice), 'g', 15));
  p.setValue(QStringLiteral("cxDiscount"), QString::number(RoundDiscount(a.cxDiscount), 'g', 15));
  p.setEscaped(QStringLiteral("comment"), a.comment);
  if (a.gift)
    p.setEscaped(QStringLiteral("mzsm"), QStringLiteral("买 ") + QString::number(a.buy) + QStringLiteral(" 赠 ") +
                                             QString::number(a.free));
  p.setValue(QStringLiteral("id"), a.id);
  p.setValue(QStringLiteral("sp_duoxuan"), QString());
  return p;
}

namespace {

class TfrmBaseCuXiaoSet : public TfrmBaseDialog {
 public:
  explicit TfrmBaseCuXiaoSet(QWidget* parent) : TfrmBaseDialog(parent) {
    setObjectName(QStringLiteral("frmBaseCuXiaoSet"));
    SetTitle(QStringLiteral("促销协议"));
    auto* box = new QWidget(clientArea());
    auto* g = new QGridLayout(box);
    clientLayout()->addWidget(box);
    auto add = [&](auto* w, const char* name, const QString& caption, int row, int col) {
      w->setObjectName(QLatin1String(name));
      w->SetCaption(caption);
      g->addWidget(w, row, col);
      return w;
    };
    edname = add(new ThjLabeledTextEdit(box), "edname", QStringLiteral("促销协议名称"), 0, 0);
    // the two dates in the group 促销时段
    auto* period = new QGroupBox(QStringLiteral("促销时段"), box);
    period->setObjectName(QStringLiteral("gbPeriod"));
    auto* pl = new QHBoxLayout(period);
    g->addWidget(period, 1, 0, 1, 2);
    auto date = [&](const char* name, const QString& caption) {
      auto* d = new ThjLabeledDateEdit(period);
      d->setObjectName(QLatin1String(name));
      d->SetCaption(caption);
      pl->addWidget(d);
      return d;
    };
    edBeginDate = date("edBeginDate", QStringLiteral("开始日期"));
    edEndDate = date("edEndDate", QStringLiteral("结束日期"));
    edkh = add(new ThjLabeledButtonEdit(box), "edkh", QStringLiteral("促销客户"), 2, 0);
    edkh->SetUProperties(QStringLiteral("wldw"));
    edkh->SetUbtnClass(true);
    edGoods = add(new ThjLabeledButtonEdit(box), "edGoods", QStringLiteral("促销商品"), 2, 1);
    edGoods->SetUProperties(QStringLiteral("sp"));
    cbmzcx = new QCheckBox(QStringLiteral("买赠促销"), box);
    cbmzcx->setObjectName(QStringLiteral("cbmzcx"));
    g->addWidget(cbmzcx, 3, 0);
    edgmsl = new QSpinBox(box);
    edgmsl->setObjectName(QStringLiteral("edgmsl"));
    edgmsl->setRange(1, 999999);
    edzssl = new QSpinBox(box);
    edzssl->setObjectName(QStringLiteral("edzssl"));
    edzssl->setRange(0, 999999);
    auto* qty = new QWidget(box);
    auto* ql = new QHBoxLayout(qty);
    ql->setContentsMargins(0, 0, 0, 0);
    ql->addWidget(new QLabel(QStringLiteral("买"), qty));
    ql->addWidget(edgmsl);
    ql->addWidget(new QLabel(QStringLiteral("赠"), qty));
    ql->addWidget(edzssl);
    g->addWidget(qty, 3, 1);
    edzssp = add(new ThjLabeledButtonEdit(box), "edzssp", QStringLiteral("赠送商品"), 4, 0);
    edzssp->SetUProperties(QStringLiteral("sp"));
    cbjecx = new QCheckBox(QStringLiteral("价格促销"), box);
    cbjecx->setObjectName(QStringLiteral("cbjecx"));
    g->addWidget(cbjecx, 5, 0);
    edcxj = add(new ThjLabeledCurrencyEdit(box), "edcxj", QStringLiteral("促销价"), 6, 0);
    edcxj->SetMaxValue(99999999999.0);
    edcxDiscount = add(new ThjLabeledCurrencyEdit(box), "edcxDiscount", QStringLiteral("促销折扣"), 6, 1);
    edcxDiscount->SetMaxValue(10);
    edbz = add(new ThjLabeledMemo(box), "edbz", QStringLiteral("备注"), 7, 0);
    edBeginDate->SetDate(QDate::currentDate());
    edEndDate->SetDate(QDate::currentDate());
    connect(cbmzcx, &QCheckBox::toggled, this, [this](bool on) {
      edgmsl->setEnabled(on);
      edzssl->setEnabled(on);
      edzssp->setEnabled(on);
      if (!on) edzssp->Clear();
      if (on && edzssl->value() == 0) edzssl->setValue(1);
      if (on && isVisible()) edzssl->setFocus();
    });
    connect(cbjecx, &QCheckBox::toggled, this, [this](bool on) {
      edcxj->setEnabled(on);
      edcxDiscount->setEnabled(on);
      if (on && isVisible()) edcxj->setFocus();
    });
    for (QWidget* w : std::initializer_list<QWidget*>{edgmsl, edzssl, edzssp, edcxj, edcxDiscount}) w->setEnabled(false);
  }

  void Load(DataSet& ds, bool copy) {
    auto f = [&ds](const char* name) { return ds.fieldByName(QLatin1String(name)).asString(); };
    id = copy ? 0 : f("id").toLongLong();
    edname->SetText(f("name"));
    edBeginDate->SetDate(QDate::fromString(f("BeginDate").left(10), QStringLiteral("yyyy-MM-dd")));
    edEndDate->SetDate(QDate::fromString(f("EndDate").left(10), QStringLiteral("yyyy-MM-dd")));
    edkh->SetRecord(f("khid"), QString(), f("khName"));
    edGoods->SetRecord(f("Goodsid"), QString(), f("GoodsName"));
    cbmzcx->setChecked(f("ismzcx") == QLatin1String("1"));
    edgmsl->setValue(int(f("gmsl").toDouble()));
    edzssl->setValue(int(f("zssl").toDouble()));
    if (cbmzcx->isChecked() && edzssl->value() == 0) edzssl->setValue(1);
    edzssp->SetRecord(f("zssp_id"), QString(), f("zssp_fullname"));
    cbjecx->setChecked(f("isjgcx") == QLatin1String("1"));
    edcxj->SetValue(f("cxPrice").toDouble());
    edcxDiscount->SetValue(f("cxDiscount").toDouble());
    edbz->SetText(f("comment"));
  }

  Agreement Current() const {
    Agreement a;
    a.id = id;
    a.name = edname->Text();
    a.begin = edBeginDate->Date();
    a.end = edEndDate->Date();
    a.partner = edkh->KeyText().toLongLong();
    a.partnerName = edkh->DisplayText();
    a.goods = edGoods->KeyText().toLongLong();
    a.goodsName = edGoods->DisplayText();
    a.gift = cbmzcx->isChecked();
    a.buy = edgmsl->value();
    a.free = edzssl->value();
    a.giftGoods = edzssp->KeyText().toLongLong();
    a.giftGoodsName = edzssp->DisplayText();
    a.price = cbjecx->isChecked();
    a.cxPrice = edcxj->Value();
    a.cxDiscount = edcxDiscount->Value();
    a.comment = edbz->Text();
    return a;
  }

  // The checks, then the save; the dialog stays open on a refusal.
  bool Accept() {
    if (const auto r = CheckAgreement(Current())) {
      ShowInfo(QStringLiteral("提示"), r->message, this);
      if (QWidget* w = findChild<QWidget*>(r->editor)) w->setFocus();
      return false;
    }
    ParamList p = AgreementParams(Current());
    try {
      dmMain().ExecProc(QStringLiteral("PX_Up_CuXiao"), p);
    } catch (const Error& e) {
      ShowInfo(QStringLiteral("提示"), e.message(), this);
      return false;
    }
    return true;
  }

  void btnOKClick() override {
    if (Accept()) TfrmBaseDialog::btnOKClick();
  }

  bool Execute(QWidget* parent) {
    return ExecuteChecked(
        parent, false,
        [this] {
          // what the editor opens with, in the order of the answer's texts
          const Agreement a = Current();
          const QStringList values = {a.name, FormatDate(a.begin), FormatDate(a.end), QString::number(a.partner),
                                      QString::number(a.goods), QLatin1String(a.gift ? "1" : "0"), QString::number(a.buy),
                                      QString::number(a.free), QLatin1String(a.price ? "1" : "0"),
                                      QString::number(a.cxPrice, 'g', 15), QString::number(a.cxDiscount, 'g', 15)};
          return AskedDialog{QStringLiteral("cuxiao"), windowTitle(), edname->Text(), {}, 0, values};
        },
        [this](const DialogAnswer& a) {
          // texts: name, begin, end, partner id, goods id, gift "1"/"0", buy, free, price "1"/"0", price, discount
          auto t = [&a](int i) { return a.texts.value(i); };
          if (a.texts.size() < 11) return;
          edname->SetText(t(0));
          edBeginDate->SetDate(QDate::fromString(t(1), QStringLiteral("yyyy-MM-dd")));
          edEndDate->SetDate(QDate::fromString(t(2), QStringLiteral("yyyy-MM-dd")));
          edkh->SetRecord(t(3), QString(), t(3));
          edGoods->SetRecord(t(4), QString(), t(4));
          cbmzcx->setChecked(t(5) == QLatin1String("1"));
          edgmsl->setValue(t(6).toInt());
          edzssl->setValue(t(7).toInt());
          cbjecx->setChecked(t(8) == QLatin1String("1"));
          edcxj->SetValue(t(9).toDouble());
          edcxDiscount->SetValue(t(10).toDouble());
        },
        [this] { return Accept(); });
  }

  qint64 id = 0;
  ThjLabeledTextEdit* edname;
  ThjLabeledDateEdit *edBeginDate, *edEndDate;
  ThjLabeledButtonEdit *edkh, *edGoods, *edzssp;
  QCheckBox *cbmzcx, *cbjecx;
  QSpinBox *edgmsl, *edzssl;
  ThjLabeledCurrencyEdit *edcxj, *edcxDiscount;
  ThjLabeledMemo* edbz;
};

}  // namespace

bool EditPromotionAgreement(qint64 id, qint64 source, QWidget* parent) {
  TfrmBaseCuXiaoSet d(parent);
  const qint64 from = id > 0 ? id : source;
  if (from > 0) {
    ParamList p;
    p.setValue(QStringLiteral("QueryType"), QStringLiteral("CuXiao"));
    p.setValue(QStringLiteral("filter"), QStringLiteral(";id=") + QString::number(from));
    DataSet ds;
    dmMain().ExecProcQuery(QStringLiteral("PX_Get_CuXiao"), p, ds);
    if (ds.active() && !ds.isEmpty()) {
      ds.first();
      d.Load(ds, id <= 0);
    }
  }
  return d.Execute(parent);
}

}  // namespace tovrin::queries
