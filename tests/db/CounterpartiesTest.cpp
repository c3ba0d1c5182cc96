#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "ColumnFill.h"
#include "support/SqlFixture.h"
#include "common/StGCollect.h"
#include "db/KlientColumns.h"
#include "model/docs/AccElem.h"
#include "model/clients/RecGrupDolg.h"
#include "platform/fb/Query.h"

using namespace lmw;
using test::filled;
using test::hex;

class Counterparties : public test::SqlFixture {
 protected:
  Pk card(int kod, int gr = 0, const QString& name = QString()) {
    Pk p = filled(klientColumns());
    p.setKod(kod);
    p.setHh(kod);
    p.setGrKod(gr);
    if (!name.isEmpty()) p.setName(name);
    return p;
  }
  TInitOst debt(int kod, double r, double v = 0) {
    TInitOst o;
    o.setKod(kod);
    o.setSumOstR(r);
    o.setSumOstV(v);
    return o;
  }
};

TEST_F(Counterparties, CardReadsBackWholeAndADuplicateCodeIsRefused) {
  EXPECT_EQ(klientColumns().size() + 1, 78u);  // with the kind
  const Pk written = card(1001, 105);
  ASSERT_TRUE(dm->InsertKlient(2, written, true)) << dm->lastError().toStdString();
  Pk back;
  dm->SelectOneKlient(2, 1001, back);
  EXPECT_EQ(hex(back), hex(written));
  EXPECT_FALSE(dm->InsertKlient(2, card(1001), true));  // the code was taken meanwhile
  EXPECT_TRUE(dm->InsertKlient(3, card(1001), true));   // another kind may hold it
  EXPECT_EQ(dm->SelectKlName(2, 1001), written.name());
  EXPECT_TRUE(dm->TestExistsKl(2, 1001));
  EXPECT_FALSE(dm->TestExistsKl(2, 1002));
  globals().FlagSQL = false;  // file mode has every card
  EXPECT_TRUE(dm->TestExistsKl(2, 1002));
  globals().FlagSQL = true;
  EXPECT_EQ(dm->MaxKlientCode(2), 1001);
  EXPECT_EQ(dm->MaxKlientCode(4), 0);
  exec("UPDATE KLIENT SET KLIENT_INN = '123456789012345678901234567890'");
  dm->SelectOneKlient(2, 1001, back);
  EXPECT_EQ(back.inn().size(), 20);
}

TEST_F(Counterparties, ChangeOnAnotherWorkstationIsSeenAtOnce) {
  ASSERT_TRUE(dm->InsertKlient(2, card(1001, 0, QStringLiteral("Первый")), true));
  Pk kl;
  dm->SelectOneKlient(2, 1001, kl);  // the read transaction stays open after this
  const int64_t before = dm->GetVerKlient();
  EXPECT_GE(before, 1);
  TDataMod other;
  Pk changed = kl;
  changed.setName(QStringLiteral("Второй"));
  other.UpdateKlient(2, changed);
  EXPECT_GT(dm->GetVerKlient(), before);
  dm->SelectOneKlient(2, 1001, kl);
  EXPECT_EQ(kl.name(), QStringLiteral("Второй"));
}

TEST_F(Counterparties, MissingCardIsLoggedAndLeftAlone) {
  Pk kl = card(5000, 0, QStringLiteral("Как был"));
  dm->SelectOneKlient(2, 5000, kl);
  dm->SelectOneKlient(2, 5000, kl);
  EXPECT_EQ(kl.name(), QStringLiteral("Как был"));
  EXPECT_EQ(scalar("SELECT COUNT(*) || ' ' || MIN(INFO) || ' ' || MIN(DOP_INFO) FROM ULOG WHERE CODE = 3 AND DOP_CODE = 2"),
            QStringLiteral("2 5000 Ошибка при получении карточки клиента."));
}

// Cards of several kinds and codes read in turn, as a report reads them one
// after another: each comes back whole as its own, a missing one between
// them leaves the record as it was, and the names and tests by code agree.
TEST_F(Counterparties, CardsReadInTurnEachComeBackAsTheirOwn) {
  // Told apart by their kind, code and group (a name shorter than the
  // filler's would leave the filler's tail behind it in the record).
  const struct {
    int kind, kod, gr;
  } stored[] = {{2, 1001, 105}, {3, 1001, 11}, {2, 1002, 106}, {3, 105, 12}, {1, 7, 13}};
  std::map<std::pair<int, int>, Pk> written;
  for (const auto& c : stored) {
    const Pk p = card(c.kod, c.gr);
    ASSERT_TRUE(dm->InsertKlient(c.kind, p, true)) << c.kind << " " << c.kod;
    written[{c.kind, c.kod}] = p;
  }
  const std::pair<int, int> reads[] = {{2, 1001}, {3, 1001}, {2, 1002}, {2, 5000}, {3, 105}, {1, 7}, {2, 1001}, {3, 1001}};
  for (const auto& [kind, kod] : reads) {
    SCOPED_TRACE(std::to_string(kind) + " " + std::to_string(kod));
    const auto it = written.find({kind, kod});
    Pk back = card(9999, 0, QStringLiteral("Как был"));
    dm->SelectOneKlient(kind, kod, back);
    EXPECT_EQ(dm->TestExistsKl(kind, kod), it != written.end());
    if (it == written.end()) {
      EXPECT_EQ(back.name(), QStringLiteral("Как был"));
      EXPECT_EQ(dm->SelectKlName(kind, kod), QString());
    } else {
      EXPECT_EQ(hex(back), hex(it->second));
      EXPECT_EQ(dm->SelectKlName(kind, kod), it->second.name());
    }
  }
}

TEST_F(Counterparties, CodesAndNamesOfAKindAtOnceAsEachAlone) {
  const struct {
    int kind, kod;
    const char* name;
  } stored[] = {{2, 1001, "Ромашка"}, {3, 1001, "Группа 1001"}, {2, 1002, "Лютик"}, {3, 105, "Опт"}, {1, 7, "Касса"}};
  for (const auto& c : stored) ASSERT_TRUE(dm->InsertKlient(c.kind, card(c.kod, 0, QString::fromUtf8(c.name)), true));
  exec("INSERT INTO KLIENT (KLIENT_KOD, KLIENT_TYPE_ID, KLIENT_NAME) VALUES (NULL, 3, 'Без кода')");
  const struct {
    int kind;
    std::set<int32_t> codes;
    std::map<int32_t, QString> names;
  } cases[] = {
      {2, {1001, 1002}, {{1001, "Ромашка"}, {1002, "Лютик"}}},
      {3, {105, 1001}, {{105, "Опт"}, {1001, "Группа 1001"}}},
      {1, {7}, {{7, "Касса"}}},
      {4, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const long long before = fb::Query::statementsRun();
    EXPECT_EQ(dm->SelectKlCodes(c.kind), c.codes);
    EXPECT_EQ(dm->SelectKlNames(c.kind), c.names);
    EXPECT_EQ(fb::Query::statementsRun() - before, 2);
    for (const auto& [kod, name] : c.names) EXPECT_EQ(dm->SelectKlName(c.kind, kod), name);
  }
  globals().FlagSQL = false;  // file mode: no tables of its own
  EXPECT_TRUE(dm->SelectKlCodes(2).empty());
  EXPECT_TRUE(dm->SelectKlNames(2).empty());
}

// The groups' notes at once are each card's note as its own read gives it:
// a text past the card's 100 characters cut as the card cuts it, spaces
// kept, a card without a note empty, another kind's card left out.
TEST_F(Counterparties, SecondClassificationTextsOfAKindAtOnceAsEachCardAlone) {
  for (int kod : {101, 102, 103}) ASSERT_TRUE(dm->InsertKlient(3, card(kod), true));
  ASSERT_TRUE(dm->InsertKlient(2, card(1001), true));
  exec("UPDATE KLIENT SET KLIENT_OKKOD02 = ' Команда 1 ' WHERE KLIENT_KOD = 101");
  exec(QStringLiteral("UPDATE KLIENT SET KLIENT_OKKOD02 = '%1' WHERE KLIENT_KOD = 102").arg(QString(120, QChar(u'Ж'))));
  exec("UPDATE KLIENT SET KLIENT_OKKOD02 = NULL WHERE KLIENT_KOD = 103");
  exec("UPDATE KLIENT SET KLIENT_OKKOD02 = 'Клиент' WHERE KLIENT_KOD = 1001");
  const long long before = fb::Query::statementsRun();
  const std::map<int32_t, QString> notes = dm->SelectKlOkkod02s(3);
  EXPECT_EQ(fb::Query::statementsRun() - before, 1);
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_EQ(notes.at(101), QStringLiteral(" Команда 1 "));
  EXPECT_EQ(notes.at(102), QString(100, QChar(u'Ж')));
  for (int kod : {101, 102, 103}) {
    Pk alone;
    dm->SelectOneKlient(3, kod, alone);
    EXPECT_EQ(notes.at(kod), alone.okkod02()) << kod;
  }
}

TEST_F(Counterparties, GroupSettingsCodesAndAccountNames) {
  ASSERT_TRUE(dm->InsertKlient(2, card(1001, 105), true));
  ASSERT_TRUE(dm->InsertKlient(2, card(1002, 106), true));
  dm->DisConnectDB();
  dm->UpdateKlientLong(QStringLiteral("UserR"), -1, -1, 5);
  dm->UpdateKlientLong(QStringLiteral("UserR"), 1001, 105, 5);
  dm->UpdateKlientLong(QStringLiteral("userr"), -1, 105, 5);
  EXPECT_FALSE(dm->connected());
  dm->UpdateKlientLong(QStringLiteral("UserR"), -1, 105, 5);
  EXPECT_EQ(scalar("SELECT LIST(KLIENT_USERR) FROM (SELECT KLIENT_USERR FROM KLIENT ORDER BY KLIENT_KOD)"),
            QStringLiteral("5,%1").arg(card(1002).UserR()));

  EXPECT_EQ(dm->GetNewKlientCode(1), 0);
  // Past the cards stored without the generator, not on card 1001.
  EXPECT_EQ(dm->GetNewKlientCode(2), 1003);
  EXPECT_EQ(dm->GetNewGroupCode(), 101);
  ASSERT_TRUE(dm->InsertKlient(3, card(101), true));
  ASSERT_TRUE(dm->InsertKlient(3, card(103), true));
  EXPECT_EQ(dm->GetNewGroupCode(), 102);
  dm->DeleteGroupKlient(101);
  EXPECT_EQ(dm->GetNewGroupCode(), 101);

  Pk acc = card(3, 0, QStringLiteral("Склад"));
  acc.setDopName(QStringLiteral("  Основной "));
  ASSERT_TRUE(dm->InsertKlient(1, acc, true));
  ASSERT_TRUE(dm->InsertKlient(1, card(7, 0, QStringLiteral(" Касса ")), true));
  exec("UPDATE KLIENT SET KLIENT_DOPNAME = NULL WHERE KLIENT_TYPE_ID = 1 AND KLIENT_KOD = 7");
  ASSERT_TRUE(dm->InsertKlient(1, card(150), true));
  const auto names = dm->LoadShName(true);
  EXPECT_EQ(names[3], QStringLiteral("Основной"));
  EXPECT_EQ(names[7], QStringLiteral("Касса"));
  EXPECT_EQ(names[4], QStringLiteral("4"));
  EXPECT_TRUE(dm->LoadShName(false)[4].isEmpty());
}

// Cards that came in without the code generators (a transfer whose
// generator step never ran, a database made before the generators' start
// values): a new code is past the kind's largest, and clear of the accounts'
// and groups' low codes when the kind is empty.
TEST_F(Counterparties, NewCodesFollowTheLargestCodeWhenTheGeneratorIsBehind) {
  exec("SET GENERATOR K2_GEN TO 0");
  exec("SET GENERATOR K4_GEN TO 0");
  exec("SET GENERATOR K3_GEN TO 0");
  const struct {
    int kind;
    std::vector<int> codes;
    int expected;
  } cases[] = {
      {2, {1001, 1002, 1500}, 1501},
      {4, {101, 102}, 103},
      {3, {}, 101},
  };
  for (const auto& c : cases)
    for (int code : c.codes) ASSERT_TRUE(dm->InsertKlient(c.kind, card(code), true)) << code;
  ASSERT_TRUE(dm->InsertKlient(1, card(1), true));  // the account 1
  for (const auto& c : cases) EXPECT_EQ(dm->GetNewKlientCode(c.kind), c.expected) << "kind " << c.kind;
  // The generator now leads: codes follow it, one by one.
  EXPECT_EQ(dm->GetNewKlientCode(2), 1502);
  exec("SET GENERATOR K2_GEN TO 2000");
  EXPECT_EQ(dm->GetNewKlientCode(2), 2001);
  EXPECT_EQ(dm->errorCount(), 0) << dm->lastError().toStdString();
}

TEST_F(Counterparties, ListsOfOneKind) {
  ASSERT_TRUE(dm->InsertKlient(3, card(105), true));
  ASSERT_TRUE(dm->InsertKlient(3, card(950), true));
  ASSERT_TRUE(dm->InsertKlient(2, card(1003, 105), true));
  ASSERT_TRUE(dm->InsertKlient(2, card(1001, 105), true));
  TStGCollect groups;
  EXPECT_EQ(dm->SelectListKlient(3, groups, true, false), 950);
  ASSERT_EQ(groups.Count(), 2);
  EXPECT_TRUE(groups.As<TKlElemOpt>(0)->FGrup);
  EXPECT_FALSE(groups.As<TKlElemOpt>(1)->FGrup);  // beyond the group range
  TStGCollect clients;
  EXPECT_EQ(dm->SelectListKlient(2, clients, true, false), 1003);
  EXPECT_EQ(clients.As<TKlElemOpt>(0)->Kod, 1001);
  EXPECT_FALSE(clients.As<TKlElemOpt>(0)->FGrup);
  TStGCollect full;
  dm->SelectListKlient(2, full, true, true);
  EXPECT_EQ(full.As<TKlElem>(1)->kl.kod(), 1003);
  TStGCollect none;
  EXPECT_EQ(dm->SelectListKlient(4, none, false, false), 0);

  std::map<QString, TKlElem> byCode;
  dm->SelectListKlient(2, byCode);
  EXPECT_EQ(byCode.at("1003").kl.GrKod(), 105);

  dm->SelectListKlient(2, 1);
  ASSERT_EQ(dm->ListBufKl.size(), 2u);
  EXPECT_EQ(std::get<TKlElemMid>(dm->ListBufKl[1]).Kod, 1003);
  dm->SelectListKlient(3, 2);
  ASSERT_EQ(dm->ListBufKl.size(), 2u);
  EXPECT_EQ(std::get<TKlElem>(dm->ListBufKl[0]).kl.kod(), 105);
  dm->ClearListBufKl();
  EXPECT_TRUE(dm->ListBufKl.empty());
}

TEST_F(Counterparties, GroupDebtCountsOnlyCounterpartiesAndGroups) {
  ASSERT_TRUE(dm->InsertKlient(3, card(105), true));
  ASSERT_TRUE(dm->InsertKlient(4, card(105), true));  // organisation 5, code 105
  ASSERT_TRUE(dm->InsertKlient(2, card(1001, 105), true));
  ASSERT_TRUE(dm->InsertKlient(2, card(1002, 1001), true));  // under a counterparty
  dm->InsertInitDolg(1000, debt(105, 10), false);
  dm->InsertInitDolg(1000, debt(1001, 20), false);
  dm->InsertInitDolg(1000, debt(1002, 5, 10.25), false);
  dm->InsertInitDolg(1000, debt(1002, 7), false);
  dm->InsertInitDolg(7, debt(1001, 99), false);
  dm->CommitW();
  EXPECT_EQ(dm->GetInitDolgGrup(105, 1000), 30);  // the group's own row once
  EXPECT_EQ(dm->GetInitDolgGrup(1001, 1000), 32);
  EXPECT_EQ(dm->GetInitDolgGrup(4242, 1000), 0);
  EXPECT_EQ(dm->GetInitDolg(1002, 1000), 7);  // the last row read
  EXPECT_EQ(dm->GetInitDolgSet(1000, {"1002", "105"}), 22);
  EXPECT_EQ(dm->GetInitDolgSet(1000, {}), 0);

  std::map<QString, TRecBufDolg> firsts;
  dm->SelectInitDolg(1000, firsts);
  EXPECT_EQ(firsts.size(), 3u);
  std::vector<TInitOstElem> rows;
  dm->SelectInitDolg(1000, rows);
  ASSERT_EQ(rows.size(), 4u);
  double v = 0;
  for (const auto& e : rows) v += e.Rec.SumOstV();
  EXPECT_EQ(v, 10.25);
  TStGCollect grid;
  dm->SelectInitDolgInto(7, grid);
  EXPECT_EQ(grid.Count(), 1);
  fb::Query* q = dm->SelectInitDolg(7);
  ASSERT_NE(q, nullptr);
  q->open();
  EXPECT_EQ(q->asDouble("INIT_DOLG_SUM_R"), 99);
  q->close();
}

// The debts of a range of organisations read at once are what each
// organisation's own read gives: a doubled code keeps the same first row,
// an organisation outside the range is left out.
TEST_F(Counterparties, OrganisationsDebtsAtOnceAsEachAlone) {
  const struct {
    int org, kod;
    double sum;
  } rows[] = {{0, 1002, 5}, {0, 105, 10}, {0, 1002, 7}, {3, 1001, 20}, {25, 1003, 1}, {26, 1001, 99}, {3, 999, 4}};
  for (const auto& r : rows) dm->InsertInitDolg(r.org, debt(r.kod, r.sum), false);
  dm->CommitW();
  std::vector<std::map<QString, TRecBufDolg>> all;
  dm->SelectInitDolgOrgs(0, 25, all);
  ASSERT_EQ(all.size(), 26u);
  for (int org = 0; org <= 25; ++org) {
    std::map<QString, TRecBufDolg> alone;
    dm->SelectInitDolg(org, alone);
    ASSERT_EQ(all[size_t(org)].size(), alone.size()) << org;
    for (const auto& [key, d] : alone) {
      ASSERT_TRUE(all[size_t(org)].count(key)) << org << " " << key.toStdString();
      EXPECT_EQ(all[size_t(org)].at(key).Dolg, d.Dolg) << org << " " << key.toStdString();
    }
  }
  EXPECT_EQ(all[0].size(), 2u);
  EXPECT_EQ(all[0].at("1002").Dolg, 5);
  EXPECT_EQ(all[3].size(), 2u);
  EXPECT_EQ(all[3].at("1001").Dolg, 20);
  EXPECT_EQ(all[25].at("1003").Dolg, 1);
  EXPECT_TRUE(all[1].empty());
}

TEST_F(Counterparties, ReplacingAFirmsDebtsCanBeOneTransaction) {
  dm->InsertInitDolg(1000, debt(1001, 20), true);
  dm->DeleteInitDolg(1000, false);
  dm->InsertInitDolg(1000, debt(1001, 21), false);
  dm->RollBackW();  // the replacement failed: the old debts stay
  EXPECT_EQ(dm->GetInitDolg(1001, 1000), 20);
  dm->DeleteInitDolg(1000);
  EXPECT_EQ(dm->GetInitDolg(1001, 1000), 0);
}
