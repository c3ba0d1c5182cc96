// The register's printed views: the list of invoices and the route sheets.
#include <QFile>
#include <cmath>

#include "base/money/BaseNds.h"
#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/money/MoneyWords.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "clients/KlientDir.h"
#include "common/office/ReportFrame.h"
#include "common/Utilities.h"
#include "model/clients/KlientLookup.h"
#include "reports/framework/RepConditions.h"
#include "reports/registers/ListNk.h"
#include "reports/registers/RegisterFiles.h"
#include "reports/registers/RegisterRows.h"
#include "store/NamedLists.h"

namespace lmw::reports {

using namespace regfiles;

namespace {


QString dateTimeText(TDateTime x) {
  const TFormatSettings fs = DefaultFormatSettings();
  return FormatDateTimeSettings(fs.ShortDateFormat + QLatin1Char(' ') + fs.LongTimeFormat, x, fs);
}

// Counts an invoice as paid when less than a hundredth is left either way. An overpayment of 5 is
// therefore not paid in this sense, and the debt list shows it.
bool listNkPrintPaid(const TRecReport& r) { return std::fabs(r.sump - r.plata) <= 0.009; }

// Codes 1 to 200 read entries 0 to 199; others give an empty text.
QString provName(int32_t code) {
  if (code < 1 || code > 200) return {};
  return namedLists().ProvNames[size_t(code - 1)].Name();
}

// The layout table of the list print: which optional columns are present.
struct Cols {
  bool zc, uc, rc, bc, nac, nacProc, dopNac, dopNacProc, box, dolg, znds, rnds, dateP, saleOnly, prim, type, timePPC,
      dCount, nomSF, dogN, inn;
};

}  // namespace

// Shared way out for a print: the body puts out its lines while WriteReportText runs it, and the
// result is kept in MemoPrint.
void TListNk::writePrint(const QString& prefix, const std::function<void()>& body) {
  MemoPrint = WriteReportText(printPath(prefix), body);
}

void TListNk::Print() {
  const Globals& g = globals();
  // Must be set before the choice below, since Print00 reads it to decide on the container column.
  FVideoBoxL = g.VideoBox && C.CBoxTK;
  // Some layouts serve two choices and differ by a flag, such as 1 and 4 for Print02. Choices
  // outside 1 to 10 fall to the default, where the check box decides between Print01 and Print00.
  switch (C.ComBoxPrint) {
    case 1: Print02(false); break;
    case 2: Print03(); break;
    case 3: Print04(false); break;
    case 4: Print02(true); break;
    case 5: Print06(); break;
    case 6: Print07(); break;
    case 7: Print08(); break;
    case 8: Print09(false); break;
    case 9: Print09(true); break;
    case 10: Print04(true); break;
    default:
      if (C.CBoxPath)
        Print01();
      else
        Print00();
  }
}

// Prints the conditions of the selection, the heading, one line per invoice and then the totals.
// The optional columns are tested in the same order in the width table, the heading and the rows,
// and a new column has to be added to all three and to the total lines that reach it.
void TListNk::Print00() {
  writePrint(C.FVideoDolg ? QStringLiteral("report2d-") : QStringLiteral("report2-"), [&] {
    const Globals& g = globals();
    const TParamRec& p = ParamRec();
    const int L = LNameWidth();
    const Cols c{C.CBoxZC,     C.CBoxUC,      C.CBoxRC,   C.CBoxBC,      C.CBoxNac,    C.CBoxNacProc, C.CBoxDopNac,
                 C.CBoxDopNacProc, FVideoBoxL, C.FVideoDolg, C.CBoxZNDS, C.CBoxRNDS,   C.FUseDateP,   C.FSaleOnly,
                 FVideoPrim, C.CBoxType,    C.CBoxTimePPC, C.CBoxDCount, C.CBoxNomSF, C.CBoxDogN,   C.CBoxINN};
    // The fixed part is L + 44: five bars, 6 for the number, 8 for the date, L + 6 for the client
    // and 19 for the second party. Each width in the table below includes the column's closing
    // bar, so a sum of 10 characters counts 11. The frame lines are drawn to this width.
    int W = L + 44;
    for (auto [on, w] : {std::pair{c.zc, 11}, {c.uc, 11}, {c.rc, 11}, {c.bc, 11}, {c.nac, 18}, {c.nacProc, 11},
                         {c.dopNac, 11}, {c.dopNacProc, 11}, {c.box, 19}, {c.dolg, 16}, {c.znds, 22}, {c.rnds, 22},
                         {c.dateP, 9}, {c.saleOnly, 11}, {c.prim, 51}, {c.type, 16}, {c.timePPC, 20},
                         {c.dCount, 12}, {c.nomSF, 12}, {c.dogN, 40}, {c.inn, 15}})
      if (on) W += w;
    const QString bar = QStringLiteral("|");
    RepTextLine(LogStampOperator(StartTime));
    RepTextLine((C.FVideoDolg ? QStringLiteral(" Список расходных накладных с долгами") : QStringLiteral(" Список расходных накладных")) +
         QStringLiteral(" с ") + shortDate(datb) + QStringLiteral(" по ") + shortDate(date) + QLatin1Char('.'));
    PrnKSSet(p.h, p.h_set);
    PrnKlSel(p.k, p.k_set);
    RepTextLine(C.RGValRub == 1 ? QStringLiteral(" суммы в валюте") : QStringLiteral(" суммы в рублях"));
    if (KodProv != 0)
      RepTextLine(QStringLiteral(" только документы типа ") + provName(KodProv) + QLatin1Char('/') + QString::number(KodProv) +
           QLatin1Char('/'));
    // -1 means no choice of organisation, because 0 is a real code. It is printed from one, as in
    // the export files.
    if (KodOrg != -1)
      RepTextLine(QStringLiteral(" только организация ") + NameOrg(KodOrg) + QLatin1Char('/') + QString::number(KodOrg + 1) +
           QLatin1Char('/'));
    if (!C.EdPrim.isEmpty()) RepTextLine(QStringLiteral(" только документы с примечанием ") + C.EdPrim);
    if (SelSek != -1) RepTextLine(QStringLiteral(" только секция номер ") + QString::number(SelSek));
    if (g.SaleVK)
      RepTextLine(QStringLiteral(" скидка от ") + QString::number(MinSale, 'f', 1) + QStringLiteral("% до ") +
           QString::number(MaxSale, 'f', 1) + QLatin1Char('%'));
    RepTextLine(QStringLiteral(" менеджер ") + C.MgText);
    RepTextLine(QStringLiteral(" экспедитор ") + C.CarText);
    RepTextLine(QStringLiteral(" сота(район) ") + C.CellText);
    if (C.CBoxTCh) RepTextLine(QStringLiteral(" только с выданными чеками"));
    if (C.CBoxNotF1) RepTextLine(QStringLiteral(" только непроведенные документы"));
    if (C.CBoxReturn) RepTextLine(QStringLiteral(" только возвраты"));
    if (C.CBoxSF) RepTextLine(QStringLiteral(" только с номером с/ф"));
    // Only zero bytes in GrSet mean that no groups were chosen, and then the section is left out.
    if (!std::all_of(GrSet.begin(), GrSet.end(), [](uint8_t b) { return b == 0; })) {
      RepTextLine(QStringLiteral(" только товары из групп "));
      for (int gr = 1; gr <= 200; ++gr) {
        const TGrupName& e = namedLists().GrupNames[size_t(gr - 1)];
        // Group numbers count from 1 and the names from 0. Chosen groups whose entry has a Nom
        // below 1 are not listed.
        if (inGrSet(gr) && e.Nom() >= 1) RepTextLine(QLatin1Char(' ') + e.Name() + QLatin1Char('/') + QString::number(gr) + QLatin1Char('/'));
      }
    }
    if (!C.StSelModel.isEmpty()) RepTextLine(QStringLiteral(" выборка по отдельным товарам "));
    RepTextLine();
    PrnFrameLine(W);
    QString head = QStringLiteral("| Номер|  Дата  |") + right(QStringLiteral("Получил        "), L + 6) +
                   QStringLiteral("|     Сдал          |");
    // Puts a bar after each part, so each text must be as wide as its column for the bars to line
    // up with the rows.
    auto h = [&](bool on, std::initializer_list<const char16_t*> parts) {
      if (!on) return;
      for (const char16_t* s : parts) head += QString::fromUtf16(s) + bar;
    };
    // The heading of the second VAT column takes its rate from the current setting. The text
    // before it is 8 characters long, so a rate of two characters fills the column of 10.
    const QString rate = BaseNds().Text;
    h(c.zc, {u"Зак.сумма "});
    h(c.uc, {u"Учет.сумма"});
    h(c.rc, {u"Розн.сумма"});
    h(c.bc, {u" Бух.сумма"});
    h(c.nac, {u"Наценка   ", u" % нац"});
    h(c.nacProc, {u"% от нац. "});
    h(c.dopNac, {u"Доп.нацен."});
    h(c.dopNacProc, {u"% доп.нац."});
    h(c.box, {u"  тЖ20  тП20  тП30"});
    h(c.dolg, {u"   Долг   ", u" ПД "});
    if (c.znds) head += QStringLiteral("Зак.НДС 10|Зак.НДС ") + rate + bar;
    if (c.rnds) head += QStringLiteral(" Пр.НДС 10| Пр.НДС ") + rate + bar;
    h(c.dateP, {u"Дата опл"});
    h(c.saleOnly, {u" Нац.сумма"});
    h(c.prim, {u"     Примечание                                   "});
    h(c.type, {u"   Тип док-та  "});
    h(c.timePPC, {u"Время записи на КПК"});
    h(c.dCount, {u"Кол-во дов."});
    h(c.nomSF, {u"Номер с/ф  "});
    h(c.dogN, {u"Доп.информация о покупателе            "});
    h(c.inn, {u"ИНН покупателя"});
    RepTextLine(head);
    PrnFrameLine(W);

    // Totals: all, positive and non-positive.
    struct Sums {
      double zsum = 0, sumi = 0, sump = 0, sumb = 0, nac = 0, debt = 0, z10 = 0, z20 = 0, r10 = 0, r20 = 0;
      int b1 = 0, b2 = 0, b3 = 0;
    } all, pos, neg;
    QString prevCell;
    bool first = true;
    for (const TRecReport& r : StGRep) {
      if (C.FVideoDolg && listNkPrintPaid(r)) continue;
      // With this option only invoices whose two sums differ by more than 0.3 are printed. Like
      // the test above, it comes before the totals, so a skipped row is not counted in them.
      if (C.FSaleOnly && std::fabs(r.sumi - r.sump) <= 0.3) continue;
      // A cell's name is printed when it differs from the row before, so rows of one cell must
      // stand together or the name is repeated. The first flag gets the line printed for the
      // opening row even if its cell name is empty.
      if (C.CBoxCell && (first || r.cell_name != prevCell)) RepTextLine(QStringLiteral("*** ") + r.cell_name);
      first = false;
      prevCell = r.cell_name;
      QString s = bar + num(6, r.n) + bar + DMYToStr(r.d, r.m, r.g) + bar + padCut(r.pst, L) + num(6, r.pk) + bar +
                  padCut(r.ist, 15) + num(4, r.ik) + bar;
      if (c.zc) s += money(10, r.zsum) + bar;
      if (c.uc) s += money(10, r.sumi) + bar;
      if (c.rc) s += money(10, r.sump) + bar;
      if (c.bc) s += money(10, r.sumb) + bar;
      // The percentage needs a zsum other than zero; otherwise a dash of the same width keeps the
      // bars in line.
      if (c.nac) s += money(10, r.nac) + bar + (r.zsum != 0 ? money(6, r.nac / r.zsum * 100) : right(QStringLiteral("- "), 6)) + bar;
      // A share of the margin: with nac 200 and ProcOfNac 15 the column shows 30.
      if (c.nacProc) s += money(10, r.nac * C.ProcOfNac / 100) + bar;
      if (c.dopNac) s += money(10, r.sump - r.sumi) + bar;
      if (c.dopNacProc) s += (r.sumi != 0 ? money(10, (r.sump - r.sumi) / r.sumi * 100) : right(QStringLiteral("- "), 10)) + bar;
      if (c.box) s += num(5, r.box1) + QLatin1Char(' ') + num(5, r.box2) + QLatin1Char(' ') + num(5, r.box3) + QLatin1Char(' ') + bar;
      if (c.dolg) s += money(10, r.sump - r.plata) + bar + num(4, DaysOverdue(r.pk, EncodeDateSafe(r.d, r.m, r.g))) + bar;
      if (c.znds) s += money(10, r.SumZNDS10) + bar + money(10, r.SumZNDS20) + bar;
      if (c.rnds) s += money(10, r.SumRNDS10) + bar + money(10, r.SumRNDS20) + bar;
      if (c.dateP) s += shortDate(r.pdate) + bar;
      if (c.saleOnly) s += money(10, r.sump - r.sumi) + bar;
      if (c.prim) s += padCut(r.comment, 50) + bar;
      if (c.type) s += padCut(ProvNameStr15(r.doc_type), 15) + bar;
      if (c.timePPC) s += right(r.TimePPC != 0 ? dateTimeText(r.TimePPC) : QStringLiteral("- "), 19) + bar;
      if (c.dCount) s += (r.DCount == 0 ? blanks(10) : num(2, r.DCount) + QLatin1Char(' ') + DocKindWord(r.Status)) + QLatin1Char(' ') + bar;
      if (c.nomSF) s += (r.NomSF == 0 ? blanks(10) : num(10, r.NomSF)) + QLatin1Char(' ') + bar;
      if (c.dogN) s += padCut(r.DopInfo1 + QLatin1Char(' ') + r.DopInfo2, 39) + bar;
      if (c.inn) s += padCut(r.DopInfo3, 14) + bar;
      RepTextLine(s);
      // With sign off, values are added as they are. With it on, each value is sorted by its own
      // sign, not by that of the invoice: a row with sump -250 adds -250 to neg and 0 to pos.
      // sumb, the debt and the VAT sums are added whole in each case, and the two split lines
      // print no figures for them.
      auto add = [&](Sums& t, bool sign, bool positive) {
        auto v = [&](double x) { return !sign ? x : (positive ? (x > 0 ? x : 0) : (x <= 0 ? x : 0)); };
        auto vi = [&](int x) { return !sign ? x : (positive ? (x > 0 ? x : 0) : (x <= 0 ? x : 0)); };
        t.zsum += v(r.zsum);
        t.sumi += v(r.sumi);
        t.sump += v(r.sump);
        t.sumb += r.sumb;
        t.nac += v(r.nac);
        t.debt += r.sump - r.plata;
        t.z10 += r.SumZNDS10;
        t.z20 += r.SumZNDS20;
        t.r10 += r.SumRNDS10;
        t.r20 += r.SumRNDS20;
        t.b1 += vi(r.box1);
        t.b2 += vi(r.box2);
        t.b3 += vi(r.box3);
      };
      add(all, false, false);
      add(pos, true, true);
      add(neg, true, false);
    }
    PrnFrameLine(W);
    const QString cell10 = blanks(10) + bar;
    // L + 42 characters between two bars cover the same width as the fixed columns, so the sums
    // that follow stand under their own.
    auto label = [&](const QString& t) { return bar + right(t, L + 42) + bar; };
    {
      QString s = label(QStringLiteral("Итого "));
      if (c.zc) s += money(10, all.zsum) + bar;
      if (c.uc) s += money(10, all.sumi) + bar;
      if (c.rc) s += money(10, all.sump) + bar;
      if (c.bc) s += money(10, all.sumb) + bar;
      // The percentage is worked out from the totals and is not an average of the rows: nac 30 on
      // zsum 120 gives 25. Here a zero zsum leaves blanks.
      if (c.nac) s += money(10, all.nac) + bar + (all.zsum != 0 ? money(6, all.nac * 100 / all.zsum) : blanks(6)) + bar;
      if (c.nacProc) s += money(10, all.nac * C.ProcOfNac / 100) + bar;
      if (c.dopNac) s += money(10, all.sump - all.sumi) + bar;
      if (c.dopNacProc) s += (all.sumi != 0 ? money(10, (all.sump - all.sumi) * 100 / all.sumi) : right(QStringLiteral("- "), 10)) + bar;
      if (c.box) s += num(5, all.b1) + QLatin1Char(' ') + num(5, all.b2) + QLatin1Char(' ') + num(5, all.b3) + QLatin1Char(' ') + bar;
      // Days overdue have no total, so blanks fill that part of the column.
      if (c.dolg) s += money(10, all.debt) + bar + blanks(4) + bar;
      if (c.znds) s += money(10, all.z10) + bar + money(10, all.z20) + bar;
      if (c.rnds) s += money(10, all.r10) + bar + money(10, all.r20) + bar;
      RepTextLine(s);
    }
    for (auto [t, lab] : {std::pair{&pos, QStringLiteral(" В том числе расход ")}, {&neg, QStringLiteral(" В том числе возврат ")}}) {
      QString s = label(lab);
      if (c.zc) s += money(10, t->zsum) + bar;
      if (c.uc) s += money(10, t->sumi) + bar;
      if (c.rc) s += money(10, t->sump) + bar;
      if (c.bc) s += cell10;
      if (c.nac) s += money(10, t->nac) + bar + blanks(6) + bar;
      if (c.nacProc) s += money(10, t->nac * C.ProcOfNac / 100) + bar;
      if (c.dopNac) s += cell10;
      if (c.dopNacProc) s += cell10;
      if (c.box) s += num(5, t->b1) + QLatin1Char(' ') + num(5, t->b2) + QLatin1Char(' ') + num(5, t->b3) + QLatin1Char(' ') + bar;
      // One blank of 21 covers both VAT columns and the bar between them.
      if (c.znds) s += blanks(21) + bar;
      if (c.rnds) s += blanks(21) + bar;
      RepTextLine(s);
    }
    PrnFrameLine(W);
    {
      QString s = label(QStringLiteral("Наценка "));
      if (c.zc) s += cell10;
      // The totals less the zsum total, shown only when the zsum column is printed too. With
      // totals of 800, 900 and 1000 for zsum, sumi and sump, this line shows 100 and 200.
      if (c.uc) s += (C.CBoxZC ? money(10, all.sumi - all.zsum) : blanks(10)) + bar;
      if (c.rc) s += (C.CBoxZC ? money(10, all.sump - all.zsum) : blanks(10)) + bar;
      if (c.bc) s += cell10;
      if (c.nac) s += blanks(17) + bar;
      if (c.nacProc) s += cell10;
      if (c.dopNac) s += cell10;
      if (c.dopNacProc) s += cell10;
      if (c.box) s += blanks(18) + bar;
      RepTextLine(s);
    }
    {
      QString s = label(QString());
      if (c.zc) s += cell10;
      if (c.uc) s += cell10;
      // The second line has no label and gives sump less sumi, which is 100 for the same totals.
      // It needs the sumi column to be on.
      if (c.rc) s += (C.CBoxUC ? money(10, all.sump - all.sumi) : blanks(10)) + bar;
      if (c.bc) s += cell10;
      if (c.nac) s += blanks(17) + bar;
      if (c.nacProc) s += cell10;
      if (c.box) s += blanks(18) + bar;
      RepTextLine(s);
    }
    PrnFrameLine(W);
    RepTextLine();
    RepTextLine();
  });
}

}  // namespace lmw::reports
