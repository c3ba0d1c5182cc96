// The position list of the stock accumulator: one position per key text,
// walked in the byte order of the key texts, found again after a Clear,
// and taking a line's names when they change.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "ServiceFixture.h"
#include "base/text/CodePage.h"
#include "service/RepBTest.h"
#include "service/stockmoves/StockMoves.h"
#include "store/FileTable.h"
#include "support/StoreFixture.h"

namespace lmw {
namespace {

using namespace svctest;

class StockMovesList : public ::testing::Test {
 protected:
  test::StoreFolder folder{9};
};

// A line whose long codes and prices push its key past 255 bytes, its last
// real given.
Prihod_2 longLine(double lz, double kol) {
  Prihod_2 t = line(7, kol, -1e10, -1e10);
  t.setPst(-2000000000);
  t.setOrg_code(-2000000000);
  t.setSize_code(-2000000000);
  t.setColor_code(-2000000000);
  t.setLx(-1e14);
  t.setLy(-1e14);
  t.setLz(lz);
  return t;
}

TEST_F(StockMovesList, TheWalkFollowsTheKeyTextsInByteOrder) {
  // Accounts whose texts sort apart from their values ("100=" < "10=" <
  // "1=" < "3="), codes of other widths and signs (right-justified: "  -3.00"
  // after "   2.50"), negative and fractional prices.
  TRepBTestCore m;
  std::set<QByteArray> keys;
  for (double nn : {5.0, 12.0, 100.0, -3.0, 2.5})
    for (uint8_t sh : {3, 10, 100, 1})
      for (double zc : {1.0, -2.0, 0.5, 123456.75}) {
        const Prihod_2 t = line(nn, 1, zc, 2);
        m.SetData(t, 0, zc, 2, 0, 0, 0, 0, BookAdd, sh);
        keys.insert(m.GetKey(t, 0, sh, zc, 2, 0, 0, 0, 0));
      }
  const std::vector<TRecTest*> walk = m.ordered();
  ASSERT_EQ(walk.size(), keys.size());
  auto want = keys.begin();
  for (const TRecTest* r : walk) EXPECT_EQ(m.GetKey(*r), *want++);
  // The first of a batch's accounts in that order.
  EXPECT_EQ(m.FindRec02(card(5, 1, 2), 255)->Sh, 100);
  EXPECT_EQ(walk.front()->nn, 2.5);
}

TEST_F(StockMovesList, LinesWhoseKeysReadAlikeShareOnePosition) {
  struct Case {
    double a, b;
    int positions;
  } cases[] = {
      {1, 1.000001, 1},          // a whole price and one the key shows as it
      {1.000001, 1, 1},          // the same, the other way round
      {1.000001, 1.0000012, 1},  // two such prices
      {-0.000001, 0, 2},         // "-0.00000" is not "0.00000"
      {2.5, 2.500001, 1},
      {2.5, 2.50001, 2},
  };
  for (const Case& c : cases) {
    TRepBTestCore m;
    m.SetData(line(7, 1, c.a, 3), 0, c.a, 3, 0, 0, 0, 0, BookAdd, 1);
    m.SetData(line(7, 2, c.b, 3), 0, c.b, 3, 0, 0, 0, 0, BookAdd, 1);
    EXPECT_EQ(m.size(), c.positions) << c.a << " " << c.b;
    const TRecTest* r = m.FindRec01(line(7, 0, c.b, 3), 0, c.b, 3, 0, 0, 0, 0, 1);
    ASSERT_NE(r, nullptr) << c.a << " " << c.b;
    EXPECT_EQ(r->kol1, c.positions == 1 ? 3 : 2) << c.a << " " << c.b;
  }
}

TEST_F(StockMovesList, LinesThatDifferPastTheKeptKeyShareOnePosition) {
  // Long codes and prices push the key past 255 bytes: what differs only
  // after them is one position, as the key text decides.
  TRepBTestCore m;
  const Prihod_2 a = longLine(-1e14 - 1, 1), b = longLine(-1e14 - 2, 2);
  const double p = -1e10;
  ASSERT_EQ(m.GetKey(a, 0, 1, p, p, p, p, p, p).size(), 255);
  ASSERT_EQ(m.GetKey(a, 0, 1, p, p, p, p, p, p), m.GetKey(b, 0, 1, p, p, p, p, p, p));
  m.SetData(a, 0, p, p, p, p, p, p, BookAdd, 1);
  m.SetData(b, 0, p, p, p, p, p, p, BookAdd, 1);
  ASSERT_EQ(m.size(), 1);
  EXPECT_EQ(m.ordered().front()->kol1, 3);
  EXPECT_EQ(m.FindRec01(b, 0, p, p, p, p, p, p, 1), m.ordered().front());
}

TEST_F(StockMovesList, AClearLeavesEveryOtherBatchFoundAndAClearedOneComesBack) {
  // Enough batches for the table to grow several times and for removals
  // inside long runs of it.
  constexpr int kBatches = 3000;
  TRepBTestCore m;
  for (int i = 1; i <= kBatches; ++i) {
    m.SetData(line(i, 1, 1, 2), 0, 1, 2, 0, 0, 0, 0, BookAdd, 2);
    if (i % 3 == 0) m.SetData(line(i, 1, 1, 2), 0, 1, 2, 0, 0, 0, 0, BookSub, 2);
  }
  m.Clear();
  ASSERT_EQ(m.size(), kBatches - kBatches / 3);
  for (int i = 1; i <= kBatches; ++i) {
    const TRecTest* r = m.FindRec01(line(i, 0, 1, 2), 0, 1, 2, 0, 0, 0, 0, 2);
    ASSERT_EQ(r != nullptr, i % 3 != 0) << i;
    ASSERT_EQ(m.FindRec02(card(i, 1, 2), 255) != nullptr, i % 3 != 0) << i;
  }
  for (int i = 3; i <= kBatches; i += 3) m.SetData(line(i, 5, 1, 2), 0, 1, 2, 0, 0, 0, 0, BookAdd, 2);
  ASSERT_EQ(m.size(), kBatches);
  for (int i = 3; i <= kBatches; i += 3) ASSERT_EQ(m.FindRec02(card(i, 1, 2), 2)->kol1, 5) << i;
  EXPECT_EQ(m.FindRec02(card(1, 1, 2), 2)->kol1, 1);
}

TEST_F(StockMovesList, ABookingTakesTheLineNamesWhenTheyChange) {
  const QString longName = QString(100, QChar(0x0416));  // "Ж" x 100
  struct Case {
    QString first, second, want;
  } cases[] = {
      {QStringLiteral("Товар А"), QStringLiteral("Товар Б"), QStringLiteral("Товар Б")},  // same length
      {QStringLiteral("Товар"), QStringLiteral("Товар"), QStringLiteral("Товар")},
      {QStringLiteral("Товар"), QString(), QString()},
      {QStringLiteral("Товар"), longName, longName.left(80)},
      // Texts of eight characters and more, told apart within the first
      // eight, after them or in the last one; letters of 0x80..0xBF
      // ("Ё", "№") and a Latin "A" beside the Cyrillic "А".
      {QStringLiteral("Товар номер 1"), QStringLiteral("Товар номер 2"), QStringLiteral("Товар номер 2")},
      {QStringLiteral("Товар Ёлка 12345"), QStringLiteral("Товар Елка 12345"), QStringLiteral("Товар Елка 12345")},
      {QStringLiteral("Товар Елка 12345"), QStringLiteral("Товар Ёлка 12345"), QStringLiteral("Товар Ёлка 12345")},
      {QStringLiteral("Стул №12 ёлочный"), QStringLiteral("Стул №12 ёлочный"), QStringLiteral("Стул №12 ёлочный")},
      {QStringLiteral("Товар A12345"), QStringLiteral("Товар А12345"), QStringLiteral("Товар А12345")},
      {QStringLiteral("abcdefgh"), QStringLiteral("abcdefgX"), QStringLiteral("abcdefgX")},
      {QStringLiteral("abcdefgh"), QStringLiteral("abcdefgh"), QStringLiteral("abcdefgh")},
      // Told apart in the tail past the whole eights, and a letter of
      // 0x80..0xBF there alone.
      {QStringLiteral("Товар 1234"), QStringLiteral("Товар 1294"), QStringLiteral("Товар 1294")},
      {QStringLiteral("Товар 12345"), QStringLiteral("Товар 12346"), QStringLiteral("Товар 12346")},
      {QStringLiteral("Товар 12Ё"), QStringLiteral("Товар 12Е"), QStringLiteral("Товар 12Е")},
      {QStringLiteral("Товар 12Ё"), QStringLiteral("Товар 12Ё"), QStringLiteral("Товар 12Ё")},
  };
  for (const Case& c : cases) {
    TRepBTestCore m;
    Prihod_2 t = line(4, 1, 1, 2);
    t.setName(c.first);
    t.setName2(c.first);
    t.setName7(QStringLiteral("абв"));
    m.SetData(t, 0, 1, 2, 0, 0, 0, 0, BookAdd, 1);
    t.setName(c.second);
    t.setName2(c.second);
    t.setName7(QStringLiteral("где"));
    m.SetData(t, 0, 1, 2, 0, 0, 0, 0, BookSub, 1);
    const TRecTest& r = *m.ordered().front();
    EXPECT_EQ(r.name, c.want) << c.second.toStdString();
    EXPECT_EQ(r.name2, c.second) << c.second.toStdString();
    EXPECT_EQ(r.name7, QStringLiteral("где"));
  }
}

// A run that keeps its positions' names as bytes makes the positions a
// run with texts makes, each name the bytes of that run's name and every
// text empty: from the opening cards, the invoices pass and lines booked
// one by one, a name changed by a later line, cut at 80 characters.
TEST_F(StockMovesList, APositionKeepsItsNameAsBytesWhereAskedTo) {
  const FileTable& ft = fileTable();
  auto named = [](Prihod_2 t, const QString& name) {
    t.setName(name);
    t.setName2(QStringLiteral("Вид ") + name);
    t.setName5(QStringLiteral("П-5"));
    return t;
  };
  const QString longName = QString(100, QChar(0x0416));  // "Ж" x 100
  Baz c1 = card(5, 1, 2), c2 = card(6, 1, 2);
  c1.setName(QStringLiteral("Стул №12 ёлочный"));
  c1.setName2(QStringLiteral("Стул"));
  c2.setName(longName);
  writeCards(ft.initbaza, ft.initb_kc, {{c1, {{1, 4}, {2, 1}}}, {c2, {{1, 3}}}});
  writeEmptyDocuments();
  const std::vector<Doc> docs = {
      {.h = 1, .lines = {named(line(5, 1, 1, 2), QStringLiteral("Стул")), named(line(7, 2, 1, 2), longName)}},
      {.h = 2, .lines = {named(line(7, 1, 1, 2), QString()), named(line(8, 1, 3, 2), QStringLiteral("Ёлка"))}},
      {.h = 1, .lines = {named(line(8, 1, 3, 2), QStringLiteral("Елка")), named(line(9, 1, 1, 2), QStringLiteral("A"))}},
  };
  writeDocs<Naklad_1>(ft.nz_a, ft.nt_a, docs);
  const Prihod_2 single = named(line(10, 2, 4, 2), QStringLiteral("Товар №10"));
  TDadezRun texts, bytes;
  bytes.NameBytesOnly = true;
  for (TDadezRun* m : {&texts, &bytes}) {
    m->SetOst();
    m->SetNk();
    m->SetData(single, 0, 4, 2, 0, 0, 0, 0, BookAdd, 3);
  }
  const std::vector<StockMoves::NamedPosition> a = texts.namedPositions(), b = bytes.namedPositions();
  ASSERT_EQ(a.size(), b.size());
  ASSERT_EQ(a.size(), 9u);
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(texts.GetKey(*a[i].r), bytes.GetKey(*b[i].r)) << i;
    EXPECT_EQ(a[i].r->kol1, b[i].r->kol1) << i;
    EXPECT_EQ(b[i].name.toByteArray(), cp::toCp1251(a[i].r->name)) << i;
    EXPECT_TRUE(a[i].name.isEmpty()) << i;
    const TRecTest& r = *b[i].r;
    for (const QString* t : {&r.name, &r.name2, &r.name5, &r.name6, &r.name7}) EXPECT_TRUE(t->isEmpty()) << i;
  }
  EXPECT_EQ(a[0].r->name, QStringLiteral("Стул"));  // the card's name, then the line's
  EXPECT_EQ(a[2].r->name, longName.left(80));
  EXPECT_EQ(b[2].name.size(), 80);
}

TEST_F(StockMovesList, TheInvoicesPassBooksAsLinesBookedOneByOne) {
  // The pass looks a document's lines up together and makes their missing
  // positions itself; booked one by one, each goes through the general
  // lookups. Both must leave the same positions, in the same list order.
  auto priced = [](double nn, double kol, double cz, double cen) {
    Prihod_2 t = line(nn, kol, cz, cen);
    t.setName2(QStringLiteral("Вид %1").arg(nn));
    return t;
  };
  // Whole prices at the edge of the key's short form, with integers of
  // full width beside them.
  auto wide = [&](double price) {
    Prihod_2 t = priced(9, 1, price, price);
    t.setPst(-2000000000);
    t.setOrg_code(-2000000000);
    t.setSize_code(-2000000000);
    t.setColor_code(-2000000000);
    t.setLx(price);
    t.setLy(price);
    t.setLz(price);
    return t;
  };
  struct Case {
    const char* what;
    std::vector<Doc> docs;
  } cases[] = {
      {"one batch on three accounts, twice in one document",
       {{.h = 1, .lines = {priced(5, 1, 1, 2), priced(6, 2, 1, 2)}},
        {.h = 2, .lines = {priced(5, 3, 1, 2)}},
        {.h = 3, .lines = {priced(5, 1, 1, 2), priced(6, 1, 1, 2), priced(5, 4, 1, 2)}},
        {.h = 1, .lines = {priced(5, 2, 1, 2)}}}},
      {"a price the key shows as a whole one, before and after it",
       {{.h = 1, .lines = {priced(7, 1, 1.000001, 3), priced(7, 2, 1, 3)}},
        {.h = 1, .lines = {priced(8, 1, 1, 3)}},
        {.h = 1, .lines = {priced(8, 2, 1.000001, 3), priced(8, 4, 2.5, 3), priced(8, 8, 2.500001, 3)}}}},
      {"whole prices about 100000",
       {{.h = 1, .lines = {wide(99999), wide(-99999), wide(100000), wide(123456), priced(9, 1, 123456.75, 1)}},
        {.h = 2, .lines = {wide(99999), wide(100000)}}}},
      {"keys cut at 255 bytes",
       {{.h = 1, .lines = {longLine(-1e14 - 1, 1), longLine(-1e14 - 2, 2)}},
        {.h = 1, .lines = {longLine(-1e14 - 3, 4), priced(7, 1, 1, 2)}}}},
  };
  for (const Case& c : cases) {
    writeDocs<Naklad_1>(fileTable().nz_a, fileTable().nt_a, c.docs);
    TRepBTestCore pass, single;
    pass.SetNk();
    for (const Doc& d : c.docs)
      for (const Prihod_2& t : d.lines)
        single.SetData(t, t.sek(), t.cz(), t.cen(), t.opt(), t.opt2(), t.opt3(), t.opt4(), BookSub, uint8_t(d.h));
    const std::vector<TRecTest*> a = pass.ordered(), b = single.ordered();
    ASSERT_EQ(a.size(), b.size()) << c.what;
    for (size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(pass.GetKey(*a[i]), single.GetKey(*b[i])) << c.what << " " << i;
      EXPECT_EQ(a[i]->kol1, b[i]->kol1) << c.what << " " << i;
      EXPECT_EQ(a[i]->name, b[i]->name) << c.what << " " << i;
      EXPECT_EQ(a[i]->name2, b[i]->name2) << c.what << " " << i;
      EXPECT_EQ(a[i]->zc, b[i]->zc) << c.what << " " << i;
    }
    // The positions are found again by their lines.
    for (const Doc& d : c.docs)
      for (const Prihod_2& t : d.lines)
        EXPECT_EQ(pass.FindRec01(t, t.sek(), t.cz(), t.cen(), 0, 0, 0, 0, uint8_t(d.h)) == nullptr,
                  single.FindRec01(t, t.sek(), t.cz(), t.cen(), 0, 0, 0, 0, uint8_t(d.h)) == nullptr)
            << c.what;
  }
}

}  // namespace
}  // namespace lmw
