// The Зелмарк-М text files against the fixture's reference (byte for byte)
// in both storage modes; the build's store lock; the exchange server's
// transfers against a loopback FTP server.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "PrincipalEnv.h"
#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "common/logs/MenuLog.h"
#include "db/dm/Clients.h"
#include "exchange/makers/engine/MakerReport.h"
#include "exchange/makers/familyc/FamilyCSets.h"
#include "exchange/makers/familyc/principals/ZqxFtp.h"
#include "exchange/makers/familyc/principals/ZqxSet.h"
#include "store/records/RecordsClient.h"
#include "store/lock/FlatStoreLock.h"
#include "support/FtpServer.h"

namespace lmw::maker {
namespace {

using test::MakerEnv;

// Arguments for the reference generator. The dates, groups and address must stay equal to what
// zqxConditions and the run use, or the reference describes another report. The mode is "file" or
// "sql", as the two storages give different rows for some files.
QJsonObject zqxArgs(const char* mode) {
  return {{QStringLiteral("set"), QStringLiteral("zqx")},
          {QStringLiteral("mode"), QString::fromLatin1(mode)},
          {QStringLiteral("datb"), QJsonArray{10, 3, 2024}},
          {QStringLiteral("date"), QJsonArray{15, 3, 2024}},
          {QStringLiteral("groups"), QJsonArray{1, 2}},
          {QStringLiteral("firm_adress"), QStringLiteral(" г. Тверь, ул. Мира, 1 ")}};
}

// The period 10.03.2024 to 15.03.2024, the firm's address.
void zqxConditions() {
  // A reference, so the assignments change the shared record itself; with a copy the period would
  // not reach the report.
  TParamRec& p = CurParamRec();
  p.db = 10;
  p.mb = 3;
  p.gb = 24;
  MakerEnv::setEnd(15, 3, 24);
  globals().FirmAdress = QStringLiteral(" г. Тверь, ул. Мира, 1 ");
}

// Returns a run that is prepared but not started, so a test can still change its settings before
// RunMakerReport. The sets are installed first, because the run is made for a form of that family.
MakerRun zqxRun(const MakerEnv& e) {
  InstallFamilyCSets();
  zqxConditions();
  return test::principal::run(e, "TFormRepSaleZQX");
}

// Decodes from code page 1251 and drops the final line end, so that "a\r\nb\r\n" gives two lines
// and not a third, empty one.
QStringList linesOf(const QString& path) {
  QString text = cp::fromCp1251(test::readFile(path));
  if (text.endsWith(QStringLiteral("\r\n"))) text.chop(2);
  // Splitting an empty text would give a list with one empty string. The tests for files without
  // rows rely on an empty list instead.
  return text.isEmpty() ? QStringList() : text.split(QStringLiteral("\r\n"));
}

// Compares bytes, so the encoding and the line ends count as well. The assertion leaves only this
// helper: after it fails, the calling test goes on.
void expectZqxReference(const QString& dir, const QMap<QString, QByteArray>& ref) {
  // Without this an empty reference would pass, as the loop would have nothing to compare.
  ASSERT_EQ(ref.size(), 27);
  for (auto it = ref.begin(); it != ref.end(); ++it) {
    SCOPED_TRACE(it.key().toStdString());
    EXPECT_EQ(test::xmlsets::firstDiff(test::readFile(dir + QLatin1Char('/') + it.key()), it.value()), "");
  }
  // The loop finds files that are missing or differ; this count finds text files that the
  // reference does not have.
  EXPECT_EQ(QDir(dir).entryList({QStringLiteral("*.txt")}, QDir::Files).size(), 27);
}

// What both modes give for the invoices of the period.
void expectDocuments(const QString& dir) {
  const QStringList docs = linesOf(dir + QStringLiteral("/DMT_Set_DocumentEx.txt"));
  const QStringList items = linesOf(dir + QStringLiteral("/DMT_Set_DocItemEx.txt"));
  // +5 and -2 at one price: a sale of 3 x 10.
  EXPECT_TRUE(docs.contains(QStringLiteral("34|2|34|101|1001|2024-03-13|30.00|||2024-03-13||||")));
  // The document's total is net, (5 - 2) x 10.00 = 30.00, but its lines keep their own signs and
  // quantities.
  EXPECT_TRUE(items.contains(QStringLiteral("34|7000|5.000|10.00||")));
  EXPECT_TRUE(items.contains(QStringLiteral("34|7001|-2.000|10.00||")));
  // Only -4: a return of 4 with a positive total.
  EXPECT_TRUE(docs.contains(QStringLiteral("35|11|35|101|1002|2024-03-14|40.00|||2024-03-14||||")));
  // In a return the sign is turned: the -4 is written as 4.000, which agrees with the total 4 x
  // 10.00 = 40.00.
  EXPECT_TRUE(items.contains(QStringLiteral("35|7020|4.000|10.00||")));
  // Lines that sum to zero, the invoice of the end date, the group 210 line: nowhere.
  for (const QString& l : docs + items) {
    // The bar belongs to the prefix, so that a longer number such as 360 would not match.
    EXPECT_FALSE(l.startsWith(QStringLiteral("36|")) || l.startsWith(QStringLiteral("32|"))) << l.toStdString();
    EXPECT_FALSE(l.contains(QStringLiteral("|7040|"))) << l.toStdString();
  }
  EXPECT_EQ(linesOf(dir + QStringLiteral("/DMT_Confirm_Document.txt")).first(), QStringLiteral("30|1"));
  const QStringList clients = linesOf(dir + QStringLiteral("/DMT_Set_ClientEx.txt"));
  // Asserted because clients[2] is read next.
  ASSERT_EQ(clients.size(), 3);
  EXPECT_TRUE(clients[2].startsWith(QStringLiteral("1004|0|1|Покупатель|Покупатель|г. Тула|770100000012|9|1004|")));
  // Seventeen bars make eighteen fields; empty ones at the end still have their bars.
  EXPECT_EQ(clients[2].count(QLatin1Char('|')), 17);
  // Only the ticked groups 1 and 2 are listed, in that order.
  EXPECT_EQ(linesOf(dir + QStringLiteral("/DMT_Set_ItemGroups.txt")),
            (QStringList{"1|Печенье|1|", "2|Вафли и торты|1|"}));
  // The address was set with spaces at both ends and must come out trimmed. In the database mode
  // the same holds for the name and the tax number, which the fixture stores padded.
  EXPECT_EQ(linesOf(dir + QStringLiteral("/DMT_Set_FirmEx.txt")).first(),
            QStringLiteral("1|1|ООО Первая|ООО Первая|г. Тверь, ул. Мира, 1|1|г. Тверь, ул. Мира, 1|7700000001|1||||||||"));
}

// In file mode the newest card of code 7000 supplies the name, where the database test expects the
// first row.
TEST(ZqxFile, TheTwentySevenFilesOfTheStore) {
  MakerEnv e(test::principal::principalJson());
  MakerRun r = zqxRun(e);
  RunMakerReport(r);
  expectZqxReference(e.exp, test::principal::reference(zqxArgs("file")));
  expectDocuments(e.exp);
  // The newest card of a code is listed; the store keeps no withdrawn documents.
  EXPECT_TRUE(linesOf(e.exp + QStringLiteral("/DMT_Set_ItemsEx.txt"))
                  .contains(QStringLiteral("0|7000|Печенье А новое|Печенье А новое|1|0|0|0|10|0|1|Y7000")));
  EXPECT_TRUE(linesOf(e.exp + QStringLiteral("/DMT_Del_Document.txt")).isEmpty());
  EXPECT_EQ(r.written.size(), 27);
  // The written files are also compared by position, so the order of ZqxFileNames is part of what
  // is checked.
  for (qsizetype i = 0; i < r.written.size(); ++i)
    EXPECT_EQ(QFileInfo(r.written[i]).fileName(), ZqxFileNames()[i]);
  EXPECT_TRUE(r.PrintPath().endsWith(QStringLiteral("saleZQX-FormRepSaleZQX.txt")));
  // The lock is taken for the build only and must be free again once the report returns.
  EXPECT_FALSE(flatStoreLockHeld());
}

// No tick means no filter, not an empty report: item 7040, which the run with groups 1 and 2
// leaves out, is listed here, while the file of groups has no bytes.
TEST(ZqxFile, NoGroupTickedListsEveryGroupAndNoGroupLine) {
  MakerEnv e(test::principal::principalJson());
  MakerRun r = zqxRun(e);
  // Changed after zqxRun and before the report runs. The empty array below tells the reference the
  // same thing.
  r.settings.groups = {{1, false}, {2, false}, {3, false}};
  RunMakerReport(r);
  QJsonObject args = zqxArgs("file");
  args[QStringLiteral("groups")] = QJsonArray{};
  expectZqxReference(e.exp, test::principal::reference(args));
  EXPECT_EQ(test::readFile(e.exp + QStringLiteral("/DMT_Set_ItemGroups.txt")), QByteArray());
  EXPECT_TRUE(linesOf(e.exp + QStringLiteral("/DMT_Set_ItemsEx.txt")).join('\n').contains(QStringLiteral("|7040|")));
}

TEST(ZqxFile, ABuildThatFailsGivesTheStoreBack) {
  MakerEnv e(test::principal::principalJson());
  MakerRun r = zqxRun(e);
  QDir().mkpath(e.exp);
  // A folder where a file must go: the build cannot create it.
  QDir().mkpath(e.exp + QStringLiteral("/DMT_Set_Prices.txt"));
  // A file cannot be opened for writing where a folder has its name, so the build throws part way
  // through.
  EXPECT_THROW(RunMakerReport(r), std::runtime_error);
  // The lock must be given back on the way out of an exception too, or the store would stay held
  // after the failed build.
  EXPECT_FALSE(flatStoreLockHeld());
}

class ZqxSql : public test::MakerSqlFixture {
 protected:
  QString json() const override { return test::principal::principalJson(); }
  void SetUp() override {
    // The base fixture goes first: the inserts below need its database.
    test::MakerSqlFixture::SetUp();
    // The own organisations, which the store keeps among its accounts.
    const QStringList names{QStringLiteral("ООО Первая  "), QStringLiteral("ИП Второй")};
    // The padding of the first number, like that of the first name, has to be gone from
    // DMT_Set_FirmEx.txt.
    const QStringList inns{QStringLiteral(" 7700000001 "), QStringLiteral("770000000002")};
    for (int i = 0; i < 2; ++i) {
      Pk o = Pk::empty();
      o.set_kod(int16_t(101 + i));
      o.setKod(101 + i);
      o.setHh(101 + i);
      o.setName(names[i]);
      o.setInn(inns[i]);
      // A fatal failure in SetUp keeps the test body from running, so no report is compared
      // against a database that lacks an organisation.
      ASSERT_TRUE(DataModClients().InsertKlient(4, o, true));
    }
    KlientDir().ClearReadFlags();
  }
};

// Has its own reference: unlike the file store, the database keeps unposted invoices, so
// DMT_Del_Document.txt has a row here.
TEST_F(ZqxSql, TheTwentySevenFilesOfTheDatabase) {
  MakerRun r = zqxRun(*env);
  RunMakerReport(r);
  expectZqxReference(env->exp, test::principal::reference(zqxArgs("sql")));
  expectDocuments(env->exp);
  // The unposted invoice of the period is withdrawn, and in no other file.
  EXPECT_EQ(linesOf(env->exp + QStringLiteral("/DMT_Del_Document.txt")), QStringList{QStringLiteral("37")});
  for (const char* f : {"/DMT_Set_DocumentEx.txt", "/DMT_Set_DocItemEx.txt", "/DMT_Confirm_Document.txt"})
    for (const QString& l : linesOf(env->exp + QLatin1String(f))) EXPECT_FALSE(l.startsWith(QStringLiteral("37|")));
  // The first row of a code is listed; 7020's -3 and +5 sum to 2.
  EXPECT_TRUE(linesOf(env->exp + QStringLiteral("/DMT_Set_ItemsEx.txt"))
                  .contains(QStringLiteral("0|7000|Печенье А|Печенье А|1|0|0|0|10|0|1|")));
  EXPECT_TRUE(linesOf(env->exp + QStringLiteral("/DMT_Set_StockEx.txt")).contains(QStringLiteral("7020|2.000|0|")));
  // The run must leave the shared client list empty, or its rows would still be there for whatever
  // uses the list next.
  EXPECT_TRUE(DataModClients().ListBufKl.empty());
}

// The exchange server: a loopback FTP server with the settings' folder.
struct ZqxServer {
  // Declared before the server and therefore destroyed after it.
  MakerEnv env{test::principal::principalJson()};
  test::FtpServer server;
  MakerSettings s;
  ZqxServer() {
    // Both folders are made here because tests put files into them without running a report first.
    QDir().mkpath(server.path(QStringLiteral("in")));
    QDir().mkpath(env.exp);
    s.values[QStringLiteral("Dir")] = env.exp;
    // The port is known only once the server is up, so the address is put together at run time.
    s.values[QStringLiteral("Server")] = QStringLiteral("127.0.0.1:") + QString::number(server.port());
    // The spaces are to be ignored: the transfers must still find the folder "in" made above.
    s.values[QStringLiteral("SDir")] = QStringLiteral(" in ");
    s.values[QStringLiteral("User")] = server.user();
    s.values[QStringLiteral("Pass")] = server.password();
  }
};

TEST(ZqxTransfer, ASendUploadsEachTextFileAndDeletesItHere) {
  ZqxServer z;
  MakerRun r = zqxRun(z.env);
  RunMakerReport(r);
  // Only text files are sent, so this answer must neither be uploaded nor deleted.
  test::writeFile(z.env.exp + QStringLiteral("/answer.res"), "keep");
  test::writeFile(z.server.path(QStringLiteral("in/DMT_Set_Prices.txt")), "old prices");
  // Read before sending, since a file that has been uploaded is deleted here.
  const QByteArray prices = test::readFile(z.env.exp + QStringLiteral("/DMT_Set_Prices.txt"));
  const ZqxTransfer t = SendExchangeFiles(z.s);
  EXPECT_TRUE(t.connected);
  EXPECT_EQ(ZqxSendText(t), QStringLiteral("Отправлено на сервер обмена 27 файлов."));
  // Still 27: the old price list on the server is replaced, not kept beside the new one.
  EXPECT_EQ(QDir(z.server.path(QStringLiteral("in"))).entryList(QDir::Files).size(), 27);
  EXPECT_EQ(test::readFile(z.server.path(QStringLiteral("in/DMT_Set_Prices.txt"))), prices);
  EXPECT_EQ(QDir(z.env.exp).entryList(QDir::Files), QStringList{QStringLiteral("answer.res")});
  // A second sending finds nothing.
  EXPECT_EQ(ZqxSendText(SendExchangeFiles(z.s)), QStringLiteral("Отправлено на сервер обмена 0 файлов."));
  // The password went to the server only.
  EXPECT_FALSE(test::infolog().contains(z.server.password()));
  EXPECT_FALSE(z.server.commands().join('\n').contains(z.server.password()));
}

TEST(ZqxTransfer, AServerThatIsDownSendsNothing) {
  ZqxServer z;
  // The server lives only inside the lambda. Its port is read while it is up, and after the return
  // nothing listens there, so the connection fails.
  z.s.values[QStringLiteral("Server")] = [] {
    test::FtpServer gone;
    return QStringLiteral("127.0.0.1:") + QString::number(gone.port());
  }();
  test::writeFile(z.env.exp + QStringLiteral("/a.txt"), "a");
  const ZqxTransfer t = SendExchangeFiles(z.s);
  EXPECT_FALSE(t.connected);
  // The failed connection is told with its reason.
  EXPECT_TRUE(ZqxSendText(t).startsWith(
      QStringLiteral("Отправлено на сервер обмена 0 файлов.\nНе удалось соединиться")))
      << ZqxSendText(t).toStdString();
  // A file is deleted only after it has been uploaded, so without a connection it stays for the
  // next sending.
  EXPECT_TRUE(QFileInfo::exists(z.env.exp + QStringLiteral("/a.txt")));
  // Fetching reports the failed connection in the same form, with its own first line.
  EXPECT_TRUE(ZqxGetText(GetExchangeAnswers(z.s))
                  .startsWith(QStringLiteral("Получено с сервера обмена 0 файлов.\nНе удалось соединиться")));
}

// The ending is matched without regard to case: r1.res and R2.RES are fetched, x.txt is not, which
// makes 2.
TEST(ZqxTransfer, TheAnswersAreFetchedAndLeftOnTheServer) {
  ZqxServer z;
  test::writeFile(z.server.path(QStringLiteral("in/r1.res")), "one");
  test::writeFile(z.server.path(QStringLiteral("in/R2.RES")), "two");
  test::writeFile(z.server.path(QStringLiteral("in/x.txt")), "not an answer");
  test::writeFile(z.env.exp + QStringLiteral("/r1.res"), "stale");
  const ZqxTransfer t = GetExchangeAnswers(z.s);
  EXPECT_EQ(ZqxGetText(t), QStringLiteral("Получено с сервера обмена 2 файлов."));
  // The stale local copy is overwritten by the server's.
  EXPECT_EQ(test::readFile(z.env.exp + QStringLiteral("/r1.res")), QByteArray("one"));
  EXPECT_EQ(test::readFile(z.env.exp + QStringLiteral("/R2.RES")), QByteArray("two"));
  EXPECT_FALSE(QFileInfo::exists(z.env.exp + QStringLiteral("/x.txt")));
  // Fetching deletes nothing on the server, so a later fetch would find the same answers again.
  EXPECT_TRUE(QFileInfo::exists(z.server.path(QStringLiteral("in/r1.res"))));
  // An empty answer folder: nothing.
  z.s.values[QStringLiteral("SDir")] = QStringLiteral("empty");
  QDir().mkpath(z.server.path(QStringLiteral("empty")));
  // An empty folder is an ordinary result with a count of 0.
  EXPECT_EQ(GetExchangeAnswers(z.s).done, 0);
}

// The server lists three extra names that contain a path or are "..", next to one plain file.
TEST(ZqxTransfer, NamesThatAreNotPlainAreSkippedWithALogLine) {
  test::FtpServer::Options o;
  o.extraNames = {QStringLiteral("../evil.res"), QStringLiteral("sub/x.res"), QStringLiteral("..")};
  MakerEnv env(test::principal::principalJson());
  test::FtpServer server(o);
  test::writeFile(server.path(QStringLiteral("ok.res")), "ok");
  MakerSettings s;
  // One level below env.exp, so that "../evil.res" joined to it would land in env.exp itself,
  // where the test looks for it. SDir is left unset, and ok.res lies in the server's top folder.
  s.values[QStringLiteral("Dir")] = env.exp + QStringLiteral("/in");
  s.values[QStringLiteral("Server")] = QStringLiteral("127.0.0.1:") + QString::number(server.port());
  s.values[QStringLiteral("User")] = server.user();
  s.values[QStringLiteral("Pass")] = server.password();
  const ZqxTransfer t = GetExchangeAnswers(s);
  // The skipped names are not counted: four answers are on offer and one is fetched.
  EXPECT_EQ(t.done, 1);
  EXPECT_EQ(QDir(env.exp + QStringLiteral("/in")).entryList(QDir::Files), QStringList{QStringLiteral("ok.res")});
  EXPECT_FALSE(QFileInfo::exists(env.exp + QStringLiteral("/evil.res")));
  // The skipped name is written to the log, so a missing answer can be traced.
  EXPECT_TRUE(test::infolog().contains(QStringLiteral("../evil.res")));
  EXPECT_FALSE(test::infolog().contains(server.password()));
}

}  // namespace
}  // namespace lmw::maker
