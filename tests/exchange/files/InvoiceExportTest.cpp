// The invoice on screen written as files, each read back by another
// program: the DBF layouts and the DQV table by dbfread, the text files by
// Python's csv module, the EDI document by xmllint against a schema and by
// Python, the Kanta packet under its windows-1251 declaration, the QR print
// through a PDF by zbarimg.
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QApplication>
#include <QGuiApplication>
#include <QTimer>

#include "InvoiceFixture.h"
#include "base/text/CodePage.h"
#include "base/text/TextConv.h"
#include "common/office/DbfReadBack.h"
#include "docs/invoices/NaklFillOps.h"
#include "exchange/files/invoice/InvoiceExports.h"
#include "exchange/files/invoice/InvoiceQr.h"
#include "exchange/files/invoice/InvoiceTexts.h"
#include "exchange/files/ui/InvoiceFilesUi.h"
#include "platform/report/Report.h"

namespace lmw::test {

// Drives the export operations by name and judges them by their output. A test sets up the client
// card and the invoice lines, queues the file dialog's answer in files.rec, runs the operation on
// nk, then reads the message left in boxes.rec and the files left in the out folder. The helpers
// turn those files into JSON through outside readers, so a writer is not checked by its own
// reading code.
class InvoiceExport : public InvoiceEnv {
 protected:
  // The base environment comes up first, then the file operations are installed, so that
  // RunNaklExchangeOp can be called with their names in the tests.
  void SetUp() override {
    InvoiceEnv::SetUp();
    exchange::InstallInvoiceFileOps();
  }
  // Runs a menu operation as the invoice's export menu does, the folder
  // chosen by naming a file in it.
  void run(const char* op, const QString& folder = QString()) {
    // The answer is queued before the operation asks for it. The name "nil" is a placeholder: the
    // exports called through here take the folder from it and make up their own file names.
    files.rec.queueFile((folder.isEmpty() ? out : folder) + QStringLiteral("/nil"));
    RunNaklExchangeOp(*nk, QString::fromLatin1(op), false);
  }
  // An empty journal gives an empty string, because last() on an empty list is not allowed. The
  // journal keeps earlier messages, so a test that needs to see a new one clears it first.
  QString lastMessage() const { return boxes.rec.journal.isEmpty() ? QString() : boxes.rec.journal.last().text; }
  // Parses a delimited file with the Python script and returns an array of rows, each an array of
  // strings. The separator goes over as the script's own argument, such as ";" or the word "TAB".
  QJsonArray rows(const QString& file, const char* delim, const char* enc = "cp1251") {
    return QJsonDocument::fromJson(python(QStringLiteral("invread.py"),
                                          {QStringLiteral("csv"), file, QLatin1String(delim), QLatin1String(enc)}))
        .array();
  }
  // An index past the end gives an empty string and no failure, so comparing a cell with an empty
  // string does not prove that the cell exists.
  static QString cell(const QJsonArray& a, int r, int c) { return a[r].toArray()[c].toString(); }
  // The cells arrive as text whatever the column's type, hence the conversion. Text that is not a
  // number, a blank included, comes out as 0.
  static double num(const QJsonObject& dbf, int r, int c) {
    return dbf[QStringLiteral("records")].toArray()[r].toArray()[c].toString().toDouble();
  }
  static QString str(const QJsonObject& dbf, int r, int c) {
    return dbf[QStringLiteral("records")].toArray()[r].toArray()[c].toString();
  }
  // Finds a column by name, so the tests do not depend on the order of the columns. An entry of
  // "fields" starts with the name, then the type and the length.
  static int field(const QJsonObject& dbf, const char* name) {
    const QJsonArray f = dbf[QStringLiteral("fields")].toArray();
    for (int i = 0; i < f.size(); ++i)
      if (f[i].toArray()[0].toString() == QLatin1String(name)) return i;
    // The failure is recorded without stopping the test; the 0 returned keeps the caller's index
    // within the row.
    ADD_FAILURE() << "no field " << name;
    return 0;
  }
  // Runs a program and returns its output read as UTF-8. Without rc a non-zero exit code fails the
  // test and shows the program's error text; with rc the caller judges the code.
  QString tool(const QString& program, const QStringList& args, int* rc = nullptr) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    if (rc) *rc = p.exitCode();
    else
      EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << ": " << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
  }
};
// Every test of this fixture runs twice, once for each value of the parameter, and modeName gives
// the two runs their names.
INSTANTIATE_TEST_SUITE_P(Modes, InvoiceExport, ::testing::Values(false, true), modeName);

TEST_P(InvoiceExport, DbfLayoutsOneAndTwoRoundDifferently) {
  updateClient(1001, [](Pk& c) {
    c.setUID(QStringLiteral("123456789"));
    c.setPrim3(QStringLiteral("Договор 7 от 01.01.24"));
  });
  // The fraction tells cutting from rounding: 1017.7 must go out as 1017, not 1018. The
  // underscores at the end of the name must be gone in the NMK table.
  line(1017.7, QStringLiteral("Молоко___"), 3, 100, 18).tl.setName3(QStringLiteral("Россия"));
  // A tax invoice number different from the invoice's own 1234 shows which of the two a column
  // takes: in layout 1 TTN_NO is 1234 and NSF is 77, in layout 2 TTN_NO is 77 as well.
  nk->zn.setDop_sf_n(77);
  run("ExportToDBF1");
  EXPECT_EQ(lastMessage(), QStringLiteral("Экспорт документа завершен."));
  // The names come from the date and the number: 40131 is the last digit of 2024, then month 01
  // and day 31, and the extension is the last three digits of 1234. A short number is filled with
  // zeros, as the .005 of invoice 5 shows in the next test.
  for (const char* f : {"TTN40131.234", "NSF40131.234", "NMK40131.234", "SBC40131.234"})
    EXPECT_TRUE(QFile::exists(out + QLatin1Char('/') + QLatin1String(f))) << f;
  const QJsonObject ttn = ReadWithDbfread(out + QStringLiteral("/TTN40131.234"), QString());
  EXPECT_EQ(ttn[QStringLiteral("language")].toInt(), 0x26);  // OEM in layout 1
  // The nine-digit identifier 123456789 is expected as its first six digits.
  EXPECT_EQ(num(ttn, 0, field(ttn, "KOD_PUBLIC")), 123456);
  EXPECT_EQ(str(ttn, 0, field(ttn, "OBJ_CODE")), QStringLiteral("1001"));
  EXPECT_EQ(str(ttn, 0, field(ttn, "N_DOG_P")), QStringLiteral("Договор 7 от 01.01.24"));
  EXPECT_EQ(str(ttn, 0, field(ttn, "TTN_NO")), QStringLiteral("1234"));
  EXPECT_EQ(str(ttn, 0, field(ttn, "TTN_DATE")), QStringLiteral("2024-01-31"));
  EXPECT_EQ(num(ttn, 0, field(ttn, "SUPPTNP_ID")), 1017);
  EXPECT_EQ(num(ttn, 0, field(ttn, "ZEN_PP")), 84.75);
  EXPECT_EQ(str(ttn, 0, field(ttn, "PRODCNTRY")), QStringLiteral("Россия"));
  // Read before layout 2 runs, since that export writes a file of the same name into the same
  // folder.
  const QJsonObject nsf1 = ReadWithDbfread(out + QStringLiteral("/NSF40131.234"), QString());
  EXPECT_EQ(nsf1[QStringLiteral("language")].toInt(), 0x65);  // the page of its text
  EXPECT_EQ(str(nsf1, 0, field(nsf1, "NSF")), QStringLiteral("77"));
  EXPECT_EQ(num(nsf1, 0, field(nsf1, "SINCCLR")), 254.24);
  EXPECT_EQ(num(nsf1, 0, field(nsf1, "SINCNDS")), 45.76);
  EXPECT_EQ(num(nsf1, 0, field(nsf1, "NDSRATE")), 18);
  const QJsonObject nmk = ReadWithDbfread(out + QStringLiteral("/NMK40131.234"), QString());
  EXPECT_EQ(str(nmk, 0, field(nmk, "TOVAR_NAME")), QStringLiteral("Молоко"));
  // The invoice is unchanged between the two exports, so any difference in the figures comes from
  // the layout.
  run("ExportToDBF2");
  const QJsonObject ttn2 = ReadWithDbfread(out + QStringLiteral("/TTN40131.234"), QString());
  EXPECT_EQ(ttn2[QStringLiteral("language")].toInt(), 0x65);
  EXPECT_EQ(str(ttn2, 0, field(ttn2, "TTN_NO")), QStringLiteral("77"));
  const QJsonObject nsf2 = ReadWithDbfread(out + QStringLiteral("/NSF40131.234"), QString());
  EXPECT_EQ(num(nsf2, 0, field(nsf2, "ZEN_PCH")), 84.75);
  EXPECT_EQ(num(nsf2, 0, field(nsf2, "SINCCLR")), 254.25);
  EXPECT_EQ(num(nsf2, 0, field(nsf2, "SINCNDS")), 45.77);
  // The folder is remembered for the next export.
  EXPECT_EQ(WorkstationIni().readString(QStringLiteral("Dirs"), QStringLiteral("DirDBD"), QString()), out);
}

// The two layouts share their expectations, so one body checks both, under two default rates: four
// exports, one over the other in the same files.
TEST_P(InvoiceExport, DbfLayoutsThreeAndFour) {
  // No external identifier: a blank KOD_PUBLIC.
  updateClient(1001, [](Pk& c) { c.setUID(QString()); });
  // Fourteen digits, one more than BAR_CODE is expected to hold: 46000000000019 is cut to
  // 4600000000001.
  line(1017, QStringLiteral("Сок"), 2, 120, 0).tl.setName6(QStringLiteral("46000000000019"));
  nk->zn.setN(5);
  // A 0 % line goes out at 0 %, whatever the workstation's default rate:
  // the price is all net, no VAT split out of it.
  for (double def : {0.0, 10.0})
  for (const char* op : {"ExportToDBF3", "ExportToDBF4"}) {
    // Set before the export, because the point is that this default must not replace the line's
    // own rate of 0. At 10 % a price of 120 would give 109.09 net instead of 120.
    globals().DefNDS = def;
    run(op);
    EXPECT_EQ(lastMessage(), QStringLiteral("Экспорт документа завершен.")) << op;
    // Layout 1 writes an SBC table beside the others; these two layouts must not.
    EXPECT_FALSE(QFile::exists(out + QStringLiteral("/SBC40131.005")));
    const QJsonObject nsf = ReadWithDbfread(out + QStringLiteral("/NSF40131.005"), QString());
    EXPECT_EQ(num(nsf, 0, field(nsf, "NDSRATE")), 0) << op << def;
    EXPECT_EQ(num(nsf, 0, field(nsf, "ZEN_PCH")), 120) << op << def;
    EXPECT_EQ(num(nsf, 0, field(nsf, "SINCCLR")), 240) << op << def;
    EXPECT_EQ(num(nsf, 0, field(nsf, "SINCNDS")), 0) << op << def;
    // No tax invoice number is set in this test, so the invoice's own number 5 stands in its
    // column.
    EXPECT_EQ(str(nsf, 0, field(nsf, "NSF")), QStringLiteral("5"));
    const QJsonArray f = nsf[QStringLiteral("fields")].toArray();
    // The supplier's code is a character column 38 wide here, so its declared type and length are
    // checked, not just a value.
    EXPECT_EQ(f[field(nsf, "SUPPTNP_ID")].toArray()[1].toString(), QStringLiteral("C"));
    EXPECT_EQ(f[field(nsf, "SUPPTNP_ID")].toArray()[2].toInt(), 38);
    const QJsonObject nmk = ReadWithDbfread(out + QStringLiteral("/NMK40131.005"), QString());
    EXPECT_EQ(str(nmk, 0, field(nmk, "BAR_CODE")), QStringLiteral("4600000000001"));
    EXPECT_EQ(nmk[QStringLiteral("fields")].toArray().size(), 10);
    EXPECT_EQ(str(nmk, 0, field(nmk, "KOD_PUBLIC")), QString());
  }
}

// KOD_PUBLIC is numeric in the table, so letters in the identifier must end the export with a
// message and without the NSF file, not with a wrong number.
TEST_P(InvoiceExport, DbfStopsOnAnIdentifierWithLetters) {
  updateClient(1001, [](Pk& c) { c.setUID(QStringLiteral("AB1234")); });
  line(1017, QStringLiteral("Сок"), 2, 120);
  run("ExportToDBF1");
  EXPECT_TRUE(lastMessage().contains(QStringLiteral("Ошибка данных"))) << lastMessage().toStdString();
  EXPECT_FALSE(QFile::exists(out + QStringLiteral("/NSF40131.234")));
  // Cancelled: nothing written, nothing said.
  boxes.rec.clear();
  // Calls the operation directly, since run() would queue a file name as the dialog's answer. The
  // journal was cleared above, so the empty journal checked below speaks for this export alone.
  files.rec.queueCancel();
  RunNaklExchangeOp(*nk, QStringLiteral("ExportToDBF2"), false);
  EXPECT_TRUE(boxes.rec.journal.isEmpty());
}

TEST_P(InvoiceExport, DqvTable) {
  globals().DefNDS = 18;
  // The name is ten characters longer than its column takes: 130 go in and 120 are expected back.
  // The country loses its underscores.
  line(1017, QString(130, QChar(0x0416)), 2.5, 120, 0).tl.setName3(QStringLiteral("Италия__"));
  line(1018, QStringLiteral("Вода"), 1, 50, 10);
  run("ExportToDQV");
  const QJsonObject t = ReadWithDbfread(out + QStringLiteral("/1234.dbf"), QString());
  EXPECT_EQ(str(t, 0, 0), QString(120, QChar(0x0416)));
  EXPECT_EQ(str(t, 0, 1), QStringLiteral("Италия"));
  EXPECT_EQ(num(t, 0, 2), 2.5);
  // Each line's own rate: 0 stays 0 with a default of 18.
  EXPECT_EQ(num(t, 0, 4), 0);
  EXPECT_EQ(num(t, 1, 4), 10);
  EXPECT_EQ(str(t, 0, 6), QStringLiteral("Италия"));
  // The quantity right-aligned with two decimals.
  const QByteArray raw = readFile(out + QStringLiteral("/1234.dbf"));
  // The reader returns a number and hides how it was padded, so the alignment is looked for in the
  // raw bytes: eight blanks before 2.50.
  EXPECT_TRUE(raw.contains(QByteArray("        2.50"))) << raw.toStdString();
  globals().DefNDS = 0;
  // The same file is written again with a default of 0, and the line's rate must still read 0: the
  // default has no say either way.
  run("ExportToDQV");
  EXPECT_EQ(num(ReadWithDbfread(out + QStringLiteral("/1234.dbf"), QString()), 0, 4), 0);
}

TEST_P(InvoiceExport, TextFile) {
  // Three decimals for quantities, hence the 2.000 and 1.000 expected below.
  globals().DigitsKol = 3;
  TNkElem& e = line(1017, QStringLiteral("Молоко__"), 2, 52.5);
  e.tl.setCen(40);
  line(1018, QStringLiteral("Соль;йодированная"), 1, 10);
  // This export uses the very file chosen in the dialog, so the full name is queued here and run()
  // with its placeholder name is not used.
  files.rec.queueFile(out + QStringLiteral("/inv.txt"));
  RunNaklExchangeOp(*nk, QStringLiteral("ExportToTxt"), false);
  // The name the dialog was opened with, built from the invoice number; the answer queued above
  // replaces it.
  EXPECT_TRUE(files.rec.journal.last().start.endsWith(QStringLiteral("Накладная номер 1234.txt")));
  EXPECT_EQ(lastMessage(), QStringLiteral("Документ успешно сохранен в текстовом файле."));
  // Each line ends with a separator, so the reader sees eight fields, the last one empty.
  const QJsonArray r = rows(out + QStringLiteral("/inv.txt"), ";");
  ASSERT_EQ(r.size(), 2);
  EXPECT_EQ(QString::fromUtf8(QJsonDocument(r[0].toArray()).toJson(QJsonDocument::Compact)),
            QStringLiteral("[\"Молоко\",\" \",\"52.50\",\"2.000\",\"1017\",\"0\",\"40.00\",\"\"]"));
  // The ";" inside the name does not split the line: the same eight fields.
  EXPECT_EQ(QString::fromUtf8(QJsonDocument(r[1].toArray()).toJson(QJsonDocument::Compact)),
            QStringLiteral("[\"Соль йодированная\",\" \",\"10.00\",\"1.000\",\"1018\",\"0\",\"0.00\",\"\"]"));
  // The csv reader hides separators and line ends, so the first record is also compared as text.
  // Its 36 characters run up to and including the CR LF.
  EXPECT_EQ(cp::fromCp1251(readFile(out + QStringLiteral("/inv.txt"))).left(36),
            QStringLiteral("Молоко; ;52.50;2.000;1017;0;40.00;\r\n"));
}

TEST_P(InvoiceExport, TorizelFile) {
  // No rate is given here, and the line comes out at 20.00. The VAT is taken out of the total: 3 *
  // 1.5 = 4.50, and 4.50 * 20 / 120 = 0.75. The blanks around the barcode must go, while the price
  // is padded to five places.
  line(1017, QStringLiteral("Молоко"), 3, 1.5).tl.setName6(QStringLiteral(" 4600001 "));
  line(1018, QStringLiteral("Хлеб"), 1, 30, 10);
  line(1019, QStringLiteral("Соль"), 2, 12);
  run("ExportToTorizel");
  const QJsonArray r = rows(out + QStringLiteral("/1234.tsv"), "TAB");
  // A row of column names and three lines. The next test's file has a header record of the invoice
  // in that place.
  ASSERT_EQ(r.size(), 4);
  EXPECT_EQ(r[0].toArray().size(), 17);
  EXPECT_EQ(cell(r, 0, 0), QStringLiteral("numdoc"));
  EXPECT_EQ(cell(r, 1, 1), QStringLiteral("31.01.24"));
  EXPECT_EQ(cell(r, 1, 2), QStringLiteral("7700000001"));
  EXPECT_EQ(cell(r, 1, 3), QStringLiteral("ООО Продавец"));
  EXPECT_EQ(cell(r, 1, 5), QStringLiteral("ООО Ромашка"));
  EXPECT_EQ(cell(r, 1, 9), QStringLiteral("4600001"));
  EXPECT_EQ(cell(r, 1, 10), QStringLiteral("3.000"));
  EXPECT_EQ(cell(r, 1, 11), QStringLiteral(" 1.50"));
  EXPECT_EQ(cell(r, 1, 12), QStringLiteral("20.00"));
  EXPECT_EQ(cell(r, 1, 13), QStringLiteral("0.75"));
  EXPECT_EQ(cell(r, 1, 14), QStringLiteral("4.50"));
  EXPECT_EQ(cell(r, 2, 12), QStringLiteral("10.00"));
}

TEST_P(InvoiceExport, PelvarFile) {
  updateClient(1001, [](Pk& c) {
    // Two partner codes in one field, parted by ";". The file name takes them in reverse order,
    // 204_0017_1532, and the first one is also the second field of the header record.
    c.setPrim3(QStringLiteral("0017;204"));
    c.setDogNum(QStringLiteral("K1;K2"));
  });
  nk->zn.setN(1532);
  nk->zn.setPrim(QStringLiteral(" заказ 9 "));
  TNkElem& e = line(1017, QStringLiteral("Молоко"), 2, 50);
  e.tl.setName6(QStringLiteral("4600001"));
  // A date of zero is not left blank: it goes out as 30.12.99, the day zero of a count that starts
  // on 30 December 1899. Under the "Varnet" configuration the same field is empty.
  e.tl.setDat_real(0);
  run("ExportToPelvar");
  const QString file = out + QStringLiteral("/204_0017_1532.txt");
  const QJsonArray r = rows(file, ";");
  ASSERT_EQ(r.size(), 2);
  EXPECT_EQ(QString::fromUtf8(QJsonDocument(r[0].toArray()).toJson(QJsonDocument::Compact)),
            QStringLiteral("[\"0\",\"0017\",\"1532\",\"31.01.24\",\"100.00\",\"1532\",\"31.01.24\",\"заказ 9\"]"));
  EXPECT_EQ(QString::fromUtf8(QJsonDocument(r[1].toArray()).toJson(QJsonDocument::Compact)),
            QStringLiteral("[\"1\",\"4600001\",\"2.000\",\"100.00\",\"30.12.99\",\"\",\"\",\"20.00\"]"));
  // A zero total; the tax invoice number; the configuration's differences.
  e.tl.setKol(0);
  nk->zn.setDop_sf_n(88);
  globals().ConfigCode = QStringLiteral("Varnet");
  run("ExportToPelvar");
  const QJsonArray v = rows(file, ";");
  EXPECT_EQ(cell(v, 0, 4), QStringLiteral("  - "));
  EXPECT_EQ(cell(v, 0, 5), QStringLiteral("88"));
  EXPECT_EQ(cell(v, 1, 4), QString());
  // Under this configuration the file name takes its codes from the contract number K1;K2 instead,
  // again in reverse order.
  globals().ConfigCode = QStringLiteral("Kamvel");
  run("ExportToPelvar");
  EXPECT_TRUE(QFile::exists(out + QStringLiteral("/K2_K1_1532.txt")));
  // The configuration code is a global setting, so it is emptied again after use.
  globals().ConfigCode.clear();
}

TEST_P(InvoiceExport, PartnerFileNamesFromTheCardStayInTheFolder) {
  const QString parent = QFileInfo(out).absolutePath();
  // Both codes become part of the file name, so a separator is tried in the first, in the second,
  // and as a backslash. Each must be refused before a file is created.
  for (const QString& prim3 : {QStringLiteral("../x;204"), QStringLiteral("0017;a/b"), QStringLiteral("0017;..\\up")}) {
    updateClient(1001, [&](Pk& c) { c.setPrim3(prim3); });
    boxes.rec.clear();
    run("ExportToPelvar");
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("недопустимые символы"))) << prim3.toStdString();
    EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), 0) << prim3.toStdString();
  }
  // A name starting with "../" would have put its file one level up, so that folder is looked at
  // too.
  EXPECT_EQ(QDir(parent).entryList({QStringLiteral("*.txt")}, QDir::Files).size(), 0);
  // For this partner the "/" itself parts the two codes, as in 1234567/0000000042, yet a field
  // with dots and further slashes must still be refused.
  updateClient(1001, [](Pk& c) { c.setPrim3(QStringLiteral("../../k/0000000042")); });
  run("ExportToKanta");
  EXPECT_TRUE(lastMessage().contains(QStringLiteral("недопустимые символы")));
  EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), 0);
}

// Checks one document in three ways: the raw bytes for layout and escaping, a schema for the order
// and number of the elements, and a parser for the values. The four lines have rates of 10, 20, 0
// and 18 %, so that each falls under its own summary line.
TEST_P(InvoiceExport, EdiDocument) {
  updateClient(1001, [](Pk& c) {
    c.setBarcode(QStringLiteral("4600000000002"));
    c.setDopName(QString());
    c.setDopInn(QStringLiteral("7701234567"));
  });
  updateClient(101, [](Pk& c) { c.setBarcode(QStringLiteral("4600000000003")); });
  nk->zn.setN(77);
  nk->zn.setD(5);
  nk->zn.setM(3);
  nk->zn.setPrim(QStringLiteral("A&B <1>"));
  // The "]]>" in the name would end a CDATA section early; the parsed value further down must
  // still hold it, and the underscores must be gone.
  TNkElem& a = line(123, QStringLiteral("Молоко ]]> 3,2%__"), 2, 110, 10);
  a.tl.setName7(QStringLiteral("шт"));
  a.tl.setName3(QStringLiteral("Россия"));
  line(12345, QStringLiteral("Сок"), 3, 120, 20);
  line(2, QStringLiteral("Соль"), 1, 50, 0);
  line(3, QStringLiteral("Мыло"), 1, 118, 18);
  run("ExportToEDI");
  const QString file = out + QStringLiteral("/77.xml");
  const QByteArray raw = readFile(file);
  // Splitting at the line feed leaves the carriage return on each piece, so these comparisons
  // check the CR LF ends along with the indent of four blanks a level.
  const QList<QByteArray> l = raw.split('\n');
  EXPECT_EQ(l[0], QByteArray("<Document-Invoice>\r"));
  EXPECT_EQ(l[1], QByteArray("    <Invoice-Header>\r"));
  EXPECT_EQ(l[2], QByteArray("        <InvoiceNumber>77</InvoiceNumber>\r"));
  EXPECT_TRUE(raw.contains("<InvoiceDate>2024-03-05</InvoiceDate>"));
  EXPECT_TRUE(raw.contains("<BuyerOrderNumber>A&amp;B &lt;1&gt;</BuyerOrderNumber>"));
  // The code is padded to five places and the rate to two, and the padding is part of the
  // element's text.
  EXPECT_TRUE(raw.contains("<SupplierItemCode>  123</SupplierItemCode>"));
  EXPECT_TRUE(raw.contains("<TaxRate> 0</TaxRate>"));
  // An empty name still gives its element with an empty section; the schema below would reject a
  // party without one.
  EXPECT_TRUE(raw.contains("<Name><![CDATA[]]></Name>"));
  EXPECT_TRUE(raw.contains(QStringLiteral("<![CDATA[ООО Ромашка полное]]>").toUtf8()));
  EXPECT_TRUE(raw.endsWith("</Document-Invoice>\r\n"));
  // A schema of the document's layout; xmllint checks the file against it.
  const QString xsd = out + QStringLiteral("/../edi.xsd");
  // Builds a sequence from a mixed list: an entry starting with "<" is an element already built,
  // anything else is the name of a plain text element. This lets calls be nested to follow the
  // document's tree.
  auto seq = [](const QStringList& names) {
    QString s = QStringLiteral("<xs:sequence>");
    for (const QString& n : names) s += n.startsWith(QLatin1Char('<')) ? n : QStringLiteral("<xs:element name=\"%1\" type=\"xs:string\"/>").arg(n);
    return s + QStringLiteral("</xs:sequence>");
  };
  // The three values go into one arg() call, which replaces the markers in a single pass. The body
  // is therefore not searched for markers of its own.
  auto el = [](const QString& name, const QString& body, const QString& extra = QString()) {
    return QStringLiteral("<xs:element name=\"%1\"%3><xs:complexType>%2</xs:complexType></xs:element>").arg(name, body, extra);
  };
  const QStringList partyF{QStringLiteral("ILN"), QStringLiteral("TaxID"), QStringLiteral("UtilizationRegisterNumber"),
                           QStringLiteral("Name"), QStringLiteral("StreetAndNumber"), QStringLiteral("CityName")};
  // A sequence demands its elements in this order and once each unless stated otherwise, so a
  // missing, extra or misplaced element fails the check. Invoice lines may be absent; the tax
  // summary needs at least two, for the rates 10 and 20.
  const QString schema =
      QStringLiteral("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">") +
      el(QStringLiteral("Document-Invoice"),
         seq({el(QStringLiteral("Invoice-Header"),
                 seq({QStringLiteral("InvoiceNumber"), QStringLiteral("InvoiceDate"), QStringLiteral("InvoiceCurrency"),
                      QStringLiteral("DocumentFunctionCode"), el(QStringLiteral("Order"), seq({QStringLiteral("BuyerOrderNumber")})),
                      el(QStringLiteral("Delivery"), seq({QStringLiteral("DeliveryLocationNumber"), QStringLiteral("DeliveryDate"),
                                                          QStringLiteral("ReceivingAdviceNumber")}))})),
              el(QStringLiteral("Invoice-Parties"),
                 seq({el(QStringLiteral("Buyer"), seq(partyF)), el(QStringLiteral("Seller"), seq(partyF)),
                      el(QStringLiteral("DeliveryPoint"), seq(partyF)), el(QStringLiteral("Consignor"), seq(partyF))})),
              el(QStringLiteral("Invoice-Lines"),
                 seq({el(QStringLiteral("Line"),
                         seq({el(QStringLiteral("Line-Item"),
                                 seq({QStringLiteral("LineNumber"), QStringLiteral("EAN"), QStringLiteral("SupplierItemCode"),
                                      QStringLiteral("ItemDescription"), QStringLiteral("InvoiceQuantity"),
                                      QStringLiteral("UnitOfMeasure"), QStringLiteral("InvoiceUnitNetPrice"),
                                      QStringLiteral("CountryOfOriginCode"), QStringLiteral("TaxRate"),
                                      QStringLiteral("TaxAmount"), QStringLiteral("NetAmount"),
                                      QStringLiteral("CustomsDeclarationNumber")}))}),
                         QStringLiteral(" minOccurs=\"0\" maxOccurs=\"unbounded\""))})),
              el(QStringLiteral("Invoice-Summary"),
                 seq({QStringLiteral("TotalLines"), QStringLiteral("TotalNetAmount"), QStringLiteral("TotalTaxAmount"),
                      el(QStringLiteral("Tax-Summary"),
                         seq({el(QStringLiteral("Tax-Summary-Line"),
                                 seq({QStringLiteral("TaxRate"), QStringLiteral("TaxAmount"), QStringLiteral("TaxableAmount")}),
                                 QStringLiteral(" minOccurs=\"2\" maxOccurs=\"unbounded\""))}))}))})) +
      QStringLiteral("</xs:schema>");
  writeFile(xsd, schema.toUtf8());
  // No exit code is asked for, so a file that does not fit the schema fails the test with
  // xmllint's own message.
  tool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--schema"), xsd, file});
  const QJsonObject e = QJsonDocument::fromJson(python(QStringLiteral("invread.py"), {QStringLiteral("edi"), file})).object();
  const QJsonArray lines = e[QStringLiteral("lines")].toArray();
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines[0].toObject()[QStringLiteral("ItemDescription")].toString(), QStringLiteral("Молоко ]]> 3,2%"));
  // The price without VAT: 110 / 1.10 = 100.00. The unit "шт" further down becomes the code PCE.
  EXPECT_EQ(lines[0].toObject()[QStringLiteral("InvoiceUnitNetPrice")].toString(), QStringLiteral("100.00"));
  EXPECT_EQ(lines[0].toObject()[QStringLiteral("InvoiceQuantity")].toString(), QStringLiteral("2.000"));
  EXPECT_EQ(lines[0].toObject()[QStringLiteral("UnitOfMeasure")].toString(), QStringLiteral("PCE"));
  EXPECT_EQ(e[QStringLiteral("BuyerOrderNumber")].toString(), QStringLiteral("A&B <1>"));
  const QJsonObject parties = e[QStringLiteral("parties")].toObject();
  EXPECT_EQ(parties[QStringLiteral("Buyer")].toObject()[QStringLiteral("ILN")].toString(), QStringLiteral("4600000000003"));
  EXPECT_EQ(parties[QStringLiteral("Buyer")].toObject()[QStringLiteral("TaxID")].toString(), QStringLiteral("7701234567"));
  EXPECT_EQ(parties[QStringLiteral("DeliveryPoint")].toObject()[QStringLiteral("Name")].toString(),
            QStringLiteral("ООО Ромашка полное"));
  EXPECT_EQ(parties[QStringLiteral("Seller")].toObject()[QStringLiteral("ILN")].toString(), QStringLiteral("4600000000001"));
  const QJsonObject s = e[QStringLiteral("summary")].toObject();
  EXPECT_EQ(s[QStringLiteral("TotalLines")].toString(), QStringLiteral("4"));
  // Each rate under its own summary line, 10 and 20 first: 10 %: 200 + 20;
  // 20 %: 300 + 60; then 0 %: 50 + 0 and 18 %: 100 + 18 (not under 20).
  QStringList rates;
  // Each summary line is flattened to "rate tax net", which lets one comparison cover values and
  // order: 200 net at 10 % gives "10 20 200".
  for (const QJsonValue& r : s[QStringLiteral("rates")].toArray())
    rates << r.toArray()[0].toString() + QLatin1Char(' ') + QString::number(r.toArray()[1].toDouble()) + QLatin1Char(' ') +
                 QString::number(r.toArray()[2].toDouble());
  EXPECT_EQ(rates, (QStringList{QStringLiteral("10 20 200"), QStringLiteral("20 60 300"), QStringLiteral("0 0 50"),
                                QStringLiteral("18 18 100")}));
  // The totals are the sums over the rates: 200 + 300 + 50 + 100 = 650 net and 20 + 60 + 0 + 18 =
  // 98 VAT.
  EXPECT_DOUBLE_EQ(s[QStringLiteral("TotalNetAmount")].toDouble(), 650);
  EXPECT_DOUBLE_EQ(s[QStringLiteral("TotalTaxAmount")].toDouble(), 98);
  EXPECT_EQ(WorkstationIni().readString(QStringLiteral("Dirs"), QStringLiteral("DirEDI"), QString()), out);
  // The next export opens the dialog in the folder remembered.
  run("ExportToEDI");
  EXPECT_EQ(files.rec.journal.last().start, out + QStringLiteral("/nil"));
}

TEST_P(InvoiceExport, EdiLinesOfFieldsAtTheirLongest) {
  // Each field as long as its record holds, of the characters that take
  // the most bytes: Cyrillic (two in UTF-8), escapes (five) and "]]>"
  // (sections restarted); enough lines for the saved file to go out in
  // blocks. Each value reads back whole, the saved file as made.
  const auto filled = [](const QString& unit) {
    QString s;
    while (s.size() < 300) s += unit;
    return s;
  };
  for (int i = 0; i < 600; ++i) {
    TNkElem& e = line(1 + i, filled(i % 2 ? QStringLiteral("Ж&]]>") : QStringLiteral("<Ё>&")), 1 + i % 7, 12.34);
    e.tl.setName6(filled(QStringLiteral("&<>")));
    e.tl.setName4(filled(i % 3 ? QStringLiteral("Щ&") : QStringLiteral(">Ы")));
    e.tl.setName7(QStringLiteral("шт"));
  }
  const QByteArray made = InvoiceEdiBytes(*nk);
  // Must hold for the test to mean anything: a document that fits in one block would not exercise
  // writing in several.
  ASSERT_GT(made.size(), FileWrittenWhole::kBlock);
  const QString file = out + QStringLiteral("/longest.xml");
  SaveInvoiceEdi(*nk, file);
  EXPECT_EQ(readFile(file), made);
  const QJsonArray lines =
      QJsonDocument::fromJson(python(QStringLiteral("invread.py"), {QStringLiteral("edi"), file})).object()[QStringLiteral("lines")].toArray();
  ASSERT_EQ(lines.size(), 600);
  // A sample of 17 lines. The step of 37 has no factor in common with 2, 3 or 7, so the sample
  // passes through both name patterns, both declaration patterns and all seven quantities.
  for (int i = 0; i < 600; i += 37) {
    const Prihod_2& t = nk->StGBody().As<TNkElem>(i)->tl;
    const QJsonObject l = lines[i].toObject();
    EXPECT_EQ(l[QStringLiteral("ItemDescription")].toString(), t.name()) << i;
    EXPECT_EQ(l[QStringLiteral("EAN")].toString(), t.name6()) << i;
    EXPECT_EQ(l[QStringLiteral("CustomsDeclarationNumber")].toString(), t.name4()) << i;
    EXPECT_EQ(l[QStringLiteral("LineNumber")].toString(), QString::number(i + 1)) << i;
    EXPECT_EQ(l[QStringLiteral("InvoiceQuantity")].toString(), QStringLiteral("%1.000").arg(1 + i % 7)) << i;
  }
  // The record holds the most a field takes.
  EXPECT_GE(nk->StGBody().As<TNkElem>(0)->tl.name().size(), 60);
}

TEST_P(InvoiceExport, EdiItemCodesRightAlignedInFive) {
  // The code's whole part in five places, a longer one whole, by hand.
  const struct {
    double nn;
    const char* text;
  } cases[] = {{123, "  123"},      {0, "    0"},           {-7, "   -7"},
               {4601.75, " 4601"},  {12345, "12345"},       {123456, "123456"},
               {-98765, "-98765"}, {1e15, "1000000000000000"}, {2e15, "2000000000000000"}};
  for (const auto& c : cases) line(c.nn, QStringLiteral("Товар"), 1, 10);
  const QByteArray raw = InvoiceEdiBytes(*nk);
  for (const auto& c : cases)
    EXPECT_TRUE(raw.contains(QByteArray("<SupplierItemCode>") + c.text + "</SupplierItemCode>")) << c.text;
}

// Without lines the enclosing element must still be there with both of its tags, and the totals
// must be written as zeros, not left out.
TEST_P(InvoiceExport, EdiWithoutLines) {
  run("ExportToEDI");
  const QByteArray raw = readFile(out + QStringLiteral("/1234.xml"));
  EXPECT_TRUE(raw.contains("    <Invoice-Lines>\r\n    </Invoice-Lines>\r\n"));
  EXPECT_TRUE(raw.contains("<TotalLines>0</TotalLines>"));
  EXPECT_TRUE(raw.contains("<TotalNetAmount>0.00</TotalNetAmount>"));
}

TEST_P(InvoiceExport, KantaPacket) {
  // The part before the slash goes into the file name, the part after it into DEP_ID with its
  // leading zeros kept.
  updateClient(1001, [](Pk& c) { c.setPrim3(QStringLiteral("1234567/0000000042")); });
  nk->zn.setN(1532);
  nk->zn.setD(5);
  nk->zn.setM(3);
  // A note of nothing but blanks counts as none, so the first packet has no ORDER_ID.
  nk->zn.setPrim(QStringLiteral("   "));
  // At 20 % the price of 120 is 100.0000 net, and the VAT of the line is 3 * 100 * 0.20 = 60.00.
  // The 13 digits of the barcode go out as the first 12.
  line(1017, QStringLiteral("Сок__"), 3, 120, 20).tl.setName6(QStringLiteral("4600000000019"));
  line(1018, QStringLiteral("Вода"), 0.5, 50, 10);
  run("ExportToKanta");
  const QString file = out + QStringLiteral("/1234567_1532.xml");
  ASSERT_TRUE(QFile::exists(file));
  const QByteArray raw = readFile(file);
  EXPECT_TRUE(raw.startsWith("<?xml version=\"1.0\" encoding=\"windows-1251\"?>"));
  // Checks that the packet is well formed under its declared encoding; no schema is used here.
  tool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file});
  const QJsonObject k = QJsonDocument::fromJson(python(QStringLiteral("invread.py"), {QStringLiteral("kanta"), file})).object();
  EXPECT_EQ(k[QStringLiteral("root")].toString(), QStringLiteral("PACKET"));
  EXPECT_EQ(QString::fromUtf8(QJsonDocument(k[QStringLiteral("attrs")].toArray()).toJson(QJsonDocument::Compact)),
            QStringLiteral("[[\"TYPE\",\"12\"],[\"NAME\",\"Электронная накладная\"],[\"ID\",\"1532\"],[\"FROM\",\"ООО Продавец\"]]"));
  EXPECT_EQ(QString::fromUtf8(QJsonDocument(k[QStringLiteral("supply")].toArray()).toJson(QJsonDocument::Compact)),
            QStringLiteral("[[\"INVOICE_NUM\",\"1532\"],[\"FACTURA_NUM\",\"1532\"],[\"INVOICE_DATE\",\"05.03.2024\"],"
                           "[\"DEP_ID\",\"0000000042\"],[\"PAYDATE\",\"05.03.2024\"]]"));
  const QJsonArray items = k[QStringLiteral("items")].toArray();
  ASSERT_EQ(items.size(), 2);
  EXPECT_EQ(QString::fromUtf8(QJsonDocument(items[0].toArray()).toJson(QJsonDocument::Compact)),
            QStringLiteral("[[\"CODE\",\"1017\"],[\"NAME\",\"Сок\"],[\"QTTY\",\"3\"],[\"SPRICE\",\"100.0000\"],"
                           "[\"NDS\",\"20\"],[\"SNDSSUM\",\"60.00\"],[\"VENDORBARCODE\",\"460000000001\"]]"));
  // The quantity goes out as a whole number with the fraction cut, so 0.5 becomes 0.
  EXPECT_EQ(items[1].toArray()[2].toArray()[1].toString(), QStringLiteral("0"));
  // A fixed folder of the shared settings: no dialog, the workstation's
  // folder untouched; the tax invoice number.
  const QString fixed = out + QStringLiteral("/fixed");
  QDir().mkpath(fixed);
  GlobalIni().writeString(QStringLiteral("Kanta"), QStringLiteral("Dir"), fixed);
  WorkstationIni().writeString(QStringLiteral("Dirs"), QStringLiteral("DirKanta"), QStringLiteral("/nowhere"));
  nk->zn.setDop_sf_n(77);
  nk->zn.setPrim(QStringLiteral("З-5"));
  const int asked = int(files.rec.journal.size());
  // Called directly because no dialog is expected: an answer queued by run() would stay behind
  // unused. The dialog journal must keep the length noted above.
  RunNaklExchangeOp(*nk, QStringLiteral("ExportToKanta"), false);
  // Emptied straight after the export, before the checks, so the fixed folder cannot steer a later
  // export.
  GlobalIni().writeString(QStringLiteral("Kanta"), QStringLiteral("Dir"), QString());
  EXPECT_EQ(int(files.rec.journal.size()), asked);
  EXPECT_EQ(WorkstationIni().readString(QStringLiteral("Dirs"), QStringLiteral("DirKanta"), QString()), QStringLiteral("/nowhere"));
  const QJsonObject k2 =
      QJsonDocument::fromJson(python(QStringLiteral("invread.py"), {QStringLiteral("kanta"), fixed + QStringLiteral("/1234567_1532.xml")}))
          .object();
  const QJsonArray s2 = k2[QStringLiteral("supply")].toArray();
  EXPECT_EQ(s2[1].toArray()[1].toString(), QStringLiteral("77"));
  // With a note present ORDER_ID stands fifth, where PAYDATE was in the first packet.
  EXPECT_EQ(s2[4].toArray()[0].toString(), QStringLiteral("ORDER_ID"));
  EXPECT_EQ(s2[4].toArray()[1].toString(), QStringLiteral("З-5"));
}

TEST_P(InvoiceExport, QrPrintDecodesBackToTheText) {
  line(1017, QStringLiteral("Сок"), 3, 120);
  // The fraction is cut here too: 1018.9 appears in the text as 1018.
  line(1018.9, QStringLiteral("Вода"), 1, 50);
  const QString t = InvoiceQrText(*nk);
  EXPECT_EQ(t, QStringLiteral("prt1|1234|31.01.2024|Общество \"Продавец\"|7700000001|770001001|1017|1018|end"));
  QString pdf;
  auto saved = qrPreview();
  // The preview hook is swapped for one that saves the report as a PDF, so the menu operation runs
  // to its end without a window. The lambda holds references to this test's locals and so must be
  // taken out again before they go.
  qrPreview() = [&](report::Report& r) {
    pdf = out + QStringLiteral("/qr.pdf");
    EXPECT_TRUE(r.exportTo(report::ExportFormat::Pdf, pdf)) << r.lastError().toStdString();
  };
  RunNaklExchangeOp(*nk, QStringLiteral("ExportToQR"), false);
  qrPreview() = saved;
  // The name is set inside the hook, so an empty one means that the operation never reached the
  // preview.
  ASSERT_FALSE(pdf.isEmpty());
  EXPECT_TRUE(tool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).contains(QStringLiteral("Приложение к накладной N 0 от 31.01.24")));
  // Renders the page at 150 dots an inch. With -singlefile the picture is named qr.png, without a
  // page number.
  tool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                    pdf, out + QStringLiteral("/qr")});
  if (!qEnvironmentVariable("LMW_SHOTS").isEmpty())
    QFile::copy(out + QStringLiteral("/qr.png"), qEnvironmentVariable("LMW_SHOTS") + QStringLiteral("/FRPrintQR.png"));
  // Not run through tool(), which reads the output as UTF-8: the code holds windows-1251 bytes,
  // and these must be compared untouched.
  QProcess z;
  z.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"), QStringLiteral("-Sbinary"), out + QStringLiteral("/qr.png")});
  z.waitForFinished(60000);
  QByteArray decoded = z.readAllStandardOutput();
  // A line feed after the payload belongs to the program's output, not to the text.
  if (decoded.endsWith('\n')) decoded.chop(1);
  EXPECT_EQ(decoded, cp::toCp1251(t));
  // The pictures stay in the temporary folder.
  EXPECT_EQ(QDir(globals().DirTemp).entryList({QStringLiteral("{*}.bmp")}, QDir::Files).size(), 1);
  // Under a display the preview itself, from the menu's operation, as a picture.
  if (!qEnvironmentVariable("LMW_SHOTS").isEmpty() && QGuiApplication::platformName() != QStringLiteral("offscreen")) {
    // Set before the operation starts, because a modal preview keeps control until it is closed.
    // The timer fires inside the preview's own event loop, takes the picture and closes the
    // window, which lets the call below return.
    QTimer::singleShot(500, [] {
      if (QWidget* p = QApplication::activeModalWidget()) {
        invoiceShot(p, "FRPrintQR-preview");
        p->close();
      }
    });
    RunNaklExchangeOp(*nk, QStringLiteral("ExportToQR"), false);
  }
}

TEST_P(InvoiceExport, QrTextSplitsAfter1440Characters) {
  // "prt1|1234|31.01.2024|...|770001001|" then codes of four digits.
  const QString head = InvoiceQrText(*nk).chopped(3);
  QString t = head;
  while (t.size() < 1440 - 3) t += QStringLiteral("1|");
  for (const int extra : {0, 1}) {
    QString s = t.left(1437 + extra) + QStringLiteral("end");
    // The character before "end" is looked at. If it is a separator, the text is put together
    // again from 1436 characters, "1|" and "end", which makes 1436 + 2 + 3 = 1441 whatever length
    // t ended at.
    if (s[s.size() - 4] == QLatin1Char('|') && extra == 1) s = t.left(1436) + QStringLiteral("1|end");
    ASSERT_EQ(s.size(), 1440 + extra);
    const TQrTexts q = SplitQrText(s);
    // Exactly 1440 characters stay in one code. One more makes two, the first ending in "prt2" and
    // the second opening with it, so that a reader can tell they belong together.
    if (extra == 0) {
      EXPECT_TRUE(q.second.isEmpty());
      EXPECT_EQ(q.first, s);
    } else {
      EXPECT_TRUE(q.first.endsWith(QStringLiteral("|prt2")));
      EXPECT_TRUE(q.second.startsWith(QStringLiteral("prt2|")));
      EXPECT_TRUE(q.second.endsWith(QStringLiteral("end")));
    }
  }
  // A long invoice: two codes on the page, each decoded.
  for (int i = 0; i < 300; ++i) line(100000 + i, QStringLiteral("Т"), 1, 1);
  const TQrTexts q = SplitQrText(InvoiceQrText(*nk));
  ASSERT_FALSE(q.second.isEmpty());
  QString pdf = out + QStringLiteral("/qr2.pdf");
  auto saved = qrPreview();
  qrPreview() = [&](report::Report& r) { EXPECT_TRUE(r.exportTo(report::ExportFormat::Pdf, pdf)); };
  RunNaklExchangeOp(*nk, QStringLiteral("ExportToQR"), false);
  qrPreview() = saved;
  tool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                    pdf, out + QStringLiteral("/qr2")});
  QProcess z;
  z.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"), QStringLiteral("-Sbinary"), out + QStringLiteral("/qr2.png")});
  z.waitForFinished(60000);
  const QByteArray codes = z.readAllStandardOutput();
  // Both codes come out in one output, so each text is searched for in it and their order does not
  // matter.
  EXPECT_TRUE(codes.contains(cp::toCp1251(q.first))) << codes.toStdString();
  EXPECT_TRUE(codes.contains(cp::toCp1251(q.second)));
}

// The address is typed with blanks around it and must come back without them.
TEST_P(InvoiceExport, MailRecipientIsTheClientsAddress) {
  updateClient(1001, [](Pk& c) { c.setEmail(QStringLiteral(" buyer@example.org ")); });
  EXPECT_EQ(nk->GetEMail(), QStringLiteral("buyer@example.org"));
}

// The three partner files of an invoice whose fields hold what the trims,
// escapes and code lookups must mind, byte for byte as the files were
// written when each was built as a text list or a tree (the digests of
// those files; a tab inside a text is a blank in the tab-separated Torizel
// file): a rewrite of a writer must not move a byte.
TEST_P(InvoiceExport, PartnerFilesKeepTheirBytesForOddFields) {
  updateClient(1001, [](Pk& c) {
    c.setPrim3(QStringLiteral("1234567/0000000042"));
    c.setBarcode(QStringLiteral(" 4600000000002 "));
    c.setAdress(QStringLiteral("Москва,\tул. <Ленина> & \"Ко\""));
  });
  nk->zn.setPrim(QStringLiteral(" A&B <1> ]]> "));
  // A control character, a group separator and a no-break space. Placed at the ends and in the
  // middle of fields, they tell a trim that takes blanks alone from one that takes control
  // characters or wider kinds of space.
  const QChar ctl(0x01), gs(0x1D), nbsp(0xA0);
  TNkElem& a = line(4601.75, QStringLiteral("Хлеб \"Бородинский\" & <Ко> 'A' ]]>___  "), 2.5, 10.455, 10);
  a.tl.setName6(QStringLiteral(" 4601234567890123 "));
  a.tl.setName7(QStringLiteral("шт"));
  a.tl.setName3(QStringLiteral("РОССИЯ"));
  a.tl.setName4(QString(ctl) + QStringLiteral("10702070/010124/0000001") + QChar(0x09));
  TNkElem& b = line(12345, QString(ctl) + QStringLiteral("Сок\tяблочный") + gs + QStringLiteral(" _") + ctl, 3, 99.99, 20);
  b.tl.setName7(QStringLiteral(" кг "));
  b.tl.setName3(QString(nbsp) + QStringLiteral("КИТАЙ"));
  // The literal is in two parts because a hexadecimal escape takes in all the hex digits that
  // follow: "\x1D01" would be read as a single character.
  b.tl.setName6(QStringLiteral("46\x1D"
                               "01"));
  // A negative quantity and a price of half a kopeck test signs and rounding, and the name has
  // signs from outside the alphabet.
  TNkElem& c = line(2, QStringLiteral("Вода № 1 € ‰ ‘’ —"), -1, 0.005, 0);
  c.tl.setName7(QStringLiteral("кг"));
  c.tl.setName3(QStringLiteral("КИТАЙ"));
  c.tl.setName4(QStringLiteral("ГТД&<1>"));
  // An empty name with a large quantity, then a quantity finer than three decimals: the ends of
  // the number formats.
  line(3, QString(), 1000000, 118.125, 18).tl.setName7(QStringLiteral("м"));
  line(4, QStringLiteral("Мыло"), 0.0005, 1e-3, 20).tl.setName7(QStringLiteral("шт"));
  const auto md5 = [](const QByteArray& b) {
    return QString::fromLatin1(QCryptographicHash::hash(b, QCryptographicHash::Md5).toHex());
  };
  // The writers are called directly, without dialogs or files. A digest shows that some byte moved
  // but not which one, so the tests above are the place to look for the field concerned.
  EXPECT_EQ(md5(InvoiceTorizelText(*nk)), QStringLiteral("6118753628e0f390714f43a7f61b3d01"));
  EXPECT_EQ(md5(InvoiceEdiBytes(*nk)), QStringLiteral("a7fb0196ee2d7d9f6e9d175a886c5df2"));
  EXPECT_EQ(md5(InvoiceKantaPacket(*nk).bytes), QStringLiteral("1c7429acb8ff95762047cd0ddc72e792"));
}

}  // namespace lmw::test
