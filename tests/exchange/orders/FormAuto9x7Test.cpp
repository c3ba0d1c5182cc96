// The 9x7 watcher window opened from its menu row through the window
// registry, offscreen: its caption, pages and journal grid, and a cycle
// started by "Проверить немедленно".
#include <gtest/gtest.h>

#include <QTimer>

#include <QApplication>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QWidget>
#include <QComboBox>

#include "base/Globals.h"
#include "docs/DocsFixture.h"
#include "docs/MenuOpen.h"
#include "exchange/orders/OrderWatch.h"
#include "exchange/orders/OrderWatchers.h"
#include "exchange/orders/ui/FormAuto9x7.h"
#include "platform/fs/SharedAppend.h"
#include "shell/Config.h"
#include "shell/ParamRec.h"
#include "shell/Scheduler.h"
#include "store/NamedLists.h"
#include "store/records/RecordsLogs.h"
#include "support/SharedState.h"
#include "exchange/orders/OrderLogStorage.h"

namespace lmw::test {

// Pictures of the window's pages as the screen shows them, for a person to
// look at (written when LMW_WALK_SHOTS names a folder).
void shots(QWidget* w, const QString& name) {
  // An unset variable reads as an empty string, so an ordinary run returns here before the window
  // is touched.
  const QString folder = qEnvironmentVariable("LMW_WALK_SHOTS");
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  // Not checked for null: the window passed in must hold a QTabWidget.
  auto* tabs = w->findChild<QTabWidget*>();
  for (int i = 0; i < tabs->count(); ++i) {
    tabs->setCurrentIndex(i);
    // Lets the page just switched to lay itself out and paint before it is grabbed.
    QCoreApplication::processEvents();
    // The page index ends the file name, so "auto9x7" gives auto9x7-0.png, auto9x7-1.png and so
    // on.
    w->grab().save(folder + QLatin1Char('/') + name + QLatin1Char('-') + QString::number(i) + QStringLiteral(".png"));
  }
  // Callers go on working with the window after the pictures, so the first page is put back in
  // front.
  tabs->setCurrentIndex(0);
}

// Fixture for tests that open the windows through the registry or build them directly. It installs
// its own scheduler and registry before a test body runs, and takes the windows down before the
// scheduler.
class FormAuto9x7Test : public DocsFile {
 protected:
  // The windows store their options as they close.
  ScopedSharedIni keepIni;
  shell::ManualScheduler sched{time.clock};
  shell::WindowRegistry reg;
  QWidget mainWin;
  // A QPointer turns null when its object is destroyed, so a window already gone by TearDown
  // leaves a harmless delete of null.
  std::vector<QPointer<QObject>> shown;
  void SetUp() override {
    DocsFile::SetUp();
    // Set after the base SetUp so that this value is the one the test body sees. The journal tests
    // below put their records into a log file.
    globals().FlagSQL = false;
    // The global scheduler now points at a member of this fixture, so it must be unset before the
    // fixture is destroyed.
    shell::setScheduler(&sched);
    orders::registerOrderWindows(reg);
  }
  void TearDown() override {
    // Windows go first, while the scheduler is still installed, so a destructor that reaches for
    // it still finds one.
    for (auto& w : shown) delete w.data();
    shell::setScheduler(nullptr);
    DocsFile::TearDown();
  }
};

TEST_F(FormAuto9x7Test, OpensFromItsMenuRowWithTheJournal) {
  // Two records of one client: both marked as duplicates.
  for (int i = 0; i < 2; ++i) {
    // The records reach the log before the window opens, because the test calls no refresh and
    // expects both rows at once. They differ in minute (9:00, 9:01) and document number (7, 8),
    // and neither sets an id.
    TLogPPC r;
    r.setDT(fromQDateTime(QDateTime(QDate(2024, 3, 14), QTime(9, i))));
    r.setDocNom(7 + i);
    r.setKlCode(1005);
    r.setKlName(QStringLiteral("Магазин"));
    r.setSumZ(100);
    r.setSumDoc(50);
    // A record is appended as its raw bytes, kSize long. The "99" that picks the log is the number
    // the window shows in its caption.
    fs::appendShared(orders::OrderLogFile(QStringLiteral("99")),
                     QByteArray(reinterpret_cast<const char*>(r.data()), TLogPPC::kSize), TLogPPC::kSize);
  }
  auto* w = OpenFromMenu<orders::TFormAuto9x7>(reg, mainWin, shown, QStringLiteral("MenuAuto9x7"),
                                               QStringLiteral("Автоматическое оформление заказов 9x7"));
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->windowTitle().contains(QStringLiteral("Автоматическое оформление заказов 9x7 (99) ")))
      << w->windowTitle().toStdString();
  auto* tabs = w->findChild<QTabWidget*>();
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->tabText(0), QStringLiteral("Журнал"));
  EXPECT_EQ(tabs->tabText(1), QStringLiteral("Настройка"));
  EXPECT_EQ(tabs->tabText(2), QStringLiteral("Настройка 2"));
  const QAbstractItemModel* grid = w->StGMag->model();
  auto colour = [grid](int r, int c, int role) { return grid->index(r, c).data(role).value<QBrush>().color(); };
  ASSERT_EQ(grid->rowCount(), 2);
  // Row 1 is the second record: 7 + 1 = 8, shown with a blank before it.
  EXPECT_EQ(grid->index(1, 2).data().toString(), QStringLiteral(" 8"));
  // 50 done of 100 ordered is 50 %, padded on the left to seven characters.
  EXPECT_EQ(grid->index(0, 6).data().toString(), QStringLiteral("     50"));
  EXPECT_EQ(colour(0, 3, Qt::BackgroundRole), QColor(255, 255, 0));
  // Blue text marks a row below 80 % done.
  EXPECT_EQ(colour(0, 4, Qt::ForegroundRole), QColor(0, 0, 255));  // 50 % executed
  EXPECT_TRUE(w->ButTest->isEnabled());
  shots(w, QStringLiteral("auto9x7"));
  // Marking twice restores the status.
  w->StGMag->selectRow(0);
  w->ButMark->click();
  // The mark adds ten to the status: 0 becomes 10, and the second click brings it back to 0.
  EXPECT_EQ(w->core().Journal.Items[0].Rec.Status(), 10);
  EXPECT_EQ(colour(0, 4, Qt::BackgroundRole), QColor(192, 220, 192));
  // Selected again so that the second click acts on row 0 wherever the first one left the
  // selection.
  w->StGMag->selectRow(0);
  w->ButMark->click();
  EXPECT_EQ(w->core().Journal.Items[0].Rec.Status(), 0);
}

TEST_F(FormAuto9x7Test, ReadOnlyDisablesWhatWouldAnswerTwice) {
  // The third constructor argument makes the window read-only; the other tests that build one
  // directly pass false. As a local it is destroyed before TearDown removes the scheduler.
  orders::TFormAuto9x7 w(nullptr, 99, true);
  EXPECT_FALSE(w.ButTest->isEnabled());
  EXPECT_FALSE(w.ButMark->isEnabled());
  EXPECT_FALSE(w.ButClear->isEnabled());
  EXPECT_FALSE(w.ButClearFlag->isEnabled());
  EXPECT_FALSE(w.ButProcess->isEnabled());
  EXPECT_FALSE(w.ButResp->isEnabled());
  EXPECT_FALSE(w.ButDesadv->isEnabled());
  EXPECT_TRUE(w.ButShow->isEnabled());
  EXPECT_TRUE(w.ButReceive->isEnabled());
}

TEST_F(FormAuto9x7Test, TheRagulWindowHasNoTimersAndThreeMaps) {
  auto* w = OpenFromMenu<orders::TFormAutoRagul>(reg, mainWin, shown, QStringLiteral("MenuAutoRagul"),
                                                 QStringLiteral("Автоматическое оформление заказов Рагули"));
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->windowTitle().contains(QStringLiteral("Автоматическое оформление заказов Рагули (95) ")));
  EXPECT_FALSE(w->core().WatchOn());
  // isHidden tells whether the widget itself was hidden. isVisible would not do here: it is also
  // false for a shown widget whose page is not in front.
  EXPECT_TRUE(w->ButTest->isHidden());
  EXPECT_TRUE(w->ButClear->isHidden());
  ASSERT_NE(w->ValEdCode2, nullptr);
  EXPECT_EQ(w->ValEdKlient->horizontalHeaderItem(0)->text(), QStringLiteral("Магазин Рагули"));
  EXPECT_FALSE(w->CBoxUseCode->isHidden());
  EXPECT_EQ(w->EdPass->echoMode(), QLineEdit::Password);
  auto* tabs = w->findChild<QTabWidget*>();
  ASSERT_EQ(tabs->count(), 6);
  EXPECT_EQ(tabs->tabText(5), QStringLiteral("Журнал EDI"));
  shots(w, QStringLiteral("autoRagul"));
  // Closing writes the local-code map even when it is empty.
  w->close();
  EXPECT_TRUE(QFile::exists(orders::CommonFile(QStringLiteral("codeRagul2.txt"))));
}

TEST_F(FormAuto9x7Test, FolderListAndMapsAreKept) {
  {
    orders::TFormAuto9x7 w(nullptr, 99, false);
    w.EdDir->setText(QStringLiteral("/tmp/заказы"));
    w.ButAddClick();
    // A folder of blanks only must not be added: the list read back below holds just the first
    // one.
    w.EdDir->setText(QStringLiteral("   "));
    w.ButAddClick();
    // Row 0 is the empty row a window without stored shops offers. setItem ignores a row that does
    // not exist, so this relies on that row being there; the table takes ownership of the item.
    w.ValEdKlient->setItem(0, 0, new QTableWidgetItem(QStringLiteral("S1")));
    w.ValEdKlient->setItem(0, 1, new QTableWidgetItem(QStringLiteral("1005")));
    // Closing is what stores the list and the map, so it comes before both are read back from
    // disk.
    w.close();
  }
  EXPECT_EQ(orders::LoadFolderList(QStringLiteral("99")), QStringList{QStringLiteral("/tmp/заказы")});
  orders::TextKeyMap m;
  m.load(orders::CommonFile(QStringLiteral("auto9x7.txt")));
  // Typed as "S1" and looked up as "s1": keys are matched without regard to case.
  EXPECT_EQ(m.value(QStringLiteral("s1")), QStringLiteral("1005"));
}

// The document-type box offers the named document types in use, the stored
// type chosen; what is chosen is stored when the window closes.
TEST_F(FormAuto9x7Test, TheDocumentTypeBoxOffersTheNamedTypes) {
  TGrupNameList& types = namedLists().ProvNames;
  // The list is shared by the whole program, so a copy is kept and put back at the end of the
  // test.
  const TGrupNameList keep = types;
  // Takes the existing entries out of use, leaving only the two set up below for the box to offer.
  for (TGrupName& e : types) e.setNom(-1);
  types[0].setKod(1), types[0].setNom(1), types[0].setName(QStringLiteral("Продажа"));
  // The blanks after the name are there on purpose: the box has to show it trimmed, as "Сеть".
  types[3].setKod(4), types[3].setNom(1), types[3].setName(QStringLiteral("Сеть   "));
  // Written before the window is built, since the constructor picks the current entry from it. The
  // 4 is the entry's code, not its place in the list, which is 3.
  GlobalIni().writeInteger(QStringLiteral("AutoPPC99"), QStringLiteral("DocType"), 4);
  {
    orders::TFormAuto9x7 w(nullptr, 99, false);
    ASSERT_EQ(w.ComBoxDocType->count(), 2);
    EXPECT_EQ(w.ComBoxDocType->itemText(0), QStringLiteral("Продажа"));
    EXPECT_EQ(w.ComBoxDocType->currentText(), QStringLiteral("Сеть"));
    w.ComBoxDocType->setCurrentIndex(0);
    w.close();
  }
  // The first entry's code 1 is stored rather than its box index 0, replacing the 4 written above.
  EXPECT_EQ(GlobalIni().readInteger(QStringLiteral("AutoPPC99"), QStringLiteral("DocType"), 0), 1);
  types = keep;
}

}  // namespace lmw::test

namespace lmw::test {

// The XML members' windows from their menu rows: caption, pages, no EDI.
TEST_F(FormAuto9x7Test, TheXmlMembersOpenFromTheirMenuRows) {
  const struct {
    const char* item;
    const char* menu;
    const char* caption;
    // How many maps the window edits. It decides the checks below: 0 leaves two pages instead of
    // three, 1 goes with CBoxFVariant2, 2 with ValEdCode.
    int maps;
  } rows[] = {{"MenuAuto9x7XML", "Автоматическое оформление заказов 9x7 (XML)", "Автоматическое оформление заказов 9x7 (98) ", 1},
              {"MenuAutoDubravXML", "Автоматическое оформление заказов Дубравник вер.2022 (XML)",
               "Автоматическое оформление заказов Дубравник вер.2022 (97) ", 2},
              {"MenuAutoBeerXML", "Автоматическое оформление заказов ХопТорг (XML)",
               "Автоматическое оформление заказов ХопТорг (96) ", 2},
              {"MenuAutoBasketXML", "Автоматическое оформление заказов Didozeri (XML)",
               "Автоматическое оформление заказов Didozeri (94) ", 2},
              {"MenuAutoPetrolan", "Автоматическое оформление заказов Петролан",
               "Автоматическое оформление заказов Петролан (93) ", 2},
              {"MenuAutoLargon", "Автоматическое оформление заказов Ларгон",
               "Автоматическое оформление заказов Ларгон (92) ", 2},
              {"MenuAutoLogistic", "Автоматическое оформление накладных (логистика) ",
               "Автоматическое оформление накладных (логистика) (91) ", 0}};
  for (const auto& r : rows) {
    // Names the menu item in a failure message, as the same checks run for several windows.
    SCOPED_TRACE(r.item);
    auto* w = OpenFromMenu<orders::TFormAuto9x7>(reg, mainWin, shown, QString::fromLatin1(r.item),
                                                 QString::fromUtf8(r.menu));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->windowTitle().contains(QString::fromUtf8(r.caption))) << w->windowTitle().toStdString();
    auto* tabs = w->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->count(), r.maps == 0 ? 2 : 3);  // no EDI pages; the logistics window keeps no maps
    EXPECT_EQ(w->ValEdCode != nullptr, r.maps == 2);
    EXPECT_EQ(w->CBoxUseCode2 != nullptr, QLatin1String(r.item) == QLatin1String("MenuAutoLargon"));
    EXPECT_EQ(w->CBoxFVariant2 != nullptr, r.maps == 1);
    shots(w, QString::fromLatin1(r.item));
    w->close();
  }
}

// Windows 98 and 99 open at once both edit "auto9x7.txt": after both close,
// both edits are kept.
TEST_F(FormAuto9x7Test, TheSharedShopMapKeepsTheEditsOfBothWindows) {
  QFile m(orders::CommonFile(QStringLiteral("auto9x7.txt")));
  ASSERT_TRUE(m.open(QIODevice::WriteOnly));
  m.write("OLD=1001\r\n");
  // Closed here so that the row is on disk before the windows load the map.
  m.close();
  {
    // Both windows load the file before either edits it, so each starts from OLD=1001 alone and
    // knows nothing of the other's changes.
    orders::TFormAuto9x7 xml(nullptr, 98, false), xls(nullptr, 99, false);
    // A key typed into the empty last row, then its value into the row
    // the cursor stands on.
    auto add = [](orders::TFormAuto9x7& w, const char* key, const char* value) {
      const int row = w.ValEdKlient->rowCount() - 1;
      w.ValEdKlient->setItem(row, 0, new QTableWidgetItem(QString::fromLatin1(key)));
      // The row is asked for again because entering the key may move it; the check below makes
      // sure the cursor followed.
      const int now = w.ValEdKlient->currentRow();
      ASSERT_EQ(w.ValEdKlient->item(now, 0)->text(), QString::fromLatin1(key));
      w.ValEdKlient->setItem(now, 1, new QTableWidgetItem(QString::fromLatin1(value)));
    };
    add(xml, "S98", "1005");
    add(xls, "S99", "1006");
    // A key renamed in 98 over the row 99 knows.
    xml.ValEdKlient->item(0, 0)->setText(QStringLiteral("NEW"));
    xml.close();
    // The second window still holds OLD and has never seen S98 or NEW. Writing its own table as it
    // stands would bring OLD back and lose the other two, so closing has to merge its edits into
    // the file.
    xls.close();
  }
  orders::TextKeyMap map;
  map.load(orders::CommonFile(QStringLiteral("auto9x7.txt")));
  EXPECT_EQ(map.value("S98"), "1005");
  EXPECT_EQ(map.value("S99"), "1006");
  EXPECT_EQ(map.value("NEW"), "1001");
  EXPECT_TRUE(map.value("OLD").isEmpty());
  // One row to begin with, renamed, and two added make three; the empty last row is not stored.
  EXPECT_EQ(map.rows().size(), 3u);
}

// Ларгон's journal: a double click on the execution column opens the
// unfulfilled orders of the record's day and buyer.
TEST_F(FormAuto9x7Test, LargonsExecutionColumnOpensTheUnfulfilledOrders) {
  TLogPPC r;
  r.setDT(fromQDateTime(QDateTime(QDate(2024, 3, 14), QTime(15, 0))));
  r.setDocNom(7);
  r.setKlCode(1005);
  fs::appendShared(orders::OrderLogFile(QStringLiteral("92")),
                   QByteArray(reinterpret_cast<const char*>(r.data()), TLogPPC::kSize), TLogPPC::kSize);
  orders::TFormAuto9x7 w(nullptr, 92, false);
  ASSERT_EQ(w.StGMag->model()->rowCount(), 1);
  // The handler takes no arguments and works from the current cell, so the execution column, 8, is
  // made current first.
  w.StGMag->setCurrentIndex(w.StGMag->model()->index(0, 8));
  // Hides the fixture's list of the same name within this test.
  QString shown;
  // The double click opens a modal window and does not return until it is closed. The timer is set
  // beforehand so that it fires inside that window's event loop, notes the caption and closes it.
  // With no modal window the caption stays empty and the check below fails.
  QTimer::singleShot(0, &w, [&] {
    if (QWidget* m = QApplication::activeModalWidget()) {
      shown = m->windowTitle();
      m->close();
    }
  });
  w.StGMagDblClick();
  EXPECT_FALSE(shown.isEmpty());
  const TParamRec& p = CurParamRec();
  EXPECT_EQ(p.k, 1005);
  // Day and month in one figure: 14 * 100 + 3 = 1403 is the record's day, and 1503 below is the
  // day after it.
  EXPECT_EQ(p.db * 100 + p.mb, 1403);
  EXPECT_EQ(p.de * 100 + p.me, 1503);
}

}  // namespace lmw::test
