#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cstring>
#include <optional>
#include <set>
#include <string>

#include "ClientsFixture.h"
#include "clients/KlCondOnce.h"
#include "clients/KlientDir.h"
#include "model/clients/KlientCard.h"
#include "model/clients/KlientLookup.h"
#include "platform/fs/IoError.h"
#include "platform/sys/Clock.h"
#include "store/CardFiles.h"
#include "support/StoreFixture.h"
#include "store/TypedFile.h"
#include "store/lock/FlatStoreLock.h"
#include "support/TestUtil.h"
#include "support/ScopedKlientDir.h"
#include "support/WhereTheyLie.h"

using namespace lmw;


TEST_F(KlientDirFile, BuffersHoldTheRecordsOfTheirRanges) {
  EXPECT_EQ(dir.StGBufKl.Count(), 3);
  EXPECT_EQ(dir.StGBufSh.Count(), 101);
  EXPECT_EQ(dir.StGBufGr.Count(), 2);  // free slots (kod -1) are left out
  EXPECT_EQ(dir.StGBufOrg.Count(), 2);
  EXPECT_TRUE(dir.StGBufGr.As<TKlElemOpt>(0)->FGrup);
  EXPECT_FALSE(dir.StGBufKl.As<TKlElemOpt>(0)->FGrup);  // a client is never a group by itself
  EXPECT_EQ(dir.MaxKodKl(), 1003);
}

TEST_F(KlientDirFile, LookupsByCode) {
  EXPECT_EQ(dir.NameKS(77777), "Все");
  EXPECT_EQ(dir.NameKS(-2), "Учетные счета");
  EXPECT_EQ(dir.NameKS(850), "Все");
  EXPECT_EQ(dir.NameKS(1002), "ИВАНОВА");
  EXPECT_EQ(dir.NameKS(105), "Розница");
  EXPECT_EQ(dir.NameKS(1), "Банк");
  const Pk move = dir.AttrKS(-50);
  EXPECT_EQ(move.kod(), -1);
  EXPECT_EQ(move.name(), "Перемещение");
  for (int d = 0; d < 7; ++d) EXPECT_TRUE(move.FlagDayR(d));
  EXPECT_EQ(dir.AttrKS(1003).name(), "ВАСИЛЬЕВ");
  EXPECT_EQ(dir.AttrKS(1004).kod(), -1);  // not in the buffer: the cleared card
  EXPECT_EQ(dir.GrupKl(1003), 1001);
  EXPECT_EQ(dir.GrupKl(105), -1);
  // The table's first and last codes, the one past it, far codes both ways.
  for (const auto& [code, group] : std::vector<std::pair<int32_t, int32_t>>{
           {1001, 101}, {1003, 1001}, {1004, -1}, {77777, -1}, {1000, -1}, {-1, -1}, {INT32_MIN, -1}})
    EXPECT_EQ(dir.GrupKl(code), group) << code;
  SetKlientDir(&dir);
  EXPECT_EQ(GrupOfKl(105), -1);
  EXPECT_EQ(GrupOfKl(1003), 101);  // through the parent client
  EXPECT_EQ(NameKl(1001, true), "ИВАНОВ");
  EXPECT_EQ(dir.TestInGrup(1003, 101), 2);
  EXPECT_EQ(dir.TestInGrup(1003, 1001), 1);
  EXPECT_EQ(dir.TestInGrup(105, 105), 0);
  EXPECT_EQ(dir.TestInGrup(1001, 100), 0);
  EXPECT_FALSE(dir.FlagDayRKl(1001, 1));
  EXPECT_TRUE(dir.FlagDayRKl(1001, 7));
  EXPECT_TRUE(dir.FlagDayRKl(99999, 1));
  EXPECT_TRUE(dir.FlagDayRKl(1, 1));  // accounts are not served
  EXPECT_EQ(dir.DogDateKl(1001), 45000.0);
  EXPECT_EQ(toQDateTime(dir.DogDateKl(9999)), QDateTime(QDate(2034, 1, 1), QTime(10, 20, 30)));
  EXPECT_EQ(dir.KodKS(QStringLiteral("НИКТО")), 1002);
  EXPECT_EQ(dir.KodKS(QStringLiteral("ИВАНОВА")), 1002);
  EXPECT_EQ(dir.KodKS(QStringLiteral("иванов")), 1002);  // case-sensitive: not found
  EXPECT_EQ(dir.KodKS_UID(QStringLiteral(" U1003 ")), 1003);
  EXPECT_EQ(dir.InfoKS(1003, QStringLiteral("инн"), 1), dir.InfoKS(1003, QStringLiteral("ИНН"), 1));
  EXPECT_EQ(dir.InfoKS(1003, QStringLiteral("ИНН"), 3), "5001");  // blank DopInn: the main field
  EXPECT_EQ(dir.InfoKS(1003, QStringLiteral("ИНН"), 2), "");
  EXPECT_EQ(dir.InfoKS(1003, QStringLiteral("ЧТОТО"), 1), "");
  EXPECT_EQ(dir.FindKlOfBarCode(QStringLiteral("2000000000015")), 1001);
  EXPECT_EQ(dir.SelRec.name(), "ИВАНОВ");
  EXPECT_EQ(dir.FindKlOfBarCode(QStringLiteral("1003")), 1003);
  EXPECT_EQ(dir.FindKlOfBarCode(QStringLiteral("x")), -1);
  EXPECT_EQ(dir.SelRec.kod(), -1);
  test::uninstallKlientDir();
}

// Organisation 1 and client group 101 share code 101 in their own files: the
// program-wide organisation name must come from the organisations.
TEST_F(KlientDirFile, OrganisationNamesComeFromTheOrganisationsNotTheGroupsOfTheSameCode) {
  EXPECT_EQ(dir.NameKS(101), "Оптовики");
  EXPECT_EQ(NameOrg(1), "ООО Первая");
}

TEST_F(KlientDirFile, GroupListsMatchWholeCodesOnly) {
  SetKlientDir(&dir);
  struct Case {
    int kod;
    const char* list;
    bool in;
  } cases[] = {{1001, "101;105", true}, {1002, "10;1050", false}, {1002, "1;105", true}, {10, "101;105", false},
               {105, "101;105", true}};
  for (const Case& c : cases) EXPECT_EQ(TestKSGrupInList(c.kod, QString::fromUtf8(c.list)), c.in) << c.kod << c.list;
  EXPECT_TRUE(TestGrupInList(1001, QStringLiteral("105;101")));
  EXPECT_FALSE(TestGrupInList(1003, QStringLiteral("101")));  // its direct group is a client
  EXPECT_TRUE(TestTopGrupInList(1003, QStringLiteral("101")));
  MarkedKlList() = {QStringLiteral("1002")};
  EXPECT_TRUE(TestKlCondSel(1002, 101, true, true));
  EXPECT_FALSE(TestKlCondSel(1001, 101, true, true));  // marks alone decide
  EXPECT_TRUE(TestKlCondSel(1003, 101, true, false));
  EXPECT_FALSE(TestKlCondSel(1003, 101, false, false));
  EXPECT_TRUE(TestKlCondList(1002, 101, QString()));  // by the marks
  ExcludedKlList() = {QStringLiteral("105")};
  EXPECT_TRUE(TestKlListNot(1002, -1));
  EXPECT_FALSE(TestKlListNot(1001, -1));
  MarkedKlList().clear();
  ExcludedKlList().clear();
  test::uninstallKlientDir();
}

// The memo of a run answers as the asking it holds, for every code and
// condition, with and without an excluded list and marks: asked once or
// twice, and for a code equal to the condition (-1 among them).
TEST_F(KlientDirFile, TheRunsMemoAnswersAsItsCondition) {
  SetKlientDir(&dir);
  const int32_t codes[] = {-1, 0, 5, 101, 105, 1001, 1002, 1003, 5000};
  const int32_t conds[] = {-1, 5, 101, 105, 1001, 1002};
  struct State {
    const char* what;
    std::set<QString> excluded, marked;
  };
  const State states[] = {{"nothing excluded", {}, {}},
                          {"a group excluded", {QStringLiteral("105")}, {}},
                          {"a client excluded, one marked", {QStringLiteral("1003")}, {QStringLiteral("1001")}}};
  for (const State& st : states) {
    ExcludedKlList() = st.excluded;
    MarkedKlList() = st.marked;
    for (int32_t cond : conds) {
      const KlCondOnce group = KlCondOnce::group(cond), notIn = KlCondOnce::notInList(cond, 2);
      const KlCondOnce whole(cond, QString()), listed(cond, QStringLiteral("105"));
      for (int twice = 0; twice < 2; ++twice)
        for (int32_t kod : codes) {
          SCOPED_TRACE(std::string(st.what) + ", condition " + std::to_string(cond) + ", code " + std::to_string(kod));
          EXPECT_EQ(group(kod), TestKlGrup(kod, cond));
          EXPECT_EQ(notIn(kod), TestKlListNot(kod, cond));
          EXPECT_EQ(whole(kod), TestKlCondList(kod, cond, QString()));
          EXPECT_EQ(listed(kod), TestKlCondList(kod, cond, QStringLiteral("105")));
        }
    }
  }
  // The list forms, with a group, a client and a code below 1001 listed.
  for (const QString& list : {QString(), QStringLiteral("105;"), QStringLiteral("101;105"), QStringLiteral("5;1001;")}) {
    const KlCondOnce own = KlCondOnce::groupInList(list), top = KlCondOnce::topGroupInList(list, 2),
                     owns = KlCondOnce::ownGroupInList(list);
    for (int twice = 0; twice < 2; ++twice)
      for (int32_t kod : codes) {
        SCOPED_TRACE("list " + list.toStdString() + ", code " + std::to_string(kod));
        EXPECT_EQ(own(kod), TestGrupInList(kod, list));
        // The directory's own group of the code, as the list asks it.
        const QString inDir = QLatin1Char(';') + QString::number(dir.GrupKlDir(kod)) + QLatin1Char(';');
        EXPECT_EQ(own(kod), (QLatin1Char(';') + list + QLatin1Char(';')).contains(inDir));
        EXPECT_EQ(top(kod), TestTopGrupInList(kod, list));
        EXPECT_EQ(owns(kod), TestKSGrupInList(GrupKl(kod), list));
      }
  }
  ExcludedKlList().clear();
  MarkedKlList().clear();
  test::uninstallKlientDir();
}

TEST_F(KlientDirFile, FindKlOfInnPrefersTheNameAndElseTakesTheLast) {
  ASSERT_NE(dir.FindKlOfInn(QStringLiteral("7701"), QStringLiteral("нет")), nullptr);
  EXPECT_EQ(dir.FindKlOfInn(QStringLiteral("7701"), QStringLiteral("нет"))->Kod, 1002);
  EXPECT_EQ(dir.FindKlOfInn(QStringLiteral("7701"), QString())->Kod, 1002);
  EXPECT_EQ(dir.FindKlOfInn(QStringLiteral("7701"), QStringLiteral("иванов"))->Kod, 1001);
  EXPECT_EQ(dir.FindKlOfInn(QStringLiteral("0000"), QString()), nullptr);
}

TEST_F(KlientDirFile, CardCachesReadStorageOncePerMinute) {
  EXPECT_EQ(dir.AttrKSBuf(1001).name(), "ИВАНОВ");
  writeElsewhere(1001, QStringLiteral("СМИРНОВ"));
  dir.FlagWriteKl = true;  // even a stale buffer does not pass the cache
  time.clock.advanceMs(59000);
  EXPECT_EQ(dir.AttrKSBuf(1001).name(), "ИВАНОВ");
  time.clock.advanceMs(2000);
  EXPECT_EQ(dir.AttrKSBuf(1001).name(), "СМИРНОВ");
  EXPECT_EQ(dir.AttrOrg(1).name(), "ООО Первая");
  Pk org = ReadCard(fileTable().bz_pk, 101);
  org.setName(QStringLiteral("ООО Новая"));
  WriteCard(fileTable().bz_pk, org);
  EXPECT_EQ(dir.AttrOrg(1).name(), "ООО Первая");
  time.clock.advanceMs(61000);
  EXPECT_EQ(dir.AttrOrg(1).name(), "ООО Новая");
  EXPECT_EQ(dir.AttrOrg(5).kod(), -1);
  EXPECT_EQ(dir.OrgCount(), 2);
}

// A run that keeps the card files open between its cards gets the cards a
// read of each alone gets, byte for byte, and the same errors: a card cut
// off at the file's end, and a file gone before the run's first card. Made
// under the store's lock, the run copies its cards from the files' kept
// mappings: a second round of the cards reads no bytes of the files. So
// does a run under the lock inside one begun without it, and the outer run
// reads its cards as before once the inner one ends.
TEST_F(KlientDirFile, CardsFromTheKeptFilesAreTheCardsReadAlone) {
  const int32_t codes[] = {0, 1, 50, 100, 101, 105, 500, 1001, 1003, 1002, 1004, 99999, 1};
  std::vector<Pk> alone;
  for (int32_t k : codes) alone.push_back(dir.AttrKS(k));
  const auto sameCards = [&] {
    for (size_t i = 0; i < std::size(codes); ++i)
      EXPECT_EQ(std::memcmp(dir.AttrKS(codes[i]).data(), alone[i].data(), Pk::kSize), 0) << codes[i];
  };
  enum Run { Unlocked, Locked, LockedInsideUnlocked };
  for (const Run run : {Unlocked, Locked, LockedInsideUnlocked}) {
    SCOPED_TRACE(run == Unlocked ? "without the lock" : run == Locked ? "under the store's lock" : "inside a run without it");
    std::optional<KlientCardsKept> outer;
    if (run == LockedInsideUnlocked) outer.emplace(), sameCards();
    {
      std::optional<FlatStoreLocker> lock;
      if (run != Unlocked) lock.emplace(FlatLockRead);
      KlientCardsKept kept;
      KlientCardsKept inner;  // a nested run shares the files
      sameCards();
      const long long before = test::bytesReadSoFar();
      sameCards();
      if (run != Unlocked && before >= 0) {
        EXPECT_LT(test::bytesReadSoFar() - before, Pk::kSize) << "the cards read rather than looked at";
      }
    }
    sameCards();
  }
  auto failure = [&](bool kept, bool locked) {
    std::optional<FlatStoreLocker> lock;
    if (locked) lock.emplace(FlatLockRead);
    std::optional<KlientCardsKept> files;
    if (kept) files.emplace();
    try {
      dir.AttrKS(1003);
    } catch (const fs::IoError& e) {
      return QString::fromUtf8(e.what()) + QLatin1Char('|') + e.path();
    }
    return QStringLiteral("no error");
  };
  QFile cards(fileTable().klient.path);
  ASSERT_TRUE(cards.resize(qint64(1003) * Pk::kSize + 100));
  EXPECT_NE(failure(false, false), "no error");
  EXPECT_EQ(failure(true, false), failure(false, false));
  EXPECT_EQ(failure(true, true), failure(false, false));
  ASSERT_TRUE(cards.remove());
  EXPECT_NE(failure(false, false), "no error");
  EXPECT_EQ(failure(true, false), failure(false, false));
  EXPECT_EQ(failure(true, true), failure(false, false));
}

TEST_F(KlientDirFile, ARefreshSeesAnotherWritersChangeByFileTime) {
  writeElsewhere(1002, QStringLiteral("ПЕТРОВА"));
  EXPECT_EQ(dir.NameKS(1002), "ИВАНОВА");  // no refresh without a reason
  dir.ClearReadFlags();                    // what the timers do
  dir.StGBufKlSetData();
  EXPECT_EQ(dir.NameKS(1002), "ПЕТРОВА");
  globals().FlagNetWork = true;  // network mode asks every lookup for a refresh
  writeElsewhere(1002, QStringLiteral("СИДОРОВА"));
  dir.ClearReadFlags();
  EXPECT_EQ(dir.NameKS(1002), "СИДОРОВА");
}

// A group lookup reads its array straight only while nothing asks for a
// reload: another writer moves client 1002 to a new group before each step,
// and the lookup gives the group the step's refresh rule says.
TEST_F(KlientDirFile, AGroupLookupReloadsExactlyWhenTheBufferIsStale) {
  auto regroup = [](int32_t gr) {
    Pk c = ReadCard(fileTable().klient, 1002);
    c.setGrKod(gr);
    WriteCard(fileTable().klient, c);
  };
  ASSERT_EQ(dir.GrupKl(1002), 105);
  struct Step {
    const char* what;
    int32_t moved;
    std::function<void()> then;
    int32_t seen;
  };
  const Step steps[] = {
      {"no reason to reload", 102, [] {}, 105},
      {"this workstation's write", 103, [&] { dir.FlagWriteKl = true; }, 103},
      {"the flag the reload cleared", 104, [] {}, 103},
      {"the flag raised and lowered unread", 105, [&] { dir.FlagWriteKl = true, dir.FlagWriteKl = false; }, 103},
      {"all buffers marked", 106, [&] { dir.SetFlagWrite(); }, 106},
      {"the timers alone", 107, [&] { dir.ClearReadFlags(); }, 106},
      {"the timers on a network", 108, [&] { globals().FlagNetWork = true, dir.ClearReadFlags(); }, 108},
      {"a network, read flags kept", 109, [] {}, 108},
      {"back alone, stale", 110, [&] { globals().FlagNetWork = false, dir.FlagWriteKl = true; }, 110},
  };
  for (const Step& s : steps) {
    regroup(s.moved);
    s.then();
    EXPECT_EQ(dir.GrupKl(1002), s.seen) << s.what;
    EXPECT_EQ(dir.GrupKl(1001), 101) << s.what;
    EXPECT_EQ(dir.GrupKl(1004), -1) << s.what;  // past the table
  }
}

// A name lookup reads its index straight only while nothing asks for a
// reload, as the group lookup does: another writer renames client 1002
// before each step, and the lookup gives the name the step's refresh rule
// says; codes past the table, in a gap of it and outside the clients' range
// give what they gave.
TEST_F(KlientDirFile, ANameLookupReloadsExactlyWhenTheBufferIsStale) {
  ASSERT_EQ(dir.NameKS(1002), "ИВАНОВА");
  struct Step {
    const char* what;
    const char* renamed;
    std::function<void()> then;
    const char* seen;
  };
  const Step steps[] = {
      {"no reason to reload", "А", [] {}, "ИВАНОВА"},
      {"this workstation's write", "Б", [&] { dir.FlagWriteKl = true; }, "Б"},
      {"the flag the reload cleared", "В", [] {}, "Б"},
      {"the flag raised and lowered unread", "Г", [&] { dir.FlagWriteKl = true, dir.FlagWriteKl = false; }, "Б"},
      {"all buffers marked", "Д", [&] { dir.SetFlagWrite(); }, "Д"},
      {"the timers alone", "Е", [&] { dir.ClearReadFlags(); }, "Д"},
      {"the timers on a network", "Ж", [&] { globals().FlagNetWork = true, dir.ClearReadFlags(); }, "Ж"},
      {"a network, read flags kept", "З", [] {}, "Ж"},
      {"back alone, stale", "И", [&] { globals().FlagNetWork = false, dir.FlagWriteKl = true; }, "И"},
  };
  for (const Step& s : steps) {
    writeElsewhere(1002, QString::fromUtf8(s.renamed));
    s.then();
    EXPECT_EQ(dir.NameKS(1002), QString::fromUtf8(s.seen)) << s.what;
    EXPECT_EQ(dir.NameKS(1001), "ИВАНОВ") << s.what;
    EXPECT_EQ(dir.NameKS(1004), "Все") << s.what;  // past the table
  }
  // A card of code 1006 written in slot 1004: the codes between name no
  // one, the card's code its name, once this workstation's write is seen.
  Pk far = ReadCard(fileTable().klient, 1003);
  far.setKod(1006);
  far.setHh(1004);
  far.setName(QStringLiteral("ДАЛЬНИЙ"));
  WriteCard(fileTable().klient, far);
  dir.FlagWriteKl = true;
  for (const auto& [code, name] : std::vector<std::pair<int32_t, const char*>>{{1006, "ДАЛЬНИЙ"},
                                                                               {1005, "Все"},
                                                                               {1004, "Все"},
                                                                               {1007, "Все"},
                                                                               {1003, "ВАСИЛЬЕВ"},
                                                                               {1000, "Все"},
                                                                               {105, "Розница"},
                                                                               {1, "Банк"},
                                                                               {-2, "Учетные счета"},
                                                                               {-1, "Все"},
                                                                               {INT32_MIN, "Все"},
                                                                               {INT32_MAX, "Все"}})
    EXPECT_EQ(dir.NameKS(code), QString::fromUtf8(name)) << code;
}

TEST_F(KlientDirFile, SetFlagWriteReloadsAllButTheOrganisations) {
  dir.StGBufKl.FreeAll();
  dir.StGBufGr.FreeAll();
  dir.StGBufOrg.FreeAll();
  dir.SetFlagWrite();
  dir.StGBufKlSetData();
  dir.StGBufGrSetData();
  dir.StGBufOrgSetData();
  EXPECT_EQ(dir.StGBufKl.Count(), 3);
  EXPECT_EQ(dir.StGBufGr.Count(), 2);
  EXPECT_EQ(dir.StGBufOrg.Count(), 0);  // neither stale nor a new file time
}

// A load looks at the cards where the store's mapping holds them: a reload
// reads under half the card file, and read the ordinary way it makes the
// same items. Card 1001 + i carries its number in each field the item takes,
// the first card's fields and the last's.
TEST_F(KlientDirFile, ALoadLooksAtTheCardsWhereTheyLie) {
  constexpr int kCards = 1500;
  {
    TypedFile<Pk> f(fileTable().klient);
    f.open();
    for (int i = 0; i < kCards; ++i) {
      Pk c = Pk::empty();
      const int code = 1001 + i;
      c.setKod(code);
      c.setHh(code);
      c.setGrKod(101 + i % 7);
      c.setName(QStringLiteral("Клиент %1").arg(code));
      c.setInn(QString::number(7700000000LL + i));
      c.setUserR(i % 5);
      c.setMCode(i);
      c.setMCode5(2 * i);
      c.setUID(QStringLiteral("U%1").arg(code));
      c.setBarcode(QStringLiteral("46%1").arg(code));
      c.setTTCode(3 * i);
      c.setFlagDoc(i % 4);
      f.write(code, c);
    }
    f.close();
  }
  const std::string shown = test::expectLooksWhereTheyLie(QFileInfo(fileTable().klient.path).size(), [&] {
    dir.SetFlagWrite();
    dir.StGBufKlSetData();
    std::string s;
    for (int k = 0; k < dir.StGBufKl.Count(); ++k) {
      const TKlElemOpt& e = *dir.StGBufKl.As<TKlElemOpt>(k);
      s += QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|")
               .arg(e.Kod)
               .arg(e.Gr)
               .arg(e.Name, e.INN, e.UID, e.BarCode)
               .arg(e.MCode)
               .arg(e.MCode5)
               .arg(e.TTCode)
               .toStdString() +
           std::to_string(e.Right) + '|' + std::to_string(e.FlagDoc) + ';';
    }
    return s;
  });
  std::string due;
  for (int i = 0; i < kCards; ++i) {
    const int code = 1001 + i;
    due += std::to_string(code) + '|' + std::to_string(101 + i % 7) + "|Клиент " + std::to_string(code) + '|' +
           std::to_string(7700000000LL + i) + "|U" + std::to_string(code) + "|46" + std::to_string(code) + '|' +
           std::to_string(i) + '|' + std::to_string(2 * i) + '|' + std::to_string(3 * i) + '|' + std::to_string(i % 5) +
           '|' + std::to_string(i % 4) + ';';
  }
  EXPECT_EQ(shown.size(), due.size());
  EXPECT_TRUE(shown == due) << shown.substr(0, 200);
}

TEST_F(KlientDirFile, ClientTreeMarksParentClients) {
  globals().UseTreeK = true;
  dir.Init();
  EXPECT_TRUE(dir.StGBufKl.As<TKlElemOpt>(0)->FGrup);  // 1001 is the group of 1003
  EXPECT_FALSE(dir.StGBufKl.As<TKlElemOpt>(1)->FGrup);
  EXPECT_TRUE(dir.IsGrup(1001));
  EXPECT_FALSE(dir.IsGrup(1002));
  EXPECT_TRUE(dir.IsGrup(850));
}

TEST(KlElem, CompactItemToCardDropsBarcodeNoteAndInn) {
  Pk c = Pk::empty();
  c.setKod(1005);
  c.setHh(1005);
  c.setName(QStringLiteral("Клиент"));
  c.setBarcode(QStringLiteral("123"));
  c.setOkkod02(QStringLiteral("прим"));
  c.setInn(QStringLiteral("77"));
  c.setMCode4(4);
  c.setFlagDayR(2, false);
  const TKlElem e = TKlElem::Create02(TKlElemOpt::Create(c, true));
  EXPECT_EQ(e.kl.kod(), 1005);
  EXPECT_EQ(e.kl.name(), "Клиент");
  EXPECT_EQ(e.kl.MCode4(), 4);
  EXPECT_FALSE(e.kl.FlagDayR(2));
  EXPECT_EQ(e.kl.barcode(), "");
  EXPECT_EQ(e.kl.okkod02(), "");
  EXPECT_EQ(e.kl.inn(), "");
  EXPECT_FALSE(e.FGrup);
  EXPECT_EQ(TKlElem::CreateIt().kl.name(), "Итого :");
  EXPECT_EQ(TKlElem::CreateIt().kl.hh(), -1);
}
