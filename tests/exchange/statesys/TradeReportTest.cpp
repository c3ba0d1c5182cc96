// The alcohol trade report on a file store made by the test: batches summed
// by goods, receipt date and price, receipt numbers from receipts of the
// chosen types whatever their date, the order and the text; the window from
// its menu row.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QPointer>

#include "base/Dates.h"
#include "base/NumberText.h"
#include "base/text/CodePage.h"
#include "base/dates/DateTime.h"
#include "docs/DocsFixture.h"
#include "exchange/statesys/StateSysStorage.h"
#include "exchange/statesys/alco/TradeReport.h"
#include "exchange/statesys/ui/FormRepAlco.h"
#include "exchange/statesys/ui/FormSBISOptions.h"
#include "shell/WindowRegistry.h"
#include "shell/menu/MainMenu.h"
#include "shell/ParamRec.h"
#include "store/Documents.h"
#include "store/FileTable.h"
#include "store/TypedFile.h"
#include "support/HeapMallocs.h"
#include "support/TestUtil.h"

namespace lmw::test {
namespace {

Prihod_2 sold(double nn, const QString& name, double kol, double czg, int32_t batch, int pst = 1002) {
  Prihod_2 t{};
  t.setNn(nn);
  t.setName(name);
  t.setKol(kol);
  t.setCzg(czg);
  t.setDt_pr(batch);
  t.setPst(int16_t(pst));
  return t;
}

class TradeReport : public DocsFile {
 protected:
  alco::TRepAlcoCond cond;
  void SetUp() override {
    DocsFile::SetUp();
    source.add(1002, QStringLiteral("Винзавод"));
    source.add(1003, QStringLiteral("Агат"));
    cond.datb = EncodeDateSafe(1, 3, 24);
    cond.date = EncodeDateSafe(1, 4, 24);
    // Sales: two of one batch at one price, one at another, one of a
    // second batch, one with no quantity, one outside the period, one not
    // written.
    std::vector<std::pair<Naklad_1, std::vector<Prihod_2>>> sales;
    auto inv = [](int n, int d, int m, int prov, bool written) {
      Naklad_1 h{};
      h.setN(n);
      h.setD(uint8_t(d)), h.setM(uint8_t(m)), h.setG(24);
      h.setF1(true);
      h.setF2(written);
      h.setProv(uint8_t(prov));
      return h;
    };
    const int32_t b1 = DMYToPackDate(20, 2, 24), b2 = DMYToPackDate(5, 3, 24);
    sales.push_back({inv(1, 3, 3, 1, true), {sold(11, QStringLiteral("Вино"), 2, 300, b1), sold(11, QStringLiteral("Вино"), 3, 300, b1)}});
    sales.push_back({inv(2, 4, 3, 2, true), {sold(11, QStringLiteral("Вино"), 1, 400, b1), sold(12, QStringLiteral("Коньяк"), 1, 900, b2, 1003)}});
    sales.push_back({inv(3, 5, 3, 1, true), {sold(13, QStringLiteral("Пиво"), 0, 50, b2)}});
    sales.push_back({inv(4, 5, 4, 1, true), {sold(11, QStringLiteral("Вино"), 7, 300, b1)}});
    sales.push_back({inv(5, 6, 3, 1, false), {sold(11, QStringLiteral("Вино"), 9, 300, b1)}});
    TypedFile<Naklad_1> nz(fileTable().nz_a.path);
    TypedFile<Prihod_2> nt(fileTable().nt_a.path);
    nz.rewrite();
    nt.rewrite();
    for (auto& [h, rows] : sales) AppendDocumentAsIs(nz, nt, h, rows);
    nz.close();
    nt.close();
    // Receipts: the wine's batch in February (before the period), type 5;
    // the brandy's of type 6.
    TypedFile<Prihod_1> pz(fileTable().pz_a.path);
    TypedFile<Prihod_2> pt(fileTable().pt_a.path);
    pz.rewrite();
    pt.rewrite();
    auto rec = [](int n, int m, int prov) {
      Prihod_1 h{};
      h.setN(n);
      h.setD(20), h.setM(uint8_t(m)), h.setG(24);
      h.setF1(true);
      h.setF2(true);
      h.setProv(uint8_t(prov));
      return h;
    };
    Prihod_1 r1 = rec(31, 2, 5), r2 = rec(32, 3, 6);
    std::vector<Prihod_2> l1{sold(11, QStringLiteral("Вино"), 100, 0, b1)}, l2{sold(12, QStringLiteral("Коньяк"), 10, 0, b2)};
    AppendDocumentAsIs(pz, pt, r1, l1);
    AppendDocumentAsIs(pz, pt, r2, l2);
    pz.close();
    pt.close();
  }
  // A written sale of the day, invoice 6, of these lines.
  static void addSale(std::vector<Prihod_2> lines, int d = 7, int m = 3, int g = 24) {
    TypedFile<Naklad_1> nz(fileTable().nz_a.path);
    TypedFile<Prihod_2> nt(fileTable().nt_a.path);
    nz.open();
    nt.open();
    Naklad_1 h{};
    h.setN(6);
    h.setD(uint8_t(d)), h.setM(uint8_t(m)), h.setG(uint8_t(g));
    h.setF1(true);
    h.setF2(true);
    h.setProv(1);
    AppendDocumentAsIs(nz, nt, h, lines);
    nz.close();
    nt.close();
  }
  static const TRepAlco* row(const alco::TRepAlcoWork& w, double nn, double cen) {
    for (const TRepAlco& r : w.rows)
      if (r.NN == nn && (cen < 0 || r.Cen == cen)) return &r;
    return nullptr;
  }
};

TEST_F(TradeReport, BatchesAreSummedByPriceAndGetTheirReceiptNumbers) {
  alco::TRepAlcoWork w;
  const QString name = w.Work(cond);  // no types marked: every type counts
  EXPECT_EQ(name, QStringLiteral("alco-FormRepAlco.txt"));
  ASSERT_EQ(w.rows.size(), 4u);
  const TRepAlco* wine300 = row(w, 11, 300);
  ASSERT_NE(wine300, nullptr);
  EXPECT_EQ(wine300->Kol, 5);
  EXPECT_EQ(wine300->DocNom, 31);  // a receipt dated before the period
  ASSERT_NE(row(w, 11, 400), nullptr);
  EXPECT_EQ(row(w, 12, -1)->DocNom, 32);
  EXPECT_EQ(row(w, 12, -1)->PostName, QStringLiteral("Агат"));
  EXPECT_FALSE(readFile(globals().DirTemp + QLatin1Char('/') + name).isEmpty());
  // The beer without quantity shows "- " and comes first (no receipt).
  ASSERT_GE(w.rows.size(), 1u);
  EXPECT_EQ(w.rows[0].NN, 13);
  const QStringList lines = w.Print(cond);
  EXPECT_EQ(lines[2], QStringLiteral("  Отчет по торговле алкоголем с 01.03.24 по 01.04.24"));
  EXPECT_TRUE(lines[5].startsWith(QStringLiteral("       0 05.03.24 Пиво")));
  EXPECT_EQ(lines[5].mid(8 + 9 + 1 + 65, 10), QStringLiteral("        - "));
  EXPECT_EQ(lines[6].left(8), QStringLiteral("      31"));

  // The average price joins the two prices of the wine's batch.
  cond.medCen = true;
  w.Work(cond);
  ASSERT_EQ(w.rows.size(), 3u);
  EXPECT_EQ(row(w, 11, -1)->Kol, 6);
  EXPECT_NEAR(row(w, 11, -1)->MedCen(), 1900.0 / 6, 1e-9);
}

TEST_F(TradeReport, OnlyTheChosenTypesCountAndUnnumberedBatchesComeFirstBySupplier) {
  cond.saleTypes = {2};
  cond.receiptTypes = {6};
  alco::TRepAlcoWork w;
  w.Work(cond);
  ASSERT_EQ(w.rows.size(), 2u);
  // The wine's receipt is of another type: no number, listed first.
  EXPECT_EQ(w.rows[0].NN, 11);
  EXPECT_EQ(w.rows[0].DocNom, 0);
  EXPECT_EQ(w.rows[1].DocNom, 32);
  TRepAlco a, b;
  a.PostName = QStringLiteral("Агат");
  b.PostName = QStringLiteral("Винзавод");
  EXPECT_TRUE(alco::TRepAlcoWork::Before(a, b));
  b.DocNom = 1;
  a.DocNom = 2;
  EXPECT_TRUE(alco::TRepAlcoWork::Before(b, a));
}

// Lines summed by code, batch and price: -0 and 0 are one price, a negative
// price its own, and the average price joins the prices of a batch; the
// index follows rows changed between lines and a change of medCen.
TEST_F(TradeReport, LinesMeetTheirRowByCodeBatchAndPrice) {
  const int32_t b1 = DMYToPackDate(20, 2, 24), b2 = DMYToPackDate(5, 3, 24);
  alco::TRepAlcoWork w;
  w.AddSale(sold(5, QStringLiteral("Ёрш"), 1, 0.0, b1));
  w.AddSale(sold(5, QStringLiteral("Ёрш"), 2, -0.0, b1));
  w.AddSale(sold(5, QStringLiteral("Ёрш"), 4, -3.5, b1));
  w.AddSale(sold(5, QStringLiteral("Ёрш"), 8, 0.0, b2));
  w.AddSale(sold(6, QStringLiteral("Ёрш"), 16, 0.0, b1));
  w.AddSale(sold(5, QStringLiteral("Ёрш"), 32, -3.5, b1));
  ASSERT_EQ(w.rows.size(), 4u);
  EXPECT_EQ(w.rows[0].Kol, 3);
  EXPECT_EQ(w.rows[1].Kol, 36);
  EXPECT_EQ(w.rows[1].SumSale, -126);
  EXPECT_EQ(w.rows[2].Kol, 8);
  EXPECT_EQ(w.rows[3].Kol, 16);
  // A row put in by hand is found by the next line.
  TRepAlco hand = w.rows[3];
  hand.NN = 7;
  hand.Kol = 100;
  w.rows.push_back(hand);
  w.AddSale(sold(7, QStringLiteral("Ёрш"), 1, 0.0, b1));
  ASSERT_EQ(w.rows.size(), 5u);
  EXPECT_EQ(w.rows[4].Kol, 101);
  // With the average price a line of code 5 and batch 1 goes to its first row.
  w.medCen = true;
  w.AddSale(sold(5, QStringLiteral("Ёрш"), 64, 9.25, b1));
  ASSERT_EQ(w.rows.size(), 5u);
  EXPECT_EQ(w.rows[0].Kol, 67);
  EXPECT_EQ(w.rows[0].SumSale, 64 * 9.25);
  // A line's price of nought (the stored real has no -0) meets a row's
  // price of -0: rows of 60 codes put in at -0, one line of each added.
  alco::TRepAlcoWork many;
  for (int nn = 1; nn <= 60; ++nn) {
    TRepAlco r = TRepAlco::Create(sold(nn, QStringLiteral("Ёрш"), 1, 0.0, b2));
    r.Cen = -0.0;
    many.rows.push_back(r);
  }
  for (int nn = 1; nn <= 60; ++nn) many.AddSale(sold(nn, QStringLiteral("Ёрш"), 2, 0.0, b2));
  ASSERT_EQ(many.rows.size(), 60u);
  EXPECT_EQ(many.rows[59].Kol, 3);
}

// A line of a whole code finds its row without a hash, and a code that has
// no slot (a fraction, negative, too large) by hash, with the same sums; a
// receipt date is read once however many lines name it; the store hands a
// document's lines in one call.
TEST_F(TradeReport, WholeCodesMeetTheirRowsWithoutAHash) {
  const int32_t b1 = DMYToPackDate(20, 2, 24), b2 = DMYToPackDate(5, 3, 24);
  struct Case {
    double nn;
    size_t hashed;  // of the eight lines below
  };
  for (const Case& k : {Case{5, 0}, Case{0, 0}, Case{4194303, 0}, Case{5.5, 8}, Case{-5, 8}, Case{4194304, 8}}) {
    SCOPED_TRACE(k.nn);
    alco::TRepAlcoWork w;
    const std::vector<Prihod_2> lines{sold(k.nn, QStringLiteral("Вино"), 1, 10, b1), sold(k.nn, QStringLiteral("Вино"), 2, 20, b1),
                                      sold(k.nn, QStringLiteral("Вино"), 4, 10, b2), sold(k.nn, QStringLiteral("Вино"), 8, 10, b1),
                                      sold(k.nn, QStringLiteral("Вино"), 16, 20, b1), sold(k.nn, QStringLiteral("Вино"), 32, 10, b2),
                                      sold(k.nn, QStringLiteral("Вино"), 64, -0.0, b1), sold(k.nn, QStringLiteral("Вино"), 128, 0.0, b1)};
    w.AddSales(lines);
    EXPECT_EQ(w.HashedLookups(), k.hashed);
    EXPECT_EQ(w.DatesRead(), 2u);  // b1 and b2, each read once
    ASSERT_EQ(w.rows.size(), 4u);
    EXPECT_EQ(w.rows[0].Kol, 9);
    EXPECT_EQ(w.rows[0].SumSale, 90);
    EXPECT_EQ(w.rows[1].Kol, 18);
    EXPECT_EQ(w.rows[2].Kol, 36);
    EXPECT_EQ(w.rows[2].DatP, PackDateToDate(b2));
    EXPECT_EQ(w.rows[3].Kol, 192);
  }
  size_t calls = 0, lines = 0;
  stateSysStorage().alcoSales(cond.datb, cond.date, [&](const Naklad_1&, std::span<const Prihod_2> l) {
    ++calls;
    lines += l.size();
  });
  EXPECT_EQ(calls, 3u);  // the three written invoices of the period
  EXPECT_EQ(lines, 5u);
}

// Every row of a batch takes the receipt's number, whatever its price; the
// last receipt of a batch decides; rows added later are found too.
TEST_F(TradeReport, AReceiptNumbersEveryRowOfItsBatch) {
  const int32_t b1 = DMYToPackDate(20, 2, 24), b2 = DMYToPackDate(5, 3, 24);
  alco::TRepAlcoWork w;
  for (double price : {1.0, 2.0, 3.0}) w.AddSale(sold(5, QStringLiteral("Вино"), 1, price, b1));
  w.AddSale(sold(5, QStringLiteral("Вино"), 1, 1.0, b2));
  w.AddSale(sold(6, QStringLiteral("Вино"), 1, 1.0, b1));
  w.SetPrihNom(sold(5, QStringLiteral("Вино"), 10, 0, b1), 41);
  w.SetPrihNom(sold(8, QStringLiteral("Вино"), 10, 0, b1), 99);  // no such row
  const auto numbers = [&w] {
    std::vector<int32_t> n;
    for (const TRepAlco& r : w.rows) n.push_back(r.DocNom);
    return n;
  };
  EXPECT_EQ(numbers(), (std::vector<int32_t>{41, 41, 41, 0, 0}));
  w.SetPrihNom(sold(5, QStringLiteral("Вино"), 10, 0, b1), 42);
  w.AddSale(sold(5, QStringLiteral("Вино"), 1, 4.0, b1));
  w.SetPrihNom(sold(6, QStringLiteral("Вино"), 10, 0, b1), 7);
  EXPECT_EQ(numbers(), (std::vector<int32_t>{42, 42, 42, 0, 7, 0}));
  w.SetPrihNom(sold(5, QStringLiteral("Вино"), 10, 0, b1), 43);
  EXPECT_EQ(numbers(), (std::vector<int32_t>{43, 43, 43, 0, 7, 43}));
}

// The order: unnumbered rows by supplier then batch date, numbered ones by
// number, then name by its Windows-1251 bytes (Ё and № before А, capitals
// before small letters, a prefix first), code and price; rows equal in all
// of these keep the order they were made in, over enough rows for the sort
// to partition.
// A row of the given fields at the end of w's.
void addRow(alco::TRepAlcoWork& w, int32_t nom, const QString& name, const QString& post, double nn, double cen,
            double datP, double kol) {
  TRepAlco& r = w.rows.emplace_back();
  r.DocNom = nom, r.Name = name, r.PostName = post;
  r.NN = nn, r.Cen = cen, r.DatP = datP, r.Kol = kol;
}

TEST_F(TradeReport, RowsGoInTheReportsOrderAndTiesKeepTheirPlaces) {
  alco::TRepAlcoWork w;
  const auto add = [&w](int32_t nom, const QString& name, const QString& post, double nn, double cen, double datP,
                        double kol) { addRow(w, nom, name, post, nn, cen, datP, kol); };
  // Ties: number 5, one name, code and price; their dates differ, which
  // numbered rows do not compare. Kol tells them apart.
  for (int i = 0; i < 120; ++i) {
    add(5, QStringLiteral("Вино"), QStringLiteral("Б"), 1, 2, 45000 - i, 1000 + i);
    add(9 - i % 3, QStringLiteral("Вино"), QStringLiteral("Б"), 1, 2, 45000, 2000 + i);
  }
  add(5, QStringLiteral("вино"), QStringLiteral("Б"), 1, 2, 1, 1);
  add(5, QStringLiteral("Вин"), QStringLiteral("Б"), 1, 2, 1, 2);
  add(5, QStringLiteral("№1"), QStringLiteral("Б"), 1, 2, 1, 3);
  add(5, QStringLiteral("Ёж"), QStringLiteral("Б"), 1, 2, 1, 4);
  add(5, QStringLiteral("Вино"), QStringLiteral("Б"), 1, -2, 1, 5);
  add(5, QStringLiteral("Вино"), QStringLiteral("Б"), 0.5, 2, 1, 6);
  add(0, QStringLiteral("Я"), QStringLiteral("Агат"), 1, 2, 45001, 7);
  add(0, QStringLiteral("А"), QStringLiteral("Агат"), 1, 2, 45002, 8);
  add(0, QStringLiteral("Я"), QStringLiteral("Агат"), 1, 2, 45000, 9);
  add(0, QStringLiteral("Я"), QStringLiteral(""), 1, 2, 45009, 10);
  add(0, QStringLiteral("Я"), QStringLiteral("Ёлка"), 1, 2, 45009, 11);
  w.Sort();
  std::vector<double> kol;
  for (const TRepAlco& r : w.rows) kol.push_back(r.Kol);
  std::vector<double> want{10, 11, 9, 7, 8, 4, 3, 2, 6, 5};
  for (int i = 0; i < 120; ++i) want.push_back(1000 + i);
  want.push_back(1);
  for (int nom = 7; nom <= 9; ++nom)
    for (int i = 0; i < 120; ++i)
      if (9 - i % 3 == nom) want.push_back(2000 + i);
  EXPECT_EQ(kol, want);
}

// Rows whose names share their first eight or sixteen bytes and differ
// after, or are one another's beginning, of several suppliers and dates,
// numbered and not: the sort leaves them as a stable sort by the report's
// comparison does.
TEST_F(TradeReport, RowsOfLongAndSharedNamesGoAsTheStableSortOfTheComparison) {
  const QString names[] = {QStringLiteral("Вино столовое красное"), QStringLiteral("Вино столовое белое"),
                           QStringLiteral("Вино столовое"),          QStringLiteral("Вино стол"),
                           QStringLiteral("Вино сто"),               QStringLiteral("Вино стоЁ"),
                           QStringLiteral("Водка \"Ромашка\" 0.5"), QStringLiteral("Водка \"Ромашка\" 0.7"),
                           QStringLiteral("№1 коньяк"),              QString(),
                           QStringLiteral("Вино стоА-я"),            QStringLiteral("Вино стоБ-а")};
  const QString posts[] = {QStringLiteral("ООО Виноторг"), QStringLiteral("ООО Винотор"), QStringLiteral("ООО Вино"),
                           QString(), QStringLiteral("ЗАО Ёлка и партнёры")};
  alco::TRepAlcoWork w;
  uint32_t seed = 7;
  auto pick = [&seed](uint32_t m) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % m;
  };
  for (int i = 0; i < 600; ++i) {
    TRepAlco r;
    r.Name = names[pick(std::size(names))];
    r.PostName = posts[pick(std::size(posts))];
    r.DocNom = pick(3) == 0 ? int32_t(pick(4)) : 0;
    r.DatP = 45000 + pick(3);
    r.NN = 1 + pick(3);
    r.Cen = 10 + pick(2);
    r.Kol = i;  // tells the rows apart
    w.rows.push_back(r);
  }
  std::vector<TRepAlco> want = w.rows;
  std::stable_sort(want.begin(), want.end(), alco::TRepAlcoWork::Before);
  w.Sort();
  ASSERT_EQ(w.rows.size(), want.size());
  std::vector<double> got, wanted;
  for (size_t i = 0; i < want.size(); ++i) got.push_back(w.rows[i].Kol), wanted.push_back(want[i].Kol);
  EXPECT_EQ(got, wanted);
}

// The rows are ordered by their keys' bytes, not compared: only rows alike
// in number, supplier, receipt date and name are compared, by code and
// price. Negative numbers and dates, and a date of -0 (the same as 0), go
// as the comparison takes them.
TEST_F(TradeReport, OnlyRowsOfOneNameAndBatchAreCompared) {
  alco::TRepAlcoWork w;
  // Each row's place tells the rows apart.
  const auto add = [&w](int32_t nom, const QString& name, const QString& post, double nn, double cen, double datP) {
    addRow(w, nom, name, post, nn, cen, datP, double(w.rows.size()));
  };
  for (int i = 0; i < 2000; ++i)
    add(0, QStringLiteral("Вино %1").arg((i * 7919) % 2000), QStringLiteral("ООО Винторг"), 1 + i, 10, 45000);
  const auto order = [&w] {
    std::vector<TRepAlco> want = w.rows;
    std::stable_sort(want.begin(), want.end(), alco::TRepAlcoWork::Before);
    w.Sort();
    std::vector<double> got, wanted;
    for (size_t i = 0; i < want.size(); ++i) got.push_back(w.rows[i].Kol), wanted.push_back(want[i].Kol);
    EXPECT_EQ(got, wanted);
  };
  order();
  EXPECT_EQ(w.SortCompared(), 0u) << "rows of names all different were compared";
  w.rows.clear();
  struct Row {
    int32_t nom;
    const char* name;
    double datP, nn, cen;
  };
  for (const Row& r : {Row{-3, "Б", 0, 1, 1}, Row{2, "А", 0, 1, 1}, Row{-2147483647 - 1, "Б", 0, 1, 1},
                       Row{0, "А", -1.5, 1, 1}, Row{0, "А", -0.0, 2, 1}, Row{0, "А", 0.0, 1, 1},
                       Row{0, "А", 45000, 1, 1}, Row{0, "А", -45000, 1, 1}, Row{2147483647, "А", 0, 1, 1},
                       Row{0, "А", 0.0, 1, -5}, Row{0, "А", -0.0, -1, 3}, Row{0, "А", 0.0, 1, 1}})
    for (const QString& post : {QStringLiteral("Б"), QStringLiteral("А")})
      add(r.nom, QString::fromUtf8(r.name), post, r.nn, r.cen, r.datP);
  order();
  // The rows of name "А" on date 0 of one supplier: five, by code and price.
  EXPECT_GT(w.SortCompared(), 0u);
  EXPECT_LE(w.SortCompared(), 2 * 5 * 5u);
}

// The window's object run again gives the same rows and the same file.
TEST_F(TradeReport, ARunAgainOnTheSameObjectIsTheSame) {
  alco::TRepAlcoWork w;
  const QString name = w.Work(cond);
  const QString path = globals().DirTemp + QLatin1Char('/') + name;
  const QByteArray first = readFile(path);
  std::vector<std::pair<double, double>> rows;
  for (const TRepAlco& r : w.rows) rows.push_back({r.NN, r.Kol});
  cond.medCen = true;
  w.Work(cond);
  cond.medCen = false;
  w.Work(cond);
  std::vector<std::pair<double, double>> again;
  for (const TRepAlco& r : w.rows) again.push_back({r.NN, r.Kol});
  EXPECT_EQ(again, rows);
  // Past the first line, the moment of the run.
  const QByteArray second = readFile(path);
  EXPECT_EQ(second.mid(second.indexOf('\n')), first.mid(first.indexOf('\n')));
  EXPECT_EQ(w.rows.size(), 4u);
}

// A run's print takes each row's names from its sort, which put them into
// the page's bytes once: the file is the print of the sorted rows, a long
// name cut at 65 characters, each name and supplier on its own row.
TEST_F(TradeReport, ARunsPrintTakesTheNamesItsSortMade) {
  addSale({sold(14, QStringLiteral("Абрау ") + QString(70, QChar(u'ж')), 1, 700, DMYToPackDate(6, 3, 24), 1003)});
  alco::TRepAlcoWork w;
  const QString name = w.Work(cond);
  ASSERT_EQ(w.rows.size(), 5u);
  EXPECT_EQ(w.NamesEncoded(), 2 * w.rows.size());
  const QByteArray file = readFile(globals().DirTemp + QLatin1Char('/') + name);
  EXPECT_EQ(file, w.PrintBytes(cond));  // the rows' own names, put in anew
  EXPECT_EQ(w.NamesEncoded(), 4 * w.rows.size());
  EXPECT_TRUE(file.contains(cp::toCp1251(QStringLiteral("Абрау ") + QString(59, QChar(u'ж')) + QLatin1Char(' '))));
}

// The print's rows go straight into the file's bytes in Windows-1251: a
// long name cut at 65 characters, the fields padded to their columns; over
// many rows the print asks the heap for a few blocks, not one a row.
TEST_F(TradeReport, RowsArePrintedIntoTheFilesBytesWithoutATextEach) {
  alco::TRepAlcoWork w;
  TRepAlco r;
  r.DocNom = 7;
  r.DatP = EncodeDateSafe(5, 3, 24);
  r.Name = QStringLiteral("Ёрш ") + QString(70, QLatin1Char('x'));
  r.Kol = 2.5;
  r.Cen = 10;
  r.PostName = QStringLiteral("Агат");
  w.rows.push_back(r);
  TRepAlco unnumbered = r;
  unnumbered.DocNom = 0;
  unnumbered.Name = QStringLiteral("Вино");
  unnumbered.Kol = 0;
  unnumbered.PostName.clear();
  w.rows.push_back(unnumbered);
  const QByteArray bytes = w.PrintBytes(cond);
  const QString want = QStringLiteral("       7 05.03.24 Ёрш ") + QString(61, QLatin1Char('x')) +
                       FmtKolZero(10, 2, QStringLiteral("- "), 2.5) + QStringLiteral("     10.00 Агат\r\n") +
                       QStringLiteral("       0 05.03.24 Вино") + QString(61, QLatin1Char(' ')) +
                       QStringLiteral("        -      10.00 \r\n\r\n\r\n");
  ASSERT_TRUE(bytes.endsWith(cp::toCp1251(want)));
  const QStringList lines = w.Print(cond);
  ASSERT_EQ(lines.size(), 9);
  EXPECT_EQ(lines[5], want.left(want.indexOf(QLatin1Char('\r'))));
  EXPECT_TRUE(lines[7].isEmpty() && lines[8].isEmpty());

  for (int i = 0; i < 2000; ++i) {
    r.DocNom = i;
    r.DatP = EncodeDateSafe(1 + i % 3, 3, 24);
    r.Kol = i;
    r.Cen = i % 7;
    w.rows.push_back(r);
  }
  QByteArray many;
  const long blocks = heap::mallocsOf([&] { many = w.PrintBytes(cond); });
  EXPECT_LT(blocks, 200);  // the texts of three dates and seven prices, the head, the buffer
  EXPECT_EQ(std::count(many.begin(), many.end(), '\n'), 5 + 2002 + 2);
}

// A run's rows take their goods names from the lines' stored bytes: each
// the line's name cut at 100 characters, as the line reads it (every byte
// of the page, a name at its field's whole length, an empty one), and the
// file the print of those rows. The names go into shared blocks kept from
// run to run: a run again asks the heap for far fewer blocks than it has
// rows.
TEST_F(TradeReport, RowsTakeTheLinesNamesIntoSharedBlocks) {
  std::vector<Prihod_2> lines;
  const auto line = [&](std::string_view bytes) {
    // A supplier the directory lacks: the test's decodes a name each time asked.
    Prihod_2 t = sold(1000 + double(lines.size()), QString(), 1, 10 + double(lines.size() % 5), DMYToPackDate(6, 3, 24), 32000);
    t.setNameView(bytes);
    lines.push_back(t);
  };
  for (int b = 0; b < 256; ++b) {
    const char ch = char(b);
    line(std::string{'A', ch, char(0xC0 + b % 64), ch});
  }
  line(std::string(Prihod_2::nameMax, char(0xFF)));
  line(std::string(100, char(0xE0)) + std::string(20, 'z'));
  line({});
  for (int i = 0; i < 300; ++i) line("Wine " + std::to_string(i));
  addSale(lines);
  alco::TRepAlcoWork w;
  const QString name = w.Work(cond);
  ASSERT_EQ(w.rows.size(), 4 + lines.size());
  size_t named = 0;
  for (const Prihod_2& t : lines)
    if (const TRepAlco* r = row(w, t.nn(), -1)) {
      ++named;
      EXPECT_EQ(r->Name, t.name().left(100)) << t.nn();
      EXPECT_EQ(r->Name, TRepAlco::Create(t).Name) << t.nn();
    }
  EXPECT_EQ(named, lines.size());
  const QString path = globals().DirTemp + QLatin1Char('/') + name;
  // The rows' own names, put into the page's bytes anew.
  EXPECT_EQ(readFile(path), w.PrintBytes(cond));

  const long long made = w.NameBlocksMade();
  EXPECT_GE(made, 1);
  EXPECT_LE(made, 4);
  const long again = heap::mallocsOf([&] { w.Work(cond); });
  EXPECT_LT(again, long(lines.size()) / 2);
  EXPECT_LE(w.NameBlocksMade(), made + 1);
  const QByteArray second = readFile(path);
  const QByteArray first = w.PrintBytes(cond);
  EXPECT_EQ(second.mid(second.indexOf('\n')), first.mid(first.indexOf('\n')));
}

// The sales walk works a header's date out once a day, however the days'
// headers lie, and each header is still kept or left by its own date: two
// days inside the period and one after it in turn, then the first day's
// day and month of a year before.
TEST_F(TradeReport, TheSalesWalkWorksOutADayOnce) {
  const int32_t batch = DMYToPackDate(6, 3, 24);
  for (int i = 0; i < 24; ++i) {
    const int day[3][2] = {{7, 3}, {5, 4}, {8, 3}};
    addSale({sold(50, QStringLiteral("Ром"), 1, 100, batch)}, day[i % 3][0], day[i % 3][1]);
  }
  for (int i = 0; i < 2; ++i) addSale({sold(50, QStringLiteral("Ром"), 1, 100, batch)}, 7, 3, 23);
  auto& file = dynamic_cast<exchange::StateSysStorageSide<StoreSide::File>&>(stateSysStorage());
  const size_t was = file.saleDatesWorked();
  alco::TRepAlcoWork w;
  w.Work(cond);
  // The four days of the fixture's written invoices (the 5th of April
  // among them), the 7th and 8th of March, the 7th of March a year before.
  EXPECT_EQ(file.saleDatesWorked() - was, 4u + 2u + 1u);
  const TRepAlco* rum = row(w, 50, 100);
  ASSERT_NE(rum, nullptr);
  EXPECT_EQ(rum->Kol, 16);  // eight invoices of each March day
  EXPECT_EQ(w.rows.size(), 5u);
}

TEST_F(TradeReport, TheWindowOpensFromItsMenuRow) {
  QWidget mainWin;
  registerStateSysWindows(shell::windowRegistry());
  std::vector<QPointer<QObject>> shown;
  shell::MenuHooks h;
  h.right = [](int) { return true; };
  h.show = [&](QObject* x, bool) { shown.push_back(x); };
  shell::TMainMenu menu(&mainWin, shell::windowRegistry(), std::move(h));
  auto* a = new QAction(QStringLiteral("item"), &mainWin);
  a->setObjectName(QStringLiteral("MenuRepAlco"));
  menu.Actions()[a->objectName()] = a;
  menu.Click(a->objectName(), a);
  ASSERT_FALSE(shown.empty());
  auto* w = qobject_cast<TFormRepAlco*>(shown.back().data());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->CBoxMedCen->text(), QStringLiteral("Средняя цена продажи"));
  TParamRec& p = CurParamRec();
  const TParamRec kept = p;
  p.db = 1, p.mb = 3, p.gb = 24, p.de = 1, p.me = 4, p.ge = 24;
  w->Work();
  p = kept;
  if (const QByteArray f = qgetenv("LMW_SHOTS"); !f.isEmpty()) {
    w->show();
    w->grab().save(QString::fromLocal8Bit(f) + QStringLiteral("/repalco.png"));
  }
  EXPECT_EQ(w->Core.rows.size(), 4u);
  delete w;
}

}  // namespace
}  // namespace lmw::test
