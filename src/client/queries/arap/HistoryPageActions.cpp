// The row actions of the business history (红冲作废, 复制单据, 删除单据,
// 航天金穗) and the drafts page (复制单据), joined to the pages' declarations.
#include <QFile>
#include <QSaveFile>

#include "client/common/core/BillTypes.h"
#include "client/common/core/SysSettings.h"
#include "client/common/core/duMain.h"
#include "client/common/dialogs/MessageBox.h"
#include "client/queries/TfrmQDocList.h"
#include "client/queries/arap/HistoryActions.h"
#include "client/queries/arap/HistoryEdits.h"
#include "common/AppDir.h"
#include "common/Error.h"
#include "common/Gbk.h"
#include "common/SqlText.h"

namespace tovrin::queries {

namespace {

const QString kTip = QStringLiteral("提示");
const QString kCopyRedProc = QStringLiteral("P_JXC_DJ_CopyRed");
const QString kDeleteProc = QStringLiteral("PX_DEL_Bill");
const QStringList kOkCancel = {QStringLiteral("确定(&O)"), QStringLiteral("取消(&C)")};
constexpr int kSale = 1, kDelivery = 62;

// The focused document as stored now.
struct Row {
  qint64 id = 0;
  int type = 0, isOver = 0, isred = 0, isredword = 0;
  double sfkTotal = 0;
  bool found = false;
};
Row Focused(TfrmQDocList& page) {
  Row r;
  const int row = page.GetFocusedRow();
  if (row < 0) return r;
  r.id = page.GetCellValue(QStringLiteral("id"), row).toInt();
  DataSet ds;
  dmMain().ExecQuery(QStringLiteral("SELECT djType, isOver, isred, isredword, sfkTotal FROM djindex WHERE id = ") +
                         SqlNum(r.id),
                     ds);
  if (ds.isEmpty()) return r;
  r.found = true;
  r.type = int(ds.field(0).asInteger());
  r.isOver = int(ds.field(1).asInteger());
  r.isredword = int(ds.field(3).asInteger());
  // a red-word copy is as reversed as the document it reverses (the books keep its own mark 0)
  r.isred = ds.field(2).asInteger() != 0 || r.isredword != 0 ? 1 : 0;
  r.sfkTotal = ds.field(4).asFloat();
  return r;
}

bool Proc(TfrmQDocList& page, const QString& proc, const ParamList& p) {
  ParamList send = p;
  try {
    dmMain().ExecProc(proc, send, true);
  } catch (const Error& e) {
    ShowInfo(kTip, e.message(), &page);
    return false;
  }
  return true;
}

void RedReverse(TfrmQDocList& page) {
  const Row r = Focused(page);
  if (!r.found) return;
  const QString refusal = RedReversalRefusal(r.type, r.isOver, r.isred, r.sfkTotal, BillTypes().caption(r.type));
  if (!refusal.isEmpty()) {
    ShowInfo(kTip, refusal, &page);
    return;
  }
  DataSet settled;
  dmMain().ExecQuery(QStringLiteral("SELECT a.id FROM djindex AS a, djList AS b WHERE a.id = b.id AND a.dj_state = 2 AND "
                                    "a.djType IN (21, 22) AND b.s_id = ") +
                         SqlNum(r.id),
                     settled);
  if (!settled.isEmpty() &&
      AskChoice(kTip, QStringLiteral("你要红冲的单据已经按单结算，请找对应的收付款单据重新结算"),
                {QStringLiteral("我知道了(&O)"), QStringLiteral("取消(&C)")}, 1, &page) != 1)
    return;
  if (AskChoice(kTip, QStringLiteral("确定要对这张单据进行红字反冲吗？"), kOkCancel, 1, &page) != 1) return;
  ParamList p;
  p.setValue(QStringLiteral("isRed"), qint64(-1));
  p.setValue(QStringLiteral("billid"), r.id);
  p.setValue(QStringLiteral("czy_id"), page.GetOperatorId());
  p.setValue(QStringLiteral("dj_state"), qint64(2));
  if (!Proc(page, kCopyRedProc, p)) return;
  ++Sys().SavedBillCount;
  ShowInfo(kTip, QStringLiteral("红字反冲完成，请确认继续！"), &page);
  page.RunQuery(false);
}

void Copy(TfrmQDocList& page, bool drafts) {
  const Row r = Focused(page);
  if (!r.found) return;
  if (!drafts && r.isredword == 1) {
    ShowInfo(kTip, QStringLiteral("不能复制红字单据！"), &page);
    return;
  }
  int target = r.type;
  // the chooser opens for the types it lists (on the drafts page not for
  // the gift documents) and always offers all of them as targets
  const std::vector<int> chooser = CopyChooserTypes(drafts);
  if (std::find(chooser.begin(), chooser.end(), r.type) != chooser.end()) {
    TfrmSelectItems_Other3 dialog(CopyChooserTypes(false), r.type);
    if (!dialog.Execute(&page)) return;
    if (dialog.ChosenType() > 0) target = dialog.ChosenType();
  } else if (AskChoice(kTip, QStringLiteral("是否将选中的单据复制到草稿中去？"), kOkCancel, 1, &page) != 1) {
    return;
  }
  ParamList p;
  p.setValue(QStringLiteral("isRed"), qint64(1));
  p.setValue(QStringLiteral("billid"), r.id);
  p.setValue(QStringLiteral("czy_id"), page.GetOperatorId());
  p.setValue(QStringLiteral("dj_type"), qint64(target));
  p.setEscaped(QStringLiteral("billCode"), page.GetNextBillCode(target, Sys().LoginDate.toString(QStringLiteral("yyyy-MM-dd"))));
  p.setValue(QStringLiteral("dj_state"), qint64(2));
  if (!Proc(page, kCopyRedProc, p)) return;
  if (!drafts) Sys().DraftChangeState = 2;
  ShowNotice(kTip, QStringLiteral("复制成功！"), &page);
  if (drafts) page.RunQuery(false);
}

void DeletePosted(TfrmQDocList& page) {
  const Row r = Focused(page);
  if (!r.found) return;
  // refused before the question: a delivery already accepted, a document
  // before the current stock period, goods not costed by the moving average
  QString refusal;
  if (r.type == kDelivery && r.isOver != 0) refusal = BillTypes().caption(r.type) + QStringLiteral(" 已经完成验收不能删除");
  else refusal = PostedChangeRefusal(r.id, QStringLiteral("删除"));
  if (!refusal.isEmpty()) {
    ShowInfo(kTip, refusal, &page);
    return;
  }
  if (AskChoice(kTip, QStringLiteral("删除后无法恢复，确定要删除这张单据吗？"), kOkCancel, 1, &page) != 1) return;
  ParamList p;
  p.setValue(QStringLiteral("billid"), r.id);
  p.setValue(QStringLiteral("czy_id"), page.GetOperatorId());
  if (!Proc(page, kDeleteProc, p)) return;
  ++Sys().SavedBillCount;
  ShowInfo(kTip, QStringLiteral("删除成功，请确认继续！"), &page);
  page.RunQuery(false);
}

void TaxExport(TfrmQDocList& page) {
  const Row r = Focused(page);
  if (!r.found) return;
  if (r.type != kSale) {
    ShowInfo(kTip, QStringLiteral("只能销售单才能导入航天金穗！"), &page);
    return;
  }
  DataSet head, lines;
  try {
    dmMain().ExecQuery(QStringLiteral("SELECT a.code, ifnull(w.fullname, ''), ifnull(w.taxno, ''), ifnull(w.address, ''), "
                                      "ifnull(w.tel, ''), ifnull(w.bank, ''), ifnull(z.fullname, '') FROM djindex AS a "
                                      "LEFT JOIN baseWLDW AS w ON w.id = a.wldw_id LEFT JOIN baseZY AS z ON z.id = a.jsr_id "
                                      "WHERE a.id = ") +
                           SqlNum(r.id),
                       head);
    dmMain().ExecQuery(QStringLiteral("SELECT sp.fullname, ifnull(k.unit, ''), ifnull(sp.gg, ''), b.qty, b.discounttotal, "
                                      "b.tax FROM djList AS b JOIN basegoods AS sp ON sp.id = b.goodsid LEFT JOIN "
                                      "baseGoodsUnit AS k ON k.id = b.unitid WHERE b.id = ") +
                           SqlNum(r.id) + QStringLiteral(" ORDER BY b.rowno, b.orderid"),
                       lines);
  } catch (const Error& e) {
    ShowInfo(kTip, e.message(), &page);
    return;
  }
  if (head.isEmpty()) return;
  TaxExportHeader h{head.field(0).asString(), head.field(1).asString(), head.field(2).asString(), head.field(3).asString(),
                    head.field(4).asString(), head.field(5).asString(), head.field(6).asString()};
  std::vector<TaxExportLine> rows;
  for (lines.first(); !lines.eof(); lines.next())
    rows.push_back({lines.field(0).asString(), lines.field(1).asString(), lines.field(2).asString(),
                    lines.field(3).asFloat(), lines.field(4).asFloat(), lines.field(5).asFloat()});
  // bill.txt in the program folder, appended to when it is there
  const QString path = AppFile(QStringLiteral("bill.txt"));
  QStringList text;
  QFile old(path);
  if (old.exists() && old.open(QIODevice::ReadOnly)) {
    text = fromGbk(old.readAll()).split(QStringLiteral("\r\n"));
    if (!text.isEmpty() && text.last().isEmpty()) text.removeLast();
    old.close();
  } else {
    text << kTaxExportFirstLine;
  }
  text << TaxExportBlock(h, rows);
  QSaveFile out(path);
  if (!out.open(QIODevice::WriteOnly) || out.write(toGbk(text.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"))) < 0 ||
      !out.commit()) {
    ShowInfo(kTip, QStringLiteral("文件写入失败：") + path, &page);
    return;
  }
  ShowInfo(kTip, QStringLiteral("数据已经成功转出！\n文件名称：") + path, &page);
}

const bool kRegistered = [] {
  AddDocListAction(HistoryPage(), {QStringLiteral("btnHongChongPingZheng"), QStringLiteral("红冲作废"), QStringLiteral("01"),
                                   QStringLiteral("红冲作废"), 0, RedReverse});
  AddDocListAction(HistoryPage(), {QStringLiteral("btncopyBill"), QString(), QStringLiteral("02"), QStringLiteral("复制单据"), 0,
                                   [](TfrmQDocList& p) { Copy(p, false); }});
  // deleting a posted document: the modify right and option 2031 (the server
  // asks the document's post right as well)
  AddDocListAction(HistoryPage(), {QStringLiteral("btnDel"), QStringLiteral("删除单据"), QStringLiteral("04"),
                                   QStringLiteral("修改单据"), 2031, DeletePosted});
  AddDocListAction(HistoryPage(), {QStringLiteral("btnSelecAll_"), QStringLiteral("航天金穗"), QString(), QString(), 0, TaxExport});
  AddDocListAction(DraftsPage(), {QStringLiteral("btncopyBill"), QString(), QStringLiteral("03"), QStringLiteral("复制单据"), 0,
                                  [](TfrmQDocList& p) { Copy(p, true); }});
  return true;
}();

}  // namespace

}  // namespace tovrin::queries
