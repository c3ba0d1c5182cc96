/*
 * Drives the box window through its edits and checks the result in three places: the edits,
 * globals().BoxKinds and the bytes of dat/bname.dat. Showing the window loads the file into both,
 * making it first if need be, and ButSaveClick carries the edits back to memory and file. Each
 * test makes its data folder before the window, and those that read prices set the decimal
 * separator first, because prices are shown and parsed with it.
 */
#include "goods/ui/card/FormEdBox.h"

#include <gtest/gtest.h>

#include "base/Globals.h"
#include "goods/BoxNames.h"
#include "goods/ui/lists/GoodsListWindows.h"
#include "shell/WindowRegistry.h"
#include "support/StoreFixture.h"
#include "support/TestUtil.h"

using namespace lmw;
using namespace lmw::goods;

namespace {
const QString kBlank40(40, QLatin1Char(' '));

QByteArray bnameBytes(const QString& base) { return test::readFile(base + "/dat/bname.dat"); }
}  // namespace

TEST(FormEdBox, FirstShowMakesTheFileAndShowsBlankNamesAndZeroPrices) {
  test::StoreFolder folder;
  globals().DecimalSeparator = QLatin1Char(',');
  TFormEdBox w;
  w.show();
  const QByteArray b = bnameBytes(folder.base());
  // Three box kinds of 262 bytes each. A record starts with the name's length byte, 40, and the 40
  // characters follow it.
  ASSERT_EQ(b.size(), 786);
  EXPECT_EQ(b[0], char(40));
  EXPECT_EQ(b.mid(1, 40), QByteArray(40, ' '));
  EXPECT_EQ(w.windowTitle(), "Редактирование наименования и цены тары");
  EXPECT_EQ(w.EdName[2]->text(), kBlank40);
  EXPECT_EQ(w.EdCen[1]->text(), "0,00");
}

TEST(FormEdBox, SavedNamesArePaddedOrCutAndPricesReadRegionally) {
  test::StoreFolder folder;
  globals().DecimalSeparator = QLatin1Char(',');
  TFormEdBox w;
  w.show();
  // Fifty characters are cut to 40, while the four of the next name are filled up with 36 spaces.
  w.EdName[0]->setText(QString(50, QChar(0x042F)));
  w.EdName[1]->setText("Ящик");
  w.EdCen[0]->setText("12,5");
  w.EdCen[2]->setText("1234,567");
  ASSERT_TRUE(w.ButSaveClick());
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(globals().BoxKinds[0].Name, QString(40, QChar(0x042F)));
  EXPECT_EQ(globals().BoxKinds[1].Name, ("Ящик" + kBlank40).left(40));
  // Offset 262 is the start of the second record: length byte 0x28 = 40, then the four letters in
  // Windows-1251.
  EXPECT_EQ(bnameBytes(folder.base()).mid(262, 5), QByteArray("\x28\xDF\xF9\xE8\xEA", 5));

  // The next showing reads the file again.
  globals().BoxKinds = {};
  // BoxKinds has been emptied, so these values can come only from the file. Prices are shown with
  // two decimals: 1234,567 becomes 1234,57.
  w.show();
  EXPECT_EQ(w.EdCen[0]->text(), "12,50");
  EXPECT_EQ(w.EdCen[2]->text(), "1234,57");
  EXPECT_EQ(w.EdName[1]->text(), ("Ящик" + kBlank40).left(40));
}

// A price that is not a number with the regional separator refuses the whole
// save: no name or price changes, in memory or in the file.
TEST(FormEdBox, ABadPriceChangesNothing) {
  test::StoreFolder folder;
  globals().DecimalSeparator = QLatin1Char(',');
  TFormEdBox w;
  w.show();
  const QByteArray before = bnameBytes(folder.base());
  // "12.5" fails because the separator in force is the comma. The bad price is in the last edit
  // while the first holds a good 3,00, which shows that nothing is stored before all the prices
  // have been read.
  for (const char* bad : {"12.5", "", "abc"}) {
    w.EdName[0]->setText("Поддон");
    w.EdCen[0]->setText("3,00");
    w.EdCen[2]->setText(QString::fromUtf8(bad));
    EXPECT_FALSE(w.ButSaveClick()) << bad;
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(globals().BoxKinds[0].Name, kBlank40) << bad;
    EXPECT_EQ(globals().BoxKinds[0].Price, 0) << bad;
    EXPECT_EQ(bnameBytes(folder.base()), before) << bad;
  }
  // "1" and "2,5" can be read; the result 2 is the index, from zero, of the price that cannot.
  EXPECT_EQ(SaveBoxNames({"", "", ""}, {"1", "2,5", "x"}), 2);
}

TEST(FormEdBox, TheRegistryKeepsOneWindowForTheRun) {
  test::StoreFolder folder;
  shell::WindowRegistry r;
  registerGoodsListWindows(r);
  QObject* a = r.create({"TFormEdBox", 17, "", nullptr, {}});
  ASSERT_NE(qobject_cast<TFormEdBox*>(a), nullptr);
  // Closing must only hide the window: the registry hands out the same object again on the next
  // create.
  static_cast<QWidget*>(static_cast<TFormEdBox*>(a))->close();
  EXPECT_EQ(r.create({"TFormEdBox", 17, "", nullptr, {}}), a);
}
