// The data-collection terminal's comparison: a collected file's lines with
// their colours and differences under the three filters, the match over
// every line, the working folder's list, printing and the deletion archive.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "base/messages/FileDialog.h"
#include "base/messages/MessageBox.h"
#include "common/ui/grids/StGGrid.h"
#include "docs/MenuOpen.h"
#include "exchange/handhelds/packages/RepsEnv.h"
#include "exchange/handhelds/channels/ComparePPC.h"
#include "exchange/handhelds/channels/ui/FormComparePPC.h"
#include "exchange/handhelds/packages/ui/RepsWindows.h"
#include "support/TestUtil.h"

namespace lmw::test {

using namespace lmw::reps;

namespace compare_test {

// Every row needs five entries: code, name, collected count, document count and date. The texts go
// into one multi-argument arg call, so a percent sign in a name is not taken for a placeholder,
// but nothing is escaped for XML.
QByteArray collected(const QList<QStringList>& rows, const QString& info2, const QString& info4) {
  QString x = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<NewDataSet>\n");
  for (const QStringList& r : rows)
    x += QStringLiteral("<TabCollect><Code>%1</Code><Name>%2</Name><Count>%3</Count><OstCount>%4</OstCount><Mip>1</Mip>"
                        "<MipCount>0</MipCount><RDat>%5</RDat><ZCen>0</ZCen><RCen>0</RCen><Mera>шт</Mera><Group>1</Group>"
                        "</TabCollect>\n")
             .arg(r[0], r[1], r[2], r[3], r[4]);
  x += QStringLiteral("<TabInfo><Info01>1</Info01><Info02>%1</Info02><Info03>x</Info03><Info04>%2</Info04><Info05/>"
                      "</TabInfo>\n</NewDataSet>\n")
           .arg(info2, info4);
  return x.toUtf8();
}

// Collected 5 + 6 + 4 equals the document's 5 + 5 + 5: the extra piece of one line cancels the
// missing piece of another, so the match is 100% although two lines differ. The line of code 0 has
// 100 against 1 and would upset that total if it were counted.
const QList<QStringList> kRows = {{"7000", "Чай", "5", "5", "15.03.24"},
                                  {"9000", "Пиво", "6", "5", ""},
                                  {"8000", "Спички", "4", "5", ""},
                                  {"0", "Итог", "100", "1", ""}};

}  // namespace compare_test

using namespace compare_test;

TEST(ComparePPC, LinesColoursFiltersAndTheMatchOverEveryLine) {
  RepsEnv env;
  const QString file = globals().DirTemp + "/doc1-.in";
  writeFile(file, collected(kRows, QStringLiteral("Склад 1"), QStringLiteral("Накладная 12")));
  struct Case {
    CompareFilter f;
    QStringList names;
  };
  // The names are expected in alphabetical order, not in the order of kRows. The Info text is the
  // same in each case because the filter narrows the lines shown, not the totals.
  for (const Case& c : {Case{CompareFilter::All, {"Пиво", "Спички", "Чай"}}, Case{CompareFilter::Differ, {"Пиво", "Спички"}},
                        Case{CompareFilter::Match, {"Чай"}}}) {
    const CompareDoc d = LoadCollectFile(file, c.f);
    ASSERT_TRUE(d.loaded);
    QStringList names;
    for (const TNkElem& e : d.Lines) names << e.tl.name();
    EXPECT_EQ(names, c.names) << int(c.f);
    // 15 counted of 15: the line of code 0 counts nowhere.
    EXPECT_EQ(d.Info, QStringLiteral("Накладная 12 * Склад 1 * соответствие 100%"));
  }
  const CompareDoc d = LoadCollectFile(file, CompareFilter::All);
  // The indexes rest on the name order. Here "matches" is the goods line of 4 against 5, not a
  // line whose counts agree.
  const TNkElem &beer = d.Lines[0], &matches = d.Lines[1], &tea = d.Lines[2];
  // The colour follows the sign of collected minus document: 1 for equal (5 and 5), 2 for a
  // surplus (6 against 5), 0 for a shortage (4 against 5). Column 4 shows the same difference,
  // with a dash in place of zero.
  EXPECT_EQ(CompareColor(tea), 1);
  EXPECT_EQ(CompareCell(tea, 4, 0).trimmed(), QStringLiteral("-"));
  EXPECT_EQ(CompareColor(beer), 2);
  EXPECT_EQ(CompareCell(beer, 4, 0).trimmed(), QStringLiteral("1"));
  EXPECT_EQ(CompareColor(matches), 0);
  EXPECT_EQ(CompareCell(matches, 4, 0).trimmed(), QStringLiteral("-1"));
  EXPECT_EQ(CompareCell(tea, 5, 2), QStringLiteral("15.03.24"));
  // The last argument is the row counted from zero, so row 2 is numbered 3, padded on the left to
  // two characters.
  EXPECT_EQ(CompareCell(tea, 0, 2), QStringLiteral(" 3"));
  EXPECT_TRUE(QFileInfo::exists(globals().DirTemp + "/collect.txt"));
  EXPECT_TRUE(QFileInfo::exists(globals().DirTemp + "/collect_it.txt"));
  // No document quantity: 0 %; a missing file: nothing loaded.
  writeFile(file, collected({{"7000", "Чай", "5", "0", ""}}, "a", "b"));
  // Five pieces against a document total of zero would make the percentage a division by zero; the
  // expected text is a plain 0%.
  EXPECT_EQ(LoadCollectFile(file, CompareFilter::All).Info, QStringLiteral("b * a * соответствие 0%"));
  EXPECT_FALSE(LoadCollectFile(globals().DirTemp + "/none-.in", CompareFilter::All).loaded);
}

TEST(ComparePPC, TheWindowListsLoadsFiltersPrintsAndDeletes) {
  RepsEnv env;
  RecordingPresenter boxes;
  setMessagePresenter(&boxes);
  FileDialogRecorder dialogs;
  setFileDialogPresenter(&dialogs);
  const QString dir = globals().DirTemp + "/ppc";
  QDir().mkpath(dir);
  writeFile(dir + "/doc1-.in", collected(kRows, QStringLiteral("Склад 1"), QStringLiteral("Накладная 12")));
  // The second file differs only in its heading texts, which is how the label tells which of the
  // two was loaded.
  writeFile(dir + "/other.xml", collected(kRows, QStringLiteral("Склад 2"), QStringLiteral("Накладная 13")));
  shell::WindowRegistry reg;
  registerRepsWindows(reg);
  QWidget mainWin;
  std::vector<QPointer<QObject>> shown;
  auto* w = OpenFromMenu<TFormComparePPC>(reg, mainWin, shown, QStringLiteral("MenuCompare"),
                                          QStringLiteral("Работа с терминалом сбора данных (КПК)"));
  ASSERT_NE(w, nullptr);
  // The folder through the open dialog: stored, and the chosen file loaded
  // although its name lacks "-.in".
  dialogs.queueFile(dir + "/other.xml");
  // The click runs the dialog through to its end, so the answer has to be queued beforehand.
  w->ButSelDir->click();
  EXPECT_EQ(CompareWorkDir(), dir);
  EXPECT_TRUE(w->LabInfo->text().startsWith(QStringLiteral("Накладная 13")));
  // The folder now holds two files, but the list takes only the one whose name ends in "-.in".
  ASSERT_EQ(w->ListFile->count(), 1);
  EXPECT_EQ(w->ListFile->item(0)->text(), QStringLiteral("doc1-.in"));
  w->ListFile->setCurrentRow(0);
  w->ListFileDblClick();
  // Four lines were collected; the one of code 0 is not shown.
  EXPECT_EQ(w->StGOst->Count(), 3);
  EXPECT_EQ(w->StGOst->Cells(1, 1), QStringLiteral("Пиво"));
  // Cells and TextColor take the column first, and row 0 is the heading. Row 1 is the surplus line
  // (colour 2, red) and row 3 the equal one (colour 1, green).
  EXPECT_EQ(w->StGOst->TextColor(1, 1), QColor(0xFF, 0, 0));
  EXPECT_EQ(w->StGOst->TextColor(1, 3), QColor(0, 0x80, 0));
  // Index 2 keeps the equal lines only, which leaves one row, while the percentage still covers
  // every line.
  w->ComBoxF->setCurrentIndex(2);
  EXPECT_EQ(w->StGOst->Count(), 1);
  EXPECT_TRUE(w->LabInfo->text().endsWith(QStringLiteral("соответствие 100%")));
  // Printing shows the grid's print window.
  bool printed = false;
  // The print window is modal and holds the click until it is closed. The timer must therefore be
  // set before the click: it fires inside the window's own event loop, notes the window and closes
  // it.
  QTimer::singleShot(0, [&] {
    if (QWidget* m = QApplication::activeModalWidget()) {
      printed = true;
      m->close();
    }
  });
  w->ButPrint->click();
  EXPECT_TRUE(printed);
  if (const QString shots = qEnvironmentVariable("LMW_WALK_SHOTS"); !shots.isEmpty()) {
    // The filter goes back to all lines so that the picture shows the full table.
    w->ComBoxF->setCurrentIndex(0);
    w->grab().save(shots + QStringLiteral("/compareppc.png"));
  }
  // Deleted on yes: kept in \DelFiles with its date.
  const QDateTime stamp = QFileInfo(dir + "/doc1-.in").lastModified();
  // The stamp is read before this point because the file leaves the folder on deletion. The
  // archived file must carry the same time, which a freshly written copy would not have.
  boxes.queueAnswer(MsgResult::Yes);
  w->ButDel->click();
  EXPECT_FALSE(QFileInfo::exists(dir + "/doc1-.in"));
  EXPECT_EQ(QFileInfo(globals().DirBase + "/DelFiles/doc1-.in").lastModified(), stamp);
  EXPECT_EQ(w->ListFile->count(), 0);
  EXPECT_EQ(w->StGOst->Count(), 0);
  EXPECT_EQ(boxes.journal.last().text, QStringLiteral("Удалить документ doc1-.in ?"));
  // A QPointer turns null when its object is destroyed elsewhere, and deleting null does nothing,
  // so each window goes exactly once.
  for (auto& s : shown) delete s.data();
  // Both presenters are locals registered by address, so they are withdrawn before they go out of
  // scope.
  setFileDialogPresenter(nullptr);
  setMessagePresenter(nullptr);
}

}  // namespace lmw::test
