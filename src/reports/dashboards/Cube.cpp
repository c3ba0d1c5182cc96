#include "reports/dashboards/Cube.h"

#include <QByteArray>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <climits>
#include <cmath>
#include <mutex>
#include <optional>
#include <atomic>
#include <stdexcept>
#include <thread>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/text/StrUtils.h"
#include "clients/KlientDir.h"
#include "clients/KlientLookups.h"
#include "common/AccessChecks.h"
#include "db/dm/Docs.h"
#include "db/dm/Goods.h"
#include "db/dm/Reports.h"
#include "model/RowHelpers.h"
#include "model/ShortText.h"
#include "model/clients/KlientCard.h"
#include "model/clients/KlientLookup.h"
#include "model/goods/BzListRec.h"
#include "model/journals/OperList.h"
#include "platform/fb/Query.h"
#include "reports/framework/RepConditions.h"
#include "reports/framework/RepCopy.h"
#include "reports/framework/RepStorage.h"
#include "reports/sales/SalesText.h"
#include "store/DocumentWalk.h"
#include "store/FileTable.h"
#include "store/NamedLists.h"
#include "store/records/RecordSpan.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsGoods.h"
#include "store/lock/FlatStoreLock.h"
#include "platform/sys/KeptThreads.h"
#include "platform/sys/Cores.h"

namespace lmw::reports {

namespace {

using namespace salestext;

uint64_t pairKey(int32_t a, int32_t b) { return (uint64_t(uint32_t(a)) << 32) | uint32_t(b); }

QString klCount(int n) { return QStringLiteral("  ") + QString::number(n); }
QString ratio(double v) { return FmtKolType(5, 1, QStringLiteral("f"), v); }
QString qty(double v) { return FmtKolType(10, 1, QStringLiteral("f"), v); }
QString money(double v) { return FmtNumPoint(10, 2, v); }
QString whole(double v) { return FmtNumPoint(10, 0, v); }

// The markup percent of two sums, 0 without a purchase sum.
double markup(long double sum, long double sumZ) { return PercentR48(sum - sumZ, sumZ); }

// A grid text read back as a number; anything else is 0.
double cellNumber(const QString& s) {
  QString t = s.trimmed();
  const QChar dec = DefaultFormatSettings().DecimalSeparator;
  if (dec != QLatin1Char('.')) t.replace(dec, QLatin1Char('.'));
  bool ok = false;
  const double v = t.toDouble(&ok);
  return ok ? v : 0;
}

QByteArray bytes(const QString& s) { return cp::toCp1251(s); }

// A text that many rows carry (a buyer's name, a group's), kept once for the
// process and handed out uncounted: a counted copy would cost every row an
// atomic count, which waits until the row's fresh memory is written, and its
// teardown another. Never freed, since rows and the texts copied from them
// may outlive any report; past a bound a text is handed out counted.
QString lasting(const QString& s) {
  constexpr qsizetype kMaxKept = 1 << 16;
  // In shards by the text's hash, each under a lock of its own: parts read
  // at once keep their goods' names side by side, seldom one shard at once.
  struct Shard {
    std::mutex m;
    QSet<QString> kept;
  };
  constexpr size_t kShards = 64;
  static Shard* const shards = new Shard[kShards];
  static std::atomic<qsizetype> keptCount{0};
  if (s.isEmpty()) return s;
  Shard& sh = shards[qHash(s) % kShards];
  const std::lock_guard<std::mutex> lock(sh.m);
  auto it = sh.kept.constFind(s);
  if (it == sh.kept.cend()) {
    if (keptCount.fetch_add(1) >= kMaxKept) {
      keptCount.fetch_sub(1);
      return s;
    }
    it = sh.kept.insert(QString(s.constData(), s.size()));  // its own copy, never changed
  }
  return QString::fromRawData(it->constData(), it->size());
}

thread_local int64_t goodsNamesDecoded = 0;

// The goods' names met, by code, kept for this thread's later runs (the
// parts run on kept threads): a name is decoded and looked up in the
// lasting store once, not by every part at every run. A line naming its
// goods otherwise takes its own name, which is then the one kept. The text
// lies in its slot: a lookup waits for one line of memory, not two.
struct GoodsNameHash : SpreadHash {
  static constexpr uint64_t kFree = ~uint64_t(0);  // a code is 32 bits
};
using GoodsNames = FlatIndex<uint64_t, QString, GoodsNameHash>;
thread_local GoodsNames goodsNames;

// A report cell's number by its two codes, kNone until the caller sets it.
// Where the second code is a goods group, cluster or facet (0..255) the
// numbers lie in a block of 256 by the first code, and a run of rows of one
// buyer or buyer group finds its cells by the group alone, without a hash;
// past kMaxBlocks first codes, and for other codes, they are hashed.
class CellNumbers {
 public:
  static constexpr uint32_t kNone = ~0u;
  explicit CellNumbers(bool byGroup) : byGroup_(byGroup) {}
  [[gnu::always_inline]] uint32_t& slot(int32_t a, int32_t b) {
    if (byGroup_ && uint32_t(b) < 256) {
      if (base_ == kNoBase || a != lastA_) {
        lastA_ = a, base_ = kNoBase;
        if (const uint32_t* at = blockOf_.find(uint64_t(uint32_t(a)))) {
          base_ = *at;
        } else if (blocks_.size() < kMaxBlocks * 256) {
          base_ = blocks_.size();
          blockOf_.emplace(uint64_t(uint32_t(a)), uint32_t(base_));
          blocks_.resize(blocks_.size() + 256, kNone);
        }
      }
      if (base_ != kNoBase) return blocks_[base_ + size_t(b)];
    }
    ++hashed;
    return *hashed_.emplace(pairKey(a, b), kNone).first;
  }
  int64_t hashed = 0;  // the slots found by a hash

 private:
  static constexpr size_t kMaxBlocks = 4096, kNoBase = SIZE_MAX;
  bool byGroup_;
  int32_t lastA_ = 0;
  size_t base_ = kNoBase;
  FlatIndex<uint64_t, uint32_t, SpreadHash> blockOf_, hashed_;
  std::vector<uint32_t> blocks_;
};

// The lines a row's bytes [from, to) take: a row starts on any eighth
// byte, its codes, packs and sums in its first 64, which may lie on two.
inline void prefetchRow(const TRecCube* r, size_t from = 0, size_t to = 64) {
  const char* const p = reinterpret_cast<const char*>(r);
  prefetchLine(p + from);
  prefetchLine(p + to - 1);
}
// The codes and the goods group's name a walk of the lists reads.
inline void prefetchListFields(const TRecCube* r) {
  prefetchRow(r, 0, 16);
  prefetchRow(r, offsetof(TRecCube, GrupName), offsetof(TRecCube, GrupName) + sizeof(QString));
}

}  // namespace

void ExchangePass(std::vector<TRecCube*>& list, const std::function<QByteArray(const TRecCube&)>& key) {
  std::vector<QByteArray> keys;
  keys.reserve(list.size());
  for (const TRecCube* r : list) keys.push_back(key(*r));
  for (size_t i = 0; i + 1 < list.size(); ++i)
    for (size_t j = i + 1; j < list.size(); ++j)
      if (keys[j] < keys[i]) {
        std::swap(keys[i], keys[j]);
        std::swap(list[i], list[j]);
      }
}

// ---- the run ----

void TRepCube::Work() {
  StGRep.clear();
  rowStore_.clear();
  rowAt_.clear();
  buyerHeld_ = false, buyersFrom_ = nullptr, lastReadParts_ = 0, keyBitsOn_ = false, joinLookups_ = 0;
  keyed_ = false, rowKeys_.clear(), log_.clear();
  readParts_.clear();
  groupNamed_.fill(false);  // the lists may have been renamed since
  buyerAt_.clear(), buyers_.clear();
  ListT.clear(), ListP.clear(), ListGT.clear(), ListGP.clear(), ListCell.clear();
  SelGr = -1;
  const TParamRec& p = ParamRec();
  SelCode = p.k;
  SelSet = p.k_set;
  klPasses_ = KlCondOnce(SelCode, SelSet);
  SelSh = p.h;
  datb = EncodeDateSafe(p.db, p.mb, p.gb);
  date = EncodeDateSafe(p.de, p.me, p.ge);
  SelMCode = Kind == CubeKind::GrupGrKl ? 1000 : C.MgCode;
  SelCellCode = Kind == CubeKind::GrupGrKl ? 1000 : C.CellCode;
  SetSelGr.clear();
  for (int g : C.GrChecked)
    if (g >= 0 && g <= 207) SetSelGr.insert(g);
  ProgressHide hide{progress};
  if (progress) progress(1, 0);
  repStorage().RunTwin([&] { SetNkFile(); }, [&] { SetNkSQL(); });
  DopWork();
  PrintGrid();
}

bool TRepCube::HeaderPasses(int32_t h, int32_t kod) const {
  if (SelSh != -1 && h != SelSh) return false;
  if (!TestAccessKl(kod)) return false;
  if (SelMCode != 1000 && !TestMCodeKl(kod, SelMCode)) return false;
  if (SelCellCode != 1000 && KlientDir().CellCodeKl(kod) != SelCellCode) return false;
  return klPasses_(kod);
}

uint64_t TRepCube::rowKey(int32_t doc, int32_t nn, int32_t kod) const {
  // 2.3.1 keeps one row per goods item and buyer; the others one per invoice too.
  const uint64_t k = pairKey(nn, kod);
  return Kind == CubeKind::GrupGrKl ? k : k ^ (uint64_t(uint32_t(doc)) * 0x9E3779B97F4A7C15ull);
}

void TRepCube::AddLine(int32_t n, int32_t kod, const Prihod_2& t, int32_t gr) { addLine(n, kod, t, gr, nullptr); }

size_t TRepCube::addLine(int32_t n, int32_t kod, const Prihod_2& t, int32_t gr, const LineKey* k) {
  const int32_t doc = Kind == CubeKind::GrupGrKl ? 0 : n;
  int32_t nn;
  uint64_t key;
  size_t hash, nameHash;
  uint32_t indexed = kNoRow;
  if (k && k->ok) {
    nn = k->nn, key = k->key, hash = k->hash, nameHash = k->nameHash, indexed = k->row;
  } else {
    nn = TruncInt32(t.nn());
    key = rowKey(doc, nn, kod);
    hash = rowAt_.hashOf(key);
    nameHash = goodsNameHash(nn);
  }
  TRecCube* r = nullptr;
  size_t at = StGRep.size();
  if (indexed == kNoRow) {
    ++rowLookups_;
    auto [slot, fresh] = rowAt_.emplaceHashed(key, hash, uint32_t(StGRep.size()));
    if (!fresh) indexed = *slot;
  }
  if (indexed != kNoRow) {
    at = rowOf(indexed, doc, nn, kod);
    if (at < StGRep.size()) r = StGRep[at];
  }
  if (!r) {
    const std::string_view name = t.nameView().substr(0, 80);
    if (Kind == CubeKind::KlFacet) {
      Prihod_2 f = t;
      f.setSub_gr(uint8_t(gr));
      TRecCube made = C.CBoxGrupM ? TRecCube::CreateNulFacetM(f, kod, doc) : TRecCube::CreateNulFacet(f, kod, doc);
      r = addRow();
      *r = std::move(made);
    } else {
      if (!buyerHeld_ || buyer_.CodeKl != kod) {
        buyer_ = buyersFrom_ ? buyersFrom_->heldBuyer(kod) : holdBuyer(kod);
        buyerHeld_ = true;
      }
      // Its texts found before the row is made, so that a failure leaves no row half made.
      QString text = goodsText(nn, name, nameHash);
      const QString& grupName = groupName(uint8_t(t.s()));
      r = addRow(t, nn, buyer_, doc, std::move(text), grupName);
    }
    if (keyed_) rowKeys_.push_back({key, hash});
    if (keyBitsOn_) keyBits_.set(hash);
    addFirst(*r, t, gr);
    return at;
  }
  addToOld(*r, t, gr);
  return at;
}

void TRepCube::addToOld(TRecCube& r, const Prihod_2& t, int32_t gr) {
  const std::string_view name = t.nameView().substr(0, 80);
  if (!cp::sameAsCp1251(r.Name, name.data(), qsizetype(name.size())))
    // An old row takes the line's name, decoded only when it is another.
    r.Name = cp::fromCp1251(name.data(), qsizetype(name.size()));
  addTo(r, t, gr);
}

void TRepCube::addFirst(TRecCube& r, const Prihod_2& t, int32_t gr) {
  // A new row has the line's packs and weight already, and no quantity:
  // its quantity is the line's, a 6-byte value that rounding keeps as is.
  r.Gr = gr;
  const long double q = t.kol();
  r.Kol = t.kol();
  r.SumZ = R48(r.SumZ + q * t.cz());
  r.Sum = R48(r.Sum + q * t.czg());
}

void TRepCube::addTo(TRecCube& r, const Prihod_2& t, int32_t gr) {
  r.Gr = gr;
  if (t.kmp() > 0) r.Mip = t.kmp();
  r.Mip2 = t.kmp2();
  const long double q = t.kol();
  r.Kol = R48(r.Kol + q);
  r.SumZ = R48(r.SumZ + q * t.cz());
  r.Sum = R48(r.Sum + q * t.czg());
}

size_t TRepCube::rowOf(uint32_t indexed, int32_t doc, int32_t nn, int32_t kod) const {
  return rowOf(indexed, doc, nn, kod, StGRep.size());
}

size_t TRepCube::rowOf(uint32_t indexed, int32_t doc, int32_t nn, int32_t kod, size_t rows) const {
  // A hashed key may stand for more than one (invoice, goods, buyer): the
  // row must match all three.
  auto same = [&](const TRecCube* row) { return row->DocNom == doc && row->NN == nn && row->CodeKl == kod; };
  if (indexed < rows && same(StGRep[indexed])) return indexed;
  for (size_t i = 0; i < rows; ++i)
    if (same(StGRep[i])) return i;
  return rows;
}

const TRecCube::Buyer& TRepCube::holdBuyer(int32_t kod) {
  const auto [at, fresh] = buyerAt_.emplace(uint64_t(uint32_t(kod)), uint32_t(buyers_.size()));
  if (fresh) {
    TRecCube::Buyer b = TRecCube::BuyerOf(kod);
    b.NameKl = lasting(b.NameKl), b.NameGrKl = lasting(b.NameGrKl);
    buyers_.push_back(std::move(b));
  }
  return buyers_[*at];
}

const TRecCube::Buyer& TRepCube::heldBuyer(int32_t kod) const {
  const uint32_t* at = buyerAt_.find(uint64_t(uint32_t(kod)));
  if (!at) throw std::logic_error("a buyer not found before the lines were read");
  return buyers_[*at];
}

template <class... A>
TRecCube* TRepCube::addRow(A&&... a) {
  TRecCube* at = &rowStore_.emplace_back(std::forward<A>(a)...);
  StGRep.push_back(at);
  return at;
}

size_t TRepCube::goodsNameHash(int32_t nn) { return goodsNames.hashOf(uint64_t(uint32_t(nn))); }

QString TRepCube::goodsText(int32_t nn, std::string_view name, size_t nameHash) {
  GoodsNames& names = goodsNames;
  if (names.size() >= kKeptGoodsNames) names.clear();
  const auto decoded = [&] {
    ++goodsNamesDecoded;
    return lasting(cp::fromCp1251(name.data(), qsizetype(name.size())));
  };
  const auto [kept, fresh] = names.emplaceHashed(uint64_t(uint32_t(nn)), nameHash, QString());
  if (fresh || !cp::sameAsCp1251(*kept, name.data(), qsizetype(name.size()))) *kept = decoded();
  return *kept;
}

int64_t TRepCube::GoodsNamesDecoded() { return goodsNamesDecoded; }

const QString& TRepCube::groupName(uint8_t gr) {
  if (!groupNamed_[gr]) groupNames_[gr] = lasting(ListEntryName(namedLists().GrupNames, gr)), groupNamed_[gr] = true;
  return groupNames_[gr];
}

inline void TRepCube::KeyBits::prefetch(size_t hash) const { prefetchLine(&words[(hash >> 32) & mask]); }

template <class Lines>
void TRepCube::prefetchRows(int32_t n, int32_t kod, const Lines& lines) {
  const int32_t doc = Kind == CubeKind::GrupGrKl ? 0 : n;
  // The thread's names found once an invoice: each use of the thread's own
  // table asks first whether this thread has made it.
  GoodsNames& names = goodsNames;
  // Each line's key and its hash are found once here, for addLine after. A
  // code beyond 32 bits is left to addLine, which refuses it.
  lineKeys_.resize(size_t(lines.size()));
  for (qint64 j = 0; j < lines.size(); ++j) {
    // The fields read of the line so far ahead, only those: its goods code,
    // group, quantity, packs and prices, its weight and name, its facet for
    // the facets; each a wait of its own when first touched otherwise.
    const Prihod_2& t = lines[j];
    prefetchFields(&t, LinesInPlace::kAhead, 242, 291);
    prefetchFields(&t, LinesInPlace::kAhead, 437, 443);
    prefetchFields(&t, LinesInPlace::kAhead, 640, 642);
    if (Kind == CubeKind::KlFacet) prefetchFields(&t, LinesInPlace::kAhead, 494, 495);
    LineKey& k = lineKeys_[size_t(j)];
    const double nn = std::trunc(t.nn());
    k.ok = nn >= -2147483648.0 && nn <= 2147483647.0;
    if (!k.ok) continue;
    k.nn = int32_t(nn);
    k.key = rowKey(doc, k.nn, kod);
    k.hash = rowAt_.hashOf(k.key);
    k.nameHash = names.hashOf(uint64_t(uint32_t(k.nn)));
    rowAt_.prefetchHashed(k.hash);
    if (keyBitsOn_) keyBits_.prefetch(k.hash);
    names.prefetchHashed(k.nameHash);
  }
  // Then the rows met before, and the kept names' texts, whose slots the
  // loop above asked for. The row found is the line's to take.
  for (LineKey& k : lineKeys_)
    if (k.ok) {
      ++rowLookups_;
      if (const uint32_t* i = rowAt_.findHashed(k.key, k.hash)) {
        k.row = *i;
        prefetchLine(StGRep[*i]);
      } else {
        k.row = kNoRow;
        if (const QString* name = names.findHashed(uint64_t(uint32_t(k.nn)), k.nameHash))
          prefetchLine(name->constData());
      }
    }
}

template <class Lines>
void TRepCube::readLines(const Naklad_1& h, const Lines& ls, const std::unordered_map<int32_t, int32_t>& facetOf,
                         bool logged) {
  prefetchRows(h.n(), h.kod(), ls);
  const LineKey* k = lineKeys_.data();
  const qint64 first = h.bp() + 1;
  // By place, not by the lines' own walk, which asks for fields of lines
  // ahead that prefetchRows has asked for already, and for more.
  for (qint64 j = 0; j < ls.size(); ++j) {
    const Prihod_2& t = ls[j];
    const LineKey* const key = k++;
    const qint64 line = first + j;
    int32_t s = t.s();
    if (Kind == CubeKind::KlFacet) {
      if (!(t.kol() > 0)) continue;
      const auto f = facetOf.find(TruncInt32(t.nn()));
      const int32_t facet = f == facetOf.end() ? t.sub_gr() : f->second;
      if (!grupRight_[uint8_t(s)]) continue;
      if (!SetSelGr.empty() && !SetSelGr.count(facet)) continue;
      addLine(h.n(), h.kod(), t, facet, key);
      continue;
    }
    if (!grupRight_[uint8_t(s)] || (!SetSelGr.empty() && !SetSelGr.count(s))) continue;
    if (Kind == CubeKind::KlGrup && C.CBoxCluster && s >= 1 && s <= 200)
      s = namedLists().ClusterOfGrup[size_t(s - 1)] & 0xFF;
    const size_t at = addLine(h.n(), h.kod(), t, s, key);
    if (logged) log_.push_back({uint32_t(at), s, line});
  }
}

int TRepCube::ReadPiecesFor(int parts, qint64 lines) {
  if (parts <= 1) return 1;
  return int(std::clamp<qint64>(lines / kPieceLines, parts, qint64(parts) * kPiecesAPart));
}

int TRepCube::ReadPartsFor(CubeKind kind, qint64 lines, int cores) {
  // The facets' rows ask the directory for their buyers as they are made,
  // which only one thread may do: that cube is read in one part.
  if (kind == CubeKind::KlFacet || lines < kReadPartsFromLines) return 1;
  return std::clamp(cores, 1, kReadParts);
}

void TRepCube::SetNkFile() {
  // 2.3.6 finds each line's facet in the catalogue: per goods code the
  // record met first reading from the file's end.
  std::unordered_map<int32_t, int32_t> facetOf;
  RepCopySwitch copy;
  copy.UseCopy();
  FlatStoreLocker lock(FlatLockRead);
  if (Kind == CubeKind::KlFacet) {
    RecordSpan<Baz> baza(fileTable().baza.path, SpanMode::Read);
    for (qint64 i = baza.count(); i-- > 0;) {
      const Baz& b = baza.at(i);
      facetOf.emplace(TruncInt32(b.model()), b.sub_gr());
    }
  }
  // The rights to the goods groups a line may have, asked here once a run,
  // not by the parts for each line.
  for (int g = 0; g < 256; ++g) grupRight_[size_t(g)] = IsGrupRight(g);
  const QString& zPath = fileTable().nz_a.path;
  const QString& tPath = fileTable().nt_a.path;
  HeaderGauge gauge(progress, zPath, Naklad_1::kSize);
  const qint64 fileLines = std::min<qint64>(QFileInfo(tPath).size() / Prihod_2::kSize, 1 << 22);
  const bool userRep = globals().UserRep;
  auto takes = [&](const Naklad_1& h) {
    if (userRep && !operList().IsAccessR(KlientDir().RightKl(h.h()), h.h(), false)) return false;
    if (!counts(h)) return false;
    const TDateTime d = EncodeDateSafe(h.d(), h.m(), h.g());
    return datb <= d && d < date && HeaderPasses(h.h(), h.kod());
  };
  const int parts = Kind != CubeKind::KlFacet && ReadParts > 0
                        ? ReadParts
                        : ReadPartsFor(Kind, fileLines, sys::usableCores());
  readParts_.clear();
  lastReadParts_ = parts;
  if (parts == 1) {
    // Room for as many rows as the line file has lines, at most.
    rowAt_.reserve(size_t(fileLines));
    // The lines where they lie, one read of the window serving many invoices.
    forEachDocumentInPlace<Naklad_1>(zPath, tPath, [&](const Naklad_1& h, auto lines) {
      gauge.next();
      if (takes(h)) readLines(h, lines(), facetOf, false);
    }, LineReads::Mapped);
    return;
  }
  // The headers first, here: their tests and the buyers' names ask the
  // directory's caches, which are one thread's. Then the lines in pieces of
  // about as many lines each, each piece into rows of its own, the parts
  // taking the pieces in turn: a part whose core is taken from it for a
  // while holds back one piece, not a share of the whole. The pieces' rows
  // then follow in order, a row met again in a later piece taking that
  // piece's lines as the one walk in order would have.
  std::vector<qint64> taken;  // the headers taken, by their place in the file
  std::vector<qint64> linesBefore{0};
  qint64 header = 0;
  forEachDocumentInPlace<Naklad_1>(zPath, tPath, [&](const Naklad_1& h, auto) {
    gauge.next();
    const qint64 i = header++;
    if (!takes(h)) return;
    taken.push_back(i);
    linesBefore.push_back(linesBefore.back() + std::max<qint64>(h.ep() - h.bp(), 0));
    holdBuyer(h.kod());
  }, LineReads::Mapped);
  // The k-th piece reads the taken headers [cut[k], cut[k + 1]).
  const int pieces = ReadPieces > 0 ? ReadPieces : ReadPiecesFor(parts, linesBefore.back());
  std::vector<size_t> cut(size_t(pieces) + 1, taken.size());
  cut[0] = 0;
  for (int k = 1; k < pieces; ++k)
    cut[size_t(k)] = size_t(std::lower_bound(linesBefore.begin(), linesBefore.end(), linesBefore.back() * k / pieces) -
                            linesBefore.begin());
  for (int k = 1; k < pieces; ++k) {
    auto p = std::make_unique<TRepCube>(Kind);
    p->C = C, p->SetSelGr = SetSelGr, p->buyersFrom_ = this, p->grupRight_ = grupRight_;
    readParts_.push_back(std::move(p));
  }
  // Every part finds its buyers among those held here, this one's too.
  buyersFrom_ = this;
  struct Let {
    const TRepCube*& from;
    ~Let() { from = nullptr; }
  } let{buyersFrom_};
  auto readPiece = [&](int k) {
    TRepCube& c = k == 0 ? *this : *readParts_[size_t(k - 1)];
    const size_t from = cut[size_t(k)], to = std::max(cut[size_t(k)], cut[size_t(k) + 1]);
    // Room for this piece's rows: the join indexes none of the others. Its
    // key bits, an empty piece's too: the join tests them all.
    const size_t pieceLines = size_t(linesBefore[to] - linesBefore[from]);
    c.keyBits_.reset(pieceLines);
    c.keyBitsOn_ = true;
    c.rowKeys_.reserve(pieceLines);
    c.keyed_ = true;
    if (from >= to) return;
    c.rowAt_.reserve(pieceLines);
    if (k > 0) c.log_.reserve(pieceLines);
    size_t next = from;
    qint64 i = taken[from];
    forEachDocumentRangeInPlace<Naklad_1>(zPath, tPath, taken[from], taken[to - 1] + 1,
                                          [&](const Naklad_1& h, auto lines) {
                                            if (next < to && taken[next] == i) {
                                              ++next;
                                              c.readLines(h, lines(), facetOf, k > 0);
                                            }
                                            ++i;
                                          },
                                          LineReads::Mapped);
  };
  sys::InPieces(parts, size_t(pieces), [&](int, size_t k) { readPiece(int(k)); }, kReadThreadsFrom);
  joinParts(tPath);
}

void TRepCube::joinParts(const QString& tPath) {
  // A later part's row is one of an earlier part's where that part has
  // made a row of its key: its key bits tell most rows apart in the cache,
  // its index the few they may be.
  std::vector<TRepCube*> parts{this};
  for (const auto& part : readParts_) parts.push_back(part.get());
  const size_t own = StGRep.size();  // this part's rows, before the others follow
  for (TRepCube* part : parts) part->joinLookups_ = 0;
  size_t rows = own;
  for (const auto& part : readParts_) rows += part->StGRep.size();
  StGRep.reserve(rows);
  std::vector<TRecCube*> joins;  // by a piece's row: the earlier row it is, or none
  // The bits of the keys of the pieces before the one joined.
  KeyBits before;
  before.reset(rows);
  auto mark = [&before](const TRepCube& piece) {
    for (const RowKey& k : piece.rowKeys_) before.set(k.hash);
  };
  mark(*this);
  for (size_t k = 1; k < parts.size(); ++k) {
    TRepCube& part = *parts[k];
    bool met = false;
    const size_t n = part.StGRep.size();
    joins.assign(n, nullptr);
    const RowKey* const keys = part.rowKeys_.data();
    for (size_t i = 0; i < n; ++i) {
      TRecCube* const r = part.StGRep[i];
      TRecCube* earlier = nullptr;
      if (before.has(keys[i].hash))
        for (size_t j = 0; j < k && !earlier; ++j) earlier = parts[j]->madeRow(keys[i], *r, j == 0 ? own : SIZE_MAX);
      if (earlier) {
        joins[i] = earlier, met = true;
        continue;
      }
      StGRep.push_back(r);
    }
    if (met) {
      // The earlier rows take this part's lines of theirs, in order.
      RecordSpan<Prihod_2> t(tPath, SpanMode::Mapped);
      for (const Logged& e : part.log_)
        if (joins[e.row]) addToOld(*joins[e.row], t.at(e.line), e.gr);
    }
    if (k + 1 < parts.size()) mark(part);
    for (size_t g = 0; g < groupNamed_.size(); ++g)
      if (!groupNamed_[g] && part.groupNamed_[g]) groupNames_[g] = part.groupNames_[g], groupNamed_[g] = true;
  }
  for (size_t k = 1; k < parts.size(); ++k) joinLookups_ += parts[k]->joinLookups_;
}

TRecCube* TRepCube::madeRow(const RowKey& k, const TRecCube& like, size_t rows) {
  if (!keyBits_.has(k.hash)) return nullptr;
  ++joinLookups_;
  const uint32_t* slot = rowAt_.findHashed(k.key, k.hash);
  if (!slot) return nullptr;
  rows = std::min(rows, StGRep.size());
  const size_t at = rowOf(*slot, like.DocNom, like.NN, like.CodeKl, rows);
  return at < rows ? StGRep[at] : nullptr;
}

void TRepCube::KeyBits::reset(size_t rows) {
  size_t n = 64;  // words
  while (n * 64 < rows * 8 && n < (size_t(1) << 20)) n <<= 1;
  words.assign(n, 0);
  mask = n - 1;
}

void TRepCube::SetNkSQL() {
  const bool facets = Kind == CubeKind::KlFacet;
  std::unordered_map<int32_t, int32_t> facetOf;
  if (facets) {
    TDmGoods::TBzListRecs l;
    DataModGoods().SelectBazaUnic(l, false);
    for (const auto& [code, e] : l) facetOf.emplace(TruncInt32(e.BzRec.model()), e.BzRec.sub_gr());
  }
  const std::set<int> none;
  fb::Query* z = opened(DataModReports().SelectRepNklNoBuf(
      datb, date, -1, 1000, -1, -1, QString(), QString(), groupBits(facets ? none : SetSelGr), groupBits(none), true,
      false, facets || C.ListSelModel.isEmpty() ? nullptr : &C.ListSelModel, false, false));
  if (!z) return;
  static const int marks[] = {0, 21, 22, 23, 24, 25, 10};
  if (progress) progress(1, marks[int(Kind)]);
  const bool userRep = globals().UserRep;
  while (!z->eof()) {
    const Naklad_1 h = TDmDocs::FieldsToZagNkl(*z);
    if ((!userRep || operList().IsAccessR(KlientDir().RightKl(h.h()), h.h(), false)) &&
        HeaderPasses(h.h(), h.kod())) {
      const Prihod_2 t = TDmDocs::FieldsToRecTlDadez(*z);
      int32_t s = t.s();
      if (facets) {
        const auto f = facetOf.find(TruncInt32(t.nn()));
        const int32_t facet = f == facetOf.end() ? t.sub_gr() : f->second;
        if (t.kol() > 0 && (SetSelGr.empty() || SetSelGr.count(facet))) AddLine(h.n(), h.kod(), t, facet);
      } else {
        if (Kind == CubeKind::KlGrup && C.CBoxCluster && s >= 1 && s <= 200)
          s = namedLists().ClusterOfGrup[size_t(s - 1)] & 0xFF;
        AddLine(h.n(), h.kod(), t, s);
      }
    }
    z->next();
  }
  z->close();
  if (Kind != CubeKind::GrupGrKl) return;
  // Packs and weights of the goods items from the catalogue's newest batch.
  TDmGoods::TBzListRecs l;
  DataModGoods().SelectBazaUnic(l, false);
  std::unordered_map<int32_t, const Baz*> byCode;
  for (const auto& [code, e] : l) byCode.emplace(TruncInt32(e.BzRec.model()), &e.BzRec);
  for (auto& r : StGRep)
    if (const auto f = byCode.find(r->NN); f != byCode.end()) {
      r->Mip = f->second->mip();
      r->Mip2 = f->second->mip2();
    }
}

// ---- the lists and the cells ----

std::pair<int32_t, int32_t> TRepCube::cellCodes(const TRecCube& r) const {
  if (detal_) return {r.GrKl, r.NN};
  switch (Kind) {
    case CubeKind::GrupGrKl: return {r.GrKl, r.Gr};
    case CubeKind::KlTov: return {r.CodeKl, r.NN};
    case CubeKind::GrKlTov: return {r.GrKl, r.NN};
    default: return {r.CodeKl, r.Gr};
  }
}

uint64_t TRepCube::cellKey(const TRecCube& r) const {
  const auto [a, b] = cellCodes(r);
  return pairKey(a, b);
}

bool TRepCube::cellsByGroup(bool detal) const { return !detal && Kind != CubeKind::KlTov && Kind != CubeKind::GrKlTov; }

const TCubeCell* TRepCube::cell(int32_t a, int32_t b) const {
  const uint32_t* f = cellOf_.find(pairKey(a, b));
  return f ? &cells_[*f] : nullptr;
}

const TCubeCell* TRepCube::CellOf(const TRecCube& r) const {
  const uint32_t* f = cellOf_.find(cellKey(r));
  return f && ListCell[*f] == &r ? &cells_[*f] : nullptr;
}

void TRepCube::buildLists(bool detal) {
  totals_.ready = false;
  ListT.clear(), ListP.clear(), ListGT.clear(), ListGP.clear(), ListCell.clear();
  cellOf_.reset();
  cells_.clear();
  // The codes each list has met: one flat table each, not a node per code.
  using Seen = FlatIndex<uint64_t, bool, SpreadHash>;
  Seen inT, inP, inGT, inGP;
  auto first = [](Seen& seen, int32_t code) { return seen.emplace(uint64_t(uint32_t(code)), true).second; };
  // One name text per group code, shared by its rows.
  std::vector<QString> names(256);
  std::vector<bool> named(256, false);
  CellNumbers numbers(cellsByGroup(detal));
  listSums_.clear();
  const bool buyerBits = buyerBits_.on && !detal;
  constexpr size_t kAhead = 6;  // rows asked for ahead: each lies apart
  for (size_t i = StGRep.size(); i-- > 0;) {
    if (i >= kAhead) prefetchListFields(StGRep[i - kAhead]);
    TRecCube& r = *StGRep[i];
    if (buyerBits) buyerBits_.add(r.CodeKl, r.Gr, r.GrKl);
    if (detal && r.Gr != SelGr) continue;
    if (!detal) {
      const size_t g = size_t(r.Gr) & 0xFF;
      if (!named[g] || r.Gr != int32_t(g)) {
        if (Kind == CubeKind::KlGrup && C.CBoxCluster) r.SetClusterName();
        else if (Kind == CubeKind::KlFacet) r.SetFacetName();
        else r.SetGrName();
        ++groupNamesSet_;
        // The same name as the rows were made with is their very text.
        if (groupNamed_[g] && r.GrupName == groupNames_[g]) r.GrupName = groupNames_[g];
        if (r.Gr == int32_t(g)) names[g] = r.GrupName, named[g] = true;
      } else if (r.GrupName.constData() != names[g].constData() || r.GrupName.size() != names[g].size()) {
        // Mostly the very text the row was made with, kept uncounted (its
        // text no d-pointer to share): the row is then left unwritten.
        r.GrupName = names[g];
        ++groupNamesSet_;
      }
    }
    // A list's codes are those of the row's cell: a row of a cell met
    // before brings no code the lists have not met.
    const auto [a, b] = cellCodes(r);
    uint32_t& number = numbers.slot(a, b);
    const bool fresh = number == CellNumbers::kNone;
    if (fresh) number = uint32_t(ListCell.size()), listSums_.emplace_back();
    // The quantity and the sum of the cell (the walk beside sums the
    // others): numbered as the cells are met, as that walk numbers them.
    ListSums& c = listSums_[number];
    c.kol = R48(c.kol + static_cast<long double>(r.Kol));
    c.sum = R48(c.sum + static_cast<long double>(r.Sum));
    if (!fresh) continue;
    if (detal) {
      if (first(inT, r.NN)) ListT.push_back(&r);
      if (first(inGP, r.GrKl)) ListGP.push_back(&r);
    } else {
      switch (Kind) {
        case CubeKind::GrupGrKl:
          if (first(inGT, r.Gr)) ListGT.push_back(&r);
          if (first(inGP, r.GrKl)) ListGP.push_back(&r);
          break;
        case CubeKind::KlTov:
          if (first(inT, r.NN)) ListT.push_back(&r);
          if (first(inP, r.CodeKl)) ListP.push_back(&r);
          break;
        case CubeKind::GrKlTov:
          if (first(inT, r.NN)) ListT.push_back(&r);
          if (first(inGP, r.GrKl)) ListGP.push_back(&r);
          break;
        default:
          if (first(inGT, r.Gr)) ListGT.push_back(&r);
          if (first(inP, r.CodeKl)) ListP.push_back(&r);
      }
    }
    cellOf_.emplace(pairKey(a, b), uint32_t(ListCell.size()));
    ListCell.push_back(&r);
  }
  listsHashed_ = numbers.hashed;
  auto grName = [](const TRecCube& r) { return bytes(r.GrupName); };
  auto goodsName = [](const TRecCube& r) { return bytes(r.Name); };
  auto buyerName = [](const TRecCube& r) { return bytes(NameKl(r.CodeKl, false)); };
  auto groupName = [](const TRecCube& r) { return bytes(NameKl(r.GrKl, false)); };
  if (detal) {
    ExchangePass(ListT, goodsName);
    ExchangePass(ListGP, groupName);
    return;
  }
  switch (Kind) {
    case CubeKind::GrupGrKl:
      ExchangePass(ListGT, grName);
      ExchangePass(ListGP, groupName);
      break;
    case CubeKind::KlTov:
    case CubeKind::GrKlTov:
      ExchangePass(ListT, grName);
      ExchangePass(ListT, goodsName);
      if (Kind == CubeKind::KlTov) ExchangePass(ListP, buyerName);
      else ExchangePass(ListGP, groupName);
      break;
    case CubeKind::KlFacet:
      ExchangePass(ListGT, grName);
      if (C.CBoxGrupM)
        // By the group's name, then the buyer's: both texts, the group's
        // padded so that a shorter group name never runs into a buyer's.
        ExchangePass(ListP, [](const TRecCube& r) {
          QByteArray k = bytes(r.NameGrKl);
          k.append('\0');
          return k + bytes(r.NameKl);
        });
      else ExchangePass(ListP, [](const TRecCube& r) { return bytes(r.NameKl); });
      break;
    default:
      ExchangePass(ListGT, grName);
      ExchangePass(ListP, buyerName);
  }
}

void TRepCube::sumCells(bool detal, std::vector<OtherSums>& sums, CellPairs& goods, CellPairs& docs) const {
  // A cell is the first of its rows met walking from the last, as the lists
  // find it: its totals start there, each row then added in that order. The
  // totals gather side by side, apart from the rows, which lie apart.
  // The quantity and the sum are summed by the lists' walk, which reads the
  // lines of the row that hold them: with all five roundings a row here,
  // this walk was the longer of the two.
  sums.clear();
  sums.reserve(4096);
  CellNumbers numbers(cellsByGroup(detal));
  constexpr size_t kAhead = 6;  // rows asked for ahead: each lies apart
  for (size_t i = StGRep.size(); i-- > 0;) {
    if (i >= kAhead) prefetchRow(StGRep[i - kAhead]);
    TRecCube& r = *StGRep[i];
    if (detal && r.Gr != SelGr) continue;
    const auto [a, b] = cellCodes(r);
    uint32_t& number = numbers.slot(a, b);
    if (number == CellNumbers::kNone) {
      number = uint32_t(sums.size());
      sums.push_back({});
      sums.back().cell = &r;
    }
    OtherSums& c = sums[number];
    c.sumZ = R48(c.sumZ + static_cast<long double>(r.SumZ));
    if (!IsRowZero(r.Mip)) c.mip = R48(c.mip + static_cast<long double>(r.Kol) / r.Mip);
    c.mip2 = R48(c.mip2 + static_cast<long double>(r.Kol) * r.Mip2);
    if (Kind != CubeKind::GrupGrKl) {
      goods.emplace_back(pairKey(a, b), r.NN);
      docs.emplace_back(pairKey(a, b), r.DocNom);
    }
  }
  sumsHashed_ = numbers.hashed;
}

void TRepCube::countCells(bool detal) {
  // (cell, goods code) and (cell, invoice) of every row, to count the
  // distinct ones of each cell.
  CellPairs goods, docs;
  std::vector<OtherSums> others;
  // The cells' sums and the distinct buyers beside the lists: the lists'
  // walk alone writes rows (their group names), and none needs another's
  // result.
  detal_ = detal;
  distinct_.reset();
  // The buyers of the goods groups by buyer groups are counted by the
  // lists' walk where their tables hold every row, else by a walk beside.
  buyerBits_.on = Kind == CubeKind::GrupGrKl && !detal && startBuyerBits();
  std::optional<sys::Beside> buyers;
  if (Kind == CubeKind::GrupGrKl && !buyerBits_.on)
    buyers.emplace(sys::Beside::orHere([this, detal] { countBuyers(detal); }, kReadThreadsFrom));
  {
    sys::Beside sums = sys::Beside::orHere([this, detal, &others, &goods, &docs] { sumCells(detal, others, goods, docs); },
                     kReadThreadsFrom + 1);
    const bool bits = buyerBits_.on;
    buildLists(detal);
    if (bits && buyerBits_.on) finishBuyerBits();
    else if (bits) countBuyers(detal);  // a row the tables did not hold
    sums.join();
  }
  if (buyers) buyers->join();
  // Both walks number the cells as they meet them, from the last row.
  if (others.size() != ListCell.size()) throw std::logic_error("TRepCube: the cells' walks disagree");
  cells_.assign(ListCell.size(), TCubeCell{});
  for (size_t n = 0; n < ListCell.size(); ++n) {
    const TRecCube& r = *ListCell[n];
    if (others[n].cell != &r) throw std::logic_error("TRepCube: the cells' walks disagree");
    TCubeCell& c = cells_[n];
    c.ItKol = listSums_[n].kol, c.ItSum = listSums_[n].sum;
    c.ItSumZ = others[n].sumZ, c.ItMipPlus = others[n].mip, c.ItMip2Plus = others[n].mip2;
    c.Mip = r.Mip, c.Mip2 = r.Mip2;
  }
  if (Kind == CubeKind::GrupGrKl) {
    for (size_t n = 0; n < ListCell.size(); ++n) {
      const TRecCube& r = *ListCell[n];
      cells_[n].KlCount = detal ? GetKlCountDetal(r.NN, r.GrKl) : GetKlCount(r.Gr, r.GrKl);
      cells_[n].MedSKU = detal ? GetMedSKUDetal(r.NN, r.GrKl) : GetMedSKU(r.Gr, r.GrKl);
    }
    return;
  }
  auto countDistinct = [&](CellPairs& v, int32_t TCubeCell::*field) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    for (const auto& [k, x] : v) ++(cells_[*cellOf_.find(k)].*field);
  };
  if (Kind != CubeKind::KlTov && Kind != CubeKind::GrKlTov) countDistinct(goods, &TCubeCell::CountSKU);
  countDistinct(docs, &TCubeCell::CountDoc);
}

void TRepCube::countBuyers(bool detal) {
  // Every row's buyer, goods group (goods code in the opened group) and
  // buyer group: the count walks these by buyer instead of the rows.
  struct BuyerRow {
    int32_t buyer, g, grKl;
  };
  std::vector<BuyerRow> byBuyer;
  byBuyer.reserve(StGRep.size());
  buyerRowsWalked_ += int64_t(StGRep.size());
  constexpr size_t kAhead = 6;  // rows asked for ahead: each lies apart
  // From the last, as the lists and the sums walk beside it: each row is
  // brought in once for the three.
  for (size_t i = StGRep.size(); i-- > 0;) {
    if (i >= kAhead) prefetchRow(StGRep[i - kAhead], 0, 16);
    const TRecCube& r = *StGRep[i];
    byBuyer.push_back({r.CodeKl, detal ? r.NN : r.Gr, r.GrKl});
  }
  // Buyers and (buyer, goods) pairs by buyer group and goods group (goods
  // code in the opened group), -1 standing for any.
  {
    // Every row is one (buyer, goods) pair, so a key's pairs are its rows;
    // its buyers are counted once per buyer, walking the rows buyer by buyer:
    // a key counts a buyer when the buyer's stamp is not yet on it.
    // Only the grouping by buyer matters, not the order within a buyer:
    // client codes lie close together, so the rows are counted out by code
    // in two passes; codes spread far apart are sorted.
    int32_t lo = INT32_MAX, hi = INT32_MIN;
    for (const BuyerRow& x : byBuyer) lo = std::min(lo, x.buyer), hi = std::max(hi, x.buyer);
    const uint64_t span = byBuyer.empty() ? 0 : uint64_t(int64_t(hi) - lo) + 1;
    if (span > 0 && span <= uint64_t(byBuyer.size()) * 4 + 4096) {
      std::vector<uint32_t> at(size_t(span) + 1, 0);
      for (const BuyerRow& x : byBuyer) ++at[size_t(int64_t(x.buyer) - lo) + 1];
      for (size_t i = 1; i < at.size(); ++i) at[i] += at[i - 1];
      std::vector<BuyerRow> grouped(byBuyer.size());
      for (const BuyerRow& x : byBuyer) grouped[at[size_t(int64_t(x.buyer) - lo)]++] = x;
      byBuyer.swap(grouped);
    } else {
      std::sort(byBuyer.begin(), byBuyer.end(), [](const BuyerRow& x, const BuyerRow& y) { return x.buyer < y.buyer; });
    }
    // The cells are being listed meanwhile: room for a few thousand keys,
    // grown past that.
    distinct_.reserve(4096);
    // Where the buyer groups and goods groups (and -1) span a small range,
    // as they do but in the opened group, each key counts in a table by
    // the two codes, which a step finds without a hash or a probe, and the
    // keys met go to the index at the end.
    int64_t aLo = -1, aHi = -1, bLo = -1, bHi = -1;
    for (const BuyerRow& x : byBuyer)
      aLo = std::min<int64_t>(aLo, x.grKl), aHi = std::max<int64_t>(aHi, x.grKl), bLo = std::min<int64_t>(bLo, x.g),
      bHi = std::max<int64_t>(bHi, x.g);
    const uint64_t aSpan = uint64_t(aHi - aLo) + 1, bSpan = uint64_t(bHi - bLo) + 1;
    const bool byTable = aSpan <= kBuyerTableSlots && bSpan <= kBuyerTableSlots && aSpan * bSpan <= kBuyerTableSlots;
    std::vector<Distinct> table(byTable ? size_t(aSpan * bSpan) : 0);
    auto slotOf = [&](int32_t a, int32_t b) __attribute__((always_inline)) -> Distinct& {
      if (!byTable) return *distinct_.emplace(pairKey(a, b), Distinct{}).first;
      return table[size_t(uint64_t(a - aLo) * bSpan + uint64_t(b - bLo))];
    };
    uint32_t stamp = 0;
    auto count = [&](int32_t x, int32_t y, int pairs) __attribute__((always_inline)) {
      // One key at a time: an insert into the index may move its slots.
      Distinct& d = slotOf(x, y);
      d.pairs += pairs;
      // Without a branch: whether a key has met the buyer yet is anyone's guess.
      d.buyers += int(d.lastBuyer != stamp);
      d.lastBuyer = stamp;
    };
    for (size_t a = 0; a < byBuyer.size();) {
      size_t b = a;
      ++stamp;
      bool oneGroup = true;  // as a buyer's rows are: the group is the buyer's
      for (; b < byBuyer.size() && byBuyer[b].buyer == byBuyer[a].buyer; ++b)
        oneGroup = oneGroup && byBuyer[b].grKl == byBuyer[a].grKl;
      for (size_t i = a; i < b; ++i) {
        const int32_t g = byBuyer[i].g, grKl = byBuyer[i].grKl;
        count(grKl, g, 1);
        count(-1, g, 1);
        if (!oneGroup) count(grKl, -1, 1), count(-1, -1, 1);
      }
      // The keys of the buyer's group and of all groups take the buyer's
      // rows at once.
      if (oneGroup) count(byBuyer[a].grKl, -1, int(b - a)), count(-1, -1, int(b - a));
      a = b;
    }
    for (size_t i = 0; i < table.size(); ++i)
      if (table[i].pairs > 0)
        distinct_.emplace(pairKey(int32_t(aLo + int64_t(i / bSpan)), int32_t(bLo + int64_t(i % bSpan))), table[i]);
  }
}

bool TRepCube::startBuyerBits() {
  // Every row's buyer is one of those held as its rows were made: their
  // codes and groups give the tables' ranges. A buyer group below 0 would
  // meet the key of any group (-1): the walk beside counts those.
  BuyerBits& b = buyerBits_;
  if (buyers_.empty()) return false;
  int32_t kodLo = INT32_MAX, kodHi = INT32_MIN, grLo = INT32_MAX, grHi = INT32_MIN;
  for (const TRecCube::Buyer& x : buyers_)
    kodLo = std::min(kodLo, x.CodeKl), kodHi = std::max(kodHi, x.CodeKl), grLo = std::min(grLo, x.GrKl),
    grHi = std::max(grHi, x.GrKl);
  constexpr int64_t kMaxKods = 1 << 15, kMaxGroups = 256;  // 1 MB of bits, 256 KB of rows at most
  const int64_t kods = int64_t(kodHi) - kodLo + 1, groups = int64_t(grHi) - grLo + 1;
  if (grLo < 0 || kods > kMaxKods || groups > kMaxGroups) return false;
  b.kodLo = kodLo, b.grLo = grLo, b.kods = uint32_t(kods), b.groups = uint32_t(groups);
  b.bits.assign(size_t(kods) * 4, 0);
  b.grOf.assign(size_t(kods), BuyerBits::kNoGroup);
  b.rows.assign(size_t(groups) * 256, 0);
  return true;
}

void TRepCube::finishBuyerBits() {
  // Buyers and rows by (buyer group, goods group), by goods group of any
  // buyer group, by buyer group and of all: the keys countBuyers makes.
  const BuyerBits& b = buyerBits_;
  std::vector<int32_t> buyers(b.rows.size(), 0), ofGroup(b.groups, 0), ofGoods(256, 0);
  int32_t all = 0;
  for (uint32_t k = 0; k < b.kods; ++k) {
    if (b.grOf[k] == BuyerBits::kNoGroup) continue;
    const size_t a = size_t(b.grOf[k] - b.grLo);
    for (uint32_t w = 0; w < 4; ++w)
      for (uint64_t x = b.bits[size_t(k) * 4 + w]; x; x &= x - 1) {
        const int g = int(w * 64) + __builtin_ctzll(x);
        ++buyers[a * 256 + size_t(g)], ++ofGoods[size_t(g)];
      }
    ++ofGroup[a], ++all;  // a buyer held a group by a row of theirs
  }
  std::vector<int32_t> rowsOfGoods(256, 0);
  int32_t rowsAll = 0;
  distinct_.reserve(4096);
  for (uint32_t a = 0; a < b.groups; ++a) {
    int32_t rowsOfGroup = 0;
    for (int g = 0; g < 256; ++g) {
      const int32_t n = b.rows[size_t(a) * 256 + size_t(g)];
      if (n == 0) continue;
      rowsOfGroup += n, rowsOfGoods[size_t(g)] += n;
      distinct_.emplace(pairKey(b.grLo + int32_t(a), g), Distinct{buyers[size_t(a) * 256 + size_t(g)], n});
    }
    rowsAll += rowsOfGroup;
    if (rowsOfGroup > 0) distinct_.emplace(pairKey(b.grLo + int32_t(a), -1), Distinct{ofGroup[a], rowsOfGroup});
  }
  for (int g = 0; g < 256; ++g)
    if (rowsOfGoods[size_t(g)] > 0)
      distinct_.emplace(pairKey(-1, g), Distinct{ofGoods[size_t(g)], rowsOfGoods[size_t(g)]});
  if (rowsAll > 0) distinct_.emplace(pairKey(-1, -1), Distinct{all, rowsAll});
}

void TRepCube::DopWork() { countCells(false); }

void TRepCube::DopWorkDetal() { countCells(true); }

int TRepCube::GetKlCount(int32_t GrT, int32_t GrK) const {
  const Distinct* f = distinct_.find(pairKey(GrK, GrT));
  return f ? f->buyers : 0;
}

double TRepCube::GetMedSKU(int32_t GrT, int32_t GrK) const {
  const Distinct* f = distinct_.find(pairKey(GrK, GrT));
  if (!f || f->buyers == 0) return 0;
  return double(f->pairs) / f->buyers;
}

// In the goods-item view the counts are kept by goods code.
int TRepCube::GetKlCountDetal(int32_t NN, int32_t GrK) const { return GetKlCount(NN, GrK); }
double TRepCube::GetMedSKUDetal(int32_t NN, int32_t GrK) const { return GetMedSKU(NN, GrK); }

TRepCube::Totals TRepCube::totalsOf(int32_t a, int32_t b) const {
  auto add = [](Totals& t, const TCubeCell& c) {
    t.kol += c.ItKol;
    t.sum += c.ItSum;
    t.sumZ += c.ItSumZ;
    t.mip += c.ItMipPlus;
    t.mip2 += c.ItMip2Plus;
  };
  if (a == -1 || b == -1) {
    TotalsBy& by = totals_;
    if (!by.ready) {
      by.byA.reset(), by.byB.reset(), by.all = {};
      for (size_t n = 0; n < ListCell.size(); ++n) {
        const uint64_t k = cellKey(*ListCell[n]);
        const TCubeCell& c = cells_[n];
        add(*by.byA.emplace(k >> 32, Totals{}).first, c);
        add(*by.byB.emplace(uint32_t(k), Totals{}).first, c);
        add(by.all, c);
      }
      by.ready = true;
    }
    if (a == -1 && b == -1) return by.all;
    const Totals* t = a == -1 ? by.byB.find(uint32_t(b)) : by.byA.find(uint32_t(a));
    return t ? *t : Totals{};
  }
  Totals t;
  for (size_t n = 0; n < ListCell.size(); ++n) {
    const uint64_t k = cellKey(*ListCell[n]);
    const int32_t ca = int32_t(k >> 32), cb = int32_t(uint32_t(k));
    if (ca != a || cb != b) continue;
    add(t, cells_[n]);
  }
  return t;
}

// ---- the cell texts ----

QString TRepCube::GetInfo(int32_t K, int Ind, int32_t G) const {
  if (Kind == CubeKind::GrupGrKl) {
    if (K > 0 && G > 0) {
      const TCubeCell* c = cell(K, G);
      if (!c) return {};
      switch (Ind) {
        case 1: return klCount(c->KlCount);
        case 2: return ratio(c->MedSKU);
        case 3: return qty(c->ItMipPlus);
        case 4: return money(c->ItSum);
        case 5: return ratio(c->ItProc());
        case 6: return qty(c->ItMip2Plus);
        default: return {};
      }
    }
    if (G != -1 && K != -1) return {};
    const Totals t = totalsOf(K, G);
    switch (Ind) {
      case 1: return klCount(GetKlCount(G, K));
      case 2: return ratio(GetMedSKU(G, K));
      case 3: return qty(double(t.mip));
      case 4: return money(double(t.sum));
      case 5: return ratio(markup(t.sum, t.sumZ));
      case 6: return qty(double(t.mip2));
      default: return {};
    }
  }
  // The others: the goods group, facet or goods item G of the column, the
  // buyer or buyer group K of the row.
  if (K < 1 || G < 1) return {};
  const TCubeCell* c = cell(K, G);
  if (!c) return {};
  if (Kind == CubeKind::KlNac) switch (Ind) {
      case 1: return money(c->ItSumZ);
      case 2: return money(c->ItSum);
      case 3: return money(double(static_cast<long double>(c->ItSum) - c->ItSumZ));
      case 4: return FmtNumPoint(10, 1, c->ItProc());
      default: return {};
    }
  if (Kind == CubeKind::KlTov || Kind == CubeKind::GrKlTov) switch (Ind) {
      case 1: return qty(c->ItKol);
      case 2: return qty(c->ItMip());
      case 3: return money(c->ItSum);
      case 4: return whole(c->CountDoc);
      case 5: return FmtNumPoint(10, 1, c->ItMip2());
      default: return {};
    }
  switch (Ind) {
    case 1: return qty(c->ItKol);
    case 2: return qty(c->ItMip());
    case 3: return money(c->ItSum);
    case 4: return whole(c->CountSKU);
    case 5: return whole(c->CountDoc);
    case 6: return c->ItKol > 0 ? QStringLiteral("1") : QString();
    default: return {};
  }
}

QString TRepCube::GetInfoDetal(int32_t K, int Ind, int32_t NN) const {
  if (K >= 1 && NN >= 1) {
    const TCubeCell* c = cell(K, NN);
    if (!c) return {};
    switch (Ind) {
      case 1: return klCount(c->KlCount);
      case 2: return ratio(c->MedSKU);
      case 3: return qty(c->ItMipPlus);
      case 4: return money(c->ItSum);
      case 5: return ratio(c->ItProc());
      case 6: return qty(c->ItMip2Plus);
      default: return {};
    }
  }
  if (NN != -1 && K != -1) return {};
  const Totals t = totalsOf(K, NN);
  switch (Ind) {
    case 1: return klCount(GetKlCountDetal(NN, K));
    case 2: return {};
    case 3: return qty(double(t.mip));
    case 4: return money(double(t.sum));
    case 5: return ratio(markup(t.sum, t.sumZ));
    case 6: return qty(double(t.mip2));
    default: return {};
  }
}

QString TRepCube::GetDopInfo(int32_t col, int Ind, int32_t row) const {
  if (Kind == CubeKind::KlNac) {
    if (row == -1000) {
      if (col < -50 || Ind < -50) {
        // Where the total row meets the total columns: the overall totals.
        const Totals t = totalsOf(-1, -1);
        switch (col) {
          case -100: return money(double(t.sumZ));
          case -200: return money(double(t.sum));
          case -300: return money(double(t.sum - t.sumZ));
          case -400: return FmtNumPoint(10, 1, markup(t.sum, t.sumZ));
          default: return {};
        }
      }
      if (col < 0) return {};
      const Totals t = totalsOf(-1, col);
      switch (Ind) {
        case 1: return money(double(t.sumZ));
        case 2: return money(double(t.sum));
        case 3: return money(double(t.sum - t.sumZ));
        case 4: return FmtNumPoint(10, 1, markup(t.sum, t.sumZ));
        default: return {};
      }
    }
    if (col <= -100) {
      const Totals t = totalsOf(row, -1);
      switch (col) {
        case -100: return money(double(t.sumZ));
        case -200: return money(double(t.sum));
        case -300: return money(double(t.sum - t.sumZ));
        case -400: return FmtNumPoint(10, 1, markup(t.sum, t.sumZ));
        default: return {};
      }
    }
  }
  if (row < 0) return {};
  switch (col) {
    case -10: return KlientDir().AdresKS(row);
    case -20: return MNameKl(row, QString());
    case -30:
      if (Kind == CubeKind::GrKlTov) return NameKl(row, false);
      if (Kind == CubeKind::KlFacet) {
        for (size_t i = 0; i < RowObj.size(); ++i)
          if (RowObj[i] == row && i < RowRec.size() && RowRec[i]) return RowRec[i]->NameGrKl;
        return {};
      }
      return NameKl(GrupOfKl(row), false);
    case -40: return KlientDir().PrimKS(row);
    case -50: return TTNameKl(row);
    default: return {};
  }
}

double TRepCube::GetSum(int Ind) const {
  long double s = 0;
  for (const TCubeCell& c : cells_) s += Ind == 1 ? c.ItKol : Ind == 3 ? c.ItSum : c.ItMip2();
  return double(s);
}

// ---- the grids ----

void TRepCube::finishGrid(int rows, int cols) {
  StGrid = RepGrid{};
  StGrid.resize(rows, cols);
  StGrid.widthsPx.assign(size_t(cols), 65);
  RowObj.assign(size_t(rows), 0);
  RowRec.assign(size_t(rows), nullptr);
  ColObj0.assign(size_t(cols), 0);
  ColObj1.assign(size_t(cols), 0);
}

void TRepCube::setColumn(int c, int32_t obj0, int32_t obj1, const QString& head0, const QString& head1) {
  ColObj0[size_t(c)] = obj0;
  ColObj1[size_t(c)] = obj1;
  StGrid.cell(c, 0) = head0;
  StGrid.cell(c, 1) = head1;
}

void TRepCube::PrintGrid() {
  switch (Kind) {
    case CubeKind::GrupGrKl: break;
    case CubeKind::KlTov:
    case CubeKind::GrKlTov: printGoodsGrid(); return;
    case CubeKind::KlNac: printMarkupGrid(); return;
    default: printBuyerGrid(); return;
  }
  static const char* heads[] = {"кол-во клиентов", "сред.SKU", "кол-во упаковок", "сумма", "% наценки", "вес"};
  const int gp = int(ListGP.size()), gt = int(ListGT.size());
  const int cols = 2 + 6 * gp + 6, rows = 2 + gt + 1;
  finishGrid(rows, cols);
  StGrid.fixedRows = 2;
  StGrid.fixedCols = 2;
  StGrid.setWidth(0, 20);
  StGrid.setWidth(1, 170);
  StGrid.cell(1, 0) = QStringLiteral("Группа клиентов");
  StGrid.cell(1, 1) = QStringLiteral("Товарная группа");
  RowObj[size_t(rows - 1)] = -1;
  StGrid.cell(1, rows - 1) = QStringLiteral("Итого");
  for (int j = 0; j <= gp; ++j) {
    const bool total = j == gp;
    const int32_t code = total ? -1 : ListGP[size_t(j)]->GrKl;
    for (int m = 0; m < 6; ++m) {
      const int c = 6 * j + 2 + m;
      const QString head0 = total ? QStringLiteral("Итого") : m == 0 ? NameKl(code, false) : QString();
      setColumn(c, code, m + 1, head0, QString::fromUtf8(heads[m]));
    }
    StGrid.setWidth(6 * j + 2, 30);
    StGrid.setWidth(6 * j + 6, 40);
  }
  for (int i = 0; i < gt; ++i) {
    RowObj[size_t(i + 2)] = ListGT[size_t(i)]->Gr;
    StGrid.cell(1, i + 2) = ListGT[size_t(i)]->GrupName;
  }
  for (int r = 2; r < rows; ++r)
    for (int c = 2; c < cols; ++c) StGrid.cell(c, r) = GetInfo(ColObj0[size_t(c)], ColObj1[size_t(c)], RowObj[size_t(r)]);
}

void TRepCube::PrintGridDetal() {
  static const char* heads[] = {"кол-во клиентов", "сред.SKU", "кол-во упаковок", "сумма", "% наценки", "вес"};
  const int gp = int(ListGP.size()), gt = int(ListT.size());
  const int cols = 2 + 6 * gp + 6, rows = 2 + gt + 1;
  finishGrid(rows, cols);
  StGrid.fixedRows = 2;
  StGrid.fixedCols = 2;
  StGrid.setWidth(0, 20);
  StGrid.setWidth(1, 250);
  StGrid.cell(1, 0) = QStringLiteral("Группа клиентов");
  StGrid.cell(1, 1) = QStringLiteral("Наименование товаров");
  RowObj[size_t(rows - 1)] = -1;
  StGrid.cell(1, rows - 1) = QStringLiteral("Итого");
  for (int j = 0; j <= gp; ++j) {
    const bool total = j == gp;
    const int32_t code = total ? -1 : ListGP[size_t(j)]->GrKl;
    for (int m = 0; m < 6; ++m) {
      const QString head0 = total ? QStringLiteral("Итого") : m == 0 ? NameKl(code, false) : QString();
      setColumn(6 * j + 2 + m, code, m + 1, head0, QString::fromUtf8(heads[m]));
    }
    StGrid.setWidth(6 * j + 2, 30);
    StGrid.setWidth(6 * j + 6, 40);
  }
  for (int i = 0; i < gt; ++i) {
    RowObj[size_t(i + 2)] = ListT[size_t(i)]->NN;
    StGrid.cell(1, i + 2) = ListT[size_t(i)]->Name;
  }
  for (int r = 2; r < rows; ++r)
    for (int c = 2; c < cols; ++c)
      StGrid.cell(c, r) = GetInfoDetal(ColObj0[size_t(c)], ColObj1[size_t(c)], RowObj[size_t(r)]);
}

bool TRepCube::ExpGrup(int row) {
  if (SelGr != -1) {
    SelGr = -1;
    DopWork();
    PrintGrid();
    return false;
  }
  SelGr = row >= 0 && size_t(row) < RowObj.size() ? RowObj[size_t(row)] : -1;
  if (SelGr < 1 || SelGr > 200) {
    SelGr = -1;
    return false;
  }
  DopWorkDetal();
  PrintGridDetal();
  return true;
}

void TRepCube::addInfoColumns(int& c, bool withType) {
  struct Info {
    bool on;
    int32_t code;
    const char* head;
  };
  const Info infos[] = {{C.CBoxAdres, -10, "Адрес покупателя"},
                        {C.CBoxMgName, -20, "Менеджер(продавец)"},
                        {C.CBoxGrupName, -30, "Группа покупателя"},
                        {C.CBoxPrim1, -40, "Примечание 1"},
                        {withType && C.CBoxTT, -50, "Тип покупателя"}};
  for (const Info& i : infos) {
    if (!i.on) continue;
    setColumn(c, i.code, i.code, QString::fromUtf8(i.head), QString());
    StGrid.setWidth(c, 150);
    ++c;
  }
}

namespace {
int infoCount(const TRepCube::Cond& c, bool withType) {
  return int(c.CBoxAdres) + int(c.CBoxMgName) + int(c.CBoxGrupName) + int(c.CBoxPrim1) + int(withType && c.CBoxTT);
}
}  // namespace

void TRepCube::printBuyerGrid() {
  const bool facets = Kind == CubeKind::KlFacet, fakt = facets && C.CBoxFakt;
  const int per = fakt ? 1 : 5, gt = int(ListGT.size()), p = int(ListP.size());
  const int cols = 2 + per * gt + infoCount(C, true), rows = 2 + p;
  finishGrid(rows, cols);
  if (rows > 2) StGrid.fixedRows = 2;
  if (facets ? cols > 1 : cols > 2) StGrid.fixedCols = facets ? 1 : 2;
  StGrid.setWidth(0, 20);
  StGrid.setWidth(1, 230);
  StGrid.cell(1, 0) = facets ? QStringLiteral("Фасет") : QStringLiteral("Товарная группа");
  StGrid.cell(1, 1) = QStringLiteral("Покупатели");
  static const char* heads[] = {"кол-во шт.", "кол-во уп.", "сумма", "SKU", "кол-во накл."};
  for (int k = 0; k < gt; ++k) {
    const TRecCube& g = *ListGT[size_t(k)];
    if (fakt) {
      setColumn(k + 2, g.Gr, 6, g.GrupName, QString());
      continue;
    }
    for (int m = 0; m < 5; ++m)
      setColumn(5 * k + 2 + m, g.Gr, m + 1, m == 0 ? g.GrupName : QString(), QString::fromUtf8(heads[m]));
  }
  int c = 2 + per * gt;
  addInfoColumns(c, true);
  for (int i = 0; i < p; ++i) {
    const TRecCube& b = *ListP[size_t(i)];
    RowObj[size_t(i + 2)] = b.CodeKl;
    if (facets) RowRec[size_t(i + 2)] = &b;
    StGrid.cell(1, i + 2) = b.NameKl;
  }
  for (int r = 2; r < rows; ++r)
    for (int col = 2; col < cols; ++col) {
      const int32_t o = ColObj0[size_t(col)], m = ColObj1[size_t(col)];
      StGrid.cell(col, r) = o < 0 || m < 0 ? GetDopInfo(o, m, RowObj[size_t(r)]) : GetInfo(RowObj[size_t(r)], m, o);
    }
}

void TRepCube::printGoodsGrid() {
  const bool buyers = Kind == CubeKind::KlTov;
  struct Measure {
    bool on;
    int ind;
    const char* head;
  };
  std::vector<Measure> measures;
  if (buyers) {
    const Measure all[] = {{C.CBoxCount, 1, "кол-во шт."},
                           {C.CBoxMP, 2, "кол-во уп."},
                           {C.CBoxSum, 3, "сумма"},
                           {C.CBoxDocCount, 4, "кол-во накл."},
                           {C.CBoxMP2, 5, "вес"}};
    for (const Measure& m : all)
      if (m.on) measures.push_back(m);
  } else {
    measures = {{true, 1, "кол-во шт."}, {true, 2, "кол-во уп."}, {true, 3, "сумма"}, {true, 4, "кол-во накл."}};
  }
  SubColCount = int(measures.size());
  const std::vector<TRecCube*>& side = buyers ? ListP : ListGP;
  const int t = int(ListT.size()), p = int(side.size());
  const int extra = buyers ? int(C.CBoxSumCol) + 3 * int(C.CBoxSumIt) : 0;
  const int cols = 2 + SubColCount * t + infoCount(C, buyers), rows = 2 + p + extra;
  finishGrid(rows, cols);
  if (buyers ? rows >= 3 : rows > 2) StGrid.fixedRows = 2;
  if (buyers ? cols >= 3 : cols > 2) StGrid.fixedCols = 2;
  StGrid.setWidth(0, 20);
  StGrid.setWidth(1, 230);
  StGrid.cell(1, 0) = QStringLiteral("Товары");
  StGrid.cell(1, 1) = buyers ? QStringLiteral("Покупатели") : QStringLiteral("Покупатели (группы)");
  for (int k = 0; k < t; ++k) {
    const TRecCube& g = *ListT[size_t(k)];
    for (int m = 0; m < SubColCount; ++m)
      setColumn(k * SubColCount + 2 + m, g.NN, measures[size_t(m)].ind, m == 0 ? TrimStrMode(g.Name, 5) : QString(),
                QString::fromUtf8(measures[size_t(m)].head));
  }
  int c = 2 + SubColCount * t;
  addInfoColumns(c, buyers);
  for (int i = 0; i < p; ++i) {
    const TRecCube& b = *side[size_t(i)];
    RowObj[size_t(i + 2)] = buyers ? b.CodeKl : b.GrKl;
    StGrid.cell(1, i + 2) = buyers ? b.NameKl : b.NameGrKl;
  }
  for (int r = 2; r < 2 + p; ++r)
    for (int col = 2; col < cols; ++col) {
      const int32_t o = ColObj0[size_t(col)], m = ColObj1[size_t(col)];
      StGrid.cell(col, r) = o < 0 || m < 0 ? GetDopInfo(o, m, RowObj[size_t(r)]) : GetInfo(RowObj[size_t(r)], m, o);
    }
  int r = 2 + p;
  if (buyers && C.CBoxSumCol) {
    StGrid.cell(1, r) = QStringLiteral("Итого");
    for (int col = 2; col < cols; ++col) {
      long double s = 0;
      for (int b = 2; b < 2 + p; ++b) s += cellNumber(StGrid.cell(col, b));
      StGrid.cell(col, r) = zero(s) ? QString() : FmtKolType(10, 2, QStringLiteral("f"), double(s));
    }
    ++r;
  }
  if (buyers && C.CBoxSumIt) {
    static const char* heads[] = {"Итого кол-во", "Итого сумма", "Итого вес"};
    const int inds[] = {1, 3, 5};
    for (int k = 0; k < 3; ++k, ++r) {
      for (int col = 2; col < cols; ++col) StGrid.cell(col, r).clear();
      StGrid.cell(1, r) = QString::fromUtf8(heads[k]);
      if (cols > 2) StGrid.cell(2, r) = FmtKolType(10, 2, QStringLiteral("f"), GetSum(inds[k]));
    }
  }
}

void TRepCube::printMarkupGrid() {
  const int gt = int(ListGT.size()), p = int(ListP.size());
  const int cols = 2 + 4 * gt + 4 + infoCount(C, true), rows = 2 + p + 1;
  finishGrid(rows, cols);
  StGrid.fixedRows = 2;
  StGrid.fixedCols = 2;
  StGrid.setWidth(0, 20);
  StGrid.setWidth(1, 230);
  StGrid.cell(1, 0) = QStringLiteral("Товарная группа");
  StGrid.cell(1, 1) = QStringLiteral("Покупатели");
  static const char* heads[] = {"Зак.сумма", "Прод.сумма", "Наценка(руб.)", "Наценка(%)"};
  static const char* totals[] = {"зак.сумма", "прод.сумма", "наценка(руб.)", "наценка(%)"};
  for (int k = 0; k < gt; ++k) {
    const TRecCube& g = *ListGT[size_t(k)];
    for (int m = 0; m < 4; ++m)
      setColumn(4 * k + 2 + m, g.Gr, m + 1, m == 0 ? g.GrupName : QString(), QString::fromUtf8(heads[m]));
  }
  for (int m = 0; m < 4; ++m)
    setColumn(4 * gt + 2 + m, -100 * (m + 1), -100 * (m + 1), QStringLiteral("Итого"), QString::fromUtf8(totals[m]));
  int c = 4 * gt + 6;
  addInfoColumns(c, true);
  for (int i = 0; i < p; ++i) {
    const TRecCube& b = *ListP[size_t(i)];
    RowObj[size_t(i + 2)] = b.CodeKl;
    StGrid.cell(1, i + 2) = b.NameKl;
  }
  RowObj[size_t(rows - 1)] = -1000;
  StGrid.cell(1, rows - 1) = QStringLiteral("Итого");
  for (int r = 2; r < rows; ++r)
    for (int col = 2; col < cols; ++col) {
      const int32_t o = ColObj0[size_t(col)], m = ColObj1[size_t(col)], ro = RowObj[size_t(r)];
      StGrid.cell(col, r) = o < 0 || m < 0 || ro < 0 ? GetDopInfo(o, m, ro) : GetInfo(ro, m, o);
    }
}

}  // namespace lmw::reports
