// The card-sale journal's view read from the data folder: its rows' order
// and the buyers' rating by hand, one shop however its code's stored bytes
// lie past its length, the same view whether the file is looked at where it
// lies or read, and, where it lies, none of the journal's bytes copied by
// read calls; the rating asks the heap for no block per card.
#include <gtest/gtest.h>

#include <QDate>
#include <cstring>
#include <vector>

#include "exchange/web/cards/DiscountJournal.h"
#include "model/journals/RecordsJournal.h"
#include "platform/fs/MappedFile.h"
#include "platform/fs/SharedAppend.h"
#include "store/FileTable.h"
#include "support/HeapBlocks.h"
#include "support/ProcIo.h"
#include "WindowsTestUtil.h"

namespace lmw::test {
namespace {

TDisSale sale(int id, const QByteArray& shopField, QDate day, int number, double sum) {
  TDisSale r;
  r.setID(id);
  r.setNumber(number);
  std::memcpy(r.data() + TDisSale::code_shopAt, shopField.constData(), size_t(shopField.size()));
  r.setDat(fromQDateTime(QDateTime(day, QTime(10, 0))));
  r.setName(QStringLiteral("Чай"));
  r.setCount(1);
  r.setSum(sum);
  return r;
}

// A short-string field of 1 + 10 bytes: the length byte, then the bytes.
QByteArray field(int len, const char* text) {
  QByteArray f(11, '\0');
  f[0] = char(len);
  std::memcpy(f.data() + 1, text, std::min<size_t>(10, std::strlen(text)));
  return f;
}

class DiscountJournal : public CardsFile {
 protected:
  void write(const std::vector<TDisSale>& rs) {
    QByteArray all;
    for (const TDisSale& r : rs) all.append(reinterpret_cast<const char*>(r.data()), TDisSale::kSize);
    fs::appendShared(fileTable().dissale.path, all, TDisSale::kSize);
  }
  static web::TJournalFilter december() {
    web::TJournalFilter f;
    f.from = fromQDate(QDate(2026, 12, 1));
    f.to = fromQDate(QDate(2027, 1, 1));
    return f;
  }
  // The shop of each row in the view's order, with its card.
  static QStringList rows(const web::TJournalView& v) {
    QStringList out;
    for (const TDisSaleElem& e : v.rows) out << e.Rec.code_shop() + QLatin1Char('|') + QString::number(e.Rec.number());
    return out;
  }
};

// Sales laid out of order by hand. Rows: by date, then shop by its code's
// text, then card, then as they lie in the file. Rating: per card its sales
// summed (the discount by the journal's rule, whole roubles each: 100 and
// 300 at 10 % give 11 + 33), ranked by sum, then count, both descending,
// then card; each item is its card's first sale in the file with the totals.
TEST_F(DiscountJournal, RowsAndRatingInTheirOrderWithTheCardsTotals) {
  const struct {
    const char* shop;
    int day, hour, card, count;
    double sum;
    int proc;
  } sales[] = {
      {"М02", 5, 10, 500, 1, 100, 10},  // id 1
      {"М01", 5, 10, 600, 2, 200, 0},   // id 2
      {"М01", 3, 9, 500, 1, 300, 10},   // id 3
      {"М01", 5, 10, 400, 1, 50, 0},    // id 4
      {"М01", 5, 10, 600, 1, 100, 0},   // id 5: the same date, shop and card as id 2
      {"М03", -1, 10, 700, 1, 999, 0},  // id 6: 30 November, outside the month
      {"М02", 4, 10, 700, 3, 100, 0},   // id 7
      {"М01", 6, 10, 800, 1, 300, 0},   // id 8
      {"М01", 7, 10, 300, 1, 300, 0},   // id 9: ties card 800 on sum and count
  };
  std::vector<TDisSale> rs;
  int id = 0;
  for (const auto& s : sales) {
    const QDate day = s.day < 0 ? QDate(2026, 11, 30) : QDate(2026, 12, s.day);
    TDisSale r = sale(++id, {}, day, s.card, s.sum);
    r.setCode_shop(QString::fromUtf8(s.shop));
    r.setDat(fromQDateTime(QDateTime(day, QTime(s.hour, 0))));
    r.setCount(s.count);
    r.setProc(s.proc);
    rs.push_back(r);
  }
  write(rs);
  const web::TJournalView v = web::LoadJournalView(december(), true);
  std::vector<int> ids;
  for (const TDisSaleElem& e : v.rows) ids.push_back(e.Rec.ID());
  EXPECT_EQ(ids, (std::vector<int>{3, 7, 4, 2, 5, 1, 8, 9}));
  ASSERT_EQ(v.rows.size(), 8u);
  EXPECT_DOUBLE_EQ(v.rows[5].SumSale, 90);  // id 1: 100 less 10 %
  EXPECT_EQ(v.shops, (QStringList{"М01", "М02", "М03"}));
  EXPECT_EQ(v.MaxID, 9);
  const struct {
    int card, firstId;
    const char* shop;
    double count, sum, discount;
  } rating[] = {
      {500, 1, "М02", 2, 400, 44}, {600, 2, "М01", 3, 300, 0}, {300, 9, "М01", 1, 300, 0},
      {800, 8, "М01", 1, 300, 0},  {700, 7, "М02", 3, 100, 0}, {400, 4, "М01", 1, 50, 0},
  };
  ASSERT_EQ(v.rating.size(), std::size(rating));
  for (size_t i = 0; i < std::size(rating); ++i) {
    SCOPED_TRACE(i);
    const TDisSale& r = v.rating[i].Rec;
    EXPECT_EQ(r.number(), rating[i].card);
    EXPECT_EQ(r.ID(), rating[i].firstId);
    EXPECT_EQ(r.code_shop(), QString::fromUtf8(rating[i].shop));
    EXPECT_DOUBLE_EQ(r.count(), rating[i].count);
    EXPECT_DOUBLE_EQ(r.sum(), rating[i].sum);
    EXPECT_DOUBLE_EQ(v.rating[i].SumSale, rating[i].discount);
  }
}

// A month of 3,000 cards asks the heap for about as many blocks as a month
// of 300 cards with as many sales: the rating's lists double as they grow,
// and no card takes a block of its own.
TEST_F(DiscountJournal, TheRatingTakesNoHeapBlockPerCard) {
  constexpr int kSales = 6000;
  std::vector<TDisSale> rs;
  rs.reserve(2 * kSales);
  for (const auto& [month, cards] : {std::pair{11, 300}, std::pair{12, 3000}})
    for (int i = 0; i < kSales; ++i) {
      rs.push_back(sale(int(rs.size()) + 1, {}, QDate(2026, month, 1 + i * 28 / kSales), 10000 + i % cards, 10));
      rs.back().setCode_shop(QStringLiteral("М01"));
    }
  write(rs);
  web::TJournalFilter november = december();
  november.from = fromQDate(QDate(2026, 11, 1));
  november.to = fromQDate(QDate(2026, 12, 1));
  web::LoadJournalView(december(), true);  // the mapping made and kept
  size_t few = 0, many = 0;
  const long fewBlocks = heap::blocksOf([&] { few = web::LoadJournalView(november, true).rating.size(); });
  const long manyBlocks = heap::blocksOf([&] { many = web::LoadJournalView(december(), true).rating.size(); });
  ASSERT_EQ(few, 300u);
  ASSERT_EQ(many, 3000u);
  EXPECT_LT(manyBlocks - fewBlocks, 30) << fewBlocks << " blocks for 300 cards, " << manyBlocks << " for 3000";
}

// Codes of every length around the words a code is compared in (7, 8, 9 and
// 10 bytes with the length byte 8 to 11), each stored once clean and once
// with other bytes behind its text; a length byte past the field's ten
// counts as ten; a shorter code is not a longer one's start.
TEST_F(DiscountJournal, AShopIsItsCodesBytesUpToItsLengthWhateverLiesBehind) {
  const QDate d(2026, 12, 5);
  const struct {
    QByteArray clean, dirty;
  } cases[] = {
      {field(2, "AB"), field(2, "ABxyzuvw12")},
      {field(6, "ABCDEF"), field(6, "ABCDEFzzzz")},
      {field(7, "ABCDEFG"), field(7, "ABCDEFGzzz")},
      {field(8, "ABCDEFGH"), field(8, "ABCDEFGHzz")},
      {field(9, "ABCDEFGHI"), field(9, "ABCDEFGHIz")},
      {field(10, "ABCDEFGHIJ"), field(14, "ABCDEFGHIJ")},
  };
  std::vector<TDisSale> rs;
  int id = 0;
  for (const auto& c : cases)
    for (const QByteArray* f : {&c.clean, &c.dirty}) {
      ++id;
      rs.push_back(sale(id, *f, d, 100 + id, 50));
    }
  write(rs);
  for (const bool refuse : {false, true}) {
    SCOPED_TRACE(refuse ? "read" : "mapped");
    fs::refuseMappings(refuse);
    const web::TJournalView v = web::LoadJournalView(december(), true);
    fs::refuseMappings(false);
    EXPECT_EQ(v.shops, (QStringList{"AB", "ABCDEF", "ABCDEFG", "ABCDEFGH", "ABCDEFGHI", "ABCDEFGHIJ"}));
    // By date, then shop, then card: both sales of each code together.
    EXPECT_EQ(rows(v), (QStringList{"AB|101", "AB|102", "ABCDEF|103", "ABCDEF|104", "ABCDEFG|105", "ABCDEFG|106",
                                    "ABCDEFGH|107", "ABCDEFGH|108", "ABCDEFGHI|109", "ABCDEFGHI|110",
                                    "ABCDEFGHIJ|111", "ABCDEFGHIJ|112"}));
    EXPECT_EQ(v.MaxID, 12);
  }
}

// A year of sales, a month shown: where the file can be mapped the view
// reads it there, and its read calls take next to none of the file's bytes
// (read through the read window they take all of them); both ways give the
// same rows and rating.
TEST_F(DiscountJournal, AMonthsViewLooksAtTheJournalWhereItLiesAndReadsTheSame) {
  ASSERT_GE(bytesReadSoFar(), 0) << "/proc/self/io gives no count of the bytes read";
  constexpr int kSales = 20000;
  std::vector<TDisSale> rs;
  rs.reserve(kSales);
  const QString shops[] = {QStringLiteral("М01"), QStringLiteral("М02"), QStringLiteral("М010")};
  for (int i = 0; i < kSales; ++i) {
    rs.push_back(sale(i + 1, {}, QDate(2026, 1, 1).addDays(i * 365 / kSales), 1000 + i % 97, 10 + i % 50));
    rs.back().setCode_shop(shops[i % 3]);
  }
  write(rs);
  const long long fileBytes = qint64(kSales) * TDisSale::kSize;
  web::LoadJournalView(december(), true);  // the mapping made and kept
  const long long before = bytesReadSoFar();
  const web::TJournalView mapped = web::LoadJournalView(december(), true);
  const long long mappedRead = bytesReadSoFar() - before;
  fs::refuseMappings(true);
  const long long before2 = bytesReadSoFar();
  const web::TJournalView read = web::LoadJournalView(december(), true);
  const long long readRead = bytesReadSoFar() - before2;
  fs::refuseMappings(false);
  EXPECT_LT(mappedRead, fileBytes / 20) << "read calls took " << mappedRead << " of " << fileBytes << " bytes";
  EXPECT_GE(readRead, fileBytes);
  ASSERT_GT(mapped.rows.size(), 1000u);
  EXPECT_EQ(rows(mapped), rows(read));
  EXPECT_EQ(mapped.shops, (QStringList{"М01", "М010", "М02"}));
  ASSERT_EQ(mapped.rating.size(), read.rating.size());
  for (size_t i = 0; i < mapped.rating.size(); ++i) {
    EXPECT_EQ(mapped.rating[i].Rec.number(), read.rating[i].Rec.number());
    EXPECT_DOUBLE_EQ(mapped.rating[i].SumSale, read.rating[i].SumSale);
  }
}

}  // namespace
}  // namespace lmw::test
