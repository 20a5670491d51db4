#include "client/queries/sales/SalesOrderQuery.h"

#include <QAction>
#include <QFile>
#include <QLabel>

#include "client/bills/form/BillQueries.h"
#include "client/bills/sales/fuBillXSD.h"
#include "client/common/controls/hjCommonCtrls.h"
#include "client/common/core/BillTypes.h"
#include "client/common/core/Rights.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "common/AppDir.h"
#include "common/Error.h"
#include "common/Numbers.h"
#include "platform/data/DataSet.h"

namespace tovrin::queries {

const OrderQueryDecl& SalesOrderQuery() {
  static const OrderQueryDecl d = [] {
    OrderQueryDecl q;
    q.title = QStringLiteral("销售订单查询");
    q.module = kSalesOrderQueryModule;
    q.features = FeaturesFromHalves(0x060208cf, 0x08000020);
    q.orderType = DocCode::XSDD;
    q.executingType = DocCode::XSD;
    q.proc = QStringLiteral("PX_Get_XSDDCX");
    q.filter = OrderQueryFilter(q.title, DocCode::XSDD);
    q.filter.labelOrder = SalesOrderLabelOrder();
    q.columns = [] {
      std::vector<ColumnDecl> c = {
          {"sonnum", "sonnum", 0},
          {"djType", "djType", 0},
          {"id", "id", 0},
          {"isover", "isover", 0},
          {"单据类型", "dj_Caption", 100},
          {"日期", "date", 100},
          {"订单编号", "code", 100},
          {"单位编号", "wldw_code", 100},
          {"单位全名", "wldw_name", 100},
          {"经手人编号", "jsr_code", 100},
          {"经手人全名", "jsr_name", 100},
          {"到期日期", "sfkDate", 100},
          {"[%SUM%M%]折前金额", "TotalSum", 100},
          {"[%SUM%M%]折后金额", "discounttotalSum", 100},
          {"[%SUM%M%]含税金额", "taxTotalSum", 100},
          {"是否完成", "isOverName", 100},
          {"[%SUM%M%]收订金额", "sfkTotal", 100},
          {"[%SUM%M%]收款", "skTotal", 100},
          {"[%SUM%M%]回款合计", "sfkTotallj", 100},
          {"[%SUM%M%]应收款", "yskTotal", 100},
          {"摘要", "summery", 100},
          {"附加说明", "comment", 100},
      };
      for (const ColumnDecl& t : CustomTextColumns()) c.push_back(t);
      return c;
    };
    q.paymentOption = kOptionOrderPayment;
    q.paymentColumns = {QStringLiteral("sfkTotal"), QStringLiteral("skTotal"), QStringLiteral("sfkTotallj"),
                        QStringLiteral("yskTotal")};
    q.executionTitle = QStringLiteral("销售订单执行情况");
    q.executionProc = QStringLiteral("PX_Get_XSDDZXQK");
    q.executionQueryType = QStringLiteral("XSDDZXQK");
    q.executionRed = QStringLiteral("0");
    return q;
  }();
  return d;
}

namespace {
const QString kTip = QStringLiteral("提示");
const QString kOpenOrder = QStringLiteral("否");
}  // namespace

TfrmQXSDDCX::TfrmQXSDDCX(QWidget* parent) : TfrmQOrderQuery(SalesOrderQuery(), parent) {
  connect(Tool(QStringLiteral("btnAdd")), &QAction::triggered, this, [this] { btnAddClick(); });
}

namespace {
QString SaleModule() { return QString::number(BillTypes().moduleNo(DocCode::XSD)); }
}  // namespace

void TfrmQXSDDCX::showEvent(QShowEvent* e) {
  TfrmQOrderQuery::showEvent(e);
  QAction* add = Tool(QStringLiteral("btnAdd"));
  add->setText(QStringLiteral("发货"));
  add->setVisible(CheckModuleRight(SaleModule()));
}

TfrmBillXSD* TfrmQXSDDCX::btnAddClick() {
  const qint64 id = focusedOrder();
  if (id <= 0) return nullptr;
  const int row = GetFocusedRow();
  if (GetCellValue(QStringLiteral("isOverName"), row).toString() != kOpenOrder) {
    ShowInfo(kTip, QStringLiteral("已完成订单不能再次发货"), this);
    return nullptr;
  }
  // the sale's own right, checked again when clicked
  const QString module = SaleModule();
  if (!CheckModuleRight(module)) {
    ShowInfo(kTip, QStringLiteral("您没有执行该操作的权限!"), this);
    return nullptr;
  }
  if (!cdsx().locate(QStringLiteral("id"), {Value(id)})) return nullptr;
  const QString partner = cdsx().fieldByName(QStringLiteral("dw_id")).asString();
  const QString partnerName = cdsx().fieldByName(QStringLiteral("wldw_Name")).asString();
  auto* form = new TfrmBillXSD;
  IBillForm* bill = form->AsBillForm();
  bill->SetBillType(DocCode::XSD);
  bill->SetModuleNo(module);
  form->setProperty("ModuleCode", module);
  bill->ApplyHeaderLayout(!QFile::exists(TempFile(bill->Title())));
  ShowAsPage(form, bill->Title());
  form->SourceOrderId = id;
  form->eddw()->SetRecord(partner, QString(), partnerName);
  // the customer's receivable and advance received as they stand now
  try {
    DataSet& ds = cdsBaseTemp();
    dmMain().ExecQuery(bills::PartnerBalanceSql(StrToIntDef(partner, 0)), ds);
    if (!ds.isEmpty()) {
      form->StatusPanel(1)->setText(FloatToStr(RoundMoney(ds.fieldByName(QStringLiteral("ystotal")).asFloat())));
      form->StatusPanel(7)->setText(FloatToStr(RoundMoney(ds.fieldByName(QStringLiteral("yushoutotal")).asFloat())));
    }
  } catch (const Error& e) {
    ShowInfo(kTip, e.message(), this);
  }
  form->btnjhddClick();
  return form;
}

namespace {
const bool kRegistered = [] {
  RegisterOrderQuery(&SalesOrderQuery, [] { return new TfrmQXSDDCX; });
  return true;
}();
}  // namespace

}  // namespace tovrin::queries
