/*
 * Lists warehouse stock by supplier, for all suppliers or for those checked in Pst, as one print
 * file, one text file per supplier and a grid. FillPst builds Pst from the client file, SaveList
 * and LoadList keep its checks in a file of codes, and AddParam copies them to ListSelKl, which
 * Filter reads. The outputs are then drawn from the rows left in StGRep. Both text outputs start a
 * new block when the supplier changes from one row to the next, so rows of one supplier must stand
 * together. LoadList works only after FillPst, because it can check only entries already in Pst.
 */
#include "reports/stock/OstBatchPst.h"

#include <QDir>
#include <algorithm>
#include <cmath>
#include <map>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "common/FileCopy.h"
#include "common/Utilities.h"
#include "model/clients/KlientLookup.h"
#include "platform/fs/Path.h"
#include "reports/framework/RepGrid.h"
#include "reports/framework/RepSend.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsClient.h"
#include "store/TypedFile.h"

namespace lmw::reports {

namespace {

// Gives exactly w characters: short text is filled with blanks on the right, long text is cut.
QString ostBatchPstPad(const QString& s, int w) { return (s + QString(w, QLatin1Char(' '))).left(w); }
QString fix(int w, double x) { return FormatFixed(w, 2, x, DefaultFormatSettings()); }
QString ostBatchPstKol(int w, double x) { return FmtKolZero(w, 2, QStringLiteral("- "), x); }
// w counts both plus signs, so a width of 5 gives +---+.
QString ostBatchPstFrame(int w) { return QLatin1Char('+') + QString(w - 2, QLatin1Char('-')) + QLatin1Char('+'); }

}  // namespace

TRepOstSpecPst::TRepOstSpecPst() { ComponentName = QStringLiteral("FormRepOstSpecPst"); }

// PrintToFiles clears this folder on every run, so nothing that must last may be kept in it.
QString TRepOstSpecPst::MailDir() { return globals().DirTemp + QStringLiteral("/Mail"); }

// Takes the clients with a positive code whose group equals that of DefKodPst. Every entry starts
// unchecked, so earlier checks are lost unless LoadList follows.
void TRepOstSpecPst::FillPst() {
  Pst.clear();
  const KlientSource* ks = klientSource();
  const int32_t gr = ks ? ks->GrupKl(globals().DefKodPst) : -1;
  try {
    FlatStoreLocker lock(FlatLockRead);
    TypedFile<Pk> f(fileTable().klient.path);
    f.open();
    const qint64 n = f.count();
    // Reads blocks of 1024 records, the last one cut to what remains: 2500 records are read as
    // 1024, 1024 and 452.
    for (qint64 from = 0; from < n; from += 1024)
      for (const Pk& p : f.readMany(from, std::min<qint64>(1024, n - from)))
        if (p.kod() > 0 && p.GrKod() == gr)
          Pst.push_back({p.name().trimmed() + QStringLiteral(" / ") + QString::number(p.kod()), p.kod(), false});
    f.close();
  } catch (...) {
    // A directory that cannot be read leaves the list empty.
  }
  // The text begins with the name, so the order is by name in the user's locale and the code
  // decides only between equal names.
  std::stable_sort(Pst.begin(), Pst.end(), [](const PstItem& a, const PstItem& b) {
    return QString::localeAwareCompare(a.text, b.text) < 0;
  });
}

// A code that is not in Pst is ignored, so a saved supplier that has since left the group simply
// drops out.
void TRepOstSpecPst::AddCode(int32_t code) {
  for (PstItem& p : Pst)
    if (p.code == code) {
      p.checked = true;
      return;
    }
}

void TRepOstSpecPst::SaveList() {
  try {
    QStringList l;
    for (const PstItem& p : Pst)
      if (p.checked) l << QString::number(p.code);
    // The lock is taken after the list is built, so it is held only for the write.
    FlatStoreLocker lock(FlatLockWrite);
    WriteTextLines(fileTable().KeyKl.path, l);
  } catch (...) {
  }
}

// All checks are cleared first, so a file that cannot be opened leaves nothing checked, which
// means all suppliers.
void TRepOstSpecPst::LoadList() {
  for (PstItem& p : Pst) p.checked = false;
  try {
    QFile f(fileTable().KeyKl.path);
    if (!f.open(QIODevice::ReadOnly)) return;
    for (const QByteArray& line : f.readAll().split('\n')) {
      bool ok = false;
      // Trimming removes a carriage return left by the split at line feeds. The empty piece after
      // the last line feed is not a number and is skipped.
      const int32_t code = line.trimmed().toInt(&ok);
      if (ok) AddCode(code);
    }
  } catch (...) {
  }
}

// Finds the first entry containing the text, ignoring case, and returns its index in Pst. Entries
// end in " / code", so digits search the codes too: "15" also matches a supplier coded 215.
int TRepOstSpecPst::FindPst(const QString& text) const {
  const QString t = text.trimmed().toUpper();
  // An empty string is contained in every text, so without this test a blank search would hit the
  // first entry.
  if (t.isEmpty()) return -1;
  for (size_t i = 0; i < Pst.size(); ++i)
    if (Pst[i].text.toUpper().contains(t)) return int(i);
  return -1;
}

void TRepOstSpecPst::AddParam() {
  ListSelKl.clear();
  for (const PstItem& p : Pst)
    if (p.checked) ListSelKl << QString::number(p.code);
  // The codes are sorted as text, so 9 and 10 become "10", "9". The same selection thus gives the
  // same list whatever the order of Pst.
  ListSelKl.sort();
}

void TRepOstSpecPst::ClearParam() { ListSelKl.clear(); }

// Fills ListSelKl for its own use and empties it before returning. Called between AddParam and
// Filter, it would make the filter keep all suppliers.
QString TRepOstSpecPst::InfoLog() {
  AddParam();
  QString s = QStringLiteral("С = ") + ShText() + QStringLiteral(" Пост. =");
  if (ListSelKl.isEmpty()) s += QStringLiteral(" Все");
  for (const PstItem& p : Pst)
    if (p.checked) s += QLatin1Char(' ') + NameKl(p.code, false) + QLatin1Char('/') + QString::number(p.code) + QLatin1Char('/');
  ClearParam();
  return s;
}

// Notes on each row the other suppliers' batches of the same goods that are still in stock. Only
// the other batch needs stock, so a sold-out row still receives notes. Rows already removed from
// StGRep yield none.
void TRepOstSpecPst::AddInfo() {
  if (!CBoxInfo) return;
  // Pairs are taken within one goods code, in list order, as over the
  // whole list.
  std::map<double, std::vector<TOstSpecElem*>> byCode;
  // The map borrows pointers to the rows, so StGRep must not lose any until the loops below are
  // done.
  for (const auto& r : StGRep) byCode[r->b.model() + 0.0].push_back(r.get());
  for (auto& [code, rows] : byCode) {
    if (rows.size() < 2) continue;
    for (TOstSpecElem* ri : rows)
      for (TOstSpecElem* rj : rows) {
        // Each pair is met in both directions, so two stocked batches of different suppliers each
        // get a note about the other. This test also keeps a row from being paired with itself.
        if (ri->b.ps() == rj->b.ps() || !(rj->b.kl() > 0)) continue;
        const Baz& j = rj->b;
        // Notes are appended one after another and cut to 255 characters each time, so with many
        // matches the later ones are shortened or lost.
        ri->Info = (ri->Info + ostBatchPstPad(NameKl(j.ps(), false), 20) + QLatin1Char('(') + QString::number(j.ps()) +
                    QLatin1Char(')') + QStringLiteral("  з.ц.= ") + FmtNumDash(3, 2, j.z_c()) +
                    QStringLiteral("  в.ц.= ") + FmtNumDash(3, 2, j.p_c()) + QStringLiteral("  кол-во= ") +
                    FmtKolZero(3, 2, QStringLiteral("- "), j.kl()) + QStringLiteral("  дата пр.= ") +
                    PackDateToStrDef(j.dt_pr(), QStringLiteral("- ")) + QStringLiteral(" // "))
                       .left(255);
        // The name gives up everything past 76 characters so that the four-character mark fits
        // whole within 80. This changes the row's own card, so later output shows the mark too.
        ri->b.setName((ri->b.name().left(76) + QStringLiteral(" <П>")).left(120));
      }
  }
}

// Applies the supplier choice first and then the base class's filter to the rows that remain. An
// empty ListSelKl skips the first step.
void TRepOstSpecPst::Filter() {
  if (!ListSelKl.isEmpty()) {
    // The set holds codes as text, as ListSelKl does, so the supplier of each row must be turned
    // into text the same way to match.
    const QSet<QString> sel(ListSelKl.begin(), ListSelKl.end());
    for (auto& r : StGRep)
      if (!sel.contains(QString::number(r->b.ps()))) r->FDel = true;
    RemoveMarked();
  }
  TRepOstSpec::Filter();
}

// The widths must follow those in rowLine. Without CBoxVZ both come to 89: 41 for mark and name,
// three quantities of 10 and two dates of 9. Justifying never cuts, so a longer caption would
// shift the columns after it.
QString TRepOstSpecPst::heading() const {
  QString h;
  if (CBoxVZ) h += QStringLiteral("Код").rightJustified(9);
  h += QStringLiteral("Наименование товара").rightJustified(CBoxVZ ? 40 : 41);
  if (CBoxVZ)
    h += (ComBoxT == 1 ? QStringLiteral("Зак.цен") : QStringLiteral("% нац.")).rightJustified(8) +
         QStringLiteral("Уч.цен").rightJustified(8);
  h += QStringLiteral("Пр.кл-во").rightJustified(10) + QStringLiteral("Ост.кл-во").rightJustified(10);
  if (CBoxVZ) h += QStringLiteral("Ост.сум.").rightJustified(10);
  h += QStringLiteral("Пр/д к-во").rightJustified(10);
  if (CBoxVZ) h += QStringLiteral("Пр/д сум.").rightJustified(10);
  h += QStringLiteral("Дата пр.").rightJustified(9) + QStringLiteral("Дат.реал").rightJustified(9);
  return h;
}

// With CBoxVZ the line gains the goods code, section, prices and sums, and the sell-by mark moves
// behind the code. The code loses its fraction: 123.45 prints as 123.
QString TRepOstSpecPst::rowLine(const TOstSpecElem& r) const {
  const Baz& b = r.b;
  QString l;
  if (CBoxVZ)
    l += QString::number(qint64(std::trunc(b.model()))).rightJustified(6) + Znak(b) +
         QString::number(b.sek()).rightJustified(2) + QLatin1Char(' ');
  else
    l += Znak(b);
  l += QLatin1Char(' ') + ostBatchPstPad(b.name(), 39);
  if (CBoxVZ) l += fix(8, ComBoxT == 1 ? b.z_c() : r.ProcNac()) + fix(8, b.p_c());
  l += ostBatchPstKol(10, r.KolPr) + ostBatchPstKol(10, b.kl());
  if (CBoxVZ) l += FmtNumDash(10, 2, b.kl() * b.p_c());
  l += ostBatchPstKol(10, r.KolSale);
  if (CBoxVZ) l += FmtNumDash(10, 2, r.KolSale * b.p_c());
  l += PackDateToStrDef(b.dt_pr(), QStringLiteral("- ")).rightJustified(9) + DateToShortStr(b.dat_real()).rightJustified(9);
  return l;
}

// oz and ou are the stock valued at z_c and p_c, sz and su the sales at the same two prices. Ten
// units at 2 and 3 give oz 20 and ou 30. When all is false only oz is printed.
QString TRepOstSpecPst::sumLine(double oz, double ou, double sz, double su, bool all) const {
  QString s = QStringLiteral("   Остаток") + fix(12, oz);
  if (all) s += QStringLiteral(" / ") + fix(12, ou) + QStringLiteral("   Продажа") + fix(12, sz) + QStringLiteral(" / ") + fix(12, su);
  return s;
}

void TRepOstSpecPst::Print() {
  PrintFN = QStringLiteral("ost_sp_p-") + ComponentName + QStringLiteral(".txt");
  const int fw = CBoxVZ ? 129 : 87;
  QStringList out;
  out << LogStampOperator(0) << QString();
  out << QStringLiteral(" Остатки товаров по поставщикам ") + ShText() + QStringLiteral(" на ") + DateToShortStr(DatToday);
  out << QStringLiteral(" продажи за ") + DateToShortStr(DatSale) << QString();
  out << heading() << QString();
  double oz = 0, ou = 0, sz = 0, su = 0;
  // Needed because ps starts at 0, which could also be the code of the first row; without the flag
  // that supplier would get no heading.
  bool first = true;
  int32_t ps = 0;
  for (const auto& rp : StGRep) {
    const TOstSpecElem& r = *rp;
    if (first || r.b.ps() != ps) {
      if (!first) {
        // The totals belong to the supplier just finished, so they are printed and zeroed before
        // ps takes the new code.
        out << sumLine(oz, ou, sz, su, true);
        oz = ou = sz = su = 0;
      }
      ps = r.b.ps();
      first = false;
      out << ostBatchPstFrame(fw);
      out << QStringLiteral("      *** ") + NameKl(ps, false).left(40) + QStringLiteral(" / ") + QString::number(ps);
    }
    out << rowLine(r);
    oz += r.b.kl() * r.b.z_c(), ou += r.b.kl() * r.b.p_c();
    sz += r.KolSale * r.b.z_c(), su += r.KolSale * r.b.p_c();
  }
  // The loop prints totals only when a next supplier begins, so the last one is closed here. With
  // no rows this prints a line of zeros.
  out << sumLine(oz, ou, sz, su, CBoxVZ) << ostBatchPstFrame(fw) << QString();
  WritePrintFile(out);
  PrintToFiles();
}

// Writes a file named by supplier code, such as 215.txt, for each block of rows; without rows it
// writes none. These files leave out prices whatever CBoxVZ says, though the closing line gives
// the sums.
void TRepOstSpecPst::PrintToFiles() {
  const QString dir = MailDir();
  try {
    QDir().mkpath(dir);
    // Clears out files of an earlier run, which would otherwise stay for suppliers not in this
    // one. An exception here is swallowed and the files are still written.
    ClearFolder(dir);
  } catch (...) {
  }
  const int fw = CBoxVZ ? 129 : 87;
  size_t i = 0;
  while (i < StGRep.size()) {
    const int32_t ps = StGRep[i]->b.ps();
    QStringList out;
    out << LogStampOperator(0) << QString();
    out << QStringLiteral(" Остатки товаров поставщика ") + NameKl(ps, false) + QLatin1Char('/') + QString::number(ps) +
               QLatin1Char('/') + QStringLiteral(" на ") + DateToShortStr(DatToday);
    out << QStringLiteral(" продажи за ") + DateToShortStr(DatSale) << QString();
    out << QStringLiteral("Наименование товара").rightJustified(40) + QStringLiteral("Пр.кол-во").rightJustified(10) +
               QStringLiteral("Ост.кол-во").rightJustified(10) + QStringLiteral("Пр/д к-во").rightJustified(10) +
               QStringLiteral("Дата пр.").rightJustified(9) + QStringLiteral("Дат.реал").rightJustified(9)
        << QString();
    double oz = 0, ou = 0, sz = 0, su = 0;
    // Continues with the outer loop's i. The first row always matches, since ps was read from it,
    // so every outer pass moves on by at least one row and the loop ends.
    for (; i < StGRep.size() && StGRep[i]->b.ps() == ps; ++i) {
      const TOstSpecElem& r = *StGRep[i];
      const Baz& b = r.b;
      out << Znak(b) + ostBatchPstPad(b.name(), 39) + ostBatchPstKol(10, r.KolPr) + ostBatchPstKol(10, b.kl()) + ostBatchPstKol(10, r.KolSale) +
                 PackDateToStrDef(b.dt_pr(), QStringLiteral("- ")).rightJustified(9) +
                 DateToShortStr(b.dat_real()).rightJustified(9);
      oz += b.kl() * b.z_c(), ou += b.kl() * b.p_c();
      sz += r.KolSale * b.z_c(), su += r.KolSale * b.p_c();
    }
    out << sumLine(oz, ou, sz, su, true) << ostBatchPstFrame(fw) << QString();
    WriteTextLines(fs::joinPath(dir, QString::number(ps) + QStringLiteral(".txt")), out);
  }
}

// Row 0 holds the captions and row i + 1 the batch at index i, so an empty report still gives a
// grid with its heading.
void TRepOstSpecPst::PrintGrid() {
  StGrid.clear();
  const int n = int(StGRep.size());
  const int cols = CBoxInfo ? 15 : 14;
  StGrid.resize(n + 1, cols);
  StGrid.fixedRows = 1;
  // The position of an entry is its column number, and the cells below are filled by the same
  // numbers, so an inserted column shifts both. Column 5 has no caption and is left unfilled. The
  // last entry is used only with CBoxInfo.
  const std::pair<QString, int> head[] = {
      {QStringLiteral("N"), 30},
      {QStringLiteral("Код"), 50},
      {QStringLiteral("Наименование товара"), 200},
      {ComBoxT == 1 ? QStringLiteral("Зак.цен") : QStringLiteral("% нац."), 50},
      {QStringLiteral("Уч.цен"), 50},
      {QString(), 50},
      {QStringLiteral("Пр.кол-во"), 50},
      {QStringLiteral("Ост.кол-во"), 50},
      {QStringLiteral("Ост.сум."), 60},
      {QStringLiteral("Пр/д кол-во"), 50},
      {QStringLiteral("Пр/д сумма"), 60},
      {QStringLiteral("Дата прихода"), 50},
      {QStringLiteral("Дата реализ."), 50},
      {QStringLiteral("Поставщик"), 100},
      {QStringLiteral("Пересечения"), 150}};
  for (int c = 0; c < cols; ++c) {
    StGrid.cell(c, 0) = head[c].first;
    // Widths are appended rather than set by index, so they match the columns only if widthsPx is
    // empty when the loop starts.
    StGrid.widthsPx.push_back(head[c].second);
  }
  for (int i = 0; i < n; ++i) {
    const TOstSpecElem& r = *StGRep[size_t(i)];
    const Baz& b = r.b;
    const int row = i + 1;
    const QString z = Znak(b);
    StGrid.cell(0, row) = QLatin1Char(' ') + QString::number(row);
    StGrid.cell(1, row) = QString::number(qint64(std::trunc(b.model())));
    // A blank mark adds nothing; otherwise code 1234 with mark * shows as "1234 <*> ".
    if (z != QLatin1String(" ")) StGrid.cell(1, row) += QStringLiteral(" <") + z + QStringLiteral("> ");
    StGrid.cell(2, row) = b.name();
    StGrid.cell(3, row) = FmtNumDash(8, 2, ComBoxT == 1 ? b.z_c() : r.ProcNac());
    StGrid.cell(4, row) = FmtNumDash(8, 2, b.p_c());
    StGrid.cell(6, row) = ostBatchPstKol(8, r.KolPr);
    StGrid.cell(7, row) = ostBatchPstKol(8, b.kl());
    StGrid.cell(8, row) = FmtNumDash(8, 2, b.kl() * b.p_c());
    StGrid.cell(9, row) = ostBatchPstKol(8, r.KolSale);
    StGrid.cell(10, row) = FmtNumDash(9, 2, r.KolSale * b.p_c());
    StGrid.cell(11, row) = PackDateToStrDef(b.dt_pr(), QStringLiteral("- "));
    StGrid.cell(12, row) = DateToShortStr(b.dat_real());
    StGrid.cell(13, row) = QString::number(b.ps()) + QLatin1Char(' ') + NameKl(b.ps(), false);
    if (CBoxInfo) StGrid.cell(14, row) = r.Info;
  }
}

// Writes the same lines as plain text and as HTML and returns both paths, text first. The names
// are fixed, so another call for the same folder uses the same two files.
std::pair<QString, QString> WritePstMailFiles(const QStringList& lines, const QString& folder) {
  const QString text = fs::joinPath(folder, QStringLiteral("Отчет для отправки.txt"));
  const QString html = fs::joinPath(folder, QStringLiteral("Отчет для отправки.htm"));
  WriteTextLines(text, lines);
  QStringList escaped;
  // Escaping comes before the HTML is built, because a name marked <П> would otherwise be read as
  // a tag; it becomes &lt;П&gt;.
  for (const QString& l : lines) escaped << l.toHtmlEscaped();
  WriteTextLines(html, MailHtmlLines(escaped));
  return {text, html};
}

}  // namespace lmw::reports
