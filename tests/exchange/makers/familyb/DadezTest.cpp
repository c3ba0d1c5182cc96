// The Dadez report: "rest.csv" and "sale.csv" against the reference, their
// upload as multipart forms to a loopback report server, what the server's
// answers tell, the sealed access key and the refused SQL run.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "exchange/makers/engine/MakerReport.h"
#include "exchange/makers/familyb/DadezSet.h"
#include "exchange/makers/engine/ui/FormMakerReport.h"
#include "platform/HttpLoopback.h"
#include "platform/sys/SecretBox.h"
#include "TravelEnv.h"

namespace lmw::maker {
namespace dadez_test {

// Runs the Dadez report against a loopback server that answers from a prepared list and records
// the forms it receives. Settings go into RunMakerReport, which writes the two files and uploads
// them, stocks first and sales second; the outcome lands in sentNotes and sendError. A window
// turns that outcome into message boxes, or, when unattended, into log lines and an exit code.
// Answers are used up in order, so the first one listed belongs to rest.csv and the second to
// sale.csv. The server has to exist before the settings are filled, because they carry its host.
const MakerWindowRow& dadezRow() { return *FindMakerWindowB(QStringLiteral("TFormRepSaleDadez")); }

MakerRun dadezRun(const test::TravelEnv& t, const QString& server) {
  MakerRun r = t.run("TFormRepSaleDadez");
  // The blanks around the address and the key are part of the test: the settings keep them, while
  // the request must go out without them.
  r.settings.values[QStringLiteral("Server")] = QStringLiteral(" http://") + server + QLatin1Char(' ');
  r.settings.values[QStringLiteral("Key")] = QStringLiteral(" k-42 ");
  r.settings.values[QStringLiteral("FlagSend")] = QStringLiteral("1");
  // Comma text with two marks, the second in quotes; the reference gets the same two as a plain
  // array.
  r.settings.values[QStringLiteral("NameTM")] = QStringLiteral("Бодрость,\"сладкий\"");
  r.settings.values[QStringLiteral("Vid")] = QStringLiteral("неделя");
  r.settings.values[QStringLiteral("Replace")] = QStringLiteral("1");
  return r;
}

TEST(DadezSet, TheTwoFilesEqualTheReferenceAndGoUpInOrder) {
  test::LoopbackHttp server({{200, "ok"}, {200, "ok"}});
  test::TravelEnv t;
  MakerRun r = dadezRun(t, server.host());
  RunMakerReport(r);
  QJsonObject a = test::travelArgs("dadez");
  a[QStringLiteral("marks")] = QJsonArray{QStringLiteral("Бодрость"), QStringLiteral("сладкий")};
  const QMap<QString, QByteArray> ref = test::travelReference(a);
  ASSERT_EQ(ref.size(), 2);
  const QByteArray rest = test::readFile(t.exp() + QStringLiteral("/rest.csv"));
  const QByteArray sale = test::readFile(t.exp() + QStringLiteral("/sale.csv"));
  // Compared as text and not as bytes, so that a mismatch prints readable Cyrillic.
  EXPECT_EQ(QString::fromUtf8(rest).toStdString(), QString::fromUtf8(ref["rest.csv"]).toStdString());
  EXPECT_EQ(QString::fromUtf8(sale).toStdString(), QString::fromUtf8(ref["sale.csv"]).toStdString());
  // Names differing by "*" and trailing "_" are one row; the two batches of
  // the second shop add up; a service code and marks not listed stay out.
  EXPECT_TRUE(rest.contains(QStringLiteral("14.12.2026;Чай Бодрость зеленый;5;Склад 2;Чай Бодрость зеленый;Склад 2\r\n").toUtf8()));
  EXPECT_TRUE(rest.contains(QStringLiteral(";Сахар СЛАДКИЙ;10;Магазин на Ленина;").toUtf8()));
  EXPECT_FALSE(rest.contains(QStringLiteral("Служебная").toUtf8()));
  EXPECT_FALSE(rest.contains(QStringLiteral("Печенье").toUtf8()));
  EXPECT_TRUE(sale.contains(QStringLiteral("05.12.2026;14.12.2026;Чай Бодрость зеленый;3;Магазин на Ленина;").toUtf8()));
  EXPECT_FALSE(rest.startsWith("\xEF\xBB\xBF"));  // UTF-8 without a byte-order mark
  // The print page: the shops padded to 20, the names to 50, the figure in 5.
  const QString print = cp::fromCp1251(test::readFile(r.PrintPath()));
  EXPECT_TRUE(print.contains(QStringLiteral("Остатки\r\n\r\n")));
  // "Склад 2" has 7 characters and takes 13 underscores to reach 20; the name has 20 and takes 30
  // to reach 50. One blank then parts it from the figure, itself four blanks and a 5.
  EXPECT_TRUE(print.contains(QStringLiteral("Склад 2_____________ Чай Бодрость зеленый______________________________     5\r\n")));

  const std::vector<test::HttpSeen> seen = server.seen();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].path, QByteArray("/rests/week/upload"));
  EXPECT_EQ(seen[1].path, QByteArray("/sales/week/upload"));
  for (size_t i = 0; i < 2; ++i) {
    // The order of the form's fields is checked too, not only their presence.
    EXPECT_EQ(seen[i].names(), (QList<QByteArray>{"access_key", "replace", "data_file"}));
    EXPECT_EQ(seen[i].part("access_key")->data, QByteArray("k-42"));
    // The setting's "1" goes out as the word "true".
    EXPECT_EQ(seen[i].part("replace")->data, QByteArray("true"));
    EXPECT_EQ(seen[i].part("data_file")->contentType, QByteArray("application/octet-stream"));
  }
  EXPECT_EQ(seen[0].part("data_file")->fileName, QByteArray("rest.csv"));
  // The uploaded part must match the file on disk byte for byte.
  EXPECT_EQ(seen[0].part("data_file")->data, rest);
  EXPECT_EQ(seen[1].part("data_file")->data, sale);
  EXPECT_EQ(r.sentNotes, (QStringList{QStringLiteral("Файл остатков отправлен на сервер."),
                                      QStringLiteral("Файл продаж отправлен на сервер.")}));
  EXPECT_TRUE(r.sendError.isEmpty());
}

TEST(DadezSet, TheReportKindChoosesTheAddress) {
  EXPECT_EQ(DadezUploadUrl(QStringLiteral(" http://r.ru "), QStringLiteral("rests"), QStringLiteral("день")),
            QStringLiteral("http://r.ru/rests/day/upload"));
  EXPECT_EQ(DadezUploadUrl(QStringLiteral("http://r.ru"), QStringLiteral("sales"), QStringLiteral("месяц")),
            QStringLiteral("http://r.ru/sales/month/upload"));
  EXPECT_EQ(DadezUploadUrl(QStringLiteral("http://r.ru"), QStringLiteral("rests"), QStringLiteral("неделя")),
            QStringLiteral("http://r.ru/rests/week/upload"));
  // Only commas separate items here: the blank inside an unquoted "Зеленый чай" does not split it.
  // A comma within quotes belongs to the item, and a doubled quote within quotes stands for one.
  EXPECT_EQ(StrictCommaTextToList(QStringLiteral("Зеленый чай,\"А, Б\",\"\"\"Кавычки\"\"\"")),
            (QStringList{QStringLiteral("Зеленый чай"), QStringLiteral("А, Б"), QStringLiteral("\"Кавычки\"")}));
  // An empty list of marks lets no goods through, so leaving the setting blank does not mean the
  // whole catalogue.
  EXPECT_FALSE(DadezMarkPasses({}, QStringLiteral("Чай")));
  // The mark is trimmed and compared without regard to case, so " чай " fits "ЧАЙ зеленый".
  EXPECT_TRUE(DadezMarkPasses({QStringLiteral(" чай ")}, QStringLiteral("ЧАЙ зеленый")));
}

TEST(DadezSet, ARefusedUploadTellsTheServersStatusAndTheNextFileStillGoes) {
  test::LoopbackHttp server({{500, "no"}, {200, "ok"}});
  test::TravelEnv t;
  MakerRun r = dadezRun(t, server.host());
  // With "0" the field is left out of the form altogether; it is not sent as "false".
  r.settings.values[QStringLiteral("Replace")] = QStringLiteral("0");
  RunMakerReport(r);
  ASSERT_EQ(server.seen().size(), 2u);
  EXPECT_EQ(server.seen()[0].names(), (QList<QByteArray>{"access_key", "data_file"}));  // no "replace"
  // Only the beginning is compared, up to the server's status 500; what follows it is left open.
  EXPECT_TRUE(r.sendError.startsWith(
      QStringLiteral("Ошибка при отправке файла остатков на сервер.\n\rСообщение сервера\n\r500")));
  EXPECT_EQ(r.sentNotes, QStringList{QStringLiteral("Файл продаж отправлен на сервер.")});
}

TEST(DadezWindow, UnattendedResultsGoToTheLogAndAFailureEndsTheJobBadly) {
  test::LoopbackHttp server({{500, "no"}, {500, "no"}});
  test::TravelEnv t;
  MakerSettings s = dadezRun(t, server.host()).settings;
  SaveMakerIni(dadezRow(), s, {});
  // The key is kept sealed, never in the clear.
  const QByteArray ini = test::readFile(MakerIniPath(dadezRow()));
  EXPECT_FALSE(ini.contains("k-42"));
  EXPECT_TRUE(ini.contains("Key="));
  EXPECT_FALSE(ini.contains("Vid=")) << "the report kind is not kept";
  TFormMakerReport w(dadezRow(), 0);
  // Must be set before show(): no button is pressed in this test, so showing the window is what
  // sets off the unattended run.
  w.FlagAutoRep = true;
  w.show();
  // The sealed key comes back with its blanks, which shows that trimming belongs to the sending
  // and not to the saving or loading.
  EXPECT_EQ(w.edits.value(QStringLiteral("Key"))->text(), QStringLiteral(" k-42 "));
  EXPECT_EQ(w.edits.value(QStringLiteral("Key"))->echoMode(), QLineEdit::Password);
  // The saved settings said "неделя", but the kind is not stored, so the window falls back to
  // "день" and the upload goes to the day address.
  EXPECT_EQ(w.choices.value(QStringLiteral("Vid"))->currentText(), QStringLiteral("день"));
  // The comma text is shown as one mark a line, with the quotes gone.
  EXPECT_EQ(w.lines.value(QStringLiteral("NameTM"))->toPlainText(), QStringLiteral("Бодрость\nсладкий"));
  EXPECT_EQ(w.jobExitCode(), 1);
  EXPECT_TRUE(t.maker.env.boxes.rec.journal.isEmpty());
  const QString log = test::infolog();
  EXPECT_TRUE(log.contains(QStringLiteral("Ошибка при отправке файла продаж на сервер.")));
  EXPECT_FALSE(log.contains(QStringLiteral("k-42")));
  ASSERT_EQ(server.seen().size(), 2u);
  EXPECT_EQ(server.seen()[0].path, QByteArray("/rests/day/upload"));  // the default kind unattended
}

TEST(DadezWindow, ByHandTheAnswersAreShownAndAPlainKeyStillReads) {
  test::LoopbackHttp server({{200, "ok"}, {500, "no"}});
  test::TravelEnv t;
  MakerSettings s = dadezRun(t, server.host()).settings;
  SaveMakerIni(dadezRow(), s, {});
  QByteArray ini = test::readFile(MakerIniPath(dadezRow()));
  const qsizetype at = ini.indexOf("Key=");
  // Replaces the sealed value up to the carriage return only, so the line end and the lines after
  // it stay as they were saved.
  ini = ini.left(at) + "Key=plain-7" + ini.mid(ini.indexOf('\r', at));
  test::writeFile(MakerIniPath(dadezRow()), ini);
  TFormMakerReport w(dadezRow(), 0);
  w.show();
  EXPECT_EQ(w.edits.value(QStringLiteral("Key"))->text(), QStringLiteral("plain-7"));
  TParamRec& p = CurParamRec();  // the show set yesterday; the test's December
  p.db = 5, p.mb = 12, p.gb = 26, p.de = 15, p.me = 12, p.ge = 26;
  w.ButtonWork->click();
  const auto& j = t.maker.env.boxes.rec.journal;
  // One box for each file, in upload order. A success and a failure also differ in caption:
  // "Сообщение !" against "Сообщение."
  ASSERT_EQ(j.size(), 2);
  EXPECT_EQ(j[0].text, QStringLiteral("Файл остатков отправлен на сервер."));
  EXPECT_EQ(j[0].caption, QStringLiteral("Сообщение !"));
  EXPECT_TRUE(j[1].text.startsWith(QStringLiteral("Ошибка при отправке файла продаж на сервер.")));
  EXPECT_EQ(j[1].caption, QStringLiteral("Сообщение."));
  EXPECT_EQ(server.seen()[0].part("access_key")->data, QByteArray("plain-7"));
}

// Adds nothing to the shared database fixture; it only gives the test below a suite name of its
// own.
class DadezSql : public test::TravelSqlFixture {};

TEST_F(DadezSql, TheRunIsRefusedAndNothingIsUploaded) {
  test::LoopbackHttp server;
  MakerRun r = run("TFormRepSaleDadez");
  r.settings.values[QStringLiteral("Server")] = QStringLiteral("http://") + server.host();
  r.FlagAutoRep = true;
  EXPECT_THROW(RunMakerReport(r), std::runtime_error);
  EXPECT_TRUE(server.seen().empty());
  // The missing file shows that the refusal comes before any writing of the stocks, not merely
  // before the upload.
  EXPECT_FALSE(QFileInfo::exists(env->exp + QStringLiteral("/rest.csv")));
}

}  // namespace dadez_test
}  // namespace lmw::maker
