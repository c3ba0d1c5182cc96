// The order of the selection's rows against a plain stable sort by the
// row comparison: names compared as their Windows-1251 bytes (where "№"
// comes before the letters and a character the page lacks is "?"), a name
// that begins another, equal rows in the order they were read, in each
// grouping and order of the window. The grid's amounts and quantities as
// worked out by hand: halves of a cent away from nought, nought, a figure
// just under a half, a large amount.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <tuple>
#include <vector>

#include "base/Dates.h"
#include "base/text/CodePage.h"
#include "reports/framework/RepConditions.h"
#include "store/records/RecordsDocs.h"
#include "reports/sales/selections/SelectSale.h"

namespace lmw {
namespace selsale_order_test {

using namespace reports;

struct Sorting : TSelectSale {
  using TSelectSale::sortRows;
  using TSelectSale::fillBeside_;
};

// Names that share their first sixteen bytes and differ past them, or
// begin each other there, too.
const char16_t* const kGoods[] = {u"Мыло", u"Мыло детское", u"№5 духи", u"ёлка", u"Ёлка", u"Яблоко", u"яблоко",
                                  u"zebra", u"☺ смайл", u"? смайл", u"", u"Елка", u"Мыло детское с ромашкой",
                                  u"Мыло детское с лавандой", u"Мыло детское с ромашкой 2", u"Мыло детское с"};
const char16_t* const kClients[] = {u"ИВАНОВ", u"Иванов", u"№1 магазин", u"", u"ООО ☺", u"ООО ?", u"Андреев"};

TEST(SelectSaleOrder, SortedRowsAreTheStableSortOfTheComparison) {
  struct Mode {
    const char* what;
    bool sortKl, groupKl, groupGK;
  };
  const Mode modes[] = {{"by document", false, false, false},
                        {"by client and document", true, false, false},
                        {"grouped by clients", false, true, false},
                        {"grouped by client groups", false, false, true}};
  // A few hundred rows, and enough to be sorted in parts at once; the rows
  // each of a document drawn anew, or read as documents are, a document's
  // lines one after another (the same document met again later, too).
  // Or the documents stored in their order already, their lines not.
  struct Case {
    int count;
    Mode m;
    bool asRead, inOrder;
  };
  std::vector<Case> cases;
  for (const int count : {400, 9001})
    for (const bool asRead : {false, true})
      for (const Mode& m : modes) cases.push_back({count, m, asRead, false});
  for (const Mode& m : modes) cases.push_back({9001, m, true, true});
  for (const auto& [count, m, asRead, inOrder] : cases) {
    SCOPED_TRACE(m.what);
    SCOPED_TRACE(count);
    SCOPED_TRACE(asRead ? "read as documents" : "each row a document of its own");
    SCOPED_TRACE(inOrder ? "documents in order" : "documents in no order");
    Sorting s;
    s.C.CBoxSortKl = m.sortKl, s.C.CBoxGroupKl = m.groupKl, s.C.CBoxGroupGK = m.groupGK;
    uint32_t seed = 11;
    auto pick = [&](uint32_t n) {
      seed = seed * 1103515245u + 12345u;
      return (seed >> 8) % n;
    };
    for (int i = 0; i < count; ++i) {
      TSelSaleRow r;
      r.Oper = i;  // where it was read
      if (asRead && i > 0 && pick(20) != 0) {
        const TSelSaleRow& last = s.StGRep.back();
        r.N = last.N, r.Dat = last.Dat, r.Kod = last.Kod, r.NameKl = last.NameKl;
        r.RecT.setName(QString::fromUtf16(kGoods[pick(std::size(kGoods))]));
        s.StGRep.push_back(r);
        continue;
      }
      r.N = int32_t(pick(4));
      r.Dat = 45000 + pick(3);
      r.Kod = 1001 + int32_t(pick(std::size(kClients)));
      // One document's lines share their client's name, as the reader
      // makes them; other rows of the same client have a copy of their own.
      r.NameKl = i > 0 && pick(2) ? s.StGRep.back().NameKl
                                  : QString::fromUtf16(kClients[pick(std::size(kClients))]);
      r.RecT.setName(QString::fromUtf16(kGoods[pick(std::size(kGoods))]));
      s.StGRep.push_back(r);
    }
    if (inOrder) {
      // By what comes before the goods name: the client's name in the
      // page's bytes, the date and number.
      const bool byClient = m.sortKl || m.groupKl || m.groupGK, byDocument = !m.groupKl && !m.groupGK;
      auto part = [&](const TSelSaleRow& r) {
        return std::tuple(byClient ? cp::toCp1251(r.NameKl) : QByteArray(), byDocument ? r.Dat : 0,
                          byDocument ? r.N : 0);
      };
      std::stable_sort(s.StGRep.begin(), s.StGRep.end(),
                       [&](const TSelSaleRow& a, const TSelSaleRow& b) { return part(a) < part(b); });
      for (size_t i = 0; i < s.StGRep.size(); ++i) s.StGRep[i].Oper = int(i);
    }
    std::vector<TSelSaleRow> want = s.StGRep;
    std::stable_sort(want.begin(), want.end(),
                     [&](const TSelSaleRow& a, const TSelSaleRow& b) { return s.StGRepCompXE(a, b); });
    s.sortRows();
    ASSERT_EQ(s.StGRep.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) ASSERT_EQ(s.StGRep[i].Oper, want[i].Oper) << i;
  }
}

// A document's part of its rows is the one the row of its header alone
// takes: the notes, " // " and the second notes (each at most its field's
// room, 20 and 40 bytes, longer ones cut by the record), the date and
// number of the period's start where grouped.
TEST(SelectSaleOrder, ADocumentsPartOfItsRowsIsItsHeadersRow) {
  struct Heads : TSelectSale {
    using TSelectSale::headRow_;
    using TSelectSale::holdHead;
  };
  struct Notes {
    std::u16string prim, prim2;
  };
  const Notes notes[] = {{u"", u""},
                         {u"заказ", u""},
                         {u"", u"доставка №5"},
                         {std::u16string(20, u'ж'), std::u16string(40, u'q')},
                         {std::u16string(25, u'a'), std::u16string(45, u'b')},
                         {u"Ёж\u0001", u"☺"}};
  const TParamRec saved = ParamRec();
  ParamRec().db = 1, ParamRec().mb = 2, ParamRec().gb = 24;
  for (const bool grouped : {false, true}) {
    for (const Notes& nt : notes) {
      SCOPED_TRACE(QString::fromStdU16String(nt.prim + u"|" + nt.prim2).toStdString());
      Naklad_1 h;
      h.setN(321), h.setD(9), h.setM(3), h.setG(24), h.setKod(1005), h.setOper(7);
      h.setPrim(QString::fromStdU16String(nt.prim));
      h.setPrim2(QString::fromStdU16String(nt.prim2));
      Heads s;
      s.C.CBoxGroupKl = grouped;
      s.holdHead(h);
      Naklad_1 asGrouped = h;
      if (grouped) asGrouped.setN(0), asGrouped.setD(1), asGrouped.setM(2), asGrouped.setG(24);
      const TSelSaleRow want = TSelSaleRow::Create(asGrouped, Prihod_2());
      const TSelSaleRow& got = s.headRow_;
      EXPECT_EQ(got.Prim, want.Prim);
      EXPECT_LE(got.Prim.size(), 64);
      EXPECT_EQ(got.N, want.N);
      EXPECT_EQ(got.Dat, want.Dat);
      EXPECT_EQ(got.Kod, want.Kod);
      EXPECT_EQ(got.Oper, want.Oper);
      EXPECT_EQ(got.NameKl, want.NameKl);
    }
  }
  ParamRec() = saved;
}

// A name past the "№" and the letters: the bytes order, not the characters'.
TEST(SelectSaleOrder, NamesInTheCodePagesOrder) {
  Sorting s;
  for (const char16_t* n : {u"Яблоко", u"№5", u"Apple", u"ёлка", u"Ёлка"}) {
    TSelSaleRow r;
    r.RecT.setName(QString::fromUtf16(n));
    s.StGRep.push_back(r);
  }
  s.sortRows();
  QStringList got;
  for (const auto& r : s.StGRep) got << r.RecT.name().trimmed();
  EXPECT_EQ(got.join(QLatin1Char('|')).toStdString(), "Apple|Ёлка|ёлка|№5|Яблоко");
}

TEST(SelectSaleGrid, AmountsAndQuantitiesOfTheLines) {
  struct Line {
    double kol, czg;
    const char *kolCell, *price, *sum, *packs;
  };
  // Packs of 4: the pack price is four prices.
  const Line lines[] = {
      {1, 2.125, "1", "2.13", "2.13", "8.50"},          // a tie in cents
      {2, 0.375, "2", "0.38", "0.75", "1.50"},
      {-1, 2.125, "-1", "2.13", "-2.13", "8.50"},       // a return
      {1, 1.005, "1", "1.00", "1.00", "4.02"},          // just under the half
      {1.5, 0.1 + 0.2, "1.50", "0.30", "0.45", "1.20"},
      {0, 3, "-", "3.00", "0.00", "12.00"},
      {1, 1e15, "1", "1000000000000000.00", "1000000000000000.00", "4000000000000000.00"},
      {1, -0.625, "1", "-0.63", "-0.63", "-2.50"},  // a tie below nought
      {3, 12345678.375, "3", "12345678.38", "37037035.13", "49382713.50"},
      {-1, 0, "-1", "0.00", "0.00", "0.00"},  // a return at no price: no sign on nought
  };
  Sorting s;
  for (const Line& l : lines) {
    TSelSaleRow r;
    r.N = 1;
    r.RecT.setName(QStringLiteral("Товар"));
    r.RecT.setKol(l.kol);
    r.RecT.setCzg(l.czg);
    r.RecT.setKmp(4);
    s.StGRep.push_back(r);
  }
  s.PrintGrid();
  // The title row, the document's row, then its lines.
  ASSERT_EQ(s.StGrid.rows, 1 + 1 + int(std::size(lines)) + 2);
  for (size_t i = 0; i < std::size(lines); ++i) {
    SCOPED_TRACE(i);
    const int r = 2 + int(i);
    EXPECT_EQ(s.StGrid.cell(1, r).toStdString(), "Товар");
    EXPECT_EQ(s.StGrid.cell(2, r).toStdString(), lines[i].kolCell);
    EXPECT_EQ(s.StGrid.cell(3, r).toStdString(), lines[i].price);
    EXPECT_EQ(s.StGrid.cell(4, r).toStdString(), lines[i].sum);
    EXPECT_EQ(s.StGrid.cell(8, r).toStdString(), lines[i].packs);
  }
  // 2.125 + 0.75 - 2.125 + 1.005 + 0.45 + 1e15 - 0.625 + 37037035.125 - 0.
  EXPECT_EQ(s.StGrid.cell(1, s.StGrid.rows - 2).toStdString(), "Итого по документу :");
  EXPECT_EQ(s.StGrid.cell(4, s.StGrid.rows - 1).toStdString(), "1000000037037036.75");
}

// Blocks of one to five lines, filled in parts at once or on one
// thread: each block's title, lines and total where the grid keeps them,
// and the same grid both ways, merged or not.
TEST(SelectSaleGrid, BlocksFilledInPartsLieWhereTheyWouldInOne) {
  const int sizes[] = {1, 3, 5, 1, 2, 4, 1};
  for (const bool merged : {false, true}) {
    SCOPED_TRACE(merged);
    Sorting s;
    int lines = 0;
    for (size_t d = 0; d < std::size(sizes); ++d)
      for (int k = 0; k < sizes[d]; ++k) {
        TSelSaleRow r;
        r.N = int32_t(d + 1), r.Kod = int32_t(1001 + d);
        r.NameKl = QStringLiteral("Клиент %1").arg(d);
        r.RecT.setName(QStringLiteral("Товар %1").arg(lines));
        r.RecT.setKol(k + 1);
        r.RecT.setCzg(0.5 * (lines + 1));
        r.IKol = k + 1, r.ISum = 0.5 * (lines + 1);
        s.StGRep.push_back(r);
        ++lines;
      }
    auto grid = [&](bool beside) {
      s.fillBeside_ = beside;
      merged ? s.PrintGridT() : s.PrintGrid();
      s.fillBeside_ = false;
      return s.StGrid.texts;
    };
    const QStringList one = grid(false), two = grid(true);
    EXPECT_EQ(one, two);
    // Title, then each block's title, lines and total, then the grand total.
    ASSERT_EQ(s.StGrid.rows, 1 + lines + 2 * int(std::size(sizes)) + 1);
    const int sumCol = merged ? 3 : 4;
    int r = 1, line = 0;
    for (size_t d = 0; d < std::size(sizes); ++d) {
      EXPECT_TRUE(s.StGrid.cell(1, r).startsWith(merged ? QStringLiteral("*** Клиент ") : QStringLiteral("*** Нак. N ")))
          << r;
      double sum = 0;
      for (int k = 0; k < sizes[d]; ++k, ++line) {
        EXPECT_EQ(s.StGrid.cell(1, r + 1 + k), QStringLiteral("Товар %1").arg(line));
        sum += merged ? 0.5 * (line + 1) : (k + 1) * 0.5 * (line + 1);
      }
      r += sizes[d] + 1;
      EXPECT_EQ(s.StGrid.cell(sumCol, r), QString::number(sum, 'f', 2)) << d;
      ++r;
    }
    // 0.5 * (1 + ... + 17) = 76.5 merged; by line 174 (the sum of each
    // line's quantity times its price, worked out apart).
    EXPECT_EQ(s.StGrid.cell(sumCol, r), merged ? QStringLiteral("76.50") : QStringLiteral("174.00"));
  }
}

// A block's title: the document's number (one below nought too), date,
// trimmed client name and notes, or the client's trimmed name and code;
// each made at once in a text of its length, not grown piece by piece
// (which left room to spare behind every title of a year's documents).
TEST(SelectSaleGrid, ABlockTitleIsItsPiecesInATextOfItsLength) {
  struct Doc {
    int32_t n, kod;
    const char16_t *client, *notes;
    const char *docTitle, *clientTitle;
  };
  const Doc docs[] = {
      {123456, 1001, u"  ООО Ромашка ", u"к оплате", "*** Нак. N 123456 от 05.03.24 ООО Ромашка к оплате",
       "*** ООО Ромашка /1001/"},
      {-7, -12, u"Иванов", u"", "*** Нак. N -7 от 05.03.24 Иванов ", "*** Иванов /-12/"},
      {2147483647, 0, u"", u"", "*** Нак. N 2147483647 от 05.03.24  ", "***  /0/"},
  };
  for (const bool merged : {false, true}) {
    SCOPED_TRACE(merged);
    Sorting s;
    for (const Doc& d : docs) {
      TSelSaleRow r;
      r.N = d.n, r.Kod = d.kod, r.Dat = EncodeDateSafe(5, 3, 2024);
      r.NameKl = QString::fromUtf16(d.client), r.Prim = QString::fromUtf16(d.notes);
      r.RecT.setName(QStringLiteral("Товар"));
      r.RecT.setKol(1);
      r.IKol = 1;
      s.StGRep.push_back(r);
    }
    merged ? s.PrintGridT() : s.PrintGrid();
    for (size_t i = 0; i < std::size(docs); ++i) {
      SCOPED_TRACE(i);
      const QString& title = s.StGrid.cell(1, 1 + 3 * int(i));
      EXPECT_EQ(title.toStdString(), merged ? docs[i].clientTitle : docs[i].docTitle);
      EXPECT_EQ(title.capacity(), title.size());
    }
  }
}

}  // namespace selsale_order_test
}  // namespace lmw
