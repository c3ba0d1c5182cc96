// The receipt's text print views byte for byte against files checked by
// hand: Windows-1251 with CR LF, with and without the purchase-price right,
// prices in another currency, the view by sizes and the shop view.
#include <QFile>

#include "DocsFixture.h"
#include "support/TestUtil.h"
#include "common/StGCollect.h"
#include "docs/receipts/Prh.h"
#include "model/docs/NkElem.h"
#include "store/NamedLists.h"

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
}

TEST_F(PrhGolden, ViewBySizes) {
  prh->PrintZC = true;
  prh->PrintUC = true;
  prh->PrintSize = true;
  prh->PrintS();
  expectGolden("sizes.txt");
}

TEST_F(PrhGolden, ShopView) {
  globals().DiscountServer = QStringLiteral("127.0.0.1");
  globals().DiscountShopCode = QStringLiteral("7");
  globals().DiscountRoot = false;
  prh->Print();
  globals().DiscountServer.clear();
  globals().DiscountShopCode.clear();
  expectGolden("shop.txt");
}

}  // namespace lmw::test
