/*
 * Sums document lines of a period into two portraits: the goods one client group bought and
 * delivered, and the buyers of one goods item. In both classes Work reads the documents under a
 * read lock, gathers rows in StGRep and then calls Print, which turns those rows into a text file.
 * Print takes the period and other conditions from ParamRec again, so they must still be the ones
 * Work ran with. The rows are held by unique_ptr, which lets the lookup indexes keep plain
 * pointers while the list is reordered.
 */
#include "reports/sales/selections/Portrets.h"

#include <algorithm>
#include <cmath>

#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/Packs.h"
#include "base/SmallProcs.h"
#include "clients/KlCondOnce.h"
#include "clients/KlientDir.h"
#include "common/CodeSets.h"
#include "common/Utilities.h"
#include "common/office/ReportFrame.h"
#include "model/clients/KlientLookup.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/sales/AccountLines.h"
#include "reports/sales/ProgressGuard.h"
#include "reports/sales/SalesRepStorage.h"
#include "reports/framework/RepGrid.h"
#include "reports/sales/SalesText.h"
#include "service/InitBaz.h"
#include "shell/operators/OperRights.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "store/lock/FlatStoreLock.h"

namespace lmw::reports {

using namespace salestext;

namespace {

// The report period as packed dates, read from ParamRec once at construction. It takes in b and
// leaves out e, and before() ends where in() begins, so a document counts either towards the
// opening stock or towards the period, not both.
struct Period {
  int32_t b, e;
  Period() {
    const TParamRec& p = ParamRec();
    b = DMYToPackDate(p.db, p.mb, p.gb);
    e = DMYToPackDate(p.de, p.me, p.ge);
  }
  // For a period from 1 to 31 March, a document of 1 March is in and one of 31 March is out.
  bool in(int d, int m, int g) const {
    const int32_t x = DMYToPackDate(d, m, g);
    return b <= x && x < e;
  }
  bool before(int d, int m, int g) const { return DMYToPackDate(d, m, g) < b; }
};

// A buyer, a price (compared as reals are by ==) and an invoice: a row of
// the goods portrait above the detail limit.
struct BuyerPriceKey {
  int32_t kod = 0, doc = 0;
  // The bits realKeyBits makes of the price, so that keys are compared and hashed as integers.
  uint64_t cen = 0;
  bool operator==(const BuyerPriceKey&) const = default;
};
struct BuyerPriceHash {
  size_t operator()(const BuyerPriceKey& k) const {
    // The buyer goes to the upper 32 bits and the invoice to the lower: buyer 1 with invoice 2
    // gives 0x0000000100000002. The casts to uint32_t stop a negative number from spreading its
    // sign over the other half.
    return spreadBits(spreadBits(k.cen) ^ (uint64_t(uint32_t(k.kod)) << 32 | uint32_t(k.doc)));
  }
};

QString periodText() {
  const TParamRec& p = ParamRec();
  return QStringLiteral(" с ") + DateToShortStr(EncodeDateSafe(p.db, p.mb, p.gb)) + QStringLiteral(" по ") +
         DateToShortStr(EncodeDateSafe(p.de, p.me, p.ge)) + QLatin1Char('.');
}

// Without a quantity there is no average, so a dash of the same width stands in the column and
// nothing is divided by zero.
QString avg(double sum, double kol) { return zero(kol) ? right(12, QStringLiteral("- ")) : num(12, 2, sum / kol); }

}  // namespace

// ---- The client portrait ----

TPortretKlRow& TRepPortretKl::rowOf(double nn, const QString& name, double kmp) {
  // The code alone decides the row. The name and package size come from the first line met with
  // that code; later lines only add their amounts.
  if (TPortretKlRow* const* r = rowOfCode_.find(nn)) {
    ++rowsLooked_;
    return **r;
  }
  auto row = std::make_unique<TPortretKlRow>();
  // The pointer stays good after the move into StGRep, since inserting there shifts the
  // unique_ptrs and not the rows they own.
  rowOfCode_.tryEmplace(nn, row.get());
  row->nn = nn;
  row->name = name;
  row->kmp = kmp;
  // Name order; a new row goes before the rows of an equal name.
  auto at = std::lower_bound(StGRep.begin(), StGRep.end(), name,
                             [](const std::unique_ptr<TPortretKlRow>& r, const QString& n) { return r->name < n; });
  return **StGRep.insert(at, std::move(row));
}

// Invoice lines add to kol and sum, receipt lines to cen and czg of the same row, so goods that
// went both ways take one line in the report.
void TRepPortretKl::Work() {
  PrintFN = QStringLiteral("port_kl-") + ComponentName + QStringLiteral(".txt");
  StGRep.clear();
  // The index points at rows that the clear above has just destroyed, so the two must be emptied
  // together.
  rowOfCode_.start(0);
  rowsLooked_ = 0;
  // The store's files only: refused in SQL mode.
  if (!salesRepStorage().ReadsDataFolder()) return;
  const Period per;
  const TParamRec& p = ParamRec();
  {
    RepCopySwitch copy;
    copy.UseCopy();
    FlatStoreLocker lock(FlatLockRead);
    ProgressHidden hidden{progress};
    // An empty set stands for all groups.
    auto inGroups = [&](int s) { return SetSelGr.empty() || SetSelGr.count(s); };
    const KlCondOnce klPasses(p.k, p.k_set);  // buyers and suppliers alike
    // A side that is switched off is not read at all, and Print leaves out its columns by the same
    // flag.
    if (CBoxRN) {
      HeaderGauge gauge(progress, fileTable().nz_a.path, Naklad_1::kSize, 1, 2);
      forEachDocument<Naklad_1>(fileTable().nz_a.path, fileTable().nt_a.path, [&](const Naklad_1& h, auto lines) {
        gauge.next();
        if (h.n() < 1 || !h.f1() || !h.f2() || !per.in(h.d(), h.m(), h.g()) || !klPasses(h.kod()))
          return;
        for (const Prihod_2& t : lines()) {
          if (!inGroups(t.s())) continue;
          // With 3 pieces at 2.5 and a rate of 40 this gives 300 when RGValRub is 0, and 7.5
          // otherwise.
          const double v = t.kol() * t.czg() * (RGValRub == 0 ? h.kurs() : 1.0);
          TPortretKlRow& r = rowOf(t.nn(), t.name(), t.kmp());
          r.kol += t.kol();
          r.sum += v;
        }
      });
    }
    if (CBoxPN) {
      // Asked once for the whole walk. Without this right the received quantities are still
      // gathered, but their sums stay 0, and so do the average price and the total printed from
      // them.
      const bool r31 = shell::CurrentOperDopRight(31);
      HeaderGauge gauge(progress, fileTable().pz_a.path, Prihod_1::kSize, 2, 2);
      forEachDocument<Prihod_1>(fileTable().pz_a.path, fileTable().pt_a.path, [&](const Prihod_1& h, auto lines) {
        gauge.next();
        if (h.n() < 1 || !h.f1() || !h.f2() || !per.in(h.d(), h.m(), h.g()) || !klPasses(h.k_p()))
          return;
        for (const Prihod_2& t : lines()) {
          if (!inGroups(t.s())) continue;
          const double v = r31 ? t.kol() * t.cz() * (RGValRub == 0 ? h.kurs() : 1.0) : 0;
          TPortretKlRow& r = rowOf(t.nn(), t.name(), t.kmp());
          // In a portrait row cen takes the received quantity and czg the received sum, unlike
          // cz() and czg() of a document line, which are prices.
          r.cen += t.kol();
          r.czg += v;
        }
      });
    }
  }
  // Called after the block has closed, so the store is no longer locked while the file is written.
  Print();
}

void TRepPortretKl::Print() {
  QStringList out;
  out << LogStampOperator(StartTime) << QString();
  out << QStringLiteral(" \"Портрет\" клиента ") + periodText();
  QStringList kl;
  KlSelToMemo(ParamRec().k, ParamRec().k_set, kl);
  out << kl;
  if (!SetSelGr.empty()) {
    out << QStringLiteral(" только товары из групп");
    // Groups are numbered from 1 and GrupNames from 0, hence the g - 1.
    for (int g = 1; g <= 200; ++g)
      if (SetSelGr.count(g) && namedLists().GrupNames[size_t(g - 1)].inUse())
        out << QStringLiteral("  ") + namedLists().GrupNames[size_t(g - 1)].Name() + QStringLiteral(" /") +
                   QString::number(g) + QLatin1Char('/');
  }
  QString head = QStringLiteral("  NN  ") + right(36, QStringLiteral("Наименование      "));
  // Adds the headings of one side. The flags and widths must match those in cols below, or the
  // figures slip out from under their headings.
  auto heads = [&](const char16_t* mp, const char16_t* k) {
    head += right(10, QString::fromUtf16(CBKolMP ? mp : k));
    if (CBoxCen) head += right(12, QStringLiteral("Сред.цена"));
    if (CBSum) head += right(12, QStringLiteral("Сумма"));
  };
  if (CBoxPN) heads(u"Пр.кол.МП", u"Пр.кол-во");
  if (CBoxRN) heads(u"Р.кол.МП", u"Р.кол-во");
  out << QString() << head << QString();
  double totPN = 0, totRN = 0;
  int i = 0;
  for (auto& r : StGRep) {
    // The size is a divisor below. The 1 is written into the row itself and remains there after
    // printing.
    if (r->kmp == 0) r->kmp = 1;
    QString line = QString::number(++i).rightJustified(5) + QLatin1Char('.') + r->name.leftJustified(36, QLatin1Char(' '), true);
    auto cols = [&](double kol, double sum) {
      // Only the shown quantity is turned into packages; the average is still per piece. For 24
      // pieces in packages of 12 with a sum of 240, the line shows 2 and an average of 10.00.
      const double k = CBKolMP ? kol / r->kmp : kol;
      line += num(10, KolDigits2(k), k);
      if (CBoxCen) line += avg(sum, kol);
      if (CBSum) line += num(12, 2, sum);
    };
    if (CBoxPN) cols(r->cen, r->czg);
    if (CBoxRN) cols(r->kol, r->sum);
    totPN += r->czg;
    totRN += r->sum;
    out << line;
  }
  out << QString();
  if (CBSum) {
    // 42 is the width of the number (5), the point (1) and the name (36).
    QString t = right(42, QStringLiteral("Итого : "));
    // Spans the quantity column and, if shown, the average price, so that the total lands under
    // its sums.
    const QString gap(10 + (CBoxCen ? 12 : 0), QLatin1Char(' '));
    if (CBoxPN) t += gap + num(12, 2, totPN);
    if (CBoxRN) t += gap + num(12, 2, totRN);
    out << t;
  }
  out << QString();
  WriteTextLines(globals().DirTemp + QLatin1Char('/') + PrintFN, out);
}

// ---- The goods portrait ----

void TRepPortretTov::Work() {
  PrintFN = QStringLiteral("port_tv-") + ComponentName + QStringLiteral(".txt");
  StGRep.clear();
  rowsLooked_ = 0;
  // The detailed rows by buyer, price and invoice, and the first row of
  // code -1 (the small purchases'), so that a line finds its row without a
  // walk over the buyers listed before it.
  FlatIndex<BuyerPriceKey, TRepPTov*, BuyerPriceHash> detailedRow;
  // The row that takes the small lines; null until the first row with Kod -1 is made.
  TRepPTov* smallRow = nullptr;
  // The store's files only: refused in SQL mode.
  if (!salesRepStorage().ReadsDataFolder()) return;
  StartStock = 0;
  const Period per;
  const TParamRec& p = ParamRec();
  auto counts = [](const auto& h) { return h.n() > 0 && h.f1() && h.f2(); };
  {
    RepCopySwitch copy;
    copy.UseCopy();
    FlatStoreLocker lock(FlatLockRead);
    ProgressHidden hidden{progress};
    // The opening stock is the initial quantity carried forward over the documents before the
    // period. Starting from 10, with 5 received, 3 sold, 2 used up in work documents and 1 made by
    // them, it comes to 11.
    if (CBoxOst) {
      // Over all accounts, so transfers and revaluations change nothing.
      double q = GetInitKol(-1, -1, -1, Model, 0);
      forEachDocument<Prihod_1>(fileTable().pz_a.path, fileTable().pt_a.path, [&](const Prihod_1& h, auto lines) {
        if (!counts(h) || !per.before(h.d(), h.m(), h.g())) return;
        for (const Prihod_2& t : lines())
          if (t.nn() == Model) q += t.kol();
      });
      forEachDocument<Naklad_1>(fileTable().nz_a.path, fileTable().nt_a.path, [&](const Naklad_1& h, auto lines) {
        if (!counts(h) || !per.before(h.d(), h.m(), h.g())) return;
        for (const Prihod_2& t : lines())
          if (t.nn() == Model) q -= t.kol();
      });
      forEachDocument<Work_1>(fileTable().wz_a.path, fileTable().wt_a.path, [&](const Work_1& h, auto lines) {
        if (!counts(h) || !per.before(h.d(), h.m(), h.g())) return;
        for (const Prihod_2& t : lines())
          if (t.nn() == Model) q -= t.kol();
        // The made item is kept in the header of the work document, apart from the used goods in
        // its lines, and raises the stock.
        const Prihod_2 made = h.tl();
        if (made.nn() == Model) q += made.kol();
      });
      StartStock = q;
    }
    // An empty TypesYes lets all types in, and TypesNot has the last word: a type named in both
    // sets is left out.
    auto typeOk = [&](int t) { return (TypesYes.empty() || TypesYes.count(t)) && !TypesNot.count(t); };
    HeaderGauge gauge(progress, fileTable().nz_a.path, Naklad_1::kSize, 1, 1);
    forEachDocument<Naklad_1>(fileTable().nz_a.path, fileTable().nt_a.path, [&](const Naklad_1& h, auto lines) {
      gauge.next();
      if (!counts(h) || !per.in(h.d(), h.m(), h.g()) || !MatchKSFilter(h.h(), p.h, p.h_set) || !typeOk(h.prov()))
        return;
      for (const Prihod_2& t : lines()) {
        if (t.nn() != Model) continue;
        const double v = t.kol() * t.czg() * (RGValRub == 0 ? h.kurs() : 1.0);
        // When invoices are not shown apart, all share number 0, so lines of one buyer and price
        // meet in one row.
        const int32_t doc = CBoxVideoNkl ? h.n() : 0;
        // The limit itself is still small: with Gran at 5 a line of 5 pieces joins the small
        // purchases and a line of 6 gets a detailed row.
        const bool detailed = t.kol() > Gran;
        const int32_t kod = detailed ? h.kod() : -1;
        TRepPTov* found = nullptr;
        // Set when the index has just taken in a new key; its place is still null and waits for
        // the row made further down.
        TRepPTov** slot = nullptr;
        if (!detailed) {
          found = smallRow;
          rowsLooked_ += found != nullptr;
        } else if (kod == -1) {
          // A buyer of code -1 may meet the small purchases' row, whose
          // price moves: such lines look through the rows.
          for (const auto& r : StGRep) {
            ++rowsLooked_;
            if (r->Kod == kod && r->Cen == t.czg() && (!CBoxVideoNkl || r->DocNom == doc)) {
              found = r.get();
              break;
            }
          }
        } else if (t.czg() == t.czg()) {  // a price that is no number equals no row
          // One call both looks up and reserves the key. The reserved place is filled before the
          // next line is handled, so a later hit finds a real row.
          const auto [at, fresh] = detailedRow.emplace({kod, doc, realKeyBits(t.czg())}, nullptr);
          if (fresh) {
            slot = at;
          } else {
            found = *at;
            ++rowsLooked_;
          }
        }
        if (found) {
          TRepPTov& r = *found;
          r.Kol += t.kol();
          r.RSum += v;
          // The gathered row shows an average price. With RGValRub at 1, 2 pieces at 10 and 3 at
          // 20 give a sum of 80 over 5 pieces, so 16. A total quantity of 0 leaves the former
          // price. Detailed rows keep theirs, as it is part of their key.
          if (!detailed && r.Kol != 0) r.Cen = r.RSum / r.Kol;
          continue;
        }
        auto r = std::make_unique<TRepPTov>();
        r->Kod = kod;
        r->Name = detailed ? NameKl(kod, false).left(80) : QStringLiteral("Прочие покупатели");
        r->Kol = t.kol();
        r->RSum = v;
        r->Cen = t.czg();
        r->DocNom = doc;
        if (slot) *slot = r.get();
        // Whichever row with Kod -1 comes first is remembered, and later small lines are added to
        // it.
        if (r->Kod == -1 && !smallRow) smallRow = r.get();
        StGRep.push_back(std::move(r));
      }
    });
  }
  // Quantity descending; equal quantities keep their order of arrival.
  std::stable_sort(StGRep.begin(), StGRep.end(), [](const auto& a, const auto& b) { return a->Kol > b->Kol; });
  Print();
}

void TRepPortretTov::Print() {
  const TParamRec& p = ParamRec();
  QStringList out;
  out << LogStampOperator(StartTime) << QString();
  out << QStringLiteral(" \"Портрет\" товара ") + QString::number(qint64(std::trunc(Model))).rightJustified(5) +
             QLatin1Char(' ') + ModelName;
  out << periodText();
  accountHeadLines(out, QStringLiteral(" по учетному счету "), p.h, p.h_set, KlientDir().NameKS(p.h));
  const bool set = std::any_of(p.h_set.begin(), p.h_set.end(), [](uint8_t b) { return b != 0; });
  // Puts the first type name on the heading's own line and each further one on a line of its own.
  // For types 3 and 7 the heading ends with the name of 3, and 7 follows below. The last line is
  // still pending after the loop and is written there.
  auto types = [&](const std::set<int>& s, const QString& head) {
    if (s.empty()) return;
    QString l = head;
    bool first = true;
    for (int t = 1; t <= 200; ++t) {
      if (!s.count(t)) continue;
      const QString name = QLatin1Char(' ') + namedLists().ProvNames[size_t(t - 1)].Name();
      if (first) l += name, first = false;
      else out << l, l = name;
    }
    out << l;
  };
  types(TypesYes, QStringLiteral(" только выбранный тип документов "));
  types(TypesNot, QStringLiteral(" кроме выбранного типа документов "));
  out << QString();
  // The stock was counted over all accounts, so it is printed only when no account and no set of
  // accounts was chosen.
  if (CBoxOst && !set && p.h == -1) out << QStringLiteral(" Начальный остаток ") + num(12, KolDigits2(StartStock), StartStock) << QString();
  out << QStringLiteral("  NN  ") + right(36, QStringLiteral("Наименование      ")) + right(10, QStringLiteral("Кол-во МП")) +
             right(10, QStringLiteral("Кол-во")) + right(12, QStringLiteral("Цена")) + right(12, QStringLiteral("Сумма"))
      << QString();
  double kol = 0, sum = 0;
  int i = 0;
  for (const auto& r : StGRep) {
    out << QString::number(++i).rightJustified(5) + QLatin1Char('.') + r->Name.leftJustified(36, QLatin1Char(' '), true) +
               right(10, KolToStrBox(r->Kol, BzMip)) + num(10, KolDigits2(r->Kol), r->Kol) + num(12, 2, r->Cen) +
               num(12, 2, r->RSum);
    kol += r->Kol;
    sum += r->RSum;
  }
  out << QString();
  // The 12 blanks stand in the price column, where a total would have no meaning.
  out << right(42, QStringLiteral("Итого : ")) + right(10, KolToStrBox(kol, BzMip)) + num(10, KolDigits2(kol), kol) +
             QString(12, QLatin1Char(' ')) + num(12, 2, sum);
  out << QString();
  WriteTextLines(globals().DirTemp + QLatin1Char('/') + PrintFN, out);
}

}  // namespace lmw::reports
