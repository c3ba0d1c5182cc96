/*
 * Drives the settings windows offscreen and checks what a save leaves in the globals and in the
 * files: the shared Global.ini and sql.ini, the workstation's lmw.ini, and lmw.cnf. A test lays
 * out a folder and reads the configuration first, since the windows take their values and paths
 * from the globals; then it fills fields, calls the save handler and reads the files back, mostly
 * through Python's parser. Opening a second window afterwards stands for the next user of the same
 * folder. The mail tests also send through a local SMTP server, to show that sealed passwords
 * still work.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFileInfo>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "ConfigFixture.h"
#include "base/messages/FileDialog.h"
#include "base/Globals.h"
#include "common/office/SendMail.h"
#include "model/clients/KlientLookup.h"
#include "platform/PyCheck.h"
#include "platform/SmtpLoopback.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/SecretBox.h"
#include "shell/Config.h"
#include "shell/Options.h"
#include "shell/start/StartPassword.h"
#include "shell/ui/service/FormOptions.h"

using namespace lmw;
using namespace lmw::shell;

namespace {

// A client list of two: 1500 and 1600 have names, and any other code gives an empty name, which
// the options take as "no such client".
class Clients : public KlientSource {
 public:
  QString NameKS(int32_t code) const override {
    if (code == 1500) return QStringLiteral("ООО Поставщик");
    if (code == 1600) return QStringLiteral("Все");
    return {};
  }
  int32_t GrupKl(int32_t) const override { return -1; }
};

// Joins the folder fixture with the client stub and offers the two layouts the program can start
// from. The stub is a member, so it lives as long as the test that uses it.
class Options : public test::ConfigFixture {
 protected:
  Clients clients;
  void SetUp() override {
    test::ConfigFixture::SetUp();
    setKlientSource(&clients);
  }
  // Undone in the reverse order of SetUp, so the global source does not keep pointing at a member
  // that is about to be destroyed.
  void TearDown() override {
    setKlientSource(nullptr);
    test::ConfigFixture::TearDown();
  }
  // Builds the folders and reads the configuration, so it must come before a window is made or a
  // path helper is used. The portable layout has port.txt and keeps its store in the program
  // folder; the ordinary one points to a separate data folder with an RDIR line.
  void start(bool portable = false) {
    if (portable) {
      makeStore("PROG");
      put("PROG/EXE/port.txt", "2\r\n");
      put("PROG/EXE/lmw.cnf", "FIRMA=Фирма#\r\n");
    } else {
      makeStore("DATA");
      put("PROG/EXE/lmw.cnf", qPrintable("RDIR=" + tmp.filePath("DATA") + "#\r\n"));
    }
    ReadConfig();
  }
  // "[Section] Key" of a settings file as Python's configparser reads it in cp1251.
  QJsonObject ini(const QString& path) {
    // Key names keep their case, which configparser would otherwise lower, and '%' in a value is
    // left alone. A key missing from the file reads as an empty string through toString, so an
    // expected "" does not prove that the key exists.
    return test::runPythonJson(QStringLiteral(R"(
import configparser, json, sys
c = configparser.ConfigParser(interpolation=None)
c.optionxform = str
c.read(sys.argv[1], encoding='cp1251')
print(json.dumps({s + ' ' + k: v for s in c.sections() for k, v in c[s].items()}))
)"),
                               {path})
        .object();
  }
  // Built from the globals at each call, so it is right only after the configuration has been
  // read.
  QString globalIni() const { return globals().DirCommon + "/Global.ini"; }
  QString workstationIni() const { return prog + "/lmw.ini"; }
};

}  // namespace

TEST(OptionsTables, EveryControlNameIsUniqueAndEveryBesideNamesACheckBox) {
  for (const auto* pages : {&OptionsPages(), &OptionsSpecPages()}) {
    // A new set for each page list: a name must be unique within its own window, but the two
    // windows may share one.
    QSet<QString> names;
    for (const OptPage& p : *pages)
      for (const OptEntry& e : p.entries) {
        EXPECT_FALSE(names.contains(QLatin1String(e.name))) << e.name;
        names.insert(QLatin1String(e.name));
        if (e.beside) {
          // The entry named as a neighbour is searched for in the same page list, since the two
          // are placed in one window. The null check is fatal because the type is read right after
          // it.
          const OptEntry* b = FindOptEntry(*pages, QLatin1String(e.beside));
          ASSERT_NE(b, nullptr) << e.beside;
          EXPECT_EQ(b->type, OptType::Check) << e.beside;
        }
      }
  }
  EXPECT_EQ(OptionsPages().size(), 13u);
  EXPECT_EQ(OptionsSpecPages().size(), 3u);
}

TEST_F(Options, FieldsSaveWithTheirChecksAndDefaults) {
  start();
  TFormOptions w;
  w.show();
  EXPECT_EQ(w.windowTitle(), "Настройка конфигурации программы");
  EXPECT_EQ(w.PC->currentIndex(), 0);
  EXPECT_EQ(w.Edit("KodDelGrK")->text(), "");  // -1 shows empty
  // One save covers good, empty, out-of-range and non-numeric input together. The values were
  // chosen so that a correction made on saving differs from what was typed.
  const struct {
    const char* name;
    const char* text;
  } inputs[] = {{"DefKodPst", "5"},        {"DefKodPl", "1500"},     {"DefShMoney", "150"}, {"DefShSkl", "-1"},
                {"DefShSkl2", "7"},        {"KodDelGrK", ""},        {"DefOrgCode", "x"},   {"DefShMoneyPlan", ""},
                {"MaxSaleProc", "7,5"},    {"IntAutoSave", "-5"},    {"DayOfRez", "abc"},   {"ProcFine", "1.25"},
                {"MaxDolg", "-3"},         {"WarnProc", "2,5"},      {"DefNDS", "18"},      {"EditName", "ООО «Ландыш»"},
                {"HostFR", "  10.0.0.5 "}, {"MailPas", "секрет"}};
  for (const auto& in : inputs) {
    QLineEdit* ed = w.Edit(QLatin1String(in.name));
    ASSERT_NE(ed, nullptr) << in.name;
    ed->setText(QString::fromUtf8(in.text));
  }
  w.ButSaveClick();
  EXPECT_FALSE(w.isVisible());
  const Globals& g = globals();
  EXPECT_EQ(g.DefKodPst, 1002);  // no client: the default
  EXPECT_EQ(g.DefKodPl, 1500);   // a client: kept as entered
  // 150 is brought down to 100 and -1 up to 0, while 7 is kept as typed.
  EXPECT_EQ(g.DefShMoney, 100);
  EXPECT_EQ(g.DefShSkl, 0);
  EXPECT_EQ(g.DefShSkl2, 7);
  EXPECT_EQ(g.KodDelGrK, -1);
  // Here "x" quietly becomes -1, just as an empty field does. DefShMoney is stricter: the same
  // text there stops the save.
  EXPECT_EQ(g.DefOrgCode, -1);
  EXPECT_EQ(g.IntAutoSave, 0);
  // Text that is no number gives 3 here, and the negative IntAutoSave and MaxDolg were raised to
  // 0.
  EXPECT_EQ(g.DayOfRez, 3);
  EXPECT_EQ(g.MaxDolg, 0);
  EXPECT_EQ(g.HostFR, "10.0.0.5");

  const QJsonObject gl = ini(globalIni());
  // These three are stored as whole thousandths: 7,5 becomes 7500 and 1.25 becomes 1250. Both the
  // comma and the point are accepted as typed.
  EXPECT_EQ(gl["Service MaxSaleProc"].toString(), "7500");
  EXPECT_EQ(gl["Fine ProcFine"].toString(), "1250");
  EXPECT_EQ(gl["Service WarnProc"].toString(), "2500");
  EXPECT_EQ(gl["Default DefOrgCode"].toString(), "-1");
  EXPECT_EQ(gl["Default DefShMoneyPlan"].toString(), "-1");
  // The mail password is stored sealed: the file holds no text of it.
  const QString stored = gl["Mail MailPas"].toString();
  EXPECT_TRUE(stored.startsWith("lmwsec1:")) << stored.toStdString();
  const QByteArray file = test::readFile(globalIni());
  // Searched in both encodings, because a plain copy could have been written as Windows-1251 or as
  // UTF-8.
  EXPECT_FALSE(file.contains(cp::toCp1251(QStringLiteral("секрет"))));
  EXPECT_FALSE(file.contains(QStringLiteral("секрет").toUtf8()));
  EXPECT_EQ(sys::SecretBox::forInstallation(globals().DirCommon).open(stored), QStringLiteral("секрет"));
  EXPECT_EQ(gl["System DadezRep"].toString(), "0");
  // The default codes go to the workstation's own file, so another workstation on the same folder
  // can have different ones. The tax rate is kept there in hundredths, 18 as 1800.
  const QJsonObject ws = ini(workstationIni());
  EXPECT_EQ(ws["Def DefKodPst"].toString(), "1002");
  EXPECT_EQ(ws["Def DefShMoney"].toString(), "100");
  EXPECT_EQ(ws["Def DefShSkl"].toString(), "0");
  EXPECT_EQ(ws["Def KodDelGrK"].toString(), "-1");
  EXPECT_EQ(ws["Def DefNDS"].toString(), "1800");
  // The firm's name goes into lmw.cnf, where a value ends with '#'. The folder line must survive
  // the rewrite, or the next start would not find the data.
  EXPECT_TRUE(text("PROG/EXE/lmw.cnf").contains(QStringLiteral("FIRMA=ООО «Ландыш»#")));
  EXPECT_TRUE(text("PROG/EXE/lmw.cnf").contains("RDIR=" + tmp.filePath("DATA") + "#"));

  TFormOptions again;
  again.show();
  EXPECT_EQ(again.Edit("KodDelGrK")->text(), "");
  // Typed as 7,5, stored as 7500 and shown again as 7.5: the window always writes the point.
  EXPECT_EQ(again.Edit("MaxSaleProc")->text(), "7.5");
  EXPECT_EQ(again.Edit("WarnProc")->text(), "2.5");
  EXPECT_EQ(again.Edit("MailPas")->echoMode(), QLineEdit::Password);
  EXPECT_EQ(again.Edit("MailPas")->text(), QStringLiteral("секрет"));
}

namespace {
// Sends one message with the shared mail settings; the error text, empty
// when it went.
QString sendOne() {
  // Turns the three outcomes into one string, so a test can compare the result or search it, and a
  // failure prints the reason.
  try {
    return SendReportMail("boss@firm.ru", QStringLiteral("Прайс"), {}) == MailOutcome::Sent ? QString()
                                                                                             : QStringLiteral("no connection");
  } catch (const MailError& e) {
    return e.text();
  }
}
}  // namespace

// A shared file written before passwords were sealed still sends mail; the
// next save seals the password, and mail still goes.
TEST_F(Options, AnOldPlainMailPasswordStillSendsAndIsSealedAtTheNextSave) {
  test::LoopbackSmtp server("shop", "s3cret");
  // A port of 0 means that the server did not start listening, and there would be nothing to send
  // to.
  ASSERT_GT(server.port(), 0);
  makeStore("DATA");
  // Written by hand and before the configuration is read, so the passwords are in clear text as
  // the program first meets them.
  put("DATA/COMMON/Global.ini", qPrintable(QStringLiteral("[Mail]\r\nMailSMTP=127.0.0.1\r\nMailPort=%1\r\n"
                                                         "MailUser=shop\r\nMailPas=s3cret\r\nMailAdres=shop@firm.ru\r\n"
                                                         "[FTP]\r\nFTPPas=ftp-pass\r\n")
                                              .arg(server.port())));
  put("PROG/EXE/lmw.cnf", qPrintable("RDIR=" + tmp.filePath("DATA") + "#\r\n"));
  ReadConfig();
  EXPECT_EQ(sendOne(), QString());
  // The key file appears only when something is sealed. Opening a plain password needs no key, so
  // a folder that is only read stays unchanged.
  EXPECT_FALSE(QFileInfo::exists(globals().DirCommon + "/secret.key")) << "reading and sending made no key";

  TFormOptions w;
  w.show();
  EXPECT_EQ(w.Edit("MailPas")->text(), "s3cret");
  w.ButSaveClick();
  ASSERT_FALSE(w.isVisible()) << askedTexts().join('|').toStdString();
  const QByteArray file = test::readFile(globalIni());
  EXPECT_FALSE(file.contains("s3cret"));
  // The FTP password was not touched in the window, yet the same save sealed it too.
  EXPECT_FALSE(file.contains("ftp-pass"));
  const QJsonObject gl = ini(globalIni());
  EXPECT_TRUE(gl["Mail MailPas"].toString().startsWith("lmwsec1:"));
  EXPECT_TRUE(gl["FTP FTPPas"].toString().startsWith("lmwsec1:"));

  // Another save keeps the sealed text as it is.
  TFormOptions again;
  again.show();
  again.ButSaveClick();
  // The whole file is compared byte for byte, so sealing the same password again into a different
  // text would fail here.
  EXPECT_EQ(test::readFile(globalIni()), file);

  ReadConfig();  // as the next start reads it
  EXPECT_EQ(sendOne(), QString());
  // One message from before the password was sealed and one from after it.
  ASSERT_EQ(server.messages().size(), 2);
  EXPECT_EQ(server.login(), "shop");
}

// A password sealed under another installation's key is refused with a
// clear message, and no login is tried with it.
TEST_F(Options, AMailPasswordOfAnotherInstallationIsNotSent) {
  test::LoopbackSmtp server("shop", "s3cret");
  ASSERT_GT(server.port(), 0);
  QTemporaryDir other;
  // Sealed with the key of an unrelated folder, so the text has the right form but cannot be
  // opened here.
  const QString foreign = sys::SecretBox::forInstallation(other.path()).seal("s3cret");
  makeStore("DATA");
  put("DATA/COMMON/Global.ini", qPrintable(QStringLiteral("[Mail]\r\nMailSMTP=127.0.0.1\r\nMailPort=%1\r\n"
                                                         "MailUser=shop\r\nMailPas=%2\r\nMailAdres=shop@firm.ru\r\n")
                                              .arg(server.port())
                                              .arg(foreign)));
  put("PROG/EXE/lmw.cnf", qPrintable("RDIR=" + tmp.filePath("DATA") + "#\r\n"));
  ReadConfig();
  // This installation has no key yet, and then a key of its own.
  for (const char* expected : {"Нет файла ключа", "другим ключом"}) {
    const QString err = sendOne();
    EXPECT_TRUE(err.contains(QString::fromUtf8(expected))) << err.toStdString();
    EXPECT_FALSE(err.contains("s3cret"));
    // Sealing anything creates this folder's key. The first pass therefore meets a missing key
    // file, and the second a key that does not fit.
    sys::SecretBox::forInstallation(globals().DirCommon).seal("own");
  }
  EXPECT_TRUE(server.messages().isEmpty());
  // An empty login shows that the sending stopped before the server was offered any name or
  // password.
  EXPECT_EQ(server.login(), "");

  // The options saved without retyping it keep the stored value for the
  // user to replace, rather than losing it.
  TFormOptions w;
  w.show();
  w.ButSaveClick();
  // The save leaves text it cannot open exactly as it was, so it would work again if the right key
  // came back.
  EXPECT_EQ(ini(globalIni())["Mail MailPas"].toString(), foreign);
}

// A password that cannot be sealed (the key file is damaged) stops the save
// before any file is written: nothing is stored in clear.
TEST_F(Options, APasswordThatCannotBeSealedStopsTheSave) {
  start();
  // Both files are written first, so there are contents to compare with once the save has been
  // refused.
  WriteConfig();
  const QByteArray cnf = test::readFile(prog + "/lmw.cnf"), gl = test::readFile(globalIni());
  // A key file of the wrong length stands for a damaged one.
  test::writeFile(globals().DirCommon + "/secret.key", "short");
  TFormOptions w;
  w.show();
  w.Edit("FTPPas")->setText("ftp-pass");
  w.Edit("EditName")->setText(QStringLiteral("Новая"));
  w.ButSaveClick();
  EXPECT_TRUE(w.isVisible());
  ASSERT_FALSE(boxes.rec.journal.isEmpty());
  EXPECT_TRUE(boxes.rec.journal.last().text.contains(QStringLiteral("повреждён")));
  EXPECT_FALSE(boxes.rec.journal.last().text.contains("ftp-pass"));
  // The firm's name has nothing to do with sealing, but it is not written either: the passwords
  // are sealed before the first file is opened for writing, so the save is done whole or not at
  // all.
  EXPECT_EQ(test::readFile(prog + "/lmw.cnf"), cnf);
  EXPECT_EQ(test::readFile(globalIni()), gl);
}

TEST_F(Options, ANonNumberInACheckedDefaultCodeStopsTheSaveBeforeAnythingChanges) {
  start();
  // The file may not exist yet after a plain start, so its absence is remembered too, and a
  // refused save must not create it.
  const bool existed = QFileInfo::exists(workstationIni());
  const QByteArray before = existed ? test::readFile(workstationIni()) : QByteArray();
  TFormOptions w;
  w.show();
  w.Edit("EditName")->setText(QStringLiteral("Новая"));
  w.Edit("DefShMoney")->setText(QStringLiteral("x"));
  w.ButSaveClick();
  EXPECT_TRUE(w.isVisible());
  // The name was typed correctly, but one bad field holds back the others as well, in memory as on
  // disk.
  EXPECT_NE(globals().FirmName, "Новая");
  EXPECT_EQ(QFileInfo::exists(workstationIni()), existed);
  if (existed) {
    EXPECT_EQ(test::readFile(workstationIni()), before);
  }
  ASSERT_FALSE(boxes.rec.journal.isEmpty());
  EXPECT_TRUE(boxes.rec.journal.last().text.contains("'x'"));
}

TEST_F(Options, PaymentBoxesExcludeEachOtherAndTheRealisationDateRules) {
  start();
  TFormOptions w;
  w.show();
  auto box = [&](const char* n) { return w.Check(QLatin1String(n)); };
  box("AutoBl")->setChecked(true);
  // The three payment boxes act as one choice: checking a later one clears the one checked before
  // it, first AutoBl and then PrintPlata.
  box("PrintPlata")->setChecked(true);
  EXPECT_FALSE(box("AutoBl")->isChecked());
  box("AutoBlAsFlag")->setChecked(true);
  EXPECT_FALSE(box("PrintPlata")->isChecked());
  EXPECT_TRUE(box("AutoBlAsFlag")->isChecked());
  EXPECT_FALSE(box("AutoBQ")->isEnabled());  // only with "Запись оплаты при продаже"
  // Cleared beforehand, so that finding it checked afterwards can only be the work of DivDateReal.
  box("VideoDate")->setChecked(false);
  box("DivDateReal")->setChecked(true);
  EXPECT_TRUE(box("VideoDate")->isChecked());
  box("DivSC")->setChecked(true);
  EXPECT_FALSE(box("DivDateReal")->isChecked());
  box("ControlKolUser")->setChecked(true);
  EXPECT_FALSE(box("ControlKol")->isEnabled());
  box("AutoPrint")->setChecked(true);
  box("AutoPrintBlank")->setChecked(true);
  // AutoPrintBlank depends on AutoPrint: when the main box is cleared, the dependent one is both
  // unchecked and disabled, so it cannot stay on unseen.
  box("AutoPrint")->setChecked(false);
  EXPECT_FALSE(box("AutoPrintBlank")->isChecked());
  EXPECT_FALSE(box("AutoPrintBlank")->isEnabled());
}

TEST_F(Options, TheTextEditorIsChosenFromWhereTheTypedOneStandsAndACancelKeepsIt) {
  start();
  TFormOptions w;
  w.show();
  w.Edit("ExtEditName")->setText(QStringLiteral("/usr/bin/mousepad"));
  ScopedFileDialogRecorder files;
  // The first dialog is cancelled and the second one picks a file, so the order of the two queued
  // answers matters.
  files.rec.queueCancel();
  files.rec.queueFile(QStringLiteral("/usr/bin/gedit"));
  w.SButSelEditClick();
  EXPECT_EQ(w.Edit("ExtEditName")->text(), "/usr/bin/mousepad");
  w.SButSelEditClick();
  EXPECT_EQ(w.Edit("ExtEditName")->text(), "/usr/bin/gedit");
  ASSERT_EQ(files.rec.journal.size(), 2);
  EXPECT_EQ(files.rec.journal[0].kind, FileDialogKind::OpenFile);
  // The dialog opens at the path typed in the field, even though that path has not been saved.
  EXPECT_EQ(files.rec.journal[0].start, "/usr/bin/mousepad");
}

TEST_F(Options, PortableLayoutWritesNoFolderLinesAndCdModeCannotSave) {
  start(true);
  TFormOptions w;
  w.show();
  // In the portable layout the folders follow from where the program lies, so there is nothing for
  // the user to choose.
  for (QPushButton* b : w.DirButtons) EXPECT_FALSE(b->isEnabled());
  EXPECT_FALSE(w.Check("DayCopy")->isEnabled());
  w.ButSaveClick();
  const QString cnf = text("PROG/EXE/lmw.cnf");
  EXPECT_TRUE(cnf.contains(QStringLiteral("FIRMA=Фирма#")));
  // Looks for any folder line, RDIR among them. A fixed path written here would break the program
  // once its folder is moved.
  EXPECT_FALSE(cnf.contains("DIR"));
  // Set after the first window has saved. The state is read when a window opens, so a new one is
  // needed to see its effect.
  globals().FlagCD = true;
  TFormOptions cd;
  cd.show();
  EXPECT_FALSE(cd.ButSave->isEnabled());
}

TEST_F(Options, OpeningShowsWhatAnotherWorkstationSavedAndThePasswordGoesAsADigest) {
  start();
  {
    // Written after this program read its settings, so the globals still hold the old values. The
    // window can show 25000 only by reading the file again when it opens.
    ini::IniFile other(globalIni());
    other.writeInteger(QStringLiteral("Service"), QStringLiteral("MaxDolg"), 25000);
    other.writeString(QStringLiteral("Mail"), QStringLiteral("MailSMTP"), QStringLiteral("smtp.example.ru"));
  }
  TFormOptions w;
  w.show();
  EXPECT_EQ(w.Edit("MaxDolg")->text(), "25000");
  EXPECT_EQ(w.Edit("MailSMTP")->text(), "smtp.example.ru");
  EXPECT_EQ(w.EditPass->text(), "");
  EXPECT_EQ(w.EditPass->echoMode(), QLineEdit::Password);
  w.Check("PROTECT")->setChecked(true);
  w.EditPass->setText(QStringLiteral("тайна"));
  w.ButSaveClick();
  // The start password is kept under the plain key "Name" in the System section, and as a digest,
  // so it can be checked but not shown again.
  const QString stored = ini(globalIni())["System Name"].toString();
  EXPECT_TRUE(IsStartPasswordDigest(stored));
  EXPECT_TRUE(StartPasswordMatches(stored, QStringLiteral("тайна")));
  TFormOptions keep;  // an empty field keeps the stored password
  keep.show();
  keep.ButSaveClick();
  EXPECT_EQ(ini(globalIni())["System Name"].toString(), stored);
}

TEST_F(Options, TheSqlGroupWritesTheConnectionFileAndAnEmptyPasswordKeepsTheStoredOne) {
  start();
  const QString sqlIni = globals().DirCommon + "/sql.ini";
  TFormOptions w;
  w.show();
  EXPECT_FALSE(w.CBoxUseSQL->isChecked());
  // There is no sql.ini yet, so these values come from the program and not from a file.
  EXPECT_EQ(w.EdSQLServer->text(), "localhost");  // the defaults of a missing file
  EXPECT_EQ(w.EdSQLDB->text(), "lismar");
  EXPECT_EQ(w.EdSQLUser->text(), "MASTER");
  EXPECT_EQ(w.EdSQLPass->text(), "");
  EXPECT_EQ(w.EdSQLPass->echoMode(), QLineEdit::Password);
  w.CBoxUseSQL->setChecked(true);
  // Spaces alone are trimmed to nothing and stored as an empty name; "localhost" is not put back.
  // The database name loses its outer spaces in the same way.
  w.EdSQLServer->setText("  ");
  w.EdSQLDB->setText(" lmw.fdb ");
  w.EdSQLPass->setText("секрет");
  w.ButSaveClick();
  const QJsonObject expected{{"Main UseSQL", "1"},
                             {"Main SQLServerName", ""},
                             {"Main SQLDBName", "lmw.fdb"},
                             {"Main SQLUserName", "MASTER"},
                             {"Main SQLPassWord", "секрет"}};
  // The password is stored sealed with the installation's key: the file
  // holds no text of it.
  QJsonObject written = ini(sqlIni);
  const QString sealedPass = written["Main SQLPassWord"].toString();
  EXPECT_TRUE(sys::SecretBox::isSealed(sealedPass)) << sealedPass.toStdString();
  EXPECT_FALSE(test::readFile(sqlIni).contains(QString("секрет").toLocal8Bit()));
  EXPECT_FALSE(test::readFile(sqlIni).contains(QString("секрет").toUtf8()));
  EXPECT_EQ(sys::SecretBox::forInstallation(globals().DirCommon).open(sealedPass), "секрет");
  // The sealed text cannot be predicted, so it is checked on its own and then replaced by the
  // clear one. The whole object can then be compared, which also catches keys that should not be
  // there.
  written["Main SQLPassWord"] = "секрет";
  EXPECT_EQ(written, expected);
  EXPECT_FALSE(globals().FlagSQL) << "the storage mode changes at the next start only";
  EXPECT_TRUE(askedTexts().join('|').contains("при следующем запуске")) << askedTexts().join('|').toStdString();

  TFormOptions again;
  again.show();
  EXPECT_TRUE(again.CBoxUseSQL->isChecked());
  // The field stays empty although a password is stored. On saving, empty means "keep it", so the
  // stored text goes back unchanged.
  EXPECT_EQ(again.EdSQLPass->text(), "");
  again.EdSQLServer->setText("db.example.ru");
  again.ButSaveClick();
  QJsonObject server = expected;
  server["Main SQLServerName"] = "db.example.ru";
  server["Main SQLPassWord"] = sealedPass;  // kept as it was sealed
  EXPECT_EQ(ini(sqlIni), server);
}

// An older sql.ini keeps the password as typed: it still reads, and the
// next save of the settings seals it without changing anything else.
TEST_F(Options, ASqlPasswordKeptAsTypedIsSealedAtTheNextSave) {
  start();
  const QString sqlIni = globals().DirCommon + "/sql.ini";
  // Written after start, because the connection file is read when it is needed and not only at
  // startup.
  test::writeFile(sqlIni, "[Main]\r\nUseSQL=1\r\nSQLServerName=db\r\nSQLDBName=lmw\r\nSQLUserName=U\r\n"
                          "SQLPassWord=plain-pass\r\n");
  EXPECT_EQ(ReadSqlConnection().password, "plain-pass");
  TFormOptions w;
  w.show();
  w.ButSaveClick();
  const QJsonObject got = ini(sqlIni);
  const QString stored = got["Main SQLPassWord"].toString();
  EXPECT_TRUE(sys::SecretBox::isSealed(stored)) << stored.toStdString();
  EXPECT_FALSE(test::readFile(sqlIni).contains("plain-pass"));
  EXPECT_EQ(sys::SecretBox::forInstallation(globals().DirCommon).open(stored), "plain-pass");
  EXPECT_EQ(got["Main SQLServerName"].toString(), "db");
  EXPECT_EQ(got["Main SQLUserName"].toString(), "U");
  // Sealing changes how the password is written and not the connection itself, so the user is not
  // told to expect a change.
  EXPECT_FALSE(askedTexts().join('|').contains("при следующем запуске")) << "nothing changes for the next start";
}

TEST_F(Options, FeatureDialogDefaultsAndTheVirtualWarehouseDatabase) {
  start();
  TFormOptionsSpec w;
  w.show();
  EXPECT_EQ(w.windowTitle(), "Конфигурация программы");
  EXPECT_EQ(w.Edit("DopControlSh")->text(), "");  // -2 shows empty
  // Empty and unusable input gets a value the program can work with: the empty field is saved as 2
  // and "x" as 3, while 4,5 becomes the whole number 5.
  w.Edit("MPDigit")->setText(QString());
  w.Edit("WDigit")->setText(QStringLiteral("4,5"));
  w.Edit("DefT2")->setText(QStringLiteral("x"));
  w.Check("IsVirtual")->setChecked(true);
  w.Check("UseInsp")->setChecked(true);
  w.Check("VideoBox")->setChecked(true);
  w.ButSaveClick();
  EXPECT_FALSE(w.isVisible());
  const QJsonObject gl = ini(globalIni());
  EXPECT_EQ(gl["System MPDigit"].toString(), "2");
  EXPECT_EQ(gl["System WDigit"].toString(), "5");
  EXPECT_EQ(gl["Default DefT2"].toString(), "3");
  EXPECT_EQ(gl["Modific DopControlSh"].toString(), "-2");
  EXPECT_EQ(gl["Modific UseInsp"].toString(), "1");
  EXPECT_TRUE(globals().VideoBox);  // at once, for this run
  // The next start: no SQLDBName in sql.ini, so the virtual warehouse's database.
  globals() = Globals();
  ReadConfig();
  EXPECT_TRUE(globals().IsVirtual);
  EXPECT_EQ(globals().SQLDBName, "lismar-virtual");
  EXPECT_FALSE(globals().VideoBox);  // containers last only until the program ends
}

namespace {
// The key the shared settings hold, opened with the folder's key.
QString openedServiceKey(const QString& stored) {
  return sys::SecretBox::forInstallation(globals().DirCommon).open(stored);
}
}  // namespace

// A service password key an older folder keeps as typed is sealed at the
// next save, the same key behind it; "Сменить ключ" gives the folder a new
// one at once, sealed, and is only an administrator's.
TEST_F(Options, TheServicePasswordKeyIsSealedAtTheNextSaveAndRenewedByAnAdministrator) {
  makeStore("DATA");
  put("DATA/COMMON/Global.ini", "[Service]\r\nServicePWKey=old-key\r\n");
  put("PROG/EXE/lmw.cnf", qPrintable("RDIR=" + tmp.filePath("DATA") + "#\r\n"));
  // The key is in the file as plain text when it is read, so what is saved below can be compared
  // with a known value.
  ReadConfig();
  globals().FlagVideoS = false;  // operators not separated: everyone works with the first one's rights
  TFormOptions w;
  w.show();
  EXPECT_TRUE(w.ButNewServiceKey->isEnabled());
  w.ButSaveClick();
  QString stored = ini(globalIni())["Service ServicePWKey"].toString();
  EXPECT_TRUE(sys::SecretBox::isSealed(stored)) << stored.toStdString();
  EXPECT_FALSE(test::readFile(globalIni()).contains("old-key"));
  // Sealing must not change the key itself, or whatever was protected with it before could no
  // longer be opened.
  EXPECT_EQ(openedServiceKey(stored), "old-key");

  // "No" comes first, while the stored text is still the one from the save, so an unchanged file
  // proves the refusal. "Yes" then has to replace that same text.
  for (MsgResult answer : {MsgResult::No, MsgResult::Yes}) {
    TFormOptions again;
    again.show();
    boxes.rec.queueAnswer(answer);
    again.ButNewServiceKeyClick();
    // Read straight after the click, with no save in between: the new key is written by the button
    // itself.
    const QString now = ini(globalIni())["Service ServicePWKey"].toString();
    EXPECT_TRUE(sys::SecretBox::isSealed(now));
    if (answer == MsgResult::No) {
      EXPECT_EQ(now, stored);
      continue;
    }
    const QString renewed = openedServiceKey(now);
    EXPECT_NE(renewed, "old-key");
    // The length is checked as well, so a short or empty replacement would not pass merely for
    // being different.
    EXPECT_GE(renewed.size(), 32);
    EXPECT_FALSE(test::readFile(globalIni()).contains(renewed.toLatin1()));
    stored = now;
  }

  // An operator without the administrator right may not renew it.
  globals().FlagVideoS = true;
  globals().CurOperCode = 1;
  TFormOptions other;
  other.show();
  EXPECT_FALSE(other.ButNewServiceKey->isEnabled());
}
