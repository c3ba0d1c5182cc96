/*
 * Picks the accepted orders of a period from the sales invoices, turns each into one row with its
 * sums, and shows the rows as a text report and a table. Work runs collect first, because the
 * printing methods and VideoGrid read nothing but StGRep and the options. The data folder is
 * locked only while collect runs, so printing does not hold up other users of the store. CBoxDetal
 * decides both what is collected and which text is printed. The rows stay in StGRep after Work, so
 * the table can be filled again without another read.
 */
#include "reports/stock/orders/RepListZakaz.h"

#include <algorithm>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "clients/KlientDir.h"
#include "common/office/ReportFrame.h"
#include "common/Utilities.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/stock/RepTextOut.h"
#include "shell/operators/OperRights.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

namespace {

QString s12(double v) { return QString::asprintf("%12.2f", v); }
QString i5(int v) { return QString::asprintf("%5d", v); }
// Pads first and cuts after, so the result has exactly n characters as long as pad is at least n:
// a name of 5 letters with 40 and 17 gives 5 letters and 12 spaces.
QString cut(const QString& s, int pad, int n) { return (s + QString(pad, QLatin1Char(' '))).left(n); }

// The width includes both corner signs, so frame(5) gives +---+ and w must be at least 2.
QString frame(int w) { return QLatin1Char('+') + QString(w - 2, QLatin1Char('-')) + QLatin1Char('+'); }

// Both texts share this head. It reads the same condition record as collect, so the printed
// account, client and dates are those the rows were chosen by.
void titleLines(QStringList& out) {
  const TParamRec& p = ParamRec();
  out << QStringLiteral(" Список заказов с учетного счета ") + KlientDir().NameKS(p.h) + QStringLiteral(" /") +
             QString::number(p.h) + QLatin1Char('/');
  out << QStringLiteral(" от клиента ") + KlientDir().NameKS(p.k) + QStringLiteral(" /") + QString::number(p.k) +
             QStringLiteral("/.") + QStringLiteral(" с ") + DMYToStr(uint8_t(p.db), uint8_t(p.mb), uint8_t(p.gb)) +
             QStringLiteral(" по ") + DMYToStr(uint8_t(p.de), uint8_t(p.me), uint8_t(p.ge)) + QLatin1Char('.');
}

}  // namespace

void TRepListZakaz::collect(bool detailed) {
  StGRep.clear();
  const TParamRec& p = ParamRec();
  // Without this right sz stays 0, and the first of the three sums is shown as 0.00 in the brief
  // text and the table.
  const bool purchase = shell::CurrentOperDopRight(31);
  const int32_t b = DMYToPackDate(p.db, p.mb, p.gb), e = DMYToPackDate(p.de, p.me, p.ge);
  // The copy and the lock are given back on every way out, errors included.
  RepCopySwitch copy;
  copy.UseCopy();
  FlatStoreLocker lock(FlatLockRead);
  forEachDocument<Naklad_1>(fileTable().nz_a.path, fileTable().nt_a.path, [&](const Naklad_1& z, auto lines) {
    // All three header conditions must hold: a positive number and both flags.
    if (z.n() <= 0 || !z.f2() || !z.f4()) return;
    const int32_t dt = DMYToPackDate(z.d(), z.m(), z.g());
    // The start day is included and the end day is not: a period from the 1st to the 8th takes the
    // 1st to the 7th.
    if (dt < b || dt >= e) return;
    // The value -1 stands for any account or any client, each tested on its own.
    if (!(z.h() == p.h || p.h == -1) || !(z.kod() == p.k || p.k == -1)) return;
    TRecReport r;
    r.dt = dt;
    r.n = z.n();
    r.d = z.d(), r.m = z.m(), r.g = z.g();
    r.ik = z.h();
    r.ist = KlientDir().NameKS(z.h()).left(55);
    r.pk = z.kod();
    r.pst = KlientDir().NameKS(z.kod()).left(55);
    // The header's rate is applied only in the brief report with Roubles on. With 2 pieces at 10
    // and a rate of 30 the sum is 600 there, and 20 in the detailed report whatever Roubles says.
    const long double k = detailed || !Roubles ? 1.0L : static_cast<long double>(z.kurs());
    long double si = 0, sp = 0, sz = 0;
    // Lines are asked for only after the header has passed. The sums are kept in long double and
    // narrowed once per document, which keeps rounding small.
    for (const Prihod_2& t : lines()) {
      si += static_cast<long double>(t.kol()) * t.cen() * k;
      sp += static_cast<long double>(t.kol()) * t.czg() * k;
      if (purchase) sz += static_cast<long double>(t.kol()) * t.cz() * k;
      r.box1 += t.box1(), r.box2 += t.box2(), r.box3 += t.box3();
      // Prim3 has room for one name, so in a document of several lines the last one stands.
      if (detailed) r.Prim3 = QLatin1Char(' ') + TrimStrMode(t.name(), 5);
    }
    r.sumi = double(si), r.sump = double(sp), r.zsum = double(sz);
    if (detailed) r.Prim1 = (z.pl().trimmed() + QLatin1Char(' ') + z.prim().trimmed() + QLatin1Char(' ') +
                             z.prim2().trimmed()).left(80);
    // Keeps StGRep ordered by date and then by number while it grows, so no sort is needed
    // afterwards. Number 9 of 2 May comes before number 7 of 3 May; rows with equal date and
    // number keep the order they were read in.
    auto at = std::upper_bound(StGRep.begin(), StGRep.end(), r, [](const TRecReport& a, const TRecReport& x) {
      return a.dt != x.dt ? a.dt < x.dt : a.n < x.n;
    });
    StGRep.insert(at, std::move(r));
  });
}

void TRepListZakaz::Work() {
  collect(CBoxDetal);
  if (CBoxDetal)
    printDetailed();
  else
    printBrief();
  VideoGrid();
}

// The lines are gathered in a list first and the file is opened only when the whole text is ready.
void TRepListZakaz::printBrief() {
  const bool box = globals().VideoBox;
  // The three container columns with their spaces and closing bar take 5 + 1 + 5 + 1 + 5 + 2 = 19
  // characters, the difference between the two widths.
  const int W = box ? 124 : 105;
  PrintFN = QStringLiteral("report6-") + ComponentName + QStringLiteral(".txt");
  QStringList out;
  out << LogStampOperator(0);
  titleLines(out);
  out << (Roubles ? QStringLiteral(" суммы в рублях") : QStringLiteral(" суммы в валюте")) << QString();
  out << frame(W);
  QString h = QStringLiteral("|Номер|  Дата  ") + QStringLiteral("|        Получил         ") +
              QStringLiteral("|        Сдал            ") + QStringLiteral("| Зак.сумма  ") +
              QStringLiteral("| Учет.сумма ") + QStringLiteral("| Розн.сумма |");
  if (box) h += QStringLiteral("   тЖ ") + QStringLiteral("  тПл ") + QStringLiteral("  тКг |");
  out << h << frame(W);
  long double tz = 0, ti = 0, tp = 0;
  int b1 = 0, b2 = 0, b3 = 0;
  const QString bar = QStringLiteral("|");
  for (const TRecReport& r : StGRep) {
    QString l = bar + i5(r.n) + bar + DMYToStr(r.d, r.m, r.g) + bar + cut(r.pst, 40, 17).rightJustified(18) +
                QLatin1Char(' ') + QString::asprintf("%4d", r.pk) + QLatin1Char(' ') + bar +
                cut(r.ist, 40, 17).rightJustified(18) + QLatin1Char(' ') + QString::asprintf("%4d", r.ik) +
                QLatin1Char(' ') + bar + s12(r.zsum) + bar + s12(r.sumi) + bar + s12(r.sump) + bar;
    if (box) l += i5(r.box1) + QLatin1Char(' ') + i5(r.box2) + QLatin1Char(' ') + i5(r.box3) + QStringLiteral(" |");
    out << l;
    tz += r.zsum, ti += r.sumi, tp += r.sump;
    b1 += r.box1, b2 += r.box2, b3 += r.box3;
  }
  out << frame(W);
  // The label fills the number, date and both party columns together with the bars between them: 5
  // + 1 + 8 + 1 + 24 + 1 + 24 = 64.
  QString t = bar + QStringLiteral("Итого ").rightJustified(64) + bar + s12(double(tz)) + bar + s12(double(ti)) + bar +
              s12(double(tp)) + bar;
  if (box) t += i5(b1) + QLatin1Char(' ') + i5(b2) + QLatin1Char(' ') + i5(b3) + QStringLiteral(" |");
  out << t << frame(W) << QString() << QString();
  RepTextOut f(PrintFN);
  for (const QString& l : out) f(l);
}

// Each order takes two lines, the notes with the sum on the first and the goods name on the
// second, where the other columns are blank. The width of 107 comes from columns of 5, 10, 75 and
// 12 with five bars; change one and the frame and the 92 of the total line must follow.
void TRepListZakaz::printDetailed() {
  PrintFN = QStringLiteral("rep7-") + ComponentName + QStringLiteral(".txt");
  QStringList out;
  out << LogStampOperator(0);
  titleLines(out);
  out << QString() << frame(107);
  out << QStringLiteral("|Номер|  Дата    ") +
             QStringLiteral("|                 Информация о заказе                                       ") +
             QStringLiteral("| Предоплата |");
  out << frame(107);
  long double tp = 0;
  const QString bar = QStringLiteral("|");
  for (const TRecReport& r : StGRep) {
    out << bar + i5(r.n) + bar + DMYToStr(r.d, r.m, r.g).rightJustified(10) + bar + cut(r.Prim1, 120, 75) + bar +
               s12(r.sump) + bar;
    out << bar + QString(5, QLatin1Char(' ')) + bar + QString(10, QLatin1Char(' ')) + bar + cut(r.Prim3, 120, 75) +
               bar + QString(12, QLatin1Char(' ')) + bar;
    tp += r.sump;
  }
  out << frame(107) << bar + QStringLiteral("Итого ").rightJustified(92) + bar + s12(double(tp)) + bar << frame(107);
  out << QString() << QString() << QString();
  RepTextOut f(PrintFN);
  for (const QString& l : out) f(l);
}

void TRepListZakaz::VideoGrid() {
  const bool box = globals().VideoBox;
  // The container columns exist only with VideoBox on, and the flag is read once so that the table
  // size and the cells written below agree. The arrays hold ten entries, of which the first C are
  // used.
  const int C = box ? 10 : 7;
  StGrid.clear();
  StGrid.resize(int(StGRep.size()) + 1, C);
  StGrid.fixedRows = 1;
  const char* head[] = {"Номер", "Дата", "Получил", "Сдал", "Зак.сумма", "Учет.сумма", "Розн.сумма",
                        "тара 1", "тара 2", "тара 3"};
  const int w[] = {40, 50, 150, 150, 70, 70, 70, 40, 40, 40};
  for (int c = 0; c < C; ++c) {
    StGrid.cell(c, 0) = QString::fromUtf8(head[c]);
    StGrid.setWidth(c, w[c]);
  }
  int row = 0;
  for (const TRecReport& r : StGRep) {
    ++row;
    StGrid.cell(0, row) = i5(r.n);
    StGrid.cell(1, row) = DMYToStr(r.d, r.m, r.g);
    StGrid.cell(2, row) = QString::asprintf("%4d ", r.pk) + r.pst;
    StGrid.cell(3, row) = QString::asprintf("%4d ", r.ik) + r.ist;
    StGrid.cell(4, row) = QString::asprintf("%10.2f", r.zsum);
    StGrid.cell(5, row) = QString::asprintf("%10.2f", r.sumi);
    StGrid.cell(6, row) = QString::asprintf("%10.2f", r.sump);
    if (box) {
      StGrid.cell(7, row) = i5(r.box1);
      StGrid.cell(8, row) = i5(r.box2);
      StGrid.cell(9, row) = i5(r.box3);
    }
  }
}

}  // namespace lmw::reports
