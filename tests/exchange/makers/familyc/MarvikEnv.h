#pragma once
// The Marvik report's store (marvik.json): the shared report fixture with
// 14 days of sales and receipts before 15.03.2024, a special account 5,
// additional prices on the lines, a client that names another in its third
// note; runs of the window's row and the reference's five files.
#include <QJsonArray>
#include <QJsonObject>

#include "exchange/makers/familyb/FamilyBEnv.h"
#include "exchange/makers/familyc/FamilyCSets.h"
#include "exchange/makers/familyc/FamilyCWindows.h"

namespace lmw::test {

inline QString marvikJson() { return fixturePath(QStringLiteral("exchange/makers/familyc/marvik.json")); }

inline void marvikGlobals() {
  maker::InstallFamilyCSets();  // the engine's runs reach the family's writers
  LoadGrupNameFile(fileTable().ttname.path, namedLists().TTNames);
  globals().BaseName = QStringLiteral("Б1");
}

struct MarvikEnv {
  MakerEnv maker{marvikJson()};
  MarvikEnv() { marvikGlobals(); }
  const QString& exp() const { return maker.exp; }
};

inline maker::MakerRun marvikRun(const QString& dir, const QString& special = QStringLiteral("5"),
                                 bool notF = false) {
  maker::MakerRun r;
  r.row = maker::FindMakerWindowC(QStringLiteral("TFormRepSaleMarvik"));
  r.component = QStringLiteral("FormRepSaleMarvik");
  r.settings.values[QStringLiteral("Dir")] = dir;
  r.settings.values[QStringLiteral("SekretSh")] = special;
  r.settings.values[QStringLiteral("OptGrup")] = QStringLiteral("112");
  r.settings.values[QStringLiteral("CBoxNotF")] = notF ? QStringLiteral("1") : QStringLiteral("0");
  r.settings.groups = {{1, true}, {2, true}, {3, false}};
  return r;
}

inline QJsonObject marvikArgs(const QString& mode, const QString& special = QStringLiteral("5"), bool notF = false) {
  return {{"date", QJsonArray{15, 3, 2024}}, {"groups", QJsonArray{1, 2}}, {"suffix", QStringLiteral("Б1")},
          {"mode", mode},                    {"special", special},         {"opt", QStringLiteral("112")},
          {"notf", notF}};
}

inline QMap<QString, QString> marvikReference(const QJsonObject& args) {
  const QByteArray out = runFixture({reportFixture(QStringLiteral("reference.py")), QStringLiteral("marvik"),
                                     marvikJson(), QString::fromUtf8(QJsonDocument(args).toJson(QJsonDocument::Compact))});
  QMap<QString, QString> m;
  const QJsonObject o = QJsonDocument::fromJson(out).object();
  for (auto it = o.begin(); it != o.end(); ++it)
    m[it.key()] = cp::fromCp1251(QByteArray::fromBase64(it.value().toString().toLatin1()));
  return m;
}

}  // namespace lmw::test
