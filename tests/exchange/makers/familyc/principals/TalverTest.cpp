// The exchange with the principal Тальвер on the embedded engine: the five
// JSON files byte for byte against the fixture's reference and read by
// Python's json, the scripts started by argument vector (test doubles that
// record how), the access token kept out of every file and log, the order
// files of the principal's orders read as the intake reads them, and the
// refusal in file mode.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QTemporaryDir>

#include "TalverEnv.h"
#include "base/messages/MessageCatalog.h"
#include "db/dm/Trade.h"
#include "exchange/makers/familyc/principals/TalverFiles.h"

namespace lmw::maker::talver {
namespace {

using test::talver::reference;

QJsonArray fixtureOrders() {
  return QJsonDocument::fromJson(test::readFile(test::talver::talverJson()))
      .object()[QStringLiteral("talver_orders")]
      .toArray();
}

TEST(TalverFiles, EmptySelectionsAndTheFrameOfAnEntry) {
  // With no rows the frame is still written, so the receiver gets a JSON array and not an empty
  // file. No entry needs the time, which is why an invalid QDateTime will do.
  EXPECT_EQ(JsonLinesBytes(RemainsLines({}, QDateTime())), QByteArray("[\r\n]\r\n"));
  EXPECT_EQ(JsonLinesBytes(DebitLines({})), QByteArray("[\r\n]\r\n"));
  EXPECT_EQ(JsonLinesBytes(SalesLines({})), QByteArray("{ \"sales\": [\r\n] }\r\n"));
  // An entry without a barcode is left out; a quote mark in one is escaped.
  const QStringList l = RemainsLines({{QStringLiteral("  "), 3, 0}, {QStringLiteral("4\"6"), 2.5, 10}},
                                     QDateTime(QDate(2024, 3, 15), QTime(10, 20, 30)));
  // The row whose barcode is only blanks gives nothing, so the second row stands alone. Its 2.5
  // pieces become 3, while the sales report cuts 2.7 to 2. The blank after the closing brace is
  // part of the format compared here.
  EXPECT_EQ(l, (QStringList{"[", "  {", "    \"ReleveDate\": \"2024-03-15 10:20:30\",", "    \"Barcode\": \"4\\\"6\",",
                            "    \"Quant\": 3,", "    \"WareHouse\": \"10\"", "  } ", "]"}));
  // Values of a wrong length are replaced by zeros of full length: the 8 digits of this barcode
  // become 13 zeros, and an 11-digit INN, which fits neither the 10 nor the 12 digits an INN can
  // have, becomes 12 zeros. Blanks around a good value are dropped, as the KPP shows.
  EXPECT_EQ(SaleBarcode(QStringLiteral(" 46000028 ")), QStringLiteral("0000000000000"));
  EXPECT_EQ(SaleInn(QStringLiteral("12345678901")), QStringLiteral("000000000000"));
  EXPECT_EQ(SaleKpp(QStringLiteral(" 366101001 ")), QStringLiteral("366101001"));
}

TEST(TalverFiles, PlainNamesAndDeliveryDates) {
  // An order's warehouse and DocGUID become the folder and the name of its file, so each must be a
  // single path part. Both separators are refused wherever they stand, but dots only when the
  // whole name is one or two of them: ..x is an ordinary name.
  struct {
    const char* name;
    bool plain;
  } names[] = {{"15", true},   {"0a1b-2c", true}, {"", false},     {".", false}, {"..", false},
               {"a/b", false}, {"a\\b", false},   {"/etc", false}, {"..x", true}};
  for (const auto& c : names) EXPECT_EQ(IsPlainName(QString::fromUtf8(c.name)), c.plain) << c.name;
  const QDateTime now(QDate(2024, 3, 15), QTime(23, 30));
  // The time of day after the date is dropped. Text without a date of full width, such as
  // 2024-3-5, counts as no date and gives the day after now.
  EXPECT_EQ(DeliveryDateOf(QStringLiteral("2024-03-05T10:00:00"), now), QDate(2024, 3, 5));
  EXPECT_EQ(DeliveryDateOf(QStringLiteral("2024-3-5"), now), QDate(2024, 3, 16));
  EXPECT_EQ(DeliveryDateOf(QStringLiteral("завтра"), now), QDate(2024, 3, 16));
}

// The exchange names its scripts .cmd, and the path is turned into the .sh beside it. The ending
// is matched in either case, while the name keeps its own: GET.CMD becomes GET.sh.
TEST(TalverFiles, TheScriptOfACmdIsItsSh) {
  EXPECT_EQ(proc::ScriptPathOf(QStringLiteral("/x/auth.cmd")), QStringLiteral("/x/auth.sh"));
  EXPECT_EQ(proc::ScriptPathOf(QStringLiteral("/x/GET.CMD")), QStringLiteral("/x/GET.sh"));
  EXPECT_EQ(proc::ScriptPathOf(QStringLiteral("/x/tool.sh")), QStringLiteral("/x/tool.sh"));
}

TEST(TalverFiles, UnreadableJsonIsAnError) {
  QTemporaryDir d;
  const QString p = d.path() + QStringLiteral("/x.json");
  // Three failures at the same path: no file, text that breaks off, and valid JSON whose top is an
  // object and not a list. The last must not pass as an empty list of orders, though the same file
  // is a proper answer for ReadAccessToken.
  EXPECT_THROW(ReadTalverOrders(p), std::runtime_error);
  test::writeFile(p, "[{\"DocGUID\": ");
  EXPECT_THROW(ReadTalverOrders(p), std::runtime_error);
  test::writeFile(p, "{\"access_token\": \"tk\"}");
  EXPECT_THROW(ReadTalverOrders(p), std::runtime_error);
  EXPECT_EQ(ReadAccessToken(p), QStringLiteral("tk"));
}

class TalverSql : public test::talver::TalverSqlFixture {};

TEST_F(TalverSql, TheFourDataFilesEqualTheReferenceAndSendIsStarted) {
  proc::ScopedJournalLauncher scripts;
  TalverExchange x = exchange();
  // The memo is cleared in each pass, so the six lines checked below are those of the second one.
  // The journal is not, so it holds one start of send for each pass.
  for (int pass = 0; pass < 2; ++pass) {  // a second press writes them again
    x.MemoInfo.clear();
    ASSERT_TRUE(x.SendData()) << x.MemoInfo.join('\n').toStdString();
    const QMap<QString, QByteArray> ref = reference({{QStringLiteral("setgrk"), QStringLiteral("201;")}});
    for (const char* name : {"post_remains.json", "post_prices.json", "post_client.json", "post_debit.json"}) {
      SCOPED_TRACE(name);
      const QString path = exp() + QLatin1Char('/') + QString::fromLatin1(name);
      EXPECT_EQ(test::xmlsets::firstDiff(test::readFile(path), ref.value(QString::fromLatin1(name))), "");
      EXPECT_EQ(test::talver::pythonJsonError(path), QString());
    }
  }
  const QString remains = QString::fromUtf8(test::readFile(exp() + QStringLiteral("/post_remains.json")));
  // Code 2001 on accounts 0 and 10, priced once at its higher price.
  EXPECT_EQ(remains.count(QStringLiteral("\"4600000000017\"")), 2);
  EXPECT_TRUE(QString::fromUtf8(test::readFile(exp() + QStringLiteral("/post_prices.json"))).contains("55.50"));
  const QStringList memo = x.MemoInfo;
  ASSERT_EQ(memo.size(), 6);
  EXPECT_EQ(memo[0], QStringLiteral("15.03.2024 10:20:30 post_remains.json 6"));
  EXPECT_EQ(memo[1], QStringLiteral("15.03.2024 10:20:30 post_prices.json 4"));
  EXPECT_EQ(memo[2], QStringLiteral("15.03.2024 10:20:30 post_client.json 2"));
  EXPECT_EQ(memo[3], QStringLiteral("15.03.2024 10:20:30 Список долгов. "));
  EXPECT_EQ(memo[4], QStringLiteral("15.03.2024 10:20:30 Список долгов Ok."));
  EXPECT_EQ(memo[5], QStringLiteral("15.03.2024 10:20:30 post_debit.json 2"));
  ASSERT_EQ(scripts.journal.journal.size(), 2);
  const auto& send = scripts.journal.journal[0];
  // exchange() gives MobDir with blanks around it, so the path and the working folder also show
  // that they are trimmed. The journal keeps the .cmd name it was given.
  EXPECT_EQ(send.path, exp() + QStringLiteral("/send.cmd"));
  EXPECT_TRUE(send.args.isEmpty());
  EXPECT_EQ(send.cwd, exp());
}

TEST_F(TalverSql, AnEmptyAccountListOrNoClientGroupGivesEmptyArrays) {
  proc::ScopedJournalLauncher scripts;
  TalverExchange x = exchange(QString());
  // An empty account set selects no accounts and so empties stock and prices; the empty SetGrK
  // given above does the same to the clients.
  x.Profile.SetSh.clear();
  ASSERT_TRUE(x.SendData());
  for (const char* name : {"post_remains.json", "post_prices.json", "post_client.json"})
    EXPECT_EQ(test::readFile(exp() + QLatin1Char('/') + QString::fromLatin1(name)), QByteArray("[\r\n]\r\n")) << name;
}

TEST_F(TalverSql, AGroupSelectionLimitsStockPricesAndSales) {
  proc::ScopedJournalLauncher scripts;
  TalverExchange x = exchange();
  includeInSet(x.Profile.SetGr, 2);
  x.C.DTPBegin = QDate(2024, 2, 13);
  x.C.DTPEnd = QDate(2024, 3, 15);
  ASSERT_TRUE(x.SendData());
  ASSERT_TRUE(x.SendSalesReport());
  const QMap<QString, QByteArray> ref = reference({{QStringLiteral("setgrk"), QStringLiteral("201;")},
                                                   {QStringLiteral("setgr"), QJsonArray{2}},
                                                   {QStringLiteral("begin"), QJsonArray{13, 2, 2024}},
                                                   {QStringLiteral("end"), QJsonArray{15, 3, 2024}}});
  for (const char* name : {"post_remains.json", "post_prices.json", "sales.json"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(test::xmlsets::firstDiff(test::readFile(exp() + QLatin1Char('/') + QString::fromLatin1(name)),
                                       ref.value(QString::fromLatin1(name))),
              "");
  }
}

TEST_F(TalverSql, TheSalesReportHandsTheTokenToSendSalesAndKeepsItNowhere) {
  // The exchange waits for auth.sh on the program's sleeper, which takes no real time here. The
  // launcher must therefore wait for each script to end, or auth_out.json could be read before it
  // is written.
  test::talver::ScopedWaitingLauncher scripts;
  const QString rec = store->env.folder.tmp.path() + QStringLiteral("/rec");
  QDir().mkpath(rec);
  const QByteArray token = "tok-7f3a9c";
  test::talver::writeScript(exp() + QStringLiteral("/auth.sh"), rec + QStringLiteral("/auth"),
                            QStringLiteral("printf '{\"access_token\": \"%1\", \"expires\": 60}' > auth_out.json\n")
                                .arg(QString::fromLatin1(token)));
  test::talver::writeScript(exp() + QStringLiteral("/send_sales.sh"), rec + QStringLiteral("/send_sales"));
  TalverExchange x = exchange();
  x.C.DTPBegin = QDate(2024, 2, 13);
  x.C.DTPEnd = QDate(2024, 3, 15);
  ASSERT_TRUE(x.SendSalesReport()) << x.MemoInfo.join('\n').toStdString();
  const QString sales = exp() + QStringLiteral("/sales.json");
  const QMap<QString, QByteArray> ref =
      reference({{QStringLiteral("begin"), QJsonArray{13, 2, 2024}}, {QStringLiteral("end"), QJsonArray{15, 3, 2024}}});
  EXPECT_EQ(test::xmlsets::firstDiff(test::readFile(sales), ref.value(QStringLiteral("sales.json"))), "");
  EXPECT_EQ(test::talver::pythonJsonError(sales), QString());
  // The invoice dated on the end day is not in it; 2.7 pieces count 2.
  EXPECT_FALSE(test::readFile(sales).contains("\"doc_num\": \"51\""));
  EXPECT_TRUE(test::readFile(sales).contains("\"count\": 2, "));
  EXPECT_EQ(test::readFile(rec + QStringLiteral("/auth")), (exp() + QLatin1Char('\n')).toUtf8());
  // The record has one argument a line and then the working folder, so this says that the token is
  // the one argument. The record of auth above has no argument line at all.
  EXPECT_EQ(test::readFile(rec + QStringLiteral("/send_sales")), token + '\n' + (exp() + QLatin1Char('\n')).toUtf8());
  // Ten seconds waited on the program's sleeper, not on the test's time.
  EXPECT_EQ(store->env.time.sleeper.totalMs(), 10000);
  // The time is ten seconds past the 10:20:30 of the start, because the sleeper moves the
  // program's clock on.
  EXPECT_EQ(x.MemoInfo.value(2), QStringLiteral("15.03.2024 10:20:40 Токен доступа: получен"));
  EXPECT_FALSE(x.MemoInfo.join('\n').toUtf8().contains(token));
  // Only the script's own answer holds it.
  QDirIterator it(globals().DirBase, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString f = it.next();
    // Three places hold the token by the set-up of this test: the record of send_sales, the answer
    // file and auth.sh, which prints it.
    if (f.startsWith(rec) || f.endsWith(QStringLiteral("/auth_out.json")) || f.endsWith(QStringLiteral(".sh")))
      continue;
    EXPECT_FALSE(test::readFile(f).contains(token)) << f.toStdString();
  }
}

TEST_F(TalverSql, WithoutAnAnswerTheTokenIsEmptyAndAMissingScriptIsLogged) {
  test::talver::ScopedWaitingLauncher scripts;
  TalverExchange x = exchange();
  // No script exists in the folder. The failed start is logged and the ten seconds still pass, as
  // the time 10:20:40 below shows, but the run returns false. The launcher's counter also counts
  // starts that failed.
  EXPECT_FALSE(x.SendSalesReport());
  EXPECT_EQ(x.MemoInfo.value(2),
            QStringLiteral("15.03.2024 10:20:30 Не запущен сценарий ") + exp() + QStringLiteral("/auth.sh"));
  EXPECT_EQ(x.MemoInfo.value(3), QStringLiteral("15.03.2024 10:20:40 Токен доступа: не получен"));
  EXPECT_EQ(scripts.l.started, 2);  // send_sales is still tried
}

TEST_F(TalverSql, GetOrdersStartsGetWithTheLastSevenDays) {
  proc::ScopedJournalLauncher scripts;
  TalverExchange x = exchange();
  ASSERT_TRUE(x.GetOrders());
  ASSERT_EQ(scripts.journal.journal.size(), 1);
  EXPECT_EQ(scripts.journal.journal[0].path, exp() + QStringLiteral("/get.cmd"));
  // Seven days back from the clock's 15.03.2024 is 08.03.2024; the script gets both ends as ISO
  // dates, the earlier first.
  EXPECT_EQ(scripts.journal.journal[0].args, (QStringList{"2024-03-08", "2024-03-15"}));
  // The two order runs report in MemoInf, while SendData and SendSalesReport report in MemoInfo.
  EXPECT_EQ(x.MemoInf, QStringList{QStringLiteral("15.03.2024 10:20:30 Заказы получены.")});
}

class TalverOrders : public test::talver::TalverSqlFixture {
 protected:
  // The base comes first, because exp() reads the store it creates. With the answer file in place
  // ProcessOrders can run without GetOrders.
  void SetUp() override {
    test::talver::TalverSqlFixture::SetUp();
    test::writeFile(exp() + QStringLiteral("/get_orders_out.json"), QJsonDocument(fixtureOrders()).toJson());
  }
  // Two slots, each a code with an organisation and a document type. The blanks around T1 are
  // there to be trimmed; args() gives the reference the plain code and must otherwise hold the
  // same numbers.
  TalverExchange orders(const QString& code2 = QStringLiteral("T2")) {
    TalverExchange x = exchange();
    x.C.Code01 = QStringLiteral(" T1 ");
    x.C.Code02 = code2;
    x.C.OrgCode01 = 101;
    x.C.DocType01 = 1;
    x.C.OrgCode02 = 103;
    x.C.DocType02 = 2;
    return x;
  }
  QJsonObject args(const QString& code2 = QStringLiteral("T2")) {
    return {{QStringLiteral("orders"), fixtureOrders()},
            {QStringLiteral("code01"), QStringLiteral("T1")},
            {QStringLiteral("org01"), 101},
            {QStringLiteral("doc01"), 1},
            {QStringLiteral("code02"), code2},
            {QStringLiteral("org02"), 103},
            {QStringLiteral("doc02"), 2}};
  }
  QStringList orderFiles() {
    QStringList out;
    // The pattern also takes names that go on after .zz, so a half-written file left under such a
    // name would be found.
    QDirIterator it(exp(), {QStringLiteral("*.zz*")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) out << it.next().mid(exp().size() + 1);
    out.sort();
    return out;
  }
  bool taken(const char* guid) { return DataModTrade().TestTalverGUID(QString::fromLatin1(guid)); }
};

TEST_F(TalverOrders, OrdersBecomeOrderFilesOnceEachAsTheReferenceWritesThem) {
  TalverExchange x = orders();
  ASSERT_TRUE(x.ProcessOrders()) << x.MemoInf.join('\n').toStdString();
  QMap<QString, QByteArray> ref = reference(args());
  for (const QString& k : ref.keys())
    if (!k.endsWith(QStringLiteral(".zz"))) ref.remove(k);
  ASSERT_EQ(orderFiles(), QStringList(ref.keys()));
  for (auto it = ref.begin(); it != ref.end(); ++it) {
    SCOPED_TRACE(it.key().toStdString());
    EXPECT_EQ(test::xmlsets::firstDiff(test::readFile(exp() + QLatin1Char('/') + it.key()), it.value()), "");
    EXPECT_EQ(test::xmlsets::xmllint({exp() + QLatin1Char('/') + it.key()}), 0);
  }
  // Three goods, one unknown: two lines; the date and the slot as sent.
  const QJsonObject one =
      test::talver::intakeInfo(exp() + QStringLiteral("/15/11111111-0000-0000-0000-000000000001.zz"));
  EXPECT_EQ(one[QStringLiteral("baza")].toInt(), 2);
  EXPECT_EQ(one[QStringLiteral("DateD")].toString(), QStringLiteral("05.03.2024"));
  EXPECT_EQ(one[QStringLiteral("DopInfo02")].toString(), QStringLiteral("1001"));
  // The organisation 101 of the first slot appears as 1 and 103 of the second as 3; DopInfo06
  // carries the slot's document type, 1 or 2.
  EXPECT_EQ(one[QStringLiteral("DopInfo04")].toString(), QStringLiteral("1"));
  EXPECT_EQ(one[QStringLiteral("DopInfo06")].toString(), QStringLiteral("1"));
  EXPECT_EQ(one[QStringLiteral("DopInfo08")].toString(), QStringLiteral("11111111-0000-0000-0000-000000000001"));
  EXPECT_EQ(one[QStringLiteral("DopInfo10")].toString(), QStringLiteral("15"));
  EXPECT_EQ(one[QStringLiteral("DopInfo01")].toString(), QString());
  const QJsonObject three =
      test::talver::intakeInfo(exp() + QStringLiteral("/0/11111111-0000-0000-0000-000000000003.zz"));
  EXPECT_EQ(three[QStringLiteral("DateD")].toString(), QStringLiteral("16.03.2024"));  // no date: tomorrow
  EXPECT_EQ(three[QStringLiteral("DopInfo04")].toString(), QStringLiteral("3"));
  EXPECT_EQ(three[QStringLiteral("DopInfo06")].toString(), QStringLiteral("2"));
  EXPECT_TRUE(taken("11111111-0000-0000-0000-000000000001"));
  EXPECT_FALSE(taken("11111111-0000-0000-0000-000000000002"));  // nothing known: tried again
  EXPECT_FALSE(taken("11111111-0000-0000-0000-000000000004"));  // another principal
  // The names that would leave the folder are skipped and said.
  EXPECT_EQ(x.MemoInf.filter(QStringLiteral("недопустимый склад или идентификатор")).size(), 2);
  EXPECT_FALSE(QFileInfo::exists(exp() + QStringLiteral("/../up")));
  EXPECT_EQ(x.MemoInf.first(), QStringLiteral("15.03.2024 10:20:30 Обработка заказов запущена."));
  // All 7 entries of the answer are counted, although only two files come of them: one order has
  // no known goods, one is another principal's, two have names that are refused and one repeats an
  // order.
  EXPECT_EQ(x.MemoInf[1], QStringLiteral("15.03.2024 10:20:30 Кол-во заказов 7"));
  EXPECT_EQ(x.MemoInf[2], QStringLiteral("* Магазин"));
  EXPECT_EQ(x.MemoInf[5], QStringLiteral("*** Чужой товар 1 5 "));
  EXPECT_EQ(x.MemoInf.last(), QStringLiteral("15.03.2024 10:20:30 Обработка заказов завершена."));

  // A second run finds them all taken: no file is written again.
  QFile::remove(exp() + QStringLiteral("/15/11111111-0000-0000-0000-000000000001.zz"));
  TalverExchange again = orders();
  ASSERT_TRUE(again.ProcessOrders());
  // The file was deleted before this run. Were it still there, this could not tell an order
  // skipped as taken from one written again.
  EXPECT_FALSE(QFileInfo::exists(exp() + QStringLiteral("/15/11111111-0000-0000-0000-000000000001.zz")));
}

TEST_F(TalverOrders, AnOrganisationOfBothSlotsTakesTheSecond) {
  TalverExchange x = orders(QStringLiteral("T1"));
  ASSERT_TRUE(x.ProcessOrders());
  const QJsonObject one =
      test::talver::intakeInfo(exp() + QStringLiteral("/15/11111111-0000-0000-0000-000000000001.zz"));
  // With T1 in both slots the second one wins: organisation 103 gives 3 and the document type is
  // 2, where the test above has 1 and 1 for the same order.
  EXPECT_EQ(one[QStringLiteral("DopInfo04")].toString(), QStringLiteral("3"));
  EXPECT_EQ(one[QStringLiteral("DopInfo06")].toString(), QStringLiteral("2"));
}

// An order's file may stay only when its DocGUID has been stored; otherwise the next run would not
// know the order and would make it again.
TEST_F(TalverOrders, AnOrderNotRememberedLeavesNoFileAndWaits) {
  // The table refuses rows while the marker table holds one.
  exec(QStringLiteral("CREATE TABLE TALVER_FULL (F INTEGER)"));
  exec(QStringLiteral("INSERT INTO TALVER_FULL VALUES (1)"));
  exec(QStringLiteral("CREATE EXCEPTION E_TALVER_FULL 'full'"));
  // The trigger covers insert and update, so it refuses the GUID whichever way it is stored.
  // Deleting the one marker row opens the table again without a change to the schema.
  exec(
      QStringLiteral("CREATE TRIGGER T_TALVER_FULL FOR TALVER_GUID BEFORE INSERT OR UPDATE AS BEGIN "
                     "IF (EXISTS (SELECT * FROM TALVER_FULL)) THEN EXCEPTION E_TALVER_FULL; END"));
  TalverExchange x = orders();
  EXPECT_FALSE(x.ProcessOrders());
  EXPECT_EQ(orderFiles(), QStringList());                                          // neither the order nor a half file
  // The three are the two good orders and the repeated one: as the first was not stored, its copy
  // is not taken for a known order and is tried too.
  EXPECT_EQ(x.MemoInf.filter(QStringLiteral("*** Заказ не сохранен")).size(), 3);  // the copy too
  exec(QStringLiteral("DELETE FROM TALVER_FULL"));
  TalverExchange next = orders();
  ASSERT_TRUE(next.ProcessOrders()) << next.MemoInf.join('\n').toStdString();
  EXPECT_EQ(orderFiles(),
            (QStringList{"0/11111111-0000-0000-0000-000000000003.zz", "15/11111111-0000-0000-0000-000000000001.zz"}));
}

// Without the table it cannot be known whether an order was taken; such an order is not written,
// and the run returns false.
TEST_F(TalverOrders, AFailedCheckSkipsTheOrder) {
  exec(QStringLiteral("DROP TABLE TALVER_GUID"));
  TalverExchange x = orders();
  EXPECT_FALSE(x.ProcessOrders());
  EXPECT_EQ(orderFiles(), QStringList());
  // Of the 7 entries two fall out by their names and one by its principal before the check, which
  // leaves 4.
  EXPECT_EQ(x.MemoInf.filter(QStringLiteral("не удалось проверить")).size(), 4);
}

TEST_F(TalverOrders, AMissingAnswerEndsTheRunWithoutACount) {
  QFile::remove(exp() + QStringLiteral("/get_orders_out.json"));
  TalverExchange x = orders();
  EXPECT_FALSE(x.ProcessOrders());
  // The start line, the error and the end line: a failed read is told in the memo and not thrown,
  // and the end line is written all the same.
  ASSERT_EQ(x.MemoInf.size(), 3);
  EXPECT_TRUE(x.MemoInf[0].endsWith(QStringLiteral(" Обработка заказов запущена.")));
  EXPECT_FALSE(x.MemoInf[1].contains(QStringLiteral("Кол-во заказов")));
  EXPECT_TRUE(x.MemoInf[2].endsWith(QStringLiteral(" Обработка заказов завершена.")));
}

TEST(TalverFileMode, EveryRunIsRefusedAndNoScriptStarts) {
  test::talver::TalverStore s;
  ASSERT_FALSE(makerRepStorage().RunsPrincipalExchange());
  proc::ScopedJournalLauncher scripts;
  TalverExchange x;
  x.C.MobDir = s.exp;
  // The answer file is there, so ProcessOrders is refused for the mode and not for want of a file.
  test::writeFile(s.exp + QStringLiteral("/get_orders_out.json"), QJsonDocument(fixtureOrders()).toJson());
  EXPECT_FALSE(x.SendData());
  EXPECT_FALSE(x.SendSalesReport());
  EXPECT_FALSE(x.GetOrders());
  EXPECT_FALSE(x.ProcessOrders());
  EXPECT_TRUE(scripts.journal.journal.isEmpty());
  // Folders are listed too, since an order that got through would make one for its warehouse.
  EXPECT_EQ(QDir(s.exp).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("get_orders_out.json")});
  EXPECT_EQ(x.MemoInfo.value(0), QString::fromUtf16(FindMessage(300)->text));
  EXPECT_EQ(x.MemoInf.value(0), QString::fromUtf16(FindMessage(300)->text));
}

}  // namespace
}  // namespace lmw::maker::talver
