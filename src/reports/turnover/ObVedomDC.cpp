/*
 * Turns rows of goods into several stock and turnover statements: by section, stock on a date,
 * showcase, one supplier, supplier stock and one client. They share the row list StGRep and differ
 * in which lines they accept, what makes two lines the same row, and how they print. Lines enter
 * through SetData, Clear may filter the rows, and Print writes the text and then empties the list.
 * Wherever StGRep is replaced or emptied here, reindex follows, because the row lookup works with
 * positions in it.
 */
#include "reports/turnover/ObVedomDC.h"

#include <QFile>
#include <algorithm>
#include <cmath>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "base/NumberText.h"
#include "base/SmallProcs.h"
#include "base/text/StrUtils.h"
#include "common/CodeSets.h"
#include "common/office/ReportFrame.h"
#include "common/Utilities.h"
#include "db/dm/Docs.h"
#include "db/dm/Reports.h"
#include "reports/framework/RepStorage.h"
#include "store/records/RecordsClient.h"
#include "db/QueryWalk.h"
#include "model/clients/KlientLookup.h"
#include "model/RowHelpers.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/turnover/ObFamily.h"
#include "reports/framework/FixedText.h"
#include "service/InitBaz.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"

namespace lmw::reports {

namespace {

// Without a client source the name stays empty and only the code is shown, as in "/5/".
QString accountOf(int32_t code) {
  const KlientSource* ks = klientSource();
  return (ks ? ks->NameKS(code) : QString()) + QLatin1Char('/') + QString::number(code) + QLatin1Char('/');
}

QString obVedomDCPeriodText() {
  const TParamRec& p = ParamRec();
  return QStringLiteral(" с ") + DMYToStr(uint8_t(p.db), uint8_t(p.mb), uint8_t(p.gb)) + QStringLiteral(" по ") +
         DMYToStr(uint8_t(p.de), uint8_t(p.me), uint8_t(p.ge)) + QLatin1Char('.');
}

QString supplierLine(int32_t k) {
  const KlientSource* ks = klientSource();
  return QStringLiteral(" только товары поставщика ") + (ks ? ks->NameKS(k) : QString()) + QStringLiteral(" /") +
         QString::number(k) + QStringLiteral("/.");
}

// Three digits and a blank make 4 characters, the length of the "Сек." heading; the code cell
// below takes 7 in the same way.
QString sectionCell(const TRepObVed& r) { return QString::number(r.sek).rightJustified(3) + QLatin1Char(' '); }
QString codeCell(const TRepObVed& r) { return QString::number(TruncInt32(r.nn)).rightJustified(6) + QLatin1Char(' '); }

// Quantities built up by adding and subtracting may miss zero by a trace, so they are compared
// with a tolerance.
bool small(double v) { return std::fabs(v) <= 0.0001; }

// The addend comes in as long double, so a product of quantity and price is not rounded before the
// sum itself goes through R48.
void obVedomDCAdd(double& t, long double x) { t = R48(t + x); }

// A quantity without decimals, halves away from zero.
QString whole(double x, int width) { return QString::asprintf("%*.0f", width, std::round(x)); }

}  // namespace

// ---- by sections ----

TObVedomDivCenDivSek::TObVedomDivCenDivSek() {
  ComponentName = QStringLiteral("FormRepObVedomDivCenDivSek");
  CBoxZC = true;
}

// An empty or unreadable field gives -1, which the reports below take as every section.
int TObVedomDivCenDivSek::chosenSection() const { return ObWholeOrMinus1(EdSek); }

// Names are compared as CP1251 bytes within a section, so the order is that of the code page and
// not of a dictionary.
bool TObVedomDivCenDivSek::RowBefore(const TRepObVed& a, const TRepObVed& b) const {
  if (a.sek != b.sek) return a.sek < b.sek;
  return cp::toCp1251(a.name) < cp::toCp1251(b.name);
}

void TObVedomDivCenDivSek::sortRows(std::vector<std::unique_ptr<TRepObVed>>& rows) const {
  // Equal rows keep the order they were made in: none is ever dropped.
  sortByName(rows, [](const TRepObVed& r) { return int64_t(r.sek); });
}

TObVedomDivCen::DCView TObVedomDivCenDivSek::sekView() const {
  DCView v;
  v.sek = true;
  v.code = FPrintCode;
  v.nameWidth = CBoxFullName ? 60 : 30;
  v.headerGap = 1;
  v.gridDkWidth = 11;
  const int sek = chosenSection();
  // The section is captured by value, so the filter still works after this function has returned
  // and does not follow later edits of the field.
  v.shown = [sek](const TRepObVedDC& r) { return sek == -1 || r.sek == sek; };
  return v;
}

QStringList TObVedomDivCenDivSek::titleSek() const {
  // The section line is added only when one is chosen, under the same -1 rule as the filter in
  // sekView, so title and rows agree.
  QStringList out = TitleDC();
  const int sek = chosenSection();
  if (sek != -1) out << QStringLiteral(" только секция номер ") + QString::number(sek);
  return out;
}

void TObVedomDivCenDivSek::Print() {
  PrintFN = QStringLiteral("obved07-") + ComponentName + QStringLiteral(".txt");
  QStringList out = titleSek();
  const DCView v = sekView();
  // The same view is passed twice, so text and grid get the same columns and section filter. The
  // rows are released only after both are done.
  PrintBesideGridDC(out, v, v);
  freeRows();
  reindex();
}

void TObVedomDivCenDivSek::VideoGrid() { GridDC(sekView()); }

// ---- stock ----

TRVed02::TRVed02() { ComponentName = QStringLiteral("FormRVed02"); }

// Lists each row with a closing stock, its purchase price and value, then the totals. Totals are
// kept per movement, opening, receipts, disposals and revaluation, and joined only at the end.
void TRVed02::Print() {
  const TParamRec& p = ParamRec();
  const int sek = chosenSection(), del = ObWholeOrMinus1(EdSekDel);
  PrintFN = QStringLiteral("ved_02-") + ComponentName + QStringLiteral(".txt");
  QStringList out{LogStampOperator(0), QString()};
  out << QStringLiteral(" Ведомость остатков товаров") + QStringLiteral(" по учетному счету ") + accountOf(p.h);
  out << QStringLiteral(" на ") + DMYToStr(uint8_t(p.de), uint8_t(p.me), uint8_t(p.ge)) + QLatin1Char('.');
  if (sek != -1) out << QStringLiteral(" только секция номер ") + QString::number(sek);
  if (del != -1) out << QStringLiteral(" кроме секции номер ") + QString::number(del);
  out << QString() << QString();
  out << QStringLiteral("Сек.") + QStringLiteral("Наименование      ").rightJustified(60) +
             QStringLiteral("Кол-во").rightJustified(10) + QStringLiteral("Зак.цена").rightJustified(11) +
             QStringLiteral("Сумма").rightJustified(11);
  out << QString();
  double tq[4] = {}, tz[4] = {};
  const int n = int(StGRep.size());
  for (int i = 0; i < n; ++i) {
    const TRepObVedDC& r = RowDC(i);
    // The two fields work together: one keeps a single section, the other removes one. With both
    // at -1 nothing is filtered.
    if ((sek != -1 && r.sek != sek) || (del != -1 && r.sek == del)) continue;
    const double c = Closing(r);
    // Rows without stock are skipped before the totals are touched, so their movements do not
    // enter the sums either.
    if (c == 0) continue;
    // Progress is reported at every 256th position at most, to keep the calls rare. n cannot be 0
    // inside the loop, so the division is fine for an empty list.
    if (progress && i % 256 == 0) progress(8, i * 100 / n);
    out << sectionCell(r) + NameCell(r.name, 60) + Q(c) + S(r.zcen) + S(c * r.zcen);
    const double q[4] = {r.ok, r.pk, r.rk, r.dk};
    for (int g = 0; g < 4; ++g) {
      obVedomDCAdd(tq[g], q[g]);
      obVedomDCAdd(tz[g], static_cast<long double>(q[g]) * r.zcen);
    }
  }
  // Disposals are subtracted and the other three added: 10 + 5 - 3 + 0 gives 12, which at a price
  // of 2.50 makes 30.00 in the sum below.
  const double cq = R48(static_cast<long double>(tq[0]) + tq[1] - tq[2] + tq[3]);
  const double cz = R48(static_cast<long double>(tz[0]) + tz[1] - tz[2] + tz[3]);
  // The 64 blanks cover section (4) and name (60), and the 11 blanks the price column, which has
  // no total.
  out << QString() << QString(64, QLatin1Char(' ')) + Q(cq) + QString(11, QLatin1Char(' ')) + S(cz) << QString()
      << QString();
  writeAndLoad(out);
  // The grid is emptied as well, so this statement leaves only its text.
  StGrid.clear();
  StGRep.clear();
  reindex();
}

// ---- showcase ----

TRepMovRez::TRepMovRez() {
  ComponentName = QStringLiteral("FormRepMovRez");
  CBoxZC = false;
}

void TRepMovRez::Clear() {
  // Exactly one of the two filters keeps the disagreements it names; both
  // or neither keep every row with anything to show.
  const bool skl = CBoxNulSkl && !CBoxNulRez, rez = CBoxNulRez && !CBoxNulSkl;
  std::vector<std::unique_ptr<TRepObVed>> kept;
  kept.reserve(StGRep.size());
  for (auto& p : StGRep) {
    // r refers to the row object and not to the pointer, so it stays usable when the pointer moves
    // to kept.
    const auto& r = static_cast<const TRepObVedDC&>(*p);
    const bool noStock = small(Total(r)), noShow = small(Showcase(r));
    bool keep;
    if (skl)
      keep = !noStock && noShow;
    else if (rez)
      keep = noStock && !noShow;
    else
      keep = !(noStock && small(r.r_kol) && small(r.rr_kol) && noShow);
    if (keep) kept.push_back(std::move(p));
  }
  if (progress) progress(7, 100);
  // Sorting and reindexing work on the kept rows; the old list holds empty pointers by now and is
  // replaced as a whole.
  sortRows(kept);
  StGRep = std::move(kept);
  reindex();
}

void TRepMovRez::Print() {
  const TParamRec& p = ParamRec();
  const int sek = chosenSection();
  const int W = CBoxFullName ? 60 : 30;
  PrintFN = QStringLiteral("rmovrez-") + ComponentName + QStringLiteral(".txt");
  QStringList out{LogStampOperator(0), QString(), QStringLiteral(" Отчет по витрине") + obVedomDCPeriodText()};
  // Adds the account lines straight to out, so its place here fixes where they stand in the title.
  KSSetToMemo(p.h, p.h_set, out);
  if (sek != -1) out << QStringLiteral(" только секция номер ") + QString::number(sek);
  out << QString() << QString();
  QString head = QStringLiteral("Сек.");
  // The code column is optional. Its 7 characters must appear alike in the header, in each row and
  // in the blank line at the end.
  if (FPrintCode) head += QStringLiteral("Код ").rightJustified(7);
  head += QStringLiteral("Наименование      ").rightJustified(W);
  for (const char* c : {"Общ.ост.", "Передача", "Снятие", "Витр.ост."}) head += QString::fromUtf8(c).rightJustified(10);
  out << head << QString();
  const int n = int(StGRep.size());
  for (int i = 0; i < n; ++i) {
    const TRepObVedDC& r = RowDC(i);
    if (sek != -1 && r.sek != sek) continue;
    if (progress && i % 256 == 0) progress(8, i * 100 / n);
    QString s = sectionCell(r);
    if (FPrintCode) s += codeCell(r);
    s += NameCell(r.name, W) + Q(Total(r)) + Q(r.r_kol) + Q(r.rr_kol) + Q(Showcase(r));
    out << s;
  }
  out << QString() << QString(4 + (FPrintCode ? 7 : 0) + W, QLatin1Char(' ')) << QString();
  writeAndLoad(out);
  // The grid is filled from StGRep and so must come before the rows are cleared.
  VideoGrid();
  StGRep.clear();
  reindex();
}

void TRepMovRez::VideoGrid() {
  const int sek = chosenSection();
  StGrid.clear();
  const int n = int(StGRep.size());
  StGrid.resize(n + 1, 7);
  StGrid.fixedCols = 3;
  // With no rows the header is not marked as fixed, although its texts are still written.
  StGrid.fixedRows = n > 0 ? 1 : 0;
  const char* head[] = {"Сек.", "Код", "Наименование", "Общ.ост.", "Передача", "Снятие", "Витр.ост."};
  for (int c = 0; c < 7; ++c) {
    StGrid.cell(c, 0) = QString::fromUtf8(head[c]);
    StGrid.widthsPx.push_back(c == 0 ? 20 : c == 1 ? 40 : c == 2 ? 170 : 70);
  }
  // The number of decimals is chosen for each value, and zero is shown as "- ".
  auto q = [](double x) { return FmtKolZero(10, KolDigits2(x), QStringLiteral("- "), x); };
  int row = 1;
  for (int i = 0; i < n; ++i) {
    const TRepObVedDC& r = RowDC(i);
    if (sek != -1 && r.sek != sek) continue;
    StGrid.cell(0, row) = intText(int(r.sek), 2, ' ');
    StGrid.cell(1, row) = intText(TruncInt32(r.nn), 5, ' ');
    StGrid.cell(2, row) = r.name;
    StGrid.cell(3, row) = q(Total(r));
    StGrid.cell(4, row) = q(r.r_kol);
    StGrid.cell(5, row) = q(r.rr_kol);
    StGrid.cell(6, row) = q(Showcase(r));
    // row advances only for rows that pass the section filter, so the shown rows follow one
    // another without gaps; i cannot serve as the grid row.
    ++row;
  }
}

// ---- chosen supplier at a rate ----

TObVedomDivCenSelPst::TObVedomDivCenSelPst() {
  ComponentName = QStringLiteral("FormRepObVedomDivCenSelPst");
  CBoxZC = true;
}

// Accepts a comma or a point: " 28,5 " gives 28.5. A text that is no number gives rate 1, and *ok
// tells this from a typed 1; ok may be null.
double TObVedomDivCenSelPst::RateOf(const QString& text, bool* ok) {
  bool good = false;
  QString t = text.trimmed();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  const double v = t.toDouble(&good);
  if (ok) *ok = good;
  return good ? v : 1;
}

void TObVedomDivCenSelPst::SetData(const Prihod_2& zt, int8_t OperKod, int8_t DocKod) {
  const int32_t k = ParamRec().k;
  // Lines of other suppliers are stopped before the base class sees them, so they make no rows. A
  // code of -1 lets all suppliers in.
  if (k != -1 && zt.pst() != k) return;
  TObVedomDivCen::SetData(zt, OperKod, DocKod);
}

// Returns the same code that SetData compares with, so the opening figures and the document lines
// refer to one supplier.
int32_t TObVedomDivCenSelPst::openingSupplier() const { return ParamRec().k; }

void TObVedomDivCenSelPst::Print() {
  // Rates 1 and 0 both mean no conversion, and the ordinary statement is printed. With another
  // rate the title names the rate and the view carries it in vk.
  if (VK == 1 || VK == 0) {
    TObVedomDivCen::Print();
    return;
  }
  const TParamRec& p = ParamRec();
  PrintFN = QStringLiteral("obved02-") + ComponentName + QStringLiteral(".txt");
  QStringList out{LogStampOperator(0), QString(), QStringLiteral(" Оборотно-сальдовая ведомость") + obVedomDCPeriodText()};
  KSSetToMemo(p.h, p.h_set, out);
  if (FSelPst) out << supplierLine(p.k);
  out << QStringLiteral(" валютный курс ") + QString::asprintf("%4.2f", VK);
  DCView v;
  v.vk = VK;
  v.headerGap = 1;
  AppendBodyDC(out, v);
  writeAndLoad(out);
  // After a converted statement no grid and no rows remain; the result is the text alone.
  StGrid.clear();
  StGRep.clear();
  reindex();
}

// ---- stock by supplier ----

TRepOstPst::TRepOstPst() {
  ComponentName = QStringLiteral("FormRepOstPst");
  rowsByKey_ = false;  // its rows are split by date too
}

int32_t TRepOstPst::openingSupplier() const { return ParamRec().k; }

void TRepOstPst::SetParam() {
  TObVedomDivCen::SetParam();
  // Copied once when the conditions are set, so row search, card filter and printing all use the
  // same choice during a run.
  DivDate = globals().DivDate;
}

// Finds the row of a code with exactly the same two prices and, when DivDate is on, the same
// receipt date; -1 when there is none. Two receipts at equal prices on different dates make two
// rows with DivDate and one row without it. The section takes no part in the key.
int TRepOstPst::FindDCD(uint8_t /*sek*/, int32_t dt, double nn, double zcen, double rcen) {
  const std::vector<KeyDC>* rows = RowsOfCode(nn);
  if (!rows) return -1;
  for (const KeyDC& k : *rows) {
    if (k.nn != nn || k.zcen != zcen || k.rcen != rcen) continue;
    // The cast holds because RowOf and CardRow create nothing but TRepObVedDCD rows in this
    // report.
    if (!DivDate || static_cast<const TRepObVedDCD&>(RowDC(k.idx)).dt == dt) return k.idx;
  }
  return -1;
}

int TRepOstPst::RowOf(const Prihod_2& zt, double zcen, double rcen, bool withSek, uint8_t sek) {
  const int32_t dt = zt.dt_pr();
  const int i = FindDCD(sek, dt, zt.nn(), zcen, rcen);
  if (i >= 0) return i;
  // The section is used only when the row is made. A later line of the same key from another
  // section joins this row and does not change it.
  return AddRowDC(std::make_unique<TRepObVedDCD>(withSek ? TRepObVedDCD::Create03(zt, dt, zcen, rcen, sek)
                                                         : TRepObVedDCD::Create01(zt, dt, zcen, rcen)));
}

void TRepOstPst::SetData(const Prihod_2& zt, int8_t OperKod, int8_t DocKod) {
  // Unlike the statement above, -1 is not treated as every supplier here: the code must match
  // exactly. Reservations are then dropped, so they do not appear in the figures.
  if (zt.pst() != ParamRec().k) return;
  if (OperKod == ObReserved || OperKod == ObReservedBefore) return;
  TObVedomDivCen::SetData(zt, OperKod, DocKod);
}

// Must use the same key as RowOf, so that the stock of a card meets the document lines of the same
// goods, prices and date.
int TRepOstPst::FindCard(const Baz& b, double zcen) { return FindDCD(b.sek(), b.dt_pr(), b.model(), zcen, b.p_c()); }

std::unique_ptr<TRepObVedDC> TRepOstPst::CardRow(const Baz& b) {
  auto r = std::make_unique<TRepObVedDCD>(TRepObVedDCD::Create02(b));
  // The receipt date is part of the row key, so it is set here from the card for FindDCD to
  // compare with.
  r->dt = b.dt_pr();
  return r;
}

TObVedomDivCen::CardFilter TRepOstPst::cardFilter(const Baz& b) {
  // The row takes the stock of every card of its key: without the
  // receipt-date split the cards of other dates fall on this row too, and
  // without the purchase-price right every purchase price does.
  return {purchase_ ? b.z_c() : -1, b.p_c(), DivDate ? b.dt_pr() : -1, -1};
}

void TRepOstPst::Print() {
  const TParamRec& p = ParamRec();
  PrintFN = QStringLiteral("ost_pst-") + ComponentName + QStringLiteral(".txt");
  QStringList out{LogStampOperator(0), QString(), QStringLiteral(" Остатки по поставщику ")};
  const KlientSource* ks = klientSource();
  out << QStringLiteral(" поставщик ") + (ks ? ks->NameKS(p.k) : QString()) + QStringLiteral(" /") +
             QString::number(p.k) + QStringLiteral("/.");
  out << QStringLiteral(" учетный счет ") + accountOf(p.h);
  out << QStringLiteral(" Период") + obVedomDCPeriodText() << QString();
  QString head = QStringLiteral("Код ").rightJustified(6) + QStringLiteral("Наименование      ").rightJustified(30) +
                 QStringLiteral("Зак.ц.").rightJustified(8) + QStringLiteral("Учет.ц.").rightJustified(8) +
                 QStringLiteral("МП").rightJustified(4) + QStringLiteral("Пр.кл.").rightJustified(8) +
                 QStringLiteral("Ост.кл.").rightJustified(8) + QStringLiteral("Ост.сумма").rightJustified(10) +
                 QStringLiteral("Прод.кл.").rightJustified(8) + QStringLiteral("Прод.сум.").rightJustified(10);
  if (DivDate) head += QStringLiteral("Д.прих.").rightJustified(9);
  out << head << QString();
  double tz[4] = {};
  const int n = int(StGRep.size());
  for (int i = 0; i < n; ++i) {
    const auto& r = static_cast<const TRepObVedDCD&>(RowDC(i));
    if (progress && i % 256 == 0) progress(8, i * 100 / n);
    const double c = Closing(r);
    // "%5.5d" fills the code with zeros to five digits: 42 prints as 00042. The eighth column
    // shows all that came in, opening plus receipts plus revaluation: with 10, 5 and 0 it reads
    // 15, and after 3 sold the closing column reads 12.
    QString s = QString::asprintf("%5.5d ", TruncInt32(r.nn)) + NameCell(r.name, 30) +
                QString::asprintf("%8.2f%8.2f", r.zcen, r.rcen) + whole(r.mip, 4) + whole(r.ok + r.pk + r.dk, 8) +
                whole(c, 8) + QString::asprintf("%10.2f", c * r.zcen) + whole(r.rk, 8) +
                QString::asprintf("%10.2f", r.rk * r.zcen);
    if (DivDate) s += PackDateToStr(r.dt, true).rightJustified(9);
    out << s;
    const double q[4] = {r.ok, r.pk, r.rk, r.dk};
    // Every row is valued at its own purchase price before adding, because the prices differ from
    // row to row.
    for (int g = 0; g < 4; ++g) obVedomDCAdd(tz[g], static_cast<long double>(q[g]) * r.zcen);
  }
  const double stock = R48(static_cast<long double>(tz[0]) + tz[1] - tz[2] + tz[3]);
  out << QString()
      << QStringLiteral(" Итого : ").rightJustified(36) + QString::asprintf("%46.2f%18.2f", stock, tz[2]) << QString()
      << QString();
  // The supplier notices come first when the wholesale form is in use; the
  // text shown is the file as written.
  TextReportFile& f = RepTextFile();
  const QString path = globals().DirTemp + QLatin1Char('/') + PrintFN;
  f.assign(path);
  try {
    f.rewrite();
    // The notices have to be written after rewrite has opened the file and before the first line
    // of out, or they would not stand at the top.
    if (globals().FlagUseFastOpt) WriteNoticePst(p.k);
    for (const QString& l : out) f.writeLine(l);
    f.close();
  } catch (...) {
    // Closes the shared file object on failure as well, then passes the error on.
    f.close();
    throw;
  }
  QFile in(path);
  MemoPrint.clear();
  if (in.open(QIODevice::ReadOnly)) {
    // Reading the file back brings the notices into the shown text, as they are not part of out.
    // If it cannot be opened, MemoPrint stays empty.
    QString text = cp::fromCp1251(in.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Only the newline that ends the last line is removed: "a\nb\n" would split into three
    // entries, the last one empty. The blank lines written at the end stay.
    if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    MemoPrint = text.split(QLatin1Char('\n'));
  }
  StGrid.clear();
  StGRep.clear();
  reindex();
}

// ---- with one client ----

TObVedomKl::TObVedomKl() {
  ComponentName = QStringLiteral("FormRepObVedomKl");
  CBoxZC = true;
}

// Runs the statement from documents alone: receipts from the client and sales to the client. Ran
// becomes true only after printing has finished, so it stays false when no client is chosen or
// when a step throws.
void TObVedomKl::Work() {
  Ran = false;
  // This test comes before beginRun, so a run without a client changes nothing but Ran.
  if (ParamRec().k == -1) {
    ShowMessage({QStringLiteral("Сообщение."), QStringLiteral("Необходимо выбрать клиента !"), MsgIcon::Information});
    return;
  }
  beginRun();
  try {
    repStorage().RunTwin(
        [&] {
          // The guards give the lock and the copy back on every way out.
          RepCopySwitch copy;
          // The copy is selected before the lock is taken; the lock guard, declared later, is
          // destroyed first.
          copy.UseCopy();
          FlatStoreLocker lock(FlatLockRead);
          // No stock is read here: a snapshot date would only drop the
          // client's documents before it from the opening figures.
          OptDate = 0;
          SetPr();
          SetNk();
          DopWork();
        },
        [&] {
          OptDate = 0;
          SetPrSQL();
          SetNkSQL();
          DopWork();
        });
    Clear();
    SetFPrintCode();
    Print();
  } catch (...) {
    // Rows gathered before an error are dropped, and the caller still receives the error.
    ResetRows();
    throw;
  }
  ResetRows();
  Ran = true;
}

void TObVedomKl::SetPr() {
  const TParamRec& p = ParamRec();
  const FileTable& ft = fileTable();
  forEachDocument<Prihod_1>(ft.pz_a.path, ft.pt_a.path, [&](const Prihod_1& z, auto lines) {
    // Only posted receipts whose supplier k_p is the chosen client are taken; an account of -1
    // accepts all accounts.
    if (!(z.n() > 0 && z.f1() && z.f2()) || (p.h != -1 && z.h() != p.h) || z.k_p() != p.k) return;
    datt = EncodeDateSafe(z.d(), z.m(), z.g());
    if (OptDate != 0 && datt < OptDate) return;
    // The sign of period decides the use: above 0 the line is a receipt of the period, below 0 it
    // goes to the opening figures, and 0 leaves the document out.
    const int at = period(datt);
    if (at == 0) return;
    if (progress) progress(2, 20);
    for (const Prihod_2& t : lines()) SetData(t, at > 0 ? ObRecv : ObRecvBefore, ObLineRecv);
  });
}

// Account and client are conditions of the query, so only the date is judged here. Each result row
// carries one goods line together with its document header.
void TObVedomKl::SetPrSQL() {
  const TParamRec& p = ParamRec();
  if (progress) progress(2, 20);
  forEachRow(DataModReports().SelectRepPrhForMoveNoBuf(-1, p.h, p.k, -1, queryGroups()), nullptr, [&](const fb::Query& q) {
    const Prihod_1 z = TDmDocs::FieldsToZagPrh(q);
    datt = EncodeDateSafe(z.d(), z.m(), z.g());
    const int at = period(datt);
    if (at == 0) return;
    SetData(TDmDocs::FieldsToRecTlDadez(q), at > 0 ? ObRecv : ObRecvBefore, ObLineRecv);
  });
}

void TObVedomKl::SetNk() {
  const TParamRec& p = ParamRec();
  const FileTable& ft = fileTable();
  forEachDocument<Naklad_1>(ft.nz_a.path, ft.nt_a.path, [&](const Naklad_1& z, auto lines) {
    // Flag f2 is required together with f1 or f3. The sales side compares the client with kod,
    // where receipts use k_p.
    if (!(z.n() > 0 && z.f2() && (z.f1() || z.f3())) || (p.h != -1 && z.h() != p.h) || z.kod() != p.k) return;
    datt = EncodeDateSafe(z.d(), z.m(), z.g());
    if (OptDate != 0 && datt < OptDate) return;
    const int at = period(datt);
    if (at == 0) return;
    if (progress) progress(5, 40);
    for (const Prihod_2& t : lines()) {
      // The flags are tested separately and not as alternatives: a document with f1 and f3 posts
      // each line twice, once as a disposal and once as a reservation.
      if (z.f1()) SetData(t, at > 0 ? ObExp : ObExpBefore, ObLineSale);
      if (z.f3()) SetData(t, at > 0 ? ObReserved : ObReservedBefore, ObLineSale);
    }
  });
}

void TObVedomKl::SetNkSQL() {
  const TParamRec& p = ParamRec();
  if (progress) progress(5, 40);
  forEachRow(DataModReports().SelectRepNklForMoveDadezNoBuf(-1, p.h, p.k, -1, queryGroups()), nullptr,
             [&](const fb::Query& q) {
               const Naklad_1 z = TDmDocs::FieldsToZagNklDadez(q);
               datt = EncodeDateSafe(z.d(), z.m(), z.g());
               // Documents outside the dates return before the goods line is built from the query
               // row.
               const int at = period(datt);
               if (at == 0) return;
               const Prihod_2 t = TDmDocs::FieldsToRecTlDadez(q);
               if (z.f1()) SetData(t, at > 0 ? ObExp : ObExpBefore, ObLineSale);
               if (z.f3()) SetData(t, at > 0 ? ObReserved : ObReservedBefore, ObLineSale);
             });
}

void TObVedomKl::Print() {
  const TParamRec& p = ParamRec();
  PrintFN = QStringLiteral("obved10-") + ComponentName + QStringLiteral(".txt");
  QStringList out{LogStampOperator(Start), QString()};
  out << QStringLiteral(" Оборотно-сальдовая ведомость ") + QStringLiteral(" по учетному счету ") + accountOf(p.h);
  out << QStringLiteral(" по клиенту ") + accountOf(p.k);
  out << obVedomDCPeriodText();
  DCView v;
  v.reval = false;
  v.headerGap = 1;
  // Text and grid get different views: the text has a header gap, the grid two fixed columns, and
  // both leave revaluation out. The rows can go only after this call.
  PrintBesideGridDC(out, v, gridView());
  StGRep.clear();
  reindex();
}

// Print and VideoGrid both take the grid view from here, so a grid drawn again has the same
// columns as the first.
TObVedomDivCen::DCView TObVedomKl::gridView() {
  DCView v;
  v.reval = false;
  v.gridFixedCols = 2;
  return v;
}

void TObVedomKl::VideoGrid() { GridDC(gridView()); }

}  // namespace lmw::reports
