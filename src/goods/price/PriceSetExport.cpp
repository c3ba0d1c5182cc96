/*
 * Turns price-list rows into three outputs: rows and field texts for the report print,
 * semicolon-separated text, and an XML data set for handhelds. The text goes through files: one
 * holds the goods rows, a second holds a single account line, and the converter reads both by
 * path, so they must be complete before it runs. ExportInPPC chains the whole path: load, refresh
 * from the goods, view, account line, conversion, move. The view comes from a runner installed at
 * run time and kept in one file-wide variable; with none installed, or with no blank named, a
 * plain listing takes its place.
 */
#include "goods/price/PriceSetExport.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include "base/text/CodePage.h"
#include "base/text/DataSetXml.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "common/FileCopy.h"
#include "goods/price/PriceSetFiles.h"
#include "model/goods/BzElem.h"
#include "platform/fs/IoError.h"
#include "store/NamedLists.h"

namespace lmw::goods {

namespace {

PriceSetBlankRunner g_runner;

// Replaces the file's content with the lines in code page 1251. The CR LF is added by hand because
// the file is opened without text mode, and PriceSetMakeView splits on exactly that pair. An empty
// list leaves an empty file.
void writeLines(const QString& path, const QStringList& lines) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw fs::IoError(QStringLiteral("Ошибка создания файла"), path, 0);
  QByteArray out;
  for (const QString& l : lines) out += cp::toCp1251(l) + "\r\n";
  // The flush forces out buffered bytes here, so that a late write error raises instead of being
  // lost when the file closes.
  if (f.write(out) != out.size() || !f.flush()) throw fs::IoError(QStringLiteral("Ошибка записи файла"), path, 0);
}

QString num(double x, int d) { return FmtNumPoint(1, d, x).trimmed(); }

}  // namespace

std::vector<TPriceRec> PriceSetReportRows(const std::vector<TPriceRec>& rows, bool all, bool headings) {
  std::vector<TPriceRec> out;
  // Works on copies, so the caller's rows stay as they are. Without all, rows of zero or negative
  // quantity are left out.
  for (const TPriceRec& r : rows)
    if (all || r.Rec.Kol() > 0) out.push_back(TPriceRec::Create01(r.Rec));
  if (!headings) return out;
  // Goes from the end because an insertion at i shifts only rows already handled. Groups 5, 5, 7
  // get a heading at 2, none at 1 and one at 0, giving heading 5, two rows, heading 7, one row.
  // Rows are not sorted here: groups 5, 7, 5 get three headings.
  for (int i = static_cast<int>(out.size()) - 1; i >= 0; --i) {
    const size_t u = static_cast<size_t>(i);
    if (i != 0 && out[u].Rec.Gr() == out[u - 1].Rec.Gr()) continue;
    const int gr = out[u].Rec.Gr();
    // The group indexes the names as gr - 1, so only 1 to 200 can have a heading; rows of other
    // groups stay in the list without one.
    if (gr < 1 || gr > 200) continue;
    TPriceRec h = TPriceRec::Create01(out[u].Rec);
    // A heading's NN is thus 1 to 200, which falls under the limit of 1000 by which
    // PriceSetReportField tells headings from goods.
    h.Rec.setNN(gr);
    h.Rec.setName(TrimStrMode(namedLists().GrupNames[static_cast<size_t>(gr - 1)].Name(), 5).left(80));
    h.Rec.setKol(0);
    h.Rec.setCen1(0);
    h.Rec.setMip(0);
    out.insert(out.begin() + i, std::move(h));
  }
  return out;
}

QString PriceSetReportField(const TPriceRec& r, const QString& field) {
  if (field == QLatin1String("name")) {
    const QString n = TrimStrMode(r.Rec.Name(), 5);
    return r.Rec.NN() < 1000 ? QStringLiteral("<b><u>") + n + QStringLiteral("</u></b>") : n;
  }
  if (field == QLatin1String("cen")) return FmtNumFZero(1, 2, QString(), r.Rec.Cen1()).trimmed();
  if (field == QLatin1String("mip")) return FmtNumFZero(1, 0, QString(), r.Rec.Mip()).trimmed();
  if (field == QLatin1String("kol")) return FmtKolNZero(1, 3, QString(), true, r.Rec.Kol()).trimmed();
  return {};
}

// Eleven separators put the account in the twelfth place, that of DopInfo10 in PriceSetInfoFields,
// and the last four complete the 16 fields. Account 3 gives ";;;;;;;;;;;3;;;;".
QString PriceSetAccountLine(int sh) { return QString(11, QLatin1Char(';')) + QString::number(sh) + QStringLiteral(";;;;"); }

const QStringList& PriceSetBazaFields() {
  // The order matters: the plain listing in PriceSetMakeView places its values by these positions.
  static const QStringList f = {"Name",   "OstKol",     "Cen",     "Kol",     "Code",    "Sale",   "Mip",
                                "OnSet",  "Grup",       "LongName", "OnSetCount", "ProcNDS", "LastKol", "Factory",
                                "Gravity", "ZCen",      "NewCen",  "Country", "Decl"};
  return f;
}

const QStringList& PriceSetInfoFields() {
  static const QStringList f = {"DateD",     "Prim",      "DopInfo01", "DopInfo02", "DopInfo03", "DopInfo04",
                                "DopInfo05", "DopInfo06", "DopInfo07", "DopInfo08", "DopInfo09", "DopInfo10",
                                "ZNom",      "InSum",     "StartTime", "GPSInfo"};
  return f;
}

void PriceSetWriteHandheld(const QStringList& lines, int sh, const QString& rowsFile, const QString& accountFile,
                           const QString& xmlFile, bool showMsg) {
  writeLines(rowsFile, lines);
  writeLines(accountFile, {PriceSetAccountLine(sh)});
  CsvToXmlDataSet2(rowsFile, accountFile, xmlFile, QStringLiteral("Baza"), QStringLiteral("Info"), PriceSetBazaFields(),
                   PriceSetInfoFields(), showMsg);
}

void SetPriceSetBlankRunner(PriceSetBlankRunner runner) { g_runner = std::move(runner); }
bool PriceSetBlankRunnerInstalled() { return bool(g_runner); }

// Both ways of building the view end in outFile, which is then read back, so the answer has one
// form whichever ran. A runner must therefore write code page 1251 with CR LF line ends.
QStringList PriceSetMakeView(const QString& blankFile, const std::vector<TPriceRec>& rows, const QString& outFile) {
  if (g_runner && !blankFile.isEmpty()) {  // no blank chosen: the plain listing
    g_runner(blankFile, rows, outFile);
  } else {
    QStringList lines;
    // Follows the start of PriceSetBazaFields: name, stock as OstKol, price, empty Kol, code,
    // empty Sale, units, empty OnSet, group. A field moved here must move there too.
    for (const TPriceRec& r : rows)
      lines << SeparatedFileText(TrimStrMode(r.Rec.Name(), 5), QLatin1Char(';')) + QLatin1Char(';') + num(r.Rec.Kol(), 3) + QLatin1Char(';') +
                   num(r.Rec.Cen1(), 2) + QStringLiteral(";;") + QString::number(static_cast<qint64>(r.Rec.NN())) +
                   QStringLiteral(";;") + num(r.Rec.Mip(), 0) + QStringLiteral(";;") + QString::number(r.Rec.Gr()) +
                   QLatin1Char(';');
    writeLines(outFile, lines);
  }
  QFile f(outFile);
  if (!f.open(QIODevice::ReadOnly)) throw fs::IoError(QStringLiteral("Ошибка открытия файла"), outFile, 0);
  QStringList out = cp::fromCp1251(f.readAll()).split(QStringLiteral("\r\n"));
  // The CR LF after the last line yields one empty element, which is dropped: "a", "b" and ""
  // become two lines. An empty file gives an empty list.
  if (!out.isEmpty() && out.last().isEmpty()) out.removeLast();
  return out;
}

void PriceSetRefreshKol(std::vector<TPriceRec>& rows, const std::vector<TBzElem>& goods, bool withMip2) {
  // Codes match only when exactly equal as doubles. The table points into goods, which must not
  // change during the loop; of several goods with one code the last wins.
  QHash<double, const TBzElem*> byCode;
  for (const TBzElem& g : goods) byCode.insert(g.b.model(), &g);
  for (TPriceRec& r : rows) {
    const TBzElem* g = byCode.value(r.Rec.NN(), nullptr);
    // A row whose code is not among the goods keeps its saved values. Matched rows keep their
    // price Cen1, which is not refreshed.
    if (!g) continue;
    r.Rec.setKol(g->b.kl());
    r.Rec.setGr(g->b.s());
    r.Rec.setMip(g->b.mip());
    r.Rec.setName(g->b.name().left(80));
    if (withMip2) r.Mip2 = g->b.mip2();
  }
}

void ExportInPPC(const QString& priceFile, const QString& priceName, const QString& blankFile, const QString& destDir,
                 int sh, const std::vector<TBzElem>& goods) {
  const QString folder = destDir + QStringLiteral("/Прайс_листы");
  QDir().mkpath(folder);
  std::vector<TPriceRec> rows = LoadPriceSetFile(priceFile);
  // Must come before the view, which is written from these rows.
  PriceSetRefreshKol(rows, goods, true);
  const QString tmp = globals().DirTemp;
  const QStringList lines = PriceSetMakeView(blankFile, rows, tmp + QStringLiteral("/auto_ps.txt"));
  writeLines(tmp + QStringLiteral("/price2_a.txt"), {PriceSetAccountLine(sh)});
  CsvToXmlDataSet2(tmp + QStringLiteral("/auto_ps.txt"), tmp + QStringLiteral("/price2_a.txt"),
                   tmp + QStringLiteral("/price2.zz"), QStringLiteral("Baza"), QStringLiteral("Info"),
                   PriceSetBazaFields(), PriceSetInfoFields(), false);
  // The data set is built in the temporary folder and moved only when finished, so an exception in
  // an earlier step leaves the destination file untouched.
  if (!MoveFileKeepDate(tmp + QStringLiteral("/price2.zz"), folder + QLatin1Char('/') + priceName))
    throw fs::IoError(QStringLiteral("Ошибка перемещения файла"), folder + QLatin1Char('/') + priceName, 0);
}

}  // namespace lmw::goods
