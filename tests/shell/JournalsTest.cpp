/*
 * Tests the journals of operator activity: documents and money operations by time of writing,
 * warnings, window openings and work with reports. Apart from the check of the action texts, the
 * tests build a Journals, which gives them a store folder and a clock at 18:00 on 12 May 2026.
 * They write records directly to the store files, then check the rows returned by the Read
 * functions, the grids of the windows, or both. Periods exclude their end, so today to tomorrow
 * covers exactly one day. The log tests also cover purging and waiting for the lock that guards
 * the logs.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "common/ui/grids/StGGrid.h"
#include "platform/fs/LockFile.h"
#include "shell/MagLog.h"
#include "shell/operators/MagOper.h"
#include "shell/ShellFixture.h"
#include "shell/ui/journals/FormMagLog.h"
#include "shell/ui/journals/FormMagOper.h"
#include "shell/ui/start/FormWaitLog.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"
#include "support/TestUtil.h"

using namespace lmw;
using namespace lmw::shell;

namespace {

TDateTime at(int d, int m, int y, int hh = 0, int mm = 0) {
  return fromQDateTime(QDateTime(QDate(y, m, d), QTime(hh, mm)));
}

// The lines of a document: the placeholder, then (quantity, price) pairs;
// the header gets bp and ep.
template <class H>
void addDocument(const StoreFile& headers, const StoreFile& lines, H h,
                 std::initializer_list<std::pair<double, double>> items) {
  TypedFile<Prihod_2> lf(lines);
  // The first call in a test creates the file and later ones append, so documents add up. The
  // header file below is treated the same way.
  if (QFileInfo::exists(lines.path)) lf.open(); else lf.rewrite();
  // The lines go in before the header, because the header has to carry their positions.
  const qint64 bp = lf.append(Prihod_2());
  for (auto [kol, price] : items) {
    Prihod_2 l;
    l.setKol(kol);
    l.setCz(price);
    // Both price fields get the same value, so the expected sums hold whichever of them is read.
    l.setCzg(price);
    lf.append(l);
  }
  // bp is the index of the placeholder and ep that of the last line. Two items in an empty file
  // give 0 and 2; a document without items has ep equal to bp.
  h.setBp(static_cast<int32_t>(bp));
  h.setEp(static_cast<int32_t>(bp + items.size()));
  TypedFile<H> hf(headers);
  if (QFileInfo::exists(headers.path)) hf.open(); else hf.rewrite();
  hf.append(h);
}

template <class H>
H header(int n, int oper, TDateTime written, int d = 12, int m = 5, int y = 26, bool saved = true) {
  H h;
  h.setN(n);
  h.setF1(true);
  h.setF2(saved);
  h.setOper(static_cast<uint8_t>(oper));
  // The time of writing, by which the journal selects. The document's own date goes into d, m and
  // a two-digit year, and may differ.
  h.setS_time(written);
  h.setD(static_cast<uint8_t>(d));
  h.setM(static_cast<uint8_t>(m));
  h.setG(static_cast<uint8_t>(y));
  return h;
}

void addMoney(int n, int oper, TDateTime written, double sum) {
  TAccountRec r;
  r.setN(n);
  r.setOper(static_cast<uint8_t>(oper));
  r.setS_time(written);
  r.setD(12);
  r.setM(5);
  r.setG(26);
  r.setSum(sum);
  TypedFile<TAccountRec> f(fileTable().balans);
  if (QFileInfo::exists(f.path())) f.open(); else f.rewrite();
  f.append(r);
}

// today and tomorrow match the clock, so they are also the period the document window opens with.
struct Journals {
  test::StoreFolder folder;
  test::ShellTime time{QDateTime(QDate(2026, 5, 12), QTime(18, 0))};
  ScopedRecordingPresenter boxes;
  TDateTime today = at(12, 5, 2026), tomorrow = at(13, 5, 2026);
};

}  // namespace

TEST(MagOper, DocumentsAreFoundByTheTimeTheyWereWritten) {
  Journals j;
  const FileTable& ft = fileTable();
  // Dated last month, written today: listed under today.
  addDocument(ft.nz_a, ft.nt_a, header<Naklad_1>(5, 1, at(12, 5, 2026, 15), 20, 4, 26), {{2, 10}, {1, 5}});
  // Each of the next records breaks one condition for being listed, apart from the receipt and the
  // first money operation.
  addDocument(ft.nz_a, ft.nt_a, header<Naklad_1>(0, 1, at(12, 5, 2026, 9)), {{1, 1}});           // n = 0
  addDocument(ft.nz_a, ft.nt_a, header<Naklad_1>(7, 1, at(12, 5, 2026, 9), 12, 5, 26, false), {});  // not saved
  addDocument(ft.nz_a, ft.nt_a, header<Naklad_1>(8, 2, at(12, 5, 2026, 9)), {});                  // another operator
  addDocument(ft.nz_a, ft.nt_a, header<Naklad_1>(9, 1, at(11, 5, 2026, 23, 59)), {});             // yesterday
  addDocument(ft.nz_a, ft.nt_a, header<Naklad_1>(10, 1, j.tomorrow), {});                         // end excluded
  addDocument(ft.pz_a, ft.pt_a, header<Prihod_1>(3, 1, at(12, 5, 2026, 11)), {{2, 7}});
  // Number 0 keeps a document out but not a money operation; a negative number, as in the next
  // record, keeps the operation out.
  addMoney(0, 1, at(12, 5, 2026, 8), 150);
  addMoney(-4, 1, at(12, 5, 2026, 8), 150);

  const auto rows = ReadMagOper(1, j.today, j.tomorrow, true);
  ASSERT_EQ(rows.size(), 3u);
  // T is the kind of row: 6 for money, 1 for a receipt, 2 for an outgoing document.
  EXPECT_EQ(rows[0].T, 6);  // by time of writing: 08:00, 11:00, 15:00
  EXPECT_EQ(rows[0].N, 0);
  EXPECT_DOUBLE_EQ(rows[0].Sum, 150);
  EXPECT_EQ(rows[1].T, 1);
  // 2 * 7 = 14; the outgoing document below gives 2 * 10 + 1 * 5 = 25.
  EXPECT_DOUBLE_EQ(rows[1].Sum, 14);
  EXPECT_EQ(rows[2].T, 2);
  EXPECT_EQ(rows[2].N, 5);
  EXPECT_DOUBLE_EQ(rows[2].Sum, 25);
  // Selected by its time of writing, the row still carries the document's own date.
  EXPECT_DOUBLE_EQ(rows[2].Dat, at(20, 4, 2026));
  // Without the purchase-price right a receipt shows no sum.
  const auto hidden = ReadMagOper(1, j.today, j.tomorrow, false);
  EXPECT_DOUBLE_EQ(hidden[1].Sum, 0);
  EXPECT_DOUBLE_EQ(hidden[2].Sum, 25);
  // Reading must leave no store lock held.
  EXPECT_EQ(flatStoreLockDepth(), 0);
}

TEST(MagOper, WindowListsTheOperatorsRowsAndRefusesSqlMode) {
  Journals j;
  addDocument(fileTable().pz_a, fileTable().pt_a, header<Prihod_1>(3, 1, at(12, 5, 2026, 11)), {{2, 7}});
  // With rights not in force the receipt's sum is visible, as 14.00 below.
  globals().FlagVideoS = false;
  {
    TFormMagOper w;
    w.show();
    EXPECT_EQ(w.MEBegin->text(), "12.05.26");
    EXPECT_EQ(w.MEEnd->text(), "13.05.26");
    EXPECT_FALSE(w.CBoxOper->isEnabled());  // no operators: code 0 matches nothing
    EXPECT_EQ(w.StG->Count(), 0);
    // The operator box is empty, so the code is set directly.
    w.SelOper = 1;
    w.Refresh(false);
    ASSERT_EQ(w.StG->Count(), 1);
    // Cells takes the column, then the row. Row 0 is the heading, so the first record is in row 1.
    EXPECT_EQ(w.StG->Cells(0, 1), "прих.накл.");
    EXPECT_EQ(w.StG->Cells(1, 1), " 3");
    EXPECT_EQ(w.StG->Cells(6, 1).trimmed(), "14.00");
  }
  globals().FlagSQL = true;
  TFormMagOper w;
  w.SelOper = 1;
  // Operator 1 still has a document in the files, but in SQL mode the window shows message 300 and
  // no rows.
  w.Refresh(false);
  EXPECT_EQ(w.StG->Count(), 0);
  ASSERT_FALSE(j.boxes.rec.journal.isEmpty());
  EXPECT_EQ(j.boxes.rec.journal.last().text, QString::fromUtf16(FindMessage(300)->text));
}

TEST(MagOper, AnUnreadableDateKeepsTheOldPeriod) {
  Journals j;
  TFormMagOper w;
  w.show();
  const TDateTime before = w.BDt;
  // There is no 31 February, so the exit handler puts back both the text and the period.
  w.MEBegin->setText("31.02.26");
  w.MEBeginExit();
  EXPECT_EQ(w.BDt, before);
  EXPECT_EQ(w.MEBegin->text(), "12.05.26");
  EXPECT_TRUE(j.boxes.rec.journal.isEmpty());  // nothing asked, nothing reloaded
  w.MEBegin->setText("01.05.26");
  // Declining the reload does not undo the edit: the new start of the period is kept.
  j.boxes.rec.queueAnswer(MsgResult::No);
  w.MEBeginExit();
  EXPECT_EQ(w.BDt, at(1, 5, 2026));
  EXPECT_EQ(j.boxes.rec.journal.last().text, "Обновить журнал ?");
}

namespace {
TWarn warn(int doc, int oper, TDateTime date) {
  TWarn w;
  w.setDocNom(doc);
  w.setOperCode(oper);
  w.setDocDate(date);
  w.setName("Товар " + QString::number(doc));
  w.setKol(2);
  w.setProc(1.5);
  return w;
}
void writeWarns(std::initializer_list<TWarn> all) {
  TypedFile<TWarn> f(fileTable().fwarn);
  f.rewrite();
  for (const TWarn& w : all) f.append(w);
}
}  // namespace

TEST(MagWarn, AllOperatorsInThePeriodOrderedByDateThenNumber) {
  Journals j;
  // Document 5 lies before 6 May and drops out. The others sort to 4 and 9 of 11 May, then 3 of 12
  // May, although they were written in another order.
  writeWarns({warn(9, 1, at(11, 5, 2026)), warn(3, 2, at(12, 5, 2026)), warn(4, 1, at(11, 5, 2026)),
              warn(5, 1, at(1, 5, 2026))});
  const auto all = ReadMagWarn(0, at(6, 5, 2026), j.tomorrow);
  // Counts the records read, including those the filter leaves out; the window shows the pair as
  // 3/4.
  EXPECT_EQ(all.countRead, 4);
  ASSERT_EQ(all.rows.size(), 3u);
  EXPECT_EQ(all.rows[0].DocNom(), 4);
  EXPECT_EQ(all.rows[1].DocNom(), 9);
  EXPECT_EQ(all.rows[2].DocNom(), 3);
  // Operator 0 means all of them, while 2 leaves only document 3.
  EXPECT_EQ(ReadMagWarn(2, at(6, 5, 2026), j.tomorrow).rows.size(), 1u);

  TFormMagWarn w;
  w.show();
  EXPECT_EQ(w.CBoxOper->itemText(0), "(Все)");
  EXPECT_EQ(w.StG->Count(), 3);
  EXPECT_EQ(w.LabInfo->text(), "3/4");
}

TEST(MagWarn, AMissingFileIsCreatedEmpty) {
  Journals j;
  // Reading is enough to create the file, and the result is empty rather than an error.
  EXPECT_TRUE(ReadMagWarn(0, j.today, j.tomorrow).rows.empty());
  EXPECT_TRUE(QFileInfo::exists(fileTable().fwarn.path));
}

namespace {
TLog logRec(TDateTime dt, int oper, const QString& caption) {
  TLog r;
  r.SetDT(dt);
  r.SetOperCode(oper);
  r.SetWorkP(3);
  r.SetPrim(caption);
  return r;
}
// Writes the raw bytes of the records one after another, kSize bytes each, replacing whatever the
// log held.
void writeLogs(std::initializer_list<TLog> all) {
  QByteArray b;
  for (const TLog& r : all) b.append(reinterpret_cast<const char*>(r.b.data()), TLog::kSize);
  test::writeFile(fileTable().flog.path, b);
}
}  // namespace

TEST(MagLog, PurgeKeepsTheCutOffDayAndLeavesTheOldFile) {
  Journals j;
  // The second record stands exactly at the cut-off, 00:00 on 10 May, and stays. The one a minute
  // earlier goes.
  writeLogs({logRec(at(9, 5, 2026, 23, 59), 1, "Клиенты"), logRec(at(10, 5, 2026), 1, "Клиенты"),
             logRec(at(11, 5, 2026, 12), 2, "Прайс")});
  const QByteArray before = test::readFile(fileTable().flog.path);
  PurgeLog(LogKind::Forms, at(10, 5, 2026));
  // The wide period takes in every date, so what comes back is all that is left in the log.
  const auto kept = ReadMagLog(0, {}, 0, 99999);
  ASSERT_EQ(kept.rows.size(), 2u);
  EXPECT_EQ(kept.rows[0].DT(), at(10, 5, 2026));
  EXPECT_EQ(test::readFile(globals().DirCommon + "/flog.old"), before);
}

TEST(MagLog, FiltersCompareWholeCaptionsAndTheWindowListGrowsWithoutRepeats) {
  Journals j;
  writeLogs({logRec(at(12, 5, 2026, 9), 1, "Клиенты"), logRec(at(12, 5, 2026, 10), 2, "(SQL) Клиенты"),
             logRec(at(12, 5, 2026, 11), 1, "Клиенты"), logRec(at(1, 5, 2026), 1, "Старое")});
  // A partial match would also find "(SQL) Клиенты" and give 3.
  EXPECT_EQ(ReadMagLog(0, "Клиенты", j.today, j.tomorrow).rows.size(), 2u);
  EXPECT_EQ(ReadMagLog(2, {}, j.today, j.tomorrow).rows.size(), 1u);

  TFormMagLog w;
  w.show();
  EXPECT_EQ(w.StG->Count(), 3);
  EXPECT_EQ(w.LabInfo->text(), "3/4");
  // Reads the same captions a second time; each must still be listed once. "Старое" is missing
  // because its record lies outside the period.
  w.Refresh(false);
  QStringList items;
  for (int i = 0; i < w.ComBoxWin->count(); ++i) items << w.ComBoxWin->itemText(i).trimmed();
  EXPECT_EQ(items, (QStringList{"(все окна)", "Клиенты", "(SQL) Клиенты"}));
  EXPECT_EQ(w.StG->Cells(1, 1), "? (1)");  // no operator list: the name is "?"
}

TEST(MagLog, PurgeIsRefusedInSqlModeAndWithoutTheServicePassword) {
  Journals j;
  writeLogs({logRec(at(1, 5, 2026), 1, "Клиенты")});
  const QByteArray before = test::readFile(fileTable().flog.path);
  TFormMagLog w;
  w.show();
  // Drops anything recorded while the window opened, so that last() refers to the purge.
  j.boxes.rec.clear();
  j.boxes.rec.queueAnswer(MsgResult::Yes);
  w.ButDelClick();  // no password prompt installed
  EXPECT_EQ(j.boxes.rec.journal.last().text, QString::fromUtf16(FindMessage(201)->text));
  // Accepts at once, so the next refusal can come only from SQL mode.
  servicePasswordPrompt() = [] { return true; };
  globals().FlagSQL = true;
  w.ButDelClick();
  EXPECT_EQ(j.boxes.rec.journal.last().text, QString::fromUtf16(FindMessage(300)->text));
  // Neither refused attempt may have touched the log.
  EXPECT_EQ(test::readFile(fileTable().flog.path), before);
  globals().FlagSQL = false;
  j.boxes.rec.queueAnswer(MsgResult::Yes);
  w.ButDelClick();
  // The prompt is global, so it is removed again for the tests that follow.
  servicePasswordPrompt() = nullptr;
  EXPECT_TRUE(test::readFile(fileTable().flog.path).isEmpty());  // the period starts after it
}

TEST(MagLogRep, ActionTexts) {
  EXPECT_EQ(LogRepActionText(0), "Просмотр");
  EXPECT_EQ(LogRepActionText(4), "Отправка по почте");
  // Codes past either end of the list give an empty text.
  EXPECT_EQ(LogRepActionText(5), "");
  EXPECT_EQ(LogRepActionText(-1), "");
}

TEST(MagLog, AHeldLogLockIsWaitedForAndCanBeGivenUp) {
  Journals j;
  writeLogs({logRec(at(12, 5, 2026, 9), 1, "Клиенты")});
  ReadMagLog(0, {}, j.today, j.tomorrow);  // makes the lock file
  // Kept on the heap so that the timer below can release the lock by deleting the holder.
  auto* other = new fs::LockFile;
  ASSERT_TRUE(other->tryExclusive(globals().DirCommon + "/blockf.dat"));
  // The other holder lets go after 2.5 s.
  j.time.sched.singleShot(2500, [&] {
    delete other;
    other = nullptr;
  });
  const auto rows = ReadMagLog(0, {}, j.today, j.tomorrow);
  EXPECT_EQ(rows.rows.size(), 1u);
  // The tries at 0, 1 and 2 s fail and the one at 3 s is the first after the release. The time is
  // the scheduler's own, not real waiting.
  EXPECT_EQ(j.time.sched.elapsedMs(), 3000);  // retried once a second, no busy loop
  // Nobody to wait with: the reading is cancelled, not run unlocked.
  fs::LockFile holder;
  ASSERT_TRUE(holder.tryExclusive(globals().DirCommon + "/blockf.dat"));
  setCommonBlockWaitUi(nullptr);
  // The caller gets an exception, so a cancelled reading cannot be mistaken for an empty log.
  EXPECT_THROW(ReadMagLog(0, {}, j.today, j.tomorrow), StoreLockCancelled);
  // Static, because the pointer installed here stays in use after this test has ended.
  static CommonBlockWaitWindow waiter;
  setCommonBlockWaitUi(&waiter);
}

TEST(MagLogRep, WindowShowsTheActionAndTheReportParameters) {
  Journals j;
  auto rep = [](TDateTime dt, int action, const QString& info) {
    TLogRep r;
    r.setDT(dt);
    r.setOperCode(1);
    r.setPrim("Остатки товаров");
    r.setFWork(action);
    r.setInfo(info);
    return r;
  };
  TypedFile<TLogRep> f(fileTable().flogrep);
  f.rewrite();
  // Written with the later record first; the window puts 08:00 above 09:00.
  f.append(rep(at(12, 5, 2026, 9), 1, "счет 1"));
  f.append(rep(at(12, 5, 2026, 8), 7, "счет 2"));
  // Closed before the window reads the same file.
  f.close();
  TFormMagLogRep w;
  w.show();
  EXPECT_EQ(w.windowTitle(), "Журнал работы с отчетами");
  EXPECT_EQ(w.StG->ColCount(), 6);
  EXPECT_EQ(w.StG->Cells(5, 0), " Параметры отчета");
  ASSERT_EQ(w.StG->Count(), 2);
  // Action 7 has no text, yet its row is still listed, with a blank cell.
  EXPECT_EQ(w.StG->Cells(4, 1), "");  // 08:00, an unknown action
  EXPECT_EQ(w.StG->Cells(5, 1), "счет 2");
  EXPECT_EQ(w.StG->Cells(4, 2), "Печать");
}

TEST(MagOper, AHiddenSumShowsADash) {
  Journals j;
  addDocument(fileTable().pz_a, fileTable().pt_a, header<Prihod_1>(3, 1, at(12, 5, 2026, 11)), {{2, 7}});
  globals().FlagVideoS = true;  // rights in force: the operator lacks extra right 31
  TFormMagOper w;
  w.show();
  w.SelOper = 1;
  w.Refresh(false);
  ASSERT_EQ(w.StG->Count(), 1);
  // The same receipt shows 14.00 when rights are not in force. A hidden sum is marked with a dash,
  // not shown as zero.
  EXPECT_EQ(w.StG->Cells(6, 1).trimmed(), "-");
}
