// The whole set of transfer files of one run, against the files kept in
// golden/ (the same in both storage modes); the production acts of file
// mode and the receipts' book price of each mode.
#include "exchange/files/BuhFixture.h"

namespace lmw::test {

class BuhGolden : public BuhEnv {
 protected:
  // Documents of every kind the database keeps too.
  void documents() {
    Naklad_1 a;
    dated(a, 10, 4);
    a.setKod(1001);
    a.setDop_sf_n(77);
    a.setPrim(QStringLiteral("к оплате"));
    nkl(a, {{1, QStringLiteral("Хлеб ржаной__ "), 3, 40, 10, 30, 35}, {2, QStringLiteral("Вино \"Лоза\""), 1, 590, 20, 400}});
    Naklad_1 r;
    dated(r, 11, 6);
    r.setKod(1002);
    r.setDop_na(10);
    nkl(r, {{1, QStringLiteral("Хлеб ржаной"), -1, 40, 10, 30}});
    Prihod_1 p;
    dated(p, 5, 2);
    p.setK_p(1003);
    p.setDop_sf_n(901);
    p.setDop_nk_n(12);
    prh(p, {{3, QStringLiteral("Соль"), 10, 0, 20, 8.5, 0, 9}});
    Vdok_1 v;
    dated(v, 6, 7);
    v.setHi(1);
    v.setHp(2);
    vnk(v, {{3, QStringLiteral("Соль"), 2, 12, 20, 8.5}});
    TAccountRec m;
    m.setN(21);
    m.setDocNom(21);
    m.setD(8);
    m.setM(3);
    m.setG(24);
    m.setKodI(1001);
    m.setKodP(2);
    m.setSum(500);
    m.setComent(QStringLiteral("оплата по накладной 10"));
    money(m);
  }
  static void TIECondAll(exchange::TExpBuh7& e) {
    exchange::TIECond& c = e.cond;
    c.UseNkl = c.UsePrh = c.UseVnk = c.UseAc = c.UseWork = true;
    c.DtB = EncodeDateSafe(1, 3, 24);
    c.DtE = EncodeDateSafe(1, 4, 24);
  }
};

INSTANTIATE_TEST_SUITE_P(Modes, BuhGolden, ::testing::Values(false, true), modeName);

TEST_P(BuhGolden, EveryFileOfTheRun) {
  documents();
  exchange::TExpBuh7 e;
  TIECondAll(e);
  e.cond.Dir = out;
  e.opt.CodeShAcNal = 2;
  e.opt.WorkNal = true;
  e.opt.Return = e.opt.ChReturn = e.opt.UseKSF = e.opt.FindSF = true;
  e.opt.NomSF = e.opt.Prim = true;
  e.Work();
  parse(out);
  const QString golden = fixturePath(QStringLiteral("exchange/files/golden/"));
  QStringList names;
  for (int f = 0; f < exchange::kBuhFiles; ++f) names << exchange::BuhFileName(exchange::BuhFile(f));
  names << QString::fromUtf16(exchange::kClientListName);
  for (const QString& n : names) {
    const QByteArray got = readFile(out + QLatin1Char('/') + n);
    if (qEnvironmentVariableIsSet("LMW_WRITE_GOLDEN") && !sql()) writeFile(golden + n, got);
    EXPECT_EQ(cp::fromCp1251(got).toStdString(), cp::fromCp1251(readFile(golden + n)).toStdString()) << n.toStdString();
  }
}

// Production acts go to the tagged layout in file mode only: the database
// keeps no acts, so its side exports none of the store's.
TEST_P(BuhGolden, ProductionActsInFileModeOnly) {
  Work_1 w;
  dated(w, 3, 9);
  w.setHi(1);
  w.setHp(2);
  w.setTl(lineOf({50, QStringLiteral("Пирог; с мясом"), 2, 0, 10, 120}));  // a ";" keeps to its field
  store(w, {{3, QStringLiteral("Мука"), 1, 0, 10, 40}}, fileTable().wz_a, fileTable().wt_a);
  exchange::TExpBuh7 e;
  e.cond.UseWork = true;
  e.cond.DtB = EncodeDateSafe(1, 3, 24);
  e.cond.DtE = EncodeDateSafe(1, 4, 24);
  e.cond.Dir = out;
  e.Work();
  if (sql()) {
    for (const QString& l : lines(QStringLiteral("1sb2007.txt")))
      EXPECT_FALSE(l.startsWith(QStringLiteral("ПСА;")) || l.startsWith(QStringLiteral("ГП;"))) << l.toStdString();
    return;
  }
  EXPECT_EQ(lines(QStringLiteral("1sb2007.txt")),
            (QStringList{QStringLiteral("ПСА;09.03.24;W3-3;1;Склад;2;Касса;"),
                         QStringLiteral("ГП;50;Пирог  с мясом;шт;2.00;120.00;10;21.82;"),
                         QStringLiteral("Т;3;Мука;шт;1.00;40.00;10;3.64;;")}));
  parse(out);
}

// The book price of receipts: the option in file mode; under Varnet the
// database's receipts take it wherever one is stored, the option aside.
TEST_P(BuhGolden, ReceiptBookPrice) {
  Prihod_1 p;
  dated(p, 5, 2);
  p.setK_p(1003);
  prh(p, {{3, QStringLiteral("Соль"), 1, 0, 20, 8, 0, 9}, {4, QStringLiteral("Перец"), 1, 0, 20, 5, 0, 0}});
  struct Case {
    QString config;
    bool option;
    QString salt, pepper;
  };
  const bool sqlMode = sql();
  for (const Case& c : {Case{QString(), true, QStringLiteral("9.00"), QStringLiteral("0.00")},
                        Case{QString(), false, QStringLiteral("8.00"), QStringLiteral("5.00")},
                        Case{QStringLiteral("Varnet"), false, sqlMode ? QStringLiteral("9.00") : QStringLiteral("8.00"),
                             QStringLiteral("5.00")}}) {
    globals().ConfigCode = c.config;
    exchange::TExpBuh7 e;
    e.cond.UsePrh = true;
    e.cond.DtB = EncodeDateSafe(1, 3, 24);
    e.cond.DtE = EncodeDateSafe(1, 4, 24);
    e.cond.Dir = out;
    e.opt.BuhCen = c.option;
    e.Work();
    const QStringList l = lines(QStringLiteral("1sb2007p.txt"));
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].section(QStringLiteral("@@@"), 5, 5), c.salt) << c.config.toStdString() << c.option;
    EXPECT_EQ(l[1].section(QStringLiteral("@@@"), 5, 5), c.pepper) << c.config.toStdString() << c.option;
  }
}

}  // namespace lmw::test
