// The disposal statements over a small store worked out by hand: rows by
// code and both prices, the current sales tax of the goods card, the end
// day, incomplete and unnumbered invoices outside, the eight filters, the
// data files N 4 and N 5 byte for byte, the windows from their menu
// classes, and a writer of another workstation kept out of the N 5 pass.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QCoreApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <map>

#include "model/clients/KlientLookup.h"
#include "reports/ReportsFixture.h"
#include "reports/framework/RepConditions.h"
#include "reports/stock/StockTestSupport.h"
#include "reports/turnover/RWB.h"
#include "reports/turnover/ui/FormObVedomSek.h"
#include "reports/turnover/ui/FormRWB.h"
#include "shell/WindowRegistry.h"
#include "store/FileTable.h"
#include "store/lock/FlatLockBackend.h"
#include "store/lock/FlatLockWait.h"
#include "store/lock/FlatStoreLock.h"
#include "store/TypedFile.h"
#include "support/OtherStation.h"

namespace lmw {
namespace {

using namespace reports;

// Paper (7001) at purchase prices 3 and 4 and sale prices 5 and 6, glue
// (7002) of section 2 and group 2, an eraser (7009) without a goods card
// from supplier 1003. Invoice 1 is cash-settled, invoice 2 marked "Учет";
// the rest fall outside: the end day, saved incomplete, number 0, before
// the start.
const char* const kDisposalStore = R"({
  "whole": true, "ks": 5,
  "stock": [
    {"model": 7001, "name": "Бумага", "ps": 1002, "z_c": 3, "p_c": 5, "kol": {"1": 50}},
    {"model": 7002, "name": "Клей", "ps": 1002, "z_c": 2, "p_c": 3, "kol": {"1": 5}}
  ],
  "invoices": [
    {"n": 1, "f1": 1, "f2": 1, "h": 1, "kod": 1001, "prov": 1, "d": 5, "m": 3, "g": 24, "lines": [
      {"nn": 7001, "name": "Бумага", "pst": 1002, "kol": 2, "cz": 3, "cen": 5, "czg": 5, "kmp": 10},
      {"nn": 7001, "name": "Бумага", "pst": 1002, "kol": 1, "cz": 4, "cen": 5, "czg": 5, "kmp": 10},
      {"nn": 7002, "name": "Клей", "pst": 1002, "s": 2, "sek": 2, "kol": 1.5, "cz": 2, "cen": 3, "czg": 3}]},
    {"n": 2, "f1": 1, "f2": 1, "h": 1, "kod": 1004, "prov": 1, "d": 10, "m": 3, "g": 24, "lines": [
      {"nn": 7001, "name": "Бумага", "pst": 1002, "kol": 3, "cz": 3, "cen": 5, "czg": 6, "kmp": 10},
      {"nn": 7001, "name": "Бумага", "pst": 1002, "kol": 1, "cz": 3, "cen": 5, "czg": 5, "kmp": 12},
      {"nn": 7009, "name": "Ластик", "pst": 1003, "s": 2, "kol": 4, "cz": 1, "cen": 2, "czg": 2}]},
    {"n": 3, "f1": 1, "f2": 1, "h": 1, "kod": 1001, "prov": 1, "d": 1, "m": 4, "g": 24, "lines": [
      {"nn": 7001, "name": "Бумага", "kol": 100, "cz": 3, "czg": 5}]},
    {"n": 4, "f1": 1, "f2": 0, "h": 1, "kod": 1001, "prov": 1, "d": 6, "m": 3, "g": 24, "lines": [
      {"nn": 7001, "name": "Бумага", "kol": 100, "cz": 3, "czg": 5}]},
    {"n": 0, "f1": 1, "f2": 1, "h": 1, "kod": 1001, "prov": 1, "d": 6, "m": 3, "g": 24, "lines": [
      {"nn": 7001, "name": "Бумага", "kol": 100, "cz": 3, "czg": 5}]},
    {"n": 6, "f1": 1, "f2": 1, "h": 1, "kod": 1001, "prov": 1, "d": 4, "m": 3, "g": 24, "lines": [
      {"nn": 7001, "name": "Бумага", "kol": 100, "cz": 3, "czg": 5}]}
  ]
})";

// Buyers 1001 (with INN) and 1004 (without), the supplier 1002, account 1.
struct Cards : KlientSource {
  // Keyed by client code. FilesAgreeWithTheFixture walks the same map to describe the clients to
  // its script, so a card changed here changes both sides of that comparison.
  std::map<int32_t, Pk> cards;
  Cards() {
    Pk a;
    a.setName(QStringLiteral("ООО Ромашка"));
    a.setInn(QStringLiteral("7701234567"));
    a.setAdress(QStringLiteral("Москва, ул. Лесная, 1"));
    a.setTelefon(QStringLiteral("123-45-67"));
    a.setBank(QStringLiteral("АКБ Банк"));
    a.setRs(QStringLiteral("40702810000000000001"));
    a.setKrs(QStringLiteral("30101810000000000002"));
    cards[1001] = a;
    Pk b;
    // Nothing but the name is set, so this buyer's row in the 5D file shows how missing INN,
    // address, telephone and bank details are printed.
    b.setName(QStringLiteral("ИП Петров"));
    cards[1004] = b;
    Pk s;
    // Longer than the supplier column on purpose: SupplierColumnWidensTheFrame expects it cut
    // after 18 characters.
    s.setName(QStringLiteral("Поставщик бумаги и клея"));
    cards[1002] = s;
    Pk h;
    h.setName(QStringLiteral("Склад"));
    cards[1] = h;
  }
  // An unknown code gives an empty name and adds nothing to the map.
  QString NameKS(int32_t c) const override {
    auto it = cards.find(c);
    return it == cards.end() ? QString() : it->second.name();
  }
  int32_t GrupKl(int32_t) const override { return -1; }
  // On an unknown code the caller's card is left untouched and the result is false.
  bool CardKS(int32_t c, Pk& card) const override {
    auto it = cards.find(c);
    if (it == cards.end()) return false;
    card = it->second;
    return true;
  }
};

// Builds the whole store anew for a test: global settings, data files, client source and report
// parameters. The tests change these parameters and globals afterwards, so one must exist before a
// report runs.
struct DisposalEnv {
  test::ReportEnv env;
  QTemporaryDir dir;
  Cards cards;
  DisposalEnv() {
    globals().KSMax = 5;
    // The number becomes part of the data file names, 4_12_0503.txt for N 4, and fills the first
    // column of both N 5 files.
    globals().DBNumber = 12;
    globals().DivPost = false;
    AssignFileNames();
    test::writeStockStore(dir, "rwb.json", kDisposalStore);
    // The marks and the goods cards' sales tax the description has no key for.
    TypedFile<Naklad_1> z(fileTable().nz_a.path);
    z.open();
    // Records are counted from 0 in the order of the description, so this is invoice 1. Reading
    // the header first and writing it back keeps its other fields. The mark makes the cash filter
    // pick this invoice alone.
    Naklad_1 h = z.read(0);
    h.setFnal(true);
    z.write(0, h);
    h = z.read(1);
    // The accounting mark goes to invoice 2, so the cash and accounting filters split the two
    // invoices in opposite ways.
    h.setFw(true);
    z.write(1, h);
    z.close();
    TypedFile<Baz> b(fileTable().baza.path);
    b.open();
    Baz c = b.read(0);
    // Record 0 is the paper card. Its 5 percent turns a sale of 15.00 into a tax of 0.75; the glue
    // card keeps 0.
    c.setPnsp(5);
    b.write(0, c);
    b.close();
    setKlientSource(&cards);
    TParamRec& p = ParamRec();
    // The start day counts and the end day does not: invoice 1 of 5 March is in, invoice 3 of 1
    // April and invoice 6 of 4 March are out.
    p.db = 5, p.mb = 3, p.gb = 24;
    p.de = 1, p.me = 4, p.ge = 24;
    // Buyer and account take effect only when FlagKl or FlagSh is set; with the flags at rest both
    // buyers are reported.
    p.k = 1004;
    p.h = 1;
  }
  // The source was registered by address and points into this object, so it is withdrawn before
  // the cards are destroyed.
  ~DisposalEnv() { setKlientSource(nullptr); }
};

// Reads a report from DirTemp and checks that it ends in CR LF. The split leaves an empty piece
// after the last line end, which is dropped, so the size of the list is the number of lines; an
// empty file gives an empty list.
QStringList fileLines(const QString& name) {
  const QByteArray b = test::readFile(globals().DirTemp + QLatin1Char('/') + name);
  EXPECT_TRUE(b.isEmpty() || b.endsWith("\r\n"));
  QStringList l = cp::fromCp1251(b).split(QStringLiteral("\r\n"));
  if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
  return l;
}

QString pad(int n) { return QString(n, QLatin1Char(' ')); }

// A row is one goods code with one purchase and one sale price. Paper at 3/5 adds 2 from invoice 1
// and 1 from invoice 2, although their last percent differs (10 and 12): 3 pieces, 15.00 sold,
// 15.00 - 9.00 = 6.00 gross income.
TEST(Disposal, TaxStatementRowsByCodeAndPrices) {
  DisposalEnv e;
  TRWB02 v;
  v.Work();
  // The rows are released by the end of Work(), so a test that wants them must catch them in
  // Print(), as the filter test does.
  EXPECT_TRUE(v.StGRep.empty());
  EXPECT_EQ(v.PrintFN, QStringLiteral("rwb02-FormRWB02.txt"));
  const QStringList m = fileLines(v.PrintFN);
  // Stops the test here if lines are missing, because the checks below index the list directly.
  ASSERT_EQ(m.size(), 17) << m.join('\n').toStdString();
  EXPECT_EQ(m[1], QString());
  EXPECT_EQ(m[2], QStringLiteral(" Ведомость выбытия товаров с налогами с 05.03.24 по 01.04.24."));
  EXPECT_EQ(m[3], QString());
  const QString frame = QLatin1Char('+') + QString(121, QLatin1Char('-')) + QLatin1Char('+');
  EXPECT_EQ(m[4], frame);
  EXPECT_EQ(m[5], pad(28) + QStringLiteral("Наименование товара   ") + QStringLiteral(" Прод.кол.   Зак.цена  Прод.цена Прод.сумма  Вал.приб. Пр.НСП  Сумма НСП"));
  EXPECT_EQ(m[6], frame);
  // Stands in for the name when the goods repeat: 10 + 14 + 26 characters, the same 50 as the
  // right-aligned name column.
  const QString ditto = pad(10) + QStringLiteral("----- \"\" -----") + pad(26);
  // Paper at 3/5 from both invoices, 3/6, 4/5; the glue's card has tax 0;
  // the eraser has no card.
  EXPECT_EQ(m[7], pad(44) + QStringLiteral("Бумага         3       3.00       5.00      15.00       6.00   5.00       0.75"));
  EXPECT_EQ(m[8], ditto + QStringLiteral("         3       3.00       6.00      18.00       9.00   5.00       0.90"));
  EXPECT_EQ(m[9], ditto + QStringLiteral("         1       4.00       5.00       5.00       1.00   5.00       0.25"));
  EXPECT_EQ(m[10], pad(46) + QStringLiteral("Клей      1.50       2.00       3.00       4.50       1.50   0.00       0.00"));
  // Without a goods card there is no tax percent, so both tax cells show a dash, unlike the glue's
  // 0.00. Quantity, prices and sums still come from the invoice line.
  EXPECT_EQ(m[11], pad(44) + QStringLiteral("Ластик         4       1.00       2.00       8.00       4.00     -          - "));
  EXPECT_EQ(m[12], frame);
  // Sales 15 + 18 + 5 + 4.50 + 8 = 50.50, income 6 + 9 + 1 + 1.50 + 4 = 21.50, tax 0.75 + 0.90 +
  // 0.25 = 1.90; the eraser adds nothing to the tax.
  EXPECT_EQ(m[13], pad(44) + QStringLiteral("Итого ") + pad(32) + QStringLiteral("      50.50      21.50") + pad(7) +
                       QStringLiteral("       1.90"));
  EXPECT_EQ(m[14], frame);
}

// The frame grows from 123 to 143 characters: two blanks and 18 characters of the supplier's name.
TEST(Disposal, SupplierColumnWidensTheFrame) {
  DisposalEnv e;
  globals().DivPost = true;
  TRWB02 v;
  v.FlagPst = 1, v.CodePst = 1002;
  v.Work();
  // The flag is global, so it is put back before an ASSERT can leave the test.
  globals().DivPost = false;
  const QStringList m = fileLines(v.PrintFN);
  ASSERT_GE(m.size(), 12);
  EXPECT_EQ(m[4].size(), 143);
  EXPECT_TRUE(m[5].endsWith(pad(11) + QStringLiteral("Поставщик")));
  EXPECT_TRUE(m[7].endsWith(QStringLiteral("0.75  Поставщик бумаги и")));  // 18 characters of the name
  EXPECT_EQ(m[11].size(), 143);  // the eraser of another supplier is out: the glue is the last row
  EXPECT_TRUE(m[10].startsWith(pad(46) + QStringLiteral("Клей")));
}

// The quantity statement by code under each filter: code=quantity rows.
TEST(Disposal, FiltersOnHeaderAndLine) {
  // A null filterLine means the line is not checked. The setter takes TRWB02 while the test runs a
  // TRWB03, which shares the filter fields with it.
  struct Case {
    const char* what;
    std::function<void(TRWB02&)> set;
    const char* rows;
    const char* filterLine;
  };
  // In each flag 0 ignores the condition, 1 keeps the matches and 2 keeps the rest; the unknown
  // mode 3 lets nothing through. Section and group are separate fields of a line: the eraser has
  // group 2 but no section, so excluding section 2 keeps it and excluding group 2 drops it along
  // with the glue.
  const std::vector<Case> cases = {
      {"none", [](TRWB02&) {}, "7001=7 7002=1.50 7009=4", nullptr},
      {"cash only", [](TRWB02& r) { r.FlagNal = 1; }, "7001=3 7002=1.50", " только с отметкой \"Нал.расчет\""},
      {"cash not", [](TRWB02& r) { r.FlagNal = 2; }, "7001=4 7009=4", " только без отметки \"Нал.расчет\""},
      {"accounting", [](TRWB02& r) { r.FlagWb = 1; }, "7001=4 7009=4", " только с отметкой \"Учет\""},
      {"buyer", [](TRWB02& r) { r.FlagKl = 1; }, "7001=4 7009=4", " только покупатель ИП Петров/1004/"},
      {"not buyer", [](TRWB02& r) { r.FlagKl = 2; }, "7001=3 7002=1.50", " кроме покупателя ИП Петров/1004/"},
      {"not account", [](TRWB02& r) { r.FlagSh = 2; }, "", " кроме уч.счета Склад/1/"},
      {"type", [](TRWB02& r) { r.FlagType = 1; }, "7001=7 7002=1.50 7009=4", nullptr},
      {"not type", [](TRWB02& r) { r.FlagType = 2; }, "", nullptr},
      {"section", [](TRWB02& r) { r.FlagSek = 1, r.Sek = 2; }, "7002=1.50", " только секция номер 2"},
      {"not section", [](TRWB02& r) { r.FlagSek = 2, r.Sek = 2; }, "7001=7 7009=4", " кроме секции номер 2"},
      {"no section typed, only", [](TRWB02& r) { r.FlagSek = 1; }, "", nullptr},
      {"no section typed, except", [](TRWB02& r) { r.FlagSek = 2; }, "7001=7 7002=1.50 7009=4", nullptr},
      {"supplier", [](TRWB02& r) { r.FlagPst = 1, r.CodePst = 1003; }, "7009=4", nullptr},
      {"no supplier chosen", [](TRWB02& r) { r.FlagPst = 1; }, "", nullptr},
      {"group", [](TRWB02& r) { r.FlagGr = 2, r.Grup = 2; }, "7001=7", nullptr},
      {"unknown mode", [](TRWB02& r) { r.FlagNal = 3; }, "", nullptr},
  };
  DisposalEnv e;
  for (const Case& c : cases) {
    // Copies the rows while they still exist, then lets the base class print, since the heading
    // line is read back from the file. A new object for each case starts with its flags unset.
    struct Probe : TRWB03 {
      QStringList rows;
      void Print() override {
        // Whole quantities are written without decimals and others with two: 7 stays 7, 1.5
        // becomes 1.50.
        for (const auto& r : StGRep) rows << QString::number(int(r->NN)) + '=' + QString::asprintf("%.*f", r->Kol == int(r->Kol) ? 0 : 2, r->Kol);
        TRWB03::Print();
      }
    } v;
    c.set(v);
    v.Work();
    EXPECT_EQ(v.rows.join(' ').toStdString(), c.rows) << c.what;
    if (c.filterLine) {
      const QStringList m = fileLines(v.PrintFN);
      ASSERT_GE(m.size(), 4) << c.what;
      // The fourth line carries the filter text; with no filter set it is empty, as in the tax
      // statement above.
      EXPECT_EQ(m[3], QString::fromUtf8(c.filterLine)) << c.what;
    }
  }
}

// Here prices do not divide the rows: the paper's 2 + 1 + 3 + 1 become a single row of 7.
TEST(Disposal, QuantityStatementText) {
  DisposalEnv e;
  TRWB03 v;
  v.Work();
  const QStringList m = fileLines(QStringLiteral("rwb03-FormRWB03.txt"));
  ASSERT_EQ(m.size(), 13);
  EXPECT_EQ(m[2], QStringLiteral(" Ведомость выбытия товаров с 05.03.24 по 01.04.24."));
  EXPECT_EQ(m[4], QLatin1Char('+') + QString(58, QLatin1Char('-')) + QLatin1Char('+'));
  EXPECT_EQ(m[5], pad(28) + QStringLiteral("Наименование товара    Прод.кол."));
  EXPECT_EQ(m[7], pad(44) + QStringLiteral("Бумага         7"));
  EXPECT_EQ(m[8], pad(46) + QStringLiteral("Клей      1.50"));
  EXPECT_EQ(m[9], pad(44) + QStringLiteral("Ластик         4"));
}

// Rows are grouped as in the tax statement, so the purchase price still splits them though it is
// not written. The last column is the line's own percent: the merged 3/5 row shows the 10 of its
// first line, not the 12 of the second.
TEST(Disposal, FileN4ByteExact) {
  DisposalEnv e;
  TRWB04 v;
  v.Work();
  EXPECT_EQ(v.PrintFN, QStringLiteral("4_12_0503.txt"));
  const QByteArray b = test::readFile(globals().DirTemp + QStringLiteral("/4_12_0503.txt"));
  const QString paper = QStringLiteral("Бумага") + pad(44), glue = QStringLiteral("Клей") + pad(46),
                eraser = QStringLiteral("Ластик") + pad(44);
  // One price, two purchase prices: two lines alike.
  const QString want = paper + QStringLiteral("     3.000       5.00      15.00      10.00\r\n") + paper +
                       QStringLiteral("     3.000       6.00      18.00      10.00\r\n") + paper +
                       QStringLiteral("     1.000       5.00       5.00      10.00\r\n") + glue +
                       QStringLiteral("     1.500       3.00       4.50       0.00\r\n") + eraser +
                       QStringLiteral("     4.000       2.00       8.00       0.00\r\n");
  EXPECT_EQ(b, cp::toCp1251(want));
}

// Invoice lines are not merged here, so the paper line with percent 12 keeps a row of its own. The
// second file has one row for each invoice with the buyer's details.
TEST(Disposal, FilesN5ByteExact) {
  DisposalEnv e;
  TRWB05 v;
  v.Work();
  EXPECT_EQ(v.PrintFN, QStringLiteral("5_12_0503.txt"));
  EXPECT_EQ(v.PrintFN2, QStringLiteral("5D12_0503.txt"));
  EXPECT_TRUE(v.List01.empty() && v.List02.empty());
  // The INN cell is 16 characters wide, filled or blank, so the columns after it do not shift for
  // a buyer without one.
  const QString inn = QStringLiteral(" 7701234567     "), none = pad(16);
  auto line = [](const QString& head, const QString& name, const char* rest) {
    return QStringLiteral("   12") + head + (name + QString(50, ' ')).left(50) + QString::fromUtf8(rest) + "\r\n";
  };
  // Every line by itself, the code column the goods code.
  const QString want =
      line(pad(9) + "1" + inn, QStringLiteral("Бумага"), "        7001       2.000        5.00      10.000       10.00") +
      line(pad(9) + "1" + inn, QStringLiteral("Бумага"), "        7001       1.000        5.00       5.000       10.00") +
      line(pad(9) + "1" + inn, QStringLiteral("Клей"), "        7002       1.500        3.00       4.500        0.00") +
      line(pad(9) + "2" + none, QStringLiteral("Бумага"), "        7001       3.000        6.00      18.000       10.00") +
      line(pad(9) + "2" + none, QStringLiteral("Бумага"), "        7001       1.000        5.00       5.000       12.00") +
      line(pad(9) + "2" + none, QStringLiteral("Ластик"), "        7009       4.000        2.00       8.000        0.00");
  EXPECT_EQ(cp::fromCp1251(test::readFile(globals().DirTemp + "/5_12_0503.txt")), want);
  // Pads first and cuts afterwards, so the result is exactly w characters whether the text is
  // short or long.
  auto fix = [](const QString& s, int w) { return (s + QString(w, ' ')).left(w); };
  const QString docs =
      QStringLiteral("   12         1") + fix(QStringLiteral("ООО Ромашка"), 40) + fix("7701234567", 16) +
      fix(QStringLiteral("Москва, ул. Лесная, 1"), 50) + fix("123-45-67", 15) +
      fix(QStringLiteral("АКБ Банк 40702810000000000001 30101810000000000002"), 80) + "\r\n" +
      QStringLiteral("   12         2") + fix(QStringLiteral("ИП Петров"), 40) + pad(16) + pad(50) + pad(15) +
      fix(QStringLiteral("  "), 80) + "\r\n";
  EXPECT_EQ(cp::fromCp1251(test::readFile(globals().DirTemp + "/5D12_0503.txt")), docs);
}

// The fixture's own computation of the three files agrees byte for byte.
TEST(Disposal, FilesAgreeWithTheFixture) {
  DisposalEnv e;
  // The description the store was written from, so the script and the reports start from the same
  // invoices.
  const QString desc = e.dir.filePath(QStringLiteral("rwb.json"));
  QJsonObject cards;
  for (const auto& [code, pk] : e.cards.cards)
    cards.insert(QString::number(code), QJsonObject{{"name", pk.name()}, {"inn", pk.inn()}, {"adress", pk.adress()},
                                                    {"telefon", pk.telefon()}, {"bank", pk.bank()}, {"rs", pk.rs()},
                                                    {"krs", pk.krs()}});
  const QJsonObject conds{{"db", QJsonArray{5, 3, 24}}, {"de", QJsonArray{1, 4, 24}}, {"dbnum", 12}, {"cards", cards}};
  const QByteArray out = test::runFixture({test::reportFixture(QStringLiteral("disposal.py")), desc,
                                           QString::fromUtf8(QJsonDocument(conds).toJson(QJsonDocument::Compact))});
  const QJsonObject want = QJsonDocument::fromJson(out).object();
  // Output that does not parse gives an empty object; stopping here keeps that apart from a
  // difference in the files.
  ASSERT_FALSE(want.isEmpty());
  TRWB04().Work();
  TRWB05().Work();
  for (const char* f : {"4", "5", "5D"}) {
    // The one-character numbers are followed by an underscore and 5D is not: 4_12_0503.txt, but
    // 5D12_0503.txt.
    const QString name = QString::fromLatin1(f) + (QByteArray(f) == "5D" ? "" : "_") + QStringLiteral("12_0503.txt");
    EXPECT_EQ(test::readFile(globals().DirTemp + QLatin1Char('/') + name), cp::toCp1251(want.value(f).toString()))
        << f;
  }
}

// The number is written without padding, day and month with two digits each. Neither the year nor
// the end day takes part, so periods starting on the same day of different years share a name.
TEST(Disposal, FileNamesByStartDayAndMonth) {
  DisposalEnv e;
  globals().DBNumber = 1;
  TParamRec& p = ParamRec();
  p.db = 1, p.mb = 1, p.gb = 24;
  p.de = 5, p.me = 6, p.ge = 24;
  TRWB04 v;
  v.Work();
  EXPECT_EQ(v.PrintFN, QStringLiteral("4_1_0101.txt"));
  EXPECT_EQ(DisposalFileName("5D", 123, 5, 3), QStringLiteral("5D123_0503.txt"));
}

TEST(Disposal, WindowsFromTheirMenuClasses) {
  DisposalEnv e;
  shell::WindowRegistry reg;
  registerTurnoverWindows(reg);
  for (const char* cls : {"TFormRWB02", "TFormRWB03", "TFormRWB04", "TFormRWB05"}) {
    std::unique_ptr<QObject> o(reg.create({QString::fromLatin1(cls), 19, QString(), nullptr, {}}));
    // The four windows share this base, so one set of checks on its controls and fields serves
    // them all.
    auto* w = dynamic_cast<TFormRWB01*>(o.get());
    ASSERT_NE(w, nullptr) << cls;
    EXPECT_EQ(w->LabPst->text(), QStringLiteral("Все"));
    EXPECT_EQ(w->ComBoxNalInd->itemText(2), QStringLiteral("только без отметки"));
    EXPECT_EQ(w->ComBoxSekInd->itemText(1), QStringLiteral("только выбраная"));
    // No document types or goods groups are loaded: the run keeps type 1
    // and group -1.
    EXPECT_EQ(w->ComBoxType->count(), 0);
    w->ComBoxNalInd->setCurrentIndex(1);
    // Text that is not a number must not stop the run: the section becomes -1, the field is
    // cleared and no message appears.
    w->EdSek->setText(QStringLiteral("x"));
    w->ButtonWork->click();
    EXPECT_TRUE(e.env.boxes.rec.journal.isEmpty()) << cls << e.env.boxes.rec.journal.value(0).text.toStdString();
    EXPECT_EQ(w->CodeType, 1);
    EXPECT_EQ(w->Grup, -1);
    EXPECT_EQ(w->Sek, -1);
    EXPECT_TRUE(w->EdSek->text().isEmpty());
  }
  // Read after the loop to show that the choice made in the windows reached the reports.
  const QStringList m = fileLines(QStringLiteral("rwb02-FormRWB02.txt"));
  ASSERT_GE(m.size(), 4);
  EXPECT_EQ(m[3], QStringLiteral(" только с отметкой \"Нал.расчет\""));
  EXPECT_EQ(fileLines(QStringLiteral("4_12_0503.txt")).size(), 3);  // invoice 1 only
}

TEST(Disposal, N5PassKeepsTheLockWhileCardsAreRead) {
  DisposalEnv e;
  globals().FlagNetWork = true;
  FlatStoreFileLock lock;
  // The backend is kept by address, so the lock object has to outlive the passes that use it.
  setFlatStoreLockBackend(&lock);
  // The other workstation appends an invoice (the case of the sheet's
  // two-station test, in this program too).
  test::OtherStation other("LMW_SHEET_FOLDER", globals().DirBase);
  TRWB05 v;
  int headers = 0;
  // Runs inside the pass, once for each invoice taken, which makes it the place to see whether the
  // store is still locked.
  v.afterHeader = [&] {
    EXPECT_EQ(flatStoreLockDepth(), 1);
    // The other workstation is started at the first header only; the second call just counts and
    // checks the lock depth.
    if (headers++ != 0) return;
    ASSERT_NO_FATAL_FAILURE(other.startWaiting("DISABLED_InvoiceAppender"));
    // the card of the first buyer is read: still waiting
    ASSERT_NO_FATAL_FAILURE(other.keptWaiting("appended"));
  };
  v.Work();
  EXPECT_EQ(headers, 2);
  // Work() has returned and given up the lock, so the waiting writer can now append its invoice.
  ASSERT_NO_FATAL_FAILURE(other.finishes("appended"));
  setFlatStoreLockBackend(nullptr);
  globals().FlagNetWork = false;
  EXPECT_EQ(flatStoreLockDepth(), 0);
  // The next pass sees the appended invoice of 6 March.
  v.afterHeader = nullptr;
  // Three buyers' rows instead of two show that the second pass reads the store again.
  v.Work();
  EXPECT_EQ(fileLines(QStringLiteral("5D12_0503.txt")).size(), 3);
}

}  // namespace
}  // namespace lmw
