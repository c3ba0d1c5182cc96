// The route sheets' lists and archive: directions and cars in the store's
// text files and in the database, the carriers of "DopInfKl.db", the
// drivers and vehicles, and the archive's records in both modes.
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QApplication>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <QStandardPaths>

#include "base/text/CodePage.h"
#include "base/messages/MessageBox.h"
#include "db/dm/Journals.h"
#include "docs/cash/ui/FormNaklNal.h"
#include "docs/DocsFixture.h"
#include "logistics/LogisticsStorage.h"
#include "logistics/routes/PathArchive.h"
#include "logistics/routes/RouteLists.h"
#include "logistics/ui/routes/FormMagPath.h"
#include "logistics/ui/routes/FormRouteLists.h"
#include "logistics/ui/LogisticsWindows.h"
#include "print/forms/BlankLookups.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "support/DocSqlFixture.h"
#include "support/OtherStation.h"
#include "StepTestUtil.h"

namespace lmw::test {
namespace {

// Checks the lists and the archive behind the route sheets through the storage interface, first on
// files and then on the database, and through the windows that edit them. The two modes differ:
// the file keeps directions of equal name and returns sheets of all archives, while the database
// merges such names and separates the archives. In the file a sheet's index is its position,
// negated when it is deleted, with a hidden record at position 0. Tests that change the operator,
// the configuration code or the lock backend put them back at their end.
QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the content; the file is closed when the helper returns, so the storage can read it
// straight after.
void writeBytes(const QString& path, const QByteArray& b) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(b);
}

// Invoice slots count from 1, hence the increment before use. Slots beyond the given numbers are
// not set.
TRecPath sheet(int day, int gz, double cost, std::initializer_list<int32_t> nkl) {
  TRecPath r;
  r.setDat(at(day, 0));
  r.setCodeGZ(gz);
  r.setCost(cost);
  r.setSumZ(1000);
  int k = 0;
  for (int32_t n : nkl) r.setNkItems(++k, n);
  return r;
}

class RoutesFile : public DocsFile {};

TEST_F(RoutesFile, DirectionsReadRatesAndSaveThemWhole) {
  // One line with a rate that is no number, one without separators and one complete line.
  writeBytes(fileTable().trend.path, cp::toCp1251(QStringLiteral("Юг;1.5;abc;3;\r\nбез точки с запятой\r\nАлуп;0;0;0;\r\n")));
  std::vector<TRecTrend> l = logisticsStorage().loadTrends(false);
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(l[0].Name, QStringLiteral("Юг"));
  EXPECT_DOUBLE_EQ(l[0].SCost1, 1.5);
  EXPECT_DOUBLE_EQ(l[0].SCost2, 0);  // not a number: stays 0
  EXPECT_DOUBLE_EQ(l[0].SCost3, 3);
  EXPECT_EQ(l[1].Name, QString());  // no ";": empty name and rates
  EXPECT_DOUBLE_EQ(l[1].SCost1, 0);
  l.push_back(TRecTrend::Create02(QStringLiteral("Юг"), 7, 8, 9));  // a second of one name is kept
  // A stable sort, with the empty name first: the two equal names stay in the order in which they
  // were loaded and added.
  SortTrends(l);
  EXPECT_EQ(l[0].Name, QString());
  EXPECT_EQ(l[1].Name, QStringLiteral("Алуп"));
  EXPECT_DOUBLE_EQ(l[2].SCost1, 1.5);  // equal names keep their order
  EXPECT_DOUBLE_EQ(l[3].SCost1, 7);
  logisticsStorage().saveTrends(false, l);
  // Rates are written as whole numbers, so 1.5 comes back as 2 after a save. The line without
  // separators is written with an empty name and zero rates.
  EXPECT_EQ(fileBytes(fileTable().trend.path),
            cp::toCp1251(QStringLiteral(";0;0;0;\r\nАлуп;0;0;0;\r\nЮг;2;0;3;\r\nЮг;7;8;9;\r\n")));
  // The cars are names alone.
  logisticsStorage().saveTrends(true, {TRecTrend::Create02(QStringLiteral(" Петров "), 5, 5, 5)});
  // The name is trimmed, and the rates given as 5 are written as 0.
  EXPECT_EQ(fileBytes(fileTable().car.path), cp::toCp1251(QStringLiteral("Петров;0;0;0;\r\n")));
}

TEST_F(RoutesFile, AMissingListIsMadeEmpty) {
  QFile::remove(fileTable().car.path);
  // Loading has a side effect: it creates the missing file.
  EXPECT_TRUE(logisticsStorage().loadTrends(true).empty());
  EXPECT_TRUE(QFile::exists(fileTable().car.path));
  // The store keeps no drivers and vehicles.
  EXPECT_TRUE(logisticsStorage().loadCarDrives().empty());
}

TEST_F(RoutesFile, CarriersBindTheirTextsAndQuotesBecomeBlanks) {
  const QString path = globals().DirCommon + QStringLiteral("/DopInfKl.db");
  TCarrierBook book(path);
  EXPECT_TRUE(book.Load().empty());  // the table is made
  book.Add();
  book.Add();
  std::vector<TRecInfoCar> l = book.Load();
  ASSERT_EQ(l.size(), 2u);
  TRecInfoCar a = l[0];
  // A name that would end an SQL string if it were pasted into the statement. Bound as a value it
  // is stored as text; just the double quotes change, each into a blank, which gives two blanks
  // after "ООО".
  a.NameCar = QStringLiteral("ООО \"Вектор\"'); DROP TABLE tab_car; --");
  a.CarTag = QStringLiteral("ГАЗ");
  a.CarNum = QStringLiteral("А123");
  a.Tel = QStringLiteral("555");
  a.NameDrive = QStringLiteral("Иванов");
  book.Write(a);
  TRecInfoCar b = l[1];
  b.NameCar = QStringLiteral("Альфа");
  book.Write(b);
  l = book.Load();
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[0].NameCar, QStringLiteral("Альфа"));  // sorted by name
  EXPECT_EQ(l[1].NameCar, QStringLiteral("ООО  Вектор '); DROP TABLE tab_car; --"));
  // The code identifies the carrier from here on, because the position in the list changes with
  // the sorting and the deletion.
  const int32_t code = l[1].CodeCar;
  // The keys of the print forms, in any case; another key or carrier: empty.
  struct Case { const char* key; const char* value; };
  for (const Case& c : {Case{"ПЕРЕВОЗЧИК", "ООО  Вектор '); DROP TABLE tab_car; --"}, Case{"водитель", "Иванов"},
                        Case{"Марка", "ГАЗ"}, Case{"НОМЕР", "А123"}, Case{"телефон", "555"}, Case{"ИНН", ""}})
    EXPECT_EQ(book.GetInfoCarField(code, QString::fromUtf8(c.key)), QString::fromUtf8(c.value)) << c.key;
  EXPECT_EQ(book.GetInfoCarField(999, QStringLiteral("МАРКА")), QString());
  // Deleted: no longer listed, still found by its code.
  book.Delete(code);
  // The row is kept and merely hidden from the list, so a document that holds the code can still
  // print its carrier.
  EXPECT_EQ(book.Load().size(), 1u);
  EXPECT_EQ(book.GetInfoCar(code).CarNum, QStringLiteral("А123"));
  // What another program reads of the file.
  const QString cli = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
  // This check runs just where the command line tool is installed; elsewhere it is passed over.
  if (!cli.isEmpty()) {
    QProcess p;
    p.start(cli, {path, QStringLiteral("SELECT name_car FROM tab_car WHERE code_car=%1").arg(code)});
    ASSERT_TRUE(p.waitForFinished());
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(),
              QStringLiteral("ООО  Вектор '); DROP TABLE tab_car; --"));
  }
}

TEST_F(RoutesFile, APrintFormAsksTheCarriersMake) {
  TCarrierBook book;
  book.Add();
  TRecInfoCar r = book.Load().at(0);
  r.CarTag = QStringLiteral("Валдай");
  book.Write(r);
  // Registering the windows also installs the carrier lookup that the print forms ask.
  registerLogisticsWindows(shell::windowRegistry());
  EXPECT_EQ(blankLookups().GetInfoCarField(r.CodeCar, QStringLiteral("МАРКА")), QStringLiteral("Валдай"));
  // The lookups are global, so the installed one is taken out again for the tests that follow.
  resetBlankLookups();
}

TEST_F(RoutesFile, TheCarriersWindowAddsEditsDeletesAndChooses) {
  TFormListCar w(nullptr, globals().DirCommon + QStringLiteral("/DopInfKl.db"));
  // Both fields are set before the window is shown, as the label is made from them.
  w.RecID = 12;
  w.RecName = QStringLiteral("Накладная");
  w.show();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Список перевозчиков"));
  EXPECT_EQ(w.LabInfo->text(), QStringLiteral("12 Накладная"));
  EXPECT_EQ(w.Grid->horizontalHeaderItem(1)->text(), QStringLiteral("Наименование перевозчика"));
  // An empty list chooses nothing.
  w.Select();
  EXPECT_EQ(w.ResCode, 0);
  w.Add();
  w.Add();
  ASSERT_EQ(w.Grid->rowCount(), 2);
  // Changing the cell's text stores it at once; the reload below reads it back from the database.
  w.Grid->item(1, 1)->setText(QStringLiteral("  Быстрая доставка  "));  // stored as typed, trimmed
  w.Grid->item(1, 4)->setText(QStringLiteral("К001"));
  w.Reload();
  ASSERT_EQ(w.List.size(), 2u);
  // The carrier without a name sorts first, so the named one is at index 1.
  EXPECT_EQ(w.List[1].NameCar, QStringLiteral("Быстрая доставка"));
  // Deleted after "Продолжить удаление ?" answered No: kept.
  w.Grid->setCurrentCell(0, 1);
  // The answer is queued before the click, because the question is asked while the click is still
  // being handled.
  boxes.rec.queueAnswer(MsgResult::No);
  w.ButDel->click();
  EXPECT_EQ(w.List.size(), 2u);
  EXPECT_EQ(boxes.rec.journal.back().text, QStringLiteral("Продолжить удаление ?"));
  w.Grid->setCurrentCell(0, 1);
  boxes.rec.queueAnswer(MsgResult::Yes);
  w.ButDel->click();
  // Row 0 was the carrier without a name, so the named one remains and is chosen below.
  ASSERT_EQ(w.List.size(), 1u);
  w.Grid->setCurrentCell(0, 1);
  w.Select();
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_EQ(w.ResName, QStringLiteral("Быстрая доставка"));
  EXPECT_EQ(w.ResNum, QStringLiteral("К001"));
  EXPECT_GT(w.ResCode, 0);
}

// Under Kamvel the cash-mode invoice's carrier button runs the carriers list
// modally and keeps the chosen carrier with its name and number plate.
TEST_F(RoutesFile, TheCashInvoicesCarrierButtonChoosesACarrier) {
  registerLogisticsWindows(shell::windowRegistry());
  int32_t code = 0;
  {
    // The inner scope ends this book before the windows open the carriers themselves.
    TCarrierBook book;
    book.Add();
    TRecInfoCar r = book.Load().at(0);
    r.NameCar = QStringLiteral("Быстрая доставка");
    r.CarNum = QStringLiteral("К001");
    book.Write(r);
    code = r.CodeCar;
  }
  // Set before the invoice window is created, since its carrier button belongs to this
  // configuration.
  globals().ConfigCode = QStringLiteral("Kamvel");
  QPointer<TFormNaklNal> w = new TFormNaklNal(nullptr, QStringLiteral("FormNaklNal"));
  w->show();
  w->BitBtnNew->click();
  ASSERT_TRUE(w->ButCar->isVisible());
  ASSERT_TRUE(w->ButCar->isEnabled());
  QString caption;
  // The click on the carrier button does not return until the dialog closes, so the choice has to
  // be scheduled beforehand; the timer fires inside the dialog's own event loop. If another window
  // is active the caption stays empty and the check after the click fails.
  QTimer::singleShot(0, [&caption] {
    auto* d = dynamic_cast<TFormListCar*>(QApplication::activeModalWidget());
    if (!d) return;
    caption = d->windowTitle();
    d->Grid->setCurrentCell(0, 1);
    d->ButSelect->click();
  });
  w->ButCar->click();
  EXPECT_EQ(caption, QStringLiteral("Список перевозчиков"));
  // The invoice keeps the code, while the label shows the name and plate found for it.
  EXPECT_EQ(w->Nal().zn.CellCode(), code);
  EXPECT_EQ(w->LabCar->text(), QStringLiteral("Быстрая доставка К001"));
  // The label of a stored invoice comes from the lookup the list installs.
  EXPECT_EQ(naklNalHooks().carInfo(code), QStringLiteral("Быстрая доставка К001"));
  delete w.data();
  globals().ConfigCode.clear();
}

TEST_F(RoutesFile, TheArchiveHidesItsFirstRecordAndDeletesByNegatedPosition) {
  std::vector<TRecPath> rows;
  // Reading an archive that does not exist yet creates it with one record, which is not returned.
  logisticsStorage().loadPaths(0, at(31, 0), 0, rows);
  EXPECT_TRUE(rows.empty());
  {
    TypedFile<TRecPath> f(fileTable().patharh2);
    f.open();
    ASSERT_EQ(f.count(), 1);
    EXPECT_EQ(f.read(0).Ind(), -1);  // the hidden placeholder
  }
  QString err;
  for (int i = 1; i <= 5; ++i) {
    TRecPath r = sheet(10 + i, 1, i, {i});
    r.setFCode(i % 4);
    // Position -1 asks for a new sheet. The hidden record holds position 0, so the first one gets
    // index 1 and the index equals the position.
    ASSERT_TRUE(logisticsStorage().acceptPath(r, -1, 0, err));
    EXPECT_EQ(r.Ind(), i);
  }
  logisticsStorage().loadPaths(at(11, 0), at(16, 0), 0, rows);
  EXPECT_EQ(rows.size(), 5u);  // every archive's sheets in the one file
  ASSERT_TRUE(logisticsStorage().deletePath(5, err));
  {
    TypedFile<TRecPath> f(fileTable().patharh2);
    f.open();
    // Deleting leaves the record in place and turns the sign of its index, so the other sheets
    // keep their positions.
    EXPECT_EQ(f.read(5).Ind(), -5);
    TRecPath back = f.read(5);
    // Closed first, because the storage opens the same file itself to write the sheet.
    f.close();
    // Storing a deleted sheet at its own position makes it live again: the index returns to 5, and
    // the count stays at six, the hidden record and five sheets.
    ASSERT_TRUE(logisticsStorage().acceptPath(back, 5, 0, err));
    EXPECT_EQ(back.Ind(), 5);
    f.open();
    EXPECT_EQ(f.read(5).Ind(), 5);
    EXPECT_EQ(f.count(), 6);
  }
  // An older archive without the placeholder: its first sheet is refused.
  {
    TypedFile<TRecPath> f(fileTable().patharh2);
    f.open();
    TRecPath first = sheet(12, 1, 1, {});
    first.setInd(0);
    f.write(0, first);
  }
  // Zero has no negative, so a deletion mark at position 0 could not be told from a live sheet.
  EXPECT_FALSE(logisticsStorage().deletePath(0, err));
  EXPECT_FALSE(err.isEmpty());
}

// Two workstations save a sheet at the same moment: the one that waited
// for the lock appends after the other's sheet, and both keep their own
// positions.
TEST_F(RoutesFile, TwoSheetsSavedAtOnceGetTwoPositions) {
  globals().FlagNetWork = true;
  FlatStoreFileLock lock;
  setFlatStoreLockBackend(&lock);
  std::vector<TRecPath> none;
  // Creates the archive before the stations compete, so that both sheets are appended to the same
  // existing file.
  logisticsStorage().loadPaths(0, 1e6, 0, none);  // the new archive with its hidden record
  OtherStation other("LMW_ROUTES_FOLDER", folder.base());
  {
    // Held until the block ends. This process can still save under its own lock, while the other
    // station has to wait.
    FlatStoreLocker held(FlatLockWrite);
    other.startWaiting("DISABLED_RoutesOtherStation");
    TRecPath mine = sheet(15, 1, 10, {1});
    QString err;
    ASSERT_TRUE(logisticsStorage().acceptPath(mine, -1, 0, err));
    EXPECT_EQ(mine.Ind(), 1);
    // Checked while the lock is held: a "saved" arriving now would mean that the other station did
    // not wait.
    other.keptWaiting("saved");
  }
  other.finishes("saved");
  std::vector<TRecPath> rows;
  logisticsStorage().loadPaths(0, 1e6, 0, rows);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].Ind(), 1);
  EXPECT_EQ(rows[0].NkItems(1), 1);
  // The waiting station worked out its position after getting the lock; one worked out earlier
  // would have been 1 and overwritten the first sheet.
  EXPECT_EQ(rows[1].Ind(), 2);
  EXPECT_EQ(rows[1].NkItems(1), 2);
  // The backend is a local object, so the global pointer is cleared before it goes out of scope.
  setFlatStoreLockBackend(nullptr);
}

// The second workstation of the test above, saving a sheet while this one
// holds the write lock; never run alone.
TEST(DISABLED_RoutesOtherStation, SavesASheet) {
  OtherStationSide side("LMW_ROUTES_FOLDER", 10);
  ASSERT_TRUE(side.ok());
  TRecPath r = sheet(15, 2, 20, {2});
  QString err;
  ASSERT_TRUE(logisticsStorage().acceptPath(r, -1, 0, err));
  // Anything but position 2 sends a different word, so the waiting test fails instead of taking
  // the sheet as saved.
  side.done(r.Ind() == 2 ? "saved" : "wrong position");
}

TEST_F(RoutesFile, AFullCarCountsEveryInvoiceAndListsTheFirst250) {
  std::vector<RouteInvoice> inv;
  // One invoice more than the sheet has slots for.
  for (int i = 1; i <= 251; ++i) inv.push_back({i, 10, 6, 2, 0.5});
  TRouteSheetWork w;
  // Set before Fill(), which copies the operator into the sheet.
  globals().CurOperCode = 7;
  w.Fill(3, 2, inv);
  // The totals include the invoice that has no slot: 251 * 10 = 2510, 251 * 6 = 1506, 251 * 2 =
  // 502 and 251 * 0.5 = 125.5.
  EXPECT_DOUBLE_EQ(w.Rec.Sum(), 2510);
  EXPECT_DOUBLE_EQ(w.Rec.SumZ(), 1506);
  EXPECT_DOUBLE_EQ(w.Rec.SumMip2(), 502);
  EXPECT_FLOAT_EQ(w.Rec.SumVol(), 125.5f);
  EXPECT_EQ(w.Rec.NkItems(250), 250);
  EXPECT_EQ(SheetInvoices(w.Rec).size(), 250u);
  EXPECT_EQ(w.Rec.CodeCar(), 3);
  EXPECT_EQ(w.Rec.FCode(), 2);
  EXPECT_EQ(w.Rec.CodeGZ(), 1);
  EXPECT_EQ(w.Rec.oper(), 7);
  // An operator beyond a sheet's byte is refused before anything is stored.
  globals().CurOperCode = 300;
  QString err;
  EXPECT_FALSE(SaveNewSheet(w.Rec, err));
  EXPECT_FALSE(err.isEmpty());
  globals().CurOperCode = 0;
}

class RoutesSql : public DocSqlFixture {};

TEST_F(RoutesSql, TwoDirectionsOfOneNameBecomeOneRow) {
  logisticsStorage().saveTrends(false, {TRecTrend::Create02(QStringLiteral("Юг"), 1, 2, 3),
                                        TRecTrend::Create02(QStringLiteral("Юг"), 4, 5, 6),
                                        TRecTrend::Create02(QStringLiteral("Север"), 7, 0, 0)});
  std::vector<TRecTrend> l = logisticsStorage().loadTrends(false);
  // Sorted here so that the check does not depend on the order in which the database returns the
  // rows.
  SortTrends(l);
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[1].Name, QStringLiteral("Юг"));
  EXPECT_DOUBLE_EQ(l[1].SCost1, 4);  // the later entry's rates
  // The cars are a list of their own: saving one leaves one car, not three entries together with
  // the directions.
  logisticsStorage().saveTrends(true, {TRecTrend::Create02(QStringLiteral("Петров"), 0, 0, 0)});
  ASSERT_EQ(logisticsStorage().loadTrends(true).size(), 1u);
}

TEST_F(RoutesSql, AnEditKeepsTheInvoiceRowsAndADeleteDropsTheSheet) {
  QString err;
  TRecPath r = sheet(12, 2, 100, {501, 502});
  ASSERT_TRUE(logisticsStorage().acceptPath(r, -1, 1, err)) << err.toStdString();
  TRecPath empty = sheet(12, 1, 5, {});
  ASSERT_TRUE(logisticsStorage().acceptPath(empty, -1, 1, err));
  std::vector<TRecPath> rows;
  // Asks for archive 0 although both sheets were stored in archive 1.
  logisticsStorage().loadPaths(at(1, 0), at(31, 0), 0, rows);
  EXPECT_TRUE(rows.empty());  // another archive's
  logisticsStorage().loadPaths(at(1, 0), at(31, 0), 1, rows);
  ASSERT_EQ(rows.size(), 2u);
  // Both sheets are of the same day, so they are told apart by cost, not by their place in the
  // result.
  TRecPath& got = rows[0].Cost() == 100 ? rows[0] : rows[1];
  EXPECT_EQ(SheetInvoices(got), (std::vector<int32_t>{501, 502}));
  TRecPath& none = rows[0].Cost() == 100 ? rows[1] : rows[0];
  EXPECT_TRUE(SheetInvoices(none).empty());
  // Edited: no invoice numbers carried, the rows stay.
  TRecPath edit = got;
  // Clears the slots to imitate an edit that does not carry the invoice list; the rows stored for
  // the sheet must not be replaced by this empty one.
  for (int i = 1; i <= TRecPath::kNkItems; ++i) edit.setNkItems(i, 0);
  edit.setCost(250);
  ASSERT_TRUE(logisticsStorage().acceptPath(edit, edit.Ind(), 1, err));
  rows.clear();
  logisticsStorage().loadPaths(at(1, 0), at(31, 0), 1, rows);
  TRecPath& again = rows[0].Cost() == 250 ? rows[0] : rows[1];
  EXPECT_DOUBLE_EQ(again.Cost(), 250);
  // The new cost has been stored, and the invoice numbers are still those of the first save.
  EXPECT_EQ(SheetInvoices(again), (std::vector<int32_t>{501, 502}));
  ASSERT_TRUE(logisticsStorage().deletePath(-again.Ind(), err));
  rows.clear();
  logisticsStorage().loadPaths(at(1, 0), at(31, 0), 1, rows);
  // The sheet without invoices is the one that remains.
  EXPECT_EQ(rows.size(), 1u);
}

TEST_F(RoutesSql, ADriverMarkedTwiceIsLiveAgain) {
  CommonFolder common;
  registerLogisticsWindows(shell::windowRegistry());
  shell::TMainMenu menu(nullptr, shell::windowRegistry());
  menu.Click(QStringLiteral("MenuEditCarDrive"));
  auto* w = dynamic_cast<TFormEditCarDrive*>(shell::windowRegistry().current(QStringLiteral("TFormEditCarDrive")));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Список водителей и машин"));
  w->AddDriver();
  ASSERT_EQ(w->List.size(), 1u);
  EXPECT_EQ(w->List[0].DriveName, QStringLiteral("(Новый водитель)"));
  // The new row already carries the id given by the database, which later edits need to find it.
  EXPECT_GT(w->List[0].ID, 0);
  // The number is stored without the blanks around it, as the check after the marking shows.
  w->CellEdited(0, 4, QStringLiteral("  А777  "));
  w->Grid->setCurrentCell(0, 1);
  // Marking does not remove the driver: the row stays in the list with its flag set and a red
  // background.
  w->ToggleDriver();
  EXPECT_EQ(w->List[0].FlagDel, 1);
  EXPECT_EQ(w->Grid->item(0, 1)->background().color(), QColor(255, 99, 71));
  EXPECT_EQ(w->List[0].CarNum, QStringLiteral("А777"));
  // The row is selected again before the second marking, as the action works on the current one.
  w->Grid->setCurrentCell(0, 1);
  w->ToggleDriver();
  EXPECT_EQ(w->List[0].FlagDel, 0);
  // The first column shows the row number followed by the database id in brackets.
  EXPECT_EQ(w->Grid->item(0, 0)->text(), QStringLiteral("1 [%1]").arg(w->List[0].ID));
  shot(w, QStringLiteral("FormEditCarDrive"));
  delete w;
}

}  // namespace
}  // namespace lmw::test
