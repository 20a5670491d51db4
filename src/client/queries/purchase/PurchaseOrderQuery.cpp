#include "client/queries/purchase/PurchaseOrderQuery.h"

#include "client/common/core/SysSettings.h"

namespace tovrin::queries {

const OrderQueryDecl& PurchaseOrderQuery() {
  static const OrderQueryDecl d = [] {
    OrderQueryDecl q;
    q.title = QStringLiteral("进货订单查询");
    q.module = kOrderQueryModule;
    q.features = FeaturesFromHalves(0x0602080F, 0x08000020);
    q.orderType = DocCode::JHDD;
    q.executingType = DocCode::JHD;
    q.proc = QStringLiteral("PX_Get_JHDDCX");
    q.filter = OrderQueryFilter(q.title, DocCode::JHDD);
    q.columns = [] {
      // the partner's code and name under the captions the account set gives them
      auto caption = [](const char* code, const char* fallback) {
        const QString c = Sys().BaseFieldCaption(FieldKind::Partner + QLatin1String(code));
        return c.isEmpty() ? QString::fromUtf8(fallback) : c;
      };
      std::vector<ColumnDecl> c = {
          {"sonnum", "sonnum", 0},           {"djType", "djType", 0},
          {"id", "id", 0},                   {"单据类型", "dj_Caption", 100},
          {"日期", "date", 100},             {"订单编号", "code", 100},
          {caption("21", "单位编号"), "wldw_code", 100}, {caption("22", "单位全名"), "wldw_name", 100},
          {"经手人编号", "jsr_code", 100},   {"经手人全名", "jsr_name", 100},
          {"到期日期", "sfkDate", 100},      {"[%SUM%M%Cost%]折前金额", "TotalSum", 100},
          {"[%SUM%M%Cost%]折后金额", "discounttotalSum", 100},
          {"[%SUM%M%Cost%]含税金额", "taxTotalSum", 100},
          {"[%SUM%M%Cost%]付定金", "sfkTotal", 100, kOptionDeposit},
          {"是否完成", "isOverName", 100},   {"附加说明", "comment", 100},
          {"完成情况", "isOver", 0},         {"打印次数", "printNum", 80},
      };
      for (const ColumnDecl& t : CustomTextColumns()) c.push_back(t);
      return c;
    };
    q.printRight.clear();  // 打印 is always offered: the sub rights 01 to 04 are the actions'
    q.executionTitle = QStringLiteral("进货订单执行情况");
    q.executionProc = QStringLiteral("PX_Get_JHDDZXQK");
    q.executionRed = QStringLiteral("0");
    q.executionAmountCaption = QStringLiteral("[%SUM%M%Cost%]金额");
    return q;
  }();
  return d;
}

namespace {
const bool kRegistered = [] {
  RegisterOrderQuery(&PurchaseOrderQuery, [] { return new TfrmQJHDDCX; });
  return true;
}();
}  // namespace

}  // namespace tovrin::queries
