// The Tormed report's four tab files from the store's record files against
// the fixture's reference, the movement types, and the mail of the four
// files after every run.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QRegularExpression>

#include "base/text/CodePage.h"
#include "exchange/makers/csv/TormedSet.h"
#include "platform/SmtpLoopback.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "exchange/makers/engine/MakerReport.h"
#include "exchange/makers/engine/MakerTestEnv.h"

namespace lmw::maker {
namespace {

// Runs the Tormed report on a store made from tormed.json and compares its four tab files with
// reference output and with rows worked out by hand. TormedEnv supplies the store, period and
// settings; a test takes a MakerRun from it, may change it, and passes it to RunMakerReport, which
// lists the files in r.written. The movement types are checked by direct calls. The mail tests set
// the mail account before the run, because the sending is part of the run.
QString tormedJson() { return test::fixturePath(QStringLiteral("exchange/makers/csv/tormed.json")); }

// Member e is built before the constructor body runs, so the start date goes into an environment
// already set up. The end, 15 March 2024, is exclusive: 1.csv gives 14.03.24 as the last day.
struct TormedEnv {
  test::MakerEnv e{tormedJson()};
  TormedEnv() {
    TParamRec& p = CurParamRec();
    p.db = 5;
    p.mb = 3;
    p.gb = 24;
  }
  // The number and the name carry outer spaces, which the files and the mail are expected to drop.
  // An empty mail means no recipient, so nothing is sent.
  MakerRun run(const QString& mail = {}) const {
    MakerRun r = e.run("TFormRepSaleTormed");
    r.settings.values[QStringLiteral("Nom")] = QStringLiteral(" W1 ");
    r.settings.values[QStringLiteral("Name")] = QStringLiteral(" Аптечный склад ");
    r.settings.values[QStringLiteral("NotKl")] = QStringLiteral("1001;1002");
    r.settings.values[QStringLiteral("SendMail")] = mail;
    return r;
  }
  QString file(const char* name) const {
    return cp::fromCp1251(test::readFile(e.exp + QLatin1Char('/') + QString::fromLatin1(name)));
  }
};

TEST(TormedSet, TheFourFilesEqualTheReference) {
  TormedEnv t;
  MakerRun r = t.run();
  RunMakerReport(r);
  const QJsonObject args{{QStringLiteral("set"), QStringLiteral("tormed")},
                         {QStringLiteral("start"), QJsonArray{5, 3, 2024}},
                         {QStringLiteral("date"), QJsonArray{15, 3, 2024}},
                         {QStringLiteral("groups"), QJsonArray{1, 2}},
                         {QStringLiteral("short"), globals().ShortDateFormat},
                         {QStringLiteral("nom"), QStringLiteral(" W1 ")},
                         {QStringLiteral("name"), QStringLiteral(" Аптечный склад ")},
                         {QStringLiteral("notkl"), QStringLiteral("1001;1002")}};
  const QMap<QString, QByteArray> ref = test::MakerEnv::reference(args, tormedJson());
  // These checks stop the test early: an empty reference would compare nothing and pass, and a
  // short r.written would be indexed past its end.
  ASSERT_EQ(ref.size(), 4);
  ASSERT_EQ(r.written.size(), 4);
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(r.written[k].endsWith(QStringLiteral("/%1.csv").arg(k + 1)));
  for (auto it = ref.begin(); it != ref.end(); ++it) {
    SCOPED_TRACE(it.key().toStdString());
    EXPECT_EQ(t.file(it.key().toLatin1().constData()).toStdString(), cp::fromCp1251(it.value()).toStdString());
  }
  EXPECT_EQ(test::csvMisfits(r.written, QStringLiteral("\t")), 0);
  const QString stock = t.file("3.csv"), moves = t.file("2.csv");
  // Two batches, 5 at 10 and 3 at 12; half a thousandth rounds away from zero.
  EXPECT_TRUE(stock.contains(QStringLiteral("[7000]\t[4601]\tМыло\t8,000\t10,500\t86,00\t111,00\t[W1]")));
  EXPECT_TRUE(stock.contains(QStringLiteral("\t2,001\t1,001\t20,01\t10,01\t")));
  EXPECT_TRUE(stock.contains(QStringLiteral("[7030]\t[4604]\tБинт\t2,000\t")));
  EXPECT_TRUE(stock.contains(QStringLiteral("\t0,000\t6,000\t0,00\t30,00\t")));
  // Goods codes are ordered as text, not as numbers: [10010] stands before [7000] because 1 sorts
  // before 7.
  EXPECT_LT(stock.indexOf(QStringLiteral("[10010]")), stock.indexOf(QStringLiteral("[7000]")));
  EXPECT_FALSE(stock.contains(QStringLiteral("[999]")));
  EXPECT_FALSE(stock.contains(QStringLiteral("Чужая группа")));
  // Listed counterparties: the sale to 1001 goes out (8), the receipt from 1002 comes in (7).
  EXPECT_TRUE(moves.contains(QStringLiteral("\r\n1\t90\t05.03.24\t05.03.24\t8\t[101]\tАптеки\tАптека № 1\t[1001]")));
  EXPECT_TRUE(moves.contains(QStringLiteral("\r\n4\t80\t06.03.24\t06.03.24\t7\t[0]\t-\t")));
  // A return from the unlisted client 1003: type 2 tells the direction, and the quantity is
  // written as 2,500 without a minus.
  EXPECT_TRUE(moves.contains(QStringLiteral("\t2\t[101]\tАптеки\tБольница\t[1003]\t[]\t[W1]\t91\t\t[]\t[7000]\t[4601]\tМыло\t2,500\t")));
  EXPECT_FALSE(moves.contains(QStringLiteral("\t92\t")));  // dated on the end day
  EXPECT_FALSE(moves.contains(QStringLiteral("\t93\t")));  // not complete
  EXPECT_EQ(t.file("4.csv").count(QStringLiteral("\r\n")), 1);
  EXPECT_TRUE(t.file("1.csv").endsWith(QStringLiteral("\tАптечный склад\t05.03.24\t14.03.24\t[W1]\t\t\r\n")));
}

TEST(TormedSet, TheMovementTypes) {
  // An unlisted counterparty gives 0 and 2 for a sale and its return, 1 and 4 for a receipt and
  // its return. For one in notKl only the direction of the goods counts: 8 when they leave (sale
  // of 4, receipt of -1), 7 when they come in (sale of -1, receipt of 4). Code 100 against
  // 1001;1002 stays 0, so codes are matched whole. A sale of 0 counts as a positive one.
  struct Case {
    bool sale;
    double kol;
    int kod;
    const char* notKl;
    int type;
  } cases[] = {{true, 4, 1005, "", 0},           {true, -2.5, 1005, "", 2},      {false, 4, 1005, "", 1},
               {false, -1, 1005, "", 4},         {true, 4, 1001, "1001;1002", 8}, {true, -1, 1001, "1001;1002", 7},
               {false, 4, 1002, " 1001;1002 ", 7}, {false, -1, 1002, "1001;1002", 8}, {true, 4, 100, "1001;1002", 0},
               {true, 0, 1005, "", 0}};
  for (const Case& c : cases)
    EXPECT_EQ(TormedMoveType(c.sale, c.kol, c.kod, QString::fromLatin1(c.notKl)), c.type)
        << c.sale << " " << c.kol << " " << c.kod << " " << c.notKl;
}

TEST(TormedMail, TheFourFilesGoByMailAfterTheRun) {
  TormedEnv t;
  test::LoopbackSmtp server(QStringLiteral("shop"), QStringLiteral("s3cret"));
  test::setMailAccount(server.port());
  MakerRun r = t.run(QStringLiteral(" boss@tormed.ru "));
  RunMakerReport(r);
  ASSERT_EQ(server.messages().size(), 1);
  const QJsonObject m = server.messages()[0];
  // Unlike 1.csv, which closes the period on 14.03.24, the subject and the body name the end date
  // itself, 15.03.2024.
  EXPECT_EQ(m[QStringLiteral("subject")].toString(),
            QStringLiteral("Автоматическая отправка отчета 15.03.2024 10:20:30 Аптечный склад W1 05.03.2024 - 15.03.2024"));
  EXPECT_EQ(m[QStringLiteral("body")].toString().trimmed().split(QRegularExpression(QStringLiteral("\r?\n"))),
            (QStringList{QStringLiteral("Автоматическая отправка отчета"),
                         QStringLiteral("Дата и время : 15.03.2024 10:20:30"), QStringLiteral("Аптечный склад"),
                         QStringLiteral("W1"), QStringLiteral("05.03.2024 - 15.03.2024")}));
  const QJsonArray atts = m[QStringLiteral("attachments")].toArray();
  ASSERT_EQ(atts.size(), 4);
  for (int k = 0; k < 4; ++k) {
    const QJsonObject a = atts[k].toObject();
    EXPECT_EQ(a[QStringLiteral("name")].toString(), QStringLiteral("%1.csv").arg(k + 1));
    EXPECT_EQ(QByteArray::fromBase64(a[QStringLiteral("b64")].toString().toLatin1()), test::readFile(r.written[k]));
  }
  EXPECT_TRUE(test::infolog().contains(QStringLiteral("Отчет Тормед отправлен на boss@tormed.ru")))
      << test::infolog().toStdString();
}

TEST(TormedMail, NoRecipientSendsNothingAndAServerDownEndsTheRunNormally) {
  TormedEnv t;
  int port = 0;
  {
    // The server lives only inside this block, so the port it leaves behind has no listener of its
    // own when the reports run.
    test::LoopbackSmtp gone;
    port = gone.port();
  }
  test::setMailAccount(port);
  MakerRun quiet = t.run(QStringLiteral("  "));
  RunMakerReport(quiet);
  // This has to be checked before the next run, whose failure line puts Тормед into the log.
  EXPECT_FALSE(test::infolog().contains(QStringLiteral("Тормед")));
  MakerRun r = t.run(QStringLiteral("boss@tormed.ru"));
  r.FlagAutoRep = true;
  RunMakerReport(r);  // the files are written; the sending fails quietly
  for (const QString& f : r.written) EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();
  EXPECT_TRUE(test::infolog().contains(QStringLiteral("Отчет Тормед не отправлен: Ошибка соединения с почтовым сервером.")))
      << test::infolog().toStdString();
  // The failed sending goes to the log alone; an unattended run must not raise a message.
  EXPECT_TRUE(t.e.env.boxes.rec.journal.isEmpty());
}

// A run that fails on a store file lets the store go and mails nothing.
TEST(TormedMail, AFailedRunReleasesTheLockAndSendsNothing) {
  TormedEnv t;
  test::LoopbackSmtp server(QStringLiteral("shop"), QStringLiteral("s3cret"));
  test::setMailAccount(server.port());
  // Without this store file the run throws. The server is up and a recipient is set, so no message
  // can be blamed on the mail settings: the run ended before the sending.
  ASSERT_TRUE(QFile::remove(fileTable().nt_a.path));
  MakerRun r = t.run(QStringLiteral("boss@tormed.ru"));
  EXPECT_ANY_THROW(RunMakerReport(r));
  EXPECT_FALSE(flatStoreLockHeld());
  EXPECT_TRUE(server.messages().isEmpty());
}

}  // namespace
}  // namespace lmw::maker
