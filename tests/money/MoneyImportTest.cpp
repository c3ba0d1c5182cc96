/*
 * Checks how money operations get from debt lists, text files and bank statements into the
 * operations store. Some tests call one parser or lookup and compare its results; others run a
 * whole import through a TMoneyJournal and read the store file back with stored(), so they judge
 * what was written and not what the journal holds in memory. They share the fixture's data folder,
 * the clock stopped at 15 March 2025, operator 3 and the client directory. A client added by
 * script becomes visible after dir.Init(), so that call has to come between the script and the
 * import.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include "BankTwice.h"
#include "MoneyFixture.h"
#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/text/TextConv.h"
#include "docs/money/MoneyBank.h"
#include "docs/money/MoneyImport.h"
#include "docs/money/MoneyViews.h"
#include "store/TypedFile.h"

namespace lmw::test {
namespace {

using namespace lmw::money;

// Runs the list generator with the given arguments, the first of which selects what it makes: "zz"
// a list file, "client" a directory entry. It returns void because ASSERT_TRUE needs that; a
// failed assertion leaves this helper but not the test that called it, which goes on with the
// failure recorded.
void runScript(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral("python3"), QStringList{fixturePath(QStringLiteral("money/fixtures/moneylists.py"))} + args);
  ASSERT_TRUE(p.waitForFinished(30000) && p.exitCode() == 0) << p.readAllStandardError().toStdString();
}

// Reads the operations straight from the store file, in file order, so that recs[0] is the first
// one stored. A file that can't be opened gives an empty vector, which makes "nothing stored" look
// the same whether the file is absent or holds just position 0.
std::vector<TAccountRec> stored() {
  std::vector<TAccountRec> out;
  TypedFile<TAccountRec> f(fileTable().balans);
  if (!f.tryOpen()) return out;
  // Position 0 holds no operation.
  for (qint64 i = 1; i < f.count(); ++i) out.push_back(f.read(i));
  return out;
}

// Adds the group information hook to what the base fixture resets. The hook is global and one test
// sets it to a lambda that refers to a local variable, so it must be cleared before the next test
// could call it.
class MoneyImport : public MoneyFile {
 protected:
  void SetUp() override {
    MoneyFile::SetUp();
    groupInfoHook() = nullptr;
  }
  void TearDown() override {
    groupInfoHook() = nullptr;
    MoneyFile::TearDown();
  }
  QString temp(const QString& name) const { return globals().DirTemp + QLatin1Char('/') + name; }
  // A debt list row: client, document, sum, organisation, Prim01.
  static QString dolg(int kl, const QString& doc, const QString& sum, const QString& org, const QString& prim) {
    // The client number goes in first and the four texts follow in one arg() call, which replaces
    // their markers together. A percent sign inside a value, as in "Q_7%", is therefore not
    // searched for markers.
    return QStringLiteral("CodeKl=%1|DocDate=01.03.2025|DocNom=%2|DocSum=10|DolgSum=5|MoneySum=%3|CodeOrg=%4|"
                          "Prim01=%5|Prim02=x|NameKl=n")
        .arg(kl)
        .arg(doc, sum, org, prim);
  }
  // Takes the same two steps as a full import: ConvertList turns the list into a text file in the
  // temporary folder, and its lines are then read as Windows-1251 and stored with the same
  // options. o.rows tells the conversion which kind of row to expect.
  ImportResult importZz(TMoneyJournal& j, const QString& zz, const ImportOptions& o) {
    const QString t = ConvertList(zz, globals().DirTemp, o.rows, QStringLiteral("dolg.t"), false);
    return ImportListLines(j, ReadLinesCp1251(t), o);
  }
};

TEST_F(MoneyImport, DolgParserTakesItsPositionsAndRefusesBadLines) {
  // Counting from 0, the parser takes the client from position 0, the document from 2, the sum
  // from 5 and the organisation from 6. The organisation comes back one lower than written, so "2"
  // gives 1. A refused line returns the sum 0, and that is why a row with nothing paid is treated
  // like a malformed one.
  struct Case {
    const char* line;
    double sum;
    int32_t kl, doc, org;
  } cases[] = {
      {"1001;01.03.25;17;100;50;40.5;2;p1;p2;N;", 40.5, 1001, 16 + 1, 1},
      {"1001;x;abc;100;50;12;1;;;;", 12, 1001, 0, 0},  // a document that is no number gives 0
      {"1001;x;17;100;50;0;1;;;;", 0, 0, 0, 0},        // nothing paid
      {"1001;x;17;100;50;5;0;;;;", 0, 0, 0, 0},        // organisation 0
      {"1001;x;17;100;50;5;257;;;;", 0, 0, 0, 0},      // organisation 257
      {"1001;x;17;100;50;5;2", 0, 0, 0, 0},            // six separators only
      {"Ив;x;17;100;50;5;2;", 0, 0, 0, 0},             // client no number
      {"1001;x;17;100;50;5,5;2;", 0, 0, 0, 0},         // a comma is no decimal point
  };
  for (const Case& c : cases) {
    int32_t kl = 0, doc = 0, org = 0;
    EXPECT_DOUBLE_EQ(ExtSum(QString::fromUtf8(c.line), kl, doc, org), c.sum) << c.line;
    // For a refused line the 0 is the whole answer; what the output parameters then hold is left
    // unchecked, and callers shouldn't read them.
    if (c.sum != 0) {
      EXPECT_EQ(kl, c.kl);
      EXPECT_EQ(doc, c.doc);
      EXPECT_EQ(org, c.org);
    }
  }
  int32_t kl = 0, doc = 0, org = 0;
  // This layout has the receipt number at position 1, the sum at 3, the client at 4 and the
  // organisation at 5, again lowered by one: "3" gives 2.
  EXPECT_DOUBLE_EQ(ExtSumPath(QStringLiteral("5;777;10;9.25;1002;3;"), kl, doc, org), 9.25);
  EXPECT_EQ(kl, 1002);
  EXPECT_EQ(doc, 777);  // the receipt number, not the document number
  EXPECT_EQ(org, 2);
  // Unlike ExtSum, where a document that is no number becomes 0 and the line still counts, an
  // unreadable receipt number refuses the line here.
  EXPECT_DOUBLE_EQ(ExtSumPath(QStringLiteral("5;x;10;9.25;1002;3;"), kl, doc, org), 0);
}

TEST_F(MoneyImport, TextParserReadsDateSidesAndComment) {
  TDateTime d = 0;
  QString com;
  int32_t kodI = 0, kodP = 0;
  // The third field is the receiving side (kodP) and the fourth the paying side (kodI), so
  // "0;1001" means client 1001 pays into account 0. Swapping them would turn a receipt into a
  // payment.
  EXPECT_DOUBLE_EQ(ExtSumTxt(QStringLiteral("05.03.25;100.50;0;1001;за март;"), d, 100, com, kodI, kodP), 100.5);
  EXPECT_EQ(DateToShortStr(d), QStringLiteral("05.03.25"));
  EXPECT_EQ(kodP, 0);
  EXPECT_EQ(kodI, 1001);
  EXPECT_EQ(com, QStringLiteral("за март"));
  EXPECT_DOUBLE_EQ(ExtSumTxt(QStringLiteral("05.03.2025;7;0;1001;"), d, 100, com, kodI, kodP), 7);
  // The earlier call left "за март" in com, so this shows that the parser empties the comment when
  // the line has none.
  EXPECT_TRUE(com.isEmpty());
  EXPECT_DOUBLE_EQ(ExtSumTxt(QStringLiteral("05.03.2025;7;0;1001;;"), d, 100, com, kodI, kodP), 7);
  // The semicolon after the fourth field is required, even with no comment behind it. Without it
  // the line is refused, as it is below for a day that doesn't exist and a sum in words.
  EXPECT_DOUBLE_EQ(ExtSumTxt(QStringLiteral("05.03.2025;7;0;1001"), d, 100, com, kodI, kodP), 0);
  EXPECT_DOUBLE_EQ(ExtSumTxt(QStringLiteral("31.02.2025;7;0;1001;"), d, 100, com, kodI, kodP), 0);
  EXPECT_DOUBLE_EQ(ExtSumTxt(QStringLiteral("05.03.2025;сто;0;1001;"), d, 100, com, kodI, kodP), 0);
  EXPECT_DOUBLE_EQ(ExtSumTxt(QStringLiteral("05.03.2025;7;0;1001;") + QString(150, QLatin1Char('a')) + ';', d, 100,
                             com, kodI, kodP),
                   7);
  // A comment of 150 letters is cut to 100 and the line is still accepted.
  EXPECT_EQ(com.size(), 100);
}

TEST_F(MoneyImport, AccountProposedByTheNumberInParentheses) {
  // A number in parentheses in the file name wins over the second argument; with no parentheses,
  // or with something else in them, the second argument comes back.
  EXPECT_EQ(AccountFromName(QStringLiteral("listchok(7).zz"), 100), 7);
  EXPECT_EQ(AccountFromName(QStringLiteral("listchok.zz"), 100), 100);
  EXPECT_EQ(AccountFromName(QStringLiteral("listchok(x).zz"), 100), 100);
}

TEST_F(MoneyImport, DebtListOfAScriptIsStoredWithItsFields) {
  // The space in the name is deliberate: the conversion puts its copy in the work folder as
  // my_dolg.zz, with an underscore.
  const QString zz = temp(QStringLiteral("my dolg.zz"));
  runScript({QStringLiteral("zz"), zz, QStringLiteral("Dolg"), dolg(1001, QStringLiteral("17"), QStringLiteral("40.5"),
                                                                   QStringLiteral("2"), QStringLiteral("P1")),
             dolg(1002, QStringLiteral("18"), QStringLiteral("0"), QStringLiteral("1"), QString()),
             dolg(1003, QStringLiteral("19"), QStringLiteral("3"), QStringLiteral("1"), QString())});
  const QString folder = temp(QStringLiteral("work"));
  QDir().mkpath(folder);
  const QString t = ConvertList(zz, folder, ImportRows::Dolg, QStringLiteral("dolg.t"), false);
  EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/my_dolg.zz")));
  TMoneyJournal j;
  ImportOptions o;
  o.account = 1;
  // Differs from both the rows' DocDate (1 March) and the stopped clock (15 March), so the day 14
  // checked below can only have come from the options.
  o.date = fromQDate(QDate(2025, 3, 14));
  const ImportResult r = ImportListLines(j, ReadLinesCp1251(t), o);
  EXPECT_EQ(r.stored, 2);
  const auto recs = stored();
  ASSERT_EQ(recs.size(), 2u);
  const TAccountRec& a = recs[0];
  // The client of the row becomes the paying side and the account from the options the receiving
  // side. Both names are filled in from the directory, as the list's own NameKl is just "n".
  EXPECT_EQ(a.KodI(), 1001);
  EXPECT_EQ(a.KodP(), 1);
  EXPECT_EQ(a.NameI(), QStringLiteral("ИВАНОВ"));
  EXPECT_EQ(a.NameP(), QStringLiteral("Банк"));
  EXPECT_DOUBLE_EQ(a.Sum(), 40.5);
  EXPECT_EQ(a.DNom(), 17);
  EXPECT_EQ(a.org_code(), 1);
  EXPECT_EQ(a.d(), 14);
  EXPECT_EQ(a.m(), 3);
  EXPECT_EQ(a.g(), 25);
  EXPECT_EQ(a.DocKod(), 255);
  EXPECT_EQ(a.CodeB(), 1);
  EXPECT_EQ(a.oper(), 3);
  EXPECT_TRUE(a.Coment().isEmpty());  // no comment without the duplicate variant
  EXPECT_EQ(a.DNomAr(0), -1);
  // The row of client 1002 has MoneySum=0 and is dropped, so 1003 comes directly after 1001.
  EXPECT_EQ(recs[1].KodI(), 1003);
}

TEST_F(MoneyImport, TzvDolgSkipsStoredCommentsAndRepeatedLinesAcrossImports) {
  TMoneyJournal j;
  // Belongs to client 1002 with a sum of 5, while the list's ABC-12 row is for 1001 with a sum of
  // 10. The row is still skipped, so the duplicate test goes by the row's comment being contained
  // in a stored one, not by client or sum.
  TAccountRec old = op(1, 3, 1002, 0, 5, QStringLiteral("платеж ABC-12 от агента"));
  j.Accept(old, -1);
  const QString zz = temp(QStringLiteral("a_tzv_dolg.zz"));
  runScript({QStringLiteral("zz"), zz, QStringLiteral("Dolg"),
             dolg(1001, QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("ABC-12")),
             dolg(1001, QStringLiteral("2"), QStringLiteral("11"), QStringLiteral("1"), QString()),
             dolg(1001, QStringLiteral("3"), QStringLiteral("12"), QStringLiteral("1"), QStringLiteral("Q_7%")),
             dolg(1001, QStringLiteral("3"), QStringLiteral("12"), QStringLiteral("1"), QStringLiteral("Q_7%"))});
  ImportOptions o;
  o.account = 0;
  o.date = MoneyToday();
  o.takeComment = o.dupTest = true;
  EXPECT_EQ(importZz(j, zz, o).stored, 2);  // the empty comment and one of the two equal lines
  auto recs = stored();
  // The operation accepted by hand is recs[0]; the two imported rows follow it in list order.
  ASSERT_EQ(recs.size(), 3u);
  EXPECT_TRUE(recs[1].Coment().isEmpty());
  EXPECT_EQ(recs[2].Coment(), QStringLiteral("Q_7%"));
  // Another workplace on the same folder imports the same list afterwards:
  // only the line without comment can pass again.
  TMoneyJournal other;
  EXPECT_EQ(importZz(other, zz, o).stored, 1);
}

TEST_F(MoneyImport, GroupAccountFromTheGroupsInformationElseTheDialogs) {
  QString info;
  // info is captured by reference, so the loop can change the group's text without setting the
  // hook again. Only group 101 gets an answer.
  groupInfoHook() = [&](int32_t gr) { return gr == 101 ? info : QString(); };
  // "5" is taken as the account. A number out of range (150 or -1), a word and an empty text all
  // fall back to the 50 passed in.
  for (auto [text, want] : std::initializer_list<std::pair<const char*, int32_t>>{
           {"5", 5}, {"150", 50}, {"слово", 50}, {"", 50}, {"-1", 50}}) {
    info = QString::fromUtf8(text);
    EXPECT_EQ(GroupAccount(1001, 50), want) << text;
  }
  info = QStringLiteral("5");
  EXPECT_EQ(GroupAccount(1002, 50), 50);  // group 105 holds no information
}

TEST_F(MoneyImport, PrintedJournalExportImportsBackAsTheSameOperations) {
  TMoneyJournal j;
  // One operation in each direction, client to account and account to client, so an export or
  // import that mixed up the sides would show.
  TAccountRec a = op(3, 3, 1001, 0, 120.25, QStringLiteral("оплата"));
  TAccountRec b = op(4, 3, 0, 1002, 30, QString());
  j.Accept(a, -1);
  j.Accept(b, -1);
  j.StGListSetData();
  PrnParams p;
  p.datB = fromQDate(QDate(2025, 3, 1));
  p.datE = fromQDate(QDate(2025, 4, 1));
  const PrnResult res = WorkPrn(j, p);
  // Into a fresh store.
  QFile::remove(fileTable().balans.path);
  TMoneyJournal k;
  // expInT is the export that the printing wrote in the text import's format. The last argument,
  // false, says the sides are directory codes; true would have them looked up as unique codes.
  const ImportResult r = ImportTextFile(k, res.expInT, false);
  EXPECT_EQ(r.stored, 2);
  EXPECT_EQ(r.lines, 2);
  const auto recs = stored();
  ASSERT_EQ(recs.size(), 2u);
  std::vector<std::tuple<int, int32_t, int32_t, double, QString>> got, want{{3, 1001, 0, 120.25, "оплата"},
                                                                             {4, 0, 1002, 30, ""}};
  for (const auto& r2 : recs) got.emplace_back(r2.d(), r2.KodI(), r2.KodP(), r2.Sum(), r2.Coment());
  // Sorting makes the comparison independent of the order in which the export lists the
  // operations; want is already in that order, day 3 before day 4.
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, want);
}

TEST_F(MoneyImport, TextFileWithOneBadSumStoresTwoOfThree) {
  const QString f = temp(QStringLiteral("ops.txt"));
  WriteFileWhole(f, cp::toCp1251(QStringLiteral("05.03.25;10;0;1001;а;\r\n\r\n05.03.25;сто;0;1001;б;\r\n"
                                                "06.03.25;0.5;0;1002;в;\r\n")));
  TMoneyJournal j;
  const ImportResult r = ImportTextFile(j, f, false);
  // The blank line isn't counted, but the one with the bad sum is, giving 3 lines. The total
  // covers stored lines alone: 10 + 0.5 = 10.5.
  EXPECT_EQ(r.lines, 3);
  EXPECT_EQ(r.stored, 2);
  EXPECT_DOUBLE_EQ(r.sum, 10.5);
}

TEST_F(MoneyImport, UniqueCodesResolveBothSidesOrMakeTheLineAnError) {
  // After the code and name come the group, the INN and the unique code. Client 1004 thus gets the
  // unique code 77, and 1005 below gets 78.
  runScript({QStringLiteral("client"), folder.base(), QStringLiteral("1004"), QStringLiteral("ПЕТРОВ"),
             QStringLiteral("101"), QStringLiteral("9901"), QStringLiteral("77")});
  runScript({QStringLiteral("client"), folder.base(), QStringLiteral("1005"), QStringLiteral("СИДОРОВ"),
             QStringLiteral("101"), QStringLiteral("9902"), QStringLiteral("78")});
  dir.Init();
  const QString f = temp(QStringLiteral("uid.txt"));
  WriteFileWhole(f, cp::toCp1251(QStringLiteral("05.03.25;10;78;77;а;\r\n05.03.25;11;79;77;б;\r\n")));
  TMoneyJournal j;
  // With unique codes on, "78;77" resolves to receiver 1005 and payer 1004. The second line names
  // 79, which no client has, so it is refused whole instead of being stored with one side
  // unresolved.
  const ImportResult r = ImportTextFile(j, f, true);
  EXPECT_EQ(r.stored, 1);
  const auto recs = stored();
  ASSERT_EQ(recs.size(), 1u);
  EXPECT_EQ(recs[0].KodI(), 1004);
  EXPECT_EQ(recs[0].KodP(), 1005);
}

TEST_F(MoneyImport, UnattendedImportsUseTodayAndTheGivenAccount) {
  const QString zz = temp(QStringLiteral("in.zz"));
  runScript({QStringLiteral("zz"), zz, QStringLiteral("Dolg"),
             dolg(1001, QStringLiteral("9"), QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("X"))});
  const QString dir2 = temp(QStringLiteral("fwd"));
  QDir().mkpath(dir2);
  runScript({QStringLiteral("zz"), dir2 + QStringLiteral("/listCh.zz"), QStringLiteral("TabCh"),
             QStringLiteral("DocNom=1|ChNom=55|Sum=9|MoneySum=4|CodeKl=1002|CodeOrg=1")});
  TMoneyJournal j;
  // The first call is given a list file and the second a folder, in which it finds listCh.zz.
  // Neither gets a date, so the operation takes the stopped clock's day, 15, not the 1 March
  // written in the row.
  AutoInsertPPC(j, zz, 7);
  AutoInsertPathPPC(j, dir2, 8);
  EXPECT_TRUE(QFile::exists(temp(QStringLiteral("dolg.txt"))));
  EXPECT_TRUE(QFile::exists(temp(QStringLiteral("listCh.t"))));
  // An unattended run has nobody to answer a message box, so none may appear.
  EXPECT_TRUE(boxes.rec.journal.isEmpty());
  const auto recs = stored();
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_EQ(recs[0].KodP(), 7);
  EXPECT_TRUE(recs[0].Coment().isEmpty());
  EXPECT_EQ(recs[0].d(), 15);
  EXPECT_EQ(recs[1].KodP(), 8);
  // The number comes from ChNom=55, not from DocNom=1.
  EXPECT_EQ(recs[1].DNom(), 55);
}

// ---- bank statements ----

QString statement() {
  // Five sections, each there for a reason: 12 has a decimal comma and spaces round its purpose,
  // 13 is a payment demand, 14 has a payer with an unknown INN, 15 is paid by INN 5555 itself, and
  // 16 has no date and is ended by the end-of-file mark.
  return QStringLiteral(
      "1CClientBankExchange\r\nВерсияФормата=1.02\r\nСекцияРасчСчет\r\nКонецРасчСчет\r\n"
      "СекцияДокумент=Платежное поручение\r\nНомер=12\r\nДата=11.03.2025\r\nСумма=1500,50\r\n"
      "Плательщик=ООО Ромашка\r\nПлательщикИНН=7701\r\nПолучатель=Мы\r\nПолучательИНН=5555\r\n"
      "НазначениеПлатежа= Оплата по счету 5 \r\nКонецДокумента\r\n"
      "СекцияДокумент=Платежное требование\r\nНомер=13\r\nДата=11.03.2025\r\nСумма=99\r\n"
      "ПлательщикИНН=7701\r\nКонецДокумента\r\n"
      "СекцияДокумент=Платежное поручение\r\nНомер=14\r\nДата=12.03.2025\r\nСумма=20.00\r\n"
      "Плательщик=Неизвестный\r\nПлательщикИНН=1234\r\nПолучатель=Мы\r\nПолучательИНН=5555\r\n"
      "НазначениеПлатежа=аванс\r\nКонецДокумента\r\n"
      "СекцияДокумент=Платежное поручение\r\nНомер=15\r\nДата=12.03.2025\r\nСумма=7\r\n"
      "ПлательщикИНН=5555\r\nКонецДокумента\r\n"
      "СекцияДокумент=Платежное поручение\r\nНомер=16\r\nСумма=8\r\nПлательщикИНН=7701\r\nКонецФайла\r\n");
}

TEST_F(MoneyImport, StatementMatchesByInnPrefersTheBankAndStoresMatchedRows) {
  runScript({QStringLiteral("client"), folder.base(), QStringLiteral("1004"), QStringLiteral("ПАО Банк Север"),
             QStringLiteral("105"), QStringLiteral("7701"), QString()});
  dir.Init();
  const QString text = DecodeStatement(cp::toCp1251(statement()));
  const auto rows = ReadBankStatement(text, false, QStringLiteral("5555"));
  ASSERT_EQ(rows.size(), 2u);  // the demand, the own transfer and the cut order are left out
  EXPECT_EQ(rows[0].Nom, 12);
  EXPECT_DOUBLE_EQ(rows[0].Sum, 1500.50);
  EXPECT_EQ(rows[0].INN, QStringLiteral("7701"));
  EXPECT_EQ(rows[0].NameKl, QStringLiteral("ООО Ромашка"));
  EXPECT_EQ(rows[0].LocalCodeKl, 1004);  // of three clients with the INN, the bank
  EXPECT_EQ(BankCell(rows[0], 5), QStringLiteral("1004 ПАО Банк Север"));
  // The sum is padded on the left to ten characters and shown with two decimals, whatever form the
  // statement used.
  EXPECT_EQ(BankCell(rows[0], 2), QStringLiteral("   1500.50"));
  EXPECT_EQ(rows[0].Prim, QStringLiteral("Оплата по счету 5"));
  EXPECT_EQ(rows[1].LocalCodeKl, -1);
  EXPECT_TRUE(BankCell(rows[1], 5).isEmpty());
  TMoneyJournal j;
  // Of the two rows, the one with LocalCodeKl -1 has no client to book against and is passed over,
  // so the result is 1.
  EXPECT_EQ(SaveBankRows(j, rows, 1, 0, false), 1);
  const auto recs = stored();
  ASSERT_EQ(recs.size(), 1u);
  EXPECT_EQ(recs[0].KodI(), 1004);
  EXPECT_EQ(recs[0].KodP(), 1);
  EXPECT_DOUBLE_EQ(recs[0].Sum(), 1500.50);
  EXPECT_EQ(recs[0].Coment(), QStringLiteral("Оплата по счету 5"));
  EXPECT_EQ(recs[0].d(), 11);
  // The order number 12 is not carried over into the operation's document number.
  EXPECT_EQ(recs[0].DNom(), 0);
}

TEST_F(MoneyImport, StatementPaymentsReadThePayeeAndWithoutTheBankTheLastClient) {
  // With payments chosen, the firm's INN is compared with the payee's. Orders 12, 14 and 15
  // remain, because none of them names 7701 as payee and 15 names no payee at all.
  const auto rows = ReadBankStatement(statement(), true, QStringLiteral("7701"));
  // The payee of orders 12 and 14 is the firm itself (5555): with payments
  // chosen, INN 5555 is the counterparty.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].NameKl, QStringLiteral("Мы"));
  EXPECT_EQ(rows[0].INN, QStringLiteral("5555"));
  const auto recv = ReadBankStatement(statement(), false, QStringLiteral("5555"));
  // Client 1004, the bank, isn't added in this test, so the same INN 7701 now gives a different
  // client.
  EXPECT_EQ(recv[0].LocalCodeKl, 1002);  // two clients, none a bank: the last
}

TEST_F(MoneyImport, StatementDecodingHonoursTheByteOrderMark) {
  const QString s = QStringLiteral("СекцияДокумент=Платежное поручение\nСумма=1\nКонецДокумента\n");
  // The mark selects UTF-8 and is itself removed; without it, the next line's bytes are read as
  // Windows-1251.
  EXPECT_EQ(DecodeStatement(QByteArray("\xEF\xBB\xBF") + s.toUtf8()), s);
  EXPECT_EQ(DecodeStatement(cp::toCp1251(s)), s);
  QString err;
  const auto rows = ReadBankStatement(
      QStringLiteral("СекцияДокумент=Платежное поручение\nДата=1.1.1\nКонецДокумента\n"
                     "СекцияДокумент=Платежное поручение\nДата=99.99.2025\nКонецДокумента\n"),
      false, QStringLiteral("5555"), &err);
  // The order dated 1.1.1 is kept although it has neither number nor sum, so those two may be
  // absent. The impossible date 99.99.2025 drops its order and fills err.
  EXPECT_EQ(rows.size(), 1u);
  EXPECT_FALSE(err.isEmpty());
}

TEST_F(MoneyImport, APublishedStatementInEitherEncodingGivesEachOrderOnceByWholeKeys) {
  for (const bool dos : {false, true}) {
    SCOPED_TRACE(dos ? "866" : "1251");
    const QByteArray bytes = publishedStatement(dos);
    // Confirms that the generator really produced two encodings; otherwise the second pass could
    // repeat the first and still succeed.
    ASSERT_EQ(bytes.contains(cp::toCp1251(QStringLiteral("Номер=101"))), !dos);
    QString err;
    int orders = 0;
    const auto rows = ReadBankStatement(DecodeStatement(bytes), false, QStringLiteral("5555"), &err, &orders);
    EXPECT_EQ(orders, 5);  // the bank order is no payment order
    // 103 is the firm's own transfer; 104 cannot be read and is told.
    ASSERT_EQ(rows.size(), 3u);
    // Order 102 has "сумма=500.00" inside its purpose text. It must stay there as text, because a
    // key counts only when it is the whole part before a line's first equals sign.
    struct Want {
      int nom;
      QDate date;
      double sum;
      const char* inn;
      QString name, prim;
      int32_t client;
    } const want[] = {
        {101, QDate(2025, 11, 20), 12000.00, "5001", QStringLiteral("ИНН 5001 ООО \"Ромашка\""),
         QStringLiteral("Оплата по счету № 15 от 18.11.2025"), 1003},
        {102, QDate(2025, 11, 21), 500.00, "1234", QStringLiteral("Иванов Иван Иванович"),
         QStringLiteral("Оплата по договору №7 (сумма=500.00), без НДС"), -1},
        {105, QDate(2025, 11, 24), 125.00, "5003", QStringLiteral("ИП Петров П.П."),
         QStringLiteral("Возврат займа по договору 3"), -1},
    };
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(rows[i].Nom, want[i].nom);
      EXPECT_EQ(DateToShortStr(rows[i].Dat), DateToShortStr(fromQDate(want[i].date)));
      EXPECT_DOUBLE_EQ(rows[i].Sum, want[i].sum);
      EXPECT_EQ(rows[i].INN, QString::fromLatin1(want[i].inn));
      EXPECT_EQ(rows[i].NameKl, want[i].name);
      EXPECT_EQ(rows[i].Prim, want[i].prim);
      EXPECT_EQ(rows[i].LocalCodeKl, want[i].client);
    }
    // A comma and a point together make the sum unreadable, and it is refused, not guessed at. The
    // message gives the line of the file and the value as written.
    EXPECT_EQ(err, QStringLiteral("Строка 150: '12,000.00' - недопустимая сумма; платежное поручение пропущено."));
    // The payee's side: the firm itself on every order but none of its own.
    const auto paid = ReadBankStatement(DecodeStatement(bytes), true, QStringLiteral("5001"));
    ASSERT_EQ(paid.size(), 4u);
    EXPECT_EQ(paid[0].NameKl, QStringLiteral("ИНН 5555 ООО \"Мы\""));
    EXPECT_EQ(paid[0].INN, QStringLiteral("5555"));
  }
  TMoneyJournal j;
  const auto rows = ReadBankStatement(DecodeStatement(publishedStatement(true)), false, QStringLiteral("5555"));
  // Three rows are read, but only order 101 has a client (1003), so one operation is stored.
  EXPECT_EQ(SaveBankRows(j, rows, 1, 0, false), 1);
  const auto recs = stored();
  ASSERT_EQ(recs.size(), 1u);
  EXPECT_EQ(recs[0].KodI(), 1003);
  EXPECT_DOUBLE_EQ(recs[0].Sum(), 12000.00);
  EXPECT_EQ(recs[0].d(), 20);
  EXPECT_EQ(recs[0].m(), 11);
  EXPECT_EQ(recs[0].Coment(), QStringLiteral("Оплата по счету № 15 от 18.11.2025"));
}

TEST_F(MoneyImport, AnUnreadableValueSkipsItsOrderOnly) {
  struct Case {
    const char* line;
    const char* told;
  } const cases[] = {
      {"Дата=31.02.2025", "Строка 2: '31.02.2025' - недопустимая дата"},
      {"Дата=", "Строка 1: в платежном поручении нет даты"},
      {"Дата=01.03.2025\nСумма=12 000 руб.", "Строка 3: '12 000 руб.' - недопустимая сумма"},
      {"Дата=01.03.2025\nНомер=12А", "Строка 3: '12А' - недопустимый номер"},
      {"Дата=01.03.2025\nСумма=1 2,3", "Строка 3: '1 2,3' - недопустимая сумма"},
      {"Дата=01.03.2025\nСумма=-5", "Строка 3: '-5' - недопустимая сумма"},
      {"Дата=01.03.2025\nСумма=5.", "Строка 3: '5.' - недопустимая сумма"},
  };
  for (const Case& c : cases) {
    QString err;
    int orders = 0;
    const auto rows = ReadBankStatement(
        QStringLiteral("СекцияДокумент=Платежное поручение\n%1\nПлательщикИНН=1\nКонецДокумента\n"
                       "СекцияДокумент=Платежное поручение\nНомер=2\nДата=02.03.2025\nСумма=5\nКонецДокумента\n")
            .arg(QString::fromUtf8(c.line)),
        false, QStringLiteral("5555"), &err, &orders);
    // The skipped order is still counted, so the difference between orders and rows shows that
    // something was left out.
    EXPECT_EQ(orders, 2) << c.line;
    ASSERT_EQ(rows.size(), 1u) << c.line;
    EXPECT_EQ(rows[0].Nom, 2);
    EXPECT_DOUBLE_EQ(rows[0].Sum, 5);
    EXPECT_EQ(err, QString::fromUtf8(c.told) + QStringLiteral("; платежное поручение пропущено.")) << c.line;
  }
}

TEST_F(MoneyImport, AStatementCutShortKeepsItsWholeOrdersAndSaysWhere) {
  const QString whole = QStringLiteral("СекцияДокумент=Платежное поручение\nНомер=1\nДата=01.03.2025\nСумма=5\n"
                                       "КонецДокумента\n");
  struct Case {
    QString text;
    const char* told;
  } const cases[] = {
      // The file ends inside the second order.
      {whole + QStringLiteral("СекцияДокумент=Платежное поручение\nНомер=2\nДата=02.03.2025\nСумма=7"),
       "Файл выписки обрывается в платежном поручении (строка 6)"},
      {whole + QStringLiteral("СекцияДокумент=Платежное поручение\nНомер=2\nКонецФайла\n"),
       "Файл выписки обрывается в платежном поручении (строка 6)"},
      // An order left open by the next section.
      {QStringLiteral("СекцияДокумент=Платежное поручение\nНомер=2\n") + whole,
       "Строка 1: платежное поручение без КонецДокумента; платежное поручение пропущено."},
  };
  for (const Case& c : cases) {
    QString err;
    int orders = 0;
    const auto rows = ReadBankStatement(c.text, false, QStringLiteral("5555"), &err, &orders);
    ASSERT_EQ(rows.size(), 1u) << c.told;
    EXPECT_EQ(rows[0].Nom, 1);
    // An order that never reaches its closing line isn't counted, unlike one that is closed but
    // has an unreadable value.
    EXPECT_EQ(orders, 1);
    EXPECT_EQ(err, QString::fromUtf8(c.told));
  }
}

TEST_F(MoneyImport, AStatementLoadedAgainStoresEachPaymentOnce) {
  // The count is passed as a function, so every call opens the store file again and sees what has
  // been saved by then.
  bankStatementStoredOnce([] { return stored().size(); });
}

}  // namespace
}  // namespace lmw::test
