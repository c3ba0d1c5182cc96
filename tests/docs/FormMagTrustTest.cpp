// The journal of powers of attorney offscreen: opened from the registry,
// a power of attorney added through the dialog, the persons' page.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "docs/trust/ui/FormMagTrust.h"
#include "shell/WindowRegistry.h"
#include "support/StoreFixture.h"
#include "support/TestUtil.h"

#include <QFile>

namespace lmw {
namespace {

// Follows one record from the dialog into the journal, through its deletion and to a reopened
// window. The dialog is filled on its own and its record then reaches the window through the Edit
// hook, so the test never has to run the dialog modally.
TEST(FormMagTrust, AddsThroughTheDialogAndKeepsThePersons) {
  ScopedGlobals keep;
  test::StoreFolder folder{9};
  ScopedRecordingPresenter boxes;
  registerTrustWindows(shell::windowRegistry());
  // The registry makes the window by its class name, and the cast gives null for any other type.
  // The test owns the window and deletes it itself.
  auto* w = dynamic_cast<TFormMagTrust*>(shell::windowRegistry().create({"TFormMagTrust", 14, "", nullptr, {}}));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Журнал учета доверенностей");
  EXPECT_EQ(w->StGList->rowCount(), 0);

  // A person first, so the dialog has one to offer.
  w->ButAddDL->click();
  ASSERT_EQ(w->StGListDL->rowCount(), 1);
  w->EdName->setText("Петров П.П.");
  w->ButSaveRec->click();
  EXPECT_EQ(w->Persons.List[0].Name, "Петров П.П.");

  // The dialog of a new one preselects the first person; the sum is typed.
  TFormNewPosRT dlg;
  dlg.Rec = TTrustJournal::NewRecord("5", 0);
  // The persons go in before SetParam, after which the first of them is the current choice.
  dlg.AddDL(w->Persons.ListDL());
  dlg.SetParam();
  EXPECT_EQ(dlg.ComBoxDL->currentText(), "Петров П.П.");
  EXPECT_EQ(dlg.ComBoxOrg->currentText(), "*");  // no own organisation configured
  dlg.EdSum->setText("12,345");
  EXPECT_FALSE(dlg.Save());  // a decimal comma is no number
  dlg.EdSum->setText("12.345");
  ASSERT_TRUE(dlg.Save());
  // The sum is rounded to two decimals, 12.345 to 12.35; the tolerance is there because a binary
  // real cannot hold 12.35 exactly.
  EXPECT_NEAR(dlg.Rec.DocSum(), 12.35, 1e-9);  // kept as a 6-byte real
  EXPECT_EQ(dlg.Rec.KodDL(), 20000);
  EXPECT_EQ(dlg.Rec.NameDL(), "Петров П.П.");

  // Takes the place of the user's editing; true accepts the record. It refers to dlg, which
  // therefore has to live until the click on ButAdd.
  w->Edit = [&](TTrustRec& r) {
    r = dlg.Rec;
    return true;
  };
  w->ButAdd->click();
  ASSERT_EQ(w->StGList->rowCount(), 1);
  EXPECT_EQ(w->StGList->item(0, 7)->text(), "Петров П.П.");
  EXPECT_EQ(w->StGList->item(0, 9)->text(), "выдана");
  // Deleting asks, then marks the row.
  boxes.rec.queueAnswer(MsgResult::Yes);
  w->ButDelete->click();
  EXPECT_EQ(w->StGList->item(0, 0)->text(), "Удал.");
  // The first window is gone before the second is made, so what the second lists has to come from
  // stored data.
  delete w;

  // The persons and the journal come back in a new window.
  auto* again = dynamic_cast<TFormMagTrust*>(shell::windowRegistry().create({"TFormMagTrust", 14, "", nullptr, {}}));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->StGListDL->rowCount(), 1);
  EXPECT_EQ(again->StGList->rowCount(), 0);  // the deleted one is not listed
  delete again;
}

TEST(FormMagTrust, TheHandheldListOfNeededOnesIsLoadedThroughItsDialog) {
  ScopedGlobals keep;
  test::StoreFolder folder{9};
  registerTrustWindows(shell::windowRegistry());
  auto* w = dynamic_cast<TFormMagTrust*>(shell::windowRegistry().create({"TFormMagTrust", 14, "", nullptr, {}}));
  ASSERT_NE(w, nullptr);
  const QString file = globals().DirTemp + "/trust.zz";
  test::writeFile(file, "01.03.26;101;150.50;1001;\r\n02.03.26;102;10;1002;\r\n");
  // Fills in the dialog in the user's place and hands on the result of Save. The file's two lines
  // become two journal rows, the second with number 102, and the file is gone once loaded.
  w->LoadDialog = [&](TFormNewPosRT1& dlg) {
    EXPECT_EQ(dlg.windowTitle(), "Загрузка доверенностей  с КПК");
    dlg.EdFileName->setText(file);
    return dlg.Save();
  };
  w->ButLoadPPC->click();
  EXPECT_EQ(w->StGList->rowCount(), 2);
  EXPECT_EQ(w->StGList->item(1, 3)->text().trimmed(), "102");
  EXPECT_FALSE(QFile::exists(file));
  delete w;
}

}  // namespace
}  // namespace lmw

#include <QDateEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

#include "platform/report/Report.h"
#include "platform/sys/Clock.h"

namespace lmw {
namespace {

TEST(FormMagTrust, ThePagesShowTheFormTheRegisterAndTheControlAndTheReportFormPrintsInTextOrder) {
  ScopedGlobals keep;
  test::StoreFolder folder{9};
  sys::ScopedManualTime now{QDateTime(QDate(2026, 3, 20), QTime(10, 0))};
  registerTrustWindows(shell::windowRegistry());
  {
    // The journal object is filled and goes out of scope before the window is made, so the window
    // has to load the ten records from the folder.
    TTrustJournal j;
    j.Load();
    for (int i = 0; i < 10; ++i) {  // numbers 1..10: 10 sorts before 9 as text
      TTrustRec r = TTrustJournal::NewRecord("5", 0);
      // The sums 100 to 109 add up to the 1045.00 expected in the register.
      r.setDocSum(100 + i);
      r.setNamePlat("Ромашка");
      ASSERT_TRUE(j.Accept(r, -1));
    }
  }
  auto* w = dynamic_cast<TFormMagTrust*>(shell::windowRegistry().create({"TFormMagTrust", 14, "", nullptr, {}}));
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->Pages->count(), 5);
  EXPECT_EQ(w->Pages->tabText(1), "Печатный вид операции");
  EXPECT_EQ(w->Pages->tabText(3), "Реестр доверенностей");
  EXPECT_EQ(w->Pages->tabText(4), "Контрольный отчет");
  w->Pages->setCurrentIndex(1);
  EXPECT_TRUE(w->MemoTrust->toPlainText().contains("Доверенность № 000000000001"));
  w->Pages->setCurrentIndex(3);
  EXPECT_TRUE(w->MemoReestr->toPlainText().contains("Всего доверенностей 10 на сумму 1045.00"))
      << w->MemoReestr->toPlainText().toStdString();
  w->Pages->setCurrentIndex(4);
  EXPECT_TRUE(w->MemoControl->toPlainText().contains(" Список выданных и просроченных доверенностей "));
  auto r = w->PrintTrustReport(true);
  ASSERT_NE(r, nullptr);
  const QString pdf = globals().DirTemp + "/trust.pdf";
  ASSERT_TRUE(r->exportTo(report::ExportFormat::Pdf, pdf));
  QProcess p;
  // The last argument sends the text to standard output, where a form feed ends each page; the
  // split below drops the empty part after the last one. The test needs pdftotext on the path.
  p.start("pdftotext", {"-layout", pdf, "-"});
  ASSERT_TRUE(p.waitForFinished(60000));
  const QString text = QString::fromUtf8(p.readAllStandardOutput());
  const QStringList pages = text.split('\f', Qt::SkipEmptyParts);
  ASSERT_GE(pages.size(), 10) << text.toStdString();
  // In text order the numbers run 1, 10, 2, 3, so the second page is number 10 and the third
  // number 2; by value, 2 would come second.
  EXPECT_TRUE(pages[1].contains("ДОВЕРЕННОСТЬ № 10")) << pages[1].toStdString();
  EXPECT_TRUE(pages[2].contains("ДОВЕРЕННОСТЬ № 2"));
  EXPECT_TRUE(text.contains("сто"));  // the sum in words
  delete w;
}

}  // namespace
}  // namespace lmw
