// Return requests of the handhelds on the database: a request file into the
// request tables, the journal's rights and status transitions, the return
// invoice filled from a request, and the item's sales history.
#include <gtest/gtest.h>

#include <QFile>

#include "base/Globals.h"
#include "common/StGCollect.h"
#include "docs/cash/NaklNal.h"
#include "exchange/reps/RepsSqlFixture.h"
#include "exchange/reps/autoorder/ReturnRequests.h"
#include "model/goods/BzElem.h"
#include "model/journals/OperList.h"
#include "shell/Config.h"

namespace lmw::test {

using namespace lmw::reps;

namespace {

// Builds a request of three lines. An empty client leaves the DopInfo02 element out altogether,
// which is how the request without a buyer is made. The texts go into the XML unescaped, so they
// must hold no & or <.
void writeRequest(const QString& path, const QString& client) {
  QString xml = QStringLiteral("<?xml version=\"1.0\" standalone=\"yes\"?>\r\n<NewDataSet>\r\n");
  // Code, name, quantity, price, reason. Each row tries one case: a plain line, a code that is no
  // number (dropped on loading), and a decimal comma with a line break in the reason (stored as
  // 1.5 and as a blank).
  const char* rows[][5] = {{"7000", "Чай черный", "2", "10", "истек срок"},
                           {"x", "Без кода", "1", "5", "брак"},
                           {"9001", "Сахар", "1,5", "50", "мятая\nупаковка"}};
  // The rows keep the code first while the XML wants it fourth, hence r[0] after r[3] in the
  // arguments.
  for (const auto& r : rows)
    xml += QStringLiteral("  <Baza>\r\n    <Name>%1</Name>\r\n    <Kol>%2</Kol>\r\n    <Cen>%3</Cen>\r\n"
                          "    <Code>%4</Code>\r\n    <Country>%5</Country>\r\n  </Baza>\r\n")
               .arg(QString::fromUtf8(r[1]), QString::fromUtf8(r[2]), QString::fromUtf8(r[3]),
                    QString::fromUtf8(r[0]), QString::fromUtf8(r[4]));
  xml += QStringLiteral("  <Info>\r\n") +
         (client.isEmpty() ? QString() : QStringLiteral("    <DopInfo02>%1</DopInfo02>\r\n").arg(client)) +
         QStringLiteral("    <DopInfo05>5</DopInfo05>\r\n    <Prim>вернуть</Prim>\r\n  </Info>\r\n</NewDataSet>\r\n");
  writeFile(path, xml.toUtf8());
}

// Makes operator 3 the current one, with or without the return right. The rights string goes both
// into the operator list and into the globals, so the two agree whichever is read. Journals loaded
// afterwards see the change.
void operatorWith(bool right116) {
  QString dop(256, QLatin1Char('0'));
  if (right116) dop[kReturnRight - 1] = QLatin1Char('1');  // positions count from 1
  TProt p;
  p.setKod(3);
  p.setName(QStringLiteral("Оператор"));
  p.setDopUR(dop);
  operList().Clear();
  operList().Add(TOperElem::CreateNew(p));
  globals().CurOperCode = 3;
  globals().CurOperDopUR = dop;
  globals().FlagVideoS = true;
}

class ReturnSql : public RepsSql {
 protected:
  QString file;
  // The base runs first, because the file's path is built from the DirTemp in force after it.
  void SetUp() override {
    RepsSql::SetUp();
    globals().ConfigCode = QStringLiteral("Varnet");
    file = globals().DirTemp + QStringLiteral("/ret.zz");
  }
  // The globals and the operator list outlive a test, so what operatorWith set is undone here
  // before the base cleans up.
  void TearDown() override {
    globals().FlagVideoS = false;
    operList().Clear();
    RepsSql::TearDown();
  }
  std::vector<int> statuses(const TMagReturn& j) {
    std::vector<int> s;
    for (const TRecRetItems& r : j.Items) s.push_back(r.Status);
    return s;
  }
};

}  // namespace

TEST_F(ReturnSql, ARequestIsStoredWithItsCodedLinesAndItsFileGoes) {
  writeRequest(file, QStringLiteral("1001"));
  ASSERT_TRUE(LoadReturnRequest(file, QStringLiteral("north")));
  EXPECT_FALSE(QFile::exists(file));
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM RET_DOC")), QStringLiteral("1"));
  EXPECT_EQ(scalar(QStringLiteral("SELECT CODE_KL || '|' || CODE_TP || '|' || PRIM FROM RET_DOC")),
            QStringLiteral("1001|north|вернуть"));
  // Both stored lines start in status 2, so a return is forbidden until somebody allows it.
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM RET_ITEMS WHERE STATUS = 2")), QStringLiteral("2"));
  EXPECT_EQ(scalar(QStringLiteral("SELECT PRIM FROM RET_ITEMS WHERE CODE = 9001")), QStringLiteral("мятая упаковка"));
  EXPECT_EQ(scalar(QStringLiteral("SELECT KOL FROM RET_ITEMS WHERE CODE = 9001")).toDouble(), 1.5);

  // A request without a buyer stores nothing; its file goes too.
  writeRequest(file, QString());
  // True here means the file was dealt with, not that a request was stored: the count below stays
  // at 1.
  ASSERT_TRUE(LoadReturnRequest(file, QStringLiteral("north")));
  EXPECT_FALSE(QFile::exists(file));
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM RET_DOC")), QStringLiteral("1"));
}

TEST_F(ReturnSql, RightsAndTransitionsOfTheJournal) {
  writeRequest(file, QStringLiteral("1001"));
  ASSERT_TRUE(LoadReturnRequest(file, QStringLiteral("north")));
  const QDate today(2024, 3, 15);
  TMagReturn j;
  j.LoadListDir();
  j.LoadRequests(today.addDays(-10), today.addDays(1), 0);
  ASSERT_EQ(j.Items.size(), 2u);
  EXPECT_EQ(j.Cell(5, 0), QStringLiteral("Чай черный [7000]"));
  EXPECT_EQ(j.Cell(1, 1), QString());  // one request reads as one block
  EXPECT_EQ(j.Cell(9, 0), QStringLiteral("Запрет возврата"));
  // The transition table: 3 only from 1, 4 from all but 2.
  struct T {
    // A forbidden line reaches 3 or 4 only by way of 1: 2 to 3 is refused, while 2 to 1 and then 1
    // to 3 pass.
    int from, to;
    bool may;
  } table[] = {{2, 1, true}, {4, 2, true}, {2, 3, false}, {1, 3, true}, {4, 3, false},
               {2, 4, false}, {1, 4, true}, {3, 4, true}};
  for (const T& t : table) EXPECT_EQ(TMagReturn::MayChange(t.from, t.to), t.may) << t.from << "->" << t.to;

  EXPECT_TRUE(j.SetStatus(0, 1, false));  // the tea allowed
  EXPECT_TRUE(j.SetStatus(0, 3, true));   // "accepted, all": only the tea moves
  EXPECT_EQ(statuses(j), (std::vector<int>{3, 2}));
  // The call still returns true though nothing moved, so the statuses have to be compared as well.
  EXPECT_TRUE(j.SetStatus(1, 4, false));  // a forbidden line is never documented
  EXPECT_EQ(statuses(j), (std::vector<int>{3, 2}));
  EXPECT_TRUE(j.SetStatus(1, 1, false));

  // Without right 116: only lines allowed are listed, and only "Принято" may be set.
  operatorWith(false);
  TMagReturn k;
  // The tea is in status 3 by now and drops out, so row 0 of this journal is the sugar, which was
  // row 1 in the first one.
  k.LoadRequests(today.addDays(-10), today.addDays(1), 0);
  ASSERT_EQ(k.Items.size(), 1u);
  EXPECT_EQ(k.Items[0].Code, 9001);
  // Lacking the right gives false, unlike a transition the table refuses.
  EXPECT_FALSE(k.SetStatus(0, 2, false));
  EXPECT_EQ(k.Items[0].Status, 1);
  EXPECT_TRUE(k.SetStatus(0, 3, false));
  // Read from the table, not from the journal: the new status must have been written through, with
  // the line's other columns intact.
  EXPECT_EQ(scalar(QStringLiteral("SELECT STATUS FROM RET_ITEMS WHERE CODE = 9001")), QStringLiteral("3"));
  EXPECT_EQ(scalar(QStringLiteral("SELECT NAME FROM RET_ITEMS WHERE CODE = 9001")), QStringLiteral("Сахар"));

  // The return invoice takes the lines in statuses 1 and 3, negated, at the card's price.
  operatorWith(true);
  // Loaded afresh, since the sugar was changed through another journal. Both lines now stand in
  // status 3.
  TMagReturn m;
  m.LoadRequests(today.addDays(-10), today.addDays(1), 0);
  ASSERT_EQ(m.Items.size(), 2u);
  TStGCollect baza, body;
  TNaklNal nk(QStringLiteral("FormNaklNal"), &baza, &body);
  nk.FlagUseSelectN = false;
  nk.RedNew();
  nk.zn.setH(1);
  // The goods list has to be filled before the request is applied, as the lines are marked on its
  // rows.
  nk.StGBazaSetData();
  ASSERT_GT(nk.StGBaza().Count(), 0);
  EXPECT_TRUE(m.FillReturnInvoice(0, nk).isEmpty());
  EXPECT_EQ(nk.zn.kod(), 1001);
  // Quantities are summed by code, so a code spread over several rows still gives one figure.
  std::map<double, double> sel;
  for (int i = 0; i < nk.StGBaza().Count(); ++i) {
    const TBzElem& e = *nk.StGBaza().As<TBzElem>(i);
    if (e.KeySel) sel[e.b.model()] += e.KolSel;
  }
  // Checked before the lookups below, because operator[] would add a missing code with 0.
  EXPECT_EQ(sel.size(), 2u);
  EXPECT_DOUBLE_EQ(sel[7000], -2);
  EXPECT_DOUBLE_EQ(sel[9001], -1.5);
}

TEST_F(ReturnSql, TheItemsSalesHistoryIsLatestFirstWithoutEmptyLines) {
  const std::vector<ItemSale> s = SalesOfItem(7000, 1001);
  // Invoices 21, 20, 22 and 34 of the year before; the unposted 25 is no sale.
  ASSERT_EQ(s.size(), 4u);
  EXPECT_EQ(s[3].DocNom, 34);
  // Strictly later, so two sales of one date would fail too.
  for (size_t i = 1; i < s.size(); ++i) EXPECT_GT(s[i - 1].Dat, s[i].Dat);
  EXPECT_DOUBLE_EQ(s[0].Kol, 3);     // 12.02
  EXPECT_DOUBLE_EQ(s[0].Cen, 12.5);
  EXPECT_EQ(s[0].DocNom, 21);
  EXPECT_TRUE(SalesOfItem(9001, 1003).empty());  // a line of quantity 0
}

}  // namespace lmw::test
