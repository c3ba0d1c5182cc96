/*
 * Gathers the invoice lines of a period into one row per goods code and sign of quantity, then
 * prints the rows whose markup percent lies in the band. Work clears the previous run and hands
 * both gatherers, WorkFile and WorkSQL, to the storage layer; each sends its accepted lines to
 * add, which finds the row through rowFor. The rows live in StGRep, and rowOf_ holds their
 * positions in it, so the two are cleared together. Sort runs after gathering, and the band is
 * applied only in Print, so StGRep also keeps rows outside it.
 */
#include "reports/sales/selections/RepGPS.h"

#include <algorithm>
#include <cmath>

#include "base/Dates.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/KeyBits.h"
#include "base/NumberText.h"
#include "base/SmallProcs.h"
#include "clients/KlientDir.h"
#include "common/AccessChecks.h"
#include "common/DocProcs.h"
#include "common/Utilities.h"
#include "db/dm/Docs.h"
#include "db/dm/Reports.h"
#include "model/clients/KlientLookup.h"
#include "platform/fb/Query.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/framework/RepGrid.h"
#include "reports/framework/RepStorage.h"
#include "reports/sales/AccountLines.h"
#include "reports/sales/ProgressGuard.h"
#include "reports/sales/SalesText.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "store/StockRecords.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

using namespace salestext;

// A purchase sum within 1e-12 of zero gives 0 instead of a division. ZSum 200 with Nac 50 gives
// 25; a returns row with -200 and -50 also gives 25, because both signs cancel.
double TRepGPS::ProcNac() const { return std::fabs(ZSum) <= 1e-12 ? 0 : Nac * 100 / ZSum; }

// One nonzero byte in h_set makes the set decide and sh is ignored; otherwise sh decides, with -1
// taking every account. klPasses_ has to be set by Work first.
bool TRepGPSRun::docPasses(int32_t h, int32_t kod) const {
  const bool set = std::any_of(h_set.begin(), h_set.end(), [](uint8_t b) { return b != 0; });
  if (set ? !kccSetHas(h_set, h) : !(sh == -1 || sh == h)) return false;
  return klPasses_(kod);
}

// An empty SetSelGr admits every group, and a group present in both sets is refused.
bool TRepGPSRun::groupPasses(int s) const {
  return (SetSelGr.empty() || SetSelGr.count(s)) && !SetNotSelGr.count(s);
}

// A walk over all rows that judges the side by the accumulated Kol, so a row whose Kol is 0 counts
// as a sale.
TRepGPS* TRepGPSRun::Find(bool Ret, double NN) {
  for (auto& r : StGRep) {
    ++RowsLooked;
    if (r->NN == NN && (r->Kol < 0) == Ret) return r.get();
  }
  return nullptr;
}

// The returned pointer survives growth of StGRep, since the vector holds unique_ptr and only the
// pointers move.
TRepGPS* TRepGPSRun::rowFor(bool Ret, double NN) {
  // A code that is no number equals no row: each such line its own.
  if (NN == NN) {
    // The value stored is the size before the push, which is the position the new row takes below.
    const auto [at, fresh] = rowOf_[Ret ? 1 : 0].emplace(realKeyBits(NN), uint32_t(StGRep.size()));
    if (!fresh) {
      ++RowsLooked;
      return StGRep[*at].get();
    }
  }
  StGRep.push_back(std::make_unique<TRepGPS>());
  StGRep.back()->NN = NN;
  return StGRep.back().get();
}

// The line's own sign chooses the row, so sales and returns of one code never net out. Name is
// overwritten by each line and ends as the last one met. Without currency, 3 units bought at 100
// and sold at 120 add 300 to ZSum, 60 to Nac and 360 to RSum, which is 20 percent.
void TRepGPSRun::add(const Naklad_1& h, const Prihod_2& t) {
  TRepGPS* r = rowFor(t.kol() < 0, t.nn());
  r->Name = t.name().left(80);
  r->Kol += t.kol();
  r->ZSum += t.kol() * t.cz();
  if (globals().FlagUseVal && !globals().UseRub) {
    r->Nac += ProfitTlKurs(h, t);
    r->RSum += t.kol() * t.czg() * h.kurs();
  } else {
    r->Nac += t.kol() * (t.czg() - t.cz());
    r->RSum += t.kol() * t.czg();
  }
}

void TRepGPSRun::Work() {
  PrintFN = QStringLiteral("rep_gps-") + ComponentName + QStringLiteral(".txt");
  CodeSort = 0;
  const TFormatSettings fs = DefaultFormatSettings();
  // One unreadable bound resets both: "10" with "abc" gives 0 to 100.
  if (!TryStrToFloat(EdMin.trimmed(), fs, PMin) || !TryStrToFloat(EdMax.trimmed(), fs, PMax)) PMin = 0, PMax = 100;
  // Numbers outside 0..207 go before either gatherer uses the sets. A SetSelGr left empty by this
  // admits all groups.
  for (std::set<int>* s : {&SetSelGr, &SetNotSelGr}) std::erase_if(*s, [](int g) { return g < 0 || g > 207; });
  StGRep.clear();
  for (auto& rows : rowOf_) rows.clear();
  klPasses_ = KlCondOnce::group(ParamRec().k);
  repStorage().RunTwin([&] { WorkFile(); }, [&] { WorkSQL(); });
  Sort();
  Print();
}

void TRepGPSRun::WorkFile() {
  const TParamRec& p = ParamRec();
  const TDateTime datb = EncodeDateSafe(p.db, p.mb, p.gb), date = EncodeDateSafe(p.de, p.me, p.ge);
  RepCopySwitch copy;
  copy.UseCopy();
  FlatStoreLocker lock(FlatLockRead);
  ProgressHidden hidden{progress};
  HeaderGauge gauge(progress, fileTable().nz_a.path, Naklad_1::kSize, 1, 1);
  forEachDocument<Naklad_1>(fileTable().nz_a.path, fileTable().nt_a.path, [&](const Naklad_1& h, auto lines) {
    gauge.next();
    const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
    // The end date is excluded. The header is tested before lines() is called, so a refused
    // document costs no line reading.
    if (h.n() <= 0 || !h.f1() || !h.f2() || !(datb <= d && d < date) || !docPasses(h.h(), h.kod())) return;
    for (const Prihod_2& t : lines())
      if (groupPasses(t.s()) && IsGrupRight(t.s())) add(h, t);
  });
}

void TRepGPSRun::WorkSQL() {
  const TParamRec& p = ParamRec();
  const TDateTime datb = EncodeDateSafe(p.db, p.mb, p.gb), date = EncodeDateSafe(p.de, p.me, p.ge);
  ProgressHidden hidden{progress};
  if (progress) progress(1, 0);
  fb::Query* z = opened(DataModReports().SelectRepNklNoBuf(datb, date, -1, 1000, -1, -1, QString(), QString(),
                                                    groupBits(SetSelGr), groupBits(SetNotSelGr), true, false, nullptr,
                                                    false, false));
  if (!z) return;
  // Closes the query on every way out, including an exception from add.
  struct Closed {
    fb::Query* q;
    ~Closed() { q->close(); }
  } closed{z};
  if (progress) progress(1, 70);
  while (!z->eof()) {
    const Naklad_1 h = TDmDocs::FieldsToZagNkl(*z);
    // Account and buyer are tested here; the period and the groups went into the query.
    if (docPasses(h.h(), h.kod())) add(h, TDmDocs::FieldsToRecTlDadez(*z));
    z->next();
  }
}

// Sorting makes the positions in rowOf_ stale, so no line may be added until Work clears them.
void TRepGPSRun::Sort() {
  CodeSort = 1;
  // By the markup percent, the greater first; equal percents keep their
  // order of arrival.
  std::stable_sort(StGRep.begin(), StGRep.end(), [](const auto& a, const auto& b) { return a->ProcNac() > b->ProcNac(); });
}

void TRepGPSRun::Print() {
  const TParamRec& p = ParamRec();
  QStringList out;
  out << LogStampOperator(StartTime) << QStringLiteral(" Структура продаж по наценке");
  out << QStringLiteral(" на клиента ") + NameKl(p.k, false) + QStringLiteral(" /") + QString::number(p.k) +
             QStringLiteral("/.") + QStringLiteral(" с ") + DMYToStr(p.db, p.mb, p.gb) + QStringLiteral(" по ") +
             DMYToStr(p.de, p.me, p.ge) + QLatin1Char('.');
  out << QStringLiteral(" наценка от ") + num(3, 1, PMin) + QStringLiteral("% до ") + num(3, 1, PMax) + QLatin1Char('%');
  accountHeadLines(out, QStringLiteral(" учетный счет "), sh, h_set, NameKl(sh, false));
  auto groups = [&](const std::set<int>& s, const QString& head) {
    if (s.empty()) return;
    out << head;
    // Group g has its name at index g - 1.
    for (int g = 1; g <= 200; ++g)
      if (s.count(g) && namedLists().GrupNames[size_t(g - 1)].inUse())
        out << QStringLiteral("  ") + namedLists().GrupNames[size_t(g - 1)].Name() + QStringLiteral(" /") +
                   QString::number(g) + QLatin1Char('/');
  };
  groups(SetSelGr, QStringLiteral(" только товары из групп"));
  groups(SetNotSelGr, QStringLiteral(" кроме товаров из групп"));
  out << QString();
  out << right(7, QStringLiteral("Код ")) + right(50, QStringLiteral("Наименование   ")) + right(10, QStringLiteral("%наценки")) +
             right(12, QStringLiteral("Кол-во")) + right(12, QStringLiteral("Сумма"))
      << QString();
  double total = 0;
  for (const auto& r : StGRep) {
    const double pr = r->ProcNac();
    // A row at exactly PMax is left out, so with 0 to 100 a markup of 100 is not printed. The
    // total below adds printed rows only.
    if (!(PMin <= pr && pr < PMax)) continue;
    out << QString::number(qint64(std::trunc(r->NN))).rightJustified(6) + QLatin1Char(' ') +
               r->Name.leftJustified(50, QLatin1Char(' '), true) + FmtNumDash(10, 2, pr) +
               FmtKolZero(12, 2, QStringLiteral("- "), r->Kol) + FmtNumDash(12, 2, r->RSum);
    total += r->RSum;
  }
  out << QString() << right(50, QStringLiteral("Итого : ")) + QString(29, QLatin1Char(' ')) + num(12, 2, total);
  out << QString() << QString();
  WriteTextLines(globals().DirTemp + QLatin1Char('/') + PrintFN, out);
}

}  // namespace lmw::reports
