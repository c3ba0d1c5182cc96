// The restore window as the menu and the unattended job open it.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>

#include "base/Globals.h"
#include "service/ui/FormBRestore.h"
#include "shell/WindowRegistry.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/StockRecords.h"
#include "support/StoreFixture.h"
#include "store/records/RecordsLogs.h"
#include "store/TypedFile.h"

namespace lmw {
namespace {

// Leaves the opening stock, the current stock and the document files with no content, so a test
// starts without cards or documents. The report-run log is not in the list.
void emptyFiles() {
  const FileTable& ft = fileTable();
  for (const StoreFile* f : {&ft.initbaza, &ft.initb_kc, &ft.baza, &ft.b_kcc, &ft.pz_a, &ft.pt_a, &ft.nz_a, &ft.nt_a,
                             &ft.vz_a, &ft.vt_a, &ft.wz_a, &ft.wt_a, &ft.az_a, &ft.at_a})
    test::writeFile(f->path, {});
}

TEST(FormBRestore, TheUnattendedRunRepairsAndReports) {
  test::StoreFolder folder(9);
  globals().FlagVideoS = false;  // no operator rights in force
  emptyFiles();
  {  // one receipt and no current stock
    TypedFile<Prihod_1> z(fileTable().pz_a);
    TypedFile<Prihod_2> t(fileTable().pt_a);
    z.open();
    t.open();
    Prihod_2 l;
    l.setNn(5);
    l.setKol(3);
    l.setName(QStringLiteral("Товар 5"));
    // The blank record takes index 0, so the real line lands at index 1, the value the header's Ep
    // carries below.
    t.append(Prihod_2{});
    t.append(l);
    Prihod_1 h;
    h.setN(1);
    h.setD(1);
    h.setM(2);
    h.setG(24);
    h.setF1(true);
    h.setF2(true);
    h.setBp(0);
    h.setEp(1);
    z.append(h);
  }
  registerServiceWindows(shell::windowRegistry());
  shell::WindowRequest req;
  req.className = QStringLiteral("TFormBRestore");
  QObject* o = shell::windowRegistry().create(req);
  auto* w = qobject_cast<TFormBRestore*>(o);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Проверка и восстановление текущих остатков"));
  // FlagAuto has to be set before show(): nothing is clicked in this test, so the run starts and
  // finishes within show(), and the exit code and the protocol can be read straight after it.
  w->setProperty("FlagAuto", true);
  w->show();
  EXPECT_EQ(w->property("JobExitCode").toInt(), 0);
  EXPECT_TRUE(w->MemoPrint->toPlainText().contains(QStringLiteral(" Протокол восстановления текущих остатков")));
  TypedFile<Baz> b(fileTable().baza);
  b.open();
  // The current stock file was empty before the window opened, so this one card comes from the
  // restore, which made it from the receipt line with Nn 5 and Kol 3.
  EXPECT_EQ(b.count(), 1);
  // The unattended run leaves its report-run record.
  TypedFile<TLogRep> log(fileTable().flogrep);
  log.open();
  // Ends the test on an empty log, where count() - 1 below would give index -1.
  ASSERT_GE(log.count(), 1);
  EXPECT_EQ(log.read(log.count() - 1).Info(), "Автоматическая проверка");
  EXPECT_TRUE(log.read(log.count() - 1).Prim().startsWith("Проверка и восстановление текущих остатков"))
      << log.read(log.count() - 1).Prim().toStdString();
  delete w;
}

// With the stock and document files all empty the two balances agree, and the protocol says so.
// Here the check starts from the button instead of from show().
TEST(FormBRestore, TheStockCheckReportShowsItsProtocol) {
  test::StoreFolder folder(9);
  emptyFiles();
  registerServiceWindows(shell::windowRegistry());
  shell::WindowRequest req;
  req.className = QStringLiteral("TFormRepBTest");
  auto* w = dynamic_cast<TFormRepBTest*>(shell::windowRegistry().create(req));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Проверка соответствия текущих и оборотных остатков");
  w->show();
  w->ButtonWork->click();
  EXPECT_TRUE(w->MemoPrint->toPlainText().contains(" Текущие и оборотные остатки совпадают."))
      << w->MemoPrint->toPlainText().toStdString();
  EXPECT_TRUE(QFile::exists(globals().DirTemp + "/BTest-FormRepBTest.txt"));
  delete w;
}

}  // namespace
}  // namespace lmw
