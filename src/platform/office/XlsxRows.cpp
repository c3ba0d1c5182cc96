#include "platform/office/XlsxRows.h"

#include <libdeflate.h>
#include <zlib.h>

#include <QFile>
#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "base/text/SmallPoint.h"
#include "platform/office/DeflateBlocks.h"
#include "platform/office/Sheet.h"
#include "platform/sys/KeptThreads.h"
#include "platform/sys/Cores.h"

namespace lmw::office {

namespace {

constexpr int kCellTextMax = 32767;  // the longest text a cell of the format holds
constexpr int kSheetRowsMax = 1048576, kSheetColsMax = 16384;

// The buffer grown by doubling.
[[gnu::noinline]] void grow(QByteArray& b, qsizetype used, qsizetype need) {
  // Doubled only up to the room the text already has: past it the text is
  // copied into a larger room, which is then kept for every later
  // workbook's pieces.
  const qsizetype least = used + need + 4096;
  b.resize(least <= b.capacity() ? std::max(least, std::min(b.size() * 2, b.capacity()))
                                 : std::max(b.size() * 2, least));
}

// Room at the end of the buffer: asked once a cell, it is a compare where
// the buffer holds it, the growth kept out of line.
inline char* room(QByteArray& b, qsizetype used, qsizetype need) {
  if (b.size() - used < need) [[unlikely]]
    grow(b, used, need);
  return b.data() + used;
}

template <size_t N>
char* put(char* d, const char (&s)[N]) {
  std::memcpy(d, s, N - 1);
  return d + N - 1;
}

// "A", "Z", "AA" … as bytes.
int columnLetters(int col, char* out) {
  char t[4];
  int n = 0;
  for (int c = col + 1; c > 0; c = (c - 1) / 26) t[n++] = char('A' + (c - 1) % 26);
  for (int k = 0; k < n; ++k) out[k] = t[n - 1 - k];
  return n;
}

// A number as "%.16G" prints it in the C locale, which is how the library
// writes it.
char* putNumber(char* d, double v) {
  if (v == std::trunc(v) && std::fabs(v) < 1e15) {
    if (v == 0 && std::signbit(v)) return put(d, "-0");
    return smallpoint::WholeInto(d, static_cast<int64_t>(v));
  }
  char* end = std::to_chars(d, d + 32, v, std::chars_format::general, 16).ptr;
  for (char* p = d; p < end; ++p)
    if (*p == 'e') *p = 'E';
  return end;
}

// A text as the library keeps it, written as UTF-8 straight from its
// units: control characters but tab and line feed as their "_xHHHH_"
// escapes, & < > as entities, a lone surrogate as U+FFFD (as the UTF-8
// encoder writes it).
char* putEscapedText(char* d, QStringView s) {
  static const char hex[] = "0123456789ABCDEF";
  const char16_t* u = s.utf16();
  const qsizetype n = s.size();
  for (qsizetype k = 0; k < n; ++k) {
    const char32_t c = u[k];
    if (c < 0x80) {
      if (c >= 0x20 && c != '&' && c != '<' && c != '>') {
        *d++ = char(c);
      } else if (c == '&') {
        d = put(d, "&amp;");
      } else if (c == '<') {
        d = put(d, "&lt;");
      } else if (c == '>') {
        d = put(d, "&gt;");
      } else if (c == '\t' || c == '\n') {
        *d++ = char(c);
      } else {
        d = put(d, "_x00");
        *d++ = hex[c >> 4];
        *d++ = hex[c & 15];
        *d++ = '_';
      }
    } else if (c < 0x800) {
      *d++ = char(0xC0 | (c >> 6));
      *d++ = char(0x80 | (c & 0x3F));
    } else if (c >= 0xD800 && c < 0xDC00 && k + 1 < n && u[k + 1] >= 0xDC00 && u[k + 1] < 0xE000) {
      const char32_t x = 0x10000 + ((c - 0xD800) << 10) + (u[++k] - 0xDC00);
      *d++ = char(0xF0 | (x >> 18));
      *d++ = char(0x80 | ((x >> 12) & 0x3F));
      *d++ = char(0x80 | ((x >> 6) & 0x3F));
      *d++ = char(0x80 | (x & 0x3F));
    } else {
      const char32_t x = c >= 0xD800 && c < 0xE000 ? 0xFFFD : c;
      *d++ = char(0xE0 | (x >> 12));
      *d++ = char(0x80 | ((x >> 6) & 0x3F));
      *d++ = char(0x80 | (x & 0x3F));
    }
  }
  return d;
}

// The spaces an escaped text can begin or end with.
bool cSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n'; }

}  // namespace

bool appendSheetRows(const Sheet& sh, const std::function<int32_t(uint32_t)>& xf, SheetRowsXml& out) {
  return appendRows(
      sh.rowCount(), [&sh](int r) -> const std::vector<Cell>& { return sh.row(r); }, xf, out);
}

bool appendRows(int rowCount, const std::function<const std::vector<Cell>&(int)>& rowAt,
                const std::function<int32_t(uint32_t)>& xf, SheetRowsXml& out) {
  if (rowCount > kSheetRowsMax) return false;
  QByteArray& b = out.buffer();
  qsizetype used = b.size();
  std::vector<char> cols;  // each column's letters, 4 bytes a column, the count in the fourth
  // The row's number, copied 8 bytes at once (a sheet's rows have at most
  // 7 digits): a copy of its own length was a library call a cell.
  char rowText[16] = {};
  for (int r = 0; r < rowCount; ++r) {
    const std::vector<Cell>& cells = rowAt(r);
    if (cells.size() > size_t(kSheetColsMax)) return false;
    while (cols.size() < cells.size() * 4) {
      const size_t k = cols.size();
      cols.resize(k + 4);
      cols[k + 3] = char(columnLetters(int(k / 4), cols.data() + k));
    }
    const int rowLen = int(std::to_chars(rowText, rowText + 16, r + 1).ptr - rowText);
    bool open = false;
    // The row's first and last cell written: columns come in order.
    int rowFirst = 0, rowLast = 0;
    for (size_t ci = 0; ci < cells.size(); ++ci) {
      const Cell& c = cells[ci];
      QStringView text;
      bool blank = false;
      switch (c.kind) {
        case CellKind::Empty:
          if (c.format == 0) continue;
          blank = true;
          break;
        case CellKind::Number:
        case CellKind::Integer:
          if (!std::isfinite(c.number)) return false;
          break;
        case CellKind::Text:
          text = QStringView(c.text).left(kCellTextMax);
          if (text.isEmpty()) {
            // An empty text is no cell, or a blank one with its format.
            if (c.format == 0) continue;
            blank = true;
          }
          break;
        case CellKind::Formula: return false;
      }
      const int32_t style = c.format == 0 ? 0 : xf(c.format);
      char* d = room(b, used, text.size() * 7 + 128);
      if (!open) {
        d = put(d, "<row r=\"");
        std::memcpy(d, rowText, 8);
        d = put(d + rowLen, "\">");
        open = true;
        rowFirst = int(ci);
      }
      rowLast = int(ci);
      d = put(d, "<c r=\"");
      const char* letters = cols.data() + ci * 4;
      std::memcpy(d, letters, 3);
      d += letters[3];
      std::memcpy(d, rowText, 8);
      d += rowLen;
      *d++ = '"';
      if (style != 0) {
        d = put(d, " s=\"");
        d = std::to_chars(d, d + 12, style).ptr;
        *d++ = '"';
      }
      if (blank) {
        d = put(d, "/>");
      } else if (!text.isEmpty()) {
        d = put(d, " t=\"inlineStr\"><is><t");
        if (cSpace(text.front().unicode()) || cSpace(text.back().unicode())) d = put(d, " xml:space=\"preserve\"");
        *d++ = '>';
        d = put(putEscapedText(d, text), "</t></is></c>");
      } else {
        d = put(d, "><v>");
        d = putNumber(d, c.number);
        d = put(d, "</v></c>");
      }
      used = d - b.constData();
    }
    if (open) {
      if (!out.any) {
        out.any = true;
        out.firstRow = r;
        out.firstCol = rowFirst;
        out.lastCol = rowLast;
      } else {
        out.firstCol = std::min(out.firstCol, rowFirst);
        out.lastCol = std::max(out.lastCol, rowLast);
      }
      out.lastRow = r;  // rows come in order
      char* d = room(b, used, 8);
      used = out.rowEnded(put(d, "</row>") - b.constData());
    }
  }
  b.resize(used);
  out.rowsDone();
  return true;
}

namespace {

uint16_t u16(const char* p) { return uint16_t(uint8_t(p[0]) | uint8_t(p[1]) << 8); }
uint32_t u32(const char* p) { return uint32_t(u16(p)) | uint32_t(u16(p + 2)) << 16; }
void set32(char* p, uint32_t v) {
  for (int k = 0; k < 4; ++k) p[k] = char(v >> (8 * k));
}

// Small enough that the rows' last piece, deflated after the rows are
// made, is short work, and that the threads share the deflate evenly; large
// enough that the pieces' joins (each piece starts with no text before it
// to match against, and ends in a flush) add under a thousandth to the
// file.
constexpr qsizetype kPiece = qsizetype(512) << 10;
constexpr qsizetype kWindow = 32768;
// The rows' pieces are deflated by libdeflate, which at its level 5 makes
// the workbook as small as zlib's level 6 does (the library's zip's) at about
// a third of the work; each piece is a whole stream of its own, its final
// block then marked as not the last and ended on a byte, so that the pieces
// joined are one stream.
constexpr int kPieceLevel = 5;

// Each thread's compressor, made once: it is a few hundred KB.
libdeflate_compressor* threadCompressor() {
  struct Kept {
    libdeflate_compressor* c = libdeflate_alloc_compressor(kPieceLevel);
    ~Kept() { libdeflate_free_compressor(c); }
  };
  static thread_local Kept kept;
  return kept.c;
}

// A whole stream made one to be followed: its final block's flag cleared,
// and an empty stored block after it (three zero bits, zeros to the byte,
// 00 00 FF FF), as zlib's sync flush ends a piece.
void endWithoutFinal(QByteArray& stream, qint64 header, qint64 end) {
  stream[qsizetype(header / 8)] = char(uint8_t(stream[qsizetype(header / 8)]) & ~(1u << (header % 8)));
  // The stream's bits up to its end kept, zeros after them.
  const qsizetype endByte = qsizetype(end / 8);
  const char kept = end % 8 ? char(uint8_t(stream.at(endByte)) & ((1u << (end % 8)) - 1)) : '\0';
  stream.resize(qsizetype((end + 3 + 7) / 8));
  for (qsizetype k = endByte; k < stream.size(); ++k) stream[k] = 0;
  stream[endByte] = kept;
  stream.append("\0\0\xFF\xFF", 4);
}

// One piece of a deflate stream, with a byte-aligned end unless it is the
// last: the pieces joined are one stream. With a dictionary (the text just
// before it, or a part of its end) it is deflated by zlib with the library's
// zip's settings (level 6, a 32 KB window, memory level 8), so that one
// piece is the library's own bytes; without, by libdeflate on its own.
struct Piece {
  QByteArray text;
  qsizetype textSize = 0;  // kept when the text is given back
  // The end of the text before, a copy of its own: that text may go before
  // this piece is deflated.
  QByteArray dict;
  bool zlib = false;
  bool last = false;
  QByteArray out;
  uLong crc = 0;
  bool ok = false;

  void follow(const Piece& before) {
    const qsizetype n = std::min(before.text.size(), kWindow);
    dict = QByteArray(before.text.constData() + before.text.size() - n, n);
  }

  // Its bytes while its thread may still run: the deflate's room as run
  // makes it.
  qint64 heldRunning() const {
    return text.capacity() + dict.capacity() + (zlib ? qint64(compressBound(uLong(textSize))) + 64 : ownRoom(textSize));
  }
  // A sheet's text deflates to a tenth of it or less: a room of a quarter,
  // and the bound of the whole text only where that did not hold it.
  static qsizetype ownRoom(qsizetype size) { return size / 4 + 4096; }
  qint64 heldDone() const { return text.capacity() + dict.capacity() + out.capacity(); }

  void run() noexcept {
    try {
      ok = zlib ? runZlib() : runOwn();
      out.squeeze();  // its room was the bound of the whole text
      crc = libdeflate_crc32(0, text.constData(), size_t(text.size()));
    } catch (...) {
      ok = false;
    }
  }

  bool runOwn() {
    libdeflate_compressor* c = threadCompressor();
    if (!c) return false;
    size_t n = 0;
    for (const qsizetype room :
         {ownRoom(text.size()), qsizetype(libdeflate_deflate_compress_bound(c, size_t(text.size()))) + 8}) {
      out.resize(room);
      n = libdeflate_deflate_compress(c, text.constData(), size_t(text.size()), out.data(), size_t(out.size()));
      if (n != 0) break;
    }
    if (n == 0) return false;
    out.resize(qsizetype(n));
    if (last) return true;
    qint64 header = 0, end = 0;
    if (!finalBlockBits(out.constData(), out.size(), header, end)) return false;
    endWithoutFinal(out, header, end);
    return true;
  }

  bool runZlib() {
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    bool good = dict.isEmpty() ||
                deflateSetDictionary(&z, reinterpret_cast<const Bytef*>(dict.constData()), uInt(dict.size())) == Z_OK;
    out.resize(qsizetype(deflateBound(&z, uLong(text.size()))) + 64);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.constData()));
    z.avail_in = uInt(text.size());
    const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
    while (good) {
      if (z.total_out >= uLong(out.size())) out.resize(out.size() * 2);
      z.next_out = reinterpret_cast<Bytef*>(out.data() + z.total_out);
      z.avail_out = uInt(out.size() - qsizetype(z.total_out));
      const int e = deflate(&z, flush);
      if (last ? e == Z_STREAM_END : (e == Z_OK && z.avail_in == 0 && z.avail_out > 0)) break;
      if (e != Z_OK && e != Z_BUF_ERROR) good = false;
    }
    out.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return good;
  }
};

int threadsAtOnce() { return sys::partsOnCores(8); }

}  // namespace

std::atomic<qint64> g_heldPeak{0};
std::atomic<int> g_launchedAtFinish{0};

struct SheetRowsXml::Impl {
  int pieces = 0;
  QByteArray buf;
  // The threads go (joined) before the pieces they write into.
  std::deque<Piece> parts;
  std::vector<sys::Beside> threads;
  size_t joined = 0;
  qint64 doneHeld = 0;  // of the pieces joined
  qint64 heldPeak = 0;

  void launch(QByteArray text) {
    Piece& p = parts.emplace_back();
    p.text = std::move(text);
    p.textSize = p.text.size();
    while (threads.size() - joined >= size_t(threadsAtOnce())) join();
    // A piece takes the thread of the piece as many before it as run at
    // once, done by now: each run's pieces keep to the same threads.
    threads.emplace_back(sys::Beside::orHere([&p] { p.run(); }, 1 + int(threads.size() % size_t(threadsAtOnce()))));
    noteHeld();
  }

  // A piece done keeps only its deflated bytes: its text's room goes to the
  // next piece, and its checksum and size are taken.
  void join();

  void joinAll() {
    while (joined < threads.size()) join();
  }

  void noteHeld() {
    qint64 held = buf.capacity() + doneHeld;
    for (size_t k = joined; k < parts.size(); ++k) held += parts[k].heldRunning();
    heldPeak = std::max(heldPeak, held);
  }
};

qint64 streamedRowsHeldPeak() { return g_heldPeak.load(); }
int streamedRowsLaunchedAtFinish() { return g_launchedAtFinish.load(); }

// A piece's room made at once: grown by doubling it would be copied eight
// times over.
constexpr qsizetype kPieceRoom = kPiece + (qsizetype(64) << 10);

namespace {

// The rooms of the last workbook's pieces, kept for the next one's: taken
// afresh, each would land on pages the heap had since handed to other
// work, new to the process. One more than the threads deflate at once is
// kept (the rows being written hold one); a room is written over from its
// start before it is read.
class PieceRooms {
 public:
  static PieceRooms& get() {
    static PieceRooms r;
    return r;
  }
  QByteArray take() {
    {
      std::lock_guard lock(m_);
      if (!kept_.empty()) {
        QByteArray b = std::move(kept_.back());
        kept_.pop_back();
        return b;
      }
    }
    QByteArray b;
    b.reserve(kPieceRoom);
    return b;
  }
  void give(QByteArray&& b) {
    if (b.capacity() < kPieceRoom || !b.isDetached()) return;
    b.resize(0);  // its room stays
    std::lock_guard lock(m_);
    if (kept_.size() <= size_t(threadsAtOnce())) kept_.push_back(std::move(b));
  }

 private:
  std::mutex m_;
  std::vector<QByteArray> kept_;
};

}  // namespace

void SheetRowsXml::Impl::join() {
  threads[joined].wait();
  Piece& p = parts[joined];
  PieceRooms::get().give(std::move(p.text));
  p.text = QByteArray();
  p.dict = QByteArray();
  doneHeld += p.heldDone();
  ++joined;
}

SheetRowsXml::SheetRowsXml(int pieces) : d_(std::make_unique<Impl>()) {
  d_->pieces = pieces;
  if (pieces == 0) d_->buf = PieceRooms::get().take();
}

SheetRowsXml::~SheetRowsXml() {
  // Every piece's thread is done before its room goes back.
  d_->joinAll();
  PieceRooms& rooms = PieceRooms::get();
  for (Piece& p : d_->parts) rooms.give(std::move(p.text));
  rooms.give(std::move(d_->buf));
}

QByteArray& SheetRowsXml::buffer() { return d_->buf; }

qsizetype SheetRowsXml::rowEnded(qsizetype used) {
  if (d_->pieces != 0 || used < kPiece) return used;
  d_->buf.resize(used);
  d_->launch(std::exchange(d_->buf, PieceRooms::get().take()));
  return 0;
}

void SheetRowsXml::rowsDone() {
  if (d_->pieces == 0 && !d_->buf.isEmpty()) d_->launch(std::exchange(d_->buf, QByteArray()));
}

bool SheetRowsXml::finish(const QByteArray& emptySheetXml, DeflatedMember& out) {
  static const QByteArray emptyDim = QByteArrayLiteral("<dimension ref=\"A1\"/>");
  static const QByteArray emptyData = QByteArrayLiteral("<sheetData/>");
  const qsizetype dim = emptySheetXml.indexOf(emptyDim);
  const qsizetype data = dim < 0 ? -1 : emptySheetXml.indexOf(emptyData, dim);
  if (data < 0) return false;
  char t[32];
  QByteArray head;
  auto cell = [&](int r, int c) {
    head.append(t, columnLetters(c, t));
    head.append(t, std::to_chars(t, t + 16, r + 1).ptr - t);
  };
  head.append(emptySheetXml.constData(), dim);
  head += "<dimension ref=\"";
  cell(firstRow, firstCol);
  if (firstRow != lastRow || firstCol != lastCol) {
    head += ':';
    cell(lastRow, lastCol);
  }
  head += "\"/>";
  head.append(emptySheetXml.constData() + dim + emptyDim.size(), data - dim - emptyDim.size());
  head += "<sheetData>";
  QByteArray tail = QByteArrayLiteral("</sheetData>");
  tail.append(emptySheetXml.constData() + data + emptyData.size(), emptySheetXml.size() - data - emptyData.size());

  Impl& d = *d_;
  std::deque<Piece> whole;
  std::deque<Piece>* parts = &d.parts;
  if (d.pieces == 0) {
    // The head and the tail here, the rows' pieces on their threads since
    // the rows were made.
    int launched = 0;
    if (!d.buf.isEmpty()) {
      d.launch(std::exchange(d.buf, QByteArray()));
      ++launched;
    }
    g_launchedAtFinish = launched;
    Piece first, last;
    first.text = head;
    first.textSize = head.size();
    last.text = tail;
    last.textSize = tail.size();
    last.last = true;
    first.run();
    d.noteHeld();
    d.joinAll();
    last.run();
    d.parts.push_front(std::move(first));
    d.parts.push_back(std::move(last));
  } else {
    // The whole text in as many pieces of one size.
    QByteArray text = head + d.buf + tail;
    d.buf = QByteArray();
    const qsizetype step = (text.size() + d.pieces - 1) / d.pieces;
    for (qsizetype at = 0; at < text.size(); at += step) {
      Piece& p = whole.emplace_back();
      p.text = text.mid(at, step);
      p.textSize = p.text.size();
      p.zlib = true;
      if (whole.size() > 1) p.follow(whole[whole.size() - 2]);
    }
    whole.back().last = true;
    {
      std::vector<sys::Beside> threads;
      for (size_t i = 1; i < whole.size(); ++i) threads.emplace_back(sys::Beside::orHere([&p = whole[i]] { p.run(); }));
      whole[0].run();
    }
    parts = &whole;
  }
  for (const Piece& p : *parts)
    if (!p.ok) throw OfficeError("xlsx: не удалось сжать лист");
  // The pieces are written one after another as they are: joined, they
  // would be copied once more.
  out.pieces.clear();
  uLong crc = crc32_z(0, nullptr, 0);
  out.size = 0;
  for (Piece& p : *parts) {
    crc = crc32_combine(crc, p.crc, z_off_t(p.textSize));
    out.size += p.textSize;
    out.pieces.push_back(std::move(p.out));
  }
  out.crc = uint32_t(crc);
  g_heldPeak = d.heldPeak;
  return true;
}

qint64 DeflatedMember::bytes() const {
  qint64 n = 0;
  for (const QByteArray& p : pieces) n += p.size();
  return n;
}

void replaceZipMembers(const QString& path, const std::vector<DeflatedMember>& members) {
  const auto broken = [&] { return OfficeError("Повреждённый архив " + path.toStdString()); };
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) throw OfficeError("Не удалось открыть файл " + path.toStdString());
  const QByteArray zip = f.readAll();
  f.close();
  // The library's package: no comment, no zip64 records, no data
  // descriptors, every member's local header before the central directory.
  const qsizetype n = zip.size();
  if (n < 22 || u32(zip.constData() + n - 22) != 0x06054b50u) throw broken();
  const char* eocd = zip.constData() + n - 22;
  const int count = u16(eocd + 10);
  const qsizetype cdSize = u32(eocd + 12), cdAt = u32(eocd + 16);
  if (cdAt + cdSize != n - 22) throw broken();
  // The new package's parts in order, checked whole before the file is
  // written: the members kept are read from the old bytes where they lie,
  // the new ones from their pieces.
  struct Part {
    const char* at;
    qsizetype size;
  };
  std::vector<Part> parts;
  std::vector<QByteArray> heads;  // the new members' local headers
  heads.reserve(members.size());
  QByteArray cd;
  cd.reserve(cdSize);
  qsizetype at = cdAt, nextLocal = 0, written = 0;
  for (int e = 0; e < count; ++e) {
    if (at + 46 > cdAt + cdSize || u32(zip.constData() + at) != 0x02014b50u) throw broken();
    const char* c = zip.constData() + at;
    const qsizetype entryLen = 46 + u16(c + 28) + u16(c + 30) + u16(c + 32);
    const QByteArray name(c + 46, u16(c + 28));
    const qsizetype local = u32(c + 42);
    if (local != nextLocal || local + 30 > cdAt || u32(zip.constData() + local) != 0x04034b50u) throw broken();
    const char* l = zip.constData() + local;
    const qsizetype head = 30 + u16(l + 26) + u16(l + 28);
    const qsizetype end = local + head + qsizetype(u32(c + 20));
    if ((u16(c + 8) & 8) || end > cdAt) throw broken();
    nextLocal = end;
    const qsizetype entryAt = cd.size();
    cd.append(c, entryLen);
    char* entry = cd.data() + entryAt;
    set32(entry + 42, uint32_t(written));
    const auto m = std::find_if(members.begin(), members.end(), [&](const DeflatedMember& x) { return x.name == name; });
    if (m == members.end()) {
      parts.push_back({l, end - local});
      written += end - local;
    } else {
      const DeflatedMember& d = *m;
      const qint64 bytes = d.bytes();
      if (u16(c + 10) != Z_DEFLATED || bytes > 0xFFFFFFFFll || d.size > 0xFFFFFFFFll) throw broken();
      QByteArray& h = heads.emplace_back(l, head);
      set32(h.data() + 14, d.crc);
      set32(h.data() + 18, uint32_t(bytes));
      set32(h.data() + 22, uint32_t(d.size));
      set32(entry + 16, d.crc);
      set32(entry + 20, uint32_t(bytes));
      set32(entry + 24, uint32_t(d.size));
      parts.push_back({h.constData(), h.size()});
      for (const QByteArray& p : d.pieces) parts.push_back({p.constData(), p.size()});
      written += head + bytes;
    }
    at += entryLen;
  }
  if (at != cdAt + cdSize || nextLocal != cdAt || written > 0xFFFFFFFFll) throw broken();
  cd.append(eocd, 22);
  set32(cd.data() + cd.size() - 22 + 16, uint32_t(written));
  parts.push_back({cd.constData(), cd.size()});
  bool ok = f.open(QIODevice::WriteOnly | QIODevice::Truncate);
  for (size_t k = 0; ok && k < parts.size(); ++k) ok = f.write(parts[k].at, parts[k].size) == parts[k].size;
  if (!ok || !f.flush()) throw OfficeError("Не удалось записать файл " + path.toStdString());
}

}  // namespace lmw::office
