// Plan, bonus and payment calendar rows, cube cells, manufacturer report rows
// and debt rows: ratios at a zero divisor, the bonus totals, the sort keys,
// the buyer-group marks of the facet cube and the debt buckets on the
// program's clock.
#include <gtest/gtest.h>

#include "RowsTestUtil.h"
#include "base/text/CodePage.h"
#include "model/reports/sales/ElemSPlan.h"
#include "model/reports/sales/RecCube.h"
#include "model/reports/sales/RecMarvik.h"
#include "model/reports/RepDolgNk.h"
#include "platform/sys/Clock.h"
#include "store/records/RecordsDocs.h"

using namespace lmw;

// Plan and bonus rows share their ratio formulas, so one table drives both classes.
TEST(PlanRows, SalesPlanRatios) {
  test::CardKlients kl;
  kl.add(1001, QStringLiteral("Покупатель"));
  struct Case {
    double zPlan, rPlan, zFakt, rFakt;
    // Markup percent on the purchase sum, markup as a sum, and fulfilment of the plan. In the
    // first row (1250 - 1000) / 1000 is 25 %, 500 of 1000 is 50 % and 600 of 1250 is 48 %.
    double nacPlan, nacFakt, sumNacPlan, sumNacFakt, zProc, rProc;
  };
  // A zero divisor yields 0, yet the sums are still subtracted: with no purchase plan the markup
  // sum is the full 1250. Values as small as 1e-13 count as zero, so rounding dust makes no
  // percentages.
  for (const Case& k : std::vector<Case>{{1000, 1250, 500, 600, 25, 20, 250, 100, 50, 48},
                                         {0, 1250, 500, 600, 0, 20, 1250, 100, 0, 48},
                                         {1000, 0, 0, 600, -100, 0, -1000, 600, 0, 0},
                                         {1e-13, 1e-13, 1e-13, 1e-13, 0, 0, 0, 0, 0, 0}}) {
    TRecSPlan rec;
    rec.setKlCode(1001), rec.setZPlan(k.zPlan), rec.setRPlan(k.rPlan);
    TRecRevPlan rev;
    rev.setKlCode(1001), rev.setZPlan(k.zPlan), rev.setRPlan(k.rPlan);
    const auto s = TElemSPlan::Create01(rec, k.zFakt, k.rFakt);
    const auto b = TElemRevPlan::Create01(rev, k.zFakt, k.rFakt, 0);
    EXPECT_EQ(s.KlName, QStringLiteral("Покупатель"));
    // The plan record must be carried over byte for byte.
    EXPECT_EQ(test::hexOf(s.Rec), test::hexOf(rec));
    for (const auto& [got, want, what] :
         std::vector<std::tuple<double, double, const char*>>{{s.NacPlan(), k.nacPlan, "NacPlan"},
                                                              {s.NacFakt(), k.nacFakt, "NacFakt"},
                                                              {s.SumNacPlan(), k.sumNacPlan, "SumNacPlan"},
                                                              {s.SumNacFakt(), k.sumNacFakt, "SumNacFakt"},
                                                              {s.ZProcProgres(), k.zProc, "ZProcProgres"},
                                                              {s.RProcProgres(), k.rProc, "RProcProgres"},
                                                              {b.NacPlan(), k.nacPlan, "bonus NacPlan"},
                                                              {b.RProcProgres(), k.rProc, "bonus RProcProgres"}})
      EXPECT_NEAR(got, want, 1e-9) << what << " of " << k.zPlan << "/" << k.rPlan;
  }
  const auto y = TRepSPlan::Create01(5, 17, 3, 1001);
  EXPECT_EQ(y.KlName, QStringLiteral("Покупатель"));
  // Folds the codes 5, 17 and 3 into 5173, so that exchanged arguments would show.
  EXPECT_EQ(y.MgCode * 1000 + y.GrCode * 10 + y.NetCode, 5173);
  for (int m = 0; m <= 11; ++m) EXPECT_EQ(y.Plan[m] + y.Fakt[m], 0);
  // Months run from 0 to 11, and an index past them throws instead of reading foreign memory.
  EXPECT_THROW((void)y.Plan[12], std::out_of_range);
}

TEST(PlanRows, BonusTotalsUseThePlannedPercents) {
  TRecRevPlan rec;
  rec.setRPlan(10000), rec.setProcPlan(2), rec.setProcPlanKv(1);
  // Large on purpose: if the actual percents were used, 50 % of 8000 would swamp the expected 160.
  rec.setProcFakt(50), rec.setProcFaktKv(50);  // take no part
  const auto b = TElemRevPlan::Create01(rec, 0, 8000, 25000);
  EXPECT_DOUBLE_EQ(b.ItPlan(), 500);  // 200 + 3 months x 10000 x 1 %
  // Actual sales are paid at the planned percents: 8000 x 2 % = 160 and 25000 x 1 % = 250.
  EXPECT_DOUBLE_EQ(b.ItFakt(), 410);  // 160 + 250
  EXPECT_DOUBLE_EQ(b.GetProcFakt(), 160);
  EXPECT_DOUBLE_EQ(b.GetProcFaktKv(), 250);
  // Fixed sums come on top of the percentages: 1 + 2 + 3 + 4 raises the plan from 500 to 510, and
  // 10 + 20 + 30 + 40 raises the actual total from 410 to 510.
  rec.setVSumPlan(1), rec.setNSumPlan(2), rec.setRevSumPlan(3), rec.setKSumPlan(4);
  rec.setVSumFakt(10), rec.setNSumFakt(20), rec.setRevSumFakt(30), rec.setKSumFakt(40);
  const auto c = TElemRevPlan::Create01(rec, 0, 8000, 25000);
  EXPECT_DOUBLE_EQ(c.ItPlan(), 510);
  EXPECT_DOUBLE_EQ(c.ItFakt(), 510);
  const auto it = TElemRevPlan::CreateIt();
  EXPECT_EQ(it.KlName, QStringLiteral("Итого : "));
  EXPECT_EQ(it.Rec.MgCode(), 1000);
  EXPECT_EQ(it.Rec.GrCode(), 1000);
  EXPECT_EQ(it.Rec.KlCode(), -1000);
  // A fresh record with just the three marker codes set must equal the total row's record, which
  // proves that its other fields keep their defaults.
  TRecRevPlan zero;
  zero.setMgCode(1000), zero.setGrCode(1000), zero.setKlCode(-1000);
  EXPECT_EQ(test::hexOf(it.Rec), test::hexOf(zero));
  EXPECT_EQ(it.ZFakt + it.RFakt + it.RFaktKv, 0);
}

TEST(PlanRows, PaymentCalendarRows) {
  auto d = TRepFut::Create01(46030);
  d.PPlan = 700, d.RPlan = 200, d.PFakt = 50, d.RFakt = 80;
  EXPECT_EQ(d.D, 46030);
  // Incoming less outgoing: 700 - 200 planned and 50 - 80 actual, so a shortfall is negative.
  EXPECT_DOUBLE_EQ(d.PDPlan(), 500);
  EXPECT_DOUBLE_EQ(d.PDFakt(), -30);
  struct Case {
    int32_t org;
    const char* key;
  };
  // The organisation code is padded with zeros to three digits so that keys sort as text. Longer
  // codes are not cut, and a minus stands before the padded digits.
  for (const Case& k : std::vector<Case>{{5, "005=1"}, {0, "000=1"}, {1234, "1234=1"}, {-5, "-005=1"}}) {
    const auto i = TRepFutItems::Create01(46030, 2, 1001, QStringLiteral("Клиент"), 99.5, QStringLiteral("прим"), k.org,
                                          QStringLiteral("Орг"), true, false, 7, 42);
    EXPECT_EQ(i.StSort, QString::fromLatin1(k.key));
    EXPECT_FALSE(i.IsItog());
  }
  auto i = TRepFutItems::Create01(46030, 2, 1001, {}, 99.5, {}, 1, {}, true, false, 7, 42);
  EXPECT_EQ(i.C * 100 + i.Ind, 207);
  EXPECT_EQ(i.DocNom, 42);
  EXPECT_TRUE(i.FlagAvans && !i.FlagOk);
  // The total mark may stand anywhere in the sort key, but needs both of its asterisks.
  for (const char* key : {"*Itog*", "001=1*Itog*", "*Itog*zz"}) {
    i.StSort = QString::fromLatin1(key);
    EXPECT_TRUE(i.IsItog()) << key;
  }
  i.StSort = QStringLiteral("*Itog");
  EXPECT_FALSE(i.IsItog());
}

namespace {

// Source line for the cube tests: s is the goods group, sub the facet, and kmp and kmp2 become Mip
// and Mip2.
Prihod_2 cubeLine(double nn, uint8_t s, uint8_t sub) {
  Prihod_2 t;
  t.setNn(nn), t.setS(s), t.setSub_gr(sub), t.setKmp(10), t.setKmp2(0.5);
  // 117 characters, well past the cube's name width. The letter Ё tests the code page conversion
  // too.
  t.setName(QStringLiteral("Ёршик для посуды ") + QString(100, QChar(0x0451)));
  return t;
}

}  // namespace

TEST(PlanRows, CubeCellsNameTheirGroups) {
  test::CardKlients kl;
  // The buyer's group 150 is itself a card in the directory, and NameGrKl is looked up there.
  kl.add(1001, QStringLiteral("Покупатель Ё"), 150);
  kl.add(150, QStringLiteral("Группа"));
  test::ScopedList groups(namedLists().GrupNames);
  test::ScopedList facets(namedLists().FacetNames);
  test::ScopedList clusters(namedLists().ClusterNames);
  groups.set(17, QStringLiteral("Хозтовары"));
  groups.set(200, QStringLiteral("Последняя"));
  facets.set(23, QStringLiteral("Пластик"));
  clusters.set(17, QStringLiteral("Дом"));
  struct Case {
    uint8_t s;
    const char16_t* name;
  };
  // The list gives names up to code 200; 0 and codes beyond it must give an empty name rather than
  // read outside the list.
  for (const Case& k : std::vector<Case>{{17, u"Хозтовары"}, {200, u"Последняя"}, {0, u""}, {201, u""}, {255, u""}}) {
    const auto c = TRecCube::CreateNul(cubeLine(12345.0, k.s, 23), 1001, 77);
    EXPECT_EQ(c.GrupName, QString::fromUtf16(k.name)) << int(k.s);
  }
  auto c = TRecCube::CreateNul(cubeLine(12345.0, 17, 23), 1001, 77);
  EXPECT_EQ(c.NN, 12345);
  EXPECT_EQ(c.Gr, 17);
  EXPECT_EQ(c.CodeKl, 1001);
  EXPECT_EQ(c.GrKl, 150);
  EXPECT_EQ(c.NameKl, QStringLiteral("Покупатель Ё"));
  EXPECT_EQ(c.NameGrKl, QStringLiteral("Группа"));
  EXPECT_EQ(c.DocNom, 77);
  EXPECT_EQ(c.Mip, 10);
  EXPECT_EQ(c.Mip2, 0.5);
  // The width is counted in code page bytes, one for each of these letters, not in UTF-8.
  EXPECT_EQ(cp::toCp1251(c.Name).size(), 80);
  EXPECT_EQ(c.Kol + c.Sum, 0);
  // Renaming keeps the code 17 and takes the name from another list.
  c.SetClusterName();
  EXPECT_EQ(c.GrupName, QStringLiteral("Дом"));
  // The facet cube puts the sub-group into Gr. Slot 23 of the goods-group list is not filled here,
  // so the name stays empty until SetFacetName.
  const auto f = TRecCube::CreateNulFacet(cubeLine(1, 17, 23), 1001, 1);
  EXPECT_EQ(f.Gr, 23);
  EXPECT_TRUE(f.GrupName.isEmpty());  // named by the goods-group list until the window renames it
  auto g = f;
  g.SetFacetName();
  EXPECT_EQ(g.GrupName, QStringLiteral("Пластик"));
  // The goods code is a double in the record and a 32-bit integer in the cube. 3e9 exceeds
  // 2147483647, so the conversion throws instead of storing a wrong code.
  EXPECT_THROW(TRecCube::CreateNul(cubeLine(3e9, 1, 1), 1001, 1), std::range_error);
  EXPECT_THROW(TRecCubM::CreateNul(cubeLine(-3e9, 1, 1), 1), std::range_error);
}

// The full name of the group card decides how the buyer is grouped: "==" gives each buyer its own
// full name, "==2==" takes its Okkod01, and other text is the group name itself.
TEST(PlanRows, FacetCubeSplitsMarkedBuyerGroups) {
  test::CardKlients kl;
  // The reference is used after another card is added, so the directory must keep cards at stable
  // addresses. Edits through it must show in the next cube row.
  Pk& buyer = kl.add(1001, QStringLiteral("Покупатель"), 150);
  buyer.setFullName(QStringLiteral("ООО «Покупатель» полностью"));
  buyer.setOkkod01(QStringLiteral("Сеть Север"));
  Pk& group = kl.add(150, QStringLiteral("Группа"));
  struct Case {
    const char* full;
    QString want;
  };
  // Marks are compared after trimming and as a whole, so text that merely begins with "==" remains
  // an ordinary name.
  for (const Case& k : std::vector<Case>{{"  ==  ", buyer.FullName()},
                                         {"==2==", buyer.okkod01()},
                                         {" ==2== ", buyer.okkod01()},
                                         {"==опт", QStringLiteral("==опт")},
                                         {"Опт полный", QStringLiteral("Опт полный")}}) {
    group.setFullName(QString::fromUtf8(k.full));
    const auto c = TRecCube::CreateNulFacetM(cubeLine(1, 1, 2), 1001, 1);
    EXPECT_EQ(c.NameGrKl, k.want) << k.full;
  }
  // A buyer whose full name is itself "==2==" goes on to its note.
  group.setFullName(QStringLiteral("=="));
  buyer.setFullName(QStringLiteral("==2=="));
  // The marks are resolved in sequence: "==" first replaces the group name with the buyer's full
  // name, and that result is then tested for "==2==".
  EXPECT_EQ(TRecCube::CreateNulFacetM(cubeLine(1, 1, 2), 1001, 1).NameGrKl, QStringLiteral("Сеть Север"));
}

TEST(PlanRows, CubeRatios) {
  struct Case {
    double itSum, itSumZ, itKol, mip, mip2;
    double proc, itMip, itMip2;
  };
  // Row one: 1200 over 1000 is 20 % markup, 25 / 10 = 2.5 packs and 25 x 0.5 = 12.5. A zero pack
  // size leaves the quantity undivided, and 1e-13 counts as zero.
  for (const Case& k : std::vector<Case>{{1200, 1000, 25, 10, 0.5, 20, 2.5, 12.5},
                                         {1200, 0, 25, 0, 2, 0, 25, 50},
                                         {800, 1000, 3, 1e-13, 0, -20, 3, 0}}) {
    TCubeCell c;
    c.ItSum = k.itSum, c.ItSumZ = k.itSumZ, c.ItKol = k.itKol, c.Mip = k.mip, c.Mip2 = k.mip2;
    EXPECT_DOUBLE_EQ(c.ItProc(), k.proc);
    EXPECT_DOUBLE_EQ(c.ItMip(), k.itMip);
    EXPECT_DOUBLE_EQ(c.ItMip2(), k.itMip2);
  }
  const auto m = TRecCubM::CreateNul(cubeLine(98765.0, 1, 1), 46000);
  EXPECT_EQ(m.NN, 98765);
  EXPECT_EQ(m.Dat, 46000);
  EXPECT_TRUE(m.Name.isEmpty());
  const auto g = TRecGridTP::CreateNul(1001, 555);
  EXPECT_EQ(g.NN, 555);
  EXPECT_EQ(g.CodeKl, 1001);
  // Both pack factors start at 1, so 1 x 10 + 1 = 11.
  EXPECT_EQ(g.Mip * 10 + g.Mip2, 11);
  EXPECT_EQ(g.Kol + g.Sum, 0);
}

TEST(PlanRows, ManufacturerStockMovement) {
  struct Case {
    double kol, plus, minus, sum, sumPlus, sumMinus;
    double kolBegin, sumBegin;
  };
  // The opening stock is worked back from the closing one: 50 - 20 + 10 = 40, and 500 - 200 + 100
  // = 400 for the sum. In the first row the quantity comes to 0, so the sum is forced to 0
  // although 999 - 1 + 2 leaves 1000.
  for (const Case& k : std::vector<Case>{{40, 100, 60, 999, 1, 2, 0, 0},  // no opening quantity, no opening sum
                                         {50, 20, 10, 500, 200, 100, 40, 400},
                                         {0, 0, 5, 0, 0, 75, 5, 75}}) {
    auto r = TRecMarvik::CreateNew(7, 46000, k.kol, k.sum, QString(130, QLatin1Char('n')),
                                   QString(25, QLatin1Char('7')), 0.5, 20);
    EXPECT_EQ(r.Name.size(), 120);
    EXPECT_EQ(r.BarCode.size(), 20);
    EXPECT_FALSE(r.FlagDel);
    EXPECT_EQ(r.SumPlusR + r.SumMinusR + r.KolPlus, 0);
    // Movements are filled in after creation; the opening figures are computed from them on
    // request.
    r.KolPlus = k.plus, r.KolMinus = k.minus, r.SumPlus = k.sumPlus, r.SumMinus = k.sumMinus;
    EXPECT_DOUBLE_EQ(r.KolBegin(), k.kolBegin);
    EXPECT_DOUBLE_EQ(r.SumBegin(), k.sumBegin);
  }
}

TEST(PlanRows, ManufacturerSaleRowsAndBuyerDetails) {
  const QString note = QStringLiteral("Примечание длиннее тридцати знаков");
  for (int type : {1, 2, 3}) {
    const auto a = TRecMarvikSale::CreateNew(7, 46000, 42, 1001, 10, 100, 110, 1, 10, 11, type, 18, 1.75, 0.5, note, 9);
    const auto b = TRecMarvikSale::CreateNew(7, 46000, 42, 1001, QStringLiteral("K-1001-000000000000000"), 10, 100, 110,
                                             1, 10, 11, type, 18, 1.75, 0.5, note, 9);
    // Operation type 2 alone keeps the note, cut to 30 characters; types 1 and 3 drop it.
    EXPECT_EQ(a.Prim, type == 2 ? note.left(30) : QString()) << type;
    EXPECT_EQ(b.Prim, a.Prim);
    EXPECT_TRUE(a.CodeKlSt.isEmpty());
    // The second overload adds a textual buyer code, cut here from 22 characters to 20.
    EXPECT_EQ(b.CodeKlSt, QStringLiteral("K-1001-0000000000000"));
    for (const TRecMarvikSale& r : {a, b}) {
      EXPECT_EQ(r.Kol * 100 + r.RKol, 1001);
      EXPECT_EQ(r.Sum1 + r.Sum2, 210);
      EXPECT_EQ(r.RSum1 + r.RSum2, 21);
      EXPECT_EQ(r.SumNDS * 10 + r.RSumNDS, 181.75);
      EXPECT_EQ(r.CodeTT, 9);
      EXPECT_EQ(r.OperType, type);
      EXPECT_DOUBLE_EQ(r.ZCen(), 1.1);
    }
  }
  TRecMarvikSale z;
  z.RSum2 = 5;
  // With RSum2 as the sole amount set, the price is 0 rather than an infinity.
  EXPECT_EQ(z.ZCen(), 0);

  test::ScopedList cells(namedLists().CellNames);
  cells.set(4, QStringLiteral("Центр"));
  Pk card;
  card.setName(QStringLiteral("Покупатель")), card.setAdress(QStringLiteral("Адрес")),
      card.setPrim3(QStringLiteral("Вид"));
  Prihod_2 t;
  t.setName(QStringLiteral("Товар")), t.setKol(3), t.setCzg(12.5);
  for (const auto& [cell, want] :
       std::vector<std::pair<int, QString>>{{4, QStringLiteral("Центр")}, {0, {}}, {201, {}}}) {
    card.setCellCode(cell);
    const auto r = TRecSaleR::Create(card, t);
    EXPECT_EQ(r.Cell, want) << cell;
    EXPECT_EQ(r.Name + r.Adres + r.Vid + r.NameT, QStringLiteral("ПокупательАдресВидТовар"));
    EXPECT_EQ(r.Kol, 3);
    // Quantity times price: 3 x 12.5.
    EXPECT_EQ(r.Sum, 37.5);
  }
}

// The buckets are read against today's date on the program's clock.
TEST(PlanRows, DebtBucketsOnTheManualClock) {
  // The clock stands in mid-afternoon while today below is midnight, so the time of day must not
  // enter the count.
  sys::ScopedManualTime time(QDateTime(QDate(2026, 3, 20), QTime(15, 30)));
  const TDateTime today = fromQDate(QDate(2026, 3, 20));
  struct Case {
    double docAge;  // days before today the invoice was dated (negative: ahead)
    int32_t dOfKr;
    // Days between today and the due date: an invoice 25 days old with 10 credit days gives 15.
    int64_t n;
    // The number in a bucket's name is its exclusive lower edge: 14 days fall into the 7 bucket,
    // 15 into the 14 bucket, 28 into the 21 bucket and 29 into the last. The test flag is set when
    // the days exceed the credit days, as 15 > 10.
    bool test, b7, b14, b21, b28;
  };
  for (const Case& k : std::vector<Case>{
           {25, 10, 15, true, false, true, false, false},
           {14, 0, 14, true, true, false, false, false},
           {7, 0, 7, true, false, false, false, false},  // a week or less: no bucket
           {28, 0, 28, true, false, false, true, false},
           {29, 0, 29, true, false, false, false, true},
           {0.25, 0, 0, false, false, false, false, false},  // dated this morning: still today
       }) {
    auto r = TRepDolgNk::CreateNul(1001, 5, 42, today - k.docAge, 1000);
    r.MSum = 300;
    r.RSum = 100;
    r.DOfKr = k.dOfKr;
    // The invoice of 1000 less both 300 and 100; the buckets return this remainder, not the
    // invoice sum.
    EXPECT_EQ(r.DolgSum(), 600);
    EXPECT_EQ(r.DaysFromDue(), k.n) << k.docAge;
    EXPECT_EQ(r.DolgSumTest(), k.test ? 600 : 0) << k.docAge;
    EXPECT_EQ(r.DolgSum7(), k.b7 ? 600 : 0) << k.docAge;
    EXPECT_EQ(r.DolgSum14(), k.b14 ? 600 : 0) << k.docAge;
    EXPECT_EQ(r.DolgSum21(), k.b21 ? 600 : 0) << k.docAge;
    EXPECT_EQ(r.DolgSum28(), k.b28 ? 600 : 0) << k.docAge;
  }
  // The same invoice moves between buckets as the clock moves on.
  auto r = TRepDolgNk::CreateNul(1001, 5, 42, today, 1000);
  // From 20 March to 9 April is 20 days. The row stores no age, so the same object answers
  // differently once the clock is moved.
  time.clock.set(QDateTime(QDate(2026, 4, 9), QTime(9, 0)));
  EXPECT_EQ(r.DaysFromDue(), 20);
  EXPECT_EQ(r.DolgSum14(), 1000);
}

// The days to the due date are counted without sign: an invoice due 20
// days ahead falls into the same bucket as one 20 days overdue, as the
// overdue reports have always shown it.
TEST(PlanRows, DebtAgeingCountsDaysWithoutSign) {
  sys::ScopedManualTime time(QDateTime(QDate(2026, 3, 20), QTime(15, 30)));
  const TDateTime today = fromQDate(QDate(2026, 3, 20));
  auto overdue = TRepDolgNk::CreateNul(1001, 5, 42, today - 20, 1000);
  auto ahead = TRepDolgNk::CreateNul(1001, 5, 43, today + 20, 1000);
  // Its due date is today - 10 + 30, so it lies 20 days ahead like that of the second invoice.
  auto notDue = TRepDolgNk::CreateNul(1001, 5, 44, today - 10, 1000);
  notDue.DOfKr = 30;  // due in 20 days
  for (const TRepDolgNk* r : {&overdue, &ahead, &notDue}) {
    EXPECT_EQ(r->DaysFromDue(), 20) << r->DocNom;
    EXPECT_EQ(r->DolgSum14(), 1000) << r->DocNom;
    // The debt must land in a single bucket, otherwise a report adding the columns would count it
    // twice.
    EXPECT_EQ(r->DolgSum7() + r->DolgSum21() + r->DolgSum28(), 0) << r->DocNom;
  }
  EXPECT_EQ(ahead.DolgSumTest(), 1000);  // 20 > 0 credit days
  EXPECT_EQ(notDue.DolgSumTest(), 0);    // 20 is not beyond 30 credit days
}

// The days from due against a given today: whole dates count in whole
// numbers, others in rounded milliseconds cut to whole days, and a date far
// outside the calendar as the longest debt.
TEST(PlanRows, DaysFromDueOfWholeAndOtherDates) {
  // Here today is passed in, so these cases do not depend on the clock.
  struct Case {
    TDateTime today, doc;
    int32_t credit;
    int64_t days;
  };
  // The sign is dropped after the credit days are taken off: 20 - 30 gives 10. A fraction is cut,
  // not rounded, so 19.5 days count as 19. The last value is the greatest 64-bit millisecond count
  // in whole days: 9223372036854775807 / 86400000 = 106751991167.
  const Case cases[] = {
      {45366, 45346, 0, 20},           // 20 days old
      {45366, 45346, 30, 10},          // due in 10 days
      {5, -10, 0, 15},                 // before 30.12.1899
      {45366, 45346.5, 0, 19},         // noon: 19.5 days
      {0, -0.25, 0, 0},                // a quarter of a day
      {45366, 2e9, 0, 1999954634},     // whole, beyond the whole-number path
      {45366, 1e15, 0, 106751991167},  // past any count of milliseconds
  };
  for (const Case& k : cases) {
    TRepDolgNk r = TRepDolgNk::CreateNul(1001, 5, 42, k.doc, 1000);
    r.DOfKr = k.credit;
    EXPECT_EQ(r.DaysFromDue(k.today), k.days) << k.doc;
  }
}

TEST(PlanRows, PaymentsDebtsAndSplits) {
  auto m = TRepMTP::CreateNul(1001, 5, 42, 46000, 1000, 50);
  // Assigned directly, the name keeps its 45 characters; the cut to 40 comes when CreateDbl copies
  // the row.
  m.NameKl = QString(45, QChar(0x0401));
  EXPECT_EQ(m.MSum, 0);
  EXPECT_EQ(m.MDat, 0);
  // Makes a payment row from a debt row: the document's fields are copied, and the paid sum and
  // its date are added.
  const auto p = TRepMTP::CreateDbl(m, 400, 46010);
  // The bonus follows the share paid: 400 of 1000 earns 400 / 1000 x 50 = 20.
  EXPECT_DOUBLE_EQ(p.MTPSumAsM(), 20);
  EXPECT_EQ(p.NameKl, QString(40, QChar(0x0401)));
  EXPECT_EQ(p.CodeKl * 10 + p.CodeMg, 10015);
  EXPECT_EQ(p.DocNom, 42);
  EXPECT_EQ(p.DocDat, 46000);
  EXPECT_EQ(p.MDat, 46010);
  EXPECT_EQ(p.MTPSum, 50);
  // A document sum of 1e-13 counts as zero, so the share is 0 instead of an enormous quotient.
  auto zero = TRepMTP::CreateDbl(TRepMTP::CreateNul(1, 1, 1, 0, 1e-13, 50), 400, 0);
  EXPECT_EQ(zero.MTPSumAsM(), 0);

  const auto d = TRecDocSum::Create(42, 990.5, 46000, 46001);
  EXPECT_EQ(d.DocN, 42);
  EXPECT_EQ(d.Sum, 990.5);
  // The dates are a day apart, so this fails if the two are exchanged.
  EXPECT_EQ(d.DT + 1, d.RealDT);
  EXPECT_EQ(d.Plata, 0);
  const auto s = TElemDivS::Create(42, 12.25);
  EXPECT_EQ(s.DNom, 42);
  EXPECT_EQ(s.DSum, 12.25);
  auto l = TRecDogList::Create(42, 46000, 1000, 1001);
  l.MoneySum = 250;
  // The debt follows payments entered after creation: 1000 - 250.
  EXPECT_EQ(l.DolgSum(), 750);
  EXPECT_EQ(l.ChSum, 0);
  EXPECT_EQ(l.DocKl, 1001);
  const auto g = TRecDolg::CreateNew(42, 1001, 1000, 400, 46000);
  EXPECT_EQ(g.DocNom + g.CodeKl, 1043);
  EXPECT_EQ(g.DocSum - g.ASum, 600);
  EXPECT_EQ(g.DocDate, 46000);
}
