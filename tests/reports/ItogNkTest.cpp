// The consolidated sales invoice: numbers, the three loaders and their
// merging over a store written by the fixture, the line order, the archive,
// the templates with their QR codes and exports, and the window itself.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryFile>

#include "base/Dates.h"
#include "clients/KlientDir.h"
#include "db/DataModCore.h"
#include "support/SqlFixture.h"
#include "platform/PyCheck.h"
#include "platform/report/Report.h"
#include "platform/report/ui/PreviewWidget.h"
#include "reports/ReportsFixture.h"
#include "reports/registers/ItogNk.h"
#include "reports/registers/ItogNkPrint.h"
#include "reports/registers/ui/FormRepItogNk.h"
#include "shell/WindowRegistry.h"
#include "store/TypedFile.h"
#include "support/ScopedKlientDir.h"

using namespace lmw;
using namespace lmw::reports;

namespace {

// Invoices 105 and 107 for buyer 1001, 106 for another; goods 17 twice at
// one price, once at another price and with another realisation date.
const char* kStore = R"({"invoices": [
 {"n": 105, "d": 3, "m": 4, "g": 24, "kod": 1001, "lines": [
   {"nn": 17, "s": 2, "sek": 1, "kol": 5, "kmp": 10, "kmp2": 0.4, "czg": 12.5, "dt_r": 440401, "name": "Сахар", "sn": 2},
   {"nn": 120, "s": 2, "sek": 1, "kol": 2, "kmp": 0, "kmp2": 1, "czg": 40, "dt_r": 440401, "name": "Мука", "sn": 1}]},
 {"n": 106, "d": 3, "m": 4, "g": 24, "kod": 1002, "lines": [
   {"nn": 17, "s": 2, "sek": 1, "kol": 100, "czg": 12.5, "name": "Сахар"}]},
 {"n": 107, "d": 4, "m": 4, "g": 24, "kod": 1001, "lines": [
   {"nn": 17, "s": 2, "sek": 1, "kol": 5, "kmp": 10, "kmp2": 0.4, "czg": 12.5, "dt_r": 440401, "name": "Сахар", "sn": 3},
   {"nn": 17, "s": 2, "sek": 1, "kol": 2.5, "kmp": 10, "kmp2": 0.4, "czg": 13, "dt_r": 440402, "name": "Сахар", "sn": 4},
   {"nn": 5, "s": 2, "sek": 2, "kol": 1, "kmp": 1, "czg": 7, "dt_r": 440401, "name": "Аджика", "sn": 5}]}
]})";

// Lays out a temporary environment and a store of invoices on disk for one test. The constructor's
// steps depend on one another: env comes first because DirTemp and DirBase are read from the
// globals, the JSON is then written to a file, store.py turns that file into the store, and
// AssignFileNames runs last. The path stays in desc, so the same JSON can later go to the
// reference script or the database loader.
struct ItogNkStore {
  test::ReportEnv env;
  QString desc;
  ItogNkStore(const char* json = kStore) {
    desc = globals().DirTemp + "/desc.json";
    test::writeFile(desc, QByteArray(json));
    test::runFixture({test::reportFixture("store.py"), globals().DirBase, desc});
    AssignFileNames();
  }
  // The reference's merged lines: (nn, kol, czg) sorted.
  std::vector<std::tuple<double, double, double>> reference(const QString& numbers, int merge) {
    // reference.py works from the JSON description, not from the store the C++ code reads, so the
    // two results are reached separately. The merge mode goes over as a plain number, the same one
    // the tests put in DopWork.
    const QJsonArray a = QJsonDocument::fromJson(test::runFixture({test::reportFixture("reference.py"), "itognk", desc,
                                                                    numbers, QString::number(merge)}))
                             .array();
    std::vector<std::tuple<double, double, double>> out;
    for (const auto& v : a) {
      const QJsonObject o = v.toObject();
      out.emplace_back(o["nn"].toDouble(), o["kol"].toDouble(), o["czg"].toDouble());
    }
    // Sorting here and in linesOf takes the line order out of the comparison; the order has a test
    // of its own.
    std::sort(out.begin(), out.end());
    return out;
  }
};

// Reduces an invoice to the triples reference() gives, sorted the same way, so that the two
// vectors can be compared with ==.
std::vector<std::tuple<double, double, double>> linesOf(const TItogNk& nk) {
  std::vector<std::tuple<double, double, double>> out;
  for (const TNkElem& e : nk.Lines) out.emplace_back(e.tl.nn(), e.tl.kol(), e.tl.czg());
  std::sort(out.begin(), out.end());
  return out;
}

// entryList gives bare names, so the directory is put back in front for the tool that opens the
// pictures.
QStringList bmpFiles() {
  QStringList out;
  for (const QString& f : QDir(globals().DirTemp).entryList({"*.bmp"}, QDir::Files)) out << globals().DirTemp + "/" + f;
  return out;
}

// The text blank the printing subsystem would run: one line per line.
class FakeBlanks : public ItogNkBlanks {
 public:
  QStringList BlankNames() override { return {QStringLiteral("Накладная"), QStringLiteral("Накладная (2)")}; }
  int RunItogBlank(int blank, const Naklad_1& zag, const std::vector<TZagNkl>& listNk, int arhNom,
                   const std::vector<TNkElem>& lines, const QString& out) override {
    // The first line echoes the arguments the window passed, so a test can read from the printed
    // text which blank, how many invoices, which archive number and which buyer arrived.
    QStringList l{QStringLiteral("Бланк %1 накладных %2 архив %3 покупатель %4").arg(blank).arg(listNk.size()).arg(arhNom).arg(zag.kod())};
    for (const TNkElem& e : lines) l << QStringLiteral("%1 %2").arg(e.tl.name()).arg(e.tl.kol());
    WriteTextLines(out, l);
    // An arbitrary document type; the window test expects to find this same 2 in FDocType after
    // the run.
    return 2;
  }
};

}  // namespace

// Whatever is not a digit ends a number, so "7x8" gives 7 and 8, and the comma and space in "105,
// 107" leave no empty entry. Zero and a number too large for int32_t are dropped without stopping
// the parse: 5 still comes out after 99999999999. Duplicates are kept here; the archive is where
// they fall away.
TEST(ItogNk, DocumentNumbers) {
  const std::pair<const char*, std::vector<int32_t>> cases[] = {
      {"105;107;", {105, 107}}, {"105;107", {105, 107}},  // the last number counts without a separator
      {"105, 107;", {105, 107}}, {"0;", {}},               {"", {}},
      {"abc;7x8", {7, 8}},      {"99999999999;5;", {5}},  {"105;105;", {105, 105}},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(ParseDocNumbers(QString::fromLatin1(text)), want) << text;
}

TEST(ItogNk, FileLoaderMergesAsTheReferenceDoes) {
  ItogNkStore s;
  for (int merge = 0; merge <= 3; ++merge) {
    TItogNk nk;
    nk.ParseDocNumbers(QStringLiteral("105;107;"));
    // The merge mode is read while loading, so it has to be set before Load; changing it
    // afterwards needs another Load, as the second half of this test does.
    nk.DopWork = merge;
    nk.Load(false);
    EXPECT_EQ(linesOf(nk), s.reference(QStringLiteral("105;107;"), merge)) << merge;
    // Merging joins goods lines, never invoices: both headers stay listed in every mode.
    EXPECT_EQ(nk.ListNk.size(), 2u);
  }
  TItogNk nk;
  nk.ParseDocNumbers(QStringLiteral("105;107;"));
  nk.DopWork = MergeSamePrice;  // 5 + 5 at 12.50, 2.5 at 13 apart
  nk.Load(false);
  EXPECT_EQ(linesOf(nk), (std::vector<std::tuple<double, double, double>>{{5, 1, 7}, {17, 2.5, 13}, {17, 10, 12.5}, {120, 2, 40}}));
  nk.DopWork = MergeAnyPrice;
  nk.Load(false);
  // The quantities add up to 5 + 5 + 2.5 = 12.5, while the price stays that of the first line
  // read. An average would be (10 * 12.5 + 2.5 * 13) / 12.5 = 12.6. The second Load on the same
  // object also replaces the earlier lines, or they would show up here twice.
  EXPECT_EQ(linesOf(nk), (std::vector<std::tuple<double, double, double>>{{5, 1, 7}, {17, 12.5, 12.5}, {120, 2, 40}}));
  nk.DopWork = MergeByRealDate;
  nk.Load(false);
  // Two of the sugar lines share a realisation date and become one, the third has the next date
  // and stays apart; with flour and adjika that makes four.
  EXPECT_EQ(linesOf(nk).size(), 4u);
  EXPECT_EQ(nk.Zag.kod(), 1001);  // the buyer, not the last invoice's
}

TEST(ItogNk, SaleDateAndLineOrder) {
  ItogNkStore s;
  globals().UseSortSek = true;
  globals().UseCode = true;
  globals().UseSortN = false;
  TItogNk nk;
  // The numbers are given backwards on purpose. The date checks below show the line of 105 ahead
  // of that of 107, so equal keys follow the order of the store and not the order typed.
  nk.ParseDocNumbers(QStringLiteral("107;105"));
  nk.DatSale = true;
  nk.Load(false);
  QStringList order;
  for (const TNkElem& e : nk.Lines) order << QString::number(e.tl.nn()) + "/" + QString::number(e.tl.sek());
  // Section 1 before 2 whatever the names; 000017 before 000120; equal keys
  // in reading order.
  EXPECT_EQ(order, (QStringList{"17/1", "17/1", "17/1", "120/1", "5/2"}));
  // With DatSale on, each line carries the date of its own invoice. This is why the three sugar
  // lines must stay separate here: a merged line could hold just one date.
  EXPECT_EQ(nk.Lines[0].tl.dt_pr(), DMYToPackDate(3, 4, 24));
  EXPECT_EQ(nk.Lines[1].tl.dt_pr(), DMYToPackDate(4, 4, 24));
  globals().UseSortN = true;
  nk.Load(false);
  // The sn values run from 1 to 5 across both invoices, so sorting by them puts flour first,
  // although its code is higher than that of sugar, which led the previous order.
  EXPECT_EQ(nk.Lines.front().tl.sn(), 1);
  EXPECT_EQ(nk.Lines.back().tl.sn(), 5);
}

TEST(ItogNk, ArchiveNumbersAndReloadEqualsTheInvoices) {
  ItogNkStore s;
  TItogNk nk;
  nk.ParseDocNumbers(QStringLiteral("105;107;105;"));
  // An archive number is the count of headers stored before the save. The first save finds none
  // and gets 0; it adds two headers, so the next one gets 2. The numbers therefore have gaps, and
  // 1 belongs to no archive.
  EXPECT_EQ(nk.SaveToArchive(), 0);
  nk.ParseDocNumbers(QStringLiteral("106;"));
  EXPECT_EQ(nk.SaveToArchive(), 2);  // the headers the archive held
  TypedFile<Naklad_1> z(fileTable().nz_it);
  z.open();
  EXPECT_EQ(z.count(), 3);  // 105 given twice was archived once
  z.close();
  TItogNk direct, archived;
  direct.ParseDocNumbers(QStringLiteral("105;107;"));
  // Both sides are loaded without merging, since the comparison below is line by line and byte by
  // byte over the raw records; it also needs both loads to give the same order.
  direct.DopWork = archived.DopWork = MergeNone;
  direct.Load(false);
  archived.ArhNom = 0;
  archived.Load(true);
  ASSERT_EQ(archived.Lines.size(), direct.Lines.size());
  for (size_t i = 0; i < direct.Lines.size(); ++i)
    EXPECT_EQ(archived.Lines[i].tl.raw, direct.Lines[i].tl.raw) << i;
  EXPECT_EQ(archived.ListNk.size(), 2u);
  EXPECT_EQ(archived.Zag.dop_sf_n(), 0);
  archived.ArhNom = 2;
  archived.Load(true);
  // Archive 2 holds invoice 106 alone, with its single line, so the lines of archive 0 neither
  // leak in nor remain from the load before.
  EXPECT_EQ(archived.Lines.size(), 1u);
  archived.ArhNom = 9;  // no such number: an empty invoice
  archived.Load(true);
  EXPECT_TRUE(archived.Lines.empty());
}

TEST(ItogNk, TotalsAndTemplateValues) {
  ItogNkStore s;
  TItogNk nk;
  nk.ParseDocNumbers(QStringLiteral("105;107;"));
  nk.Load(false);
  // Nothing is merged here, so the five lines add up as 5 + 2 + 5 + 2.5 + 1.
  EXPECT_DOUBLE_EQ(nk.TotalKol(), 15.5);
  EXPECT_DOUBLE_EQ(nk.TotalPackages(), 0.5 + 2 + 0.5 + 0.25 + 1);  // kmp 0 counts its quantity
  // Weight is quantity times kmp2: 12.5 of sugar at 0.4 gives 5, and 2 of flour at 1 gives 2.
  // Adjika has no kmp2 in the store and adds nothing, hence the 7 in the template value below.
  EXPECT_NEAR(nk.TotalWeight(), 12.5 * 0.4 + 2, 1e-9);
  EXPECT_EQ(nk.ValueZ("it_grav").toString().trimmed(), QStringLiteral("7 кг"));
  // With several invoices joined, the number shown is that of the last one.
  EXPECT_EQ(nk.ValueZ("n").toString(), QStringLiteral("107"));
  EXPECT_EQ(nk.ValueZ("it_str").toInt(), 5);
  // Flour is looked up by its code because its place depends on the sort settings. It is the one
  // line with kmp 0, for which the packages column must stay blank, even though the total above
  // counts its quantity.
  int flour = -1;
  for (int i = 0; i < static_cast<int>(nk.Lines.size()); ++i)
    if (nk.Lines[static_cast<size_t>(i)].tl.nn() == 120) flour = i;
  ASSERT_GE(flour, 0);
  EXPECT_TRUE(nk.ValueT(flour, "kol_mp").toString().isEmpty());
  EXPECT_EQ(nk.ValueT(flour, "name").toString(), QStringLiteral("Мука"));
  EXPECT_EQ(nk.QrText(QStringLiteral("http://h")), QStringLiteral("http://h/qr-nkl.php?doc=105;107;"));
}

TEST(ItogNk, BuyerAndOrganisationComeFromTheirCards) {
  ItogNkStore s;
  test::runFixture({test::fixturePath(QStringLiteral("clients/fixtures/klients.py")), globals().DirBase});
  AssignFileNames();
  TKlientDir dir;
  dir.Init();
  // The directory is handed over by address and lives on this test's stack, so it has to be
  // uninstalled before the test returns. An ASSERT that fails in between would return early and
  // skip that call; the checks below are EXPECT for that matter.
  SetKlientDir(&dir);
  TItogNk nk;
  nk.ParseDocNumbers(QStringLiteral("105;"));
  nk.SelKl = 1001;
  nk.Load(false);
  EXPECT_EQ(nk.ValueZ("kl_name").toString(), QStringLiteral("ИВАНОВ"));
  EXPECT_EQ(nk.ValueZ("kl_inn").toString(), QStringLiteral("7701"));
  EXPECT_EQ(nk.ValueZ("kl_dop_name").toString(), QStringLiteral("ИВАНОВ"));  // no other name: the name
  EXPECT_EQ(nk.ValueZ("kl_dop_inn").toString(), QStringLiteral("7701"));
  EXPECT_EQ(nk.ValueZ("org_name").toString(), QStringLiteral("ООО Первая"));
  EXPECT_TRUE(nk.ValueZ("org_ip").toString().isEmpty());
  // One row for each invoice, with number, date and buyer's name, each closed by CRLF, the last
  // one included.
  EXPECT_EQ(nk.ValueZ("list_nkl").toString(), QStringLiteral("105 03.04.24 ИВАНОВ\r\n"));
  test::uninstallKlientDir();
}

TEST(ItogNk, QrCodesReadBackAndTheSecondLayoutExportsItself) {
  ItogNkStore s;
  // The ini is written in cp1251 and must be in place before the report is built, as DocServer
  // ends up inside one of the QR codes. The Water directory is where the export after printing is
  // pointed.
  test::writeFile(globals().DirCommon + "/Global.ini",
                  cp::toCp1251(QStringLiteral("[QR]\r\nDocServer=docs.test\r\n[Water]\r\nDir=%1\r\n")
                                   .arg(globals().DirTemp + "/water/out")));
  TItogNk nk;
  nk.ParseDocNumbers(QStringLiteral("105;107;"));
  nk.FlagSortBox = true;
  nk.Load(false);
  QString err;
  auto r = BuildItogNkReport(nk, 2, &err);
  ASSERT_TRUE(r) << err.toStdString();
  QStringList codes;
  for (const QString& f : bmpFiles())
    codes << QString::fromUtf8(test::runTool("/usr/bin/zbarimg", {"-q", "--raw", f})).trimmed();
  // Sorted so that the check does not depend on the names of the picture files.
  codes.sort();
  EXPECT_EQ(codes, (QStringList{QStringLiteral("192.168.0.1:8080/qr-nkl.php?doc=105;107;"),
                                QStringLiteral("http://docs.test/qr-nkl.php?doc=105;107;")}));
  const QStringList files = ExportItogNkAfterPrint(*r);
  ASSERT_EQ(files.size(), 2);
  EXPECT_TRUE(files[0].endsWith(".pdf"));
  EXPECT_TRUE(files[1].endsWith(".xlsx"));
  // The name starts with the date and time down to milliseconds, so this holds only while the test
  // environment keeps the clock fixed.
  EXPECT_TRUE(QFileInfo(files[0]).fileName().startsWith("2024-03-15_10-20-30-000"));
  const QString text = QString::fromUtf8(test::runTool("/usr/bin/pdftotext", {files[0], "-"}));
  EXPECT_TRUE(text.contains(QStringLiteral("Накладная № 107"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Дата реализ."))) << text.toStdString();
  const QJsonObject x = test::runPythonJson(QStringLiteral(R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
vals = [str(c.value) for r in ws.iter_rows() for c in r if c.value is not None]
print(json.dumps({'n': len(vals), 'sugar': any('Сахар' in v for v in vals)}))
)"),
                                                       {files[1]})
                            .object();
  EXPECT_TRUE(x["sugar"].toBool());
  // Switched off: nothing exported.
  test::writeFile(globals().DirCommon + "/Global.ini", "[Water]\r\nFlagUse=0\r\n");
  // The report is the one built before the ini was rewritten, so the switch takes effect at export
  // time and not when the report is made.
  EXPECT_TRUE(ExportItogNkAfterPrint(*r).isEmpty());
}

TEST(ItogNk, ThreeHundredLinesPageAndExportAndNavigate) {
  QString json = QStringLiteral(R"({"invoices": [{"n": 1, "kod": 1001, "lines": [)");
  // The first arg fills both places of %1, so code and quantity run together from 1001 to 1300.
  // Names are padded to three digits, and the comma is left out after the last line to keep the
  // JSON valid.
  for (int i = 1; i <= 300; ++i)
    json += QStringLiteral(R"({"nn": %1, "kol": %1, "kmp": 2, "czg": 1, "name": "Товар %2"}%3)")
                .arg(i + 1000)
                .arg(i, 3, 10, QLatin1Char('0'))
                .arg(i < 300 ? "," : "");
  json += "]}]}";
  // The temporary byte array lives until the end of this declaration, and the constructor copies
  // the text into its own QByteArray, so the pointer is not used after it dies.
  ItogNkStore s(json.toUtf8().constData());
  TItogNk nk;
  nk.ParseDocNumbers(QStringLiteral("1;"));
  nk.Load(false);
  ASSERT_EQ(nk.Lines.size(), 300u);
  auto r = BuildItogNkReport(nk, 1);
  ASSERT_TRUE(r);
  // The navigation checks at the end need several pages; with one or two, the previous, next and
  // last pages would fall together.
  ASSERT_GT(r->pageCount(), 3);
  const QString dir = globals().DirTemp;
  ASSERT_TRUE(r->exportTo(report::ExportFormat::Pdf, dir + "/r.pdf"));
  const QString info = QString::fromUtf8(test::runTool("/usr/bin/pdfinfo", {dir + "/r.pdf"}));
  // The newline in the pattern closes the number, so that 12 pages cannot match a count of 120.
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(r->pageCount())))) << info.toStdString();
  const QString text = QString::fromUtf8(test::runTool("/usr/bin/pdftotext", {dir + "/r.pdf", "-"}));
  EXPECT_TRUE(text.contains(QStringLiteral("Товар 001")));
  EXPECT_TRUE(text.contains(QStringLiteral("Товар 300")));
  for (const auto& [fmt, ext] : {std::pair{report::ExportFormat::Xlsx, "x.xlsx"}, std::pair{report::ExportFormat::Ods, "x.ods"},
                                 std::pair{report::ExportFormat::Csv, "x.csv"}})
    ASSERT_TRUE(r->exportTo(fmt, dir + "/" + ext)) << ext;
  const QJsonObject back = test::runPythonJson(QStringLiteral(R"(
import json, sys, csv, openpyxl
from odf.opendocument import load
from odf import table, teletype
d = sys.argv[1]
x = [str(c.value) for r in openpyxl.load_workbook(d + '/x.xlsx').active.iter_rows() for c in r if c.value is not None]
doc = load(d + '/x.ods')
o = [teletype.extractText(c) for c in doc.spreadsheet.getElementsByType(table.TableCell)]
c = open(d + '/x.csv', encoding='cp1251').read()
print(json.dumps({'x': sum('Товар' in v for v in x), 'o': sum('Товар' in v for v in o), 'c': c.count('Товар')}))
)"),
                                                          {dir})
                               .object();
  // The word stands once in each goods line, so 300 in every format means no line was lost at a
  // page break or written twice. A heading that used the same word would upset the count.
  EXPECT_EQ(back["x"].toInt(), 300);
  EXPECT_EQ(back["o"].toInt(), 300);
  EXPECT_EQ(back["c"].toInt(), 300);
  report::PreviewWidget prev;
  // The preview gets a bare pointer. The report is declared earlier and so is destroyed after the
  // preview.
  prev.setReport(r.get());
  prev.lastPage();
  EXPECT_EQ(prev.pageNumber(), r->pageCount());
  prev.prevPage();
  EXPECT_EQ(prev.pageNumber(), r->pageCount() - 1);
  prev.firstPage();
  prev.nextPage();
  EXPECT_EQ(prev.pageNumber(), 2);
  prev.zoomIn();
  // One step is a tenth either way from 1.0; zoom100 in between brings the scale back, so zooming
  // out gives 0.9 and not 1.0.
  EXPECT_NEAR(prev.zoom(), 1.1, 1e-9);
  prev.zoom100();
  prev.zoomOut();
  EXPECT_NEAR(prev.zoom(), 0.9, 1e-9);
}

TEST(ItogNk, TheWindowFromTheRegistryRunsPrintsAndArchives) {
  ItogNkStore s;
  FakeBlanks blanks;
  SetItogNkBlanks(&blanks);
  // Taken back however the test ends: a later window must not find blanks
  // that died with this test.
  struct Uninstall {
    ~Uninstall() { SetItogNkBlanks(nullptr); }
  } uninstall;
  shell::WindowRegistry reg;
  registerReportWindows(reg);
  shell::WindowRequest req;
  req.className = QStringLiteral("TFormRepItogNk");
  req.args = {QStringLiteral("105;107;")};
  auto* w = qobject_cast<TFormRepItogNk*>(reg.create(req));
  ASSERT_TRUE(w);
  w->show();
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Объединенная расходная накладная"));
  EXPECT_EQ(w->CBoxBlank->count(), 2);
  EXPECT_EQ(w->EdNom->text(), QStringLiteral("105;107;"));
  w->CBoxDopWork->setCurrentIndex(2);
  w->CBoxDatSale->click();
  // Ticking the sale date resets the merge mode to the first item and locks the box, since lines
  // with different dates cannot be summed. The mode chosen above is lost, which is why it is
  // chosen again before the run.
  EXPECT_EQ(w->CBoxDopWork->currentIndex(), 0);
  EXPECT_FALSE(w->CBoxDopWork->isEnabled());
  w->CBoxDopWork->setEnabled(true);
  w->CBoxDatSale->click();
  EXPECT_TRUE(w->CBoxDopWork->isEnabled());
  w->CBoxDopWork->setCurrentIndex(2);
  w->CBoxBlank->setCurrentIndex(1);
  w->ButtonWork->click();
  EXPECT_EQ(w->PCReport->currentWidget(), w->SheetPrint);
  EXPECT_EQ(w->PrintFN, QStringLiteral("it_nkl-FormRepItogNk.txt"));
  const QStringList lines = w->MemoPrint->toPlainText().split('\n');
  // Blank 1 is the second item of the combo, counted from zero, and the archive number is 0
  // because the run reads the invoices themselves.
  EXPECT_EQ(lines.value(0), QStringLiteral("Бланк 1 накладных 2 архив 0 покупатель 1001"));
  EXPECT_EQ(lines.size(), 4);  // three goods after summing at any price
  EXPECT_EQ(w->FDocType, 2);
  EXPECT_TRUE(QFile::exists(s.env.flogrep()));

  // Saving switches the window over to the archive just made: its number is filled in, the archive
  // box is ticked, and the field for invoice numbers gives way to the one for the archive number.
  w->ButSave->click();
  EXPECT_EQ(w->EdArhNom->text(), QStringLiteral("0"));
  EXPECT_TRUE(w->CBoxArh->isChecked());
  EXPECT_FALSE(w->EdNom->isEnabled());
  EXPECT_TRUE(w->EdArhNom->isEnabled());
  EXPECT_EQ(s.env.boxes.rec.journal.last().text, QStringLiteral("Операция успешно завершена."));
  // With the archive ticked the QR print reads the archive too.
  w->ButPrintQR->click();
  ASSERT_TRUE(w->QrReport);
  // Three lines again: the merge mode chosen earlier also applies to what is read from the
  // archive.
  EXPECT_EQ(w->Nk.Lines.size(), 3u);
  EXPECT_EQ(w->Nk.ValueZ("list_nkl").toString().count(QStringLiteral("\r\n")), 0);  // freed after the print
  ASSERT_TRUE(w->QrPreview);
  w->QrPreview->close();
  w->close();
  // The combo items come back on the next opening.
  auto* again = qobject_cast<TFormRepItogNk*>(reg.create(req));
  // The request carries just the invoice numbers, so the two indexes can come only from what the
  // first window stored.
  EXPECT_EQ(again->CBoxDopWork->currentIndex(), 2);
  EXPECT_EQ(again->CBoxBlank->currentIndex(), 1);
  again->close();
  SetItogNkBlanks(nullptr);
}

TEST(ItogNk, WithoutPrintBlanksTheRunTellsAndLogsNothing) {
  ItogNkStore s;
  auto* w = new TFormRepItogNk;
  w->show();
  w->EdNom->setText(QStringLiteral("105;"));
  w->ButtonWork->click();
  EXPECT_EQ(w->PCReport->currentWidget(), w->SheetOptions);
  // An ASSERT, because last() on an empty list is not allowed.
  ASSERT_FALSE(s.env.boxes.rec.journal.isEmpty());
  EXPECT_TRUE(s.env.boxes.rec.journal.last().text.contains(QStringLiteral("Печать по бланкам недоступна")));
  EXPECT_FALSE(QFile::exists(s.env.flogrep()));
  w->close();
}

// ---- the same invoices in the database ----

namespace {
// Runs the tests against a database filled from the same JSON as the file store, so one reference
// serves both loaders.
class ItogNkSql : public test::SqlFixture {
 protected:
  ItogNkStore* store = nullptr;
  // The store comes first, as the loader needs its desc; the base SetUp must follow before
  // db.params is used. RepSQLMode is switched on last, and from then on Load reads the database.
  void SetUp() override {
    store = new ItogNkStore;
    test::SqlFixture::SetUp();
    // The same invoices written into the database by the fixture's loader.
    test::runFixture({test::reportFixture("loadsql.py"), db.params.path, db.params.user, db.params.password, store->desc});
    globals().RepSQLMode = true;
  }
  void TearDown() override {
    // The connection is closed while the store's environment still exists; deleting the store
    // takes that environment down.
    DataModCore().DisConnectDB();
    delete store;
  }
};
}  // namespace

TEST_F(ItogNkSql, DatabaseLoaderMergesAsTheFileLoader) {
  for (int merge = 0; merge <= 3; ++merge) {
    TItogNk nk;
    nk.ParseDocNumbers(QStringLiteral("105;107;"));
    nk.DopWork = merge;
    EXPECT_FALSE(nk.Load(false));
    EXPECT_EQ(linesOf(nk), store->reference(QStringLiteral("105;107;"), merge)) << merge;
    EXPECT_EQ(nk.ListNk.size(), 2u);
    for (const TNkElem& e : nk.Lines) EXPECT_EQ(e.tl.box1(), 0);  // no container types outside Varnet
  }
  // No numbers were parsed, and that must give an empty invoice, not every invoice in the
  // database.
  TItogNk none;
  EXPECT_FALSE(none.Load(false));
  EXPECT_TRUE(none.Lines.empty());
}
