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

namespace {

// The goods records of a parsed file, their figures joined by blanks: the
// tagged and quoted layouts give quantity, price, VAT rate and VAT; the
// block layouts quantity, price, sum, VAT and rate.
QStringList goodsFigures(const QJsonObject& files, const QString& name) {
  QStringList out;
  const auto join = [](const QJsonArray& f, std::initializer_list<int> at) {
    QStringList v;
    for (int i : at) v << f[i].toString();
    return v.join(QLatin1Char(' '));
  };
  for (const QJsonValue& r : files[name].toArray()) {
    if (r.isObject()) {
      for (const QJsonValue& l : r.toObject()[QStringLiteral("lines")].toArray()) out << join(l.toArray(), {1, 2, 3, 4, 6});
    } else {
      const QJsonArray f = r.toArray();
      if (f[0].toString().remove(QLatin1Char('"')) == QStringLiteral("Т")) out << join(f, {4, 5, 6, 7});
    }
  }
  return out;
}

// The document and money records of a parsed file, the goods lines left
// out, fields joined by "|": the tagged and quoted layouts' records with
// their tags, the block layouts' header lines.
QStringList buhGoldenHeads(const QJsonObject& files, const QString& name) {
  QStringList out;
  for (const QJsonValue& r : files[name].toArray()) {
    QStringList v;
    const QJsonArray f = r.isObject() ? r.toObject()[QStringLiteral("header")].toArray() : r.toArray();
    for (const QJsonValue& x : f) v << x.toString();
    if (v.value(0).remove(QLatin1Char('"')) != QStringLiteral("Т")) out << v.join(QLatin1Char('|'));
  }
  return out;
}

// The texts of the goods records of a parsed file, joined by "|": code,
// name, unit and what follows the figures in the tagged and quoted
// layouts; name, country, customs number and what follows in the blocks.
QStringList buhGoldenGoodsTexts(const QJsonObject& files, const QString& name) {
  QStringList out;
  const auto pick = [](const QJsonArray& f, QList<int> at) {
    QStringList v;
    for (int i : at) v << f[i].toString();
    return v.join(QLatin1Char('|'));
  };
  for (const QJsonValue& r : files[name].toArray()) {
    if (r.isObject()) {
      for (const QJsonValue& l : r.toObject()[QStringLiteral("lines")].toArray()) {
        QList<int> at{0, 7, 8};
        for (int i = 9; i < l.toArray().size(); ++i) at << i;
        out << pick(l.toArray(), at);
      }
      continue;
    }
    const QJsonArray f = r.toArray();
    if (f[0].toString().remove(QLatin1Char('"')) != QStringLiteral("Т")) continue;
    QList<int> at{1, 2, 3};
    for (int i = 8; i < f.size(); ++i) at << i;
    out << pick(f, at);
  }
  return out;
}

QStringList records(const QJsonObject& files, const QString& name, std::initializer_list<int> at) {
  QStringList out;
  for (const QJsonValue& r : files[name].toArray()) {
    QStringList v;
    for (int i : at) v << r.toArray()[i].toString();
    out << v.join(QLatin1Char(' '));
  }
  return out;
}

}  // namespace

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
  const QJsonObject files = parse(out);
  // The figures worked by hand from the documents: VAT within the price,
  // sum x rate / (100 + rate): bread 3 x 40 = 120 at 10 % holds 10.91,
  // wine 590 at 20 % 98.33, the return of one bread 3.64, the salt
  // received 10 x 8.50 = 85 at 20 % 14.17, the salt moved 2 x 8.50 2.83;
  // the transfer's block record at its price 12 without VAT.
  const QStringList tagged{"3.00 40.00 10 10.91", "1.00 590.00 20 98.33", "1.00 40.00 10 3.64", "10.00 8.50 20 14.17",
                           "2.00 8.50 20 2.83"};
  EXPECT_EQ(goodsFigures(files, QStringLiteral("1sb2007.txt")), tagged);
  // 2013 holds no transfer header, so none of its goods either (they would
  // be read as lines of the receipt before them).
  EXPECT_EQ(goodsFigures(files, QStringLiteral("1sb2013.txt")), tagged.mid(0, 4));
  EXPECT_EQ(goodsFigures(files, QStringLiteral("1sb2008.txt")),
            (QStringList{"3.00 40.00 10 10.91", "1.00 590.00 20 98.33", "-1.00 40.00 10 -3.64", "10.00 8.50 20 14.17"}));
  const QStringList blocks{"3.00 40.00 120.00 10.91 10.00", "1.00 590.00 590.00 98.33 20.00",
                           "-1.00 40.00 -40.00 -3.64 10.00", "10.00 8.50 85.00 14.17 20.00"};
  EXPECT_EQ(goodsFigures(files, QStringLiteral("1sbtrans.txt")), blocks + QStringList{"2.00 12.00 24.00 0.00 20.00"});
  EXPECT_EQ(goodsFigures(files, QStringLiteral("1sb2014.txt")), blocks);
  EXPECT_EQ(goodsFigures(files, QStringLiteral("1sb2016.txt")), blocks);
  // The register: the total, then base, VAT and sum at 10 % and at 20 %
  // (120 / 1.1 = 109.0909, 590 / 1.2 = 491.6667, 40 / 1.1 = 36.3636,
  // 85 / 1.2 = 70.8333).
  EXPECT_EQ(records(files, QStringLiteral("1sb2006.txt"), {0, 1, 2, 5, 6, 7, 8, 9, 10, 11, 12, 14}),
            (QStringList{"R 1001 77/3 04.03.24 710.0000 109.0909 10.9091 120.0000 491.6667 98.3333 590.0000 7701234567",
                         "RV 1002 11/3 06.03.24 40.0000 36.3636 3.6364 40.0000 0.0000 0.0000 0.0000 770212345678",
                         "P 1003 5/3 02.03.24 85.0000 0.0000 0.0000 0.0000 70.8333 14.1667 85.0000 "}));
  EXPECT_EQ(records(files, QStringLiteral("1sb2007r.txt"), {0, 2, 3, 4, 5, 6}),
            (QStringList{"04.03.24 1001 1 3.00 120.00 10", "04.03.24 1001 2 1.00 590.00 20",
                         "06.03.24 1002 1 -1.00 -40.00 10"}));
  EXPECT_EQ(records(files, QStringLiteral("1sb2007p.txt"), {0, 2, 3, 4, 5, 6}), QStringList{"02.03.24 1003 3 10.00 85.00 20"});
  EXPECT_EQ(records(files, QStringLiteral("money.txt"), {1, 2, 3, 4}), QStringList{"08.03.24 1001 500.00 ПРХ"});
  EXPECT_EQ(records(files, QStringLiteral("pko.txt"), {0, 1, 2, 4}), QStringList{"21 08.03.24 Касса 500.00"});
  EXPECT_EQ(records(files, QString::fromUtf16(exchange::kClientListName), {2, 5, 6}),
            (QStringList{"1001 7701234567 770101001", "1002 770212345678 ", "1003  "}));
  // The headers by hand from the documents and the layouts' fields: the
  // sale 10 of the 4th (invoice-factura 77), the return 11 of the 6th
  // correcting invoice 10 (so the correction names 77) and re-typed as a
  // receipt with the return suffix, the receipt 5 of the 2nd (invoice-factura
  // 901, no date of its own), the transfer 6 of the 7th from account 1, the
  // cash payment 21 of the 8th; month, "-", number in the tagged layouts.
  EXPECT_EQ(
      buhGoldenHeads(files, QStringLiteral("1sb2007.txt")),
      (QStringList{"РТ|04.03.24|3-10|1001|ООО Ромашка|77", "КСФ|06.03.24|3-11|1002|ИП Лютиков|0|77",
                   "ПТ|06.03.24|3-11-ВН|1002|ИП Лютиков|0|06.03.24", "ПТ|02.03.24|3-5|1003|Без ИНН|901|02.03.24",
                   "ВПТ|07.03.24|V3-6|1|Склад", "НЛ|08.03.24|21|1001|ООО Ромашка|ПРХ|500.00|7701234567|770101001"}));
  // 2013: the return as "РТВ" (no correction), no transfer header, no tax
  // numbers in the money record.
  EXPECT_EQ(buhGoldenHeads(files, QStringLiteral("1sb2013.txt")),
            (QStringList{"РТ|04.03.24|3-10|1001|ООО Ромашка|77", "РТВ|06.03.24|3-11|1002|ИП Лютиков|0",
                         "ПТ|06.03.24|3-11-ВН|1002|ИП Лютиков|0|06.03.24", "ПТ|02.03.24|3-5|1003|Без ИНН|901|02.03.24",
                         "НЛ|08.03.24|21|1001|ООО Ромашка|ПРХ|500.00"}));
  // Quoted: tags and texts in quotes, the return an ordinary sale.
  EXPECT_EQ(
      buhGoldenHeads(files, QStringLiteral("1sb2008.txt")),
      (QStringList{"\"РТ\"|04.03.24|\"3-10\"|1001|\"ООО Ромашка\"|77", "\"РТ\"|06.03.24|\"3-11\"|1002|\"ИП Лютиков\"|0",
                   "\"ПТ\"|02.03.24|\"3-5\"|1003|\"Без ИНН\"|901|02.03.24",
                   "\"НЛ\"|08.03.24|21|1001|\"ООО Ромашка\"|\"ПРХ\"|500.00"}));
  // Blocks: name, date, the header number (the invoice-factura's where
  // there is one) "-" day.month, INN, KPP, address, invoice-factura, note;
  // the transfer under its receiving account 2 with number 6.
  const QString addr = QStringLiteral("Москва, ул. Луговая, 1");
  const QStringList block{"ООО Ромашка|04.03.24|77-04.03|7701234567|770101001|" + addr + "|77|к оплате",
                          "ИП Лютиков|06.03.24|11-06.03|770212345678||" + addr + "|0|",
                          "Без ИНН|02.03.24|901-02.03|||" + addr + "|901|"};
  EXPECT_EQ(buhGoldenHeads(files, QStringLiteral("1sbtrans.txt")), block + QStringList{"Касса|07.03.24|6-07.03||||0|"});
  EXPECT_EQ(buhGoldenHeads(files, QStringLiteral("1sb2014.txt")),
            (QStringList{block[0] + "|1001", block[1] + "|1002", block[2] + "|1003"}));
  EXPECT_EQ(buhGoldenHeads(files, QStringLiteral("1sb2016.txt")),
            (QStringList{block[0], block[1] + "|КСФ|77", block[2]}));
  // The goods records' texts by hand: the bread typed with trailing
  // underscores and a blank loses them, the wine's quotes stay but in the
  // quoted layout (blanks there); the unit as typed; no note, no facet (0
  // and three empty fields in 2013), no country or customs number; 2016
  // adds the goods code and the unit.
  const QStringList tagged2007{"1|Хлеб ржаной|шт|", "2|Вино \"Лоза\"|шт|", "1|Хлеб ржаной|шт|", "3|Соль|шт|",
                               "3|Соль|шт|"};
  EXPECT_EQ(buhGoldenGoodsTexts(files, QStringLiteral("1sb2007.txt")), tagged2007);
  QStringList tagged2013;
  for (const QString& t : tagged2007.mid(0, 4)) tagged2013 << t + QStringLiteral("0|||");
  EXPECT_EQ(buhGoldenGoodsTexts(files, QStringLiteral("1sb2013.txt")), tagged2013);
  EXPECT_EQ(buhGoldenGoodsTexts(files, QStringLiteral("1sb2008.txt")),
            (QStringList{"1|\"Хлеб ржаной\"|\"шт\"", "2|\"Вино  Лоза \"|\"шт\"", "1|\"Хлеб ржаной\"|\"шт\"",
                         "3|\"Соль\"|\"шт\""}));
  const QStringList blockTexts{"Хлеб ржаной||", "Вино \"Лоза\"||", "Хлеб ржаной||", "Соль||"};
  EXPECT_EQ(buhGoldenGoodsTexts(files, QStringLiteral("1sbtrans.txt")), blockTexts + QStringList{"Соль||"});
  EXPECT_EQ(buhGoldenGoodsTexts(files, QStringLiteral("1sb2014.txt")), blockTexts);
  EXPECT_EQ(buhGoldenGoodsTexts(files, QStringLiteral("1sb2016.txt")),
            (QStringList{"Хлеб ржаной|||1|шт", "Вино \"Лоза\"|||2|шт", "Хлеб ржаной|||1|шт", "Соль|||3|шт"}));
  // The register's two numbers (none for a sale; the receipt's own
  // numbers 12 and 901) and names: full name, INN, KPP, name.
  EXPECT_EQ(records(files, QStringLiteral("1sb2006.txt"), {3, 4, 13, 14, 15, 16}),
            (QStringList{"0 0 ООО Ромашка полное 7701234567 770101001 ООО Ромашка",
                         "0 0 ИП Лютиков полное 770212345678  ИП Лютиков", "12 901 Без ИНН полное   Без ИНН"}));
  EXPECT_EQ(records(files, QStringLiteral("money.txt"), {0}), QStringList{"НЛ"});
  // The cash receipt: number, date, the payee (account 2), an empty line,
  // sum, extra sum, comment, an empty line; no payments, no bank list; the
  // payer has both tax numbers, so none is missing.
  ASSERT_EQ(files[QStringLiteral("pko.txt")].toArray().size(), 1);
  EXPECT_EQ(files[QStringLiteral("pko.txt")].toArray()[0].toArray().toVariantList(),
            (QVariantList{"21", "08.03.24", "Касса", "", "500.00", "0.00", "оплата по накладной 10", ""}));
  for (const char* empty : {"rko.txt", "bank.txt"}) EXPECT_TRUE(readFile(out + "/" + empty).isEmpty()) << empty;
  EXPECT_TRUE(readFile(out + QStringLiteral("/Отсутствует_ИНН_КПП.txt")).isEmpty());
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
