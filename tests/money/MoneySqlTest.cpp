/*
 * Runs the money journal, its reports and its windows against a temporary database instead of data
 * files, then checks the stored rows, the returned tables and the message boxes. The fixture
 * copies a schema template into place, a test turns FlagSQL on, operations go in through
 * TMoneyJournal, and rows() reads them back over a connection of its own. Invoices have no journal
 * here, so sqlInvoice() inserts them directly, after TestFormatSQL() has been called. Settings,
 * the edited record and the clients' choice are shared by the whole program, so the order of
 * setting, constructing and clearing them matters.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "BankTwice.h"
#include "MoneyFixture.h"
#include "clients/KlientChoiceMemo.h"
#include "clients/KlientDir.h"
#include "db/DataMod.h"
#include "docs/money/MoneyImport.h"
#include "docs/money/MoneyNetPay.h"
#include "docs/money/MoneyOutputs.h"
#include "base/text/TextConv.h"
#include "docs/money/MoneySettle.h"
#include "docs/money/MoneyViews.h"
#include "docs/money/ui/MoneyWindows.h"
#include "docs/money/ui/MoneyExtWindows.h"
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

#include <QTableView>
#include <QTableWidget>
#include <QWidget>
#include "platform/fb/Query.h"
#include "support/FbTempDb.h"
#include "support/SchemaTemplate.h"

using namespace lmw;
using namespace lmw::money;

namespace {

// The same data folder with a database beside it; the program's data module
// works on the database while FlagSQL is on.
class MoneySql : public test::MoneyFile {
 protected:
  test::FbTempDb db{false};
  void SetUp() override {
    test::MoneyFile::SetUp();
    const QString from = test::schemaTemplate(db.params);
    // An ASSERT that fails in SetUp() makes gtest skip the test body, so no test runs without its
    // database; TearDown() still runs. The template is copied, not opened, so what a test writes
    // never reaches the next one.
    ASSERT_FALSE(from.isEmpty());
    ASSERT_TRUE(QFile::copy(from, db.params.path));
    globals().SQLServerName.clear();
    // The program gets the same path that rows() opens through db.params, so both look at one
    // database.
    globals().SQLDBName = db.params.path;
  }
  void TearDown() override {
    // Tests turn FlagSQL on and leave it on. Resetting it here, which happens even after a failed
    // ASSERT, lets the next test start in file mode. The connection is dropped before the base
    // class does its own clean-up.
    DataMod().DisConnectDB();
    globals().FlagSQL = false;
    test::MoneyFile::TearDown();
  }
  // Reads through a separate connection and transaction, so a row shows up only once the tested
  // code has committed it. Each row becomes "id|kodi|kodp|sum|coment", for example
  // "2|1001|0|45.00|вторая*". Column names are built from the table's name, so a table must follow
  // that pattern to be read here.
  QStringList rows(const char* table) {
    fb::Connection c;
    c.open(db.params);
    fb::Transaction t(c, fb::TransOptions::read());
    fb::Query q(c, &t);
    const QString p = QLatin1String(table);
    // The single argument fills both places of %1: BALANS gives "SELECT * FROM BALANS ORDER BY
    // BALANS_ID". The ordering lets tests address rows by the order in which they were stored.
    q.setSql(QStringLiteral("SELECT * FROM %1 ORDER BY %1_ID").arg(p));
    q.open();
    QStringList out;
    for (; !q.eof(); q.next())
      out << QStringLiteral("%1|%2|%3|%4|%5")
                 .arg(q.asInt(p + "_ID"))
                 .arg(q.asInt(p + "_KODI"))
                 .arg(q.asInt(p + "_KODP"))
                 .arg(q.asDouble(p + "_SUM"), 0, 'f', 2)
                 .arg(q.asText(p + "_COMENT"));
    q.close();
    return out;
  }
  // The script both modes run: two additions, a change, a deletion and its
  // restoration, a deletion that stays.
  void script(TMoneyJournal& j) {
    // The list is loaded before the first Insert, and the indexes used below are positions in it.
    // A failed ASSERT in this helper leaves only the helper; the calling test goes on.
    j.SetDefaultPeriod(0);
    j.StGListSetData();
    // A reference to the shared template, so changing t further down changes what the next Insert
    // starts from. These first values make client 1001 the giver and account 0 the receiver.
    TTopRec& t = moneyState().TopSelRec;
    t.setCodeSdal(1), t.setKodKlSdal(1001), t.setCodePol(0), t.setKodShPol(0);
    // Builds a replacement for the editor dialog: it writes the sum and comment into the shared
    // edit record and returns true, as a saved dialog would. The inner lambda captures by value
    // because s and c are gone once ed() returns.
    auto ed = [](double s, const QString& c) {
      return [=](EditorKind) {
        moneyState().AccEditRec.setSum(s);
        moneyState().AccEditRec.setComent(c);
        return true;
      };
    };
    ASSERT_GE(j.Insert(ed(100, "первая")), 0);
    ASSERT_GE(j.Insert(ed(40, "вторая")), 0);
    // The direction is turned round: account 0 now pays client 1002.
    t.setCodeSdal(0), t.setKodShSdal(0), t.setCodePol(1), t.setKodKlPol(1002);
    ASSERT_GE(j.Insert(ed(15, "выдача")), 0);
    ASSERT_EQ(j.StGList.size(), 3u);
    ASSERT_GE(j.Change(1, ed(45, "вторая*")), 0);
    // One answer is queued for two calls. The first call deletes row 0 after the question; the
    // second finds it deleted and restores it, for which no answer is queued.
    boxes.rec.queueAnswer(MsgResult::Yes);
    ASSERT_EQ(j.DeleteOrRestore(0), 0);
    ASSERT_EQ(j.DeleteOrRestore(0), 0);  // restored
    boxes.rec.queueAnswer(MsgResult::Yes);
    ASSERT_EQ(j.DeleteOrRestore(2), 2);
  }
};

// The file run must come first, while FlagSQL is still off, and its caption is kept as the
// expected value for the database run. Both should show 100 + 45 = 145.00; counting the deleted 15
// would give 130.00.
TEST_F(MoneySql, TheSameActionsGiveTheSameRowsAndTheSameBalanceLine) {
  TMoneyJournal file;
  script(file);
  file.StGListSetData();
  const QString fileLine = Video100(file).caption;

  globals().FlagSQL = true;
  TMoneyJournal sql;
  script(sql);
  // The deleted third operation is no longer in the table, but the list in memory still holds it
  // with its number negated (-3) until StGListSetData() reloads two rows.
  EXPECT_EQ(rows("BALANS"), (QStringList{"1|1001|0|100.00|первая", "2|1001|0|45.00|вторая*"}));
  EXPECT_EQ(sql.StGList[0].bl.n(), 1);  // the restored row kept its number
  EXPECT_EQ(sql.StGList[2].bl.n(), -3);
  sql.StGListSetData();
  EXPECT_EQ(sql.StGList.size(), 2u);
  EXPECT_EQ(sql.StGList[0].bl.DNomAr(0), -1);  // no split in SQL mode
  EXPECT_EQ(Video100(sql).caption, fileLine);
  EXPECT_EQ(fileLine, "Остаток денег :    145.00");

  // The sheet reads the rows; SQL mode applies the list's visibility too.
  const auto ved = WorkVed(sql, sql.VedDatB, sql.VedDatE, QString());
  EXPECT_EQ(ved.back().SumP, 145);
}

// Two receipts are stored, 100 on 10 March and 7 on 15 March, the working day. With FlagVideoS on
// and right 76 missing, only the 7 may count. The printed table has a head row, so one visible
// operation gives size 2, and both give 3 once right 76 is there.
TEST_F(MoneySql, TheViewsApplyTheListsVisibilityToStoredRows) {
  globals().FlagSQL = true;
  TMoneyJournal k;
  // The loop takes copies because the list's elements are const and Accept() changes its record:
  // it fills in the number.
  for (TAccountRec r : {op(10, 3, 1001, 0, 100), op(15, 3, 1001, 0, 7)}) k.Accept(r, -1);
  globals().FlagVideoS = true;
  setOperator(test::dopRights({6, 59}));  // no full visibility
  k.SetDefaultPeriod(0);
  const auto ved = WorkVed(k, fromQDate(QDate(2025, 3, 1)), fromQDate(QDate(2025, 4, 1)), QString());
  EXPECT_EQ(ved.back().SumP, 7);  // only today's operation
  PrnParams p;
  p.datB = fromQDate(QDate(2025, 3, 1)), p.datE = fromQDate(QDate(2025, 4, 1));
  EXPECT_EQ(WorkPrn(k, p).table.size(), 2u);
  setOperator(test::dopRights({6, 59, 76}));
  EXPECT_EQ(WorkPrn(k, p).table.size(), 3u);
}

// FlagSQL outranks UseDivA: the same setting gives the split editor with files and the plain one
// with the database.
TEST_F(MoneySql, TheSplitEditorIsNotOfferedInSqlMode) {
  globals().UseDivA = true;
  EXPECT_EQ(ChooseEditor(), EditorKind::Split);
  globals().FlagSQL = true;
  EXPECT_EQ(ChooseEditor(), EditorKind::Plain);
}

TEST_F(MoneySql, PlannedJournalDeletesAfterTheQuestion) {
  globals().FlagSQL = true;
  TMoneyJournal f(true);
  TAccountRec r = op(3, 3, 50, 1001, 10);
  ASSERT_GT(f.Accept(r, -1), 0);
  f.StGListSetData();
  ASSERT_EQ(f.StGList.size(), 1u);
  boxes.rec.queueAnswer(MsgResult::No);
  // Answering No returns -1 and keeps the row, which the second attempt relies on.
  EXPECT_EQ(f.DeleteOrRestore(0), -1);
  EXPECT_EQ(boxes.rec.journal.last().text, "Удалить плановую операцию с деньгами ?");
  boxes.rec.queueAnswer(MsgResult::Yes);
  // Unlike the ordinary journal, where a deleted row stays listed and can be restored, the planned
  // journal drops the row from the list and the table at once.
  f.DeleteOrRestore(0);
  EXPECT_TRUE(f.StGList.empty());
  EXPECT_TRUE(rows("BALANS_FT").isEmpty());
}

TEST_F(MoneySql, AJournalOpenedOnAnOperationShowsItsDayAndFindsIt) {
  globals().FlagSQL = true;
  TMoneyJournal k;
  TAccountRec a = op(3, 3, 1001, 0, 10), b = op(4, 3, 1002, 0, 20);
  k.Accept(a, -1);
  k.Accept(b, -1);
  // Accept() has put the stored number into b, so the window can be opened on it. The period
  // becomes that one day, with the end exclusive: from 4 March up to, but not including, 5 March.
  // The operation of 3 March therefore stays out.
  TFormAccount w(nullptr, b.n());
  // The window lives on the stack, so Qt must not delete it when it closes.
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_EQ(toQDate(w.j.VedDatB), QDate(2025, 3, 4));
  EXPECT_EQ(toQDate(w.j.VedDatE), QDate(2025, 3, 5));
  ASSERT_EQ(w.j.StGList.size(), 1u);  // the panel's period: that day
  w.Find(b.n());
  EXPECT_EQ(w.Current(), 0);
  w.show();
  // A child widget reports itself visible only once its window is shown, so this check has to
  // follow show().
  EXPECT_TRUE(w.PanelDat->isVisible());
  w.close();
}

TEST_F(MoneySql, TheProposedIncomeIsRefusedInSqlMode) {
  globals().FlagSQL = true;
  TFormAccountFut w;
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  w.RunRep();
  w.StGRep->setCurrentCell(0, 2);
  bool edited = false;
  // Had the editor been reached, this would both record the fact and return true as for a saved
  // operation, so the flag and the empty table each show that the command stopped earlier.
  w.runEditor = [&](EditorKind) { return edited = true; };
  w.MenuAddPlusClick();
  EXPECT_FALSE(edited);
  EXPECT_EQ(boxes.rec.journal.last().text, "В данной версии программы операция не поддерживается !");
  EXPECT_TRUE(rows("BALANS_FT").isEmpty());
}

// Invoices of the network buyer written straight into NZ: number, date,
// client, sum.
void sqlInvoice(const fb::ConnectParams& params, int id, int n, QDate dat, int kod, double sum) {
  fb::Connection c;
  c.open(params);
  fb::Transaction t(c, fb::TransOptions::write());
  fb::Query q(c, &t);
  // The sum is written with two decimals and a point, whatever the system's locale, so the text is
  // valid SQL. The caller picks ids that are not yet used.
  q.setSql(QStringLiteral("INSERT INTO NZ (NZ_ID, NZ_N, NZ_DAT, NZ_KOD, NZ_F1, NZ_F2, DOCS_CZG, NZ_ORG_CODE, NZ_PRIM) "
                          "VALUES (%1, %2, '%3', %4, 1, 1, %5, 0, 'x')")
               .arg(id)
               .arg(n)
               .arg(dat.toString(Qt::ISODate))
               .arg(kod)
               .arg(sum, 0, 'f', 2));
  q.execute();
  // The program reads through another connection, which sees the invoice only after this commit.
  t.commit();
}

// Client 1001 has three invoices since 1 March, and number 9 is already paid, which leaves two.
// Numbers 123 and 99 share a date, so their numbers decide as text, and "123" sorts before "99".
// The 70 pays 123 in full (50) and leaves 20 for 99, with nothing over.
TEST_F(MoneySql, NetworkBuyerPaysOldestFirstByTheNumbersAsText) {
  globals().FlagSQL = true;
  DataMod().TestFormatSQL();  // the invoice header's late columns
  sqlInvoice(db.params, 1, 99, QDate(2025, 3, 5), 1001, 100);
  sqlInvoice(db.params, 2, 123, QDate(2025, 3, 5), 1001, 50);
  sqlInvoice(db.params, 3, 7, QDate(2025, 3, 6), 1002, 30);
  sqlInvoice(db.params, 4, 8, QDate(2025, 2, 1), 1001, 30);  // before the start date
  sqlInvoice(db.params, 5, 9, QDate(2025, 3, 6), 1001, 10);
  TMoneyJournal j;
  TAccountRec paid = op(6, 3, 1001, 0, 10);
  paid.setDNom(9);
  j.Accept(paid, -1);  // invoice 9 paid in full
  // This payment names invoice 123 but comes from client 1002. If it counted, 123 would owe 30
  // instead of 50 and the split below would change.
  TAccountRec other = op(6, 3, 1002, 0, 20);
  other.setDNom(123);
  j.Accept(other, -1);  // another client's money does not pay 123
  auto test = NetPayClientTest(1001, {});
  auto rows = NetPayInvoices(DataMod(), fromQDate(QDate(2025, 3, 1)), test);
  ASSERT_EQ(rows.size(), 2u);
  NetPayBooking b;
  b.SelSh = 0;
  b.dat = fromQDate(QDate(2025, 3, 15));
  b.codeB = 2;
  EXPECT_DOUBLE_EQ(NetPaySpread(DataMod(), rows, 70, b), 0);
  // The local variable rows hides the fixture's method, hence this->. Entries 0 and 1 are the two
  // payments accepted above, so the new bookings start at index 2.
  const QStringList r = this->rows("BALANS");
  ASSERT_EQ(r.size(), 4);
  EXPECT_TRUE(r[2].endsWith("|1001|0|50.00|оплата накладной")) << r[2].toStdString();  // 123 first
  EXPECT_TRUE(r[3].endsWith("|1001|0|20.00|оплата накладной")) << r[3].toStdString();  // 99 partly
}

// Invoice 5 is overpaid, 40 - 50 = -10, and invoice 6 owes 30, so the total debt is 20. Spreading
// 25 first books -10, which raises the money at hand to 35, then pays 30 and returns 5.
TEST_F(MoneySql, NetworkBuyerOverpaidInvoiceBooksANegativePayment) {
  globals().FlagSQL = true;
  DataMod().TestFormatSQL();  // the invoice header's late columns
  sqlInvoice(db.params, 1, 5, QDate(2025, 3, 5), 1001, 40);
  sqlInvoice(db.params, 2, 6, QDate(2025, 3, 6), 1001, 30);
  TMoneyJournal j;
  TAccountRec over = op(6, 3, 1001, 0, 50);
  over.setDNom(5);
  j.Accept(over, -1);
  // 101 is a group code, not a client's; invoices of client 1001 match it.
  auto rows = NetPayInvoices(DataMod(), fromQDate(QDate(2025, 3, 1)), NetPayClientTest(101, {}));
  ASSERT_EQ(rows.size(), 2u);
  double total = 0;
  for (const auto& x : rows) total += x.debt();
  EXPECT_DOUBLE_EQ(total, 20);
  NetPayBooking b;
  EXPECT_DOUBLE_EQ(NetPaySpread(DataMod(), rows, 25, b), 5);
  const QStringList r = this->rows("BALANS");
  ASSERT_EQ(r.size(), 3);
  EXPECT_TRUE(r[1].contains("|-10.00|")) << r[1].toStdString();
  EXPECT_TRUE(r[2].contains("|30.00|")) << r[2].toStdString();
}

// The invoice of 1 March lies before the period and becomes the opening row of -20. Then come the
// invoice of 50 and the payment of 15, so the running total ends at -20 - 50 + 15 = -55. The
// payment carries document number 8, which is how Paid() links it to that invoice.
TEST_F(MoneySql, SettlementsReadTheDatabaseAndMarkTheReceipt) {
  globals().FlagSQL = true;
  DataMod().TestFormatSQL();  // the invoice header's late columns
  sqlInvoice(db.params, 1, 8, QDate(2025, 3, 12), 1002, 50);
  sqlInvoice(db.params, 2, 3, QDate(2025, 3, 1), 1002, 20);
  TMoneyJournal j;
  TAccountRec pay = op(13, 3, 1002, 0, 15);
  pay.setDNom(8);
  j.Accept(pay, -1);
  SettleParams p;
  p.SelKl = 1002;
  p.datb = fromQDate(QDate(2025, 3, 10));
  p.date = fromQDate(QDate(2025, 4, 1));
  TMagKl m;
  m.Refresh(p);
  ASSERT_EQ(m.rows.size(), 3u);
  EXPECT_DOUBLE_EQ(m.rows[0].Sum, -20);
  EXPECT_EQ(m.rows[1].DType, 2);
  EXPECT_DOUBLE_EQ(m.rows[2].SumIt, -55);
  EXPECT_DOUBLE_EQ(m.Paid(m.rows[1]), 15);
  EXPECT_TRUE(m.ToggleCheck(1));
  // Refreshing after each toggle makes Yellow() answer from what was stored, not from what the
  // click left in memory.
  m.Refresh(p);
  EXPECT_TRUE(m.Yellow(1));
  EXPECT_TRUE(m.ToggleCheck(1));
  m.Refresh(p);
  EXPECT_FALSE(m.Yellow(1));
}

// "AB%C" is already part of the old comment, so the first line counts as a duplicate. Read as a
// pattern, "A_%" would match that comment as well; taken literally it is new. With one of the two
// Z9 lines, two are stored, which makes three rows with the old one.
TEST_F(MoneySql, ImportedCommentsAreTestedAsPlainTextInTheDatabase) {
  globals().FlagSQL = true;
  TMoneyJournal j;
  TAccountRec old = op(1, 3, 1002, 0, 5, QStringLiteral("платеж AB%C от агента"));
  j.Accept(old, -1);
  ImportOptions o;
  o.date = MoneyToday();
  o.takeComment = o.dupTest = true;
  const QStringList lines{QStringLiteral("1001;x;1;0;0;10;1;AB%C;;;"), QStringLiteral("1001;x;1;0;0;10;1;A_%;;;"),
                          QStringLiteral("1001;x;2;0;0;11;1;Z9;;;"), QStringLiteral("1001;x;2;0;0;11;1;Z9;;;")};
  EXPECT_EQ(ImportListLines(j, lines, o).stored, 2);  // "A_%" is no pattern; the second Z9 is stored already
  EXPECT_EQ(rows("BALANS").size(), 3);
}

TEST_F(MoneySql, AStatementLoadedAgainStoresEachPaymentOnce) {
  globals().FlagSQL = true;
  // The repeated-loading check is shared and takes a way to count stored payments; here it counts
  // table rows.
  test::bankStatementStoredOnce([this] { return size_t(rows("BALANS").size()); });
}

TEST_F(MoneySql, BalanceStatementReadsTheOperationsBeforeTheJournalsPeriod) {
  globals().FlagSQL = true;
  TMoneyJournal j;
  TAccountRec old = op(10, 1, 1001, 0, 70);  // January: outside the journal's default period
  TAccountRec now = op(14, 3, 1001, 0, 30);
  j.Accept(old, -1);
  j.Accept(now, -1);
  j.SetDefaultPeriod(0);
  j.StGListSetData();
  // The list loaded above covers only the default period, so the January payment can reach the
  // opening balance only if RunVedom() reads the database.
  RunVedom(j, fromQDate(QDate(2025, 3, 1)), fromQDate(QDate(2025, 4, 1)), QStringLiteral("ved.txt"));
  const QStringList lines = ReadLinesCp1251(globals().DirTemp + QStringLiteral("/ved.txt"));
  // value(0) gives an empty string when no line has the name, so a missing client fails the
  // comparison instead of crashing.
  const QString row = lines.filter(QStringLiteral("ИВАНОВ")).value(0);
  // The first 26 characters are left out; four columns of 12 follow. A client's payment lowers his
  // balance: opening -70, then 30 paid, closing -70 - 30 = -100.
  EXPECT_EQ(row.mid(26), QStringLiteral("         -70           0          30        -100")) << row.toStdString();
}

TEST_F(MoneySql, NetworkBuyerWindowAsksThenBooksAndReportsTheRest) {
  globals().FlagSQL = true;
  DataMod().TestFormatSQL();
  sqlInvoice(db.params, 1, 5, QDate(2025, 3, 5), 1001, 40);
  TFormMultAc w;
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  w.ButRunClick();  // no account nor client: nothing
  EXPECT_TRUE(boxes.rec.journal.isEmpty());
  w.SelKl = 1001;
  w.SelSh = 0;
  w.EdSum->setText("100");
  w.DTPBegin->setDate(QDate(2025, 3, 1));
  // No answer is queued for the question, yet the booking goes ahead, so the default reply of the
  // recorded message box lets the run continue. Of 100, the invoice takes 40 and 60 is reported as
  // left.
  w.ButRunClick();
  ASSERT_EQ(boxes.rec.journal.size(), 2);
  EXPECT_EQ(boxes.rec.journal[0].text, QStringLiteral("Найдено 1 накладных на сумму 40.00 . Продолжить ?"));
  EXPECT_EQ(boxes.rec.journal[1].text, QStringLiteral("Накладные оплачены. Остаток суммы 60.00"));
  const QStringList r = rows("BALANS");
  ASSERT_EQ(r.size(), 1);
  EXPECT_TRUE(r[0].endsWith("|1001|0|40.00|оплата накладной")) << r[0].toStdString();
}

}  // namespace

namespace {

// The directory's marked clients and the remembered choice are program-wide:
// every test leaves them empty.
struct ScopedChoice {
  // Clearing at both ends removes what an earlier test may have left and, since the destructor
  // also runs when an ASSERT returns early, what this one leaves.
  ScopedChoice() { clear(); }
  ~ScopedChoice() { clear(); }
  static void clear() {
    MarkedKlList().clear();
    MoveKlChoice() = TKlChoiceMemo();
  }
};

// The chooser returns 1001, but clients 1002 and 1003 are marked, and the marks win. The run finds
// 30 + 20 = 50 and leaves out the 40 of client 1001, although SelKl still holds 1001.
TEST_F(MoneySql, NetworkBuyerWindowTakesTheDirectorysMarkedClientsWhateverWasChosen) {
  ScopedChoice keep;
  globals().FlagSQL = true;
  DataMod().TestFormatSQL();
  sqlInvoice(db.params, 1, 5, QDate(2025, 3, 5), 1001, 40);
  sqlInvoice(db.params, 2, 6, QDate(2025, 3, 6), 1003, 30);
  sqlInvoice(db.params, 3, 7, QDate(2025, 3, 6), 1002, 20);
  moneyHooks().chooseClient = [](int32_t) { return 1001; };
  MarkedKlList() = {QStringLiteral("1002"), QStringLiteral("1003")};
  TFormMultAc w;
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  w.ButKlClick();
  EXPECT_EQ(w.SelKl, 1001);
  EXPECT_EQ(w.LabKl->text(), QStringLiteral("Выборка"));
  w.SelSh = 0;
  w.EdSum->setText("100");
  w.DTPBegin->setDate(QDate(2025, 3, 1));
  w.ButRunClick();
  ASSERT_FALSE(boxes.rec.journal.isEmpty());
  EXPECT_EQ(boxes.rec.journal[0].text, QStringLiteral("Найдено 2 накладных на сумму 50.00 . Продолжить ?"));
  QStringList got;
  // Field 1 of a row is the giving client. The codes are sorted because only who paid matters
  // here, not the order of booking.
  for (const QString& r : rows("BALANS")) got << r.section('|', 1, 1);
  got.sort();
  EXPECT_EQ(got, (QStringList{"1002", "1003"}));
}

}  // namespace

namespace {

TEST_F(MoneySql, PrintedTablesReceiptCommandShowsTheReceiptLogInItsRow) {
  globals().FlagSQL = true;
  DataMod().TestFormatSQL();
  TMoneyJournal j;
  TAccountRec a = op(3, 3, 1001, 0, 10), b = op(4, 3, 1002, 0, 20), c = op(5, 3, 1003, 0, 30);
  a.setDNom(5);
  b.setDNom(6);
  j.Accept(a, -1);
  j.Accept(b, -1);
  j.Accept(c, -1);
  // Only document 5 is entered in the receipt log. Document 6 is not, and the third operation has
  // no document number.
  DataMod().InsertLogPrintCheck(5);
  TFormAccount w;
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  reportMarch();
  w.ButPrint2Click();
  ASSERT_EQ(w.StGridTab->rowCount(), 4);
  ASSERT_EQ(w.StGridTab->item(1, 1)->text(), QStringLiteral("5"));
  ASSERT_EQ(w.StGridTab->item(2, 1)->text(), QStringLiteral("6"));
  // The table takes ownership of the new item. The false mark must disappear when the command
  // reads the log again, which shows that the cell is rewritten and not only filled.
  w.StGridTab->setItem(2, 3, new QTableWidgetItem(QStringLiteral("да")));  // shown before, not in the log
  for (int r : {1, 2}) {
    w.StGridTab->setCurrentCell(r, 0);
    PrintTabCheck(w);  // no such invoice: no receipt, the log decides
  }
  EXPECT_EQ(w.StGridTab->item(1, 3)->text(), QStringLiteral("да"));
  EXPECT_EQ(w.StGridTab->item(2, 3)->text(), QString());
  EXPECT_TRUE(boxes.rec.journal.isEmpty());
  w.StGridTab->setCurrentCell(3, 0);  // an operation without a document
  PrintTabCheck(w);
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_EQ(boxes.rec.journal[0].text, QStringLiteral("Отсутствует номер документа."));
}

// The printed journal asks the database for each operation's invoice: its
// kind for the document filter, its sum and its receipt for the chain's
// columns. The files keep neither, so there every operation passes and the
// columns stay empty.
TEST_F(MoneySql, PrintedJournalFiltersByTheInvoicesKindAndShowsItsSumOnlyFromTheDatabase) {
  // Called once per mode, because the journal stores to files or to the database according to
  // FlagSQL at that moment.
  const auto store = [this] {
    TMoneyJournal j;
    TAccountRec a = op(3, 3, 1001, 0, 10), b = op(4, 3, 1002, 0, 20);
    a.setDNom(8);
    b.setDNom(9);
    j.Accept(a, -1);
    j.Accept(b, -1);
    j.SetDefaultPeriod(0);
    j.StGListSetData();
    return j;
  };
  globals().ConfigCode = QStringLiteral("Varnet");
  PrnParams p;
  p.datB = fromQDate(QDate(2025, 3, 1)), p.datE = fromQDate(QDate(2025, 4, 1));
  // Joins number, sum and receipt of each row and skips the head row at index 0.
  auto docs = [](const PrnResult& r) {
    QStringList out;
    for (size_t i = 1; i < r.table.size(); ++i)
      out << r.table[i][1] + QLatin1Char('|') + r.table[i][2] + QLatin1Char('|') + r.table[i][3];
    return out;
  };
  struct Case {
    int docType;
    bool notCheck;
    QStringList file, sql;
  };
  // Document 8 has kind 2 and a logged receipt; document 9 has neither. So docType 2 keeps only 8,
  // and notCheck keeps only 9. With files both pass each time, with empty columns.
  const Case cases[] = {
      {0, false, {"8||", "9||"}, {"8|55.00|да", "9|30.00|"}},
      {2, false, {"8||", "9||"}, {"8|55.00|да"}},
      {0, true, {"8||", "9||"}, {"9|30.00|"}},
  };
  const TMoneyJournal file = store();
  for (const Case& c : cases) {
    p.docType = c.docType, p.notCheck = c.notCheck;
    EXPECT_EQ(docs(WorkPrn(file, p)), c.file) << c.docType << c.notCheck;
  }

  globals().FlagSQL = true;
  DataMod().TestFormatSQL();
  sqlInvoice(db.params, 1, 8, QDate(2025, 3, 3), 1001, 55);
  sqlInvoice(db.params, 2, 9, QDate(2025, 3, 4), 1002, 30);
  {
    // The block ends the transaction and closes the connection before the journal reads the
    // invoices.
    fb::Connection c;
    c.open(db.params);
    fb::Transaction t(c, fb::TransOptions::write());
    fb::Query q(c, &t);
    q.setSql(QStringLiteral("UPDATE NZ SET NZ_PROV = 2 WHERE NZ_N = 8"));
    q.execute();
    t.commit();
  }
  DataMod().InsertLogPrintCheck(8);
  const TMoneyJournal sql = store();
  for (const Case& c : cases) {
    p.docType = c.docType, p.notCheck = c.notCheck;
    EXPECT_EQ(docs(WorkPrn(sql, p)), c.sql) << c.docType << c.notCheck;
  }
  // The checks above are EXPECTs, so a failed one still reaches this reset. An ASSERT added before
  // it could return early and skip it.
  globals().ConfigCode.clear();
}

}  // namespace
