#pragma once
// The store of the analytic reports' tests and the fixture's reading of it
// (tests/reports/fixture/analytics.py): March 2024 on accounts 1 (store),
// 2 (shop) and 3 (cash); two organisations; a client two groups deep (1005
// under the client 1004 under group 102), one whose group the directory
// does not know (1009); opening debts of all organisations and of
// organisation 1, one of them a group already reached by a client's debt;
// receipts, sales invoices (one on the start date, one on the end date, one
// before the period, one without lines), a revaluation, transfers at changed
// prices with rate 2, production and money operations of kinds 1 and 3.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "common/KlientFixture.h"
#include "db/DataMod.h"
#include "reports/ReportsFixture.h"
#include "reports/stock/TurnoverTestUtil.h"
#include "support/SqlFixture.h"
#include "service/InitBaz.h"
#include "store/FileTable.h"

namespace lmw::test {

inline const char* const kAnalyticsStore = R"({
  "whole": true, "ks": 3,
  "clients": {"1001": [101, "Альфа"], "1002": [101, "Бета"], "1004": [102, "Гамма"], "1005": [1004, "Дочерний"],
              "1020": [103, "Поставщик"]},
  "names": {"1": "Склад", "2": "Магазин", "3": "Касса", "101": "Покупатели", "102": "Опт", "103": "Поставщики",
            "1009": "Без группы"},
  "opening": [{"model": 5001, "name": "Товар", "s": 2, "z_c": 8, "p_c": 10, "sek": 1, "kol": {"1": 10}},
              {"model": 5002, "name": "Набор", "s": 3, "z_c": 5, "p_c": 6, "sek": 2, "kol": {"2": 4}}],
  "init_debts": {"1000": [{"kod": 1001, "sum": 50}, {"kod": 101, "sum": 7}, {"kod": 1009, "sum": 3}],
                 "1": [{"kod": 1001, "sum": 20}, {"kod": 1005, "sum": 11}]},
  "receipts": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 5, "m": 3, "g": 24, "k_p": 1020, "kurs": 2, "lines": [
      {"nn": 5001, "name": "Товар", "s": 2, "sek": 1, "kol": 10, "cz": 80, "cen": 100}]},
    {"n": 2, "f1": 1, "f2": 1, "h": 2, "d": 20, "m": 2, "g": 24, "k_p": 1020, "org_code": 1, "lines": [
      {"nn": 5003, "name": "Новинка", "s": 3, "sek": 2, "kol": 3, "cz": 5, "cen": 6}]},
    {"n": 3, "f1": 0, "f2": 1, "h": 1, "d": 6, "m": 3, "g": 24, "k_p": 1020, "lines": [
      {"nn": 5001, "name": "Товар", "kol": 99, "cz": 80, "cen": 100}]}
  ],
  "invoices": [
    {"n": 1, "h": 1, "d": 1, "m": 3, "g": 24, "kod": 1001, "kurs": 2, "lines": [
      {"nn": 5001, "name": "Товар", "s": 2, "sek": 1, "kol": 1, "cz": 80, "cen": 95, "czg": 100}]},
    {"n": 2, "h": 1, "d": 29, "m": 2, "g": 24, "kod": 1002, "org_code": 1, "lines": [
      {"nn": 5001, "name": "Товар", "s": 2, "sek": 1, "kol": 2, "cz": 80, "cen": 90, "czg": 90}]},
    {"n": 3, "h": 1, "d": 1, "m": 4, "g": 24, "kod": 1005, "lines": [
      {"nn": 5001, "name": "Товар", "s": 2, "sek": 1, "kol": 1, "cz": 80, "cen": 100, "czg": 100}]},
    {"n": 4, "h": 2, "d": 10, "m": 3, "g": 24, "kod": 1005, "org_code": 1, "lines": [
      {"nn": 5002, "name": "Набор", "s": 3, "sek": 2, "kol": 4, "cz": 5, "cen": 6, "czg": 7.5}]},
    {"n": 5, "h": 2, "d": 11, "m": 3, "g": 24, "kod": 1009, "lines": []}
  ],
  "revaluations": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 20, "m": 3, "g": 24, "k_p": 1020, "kurs": 2, "lines": [
      {"nn": 5001, "name": "Товар", "s": 2, "sek": 1, "kol": 10, "cz": 80, "cen": 100, "czg": 85, "sum": 105}]}
  ],
  "transfers": [
    {"n": 1, "f1": 1, "f2": 1, "hi": 1, "hp": 2, "d": 12, "m": 3, "g": 24, "kurs": 2, "lines": [
      {"nn": 5001, "name": "Товар", "s": 2, "sek": 1, "kol": 1, "cz": 80, "cen": 100, "czg": 110}]},
    {"n": 2, "f1": 1, "f2": 1, "hi": 2, "hp": 3, "d": 13, "m": 3, "g": 24, "kurs": 2, "lines": [
      {"nn": 5003, "name": "Новинка", "s": 3, "sek": 2, "kol": 1, "cz": 5, "cen": 6, "czg": 4}]}
  ],
  "works": [
    {"n": 1, "f1": 1, "f2": 1, "hi": 1, "hp": 1, "d": 14, "m": 3, "g": 24,
     "product": {"nn": 5004, "name": "Сборка", "s": 3, "kol": 1, "cz": 90, "cen": 120},
     "lines": [{"nn": 5001, "name": "Товар", "s": 2, "kol": 1, "cz": 80, "cen": 100, "czg": 100}]}
  ],
  "payments": [
    {"n": 1, "kodi": 1005, "kodp": 3, "sum": 60, "d": 15, "m": 3, "g": 24, "codeb": 3},
    {"n": 2, "kodi": 3, "kodp": 1020, "sum": 40, "d": 16, "m": 3, "g": 24, "codeb": 1, "org": 1},
    {"n": 3, "kodi": 1001, "kodp": 3, "sum": 30, "d": 20, "m": 2, "g": 24, "codeb": 1}
  ]
})";

// The directory of the store's names and groups.
struct AnalyticsNames : TableKlients {
  explicit AnalyticsNames(const char* store = kAnalyticsStore) { load(store); }
  // The groups as the fixture's conditions take them.
  QJsonObject clientsJson() const {
    QJsonObject o;
    for (auto it = groups.begin(); it != groups.end(); ++it) o[QString::number(it.key())] = it.value();
    return o;
  }
};

// The store written into the data folder; the description's path.
inline QString writeAnalyticsStore(const QTemporaryDir& dir, const char* store = kAnalyticsStore) {
  const QString path = dir.filePath(QStringLiteral("analytics.json"));
  writeFile(path, QByteArray(store));
  runFixture({reportFixture(QStringLiteral("store.py")), globals().DirBase, path});
  ForgetInitSumKS();
  return path;
}

inline QJsonDocument analyticsReference(const QString& report, const QString& desc, const QJsonObject& cond,
                                        const QStringList& more = {}) {
  return QJsonDocument::fromJson(runFixture(QStringList{reportFixture(QStringLiteral("reference.py")), report, desc,
                                                        QString::fromUtf8(QJsonDocument(cond).toJson(QJsonDocument::Compact))} +
                                            more));
}

// The report's text file against its golden in golden/ (LMW_UPDATE_GOLDEN
// writes the golden anew).
inline void expectAnalyticsGolden(const QString& file, const QString& name) {
  const QByteArray text = readFile(globals().DirTemp + QLatin1Char('/') + file);
  const QString golden = fixturePath(QStringLiteral("reports/analytics/golden/") + name);
  if (qEnvironmentVariableIsSet("LMW_UPDATE_GOLDEN")) writeFile(golden, text);
  EXPECT_EQ(text.toStdString(), readFile(golden).toStdString());
}

// The March conditions of the shared report conditions.
inline void setMarch2024() {
  TParamRec& p = reports::ParamRec();
  p.db = 1, p.mb = 3, p.gb = 24;
  p.de = 1, p.me = 4, p.ge = 24;
  p.h = -1;
  p.h_set.fill(0);
}

// The store written into the data folder and moved into the embedded
// database, with its documents' totals.
class AnalyticsSql : public SqlFixture {
 protected:
  std::unique_ptr<ReportEnv> env;
  QTemporaryDir dir;
  QString desc;
  void load(const char* store) {
    env = std::make_unique<ReportEnv>();
    globals().KSMax = 3;
    AssignFileNames();
    SqlFixture::SetUp();
    desc = writeAnalyticsStore(dir, store);
    // The fixture's own loader, apart from the program's store transfer.
    runFixture({reportFixture(QStringLiteral("loadsql.py")), db.params.path, db.params.user, db.params.password, desc});
  }
  void TearDown() override {
    DataMod().DisConnectDB();
    env.reset();
  }
};

}  // namespace lmw::test
