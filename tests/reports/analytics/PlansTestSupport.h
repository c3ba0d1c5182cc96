#pragma once
// The store of the plans' tests: clients of two groups with their managers,
// networks, channels and teams (one client under a parent client, one whose
// group the directory does not know), the sales of March 2024 with the
// months before it, and money operations; written to the data folder by the
// fixture's writer and, in SQL mode, into the embedded database.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <memory>

#include "clients/KlientDir.h"
#include "db/dm/Clients.h"
#include "reports/analytics/AnalyticsTestSupport.h"
#include "store/NamedLists.h"
#include "support/MappingFolder.h"
#include "support/SharedState.h"
#include "support/ScopedKlientDir.h"

namespace lmw::test {

inline const char* const kPlansStore = R"({
  "whole": true, "ks": 3,
  "client_groups": {
    "101": {"name": "Розница", "chan": 7, "okkod02": "Север"},
    "102": {"name": "Опт", "chan": 8, "chan2": 9, "okkod02": "Юг"}},
  "client_cards": {
    "1001": {"name": "Альфа", "gr": 101, "mcode": 1, "mcode2": 2, "net": 5, "bonus": 1},
    "1002": {"name": "Бета", "gr": 101, "mcode": 2, "mcode3": 3},
    "1003": {"name": "Вега", "gr": 102, "mcode": 1, "net": 5, "bonus": 1},
    "1234": {"name": "Гамма", "gr": 101, "mcode": 1, "chan": 9},
    "1300": {"name": "Дельта", "gr": 102, "mcode": 3},
    "1301": {"name": "Дельта-филиал", "gr": 1300, "mcode": 3},
    "1309": {"name": "Без группы", "gr": 150, "mcode": 1}},
  "invoices": [
    {"n": 1, "h": 1, "d": 1, "m": 3, "g": 24, "kod": 1001, "lines": [
      {"nn": 11, "name": "Чай", "s": 3, "kol": 2, "cz": 50, "czg": 60},
      {"nn": 12, "name": "Кофе", "s": 5, "kol": 1, "cz": 100, "czg": 130}]},
    {"n": 2, "h": 1, "d": 6, "m": 3, "g": 24, "kod": 1002, "lines": [
      {"nn": 11, "name": "Чай", "s": 3, "kol": 4, "cz": 50, "czg": 60}]},
    {"n": 3, "h": 1, "d": 10, "m": 3, "g": 24, "kod": 1003, "lines": [
      {"nn": 13, "name": "Сахар", "s": 7, "kol": 10, "cz": 20, "czg": 25}]},
    {"n": 4, "h": 1, "d": 12, "m": 3, "g": 24, "kod": 1234, "lines": [
      {"nn": 11, "name": "Чай", "s": 3, "kol": 1, "cz": 50, "czg": 60}]},
    {"n": 5, "h": 1, "d": 13, "m": 3, "g": 24, "kod": 1301, "lines": [
      {"nn": 11, "name": "Чай", "s": 3, "kol": 1, "cz": 150, "czg": 200}]},
    {"n": 6, "h": 1, "d": 14, "m": 3, "g": 24, "kod": 1300, "lines": [
      {"nn": 13, "name": "Сахар", "s": 7, "kol": 1, "cz": 150, "czg": 200.01}]},
    {"n": 7, "h": 1, "d": 15, "m": 3, "g": 24, "kod": 1309, "lines": [
      {"nn": 14, "name": "Соль", "s": 210, "kol": 3, "cz": 10, "czg": 12}]},
    {"n": 8, "h": 1, "d": 16, "m": 3, "g": 24, "kod": 1001, "f1": 0, "lines": [
      {"nn": 11, "name": "Чай", "s": 3, "kol": 100, "cz": 50, "czg": 60}]},
    {"n": 9, "h": 1, "d": 17, "m": 3, "g": 24, "kod": 1001, "f2": 0, "lines": [
      {"nn": 11, "name": "Чай", "s": 3, "kol": 100, "cz": 50, "czg": 60}]},
    {"n": 10, "h": 1, "d": 20, "m": 2, "g": 24, "kod": 1001, "lines": [
      {"nn": 11, "name": "Чай", "s": 3, "kol": 3, "cz": 50, "czg": 60}]},
    {"n": 11, "h": 1, "d": 5, "m": 11, "g": 23, "kod": 1003, "lines": [
      {"nn": 13, "name": "Сахар", "s": 7, "kol": 2, "cz": 20, "czg": 25}]},
    {"n": 12, "h": 1, "d": 5, "m": 10, "g": 23, "kod": 1003, "lines": [
      {"nn": 13, "name": "Сахар", "s": 7, "kol": 7, "cz": 20, "czg": 25}]},
    {"n": 13, "h": 1, "d": 9, "m": 1, "g": 24, "kod": 1003, "lines": [
      {"nn": 13, "name": "Сахар", "s": 7, "kol": 1, "cz": 20, "czg": 25}]},
    {"n": 14, "h": 1, "d": 20, "m": 3, "g": 24, "kod": 1003, "lines": [
      {"nn": 15, "name": "Мука", "s": 8, "kol": 5, "cz": 30, "czg": 27}]}
  ],
  "payments": [
    {"n": 1, "kodi": 1001, "kodp": 3, "sum": 500, "d": 4, "m": 3, "g": 24, "codeb": 3},
    {"n": 2, "kodi": 1003, "kodp": 3, "sum": 70, "d": 9, "m": 3, "g": 24, "codeb": 3},
    {"n": 3, "kodi": 1002, "kodp": 3, "sum": 40, "d": 9, "m": 2, "g": 24, "codeb": 3}
  ]
})";

// The goods clusters of the tests: groups 3 and 5 in cluster 1, 7 in 2,
// 8 in 3; cluster 4 is named and sells nothing.
inline void setPlanClusters() {
  NamedLists& l = namedLists();
  for (int c = 1; c <= 4; ++c) {
    l.ClusterNames[size_t(c - 1)].setKod(uint8_t(c));
    l.ClusterNames[size_t(c - 1)].setNom(c);
    l.ClusterNames[size_t(c - 1)].setName(QStringLiteral("Кластер %1").arg(c));
  }
  // The goods groups and managers the windows offer.
  for (int g : {3, 5, 7, 8}) {
    l.GrupNames[size_t(g - 1)].setKod(uint8_t(g));
    l.GrupNames[size_t(g - 1)].setNom(g);
    l.GrupNames[size_t(g - 1)].setName(QStringLiteral("Группа %1").arg(g));
  }
  for (int m = 1; m <= 3; ++m) {
    l.ManagerNames[size_t(m - 1)].setKod(uint8_t(m));
    l.ManagerNames[size_t(m - 1)].setNom(m);
    l.ManagerNames[size_t(m - 1)].setName(QStringLiteral("Менеджер %1").arg(m));
  }
  l.ClusterOfGrup.fill(0);
  l.ClusterOfGrup[2] = 1;
  l.ClusterOfGrup[4] = 1;
  l.ClusterOfGrup[6] = 2;
  l.ClusterOfGrup[7] = 3;
}

// The directory of the data folder or of the database, installed for the test.
struct PlanDirectory {
  TKlientDir dir;
  PlanDirectory() {
    SetKlientDir(&dir);
    dir.Init();
  }
  ~PlanDirectory() { test::uninstallKlientDir(); }
};

// The store's clients as KLIENT rows (groups of kind 3, clients of kind 2).
inline void insertPlanClients(const char* store) {
  const QJsonObject d = QJsonDocument::fromJson(QByteArray(store)).object();
  auto card = [](int kod, const QJsonObject& c) {
    Pk p;
    p.setKod(kod);
    p.setName(c.value("name").toString());
    const int gr = c.value("gr").toInt();
    p.setHh(gr);
    p.setGrKod(gr);
    p.set_GrKod(int16_t(gr));
    p.setMCode(c.value("mcode").toInt());
    p.setMCode2(c.value("mcode2").toInt());
    p.setMCode3(c.value("mcode3").toInt());
    p.setCodeNet(c.value("net").toInt());
    p.setCodeChan(c.value("chan").toInt());
    p.setCodeChan2(c.value("chan2").toInt());
    p.setOkkod02(c.value("okkod02").toString());
    p.setFlagBon(c.value("bonus").toInt() != 0);
    return p;
  };
  const QJsonObject groups = d.value("client_groups").toObject();
  for (auto it = groups.begin(); it != groups.end(); ++it)
    DataModClients().InsertKlient(3, card(it.key().toInt(), it.value().toObject()), true);
  const QJsonObject cards = d.value("client_cards").toObject();
  for (auto it = cards.begin(); it != cards.end(); ++it)
    DataModClients().InsertKlient(2, card(it.key().toInt(), it.value().toObject()), true);
}

inline QJsonDocument planReference(const QString& report, const QString& desc, const QJsonObject& cond) {
  return analyticsReference(report, desc, cond);
}

// The plan folders inside the data folder.
inline void setPlanFolders() {
  Globals& g = globals();
  g.SPlanDir = g.DirBase + QStringLiteral("/SPLAN");
  g.SPlan2Dir = g.DirBase + QStringLiteral("/SPLAN2");
  g.RevPlanDir = g.DirBase + QStringLiteral("/REVPLAN");
  g.RevPlan2Dir = g.DirBase + QStringLiteral("/REVPLAN2");
  g.RevPlan3Dir = g.DirBase + QStringLiteral("/REVPLAN3");
  for (const QString& d : {g.SPlanDir, g.SPlan2Dir, g.RevPlanDir, g.RevPlan2Dir, g.RevPlan3Dir}) QDir().mkpath(d);
}

// The store in the data folder (file mode) or in the embedded database,
// with the plan folders, the clusters and the client directory.
class PlansFileTest : public ::testing::Test {
 protected:
  ReportEnv env;
  // Where the program maps files: the plan fact's test of the kept mapping
  // runs even where the temporary folder is read instead.
  QTemporaryDir dir{test::mappingFolderTemplate()};
  QString desc;
  ScopedSharedLists keep;
  std::unique_ptr<PlanDirectory> kd;
  void SetUp() override {
    globals().KSMax = 3;
    AssignFileNames();
    desc = writeAnalyticsStore(dir, kPlansStore);
    setPlanFolders();
    setPlanClusters();
    kd = std::make_unique<PlanDirectory>();
  }
  void TearDown() override { kd.reset(); }
};

class PlansSqlTest : public AnalyticsSql {
 protected:
  ScopedSharedLists keep;
  std::unique_ptr<PlanDirectory> kd;
  void SetUp() override {
    load(kPlansStore);
    globals().FlagSQL = true;
    insertPlanClients(kPlansStore);
    setPlanFolders();
    setPlanClusters();
    kd = std::make_unique<PlanDirectory>();
  }
  void TearDown() override {
    kd.reset();
    globals().FlagSQL = false;
    AnalyticsSql::TearDown();
  }
};

}  // namespace lmw::test
