// The till in file mode: codes, quantities and money on the screen's core,
// the sale stored as an accepted invoice with its placeholder, stock
// write-off and cash payment, the number search, the payment dialog, and
// the two variants.
#include "TillFixture.h"
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <array>

#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "platform/fs/MappedFile.h"
#include "support/ProcIo.h"

namespace lmw::test {
namespace {

class Till : public TillFile {
 protected:
  TShopSale s;
  void open() { s.Open(); }
  int seen(const QString& text) const {
    int c = 0;
    for (const MsgRequest& r : boxes.rec.journal) c += r.text.contains(text);
    return c;
  }
};

TEST_F(Till, ThreeScansOneLineQuantityZeroRemovesAndEnoughMoneyStoresTheSale) {
  open();
  const int32_t proposed = s.zn.n();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(s.CodeEnter(QStringLiteral(" 4600001 ")));
  ASSERT_EQ(s.StGBody().Count(), 1);
  EXPECT_DOUBLE_EQ(s.Line(0)->tl.kol(), 3);
  EXPECT_FALSE(s.CodeEnter(QStringLiteral("999")));  // unknown: nothing changes
  ASSERT_TRUE(s.CodeEnter(QStringLiteral("4600002")));
  ASSERT_EQ(s.StGBody().Count(), 2);
  s.SelRow = 1;
  ASSERT_TRUE(s.CountEnter(QStringLiteral("0")));
  ASSERT_EQ(s.StGBody().Count(), 1);
  ASSERT_TRUE(s.CodeEnter(QStringLiteral("4600002")));
  s.SelRow = 1;
  ASSERT_TRUE(s.CountEnter(QStringLiteral("2")));
  EXPECT_EQ(s.LabSum.trimmed(), FmtNumDash(3, 2, 190).trimmed());

  s.MoneyText = QStringLiteral("150");
  s.FiscalDoc();
  EXPECT_EQ(s.Status, ShopMoney);  // too little: back to the money field
  EXPECT_TRUE(headers().empty());

  s.MoneyText = QStringLiteral("200,00");
  s.FiscalDoc();
  ASSERT_EQ(headers().size(), 1u);
  const Naklad_1 h = headers().front();
  EXPECT_EQ(h.n(), proposed);
  EXPECT_TRUE(h.f1());
  EXPECT_TRUE(h.f2());
  EXPECT_EQ(h.kod(), 1001);
  EXPECT_EQ(lineAt(h.bp()).nn(), -1);  // the placeholder heads the lines
  const auto lines = linesOf(h);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_DOUBLE_EQ(lines[0].kol(), 3);
  EXPECT_DOUBLE_EQ(lines[1].kol(), 2);
  EXPECT_DOUBLE_EQ(stock(1), 7);
  EXPECT_DOUBLE_EQ(stock(2), 3);
  const auto pay = payments();
  ASSERT_EQ(pay.size(), 1u);
  EXPECT_EQ(pay[0].DocKod(), 2);
  EXPECT_EQ(pay[0].DNom(), h.n());
  EXPECT_EQ(pay[0].KodI(), 1001);
  EXPECT_EQ(pay[0].KodP(), 100);
  EXPECT_DOUBLE_EQ(pay[0].Sum(), 190);
  EXPECT_EQ(pay[0].n(), 1);
  // A new sale is started under the next number.
  EXPECT_EQ(s.StGBody().Count(), 0);
  EXPECT_EQ(s.zn.n(), h.n() + 1);
  EXPECT_FALSE(QFile::exists(shopJournalPath()));
  const QString t = traceText();
  for (const char* label : {"LastNom", "Save", "OptiFind", "WriteFile", "BzAccept"})
    EXPECT_GE(t.count(QLatin1String(label) + QLatin1Char(' ')), 2) << label;
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^Save \\d\\d:\\d\\d:\\d\\d \\d{3}$"),
                                 QRegularExpression::MultilineOption)
                  .match(t)
                  .hasMatch())
      << t.toStdString();
}

// The one-time buyer's sale is paid in its card's name when no name was
// typed (the journal showed "[1001]"), and a till closed with a sale on
// screen asks before it drops it.
TEST_F(Till, TheOneTimeBuyersPaymentIsNamedAndClosingASaleAsks) {
  source.add(1001, QStringLiteral("Разовый клиент"));
  open();
  EXPECT_TRUE(s.MayClose());  // nothing on screen: no question
  ASSERT_TRUE(s.CodeEnter(QStringLiteral("4600001")));
  boxes.rec.clear();
  boxes.rec.queueAnswer(MsgResult::No);
  EXPECT_FALSE(s.MayClose());
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_TRUE(boxes.rec.journal[0].text.contains(QStringLiteral("Выйти без сохранения продажи ?")));
  EXPECT_EQ(s.StGBody().Count(), 1);  // the sale stays
  boxes.rec.queueAnswer(MsgResult::Yes);
  EXPECT_TRUE(s.MayClose());
  s.MoneyText = QStringLiteral("30");
  s.FiscalDoc();
  const auto pay = payments();
  ASSERT_EQ(pay.size(), 1u);
  EXPECT_EQ(pay[0].KodI(), 1001);
  EXPECT_EQ(pay[0].NameI().trimmed(), QStringLiteral("Разовый клиент"));
}

TEST_F(Till, CheckoutLimitsAndRegisterSwitch) {
  struct Case {
    double price;
    const char* money;
    bool kkm, ret, stored;
  } cases[] = {
      {100, "99.9995", false, false, true},  // within 0.001
      {100, "99.99", false, false, false},
      {100, "", false, false, false},  // no number counts as 0
      {100, "100", true, false, false},  // the register switch stores nothing
      {100, "100", false, true, false},  // a return sale (negative total) is not completed
  };
  for (const Case& c : cases) {
    writeTill({{4601, QStringLiteral("Товар"), QStringLiteral("11"), 10, c.price}});
    QFile::remove(fileTable().nz_a.path);
    globals().KKM_FlagOn = c.kkm;
    TShopSale t;
    t.Open();
    if (c.ret) t.ReturnClick();
    ASSERT_TRUE(t.CodeEnter(QStringLiteral("11")));
    t.MoneyText = QString::fromLatin1(c.money);
    t.FiscalDoc();
    EXPECT_EQ(headers().size(), c.stored ? 1u : 0u) << c.money << c.kkm << c.ret;
    if (c.kkm) {
      EXPECT_TRUE(t.LabItogInfo.contains(QStringLiteral("не сохранена")));
    }
  }
}

TEST_F(Till, QuantityBoundAndGeneralDiscount) {
  open();
  ASSERT_TRUE(s.CodeEnter(QStringLiteral("4600001")));
  EXPECT_TRUE(s.CountEnter(QStringLiteral("4999.99")));
  EXPECT_NEAR(s.Line(0)->tl.kol(), 4999.99, 1e-6);
  EXPECT_FALSE(s.CountEnter(QStringLiteral("5000")));
  EXPECT_NEAR(s.Line(0)->tl.kol(), 4999.99, 1e-6);
  EXPECT_FALSE(s.CountEnter(QStringLiteral("abc")));
  // The general discount prices new lines to one decimal.
  s.Sale = 10;
  s.FlagSale = true;
  ASSERT_TRUE(s.CodeEnter(QStringLiteral("4600003")));
  EXPECT_DOUBLE_EQ(s.Line(1)->tl.czg(), 90.0);
  // Return mode: scans go negative.
  s.ReturnClick();
  for (int i = 0; i < 3; ++i) s.CodeEnter(QStringLiteral("4600001"));
  EXPECT_DOUBLE_EQ(s.Line(0)->tl.kol(), -3);
}

TEST_F(Till, GoodsListKeepsCardsWithStockThenTheLastCardOfOtherCodes) {
  // code, stock, flag_price, dat_lp: what is listed (by card number).
  writeGoods({{7, QStringLiteral("A с остатком"), 5}, {7, QStringLiteral("A без"), 0},
              {8, QStringLiteral("B1"), 2}, {8, QStringLiteral("B2"), 3},
              {9, QStringLiteral("C старый"), 0}, {9, QStringLiteral("C новый"), 0}, {9, QStringLiteral("C цена"), 0}});
  TypedFile<Baz> baza(fileTable().baza);
  baza.open();
  auto set = [&](int i, bool fp, int dat) {
    Baz b = baza.read(i);
    b.setFlag_price(fp);
    b.setDat_lp(dat);
    baza.write(i, b);
  };
  set(5, false, 100);
  set(6, false, 200);
  set(7, true, 50);
  baza.close();
  s.LoadBaza();
  std::vector<int> noms;
  for (int i = 0; i < s.StGBaza().Count(); ++i) noms.push_back(s.Goods(i)->Nom);
  std::sort(noms.begin(), noms.end());
  EXPECT_EQ(noms, (std::vector<int>{1, 3, 4, 7}));
  EXPECT_DOUBLE_EQ(s.Goods(0)->b.kl() + s.Goods(1)->b.kl() + s.Goods(2)->b.kl(), 10);
}

// The goods and stock files are looked at where they lie: mapped, the load
// reads a small part of the bytes it reads when mappings are refused, and
// lists the same cards with the same stock.
TEST_F(Till, GoodsListLooksAtTheCardsWithoutReadingThem) {
  std::vector<Goods> goods;
  for (int i = 0; i < 60; ++i) goods.push_back({double(7 + i / 2), QStringLiteral("Товар %1").arg(i), double(i % 3)});
  writeGoods(goods);
  auto load = [&](bool refuse, long long& read) {
    fs::refuseMappings(refuse);
    const long long before = bytesReadSoFar();
    s.ReLoadBaza();
    read = bytesReadSoFar() - before;
    fs::refuseMappings(false);
    std::vector<std::pair<int, double>> listed;
    for (int i = 0; i < s.StGBaza().Count(); ++i) listed.emplace_back(s.Goods(i)->Nom, s.Goods(i)->b.kl());
    return listed;
  };
  long long readAll = 0, readMapped = 0;
  const auto listed = load(true, readAll);
  ASSERT_GE(readAll, 0) << "/proc/self/io gives no count of the bytes read";
  EXPECT_EQ(listed.size(), 40u);  // every card with stock; each code has one
  EXPECT_EQ(load(false, readMapped), listed);
  const qint64 files = QFileInfo(fileTable().baza.path).size() + QFileInfo(fileTable().b_kcc.path).size();
  EXPECT_GE(readAll, 60 * qint64(Baz::kSize));
  EXPECT_LT(readMapped, files / 4) << readMapped << " of " << readAll;
}

// The load moves the progress of its first stage up to the last card and
// ends it once, also when the goods file cannot be read.
TEST_F(Till, GoodsListLoadMovesAndEndsTheProgress) {
  std::vector<std::array<int, 4>> steps;
  int ends = 0;
  s.onProgress = [&](int pos, int maxPos, int pos2, int maxPos2) { steps.push_back({pos, maxPos, pos2, maxPos2}); };
  s.onProgressEnd = [&] { ++ends; };
  s.ReLoadBaza();
  ASSERT_GE(steps.size(), 2u);
  for (size_t i = 1; i < steps.size(); ++i) {
    EXPECT_GE(steps[i][0] * steps[i - 1][1], steps[i - 1][0] * steps[i][1]);  // never back
    EXPECT_EQ(steps[i][2], 1);
    EXPECT_EQ(steps[i][3], 2);
  }
  EXPECT_EQ(steps.back()[0], steps.back()[1]);
  EXPECT_EQ(ends, 1);
  QFile::remove(fileTable().baza.path);
  s.ReLoadBaza();
  EXPECT_EQ(ends, 2);
  EXPECT_EQ(s.StGBaza().Count(), 0);
}

TEST_F(Till, NumberTakenMeanwhileGoesToTheNextAndALostPlaceholderFreesANumber) {
  open();
  const int32_t proposed = s.zn.n();
  // Another workstation stores the proposed number and the next one, whose
  // placeholder line was overwritten later.
  writeInvoice(proposed, {line(4601, QStringLiteral("Хлеб"), 1, 30)}, 1001, 15, true);
  writeInvoice(proposed + 1, {line(4601, QStringLiteral("Хлеб"), 1, 30)}, 1001, 15, true);
  const Naklad_1 second = headers().back();
  {
    TypedFile<Prihod_2> f(fileTable().nt_a);
    f.open();
    Prihod_2 t = f.read(second.bp());
    t.setNn(4601);
    f.write(second.bp(), t);
    f.close();
  }
  int32_t pos = 0;
  s.OptiFind(proposed, pos);
  EXPECT_EQ(pos, 0);
  s.OptiFind(proposed + 1, pos);
  EXPECT_EQ(pos, -1);
  ASSERT_TRUE(s.CodeEnter(QStringLiteral("4600002")));
  s.MoneyText = QStringLiteral("50");
  s.FiscalDoc();
  const Naklad_1 mine = headers().back();
  EXPECT_EQ(mine.n(), proposed + 1);
  ASSERT_EQ(payments().size(), 1u);
  EXPECT_EQ(payments()[0].DNom(), proposed + 1);
}

// A stored sale's number is confirmed by its one placeholder line: read
// through the line file's read-ahead window, a line near the file's start
// brought a megabyte of the lines after it at every sale.
TEST_F(Till, ANumberIsConfirmedByReadingItsPlaceholderLineAlone) {
  open();
  const int32_t first = s.zn.n();
  writeInvoice(first, {line(4601, QStringLiteral("Хлеб"), 1, 30)}, 1001, 15, true);
  writeInvoice(first + 1, std::vector<Prihod_2>(1000, line(4601, QStringLiteral("Хлеб"), 1, 30)), 1001, 15, true);
  ASSERT_GT(QFileInfo(fileTable().nt_a.path).size(), qint64(1) << 20);
  const qint64 headerBytes = QFileInfo(fileTable().nz_a.path).size();
  const long long before = test::bytesReadSoFar();
  ASSERT_GE(before, 0) << "the kernel gives no count of bytes read";
  int32_t pos = -1;
  s.OptiFind(first, pos);
  EXPECT_EQ(pos, 0);
  // At most the header file and a page of lines.
  EXPECT_LE(test::bytesReadSoFar() - before, headerBytes + 4096);
}

TEST_F(Till, ALineIsWrittenOffOnceFromTheFirstIdenticalCardWithAWarningBelowZero) {
  writeTill({{4601, QStringLiteral("Хлеб__ "), QStringLiteral("11"), 1, 30},
             {4601, QStringLiteral("Хлеб__ "), QStringLiteral("11"), 4, 30},
             {4602, QStringLiteral("Сок"), QStringLiteral("12"), 4, 30}});
  open();
  ASSERT_TRUE(s.CodeEnter(QStringLiteral("11")));
  s.SelRow = 0;
  ASSERT_TRUE(s.CountEnter(QStringLiteral("2")));
  ASSERT_TRUE(s.CodeEnter(QStringLiteral("12")));
  s.MoneyText = QStringLiteral("90");
  s.FiscalDoc();
  ASSERT_EQ(headers().size(), 1u);
  EXPECT_DOUBLE_EQ(stock(1), -1);
  EXPECT_DOUBLE_EQ(stock(2), 4);  // the second identical card keeps its stock
  EXPECT_DOUBLE_EQ(stock(3), 3);
  EXPECT_EQ(seen(QStringLiteral("Хлеб\n\rКоличество остатка меньше нуля ! / -1 / ")), 1);
}

TEST_F(Till, AGoodsCodeFindsGoodsWithoutABarcodeAndAnEmptyFieldSellsNothing) {
  writeTill({{4601, QStringLiteral("Хлеб"), QString(), 10, 30},
             {4602, QStringLiteral("Соль"), QString(), 10, 20},
             {4603, QStringLiteral("Молоко"), QStringLiteral("4602"), 5, 50}});
  open();
  EXPECT_FALSE(s.CodeEnter(QString()));  // not the first card without a barcode
  EXPECT_FALSE(s.CodeEnter(QStringLiteral("  ")));
  EXPECT_EQ(s.StGBody().Count(), 0);
  struct Case {
    const char* typed;
    const char* goods;
  } cases[] = {{"4601", "Хлеб"}, {"4602", "Молоко"} /* a barcode wins over a code */, {" 4601 ", "Хлеб"},
               {"4603", "Молоко"}};
  for (const Case& c : cases) ASSERT_TRUE(s.CodeEnter(QString::fromUtf8(c.typed))) << c.typed;
  ASSERT_EQ(s.StGBody().Count(), 2);
  EXPECT_EQ(s.Line(0)->tl.name().trimmed(), QStringLiteral("Хлеб"));
  EXPECT_DOUBLE_EQ(s.Line(0)->tl.kol(), 2);
  EXPECT_EQ(s.Line(1)->tl.name().trimmed(), QStringLiteral("Молоко"));
  EXPECT_DOUBLE_EQ(s.Line(1)->tl.kol(), 2);
  EXPECT_EQ(s.SelRow, 1);
  // Two cards without a barcode keep lines of their own.
  ASSERT_TRUE(s.CodeEnter(QStringLiteral("4602.0")) == false);
  EXPECT_FALSE(s.CodeEnter(QStringLiteral("99")));
  writeTill({{4601, QStringLiteral("Хлеб"), QString(), 10, 30}, {4602, QStringLiteral("Соль"), QString(), 10, 20}});
  s.ReLoadBaza();
  s.NewDoc();
  ASSERT_TRUE(s.CodeEnter(QStringLiteral("4601")));
  ASSERT_TRUE(s.CodeEnter(QStringLiteral("4602")));
  ASSERT_EQ(s.StGBody().Count(), 2);
  EXPECT_EQ(s.Line(1)->tl.name().trimmed(), QStringLiteral("Соль"));
}

TEST_F(Till, PaymentDialogWritesPaymentThenFineAndNothingWhenCancelledOrPaid) {
  globals().SaveMoneyNQ = false;
  globals().KodFine = 3;
  source.add(3, QStringLiteral("Штрафы"));
  open();
  ASSERT_TRUE(s.CodeEnter(QStringLiteral("4600002")));
  s.MoneyText = QStringLiteral("50");
  TPlatDialPlusArgs asked;
  platDialHooks().plus = [&](TPlatDialPlusArgs& a) {
    asked = a;
    a.Fine = 5;
    a.Money = 100;
    a.Prim = QStringLiteral("наличными");
    return 50.0;
  };
  s.FiscalDoc();
  EXPECT_DOUBLE_EQ(asked.SumDoc, 50);
  EXPECT_DOUBLE_EQ(asked.SumFind, 0);
  auto pay = payments();
  ASSERT_EQ(pay.size(), 2u);
  EXPECT_DOUBLE_EQ(pay[0].Sum(), 50);
  EXPECT_EQ(pay[0].Coment(), QStringLiteral("оплата накладной наличными"));
  EXPECT_EQ(pay[1].KodI(), 3);
  EXPECT_DOUBLE_EQ(pay[1].Sum(), 5);
  EXPECT_EQ(pay[1].DocKod(), 0);
  EXPECT_TRUE(pay[1].Coment().startsWith(QStringLiteral("накл. ") + QString::number(headers()[0].n()) + "  "));
  EXPECT_EQ(seen(QString::fromUtf16(FindMessage(28)->text)), 1);

  // The same stored sale paid again: the warning, no record.
  s.zn = headers()[0];
  for (const Prihod_2& t : linesOf(s.zn)) s.StGBody().AtInsert(0, std::make_unique<TNkElem>(TNkElem::Create02(t)));
  s.SetPlata();
  EXPECT_EQ(payments().size(), 2u);
  EXPECT_EQ(seen(QStringLiteral("Оплата данной накладной была осуществлена раннее!")), 1);

  // A cancelled dialog records nothing and says nothing.
  s.NewDoc();
  ASSERT_TRUE(s.CodeEnter(QStringLiteral("4600002")));
  s.MoneyText = QStringLiteral("50");
  platDialHooks().plus = [](TPlatDialPlusArgs&) { return 0.0; };
  s.FiscalDoc();
  EXPECT_EQ(headers().size(), 2u);
  EXPECT_EQ(payments().size(), 2u);
  EXPECT_EQ(seen(QString::fromUtf16(FindMessage(28)->text)), 1);
}

TEST_F(Till, GiftStoresAtZeroWithoutPayment) {
  open();
  ASSERT_TRUE(s.CodeEnter(QStringLiteral("4600001")));
  boxes.rec.answers.push_back(MsgResult::Yes);
  s.Gift();
  ASSERT_EQ(headers().size(), 1u);
  EXPECT_EQ(headers()[0].prim(), QStringLiteral("Подарок"));
  EXPECT_DOUBLE_EQ(linesOf(headers()[0])[0].czg(), 0);
  EXPECT_TRUE(payments().empty());
  EXPECT_DOUBLE_EQ(stock(1), 9);
}

TEST_F(Till, VariantTwoDiscountListAndRepricing) {
  struct {
    double max;
    int items;
  } lists[] = {{15, 16}, {250, 101}, {0, 1}, {0.5, 1}};
  for (auto c : lists) EXPECT_EQ(TShopSale2::SaleList(c.max).size(), c.items) << c.max;
  EXPECT_EQ(TShopSale2::SaleList(15).back(), QStringLiteral("15"));

  TShopSale2 v;
  globals().MaxSaleProc = 10;
  v.Open();
  ASSERT_TRUE(v.CodeEnter(QStringLiteral("4600003")));
  v.ComBoxSaleChange(5);
  EXPECT_DOUBLE_EQ(v.Line(0)->tl.czg(), 95.0);
  EXPECT_EQ(v.LabSale, QStringLiteral("Скидка 5%"));
  ASSERT_TRUE(v.CodeEnter(QStringLiteral("4600002")));  // a later scan keeps its price
  EXPECT_DOUBLE_EQ(v.Line(1)->tl.czg(), 50);
  v.ComBoxSaleChange(0);
  EXPECT_NEAR(v.Line(0)->tl.czg(), 99.99, 1e-6);
  // A general discount in force at opening: after a stored sale the
  // discount is 0 and the price stays as it is, unrounded.
  v.FlagSale = true;
  v.ClearSale();
  v.NewDoc();
  ASSERT_TRUE(v.CodeEnter(QStringLiteral("4600003")));
  EXPECT_NEAR(v.Line(0)->tl.czg(), 99.99, 1e-6);
}

TEST_F(Till, VariantThreeWeighingCodesPackagesAndDiscount) {
  writeTill({{4601, QStringLiteral("Сыр весовой"), QStringLiteral("4600001"), 10, 100, QStringLiteral("125"), 0},
             {4602, QStringLiteral("Печенье"), QStringLiteral("4600002"), 10, 40, QString(), 0.4}});
  TShopSale3 v;
  v.Open();
  const QString code = QStringLiteral("221125") + QStringLiteral("00000000") + QStringLiteral("001250");
  ASSERT_EQ(code.size(), 20);
  ASSERT_TRUE(v.CodeEnter(code));
  EXPECT_DOUBLE_EQ(v.Line(0)->tl.kol(), 1.25);
  ASSERT_TRUE(v.CodeEnter(code));
  ASSERT_EQ(v.StGBody().Count(), 1);
  EXPECT_DOUBLE_EQ(v.Line(0)->tl.kol(), 2.5);
  EXPECT_EQ(v.ItCount, 2);
  EXPECT_EQ(v.LabItogCount, QStringLiteral("Всего упаковок  2"));
  ASSERT_TRUE(v.CodeEnter(QStringLiteral("4600002")));  // a short code adds the package size
  EXPECT_NEAR(v.Line(1)->tl.kol(), 0.4, 1e-9);
  EXPECT_FALSE(v.CodeEnter(QStringLiteral("000")));
  EXPECT_TRUE(v.CodeError);
  // Return mode: the lines entered stay, the next scans go negative.
  v.ReturnClick();
  ASSERT_TRUE(v.CodeEnter(QStringLiteral("4600002")));
  EXPECT_NEAR(v.Line(1)->tl.kol(), 0, 1e-9);
  EXPECT_EQ(v.ItCount, 2);
  v.ReturnClick();
  v.SaleIndex = 10;  // "2.5"
  ASSERT_EQ(v.SaleItems[10], QStringLiteral("2.5"));
  v.FiscalDoc();
  ASSERT_EQ(headers().size(), 1u);
  const auto lines = linesOf(headers()[0]);
  EXPECT_NEAR(lines[0].czg(), 97.5, 1e-9);
  EXPECT_TRUE(payments().empty());
  EXPECT_EQ(v.LabOldInfo, QStringLiteral("Документ сохранен под N ") + QString::number(headers()[0].n()));
  EXPECT_EQ(v.LabKl, QStringLiteral("*** 1001 ***"));
  // An empty sale stores nothing and names no document.
  v.FiscalDoc();
  EXPECT_EQ(headers().size(), 1u);
  EXPECT_EQ(v.LabOldInfo, QStringLiteral("***"));
}

}  // namespace
}  // namespace lmw::test
