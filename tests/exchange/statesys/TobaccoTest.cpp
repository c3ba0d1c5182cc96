// Tobacco marking codes: the window opened from its menu row through the
// registry and from the invoice's "М" button, on invoices and receipts saved
// into the embedded database; codes recognised by the block barcode and
// stored with the pack barcode; the list's completeness rule on its own.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QRadioButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QDir>
#include <QTemporaryDir>
#include <pugixml.hpp>

#include "base/Dates.h"
#include "base/dates/DateTime.h"
#include "common/text/Xml1251.h"
#include "docs/cash/journal/Edi.h"
#include "shell/Config.h"
#include "clients/KlientDir.h"
#include "common/StGCollect.h"
#include "kkm/KkmFamily.h"
#include "common/ui/grids/StGGrid.h"
#include "db/dm/Trade.h"
#include "docs/DocsFixture.h"
#include "docs/NaklTestData.h"
#include "docs/cash/NaklNal.h"
#include "docs/cash/NalExport.h"
#include "exchange/statesys/alco/TradeReport.h"
#include "exchange/statesys/marking/MarkCodes.h"
#include "exchange/statesys/ui/FormSBISOptions.h"
#include "exchange/statesys/ui/FormMarking.h"
#include "model/docs/NkElem.h"
#include "platform/sys/Keyboard.h"
#include "shell/WindowRegistry.h"
#include "store/Documents.h"
#include "store/FileTable.h"
#include "store/TypedFile.h"
#include "shell/menu/MainMenu.h"
#include "support/DocSqlFixture.h"
#include "support/StoreFixture.h"
#include "support/TestUtil.h"
#include "support/ScopedKlientDir.h"

namespace lmw::test {
namespace {

using namespace marking;

// Thirteen digits, like kPackA. blockCode puts them at characters 4 to 16 of a code, and the
// search for the goods line reads its barcode from the 4th character on.
const QString kBlockA = QStringLiteral("4600000000013");  // name61 of the first line
const QString kPackA = QStringLiteral("4600000000006");   // its name6
// A block code: three characters, the block barcode, a serial tail.
QString blockCode(const QString& block, int serial) {
  // With kBlockA and serial 1 this gives 010, 4600000000013, 21, 0000001: 3 + 13 + 2 + 7 = 25
  // characters. The serial is padded with zeros to seven digits, so codes of one block barcode
  // differ only in their last characters.
  return QStringLiteral("010") + block + QStringLiteral("21") + QStringLiteral("%1").arg(serial, 7, 10, QLatin1Char('0'));
}

// A look at a window as it stands, written when LMW_SHOTS names a folder.
void shot(QWidget* w, const QString& name) {
  // Without the variable this does nothing, so the tests that call it need no folder. The result
  // of save is not checked: a folder that is not there gives no picture and fails no test.
  const QByteArray folder = qgetenv("LMW_SHOTS");
  if (folder.isEmpty()) return;
  w->resize(w->size());
  w->grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Fixture for the marking window. SetUp prepares two clients, the seller and the signer; a test
// then saves a document, opens the window through loaded() and feeds codes with scan(). The
// results are read from three places: the window's list, the TOBACCO table and the recorded
// message boxes.
class Tobacco : public DocSqlFixture {
 protected:
  CardsSource source;
  TKlientDir dir;
  QWidget mainWin;
  // Windows opened by a test. A QPointer turns null when its object is destroyed, so TearDown
  // deletes just those still alive.
  std::vector<QPointer<QObject>> shown;

  void SetUp() override {
    DocSqlFixture::SetUp();
    globals().ControlKol = false;
    // The same day as the 15.03.24 expected in LabInfo and the 2024-03-15 expected in the export
    // folder's name, so a change here must be made there too.
    globals().WorkDay = 15, globals().WorkMonth = 3, globals().WorkYear = 2024;
    // Each client goes into both the card source and the database, with the same tax number: code
    // 1005 gives 7701001005, ten digits. The invoices use 1005 and the receipts 1002, which tells
    // the two apart in LabInfo.
    for (auto [kod, name] : {std::pair{1005, u"Покупатель"}, std::pair{1002, u"Поставщик"}}) {
      source.add(kod, QString::fromUtf16(name));
      Pk c = Pk::empty();
      c.setKod(kod);
      c.setHh(kod);
      c.setName(QString::fromUtf16(name));
      c.setInn(QStringLiteral("770100%1").arg(kod));
      source.cards[kod].setInn(c.inn());
      ASSERT_TRUE(dm->InsertKlient(2, c, true)) << dm->lastError().toStdString();
    }
    // The seller's card and the signer, which the e-documents cannot go without.
    Pk org = Pk::empty();
    org.setKod(101);
    org.setHh(101);
    org.setName(QStringLiteral("Ромашка"));
    org.setFullName(QStringLiteral("ООО \"Ромашка\""));
    org.setInn(QStringLiteral("3664000001"));
    ASSERT_TRUE(dm->InsertKlient(4, org, true)) << dm->lastError().toStdString();
    // Settings outlive a single test, so TearDown erases the whole UPD section again.
    GlobalIni().writeString(QStringLiteral("UPD"), QStringLiteral("Фамилия"), QStringLiteral("Петров"));
    GlobalIni().writeString(QStringLiteral("UPD"), QStringLiteral("Имя"), QStringLiteral("Пётр"));
    setKlientSource(&source);
    dir.Init();
    SetKlientDir(&dir);
    setKlientSource(&source);
    // openMenu hands this registry to the menu, which finds the window of a menu row in it, so the
    // registration must come before the first openMenu.
    registerStateSysWindows(shell::windowRegistry());
  }
  void TearDown() override {
    // The windows go first, while the client directory and the database fixture are still in
    // place; the steps after this one take those away.
    for (auto& x : shown)
      if (x) delete x.data();
    // The hooks are global and would otherwise carry over into the next test.
    naklNalHooks() = {};
    test::uninstallKlientDir();
    globals().ConfigCode.clear();
    GlobalIni().eraseSection(QStringLiteral("UPD"));
    DocSqlFixture::TearDown();
  }
  // Builds one goods line at the fixed price 10. mip61 is the number of packs in a block and kmp
  // the number in a box; 0 means not given. The line is returned by value, so it outlives the
  // local element that t refers to.
  static Prihod_2 line(double nn, const QString& name, double kol, const QString& pack, const QString& block,
                       double mip61, double kmp) {
    TNkElem e = TNkElem::CreateDef();
    Prihod_2& t = e.tl;
    t.setNn(nn);
    t.setName(name);
    t.setKol(kol);
    t.setCen(10);
    t.setName6(pack);
    t.setName61(block);
    t.setMip61(mip61);
    t.setKmp(kmp);
    return t;
  }
  // Invoice 5 to client 1005: 50 packs (10 a block), 500 packs (no counts
  // given), and goods whose block barcode only contains the scanned part.
  void saveInvoice() {
    dm->DisConnectDB();
    TNaklNal nk(QStringLiteral("FormNaklNal"));
    nk.zn = newInvoiceHeader(5);
    nk.zn.setKod(1005);
    // With 10 packs a block the 50 packs of this line need 5 block codes. The next line has 0 for
    // both counts, which makes the completeness rule fall back on its own sizes. The third has a
    // letter before its digits, so a scanned code can match it only by containment.
    nk.StGBody().Insert(std::make_unique<TNkElem>(
        TNkElem::Create02(line(501, QStringLiteral("Сигареты А"), 50, kPackA, kBlockA, 10, 0))));
    nk.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(
        line(502, QStringLiteral("Сигареты Б"), 500, QStringLiteral("4611111111117"), QStringLiteral("4611111111110"),
             0, 0))));
    nk.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(
        line(503, QStringLiteral("Сигареты В"), 20, QStringLiteral("4622222222224"), QStringLiteral("X461234567890"),
             10, 0))));
    nk.SaveClick();
  }
  // Opens a window as a click on its menu row would: the action is entered under its object name,
  // and Click leads through the registry to the show hook, which records the window. The result is
  // the window shown last, or null if there is none or it has been destroyed.
  QObject* openMenu(const char* item) {
    shell::MenuHooks h;
    // Grants every right asked for, so no user rights have to be set up for the test.
    h.right = [](int) { return true; };
    h.show = [this](QObject* x, bool) {
      shown.push_back(x);
      static_cast<QWidget*>(x)->show();
    };
    // The menu lives only for this call. The action belongs to mainWin and the window is tracked
    // in shown, so both outlast it.
    shell::TMainMenu menu(&mainWin, shell::windowRegistry(), std::move(h));
    auto* a = new QAction(QStringLiteral("item"), &mainWin);
    a->setObjectName(QLatin1String(item));
    menu.Actions()[a->objectName()] = a;
    menu.Click(a->objectName(), a);
    return shown.empty() ? nullptr : shown.back().data();
  }
  // Opens the window, enters the document and loads it. The type index is 0 for an invoice and 1
  // for a receipt. A window of another class than W gives null, which callers must check before
  // they go on.
  template <class W = TFormTobacco>
  W* loaded(int nom, int type, const char* item = "MenuTobacco") {
    auto* w = qobject_cast<W*>(openMenu(item));
    if (!w) return nullptr;
    w->EdNom->setText(QString::number(nom));
    w->ComBoxType->setCurrentIndex(type);
    // Number and type must be set before this click, since it is the click that reads them and
    // fills the list. Tests click it again to read the stored codes anew.
    w->ButFind->click();
    return w;
  }
  // Enters a code without key events and calls the handler directly. An invoice code is bound to a
  // line and stored; a receipt code is only compared with the codes already stored.
  static void scan(TFormMarking* w, const QString& code) {
    w->EdMark->setText(code);
    if (w->DocType == 0)
      w->ScanSaleCode();
    else
      w->CheckReceiptCode();
  }
  // There is no WHERE, so this is meant for a moment when the table holds a single row. With more
  // rows the tests use scalar() and name the code.
  QString stored(const QString& what) {
    return scalar(QStringLiteral("SELECT %1 FROM TOBACCO").arg(what));
  }
  QStringList messages() const {
    QStringList r;
    for (const MsgRequest& m : boxes.rec.journal) r << m.text;
    return r;
  }
  // The line of the list by goods name.
  static const TNkElem* lineOf(TFormMarking* w, const QString& name) {
    // Goods lines and code rows share one list; CodeDoc is 0 for a line and 1 for a code, and code
    // rows are passed over here. The pointer leads into the list, so callers copy the line's data
    // if they need it after the list is loaded again.
    for (int i = 0; i < w->StGDoc->Count(); ++i) {
      const TNkElem* e = w->StGDoc->As<TNkElem>(i);
      if (e->CodeDoc == 0 && e->tl.name() == name) return e;
    }
    return nullptr;
  }
  static int codeRows(TFormMarking* w) {
    int n = 0;
    // CodeDoc is 0 or 1, so its sum is the number of code rows.
    for (int i = 0; i < w->StGDoc->Count(); ++i) n += w->StGDoc->As<TNkElem>(i)->CodeDoc;
    return n;
  }
};

TEST_F(Tobacco, ABlockCodeBindsByItsBlockBarcodeAndIsStoredWithThePackBarcode) {
  saveInvoice();
  TFormTobacco* w = loaded(5, 0);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Маркировка табака"));
  EXPECT_EQ(w->LabInfo->text(), QStringLiteral("15.03.24 Покупатель"));
  ASSERT_EQ(w->StGDoc->Count(), 3);
  EXPECT_TRUE(w->ButDel->isEnabled());
  // The selected row does not matter while the box is not ticked.
  w->StGDoc->GoToInd(2);
  scan(w, blockCode(kBlockA, 1));
  EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
  // The code holds the block barcode 4600000000013, but the table gets the line's pack barcode
  // 4600000000006.
  EXPECT_EQ(stored("GTIN"), kPackA);
  EXPECT_EQ(stored("MARK_CODE"), blockCode(kBlockA, 1));
  EXPECT_EQ(stored("NN"), QStringLiteral("501"));
  EXPECT_EQ(stored("MARK_TYPE"), QStringLiteral("2"));
  EXPECT_EQ(w->StGDoc->SelAs<TNkElem>()->tl.name(), QStringLiteral("Сигареты А"));
  EXPECT_TRUE(w->EdMark->text().isEmpty());

  // Characters 4..15 contained in a block barcode.
  const QString partial = QStringLiteral("ABC461234567890Z21xyz");
  // Characters 4 to 15 are 461234567890, which occurs inside X461234567890. The match is therefore
  // containment of twelve characters, and the leading ABC is not looked at.
  scan(w, partial);
  EXPECT_EQ(scalar(QStringLiteral("SELECT GTIN FROM TOBACCO WHERE MARK_CODE = '%1'").arg(partial)),
            QStringLiteral("4622222222224"));

  // Again, in the window and after loading anew.
  scan(w, blockCode(kBlockA, 1));
  // The first repeat is caught by the code row already in the window, the second by the row loaded
  // from the table. The messages are not cleared in between, so both refusals are expected at the
  // end.
  w->ButFind->click();
  EXPECT_EQ(codeRows(w), 2);
  scan(w, blockCode(kBlockA, 1));
  EXPECT_EQ(messages(), QStringList({QStringLiteral("Повторное сканирование."), QStringLiteral("Повторное сканирование.")}));
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TOBACCO")), QStringLiteral("2"));
}

// Four codes that must bind to nothing: an unknown barcode, an empty code, a bare prefix and a
// code that stops too early. Each must give one message and leave both the table and the list as
// they were.
TEST_F(Tobacco, CodesOfNoGoodsOfTheInvoiceAndTooShortCodesAreRefused) {
  saveInvoice();
  TFormTobacco* w = loaded(5, 0);
  ASSERT_NE(w, nullptr);
  const QString missing = QStringLiteral("В документе отсутствуют товары с указанным штрих кодом.");
  // The third line's block barcode starts with a letter, so an empty or
  // short code would once have been bound to a line without one.
  for (const QString& code : {blockCode(QStringLiteral("4699999999999"), 1), QString(), QStringLiteral("010"),
                              QStringLiteral("010461234567")}) {
    // Cleared on each pass, so the list holds just this code's message. The last code is the
    // hardest: from its 4th character it reads 461234567, which does occur in X461234567890, but
    // it ends at the 12th character, before the 15th, and must be refused.
    boxes.rec.clear();
    scan(w, code);
    EXPECT_EQ(messages(), QStringList{missing}) << code.toStdString();
  }
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TOBACCO")), QStringLiteral("0"));
  EXPECT_EQ(codeRows(w), 0);
}

TEST_F(Tobacco, LinesTurnGreenWhenTheyHoldAllTheirBlocksOrBoxes) {
  saveInvoice();
  TFormTobacco* w = loaded(5, 0);
  ASSERT_NE(w, nullptr);
  const TNkElem* a = lineOf(w, QStringLiteral("Сигареты А"));
  const TNkElem* b = lineOf(w, QStringLiteral("Сигареты Б"));
  ASSERT_TRUE(a && b);
  // The index is looked up at each call because every scan inserts a code row, which can shift the
  // lines. Yellow (255, 255, 0) stands for an incomplete line and green (0, 250, 154) for a
  // complete one.
  auto colour = [&](const TNkElem* e) { return w->StGDoc->AsColorBkXE(w->StGDoc, 1, w->StGDoc->IndexOf(e)); };
  EXPECT_EQ(colour(a), QColor(255, 255, 0));
  for (int i = 1; i <= 5; ++i) scan(w, blockCode(kBlockA, i));
  EXPECT_EQ(colour(a), QColor(0, 250, 154));
  // IndexOf counts from 0 while Cells has the heading as row 0, hence the + 1. The text shows the
  // codes held and the codes needed: 50 packs / 10 a block = 5.
  EXPECT_EQ(w->StGDoc->Cells(4, w->StGDoc->IndexOf(a) + 1), QStringLiteral("5 / 5"));
  shot(w, QStringLiteral("tobacco"));
  // 500 packs without counts: one box (500 / 500) completes it.
  scan(w, blockCode(QStringLiteral("4611111111110"), 1));
  EXPECT_EQ(colour(b), QColor(0, 250, 154));
  // With two codes the line matches neither count, one box or 500 / 10 = 50 blocks, so it turns
  // yellow again. The number must be met exactly; more codes than needed do not count as complete.
  scan(w, blockCode(QStringLiteral("4611111111110"), 2));
  EXPECT_EQ(colour(b), QColor(255, 255, 0));
}

TEST(MarkList, TheCompletenessRuleCountsBlocksOrBoxes) {
  // A line is complete when its codes equal its whole blocks or its whole boxes. The expected
  // results fit 10 packs a block and 500 a box where no count is given: 500 packs pass with 1 or
  // 50 codes. 55 packs at 10 need 5, the odd five being dropped. 1000 packs at 200 a box pass with
  // 5. Five packs make no whole block, and no codes for them is not complete.
  struct Case {
    double kol, mip61, kmp;
    int codes;
    bool complete;
  } cases[] = {{50, 10, 0, 5, true}, {50, 10, 0, 4, false}, {50, 0, 0, 5, true}, {500, 0, 0, 1, true},
               {500, 0, 0, 50, true}, {500, 10, 0, 50, true}, {500, 10, 0, 2, false}, {5, 10, 0, 0, false},
               {55, 10, 0, 5, true}, {1000, 20, 200, 5, true}};
  for (const Case& c : cases) {
    // No compare function is bound to this list; the line goes in first and is read back at index
    // 0 after the codes are added.
    TStGCollect list;
    TNkElem l = TNkElem::CreateDef();
    l.tl.setName6(QStringLiteral("1"));
    l.tl.setRowNum(1);
    l.tl.setKol(c.kol);
    l.tl.setMip61(c.mip61);
    l.tl.setKmp(c.kmp);
    list.Insert(std::make_unique<TNkElem>(l));
    for (int i = 0; i < c.codes; ++i)
      list.Insert(std::make_unique<TNkElem>(CodeRow(l, QStringLiteral("c%1").arg(i), MarkBlock)));
    EXPECT_EQ(LineCodesComplete(list, *list.As<TNkElem>(0)), c.complete)
        << c.kol << " " << c.mip61 << " " << c.kmp << " " << c.codes;
  }
}

TEST(MarkList, EachCodeTakesTheFirstLineOfItsBarcodeAndKey) {
  const auto line = [](const char* bar, double nn, double cen, int32_t row) {
    Prihod_2 t{};
    t.setName6(QString::fromLatin1(bar));
    t.setNn(nn);
    t.setCen(cen);
    t.setRowNum(row);
    return t;
  };
  // Rows 1 and 4 agree in barcode, number and price and differ only in the row number, which is no
  // part of the key. Row 3 has the same barcode but another price, so the barcode alone does not
  // find the right line.
  const std::vector<Prihod_2> lines = {line("4601", 501, 10, 1), line("4602", 502, 10, 2), line("4601", 501, 12, 3),
                                       line("4601", 501, 10, 4)};
  const auto code = [&](const char* bar, const char* mark, const Prihod_2& key) {
    TStoredCode c;
    c.GTIN = QString::fromLatin1(bar);
    c.MarkCode = QString::fromLatin1(mark);
    c.attrs = key;
    c.MarkType = MarkBlock;
    return c;
  };
  const std::vector<TStoredCode> codes = {
      code("4601", "m1", lines[2]), code("4601", "m2", lines[0]), code("4602", "m3", lines[1]),
      code("4609", "m4", lines[0]),                    // a barcode of no line
      code("4602", "m5", line("4602", 599, 10, 0)),    // its barcode's line has another key
      code("4601", "m6", lines[3])};                   // the same key as the first line: that one
  // The counter runs on through the whole process, so only the difference around the call means
  // anything.
  const int64_t before = MarkListBarcodesRead();
  // The result keeps the order of the codes. m1 has the key of price 12 and goes to row 3, m6 has
  // the key shared by rows 1 and 4 and goes to row 1. m4 and m5 find no line and are left out
  // without an error.
  const std::vector<TNkElem> out = CodeItems(lines, codes);
  EXPECT_EQ(MarkListBarcodesRead() - before, int64_t(lines.size()));  // each line's once, not once a code
  QStringList got;
  for (const TNkElem& e : out) got << e.tl.name2() + QLatin1Char('@') + QString::number(e.tl.rowNum());
  EXPECT_EQ(got, QStringList({"m1@3", "m2@1", "m3@2", "m6@1"}));
}

TEST(MarkList, StoredCodesBindToTheFirstLineOfTheirBarcodeAndKey) {
  const auto line = [](const char* name, const char* bar, double cen, int32_t row) {
    TNkElem e = TNkElem::CreateDef();
    e.tl.setName(QString::fromUtf8(name));
    e.tl.setName6(QString::fromLatin1(bar));
    e.tl.setNn(501);
    e.tl.setCen(cen);
    e.tl.setRowNum(row);
    return e;
  };
  // Given out of order on purpose: the list sorts them by name into Космос, Прима, Ява. Космос in
  // row 4 thus comes before Ява in row 1, which has the same barcode and key.
  const TNkElem lines[] = {line("Ява", "4601", 10, 1), line("Ява", "4601", 12, 2), line("Прима", "4602", 10, 3),
                           line("Космос", "4601", 10, 4)};
  const auto code = [](const char* mark, const TNkElem& of) {
    TStoredCode c;
    c.GTIN = of.tl.name6();
    c.MarkCode = QString::fromLatin1(mark);
    c.attrs = of.tl;
    c.MarkType = MarkBlock;
    return c;
  };
  // Row 4 has row 1's barcode and key: its codes bind to whichever of them the
  // list holds first (Космос sorts first).
  const std::vector<TStoredCode> codes = {code("m1", lines[1]), code("m2", lines[0]), code("m3", lines[2]),
                                          code("m4", lines[0]), code("m5", lines[3])};
  // The two modes differ in m1. As a sales code it needs price 12 and goes to row 2; as a receipt
  // code its barcode 4601 is enough, and it goes to the first such line, row 4.
  for (const bool receipt : {false, true}) {
    TStGCollect list;
    // Bound before the first Insert, so the lines take their sorted places as they come in. Which
    // line gets a shared key depends on this order.
    list.BindCompare<TNkElem>([](const TNkElem& a, const TNkElem& b) { return CompareMarkItems(a, b); });
    for (const TNkElem& l : lines) list.Insert(std::make_unique<TNkElem>(l));
    const int64_t before = MarkListBarcodesRead();
    BindStoredCodes(list, codes, receipt);
    EXPECT_EQ(MarkListBarcodesRead() - before, 4) << receipt;  // each line's once, not once a code
    QStringList got;
    for (int i = 0; i < list.Count(); ++i) {
      const TNkElem& e = *list.As<TNkElem>(i);
      // A goods line is written as the word line and a code row as its code, each with the number
      // of its row; for a code that is the row it was bound to.
      got << (e.CodeDoc == 1 ? e.tl.name2() : QStringLiteral("line")) + QLatin1Char('@') + QString::number(e.tl.rowNum());
    }
    // A sales code by barcode and key, a receipt code to the first of its
    // barcode; a line's later codes are listed first.
    EXPECT_EQ(got, receipt ? QStringList({"line@4", "m5@4", "m4@4", "m2@4", "m1@4", "line@3", "m3@3", "line@1",
                                          "line@2"})
                           : QStringList({"line@4", "m5@4", "m4@4", "m2@4", "line@3", "m3@3", "line@1", "line@2",
                                          "m1@2"}))
        << receipt;
  }
}

TEST(MarkList, LineKeysAgreeWithinTheirTolerance) {
  Prihod_2 a{}, b{};
  a.setNn(501), b.setNn(501);
  // Near 10 neighbouring doubles lie about 1.8E-15 apart, so 10 + 1E-14 really is another number
  // and a plain == would refuse it. 10.0001 is a different price and must not pass.
  a.setCen(10), b.setCen(10 + 1E-14);
  EXPECT_TRUE(SameLineKey(a, b));
  b.setCen(10.0001);
  EXPECT_FALSE(SameLineKey(a, b));
  b.setCen(10);
  b.setOrg_code(1);
  EXPECT_FALSE(SameLineKey(a, b));
}

TEST_F(Tobacco, ACodeOfAChangedLineStaysStoredButIsNotShown) {
  saveInvoice();
  TFormTobacco* w = loaded(5, 0);
  ASSERT_NE(w, nullptr);
  scan(w, blockCode(kBlockA, 1));
  // A code stored for the line before its price changed.
  Prihod_2 old = lineOf(w, QStringLiteral("Сигареты А"))->tl;
  // The line in the invoice costs 10, so with 12 the key no longer agrees although barcode and
  // number do. Only this copy is changed, not the row in the list.
  old.setCen(12);
  // Written straight to the table, past the window, which would have taken the key from the
  // present line. After loading, the table holds two codes and the list shows one.
  DataModTrade().UpdateTobacco(0, w->DocDat, 5, kPackA, blockCode(kBlockA, 2), 1, old, 2);
  w->ButFind->click();
  EXPECT_EQ(codeRows(w), 1);
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TOBACCO")), QStringLiteral("2"));
}

TEST_F(Tobacco, DeletingAsksWithNoAsDefaultAndTheTypeChangesByDoubleClick) {
  saveInvoice();
  TFormTobacco* w = loaded(5, 0);
  ASSERT_NE(w, nullptr);
  scan(w, blockCode(kBlockA, 1));
  int at = -1;
  for (int i = 0; i < w->StGDoc->Count(); ++i)
    if (w->StGDoc->As<TNkElem>(i)->CodeDoc == 1) at = i;
  ASSERT_GE(at, 0);
  // The delete button works on the selected row, so the code row has to be selected first.
  w->StGDoc->GoToInd(at);
  // The answer is queued before the click, because the box is asked and answered while the click
  // is being handled. After No the table must still hold the code.
  boxes.rec.queueAnswer(MsgResult::No);
  w->ButDel->click();
  ASSERT_EQ(boxes.rec.journal.size(), 1);
  EXPECT_EQ(boxes.rec.journal[0].defaultButton, MsgResult::No);
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TOBACCO")), QStringLiteral("1"));

  // The type dialog on column 5 of a code row.
  TNkElem* code = w->StGDoc->As<TNkElem>(at);
  // The dialog edits the row itself through the reference, so the list shows the new type at once.
  // It is a local object and is destroyed before TearDown deletes its parent window.
  TFormSelectMark dlg(w, *code, 0);
  // The ids of the radio buttons are the mark type values, so the type can be used to pick its
  // button.
  dlg.RGroup->button(MarkBox)->setChecked(true);
  dlg.ButSave->click();
  EXPECT_EQ(code->c5, int(MarkBox));
  EXPECT_EQ(w->StGDoc->Cells(5, at + 1), QStringLiteral("табак короб"));

  boxes.rec.queueAnswer(MsgResult::Yes);
  w->ButDel->click();
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TOBACCO")), QStringLiteral("0"));
  EXPECT_EQ(codeRows(w), 0);
}

TEST_F(Tobacco, AReceiptsStoredCodesAreTickedOffAsTheyAreScanned) {
  Prihod_1 z;
  z.setN(7);
  z.setD(15), z.setM(3), z.setG(24);
  z.setK_p(1002);
  z.setF2(true);
  const int32_t n = dm->SaveNewPrh(z, {line(501, QStringLiteral("Сигареты А"), 50, kPackA, kBlockA, 10, 0)});
  ASSERT_GT(n, 0) << dm->lastError().toStdString();
  const TDateTime dat = EncodeDateSafe(15, 3, 24);
  // Puts the code in the table before the window is opened: for a receipt the codes must already
  // be there, and scanning only ticks them off.
  dm->UpdateTobacco(1, dat, z.n(), kPackA, QStringLiteral("0104600000000006215abc"), 1);
  dm->DisConnectDB();
  TFormTobacco* w = loaded(z.n(), 1);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->LabInfo->text(), QStringLiteral("15.03.24 Поставщик"));
  EXPECT_FALSE(w->ButDel->isEnabled());
  ASSERT_EQ(codeRows(w), 1);
  int at = -1;
  for (int i = 0; i < w->StGDoc->Count(); ++i)
    if (w->StGDoc->As<TNkElem>(i)->CodeDoc == 1) at = i;
  // The scanner gives the full code with its crypto tail.
  scan(w, QStringLiteral("0104600000000006215abc\x1d" "93dGVz"));
  // The part from the \x1d separator on is left out of the comparison, so the scan matches the
  // shorter stored code. The literal above is in two pieces because a hex escape takes every hex
  // digit after it, and 93d would have become part of it.
  EXPECT_TRUE(messages().isEmpty());
  EXPECT_EQ(w->StGDoc->As<TNkElem>(at)->c1, 1);
  EXPECT_EQ(w->StGDoc->AsColorBkXE(w->StGDoc, 1, at), QColor(144, 238, 144));
  scan(w, QStringLiteral("0104600000000006215abc"));
  // Differs from the stored code in its last character only and must be reported as not found. It
  // is not added either: the table still holds one row at the end.
  scan(w, QStringLiteral("0104600000000006215abd"));
  EXPECT_EQ(messages(), QStringList({QStringLiteral("Повторное сканирование."), QStringLiteral("Код маркировки не найден.")}));
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TOBACCO")), QStringLiteral("1"));
}

TEST_F(Tobacco, TheBlocksButtonSendsTheInvoiceWithItsStoredCodes) {
  saveInvoice();
  globals().ConfigCode = QStringLiteral("Tarin");
  QTemporaryDir edi;
  GlobalIni().writeString(QStringLiteral("EDI"), QStringLiteral("DirEDI"), edi.path());
  TFormTobacco* w = loaded(5, 0);
  ASSERT_NE(w, nullptr);
  scan(w, blockCode(kBlockA, 1));
  scan(w, blockCode(kBlockA, 2));
  // The first click is answered with No and must leave no trace: not even the day's folder is
  // created.
  boxes.rec.queueAnswer(MsgResult::No);
  w->ButEDI->click();
  // The path is built from the DirEDI setting, so it must be taken before the setting is emptied
  // below.
  const QString day = EdiOutDir(fromQDate(QDate(2024, 3, 15)), QStringLiteral("Табак"));
  EXPECT_TRUE(day.endsWith(QStringLiteral("2024-03-15/Табак"))) << day.toStdString();
  EXPECT_FALSE(QDir(day).exists());
  // Drops the box of the refused click, so the two boxes counted later are the question and the
  // closing message of the second one.
  boxes.rec.clear();
  boxes.rec.queueAnswer(MsgResult::Yes);
  w->ButEDI->click();
  // Emptied before the ASSERT lines that follow, since a failed one leaves the test at once and
  // the setting would go on pointing to a deleted temporary folder.
  GlobalIni().writeString(QStringLiteral("EDI"), QStringLiteral("DirEDI"), QString());
  ASSERT_EQ(boxes.rec.journal.size(), 2);
  EXPECT_EQ(boxes.rec.journal[0].text, QStringLiteral("Отправить документ с кодами блоков в папку обмена EDI ?"));
  EXPECT_EQ(boxes.rec.journal[1].text, QStringLiteral("Экспорт документа завершен."));
  const QStringList files = QDir(day).entryList(QDir::Files);
  ASSERT_EQ(files.size(), 1);
  const QByteArray utf8 = XmlAsUtf8(readFile(day + QLatin1Char('/') + files[0]));
  pugi::xml_document d;
  ASSERT_TRUE(d.load_buffer(utf8.constData(), size_t(utf8.size())));
  // Both codes are looked for under the first goods entry of the document, which shows that each
  // stored code becomes its own element there.
  const auto nums = d.select_nodes("//СведТов[1]/ДопСведТов/НомСредИдентТов/НомУпак");
  ASSERT_EQ(nums.size(), 2u);
  // blockCode makes exactly 25 characters, so left(25) is the whole code here.
  EXPECT_EQ(QString::fromUtf8(nums[0].node().text().get()), blockCode(kBlockA, 1).left(25));
}

// The file store keeps the documents; the codes still go to the database.
TEST_F(Tobacco, InFileModeTheInvoiceIsReadFromTheRecordFiles) {
  StoreFolder folder{10};
  // From here on documents are looked up in the record files made below instead of the database.
  globals().FlagSQL = false;
  {
    TypedFile<Naklad_1> z(fileTable().nz_a.path);
    TypedFile<Prihod_2> t(fileTable().nt_a.path);
    z.rewrite();
    t.rewrite();
    std::vector<Prihod_2> none;
    Naklad_1 unwritten = newInvoiceHeader(5);
    AppendDocument(z, t, unwritten, none);  // the same number, not written: passed over
    Naklad_1 h = newInvoiceHeader(5);
    h.setKod(1005);
    h.setF2(true);
    std::vector<Prihod_2> rows{line(501, QStringLiteral("Сигареты А"), 50, kPackA, kBlockA, 10, 0)};
    AppendDocument(z, t, h, rows);
    // Both files are closed before the window opens them to read the invoice.
    z.close();
    t.close();
  }
  TFormTobacco* w = loaded(5, 0);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->StGDoc->Count(), 1);
  EXPECT_EQ(w->DocDat, EncodeDateSafe(15, 3, 24));
  scan(w, blockCode(kBlockA, 1));
  EXPECT_EQ(stored("GTIN"), kPackA);
  // The code comes back from the database and must find its line again by the key, although that
  // line was read from a file.
  w->ButFind->click();
  EXPECT_EQ(codeRows(w), 1);
  // A number that is not one loads document 0: nothing.
  w->EdNom->setText(QStringLiteral("пять"));
  w->ButFind->click();
  EXPECT_EQ(w->StGDoc->Count(), 0);
  EXPECT_TRUE(w->LabInfo->text().isEmpty());
}

TEST_F(Tobacco, TheInvoiceButtonOpensTheWindowOnTheInvoice) {
  saveInvoice();
  globals().ConfigCode = QStringLiteral("Tarin");
  TNaklNal nk(QStringLiteral("FormNaklNal"));
  nk.Find(3, 5);
  // Without the invoice loaded the button would have nothing to pass on, so the test stops here if
  // Find did not find it.
  ASSERT_EQ(nk.zn.n(), 5);
  nk.SButMarkClick();
  TFormTobacco* w = nullptr;
  // This window does not come through openMenu and is not in shown, so it is looked up among the
  // visible top-level widgets and then added to shown for TearDown to delete.
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* t = qobject_cast<TFormTobacco*>(top); t && t->isVisible()) w = t;
  ASSERT_NE(w, nullptr);
  shown.push_back(w);
  // ButFind is not clicked in this test: the invoice's button fills in the number and loads the
  // lines by itself.
  EXPECT_EQ(w->DocNom, 5);
  EXPECT_EQ(w->StGDoc->Count(), 3);
}

// Milk and water: invoice 6 with a milk line whose barcode holds a
// backslash, a water line and unmarked goods.
class Milk : public Tobacco {
 protected:
  void TearDown() override {
    // The probe is global, so it is taken off before the rest of the teardown, and later tests do
    // not see a made-up layout.
    sys::setKeyboardLayoutProbe(nullptr);
    Tobacco::TearDown();
  }
  void saveMilkInvoice() {
    dm->DisConnectDB();
    TNaklNal nk(QStringLiteral("FormNaklNal"));
    nk.zn = newInvoiceHeader(6);
    nk.zn.setKod(1005);
    // The doubled backslash in the source is one character in the data: 46011\11111116. Once it is
    // removed, the 13 digits 4601111111116 remain.
    Prihod_2 milk = line(601, QStringLiteral("Молоко"), 12, QStringLiteral("46011\\11111116"),
                         QStringLiteral("4601111111123"), 6, 0);
    // This value makes the line milk, and 3 below makes it water. The bread gets none and so
    // counts as unmarked goods.
    milk.setArt3(2);
    Prihod_2 water = line(602, QStringLiteral("Вода"), 5, QStringLiteral("4602222222225"), QStringLiteral("4602222222232"),
                          2, 0);
    water.setArt3(3);
    Prihod_2 bread = line(603, QStringLiteral("Хлеб"), 3, QStringLiteral("4603333333336"), QString(), 0, 0);
    for (const Prihod_2& t : {milk, water, bread})
      nk.StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(t)));
    nk.SaveClick();
  }
  TFormMilk* milkWindow() { return loaded<TFormMilk>(6, 0, "MenuMilk"); }
};

TEST_F(Milk, TheLayoutProbeAndCyrillicInTheCodeFieldShowTheWarning) {
  // Set before the window is opened, so the warning must already be there when it appears.
  sys::setKeyboardLayoutProbe([] { return QStringLiteral("Russian"); });
  TFormMilk* w = qobject_cast<TFormMilk*>(openMenu("MenuMilk"));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Маркировка молока и воды"));
  EXPECT_FALSE(w->LabError->isHidden());
  sys::setKeyboardLayoutProbe([] { return QStringLiteral("English (US)"); });
  // Changing the probe tells the window nothing, so the check is called by hand. Changes to the
  // code field below need no such call.
  w->UpdateLabError();
  EXPECT_TRUE(w->LabError->isHidden());
  w->EdMark->setText(QStringLiteral("01046ы"));
  EXPECT_FALSE(w->LabError->isHidden());
  w->EdMark->setText(QStringLiteral("010460"));
  EXPECT_TRUE(w->LabError->isHidden());
  EXPECT_EQ(w->ButEDI, nullptr);
  EXPECT_EQ(w->ButEDIMix->text(), QStringLiteral("Отправить в папку обмена ЭДО"));
  EXPECT_EQ(w->ComBoxMarkType->currentText(), QStringLiteral("потребительская упаковка"));
  // Without a display nothing can be told: no warning.
  sys::setKeyboardLayoutProbe(nullptr);
  // With a display the answer depends on the keyboard of the machine, so the fallback is checked
  // only where there is none.
  if (qgetenv("DISPLAY").isEmpty()) {
    EXPECT_EQ(sys::keyboardLayout(), QStringLiteral("unknown"));
  }
}

TEST_F(Milk, BackslashesAreRemovedAndOnlyMarkedGoodsCanBeListed) {
  saveMilkInvoice();
  TFormMilk* w = milkWindow();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->StGDoc->Count(), 3);
  const TNkElem* milk = lineOf(w, QStringLiteral("Молоко"));
  ASSERT_NE(milk, nullptr);
  EXPECT_EQ(milk->tl.name6(), QStringLiteral("4601111111116"));
  EXPECT_EQ(w->StGDoc->Cells(6, w->StGDoc->IndexOf(milk) + 1), QStringLiteral("молоко"));
  // The code carries the block barcode 4601111111123; the table gets the pack barcode, already
  // without its backslash.
  scan(w, QStringLiteral("010") + QStringLiteral("4601111111123") + QStringLiteral("21abcdefgh93dGVz"));
  EXPECT_EQ(stored("GTIN"), QStringLiteral("4601111111116"));
  EXPECT_EQ(stored("MARK_TYPE"), QStringLiteral("1"));
  scan(w, QStringLiteral("0104609999999999921abcdefgh93dGVz"));
  ASSERT_EQ(messages().size(), 1);
  EXPECT_EQ(messages()[0], QStringLiteral("В документе отсутствуют товары с указанным штрих-кодом."));
  // Codes stored for the unmarked bread are not shown once it is left out.
  Prihod_2 bread = lineOf(w, QStringLiteral("Хлеб"))->tl;
  // Stored directly, as a leftover code of goods that need no marking. While the bread is listed
  // its code is shown too, which makes two code rows.
  DataModTrade().UpdateTobacco(0, w->DocDat, 6, bread.name6(), QStringLiteral("хлебный код"), bread.rowNum(), bread, 1);
  w->ButFind->click();
  EXPECT_EQ(codeRows(w), 2);
  w->CBoxMarkOnly->setChecked(true);
  // Ticking the box alone is not relied on: the filter is checked after the document has been
  // loaded again. The bread's code goes with its line but stays in the table.
  w->ButFind->click();
  EXPECT_EQ(w->StGDoc->Count(), 3);  // milk, its code, water
  EXPECT_EQ(lineOf(w, QStringLiteral("Хлеб")), nullptr);
  EXPECT_EQ(codeRows(w), 1);
  sys::setKeyboardLayoutProbe([] { return QStringLiteral("Russian"); });
  w->UpdateLabError();
  shot(w, QStringLiteral("milk"));
}

TEST_F(Milk, TheSendButtonWritesTheMilkDocument) {
  saveMilkInvoice();
  QTemporaryDir edi;
  GlobalIni().writeString(QStringLiteral("EDI"), QStringLiteral("DirEDI"), edi.path());
  TFormMilk* w = milkWindow();
  ASSERT_NE(w, nullptr);
  boxes.rec.queueAnswer(MsgResult::Yes);
  w->ButEDIMix->click();
  // Without a second argument the path has no subfolder of its own, unlike the Табак one of the
  // tobacco export. It too must be taken before DirEDI is emptied.
  const QString day = EdiOutDir(fromQDate(QDate(2024, 3, 15)));
  GlobalIni().writeString(QStringLiteral("EDI"), QStringLiteral("DirEDI"), QString());
  ASSERT_EQ(messages().size(), 2);
  EXPECT_EQ(messages()[0],
            QStringLiteral("Отправить документ с кодами потребительских и транспортных упаковок в папку обмена ЭДО ?"));
  EXPECT_EQ(messages()[1], QStringLiteral("Экспорт документа завершен."));
  EXPECT_EQ(QDir(day).entryList(QDir::Files).size(), 1);
}

// The alcohol trade report in SQL mode: the same rows from the database.
TEST_F(Tobacco, TheTradeReportReadsTheDatabaseInSqlMode) {
  Prihod_1 z;
  z.setN(7);
  z.setD(20), z.setM(2), z.setG(24);
  z.setK_p(1002);
  z.setF1(true);
  z.setF2(true);
  Prihod_2 got = line(501, QStringLiteral("Сигареты А"), 50, kPackA, kBlockA, 10, 0);
  got.setDt_pr(DMYToPackDate(20, 2, 24));
  ASSERT_GT(dm->SaveNewPrh(z, {got}), 0) << dm->lastError().toStdString();
  Naklad_1 h = newInvoiceHeader(5);
  h.setKod(1005);
  h.setF1(true);  // posted
  h.setF2(true);
  // The sold line is a copy of the received one, with its receipt date of 20.02.24. The report has
  // to trace the sale back from it: the document it gives is number 7, the receipt, and not
  // invoice 5.
  Prihod_2 t = got;
  t.setKol(3);
  // Differs from the line's price of 10 so that the test can tell which of the two the report
  // shows; it expects 150.
  t.setCzg(150);
  ASSERT_GT(dm->SaveNewNkl(h, {t}), 0) << dm->lastError().toStdString();
  dm->DisConnectDB();
  // The report's text file goes to the temporary folder.
  QTemporaryDir temp;
  globals().DirTemp = temp.path();
  alco::TRepAlcoCond c;
  // The period holds the March sale but not the receipt of 20 February, so a receipt from before
  // the period must still be found.
  c.datb = EncodeDateSafe(1, 3, 24);
  c.date = EncodeDateSafe(1, 4, 24);
  alco::TRepAlcoWork w;
  w.Work(c);
  ASSERT_EQ(w.rows.size(), 1u);
  EXPECT_EQ(w.rows[0].Kol, 3);
  EXPECT_EQ(w.rows[0].Cen, 150);
  EXPECT_EQ(w.rows[0].DocNom, 7);
}

// The connector's package: the description beside the document; the
// client has no tags, so Контрагент stays empty.
TEST_F(Milk, ThePackageRunWritesItsDescription) {
  saveMilkInvoice();
  QTemporaryDir edi;
  GlobalIni().writeString(QStringLiteral("EDI"), QStringLiteral("DirEDI"), edi.path());
  TNaklNal nk(QStringLiteral("FormNaklNal"));
  nk.Find(3, 6);
  ASSERT_EQ(nk.zn.n(), 6);
  // Called directly and not through a window, so nobody is there to answer a question; the test
  // expects no message box at all.
  nalXmlHooks().ExpUPDXMLMilk(nk, 0, 1, 1);
  const QString dir = EdiAutoSendDir();
  GlobalIni().writeString(QStringLiteral("EDI"), QStringLiteral("DirEDI"), QString());
  EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
  const QStringList files = QDir(dir).entryList(QDir::Files, QDir::Name);
  ASSERT_EQ(files.size(), 2) << files.join(' ').toStdString();
  // Sorted by name, .native.xml comes before .xml because n precedes x. So files[0] is the
  // description and files[1] the document it names.
  EXPECT_TRUE(files[1].endsWith(QStringLiteral(".xml")) && files[0].endsWith(QStringLiteral(".native.xml")));
  const QByteArray utf8 = XmlAsUtf8(readFile(dir + QLatin1Char('/') + files[0]));
  pugi::xml_document d;
  ASSERT_TRUE(d.load_buffer(utf8.constData(), size_t(utf8.size())));
  EXPECT_EQ(QString::fromUtf8(d.select_node("//Файл").node().attribute("Имя").value()), files[1]);
  const pugi::xml_node who = d.select_node("//Контрагент").node();
  ASSERT_TRUE(who);
  EXPECT_TRUE(who.first_child().empty());
  // The document lists the milk by barcode and count, the bread not at all.
  const QByteArray doc = XmlAsUtf8(readFile(dir + QLatin1Char('/') + files[1]));
  pugi::xml_document u;
  ASSERT_TRUE(u.load_buffer(doc.constData(), size_t(doc.size())));
  // One for each of the two marked lines, although no code was scanned for this invoice.
  EXPECT_EQ(u.select_nodes("//НомУпак").size(), 2u);
}

TEST(MarkList, MilkLinesCompleteByGroupPackagesOrUnits) {
  // A line is complete with as many codes as it has units or group packages. 12 at 6 pass with 2
  // or 12. Halves go to the even number: 5 / 2 = 2.5 needs 2 and 7 / 2 = 3.5 needs 4, unlike
  // tobacco, where 5.5 blocks give 5. Without a group size only units count. A quantity of 0.5
  // with no codes is not complete.
  struct Case {
    double kol, mip61;
    int codes;
    bool complete;
  } cases[] = {{12, 6, 2, true}, {12, 6, 12, true}, {12, 6, 3, false}, {12, 0, 12, true}, {12, 0, 2, false},
               {5, 2, 2, true},  {5, 2, 5, true},   {5, 2, 3, false},  {7, 2, 4, true},   {0.5, 0, 0, false}};
  for (const Case& c : cases) {
    TStGCollect list;
    TNkElem l = TNkElem::CreateDef();
    l.tl.setName6(QStringLiteral("1"));
    l.tl.setRowNum(1);
    l.tl.setKol(c.kol);
    l.tl.setMip61(c.mip61);
    list.Insert(std::make_unique<TNkElem>(l));
    for (int i = 0; i < c.codes; ++i) list.Insert(std::make_unique<TNkElem>(CodeRow(l, QStringLiteral("c%1").arg(i), 1)));
    EXPECT_EQ(LineCodesComplete(list, *list.As<TNkElem>(0), MarkKind::Milk), c.complete)
        << c.kol << " " << c.mip61 << " " << c.codes;
  }
}

TEST(MarkList, MilkKeysTakeTheEmptyPackedDatesForNone) {
  Prihod_2 a{}, b{};
  a.setNn(601), b.setNn(601);
  // For milk 200101 and 0 both mean no date, and so does 200000 in the other field; tobacco
  // compares the numbers as they stand. The same pair is therefore one key for milk and two for
  // tobacco.
  a.setDt_r(200101), b.setDt_r(0);
  a.setDt_pr(0), b.setDt_pr(200000);
  EXPECT_TRUE(SameLineKey(a, b, MarkKind::Milk));
  EXPECT_FALSE(SameLineKey(a, b, MarkKind::Tobacco));
}

}  // namespace
}  // namespace lmw::test
