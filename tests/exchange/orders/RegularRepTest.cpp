// The regular reports: the periods relative to today, the group and
// account texts, the definitions kept in the shared "RegRep.ini", and the
// monthly run by its start key over a data folder of the report fixture:
// each stock and movement report mailed as a workbook (read back by
// openpyxl) and a CSV file to a loopback mail server, every step in the
// information log in order; the server down fails the job.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

#include "OrderTestSupport.h"
#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "docs/MenuOpen.h"
#include "exchange/orders/regular/RegularReports.h"
#include "exchange/orders/ui/FormAuto9x7.h"
#include "exchange/orders/ui/FormRegularRep.h"
#include "platform/SmtpLoopback.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/SecretBox.h"
#include "reports/ReportsFixture.h"
#include "shell/Config.h"
#include "shell/WindowRegistry.h"
#include "shell/start/StartJobs.h"
#include "shell/start/StartKeys.h"
#include "store/NamedLists.h"
#include "support/LoopbackPort.h"

namespace lmw::test {

using namespace lmw::orders;

TEST(RegularRepPeriod, PeriodsFollowToday) {
  struct Case {
    int IntRep;
    QDate today, begin, end;
  };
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
    const RegRepPeriod p = PeriodOf(c.IntRep, c.today);
    EXPECT_EQ(p.begin, c.begin) << c.IntRep << " " << c.today.toString().toStdString();
    EXPECT_EQ(p.end, c.end) << c.IntRep << " " << c.today.toString().toStdString();
  }
}

TEST(RegularRepPeriod, GroupsAndAccountTexts) {
  EXPECT_TRUE(GroupChosen(QStringLiteral("3;5;"), 3));
  EXPECT_TRUE(GroupChosen(QStringLiteral("3;5;"), 5));
  EXPECT_FALSE(GroupChosen(QStringLiteral("3;5;"), 35));
  EXPECT_FALSE(GroupChosen(QStringLiteral("13;"), 3));
  EXPECT_EQ(AccountOf(QStringLiteral("abc")), -1);
  EXPECT_EQ(AccountOf(QString()), -1);
  EXPECT_EQ(AccountOf(QStringLiteral(" 2 ")), 2);
}

namespace {

const char* const kStore = R"({
  "whole": true, "ks": 5,
  "stock": [
    {"model": 0},
    {"model": 7001, "name": "Бумага", "sek": 1, "s": 3, "ps": 1002, "z_c": 3, "p_c": 4, "kol": {"1": 5}},
    {"model": 7002, "name": "Клей", "sek": 1, "s": 35, "ps": 1002, "z_c": 2, "p_c": 3, "kol": {"1": 2}}
  ],
  "invoices": [
    {"n": 1, "f1": 1, "f2": 1, "d": 4, "m": 2, "g": 24, "lines": [
      {"nn": 7001, "name": "Бумага", "pst": 1002, "sek": 1, "kol": 1}]}
  ]
})";

}  // namespace

class RegularRep : public ::testing::Test {
 protected:
  ReportEnv env;
  QTemporaryDir dir;
  LoopbackSmtp server{QStringLiteral("shop"), QStringLiteral("s3cret")};
  shell::WindowRegistry saved = shell::windowRegistry();
  void SetUp() override {
    Globals& g = globals();
    g.KSMax = 5;
    g.FlagSQL = false;
    g.RepSQLMode = false;
    g.OperGrupRights[0] = 1;  // every goods group
    AssignFileNames();
    const QString path = dir.filePath(QStringLiteral("s.json"));
    writeFile(path, QByteArray(kStore));
    runFixture({reportFixture(QStringLiteral("store.py")), g.DirBase, path});
    g.MailSMTP = QStringLiteral("127.0.0.1");
    g.MailPort = QString::number(server.port());
    g.MailUser = QStringLiteral("shop");
    g.MailPas = sys::SecretBox::forInstallation(g.DirCommon).seal(QStringLiteral("s3cret"));
    g.MailAdres = QStringLiteral("shop@firm.ru");
    g.ShortDateFormat = QStringLiteral("dd.MM.yyyy");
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
    for (int k : {3, 35}) {
      namedLists().GrupNames[size_t(k - 1)] = TGrupName();
      namedLists().GrupNamesLong[size_t(k - 1)] = TGrupNameLong();
    }
    shell::windowRegistry() = saved;
  }
  static QString infolog() {
    const QString path = globals().DirCommon + QStringLiteral("/infolog.txt");
    QStringList out;
    // The text after the time stamp of each line.
    for (const QString& l : cp::fromCp1251(readFile(path)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
      out << l.section(QLatin1Char('\t'), 1, -1);
    return out.join(QLatin1Char('\n'));
  }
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
  const QString stock = QStringLiteral("Склад_15.03.2024"), move = QStringLiteral("Оборот_01.02.24-01.03.24");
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
  EXPECT_EQ(files, (QStringList{QStringLiteral("Остатки_") + stock + QStringLiteral(".xlsx"),
                                QStringLiteral("Остатки_") + stock + QStringLiteral(".csv"),
                                QStringLiteral("Движение_") + move + QStringLiteral(".xlsx"),
                                QStringLiteral("Движение_") + move + QStringLiteral(".csv")}));
  EXPECT_TRUE(msgs[0][QStringLiteral("body")].toString().contains(QStringLiteral("Дата и время : 15.03.2024 10:20:30")));
  // The workbook as a spreadsheet program reads it.
  const QString xlsx = dir.filePath(QStringLiteral("got.xlsx"));
  writeFile(xlsx, QByteArray::fromBase64(
                      msgs[0][QStringLiteral("attachments")].toArray()[0].toObject()[QStringLiteral("b64")].toString().toLatin1()));
  const QString cells = python(QStringLiteral("import openpyxl,sys\nws=openpyxl.load_workbook(sys.argv[1]).active\n"
                                              "print('|'.join(str(c.value) for r in ws.iter_rows() for c in r if c.value is not None))\n"),
                               {xlsx});
  EXPECT_TRUE(cells.contains(QStringLiteral("Бумага"))) << cells.toStdString();
  EXPECT_FALSE(cells.contains(QStringLiteral("Клей|")));  // group 35 is not group 3

  const QString log = infolog();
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
  EXPECT_TRUE(log.contains(QStringLiteral("1\t1\tНеделя\t0\t3\t1\tweek@firm.ru\t\t\n2\t1\tОборот")))
      << log.toStdString();  // the weekly one only logged
  EXPECT_TRUE(log.contains(QStringLiteral("Finish Move")));
  EXPECT_TRUE(log.endsWith(QStringLiteral("\nFinish\nREGREPM: выполнено"))) << log.right(200).toStdString();
}

TEST_F(RegularRep, AServerDownFailsTheJobAndLogsNoFinishOfTheMail) {
  SaveRegRep(def(QStringLiteral("Склад"), 1, 1, QStringLiteral("boss@firm.ru")));
  globals().MailPort = QString::number(freePort());
  QWidget owner;
  const auto out = shell::RunStartJob(shell::ParseStartKeys({QStringLiteral("REGREPM")}), &owner);
  ASSERT_TRUE(out.has_value());
  EXPECT_NE(out->exitCode, 0);
  EXPECT_TRUE(server.messages().isEmpty());
  const QString log = infolog();
  EXPECT_TRUE(log.contains(QStringLiteral("Start Mail "))) << log.toStdString();
  EXPECT_FALSE(log.contains(QStringLiteral("Finish Mail ")));
  EXPECT_FALSE(log.contains(QStringLiteral("s3cret")));
  EXPECT_TRUE(env.boxes.rec.journal.isEmpty());
}

TEST_F(RegularRep, WithoutAnAddressOnlyTheSettingReceivesIt) {
  RegRepDef d = def(QStringLiteral("Склад"), 1, 1, QString());
  EXPECT_FALSE(RunRegRep(d, 0, 1));
  EXPECT_TRUE(server.messages().isEmpty());
  EXPECT_TRUE(infolog().contains(QStringLiteral("No address Склад_15.03.2024")));
  GlobalIni().writeString(QStringLiteral("Mail"), QStringLiteral("RegRepAdr"), QStringLiteral("office@firm.ru"));
  EXPECT_TRUE(RunRegRep(d, 0, 1));
  ASSERT_EQ(server.messages().size(), 2);
  EXPECT_EQ(server.messages()[0][QStringLiteral("rcpt")].toArray()[0].toString(), QStringLiteral("office@firm.ru"));
}

TEST_F(RegularRep, TheWindowAddsSavesAndDeletesDefinitions) {
  std::vector<QPointer<QObject>> shown;
  QWidget mainWin;
  auto* w = OpenFromMenu<TFormRegularRep>(shell::windowRegistry(), mainWin, shown, QStringLiteral("MenuRepRegular"),
                                          QStringLiteral("Регулярные отчеты"));
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->FlagAutoRep);
  EXPECT_EQ(w->ComBoxRep->count(), 0);
  w->EdName->setText(QStringLiteral("  Продажи  "));
  w->ComBoxTypeRep->setCurrentIndex(2);
  w->ComBoxIntRep->setCurrentIndex(5);
  w->EdGroup->setText(QStringLiteral(" 3;5; "));
  w->EdShSet->setText(QStringLiteral("abc"));
  w->ButAdd->click();
  ASSERT_EQ(w->ComBoxRep->count(), 1);
  EXPECT_EQ(w->ComBoxRep->currentText(), QStringLiteral("Продажи"));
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
  EXPECT_EQ(ini::IniFile(RegRepIniPath()).readString(QStringLiteral("Продажи"), QStringLiteral("Name"), QString()),
            QStringLiteral("Продажи"));
  env.boxes.rec.queueAnswer(MsgResult::Yes);
  w->ButDel->click();
  EXPECT_EQ(env.boxes.rec.journal.back().text, QStringLiteral("Удалить отчет \"Продажи\" и все его настройки ?"));
  EXPECT_EQ(w->ComBoxRep->count(), 0);
  EXPECT_TRUE(RegRepNames().isEmpty());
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
    QFile::remove(logPath);
    // Each writer writes its file, then fails where asked.
    auto writer = [](bool fails, const char* why) {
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
    EXPECT_EQ(raised, c.raised ? std::string(c.raised) : std::string());
    EXPECT_EQ(QFileInfo::exists(f.csv), c.csvThere);
    EXPECT_EQ(QFileInfo::exists(f.xlsx), c.xlsxThere);
    EXPECT_EQ(infolog(), QString::fromUtf8(c.log));
  }
}

}  // namespace lmw::test
