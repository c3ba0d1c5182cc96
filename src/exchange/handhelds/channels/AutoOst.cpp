#include "exchange/handhelds/channels/AutoOst.h"

#include "exchange/handhelds/channels/ChannelFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/ByteOrder.h"
#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "base/NumberText.h"
#include "base/Rounding.h"
#include "base/text/StrUtils.h"
#include "common/CodeSets.h"
#include "common/FileCopy.h"
#include "exchange/handhelds/packages/HandheldProfile.h"
#include "exchange/handhelds/packages/HandheldStorage.h"
#include "goods/price/PriceSetFiles.h"
#include "platform/fs/IoError.h"
#include "platform/fs/Path.h"
#include "platform/ini/IniFile.h"
#include "platform/proc/Archiver.h"
#include "platform/sys/Clock.h"
#include "platform/sys/KeptThreads.h"
#include "store/NamedLists.h"
#include "store/records/RecordsGoods.h"
#include "store/records/RecordsPrices.h"

namespace lmw::reps {

namespace autoost {

// The archiver gets at most this long per archive before the run says it
// failed.
constexpr int kZipWaitMs = 5 * 60 * 1000;

QString wholeText(double x) { return FmtNumPoint(1, 0, x); }

QString groupText(int s) {
  if (s < 1 || s > 200) return {};
  return TrimStrMode(namedLists().GrupNames[size_t(s - 1)].Name(), 5);
}

// A row's figures stay numbers until they are written: quantities, prices
// and weights with three decimals, the code and VAT whole; a price set's
// rows carry a whole 0 for VAT and weight (plainZeros).
struct DataSetRow {
  QString name;
  double ostKol, cen, code, mip;
  QString grup;
  double procNds, gravity;
  QString country, decl;
  bool plainZeros = false;
  // A card's name as its Windows-1251 bytes, trimmed as TrimStrMode(name, 5)
  // trims it, written in place of name when set; and the group's text
  // already as the data set writes it.
  std::optional<std::string_view> name1251 = std::nullopt;
  const QByteArray* grupText = nullptr;
};

// The handheld's goods data set: "Baza" rows, then "Info" carrying the
// account; empty elements written open and closed. Written straight into
// one buffer as the XML library writes it indented (two spaces, "\n",
// text escaped as &amp; &lt; &gt; and control characters as &#NN;): a
// document tree of 200,000 nodes and a UTF-8 copy of every text cost far
// more than the bytes themselves.
class DataSetText {
 public:
  explicit DataSetText(qsizetype rows) {
    out_.resize(rows * 560 + 4096);
    w_ = out_.data();
    put("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<NewDataSet>\n");
  }
  void open(std::string_view tag) {
    put("  <");
    put(tag);
    put(">\n");
  }
  void close(std::string_view tag) {
    put("  </");
    put(tag);
    put(">\n");
  }
  void text(std::string_view tag, QStringView v) {
    put("    <");
    put(tag);
    *w_++ = '>';
    escaped(v);
    put("</");
    put(tag);
    put(">\n");
  }
  QByteArray finish() {
    put("</NewDataSet>\n");
    out_.truncate(w_ - out_.data());
    return std::move(out_);
  }

  // The number as FmtNumPoint(1, digits, x) writes it.
  void value(int digits, double x) {
    char n[48];
    const int len = NumPointInto(n, digits, x);
    if (len < 0) return escaped(FmtNumPoint(1, digits, x));
    room(len);
    std::memcpy(w_, n, size_t(len));
    w_ += len;
  }
  // Where the text stands, and a copy of len bytes written from there.
  qsizetype mark() const { return w_ - out_.data(); }
  void copy(qsizetype from, qsizetype len) {
    room(len);
    std::memcpy(w_, out_.constData() + from, size_t(len));
    w_ += len;
  }
  // Room for n more bytes and a tag's worth beside them.
  void room(qsizetype n) {
    const qsizetype at = w_ - out_.data();
    if (out_.size() - at >= n + 256) return;
    out_.resize(std::max(out_.size() * 2, at + n + 4096));
    w_ = out_.data() + at;
  }
  void put(std::string_view t) {
    room(qsizetype(t.size()));
    std::memcpy(w_, t.data(), t.size());
    w_ += t.size();
  }
  void escaped(QStringView v) {
    // Most texts are short and plain ASCII with nothing to escape: copied
    // across unit by unit, without the encoder.
    room(v.size());
    char* const start = w_;
    const char16_t* u = v.utf16();
    qsizetype i = 0;
    for (; i < v.size(); ++i) {
      const char16_t c = u[i];
      if (c >= 0x80 || c < 32 || c == '&' || c == '<' || c == '>') break;
      *w_++ = char(c);
    }
    if (i == v.size()) return;
    w_ = start;  // the rest the general way, from the start
    utf8_.resize(enc_.requiredSpace(v.size()));
    char* const b = utf8_.data();
    const char* const e = enc_.appendToBuffer(b, v);
    room((e - b) * 5);
    for (const char* p = b; p != e; ++p)
      if (!escapedByte(static_cast<unsigned char>(*p))) break;
  }
  // Windows-1251 bytes written as escaped() writes their text: each byte's
  // UTF-8 form from a table, the ASCII ones by the same rules.
  void escaped1251(std::string_view v) {
    static const std::array<std::array<char, 4>, 256> utf8 = [] {
      std::array<std::array<char, 4>, 256> t{};
      for (int c = 0x80; c < 256; ++c) {
        const char b = char(c);
        const QByteArray u = cp::fromCp1251(&b, 1).toUtf8();
        t[size_t(c)][0] = char(u.size());
        std::memcpy(t[size_t(c)].data() + 1, u.constData(), size_t(std::min<qsizetype>(u.size(), 3)));
      }
      return t;
    }();
    room(qsizetype(v.size()) * 5);
    for (const char ch : v) {
      const unsigned char c = static_cast<unsigned char>(ch);
      if (c >= 0x80) {
        const std::array<char, 4>& u = utf8[c];
        std::memcpy(w_, u.data() + 1, 3);
        w_ += u[0];
      } else if (!escapedByte(c)) {
        break;
      }
    }
  }
  // The text as escaped() writes it, for a text written many times.
  QByteArray escapedText(QStringView v) {
    const qsizetype at = mark();
    escaped(v);
    QByteArray t(out_.constData() + at, mark() - at);
    w_ = out_.data() + at;
    return t;
  }

 private:
  // One byte of UTF-8 text as the library writes it (room made by the
  // caller); false at a zero, where the library's text ends.
  bool escapedByte(unsigned char c) {
    if (c > '>' || (c >= 32 && c != '&' && c != '<' && c != '>')) {
      *w_++ = char(c);
    } else if (c == '&') {
      std::memcpy(w_, "&amp;", 5);
      w_ += 5;
    } else if (c == '<') {
      std::memcpy(w_, "&lt;", 4);
      w_ += 4;
    } else if (c == '>') {
      std::memcpy(w_, "&gt;", 4);
      w_ += 4;
    } else if (c == 0) {
      return false;
    } else if (c == '\t' || c == '\n' || c == '\r') {
      *w_++ = char(c);
    } else {
      const char ref[] = {'&', '#', char('0' + c / 10), char('0' + c % 10), ';'};
      std::memcpy(w_, ref, 5);
      w_ += 5;
    }
    return true;
  }

  QByteArray out_;
  char* w_ = nullptr;
  QByteArray utf8_;
  QStringEncoder enc_{QStringConverter::Utf8};
};

QByteArray dataSet(const std::vector<DataSetRow>& rows, int32_t sh) {
  DataSetText x(qsizetype(rows.size()));
  // A row is its fixed text with the figures and texts between: the
  // constant elements are written as they read.
  for (const DataSetRow& r : rows) {
    x.put("  <Baza>\n    <Name>");
    const qsizetype name = x.mark();
    if (r.name1251)
      x.escaped1251(*r.name1251);
    else
      x.escaped(r.name);
    const qsizetype nameLen = x.mark() - name;
    x.put("</Name>\n    <OstKol>");
    x.value(3, r.ostKol);
    x.put("</OstKol>\n    <Cen>");
    x.value(3, r.cen);
    x.put("</Cen>\n    <Kol>0</Kol>\n    <Code>");
    x.value(0, r.code);
    x.put("</Code>\n    <Sale>0</Sale>\n    <Mip>");
    x.value(3, r.mip);
    x.put("</Mip>\n    <OnSet>_</OnSet>\n    <Grup>");
    if (r.grupText)
      x.put(std::string_view(r.grupText->constData(), size_t(r.grupText->size())));
    else
      x.escaped(r.grup);
    x.put("</Grup>\n    <LongName>");
    x.copy(name, nameLen);
    x.put("</LongName>\n    <OnSetCountt>0</OnSetCountt>\n    <ProcNDS>");
    x.value(0, r.plainZeros ? 0.0 : r.procNds);
    x.put("</ProcNDS>\n    <LastKol>0</LastKol>\n    <Factory></Factory>\n    <Gravity>");
    x.value(r.plainZeros ? 0 : 3, r.plainZeros ? 0.0 : r.gravity);
    x.put("</Gravity>\n    <ZCen></ZCen>\n    <NewCen></NewCen>\n    <Country>");
    x.escaped(r.country);
    x.put("</Country>\n    <Decl>");
    x.escaped(r.decl);
    x.put("</Decl>\n  </Baza>\n");
  }
  const QString none;
  x.open("Info");
  x.text("DateD", none);
  x.text("Prim", none);
  const QString account = QString::number(sh);
  static constexpr std::string_view dop[] = {"DopInfo01", "DopInfo02", "DopInfo03", "DopInfo04", "DopInfo05",
                                    "DopInfo06", "DopInfo07", "DopInfo08", "DopInfo09", "DopInfo10"};
  for (int i = 0; i < 10; ++i) x.text(dop[i], i == 9 ? account : none);
  for (std::string_view e : {"ZNom", "InSum", "StartTime", "GPSInfo"}) x.text(e, none);
  x.close("Info");
  return x.finish();
}

// A text as the data set writes it, for one written on many rows.
QByteArray escapedText(QStringView v) {
  DataSetText x(0);
  return x.escapedText(v);
}

bool hasOwnFiles(const QString& dir) { return !QDir(dir).entryList(QDir::Files).isEmpty(); }

QString stamp(const QDateTime& t) { return t.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")); }

}  // namespace autoost

using autoost::dataSet;
using autoost::DataSetRow;
using autoost::escapedText;
using autoost::groupText;
using autoost::hasOwnFiles;
using autoost::kZipWaitMs;
using autoost::stamp;
using autoost::wholeText;


QString OstKey(double code, double price) { return wholeText(code) + QLatin1Char('=') + FmtNumPoint(1, 2, price); }

TAutoOst::TAutoOst()
    : ReplaceViro(std::make_unique<ini::IniFile>(
          fs::resolveNoCase(fs::joinPath(globals().DirCommon, QStringLiteral("replace_viro.ini"))))) {}

TAutoOst::~TAutoOst() = default;

QString TAutoOst::Substitute(double code) const {
  return ReplaceViro->readString(QStringLiteral("Viro"), wholeText(code), QString()).trimmed();
}

namespace {

// The name as CleanStrExport(name).left(120) leaves it, on the card's
// Windows-1251 bytes: the letters it keeps (digits, Latin, А..я) and the
// marks ( ) - . / and the blank are the same bytes either way, and every
// other byte becomes a blank.
void cleanNameBytes(Baz& b) {
  unsigned char* p = b.data() + 612;  // the name's length byte, its 120 bytes after it
  int n = std::min<int>(p[0], 120);
  unsigned char* s = p + 1;
  int from = 0;
  while (from < n && s[from] <= 32) ++from;
  while (n > from && s[n - 1] <= 32) --n;
  while (n > from && (s[n - 1] == ' ' || s[n - 1] == '_')) --n;
  for (int i = from; i < n; ++i) {
    const unsigned char c = s[i];
    const bool keep = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0xC0 ||
                      c == ' ' || c == '(' || c == ')' || c == '-' || c == '.' || c == '/';
    s[i - from] = keep ? c : ' ';
  }
  p[0] = static_cast<unsigned char>(n - from);
}

}  // namespace

// A key's text appended to the list's key bytes: the number texts are
// ASCII, so bytes compare as the QString keys do.
void appendKey(QByteArray& keys, OstList::Key& k, double code, double price) {
  char buf[100];
  const int c = NumPointInto(buf, 0, code);
  const int p = c < 0 ? -1 : NumPointInto(buf + c + 1, 2, price);
  k.at = keys.size();
  if (c < 0 || p < 0) {  // outside the numbers' fast path: the key's own text
    const QByteArray t = OstKey(code, price).toLatin1();
    keys += t;
    k.len = int(t.size());
    const qsizetype eq = t.indexOf('=');
    k.code = eq < 0 ? k.len : int(eq);
    return;
  }
  buf[c] = '=';
  k.len = c + 1 + p;
  k.code = c;
  keys.append(buf, k.len);
}

size_t OstList::place(std::string_view k) const {
  return size_t(std::partition_point(order_.begin(), order_.end(), [&](uint32_t i) { return key(i) < k; }) -
                order_.begin());
}

const TBzElem* OstList::find(const QString& k) const {
  const QByteArray t = k.toUtf8();  // bytes in the text's own order, every letter kept
  const std::string_view v(t.constData(), size_t(t.size()));
  const size_t at = place(v);
  return at < order_.size() && key(order_[at]) == v ? &items_[order_[at]] : nullptr;
}

void OstList::emplace(const QString& k, TBzElem e) {
  const QByteArray t = k.toUtf8();  // bytes in the text's own order, every letter kept
  const std::string_view v(t.constData(), size_t(t.size()));
  const size_t at = place(v);
  if (at < order_.size() && key(order_[at]) == v) return;
  const qsizetype eq = t.indexOf('=');
  keys_.push_back({keyBytes_.size(), int(t.size()), int(eq < 0 ? t.size() : eq)});
  keyBytes_ += t;
  items_.push_back(std::move(e));
  order_.insert(order_.begin() + qsizetype(at), uint32_t(items_.size() - 1));
}

void OstList::clear() {
  items_.clear();
  keys_.clear();
  keyBytes_.clear();
  order_.clear();
}

OstList& TAutoOst::BuildOstList(int32_t sh, const Set200& groups) {
  // The cards in stock are gathered with their keys, ordered by key (cards
  // of one key in the order read) and merged: one pass and one sort instead
  // of a text key made and looked up per card.
  const bool allGroups = groups == Set200{};
  OstList& l = list_;
  l.clear();
  kols_.clear();
  // The item made in its place from the card, not made and then moved.
  struct Made {
    const Baz& card;
    operator TBzElem() const { return TBzElem::Create05(card, false, 0); }
  };
  // The list made in one block: an item is a card's size, and grown item by
  // item it was copied over a dozen times. A catalogue far larger than its
  // stock asks for no more than some 90 MB ahead.
  constexpr qint64 kMostAhead = 65536;
  if (const qint64 most = std::min(handheldStorage().StockCardsAtMost(), kMostAhead); most > 0) {
    l.items_.reserve(size_t(most));
    kols_.reserve(size_t(most));
  }
  handheldStorage().ForEachStockCard(sh, [&](const Baz& card, double kol) {
    if (kol <= 0) return;
    if (!allGroups && (card.s() > 200 || !inSet(groups, card.s()))) return;
    l.items_.emplace_back(Made{card});
    kols_.push_back(kol);
  });
  const size_t n = l.items_.size();
  l.keys_.resize(n);
  l.keyBytes_.reserve(qsizetype(n) * 16);
  for (size_t i = 0; i < n; ++i) appendKey(l.keyBytes_, l.keys_[i], l.items_[i].b.model(), l.items_[i].b.p_c());
  // Counted out by the keys' bytes (cards of one key in the order read),
  // not compared: thousands of keys took a comparison sort's n log n.
  sorted_ = OrderByBytes(n, [&](size_t i) { return l.key(uint32_t(i)); });
  l.order_.reserve(n);
  for (size_t i = 0; i < n;) {
    const uint32_t first = sorted_[i];
    Baz& b = l.items_[first].b;
    b.setKl(kols_[first]);
    cleanNameBytes(b);
    size_t j = i + 1;
    for (; j < n && l.key(sorted_[j]) == l.key(first); ++j) b.setKl(b.kl() + kols_[sorted_[j]]);
    l.order_.push_back(first);
    i = j;
  }
  // The substitutes read once, as Substitute finds them: the first line of
  // a key, letter case aside. The code texts are ASCII: a key or a
  // substitute with any other letter names no code.
  auto ascii = [](const QString& t) {
    for (QChar c : t)
      if (c.unicode() >= 0x80) return false;
    return true;
  };
  if (!subsRead_) {
    for (const QString& line : ReplaceViro->readSectionValues(QStringLiteral("Viro"))) {
      const qsizetype eq = line.indexOf(QLatin1Char('='));
      const QString k = line.left(eq).toLower();
      if (ascii(k)) subs_.try_emplace(k.toStdString(), line.mid(eq + 1).trimmed());
    }
    subsRead_ = true;
  }
  if (subs_.empty()) return l;
  auto code = [&](uint32_t i) { return std::string_view(l.keyBytes_.constData() + l.keys_[i].at, size_t(l.keys_[i].code)); };
  // A substitute counts only when it is itself in stock.
  std::vector<std::string_view> stock;
  stock.reserve(l.order_.size());
  for (const uint32_t i : l.order_)
    if (l.items_[i].b.kl() > 0) stock.push_back(code(i));
  inStock_.clear();
  for (const uint32_t i : OrderByBytes(stock.size(), [&](size_t k) { return stock[k]; })) inStock_.push_back(stock[i]);
  std::string lower, want;
  for (const uint32_t i : l.order_) {
    lower.assign(code(i));
    for (char& c : lower)
      if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    const auto sub = subs_.find(lower);
    if (sub == subs_.end() || sub->second.isEmpty() || !ascii(sub->second)) continue;
    want = sub->second.toStdString();
    if (!std::binary_search(inStock_.begin(), inStock_.end(), std::string_view(want))) continue;
    TBzElem& e = l.items_[i];
    e.EditMore().DopGr1 = QStringLiteral("Пиво {3}");
    e.EditMore().DopGr2 = sub->second;
  }
  return l;
}

void TAutoOst::RunPrice(const QString& SelDir1, const QString& SelDir2, const OstList& OstL, int32_t SelSh) const {
  std::vector<DataSetRow> rows;
  rows.reserve(OstL.size());
  // A group's text made and escaped once for its goods.
  std::array<QString, 256> groups;
  std::array<QByteArray, 256> groupTexts;
  std::array<bool, 256> grouped{};
  for (const TBzElem& e : OstL) {
    const Baz& b = e.b;
    // The name's bytes trimmed as TrimStrMode(name, 5) trims its text: the
    // code page keeps the blank, '_' and the control characters in place.
    std::string_view name = b.nameView();
    while (!name.empty() && static_cast<unsigned char>(name.back()) <= 32) name.remove_suffix(1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '_')) name.remove_suffix(1);
    const uint8_t s = b.s();
    if (!grouped[s]) groups[s] = groupText(s), groupTexts[s] = escapedText(groups[s]), grouped[s] = true;
    DataSetRow& r = rows.emplace_back(DataSetRow{QString(), b.kl(), b.p_c(), b.model(), b.mip(), QString(), b.pnds(),
                                                 b.mip2(), e.More().DopGr1, e.More().DopGr2});
    r.name1251 = name;
    r.grupText = &groupTexts[s];
  }
  const QByteArray bytes = dataSet(rows, SelSh);
  // The two folders' files at once: each is the same megabytes, and the
  // system makes the pages of one while it makes the other's. The first
  // one's error is the one raised, as when they went one after the other.
  const auto writeSecond = [&] { WriteWholeFile(fs::joinPath(SelDir2, QStringLiteral("prc.zz")), bytes); };
  std::optional<sys::Beside> second;
  try {
    second.emplace(writeSecond);
  } catch (const std::system_error&) {
  }
  WriteWholeFile(fs::joinPath(SelDir1, QStringLiteral("price.zz")), bytes);
  second ? second->join() : writeSecond();  // no thread to be had: after the first
}

void TAutoOst::RunDopPrice(const QString& SelDir, int32_t SelSh, const OstList& OstL, const QString& PriceName,
                           const QString& PriceFileName) const {
  const QString file = fs::resolveNoCase(PriceFileName);
  if (!QFileInfo::exists(file) || PriceName.trimmed().isEmpty()) return;
  // Read under the store's write lock, released whatever happens.
  std::vector<TPriceRec> rows = goods::LoadPriceSetFile(file);
  for (TPriceRec& r : rows) {
    double kol = 0;
    const QString code = wholeText(r.Rec.NN());
    for (const TBzElem& e : OstL)
      if (wholeText(e.b.model()) == code) kol += e.b.kl();
    r.Rec.setKol(kol);
    r.Rec.setName(CleanStrExport(r.Rec.Name()).left(80));
    r.DopGr1.clear();
    r.DopGr2.clear();
  }
  for (TPriceRec& r : rows) {
    const QString v = Substitute(r.Rec.NN());
    if (v.isEmpty()) continue;
    for (const TPriceRec& other : rows)
      if (wholeText(other.Rec.NN()) == v && other.Rec.Kol() > 0) {
        r.DopGr1 = QStringLiteral("Пиво {3}");
        r.DopGr2 = v;
        break;
      }
  }
  std::vector<DataSetRow> out;
  out.reserve(rows.size());
  for (const TPriceRec& r : rows) {
    const QString name = TrimStrMode(r.Rec.Name(), 5);
    out.push_back({name, r.Rec.Kol(), r.Rec.Cen1(), r.Rec.NN(), r.Rec.Mip(), groupText(r.Rec.Gr()), 0, 0, r.DopGr1,
                   r.DopGr2, true});
  }
  WriteWholeFile(fs::joinPath(SelDir, PriceName + QStringLiteral(".zz")), dataSet(out, SelSh));
}

bool TAutoOst::RunAll() {
  const QDateTime start = sys::clock().now();
  log(QStringLiteral("Процесс запушен ") + stamp(start));
  bool ok = true;
  for (int i = 1; i <= 200; ++i) {
    const HandheldProfile p = LoadHandheldProfile(i);
    const QString text = p.FTPDir.trimmed();
    if (!p.AutoOst || RepresentativeName(i).isEmpty() || text.isEmpty()) continue;
    const QString F = QFileInfo(fs::resolveNoCase(text)).absoluteFilePath();
    if (!QFileInfo(F).isDir()) continue;
    const QString d1 = fs::joinPath(F, QStringLiteral("NewOst1")), d2 = fs::joinPath(F, QStringLiteral("NewOst2"));
    QDir().mkpath(d1);
    QDir().mkpath(d2);
    ClearFolder(d1);
    ClearFolder(d2);
    log(text + QStringLiteral(" учетный счет ") + QString::number(p.Sh));
    OstList& l = BuildOstList(p.Sh, p.SetGr);
    const double nac = StrToFloatDefDot(p.PriceNac, 0);
    if (nac > 0)
      for (TBzElem& e : l) e.b.setP_c(RoundDig(2, e.b.p_c() * (nac / 100 + 1)));
    RunPrice(d1, d2, l, p.Sh);
    for (size_t d = 0; d < 15; ++d)
      if (p.DopPrice[d] != QLatin1String("(нет)") && !p.NameDopPrice[d].isEmpty())
        RunDopPrice(d2, p.Sh, l, p.NameDopPrice[d],
                    fs::joinPath(globals().DirBase, QStringLiteral("Price/") + p.DopPrice[d] + QStringLiteral(".prc")));
    // A waiting archive is the transport's: it is left as it is.
    const QString paket = fs::joinPath(F, QStringLiteral("paket.zip"));
    const QString price = fs::joinPath(d1, QStringLiteral("price.zz"));
    QString error;
    if (!QFileInfo::exists(paket) && QFileInfo::exists(price) &&
        !proc::RunArchiver({QStringLiteral("a"), QStringLiteral("-tzip"), paket, price}, paket, &error, {}, kZipWaitMs)) {
      log(error);
      ok = false;
    }
    const QString dop = fs::joinPath(F, QStringLiteral("doppaket.zip"));
    if (hasOwnFiles(d2) && !QFileInfo::exists(dop) &&
        !proc::RunArchiver(proc::ZipFolderArgs(dop, d2), dop, &error, {}, kZipWaitMs)) {
      log(error);
      ok = false;
    }
  }
  const QDateTime end = sys::clock().now();
  log(QStringLiteral("Процесс завершен ") + stamp(end) + QStringLiteral(" (") + QString::number(start.secsTo(end)) +
      QStringLiteral(" сек.)"));
  return ok;
}

}  // namespace lmw::reps
