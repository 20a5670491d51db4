#include "client/queries/opening/KmData.h"

#include <algorithm>

namespace tovrin::queries::opening {

const std::array<KmMode, 8>& KmModes() {
  static const std::array<KmMode, 8> m = {{{6, 101305, "期初财务数据", "期初财务数据"},
                                           {5, 101303, "期初现金银行", "现金银行"},
                                           {1, 101304, "期初固定资产", "固定资产合计"},
                                           {7, 300709, "资产负债表(树形表)", "资产负债表"},
                                           {-5, 300701, "现金银行", "现金银行"},
                                           {-3, 300702, "其它收入统计", "收入类型合计"},
                                           {-1, 300703, "固定资产", "固定资产合计"},
                                           {-4, 300704, "费用合计统计", "费用类型合计"}}};
  return m;
}

const KmMode* FindKmMode(int mode) {
  for (const KmMode& m : KmModes())
    if (m.mode == mode) return &m;
  return nullptr;
}

const KmMode* KmModeOfModule(int module) {
  for (const KmMode& m : KmModes())
    if (m.module == module) return &m;
  return nullptr;
}

bool IsFixedAccount(qint64 id) {
  static const qint64 fixed[] = {6, 10, 11, 13, 14, 17, 18, 19, 21, 22, 63};
  return std::find(std::begin(fixed), std::end(fixed), id) != std::end(fixed);
}

QString KmEditRefusal(bool booksOpened, int sonnum, qint64 id) {
  if (booksOpened) return QStringLiteral("已经开账，不能再修改期初数据！");
  if (sonnum >= 1) return kTotalRowText;
  if (IsFixedAccount(id)) return kFixedAccountText;
  return QString();
}

KmShown KmMonthAmounts(const KmRowAmounts& r, std::optional<int> month, bool current) {
  if (!month || *month < 1 || *month > 12) return {r.fsTotal, r.total};
  const int k = *month;
  double before = 0;  // the opening and the months before k
  for (int i = 0; i < k; ++i) before += r.t[size_t(i)];
  KmShown s;
  s.cumulative = before + r.t[size_t(k)];
  s.thisPeriod = current ? r.total - before : r.t[size_t(k)];
  return s;
}

}  // namespace tovrin::queries::opening
