#include "reports/sales/dynamics/RepProfTv.h"

#include <QDate>
#include <QFile>
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>
#include <optional>
#include <span>
#include <string_view>
#include <thread>

#include "base/ByteOrder.h"
#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/KeyBits.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "clients/KlientDir.h"
#include "common/AccessChecks.h"
#include "common/CodeSets.h"
#include "common/Utilities.h"
#include "common/office/ReportFrame.h"
#include "db/dm/Docs.h"
#include "db/dm/Goods.h"
#include "db/dm/Reports.h"
#include "db/QueryWalk.h"
#include "goods/price/PriceSetFiles.h"
#include "model/clients/KlientLookup.h"
#include "model/journals/OperList.h"
#include "platform/fb/Query.h"
#include "platform/sys/Clock.h"
#include "platform/sys/KeptThreads.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/framework/RepStorage.h"
#include "reports/framework/WriteBeside.h"
#include "reports/sales/dynamics/DinamSale.h"
#include "reports/sales/SalesText.h"
#include "reports/stock/KccSpan.h"
#include "shell/operators/OperRights.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "store/records/RecordSpan.h"
#include "store/records/RecordsPrices.h"
#include "store/StockRecords.h"
#include "store/TypedFile.h"
#include "store/lock/FlatStoreLock.h"
#include "platform/sys/Cores.h"
#include "platform/sys/PartCuts.h"

namespace lmw::reports {

using namespace salestext;

namespace {

QDate at(TDateTime t) { return toQDate(std::floor(t)); }

// The rows lie apart on the heap, in no order the sort left: a walk over
// them in the grid's order asks for the figures of the row kFiguresAhead on
// (the intervals' quantities and sums, the stock and the totals mark) while
// it works on this one.
constexpr size_t kFiguresAhead = 6;
void askRowFigures(const TProfElem& r, int intervals) {
  for (const auto* a : {&r.KolR, &r.SumR}) {
    const char* from = reinterpret_cast<const char*>(&(*a)[1]);
    const size_t span = sizeof(double) * size_t(std::max(intervals, 1) - 1);
    for (size_t off = 0; off < span + 64; off += 64) __builtin_prefetch(from + std::min(off, span));
  }
  __builtin_prefetch(&r.KolOst);
  __builtin_prefetch(&r.FlagIt);
}

// The kept threads the parts of the text and the grid go to (from
// kPartsFrom on), and the one the stock is read on: each comes to the
// thread, and the heap, it had at the last run, and finds there the memory
// its texts of that run gave back.
constexpr int kPartsFrom = 0, kMostParts = 8, kStockThread = kPartsFrom + kMostParts - 1;
// Rows [from, to) of part k of parts.
std::pair<size_t, size_t> partRange(size_t n, int k, int parts) {
  return {n * size_t(k) / size_t(parts), n * size_t(k + 1) / size_t(parts)};
}

}  // namespace

const QStringList& TRepProfTv::KindItems() {
  static const QStringList items{
      QStringLiteral("неделя по дням"),      QStringLiteral("месяц по неделям"),   QStringLiteral("квартал по месяцам"),
      QStringLiteral("полгода по месяцам"),  QStringLiteral("год по кварталам"),   QStringLiteral("месяц по дням"),
      QStringLiteral("год по месяцам"),      QStringLiteral("квартал по неделям"), QStringLiteral("полгода по неделям"),
      QStringLiteral("два год по месяцам"),  QStringLiteral("три год по месяцам")};
  return items;
}

const QStringList& TRepProfTv::KindNames() {
  static const QStringList names = [] {
    QStringList n = KindItems();
    n[TwoYearsByMonths] = QStringLiteral("два года по месяцам");
    n[ThreeYearsByMonths] = QStringLiteral("три года по месяцам");
    return n;
  }();
  return names;
}

TRepProfTv::TRepProfTv() {
  Chart.setLegendVisible(false);
  Chart.addSeries(chart::SeriesKind::Bars, QStringLiteral("Продажа"), chart::kRed);
  Chart.series(kBars).gradient = true;
  Chart.addSeries(chart::SeriesKind::Lines, QStringLiteral("Рост продаж"), chart::kGreen);
  Chart.addSeries(chart::SeriesKind::Lines, QStringLiteral("Падение продаж"), chart::kRed);
}

TRepProfTv::~TRepProfTv() = default;

TDateTime TRepProfTv::PeriodEnd(int kind, TDateTime B, int& count) {
  const QDate b = at(B);
  struct K {
    int months, days, count;
  };
  static const K kinds[] = {{0, 7, 7},  {1, 0, 5},   {3, 0, 3},  {6, 0, 6},   {12, 0, 4},  {1, 0, 31},
                            {12, 0, 12}, {0, 98, 14}, {0, 189, 27}, {24, 0, 24}, {36, 0, 36}};
  if (kind < 0 || kind > ThreeYearsByMonths) {
    count = 0;
    return B;
  }
  const K& k = kinds[kind];
  count = k.count;
  return fromQDate(k.months ? b.addMonths(k.months) : b.addDays(k.days));
}

int TRepProfTv::IndexInt(int kind, TDateTime B, TDateTime E, TDateTime d) {
  const QDate b = at(B), t = at(d);
  const qint64 days = b.daysTo(t);
  const bool inside = B <= d && d < E;
  // The first of the month steps that holds the date, up to limit; the last
  // takes the rest of the period.
  auto byMonths = [&](int step, int limit) {
    if (days < 0) return 1;
    for (int n = 1; n < limit; ++n)
      if (t < b.addMonths(step * n)) return n;
    return limit;
  };
  switch (kind) {
    case WeekByDays: return days < 0 ? 1 : int(std::min<qint64>(days + 1, 7));
    case MonthByWeeks: return days < 0 ? 1 : int(std::min<qint64>(days / 7 + 1, 5));
    case QuarterByMonths: return byMonths(1, 3);
    case HalfByMonths: return byMonths(1, 6);
    case YearByQuarters: return byMonths(3, 4);
    case MonthByDays: return inside ? int(days + 1) : 1;
    case QuarterByWeeks:
    case HalfByWeeks: return inside ? int(days / 7 + 1) : 1;
    case YearByMonths:
    case TwoYearsByMonths:
    case ThreeYearsByMonths:
      for (int n = 1; n <= 36; ++n)
        if (b.addMonths(n - 1) <= t && t < b.addMonths(n)) return n;
      return 1;
    default: return 1;
  }
}

QString TRepProfTv::GetNameInt(int Ind, int L) const {
  const TParamRec& p = ParamRec();
  const QDate b = at(EncodeDateSafe(p.db, p.mb, p.gb));
  const int n = Ind;
  auto dm = [](const QDate& d) { return d.toString(QStringLiteral("dd.MM")); };
  QString s;
  switch (C.CBoxType) {
    case WeekByDays: s = DateLocale().dayName(b.addDays(n - 1).dayOfWeek(), QLocale::LongFormat); break;
    case MonthByWeeks:
    case QuarterByWeeks:
    case HalfByWeeks:
      s = dm(b.addDays(7 * (n - 1))) + QLatin1Char('-') + dm(b.addDays(7 * (n - 1) + 6));
      break;
    case QuarterByMonths:
    case HalfByMonths: s = monthName(b.addMonths(n - 1)); break;
    case YearByQuarters: s = QString::number(n); break;
    case MonthByDays: s = b.addDays(n - 1).toString(QStringLiteral("dd.MM.yyyy")); break;
    case YearByMonths:
    case TwoYearsByMonths:
    case ThreeYearsByMonths: {
      const QDate m = b.addMonths(n - 1);
      s = monthName(m) + QLatin1Char(' ') + m.toString(QStringLiteral("yy"));
      break;
    }
    default: break;
  }
  s = s.left(255);
  return L > 0 ? s.left(L) : s;
}

// ---- the run ----

void TRepProfTv::resetRows() {
  rowByCode_.clear();
  pending_.clear();
  firsts_.clear();
  sums_.clear();
  late_.clear();
  // The rows and the index's slots serve the next run: freed and taken
  // again, the heap gave the freed rows' room back to the system and every
  // run took fresh pages for them.
  for (auto& r : StGRep) spare_.push_back(std::move(r));
  StGRep.clear();
  index_.reset();
}

std::unique_ptr<TProfElem> TRepProfTv::takeRow(TProfElem&& value) {
  if (spare_.empty()) {
    ++rowsMade_;
    return std::make_unique<TProfElem>(std::move(value));
  }
  std::unique_ptr<TProfElem> r = std::move(spare_.back());
  spare_.pop_back();
  *r = std::move(value);
  return r;
}

TProfElem* TRepProfTv::rowOf(double nn) {
  const uint32_t* at = index_.find(realKeyBits(nn));
  return at ? StGRep[*at].get() : nullptr;
}

void TRepProfTv::addRow(std::unique_ptr<TProfElem> row) {
  index_.emplace(realKeyBits(row->NN), uint32_t(StGRep.size()));
  StGRep.push_back(std::move(row));
}

void TRepProfTv::prepare() {
  const TParamRec& p = ParamRec();
  B = EncodeDateSafe(p.db, p.mb, p.gb);
  E = PeriodEnd(C.CBoxType, B, IntCount);
  sh = p.h;
  h_set = p.h_set;
  KodProv = C.CBoxTypeOnly ? C.TOnlyCode : -1;
  SelName = C.CBoxNameOnly ? C.EdName : QString();
  GrSet = checkedSet(C.CBoxSelGT, C.GrChecked);
  NotGrSet = checkedSet(C.CBoxNotGT, C.NotGrChecked);
  if (CodeT == 1 && !C.CBoxSelKl2) {
    KodDelKl = -1;
    ExcludedKlList().clear();
  }
  // A line's group (one byte) decides alone for all the lines of a run.
  for (int32_t s = 0; s < int32_t(groupPasses_.size()); ++s)
    groupPasses_[size_t(s)] = IsGrupRight(s) && (GrSet.empty() || GrSet.count(s)) && !NotGrSet.count(s);
  dayInt_.assign(E > B ? size_t(E - B) + 1 : 0, 0);
  intervalsFound_ = 0;
  resetRows();
}

int TRepProfTv::intervalOf(TDateTime d) {
  // The calendar's month steps cost thousands of instructions a date, and
  // the documents of a year come in any order of days.
  const double day = d - B;
  if (!(B <= d && d < E) || day != std::floor(day) || day >= double(dayInt_.size())) {
    ++intervalsFound_;
    return IndexInt(C.CBoxType, B, E, d);
  }
  uint8_t& k = dayInt_[size_t(day)];
  if (k == 0) {
    ++intervalsFound_;
    k = uint8_t(IndexInt(C.CBoxType, B, E, d));
  }
  return k;
}

void TRepProfTv::Work() {
  if (CodeT != 1 && CodeT != 2) return;
  SelMCode = C.MgCode;
  Start = fromQDateTime(sys::clock().now());
  purchase_ = shell::CurrentOperDopRight(31);
  // The stock options belong to the sales only.
  if (CodeT == 2) C.CBoxOst = C.CBoxZeroOst = false;
  if (!C.CBoxOst) C.CBoxZeroOst = false;
  prepare();
  // The supplier condition while its box is ticked; the choice stays.
  const int32_t chosenPst = KodPst;
  if (!C.CBoxSelKl) KodPst = -1;
  struct Restore {
    TRepProfTv* s;
    int32_t pst;
    bool done = false;
    ~Restore() {
      s->KodPst = pst;
      if (!done) s->resetRows();
      if (s->progress) s->progress(-1, 0);
    }
  } restore{this, chosenPst};
  if (progress) progress(1, 0);
  klPasses_ = KlCondOnce(ParamRec().k, ParamRec().k_set);
  excluded_ = KlCondOnce::notInList(KodDelKl);
  if (CodeT == 1)
    repStorage().RunTwin([&] { WorkRFile(); }, [&] { WorkRSQL(); });
  else
    repStorage().RunTwin([&] { WorkPFile(); }, [&] { WorkPSQL(); });
  restore.done = true;
  // The spares' room for this run's rows is taken now, while the run's own
  // memory is new anyway: taken as the next run let them go, it came from
  // fresh pages at the second run.
  spare_.reserve(spare_.size() + StGRep.size());
  CurRow = 0;
  textAndGrid();
  InChart();
}

bool TRepProfTv::linePasses(const Prihod_2& t) const {
  if (!groupPasses_[t.s()]) return false;
  if (!SelName.isEmpty() && !t.name().contains(SelName, Qt::CaseSensitive)) return false;
  return KodPst == -1 || t.pst() == KodPst;
}

bool TRepProfTv::invoicePasses(const Naklad_1& h) const {
  if (globals().UserRep && !operList().IsAccessR(KlientDir().RightKl(h.h()), h.h(), false)) return false;
  const int32_t kod = h.kod();
  if (!MatchKSFilter(h.h(), sh, h_set) || !TestAccessKl(kod) || !klPasses_(kod)) return false;
  if (excluded_(kod)) return false;
  if (KodProv != -1 && h.prov() != KodProv) return false;
  return SelMCode == 1000 || TestMCodeKl(kod, SelMCode);
}

double TRepProfTv::codeOf(const Prihod_2& t) const {
  const int32_t s = t.s();
  if (C.ComBoxGroup == 1) return s;
  if (C.ComBoxGroup == 2 && s >= 1 && s <= 200) return namedLists().ClusterOfGrup[size_t(s - 1)];
  return t.nn();
}

void TRepProfTv::makeRow(TProfElem& row, const Prihod_2& t, double code) const {
  // A goods row keeps the line's name as made: a name decoded once, where
  // the row's last one lay.
  TProfElem::CreateNewIn(row, t);
  row.NN = code;
  if (C.ComBoxGroup == 1 || C.ComBoxGroup == 2) {
    const int32_t s = t.s(), cl = int32_t(code);
    QString name;
    if (C.ComBoxGroup == 1) {
      if (s >= 1 && s <= 200) name = namedLists().GrupNames[size_t(s - 1)].Name();
    } else if (s >= 1 && s <= 200 && cl >= 1 && cl <= 200) {
      name = namedLists().ClusterNames[size_t(cl - 1)].Name();
    }
    row.Name = name.left(80);
  }
}

TProfElem* TRepProfTv::newRow(const Prihod_2& t, double code) {
  auto row = takeRow(TProfElem{});
  makeRow(*row, t, code);
  TProfElem* r = row.get();
  addRow(std::move(row));
  return r;
}

namespace {
// The bytes of a line a goods row is made of: the code, group and pack
// size, and the name.
constexpr int kGoodsAt = 242, kGoodsEnd = 263, kNameAt = 640, kNameEnd = 761;
}  // namespace


void TRepProfTv::addLine(const Prihod_2& t, int n, long double sum) {
  const double code = codeOf(t);
  TProfElem* r = rowOf(code);
  if (!r) r = newRow(t, code);
  r->KolR[n] += t.kol();
  r->SumR[n] += double(sum);
}

uint32_t TRepProfTv::lineRow(double code, const Prihod_2& t, bool stays) {
  if (const uint32_t r = rowByCode_.get(code)) return r - 1;
  const uint32_t row = newLineRow(code, t, stays);
  if (rowByCode_.holds(code)) rowByCode_.set(code, row + 1);
  return row;
}

uint32_t TRepProfTv::newLineRow(double code, const Prihod_2& t, bool stays) {
  ++indexLookups_;
  if (const uint32_t* at = index_.find(realKeyBits(code))) return *at;
  // The row itself is made when the lines end, in parts at once: here only
  // the line it is made of is kept, or its bytes.
  const uint32_t row = uint32_t(StGRep.size() + firsts_.size());
  index_.emplace(realKeyBits(code), row);
  FirstLine& f = firsts_.emplace_back();
  f.code = code;
  f.line = stays ? &t : nullptr;
  if (!stays) {
    std::memcpy(f.goods, t.data() + kGoodsAt, sizeof f.goods);
    std::memcpy(f.name, t.data() + kNameAt, sizeof f.name);
  }
  sums_.resize((size_t(row) + 1) * size_t(IntCount));
  return row;
}

void TRepProfTv::addLines(const LinesInPlace& lines, int n, long double rate, bool purchase) {
  // The rows of one document's lines are fetched together, and added to at
  // the next document: their memory is waited for while that one's lines
  // are read, not line after line. The lines are read where they lie in the
  // file's read window, within this call.
  batch_.clear();
  // The code, group, quantity and prices of each line are asked for ahead
  // (and the supplier where it is tested), not the other goods fields.
  const bool bySupplier = KodPst != -1;
  lines.forEachAsking(242, 291, bySupplier ? 1214 : 0, bySupplier ? 1218 : 0, [&](const Prihod_2& t) {
    if (!linePasses(t)) return;
    batch_.push_back({&t, codeOf(t)});
    index_.prefetch(realKeyBits(batch_.back().code));
  });
  addPending();
  // Rows found or made in the lines' order, as each line came.
  const bool dense = n >= 1 && n <= IntCount;
  for (const BatchItem& b : batch_) {
    // The window moves on: the line's bytes are kept, not where it lies.
    const uint32_t row = lineRow(b.code, *b.t, false);
    if (dense) __builtin_prefetch(&sums_[row * size_t(IntCount) + size_t(n - 1)]);
    pending_.push_back({row, b.t->kol(), purchase ? b.t->cz() : b.t->czg()});
  }
  pendingAt_ = n;
  pendingRate_ = rate;
  pendingPurchase_ = purchase;
}

void TRepProfTv::addPending() {
  const int n = pendingAt_;
  const long double rate = pendingRate_;
  const bool dense = n >= 1 && n <= IntCount;
  for (const Pending& p : pending_) {
    const double sum = pendingPurchase_ ? double(purchase_ ? static_cast<long double>(p.kol) * p.price * rate : 0)
                                        : double(static_cast<long double>(p.kol) * p.price * rate);
    if (dense) {
      KolSum& a = sums_[p.row * size_t(IntCount) + size_t(n - 1)];
      a.kol += p.kol;
      a.sum += sum;
    } else {
      late_.push_back({p.row, n, p.kol, sum});
    }
  }
  pending_.clear();
}

void TRepProfTv::endLines() {
  static_assert(sizeof(FirstLine::goods) == kGoodsEnd - kGoodsAt && sizeof(FirstLine::name) == kNameEnd - kNameAt);
  addPending();
  rowByCode_.clear();
  const size_t base = StGRep.size(), n = firsts_.size();
  const size_t spares = std::min(n, spare_.size()), spareEnd = spare_.size();
  StGRep.resize(base + n);
  const int parts = partsFor(n);
  sys::InParts(
      parts,
      [&](int k) {
        const auto [from, to] = partRange(n, k, parts);
        if (from == to) return;
        auto line = std::make_unique<Prihod_2>();
        std::memset(line->data(), 0, Prihod_2::kSize);
        for (size_t i = from; i < to; ++i) {
          // The lines lie apart in the mapped file, the last run's rows
          // apart on the heap, and each one's name apart from it (shared
          // with its grid cell): each asked for ahead.
          if (i + 8 < to && firsts_[i + 8].line) {
            const unsigned char* ahead = firsts_[i + 8].line->data();
            __builtin_prefetch(ahead + kGoodsAt);
            __builtin_prefetch(ahead + kNameAt);
            __builtin_prefetch(ahead + kNameEnd - 1);
          }
          if (i + 16 < spares && i + 16 < to) {
            const char* r = reinterpret_cast<const char*>(spare_[spareEnd - 1 - (i + 16)].get());
            for (size_t b = 0; b < sizeof(TProfElem); b += 64) __builtin_prefetch(r + b, 1);
          }
          if (i + 8 < spares && i + 8 < to)
            if (const auto* d = spare_[spareEnd - 1 - (i + 8)]->Name.data_ptr().d) __builtin_prefetch(d, 1);
          const FirstLine& f = firsts_[i];
          if (!f.line) {
            std::memcpy(line->data() + kGoodsAt, f.goods, sizeof f.goods);
            std::memcpy(line->data() + kNameAt, f.name, sizeof f.name);
          }
          std::unique_ptr<TProfElem>& row = StGRep[base + i];
          row = i < spares ? std::move(spare_[spareEnd - 1 - i]) : std::make_unique<TProfElem>();
          makeRow(*row, f.line ? *f.line : *line, f.code);
          // Its sums were added up from nought in the lines' order, as its
          // own would have been.
          const KolSum* a = sums_.data() + (base + i) * size_t(IntCount);
          for (int c = 1; c <= IntCount; ++c) {
            row->KolR[c] += a[c - 1].kol;
            row->SumR[c] += a[c - 1].sum;
          }
        }
      },
      kPartsFrom);
  spare_.resize(spareEnd - spares);
  rowsMade_ += (long long)(n - spares);
  for (const LateAdd& l : late_) {
    TProfElem& r = *StGRep[l.row];
    r.KolR[l.n] += l.kol;
    r.SumR[l.n] += l.sum;
  }
  firsts_.clear();
  sums_.clear();
  late_.clear();
}

bool TRepProfTv::salesInParts() {
  const RecordSpan<Naklad_1> z(fileTable().nz_a.path, SpanMode::Mapped);
  RecordSpan<Prihod_2> t(fileTable().nt_a.path, SpanMode::Mapped);
  const unsigned char* const mapped = t.mapped();
  if (!z.mapped() || !mapped) return false;  // the walk through the read windows
  // The invoices that count, and where their lines lie, in the file's order.
  using Doc = DocLines;
  std::vector<Doc>& docs = docs_;
  docs.clear();
  qint64 lines = 0;
  {
    HeaderGauge gauge(progress, fileTable().nz_a.path, Naklad_1::kSize, 1, 3);
    for (qint64 i = 0, k = z.count(); i < k; ++i) {
      const Naklad_1& h = *reinterpret_cast<const Naklad_1*>(z.mapped() + i * Naklad_1::kSize);
      gauge.next();
      if (!counts(h)) continue;
      const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
      if (!(B <= d && d < E) || !invoicePasses(h)) continue;
      if (h.ep() <= h.bp()) continue;
      const qint64 from = h.bp() + 1, cnt = h.ep() - h.bp();
      // Lines past the end of their file raise where the window would.
      if (from < 0 || from + cnt > t.count()) (void)t.view(from, cnt);
      if (from < 0 || from + cnt > t.count()) return false;
      docs.push_back({reinterpret_cast<const Prihod_2*>(mapped + from * Prihod_2::kSize), cnt, intervalOf(d),
                      C.RGValRub == 0 ? static_cast<long double>(h.kurs()) : 1});
      lines += cnt;
    }
  }
  // The lines read in parts of about as many lines each: each passing
  // line's code and figures, and where it lies.
  const int parts = partsFor(size_t(lines));
  const std::vector<size_t> firstDoc = sys::CutsByWeight(docs, parts, lines, [](const Doc& d) { return d.count; });
  lineParts_.resize(size_t(parts));
  const bool bySupplier = KodPst != -1;
  sys::InParts(
      parts,
      [&](int k) {
        // Filled as a vector of the part's own: the parts' vectors lie side
        // by side, and each line's push moving a part's end there took the
        // other parts' ends away from their cores.
        std::vector<PartLine> part = std::move(lineParts_[size_t(k)]);
        part.clear();
        for (size_t i = firstDoc[size_t(k)]; i < firstDoc[size_t(k) + 1]; ++i) {
          const Doc& doc = docs[i];
          LinesInPlace(doc.lines, doc.count)
              .forEachAsking(242, 291, bySupplier ? 1214 : 0, bySupplier ? 1218 : 0, [&](const Prihod_2& t) {
                if (!linePasses(t)) return;
                const double kol = t.kol(), code = codeOf(t);
                part.push_back({code, kol, double(static_cast<long double>(kol) * t.czg() * doc.rate), &t, doc.n,
                                CodeSlots<uint32_t>::slotOf(code)});
              });
        }
        lineParts_[size_t(k)] = std::move(part);
      },
      kPartsFrom);
  // Joined in the lines' order: each code's row where its first line is,
  // each line's figures added to its row and interval as they came.
  for (const std::vector<PartLine>& part : lineParts_) {
    const size_t count = part.size();
    for (size_t j = 0; j < count; ++j) {
      if (j + 64 < count) {
        const PartLine& a = part[j + 64];
        if (a.slot != CodeSlots<uint32_t>::kNoSlot) rowByCode_.prefetchAt(a.slot);
        else index_.prefetch(realKeyBits(a.code));
      }
      // Further on, the figures of a line whose row is known, or the
      // index's slot of a code met first.
      if (j + 32 < count) {
        const PartLine& a = part[j + 32];
        if (a.slot != CodeSlots<uint32_t>::kNoSlot) {
          if (const uint32_t r = rowByCode_.at(a.slot)) {
            if (a.n >= 1 && a.n <= IntCount)
              __builtin_prefetch(&sums_[(r - 1) * size_t(IntCount) + size_t(a.n - 1)]);
          } else {
            index_.prefetch(realKeyBits(a.code));
          }
        }
      }
      const PartLine& l = part[j];
      // The mapping holds the line until the rows are made.
      const uint32_t known = rowByCode_.at(l.slot);
      const uint32_t row = known ? known - 1 : lineRow(l.code, *l.line, true);
      if (l.n >= 1 && l.n <= IntCount) {
        KolSum& a = sums_[row * size_t(IntCount) + size_t(l.n - 1)];
        a.kol += l.kol;
        a.sum += l.sum;
      } else {
        late_.push_back({row, l.n, l.kol, l.sum});
      }
    }
  }
  endLines();
  return true;
}

void TRepProfTv::WorkRFile() {
  RepCopySwitch copy;
  copy.UseCopy();
  FlatStoreLocker lock(FlatLockRead);
  // The cards' stock is read beside the invoices' walk, under the same
  // lock, and added to the rows once they are all made.
  std::optional<sys::Beside> stock;
  if (C.CBoxOst) stock.emplace(sys::Beside::orHere([this] { readStockFile(stockCards_); }, kStockThread));
  if (!salesInParts()) {
    HeaderGauge gauge(progress, fileTable().nz_a.path, Naklad_1::kSize, 1, 3);
    // One read of the window serves many invoices' lines.
    forEachDocumentInPlace<Naklad_1>(fileTable().nz_a.path, fileTable().nt_a.path, [&](const Naklad_1& h, auto lines) {
      gauge.next();
      if (!counts(h)) return;
      const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
      if (!(B <= d && d < E) || !invoicePasses(h)) return;
      const long double rate = C.RGValRub == 0 ? h.kurs() : 1;
      addLines(lines(), intervalOf(d), rate, false);
    }, LineReads::Mapped);
    endLines();
  }
  if (C.CBoxOst && C.CBoxZeroOst) AddZeroOst();
  if (stock) {
    stock->join();
    addStock(stockCards_);
  }
  // The lock stays through the price list: no station posts meanwhile.
  if (!C.PriceName.isEmpty()) AddPrice(goods::PriceSetPath(C.PriceName));
  finish();
}

void TRepProfTv::WorkRSQL() {
  if (fb::Query* z = opened(DataModReports().SelectRepNklNoBuf(B, E, KodProv, 1000, -1, KodPst, SelName, QString(),
                                                        groupBits(GrSet), groupBits(NotGrSet), true, false,
                                                        C.ListSelModel.isEmpty() ? nullptr : &C.ListSelModel, false,
                                                        false))) {
    if (progress) progress(1, 35);
    while (!z->eof()) {
      const Naklad_1 h = TDmDocs::FieldsToZagNkl(*z);
      if (invoicePasses(h)) {
        const Prihod_2 t = TDmDocs::FieldsToRecTlDadez(*z);
        const int n = intervalOf(EncodeDateSafe(h.d(), h.m(), h.g()));
        addLine(t, n, static_cast<long double>(t.kol()) * t.czg());
      }
      z->next();
    }
    z->close();
  }
  if (C.CBoxOst && C.CBoxZeroOst) AddZeroOst();
  if (C.CBoxOst) addStockSQL();
  if (!C.PriceName.isEmpty()) AddPrice(goods::PriceSetPath(C.PriceName));
  finish();
}

void TRepProfTv::WorkPFile() {
  RepCopySwitch copy;
  copy.UseCopy();
  FlatStoreLocker lock(FlatLockRead);
  {
    HeaderGauge gauge(progress, fileTable().pz_a.path, Prihod_1::kSize, 1, 3);
    forEachDocumentInPlace<Prihod_1>(fileTable().pz_a.path, fileTable().pt_a.path, [&](const Prihod_1& h, auto lines) {
      gauge.next();
      if (globals().UserRep && !operList().IsAccessR(KlientDir().RightKl(h.h()), h.h(), false)) return;
      if (!counts(h)) return;
      const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
      if (!(B <= d && d < E) || !MatchKSFilter(h.h(), sh, h_set) || !TestAccessKl(h.k_p()) ||
          !klPasses_(h.k_p()) || (KodProv != -1 && h.prov() != KodProv))
        return;
      const int n = intervalOf(d);
      const long double rate = C.RGValRub == 0 ? h.kurs() : 1;
      addLines(lines(), n, rate, true);
    });
    endLines();
  }
  if (!C.PriceName.isEmpty()) AddPrice(goods::PriceSetPath(C.PriceName));
  finish();
}

void TRepProfTv::WorkPSQL() {
  if (fb::Query* z = opened(DataModReports().SelectRepPrhNoBuf(B, E, KodProv, 1000, -1, KodPst, SelName, groupBits(GrSet),
                                                        groupBits(NotGrSet), true, false,
                                                        C.ListSelModel.isEmpty() ? nullptr : &C.ListSelModel))) {
    if (progress) progress(1, 72);
    while (!z->eof()) {
      const Prihod_1 h = TDmDocs::FieldsToZagPrh(*z);
      const bool access = !globals().UserRep || operList().IsAccessR(KlientDir().RightKl(h.h()), h.h(), false);
      if (access && MatchKSFilter(h.h(), sh, h_set) && TestAccessKl(h.k_p()) && klPasses_(h.k_p())) {
        const Prihod_2 t = TDmDocs::FieldsToRecTlDadez(*z);
        const int n = intervalOf(EncodeDateSafe(h.d(), h.m(), h.g()));
        addLine(t, n, purchase_ ? static_cast<long double>(t.kol()) * t.cz() : 0);
      }
      z->next();
    }
    z->close();
  }
  if (!C.PriceName.isEmpty()) AddPrice(goods::PriceSetPath(C.PriceName));
  finish();
}

void TRepProfTv::AddZeroOst() {
  auto take = [&](const Baz& b) {
    const int32_t s = b.s();
    if (!IsGrupRight(s) || (!GrSet.empty() && !GrSet.count(s)) || NotGrSet.count(s)) return;
    if (!SelName.isEmpty() && !b.name().contains(SelName, Qt::CaseSensitive)) return;
    if (KodPst != -1 && b.ps() != KodPst) return;
    if (rowOf(b.model())) return;
    addRow(takeRow(TProfElem::CreateNew(b)));
  };
  repStorage().RunTwin(
      [&] {
        // Record 0 of the goods base is the store's head record, no card.
        RecordSpan<Baz> baza(fileTable().baza.path, SpanMode::Read);
        for (qint64 i = 1, n = baza.count(); i < n; ++i) take(baza.at(i));
      },
      [&] {
        if (progress) progress(1, 85);
        forEachRow(DataModGoods().SelectBazaFromRep(), nullptr,
                   [&](const fb::Query& q) { take(TDmGoods::FieldsToBaz(q)); });
      });
}

void TRepProfTv::readStockFile(std::vector<CardStock>& out) const {
  out.clear();
  // Where they lie: of each card only its code, stock block and price are
  // read, and of its block the accounts asked for; read through the files'
  // windows, every byte of both files was copied first.
  RecordSpan<Baz> baza(fileTable().baza.path, SpanMode::Mapped);
  KccSpan kcc(SpanMode::Mapped);
  const bool marked = h_set != decltype(h_set){};
  const int top = std::min(int(globals().KSMax), 103);
  for (qint64 i = 1, n = baza.count(); i < n; ++i) {  // after the head record
    const Baz& b = baza.at(i);
    double q = 0;
    // A chosen account of -1 takes every account, marked ones or not.
    if (sh == -1 || !marked) {
      q = kcc.kol(sh, b.uk());
    } else {
      for (int a = 0; a <= top; ++a)
        if (inSet(h_set, a)) q += kcc.kol(a, b.uk());
    }
    if (q != 0) out.push_back({b.model(), q, b.p_c()});
  }
}

void TRepProfTv::addStock(const std::vector<CardStock>& cards) {
  // In the goods base's order, as the cards were read.
  for (const CardStock& c : cards)
    if (TProfElem* r = rowOf(c.model)) {
      r->KolOst += c.q;
      r->SumOstR += c.q * c.price;
    }
}

void TRepProfTv::addStockSQL() {
  if (progress) progress(1, 55);
  forEachRow(DataModGoods().SelectBazaFromRepWithCount(sh, h_set, true), nullptr, [&](const fb::Query& q) {
    const double kol = TDmGoods::FieldsToBazaKol(q);
    if (kol == 0) return;
    const Baz b = TDmGoods::FieldsToBaz(q);
    if (TProfElem* r = rowOf(b.model())) {
      r->KolOst += kol;
      r->SumOstR += kol * b.p_c();
    }
  });
}

void TRepProfTv::AddPrice(const QString& path) {
  if (!QFile::exists(path)) return;
  TypedFile<TPrice> f(path);
  f.open();
  const qint64 n = f.count();
  FlatIndex<uint64_t, char, SpreadHash> listed;
  listed.reserve(512);
  for (qint64 from = 0; from < n; from += 1024)
    for (const TPrice& p : f.readMany(from, std::min<qint64>(1024, n - from))) {
      listed.emplace(realKeyBits(p.NN()), 1);
      if (rowOf(p.NN())) continue;
      addRow(takeRow(TProfElem::CreateNew(p)));
    }
  f.close();
  // The rows the list leaves out are kept for the next run as well.
  size_t kept = 0;
  for (size_t i = 0; i < StGRep.size(); ++i) {
    if (!listed.find(realKeyBits(StGRep[i]->NN))) spare_.push_back(std::move(StGRep[i]));
    else if (kept++ != i) StGRep[kept - 1] = std::move(StGRep[i]);
  }
  StGRep.resize(kept);
  index_.reset();
  for (uint32_t i = 0; i < uint32_t(StGRep.size()); ++i) index_.emplace(realKeyBits(StGRep[i]->NN), i);
}

bool TRepProfTv::StGRepCompXE(const TProfElem& a, const TProfElem& b) const {
  if (C.CBGrup && a.Gr != b.Gr) return a.Gr < b.Gr;
  if (b.FlagIt) return !a.FlagIt;
  if (a.FlagIt) return false;
  return cp::toCp1251(a.Name) < cp::toCp1251(b.Name);
}

void TRepProfTv::finish() {
  if (progress) progress(-1, 0);
  // The byte order of the stored names, each encoded once into one buffer
  // (in parts at once: a name's text lies apart from its row); equal ones
  // keep the order they came in.
  using Key = NameKey;
  const size_t rows = StGRep.size();
  const int parts = partsFor(rows);
  std::vector<size_t> partAt(size_t(parts) + 1, 0);
  sys::InParts(
      parts,
      [&](int k) {
        const auto [from, to] = partRange(rows, k, parts);
        size_t total = 0;
        for (size_t i = from; i < to; ++i) total += size_t(StGRep[i]->Name.size());
        partAt[size_t(k) + 1] = total;
      },
      kPartsFrom);
  for (size_t k = 0; k < size_t(parts); ++k) partAt[k + 1] += partAt[k];
  // Both kept for the next run, as their hundreds of kilobytes were taken
  // from fresh pages at a run after the first.
  std::string& bytes = nameBytes_;
  bytes.resize(partAt.back());
  std::vector<Key>& keys = nameKeys_;
  keys.resize(rows);
  sys::InParts(
      parts,
      [&](int k) {
        const auto [from, to] = partRange(rows, k, parts);
        size_t at = partAt[size_t(k)];
        for (size_t i = from; i < to; ++i) {
          std::unique_ptr<TProfElem>& r = StGRep[i];
          const size_t len = size_t(r->Name.size());
          auto* const b = reinterpret_cast<unsigned char*>(bytes.data() + at);
          cp::toCp1251(r->Name, reinterpret_cast<char*>(b));
          keys[i] = {at, len, r->Gr, r.release()};
          at += len;
        }
      },
      kPartsFrom);
  const auto name = [&](const Key& k) { return std::string_view(bytes.data() + k.at, k.len); };
  // Counted out by the names' bytes, not compared; by groups first, the
  // names' order kept within each (both steps keep equal keys in order).
  if (!nameOrder_) nameOrder_ = std::make_unique<ByteOrderRoom>();
  std::vector<uint32_t> order = OrderByBytes(rows, [&](size_t i) { return name(keys[i]); }, nameOrder_.get());
  if (C.CBGrup) SortByKeyBits(order, [&](uint32_t i) { return uint64_t(uint32_t(keys[i].gr) ^ 0x80000000u); });
  StGRep.clear();
  for (uint32_t i : order) StGRep.emplace_back(keys[i].row);
  nameOrder_->order = std::move(order);  // the next run's order goes there
  totals();
}

void TRepProfTv::totals() {
  std::vector<double> sums(size_t(IntCount), 0), kols(size_t(IntCount), 0);
  long double ostKol = 0, ostSum = 0;
  for (size_t i = 0; i < std::min(kFiguresAhead, StGRep.size()); ++i) askRowFigures(*StGRep[i], IntCount);
  for (size_t i = 0; i < StGRep.size(); ++i) {
    const auto& r = StGRep[i];
    if (i + kFiguresAhead < StGRep.size()) askRowFigures(*StGRep[i + kFiguresAhead], IntCount);
    for (int n = 1; n <= IntCount; ++n) {
      sums[size_t(n - 1)] += r->SumR[n];
      kols[size_t(n - 1)] += C.CBKolMP ? r->KolR[n] / r->KolMP : r->KolR[n];
    }
    if (CodeT == 1) ostKol += r->KolOst, ostSum += r->SumOstR;
  }
  StGRep.push_back(takeRow(
      TProfElem::CreateIt(QStringLiteral("Итого : "), 300, sums, kols, double(ostSum), double(ostKol))));
}

namespace {
// The goods rows' stock in packs, for the totals row under a packs heading:
// its own stock sums the rows' units.
template <class Rows>
double stockInPacks(const Rows& rows) {
  double s = 0;
  for (const auto& r : rows)
    if (!r->FlagIt && r->KolMP != 0) s += r->KolOst / r->KolMP;
  return s;
}
}  // namespace

// ---- the text ----

QStringList TRepProfTv::headingLines() const {
  const TParamRec& p = ParamRec();
  const bool sales = CodeT == 1;
  QStringList out;
  out << (sales ? QStringLiteral(" Динамика продаж по товарам ") : QStringLiteral(" Динамика покупок по товарам ")) +
             QStringLiteral(" с ") + DMYToStr(uint8_t(p.db), uint8_t(p.mb), uint8_t(p.gb));
  KSSetToMemo(sh, h_set, out);
  KlSelToMemo(p.k, p.k_set, out);
  const QString kindLine = C.CBoxType >= 0 && C.CBoxType < KindNames().size()
                               ? QStringLiteral(" вид отчета : ") + KindNames()[C.CBoxType] + QLatin1Char('.')
                               : QString();
  if (sales && C.CBoxTypeOnly) {
    const QString name =
        KodProv >= 1 && KodProv <= 200 ? namedLists().ProvNames[size_t(KodProv - 1)].Name() : C.TOnlyName;
    out << codeLine(u" только документы типа ", name, KodProv);
  }
  if (!sales && !kindLine.isEmpty()) out << kindLine;
  if (C.CBoxSelGT) groupLines(out, u" только товары из групп ", GrSet);
  if (C.CBoxNotGT) groupLines(out, u" кроме товаров из групп ", NotGrSet);
  if (sales) {
    out << QStringLiteral(" менеджер ") + C.MgText;
    if (C.CBoxSelKl) out << codeLine(u" только товары поставщика ", NameKl(KodPst, false), KodPst);
    if (C.CBoxNameOnly) out << QStringLiteral(" только выбанное наименование товара ") + SelName;
  }
  // Only the database twin selects separate goods.
  repStorage().RunTwin([] {},
                       [&] {
                         if (!C.StSelModel.isEmpty()) out << QStringLiteral(" выборка по отдельным товарам ");
                       });
  if (sales) {
    if (C.CBoxSelKl2) ExcludedClientLines(out, KodDelKl);
    if (!kindLine.isEmpty()) out << kindLine;
  }
  return out;
}

QStringList TRepProfTv::textHead() {
  const bool sales = CodeT == 1, stock = sales && C.CBoxOst, mp = C.CBKolMP;
  const int W = sales ? 45 : 30;
  PrintFN = (sales ? QStringLiteral("prof_tv-") : QStringLiteral("prof_tvp-")) + ComponentName + QStringLiteral(".txt");
  QStringList out;
  out << LogStampOperator(Start) << QString();
  out << headingLines();
  out << QString();
  QString h1 = QStringLiteral("  NN  ") + right(W, QStringLiteral("Наименование      "));
  QString h2 = QString(W + 6, QLatin1Char(' '));
  for (int n = 1; n <= IntCount; ++n) {
    h1 += right(9, mp ? QStringLiteral("Кол.МП") : QStringLiteral("Кол-во"));
    if (C.CBSum) h1 += right(11, QStringLiteral("Сумма"));
    h2 += C.CBSum ? right(20, GetNameInt(n, 19)) : right(9, GetNameInt(n, 8));
  }
  if (stock) {
    h1 += right(9, mp ? QStringLiteral("Ост.МП") : QStringLiteral("Ост."));
    if (C.CBSum) h1 += right(11, QStringLiteral("Ост.сумма"));
  }
  out << h1 << h2 << QString();
  return out;
}

namespace {
// A figure the grid's quantity cell and the print write alike, blanks to
// nine and its digits: a whole one, not nought.
bool wholeAlike(double v) {
  const double a = std::fabs(v);
  return v != 0 && a < 1e15 && a == static_cast<double>(static_cast<int64_t>(a));
}
}  // namespace

namespace {
// The units fixedUnits(out, v, width, decimals(v)) writes, copied from the
// memo's where it holds v's, else made and kept there. The line being built
// has room past any figure for a whole slot's units: copied whole, the copy
// is a few moves, not a call.
template <class Memo, class Decimals>
[[gnu::always_inline]] inline char16_t* figureUnits(Memo& memo, char16_t* out, double v, int width,
                                                    Decimals&& decimals) {
  const typename Memo::Key k = Memo::keyOf(v);
  auto& slot = memo.slotOf(k);
  if (Memo::holds(slot, k)) {
    std::memcpy(out, slot.u, sizeof slot.u);
    return out + slot.len;
  }
  char16_t* const end = fixedUnits(out, v, width, decimals(v));
  memo.keep(slot, k, QStringView(out, end - out));
  return end;
}
}  // namespace

long long TRepProfTv::FiguresMade() const {
  long long made = 0;
  for (const auto& f : figureUnits_) made += f->kol.made() + f->sum.made();
  return made;
}

void TRepProfTv::textRows(QStringList& out, size_t from, size_t to, RepCellTexts& texts, PrintFigures& figures,
                          QString* cells, size_t cols) const {
  const bool sales = CodeT == 1, stock = sales && C.CBoxOst, mp = C.CBKolMP;
  const int W = sales ? 45 : 30;
  // Where the grid shows the quantities the print shows, a goods row's
  // whole figures (most of them) are the print's own units, not made twice.
  const bool sameKol = cells && (view == ViewKol ? !mp : view == ViewKolMP && mp);
  struct Span {
    qsizetype at = 0, len = 0;  // len 0: the cell made on its own
  };
  std::vector<Span> spans(cols);
  long long alone = 0;
  out.reserve(out.size() + qsizetype(to - from) * 2 + 2);
  // Each row is built in units on the part's stack and given a text in the
  // report's kept blocks: tens of thousands of rows of a few dozen numbers
  // each, which the heap gave fresh pages for at every run. (The kept
  // threads keep their stacks; a buffer of the heap taken at each run came
  // from fresh pages where the heap had meanwhile given its room away.)
  constexpr size_t kLineUnits = 45 + 16 + size_t(TProfElem::kPeriods + 1) * 2 * (11 + 400);
  char16_t lineUnits[kLineUnits];
  const size_t lineSize = size_t(W + 16) + size_t(IntCount + 1) * 2 * (11 + 400);
  // The periods' kinds count at most kPeriods; a longer line would run past the room.
  if (W > 45 || IntCount > TProfElem::kPeriods) throw std::logic_error("more periods than a print line holds");
  const std::span<char16_t> line(lineUnits, lineSize);
  // The rows' figures and names asked for ahead, as the totals do: a row's
  // name lies apart from it, its place known once the row has come.
  for (size_t i = from; i < std::min(from + kFiguresAhead, to); ++i) askRowFigures(*StGRep[i], IntCount);
  for (size_t i = from; i < to; ++i) {
    const TProfElem& r = *StGRep[i];
    if (i + kFiguresAhead < to) askRowFigures(*StGRep[i + kFiguresAhead], IntCount);
    if (i + 2 < to) __builtin_prefetch(StGRep[i + 2]->Name.constData());
    char16_t* p = line.data();
    if (r.FlagIt) {
      out << QString();
      p = std::fill_n(p, 6, u' ');
    } else {
      p = intUnits(p, (long long)(i + 1), 5);
      if (sameKol) {
        const char16_t* d = line.data();
        while (*d == u' ') ++d;
        spans[0] = {d - line.data(), p - d};
      }
      *p++ = u'.';
    }
    // The name cut or filled with "_" to W.
    const qsizetype nameLen = std::min<qsizetype>(r.Name.size(), W);
    p = std::copy_n(reinterpret_cast<const char16_t*>(r.Name.utf16()), nameLen, p);
    p = std::fill_n(p, W - nameLen, u'_');
    const bool goods = sameKol && !r.FlagIt && r.Gr != 300;
    auto kol = [&](double v, size_t col) {
      char16_t* const q = p;
      p = figureUnits(figures.kol, p, v, 9, [](double x) { return KolDigits2(x); });
      if (goods && col < cols) spans[col] = wholeAlike(v) ? Span{q - line.data(), p - q} : Span{};
    };
    auto sum = [&](double v) { p = figureUnits(figures.sum, p, v, 11, [](double) { return 1; }); };
    for (int n = 1; n <= IntCount; ++n) {
      kol(mp ? r.KolR[n] / r.KolMP : r.KolR[n], size_t(n) + 1);
      if (C.CBSum) sum(r.SumR[n]);
    }
    if (stock) {
      kol(mp ? (r.FlagIt ? stockInPacks(StGRep) : r.KolOst / r.KolMP) : r.KolOst, size_t(IntCount) + 2);
      if (C.CBSum) sum(r.SumOstR);
    }
    out << texts.text(QStringView(line.data(), p - line.data()));
    if (cells) {
      QString* c = cells + (i + 1) * cols;
      for (size_t k = 0; k < cols; ++k) {
        if (goods && k != 1 && spans[k].len) {
          c[k] = texts.text(QStringView(line.data() + spans[k].at, spans[k].len));
        } else {
          c[k] = cellText(int(i), int(k), &texts);
          if (k >= 2 && !c[k].isNull()) ++alone;
        }
      }
    }
    if (C.CBGrup && i + 1 < StGRep.size() && StGRep[i + 1]->Gr != r.Gr) out << QString();
  }
  gridAlone_.fetch_add(alone, std::memory_order_relaxed);
}


namespace {
// The last run's lines (lastCount of them at last, where there are) and the
// grid's cells of rows 1 .. n let go in parts, all of them before any part
// writes a new text, so that the blocks they held serve the new ones: a part
// that began writing while another still held its old texts passed over
// their blocks and took fresh ones, fresh pages on the next run (and more of
// them on a busy machine, where the parts begin further apart).
void letGoInParts(int parts, QString* last, size_t lastCount, QString* cells, size_t cols, size_t n) {
  sys::InParts(
      parts,
      [&](int k) {
        if (last) {
          const auto [i, e] = partRange(lastCount, k, parts);
          RepLetGoTexts(last + i, e - i);
        }
        const auto [from, to] = partRange(n, k, parts);
        RepLetGoTexts(cells + (from + 1) * cols, (to - from) * cols);
      },
      kPartsFrom);
}
}  // namespace

void TRepProfTv::blocksFor(int parts) {
  while (cellBlocks_.size() < size_t(parts)) cellBlocks_.push_back(std::make_unique<RepCellBlocks>());
  while (figureUnits_.size() < size_t(parts)) figureUnits_.push_back(std::make_unique<PrintFigures>());
}

long long TRepProfTv::CellBlocksMade() const {
  long long made = 0;
  for (const auto& b : cellBlocks_) made += b->made();
  return made;
}

int TRepProfTv::partsFor(size_t rows) const {
  if (Parts > 0) return Parts;
  if (rows < 4096) return 1;
  return sys::partsOnCores(kMostParts);
}

void TRepProfTv::textAndGrid() {
  // The last run's lines go in the parts below, and their table holds the
  // new lines.
  QStringList out = std::move(Text);
  QString* const last = out.isDetached() ? out.data() : nullptr;
  const size_t lastCount = last ? size_t(out.size()) : 0;
  const QStringList head = textHead();
  const size_t n = StGRep.size();
  const int parts = partsFor(n);
  QString* const cells = gridHead();
  const size_t cols = size_t(StGrid.cols);
  // Each part's list of lines, kept for the next run: made anew, its
  // hundreds of kilobytes came from fresh pages at a run after the first.
  std::vector<QStringList>& lines = partLines_;
  lines.resize(static_cast<size_t>(parts));
  // The file's bytes, each part's in a block kept for the next run, the
  // head's in the first part's and the tail's in the last's: each block is
  // written as it is, and a small one would have been buffered in a block
  // the heap gives anew at every run.
  std::vector<QByteArray>& bytes = textBytes_;
  bytes.resize(size_t(parts));
  for (QByteArray& b : bytes) b.resize(0);
  AppendTextLines(head, bytes.front());
  letGoInParts(parts, last, lastCount, cells, cols, n);
  blocksFor(parts);
  // The file is written a part's block at a time as the parts are done, in
  // their order, on the calling thread while the parts after it are still
  // made. What the writing raises is raised once the text is whole, as
  // where the file was written after it.
  const QStringList tail{QString(), QString()};
  std::optional<SavedText> file;
  std::exception_ptr writeError;
  sys::InPiecesInOrder(
      parts, size_t(parts),
      [&](int, size_t piece) {
        const int k = int(piece);
        const auto [from, to] = partRange(n, k, parts);
        RepCellTexts texts(cellBlocks_[size_t(k)].get());
        // The part's lines are a list of its own until they are done: the
        // parts' lists lie side by side, and each line added there took the
        // other parts' lists away from their cores.
        QStringList mine = std::move(lines[size_t(k)]);
        mine.clear();  // the elements its lines were moved out of
        PrintFigures& figures = *figureUnits_[size_t(k)];
        figures.kol.forget(), figures.sum.forget();
        textRows(mine, from, to, texts, figures, cells, cols);
        AppendTextLines(mine, bytes[size_t(k)]);
        lines[size_t(k)] = std::move(mine);
      },
      [&](size_t piece) {
        if (writeError) return;
        try {
          if (!file) file.emplace(globals().DirTemp + QLatin1Char('/') + PrintFN);
          QByteArray& b = bytes[piece];
          if (piece + 1 == bytes.size()) AppendTextLines(tail, b);
          if (!b.isEmpty()) file->write(b.constData(), b.size());
        } catch (...) {
          writeError = std::current_exception();
        }
      },
      kPartsFrom);
  out.clear();
  out.reserve(head.size() + qsizetype(n) + 4);
  out += head;
  for (QStringList& l : lines) out += std::move(l);
  out += tail;
  Text = std::move(out);
  if (writeError) std::rethrow_exception(writeError);
  file->commit();
}

// ---- the grid ----

double TRepProfTv::ItogKolR(int n) const {
  double s = 0;
  for (const auto& r : StGRep)
    if (r->Gr != 300) s += r->KolR[n];
  return s;
}

double TRepProfTv::ItogMPKolR(int n) const {
  double s = 0;
  for (const auto& r : StGRep)
    if (r->Gr != 300 && r->KolMP != 0) s += r->KolR[n] / r->KolMP;
  return s;
}

QString TRepProfTv::StGRepAsStringXE(int row, int col) const { return cellText(row, col, nullptr); }

namespace {
// A quantity or a sum of a cell: with cells, its text from their shared
// blocks (the grid's tens of thousands of cells), else a text of its own.
QString kolCell(RepCellTexts* cells, double v) {
  if (cells) {
    char16_t b[160];
    const int n = KolZeroInto(b, 9, 2, u"- ", v);
    if (n >= 0) return cells->text(QStringView(b, n));
  }
  return FmtKolZero(9, 2, QStringLiteral("- "), v);
}
QString sumCell(RepCellTexts* cells, double v) {
  if (cells) {
    char16_t b[160];
    const int n = NumDashInto(b, 12, 2, v);
    if (n >= 0) return cells->text(QStringView(b, n));
  }
  return FmtNumDash(12, 2, v);
}
}  // namespace

QString TRepProfTv::cellText(int row, int col, RepCellTexts* cells) const {
  if (row < 0 || row >= int(StGRep.size())) return QString();
  const TProfElem& r = *StGRep[size_t(row)];
  if (col == 0) {
    if (!cells) return QString::number(row + 1);
    char b[16];
    char16_t u[16];
    const int k = int(std::to_chars(b, b + sizeof b, row + 1).ptr - b);
    for (int i = 0; i < k; ++i) u[i] = char16_t(b[i]);
    return cells->text(QStringView(u, k));
  }
  if (col == 1) {
    // The row's own name where the trim takes nothing off (as it mostly
    // does), without the trim's copies of every name.
    QStringView v(r.Name);
    if (v.size() <= 255) {
      while (!v.empty() && v.back().unicode() <= 32) v.chop(1);
      while (!v.empty() && (v.back() == QLatin1Char(' ') || v.back() == QLatin1Char('_'))) v.chop(1);
      // The grid's cell holds a copy in its part's blocks, not the row's own
      // name: shared, the name could not be written over at the next run.
      if (v.size() == r.Name.size()) return cells && !r.Name.isNull() ? cells->text(v) : r.Name;
    }
    return TrimStrMode(r.Name, 5);
  }
  const bool total = r.Gr == 300;
  const int stockCol = CodeT == 1 && C.CBoxOst ? IntCount + 2 : -1;
  if (col == stockCol) {
    switch (view) {
      case ViewKol: return r.KolOst == 0 ? QString() : kolCell(cells, r.KolOst);
      case ViewKolMP: {
        const double q = total ? stockInPacks(StGRep) : r.KolOst / r.KolMP;
        return q == 0 ? QString() : kolCell(cells, q);
      }
      case ViewSum: return sumCell(cells, r.SumOstR);
    }
  }
  const int n = col - 1;
  if (n < 1 || n > IntCount || n > TProfElem::kPeriods) return QString();
  switch (view) {
    case ViewKol:
      if (total) return kolCell(cells, cells ? gridTotals_[size_t(n)] : ItogKolR(n));
      return r.KolR[n] == 0 ? QString() : kolCell(cells, r.KolR[n]);
    case ViewKolMP:
      if (total) return kolCell(cells, cells ? gridTotals_[size_t(n)] : ItogMPKolR(n));
      return r.KolR[n] == 0 ? QString() : kolCell(cells, r.KolR[n] / r.KolMP);
    case ViewSum: return sumCell(cells, r.SumR[n]);
  }
  return QString();
}

bool TRepProfTv::IsRedRow(int row) const {
  return row >= 0 && row < int(StGRep.size()) && StGRep[size_t(row)]->FlagIt;
}

QString* TRepProfTv::gridHead() {
  const int rows = int(StGRep.size());
  const bool stock = CodeT == 1 && C.CBoxOst;
  const int cols = IntCount + 2 + (stock ? 1 : 0);
  // The last run's table holds the new cells; the old ones of its rows are
  // let go in parts before the new are written.
  StGrid.remakeUncleared(rows + 1, cols);
  StGrid.fixedRows = 1;
  StGrid.fixedCols = 1;
  StGrid.cell(0, 0) = QStringLiteral("NN");
  StGrid.cell(1, 0) = QStringLiteral("Наименование");
  for (int c = 2; c < cols; ++c) StGrid.cell(c, 0) = GetNameInt(c - 1, 0);
  if (stock) StGrid.cell(cols - 1, 0) = QStringLiteral("Ост.");
  StGrid.widthsPx = {50, 200};
  for (int c = 2; c < cols; ++c) StGrid.widthsPx.push_back(70);
  // The totals row's quantities, all intervals in one walk over the rows
  // (each added up in the rows' order, as ItogKolR and ItogMPKolR add it),
  // not a walk for each of its cells.
  gridTotals_.assign(size_t(IntCount) + 1, 0);
  if (view != ViewSum) {
    const size_t count = StGRep.size();
    for (size_t i = 0; i < std::min(kFiguresAhead, count); ++i) askRowFigures(*StGRep[i], IntCount);
    for (size_t i = 0; i < count; ++i) {
      if (i + kFiguresAhead < count) askRowFigures(*StGRep[i + kFiguresAhead], IntCount);
      const TProfElem& r = *StGRep[i];
      if (r.Gr == 300 || (view == ViewKolMP && r.KolMP == 0)) continue;
      for (int n = 1; n <= IntCount && n <= TProfElem::kPeriods; ++n)
        gridTotals_[size_t(n)] += view == ViewKolMP ? r.KolR[n] / r.KolMP : r.KolR[n];
    }
  }
  return StGrid.texts.data();
}

void TRepProfTv::gridRows(QString* cells, size_t cols, size_t from, size_t to, RepCellTexts& texts) const {
  QString* c = cells + (from + 1) * cols;
  for (size_t r = from; r < to; ++r)
    for (size_t k = 0; k < cols; ++k) *c++ = cellText(int(r), int(k), &texts);
}

void TRepProfTv::VideoGrid() {
  const size_t n = StGRep.size();
  const int parts = partsFor(n);
  QString* const cells = gridHead();
  const size_t cols = size_t(StGrid.cols);
  letGoInParts(parts, nullptr, 0, cells, cols, n);
  blocksFor(parts);
  sys::InParts(
      parts,
      [&](int k) {
        const auto [from, to] = partRange(n, k, parts);
        RepCellTexts texts(cellBlocks_[size_t(k)].get());
        gridRows(cells, cols, from, to, texts);
      },
      kPartsFrom);
}

// ---- the chart ----

std::vector<double> TRepProfTv::chartValues(const TProfElem& r) const {
  std::vector<double> v;
  for (int n = 1; n <= IntCount; ++n) v.push_back(view == ViewKol ? r.KolR[n] : r.SumR[n]);
  return v;
}

void TRepProfTv::InChart() {
  if (StGRep.empty()) return;
  CurRow = std::clamp(CurRow, 0, int(StGRep.size()) - 1);
  const TProfElem& r = *StGRep[size_t(CurRow)];
  const std::vector<double> v = chartValues(r);
  Chart.clear(kBars);
  for (size_t i = 0; i < v.size(); ++i) {
    const bool fall = i >= 1 && v[i - 1] > v[i];
    Chart.addPoint(kBars, v[i], QString::number(i + 1), fall ? chart::kRed : chart::kGreen);
  }
  WorkLine(v);
  Chart.setTitle(r.Name);
}

void TRepProfTv::WorkLine(const std::vector<double>& v) {
  // No line of an earlier row stays behind.
  Chart.clear(kRise);
  Chart.clear(kFall);
  if (IntCount <= 1) return;
  const chart::Trend t = chart::leastSquares(v, 1);
  Chart.addTrendLine(t.slope >= 0 ? kRise : kFall, t, IntCount);
}

void TRepProfTv::ButPrevClick() {
  if (CurRow > 0) --CurRow;
  InChart();
}

void TRepProfTv::ButNextClick() {
  if (CurRow + 1 < int(StGRep.size())) ++CurRow;
  InChart();
}

}  // namespace lmw::reports
