// The OmProd report on the embedded database filled from omprod.json by the
// program's transfer: both forms against the fixture's reference, the file
// names, the mail to a loopback server and the unattended keys.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include "base/text/CodePage.h"
#include "exchange/makers/csv/OmProdSet.h"
#include "exchange/makers/engine/MakerReport.h"
#include "exchange/makers/engine/ui/FormMakerReport.h"
#include "platform/SmtpLoopback.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "shell/start/StartJobs.h"
#include "shell/start/StartKeys.h"
#include "exchange/makers/engine/MakerTestEnv.h"

namespace lmw::maker {
namespace {

// Runs the OmProd report in its two forms: form 1 lists single sales of a period, form 2 the stock
// and movement of each item. The fixture class supplies the environment, setPeriod puts the dates
// into the global CurParamRec, and run() builds the MakerRun with its form, number and recipient.
// ranAsTheReference joins these steps and compares the single file written with the reference. The
// later tests follow that file into the mail, the log, the start keys and the menu, where the
// period comes from the environment's clock instead.
QString omprodJson() { return test::fixturePath(QStringLiteral("exchange/makers/csv/omprod.json")); }

// Day and month of the start and of the end; the year is fixed at 2024, held as two digits. The
// tests call it before run(), so that the new run is built on these dates.
void setPeriod(int db, int mb, int de, int me) {
  TParamRec& p = CurParamRec();
  p.db = uint16_t(db);
  p.mb = uint16_t(mb);
  p.gb = 24;
  p.de = uint16_t(de);
  p.me = uint16_t(me);
  p.ge = 24;
}

class OmProd : public test::MakerSqlFixture {
 protected:
  QString json() const override { return omprodJson(); }
  MakerRun run(int form, const QString& mail = {}) {
    MakerRun r = env->run("TFormRepSaleOmProd");
    r.RepCode = form;
    // The spaces are part of the case: the reference is asked for "77", and the file names hold
    // the number without them.
    r.settings.values[QStringLiteral("Nom")] = QStringLiteral(" 77 ");
    r.settings.values[QStringLiteral("SendMail")] = mail;
    // Group 3 is present but switched off, which is why the reference is built for group 1 alone.
    r.settings.groups = {{1, true}, {3, false}};
    return r;
  }
  // A run of the form over start .. end (2024) that equals the reference; its file's text.
  QString ranAsTheReference(int form, QList<int> start, QList<int> end, const char* name) {
    setPeriod(start[0], start[1], end[0], end[1]);
    MakerRun r = run(form);
    RunMakerReport(r);
    // start and end are this function's own copies holding day and month. The year is appended
    // only now, so {1, 3} becomes {1, 3, 2024}, the form in which the reference takes its dates.
    expectReference(r, form, start << 2024, end << 2024, name);
    // A failed ASSERT in expectReference returns only from there, so the list may still be empty
    // here, and first() must not be called on an empty list.
    return r.written.isEmpty() ? QString() : text(r);
  }
  void expectReference(const MakerRun& r, int form, QList<int> start, QList<int> end, const char* name) {
    const QJsonObject args{{QStringLiteral("set"), QStringLiteral("omprod")},
                           {QStringLiteral("form"), form},
                           {QStringLiteral("start"), QJsonArray{start[0], start[1], start[2]}},
                           {QStringLiteral("date"), QJsonArray{end[0], end[1], end[2]}},
                           {QStringLiteral("nom"), QStringLiteral("77")},
                           {QStringLiteral("groups"), QJsonArray{1}}};
    const QMap<QString, QByteArray> ref = test::MakerEnv::reference(args, omprodJson());
    // Comparing the whole list of keys checks the file's name and also that the reference holds
    // this one file only.
    ASSERT_EQ(ref.keys(), QStringList{QString::fromLatin1(name)});
    ASSERT_EQ(r.written.size(), 1);
    EXPECT_TRUE(r.written.first().endsWith(QLatin1Char('/') + QString::fromLatin1(name)));
    const QString text = cp::fromCp1251(test::readFile(r.written.first()));
    EXPECT_EQ(text.toStdString(), cp::fromCp1251(ref.first()).toStdString());
    EXPECT_EQ(test::csvMisfits(r.written, QStringLiteral(";"), 1), 0);  // the data lines' closing ";"
  }
  QString text(const MakerRun& r) const { return cp::fromCp1251(test::readFile(r.written.first())); }
};

TEST_F(OmProd, FormOneEqualsTheReference) {
  const QString t = ranAsTheReference(1, {1, 3}, {1, 4}, "S77M03N1.csv");
  // 10 at 123.45: 1234,50; a return of 2: -2; ";" and quotes of a name blanked.
  EXPECT_TRUE(t.contains(QStringLiteral(";\"ООО  Ромашка   филиал\";\"ул. Мира  1\";;\"7701000001\";;;\" OM-6040\";"
                                        "\"Сыр  Гауда   жирн. 45\";10;1234,50;05.03.2024;101;")));
  // -2 at 123.45 gives -246,90: the sum takes the sign of the quantity, and the decimal sign is a
  // comma.
  EXPECT_TRUE(t.contains(QStringLiteral(";\"Сыр\";-2;-246,90;")));
  EXPECT_FALSE(t.contains(QStringLiteral("02.04.2024")));  // the end day does not count
  // The heading, unlike the data lines, has no closing ";". The 1 passed to csvMisfits allows for
  // that difference.
  EXPECT_FALSE(t.section(QStringLiteral("\r\n"), 0, 0).endsWith(QLatin1Char(';')));
}

TEST_F(OmProd, FormTwoEqualsTheReference) {
  // The end day, 11.03, is left out, so the rows name 10.03.2024 as the last day. In the first row
  // checked the opening balance is 10 + 5 = 15, and 15 + 3 - 4 = 14 is left at the end.
  const QString t = ranAsTheReference(2, {4, 3}, {11, 3}, "R77W10N1.csv");
  // 10 in stock, 5 in before, 3 in, 4 out.
  EXPECT_TRUE(t.contains(QStringLiteral("77;04.03.2024;10.03.2024;\"OM-6000\";\"Сыр  Гауда   жирн. 45\";15;3;4;14;0;\"склад\";;12,50;\r\n")));
  EXPECT_TRUE(t.contains(QStringLiteral("\"OM-6020\";\"Кефир\";2;0;0;2;")));  // +2 without movement stays
  EXPECT_FALSE(t.contains(QStringLiteral("OM-6010")));                       // -2 without movement goes
  // Goods without a card still get a row, with a price of 0,00; one received and none sold leaves
  // 1.
  EXPECT_TRUE(t.contains(QStringLiteral("\"OM-6099\";\"Без карточки\";0;1;0;1;0;\"склад\";;0,00;")));
}

TEST(OmProdNames, TheFileNamesOfBothForms) {
  auto d = [](int y, int m, int day) { return fromQDate(QDate(y, m, day)); };
  EXPECT_EQ(OmProdFileName(1, QStringLiteral("77"), d(2024, 3, 1)), QStringLiteral("S77M03N1.csv"));
  // An empty number leaves nothing between S and M, not even a placeholder.
  EXPECT_EQ(OmProdFileName(1, QString(), d(2024, 3, 1)), QStringLiteral("SM03N1.csv"));
  // Form 2 is numbered by calendar week, and Monday 04.03.2024 begins week 10.
  EXPECT_EQ(OmProdFileName(2, QStringLiteral("77"), d(2024, 3, 4)), QStringLiteral("R77W10N1.csv"));
  // 30.12.2024 is a Monday, and its week holds 1 January 2025, so by ISO 8601 it is week 1 and not
  // week 53.
  EXPECT_EQ(OmProdFileName(2, QStringLiteral("77"), d(2024, 12, 30)), QStringLiteral("R77W01N1.csv"));
}

TEST_F(OmProd, TheFileGoesByMailAndTheOutcomeIsLogged) {
  test::LoopbackSmtp server(QStringLiteral("shop"), QStringLiteral("s3cret"));
  test::setMailAccount(server.port());
  setPeriod(1, 3, 1, 4);
  MakerRun r = run(1, QStringLiteral(" boss@om.ru "));
  RunMakerReport(r);
  ASSERT_EQ(server.messages().size(), 1);
  const QJsonObject m = server.messages()[0];
  // The subject is AUTO followed by the file's name without its extension.
  EXPECT_EQ(m[QStringLiteral("subject")].toString(), QStringLiteral("AUTOS77M03N1"));
  EXPECT_EQ(m[QStringLiteral("body")].toString().trimmed().split(QRegularExpression(QStringLiteral("\r?\n"))),
            (QStringList{QStringLiteral("Автоматическая отправка отчета"),
                         QStringLiteral("Дата и время : 15.03.2024 10:20:30"), QStringLiteral("77"),
                         QStringLiteral("01.03.2024 - 01.04.2024")}));
  EXPECT_EQ(m[QStringLiteral("attachments")].toArray().size(), 1);
  EXPECT_TRUE(test::infolog().contains(QStringLiteral("Отчет S77M03N1.csv отправлен на boss@om.ru"))) << test::infolog().toStdString();
}

TEST_F(OmProd, NoRecipientSendsNothingAndAServerDownEndsTheRunNormally) {
  int port = 0;
  {
    test::LoopbackSmtp gone;
    // The number outlives the block but the server does not, so connections to this port are
    // refused.
    port = gone.port();
  }
  test::setMailAccount(port);
  setPeriod(1, 3, 1, 4);
  MakerRun quiet = run(1);
  RunMakerReport(quiet);
  // Checked before the second run, which writes a line with this name to the same log.
  EXPECT_FALSE(test::infolog().contains(QStringLiteral("S77M03N1")));
  MakerRun r = run(1, QStringLiteral("boss@om.ru"));
  r.FlagAutoRep = true;
  RunMakerReport(r);  // the file is written; the sending fails quietly
  EXPECT_TRUE(QFileInfo::exists(r.written.first()));
  // Here a failed sending ends up in the log only: RunMakerReport returns without throwing, and no
  // box is shown.
  EXPECT_TRUE(test::infolog().contains(QStringLiteral("Отчет S77M03N1.csv не отправлен: Ошибка соединения с почтовым сервером.")))
      << test::infolog().toStdString();
  EXPECT_TRUE(env->env.boxes.rec.journal.isEmpty());
}

// OMPROD3: form 1 over the previous month, mailed.
TEST_F(OmProd, TheKeyReportsThePreviousMonthAndMails) {
  test::LoopbackSmtp server(QStringLiteral("shop"), QStringLiteral("s3cret"));
  test::setMailAccount(server.port());
  registerMakerWindows(shell::windowRegistry());
  MakerSettings s;
  s.values[QStringLiteral("Dir")] = env->exp;
  s.values[QStringLiteral("Nom")] = QStringLiteral("77");
  s.values[QStringLiteral("SendMail")] = QStringLiteral("boss@om.ru");
  s.groups = {{1, true}};
  // Saved before the job starts, since the unattended run takes its folder, number and recipient
  // from these settings.
  SaveMakerIni(*FindMakerWindow(QStringLiteral("TFormRepSaleOmProd")), s, {1, 3});
  QWidget owner;
  // setPeriod is not called: the form and the month follow from the key and the environment's
  // date.
  const auto out = shell::RunStartJob(shell::ParseStartKeys({QStringLiteral("OMPROD3")}), &owner);
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(out->exitCode, 0) << out->log.join('\n').toStdString();
  EXPECT_TRUE(env->env.boxes.rec.journal.isEmpty());
  // Today is 15.03.2024: February.
  EXPECT_TRUE(QFileInfo::exists(env->exp + QStringLiteral("/S77M02N1.csv")));
  ASSERT_EQ(server.messages().size(), 1);
  EXPECT_EQ(server.messages()[0][QStringLiteral("subject")].toString(), QStringLiteral("AUTOS77M02N1"));
}

// Form 2 from its menu item: the run button writes the week's file.
TEST_F(OmProd, TheFormTwoItemRunsItsForm) {
  registerMakerWindows(shell::windowRegistry());
  shell::TMainMenu menu(nullptr, shell::windowRegistry());
  menu.Click(QStringLiteral("MenuRepSaleOmProd2"));
  auto* w = qobject_cast<TFormMakerReport*>(shell::windowRegistry().current(QStringLiteral("TFormRepSaleOmProd")));
  ASSERT_NE(w, nullptr);
  // Both forms share one window class, so the title is what shows that the menu item opened form
  // 2.
  EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(" / форма 2")));
  w->EdExpDir->setText(env->exp);
  w->findChild<QLineEdit*>(QStringLiteral("EdNom"))->setText(QStringLiteral("77"));
  test::makerShot(w, QStringLiteral("OmProd2-conditions"));
  w->ButtonWork->click();
  test::makerShot(w, QStringLiteral("OmProd2-print"));
  // Today is Friday 15.03.2024: the previous week, 04.03 .. 10.03.
  EXPECT_TRUE(QFileInfo::exists(env->exp + QStringLiteral("/R77W10N1.csv")));
  EXPECT_TRUE(env->env.boxes.rec.journal.isEmpty());
  delete w;
}

// In file mode the report has nothing to read: refused, nothing mailed.
TEST(OmProdFile, AFileModeRunIsRefused) {
  // A plain MakerEnv instead of the SQL fixture leaves the program in file mode.
  test::MakerEnv e(omprodJson());
  MakerRun r = e.run("TFormRepSaleOmProd");
  r.RepCode = 1;
  EXPECT_ANY_THROW(RunMakerReport(r));
  EXPECT_TRUE(test::csvFiles(e.exp).isEmpty());
  registerMakerWindows(shell::windowRegistry());
  QWidget owner;
  const auto out = shell::RunStartJob(shell::ParseStartKeys({QStringLiteral("OMPROD1")}), &owner);
  ASSERT_TRUE(out.has_value());
  // The same refusal through a start key: the job does not throw but ends with a non-zero exit
  // code and the message in the log.
  EXPECT_NE(out->exitCode, 0);
  EXPECT_TRUE(test::infolog().contains(QStringLiteral("В данной версии программы операция не поддерживается !")))
      << test::infolog().toStdString();
}

}  // namespace
}  // namespace lmw::maker
