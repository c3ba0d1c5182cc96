// Merging of a day's posted invoices by client and account: the new
// invoice's number and lines, the cancelled old ones, the log entries and
// the memo; days before today refused; the report of a day; a second
// workstation merging the same day at once creates nothing more.
#include <QCoreApplication>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QDir>
#include <QFile>
#include <QProcess>

#include "base/text/CodePage.h"
#include "docs/DocsFixture.h"
#include "docs/cash/variants/NaklMerge.h"
#include "docs/cash/ui/FormUnitNkl.h"
#include "model/journals/RecordsJournal.h"
#include "store/lock/FlatLockBackend.h"
#include "store/lock/FlatLockWait.h"
#include "store/lock/FlatStoreLock.h"
#include "support/OtherStation.h"

namespace lmw::test {
namespace {

// Runs TNaklMerge over invoices put straight into the store files, then reads headers, goods lines
// and log entries back from those files, so that most checks see what was stored and not what the
// merge remembers. The memo and the report are taken from the merge object itself. The last two
// tests are one scenario: TwoStationsAtOnceMakeOneInvoice starts this same program again as a
// child, and the child runs DISABLED_MergeStation on the parent's folder, competing for the same
// store lock.
class NaklMerge : public DocsFile {
 protected:
  void SetUp() override {
    DocsFile::SetUp();
    globals().FlagSQL = false;
    globals().CurOperCode = 4;
    globals().DirProgram = globals().DirBase;
    source.add(1002, QStringLiteral("Иванов"));
    source.add(1003, QStringLiteral("Петров"));
  }
  // An invoice of the 15th (today) unless another day is given.
  static void inv(int32_t n, int32_t kod, int32_t h, bool posted, int day = 15, double nn = 201) {
    Naklad_1 z;
    z.setN(n);
    z.setKod(kod);
    z.setH(h);
    z.setD(static_cast<uint8_t>(day));
    z.setM(3);
    z.setG(24);
    z.setF1(posted);
    z.setF2(true);
    z.setPrim(QStringLiteral("от %1").arg(n));
    appendStoredInvoice(z, {line(nn + n, QStringLiteral("Товар %1").arg(n), n, 1)});
  }
  static std::vector<Naklad_1> heads() {
    TypedFile<Naklad_1> f(fileTable().nz_a);
    f.open();
    auto v = f.readMany(0, f.count());
    f.close();
    return v;
  }
  static const Naklad_1* head(const std::vector<Naklad_1>& v, int32_t n) {
    for (const Naklad_1& z : v)
      if (z.n() == n) return &z;
    return nullptr;
  }
  static std::vector<double> goods(const Naklad_1& z) {
    TypedFile<Prihod_2> f(fileTable().nt_a);
    f.open();
    std::vector<double> out;
    for (const Prihod_2& t : ReadDocumentLines(f, z)) out.push_back(t.nn());
    f.close();
    return out;
  }
  static std::vector<std::pair<int32_t, int32_t>> logged() {
    TypedFile<TLogUnit> f(fileTable().flogunit);
    std::vector<std::pair<int32_t, int32_t>> out;
    if (!f.tryOpen()) return out;
    for (const TLogUnit& u : f.readMany(0, f.count())) out.emplace_back(u.OldDocNom(), u.NewDocNom());
    f.close();
    return out;
  }
  static TDateTime day(int d) { return fromQDate(QDate(2024, 3, d)); }
};

TEST_F(NaklMerge, ThreeInvoicesOfOneClientBecomeTheNextNumber) {
  inv(5, 1002, 0, true);
  inv(12, 1003, 0, false);  // the greatest number, not posted
  inv(7, 1002, 0, true);
  inv(8, 1002, 0, true, 14);  // another day
  inv(9, 1002, 0, true);
  TNaklMerge m;
  ASSERT_TRUE(m.Run(day(15)));
  const auto v = heads();
  // The new number is one above the greatest in the file, whoever holds it: 12 is another client's
  // and not posted, yet the merged invoice becomes 13.
  const Naklad_1* fresh = head(v, 13);
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->f1());
  EXPECT_EQ(fresh->prim(), QStringLiteral("от 5"));  // a copy of the first
  EXPECT_EQ(goods(*fresh), (std::vector<double>{206, 208, 210}));
  for (int32_t n : {5, 7, 9}) EXPECT_FALSE(head(v, n)->f1()) << n;
  EXPECT_TRUE(head(v, 8)->f1());
  // The first invoice, whose header was copied, is cancelled after the others, hence 7, 9, 5. The
  // closing entry has 0 as its old number and stands for the creation.
  EXPECT_EQ(logged(), (std::vector<std::pair<int32_t, int32_t>>{{7, 13}, {9, 13}, {5, 13}, {0, 13}}));
  const QStringList tail = m.MemoInf.mid(3, 4);
  EXPECT_EQ(tail, (QStringList{QStringLiteral("отмена 7"), QStringLiteral("отмена 9"), QStringLiteral("отмена 5"),
                               QStringLiteral("создание 13")}));
  EXPECT_EQ(m.MemoInf[2], QStringLiteral("Найдено документов 3"));
  // The memo is kept in the work folder.
  QFile memo(m.MemoFile);
  ASSERT_TRUE(memo.open(QIODevice::ReadOnly));
  EXPECT_TRUE(cp::fromCp1251(memo.readAll()).contains(QStringLiteral("создание 13")));
  EXPECT_TRUE(m.MemoFile.contains(QStringLiteral("/ProtUnit/log 15-03-2024 10~00~00.txt"))) << m.MemoFile.toStdString();

  // The report of the day: one line per new invoice with the old numbers.
  const QStringList rep = m.Report(day(15));
  // Six heading lines come first, so entries start at index 6. An entry is the new number
  // right-aligned in 8 places, a space, the name filled up with underscores to 50, then each old
  // number in 8 places.
  ASSERT_GE(rep.size(), 7);
  EXPECT_EQ(rep[2], QStringLiteral("Отчет по объединению накладных за 15.03.2024"));
  EXPECT_EQ(rep[5], QString());
  EXPECT_EQ(rep[6], QStringLiteral("      13 ") + (QStringLiteral("Иванов") + QString(50, '_')).left(50) +
                        QStringLiteral("       5       7       9"));
  EXPECT_TRUE(QFile::exists(TNaklMerge::ReportPath()));
}

TEST_F(NaklMerge, GroupsByClientAndAccountInFileOrder) {
  inv(3, 1003, 0, true);
  inv(4, 1002, 0, true);
  inv(5, 1003, 0, true);
  inv(6, 1002, 0, true);
  inv(7, 1002, 1, true);
  inv(8, 1002, 1, true);
  inv(9, 1002, 2, true);  // alone on its account
  TNaklMerge m;
  // A later day passes the date check, and a day without invoices still returns true.
  ASSERT_TRUE(m.Run(day(16)));  // nothing that day
  EXPECT_EQ(heads().size(), 7u);
  ASSERT_TRUE(m.Run(day(15)));
  const auto v = heads();
  // The groups {3, 5}, {4, 6} and {7, 8} add three headers behind the seven old ones, numbered 10
  // to 12 by where each group first appears. Invoice 9 has no partner, so it stays posted.
  ASSERT_EQ(v.size(), 10u);
  EXPECT_EQ(v[7].n(), 10);
  EXPECT_EQ(v[7].kod(), 1003);
  EXPECT_EQ(v[8].n(), 11);
  EXPECT_EQ(v[8].kod(), 1002);
  EXPECT_EQ(v[8].h(), 0);
  EXPECT_EQ(v[9].n(), 12);
  EXPECT_EQ(v[9].h(), 1);
  EXPECT_TRUE(head(v, 9)->f1());
}

// The report lists its entries in the text order of their keys, where "="
// stands before a digit: client 1002 before client 10020.
TEST_F(NaklMerge, TheReportListsClientsInTheTextOrderOfItsKeys) {
  source.add(10020, QStringLiteral("Сидоров"));
  // Client 10020 comes first in the file and gets the smaller new number 7, yet the report puts
  // 1002 with its 8 above it. The character code of "=" is greater than that of a digit, so a
  // comparison by plain codes would turn the two lines round.
  inv(3, 10020, 0, true);
  inv(4, 10020, 0, true);
  inv(5, 1002, 0, true);
  inv(6, 1002, 0, true);
  TNaklMerge m;
  ASSERT_TRUE(m.Run(day(15)));
  const QStringList rep = m.Report(day(15));
  ASSERT_GE(rep.size(), 8);
  EXPECT_EQ(rep[6], QStringLiteral("       8 ") + (QStringLiteral("Иванов") + QString(50, '_')).left(50) +
                        QStringLiteral("       5       6"));
  EXPECT_EQ(rep[7], QStringLiteral("       7 ") + (QStringLiteral("Сидоров") + QString(50, '_')).left(50) +
                        QStringLiteral("       3       4"));
}

TEST_F(NaklMerge, ADayBeforeTodayIsRefusedAndWritesNothing) {
  inv(5, 1002, 0, true, 14);
  inv(7, 1002, 0, true, 14);
  TNaklMerge m;
  // These two would merge on any allowed day, so only the date stops them. The missing folder
  // checked below shows that the refusal comes before any memo is written.
  EXPECT_FALSE(m.Run(day(14)));
  EXPECT_EQ(heads().size(), 2u);
  EXPECT_TRUE(m.MemoInf.isEmpty());
  EXPECT_FALSE(QDir(globals().DirBase + QStringLiteral("/ProtUnit")).exists());
  // The report of a day without merges: the heading lines only.
  const QStringList rep = m.Report(day(14));
  EXPECT_EQ(rep.size(), 6);
  EXPECT_TRUE(rep[4].startsWith(QStringLiteral("Нов.ном.")));
}

TEST_F(NaklMerge, TheWindowRefusesOldDaysWithItsMessage) {
  inv(5, 1002, 0, true);
  inv(7, 1002, 0, true);
  TFormUnitNkl w;
  EXPECT_EQ(w.DTPDay->date(), QDate(2024, 3, 16));
  boxes.rec.answers = {MsgResult::Yes, MsgResult::Ok, MsgResult::Yes};
  w.DTPDay->setDate(QDate(2024, 3, 14));
  w.ButRunClick();
  ASSERT_FALSE(boxes.rec.journal.empty());
  EXPECT_EQ(boxes.rec.journal.back().text, QStringLiteral("Операция для старых документов запрещена."));
  w.DTPDay->setDate(QDate(2024, 3, 15));
  w.ButRunClick();
  EXPECT_TRUE(w.MemoInf->toPlainText().contains(QStringLiteral("создание 8")));
  w.ButRunRepClick();
  EXPECT_TRUE(w.MemoRep->toPlainText().contains(QStringLiteral("Иванов")));
}

// Two workstations merging the same day: the second waits for the first
// and then finds nothing left to merge.
TEST_F(NaklMerge, TwoStationsAtOnceMakeOneInvoice) {
  inv(5, 1002, 0, true);
  inv(7, 1002, 0, true);
  globals().FlagNetWork = true;
  FlatStoreFileLock lock;
  setFlatStoreLockBackend(&lock);
  QProcess other;
  QByteArray seen;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("LMW_MERGE_FOLDER"), globals().DirBase);
  env.insert(QStringLiteral("LMW_MERGE_TEMP"), globals().DirTemp);
  other.setProcessEnvironment(env);
  {
    // Taken before the child starts, so that the child is bound to find the store busy. Run()
    // takes the lock as well, so inside this block it is held twice by one process.
    FlatStoreLocker hold(FlatLockWrite);
    other.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=DISABLED_MergeStation.*")});
    ASSERT_TRUE(waitForOutput(other, seen, "waiting"));
    TNaklMerge m;
    ASSERT_TRUE(m.Run(day(15)));
  }
  // Sent only after the block has released the lock; a retry during the hold would find the store
  // still busy.
  other.write("retry\n");
  EXPECT_TRUE(waitForOutput(other, seen, "merged")) << seen.toStdString();
  ASSERT_TRUE(other.waitForFinished(30000));
  EXPECT_EQ(other.exitCode(), 0) << seen.toStdString();
  setFlatStoreLockBackend(nullptr);
  const auto v = heads();
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[2].n(), 8);
}

// The DISABLED_ prefix keeps this child side out of a normal run, and the folder check ends it
// when it is started without the parent's environment.
TEST(DISABLED_MergeStation, Merges) {
  StoreFolder folder{10};
  Globals& g = globals();
  g.DirBase = qEnvironmentVariable("LMW_MERGE_FOLDER");
  ASSERT_FALSE(g.DirBase.isEmpty());
  g.DirCommon = g.DirBase + QStringLiteral("/COMMON");
  g.DirTemp = qEnvironmentVariable("LMW_MERGE_TEMP");
  g.DirProgram = g.DirBase;
  g.FlagNetWork = true;
  AssignFileNames();
  // The parent's day, since Run() refuses days before today; one second later than the 10:00:00 of
  // the parent's clock.
  sys::ScopedManualTime time{QDateTime(QDate(2024, 3, 15), QTime(10, 0, 1))};
  FlatStoreFileLock lock;
  StdinWait wait;
  lock.setWaitUi(&wait);
  setFlatStoreLockBackend(&lock);
  TNaklMerge m;
  EXPECT_TRUE(m.Run(fromQDate(QDate(2024, 3, 15))));
  setFlatStoreLockBackend(nullptr);
  std::printf("merged\n");
  // Standard output is a buffered pipe here; without the flush the parent might see the word only
  // when the child exits.
  std::fflush(stdout);
}

}  // namespace
}  // namespace lmw::test
