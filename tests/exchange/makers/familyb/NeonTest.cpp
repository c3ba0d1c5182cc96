// The Ловерья and Фолнари sets against the reference and the figures that
// catch a toy writer, in the modes each reads; the Ловерья mail from its
// window to a loopback server.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include "exchange/makers/engine/MakerReport.h"
#include "exchange/makers/familyb/NeonSet.h"
#include "exchange/makers/engine/ui/FormMakerReport.h"
#include "platform/SmtpLoopback.h"
#include "platform/sys/Clock.h"
#include "TravelEnv.h"

namespace lmw::maker {
namespace neon_test {

// Runs two report sets through RunMakerReport and compares the files they leave on disk with a
// reference built from the same arguments, then looks for single rows so that a failure points at
// one rule. File-mode tests build their own TravelEnv, while database tests take theirs from the
// SQL fixture. The switch, date format and mail account live in shared state and must be set
// before the run that uses them. The window tests fill or load the form, start the work by a click
// or by an unattended show, and then read the server's messages and the journal of boxes.
const QString kMain = QStringLiteral("Главная.csv"), kStock = QStringLiteral("Товар - остатки товара.csv"),
              kMoves = QStringLiteral("Товар - движение по складу.csv");

// The list goes into the settings untouched, so a case can put blanks around it and leave the
// trimming to the report.
MakerRun neonRun(const test::TravelEnv& t, const QString& notKl) {
  MakerRun r = t.run("TFormRepSaleNeon");
  test::setDistributor(r.settings);
  r.settings.values[QStringLiteral("NotKl")] = notKl;
  return r;
}

// Files are looked up by the reference's names, so a surplus file in dir goes unnoticed here and
// the caller counts r.written itself. The size check comes first because an empty reference would
// let the loop pass without comparing anything. A failed ASSERT leaves this helper, not the
// calling test.
void expectReference(const QString& dir, const QMap<QString, QByteArray>& ref, int count) {
  ASSERT_EQ(ref.size(), count);
  for (auto it = ref.begin(); it != ref.end(); ++it) {
    SCOPED_TRACE(it.key().toStdString());
    // Both sides are decoded from cp1251 first, so a mismatch prints as readable text.
    EXPECT_EQ(cp::fromCp1251(test::readFile(dir + QLatin1Char('/') + it.key())).toStdString(),
              cp::fromCp1251(it.value()).toStdString());
  }
}

TEST(NeonSet, TheStoreFilesEqualTheReference) {
  test::TravelEnv t;
  globals().RepSQLMode = false;
  MakerRun r = neonRun(t, QStringLiteral("1005;1601"));
  RunMakerReport(r);
  QJsonObject a = test::travelArgs("neon");
  // The reference needs the same list as the run: clients on it get other movement types, and the
  // files would differ.
  a[QStringLiteral("notkl")] = QStringLiteral("1005;1601");
  expectReference(t.exp(), test::travelReference(a), 3);
  ASSERT_EQ(r.written.size(), 3);
  EXPECT_TRUE(r.written[0].endsWith(kMain));
  // The columns are separated by tabs although the names end in .csv.
  EXPECT_EQ(test::csvMisfits(r.written, QStringLiteral("\t")), 0);
  const QString stock = t.file(kStock), moves = t.file(kMoves);
  // Quantities whole or with 3 (stock) and 2 (movements) decimals, prices with ",".
  EXPECT_TRUE(stock.contains(QStringLiteral("[10000]\tЗефир Бодрость\t2.500\t1.500\t[W7]\t01.01.2000\r\n")));
  EXPECT_TRUE(stock.contains(QStringLiteral("[2001]\tЧай *Бодрость* зеленый\t9\t19\t")));  // two batches
  // As text "[1" sorts before "[2", so 10000 precedes 2001; sorted as numbers they would change
  // places. The two presence checks above matter here, since an absent [10000] gives -1 and would
  // pass this comparison.
  EXPECT_LT(stock.indexOf(QStringLiteral("[10000]")), stock.indexOf(QStringLiteral("[2001]")));  // text order
  EXPECT_FALSE(stock.contains(QStringLiteral("[500]")));   // a service code
  EXPECT_FALSE(stock.contains(QStringLiteral("[2005]")));  // a group not ticked
  // Five pieces print without decimals, while 2.5 in the next check prints as 2.50. Quantities use
  // a point and prices a comma.
  EXPECT_TRUE(moves.contains(QStringLiteral("\t[2001]\tЧай *Бодрость* зеленый\t5\t12,50\tRUR\t")));
  EXPECT_TRUE(moves.contains(QStringLiteral("\t[2002]\tКофе Бодрость\t2.50\t30,00\t")));
  // The period takes in its first day and leaves out its end: document 52 of 05.12 is written,
  // document 53 of 15.12 is not. The main file therefore names 14.12 as the last day.
  EXPECT_FALSE(moves.contains(QStringLiteral("\t53\t15.12.26")));  // dated on the end
  EXPECT_TRUE(moves.contains(QStringLiteral("\t52\t05.12.26\t")));  // dated on the start
  EXPECT_FALSE(moves.contains(QStringLiteral("\t54\t")));          // not complete
  EXPECT_TRUE(t.file(kMain).endsWith(QStringLiteral("7700\tДистрибьютор\t05.12.26\t14.12.26\t[W7]\tг. Тула\td@firm.ru\r\n")));
}

// A listed partner changes the type of its documents: the return by 1002 goes from 2 to 7, and the
// goods sent back to 1601 from 4 to 8.
TEST(NeonSet, TheTypeOfAMovementFollowsItsSignAndTheList) {
  struct Case {
    const char* notKl;
    const char* sale;     // the return of 3 teas by 1002
    const char* receipt;  // the 3 sugars sent back to 1601
  };
  // The second list has blanks at both ends, so 1002 and 1601 are found only if these do not
  // become part of the codes.
  for (const Case& c : {Case{"", "2", "4"}, Case{" 1002;1601 ", "7", "8"}}) {
    SCOPED_TRACE(c.notKl);
    test::TravelEnv t;
    globals().RepSQLMode = false;
    MakerRun r = neonRun(t, QString::fromLatin1(c.notKl));
    RunMakerReport(r);
    const QString moves = t.file(kMoves);
    EXPECT_TRUE(moves.contains(QStringLiteral("\t51\t08.12.26\t08.12.26\t%1\t[101]\t").arg(QLatin1String(c.sale))));
    EXPECT_TRUE(moves.contains(QStringLiteral("\t61\t09.12.26\t09.12.26\t%1\t[0]\t-\t").arg(QLatin1String(c.receipt))));
    // The returned teas appear as 3, not -3, under either list; the direction is told by the type
    // alone.
    EXPECT_TRUE(moves.contains(QStringLiteral("\t[2001]\tЧай Бодрость зеленый\t3\t12,00\t")));
  }
}

class NeonSql : public test::TravelSqlFixture {};

TEST_F(NeonSql, TheSwitchReadsTheMovementsFromTheDatabase) {
  // Must be set before RunMakerReport, as it decides where the movements are read from.
  globals().RepSQLMode = true;
  MakerRun r = run("TFormRepSaleNeon");
  test::setDistributor(r.settings);
  RunMakerReport(r);
  const QMap<QString, QByteArray> ref = test::travelReference(sqlArgs("neon"));
  ASSERT_EQ(ref.size(), 3);
  EXPECT_EQ(cp::fromCp1251(test::readFile(env->exp + QLatin1Char('/') + kMain)), cp::fromCp1251(ref[kMain]));
  EXPECT_EQ(cp::fromCp1251(test::readFile(env->exp + QLatin1Char('/') + kStock)), cp::fromCp1251(ref[kStock]));
  // Only the movements pass through unnumbered(), on both sides; the other two files must match as
  // they stand.
  EXPECT_EQ(test::unnumbered(test::readFile(env->exp + QLatin1Char('/') + kMoves)), test::unnumbered(ref[kMoves]));
  // The representative is the group's name, not its full name.
  EXPECT_TRUE(QString(cp::fromCp1251(test::readFile(env->exp + QLatin1Char('/') + kMoves)))
                  .contains(QStringLiteral("\t[101]\tОптовый отдел\tКиоск & сын\t")));
}

// ---- Фолнари: the database only ----

class FolnariSql : public test::TravelSqlFixture {
 protected:
  // Settings are held as text, so the box becomes "1" or "0". The organisations are passed with
  // their blanks, which the " 2 " case relies on.
  MakerRun folnari(const char* orgs, bool notOrg) const {
    MakerRun r = run("TFormRepSaleNeonFolnari");
    test::setDistributor(r.settings);
    r.settings.values[QStringLiteral("OrgSet")] = QString::fromLatin1(orgs);
    r.settings.values[QStringLiteral("FlagNotOrg")] = notOrg ? QStringLiteral("1") : QStringLiteral("0");
    return r;
  }
  // Reads what is on disk at the moment of the call. Runs in one test share the directory, so the
  // text has to be fetched after its own run and before the next.
  QString file(const char* name) const {
    return cp::fromCp1251(test::readFile(env->exp + QLatin1Char('/') + QString::fromLatin1(name)));
  }
};

TEST_F(FolnariSql, EachOrganisationChoiceEqualsTheReference) {
  struct Case {
    const char* orgs;
    bool notOrg;
  };
  // Covers an empty choice with the box off and on, then organisation 2 alone and everything but
  // it. The blanks in " 2 " must not change the choice.
  for (const Case& c : {Case{"", false}, Case{"", true}, Case{" 2 ", false}, Case{"2", true}}) {
    SCOPED_TRACE(std::string(c.orgs) + (c.notOrg ? " except" : " only"));
    MakerRun r = folnari(c.orgs, c.notOrg);
    RunMakerReport(r);
    QJsonObject a = sqlArgs("folnari");
    a[QStringLiteral("orgs")] = QString::fromLatin1(c.orgs);
    a[QStringLiteral("notorg")] = c.notOrg;
    const QMap<QString, QByteArray> ref = test::travelReference(a);
    ASSERT_EQ(ref.size(), 4);
    // 2.csv is left out of this loop because it is compared below through unnumbered().
    for (const char* name : {"1.csv", "3.csv", "4.csv"})
      EXPECT_EQ(file(name).toStdString(), cp::fromCp1251(ref[QString::fromLatin1(name)]).toStdString()) << name;
    EXPECT_EQ(test::unnumbered(test::readFile(env->exp + QStringLiteral("/2.csv"))), test::unnumbered(ref["2.csv"]));
    ASSERT_EQ(r.written.size(), 4);
    // The order of r.written counts too: the movements come second.
    EXPECT_TRUE(r.written[1].endsWith(QStringLiteral("/2.csv")));
  }
}

TEST_F(FolnariSql, TheFiguresThatCatchAToyWriter) {
  // Organisation number 2 is org_code 1: only its documents without the box.
  {
    MakerRun r = folnari("2", false);
    RunMakerReport(r);
    const QString moves = file("2.csv");
    EXPECT_TRUE(moves.contains(QStringLiteral("\t2\t[320]\t\t\t[1004]\t[5001]\t[W7]\t")));
    // The quantity loses its sign and is rounded to a whole number with halves going away from
    // zero: -2.5 gives 3, where rounding to even would give 2.
    EXPECT_TRUE(moves.contains(QStringLiteral("\t[2002]\t[]\tКофе Бодрость\t3\t30,00\t20,00\tRUR\t")));  // -2.5
    EXPECT_FALSE(moves.contains(QStringLiteral("\t[1001]\t")));   // organisation 0
    // One line end means that the file holds its header and no goods.
    EXPECT_EQ(file("3.csv").count(QStringLiteral("\r\n")), 1);   // the stock only with the box
  }
  // With the box: all but those, and the end stock follows every organisation.
  MakerRun r = folnari("2", true);
  RunMakerReport(r);
  const QString moves = file("2.csv"), stock = file("3.csv");
  // The mirror image of the first run: 1001 of organisation 0 now appears, and 1004 of
  // organisation 2 is gone.
  EXPECT_TRUE(moves.contains(QStringLiteral("\t[1001]\t")));
  EXPECT_FALSE(moves.contains(QStringLiteral("\t[1004]\t")));
  // Coffee: 4 at the start, 2.5 sold, 2.5 returned by 1004 (organisation 2, not written).
  EXPECT_TRUE(stock.contains(QStringLiteral("[2002]\t[4600002]\tКофе Бодрость\t4\t4\t80,00\t80,00\t[W7]\t01.01.2000\t\r\n")));
  // Tea of two batches, 7 at 10 and 2 at 12.
  EXPECT_TRUE(stock.contains(QStringLiteral("[2001]\t[4600001]\tЧай *Бодрость* зеленый\t9\t19\t94,00\t194,00\t")));
  // A catalogue item without stock comes with zeros.
  EXPECT_TRUE(stock.contains(QStringLiteral("[2004]\t[]\tПеченье без кода\t0\t4\t0,00\t20,00\t")));
}

TEST_F(FolnariSql, TheFourFilesAreMailedInTheirOrderTheEmptyStockToo) {
  test::LoopbackSmtp server(QStringLiteral("shop"), QStringLiteral("s3cret"));
  // The port is known once the server exists, so the account is set after it and before the run
  // that mails.
  test::setMailAccount(server.port());
  MakerRun r = folnari("", false);
  r.settings.values[QStringLiteral("SendMail")] = QStringLiteral("boss@folnari.ru");
  RunMakerReport(r);
  EXPECT_TRUE(r.sendError.isEmpty()) << r.sendError.toStdString();
  // The four files travel as attachments of one message, not as four mails.
  ASSERT_EQ(server.messages().size(), 1u);
  const QJsonObject m = server.messages()[0];
  QStringList names;
  for (const auto& a : m[QStringLiteral("attachments")].toArray()) {
    const QJsonObject o = a.toObject();
    names << o[QStringLiteral("name")].toString();
    // The decoded attachment is compared byte for byte with the file on disk, so any recoding on
    // the way would show.
    EXPECT_EQ(QByteArray::fromBase64(o[QStringLiteral("b64")].toString().toLatin1()),
              test::readFile(env->exp + QLatin1Char('/') + o[QStringLiteral("name")].toString()));
  }
  EXPECT_EQ(names, (QStringList{"1.csv", "2.csv", "3.csv", "4.csv"}));
  EXPECT_EQ(file("3.csv").count(QStringLiteral("\r\n")), 1);  // the header alone without the box
  // Only the end of the subject is checked, since the clock is not fixed in this test. The period
  // is given here with its excluded end, 15.12.
  EXPECT_TRUE(m[QStringLiteral("subject")].toString().endsWith(QStringLiteral(" Дистрибьютор W7 05.12.2026 - 15.12.2026")));
  // A missing file sends nothing.
  QFile::remove(env->exp + QStringLiteral("/4.csv"));
  // The mailing step is called on its own because another full run would write 4.csv again. The
  // count staying at 1 shows that the three files still present are not sent as a partial set.
  MailSetInOrder(r, {QStringLiteral("1.csv"), QStringLiteral("2.csv"), QStringLiteral("3.csv"), QStringLiteral("4.csv")});
  EXPECT_EQ(server.messages().size(), 1u);
}

TEST(FolnariSet, TheFileModeRefusesTheRun) {
  test::TravelEnv t;
  MakerRun r = t.run("TFormRepSaleNeonFolnari");
  // This set has no file mode: the run ends in an exception, and the next check shows that no
  // movements file was left behind.
  EXPECT_THROW(RunMakerReport(r), std::runtime_error);
  EXPECT_FALSE(QFileInfo::exists(t.exp() + QStringLiteral("/2.csv")));
}

// ---- the window and its mail ----

TEST(NeonWindow, OpenedOnTheFourteenthReportsTheTenDaysAndMailsThem) {
  test::LoopbackSmtp server(QStringLiteral("shop"), QStringLiteral("s3cret"));
  test::TravelEnv t;
  globals().RepSQLMode = false;
  test::setMailAccount(server.port());
  globals().ShortDateFormat = QStringLiteral("dd.MM.yy");
  // Fixed before the window is built, because the period follows from the day: opened on 14.12, it
  // covers 05.12 to 14.12 and names 15.12 as its excluded end. The time also appears in the mail,
  // with its hour unpadded: 9:05:07.
  sys::ScopedManualTime at(QDateTime(QDate(2026, 12, 14), QTime(9, 5, 7)));
  TFormMakerReport w(*FindMakerWindowB(QStringLiteral("TFormRepSaleNeon")), 0);
  w.show();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Отчет о продажах (Ловерья)"));
  EXPECT_TRUE(w.edits.value(QStringLiteral("Dir"))->text().isEmpty());  // nothing loaded on show
  w.EdExpDir->setText(t.exp());
  // Name, number and recipient are typed with blanks around them; the [W7] in the main file and
  // the exact subject below show them trimmed.
  w.edits.value(QStringLiteral("Name"))->setText(QStringLiteral(" Дистрибьютор "));
  w.edits.value(QStringLiteral("Nom"))->setText(QStringLiteral(" W7 "));
  w.edits.value(QStringLiteral("SendMail"))->setText(QStringLiteral(" boss@maker.ru "));
  // The checks below read the files and the server's messages straight away, so the report and its
  // mail must be finished when click() returns.
  w.ButtonWork->click();
  test::makerShot(&w, QStringLiteral("Travel-Neon-print"));
  EXPECT_TRUE(t.file(kMain).contains(QStringLiteral("\t05.12.26\t14.12.26\t[W7]\t")));
  ASSERT_EQ(server.messages().size(), 1);
  const QJsonObject m = server.messages()[0];
  EXPECT_EQ(m[QStringLiteral("subject")].toString(),
            QStringLiteral("Автоматическая отправка отчета 14.12.26 9:05:07 Дистрибьютор W7 05.12.26 - 15.12.26"));
  EXPECT_EQ(m[QStringLiteral("body")].toString().trimmed().split(QRegularExpression(QStringLiteral("\r?\n"))),
            (QStringList{QStringLiteral("Автоматическая отправка отчета"), QStringLiteral("Дата и время : 14.12.26 9:05:07"),
                         QStringLiteral("Дистрибьютор"), QStringLiteral("W7"), QStringLiteral("05.12.26 - 15.12.26")}));
  QStringList names;
  for (const auto& a : m[QStringLiteral("attachments")].toArray()) {
    const QJsonObject o = a.toObject();
    names << o[QStringLiteral("name")].toString();
    EXPECT_EQ(QByteArray::fromBase64(o[QStringLiteral("b64")].toString().toLatin1()),
              test::readFile(t.exp() + QLatin1Char('/') + o[QStringLiteral("name")].toString()));
  }
  EXPECT_EQ(names, (QStringList{kMain, kStock, kMoves}));
  EXPECT_EQ(m[QStringLiteral("charset")].toString(), QStringLiteral("windows-1251"));
  // A mail that went out is not announced by any box.
  EXPECT_TRUE(t.maker.env.boxes.rec.journal.isEmpty());
  // A blank recipient sends nothing and tells nothing.
  w.edits.value(QStringLiteral("SendMail"))->setText(QStringLiteral("  "));
  w.ButtonWork->click();
  EXPECT_EQ(server.messages().size(), 1);
  EXPECT_TRUE(t.maker.env.boxes.rec.journal.isEmpty());
}

TEST(NeonWindow, AMailThatFailsIsToldByHandAndLoggedUnattended) {
  test::TravelEnv t;
  globals().RepSQLMode = false;
  int port = 0;
  {
    // The server lives only for this block. It yields a port on which nothing listens afterwards,
    // so the connection fails.
    test::LoopbackSmtp gone;
    port = gone.port();
  }
  test::setMailAccount(port);
  MakerSettings s;
  s.values[QStringLiteral("Dir")] = t.exp();
  s.values[QStringLiteral("SendMail")] = QStringLiteral("boss@maker.ru");
  // Saved so that both windows work from the same settings: the first loads them with its button,
  // the second without any click.
  SaveMakerIni(*FindMakerWindowB(QStringLiteral("TFormRepSaleNeon")), s, {1, 2, 3});
  {
    TFormMakerReport w(*FindMakerWindowB(QStringLiteral("TFormRepSaleNeon")), 0);
    w.show();
    w.ButLoad->click();
    w.ButtonWork->click();
    ASSERT_EQ(t.maker.env.boxes.rec.journal.size(), 1);
    EXPECT_EQ(t.maker.env.boxes.rec.journal.last().text, QStringLiteral("Ошибка соединения с почтовым сервером."));
    // The failed mail does not undo the report; its files stay in place.
    EXPECT_TRUE(QFileInfo::exists(t.exp() + QLatin1Char('/') + kMoves));
  }
  TFormMakerReport w(*FindMakerWindowB(QStringLiteral("TFormRepSaleNeon")), 0);
  // Set before show(), which starts the unattended run; the exit code is read right after it
  // without a click.
  w.FlagAutoRep = true;
  w.show();
  EXPECT_EQ(w.jobExitCode(), 1);
  // The one entry is still the first window's box. The unattended failure is told by exit code 1
  // and by the log instead.
  EXPECT_EQ(t.maker.env.boxes.rec.journal.size(), 1);  // no box unattended
  EXPECT_TRUE(test::infolog().contains(QStringLiteral("Ошибка соединения с почтовым сервером.")));
}

}  // namespace neon_test
}  // namespace lmw::maker
