// The receipt register's printed text, grid and export of purchase sums.
#include <QFile>
#include <cmath>

#include "base/money/BaseNds.h"
#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "clients/KlientDir.h"
#include "common/office/ReportFrame.h"
#include "common/Utilities.h"
#include "model/clients/KlientLookup.h"
#include "reports/framework/RepConditions.h"
#include "reports/registers/ListPr.h"
#include "reports/registers/RegisterFiles.h"
#include "reports/registers/RegisterRows.h"
#include "store/NamedLists.h"

namespace lmw::reports {

using namespace regfiles;

namespace {

// Codes count from 1 while ProvNames counts from 0, so code 1 reads element 0 and code 200 element
// 199. A code outside 1..200 gives an empty name instead of an index past the table, and
// FilterLines still prints its number between slashes.
QString listPrPrintProvName(int32_t code) {
  if (code < 1 || code > 200) return {};
  return namedLists().ProvNames[size_t(code - 1)].Name();
}

QString listPrPrintF102(double x) { return QString::asprintf("%10.2f", x); }

// Takes 19 characters: three numbers of 5, two spaces between them and the closing " |". Print
// adds the same 19 to the frame width when the container columns are on, so a change here must be
// made there too.
QString boxes(int b1, int b2, int b3) {
  return num(5, b1) + QLatin1Char(' ') + num(5, b2) + QLatin1Char(' ') + num(5, b3) + QStringLiteral(" |");
}

}  // namespace

// Each condition has its own "not set" value: 0 for KodProv, a negative KodOrg, an empty EdPrim
// and -1 for SelSek. With none of them set the list is empty and the heading gains no lines.
QStringList TListPr::FilterLines() const {
  QStringList out;
  if (KodProv != 0)
    out << QStringLiteral(" только документы типа ") + listPrPrintProvName(KodProv) + QLatin1Char('/') + QString::number(KodProv) +
               QLatin1Char('/');
  // KodOrg counts from 0, but the name lookup and the printed number count from 1: a KodOrg of 0
  // prints as "/1/". This is why the test is ">= 0" and not "!= 0".
  if (KodOrg >= 0)
    out << QStringLiteral(" только организация ") + NameOrg(KodOrg + 1) + QLatin1Char('/') +
               QString::number(KodOrg + 1) + QLatin1Char('/');
  if (!C.EdPrim.isEmpty()) out << QStringLiteral(" только документы с примечанием ") + C.EdPrim;
  if (SelSek != -1) out << QStringLiteral(" только секция номер ") + QString::number(SelSek);
  return out;
}

// Builds the whole text inside the callback given to WriteReportText and keeps the returned lines
// in MemoPrint. It reads StGRep as it stands, so the rows must be filled and sorted before the
// call. Heading, rows and totals test the same switches in the same order; a new column has to be
// added to all of them and to the width table.
void TListPr::Print() {
  const Globals& g = globals();
  const TParamRec& p = ParamRec();
  PrintFN = QStringLiteral("report1-") + ComponentName + QStringLiteral(".txt");
  const QString path = g.DirTemp + QLatin1Char('/') + PrintFN;
  // Containers need both the program-wide setting and the window's own checkbox; VideoGrid repeats
  // the same test.
  const bool box = g.VideoBox && C.CBoxTK;
  const bool dolg = C.FVideoDolg;
  const QString rate = BaseNds().Text;
  const QString bar = QStringLiteral("|");
  MemoPrint = WriteReportText(path, [&] {
    RepTextLine(LogStampOperator(StartTime));
    RepTextLine((dolg ? QStringLiteral(" Список приходных накладных с долгами") : QStringLiteral(" Список приходных накладных")) +
         QStringLiteral(" с ") + shortDate(datb) + QStringLiteral(" по ") + shortDate(date) + QLatin1Char('.'));
    PrnKSSet(p.h, p.h_set);
    PrnKlSel(p.k, p.k_set);
    RepTextLine(C.RGValRub == 1 ? QStringLiteral(" суммы в валюте") : QStringLiteral(" суммы в рублях"));
    for (const QString& s : FilterLines()) RepTextLine(s);
    RepTextLine();
    // 80 is the width of the fixed columns: 16 for number and date with their bars, 21 for each of
    // the two parties, 11 for each of the two sums. Each pair below adds an optional column's
    // width including its closing bar. With the markup and the debt on, the frame is 80 + 18 + 11
    // = 109.
    int W = 80;
    for (auto [on, w] : {std::pair{C.CBoxNac, 18}, {C.CBoxBC, 11}, {box, 19}, {dolg, 11}, {C.CBoxZNDS, 22},
                         {C.CBoxRNDS, 22}, {C.CBoxBuhNDS, 22}, {C.FUseDateP, 9}, {FVideoPrim, 26},
                         {C.CBoxType, 16}, {C.CBoxDatPay, 11}, {C.CBoxOrg, 16}})
      if (on) W += w;
    PrnFrameLine(W);
    QString head = QStringLiteral("|Номер|  Дата  |      Получил       |      Сдал          |Зак.сумма |Учет.сумма|");
    if (C.CBoxNac) head += QStringLiteral("   Наценка| % нац|");
    if (C.CBoxBC) head += QStringLiteral(" Бух.сумма|");
    if (box) head += QStringLiteral("  тЖ20  тП20  тП30|");
    if (dolg) head += QStringLiteral("   Долг   |");
    // The caption before the rate has 8 characters, so a rate text of two characters fills the 10
    // of the money column below it. A longer one would push the heading out of line with the rows.
    if (C.CBoxZNDS) head += QStringLiteral("Зак.НДС 10|Зак.НДС ") + rate + bar;
    if (C.CBoxRNDS) head += QStringLiteral(" Уч.НДС 10| Уч.НДС ") + rate + bar;
    if (C.CBoxBuhNDS) head += QStringLiteral("Бух.НДС 10|Бух.НДС ") + rate + bar;
    if (C.FUseDateP) head += QStringLiteral("Дата опл|");
    if (FVideoPrim) head += QStringLiteral("     Примечание          |");
    if (C.CBoxType) head += QStringLiteral("   Тип док-та  |");
    if (C.CBoxDatPay) head += QStringLiteral(" Дата опл.|");
    if (C.CBoxOrg) head += QStringLiteral(" Организация   |");
    RepTextLine(head);
    PrnFrameLine(W);

    // The sums are split three ways: "all" takes every printed row, "in" and "out" share the same
    // amounts between receipts and returns.
    struct Sums {
      double zsum = 0, sump = 0, sumi = 0, debt = 0, z10 = 0, z20 = 0, r10 = 0, r20 = 0, b10 = 0, b20 = 0;
      int b1 = 0, b2 = 0, b3 = 0;
    } all, in, out;
    // An unchecked sum leaves 10 blanks rather than dropping its column, so the base width of 80
    // holds for any choice. zsumText opens with a bar and leaves its right side to sumpText, which
    // closes both; the two must be used together and in this order.
    auto zsumText = [&](double x) { return C.CBoxZC ? bar + money(10, x) : bar + blanks(10); };
    auto sumpText = [&](double x) { return C.CBoxUC ? bar + money(10, x) + bar : bar + blanks(10) + bar; };
    for (const TRecReport& r : StGRep) {
      // The skip comes before the sums, so a row left out here does not count in the totals
      // either.
      if (PaidOff(r)) continue;
      QString s = bar + num(5, r.n) + bar + DMYToStr(r.d, r.m, r.g) + bar + padCut(r.pst, 13) + num(6, r.pk) +
                  QLatin1Char(' ') + bar + padCut(r.ist, 13) + num(6, r.ik) + QLatin1Char(' ') + zsumText(r.zsum) +
                  sumpText(r.sump);
      // The percentage is the markup over the purchase sum: 30 on 200 prints 15. A purchase sum of
      // 0 would divide by zero, so a dash is printed in the same 6 characters.
      if (C.CBoxNac)
        s += money(10, r.nac) + bar + (r.zsum == 0 ? right(QStringLiteral("- "), 6) : money(6, r.nac / r.zsum * 100)) +
             bar;
      if (C.CBoxBC) s += money(10, r.sumi) + bar;
      if (box) s += boxes(r.box1, r.box2, r.box3);
      // The debt is the purchase sum less what was paid: 500 with 120 paid leaves 380. The total
      // is gathered from the same difference.
      if (dolg) s += money(10, r.zsum - r.plata) + bar;
      if (C.CBoxZNDS) s += money(10, r.SumZNDS10) + bar + money(10, r.SumZNDS20) + bar;
      if (C.CBoxRNDS) s += money(10, r.SumRNDS10) + bar + money(10, r.SumRNDS20) + bar;
      if (C.CBoxBuhNDS) s += money(10, r.SumBuhNDS10) + bar + money(10, r.SumBuhNDS20) + bar;
      if (C.FUseDateP) s += shortDate(r.pdate) + bar;
      if (FVideoPrim) s += padCut(r.comment, 25) + bar;
      if (C.CBoxType) s += ProvNameStr15(r.doc_type) + bar;
      if (C.CBoxDatPay) s += padCut(shortDate(r.pdate), 10) + bar;
      if (C.CBoxOrg) s += padCut(NameOrg(r.org_code + 1), 15) + bar;
      RepTextLine(s);
      all.zsum += r.zsum;
      all.sump += r.sump;
      all.sumi += r.sumi;
      all.debt += r.zsum - r.plata;
      all.z10 += r.SumZNDS10;
      all.z20 += r.SumZNDS20;
      all.r10 += r.SumRNDS10;
      all.r20 += r.SumRNDS20;
      all.b10 += r.SumBuhNDS10;
      all.b20 += r.SumBuhNDS20;
      all.b1 += r.box1;
      all.b2 += r.box2;
      all.b3 += r.box3;
      (r.zsum > 0 ? in : out).zsum += r.zsum;
      (r.sump > 0 ? in : out).sump += r.sump;
      (r.box1 >= 1 ? in : out).b1 += r.box1;
      (r.box2 >= 1 ? in : out).b2 += r.box2;
      (r.box3 >= 1 ? in : out).b3 += r.box3;
    }
    PrnFrameLine(W);
    // The caption is set to the right in 56 characters, which with its opening bar covers the
    // number, date and party columns (57), so the sums start under those of the rows.
    QString s = bar + right(QStringLiteral(" Итого "), 56) + zsumText(all.zsum) + sumpText(all.sump);
    // The total markup is the difference of the two summed columns, not a sum of the rows' nac.
    // The percentage place stays blank.
    if (C.CBoxNac) s += money(10, all.sump - all.zsum) + bar + blanks(6) + bar;
    if (C.CBoxBC) s += money(10, all.sumi) + bar;
    if (box) s += boxes(all.b1, all.b2, all.b3);
    if (dolg) s += money(10, all.debt) + bar;
    if (C.CBoxZNDS) s += money(10, all.z10) + bar + money(10, all.z20) + bar;
    if (C.CBoxRNDS) s += money(10, all.r10) + bar + money(10, all.r20) + bar;
    if (C.CBoxBuhNDS) s += money(10, all.b10) + bar + money(10, all.b20) + bar;
    RepTextLine(s);
    // Pointers are used so that both parts go through one body without being copied. The split is
    // not kept for the accounting-books sum, so its place is filled with blanks.
    for (auto [caption, part] : {std::pair{QStringLiteral(" В том числе приход "), &in},
                                 {QStringLiteral(" В том числе возврат "), &out}}) {
      s = bar + right(caption, 56) + zsumText(part->zsum) + sumpText(part->sump);
      if (C.CBoxBC) s += blanks(10) + bar;
      if (box) s += boxes(part->b1, part->b2, part->b3);
      RepTextLine(s);
    }
    PrnFrameLine(W);
    s = bar + right(QStringLiteral(" Наценка "), 56) + bar + blanks(10);
    // The difference is printed when both sums are shown; with either one hidden the place is left
    // blank at the same width.
    s += C.CBoxZC && C.CBoxUC ? bar + money(10, all.sump - all.zsum) + bar : bar + blanks(10) + bar;
    if (C.CBoxBC) s += blanks(10) + bar;
    if (box) s += boxes(all.b1, all.b2, all.b3);
    RepTextLine(s);
    PrnFrameLine(W);
    RepTextLine();
    RepTextLine();
  });
}

// Builds the heading lines and the grid from the same rows as Print, independently of it. The grid
// keeps both sums and the markup whatever the checkboxes say; the containers, the debt and the
// payment date are optional.
void TListPr::VideoGrid() {
  const Globals& g = globals();
  const TParamRec& p = ParamRec();
  const bool box = g.VideoBox && C.CBoxTK;
  MemoTop.clear();
  MemoTop << LogStampOperator(StartTime)
          << (C.FVideoDolg ? QStringLiteral(" Список приходных накладных с долгами")
                           : QStringLiteral(" Список приходных накладных"))
          << QStringLiteral(" с ") + shortDate(datb) + QStringLiteral(" по ") + shortDate(date) + QLatin1Char('.');
  KSSetToMemo(p.h, p.h_set, MemoTop);
  KlSelToMemo(p.k, p.k_set, MemoTop);
  MemoTop << (C.RGValRub == 1 ? QStringLiteral(" суммы в валюте") : QStringLiteral(" суммы в рублях"));
  MemoTop << FilterLines();

  // Heading, pixel width and cell text of a column sit in one entry, so adding or removing a
  // column cannot shift one against the others.
  struct Col {
    QString head;
    int width;
    std::function<QString(const TRecReport&)> text;
  };
  // These seven columns must stay first and in this order: the totals row below writes to columns
  // 4, 5 and 6 by number. Optional columns are appended after them.
  std::vector<Col> cols = {
      {QStringLiteral("Номер"), 40, [](const TRecReport& r) { return QString::asprintf("%5d", r.n); }},
      {QStringLiteral("Дата"), 50, [](const TRecReport& r) { return DMYToStr(r.d, r.m, r.g); }},
      {QStringLiteral("Получил"), 150, [](const TRecReport& r) { return QString::asprintf("%4d ", r.pk) + r.pst; }},
      {QStringLiteral("Сдал"), 150, [](const TRecReport& r) { return QString::asprintf("%4d ", r.ik) + r.ist; }},
      {QStringLiteral("Зак.сумма"), 70, [](const TRecReport& r) { return listPrPrintF102(r.zsum); }},
      {QStringLiteral("Учет.сумма"), 70, [](const TRecReport& r) { return listPrPrintF102(r.sump); }},
      {QStringLiteral("Наценка"), 70, [](const TRecReport& r) { return listPrPrintF102(r.sump - r.zsum); }},
  };
  if (box) {
    cols.push_back({QStringLiteral("тара 1"), 40, [](const TRecReport& r) { return QString::asprintf("%5d", r.box1); }});
    cols.push_back({QStringLiteral("тара 2"), 40, [](const TRecReport& r) { return QString::asprintf("%5d", r.box2); }});
    cols.push_back({QStringLiteral("тара 3"), 40, [](const TRecReport& r) { return QString::asprintf("%5d", r.box3); }});
  }
  if (C.FVideoDolg)
    cols.push_back({QStringLiteral("Долг"), 70, [](const TRecReport& r) { return listPrPrintF102(r.zsum - r.plata); }});
  if (C.FUseDateP)
    cols.push_back({QStringLiteral("Дата оплаты"), 50, [](const TRecReport& r) { return shortDate(r.pdate); }});

  // Rows are filtered before the grid is sized, so a hidden row leaves no empty line. The pointers
  // look into StGRep, which must not change while they are in use.
  std::vector<const TRecReport*> shown;
  for (const TRecReport& r : StGRep)
    if (!PaidOff(r)) shown.push_back(&r);
  StGrid.clear();
  // Two rows more than the data: the headings at 0 and the totals at the end. Three shown rows
  // give five grid rows, with the totals in row 4.
  StGrid.resize(int(shown.size()) + 2, int(cols.size()));
  StGrid.fixedRows = shown.empty() ? 0 : 1;
  StGrid.widthsPx.clear();
  double tz = 0, tp = 0;
  for (int c = 0; c < StGrid.cols; ++c) {
    StGrid.cell(c, 0) = cols[size_t(c)].head;
    StGrid.widthsPx.push_back(cols[size_t(c)].width);
  }
  for (size_t i = 0; i < shown.size(); ++i) {
    for (int c = 0; c < StGrid.cols; ++c) StGrid.cell(c, int(i) + 1) = cols[size_t(c)].text(*shown[i]);
    tz += shown[i]->zsum;
    tp += shown[i]->sump;
  }
  const int last = int(shown.size()) + 1;
  StGrid.cell(4, last) = listPrPrintF102(tz);
  StGrid.cell(5, last) = listPrPrintF102(tp);
  StGrid.cell(6, last) = listPrPrintF102(tp - tz);
}

QString TListPr::ExportPath() { return globals().DirTemp + QStringLiteral("/exp_of_s.txt"); }

// Proposes a name that carries the period, while the working file under DirTemp has the same name
// for every period.
QString TListPr::ExportCopyName() const {
  const QDate b = toQDate(datb), e = toQDate(date);
  return QStringLiteral("Список приходных накладных ") + b.toString(QStringLiteral("dd-MM-yy")) + QLatin1Char('_') +
         e.toString(QStringLiteral("dd-MM-yy")) + QStringLiteral(".txt");
}

// Writes one line per row, its fields ended by semicolons: date, purchase sum, the identifiers of
// receiver and supplier, and the document text with its number. It goes through StGRep without the
// PaidOff test, so rows hidden in debt mode are exported as well.
void TListPr::ExportOfSum() {
  const int dig = globals().DigCen;
  QStringList out;
  // Adding 0.0 turns a negative zero left by the rounding into a plain zero, so no "-0.00" reaches
  // the file. The rounding and the printed decimals use the same digit count.
  for (const TRecReport& r : StGRep)
    out << DMYToStr(r.d, r.m, r.g) + QLatin1Char(';') + QString::number(RoundDig(dig, r.zsum) + 0.0, 'f', dig) +
               QLatin1Char(';') + KlientDir().UIDKl(r.pk) + QLatin1Char(';') + KlientDir().UIDKl(r.ik) +
               QLatin1Char(';') + QStringLiteral("приходная накладная ") + QString::number(r.n) + QLatin1Char(';');
  WriteTextLines(ExportPath(), out);
}

}  // namespace lmw::reports
