// Price tags: the cell geometry of the layouts, the texts of the special
// layouts, the grid runs, the bars of the EAN font, user layouts and the
// shared tag list.
#include <gtest/gtest.h>
#include <zint.h>

#include <QDir>
#include <cstring>
#include <functional>
#include <QFile>
#include <QFontMetricsF>
#include <QTemporaryDir>

#include "base/Ean13.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "platform/ini/IniFile.h"
#include "platform/printer/RecordingCanvas.h"
#include "print/tags/BarFontPainter.h"
#include "print/tags/TagDraw.h"
#include "print/tags/TagList.h"
#include "print/tags/UserTags.h"
#include "store/FileTable.h"
#include "support/StoreFixture.h"
#include "store/TypedFile.h"
#include "support/TestUtil.h"

using namespace lmw;
using namespace lmw::print;
using printer::CanvasCall;
using printer::RecordingCanvas;

namespace {

// A tag with the fields most layouts print. Mip is 10 unless a test sets another, which matters
// where a text multiplies by it.
TListCenElem tag(const QString& name, double price, double code = 123) {
  TListCen r;
  r.setName(name);
  r.setCen(price);
  r.setNN(code);
  r.setMip(10);
  return TListCenElem::CreateNew(r);
}

// The pixel figures expected in the tests hold for 600 dots an inch, the default here. The grid is
// not computed; a test that needs CountX and CountY calls SetTagGrid() itself.
TagDrawer drawer(int code, int ppi = 600) {
  TagDrawer d;
  d.CodePT = code;
  d.PixPerInX = d.PixPerInY = ppi;
  d.Firma = QStringLiteral("ООО Фирма");
  return d;
}

// The pointers lead into the canvas's own list of calls, so they hold only while the canvas lives
// and nothing more is drawn on it.
std::vector<const CanvasCall*> priceTagsTexts(const RecordingCanvas& c) {
  std::vector<const CanvasCall*> out;
  for (const CanvasCall& k : c.calls())
    if (k.kind == CanvasCall::DrawText) out.push_back(&k);
  return out;
}

// Finds the first text equal to s as a whole, padding blanks included, or gives nullptr.
// Non-breaking spaces count as plain ones, so the expected strings can be typed with ordinary
// blanks; the replacing is done on a copy, as the recorded call is const.
const CanvasCall* textOf(const RecordingCanvas& c, const QString& s) {
  for (const CanvasCall* k : priceTagsTexts(c))
    if (QString(k->text).replace(QChar(0x00A0), QLatin1Char(' ')) == s) return k;
  return nullptr;
}

}  // namespace

TEST(PriceTags, LayoutOneAt600DpiHasTheCellAndBandsOfItsTable) {
  ScopedGlobals g;
  TagDrawer d = drawer(1);
  RecordingCanvas c(600, 600);
  d.DrawTag(c, tag(QStringLiteral("Товар"), 12.5), 0, 0);
  ASSERT_FALSE(c.calls().empty());
  const CanvasCall& frame = c.calls().front();
  ASSERT_EQ(frame.kind, CanvasCall::Rectangle);
  EXPECT_EQ(frame.rect, QRectF(5, 5, 1200, 1440));  // 2.4 in as stored truncates to 1440
  const auto t = priceTagsTexts(c);
  ASSERT_EQ(t.size(), 7u);
  auto band = [&](int i) { return std::make_pair(t[i]->rect.top(), t[i]->rect.bottom()); };
  EXPECT_EQ(band(0), std::make_pair(10.0, 140.0));    // code, h = 130
  EXPECT_EQ(band(3), std::make_pair(400.0, 920.0));   // name
  EXPECT_EQ(band(5), std::make_pair(1050.0, 1180.0)); // price
  EXPECT_EQ(band(6), std::make_pair(1310.0, 1440.0)); // firm
  EXPECT_EQ(t[0]->rect.left(), 11);
  EXPECT_EQ(t[0]->rect.right(), 1199);
  EXPECT_EQ(t[0]->text, QStringLiteral("Код    123"));
  EXPECT_EQ(t[5]->text, QStringLiteral("Цена  12.50"));
  // The next cell starts where this one ends, 5 + 1200, with no gap between them.
  EXPECT_EQ(d.TagCellRect(1, 0).left(), 1205);
}

TEST(PriceTags, CellArithmeticOverflowIsRaised) {
  TagDrawer d = drawer(1);
  d.SetSize(2.0, 2.4);
  // Only 647 below the largest int: one cell of 1200 pixels to the right passes it, and the sum
  // must throw rather than wrap to a negative place.
  d.InitX = 2147483000;
  EXPECT_THROW(d.TagCellRect(1, 0), std::overflow_error);
}

TEST(PriceTags, SpecialLayoutsPrintTheirTexts) {
  ScopedGlobals g;
  {
    // The comma is set to show that layout 24 leaves the separator at "." and prints 1234.5 with a
    // hyphen whatever stood there.
    globals().DecimalSeparator = QLatin1Char(',');
    TagDrawer d = drawer(24);
    RecordingCanvas c(600, 600);
    d.DrawTag(c, tag(QStringLiteral("Товар"), 1234.5), 0, 0);
    EXPECT_NE(textOf(c, QStringLiteral("1234-50  ")), nullptr);
    EXPECT_EQ(globals().DecimalSeparator, QLatin1Char('.'));
    EXPECT_NE(textOf(c, QStringLiteral(" 000123")), nullptr);
  }
  {
    TagDrawer d = drawer(47);
    RecordingCanvas c(600, 600);
    d.DrawTag(c, tag(QStringLiteral("Товар"), 100), 0, 0);
    EXPECT_NE(textOf(c, QStringLiteral("  100")), nullptr);
    EXPECT_NE(textOf(c, QStringLiteral("   80")), nullptr);
    EXPECT_NE(textOf(c, QStringLiteral("   75")), nullptr);
  }
  {
    TagDrawer d = drawer(74);
    RecordingCanvas c(600, 600);
    TListCenElem e = tag(QStringLiteral("Туфли"), 1990);
    // The old price is ACen2 at index 7. The discount is (2500 - 1990) / 2500 = 20.4%, printed as
    // 20.
    e.RecL.setACen2(7, 2500);
    d.DrawTag(c, e, 0, 0);
    const CanvasCall* old = textOf(c, QStringLiteral("  2 500 р.  "));
    ASSERT_NE(old, nullptr);
    EXPECT_TRUE(old->font.strikeOut);
    EXPECT_NE(textOf(c, QStringLiteral("Скидка - 20%")), nullptr);
    EXPECT_NE(textOf(c, QStringLiteral("1 990 р.")), nullptr);
    // Without a higher old price neither is drawn.
    RecordingCanvas c2(600, 600);
    // An old price equal to the new one is no discount. A fresh canvas is used because the first
    // still holds the struck-out text.
    e.RecL.setACen2(7, 1990);
    d.DrawTag(c2, e, 0, 0);
    EXPECT_EQ(textOf(c2, QStringLiteral("  1 990 р.  ")), nullptr);
  }
  {
    TagDrawer d = drawer(56);
    RecordingCanvas c(600, 600);
    TListCenElem e = tag(QStringLiteral("Товар"), 5);
    // The sum is Mip times ZCen, 10 × 4.50 = 45.00; the tag's own price of 5 has no part in it.
    e.RecL.setMip(10);
    e.RecL.setZCen(4.5);
    d.DrawTag(c, e, 0, 0);
    EXPECT_NE(textOf(c, QStringLiteral("10 шт. Х 4.50 руб.")), nullptr);
    EXPECT_NE(textOf(c, QStringLiteral("45.00 руб.")), nullptr);
  }
  {
    TagDrawer d = drawer(69);
    RecordingCanvas c(600, 600);
    TListCenElem e = tag(QStringLiteral("Товар"), 200);
    // The discount is taken from the price: (200 - 170) / 200 = 15%.
    e.RecL.setOpt2(170);
    d.DrawTag(c, e, 0, 0);
    EXPECT_NE(textOf(c, QStringLiteral("скидка 15% ")), nullptr);
  }
}

TEST(PriceTags, LayoutSixtyFourMovesByTheOperatorsShift) {
  ScopedGlobals g;
  // Gives the left side of the frame, which is the first thing layout 64 draws; the differences
  // between two shifts then don't depend on where the cell starts.
  auto frameLeft = [](const QString& dx) {
    TagDrawer d = drawer(64);
    d.DeltaX = dx;
    RecordingCanvas c(600, 600);
    d.DrawTag(c, tag(QStringLiteral("Товар"), 12.5), 0, 0);
    return c.calls().front().rect.left();
  };
  // The shift is in millimetres: 10 × 600 / 25.4 = 236.2, in whole pixels 236. Only whole numbers
  // count, so "abc" and "1.5" leave the tag where an empty shift does.
  EXPECT_EQ(frameLeft(QStringLiteral("10")) - frameLeft(QStringLiteral("0")), 236);
  EXPECT_EQ(frameLeft(QStringLiteral("abc")), frameLeft(QString()));
  EXPECT_EQ(frameLeft(QStringLiteral("1.5")), frameLeft(QString()));
  // Layout 65 draws the same texts without the frame.
  TagDrawer d = drawer(65);
  RecordingCanvas c(600, 600);
  d.DrawTag(c, tag(QStringLiteral("Товар"), 12.5), 0, 0);
  EXPECT_NE(c.calls().front().kind, CanvasCall::Rectangle);
  EXPECT_NE(textOf(c, QStringLiteral("12 р.50 к.")), nullptr);
  // The tag has no Mera, and the text then falls back to "кг"; with "шт" set it names that
  // instead.
  EXPECT_NE(textOf(c, QStringLiteral("     Цена за кг")), nullptr);
}

// The last case, 999, is no layout of the table and gets the 3 × 4 grid.
TEST(PriceTags, GridsFollowTheLayoutTable) {
  struct Case {
    int code, cx, cy;
  } cases[] = {{1, 3, 4}, {3, 6, 6}, {8, 6, 14}, {44, 1, 3}, {52, 3, 4}, {64, 5, 2}, {75, 3, 7}, {999, 3, 4}};
  for (const Case& k : cases) {
    TagDrawer d = drawer(k.code);
    d.SetTagGrid();
    EXPECT_EQ(d.CountX, k.cx) << k.code;
    EXPECT_EQ(d.CountY, k.cy) << k.code;
  }
  // Each caption must open with its own number: the window's list is chosen from by position, and
  // this ties the text to the code.
  for (int n = 1; n <= kTagLayouts; ++n) EXPECT_TRUE(TagLayoutCaption(n).startsWith(QString::number(n) + QLatin1Char(')')));
}

// Counts the calls for a new page and the cells drawn. The items' values don't matter, only how
// many there are. After the twelfth cell of a 3 × 4 grid both indexes return to zero and a page is
// started even if nothing follows, so 12 and 13 tags both give one call; 5 never wrap both.
TEST(PriceTags, RunsStartAPageWhenBothIndexesWrap) {
  auto pages = [](int tags, int cx, int cy) {
    int newPages = 0, drawn = 0;
    RecordingCanvas c;
    std::vector<int> items(static_cast<size_t>(tags), 0);
    RunTagCells(items, cx, cy, {[&]() -> printer::Canvas& { return c; }, [&] { ++newPages; }},
                [&](printer::Canvas&, int, int, int) { ++drawn; });
    return std::make_pair(newPages, drawn);
  };
  EXPECT_EQ(pages(12, 3, 4), std::make_pair(1, 12));  // a full page, then an empty one
  EXPECT_EQ(pages(13, 3, 4), std::make_pair(1, 13));
  EXPECT_EQ(pages(5, 3, 4), std::make_pair(0, 5));
}

// Compares the text for the bar font, turned into a string of modules, with zint's encoding of the
// same number, "1" for a dark module and "0" for a light one.
TEST(PriceTags, BarFontModulesEqualZintsEanEncoding) {
  for (const char* code : {"4600682000013", "5901234123457", "96385074"}) {
    const QString font = EanToBarFontText(QString::fromLatin1(code));
    const QString mine = BarFontModules(font);
    zint_symbol* s = ZBarcode_Create();
    s->symbology = BARCODE_EANX;
    // zint takes an EAN-8 as its seven digits (it adds the check digit).
    const QByteArray data = strlen(code) == 8 ? QByteArray(code, 7) : QByteArray(code);
    // A length of 0 makes zint measure the data itself, up to its closing zero byte, which
    // QByteArray provides.
    ASSERT_EQ(ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(data.constData()), 0), 0) << s->errtxt;
    QString theirs;
    const int row = s->rows - 1;
    // zint packs eight modules into a byte, lowest bit first: module 10 is bit 2 of byte 1.
    for (int i = 0; i < s->width; ++i) theirs += (s->encoded_data[row][i / 8] >> (i % 8)) & 1 ? QLatin1Char('1') : QLatin1Char('0');
    ZBarcode_Delete(s);
    EXPECT_EQ(mine, theirs) << code;
  }
  // Twelve digits are neither EAN-13 nor EAN-8, and the answer is an empty text.
  EXPECT_TRUE(EanToBarFontText(QStringLiteral("460068200001")).isEmpty());
}

// Each bar is a filled rectangle. An EAN-13 has 30 bars and an EAN-8 has 22, so the bounds leave
// room; the zero for twelve digits shows that the layout fills no rectangle besides its bars.
// Blanks around the code don't count towards its length.
TEST(PriceTags, LayoutSeventyFivePaintsBarsOnlyForEanLengths) {
  ScopedGlobals g;
  auto bars = [](const QString& code) {
    TagDrawer d = drawer(75);
    RecordingCanvas c(600, 600);
    TListCenElem e = tag(QStringLiteral("Товар"), 10);
    e.RecL.setBarCode(code);
    d.DrawTag(c, e, 0, 0);
    int n = 0;
    for (const CanvasCall& k : c.calls()) n += k.kind == CanvasCall::FillRect;
    return n;
  };
  EXPECT_GT(bars(QStringLiteral(" 4600682000013 ")), 20);
  EXPECT_GT(bars(QStringLiteral("96385074")), 15);
  EXPECT_EQ(bars(QStringLiteral("460068200001")), 0);
}

TEST(PriceTags, UserLayoutGridAndSaveChecksEveryValueFirst) {
  QTemporaryDir tmp;
  const QString dir = tmp.path() + "/FormCen";
  ASSERT_TRUE(EnsureUserLayout(dir, QStringLiteral("Новый ценник")));
  const QString file = FormCenFile(dir, QStringLiteral("Новый ценник"));
  UserTagForm f;
  f.Video = true;
  f.AlignF = 2;
  f.WrapF = 1;
  EXPECT_EQ(SaveUserTagForm(file, 3, f), QString());
  ini::IniFile ini(file);
  EXPECT_EQ(ini.readInteger("Global", "CenSizeX", 0), 40);
  EXPECT_EQ(ini.readInteger("3", "AlignF", 0), 2);
  EXPECT_EQ(ListUserLayouts(dir), QStringList{QStringLiteral("Новый ценник")});

  TagDrawer d = drawer(kUserTagLayout);
  d.FCenName = QStringLiteral("Новый ценник");
  d.FormCenDir = dir;
  d.PixPerInX = d.PixPerInY = 600;
  // The page is 8 × 10.5 inches, or 203.2 × 266.7 mm. Tags of 40 × 50 mm fit 5.08 times across and
  // 5.33 times down, and only whole tags count.
  d.PageResX = 8 * 600;
  d.PageResY = 10.5 * 600;
  d.SetTagGrid();
  EXPECT_EQ(d.CountX, 5);
  EXPECT_EQ(d.CountY, 5);

  // A bad value writes nothing and says which.
  UserTagForm bad = f;
  // The good 60 stands beside the bad font size on purpose: were values written as they are
  // checked, the file could already hold 60 when the error is found. The reread 40 shows that it
  // doesn't.
  bad.CenSizeX = QStringLiteral("60");
  bad.SizeF = QStringLiteral("abc");
  EXPECT_TRUE(SaveUserTagForm(file, 3, bad).contains(QStringLiteral("Размер шрифта")));
  // The object was filled before the second save, so it has to read the file again to see what
  // that left there.
  ini.reload();
  EXPECT_EQ(ini.readInteger("Global", "CenSizeX", 0), 40);

  // Names are plain file names; a layout without a size is refused.
  EXPECT_FALSE(EnsureUserLayout(dir, QStringLiteral("../x")));
  EXPECT_FALSE(IsPlainLayoutName(QStringLiteral("a\\b")));
  ASSERT_TRUE(EnsureUserLayout(dir, QStringLiteral("Пустой")));
  d.FCenName = QStringLiteral("Пустой");
  // The layout's file exists, but no size was ever saved to it, so there is no grid to compute.
  EXPECT_THROW(d.SetTagGrid(), TagLayoutError);
}

// Left and Top are millimetres from the cell's corner at 5, 5: 10 mm are 236 pixels at 600 dots an
// inch and 5 mm are 118. Element 3 of a user layout is the price.
TEST(PriceTags, UserTagDrawsItsElementsIntoTheirBoxes) {
  ScopedGlobals g;
  QTemporaryDir tmp;
  const QString dir = tmp.path() + "/FormCen";
  ASSERT_TRUE(EnsureUserLayout(dir, QStringLiteral("Мой")));
  UserTagForm f;
  f.Video = true;
  f.Left = "10";
  f.Top = "5";
  ASSERT_EQ(SaveUserTagForm(FormCenFile(dir, QStringLiteral("Мой")), 3, f), QString());
  TagDrawer d = drawer(kUserTagLayout);
  d.FCenName = QStringLiteral("Мой");
  d.FormCenDir = dir;
  RecordingCanvas c(600, 600);
  d.DrawTag(c, tag(QStringLiteral("Товар"), 12.5), 0, 0);
  const CanvasCall* price = textOf(c, QStringLiteral("12.50"));
  ASSERT_NE(price, nullptr);
  EXPECT_EQ(price->rect.left(), 5 + 236);
  EXPECT_EQ(price->rect.top(), 5 + 118);
}

// The names are stored with a tail of underscores and blanks, which has to be gone after loading,
// and 7.9 comes back as 7. The writing has its own block, so that its file object is gone before
// the list is loaded.
TEST(PriceTags, TheTagListIsSortedByNameAndKeepsSameNames) {
  test::StoreFolder store;
  {
    TypedFile<TListCen> f(fileTable().lcen);
    f.rewrite();
    for (const char* n : {"Яблоко", "Банан", "Банан", "Арбуз"}) {
      TListCen r;
      r.setName(QString::fromUtf8(n) + "__  ");
      r.setNN(7.9);
      f.append(r);
    }
  }
  // Starts as true, so the check below passes only if LoadTagList() itself clears it.
  bool failed = true;
  const auto list = LoadTagList(&failed);
  EXPECT_FALSE(failed);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].RecL.Name(), QStringLiteral("Арбуз"));
  EXPECT_EQ(list[1].RecL.Name(), QStringLiteral("Банан"));
  EXPECT_EQ(list[2].RecL.Name(), QStringLiteral("Банан"));
  EXPECT_EQ(list[3].RecL.NN(), 7);
  // A missing file is created empty.
  QFile::remove(fileTable().lcen.path);
  EXPECT_TRUE(LoadTagList().empty());
  EXPECT_TRUE(QFile::exists(fileTable().lcen.path));
}

// Every fixed layout keeps its texts inside its cell, and a tag drawn into
// another cell is the same tag moved by whole cells.
TEST(PriceTags, EveryLayoutDrawsInsideItsCellAndTheSameInAnyCell) {
  ScopedGlobals g;
  // Chosen so that optional parts are drawn too: a long name with a bracket, an old price above
  // the price for layout 74 and an Opt2 below it for layout 69.
  TListCenElem e = tag(QStringLiteral("Сапоги (зима) женские кожаные на меху"), 1234.5, 7);
  e.RecL.setBarCode(QStringLiteral("4600682000013"));
  e.RecL.setNamePr(QStringLiteral("Россия"));
  e.RecL.setMera(QStringLiteral("шт"));
  e.RecL.setPrim(QStringLiteral("Примечание"));
  e.RecL.setACen2(7, 1500);
  e.RecL.setOpt2(1000);
  for (int code = 1; code <= kTagLayouts; ++code) {
    TagDrawer d = drawer(code);
    d.Slovo = QStringLiteral("Новинка");
    // Layout 64 moves by the operator's shift, so it is held at zero for the bounds below to
    // apply.
    d.DeltaX = d.DeltaY = QStringLiteral("0");
    RecordingCanvas a(600, 600), b(600, 600);
    d.DrawTag(a, e, 0, 0);
    d.DrawTag(b, e, 1, 1);
    const QRect cell = d.TagCellRect(0, 0);
    const QSize step = d.TagSizePx();
    // The calls are compared in pairs by index, so unequal counts have to stop the test before b
    // is read past its end.
    ASSERT_EQ(a.calls().size(), b.calls().size()) << code;
    int textCount = 0;
    for (size_t i = 0; i < a.calls().size(); ++i) {
      const CanvasCall& x = a.calls()[i];
      const CanvasCall& y = b.calls()[i];
      EXPECT_EQ(x.text, y.text) << code;
      EXPECT_EQ(x.rect.translated(step.width(), step.height()), y.rect) << code << " call " << i;
      // Frames, bars and lines are held to the move by one cell only; the bounds apply to texts.
      if (x.kind != CanvasCall::DrawText) continue;
      ++textCount;
      EXPECT_LE(x.text.size(), 254) << code;
      EXPECT_GE(x.rect.left(), cell.left()) << code << " " << x.text.toStdString();
      // Width is added to left because QRect::right() is one less than that sum. Above and below,
      // a text may pass the cell by one pixel.
      EXPECT_LE(x.rect.right(), cell.left() + cell.width()) << code << " " << x.text.toStdString();
      EXPECT_GE(x.rect.top(), cell.top() - 1) << code << " " << x.text.toStdString();
      EXPECT_LE(x.rect.bottom(), cell.top() + cell.height() + 1) << code << " " << x.text.toStdString();
    }
    EXPECT_GE(textCount, 3) << code;
  }
  EXPECT_EQ(globals().DecimalSeparator, QLatin1Char('.'));
}

// The discount needs both MaxSale and the FlagUseFastOpt mode, and the "*П*" mark comes with RePr.
// The second canvas shows that VideoDate off drops the date line.
TEST(PriceTags, LayoutTenShowsItsDiscountAndRevaluationMarksWhenAsked) {
  ScopedGlobals g;
  globals().FlagUseFastOpt = true;
  TagDrawer d = drawer(10);
  d.RePr = true;
  TListCenElem e = tag(QStringLiteral("Товар"), 10);
  e.RecL.setMaxSale(5);
  RecordingCanvas c(600, 600);
  d.DrawTag(c, e, 0, 0);
  EXPECT_NE(textOf(c, QStringLiteral("Скидка до 5.00 %")), nullptr);
  EXPECT_NE(textOf(c, QStringLiteral("*П*")), nullptr);
  globals().VideoDate = false;
  RecordingCanvas c2(600, 600);
  d.DrawTag(c2, e, 0, 0);
  for (const CanvasCall* t : priceTagsTexts(c2)) EXPECT_FALSE(t->text.startsWith(QStringLiteral("Дата реал.")));
}

TEST(PriceTags, ACutNameAndALongFirm) {
  ScopedGlobals g;
  TagDrawer d = drawer(66);
  d.Firma = QString(300, QChar(u'Ф'));
  RecordingCanvas c(600, 600);
  d.DrawTag(c, tag(QStringLiteral("Сапоги (зима)"), 10), 0, 0);
  // The name is cut before its bracket (the wrapped line keeps no trailing blank).
  EXPECT_NE(textOf(c, QStringLiteral("Сапоги")), nullptr);
  // The firm has 300 letters and is drawn as its first 254.
  EXPECT_NE(textOf(c, QString(254, QChar(u'Ф'))), nullptr);
}

TEST(PriceTags, TextsOfTheLayoutsFollowTheirFormats) {
  ScopedGlobals g;
  globals().VideoDate = true;
  // One row is a layout, a change to the common tag and a text that must be drawn, or with present
  // false must not. Some rows pin down rounding: in layout 74, 1987.5 against 2500 is 20.5% and
  // prints 21, 1993 is 20.28% and prints 20, yet the price 1990.99 loses its fraction and prints 1
  // 990.
  struct Case {
    int code;
    std::function<void(TListCenElem&)> set;
    QString text;
    bool present = true;
  } cases[] = {
      {26, [](TListCenElem& e) { e.RecL.setMip(12); }, "   МП 1 Упаковка  12   "},
      {26, [](TListCenElem& e) { e.RecL.setMip(2.5); }, "   МП 1 Упаковка 2.50   "},
      {26, [](TListCenElem& e) { e.RecL.setNamePr("Завод"); }, "Завод  ДР - "},
      {63, [](TListCenElem& e) { e.RecL.setNN(7); }, "     7"},
      {66, [](TListCenElem& e) { e.RecL.setNN(7); }, " 000007"},
      {10, [](TListCenElem& e) { e.RecL.setNN(123); }, "Код     000123"},
      {10, [](TListCenElem& e) { e.RecL.setNN(0); }, "Код     000000"},
      {10, [](TListCenElem& e) { e.RecL.setNN(1234567); }, "Код     1234567"},
      {10, [](TListCenElem& e) { e.RecL.setNN(-42); }, "Код     -000042"},
      {10, [](TListCenElem& e) { e.RecL.setMip(12.5); }, "12.50    10.00      125.00 "},
      // Figures beyond the exact formatter's range, each as wide as it is.
      {10, [](TListCenElem& e) { e.RecL.setMip(1); e.RecL.setCen(1e16); }, "   1  10000000000000000.00  10000000000000000.00 "},
      {45, [](TListCenElem& e) { e.RecL.setNN(123); }, "   123"},
      {52, [](TListCenElem& e) { e.RecL.setCen(12.5); }, "12 р.50 к."},
      {53, [](TListCenElem& e) { e.RecL.setCen(7); }, "7 р.00 к."},
      {55, [](TListCenElem&) {}, "0 р.00 к."},
      {62, [](TListCenElem& e) { e.RecL.setACen1(1, 50); }, "Опт.: 50.00 руб."},
      {64, [](TListCenElem& e) { e.RecL.setMera("шт"); }, "     Цена за шт"},
      {69, [](TListCenElem& e) { e.RecL.setCen(0); }, "   0.00  "},
      {69, [](TListCenElem& e) { e.RecL.setCen(0); }, "скидка", false},
      {74, [](TListCenElem& e) { e.RecL.setACen2(7, 2500); e.RecL.setCen(1987.5); }, "Скидка - 21%"},
      {74, [](TListCenElem& e) { e.RecL.setACen2(7, 2500); e.RecL.setCen(1993); }, "Скидка - 20%"},
      {74, [](TListCenElem& e) { e.RecL.setCen(1990.99); }, "1 990 р."},
      {27, [](TListCenElem& e) { e.RecL.setMip(12.4); }, "МП   12   "},
      {38, [](TListCenElem& e) { e.RecL.setGr(0); }, " "},
      {61, [](TListCenElem&) {}, "Материал : "},
      {72, [](TListCenElem& e) { e.RecL.setCen(1234.5); }, "1234-50  "},
      {12, [](TListCenElem& e) { e.RecL.setDat(0); }, "Годен до - "},
      {10, [](TListCenElem& e) { e.RecL.setMaxSale(5); }, "Скидка до", false},  // without the fast-wholesale mode
  };
  for (const Case& k : cases) {
    // The hyphen layouts leave "." whatever stood before.
    globals().DecimalSeparator = k.code == 72 ? QLatin1Char(',') : QLatin1Char('.');
    TagDrawer d = drawer(k.code);
    // Every row starts from a new tag with price 10, number 123 and Mip 10, so no change carries
    // over. The row with Mip 12.5 thus prints the sum 12.5 × 10 = 125.00.
    TListCenElem e = tag(QStringLiteral("Товар"), 10);
    k.set(e);
    RecordingCanvas c(600, 600);
    d.DrawTag(c, e, 0, 0);
    bool found = false;
    for (const CanvasCall* t : priceTagsTexts(c)) {
      const QString s = QString(t->text).replace(QChar(0x00A0), QLatin1Char(' '));
      // A wanted text has to match whole, since its padding is part of the format. An unwanted one
      // is searched for inside each text, so that it can't hide in a longer line.
      if (k.present ? s == k.text : s.contains(k.text)) found = true;
    }
    EXPECT_EQ(found, k.present) << k.code << " \"" << k.text.toStdString() << "\"";
  }
}
