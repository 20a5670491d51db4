#include "client/queries/DocLinesDecl.h"

namespace tovrin::queries {

ParamList DocLinesParams(const DocLinesDecl& decl, const FilterResult& filter, const QString& operatorId) {
  const QString op = QStringLiteral(";czy_id=") + operatorId;
  ParamList p;
  p.setValue(QStringLiteral("dj_state"), QStringLiteral("2"));
  QString f = QStringLiteral(";isred=1");
  if (!filter.filterTokens.isEmpty()) f += QStringLiteral(";ChaKanTaRenDanJu=1") + filter.filterTokens;
  p.setValue(QStringLiteral("filter"), f);
  p.setValue(QStringLiteral("wldwStr"), op);
  p.setValue(QStringLiteral("zyStr"), op + filter.fragment(Dim::Employee));
  for (const char* key : {"ckStr", "bmStr", "kmStr", "GoodsStr"}) p.setValue(QLatin1String(key), op);
  p.setValue(QStringLiteral("djStr"), QStringLiteral("(%1)").arg(decl.docType));
  p.setValue(QStringLiteral("BeginDate"), filter.begin);
  p.setValue(QStringLiteral("EndDate"), filter.end);
  return p;
}

ParamList DocLinesLineParams(qint64 documentId) {
  ParamList p;
  p.setValue(QStringLiteral("id"), documentId);
  return p;
}

}  // namespace tovrin::queries
