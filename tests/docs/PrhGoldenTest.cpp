// The receipt's text print views byte for byte against files checked by
// hand: Windows-1251 with CR LF, with and without the purchase-price right,
// prices in another currency, the view by sizes and the shop view; and their
// tables against lines laid out from figures worked by hand.
#include <QFile>

#include "DocsFixture.h"
#include "base/text/CodePage.h"
#include "common/StGCollect.h"
#include "docs/receipts/Prh.h"
#include "model/docs/NkElem.h"
#include "store/NamedLists.h"
#include "support/TestUtil.h"

namespace lmw::test {

class PrhGolden : public DocsFile {
 protected:
  std::unique_ptr<TPrh> prh;

  void SetUp() override {
    DocsFile::SetUp();
    source.add(1002, QStringLiteral("Поставщик"));
    Globals& g = globals();
    g.FlagTime = false;
    g.FlagPrintMP = true;
    g.VideoBox = true;
    g.VideoDate = true;
    g.UseRub = true;
    g.UseOptCen = false;
    g.OptNkl = false;
    g.DigCen = 2;
    g.FComNDS = false;
    g.DiscountServer.clear();
    g.DiscountShopCode.clear();
    namedLists().SizeNames[1].setName(QStringLiteral("S"));
    namedLists().SizeNames[2].setName(QStringLiteral("M"));
    prh = std::make_unique<TPrh>(QStringLiteral("FormPrh"));
    prh->CreateCore();
    Prihod_1& z = prh->zp;
    z.setN(3);
    z.setD(1);
    z.setM(3);
    z.setG(24);
    z.setH(0);
    z.setK_p(1002);
    z.setKurs(2);
    add(1013, QStringLiteral("Вода минеральная"), 10, 6, 100, 125, 20, 2, 3, 2);
    add(1012, QStringLiteral("Пиво светлое нефильтрованное в бутылках"), 2.5, 0, 40.333, 50, 10, 0, 0, 3);
    add(1013, QStringLiteral("Вода минеральная"), 4, 6, 100, 125, 20, 0, 0, 2);
  }
  void add(double nn, const QString& name, double kol, double kmp, double cz, double cen, double pnds, int box1,
           int sizeShift, int size) {
    Prihod_2 t;
    t.setNn(nn);
    t.setName(name + QString(120 - name.size(), QLatin1Char('_')));
    t.setKol(kol);
    t.setKmp(kmp);
    t.setCz(cz);
    t.setCen(cen);
    t.setPnds(pnds);
    t.setBox1(box1);
    t.setOpt2(sizeShift ? cen - sizeShift : 0);
    t.setSize_code(static_cast<uint8_t>(size));
    prh->StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(t)));
  }
  // The print's lines from its heading's empty line to the sum in words.
  QStringList table() const {
    QFile f(prh->PrintFilePath());
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return printedTable(cp::fromCp1251(f.readAll()).split(QStringLiteral("\r\n")));
  }
  // The names as the fixture types them (blanks shown as "_"), cut to `w`.
  static QString water(int w) { return (QStringLiteral("Вода минеральная") + QString(120, QLatin1Char('_'))).left(w); }
  static QString beer(int w) {
    return (QStringLiteral("Пиво светлое нефильтрованное в бутылках") + QString(120, QLatin1Char('_'))).left(w);
  }
  void expectGolden(const char* name) const {
    QFile f(prh->PrintFilePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray got = f.readAll();
    const QByteArray want = readFile(fixturePath(QStringLiteral("docs/fixtures/prh/") + QString::fromLatin1(name)));
    ASSERT_FALSE(want.isEmpty()) << name;
    EXPECT_EQ(got, want) << name << "\n" << got.toStdString();
  }
};

TEST_F(PrhGolden, StandardViewWithPurchasePrices) {
  prh->PrintZC = true;
  prh->PrintUC = true;
  prh->PrintNDS = true;
  prh->Print();
  expectGolden("standard_zc_uc_nds.txt");
  // By hand: the name cut to 35, quantity and packs (6 a pack, the beer's
  // pack 0 counting its units) in 12; purchase and accounting price and sum
  // in 12, the rate in 5 and the VAT within the sum in 10 (1000 at 20 %
  // holds 166.67, 100.825 at 10 % 9.17); the containers 8, 4, 4; no sell-by
  // date, "- " in 11. Totals: 16.5, the packs' 12 left blank, 1500.825 with
  // its VAT 242.50 and 1875 with 303.03; the purchase sum in words.
  const auto row = [](const QString& name, double kol, int kd, double mp, int md, double pz, const QString& sz,
                      const QString& vz, double pu, double su, const QString& vu, int rate, int box) {
    return name + printedNum(kol, 12, kd) + printedNum(mp, 12, md) + printedNum(pz, 12, 2) + sz.rightJustified(12) +
           printedNum(rate, 5, 0) + vz.rightJustified(10) + printedNum(pu, 12, 2) + printedNum(su, 12, 2) +
           printedNum(rate, 5, 0) + vu.rightJustified(10) + printedNum(box, 8, 0) + printedNum(0, 4, 0) +
           printedNum(0, 4, 0) + QStringLiteral("- ").rightJustified(11);
  };
  EXPECT_EQ(
      table(),
      (QStringList{row(water(35), 10, 0, 10.0 / 6, 2, 100, "1000.00", "166.67", 125, 1250, "208.33", 20, 2),
                   row(water(35), 4, 0, 4.0 / 6, 2, 100, "400.00", "66.67", 125, 500, "83.33", 20, 0),
                   row(beer(35), 2.5, 2, 2.5, 2, 40.33, "100.83", "9.17", 50, 125, "11.36", 10, 0), QStringLiteral("-"),
                   QStringLiteral("Итого : ").rightJustified(35) + printedNum(16.5, 12, 2) + QString(12, ' ') +
                       QStringLiteral("1500.83").rightJustified(24) + printedNum(242.5, 15, 2) +
                       printedNum(1875, 24, 2) + printedNum(303.03, 15, 2),
                   QStringLiteral("-"), QStringLiteral("Итого 1500.83 /Одна тысяча пятьсот руб. 83 коп./")}));
}

TEST_F(PrhGolden, StandardViewWithoutTheRight) {
  globals().FlagVideoS = true;  // rights in force, none granted
  prh->PrintZC = true;
  prh->PrintUC = true;
  prh->PrintNDS = false;
  prh->Print();
  globals().FlagVideoS = false;
  expectGolden("standard_no_right32.txt");
}

TEST_F(PrhGolden, StandardViewInTheRateOfTheHeader) {
  globals().UseRub = false;
  globals().FlagPrintMP = false;
  globals().VideoBox = false;
  globals().VideoDate = false;
  prh->PrintZC = true;
  prh->PrintUC = false;
  prh->PrintNDS = false;
  prh->Print();
  expectGolden("standard_rate.txt");
  // By hand, the purchase prices at the header's rate 2: 200 and 80.666
  // rounded to 80.67, 2.5 x 80.67 = 201.675; the VAT within 2800 at 20 % and
  // 201.675 at 10 %: 466.67 + 18.33.
  EXPECT_EQ(
      table(),
      (QStringList{
          water(35) + printedNum(10, 12, 0) + printedNum(200, 12, 2) + printedNum(2000, 12, 2),
          water(35) + printedNum(4, 12, 0) + printedNum(200, 12, 2) + printedNum(800, 12, 2),
          beer(35) + printedNum(2.5, 12, 2) + printedNum(80.67, 12, 2) + QStringLiteral("201.68").rightJustified(12),
          QStringLiteral("-"),
          QStringLiteral("Итого : ").rightJustified(35) + printedNum(16.5, 12, 2) +
              QStringLiteral("3001.68").rightJustified(24),
          QStringLiteral("В том числе НДС : ").rightJustified(35) + QString(12, ' ') + printedNum(485, 24, 2),
          QStringLiteral("-"), QStringLiteral("Итого 3001.68 /Три тысячи один руб. 68 коп./")}));
}

TEST_F(PrhGolden, ViewBySizes) {
  prh->PrintZC = true;
  prh->PrintUC = true;
  prh->PrintSize = true;
  prh->PrintS();
  expectGolden("sizes.txt");
  // By hand: the waters at one price in one row of 14, all of size S; the
  // beer of size M; "Итого : " in 47 and the two sums in 24.
  EXPECT_EQ(
      table(),
      (QStringList{
          water(35) + printedNum(14, 12, 0) + printedNum(100, 12, 2) + printedNum(1400, 12, 2) +
              printedNum(125, 12, 2) + printedNum(1750, 12, 2) + "|" + printedNum(14, 5, 0) + "|" + printedNum(0, 5, 0),
          beer(35) + printedNum(2.5, 12, 2) + printedNum(40.33, 12, 2) + QStringLiteral("100.83").rightJustified(12) +
              printedNum(50, 12, 2) + printedNum(125, 12, 2) + "|" + printedNum(0, 5, 0) + "|" + printedNum(2.5, 5, 2),
          QStringLiteral("-"),
          QStringLiteral("Итого : ").rightJustified(47) + QStringLiteral("1500.83").rightJustified(24) +
              printedNum(1875, 24, 2),
          QStringLiteral("-"), QStringLiteral("Итого 1500.83 /Одна тысяча пятьсот руб. 83 коп./")}));
}

TEST_F(PrhGolden, ShopView) {
  globals().DiscountServer = QStringLiteral("127.0.0.1");
  globals().DiscountShopCode = QStringLiteral("7");
  globals().DiscountRoot = false;
  prh->Print();
  globals().DiscountServer.clear();
  globals().DiscountShopCode.clear();
  expectGolden("shop.txt");
  // By hand: the display name cut to 49, the quantity in 8, the accounting
  // price and sum and the discounted ones (the first water's 122) in 12;
  // "Итого : " in 57 and the sums 1875 and 1845 in 24.
  QFile f(prh->PrintFilePath());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QStringList lines = cp::fromCp1251(f.readAll()).split(QStringLiteral("\r\n"));
  const auto row = [](const QString& name, double kol, int kd, double cen, double p2) {
    return (name + QString(120, QLatin1Char('_'))).left(49) + printedNum(kol, 8, kd) + printedNum(cen, 12, 2) +
           printedNum(kol * cen, 12, 2) + printedNum(p2, 12, 2) + printedNum(kol * p2, 12, 2);
  };
  ASSERT_GE(lines.size(), 6);
  EXPECT_EQ(
      lines.mid(lines.size() - 13),
      (QStringList{
          QStringLiteral("Наименование        ").rightJustified(49) + QStringLiteral("Кол-во").rightJustified(8) +
              QStringLiteral("   Учет.цена  Учет.сумма") + QStringLiteral(" Цена со ск.Сумма со ск."),
          QString(), row(QStringLiteral("Вода минеральная (скидка 2%)"), 10, 0, 125, 122),
          row(QStringLiteral("Вода минеральная"), 4, 0, 125, 125),
          row(QStringLiteral("Пиво светлое нефильтрованное в бутылках"), 2.5, 2, 50, 50), QString(105, '-'),
          QStringLiteral("Итого : ").rightJustified(57) + printedNum(1875, 24, 2) + printedNum(1845, 24, 2), QString(),
          QString(), QString(), QStringLiteral(" Сдал ___________                            Принял ___________"),
          QString(), QString()}));
}

}  // namespace lmw::test
