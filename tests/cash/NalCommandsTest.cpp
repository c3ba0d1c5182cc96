// The cash-mode invoice's line commands in file mode: the last-movement
// report, the exports read back by the readers a buyer's program uses
// (openpyxl, odfpy, dbfread), the return text and model files byte for byte,
// the selections from models and return files, the merging of batches, the
// price-tag list, certificates and covers on the PDF printer, and the
// purchase information.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/messages/MessageCatalog.h"
#include "common/StGCollect.h"
#include "docs/DocsFixture.h"
#include "docs/invoices/NaklPrint.h"
#include "docs/NaklTestData.h"
#include "docs/cash/NaklNal.h"
#include "docs/cash/NalCen.h"
#include "docs/cash/NalExport.h"
#include "docs/cash/NalMiniRep.h"
#include "docs/cash/NalModel.h"
#include "docs/cash/NalZakup.h"
#include "model/goods/BzElem.h"
#include "model/docs/NkElem.h"
#include "platform/ini/IniFile.h"
#include "platform/office/Handover.h"
#include "platform/office/Sheet.h"
#include "platform/printer/PdfPrinter.h"
#include "platform/printer/Printer.h"
#include "platform/report/Samples.h"
#include "shell/Config.h"
#include "store/NamedLists.h"
#include "store/records/RecordsPrices.h"
#include "support/TestUtil.h"

namespace lmw::test {
namespace {

// Runs the Python reader on the file and returns what it printed as one JSON object. If the output
// is not valid JSON the object is empty, so later lookups yield empty strings and zeros and fail
// as ordinary comparisons. The exit code is checked with EXPECT because an ASSERT cannot be used
// in a function that returns a value.
QJsonObject readBack(const QString& kind, const QString& path) {
  QProcess p;
  // The system's interpreter, which holds the readers install-deps puts there.
  p.start(QStringLiteral("/usr/bin/python3"), {fixturePath(QStringLiteral("cash/read_nal_exports.py")), kind, path});
  p.waitForFinished(60000);
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}
// Row numbers follow the spreadsheet, so r = 1 reads rows[0]; the direct cell(r, c) checks
// elsewhere count from 0. A row past the end gives an empty list, and empty cells at the end are
// dropped, so a blank row and an absent row compare equal and a title row compares as a single
// element.
QStringList nalCommandsRow(const QJsonObject& o, int r) {  // r from 1
  QStringList out;
  const QJsonArray rows = o[QStringLiteral("rows")].toArray();
  if (r - 1 >= rows.size()) return out;
  for (const auto& v : rows[r - 1].toArray()) out << v.toString();
  while (!out.isEmpty() && out.back().isEmpty()) out.removeLast();
  return out;
}

// Adds one document to a pair of head and line files, whether the current tables or those of an
// archive folder. The head type H selects transfer or receipt, and the head comes by value, so the
// caller's copy stays as it was.
template <class H>
void appendDoc(const QString& zPath, const QString& tPath, H h, std::vector<Prihod_2> rows) {
  TypedFile<H> z(zPath);
  TypedFile<Prihod_2> t(tPath);
  // Files are created only when they cannot be opened, so repeated calls with the same paths add
  // one document after another. The tests count on that when they mix accepted, unaccepted and
  // later documents in one table.
  if (!z.tryOpen()) z.rewrite();
  if (!t.tryOpen()) t.rewrite();
  AppendDocument(z, t, h, rows);
  z.close();
  t.close();
}
// Here hi is the account the goods leave and hp the one they enter: 3, 1 means from account 3 into
// shop 1. The year has two digits, matching EncodeDateSafe(10, 2, 24) in the expected values.
// Passing accepted as false makes a transfer the report must pass over.
Vdok_1 transferHead(int32_t n, int d, int m, int y, int hi, int hp, bool accepted = true) {
  Vdok_1 h;
  h.setN(n);
  h.setD(static_cast<uint8_t>(d));
  h.setM(static_cast<uint8_t>(m));
  h.setG(static_cast<uint8_t>(y));
  h.setHi(static_cast<int16_t>(hi));
  h.setHp(static_cast<int16_t>(hp));
  h.setF1(accepted);
  h.setF2(true);
  return h;
}
// The supplier number goes into k_p and comes back as PostKod in the purchase rows. With posted
// false the receipt must not count, whatever its date.
Prihod_1 receiptHead(int32_t n, int d, int m, int y, int32_t supplier, bool posted = true) {
  Prihod_1 h;
  h.setN(n);
  h.setD(static_cast<uint8_t>(d));
  h.setM(static_cast<uint8_t>(m));
  h.setG(static_cast<uint8_t>(y));
  h.setK_p(supplier);
  h.setF1(posted);
  h.setF2(true);
  return h;
}

// Invoice number 5 with two empty collections, which each test fills through add (invoice lines)
// and batch (stock). The accounts, number formats and header set here appear literally in the
// expected texts, so changing one of them changes many expectations below.
class NalCommands : public DocsFile {
 protected:
  // Declared before the collections whose addresses it receives, so by itself it would be
  // destroyed after them. TearDown therefore resets it while baza and body still exist.
  std::unique_ptr<TNaklNal> nk;
  TStGCollect baza, body;
  // Records the paths handed over for opening, which lets the spreadsheet test check that the
  // exported file was passed on.
  office::ScopedJournalLauncher launched;

  void SetUp() override {
    DocsFile::SetUp();
    // Selects file mode, so that MiniRep01 and NalZakupRows read the tables written by appendDoc.
    globals().FlagSQL = false;
    // Three decimals for quantities and two for prices: the expected -3.000 and 15.50 in the
    // return text, and the DBF fields QUANTITY N 15 3 and PRICE N 15 2, follow this pair.
    globals().DigitsKol = 3;
    globals().DigCen = 2;
    source.add(1, QStringLiteral("Магазин"));
    source.add(2, QStringLiteral("Магазин"));  // a second account of the same name
    source.add(3, QStringLiteral("Склад 2"));
    source.add(1005, QStringLiteral("Ромашка"));
    source.add(1501, QStringLiteral("Поставщик"));
    nk = std::make_unique<TNaklNal>("FormNaklNal", &baza, &body);
    nk->LoadShName();
    // Replaces the whole header, so the buyer, the shop and the notes have to be set after it. The
    // date that comes with it is 15.03.24, the limit for receipts in the purchase information.
    nk->zn = newInvoiceHeader(5);
    nk->zn.setKod(1005);
    nk->zn.setH(1);
    nk->zn.setPrim(QStringLiteral("к оплате"));
    nk->zn.setPrim2(QStringLiteral("вторая строка"));
  }
  void TearDown() override {
    // The workstation settings and the group names outlive a single test. Without this clean-up an
    // option switched off in one test would change the columns of the next one's export.
    WorkstationIni().eraseSection(QStringLiteral("ExportSet"));
    WorkstationIni().eraseSection(QStringLiteral("Dirs"));
    namedLists().GrupNames = {};
    nk.reset();
    DocsFile::TearDown();
  }
  // Appends a line and returns a reference into it for further setting. The element lives on the
  // heap and only its pointer moves into the collection, so the reference survives later
  // additions, but not StGBody().FreeAll().
  Prihod_2& add(double nn, const QString& name, double kol, double czg) {
    auto e = std::make_unique<TNkElem>(TNkElem::Create02(line(nn, name, kol, czg)));
    Prihod_2& t = e->tl;
    nk->StGBody().AtInsert(nk->StGBody().Count(), std::move(e));
    return t;
  }
  // Appends a stock batch: kl is the quantity in stock, pc the selling price, zc the purchase
  // price, and sek the section that a return copies to SekSel. Batches with the same model are
  // batches of one goods item, and their order here is the order in which selections use them up.
  TBzElem& batch(double model, double kl, double pc, double zc, uint8_t sek = 1) {
    Baz b;
    b.setModel(model);
    b.setName(QStringLiteral("Товар %1").arg(model));
    b.setKl(kl);
    b.setP_c(pc);
    b.setZ_c(zc);
    b.setSek(sek);
    // Count() before the insertion is the very index the batch will get, so the element's stored
    // number agrees with its place in the collection.
    auto e = std::make_unique<TBzElem>(TBzElem::Create05(b, false, nk->StGBaza().Count()));
    TBzElem& r = *e;
    nk->StGBaza().AtInsert(nk->StGBaza().Count(), std::move(e));
    return r;
  }
  QString tempFile(const QString& name, const QByteArray& bytes) {
    const QString p = globals().DirTemp + QLatin1Char('/') + name;
    writeFile(p, bytes);
    return p;
  }
};

// ---- Last-movement report ----

TEST_F(NalCommands, MiniReportTakesLastTransferInFirstReceiptAndRating) {
  add(4601, QStringLiteral("Хлеб"), 1, 30);
  add(4602, QStringLiteral("Молоко"), 1, 50);
  add(4603, QStringLiteral("Сыр"), 1, 300);
  // The three transfers that must not count carry dates in March, later than the valid one of
  // 10.02.24. If any of them were taken, the date for bread would move past 10 February and the
  // check would show it.
  const FileTable& ft = fileTable();
  // Into "Магазин" from "Склад 2"; the trailing underscores of a line still match.
  appendDoc(ft.vz_a.path, ft.vt_a.path, transferHead(1, 10, 2, 24, 3, 1),
            {line(4601, QStringLiteral("Хлеб"), 5, 30), line(4602, QStringLiteral("Молоко__  "), 5, 50)});
  // Between two accounts of one name: no transfer in.
  appendDoc(ft.vz_a.path, ft.vt_a.path, transferHead(2, 1, 3, 24, 2, 1), {line(4601, QStringLiteral("Хлеб"), 1, 30)});
  // Not accepted: ignored.
  appendDoc(ft.vz_a.path, ft.vt_a.path, transferHead(3, 5, 3, 24, 3, 1, false),
            {line(4601, QStringLiteral("Хлеб"), 1, 30)});
  // Out of the shop: ignored.
  appendDoc(ft.vz_a.path, ft.vt_a.path, transferHead(4, 6, 3, 24, 1, 3), {line(4601, QStringLiteral("Хлеб"), 1, 30)});
  // An archived transfer later than the current ones.
  const QString arh = globals().DirBase + QStringLiteral("/vd_arhiv/2024");
  // The year folder has to exist before appendDoc can create files in it.
  QDir().mkpath(arh);
  appendDoc(arh + QStringLiteral("/vz_a.dat"), arh + QStringLiteral("/vt_a.dat"), transferHead(9, 25, 2, 24, 3, 1),
            {line(4602, QStringLiteral("Молоко"), 2, 50)});
  appendDoc(ft.pz_a.path, ft.pt_a.path, receiptHead(1, 5, 1, 24, 1501), {line(4601, QStringLiteral("Хлеб"), 10, 20)});
  const QString old = globals().DirBase + QStringLiteral("/pr_arhiv/2023");
  QDir().mkpath(old);
  appendDoc(old + QStringLiteral("/pz_a.dat"), old + QStringLiteral("/pt_a.dat"), receiptHead(7, 15, 12, 23, 1501),
            {line(4601, QStringLiteral("Хлеб"), 10, 20)});
  // A folder with one of its two files is not read.
  const QString broken = globals().DirBase + QStringLiteral("/pr_arhiv/broken");
  QDir().mkpath(broken);
  writeFile(broken + QStringLiteral("/pz_a.dat"), QByteArray(7, 'x'));
  // Three forms of a rating line: a number gives 5, while a line without a second field and one
  // with a word in it both give 0.
  writeFile(ft.rating.path, cp::toCp1251(QStringLiteral("Хлеб;5\r\nМолоко\r\nСыр;много\r\n")));

  MiniRep01File(*nk);
  const auto& items = NaklPrint(*nk).ListItems;
  ASSERT_EQ(items.size(), 3u);
  // The first key is built by MiniRepKey and the other two are written out, which fixes the form
  // as shop name, dash, goods name. The references point into ListItems and must not be used after
  // the second run below, which rebuilds it.
  const TRecScanOstSh& bread = items.at(MiniRepKey(QStringLiteral("Магазин"), QStringLiteral("Хлеб")));
  const TRecScanOstSh& milk = items.at(QStringLiteral("Магазин-Молоко"));
  const TRecScanOstSh& cheese = items.at(QStringLiteral("Магазин-Сыр"));
  EXPECT_EQ(bread.NameSh, QStringLiteral("Магазин"));
  EXPECT_DOUBLE_EQ(bread.Dat, EncodeDateSafe(10, 2, 24));
  // The first receipt is the earliest over the current table and the archive: 15.12.23 from the
  // archive comes before 05.01.24.
  EXPECT_DOUBLE_EQ(bread.Dat2, EncodeDateSafe(15, 12, 23));
  EXPECT_EQ(bread.R, 5);
  // The last transfer works the other way: the archived 25.02.24 is later than the current
  // 10.02.24 and wins. Milk was never received, so its second date stays 0.
  EXPECT_DOUBLE_EQ(milk.Dat, EncodeDateSafe(25, 2, 24));
  EXPECT_DOUBLE_EQ(milk.Dat2, 0);
  EXPECT_EQ(milk.R, 0);
  EXPECT_DOUBLE_EQ(cheese.Dat, 0);
  EXPECT_EQ(cheese.R, 0);
  // A second run starts afresh.
  nk->StGBody().FreeAll();
  add(4603, QStringLiteral("Сыр"), 1, 300);
  MiniRep01(*nk);
  EXPECT_EQ(NaklPrint(*nk).ListItems.size(), 1u);
}

// ---- DBF ----

TEST_F(NalCommands, DbfFileNameKeepsTheInnInsideTheFolder) {
  // Outer spaces are trimmed, then each space, dot, slash, backslash and colon becomes an
  // underscore. For ../../etc/x the six leading characters give six underscores and the inner
  // slash one more. An empty number leaves just the suffix.
  const struct {
    const char* inn;
    const char* name;
  } cases[] = {{"7701234567", "7701234567_invoice.dbf"},
               {"", "_invoice.dbf"},
               {" 77 01 ", "77_01_invoice.dbf"},
               {"../../etc/x", "______etc_x_invoice.dbf"},
               {"C:\\tmp\\a", "C__tmp_a_invoice.dbf"}};
  for (const auto& c : cases) EXPECT_EQ(NalDbfFileName(QString::fromUtf8(c.inn)), QString::fromUtf8(c.name)) << c.inn;
}

TEST_F(NalCommands, DbfExportReadsBackWithItsSeventeenFields) {
  Pk buyer = source.cards[1005];
  // The odd number separates two rules: the file name gets ___5012, while the INNPOK field must
  // keep ../5012 unchanged.
  buyer.setInn(QStringLiteral("../5012"));
  buyer.setAdress(QStringLiteral("г. Тула, ул. Ленина, 1"));
  source.cards[1005] = buyer;
  Pk org;
  org.setName(QStringLiteral("ООО Лавка"));
  org.setInn(QStringLiteral("7701234567"));
  // Card 101 supplies the seller's name and tax number in INNPOST and NAMEPOST; the buyer's fields
  // come from card 1005.
  source.cards[101] = org;
  // Nine digits on purpose: CODEPROD is 8 characters wide, so the record holds 12345678. The
  // underscores ending the name must not reach the file.
  Prihod_2& t = add(123456789, QStringLiteral("Хлеб ржаной__"), 2, 55.5);
  t.setName6(QStringLiteral("4600001  "));
  t.setPnds(20);
  t.setName4(QStringLiteral("10702070/010124/0000001"));
  t.setName3(QStringLiteral("Россия"));
  add(7, QStringLiteral("Соль"), -1, 10);
  const QString dir = globals().DirBase + QStringLiteral("/EXPORT");
  QDir().mkpath(dir);
  const QString path = ExportDBF_SB(*nk, dir);
  EXPECT_EQ(path, dir + QStringLiteral("/___5012_invoice.dbf"));
  ASSERT_FALSE(boxes.rec.journal.isEmpty());
  EXPECT_EQ(boxes.rec.journal.back().text, QStringLiteral("Экспорт документа завершен."));
  const QJsonObject o = readBack(QStringLiteral("dbf"), path);
  EXPECT_EQ(o[QStringLiteral("lang")].toInt(), 0x65);  // the page of its text
  const QJsonArray f = o[QStringLiteral("fields")].toArray();
  const QStringList expect = {"NUMDOC C 10 0",   "DATADOC D 8 0",  "INNPOST C 20 0",  "NAMEPOST C 80 0",
                              "INNPOK C 20 0",   "NAMEPOK C 80 0", "ADRDOST C 100 0", "NAMEPROD C 50 0",
                              "CODEPROD C 8 0",  "BARCODE C 30 0", "QUANTITY N 15 3", "PRICE N 15 2",
                              "NDS N 6 2",       "SUMMANDS N 15 2", "SUMMA N 15 2",   "GTD C 50 0",
                              "COUNTRY C 50 0"};
  // Stops here on a different count, because the loop below indexes expect by the field's
  // position. The order of the fields is checked along with their type, width and decimals.
  ASSERT_EQ(f.size(), expect.size());
  for (int i = 0; i < f.size(); ++i) {
    const QJsonArray d = f[i].toArray();
    EXPECT_EQ(QStringLiteral("%1 %2 %3 %4")
                  .arg(d[0].toString(), d[1].toString())
                  .arg(d[2].toInt())
                  .arg(d[3].toInt()),
              expect[i]);
  }
  const QJsonArray recs = o[QStringLiteral("records")].toArray();
  ASSERT_EQ(recs.size(), 2);
  const QJsonObject r = recs[0].toObject();
  EXPECT_EQ(r[QStringLiteral("NUMDOC")].toString(), QStringLiteral("5"));
  EXPECT_EQ(r[QStringLiteral("DATADOC")].toString(), QStringLiteral("2024-03-15"));
  EXPECT_EQ(r[QStringLiteral("INNPOST")].toString(), QStringLiteral("7701234567"));
  EXPECT_EQ(r[QStringLiteral("NAMEPOST")].toString(), QStringLiteral("ООО Лавка"));
  EXPECT_EQ(r[QStringLiteral("INNPOK")].toString(), QStringLiteral("../5012"));
  EXPECT_EQ(r[QStringLiteral("NAMEPOK")].toString(), QStringLiteral("Ромашка"));
  EXPECT_EQ(r[QStringLiteral("ADRDOST")].toString(), QStringLiteral("г. Тула, ул. Ленина, 1"));
  EXPECT_EQ(r[QStringLiteral("NAMEPROD")].toString(), QStringLiteral("Хлеб ржаной"));
  EXPECT_EQ(r[QStringLiteral("CODEPROD")].toString(), QStringLiteral("12345678"));
  EXPECT_EQ(r[QStringLiteral("BARCODE")].toString(), QStringLiteral("4600001"));
  EXPECT_DOUBLE_EQ(r[QStringLiteral("QUANTITY")].toDouble(), 2);
  EXPECT_DOUBLE_EQ(r[QStringLiteral("PRICE")].toDouble(), 55.5);
  EXPECT_DOUBLE_EQ(r[QStringLiteral("NDS")].toDouble(), 20);
  // The tax is contained in the sum, not added to it: 2 x 55.5 = 111, and 111 x 20 / 120 = 18.5.
  EXPECT_DOUBLE_EQ(r[QStringLiteral("SUMMANDS")].toDouble(), 18.5);
  EXPECT_DOUBLE_EQ(r[QStringLiteral("SUMMA")].toDouble(), 111);
  EXPECT_EQ(r[QStringLiteral("GTD")].toString(), QStringLiteral("10702070/010124/0000001"));
  EXPECT_EQ(r[QStringLiteral("COUNTRY")].toString(), QStringLiteral("Россия"));
  EXPECT_DOUBLE_EQ(recs[1].toObject()[QStringLiteral("SUMMA")].toDouble(), -10);
}

TEST_F(NalCommands, DbfOfAnEmptyInvoiceHasTheFieldsAndNoRecord) {
  Pk buyer = source.cards[1005];
  buyer.setDopAdres(QStringLiteral("склад покупателя"));
  source.cards[1005] = buyer;
  const QString path = ExportDBF_SB(*nk, globals().DirTemp);
  // The buyer's card has no tax number, so the name is only the suffix. An invoice without lines
  // must still give a readable table with its full structure.
  EXPECT_TRUE(path.endsWith(QStringLiteral("/_invoice.dbf")));
  const QJsonObject o = readBack(QStringLiteral("dbf"), path);
  EXPECT_EQ(o[QStringLiteral("fields")].toArray().size(), 17);
  EXPECT_TRUE(o[QStringLiteral("records")].toArray().isEmpty());
}

// ---- Spreadsheets ----

TEST_F(NalCommands, ExcelExportReadsBackWithTitlesBoldRowsTotalsAndWidths) {
  // Two lines fix the layout checked below: headings in row 6, goods in rows 7 and 8, an empty row
  // 9, totals in row 10. The totals are 2 + 1.5 = 3.500 and 60 + 75 = 135.
  Prihod_2& a = add(4601, QStringLiteral("Хлеб__"), 2, 30);
  a.setName6(QStringLiteral("4600001"));
  add(4602, QStringLiteral("Молоко"), 1.5, 50);
  const QString path = NalExportSheet(*nk, NalSheetKind::BarCode);
  ASSERT_EQ(launched.journal.opened, QStringList{path});
  const QJsonObject o = readBack(QStringLiteral("xlsx"), path);
  EXPECT_EQ(nalCommandsRow(o, 1), QStringList{QStringLiteral("Накладная N 5 от 15.03.24")});
  EXPECT_EQ(nalCommandsRow(o, 2), QStringList{QStringLiteral("Получил Ромашка")});
  EXPECT_EQ(nalCommandsRow(o, 4), QStringList{QStringLiteral("Примечание к оплате")});
  EXPECT_EQ(nalCommandsRow(o, 5), QStringList{QStringLiteral("вторая строка")});
  EXPECT_EQ(nalCommandsRow(o, 6), (QStringList{"NN", "Наименование", "Кол-во", "Цена", "Сумма", "Штрих-код"}));
  const QStringList r7 = nalCommandsRow(o, 7);
  ASSERT_EQ(r7.size(), 6);
  EXPECT_EQ(r7[0], QStringLiteral("1"));
  EXPECT_EQ(r7[1], QStringLiteral("Хлеб"));
  EXPECT_EQ(r7[2].trimmed(), QStringLiteral("2"));
  EXPECT_EQ(r7[4].trimmed(), QStringLiteral("60.00"));
  EXPECT_EQ(r7[5], QStringLiteral("4600001"));
  EXPECT_TRUE(nalCommandsRow(o, 9).isEmpty());
  const QStringList total = nalCommandsRow(o, 10);
  ASSERT_GE(total.size(), 5);
  EXPECT_EQ(total[1], QStringLiteral("Итого"));
  EXPECT_EQ(total[2].trimmed(), QStringLiteral("3.500"));
  EXPECT_EQ(total[4].trimmed(), QStringLiteral("135"));
  // The reader lists bold rows counted from 1: the headings and the totals, and no goods row.
  const QJsonArray bold = o[QStringLiteral("bold")].toArray();
  EXPECT_EQ(bold, (QJsonArray{6, 10}));
  const QJsonObject w = o[QStringLiteral("widths")].toObject();
  EXPECT_NEAR(w[QStringLiteral("A")].toDouble(), 5, 0.8);
  EXPECT_NEAR(w[QStringLiteral("B")].toDouble(), 40, 0.8);
  EXPECT_NEAR(w[QStringLiteral("F")].toDouble(), 20, 0.8);
}

TEST_F(NalCommands, SheetMembersDifferAsTheirMenusSay) {
  namedLists().GrupNames[0].setName(QStringLiteral("Хлебное__"));
  namedLists().GrupNames[1].setName(QStringLiteral("Молочное"));
  // Groups run 1, 2, 1 so that the first one returns after a break. The codes 9, 10 and 2 order
  // differently as text and as numbers.
  for (auto [s, code] : {std::pair{1, "9"}, {2, "10"}, {1, "2"}}) {
    Prihod_2& t = add(4600 + s, QStringLiteral("Товар"), 1, 10);
    t.setS(static_cast<uint8_t>(s));
    t.setName8(QString::fromLatin1(code));
  }
  // By goods groups: a group row each time the group changes.
  office::Workbook g = NalSheet(*nk, NalSheetKind::Groups, {});
  // Rows count from 0 here. Each change of group adds a row of its own, giving group rows 6, 8 and
  // 10 with goods at 7, 9 and 11, then a gap and the totals at 13. The lines are not sorted by
  // group, hence the repeated first name.
  const office::Sheet& gs = g.sheet(0);
  EXPECT_EQ(gs.cell(6, 0).text, QStringLiteral("Хлебное"));
  EXPECT_EQ(gs.cell(8, 0).text, QStringLiteral("Молочное"));
  EXPECT_EQ(gs.cell(10, 0).text, QStringLiteral("Хлебное"));
  EXPECT_EQ(gs.cell(13, 1).text, QStringLiteral("Итого"));
  // By additional codes: compared character by character.
  office::Workbook d = NalSheet(*nk, NalSheetKind::DopCodes, {});
  EXPECT_EQ(d.sheet(0).cell(5, 5).text, QStringLiteral("Дополнительный код"));
  // As text the order is 10, 2, 9; a numeric sort would give 2, 9, 10.
  QStringList codes;
  for (int r = 6; r < 9; ++r) codes << d.sheet(0).cell(r, 5).text;
  EXPECT_EQ(codes, (QStringList{"10", "2", "9"}));
  // With settings: all off gives three columns and the quantity total only.
  office::Workbook off = NalSheet(*nk, NalSheetKind::Special, {false, false, false, false});
  EXPECT_EQ(off.sheet(0).columnCount(), 3);
  EXPECT_EQ(off.sheet(0).cell(10, 2).text.trimmed(), QStringLiteral("3"));
  office::Workbook on = NalSheet(*nk, NalSheetKind::Special, {});
  EXPECT_EQ(on.sheet(0).columnCount(), 10);
  EXPECT_EQ(on.sheet(0).cell(5, 9).text, QStringLiteral("Код у производителя 3"));
}

TEST_F(NalCommands, EmptyInvoiceSheetHasTheTotalsRowWithDashes) {
  office::Workbook b = NalSheet(*nk, NalSheetKind::Plain, {});
  const office::Sheet& s = b.sheet(0);
  // With no goods the headings at index 5 are followed by one empty row and the totals at index 7.
  // Zero totals appear as a dash, not as 0.
  EXPECT_EQ(s.cell(7, 1).text, QStringLiteral("Итого"));
  EXPECT_EQ(s.cell(7, 2).text.trimmed(), QStringLiteral("-"));
  EXPECT_EQ(s.cell(7, 4).text.trimmed(), QStringLiteral("-"));
}

TEST_F(NalCommands, ExportOptionsToggleAndPersist) {
  // An option that was never stored counts as on. ToggleExportSet returns the new state and must
  // leave the other options alone, which the SetCen check shows.
  EXPECT_TRUE(ReadExportSet().SetBarCode);
  EXPECT_FALSE(ToggleExportSet(QStringLiteral("SetBarCode")));
  EXPECT_FALSE(ReadExportSet().SetBarCode);
  EXPECT_TRUE(ReadExportSet().SetCen);
  EXPECT_TRUE(ToggleExportSet(QStringLiteral("SetBarCode")));
}

TEST_F(NalCommands, CalcExportReadsBackWithOdf) {
  add(4601, QStringLiteral("Хлеб"), 2, 30);
  const QString path = NalExportSheet(*nk, NalSheetKind::Calc);
  // One goods line, so the totals stand in row 9: the line in row 7, then an empty row.
  ASSERT_TRUE(path.endsWith(QStringLiteral(".ods"))) << path.toStdString();
  const QJsonObject o = readBack(QStringLiteral("ods"), path);
  EXPECT_EQ(nalCommandsRow(o, 1), QStringList{QStringLiteral("Накладная N 5 от 15.03.24")});
  EXPECT_EQ(nalCommandsRow(o, 6), (QStringList{"NN", "Наименование", "Кол-во", "Цена", "Сумма"}));
  EXPECT_EQ(nalCommandsRow(o, 7).value(1), QStringLiteral("Хлеб"));
  EXPECT_EQ(nalCommandsRow(o, 9).value(1), QStringLiteral("Итого"));
}

// ---- Return text and models ----

TEST_F(NalCommands, ReturnTextAndModelFilesByteForByte) {
  // Quantity 3 is written as -3.000 in the return text but as 3.00 in the model. Trailing
  // underscores and spaces leave the name, and the producer's code loses its outer spaces.
  Prihod_2& a = add(123, QStringLiteral("Хлеб__ "), 3, 15.5);
  a.setName51(QStringLiteral(" P-77 "));
  // Makes this price differ from the 15.50 of the line, so the third field (15.50) and the seventh
  // (17.00) cannot be swapped unnoticed.
  a.setCen(17);
  add(4, QStringLiteral("Соль"), 0.25, 1234.5);
  EXPECT_EQ(NalReturnFileName(*nk), QStringLiteral("Накладная номер 5.txt"));
  EXPECT_EQ(NalReturnText(*nk), cp::toCp1251(QStringLiteral("Хлеб; ;15.50;-3.000;P-77;0;17.00;\r\n"
                                                          "Соль; ;1234.50;-0.250;;0;1234.50;\r\n")));
  EXPECT_EQ(NalModelText(*nk), cp::toCp1251(QStringLiteral("123; 3.00;15.50;Хлеб;\r\n4; 0.25;1234.50;Соль;\r\n")));
  const QString path = globals().DirTemp + QStringLiteral("/ret.txt");
  MenuExpRetP2(*nk, path);
  EXPECT_EQ(readFile(path), NalReturnText(*nk));
  EXPECT_EQ(boxes.rec.journal.back().text, QStringLiteral("Документ успешно сохранен в текстовом файле."));
  // A file that cannot be written has to raise an exception and not end in the success message.
  EXPECT_THROW(MenuExpRetP2(*nk, globals().DirTemp + QStringLiteral("/no/such/dir/x.txt")), std::exception);
  nk->StGBody().FreeAll();
  EXPECT_TRUE(NalModelText(*nk).isEmpty());
}

TEST_F(NalCommands, ModelNamesAndSets) {
  // The extension is compared without regard to case, and any other extension is kept with .txt
  // added after it.
  EXPECT_EQ(NalModelFileName(QStringLiteral("/m/a")), QStringLiteral("/m/a.txt"));
  EXPECT_EQ(NalModelFileName(QStringLiteral("/m/a.TXT")), QStringLiteral("/m/a.TXT"));
  EXPECT_EQ(NalModelFileName(QStringLiteral("/m/a.csv")), QStringLiteral("/m/a.csv.txt"));
  // Anything but a whole number counts as one set: 2,5 gives 1, not 2, while spaces around a
  // number are ignored.
  for (auto [typed, n] : {std::pair{"3", 3}, {"2,5", 1}, {"много", 1}, {"", 1}, {" 4 ", 4}})
    EXPECT_EQ(NalModelSets(QString::fromUtf8(typed)), n) << typed;
  // The folder must exist as soon as its name has been asked for, since the model tests write
  // straight into it.
  EXPECT_TRUE(QDir(NalModelDir()).exists());
  EXPECT_TRUE(NalModelDir().endsWith(QStringLiteral("/Model")));
}

TEST_F(NalCommands, ModelSelectsAcrossBatchesAndNoneRestores) {
  // Batch 4602 stands between the two bread batches, so a search that stopped at the first
  // different goods item would miss a2.
  TBzElem& a1 = batch(4601, 3, 30, 10);
  TBzElem& other = batch(4602, 5, 50, 20);
  TBzElem& a2 = batch(4601, 5, 31, 12);
  a1.KolSel = 1;
  a1.KeySel = true;
  // Written by the model save of another invoice; two lines of one goods add up.
  add(4601, QStringLiteral("Хлеб"), 2, 99);
  add(4601, QStringLiteral("Хлеб"), 1, 99);
  const QString model = NalModelDir() + QStringLiteral("/m.txt");
  SaveAsModel(*nk, model);
  std::vector<double> asked;
  // The shortage callback notes what it was asked and answers 0, meaning none. It must return a
  // double, hence 0.0.
  auto none = [&](const QString&, double nn, double need, double shortage) {
    asked = {nn, need, shortage};
    return 0.0;
  };
  // Each model line is selected on its own. The 2 of the first line raise a1 from 1 to its full 3,
  // so the 1 of the second line goes to a2. The price is the batch's own 31, not the 99 of the
  // model.
  AddAsModel(*nk, model, 1, none);
  EXPECT_TRUE(asked.empty());
  EXPECT_DOUBLE_EQ(a1.KolSel, 3);
  EXPECT_DOUBLE_EQ(a2.KolSel, 1);
  EXPECT_DOUBLE_EQ(a2.CenSel, 31);
  EXPECT_TRUE(a2.KeySel);
  EXPECT_FALSE(other.KeySel);
  // Three more sets need 6 of each line: the second line finds too little.
  a1.KolSel = 1;
  a2.KolSel = 0, a2.KeySel = false, a2.CenSel = 0;
  AddAsModel(*nk, model, 3, none);
  EXPECT_EQ(asked, (std::vector<double>{4601, 3, 2}));
  // The first line (6 of 7 free) stays; the second took the last one and gave it back.
  EXPECT_DOUBLE_EQ(a1.KolSel + a2.KolSel, 7);
  EXPECT_THROW(AddAsModel(*nk, NalModelDir() + QStringLiteral("/missing.txt"), 1, none), std::exception);
}

TEST_F(NalCommands, ModelShortageNoneUndoesOnlyThatLine) {
  TBzElem& a1 = batch(4601, 3, 30, 10);
  TBzElem& a2 = batch(4601, 5, 31, 12);
  a1.KolSel = 1;
  a1.KeySel = true;
  a1.CenSel = 30;
  // Only the first line is usable. The blank lines and the one whose number is not numeric must
  // pass without a question, as a question with any other need would fail the check in the
  // callback.
  const QString model = tempFile(QStringLiteral("m.txt"), "4601; 6.00;1.00;Bread;\r\n\r\n  \r\nxx;1;1;bad;\r\n");
  double answer = 0;
  // Two sets of 6 need 12. Free are 3 - 1 = 2 in a1 and 5 in a2, so 12 - 7 = 5 are short.
  AddAsModel(*nk, model, 2, [&](const QString&, double, double need, double shortage) {
    EXPECT_DOUBLE_EQ(need, 12);
    EXPECT_DOUBLE_EQ(shortage, 5);
    return answer;
  });
  // Undoing brings back the state before this line, not an empty one: a1 keeps its earlier 1 and
  // its mark, and a2 loses quantity, mark and price.
  EXPECT_DOUBLE_EQ(a1.KolSel, 1);
  EXPECT_TRUE(a1.KeySel);
  EXPECT_DOUBLE_EQ(a2.KolSel, 0);
  EXPECT_FALSE(a2.KeySel);
  EXPECT_DOUBLE_EQ(a2.CenSel, 0);
  // Any other answer keeps what was found.
  answer = -1;
  AddAsModel(*nk, model, 2, [&](const QString&, double, double, double) { return answer; });
  EXPECT_DOUBLE_EQ(a1.KolSel, 3);
  EXPECT_DOUBLE_EQ(a2.KolSel, 5);
}

TEST_F(NalCommands, ReturnFileSelectsNegativeQuantitiesOnEveryBatch) {
  TBzElem& a1 = batch(4601, 3, 30, 10, 2);
  TBzElem& a2 = batch(4601, 5, 31, 12, 4);
  TBzElem& b = batch(4602, 5, 50, 20);
  // As the return export writes it, with goods numbers in field 5 and a discount.
  add(4601, QStringLiteral("Хлеб"), 3, 40);
  // The fifth field is the goods number when the file is read back. Bread was added without a
  // producer's code, so its exported line has that field empty and selects nothing.
  QByteArray text = NalReturnText(*nk);
  text += cp::toCp1251(QStringLiteral("Молоко; ;50.00;2;4602;10;50.00;\r\nНет кода; ;1;1;abc;0;\r\n"));
  const QString path = tempFile(QStringLiteral("Возврат.txt"), text);
  // Goods numbers of the return text are the producer's codes 2: here none, so
  // nothing is found and no question comes.
  EXPECT_FALSE(MenuRetTxt(*nk, tempFile(QStringLiteral("e.txt"), "a; ;1;1;;0;\r\n"), nullptr));
  QString question;
  // The question comes only after something in the file was matched, and it names the file without
  // its folder.
  EXPECT_TRUE(MenuRetTxt(*nk, path, [&](const QString& q) {
    question = q;
    return true;
  }));
  EXPECT_EQ(question, QStringLiteral("Возврат Возврат.txt найден. Продолжить заполнение ?"));
  EXPECT_FALSE(a1.KeySel);  // the first line had no producer's code
  EXPECT_DOUBLE_EQ(b.KolSel, 2);
  // The sixth field is a discount in percent: 50 less 10 % is 45.
  EXPECT_DOUBLE_EQ(b.CenSel, 45);
  EXPECT_TRUE(b.KeySel);
  (void)a2;
  // A return of bread by its number.
  const QString ret = tempFile(QStringLiteral("r2.txt"), cp::toCp1251(QStringLiteral("Хлеб; ;40.00;-3.000;4601;0;40;\r\n")));
  EXPECT_TRUE(MenuRetTxt(*nk, ret, [](const QString&) { return true; }));
  // The quantity is not shared out: both batches of the goods item get the full -3, at the file's
  // price and each with its own section.
  EXPECT_DOUBLE_EQ(a1.KolSel, -3);
  EXPECT_DOUBLE_EQ(a2.KolSel, -3);
  EXPECT_DOUBLE_EQ(a2.CenSel, 40);
  EXPECT_EQ(a1.SekSel, 2);
  EXPECT_EQ(a2.SekSel, 4);
  // No to the question changes nothing.
  a1.KolSel = 0;
  EXPECT_FALSE(MenuRetTxt(*nk, ret, [](const QString&) { return false; }));
  EXPECT_DOUBLE_EQ(a1.KolSel, 0);
}

TEST_F(NalCommands, MergingMovesTheStockIntoTheDearestBatch) {
  // Trace for 4601: a2 and a3 share the highest purchase price 12, and a2 comes first, so it
  // receives. The others are selected with their whole stock, 3 and 2, and a2 with -(3 + 2) = -5,
  // so the selected total is zero. All three take a2's selling price 31.
  TBzElem& a1 = batch(4601, 3, 30, 10);
  TBzElem& a2 = batch(4601, 5, 31, 12);
  TBzElem& a3 = batch(4601, 2, 29, 12);
  TBzElem& single = batch(4602, 5, 50, 20);
  TBzElem& s1 = batch(4603, 4, 70, 40);
  TBzElem& s2 = batch(4603, 6, 71, 30);
  a1.Box1Sel = 2;
  s1.KeySel = true;  // selected before: not a start, yet in the later group
  s1.KolSel = 1;
  MenuDadez(*nk);
  EXPECT_DOUBLE_EQ(a1.KolSel, 3);
  EXPECT_DOUBLE_EQ(a3.KolSel, 2);
  EXPECT_DOUBLE_EQ(a2.KolSel, -5);  // the first of the dearest batches
  for (TBzElem* e : {&a1, &a2, &a3}) {
    EXPECT_TRUE(e->KeySel);
    EXPECT_DOUBLE_EQ(e->CenSel, 31);
    EXPECT_EQ(e->Box1Sel, 0);
  }
  // A goods item with a single batch has nothing to merge with and must stay unselected.
  EXPECT_FALSE(single.KeySel);
  // The group of 4603 starts at s2 and holds only s2: s1 lies before it.
  EXPECT_DOUBLE_EQ(s1.KolSel, 1);
  EXPECT_FALSE(s2.KeySel);
}

// ---- Price tags, certificates, covers ----

TEST_F(NalCommands, PriceTagListAppendsAndReplaces) {
  for (int i = 1; i <= 3; ++i) {
    Prihod_2& t = add(100 + i, QStringLiteral("Товар %1").arg(i), 1, 10 * i);
    t.setCz(5 * i);
    t.setS(static_cast<uint8_t>(i));
    t.setName6(QStringLiteral("460%1").arg(i));
  }
  TNaklPrint& pr = NaklPrint(*nk);
  // Called twice to show that this command adds to the list: 3 + 3 records of 654 bytes. The print
  // command below starts the list anew and leaves 3.
  pr.MenuInsCenAllClick();
  pr.MenuInsCenAllClick();
  QJsonObject o = readBack(QStringLiteral("lcen"), fileTable().lcen.path);
  EXPECT_EQ(o[QStringLiteral("size")].toInt(), 6 * 654);
  pr.MenuPrintCenAllClick();
  o = readBack(QStringLiteral("lcen"), fileTable().lcen.path);
  const QJsonArray r = o[QStringLiteral("records")].toArray();
  ASSERT_EQ(r.size(), 3);
  const QJsonObject t2 = r[1].toObject();
  EXPECT_EQ(t2[QStringLiteral("Name")].toString(), QStringLiteral("Товар 2"));
  EXPECT_DOUBLE_EQ(t2[QStringLiteral("NN")].toDouble(), 102);
  EXPECT_DOUBLE_EQ(t2[QStringLiteral("Cen")].toDouble(), 20);
  EXPECT_DOUBLE_EQ(t2[QStringLiteral("Nal")].toDouble(), 20);
  EXPECT_DOUBLE_EQ(t2[QStringLiteral("ZCen")].toDouble(), 10);
  EXPECT_EQ(t2[QStringLiteral("Gr")].toInt(), 2);
  EXPECT_EQ(t2[QStringLiteral("BarCode")].toString(), QStringLiteral("4602"));
  EXPECT_NEAR(t2[QStringLiteral("ACen2_7")].toDouble(), 20, 1e-9);
}

// Adds a PDF printer that writes into the test's own folder together with a journal of its jobs,
// so printing can be checked by title, copies, orientation and page count. It also prepares the
// picture folder Sert with a subfolder b.
class NalPrints : public NalCommands {
 protected:
  QTemporaryDir pdf;
  void SetUp() override {
    NalCommands::SetUp();
    // The PDF folder is set and the printer list refreshed before the printer is chosen by name.
    // TearDown withdraws the folder again, because the current printer is shared by all tests
    // while the folder is removed with the fixture.
    printer::currentPrinter().setPdfFolder(pdf.path());
    printer::currentPrinter().refresh();
    ASSERT_TRUE(printer::currentPrinter().setPrinterName(QStringLiteral("PDF")));
    QDir().mkpath(globals().DirBase + QStringLiteral("/Sert/b"));
  }
  void TearDown() override {
    printer::currentPrinter().setPdfFolder({});
    printer::currentPrinter().refresh();
    globals().WAlbom = globals().HAlbom = 0;
    NalCommands::TearDown();
  }
  void picture(const QString& rel, const char* format = "BMP") {
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(globals().DirBase + QStringLiteral("/Sert/") + rel, format));
  }
  // Lists each job since the start of the test, so the expected counts grow with every successful
  // print.
  std::vector<QJsonObject> jobs() const { return printer::readPdfJournal(pdf.path()); }
  // Counts pages with the external pdfinfo program. If its output has no page line the result is
  // -1, which matches no expected count.
  static int pdfPages(const QString& file) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {file});
    p.waitForFinished(30000);
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
  }
};

TEST_F(NalPrints, CertificatesPrintEachPictureOnceOnAPage) {
  picture(QStringLiteral("a.bmp"));
  picture(QStringLiteral("b/1.bmp"));
  picture(QStringLiteral("b/2.bmp"));
  // An entry may be a picture or a folder standing for the pictures in it. The three lines come to
  // a.bmp, b/1.bmp and b/2.bmp: repeats count once, and the absent file and the path leading out
  // of the folder add nothing.
  add(1, QStringLiteral("Один"), 1, 1).setName_fs(QStringLiteral("a.bmp;b"));
  add(2, QStringLiteral("Два"), 1, 1).setName_fs(QStringLiteral("b;нет.bmp;a.bmp"));
  add(3, QStringLiteral("Три"), 1, 1).setName_fs(QStringLiteral("../../x.bmp"));
  EXPECT_EQ(NalSertFiles(*nk).size(), 3);
  // Queued for the first call only. Answering No returns 0 and leaves no job; the second call
  // prints all three pictures as pages of one job.
  boxes.rec.queueAnswer(MsgResult::No);
  EXPECT_EQ(MenuPrintSert(*nk), 0);
  EXPECT_TRUE(jobs().empty());
  EXPECT_EQ(MenuPrintSert(*nk), 3);
  const auto j = jobs();
  ASSERT_EQ(j.size(), 1u);
  EXPECT_EQ(j[0][QStringLiteral("title")].toString(), QStringLiteral("Лисмар : печать сертификатов."));
  EXPECT_EQ(pdfPages(j[0][QStringLiteral("file")].toString()), 3);
}

TEST_F(NalPrints, CoversTakeTheQuantityAsCopiesAndTheirSizeFromTheSettings) {
  picture(QStringLiteral("c.jpg"), "JPG");
  // The fraction is cut off, not rounded: 2.6 gives 2 copies. A returned quantity stays -2 in the
  // list but prints as 2. Unlike the certificates, the same picture on two lines is printed for
  // each, as a separate job.
  add(1, QStringLiteral("Один"), 2.6, 1).setName_fs(QStringLiteral("c.jpg;b"));
  add(2, QStringLiteral("Два"), -2, 1).setName_fs(QStringLiteral("c.jpg"));
  const auto covers = NalCoverFiles(*nk);
  ASSERT_EQ(covers.size(), 2u);  // the folder b is no cover
  EXPECT_EQ(covers[0].copies, 2);
  EXPECT_EQ(covers[1].copies, -2);
  EXPECT_EQ(MenuPrintSert2(*nk), 2);
  const auto j = jobs();
  ASSERT_EQ(j.size(), 2u);
  EXPECT_EQ(j[0][QStringLiteral("copies")].toInt(), 2);
  EXPECT_EQ(j[1][QStringLiteral("copies")].toInt(), 2);
  EXPECT_EQ(j[1][QStringLiteral("title")].toString(), QStringLiteral("Лисмар : печать обложек."));
  globals().WAlbom = 100;
  globals().HAlbom = 0;
  // A width of 100 is in millimetres: 100 / 25.4 x 600 = 2362. A height of 0 means the picture's
  // own size, carried from 96 to 600 dots per inch: 20 x 600 / 96 = 125.
  EXPECT_EQ(NalCoverSize({40, 20}, 600, 600, 96, 96), QSize(2362, 125));
}

// The print-form view's button prints a report form's prepared pages, and
// each file of a package of forms with its own font size and orientation.
TEST_F(NalPrints, ThePrintButtonPrintsReportAndPackageForms) {
  add(1, QStringLiteral("Один"), 1, 1);
  int marked = 0;
  nk->setPrintFlag = [&] { ++marked; };
  TNaklPrint& pr = NaklPrint(*nk);
  pr.FDocType = 3;
  pr.BlankReport = std::make_shared<report::Report>();
  prepareTable(*pr.BlankReport, 3);
  EXPECT_TRUE(nk->ButPrintBlankClick());
  ASSERT_EQ(jobs().size(), 1u);
  EXPECT_EQ(marked, 1);

  pr.BlankReport.reset();
  pr.FDocType = 4;
  const QString a = tempFile(QStringLiteral("a.txt"), "first\r\n"), b = tempFile(QStringLiteral("b.txt"), "second\r\n");
  // ListPD and ListPDParam go by the same index, so the absent middle file must be skipped
  // together with its parameters. Otherwise the last file would be printed with the settings of
  // the one before it.
  pr.ListPD = {a, globals().DirTemp + QStringLiteral("/missing.txt"), b};
  pr.ListPDParam = {TRecPrintParam::CreateNew(10, QStringLiteral("L")), TRecPrintParam::CreateNew(10, QStringLiteral("P")),
                    TRecPrintParam::CreateNew(12, QStringLiteral("P"))};
  EXPECT_TRUE(nk->ButPrintBlankClick());
  const auto j = jobs();
  // One job from the report and two from the package. The mark count rises only to 2, because it
  // is set once per click and not once per file.
  ASSERT_EQ(j.size(), 3u);
  EXPECT_EQ(j[1][QStringLiteral("orientation")].toString(), QStringLiteral("landscape"));
  EXPECT_EQ(j[2][QStringLiteral("orientation")].toString(), QStringLiteral("portrait"));
  EXPECT_EQ(marked, 2);

  // Without a hook of its own the stored invoice gets the printed mark.
  nk->setPrintFlag = nullptr;
  globals().PrintFlag = true;
  nk->zn.setF1(true);
  nk->zn.setF2(true);
  // The mark is written to the invoice table, so the invoice must be stored there with the same
  // header before the button is pressed.
  appendStoredInvoice(nk->zn, {line(1, QStringLiteral("Один"), 1, 1)});
  EXPECT_TRUE(nk->ButPrintBlankClick());
  {
    // The inner block ends the file object's life right after the check, before the next print.
    TypedFile<Naklad_1> hz(fileTable().nz_a);
    hz.open();
    EXPECT_TRUE(hz.read(hz.count() - 1).fprint());
  }
  EXPECT_EQ(jobs().size(), 5u);
  globals().PrintFlag = false;

  // An accepted order under the card server prints only an order blank.
  globals().DiscountServer = QStringLiteral("srv");
  nk->zn.setF4(true);
  pr.FSourceBlank = QStringLiteral("nakl.blank");
  EXPECT_FALSE(nk->ButPrintBlankClick());
  EXPECT_EQ(jobs().size(), 5u);
  EXPECT_EQ(marked, 2);
  globals().DiscountServer.clear();
}

// ---- Purchase information ----

TEST_F(NalCommands, PurchaseInformationTakesTheLatestReceiptNotAfterTheInvoice) {
  Prihod_2& bread = add(4601, QStringLiteral("Хлеб"), 2, 30);
  // A receipt counts only if its purchase price equals the line's: 20 matches, while milk at 33
  // finds just a receipt at 30 and gets an empty row.
  bread.setCz(20);
  Prihod_2& milk = add(4602, QStringLiteral("Молоко"), 1, 50);
  milk.setCz(33);  // no receipt at this price
  const FileTable& ft = fileTable();
  Prihod_2 r = line(4601, QStringLiteral("Хлеб"), 10, 0);
  r.setCz(20);
  Prihod_2 m = line(4602, QStringLiteral("Молоко"), 10, 0);
  m.setCz(30);
  appendDoc(ft.pz_a.path, ft.pt_a.path, receiptHead(11, 10, 3, 24, 1501), {r, m});
  // Every receipt after the first carries 7 instead of 10, so the quantity also shows which one
  // was taken. Number 11 of 10.03 wins: number 10 is older although it stands later in the file,
  // and the others are excluded by date, posting or number 0.
  r.setKol(7);
  appendDoc(ft.pz_a.path, ft.pt_a.path, receiptHead(10, 1, 3, 24, 1501), {r});   // earlier, later in the file
  appendDoc(ft.pz_a.path, ft.pt_a.path, receiptHead(12, 16, 3, 24, 1501), {r});  // after the invoice
  appendDoc(ft.pz_a.path, ft.pt_a.path, receiptHead(13, 12, 3, 24, 1501, false), {r});  // not posted
  appendDoc(ft.pz_a.path, ft.pt_a.path, receiptHead(0, 13, 3, 24, 1501), {r});          // number 0
  const auto rows = NalZakupRows(*nk);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].DocNom, 11);
  EXPECT_DOUBLE_EQ(rows[0].KolZ, 10);
  EXPECT_EQ(rows[0].PostKod, 1501);
  EXPECT_EQ(rows[1].DocNom, 0);
  EXPECT_DOUBLE_EQ(rows[1].KolZ, 0);
  const QStringList text = NalZakupText(rows);
  // The name is padded to 50 characters and the supplier's, with its leading space, to 26. A line
  // without a receipt ends after its price, with a dash for the received quantity.
  EXPECT_EQ(text[0], QStringLiteral("Хлеб").leftJustified(50) + QStringLiteral("           2          10       20.00") +
                         QStringLiteral(" Поставщик").leftJustified(26) + QStringLiteral(" 1501 10.03.24     11"));
  EXPECT_EQ(text[1], QStringLiteral("Молоко").leftJustified(50) + QStringLiteral("           1          -        33.00"));
  // Yes gives the path of the written text, each row ending in CR LF including the last; No gives
  // an empty path.
  boxes.rec.queueAnswer(MsgResult::Yes);
  const QString path = MenuInfoZak(*nk);
  ASSERT_FALSE(path.isEmpty());
  EXPECT_EQ(readFile(path), cp::toCp1251(text.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
  boxes.rec.queueAnswer(MsgResult::No);
  EXPECT_TRUE(MenuInfoZak(*nk).isEmpty());
}

}  // namespace
}  // namespace lmw::test
