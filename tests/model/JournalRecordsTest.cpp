// Debt, contract and client records with their query-row constructors, the
// journal items that hold stored records whole, and the byte layouts of
// those records.
#include <gtest/gtest.h>

#include <QVariant>
#include <map>

#include "ModelTestUtil.h"
#include "base/Dates.h"
#include "base/Rounding.h"
#include "model/exchange/ElemPath.h"
#include "model/QueryRow.h"
#include "model/exchange/RecDocHub.h"
#include "model/clients/RecGrupDolg.h"
#include "model/docs/TrustElem.h"
#include "platform/sys/Clock.h"

using namespace lmw;

namespace {

// A query row over a map; a column missing from the map is NULL. The getters
// of a NULL column answer nonsense, as a driver may, so a constructor that
// does not test for NULL shows.
class FakeRow : public QueryRow {
 public:
  // A test makes a column NULL by leaving it out. The getters must ask isNull first, because at()
  // throws for a key that is not in the map.
  std::map<QString, QVariant> v;
  bool isNull(const QString& c) const override { return !v.count(c); }
  int32_t asInt(const QString& c) const override { return isNull(c) ? 777 : v.at(c).toInt(); }
  double asDouble(const QString& c) const override { return isNull(c) ? 7.77 : v.at(c).toDouble(); }
  QString asText(const QString& c) const override { return isNull(c) ? QStringLiteral("NULL") : v.at(c).toString(); }
  TDateTime asDateTime(const QString& c) const override { return isNull(c) ? -7 : v.at(c).toDouble(); }
};

// Gives n bytes starting at the zero-based offset as hex text. The caller must keep off + n within
// the record.
template <class R>
QString bytesAt(const R& r, int off, int n) {
  return test::toHex(r.data() + off, n);
}

}  // namespace

// Overdue debt is Sum less SumRD. OldSum(false) stops at 0 and OldSum(true) keeps the sign, so a
// client who is 50 below the limit gives 0 and -50.
TEST(DebtRecords, OverdueDebtAndPercentages) {
  struct Case {
    double sum, sumRD, sumTov, fullDolg, oldAvg;
    double oldSum, oldSumAll, proc, procFull, procAvg;
  };
  // In the second row the overdue sum is 150 - 100 = 50, so Proc is 50 / 200 = 25%, ProcFull is 50
  // / 500 = 10% and ProcAvg is 30 / 200 = 15%. In the first row Proc and ProcFull are 0 because
  // they start from the sum that stops at 0, while ProcAvg uses its own average, 50 / 200 = 25%.
  // The last row shows that divisors very near 0, of either sign, count as 0.
  const Case cases[] = {
      {100, 150, 200, 400, 50, 0, -50, 0, 0, 25},
      {150, 100, 200, 500, 30, 50, 50, 25, 10, 15},
      {150, 100, 0, 0, 30, 50, 50, 0, 0, 0},  // no goods on credit, no whole debt: 0, not a division by zero
      {150, 100, 1e-13, -1e-13, 30, 50, 50, 0, 0, 0},
  };
  for (const Case& c : cases) {
    TDolgInfo d;
    d.Sum = c.sum;
    d.SumRD = c.sumRD;
    d.SumTov = c.sumTov;
    d.FullDolg = c.fullDolg;
    d.OldDolgAvg = c.oldAvg;
    const TRecGrupDolg r = TRecGrupDolg::Create01(d);
    SCOPED_TRACE(c.sum);
    EXPECT_FALSE(r.FlagItog);
    EXPECT_DOUBLE_EQ(r.OldSum(false), c.oldSum);
    EXPECT_DOUBLE_EQ(r.OldSum(true), c.oldSumAll);
    EXPECT_DOUBLE_EQ(r.Proc(), c.proc);
    EXPECT_DOUBLE_EQ(r.ProcFull(), c.procFull);
    EXPECT_DOUBLE_EQ(r.ProcAvg(), c.procAvg);
  }
  // The totals row starts with no debt and carries -1 in both codes, so FlagItog and the codes set
  // it apart from a row made from debt data.
  const TRecGrupDolg t = TRecGrupDolg::CreateItog();
  EXPECT_TRUE(t.FlagItog);
  EXPECT_EQ(t.Rec.Name, QStringLiteral("Итого"));
  EXPECT_EQ(t.Rec.Kod, -1);
  EXPECT_EQ(t.Rec.RootGrKod, -1);
  EXPECT_DOUBLE_EQ(t.OldSum(true), 0);
  EXPECT_EQ(TRecTreeKl::Create().KlCode, -1);
  EXPECT_EQ(TRecPrimPay::Create01(QString(120, QLatin1Char('x'))).PrimPay.size(), 100);
  EXPECT_EQ(TRecBufDolg::CreateNew(0.1).Dolg, StoreReal48(0.1));
  // Shows that the check above has force: 0.1 has no exact binary form, and the shorter 48-bit
  // mantissa rounds it to a different double.
  EXPECT_NE(StoreReal48(0.1), 0.1);
}

// A NULL column must become 0, an empty text or EmptyDate, depending on its type, and the getter's
// own answer for it must not be used.
TEST(DebtRecords, QueryRowsWithValuesAndWithNullColumns) {
  FakeRow q;
  // FLAG_2 and FLAG_3 are left out between two columns that are present, so a NULL must affect its
  // own field only.
  q.v = {{QStringLiteral("ID"), 5},
         {QStringLiteral("CLIENT_ID"), 1004},
         {QStringLiteral("AGENT_ID"), 3},
         {QStringLiteral("ORG_ID"), 1},
         {QStringLiteral("CLIENT_NAME"), QString(300, QChar(0x0401))},
         {QStringLiteral("AGENT_NAME"), QStringLiteral("Орлова")},
         {QStringLiteral("PAKT_NUM"), QStringLiteral("Д-17")},
         {QStringLiteral("PAKT_DAT"), 46000.0},
         {QStringLiteral("FLAG_1"), 1},
         {QStringLiteral("FLAG_4"), 4}};
  const TRecPakt p = TRecPakt::CreateNew(q);
  EXPECT_EQ(p.ID, 5);
  EXPECT_EQ(p.ClientID, 1004);
  EXPECT_EQ(p.AgentID, 3);
  EXPECT_EQ(p.OrgID, 1);
  // The limit of 255 counts characters and not UTF-8 bytes, of which this letter takes two.
  EXPECT_EQ(p.ClientName, QString(255, QChar(0x0401)));
  EXPECT_EQ(p.AgentName, QStringLiteral("Орлова"));
  EXPECT_EQ(p.PaktNum, QStringLiteral("Д-17"));
  EXPECT_DOUBLE_EQ(p.PaktDat, 46000);
  EXPECT_EQ(p.Flag1, 1);
  EXPECT_EQ(p.Flag2, 0);
  EXPECT_EQ(p.Flag3, 0);
  EXPECT_EQ(p.Flag4, 4);

  const TRecPakt n = TRecPakt::CreateNew(FakeRow{});
  EXPECT_EQ(n.ID, 0);
  EXPECT_EQ(n.ClientName, QString());
  EXPECT_DOUBLE_EQ(n.PaktDat, EmptyDate);

  FakeRow b;
  // SUM_PLAN_MINUS and SUM_FACT_PLUS are missing on purpose: with one of each pair present and the
  // values different, a swapped column name would show.
  b.v = {{QStringLiteral("ID"), 9},
         {QStringLiteral("DAT"), 46001.0},
         {QStringLiteral("CODE_KL"), 1007},
         {QStringLiteral("INFO"), QStringLiteral("бонус")},
         {QStringLiteral("SUM_PLAN_PLUS"), 100.5},
         {QStringLiteral("SUM_FACT_MINUS"), 20.25}};
  const TRecPostBonus pb = TRecPostBonus::CreateNew(b);
  EXPECT_EQ(pb.ID, 9);
  EXPECT_DOUBLE_EQ(pb.Dat, 46001);
  EXPECT_EQ(pb.CodeKl, 1007);
  EXPECT_EQ(pb.Info, QStringLiteral("бонус"));
  EXPECT_DOUBLE_EQ(pb.SumPlanPlus, 100.5);
  EXPECT_DOUBLE_EQ(pb.SumPlanMinus, 0);
  EXPECT_DOUBLE_EQ(pb.SumFactPlus, 0);
  EXPECT_DOUBLE_EQ(pb.SumFactMinus, 20.25);
  const TRecPostBonus nb = TRecPostBonus::CreateNew(FakeRow{});
  EXPECT_DOUBLE_EQ(nb.Dat, EmptyDate);
  EXPECT_EQ(nb.Info, QString());
}

// Items made from stored records keep the noise past the end of every text.
TEST(JournalItems, StoredRecordsAreKeptByteForByte) {
  // Both sides are compared as hex text, and the label tells which of the item types failed.
  auto same = [](const auto& got, const auto& want, const char* what) {
    EXPECT_EQ(test::recHex(got), test::recHex(want)) << what;
  };
  const auto tr = test::noiseRecord<TTrustRec>(31);
  same(TTrustElem::CreateNew(tr, 2).bl, tr, "TTrustElem");
  const auto lu = test::noiseRecord<TLogUnit>(32);
  same(TLogUnitRec::Create01(lu).Rec, lu, "TLogUnitRec");
  const auto rj = test::noiseRecord<TRecReject>(33);
  same(TRejectElem::Create01(rj).Rec, rj, "TRejectElem");
  const auto zk = test::noiseRecord<TRecZakaz>(34);
  same(TZakazElem::Create01(zk).Rec, zk, "TZakazElem");
  const auto av = test::noiseRecord<TRecAvans>(35);
  same(TAvansElem::Create01(av).Rec, av, "TAvansElem");
  const auto nl = test::noiseRecord<TNklLog>(36);
  same(TNklLogElem::Create01(nl).Rec, nl, "TNklLogElem");
  const auto ds = test::noiseRecord<TDisSale>(37);
  same(TDisSaleElem::Create01(ds).Rec, ds, "TDisSaleElem");
  const auto ph = test::noiseRecord<TRecPath>(38);
  same(TElemPath::Create01(ph).Rec, ph, "TElemPath");
  const auto vd = test::noiseRecord<Vdok_1>(39);
  // The document item takes many values besides the record, and none of them may be written into
  // it.
  same(TRecDocVnk::CreateNew(vd, 1, 2, {}, {}, {}, {}, 4).Rec, vd, "TRecDocVnk");
}

// Field offsets of the stored layouts, with bytes made by hand.
TEST(JournalItems, LayoutsHoldTheirFieldsAtTheirOffsets) {
  TTrustRec t;
  t.setN(-3);
  t.setNamePlat(QStringLiteral("Ёж"));
  t.setDocSum(1);
  t.setOrgCode(2);
  t.setOrgName(QStringLiteral("AB"));
  // Integers are stored with the low byte first, so -3 in two's complement is FD FF FF FF.
  EXPECT_EQ(bytesAt(t, 0, 4), QStringLiteral("FD FF FF FF"));
  // A text is a length byte followed by one byte per character in Windows-1251: 02, then A8 and E6
  // for the two letters.
  EXPECT_EQ(bytesAt(t, 32, 3), QStringLiteral("02 A8 E6"));
  // DocSum is a six-byte real with its exponent first. The exponent is biased by 129, so 81 hex
  // means 2^0, and the leading 1 of the mantissa is implied, which leaves the other bytes zero for
  // the value 1.
  EXPECT_EQ(bytesAt(t, 98, 6), QStringLiteral("81 00 00 00 00 00"));
  // Two neighbouring fields are read at once: OrgCode takes the single byte 335, and OrgName
  // follows with its length 2 and the letters 41 42.
  EXPECT_EQ(bytesAt(t, 335, 4), QStringLiteral("02 02 41 42"));

  TRecAvans a;
  a.setID(QStringLiteral("G"));
  a.setSCode(QStringLiteral("05"));
  a.setFlagDel(true);
  a.setKol(1);
  a.setR4(0x01020304);
  a.setR5(QStringLiteral("Z"));
  a.setR7(2);
  EXPECT_EQ(bytesAt(a, 4, 2), QStringLiteral("01 47"));
  EXPECT_EQ(bytesAt(a, 55, 3), QStringLiteral("02 30 35"));
  EXPECT_EQ(bytesAt(a, 106, 1), QStringLiteral("01"));
  // Kol here is an eight-byte IEEE double, unlike the six-byte sum in the trust record; 1.0 ends
  // in F0 3F.
  EXPECT_EQ(bytesAt(a, 902, 8), QStringLiteral("00 00 00 00 00 00 F0 3F"));
  // Four different digits make the byte order visible: 0x01020304 is stored as 04 03 02 01.
  EXPECT_EQ(bytesAt(a, 954, 4), QStringLiteral("04 03 02 01"));
  EXPECT_EQ(bytesAt(a, 958, 2), QStringLiteral("01 5A"));
  EXPECT_EQ(bytesAt(a, 1217, 8), QStringLiteral("00 00 00 00 00 00 00 40"));

  TNklLog l;
  l.setCode2(QStringLiteral("7"));
  l.setCount(1.5);
  l.setWorkCode(7);
  l.setFlagLoad(true);
  l.setKlCode(1001);
  l.setCodeTT(QStringLiteral("Ё"));
  l.setDatWork(2);
  EXPECT_EQ(bytesAt(l, 21, 2), QStringLiteral("01 37"));
  EXPECT_EQ(bytesAt(l, 163, 8), QStringLiteral("00 00 00 00 00 00 F8 3F"));
  EXPECT_EQ(bytesAt(l, 203, 4), QStringLiteral("07 00 00 00"));
  EXPECT_EQ(bytesAt(l, 258, 1), QStringLiteral("01"));
  // 1001 is 3E9 hex, so the low byte E9 comes first.
  EXPECT_EQ(bytesAt(l, 271, 4), QStringLiteral("E9 03 00 00"));
  EXPECT_EQ(bytesAt(l, 408, 2), QStringLiteral("01 A8"));
  EXPECT_EQ(bytesAt(l, 540, 8), QStringLiteral("00 00 00 00 00 00 00 40"));

  TDisSale d;
  d.setSum(0.5);
  d.setProc(7);
  // Twelve bytes cover both fields and prove that there is no gap: the double 0.5 fills 206 to
  // 213, and the four-byte 7 starts at 214.
  EXPECT_EQ(bytesAt(d, 206, 12), QStringLiteral("00 00 00 00 00 00 E0 3F 07 00 00 00"));

  TRecPath p;
  p.setFCode(9);
  p.setSumZ(1);
  p.setOper(5);
  p.setSumVol(1.0f);
  p.setTrendName(QStringLiteral("Юг"));
  p.setNkItems(1, 0x0A0B);
  p.setNkItems(250, -1);
  EXPECT_EQ(bytesAt(p, 273, 4), QStringLiteral("09 00 00 00"));
  EXPECT_EQ(bytesAt(p, 285, 8), QStringLiteral("00 00 00 00 00 00 F0 3F"));
  EXPECT_EQ(bytesAt(p, 309, 1), QStringLiteral("05"));
  // SumVol is a four-byte float, so 1.0 is 3F800000 hex and not the eight-byte pattern used for
  // SumZ.
  EXPECT_EQ(bytesAt(p, 326, 4), QStringLiteral("00 00 80 3F"));
  EXPECT_EQ(bytesAt(p, 381, 3), QStringLiteral("02 DE E3"));
  // The items are numbered from 1 and take four bytes each. Item 1 is at 448, so item 250 is at
  // 448 + 249 * 4 = 1444.
  EXPECT_EQ(bytesAt(p, 448, 4), QStringLiteral("0B 0A 00 00"));
  EXPECT_EQ(bytesAt(p, 1444, 4), QStringLiteral("FF FF FF FF"));
  // 250 is the last valid number; the next one throws instead of reading the bytes behind the
  // array.
  EXPECT_THROW(p.NkItems(251), std::out_of_range);
}

// A new prepayment entry is built from the global settings and the clock, so both are fixed before
// the first CreateNew.
TEST(JournalItems, NewPrepaymentEntry) {
  ScopedGlobals g;
  globals().DiscountShopCode = QStringLiteral(" 05 ");
  globals().CurOperCode = 7;
  // The clock is set by hand, which lets the time stamps be compared with exact values and leaves
  // the identifier to tell the two entries apart.
  sys::ScopedManualTime time(QDateTime(QDate(2026, 1, 31), QTime(10, 30)));
  const TAvansElem a = TAvansElem::CreateNew();
  const TAvansElem b = TAvansElem::CreateNew();
  const TRecAvans& r = a.Rec;
  EXPECT_EQ(r.Ind(), -1);
  // The identifier is a UUID in text form without braces: 32 hex digits and 4 dashes make 36
  // characters.
  EXPECT_EQ(r.ID().size(), 36);
  EXPECT_FALSE(r.ID().contains(QLatin1Char('{')));
  EXPECT_EQ(r.ID().count(QLatin1Char('-')), 4);
  EXPECT_NE(r.ID(), b.Rec.ID());
  EXPECT_EQ(r.SCode(), QStringLiteral("05"));
  EXPECT_DOUBLE_EQ(r.DocDat(), fromQDate(QDate(2026, 1, 31)));
  // The delivery date is one month on. February has no 31st, so the day drops to the last one of
  // that month, the 28th.
  EXPECT_DOUBLE_EQ(r.DatPost(), fromQDate(QDate(2026, 2, 28)));
  const TDateTime now = fromQDateTime(QDateTime(QDate(2026, 1, 31), QTime(10, 30)));
  // The print, check and status stamps keep the time of day, 10:30, whereas DocDat above holds the
  // date alone.
  EXPECT_DOUBLE_EQ(r.DatPrint(), now);
  EXPECT_DOUBLE_EQ(r.DatCheck(), now);
  EXPECT_DOUBLE_EQ(r.DatStatus(), now);
  EXPECT_EQ(r.OperCode(), 7);
  EXPECT_DOUBLE_EQ(r.Kol(), 1);
  EXPECT_EQ(r.Status(), 0);
  EXPECT_EQ(r.NameT(), QString());
  EXPECT_FALSE(r.FlagPrint());
  // Every byte past the fields set is zero.
  EXPECT_EQ(bytesAt(r, 942, 16), QStringLiteral("00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"));

  // In the leap year 2028 the same rule turns 30 January into 29 February.
  time.clock.set(QDateTime(QDate(2028, 1, 30), QTime(8, 0)));
  EXPECT_DOUBLE_EQ(TAvansElem::CreateNew().Rec.DatPost(), fromQDate(QDate(2028, 2, 29)));
}

TEST(JournalItems, StatementCaptionsOrganisationsAndNames) {
  test::ScopedKlients kl;
  kl.add(101, QStringLiteral("ООО Ромашка"));
  kl.add(1004, QStringLiteral(" Магазин   у дома  "));
  struct Case {
    int32_t code;
    QString name;
  };
  // Codes -1 and -2 stand for the opening and closing balance captions, and -5 has none. For
  // client 1004 the outer blanks are trimmed but the three inside stay; 1005 is not in the list
  // and gives an empty name.
  const Case cases[] = {{-1, QStringLiteral(" Остаток на начало периода")},
                        {-2, QStringLiteral(" Остаток на конец периода")},
                        {-5, QString()},
                        {1004, QStringLiteral("Магазин   у дома")},
                        {1005, QString()}};
  for (const Case& c : cases) EXPECT_EQ(TRecVedSh::Create01(c.code, 1, 2).Name, c.name) << c.code;
  // SumP goes through the same 48-bit rounding as the stored sums, so it must be compared with the
  // rounded value.
  EXPECT_EQ(TRecVedSh::Create01(1, 0.1, 2).SumP, StoreReal48(0.1));

  TTrustRec t;
  t.setOrgCode(0);
  // As with money operations, organisation code 0 is named after client 101.
  EXPECT_EQ(TTrustElem::CreateNew(t, 3).OrgName, QStringLiteral("ООО Ромашка"));
  EXPECT_EQ(TTrustElem::CreateNew(t, 3).RAccess, 3);
  // This item keeps the client's name with its outer blanks, unlike the statement row above, which
  // trims the same name.
  EXPECT_EQ(TRecListDoc::CreateNew(1, 1004, 5, 1, 2, 3, 4).NameK, QStringLiteral(" Магазин   у дома  "));
  const TRecDL dl = TRecDL::CreateNew(1, QString(60, QLatin1Char('a')), {}, {}, {}, {}, QString(25, QLatin1Char('b')));
  // Each text has its own limit: 60 characters are cut to 50 for Name and 25 to 20 for DopCode.
  EXPECT_EQ(dl.Name.size(), 50);
  EXPECT_EQ(dl.DopCode.size(), 20);
}
