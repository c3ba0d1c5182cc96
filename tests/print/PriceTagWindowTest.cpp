// The price-tag window offscreen: its list from the shared file, the
// preview, the runs on the PDF printer, the empty list and the per-operator
// options.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "platform/ini/IniFile.h"
#include "platform/printer/PdfPrinter.h"
#include "platform/printer/Printer.h"
#include "print/PrintTestSupport.h"
#include "print/graphic/MyPrinter.h"
#include "print/tags/UserTags.h"
#include "shell/WindowRegistry.h"
#include "print/tags/ui/FormPrintCen.h"
#include "print/ui/MyPrev.h"
#include "common/ui/grids/StGGrid.h"
#include <QLabel>
#include <QPushButton>
#include "store/FileTable.h"
#include "support/StoreFixture.h"
#include "store/TypedFile.h"
#include "print/TagTestSupport.h"
#include "support/TestUtil.h"

using namespace lmw;
using namespace lmw::print;
using printer::currentPrinter;

namespace {

// The tests write the shared list first and open the window after, because the window already
// holds its items when open() returns. Runs are then judged by the journal of the PDF printer, and
// messages by the recorder in msg.
class PriceTagWindow : public test::TagPrintFixture {
 protected:
  // The shared list as another program writes it (a Python fixture).
  void writeTags(int n) {
    QStringList args{test::fixturePath("print/fixtures/lcen.py"), fileTable().lcen.path};
    // Each argument is name:number:price for one record, with the index in the name padded to two
    // digits. For i = 12 it is "Товар 12:112:22", and that price is printed as 22.00.
    for (int i = 0; i < n; ++i) args << QStringLiteral("Товар %1:%2:%3").arg(i, 2, 10, QLatin1Char('0')).arg(100 + i).arg(10 + i);
    QProcess script;
    script.start("python3", args);
    // A script that doesn't start, runs past 30 seconds or exits with another code than 0 fails
    // here. ASSERT_TRUE returns without a value, so this helper has to stay void.
    ASSERT_TRUE(script.waitForFinished(30000) && script.exitCode() == 0);
  }
  std::unique_ptr<TFormPrintCen> open() {
    auto w = std::make_unique<TFormPrintCen>();
    // The unique_ptr owns the window. If closing also deleted it, the pointer would destroy it a
    // second time, for instance after the empty list closes it.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    // Answers the question for the number of copies without a user; the run of the current item
    // takes its five tags from here.
    w->AskCount = [] { return 5; };
    w->show();
    QApplication::processEvents();
    return w;
  }
};

}  // namespace

// Layout one holds 3 × 4 = 12 tags a page, so the thirteenth opens page two, in the preview and in
// the printed job alike. The last tag has index 12 and price 10 + 12, hence the two texts looked
// for.
TEST_F(PriceTagWindow, ThirteenTagsOfLayoutOnePrintOnTwoPagesAfterThePreview) {
  writeTags(13);
  auto w = open();
  ASSERT_EQ(w->itemCount(), 13);
  ASSERT_TRUE(w->DrawItAllToPrint());
  EXPECT_EQ(w->Prev->PageCount(), 2);
  const auto journal = printer::readPdfJournal(pdf.path());
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_EQ(journal[0].value("title").toString(), QStringLiteral("Лисмар : печать ценников."));
  EXPECT_EQ(journal[0].value("pages").toInt(), 2);
  const QString text = test::tool("pdftotext", {"-layout", journal[0].value("file").toString(), "-"});
  EXPECT_TRUE(text.contains(QStringLiteral("Товар 12"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("22.00"))) << text.toStdString();
}

// The twelfth tag fills the grid and the run starts the next page at once, before it is known that
// no tag follows. So 12 tags give two pages, while five copies stay on one.
TEST_F(PriceTagWindow, TwelveTagsLeaveAnEmptySecondPageAndCopiesFillCells) {
  writeTags(12);
  auto w = open();
  ASSERT_TRUE(w->DrawItAllToPrint());
  auto journal = printer::readPdfJournal(pdf.path());
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_EQ(journal[0].value("pages").toInt(), 2);
  ASSERT_TRUE(w->DrawItToPrint());  // five copies of the current item
  // The journal is read anew after each run and grows by one entry a job, so the copies are entry
  // 1.
  journal = printer::readPdfJournal(pdf.path());
  ASSERT_EQ(journal.size(), 2u);
  EXPECT_EQ(journal[1].value("pages").toInt(), 1);
  const QString text = test::tool("pdftotext", {"-layout", journal[1].value("file").toString(), "-"});
  EXPECT_EQ(text.count(QStringLiteral("Товар 00")), 5) << text.toStdString();
}

TEST_F(PriceTagWindow, PreviewOnlyPrintsNothingAndALayoutChoicePreviewsAll) {
  writeTags(3);
  auto w = open();
  w->CBoxPrev->setChecked(true);
  ASSERT_TRUE(w->DrawItAllToPrint());
  EXPECT_TRUE(printer::readPdfJournal(pdf.path()).empty());
  EXPECT_EQ(w->Prev->PageCount(), 1);
  // setCurrentIndex() doesn't emit activated(), which Qt keeps for a user's choice, so the signal
  // is sent by hand. Index 63 is layout 64, as the list counts from 0.
  w->ComBoxType->setCurrentIndex(63);
  emit w->ComBoxType->activated(63);
  EXPECT_EQ(w->Drawer.CodePT, 64);
  EXPECT_EQ(MyPrinter().Orientation(), printer::Orientation::Landscape);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Печать ценников N 64"));
  // The box still stands at 63 here: the way back to portrait must come from the index the signal
  // carries.
  emit w->ComBoxType->activated(62);
  EXPECT_EQ(MyPrinter().Orientation(), printer::Orientation::Portrait);
}

TEST_F(PriceTagWindow, AnEmptyListSaysSoAndCloses) {
  writeTags(0);
  auto w = open();
  // A second round of events for the message and the closing, in case the round in open() left
  // part of them queued.
  QApplication::processEvents();
  ASSERT_EQ(msg.rec.journal.size(), 1);
  EXPECT_EQ(msg.rec.journal[0].text, QStringLiteral("Список для печати ценников пустой !"));
  EXPECT_EQ(msg.rec.journal[0].caption, QStringLiteral("Ошибка !"));
  EXPECT_FALSE(w->isVisible());
}

// The first window is closed and destroyed before the second is built, so the values read at the
// end can only have come through storage. The 21 is what a window shows with nothing saved.
TEST_F(PriceTagWindow, OperatorValuesRoundTripInTheOptionsIni) {
  writeTags(1);
  {
    auto w = open();
    EXPECT_EQ(w->EdDeltaY->text(), QStringLiteral("21"));
    w->EdTM->setText(QStringLiteral("Марка"));
    w->EdDeltaX->setText(QStringLiteral("7"));
    w->close();
  }
  auto w = open();
  EXPECT_EQ(w->EdTM->text(), QStringLiteral("Марка"));
  EXPECT_EQ(w->EdDeltaX->text(), QStringLiteral("7"));
}

// The record is changed in its own block, so the file object is gone before the window reads the
// list. Kind 104 shows the 77.5 put into ACen2 at index 4; the unknown kind 55 falls back to 0 and
// its label.
TEST_F(PriceTagWindow, PriceKindsShowTheirLabelAndPrice) {
  writeTags(1);
  {
    TypedFile<TListCen> f(fileTable().lcen);
    f.open();
    TListCen r = f.read(0);
    r.setACen2(4, 77.5);
    f.write(0, r);
  }
  auto w = open();
  w->SetPriceKind(104);
  EXPECT_EQ(w->LabInfo->text(), QStringLiteral("Доп.цены 11"));
  EXPECT_EQ(w->Drawer.CodeCen, 104);
  EXPECT_EQ(w->StGListCen->Cells(2, 1).trimmed(), QStringLiteral("77.50"));
  w->SetPriceKind(55);
  EXPECT_EQ(w->Drawer.CodeCen, 0);
  EXPECT_EQ(w->LabInfo->text(), QStringLiteral("Учетные цены"));
}

TEST_F(PriceTagWindow, TheCopiesDialogIgnoresZero) {
  TFormGetCount d;
  d.show();
  d.ComBoxCount->setCurrentIndex(0);
  d.ButClose->click();
  EXPECT_TRUE(d.isVisible());
  d.ComBoxCount->setCurrentIndex(5);
  d.ButClose->click();
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), 5);
}

// Built without open(), since the layout's name has to be set before the window is shown.
TEST_F(PriceTagWindow, AUserLayoutOpenedByNameShowsItsCode) {
  writeTags(2);
  auto w = std::make_unique<TFormPrintCen>();
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  w->SetTypeName(QStringLiteral("Нет такого"));
  w->show();
  QApplication::processEvents();
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Печать ценников N 1000"));
  EXPECT_EQ(w->ComBoxType->currentIndex(), 0);
  // A layout without a file has no size: the run says so and prints nothing.
  EXPECT_FALSE(w->DrawItAllToPrint());
  ASSERT_FALSE(msg.rec.journal.isEmpty());
  EXPECT_TRUE(msg.rec.journal.back().text.contains(QStringLiteral("Нет такого")));
  EXPECT_TRUE(printer::readPdfJournal(pdf.path()).empty());
}

// A page takes 25 tags, so 30 need two pages and "Товар 29" is the last of the five on the second.
TEST_F(PriceTagWindow, AUserLayoutPrintsItsGridAndThePrinterInfoShowsTheMargins) {
  writeTags(30);
  const QString dir = store.base() + "/FormCen";
  ASSERT_TRUE(EnsureUserLayout(dir, QStringLiteral("Мой ценник")));
  UserTagForm f;
  f.Video = true;
  ASSERT_EQ(SaveUserTagForm(FormCenFile(dir, QStringLiteral("Мой ценник")), 1, f), QString());
  auto w = std::make_unique<TFormPrintCen>();
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  w->SetTypeName(QStringLiteral("Мой ценник"));
  w->show();
  QApplication::processEvents();
  ASSERT_TRUE(w->DrawItAllToPrint());
  // 40 × 50 mm on the A4 sheet of the PDF printer: 5 × 5 a page.
  EXPECT_EQ(w->Drawer.CountX, 5);
  EXPECT_EQ(w->Drawer.CountY, 5);
  const auto j = printer::readPdfJournal(pdf.path());
  ASSERT_EQ(j.size(), 1u);
  EXPECT_EQ(j[0].value("pages").toInt(), 2);
  const QString text = test::tool("pdftotext", {j[0].value("file").toString(), "-"});
  EXPECT_TRUE(text.contains(QStringLiteral("Товар 29")));
  // Empties the recorder, so that the count below is of the printer's message alone.
  msg.rec.clear();
  w->ShowPrinterInfo();
  ASSERT_EQ(msg.rec.journal.size(), 1);
  EXPECT_EQ(msg.rec.journal[0].caption, QStringLiteral("Информация о принтере."));
  EXPECT_TRUE(msg.rec.journal[0].text.startsWith(QStringLiteral("Верхнее поле - ")));
  EXPECT_TRUE(msg.rec.journal[0].text.contains(QStringLiteral(" мм\nЛевое поле - ")));
}

TEST_F(PriceTagWindow, TheMenuClassesOpenTheirWindows) {
  shell::WindowRegistry reg;
  registerTagWindows(reg);
  for (const char* cls : {"TFormPrintCen", "TFormPrintPrim", "TFormPrintStic", "TFormVDCen"}) {
    std::unique_ptr<QObject> w(reg.create({QString::fromLatin1(cls), 16, {}, nullptr, {}}));
    ASSERT_NE(w, nullptr) << cls;
    EXPECT_EQ(shell::pendingPresets(w.get()), nullptr) << cls;
  }
  // The menu's preset "call:SetType=1" and a user layout by its name.
  std::unique_ptr<QObject> w(reg.create({"TFormPrintCen", 16, {}, nullptr, {}}));
  // invokeMethod() finds SetType by its name at run time and returns false if the class doesn't
  // offer it to Qt's meta-object system; renaming it compiles and fails only here.
  ASSERT_TRUE(QMetaObject::invokeMethod(w.get(), "SetType", Q_ARG(int, 7)));
  EXPECT_EQ(static_cast<TFormPrintCen*>(w.get())->Drawer.CodePT, 7);
  std::unique_ptr<QObject> u(reg.create({"TFormPrintCen", 16, {}, nullptr, {QStringLiteral("Мой")}}));
  EXPECT_EQ(static_cast<TFormPrintCen*>(u.get())->Drawer.CodePT, kUserTagLayout);
  EXPECT_EQ(static_cast<TFormPrintCen*>(u.get())->Drawer.FCenName, QStringLiteral("Мой"));
}

// Of 15 tags the one at index 3 stays unmarked, and the 14 others fill one page and put two tags
// on the next. Grid row 0 is the heading, so item 0 is in row 1 with its ">" and item 3 in row 4
// without.
TEST_F(PriceTagWindow, MarkedTagsBeyondOnePageContinueOnTheNextInThePreview) {
  writeTags(15);
  auto w = open();
  for (int i = 0; i < 15; ++i)
    if (i != 3) w->item(i)->FSel = true;  // 14 marked, 12 a page
  // The marks were set on the items directly, past the grid, so its cells have to be refreshed
  // before they are read.
  w->StGListCen->GridRefresh();
  w->CBoxPrev->setChecked(true);
  ASSERT_TRUE(w->DrawItSelToPrint());
  EXPECT_EQ(w->Prev->PageCount(), 2);
  EXPECT_TRUE(printer::readPdfJournal(pdf.path()).empty());
  EXPECT_EQ(w->StGListCen->Cells(0, 1), QStringLiteral("    1  >"));
  EXPECT_EQ(w->StGListCen->Cells(0, 4), QStringLiteral("    4   "));
}
