#pragma once
// The principals' sets over the report fixture written from principal.json:
// runs of a family C row, the fixture reference's files (principal.py),
// readers of the files as a peer reads them.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "exchange/makers/engine/MakerTestEnv.h"
#include "exchange/makers/xml/XmlSetsTestEnv.h"
#include "exchange/makers/familyc/FamilyCWindows.h"

namespace lmw::test::principal {

inline QString principalJson() { return fixturePath(QStringLiteral("exchange/makers/familyc/principals/principal.json")); }

// A run of a family C row with groups 1 and 2 ticked.
inline maker::MakerRun run(const MakerEnv& e, const char* cls) {
  maker::MakerRun r;
  r.row = maker::FindMakerWindowC(QString::fromLatin1(cls));
  r.component = QString::fromLatin1(cls).mid(1);
  r.settings.values[QStringLiteral("Dir")] = e.exp;
  r.settings.groups = {{1, true}, {2, true}, {3, false}};
  return r;
}

// The reference's files: name to bytes.
inline QMap<QString, QByteArray> reference(const QJsonObject& args, const QString& json = principalJson()) {
  const QByteArray out = runFixture({reportFixture(QStringLiteral("reference.py")), QStringLiteral("principal"), json,
                                     QString::fromUtf8(QJsonDocument(args).toJson(QJsonDocument::Compact))});
  QMap<QString, QByteArray> m;
  const QJsonObject o = QJsonDocument::fromJson(out).object();
  for (auto it = o.begin(); it != o.end(); ++it) m[it.key()] = QByteArray::fromBase64(it.value().toString().toLatin1());
  return m;
}

// The entity of a file whose key has the value (the nth such), or none.
inline QJsonObject entityWith(const QJsonArray& rows, const QString& key, const QString& value, int nth = 0) {
  for (const QJsonValue& v : rows)
    if (v.toObject().value(key).toString() == value && nth-- == 0) return v.toObject();
  return {};
}

// The entities whose key has the value.
inline int countWith(const QJsonArray& rows, const QString& key, const QString& value) {
  int n = 0;
  for (const QJsonValue& v : rows) n += v.toObject().value(key).toString() == value ? 1 : 0;
  return n;
}

}  // namespace lmw::test::principal
