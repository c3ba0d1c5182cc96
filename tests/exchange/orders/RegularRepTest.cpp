// The regular reports: the periods relative to today, the group and
// account texts, the definitions kept in the shared "RegRep.ini", and the
// monthly run by its start key over a data folder of the report fixture:
// each stock and movement report mailed as a workbook (read back by
// openpyxl) and a CSV file to a loopback mail server, every step in the
// information log in order; the server down fails the job.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

#include "OrderTestSupport.h"
#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "common/ui/WidgetProcs.h"
#include "docs/MenuOpen.h"
#include "exchange/orders/regular/RegularReports.h"
#include "exchange/orders/ui/FormAuto9x7.h"
#include "exchange/orders/ui/FormRegularRep.h"
#include "exchange/makers/engine/ui/FormMakerReport.h"
#include "exchange/makers/familyc/FamilyCSets.h"
#include "exchange/makers/familyc/FamilyCWindows.h"
#include "exchange/makers/familyc/ui/SalesWindowsUi.h"
#include "goods/GoodsStorage.h"
#include "goods/price/PriceJob.h"
#include "goods/ui/stock/FormPrice.h"
#include "platform/SmtpLoopback.h"
#include "platform/office/Zip.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/SecretBox.h"
#include "reports/ReportsFixture.h"
#include "reports/framework/RepOptions.h"
#include "reports/turnover/ui/FormObVedomDop.h"
#include "shell/Config.h"
#include "shell/WindowRegistry.h"
#include "shell/start/StartJobs.h"
#include "shell/start/StartKeys.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "support/LoopbackPort.h"

namespace lmw::test {

using namespace lmw::orders;

// A period is half-open: its end is the first day after it, so last month seen from 15 January
// 2024 runs from 1 December 2023 to 1 January 2024. Codes 0 and 1 are this week and last week, 2
// and 3 this month and last month, 4 and 5 the current third of the month and the one before.
TEST(RegularRepPeriod, PeriodsFollowToday) {
  struct Case {
    int IntRep;
    QDate today, begin, end;
  };
  // The dates sit on the edges. The thirds start on the 1st, 11th and 21st, so 10 March still
  // belongs to the first and 11 March opens the second. The last third runs to the end of the
  // month: 11 days in January, 9 in February 2024. From the first third, code 5 steps back into
  // the month before.
  const Case cases[] = {
      {5, QDate(2024, 3, 5), QDate(2024, 2, 21), QDate(2024, 3, 1)},
      {5, QDate(2024, 3, 15), QDate(2024, 3, 1), QDate(2024, 3, 11)},
      {5, QDate(2024, 3, 25), QDate(2024, 3, 11), QDate(2024, 3, 21)},
      {4, QDate(2024, 1, 31), QDate(2024, 1, 21), QDate(2024, 2, 1)},
      {4, QDate(2024, 3, 10), QDate(2024, 3, 1), QDate(2024, 3, 11)},
      {4, QDate(2024, 3, 11), QDate(2024, 3, 11), QDate(2024, 3, 21)},
      {0, QDate(2024, 3, 17), QDate(2024, 3, 11), QDate(2024, 3, 18)},  // a Sunday
      {0, QDate(2024, 3, 11), QDate(2024, 3, 11), QDate(2024, 3, 18)},  // a Monday
      {1, QDate(2024, 3, 17), QDate(2024, 3, 4), QDate(2024, 3, 11)},
      {2, QDate(2024, 12, 15), QDate(2024, 12, 1), QDate(2025, 1, 1)},
      {3, QDate(2024, 1, 15), QDate(2023, 12, 1), QDate(2024, 1, 1)},
  };
  for (const Case& c : cases) {
    // Today is passed in, so these rows need no test clock. The run itself hands over the date of
    // sys::clock().
    const RegRepPeriod p = PeriodOf(c.IntRep, c.today);
    EXPECT_EQ(p.begin, c.begin) << c.IntRep << " " << c.today.toString().toStdString();
    EXPECT_EQ(p.end, c.end) << c.IntRep << " " << c.today.toString().toStdString();
  }
}

// A group counts only as a whole entry of the list. The text "13;" ends in "3;" and must still not
// choose group 3, so a plain search for the number with its separator would not do.
TEST(RegularRepPeriod, GroupsAndAccountTexts) {
  EXPECT_TRUE(GroupChosen(QStringLiteral("3;5;"), 3));
  EXPECT_TRUE(GroupChosen(QStringLiteral("3;5;"), 5));
  EXPECT_FALSE(GroupChosen(QStringLiteral("3;5;"), 35));
  EXPECT_FALSE(GroupChosen(QStringLiteral("13;"), 3));
  // Text without a number, the empty text included, gives -1, and blanks around a number are
  // dropped. driveListWindow puts this value straight into the stock list's account.
  EXPECT_EQ(AccountOf(QStringLiteral("abc")), -1);
  EXPECT_EQ(AccountOf(QString()), -1);
  EXPECT_EQ(AccountOf(QStringLiteral(" 2 ")), 2);
}

namespace {

// The quantities have to agree with each other: opening plus receipts less invoices gives the
// stock, 6 - 1 = 5 for code 7001 and 1 + 1 = 2 for code 7002. Both documents are dated February
// 2024, because the definitions ask for last month and the test clock stands at 15 March 2024. The
// goods groups 3 and 35 share a digit, so a sloppy group match would show.
const char* const kStore = R"({
  "whole": true, "ks": 5,
  "stock": [
    {"model": 0},
    {"model": 7001, "name": "Бумага", "sek": 1, "s": 3, "ps": 1002, "z_c": 3, "p_c": 4, "kol": {"1": 5}},
    {"model": 7002, "name": "Клей", "sek": 1, "s": 35, "ps": 1002, "z_c": 2, "p_c": 3, "kol": {"1": 2}}
  ],
  "opening": [
    {"model": 7001, "name": "Бумага", "ps": 1002, "z_c": 3, "p_c": 4, "sek": 1, "kol": {"1": 6}},
    {"model": 7002, "name": "Клей", "ps": 1002, "z_c": 2, "p_c": 3, "sek": 1, "kol": {"1": 1}}
  ],
  "receipts": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 12, "m": 2, "g": 24, "k_p": 1002, "lines": [
      {"nn": 7002, "name": "Клей", "kol": 1, "cz": 2, "cen": 3, "s": 35}]}
  ],
  "invoices": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "d": 4, "m": 2, "g": 24, "kod": 1010, "lines": [
      {"nn": 7001, "name": "Бумага", "pst": 1002, "sek": 1, "kol": 1, "cz": 3, "cen": 4, "s": 3}]}
  ]
})";

}  // namespace

// Runs the reports over the small store of kStore, written as files into the program's data
// folder, with the mail settings aimed at a mail server inside the test. The settings, the group
// names and the window registry are shared by the whole process, so a test that changes more of
// them has to think of the tests after it.
class RegularRep : public ::testing::Test {
 protected:
  ReportEnv env;
  QTemporaryDir dir;
  // The user and password here must be the ones SetUp puts into MailUser and MailPas, or the
  // server and the program would not agree on the login.
  LoopbackSmtp server{QStringLiteral("shop"), QStringLiteral("s3cret")};
  // Copied while the fixture is constructed, before SetUp registers anything, so TearDown can drop
  // the order windows and also the sales windows that two of the tests add.
  shell::WindowRegistry saved = shell::windowRegistry();
  void SetUp() override {
    Globals& g = globals();
    g.KSMax = 5;
    // The store of this fixture is a set of files in DirBase, so both SQL switches are off.
    g.FlagSQL = false;
    g.RepSQLMode = false;
    g.OperGrupRights[0] = 1;  // every goods group
    AssignFileNames();
    const QString path = dir.filePath(QStringLiteral("s.json"));
    writeFile(path, QByteArray(kStore));
    runFixture({reportFixture(QStringLiteral("store.py")), g.DirBase, path});
    g.MailSMTP = QStringLiteral("127.0.0.1");
    // The port is known only once the server is running, so it is asked for here and not written
    // as a number.
    g.MailPort = QString::number(server.port());
    g.MailUser = QStringLiteral("shop");
    // The setting holds the password sealed for this DirCommon, while the server was given the
    // plain text. The test with the server down also checks that the plain text does not reach the
    // log.
    g.MailPas = sys::SecretBox::forInstallation(g.DirCommon).seal(QStringLiteral("s3cret"));
    g.MailAdres = QStringLiteral("shop@firm.ru");
    g.ShortDateFormat = QStringLiteral("dd.MM.yyyy");
    // Groups are numbered from 1 and the lists from 0, so group 3 goes to index 2 and group 35 to
    // index 34. A group added to kStore needs its name here and its reset in TearDown.
    for (int k : {3, 35}) {
      TGrupName gr;
      gr.setNom(1);
      gr.setKod(k);
      gr.setName(k == 3 ? QStringLiteral("Бумага") : QStringLiteral("Клей"));
      namedLists().GrupNames[size_t(k - 1)] = gr;
      namedLists().GrupNamesLong[size_t(k - 1)].setNom(1);  // the stock list's own list of groups
      namedLists().GrupNamesLong[size_t(k - 1)].setName(gr.Name());
    }
    registerOrderWindows(shell::windowRegistry());
  }
  void TearDown() override {
    // The lists outlive the fixture, so the same two entries are blanked again; otherwise a later
    // test in the process would find these groups.
    for (int k : {3, 35}) {
      namedLists().GrupNames[size_t(k - 1)] = TGrupName();
      namedLists().GrupNamesLong[size_t(k - 1)] = TGrupNameLong();
    }
    shell::windowRegistry() = saved;
  }
  // Gives the information log without its time stamps, so that whole runs of lines can be
  // compared. Only the first tab-separated field is cut: the tabs inside a definition's line stay,
  // and the blank piece after the last line end is dropped.
  static QString infolog() {
    const QString path = globals().DirCommon + QStringLiteral("/infolog.txt");
    QStringList out;
    // The text after the time stamp of each line.
    for (const QString& l : cp::fromCp1251(readFile(path)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
      out << l.section(QLatin1Char('\t'), 1, -1);
    return out.join(QLatin1Char('\n'));
  }
  // Group and account keep their defaults unless the test sets them. The type is 0 for weekly and
  // 1 for monthly; the code is 0 for sales, 1 for stock and 2 for movement.
  static RegRepDef def(const QString& name, int type, int code, const QString& mail) {
    RegRepDef d;
    d.Name = name;
    d.TypeRep = type;
    d.IntRep = 3;  // last month
    d.CodeRep = code;
    d.EMail = mail;
    return d;
  }
};

// Three definitions are saved, but the monthly key runs only the two of type 1. Each makes a
// workbook and a CSV file and each file goes out in a message of its own, so 2 x 2 = 4 messages
// arrive, the stock report's two first.
TEST_F(RegularRep, TheMonthlyKeyRunsItsDefinitionsAndMailsEachFile) {
  RegRepDef stockDef = def(QStringLiteral("Склад"), 1, 1, QStringLiteral("boss@firm.ru"));
  stockDef.Group = QStringLiteral("3;");
  stockDef.ShSet = QStringLiteral("1");
  SaveRegRep(stockDef);
  SaveRegRep(def(QStringLiteral("Неделя"), 0, 1, QStringLiteral("week@firm.ru")));
  SaveRegRep(def(QStringLiteral("Оборот"), 1, 2, QStringLiteral("boss@firm.ru")));
  QWidget owner;
  const auto out = shell::RunStartJob(shell::ParseStartKeys({QStringLiteral("REGREPM")}), &owner);
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(out->exitCode, 0) << out->log.join('\n').toStdString() << infolog().toStdString();
  const auto msgs = server.messages();
  ASSERT_EQ(msgs.size(), 4) << infolog().toStdString();
  // The stock report is named after today, as it shows the stock of the day. The movement report
  // is named after its period, whose second date is the exclusive end: February appears as
  // 01.02.24-01.03.24.
  const QString stock = QStringLiteral("Склад_15.03.2024"), move = QStringLiteral("Оборот_01.02.24-01.03.24");
  // Messages 0 and 1 belong to the stock report, 2 and 3 to the movement, so these are the first
  // message of each.
  const QStringList subjects{msgs[0][QStringLiteral("subject")].toString(), msgs[2][QStringLiteral("subject")].toString()};
  EXPECT_EQ(subjects[0], QStringLiteral("Автоматическая отправка отчета 15.03.2024 10:20:30 ") + stock);
  EXPECT_TRUE(subjects[1].endsWith(move));
  QStringList files;
  for (const auto& m : msgs) {
    const QJsonArray atts = m[QStringLiteral("attachments")].toArray();
    ASSERT_EQ(atts.size(), 1);
    files << atts[0].toObject()[QStringLiteral("name")].toString();
    EXPECT_EQ(m[QStringLiteral("rcpt")].toArray()[0].toString(), QStringLiteral("boss@firm.ru"));
  }
  // The workbook is mailed before the CSV file, although the log below shows the CSV file started
  // first.
  EXPECT_EQ(files, (QStringList{QStringLiteral("Остатки_") + stock + QStringLiteral(".xlsx"),
                                QStringLiteral("Остатки_") + stock + QStringLiteral(".csv"),
                                QStringLiteral("Движение_") + move + QStringLiteral(".xlsx"),
                                QStringLiteral("Движение_") + move + QStringLiteral(".csv")}));
  EXPECT_TRUE(msgs[0][QStringLiteral("body")].toString().contains(QStringLiteral("Дата и время : 15.03.2024 10:20:30")));
  // The workbook as a spreadsheet program reads it.
  const QString xlsx = dir.filePath(QStringLiteral("got.xlsx"));
  // The test server hands attachments over as base64 inside JSON; the workbook goes back to disk
  // because openpyxl opens it by its path.
  writeFile(xlsx, QByteArray::fromBase64(
                      msgs[0][QStringLiteral("attachments")].toArray()[0].toObject()[QStringLiteral("b64")].toString().toLatin1()));
  const QString cells = python(QStringLiteral("import openpyxl,sys\nws=openpyxl.load_workbook(sys.argv[1]).active\n"
                                              "print('|'.join(str(c.value) for r in ws.iter_rows() for c in r if c.value is not None))\n"),
                               {xlsx});
  EXPECT_TRUE(cells.contains(QStringLiteral("Бумага"))) << cells.toStdString();
  EXPECT_FALSE(cells.contains(QStringLiteral("Клей|")));  // group 35 is not group 3

  const QString log = infolog();
  // A definition's line carries its index from 0, a second number, then the name, type, period,
  // report code, address, groups and account as saved. A definition that runs gets a shorter line
  // after it. The line with the title and path of the workbook comes only after its mail has
  // finished, and before the mail of the CSV file starts.
  const QStringList expected{
      QStringLiteral("Start 3"),
      QStringLiteral("0\t1\tСклад\t1\t3\t1\tboss@firm.ru\t3;\t1"),
      QStringLiteral("0\t1\tСклад\t"),
      QStringLiteral("Run CSV"),
      QStringLiteral("Run Excel"),
      QStringLiteral("Finish Ost"),
      QStringLiteral("Start Mail ") + stock,
      QStringLiteral("Finish Mail ") + stock,
      stock + QStringLiteral("\t") + globals().DirTemp + QStringLiteral("/Остатки_") + stock + QStringLiteral(".xlsx"),
      QStringLiteral("Start Mail ") + stock,
      QStringLiteral("Finish Mail ") + stock,
  };
  EXPECT_TRUE(log.startsWith(expected.join(QLatin1Char('\n')))) << log.toStdString();
  // The line of definition 2 follows that of definition 1 directly, so nothing was built or mailed
  // in between.
  EXPECT_TRUE(log.contains(QStringLiteral("1\t1\tНеделя\t0\t3\t1\tweek@firm.ru\t\t\n2\t1\tОборот")))
      << log.toStdString();  // the weekly one only logged
  EXPECT_TRUE(log.contains(QStringLiteral("Finish Move")));
  // The last line is written by the job itself, after the reports' own closing "Finish".
  EXPECT_TRUE(log.endsWith(QStringLiteral("\nFinish\nREGREPM: выполнено"))) << log.right(200).toStdString();
}

TEST_F(RegularRep, AServerDownFailsTheJobAndLogsNoFinishOfTheMail) {
  SaveRegRep(def(QStringLiteral("Склад"), 1, 1, QStringLiteral("boss@firm.ru")));
  // SetUp has already stored the port of the running server, so this must come after it. That
  // server stays up, and its empty message list shows that nothing was sent to the old port.
  globals().MailPort = QString::number(freePort());
  QWidget owner;
  const auto out = shell::RunStartJob(shell::ParseStartKeys({QStringLiteral("REGREPM")}), &owner);
  ASSERT_TRUE(out.has_value());
  EXPECT_NE(out->exitCode, 0);
  EXPECT_TRUE(server.messages().isEmpty());
  // The start of the mail is logged before the connection is tried and the finish only after it
  // succeeded, so a lone "Start Mail" marks the failed attempt.
  const QString log = infolog();
  EXPECT_TRUE(log.contains(QStringLiteral("Start Mail "))) << log.toStdString();
  EXPECT_FALSE(log.contains(QStringLiteral("Finish Mail ")));
  EXPECT_FALSE(log.contains(QStringLiteral("s3cret")));
  // The failure shows in the exit code and not in a message box, which nobody would close in a run
  // by key.
  EXPECT_TRUE(env.boxes.rec.journal.isEmpty());
}

TEST_F(RegularRep, WithoutAnAddressOnlyTheSettingReceivesIt) {
  // The definition has no address of its own. The first run returns false and logs it; once
  // RegRepAdr in the "Mail" section is set, the same definition goes there.
  RegRepDef d = def(QStringLiteral("Склад"), 1, 1, QString());
  EXPECT_FALSE(RunRegRep(d, 0, 1));
  EXPECT_TRUE(server.messages().isEmpty());
  EXPECT_TRUE(infolog().contains(QStringLiteral("No address Склад_15.03.2024")));
  GlobalIni().writeString(QStringLiteral("Mail"), QStringLiteral("RegRepAdr"), QStringLiteral("office@firm.ru"));
  EXPECT_TRUE(RunRegRep(d, 0, 1));
  // Both messages come from the second run, one for each file; the first run left the server
  // empty.
  ASSERT_EQ(server.messages().size(), 2);
  EXPECT_EQ(server.messages()[0][QStringLiteral("rcpt")].toArray()[0].toString(), QStringLiteral("office@firm.ru"));
}

TEST_F(RegularRep, TheWindowAddsSavesAndDeletesDefinitions) {
  std::vector<QPointer<QObject>> shown;
  QWidget mainWin;
  // The window is opened the way the menu does it, through the registry that SetUp filled, and it
  // is recorded in shown so that the test can delete it at the end.
  auto* w = OpenFromMenu<TFormRegularRep>(shell::windowRegistry(), mainWin, shown, QStringLiteral("MenuRepRegular"),
                                          QStringLiteral("Регулярные отчеты"));
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->FlagAutoRep);
  EXPECT_EQ(w->ComBoxRep->count(), 0);
  w->EdName->setText(QStringLiteral("  Продажи  "));
  // The index of a choice is the code that is stored, so the order of the entries in both boxes is
  // part of the file format: inserting one in the middle would change the meaning of saved
  // definitions.
  w->ComBoxTypeRep->setCurrentIndex(2);
  w->ComBoxIntRep->setCurrentIndex(5);
  w->EdGroup->setText(QStringLiteral(" 3;5; "));
  w->EdShSet->setText(QStringLiteral("abc"));
  w->ButAdd->click();
  ASSERT_EQ(w->ComBoxRep->count(), 1);
  EXPECT_EQ(w->ComBoxRep->currentText(), QStringLiteral("Продажи"));
  // Read back from the shared file and not from the window. The name and the groups lose the
  // blanks around them; the account is kept as typed, even when it is no number, and becomes one
  // only when AccountOf reads it.
  const RegRepDef d = LoadRegRep(QStringLiteral("Продажи"));
  EXPECT_EQ(d.TypeRep, 2);
  EXPECT_EQ(d.IntRep, 5);
  EXPECT_EQ(d.Group, QStringLiteral("3;5;"));
  EXPECT_EQ(d.ShSet, QStringLiteral("abc"));
  // The same name again: refused, nothing changes.
  w->ButAdd->click();
  EXPECT_EQ(env.boxes.rec.journal.back().text,
            QStringLiteral("Имя отчета не может быть пустым и должно отличаться от существующих имен."));
  EXPECT_EQ(w->ComBoxRep->count(), 1);
  // A new name is not a save.
  w->EdName->setText(QStringLiteral("Другой"));
  w->ButSave->click();
  EXPECT_EQ(env.boxes.rec.journal.back().text, QStringLiteral("Для изменения имени отчета его нужно добавить как новый отчет."));
  w->EdName->setText(QStringLiteral("Продажи"));
  w->EdMail->setText(QStringLiteral("a@firm.ru"));
  w->ButSave->click();
  EXPECT_EQ(env.boxes.rec.journal.back().text, QStringLiteral("Настройки отчета \"Продажи\" сохранены."));
  EXPECT_EQ(LoadRegRep(QStringLiteral("Продажи")).EMail, QStringLiteral("a@firm.ru"));
  // The section is named after the report and the key "Name" repeats it.
  EXPECT_EQ(ini::IniFile(RegRepIniPath()).readString(QStringLiteral("Продажи"), QStringLiteral("Name"), QString()),
            QStringLiteral("Продажи"));
  // The answer must be queued before the click, because the question is asked and answered inside
  // it.
  env.boxes.rec.queueAnswer(MsgResult::Yes);
  w->ButDel->click();
  EXPECT_EQ(env.boxes.rec.journal.back().text, QStringLiteral("Удалить отчет \"Продажи\" и все его настройки ?"));
  EXPECT_EQ(w->ComBoxRep->count(), 0);
  EXPECT_TRUE(RegRepNames().isEmpty());
  // The pointers turn null when their object is gone, and deleting null does nothing, so a window
  // that has already closed is no trouble here.
  for (auto& x : shown) delete x.data();
}


TEST_F(RegularRep, TheFilesFailAsWhenTheCsvFileWasMadeFirst) {
  // Either file's writer may fail; the CSV file's error is the run's, and
  // leaves no workbook, as when the workbook was made only after it.
  struct Case {
    bool csvFails, xlsxFails;
    const char* raised;  // nullptr: none
    bool csvThere, xlsxThere;  // a failed writer has written its file before it failed
    const char* log;
  };
  // In the second row the workbook's writer is free to succeed, yet no workbook may remain and the
  // log stops at "Run CSV". In the third the CSV file stays, and so does the part-made workbook.
  // In the last both writers fail and the CSV file's error is the one raised. The closing text is
  // logged only when both succeed.
  const Case cases[] = {
      {false, false, nullptr, true, true, "Run CSV\nRun Excel\nFinish Move"},
      {true, false, "нет места для CSV", true, false, "Run CSV"},
      {false, true, "нет места для книги", true, true, "Run CSV\nRun Excel"},
      {true, true, "нет места для CSV", true, false, "Run CSV"},
  };
  RegRepFiles f;
  f.csv = dir.filePath(QStringLiteral("отчет.csv"));
  f.xlsx = dir.filePath(QStringLiteral("отчет.xlsx"));
  const QString logPath = globals().DirCommon + QStringLiteral("/infolog.txt");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.csvFails << c.xlsxFails);
    QFile::remove(f.csv);
    QFile::remove(f.xlsx);
    // The log is appended to from run to run and infolog reads all of it, so without this the
    // second row would also see the lines of the first.
    QFile::remove(logPath);
    // Each writer writes its file, then fails where asked.
    auto writer = [](bool fails, const char* why) {
      // The inner function is called after the outer one has returned, so it captures its two
      // values by copy. The pointer stays good because it is given string literals.
      return [fails, why](const QString& file) {
        writeFile(file, QByteArrayLiteral("x"));
        if (fails) throw std::runtime_error(why);
      };
    };
    std::string raised;
    try {
      SaveRegRepFiles(f, writer(c.csvFails, "нет места для CSV"), writer(c.xlsxFails, "нет места для книги"),
                      QStringLiteral("Finish Move"));
    } catch (const std::exception& e) {
      raised = e.what();
    }
    // No exception leaves the text empty, which is what a null in the table is turned into.
    EXPECT_EQ(raised, c.raised ? std::string(c.raised) : std::string());
    EXPECT_EQ(QFileInfo::exists(f.csv), c.csvThere);
    EXPECT_EQ(QFileInfo::exists(f.xlsx), c.xlsxThere);
    EXPECT_EQ(infolog(), QString::fromUtf8(c.log));
  }
}

namespace {

// Every condition a build reads, as text, so that two sets compare whole.
// The dates of a realisation window count only where it is switched on.
QStringList conditionTexts(const goods::TPriceBuild& b) {
  // The values are compared by position, so the order below is fixed for both sides. A condition
  // added to the mask or to the conditions has to be added here too, or a difference in it would
  // pass unnoticed.
  const goods::TMask& m = b.zm;
  const goods::TPriceConds& c = b.conds;
  // Seventeen significant digits are enough to tell any two different doubles apart, so rounding
  // cannot hide a difference.
  auto n = [](double x) { return QString::number(x, 'g', 17); };
  auto bytes = [](const auto& a) { return QByteArray(reinterpret_cast<const char*>(a.data()), qsizetype(a.size())).toHex(); };
  auto ints = [](const std::vector<int>& v) {
    QStringList l;
    for (int x : v) l << QString::number(x);
    return l.join(QLatin1Char(','));
  };
  QStringList t{b.Name, b.Caption, m.NameT};
  for (int x : {int(m.Detal), int(m.GItog), int(m.ZCen), int(m.NulKol), int(m.MPt), int(m.Kol), int(m.Dat), int(m.VRez),
                int(m.DivDate), int(m.Tk), int(m.FName), int(m.ColSum), int(m.FreeOnly), int(m.VName), m.sh, m.pst,
                int(m.FlagSet), int(m.DivSek), int(m.UCen), m.SelSek, int(m.FOpt), int(m.FOpt2), int(m.FOpt3),
                int(m.FOpt4), int(m.FCode), int(m.FDivMP), int(m.FCenMP), int(m.FSelDat), int(m.FCen1), int(m.FCen2),
                int(m.FGrName), int(m.FlagMip2), m.Org, int(m.FSortS), int(m.FProcReal), m.CodeDopCen})
    t << QString::number(x);
  for (double x : {m.VK1, m.VK2, m.VK3, m.KMin, m.KMax, m.SumMin, m.SumMax, m.ProcReal}) t << n(x);
  // Leaving the dates out loses nothing: the switch itself is already in the list, so two sets
  // that differ in it still compare unequal.
  if (m.FSelDat) t << n(m.SelDat) << n(m.SelDatB);
  t << QString::fromLatin1(bytes(m.h_set)) << QString::fromLatin1(bytes(m.SklSet)) << QString::fromLatin1(bytes(m.NotSklSet));
  for (bool x : {c.CheckBoxMD, c.CheckBoxSortCode, c.CheckBoxProcN, c.CheckBoxProcSale, c.CBoxSize, c.CBoxPrim,
                 c.CBoxName5, c.CBoxSortName5, c.CBoxDopCen, c.CBoxName6, c.CBoxName7, c.CheckBoxFacet, c.CBoxSizeColor,
                 c.CBoxLastPr, c.CBoxNDS, c.CBoxDopProc, c.CBoxMinOstZ, c.CBoxMinOst, c.CheckBoxSortPst, c.CBoxTovOrg,
                 c.CBoxTovOrgPrh, c.CBoxDKDM, c.CBoxOnlyDKDM, c.CBoxSaleGr, c.CBoxSpecSort, c.CBoxDat, c.CheckBoxSelGT,
                 c.CheckBoxNotSelGT})
    t << QString::number(int(x));
  t << c.ComBoxDC << c.EdDopProc << QString::number(c.RGRound) << c.EdCharCount << QString::number(c.ComBoxDopWork)
    << c.ComBoxDopWorkText << c.EdKMin << c.EdKMax << c.EdSumMin << c.EdSumMax << c.EdProcMin << c.EdProcMax
    << QString::number(c.RGVal) << c.EdProcReal << c.MEDat << QString::number(c.ComBoxSort) << ints(c.CLBoxGr)
    << ints(c.CLBoxNotGr);
  return t;
}

// The stock list's window as the stock report drove it before it ran
// without one: every box off, then quantity, purchase and sale prices, sum,
// both minimum lots and the group choice on, the definition's groups ticked.
void driveListWindow(goods::TFormPrice& w, const RegRepDef& d) {
  // The clearing comes first, as a new window starts with the operator's saved boxes. The text
  // fields are not touched, so saved texts such as EdKMin stay in force.
  UncheckAllBoxes(&w);
  for (const char* b : {"CheckBoxKol", "CheckBoxZC", "CheckBoxSum", "CheckBoxMP", "CheckBoxMP2", "CheckBoxSelGT"})
    w.box(QString::fromLatin1(b))->setChecked(true);
  // An entry carries its group number as user data; its row in the list says nothing about the
  // number.
  for (int i = 0; i < w.CLBoxGr->count(); ++i)
    w.CLBoxGr->item(i)->setCheckState(GroupChosen(d.Group, w.CLBoxGr->item(i)->data(Qt::UserRole).toInt()) ? Qt::Checked
                                                                                                          : Qt::Unchecked);
  w.zm.sh = AccountOf(d.ShSet);
  w.zm.h_set = {};
  // Has to come last: the test reads the conditions from w.core right after this, before any
  // build.
  w.SyncConds();
}

// The sheet of a workbook and its texts.
QByteArray workbookSheet(const QString& path) {
  // Only the sheet and its shared texts are compared, so the other parts of the archive do not
  // count. A part that is not there reads as "-".
  const office::ZipReader z(path);
  return z.read(QStringLiteral("xl/worksheets/sheet1.xml")).value_or(QByteArray("-")) +
         z.read(QStringLiteral("xl/sharedStrings.xml")).value_or(QByteArray("-"));
}

// Counts the widgets given a parent while it is alive.
class WidgetChildren : public QObject {
 public:
  // A filter on the application object sees the events of the objects in its thread, so windows
  // made deep inside the run are noticed without knowing them.
  WidgetChildren() { qApp->installEventFilter(this); }
  ~WidgetChildren() override { qApp->removeEventFilter(this); }
  int count = 0;
  bool eventFilter(QObject* o, QEvent* e) override {
    // The event goes to the parent, so a window without a parent is counted as soon as it gets its
    // first control. Returning false lets the events go on as usual.
    if (e->type() == QEvent::ChildAdded && o->isWidgetType()) ++count;
    return false;
  }
};

}  // namespace

namespace {

// What a build through a window made: the CSV file's bytes, the workbook's
// sheet and texts, and the printed text.
struct BuiltFiles {
  QByteArray csv, sheet, print;
};

template <class Window>
BuiltFiles savedOf(Window& w, const QString& printPath, const QTemporaryDir& dir) {
  BuiltFiles out;
  // The printed text was written by the build, before this call. The two exports use the same file
  // names in every case, so they are read back at once.
  out.print = readFile(printPath);
  const QString csv = dir.filePath(QStringLiteral("w.csv")), xlsx = dir.filePath(QStringLiteral("w.xlsx"));
  w.ExpAndSaveCSVStGrid(csv);
  w.ExpAndSaveExcelStGrid(xlsx);
  out.csv = readFile(csv);
  out.sheet = workbookSheet(xlsx);
  return out;
}

// The movement statement's window as the movement report drove it before
// it ran without one: every box off but the quantity in additional units,
// the name and code fields blank, the definition's groups ticked, the
// period and account of the definition.
BuiltFiles movementByWindow(const RegRepDef& d, const QTemporaryDir& dir) {
  reports::TFormRepObVedomDop w;
  UncheckAllBoxes(&w);
  for (QLineEdit* e : {w.EdName, w.EdCodeF, w.EdCodePost}) e->clear();
  w.CBoxDopKol->setChecked(true);
  for (int i = 0; i < w.CLBoxSelGr->count(); ++i)
    w.CLBoxSelGr->item(i)->setCheckState(
        GroupChosen(d.Group, w.CLBoxSelGr->item(i)->data(Qt::UserRole).toInt()) ? Qt::Checked : Qt::Unchecked);
  // The window is not passed in: the period and the account reach it through shared state, so they
  // must be set before Work.
  SetRegRepConditions(d, PeriodOf(d.IntRep, sys::clock().today()));
  w.Work();
  return savedOf(w, globals().DirTemp + QLatin1Char('/') + w.Ved->PrintFN, dir);
}

// The universal sales report's window as the sales report drove it before
// it ran without one: its price, manager, date and turnover switches off,
// the short form on, no control prices, the definition's groups ticked.
BuiltFiles salesByWindow(const RegRepDef& d, const QTemporaryDir& dir) {
  const maker::MakerWindowRow* row = maker::FindMakerWindowC(QStringLiteral("TFormRepSaleK2"));
  // The name in the table is not a class of its own here; the common report window is built from
  // the row found for it.
  maker::TFormMakerReport w(*row, 0);
  for (const char* b : {"CBoxMP", "CBoxCen12", "CBoxUC", "CBoxUseMg", "CBoxOneDat", "CBoxOborot"})
    w.checks.value(QString::fromLatin1(b))->setChecked(false);
  w.checks.value(QStringLiteral("CBoxShort"))->setChecked(true);
  w.edits.value(QStringLiteral("ControlCen"))->clear();
  for (int i = 0; i < w.CLBoxGr->count(); ++i)
    w.CLBoxGr->item(i)->setCheckState(
        GroupChosen(d.Group, w.CLBoxGr->item(i)->data(Qt::UserRole).toInt()) ? Qt::Checked : Qt::Unchecked);
  SetRegRepConditions(d, PeriodOf(d.IntRep, sys::clock().today()));
  w.Work();
  return savedOf(w, globals().DirTemp + QStringLiteral("/saleK2-FormRepSaleK2.txt"), dir);
}

// The operator's saved settings of a report window: every box on and the
// given texts in its fields.
template <class Window>
void saveWindowSettings(const Window& w, std::initializer_list<std::pair<const char*, const char*>> texts) {
  std::vector<reports::RepOptionValue> values;
  // A box is saved under its object name, so one without a name cannot be saved and is skipped.
  // The word template is needed because the type of w is not known until the function is used.
  for (QCheckBox* c : w.template findChildren<QCheckBox*>())
    if (!c->objectName().isEmpty()) values.push_back({c->objectName(), true, QString(), true});
  for (const auto& [key, value] : texts)
    values.push_back({QString::fromLatin1(key), false, QString::fromUtf8(value), false});
  // The settings are filed under the window's object name, where the next window of that name, and
  // the report without a window, look for them.
  reports::SaveRepOptions(w.objectName(), values);
}

}  // namespace

// Each case first builds the report through a window set by hand, then lets RunRegRep build it
// alone, and compares the CSV file, the workbook's sheet and the printed text byte for byte. Any
// new step has to leave the saved settings the same for both builds.
TEST_F(RegularRep, EachReportKindBuildsAsANewWindowWouldWithoutOne) {
  // The operator's saved settings of the report's window (every saved box
  // on, which the report turns off) count as the window read them; a second
  // stock list open takes the first name, so the report takes the next.
  struct Case {
    const char* name;
    int kind;  // 0 sales, 1 stock, 2 movement
    bool saved, otherOpen;
    const char* group;
    const char* holds;  // a goods name the workbook holds, or none
    const char* line = nullptr;  // a line of the CSV file, figured by hand from the fixture
  };
  // Бумага: 6 at the start of February, 1 sold, 5 left; Клей: 1, 1 received,
  // 2 left (the second of each pair the quantity in additional units).
  const char* const paper = R"("7001";"Бумага";"6";"6";"-";"-";"1";"1";"5";"5";)";
  const char* const glue = R"("7002";"Клей";"1";"1";"1";"1";"-";"-";"2";"2";)";
  const Case cases[] = {{"sales, nothing saved", 0, false, false, "3;", "Бумага"},
                        {"sales, no group named", 0, false, false, "", nullptr},
                        {"sales, boxes and texts saved", 0, true, false, "3;35;", "Бумага"},
                        {"stock, nothing saved", 1, false, false, "3;", "Бумага"},
                        {"stock, no group named", 1, false, false, "", nullptr},
                        {"stock, texts and boxes saved", 1, true, false, "3;35;", "Клей"},
                        {"stock, another list open", 1, true, true, "35;", "Клей"},
                        {"movement, nothing saved", 2, false, false, "3;", "Бумага", paper},
                        {"movement, no group named", 2, false, false, "", "Клей", glue},
                        {"movement, boxes and texts saved", 2, true, false, "3;35;", "Бумага", paper}};
  goods::GoodsStorage& st = goods::goodsStorage();
  maker::InstallFamilyCSets();
  maker::registerFamilyCSalesWindows(shell::windowRegistry());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RegRepDef d = def(QStringLiteral("Склад"), 1, c.kind, QString());
    d.Group = QString::fromLatin1(c.group);
    d.ShSet = QStringLiteral("1");
    // The paths follow from the definition and the date alone, so they can be worked out before
    // the run that writes them.
    const RegRepFiles files = FilesOf(d, PeriodOf(d.IntRep, sys::clock().today()), sys::clock().today());
    // Declared outside the branch so that the other list stays open during RunRegRep as well; the
    // window and the run then both work under the name FormPrice_1.
    std::unique_ptr<goods::TFormPrice> other;
    BuiltFiles byWindow;
    QString printPath;
    if (c.kind == 1) {
      if (c.otherOpen) other = std::make_unique<goods::TFormPrice>();
      const QString section = QStringLiteral("%1_%2")
                                  .arg(c.otherOpen ? QStringLiteral("FormPrice_1") : QStringLiteral("FormPrice"))
                                  .arg(globals().CurOperCode);
      if (c.saved) {
        // Opened only to learn the names of the boxes. It closes with this block and gives its
        // name back before the window under comparison is opened.
        goods::TFormPrice boxes;
        for (auto it = boxes.Boxes.cbegin(); it != boxes.Boxes.cend(); ++it) st.writePriceFormBool(section, it.key(), true);
        for (const auto& [key, value] : {std::pair{"EdCharCount", "12"}, std::pair{"EdProcReal", "40"},
                                         std::pair{"EdKMin", "2"}, std::pair{"EdSumMax", "900"}, std::pair{"EdDopProc", "7"}})
          st.writePriceFormString(section, QString::fromLatin1(key), QString::fromLatin1(value));
      }
      QStringList windowConds;
      {
        goods::TFormPrice w;
        driveListWindow(w, d);
        // Taken before the build, so that one set-up is compared with another and not with what a
        // build left behind.
        windowConds = conditionTexts(w.core);
        ASSERT_TRUE(w.BuildPrice(true));
        byWindow = savedOf(w, w.core.ReportPath(), dir);
      }
      {
        // The number is held while this object lives. The window above has closed by now and this
        // block ends before the run, so all three get the same name and with it the same saved
        // settings.
        const goods::PriceListNumber number;
        goods::TPriceBuild b;
        b.Name = number.name();
        goods::StockReportAsk ask{1, {}};
        // The window ticks groups from its list, while the report is asked with numbers, so the
        // definition's text is tried against 1 to 200.
        for (int g = 1; g <= 200; ++g)
          if (GroupChosen(d.Group, g)) ask.groups.push_back(g);
        goods::SetUpStockReport(b, ask);
        EXPECT_EQ(conditionTexts(b), windowConds);
      }
      goods::TPriceBuild named;
      // Cuts the operator's code off the end: with operator 7, "FormPrice_1_7" becomes
      // "FormPrice_1", the name from which the path of the printed text is made.
      named.Name = section.section(QLatin1Char('_'), 0, -2);
      printPath = named.ReportPath();
    } else if (c.kind == 0) {
      // The saved switches the report does not set count, as in the window.
      if (c.saved) {
        const maker::TFormMakerReport boxes(*maker::FindMakerWindowC(QStringLiteral("TFormRepSaleK2")), 0);
        saveWindowSettings(boxes, {{"EdControlCen", "7001"}, {"EdOborot", "100"}});
      }
      byWindow = salesByWindow(d, dir);
      printPath = globals().DirTemp + QStringLiteral("/saleK2-FormRepSaleK2.txt");
    } else {
      // The report clears the name and code fields and keeps the day count.
      if (c.saved)
        saveWindowSettings(reports::TFormRepObVedomDop(), {{"EdName", "Клей"}, {"EdCodeF", "1"},
                                                           {"EdCodePost", "1002"}, {"EdDay", "3"}});
      byWindow = movementByWindow(d, dir);
      printPath = globals().DirTemp + QStringLiteral("/obved-FormRepObVedomDop.txt");
    }
    // The run prints to the same path as the window did. Without the removal, the comparison below
    // could read the window's own print again and pass for nothing.
    ASSERT_TRUE(QFile::remove(printPath));
    // Started only after the windows for comparison have been built, so what it counts belongs to
    // the run.
    WidgetChildren widgets;
    RunRegRep(d, 0, 1);  // no address: false, the files made
    EXPECT_EQ(widgets.count, 0);
    EXPECT_EQ(readFile(files.csv), byWindow.csv);
    EXPECT_EQ(workbookSheet(files.xlsx), byWindow.sheet);
    EXPECT_EQ(readFile(printPath), byWindow.print);
    if (c.holds) {
      EXPECT_TRUE(byWindow.sheet.contains(c.holds));
    }
    // Equal files could still be wrong in the same way, so the movement cases are also held to a
    // line worked out by hand.
    if (c.line) {
      EXPECT_TRUE(cp::fromCp1251(byWindow.csv).contains(QString::fromUtf8(c.line)));
    }
  }
}

TEST_F(RegularRep, AReportThatCannotBeBuiltFailsTheRunWithNoMessageAndSendsNothing) {
  // An unattended run has no one to answer a message: its error is the
  // run's, which the job logs. Without the catalogue no report builds.
  maker::InstallFamilyCSets();
  maker::registerFamilyCSalesWindows(shell::windowRegistry());
  // The file goes after SetUp has written the store, and the assertion makes sure that there was
  // one to remove.
  ASSERT_TRUE(QFile::remove(fileTable().baza.path));
  for (int kind : {0, 1, 2}) {
    SCOPED_TRACE(kind);
    // An address is given on purpose: the empty server then shows that the failed build stopped
    // the mail, not a missing address.
    const RegRepDef d = def(QStringLiteral("Отчет"), 1, kind, QStringLiteral("boss@firm.ru"));
    const RegRepFiles files = FilesOf(d, PeriodOf(d.IntRep, sys::clock().today()), sys::clock().today());
    EXPECT_THROW(RunRegRep(d, 0, 1), std::exception);
    EXPECT_TRUE(env.boxes.rec.journal.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(files.csv));
    EXPECT_FALSE(QFileInfo::exists(files.xlsx));
    EXPECT_TRUE(server.messages().isEmpty());
  }
}

}  // namespace lmw::test
