// The exchange with the archive warehouse: the window's default period and
// page, the file and database archiving of a client's and an account's
// operations into summaries against the archive account, the export of a
// group's operations, and the import that appends every time and refuses
// an archive of another format.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <functional>
#include <stdexcept>

#include "ServiceFixture.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "db/DataMod.h"
#include "db/upkeep/StoreSurgery.h"
#include "model/clients/KlientLookup.h"
#include "platform/sys/Clock.h"
#include "service/ArchiveExchange.h"
#include "service/ui/FormBRestore.h"
#include "service/ui/FormPortalArh.h"
#include "shell/menu/MainMenu.h"
#include "shell/WindowRegistry.h"
#include "store/NamedLists.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsLists.h"
#include "store/records/RecordsMoney.h"
#include "store/lock/FlatStoreLock.h"
#include "store/upgrade/UpgradeFlatStore.h"
#include "SqlStoreFixture.h"
#include "support/CountedGroups.h"
#include "support/StoreFixture.h"
#include "support/TestUtil.h"

namespace lmw {
namespace {

using namespace svctest;

// Clients 1050 and 1051 of group 106, client 1060 of group 107; accounts
// keep their codes as names.
class Directory final : public KlientSource {
 public:
  // The name is built from the code, so a test can foretell every label and summary name: account
  // 3 reads "Счет 3", client 1050 "Счет 1050".
  QString NameKS(int32_t code) const override { return QStringLiteral("Счет %1").arg(code); }
  // Every code but these three answers -1, so accounts 2 and 3 fall into no group and cannot be
  // picked up by a run for group 106.
  int32_t GrupKl(int32_t kod) const override { return kod == 1060 ? 107 : (kod == 1050 || kod == 1051) ? 106 : -1; }
};

// Builds one operation of 2026 that goes from kodI to kodP, with the same amount in both sum
// fields. The record number is left unset because it depends on the position in the journal;
// writeJournal fills it in.
TAccountRec op(int day, int month, int kodI, int kodP, double sum) {
  TAccountRec r;
  r.setD(static_cast<uint8_t>(day));
  r.setM(static_cast<uint8_t>(month));
  r.setG(26);
  r.setKodI(kodI);
  r.setKodP(kodP);
  r.setSum(sum);
  r.setSumB(sum);
  r.setComent(QStringLiteral("оплата"));
  return r;
}

// Runs the exchange on a store of flat files in a temporary folder. The journal from SetUp is the
// common starting point, and the expected sizes and sums in the tests are worked out from it.
class ArchiveFiles : public ::testing::Test {
 protected:
  test::StoreFolder folder{3};
  const FileTable& ft = fileTable();
  // The fixed clock decides the default period and the date in a summary's comment. In December
  // the month before last is October, hence the period from 1 October to 1 November.
  sys::ScopedManualTime now{QDateTime(QDate(2026, 12, 14), QTime(9, 0))};
  ScopedRecordingPresenter boxes;
  Directory dir;

  void SetUp() override {
    setKlientSource(&dir);
    globals().ArhivCodeKl = 3;
    // With the blank record 0 this makes seven records. Numbers 1 to 3 are client 1050's October
    // payments, 100 + 50 + 25 = 175; number 4 lies on the end date, number 5 belongs to group 107
    // and number 6 precedes the period.
    writeJournal({op(5, 10, 1050, 2, 100), op(20, 10, 1050, 2, 50), op(31, 10, 1050, 2, 25),
                  op(1, 11, 1050, 2, 9), op(31, 10, 1060, 2, 40), op(30, 9, 1051, 2, 7)});
  }
  // The source is a plain pointer to a member of this fixture, so it has to be withdrawn before
  // the fixture is destroyed.
  void TearDown() override { setKlientSource(nullptr); }
  // Replaces the whole journal. Record 0 is a blank one, and each operation is numbered with the
  // count before its append, which is its own position: the first gets 1, the second 2.
  void writeJournal(const std::vector<TAccountRec>& ops) {
    TypedFile<TAccountRec> j(ft.balans);
    j.rewrite();
    j.append(TAccountRec{});
    for (TAccountRec r : ops) {
      r.setN(static_cast<int32_t>(j.count()));
      j.append(r);
    }
  }
  // Reads every record including the blank record 0, so an index into the result equals the
  // record's position in the file and sizes count that record too.
  std::vector<TAccountRec> journal(const QString& path) {
    TypedFile<TAccountRec> j(path);
    j.open();
    return j.readMany(0, j.count());
  }
  // Sets up October as the period. The end date is exclusive: an operation of 31 October is taken,
  // one of 1 November is not. sel may be a client, a group or an account code, and All and Files
  // keep their defaults unless a test sets them.
  TPortalArhCore core(int sel) {
    TPortalArhCore c;
    c.ArhDir = folder.tmp.path() + "/sarhiv";
    c.datb = fromQDate(QDate(2026, 10, 1));
    c.date = fromQDate(QDate(2026, 11, 1));
    c.SelKl = sel;
    return c;
  }
};

TEST_F(ArchiveFiles, TheWindowOpensOnTheMonthBeforeLastFromItsMenuItem) {
  globals().UseArhiv = true;
  registerServiceWindows(shell::windowRegistry());
  bool seen = false;
  // The menu click below blocks while the modal window is open, so the checks are queued
  // beforehand and run inside the window's own event loop. The flag seen proves afterwards that
  // they ran, since a fatal assertion in here leaves only the lambda.
  QTimer::singleShot(0, [&] {
    auto* w = dynamic_cast<TFormPortalArh*>(QApplication::activeModalWidget());
    ASSERT_NE(w, nullptr);
    seen = true;
    EXPECT_EQ(w->windowTitle(), "Обмен данными с архивным складом.");
    EXPECT_EQ(w->DTPBegin->date(), QDate(2026, 10, 1));
    EXPECT_EQ(w->DTPEnd->date(), QDate(2026, 11, 1));
    EXPECT_TRUE(w->Pages->isTabVisible(0));
    EXPECT_FALSE(w->Pages->isTabVisible(1));
    EXPECT_EQ(w->EdCodeKl->text(), "106");
    EXPECT_EQ(w->LabArhivCodeKl->text(), "Архивный счет - (3) Счет 3");
    // Archiving client 1050 from the window.
    w->EdCodeKl->setText("1050");
    // The answer must be queued before the click, because the question is asked and answered while
    // click() is still running.
    boxes.rec.queueAnswer(MsgResult::Yes);
    w->ButRunArhiv->click();
    EXPECT_EQ(boxes.rec.journal.at(0).text,
              "Будет выполнена архивация счетов Счет 1050 за период с 01.10.2026 по 01.11.2026. Операция необратима. "
              "Продолжить ?");
    EXPECT_EQ(boxes.rec.journal.last().text, "Операция успешно завершена.");
    // Closing the window ends its event loop; without this menu.Click would not return.
    w->reject();
  });
  shell::TMainMenu menu(nullptr, shell::windowRegistry());
  menu.Click(QStringLiteral("MenuPortalArhiv"));
  ASSERT_TRUE(seen);
  // Seven records and one summary. Archived operations are not removed from the file, they only
  // change their number.
  EXPECT_EQ(journal(ft.balans.path).size(), 8u);  // one summary appended
}

TEST_F(ArchiveFiles, TheArchiveWarehouseShowsTheImportPageWhichRefusesAnotherFormat) {
  globals().UseArhiv = true;
  globals().IsArhiv = true;
  FormatVersionText() = "20150506";
  const QString ex = folder.tmp.path() + "/sarhiv";
  // All four folders have to exist, or the import would end for want of a folder before it
  // compares the format.
  for (const char* f : {"#DAT", "#COMMON", "#DOC", "#DB"}) QDir().mkpath(ex + "/" + f);
  // The folder's version differs from the one held in FormatVersionText, and that alone must make
  // the import refuse.
  test::writeFile(ex + "/#DAT/version.dat", "20990101\r\n");
  registerServiceWindows(shell::windowRegistry());
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* w = dynamic_cast<TFormPortalArh*>(QApplication::activeModalWidget());
    ASSERT_NE(w, nullptr);
    seen = true;
    // IsArhiv swaps the pages: the archiving page, shown in a working database, is hidden here and
    // the import page takes its place.
    EXPECT_FALSE(w->Pages->isTabVisible(0));
    EXPECT_TRUE(w->Pages->isTabVisible(1));
    w->EdMobDir->setText(ex);
    w->ButImport->click();
    ASSERT_FALSE(boxes.rec.journal.isEmpty());
    EXPECT_EQ(boxes.rec.journal.last().text, "Формат базы данных не совпадает. Требуется обновить программу.");
    EXPECT_EQ(boxes.rec.journal.last().caption, "Сообщение !");
    w->reject();
  });
  shell::TMainMenu menu(nullptr, shell::windowRegistry());
  menu.Click(QStringLiteral("MenuPortalArhiv"));
  ASSERT_TRUE(seen);
}

TEST_F(ArchiveFiles, AClientsPaymentsBecomeOneSummaryAgainstTheArchiveAccount) {
  const QByteArray before = test::readFile(ft.balans.path);
  core(1050).ArhivFile();
  const auto j = journal(ft.balans.path);
  ASSERT_EQ(j.size(), 8u);
  // An archived operation stays at its position with its number negated, so 1, 2 and 3 become -1,
  // -2 and -3.
  for (int i : {1, 2, 3}) EXPECT_EQ(j[i].n(), -i) << "archived";
  EXPECT_EQ(j[4].n(), 4);  // 01.11 lies past the period
  EXPECT_EQ(j[5].n(), 5);  // another client
  const TAccountRec& s = j[7];
  // The summary is appended at the end and takes its position as its number. It puts archive
  // account 3 in the place of client 1050 and keeps account 2 as the other side, so account 2's
  // balance does not move.
  EXPECT_EQ(s.n(), 7);
  EXPECT_EQ(s.KodI(), 3);
  EXPECT_EQ(s.NameI(), "Счет 3");
  EXPECT_EQ(s.KodP(), 2);
  EXPECT_DOUBLE_EQ(s.Sum(), 175);
  EXPECT_DOUBLE_EQ(s.SumB(), 175);
  // The summary is dated on the last day inside the period, one day before the exclusive end.
  EXPECT_EQ(QDate(2000 + s.g(), s.m(), s.d()), QDate(2026, 10, 31));
  EXPECT_EQ(s.Coment(), "Архивация счета 14.12.2026");
  // The journal as it was before the run is kept beside the new one, byte for byte.
  EXPECT_EQ(test::readFile(ft.balans.path + ".old"), before);
}

TEST_F(ArchiveFiles, AnArchivingStoppedAtAnyStepLeavesTheOldOrTheNewJournal) {
  const QByteArray before = test::readFile(ft.balans.path);
  core(1050).ArhivFile();
  // A complete run gives the pattern for the new journal. Comparing whole files works because the
  // clock stands still, so each run writes the same date into the summary.
  const QByteArray after = test::readFile(ft.balans.path);
  for (int stop = FileSetSwap::Synced; stop <= FileSetSwap::Done; ++stop) {
    test::writeFile(ft.balans.path, before);
    ASSERT_EQ(stoppedAt(stop, [&] { core(1050).ArhivFile(); }), 3) << stop;
    // The read lock is taken before the journal is looked at, since taking it finishes a set of
    // files whose replacement was interrupted. A stop at Synced still leaves the old journal; any
    // later stop must end in the new one.
    FlatStoreLocker lock(FlatLockRead);
    EXPECT_EQ(test::readFile(ft.balans.path), stop == FileSetSwap::Synced ? before : after) << stop;
  }
}

TEST_F(ArchiveFiles, AnImportStoppedAtAnyStepLeavesTheDirectoriesAndTheJournalTogether) {
  test::writeFile(globals().DirBase + "/dat/version.dat", "20150506\r\n");
  // 201 records of 46 bytes filled with one letter. The own lists carry 'a' and the folder's carry
  // 'b' further down, so the letter tells which file is in place.
  test::writeFile(globals().DirBase + "/dat/grname.dat", QByteArray(46 * 201, 'a'));
  FormatVersionText() = "20150506";
  TPortalArhCore c = core(106);
  c.RunExport();
  test::writeFile(c.sub("#DAT", "grname.dat"), QByteArray(46 * 201, 'b'));
  // Both snapshots are taken after the export and before the first import, so they are the state
  // each round starts from.
  const QByteArray oldJ = test::readFile(ft.balans.path), oldG = test::readFile(globals().DirBase + "/dat/grname.dat");
  ASSERT_EQ(c.RunImport(), TPortalArhCore::Import::Done);
  const QByteArray newJ = test::readFile(ft.balans.path), newG = test::readFile(globals().DirBase + "/dat/grname.dat");
  for (int stop = FileSetSwap::Synced; stop <= FileSetSwap::Done; ++stop) {
    // The import appends to the journal, so without putting the old one back each round would add
    // to the result of the round before and match neither snapshot.
    test::writeFile(ft.balans.path, oldJ);
    test::writeFile(globals().DirBase + "/dat/grname.dat", oldG);
    ASSERT_EQ(stoppedAt(stop, [&] { c.RunImport(); }), 3) << stop;
    FlatStoreLocker lock(FlatLockRead);
    // One flag decides for both files, so a new list beside an old journal, or the reverse, fails
    // the test.
    const bool old = stop == FileSetSwap::Synced;
    EXPECT_EQ(test::readFile(ft.balans.path), old ? oldJ : newJ) << stop;
    EXPECT_EQ(test::readFile(globals().DirBase + "/dat/grname.dat"), old ? oldG : newG) << stop;
  }
}

TEST_F(ArchiveFiles, TheExportOfAGroupTakesItsClientsOperationsOfThePeriod) {
  TPortalArhCore c = core(106);
  // With All off only group 106's operations are sent; with it on, below, 1060's operation of 31
  // October joins them and the count goes from three to four.
  c.All = false;
  c.Files = false;
  c.RunExport();
  for (const char* f : {"#DAT", "#COMMON", "#DOC", "#DB"}) EXPECT_TRUE(QDir(c.sub(f)).exists()) << f;
  const auto out = journal(c.sub("#DOC", "balans.dat"));
  ASSERT_EQ(out.size(), 3u);  // 1050's three of October; 1051's is of September
  // The exported file has no blank record at the front: its first operation is record 0 with
  // number 0, unlike the working journal.
  for (size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i].n(), int32_t(i));
  EXPECT_DOUBLE_EQ(out[2].Sum(), 25);
  c.All = true;
  c.RunExport();
  EXPECT_EQ(journal(c.sub("#DOC", "balans.dat")).size(), 4u);  // the export replaces the file
}

// Group 106's archiving and export ask a client's group once a run: a
// hundred more operations of 1060 (group 107) and 1051 (of September) take
// no look-up more and change nothing archived or sent.
TEST_F(ArchiveFiles, TheGroupIsAskedOnceAClientARun) {
  // The cases capture this list by reference, so the operations added by the last callback are in
  // the journal the next run writes.
  std::vector<TAccountRec> ops = {op(5, 10, 1050, 2, 100), op(20, 10, 1050, 2, 50), op(31, 10, 1060, 2, 40),
                                  op(30, 9, 1051, 2, 7)};
  // Keeps only archived rows and those touching account 3, and leaves record numbers out because
  // the added operations shift the summary's number. For the first list this gives 1050>2=100,
  // 1050>2=50 and the summary 3>2=150.
  const auto text = [](const std::vector<TAccountRec>& rows) {
    QStringList out;
    for (const TAccountRec& r : rows)
      if (r.n() < 0 || r.KodI() == 3 || r.KodP() == 3)
        out << QStringLiteral("%1>%2=%3").arg(r.KodI()).arg(r.KodP()).arg(r.Sum());
    return out.join(',');
  };
  struct Case {
    const char* report;
    std::function<QString()> run;
  };
  const Case cases[] = {
      {"archiving",
       [&] {
         writeJournal(ops);
         core(106).RunArchive();
         return text(journal(ft.balans.path));
       }},
      {"export",
       [&] {
         writeJournal(ops);
         TPortalArhCore c = core(106);
         c.All = false;
         c.Files = false;
         c.RunExport();
         QStringList out;
         for (const TAccountRec& r : journal(c.sub("#DOC", "balans.dat"))) out << QString::number(r.Sum());
         return out.join(',');
       }},
  };
  test::expectAskedOnceARun(cases, [&] {
    // The remainder by 28 keeps days within 1 to 28, which exist in both September and October.
    for (int i = 0; i < 100; ++i) ops.push_back(op(1 + i % 28, 10, 1060, 2, 1));
    for (int i = 0; i < 100; ++i) ops.push_back(op(1 + i % 28, 9, 1051, 2, 1));
  });
}

TEST_F(ArchiveFiles, TheImportAppendsEachTimeAndRefusesAnotherFormat) {
  test::writeFile(globals().DirBase + "/dat/version.dat", "20150506\r\n");
  test::writeFile(globals().DirBase + "/dat/grname.dat", QByteArray(46 * 201, 'a'));
  FormatVersionText() = "20150506";
  TPortalArhCore c = core(106);
  c.RunExport();  // a warehouse folder made by a working database
  test::writeFile(c.sub("#DAT", "grname.dat"), QByteArray(46 * 201, 'b'));
  // The own journal is cut down to one operation of December, so what the imports add can be
  // counted apart from it.
  writeJournal({op(1, 12, 1060, 2, 1)});
  boxes.rec.clear();
  ASSERT_EQ(c.RunImport(), TPortalArhCore::Import::Done);
  ASSERT_EQ(c.RunImport(), TPortalArhCore::Import::Done);
  const auto j = journal(ft.balans.path);
  ASSERT_EQ(j.size(), 2u + 2 * 4);  // the own record 0 and 1, then the four of October twice
  // Imported operations are numbered anew by their position: the four sent as 0 to 3 become 2 to 5
  // on the first import and 6 to 9 on the second.
  for (size_t i = 0; i < j.size(); ++i) EXPECT_EQ(j[i].n(), int32_t(i));
  EXPECT_EQ(test::readFile(globals().DirBase + "/dat/grname.dat"), QByteArray(46 * 201, 'b'));

  test::writeFile(c.sub("#DAT", "version.dat"), "20990101\r\n");
  // The folder now offers 'c'. The own file must still hold 'b' after the refusal, which shows
  // that the version is compared before anything is copied.
  test::writeFile(c.sub("#DAT", "grname.dat"), QByteArray(46 * 201, 'c'));
  EXPECT_EQ(c.RunImport(), TPortalArhCore::Import::OtherVersion);
  EXPECT_EQ(test::readFile(globals().DirBase + "/dat/grname.dat"), QByteArray(46 * 201, 'b'));
  // The version still differs here, so the answer NoFolder also shows that the folders are checked
  // first.
  QDir(c.sub("#DB")).removeRecursively();
  EXPECT_EQ(c.RunImport(), TPortalArhCore::Import::NoFolder);
}

// The same archiving and export on the database. The base fixture is set up first and taken down
// last, with the client source set and withdrawn in between.
class ArchiveSql : public svctest::SqlStoreFixture<3> {
 protected:
  sys::ScopedManualTime now{QDateTime(QDate(2026, 12, 14), QTime(9, 0))};
  Directory dir;
  void SetUp() override {
    svctest::SqlStoreFixture<3>::SetUp();
    setKlientSource(&dir);
    globals().ArhivCodeKl = 3;
  }
  void TearDown() override {
    setKlientSource(nullptr);
    svctest::SqlStoreFixture<3>::TearDown();
  }
  // A fatal assertion ends only this helper, not the test that calls it; the message carries the
  // database's own error.
  void insert(const TAccountRec& r) { ASSERT_GT(DataMod().InsertBalans(r, true), 0) << DataMod().lastError().toStdString(); }
  // No exchange folder is set because archiving in the database does not need one; the export test
  // adds its own.
  TPortalArhCore core(int sel) {
    TPortalArhCore c;
    c.datb = fromQDate(QDate(2026, 10, 1));
    c.date = fromQDate(QDate(2026, 11, 1));
    c.SelKl = sel;
    return c;
  }
};

TEST_F(ArchiveSql, AnAccountKeepsItsPeriodsBalanceAgainstTheArchive) {
  insert(op(5, 10, 1050, 2, 100));  // a receipt onto account 2
  insert(op(6, 10, 2, 1060, 30));   // a payment from it
  insert(op(1, 11, 2, 1060, 8));    // past the period
  // The other parties' operations are kept with account 3 in place of account 2: 1050>3=100 and
  // 3>1060=30. Account 2 then gets its balance of 100 - 30 = 70 back as a payment of -70 to
  // account 3, which leaves account 3 at 100 - 30 - 70 = 0.
  core(2).RunArchive();
  EXPECT_EQ(scalar("SELECT LIST(T, ';') FROM (SELECT BALANS_KODI || '>' || BALANS_KODP || '=' || "
                   "CAST(BALANS_SUM AS INTEGER) AS T FROM BALANS ORDER BY BALANS_KODI, BALANS_KODP, BALANS_SUM)"),
            "2>3=-70;2>1060=8;3>1060=30;1050>3=100");
  EXPECT_EQ(scalar("SELECT BALANS_COMENT FROM BALANS WHERE BALANS_KODI = 2 AND BALANS_KODP = 3"),
            "Архивация уч.счета 14.12.2026");
  // The two operations of October move to the old table; the one of 1 November stays where it was.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM BALANS_OLD"), "2");
  EXPECT_EQ(scalar("SELECT LIST(DISTINCT CAST(BALANS_DAT AS DATE)) FROM BALANS WHERE BALANS_KODP = 3 OR BALANS_KODI = 3"),
            "2026-10-31");
}

TEST_F(ArchiveSql, AnArchivingStoppedMidwayLeavesTheJournalAsItWas) {
  insert(op(5, 10, 1050, 2, 100));
  insert(op(6, 10, 2, 1060, 30));
  // The list of record ids is enough to notice a change: a deleted operation would drop out of it
  // and an inserted summary would join it.
  const QString before = scalar("SELECT LIST(BALANS_ID) FROM BALANS");
  for (int stopAt = 1; stopAt <= 4; ++stopAt) {
    int steps = 0;
    // The hook counts the steps of one run and throws at the chosen one. A run with fewer than
    // four steps would not throw in the last round and would fail there.
    dbsurgery::stepHook() = [&] {
      if (++steps == stopAt) throw std::runtime_error("stopped");
    };
    EXPECT_THROW(core(2).RunArchive(), std::runtime_error) << stopAt;
    EXPECT_EQ(scalar("SELECT LIST(BALANS_ID) FROM BALANS"), before) << stopAt;
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BALANS_OLD"), "0") << stopAt;
  }
  // The hook refers to a counter that went out of scope with the loop, so it must be cleared
  // before another step is run.
  dbsurgery::stepHook() = {};
}

TEST_F(ArchiveSql, AClientsArchivingHasNoBalancingOperation) {
  // The three payments collapse into a single 3>2=175. Unlike an account, the client receives no
  // record that carries its balance.
  for (double s : {100, 50, 25}) insert(op(10, 10, 1050, 2, s));
  core(1050).RunArchive();
  EXPECT_EQ(scalar("SELECT LIST(BALANS_KODI || '>' || BALANS_KODP || '=' || CAST(BALANS_SUM AS INTEGER)) FROM BALANS"),
            "3>2=175");
}

TEST_F(ArchiveSql, TheDatabaseSendsItsCardsListsAndTheGroupsOperations) {
  // Pairs of card kind and code. Kinds 1 and 4 are looked for in bz_pk.dat below, kinds 3 and 2 in
  // klient.dat.
  for (auto [kind, kod] : {std::pair{1, 2}, {4, 101}, {3, 106}, {2, 1050}, {2, 1060}}) {
    Pk card;
    card.setKod(kod);
    card.setName(QStringLiteral("Карточка %1").arg(kod));
    ASSERT_TRUE(DataMod().InsertKlient(kind, card, true)) << kod << DataMod().lastError().toStdString();
  }
  insert(op(5, 10, 1050, 2, 100));
  insert(op(6, 10, 1060, 2, 30));  // group 107: not sent
  insert(op(1, 11, 1050, 2, 8));   // past the period
  // The array counts from 0 while the exported file keeps record 0 apart, so element 2 comes out
  // as record 3, and the file's count is 201.
  namedLists().GrupNames[2].setName(QStringLiteral("Чай"));  // entry 3
  TPortalArhCore c = core(106);
  c.ArhDir = folder->tmp.path() + "/sarhiv";
  c.All = false;
  ScopedRecordingPresenter boxes;  // the store files a database lacks are told
  c.RunExport();
  TypedFile<TAccountRec> out(c.sub("#DOC", "balans.dat"));
  out.open();
  // A single record: of the three operations only 1050's of October passes both the group and the
  // period.
  ASSERT_EQ(out.count(), 1);
  EXPECT_DOUBLE_EQ(out.read(0).Sum(), 100);
  // Accounts and organisations at their codes, clients and groups after
  // the free positions up to 999.
  TypedFile<Pk> bz(c.sub("#DAT", "bz_pk.dat")), kl(c.sub("#COMMON", "klient.dat"));
  bz.open();
  kl.open();
  EXPECT_EQ(bz.read(2).kod(), 2);
  EXPECT_EQ(bz.read(101).kod(), 101);
  EXPECT_EQ(bz.read(101).hh(), 101);
  // Positions without a card are filled with code -1 and keep their own position in hh, so a card
  // can be read directly by its code.
  EXPECT_EQ(kl.read(500).kod(), -1);
  EXPECT_EQ(kl.read(500).hh(), 500);
  EXPECT_EQ(kl.read(106).kod(), 106);
  EXPECT_EQ(kl.read(1050).kod(), 1050);
  EXPECT_EQ(kl.read(1060).name(), "Карточка 1060");
  TypedFile<TGrupName> gr(c.sub("#DAT", "grname.dat"));
  gr.open();
  EXPECT_EQ(gr.count(), 201);
  EXPECT_EQ(gr.read(3).Name(), "Чай");
}

}  // namespace
}  // namespace lmw
