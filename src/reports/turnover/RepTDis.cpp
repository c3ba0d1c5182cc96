#include "reports/turnover/RepTDis.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

#include "base/ByteOrder.h"
#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/Packs.h"
#include "base/SmallProcs.h"
#include "base/text/StrUtils.h"
#include "clients/KlientLookups.h"
#include "common/GoodsNames.h"
#include "common/office/ReportFrame.h"
#include "common/Signals.h"
#include "common/Utilities.h"
#include "common/text/TextKeyMap.h"
#include "db/dm/Docs.h"
#include "db/dm/Goods.h"
#include "db/dm/Journals.h"
#include "db/dm/Reports.h"
#include "db/docs/KeptHeadLines.h"
#include "model/clients/KlientLookup.h"
#include "model/RowHelpers.h"
#include "platform/fb/Query.h"
#include "platform/fs/MappedFile.h"
#include "platform/sys/Clock.h"
#include "reports/framework/AmountTexts.h"
#include "reports/framework/WriteBeside.h"
#include "reports/turnover/TurnoverStorage.h"
#include "store/DocumentWalk.h"
#include "store/records/RecordSpan.h"
#include "store/FileTable.h"
#include "store/lock/FlatStoreLock.h"
#include "store/TypedFile.h"

namespace lmw::reports {

namespace {

// Asks for the cache lines of [from, to), to be written.
void askFor(const double* from, const double* to) {
  const auto* p = reinterpret_cast<const char*>(from);
  const auto* e = reinterpret_cast<const char*>(to);
  for (; p < e; p += 64) __builtin_prefetch(p, 1);
  __builtin_prefetch(e - 1, 1);
}

// A zero quantity leaves the sum as it is: most accounts hold none.
void repTDisAdd(double& f, long double v) {
  if (v != 0) f = R48(f + v);
}

// Stock figures repeat a great deal: each text is made once per run.
class KolTexts {
 public:
  explicit KolTexts(int w) : w_(w) {}
  const QString& operator()(double x) {
    return memo_.of(x, [this](double v) { return FmtKolZero(w_, 3, QStringLiteral("- "), v); });
  }

 private:
  int w_;
  AmountTexts<QString> memo_;
};

std::atomic<long long> g_stockRecordsLooked{0};

fb::Query* opened(fb::Query* q) {
  try {
    if (q && !q->isOpen()) q->open();
  } catch (...) {
    return nullptr;
  }
  return q;
}

}  // namespace

QByteArray TRepTDisRun::Key(const TRepDistrib& r) const {
  std::string k;
  appendKey(r, k);
  return QByteArray(k.data(), qsizetype(k.size()));
}

void TRepTDisRun::appendKey(const TRepDistrib& r, std::string& out) const {
  char digits[16];
  auto three = [&](int32_t v) {  // at least three digits, zeros in front
    const int n = int(std::to_chars(digits, digits + sizeof digits, v).ptr - digits);
    if (n < 3) out.append(size_t(3 - n), '0');
    out.append(digits, size_t(n));
  };
  if (CBoxSek) three(r.Sek);
  if (CBoxGrup) three(r.Gr);
  const size_t at = out.size();
  out.resize(at + size_t(r.Name.size()));
  cp::toCp1251(QStringView(r.Name), out.data() + at);
}

double TRepTDisRun::SumSelSh(const TRepDistrib& r) const {
  long double s = 0;
  for (const auto& [a, text] : ArrayIN)
    if (a >= 0 && a <= 101) s += r.K[size_t(a)];
  return double(s);
}

bool TRepTDisRun::passes(const Baz& b) const {
  if (!GrSet.empty() && !GrSet.count(b.s())) return false;
  if (selSek_ != -1 && b.sek() != selSek_) return false;
  if (!name_.isEmpty() && !b.name().toUpper().contains(name_)) return false;
  return true;
}

namespace {

// The code map's key of a goods code; a code outside the 32-bit range (or
// no number) shares one slot, where the full key tells the rows apart.
int32_t codeSlot(double nn) {
  const double t = std::trunc(nn);
  return t >= double(std::numeric_limits<int32_t>::min()) && t <= double(std::numeric_limits<int32_t>::max())
             ? int32_t(t)
             : std::numeric_limits<int32_t>::min();
}

}  // namespace

TRepDistrib* TRepTDisRun::findRow(const RowKey& k) const {
  for (int i = latestOfCode_.get(codeSlot(k.nn)); i >= 0; i = indexed_[size_t(i)].next)
    if (indexed_[size_t(i)].key == k) return indexed_[size_t(i)].row;
  return nullptr;
}

void TRepTDisRun::indexRow(const RowKey& k, TRepDistrib* r) {
  int& latest = latestOfCode_.slot(codeSlot(k.nn));
  indexed_.push_back({k, r, latest});
  latest = int(indexed_.size()) - 1;
}

TRepDistrib& TRepTDisRun::row(const Baz& b, int32_t size, bool sizeName) {
  // Rows are indexed by their key: a batch finds the first row made for it.
  const RowKey k = key(b.model(), b.sek(), size);
  if (TRepDistrib* found = findRow(k)) return *found;
  const QString name = (sizeName ? TovNameOfBaz(b) : b.name()).left(80);
  auto r = std::make_unique<TRepDistrib>(TRepDistrib::Create(b.model(), b.mip(), name, b.s(), size, b.sek()));
  TRepDistrib* p = r.get();
  indexRow(k, p);
  // Appended with its order key; sortRows puts the rows in order once the
  // stock is read (inserting each in place would move the rows each time).
  appendKey(*r, keyBytes_);
  keyEnds_.push_back(keyBytes_.size());
  StGRep.push_back(std::move(r));
  return *p;
}

bool TRepTDisRun::movesBetweenPlaces(int32_t hi, int32_t hp) const {
  if (hi < 0 || hi > 100 || hp < 0 || hp > 100) return false;
  return ShName[size_t(hi)] != ShName[size_t(hp)];
}

void TRepTDisRun::transferLine(const Vdok_1& h, const Prihod_2& t, TDateTime d) {
  TRepDistrib* r = findRow(key(t.nn(), t.sek_n(), 0));
  if (!r) return;
  double& e = r->D[size_t(h.hp())];
  if (e == 0 || e > d) e = d;
}

void TRepTDisRun::readTransfers(const QString& z, const QString& t, bool mapped) {
  // Of each line only its code and section are looked at: the lines are
  // seen where they lie, not copied out first.
  forEachDocumentView<Vdok_1>(z, t, [&](const Vdok_1& h, auto lines) {
    if (h.n() < 1 || !h.f1() || !h.f2() || !movesBetweenPlaces(h.hi(), h.hp())) return;
    const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
    for (const Prihod_2& l : lines()) transferLine(h, l, d);
  }, mapped ? SpanMode::Mapped : SpanMode::Read);
}

void TRepTDisRun::Work() {
  bool ok = false;
  const int s = EdSelSek.trimmed().toInt(&ok);
  selSek_ = ok ? s : -1;
  name_ = EdName.trimmed().toUpper();
  StGRep.clear();
  clearIndex();
  clearKeys();
  turnoverStorage().Run(*this);
  Prune();
  if (CBoxName) JoinByName();
  LoadRatings();
  Print();
  VideoGrid();
  StGRep.clear();
  clearIndex();
}

long long TRepTDisRun::stockRecordsLookedAt() { return g_stockRecordsLooked.load(std::memory_order_relaxed); }

void TRepTDisRun::WorkFile() {
  FlatStoreLocker lock(FlatLockRead);
  struct Hide {
    const std::function<void(int, int)>& f;
    ~Hide() {
      if (f) f(-1, 0);
    }
  } hide{progress};
  const int ks = globals().KSMax;
  const int last = std::min(ks, 101);
  // Only the ticked accounts' figures are ever shown, summed or compared
  // (the full total aside, which takes every account): the others' stock
  // records are left unread. Kept as runs of adjacent accounts, for the
  // prefetch.
  std::vector<std::pair<int, int>> runs;  // [first, last] accounts
  long long perCard = 0, looked = 0;
  {
    std::array<bool, 102> want{};
    for (int a = 0; a <= last; ++a) want[size_t(a)] = CBoxFullOst;
    for (const auto& [a, text] : ArrayIN)
      if (a >= 0 && a <= last) want[size_t(a)] = true;
    for (int a = 0; a <= last; ++a) {
      if (!want[size_t(a)]) continue;
      if (!runs.empty() && runs.back().second == a - 1)
        runs.back().second = a;
      else
        runs.emplace_back(a, a);
      ++perCard;
    }
  }
  // The cards and their stock blocks looked at where they lie: a scan of the
  // mappings reads only the fields it needs, where a copy out of the files
  // would bring in every byte. Not mapped (a network share), the cards are
  // read a chunk at a time and the stock blocks a few cards' at once, which
  // then stay in the core's own cache for the scan.
  const std::shared_ptr<const fs::MappedFile> cardsMap = fs::mapKept(fileTable().baza.path);
  TypedFile<Baz> baza(fileTable().baza.path);
  if (!cardsMap) baza.open();
  RecordSpan<Kcc> kccMap(fileTable().b_kcc, SpanMode::Mapped);
  const bool mapped = kccMap.mapped() != nullptr;
  TypedFile<Kcc> kcc(fileTable().b_kcc.path);
  if (!mapped) kcc.open();
  const qint64 n = cardsMap ? qint64(cardsMap->size()) / Baz::kSize : baza.count();
  const qint64 kccCount = mapped ? kccMap.count() : kcc.count();
  std::vector<Baz> copied;
  std::vector<Kcc> span;  // reused: a fresh block per chunk would cost its pages each time
  constexpr qint64 kCardsAtOnce = 128;
  static_assert(kWalkChunk % kCardsAtOnce == 0);
  // How far ahead the card fields and the stock records are asked for.
  constexpr qint64 kCardsAhead = 16, kStockAhead = 8;
  for (qint64 from = 1; from < n; from += kCardsAtOnce) {
    if (progress && (from - 1) % kWalkChunk == 0) progress(1, int(from * 100 / n));
    const qint64 count = std::min<qint64>(kCardsAtOnce, n - from);
    const Baz* cards = nullptr;
    if (cardsMap) {
      cards = reinterpret_cast<const Baz*>(cardsMap->data() + from * Baz::kSize);
    } else {
      // Straight into the kept buffers: through the read-ahead window each
      // byte would be copied twice.
      copied.resize(size_t(count));
      baza.file().readDirect(from, count, copied.data());
      cards = copied.data();
    }
    // The stock blocks of a chunk of cards mostly lie one after another:
    // read them at once when they do.
    qint64 lo = std::numeric_limits<qint64>::max(), hi = 0;
    if (!mapped)
      for (qint64 i = 0; i < count; ++i)
        lo = std::min<qint64>(lo, cards[i].uk()), hi = std::max<qint64>(hi, qint64(cards[i].uk()) + ks + 1);
    const bool together = !mapped && count > 0 && lo >= 0 && hi - lo <= count * (ks + 1) * 2 && hi <= kccCount;
    if (together) {
      if (span.size() < size_t(hi - lo)) span.resize(size_t(hi - lo));
      kcc.file().readDirect(lo, hi - lo, span.data());
    }
    for (qint64 i = 0; i < count; ++i) {
      const Baz& b = cards[i];
      if (cardsMap) {
        // Asked ahead: the fields of a card, and the taken records of the
        // card whose fields were asked for before (an ask past the end of
        // a mapping touches nothing).
        prefetchFields(&b, kCardsAhead, 0, 38);
        prefetchFields(&b, kCardsAhead, 280, 281);
        prefetchFields(&b, kCardsAhead, 349, 350);
        if (CBoxSize) prefetchFields(&b, kCardsAhead, 559, 563);
        if (from + i + kStockAhead < n && mapped) {
          const qint64 uk = cards[i + kStockAhead].uk();
          if (uk >= 0 && uk + ks + 1 <= kccCount)
            for (const auto& [a0, a1] : runs)
              prefetchFields(reinterpret_cast<const Kcc*>(kccMap.mapped()) + uk + a0, 0, 0,
                             (a1 - a0 + 1) * Kcc::kSize);
          // And the sums its goods row already has, which lie anywhere in
          // the heap: most cards add to a row made before.
          const Baz& ahead = cards[i + kStockAhead];
          if (const TRepDistrib* r = findRow(key(ahead.model(), ahead.sek(), 0)))
            for (const auto& [a0, a1] : runs) askFor(&r->K[size_t(a0)], &r->K[size_t(a1)] + 1);
        }
      }
      if (!passes(b)) continue;
      std::vector<Kcc> own;
      const Kcc* block = nullptr;
      if (together) {
        block = span.data() + (b.uk() - lo);
      } else if (mapped) {
        // A block past the file's end is read, and raises, as unmapped.
        block = reinterpret_cast<const Kcc*>(kccMap.view(b.uk(), ks + 1));
      } else {
        own = kcc.readMany(b.uk(), ks + 1);
        block = own.data();
      }
      // The goods row, and the size row of a batch with a size (a batch
      // without one is counted in the goods row only; a size row of code 0
      // would be the goods row itself and count it twice), made first so
      // that each account's figure goes straight into them.
      TRepDistrib& r = row(b, 0, false);
      TRepDistrib* const z = CBoxSize && b.size_code() != 0 ? &row(b, b.size_code(), true) : nullptr;
      // Most cards have no stock (nor a reserve) on most accounts, and a
      // 6-byte real is zero exactly when its exponent byte is: those are
      // skipped unread. A row's sums never hold -0, so a zero added changes
      // nothing. The batches' quantities are 6-byte reals: their sums stay
      // exact in a double.
      looked += perCard;
      for (const auto& [a0, a1] : runs)
        for (int a = a0; a <= a1; ++a) {
          const unsigned char* k = block[a].data();
          if (k[0] == 0 && (!CBoxRez || k[24] == 0)) continue;
          long double v = block[a].kol();
          if (CBoxRez) v -= block[a].r_kol();
          const double q = double(v);
          r.K[size_t(a)] += q;
          if (z) z->K[size_t(a)] += q;
        }
      if (b.mip() != 0) r.Mip = b.mip();
      r.Gr = b.s();
      if (z) {
        if (b.mip() != 0) z->Mip = b.mip();
        z->Gr = b.s();
      }
    }
  }
  if (!cardsMap) baza.close();
  if (!mapped) kcc.close();
  g_stockRecordsLooked.fetch_add(looked, std::memory_order_relaxed);
  sortRows();
  if (!CBoxDat) return;
  if (progress) progress(2, 0);
  readTransfers(fileTable().vz_a.path, fileTable().vt_a.path, true);
  const QDir arh(globals().DirBase + QStringLiteral("/vd_arhiv"));
  for (const QString& sub : arh.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    const QString z = arh.filePath(sub + QStringLiteral("/vz_a.dat")), t = arh.filePath(sub + QStringLiteral("/vt_a.dat"));
    // Through the read window: a mapping of each archive would push the
    // stock file's out of the few kept.
    if (QFile::exists(z) && QFile::exists(t)) readTransfers(z, t, false);
  }
}

void TRepTDisRun::WorkSQL() {
  TDmGoods& dm = DataModGoods();
  if (progress) progress(0, 10);
  const int ks = std::min<int>(globals().KSMax, 100);
  try {
    if (fb::Query* q = opened(dm.SelectBazaFromRep())) {
      while (!q->eof()) {
        const Baz b = TDmGoods::FieldsToBaz(*q);
        const int32_t id = TDmGoods::FieldsToBazaID(*q);
        q->next();
        if (!passes(b)) continue;
        std::vector<double> kol(101, 0.0);  // accounts 0..100
        dm.GetBazaKol(id, kol);
        auto fill = [&](TRepDistrib& r) {
          for (int a = 0; a <= ks && a < int(kol.size()); ++a) repTDisAdd(r.K[size_t(a)], kol[size_t(a)]);
          if (b.mip() != 0) r.Mip = b.mip();
          r.Gr = b.s();
        };
        fill(row(b, 0, false));
        if (CBoxSize && b.size_code() != 0) fill(row(b, b.size_code(), true));
      }
      q->close();
    }
  } catch (const std::exception&) {
  }
  sortRows();
  // The first row in order of each code among the goods rows.
  std::unordered_map<int64_t, TRepDistrib*> firstOf;
  for (auto& r : StGRep)
    if (r->SizeCode == 0) firstOf.emplace(int64_t(std::trunc(r->NN)), r.get());
  auto earliest = [&](int64_t nn, int32_t hp, TDateTime d) {
    auto it = firstOf.find(nn);
    if (it == firstOf.end() || hp < 0 || hp > 101) return;
    double& e = it->second->D[size_t(hp)];
    if (e == 0 || e > d) e = d;
  };
  if (CBoxDat) {
    if (progress) progress(0, 40);
    try {
      // The transfers between two places, then all their lines in one
      // statement of the same transaction, not one a transfer: the earliest
      // date is the same in any order. Two places are two accounts.
      TDmReports& dm = DataModReports();
      static const TlColumnSet kCodes = {"NN"};
      forEachKeptHeadLine<std::pair<int32_t, TDateTime>>(
          dm.SelectRepVnkAllNoBuf(), QStringLiteral("VZ_ID"),
          [&](const fb::Query& z) -> std::optional<std::pair<int32_t, TDateTime>> {
            const Vdok_1 h = TDmDocs::FieldsToZagVnk(z);
            if (h.n() < 1 || !h.f1() || !h.f2() || !movesBetweenPlaces(h.hi(), h.hp())) return std::nullopt;
            return std::pair{h.hp(), EncodeDateSafe(h.d(), h.m(), h.g())};
          },
          kCodes, [&](fb::Transaction& T, const TlColumnSet& c) { return dm.SelectRepVnkTlAllTrans(T, false, c); },
          [&](int32_t, const std::pair<int32_t, TDateTime>& to, const Prihod_2& l) {
            // The section plays no part in SQL mode.
            if (l.nn() == std::trunc(l.nn())) earliest(int64_t(l.nn()), to.first, to.second);
          });
    } catch (const std::exception&) {
    }
    if (progress) progress(0, 50);
    try {
      if (fb::Query* a = opened(DataModJournals().SelectRepArhVnk(false))) {
        while (!a->eof()) {
          const int32_t hi = a->asInt("VZ_HI"), hp = a->asInt("VZ_HP");
          if (movesBetweenPlaces(hi, hp)) {
            const TDateTime d = a->asDateTime("VZ_DAT");
            earliest(a->asInt("NN"), hp, d);
          }
          a->next();
        }
        a->close();
      }
    } catch (const std::exception&) {
    }
  }
  if (progress) progress(-1, 0);
}

void TRepTDisRun::sortRows() {
  // The rows in their keys' byte order, those of equal keys in the order
  // they were made: as inserting each after the rows of an equal key.
  // Counted out by the bytes (base/ByteOrder.h): the keys are not compared
  // whole at every step.
  const std::vector<uint32_t> order = OrderByBytes(keyEnds_.size(), [this](size_t i) {
    const size_t from = i ? keyEnds_[i - 1] : 0;
    return std::string_view(keyBytes_).substr(from, keyEnds_[i] - from);
  });
  std::vector<std::unique_ptr<TRepDistrib>> rows;
  rows.reserve(order.size());
  for (const uint32_t i : order) rows.push_back(std::move(StGRep[i]));
  StGRep = std::move(rows);
  clearKeys();
}

void TRepTDisRun::Prune() {
  std::vector<std::unique_ptr<TRepDistrib>> kept;
  kept.reserve(StGRep.size());
  for (auto& r : StGRep)
    if (std::fabs(SumSelSh(*r)) > 1e-12) kept.push_back(std::move(r));
  StGRep = std::move(kept);
  clearKeys();
  clearIndex();  // rows are gone: no later step looks a row up
}

void TRepTDisRun::JoinByName() {
  for (auto& r : StGRep) r->Name = TrimStrMode(r->Name, 5).left(80);
  // The first row of each name takes the stock of the later ones.
  QHash<QString, TRepDistrib*> first;
  for (auto& r : StGRep) {
    auto it = first.find(r->Name);
    if (it == first.end()) {
      first.insert(r->Name, r.get());
      continue;
    }
    for (size_t a = 0; a < r->K.size(); ++a) {
      repTDisAdd((*it)->K[a], r->K[a]);
      r->K[a] = 0;
    }
  }
  Prune();
}

void TRepTDisRun::LoadRatings() {
  QFile f(globals().DirBase + QStringLiteral("/dat/rating.dat"));
  if (!f.open(QIODevice::ReadOnly)) return;
  TextKeyMap<int> ratings;  // letter case aside; the first line of a name wins
  while (!f.atEnd()) {
    const QString line = cp::fromCp1251(f.readLine().left(255)).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    const QStringList parts = line.split(QLatin1Char(';'));
    bool ok = false;
    const int v = parts.value(1).trimmed().toInt(&ok);
    ratings.add(parts.value(0), ok ? v : 0);
  }
  for (auto& r : StGRep)
    if (const int* v = ratings.value(TrimStrMode(r->Name, 5))) r->Rating = *v;
}

void TRepTDisRun::Print() {
  PrintFN = QStringLiteral("td-") + ComponentName + QStringLiteral(".txt");
  const bool mode2 = CBoxMP || CBoxDat;
  QStringList top;
  top << LogStampOperator(0) << QString();
  top << QStringLiteral(" Отчет по распределению товаров ") + DateToShortStr(std::floor(fromQDateTime(sys::clock().now())));
  top << QString();
  QString head = QStringLiteral("Секция").rightJustified(6) + QStringLiteral("    Код").rightJustified(7) +
                 QStringLiteral(" Рейтинг").rightJustified(8) + QStringLiteral("Наименование          ").rightJustified(50);
  if (CBoxMP) head += QStringLiteral("Мин.партия").rightJustified(12);
  if (CBoxDat) head += QStringLiteral("Дата перем.").rightJustified(12);
  for (const auto& [a, text] : ArrayIN) {
    head += text.left(11).leftJustified(11).rightJustified(12);
    if (mode2) head += QString(12, QLatin1Char(' '));
  }
  head += QStringLiteral("Всего").rightJustified(12);
  top << head;
  // The file's bytes made here, each line written in place at the end of a
  // kept block that goes to the file when full: a text per line, encoded
  // after, cost more than the figures. The figures are ASCII, the names
  // encoded where they are copied; a quantity's and a date's field is made
  // once a value.
  SavedText saved(globals().DirTemp + QLatin1Char('/') + PrintFN);
  QByteArray block;
  AppendTextLines(top, block);
  AmountTexts<QByteArray> kolTexts, dayTexts;
  auto kol = [&kolTexts](double x) -> const QByteArray& {
    return kolTexts.of(x, [](double v) { return cp::toCp1251(FmtKolZero(12, 3, QStringLiteral("- "), v)); });
  };
  // A line's widest: the head (three numbers of at most 11 digits and the
  // name's 50), two fields an account, the lot, the date's blanks and the
  // total, each field with room for printf's longest figure.
  constexpr qsizetype kField = 12 + 400;
  const qsizetype lineRoom = 3 * 12 + 50 + (qsizetype(ArrayIN.size()) * 2 + 3) * kField + 2;
  constexpr qsizetype kBlock = qsizetype(1) << 18;
  block.reserve(kBlock + lineRoom);
  auto put = [](char* p, const QByteArray& t) { return std::copy_n(t.constData(), t.size(), p); };
  auto putText = [](char* p, const QString& t) {
    cp::toCp1251(QStringView(t), p);
    return p + t.size();
  };
  auto number = [](char* p, int v, int w) {  // printf's "%<w>d "
    char b[16];
    const int n = int(std::to_chars(b, b + sizeof b, v).ptr - b);
    if (n < w) p = std::fill_n(p, w - n, ' ');
    p = std::copy_n(b, n, p);
    *p++ = ' ';
    return p;
  };
  for (auto& rp : StGRep) {
    TRepDistrib& r = *rp;
    if (block.size() >= kBlock) {
      saved.write(block.constData(), block.size());
      block.resize(0);
    }
    const qsizetype at = block.size();
    block.resize(at + lineRoom);
    char* const l = block.data() + at;
    char* p = number(l, r.Sek, 5);
    p = number(p, TruncInt32(r.NN), 6);
    p = number(p, r.Rating, 7);
    const qsizetype name = std::min<qsizetype>(r.Name.size(), 50);
    cp::toCp1251(QStringView(r.Name).first(name), p);
    p = std::fill_n(p + name, 50 - name, ' ');
    if (CBoxMP) {
      p = putText(p, FmtKolType(12, 1, QStringLiteral("f"), r.Mip));
      if (r.Mip == 0) r.Mip = 1;
    }
    if (CBoxDat) p = std::fill_n(p, 12, ' ');
    long double total = 0;
    for (const auto& [a, text] : ArrayIN) {
      const double q = r.K[size_t(a)];
      total += q;
      p = put(p, kol(q));
      if (CBoxMP) {
        if (CBoxMPM)
          p = putText(p, KolToStrBoxSl(q, r.Mip).rightJustified(12));
        else {
          const double v = R48(static_cast<long double>(q) / r.Mip);
          p = putText(p, QString::asprintf("%12.*f", int(KolDigits2(v)), v));
        }
      } else if (CBoxDat) {
        const double d = r.D[size_t(a)];
        if (d == 0)
          p = std::fill_n(p, 12, ' ');
        else
          p = put(p, dayTexts.of(d, [](double x) { return cp::toCp1251(DateToShortStr(x).rightJustified(12)); }));
      }
    }
    if (CBoxFullOst) {
      total = 0;
      for (double v : r.K) total += v;
    }
    p = put(p, kol(R48(total)));
    *p++ = '\r';
    *p++ = '\n';
    block.resize(at + (p - l));
  }
  AppendTextLines({QString(), QString()}, block);
  saved.write(block.constData(), block.size());
  saved.commit();
}

void TRepTDisRun::VideoGrid() {
  const int n = int(ArrayIN.size()), m = (CBoxMP || CBoxDat) ? 2 : 1;
  StGrid.clear();
  StGrid.resize(int(StGRep.size()) + 1, n * m + m + 4);
  StGrid.fixedRows = StGRep.empty() ? 0 : 1;
  const int cols = StGrid.cols;
  StGrid.cell(0, 0) = QStringLiteral("Секция");
  StGrid.cell(1, 0) = QStringLiteral("Код");
  StGrid.cell(2, 0) = QStringLiteral("Рейтинг");
  StGrid.cell(3, 0) = QStringLiteral("Наименование товара");
  for (int c = 0; c < 3; ++c) StGrid.setWidth(c, 50);
  StGrid.setWidth(3, 250);
  if (m == 2) {
    StGrid.cell(4, 0) = CBoxMP ? QStringLiteral("Мин.партия") : QStringLiteral("Дата перем.");
    StGrid.setWidth(4, 70);
  }
  for (int i = 0; i < n; ++i) StGrid.cell(i * m + 3 + m, 0) = ArrayIN[size_t(i)].second;
  StGrid.cell(cols - 1, 0) = QStringLiteral("Всего");
  KolTexts k10(10);
  AmountTexts<QString> dayTexts;  // a date's text shared by its cells
  // Sections and ratings are few: each number's text is made once.
  AmountTexts<QString> smallTexts;
  auto small = [&smallTexts](int32_t v) -> const QString& {
    return smallTexts.of(double(v), [](double x) { return QString::number(int32_t(x)); });
  };
  for (int ri = 0; ri < int(StGRep.size()); ++ri) {
    const TRepDistrib& r = *StGRep[size_t(ri)];
    const int row = ri + 1;
    StGrid.cell(0, row) = small(r.Sek);
    StGrid.cell(1, row) = QString::number(TruncInt32(r.NN));
    StGrid.cell(2, row) = small(r.Rating);
    StGrid.cell(3, row) = r.Name;
    // The lot written in the text may have been set from 0 to 1 there.
    if (m == 2 && CBoxMP) StGrid.cell(4, row) = FmtKolType(12, 1, QStringLiteral("f"), r.Mip);
    long double total = 0;
    for (int i = 0; i < n; ++i) {
      const int a = ArrayIN[size_t(i)].first;
      const double q = r.K[size_t(a)];
      total += q;
      const int c = i * m + 3 + m;
      StGrid.cell(c, row) = k10(q);
      if (CBoxMP)
        StGrid.cell(c + 1, row) = CBoxMPM ? QLatin1Char('\'') + KolToStrBoxSl(q, r.Mip)
                                          : FmtKolZero(12, 2, QStringLiteral("- "), R48(static_cast<long double>(q) / r.Mip));
      else if (CBoxDat)
        StGrid.cell(c + 1, row) =
            r.D[size_t(a)] != 0 ? dayTexts.of(r.D[size_t(a)], [](double x) { return DateToShortStr(x); }) : QString();
    }
    if (CBoxFullOst) {
      total = 0;
      for (double v : r.K) total += v;
    }
    StGrid.cell(cols - 1, row) = k10(R48(total));
  }
}

int TDisSearch::key(const RepGrid& g, QChar c, bool backspace) {
  if (backspace) {
    text.chop(1);
  } else {
    const ushort u = c.unicode();
    const bool cyr = u >= 0x0410 && u <= 0x044F;
    if (c.isDigit() || (u < 128 && c.isLetter()) || cyr || QStringLiteral("\" (),-./").contains(c))
      text += c;
    else
      text.clear();
  }
  const QString want = text.toUpper();
  if (want.isEmpty()) StFind.clear();
  if (!want.isEmpty())
    for (int r = 1; r < g.rows; ++r)
      if (g.cell(0, r).toUpper().startsWith(want)) {
        StFind = text;
        return r;
      }
  SignalFindError();
  return -1;
}

}  // namespace lmw::reports
