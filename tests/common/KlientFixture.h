#pragma once
// A small counterparty table for the tests of the procedures that look
// names and groups up; installed for the lifetime of the object.
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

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
  // A report fixture's description: "clients" {code: [group, name]} and
  // "names" {code: name} of accounts and groups.
  void load(const char* store) {
    const QJsonObject d = QJsonDocument::fromJson(QByteArray(store)).object();
    const QJsonObject cl = d["clients"].toObject();
    for (auto it = cl.begin(); it != cl.end(); ++it) {
      const QJsonArray v = it.value().toArray();
      groups[it.key().toInt()] = v[0].toInt();
      names[it.key().toInt()] = v[1].toString();
    }
    const QJsonObject n = d["names"].toObject();
    for (auto it = n.begin(); it != n.end(); ++it) names[it.key().toInt()] = it.value().toString();
  }
};

}  // namespace lmw::test
