#pragma once
// A small counterparty table for the tests of the procedures that look
// names and groups up; installed for the lifetime of the object.
#include <QHash>

#include "model/clients/KlientLookup.h"

namespace lmw::test {

class TableKlients : public KlientSource {
 public:
  TableKlients() { setKlientSource(this); }
  ~TableKlients() override { setKlientSource(nullptr); }
  QString NameKS(int32_t code) const override { return names.value(code); }
  int32_t GrupKl(int32_t kod) const override { return groups.value(kod, -1); }
  QHash<int32_t, QString> names;
  QHash<int32_t, int32_t> groups;
};

}  // namespace lmw::test
