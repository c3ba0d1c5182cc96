// The document tables of a КУБ package: the sales invoices of the period as
// orders and sellings (exported lines adding up above 0) or returns (below
// 0), heads and rows; and the goods motion of the posted invoices and
// receipts, one row per sender, recipient, kind, day and goods item.
#include <QDate>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/ByteOrder.h"
#include "base/text/CodePage.h"
#include "base/dates/FormatSettings.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "base/money/Vat.h"
#include "exchange/salesforce/kub/KubTables.h"
#include "exchange/salesforce/shared/SalesForceStorage.h"
#include "exchange/salesforce/shared/SfaSkeleton.h"
#include "exchange/salesforce/shared/WritePipe.h"
#include "model/ShortText.h"
#include "platform/net/Codec.h"
#include "store/records/RecordsDocs.h"

namespace lmw::sfa {

namespace {

struct kub_KindRow {
  const char* heads;
  const char* rows;
  const char* headHeader;
  const char* rowHeader;
  const char* refKind;
};

const kub_KindRow& kub_kindRow(KubTables::DocKind k) {
  static const kub_KindRow rows[] = {
      {"CustomerShopsGoodsOrdersHeads", "CustomerShopsGoodsOrdersRows",
       "ID_TERRITORY^UNIQ_INDEX_OBJECT^UNIQ_INDEX_CUSTOMER^UNIQ_INDEX_CUSTOMERSHOP^UNIQ_INDEX_CONTRACT^OUTSYSTEMNUM^"
       "ISPOSTED^ISDELETED^ISNOTEXISTS^NUMBERUS^DATE^DATE_DELIVERY^FORMA2^AMMOUNTWITHTAX^WEIGHT^VOLUME^ANNOTATION^"
       "HASHCODE^",
       "UNIQ_INDEX_OBJECT^UNIQ_INDEX_GOODS^QUANTITY^AMMOUNTWITHTAX^AMMOUNTTAX^", "ЗаказНоменклатурыТорговойТочки"},
      {"CustomerShopsGoodsSellingsHeads", "CustomerShopsGoodsSellingsRows",
       "ID_TERRITORY^UNIQ_INDEX_OBJECT^UNIQ_INDEX_CUSTOMER^UNIQ_INDEX_CUSTOMERSHOP^UNIQ_INDEX_CONTRACT^UNIQ_INDEX_"
       "ORDER^ISPOSTED^ISDELETED^ISNOTEXISTS^NUMBERUS^DATE^DATE_DELIVERY^DATE_PAYMENT^DATE_EXECUTION^AMMOUNTWITHTAX^"
       "WEIGHT^VOLUME^ANNOTATION^HASHCODE^",
       "UNIQ_INDEX_OBJECT^UNIQ_INDEX_GOODS^QUANTITY^AMMOUNTWITHTAX^AMMOUNTTAX^COSTAMMOUNTWITHTAX^COSTAMMOUNTTAX^",
       "РеализацияНоменклатурыВТорговуюТочку"},
      {"CustomerShopsGoodsReturnsHeads", "CustomerShopsGoodsReturnsRows",
       "ID_TERRITORY^UNIQ_INDEX_OBJECT^UNIQ_INDEX_CUSTOMER^UNIQ_INDEX_CUSTOMERSHOP^UNIQ_INDEX_CONTRACT^ISPOSTED^"
       "ISDELETED^ISNOTEXISTS^NUMBERUS^DATE^AMMOUNTWITHTAX^WEIGHT^VOLUME^ANNOTATION^HASHCODE^",
       "UNIQ_INDEX_OBJECT^UNIQ_INDEX_GOODS^QUANTITY^AMMOUNTWITHTAX^AMMOUNTTAX^COSTAMMOUNTWITHTAX^COSTAMMOUNTTAX^",
       "ВозвратНоменклатурыИзТорговойТочки"},
  };
  return rows[int(k)];
}

QString kub_utf(const char* s) { return QString::fromUtf8(s); }

}  // namespace

// A run of the period's invoices as read: heads, each head's lines (its
// first line in the block and their count) and the lines; then what the
// tables make of them, filled by the calling thread only: a line's row
// values as the orders wrote them (the code, the quantity, the sum and the
// tax; the sellings' rows begin with the very same bytes), where they lie
// in the cache's tails and their length (0: not written yet), and a
// document's code ("n-ddMMyy") by head with its day ("yyyyMMdd"), as ASCII,
// made by the first table that writes it.
struct KubTables::InvoiceBlock {
  std::vector<KubHead> heads;
  std::vector<std::pair<uint32_t, uint32_t>> ranges;
  std::vector<KubLine> lines;
  std::vector<uint32_t> tailAt;
  std::vector<uint8_t> tailLen;
  struct HeadText {
    char code[40], day[24];
    uint8_t codeLen = 0, dayLen = 0;  // 0: not made yet
  };
  std::vector<HeadText> texts;
  std::span<const KubLine> linesOf(size_t head) const {
    return {lines.data() + ranges[head].first, ranges[head].second};
  }
  // The tables' part, made as they first meet the block.
  void prepare() {
    if (texts.size() == heads.size()) return;
    tailAt.assign(lines.size(), 0);
    tailLen.assign(lines.size(), 0);
    texts.assign(heads.size(), HeadText());
  }
};

namespace {

// The reader was asked to stop: it leaves the walk of the files.
struct kub_ReadStopped {};

}  // namespace

// The period's invoices a block at a time. In file mode a thread of its
// own reads them while the first table is made of the blocks read so far
// (inside the caller's store lock, which outlasts the thread); a block
// handed over is not touched by the reader again and stays where it is as
// more come. What the reading raised is raised to the table at its next
// block.
struct KubTables::InvoiceCache {
  TDateTime from = 0, to = 0;
  bool broken = false;  // a table failed while reading them
  std::unique_ptr<char[]> tails;  // grown ahead, unfilled; tailsUsed of it hold values
  size_t tailsRoom = 0, tailsUsed = 0;
  // Lines a block takes before it is handed over: the table starts soon,
  // and waits for the reader a few dozen times a package.
  static constexpr size_t kBlockLines = 2048;
  // Blocks are made by the table's thread, a few ahead of the reader: the
  // reader's own thread would take their room from memory of its own,
  // which the heap may have handed back since the last package, and each
  // package would map it in anew.
  static constexpr size_t kSpares = 4;

  ~InvoiceCache() { halt(); }
  // Stops the reader where it is and waits for it.
  void halt() {
    {
      std::lock_guard<std::mutex> l(m_);
      stop_.store(true, std::memory_order_relaxed);
      spared_.notify_all();
    }
    if (reader_.joinable()) reader_.join();
  }
  // Reads on a thread of its own when aside (and a thread is to be had),
  // else here and now. The goods seen so far (never unseen later) decide
  // which lines keep their names.
  // Only the reader thread takes a copy of them (the calling thread goes
  // on adding to its own); read here, they are read where they are.
  void start(SalesForceStorage& st, bool aside, const KubCodeSet& seen) {
    if (aside) {
      topUp();
      aside_ = true;
      try {
        reader_ = std::thread([this, &st, seen] { read(st, seen); });
        return;
      } catch (const std::system_error&) {
        // No thread: read here with what was handed over.
        aside_ = false;
      }
    }
    read(st, seen);
  }
  // Block b, once read; null past the last one. Raises what the reading
  // raised.
  InvoiceBlock* block(size_t b) {
    if (aside_) topUp();
    std::unique_lock<std::mutex> l(m_);
    more_.wait(l, [&] { return b < blocks_.size() || done_; });
    if (failed_) std::rethrow_exception(failed_);
    return b < blocks_.size() ? blocks_[b].get() : nullptr;
  }
  // Every block read (after block() answered null).
  void joinReader() {
    if (reader_.joinable()) reader_.join();
  }

 private:
  static std::unique_ptr<InvoiceBlock> fresh() {
    auto b = std::make_unique<InvoiceBlock>();
    b->lines.reserve(kBlockLines + 64);
    b->heads.reserve(kBlockLines / 4);
    b->ranges.reserve(kBlockLines / 4);
    return b;
  }
  // The spare blocks made up to kSpares (by the table's thread).
  void topUp() {
    size_t missing;
    {
      std::lock_guard<std::mutex> l(m_);
      missing = done_ ? 0 : kSpares - std::min(kSpares, spares_.size());
    }
    if (missing == 0) return;
    std::vector<std::unique_ptr<InvoiceBlock>> made;
    for (size_t i = 0; i < missing; ++i) made.push_back(fresh());
    std::lock_guard<std::mutex> l(m_);
    for (auto& b : made) spares_.push_back(std::move(b));
    spared_.notify_all();
  }
  // A block to fill: a spare (waited for on the reader's thread), or one
  // made here when reading on the table's thread.
  std::unique_ptr<InvoiceBlock> nextBlock() {
    if (!aside_) return fresh();
    std::unique_lock<std::mutex> l(m_);
    spared_.wait(l, [&] { return !spares_.empty() || stop_.load(std::memory_order_relaxed); });
    if (spares_.empty()) throw kub_ReadStopped{};
    auto b = std::move(spares_.back());
    spares_.pop_back();
    return b;
  }
  void read(SalesForceStorage& st, const KubCodeSet& seen) {
    std::exception_ptr failed;
    try {
      auto b = nextBlock();
      st.KubInvoices(from, to, [&](const Naklad_1& z, std::span<const Prihod_2> lines) {
        if (stop_.load(std::memory_order_relaxed)) throw kub_ReadStopped{};
        // "RU" is the same two bytes in the code page: the note is made a
        // text only where it holds them.
        const bool outside = z.prim2View().find("RU") != std::string_view::npos;
        b->heads.push_back(KubHead{z.n(), z.kod(), z.f1(), HeadDate(z), outside ? z.prim2().trimmed() : QString()});
        b->ranges.emplace_back(uint32_t(b->lines.size()), uint32_t(lines.size()));
        KubTables::linesOf(lines, b->lines, seen);
        if (b->lines.size() >= kBlockLines) {
          hand(std::move(b));
          b = nextBlock();
        }
      });
      if (!b->heads.empty()) hand(std::move(b));
    } catch (const kub_ReadStopped&) {
    } catch (...) {
      failed = std::current_exception();
    }
    std::lock_guard<std::mutex> l(m_);
    failed_ = failed;
    done_ = true;
    more_.notify_all();
  }
  void hand(std::unique_ptr<InvoiceBlock> b) {
    std::lock_guard<std::mutex> l(m_);
    blocks_.push_back(std::move(b));
    more_.notify_all();
  }

  std::mutex m_;
  std::condition_variable more_, spared_;
  std::vector<std::unique_ptr<InvoiceBlock>> blocks_, spares_;
  bool aside_ = false;  // read on a thread of its own
  bool done_ = false;
  std::exception_ptr failed_;
  std::atomic<bool> stop_{false};
  std::thread reader_;
};

KubTables::KubTables(KubState& s) : S(s), buffers_(std::make_unique<WriteBuffers<WriteBuffer>>()) {}
KubTables::~KubTables() = default;

void KubTables::dropInvoices() { invoices_.reset(); }

bool KubTables::excluded(int32_t kod) {
  // ";" + the code + ";" within the list: the code is one of the texts
  // between two ";" of it. Those that are a code's digits are read once.
  if (!excludedRead_ || excludedText_ != S.StNotKl) {
    excludedText_ = S.StNotKl;
    excludedRead_ = true;
    excludedCodes_.clear();
    const QStringList parts = excludedText_.split(QLatin1Char(';'));
    for (qsizetype i = 1; i + 1 < parts.size(); ++i) {
      const QByteArray t = parts[i].toLatin1();
      int32_t v = 0;
      const auto [end, ec] = std::from_chars(t.constData(), t.constData() + t.size(), v);
      if (ec != std::errc() || end != t.constData() + t.size()) continue;
      char d[16];
      const std::string_view back(d, size_t(std::to_chars(d, d + sizeof d, v).ptr - d));
      if (parts[i].size() == qsizetype(back.size()) && back == std::string_view(t.constData(), size_t(t.size())))
        excludedCodes_.push_back(v);
    }
    std::sort(excludedCodes_.begin(), excludedCodes_.end());
  }
  return std::binary_search(excludedCodes_.begin(), excludedCodes_.end(), kod);
}

void KubTables::linesOf(std::span<const Prihod_2> lines, std::vector<KubLine>& out, const KubCodeSet& seen) {
  for (const Prihod_2& t : lines) {
    KubLine l{TruncCode(t.nn()), int(t.s()), t.kol(), t.czg(), t.cz(), t.snac(3), t.pnds(), QString()};
    if (!seen.contains(l.code)) l.name = t.name();
    out.push_back(std::move(l));
  }
}

void KubTables::eachInvoice(const std::function<void(InvoiceBlock&, size_t)>& fn) {
  loadInvoices();
  InvoiceCache& c = *invoices_;
  // A table that fails part way (the reading or its own writing) stops
  // the reading, and the next table reads the invoices anew; the blocks
  // stay until then.
  try {
    for (size_t b = 0;; ++b) {
      InvoiceBlock* block = c.block(b);
      if (!block) break;
      block->prepare();
      for (size_t i = 0; i < block->heads.size(); ++i) fn(*block, i);
    }
  } catch (...) {
    c.halt();
    c.broken = true;
    throw;
  }
  c.joinReader();
}

void KubTables::loadInvoices() {
  if (!invoices_ || invoices_->broken || invoices_->from != S.DatBegin || invoices_->to != S.DatEnd) {
    dropInvoices();
    auto c = std::make_unique<InvoiceCache>();
    c->from = S.DatBegin;
    c->to = S.DatEnd;
    SalesForceStorage& st = salesForceStorage();
    InvoiceCache& started = *c;
    invoices_ = std::move(c);
    bool fileSide = false;
    st.RunTwin([&] { fileSide = true; }, [] {});
    started.start(st, fileSide, goodsSeen_);
  }
}

void KubTables::WriteHead(DocKind k, const QString& line) {
  const kub_KindRow& r = kub_kindRow(k);
  const bool create = line.trimmed().isEmpty();
  TblWriter f(path(kub_utf(r.heads)), !create);
  f.line(create ? kub_utf(r.headHeader) : line);
  f.close();
}

// The pipe is destroyed first (it waits for its running job), then the
// files it wrote.
struct KubTables::DocFiles {
  std::optional<TblWriter> rows, heads;
  WritePipe pipe;
};

void KubTables::WriteDocs(DocKind k) {
  const kub_KindRow& r = kub_kindRow(k);
  const QString rowsPath = path(kub_utf(r.rows)), headsPath = path(kub_utf(r.heads)), rowHeader = kub_utf(r.rowHeader);
  pending_.clear();
  headsOut_.clear();
  rowsUsed_ = headsUsed_ = 0;
  // The pipe's own buffers are made here, room for a chunk of heads and a
  // few documents to hash: the pipe's thread would take them from memory
  // of its own, mapped in anew each package.
  headsOut_.reserve(2 * kRowsChunk);
  hashScratch_.at(0, 1, size_t(1) << 16);
  makerScratch_.at(0, 1, size_t(1) << 16);
  hashedByMaker_ = 0;
  // The files are opened, written and closed by the pipe's jobs while the
  // documents are made. The heads file (made by the head writer with its
  // header line) takes each document's head after its rows.
  DocFiles files;
  files.pipe.post([&files, rowsPath, headsPath, rowHeader] {
    files.rows.emplace(rowsPath);
    files.rows->line(rowHeader);
    files.heads.emplace(headsPath, true);
  });
  // A reference row a document at most: room for a block's at once.
  eachInvoice([&](InvoiceBlock& b, size_t i) {
    if (i == 0 && S.Tab1Pending.capacity() < S.Tab1Pending.size() + b.heads.size())
      S.Tab1Pending.reserve(std::max(2 * S.Tab1Pending.capacity(), S.Tab1Pending.size() + b.heads.size()));
    docOf(k, b, i, files);
  });
  flushHeads(files);
  files.pipe.post([this, &files] {
    files.heads->bytes(headsOut_.data(), qsizetype(headsOut_.size()));
    headsOut_.clear();
    files.rows->close();
    files.heads->close();
  });
  S.FlushRefs();
  files.pipe.finish();
}

char* KubTables::rowsRoom(size_t n) { return docRows_.at(rowsUsed_, n, 2 * kRowsChunk); }

void KubTables::sendRows(WritePipe& pipe, std::optional<TblWriter>& f, bool last) {
  if (rowsUsed_ == 0 && !last) return;
  // The chunk goes with its job; the maker goes on in a buffer a job gave
  // back.
  WriteBuffer chunk = buffers_->take();
  std::swap(chunk, docRows_);
  const size_t n = rowsUsed_;
  rowsUsed_ = 0;
  pipe.post([this, &f, b = std::move(chunk), n]() mutable {
    f->bytes(b.bytes.get(), qsizetype(n));
    buffers_->giveBack(std::move(b));
  });
}

namespace {

// The 1251 bytes of a text cleaned as TblAppend cleans it ("^", CR and LF
// as blanks), at the end of out; with end, the "^" after it.
void kub_put(std::string& out, QStringView v, bool end = true) {
  const size_t at = out.size();
  out.resize(at + size_t(v.size()));
  cp::toCp1251(v, out.data() + at);
  for (size_t i = at; i < out.size(); ++i)
    if (out[i] == '^' || out[i] == '\r' || out[i] == '\n') out[i] = ' ';
  if (end) out += '^';
}

std::string kub_bytes(QStringView v) {
  std::string s;
  kub_put(s, v, false);
  return s;
}

// The text of AppendNumPoint(1, D, X) (digits, a sign, a point: ASCII) at
// o, which has room for 64 bytes; its length.
int kub_num(char* o, int d, double x) {
  // Whole numbers (most counts and sums) as NumPointBytes writes them: the
  // digits, then a point and d zeros.
  if (d >= 0 && d <= 8 && std::fabs(x) < 1e9 && x == double(int64_t(x))) {
    char* e = std::to_chars(o, o + 16, int64_t(x)).ptr;
    if (d == 0) return int(e - o);
    std::memcpy(e, ".00000000", 9);
    return int(e - o) + 1 + d;
  }
  int n = NumPointBytes(o, d, x);
  if (n >= 0) return n;
  const QByteArray t = FmtNumPoint(1, d, x).toLatin1();
  n = int(std::min<qsizetype>(t.size(), 64));
  std::memcpy(o, t.constData(), size_t(n));
  return n;
}

// The digits of a whole number (AppendNumPoint of it with no decimals).
int kub_int(char* o, int32_t v) { return int(std::to_chars(o, o + 12, v).ptr - o); }

// A document's code "n-ddMMyy" into code (room for 40) and its day
// "yyyyMMdd" into date (room for 24), as ASCII; their lengths.
void kub_codeAndDay(int32_t n, TDateTime day, char* code, int& codeLen, char* date, int& dateLen) {
  codeLen = kub_int(code, n);
  code[codeLen++] = '-';
  const QDate q = toQDate(day);
  int y = 0, m = 0, d = 0;
  q.getDate(&y, &m, &d);
  if (y < 1000 || y > 9999) {
    const QByteArray s = TblShortDate(day).toLatin1().left(24), l = TblDate(day).toLatin1().left(24);
    std::memcpy(code + codeLen, s.constData(), size_t(s.size()));
    codeLen += int(s.size());
    std::memcpy(date, l.constData(), size_t(l.size()));
    dateLen = int(l.size());
    return;
  }
  auto two = [](char* o, int v) {
    o[0] = char('0' + v / 10);
    o[1] = char('0' + v % 10);
  };
  char* c = code + codeLen;
  two(c, d), two(c + 2, m), two(c + 4, y % 100);
  codeLen += 6;
  two(date, y / 100), two(date + 2, y % 100), two(date + 4, m), two(date + 6, d);
  dateLen = 8;
}

// Bytes above 127 as "?" (the hash's form of a 1251 text), eight at a
// time: a byte's top bit spread over the byte picks "?" in its place.
void kub_mask(char* b, size_t n) {
  constexpr uint64_t kTop = 0x8080808080808080ull, kAsk = 0x3f3f3f3f3f3f3f3full;
  size_t i = 0;
#if defined(__SSE2__)
  // Sixteen at a time where the processor has the registers: a byte above
  // 127 is below 0 as a signed one.
  const __m128i ask = _mm_set1_epi8('?'), zero = _mm_setzero_si128();
  for (; i + 16 <= n; i += 16) {
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
    const __m128i top = _mm_cmplt_epi8(w, zero);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(b + i),
                     _mm_or_si128(_mm_and_si128(top, ask), _mm_andnot_si128(top, w)));
  }
#endif
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, b + i, 8);
    const uint64_t top = w & kTop;
    if (top == 0) continue;
    const uint64_t m = (top >> 7) * 0xff;
    w = (w & ~m) | (kAsk & m);
    std::memcpy(b + i, &w, 8);
  }
  for (; i < n; ++i)
    if (static_cast<unsigned char>(b[i]) > 127) b[i] = '?';
}

// The n bytes at from copied to to a 16 at a time, as many more as make up
// the last 16: both sides have that much room. A row's values are a few
// dozen bytes, which a call to memcpy (or the string move a compiler makes
// of a copy of at most 255 bytes) takes longer to start than to copy.
constexpr size_t kub_kOver = 16;
inline void kub_copyShort(char* to, const char* from, size_t n) {
  for (size_t i = 0; i < n; i += kub_kOver) std::memcpy(to + i, from + i, kub_kOver);
}

// kub_put at p, which has room for the text and its "^"; the end.
char* kub_putAt(char* p, QStringView v) {
  cp::toCp1251(v, p);
  for (qsizetype i = 0; i < v.size(); ++i)
    if (p[i] == '^' || p[i] == '\r' || p[i] == '\n') p[i] = ' ';
  p += v.size();
  *p++ = '^';
  return p;
}

}  // namespace

void KubTables::docOf(DocKind k, InvoiceBlock& c, size_t headNo, DocFiles& files) {
  const KubHead& z = c.heads[headNo];
  const std::span<const KubLine> lines = c.linesOf(headNo);
  const int32_t kod = z.kod;
  if (kod == S.CodeF1 || kod == S.CodeF2 || excluded(kod)) return;
  const bool allGroups = S.SetGr.none();
  double total = 0;
  for (const KubLine& t : lines)
    if (allGroups || GroupPasses(S.SetGr, t.s)) total += t.kol;
  if (k == DocKind::Return ? !(total < 0) : !(total > 0)) return;
  InvoiceBlock::HeadText& text = c.texts[headNo];
  if (text.codeLen == 0) {
    int codeLen = 0, dayLen = 0;
    kub_codeAndDay(z.n, z.day, text.code, codeLen, text.day, dayLen);
    text.codeLen = uint8_t(codeLen);
    text.dayLen = uint8_t(dayLen);
  }
  const char* const codeText = text.code;
  const int codeLen = text.codeLen, dayLen = text.dayLen;
  const std::string_view code(codeText, size_t(codeLen)), dat(text.day, size_t(dayLen));
  InvoiceCache& cache = *invoices_;
  static const QString kinds[] = {kub_utf(kub_kindRow(DocKind::Order).refKind),
                                  kub_utf(kub_kindRow(DocKind::Selling).refKind),
                                  kub_utf(kub_kindRow(DocKind::Return).refKind)};
  static const std::string kindBytes[] = {kub_bytes(kinds[0]), kub_bytes(kinds[1]), kub_bytes(kinds[2])};
  const QString& refKind = kinds[int(k)];
  const bool cost = k != DocKind::Order;
  // The rows and the head are built as the file's bytes; the rows' texts
  // and the head, joined, are hashed in one piece with every byte above 127
  // as "?" (a character outside ASCII is such a byte in 1251, or "?") by
  // the job that takes the batch of documents (hashBatch). The rows gather
  // over documents and reach their file with that job.
  const size_t rowsFrom = rowsUsed_;
  // What every row of the document begins with: the document's reference
  // (a kind, ":" and the code: nothing to clean), then the goods
  // reference's kind.
  static const std::string goods = kub_bytes(u"Номенклатура:");
  std::string& prefix = docPrefix_;
  prefix = kindBytes[int(k)];
  prefix += ':';
  prefix += code;
  const size_t idLen = prefix.size();
  prefix += '^';
  prefix += goods;
  // Read a 16 at a time (its copy runs on into the row's tail).
  const size_t prefixLen = prefix.size();
  prefix.append(kub_kOver, '\0');
  // The rows are written in place into room made for the whole document
  // (the tail of a row is at most kTailRoom bytes).
  constexpr size_t kTailRoom = 12 + 5 * 65;
  const size_t rowRoom = prefixLen + kTailRoom + 2;
  char* const rowsAt = rowsRoom(rowRoom * lines.size());
  char* o = rowsAt;
  for (const KubLine& t : lines) {
    if (!allGroups && !GroupPasses(S.SetGr, t.s)) continue;
    const int32_t code = t.code;
    double kol = t.kol, czg = t.czg, cz = t.cz;
    const double cap = t.cap;
    if (cap != 0 && czg > cap) czg = cap;
    if (size_t(t.s) < S.SetFas.size() && S.SetFas.test(size_t(t.s))) {
      const double w = GetGoodsWeight(code);
      kol = StoreReal48(kol * w);
      czg = StoreReal48(czg / w);
      cz = StoreReal48(cz / w);
    }
    const double q = k == DocKind::Return ? -kol : kol;
    const double r = t.pnds;
    kub_copyShort(o, prefix.data(), prefixLen);
    o += prefixLen;
    char* const tail = o;
    // The values are identifiers and numbers: nothing to clean. An order
    // and a selling of a line share their first four.
    const size_t li = size_t(&t - c.lines.data());
    int n = 0;
    if (k == DocKind::Selling && c.tailLen[li] != 0) {
      n = c.tailLen[li];
      kub_copyShort(tail, cache.tails.get() + c.tailAt[li], size_t(n));
    } else {
      n = kub_int(tail, code);
      tail[n++] = '^';
      n += kub_num(tail + n, 3, StoreReal48(q));
      tail[n++] = '^';
      n += kub_num(tail + n, 2, StoreReal48(q * czg));
      tail[n++] = '^';
      n += kub_num(tail + n, 2, StoreReal48(q * SumNDSInSum(false, czg, r)));
      tail[n++] = '^';
      if (k == DocKind::Order && n <= 255 && cache.tailsUsed < UINT32_MAX - 256) {
        if (cache.tailsRoom < cache.tailsUsed + size_t(n) + kub_kOver) {
          const size_t room = std::max(cache.tailsRoom * 2, size_t(1) << 16);
          std::unique_ptr<char[]> more(new char[room]);
          if (cache.tailsUsed) std::memcpy(more.get(), cache.tails.get(), cache.tailsUsed);
          cache.tails = std::move(more);
          cache.tailsRoom = room;
        }
        c.tailAt[li] = uint32_t(cache.tailsUsed);
        c.tailLen[li] = uint8_t(n);
        kub_copyShort(cache.tails.get() + cache.tailsUsed, tail, size_t(n));
        cache.tailsUsed += size_t(n);
      }
    }
    if (cost) {
      n += kub_num(tail + n, 2, StoreReal48(q * cz));
      tail[n++] = '^';
      n += kub_num(tail + n, 2, StoreReal48(q * SumNDSInSum(false, cz, r)));
      tail[n++] = '^';
    }
    o = tail + n;
    *o++ = '\r';
    *o++ = '\n';
    if (!goodsSeen_.contains(code)) addGoodsRef(code, t.name);
  }
  rowsUsed_ += size_t(o - rowsAt);
  // The document's lines all name it: registered once (each document is
  // met once a table). Its reference row is the one TRecKUB::CreateNew
  // makes, written here as its bytes (its texts fit their fields, hold
  // only 1251 characters and nothing to clean).
  if (codeLen > 20) {
    const QString docCode = QString::fromLatin1(codeText, codeLen);
    S.AddRefOnce(refKind + QLatin1Char(':') + docCode, TRecKUB::CreateNew(docCode, refKind));
  } else {
    const std::string_view idBytes(prefix.data(), idLen), kindText = kindBytes[int(k)];
    char* const row = S.ListTab1.rowRoom(2 * (idLen + code.size() + kindText.size()) + 8);
    char* r = row;
    auto put = [&r](std::string_view v) {
      r = std::copy(v.begin(), v.end(), r);
      *r++ = '^';
    };
    put(idBytes), put({}), put(code), put({}), put(kindText), put(code), put(kindText), put(idBytes);
    S.AddRefOnce(S.ListTab1.keep(size_t(r - row)));
  }
  char kodText[16];
  const int kodLen = kub_int(kodText, kod);
  const std::string_view kodView(kodText, size_t(kodLen));
  static const std::string contr = kub_bytes(u"Контрагенты:"), point = kub_bytes(u"ТорговыеТочкиДистрибьюторов:"),
                           agree = kub_bytes(u"ДоговорыКонтрагентов:"),
                           orderKind = kub_bytes(kinds[int(DocKind::Order)]);
  const std::string_view posted = z.f1 ? "1^" : "0^";
  auto known = territoryBytes_.find(kod);
  if (known == territoryBytes_.end()) {
    std::string t;
    kub_put(t, GetClientCodeF(kod));
    known = territoryBytes_.emplace(kod, std::move(t)).first;
  }
  // The head is written in place as well, among the batch's heads (its
  // room: every piece it can hold).
  const std::string& territory = known->second;
  const size_t headRoom = territory.size() + idLen + contr.size() + point.size() + agree.size() + orderKind.size() +
                          3 * size_t(kodLen) + size_t(z.outside.size()) + 4 * size_t(codeLen + dayLen) + 64;
  char* const headAt = pendingHeads_.at(headsUsed_, headRoom, 2 * kRowsChunk);
  char* p = headAt;
  auto put = [&](std::string_view v) {
    std::memcpy(p, v.data(), v.size());
    p += v.size();
  };
  auto putField = [&](std::string_view v) {
    put(v);
    *p++ = '^';
  };
  // Identifiers, codes, digits and flags: nothing to clean.
  put(territory);
  putField(std::string_view(prefix.data(), idLen));
  for (const std::string* kind : {&contr, &point, &agree}) {
    put(*kind);
    putField(kodView);
  }
  switch (k) {
    case DocKind::Order: {
      p = kub_putAt(p, z.outside);
      put(posted);
      put("0^0^");
      putField(code);
      putField(dat);
      putField(dat);
      put("0^");
      break;
    }
    case DocKind::Selling:
      put(orderKind);
      *p++ = ':';
      putField(code);
      put(posted);
      put("0^0^");
      putField(code);
      putField(dat);
      putField(dat);
      put("^^");
      break;
    case DocKind::Return:
      put(posted);
      put("0^0^");
      putField(code);
      putField(dat);
      break;
  }
  put("^^^^");
  const size_t headLen = size_t(p - headAt);
  // The hash joins the head with the others of its batch (worked side by
  // side); the heads reach their file in order.
  pending_.push_back({rowsFrom, rowsUsed_ - rowsFrom, headsUsed_, headLen, prefixLen});
  headsUsed_ += headLen;
  if (pending_.size() == kHeadsPosted || rowsUsed_ >= kRowsChunk) flushHeads(files);
  S.AddCodeKl(kod);
}

void KubTables::flushHeads(DocFiles& files) {
  if (pending_.empty() && rowsUsed_ == 0) return;
  // The batch's rows and heads go with one job, which hashes each
  // document's rows and head and writes both files' bytes; the maker goes on
  // in buffers a job gave back. Hashing is most of a job: while the pipe
  // has jobs waiting the maker would only wait for room, so it hashes the
  // batch itself and the job just writes.
  WriteBuffer rows = buffers_->take(), heads = buffers_->take();
  std::swap(rows, docRows_);
  std::swap(heads, pendingHeads_);
  const size_t rowsLen = rowsUsed_;
  rowsUsed_ = headsUsed_ = 0;
  std::vector<PendingHead> batch;
  batch.reserve(kHeadsPosted);
  batch.swap(pending_);
  std::vector<Digest> digests(batch.size());
  const bool hashed = !batch.empty() && files.pipe.waiting() > 0;
  if (hashed) {
    hashBatch(makerScratch_, rows, heads, batch, digests.data());
    ++hashedByMaker_;
  }
  files.pipe.post([this, &files, rows = std::move(rows), heads = std::move(heads), batch = std::move(batch),
                   digests = std::move(digests), rowsLen, hashed]() mutable {
    if (!hashed) hashBatch(hashScratch_, rows, heads, batch, digests.data());
    putHeads(files, heads, batch, digests.data());
    files.rows->bytes(rows.bytes.get(), qsizetype(rowsLen));
    buffers_->giveBack(std::move(rows));
    buffers_->giveBack(std::move(heads));
  });
}

void KubTables::putHeads(DocFiles& files, const WriteBuffer& heads, const std::vector<PendingHead>& batch,
                         const Digest* digests) {
  // Each byte's two hex digits.
  static const std::array<std::array<char, 2>, 256> hexOf = [] {
    static const char digits[] = "0123456789ABCDEF";
    std::array<std::array<char, 2>, 256> t{};
    for (size_t b = 0; b < 256; ++b) t[b] = {digits[b >> 4], digits[b & 15]};
    return t;
  }();
  std::string& out = headsOut_;
  for (size_t i = 0; i < batch.size(); ++i) {
    out.append(heads.bytes.get() + batch[i].headAt, batch[i].headLen);
    char hex[35];
    for (size_t j = 0; j < 16; ++j) std::memcpy(hex + 2 * j, hexOf[digests[i][j]].data(), 2);
    std::memcpy(hex + 32, "^\r\n", 3);
    out.append(hex, sizeof hex);
  }
  // The heads reach their file a chunk at a time (the last job sends the
  // rest).
  if (out.size() >= kRowsChunk) {
    files.heads->bytes(out.data(), qsizetype(out.size()));
    out.clear();
  }
}

void KubTables::hashBatch(WriteBuffer& scratch, const WriteBuffer& rows, const WriteBuffer& heads,
                          const std::vector<PendingHead>& batch, Digest* digests) {
  for (size_t from = 0; from < batch.size(); from += kHeadBatch) {
    const size_t n = std::min(kHeadBatch, batch.size() - from);
    // A document's hashed text: its rows without their line ends (no value
    // holds a CR or an LF), then its head, every byte above 127 as "?".
    // The rows' common prefix is masked once a document; what follows it
    // in a row (codes and numbers) is ASCII, copied as it stands.
    size_t room = kub_kOver;
    for (size_t i = 0; i < n; ++i) room += batch[from + i].rowsLen + batch[from + i].headLen;
    char* const at = scratch.at(0, room, room);
    const char* data[kHeadBatch];
    size_t len[kHeadBatch];
    char* h = at;
    for (size_t i = 0; i < n; ++i) {
      const PendingHead& d = batch[from + i];
      char* const start = h;
      data[i] = start;
      const char* r = rows.bytes.get() + d.rowsAt;
      const char* const e = r + d.rowsLen;
      const size_t p = d.prefixLen;
      char masked[128];
      if (r < e && p <= sizeof masked - kub_kOver && p <= d.rowsLen) {
        std::memcpy(masked, r, p);
        kub_mask(masked, p);
        while (r < e) {
          kub_copyShort(h, masked, p);
          h += p;
          r += p;
          const char* end = static_cast<const char*>(std::memchr(r, '\r', size_t(e - r)));
          if (!end) end = e;
          std::memcpy(h, r, size_t(end - r));
          h += end - r;
          r = end + (end < e ? 2 : 0);
        }
      } else {
        while (r < e) {
          const char* end = static_cast<const char*>(std::memchr(r, '\r', size_t(e - r)));
          if (!end) end = e;
          std::memcpy(h, r, size_t(end - r));
          h += end - r;
          r = end + (end < e ? 2 : 0);
        }
        kub_mask(start, size_t(h - start));
      }
      std::memcpy(h, heads.bytes.get() + d.headAt, d.headLen);
      kub_mask(h, d.headLen);
      h += d.headLen;
      len[i] = size_t(h - data[i]);
    }
    net::md5Many(data, len, n, digests + from);
  }
}

// ---- The goods motion ----

namespace {

enum kub_MotionKind {
  kub_kReturnToSupplier = 1,
  kub_kReturnFromPoint = 2,
  kub_kReceipt = 7,
  kub_kSale = 8,
  kub_kOtherReceipt = 9,
  kub_kWriteOff = 10,
};

struct kub_Motion {
  int kind;
  QString sender, recipient;
  double sign;
};

}  // namespace

void KubTables::WriteGoodsMotion() {
  // The file is opened, written and closed by the pipe's jobs while the
  // rows are gathered and made.
  std::optional<TblWriter> f;
  WritePipe pipe;
  pipe.post([&f, p = path(QStringLiteral("DistributorGoodsMotion"))] {
    f.emplace(p);
    f->line(QStringLiteral("ID_TERRITORY_SENDER^ID_TERRITORY_RECIPIENT^TYPE_MOTION^DATE^UNIQ_INDEX_GOODS^QUANTITY^"));
  });
  // Rows merged by their key (letter case aside); a document's lines share
  // the key up to the goods, so the lines are grouped by that part (found in
  // a hash), the groups sorted in the list's key order and the goods codes
  // (digits before the closing "^") within a group as texts, equal codes
  // merged. A row keeps only its code, its quantity and the key part of the
  // document that made it (the group's, letter case aside): its line is
  // that part, the goods reference and the quantity.
  struct Row {
    int32_t code;
    uint32_t prefix;  // into prefixes
    double qty;
    uint64_t order;  // of the code's text
  };
  // A group's lines as they come, merged by code once sorted (a stable
  // sort: the quantities of a code add up in the order of their lines, and
  // the first line's document makes the row).
  struct Group {
    QString prefix;
    std::vector<Row> rows;
  };
  std::vector<Group> groups;
  std::vector<QString> prefixes;
  QHash<QString, size_t> groupOf;
  // The group and key part of a kind, sender, recipient and day (its bits
  // as they are: the same day, the same key), found once.
  struct Tuple {
    int kind;
    uint64_t day;
    QString sender, recipient;
    bool operator==(const Tuple&) const = default;
  };
  struct TupleHash {
    size_t operator()(const Tuple& t) const {
      return size_t(qHash(t.sender) * 31 + qHash(t.recipient)) ^ size_t(t.day * 0x9E3779B97F4A7C15ull) ^ size_t(t.kind);
    }
  };
  std::unordered_map<Tuple, std::pair<size_t, uint32_t>, TupleHash> byTuple;
  // Documents of one day and kind follow one another: the group of the
  // last one is tried first.
  struct Last {
    int kind = -1;
    QString sender, recipient;
    TDateTime day = 0;
    size_t group = 0;
    uint32_t prefix = 0;
  } last;
  // Every group passes where none is chosen: asked once, not a line.
  const bool allGroups = S.SetGr.none();
  auto collect = [&](std::span<const KubLine> lines, TDateTime day, const std::function<kub_Motion(double)>& kindOf) {
    double total = 0;
    for (const KubLine& t : lines)
      if (allGroups || GroupPasses(S.SetGr, t.s)) total += t.kol;
    const kub_Motion m = kindOf(total);
    Group* g = nullptr;
    for (const KubLine& t : lines) {
      if (!allGroups && !GroupPasses(S.SetGr, t.s)) continue;
      const int32_t code = t.code;
      if (!g) {
        if (last.kind != m.kind || last.day != day || last.sender != m.sender || last.recipient != m.recipient) {
          uint64_t bits = 0;
          std::memcpy(&bits, &day, sizeof bits);
          Tuple tuple{m.kind, bits, m.sender, m.recipient};
          auto known = byTuple.find(tuple);
          if (known == byTuple.end()) {
            const TRecMotion probe = TRecMotion::CreateNew(m.kind, m.sender, m.recipient, day, code, 0);
            const QString prefix = TblValue(probe.ID_TERRITORY_SENDER) + TblValue(probe.ID_TERRITORY_RECIPIENT) +
                                   TblValue(probe.TYPE_MOTION) + TblValue(probe.DATE);
            const QString low = prefix.toLower();
            auto it = groupOf.constFind(low);
            if (it == groupOf.constEnd()) {
              it = groupOf.insert(low, groups.size());
              groups.push_back(Group{prefix, {}});
            }
            known = byTuple.emplace(std::move(tuple), std::pair(*it, uint32_t(prefixes.size()))).first;
            prefixes.push_back(prefix);
          }
          last = Last{m.kind, m.sender, m.recipient, day, known->second.first, known->second.second};
        }
        g = &groups[last.group];
      }
      g->rows.push_back(Row{code, last.prefix, StoreReal48(m.sign * t.kol), KubGoodsList::textOrder(code)});
      if (!goodsSeen_.contains(code)) addGoodsRef(code, t.name);
    }
  };
  SalesForceStorage& st = salesForceStorage();
  eachInvoice([&](InvoiceBlock& b, size_t i) {
    const KubHead& z = b.heads[i];
    if (!z.f1) return;
    const int32_t kod = z.kod;
    collect(b.linesOf(i), z.day, [&](double total) -> kub_Motion {
      if (excluded(kod)) return {kub_kWriteOff, S.CodeF, S.CodeF, 1};
      if (total > 0) {
        if (kod == S.CodeF2) return {kub_kWriteOff, S.CodeF, S.CodeR2, 1};
        if (kod == S.CodeF1) return {kub_kWriteOff, S.CodeF, S.CodeR1, 1};
        return {kub_kSale, S.CodeF, S.CodeF, 1};
      }
      if (kod == S.CodeF2) return {kub_kOtherReceipt, S.CodeR2, S.CodeF, -1};
      if (kod == S.CodeF1) return {kub_kOtherReceipt, S.CodeR1, S.CodeF, -1};
      return {kub_kReturnFromPoint, S.CodeF, S.CodeF, -1};
    });
  });
  std::vector<KubLine> receiptLines;
  st.KubReceipts(S.DatBegin, S.DatEnd, [&](const Prihod_1& z, std::span<const Prihod_2> lines) {
    if (!z.f1()) return;
    const int32_t kp = z.k_p();
    receiptLines.clear();
    linesOf(lines, receiptLines, goodsSeen_);
    collect(receiptLines, HeadDate(z), [&](double total) -> kub_Motion {
      if (total > 0) {
        if (kp == S.CodeF2) return {kub_kOtherReceipt, S.CodeR2, S.CodeF, 1};
        if (kp == S.CodeF1) return {kub_kOtherReceipt, S.CodeR1, S.CodeF, 1};
        return {kub_kReceipt, S.CodeF, S.CodeF, 1};
      }
      if (kp == S.CodeF2) return {kub_kWriteOff, S.CodeF, S.CodeR2, -1};
      if (kp == S.CodeF1) return {kub_kWriteOff, S.CodeF, S.CodeR1, -1};
      return {kub_kReturnToSupplier, S.CodeF, S.CodeF, -1};
    });
  });
  // The key parts as the file's bytes (their values are cleaned already),
  // each followed by the goods reference's kind.
  static const std::string goods = kub_bytes(u"Номенклатура:");
  std::vector<std::string> prefixBytes;
  prefixBytes.reserve(prefixes.size());
  for (const QString& p : prefixes) {
    std::string b(size_t(p.size()), '\0');
    cp::toCp1251(p, b.data());
    // Read a 16 at a time: kub_kOver bytes more.
    prefixBytes.push_back(b + goods + std::string(kub_kOver, '\0'));
  }
  QStringList groupPrefixes;
  for (const Group& g : groups) groupPrefixes << g.prefix;
  size_t longestPrefix = 0;
  for (const std::string& b : prefixBytes) longestPrefix = std::max(longestPrefix, b.size());
  // A row: its key part, the code (at most 11), "^", the quantity (at most
  // 64), CR LF. A group's rows are written in place, then join the ones
  // before; they reach the file a chunk at a time.
  const size_t rowRoom = longestPrefix + 12 + 64 + 2;
  rowsUsed_ = 0;
  for (const size_t gi : KeyTextOrderOf(groupPrefixes)) {
    Group& g = groups[gi];
    // Digits only: a code that begins another stands first ("^" comes before
    // the digits), as the plain text order has it; counted out by the
    // order's digits (those of a code keep the order they came in), where
    // comparing them took most of the table's time.
    SortByKeyBits<8>(g.rows, [](const Row& r) { return r.order; });
    char* const at = rowsRoom(rowRoom * g.rows.size());
    char* o = at;
    for (size_t i = 0; i < g.rows.size();) {
      Row r = g.rows[i];
      for (++i; i < g.rows.size() && g.rows[i].code == r.code; ++i) r.qty = StoreReal48(r.qty + g.rows[i].qty);
      const std::string& p = prefixBytes[r.prefix];
      const size_t pLen = p.size() - kub_kOver;
      kub_copyShort(o, p.data(), pLen);
      o += pLen;
      o += kub_int(o, r.code);
      *o++ = '^';
      o += kub_num(o, 3, r.qty);
      *o++ = '\r';
      *o++ = '\n';
    }
    rowsUsed_ += size_t(o - at);
    if (rowsUsed_ >= kRowsChunk) sendRows(pipe, f, false);
  }
  sendRows(pipe, f, true);
  pipe.post([&f] { f->close(); });
  S.FlushRefs();
  pipe.finish();
}

}  // namespace lmw::sfa
