// Header texts, cells and colours, placing quantities, notes and the
// payment record of the sales invoice.
#include "DocsFixture.h"
#include "base/NumberText.h"
#include "base/records/Real48.h"
#include "common/StGCollect.h"
#include "docs/invoices/NaklFillSel.h"
#include "model/goods/BzElem.h"
#include "model/docs/NkElem.h"
#include "store/records/RecordsMoney.h"
#include "support/TestUtil.h"

namespace lmw::test {

// Checks what the sales invoice derives from its header, body lines and goods list: label texts,
// cells, colours, quantities placed on stock, notes and the payment record. addLine and addItem
// fill the two lists directly, and the tests then call one method of nk and read back its texts,
// the lists or the shared goods card buffer. The payment test also works on the account journal on
// disk. Rows are appended at the end, so a test can address them by the order in which it added
// them.
class NaklInfo : public DocsFile {
 protected:
  TNakl nk{QStringLiteral("FormNakl")};
  // czg is the price in the invoice, cen the price it is compared with for changes, and cz the
  // base of the markup.
  void addLine(double nn, double kol, double czg, double cen, double cz = 0) {
    Prihod_2 t = line(nn, QStringLiteral("Т") + QString::number(nn), kol, czg);
    t.setCen(cen);
    t.setCz(cz);
    nk.StGBody().AtInsert(nk.StGBody().Count(), std::make_unique<TNkElem>(TNkElem::Create02(t)));
  }
  void addItem(double code, double kl, int32_t uid = 0) {
    Baz b;
    b.setModel(code);
    b.setKl(kl);
    b.setP_c(10);
    b.setTvUID(uid);
    b.setName(QStringLiteral("Т"));
    nk.StGBaza().AtInsert(nk.StGBaza().Count(),
                          std::make_unique<TBzElem>(TBzElem::Create01(b, 0, 0, 0, QString(), 0, 0, 0, 0, 0, 0, 0)));
  }
};

TEST_F(NaklInfo, HeaderTextsWithAndWithoutPercents) {
  // With cen and cz at zero the whole 2 * 10 = 20 counts both as change and as markup, and no
  // percent is shown because there is no base to divide by.
  addLine(1001, 2, 10, 0, 0);
  nk.ZagRefresh();
  EXPECT_EQ(nk.Texts.LabSum3, QStringLiteral("Сумма измен.цен ") + FmtNumN(4, 2, 20).trimmed());
  EXPECT_EQ(nk.Texts.LabSum4, QStringLiteral("Сумма наценки ") + FmtNumN(9, 2, 20));
  EXPECT_EQ(nk.Texts.LabFlag1, QStringLiteral("Расход не сделан"));
  nk.StGBody().FreeAll();
  // 12 against 10 is a change of 20 percent, and 12 against 8 a markup of 50 percent.
  addLine(1001, 2, 12, 10, 8);
  nk.zn.setF1(true);
  nk.ZagRefresh();
  EXPECT_TRUE(nk.Texts.LabSum3.endsWith(QStringLiteral(" (") + FmtNumN(4, 2, 20).trimmed() + QStringLiteral("%)")));
  EXPECT_TRUE(nk.Texts.LabSum4.endsWith(QStringLiteral(" (") + FmtNumN(4, 2, 50).trimmed() + QStringLiteral("%)")));
  EXPECT_EQ(nk.Texts.BitBtnWork, QStringLiteral("Отменить расход"));
}

TEST_F(NaklInfo, CellTextsAndColours) {
  addLine(1001, 2, 10, 0);
  addLine(1002, 1, 11, 10);
  // Cells are asked for by column and zero-based row, while column 0 shows the row number counted
  // from one.
  EXPECT_EQ(nk.StGBodyAsString(8, 0), QStringLiteral("- "));
  EXPECT_EQ(nk.StGBodyAsString(8, 1).trimmed(), QStringLiteral("10"));
  EXPECT_EQ(nk.StGBodyAsString(0, 1), QStringLiteral("  2"));
  addItem(150, 0);
  addItem(90001, 3);
  globals().UseColorTimeEnd = true;
  nk.BazaItem(1)->b.setDat_real(45356);  // ten days before today
  nk.BazaItem(1)->b.setOpt2(5);          // blue would apply, the expiry wins
  // Code 150 is a group row and gets its own background.
  EXPECT_EQ(nk.NaklBazaAsColorBk(*nk.BazaItem(0), 3), QColor(255, 255, 0));
  EXPECT_EQ(nk.NaklBazaAsColor(*nk.BazaItem(1)), QColor(165, 42, 42));
  nk.BazaItem(1)->KeySel = true;
  nk.BazaItem(1)->KolSel = 2;
  EXPECT_TRUE(nk.StGBazaAsString(0, 1).startsWith(QStringLiteral(" >")));
  EXPECT_EQ(nk.StGBazaAsString(7, 1).trimmed(), QStringLiteral("2"));
}

TEST_F(NaklInfo, PlacingAQuantityOverStockItems) {
  for (int i = 0; i < 3; ++i) addItem(1005, 10, 77);
  // 25 over three items of 10 is placed as 10, 10 and 5, one body line for each item used.
  nk.SetSelectT(77, 25, 1005);
  ASSERT_EQ(nk.StGBody().Count(), 3);
  double total = 0;
  for (int i = 0; i < 3; ++i) total += nk.BodyItem(i)->tl.kol();
  EXPECT_EQ(total, 25);
  int full = 0;
  // Adds one for each item whose sn is 100, the mark of an item used up completely; the third gave
  // only 5.
  for (int i = 0; i < 3; ++i) full += nk.BazaItem(i)->b.sn() == 100;
  EXPECT_EQ(full, 2);
  nk.SetSelectT(77, 0, 1005);  // the goods' lines go, none come
  EXPECT_EQ(nk.StGBody().Count(), 0);
  // This variant marks the goods list instead of adding body lines. Of the 35 asked for only 30
  // are in stock, so each item stops at its 10.
  nk.SetSelectTB(77, 35, 1005);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(nk.BazaItem(i)->KolSel, 10);
}

TEST_F(NaklInfo, SelectInfoTSumsTheItemsOfOneGoods) {
  addItem(1005, 10, 77);
  addItem(1005, 4, 77);
  // It shares the tvUID 77, so its 3 joins the total: 10 + 4 + 3 = 17. The next item has no tvUID
  // and stays out.
  addItem(2000, 3, 77);  // another code of the same goods
  addItem(3000, 9, 0);
  // One price of 11 among prices of 10 is enough to set DifCen.
  nk.BazaItem(1)->b.setP_c(11);
  // A reference to the shared buffer, so each later SelectInfoT call shows through it.
  const TGoodsCardBuf& info = goodsCardBuf();
  EXPECT_EQ(nk.SelectInfoT(1005), 77);
  EXPECT_EQ(info.OstAll, 17);
  EXPECT_TRUE(info.DifCen);
  EXPECT_FALSE(info.DifMP);
  EXPECT_EQ(info.b.model(), 1005);
  EXPECT_EQ(info.b.tvUID(), 77);
  EXPECT_EQ(nk.SelectInfoT(4000), 0);
  // An unknown code resets the buffer, so nothing of the goods asked for before remains.
  EXPECT_EQ(info.b.model(), -1);
  EXPECT_EQ(info.OstAll, 0);
}

TEST_F(NaklInfo, AccountNamesPreferTheExtraName) {
  source.add(3, QStringLiteral("Склад 3 "));
  Pk c = source.cards[3];
  c.setDopName(QStringLiteral(" Магазин на Ленина "));
  source.cards[3] = c;
  nk.LoadShName();
  EXPECT_EQ(nk.ShName[0], QStringLiteral("Склад"));
  // The extra name replaces the card's name and loses its outer blanks; an account without a card
  // gets an empty name.
  EXPECT_EQ(nk.ShName[3], QStringLiteral("Магазин на Ленина"));
  EXPECT_TRUE(nk.ShName[4].isEmpty());
}

TEST_F(NaklInfo, NoteFromAnOrderLine) {
  EXPECT_TRUE(nk.SetPrim(QStringLiteral("ЗАКАЗ123;Иванов;1;4;5;6;7;8;9;RU-77")));
  EXPECT_EQ(nk.zn.prim(), QStringLiteral("ЗАКАЗ оплата по факт"));
  // The tenth field of the line becomes the second note.
  EXPECT_EQ(nk.zn.prim2(), QStringLiteral("RU-77"));
  EXPECT_FALSE(nk.SetPrim(QStringLiteral("12;Петров;0")));
  // The short line has no such field, so the second note is made from its first two.
  EXPECT_EQ(nk.zn.prim2(), QStringLiteral("дост.12 Петров"));
}

TEST_F(NaklInfo, PaymentOfAnExpendedInvoiceIsRecordedOnce) {
  source.add(100, QStringLiteral("Касса"));
  globals().DefShMoney = 100;
  nk.zn.setN(7);
  nk.zn.setKod(1001);
  nk.zn.setPl(QStringLiteral("Сидоров"));
  addLine(1001, 3, 33.33, 30);
  nk.FiscalDoc();  // not expended
  EXPECT_TRUE(boxes.rec.journal.back().text.contains(QStringLiteral("ЗАПРЕЩЕНА")));
  {
    // The journal starts with its head record.
    TypedFile<TAccountRec> f(fileTable().balans);
    // Only the head record exists before the payment, which therefore lands at index 1.
    f.rewrite();
    f.append(TAccountRec());
  }
  nk.zn.setF1(true);
  nk.FiscalDoc();
  TypedFile<TAccountRec> f(fileTable().balans);
  f.open();
  ASSERT_EQ(f.count(), 2);
  const TAccountRec r = f.read(1);
  // Closed before the second attempt and opened again afterwards to count the records anew.
  f.close();
  EXPECT_EQ(r.n(), 1);
  EXPECT_EQ(r.DNom(), 7);
  EXPECT_EQ(r.KodI(), 1001);
  EXPECT_EQ(r.KodP(), 100);
  EXPECT_EQ(r.NameI(), QStringLiteral("Сидоров"));
  EXPECT_EQ(r.NameP(), QStringLiteral("Касса"));
  EXPECT_EQ(r.Coment(), QStringLiteral("оплата накладной "));
  // Quantity times invoice price: 3 * 33.33.
  EXPECT_NEAR(r.Sum(), 99.99, 1e-9);
  EXPECT_EQ(r.CodeB(), 1);
  EXPECT_EQ(r.DocKod(), 2);
  EXPECT_EQ(r.d(), 15);
  nk.FiscalDoc();  // a second payment is refused
  EXPECT_EQ(boxes.rec.journal.back().caption, QStringLiteral("Внимание !"));
  f.open();
  EXPECT_EQ(f.count(), 2);
}

TEST_F(NaklInfo, StatusLineFollowsTheInformationChoice) {
  Baz b;
  b.setModel(1012);
  b.setName(QStringLiteral("Чай__  "));
  b.setSek(3);
  b.setMip(12);
  globals().UseSek = true;
  nk.LoadInfoParam();
  // The underscores and blanks that end the name are dropped before the next part follows.
  const QString all = nk.StInfo(b, QStringLiteral("+"));
  EXPECT_TRUE(all.startsWith(QStringLiteral("3 # 1012&1 Чай # МП 12"))) << all.toStdString();
  EXPECT_TRUE(all.endsWith(QStringLiteral("+")));
  nk.InfoChecks[QStringLiteral("MInfoSek")] = false;
  nk.InfoChecks[QStringLiteral("MInfoMP")] = false;
  nk.SaveInfoParam();
  // Another form name still reads the choice that nk saved, so the setting is shared between
  // invoice windows.
  TNakl other(QStringLiteral("FormNakl_5"));
  other.LoadInfoParam();
  EXPECT_FALSE(other.InfoChecked(QStringLiteral("MInfoSek")));
  EXPECT_TRUE(other.InfoChecked(QStringLiteral("MInfoName")));
  const QString some = other.StInfo(b, QString());
  EXPECT_TRUE(some.startsWith(QStringLiteral("1012&1 Чай"))) << some.toStdString();
  EXPECT_FALSE(some.contains(QStringLiteral("МП")));
}

}  // namespace lmw::test
