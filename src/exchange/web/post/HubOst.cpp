#include "exchange/web/post/HubOst.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/text/CodePage.h"
#include "base/text/SmallPoint.h"
#include "base/dates/FormatSettings.h"
#include "base/Globals.h"
#include "base/KeyBits.h"
#include "base/NumberText.h"
#include "exchange/web/WebStorage.h"
#include "exchange/web/post/HubDocOut.h"
#include "model/journals/RecordsJournal.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Cores.h"
#include "platform/sys/KeptThreads.h"
#include "reports/framework/RepGrid.h"

namespace lmw::web {

namespace {
const QString kOstScript = QStringLiteral("save-ost.php");
// The server's rows read from its reply a piece at a time, on at most so
// many parts.
constexpr size_t kOstRowsPiece = 1024;
constexpr long long kOstPartsAtMost = 4;
std::atomic<int> g_ostRowParts{0};
std::atomic<long long> g_ostRowsBeside{0};
const QString kAvansScript = QStringLiteral("save-avans.php");

QString ostTempDir() { return globals().DirTemp.isEmpty() ? QDir::tempPath() : globals().DirTemp; }

// Numbers of the report: no decimals when whole, else two, with a point.
QString ostReportNum(int w, double x) { return FmtNumPoint(w, IsWholeNumber(x) ? 0 : 2, x); }

bool ostSameText(const QString& a, const QString& b) { return a.trimmed() == b.trimmed(); }
}  // namespace

QString THubOst::TempFile() { return QDir(ostTempDir()).filePath(QStringLiteral("ost.zz")); }

QString THubOst::ReportFile(const QString& componentName) {
  return QDir(ostTempDir()).filePath(QStringLiteral("TestTl_2018-") + componentName + QStringLiteral(".txt"));
}

bool THubOst::SendOstToSrever(bool flagAuto) {
  if (!ShopMode()) return false;
  const QString path = TempFile();
  try {
    note(QStringLiteral("Подготовка остатков для отправки на сервер."));
    if (!webStorage().WriteOstFile(path, globals().DiscountShopCode)) return false;
    note(QStringLiteral("Подготовка остатков завершена."));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray data = f.readAll();
    f.close();
    note(QStringLiteral("Начало отправки данных."));
    ServiceForm form;
    form.plain("file", "ost.zz")
        .action("save-ost")
        .text("shop_code", globals().DiscountShopCode.trimmed())
        .plain("flag_auto", FieldFlag(flagAuto))
        .text("build_num", globals().BuildNumber)
        .file("userfile", QStringLiteral("ost.zz"), data);
    // The post's own failure lines are not this send's: it says its own.
    const PostResult r = post_.post(kOstScript, form);
    note(r.ok ? QStringLiteral("Остатки отправлены на сервер.") : QStringLiteral("Ошибка при отправке остатков на сервер."));
    return r.ok;
  } catch (const std::exception& e) {
    // Unattended: no box; the protocol shows how far it came and why not on.
    note(QString::fromUtf8(e.what()));
    return false;
  }
}

bool THubOst::LoadOstOfServer(const QString& shopCode, bool flagAuto, std::vector<TRecTL>& out) {
  std::vector<OstRow> got;
  if (!loadOst(shopCode, flagAuto, got, [this](const QString& line) { note(line); })) return false;
  out.reserve(out.size() + got.size());
  for (OstRow& g : got) {
    TRecTL& r = out.emplace_back();
    r.Name1 = std::move(g.name);
    r.Kol1 = g.kol;
    r.Cen1 = g.cen;
    r.HasServer = true;
  }
  return true;
}

void THubOst::setServerRowParts(int parts) { g_ostRowParts = std::max(0, parts); }
long long THubOst::serverRowsMadeBeside() { return g_ostRowsBeside.load(std::memory_order_relaxed); }

bool THubOst::loadOst(const QString& shopCode, bool flagAuto, std::vector<OstRow>& out,
                      const std::function<void(const QString&)>& noteTo) {
  ServiceForm f;
  f.action("select_ost").text("shop_code", shopCode).plain("flag_auto", FieldFlag(flagAuto));
  RowReply rows;
  if (!post_.postRows(kOstScript, f, rows)) return false;
  if (rows.blank()) return true;
  TDateTime lastTime = 0;
  bool timed = false;
  const int name = rows.column(QStringLiteral("name"));
  const int kol = rows.column(QStringLiteral("kol"));
  const int cen = rows.column(QStringLiteral("cen"));
  if (rows.size() > 0 && rows.has(0, QStringLiteral("last_time"))) {
    lastTime = rows.date(0, QStringLiteral("last_time"), fromQDateTime(sys::clock().now()));
    timed = true;
  }
  // The rows are read from the reply in pieces on the cores at hand: each
  // row only reads the reply and writes its own place, and the comparison
  // waits for them alone once the account's stock is read. The names are
  // decoded into texts that share blocks, a part's own: one allocation for
  // many.
  const size_t first = out.size(), n = rows.size();
  out.resize(first + n);
  const size_t pieces = (n + kOstRowsPiece - 1) / kOstRowsPiece;
  const long long asked =
      g_ostRowParts > 0 ? g_ostRowParts.load() : sys::partsOnCores(std::min<long long>(kOstPartsAtMost, qint64(pieces)));
  const int parts = std::max(1, int(std::min<size_t>(pieces, size_t(asked))));
  const std::unique_ptr<reports::RepCellTexts[]> texts(new reports::RepCellTexts[size_t(parts)]);
  const std::thread::id caller = std::this_thread::get_id();
  sys::InPieces(parts, pieces, [&](int part, size_t piece) {
    const size_t end = std::min(n, (piece + 1) * kOstRowsPiece);
    for (size_t i = piece * kOstRowsPiece; i < end; ++i) {
      OstRow& r = out[first + i];
      if (std::string_view b; rows.nameBytes(i, name, b)) {
        r.name = texts[size_t(part)].text1251(b);
      } else {
        r.name = rows.name(i, name);
      }
      r.kol = rows.real(i, kol);
      r.cen = rows.real(i, cen);
    }
    if (std::this_thread::get_id() != caller)
      g_ostRowsBeside.fetch_add(qint64(end - piece * kOstRowsPiece), std::memory_order_relaxed);
  });
  noteTo(QStringLiteral("Данные успешно получены (4)."));
  if (timed)
    noteTo(QStringLiteral("Дата и время данных на сервере ") +
         toQDateTime(lastTime).toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
  return true;
}

namespace {
// The units of the report's file text that went through the page's encoder,
// and the encoder's calls for it (for tests).
std::atomic<long long> g_reportUnitsEncoded{0}, g_reportEncodings{0};

// The comparison's report built in one text, its lines parted by "\n"; where
// each line ends is kept (ends), and the file's text (the same lines in
// Windows-1251, each ended by "\r\n") is written to file as it goes, each
// row while it is fresh, through a small buffer. The rows' names may come
// from one block of their texts (names: the server's and the account's of
// each row), read in order there rather than from each name's own text;
// where that block's units are given with its bytes in the page (encoded in
// one go), a plain row's names take their bytes from there.
struct RowNames {
  std::vector<std::array<QStringView, 2>> views;
  const char16_t* units = nullptr;
  const char* bytes = nullptr;
  const std::array<QStringView, 2>& operator[](size_t i) const { return views[i]; }
};
QString compareReportText(const std::vector<TRecTL>& rows, double serverTotal, double localTotal, const QDateTime& at,
                          std::vector<qsizetype>* ends, QIODevice* file = nullptr, const RowNames* names = nullptr) {
  QString out;
  out.reserve(qsizetype(rows.size()) * 136 + 512);
  std::vector<char> chunk(file ? 64 << 10 : 0);
  size_t chunkLen = 0;
  long long encoded = 0, encodings = 0;
  const auto flush = [&] {
    if (chunkLen > 0) file->write(chunk.data(), qint64(chunkLen));
    chunkLen = 0;
  };
  // The file's text of out[from, to) and its line end.
  const auto fileLine = [&](qsizetype from, qsizetype to) {
    if (!file) return;
    const size_t n = size_t(to - from) + 2;
    if (chunkLen + n > chunk.size()) flush();
    if (n > chunk.size()) chunk.resize(n);
    char* o = chunk.data() + chunkLen;
    cp::toCp1251(QStringView(out).mid(from, to - from), o);
    encoded += to - from;
    ++encodings;
    o += n - 2;
    *o++ = '\r';
    *o++ = '\n';
    chunkLen += n;
  };
  qsizetype lineAt = 0;
  const auto endLine = [&] {
    if (ends) ends->push_back(out.size());
    fileLine(lineAt, out.size());
    out += QLatin1Char('\n');
    lineAt = out.size();
  };
  out += QStringLiteral("Сравнение ассортимента ") + at.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
  endLine();
  endLine();
  out += QStringLiteral("(на сервере) Наименование").rightJustified(46) + QStringLiteral("Сумма").rightJustified(10) +
         QStringLiteral("Кол-во").rightJustified(8) + QStringLiteral("   ") +
         QStringLiteral("(на уч.счете) Наименование").rightJustified(46) +
         QStringLiteral("Сумма").rightJustified(10) + QStringLiteral("Кол-во").rightJustified(8);
  endLine();
  // The rows written in place into room made ahead: a row is 131 units
  // where its figures fit their widths, and each is made room for at its
  // widest on the exact path (two names of 45, four figures of 100).
  qsizetype len = out.size();
  const auto room = [&](qsizetype n) {
    // Doubled up to the room reserved, not past it: a doubling past it
    // would move the whole text into a larger block.
    if (len + n > out.size()) out.resize(std::max(len + n, std::min(out.size() * 2, out.capacity())));
    return reinterpret_cast<char16_t*>(out.data()) + len;
  };
  // Each row is laid on blanks first, in one copy: the names and figures
  // are then written over them.
  static const std::u16string kBlanks(131, u' ');
  const auto cell = [](char16_t* p, QStringView s, qsizetype w) {
    std::memcpy(p, s.utf16(), sizeof(char16_t) * size_t(std::min(s.size(), w)));
    return p + w;
  };
  const QChar point = FmtSetPoint().DecimalSeparator;
  // A figure right-aligned in w; -1 where it leaves the exact formatter.
  const auto num = [point](char16_t* p, int w, double x) -> qsizetype {
    // A whole figure of fewer digits than its width (most counts and
    // prices): its digits written from the right, on the blanks laid.
    if (x >= 0 && x < (w >= 10 ? 1e10 : 1e8) && (x != 0 || !std::signbit(x))) {
      uint64_t k = static_cast<uint64_t>(x);
      if (static_cast<double>(k) == x) {
        char16_t* e = p + w;
        do {
          *--e = char16_t(u'0' + k % 10);
          k /= 10;
        } while (k != 0);
        return w;
      }
    }
    char16_t digits[100];
    int n;
    if (x == std::trunc(x) && std::fabs(x) < 9e15 && (x != 0 || !std::signbit(x))) {
      // A whole figure (most counts and prices) is its digits.
      char d[24];
      n = int(std::to_chars(d, d + sizeof d, static_cast<int64_t>(x)).ptr - d);
      std::copy_n(d, n, digits);
    } else {
      n = FixedDigitsInto(digits, IsWholeNumber(x) ? 0 : 2, x, point);
      if (n < 0) return -1;
    }
    const int pad = std::max(0, w - n);
    std::copy_n(digits, n, p + pad);
    return pad + n;
  };
  constexpr qsizetype kWidest = 2 * 45 + 5 + 4 * 100 + 1;
  const auto base = [&] { return reinterpret_cast<char16_t*>(out.data()); };
  // A row whose four figures are whole, not negative and of no more digits
  // than their widths (most rows) lies in its fixed 131 columns, each unit
  // where its byte lies in the file's line: its bytes are written beside
  // its units, the figures' digits and the blanks as they are (ASCII is
  // the same in the page), and only the names go through the page's
  // encoder. The other rows are made as text first and encoded whole.
  constexpr qsizetype kRow = 131, kName = 45, kSecond = 67;
  static const std::string kByteBlanks(kRow, ' ');
  // Whether x is such a figure, its value then in k (below 2^63: a signed
  // conversion, one instruction where an unsigned one is several).
  const auto digitsOnly = [](double x, double below, uint64_t& k) {
    if (!(x >= 0 && x < below)) return false;
    const int64_t v = static_cast<int64_t>(x);
    k = uint64_t(v);
    return static_cast<double>(v) == x && (x != 0 || !std::signbit(x));
  };
  // The digits of k before end in the row's units and in its bytes.
  const auto digitsBefore = [](char16_t* p, char* b, qsizetype end, uint64_t k) __attribute__((always_inline)) {
    if (k < (uint64_t(1) << 32)) {
      smallpoint::Whole(p + end, uint32_t(k));
      smallpoint::Whole(b + end, uint32_t(k));
    } else {
      smallpoint::Whole(p + end, k);
      smallpoint::Whole(b + end, k);
    }
  };
  // A name in its column; the units it sent through the encoder.
  const char* const nameBytes = names ? names->bytes : nullptr;
  const auto nameAt = [names, nameBytes](char16_t* p, char* b, QStringView s) {
    if (s.size() > kName) s = s.first(kName);
    if (s.isEmpty()) return qsizetype(0);
    std::memcpy(p, s.utf16(), sizeof(char16_t) * size_t(s.size()));
    if (nameBytes) {
      std::memcpy(b, nameBytes + (s.utf16() - names->units), size_t(s.size()));
      return qsizetype(0);
    }
    cp::toCp1251(s, b);
    return s.size();
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    const TRecTL& r = rows[i];
    uint64_t k[4];
    if (file && digitsOnly(r.Cen1, 1e10, k[0]) && digitsOnly(r.Kol1, 1e8, k[1]) && digitsOnly(r.Cen2, 1e10, k[2]) &&
        digitsOnly(r.Kol2, 1e8, k[3])) {
      char16_t* p = room(kRow + 1);
      if (chunkLen + kRow + 2 > chunk.size()) flush();
      char* b = chunk.data() + chunkLen;
      std::memcpy(p, kBlanks.data(), sizeof(char16_t) * size_t(kRow));
      std::memcpy(b, kByteBlanks.data(), size_t(kRow));
      for (const qsizetype n : {nameAt(p, b, names ? (*names)[i][0] : QStringView(r.Name1)),
                                nameAt(p + kSecond, b + kSecond, names ? (*names)[i][1] : QStringView(r.Name2))}) {
        encoded += n;
        encodings += n > 0;
      }
      // Each figure's column ends where the next begins.
      digitsBefore(p, b, 56, k[0]);
      digitsBefore(p, b, 64, k[1]);
      digitsBefore(p, b, 123, k[2]);
      digitsBefore(p, b, kRow, k[3]);
      b[kRow] = '\r';
      b[kRow + 1] = '\n';
      chunkLen += kRow + 2;
      p[kRow] = u'\n';
      if (ends) ends->push_back(len + kRow);
      len += kRow + 1;
      continue;
    }
    const qsizetype from = len;
    char16_t* p = room(kWidest);
    std::memcpy(p, kBlanks.data(), sizeof(char16_t) * kBlanks.size());
    const auto figure = [&](int w, double x) {
      const qsizetype n = num(p, w, x);
      if (n >= 0) {
        p += n;
      } else {
        // Beyond the exact formatter: the general text, room made for it.
        const QString t = ostReportNum(w, x);
        len = p - base();
        p = std::copy_n(reinterpret_cast<const char16_t*>(t.utf16()), t.size(), room(t.size() + kWidest));
      }
      // What follows lies on blanks again where a figure ran past its width.
      if (n != w) std::memcpy(p, kBlanks.data(), sizeof(char16_t) * kBlanks.size());
    };
    p = cell(p, names ? (*names)[i][0] : QStringView(r.Name1), 45) + 1;
    figure(10, r.Cen1);
    figure(8, r.Kol1);
    p = cell(p + 3, names ? (*names)[i][1] : QStringView(r.Name2), 45) + 1;
    figure(10, r.Cen2);
    figure(8, r.Kol2);
    len = p - base();
    if (ends) ends->push_back(len);
    fileLine(from, len);
    *p = u'\n';
    ++len;
  }
  out.resize(len);
  lineAt = len;
  endLine();
  out += QString(46, QLatin1Char(' ')) + ostReportNum(10, serverTotal) + QString(8, QLatin1Char(' ')) +
         QStringLiteral("   ") + QString(46, QLatin1Char(' ')) + ostReportNum(10, localTotal) +
         QString(8, QLatin1Char(' '));
  fileLine(lineAt, out.size());
  if (file) flush();
  g_reportUnitsEncoded.fetch_add(encoded, std::memory_order_relaxed);
  g_reportEncodings.fetch_add(encodings, std::memory_order_relaxed);
  return out;
}
}  // namespace

CompareReportEncoded CompareReportEncodedSoFar() {
  return {g_reportUnitsEncoded.load(std::memory_order_relaxed), g_reportEncodings.load(std::memory_order_relaxed)};
}

QString WriteCompareReport(const std::vector<TRecTL>& rows, double serverTotal, double localTotal, const QDateTime& at,
                           QIODevice& file) {
  return compareReportText(rows, serverTotal, localTotal, at, nullptr, &file);
}

QStringList CompareReportLines(const std::vector<TRecTL>& rows, double serverTotal, double localTotal,
                               const QDateTime& at) {
  std::vector<qsizetype> ends;
  const QString text = compareReportText(rows, serverTotal, localTotal, at, &ends);
  QStringList out;
  qsizetype from = 0;
  for (const qsizetype e : ends) {
    out << text.mid(from, e - from);
    from = e + 1;
  }
  out << text.mid(from);
  return out;
}

namespace {
// The rows of the comparison found by their key, a trimmed name and a price,
// through an open table of row numbers: the keys are views of the names they
// came from, so no text is made per row. A price's bits stand for its text of
// 17 digits (each double has its own); -0 and 0 are one price.
class OstRowKeys {
 public:
  explicit OstRowKeys(size_t rows) {
    size_t n = 16;
    while (n < 2 * rows) n <<= 1;
    slots_.assign(n, kNone);
    keys_.reserve(rows);
  }
  // The row of that key, or kNone after taking row as the key's new row.
  // A key made ready to be looked up: its trimmed name, its price's bits
  // and its hash, which need no table (so a side read early can have them
  // while the other is still coming).
  struct Ready {
    QStringView name;
    uint64_t bits;
    size_t hash;
  };
  static Ready ready(const QString& name, double cen) {
    const uint64_t bits = realKeyBits(cen);
    QStringView n(name);
    // Only a unit that may be a blank at either end sends the name to be
    // trimmed.
    const auto mayBeBlank = [](char16_t u) { return u <= 0x20 || (u >= 0x7F && u <= 0xA0) || u >= 0x1680; };
    if (!n.isEmpty() && (mayBeBlank(n.front().unicode()) || mayBeBlank(n.back().unicode()))) n = n.trimmed();
    return {n, bits, hash(n, bits)};
  }
  size_t findOrAdd(const QString& name, double cen, size_t row) { return findOrAdd(ready(name, cen), row); }
  size_t findOrAdd(const Ready& r, size_t row) {
    const size_t mask = slots_.size() - 1;
    for (size_t i = r.hash & mask;; i = (i + 1) & mask) {
      if (slots_[i] == kNone) {
        slots_[i] = keys_.size();
        keys_.push_back({r.name, r.bits, row});
        return kNone;
      }
      const Key& k = keys_[slots_[i]];
      if (k.bits == r.bits && k.name == r.name) return k.row;
    }
  }
  static constexpr size_t kNone = ~size_t(0);

 private:
  // The name's units four at a time, mixed with the price's bits.
  static size_t hash(QStringView n, uint64_t bits) {
    constexpr uint64_t kMul = 0x9E3779B97F4A7C15ull;
    uint64_t h = (bits ^ uint64_t(n.size())) * kMul;
    const char16_t* u = n.utf16();
    qsizetype i = 0;
    for (; i + 4 <= n.size(); i += 4) {
      uint64_t w;
      std::memcpy(&w, u + i, sizeof w);
      h = (h ^ w) * kMul;
      h ^= h >> 29;
    }
    for (; i < n.size(); ++i) h = (h ^ u[i]) * kMul;
    h ^= h >> 32;
    return size_t(h);
  }
  struct Key {
    QStringView name;  // into a text that outlives the table
    uint64_t bits;
    size_t row;
  };
  std::vector<size_t> slots_;
  std::vector<Key> keys_;
};
}  // namespace

TCompareResult THubOst::CompareOst(int32_t account, bool onlyDiffer, bool useAuto, const QString& reportFile) {
  TCompareResult res;
  // The server answers while the account's stock is read: the request and
  // the reading of its reply touch neither the store nor a window, and the
  // lines they write (the post's and this exchange's) are kept meanwhile and
  // written in their order once both are done.
  struct Line {
    bool post;
    QString text;
  };
  const QString shop = AccountShopCode(account);
  std::vector<Line> lines;
  std::vector<OstRow> server;
  const ServicePost::Protocol shown = post_.protocol();
  post_.setProtocol([&lines](const QString& s) { lines.push_back({true, s}); });
  // However this ends, the post writes to the protocol again, once the
  // request (whose thread below is waited for first) is over.
  struct Shown {
    ServicePost& post;
    const ServicePost::Protocol& protocol;
    ~Shown() { post.setProtocol(protocol); }
  } const restore{post_, shown};
  const auto fetch = [&] { loadOst(shop, useAuto, server, [&lines](const QString& s) { lines.push_back({false, s}); }); };
  // On a kept thread: one started for each comparison took a fresh stack
  // every run and, on a busy machine, waited for a core longer than the
  // account's stock takes to read.
  std::optional<sys::Beside> fetched;
  try {
    fetched.emplace(fetch);
  } catch (const std::system_error&) {
    fetch();  // no thread to be had: the request first, as it goes alone
  }
  std::exception_ptr fetchError;  // the request's own failure, other than the transport's
  const auto settle = [&] {
    if (fetched) {
      // A thread not yet woken to the request by now leaves it to this one.
      fetched->doHereIfNotBegun();
      try {
        fetched->join();
      } catch (...) {
        fetchError = std::current_exception();
      }
      fetched.reset();
    }
    post_.setProtocol(shown);
    for (const Line& l : lines)
      if (!l.post)
        note(l.text);
      else if (shown)
        shown(l.text);
  };
  std::vector<TOstLocal> local;
  // The account's keys made ready while the server's rows may still be on
  // their way (a name keeps its text when moved into its row below).
  std::vector<OstRowKeys::Ready> localKeys;
  try {
    local = webStorage().AccountStock(account);
    localKeys.reserve(local.size());
    for (const TOstLocal& l : local) localKeys.push_back(OstRowKeys::ready(l.name, l.cen));
  } catch (...) {
    settle();
    throw;
  }
  settle();
  if (fetchError) std::rethrow_exception(fetchError);
  // The server's rows of one name and price make one; an account's row
  // joins the row of its name and price, the server's or its own. Each row
  // keeps the key it was made with (the server's name and price, or the
  // account's), found by key, not by a scan; a price that is no number
  // matches nothing, as no comparison holds for it. The rows are joined
  // small and made whole once sorted.
  struct Row {
    QString name1, name2;
    double cen1 = 0, kol1 = 0, cen2 = 0, kol2 = 0;
    bool hasServer = false, hasLocal = false;
  };
  std::vector<Row> rows;
  rows.reserve(server.size() + local.size());
  OstRowKeys keys(server.size() + local.size());
  const auto rowOf = [&](const QString& name, double cen) -> size_t {
    return std::isnan(cen) ? OstRowKeys::kNone : keys.findOrAdd(name, cen, rows.size());
  };
  // A name moved into its row keeps its text, so a key's view of it stays good.
  for (OstRow& s : server) {
    const size_t at = rowOf(s.name, s.cen);
    if (at != OstRowKeys::kNone) {
      rows[at].kol1 += s.kol;
    } else {
      Row& r = rows.emplace_back();
      r.name1 = std::move(s.name);
      r.cen1 = s.cen;
      r.kol1 = s.kol;
      r.hasServer = true;
    }
  }
  for (size_t i = 0; i < local.size(); ++i) {
    TOstLocal& l = local[i];
    const size_t at = std::isnan(l.cen) ? OstRowKeys::kNone : keys.findOrAdd(localKeys[i], rows.size());
    Row& r = at != OstRowKeys::kNone ? rows[at] : rows.emplace_back();
    r.name2 = std::move(l.name);
    r.cen2 = l.cen;
    r.kol2 += l.kol;
    r.hasLocal = true;
  }
  if (onlyDiffer)
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [](const Row& r) {
                                return ostSameText(r.name1, r.name2) && r.cen1 == r.cen2 && r.kol1 == r.kol2;
                              }),
               rows.end());
  // Every row's names, kept for the report; made without filling first, as
  // each unit is then written.
  std::unique_ptr<char16_t[]> joined;
  size_t joinedUnits = 0;
  RowNames names;
  {
    // By the server's name followed by the account's, each joined once: the
    // joined names lie in one text, compared as the joined texts were. The
    // units all joins share are passed over, and the next four, packed in
    // order into a number, decide most compares; equal ones compare the
    // texts from there.
    size_t total = 0;
    for (const Row& r : rows) total += size_t(r.name1.size() + r.name2.size());
    joined = std::make_unique_for_overwrite<char16_t[]>(std::max<size_t>(total, 1));
    joinedUnits = total;
    struct Key {
      uint64_t head;
      uint32_t at, len;  // the join's place in joined, past the shared units
      size_t row;
    };
    std::vector<Key> order;
    order.reserve(rows.size());
    char16_t* const all = joined.get();
    char16_t* o = all;
    const auto put = [&o](const QString& s) {
      if (s.isEmpty()) return;
      std::memcpy(o, s.utf16(), sizeof(char16_t) * size_t(s.size()));
      o += s.size();
    };
    for (size_t i = 0; i < rows.size(); ++i) {
      const uint32_t at = uint32_t(o - all);
      put(rows[i].name1);
      put(rows[i].name2);
      order.push_back({0, at, uint32_t(o - all) - at, i});
    }
    size_t shared = order.empty() ? 0 : order[0].len;
    for (const Key& k : order) {
      shared = std::min<size_t>(shared, k.len);
      const char16_t* a = all + order[0].at;
      const char16_t* b = all + k.at;
      size_t n = 0;
      while (n < shared && a[n] == b[n]) ++n;
      shared = n;
    }
    for (Key& k : order) {
      k.at += uint32_t(shared);
      k.len -= uint32_t(shared);
      k.head = 0;
      for (uint32_t j = 0; j < 4; ++j) k.head = (k.head << 16) | (j < k.len ? all[k.at + j] : 0u);
    }
    std::stable_sort(order.begin(), order.end(), [&](const Key& a, const Key& b) {
      if (a.head != b.head) return a.head < b.head;
      return QStringView(all + a.at, qsizetype(a.len)).compare(QStringView(all + b.at, qsizetype(b.len))) < 0;
    });
    names.views.reserve(order.size());
    res.rows.reserve(order.size());
    for (size_t k = 0; k < order.size(); ++k) {
      Row& r = rows[order[k].row];
      const char16_t* n = all + (order[k].at - shared);
      names.views.push_back({QStringView(n, r.name1.size()), QStringView(n + r.name1.size(), r.name2.size())});
      TRecTL& t = res.rows.emplace_back();
      t.Name1 = std::move(r.name1);
      t.Name2 = std::move(r.name2);
      t.Cen1 = r.cen1;
      t.Kol1 = r.kol1;
      t.Cen2 = r.cen2;
      t.Kol2 = r.kol2;
      t.HasServer = r.hasServer;
      t.HasLocal = r.hasLocal;
    }
  }
  for (const TRecTL& r : res.rows) {
    res.serverTotal += r.Kol1 * r.Cen1;
    res.localTotal += r.Kol2 * r.Cen2;
  }
  // The file replaced whole once its text is all written; a file that
  // cannot be opened leaves the report alone.
  QSaveFile f(reportFile);
  const bool writing = !reportFile.isEmpty() && f.open(QIODevice::WriteOnly);
  // The joined names in the page's bytes, encoded in one go for the file
  // (the page gives each unit its own byte, so a name's bytes are the
  // block's at its place).
  std::unique_ptr<char[]> joinedBytes;
  if (writing && joinedUnits > 0) {
    joinedBytes = std::make_unique_for_overwrite<char[]>(joinedUnits);
    cp::toCp1251(QStringView(joined.get(), qsizetype(joinedUnits)), joinedBytes.get());
    g_reportUnitsEncoded.fetch_add(qint64(joinedUnits), std::memory_order_relaxed);
    g_reportEncodings.fetch_add(1, std::memory_order_relaxed);
    names.units = joined.get();
    names.bytes = joinedBytes.get();
  }
  res.report = compareReportText(res.rows, res.serverTotal, res.localTotal, sys::clock().now(), nullptr,
                                 writing ? &f : nullptr, &names);
  if (writing) f.commit();
  return res;
}

bool THubOst::SendAvansToSrever() {
  if (!ShopMode()) return false;
  bool ok = true;
  try {
    const TDateTime moment = fromQDateTime(sys::clock().now());
    if (clearProtocol) clearProtocol();
    note(QStringLiteral("*** Начало отправки."));
    webStorage().ForEachAvans([&](const TRecAvans& a) {
      // Fewer than 30 whole days since its status: sent again on every run.
      if (std::trunc(std::fabs(moment - a.DatStatus())) >= 30) return true;
      ServiceForm f;
      f.action("insert_avans")
          .plain("Ind", int64_t(a.Ind()))
          .text("ID", a.ID())
          .text("SCode", a.SCode())
          .plain("FlagDel", FieldFlag(a.FlagDel()))
          .plain("DocDat", FieldDate(a.DocDat()))
          .text("NameT", a.NameT())
          .text("Fio", a.Fio())
          .text("Tel", a.Tel())
          .plain("FlagPrint", FieldFlag(a.FlagPrint()))
          .plain("FlagCheck", FieldFlag(a.FlagCheck()))
          .plain("DatPrint", FieldDateTime(a.DatPrint()))
          .plain("DatCheck", FieldDateTime(a.DatCheck()))
          .plain("Status", int64_t(a.Status()))
          .plain("DatStatus", FieldDateTime(a.DatStatus()))
          .plain("OperCode", int64_t(a.OperCode()))
          .plain("Kol", FieldReal2(a.Kol()))
          .plain("Sum1", FieldReal2(a.Sum1()))
          .plain("Sum2", FieldReal2(a.Sum2()))
          .plain("SumAvans", FieldReal2(a.SumAvans()))
          .plain("DatPost", FieldDate(a.DatPost()));
      ok = post_.post(kAvansScript, f).ok;  // a failure is written by the post
      return ok;
    });
    note(QStringLiteral("*** Отправка завершена."));
  } catch (const std::exception& e) {
    // The lock is given back; no box, the protocol tells the error.
    note(QString::fromUtf8(e.what()));
    return false;
  }
  return ok;
}

bool THubOst::LoadAvansOfServer() {
  const TDateTime moment = fromQDateTime(sys::clock().now());
  const TDateTime day = std::trunc(moment);
  ServiceForm f;
  f.action("select_avans").plain("begin_dat", FieldDate(moment - 30));
  RowReply rows;
  if (!post_.postRows(kAvansScript, f, rows)) return false;
  if (rows.blank()) return true;
  std::vector<TRecAvans> got;
  for (size_t i = 0; i < rows.size(); ++i) {
    auto in = [&](const char* n) { return int32_t(rows.integer(i, QString::fromLatin1(n))); };
    auto tx = [&](const char* n, int w) { return rows.text(i, QString::fromLatin1(n)).left(w); };
    auto re = [&](const char* n) { return rows.real(i, QString::fromLatin1(n)); };
    TRecAvans a;
    a.setInd(in("Ind"));
    a.setID(tx("ID", 50));
    a.setSCode(tx("SCode", 50));
    a.setFlagDel(in("FlagDel") == 1);
    a.setDocDat(std::trunc(rows.date(i, QStringLiteral("DocDat"), day)));
    a.setNameT(tx("NameT", 250));
    a.setFio(tx("Fio", 250));
    a.setTel(tx("Tel", 250));
    a.setFlagPrint(in("FlagPrint") == 1);
    a.setFlagCheck(in("FlagCheck") == 1);
    a.setStatus(in("Status"));
    a.setDatStatus(rows.date(i, QStringLiteral("DatStatus"), moment));
    a.setOperCode(in("OperCode"));
    a.setKol(re("Kol"));
    a.setSum1(re("Sum1"));
    a.setSum2(re("Sum2"));
    a.setSumAvans(re("SumAvans"));
    a.setDatPost(std::trunc(rows.date(i, QStringLiteral("DatPost"), day)));
    got.push_back(a);
  }
  // All or none; a refusal is told, so no received row goes unseen.
  if (!got.empty() && !webStorage().SaveAvans(got)) {
    note(QStringLiteral("Предоплаты не записаны (") + QString::number(got.size()) + QStringLiteral(" шт.)."));
    return false;
  }
  note(QStringLiteral("Данные успешно получены (1)."));
  return true;
}

}  // namespace lmw::web
