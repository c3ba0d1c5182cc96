#include "platform/printer/PdfCanvas.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QFileDevice>
#include <QIODevice>
#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QRawFont>
#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <unistd.h>

#include <cerrno>

#include "base/text/SmallPoint.h"
#include "platform/printer/BlankBreaks.h"
#include "platform/sys/Cores.h"
#include "platform/sys/KeptThreads.h"

namespace lmw::printer {

namespace {

std::atomic<long long> moved{0};
std::atomic<long long> deflates{0};
std::atomic<int> pageParts{0};
std::atomic<long long> partPages{0};
std::atomic<long long> piecesDrawn{0};
// Pieces a part of a long run of pages: enough that a part a busy core
// holds up keeps the others waiting for a short piece, and that most of the
// file goes out while the rest is drawn; each of many pages, as a piece's
// canvas starts and joins once (its fonts and frames found again).
constexpr int kPiecesAPart = 6;
constexpr int kPagesAPiece = 40;
std::atomic<bool> linesAtOnce{true};
std::atomic<bool> alikeKept{true};
std::atomic<long long> alikeAgain{0};
// Added to once a job from each canvas's own count: no count of its own
// for each text on the threads that draw parts.
std::atomic<long long> atOnce{0};
std::atomic<long long> writtenAgain{0};
std::atomic<long long> lookUps{0};
std::atomic<long long> frameFigures{0};
std::atomic<long long> placeFigures{0};
std::atomic<long long> glyphsApart{0};
std::atomic<long long> keptLast{0};
std::atomic<long long> earlyBytes{0};
// Pieces drawn on a canvas another thread made or drew on last.
std::atomic<long long> piecesMoved{0};
// The thread a canvas was made or drawn on, by the address of this.
thread_local char threadMark;

// ---- bytes of the file

// A job's bytes as they are written: a text is written in place at their
// end, in room taken there and never filled first, rather than beside them
// and copied in.
class Bytes {
 public:
  size_t size() const { return size_; }
  size_t capacity() const { return room_; }
  char* data() { return at_.get(); }
  const char* data() const { return at_.get(); }
  void clear() { size_ = 0; }
  void reserve(size_t n) {
    if (n > room_) grow(n);
  }
  // Room for n more bytes at the end; what is written there is kept by end().
  char* more(size_t n) {
    if (size_ + n > room_) grow(size_ + n);
    return at_.get() + size_;
  }
  void end(const char* e) { size_ = size_t(e - at_.get()); }
  void append(const char* s, size_t n) {
    if (n) std::memcpy(more(n), s, n);
    size_ += n;
  }
  void append(const char* s) { append(s, std::strlen(s)); }
  void push_back(char c) {
    *more(1) = c;
    ++size_;
  }

 private:
  void grow(size_t n) {
    const size_t room = std::max({n, room_ * 2, size_t(4096)});
    auto bigger = std::make_unique_for_overwrite<char[]>(room);
    if (size_) std::memcpy(bigger.get(), at_.get(), size_);
    at_ = std::move(bigger);
    room_ = room;
  }
  std::unique_ptr<char[]> at_;
  size_t size_ = 0, room_ = 0;
};

template <class Out>
void put(Out& o, const char* s) {
  o.append(s);
}
template <class Out>
void put(Out& o, const std::string& s) {
  o.append(s.data(), s.size());
}

char* integer(char* p, long long v) {
  static constexpr unsigned long long kTens[] = {1ull, 10ull, 100ull, 1000ull, 10000ull, 100000ull, 1000000ull,
                                                 10000000ull, 100000000ull, 1000000000ull, 10000000000ull,
                                                 100000000000ull, 1000000000000ull, 10000000000000ull,
                                                 100000000000000ull, 1000000000000000ull, 10000000000000000ull,
                                                 100000000000000000ull, 1000000000000000000ull};
  if (v < 0) *p++ = '-';
  const unsigned long long u = v < 0 ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  if (u < 10) {
    *p++ = char('0' + u);
    return p;
  }
  // Its digits counted from its bits, then written in place right to left:
  // every figure of a page goes through here.
  const int t = ((64 - __builtin_clzll(u)) * 1233) >> 12;
  const int n = t + (t < 19 && u >= kTens[t] ? 1 : 0);
  return smallpoint::Whole(p + n, u), p + n;
}

// A device figure to a hundredth, its trailing zeros left off.
char* hundredths(char* p, long long c) {
  if (c < 0) {
    *p++ = '-';
    c = -c;
  }
  p = integer(p, c / 100);
  const int f = int(c % 100);
  if (f) {
    *p++ = '.';
    *p++ = char('0' + f / 10);
    if (f % 10) *p++ = char('0' + f % 10);
  }
  return p;
}

// std::llround (half away from zero) made in line: every place of a page
// is rounded so. Below 2^52 the cut and what it leaves are exact.
long long nearest(double v) {
  if (!(std::fabs(v) < 4503599627370496.0)) return std::llround(v);
  const long long i = static_cast<long long>(v);
  const double f = v - static_cast<double>(i);
  // Without branches: a text's places come here twice a line, and half of
  // them round each way.
  return i + static_cast<long long>(f >= 0.5) - static_cast<long long>(f <= -0.5);
}

char* number(char* p, double v) {
  // Whole figures (a layout's frames and cells) as they are: the same text.
  if (v == std::trunc(v) && std::fabs(v) < 1e13) return integer(p, static_cast<long long>(v));
  return hundredths(p, nearest(v * 100));
}

template <size_t N>
char* text(char* p, const char (&s)[N]) {
  std::memcpy(p, s, N - 1);
  return p + N - 1;
}

template <class Out>
void putInt(Out& o, long long v) {
  char b[24];
  o.append(b, size_t(integer(b, v) - b));
}

// A figure given in thousandths, its trailing zeros left off.
template <class Out>
void putThousandths(Out& o, long long t) {
  if (t < 0) {
    o.push_back('-');
    t = -t;
  }
  putInt(o, t / 1000);
  int f = int(t % 1000);
  if (!f) return;
  char b[4] = {'.', char('0' + f / 100), char('0' + f / 10 % 10), char('0' + f % 10)};
  int len = 4;
  while (b[len - 1] == '0') --len;
  o.append(b, size_t(len));
}

template <class Out>
void putNum(Out& o, double v) {
  char b[32];
  o.append(b, size_t(number(b, v) - b));
}

template <class Out>
void putReal(Out& o, double v, int decimals) {
  char b[48];
  const int n = std::snprintf(b, sizeof b, "%.*f", decimals, v);
  int e = n;
  if (std::memchr(b, '.', size_t(n))) {
    while (e > 0 && b[e - 1] == '0') --e;
    if (e > 0 && b[e - 1] == '.') --e;
  }
  if (e == 2 && b[0] == '-' && b[1] == '0') {
    o.push_back('0');
    return;
  }
  o.append(b, size_t(e));
}

// A page's size in points: whole, as Qt keeps them, written as putReal
// writes them.
template <class Out>
void putPoints(Out& o, double v) {
  if (v == std::trunc(v) && std::fabs(v) < 1e15)
    putInt(o, static_cast<long long>(v));
  else
    putReal(o, v, 4);
}

const std::string& component(int c) {
  static const std::vector<std::string> t = [] {
    std::vector<std::string> v(256);
    for (int i = 0; i < 256; ++i) {
      std::string s;
      putReal(s, i / 255.0, 3);
      v[size_t(i)] = s;
    }
    return v;
  }();
  return t[size_t(c & 0xff)];
}

template <class Out>
void putRgb(Out& o, uint32_t rgb, const char* op) {
  put(o, component(int(rgb >> 16)));
  o.push_back(' ');
  put(o, component(int(rgb >> 8)));
  o.push_back(' ');
  put(o, component(int(rgb)));
  o.push_back(' ');
  put(o, op);
  o.push_back('\n');
}

template <class Out>
void putRect(Out& o, const QRectF& r) {
  // Every tag's frame comes here: its figures in place, added at once.
  char b[4 * 32 + 8];
  char* p = number(b, r.x());
  *p++ = ' ';
  p = number(p, r.y());
  *p++ = ' ';
  p = number(p, r.width());
  *p++ = ' ';
  p = number(p, r.height());
  p = text(p, " re");
  o.append(b, size_t(p - b));
}

template <class Out>
void putHex16(Out& o, unsigned v) {
  static const char* h = "0123456789ABCDEF";
  o.push_back(h[(v >> 12) & 15]);
  o.push_back(h[(v >> 8) & 15]);
  o.push_back(h[(v >> 4) & 15]);
  o.push_back(h[v & 15]);
}

template <class Out>
void putTextString(Out& o, const QString& s) {
  o.append("<FEFF");
  for (const QChar c : s) putHex16(o, c.unicode());
  o.push_back('>');
}

QByteArray deflated(const QByteArray& b) {
  deflates.fetch_add(1, std::memory_order_relaxed);
  // qCompress puts the length before zlib's own stream.
  // The fastest level: font data gains little from the slower ones.
  return qCompress(b, 1).mid(4);
}

// ---- TrueType tables

unsigned be16(const QByteArray& b, qsizetype at) {
  if (at + 2 > b.size()) return 0;
  return (unsigned(uchar(b[at])) << 8) | uchar(b[at + 1]);
}
int sbe16(const QByteArray& b, qsizetype at) { return int(int16_t(uint16_t(be16(b, at)))); }
uint32_t be32(const QByteArray& b, qsizetype at) { return (uint32_t(be16(b, at)) << 16) | be16(b, at + 2); }

void add16(QByteArray& b, unsigned v) {
  b.append(char(v >> 8));
  b.append(char(v));
}
void add32(QByteArray& b, uint32_t v) {
  add16(b, v >> 16);
  add16(b, v & 0xffff);
}
void set32(QByteArray& b, qsizetype at, uint32_t v) {
  b[at] = char(v >> 24);
  b[at + 1] = char(v >> 16);
  b[at + 2] = char(v >> 8);
  b[at + 3] = char(v);
}

uint32_t tableSum(const QByteArray& b) {
  uint32_t s = 0;
  for (qsizetype i = 0; i < b.size(); i += 4) {
    uint32_t w = 0;
    for (int k = 0; k < 4; ++k) w = (w << 8) | (i + k < b.size() ? uchar(b[i + k]) : 0u);
    s += w;
  }
  return s;
}

// A face's tables, read once in a process.
struct FaceData {
  QRawFont raw;
  QByteArray head, hhea, maxp, hmtx, loca, glyf, cvt, fpgm, prep;
  int glyphs = 0, upm = 1000;
  bool longLoca = false;
  bool ok = false;
  std::string psName;

  uint32_t glyphStart(unsigned g) const { return longLoca ? be32(loca, g * 4) : be16(loca, g * 2) * 2u; }
  QByteArray glyph(unsigned g) const {
    if (g >= unsigned(glyphs)) return {};
    const uint32_t a = glyphStart(g), b = glyphStart(g + 1);
    if (b <= a || b > uint32_t(glyf.size())) return {};
    return glyf.mid(a, b - a);
  }
};

std::string postScriptName(const QRawFont& raw) {
  std::string out;
  auto keep = [&](const QString& s) {
    for (const QChar c : s)
      if (c.unicode() > 32 && c.unicode() < 127 && !std::strchr("()<>[]{}/%#", char(c.unicode())))
        out.push_back(char(c.unicode()));
  };
  keep(raw.familyName());
  const QString style = raw.styleName();
  if (!style.isEmpty() && style.compare(QLatin1String("Regular"), Qt::CaseInsensitive) != 0 &&
      style.compare(QLatin1String("Book"), Qt::CaseInsensitive) != 0 &&
      style.compare(QLatin1String("Normal"), Qt::CaseInsensitive) != 0) {
    out.push_back('-');
    keep(style);
  }
  return out.empty() ? std::string("Font") : out;
}

std::shared_ptr<const FaceData> faceData(const QRawFont& raw, const QString& key) {
  static QMutex mu;
  // Never destroyed: the faces' font engines must not go after the
  // application, as they would among the statics at the end.
  static auto& kept = *new QHash<QString, std::shared_ptr<const FaceData>>;
  QMutexLocker lock(&mu);
  if (auto it = kept.constFind(key); it != kept.constEnd()) return *it;
  auto f = std::make_shared<FaceData>();
  f->raw = raw;
  f->head = raw.fontTable("head");
  f->hhea = raw.fontTable("hhea");
  f->maxp = raw.fontTable("maxp");
  f->hmtx = raw.fontTable("hmtx");
  f->loca = raw.fontTable("loca");
  f->glyf = raw.fontTable("glyf");
  f->cvt = raw.fontTable("cvt ");
  f->fpgm = raw.fontTable("fpgm");
  f->prep = raw.fontTable("prep");
  f->glyphs = int(be16(f->maxp, 4));
  f->upm = int(be16(f->head, 18));
  f->longLoca = be16(f->head, 50) == 1;
  f->ok = f->head.size() >= 54 && f->hhea.size() >= 36 && f->maxp.size() >= 6 && !f->glyf.isEmpty() && f->glyphs > 0 &&
          f->upm > 0 && f->loca.size() >= (f->longLoca ? 4 : 2) * (f->glyphs + 1);
  f->psName = postScriptName(raw);
  kept.insert(key, f);
  return f;
}

// A face's glyph lookups on the calling thread's own engine: the parts of
// a job look glyphs up at once, and an engine is not to be used by two
// threads together. Never destroyed, as the faces above.
const QRawFont& threadRaw(const QString& key, const QFont& q) {
  thread_local QHash<QString, QRawFont>* mine = new QHash<QString, QRawFont>;
  auto it = mine->find(key);
  if (it == mine->end()) it = mine->insert(key, QRawFont::fromFont(q));
  return *it;
}

// The face with only the glyphs used (and the parts of composite ones) kept
// at their own numbers, so the text's glyph numbers stay as they are.
QByteArray subsetFont(const FaceData& f, std::vector<uint8_t> used) {
  used[0] = 1;
  std::vector<unsigned> todo;
  for (unsigned g = 0; g < used.size(); ++g)
    if (used[g]) todo.push_back(g);
  while (!todo.empty()) {
    const unsigned g = todo.back();
    todo.pop_back();
    const QByteArray gl = f.glyph(g);
    if (gl.size() < 10 || sbe16(gl, 0) >= 0) continue;
    qsizetype at = 10;
    for (;;) {
      const unsigned flags = be16(gl, at), part = be16(gl, at + 2);
      if (at + 4 > gl.size()) break;
      if (part < used.size() && !used[part]) {
        used[part] = 1;
        todo.push_back(part);
      }
      at += 4 + ((flags & 1) ? 4 : 2);
      if (flags & 8)
        at += 2;
      else if (flags & 0x40)
        at += 4;
      else if (flags & 0x80)
        at += 8;
      if (!(flags & 0x20)) break;
    }
  }
  // The glyphs past the last one used go: the tables end there.
  unsigned kept = unsigned(std::min<size_t>(used.size(), size_t(f.glyphs)));
  while (kept > 1 && !used[kept - 1]) --kept;
  QByteArray glyf, loca(qsizetype(kept + 1) * 4, '\0');
  for (unsigned g = 0; g < kept; ++g) {
    set32(loca, g * 4, uint32_t(glyf.size()));
    if (used[g]) {
      glyf += f.glyph(g);
      while (glyf.size() % 4) glyf.append('\0');
    }
  }
  set32(loca, qsizetype(kept) * 4, uint32_t(glyf.size()));
  QByteArray maxp = f.maxp;
  maxp[4] = char(kept >> 8);
  maxp[5] = char(kept);
  // Each glyph kept keeps its own metrics: the long ones up to the first
  // glyph gone, then the side bearings of the rest.
  const unsigned longs = be16(f.hhea, 34);
  const unsigned keptLongs = std::min(longs, kept);
  QByteArray hhea = f.hhea;
  hhea[34] = char(keptLongs >> 8);
  hhea[35] = char(keptLongs);
  QByteArray hmtx = f.hmtx.left(qsizetype(keptLongs) * 4);
  if (kept > longs) hmtx += f.hmtx.mid(qsizetype(longs) * 4, qsizetype(kept - longs) * 2);
  QByteArray head = f.head;
  set32(head, 8, 0);
  head[50] = 0;
  head[51] = 1;  // long offsets
  struct Table {
    const char* tag;
    QByteArray data;
  };
  std::vector<Table> tables;
  if (!f.cvt.isEmpty()) tables.push_back({"cvt ", f.cvt});
  if (!f.fpgm.isEmpty()) tables.push_back({"fpgm", f.fpgm});
  tables.push_back({"glyf", glyf});
  tables.push_back({"head", head});
  tables.push_back({"hhea", hhea});
  if (!hmtx.isEmpty()) tables.push_back({"hmtx", hmtx});
  tables.push_back({"loca", loca});
  tables.push_back({"maxp", maxp});
  if (!f.prep.isEmpty()) tables.push_back({"prep", f.prep});
  const unsigned n = unsigned(tables.size());
  unsigned pow = 1, log = 0;
  while (pow * 2 <= n) {
    pow *= 2;
    ++log;
  }
  QByteArray out;
  add32(out, 0x00010000);
  add16(out, n);
  add16(out, pow * 16);
  add16(out, log);
  add16(out, n * 16 - pow * 16);
  uint32_t offset = 12 + 16 * n;
  qsizetype headAt = 0;
  for (const Table& t : tables) {
    out.append(t.tag, 4);
    add32(out, tableSum(t.data));
    add32(out, offset);
    add32(out, uint32_t(t.data.size()));
    if (std::strcmp(t.tag, "head") == 0) headAt = offset;
    offset += uint32_t((t.data.size() + 3) & ~qsizetype(3));
  }
  for (const Table& t : tables) {
    out += t.data;
    while (out.size() % 4) out.append('\0');
  }
  set32(out, headAt + 8, 0xB1B0AFBAu - tableSum(out));
  return out;
}

// Characters laid out one by one as they are shaped in a line: simple
// scripts without joining or marks over letters.
bool simpleChar(char16_t c) {
  if (c < 0x20) return false;
  if (c < 0x7f) return true;
  if (c < 0xa0 || c == 0xad) return false;
  if (c < 0x300) return true;
  if (c < 0x370) return false;
  if (c < 0x483) return true;
  if (c < 0x48a) return false;
  if (c < 0x590) return true;
  if (c >= 0x2010 && c < 0x2028) return true;
  if (c >= 0x2030 && c < 0x2060) return true;
  if (c >= 0x2070 && c < 0x2c00) return true;
  return false;
}

bool clipsOut(const QRectF& r, const std::vector<TextLine>& lines, int flags, double lineHeight) {
  // As the painter canvas: a clip only where some text reaches out of its
  // rectangle.
  if ((flags & kTextNoClip) || lines.empty()) return false;
  const double bottom = lines.back().pos.y() + lineHeight;
  bool clip = lines.front().pos.y() < r.top() - 0.5 || bottom > r.bottom() + 0.5;
  for (const TextLine& l : lines) clip = clip || l.pos.x() < r.left() - 0.5 || l.pos.x() + l.width > r.right() + 0.5;
  return clip;
}

struct PdfFace {
  std::shared_ptr<const FaceData> data;
  std::vector<char16_t> uni;  // by glyph, the character it stands for
  std::vector<uint8_t> used;  // by glyph: drawn in the job
  QString key;
  // The last job's subset and map, compressed: a printer prints the same
  // layout over and over, mostly with the very same glyphs.
  std::vector<uint8_t> keptUsed;
  qsizetype keptLength1 = 0;
  QByteArray keptFile;
  std::string keptMap;
  QByteArray keptMapZ;
};

}  // namespace

namespace {
// A ready glyph's two bytes are stored as they go into the file.
static_assert(std::endian::native == std::endian::little);
constexpr int32_t kEscaped = int32_t(1) << 30;
// Each of four ready glyphs' two bytes, none of which is ever 0, taken as
// one word: the lanes of (w - kLanes1) & ~w have their top bit set where a
// character was not ready (its lane 0).
constexpr uint64_t kLanes1 = 0x0001000100010001ull, kLanesTop = 0x8000800080008000ull;
bool escapedByte(unsigned b) { return b == '(' || b == ')' || b == '\\' || b == '\r'; }
}  // namespace

struct PdfCanvas::Res {
  PdfFace* face = nullptr;
  int px = 0;
  int id = 0;  // /F<id>
  // The metrics of the face at its size, looked up once.
  double ascent = 0, height = 0, lineWidth = 1, underlinePos = 0, strikeOutPos = 0;
  bool ok = false;
  // " /F<id> <px> Tf", made once: texts switch fonts on every item.
  char tf[40] = {};
  uint8_t tfSize = 0;
  void prepareTf() {
    char* p = tf;
    std::memcpy(p, " /F", 3);
    p = integer(p + 3, id);
    *p++ = ' ';
    p = integer(p, px);
    std::memcpy(p, " Tf", 3);
    tfSize = uint8_t(p + 3 - tf);
  }
  bool inDoc = false;      // drawn with in the job
  std::vector<float> adv;  // by glyph; < 0: not looked up
  std::vector<uint8_t> drawn;  // by glyph: drawn at this size in the job
  std::vector<uint16_t> drawnList;  // those glyphs, in the order first drawn
  void clearDrawn() {
    for (const uint16_t g : drawnList) drawn[g] = 0;
    drawnList.clear();
    for (const char16_t c : readyChars) ready.get()[c] = 0;
    readyChars.clear();
  }
  // A character's glyph + 1 (with kEscaped where a byte of the glyph needs
  // a backslash in a string), -1 where the face cannot draw it, 0 not yet
  // looked up: a table over every character of the plane, its pages
  // touched only where characters were.
  struct Free {
    void operator()(void* p) const { std::free(p); }
  };
  std::unique_ptr<int32_t, Free> glyphOf{static_cast<int32_t*>(std::calloc(65536, sizeof(int32_t)))};
  // A character's two glyph bytes in the order written, where its glyph is
  // drawn in the job already and needs no escape (0 where not: glyph 0 is
  // never marked ready): most characters of a text are written from here
  // alone.
  std::unique_ptr<uint16_t, Free> ready{static_cast<uint16_t*>(std::calloc(65536, sizeof(uint16_t)))};
  std::vector<char16_t> readyChars;  // those characters
  // The string bytes of the last few texts written in it in a job: a
  // layout's captions come back on every item. Known by their characters,
  // kept as a copy: a share of the text's block would write its count, which
  // every thread drawing pages at once writes for its own texts, and each
  // such write waits for the stores before it.
  struct Written {
    std::u16string text;
    std::string bytes;
    uint64_t job = 0;
    bool again = false;  // written since the hand last passed
    // The text's width in the font whose advances these are, where known.
    const float* advances = nullptr;
    double width = 0;
    // Where its characters are among the job's kept lines, once kept there:
    // a text written again is kept for the painter as those same ones.
    bool inChars = false;
    uint32_t charsAt = 0;
  };
  Written written[4];
  unsigned hand = 0;
  // The one of the same characters: an item's caption made anew for each
  // item (a date) reads as the one before.
  Written* writtenAs(QStringView t, uint64_t job) {
    const qsizetype n = t.size();
    if (n == 0) return nullptr;
    const char16_t* const s = reinterpret_cast<const char16_t*>(t.constData());
    for (Written& w : written)
      if (w.job == job && qsizetype(w.text.size()) == n && w.text[size_t(n - 1)] == s[n - 1] &&
          std::memcmp(w.text.data(), s, size_t(n) * sizeof(char16_t)) == 0) {
        w.again = true;
        return &w;
      }
    return nullptr;
  }
  const Written* writtenBefore(QStringView t, uint64_t job) { return writtenAs(t, job); }
  Written* keepWritten(QStringView t, uint64_t job, const char* from, const char* to) {
    // Not the shortest, cheaper written again.
    if (t.size() < 8) return nullptr;
    for (;;) {
      Written& w = written[hand++ % std::size(written)];
      if (w.again && w.job == job) {
        w.again = false;
        continue;
      }
      w.text.assign(reinterpret_cast<const char16_t*>(t.constData()), size_t(t.size()));
      w.bytes.assign(from, to);
      w.job = job;
      w.again = false;
      w.advances = nullptr;
      w.inChars = false;
      return &w;
    }
  }
};

struct PdfCanvas::Doc {
  struct Page {
    int content = 0, page = 0;
    double wpt = 0, hpt = 0;
  };
  // A call kept for the painter. A sheet of items keeps one for every text
  // and frame, stored beside the file's own bytes: each kind keeps its
  // fields in the same few words (56 bytes; one with every kind's fields
  // apart took 88).
  struct Op {
    QRectF r{};  // a line's: from its top left to its bottom right
    // A text's lines; Parts: the pages drawn in the canvas's first `count`
    // parts, each keeping its own calls. A rectangle's or line's pen width
    // and a new page's sheet are kept in these two instead.
    uint32_t first = 0, count = 0;
    uint32_t rgb = 0;    // a text's: its flags
    uint32_t brush = 0;  // a text's: its font; a new page's: its orientation
    enum Kind : uint8_t { Text, Rect, Fill, Line, NewPage, Parts } kind;
    bool solid = false;

    int flags() const { return int(rgb); }
    int font() const { return int(brush); }
    double penWidth() const { return std::bit_cast<double>(uint64_t(first) | uint64_t(count) << 32); }
    void setPenWidth(double w) {
      const uint64_t b = std::bit_cast<uint64_t>(w);
      first = uint32_t(b);
      count = uint32_t(b >> 32);
    }
    Paper paper() const { return Paper{int(first), int(count)}; }
    Orientation orientation() const { return Orientation(brush); }
    static Op newPage(const Paper& paper, Orientation o) {
      Op op{};
      op.kind = NewPage;
      op.first = uint32_t(paper.width);
      op.count = uint32_t(paper.height);
      op.brush = uint32_t(o);
      return op;
    }
  };
  static_assert(sizeof(Op) <= 56);
  struct Gs {
    int64_t fill = -1, stroke = -1;
    double width = -1;
    int font = -1, px = -1;  // the text state's font (kept from text to text)
  };
  // A text object stays open from text to text, its lines placed from the
  // last one's start, until something else is drawn.
  bool inText = false;
  long long lineX = 0, lineY = 0;  // hundredths of a device pixel
  // The moves from line to line written lately: a layout's texts stand the
  // same way apart on every item.
  struct Move {
    long long dx = 0, dy = 0;
    uint8_t size = 0;  // 0: none yet
    char bytes[48];
  };
  // The frames written lately, their figures as written: a sheet of items
  // frames the same few cells on every page.
  struct Frame {
    double x = 0, y = 0, w = -1, h = -1;
    uint8_t size = 0;  // 0: none yet
    char bytes[4 * 32 + 8];
  };
  // In sets of four by their place, each set's next to go in turn: a page's
  // cells are a few dozen at most.
  Frame frames[16][4];
  uint8_t nextOut[16] = {};
  // r's figures and " re" added to out; false where they were not written
  // lately.
  bool frame(const QRectF& r) {
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    uint64_t k = std::bit_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull ^ std::bit_cast<uint64_t>(y);
    k ^= k >> 30;
    k *= 0xBF58476D1CE4E5B9ull;
    k ^= k >> 27;
    k *= 0x94D049BB133111EBull;
    k ^= k >> 31;
    Frame* const set = frames[k & 15];
    Frame* f = nullptr;
    for (int i = 0; i < 4 && !f; ++i)
      if (set[i].size && set[i].x == x && set[i].y == y && set[i].w == w && set[i].h == h) f = &set[i];
    const bool known = f != nullptr;
    if (!known) {
      f = &set[nextOut[k & 15]++ % 4];
      char* p = number(f->bytes, x);
      *p++ = ' ';
      p = number(p, y);
      *p++ = ' ';
      p = number(p, w);
      *p++ = ' ';
      p = number(p, h);
      p = text(p, " re");
      f->x = x;
      f->y = y;
      f->w = w;
      f->h = h;
      f->size = uint8_t(p - f->bytes);
    }
    out.append(f->bytes, f->size);
    return known;
  }
  // A text's first place on a page as written lately ("BT" and its "Tm"):
  // each item of a sheet starts its texts at its cell, the same few cells
  // on every page. In sets of four by their place, as the frames.
  struct Place {
    long long x = 0, y = 0;
    uint8_t size = 0;  // 0: none yet
    char bytes[64];
  };
  Place places[16][4];
  uint8_t nextPlace[16] = {};
  // "BT" and the text matrix at (x, y) in hundredths written at p, p moved
  // past them; false where they were not written lately. The whole entry
  // is copied, its end passed over: the caller's room holds a line's
  // placement. In line, as a call costs a tag more than the look.
  [[gnu::always_inline]] bool place(char*& p, long long x, long long y) {
    const uint64_t h = uint64_t(x) * 0x9E3779B97F4A7C15ull ^ uint64_t(y) * 0xC2B2AE3D27D4EB4Full;
    Place* const set = places[h >> 60];
    Place* f = nullptr;
    for (int i = 0; i < 4 && !f; ++i)
      if (set[i].size && set[i].x == x && set[i].y == y) f = &set[i];
    const bool known = f != nullptr;
    if (!known) {
      f = &set[nextPlace[h >> 60]++ % 4];
      char* q = text(f->bytes, "BT\n");
      q = text(q, "1 0 0 -1 ");
      q = hundredths(q, x);
      *q++ = ' ';
      q = hundredths(q, y);
      q = text(q, " Tm");
      f->x = x;
      f->y = y;
      f->size = uint8_t(q - f->bytes);
    }
    std::memcpy(p, f->bytes, sizeof f->bytes);
    p += f->size;
    return known;
  }
  Move moves[16];
  [[gnu::always_inline]] char* move(char* p, long long dx, long long dy) {
    // Places are whole pixels mostly: the bits mixed, not the low ones taken.
    const uint64_t h = uint64_t(dx) * 0x9E3779B97F4A7C15ull ^ uint64_t(dy) * 0xC2B2AE3D27D4EB4Full;
    Move& m = moves[h >> 60];
    if (m.size == 0 || m.dx != dx || m.dy != dy) {
      char* q = hundredths(m.bytes, dx);
      *q++ = ' ';
      q = hundredths(q, dy);
      std::memcpy(q, " Td", 3);
      m.dx = dx;
      m.dy = dy;
      m.size = uint8_t(q + 3 - m.bytes);
    }
    // Copied whole, its end passed over (the caller's room holds it): a
    // fixed copy is a few moves, one of its length a call.
    std::memcpy(p, m.bytes, sizeof m.bytes);
    return p + m.size;
  }

  Bytes out;
  // Where a text's bytes are written before they join out: room kept from
  // text to text, never filled first.
  std::unique_ptr<char[]> room;
  size_t roomSize = 0;
  char* roomFor(size_t n) {
    if (n > roomSize) {
      roomSize = std::max(n, size_t(4096));
      room = std::make_unique_for_overwrite<char[]>(roomSize);
    }
    return room.get();
  }
  // Bytes of parts' pages that go into the file before out[at], written
  // from the parts' own buffers; extra: how many in all.
  struct Piece {
    size_t at;
    const Bytes* bytes;
    size_t size;
  };
  std::vector<Piece> pieces;
  size_t extra = 0;
  std::vector<size_t> offsets{0};  // in the file
  std::vector<Page> pages;
  size_t lengthAt = 0, streamAt = 0;
  Gs gs;
  std::string pageStart;  // of pages at startPpi, startHpt points high
  double startPpi = -1, startHpt = -1;

  uint64_t job = 1;  // which job of the canvas: what a Res wrote is of one job
  bool joined = false;  // pages drawn in parts are in the job
  // Whether the calls are kept for the painter: not in a part of the job's
  // last pages; and whether such pages are in the job (nothing then may
  // move it).
  bool keep = true, unkept = false;
  // The file's first bytes, written as the job's last pages were drawn.
  size_t written = 0;
  long long partsKept = 0;  // the bytes their parts keep for the painter
  std::vector<Op> ops;
  // The texts' lines, their characters in one run: a text drawn here
  // holds no reference to its string.
  struct Line {
    QPointF pos;
    double width;
    uint32_t at, size;
  };
  std::vector<Line> lines;
  // Grown by doubling and never filled first: every line of a job is
  // copied here.
  struct Chars {
    std::unique_ptr<char16_t[]> at;
    size_t size = 0, room = 0;
    const char16_t* data() const { return at.get(); }
    void clear() { size = 0; }
    void append(const char16_t* from, size_t n) {
      if (size + n > room) {
        const size_t grown = std::max({size + n, room * 2, size_t(1024)});
        auto more = std::make_unique_for_overwrite<char16_t[]>(grown);
        if (size) std::memcpy(more.get(), at.get(), size * sizeof(char16_t));
        at = std::move(more);
        room = grown;
      }
      std::memcpy(at.get() + size, from, n * sizeof(char16_t));
      size += n;
    }
  };
  Chars chars;
  std::vector<Font> fonts;

  std::vector<std::unique_ptr<PdfFace>> faces;
  std::vector<std::unique_ptr<Res>> res;
  std::vector<std::pair<Font, Res*>> byFont;
  // The same by the canvas's made font, found without comparing fonts,
  // with the font's place among the job's fonts where it has one.
  struct ByMade {
    const void* made;
    Res* res;
    int font = -1;
    uint64_t job = 0;  // of that place
  };
  std::vector<ByMade> byMade;
  unsigned madeRound = 0;
  // A text slot's font in the job (the canvas's made font it kept, its
  // resource and place), and its last text written, kept while the slot's
  // texts come back.
  struct Slot {
    uint64_t job = 0;  // of the font: none where not this job
    const void* made = nullptr;
    unsigned madeRound = 0;
    Res* res = nullptr;
    size_t madeAt = 0;
    Res::Written last;  // of this job where last.job is
    int differed = 0, matched = 0;
  };
  std::vector<Slot> bySlot;

  // A part of items' drawing that comes back alike (beginAlike): what it
  // wrote, with the state it was written in and left. Where the state
  // before it is the same, moved as far as the item's cell is, its bytes
  // are the same: each of its lines is placed from the one before, and
  // every figure they are made of is whole 64ths of a pixel, moved by
  // whole pixels exactly.
  struct Alike {
    int key = 0;
    uint64_t job = 0;  // of what is kept; none where not this job
    uint64_t offJob = 0;  // not kept in this job: it differs from item to item
    uint64_t spoiltJob = 0;  // of the counts below
    int differed = 0, matched = 0, spoilt = 0;
    int w = 0, h = 0;    // the cell's size
    int x = 0, y = 0;    // and place
    unsigned madeRound = 0, faceRound = 0;
    // Before: the last line's place (where the part has lines), the fill,
    // the text state's font; after, the same and the canvas's font.
    long long lineX = 0, lineY = 0, lineXAfter = 0, lineYAfter = 0;
    int64_t fill = 0, fillAfter = 0;
    int tfFont = 0, tfPx = 0, tfFontAfter = 0, tfPxAfter = 0;
    bool hasLines = false, inTextAfter = false;
    uint32_t pen = 0, brush = 0;
    double penWidth = 0;
    bool brushSolid = false;
    std::u16string texts;
    std::vector<uint32_t> lengths;
    double size = 0;
    bool bold = false, italic = false, strikeOut = false;
    const void* made = nullptr;
    Res* res = nullptr;
    size_t madeAt = 0;
    std::string bytes;
    // Its texts and lines kept for the painter (at the kept cell), and as
    // counted.
    std::vector<Op> ops;
    std::vector<Line> lines;
    long long atOnce = 0, again = 0;
    int taken = 0;  // text slots
  };
  // By the key's low bits: a layout draws a few such parts.
  Alike alikes[16];
  // The part being drawn to be kept, and where the job stood as it began.
  Alike* recording = nullptr;
  bool spoiled = false;
  size_t recOut = 0, recOps = 0, recLines = 0;
  long long recAtOnce = 0, recAgain = 0;

  int newObj() {
    offsets.push_back(0);
    return int(offsets.size() - 1);
  }
  void beginObj(int n) {
    offsets[size_t(n)] = out.size() + extra;
    putInt(out, n);
    put(out, " 0 obj\n");
  }

  void openPage(double ppi, const Paper& paper, Orientation o) {
    const QSizeF mm = paper.sizeMm(o);
    Page p;
    // Whole points, as Qt's page sizes keep them.
    p.wpt = double(std::lround(mm.width() * 72 / 25.4));
    p.hpt = double(std::lround(mm.height() * 72 / 25.4));
    p.content = newObj();
    beginObj(p.content);
    put(out, "<< /Length ");
    lengthAt = out.size();
    put(out, "           >>\nstream\n");
    streamAt = out.size();
    // Every page of a sheet starts alike: its start written once.
    if (startPpi != ppi || startHpt != p.hpt) {
      startPpi = ppi;
      startHpt = p.hpt;
      pageStart.clear();
      putReal(pageStart, 72 / ppi, 6);
      put(pageStart, " 0 0 ");
      putReal(pageStart, -72 / ppi, 6);
      put(pageStart, " 0 ");
      putReal(pageStart, p.hpt, 4);
      put(pageStart, " cm 2 J 2 j\n");
    }
    put(out, pageStart);
    gs = Gs{};
    inText = false;
    pages.push_back(p);
  }
  void closePage() {
    endText();
    const std::string len = std::to_string(out.size() - streamAt);
    std::memcpy(out.data() + lengthAt, len.data(), len.size());
    put(out, "\nendstream\nendobj\n");
  }
  void endText() {
    if (!inText) return;
    inText = false;
    out.append("ET\n", 3);
  }
  void fill(uint32_t rgb) {
    if (gs.fill == int64_t(rgb)) return;
    gs.fill = rgb;
    putRgb(out, rgb, "rg");
  }
  void stroke(uint32_t rgb, double width) {
    endText();
    if (gs.stroke != int64_t(rgb)) {
      gs.stroke = rgb;
      putRgb(out, rgb, "RG");
    }
    if (gs.width != width) {
      gs.width = width;
      putNum(out, width);
      put(out, " w\n");
    }
  }
  // Emptied for the next job, the room of its buffers kept.
  void reset() {
    ++job;
    joined = false;
    keep = true;
    unkept = false;
    written = 0;
    partsKept = 0;
    out.clear();
    pieces.clear();
    extra = 0;
    offsets.assign(1, 0);
    pages.clear();
    lengthAt = streamAt = 0;
    gs = Gs{};
    inText = false;
    ops.clear();
    lines.clear();
    chars.clear();
    fonts.clear();
    // The faces and sizes stay with what they have looked up; only what a
    // job used is its own.
    for (auto& f : faces) f->used.assign(f->used.size(), 0);
    for (auto& r : res) {
      r->inDoc = false;
      r->clearDrawn();
    }
    // Each job figures its own frames once.
    for (auto& set : frames)
      for (Frame& f : set) f.size = 0;
    recording = nullptr;
  }
  // A layout switches among a few fonts: those of its last few texts are
  // found again rather than copied.
  int fontIndex(const Font& f) {
    const size_t n = fonts.size();
    for (size_t i = n; i > 0 && i + 16 > n; --i)
      if (fonts[i - 1] == f) return int(i - 1);
    fonts.push_back(f);
    return int(n);
  }
  void keepLines(const std::vector<TextLine>& from) {
    if (!keep) return;
    for (const TextLine& l : from) {
      const size_t n = size_t(l.text.size());
      lines.push_back(Line{l.pos, l.width, uint32_t(chars.size), uint32_t(n)});
      if (n) chars.append(reinterpret_cast<const char16_t*>(l.text.constData()), n);
    }
  }
};

// Where a part's calls go once it has failed: nowhere (the job's pages are
// drawn again one after the next), with a painter for a caller that asks.
struct PdfCanvas::Sink : Canvas {
  explicit Sink(double ppi) : ppi(ppi) {}
  double ppiX() const override { return ppi; }
  double ppiY() const override { return ppi; }
  QPainter* painter() override { return &p; }
  void textOut(double, double, const QString&) override {}
  void rectangle(const QRectF&) override {}
  void fillRect(const QRectF&, uint32_t) override {}
  void line(const QPointF&, const QPointF&) override {}
  void drawImage(const QRectF&, const QImage&) override {}

 protected:
  void drawLines(const QRectF&, const std::vector<TextLine>&, int) override {}

 private:
  double ppi;
  QImage image{1, 1, QImage::Format_RGB32};
  QPainter p{&image};
};

PdfCanvas::PdfCanvas(double ppi, Painted painted) : ppi_(ppi), painted_(std::move(painted)), drawnOn_(&threadMark) {}

PdfCanvas::~PdfCanvas() = default;

void PdfCanvas::begin(const Paper& paper, Orientation o) {
  countAtOnce();
  // A canvas kept by its printer keeps its fonts and the room of its last
  // job's buffers (a sheet of tags runs to megabytes, and fresh memory
  // costs a page fault a page); the drawing state starts afresh.
  if (!doc_ || doc_->out.capacity() > (size_t(64) << 20))
    doc_ = std::make_unique<Doc>();
  else
    doc_->reset();
  target_ = nullptr;
  res_ = nullptr;
  setFont(Font{});
  penRgb_ = 0;
  penWidth_ = 1;
  brushRgb_ = 0xffffff;
  brushSolid_ = false;
  doc_->out.reserve(1 << 20);
  put(doc_->out, "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n");
  for (int i = 0; i < 4; ++i) doc_->newObj();  // catalog, pages, resources, information
  doc_->openPage(ppi_, paper, o);
  doc_->ops.push_back(Doc::Op::newPage(paper, o));
}

long long PdfCanvas::movedToPainter() { return moved.load(std::memory_order_relaxed); }

long long PdfCanvas::keptForPainter() { return keptLast.load(std::memory_order_relaxed); }

long long PdfCanvas::keptBytes() const {
  const Doc& d = *doc_;
  return d.partsKept + (long long)(d.ops.size() * sizeof(Doc::Op) + d.lines.size() * sizeof(Doc::Line) +
                                   d.chars.size * sizeof(char16_t));
}

long long PdfCanvas::linesWrittenAgain() { return writtenAgain.load(std::memory_order_relaxed); }

long long PdfCanvas::paragraphGlyphsApart() { return glyphsApart.load(std::memory_order_relaxed); }

long long PdfCanvas::streamsCompressed() { return deflates.load(std::memory_order_relaxed); }

long long PdfCanvas::fontLookUps() { return lookUps.load(std::memory_order_relaxed); }

long long PdfCanvas::framesFigured() { return frameFigures.load(std::memory_order_relaxed); }

long long PdfCanvas::placesFigured() { return placeFigures.load(std::memory_order_relaxed); }

void PdfCanvas::setPageParts(int parts) { pageParts.store(std::max(0, parts), std::memory_order_relaxed); }

long long PdfCanvas::pagesDrawnInParts() { return partPages.load(std::memory_order_relaxed); }
long long PdfCanvas::piecesDrawnInParts() { return piecesDrawn.load(std::memory_order_relaxed); }
long long PdfCanvas::bytesWrittenAsDrawn() { return earlyBytes.load(std::memory_order_relaxed); }
long long PdfCanvas::piecesOnMovedCanvases() { return piecesMoved.load(std::memory_order_relaxed); }

void PdfCanvas::setLinesAtOnce(bool on) { linesAtOnce.store(on, std::memory_order_relaxed); }

void PdfCanvas::setAlikeKept(bool on) { alikeKept.store(on, std::memory_order_relaxed); }

long long PdfCanvas::alikePutAgain() { return alikeAgain.load(std::memory_order_relaxed); }

long long PdfCanvas::linesWrittenAtOnce() { return atOnce.load(std::memory_order_relaxed); }

void PdfCanvas::countAtOnce() {
  if (atOnce_) atOnce.fetch_add(atOnce_, std::memory_order_relaxed);
  if (again_) writtenAgain.fetch_add(again_, std::memory_order_relaxed);
  if (lookUps_) lookUps.fetch_add(lookUps_, std::memory_order_relaxed);
  if (framesMade_) frameFigures.fetch_add(framesMade_, std::memory_order_relaxed);
  if (placesMade_) placeFigures.fetch_add(placesMade_, std::memory_order_relaxed);
  if (glyphsApart_) glyphsApart.fetch_add(glyphsApart_, std::memory_order_relaxed);
  if (alikeAgain_) alikeAgain.fetch_add(alikeAgain_, std::memory_order_relaxed);
  atOnce_ = again_ = lookUps_ = framesMade_ = placesMade_ = glyphsApart_ = alikeAgain_ = 0;
}

void PdfCanvas::fontChanged() {
  res_ = nullptr;
  if (target_) target_->setFont(font_);
}

PdfCanvas::Res* PdfCanvas::resource() {
  if (res_) return res_;
  ++lookUps_;
  Doc& d = *doc_;
  const void* const made = madeKey();
  if (d.madeRound != madeRound()) {
    d.byMade.clear();
    d.madeRound = madeRound();
  }
  for (size_t i = 0; i < d.byMade.size(); ++i)
    if (d.byMade[i].made == made) {
      madeAt_ = i;
      return res_ = d.byMade[i].res;
    }
  for (auto& [f, r] : d.byFont)
    if (f == font_) {
      madeAt_ = d.byMade.size();
      d.byMade.push_back({made, r});
      return res_ = r;
    }
  const QFont& q = qfont();
  const QRawFont raw = QRawFont::fromFont(q);
  // An engine that makes a face bold or slanted itself draws what the
  // face's own outlines are not.
  const bool synthetic = (q.bold() && raw.weight() < QFont::DemiBold) || (q.italic() && raw.style() == QFont::StyleNormal);
  const QString key = raw.familyName() + QLatin1Char('|') + raw.styleName() + QLatin1Char('|') +
                      QString::number(raw.weight()) + QLatin1Char('|') + QString::number(int(raw.style()));
  PdfFace* face = nullptr;
  for (auto& f : d.faces)
    if (f->key == key) face = f.get();
  // A part draws with the faces and sizes of the canvas whose job it
  // draws, under their numbers: one new to that canvas fails the part.
  auto newToPart = [&] {
    partFailed_ = true;
    return nullptr;
  };
  if (!face && part_) return newToPart();
  if (!face) {
    auto f = std::make_unique<PdfFace>();
    f->key = key;
    f->data = faceData(raw, key);
    f->uni.assign(size_t(std::max(0, f->data->glyphs)), 0);
    f->used.assign(f->uni.size(), 0);
    face = f.get();
    d.faces.push_back(std::move(f));
  }
  const int px = q.pixelSize();
  const bool ok = raw.isValid() && face->data->ok && !synthetic;
  Res* r = nullptr;
  for (auto& x : d.res)
    if (x->face == face && x->px == px && x->ok == ok) r = x.get();
  if (!r && part_) return newToPart();
  if (!r) {
    auto x = std::make_unique<Res>();
    x->face = face;
    x->px = px;
    x->id = int(d.res.size()) + 1;
    x->prepareTf();
    x->ok = ok && x->glyphOf && x->ready;
    x->adv.assign(face->uni.size(), -1.f);
    x->drawn.assign(face->uni.size(), 0);
    const QFontMetricsF& fm = metrics();
    x->ascent = fm.ascent();
    x->height = fm.height();
    x->lineWidth = std::max(1.0, fm.lineWidth());
    x->underlinePos = fm.underlinePos();
    x->strikeOutPos = fm.strikeOutPos();
    r = x.get();
    d.res.push_back(std::move(x));
  }
  d.byFont.emplace_back(font_, r);
  madeAt_ = d.byMade.size();
  d.byMade.push_back({made, r});
  return res_ = r;
}

int32_t PdfCanvas::lookUp(Res& res, QChar qc) {
  const char16_t c = qc.unicode();
  quint32 g = 0;
  int n = 1;
  int32_t t = -1;
  const QRawFont& raw = part_ ? threadRaw(res.face->key, qfont()) : res.face->data->raw;
  if (simpleChar(c) && raw.glyphIndexesForChars(&qc, 1, &g, &n) && n == 1 && g != 0 &&
      g < res.adv.size()) {
    t = int32_t(g) + 1;
    if (escapedByte(g >> 8) || escapedByte(g & 0xff)) t |= kEscaped;
    if (res.adv[g] < 0) res.adv[g] = float(metrics().horizontalAdvance(qc));
    if (!res.face->uni[g]) res.face->uni[g] = c;
  }
  res.glyphOf.get()[c] = t;
  return t;
}

void PdfCanvas::toPainter() {
  if (target_) return;
  spoilAlike();
  if (part_ || doc_->unkept) {
    // A part fails and is drawn again one after the next; a job whose last
    // pages were drawn without their calls kept cannot be played on the
    // painter, and fails (writeDocument refuses it) rather than lose them.
    partFailed_ = part_;
    if (!sink_) sink_ = std::make_unique<Sink>(ppi_);
    target_ = sink_.get();
    syncTarget();
    return;
  }
  countAtOnce();
  moved.fetch_add(1, std::memory_order_relaxed);
  std::unique_ptr<Doc> doc = std::move(doc_);
  res_ = nullptr;  // of the document that goes
  doc_ = std::make_unique<Doc>();
  target_ = &painted_.begin();
  Canvas& t = *target_;
  bool first = true;
  std::vector<TextLine> lines;
  const std::function<void(const Doc&)> replay = [&](const Doc& doc) {
  for (const Doc::Op& op : doc.ops) {
    switch (op.kind) {
      case Doc::Op::NewPage:
        if (!first) painted_.newPage(op.paper(), op.orientation());
        first = false;
        break;
      case Doc::Op::Parts:
        for (uint32_t k = 0; k < op.count; ++k) replay(*pieces_[k]->doc_);
        break;
      case Doc::Op::Text:
        t.setFont(doc.fonts[size_t(op.font())]);
        lines.clear();
        for (uint32_t i = op.first; i < op.first + op.count; ++i) {
          const Doc::Line& l = doc.lines[i];
          lines.push_back(TextLine{l.pos, QString(reinterpret_cast<const QChar*>(doc.chars.data() + l.at), l.size), l.width});
        }
        textLines(op.r, lines, op.flags());
        break;
      case Doc::Op::Rect:
        t.setPen(op.rgb, op.penWidth());
        t.setBrush(op.brush, op.solid);
        t.rectangle(op.r);
        break;
      case Doc::Op::Fill: t.fillRect(op.r, op.rgb); break;
      case Doc::Op::Line:
        t.setPen(op.rgb, op.penWidth());
        t.line(op.r.topLeft(), op.r.bottomRight());
        break;
    }
  }
  };
  replay(*doc);
  syncTarget();
}

void PdfCanvas::syncTarget() {
  target_->setFont(font_);
  target_->setPen(penRgb_, penWidth_);
  target_->setBrush(brushRgb_, brushSolid_);
}

// Lines on the painter's canvas as its own drawText puts them.
void PdfCanvas::textLines(const QRectF& r, const std::vector<TextLine>& lines, int flags) {
  Canvas& t = *target_;
  QPainter* p = t.painter();
  const bool clip = p && clipsOut(r, lines, flags, t.textHeight(QString()));
  if (clip) {
    p->save();
    p->setClipRect(r, Qt::IntersectClip);
  }
  for (const TextLine& l : lines)
    if (!l.text.isEmpty()) t.textOut(l.pos.x(), l.pos.y(), l.text);
  if (clip) p->restore();
}

QPainter* PdfCanvas::painter() {
  toPainter();
  return target_->painter();
}

void PdfCanvas::textOut(double x, double y, const QString& text) {
  drawLines(QRectF(x, y, 0, 0), {TextLine{QPointF(x, y), text, 0}}, kTextNoClip);
}

void PdfCanvas::drawLines(const QRectF& r, const std::vector<TextLine>& lines, int flags) {
  spoilAlike();
  if (!target_) {
    Res* res = resource();
    if (!res || !res->ok) toPainter();
  }
  if (target_) {
    target_->setFont(font_);
    textLines(r, lines, flags);
    return;
  }
  Doc& d = *doc_;
  Res& res = *res_;
  const bool clip = clipsOut(r, lines, flags, res.height);
  Bytes& o = d.out;
  const Doc::Gs before = d.gs;
  if (clip) {
    d.endText();
    put(o, "q ");
    putRect(o, r);
    put(o, " W n\n");
  }
  d.fill(font_.color);
  const double ascent = res.ascent;
  const int32_t* table = res.glyphOf.get();
  std::vector<uint8_t>& used = res.face->used;
  uint8_t* const drawn = res.drawn.data();
  std::vector<uint16_t>& drawnList = res.drawnList;
  uint16_t* const ready = res.ready.get();
  std::vector<char16_t>& readyChars = res.readyChars;
  res.inDoc = true;
  // A text of no characters (a caption an item has not) leaves its colour
  // and its font's use in the file, and nothing a painter would draw: it is
  // not kept to be played again.
  if (!clip && !font_.underline && !font_.strikeOut &&
      std::all_of(lines.begin(), lines.end(), [](const TextLine& l) { return l.text.isEmpty(); }))
    return;
  // Room for the most the lines can take (a glyph two bytes, each escaped
  // at worst), written there and added to the page at once.
  // A line's move is copied whole (see Doc::move).
  size_t most = 64 + sizeof(Doc::Move::bytes);
  for (const TextLine& l : lines) most += 64 + sizeof(Doc::Move::bytes) + 4 * size_t(l.text.size());
  char* const first = d.roomFor(most);
  char* p = first;
  long long again = 0;
  for (const TextLine& l : lines) {
    if (l.text.isEmpty()) continue;
    const long long x = nearest(l.pos.x() * 100), y = nearest((l.pos.y() + ascent) * 100);
    if (!d.inText) {
      p = text(p, "BT\n");
      d.inText = true;
      // The first line from the page's corner, the glyphs upright.
      p = text(p, "1 0 0 -1 ");
      p = hundredths(p, x);
      *p++ = ' ';
      p = hundredths(p, y);
      p = text(p, " Tm");
    } else {
      // Text space runs up the page: a line further down is a negative move.
      p = d.move(p, x - d.lineX, d.lineY - y);
    }
    d.lineX = x;
    d.lineY = y;
    if (d.gs.font != res.id || d.gs.px != res.px) {
      d.gs.font = res.id;
      d.gs.px = res.px;
      std::memcpy(p, res.tf, res.tfSize);
      p += res.tfSize;
    }
    p = text(p, " (");
    if (const Res::Written* w = res.writtenBefore(l.text, d.job)) {
      // Its glyphs are marked used in this job already.
      ++again;
      std::memcpy(p, w->bytes.data(), w->bytes.size());
      p += w->bytes.size();
      p = text(p, ") Tj\n");
      continue;
    }
    char* const glyphsAt = p;
    for (const QChar c : l.text) {
      if (const uint16_t two = ready[c.unicode()]) {
        // Its two bytes in the order written, at once.
        std::memcpy(p, &two, 2);
        p += 2;
        continue;
      }
      int32_t t = table[c.unicode()];
      if (t <= 0 && (t < 0 || (t = lookUp(res, c)) < 0)) {
        // A character the face cannot draw: the job so far goes onto the
        // painter (what this text wrote goes nowhere: the job is played
        // there again from its records).
        again_ += again;
        toPainter();
        target_->setFont(font_);
        textLines(r, lines, flags);
        return;
      }
      const unsigned g = unsigned((t & ~kEscaped) - 1);
      // A glyph drawn at a size in the job is used in its face: both are
      // emptied together at the job's start.
      if (!drawn[g]) {
        drawn[g] = 1;
        used[g] = 1;
        drawnList.push_back(uint16_t(g));
      }
      if (!(t & kEscaped)) {
        // Most glyphs: their two bytes as they are.
        if (g != 0) {
          ready[c.unicode()] = uint16_t((g >> 8) | ((g & 0xff) << 8));
          readyChars.push_back(c.unicode());
        }
        *p++ = char(g >> 8);
        *p++ = char(g & 0xff);
        continue;
      }
      for (const char b : {char(g >> 8), char(g & 0xff)}) {
        if (b == '(' || b == ')' || b == '\\') {
          *p++ = '\\';
          *p++ = b;
        } else if (b == '\r') {
          *p++ = '\\';
          *p++ = 'r';
        } else {
          *p++ = b;
        }
      }
    }
    res.keepWritten(l.text, d.job, glyphsAt, p);
    p = text(p, ") Tj\n");
  }
  o.append(first, size_t(p - first));
  again_ += again;
  keepText(r, flags, uint32_t(lines.size()));
  d.keepLines(lines);
  if (font_.underline || font_.strikeOut) {
    d.endText();
    const double lw = res.lineWidth;
    for (const TextLine& l : lines) {
      if (l.text.isEmpty()) continue;
      const double base = l.pos.y() + ascent;
      if (font_.underline) {
        putRect(o, QRectF(l.pos.x(), base + res.underlinePos - lw / 2, l.width, lw));
        put(o, " f\n");
      }
      if (font_.strikeOut) {
        putRect(o, QRectF(l.pos.x(), base - res.strikeOutPos - lw / 2, l.width, lw));
        put(o, " f\n");
      }
    }
  }
  if (clip) {
    d.endText();
    put(o, "Q\n");
    d.gs = before;
  }
}

void PdfCanvas::keepText(const QRectF& r, int flags, uint32_t lines) {
  // Kept for the painter, should a later call need it.
  Doc& d = *doc_;
  if (!d.keep) return;
  // Made in place: one made aside and copied in costs a text more.
  Doc::Op& op = d.ops.emplace_back();
  op.kind = Doc::Op::Text;
  op.r = r;
  op.rgb = uint32_t(flags);
  // The font's place found once a job for each font made.
  Doc::ByMade& at = d.byMade[madeAt_];
  if (at.job != d.job) {
    at.font = d.fontIndex(font_);
    at.job = d.job;
  }
  op.brush = uint32_t(at.font);
  op.first = uint32_t(d.lines.size());
  op.count = lines;
}

namespace {

// A line of a text as the layout cuts it: where it starts, how many
// characters, how wide, and where it stands. Left unset where made: a text
// takes room for the most lines it may have, and fills only those it has.
struct Span {
  qsizetype at, size;
  double width;
  double x, y;
};

// The most characters of a paragraph whose glyph bytes are taken as its
// words are measured: a slot's texts are at most 254.
constexpr qsizetype kGlyphsAsMeasured = 256;
// Their room: eight more, as the blank's are put in eight at a time.
constexpr qsizetype kGlyphRoom = kGlyphsAsMeasured + 8;

// Whether any of s[0, n) is a no-break space, or (Glyphs) any of g[0, n)
// is 0: eight at a time, the last eight overlapping the ones before.
template <bool Glyphs>
bool noBreakOrUnready(const char16_t* s, const uint16_t* g, qsizetype n) {
#if defined(__SSE2__)
  if (n >= 8) {
    const __m128i nbsp = _mm_set1_epi16(short(0xa0)), zero = _mm_setzero_si128();
    auto at = [&](qsizetype i) {
      __m128i hit = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)), nbsp);
      if constexpr (Glyphs)
        hit = _mm_or_si128(hit, _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(g + i)), zero));
      return hit;
    };
    __m128i any = at(n - 8);
    for (qsizetype i = 0; i + 8 < n; i += 8) any = _mm_or_si128(any, at(i));
    return _mm_movemask_epi8(any) != 0;
  }
#endif
  for (qsizetype i = 0; i < n; ++i)
    if (s[i] == u'\u00a0' || (Glyphs && g[i] == 0)) return true;
  return false;
}

// The lines the layout breaks a paragraph into at blanks, cut the same way
// and as wide, where every character's advance is in the table (and no
// character is a blank but the plain one); false where one is not, or the
// lines are more than `most`. Glyphs: each character's ready glyph bytes
// (ready[c], 0 where not ready) are put in glyphs[] in the same walk as its
// advance, every blank's being the blank's (not 0); unready: whether any
// was 0.
template <bool Glyphs>
bool spansAtBlanks(const char16_t* s, qsizetype n, const float* adv, double width, Span* out, int most, int& count,
                   const uint16_t* ready = nullptr, uint16_t* glyphs = nullptr, bool* unready = nullptr) {
  count = 0;
  if (n == 0) {
    out[count++] = Span{0, 0, 0, 0, 0};
    return true;
  }
  const double blank = adv[u' '];
  if (!(blank > 0)) return false;
  if constexpr (Glyphs) {
    // Every place the blank's first, each word's letters written over it.
    const uint16_t blankGlyph = ready[u' '];
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i eight = _mm_set1_epi16(short(blankGlyph));
    for (; i < n; i += 8) _mm_storeu_si128(reinterpret_cast<__m128i*>(glyphs + i), eight);
#endif
    for (; i < n; ++i) glyphs[i] = blankGlyph;
  }
  auto word = [&](std::ptrdiff_t i, std::ptrdiff_t& k, double& lw) {
    double sum = 0;
    qsizetype c = i;
    for (; c < n && s[c] != u' '; ++c) {
      const float a = adv[s[c]];
      if (!(a > 0)) return false;
      sum += a;
      if constexpr (Glyphs) glyphs[c] = ready[s[c]];
    }
    k = c;
    lw = sum;
    return true;
  };
  auto line = [&](qsizetype a, qsizetype b, double w, bool cut) {
    if (count == most) return false;
    if (cut) {
      while (a < b && s[a] == u' ') ++a;
      while (b > a && s[b - 1] == u' ') --b;
    } else if (w < 0) {
      // A paragraph that starts with blanks and is one line: measured whole.
      w = 0;
      for (qsizetype c = a; c < b; ++c) w += adv[s[c]];
    }
    out[count++] = Span{a, b - a, w, 0, 0};
    return true;
  };
  if (!breakAtBlanks(s, n, width, blank, word, line)) return false;
  if constexpr (!Glyphs) {
    // A no-break space is in a word wherever it stands: asked of the whole
    // text after its walk rather than of each character in it.
    return !noBreakOrUnready<false>(s, nullptr, n);
  } else {
    // A no-break space (in a word wherever it stands) and a glyph not
    // ready (0; a blank's never is) asked of the whole text after its walk
    // rather than of each character in it. Not ready, it is left whole to
    // drawLines, which looks its glyphs up.
    if (!noBreakOrUnready<true>(s, glyphs, n)) return true;
    *unready = true;
    return !noBreakOrUnready<false>(s, nullptr, n);
  }
}

// Whether a text is broken at blanks into lines: a paragraph.
bool wrapsAtBlanks(int flags) { return (flags & kTextWordBreak) && !(flags & kTextSingleLine); }

}  // namespace

inline bool PdfCanvas::canWriteAtOnce(const float* adv) const {
  return !target_ && adv && !font_.underline && !font_.strikeOut && linesAtOnce.load(std::memory_order_relaxed);
}

bool PdfCanvas::drawAtOnce(const QRectF& r, QStringView line, int flags, const float* adv, double lh) {
  // The bytes drawLines writes for the lines layoutText makes, where no
  // clip, no rule under or through them, and only glyphs of the job so far
  // are asked for: most texts of a sheet of items.
  if (!canWriteAtOnce(adv)) return false;
  Res* const found = resource();
  if (!found || !found->ok) return false;
  return wrapsAtBlanks(flags) ? writeAtOnce<true>(r, line, flags, adv, lh, -1)
                              : writeAtOnce<false>(r, line, flags, adv, lh, -1);
}

bool PdfCanvas::drawSlotAtOnce(int slot, const QRectF& r, QStringView line, int flags, const float* adv,
                               double lh) {
  // The slot's font is found by the writer itself: a slot's text takes one
  // call from the canvas to its bytes.
  return wrapsAtBlanks(flags) ? writeAtOnce<true>(r, line, flags, adv, lh, slot)
                              : writeAtOnce<false>(r, line, flags, adv, lh, slot);
}

template <bool Wraps>
bool PdfCanvas::writeAtOnce(const QRectF& r, QStringView line, int flags, const float* adv, double lh, int slot) {
  Doc& d = *doc_;
  Doc::Slot* sl = nullptr;
  if (slot >= 0) {
    if (target_ || !linesAtOnce.load(std::memory_order_relaxed)) return false;
    if (d.bySlot.empty()) d.bySlot.resize(kTextSlots);
    Doc::Slot& k = d.bySlot[size_t(slot)];
    sl = &k;
    const void* const made = madeKey();
    if (k.job == d.job && k.made == made && k.madeRound == madeRound()) {
      // The slot's font of this job: its resource without a look for it,
      // and its advances, rule under and strike through the ones asked
      // when the slot took it.
      res_ = k.res;
      madeAt_ = k.madeAt;
    } else {
      if (!canWriteAtOnce(adv)) return false;
      Res* const looked = resource();
      if (!looked || !looked->ok) return false;
      k.job = d.job;
      k.made = made;
      k.madeRound = madeRound();
      k.res = looked;
      k.madeAt = madeAt_;
      k.last.job = 0;
      k.differed = k.matched = 0;
    }
  }
  Res& res = *res_;
  const qsizetype n = line.size();
  const char16_t* const s = reinterpret_cast<const char16_t*>(line.constData());
  // A text that is not broken is one line: its loops over the lines fold
  // away, and it keeps no room for a paragraph's.
  constexpr int kMost = Wraps ? 16 : 1;
  Span spans[kMost];
  int count = 1;
  Res::Written* again = nullptr;
  uint16_t glyphs[Wraps ? kGlyphRoom : 1];
  bool glyphsMeasured = false, glyphsUnready = false;
  if constexpr (Wraps) {
    // Broken at blanks: a paragraph (a line break is laid out apart).
    // Where the blank is a glyph of the job already, each character's glyph
    // bytes are taken in the walk that measures it, and each line's copied.
    glyphsMeasured = n <= kGlyphsAsMeasured && res.ready.get()[u' '] != 0;
    if (glyphsMeasured ? !spansAtBlanks<true>(s, n, adv, r.width(), spans, kMost, count, res.ready.get(), glyphs,
                                              &glyphsUnready)
                       : !spansAtBlanks<false>(s, n, adv, r.width(), spans, kMost, count))
      return false;
  } else {
    // A text written before in the job has its glyphs, and its width
    // where it was written in this font.
    again = sl ? nullptr : res.writtenAs(line, d.job);
    if (sl && sl->last.job == d.job) {
      const Res::Written& w = sl->last;
      if (n > 0 && qsizetype(w.text.size()) == n && w.text[size_t(n - 1)] == s[n - 1] &&
          std::memcmp(w.text.data(), s, size_t(n) * sizeof(char16_t)) == 0) {
        again = &sl->last;
        ++sl->matched;
      } else {
        ++sl->differed;
      }
    }
    double w = 0;  // added up as the layout adds it
    if (again && again->advances == adv) {
      w = again->width;
    } else {
      // Four at a time, added in their order as the layout adds them.
      qsizetype i = 0;
      for (; i + 4 <= n; i += 4) {
        const float a0 = adv[s[i]], a1 = adv[s[i + 1]], a2 = adv[s[i + 2]], a3 = adv[s[i + 3]];
        if (!(a0 > 0 && a1 > 0 && a2 > 0 && a3 > 0)) return false;
        w += a0;
        w += a1;
        w += a2;
        w += a3;
      }
      for (; i < n; ++i) {
        const float a = adv[s[i]];
        if (!(a > 0)) return false;
        w += a;
      }
      if (again) {
        again->advances = adv;
        again->width = w;
      }
    }
    spans[0] = Span{0, n, w, 0, 0};
  }
  // Placed as placeLines places them, clipped as clipsOut would.
  // The tests joined without branching: most texts are within their boxes.
  double y = linesTop(r, flags, lh * static_cast<double>(count));
  const double left = r.left() - 0.5, right = r.right() + 0.5;
  bool clip = false, any = false;
  for (int k = 0; k < count; ++k) {
    const double x = lineLeft(r, flags, spans[k].width);
    spans[k].x = x;
    spans[k].y = y;
    clip |= (x < left) | (x + spans[k].width > right);
    any |= spans[k].size > 0;
    y += lh;
  }
  clip |= (spans[0].y < r.top() - 0.5) | (spans[count - 1].y + res.height > r.bottom() + 0.5);
  if (clip && !(flags & kTextNoClip)) return false;
  d.fill(font_.color);
  res.inDoc = true;
  if (!any) return true;  // as drawLines: nothing to draw or play again
  if (glyphsUnready) return false;  // left to drawLines, as below
  // Written in place at the end of the job's bytes, kept there once whole.
  char* const first = d.out.more(128 * size_t(count) + 4 * size_t(n));
  char* p = first;
  // The text state as the lines leave it, the canvas's own once all are.
  bool inText = d.inText;
  long long lineX = d.lineX, lineY = d.lineY;
  const bool setsFont = d.gs.font != res.id || d.gs.px != res.px;
  bool tf = setsFont;  // written before the first line
  const uint16_t* const ready = res.ready.get();
  char* keptFrom = nullptr;
  for (int k = 0; k < count; ++k) {
    const Span& l = spans[k];
    if (l.size == 0) continue;
    const long long x = nearest(l.x * 100), ly = nearest((l.y + res.ascent) * 100);
    if (!inText) {
      inText = true;
      // Placed where it stands on the page, not from the line before.
      if (d.recording) d.spoiled = true;
      if (!d.place(p, x, ly)) ++placesMade_;
    } else {
      p = d.move(p, x - lineX, lineY - ly);
    }
    lineX = x;
    lineY = ly;
    if (tf) {
      // Copied whole, its end passed over: a fixed copy is a few moves, and
      // the room taken holds a line's placement and all of tf.
      std::memcpy(p, res.tf, sizeof(res.tf));
      p += res.tfSize;
      tf = false;
    }
    p = text(p, " (");
    if (again) {
      std::memcpy(p, again->bytes.data(), again->bytes.size());
      p += again->bytes.size();
    } else if (Wraps && glyphsMeasured) {
      std::memcpy(p, glyphs + l.at, size_t(l.size) * 2);
      p += 2 * l.size;
    } else {
      if constexpr (Wraps) glyphsApart_ += l.size;
      // Glyphs drawn in the job already, written as they are; any other is
      // left to drawLines, which looks it up.
      keptFrom = p;
      const char16_t* c = s + l.at;
      const char16_t* const end = c + l.size;
      // Four at a time, their eight bytes at once, and whether all were
      // ready asked once after: each tag's own texts come here. A text
      // with one that was not is left whole, its bytes not taken.
      uint64_t unready = 0;
      const qsizetype quads = l.size / 4;
      for (qsizetype q = 0; q < quads; ++q) {
        const char16_t* const at = c + 4 * q;
        const uint64_t eight = uint64_t(ready[at[0]]) | uint64_t(ready[at[1]]) << 16 | uint64_t(ready[at[2]]) << 32 |
                               uint64_t(ready[at[3]]) << 48;
        unready |= (eight - kLanes1) & ~eight;
        std::memcpy(p + 8 * q, &eight, 8);
      }
      if (unready & kLanesTop) return false;
      c += 4 * quads;
      p += 8 * quads;
      for (; c < end; ++c) {
        const uint16_t two = ready[*c];
        if (!two) return false;
        std::memcpy(p, &two, 2);
        p += 2;
      }
    }
    p = text(p, ") Tj\n");
  }
  // A text not broken is kept to be written again as it is.
  Res::Written* same = again;
  if (!Wraps && !again) {
    // A slot's text is kept as a font's last few are while the slot's texts
    // come back (a caption, the firm), not where each item's differs (its
    // code, its price).
    auto keepInSlot = [&]() -> Res::Written* {
      if (n < 8 || (sl->differed > 1 && sl->matched == 0)) {
        sl->last.job = 0;
        return nullptr;
      }
      Res::Written& w = sl->last;
      w.text.assign(s, size_t(n));
      w.bytes.assign(keptFrom, p - 5);
      w.job = d.job;
      w.inChars = false;
      return &w;
    };
    if (Res::Written* kept = sl ? keepInSlot() : res.keepWritten(line, d.job, keptFrom, p - 5)) {
      kept->advances = adv;
      kept->width = spans[0].width;
      same = kept;  // its characters are kept below, where it finds them next
    }
  }
  d.inText = true;
  d.lineX = lineX;
  d.lineY = lineY;
  if (setsFont) {
    d.gs.font = res.id;
    d.gs.px = res.px;
  }
  d.out.end(p);
  again_ += again != nullptr;
  atOnce_ += count;
  if (!d.keep) return true;
  keepText(r, flags, uint32_t(count));
  for (int k = 0; k < count; ++k) {
    // A text kept to be written again (one line, the whole text) has its
    // characters kept once a job.
    const bool known = same && same->inChars;
    const uint32_t at = known ? same->charsAt : uint32_t(d.chars.size);
    d.lines.push_back(Doc::Line{QPointF(spans[k].x, spans[k].y), spans[k].width, at, uint32_t(spans[k].size)});
    if (known) continue;
    if (same) {
      same->inChars = true;
      same->charsAt = at;
    }
    if (spans[k].size) d.chars.append(s + spans[k].at, size_t(spans[k].size));
  }
  return true;
}

void PdfCanvas::spoilAlike() {
  if (doc_ && doc_->recording) doc_->spoiled = true;
}

bool PdfCanvas::beginAlike(int key, const QRect& cell, std::initializer_list<QStringView> texts, int& taken) {
  if (target_) return false;
  Doc& d = *doc_;
  Doc::Alike* const a = &d.alikes[unsigned(key) % std::size(d.alikes)];
  if (d.recording) {
    // One at a time: the outer part is not kept.
    d.spoiled = true;
    return false;
  }
  if (a->key != key) {
    *a = Doc::Alike{};
    a->key = key;
  }
  if (a->offJob == d.job) return false;
  if (a->job == d.job) {
    // The cheap asks first, the texts' characters last.
    const long long hx = (long long)(cell.x() - a->x) * 100, hy = (long long)(cell.y() - a->y) * 100;
    bool same = cell.width() == a->w && cell.height() == a->h && madeRound() == a->madeRound &&
                faceRound() == a->faceRound && d.gs.fill == a->fill && d.gs.font == a->tfFont &&
                d.gs.px == a->tfPx && texts.size() == a->lengths.size() &&
                (!a->hasLines || (d.inText && d.lineX - hx == a->lineX && d.lineY - hy == a->lineY)) &&
                penRgb_ == a->pen && penWidth_ == a->penWidth && brushRgb_ == a->brush && brushSolid_ == a->brushSolid;
    if (same) {
      const char16_t* k = a->texts.data();
      const uint32_t* n = a->lengths.data();
      for (const QStringView t : texts) {
        const size_t m = *n++;
        if (size_t(t.size()) != m ||
            (m && (t.utf16()[m - 1] != k[m - 1] || std::memcmp(t.utf16(), k, m * sizeof(char16_t)) != 0))) {
          same = false;
          break;
        }
        k += m;
      }
    }
    if (same) {
      ++a->matched;
      const size_t b = a->bytes.size();
      char* const p = d.out.more(b);
      if (b) std::memcpy(p, a->bytes.data(), b);
      d.out.end(p + b);
      d.gs.fill = a->fillAfter;
      d.gs.font = a->tfFontAfter;
      d.gs.px = a->tfPxAfter;
      if (a->hasLines) {
        d.inText = a->inTextAfter;
        d.lineX = a->lineXAfter + hx;
        d.lineY = a->lineYAfter + hy;
      }
      // The font current as drawing the part leaves it, and the resource
      // it writes with.
      if (a->made) {
        retakeFont(a->size, a->bold, a->italic, a->strikeOut, a->made);
        res_ = a->res;
        madeAt_ = a->madeAt;
      }
      atOnce_ += a->atOnce;
      again_ += a->again;
      ++alikeAgain_;
      if (d.keep && !a->ops.empty()) {
        const double dx = cell.x() - a->x, dy = cell.y() - a->y;
        const uint32_t shift = uint32_t(d.lines.size()) - a->ops.front().first;
        for (Doc::Op op : a->ops) {
          op.r.translate(dx, dy);
          op.first += shift;
          d.ops.push_back(op);
        }
        for (const Doc::Line& l : a->lines) d.lines.push_back(Doc::Line{l.pos + QPointF(dx, dy), l.width, l.at, l.size});
      }
      taken = a->taken;
      return true;
    }
    // Drawn anew; one that differs on most items is no longer kept.
    if (++a->differed > 1 && a->differed > 4 * a->matched) {
      a->offJob = d.job;
      a->job = 0;
      return false;
    }
  } else if (a->spoiltJob != d.job) {
    a->differed = a->matched = a->spoilt = 0;
    a->spoiltJob = d.job;
  }
  if (!alikeKept.load(std::memory_order_relaxed)) return false;
  // Drawn to be kept.
  a->job = 0;
  a->w = cell.width();
  a->h = cell.height();
  a->x = cell.x();
  a->y = cell.y();
  a->texts.clear();
  a->lengths.clear();
  for (const QStringView t : texts) {
    a->texts.append(reinterpret_cast<const char16_t*>(t.utf16()), size_t(t.size()));
    a->lengths.push_back(uint32_t(t.size()));
  }
  a->madeRound = madeRound();
  a->faceRound = faceRound();
  a->pen = penRgb_;
  a->penWidth = penWidth_;
  a->brush = brushRgb_;
  a->brushSolid = brushSolid_;
  a->lineX = d.lineX;
  a->lineY = d.lineY;
  a->hasLines = false;
  a->fill = d.gs.fill;
  a->tfFont = d.gs.font;
  a->tfPx = d.gs.px;
  d.recording = a;
  d.spoiled = !d.inText;  // its first line would be placed where it stands
  d.recOut = d.out.size();
  d.recOps = d.ops.size();
  d.recLines = d.lines.size();
  d.recAtOnce = atOnce_;
  d.recAgain = again_;
  return false;
}

void PdfCanvas::endAlike(int taken) {
  if (!doc_ || !doc_->recording) return;
  Doc& d = *doc_;
  Doc::Alike& a = *d.recording;
  d.recording = nullptr;
  // Kept where all it drew was texts placed from the line before, in the
  // faces and with the pen it began with.
  if (d.spoiled || target_ || madeRound() != a.madeRound || faceRound() != a.faceRound || penRgb_ != a.pen ||
      penWidth_ != a.penWidth || brushRgb_ != a.brush || brushSolid_ != a.brushSolid) {
    // One that cannot be kept twice is not drawn to be kept again this job.
    if (++a.spoilt > 1) a.offJob = d.job;
    return;
  }
  a.job = d.job;
  a.taken = taken;
  a.bytes.assign(d.out.data() + d.recOut, d.out.size() - d.recOut);
  a.hasLines = atOnce_ != d.recAtOnce;
  a.inTextAfter = d.inText;
  a.lineXAfter = d.lineX;
  a.lineYAfter = d.lineY;
  a.fillAfter = d.gs.fill;
  a.tfFontAfter = d.gs.font;
  a.tfPxAfter = d.gs.px;
  a.size = font_.size;
  a.bold = font_.bold;
  a.italic = font_.italic;
  a.strikeOut = font_.strikeOut;
  a.made = madeKey();
  a.res = res_;
  a.madeAt = madeAt_;
  a.atOnce = atOnce_ - d.recAtOnce;
  a.again = again_ - d.recAgain;
  a.ops.assign(d.ops.begin() + std::ptrdiff_t(d.recOps), d.ops.end());
  a.lines.assign(d.lines.begin() + std::ptrdiff_t(d.recLines), d.lines.end());
}

void PdfCanvas::rectangle(const QRectF& r) {
  spoilAlike();
  if (target_) {
    syncTarget();
    target_->rectangle(r);
    return;
  }
  Doc& d = *doc_;
  if (d.keep) {
    Doc::Op op{};
    op.kind = Doc::Op::Rect;
    op.r = r;
    op.rgb = penRgb_;
    op.setPenWidth(penWidth_);
    op.brush = brushRgb_;
    op.solid = brushSolid_;
    d.ops.push_back(op);
  }
  d.stroke(penRgb_, penWidth_);
  if (brushSolid_) d.fill(brushRgb_);
  if (!d.frame(r)) ++framesMade_;
  d.out.append(brushSolid_ ? " B\n" : " S\n", 3);
}

void PdfCanvas::fillRect(const QRectF& r, uint32_t rgb) {
  spoilAlike();
  if (target_) {
    target_->fillRect(r, rgb);
    return;
  }
  Doc& d = *doc_;
  Doc::Op op{};
  op.kind = Doc::Op::Fill;
  op.r = r;
  op.rgb = rgb;
  d.ops.push_back(op);
  d.endText();
  d.fill(rgb);
  putRect(d.out, r);
  put(d.out, " f\n");
}

void PdfCanvas::line(const QPointF& a, const QPointF& b) {
  spoilAlike();
  if (target_) {
    syncTarget();
    target_->line(a, b);
    return;
  }
  Doc& d = *doc_;
  Doc::Op op{};
  op.kind = Doc::Op::Line;
  op.r = QRectF(a, b);
  op.rgb = penRgb_;
  op.setPenWidth(penWidth_);
  d.ops.push_back(op);
  d.stroke(penRgb_, penWidth_);
  Bytes& o = d.out;
  putNum(o, a.x());
  o.push_back(' ');
  putNum(o, a.y());
  put(o, " m ");
  putNum(o, b.x());
  o.push_back(' ');
  putNum(o, b.y());
  put(o, " l S\n");
}

void PdfCanvas::drawImage(const QRectF& r, const QImage& image) {
  toPainter();
  target_->drawImage(r, image);
}

void PdfCanvas::newPage(const Paper& paper, Orientation o) {
  spoilAlike();
  if (target_) {
    painted_.newPage(paper, o);
    return;
  }
  Doc& d = *doc_;
  d.closePage();
  d.openPage(ppi_, paper, o);
  d.ops.push_back(Doc::Op::newPage(paper, o));
}

bool PdfCanvas::writeDocument(const QString& title, QIODevice& to) {
  if (target_) return false;
  countAtOnce();
  Doc& d = *doc_;
  keptLast.store(keptBytes(), std::memory_order_relaxed);
  d.closePage();
  Bytes& o = d.out;
  auto stream = [&](int n, const QByteArray& data, const char* extra) {
    d.beginObj(n);
    put(o, "<< /Length ");
    putInt(o, data.size());
    put(o, " /Filter /FlateDecode");
    put(o, extra);
    put(o, " >>\nstream\n");
    o.append(data.constData(), size_t(data.size()));
    put(o, "\nendstream\nendobj\n");
  };
  // Each face once: its subset, the map of its glyphs back to characters
  // and its descriptor; each size of it a font of its own, with the widths
  // the text was laid out with at that size.
  std::vector<int> descriptorOf(d.faces.size()), cmapOf(d.faces.size());
  std::vector<std::string> baseOf(d.faces.size());
  for (size_t i = 0; i < d.faces.size(); ++i) {
    PdfFace& f = *d.faces[i];
    const FaceData& fd = *f.data;
    if (std::find(f.used.begin(), f.used.end(), 1) == f.used.end()) continue;
    uint32_t h = 2166136261u;
    for (size_t g = 0; g < f.used.size(); ++g)
      if (f.used[g]) h = (h ^ uint32_t(g)) * 16777619u;
    std::string tag;
    for (int k = 0; k < 6; ++k) {
      tag.push_back(char('A' + h % 26));
      h /= 26;
    }
    baseOf[i] = tag + "+" + fd.psName;
    const int file = d.newObj();
    if (f.keptFile.isEmpty() || f.keptUsed != f.used) {
      const QByteArray sub = subsetFont(fd, f.used);
      f.keptFile = deflated(sub);
      f.keptLength1 = sub.size();
      f.keptUsed = f.used;
    }
    const QByteArray& z = f.keptFile;
    d.beginObj(file);
    put(o, "<< /Length ");
    putInt(o, z.size());
    put(o, " /Length1 ");
    putInt(o, f.keptLength1);
    put(o, " /Filter /FlateDecode >>\nstream\n");
    o.append(z.constData(), size_t(z.size()));
    put(o, "\nendstream\nendobj\n");

    std::string cm =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n/CIDSystemInfo << /Registry (Adobe) /Ordering "
        "(UCS) /Supplement 0 >> def\n/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n1 begincodespacerange\n<0000> "
        "<FFFF>\nendcodespacerange\n";
    std::vector<unsigned> mapped;
    for (size_t g = 0; g < f.uni.size(); ++g)
      if (f.used[g] && f.uni[g]) mapped.push_back(unsigned(g));
    for (size_t k = 0; k < mapped.size(); k += 100) {
      const size_t n = std::min<size_t>(100, mapped.size() - k);
      putInt(cm, long(n));
      cm += " beginbfchar\n";
      for (size_t j = k; j < k + n; ++j) {
        cm.push_back('<');
        putHex16(cm, mapped[j]);
        cm += "> <";
        putHex16(cm, f.uni[mapped[j]]);
        cm += ">\n";
      }
      cm += "endbfchar\n";
    }
    cm += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    cmapOf[i] = d.newObj();
    if (f.keptMapZ.isEmpty() || f.keptMap != cm) {
      f.keptMapZ = deflated(QByteArray(cm.data(), qsizetype(cm.size())));
      f.keptMap = cm;
    }
    stream(cmapOf[i], f.keptMapZ, "");

    const double k = 1000.0 / fd.upm;
    descriptorOf[i] = d.newObj();
    d.beginObj(descriptorOf[i]);
    put(o, "<< /Type /FontDescriptor /FontName /");
    put(o, baseOf[i]);
    put(o, " /Flags ");
    putInt(o, fd.raw.style() == QFont::StyleNormal ? 32 : 32 + 64);
    put(o, " /FontBBox [");
    for (int at : {36, 38, 40, 42}) {
      o.push_back(' ');
      putInt(o, std::lround(sbe16(fd.head, at) * k));
    }
    put(o, " ] /ItalicAngle ");
    putInt(o, fd.raw.style() == QFont::StyleNormal ? 0 : -12);
    put(o, " /Ascent ");
    putInt(o, std::lround(sbe16(fd.hhea, 4) * k));
    put(o, " /Descent ");
    putInt(o, std::lround(sbe16(fd.hhea, 6) * k));
    put(o, " /CapHeight ");
    putInt(o, std::lround(sbe16(fd.hhea, 4) * k));
    put(o, " /StemV 80 /FontFile2 ");
    putInt(o, file);
    put(o, " 0 R >>\nendobj\n");
  }
  std::vector<int> fontObj(d.res.size(), 0);
  for (size_t i = 0; i < d.res.size(); ++i) {
    const Res& r = *d.res[i];
    const size_t fi = size_t(std::find_if(d.faces.begin(), d.faces.end(), [&](auto& f) { return f.get() == r.face; }) -
                             d.faces.begin());
    if (!descriptorOf[fi] || !r.inDoc) continue;
    const int cid = d.newObj();
    d.beginObj(cid);
    put(o, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /");
    put(o, baseOf[fi]);
    put(o, " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor ");
    putInt(o, descriptorOf[fi]);
    put(o, " 0 R /CIDToGIDMap /Identity /DW 0 /W [");
    for (size_t g = 0; g < r.adv.size(); ++g) {
      if (r.adv[g] < 0 || !r.face->used[g]) continue;
      o.push_back(' ');
      putInt(o, long(g));
      put(o, " [");
      putThousandths(o, std::llround(r.adv[g] * 1000000.0 / r.px));
      o.push_back(']');
    }
    put(o, " ] >>\nendobj\n");
    fontObj[i] = d.newObj();
    d.beginObj(fontObj[i]);
    put(o, "<< /Type /Font /Subtype /Type0 /BaseFont /");
    put(o, baseOf[fi]);
    put(o, " /Encoding /Identity-H /DescendantFonts [");
    putInt(o, cid);
    put(o, " 0 R] /ToUnicode ");
    putInt(o, cmapOf[fi]);
    put(o, " 0 R >>\nendobj\n");
  }
  d.beginObj(3);
  put(o, "<< /ProcSet [/PDF /Text] /Font <<");
  for (size_t i = 0; i < d.res.size(); ++i) {
    if (!fontObj[i]) continue;
    put(o, " /F");
    putInt(o, d.res[i]->id);
    o.push_back(' ');
    putInt(o, fontObj[i]);
    put(o, " 0 R");
  }
  put(o, " >> >>\nendobj\n");
  for (Doc::Page& p : d.pages) {
    p.page = d.newObj();
    d.beginObj(p.page);
    put(o, "<< /Type /Page /Parent 2 0 R /Resources 3 0 R /MediaBox [0 0 ");
    putPoints(o, p.wpt);
    o.push_back(' ');
    putPoints(o, p.hpt);
    put(o, "] /Contents ");
    putInt(o, p.content);
    put(o, " 0 R >>\nendobj\n");
  }
  d.beginObj(2);
  put(o, "<< /Type /Pages /Count ");
  putInt(o, long(d.pages.size()));
  put(o, " /Kids [");
  for (const Doc::Page& p : d.pages) {
    o.push_back(' ');
    putInt(o, p.page);
    put(o, " 0 R");
  }
  put(o, " ] >>\nendobj\n");
  d.beginObj(1);
  put(o, "<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");
  d.beginObj(4);
  put(o, "<< /Title ");
  putTextString(o, title);
  put(o, " /Creator (lmw) /Producer (lmw) >>\nendobj\n");
  const size_t xref = o.size() + d.extra;
  put(o, "xref\n0 ");
  putInt(o, long(d.offsets.size()));
  put(o, "\n0000000000 65535 f \n");
  for (size_t n = 1; n < d.offsets.size(); ++n) {
    // "%010zu 00000 n \n": an offset in ten digits.
    char b[21] = "0000000000 00000 n \n";
    for (size_t v = d.offsets[n], k = 10; v && k > 0; v /= 10) b[--k] = char('0' + v % 10);
    o.append(b, 20);
  }
  put(o, "trailer\n<< /Size ");
  putInt(o, long(d.offsets.size()));
  put(o, " /Root 1 0 R /Info 4 0 R >>\nstartxref\n");
  putInt(o, long(xref));
  put(o, "\n%%EOF\n");
  size_t at = 0;
  // Past the bytes that went into the file as the pages were drawn.
  size_t skip = d.written;
  auto write = [&](const char* b, size_t n) {
    const size_t passed = std::min(skip, n);
    skip -= passed;
    return n == passed || to.write(b + passed, qint64(n - passed)) == qint64(n - passed);
  };
  for (const Doc::Piece& piece : d.pieces) {
    if (!write(o.data() + at, piece.at - at) || !write(piece.bytes->data(), piece.size)) return false;
    at = piece.at;
  }
  return write(o.data() + at, o.size() - at);
}

bool PdfCanvas::mirrors(const PdfCanvas& main) const {
  if (!doc_) return true;
  const Doc& d = *doc_;
  const Doc& m = *main.doc_;
  if (d.res.size() > m.res.size() || d.faces.size() > m.faces.size()) return false;
  for (size_t i = 0; i < d.res.size(); ++i) {
    const Res& a = *d.res[i];
    const Res& b = *m.res[i];
    if (a.id != b.id || a.px != b.px || a.ok != b.ok || a.face->key != b.face->key) return false;
  }
  return true;
}

void PdfCanvas::beginPart(const PdfCanvas& main, int firstObj, const Paper& paper, Orientation o) {
  if (!doc_ || doc_->out.capacity() > (size_t(64) << 20))
    doc_ = std::make_unique<Doc>();
  else
    doc_->reset();
  Doc& d = *doc_;
  const Doc& m = *main.doc_;
  for (const auto& mf : m.faces) {
    if (std::any_of(d.faces.begin(), d.faces.end(), [&](const auto& f) { return f->key == mf->key; })) continue;
    auto f = std::make_unique<PdfFace>();
    f->key = mf->key;
    f->data = mf->data;
    f->uni.assign(mf->uni.size(), 0);
    f->used.assign(mf->used.size(), 0);
    d.faces.push_back(std::move(f));
  }
  for (size_t i = d.res.size(); i < m.res.size(); ++i) {
    const Res& mr = *m.res[i];
    auto x = std::make_unique<Res>();
    for (auto& f : d.faces)
      if (f->key == mr.face->key) x->face = f.get();
    x->px = mr.px;
    x->id = mr.id;
    x->prepareTf();
    x->ok = mr.ok && x->glyphOf && x->ready;
    x->adv.assign(mr.adv.size(), -1.f);
    x->drawn.assign(mr.drawn.size(), 0);
    x->ascent = mr.ascent;
    x->height = mr.height;
    x->lineWidth = mr.lineWidth;
    x->underlinePos = mr.underlinePos;
    x->strikeOutPos = mr.strikeOutPos;
    d.res.push_back(std::move(x));
  }
  part_ = true;
  partFailed_ = false;
  target_ = nullptr;
  res_ = nullptr;
  setFont(main.font_);
  setPen(main.penRgb_, main.penWidth_);
  setBrush(main.brushRgb_, main.brushSolid_);
  d.offsets.assign(size_t(firstObj), 0);
  d.openPage(ppi_, paper, o);
  d.ops.push_back(Doc::Op::newPage(paper, o));
}

void PdfCanvas::joinPart(PdfCanvas& part, bool last) {
  Doc& d = *doc_;
  Doc& p = *part.doc_;
  // The part's bytes are written from its buffer, but for the last part's
  // last page: that one stays open here.
  d.partsKept += part.keptBytes();
  const size_t base = d.out.size() + d.extra;
  const size_t piece = last ? p.offsets.back() : p.out.size();
  d.pieces.push_back({d.out.size(), &p.out, piece});
  d.extra += piece;
  for (size_t n = d.offsets.size(); n < p.offsets.size(); ++n) d.offsets.push_back(base + p.offsets[n]);
  d.pages.insert(d.pages.end(), p.pages.begin(), p.pages.end());
  // The glyphs the part drew, with their characters and widths (a glyph
  // used in a face is one drawn at one of its sizes).
  for (size_t i = 0; i < p.res.size(); ++i) {
    const Res& pr = *p.res[i];
    if (!pr.inDoc) continue;
    Res& mr = *d.res[i];
    PdfFace& mf = *mr.face;
    mr.inDoc = true;
    for (const uint16_t g : pr.drawnList) {
      mf.used[g] = 1;
      if (!mf.uni[g]) mf.uni[g] = pr.face->uni[g];
      if (!mr.drawn[g]) {
        mr.drawn[g] = 1;
        mr.drawnList.push_back(g);
      }
      if (mr.adv[g] < 0) mr.adv[g] = pr.adv[g];
    }
  }
  if (!last) return;
  // The last page stays open here, as the part left it.
  const size_t from = d.out.size();
  d.out.append(p.out.data() + piece, p.out.size() - piece);
  d.lengthAt = from + (p.lengthAt - piece);
  d.streamAt = from + (p.streamAt - piece);
  d.gs = p.gs;
  d.inText = p.inText;
  d.lineX = p.lineX;
  d.lineY = p.lineY;
  setFont(part.font_);
  setPen(part.penRgb_, part.penWidth_);
  setBrush(part.brushRgb_, part.brushSolid_);
  res_ = nullptr;
}

bool PdfCanvas::drawPagesInParts(int first, int last, const std::function<void(Canvas&, int)>& drawPage,
                                 const Paper& paper, Orientation o, bool jobEnds, QIODevice* file) {
  // Once a job: the parts keep their calls for the painter till the next.
  // The job's last pages go into a part even where only one is made: drawn
  // here, they keep nothing for the painter, as the parts of a job on more
  // cores do, and a part that fails is drawn again with its calls kept.
  const int least = jobEnds ? 1 : 2;
  if (target_ || part_ || !doc_ || doc_->joined || last - first < least) return false;
  const int asked = pageParts.load(std::memory_order_relaxed);
  const int n = std::min(asked > 0 ? asked : sys::partsOnCores(8), last - first);
  if (n < least) return false;
  Doc& d = *doc_;
  // The pages go in pieces, each of its own canvas, taken by the next part
  // free: a part whose thread waits for a core, or loses it midway, holds
  // up the join by the piece it is on alone while the others draw the rest.
  // Pieces are joined in their order, so the file is the same however
  // many there are.
  const int m = n == 1 ? 1 : std::clamp((last - first) / kPagesAPiece, n, n * kPiecesAPart);
  // Written as they are drawn, where the file takes writes at a place:
  // each piece of the job's last pages goes there once the pieces before
  // it are drawn (its place then known), while the later ones are drawn.
  QFileDevice* const onDisk = qobject_cast<QFileDevice*>(file);
  const int fd = onDisk ? onDisk->handle() : -1;
  const bool early = fd >= 0 && jobEnds && m > 1;
  // Where there are more pieces than parts, the first and the last n are
  // half the others: the first in the file goes there sooner, and the parts
  // end within half a piece of each other.
  std::vector<int> starts(size_t(m) + 1);
  {
    const bool graded = m > n;
    auto weight = [&](int k) { return graded && (k == 0 || k >= m - n) ? 1 : 2; };
    long long total = 0;
    for (int k = 0; k < m; ++k) total += weight(k);
    long long before = 0;
    for (int k = 0; k < m; ++k) {
      starts[size_t(k)] = first + int((long long)(last - first) * before / total);
      before += weight(k);
    }
    starts[size_t(m)] = last;
  }
  auto from = [&](int k) { return starts[size_t(k)]; };
  // A part takes at most every piece.
  if (parts_.size() < size_t(n)) parts_.resize(size_t(n));
  for (auto& canvases : parts_)
    if (canvases.size() < size_t(m)) canvases.resize(size_t(m));
  pieces_.assign(size_t(m), nullptr);
  std::vector<size_t> taken(size_t(n), 0);  // by part, its pieces so far
  // The next page's content is the next object; each page makes one.
  const int firstObj = int(d.offsets.size());

  struct InFile {
    std::mutex m;
    std::vector<char> drawn, out;  // by piece: drawn; in the file (or going there)
    std::vector<int> by;           // by piece drawn: the part that drew it
    // By piece, its place in the file: known for the first `known` and
    // where the next begins.
    std::vector<size_t> at;
    int known = 0;
    bool stop = false, failed = false, writing = false;
  } in;
  // n bytes at a place of the file, all or false.
  auto writeAt = [fd](const char* b, size_t n, size_t at) {
    while (n > 0) {
      const ssize_t w = ::pwrite(fd, b, n, off_t(at));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return false;
      b += w;
      n -= size_t(w);
      at += size_t(w);
    }
    return true;
  };
  if (early) {
    // The file's start: this canvas's bytes as closing its page leaves them.
    Bytes head;
    head.append(d.out.data(), d.out.size());
    size_t length = d.out.size() - d.streamAt;
    if (d.inText) {
      head.append("ET\n", 3);
      length += 3;
    }
    const std::string len = std::to_string(length);
    std::memcpy(head.data() + d.lengthAt, len.data(), len.size());
    head.append("\nendstream\nendobj\n");
    in.drawn.assign(size_t(m), 0);
    in.out.assign(size_t(m), 0);
    in.by.assign(size_t(m), -1);
    in.at.assign(size_t(m) + 1, 0);
    in.at[0] = head.size();
    in.failed = !writeAt(head.data(), head.size(), 0);
    in.stop = in.failed;
  }
  // Piece k drawn by part: the places of the pieces drawn from the first
  // not placed on are known; each piece the part drew whose place is known
  // goes into the file from here, where its bytes were written: read on
  // another core, their lines are shared with it, and the next job's
  // writes into them wait for each to be taken back (a job drawn in parts
  // took a third more CPU than in one, against a tenth without its file).
  // Of the last piece, the pages before its last one, which stays open for
  // the canvas: the job's end then writes a page and the file's tail, not a
  // whole piece while every part is idle. The pieces whose place is not
  // known before their part ends go after the round.
  auto toFile = [&](int k, int part, bool failed) {
    std::unique_lock l(in.m);
    in.drawn[size_t(k)] = 1;
    in.by[size_t(k)] = part;
    if (failed) in.stop = true;
    for (; in.known < m && in.drawn[size_t(in.known)]; ++in.known) {
      const Doc& pd = *pieces_[size_t(in.known)]->doc_;
      const size_t size = in.known + 1 < m ? pd.out.size() : pd.offsets.back();
      in.at[size_t(in.known) + 1] = in.at[size_t(in.known)] + size;
    }
    for (int j = 0; j < in.known && !in.stop; ++j) {
      if (in.by[size_t(j)] != part || in.out[size_t(j)]) continue;
      // One write at a time: writers of one file wait for each other in
      // the system, spinning; the part's next piece, or the round's end,
      // takes what is left.
      if (in.writing) break;
      in.writing = true;
      in.out[size_t(j)] = 1;
      const char* const b = pieces_[size_t(j)]->doc_->out.data();
      const size_t at = in.at[size_t(j)], size = in.at[size_t(j) + 1] - at;
      l.unlock();
      const bool ok = writeAt(b, size, at);
      l.lock();
      in.writing = false;
      if (!ok) in.stop = in.failed = true;
    }
  };

  sys::InPieces(n, size_t(m), [&](int part, size_t piece) {
    // Each piece empties its last job's calls on the thread that draws it.
    const int k = int(piece);
    std::unique_ptr<PdfCanvas>& at = parts_[size_t(part)][taken[size_t(part)]++];
    // Made here, on the part's thread, out of its own heap.
    if (!at || !at->mirrors(*this)) at = std::make_unique<PdfCanvas>(ppi_, Painted{});
    PdfCanvas& c = *at;
    if (c.drawnOn_ != &threadMark) {
      c.drawnOn_ = &threadMark;
      piecesMoved.fetch_add(1, std::memory_order_relaxed);
    }
    pieces_[piece] = &c;
    c.beginPart(*this, firstObj + from(k) - first, paper, o);
    c.doc_->keep = !jobEnds;
    try {
      for (int page = from(k); page < from(k + 1) && !c.partFailed_; ++page) {
        if (page > from(k)) c.newPage(paper, o);
        drawPage(c, page);
      }
    } catch (...) {
      // Drawn again one after the next, where it raises in its place.
      c.partFailed_ = true;
    }
    // A piece's last page is closed here but for the last piece's: that one
    // the canvas goes on with.
    if (!c.partFailed_ && k + 1 < m) c.doc_->closePage();
    if (early) toFile(k, part, c.partFailed_);
  });
  // A part that once took most of a round's pieces (its cores busy with
  // other work) keeps no more canvases than it took now or twice its share:
  // each holds its tables and its pages' bytes.
  const size_t share = 2 * ((size_t(m) + size_t(n) - 1) / size_t(n));
  for (size_t t = 0; t < parts_.size(); ++t)
    for (size_t i = std::max(t < taken.size() ? taken[t] : 0, share); i < parts_[t].size(); ++i) parts_[t][i].reset();
  size_t early_bytes = 0;
  if (early) {
    // The pieces left: every place is known now.
    for (int j = 0; j < m && !in.stop; ++j) {
      if (in.out[size_t(j)]) continue;
      in.out[size_t(j)] = 1;
      const size_t at = in.at[size_t(j)];
      if (!writeAt(pieces_[size_t(j)]->doc_->out.data(), in.at[size_t(j) + 1] - at, at)) in.stop = in.failed = true;
    }
    // The rest of the file follows them.
    if (!in.failed && !file->seek(qint64(in.at[size_t(m)]))) in.failed = true;
    early_bytes = in.at[size_t(m)];
  }
  // Each piece starts from this canvas's font, pen and brush: right only
  // where every piece before the last ends with them, as pages of one kind
  // of item do.
  bool ok = !in.failed;
  for (int k = 0; k < m; ++k) {
    const PdfCanvas& c = *pieces_[size_t(k)];
    if (c.partFailed_) ok = false;
    if (k + 1 < m && !(c.font_ == font_ && c.penRgb_ == penRgb_ && c.penWidth_ == penWidth_ &&
                       c.brushRgb_ == brushRgb_ && c.brushSolid_ == brushSolid_))
      ok = false;
  }
  for (PdfCanvas* c : pieces_) {
    c->target_ = nullptr;
    if (ok) {
      atOnce_ += c->atOnce_;
      again_ += c->again_;
    }
    lookUps_ += c->lookUps_;
    framesMade_ += c->framesMade_;
    placesMade_ += c->placesMade_;
    glyphsApart_ += c->glyphsApart_;
    alikeAgain_ += c->alikeAgain_;
    c->atOnce_ = c->again_ = c->lookUps_ = c->framesMade_ = c->placesMade_ = c->glyphsApart_ = c->alikeAgain_ = 0;
  }
  // What went into the file is of no use where the pages are drawn again:
  // the caller writes the file anew.
  if (!ok) return false;
  d.closePage();
  for (int k = 0; k < m; ++k) joinPart(*pieces_[size_t(k)], k + 1 == m);
  d.written = early_bytes;
  earlyBytes.fetch_add((long long)early_bytes, std::memory_order_relaxed);
  Doc::Op op{};
  op.kind = Doc::Op::Parts;
  op.count = uint32_t(m);
  piecesDrawn.fetch_add(m, std::memory_order_relaxed);
  d.ops.push_back(op);
  d.joined = true;
  d.unkept = jobEnds;
  partPages.fetch_add(last - first, std::memory_order_relaxed);
  return true;
}

}  // namespace lmw::printer
