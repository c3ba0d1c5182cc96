#include "platform/office/XlsxRows.h"

#include <zlib.h>

#include <QFile>
#include <QStringEncoder>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <deque>
#include <thread>

#include "platform/office/Sheet.h"

namespace lmw::office {

namespace {

constexpr int kCellTextMax = 32767;  // the longest text a cell of the format holds
constexpr int kSheetRowsMax = 1048576, kSheetColsMax = 16384;

// Room at the end of the buffer, grown by doubling.
char* room(QByteArray& b, qsizetype& used, qsizetype need) {
  if (b.size() - used < need) b.resize(std::max(b.size() * 2, used + need + 4096));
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
    return std::to_chars(d, d + 24, static_cast<long long>(v)).ptr;
  }
  char* end = std::to_chars(d, d + 32, v, std::chars_format::general, 16).ptr;
  for (char* p = d; p < end; ++p)
    if (*p == 'e') *p = 'E';
  return end;
}

// A text's bytes as the library keeps them: control characters but tab and
// line feed as their "_xHHHH_" escapes, then & < > as entities.
qsizetype escapedText(const char* s, qsizetype n, QByteArray& out) {
  qsizetype used = 0;
  char* d = room(out, used, n * 7 + 16);
  for (qsizetype k = 0; k < n; ++k) {
    const auto c = static_cast<unsigned char>(s[k]);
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
      static const char hex[] = "0123456789ABCDEF";
      d = put(d, "_x00");
      *d++ = hex[c >> 4];
      *d++ = hex[c & 15];
      *d++ = '_';
    }
  }
  return d - out.constData();
}

bool cSpace(char c) { return c == ' ' || c == '\t' || c == '\n'; }  // those an escaped text can hold

}  // namespace

bool appendSheetRows(const Sheet& sh, const std::function<int32_t(uint32_t)>& xf, SheetRowsXml& out) {
  if (sh.rowCount() > kSheetRowsMax) return false;
  QStringEncoder enc(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
  QByteArray utf8, text;
  QByteArray& b = out.rows;
  qsizetype used = b.size();
  std::vector<char> cols;  // each column's letters, 4 bytes a column, the count in the fourth
  char rowText[16];
  for (int r = 0; r < sh.rowCount(); ++r) {
    const std::vector<Cell>& cells = sh.row(r);
    if (cells.size() > size_t(kSheetColsMax)) return false;
    while (cols.size() < cells.size() * 4) {
      const size_t k = cols.size();
      cols.resize(k + 4);
      cols[k + 3] = char(columnLetters(int(k / 4), cols.data() + k));
    }
    const int rowLen = int(std::to_chars(rowText, rowText + 16, r + 1).ptr - rowText);
    bool open = false;
    for (size_t ci = 0; ci < cells.size(); ++ci) {
      const Cell& c = cells[ci];
      const char* textBytes = nullptr;
      qsizetype textLen = 0;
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
        case CellKind::Text: {
          const QStringView s = QStringView(c.text).left(kCellTextMax);
          utf8.resize(enc.requiredSpace(s.size()));
          const qsizetype n = enc.appendToBuffer(utf8.data(), s) - utf8.constData();
          if (n == 0) {
            // An empty text is no cell, or a blank one with its format.
            if (c.format == 0) continue;
            blank = true;
            break;
          }
          textLen = escapedText(utf8.constData(), n, text);
          textBytes = text.constData();
          break;
        }
        case CellKind::Formula: return false;
      }
      const int32_t style = c.format == 0 ? 0 : xf(c.format);
      char* d = room(b, used, textLen + 128);
      if (!open) {
        d = put(d, "<row r=\"");
        std::memcpy(d, rowText, size_t(rowLen));
        d = put(d + rowLen, "\">");
        open = true;
      }
      d = put(d, "<c r=\"");
      const char* letters = cols.data() + ci * 4;
      std::memcpy(d, letters, 3);
      d += letters[3];
      std::memcpy(d, rowText, size_t(rowLen));
      d += rowLen;
      *d++ = '"';
      if (style != 0) {
        d = put(d, " s=\"");
        d = std::to_chars(d, d + 12, style).ptr;
        *d++ = '"';
      }
      if (blank) {
        d = put(d, "/>");
      } else if (textBytes) {
        d = put(d, " t=\"inlineStr\"><is><t");
        if (cSpace(textBytes[0]) || cSpace(textBytes[textLen - 1])) d = put(d, " xml:space=\"preserve\"");
        *d++ = '>';
        std::memcpy(d, textBytes, size_t(textLen));
        d = put(d + textLen, "</t></is></c>");
      } else {
        d = put(d, "><v>");
        d = putNumber(d, c.number);
        d = put(d, "</v></c>");
      }
      used = d - b.constData();
      const int col = int(ci);
      if (!out.any) {
        out.any = true;
        out.firstRow = out.lastRow = r;
        out.firstCol = out.lastCol = col;
      } else {
        out.lastRow = r;  // rows come in order
        out.firstCol = std::min(out.firstCol, col);
        out.lastCol = std::max(out.lastCol, col);
      }
    }
    if (open) {
      char* d = room(b, used, 8);
      used = put(d, "</row>") - b.constData();
    }
  }
  b.resize(used);
  return true;
}

QByteArray sheetXmlWithRows(const QByteArray& emptySheetXml, const SheetRowsXml& rows) {
  static const QByteArray emptyDim = QByteArrayLiteral("<dimension ref=\"A1\"/>");
  static const QByteArray emptyData = QByteArrayLiteral("<sheetData/>");
  const qsizetype dim = emptySheetXml.indexOf(emptyDim);
  const qsizetype data = dim < 0 ? -1 : emptySheetXml.indexOf(emptyData, dim);
  if (data < 0) return {};
  QByteArray ref;
  char t[32];
  auto cell = [&](int r, int c) {
    ref.append(t, columnLetters(c, t));
    ref.append(t, std::to_chars(t, t + 16, r + 1).ptr - t);
  };
  cell(rows.firstRow, rows.firstCol);
  if (rows.firstRow != rows.lastRow || rows.firstCol != rows.lastCol) {
    ref += ':';
    cell(rows.lastRow, rows.lastCol);
  }
  QByteArray out;
  out.reserve(emptySheetXml.size() + rows.rows.size() + 64);
  out.append(emptySheetXml.constData(), dim);
  out += "<dimension ref=\"";
  out += ref;
  out += "\"/>";
  out.append(emptySheetXml.constData() + dim + emptyDim.size(), data - dim - emptyDim.size());
  out += "<sheetData>";
  out += rows.rows;
  out += "</sheetData>";
  out.append(emptySheetXml.constData() + data + emptyData.size(), emptySheetXml.size() - data - emptyData.size());
  return out;
}

namespace {

uint16_t u16(const char* p) { return uint16_t(uint8_t(p[0]) | uint8_t(p[1]) << 8); }
uint32_t u32(const char* p) { return uint32_t(u16(p)) | uint32_t(u16(p + 2)) << 16; }
void set32(char* p, uint32_t v) {
  for (int k = 0; k < 4; ++k) p[k] = char(v >> (8 * k));
}

struct Deflated {
  QByteArray bytes;
  uint32_t crc = 0;
};

// One piece of a deflate stream: the text before it as its dictionary, a
// byte-aligned end unless it is the last, so that the pieces joined are one
// stream. The same settings as the library's zip (level 6, 32 KB window).
struct Piece {
  const char* at = nullptr;
  qsizetype size = 0, before = 0;
  bool last = false;
  QByteArray out;
  uLong crc = 0;
  bool ok = false;

  void run() noexcept {
    try {
      z_stream z{};
      if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
      bool good = true;
      const qsizetype dict = std::min<qsizetype>(before, 32768);
      if (dict > 0)
        good = deflateSetDictionary(&z, reinterpret_cast<const Bytef*>(at - dict), uInt(dict)) == Z_OK;
      out.resize(qsizetype(deflateBound(&z, uLong(size))) + 64);
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(at));
      z.avail_in = uInt(size);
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
      crc = crc32_z(crc32_z(0, nullptr, 0), reinterpret_cast<const Bytef*>(at), size_t(size));
      ok = good;
    } catch (...) {
      ok = false;
    }
  }
};

Deflated deflatePieces(const QByteArray& text, int pieces) {
  constexpr qsizetype kPiece = qsizetype(512) << 10;
  if (pieces <= 0) {
    const int cores = std::max(1, int(std::thread::hardware_concurrency()));
    pieces = int(std::clamp<qsizetype>(text.size() / kPiece, 1, std::min(8, cores)));
  }
  pieces = int(std::clamp<qsizetype>(pieces, 1, std::max<qsizetype>(1, text.size())));
  std::deque<Piece> parts(static_cast<size_t>(pieces));
  const qsizetype step = (text.size() + pieces - 1) / pieces;
  for (int i = 0; i < pieces; ++i) {
    Piece& p = parts[size_t(i)];
    p.before = std::min(text.size(), step * i);
    p.at = text.constData() + p.before;
    p.size = std::min(text.size(), p.before + step) - p.before;
    p.last = i == pieces - 1;
  }
  {
    // The threads end before the pieces they write into go.
    std::vector<std::jthread> threads;
    for (int i = 1; i < pieces; ++i) threads.emplace_back([&p = parts[size_t(i)]] { p.run(); });
    parts[0].run();
  }
  Deflated d;
  qsizetype total = 0;
  for (const Piece& p : parts) {
    if (!p.ok) throw OfficeError("xlsx: не удалось сжать лист");
    total += p.out.size();
  }
  d.bytes.reserve(total);
  uLong crc = crc32_z(0, nullptr, 0);
  for (const Piece& p : parts) {
    d.bytes += p.out;
    crc = crc32_combine(crc, p.crc, z_off_t(p.size));
  }
  d.crc = uint32_t(crc);
  return d;
}

}  // namespace

void replaceZipMembers(const QString& path, const std::vector<ZipMemberText>& members, int pieces) {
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
  std::vector<Deflated> packed;
  packed.reserve(members.size());
  for (const ZipMemberText& m : members) packed.push_back(deflatePieces(m.text, pieces));
  QByteArray out, cd;
  out.reserve(n + [&] {
    qsizetype s = 0;
    for (const Deflated& d : packed) s += d.bytes.size();
    return s;
  }());
  cd.reserve(cdSize);
  qsizetype at = cdAt, nextLocal = 0;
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
    QByteArray entry(c, entryLen);
    set32(entry.data() + 42, uint32_t(out.size()));
    const auto m = std::find_if(members.begin(), members.end(), [&](const ZipMemberText& x) { return x.name == name; });
    if (m == members.end()) {
      out.append(l, end - local);
    } else {
      const Deflated& d = packed[size_t(m - members.begin())];
      if (u16(c + 10) != Z_DEFLATED || d.bytes.size() > 0xFFFFFFFFll || m->text.size() > 0xFFFFFFFFll) throw broken();
      QByteArray h(l, head);
      set32(h.data() + 14, d.crc);
      set32(h.data() + 18, uint32_t(d.bytes.size()));
      set32(h.data() + 22, uint32_t(m->text.size()));
      set32(entry.data() + 16, d.crc);
      set32(entry.data() + 20, uint32_t(d.bytes.size()));
      set32(entry.data() + 24, uint32_t(m->text.size()));
      out += h;
      out += d.bytes;
    }
    cd += entry;
    at += entryLen;
  }
  if (at != cdAt + cdSize || nextLocal != cdAt || out.size() > 0xFFFFFFFFll) throw broken();
  QByteArray tail(eocd, 22);
  set32(tail.data() + 16, uint32_t(out.size()));
  out += cd;
  out += tail;
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(out) != out.size() || !f.flush())
    throw OfficeError("Не удалось записать файл " + path.toStdString());
}

}  // namespace lmw::office
