// Rows of the income and expense books: the columns 6..21 of each form,
// each kept as the 6-byte field holds it before a later column uses it; the
// unit name cleaning; the money book's income or expense by party.
#include <gtest/gtest.h>

#include <cstring>

#include "base/Dates.h"
#include "base/records/RecordBytes.h"
#include "base/Rounding.h"
#include "base/money/Vat.h"
#include "model/reports/RepBookPM.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsMoney.h"

using namespace lmw;

namespace {

Prihod_2 bookRowsLine(double kol, double cz, double czg, double pnds, double cbut) {
  Prihod_2 t;
  t.setName(QStringLiteral("Молоко 3,2%"));
  t.setName7(QStringLiteral("шт."));
  t.setKol(kol), t.setCz(cz), t.setCzg(czg), t.setPnds(pnds), t.setCbut(cbut);
  return t;
}

// The columns as the book must hold them, each step through the store codec.
std::map<int, double> expectedSale(const Prihod_2& t, double c6, double c10) {
  auto s = [](long double x) { return StoreReal48(static_cast<double>(x)); };
  std::map<int, double> k;
  k[10] = c10;
  k[11] = SumWithoutNDS(false, t.czg(), t.pnds());
  k[12] = SumNDSInSum(false, t.czg(), t.pnds());
  k[14] = s(static_cast<long double>(k[11]) + k[12]);
  k[15] = t.kol();
  k[16] = s(static_cast<long double>(k[11]) * k[15]);
  k[17] = s(static_cast<long double>(k[12]) * k[15]);
  k[18] = s(static_cast<long double>(k[16]) + k[17]);
  k[20] = k[18];
  k[21] = s(static_cast<long double>(k[16]) - k[10]);
  (void)c6;
  return k;
}

void expectColumns(const TRepBookPM& r, const std::map<int, double>& want, const char* what) {
  for (int c = 6; c <= 21; ++c) {
    const auto it = want.find(c);
    EXPECT_EQ(r.k[c], it == want.end() ? 0.0 : it->second) << what << " column " << c;
  }
}

}  // namespace

TEST(BookRows, SalesLineOfTheWorkedExample) {
  Naklad_1 z;
  z.setD(5), z.setM(2), z.setG(26), z.setN(42), z.setPtime(46100.5);
  const auto r = TRepBookPM::CreateR(z, bookRowsLine(10, 118, 236, 18, 0));
  const std::map<int, double> want = {{9, 10},    {10, 1000}, {11, 200},  {12, 36},   {14, 236}, {15, 10},
                                      {16, 2000}, {17, 360},  {18, 2360}, {20, 2360}, {21, 1000}};
  expectColumns(r, want, "CreateR");
  EXPECT_EQ(r.k1, 0);
  EXPECT_EQ(r.k2, EncodeDateSafe(5, 2, 26));
  EXPECT_EQ(r.k3, 42);
  EXPECT_EQ(TRepBookPM::CreateR2(z, bookRowsLine(10, 118, 236, 18, 0)).k2, 46100.5);
  EXPECT_THROW((void)r.k[5], std::out_of_range);
  EXPECT_THROW((void)r.k[22], std::out_of_range);
}

TEST(BookRows, EveryFormKeepsEachColumnAsStored) {
  // Prices that no 6-byte real holds exactly, so a column computed from an
  // unstored neighbour would differ in its last bits.
  const Prihod_2 t = bookRowsLine(7.3, 99.99, 123.45, 20, 81.17);
  Prihod_1 zp;
  zp.setN(5), zp.setD(1), zp.setM(3), zp.setG(26);
  Naklad_1 zn;
  zn.setN(6), zn.setD(2), zn.setM(3), zn.setG(26);
  auto s = [](long double x) { return StoreReal48(static_cast<double>(x)); };
  const double net = SumWithoutNDS(false, t.cz(), t.pnds());
  auto purchase = [&](double c6) {
    return std::map<int, double>{{6, c6},
                                 {7, t.kol()},
                                 {8, s(c6 * static_cast<long double>(t.kol()))},
                                 {9, t.kol()},
                                 {10, s(c6 * static_cast<long double>(t.kol()))}};
  };
  expectColumns(TRepBookPM::CreateP(zp, t), purchase(net), "CreateP");
  expectColumns(TRepBookPM::CreatePBuh(zn, t), purchase(t.cbut()), "CreatePBuh");

  auto sale = expectedSale(t, 0, s(static_cast<long double>(t.kol()) * net));
  sale[9] = t.kol();
  expectColumns(TRepBookPM::CreateR(zn, t), sale, "CreateR");

  auto buh = expectedSale(t, t.cbut(), s(static_cast<long double>(t.cbut()) * t.kol()));
  for (const auto& [c, v] : purchase(t.cbut())) buh[c] = v;
  buh[21] = s(static_cast<long double>(buh[16]) - buh[10]);
  expectColumns(TRepBookPM::CreateRBuh(zn, t), buh, "CreateRBuh");
}

TEST(BookRows, UnitNamesKeepOnlyLettersAndMarks) {
  struct Case {
    const char16_t* in;
    const char16_t* out;
  };
  for (const Case& k : std::vector<Case>{{u"м2", u"м "},
                                         {u"шт.", u"шт."},
                                         {u"кг", u"кг"},
                                         {u"Ёмк ёмк", u" мк  мк"},  // Ё and ё are outside А..я
                                         {u"1/2 (л),-\"", u" /  (л),-\""},
                                         {u"уп*10;", u"уп    "},
                                         {u"kg_м³", u"kg м "},
                                         {u"коробка123456", u"коробка   "}}) {  // cut to 10 first
    Prihod_2 t = bookRowsLine(1, 1, 1, 0, 0);
    t.setName7(QString::fromUtf16(k.in));
    const auto r = TRepBookPM::CreateP(Prihod_1(), t);
    EXPECT_EQ(r.Mera, QString::fromUtf16(k.out)) << QString::fromUtf16(k.in).toStdString();
  }
  Prihod_2 t = bookRowsLine(1, 1, 1, 0, 0);
  t.setName(QString(60, QChar(0x0401)));
  EXPECT_EQ(TRepBookPM::CreateP(Prihod_1(), t).Name, QString(50, QChar(0x0401)));
}

// The texts a book keeps for lines already seen are those of each line:
// names and units of every length (a stored length past the field too),
// bytes the code page leaves undefined, lines that differ only past what a
// row takes, and each again after others.
TEST(BookRows, SeenTextsAreEachLinesOwn) {
  std::vector<Prihod_2> lines;
  auto line = [&](const QByteArray& name, const QByteArray& unit) {
    Prihod_2 t;
    rec::setShortBytes(t.data(), 640, 120, name);
    rec::setShortBytes(t.data(), 561, 10, unit);
    lines.push_back(t);
    return &lines.back();
  };
  const QByteArray cyr("\xcc\xee\xeb\xee\xea\xee");  // "Молоко"
  for (const QByteArray& name : {QByteArray(), QByteArray("Tea"), cyr, QByteArray(49, 'a'), QByteArray(50, 'a'),
                                 QByteArray(50, 'a') + "b", QByteArray(50, 'a') + "c", QByteArray(120, '\xc0'),
                                 QByteArray("\x98\x00\x01\xff", 4)})
    for (const QByteArray& unit :
         {QByteArray(), QByteArray("\xf8\xf2"), QByteArray("\xf8\xf2" "2"), QByteArray(10, 'k'), QByteArray("\x98.")})
      line(name, unit);
  line("x", "y")->data()[640] = 200;  // lengths past their fields
  lines.back().data()[561] = 200;
  TRepBookPMTexts seen;
  for (int pass = 0; pass < 2; ++pass)
    for (const Prihod_2& t : lines) {
      const TRepBookPMText want = TRepBookPMText::Of(t), got = seen.of(t);
      EXPECT_EQ(got.Name, want.Name);
      EXPECT_EQ(got.Name.isNull(), want.Name.isNull());
      EXPECT_EQ(got.Mera, want.Mera);
      EXPECT_EQ(got.Mera.isNull(), want.Mera.isNull());
      EXPECT_EQ(TRepBookPM::CreateR(TRepBookPMDoc::Of(Naklad_1()), t, got).Name, TRepBookPM::CreateR(Naklad_1(), t).Name);
    }
}

// Sale rows made with the columns of lines already seen are those made
// afresh: over more lines than the table keeps, each line again after
// others, signed zeros and rates apart.
TEST(BookRows, SaleColumnsOfLinesSeenAreEachLinesOwn) {
  const double kols[] = {1, 2, 3.5, -1, 0.0, -0.0, 1e-3, 12345.678};
  const double prices[] = {10, 13.37, 0.01, 99.99, -5, 0.0, 1e6 / 3};
  const double rates[] = {0, 10, 18, 20, -0.0};
  std::vector<Prihod_2> lines;
  for (double kol : kols)
    for (double cz : prices)
      for (double czg : prices)
        for (double nds : rates) lines.push_back(bookRowsLine(kol, cz, czg, nds, 0));
  for (int i = 0; i < 3000; ++i) lines.push_back(bookRowsLine(1 + i % 5, 10 + i * 0.01, 20 + i * 0.03, i % 3 * 10, 0));
  Naklad_1 z;
  z.setN(7);
  const TRepBookPMDoc doc = TRepBookPMDoc::Of(z);
  const TRepBookPMText text = TRepBookPMText::Of(lines.front());
  TRepBookPMSums seen;
  size_t compared = 0;
  for (int pass = 0; pass < 2; ++pass)
    for (size_t i = 0; i < lines.size(); i += pass + 1) {
      const TRepBookPM want = TRepBookPM::CreateR(doc, lines[i], text),
                       got = TRepBookPM::CreateR(doc, lines[i], text, &seen);
      for (int c = 6; c <= 21; ++c) ASSERT_EQ(std::memcmp(&want.k[c], &got.k[c], sizeof(double)), 0) << i << " " << c;
      ASSERT_EQ(got.k3, 7);
      ++compared;
    }
  EXPECT_GT(compared, lines.size());
}

TEST(BookRows, MoneyBookIncomeOrExpenseByParty) {
  const QString sale = QStringLiteral("Продажа товаров оптом");
  const QString longNote = QStringLiteral("Оплата по счёту ") + QString(40, QLatin1Char('x'));
  struct Case {
    int32_t kodI, kodP;
    QString coment;
    QString info;
    double k4, k6;
  };
  for (const Case& k : std::vector<Case>{
           {1001, 3, QStringLiteral("   "), sale, 500, 0},  // blank note: the fixed text
           {1001, 100, QStringLiteral("аванс"), QStringLiteral("аванс"), 500, 0},
           {2, 1005, QStringLiteral("   "), QString(), 0, 500},                   // an expense keeps a blank note
           {2, 3, QStringLiteral("перевод"), QStringLiteral("перевод"), 0, 500},  // between accounts
           {1001, 1002, QStringLiteral("чужие"), QString(), 0, 0},
           {1001, 3, longNote, longNote.left(40), 500, 0},
       }) {
    TAccountRec a;
    a.setD(10), a.setM(4), a.setG(26), a.setDNom(77), a.setSum(500);
    a.setKodI(k.kodI), a.setKodP(k.kodP), a.setComent(k.coment);
    const auto r = TRepBookMoneyPM::Create(a);
    EXPECT_EQ(r.Info, (k.info + QString(40, QLatin1Char(' '))).left(40)) << k.kodI << "->" << k.kodP;
    EXPECT_EQ(r.Info.size(), 40);
    EXPECT_EQ(r.k4, k.k4);
    EXPECT_EQ(r.k6, k.k6);
    EXPECT_EQ(r.k2a, 77);
    EXPECT_EQ(r.k2, EncodeDateSafe(10, 4, 26));
  }
}
