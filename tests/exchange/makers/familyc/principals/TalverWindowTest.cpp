// The window "Обмен данными с Тальвер" opened from its menu item through
// the window registry, offscreen: its profile with the defaults, the saved
// selection the runs use, its buttons; the unattended keys TALVERREP,
// TALVERREPM and TALVERDB through the job table.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "TalverEnv.h"
#include "base/messages/MessageCatalog.h"
#include "common/logs/MenuLog.h"
#include "exchange/makers/familyc/ui/FamilyCWindowsUi.h"
#include "exchange/makers/familyc/ui/FormTalver.h"
#include "platform/ini/IniFile.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "shell/start/StartJobs.h"
#include "shell/start/StartKeys.h"

namespace lmw::maker {
namespace {

using test::talver::reference;

// Goes the way a click does: the windows are registered, the menu item opens one, and the registry
// is asked for it by class name. The menu is local and gone on return, so the tests reach the
// window through the registry's pointer. qobject_cast gives null when no such window is current,
// which is why callers assert on it before use.
TFormTalver* fromMenu() {
  registerMakerWindowsC(shell::windowRegistry());
  shell::TMainMenu menu(nullptr, shell::windowRegistry());
  menu.Click(QStringLiteral("MenuTalver"));
  return qobject_cast<TFormTalver*>(shell::windowRegistry().current(QStringLiteral("TFormTalver")));
}

// Takes null, so a test can pass a lookup's result unchecked. The pointer must not be used
// afterwards.
void closeWindow(QWidget* w) {
  if (!w) return;
  w->close();
  // No event loop runs in these tests, so a deletion that closing leaves posted would stay
  // pending. Sending the DeferredDelete events here carries it out before the next window is
  // opened.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Call it before the window is opened or a job is run, since both start from the saved profile.
// Codes are written each with its own semicolon, as in "201;".
void writeProfile(const QString& dir, const QString& setGrK, const QString& setGr = {}) {
  ini::IniFile f(talver::TalverIniPath());
  // SetGr is written even when the caller leaves it out, so no goods group chosen earlier stays in
  // the profile.
  f.writeStrings({{QStringLiteral("Talver"), QStringLiteral("MobDir"), dir},
                  {QStringLiteral("Talver"), QStringLiteral("SetGrK"), setGrK},
                  {QStringLiteral("Talver"), QStringLiteral("SetGr"), setGr}});
}

// No profile is written first, so the values checked here are the defaults.
TEST(TalverWindow, OpensFromItsMenuItemWithTheDefaultProfileAndRefusesInFileMode) {
  test::talver::TalverStore s;
  // Must be set before the window opens: both organisation codes of the default profile are
  // expected to be this 102.
  globals().DefOrgCode = 102;
  proc::ScopedJournalLauncher scripts;
  TFormTalver* w = fromMenu();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Обмен данными с Тальвер"));
  EXPECT_EQ(w->EdMobDir->text(), QString());
  EXPECT_EQ(w->core().Profile.SetSh, QStringLiteral("0;10;15;21;"));
  EXPECT_EQ(w->core().Profile.DocType01, 1);
  EXPECT_EQ(w->core().Profile.DocType02, 1);
  EXPECT_EQ(w->core().Profile.OrgCode01, 102);
  EXPECT_EQ(w->core().Profile.OrgCode02, 102);
  EXPECT_EQ(w->ComBoxDocType01->currentData().toInt(), 1);
  EXPECT_EQ(w->ComBoxDocType02->currentText(), QStringLiteral("Накладная"));
  EXPECT_EQ(w->CLBoxGr->count(), 3);
  ASSERT_EQ(w->CLBoxKl->count(), 2);  // the client groups with their notes
  EXPECT_TRUE(w->CLBoxKl->item(0)->text().startsWith(QStringLiteral("201 Сеть (")));
  // The default period spans 31 days: 13 February plus 16 days is 29 February, and 15 more give 15
  // March.
  EXPECT_EQ(w->DTPBegin->date(), QDate(2024, 2, 13));
  EXPECT_EQ(w->DTPEnd->date(), QDate(2024, 3, 15));
  QStringList tabs;
  for (int i = 0; i < w->PC->count(); ++i) tabs << w->PC->tabText(i);
  EXPECT_EQ(tabs, (QStringList{"Отправка данных", "Получение данных", "Настройки"}));
  test::makerShot(w, QStringLiteral("MenuTalver"));
  // The data folder keeps none of what the principal is sent.
  w->EdMobDir->setText(s.exp);
  // Emptied so that the count below covers just the two clicks, one message for each button.
  s.env.boxes.rec.clear();
  w->BSendToServer->click();
  w->ButLoad->click();
  EXPECT_TRUE(scripts.journal.journal.isEmpty());
  ASSERT_EQ(s.env.boxes.rec.journal.size(), 2);
  EXPECT_EQ(s.env.boxes.rec.journal[0].text, QString::fromUtf16(FindMessage(300)->text));
  EXPECT_TRUE(QDir(s.exp).isEmpty());
  closeWindow(w);
}

class TalverWindowSql : public test::talver::TalverSqlFixture {};

// The group selection comes from the saved profile, while the folder is taken from the edit field:
// clearing the field stops a run although the file still holds the path.
TEST_F(TalverWindowSql, RunsUseTheSavedSelectionUntilItIsSavedAgain) {
  writeProfile(exp(), QStringLiteral("201;"));
  proc::ScopedJournalLauncher scripts;
  TFormTalver* w = fromMenu();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->EdMobDir->text(), exp());
  EXPECT_EQ(w->CLBoxKl->item(0)->checkState(), Qt::Checked);
  // No folder: said, nothing sent.
  w->EdMobDir->clear();
  store->env.boxes.rec.clear();
  w->BSendToServer->click();
  // Asserted rather than expected, because the next line reads element 0.
  ASSERT_EQ(store->env.boxes.rec.journal.size(), 1);
  EXPECT_EQ(store->env.boxes.rec.journal[0].text, QStringLiteral("Не указана папка обмена."));
  EXPECT_TRUE(scripts.journal.journal.isEmpty());
  w->EdMobDir->setText(exp());
  // Group 2 ticked, not saved: everything is sent.
  w->CLBoxGr->item(1)->setCheckState(Qt::Checked);
  w->BSendToServer->click();
  // The reference is built with the client groups alone, so a tick that took effect before saving
  // would show as a difference.
  EXPECT_EQ(test::readFile(exp() + QStringLiteral("/post_prices.json")),
            reference({{QStringLiteral("setgrk"), QStringLiteral("201;")}}).value(QStringLiteral("post_prices.json")));
  EXPECT_TRUE(w->MemoInfo->toPlainText().contains(QStringLiteral(" post_prices.json 4")));
  // Saved: the group alone, and the profile file holds it.
  w->EdCode01->setText(QStringLiteral(" T1 "));
  // Saving stores the tick made above: item 1 is group 2, so SetGr becomes "2;". The code typed as
  // " T1 " is stored without its spaces.
  w->ButSave->click();
  w->BSendToServer->click();
  EXPECT_EQ(test::readFile(exp() + QStringLiteral("/post_prices.json")),
            reference({{QStringLiteral("setgrk"), QStringLiteral("201;")}, {QStringLiteral("setgr"), QJsonArray{2}}})
                .value(QStringLiteral("post_prices.json")));
  // Read back from the file and not from the window, so it shows what the save button really
  // wrote.
  const talver::TalverProfile p = talver::LoadTalverProfile();
  EXPECT_EQ(Set200ToStr(p.SetGr), QStringLiteral("2;"));
  EXPECT_EQ(p.SetGrK, QStringLiteral("201;"));
  EXPECT_EQ(p.Code01, QStringLiteral("T1"));
  // The refused run without a folder started no script, so only the two later sends count.
  EXPECT_EQ(scripts.journal.journal.size(), 2);  // send.cmd each time
  // The orders page: get.cmd with the week.
  w->BLoadOfFTP->click();
  ASSERT_EQ(scripts.journal.journal.size(), 3);
  // Today is 15 March in this fixture, and seven days back is 8 March. Index 2 is right because
  // two sends came before.
  EXPECT_EQ(scripts.journal.journal[2].args, (QStringList{"2024-03-08", "2024-03-15"}));
  EXPECT_TRUE(w->MemoInf->toPlainText().endsWith(QStringLiteral(" Заказы получены.")));
  test::makerShot(w, QStringLiteral("TalverSent"));
  closeWindow(w);
}

// Follows the token through a whole job: auth.sh writes it to a file, the job hands it to
// send_sales.sh, and it must show up nowhere else.
TEST_F(TalverWindowSql, ThePreviousMonthJobSendsFebruaryWithTheToken) {
  writeProfile(exp(), QStringLiteral("201;"));
  registerMakerWindowsC(shell::windowRegistry());
  // The scripts really run here, since the job can pass on the token only after auth.sh has
  // written auth_out.json.
  test::talver::ScopedWaitingLauncher scripts;
  const QString rec = store->env.folder.tmp.path() + QStringLiteral("/rec");
  QDir().mkpath(rec);
  test::talver::writeScript(exp() + QStringLiteral("/auth.sh"), rec + QStringLiteral("/auth"),
                            QStringLiteral("printf '{\"access_token\": \"secret-77\"}' > auth_out.json\n"));
  test::talver::writeScript(exp() + QStringLiteral("/send_sales.sh"), rec + QStringLiteral("/send_sales"));
  const auto out = shell::RunStartJob(shell::ParseStartKeys({QStringLiteral("TALVERREPM")}), nullptr);
  // The job's result is optional, so it is checked before anything is read through it.
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(out->exitCode, 0) << out->log.join('\n').toStdString();
  const QMap<QString, QByteArray> ref =
      reference({{QStringLiteral("begin"), QJsonArray{1, 2, 2024}}, {QStringLiteral("end"), QJsonArray{1, 3, 2024}}});
  const QByteArray sales = test::readFile(exp() + QStringLiteral("/sales.json"));
  // firstDiff gives an empty text for equal contents, otherwise the failure shows where they part.
  EXPECT_EQ(test::xmlsets::firstDiff(sales, ref.value(QStringLiteral("sales.json"))), "");
  // The end of 1 March is exclusive: 29 February, the leap day, is the last day sent, and no March
  // date may appear.
  EXPECT_TRUE(sales.contains("\"sale_date\": \"2024-02-29T00:00:01Z\""));
  EXPECT_FALSE(sales.contains("\"sale_date\": \"2024-03-"));
  // The script's record has the token on its first line and the exchange folder on its second.
  EXPECT_EQ(test::readFile(rec + QStringLiteral("/send_sales")), "secret-77\n" + (exp() + QLatin1Char('\n')).toUtf8());
  // The job leaves its window current in the registry, so its memo can be checked too. The test
  // has to close it.
  auto* w = qobject_cast<TFormTalver*>(shell::windowRegistry().current(QStringLiteral("TFormTalver")));
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->MemoInfo->toPlainText().contains(QStringLiteral("secret-77")));
  EXPECT_FALSE(out->log.join('\n').contains(QStringLiteral("secret-77")));
  EXPECT_FALSE(test::readFile(globals().DirCommon + QStringLiteral("/infolog.txt")).contains("secret-77"));
  EXPECT_FALSE(test::readFile(talver::TalverIniPath()).contains("secret-77"));
  closeWindow(w);
}

// Both jobs share one script journal, so the final list shows their starts in order.
TEST_F(TalverWindowSql, TheLastDaysAndTheDataJobs) {
  writeProfile(exp(), QStringLiteral("201;"));
  registerMakerWindowsC(shell::windowRegistry());
  proc::ScopedJournalLauncher scripts;
  auto out = shell::RunStartJob(shell::ParseStartKeys({QStringLiteral("TALVERREP")}), nullptr);
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(out->exitCode, 0);
  // The 31 days up to today, today left out.
  EXPECT_EQ(
      test::readFile(exp() + QStringLiteral("/sales.json")),
      reference({{QStringLiteral("begin"), QJsonArray{13, 2, 2024}}, {QStringLiteral("end"), QJsonArray{15, 3, 2024}}})
          .value(QStringLiteral("sales.json")));
  // Closed between the jobs, so that the second does not meet the first one's window.
  closeWindow(qobject_cast<QWidget*>(shell::windowRegistry().current(QStringLiteral("TFormTalver"))));
  out = shell::RunStartJob(shell::ParseStartKeys({QStringLiteral("TALVERDB")}), nullptr);
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(out->exitCode, 0);
  // Only the presence of the files is checked here; the contents of post_prices.json are compared
  // in the selection test.
  for (const char* name : {"post_remains.json", "post_prices.json", "post_client.json", "post_debit.json"})
    EXPECT_TRUE(QFileInfo::exists(exp() + QLatin1Char('/') + QString::fromLatin1(name))) << name;
  QStringList started;
  for (const auto& e : scripts.journal.journal) started << QFileInfo(e.path).fileName();
  // The sales job starts auth.cmd and then send_sales.cmd, the data job send.cmd alone. File names
  // are compared because the paths include the test's own folder.
  EXPECT_EQ(started, (QStringList{"auth.cmd", "send_sales.cmd", "send.cmd"}));
  closeWindow(qobject_cast<QWidget*>(shell::windowRegistry().current(QStringLiteral("TFormTalver"))));
}

// An unattended run has nobody to answer a message box, so the refusal must come out through the
// exit code and the log.
TEST(TalverJobs, InFileModeTheDataJobEndsBadlyAndSaysWhy) {
  test::talver::TalverStore s;
  // The folder is filled in, so the job cannot be ending over a missing folder instead of the
  // storage mode.
  writeProfile(s.exp, QStringLiteral("201;"));
  registerMakerWindowsC(shell::windowRegistry());
  proc::ScopedJournalLauncher scripts;
  const auto out = shell::RunStartJob(shell::ParseStartKeys({QStringLiteral("TALVERDB")}), nullptr);
  ASSERT_TRUE(out.has_value());
  EXPECT_NE(out->exitCode, 0);
  EXPECT_TRUE(scripts.journal.journal.isEmpty());
  // The logged line is the window's title followed by the text of message 300, the one the window
  // shows in a box when its buttons are clicked.
  EXPECT_TRUE(test::infolog().contains(QStringLiteral("Обмен данными с Тальвер: ") +
                                       QString::fromUtf16(FindMessage(300)->text)))
      << test::infolog().toStdString();
  EXPECT_TRUE(s.env.boxes.rec.journal.isEmpty());  // nothing asked of nobody
  closeWindow(qobject_cast<QWidget*>(shell::windowRegistry().current(QStringLiteral("TFormTalver"))));
}

}  // namespace
}  // namespace lmw::maker
