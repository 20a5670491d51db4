// libFuzzer target: the packet decoder and the value-list decoder. Any input
// either loads or raises Error; what loads survives a second round trip
// unchanged and can be read, ordered and filtered.
#include <cstdint>
#include <cstdlib>

#include "platform/data/DataSet.h"
#include "platform/data/Packet.h"

using namespace tovrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  DataSet ds;
  try {
    ds.loadFromPacket(bytes);
  } catch (const Error&) {
    if (ds.active()) std::abort();  // a refused packet leaves the dataset as it was
  }
  if (ds.active()) {
    const QByteArray again = ds.toPacket();
    DataSet copy;
    copy.loadFromPacket(again);  // must not raise
    if (copy.toPacket() != again || copy.recordCount() != ds.recordCount()) std::abort();
    for (int r = 0; r < ds.recordCount() && r < 64; ++r)
      for (int f = 0; f < ds.fieldCount(); ++f) (void)ds.cellText(r, f);
    if (ds.fieldCount() > 0) {
      const QString first = ds.fieldDefs()[0].name;
      try {
        ds.sort({{first, true}});
        (void)ds.sum(first);
        (void)ds.min(first);
        ds.setFilter(QStringLiteral("[%1] is not null").arg(first));
        ds.setFiltered(true);
      } catch (const Error&) {
        // names with ']' cannot be written in a filter; that is fine
      }
    }
  }
  try {
    std::vector<Value> values = decodeValues(bytes);
    if (decodeValues(encodeValues(values)) != values) {
      // NaN doubles compare unequal to themselves; anything else is a fault
      bool nan = false;
      for (const Value& v : values) nan = nan || (v.kind() == Value::Kind::Double && v.toDouble() != v.toDouble());
      if (!nan) std::abort();
    }
  } catch (const Error&) {
  }
  return 0;
}
