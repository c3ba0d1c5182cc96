// The SalesWorks window offscreen from its menu row through the window
// registry: a fresh start's defaults without the merchandiser files, save
// and reopen, the export and the processing from their buttons; the FTP
// transfer into the server's import folder and out of its export folder;
// the unattended run of "SWE" with a loopback server up and down.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QListWidget>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "SwTestEnv.h"
#include "exchange/files/MenuRowWindow.h"
#include "exchange/salesforce/salesworks/ui/FormSalesWorks.h"
#include "platform/ini/IniFile.h"
#include "shell/start/StartJobs.h"
#include "shell/start/StartKeys.h"
#include "support/FtpServer.h"
#include "support/LoopbackPort.h"
#include "support/TestUtil.h"

namespace lmw {
namespace {

using namespace sfa;

// Drives the SalesWorks form and its unattended job end to end and checks what they leave on disk,
// on the FTP server and in the recorded message boxes. Each test builds SwEnv, registers the
// windows, and then opens the form by its menu row or starts the job by its key. The saved profile
// links the steps: the first test writes it through the form, the job tests through
// saveSwJobProfile before the run. The state e.s is never given to the form; it only supplies the
// folder paths to look in, which match because the form or profile gets e.out.
struct SwRegistered {
  SwRegistered() { registerSfaWindows(shell::windowRegistry()); }
};

// Does nothing unless LMW_WALK_SHOTS names a folder. The casts are unchecked, so w has to be a
// TFormSalesWorks. One picture is saved for each of the three pages, with the page index at the
// end of its name.
void swShots(QWidget* w, const QString& name) {
  const QString folder = qEnvironmentVariable("LMW_WALK_SHOTS");
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  for (int i = 0; i < 3; ++i) {
    static_cast<TFormSalesWorks*>(w)->Pages->setCurrentIndex(i);
    w->grab().save(folder + QLatin1Char('/') + name + QString::number(i) + QStringLiteral(".png"));
  }
  // Back to the first page, so that the caller goes on with the form as it was opened.
  static_cast<TFormSalesWorks*>(w)->Pages->setCurrentIndex(0);
}

TEST(SwWindows, FreshDefaultsSaveReopenExportAndProcess) {
  test::SwEnv e;
  SwRegistered reg;
  QDir().mkpath(globals().DirBase + QStringLiteral("/PRICE"));
  std::unique_ptr<TFormSalesWorks> w(test::windowOfMenuRow<TFormSalesWorks>("MenuSalesWorks"));
  ASSERT_TRUE(w);
  // The unique_ptr owns the form. If closing deleted it as well, it would be destroyed twice.
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Обмен данными с системой \"SalesWorks\""));
  EXPECT_EQ(w->Pages->count(), 3);
  EXPECT_EQ(w->Pages->tabText(0), QStringLiteral("Отправка данных в систему \"SalesWorks\""));
  EXPECT_EQ(w->Pages->tabText(2), QStringLiteral("Настройки"));
  // Without "SWConf.txt" and "SWConf2.txt" the window opens whole.
  EXPECT_EQ(w->EdDefMerchID->text(), QStringLiteral("2800010"));
  EXPECT_EQ(w->EdWarehCode->text(), QStringLiteral("VRN-1"));
  EXPECT_EQ(w->EdMainPriceID->text(), QStringLiteral("2800000"));
  EXPECT_TRUE(w->CBoxMainPrice->isChecked());
  EXPECT_FALSE(w->CBoxControlCen->isChecked());
  EXPECT_EQ(w->EdImport->text(), QStringLiteral("Import"));
  EXPECT_EQ(w->EdExport->text(), QStringLiteral("Export"));
  EXPECT_TRUE(w->MemoOptions->toPlainText().isEmpty());
  EXPECT_EQ(w->ComBoxDopPrice[16]->currentText(), QStringLiteral("(нет)"));
  EXPECT_EQ(w->ComBoxDopPrice[0]->count(), 2);  // "(нет)" and the fixture's "opt"
  // The default period ends on 15 March and begins 13 days earlier, on the 2nd, not on the 1st as
  // in SwEnv.
  EXPECT_EQ(w->DTPBegin->date(), QDate(2024, 3, 2));
  EXPECT_EQ(w->DTPEnd->date(), QDate(2024, 3, 15));

  // Points the form at the same folder as e.s, so e.s.OutBox() below finds what the form exports.
  w->EdMobDir->setText(e.out);
  w->MemoOptions->setPlainText(QString::fromUtf8(test::kSwConf));
  w->MemoOptions2->setPlainText(QString::fromUtf8(test::kSwConf2));
  // Index 1 is "opt", after "(нет)". The slots count from 0 here and from 1 in the profile, so
  // slot 4 is saved as DopPrice5 and NameDopPrice5.
  w->ComBoxDopPrice[4]->setCurrentIndex(1);
  w->EdDopPrice[4]->setText(QStringLiteral("15"));
  // The spaces around the code are there to show that saving trims them: the profile gets "VRN-2".
  w->EdWarehCode->setText(QStringLiteral(" VRN-2 "));
  w->CBoxControlCen->setChecked(true);
  w->EdControlCen->setText(QStringLiteral("1001;"));
  w->EdImport->setText(QStringLiteral("In"));
  w->CLBoxKl->item(0)->setCheckState(Qt::Checked);  // 101
  w->ButSave->click();
  const QString ini = ProfilePath(Member::SalesWorks);
  EXPECT_EQ(ini::IniFile(ini).readString("1", "WarehCode", QString()), QStringLiteral("VRN-2"));
  EXPECT_EQ(ini::IniFile(ini).readString("1", "DopPrice5", QString()), QStringLiteral("opt"));
  EXPECT_EQ(ini::IniFile(ini).readString("1", "NameDopPrice5", QString()), QStringLiteral("15"));
  EXPECT_EQ(ini::IniFile(ini).readString("1", "SetGrK", QString()), QStringLiteral("101;"));
  // The memo's "\n" becomes "\r\n" in the Windows-1251 file, and the reopened form shows "\n"
  // again.
  EXPECT_EQ(cp::fromCp1251(test::readFile(globals().DirCommon + QStringLiteral("/SWConf2.txt"))),
            QStringLiteral("777;1002\r\n"));
  EXPECT_TRUE(QFileInfo::exists(globals().DirCommon + QStringLiteral("/SWConf.txt")));
  // The first form is gone before the second opens, so the values checked next can only come from
  // what was saved.
  w.reset();

  std::unique_ptr<TFormSalesWorks> again(test::windowOfMenuRow<TFormSalesWorks>("MenuSalesWorks"));
  again->setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_EQ(again->EdWarehCode->text(), QStringLiteral("VRN-2"));
  EXPECT_EQ(again->ComBoxDopPrice[4]->currentText(), QStringLiteral("opt"));
  EXPECT_EQ(again->EdDopPrice[4]->text(), QStringLiteral("15"));
  EXPECT_TRUE(again->CBoxControlCen->isChecked());
  EXPECT_EQ(again->EdImport->text(), QStringLiteral("In"));
  EXPECT_EQ(again->MemoOptions2->toPlainText(), QStringLiteral("777;1002\n"));
  swShots(again.get(), QStringLiteral("sfa-salesworks"));

  // The export from its button: message 90, the tables in "\OUT".
  e.env.boxes.rec.clear();
  // Moves the start from the default 2 March back to the 1st, the first day of the fixture's
  // period.
  again->DTPBegin->setDate(QDate(2024, 3, 1));
  again->BLoadInPPC->click();
  ASSERT_EQ(e.env.boxes.rec.journal.size(), 1);
  EXPECT_EQ(e.env.boxes.rec.journal[0].text, QStringLiteral("Операция успешно завершена."));
  EXPECT_EQ(QDir(e.s.OutBox()).entryList({"*.DBF"}, QDir::Files).size(), 14);
  const auto prices = test::dbfRows(e.outFile("PRLIST.DBF"));
  ASSERT_EQ(prices.size(), 6);  // four goods and the slot's two rows
  // The main list takes rows 0 to 3, so row 4 is the first of the extra slot and carries the name
  // "15" typed for it.
  EXPECT_EQ(prices[4][0], QStringLiteral("15"));
  EXPECT_EQ(test::dbfRows(e.outFile("INISTOCK.DBF"))[0][0], QStringLiteral("VRN-2"));
  EXPECT_EQ(test::dbfRows(e.outFile("OLPFORM.DBF")).size(), 2);  // client 1001: the main list and slot 5

  // "Обработать" with no tables: the opening and closing lines only.
  again->ButLoad->click();
  // The button has to be usable again once the run is over, even when there was nothing to
  // process.
  EXPECT_TRUE(again->ButLoad->isEnabled());
  EXPECT_EQ(again->MemoInf->toPlainText(), QStringLiteral("Обработка запущена.\nОбработка завершена."));
  EXPECT_TRUE(QFileInfo::exists(globals().DirCommon + QStringLiteral("/FDocSW.dat")));
}

// Starts from the stored profile, or its defaults, and changes only what the job needs, so the
// folder names "Import" and "Export" stay as loaded. ASSERT_TRUE requires a void function, and a
// failure there leaves only this helper, not the calling test.
void saveSwJobProfile(const QString& mobDir, const QString& server, const QString& user, const QString& pass) {
  SfaProfile p = SfaProfile::Load(ini::IniFile(ProfilePath(Member::SalesWorks)), Member::SalesWorks);
  p.Branch[0].Sh = 1;
  p.MobDir = mobDir;
  p.Server = server;
  p.SDir = QStringLiteral("box");
  p.User = user;
  p.Pass = pass;
  p.SetGrK = QStringLiteral("101;102;");
  ini::IniFile ini(ProfilePath(Member::SalesWorks));
  ASSERT_TRUE(p.Save(ini, Member::SalesWorks));
}

TEST(SwJobs, TablesToTheServersImportFolderAndBack) {
  test::SwEnv e;
  SwRegistered reg;
  test::FtpServer srv;
  // Both folders lie inside "box", the profile's SDir, and are made before the job connects.
  QDir().mkpath(srv.path("box/Import"));
  QDir().mkpath(srv.path("box/Export"));
  saveSwJobProfile(e.out, QStringLiteral("127.0.0.1:") + QString::number(srv.port()), srv.user(), srv.password());
  QWidget owner;
  const auto job = shell::RunStartJob(shell::ParseStartKeys({QStringLiteral("SWE")}), &owner);
  ASSERT_TRUE(job);
  EXPECT_EQ(job->exitCode, 0);
  EXPECT_EQ(QDir(srv.path("box/Import")).entryList({"*.DBF"}, QDir::Files).size(), 14);
  EXPECT_TRUE(QDir(e.s.OutBox()).entryList(QDir::Files).isEmpty());  // sent and removed
  // The tables belong in the Import subfolder; one found directly in "box" would mean the folder
  // change was missed.
  EXPECT_TRUE(QDir(srv.path("box")).entryList({"*.DBF"}, QDir::Files).isEmpty());
  // An unattended run has nobody to answer a message box, so none may be shown.
  EXPECT_TRUE(e.env.boxes.rec.journal.isEmpty());

  // "Получить с FTP": SalesWorks's tables of "Export" into "\IN", left on
  // the server.
  test::writeFile(srv.path("box/Export/OLORDERH.DBF"), "orders");
  test::writeFile(srv.path("box/Export/readme.txt"), "not a table");
  std::unique_ptr<TFormSalesWorks> w(test::windowOfMenuRow<TFormSalesWorks>("MenuSalesWorks"));
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  w->BLoadOfFTP->click();
  EXPECT_EQ(test::readFile(e.s.InBox() + QStringLiteral("/OLORDERH.DBF")), QByteArray("orders"));
  EXPECT_FALSE(QFileInfo::exists(e.s.InBox() + QStringLiteral("/readme.txt")));
  EXPECT_TRUE(QFileInfo::exists(srv.path("box/Export/OLORDERH.DBF")));
  // Calling back() on an empty list is undefined, so the test stops here if no message came.
  ASSERT_FALSE(e.env.boxes.rec.journal.isEmpty());
  EXPECT_EQ(e.env.boxes.rec.journal.back().text, QStringLiteral("Получено с сервера обмена 1 файлов."));
}

TEST(SwJobs, ServerDownExitsNonZeroTablesKept) {
  test::SwEnv e;
  SwRegistered reg;
  // The port comes from freePort and no server is started on it, so the connection fails.
  saveSwJobProfile(e.out, QStringLiteral("127.0.0.1:") + QString::number(test::freePort()), "u", "p");
  QWidget owner;
  // The key is in lower case here and in capitals in the test above; both start the same job, and
  // the log line below names it "SWE".
  const auto job = shell::RunStartJob(shell::ParseStartKeys({QStringLiteral("swe")}), &owner);
  ASSERT_TRUE(job);
  EXPECT_NE(job->exitCode, 0);
  // The export itself succeeds without the server. Its 14 tables are removed only after a sending
  // that worked, as the test above shows with its empty outbox.
  EXPECT_EQ(QDir(e.s.OutBox()).entryList({"*.DBF"}, QDir::Files).size(), 14);  // kept for the next sending
  const QString log = cp::fromCp1251(test::readFile(globals().DirCommon + QStringLiteral("/infolog.txt")));
  // With no message box allowed, the exit code and this log line are what tell the user that
  // nothing was sent.
  EXPECT_TRUE(log.contains(QStringLiteral("SWE: Отправлено на сервер обмена 0 файлов."))) << log.toStdString();
  EXPECT_TRUE(e.env.boxes.rec.journal.isEmpty());
}

}  // namespace
}  // namespace lmw
