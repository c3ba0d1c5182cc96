// Rows of the detailed manufacturer sales reports and of the customers'
// sales reports: lookups through the counterparty directory and the named
// lists, the arithmetic of the rows and the trimming of names.
#include <gtest/gtest.h>

#include "ModelTestUtil.h"
#include "base/Dates.h"
#include "model/reports/sales/RecKvirtSale.h"
#include "model/reports/sales/RecUnSale.h"
#include "store/NamedLists.h"
#include "support/SharedState.h"

using namespace lmw;

namespace {

// Named lists set for one test and restored after it.
class ScopedNamedLists {
 public:
  // Codes count from 1, so code 4 is written to slot 3; code 0 has no slot and must not be passed.
  // The method is static and writes straight into the shared list, so the calling test needs a
  // live instance of this class, declared before the first call, for the list to be put back.
  static void set(TGrupNameList& list, int code, const QString& name) {
    list[size_t(code - 1)].setName(name);
    list[size_t(code - 1)].setNom(code);
  }

 private:
  test::ScopedSharedLists keep_;
};

// The three prices are positional and easy to swap: cen feeds USum, cz feeds ZSum and czg feeds
// RSum. With quantity 3 and prices 11, 10.5 and 12 the sums are 33, 31.5 and 36.
Prihod_2 line(double nn, uint8_t s, double kol, double cen, double cz, double czg) {
  Prihod_2 t;
  t.setNn(nn);
  t.setS(s);
  t.setKol(kol);
  t.setCen(cen);
  t.setCz(cz);
  t.setCzg(czg);
  t.setName(QStringLiteral("Сок яблочный"));
  return t;
}

// The name is built from the code, so an expected "Магазин 1004" also shows which card was read.
// The card is not in the directory until the test passes it to kl.add, and the tests finish
// changing it before that.
Pk client(int32_t kod, int32_t grKod) {
  Pk p = test::ScopedKlients::card(kod, QStringLiteral("Магазин ") + QString::number(kod), grKod);
  p.setAdress(QStringLiteral("ул. Мира, 1"));
  return p;
}

}  // namespace

// Client 1004 lies in group 150. The agent's name, code and type must come from the group's card,
// while the shop's name, address, type and key come from the client's own card.
TEST(SalesRows, TessorAgentNameAndCodeFromTheGroupCard) {
  test::ScopedKlients kl;
  ScopedNamedLists nl;
  ScopedNamedLists::set(namedLists().TTNames, 4, QStringLiteral("Супермаркет"));
  ScopedNamedLists::set(namedLists().GrupNames, 5, QStringLiteral("Соки"));
  Pk g = client(150, 0);
  // The full name is split at the bracket: "TA17" becomes the code without its brackets, and the
  // name keeps the blank before them, "Петров ".
  g.setFullName(QStringLiteral("Петров [TA17]"));
  g.setOkkod01(QStringLiteral("ТП-1"));
  kl.add(g);
  Pk c = client(1004, 150);
  c.setTTCode(4);
  c.setOkkod02(QStringLiteral("KEY-9"));
  kl.add(c);

  Naklad_1 z;
  z.setN(77);
  z.setD(31);
  z.setM(1);
  z.setG(26);
  // The goods number 1502.9 must come out as CodeT 1502: the fraction is dropped, where rounding
  // would give 1503.
  Prihod_2 t = line(1502.9, 5, 3, 11, 10.5, 12);
  t.setName8(QStringLiteral("0,5 л"));
  KlCardCache cache;
  const TRecTessorSale r = TRecTessorSale::CreateNew(1004, cache, false, z, t);
  EXPECT_EQ(r.NameTA, QStringLiteral("Петров "));
  EXPECT_EQ(r.CodeS, QStringLiteral("TA17"));
  EXPECT_EQ(r.TypeTA, QStringLiteral("ТП-1"));
  EXPECT_EQ(r.NameTT, QStringLiteral("Магазин 1004"));
  EXPECT_EQ(r.AdresTT, QStringLiteral("ул. Мира, 1"));
  EXPECT_EQ(r.TypeTT, QStringLiteral("Супермаркет"));
  EXPECT_EQ(r.KeyTT, QStringLiteral("KEY-9"));
  EXPECT_EQ(r.DocNom, 77);
  EXPECT_EQ(r.Dat, EncodeDateSafe(31, 1, 26));
  EXPECT_EQ(r.CodeT, 1502);
  EXPECT_EQ(r.NameGT, QStringLiteral("Соки"));
  EXPECT_EQ(r.Name8, QStringLiteral("0,5 л"));
  EXPECT_DOUBLE_EQ(r.ZSum, 31.5);
  EXPECT_DOUBLE_EQ(r.RSum, 36);
  EXPECT_DOUBLE_EQ(r.USum, 33);

  // The cache serves the second line of the same client without reading again.
  const int reads = kl.cardReads;
  // The call reuses the cache filled above. A fresh cache, or a lookup that went past this one,
  // would raise cardReads and fail the comparison.
  TRecTessorSale::CreateNew(1004, cache, false, z, line(1, 0, 1, 1, 1, 1));
  EXPECT_EQ(kl.cardReads, reads);
}

TEST(SalesRows, TessorAgentFallsBackToTheClientCard) {
  test::ScopedKlients kl;
  ScopedNamedLists nl;
  Pk g = client(150, 0);
  // A full name of only blanks and "=" signs does not count as an agent's name, so this group card
  // leaves the agent to be found elsewhere.
  g.setFullName(QStringLiteral(" == "));
  kl.add(g);
  // The client's direct group is a parent client; its first real group is 150.
  Pk parent = client(1003, 150);
  parent.setFullName(QStringLiteral("Сеть [N1]"));
  kl.add(parent);
  Pk c = client(1004, 1003);
  c.setFullName(QStringLiteral("==2=="));
  c.setOkkod01(QStringLiteral("Сидоров"));
  // Type code 201 finds no name in the list, and TypeTT is then empty instead of the lookup
  // failing.
  c.setTTCode(201);
  kl.add(c);
  KlCardCache cache;
  // With true the search climbs from 1004 through parent client 1003 to group 150. That card has
  // no usable name and the client's own "==2==" is passed over as well, so the client's Okkod01,
  // "Сидоров", becomes the agent, with no code.
  const TRecTessorSale root = TRecTessorSale::CreateNew(1004, cache, true, Naklad_1{}, line(1, 0, 1, 1, 1, 1));
  EXPECT_EQ(root.NameTA, QStringLiteral("Сидоров"));
  EXPECT_EQ(root.CodeS, QString());
  EXPECT_EQ(root.TypeTT, QString());
  EXPECT_EQ(root.NameGT, QString());
  // With false the direct group 1003 is used, and "Сеть [N1]" is split as usual. Both calls share
  // one cache, so an answer found for the first real group must not be returned for the direct
  // one.
  const TRecTessorSale direct = TRecTessorSale::CreateNew(1004, cache, false, Naklad_1{}, line(1, 0, 1, 1, 1, 1));
  EXPECT_EQ(direct.NameTA, QStringLiteral("Сеть "));
  EXPECT_EQ(direct.CodeS, QStringLiteral("N1"));
}

TEST(SalesRows, KvirtManagersGroupsAndPrices) {
  test::ScopedKlients kl;
  ScopedNamedLists nl;
  ScopedNamedLists::set(namedLists().ManagerNames, 5, QStringLiteral(" Орлова "));
  ScopedNamedLists::set(namedLists().ManagerNames, 9, QStringLiteral("Белов"));
  ScopedNamedLists::set(namedLists().TTNames, 2, QStringLiteral(" Киоск "));
  ScopedNamedLists::set(namedLists().GrupNames, 7, QStringLiteral("Пиво"));
  ScopedNamedLists::set(namedLists().ClusterNames, 3, QStringLiteral("Напитки"));
  // The cluster table is indexed from 0 by group code less one: slot 6 puts group 7, "Пиво", into
  // cluster 3, "Напитки".
  namedLists().ClusterOfGrup[6] = 3;
  kl.add(client(150, 0));
  Pk c = client(1004, 150);
  // Codes 0, 5, 300 and 9 must give ",Орлова,Белов". Names are trimmed, 300 adds neither a name
  // nor a comma, and the comma before the first name found stays.
  c.setMCode(0);
  c.setMCode2(5);
  c.setMCode3(300);
  c.setMCode5(9);
  c.setTTCode(2);
  c.setInn(QStringLiteral("7701234567"));
  c.setKpp(QStringLiteral("770101001"));
  kl.add(c);

  Prihod_2 t = line(42, 7, 2, 0, 90, 120);
  // At a tax rate of 20 the prices without tax are 120 / 1.2 = 100 and 90 / 1.2 = 75.
  t.setPnds(20);
  t.setKmp(0);
  t.setKmp2(0.5);
  t.setName8(QStringLiteral("Пиво=Светлое"));
  const TRecKvirtSale r = TRecKvirtSale::CreateNew(1004, 46000, t, 12);
  EXPECT_EQ(r.NameTA, QStringLiteral("Магазин 150"));
  EXPECT_EQ(r.NameTA2, QStringLiteral(",Орлова,Белов"));
  EXPECT_EQ(r.TypeTT, QStringLiteral("Киоск"));
  EXPECT_EQ(r.GrupT, QStringLiteral("Пиво"));
  EXPECT_EQ(r.ClusterT, QStringLiteral("Напитки"));
  EXPECT_EQ(r.DocNom, 12);
  EXPECT_EQ(r.CodeTT, 1004);
  EXPECT_EQ(r.Inn, QStringLiteral("7701234567"));
  EXPECT_EQ(r.Kpp, QStringLiteral("770101001"));
  EXPECT_DOUBLE_EQ(r.Mip, 1);  // no package size: one unit
  EXPECT_DOUBLE_EQ(r.Mip2, 0.5);
  // A zero accounting price is taken as 1, so the markup is over 1.
  EXPECT_DOUBLE_EQ(r.UCen, 1);
  // The markup is a percentage of the accounting price: (120 - 1) / 1 * 100 = 11900.
  EXPECT_DOUBLE_EQ(r.GetNac(), (120 - 1) * 100.0);
  EXPECT_NEAR(r.CenNotNds, 100, 1e-9);
  EXPECT_NEAR(r.ZCenNotNds, 75, 1e-9);
  EXPECT_EQ(r.GetGrupT(), QStringLiteral("Пиво"));
  EXPECT_EQ(r.GetSubGrupT(), QStringLiteral("Светлое"));

  // Halbrin's variant: the manager as agent, no managers list, no number.
  const TRecKvirtSale h = TRecKvirtSale::CreateNewHalbrin(1004, 46000, t);
  // Manager code 0 has no name, so this variant shows the placeholder "(нет)", where CreateNew put
  // the name of group 150.
  EXPECT_EQ(h.NameTA, QStringLiteral("(нет)"));
  EXPECT_EQ(h.NameTA2, QString());
  // The type name keeps its outer blanks here, though CreateNew trims the same list entry to
  // "Киоск".
  EXPECT_EQ(h.TypeTT, QStringLiteral(" Киоск "));
  EXPECT_EQ(h.DocNom, 0);
}

TEST(SalesRows, KvirtWithoutGroupOrSubgroup) {
  test::ScopedKlients kl;
  ScopedNamedLists nl;
  ScopedNamedLists::set(namedLists().GrupNames, 8, QStringLiteral("Вода"));
  Prihod_2 t = line(1, 0, 1, 50, 40, 60);
  t.setName8(QStringLiteral("Вода"));
  // Client 1009 has no card and goods group 0 has no name, so the names looked up must stay empty
  // while the row is still built.
  TRecKvirtSale r = TRecKvirtSale::CreateNew(1009, 0, t, 1);
  EXPECT_EQ(r.GrupT, QString());
  EXPECT_EQ(r.ClusterT, QString());
  EXPECT_EQ(r.NameTA2, QString());
  // Name8 without "=" is all group and leaves the subgroup empty. The markup below is (60 - 50) /
  // 50 * 100 = 20.
  EXPECT_EQ(r.GetGrupT(), QStringLiteral("Вода"));
  EXPECT_EQ(r.GetSubGrupT(), QString());
  EXPECT_DOUBLE_EQ(r.GetNac(), 20);
  // A group whose cluster code is 0 has a name but no cluster.
  t.setS(8);
  r = TRecKvirtSale::CreateNew(1009, 0, t, 1);
  EXPECT_EQ(r.GrupT, QStringLiteral("Вода"));
  EXPECT_EQ(r.ClusterT, QString());
}

TEST(SalesRows, GoodsNamesLoseTrailingBlanksAndUnderscoresExceptNorvel) {
  test::ScopedKlients kl;
  kl.add(1004, QStringLiteral("Магазин"));
  // Blanks and underscores alternate at the end, so they must be stripped as one set. Taking off
  // the blanks once and then the underscores once would still leave " _ " behind.
  const QString raw = QStringLiteral("Сок яблочный _ __  ");
  const QString clean = QStringLiteral("Сок яблочный");
  Prihod_2 t = line(7, 1, 1, 1, 1, 1);
  t.setName(raw);
  Naklad_1 z;
  z.setKod(1004);
  EXPECT_EQ(TRecPelmaxSale::CreateNew(z, 3, t).NameT, clean);
  EXPECT_EQ(TRecPelmaxSale::CreateNew(z, 3, t).NameKl, QStringLiteral("Магазин"));
  EXPECT_EQ(TRecXvmSale::CreateNew(1004, t).NameT, clean);
  EXPECT_EQ(TRecUnSale::CreateNew(1004, 2, t).NameT, clean);
  EXPECT_EQ(TRecNeon::CreateNew(7, 1, 2, raw, QStringLiteral("460_ "), 3, 4).Name, clean);
  EXPECT_EQ(TRecNeon::CreateNew(7, 1, 2, raw, QStringLiteral("460_ "), 3, 4).BarCode, QStringLiteral("460"));
  // Name5 is only trimmed of blanks at both ends; its underscore stays, unlike those of the name
  // and the bar code.
  EXPECT_EQ(TRecNeon::CreateNew5(7, 1, 2, raw, QString(), QStringLiteral("  A5_ "), 3, 4).Name5, QStringLiteral("A5_"));
  EXPECT_EQ(TRecNorvelSale::CreateNew(1, 1004, 7, t).NameT, raw);
}

// Cuts count the Windows-1251 form: "Ё" is one character, a character the
// code page lacks becomes one "?", also when it takes two UTF-16 units.
TEST(SalesRows, CutsCountWindows1251Characters) {
  // The name is cut to 120 characters: 118 letters, one "?" and one "Ж". Counting UTF-16 units
  // instead, the emoji would take two places and leave no room for the "Ж".
  const QString name = QString(118, QChar(0x0401)) + QString::fromUtf16(u"\U0001F600") + QStringLiteral("ЖЖЖ");
  const TRecNeon n = TRecNeon::CreateNew(1, 0, 0, name, QString(), 0, 0);
  EXPECT_EQ(n.Name, QString(118, QChar(0x0401)) + QStringLiteral("?Ж"));
  const TRecViroSale v =
      TRecViroSale::CreateNew(1, 2, 3, QString(101, QChar(0x0451)), QStringLiteral("中"), {}, {}, 0, 0, 0, 0, 0);
  EXPECT_EQ(v.NameTA, QString(100, QChar(0x0451)));
  EXPECT_EQ(v.NameKl, QStringLiteral("?"));
}

TEST(SalesRows, UnSaleRowsAndRatios) {
  // No goods line is given here, so the row makes its name from the goods code and takes a package
  // size of 1.
  const TRecUnSale z = TRecUnSale::CreateZero(1004, 3, 1234);
  EXPECT_EQ(z.NameT, QStringLiteral("Товар с кодом 1234"));
  EXPECT_DOUBLE_EQ(z.Mip, 1);
  EXPECT_EQ(z.CodeT, 1234);
  EXPECT_DOUBLE_EQ(TRecUnSale::CreateNewUniver(2, QStringLiteral("Группа"), 1).Mip, 1);
  Prihod_2 t = line(5, 1, 1, 1, 1, 1);
  t.setKmp(0);
  EXPECT_DOUBLE_EQ(TRecUnSale::CreateNew(1, 2, t).Mip, 1);
  t.setKmp(12);
  EXPECT_DOUBLE_EQ(TRecUnSale::CreateNew(1, 2, t).Mip, 12);

  // Returns are a percentage of sales: 5 of 20 is 25, and 50 of 400 is 12.5. Without sales both
  // ratios are 0, even though there are returns.
  TRecXvmSale x;
  x.RetKol = 5;
  x.RetSum = 50;
  EXPECT_DOUBLE_EQ(x.ProcKol(), 0);
  EXPECT_DOUBLE_EQ(x.ProcSum(), 0);
  x.SaleKol = 20;
  x.SaleSum = 400;
  EXPECT_DOUBLE_EQ(x.ProcKol(), 25);
  EXPECT_DOUBLE_EQ(x.ProcSum(), 12.5);

  // The markup in money is RSum - ZSum, so 130 with no purchase sum. The percentage divides by
  // ZSum and is 0 while that is 0; with 100 it becomes 30.
  TRecViroSale v;
  v.RSum = 130;
  EXPECT_DOUBLE_EQ(v.GetNac(), 130);
  EXPECT_DOUBLE_EQ(v.GetNacProc(), 0);
  v.ZSum = 100;
  EXPECT_DOUBLE_EQ(v.GetNacProc(), 30);
}
