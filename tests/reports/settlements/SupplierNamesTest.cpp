// The supplier report's goods rows take the name of the last receipt line
// of their goods (a row no receipt names keeps its card's name, or the name
// of the line that made it), whether the line files are looked at where
// they lie or read; looked at in place, each name is read once, at the end
// of the passes, rather than at each receipt line. The grid of the rows is
// made beside the print, and the print written beside as it is made. The
// opening cards are read where they lie.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "platform/fs/MappedFile.h"
#include "platform/fs/RecordFile.h"
#include "platform/sys/KeptThreads.h"
#include "support/ProcIo.h"
#include "base/text/CodePage.h"
#include "reports/ReportsFixture.h"
#include "reports/framework/RepConditions.h"
#include "reports/settlements/debts/RepPst.h"
#include "service/InitBaz.h"
#include "store/FileTable.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"

namespace lmw {
namespace {

constexpr int kPst = 7;

struct Line {
  int nn;
  const char* name;
};

// Cards 1..3 of the supplier with stock on account 0; receipts from it and
// one invoice, all in March 2024 (the period), each document's lines as
// given.
void writeStore(const std::vector<std::vector<Line>>& receipts, const std::vector<Line>& invoice) {
  Globals& g = globals();
  g.KSMax = 0;
  g.DivPost = true;
  g.ZakCenRep = true;
  QDir().mkpath(g.DirBase + QStringLiteral("/dat"));
  AssignFileNames();
  const FileTable& ft = fileTable();
  fs::RecordFile b(ft.initbaza.path, Baz::kSize), k(ft.initb_kc.path, Kcc::kSize);
  b.rewrite();
  k.rewrite();
  for (int n = 0; n < 3; ++n) {
    Baz c;
    c.setModel(n + 1);
    c.setPs(kPst);
    c.setZ_c(10);
    c.setP_c(15);
    c.setUk(n);
    c.setName(QStringLiteral("Карточка %1").arg(n + 1));
    b.writeMany(n, 1, &c);
    Kcc s;
    s.setKol(2);
    k.writeMany(n, 1, &s);
  }
  auto documents = [](const QString& zPath, const QString& tPath, int headSize, const std::vector<std::vector<Line>>& docs,
                      auto head) {
    fs::RecordFile z(zPath, headSize), t(tPath, Prihod_2::kSize);
    z.rewrite();
    t.rewrite();
    qint64 bp = 0;
    for (size_t d = 0; d < docs.size(); ++d) {
      std::vector<Prihod_2> lines(docs[d].size() + 1);  // the placeholder record first
      for (size_t l = 0; l < docs[d].size(); ++l) {
        Prihod_2& x = lines[l + 1];
        x.setNn(docs[d][l].nn);
        x.setKol(1);
        x.setCz(10);
        x.setCen(15);
        x.setCzg(15);
        x.setPst(kPst);
        x.setName(QString::fromUtf8(docs[d][l].name));
      }
      t.writeMany(bp, qint64(lines.size()), lines.data());
      head(z, int(d), bp, bp + qint64(docs[d].size()));
      bp += qint64(lines.size());
    }
  };
  documents(ft.pz_a.path, ft.pt_a.path, Prihod_1::kSize, receipts, [](fs::RecordFile& z, int d, qint64 bp, qint64 ep) {
    Prihod_1 h;
    h.setN(d + 1), h.setF1(true), h.setF2(true), h.setK_p(kPst), h.setKurs(1);
    h.setD(uint8_t(d + 2)), h.setM(3), h.setG(24);
    h.setBp(int32_t(bp)), h.setEp(int32_t(ep));
    z.writeMany(d, 1, &h);
  });
  documents(ft.nz_a.path, ft.nt_a.path, Naklad_1::kSize, {invoice}, [](fs::RecordFile& z, int d, qint64 bp, qint64 ep) {
    Naklad_1 h;
    h.setN(d + 1), h.setF1(true), h.setF2(true), h.setKod(1001), h.setKurs(1);
    h.setD(20), h.setM(3), h.setG(24);
    h.setBp(int32_t(bp)), h.setEp(int32_t(ep));
    z.writeMany(d, 1, &h);
  });
  for (const QString& p : {ft.az_a.path, ft.at_a.path, ft.balans.path}) {
    QFile f(p);
    f.open(QIODevice::WriteOnly);
  }
  TParamRec& p = reports::ParamRec();
  p.db = 1, p.mb = 3, p.gb = 24, p.de = 1, p.me = 4, p.ge = 24;
}

std::map<int, QString> namesByCode(const std::vector<TRepObVedDCD>& rows) {
  std::map<int, QString> m;
  for (const TRepObVedDCD& r : rows) m[int(r.nn)] = r.name;
  return m;
}

// Goods 1 received three times under three names, goods 2 once; goods 3
// only on its card; goods 4 (no card) shipped first, then never received;
// goods 5 (no card) received twice in one receipt.
const std::vector<std::vector<Line>> kReceipts = {
    {{1, "Первое имя"}, {2, "Чай"}},
    {{1, "Второе имя"}, {5, "Сок"}, {5, "Сок яблочный"}},
    {{1, "Третье имя"}},
};
const std::vector<Line> kInvoice = {{4, "Из накладной"}, {1, "Имя в накладной"}, {2, "Чай в накладной"}};

TEST(SupplierNames, ARowTakesTheNameOfItsLastReceiptReadOnceWhereTheLinesLie) {
  test::ReportEnv env;
  writeStore(kReceipts, kInvoice);
  const std::map<int, QString> byHand = {
      {1, QStringLiteral("Третье имя")},   {2, QStringLiteral("Чай")},          {3, QStringLiteral("Карточка 3")},
      {4, QStringLiteral("Из накладной")}, {5, QStringLiteral("Сок яблочный")},
  };
  // Read: a name at each of the 6 receipt lines, again for the line that
  // made row 5, and for the one that made row 4. In place: once for each
  // of the 4 rows a line names.
  const struct {
    bool mapped;
    long long reads;
  } ways[] = {{true, 4}, {false, 8}};
  for (const auto& w : ways) {
    fs::refuseMappings(!w.mapped);
    const long long before = reports::pstNamesRead();
    reports::TRepPst r;
    r.Pst = kPst;
    const bool ok = r.Work();
    const long long reads = reports::pstNamesRead() - before;
    fs::refuseMappings(false);
    ASSERT_TRUE(ok);
    EXPECT_EQ(namesByCode(r.StGRep), byHand) << "mapped " << w.mapped;
    EXPECT_EQ(reads, w.reads) << "mapped " << w.mapped;
  }
}

// The report with prices names its rows the same way; with one price a
// goods item here, its rows are those above.
TEST(SupplierNames, TheReportWithPricesNamesItsRowsAlikeEitherWay) {
  test::ReportEnv env;
  writeStore(kReceipts, kInvoice);
  std::map<int, QString> got[2];
  for (int mapped = 0; mapped < 2; ++mapped) {
    fs::refuseMappings(mapped == 0);
    reports::TRepPstDC r;
    r.Pst = kPst;
    const bool ok = r.Work();
    fs::refuseMappings(false);
    ASSERT_TRUE(ok);
    got[mapped] = namesByCode(r.StGRep);
  }
  EXPECT_EQ(got[1].at(1), QStringLiteral("Третье имя"));
  EXPECT_EQ(got[1].at(4), QStringLiteral("Из накладной"));
  EXPECT_EQ(got[0], got[1]);
}

// A row of a whole goods code is found by the code itself, with no hash a
// line; a code outside the table's range (negative, too large) is found
// through the hashed index. Either way a code's lines add into one row.
TEST(SupplierNames, RowsOfWholeCodesAreFoundWithoutHashingTheirLines) {
  test::ReportEnv env;
  writeStore({{{1, "А"}, {0, "Б"}, {-3, "В"}, {5000000, "Г"}}, {{5000000, "Г"}, {-3, "В"}, {0, "Б"}, {1, "А"}}},
             {{5000000, "Г"}, {2, "Д"}});
  const long long before = reports::pstKeysHashed();
  reports::TRepPst r;
  r.Pst = kPst;
  ASSERT_TRUE(r.Work());
  // The three cards and the codes 0, 1 and 2 by their slots; the five
  // lines of -3 and 5000000 hashed.
  EXPECT_EQ(reports::pstKeysHashed() - before, 5);
  std::map<int, std::pair<double, double>> got;  // received, shipped
  for (const TRepObVedDCD& row : r.StGRep) {
    EXPECT_FALSE(got.count(int(row.nn))) << "a second row of " << row.nn;
    got[int(row.nn)] = {row.pk, row.rk};
  }
  const std::map<int, std::pair<double, double>> byHand = {
      {-3, {2, 0}}, {0, {2, 0}}, {1, {2, 0}}, {2, {0, 1}}, {3, {0, 0}}, {5000000, {2, 1}}};
  EXPECT_EQ(got, byHand);
}

// A document's rows are found in the walk over its lines that reads their
// keys where the keys are whole codes (one walk, then the adding, with no
// keys kept aside a line); a document with a hashed key, and every one of
// the report with prices, takes a second walk to find the rows once their
// index slots have come, its lines' keys kept meanwhile.
TEST(SupplierNames, RowsOfWholeCodesAreFoundInTheWalkThatReadsTheirKeys) {
  const std::vector<std::vector<Line>> hashedReceipts = {{{1, "А"}, {-3, "В"}}, {{5000000, "Г"}, {2, "Д"}}};
  const struct {
    bool prices;
    bool hashed;
    long long walks;  // 3 receipts and an invoice, or 2 and an invoice
    long long keysKept;
  } cases[] = {{false, false, 4, 0}, {false, true, 2 + 2 + 1, 2 + 2}, {true, false, 8, 2 + 3 + 1 + 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "prices " << c.prices << " hashed " << c.hashed);
    test::ReportEnv env;
    if (c.hashed) writeStore(hashedReceipts, {{1, "Е"}, {2, "Д"}});
    else writeStore(kReceipts, kInvoice);
    const long long before = reports::pstLineWalks(), keptBefore = reports::pstKeysKept();
    std::unique_ptr<reports::TRepPst> r;
    if (c.prices) r = std::make_unique<reports::TRepPstDC>();
    else r = std::make_unique<reports::TRepPst>();
    r->Pst = kPst;
    ASSERT_TRUE(r->Work());
    EXPECT_EQ(reports::pstLineWalks() - before, c.walks);
    EXPECT_EQ(reports::pstKeysKept() - keptBefore, c.keysKept);
    if (!c.hashed && !c.prices) {
      std::map<int, double> received;
      for (const TRepObVedDCD& row : r->StGRep) received[int(row.nn)] = row.pk;
      EXPECT_EQ(received, (std::map<int, double>{{1, 3}, {2, 1}, {3, 0}, {4, 0}, {5, 2}}));
    }
  }
}

// The opening stock by goods comes from the cards where they lie when they
// are in code order and mapped, none loaded into the collection; out of
// order, or read, the collection is loaded; the figures are the same: of a
// code's cards of the supplier, each with its records. A row takes none of
// the card's texts but its name.
TEST(SupplierNames, TheOpeningStockIsReadFromTheCardsWhereTheyLie) {
  struct Card {
    int nn, ps;
    int kol;  // on account 0, at purchase price 10
  };
  const std::vector<Card> inOrder = {{1, kPst, 1}, {2, kPst, 2}, {2, kPst + 1, 4}, {2, kPst, 8}, {3, kPst, 16}};
  const std::map<int, std::pair<double, double>> byHand = {{1, {1, 10}}, {2, {10, 100}}, {3, {16, 160}}};
  const struct {
    bool reversed, mapped;
    long long loaded;
  } cases[] = {{false, true, 0}, {true, true, 5}, {false, false, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "reversed " << c.reversed << " mapped " << c.mapped);
    test::ReportEnv env;
    writeStore(kReceipts, kInvoice);
    std::vector<Card> cards = inOrder;
    if (c.reversed) std::reverse(cards.begin(), cards.end());
    const FileTable& ft = fileTable();
    fs::RecordFile b(ft.initbaza.path, Baz::kSize), k(ft.initb_kc.path, Kcc::kSize);
    b.rewrite();
    k.rewrite();
    for (size_t i = 0; i < cards.size(); ++i) {
      Baz x;
      x.setModel(cards[i].nn), x.setPs(cards[i].ps), x.setZ_c(10), x.setP_c(15), x.setUk(int32_t(i));
      x.setName(QStringLiteral("Карточка"));
      x.setName5(QStringLiteral("Цвет")), x.setName7(QStringLiteral("Размер")), x.setName8(QStringLiteral("Артикул"));
      b.writeMany(qint64(i), 1, &x);
      Kcc s;
      s.setKol(cards[i].kol);
      k.writeMany(qint64(i), 1, &s);
    }
    b.close(), k.close();
    fs::refuseMappings(!c.mapped);
    const long long before = openingCardsLoaded();
    reports::TRepPst r;
    r.Pst = kPst;
    const bool ok = r.Work();
    const long long loaded = openingCardsLoaded() - before;
    fs::refuseMappings(false);
    ASSERT_TRUE(ok);
    EXPECT_EQ(loaded, c.loaded);
    std::map<int, std::pair<double, double>> got;
    for (const TRepObVedDCD& row : r.StGRep) {
      if (row.ok != 0) got[int(row.nn)] = {row.ok, row.ozs};
      // The report shows no other text of a card: none is decoded.
      EXPECT_TRUE(row.name5.isEmpty() && row.name7.isEmpty() && row.name8.isEmpty()) << row.nn;
    }
    EXPECT_EQ(got, byHand);
  }
}

// The grid is made on another thread than the run's, and is the grid the
// rows give when made alone.
struct GridProbe : reports::TRepPst {
  std::thread::id gridThread;
  void VideoGrid() override {
    gridThread = std::this_thread::get_id();
    TRepPst::VideoGrid();
  }
};

TEST(SupplierNames, TheGridIsMadeBesideThePrint) {
  test::ReportEnv env;
  writeStore(kReceipts, kInvoice);
  GridProbe r;
  r.Pst = kPst;
  ASSERT_TRUE(r.Work());
  EXPECT_NE(r.gridThread, std::this_thread::get_id());
  const QStringList beside = r.StGrid.texts;
  ASSERT_EQ(r.StGrid.rows, 6);
  r.VideoGrid();
  EXPECT_EQ(r.StGrid.texts, beside);
  // By name: Из накладной, Карточка 3, Сок яблочный, Третье имя, Чай.
  EXPECT_EQ(r.StGrid.cell(1, 4), QStringLiteral("Третье имя "));
}

// The print's blocks are written by the run's own thread as its goods lines
// are made, each line encoded as it is made, each block while its bytes are
// in that core's cache (a kept thread wrote them no sooner): the run's
// thread writes the whole file, which holds the lines the window shows, in
// order, in the print's code page.
TEST(SupplierNames, ThePrintIsWrittenByTheRunAsItsLinesAreMade) {
  std::vector<Line> many;
  for (int nn = 1; nn <= 4000; ++nn) many.push_back({nn, "Товар с длинным именем"});
  for (bool prices : {false, true}) {
    SCOPED_TRACE(testing::Message() << "prices " << prices);
    test::ReportEnv env;
    writeStore({many}, kInvoice);
    // A block handed to a kept thread would be written there, not taken back.
    const sys::PartsKeepToTheirThreads onTheirThreads;
    std::unique_ptr<reports::TRepPst> r;
    if (prices) r = std::make_unique<reports::TRepPstDC>();
    else r = std::make_unique<reports::TRepPst>();
    r->Pst = kPst;
    const long long before = test::threadBytesWrittenSoFar();
    ASSERT_GE(before, 0) << "/proc/thread-self/io gives no count of the bytes written";
    ASSERT_TRUE(r->Work());
    const long long byCaller = test::threadBytesWrittenSoFar() - before;
    QFile f(globals().DirTemp + QLatin1Char('/') + r->PrintFN);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray file = f.readAll();
    QByteArray shown;
    for (const QString& l : r->MemoPrint) shown += cp::toCp1251(l) + "\r\n";
    EXPECT_EQ(file, shown);
    ASSERT_GT(file.size(), qsizetype(1) << 19) << "the print fills several blocks";
    EXPECT_GE(byCaller, file.size()) << "the print written beside the run";
  }
}

// The documents run by date, then kind (receipts before invoices), then
// number; two of one key keep the order of their passes. They are ordered
// without comparing them one with another.
TEST(SupplierNames, TheDocumentsRunByDateKindAndNumber) {
  test::ReportEnv env;
  // Receipts of 2, 3 and 1 lines, and the invoice of 3 lines on the 20th.
  writeStore(kReceipts, kInvoice);
  const struct {
    int day, number;
  } heads[] = {{20, 5}, {9, 7}, {20, 5}};
  fs::RecordFile z(fileTable().pz_a.path, Prihod_1::kSize);
  z.open(fs::RecordFile::ReadWrite);
  for (int d = 0; d < 3; ++d) {
    Prihod_1 h;
    z.readMany(d, 1, &h);
    h.setD(uint8_t(heads[d].day)), h.setN(heads[d].number);
    z.writeMany(d, 1, &h);
  }
  z.close();
  // The invoice goes back to the supplier, on the 9th.
  fs::RecordFile n(fileTable().nz_a.path, Naklad_1::kSize);
  n.open(fs::RecordFile::ReadWrite);
  Naklad_1 back;
  n.readMany(0, 1, &back);
  back.setKod(kPst), back.setD(9), back.setN(3);
  n.writeMany(0, 1, &back);
  n.close();
  const long long before = reports::pstDocumentsCompared();
  reports::TRepPst r;
  r.Pst = kPst;
  ASSERT_TRUE(r.Work());
  EXPECT_EQ(reports::pstDocumentsCompared() - before, 0);
  struct Got {
    int day, kind, number;
    double sum;
    bool operator==(const Got&) const = default;
  };
  std::vector<Got> got;
  for (const TPstRep& d : r.StGListDoc) got.push_back({toQDate(d.Dat).day(), d.DType, d.DNom, d.Sum});
  ASSERT_EQ(got.size(), 4u);
  // The receipts' sums are of their lines at 10 a line, the two of number
  // 5 in their files' order; the invoice's of its 3 lines at 15.
  const std::vector<Got> byHand = {{9, 1, 7, 30}, {9, 2, 3, 45}, {20, 1, 5, 20}, {20, 1, 5, 10}};
  EXPECT_EQ(got, byHand);
}

// The print's sections as the switches choose them, in their order (the
// goods and money sections are made side by side), the grid shown with the
// goods section alone.
TEST(SupplierNames, ThePrintsSectionsFollowTheSwitches) {
  test::ReportEnv env;
  writeStore(kReceipts, kInvoice);
  const QString heads[] = {QStringLiteral(" Обороты и остатки по товарам"), QStringLiteral(" Обороты и остатки по деньгам"),
                           QStringLiteral(" Итоговый расчет")};
  for (int mask = 0; mask < 8; ++mask) {
    reports::TRepPst r;
    r.Pst = kPst;
    r.CBoxTv = mask & 1, r.CBoxAc = mask & 2, r.CBoxItog = mask & 4;
    ASSERT_TRUE(r.Work());
    EXPECT_EQ(r.GridShown, bool(mask & 1)) << mask;
    qsizetype last = -1;
    for (int k = 0; k < 3; ++k) {
      qsizetype at = -1;
      for (qsizetype i = 0; i < r.MemoPrint.size() && at < 0; ++i)
        if (r.MemoPrint[i].startsWith(heads[k])) at = i;
      EXPECT_EQ(at >= 0, bool(mask & (1 << k))) << mask << " section " << k;
      if (at >= 0) {
        EXPECT_GT(at, last) << mask << " section " << k;
      }
      if (at >= 0) last = at;
    }
    // The goods section lists the rows by their names.
    if (mask & 1) {
      EXPECT_TRUE(r.MemoPrint.join(QLatin1Char('\n')).contains(QStringLiteral("Третье имя")));
    }
  }
}

}  // namespace
}  // namespace lmw
