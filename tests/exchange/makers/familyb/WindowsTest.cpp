// The family B windows opened from their menu items through the window
// registry, offscreen: captions in both modes, settings saved and loaded,
// the run button's print page, the Vodalis page's replacement list and
// masked password.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "exchange/makers/engine/ui/FormMakerReport.h"
#include "exchange/makers/familyb/ui/FamilyBWindowsUi.h"
#include "exchange/makers/familyb/ui/PairsEdit.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "FamilyBEnv.h"

namespace lmw::maker {
namespace {

// Opens maker windows and checks what they show, save and write. A pass driven by kItems opens and
// deletes each listed window in both modes, one test takes Denvar from saved settings to a
// finished run, and one builds the Vodalis window straight from its row, without menu or registry.
// The registry, globals() and namedLists() are shared state, so each test starts with its own
// FamilyBEnv, and the menu tests register the windows before they click. Settings reach a second
// window of the same class through the ini file, after the first window is gone.
struct MenuItem {
  const char* name;
  const char* cls;
  const char* caption;     // in file mode
  const char* sqlCaption;  // in SQL mode
};
// Three rows (Brevik and Tolmar, НОРВЕЛ, Halbrin 2015) repeat one caption on purpose: their titles
// must not gain the "(SQL) " prefix when the mode changes.
const MenuItem kItems[] = {
    {"MenuRepDenvar", "TFormRepSaleDenvar", "Отчет о продажах (DenvarGroup)", "(SQL) Отчет о продажах (DenvarGroup)"},
    {"MenuRepBrevikTolmar", "TFormRepSaleQJV", "Отчет о продажах (Brevik and Tolmar)",
     "Отчет о продажах (Brevik and Tolmar)"},
    {"MenuRepNorvelNew", "TFormRepSaleNorvelNew", "Отчет о продажах (НОРВЕЛ)", "Отчет о продажах (НОРВЕЛ)"},
    {"MenuRepKvarnel", "TFormRepSaleKvarnel", "Отчет о продажах (Кварнель)", "(SQL) Отчет о продажах (Кварнель)"},
    {"MenuRepHalbrin2015", "TFormRepSaleHalbrin2015", "Отчет о продажах (Halbrin 2015)",
     "Отчет о продажах (Halbrin 2015)"},
    {"MenuRepDevidudi", "TFormRepSaleDevidudi", "Отчет о продажах (Zovuved)", "(SQL) Отчет о продажах (Zovuved)"},
    {"MenuRepVodalis", "TFormRepSaleVodalis", "Отчет о продажах (Vodalis)", "(SQL) Отчет о продажах (Vodalis)"},
};

// qobject_cast gives null both for no window and for a widget of another type, so one null check
// in the caller covers a window that did not open and a placeholder.
TFormMakerReport* current(const char* cls) {
  return qobject_cast<TFormMakerReport*>(shell::windowRegistry().current(QString::fromLatin1(cls)));
}

TEST(FamilyBWindows, EachMenuItemOpensItsWindowInBothModes) {
  test::FamilyBEnv e;
  registerMakerWindowsB(shell::windowRegistry());
  shell::TMainMenu menu(nullptr, shell::windowRegistry());
  for (bool sql : {false, true}) {
    // Set before the click, so that the window is created under the mode whose caption is
    // expected.
    globals().FlagSQL = sql;
    for (const MenuItem& it : kItems) {
      SCOPED_TRACE(std::string(it.name) + (sql ? " sql" : " file"));
      EXPECT_EQ(shell::windowRegistry().subsystem(QString::fromLatin1(it.cls)), 35);
      menu.Click(QString::fromLatin1(it.name));
      TFormMakerReport* w = current(it.cls);
      ASSERT_NE(w, nullptr);  // the window itself, no placeholder
      EXPECT_TRUE(w->isVisible());
      EXPECT_EQ(w->windowTitle(), QString::fromUtf8(sql ? it.sqlCaption : it.caption));
      EXPECT_EQ(w->CLBoxGr->count(), 3);
      EXPECT_EQ(w->PCReport->currentWidget(), w->SheetOptions);
      EXPECT_TRUE(w->EdExpDir->text().isEmpty());  // settings wait for the button
      // The picture's name does not carry the mode, so only the file pass takes one.
      if (!sql) test::makerShot(w, QStringLiteral("FamilyB-") + QString::fromLatin1(it.name));
      // The SQL pass opens the same classes again; deleting the window here keeps current() from
      // finding one captioned in file mode.
      delete w;
    }
  }
  globals().FlagSQL = false;
}

TEST(FamilyBWindows, DenvarSavesLoadsAndRuns) {
  test::FamilyBEnv e;
  registerMakerWindowsB(shell::windowRegistry());
  shell::TMainMenu menu(nullptr, shell::windowRegistry());
  menu.Click(QStringLiteral("MenuRepDenvar"));
  TFormMakerReport* w = current("TFormRepSaleDenvar");
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->MEDataB->isEnabled());  // 45 days back from the end date
  EXPECT_EQ(w->MEDataE->text(), QStringLiteral("15.03.24"));
  ASSERT_NE(w->checks.value(QStringLiteral("GrupKl")), nullptr);
  EXPECT_EQ(w->checks.value(QStringLiteral("GrupKl"))->text(),
            QStringLiteral("Группы клиентов вместо торговых представителей"));
  w->EdExpDir->setText(e.exp());
  // Two of the three groups are ticked, so the saved file has to show both states: Grup1=1 and
  // Grup3=0.
  w->CLBoxGr->item(0)->setCheckState(Qt::Checked);
  w->CLBoxGr->item(1)->setCheckState(Qt::Checked);
  w->ButSave->click();
  const QString ini = cp::fromCp1251(test::readFile(MakerIniPath(*FindMakerWindowB(QStringLiteral("TFormRepSaleDenvar")))));
  EXPECT_TRUE(ini.contains(QStringLiteral("[Denvaring]"))) << ini.toStdString();
  EXPECT_TRUE(ini.contains(QStringLiteral("Grup1=1\r\n")) && ini.contains(QStringLiteral("Grup3=0\r\n")));
  // The next window starts with empty fields, so what it shows after ButLoad comes from the ini
  // file.
  delete w;
  // A group added since: unticked after loading.
  namedLists().GrupNames[3].setKod(4);
  namedLists().GrupNames[3].setName(QStringLiteral("Новая"));
  namedLists().GrupNames[3].setNom(1);
  menu.Click(QStringLiteral("MenuRepDenvar"));
  w = current("TFormRepSaleDenvar");
  // The three groups of the environment and the new code 4, which is listed last, at index 3.
  ASSERT_EQ(w->CLBoxGr->count(), 4);
  w->ButLoad->click();
  EXPECT_EQ(w->EdExpDir->text(), e.exp());
  EXPECT_EQ(w->CLBoxGr->item(1)->checkState(), Qt::Checked);
  EXPECT_EQ(w->CLBoxGr->item(3)->checkState(), Qt::Unchecked);
  w->ButtonWork->click();
  test::makerShot(w, QStringLiteral("FamilyB-Denvar-print"));
  EXPECT_EQ(w->PCReport->currentWidget(), w->SheetPrint);
  EXPECT_TRUE(w->MemoPrint->toPlainText().contains(QStringLiteral("Отчеты записаны в папку ") + e.exp()));
  // The run leaves two files: the print text in the temporary folder and the exchange file in the
  // export folder.
  EXPECT_TRUE(QFileInfo::exists(globals().DirTemp + QStringLiteral("/saleDenvaring-FormRepSaleDenvar.txt")));
  EXPECT_TRUE(QFileInfo::exists(e.exp() + QStringLiteral("/dvsales.txt")));
  // The journal records message boxes; empty means the run raised none.
  EXPECT_TRUE(e.maker.env.boxes.rec.journal.isEmpty());
  delete w;
}

TEST(FamilyBWindows, VodalisKeepsItsReplacementsAndASealedPassword) {
  test::FamilyBEnv e;
  const MakerWindowRow& row = *FindMakerWindowB(QStringLiteral("TFormRepSaleVodalis"));
  {
    TFormMakerReport w(row, 0);
    TPairsEdit* pairs = w.pairs.value(QStringLiteral("Replace"));
    ASSERT_NE(pairs, nullptr);
    EXPECT_EQ(pairs->Grid->horizontalHeaderItem(0)->text(), QStringLiteral("Код ТП"));
    EXPECT_EQ(pairs->Grid->horizontalHeaderItem(1)->text(), QStringLiteral("Код замены"));
    pairs->AddRow(QStringLiteral("205"), QStringLiteral("101"));
    pairs->AddRow(QStringLiteral("205"), QStringLiteral("7"));  // a name once: the first row holds
    pairs->AddRow(QStringLiteral("300"), QStringLiteral("4"));
    // Takes out the 300 pair. With the repeated 205 dropped as well, 205=101 is the one pair left
    // to save.
    pairs->Grid->setCurrentCell(2, 0);
    pairs->DeleteRow();
    QLineEdit* pass = w.edits.value(QStringLiteral("Pass"));
    ASSERT_NE(pass, nullptr);
    EXPECT_EQ(pass->echoMode(), QLineEdit::Password);
    pass->setText(QStringLiteral("site-secret"));
    w.EdExpDir->setText(e.exp());
    w.ButSave->click();
  }
  const QByteArray ini = test::readFile(MakerIniPath(row));
  // The password must not stand in the file as typed, yet loading has to give it back, so it is
  // stored in a reversible form, not as a hash.
  EXPECT_FALSE(ini.contains("site-secret"));
  // The value holds "=" itself, so the key ends at the first one. The line break right after 101
  // shows that no second pair follows.
  EXPECT_TRUE(ini.contains("Replace=205=101\r\n")) << ini.toStdString();
  TFormMakerReport again(row, 0);
  again.ButLoad->click();
  EXPECT_EQ(again.edits.value(QStringLiteral("Pass"))->text(), QStringLiteral("site-secret"));
  EXPECT_EQ(again.pairs.value(QStringLiteral("Replace"))->text(), QStringLiteral("205=101"));
  // File mode keeps nothing of what the set reads: message 300, no file.
  again.show();
  again.ButtonWork->click();
  // Guards last(), which must not be called on an empty list.
  ASSERT_FALSE(e.maker.env.boxes.rec.journal.isEmpty());
  EXPECT_EQ(e.maker.env.boxes.rec.journal.last().text,
            QStringLiteral("В данной версии программы операция не поддерживается !"));
  EXPECT_FALSE(QFileInfo::exists(e.exp() + QStringLiteral("/sku.csv")));
}

}  // namespace
}  // namespace lmw::maker
