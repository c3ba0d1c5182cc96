/*
 * Prints a day-by-day table of quantities received, issued and left for one account or all,
 * optionally for one client. Work makes a row for each day of the period, then walks the
 * documents: those before the period adjust the opening balance, those inside it go to their day's
 * row. Print carries the balance forward from row to row, so it needs the rows in date order and
 * the opening balance fully adjusted. StGRep holds the rows and days_ maps a date to its position
 * there.
 */
#include "reports/turnover/StatMT.h"

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "clients/KlCondOnce.h"
#include "common/office/ReportFrame.h"
#include "common/Utilities.h"
#include "model/clients/KlientLookup.h"
#include "model/RowHelpers.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepGrid.h"
#include "reports/framework/RepCopy.h"
#include "service/InitBaz.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

namespace {
void statMTAdd(double& f, long double v) { f = R48(f + v); }
QString statMTFrame(int w) { return QLatin1Char('+') + QString(w - 2, QLatin1Char('-')) + QLatin1Char('+'); }
QString statMTK10(double v) { return FmtKolZero(10, 2, QStringLiteral("- "), v); }
// Adds quantities across different goods, so the report counts units regardless of code. A
// document with no lines gives 0.
long double sumOf(const std::vector<Prihod_2>& lines) {
  long double s = 0;
  for (const Prihod_2& t : lines) s += t.kol();
  return s;
}
}  // namespace

// Accepts a decimal comma or point: "2,5" gives 2.5. Empty or unreadable text gives -1, a value
// for which Print leaves out the multiplied column.
double TRepStatMTRun::ReadMult(const QString& text) {
  bool ok = false;
  QString t = text.trimmed();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  const double v = t.toDouble(&ok);
  return ok ? v : -1;
}

// days_ keeps positions, not pointers, because the vector may move its elements as it grows. For
// the same reason the returned reference holds only until the next new day is added.
TStatElem& TRepStatMTRun::FindDayElem(TDateTime d) {
  auto it = days_.find(d);
  if (it != days_.end()) return StGRep[it->second];
  days_.emplace(d, StGRep.size());
  StGRep.push_back(TStatElem::CreateNew(d));
  return StGRep.back();
}

void TRepStatMTRun::Work() {
  StGRep.clear();
  days_.clear();
  const TParamRec& p = ParamRec();
  const TDateTime datb = EncodeDateSafe(p.db, p.mb, p.gb), date = EncodeDateSafe(p.de, p.me, p.ge);
  acc_ = p.h;
  kl_ = p.k;
  double ost = 0;
  {
    RepCopySwitch copy;
    copy.UseCopy();
    FlatStoreLocker lock(FlatLockRead);
    ost = GetInitKol(-1, -1, acc_, -1, 0);
    // Makes the rows in date order before any document is read, so days without movement still
    // print and later lookups need not append out of order. The end is exclusive: from the 1st to
    // the 4th gives rows for the 1st, 2nd and 3rd.
    for (TDateTime d = datb; d < date; d += 1) FindDayElem(d);
    // Must be tested first in each handler, since it fills d, which then decides between opening
    // balance and day row.
    auto dateOf = [&](const auto& h, TDateTime& d) {
      if (h.n() < 1 || !h.f1() || !h.f2()) return false;
      d = EncodeDateSafe(h.d(), h.m(), h.g());
      return d < date;
    };
    const FileTable& ft = fileTable();
    const KlCondOnce klPasses = KlCondOnce::group(kl_);  // a client's documents come many times
    forEachDocument<Prihod_1>(ft.pz_a.path, ft.pt_a.path, [&](const Prihod_1& h, auto lines) {
      TDateTime d = 0;
      if (!dateOf(h, d) || !(acc_ == -1 || h.h() == acc_) || !klPasses(h.k_p())) return;
      const long double s = sumOf(lines());
      // With a period starting on the 10th, a receipt of 5 dated the 9th raises the opening
      // balance by 5; dated the 10th, it goes to that day's KolP.
      if (d < datb)
        statMTAdd(ost, s);
      else
        statMTAdd(FindDayElem(d).KolP, s);
    });
    forEachDocument<Naklad_1>(ft.nz_a.path, ft.nt_a.path, [&](const Naklad_1& h, auto lines) {
      TDateTime d = 0;
      if (!dateOf(h, d) || !(acc_ == -1 || h.h() == acc_) || !klPasses(h.kod())) return;
      const long double s = sumOf(lines());
      if (d < datb)
        statMTAdd(ost, -s);
      else
        statMTAdd(FindDayElem(d).KolR, s);
    });
    // Transfers and work documents are not matched against a client here, so they count only when
    // no client is chosen.
    if (kl_ == -1) {
      forEachDocument<Vdok_1>(ft.vz_a.path, ft.vt_a.path, [&](const Vdok_1& h, auto lines) {
        TDateTime d = 0;
        // Without a chosen account a transfer has no net effect and is skipped. If both sides are
        // the chosen account, the quantity shows as issued and received, and the balance stays the
        // same.
        if (!dateOf(h, d) || acc_ == -1 || !(h.hi() == acc_ || h.hp() == acc_)) return;
        const long double s = sumOf(lines());
        if (d < datb) {
          if (h.hi() == acc_) statMTAdd(ost, -s);
          if (h.hp() == acc_) statMTAdd(ost, s);
        } else {
          TStatElem& e = FindDayElem(d);
          if (h.hi() == acc_) statMTAdd(e.KolR, s);
          if (h.hp() == acc_) statMTAdd(e.KolP, s);
        }
      });
      forEachDocument<Work_1>(ft.wz_a.path, ft.wt_a.path, [&](const Work_1& h, auto lines) {
        TDateTime d = 0;
        const bool out = acc_ == -1 || h.hi() == acc_, in = acc_ == -1 || h.hp() == acc_;
        if (!dateOf(h, d) || !(out || in)) return;
        // s is what the lines use up, q what is produced. Over all accounts, 5 units made into 1
        // add 5 to KolR and 1 to KolP, so the balance falls by 4.
        const long double s = sumOf(lines()), q = h.tl().kol();
        if (d < datb) {
          if (out) statMTAdd(ost, -s);
          if (in) statMTAdd(ost, q);
        } else {
          TStatElem& e = FindDayElem(d);
          if (out) statMTAdd(e.KolR, s);
          if (in) statMTAdd(e.KolP, q);
        }
      });
    }
  }
  // Runs after the lock is released; ost is by now the balance at the start of datb.
  Print(ost);
  StGRep.clear();
  days_.clear();
}

void TRepStatMTRun::Print(double ost) {
  const TParamRec& p = ParamRec();
  PrintFN = QStringLiteral("StatMT-") + ComponentName + QStringLiteral(".txt");
  const bool mult = M > 0;
  // The date with its bars takes 10 columns and each figure 12, so three figures give 46 and the
  // multiplied column makes 58.
  const int w = mult ? 58 : 46;
  const KlientSource* ks = klientSource();
  auto name = [&](int32_t c) { return ks ? ks->NameKS(c) : QString(); };
  QStringList out;
  out << LogStampOperator(0) << QString();
  out << QStringLiteral(" Статистика перемещений товаров ");
  out << QStringLiteral(" по учетному счету ") + name(acc_) + QStringLiteral(" /") + QString::number(acc_) +
             QLatin1Char('/') + QStringLiteral(" по клиенту ") + name(kl_) + QStringLiteral(" /") +
             QString::number(kl_) + QLatin1Char('/') + QStringLiteral(" с ") +
             DMYToStr(uint8_t(p.db), uint8_t(p.mb), uint8_t(p.gb)) + QStringLiteral(" по ") +
             DMYToStr(uint8_t(p.de), uint8_t(p.me), uint8_t(p.ge)) + QLatin1Char('.');
  out << QString() << statMTFrame(w);
  QString head = QStringLiteral("|  Дата  |  Приход   |  Расход   |  Остаток  |");
  if (mult) head += FmtNumPoint(10, 2, M) + QStringLiteral(" |");
  out << head << statMTFrame(w);
  const QString db = DMYToStr(uint8_t(p.db), uint8_t(p.mb), uint8_t(p.gb)),
                de = DMYToStr(uint8_t(p.de), uint8_t(p.me), uint8_t(p.ge));
  // The 23 blanks span the received and issued columns with the bar between them: 11+1+11.
  out << QLatin1Char('|') + db + QLatin1Char('|') + QString(23, QLatin1Char(' ')) + QLatin1Char('|') + statMTK10(ost) +
             QStringLiteral(" |");
  out << statMTFrame(w);
  double sumP = 0, sumR = 0, sumM = 0;
  for (const TStatElem& e : StGRep) {
    // ost becomes the day's closing balance: 100 with 20 received and 5 issued gives 115, the
    // start for the next row.
    ost = R48(static_cast<long double>(ost) + e.KolP - e.KolR);
    statMTAdd(sumP, e.KolP);
    statMTAdd(sumR, e.KolR);
    QString l = QLatin1Char('|') + DateToShortStr(e.Dat) + QLatin1Char('|') + statMTK10(e.KolP) + QStringLiteral(" |") +
                statMTK10(e.KolR) + QStringLiteral(" |") + statMTK10(ost) + QStringLiteral(" |");
    if (mult) {
      const double v = R48(static_cast<long double>(ost) * M);
      l += FmtNumDash(10, 2, v) + QStringLiteral(" |");
      // Sums the daily products, not the last balance times M: balances of 100 and 110 with M 0.5
      // give 50 + 55 = 105.
      statMTAdd(sumM, v);
    }
    out << l;
  }
  out << statMTFrame(w);
  // Labelled with the end date, though the last day row is the day before it. With no day rows it
  // repeats the opening balance.
  QString last = QLatin1Char('|') + de + QLatin1Char('|') + statMTK10(sumP) + QStringLiteral(" |") + statMTK10(sumR) +
                 QStringLiteral(" |") + statMTK10(ost) + QStringLiteral(" |");
  if (mult) last += FmtNumDash(10, 2, sumM) + QStringLiteral(" |");
  out << last << statMTFrame(w) << QString() << QString();
  WriteTextLines(globals().DirTemp + QLatin1Char('/') + PrintFN, out);
}

}  // namespace lmw::reports
