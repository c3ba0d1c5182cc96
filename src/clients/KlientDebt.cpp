/*
 * Computes what a client owes by feeding its opening balance and documents into one accumulator,
 * which turns them into the result at the end. The record files and the SQL queries are two
 * sources for that same accumulator, so the debt rules stand in one place. Both feed receipts,
 * invoices, revaluations and then money, and report progress on the way. The storage object picks
 * the source, and in SQL mode a process-wide switch can send the work back to the files.
 */
#include "clients/KlientDebt.h"
#include "clients/ClientStorageImpl.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "base/Dates.h"
#include "base/Globals.h"
#include "clients/KlientDir.h"
#include "db/dm/Clients.h"
#include "db/dm/Reports.h"
#include "model/docs/AccElem.h"
#include "model/clients/RecGrupDolg.h"
#include "model/reports/RepDolgNk.h"
#include "platform/fb/Query.h"
#include "store/Documents.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/records/RecordsMoney.h"
#include "store/TypedFile.h"

namespace lmw {

namespace {

int g_sqlCalc = -1;  // -1: not set, from the virtual-database setting

// The running state of one calculation. Set dayCred and the opening total before the first
// invoice, because invoices are sorted into the credit period as they arrive. Feed money after all
// invoices, because a payment is matched only to rows already present.
struct Walk {
  Walk(int32_t kod, TDateTime dat) : Kod(kod), Dat(dat) {}
  int32_t Kod;
  TDateTime Dat;
  double total = 0, inCredit = 0, lastDays = 0;
  int32_t dayCred = 0;
  std::vector<TRecDocSum> rows;

  void receipt(double cz) { total -= cz; }
  void invoice(int32_t n, double s, TDateTime dt, TDateTime realDt) {
    total += s;
    // Both limits are inclusive: with dayCred 14 an invoice dated exactly 14 days before Dat is
    // still within credit. Invoices of zero or negative value change the total but neither of
    // these sums.
    if (s > 0 && dt >= Dat - globals().MaxDays) lastDays += s;
    if (s > 0 && dt >= Dat - dayCred) inCredit += s;
    rows.push_back(TRecDocSum::Create(n, s, dt, realDt));
  }
  // Goods revalued from 100 to 120 lower the debt by 20; a markdown raises it.
  void revaluation(double cz, double czg) { total -= czg - cz; }
  // Money from the client (KodI) lowers the debt and money to it (KodP) raises it. The total
  // changes even when no invoice has the number dNom; the match only marks an invoice as paid, and
  // only the first row with that number takes the sum.
  void money(int32_t kodI, int32_t kodP, double sum, int32_t dNom) {
    if (kodI > 1000 && kodI == Kod) {
      total -= sum;
      for (TRecDocSum& r : rows)
        if (r.DocN == dNom) {
          r.Plata += sum;
          break;
        }
    }
    if (kodP > 1000 && kodP == Kod) total += sum;
  }
  TDolgResult finish() {
    TDolgResult out;
    // Oldest first, which both the last-documents sum and the search for the oldest unpaid invoice
    // rely on. The second key orders invoices of one date, and full ties keep their reading order.
    std::stable_sort(rows.begin(), rows.end(), [](const TRecDocSum& a, const TRecDocSum& b) {
      return a.DT != b.DT ? a.DT < b.DT : a.RealDT < b.RealDT;
    });
    const int maxDoc = globals().MaxDoc;
    // With 10 rows and MaxDoc 3 the sum starts at index 7; with fewer rows than MaxDoc it takes
    // them all. MaxDoc 0 leaves sum and count at zero.
    if (maxDoc > 0)
      for (size_t i = rows.size() > size_t(maxDoc) ? rows.size() - size_t(maxDoc) : 0; i < rows.size(); ++i) {
        out.SumLastDoc += rows[i].Sum;
        ++out.CountLastDoc;
      }
    // The tolerance absorbs rounding: 100.00 with 99.995 paid counts as settled.
    for (const TRecDocSum& r : rows)
      if (r.Sum > 0 && std::abs(r.Sum - r.Plata) > 0.009) {
        out.OldNom = r.DocN;
        out.OldDat = r.DT;
        break;
      }
    out.Dolg = total;
    out.SumLastDays = lastDays;
    // A debt of 500 with 300 invoiced inside the credit days leaves 200 overdue. The result is
    // negative when the invoices within credit exceed the debt.
    out.OldDolg = total - inCredit;
    out.DayCred = dayCred;
    return out;
  }
};

// Zero days on the card, or a client not found, means the program's default.
int32_t dayCredOf(int32_t Kod) {
  const int32_t d = KlientDir().DayOnCredKl(Kod);
  return d != 0 ? d : globals().DefDayCred;
}

// Returns the document's value at cz first and at czg second, both multiplied by the rate.
template <class H>
std::pair<double, double> lineSums(TypedFile<Prihod_2>& lines, const H& h, double rate) {
  double cz = 0, czg = 0;
  for (const Prihod_2& l : ReadDocumentLines(lines, h)) {
    cz += l.kol() * l.cz() * rate;
    czg += l.kol() * l.czg() * rate;
  }
  return {cz, czg};
}

}  // namespace

namespace {
// A local static, so the callbacks exist whenever they are first asked for.
KlProgressUi& progressUi() {
  static KlProgressUi ui;
  return ui;
}
}  // namespace

void setKlProgressUi(KlProgressUi ui) { progressUi() = std::move(ui); }
KlProgress::KlProgress() { set(0); }
KlProgress::~KlProgress() {
  if (progressUi().hide) progressUi().hide();
}
void KlProgress::set(int percent) {
  if (progressUi().set) progressUi().set(percent);
}
// Stage 2 of 4 at half way gives (1 + 0.5) * 100 / 4 = 37, the fraction cut off. An empty stage
// counts as complete.
void KlProgress::set(int pos, int max, int stage, int stages) {
  const double part = max > 0 ? double(pos) / max : 1.0;
  set(static_cast<int>(((stage - 1) + part) * 100.0 / stages));
}

TDolgResult CalcDolgKlFile(int32_t Kod, TDateTime Dat, bool Lock) {
  Walk w(Kod, Dat);
  w.dayCred = dayCredOf(Kod);
  w.total = GetInitDolgKS(Kod, 1000, Lock);
  // Declared at function level so that a requested lock is held through all four walks, not just
  // one.
  std::optional<FlatStoreLockerIfFree> lock;
  if (Lock) lock.emplace(FlatLockRead);
  FileTable& t = fileTable();
  // With this setting line values are taken as they stand; otherwise each is multiplied by its
  // document's rate.
  const bool oneRate = globals().FlagUseVal2;
  // A document counts when its number is positive, both flags are set, it belongs to this client
  // and its date is not after Dat.
  auto counts = [&](const auto& h, int32_t party) {
    return h.n() > 0 && h.f1() && h.f2() && party == Kod && EncodeDateSafe(h.d(), h.m(), h.g()) <= Dat;
  };
  KlProgress progress;
  // Receipts and revaluation acts share record layouts, so one walk serves both; the flag chooses
  // the progress stage and how the values are booked.
  auto walkPrihod = [&](const StoreFile& hf, const StoreFile& lf, bool revaluation) {
    TypedFile<Prihod_1> heads(hf);
    TypedFile<Prihod_2> lines(lf);
    if (!heads.tryOpen() || !lines.tryOpen()) return;
    const auto all = heads.readMany(0, heads.count());
    for (size_t i = 0; i < all.size(); ++i) {
      const Prihod_1& h = all[i];
      if (i % 1024 == 0) progress.set(int(i), int(all.size()), revaluation ? 3 : 1, 4);
      if (!counts(h, h.k_p())) continue;
      const auto [cz, czg] = lineSums(lines, h, oneRate ? 1.0 : h.kurs());
      if (revaluation) w.revaluation(cz, czg);
      else w.receipt(cz);
    }
  };
  walkPrihod(t.pz_a, t.pt_a, false);
  {
    TypedFile<Naklad_1> heads(t.nz_a);
    TypedFile<Prihod_2> lines(t.nt_a);
    if (heads.tryOpen() && lines.tryOpen()) {
      const auto all = heads.readMany(0, heads.count());
      for (size_t i = 0; i < all.size(); ++i) {
        const Naklad_1& h = all[i];
        if (i % 1024 == 0) progress.set(int(i), int(all.size()), 2, 4);
        if (!counts(h, h.kod())) continue;
        // Invoices are valued at czg, receipts at cz.
        const double s = lineSums(lines, h, oneRate ? 1.0 : h.kurs()).second;
        w.invoice(h.n(), s, EncodeDateSafe(h.d(), h.m(), h.g()), h.s_time());
      }
    }
  }
  walkPrihod(t.az_a, t.at_a, true);
  {
    // Three of the four stages are done; money comes last because it needs the invoice rows.
    progress.set(75);
    TypedFile<TAccountRec> money(t.balans);
    if (money.tryOpen())
      for (const TAccountRec& r : money.readMany(0, money.count()))
        if (r.n() >= 0 && EncodeDateSafe(r.d(), r.m(), r.g()) <= Dat) w.money(r.KodI(), r.KodP(), r.Sum(), r.DNom());
  }
  return w.finish();
}

TDolgResult CalcDolgKlSQL(int32_t Kod, TDateTime Dat) {
  Walk w(Kod, Dat);
  w.dayCred = dayCredOf(Kod);
  w.total = GetInitDolgKS(Kod, 1000, true);
  auto& dm = DataModReports();
  bool failed = false;
  QString error;
  // Each query read whole, or the failure kept for the caller.
  auto read = [&](fb::Query* q, const std::function<void(fb::Query&)>& row) {
    // A failed query does not stop the others: the remaining ones still run, and the result
    // carries the failure flag with the text of the latest error.
    if (!q) {
      failed = true;
      error = dm.lastError();
      return;
    }
    try {
      q->open();
      for (; !q->eof(); q->next()) row(*q);
      q->close();
    } catch (const std::exception& e) {
      failed = true;
      error = QString::fromUtf8(e.what());
      DataModCore().DisConnectDB();  // drops the broken transaction
    }
  };
  KlProgress progress;
  // The query order matches the file walk, with invoices ahead of money.
  read(dm.SelectRepPrhSum(0, Dat, -1, 1000, Kod, -1), [&](fb::Query& q) { w.receipt(q.asDouble(QStringLiteral("DOCS_CZ"))); });
  progress.set(10);
  read(dm.SelectRepNklSumNoBuf(0, Dat, -1, 1000, Kod, -1), [&](fb::Query& q) {
    w.invoice(q.asInt(QStringLiteral("NZ_N")), q.asDouble(QStringLiteral("DOCS_CZG")), q.asDateTime(QStringLiteral("NZ_DAT")),
              q.asDateTime(QStringLiteral("NZ_S_TIME")));
  });
  progress.set(20);
  read(dm.SelectRepRePrSum(0, Dat, -1, 1000, Kod, -1), [&](fb::Query& q) {
    w.revaluation(q.asDouble(QStringLiteral("DOCS_CZ")), q.asDouble(QStringLiteral("DOCS_CZG")));
  });
  progress.set(30);
  read(dm.SelectRepBalansNoBuf(0, Dat, 1000, Kod, -1), [&](fb::Query& q) {
    w.money(q.asInt(QStringLiteral("BALANS_KODI")), q.asInt(QStringLiteral("BALANS_KODP")),
            q.asDouble(QStringLiteral("BALANS_SUM")), q.asInt(QStringLiteral("BALANS_DNOM")));
  });
  progress.set(40);
  TDolgResult out = w.finish();
  out.Failed = failed;
  out.Error = error;
  if (failed) qWarning("CalcDolgKlSQL %d: %s", Kod, qPrintable(error));
  return out;
}

bool SqlCalcOn() { return g_sqlCalc < 0 ? !globals().IsVirtual : g_sqlCalc > 0; }
// On a virtual database the request to switch on is stored as off. After the first call the value
// is never -1 again, so the default no longer applies.
void SetSqlCalc(bool on) { g_sqlCalc = on && !globals().IsVirtual ? 1 : 0; }

TDolgResult CalcDolgKl(int32_t Kod, TDateTime Dat, bool Lock) {
  return clientStorage().calcDolgKl(Kod, Dat, Lock);
}

TDolgResult FileClientStorage::calcDolgKl(int32_t kod, TDateTime dat, bool lock) { return CalcDolgKlFile(kod, dat, lock); }

// The database's debt calculation may be switched off: the files' one runs then.
TDolgResult SqlClientStorage::calcDolgKl(int32_t kod, TDateTime dat, bool lock) {
  if (SqlCalcOn()) return CalcDolgKlSQL(kod, dat);
  return CalcDolgKlFile(kod, dat, lock);
}

// Each call walks the whole history; a caller that needs both the debt and its overdue part should
// call CalcDolgKl once.
double DolgKl(int32_t Kod, bool Lock, TDateTime Dat) { return CalcDolgKl(Kod, Dat, Lock).Dolg; }
double OldDolgKl(int32_t Kod, TDateTime Dat) { return CalcDolgKl(Kod, Dat, false).OldDolg; }

bool TestOldDolgKl(int32_t Kod) { return clientStorage().testOldDolgKl(Kod); }

bool FileClientStorage::testOldDolgKl(int32_t) { return false; }
bool SqlClientStorage::testOldDolgKl(int32_t kod) { return DataModClients().SelectDolgKl(kod).SumRD > 1; }

}  // namespace lmw
