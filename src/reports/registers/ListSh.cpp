/*
 * Lists the invoices for payment of a period from the flat files, with sums at three prices, and
 * shows them as text and as a grid. Work reads the conditions from the shared ParamRec, fills and
 * sorts the rows and then calls print and VideoGrid. WorkAuto first writes a single computed day
 * into ParamRec and then runs the same path. The text is written to a file and read back, so
 * MemoPrint holds what the file contains.
 */
#include "reports/registers/ListSh.h"
#include "reports/registers/RegisterFiles.h"

#include <QFile>
#include <algorithm>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "clients/KlientDir.h"
#include "common/office/ReportFrame.h"
#include "common/Utilities.h"
#include "model/clients/KlientLookup.h"
#include "platform/sys/Clock.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "shell/operators/OperRights.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsDocs.h"
#include "store/TypedFile.h"

namespace lmw::reports {

using regfiles::OpenFile;
using regfiles::QueryCloser;
using regfiles::money;
using regfiles::num;

namespace {
}  // namespace

// Goes N + 1 days back, and two days further if a Saturday or Sunday lies among those days. On a
// Wednesday with N = 1 the days are Tuesday and Monday, so the result is Monday. With N = 3 Sunday
// is among them, and Saturday moves back to Thursday.
QDate ListShAutoDay(const QDate& today, int N) {
  QDate start = today.addDays(-N - 1);
  for (int i = 1; i <= N + 1; ++i) {
    const int dow = today.addDays(-i).dayOfWeek();
    // Qt numbers the days from Monday as 1, so 6 and 7 are the weekend. The break keeps the shift
    // at two days however many weekend days are passed.
    if (dow == 6 || dow == 7) {
      start = start.addDays(-2);
      break;
    }
  }
  return start;
}

// Replaces the conditions in the shared ParamRec: any client, any account and one day. They stay
// there after the run, so a later caller has to set its own.
void TListSh::WorkAuto() {
  TParamRec& p = ParamRec();
  p.k = -1;
  p.h = -1;
  // The end is the next day because Work leaves the end date out; equal dates would select
  // nothing.
  const QDate d = ListShAutoDay(sys::clock().now().date(), globals().DayOfRez), e = d.addDays(1);
  p.db = uint16_t(d.day()), p.mb = uint16_t(d.month()), p.gb = TwoDigitYear(d.year());
  p.de = uint16_t(e.day()), p.me = uint16_t(e.month()), p.ge = TwoDigitYear(e.year());
  Work();
}

// Loads, sorts and shows the register in one call. The inner block ends before the sorting, so the
// files are closed and the store lock is released before the slower work of printing begins.
void TListSh::Work() {
  StGRep.clear();
  TotZ = TotI = TotP = 0;
  const TParamRec& p = ParamRec();
  const Globals& g = globals();
  const bool r31 = shell::CurrentOperDopRight(31);
  {
    RepCopySwitch copy;
    copy.UseCopy();
    FlatStoreLocker lock(FlatLockRead);
    const int32_t b = DMYToPackDate(p.db, p.mb, p.gb), e = DMYToPackDate(p.de, p.me, p.ge);
    OpenFile<Naklad_1> nz(fileTable().nz_a);
    OpenFile<Prihod_2> nt(fileTable().nt_a);
    const qint64 n = nz.file.count();
    for (qint64 i = 0; i < n; ++i) {
      const Naklad_1 h = nz.file.read(i);
      const int32_t dt = DMYToPackDate(h.d(), h.m(), h.g());
      // An invoice needs a positive number and both flags set; its date must be at or after the
      // start and before the end.
      if (h.n() <= 0 || !h.f2() || !h.f3() || dt < b || dt >= e) continue;
      if (p.h != -1 && h.h() != p.h) continue;
      if (p.k != -1 && h.kod() != p.k) continue;
      TRecReport r;
      // The packed date is kept in the row for the sort below, where a plain number comparison
      // puts the days in order.
      r.dt = dt;
      r.n = h.n();
      r.d = h.d(), r.m = h.m(), r.g = h.g();
      r.ik = h.h();
      r.ist = NameKl(h.h(), false).left(55);
      r.pk = h.kod();
      r.pst = NameKl(h.kod(), false).left(55);
      const double k = h.kurs();
      // Lines are the records from bp + 1 to ep. An invoice without lines is still listed, with
      // zero sums.
      if (h.ep() > h.bp())
        for (const Prihod_2& t : nt.file.readMany(h.bp() + 1, h.ep() - h.bp())) {
          // The factor stays 1 when the chosen currency is the one the prices are kept in.
          // Otherwise rouble sums are multiplied by the invoice's rate and currency sums divided
          // by it: at a rate of 80, two pieces at 40 roubles give 80 / 80 = 1.
          double f = 1;
          if (RGValRub == 0 && !g.UseRub) f = k;
          if (RGValRub == 1 && g.UseRub) f = k != 0 ? 1 / k : 0;  // a rate of 0 adds nothing
          // Mind the fields: sumi holds the accounting sum and sump the retail one, as the
          // headings in print and VideoGrid show. The purchase sum is filled for operators with
          // right 31 and is otherwise 0.
          r.sumi += t.kol() * t.cen() * f;
          r.sump += t.kol() * t.czg() * f;
          if (r31) r.zsum += t.kol() * t.cz() * f;
          r.box1 += t.box1();
          r.box2 += t.box2();
          r.box3 += t.box3();
          r.sum_vol += t.kol() * t.vol();
        }
      TotZ += r.zsum;
      TotI += r.sumi;
      TotP += r.sump;
      StGRep.push_back(std::move(r));
    }
  }
  // Orders by date, then by number; the stable sort leaves invoices equal in both in file order,
  // so repeated runs print alike.
  std::stable_sort(StGRep.begin(), StGRep.end(),
                   [](const TRecReport& a, const TRecReport& b) { return a.dt != b.dt ? a.dt < b.dt : a.n < b.n; });
  print();
  VideoGrid();
}

// 66 covers number, date and both parties with their bars, 19 the containers and 13 each chosen
// sum. With containers and two sums the frame is 66 + 19 + 26 = 111. The columns print writes must
// keep to these widths.
int TListSh::Width() const {
  return 66 + (globals().VideoBox ? 19 : 0) + 13 * (int(CBoxZC) + int(CBoxUC) + int(CBoxRC));
}

void TListSh::print() {
  const TParamRec& p = ParamRec();
  const bool box = globals().VideoBox;
  const int W = Width();
  PrintFN = QStringLiteral("report5-") + ComponentName + QStringLiteral(".txt");
  const QString path = globals().DirTemp + QLatin1Char('/') + PrintFN;
  // PrnFrameLine is given a width but no file, so the text has to go through the shared report
  // file for frames and rows to end up together.
  TextReportFile& f = RepTextFile();
  f.assign(path);
  auto line = [&](const QString& s = QString()) { f.writeLine(s); };
  try {
    f.rewrite();
    line(LogStampOperator(0));
    line(QStringLiteral(" Список счетов на оплату со счета ") + NameKl(p.h, false) + QStringLiteral(" /") +
         QString::number(p.h) + QLatin1Char('/'));
    line(QStringLiteral(" на клиента ") + NameKl(p.k, false) + QStringLiteral(" /") + QString::number(p.k) +
         QStringLiteral("/.") + QStringLiteral(" с ") + BeginDateText(p) + QStringLiteral(" по ") + EndDateText(p) +
         QLatin1Char('.'));
    line(RGValRub == 1 ? QStringLiteral(" суммы в валюте") : QStringLiteral(" суммы в рублях"));
    line();
    PrnFrameLine(W);
    QString head = QStringLiteral("|Номер|  Дата  |        Получил         |        Сдал            |");
    if (CBoxZC) head += QStringLiteral(" Зак.сумма  |");
    if (CBoxUC) head += QStringLiteral(" Учет.сумма |");
    if (CBoxRC) head += QStringLiteral(" Розн.сумма |");
    if (box) head += QStringLiteral("   тЖ   тПл   тКг |");
    line(head);
    PrnFrameLine(W);
    int b1 = 0, b2 = 0, b3 = 0;
    for (const TRecReport& r : StGRep) {
      // Names are cut or padded to 17 characters and then given one leading space, so a long name
      // cannot move the columns after it.
      QString s = QLatin1Char('|') + num(5, r.n) + QLatin1Char('|') + DMYToStr(r.d, r.m, r.g) + QLatin1Char('|') +
                  r.pst.left(17).leftJustified(17).rightJustified(18) + QLatin1Char(' ') + num(4, r.pk) +
                  QStringLiteral(" |") + r.ist.left(17).leftJustified(17).rightJustified(18) + QLatin1Char(' ') +
                  num(4, r.ik) + QStringLiteral(" |");
      if (CBoxZC) s += money(12, r.zsum) + QLatin1Char('|');
      if (CBoxUC) s += money(12, r.sumi) + QLatin1Char('|');
      if (CBoxRC) s += money(12, r.sump) + QLatin1Char('|');
      if (box) s += num(5, r.box1) + QLatin1Char(' ') + num(5, r.box2) + QLatin1Char(' ') + num(5, r.box3) + QStringLiteral(" |");
      b1 += r.box1, b2 += r.box2, b3 += r.box3;
      line(s);
    }
    PrnFrameLine(W);
    // 64 characters between two bars end where the second party ends, at 66, so the totals stand
    // under their columns.
    QString t = QLatin1Char('|') + QStringLiteral("Итого ").rightJustified(64) + QLatin1Char('|');
    if (CBoxZC) t += money(12, TotZ) + QLatin1Char('|');
    if (CBoxUC) t += money(12, TotI) + QLatin1Char('|');
    if (CBoxRC) t += money(12, TotP) + QLatin1Char('|');
    if (box) t += num(5, b1) + QLatin1Char(' ') + num(5, b2) + QLatin1Char(' ') + num(5, b3) + QStringLiteral(" |");
    line(t);
    PrnFrameLine(W);
    line();
    line();
    // Closed before the file is read back below. On an exception it is closed too, since the
    // shared file object must not stay open, and the error goes on to the caller.
    f.close();
  } catch (...) {
    f.close();
    throw;
  }
  QFile in(path);
  if (in.open(QIODevice::ReadOnly)) {
    QString text = cp::fromCp1251(in.readAll());
    // The last line's own line end would make the split yield one extra empty line. The two blank
    // lines written at the end of the report are kept.
    if (text.endsWith(QStringLiteral("\r\n"))) text.chop(2);
    MemoPrint = text.split(QStringLiteral("\r\n"));
  }
}

void TListSh::VideoGrid() {
  const bool box = globals().VideoBox;
  StGrid.clear();
  // The container columns are the last three, so without them the grid stops at 7 and the other
  // columns keep their numbers. The three sums are shown here whatever the checkboxes say.
  const int cols = box ? 10 : 7;
  StGrid.resize(int(StGRep.size()) + 1, cols);
  StGrid.fixedRows = StGRep.empty() ? 0 : 1;
  const QStringList heads{QStringLiteral("Номер"),     QStringLiteral("Дата"),       QStringLiteral("Получил"),
                          QStringLiteral("Сдал"),      QStringLiteral("Зак.сумма"),  QStringLiteral("Учет.сумма"),
                          QStringLiteral("Розн.сумма"), QStringLiteral("тара 1"),    QStringLiteral("тара 2"),
                          QStringLiteral("тара 3")};
  const int widths[] = {40, 50, 150, 150, 70, 70, 70, 40, 40, 40};
  for (int c = 0; c < cols; ++c) {
    StGrid.cell(c, 0) = heads[c];
    StGrid.widthsPx.push_back(widths[c]);
  }
  for (size_t i = 0; i < StGRep.size(); ++i) {
    const TRecReport& r = StGRep[i];
    const int row = int(i) + 1;
    StGrid.cell(0, row) = QString::asprintf("%5d", r.n);
    StGrid.cell(1, row) = DMYToStr(r.d, r.m, r.g);
    StGrid.cell(2, row) = QString::asprintf("%4d ", r.pk) + r.pst;
    StGrid.cell(3, row) = QString::asprintf("%4d ", r.ik) + r.ist;
    // Same order as in the text: purchase, accounting (sumi), retail (sump).
    StGrid.cell(4, row) = QString::asprintf("%10.2f", r.zsum);
    StGrid.cell(5, row) = QString::asprintf("%10.2f", r.sumi);
    StGrid.cell(6, row) = QString::asprintf("%10.2f", r.sump);
    if (box) {
      StGrid.cell(7, row) = QString::asprintf("%5d", r.box1);
      StGrid.cell(8, row) = QString::asprintf("%5d", r.box2);
      StGrid.cell(9, row) = QString::asprintf("%5d", r.box3);
    }
  }
}

}  // namespace lmw::reports
