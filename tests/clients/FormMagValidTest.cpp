// The acts journal opened through the window registry as its menu item does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QPointer>
#include <QTableWidget>

#include "ClientsFixture.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "clients/ValidJournal.h"
#include "clients/ui/FormKlient.h"
#include "clients/ui/FormMagValid.h"
#include "common/ui/grids/GridExport.h"
#include "platform/PyCheck.h"
#include "platform/office/Handover.h"
#include "platform/office/WorkbookReader.h"
#include "shell/menu/MainMenu.h"
#include "shell/WindowRegistry.h"
#include "store/FileTable.h"
#include "store/TypedFile.h"

using namespace lmw;

namespace {

// Gives each test a journal window made by the registry from its class name, with message boxes
// recorded in boxes instead of waiting for a user. The window is owned by w; tests that need acts
// or settings in place beforehand replace it with a second one.
class FormMagValidTest : public KlientDirFile {
 protected:
  shell::WindowRegistry reg;
  ScopedRecordingPresenter boxes;
  std::unique_ptr<TFormMagValid> w;

  void SetUp() override {
    KlientDirFile::SetUp();
    registerClientsWindows(reg);
    // The registry returns a general window pointer. A window of another class makes the cast give
    // null, and the failed assertion below then keeps the test body from running.
    w.reset(qobject_cast<TFormMagValid*>(reg.create({QStringLiteral("TFormMagValid"), 9, QString(), nullptr, {}})));
    ASSERT_NE(w, nullptr);
    // Qt would otherwise delete the window when it closes, and w would delete it a second time.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
  }
  void TearDown() override {
    // The window goes first, while the directory data set up by the base fixture still exists.
    w.reset();
    KlientDirFile::TearDown();
  }
};

}  // namespace

TEST_F(FormMagValidTest, OpensOnItsPeriodAndAddsAnActThroughTheEditor) {
  EXPECT_EQ(w->windowTitle(), "Журнал учета актов сверок");
  EXPECT_EQ(w->DTPBegin->date(), QDate(2024, 1, 1));  // the 15th: two months back
  EXPECT_EQ(w->DTPEnd->date(), QDate(2024, 4, 1));
  EXPECT_EQ(w->CBoxStatus->itemText(2), "подписан");
  EXPECT_EQ(w->StGList->rowCount(), 0);
  // A sum that is no number keeps the editor open; a good one stores the act.
  bool stayed = false;
  // Registered before ButInsClick, because that call does not return until the editor is closed.
  // What happens inside is handed out through stayed, since the editor's state has to be checked
  // while it is open.
  onModal([&](QWidget* m) {
    auto* e = dynamic_cast<TFormNewPosRV*>(m);
    ASSERT_NE(e, nullptr);
    e->EdSum->setText("12x");
    stayed = !e->ButSaveClick() && e->isVisible();
    e->EdSum->setText("250,5");
    e->EdFine->setText("3");
    EXPECT_TRUE(e->ButSaveClick());
  });
  w->ButInsClick();
  EXPECT_TRUE(stayed);
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_EQ(boxes.rec.journal[0].text, "Сумма акта указана неверно");
  ASSERT_EQ(w->StGList->rowCount(), 1);
  EXPECT_EQ(w->StGList->item(0, 2)->text(), "ИВАНОВ");  // the default buyer 1001
  EXPECT_EQ(w->StGList->item(0, 3)->text().trimmed(), w->J.CellText(0, 3).trimmed());
  EXPECT_EQ(w->StGList->currentRow(), 0);
  // Reads the file itself, so the check covers what was stored and not just what the grid shows.
  TypedFile<TTrustRec> f(fileTable().valid);
  f.open();
  ASSERT_EQ(f.count(), 2);  // the hidden record 0 and the act
  EXPECT_NEAR(f.read(1).DocSum(), 250.5, 1e-9);
  EXPECT_EQ(f.read(1).FineSum(), 3);

  // Adding with a sum of 0 stores nothing.
  onModal([](QWidget* m) { static_cast<TFormNewPosRV*>(m)->ButSaveClick(); });
  w->ButInsClick();
  EXPECT_EQ(w->StGList->rowCount(), 1);

  // Delete asks, turns the row red with "Удал."; a second delete restores without asking.
  boxes.rec.clear();
  // One answer is queued for two deletes. The journal staying at one entry after the second shows
  // that restoring asked nothing.
  boxes.rec.queueAnswer(MsgResult::Yes);
  w->SetCurrentRow(0);
  w->ButDelClick();
  EXPECT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_EQ(w->StGList->item(0, 0)->text(), "Удал.");
  w->ButDelClick();
  EXPECT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_EQ(w->StGList->item(0, 0)->text(), "1");

  // The status menu and the register page.
  w->SetStatusClick(2);
  EXPECT_EQ(w->StGList->item(0, 5)->text(), "подписан");
  w->Pages->setCurrentIndex(1);
  EXPECT_TRUE(w->Memo->toPlainText().contains(" Реестр актов сверок "));
  EXPECT_TRUE(w->Memo->toPlainText().contains("подписан"));
  // The filter's index is not the status number: index 3 selects status 1, so the signed act
  // disappears, and index 2 brings it back.
  w->CBoxStatus->setCurrentIndex(3);  // "не подписан": status 1
  EXPECT_EQ(w->StGList->rowCount(), 0);
  w->CBoxStatus->setCurrentIndex(2);
  EXPECT_EQ(w->StGList->rowCount(), 1);
}

TEST_F(FormMagValidTest, TheDebtWindowsClientGetsTheCursor) {
  TValidJournal j;
  // Client 1002 has acts in rows 0 and 2, and the cursor is expected on the later one.
  for (int32_t kl : {1002, 1001, 1002, 1003}) {
    TTrustRec r = TValidJournal::NewAct();
    r.setKodPlat(kl);
    r.setDocSum(kl);
    ASSERT_TRUE(j.Add(r));
  }
  w.reset(qobject_cast<TFormMagValid*>(reg.create({QStringLiteral("TFormMagValid"), 9, QString(), nullptr, {}})));
  // Has to be set before show, which uses the request up: SelCodeKl is back at -1 afterwards.
  shell::SetWindowProperty(w.get(), "SelCodeKl", 1002);
  w->show();
  EXPECT_EQ(w->StGList->currentRow(), 2);
  EXPECT_EQ(w->SelCodeKl, -1);
}

TEST_F(FormMagValidTest, StartsAtTheCurrentClientPrintsInThePrintingFontAndExportsToCalc) {
  TValidJournal j;
  // The sums are a tenth of the code, so 1002 gives the 100.2 looked for in the exported sheet.
  for (int32_t kl : {1001, 1002, 1002}) {
    TTrustRec r = TValidJournal::NewAct();
    r.setKodPlat(kl);
    r.setNamePlat(KlientDir().NameKS(kl));
    r.setDocSum(kl / 10.0);
    ASSERT_TRUE(j.Add(r));
  }
  shell::ResetMenuState();
  // The current client is taken while the window is being created: the menu state is reset before
  // show, and SelKl is still 1002.
  shell::menuState().CurKl = 1002;
  // The print font is global and outlives this test, so the old values are kept and put back once
  // the register page has been checked.
  const QString oldFont = globals().PrintFontName;
  const int oldSize = globals().PrintFontSize;
  globals().PrintFontName = "Courier New";
  globals().PrintFontSize = 9;
  w.reset(qobject_cast<TFormMagValid*>(reg.create({QStringLiteral("TFormMagValid"), 9, QString(), nullptr, {}})));
  shell::ResetMenuState();
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  w->show();
  EXPECT_EQ(w->SelKl, 1002);
  EXPECT_EQ(w->LabKl->text(), "ИВАНОВА");
  // Two of the three acts belong to 1002; the act of 1001 is filtered out.
  ASSERT_EQ(w->StGList->rowCount(), 2);
  EXPECT_EQ(w->StGList->item(1, 2)->text(), "ИВАНОВА");
  // End goes to the last row, Home to the first.
  QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier), home(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
  w->SetCurrentRow(0);
  QApplication::sendEvent(w->StGList, &end);
  EXPECT_EQ(w->StGList->currentRow(), 1);
  QApplication::sendEvent(w->StGList, &home);
  EXPECT_EQ(w->StGList->currentRow(), 0);
  w->Pages->setCurrentIndex(1);
  EXPECT_TRUE(w->Memo->toPlainText().contains("ИВАНОВА"));
  EXPECT_EQ(w->Memo->font().family(), "Courier New");
  EXPECT_EQ(w->Memo->font().pointSize(), 9);
  globals().PrintFontName = oldFont;
  globals().PrintFontSize = oldSize;

  // Must exist before the export is triggered, as it records the path of the file being opened,
  // which the checks below read.
  office::ScopedJournalLauncher shown;
  w->StGList->setColumnWidth(2, 254);
  w->MenuExpCalc->trigger();
  ASSERT_EQ(shown.journal.opened.size(), 1);
  const QString ods = shown.journal.opened[0];
  const office::SheetData d = office::readWorkbookSheet(ods);
  EXPECT_EQ(d.at(0, 2).text, "Покупатель");  // the title row, trimmed
  EXPECT_EQ(d.at(2, 2).text, "ИВАНОВА");
  // Sheet row 0 holds the titles, so grid row 0 is sheet row 1.
  EXPECT_DOUBLE_EQ(d.at(1, 3).number, 100.2);  // a sum goes as a number
  // The script looks up each column's style and prints the widths as a JSON array, so entry 2
  // belongs to the grid column resized above.
  const auto c = test::runOdfPythonJson(QStringLiteral(R"(
cols = doc.spreadsheet.getElementsByType(table.TableColumn)
print(json.dumps([props.get(c.getAttribute('stylename'), {}).get('column-width') for c in cols]))
)"),
                                        {ods});
  // Pixels over (pixels per inch × screen height ÷ screen width), times 2540.
  const double K = GridWidthFactor(w.get());
  // An inch is 2540 thousandths of a centimetre. With a factor of 96, for example, 254 / 96 * 2540
  // is cut to 6720, which is 6.72 cm.
  const int expected = static_cast<int>(254 / K * 2540);
  // chopped(2) removes the two-letter unit after the number, and the tolerance leaves room for a
  // width rounded to two decimals.
  EXPECT_NEAR(c.array().at(2).toString().chopped(2).toDouble(), expected / 1000.0, 0.006);
}
