/*
 * Operates the print settings window and the printing font of the options window, and checks that
 * a change reaches the ini file, the globals and the text printing object. Those last two, like
 * the current printer, are shared by the whole process, so the fixture sets the text printing up
 * again after a test. The store and the configuration come first in SetUp, before the text
 * printing is created.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QFontDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "platform/ini/IniFile.h"
#include "platform/printer/Printer.h"
#include "print/PrintBlank.h"
#include "print/text/TextPrint.h"
#include "print/ui/FormSetPrn.h"
#include "shell/Config.h"
#include "shell/ConfigFixture.h"
#include "shell/WindowRegistry.h"
#include "shell/ui/service/FormOptions.h"
#include "shell/ui/ShellWindows.h"
#include "docs/MenuOpen.h"

namespace lmw {
namespace {

class FormSetPrnTest : public test::ConfigFixture {
 protected:
  void SetUp() override {
    ConfigFixture::SetUp();
    makeStore("PROG/EXE");
    ReadConfig();
    print::TextPrint().FormCreate();
    // Stands in for changing the system's default printer: the name is noted in defaults and
    // success is reported.
    printer::setDefaultPrinterSetter([this](const QString& name) {
      defaults << name;
      return true;
    });
  }
  void TearDown() override {
    // The setter holds a pointer to this fixture, so it has to go before the fixture does.
    printer::setDefaultPrinterSetter(nullptr);
    print::TextPrint().FormCreate();
    ConfigFixture::TearDown();
  }
  // A missing key also reads as false, so false alone does not prove that a switch was written as
  // off.
  bool stored(const char* key) const {
    ini::IniFile f(prog + "/lmw.ini");
    return f.readBool(QStringLiteral("Service"), QString::fromLatin1(key), false);
  }
  QStringList defaults;
};

TEST_F(FormSetPrnTest, TheSwitchesAreStoredAtEachClickWithTheirRules) {
  print::TFormSetPrn w;
  w.show();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Выбор параметров печати"));
  w.CBoxDuplexV->click();
  EXPECT_TRUE(stored("DuplexPrintV"));
  w.CBoxDuplexH->click();  // the horizontal binding over the vertical one
  EXPECT_FALSE(w.CBoxDuplexV->isChecked());
  EXPECT_FALSE(stored("DuplexPrintV"));
  EXPECT_TRUE(stored("DuplexPrintH"));
  ini::IniFile f(prog + "/lmw.ini");
  // With an empty default, "0" proves that the cleared switch was written and not just left out.
  EXPECT_EQ(f.readString(QStringLiteral("Service"), QStringLiteral("DuplexPrintV"), QString()), QStringLiteral("0"));
  EXPECT_EQ(f.readString(QStringLiteral("Service"), QStringLiteral("DuplexPrintH"), QString()), QStringLiteral("1"));

  w.CBoxFRPrev->click();  // no preview without the report engine
  EXPECT_FALSE(w.CBoxFRPrev->isChecked());
  EXPECT_FALSE(globals().UseFRPrev);
  w.CBoxFRPrint->click();
  w.CBoxFRPrev->click();
  EXPECT_TRUE(stored("UseFRPrint"));
  EXPECT_TRUE(stored("UseFRPrev"));
  w.CBoxFRPrint->click();  // clearing it clears the preview too
  EXPECT_FALSE(w.CBoxFRPrev->isChecked());
  EXPECT_FALSE(stored("UseFRPrint"));
  EXPECT_FALSE(stored("UseFRPrev"));
  w.CBoxStandPrint->click();
  EXPECT_TRUE(stored("StandartPrint"));
  EXPECT_TRUE(globals().StandartPrint);
}

TEST_F(FormSetPrnTest, FontSizePaperStyleAndPrinter) {
  print::TFormSetPrn w;
  w.show();
  const int before = print::TextPrint().DefSize;
  EXPECT_EQ(w.cbFonts->currentText(), QString::number(before));
  // Text that is no number leaves the size alone, so half-typed input does no harm.
  w.cbFonts->setEditText(QStringLiteral("abc"));
  EXPECT_EQ(print::TextPrint().DefSize, before);
  w.cbFonts->setEditText(QStringLiteral("22"));
  EXPECT_EQ(print::TextPrint().DefSize, 22);
  w.CBoxPaper->setCurrentIndex(1);
  // setCurrentIndex does not send activated, which Qt keeps for a choice by the user, so the test
  // sends it itself.
  emit w.CBoxPaper->activated(1);
  EXPECT_EQ(print::TextPrint().DefOrient, printer::Orientation::Landscape);
  w.CBoxBold->click();
  EXPECT_TRUE(print::TextPrint().DefStyle.bold);
  ASSERT_GE(w.cbPrinters->count(), 1);
  emit w.cbPrinters->activated(0);
  // Entry 0 of the box is the first printer of the current list, and choosing it calls the setter
  // exactly once.
  EXPECT_EQ(defaults, QStringList{printer::printerNameOf(printer::currentPrinter().printers().at(0))});
  EXPECT_EQ(globals().DecimalSeparator, QLatin1Char('.'));
  w.btClose->click();
  EXPECT_EQ(w.result(), QDialog::Accepted);
}

TEST_F(FormSetPrnTest, TheMenuItemOpensTheWindowThroughTheRegistry) {
  shell::WindowRegistry r;
  registerPrintWindows(r);
  QObject* w = r.create(shell::WindowRequest{QStringLiteral("TFormSetPrn"), 15, {}, nullptr, {}});
  ASSERT_NE(qobject_cast<print::TFormSetPrn*>(w), nullptr);
  // A second request while the window lives gives back the same object. The test therefore has one
  // window to delete.
  EXPECT_EQ(r.create(shell::WindowRequest{QStringLiteral("TFormSetPrn"), 15, {}, nullptr, {}}), w);
  delete w;
  installPrintForms();  // the registry of this test goes
  printer::currentPrinter().setPdfRoute({});  // later tests print unasked
}

// "Шрифт для печати документов" of the options, opened from its menu item:
// the text printing prints at once in the size chosen.
TEST_F(FormSetPrnTest, TheOptionsPrintingFontSetsTheTextPrintsSize) {
  shell::WindowRegistry r;
  shell::registerShellWindows(r);
  registerPrintWindows(r);
  globals().PrintFontName = QStringLiteral("DejaVu Sans Mono");
  // Starting from 10 makes sure that the 14 checked below comes from the dialog.
  globals().PrintFontSize = 10;
  print::TextPrint().FormCreate();
  QWidget mainWin;
  std::vector<QPointer<QObject>> shown;
  auto* w = test::OpenFromMenu<shell::TFormOptions>(r, mainWin, shown, QStringLiteral("MenuOptions"),
                                                    QStringLiteral("Конфигурация программы"));
  ASSERT_NE(w, nullptr);
  bool answered = false;
  // ButFount02Click does not return until the font dialog is closed, so the answer must be
  // scheduled before the call. The timer then fires inside the dialog's own event loop. If another
  // window is the active modal one, answered stays false.
  QTimer::singleShot(0, [&answered] {
    auto* d = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
    if (!d) return;
    d->setCurrentFont(QFont(QStringLiteral("DejaVu Sans Mono"), 14));
    answered = true;
    d->accept();
  });
  w->ButFount02Click();
  EXPECT_TRUE(answered);
  EXPECT_EQ(globals().PrintFontSize, 14);
  EXPECT_EQ(print::TextPrint().DefSize, 14);
  EXPECT_TRUE(w->LabFontPrint->text().endsWith(QStringLiteral("  14")));
  // A QPointer turns null when its object dies, so a window already gone is not deleted twice.
  for (auto& o : shown) delete o.data();
  installPrintForms();  // the registry of this test goes
  printer::currentPrinter().setPdfRoute({});
}

}  // namespace
}  // namespace lmw
