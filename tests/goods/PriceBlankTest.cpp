// The stock list through a price-list print form: the whole-list and
// picked-rows views, and the handheld price files made from them.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTabWidget>
#include <QTableWidget>

#include "PriceFixture.h"
#include "base/text/CodePage.h"
#include "base/messages/MessageBox.h"
#include "goods/price/PricePPC.h"
#include "goods/ui/stock/FormPrice.h"
#include "goods/ui/stock/PriceMob.h"
#include "platform/sys/Clock.h"
#include "print/forms/BlankLookups.h"
#include "print/forms/ShippedBlanks.h"
#include "support/TestUtil.h"

using namespace lmw;
using namespace lmw::goods;
using test::GoodsRow;

namespace {

// One line per item (items from 0): its price.
const char* kLinesBlank =
    "{ i = -1; M = КОЛ_СТР(0) - 1; ПОВТОРЯТЬ i = i + 1; C = ЦЕН(i); }\r\n"
    "#C:8:2;\r\n"
    "{ ПОКА ; (i < M) }\r\n"
    "НАЧАЛО КОНЕЦ";
// A handheld price line of three fields.
const char* kPpcBlank =
    "{ i = -1; M = КОЛ_СТР(0) - 1; ПОВТОРЯТЬ i = i + 1; C = ЦЕН(i); }\r\n"
    "#C:6:2;;#C:6:2;\r\n"
    "{ ПОКА ; (i < M) }\r\n"
    "НАЧАЛО КОНЕЦ";

// The literals here are UTF-8 while the forms are kept in Windows-1251, so the text is converted
// before it is written. The full path comes back because BlankFiles and WorkInPPC take a path, not
// a bare name. DirFdir has to point into the test's folder first, so a folder fixture must already
// exist.
QString writeBlank(const QString& name, const char* text) {
  const QString p = globals().DirFdir + "/" + name;
  test::writeFile(p, cp::toCp1251(QString::fromUtf8(text)));
  return p;
}

// Each row is code, name, group, price, then stock by account. The order is deliberately not
// alphabetical, so expected lists that run Груша, Слива, Яблоко also prove the sorting. Груша has
// nothing on account 3, which is why files made for that account hold two rows and not three.
std::vector<GoodsRow> goods() {
  return {{1001, "Яблоко", 1, 100, {{0, 5}, {3, 7}}},
          {1002, "Груша", 1, 50, {{0, 2}}},
          {1003, "Слива", 2, 30, {{0, 1}, {3, 2}}}};
}

// The recording presenter is a member, so it is in place before the body runs and each test can
// read its messages through rec.rec.journal.
struct BlankFolder : test::PriceFolder {
  ScopedRecordingPresenter rec;
  BlankFolder() {
    globals().FlagVideoS = false;
    resetBlankLookups();
    test::writeCatalogue(goods());
  }
};

// Trims each line and drops blank ones, so the padding of a numeric field does not matter: with
// "#C:8:2;" the price 55 is compared as "55.00;".
QStringList priceBlankLines(const QPlainTextEdit* m) {
  QStringList out;
  for (const QString& l : m->toPlainText().split('\n'))
    if (!l.trimmed().isEmpty()) out << l.trimmed();
  return out;
}

// Signals are blocked so that filling the box does not start a print before BlankFiles matches it.
// BlankFiles is one list for both selectors: a second call replaces it, so two boxes set up in one
// test have to use the same file.
void useBlank(TFormPrice& w, QComboBox* box, const QString& file) {
  const QSignalBlocker b(box);
  box->clear();
  box->addItem(QStringLiteral("Прайс"));
  w.BlankFiles = {file};
}

// The number counts only when the box is ticked and the text is a number; otherwise the result is
// -1. The first case has a valid "7" but no tick, and still gives -1.
TEST(PriceBlank, AdditionalPriceNumber) {
  struct Case {
    bool ticked;
    const char* text;
    int32_t code;
  } cases[] = {{false, "7", -1}, {true, "7", 7}, {true, "14", 14}, {true, "", -1}, {true, "x", -1}};
  for (const Case& c : cases) EXPECT_EQ(SetCodeDopCen(c.ticked, c.text), c.code) << c.text;
}

TEST(PriceBlank, WholeListWithMarkupAndThePickedRowsWithout) {
  BlankFolder f;
  TFormPrice w;
  w.show();
  const QString blank = writeBlank("price.bln", kLinesBlank);
  useBlank(w, w.CBoxBlank, blank);
  useBlank(w, w.CBoxBlankSel, blank);
  w.box("CBoxDopProc")->setChecked(true);
  w.edit("EdDopProc")->setText("10");
  // Changing the page is what starts the work: no print method is called here.
  w.PCPrice->setCurrentWidget(w.SheetPrintBlank);  // from a condition page: the list is built
  EXPECT_TRUE(f.rec.rec.journal.isEmpty());
  // The markup of 10 % is applied to each catalogue price, in name order: 50 gives 55, 30 gives 33
  // and 100 gives 110.
  EXPECT_EQ(priceBlankLines(w.MemoPrintBlank), (QStringList{"55.00;", "33.00;", "110.00;"}))
      << w.MemoPrintBlank->toPlainText().toStdString();
  // The form is run from a copy in the temporary folder, whose name is the blank's own with
  // "-FormPrice" added.
  EXPECT_TRUE(QFile::exists(globals().DirTemp + "/price-FormPrice.bln"));
  EXPECT_TRUE(w.FlagVG);
  // The picked rows: the raw price, in list order.
  w.PCPrice->setCurrentWidget(w.SheetGrid);
  w.MenuSelAll(0);
  w.PCPrice->setCurrentWidget(w.SheetPrintSel);
  // The markup box is still ticked with 10 in it, yet the prices are the catalogue's: the picked
  // view does not use it.
  EXPECT_EQ(priceBlankLines(w.MemoPrintSel), (QStringList{"50.00;", "30.00;", "100.00;"}))
      << w.MemoPrintSel->toPlainText().toStdString();
  w.StGrid->setCurrentCell(1, 0);
  w.MenuSelClick();  // unpicks the first row
  // The picked page is not entered again after the change, so the view has to be rebuilt by a
  // direct call. Груша, the first row by name, then drops out and 30 and 100 remain.
  w.PrintPriceBlankSel();
  EXPECT_EQ(priceBlankLines(w.MemoPrintSel), (QStringList{"30.00;", "100.00;"}));
  w.close();
}

// The rows' code, name, unit, quantity and price: what a price list prints.
TEST(PriceBlank, TheFormGetsTheCodeNameAndQuantityOfEachRow) {
  BlankFolder f;
  TFormPrice w;
  w.show();
  // The form joins the fields into one string S and prints it whole. The last argument of STR is
  // the number of decimals, so quantity 2 comes out as "2.0" and price 50 as "50.00".
  const char* blank =
      "{ i = -1; M = КОЛ_СТР(0) - 1; ПОВТОРЯТЬ i = i + 1; S = STR(КОД_Т(i), 0, 0) + \";\" + НАИМЕН(i) + \";\" + "
      "STR(КОЛ(i), 0, 1) + \";\" + STR(КОД_Г(i), 0, 0) + \";\" + STR(ЦЕН(i), 0, 2) + \";\"; }\r\n"
      "#S\r\n"
      "{ ПОКА ; (i < M) }\r\n"
      "НАЧАЛО КОНЕЦ";
  useBlank(w, w.CBoxBlank, writeBlank("names.bln", blank));
  w.PCPrice->setCurrentWidget(w.SheetPrintBlank);
  EXPECT_TRUE(f.rec.rec.journal.isEmpty());
  // Names come as the catalogue keeps them, filled out to 120 characters.
  const auto row = [](const char* code, const char* name, const char* rest) {
    // The name is decoded before it is padded, because the width counts characters and not UTF-8
    // bytes: "Груша" has 5 characters in 10 bytes and gets 115 underscores.
    return QString::fromUtf8(code) + ';' + QString::fromUtf8(name).leftJustified(120, '_') + ';' + QString::fromUtf8(rest);
  };
  EXPECT_EQ(priceBlankLines(w.MemoPrintBlank), (QStringList{row("1002", "Груша", "2.0;1;50.00;"), row("1003", "Слива", "1.0;2;30.00;"),
                                                  row("1001", "Яблоко", "5.0;1;100.00;")}))
      << w.MemoPrintBlank->toPlainText().toStdString();
  w.close();
}

TEST(PriceBlank, PickedViewBeforeAnyGridLeavesItsPage) {
  BlankFolder f;
  TFormPrice w;
  useBlank(w, w.CBoxBlankSel, writeBlank("price.bln", kLinesBlank));
  // A marker text: it survives only if the call returns without touching the page, as there is no
  // grid to pick from yet.
  w.MemoPrintSel->setPlainText("как было");
  w.PrintPriceBlankSel();
  EXPECT_EQ(w.MemoPrintSel->toPlainText(), "как было");
}

TEST(PriceBlank, NoRegisteredBlankKeepsThePageEmptyWithAMessage) {
  BlankFolder f;
  TFormPrice w;
  EXPECT_EQ(w.CBoxBlank->count(), 0);
  // Old text is put in first to show that the page is really cleared. The picked view without a
  // grid behaves the other way and keeps its text.
  w.MemoPrintBlank->setPlainText("старое");
  w.PrintPriceBlank(false);
  EXPECT_TRUE(w.MemoPrintBlank->toPlainText().isEmpty());
  ASSERT_FALSE(f.rec.rec.journal.isEmpty());
  EXPECT_TRUE(f.rec.rec.journal.last().text.contains("Нет бланков прайс-листа"));
}

// The sign of the percent becomes a letter, p or m, before its absolute value: 10 gives "_p10" and
// -7 gives "_m7", while 0 adds no suffix. A positive kind is written into the name, so kind 5 with
// -7 is "dc5_m7". For the additional price the last argument, 3, ends the name.
TEST(PricePPC, FileNames) {
  struct Case {
    int32_t kind, percent;
    bool additional;
    const char* name;
    const char* folder;
  } cases[] = {{-1, 0, false, "price", "/FDAT"},        {-1, 0, true, "prc_sk_3", "/Прайс_листы"},
               {-2, 10, false, "zc_p10", "/Прайс_листы"}, {5, -7, false, "dc5_m7", "/Прайс_листы"},
               {-3, 0, false, "uc", "/Прайс_листы"},      {3, -5, false, "dc3_m5", "/Прайс_листы"}};
  for (const Case& c : cases) {
    EXPECT_EQ(PpcPriceBaseName(c.kind, c.percent, c.additional, 3), QString::fromUtf8(c.name));
    // Only kind -1 without the additional price goes to FDAT; the same kind with it belongs in the
    // price-list folder.
    EXPECT_TRUE(PpcPriceFolder("/t", c.kind, c.additional).endsWith(QString::fromUtf8(c.folder))) << c.name;
  }
}

// A failed run returns the tool's error text behind "<error> ", so a comparison with "" or a count
// fails and shows the cause. Trimming removes the final line break and any padding around a value.
QString xmllint(const QStringList& args) {
  QProcess p;
  p.start("xmllint", args);
  p.waitForFinished(30000);
  if (p.exitCode() != 0) return "<error> " + QString::fromUtf8(p.readAllStandardError());
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

TEST(PricePPC, HandheldPriceFilesAreDataSetsOfTheTables) {
  BlankFolder f;
  const QString blank = writeBlank("ppc.bln", kPpcBlank);
  const QString target = f.tmp.path() + "/mob";
  TFormPrice main, extra;
  const QString mainFile = main.WorkInPPC(3, GroupSet{}, blank, target, -1, 0, false, false);
  const QString extraFile = extra.WorkInPPC(3, GroupSet{}, blank, target, -1, 0, false, true);
  // Both sides go through absoluteFilePath, so a difference in how the path is spelled does not
  // fail the test.
  EXPECT_EQ(QFileInfo(mainFile).absoluteFilePath(), QFileInfo(target + "/FDAT/price.zz").absoluteFilePath());
  EXPECT_EQ(QFileInfo(extraFile).absoluteFilePath(), QFileInfo(target + "/Прайс_листы/prc_sk_3.zz").absoluteFilePath());
  TFormPrice base;
  const QString bazaFile = base.WorkBazaInPPC(3, blank, target);
  EXPECT_TRUE(bazaFile.endsWith("/FDAT/baza.zz"));
  // All three files share one structure, so the same checks run on each. Elements are matched by
  // local-name(), which works whether or not the document declares a namespace.
  for (const QString& file : {mainFile, extraFile, bazaFile}) {
    ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
    EXPECT_EQ(xmllint({"--noout", file}), "") << file.toStdString();
    // Account 3 holds Яблоко (7) and Слива (2).
    EXPECT_EQ(xmllint({"--xpath", "count(//*[local-name()='Baza'])", file}), "2");
    EXPECT_EQ(xmllint({"--xpath", "count(//*[local-name()='Info'])", file}), "1");
    EXPECT_EQ(xmllint({"--xpath", "count(//*[local-name()='Baza'][1]/*)", file}), "19");
    EXPECT_EQ(xmllint({"--xpath", "count(//*[local-name()='Info']/*)", file}), "16");
    EXPECT_EQ(xmllint({"--xpath", "string(//*[local-name()='DopInfo10'])", file}), "3");
    EXPECT_EQ(xmllint({"--xpath", "string(//*[local-name()='Info']/*[local-name()='DopInfo09'])", file}), "");
    // Position matters as well as presence: the code must be the fifth field of a row. name() is
    // used here, so a prefix on the element would fail too.
    EXPECT_EQ(xmllint({"--xpath", "name(//*[local-name()='Baza'][1]/*[5])", file}), "Code");
    EXPECT_EQ(xmllint({"--xpath", "name(//*[local-name()='Info']/*[12])", file}), "DopInfo10");
  }
  // The rows as the form wrote them: Слива (30), then Яблоко (100).
  EXPECT_EQ(xmllint({"--xpath", "string(//*[local-name()='Baza'][2]/*[local-name()='Cen'])", mainFile}), "100.00");
  // kPpcBlank prints the price as its first and third fields and leaves the second empty, giving
  // "30.00;;30.00;". That is why Name holds a price here.
  EXPECT_EQ(xmllint({"--xpath", "string(//*[local-name()='Baza'][1]/*[local-name()='Name'])", mainFile}), "30.00");
}

TEST(PricePPC, TerminalSendWithTheTemporaryFolderAsWorkFolder) {
  BlankFolder f;
  // The clock is held still because the file names carry the time as hour, minute, day and month:
  // 13:07 on the 4th of May gives "13_07_04_05".
  sys::ScopedManualTime time{QDateTime(QDate(2026, 5, 4), QTime(13, 7, 0))};
  globals().UseOnOff = true;
  TFormPrice w;
  w.show();
  w.PCPrice->setCurrentWidget(w.SheetGrid);  // builds the list and the terminal files
  QStringList asked;
  const QString out = f.tmp.path() + "/sklad";
  QDir().mkpath(out);
  SetMobFileAsker([&](QWidget*, MobFolder folder, const QString& name, const QString& caption) {
    EXPECT_EQ(folder, MobFolder::Sklad);
    asked << name + "|" + caption;
    // An empty answer stands for a cancelled dialog. Only the names file is refused, and the check
    // below shows that the document asked for after it is still written.
    return name.startsWith("names") ? QString() : out + "/" + name;
  });
  w.MenuExpPPC2();
  // The asker captures locals by reference, so it must be removed before they go out of scope.
  SetMobFileAsker(nullptr);
  EXPECT_EQ(asked, (QStringList{"barcodes-13_07_04_05-.zz|Передача штрих-кодов на КПК",
                                "names-13_07_04_05-.zz|Передача наименований на КПК",
                                "Doc-13_07_04_05-.zz|Передача документа на КПК"}));
  QStringList written = QDir(out).entryList(QDir::Files);
  // QStringList::sort is case-sensitive, which puts "Doc" before "barcodes" in the expected list.
  written.sort();
  EXPECT_EQ(written, (QStringList{"Doc-13_07_04_05-.zz", "barcodes-13_07_04_05-.zz"}));
  for (const QString& n : QDir(out).entryList(QDir::Files))
    EXPECT_EQ(xmllint({"--noout", out + "/" + n}), "") << n.toStdString();
  EXPECT_EQ(xmllint({"--xpath", "count(//*[local-name()='TabCollect'][1]/*)", out + "/Doc-13_07_04_05-.zz"}), "11");
  w.close();
}

}  // namespace

namespace {

TEST(PricePPC, ShownFormGoesToTheHandheldAsPriceAndBase) {
  BlankFolder f;
  globals().UseOnOff = true;
  TFormPrice w;
  // The value set here has to come back as DopInfo10 in both files.
  w.zm.sh = 4;
  // No list is built in this test: the text on the page is itself the source, one line per row
  // with name, stock and price.
  w.MemoPrintBlank->setPlainText("Чай;5;10.00;\nКофе;2;20.00;");
  const QString dir = f.tmp.path() + "/agent";
  QDir().mkpath(dir);
  QString asked;
  SetMobFileAsker([&](QWidget*, MobFolder folder, const QString& name, const QString& caption) {
    EXPECT_EQ(folder, MobFolder::Agent);
    asked = name + "|" + caption;
    // Only one path is asked for, yet baza.zz is expected in the same folder beside the chosen
    // price.zz.
    return dir + "/price.zz";
  });
  w.MenuExpPPC();
  SetMobFileAsker(nullptr);
  EXPECT_EQ(asked, "price.zz|Передача прайс-листа и товарных остатков на КПК");
  for (const char* n : {"/price.zz", "/baza.zz"}) {
    const QString file = dir + n;
    ASSERT_TRUE(QFile::exists(file)) << n;
    EXPECT_EQ(xmllint({"--xpath", "count(//*[local-name()='Baza'])", file}), "2");
    EXPECT_EQ(xmllint({"--xpath", "string(//*[local-name()='Baza'][2]/*[local-name()='Name'])", file}), "Кофе");
    EXPECT_EQ(xmllint({"--xpath", "string(//*[local-name()='DopInfo10'])", file}), "4");
  }
  EXPECT_FALSE(QFile::exists(globals().DirTemp + "/price.zz"));  // moved, not left behind
  ASSERT_FALSE(f.rec.rec.journal.isEmpty());
  EXPECT_EQ(f.rec.rec.journal.last().text, "Информация отправлена на КПК.");
}

}  // namespace

namespace {
// The rows of a handheld data set as ElementTree reads them, each its
// fields' texts in order.
std::vector<QStringList> dataSetRows(const QString& file, const char* row) {
  QProcess p;
  p.start("python3", {test::fixturePath("exchange/files/fixtures/sepread.py"), "zz", file, row});
  p.waitForFinished(30000);
  std::vector<QStringList> out;
  // The script prints a JSON array of rows. If it prints nothing readable the result is an empty
  // vector, so callers check the size before they index.
  for (const QJsonValue& r : QJsonDocument::fromJson(p.readAllStandardOutput()).array()) {
    QStringList v;
    for (const QJsonValue& c : r.toArray()) v << c.toString();
    out.push_back(v);
  }
  return out;
}
}  // namespace

// The handhelds' price blank shipped with a new folder: a name with a ";"
// stays in its field (the ";" a blank) and a leading quote stays the
// name's, so the stock, price and code reach the handheld in their own.
TEST(PricePPC, ShippedHandheldBlankKeepsEachNameInItsField) {
  test::PriceFolder f;
  ScopedRecordingPresenter rec;
  globals().FlagVideoS = false;
  resetBlankLookups();
  test::writeCatalogue({{1001, "Сок яблочный; 1 л", 1, 20, {{0, 5}}}, {1002, "\"Мишка\" конфеты №2", 1, 50, {{0, 2}}}});
  const print::ShippedBlank* shipped = nullptr;
  for (const print::ShippedBlank& b : print::ShippedBlanks())
    if (QLatin1String(b.file) == QLatin1String("pricekpk.txt")) shipped = &b;
  // This must stop the test, because the pointer is dereferenced just below.
  ASSERT_NE(shipped, nullptr);
  const QString blank = globals().DirFdir + "/pricekpk.txt";
  test::writeFile(blank, print::ShippedBlankBytes(*shipped));
  TFormPrice w;
  const QString file = w.WorkInPPC(0, GroupSet{}, blank, f.tmp.path() + "/mob", -1, 0, false, false);
  const std::vector<QStringList> rows = dataSetRows(file, "Baza");
  ASSERT_EQ(rows.size(), 2u);
  QStringList got;
  for (const QStringList& r : rows) {
    // The count is asserted first since fields up to index 9 are read next.
    ASSERT_EQ(r.size(), 19);
    // Name, stock, price, code, and the long name again.
    got << QStringList{r[0], r[1], r[2], r[4], r[9]}.join('|');
  }
  // Sorting makes the comparison independent of row order; the name with the leading quote comes
  // first because the quote sorts before Cyrillic letters.
  got.sort();
  // The two blanks in "Сок яблочный  1 л" are the one that replaced the ";" and the one that
  // already followed it.
  EXPECT_EQ(got, (QStringList{"\"Мишка\" конфеты №2|2.000|50.00|1002|\"Мишка\" конфеты №2",
                              "Сок яблочный  1 л|5.000|20.00|1001|Сок яблочный  1 л"}))
      << got.join('\n').toStdString();
}
