// The cards a run keeps in database mode: the kind read in one statement
// gives each card as the card read alone does, byte for byte, and a run's
// statements do not grow with the clients it asks for.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <optional>
#include <thread>

#include "ClientsSqlFixture.h"
#include "clients/KlientDir.h"
#include "db/KlientColumns.h"
#include "db/dm/Clients.h"
#include "platform/fb/Query.h"

using namespace lmw;

namespace {

// A card with every column filled: texts at their field's length with
// quotes, semicolons and letters outside Latin, numbers of both signs.
Pk fullCard(int32_t kod, int seed) {
  Pk c = Pk::empty();
  int i = seed;
  for (const DocColumn<Pk>& col : klientColumns()) {
    ++i;
    if (col.conv == DocConv::Text) {
      QString t = QStringLiteral("Ёлка 'ООО \"Рога\"'; №%1 ").arg(i);
      while (t.size() < col.len) t += QStringLiteral("жЖ;'");
      col.setText(c, t.left(col.len));
    } else if (col.setNum) {
      double v = (i % 2 ? -1 : 1) * (i * 7 + seed);
      if (col.conv == DocConv::Flag) v = i % 2;
      if (col.conv == DocConv::Real) v = v / 8 + 0.125;
      if (col.conv == DocConv::Date) v = 45000 + i;
      col.setNum(c, v);
    }
  }
  c.setKod(kod);
  c.setHh(kod);
  c.setGrKod(105);
  return c;
}

// Each kind's cards as read alone, and as the read of the whole kind gives them.
std::map<int32_t, Pk> alone(int kind, const std::vector<int32_t>& codes) {
  std::map<int32_t, Pk> m;
  for (int32_t k : codes) {
    Pk r = Pk::empty();
    DataModClients().SelectOneKlient(kind, k, r);
    m.emplace(k, r);
  }
  return m;
}

std::map<int32_t, Pk> together(int kind) {
  std::map<int32_t, Pk> m;
  EXPECT_TRUE(DataModClients().SelectKlientCards(kind, [&](const Pk& c) { m.emplace(c.kod(), c); }));
  return m;
}

void expectSameBytes(const std::map<int32_t, Pk>& one, const std::map<int32_t, Pk>& all) {
  for (const auto& [kod, card] : one) {
    auto it = all.find(kod);
    ASSERT_NE(it, all.end()) << kod;
    EXPECT_EQ(std::memcmp(it->second.data(), card.data(), Pk::kSize), 0) << kod;
  }
}

}  // namespace

// A card of every field, then one of short texts, zeros and empty columns
// (a buffer kept from row to row would leave the long card's bytes behind
// the short texts), one whose stored texts are longer than the card's
// fields, and one whose columns are NULL.
TEST_F(KlientDirSql, TheKindReadAtOnceGivesEachCardAsItsReadAlone) {
  ASSERT_TRUE(dm->InsertKlient(2, fullCard(1004, 3), true)) << dm->lastError().toStdString();
  Pk shortCard = Pk::empty();
  shortCard.setKod(1005);
  shortCard.setName(QStringLiteral("Я"));
  shortCard.setGrKod(105);
  ASSERT_TRUE(dm->InsertKlient(2, shortCard, true));
  ASSERT_TRUE(dm->InsertKlient(2, fullCard(1006, 5), true));
  exec(QStringLiteral("UPDATE KLIENT SET KLIENT_NAME = '%1', KLIENT_TEL = '%2' WHERE KLIENT_TYPE_ID = 2 AND KLIENT_KOD = 1006")
           .arg(QString(250, QChar(0x0416)), QString(250, QLatin1Char('7'))));
  ASSERT_TRUE(dm->InsertKlient(2, fullCard(1007, 9), true));
  exec(QStringLiteral("UPDATE KLIENT SET KLIENT_NAME = NULL, KLIENT_DOGDATE = NULL, KLIENT_PSALE = NULL, "
                      "KLIENT_FLAGDAYR3 = NULL, KLIENT_EMAIL = '' WHERE KLIENT_TYPE_ID = 2 AND KLIENT_KOD = 1007"));
  ASSERT_TRUE(dm->InsertKlient(3, fullCard(107, 11), true));

  const std::map<int32_t, Pk> clients = alone(2, {1001, 1002, 1003, 1004, 1005, 1006, 1007});
  // What was stored, by hand: the texts cut to their fields, a date column
  // without a date the empty date.
  EXPECT_EQ(clients.at(1004).name().size(), 100);
  EXPECT_TRUE(clients.at(1004).name().startsWith(QStringLiteral("Ёлка 'ООО \"Рога\"'; №")));
  EXPECT_EQ(clients.at(1005).name(), QStringLiteral("Я"));
  EXPECT_EQ(clients.at(1005).adress(), QString());
  EXPECT_EQ(clients.at(1006).name(), QString(100, QChar(0x0416)));
  EXPECT_EQ(clients.at(1006).tel(), QString(20, QLatin1Char('7')));
  EXPECT_EQ(clients.at(1007).name(), QString());
  EXPECT_EQ(clients.at(1003).name(), QStringLiteral("ВАСИЛЬЕВ"));
  expectSameBytes(clients, together(2));
  expectSameBytes(alone(3, {101, 105, 107}), together(3));
  expectSameBytes(alone(1, {0, 1, 50, 100}), together(1));
}

// 3 clients, then 30: the run reads the first cards alone and then the
// kind at once; asked again, each card comes from what was read. The cards
// are those read alone.
TEST_F(KlientDirSqlLoaded, ARunsStatementsDoNotGrowWithItsClients) {
  const auto run = [&](int32_t last) {
    std::vector<int32_t> codes;
    for (int32_t k = 1001; k <= last; ++k) codes.push_back(k);
    codes.push_back(101);
    codes.push_back(1001);  // asked twice
    const std::map<int32_t, Pk> one = alone(2, codes);
    const std::map<int32_t, Pk> gr = alone(3, {101});
    const long long before = fb::Query::statementsRun();
    KlientCardsKept kept;
    for (int pass = 0; pass < 2; ++pass)
      for (int32_t k : codes) {
        const Pk c = dir.AttrKS(k);
        const Pk& want = k == 101 ? gr.at(101) : one.at(k);
        EXPECT_EQ(std::memcmp(c.data(), want.data(), Pk::kSize), 0) << k;
      }
    return fb::Query::statementsRun() - before;
  };
  dir.AttrKS(1001);  // attached
  // Two clients alone, then the clients at once; the group alone.
  EXPECT_EQ(run(1003), 4);
  for (int32_t k = 1004; k <= 1030; ++k) {
    Pk c = fullCard(k, k);
    ASSERT_TRUE(dm->InsertKlient(2, c, true));
  }
  dir.StGBufKlSetData();
  EXPECT_EQ(run(1030), 4);
}

// Without the scope each card is read; in it, a card added by another
// workstation meanwhile, or one missing, is read alone each time it is
// asked; a card this workstation writes is read fresh; a scope inside
// another leaves the outer one's cards; another thread reads its own.
TEST_F(KlientDirSqlLoaded, WhatTheKeptCardsDoNotHold) {
  dir.AttrKS(1001);
  const auto statements = [](const std::function<void()>& f) {
    const long long before = fb::Query::statementsRun();
    f();
    return fb::Query::statementsRun() - before;
  };
  EXPECT_EQ(statements([&] { dir.AttrKS(1001), dir.AttrKS(1001); }), 2);
  KlientCardsKept kept;
  EXPECT_EQ(statements([&] { dir.AttrKS(1001), dir.AttrKS(1002), dir.AttrKS(1003), dir.AttrKS(1002); }), 3);
  {
    KlientCardsKept inner;
    EXPECT_EQ(statements([&] { dir.AttrKS(1003); }), 0);
  }
  EXPECT_EQ(statements([&] { dir.AttrKS(1003), dir.AttrKS(1001); }), 0);
  // Another workstation's new client.
  exec(QStringLiteral("INSERT INTO KLIENT (KLIENT_TYPE_ID, KLIENT_KOD, KLIENT_HH, KLIENT_NAME, KLIENT_GRKOD) "
                      "VALUES (2, 1004, 1004, 'НОВЫЙ', 105)"));
  EXPECT_EQ(statements([&] { EXPECT_EQ(dir.AttrKS(1004).name(), QStringLiteral("НОВЫЙ")); }), 1);
  EXPECT_EQ(dir.AttrKS(1004).name(), QStringLiteral("НОВЫЙ"));
  EXPECT_EQ(statements([&] { dir.AttrKS(1004); }), 0);
  // A code no card has: an empty card, looked for each time.
  EXPECT_EQ(dir.AttrKS(1777).kod(), -1);
  EXPECT_GE(statements([&] { dir.AttrKS(1777); }), 1);
  // This workstation's change is seen at once.
  Pk changed = dir.AttrKS(1002);
  changed.setAdress(QStringLiteral("ул. Новая, 1"));
  dm->UpdateKlient(2, changed);
  EXPECT_EQ(dir.AttrKS(1002).adress(), QStringLiteral("ул. Новая, 1"));
  // Another thread keeps nothing of this one's.
  long long elsewhere = 0;
  std::thread t([&] { elsewhere = statements([&] { dir.AttrKS(1003); }); });
  t.join();
  EXPECT_EQ(elsewhere, 1);
}

// A directory not loaded tells no size: a run of a few clients reads each
// card alone rather than every card of the kind after its second.
TEST_F(KlientDirSql, ARunOnADirectoryNotLoadedReadsItsFewCardsAlone) {
  for (int32_t k = 1004; k <= 1008; ++k) {
    Pk c = fullCard(k, k);
    ASSERT_TRUE(dm->InsertKlient(2, c, true));
  }
  TKlientDir dir;  // its buffers never loaded
  SetKlientDir(&dir);
  const std::map<int32_t, Pk> one = alone(2, {1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008});
  const long long before = fb::Query::statementsRun();
  {
    KlientCardsKept kept;
    for (const auto& [k, want] : one) EXPECT_EQ(std::memcmp(dir.AttrKS(k).data(), want.data(), Pk::kSize), 0) << k;
    for (const auto& [k, want] : one) dir.AttrKS(k);  // asked again: kept
  }
  EXPECT_EQ(fb::Query::statementsRun() - before, 8);
}
