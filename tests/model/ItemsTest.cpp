// List entries, small list items, goods list rows, money and log items and
// the general-purpose holders.
#include <gtest/gtest.h>

#include "ModelTestUtil.h"
#include "base/Dates.h"
#include "model/docs/AccElem.h"
#include "model/goods/BzListRec.h"
#include "model/journals/GrElem.h"
#include "model/journals/ListElems.h"
#include "model/journals/LogRec.h"
#include "model/RecStr.h"

using namespace lmw;

// Items made from a stored record hold it whole: the noise past the end of
// every text comes back as it was.
TEST(Items, StoredRecordsAreKeptByteForByte) {
  // Comparing hex text makes a failure show the differing bytes. The label is needed because every
  // failure is reported from this one line.
  auto same = [](const auto& got, const auto& want, const char* what) {
    EXPECT_EQ(test::recHex(got), test::recHex(want)) << what;
  };
  const auto gn = test::noiseRecord<TGrupName>(1);
  const auto gl = test::noiseRecord<TGrupNameLong>(2);
  const auto inn = test::noiseRecord<TRecINN>(3);
  same(TGrElem::CreateNew(gn).RecGr, gn, "TGrElem");
  same(TGrElem::CreateNew(gn, 4).RecGr, gn, "TGrElem cluster");
  // A long-name record goes into its own field, RecGrLong, not into RecGr.
  same(TGrElem::CreateNew(gl, 4).RecGrLong, gl, "TGrElem long");
  same(TGrElem::CreateNew(gn, inn).RecINN, inn, "TGrElem legal details");
  const auto vk = test::noiseRecord<TVKurs>(4);
  same(TVKursElem::CreateNew(vk).KursRec, vk, "TVKursElem");
  const auto op = test::noiseRecord<TProt>(5);
  same(TOperElem::CreateNew(op).Oper, op, "TOperElem");
  const auto top = test::noiseRecord<TTopRec>(6);
  same(TTopElem::CreateNew(top).RecT, top, "TTopElem");
  const auto sale = test::noiseRecord<TSale>(7);
  same(TSaleElem::CreateNew(sale).Rec, sale, "TSaleElem");
  const auto ss = test::noiseRecord<TSysSale>(8);
  same(TSysSaleElem::CreateNew(ss).Rec, ss, "TSysSaleElem");
  const auto sb = test::noiseRecord<TSysSaleBank>(9);
  same(TSysSaleBankElem::CreateNew(sb).Rec, sb, "TSysSaleBankElem");
  const auto ts = test::noiseRecord<TTovSale>(10);
  same(TTovSaleElem::CreateNew(ts).Rec, ts, "TTovSaleElem");
  const auto fl = test::noiseRecord<TFoodList>(11);
  same(TFoodListElem::Create01(fl).Rec, fl, "TFoodListElem");
  const auto dn = test::noiseRecord<TDecodeNN>(12);
  same(TDecodeNNRec::CreateNew(dn).Rec, dn, "TDecodeNNRec");
  const auto dk = test::noiseRecord<TDecodeKl>(13);
  same(TDecodeKlElem::Create01(dk, 3).Rec, dk, "TDecodeKlElem");
  const auto rs = test::noiseRecord<TReason>(14);
  same(TInspRec::Create01(rs).Rec, rs, "TInspRec");
  const auto bz = test::noiseRecord<Baz>(15);
  same(TBzListRec::CreateNew(bz).BzRec, bz, "TBzListRec");
  same(TOstKlElem::CreateNew(bz).b, bz, "TOstKlElem");
  const auto pr = test::noiseRecord<TPrice>(16);
  same(TPriceRec::Create01(pr).Rec, pr, "TPriceRec");
  // The extra argument 2 must leave the stored record untouched.
  same(TPriceRec::Create03(pr, 2).Rec, pr, "TPriceRec weight");
  const auto acc = test::noiseRecord<TAccountRec>(17);
  same(TAccElem::CreateNew(acc, 2).bl, acc, "TAccElem");
  const auto io = test::noiseRecord<TInitOst>(18);
  same(TInitOstElem::CreateNew(io, {}).Rec, io, "TInitOstElem");
  const auto lg = test::noiseRecord<TLog>(19);
  same(TLogRec::Create01(lg).Rec, lg, "TLogRec");
  const auto lr = test::noiseRecord<TLogRep>(20);
  same(TLogRepRec::Create01(lr).Rec, lr, "TLogRepRec");
  const auto wr = test::noiseRecord<TWarn>(21);
  same(TWarnRec::Create01(wr).Rec, wr, "TWarnRec");
  const auto lp = test::noiseRecord<TLogPPC>(22);
  same(TLogPPCRec::Create01(lp, 7).Rec, lp, "TLogPPCRec");
}

// Group entries come from a short record, a long one or a bare caption. OrderKod starts at 99 in
// all three cases, whatever the group's own code is.
TEST(Items, ListEntries) {
  TGrupName gn;
  gn.setKod(3);
  gn.setNom(3);
  gn.setName(QStringLiteral("Напитки"));
  const TGrElem a = TGrElem::CreateNew(gn, 12);
  EXPECT_EQ(a.ClusterCode, 12);
  EXPECT_EQ(a.OrderKod, 99);
  EXPECT_EQ(a.Bonus, 0);
  EXPECT_EQ(a.RecGr.Name(), QStringLiteral("Напитки"));

  TGrupNameLong gl;
  gl.setName(QString(200, QLatin1Char('L')));
  const TGrElem l = TGrElem::CreateNew(gl, 1);
  // The long name is not copied in shortened form into RecGr, so code that shows a long entry has
  // to read RecGrLong.
  EXPECT_EQ(l.RecGr.Name(), QString());
  EXPECT_EQ(l.RecGrLong.Name().size(), 200);
  EXPECT_EQ(l.OrderKod, 99);

  const TGrElem n = TGrElem::CreateNew(QStringLiteral("(нет) — и очень длинное пояснение к пустой записи"));
  // A bare caption is stored in the short record's name, which holds 40 characters, and the codes
  // stay 0.
  EXPECT_EQ(n.RecGr.Name(), QStringLiteral("(нет) — и очень длинное пояснение к пуст"));
  EXPECT_EQ(n.RecGr.Kod() + n.RecGr.Nom(), 0);
  EXPECT_EQ(n.OrderKod, 99);
  EXPECT_EQ(TNameRec::Create01(QStringLiteral("Набор 1")).Name, QStringLiteral("Набор 1"));
}

TEST(Items, SmallListItems) {
  struct Case {
    int32_t kod, gr;
    bool grup;
  };
  // An operator entry is a group when Kod is not 0 and equals Gr apart from the sign: 5 with -5, 5
  // with 5 and -5 with 5 all pass, while 5 with 3 and 0 with 0 do not.
  for (const Case& c : {Case{0, 0, false}, Case{5, -5, true}, Case{5, 5, true}, Case{-5, 5, true}, Case{5, 3, false}}) {
    TProt p;
    p.setKod(c.kod);
    p.setGr(c.gr);
    EXPECT_EQ(TOperElem::CreateNew(p).OperIsGrup(), c.grup) << c.kod << " " << c.gr;
  }
  // The blank entry is not all zeros: the pairs add up to 200, 2002 and 202, so an entry cannot be
  // recognised as blank by comparing these codes with 0.
  const TTopElem t = TTopElem::CreateNul();
  EXPECT_EQ(t.RecT.KodShSdal() + t.RecT.KodShPol(), 200);
  EXPECT_EQ(t.RecT.KodKlSdal() + t.RecT.KodKlPol(), 2002);
  EXPECT_EQ(t.RecT.KodGrSdal() + t.RecT.KodGrPol(), 202);
  EXPECT_EQ(t.RecT.CodeSdal() + t.RecT.n(), 0);

  // Sizes go in as whole thousandths and are kept as fractions: 1250 becomes 1.25 and 800 becomes
  // 0.8.
  const TGlassElem g = TGlassElem::Create02(1, 2, 1250, 800);
  EXPECT_EQ(g.X, 1.25);
  EXPECT_EQ(g.Y, 0.8);
  EXPECT_EQ(g.N, 2);
  EXPECT_EQ(g.T, 0);
  EXPECT_EQ(TGlassSumElem::Create01(3, 4.5).Itog, 4.5);

  test::ScopedKlients kl;
  // The name has 14 letters and spaces, 40 blanks and a tail, 59 characters in all. The cut at 50
  // drops the tail but keeps 36 of the blanks, so the name is shortened without being trimmed.
  kl.add(1005, QStringLiteral("Местный клиент") + QString(40, QLatin1Char(' ')) + QStringLiteral("хвост"));
  TDecodeKl d;
  d.setLCode(1005);
  const TDecodeKlElem e = TDecodeKlElem::Create01(d, 4);
  EXPECT_EQ(e.Ind, 4);
  EXPECT_FALSE(e.KeyDel);
  EXPECT_EQ(e.NameNew, (QStringLiteral("Местный клиент") + QString(40, QLatin1Char(' '))).left(50));
  // Client 4242 was not added, so the name is empty, the same answer NameKl gives when its second
  // argument is false.
  d.setLCode(4242);
  EXPECT_EQ(TDecodeKlElem::Create01(d, 0).NameNew, NameKl(4242, false));
  EXPECT_EQ(TDecodeKlElem::Create01(d, 0).NameNew, QString());
}

TEST(Items, GoodsListAndPriceTagRows) {
  ScopedGlobals g;
  // Trailing blanks and underscores are stripped in any mixture, while leading blanks stay.
  const TBzListRecMini m = TBzListRecMini::CreateNew(5, 6, QStringLiteral("  Соль__ _  "));
  EXPECT_EQ(m.Name, QStringLiteral("  Соль"));

  Baz bz;
  // The row takes its fields from the card under other names: Model becomes NN, S becomes Gr and
  // Sub_gr becomes SubGr. The price comes from the second argument, not from the card.
  bz.setModel(321);
  bz.setArt1(true);
  bz.setArt3(4);
  bz.setS(9);
  bz.setSub_gr(2);
  bz.setName(QString(100, QLatin1Char('n')));
  bz.setMip(12);
  bz.setMip2(0.5);
  const TPriceRec p = TPriceRec::Create02(bz, 44);
  EXPECT_EQ(p.Rec.NN(), 321);
  EXPECT_TRUE(p.Rec.Art1());
  EXPECT_EQ(p.Rec.Art3(), 4);
  EXPECT_EQ(p.Rec.Gr(), 9);
  EXPECT_EQ(p.Rec.SubGr(), 2);
  // The card's 100-character name is cut to the 80 that the price record holds.
  EXPECT_EQ(p.Rec.Name().size(), 80);
  EXPECT_EQ(p.Rec.Cen1(), 44);
  EXPECT_EQ(p.Rec.Mip(), 12);
  // Mip2 sits beside the record in the holder, whereas Mip is stored inside it.
  EXPECT_EQ(p.Mip2, 0.5);
  EXPECT_EQ(p.Rec.Kol(), 0);

  TListCen c;
  c.setName(QStringLiteral("Сахар _ __ "));
  c.setCen(200);
  c.setOpt2(150);
  for (int i = 1; i <= 7; ++i) {
    c.setACen1(i, i);
    c.setACen2(i, 100 + i);
  }
  const TListCenElem e = TListCenElem::CreateNew(c);
  EXPECT_EQ(e.RecL.Name(), QStringLiteral("Сахар"));
  EXPECT_FALSE(e.FSel);
  // The discount is the drop from Cen to Opt2 as a share of Cen: (200 - 150) / 200 = 25%.
  EXPECT_EQ(e.GetNameAndSale(), QStringLiteral("Сахар (скидка 25%)"));
  struct Case {
    int32_t kind;
    double want;
  };
  // Kinds 1 to 7 pick from ACen1 and 101 to 107 from ACen2, so 3 gives 3 and 107 gives 107.
  // Numbers just outside those ranges, such as 0, 8 and 100, fall back to the base price 200. The
  // rate text "2" has no effect while FlagUseVal2 is off.
  for (const Case& k : {Case{0, 200}, Case{3, 3}, Case{8, 200}, Case{100, 200}, Case{101, 101}, Case{107, 107}})
    EXPECT_EQ(e.GetCen(k.kind, QStringLiteral("2")), k.want) << k.kind;
  // Now the rate multiplies the price: 3 * 1.5 = 4.5. Text that is not a number leaves the price
  // as it is instead of turning it into 0.
  globals().FlagUseVal2 = true;
  EXPECT_EQ(e.GetCen(3, QStringLiteral("1.5")), 4.5);
  EXPECT_EQ(e.GetCen(3, QStringLiteral("abc")), 3);
  TListCenElem z = e;
  // Equal prices still print a discount of 0%; only a missing base price removes the note.
  z.RecL.setOpt2(200);
  EXPECT_EQ(z.GetNameAndSale(), QStringLiteral("Сахар (скидка 0%)"));
  // The discount divides by Cen, so a price of 0, or one as close to it as 1e-13, gives the name
  // alone.
  z.RecL.setCen(0);
  EXPECT_EQ(z.GetNameAndSale(), QStringLiteral("Сахар"));
  z.RecL.setCen(1e-13);
  EXPECT_EQ(z.GetNameAndSale(), QStringLiteral("Сахар"));
}

// These items combine a stored record with names and groups looked up in the client list, so the
// clients must be added before the items are created.
TEST(Items, MoneyOperationsAndOpeningBalances) {
  test::ScopedKlients kl;
  // Organisation code 0 takes its name from client 101, and the name is cut to 40 characters.
  kl.add(101, QStringLiteral("ООО Первая организация с длинным-длинным именем"));
  TAccountRec a;
  a.setOrg_code(0);
  a.setD(31);
  a.setM(2);
  a.setG(26);
  a.setComent2(QStringLiteral("x*AV*y"));
  TAccElem e = TAccElem::CreateNew(a, 2);
  EXPECT_EQ(e.NOrg, QStringLiteral("ООО Первая организация с длинным-длинным"));
  EXPECT_EQ(e.Dat, EmptyDate);
  EXPECT_EQ(e.RAccess, 2);
  // The marks are searched for anywhere in Coment2 and case matters: *AV* sets the advance flag,
  // *av* does not.
  EXPECT_TRUE(e.FlagAvans());
  EXPECT_FALSE(e.FlagOk());
  e.bl.setComent2(QStringLiteral("*av**Ok*"));
  EXPECT_FALSE(e.FlagAvans());
  EXPECT_TRUE(e.FlagOk());
  // Dat was filled at creation from an impossible date, while GetDat works from the record as it
  // stands now, so correcting the day is enough for it to give 28 February.
  e.bl.setD(28);
  EXPECT_EQ(toQDate(e.GetDat()), QDate(2026, 2, 28));

  kl.add(1007, QStringLiteral("Клиент"), 150);
  TInitOst r;
  r.setKod(1007);
  r.setSumOstR(10);
  // The group is taken from the client's card. A code with no card gives -1, which differs from
  // the 0 that CreateNewElem sets.
  EXPECT_EQ(TInitOstElem::CreateNew(r, QString()).Gr, 150);
  r.setKod(2000);
  EXPECT_EQ(TInitOstElem::CreateNew(r, QString()).Gr, -1);

  EXPECT_EQ(TInitOstElem::CreateNewKl(1007, 150, QStringLiteral("Клиент")).Name, QStringLiteral("     Клиент"));
  const QString long255(255, QLatin1Char('k'));
  // The five blanks of indent count towards the 255-character limit, so only 250 characters of the
  // name remain.
  EXPECT_EQ(TInitOstElem::CreateNewKl(1007, 150, long255).Name, QStringLiteral("     ") + long255.left(250));
  EXPECT_EQ(TInitOstElem::CreateNewSh(3, QStringLiteral("Склад")).Gr, -1);
  const TInitOstElem gr = TInitOstElem::CreateNewGr(150, QStringLiteral("Оптовики"));
  EXPECT_EQ(gr.Name, QStringLiteral("<< Оптовики >>"));
  EXPECT_EQ(gr.Gr, 150);
  const TInitOstElem h = TInitOstElem::CreateNewGrSh();
  EXPECT_EQ(h.Name, QStringLiteral("<< Учетные счета >>"));
  EXPECT_EQ(h.Rec.Kod() + h.Gr, -2);
  const TInitOstElem b = TInitOstElem::CreateNewElem(44);
  EXPECT_EQ(b.Name, QStringLiteral(" "));
  EXPECT_EQ(b.Gr, 0);
  EXPECT_EQ(b.Rec.SumOstR(), 0);

  // The overloads that take a card read code, name and group from it; a second argument replaces
  // only the code, here 1010 for 1009. The name length is 5 blanks plus 100 characters.
  Pk card = test::ScopedKlients::card(1009, QString(100, QLatin1Char('c')), 160);
  EXPECT_EQ(TInitOstElem::CreateNewKl(card).Name.size(), 105);
  EXPECT_EQ(TInitOstElem::CreateNewKl(card).Gr, 160);
  EXPECT_EQ(TInitOstElem::CreateNewKl(card, 1010).Rec.Kod(), 1010);
  // An account row has group -1 even when its card carries group 160.
  EXPECT_EQ(TInitOstElem::CreateNewSh(card).Gr, -1);
  EXPECT_EQ(TInitOstElem::CreateNewGr(card).Name, QStringLiteral("<< ") + QString(100, QLatin1Char('c')) + " >>");
}

TEST(Items, OrderLogExecution) {
  struct Case {
    double sumZ, sumDoc, want;
  };
  // Execution is SumDoc as a percentage of SumZ: 150 / 200 gives 75. An order sum of 0 or 1e-13
  // counts as fully executed, 100, which also avoids dividing by it; a real order with nothing
  // delivered gives 0.
  for (const Case& c : {Case{0, 50, 100}, Case{200, 150, 75}, Case{1e-13, 5, 100}, Case{100, 0, 0}}) {
    TLogPPC r;
    r.setSumZ(c.sumZ);
    r.setSumDoc(c.sumDoc);
    const TLogPPCRec e = TLogPPCRec::Create01(r, 3);
    EXPECT_NEAR(e.ProcExe(), c.want, 1e-9) << c.sumZ;
    EXPECT_EQ(e.Ind, 3);
    EXPECT_FALSE(e.FlagDbl);
  }
}

TEST(Items, Holders) {
  // The text holder keeps 10 characters, so the last two digits are lost.
  EXPECT_EQ(TStr::Create01(QStringLiteral("123456789012")).St, QStringLiteral("1234567890"));
  TStatRec s = TStatRec::CreateNew();
  // With both counts at 0 there is no total to divide by, and both shares are 0.
  EXPECT_EQ(s.Proc1(), 0);
  EXPECT_EQ(s.Proc2(), 0);
  // Each share is its count over the sum of both: 3 / (3 + 1) = 75% and 1 / 4 = 25%.
  s.Count1 = 3;
  s.Count2 = 1;
  EXPECT_EQ(s.Proc1(), 75);
  EXPECT_EQ(s.Proc2(), 25);
  // Counts whose product with 100 passes 32 bits still give the share.
  s.Count1 = 30000000;
  s.Count2 = 10000000;
  EXPECT_EQ(s.Proc1(), 75);
  const TRecKeyVal kv = TRecKeyVal::Create01(1, QStringLiteral("Адрес"), QStringLiteral("Тверь"), 0);
  EXPECT_EQ(kv.StKey + kv.StVal, QStringLiteral("АдресТверь"));
  const TRecUniver u = TRecUniver::CreateNew(0, 12.5, QStringLiteral("15 от 01.02.26"), 2);
  EXPECT_EQ(u.Sum, 12.5);
  EXPECT_EQ(u.OrgCode, 2);
  EXPECT_EQ(TRecPrintParam::CreateNew(9, QStringLiteral("L")).Orient, QStringLiteral("L"));
  EXPECT_EQ(TRecStr::CreateNew(QString(300, QLatin1Char('s'))).Str.size(), 255);
  EXPECT_EQ(TRecDouble::Create01(2.5).D, 2.5);
}
