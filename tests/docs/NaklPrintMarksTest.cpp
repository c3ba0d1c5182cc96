// The invoice's print button and printed mark, the VAT-invoice rule and the
// print-form values, the price-tag and label records of its lines and the
// quality certificates.
#include <QDir>
#include <QFile>
#include <QtEndian>

#include "DocsFixture.h"
#include "base/text/CodePage.h"
#include "common/StGCollect.h"
#include "docs/invoices/Nakl.h"
#include "docs/invoices/NaklPrint.h"
#include "model/docs/NkElem.h"
#include "model/journals/OperList.h"
#include "platform/ini/IniFile.h"
#include "shell/Config.h"
#include "store/NamedLists.h"
#include "support/TestUtil.h"

namespace lmw::test {

// Fixture for invoice marks in file mode. SetUp puts the shared global switches back to known
// values and creates a fresh invoice window with its print object, and TearDown undoes what
// rights() leaves behind. Tests set the invoice heading in nk->zn and call the print object
// directly.
class NaklMarks : public DocsFile {
 protected:
  std::unique_ptr<TNakl> nk;
  // Points at the object NaklPrint(*nk) returns a reference to, so the fixture does not delete it.
  TNaklPrint* pr = nullptr;
  QStringList printedFiles;

  void SetUp() override {
    DocsFile::SetUp();
    Globals& g = globals();
    g.PrintFlag = false;
    g.StopPrint = g.StopPrint2 = false;
    g.StPrint2 = g.StPrint3 = false;
    // rights() gives its operator record this same code, which ties the granted rights to the
    // current operator.
    g.CurOperCode = 1234;
    nk = std::make_unique<TNakl>(QStringLiteral("FormNakl"));
    nk->CreateCore();
    pr = &NaklPrint(*nk);
    // Stands in for the printer: a path is recorded instead of printed, so an empty list means
    // that no file was sent.
    pr->printFile = [this](const QString& f, bool) { printedFiles << f; };
    // Set for each test because the VAT-invoice test leaves the rule of its last case in the ini.
    GlobalIni().writeString(QStringLiteral("Politic"), QStringLiteral("TrueSF"), QString());
  }
  void TearDown() override {
    operList().Clear();
    globals().FlagVideoS = false;
    DocsFile::TearDown();
  }
  // Makes the current operator hold exactly the given rights. The list is cleared first, so a
  // second call replaces the rights of the first instead of adding to them. Numbers must lie in
  // 1..200, the length of the string: rights({111}) turns the character at index 110 into "1".
  void rights(std::initializer_list<int> granted) {
    globals().FlagVideoS = true;
    TOperElem op;
    op.Oper.setKod(static_cast<int16_t>(globals().CurOperCode));
    QString dop(200, QLatin1Char('0'));
    for (int r : granted) dop[r - 1] = QLatin1Char('1');  // right r is character r
    op.Oper.setDopUR(dop);
    operList().Clear();
    operList().Add(op);
  }
  // The prices, markups, group and quantity all differ, so a value found in a record shows which
  // field it was taken from. The 99 in slot 7 is there to be replaced by the sale price 80.
  Prihod_2 richLine(double nn, int size) const {
    Prihod_2 t = line(nn, QStringLiteral("Сок яблочный"), 3, 80);
    t.setCen(70);
    t.setCz(50);
    t.setKmp(12);
    t.setPnsp(5);
    t.setSnac(2, 15);
    t.setSnac2(7, 99);
    t.setS(4);
    t.setSize_code(size);
    t.setName2(QStringLiteral("Серт. 123"));
    t.setName6(QStringLiteral("4601234567890"));
    return t;
  }
};

TEST_F(NaklMarks, VatInvoiceRuleByOrganisationAndType) {
  struct Case {
    const char* trueSF;
    int org, prov;
    bool allowed;
  };
  // An entry of the rule is an organisation and a type, and entries are parted by ";". The
  // organisation counts from 1 while org_code counts from 0: "1,5" admits org_code 0 with type 5
  // but refuses org_code 1. In "2,5;1,5" it is the second entry that matches.
  const Case cases[] = {{"", 0, 6, true}, {"1,5", 0, 5, true}, {"1,5", 0, 6, false}, {"2,5;1,5", 0, 5, true},
                        {"1,5", 1, 5, false}};
  for (const Case& c : cases) {
    GlobalIni().writeString(QStringLiteral("Politic"), QStringLiteral("TrueSF"), QString::fromLatin1(c.trueSF));
    nk->zn.setOrg_code(c.org);
    nk->zn.setProv(static_cast<uint8_t>(c.prov));
    nk->zn.setN(31);
    EXPECT_EQ(pr->TestSF(), c.allowed) << c.trueSF << " " << c.prov;
    QVariant v;
    // The number and the control flag must follow the same decision as TestSF(): a refused invoice
    // shows the ban text in place of its number.
    ASSERT_TRUE(pr->FRDataSetZGetValue(QStringLiteral("n_with_control"), v));
    EXPECT_EQ(v.toString(), c.allowed ? QStringLiteral("31") : QStringLiteral("ПЕЧАТЬ ЗАПРЕЩЕНА"));
    ASSERT_TRUE(pr->FRDataSetZGetValue(QStringLiteral("control_sf"), v));
    EXPECT_EQ(v.toInt(), c.allowed ? 1 : 0);
  }
}

TEST_F(NaklMarks, HeaderAndLineValues) {
  nk->zn.setN(125);
  Prihod_2 a = line(1013, QStringLiteral("Вода"), 4, 10);
  // A pack size of 0 must give an empty package count, not a division; the other line has 6 units
  // in packs of 3, hence 2 packages.
  a.setKmp(0);
  nk->StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(a)));
  Prihod_2 b = line(1014, QStringLiteral("Сок"), 6, 20);
  b.setKmp(3);
  nk->StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(b)));
  QVariant v;
  ASSERT_TRUE(pr->FRDataSetZGetValue(QStringLiteral("bar_code"), v));
  // The invoice number fills the right end of the twelve digits, with zeros before it.
  EXPECT_EQ(v.toString(), QStringLiteral("277700000125"));
  // No discount: sale total equal to the accounting total.
  ASSERT_TRUE(pr->FRDataSetZGetValue(QStringLiteral("it_sale"), v));
  EXPECT_EQ(v.toString(), QString());
  // Raises the accounting price of the first line from its sale price 10 to 12. With 4 units the
  // discount is 4 x 2 = 8.00, which the form shows right-aligned in ten characters.
  nk->BodyItem(0)->tl.setCen(12);
  ASSERT_TRUE(pr->FRDataSetZGetValue(QStringLiteral("it_sale"), v));
  EXPECT_EQ(v.toString(), QStringLiteral("С учетом скидки ") + QStringLiteral("      8.00 ") + globals().StRub);
  ASSERT_TRUE(pr->FRDataSetZGetValue(QStringLiteral("it_str"), v));
  EXPECT_EQ(v.toString(), QStringLiteral("2"));
  EXPECT_FALSE(pr->FRDataSetZGetValue(QStringLiteral("no_such"), v));
  ASSERT_TRUE(pr->FRDataSetTGetValue(0, QStringLiteral("kol_mp"), v));
  EXPECT_EQ(v.toString(), QString());
  ASSERT_TRUE(pr->FRDataSetTGetValue(1, QStringLiteral("kol_mp"), v));
  EXPECT_EQ(v.toString().trimmed(), QStringLiteral("2"));
  // The row argument counts from 0 but the printed line number from 1, so row 1 prints "2".
  ASSERT_TRUE(pr->FRDataSetTGetValue(1, QStringLiteral("n"), v));
  EXPECT_EQ(v.toString(), QStringLiteral("2"));
  // The serial register is a database one: file mode sets nothing.
  v = QStringLiteral("unchanged");
  ASSERT_TRUE(pr->FRDataSetTGetValue(0, QStringLiteral("serial"), v));
  EXPECT_EQ(v.toString(), QStringLiteral("unchanged"));
  // A row past the last line is refused with false, as an unknown field name is; "serial" above is
  // a known name that returns true and leaves the value alone.
  EXPECT_FALSE(pr->FRDataSetTGetValue(5, QStringLiteral("n"), v));
}

TEST_F(NaklMarks, PrintedMarkInFileModeChangesOnlyItsTwoFields) {
  globals().PrintFlag = true;
  // The returned position is where the record is read again later, so the checks look at the file
  // and not at the window's copy.
  const qint64 at = writeInvoice(44, {line(1013, QStringLiteral("Вода"), 1, 10)}, 1001, 3, true);
  TypedFile<Naklad_1> hz(fileTable().nz_a);
  hz.open();
  Naklad_1 stored = hz.read(at);
  hz.close();
  const QByteArray before(reinterpret_cast<const char*>(stored.data()), Naklad_1::kSize);
  ASSERT_EQ(before.size(), 370);
  nk->zn = stored;
  // The window's copy differs elsewhere: that must not reach the file.
  nk->zn.setPrim2(QStringLiteral("в окне"));
  pr->SetPrintFlag();
  hz.open();
  const Naklad_1 after = hz.read(at);
  hz.close();
  const QByteArray bytes(reinterpret_cast<const char*>(after.data()), Naklad_1::kSize);
  for (int i = 0; i < 370; ++i) {
    // Byte 184 is the printed flag and bytes 350 to 357 the eight-byte print time. Any other
    // difference fails, including the note changed only in the window.
    if (i == 184 || (i >= 350 && i < 358)) continue;
    ASSERT_EQ(bytes[i], before[i]) << "byte " << i;
  }
  EXPECT_TRUE(after.fprint());
  EXPECT_EQ(toQDateTime(after.LastPrintTime()).time().msec(), 234);
  EXPECT_EQ(toQDateTime(after.LastPrintTime()).date(), QDate(2024, 3, 15));
  EXPECT_TRUE(pr->GetFPrint());
  // A second print keeps the first time.
  time.clock.advanceMs(60000);
  pr->SetPrintFlag();
  hz.open();
  EXPECT_EQ(hz.read(at).LastPrintTime(), after.LastPrintTime());
}

TEST_F(NaklMarks, NoMarkForAnUnsavedInvoiceOrWithoutTheSetting) {
  const qint64 at = writeInvoice(45, {}, 1001, 3, true);
  TypedFile<Naklad_1> hz(fileTable().nz_a);
  hz.open();
  nk->zn = hz.read(at);
  hz.close();
  pr->SetPrintFlag();  // PrintFlag off
  EXPECT_FALSE(nk->zn.fprint());
  globals().PrintFlag = true;
  // With the setting now on, only the cleared F2 is left to stop the mark.
  nk->zn.setF2(false);
  pr->SetPrintFlag();
  EXPECT_FALSE(nk->zn.fprint());
  hz.open();
  EXPECT_FALSE(hz.read(at).fprint());
}

TEST_F(NaklMarks, PrintPermissionOnBothButtonsAndGraphicRights) {
  Globals& g = globals();
  // StopPrint refuses an invoice whose F1 is off, StopPrint2 one whose F2 is off. Each switch is
  // tried alone, and with both off the same invoice prints although both flags are still clear.
  nk->zn.setF1(false);
  nk->zn.setF2(true);
  g.StopPrint = true;
  pr->BitBtnPrinterClick();
  EXPECT_TRUE(printedFiles.isEmpty());
  ASSERT_FALSE(boxes.rec.journal.isEmpty());
  EXPECT_TRUE(boxes.rec.journal.back().text.startsWith(QStringLiteral("Печать запрещена !")));
  boxes.rec.clear();
  EXPECT_FALSE(pr->PrintPermitted());  // the form page's button asks the same
  EXPECT_EQ(boxes.rec.journal.size(), 1);
  g.StopPrint = false;
  g.StopPrint2 = true;
  nk->zn.setF2(false);
  EXPECT_FALSE(pr->PrintPermitted());
  g.StopPrint2 = false;
  pr->BitBtnPrinterClick();
  // Exactly one path is expected, so the refused attempts before it sent nothing.
  EXPECT_EQ(printedFiles, QStringList{pr->PrintFilePath()});
  // With the graphic print the rights decide: 111 to print at all, 121 to
  // print again. PrintToPrinter2 on no printer reports and prints nothing,
  // so a printed mark tells whether it got that far.
  g.StPrint2 = true;
  g.PrintFlag = true;
  nk->zn.setF1(true);
  nk->zn.setF2(true);
  g.FlagSQL = false;
  rights({});
  boxes.rec.clear();
  pr->BitBtnPrinterClick();
  // Reaching the printer would have left a message, so an empty journal means the click stopped at
  // the missing right.
  EXPECT_TRUE(boxes.rec.journal.isEmpty());
  // The invoice now counts as printed, so right 111 alone is not enough: 121 is missing and the
  // click stops again.
  nk->zn.setFprint(true);
  rights({111});
  pr->BitBtnPrinterClick();
  EXPECT_TRUE(boxes.rec.journal.isEmpty());
  g.StPrint2 = false;
}

TEST_F(NaklMarks, PriceTagAndLabelRecordsByteForByte) {
  nk->StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(richLine(1013, 7))));
  pr->MenuPrintCenAllClick();
  pr->MenuInsCenClick(0);
  const QByteArray file = readFile(fileTable().lcen.path);
  ASSERT_EQ(file.size(), 2 * 654);
  const QByteArray rec = file.left(654);
  // Fields are read at fixed byte offsets rather than through TListCen, so a shift in the record's
  // layout is caught even if its reader and writer agree.
  auto f64 = [&rec](int at) { return qFromLittleEndian<double>(rec.constData() + at); };
  auto i32 = [&rec](int at) { return qFromLittleEndian<int32_t>(rec.constData() + at); };
  // The name is stored as a length byte followed by Windows-1251 text, one byte per letter, here
  // 12.
  EXPECT_EQ(static_cast<uint8_t>(rec[0]), cp::toCp1251(QStringLiteral("Сок яблочный")).size());
  EXPECT_EQ(rec.mid(1, 12), cp::toCp1251(QStringLiteral("Сок яблочный")));
  EXPECT_EQ(f64(121), 1013);  // NN
  EXPECT_EQ(f64(129), 80);    // Cen
  EXPECT_EQ(f64(137), 12);    // Mip
  EXPECT_EQ(f64(145), 80);    // Nal: the sale price on a tag
  EXPECT_EQ(f64(153), 15);    // MaxSale: second markup
  EXPECT_EQ(f64(161), 50);    // ZCen
  EXPECT_EQ(i32(193), 4);     // Gr: the group
  EXPECT_EQ(rec.mid(279, 9), cp::toCp1251(QStringLiteral("Серт. 123")));
  EXPECT_EQ(rec.mid(532, 13), QByteArray("4601234567890"));
  TListCen back;
  std::memcpy(back.data(), rec.constData(), 654);
  EXPECT_DOUBLE_EQ(back.ACen2(7), 80);  // overwritten with Cen
  EXPECT_EQ(file.mid(654), rec);       // the added line is the same record
  // The label of the line.
  const std::vector<TListCen> labels = pr->LabelRecords(0);
  ASSERT_EQ(labels.size(), 1u);
  const QByteArray lab(reinterpret_cast<const char*>(labels[0].data()), 654);
  EXPECT_EQ(qFromLittleEndian<double>(lab.constData() + 145), 70 * 5 / 100.0);  // Nal: cen × pnsp
  EXPECT_EQ(qFromLittleEndian<double>(lab.constData() + 153), 3);             // MaxSale: the quantity
  EXPECT_EQ(qFromLittleEndian<int32_t>(lab.constData() + 193), 7);            // Gr: the size
  EXPECT_EQ(lab.mid(279, 13), QByteArray("4601234567890"));                   // Prim: the barcode
}

TEST_F(NaklMarks, LinesInTheOrderOfTheirGroupsMarks) {
  // Group s takes its name from index s - 1, and the mark may stand anywhere in the name. So line
  // "А" of group 1 gets "#2" and line "Б" of group 2 gets "#1", which reverses them.
  namedLists().GrupNamesLong[0].setName(QStringLiteral("Напитки #2"));
  namedLists().GrupNamesLong[1].setName(QStringLiteral("Хлеб #1 свежий"));
  namedLists().GrupNamesLong[2].setName(QStringLiteral("Прочее"));
  const std::pair<int, const char*> lines[] = {{1, "А"}, {2, "Б"}, {3, "В"}, {0, "Г"}};
  for (const auto& [s, name] : lines) {
    Prihod_2 t = line(1000 + s, QString::fromUtf8(name), 1, 10);
    t.setS(static_cast<uint8_t>(s));
    nk->StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(t)));
  }
  // The temporary list holds pointers to the invoice's own lines; sorting it also leaves each
  // line's key in DopSek.
  for (int i = 0; i < nk->StGBody().Count(); ++i) pr->ListBodyTemp.push_back(nk->BodyItem(i));
  pr->SortBodyTemp();
  QStringList keys, names;
  for (const TNkElem* e : pr->ListBodyTemp) {
    keys << e->DopSek;
    names << e->tl.name().trimmed();
  }
  // Groups without a mark and a group outside 1..200 sort first, as "#0".
  EXPECT_EQ(keys, (QStringList{"#0", "#0", "#1", "#2"}));
  // The first two lines share the key "#0", so their order is left unchecked.
  EXPECT_EQ(names.mid(2), (QStringList{QStringLiteral("Б"), QStringLiteral("А")}));
  QVariant v;
  ASSERT_TRUE(pr->FRDataSetTempTGetValue(2, QStringLiteral("name"), v));
  EXPECT_EQ(v.toString(), QStringLiteral("Б"));
  // The group names are shared with other tests and must not keep these marks.
  for (int i = 0; i < 3; ++i) namedLists().GrupNamesLong[static_cast<size_t>(i)].setName(QString());
}

TEST_F(NaklMarks, QualityCertificatesFillTheMarkers) {
  // A marker and the blanks after it form one field: "#3" with six blanks becomes "57/2" with
  // four, so the "!" keeps its column.
  EXPECT_EQ(TNaklPrint::QMFLine(QStringLiteral("N #3      !"), 1, QString(), 57, 2, QString()),
            QStringLiteral("N 57/2    !"));
  EXPECT_EQ(TNaklPrint::QMFLine(QStringLiteral("[#1   ]"), 3, QString(), 1, 1, QString()), QStringLiteral("[   3 ]"));
  // An unknown number, a letter or a lone "#" is no marker, and the text passes through unchanged.
  EXPECT_EQ(TNaklPrint::QMFLine(QStringLiteral("#9 #x #"), 3, QString(), 1, 1, QString()), QStringLiteral("#9 #x #"));
  nk->zn.setN(57);
  nk->zn.setKod(1001);
  nk->zn.setPl(QStringLiteral("Иванов"));
  Prihod_2 a = line(1013, QStringLiteral("Вода"), 2.5, 10), b = line(1014, QStringLiteral("Сок"), 1, 10),
           c = line(1015, QStringLiteral("Чай"), 1, 10);
  // name5 names the certificate file in the QMF folder. Only the first line's text may appear in
  // the result: a name leading out of the folder and a blank one add nothing.
  a.setName5(QStringLiteral("prod1"));
  b.setName5(QStringLiteral("../secret"));
  c.setName5(QStringLiteral("   "));
  for (const Prihod_2& t : {a, b, c}) nk->StGBody().Insert(std::make_unique<TNkElem>(TNkElem::Create02(t)));
  QDir().mkpath(globals().DirBase + QStringLiteral("/QMF"));
  writeFile(globals().DirBase + QStringLiteral("/QMF/prod1"), cp::toCp1251(QStringLiteral("Удостоверение #3   \r\nКому: #2\r\nКол-во #1    шт.\r\n")));
  writeFile(globals().DirBase + QStringLiteral("/secret"), "must not be read\r\n");
  const QString out = pr->MenuPrintQMFClick();
  // "#2" has no blanks to use up, so the longer client name simply extends its line, while the
  // number and the quantity keep the width of their fields.
  EXPECT_EQ(cp::fromCp1251(readFile(out)),
            QStringLiteral("Удостоверение 57/1 \r\nКому: Иванов\r\nКол-во 2.50  шт.\r\n"));
}

}  // namespace lmw::test
