#include "client/bills/SaveRequest.h"

#include <QUuid>

#include "common/Error.h"
#include "common/Numbers.h"
#include "platform/data/DataSet.h"

namespace tovrin::bills {

QString NewRequestKey() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

ParamList BuildSaveHeader(const SaveHeaderInput& in) {
  ParamList p = in.editors;
  p.setEscaped(QStringLiteral("comment"), in.note.trimmed());
  p.setEscaped(QStringLiteral("dj_Caption"), in.title);
  p.setValue(QStringLiteral("djType"), qint64(in.billType));
  p.setValue(QStringLiteral("OldBillid"), in.oldBillId);
  p.setValue(QStringLiteral("total"), FloatToStr(RoundMoney(in.total)));
  if (!in.requestKey.isEmpty()) p.setValue(kRequestKeyName, in.requestKey);
  return p;
}

namespace {
void AddRows(DataSet& ds, const AccountSource& src, const QString& type, MoneySide side) {
  auto add = [&](qint64 id, const QString& amount) {
    const QString zero = QStringLiteral("0");
    ds.appendRecord({QString::number(id), type, side == MoneySide::Receives ? amount : zero,
                     side == MoneySide::Pays ? amount : zero});
  };
  if (src.accountId > 0 && src.amountEnabled && (!src.onlyWithAmount || RoundMoney(src.amount) > 0) &&
      (!src.onlyNonZero || src.amount != 0)) {
    add(src.accountId, FloatToStr(RoundMoney(src.amount)));
    return;
  }
  for (const auto& [id, amount] : src.split)
    if (amount > 0) add(id, FloatToStr(amount));
}
}  // namespace

void BuildAccountRows(DataSet& ds, const AccountSource& type1, const AccountSource* type2, MoneySide side) {
  ds.clear();
  for (const char* f : {"km_id", "type", "dbtotal", "Lendtotal"}) ds.addFieldDef(QLatin1String(f), FieldType::String, 50);
  ds.createDataSet();
  AddRows(ds, type1, QStringLiteral("1"), side);
  if (type2) AddRows(ds, *type2, QStringLiteral("2"), side);
}

QByteArray LinesPacket(const ILineTable& t, const QStringList& fields) {
  DataSet ds;
  for (const QString& f : fields) ds.addFieldDef(f, FieldType::String);
  ds.createDataSet();
  for (int r = 0; r < t.RowCount(); ++r) {
    std::vector<Value> row;
    bool blank = true;
    for (int i = 0; i < fields.size(); ++i) {
      const QString text = t.Text(fields[i], r);
      if (i < 4 && !text.trimmed().isEmpty()) blank = false;
      row.emplace_back(text);
    }
    if (!blank) ds.appendRecord(row);
  }
  return ds.toPacket();
}

void ResetHiddenLineWarehouses(ILineTable& t) {
  if (!t.HasField(QStringLiteral("IntoStockCode"))) return;
  if (LineWarehouseShown(t)) return;
  for (int r = 0; r < t.RowCount(); ++r) t.SetCell(QStringLiteral("IntoStock_id"), r, Value(QStringLiteral("0")));
}

QString PostApprovalRefusal(int auditLevels, const std::array<qint64, 4>& approvers) {
  for (int level = 2; level <= std::min(auditLevels, 5); ++level)
    if (approvers[size_t(level - 2)] <= 0) return QStringLiteral("这张单据采用分级审核，现在还没有审核完，不能过账！");
  return QString();
}

AuditStep DecideAuditStep(qint64 currentApprover, const QString& approverName, const QString& auditorIds,
                          const QString& operatorId) {
  AuditStep s;
  if (currentApprover > 0) {
    if (QString::number(currentApprover).compare(operatorId.trimmed(), Qt::CaseInsensitive) != 0)
      throw Error(QStringLiteral("本级已经被[") + approverName + QStringLiteral("]审核，您不能反审核！"));
    s.approve = false;
    return s;
  }
  if (!auditorIds.contains(QLatin1Char(',') + operatorId.trimmed() + QLatin1Char(',')))
    throw Error(QStringLiteral("您没有这种单据这一级的审核权限！"));
  s.approve = true;
  return s;
}

}  // namespace tovrin::bills
