/*
 * Builds a text report of goods whose orders from the chosen clients are not yet covered by sales
 * in a period. Work reads the documents once, adding the quantities and sums of accepted lines to
 * day slots of their goods row, then walks the slots in day order to carry the unsettled balance,
 * and prints the rows that still owe. DataInd numbers the slots and rowOf finds or makes the rows.
 * StGRep owns the rows while rowOfCode_ only points at them, so the two are emptied together.
 */
#include "reports/stock/orders/RepZakazA.h"

#include <algorithm>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/SmallProcs.h"
#include "clients/KlCondOnce.h"
#include "clients/KlientDir.h"
#include "common/office/ReportFrame.h"
#include "common/Utilities.h"
#include "reports/framework/RepConditions.h"
#include "reports/stock/RepTextOut.h"
#include "reports/framework/RepCopy.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

namespace {
QString kol15(double v) { return QString::asprintf("%15.*f", int(KolDigits2(v)), v); }
QString sum15(double v) { return QString::asprintf("%15.2f", v); }
}  // namespace

// Counting 31 slots a month keeps later dates at larger indexes and gives no two dates the same
// one, at the price of gaps: 28.02 to 01.03 of one year is 31 + (1 - 28) = 4.
int TRepZakazA::DataInd(int d0, int m0, int g0, int d, int m, int g) {
  if (DMYToPackDate(d, m, g) < DMYToPackDate(d0, m0, g0)) return -1;
  return (g - g0) * 372 + (m - m0) * 31 + (d - d0);
}

TWorkElem& TRepZakazA::rowOf(double nn, const QString& name) {
  if (TWorkElem* const* r = rowOfCode_.find(nn)) {
    ++rowsLooked_;
    return **r;
  }
  auto r = std::make_unique<TWorkElem>(TWorkElem::CreateNul(name, nn));
  // The index keeps a bare pointer, which stays good when later inserts shift StGRep, because only
  // the owning pointers move.
  rowOfCode_.tryEmplace(nn, r.get());
  const QByteArray key = cp::toCp1251(r->NameModel);
  auto at = std::upper_bound(StGRep.begin(), StGRep.end(), key,
                             [](const QByteArray& k, const auto& x) { return k < cp::toCp1251(x->NameModel); });
  return **StGRep.insert(at, std::move(r));
}

bool TRepZakazA::Work() {
  const TParamRec& p = ParamRec();
  // The day slots run from 0 to 200, so a period whose end lies past slot 200 is refused before
  // anything is cleared.
  if (DataInd(p.db, p.mb, p.gb, p.de, p.me, p.ge) > 200) {
    ShowMessCode(75);
    return false;
  }
  StGRep.clear();
  rowOfCode_.start(0);
  rowsLooked_ = 0;
  const int32_t b = DMYToPackDate(p.db, p.mb, p.gb), e = DMYToPackDate(p.de, p.me, p.ge);
  {
    // The copy and the lock are given back on every way out, errors included.
    RepCopySwitch copy;
    copy.UseCopy();
    FlatStoreLocker lock(FlatLockRead);
    const KlCondOnce klPasses(p.k, p.k_set);
    forEachDocument<Naklad_1>(fileTable().nz_a.path, fileTable().nt_a.path, [&](const Naklad_1& z, auto lines) {
      // Lines of a document with f4 count as ordered, with f1 as sold; with both they enter both
      // sides and cancel out within the day.
      if (z.n() < 1 || !z.f2() || !(z.f1() || z.f4())) return;
      const int32_t dt = DMYToPackDate(z.d(), z.m(), z.g());
      if (dt < b || dt >= e || !klPasses(z.kod())) return;
      const int d = std::clamp(DataInd(p.db, p.mb, p.gb, z.d(), z.m(), z.g()), 0, 200);
      for (const Prihod_2& t : lines()) {
        TWorkElem& r = rowOf(t.nn(), t.name());
        const double v = t.kol() * t.cen();
        if (z.f4()) r.MZak[size_t(d)] += t.kol(), r.MZakS[size_t(d)] += v;
        if (z.f1()) r.MWork[size_t(d)] += t.kol(), r.MWorkS[size_t(d)] += v;
      }
    });
  }
  for (auto& rp : StGRep) {
    TWorkElem& r = *rp;
    for (size_t d = 0; d <= 200; ++d) {
      // The balance is cut to zero at the end of a day, so a sale never pays for a later order: 5
      // sold on day 0 and 10 ordered on day 1 leave 10 owed, not 5. The sum is dropped with the
      // quantity.
      r.Zak += r.MZak[d] - r.MWork[d];
      r.ZakS += r.MZakS[d] - r.MWorkS[d];
      if (r.Zak < 0) r.Zak = 0, r.ZakS = 0;
      r.ZakAll += r.MZak[d], r.WorkAll += r.MWork[d];
      r.ZakAllS += r.MZakS[d], r.WorkAllS += r.MWorkS[d];
    }
  }
  PrintFN = QStringLiteral("zitog_a-") + ComponentName + QStringLiteral(".txt");
  RepTextOut out(PrintFN);
  TextReportFile& f = out.f;
  f.writeLine(LogStampOperator(0));
  f.writeLine();
  f.writeLine(QStringLiteral(" Отчет по выполнению заказов клиента ") + QStringLiteral(" с ") +
              DMYToStr(uint8_t(p.db), uint8_t(p.mb), uint8_t(p.gb)) + QStringLiteral(" по ") +
              DMYToStr(uint8_t(p.de), uint8_t(p.me), uint8_t(p.ge)) + QLatin1Char('.'));
  PrnKlSel(p.k, p.k_set);
  f.writeLine();
  f.writeLine(QString(36, QLatin1Char(' ')) + QStringLiteral("Заказано      ").rightJustified(30) +
              QStringLiteral("Продано      ").rightJustified(30) + QStringLiteral("Долг по заказам      ").rightJustified(30));
  f.writeLine(QStringLiteral("Наименование").rightJustified(25) + QStringLiteral("Кол-во").rightJustified(26) +
              QStringLiteral("Сумма").rightJustified(15) + QStringLiteral("Кол-во").rightJustified(15) +
              QStringLiteral("Сумма").rightJustified(15) + QStringLiteral("Кол-во").rightJustified(15) +
              QStringLiteral("Сумма").rightJustified(15));
  f.writeLine();
  double t[6] = {0, 0, 0, 0, 0, 0};
  for (const auto& rp : StGRep) {
    const TWorkElem& r = *rp;
    // Settled goods are left out of the totals too, so the last line adds up just the rows
    // printed.
    if (r.Zak == 0) continue;
    f.writeLine((r.NameModel + QString(40, QLatin1Char('_'))).left(36) + kol15(r.ZakAll) + sum15(r.ZakAllS) +
                kol15(r.WorkAll) + sum15(r.WorkAllS) + kol15(r.Zak) + sum15(r.ZakS));
    t[0] += r.ZakAll, t[1] += r.ZakAllS, t[2] += r.WorkAll, t[3] += r.WorkAllS, t[4] += r.Zak, t[5] += r.ZakS;
  }
  f.writeLine(QStringLiteral(" Всего : ").rightJustified(36) + kol15(t[0]) + sum15(t[1]) + kol15(t[2]) + sum15(t[3]) +
              kol15(t[4]) + sum15(t[5]));
  f.writeLine();
  f.writeLine();
  StGRep.clear();
  rowOfCode_.start(0);
  return true;
}

}  // namespace lmw::reports
