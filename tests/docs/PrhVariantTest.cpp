// The receipt editor's variants and the return to the supplier: goods list
// texts, the return's choice of batches and negative quantities, posting a
// return, the section-layout prints read back with pdftotext, and the
// windows from their menu items.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QComboBox>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "DocsFixture.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "common/StGCollect.h"
#include "common/ui/grids/StGGrid.h"
#include "docs/receipts/PrhReturn.h"
#include "docs/ui/DocsWindows.h"
#include "docs/receipts/ui/FormPrhVariant.h"
#include "model/goods/BzElem.h"
#include "model/docs/NkElem.h"
#include "platform/printer/PdfPrinter.h"
#include "platform/printer/Printer.h"
#include "shell/menu/MainMenu.h"
#include "shell/WindowRegistry.h"
#include "store/StockRecords.h"

namespace lmw::test {

namespace {
// Runs pdftotext with the file and "-", so the text comes back on standard output, and waits up to
// 30 seconds. The -layout switch keeps the cells of a table row on one text line, which the row
// patterns in the print tests rely on. If the tool cannot start, the result is an empty string.
QString prhVariantPdfText(const QString& file) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}
}  // namespace

// Both numbers are padded to two places. 25 pieces in packs of 12 give 2 packs and 1 over, while a
// pack size of 0 leaves the whole 25 in front instead of dividing by it. 24.6 must come out as 2
// and 1, so a fraction is rounded and not cut off.
TEST(PrhPacksText, WholePackagesAndTheRest) {
  struct Case {
    double kol, kmp;
    const char* text;
  } cases[] = {{25, 12, " 2 /  1"}, {25, 0, "25 /  0"}, {24, 12, " 2 /  0"}, {5, 12, " 0 /  5"}, {24.6, 12, " 2 /  1"}};
  for (const Case& c : cases) EXPECT_EQ(PrhPacksText(c.kol, c.kmp), QString::fromLatin1(c.text)) << c.kol << " " << c.kmp;
}

// Shared ground for the variant tests: two suppliers, three batches that differ in stock and
// supplier, and a printer that writes PDF files into a temporary folder, from which printedText
// reads them back.
class PrhVariants : public DocsFile {
 protected:
  QTemporaryDir pdf;

  void SetUp() override {
    DocsFile::SetUp();
    source.add(1002, QStringLiteral("Поставщик"));
    source.add(2000, QStringLiteral("Другой"));
    // Beer: 12 in stock, packs of 6; water: none left; juice: another
    // supplier's batch.
    writeGoods({{1012, QStringLiteral("Пиво"), 12, 50, 6},
                {1013, QStringLiteral("Вода"), 0, 20},
                {1014, QStringLiteral("Сок"), 3, 30}});
    // The juice is the third batch written, so record 3 is read, given supplier 2000 and put back
    // in the same place. It is the batch that tells whether the supplier filter works.
    TypedFile<Baz> baza(fileTable().baza);
    baza.open();
    Baz juice = baza.readMany(3, 1).front();
    juice.setPs(2000);
    baza.write(3, juice);
    baza.close();
    printer::currentPrinter().setPdfFolder(pdf.path());
    printer::currentPrinter().refresh();
    ASSERT_TRUE(printer::currentPrinter().setPrinterName(QStringLiteral("PDF")));
  }
  // These settings are global and outlive a test, so they are put back whichever of them the test
  // changed. The printer also lets go of the PDF folder here, because the temporary directory is
  // removed along with the fixture.
  void TearDown() override {
    globals().DivPost = globals().UseCode = globals().StopPrint = false;
    globals().FlagUseFastOpt = globals().FlagUseUkrPr = false;
    printer::currentPrinter().setPdfFolder({});
    printer::currentPrinter().refresh();
    DocsFile::TearDown();
  }
  // Index of the first goods list row with this code, or -1. After a price edit two rows can carry
  // the same code, and chosen then narrows the search to the one that is picked.
  static int itemOf(const TPrh& p, double code, bool chosen = false) {
    for (int i = 0; i < p.StGBaza().Count(); ++i)
      if (p.BazaItem(i)->b.model() == code && (!chosen || p.BazaItem(i)->KeySel)) return i;
    return -1;
  }
  // The order matters: the supplier has to be in the header before ZagSheetExit, since leaving the
  // header is what fills the goods list, and with DivPost on it is filled for that supplier.
  void startReturn(TPrh08& r) {
    r.CreateCore();
    r.FRedNew = true;
    r.RedNew();
    r.zp.setK_p(1002);
    r.ZagSheetExit();
  }
  // Puts a line straight into the document body, past the goods list and its checks, so the print
  // tests can use any sign, fraction or section. Prices and the pack size of 12 are the same for
  // each line.
  static void bodyLine(TPrh& p, double nn, double kol, int sek, const QString& name) {
    Prihod_2 t;
    t.setNn(nn);
    t.setName(name);
    t.setKol(kol);
    t.setCz(10);
    t.setCen(12);
    t.setKmp(12);
    t.setSek(static_cast<uint8_t>(sek));
    p.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(t)));
  }
  // Empty unless the journal holds exactly one print job, so a missing or a repeated print fails
  // the caller's check for empty text.
  QString printedText() const {
    const auto journal = printer::readPdfJournal(pdf.path());
    if (journal.size() != 1) return QString();
    return prhVariantPdfText(journal[0].value(QStringLiteral("file")).toString());
  }
};

TEST_F(PrhVariants, WholesaleAndUkrainianGoodsListTexts) {
  globals().UseCode = true;
  TPrh07 w(QStringLiteral("FormPrh"));
  w.CreateCore();
  w.FRedNew = true;
  w.RedNew();
  w.ZagSheetExit();
  const int beer = itemOf(w, 1012);
  ASSERT_GE(beer, 0);
  // With UseCode on, the name cell starts with the goods code padded to six digits.
  EXPECT_EQ(w.StGBazaAsString(1, beer), QStringLiteral("001012 Пиво"));
  w.MP = 1;
  EXPECT_EQ(w.StGBazaAsString(2, beer), QStringLiteral("2"));  // 12 in packs of 6
  w.MP = 2;  // the grey state counts pieces here
  EXPECT_EQ(w.StGBazaAsString(2, beer), QStringLiteral("12"));
  EXPECT_EQ(w.StGBazaAsString(14, beer), QString());

  TPrhUkr u(QStringLiteral("FormPrh_1"));
  u.CreateCore();
  u.FRedNew = true;
  u.RedNew();
  u.ZagSheetExit();
  const int b2 = itemOf(u, 1012);
  ASSERT_GE(b2, 0);
  // The two values differ in form as well as in column: the first is shown in column 14 with two
  // decimals, the second in column 15 as a whole number. Column 16 stays empty and column 8 falls
  // back to the base class text.
  u.BazaItem(b2)->b.setSnac2(1, 41.5);
  u.BazaItem(b2)->b.setSnac2(2, 3);
  EXPECT_EQ(u.StGBazaAsString(14, b2).trimmed(), QStringLiteral("41.50"));
  EXPECT_EQ(u.StGBazaAsString(15, b2).trimmed(), QStringLiteral("3"));
  EXPECT_EQ(u.StGBazaAsString(16, b2), QString());
  EXPECT_EQ(u.StGBazaAsString(8, b2), u.TPrh::StGBazaAsString(8, b2));
}

TEST_F(PrhVariants, ReturnOffersOnlyBatchesInStockOfTheSupplier) {
  // The water has no stock and is left out under both settings. The juice has stock but belongs to
  // supplier 2000, so it appears for supplier 1002 only while DivPost is off.
  for (bool divPost : {true, false}) {
    globals().DivPost = divPost;
    TPrh08 r(QStringLiteral("FormPrh"));
    startReturn(r);
    EXPECT_GE(itemOf(r, 1012), 0) << divPost;
    EXPECT_LT(itemOf(r, 1013), 0) << divPost;                 // nothing left to return
    EXPECT_EQ(itemOf(r, 1014) >= 0, !divPost) << divPost;     // another supplier's
  }
}

TEST_F(PrhVariants, LeavingTheHeaderReloadsUnlessAccountAndSupplierStay) {
  for (bool divPost : {true, false}) {
    globals().DivPost = divPost;
    TPrh08 r(QStringLiteral("FormPrh"));
    startReturn(r);
    // The picked quantity serves as a marker: it survives the second header exit only if the list
    // was not loaded again.
    r.InBzGrid(6, itemOf(r, 1012), QStringLiteral("1"));
    r.ZagSheetExit();  // the same account and supplier
    // Without "DivPost" the supplier condition never matches: reloaded,
    // the pick is gone.
    EXPECT_EQ(itemOf(r, 1012, true) >= 0, divPost) << divPost;
    if (divPost) {
      // A changed supplier must reload the list even with DivPost on: the beer of 1002 goes and
      // the juice of 2000 comes in.
      r.zp.setK_p(2000);
      r.ZagSheetExit();
      EXPECT_LT(itemOf(r, 1012), 0);
      EXPECT_GE(itemOf(r, 1014), 0);
    }
  }
}

TEST_F(PrhVariants, ReturnQuantitiesAreNegativeAndShownPositive) {
  TPrh08 r(QStringLiteral("FormPrh"));
  startReturn(r);
  const int beer = itemOf(r, 1012);
  ASSERT_GE(beer, 0);
  // The user types a plain 5, the item keeps -5, and the cell turns the sign back for display.
  r.InBzGrid(6, beer, QStringLiteral("5"));
  EXPECT_EQ(r.BazaItem(beer)->KolSel, -5);
  EXPECT_TRUE(r.BazaItem(beer)->KeySel);
  EXPECT_EQ(r.StGBazaAsString(6, beer), QStringLiteral("5"));
  r.InBzGrid(6, beer, QStringLiteral("x"));  // a bad text keeps the quantity
  EXPECT_EQ(r.BazaItem(beer)->KolSel, -5);
  // In this mode the typed number counts packs: 2 packs of 6 are kept as -12 pieces, and the cell
  // divides back to 2.
  r.MP = 1;
  r.InBzGrid(6, beer, QStringLiteral("2"));  // two packs of 6
  EXPECT_EQ(r.BazaItem(beer)->KolSel, -12);
  EXPECT_EQ(r.StGBazaAsString(6, beer), QStringLiteral("2"));
  r.MP = 0;
  // Column 11 keeps its sign, unlike the quantity, and text that is not a number leaves the
  // earlier 3 in place.
  r.InBzGrid(11, beer, QStringLiteral("3"));
  r.InBzGrid(11, beer, QStringLiteral("три"));
  EXPECT_EQ(r.BazaItem(beer)->Box3Sel, 3);
  // A quantity of zero takes the choice back and clears its price as well, although Box3Sel still
  // holds 3 at this point.
  r.InBzGrid(6, beer, QStringLiteral("0"));
  EXPECT_FALSE(r.BazaItem(beer)->KeySel);
  EXPECT_EQ(r.BazaItem(beer)->CenSel, 0);

  // The whole row: the stock back at the accounting price.
  r.BazaItem(beer)->Box3Sel = 0;
  r.MenuSelectStClick(beer);
  EXPECT_TRUE(r.BazaItem(beer)->KeySel);
  EXPECT_EQ(r.BazaItem(beer)->KolSel, -12);
  EXPECT_EQ(r.BazaItem(beer)->RCenSel, 50);
  r.MenuSelectStClick(beer);  // chosen already: stays
  EXPECT_EQ(r.BazaItem(beer)->KolSel, -12);
}

TEST_F(PrhVariants, ReturnPriceEditMovesTheChoiceAndKeepsTheBatchData) {
  TPrh08 r(QStringLiteral("FormPrh"));
  startReturn(r);
  const int beer = itemOf(r, 1012);
  // A date of its own marks the batch, so the row made by the price edit can be checked for having
  // copied it.
  r.BazaItem(beer)->b.setDt_pr(DMYToPackDate(1, 2, 24));
  r.DefNac = 50;  // not used by returns
  r.InBzGrid(6, beer, QStringLiteral("4"));
  const int before = r.StGBaza().Count();
  // A price the batch does not have adds a row instead of changing the batch: the new row takes
  // price 22 and the quantity -4, and the old one is no longer chosen.
  r.InBzGrid(7, beer, QStringLiteral("22"));
  ASSERT_EQ(r.StGBaza().Count(), before + 1);
  const int moved = itemOf(r, 1012, true);
  ASSERT_GE(moved, 0);
  const TBzElem& e = *r.BazaItem(moved);
  EXPECT_EQ(e.b.z_c(), 22);
  EXPECT_EQ(e.b.p_c(), 50);  // the old accounting price
  EXPECT_EQ(e.b.dt_pr(), DMYToPackDate(1, 2, 24));
  EXPECT_EQ(e.KolSel, -4);
  int chosen = 0;
  for (int i = 0; i < r.StGBaza().Count(); ++i) chosen += r.BazaItem(i)->KeySel ? 1 : 0;
  EXPECT_EQ(chosen, 1);
  // Choosing the old batch again and giving it that price adds the choice to
  // the item already there instead of losing it.
  const int old = [&] {
    for (int i = 0; i < r.StGBaza().Count(); ++i)
      if (r.BazaItem(i)->b.model() == 1012 && !r.BazaItem(i)->KeySel) return i;
    return -1;
  }();
  ASSERT_GE(old, 0);
  r.InBzGrid(6, old, QStringLiteral("1"));
  r.InBzGrid(7, old, QStringLiteral("22"));
  EXPECT_EQ(r.StGBaza().Count(), before + 1);
  // Summed over all rows, the first -4 and the added -1 must give -5; a lost choice or one counted
  // twice would change the total.
  double total = 0;
  for (int i = 0; i < r.StGBaza().Count(); ++i) total += r.BazaItem(i)->KolSel;
  EXPECT_EQ(total, -5);
}

TEST_F(PrhVariants, SavedAndPostedReturnLowersTheStock) {
  TPrh08 r(QStringLiteral("FormPrh"));
  startReturn(r);
  // Answers the save question in place of a dialog; with 2 the document is saved as complete,
  // which the check of f2 confirms before posting.
  r.chooseSave = [](bool) { return 2; };
  const int beer = itemOf(r, 1012);
  // The batch key is taken while the row is still at hand, to look up the same batch in the stock
  // after posting.
  const int32_t uk = r.BazaItem(beer)->b.uk();
  r.InBzGrid(6, beer, QStringLiteral("5"));
  r.BazaSheetExit();
  ASSERT_EQ(r.StGBody().Count(), 1);
  EXPECT_EQ(r.BodyItem(0)->tl.kol(), -5);
  r.SaveClick();
  ASSERT_TRUE(r.zp.f2());
  r.WorkClick();
  ASSERT_TRUE(r.zp.f1());
  // Posting adds the line's negative quantity to the batch: 12 - 5 = 7.
  EXPECT_EQ(ReadKccOpen(0, uk).kol(), 7);
}

TEST_F(PrhVariants, WholesalePrintShowsSectionCodesAndPackages) {
  TPrh07 w(QStringLiteral("FormPrh"));
  w.CreateCore();
  w.zp.setN(31);
  w.zp.setProv(2);
  bodyLine(w, 1012, 25, 2, QStringLiteral("Пиво"));
  // 25 and -40 pieces at the same price bring the total below zero, yet the heading must remain
  // that of a receipt, without the word for a return.
  bodyLine(w, 1013, -40, 3, QStringLiteral("Вода"));  // the total below 0
  globals().StopPrint = true;  // unposted, and printed all the same
  w.BitBtnPrinterClick();
  EXPECT_EQ(globals().CurOrgNum, 0);
  const QString text = printedText();
  ASSERT_FALSE(text.isEmpty());
  EXPECT_TRUE(text.contains(QStringLiteral("Приходная накладная N 31"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("возврат")));
  // pdftotext squeezes the spaces of the cells.
  EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\b2\\s+1012\\s+Пиво")))) << text.toStdString();
  EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\b12\\s+2\\s*/\\s*1\\b"))));
}

TEST_F(PrhVariants, ReturnPrintNegatesWholeQuantitiesAndListsSectionsUpTo20) {
  TPrh08 r(QStringLiteral("FormPrh"));
  r.CreateCore();
  r.zp.setN(9);
  bodyLine(r, 1012, -5, 2, QStringLiteral("Пиво"));
  // This line covers two limits at once: a fractional quantity, which must not be printed as 2.5,
  // and section 25, which lies above the last section listed.
  bodyLine(r, 1014, -2.5, 25, QStringLiteral("Сок"));
  r.PrintToPrinter();
  const QString text = printedText();
  ASSERT_FALSE(text.isEmpty());
  EXPECT_TRUE(text.contains(QStringLiteral("Накладная на возврат N 9"))) << text.toStdString();
  EXPECT_EQ(text.count(QStringLiteral("Пиво")), 3);  // two copies and section 2
  EXPECT_EQ(text.count(QStringLiteral("Сок")), 2);   // section 25 has no list
  EXPECT_FALSE(text.contains(QStringLiteral("-5")));
  EXPECT_FALSE(text.contains(QStringLiteral("2.5")));
  // Packages are worked out from the quantity with its sign turned: 5 pieces in packs of 12 are 0
  // packs and 5 over.
  EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\b12\\s+0\\s*/\\s*5\\b")))) << text.toStdString();
}

class PrhVariantWindows : public PrhVariants {
 protected:
  shell::WindowRegistry reg;
  QWidget mainWin;
  // Guarded pointers turn null if a window is destroyed earlier, so TearDown does not delete it
  // twice.
  std::vector<QPointer<QObject>> shown;
  void SetUp() override {
    PrhVariants::SetUp();
    registerDocsWindows(reg);
  }
  // The windows go first, while the data folder and the settings their documents work with are
  // still in place.
  void TearDown() override {
    for (auto& w : shown)
      if (w) delete w.data();
    PrhVariants::TearDown();
  }
  // Clicks a menu item without a real main menu: each right is granted, and the show hook collects
  // the windows instead of displaying them. The action has to be registered under its object name,
  // because the click looks it up by that name.
  void click(const char* item, const char* caption) {
    shell::MenuHooks hooks;
    hooks.right = [](int) { return true; };
    hooks.show = [this](QObject* w, bool) { shown.push_back(w); };
    shell::TMainMenu menu(&mainWin, reg, std::move(hooks));
    auto* a = new QAction(QString::fromUtf8(caption), &mainWin);
    a->setObjectName(QString::fromLatin1(item));
    menu.Actions()[a->objectName()] = a;
    menu.Click(a->objectName(), a);
  }
  // Tests isHidden and not isVisible: the windows are never shown, so isVisible would be false for
  // each control, hidden on purpose or not. A window without such a label passes too.
  static bool markupHidden(TFormPrh* w) {
    for (QLabel* l : w->findChildren<QLabel*>())
      if (l->text() == QStringLiteral("Наценка (%)") && !l->isHidden()) return false;
    return w->EdProcN->isHidden() && w->CBoxRInd->isHidden();
  }
};

TEST_F(PrhVariantWindows, BothSettingsOpenTheWholesaleAndTheUkrainianWindow) {
  // One click has to open two windows here, the wholesale one first; the casts below depend on
  // that order.
  globals().FlagUseFastOpt = globals().FlagUseUkrPr = true;
  click("MenuPrh", "Приходные накладные");
  ASSERT_EQ(shown.size(), 2u);
  auto* w07 = dynamic_cast<TFormPrh07*>(shown[0].data());
  auto* ukr = dynamic_cast<TFormPrhUkr*>(shown[1].data());
  ASSERT_NE(w07, nullptr);
  ASSERT_NE(ukr, nullptr);
  EXPECT_EQ(w07->windowTitle(), QStringLiteral("07 Приходные накладные"));
  EXPECT_EQ(ukr->windowTitle(), QStringLiteral("(Укр.) Приходные накладные "));
  EXPECT_TRUE(markupHidden(w07));
  EXPECT_TRUE(markupHidden(ukr));
  EXPECT_EQ(ukr->StGBaza->Cells(14, 1), QStringLiteral("гривны"));
  EXPECT_EQ(ukr->StGBaza->Cells(15, 0), QStringLiteral("Коэф."));
  EXPECT_NE(dynamic_cast<TPrh07*>(&w07->Prh()), nullptr);
}

TEST_F(PrhVariantWindows, ReturnMenuItemOpensTheReturnWindow) {
  globals().FlagUseUkrPr = true;  // whatever the modification
  click("MenuRetPrh", "Накладная на возврат поставщику");
  ASSERT_EQ(shown.size(), 1u);
  auto* w = dynamic_cast<TFormPrh08*>(shown[0].data());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Накладные на возврат поставщику"));
  EXPECT_TRUE(markupHidden(w));
  EXPECT_EQ(w->MenuSelectSt->shortcut(), QKeySequence(QStringLiteral("Ctrl+A")));
  w->Prh().FRedNew = true;
  // CreateCore is not called here, unlike in the tests without a window, since the document comes
  // from the window.
  w->Prh().RedNew();
  w->Prh().zp.setK_p(1002);
  w->Prh().ZagSheetExit();
  const int beer = itemOf(w->Prh(), 1012);
  ASSERT_GE(beer, 0);
  // Grid rows include the heading rows, so the list index is shifted by FixedRows before the row
  // is selected; the menu command then acts on the current row and takes its whole stock of 12.
  w->StGBaza->SetRow(beer + w->StGBaza->FixedRows());
  w->MenuSelectSt->trigger();
  EXPECT_EQ(w->Prh().BazaItem(w->StGBaza->SelInd())->KolSel, -12);
}

}  // namespace lmw::test
