/*
 * Builds two text reports for a period from the document files: quantities received and issued per
 * goods item and section, and values received, transferred and sold per section. In both, Work
 * reads the period and account from ParamRec, walks the documents under a read lock into member
 * sums, releases the lock and calls Print, which writes the text to the temporary folder and
 * leaves its name in PrintFN. Print relies on the sums and on sh_ that Work has just set. The
 * first report drops its rows afterwards, while the second keeps its arrays until the next run.
 */
#include "reports/turnover/RepOborot.h"

#include <algorithm>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/Packs.h"
#include "common/office/ReportFrame.h"
#include "common/Utilities.h"
#include "model/clients/KlientLookup.h"
#include "model/RowHelpers.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepGrid.h"
#include "reports/framework/RepCopy.h"
#include "shell/operators/OperRights.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/NamedLists.h"

namespace lmw::reports {

namespace {

// The sum is formed in long double and put through R48 after every addition, not once at the end,
// so the stored figure can depend on the order of additions.
void repOborotAdd(double& f, long double v) { f = R48(f + v); }

void repOborotWriteText(const QString& name, const QStringList& out) {
  WriteTextLines(globals().DirTemp + QLatin1Char('/') + name, out);
}

// The period is half open: with 1 March as datb and 1 April as date, a document of 31 March counts
// and one of 1 April does not. A head with a number below 1, or lacking either flag, is refused
// before its date is encoded.
template <class Head>
bool repOborotCounts(const Head& h, TDateTime datb, TDateTime date) {
  if (h.n() < 1 || !h.f1() || !h.f2()) return false;
  const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
  return datb <= d && d < date;
}

}  // namespace

TOborotElem& TRepOborotRun::Find(const Prihod_2& t) { return Find(t, t.sek()); }

// Returns the row of a code and section, making it on first use. The section is passed separately
// because the receiving side of a transfer belongs to t.sek_n(), not to t.sek().
TOborotElem& TRepOborotRun::Find(const Prihod_2& t, int32_t sek) {
  // Seventeen significant digits keep different doubles apart, and the slash keeps code 1 with
  // section 23 ("1/23") from meeting code 12 with section 3 ("12/3").
  const QString key = QString::number(t.nn(), 'g', 17) + QLatin1Char('/') + QString::number(sek);
  auto it = index_.find(key);
  if (it != index_.end()) return *it->second;
  auto r = std::make_unique<TOborotElem>(TOborotElem::CreateNew(t));
  r->Sek = sek;
  // Taken before the row is moved into the vector. The index and the returned reference stay valid
  // through later inserts, since these shift only the owning pointers, not the rows.
  TOborotElem* p = r.get();
  index_.emplace(key, p);
  // Collected in code order; equal codes after the ones present.
  auto at = std::upper_bound(StGRep.begin(), StGRep.end(), r, [](const auto& a, const auto& b) { return a->NN < b->NN; });
  StGRep.insert(at, std::move(r));
  return *p;
}

void TRepOborotRun::Work() {
  SortCode = 0;
  const TParamRec& p = ParamRec();
  const TDateTime datb = EncodeDateSafe(p.db, p.mb, p.gb), date = EncodeDateSafe(p.de, p.me, p.ge);
  sh_ = p.h;
  SelSek = -1;
  bool ok = false;
  // Text such as " 12 " selects section 12; empty or non-numeric text leaves -1, which sekOk takes
  // as every section.
  const int s = EdSek.trimmed().toInt(&ok);
  if (ok) SelSek = s;
  StGRep.clear();
  index_.clear();
  auto pass = [&](int32_t h) { return sh_ == -1 || h == sh_; };
  try {
    {
      FlatStoreLocker lock(FlatLockRead);
      const FileTable& ft = fileTable();
      // Receipts and sales refresh a row's name and pack size.
      auto pass1 = [&](auto head, const StoreFile& zf, const StoreFile& tf, bool in) {
        forEachDocument<decltype(head)>(zf.path, tf.path, [&](const auto& h, auto lines) {
          if (!repOborotCounts(h, datb, date) || !pass(h.h())) return;
          for (const Prihod_2& t : lines()) {
            if (!sekOk(t.sek())) continue;
            TOborotElem& r = Find(t);
            r.Name = t.name().left(80);
            r.Mip = t.kmp();
            repOborotAdd(in ? r.KolP : r.KolR, t.kol());
          }
        });
      };
      if (CBoxP) pass1(Prihod_1(), ft.pz_a, ft.pt_a, true);
      if (CBoxR) pass1(Naklad_1(), ft.nz_a, ft.nt_a, false);
      if (CBoxP || CBoxR) {
        // A document of this kind works both ways: the goods line in its head is received on
        // account hp, and its own lines are issued from hi. The two accounts are tested
        // separately, so one chosen account may get either side or both.
        forEachDocument<Work_1>(ft.wz_a.path, ft.wt_a.path, [&](const Work_1& h, auto lines) {
          if (!repOborotCounts(h, datb, date)) return;
          const Prihod_2 tl = h.tl();
          if (CBoxP && pass(h.hp()) && sekOk(tl.sek())) repOborotAdd(Find(tl).KolP, tl.kol());
          if (CBoxR && pass(h.hi()))
            for (const Prihod_2& t : lines())
              if (sekOk(t.sek())) repOborotAdd(Find(t).KolR, t.kol());
        });
        forEachDocument<Vdok_1>(ft.vz_a.path, ft.vt_a.path, [&](const Vdok_1& h, auto lines) {
          if (!repOborotCounts(h, datb, date) || !(pass(h.hi()) || pass(h.hp()))) return;
          for (const Prihod_2& t : lines()) {
            // A move between sections of one account still counts: 10 units from section 2 to 7
            // add 10 to KolR of section 2 and 10 to KolP of section 7.
            if (t.sek() == t.sek_n() && h.hi() == h.hp()) continue;  // moves nothing
            if (pass(h.hi()) && sekOk(t.sek())) repOborotAdd(Find(t).KolR, t.kol());
            if (pass(h.hp()) && sekOk(t.sek_n())) repOborotAdd(Find(t, t.sek_n()).KolP, t.kol());
          }
        });
      }
    }
    SortCode = 1;
    // Names are compared by their code page bytes within a section. The stable sort leaves equal
    // names in the code order that Find kept.
    std::stable_sort(StGRep.begin(), StGRep.end(), [](const auto& a, const auto& b) {
      if (a->Sek != b->Sek) return a->Sek < b->Sek;
      return cp::toCp1251(a->Name) < cp::toCp1251(b->Name);
    });
    Print();
  } catch (...) {
    // The index holds bare pointers into the rows, so both are emptied together, here and after a
    // normal run.
    StGRep.clear();
    index_.clear();
    throw;
  }
  StGRep.clear();
  index_.clear();
}

void TRepOborotRun::Print() {
  const TParamRec& p = ParamRec();
  PrintFN = QStringLiteral("toborot-") + ComponentName + QStringLiteral(".txt");
  QStringList out;
  out << LogStampOperator(0) << QString();
  out << QStringLiteral(" Оборотная ведомость ") + NameKl(sh_, false) + QLatin1Char('/') + QString::number(sh_) +
             QLatin1Char('/') + QStringLiteral(" с ") + DateToShortStr(EncodeDateSafe(p.db, p.mb, p.gb)) +
             QStringLiteral(" по ") + DateToShortStr(EncodeDateSafe(p.de, p.me, p.ge));
  out << QString();
  QString head = QStringLiteral("Код").rightJustified(9) + QStringLiteral("Наименование товара").rightJustified(50);
  if (CBoxP) {
    head += QStringLiteral("Приход").rightJustified(10);
    if (CBoxMP) head += QStringLiteral("Упаковки    ").rightJustified(14);
  }
  if (CBoxR) {
    head += QStringLiteral("Расход").rightJustified(10);
    if (CBoxMP) head += QStringLiteral("Упаковки    ").rightJustified(14);
  }
  out << head << QString();
  for (const auto& rp : StGRep) {
    const TOborotElem& r = *rp;
    // A row can exist with nothing to show, for example when only the unticked direction has a
    // quantity, because transfers fill both sums whichever box is ticked.
    if (!((CBoxP && r.KolP != 0) || (CBoxR && r.KolR != 0))) continue;
    // Six places for the code, two for the section and a blank make up the nine of the first
    // heading: code 1234 in section 7 gives "  1234 7 ".
    QString l = QString::asprintf("%6.0f%2d ", r.NN, r.Sek) + r.Name.left(50).rightJustified(50);
    if (CBoxP) {
      l += FmtKolZero(10, 3, QStringLiteral("- "), r.KolP);
      if (CBoxMP) l += QStringLiteral("  ") + KolToStrBoxExW(12, r.KolP, r.Mip);
    }
    if (CBoxR) {
      l += FmtKolZero(10, 3, QStringLiteral("- "), r.KolR);
      if (CBoxMP) l += QStringLiteral("  ") + KolToStrBoxExW(12, r.KolR, r.Mip);
    }
    out << l;
  }
  out << QString();
  repOborotWriteText(PrintFN, out);
}

void TRepTovObRun::Work() {
  const TParamRec& p = ParamRec();
  const int32_t datb = DMYToPackDate(p.db, p.mb, p.gb), date = DMYToPackDate(p.de, p.me, p.ge);
  sh_ = p.h;
  SumP.fill(0), SumVP.fill(0), SumR.fill(0), SumVR.fill(0);
  // Without this right SumP, SumVP and SumVR stay zero and only the sales are summed; the report
  // is still printed.
  const bool purchase = shell::CurrentOperDopRight(31);
  auto inPeriod = [&](const auto& h) {
    if (h.n() < 1 || !h.f1() || !h.f2()) return false;
    const int32_t d = DMYToPackDate(h.d(), h.m(), h.g());
    return datb <= d && d < date;
  };
  {
    // Declared before the lock, so it is destroyed after the lock is released; both end with this
    // block, before Print.
    RepCopySwitch copy;
    copy.UseCopy();
    FlatStoreLocker lock(FlatLockRead);
    const FileTable& ft = fileTable();
    forEachDocument<Prihod_1>(ft.pz_a.path, ft.pt_a.path, [&](const Prihod_1& h, auto lines) {
      if (!inPeriod(h) || !(sh_ == -1 || h.h() == sh_)) return;
      for (const Prihod_2& t : lines())
        if (purchase) repOborotAdd(SumP[t.sek()], static_cast<long double>(t.kol()) * t.cz());
    });
    forEachDocument<Vdok_1>(ft.vz_a.path, ft.vt_a.path, [&](const Vdok_1& h, auto lines) {
      // Unlike receipts and sales, transfers have no case for sh_ of -1: one end must be the
      // chosen account itself. Moves within one account are left out, even between sections.
      if (!inPeriod(h) || !(h.hi() == sh_ || h.hp() == sh_) || h.hi() == h.hp()) return;
      for (const Prihod_2& t : lines()) {
        if (!purchase) continue;
        // The two sides are valued by different prices: 10 units with czg 6 and cz 5 add 60 to
        // SumVR when the chosen account issues them, but 50 to SumVP when it receives them.
        if (h.hi() == sh_)
          repOborotAdd(SumVR[t.sek()], static_cast<long double>(t.kol()) * t.czg());
        else
          repOborotAdd(SumVP[t.sek()], static_cast<long double>(t.kol()) * t.cz());
      }
    });
    forEachDocument<Naklad_1>(ft.nz_a.path, ft.nt_a.path, [&](const Naklad_1& h, auto lines) {
      if (!inPeriod(h) || !(sh_ == -1 || h.h() == sh_)) return;
      for (const Prihod_2& t : lines()) repOborotAdd(SumR[t.sek()], static_cast<long double>(t.kol()) * t.czg());
    });
  }
  Print();
}

void TRepTovObRun::Print() {
  const TParamRec& p = ParamRec();
  PrintFN = QStringLiteral("tov_ob-") + ComponentName + QStringLiteral(".txt");
  const KlientSource* ks = klientSource();
  QStringList out;
  out << LogStampOperator(0) << QString();
  out << QStringLiteral(" Товарный оборот по секциям по учетному счету ") + (ks ? ks->NameKS(sh_) : QString()) +
             QStringLiteral(" /") + QString::number(sh_) + QLatin1Char('/');
  out << QStringLiteral(" с ") + DMYToStr(uint8_t(p.db), uint8_t(p.mb), uint8_t(p.gb)) + QStringLiteral(" по  ") +
             DMYToStr(uint8_t(p.de), uint8_t(p.me), uint8_t(p.ge)) + QLatin1Char('.');
  if (!SetSelSek.empty()) {
    out << QStringLiteral(" только секции ");
    for (int s = 1; s <= 200; ++s) {
      // The name list starts at zero, so section 5 is entry 4. A chosen section whose entry is not
      // in use is missing from this heading, but its sums are still printed below.
      const TGrupName& e = namedLists().SekNames[size_t(s - 1)];
      if (SetSelSek.count(s) && e.inUse()) out << QLatin1Char(' ') + e.Name() + QLatin1Char('/') + QString::number(s) + QLatin1Char('/');
    }
  }
  out << QString();
  QString head = QStringLiteral("Секция").rightJustified(7);
  for (const char* c : {"Приход", "Вн.приход", "Общ.приход", "Расход", "Вн.расход", "Общ.расход"})
    head += QString::fromUtf8(c).rightJustified(12);
  out << head << QString();
  double tP = 0, tVP = 0, tR = 0, tVR = 0;
  for (int s = 0; s < kSek; ++s) {
    if (!SetSelSek.empty() && !SetSelSek.count(s)) continue;
    const size_t i = size_t(s);
    if (SumP[i] == 0 && SumVP[i] == 0 && SumR[i] == 0 && SumVR[i] == 0) continue;
    out << QString::number(s).rightJustified(7) + FmtNumDash(12, 0, SumP[i]) + FmtNumDash(12, 0, SumVP[i]) +
               FmtNumDash(12, 0, R48(static_cast<long double>(SumP[i]) + SumVP[i])) + FmtNumDash(12, 0, SumR[i]) +
               FmtNumDash(12, 0, SumVR[i]) + FmtNumDash(12, 0, R48(static_cast<long double>(SumR[i]) + SumVR[i]));
    // Totals add the kept values, not the printed whole numbers: three sections of 10.4 total 31.2
    // and print as 31, though their rows read 10 each.
    repOborotAdd(tP, SumP[i]), repOborotAdd(tVP, SumVP[i]), repOborotAdd(tR, SumR[i]), repOborotAdd(tVR, SumVR[i]);
  }
  auto n12 = [](long double v) { return QString::asprintf("%12.0f", double(v)); };
  out << QString();
  out << QString(7, QLatin1Char(' ')) + n12(tP) + n12(tVP) + n12(static_cast<long double>(tP) + tVP) + n12(tR) +
             n12(tVR) + n12(static_cast<long double>(tR) + tVR);
  out << QString() << QString();
  repOborotWriteText(PrintFN, out);
}

}  // namespace lmw::reports
