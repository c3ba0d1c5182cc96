// The window of the ST-Чикаго exchange opened from its menu row through the
// window registry, offscreen: its boxes from the directory and the lists,
// the profile saved with three price lists and then one, the replacement
// list, the three runs from their buttons; message 300 in SQL mode.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

#include "ChicagoEnv.h"
#include "exchange/salesforce/chicago/ui/FormPortalC.h"
#include "exchange/salesforce/chicago/ui/SalesForceWindows.h"
#include "platform/ini/IniFile.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"

namespace lmw {
namespace {

using namespace test;
using salesforce::TFormPortalC;

// Opens the window by clicking its menu row and keeps every object the menu shows, so the tests
// drive the window as a user reaches it. A member of this type must outlive the windows: the
// destructor body deletes them before mainWin and reg go.
struct PortalWindow {
  shell::WindowRegistry reg;
  QWidget mainWin;
  std::vector<QPointer<QObject>> shown;
  PortalWindow() { salesforce::registerSalesForceWindows(reg); }
  // QPointer turns null when its object is destroyed elsewhere, so a window already gone is
  // skipped and not deleted twice.
  ~PortalWindow() {
    for (auto& w : shown)
      if (w) delete w.data();
  }
  // The result is the newest entry of shown, not proof that this click opened anything: when the
  // menu shows nothing, an earlier window comes back. A caller expecting a refusal must compare
  // shown.size() as well.
  TFormPortalC* open() {
    shell::MenuHooks h;
    h.right = [](int) { return true; };
    // The menu asks for a modal window, but a plain show() returns at once, which lets the test go
    // on to press the buttons itself.
    h.show = [this](QObject* w, bool modal) {
      EXPECT_TRUE(modal);
      shown.push_back(w);
      static_cast<QWidget*>(w)->show();
    };
    shell::TMainMenu menu(&mainWin, reg, std::move(h));
    menu.Click(QStringLiteral("MenuPortalDeduza"));
    return shown.empty() ? nullptr : qobject_cast<TFormPortalC*>(shown.back().data());
  }
};

// Sets every row, so rows not named are cleared: {"Опт"} after three ticked prices leaves one. A
// text that matches no row is ignored without an error.
void check(QListWidget* box, const QStringList& texts) {
  for (int i = 0; i < box->count(); ++i)
    box->item(i)->setCheckState(texts.contains(box->item(i)->text()) ? Qt::Checked : Qt::Unchecked);
}

// Texts come in row order, so a comparison with a list depends on the order of the box.
QStringList checked(QListWidget* box) {
  QStringList out;
  for (int i = 0; i < box->count(); ++i)
    if (box->item(i)->checkState() == Qt::Checked) out << box->item(i)->text();
  return out;
}

// Does nothing unless LMW_WALK_SHOTS names a folder, so ordinary runs write no pictures.
void shot(QWidget* w, const QString& name) {
  const QString folder = qEnvironmentVariable("LMW_WALK_SHOTS");
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  w->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// One long walk in which later steps use what earlier ones left: the saved profile, the
// replacement pairs and the files in the exchange folder. Reordering the blocks changes the
// expected results.
TEST(ChicagoWindow, FromItsMenuRowThroughTheProfileAndTheRuns) {
  ChicagoEnv e;
  // Declared after the environment, so the windows are destroyed while it still exists.
  PortalWindow pw;
  TFormPortalC* w = pw.open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Обмен данными с \"ST-Чикаго\""));
  EXPECT_EQ(w->PageControl1->tabText(2), QStringLiteral("Отправка отчетов в  \"ST-Чикаго\""));
  EXPECT_EQ(w->CLBoxKl->count(), 4);
  EXPECT_EQ(w->CLBoxKl->item(0)->text(), QStringLiteral("101 Покупатели юг"));
  EXPECT_EQ(w->CLBoxGr->count(), 2);
  EXPECT_EQ(w->CLBoxReg->count(), 12);
  QStringList prices;
  for (int i = 0; i < w->CLBoxPrice->count(); ++i) prices << w->CLBoxPrice->item(i)->text();
  // Sorted first, so the check covers which price lists are offered and not their row order.
  prices.sort();
  EXPECT_EQ(prices, QStringList({"Акция", "Опт", "Розница"}));
  EXPECT_EQ(w->ComBoxSh->count(), 3);
  EXPECT_FALSE(w->ComBoxMoney->isEnabled());
  // One week back to six days back: the one day a week ago.
  EXPECT_EQ(w->DTPBegin->date(), QDate(2024, 3, 8));
  EXPECT_EQ(w->DTPEnd->date(), QDate(2024, 3, 9));

  // The profile with three price lists, then with one.
  w->EdMobDir->setText(e.dest);
  // The row is found by its stored data, 1, which is also the value expected under Sh after
  // saving.
  w->ComBoxSh->setCurrentIndex(w->ComBoxSh->findData(1));
  check(w->CLBoxKl, {"101 Покупатели юг", "102 Покупатели север"});
  check(w->CLBoxPrice, {"Акция", "Опт", "Розница"});
  w->ButSave->click();
  ini::IniFile ini(fileTable().iniMobC.path);
  // Shows that the third name was really written, without which the later check that it is emptied
  // would prove little.
  EXPECT_FALSE(ini.readString("1", "NameDopPrice3", "").isEmpty());
  check(w->CLBoxPrice, {"Опт"});
  w->ButSave->click();
  // The reader was created before the second save, so it has to read the file again.
  ini.reload();
  EXPECT_EQ(ini.readString("1", "NameDopPrice1", "?"), QStringLiteral("Опт"));
  // The default "?" tells a missing key from an empty one: an empty result means the key is there
  // with its old name blanked out.
  EXPECT_EQ(ini.readString("1", "NameDopPrice2", "?"), QString());
  EXPECT_EQ(ini.readString("1", "NameDopPrice3", "?"), QString());
  // The leading number of each ticked row, each followed by a semicolon.
  EXPECT_EQ(ini.readString("1", "SetGrK", "?"), QStringLiteral("101;102;"));
  EXPECT_EQ(ini.readString("1", "Sh", "?"), QStringLiteral("1"));
  EXPECT_EQ(ini.readString("1", "ShMoney", "?"), QStringLiteral("0"));

  // The replacement list: edited, saved, the line without "=" dropped.
  EXPECT_FALSE(w->MemoTP->isEnabled());
  w->EditRepl->click();
  EXPECT_TRUE(w->MemoTP->isEnabled());
  w->MemoTP->setPlainText(QStringLiteral("101=AG1\nне код\n102=AG2"));
  w->SaveRepl->click();
  EXPECT_FALSE(w->MemoTP->isEnabled());
  ini.reload();
  EXPECT_EQ(ini.readSectionValues("Repl"), QStringList({"101=AG1", "102=AG2"}));

  // "Выбрать все" on the groups.
  w->MenuSelectAll->trigger();
  EXPECT_EQ(checked(w->CLBoxGr).size(), 2);
  w->MenuRevers->trigger();
  EXPECT_TRUE(checked(w->CLBoxGr).isEmpty());
  shot(w, QStringLiteral("chicago-export"));

  // The export: both files and message 92.
  w->BLoadInPPC->click();
  EXPECT_TRUE(QFile::exists(e.at(QStringLiteral("references.xml"))));
  ASSERT_FALSE(e.boxes.rec.journal.isEmpty());
  EXPECT_EQ(e.boxes.rec.journal.back().text, QStringLiteral("Информация отправлена на КПК."));

  // The peer's file listed, processed, the memo's newest line on top.
  runPython({chicagoPy(), QStringLiteral("peer"), e.dest});
  w->PageControl1->setCurrentIndex(1);
  w->ButRef->click();
  ASSERT_EQ(w->ListBoxNewInfo->count(), 1);
  w->ListBoxNewInfo->setCurrentRow(0);
  w->ButRun->click();
  EXPECT_EQ(QDir(e.at(QStringLiteral("zz"))).entryList(QDir::Files).size(), 2);
  EXPECT_EQ(QDir(e.at(QStringLiteral("zz_money"))).entryList(QDir::Files).size(), 1);
  const QStringList memo = w->MemoInf->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_FALSE(memo.isEmpty());
  // The widget must show the core's lines in the same order, so back() is the oldest line.
  EXPECT_EQ(memo.front(), w->Core.MemoInf.front());
  EXPECT_EQ(memo.back(), QStringLiteral("Код документа в \"ST-Чикаго\" - A-1"));
  shot(w, QStringLiteral("chicago-receive"));

  // The documents of the default day; representatives replaced.
  w->PageControl1->setCurrentIndex(2);
  w->CBoxNkl->setChecked(true);
  w->CBoxRet->setChecked(true);
  w->ButReport->click();
  const QStringList docs = QDir(e.at(QStringLiteral("client"))).entryList(QDir::Files);
  ASSERT_EQ(docs.size(), 1);
  const QString text = QString::fromUtf8(readFile(e.at(QStringLiteral("client/")) + docs[0]));
  // The pair 101=AG1 saved above supplies this code.
  EXPECT_TRUE(text.contains(QStringLiteral("<employeecode>AG1</employeecode>")));  // return of 1001, group 101
  EXPECT_FALSE(text.contains(QStringLiteral("<skusreceipt>")));
  // The peer's empty client section opened around the entry.
  const QString log = QString::fromUtf8(readFile(e.at(QStringLiteral("filelog.xml"))));
  // chopped(4) cuts the extension, since the log names its element after the file without it.
  // Spaces and line ends are compared exactly.
  EXPECT_TRUE(log.contains(QStringLiteral("        <client>\r\n      <") + docs[0].chopped(4) +
                           QStringLiteral(" status=\"false\" />\r\n        </client>\r\n")))
      << log.toStdString();
  EXPECT_EQ(xmllint(e.at(QStringLiteral("filelog.xml"))), QString());
  shot(w, QStringLiteral("chicago-documents"));
  w->close();

  // Opened again: the profile as saved.
  TFormPortalC* again = pw.open();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->EdMobDir->text(), e.dest);
  EXPECT_EQ(checked(again->CLBoxKl), QStringList({"101 Покупатели юг", "102 Покупатели север"}));
  // The second save wins: one price list, not the three ticked first.
  EXPECT_EQ(checked(again->CLBoxPrice), QStringList({"Опт"}));
  EXPECT_EQ(again->ComBoxSh->currentData().toInt(), 1);
  EXPECT_EQ(again->MemoTP->toPlainText(), QStringLiteral("101=AG1\n102=AG2"));
}

TEST(ChicagoWindow, AMissingFolderDoesNothingAndSqlModeRefuses) {
  ChicagoEnv e;
  PortalWindow pw;
  TFormPortalC* w = pw.open();
  ASSERT_NE(w, nullptr);
  w->EdMobDir->setText(e.dest + QStringLiteral("/none"));
  w->BLoadInPPC->click();
  w->ButRef->click();
  w->ButReport->click();
  EXPECT_TRUE(e.boxes.rec.journal.isEmpty());
  // The listing includes folders, so it also shows that the missing "none" folder was not created.
  EXPECT_TRUE(QDir(e.dest).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
  w->close();
  globals().FlagSQL = true;
  const size_t before = pw.shown.size();
  // Nothing new is shown, so open() hands back the earlier window; the unchanged size below is
  // what proves the refusal.
  EXPECT_EQ(pw.open(), before ? qobject_cast<TFormPortalC*>(pw.shown.back().data()) : nullptr);
  EXPECT_EQ(pw.shown.size(), before);
  // The journal was empty before the mode changed, so the single message belongs to the refused
  // opening.
  ASSERT_EQ(e.boxes.rec.journal.size(), 1);
  EXPECT_EQ(e.boxes.rec.journal[0].text, QStringLiteral("В данной версии программы операция не поддерживается !"));
}

}  // namespace
}  // namespace lmw
