// The sales-force windows offscreen from their menu rows through the window
// registry: tick, cluster menu, save, reopen; the password sealed in the
// settings file; the export and the processing from their buttons; the
// unattended runs of "CDC" and "AGENTPLUS" with a loopback FTP server up
// and down.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>

#include "AnswerFiles.h"
#include "SfaTestEnv.h"
#include "exchange/files/MenuRowWindow.h"
#include "exchange/salesforce/shared/ui/FormSfa.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/SecretBox.h"
#include "shell/start/StartJobs.h"
#include "shell/start/StartKeys.h"
#include "support/FtpServer.h"
#include "support/LoopbackPort.h"

namespace lmw {
namespace {

using namespace sfa;

// Drives the windows the way a menu row or a start key does. A test builds an SfaEnv, registers
// the windows, and only then opens one or runs a job. In the window tests the two halves meet only
// through files: ButSave writes, the first window is destroyed, and a second one from the same
// menu row must show what was stored. The job tests touch no window field: saveJobProfile writes
// the settings, RunStartJob uses them, and the exit code, the folder, the server and the log are
// checked. Messages are recorded in e.env.boxes.rec, so a test clears that journal before counting
// them.
struct Registered {
  Registered() { registerSfaWindows(shell::windowRegistry()); }
};

// Looks a row up by the code in its UserRole data, so the checks don't depend on the order of the
// list. The first match wins. A code not in the list gives null, and the callers use the result at
// once, so ask only for codes the test data holds.
QListWidgetItem* itemOf(QListWidget* l, int code) {
  for (int i = 0; i < l->count(); ++i)
    if (l->item(i)->data(Qt::UserRole).toInt() == code) return l->item(i);
  return nullptr;
}

QStringList clusterItems(QMenu* m) {
  QStringList out;
  const QList<QAction*> a = m->actions();
  // The first three actions of the menu are not clusters and are skipped. The first cluster is
  // therefore action 3, the same index the CDC test triggers. A menu of three actions or fewer
  // gives an empty list.
  for (int i = 3; i < a.size(); ++i) out << a[i]->text();
  return out;
}

// A picture of the window for a person to look at (LMW_WALK_SHOTS).
void shot(QWidget* w, const QString& name) {
  const QString folder = qEnvironmentVariable("LMW_WALK_SHOTS");
  // Without the variable nothing is rendered and no folder is made, so an ordinary run leaves no
  // pictures behind.
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  w->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

TEST(SfaWindows, CdcTickClusterSaveReopen) {
  test::SfaEnv e;
  Registered reg;
  std::unique_ptr<TFormCDC> w(test::windowOfMenuRow<TFormCDC>("MenuCDC"));
  ASSERT_TRUE(w);
  // The unique_ptr owns the window. If closing also deleted it, reset would delete it a second
  // time.
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Обмен данными с системой \"ОПТИМУМ\""));
  EXPECT_EQ(w->Pages->tabText(0), QStringLiteral("Отправка данных в систему \"ОПТИМУМ\""));
  EXPECT_EQ(w->CLBoxGr->count(), 3);
  EXPECT_EQ(w->CLBoxKl->count(), 3);
  EXPECT_EQ(w->EdPass->echoMode(), QLineEdit::Password);
  // Only a cluster of two goods groups or more is offered.
  w->PMenuClusterPopup();
  EXPECT_EQ(clusterItems(w->PMenuCluster), QStringList({"Напитки"}));
  // One trigger ticks every group of the cluster, here 1 and 2, and must leave group 3 alone.
  w->PMenuCluster->actions()[3]->trigger();
  EXPECT_EQ(itemOf(w->CLBoxGr, 1)->checkState(), Qt::Checked);
  EXPECT_EQ(itemOf(w->CLBoxGr, 2)->checkState(), Qt::Checked);
  EXPECT_EQ(itemOf(w->CLBoxGr, 3)->checkState(), Qt::Unchecked);
  itemOf(w->CLBoxKl, 102)->setCheckState(Qt::Checked);
  w->EdMobDir->setText(e.out);
  w->EdPass->setText(QStringLiteral("тайна 7"));
  w->EdName[1]->setText(QStringLiteral("Юг"));
  // The shop is chosen by its stored value 2, not by its place in the box, and the reopened window
  // is compared by the same value.
  w->ComBoxSh[1]->setCurrentIndex(w->ComBoxSh[1]->findData(2));
  w->CBoxNotName5->setChecked(false);
  shot(w.get(), QStringLiteral("sfa-cdc"));
  w->ButSave->click();
  // The first window has to be gone before the file is read and the second one opens, so that
  // whatever the second shows can only have come from storage.
  w.reset();

  const QString ini = ProfilePath(Member::Cdc);
  const QString stored = ini::IniFile(ini).readString("1", "Pass", QString());
  EXPECT_TRUE(sys::SecretBox::isSealed(stored));
  EXPECT_FALSE(test::readFile(ini).contains(QStringLiteral("тайна").toUtf8()));
  // Ticked codes are stored with a semicolon after each, the last included: groups 1 and 2 give
  // "1;2;", the single client group 102 gives "102;".
  EXPECT_EQ(ini::IniFile(ini).readString("1", "SetGr", QString()), QStringLiteral("1;2;"));
  EXPECT_EQ(ini::IniFile(ini).readString("1", "SetGrK", QString()), QStringLiteral("102;"));

  std::unique_ptr<TFormCDC> again(test::windowOfMenuRow<TFormCDC>("MenuCDC"));
  again->setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_EQ(itemOf(again->CLBoxGr, 1)->checkState(), Qt::Checked);
  // The unticked rows are checked as well, otherwise a load that ticked everything would pass.
  EXPECT_EQ(itemOf(again->CLBoxGr, 3)->checkState(), Qt::Unchecked);
  EXPECT_EQ(itemOf(again->CLBoxKl, 102)->checkState(), Qt::Checked);
  EXPECT_EQ(itemOf(again->CLBoxKl, 101)->checkState(), Qt::Unchecked);
  EXPECT_EQ(again->EdPass->text(), QStringLiteral("тайна 7"));
  EXPECT_EQ(again->EdName[1]->text(), QStringLiteral("Юг"));
  EXPECT_EQ(again->ComBoxSh[1]->currentData().toInt(), 2);
  EXPECT_FALSE(again->CBoxNotName5->isChecked());

  // The export from its button: message 90; then "Обработать".
  e.env.boxes.rec.clear();
  again->BLoadInPPC->click();
  ASSERT_EQ(e.env.boxes.rec.journal.size(), 1);
  EXPECT_EQ(e.env.boxes.rec.journal[0].text, QStringLiteral("Операция успешно завершена."));
  // Only groups 1 and 2 were ticked and saved, so group 3 must have no line here.
  EXPECT_EQ(e.lines("DMT_Set_ItemGroups.txt"), QStringList({"1|Чай|1|", "2|Кофе|1|"}));
  EXPECT_EQ(e.lines("DMT_Set_ItemsEx.txt"),
            QStringList({"0|2001|Чай черный новый|Чай черный новый|1|0|0|0|20|0|1|ART-1",
                         "0|2002|Кофе|Кофе|1|0|0|0|10|0|2|K-2"}));
  // One order with one goods line, tied together by document 9 and agent 102. The file expected
  // below is named from the same values as client, document, agent: 1002_9_102.zz.
  ASSERT_TRUE(test::writeCdcAnswers(
      e.out, QJsonArray{QJsonObject{{"id", "9"}, {"agent", "102"}, {"client", "1002"}, {"date", "2024-03-18"}}},
      QJsonArray{QJsonObject{{"code", "2002"}, {"kol", "1"}, {"price", "20"}, {"doc", "9"}, {"agent", "102"}}}));
  again->ButLoad->click();
  EXPECT_TRUE(again->ButLoad->isEnabled());
  EXPECT_TRUE(again->MemoInf->toPlainText().contains(QStringLiteral(" Документ = 9 ТП = 102")));
  EXPECT_TRUE(QFileInfo::exists(e.out + QStringLiteral("/CDC_zakaz/1002_9_102.zz")));
}

TEST(SfaWindows, NoExchangeFolderNoRun) {
  test::SfaEnv e;
  Registered reg;
  std::unique_ptr<TFormCDC> w(test::windowOfMenuRow<TFormCDC>("MenuCDC"));
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  e.env.boxes.rec.clear();
  w->BLoadInPPC->click();
  ASSERT_EQ(e.env.boxes.rec.journal.size(), 1);
  EXPECT_EQ(e.env.boxes.rec.journal[0].text, QStringLiteral("Не указана папка обмена."));
  // An empty folder name could resolve to the current directory, so the test also looks there for
  // an exported file.
  EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath(QStringLiteral("DMT_Set_StoreEx.txt"))));
  EXPECT_NE(w->jobExitCode(), 0);
}

TEST(SfaWindows, AgentPlusEveryClusterPricesAndTable) {
  test::SfaEnv e;
  Registered reg;
  QDir().mkpath(globals().DirBase + QStringLiteral("/PRICE"));
  // The price files may be empty because only their names are used here. Two files and the "(нет)"
  // entry make the three choices expected below, and index 2 is "розница".
  test::writeFile(globals().DirBase + QStringLiteral("/PRICE/опт.prc"), QByteArray());
  test::writeFile(globals().DirBase + QStringLiteral("/PRICE/розница.prc"), QByteArray());
  std::unique_ptr<TFormAgentPlus> w(test::windowOfMenuRow<TFormAgentPlus>("MenuAgentPlus"));
  ASSERT_TRUE(w);
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Обмен данными с системой \"Агент+\""));
  EXPECT_EQ(w->Pages->count(), 3);
  EXPECT_EQ(w->Pages->tabText(2), QStringLiteral("Настройки"));
  EXPECT_EQ(w->EdDefMerchID->text(), QStringLiteral("2800010"));
  EXPECT_EQ(w->ComBoxDopPrice[0]->count(), 3);
  EXPECT_EQ(w->ComBoxDopPrice[0]->currentText(), QStringLiteral("(нет)"));
  EXPECT_EQ(w->EdName[1], nullptr);  // one branch box without a name
  w->PMenuClusterPopup();
  // The single-group cluster "Сухое", left out of the CDC menu, is offered here.
  EXPECT_EQ(clusterItems(w->PMenuCluster), QStringList({"Напитки", "Сухое"}));
  w->ComBoxDopPrice[1]->setCurrentIndex(2);
  w->EdDopPrice[1]->setText(QStringLiteral("Розничные"));
  w->MemoOptions->setPlainText(QStringLiteral("2800010;101;100;Иванов И.И."));
  w->EdPass->setText(QStringLiteral("agent pw"));
  shot(w.get(), QStringLiteral("sfa-agentplus"));
  w->ButSave->click();
  w.reset();
  // The options text goes to a file of its own in the common folder, in code page 1251, and is
  // compared whole, so an added line end would fail.
  EXPECT_EQ(cp::fromCp1251(test::readFile(globals().DirCommon + QStringLiteral("/AgPConf.txt"))),
            QStringLiteral("2800010;101;100;Иванов И.И."));
  EXPECT_FALSE(test::readFile(ProfilePath(Member::AgentPlus)).contains("agent pw"));
  std::unique_ptr<TFormAgentPlus> again(test::windowOfMenuRow<TFormAgentPlus>("MenuAgentPlus"));
  again->setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_EQ(again->ComBoxDopPrice[1]->currentText(), QStringLiteral("розница"));
  EXPECT_EQ(again->EdDopPrice[1]->text(), QStringLiteral("Розничные"));
  EXPECT_EQ(again->MemoOptions->toPlainText(), QStringLiteral("2800010;101;100;Иванов И.И."));
  EXPECT_EQ(again->EdPass->text(), QStringLiteral("agent pw"));
}

// The profile of a member for an unattended run against a server.
void saveJobProfile(Member m, const QString& mobDir, const QString& server, const QString& user, const QString& pass) {
  // Loading first keeps the member's other settings as they are; only the fields set below are
  // replaced.
  SfaProfile p = SfaProfile::Load(ini::IniFile(ProfilePath(m)), m);
  for (int b = 0; b < 3; ++b) p.Branch[size_t(b)].Sh = b + 1;
  p.MobDir = mobDir;
  p.Server = server;
  p.User = user;
  p.Pass = pass;
  p.SetGrK = QStringLiteral("101;102;");
  ini::IniFile ini(ProfilePath(m));
  // A failed ASSERT leaves only this helper, and the calling test goes on.
  ASSERT_TRUE(p.Save(ini, m));
}

TEST(SfaJobs, CdcAndAgentPlusPutTheirFilesOnTheServer) {
  test::SfaEnv e;
  Registered reg;
  test::FtpServer srv;
  const QString server = QStringLiteral("127.0.0.1:") + QString::number(srv.port());
  saveJobProfile(Member::Cdc, e.out, server, srv.user(), srv.password());
  // The second member gets a subfolder of its own. Listings of e.out are not recursive, so the
  // check that it was emptied sees the CDC files alone.
  saveJobProfile(Member::AgentPlus, e.out + QStringLiteral("/ap"), server, srv.user(), srv.password());
  QWidget owner;
  // The key is given in small letters here and in capitals in the next test; both must start the
  // same job.
  const auto cdc = shell::RunStartJob(shell::ParseStartKeys({QStringLiteral("cdc")}), &owner);
  ASSERT_TRUE(cdc);
  EXPECT_EQ(cdc->exitCode, 0);
  EXPECT_EQ(QDir(srv.root()).entryList({"DMT_*.txt"}, QDir::Files).size(), 28);
  EXPECT_TRUE(QDir(e.out).entryList({"*.txt"}, QDir::Files).isEmpty());  // sent and removed
  const auto ap = shell::RunStartJob(shell::ParseStartKeys({QStringLiteral("AGENTPLUS")}), &owner);
  ASSERT_TRUE(ap);
  EXPECT_EQ(ap->exitCode, 0);
  EXPECT_EQ(QDir(srv.root()).entryList({"*.xml"}, QDir::Files).size(), 4);
  EXPECT_TRUE(e.env.boxes.rec.journal.isEmpty());  // no box shown
}

TEST(SfaJobs, ServerDownExitsNonZeroWithTheReasonLogged) {
  test::SfaEnv e;
  Registered reg;
  // The port comes from freePort and no server is started on it, so every sending has to fail.
  const QString server = QStringLiteral("127.0.0.1:") + QString::number(test::freePort());
  saveJobProfile(Member::Cdc, e.out, server, "u", "p");
  saveJobProfile(Member::AgentPlus, e.out + QStringLiteral("/ap"), server, "u", "p");
  QWidget owner;
  const auto cdc = shell::RunStartJob(shell::ParseStartKeys({QStringLiteral("CDC")}), &owner);
  ASSERT_TRUE(cdc);
  EXPECT_NE(cdc->exitCode, 0);
  const auto ap = shell::RunStartJob(shell::ParseStartKeys({QStringLiteral("AGENTPLUS")}), &owner);
  ASSERT_TRUE(ap);
  EXPECT_NE(ap->exitCode, 0);
  const QString log = cp::fromCp1251(test::readFile(globals().DirCommon + QStringLiteral("/infolog.txt")));
  // Each file is counted as failed, and the same 28 must still lie in the folder afterwards.
  EXPECT_TRUE(log.contains(
      QStringLiteral("CDC: Отправлено на сервер обмена 0 файлов. Произошли ошибки при отправке 28 файлов.")))
      << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("AGENTPLUS: Отправлено на сервер обмена 0 файлов.")));
  EXPECT_EQ(QDir(e.out).entryList({"DMT_*.txt"}, QDir::Files).size(), 28);  // kept for the next sending
  EXPECT_TRUE(e.env.boxes.rec.journal.isEmpty());
}

}  // namespace
}  // namespace lmw
