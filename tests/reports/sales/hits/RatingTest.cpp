// The goods rating: the operator's temporary ranks after each printed
// structure, their merge into "\dat\rating.dat" (Windows-1251, the
// case-insensitive order, a name once), a first save on a new data folder,
// the emptying after its question; and two workstations: two saves at once
// leave every name once in a whole file, and a structure run waits for the
// other's invoice append and counts it whole. The other workstation is this
// test program again (tests/support/OtherStation.h).
#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include "base/text/CodePage.h"
#include "base/messages/MessageBox.h"
#include "reports/ReportsFixture.h"
#include "reports/framework/RepConditions.h"
#include "reports/sales/dynamics/DinamSale.h"
#include "reports/sales/hits/HitSale.h"
#include "reports/sales/hits/Rating.h"
#include "reports/sales/SalesTestSupport.h"
#include "reports/sales/hits/ui/FormHitSale.h"
#include "reports/stock/StockTestSupport.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/lock/FlatLockBackend.h"
#include "store/lock/FlatLockWait.h"
#include "store/lock/FlatStoreLock.h"
#include "support/OtherStation.h"
#include "reports/sales/structures/SaleA.h"

namespace lmw {
namespace {

using namespace reports;

const char* const kRatingStore = R"({
  "whole": true, "ks": 5,
  "invoices": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 6, "m": 3, "g": 24, "lines": [
      {"nn": 7001, "name": "Бумага__", "kol": 4, "cz": 2, "czg": 3},
      {"nn": 7003, "name": "Ручка", "kol": 1, "cz": 6, "czg": 10},
      {"nn": 7002, "name": "Ёлка", "kol": 1, "cz": 1, "czg": 1}]}
  ]
})";

QStringList sharedLines() {
  QFile f(fileTable().rating.path);
  if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("<none>")};
  return cp::fromCp1251(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

struct RatingEnv {
  test::SharedStockStore store{kRatingStore};
  RatingEnv() {
    globals().OperGrupRights.fill(0);
    globals().OperGrupRights[0] = 1;
    test::sheetOfMarchOnAccount1();
  }
};

TEST(Rating, TemporaryRanksMergeIntoTheSharedFile) {
  RatingEnv e;
  QFile::remove(fileTable().rating.path);
  THitSale s;
  s.Work();
  // The ranks in print order, names without their trailing underscores.
  QFile t(RatingTempPath());
  ASSERT_TRUE(t.open(QIODevice::ReadOnly));
  EXPECT_EQ(cp::fromCp1251(t.readAll()), QStringLiteral("Бумага;1;\r\nРучка;2;\r\nЁлка;3;\r\n"));
  t.close();
  EXPECT_TRUE(RatingTempPath().endsWith(QStringLiteral("/rating3.tmp")));
  // A new data folder has no rating yet: the first save makes it.
  SaveRating(RatingTempPath());
  EXPECT_EQ(sharedLines(), (QStringList{"Бумага;1;", "Ёлка;3;", "Ручка;2;"}));
  // Names of the shared file stay unless ranked anew; a name in another
  // letter case is the same name; a line without ";" ranks 0.
  test::writeFile(fileTable().rating.path,
                  cp::toCp1251(QStringLiteral("АРБУЗ;7;\r\nбумага;9;\r\nбумага;5;\r\nЖук\r\n")));
  WriteRatingTemp(RatingTempPath(), {QStringLiteral("Бумага"), QStringLiteral("Ручка"), QStringLiteral("Ручка")});
  SaveRating(RatingTempPath());
  EXPECT_EQ(sharedLines(), (QStringList{"АРБУЗ;7;", "бумага;1;", "Жук;0;", "Ручка;3;"}));
  SaveRating(RatingTempPath());  // again: the same ranks
  EXPECT_EQ(sharedLines(), (QStringList{"АРБУЗ;7;", "бумага;1;", "Жук;0;", "Ручка;3;"}));
  // Without the temporary file the save fails and the shared file stays.
  QFile::remove(RatingTempPath());
  EXPECT_THROW(SaveRating(RatingTempPath()), std::exception);
  EXPECT_EQ(sharedLines().size(), 4);
  EXPECT_FALSE(flatStoreLockHeld());
}

TEST(Rating, TheGridMenuSavesAndEmptiesAfterItsQuestion) {
  RatingEnv e;
  QFile::remove(fileTable().rating.path);
  TFormHitSale w;
  w.ButtonWork->click();
  e.store.env.boxes.rec.clear();
  w.MenuSaveRating->trigger();
  ASSERT_EQ(e.store.env.boxes.rec.journal.size(), 1);
  EXPECT_EQ(e.store.env.boxes.rec.journal[0].text, QStringLiteral("Операция успешно завершена."));
  EXPECT_EQ(sharedLines().size(), 3);
  // The question presets No: nothing is emptied.
  e.store.env.boxes.rec.clear();
  w.MenuDelRating->trigger();
  ASSERT_EQ(e.store.env.boxes.rec.journal.size(), 1);
  EXPECT_EQ(e.store.env.boxes.rec.journal[0].text, QStringLiteral("Продолжить удаление всех рейтингов ?"));
  EXPECT_EQ(e.store.env.boxes.rec.journal[0].defaultButton, MsgResult::No);
  EXPECT_EQ(sharedLines().size(), 3);
  e.store.env.boxes.rec.queueAnswer(MsgResult::Yes);
  test::CountingLock counting;
  setFlatStoreLockBackend(&counting);
  w.MenuDelRating->trigger();
  setFlatStoreLockBackend(nullptr);
  EXPECT_EQ(counting.taken, 1);  // emptied under the store's lock
  EXPECT_EQ(counting.held, 0);
  EXPECT_TRUE(QFile::exists(fileTable().rating.path));
  EXPECT_EQ(QFile(fileTable().rating.path).size(), 0);
  EXPECT_EQ(e.store.env.boxes.rec.journal.last().text, QStringLiteral("Операция успешно завершена."));
  // A save works on the emptied file.
  w.MenuSaveRating->trigger();
  EXPECT_EQ(sharedLines().size(), 3);
}

// A store file that cannot be read ends the runs with its error; the lock
// is given back and the progress window hidden.
TEST(Rating, FailedRunsGiveTheLockBack) {
  RatingEnv e;
  globals().RepSQLMode = false;
  QFile::remove(fileTable().nt_a.path);
  QFile::remove(fileTable().pt_a.path);
  test::CountingLock counting;
  setFlatStoreLockBackend(&counting);
  std::vector<int> stages;
  auto run = [&](auto& report) {
    stages.clear();
    report.progress = [&](int stage, int) { stages.push_back(stage); };
    EXPECT_THROW(report.Work(), std::exception);
    EXPECT_EQ(counting.held, 0);
    ASSERT_FALSE(stages.empty());
    EXPECT_EQ(stages.back(), -1);  // hidden
  };
  THitSale s;
  run(s);
  EXPECT_TRUE(s.StGRep.empty());
  THitSalePr pr;
  run(pr);
  TDinamSale d;
  run(d);
  TDinamPk pk;
  run(pk);
  setFlatStoreLockBackend(nullptr);
  EXPECT_GE(counting.taken, 4);
}

TEST(RatingTwoStations, TwoSavesAtOnceLeaveEveryNameOnce) {
  RatingEnv e;
  test::writeFile(fileTable().rating.path, cp::toCp1251(QStringLiteral("Старый;4;\r\n")));
  FlatStoreFileLock lock;
  setFlatStoreLockBackend(&lock);
  test::OtherStation other("LMW_RATING_FOLDER", globals().DirBase);
  {
    // While this workstation saves, the other's save waits for the lock.
    FlatStoreLocker hold(FlatLockWrite);
    ASSERT_NO_FATAL_FAILURE(other.startWaiting("DISABLED_RatingSaver"));
    WriteRatingTemp(RatingTempPath(), {QStringLiteral("Общий"), QStringLiteral("Свой")});
    SaveRating(RatingTempPath());
    ASSERT_NO_FATAL_FAILURE(other.keptWaiting("saved"));
  }
  ASSERT_NO_FATAL_FAILURE(other.finishes("saved"));
  setFlatStoreLockBackend(nullptr);
  // Both saves are in, each name once, the later rank of the shared name.
  EXPECT_EQ(sharedLines(), (QStringList{"Общий;5;", "Прочее 1;1;", "Прочее 2;2;", "Прочее 3;3;", "Прочее 4;4;",
                                        "Свой;2;", "Старый;4;", "Чужой;6;"}));
}

TEST(DISABLED_RatingSaver, SavesItsRanks) {
  test::OtherStationSide side("LMW_RATING_FOLDER", 5);
  ASSERT_TRUE(side.ok());
  globals().CurOperCode = 8;
  globals().DirTemp = globals().DirBase + QStringLiteral("/other-temp");
  QDir().mkpath(globals().DirTemp);
  QStringList names;
  for (int i = 1; i <= 4; ++i) names << QStringLiteral("Прочее %1").arg(i);
  names << QStringLiteral("Общий") << QStringLiteral("Чужой");
  WriteRatingTemp(RatingTempPath(), names);
  SaveRating(RatingTempPath());
  side.done("saved");
}

// The other's invoice: its lines written under the write lock, the header
// after a pause in which this workstation's structure starts and waits.
TEST(RatingTwoStations, AStructureWaitsForAnAppendAndCountsItWhole) {
  RatingEnv e;
  FlatStoreFileLock lock;
  test::AppendWhileWaiting answer;  // the append goes on while the run waits
  test::OtherStation other("LMW_RATING_FOLDER", globals().DirBase);
  answer.other = &other;
  lock.setWaitUi(&answer);
  setFlatStoreLockBackend(&lock);
  other.start("DISABLED_SalesAppender");
  ASSERT_TRUE(other.waitFor("midway")) << other.output();
  THitSale s;
  s.Work();
  setFlatStoreLockBackend(nullptr);
  ASSERT_TRUE(other.process().waitForFinished(30000));
  EXPECT_EQ(other.process().exitCode(), 0) << other.output();
  EXPECT_EQ(answer.waits, 1);
  // 4 sheets of the first invoice and 4 + 5 of the appended one.
  const QStringList paper = s.Text.filter(QStringLiteral("Бумага__"));
  ASSERT_EQ(paper.size(), 1) << s.Text.join('\n').toStdString();
  EXPECT_TRUE(paper[0].contains(QStringLiteral("          13 "))) << paper[0].toStdString();
}

// ---- The sales and stock analysis waits for the same append and counts it
// whole: 4 sold before, 4 + 5 in the appended invoice.
TEST(RatingTwoStations, TheSalesAndStockAnalysisWaitsForAnAppend) {
  RatingEnv e;
  FlatStoreFileLock lock;
  struct Answer : FlatLockWaitUi {
    test::OtherStation* other = nullptr;
    int waits = 0;
    bool wait(FlatLockWait& w) override {
      w.start();
      ++waits;
      other->write("go");
      if (!other->waitFor("appended")) return false;
      for (int i = 0; i < 100; ++i)
        if (w.tick()) return true;
      return false;
    }
  } answer;
  test::OtherStation other("LMW_RATING_FOLDER", globals().DirBase);
  answer.other = &other;
  lock.setWaitUi(&answer);
  setFlatStoreLockBackend(&lock);
  other.start("DISABLED_SalesAppender");
  ASSERT_TRUE(other.waitFor("midway")) << other.output();
  TSaleA s;
  s.C.RGVid = 0;
  s.Work();
  setFlatStoreLockBackend(nullptr);
  ASSERT_TRUE(other.process().waitForFinished(30000));
  EXPECT_EQ(other.process().exitCode(), 0) << other.output();
  EXPECT_EQ(answer.waits, 1);
  double paper = -1;
  for (const auto& r : s.StGRep)
    if (int(r->NN) == 7001) paper = r->RKol;
  EXPECT_EQ(paper, 13) << s.Text.join('\n').toStdString();
}
// ---- end of the sales and stock analysis ----

TEST(DISABLED_SalesAppender, AppendsOneInvoice) {
  test::OtherStationSide side("LMW_RATING_FOLDER", 5, false);
  ASSERT_TRUE(side.ok());
  test::appendDocument<Naklad_1, Prihod_2>(
      fileTable().nz_a.path, fileTable().nt_a.path,
      {test::appendedLine(7001, QStringLiteral("Бумага__"), 4), test::appendedLine(7001, QStringLiteral("Бумага__"), 5)},
      [](qint64 bp) { return test::appendedInvoice(2, bp, 2); },
      [] {
        test::OtherStationSide::say("midway");
        std::string line;
        std::getline(std::cin, line);
      });
  side.done("appended");
}

}  // namespace
}  // namespace lmw
