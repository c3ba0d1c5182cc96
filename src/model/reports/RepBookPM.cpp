#include "model/reports/RepBookPM.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/text/CodePage.h"

#include "base/Dates.h"
#include "base/text/StrUtils.h"
#include "base/money/Vat.h"
#include "store/records/RecordsDocs.h"
#include "store/records/RecordsMoney.h"

namespace lmw {

namespace {

bool keepInMera(QChar c) {
  const char16_t u = c.unicode();
  return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= 0x0410 && u <= 0x044F) ||
         QStringView(u"\" (),-./").contains(c);
}

double net(double x, double nds) { return SumWithoutNDS(false, x, nds); }
double vat(double x, double nds) { return SumNDSInSum(false, x, nds); }
// Every column is kept as the 6-byte field holds it before a later column
// uses it, so the book adds up as the stored sums do.
double mul(double a, double b) { return R48(static_cast<long double>(a) * b); }
double add(double a, double b) { return R48(static_cast<long double>(a) + b); }
double sub(double a, double b) { return R48(static_cast<long double>(a) - b); }

}  // namespace

QString CleanMera(const QString& s) {
  QString r = s;
  for (QChar& c : r)
    if (!keepInMera(c)) c = QLatin1Char(' ');
  return r;
}

TRepBookPMText TRepBookPMText::Of(const Prihod_2& T) { return {T.name().left(50), CleanMera(T.name7().left(10))}; }

namespace {
// Where the line keeps the two texts: a length byte, then the bytes.
constexpr int kNameAt = 640, kNameMax = 120, kMeraAt = 561, kMeraMax = 10;
constexpr int kNameTaken = 50;  // of the name, a row takes the first 50
constexpr int kCodeAt = 242, kCodeSize = 6;  // the goods code's bytes

struct KeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
}  // namespace

struct TRepBookPMTexts::Seen {
  std::unordered_map<std::string, TRepBookPMText, KeyHash, std::equal_to<>> texts;  // nodes stay where they are
  // Before the map, a table of the keys last seen by their goods code's
  // bytes: a line of the same goods mostly has the same texts, and its key
  // is found here in one place.
  static constexpr int kSlotBits = 12;
  struct Slot {
    uint8_t len = 0;
    char key[2 + kNameTaken + kMeraMax];
    const TRepBookPMText* text = nullptr;
  };
  std::vector<Slot> recent = std::vector<Slot>(size_t(1) << kSlotBits);
  // One text for each unit, shared by the names that have it.
  std::unordered_map<std::string, QString> units;
};

TRepBookPMTexts::TRepBookPMTexts() : seen_(std::make_unique<Seen>()) {}
TRepBookPMTexts::~TRepBookPMTexts() = default;

const TRepBookPMText& TRepBookPMTexts::of(const Prihod_2& T) {
  // The key: the taken bytes of the name, then those of the unit, each after
  // its length (only these bytes make the texts).
  const unsigned char* b = T.data();
  const int nameLen = std::min<int>(std::min<int>(b[kNameAt], kNameMax), kNameTaken);
  const int meraLen = std::min<int>(b[kMeraAt], kMeraMax);
  char key[2 + kNameTaken + kMeraMax];
  key[0] = char(nameLen);
  std::memcpy(key + 1, b + kNameAt + 1, size_t(nameLen));
  key[1 + nameLen] = char(meraLen);
  std::memcpy(key + 2 + nameLen, b + kMeraAt + 1, size_t(meraLen));
  const std::string_view k(key, size_t(2 + nameLen + meraLen));
  Seen& s = *seen_;
  uint64_t code = 0;
  std::memcpy(&code, b + kCodeAt, kCodeSize);
  Seen::Slot& slot = s.recent[size_t(((code ^ k.size()) * 0x9E3779B97F4A7C15ull) >> (64 - Seen::kSlotBits))];
  if (slot.text && slot.len == k.size() && std::memcmp(slot.key, key, k.size()) == 0) return *slot.text;
  auto it = s.texts.find(k);
  if (it == s.texts.end()) {
    TRepBookPMText t;
    t.Name = cp::fromCp1251(key + 1, nameLen);
    auto [unit, added] = s.units.try_emplace(std::string(key + 2 + nameLen, size_t(meraLen)));
    if (added) unit->second = CleanMera(cp::fromCp1251(key + 2 + nameLen, meraLen));
    t.Mera = unit->second;
    it = s.texts.emplace(std::string(k), std::move(t)).first;
  }
  slot.len = uint8_t(k.size());
  std::memcpy(slot.key, key, k.size());
  slot.text = &it->second;
  return it->second;
}

TRepBookPMDoc TRepBookPMDoc::Of(const Naklad_1& Z) { return {EncodeDateSafe(Z.d(), Z.m(), Z.g()), Z.n(), Z.ptime()}; }
TRepBookPMDoc TRepBookPMDoc::Of(const Prihod_1& Z) { return {EncodeDateSafe(Z.d(), Z.m(), Z.g()), Z.n(), 0}; }

TRepBookPM TRepBookPM::Head(const TRepBookPMDoc& Z, const TRepBookPMText& text) {
  // The texts copied in as the row is made: an assignment after is a call
  // each, and the read makes a row a line.
  return TRepBookPM{.k2 = Z.Day, .k3 = Z.N, .Name = text.Name, .Mera = text.Mera, .k = {}};
}

void TRepBookPM::PurchaseColumns(double cost, double kol) {
  k[6] = R48(cost);
  k[7] = kol;
  k[8] = mul(k[6], k[7]);
  k[9] = kol;
  k[10] = mul(k[6], k[9]);
}

void TRepBookPM::SaleColumns(const Prihod_2& T) {
  const double nds = T.pnds();
  k[11] = net(T.czg(), nds);
  k[12] = vat(T.czg(), nds);
  k[13] = 0;
  k[14] = add(add(k[11], k[12]), k[13]);
  k[15] = T.kol();
  k[16] = mul(k[11], k[15]);
  k[17] = mul(k[12], k[15]);
  k[18] = add(k[16], k[17]);
  k[19] = mul(k[13], k[15]);
  k[20] = add(k[18], k[19]);
  k[21] = sub(k[16], k[10]);
}

TRepBookPM TRepBookPM::CreateP(const TRepBookPMDoc& Z, const Prihod_2& T, const TRepBookPMText& text) {
  TRepBookPM r = Head(Z, text);
  r.PurchaseColumns(net(T.cz(), T.pnds()), T.kol());
  return r;
}

TRepBookPM TRepBookPM::CreatePBuh(const TRepBookPMDoc& Z, const Prihod_2& T, const TRepBookPMText& text) {
  TRepBookPM r = Head(Z, text);
  r.PurchaseColumns(T.cbut(), T.kol());
  return r;
}

TRepBookPMSums::TRepBookPMSums() : slots_(size_t(1) << 11) {}

TRepBookPM TRepBookPM::CreateR(const TRepBookPMDoc& Z, const Prihod_2& T, const TRepBookPMText& text,
                               TRepBookPMSums* seen) {
  TRepBookPM r = Head(Z, text);
  TRepBookPMSums::Slot* slot = nullptr;
  if (seen) {
    // The four fields' stored bytes: equal bytes are equal figures.
    static_assert(Prihod_2::czgAt == Prihod_2::czAt + 6);
    unsigned char in[24];
    const unsigned char* b = T.data();
    std::memcpy(in, b + Prihod_2::kolAt, 6);
    std::memcpy(in + 6, b + Prihod_2::czAt, 12);
    std::memcpy(in + 18, b + Prihod_2::pndsAt, 6);
    uint64_t h = 0;
    for (int at = 0; at < 24; at += 8) {
      uint64_t bits;
      std::memcpy(&bits, in + at, sizeof bits);
      h = (h ^ bits) * 0x9E3779B97F4A7C15ull;
    }
    slot = &seen->slots_[size_t(h >> (64 - 11))];
    if (slot->used && std::memcmp(slot->in, in, sizeof in) == 0) {
      r.k = slot->k;
      return r;
    }
    std::memcpy(slot->in, in, sizeof in);
    slot->used = false;  // until the columns are made
  }
  r.k[9] = T.kol();
  r.k[10] = mul(r.k[9], net(T.cz(), T.pnds()));
  r.SaleColumns(T);
  if (slot) {
    slot->k = r.k;
    slot->used = true;
  }
  return r;
}

TRepBookPM TRepBookPM::CreateR2(const TRepBookPMDoc& Z, const Prihod_2& T, const TRepBookPMText& text,
                                TRepBookPMSums* seen) {
  TRepBookPM r = CreateR(Z, T, text, seen);
  r.k2 = Z.PayDay;
  return r;
}

TRepBookPM TRepBookPM::CreateRBuh(const TRepBookPMDoc& Z, const Prihod_2& T, const TRepBookPMText& text) {
  TRepBookPM r = Head(Z, text);
  r.PurchaseColumns(T.cbut(), T.kol());
  r.SaleColumns(T);
  return r;
}

TRepBookPM TRepBookPM::CreateP(const Prihod_1& Z, const Prihod_2& T) {
  return CreateP(TRepBookPMDoc::Of(Z), T, TRepBookPMText::Of(T));
}
TRepBookPM TRepBookPM::CreatePBuh(const Naklad_1& Z, const Prihod_2& T) {
  return CreatePBuh(TRepBookPMDoc::Of(Z), T, TRepBookPMText::Of(T));
}
TRepBookPM TRepBookPM::CreateR(const Naklad_1& Z, const Prihod_2& T) {
  return CreateR(TRepBookPMDoc::Of(Z), T, TRepBookPMText::Of(T));
}
TRepBookPM TRepBookPM::CreateR2(const Naklad_1& Z, const Prihod_2& T) {
  return CreateR2(TRepBookPMDoc::Of(Z), T, TRepBookPMText::Of(T));
}
TRepBookPM TRepBookPM::CreateRBuh(const Naklad_1& Z, const Prihod_2& T) {
  return CreateRBuh(TRepBookPMDoc::Of(Z), T, TRepBookPMText::Of(T));
}

TRepBookMoneyPM TRepBookMoneyPM::Create(const TAccountRec& Rec) {
  TRepBookMoneyPM r;
  r.k2 = EncodeDateSafe(Rec.d(), Rec.m(), Rec.g());
  r.k2a = Rec.DNom();
  const QString comment = Rec.Coment().left(kInfo);
  // A party code up to 100 is an accounting account of the firm: money it
  // receives is income, money it pays out an expense (a transfer between two
  // accounts ends as an expense).
  if (Rec.KodP() <= 100) {
    r.Info = TrimCtl(Rec.Coment()).isEmpty() ? QStringLiteral("Продажа товаров оптом") : comment;
    r.k4 = Rec.Sum();
    r.k6 = 0;
  }
  if (Rec.KodI() <= 100) {
    r.Info = comment;
    r.k4 = 0;
    r.k6 = Rec.Sum();
  }
  r.Info = (r.Info + QString(50, QLatin1Char(' '))).left(kInfo);
  return r;
}

}  // namespace lmw
