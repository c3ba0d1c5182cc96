/*
 * Checks two stores of exchange rates: a dated history in which a day's rate is looked up, and a
 * file of six slots holding the current rates. A test that touches either store builds Rates
 * first, which gives it a store folder, a clock set to 15.01.2024 10:00 and recorded message
 * boxes. History tests store records, reload the shared list and then ask the lookup functions.
 * Slot tests write the file directly, call ReadKurs or SaveKurs and read the file back, while the
 * window tests drive the same data through real widgets.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QJsonArray>
#include <QLineEdit>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>

#include "base/Globals.h"
#include "base/Dates.h"
#include "base/messages/MessageBox.h"
#include "base/Rounding.h"
#include "platform/PyCheck.h"
#include "shell/Kurs.h"
#include "shell/ShellFixture.h"
#include "shell/ui/service/FormVKurs.h"
#include "store/FileTable.h"
#include "store/TypedFile.h"
#include "support/TestUtil.h"

using namespace lmw;
using namespace lmw::shell;

namespace {

// The rate list outlives a test, so it is emptied on both sides of one. The destructor body runs
// before the members are destroyed, so the list is emptied while the folder and the clock still
// stand.
struct Rates {
  test::StoreFolder folder;
  test::ShellTime time{QDateTime(QDate(2024, 1, 15), QTime(10, 0))};
  ScopedRecordingPresenter boxes;
  Rates() { vkursList().Clear(); }
  ~Rates() { vkursList().Clear(); }
  void history(std::initializer_list<TVKurs> recs) {
    // Records go to the file in the order given, and the file is closed before ReadKursAll loads
    // it, so lookups see what was stored and sorted, not what was passed in.
    TypedFile<TVKurs> f(fileTable().vkursd);
    f.rewrite();
    for (const TVKurs& r : recs) f.append(r);
    f.close();
    vkursList().ReadKursAll();
  }
};

// Slot values of vkurs.dat through the store's own 6-byte format.
struct Slot : StoreRecord<6> {
  LMW_R48(v, setV, 0)
};
std::vector<double> slotValues() {
  // The length of the result is the slot count of the file, so one comparison checks both the
  // values and whether the file grew.
  TypedFile<Slot> f(fileTable().vkurs.path);
  f.open();
  std::vector<double> out;
  for (const Slot& s : f.readMany(0, f.count())) out.push_back(s.v());
  return out;
}
void writeSlots(std::initializer_list<double> values) {
  TypedFile<Slot> f(fileTable().vkurs.path);
  f.rewrite();
  for (double v : values) {
    Slot s;
    s.setV(v);
    f.append(s);
  }
}

// Accepts the modal dialog that opens next, after Fill has set its fields.
void answerNextDialog(std::function<void(QDialog*)> fill) {
  // Call this before the click that opens the dialog: the click does not return until the dialog
  // closes, and it is the dialog's own event loop that fires the zero timer. The callback is
  // captured by value because this function has returned by then.
  QTimer::singleShot(0, [fill] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) fill(d);
  });
}

}  // namespace

TEST(DatedRates, LatestRecordOnOrBeforeTheDay) {
  Rates r;
  r.history({MakeVKurs(1, 10, 93, 1, 1), MakeVKurs(20, 1, 24, 95, 101), MakeVKurs(10, 1, 24, 90, 99)});
  ASSERT_EQ(vkursList().Count(), 3);
  // 05.01.24 falls before 10.01.24, so the record of 01.10.93 answers with 1. 30.09.93 lies before
  // the whole history and gives 1 too.
  const struct {
    int d, m, y;
    double usd, eur;
  } cases[] = {{15, 1, 24, 90, 99}, {20, 1, 24, 95, 101}, {25, 1, 24, 95, 101}, {5, 1, 24, 1, 1}, {1, 10, 93, 1, 1},
               {30, 9, 93, 1, 1}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(GetKursOfDate(c.d, c.m, c.y), c.usd) << c.d << "." << c.m << "." << c.y;
    EXPECT_DOUBLE_EQ(vkursList().ReadKursEToday(c.d, c.m, c.y), c.eur) << c.d << "." << c.m << "." << c.y;
  }
  EXPECT_DOUBLE_EQ(GetKursToday(), 90);  // 15.01.24
  EXPECT_DOUBLE_EQ(GetKursEToday(), 99);
  EXPECT_DOUBLE_EQ(GetKursOfDateCode(DMYToPackDate(21, 1, 24)), 95);
  EXPECT_DOUBLE_EQ(GetKursOfDateCode(0), 1);
}

// A history across the century with gaps, its file out of date order and a
// record marked for deletion: each day takes the last record on or before
// it, and a packed line date (a goods line's receipt day) reads the same.
TEST(DatedRates, EachDayTakesTheLastRecordOnOrBeforeItAcrossTheCentury) {
  Rates r;
  r.history({MakeVKurs(1, 10, 93, 2.5, 3.5), MakeVKurs(20, 1, 24, 95, 101), MakeVKurs(1, 1, 0, 30, 31),
             MakeVKurs(10, 1, 24, 90, 99), MakeVKurs(31, 12, 99, 28, 29), MakeVKurs(1, 2, 24, 97, 103)});
  ASSERT_EQ(vkursList().Count(), 6);
  vkursList().ToggleDel(3);  // 10.01.24: marks count only at saving
  // The oldest record holds 2.5 and 3.5 here, which tells it apart from the rate of 1 given for
  // 30.09.93, a day before the history starts. 09.01.24 still reads 30 and 31 from 01.01.00,
  // because the next record begins a day later.
  const struct {
    int d, m, y;
    double usd, eur;
  } cases[] = {{30, 9, 93, 1, 1},     {1, 10, 93, 2.5, 3.5}, {15, 6, 99, 2.5, 3.5}, {31, 12, 99, 28, 29},
               {1, 1, 0, 30, 31},     {9, 1, 24, 30, 31},    {10, 1, 24, 90, 99},   {19, 1, 24, 90, 99},
               {20, 1, 24, 95, 101},  {31, 1, 24, 95, 101},  {1, 2, 24, 97, 103},   {1, 1, 27, 97, 103}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(GetKursOfDate(c.d, c.m, c.y), c.usd) << c.d << "." << c.m << "." << c.y;
    EXPECT_DOUBLE_EQ(vkursList().ReadKursEToday(c.d, c.m, c.y), c.eur) << c.d << "." << c.m << "." << c.y;
    EXPECT_DOUBLE_EQ(GetKursOfDateCode(DMYToPackDate(c.d, c.m, c.y)), c.usd) << c.d << "." << c.m << "." << c.y;
  }
  // No date (0) or a broken one (below 0): the rate of 01.10.93.
  EXPECT_DOUBLE_EQ(GetKursOfDateCode(0), 2.5);
  EXPECT_DOUBLE_EQ(GetKursOfDateCode(-5), 2.5);
}

TEST(DatedRates, NewHistoryHoldsOneRecordOfOctober93AndGivesOne) {
  Rates r;
  vkursList().ReadKursAll();
  // 21 bytes are one record: three date bytes and three 6-byte reals.
  EXPECT_EQ(test::readFile(fileTable().vkursd.path).size(), 21);
  ASSERT_EQ(vkursList().Count(), 1);
  EXPECT_EQ(KursPackDate(vkursList().At(0).KursRec), DMYToPackDate(1, 10, 93));
  EXPECT_DOUBLE_EQ(GetKursToday(), 1.0);
  vkursList().Clear();
  EXPECT_DOUBLE_EQ(GetKursOfDate(1, 1, 24), 1.0);  // nothing listed at all
}

TEST(DatedRates, CenturyOrderOneRecordADateAndTheFirstRecordSurvivesDeletion) {
  Rates r;
  r.history({MakeVKurs(1, 1, 0, 30, 31), MakeVKurs(31, 12, 99, 28, 29)});
  EXPECT_EQ(vkursList().At(0).KursRec.g(), 99);  // 31.12.99 before 01.01.00
  // A date already listed is refused and its old rates stay, as the lookup of 30 below shows.
  EXPECT_FALSE(vkursList().Insert(MakeVKurs(1, 1, 0, 5, 5)));
  EXPECT_EQ(vkursList().Count(), 2);
  EXPECT_TRUE(vkursList().Insert(MakeVKurs(15, 6, 24, 90, 99)));
  // The list now runs 31.12.99, 01.01.00, 15.06.24, and the first two get marked. Saving drops
  // 01.01.00 but keeps the first record and takes its mark off.
  vkursList().ToggleDel(0);
  vkursList().ToggleDel(1);
  EXPECT_DOUBLE_EQ(GetKursOfDate(2, 1, 0), 30);  // marks count only at saving
  vkursList().SaveData();
  ASSERT_EQ(vkursList().Count(), 2);
  EXPECT_EQ(vkursList().At(0).KursRec.g(), 99);
  EXPECT_EQ(vkursList().At(1).KursRec.g(), 24);
  EXPECT_FALSE(vkursList().At(0).FDel);

  // An independent reader of the file and its 6-byte reals.
  const auto doc = test::runPythonJson(QStringLiteral(R"(
import json, sys
def r48(b):
    if b[0] == 0: return 0.0
    m = int.from_bytes(b[1:6], 'little') & ((1 << 39) - 1)
    v = (1 + m / float(1 << 39)) * 2.0 ** (b[0] - 129)
    return -v if b[5] & 0x80 else v
data = open(sys.argv[1], 'rb').read()
out = [[data[i], data[i+1], data[i+2], r48(data[i+3:i+9]), r48(data[i+9:i+15]), r48(data[i+15:i+21])]
       for i in range(0, len(data), 21)]
print(json.dumps({'size': len(data), 'recs': out}))
)"),
                                         {fileTable().vkursd.path});
  EXPECT_EQ(doc.object()["size"].toInt(), 42);
  // The third real is stored as 1 although the record was made from two rates. In this format 28
  // is 1.75 * 2^4, so its exponent byte is 133, from which the reader takes 129.
  EXPECT_EQ(doc.object()["recs"].toArray().at(0).toArray(), QJsonArray({31, 12, 99, 28.0, 29.0, 1.0}));
  EXPECT_EQ(doc.object()["recs"].toArray().at(1).toArray(), QJsonArray({15, 6, 24, 90.0, 99.0, 1.0}));
}

TEST(DatedRates, TodaysRecordSilencesTheReminderEvenWhenMarked) {
  Rates r;
  r.history({MakeVKurs(1, 10, 93, 1, 1)});
  TestKursToday();
  ASSERT_EQ(r.boxes.rec.journal.size(), 1);
  EXPECT_EQ(r.boxes.rec.journal[0].text, "Валютный курс на сегодня не задан.");
  EXPECT_EQ(r.boxes.rec.journal[0].caption, "Сообщение !");
  vkursList().Insert(MakeVKurs(15, 1, 24, 90, 99));
  // Index 1 is the record just inserted, since 01.10.93 sorts before it.
  vkursList().ToggleDel(1);
  TestKursToday();
  EXPECT_EQ(r.boxes.rec.journal.size(), 1);
}

TEST(DatedRates, WindowAddsARecordAndRefusesASecondOfTheSameDate) {
  Rates r;
  r.history({MakeVKurs(1, 10, 93, 1, 1)});
  TFormEdVKurs w;
  w.show();
  EXPECT_EQ(w.windowTitle(), "Валютный курс");
  ASSERT_EQ(w.StGEdit->Count(), 1);
  // Cells takes the column first and counts the heading as row 0, so record 0 is in row 1. Column
  // 0 is the deletion mark, blank here.
  EXPECT_EQ(w.StGEdit->Cells(0, 1), "     ");
  EXPECT_EQ(w.StGEdit->Cells(2, 0), "  Курс руб./$");
  auto fill = [](const QString& usd) {
    return [usd](QDialog* d) {
      auto* f = static_cast<TFormNewPosVK*>(d);
      f->EdKurs->setText(usd);
      f->EdKursE->setText(QStringLiteral("99,5"));
      f->ButSaveClick();
    };
  };
  // The dialog is given no date, and the record lands on today's, which is why the second attempt
  // below meets a date already taken.
  answerNextDialog(fill(QStringLiteral("90,25")));
  w.MenuInsClick();
  ASSERT_EQ(w.StGEdit->Count(), 2);
  EXPECT_DOUBLE_EQ(GetKursToday(), 90.25);
  EXPECT_DOUBLE_EQ(GetKursEToday(), 99.5);
  answerNextDialog(fill(QStringLiteral("91")));
  w.MenuInsClick();
  EXPECT_EQ(w.StGEdit->Count(), 2);
  ASSERT_FALSE(r.boxes.rec.journal.isEmpty());
  EXPECT_EQ(r.boxes.rec.journal.last().text, "Валютный курс на выбранную дату был задан ранее.");
  EXPECT_EQ(r.boxes.rec.journal.last().caption, "Ошибка !");
  EXPECT_DOUBLE_EQ(GetKursToday(), 90.25);
  // A rate typed into its cell, "," as the decimal separator.
  w.StGEdit->setCurrentIndex(w.StGEdit->Model()->index(1, 3));
  for (QChar ch : QStringLiteral("98,75")) {
    // The target is looked up again for each key: the first one goes to the grid and opens the
    // editor, and the later ones must go to that editor.
    QWidget* target = w.StGEdit->Editor() ? static_cast<QWidget*>(w.StGEdit->Editor()) : w.StGEdit;
    QKeyEvent ev(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(target, &ev);
  }
  ASSERT_NE(w.StGEdit->Editor(), nullptr);
  EXPECT_EQ(w.StGEdit->Editor()->text(), "98.75");
  QTest::keyClick(w.StGEdit->Editor(), Qt::Key_Return);
  EXPECT_DOUBLE_EQ(GetKursEToday(), 98.75);
  EXPECT_DOUBLE_EQ(GetKursToday(), 90.25);
  // Marked, then saved: the window stays alive, only hidden.
  w.StGEdit->GoToInd(1);
  w.MenuDelClick();
  EXPECT_EQ(w.StGEdit->Cells(0, 2), "Удал.");
  EXPECT_TRUE(w.BSaveClick());
  EXPECT_FALSE(w.isVisible());
  // One record of 21 bytes is left, so the marked one was dropped from the file and not just from
  // the grid.
  EXPECT_EQ(test::readFile(fileTable().vkursd.path).size(), 21);
  w.show();  // a new showing reloads the file
  EXPECT_EQ(w.StGEdit->Count(), 1);
}

TEST(CurrentRates, MissingFileGivesOnesAndSixSlots) {
  Rates r;
  // A value other than 1 shows that ReadKurs really sets the rate when there is no file.
  globals().CurKurs = 7;
  ReadKurs();
  EXPECT_DOUBLE_EQ(globals().CurKurs, 1);
  EXPECT_EQ(slotValues(), (std::vector<double>{1, 1, 1, 1, 1, 1}));
}

TEST(CurrentRates, FourSlotFileGrowsWithoutTouchingThePriceListSlots) {
  Rates r;
  writeSlots({92.5, 3, 4, 5});
  ReadKurs();
  EXPECT_DOUBLE_EQ(globals().CurKurs, 92.5);
  EXPECT_DOUBLE_EQ(globals().CurKursE, 1);
  EXPECT_DOUBLE_EQ(globals().CurKursG, 1);
  EXPECT_EQ(slotValues(), (std::vector<double>{92.5, 3, 4, 5, 1, 1}));
  // The dollar goes to slot 0, the euro to slot 4 and the third rate to slot 5. Slots 1 to 3 must
  // come through unchanged.
  SaveKurs(95, 101, 2.5);
  EXPECT_EQ(slotValues(), (std::vector<double>{95, 3, 4, 5, 101, 2.5}));
}

TEST(CurrentRates, TypedRateIsCutToFourDecimalsAndBadOnesKeepTheOld) {
  // The fifth decimal rounds: 95.123456 becomes 95.1235, not 95.1234. Spaces are dropped and both
  // separators are taken. Zero, negative, huge or unreadable input gives the old rate back, and an
  // old rate of 0 becomes 1.
  const struct {
    const char* text;
    double old, want;
  } cases[] = {{"95,123456", 90, 95.1235}, {"95.12345", 90, 95.1235}, {" 1 234,5 ", 90, 1234.5}, {"-3", 90, 90},
               {"abc", 90, 90},          {"0", 90, 90},            {"", 90, 90},              {"0", 0, 1},
               {"1e300", 90, 90}};
  for (const auto& c : cases) EXPECT_NEAR(TakeKurs(QString::fromUtf8(c.text), c.old), c.want, 1e-9) << c.text;
}

TEST(CurrentRates, WindowShowsAndStoresTheThreeRates) {
  Rates r;
  writeSlots({90, 3, 4, 5, 100, 2});
  TFormVKurs w;
  w.show();
  // The text is padded to eight characters, hence the blank before 90.0000.
  EXPECT_EQ(w.EditKurs->text(), " 90.0000");
  EXPECT_EQ(w.EditKursE->text(), "100.0000");
  w.EditKurs->setText(QStringLiteral("95,123456"));
  w.EditKursE->setText(QStringLiteral("-1"));
  w.ButSaveClick();
  EXPECT_FALSE(w.isVisible());
  // 95.1235 has no exact binary form, so the expected value takes the same trip through a 6-byte
  // real before the exact comparison. The refused -1 leaves the euro at 100.
  EXPECT_EQ(slotValues(), (std::vector<double>{StoreReal48(95.1235), 3, 4, 5, 100, 2}));
  EXPECT_NEAR(globals().CurKurs, 95.1235, 1e-9);
}
