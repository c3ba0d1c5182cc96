// The sixteen windows opened from their menu items through the window
// registry, offscreen, and the main road of one of them.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "exchange/makers/engine/ui/FormMakerReport.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "MakerTestEnv.h"

namespace lmw::maker {
namespace {

// Drives the manufacturer report windows through their own widgets, either opened by a menu click
// that goes through the window registry or built straight from their table row. The tests start
// with a MakerEnv, which writes a fresh store and sets the report's end date; the menu tests then
// set ConfigCode and register the windows before clicking. A menu item, its class and its caption
// stand together in one table, and the class name is the key by which the opened window is found
// again. What one window saves reaches the next only through the settings file.
struct MenuItem {
  const char* name;
  const char* cls;
  const char* caption;
};
// TFormRepSaleOmProd stands here twice, as form 1 and form 2. The class cannot tell these two
// apart, so for them the caption is what proves the right form was opened.
const MenuItem kItems[] = {
    {"MenuRepLivmor", "TFormRepSaleLivmor", "Отчет о продажах (Ливмор)"},
    {"MenuRepKrzk", "TFormRepSaleKrzk", "Отчет о продажах (КРЖК - 1)"},
    {"MenuRepKrzk2", "TFormRepSaleKrzk2", "Отчет о продажах (КРЖК - 2)"},
    {"MenuRepBeltan", "TFormRepSaleBeltan", "Отчет о продажах (Бельтан)"},
    {"MenuRepTormed", "TFormRepSaleTormed", "Отчет о продажах (Тормед)"},
    {"MenuRepSaleMedvyana", "TFormRepSaleMedvyana", "Отчет о продажах (Медвяна)"},
    {"MenuRepSaleVestali", "TFormRepSaleVestali", "Отчет о продажах (Вестали)"},
    {"MenuRepSaleOmProd1", "TFormRepSaleOmProd", "Отчет о продажах (Омпродукт) / форма 1"},
    {"MenuRepSaleOmProd2", "TFormRepSaleOmProd", "Отчет о продажах (Омпродукт) / форма 2"},
    {"MenuRepRuzediv2020", "TFormRepSaleRuzediv2020", "Отчет о продажах (КРЖК 2020)"},
    {"MenuRepFromvel", "TFormRepSaleFromvel", "Отчет о продажах (Fromvel)"},
    {"MenuRepSaleVedamor", "TFormRepSaleVedamor", "Отчет о продажах (Ведаморье)"},
    {"MenuRepSalePers", "TFormRepSalePers", "Отчет о продажах (Zevidaravuz)"},
    {"MenuRepSaleCorvash", "TFormRepSaleCorvash", "Отчет о продажах (Corvash)"},
    {"MenuRepSaleQLX", "TFormRepSaleQLX", "Отчет о продажах (ЩЛЗК)"},
    {"MenuRepCZU", "TFormRepSaleCZU", "Отчет о продажах (ЧЖУ)"},
};

// Null when no window of the class is open, and also when the open one is not a TFormMakerReport,
// since qobject_cast gives null for both. Callers assert the result before using it.
TFormMakerReport* current(const char* cls) {
  return qobject_cast<TFormMakerReport*>(shell::windowRegistry().current(QString::fromLatin1(cls)));
}

TEST(MakerWindows, EachMenuItemOpensItsWindow) {
  test::MakerEnv e;
  globals().ConfigCode = QStringLiteral("Kamvel");
  registerMakerWindows(shell::windowRegistry());
  shell::TMainMenu menu(nullptr, shell::windowRegistry());
  for (const MenuItem& it : kItems) {
    SCOPED_TRACE(it.name);
    menu.Click(QString::fromLatin1(it.name));
    TFormMakerReport* w = current(it.cls);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8(it.caption));
    EXPECT_EQ(w->CLBoxGr->count(), 3);  // the goods groups in use
    EXPECT_EQ(w->PCReport->currentWidget(), w->SheetOptions);
    test::makerShot(w, QString::fromLatin1(it.name));
    w->close();
    // Deleted at once and not left to the event loop: the second OmProd item looks its window up
    // by the same class name and must not find the first one's.
    delete w;
  }
  // The Velden report reads the database only: its item does nothing in
  // file mode.
  menu.Click(QStringLiteral("MenuRepVelden"));
  EXPECT_EQ(current("TFormRepSaleVelden"), nullptr);
  // The Ruzediv2020 item is the Kamvel configuration's only.
  globals().ConfigCode = QStringLiteral("Varnet");
  // The menu was built while the code was still Kamvel, so this also shows that the configuration
  // is looked at on the click. The loop's own Ruzediv2020 window is already deleted and cannot be
  // mistaken for a new one.
  menu.Click(QStringLiteral("MenuRepRuzediv2020"));
  EXPECT_EQ(current("TFormRepSaleRuzediv2020"), nullptr);
}

TEST(MakerWindows, TheRunButtonWritesTheSetAndShowsThePrintPage) {
  test::MakerEnv e;
  globals().ConfigCode = QStringLiteral("Kamvel");
  registerMakerWindows(shell::windowRegistry());
  shell::TMainMenu menu(nullptr, shell::windowRegistry());
  menu.Click(QStringLiteral("MenuRepRuzediv2020"));
  TFormMakerReport* w = current("TFormRepSaleRuzediv2020");
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->MEDataB->isEnabled());  // the run counts its days back from the end
  EXPECT_EQ(w->MEDataE->text(), QStringLiteral("15.03.24"));
  w->EdExpDir->setText(e.exp);
  // The third group stays unticked, which gives the load further down both a ticked and an
  // unticked box to bring back.
  for (int i = 0; i < 2; ++i) w->CLBoxGr->item(i)->setCheckState(Qt::Checked);
  test::makerShot(w, QStringLiteral("Ruzediv2020-conditions"));
  // The click returns only when the run is over, so the page, the files and the message journal
  // can be checked right after it.
  w->ButtonWork->click();
  test::makerShot(w, QStringLiteral("Ruzediv2020-print"));
  EXPECT_EQ(w->PCReport->currentWidget(), w->SheetPrint);
  EXPECT_TRUE(w->MemoPrint->toPlainText().contains(QStringLiteral("Отчеты записаны в папку ") + e.exp));
  EXPECT_EQ(test::csvFiles(e.exp).size(), 11);
  EXPECT_TRUE(e.env.boxes.rec.journal.isEmpty());
  // Saved and loaded back in another window.
  w->ButSave->click();
  delete w;
  menu.Click(QStringLiteral("MenuRepRuzediv2020"));
  w = current("TFormRepSaleRuzediv2020");
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->EdExpDir->text().isEmpty());  // shown empty until loaded
  w->ButLoad->click();
  EXPECT_EQ(w->EdExpDir->text(), e.exp);
  EXPECT_EQ(w->CLBoxGr->item(1)->checkState(), Qt::Checked);
  EXPECT_EQ(w->CLBoxGr->item(2)->checkState(), Qt::Unchecked);
  delete w;
}

TEST(MakerWindows, AnEmptyFolderIsToldAndNothingIsWritten) {
  test::MakerEnv e;
  TFormMakerReport w(*FindMakerWindow(QStringLiteral("TFormRepSaleVedamor")), 0);
  w.show();
  w.ButtonWork->click();
  ASSERT_EQ(e.env.boxes.rec.journal.size(), 1);
  EXPECT_EQ(e.env.boxes.rec.journal[0].text, QStringLiteral("Не указана папка для экспорта."));
  // A run that goes through switches to the print page, as the test above shows; staying on the
  // options page means this one stopped early.
  EXPECT_EQ(w.PCReport->currentWidget(), w.SheetOptions);
}

TEST(MakerWindows, LoadedSettingsAndMaskedPasswords) {
  test::MakerEnv e;
  {
    TFormMakerReport livmor(*FindMakerWindow(QStringLiteral("TFormRepSaleLivmor")), 0);
    EXPECT_FALSE(livmor.checks.value(QStringLiteral("ControlCen"))->isChecked());  // empty until loaded
    livmor.ButLoad->click();
    EXPECT_TRUE(livmor.checks.value(QStringLiteral("ControlCen"))->isChecked());
  }
  {
    TFormMakerReport qlx(*FindMakerWindow(QStringLiteral("TFormRepSaleQLX")), 0);  // loads when made
    EXPECT_EQ(qlx.edits.value(QStringLiteral("Code"))->text(), QStringLiteral("00012"));
    QLineEdit* pass = qlx.edits.value(QStringLiteral("Password"));
    EXPECT_EQ(pass->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(pass->text().isEmpty());  // no built-in password
    pass->setText(QStringLiteral("ftp-pass"));
    qlx.ButSave->click();
  }
  // The raw bytes of the settings file are searched. Together with the next window, which reads
  // the same password back, this shows that it is stored in a form that hides it but can be
  // undone.
  EXPECT_FALSE(test::readFile(MakerIniPath(*FindMakerWindow(QStringLiteral("TFormRepSaleQLX")))).contains("ftp-pass"));
  TFormMakerReport again(*FindMakerWindow(QStringLiteral("TFormRepSaleQLX")), 0);
  EXPECT_EQ(again.edits.value(QStringLiteral("Password"))->text(), QStringLiteral("ftp-pass"));
}

}  // namespace
}  // namespace lmw::maker
