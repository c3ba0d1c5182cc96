/*
 * Runs a maker's sales report over one shared store and asks the fixture script for the files it
 * should have written. SaleLinesEnv serves the tests on store files and SaleLinesSqlFixture those
 * on the database; both set the period to 5–15 December 2026 and tick groups 1 and 2. Their run()
 * only prepares a MakerRun, so a test can still change its settings before running the report. The
 * period, ticked groups and clock are repeated as JSON in saleLinesArgs, and the two sides have to
 * change together.
 */
#pragma once
// The sales-line reports' store (salelines.json): the travel store with
// unit weights, packages and makers' codes on the lines, and a return of
// −2 at 10 (weight 0.5), a line of 2.4 and an unticked group in one
// invoice of a client whose name and address hold ";", "&", "<" and a line
// break. The reference is salelines.py through familyb.run.
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <algorithm>

#include "TravelEnv.h"

namespace lmw::test {

inline QString saleLinesJson() { return fixturePath(QStringLiteral("exchange/makers/familyb/salelines.json")); }

struct SaleLinesEnv {
  MakerEnv maker;
  SaleLinesEnv() : maker(saleLinesJson()) { TravelEnv::setPeriod(5, 12, 26, 15, 12, 26); }
  const QString& exp() const { return maker.exp; }
  maker::MakerRun run(const char* cls) const {
    maker::MakerRun r;
    r.row = maker::FindMakerWindowB(QString::fromLatin1(cls));
    // The component is the class name without its leading T: TFormRepSaleScvk gives
    // FormRepSaleScvk.
    r.component = QString::fromLatin1(cls).mid(1);
    r.settings.values[QStringLiteral("Dir")] = maker.exp;
    // Group 3 stays unticked so that a test can see its goods left out; saleLinesArgs names the
    // same groups, 1 and 2.
    r.settings.groups = {{1, true}, {2, true}, {3, false}};
    return r;
  }
  QString file(const QString& name) const { return exported(maker.exp, name); }
};

// The script prints one JSON object of file names and base64 contents, so the bytes survive
// whatever their code page. Output that is not a JSON object gives an empty map.
inline QMap<QString, QByteArray> saleLinesReference(const QJsonObject& args) {
  const QByteArray out = runFixture({reportFixture(QStringLiteral("reference.py")), QStringLiteral("makerb"),
                                     saleLinesJson(), QString::fromUtf8(QJsonDocument(args).toJson(QJsonDocument::Compact))});
  QMap<QString, QByteArray> m;
  const QJsonObject o = QJsonDocument::fromJson(out).object();
  for (auto it = o.begin(); it != o.end(); ++it) m[it.key()] = QByteArray::fromBase64(it.value().toString().toLatin1());
  return m;
}

// The short date format is read at the moment of the call, so a test that changes it does so
// before building the arguments.
inline QJsonObject saleLinesArgs(const char* set) {
  return {{QStringLiteral("set"), QString::fromLatin1(set)},
          {QStringLiteral("start"), QJsonArray{5, 12, 2026}},
          {QStringLiteral("date"), QJsonArray{15, 12, 2026}},
          {QStringLiteral("groups"), QJsonArray{1, 2}},
          {QStringLiteral("short"), globals().ShortDateFormat},
          {QStringLiteral("today"), QJsonArray{14, 12, 2026, 8, 5, 9}}};
}

// The same moment as "today" in saleLinesArgs, one day before the period ends.
inline QDateTime saleLinesNow() { return QDateTime(QDate(2026, 12, 14), QTime(8, 5, 9)); }

// The first line that differs, for a readable failure.
inline void expectSameLines(const QString& got, const QString& want) {
  const QStringList a = got.split(QStringLiteral("\r\n")), b = want.split(QStringLiteral("\r\n"));
  for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
    // The shorter text is padded with a marker, so a missing or extra line at the end shows up as
    // a difference too.
    const QString x = a.value(i, QStringLiteral("<none>")), y = b.value(i, QStringLiteral("<none>"));
    if (x != y) {
      ADD_FAILURE() << "line " << i + 1 << "\n got: " << x.toStdString() << "\nwant: " << y.toStdString();
      return;
    }
  }
}

// Whether xmllint finds the file well formed.
inline bool xmlWellFormed(const QString& path) {
  QProcess p;
  // When xmllint cannot be started or runs over 30 seconds, the answer is false, as for a
  // malformed file.
  p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
  return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

class SaleLinesSqlFixture : public MakerSqlFixture {
 protected:
  QString json() const override { return saleLinesJson(); }
  QJsonObject numbers;
  void SetUp() override {
    // The base set-up comes first: the query below needs its database.
    MakerSqlFixture::SetUp();
    TravelEnv::setPeriod(5, 12, 26, 15, 12, 26);
    const QString all = scalar(QStringLiteral(
        "SELECT LIST(CAST(NZ_DAT AS DATE) || '/' || NZ_KOD || '=' || NZ_N, ';') FROM NZ"));
    // An entry such as 2026-12-10/8=3 becomes the key 2026-12-10/8 with the value 3. The reference
    // gets these invoice numbers through sqlArgs.
    for (const QString& e : all.split(QLatin1Char(';'), Qt::SkipEmptyParts))
      numbers[e.section(QLatin1Char('='), 0, 0)] = e.section(QLatin1Char('='), 1).toInt();
  }
  QJsonObject sqlArgs(const char* set) const {
    QJsonObject a = saleLinesArgs(set);
    a[QStringLiteral("mode")] = QStringLiteral("sql");
    a[QStringLiteral("numbers")] = numbers;
    return a;
  }
  maker::MakerRun run(const char* cls) const {
    maker::MakerRun r;
    r.row = maker::FindMakerWindowB(QString::fromLatin1(cls));
    r.component = QString::fromLatin1(cls).mid(1);
    r.settings.values[QStringLiteral("Dir")] = env->exp;
    r.settings.groups = {{1, true}, {2, true}, {3, false}};
    return r;
  }
};

}  // namespace lmw::test
