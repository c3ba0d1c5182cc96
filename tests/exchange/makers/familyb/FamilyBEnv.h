#pragma once
// The family B manufacturer reports' store: the shared report fixture
// written from familyb.json (the manufacturer reports' environment), runs
// of a window's row and the fixture reference's files.
#include <QJsonArray>
#include <QJsonObject>

#include "base/text/CodePage.h"
#include "exchange/makers/engine/MakerTestEnv.h"
#include "exchange/makers/familyb/FamilyBWindows.h"
#include "store/FileTable.h"

namespace lmw::test {

inline QString familyBJson() { return fixturePath(QStringLiteral("exchange/makers/familyb/familyb.json")); }

struct FamilyBEnv {
  MakerEnv maker;
  explicit FamilyBEnv(const QString& json = familyBJson()) : maker(json) {
    LoadGrupNameFile(fileTable().ttname.path, namedLists().TTNames);
    Globals& g = globals();
    g.FirmName = QStringLiteral(" ООО Фирма ");
    g.FirmAdress = QStringLiteral("г. Тула\tцентр ");
    g.BaseName = QStringLiteral("Б1");
  }
  const QString& exp() const { return maker.exp; }
  // A run of the class's row with groups 1 and 2 ticked and the suffix.
  maker::MakerRun run(const char* cls, const QString& local = QStringLiteral("Л1")) const {
    maker::MakerRun r;
    r.row = maker::FindMakerWindowB(QString::fromLatin1(cls));
    r.component = QString::fromLatin1(cls).mid(1);
    r.settings.values[QStringLiteral("Dir")] = maker.exp;
    r.settings.values[QStringLiteral("LocalBaseName")] = local;
    r.settings.groups = {{1, true}, {2, true}, {3, false}};
    return r;
  }
};

// The fixture moved into the embedded database by the program's transfer.
// The database keeps one invoice of a number: the numbers it gave, by day
// and client ("yyyy-mm-dd/client"), tell the reference.
class FamilyBSqlFixture : public MakerSqlFixture {
 protected:
  QString json() const override { return familyBJson(); }
  QJsonObject numbers;
  void SetUp() override {
    MakerSqlFixture::SetUp();
    const QString all = scalar(QStringLiteral(
        "SELECT LIST(CAST(NZ_DAT AS DATE) || '/' || NZ_KOD || '=' || NZ_N, ';') FROM NZ"));
    for (const QString& e : all.split(QLatin1Char(';'), Qt::SkipEmptyParts))
      numbers[e.section(QLatin1Char('='), 0, 0)] = e.section(QLatin1Char('='), 1).toInt();
    ASSERT_GE(numbers.size(), 10) << all.toStdString();
  }
};

// The reference's files for Args: name to text.
inline QMap<QString, QString> familyBReference(const QJsonObject& args, const QString& json = familyBJson()) {
  const QByteArray out = runFixture({reportFixture(QStringLiteral("reference.py")), QStringLiteral("makerb"), json,
                                     QString::fromUtf8(QJsonDocument(args).toJson(QJsonDocument::Compact))});
  QMap<QString, QString> m;
  const QJsonObject o = QJsonDocument::fromJson(out).object();
  for (auto it = o.begin(); it != o.end(); ++it)
    m[it.key()] = cp::fromCp1251(QByteArray::fromBase64(it.value().toString().toLatin1()));
  return m;
}

inline QString exported(const QString& dir, const QString& name) {
  return cp::fromCp1251(readFile(dir + QLatin1Char('/') + name));
}

// Every reference file equals the written one, byte for byte (compared as
// text for a readable difference).
inline void expectFiles(const QString& dir, const QMap<QString, QString>& ref, int count) {
  ASSERT_EQ(ref.size(), count);
  for (auto it = ref.begin(); it != ref.end(); ++it) {
    SCOPED_TRACE(it.key().toStdString());
    const QString got = exported(dir, it.key());
    if (got == it.value()) continue;
    // The first line that differs, for a readable failure.
    const QStringList a = got.split(QStringLiteral("\r\n")), b = it.value().split(QStringLiteral("\r\n"));
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    ADD_FAILURE() << "line " << i + 1 << " of " << a.size() << " (reference " << b.size() << "):\n  written:   "
                  << (i < a.size() ? a[i] : QStringLiteral("<end>")).toStdString() << "\n  reference: "
                  << (i < b.size() ? b[i] : QStringLiteral("<end>")).toStdString();
  }
}

}  // namespace lmw::test
