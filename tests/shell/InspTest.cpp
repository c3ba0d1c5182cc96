/*
 * Tests the journal of reasons given for changing or deleting documents, from writing a record to
 * browsing and exporting it. RecordReason appends a record under a lock shared between processes,
 * AskReason gets the reason from a modal window first, and TFormInspMag reads the file, filters it
 * and opens the money journal from a row. Tests that touch the store build an Inspector, which
 * supplies the folder, the clock, operator 2 as the current one and the client names. Records are
 * put in through the code under test or directly with writeJournal, and read back with journal().
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <sys/wait.h>
#include <unistd.h>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "common/FileCopy.h"
#include "common/ui/grids/StGGrid.h"
#include "model/clients/KlientLookup.h"
#include "model/journals/OperList.h"
#include "platform/PyCheck.h"
#include "platform/fs/LockFile.h"
#include "platform/office/Handover.h"
#include "shell/Insp.h"
#include "shell/ShellFixture.h"
#include "shell/WindowRegistry.h"
#include "shell/ui/operators/FormInsp.h"
#include "store/FileTable.h"
#include "store/TypedFile.h"
#include "support/TestUtil.h"

using namespace lmw;
using namespace lmw::shell;

namespace {

TDateTime inspAt(int d, int m, int y, int hh = 0, int mm = 0) {
  return fromQDateTime(QDateTime(QDate(y, m, d), QTime(hh, mm)));
}

// One moment serves as both the record date and the document date. Codes 1001 and 3 are the two
// that Names can resolve, so the rows show real names in the window.
TReason reasonRec(int docType, int workType, int nom, int oper, TDateTime when, double sum = 0,
            const QString& why = QString()) {
  TReason r;
  r.setDocType(docType);
  r.setWorkType(workType);
  r.setDocNom(nom);
  r.setSdKod(1001);
  r.setPlKod(3);
  r.setSum(sum);
  r.setDate(when);
  r.setDocDate(when);
  r.setOperCode(oper);
  r.setSReason(why);
  return r;
}

// Replaces the whole file and bypasses RecordReason, so the operator and date stay as given
// instead of being stamped, and no lock is taken.
void writeJournal(std::initializer_list<TReason> recs) {
  TypedFile<TReason> f(fileTable().reason);
  f.rewrite();
  for (const TReason& r : recs) f.append(r);
  f.close();
}

std::vector<TReason> journal() {
  TypedFile<TReason> f(fileTable().reason.path);
  f.open();
  return f.readMany(0, f.count());
}

// dopUR is a string of flags, one character per extra right, counted from 1: 45 zeros followed by
// "10" grant right 046 alone.
TOperElem oper(int kod, const QString& name, const QString& dopUR = QString()) {
  TProt p;
  p.setKod(kod);
  p.setName(name);
  p.setDopUR(dopUR);
  return TOperElem::CreateNew(p);
}

class Names : public KlientSource {
 public:
  QString NameKS(int32_t code) const override {
    return code == 1001 ? QStringLiteral("ООО Ромашка") : code == 3 ? QStringLiteral("Касса") : QString();
  }
  int32_t GrupKl(int32_t) const override { return -1; }
};

// State shared by the store tests. The clock stands at 10:00 on 12 May 2026, and that is the
// moment RecordReason stamps.
struct Inspector {
  test::StoreFolder folder;
  test::ShellTime time{QDateTime(QDate(2026, 5, 12), QTime(10, 0))};
  ScopedRecordingPresenter boxes;
  Names names;
  Inspector() {
    // The lock file blockf.dat lives in this folder, so it must exist before a record is written.
    QDir().mkpath(globals().DirCommon);
    globals().CurOperCode = 2;
    globals().FlagVideoS = true;
    operList().Clear();
    operList().Add(oper(0, QStringLiteral("Администратор")));
    operList().Add(oper(1, QStringLiteral("Иванов")));
    operList().Add(oper(2, QStringLiteral("Петров")));
    setKlientSource(&names);
  }
  // The global source points at the member names, so it is reset before that member is destroyed.
  ~Inspector() {
    setKlientSource(nullptr);
    operList().Clear();
  }
};

// A document window as the journal reaches it: registered, recording what
// it is asked.
class FakeWindow : public QObject, public PendingPresets {};

// Closes the modal dialog that opens next.
void closeNextDialog(std::function<void(QDialog*)> act) {
  // The zero timer fires inside the dialog's own event loop. Call this before the blocking call
  // that opens the dialog, or nothing will be there to close it.
  QTimer::singleShot(0, [act] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) act(d);
  });
}

}  // namespace

TEST(Inspector, KindTexts) {
  EXPECT_EQ(DocTypeStr(1), "приходная накладная");
  EXPECT_EQ(DocTypeStr(8), "начальный долг клиентов");
  EXPECT_EQ(WorkTypeStr(10), "изменение курса в приходной накладной");
  // Numbers outside the known kinds give an empty text, not an error.
  for (int k : {0, 9, -1}) EXPECT_EQ(DocTypeStr(k), "") << k;
  for (int k : {0, 11}) EXPECT_EQ(WorkTypeStr(k), "") << k;
}

TEST(Inspector, RecordCreatesTheJournalStampsAndCutsTheReason) {
  Inspector i;
  ASSERT_FALSE(QFileInfo::exists(fileTable().reason.path));
  // Operator 0 and date 0 are there to be replaced: the record comes back with operator 2 and the
  // time of the clock.
  TReason r = reasonRec(99, 42, 17, 0, 0, 150.25);
  EXPECT_TRUE(RecordReason(r, QString(150, QChar(u'я'))));
  const auto all = journal();
  ASSERT_EQ(all.size(), 1u);
  // A record takes 147 bytes whatever the length of its reason. The 150 letters are cut to 100,
  // each stored in a single byte.
  EXPECT_EQ(test::readFile(fileTable().reason.path).size(), 147);
  EXPECT_EQ(all[0].SReason(), QString(100, QChar(u'я')));
  EXPECT_EQ(all[0].OperCode(), 2);
  EXPECT_EQ(all[0].DocType(), 99);  // unknown kinds keep their number
  EXPECT_EQ(all[0].WorkType(), 42);
  EXPECT_DOUBLE_EQ(all[0].Date(), inspAt(12, 5, 2026, 10));
  EXPECT_DOUBLE_EQ(all[0].Sum(), 150.25);
}

TEST(Inspector, AHeldJournalLockIsRetriedThenReportedAsNotRecorded) {
  Inspector i;
  // Creates the lock file, so that the other holder has something to lock.
  EnsureBlockFDat();
  fs::LockFile other;
  ASSERT_TRUE(other.tryExclusive(globals().DirCommon + "/blockf.dat"));
  TReason r = reasonRec(6, 4, 1, 0, 0);
  EXPECT_FALSE(RecordReason(r, QStringLiteral("удаление")));
  // Pauses lie between the attempts, so there is one fewer than attempts: none follows the last
  // failure. The sleeper only counts them, and the test does not wait.
  EXPECT_EQ(i.time.time.sleeper.calls(), kJournalLockAttempts - 1);
  EXPECT_EQ(i.time.time.sleeper.totalMs(), (kJournalLockAttempts - 1) * kJournalLockPauseMs);
  // One box for the whole failed call, not one per attempt.
  ASSERT_EQ(i.boxes.rec.journal.size(), 1);
  EXPECT_EQ(i.boxes.rec.journal[0].caption, "Ошибка !");
  EXPECT_TRUE(i.boxes.rec.journal[0].text.contains("COMMON"));
  // The file may have been created or not, but no record may be in it.
  EXPECT_FALSE(QFileInfo::exists(fileTable().reason.path) && QFileInfo(fileTable().reason.path).size() > 0);
  other.release();
  EXPECT_TRUE(RecordReason(r, QStringLiteral("удаление")));
}

TEST(Inspector, TwoProcessesAppendWholeRecords) {
  Inspector i;
  // Made before the fork, so both children find the same lock file.
  EnsureBlockFDat();
  constexpr int kEach = 150;
  pid_t kids[2];
  for (int k = 0; k < 2; ++k) {
    kids[k] = fork();
    ASSERT_GE(kids[k], 0);
    if (kids[k] == 0) {
      sys::setSleeper(&sys::systemSleeper());  // real pauses between the attempts
      bool ok = true;
      for (int n = 0; n < kEach; ++n) {
        // The number tells who wrote the record: the first child uses 1000 to 1149, the second
        // 2000 to 2149.
        TReason r = reasonRec(6, 3, (k + 1) * 1000 + n, 0, 0);
        // The call stands to the left of &&, so the remaining records are still written after one
        // has failed.
        ok = RecordReason(r, QStringLiteral("процесс %1 запись %2").arg(k).arg(n)) && ok;
      }
      // Leaves without running destructors, so the child does not tear down the Inspector whose
      // folder the parent still reads.
      _exit(ok ? 0 : 1);
    }
  }
  for (pid_t kid : kids) {
    int st = 0;
    ASSERT_EQ(waitpid(kid, &st, 0), kid);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
  }
  const auto all = journal();
  ASSERT_EQ(all.size(), 2u * kEach);
  EXPECT_EQ(test::readFile(fileTable().reason.path).size(), 2 * kEach * 147);
  int next[2] = {0, 0};
  for (const TReason& r : all) {
    // Undoes the numbering: 2007 gives process 1 and record 7. The two processes may interleave in
    // any way, but the records of each must rise by one.
    const int k = r.DocNom() / 1000 - 1;
    ASSERT_TRUE(k == 0 || k == 1) << r.DocNom();
    EXPECT_EQ(r.DocNom() % 1000, next[k]);  // each process's records whole and in order
    EXPECT_EQ(r.SReason(), QStringLiteral("процесс %1 запись %2").arg(k).arg(next[k]));
    ++next[k];
  }
}

TEST(Inspector, WindowRecordsOnSaveAndReportsAClosingWithoutIt) {
  Inspector i;
  // The same window object serves both AskReason calls, which is why the last reason can still be
  // read from it at the end.
  TFormInspUser& w = FormInspUser();
  // Set up first, because AskReason does not return until its window is closed.
  closeNextDialog([](QDialog* d) {
    auto* f = static_cast<TFormInspUser*>(d);
    EXPECT_EQ(f->LabDoc->text(), "операция с деньгами");
    EXPECT_EQ(f->LabWork->text(), "удаление операции");
    f->EditReason->setText(QStringLiteral("дубль"));
    f->BBSaveClick();
  });
  EXPECT_TRUE(AskReason(6, 4, 77, 1001, 3, 500, inspAt(1, 5, 2026)));
  EXPECT_FALSE(w.isVisible());
  // Closing without saving makes AskReason return false and writes nothing, so document 78 is
  // absent from the journal below.
  closeNextDialog([](QDialog* d) { d->close(); });
  EXPECT_FALSE(AskReason(6, 4, 78, 1001, 3, 500, inspAt(1, 5, 2026)));
  const auto all = journal();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].DocNom(), 77);
  EXPECT_EQ(all[0].SReason(), "дубль");
  EXPECT_EQ(w.EditReason->text(), "дубль");  // offered again next time
}

TEST(ActionJournal, FiltersAreAPlainFunction) {
  // Start, end, operator and document kind. The period includes its start and excludes its end.
  const InspFilter f{inspAt(1, 5, 2026), inspAt(12, 5, 2026), 2, 6};
  const struct {
    TReason r;
    bool pass;
  } cases[] = {{reasonRec(6, 3, 1, 2, inspAt(1, 5, 2026)), true},          // 00:00 of the start: in
               {reasonRec(6, 3, 1, 2, inspAt(12, 5, 2026)), false},        // 00:00 of the end: out
               {reasonRec(6, 3, 1, 2, inspAt(11, 5, 2026, 23, 59)), true},
               {reasonRec(6, 3, 1, 1, inspAt(5, 5, 2026)), false},         // another operator
               {reasonRec(2, 3, 1, 2, inspAt(5, 5, 2026)), false}};        // another kind
  for (const auto& c : cases) EXPECT_EQ(ReasonPasses(c.r, f), c.pass) << c.r.Date();
  // Zero in either field lifts that restriction: a record of operator 1 and kind 2, refused by f
  // on both counts, now passes.
  InspFilter all = f;
  all.operCode = 0;
  all.docType = 0;
  EXPECT_TRUE(ReasonPasses(reasonRec(2, 3, 1, 1, inspAt(5, 5, 2026)), all));
}

TEST(ActionJournal, WindowFiltersShowsDetailsAndOpensTheMoneyJournal) {
  Inspector i;
  writeJournal({reasonRec(6, 4, 4512, 1, inspAt(3, 5, 2026, 9, 30), 1234567.5, QStringLiteral("ошибка")),
                reasonRec(2, 1, 88, 2, inspAt(4, 5, 2026, 11), 10),
                reasonRec(5, 1, 9, 7, inspAt(5, 5, 2026, 12), 5),          // operator no longer listed
                reasonRec(2, 2, 89, 1, inspAt(1, 1, 2036), 10)});          // 00:00 of the end bound
  // The constructor already reads the journal, so the records have to be in the file by now.
  TFormInspMag w;
  w.show();
  EXPECT_EQ(w.windowTitle(), "Журнал действий пользователей");
  EXPECT_EQ(w.MEDatB->text(), "01.01.21");
  EXPECT_EQ(w.MEDatE->text(), "01.01.36");
  EXPECT_EQ(w.StGInfo->Count(), 3);
  // The fourth record falls exactly on the excluded end of the period: it is counted as read but
  // not shown.
  EXPECT_EQ(w.LabStatus->text(), "Показано 3 записей из 4");
  // CellText takes the column, then the row, with row 0 being the first record. Operator 7 is not
  // in the list, hence the question mark.
  EXPECT_EQ(w.CellText(1, 2), "?");
  EXPECT_EQ(w.CellText(1, 0), "Иванов");
  EXPECT_EQ(w.CellText(2, 0), "операция с деньгами");
  // Padded on the left to 12 characters. The sums below have the same width, with non-breaking
  // blanks between the groups of digits.
  EXPECT_EQ(w.CellText(5, 0), "        4512");
  EXPECT_EQ(w.CellText(6, 0), QStringLiteral("1") + QChar(0xA0) + "234" + QChar(0xA0) + "567.50");
  EXPECT_EQ(w.CellText(7, 0), "Касса");
  EXPECT_EQ(w.CellText(8, 0), "ООО Ромашка");
  // Ticking the box removes the group blanks at once, without a reload.
  w.CBoxSp->click();
  EXPECT_EQ(w.CellText(6, 0), "  1234567.50");
  w.StGInfoSelectCell();
  EXPECT_TRUE(w.MemoInfo->toPlainText().contains("Оператор - Иванов\nДокумент - операция с деньгами"));
  EXPECT_TRUE(w.MemoInfo->toPlainText().endsWith("Причина ошибка"));

  // Operator 2 only; then money operations only.
  ASSERT_EQ(w.CBoxUser->count(), 3);
  // Index 2 is operator 2. Index 0, used further down, does not restrict: the money row it lets
  // through belongs to operator 1.
  w.CBoxUser->setCurrentIndex(2);
  // Setting the index from code does not leave the box, so the exit handler is called by hand
  // before the reload.
  w.CBoxUserExit();
  w.ButRefClick();
  ASSERT_EQ(w.StGInfo->Count(), 1);
  EXPECT_EQ(w.StGInfo->As<TInspRec>(0)->Rec.DocNom(), 88);
  w.CBoxUser->setCurrentIndex(0);
  w.CBoxUserExit();
  // The index in this list equals the document kind, here 6 for money operations.
  w.CBoxDoc->setCurrentIndex(6);
  w.ButRefClick();
  ASSERT_EQ(w.StGInfo->Count(), 1);

  // Double click: the money journal made for the number and positioned on it.
  QPointer<FakeWindow> opened;
  // Stands in for the real money journal: the factory keeps the arguments and hands out a window
  // that only records what it is asked.
  windowRegistry().add(QStringLiteral("TFormAccount"), 11, [&](QObject*, const QVariantList& args) -> QObject* {
    auto* f = new FakeWindow;
    f->args = args;
    opened = f;
    return f;
  });
  operList().Clear();
  operList().Add(oper(2, QStringLiteral("Петров"), QString(45, '0') + "10"));  // right 046 only
  // The double click acts on the current row, so the row is selected first.
  w.StGInfo->GoToInd(0);
  w.StGInfoDblClick();
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->args, QVariantList{4512});
  EXPECT_EQ(opened->invoked, QStringList{"Find(4512)"});
  // Clears the QPointer, so that a window opened by the next double click would be noticed.
  delete opened.data();
  // Without rights 006 and 046: message 201, nothing opens.
  operList().Clear();
  operList().Add(oper(2, QStringLiteral("Петров"), QString(255, '0')));
  w.StGInfoDblClick();
  EXPECT_FALSE(opened);
  ASSERT_FALSE(i.boxes.rec.journal.isEmpty());
  EXPECT_EQ(i.boxes.rec.journal.last().text, "У Вас отсутствуют права доступа.");
  // An acceptance act opens nothing.
  w.CBoxDoc->setCurrentIndex(5);
  w.ButRefClick();
  ASSERT_EQ(w.StGInfo->Count(), 1);
  // Boxes were shown earlier, so the count is compared. It must not grow even though the operator
  // still has no rights: this kind does not get as far as the refusal message.
  const int boxes = i.boxes.rec.journal.size();
  w.StGInfoDblClick();
  EXPECT_EQ(i.boxes.rec.journal.size(), boxes);
}

TEST(ActionJournal, MissingJournalIsAnErrorBox) {
  Inspector i;
  // Inspector makes no journal file, and building the window is enough to raise the box. The
  // window stays usable, with an empty list.
  TFormInspMag w;
  EXPECT_EQ(w.StGInfo->Count(), 0);
  ASSERT_EQ(i.boxes.rec.journal.size(), 1);
  EXPECT_EQ(i.boxes.rec.journal[0].icon, MsgIcon::Error);
  EXPECT_EQ(w.LabStatus->text(), "Показано 0 записей из 0");
}

TEST(ActionJournal, CalcExportHasPlainSumsAndGridWidths) {
  Inspector i;
  globals().DirTemp = i.folder.tmp.path() + "/temp";
  // Catches the request to open the exported file, so no office program starts, and keeps the path
  // that is read back below.
  office::ScopedJournalLauncher shown;
  writeJournal({reasonRec(6, 4, 4512, 1, inspAt(3, 5, 2026, 9, 30), 1234567.5, QStringLiteral("ошибка"))});
  TFormInspMag w;
  w.show();
  w.MenuExpotCalcClick();
  // The export ticks the box itself, so that the sums lose their group blanks.
  EXPECT_TRUE(w.CBoxSp->isChecked());
  ASSERT_EQ(shown.journal.opened.size(), 1);
  // Reads the spreadsheet back independently of the exporter: the text of each cell and the width
  // of each column, returned as JSON.
  const auto doc = test::runOdfPythonJson(QStringLiteral(R"(
rows = []
for tr in doc.spreadsheet.getElementsByType(table.TableRow):
    rows.append([teletype.extractText(c) for c in tr.getElementsByType(table.TableCell)])
cols = [props.get(c.getAttribute('stylename'), {}).get('column-width') for c in doc.spreadsheet.getElementsByType(table.TableColumn)]
print(json.dumps({'rows': rows, 'cols': cols}))
)"),
                                          {shown.journal.opened[0]});
  const QJsonArray rows = doc.object()["rows"].toArray();
  ASSERT_GE(rows.size(), 2);
  EXPECT_EQ(rows.at(0).toArray().at(0).toString(), "Дата");
  EXPECT_EQ(rows.at(0).toArray().at(9).toString(), "Причина");
  EXPECT_EQ(rows.at(1).toArray().at(5).toString(), "4512");
  EXPECT_EQ(rows.at(1).toArray().at(6).toString(), "1234567.5");  // a number cell, no group blanks
  EXPECT_EQ(rows.at(1).toArray().at(9).toString(), "ошибка");
  EXPECT_FALSE(doc.object()["cols"].toArray().isEmpty());
}
