// Sales selection and analysis rows, logistics rows, the order grid of
// production and the line pairs: the 64-character notes of the sales
// selection, fixed widths, ratios at a zero divisor, totals kept as 6-byte
// reals, and the "name;price;qty;" lines.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "ModelTestUtil.h"
#include "RowsTestUtil.h"
#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/Rounding.h"
#include "model/exchange/ElemZFood.h"
#include "model/reports/sales/RecSelectSale.h"
#include "model/docs/RecTL.h"
#include "model/reports/RepItogList.h"

using namespace lmw;

TEST(SelectRows, SelectionRowsFromHeaderAndLine) {
  test::CardKlients kl;
  // The outer blanks are trimmed before the cut to 75, while the two inner ones stay. The expected
  // name is 10 letters, 2 blanks and 63 of the "Ё".
  kl.add(1001, QStringLiteral("  Покупатель  ") + QString(100, QChar(0x0401)));
  kl.add(1002, QStringLiteral("Поставщик"));
  Prihod_2 t;
  t.setName(QStringLiteral("Товар")), t.setNn(555), t.setKol(2);
  Naklad_1 n;
  n.setN(42), n.setD(3), n.setM(4), n.setG(26), n.setKod(1001), n.setOper(9);
  struct Case {
    QString prim, prim2, want;
  };
  // The separator is written even between two empty notes, so the second case gives the four
  // characters " // " and not an empty string.
  for (const Case& k : std::vector<Case>{
           {QStringLiteral("abc"), QStringLiteral("xyz"), QStringLiteral("abc // xyz")},
           {QString(), QString(), QStringLiteral(" // ")},
       }) {
    n.setPrim(k.prim), n.setPrim2(k.prim2);
    const auto r = TRecSelectSale::Create(n, t);
    EXPECT_EQ(r.Prim, k.want);
    EXPECT_LE(r.Prim.size(), TRecSelectSale::kSalePrim);
  }
  const auto a = TRecSelectSale::Create(n, t);
  EXPECT_EQ(a.N, 42);
  EXPECT_EQ(a.Dat, EncodeDateSafe(3, 4, 26));
  EXPECT_EQ(a.Kod, 1001);
  EXPECT_EQ(a.NameKl, (QStringLiteral("Покупатель  ") + QString(100, QChar(0x0401))).left(75));
  EXPECT_EQ(a.Oper, 9);
  EXPECT_EQ(a.ACen, 0);
  // The line is compared byte by byte, which also covers fields that have no check of their own
  // here.
  EXPECT_EQ(test::hexOf(a.RecT), test::hexOf(t));
  // The optional third argument becomes ACen; without it ACen is 0, as checked above.
  EXPECT_EQ(TRecSelectSale::Create(n, t, 12.5).ACen, 12.5);
  Prihod_1 p;
  // In this header the counterparty is held in K_p, where the sales invoice has Kod. It also has a
  // single note, which goes into the row without a separator.
  p.setN(7), p.setD(1), p.setM(2), p.setG(26), p.setK_p(1002), p.setOper(3);
  p.setPrim(QString(46, QLatin1Char('p')));
  const auto b = TRecSelectSale::Create(p, t);
  EXPECT_EQ(b.Kod, 1002);
  EXPECT_EQ(b.NameKl, QStringLiteral("Поставщик"));
  EXPECT_EQ(b.Prim, p.prim());
  EXPECT_EQ(b.Oper, 3);
  EXPECT_EQ(b.ISum + b.IKol + b.IMip + b.IMip2, 0);
}

// The selections' kept part of a line reads as the line itself, and its
// setters store what the line's would: figures at the 6-byte real's
// precision, the name cut to the field, bytes the code page has no letter
// for kept as they are.
TEST(SelectRows, KeptLinePartReadsAsTheLine) {
  test::CardKlients kl;
  kl.add(1001, QStringLiteral("Покупатель"));
  // The figures include signed zero, fractions such as 1/3 that binary cannot hold exactly, and a
  // large value. Storing them may round, so the checks below expect what the line's getters return
  // and not v itself.
  const double figures[] = {0, -0.0, 1, -2.125, 0.1 + 0.2, 12345678.375, 1e15, 1.0 / 3, -7.77777777777};
  for (double v : figures) {
    SCOPED_TRACE(v);
    Prihod_2 t;
    t.setNn(v * 3), t.setKol(v), t.setKmp(v / 2), t.setCz(v + 1), t.setCzg(v - 1), t.setKmp2(v * 7), t.setVol(-v);
    t.setDt_r(int32_t(v * 100) | 0x70000), t.setPst(1002), t.setS(200), t.setSub_gr(5);
    // The kept part is reached in two ways, copied from a finished line here and filled through
    // its own setters in m below. Both must agree exactly with the line, with no tolerance, since
    // each side has been through the same 6-byte storage.
    const TSelSaleLine l(t);
    EXPECT_EQ(l.nn(), t.nn());
    EXPECT_EQ(l.kol(), t.kol());
    EXPECT_EQ(l.kmp(), t.kmp());
    EXPECT_EQ(l.cz(), t.cz());
    EXPECT_EQ(l.czg(), t.czg());
    EXPECT_EQ(l.kmp2(), t.kmp2());
    EXPECT_EQ(l.vol(), t.vol());
    EXPECT_EQ(l.dt_r(), t.dt_r());
    EXPECT_EQ(l.pst(), 1002);
    EXPECT_EQ(l.s(), 200);
    EXPECT_EQ(l.sub_gr(), 5);
    TSelSaleLine m;
    m.setNn(v * 3), m.setKol(v), m.setKmp(v / 2), m.setCz(v + 1), m.setCzg(v - 1), m.setKmp2(v * 7), m.setVol(-v);
    for (auto [a, b] : {std::pair{m.nn(), t.nn()}, {m.kol(), t.kol()}, {m.kmp(), t.kmp()}, {m.cz(), t.cz()},
                        {m.czg(), t.czg()}, {m.kmp2(), t.kmp2()}, {m.vol(), t.vol()}})
      EXPECT_EQ(a, b);
  }
  // The names cover an empty one, a short one, one longer than the field, and one with a character
  // outside the code page and trailing blanks.
  const QString names[] = {QString(), QStringLiteral("Товар"), QString(130, QChar(0x0401)),
                           QStringLiteral("№5 ☺ ёлка  ")};
  for (const QString& n : names) {
    Prihod_2 t;
    t.setName(n);
    TSelSaleLine m;
    m.setName(n);
    // The loop checks the copied part and the one filled by setName alike, through the decoded
    // name and through the stored bytes.
    for (const TSelSaleLine& l : {TSelSaleLine(t), m}) {
      EXPECT_EQ(l.name(), t.name());
      EXPECT_EQ(l.nameView(), t.nameView());
    }
  }
  // A stored length past the field reads as the field, as the line's does.
  Prihod_2 t;
  t.setName(QString(120, QLatin1Char('x')));
  // The length byte is overwritten directly because setName cuts the name to its field and could
  // not store 200. A reader that trusted the length would run on into the bytes after the name.
  t.data()[640] = 200;
  EXPECT_EQ(TSelSaleLine(t).nameView(), t.nameView());
  // A row takes its document's part as the wide row does.
  Naklad_1 n;
  n.setN(42), n.setD(3), n.setM(4), n.setG(26), n.setKod(1001), n.setOper(9);
  n.setPrim(QStringLiteral("abc")), n.setPrim2(QStringLiteral("xyz"));
  t.setKol(2);
  const TRecSelectSale w = TRecSelectSale::Create(n, t);
  const TSelSaleRow r = TSelSaleRow::Create(n, t);
  // The narrow row is checked against the wide one and not against literals, so the two Create
  // functions must be changed together. The goods line is sampled here by its quantity alone.
  EXPECT_EQ(std::tuple(r.N, r.Dat, r.Prim, r.Kod, r.NameKl, r.Oper, r.RecT.kol()),
            std::tuple(w.N, w.Dat, w.Prim, w.Kod, w.NameKl, w.Oper, w.RecT.kol()));
  Prihod_1 p;
  // The note of 80 characters is longer than either row keeps, so the two rows must also cut it at
  // the same place.
  p.setN(7), p.setD(1), p.setM(2), p.setG(26), p.setK_p(1001), p.setOper(3), p.setPrim(QString(80, QLatin1Char('p')));
  const TRecSelectSale wp = TRecSelectSale::Create(p, t);
  const TSelSaleRow rp = TSelSaleRow::Create(p, t);
  EXPECT_EQ(std::tuple(rp.N, rp.Dat, rp.Prim, rp.Kod, rp.NameKl, rp.Oper),
            std::tuple(wp.N, wp.Dat, wp.Prim, wp.Kod, wp.NameKl, wp.Oper));
}

// The joined sales notes are kept to 64 characters, not the field's 75: the
// two notes of a sales invoice fill them exactly (20, " // ", 40).
TEST(SelectRows, SalesNotesAreKeptTo64Characters) {
  // The first note uses "Ё", which is one byte in Windows-1251 but two in UTF-8. A limit counted
  // in UTF-8 bytes would cut the joined note short of its 64 characters.
  Naklad_1 n;
  n.setPrim(QString(20, QChar(0x0401)));
  n.setPrim2(QString(40, QLatin1Char('b')));
  const auto r = TRecSelectSale::Create(n, Prihod_2());
  EXPECT_EQ(r.Prim, (QString(20, QChar(0x0401)) + " // " + QString(40, QLatin1Char('b'))).left(64));
  EXPECT_EQ(cp::toCp1251(r.Prim).size(), 64);
  // The overload that takes a price must join and cut the notes in the same way.
  EXPECT_EQ(TRecSelectSale::Create(n, Prihod_2(), 1).Prim, r.Prim);
}

TEST(SelectRows, GroupMarkupRatios) {
  struct Case {
    double zSumB, zSumS, rSumS, f;
    double delta, proc, procM;
  };
  // The first case gives 1000 - 800 = 200, then 200 / 1000 * 100 = 20 of ZSumB, and 20 / 2 = 10
  // for the factor. The second sets ZSumB to 0, which makes both percentages 0 but leaves the
  // difference at 200. The last factor, 1e-16, is not exactly zero yet must be treated as zero, or
  // ProcM would be enormous.
  for (const Case& k : std::vector<Case>{{1000, 800, 1000, 2, 200, 20, 10},
                                         {0, 800, 1000, 2, 200, 0, 0},
                                         {1000, 800, 1000, 0, 200, 20, 0},  // a zero factor gives 0
                                         {1000, 800, 1000, 1e-16, 200, 20, 0}}) {
    auto g = TRecGrupSale::Create(QStringLiteral("Группа"), 17);
    g.ZSumB = k.zSumB, g.ZSumS = k.zSumS, g.RSumS = k.rSumS;
    EXPECT_DOUBLE_EQ(g.SumDelta(), k.delta);
    EXPECT_DOUBLE_EQ(g.ProcDelta(), k.proc);
    EXPECT_DOUBLE_EQ(g.ProcM(k.f), k.procM) << k.f;
  }
  // The name is cut to 80 characters. ProcNac is Nac as a percentage of ZSum, 25 of 100, and gives
  // 0 when ZSum is 0.
  auto m = TRepGPS::Create(QString(90, QLatin1Char('x')), 555);
  EXPECT_EQ(m.Name.size(), 80);
  m.Nac = 25, m.ZSum = 100;
  EXPECT_DOUBLE_EQ(m.ProcNac(), 25);
  m.ZSum = 0;
  EXPECT_EQ(m.ProcNac(), 0);
}

TEST(SelectRows, SmallAnalysisRows) {
  Prihod_2 t;
  t.setName(QStringLiteral("Ёжик 12345")), t.setNn(555), t.setKol(4), t.setCz(12.5);
  const auto z = TRepZakup::Create(t);
  // The name always fills 50 characters: these 10 are padded with 40 blanks, and the 70 letters
  // set below are cut to 50.
  EXPECT_EQ(z.Name, QStringLiteral("Ёжик 12345") + QString(40, QLatin1Char(' ')));
  EXPECT_EQ(cp::toCp1251(z.Name).size(), 50);
  t.setName(QString(70, QChar(0x0401)));
  EXPECT_EQ(TRepZakup::Create(t).Name, QString(50, QChar(0x0401)));
  EXPECT_EQ(z.NN, 555);
  EXPECT_EQ(z.KolS, 4);
  EXPECT_EQ(z.CenZ, 12.5);
  // A new row has no source document yet: its date is EmptyDate and its document number, supplier
  // code and bought quantity are 0.
  EXPECT_EQ(z.DocDat, EmptyDate);
  EXPECT_EQ(z.KolZ + z.PostKod + z.DocNom, 0);

  const auto s = TRecSale001::CreateNew(1001, 555, 42);
  EXPECT_EQ(s.GrupKl, 101);
  EXPECT_EQ(s.Mip, 1);
  // 1001 + 42 checks the client code and the document number in one sum.
  EXPECT_EQ(s.CodeKl + s.DocNom, 1043);
  EXPECT_TRUE(s.Name.isEmpty() && s.Mera.isEmpty() && s.BarCode.isEmpty());
  const auto sd = TElemSD::Create01(3.5, 4.5);
  EXPECT_EQ(sd.SumZ + sd.SumR, 8);
  const auto pl = TRecPlus::Create(3, 2);
  // Cell and MType are packed as two digits, so swapped arguments would give 23 instead of 32.
  EXPECT_EQ(pl.Cell * 10 + pl.MType, 32);
  EXPECT_EQ(pl.Sum, 0);

  test::CardKlients kl;
  kl.add(1001, QStringLiteral("Клиент   с пробелами"));
  Naklad_1 n;
  n.setKod(1001), n.setN(42), n.setD(31), n.setM(12), n.setG(25);
  const auto h = TRecHistPPC::Create(n, 990.25, 7);
  EXPECT_EQ(h.NameKl, QStringLiteral("Клиент   с пробелами"));  // without cutting
  EXPECT_EQ(h.DocDate, EncodeDateSafe(31, 12, 25));
  EXPECT_EQ(h.DocSum, 990.25);
  EXPECT_EQ(h.DocPos, 7);
  const auto k = TRecNkS::Create(t);
  // The row keeps a full copy of the line. At this point t still holds the name of 70 letters set
  // above, as cut by its field.
  EXPECT_EQ(test::hexOf(k.tl), test::hexOf(t));
  // The quantities are numbered from 1 to 200. Index 0 is no spare slot: reading it throws, so
  // loops over K must start at 1.
  for (int i = 1; i <= 200; ++i) ASSERT_EQ(k.K[i], 0);
  EXPECT_THROW((void)k.K[0], std::out_of_range);
}

TEST(SelectRows, LoadingListTotalIsKeptAsStored) {
  auto r = TRepItogList::Create(QStringLiteral("Товар"), 555);
  EXPECT_EQ(r.Gr, 1);
  EXPECT_EQ(r.KolIt(), 0);
  double plain = 0, stored = 0;
  for (int i = 1; i <= 200; ++i) {
    // These quantities have no exact binary form, so each one is rounded to the 6-byte real before
    // it is added. Round figures would add up alike either way and show nothing.
    r.Kol[i] = StoreReal48(0.1 * i + 1.0 / 3);
    plain += r.Kol[i];
    // The running total is rounded after every addition, not once at the end. KolIt must round at
    // the same steps and add in the same order to match it exactly.
    stored = StoreReal48(stored + r.Kol[i]);
  }
  EXPECT_EQ(r.KolIt(), stored);
  EXPECT_NE(stored, plain);  // the fixture shows the difference
}

TEST(SelectRows, CarsAndForwarders) {
  // The guard copies the whole list and writes it back when the test ends, so the two names set
  // here do not reach other tests.
  test::ScopedList cars(namedLists().CarNames);
  cars.set(1, QStringLiteral("ГАЗель Ё"));
  cars.set(200, QString(30, QLatin1Char('c')));
  struct Case {
    int32_t code;
    QString route, stat;
  };
  // Codes 1 and 200 are the ends of the list, 0 and 201 lie just outside it. The route row shows
  // the name whole, or "(нет)" for an unknown car. The statistics row fits the name to 25
  // characters, 8 + 17 blanks for the first and 25 of 30 for the second, but leaves an unknown
  // car's name empty and unpadded.
  for (const Case& k : std::vector<Case>{
           {1, QStringLiteral("ГАЗель Ё"), QStringLiteral("ГАЗель Ё") + QString(17, ' ')},
           {200, QString(30, 'c'), QString(25, 'c')},
           {0, QStringLiteral("(нет)"), QString()},
           {201, QStringLiteral("(нет)"), QString()},
       }) {
    const auto c = TRepOfCar::CreateNew(k.code);
    EXPECT_EQ(c.Name, k.route) << k.code;
    // The code is kept as given even when it names no car.
    EXPECT_EQ(c.IndCar, k.code);
    EXPECT_FALSE(c.FlagSel);
    EXPECT_EQ(c.DocCount + c.BoxCount + c.Sum + c.CenCar + c.Proc, 0);
    const auto s = TRecCarStat::Create(k.code);
    EXPECT_EQ(s.Name, k.stat) << k.code;
    EXPECT_EQ(s.Code, k.code);
  }
}

TEST(SelectRows, EditCountAndFiles) {
  // A record filled with noise shows that Create copies the bytes as they are. The row taken from
  // SQL fields is built anew instead, and its name is cut to 120 characters.
  const auto raw = test::noiseRecord<TRecEditCount>(3);
  EXPECT_EQ(test::hexOf(TRREditCount::Create(raw).R), test::hexOf(raw));
  TRecEditCountSQL q;
  q.Name = QString(130, QChar(0x0401));
  EXPECT_EQ(TRREditCount::Create(q).R.Name(), QString(120, QChar(0x0401)));

  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("route.txt"));
  test::writeFile(path, "x");
  QFile f(path);
  // Qt sets a file's time only through an open file, hence the open before setFileTime. The file
  // is closed before QFileInfo reads the time back.
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  const QDateTime when(QDate(2026, 2, 3), QTime(4, 5, 6));
  ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
  f.close();
  const auto r = TRecFile::Create(QFileInfo(path));
  EXPECT_EQ(r.Name, QStringLiteral("route.txt"));
  // The time passes through the file system and a floating-point date, so it is compared with a
  // small tolerance. CreateNew takes its date directly and is compared exactly.
  EXPECT_NEAR(r.D, fromQDateTime(when), 1e-6);
  const auto n = TRecFile::CreateNew(QStringLiteral("a.xml"), 46000.5);
  EXPECT_EQ(n.Name, QStringLiteral("a.xml"));
  EXPECT_EQ(n.D, 46000.5);
}

TEST(SelectRows, OrderGridRows) {
  test::CardKlients kl;
  kl.add(1001, QStringLiteral("Столовая"));
  const auto c = TElemZKl::Create(1001, 3);
  EXPECT_EQ(c.Name, QStringLiteral("Столовая"));
  EXPECT_EQ(c.ColNum, 3);
  // Code 4242 has no card, so the expected name is asked from NameKl itself; the test fixes that
  // both agree, not what the name is.
  EXPECT_EQ(TElemZKl::Create(4242, 4).Name, NameKl(4242, false));  // what the directory gives
  const auto g = TGElemZF::Create(QStringLiteral("Борщ"), 777);
  EXPECT_EQ(g.NN, 777);
  EXPECT_EQ(g.ItKol + g.Cen, 0);
  // The difference is the ordered quantity less the stock: 10 - 8 = 2 is still lacking, while 10 -
  // 12 = -2 is a surplus and keeps its sign.
  for (const auto& [ost, kol, dif] :
       std::vector<std::tuple<double, double, double>>{{8, 10, 2}, {12, 10, -2}, {0, 0, 0}})
    EXPECT_EQ(TElemZR::Create(QStringLiteral("Мука"), ost, kol).DifKol(), dif);
  const auto p = TRecPP::CreateNew(1, 2, true, QStringLiteral("Хлеб"), 3.5);
  EXPECT_EQ(p.CodeP * 10 + p.CodeS, 12);
  EXPECT_TRUE(p.FlagP);
  EXPECT_FALSE(p.FF);
  EXPECT_EQ(p.Count, 3.5);
}

TEST(SelectRows, LinePairsParseNamePriceAndQuantity) {
  // The decimal separator is global state and the parser depends on it, so the guard is created
  // before the separator is changed.
  ScopedGlobals g;
  globals().DecimalSeparator = QLatin1Char(',');
  struct Case {
    const char* line;
    const char* name;
    double cen, kol;
  };
  // A field counts only when a ";" closes it: "Чай;12,5;3" loses its quantity, and "Чай" alone
  // gives no name at all. A price that is not a number also drops the quantity, so "Чай;цена;3;"
  // keeps the name only. Outer quotes are removed just where the quoted name contains a ";", and
  // doubled quotes inside become single ones.
  for (const Case& k : std::vector<Case>{
           {"Чай;12,5;3;", "Чай", 12.5, 3},
           {"  Чай__  ;12,5;3;", "Чай", 12.5, 3},
           {"Чай;12,5;3", "Чай", 12.5, 0},  // no third ";"
           {"Чай;цена;3;", "Чай", 0, 0},    // not a number: the name only
           {"Чай;12.5;3;", "Чай", 0, 0},    // the wrong decimal mark
           {"Чай", "", 0, 0},               // no ";" at all
           {";1;2;", "", 1, 2},
           {"\"Чай; зелёный\";12,5;3;", "Чай; зелёный", 12.5, 3},  // quoted: the ";" stays in the name
           {"\"Он сказал \"\"да\"\"; и всё\";1;2;", "Он сказал \"да\"; и всё", 1, 2},
           {"\"Ромашка\" ООО;1;2;", "\"Ромашка\" ООО", 1, 2},  // quotes of the name itself stay
           {"\"Ромашка\";1;2;", "\"Ромашка\"", 1, 2},          // nothing to unquote without a ";"
       }) {
    const auto a = TRecTL::Create1(QString::fromUtf8(k.line));
    EXPECT_EQ(a.Name1, QString::fromUtf8(k.name)) << k.line;
    EXPECT_EQ(a.Cen1, k.cen) << k.line;
    EXPECT_EQ(a.Kol1, k.kol) << k.line;
    EXPECT_TRUE(a.Name2.isEmpty() && a.Cen2 == 0 && a.Kol2 == 0);
    // Create2 parses the same line into the second side. Its result is compared with that of
    // Create1, so both sides must follow one set of rules.
    const auto b = TRecTL::Create2(QString::fromUtf8(k.line));
    EXPECT_TRUE(b.Name1.isEmpty() && b.Cen1 == 0 && b.Kol1 == 0);  // the first side stays empty
    EXPECT_EQ(b.Name2, a.Name1);
    EXPECT_EQ(b.Cen2, a.Cen1);
    EXPECT_EQ(b.Kol2, a.Kol1);
  }
  // Any name written through NameField reads back whole.
  for (const char* name : {"Чай", "Чай; зелёный", "a;\"b\";c", "\"Ромашка\""}) {
    const QString line = TRecTL::NameField(QString::fromUtf8(name)) + QStringLiteral(";2,5;4;");
    const auto r = TRecTL::Create1(line);
    EXPECT_EQ(r.Name1, QString::fromUtf8(name)) << line.toStdString();
    EXPECT_EQ(r.Cen1, 2.5);
    EXPECT_EQ(r.Kol1, 4);
  }
  const auto e = TRecTL::CreateNew();
  EXPECT_TRUE(e.Name1.isEmpty() && e.Code1.isEmpty() && e.Code2.isEmpty() && e.Info.isEmpty());
  EXPECT_EQ(e.Cen1 + e.Kol1 + e.Cen2 + e.Kol2, 0);
}
