// The record writers of the transfer files: each writes whole lines into
// the files the run keeps open.
#include <QFile>
#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "base/text/CodePage.h"
#include "base/dates/DateTime.h"
#include "base/text/FixedChars.h"
#include "base/Dates.h"
#include "base/Globals.h"
#include "base/Rounding.h"
#include "base/text/StrUtils.h"
#include "base/money/Vat.h"
#include "base/text/SmallPoint.h"
#include "clients/KlientDir.h"
#include "clients/KlientLookups.h"
#include "exchange/files/accounting/ExpBuh.h"
#include "model/clients/KlientLookup.h"
#include "platform/fs/IoError.h"
#include "store/NamedLists.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsDocs.h"

namespace lmw::exchange {

namespace buhfmt {

namespace {
// k decimals of x, "." as the separator, padded with blanks to width.
QString fixedText(double x, int k, int width) {
  char buf[64];
  const auto r = FixedChars(buf, buf + sizeof buf, x, qMax(0, k));
  const int n = int(r.ptr - buf);
  if (r.ec != std::errc()) return QString::number(x, 'f', qMax(0, k)).rightJustified(width, QLatin1Char(' '));
  QString out;
  out.reserve(qMax(n, width));
  for (int i = n; i < width; ++i) out += QLatin1Char(' ');
  out += QLatin1String(buf, n);
  return out;
}
}  // namespace

QString Fixed(int k, double x) { return fixedText(RoundDig(k, x) + 0.0, k, 0); }  // + 0.0: no "-0"
QString Fixed4(int k, double x) { return fixedText(RoundDig(k, x) + 0.0, k, 4); }
QString Dec2(double x) { return fixedText(x, 2, 4); }
QString Dec4(double x) { return fixedText(x, 4, 6); }
// "dd.MM.yy" from the date alone: the date-time formatting would look the
// time zone up for every date.
QString Date(TDateTime t) {
  // A document's records ask for its date again and again.
  thread_local TDateTime lastT = -1e300;
  thread_local QString last;
  if (t == lastT && !last.isNull()) return last;
  const QDate d = toQDate(t);
  auto two = [](int v) { return QString::number(v % 100).rightJustified(2, QLatin1Char('0')); };
  last = two(d.day()) + QLatin1Char('.') + two(d.month()) + QLatin1Char('.') + two(d.year());
  lastT = t;
  return last;
}
TDateTime dateOf(int d, int m, int g) { return EncodeDateSafe(d, m, g); }
QString BangToBlank(const QString& s) {
  QString r = s.left(255);
  r.replace(QLatin1Char('!'), QLatin1Char(' '));
  return r;
}

}  // namespace buhfmt

using namespace buhfmt;

namespace {

const QString kBang = QStringLiteral("!!");
QString noQuotes(QString s) { return s.replace(QLatin1Char('"'), QLatin1Char(' ')); }
QString quoted(const QString& s) { return QLatin1Char('"') + noQuotes(s) + QLatin1Char('"'); }
QString unitOrPiece(const QString& u) { return u.isEmpty() ? QStringLiteral("шт.") : u; }
// The VAT of quantity x price, the product first kept as the store keeps a
// real.
double vatOf(double kol, double cen, double pnds) { return SumNDSInSum(false, StoreReal48(kol * cen), pnds); }

// A line of a goods list built straight as Windows-1251 bytes into one kept
// buffer: a period's goods lines run to millions, and a text per field cost
// many times the export's own reading and writing. The pieces give the same
// bytes as the text helpers above.
// n bytes from s to d: the pieces of a line are mostly a few bytes long,
// copied here by overlapping words instead of a call each.
inline void copyBytes(char* d, const char* s, size_t n) {
  if (n > 16) {
    std::memcpy(d, s, n);
  } else if (n >= 8) {
    uint64_t a, b;
    std::memcpy(&a, s, 8);
    std::memcpy(&b, s + n - 8, 8);
    std::memcpy(d, &a, 8);
    std::memcpy(d + n - 8, &b, 8);
  } else if (n >= 4) {
    uint32_t a, b;
    std::memcpy(&a, s, 4);
    std::memcpy(&b, s + n - 4, 4);
    std::memcpy(d, &a, 4);
    std::memcpy(d + n - 4, &b, 4);
  } else if (n > 0) {
    d[0] = s[0];
    d[n / 2] = s[n / 2];
    d[n - 1] = s[n - 1];
  }
}

class Bytes {
 public:
  void clear() { n_ = 0; }
  std::string_view view() const { return {s_.data(), n_}; }
  size_t size() const { return n_; }
  void cut(size_t n) { n_ = n; }
  // Room for k more bytes at the end.
  char* room(size_t k) {
    if (n_ + k > s_.size()) [[unlikely]]
      grow(k);
    return s_.data() + n_;
  }
  template <size_t N>
  Bytes& lit(const char (&v)[N]) {
    std::memcpy(room(N - 1), v, N - 1);
    n_ += N - 1;
    return *this;
  }
  [[gnu::always_inline]] Bytes& bytes(std::string_view v) {
    copyBytes(room(v.size()), v.data(), v.size());
    n_ += v.size();
    return *this;
  }
  Bytes& ch(char c) {
    *room(1) = c;
    ++n_;
    return *this;
  }
  Bytes& text(QStringView v) {
    cp::toCp1251(v, room(size_t(v.size())));
    n_ += size_t(v.size());
    return *this;
  }
  // The text with one byte put for another ('!' and '"' are single bytes of
  // the code page that no other character takes).
  Bytes& textWith(QStringView v, char from, char to) {
    const size_t at = n_;
    text(v);
    for (size_t i = at; i < n_; ++i)
      if (s_[i] == from) s_[i] = to;
    return *this;
  }
  Bytes& bangless(QStringView v) { return textWith(v.left(255), '!', ' '); }  // BangToBlank
  Bytes& quoted(QStringView v) { return ch('"').textWith(v, '"', ' ').ch('"'); }
  Bytes& num(qint64 v) {
    char* p = room(24);
    n_ = size_t(smallpoint::WholeInto(p, v) - s_.data());
    return *this;
  }
  // x with k decimals, padded with blanks to width (fixedText).
  Bytes& fixed(double x, int k, int width) {
    char* p = room(size_t(64 + qMax(0, width)));
    const auto r = FixedChars(p, p + 64, x, qMax(0, k));
    if (r.ec != std::errc()) return text(QString::number(x, 'f', qMax(0, k)).rightJustified(width, QLatin1Char(' ')));
    return padded(p, int(r.ptr - p), width);
  }
  // Fixed, Fixed4: x rounded to k decimals. Where double precision decides
  // the rounding the digits are the whole number of steps itself (below 2^32
  // the 6-byte result prints as exactly those digits); other values go
  // through the rounding and the general text.
  Bytes& rounded(int k, double x, int width = 0) {
    int64_t steps = 0;
    if (k >= 0 && k <= 15 && RoundDigitsSteps(k, x, steps) && steps < (int64_t(1) << 32)) {
      char* const p = room(size_t(40 + qMax(0, width)));
      char* const q = FixedStepsChars(p, static_cast<unsigned long long>(steps), k, x < 0 && steps > 0);
      return padded(p, int(q - p), width);
    }
    return fixed(RoundDig(k, x) + 0.0, k, width);
  }
  Bytes& dec2(double x) { return fixed(x, 2, 4); }
  // "dd.MM.yy" (Date).
  Bytes& date(TDateTime t) {
    // A document's records and lines ask for its date again and again.
    thread_local TDateTime lastT = -1e300;
    thread_local char last[8];
    if (t == lastT) return bytes(std::string_view(last, 8));
    const size_t at = n_;
    const QDate d = toQDate(t);
    const int parts[3] = {d.day(), d.month(), d.year()};
    for (int i = 0; i < 3; ++i) {
      const int v = parts[i];
      if (i) ch('.');
      if (v >= 0)
        ch(char('0' + v % 100 / 10)).ch(char('0' + v % 10));
      else
        text(QString::number(v % 100).rightJustified(2, QLatin1Char('0')));
    }
    if (n_ - at == 8) {  // "dd.MM.yy"
      std::memcpy(last, s_.data() + at, 8);
      lastT = t;
    }
    return *this;
  }

 private:
  [[gnu::noinline]] void grow(size_t k) { s_.resize(std::max(s_.size() * 2, n_ + k + 1024)); }
  // The len bytes written at p, moved right behind blanks up to width.
  Bytes& padded(char* p, int len, int width) {
    if (len < width) {
      std::memmove(p + (width - len), p, size_t(len));
      std::memset(p, ' ', size_t(width - len));
      len = width;
    }
    n_ = size_t(p + len - s_.data());
    return *this;
  }
  std::string s_;
  size_t n_ = 0;
};

// One builder for all lines of a run (the writers run on one thread), and a
// second for a line built beside the first.
Bytes& freshLine() {
  thread_local Bytes b;
  b.clear();
  return b;
}
Bytes& secondLine() {
  thread_local Bytes b;
  b.clear();
  return b;
}
Bytes& listHeadLine() {
  thread_local Bytes b;
  return b;
}

// A free text as a field of the ";"-separated layouts.
QString field(const QString& s) { return SeparatedFileText(s, QLatin1Char(';')); }

std::string bytesOf(QStringView v) {
  std::string r(size_t(v.size()), '\0');
  cp::toCp1251(v, r.data());
  return r;
}
std::string withByte(std::string s, char from, char to) {
  for (char& c : s)
    if (c == from) c = to;
  return s;
}

// Made once, whichever thread asks first (the documents of a run are made in
// parts at once).
std::string cp1251(const char16_t* t) { return cp::toCp1251(QString::fromUtf16(t)).toStdString(); }
const std::string& tagT() {
  static const std::string k = cp1251(u"Т");
  return k;
}
const std::string& pieceUnit() {
  static const std::string k = cp1251(u"шт.");
  return k;
}

// The texts the goods lines make of one stored short-string field, kept by
// the field's stored bytes: a period repeats the same goods names, units and
// countries over and over. A kept entry stays valid until the next lookup in
// the memo is trimmed.
template <class E>
class FieldMemo {
 public:
  // key: the field's stored bytes (the record's …View accessor).
  template <class Make>
  const E& get(std::string_view key, Make make) {
    const auto it = map_.find(key);
    if (it != map_.end()) return it->second;
    // The text as the record's accessor gives it.
    return map_.emplace(std::string(key), make(cp::fromCp1251(key.data(), qsizetype(key.size())))).first->second;
  }

  // Between documents: a memo grown too large starts afresh (the only way
  // its entries go; an entry added leaves the others where they are).
  void trim() {
    if (map_.size() >= kMaxEntries) map_.clear();
  }

 private:
  static constexpr size_t kMaxEntries = 1 << 16;
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view v) const { return std::hash<std::string_view>{}(v); }
  };
  std::unordered_map<std::string, E, Hash, std::equal_to<>> map_;
};

}  // namespace

struct TExpBuh7::NameForms {
  std::string block;   // TrimStrMode 5, BangToBlank
  std::string plain;   // TrimStrMode 3
  std::string quoted;  // TrimStrMode 3 in quotes, quotes inside blanked
  QString trim5;
};
struct TExpBuh7::UnitForms {
  std::string block;  // trimmed, BangToBlank
  std::string t2007;  // trimmed, "шт." when empty
  std::string t2008;  // the same quoted
};

// The memos of a run: goods texts by their stored bytes, the facets' texts,
// the head of a document's list lines.
struct TExpBuh7::Memos {
  FieldMemo<NameForms> name;
  FieldMemo<UnitForms> unit;
  FieldMemo<std::string> country, gtd, prim;
  std::array<std::string, 256> facets;
  std::array<bool, 256> facetMade{};
  // The texts of the current document's lines, by line, for its second pass.
  struct LineRefs {
    const NameForms* name;
    const UnitForms* unit;
    const std::string* prim;
  };
  std::vector<LineRefs> refs;

  void startDocument() {
    for (auto* m : {&country, &gtd, &prim}) m->trim();
    name.trim();
    unit.trim();
    refs.clear();
  }

  const NameForms& nameOf(const Prihod_2& t) {
    return name.get(t.nameView(), [](const QString& s) {
      const QString t5 = TrimStrMode(s, 5), t3 = TrimStrMode(s, 3);
      return NameForms{withByte(bytesOf(QStringView(t5).left(255)), '!', ' '), bytesOf(field(t3)),
                       '"' + withByte(bytesOf(t3), '"', ' ') + '"', t5};
    });
  }
  const UnitForms& unitOf(const Prihod_2& t) {
    return unit.get(t.name7View(), [](const QString& s) {
      const QString u = s.trimmed();
      if (u.isEmpty()) return UnitForms{std::string(), pieceUnit(), '"' + pieceUnit() + '"'};
      return UnitForms{withByte(bytesOf(QStringView(u).left(255)), '!', ' '), bytesOf(field(u)),
                       '"' + withByte(bytesOf(u), '"', ' ') + '"'};
    });
  }
  static std::string bangless(const QString& s) { return withByte(bytesOf(QStringView(s).left(255)), '!', ' '); }
  const std::string& countryOf(const Prihod_2& t) { return country.get(t.name3View(), bangless); }
  const std::string& gtdOf(const Prihod_2& t) { return gtd.get(t.name4View(), bangless); }
  const std::string& primOf(const Prihod_2& t) {
    return prim.get(t.primView(), [](const QString& s) { return bytesOf(field(s.trimmed())); });
  }
  // The facet's name, tax number and address, each ended by ';'.
  const std::string& facetOf(int sg) {
    if (!facetMade[size_t(sg)]) {
      std::string& f = facets[size_t(sg)];
      if (sg >= 1 && sg <= 200) {
        const NamedLists& nl = namedLists();
        f = bytesOf(field(nl.FacetNames[size_t(sg - 1)].Name())) + ';' +
            bytesOf(field(nl.FacetINN[size_t(sg - 1)].StINN())) + ';' +
            bytesOf(field(nl.FacetINN[size_t(sg - 1)].StAdres())) + ';';
      } else {
        f = ";;;";
      }
      facetMade[size_t(sg)] = true;
    }
    return facets[size_t(sg)];
  }
};

void TExpBuh7::startDocument() { memos().startDocument(); }

TExpBuh7::Memos& TExpBuh7::memos() {
  if (!memo_) memo_ = std::make_shared<Memos>();
  return *memo_;
}

namespace {

// The block layouts' goods line: name, six amounts, country and customs
// number, "!!" between them.
void amountsBytes(Bytes& b, double kol, double cen, double sum, double nds, double nsp, double pnds) {
  for (double v : {kol, cen, sum, nds, nsp, pnds}) b.lit("!!").dec2(v);
}
void goodsBytes(Bytes& b, QStringView name, QStringView country, double kol, double cen, double sum, double nds,
                double nsp, double pnds, QStringView gtd) {
  b.bangless(name);
  amountsBytes(b, kol, cen, sum, nds, nsp, pnds);
  b.lit("!!").bangless(country).lit("!!").bangless(gtd);
}

}  // namespace

const TExpBuh7::KlValues& TExpBuh7::kl(int32_t code) {
  // A document asks for its client many times over.
  if (lastKl_ && lastKlCode_ == code) return *lastKl_;
  auto it = klCache_.find(code);
  if (it != klCache_.end()) {
    lastKlCode_ = code;
    return *(lastKl_ = &it->second);
  }
  // A card the run read at once gives what the lookups would read again.
  Pk card;
  const Pk* held = heldCard(code);
  if (held)
    card = *held;
  else
    AttrKS(code, card);
  KlValues v{NameKl(code, false),
             held ? card.inn().trimmed() : InnKS(code),
             held ? card.kpp() : KppKS2(code),
             held ? card.adress() : KlientDir().AdresKS(code),
             card.UID().trimmed(),
             card.FullName().trimmed(),
             card.name()};
  lastKlCode_ = code;
  return *(lastKl_ = &klCache_.emplace(code, std::move(v)).first->second);
}

QString TExpBuh7::SelectCodeKl(int32_t Code) const {
  if (opt.UniverCode) {
    const QString uid = const_cast<TExpBuh7*>(this)->kl(Code).uid;
    if (!uid.isEmpty()) return uid;
  }
  return QString::number(Code);
}

QString TExpBuh7::suffix() const {
  const QString t = opt.DopSt.trimmed();
  return t.isEmpty() ? QString() : QLatin1Char('-') + t;
}

QString TExpBuh7::num2007(int m, int32_t n) const { return globals().BaseName + n2(m) + QLatin1Char('-') + n2(n); }

void TExpBuh7::noFile(BuhFile f) { throw fs::IoError(QStringLiteral("Запись файла"), BuhFileName(f), 0); }

void TExpBuh7::line(BuhFile f, const QString& text) {
  const QByteArray b = cp::toCp1251(text);
  lineBytes(f, std::string_view(b.constData(), size_t(b.size())));
}

// ---- block layouts ----

namespace {
// The block layouts' header: name, date, number, tax numbers, address and
// the optional invoice-factura number and note, "!!" between them.
void headerBytes(Bytes& b, const TBuhOptions& o, const QString& Name, TDateTime Dt, int32_t Nom, const QString& INN,
                 const QString& KPP, const QString& Adres, int32_t RealNom, int32_t NomSF, const QString& Prim) {
  b.bangless(Name).lit("!!");
  const size_t at = b.size();
  b.date(Dt).lit("!!");
  if (o.MainN) {
    b.num(RealNom);
  } else {
    char day[8];  // the date's first five characters
    const size_t n = std::min<size_t>(5, b.size() - 2 - at);
    std::memcpy(day, b.view().data() + at, n);
    b.num(Nom).ch('-').bytes(std::string_view(day, n));
  }
  b.lit("!!").bangless(INN).lit("!!").bangless(KPP).lit("!!").bangless(Adres);
  if (o.NomSF) b.lit("!!").num(NomSF);
  if (o.Prim) b.lit("!!").bangless(Prim.trimmed());
}
const std::string& headOpen() {
  static const std::string k = cp1251(u"ШАПКА");
  return k;
}
const std::string& headClose() {
  static const std::string k = cp1251(u"ТАБЛИЧНАЯ ЧАСТЬ");
  return k;
}
// SelectCodeKl's text.
void codeKl(Bytes& b, TExpBuh7& e, int32_t Code) {
  if (e.opt.UniverCode) {
    const QString& uid = e.kl(Code).uid;
    if (!uid.isEmpty()) {
      b.text(uid);
      return;
    }
  }
  b.num(Code);
}
}  // namespace

void TExpBuh7::GenZag(const QString& Name, TDateTime Dt, int32_t Nom, const QString& INN, const QString& KPP,
                      const QString& Adres, int32_t RealNom, int32_t NomSF, const QString& Prim) {
  Bytes& b = freshLine();
  headerBytes(b, opt, Name, Dt, Nom, INN, KPP, Adres, RealNom, NomSF, Prim);
  lineBytes(fTrans, headOpen());
  lineBytes(fTrans, b.view());
  lineBytes(fTrans, headClose());
}

void TExpBuh7::GenZag2014(const QString& Name, TDateTime Dt, int32_t Nom, const QString& INN, const QString& KPP,
                          const QString& Adres, int32_t RealNom, int32_t NomSF, const QString& Prim, int32_t KlCode) {
  Bytes& b = freshLine();
  headerBytes(b, opt, Name, Dt, Nom, INN, KPP, Adres, RealNom, NomSF, Prim);
  b.lit("!!");
  codeKl(b, *this, KlCode);
  lineBytes(f2014, headOpen());
  lineBytes(f2014, b.view());
  lineBytes(f2014, headClose());
}

void TExpBuh7::GenZag2016(const QString& Name, TDateTime Dt, int32_t Nom, QString INN, QString KPP,
                          const QString& Adres, int32_t RealNom, int32_t NomSF, const QString& Prim, int32_t Kod,
                          int32_t DopNom) {
  if (globals().ConfigCode == QStringLiteral("Varnet")) {
    INN = INN.trimmed();
    KPP = KPP.trimmed();
    const bool digits = IsAllDigits(INN) && IsAllDigits(KPP);
    const bool ok = digits && ((INN.size() == 10 && KPP.size() == 9) || (INN.size() == 12 && KPP.isEmpty()));
    if (!ok && innListLive_) ListProtINN.insert(n2(Kod));
  }
  Bytes& b = freshLine();
  headerBytes(b, opt, Name, Dt, Nom, INN, KPP, Adres, RealNom, NomSF, Prim);
  if (DopNom > 0 && opt.UseKSF) b.lit("!!").text(u"КСФ").lit("!!").num(opt.FindSF ? GetInfoSF(DopNom) : DopNom);
  lineBytes(f2016, headOpen());
  lineBytes(f2016, b.view());
  lineBytes(f2016, headClose());
}

void TExpBuh7::GenStr(const QString& name, const QString& country, double kol, double cen, double sum, double nds,
                      double nsp, double pnds, const QString& gtd) {
  Bytes& b = freshLine();
  goodsBytes(b, TrimStrMode(name, 5), country, kol, cen, sum, nds, nsp, pnds, gtd);
  lineBytes(fTrans, b.view());
}

void TExpBuh7::goodsLines(const Prihod_2& t, double kol, double cen, double sum, double nds, double pnds,
                          int32_t code) {
  // One line for the three block layouts; the newest adds the code and the
  // unit and may carry the goods' export name instead.
  Memos& m = memos();
  const NameForms& name = m.nameOf(t);
  const std::string &country = m.countryOf(t), &gtd = m.gtdOf(t);
  const UnitForms& unit = m.unitOf(t);
  m.refs.push_back({&name, &unit, &m.primOf(t)});
  Bytes& b = freshLine();
  b.bytes(name.block);
  amountsBytes(b, kol, cen, sum, nds, 0, pnds);
  b.lit("!!").bytes(country).lit("!!").bytes(gtd);
  lineBytes(fTrans, b.view());
  const size_t common = b.size();
  QString other;
  if (opt.ReplaceName) {
    const QString r = GetReplaceName(code);
    if (!r.trimmed().isEmpty()) other = TrimStrMode(r, 5);
  }
  if (other.isNull() || other == name.trim5) {
    b.lit("!!").num(code).lit("!!").bytes(unit.block);
    lineBytes(f2016, b.view());
    b.cut(common);
    lineBytes(f2014, b.view());
  } else {
    lineBytes(f2014, b.view());
    Bytes& o = secondLine();
    o.bangless(other);
    amountsBytes(o, kol, cen, sum, nds, 0, pnds);
    o.lit("!!").bytes(country).lit("!!").bytes(gtd);
    o.lit("!!").num(code).lit("!!").bytes(unit.block);
    lineBytes(f2016, o.view());
  }
}

void TExpBuh7::GenStr2006(const QString& tag, int32_t code, TDateTime dt, int32_t nom, int32_t i1, int32_t i2,
                          const std::array<double, 7>& sums) {
  const KlValues& card = kl(code);
  Bytes& b = freshLine();
  b.text(tag).ch(';');
  codeKl(b, *this, code);
  b.ch(';').num(nom).ch('/').num(toQDate(dt).month()).ch(';').num(i1).ch(';').num(i2).ch(';').date(dt);
  for (double s : sums) b.ch(';').fixed(std::fabs(s), 4, 6);  // Dec4
  b.ch(';').text(field(card.fullName.isEmpty() ? card.cardName.left(100).trimmed() : card.fullName));
  b.ch(';').text(field(card.inn.trimmed())).ch(';').text(field(card.kpp.trimmed()));
  b.ch(';').text(field(card.cardName.trimmed()));
  lineBytes(f2006, b.view());
}

// ---- tagged layouts ----

namespace {
// The fields each followed by ";"; a name never splits the line.
QString semi(const QStringList& f) { return FieldsEachEnded(f, QLatin1Char(';')); }
}  // namespace

void TExpBuh7::GenZag2007P(const Prihod_1& Rec, bool FlagReturn2) {
  const TDateTime D = dateOf(Rec.d(), Rec.m(), Rec.g());
  const QString code = SelectCodeKl(Rec.k_p()), name = kl(Rec.k_p()).name;
  QString rec;
  if (!FlagReturn2) {
    const TDateTime sf = Rec.sf_time() == 0 ? D : Rec.sf_time();
    rec = semi({QStringLiteral("ПТ"), Date(D), num2007(Rec.m(), Rec.n()), code, name, n2(Rec.dop_sf_n()), Date(sf)});
  } else {
    rec = semi({QStringLiteral("РТ"), Date(D), num2007(Rec.m(), Rec.n()) + suffix(), code, name, n2(Rec.dop_sf_n())});
  }
  line(f2007, rec);
  line(f2013, rec);
}

void TExpBuh7::GenZag2007R(const Naklad_1& Rec, bool FlagReturn, bool FlagReturn2) {
  // The fields after the tag: date, number, client's code and name, the
  // invoice-factura number.
  const TDateTime D = dateOf(Rec.d(), Rec.m(), Rec.g());
  auto record = [&](Bytes& b, const char16_t* tag, bool withSuffix) {
    b.text(tag).ch(';').date(D).ch(';').text(globals().BaseName).num(Rec.m()).ch('-').num(Rec.n());
    if (withSuffix) b.text(suffix());
    b.ch(';');
    codeKl(b, *this, Rec.kod());
    b.ch(';').text(field(kl(Rec.kod()).name)).ch(';').num(Rec.dop_sf_n()).ch(';');
  };
  if (FlagReturn) {
    Bytes& rtv = freshLine();
    record(rtv, u"РТВ", false);
    if (Rec.dop_na() >= 1 && opt.UseKSF) {
      const int32_t na = opt.FindSF ? GetInfoSF(Rec.dop_na()) : Rec.dop_na();
      Bytes& ksf = secondLine();
      record(ksf, u"КСФ", false);
      ksf.num(na).ch(';');
      lineBytes(f2007, ksf.view());
    } else {
      lineBytes(f2007, rtv.view());
    }
    lineBytes(f2013, rtv.view());
  }
  if (FlagReturn2) {
    // The date ends the record without a separator after it.
    Bytes& pt = freshLine();
    record(pt, u"ПТ", true);
    pt.date(D);
    lineBytes(f2007, pt.view());
    lineBytes(f2013, pt.view());
  }
  if (!FlagReturn && !FlagReturn2) {
    Bytes& rt = freshLine();
    record(rt, u"РТ", false);
    lineBytes(f2007, rt.view());
    lineBytes(f2013, rt.view());
  }
}

void TExpBuh7::GenZag2007V(const Vdok_1& Rec, int Code) {
  const QString D = Date(dateOf(Rec.d(), Rec.m(), Rec.g()));
  const QString num = QLatin1Char('V') + n2(Rec.m()) + QLatin1Char('-') + n2(Rec.n());
  const int32_t sh = Code == 1 ? Rec.hi() : Rec.hp();
  line(f2007, semi({Code == 1 ? QStringLiteral("ВПТ") : QStringLiteral("ВРТ"), D, num, n2(sh), kl(sh).name}));
}

void TExpBuh7::GenZag2007W(const Work_1& Rec) {
  const QString D = Date(dateOf(Rec.d(), Rec.m(), Rec.g()));
  const QString num = QLatin1Char('W') + n2(Rec.m()) + QLatin1Char('-') + n2(Rec.n());
  line(f2007, semi({QStringLiteral("ПСА"), D, num, n2(Rec.hi()), kl(Rec.hi()).name, n2(Rec.hp()),
                    kl(Rec.hp()).name}));
}

// The number texts of a tagged goods record, each kept as a piece of one
// buffer: the tagged and the quoted layouts and the lines list share them.
struct TExpBuh7::GoodsNumbers {
  Bytes& b;
  std::string_view code, kol, cen, pnds, vat;
  GoodsNumbers(Bytes& buf, double c, double k, double p, double nds) : b(buf) {
    const int dk = globals().DigitsKol, dc = globals().DigCen;
    b.clear();
    size_t at[6];
    at[0] = 0;
    b.rounded(0, c);
    at[1] = b.size();
    b.rounded(dk, k, 4);
    at[2] = b.size();
    b.rounded(dc, p);
    at[3] = b.size();
    b.rounded(0, nds);
    at[4] = b.size();
    b.rounded(dc, vatOf(k, p, nds));
    at[5] = b.size();
    const std::string_view v = b.view();
    std::string_view* out[5] = {&code, &kol, &cen, &pnds, &vat};
    for (int i = 0; i < 5; ++i) *out[i] = v.substr(at[i], at[i + 1] - at[i]);
  }
};
namespace {
Bytes& numbersLine() {
  thread_local Bytes b;
  return b;
}
Bytes& numbersLine2() {
  thread_local Bytes b;
  return b;
}
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
}  // namespace

void TExpBuh7::tagged2007(const Prihod_2& t, const NameForms& name, const UnitForms& unit, const std::string& prim,
                          const GoodsNumbers& v, bool with2013) {
  Bytes& b = freshLine();
  b.bytes(tagT()).ch(';').bytes(v.code).ch(';').bytes(name.plain).ch(';').bytes(unit.t2007).ch(';');
  b.bytes(v.kol).ch(';').bytes(v.cen).ch(';').bytes(v.pnds).ch(';').bytes(v.vat).ch(';');
  const size_t head = b.size();
  b.bytes(prim).ch(';');
  lineBytes(f2007, b.view());
  if (!with2013) return;
  b.cut(head);
  const int sg = t.sub_gr();
  b.num(sg).ch(';').bytes(memos().facetOf(sg));
  lineBytes(f2013, b.view());
}

void TExpBuh7::GenStrT2007(const Prihod_2& t, double code, double kol, double cen, double pnds) {
  Memos& m = memos();
  // The 2013 layout keeps no transfer or act header: their goods there
  // would be read as more lines of the document before them.
  tagged2007(t, m.nameOf(t), m.unitOf(t), m.primOf(t), GoodsNumbers(numbersLine(), code, kol, cen, pnds), false);
}

void TExpBuh7::goodsRecords(const Prihod_2& t, size_t line, double code, double kol2007, double kol, double cen,
                            double pnds, BuhFile list, std::string_view listHead) {
  const Memos::LineRefs& r = memos().refs.at(line);
  const NameForms& name = *r.name;
  const UnitForms& unit = *r.unit;
  const GoodsNumbers n7(numbersLine(), code, kol2007, cen, pnds);
  tagged2007(t, name, unit, *r.prim, n7, true);
  // The quoted layout and the list take the quantity as stored.
  const bool same = sameBits(kol2007, kol);
  const GoodsNumbers n8 = same ? n7 : GoodsNumbers(numbersLine2(), code, kol, cen, pnds);
  Bytes& b = freshLine();
  b.ch('"').bytes(tagT()).lit("\",").bytes(n8.code).ch(',').bytes(name.quoted).ch(',').bytes(unit.t2008).ch(',');
  b.bytes(n8.kol).ch(',').bytes(n8.cen).ch(',').bytes(n8.pnds).ch(',').bytes(n8.vat).ch(',');
  lineBytes(f2008, b.view());
  b.clear();
  b.bytes(listHead).bytes(n8.code).lit("@@@").bytes(n8.kol).lit("@@@").rounded(globals().DigCen, kol * cen);
  b.lit("@@@").bytes(n8.pnds);
  lineBytes(list, b.view());
}

void TExpBuh7::GenStrTW2007(const QString& name, const QString& unit, double code, double kol, double cen,
                            double pnds) {
  const int dk = globals().DigitsKol, dc = globals().DigCen;
  line(f2007, semi({QStringLiteral("ГП"), Fixed(0, code), name, unitOrPiece(unit), Fixed4(dk, kol), Fixed(dc, cen),
                    Fixed(0, pnds), Fixed(dc, vatOf(kol, cen, pnds))}));
}

// ---- quoted layout ----

namespace {
QString comma(const QStringList& f) { return f.join(QLatin1Char(',')) + QLatin1Char(','); }
}  // namespace

void TExpBuh7::GenZag2008P(const Prihod_1& Rec) {
  const TDateTime D = dateOf(Rec.d(), Rec.m(), Rec.g());
  const TDateTime sf = Rec.sf_time() == 0 ? D : Rec.sf_time();
  line(f2008, comma({quoted(QStringLiteral("ПТ")), Date(D), quoted(n2(Rec.m()) + QLatin1Char('-') + n2(Rec.n())),
                     SelectCodeKl(Rec.k_p()), quoted(kl(Rec.k_p()).name), n2(Rec.dop_sf_n()), Date(sf)}));
}

void TExpBuh7::GenZag2008R(const Naklad_1& Rec) {
  const TDateTime D = dateOf(Rec.d(), Rec.m(), Rec.g());
  Bytes& b = freshLine();
  b.ch('"').text(u"РТ").lit("\",").date(D).lit(",\"").num(Rec.m()).ch('-').num(Rec.n()).lit("\",");
  codeKl(b, *this, Rec.kod());
  b.ch(',').quoted(kl(Rec.kod()).name).ch(',').num(Rec.dop_sf_n()).ch(',');
  lineBytes(f2008, b.view());
}

// ---- lines lists ----

// The opening of a document's list lines: date, month and number, client.
std::string_view TExpBuh7::listHead(int d, int m, int g, int32_t n, int32_t kl) {
  Bytes& b = listHeadLine();
  b.clear();
  b.date(dateOf(d, m, g)).lit("@@@").num(m).ch('-').num(n).lit("@@@").num(kl).lit("@@@");
  return b.view();
}

}  // namespace lmw::exchange
