// The list loaders: one procedure, a match and a price rule per member.
#include <QString>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/text/StrUtils.h"
#include "common/StGCollect.h"
#include "docs/DocFill.h"
#include "docs/DocStandart.h"
#include "model/goods/BzElem.h"
#include "model/docs/NkElem.h"

namespace lmw {

namespace {

enum class ListKind { BarCode, Code, Ozon, Name8, Logistic };

// The goods number as the integer the code lists compare; nothing beyond 32
// bits, so such a line is reported as a shortage instead of stopping the job.
bool codeOf(double v, int64_t& out) {
  const double t = std::trunc(v);
  if (!(t >= std::numeric_limits<int32_t>::min() && t <= std::numeric_limits<int32_t>::max())) return false;
  out = static_cast<int64_t>(t);
  return true;
}

struct ListResult {
  double sum = 0;
  bool full = true;
};

// What a line and a batch are matched by, as bytes in `out`: empty for a
// line or batch that matches nothing. A text field is its stored bytes (the
// code page maps each byte to its own character, so equal bytes are equal
// texts); a code is its decimal digits. The list is far longer than an order
// and every batch's key is made, so no text is decoded for it.
void codeBytes(int64_t v, std::string& out) {
  char d[24];
  out.assign(d, size_t(std::to_chars(d, d + sizeof d, v).ptr - d));
}
void logisticBytes(const QString& name5, int64_t dr, int64_t pr, std::string& out) {
  if (name5.isEmpty()) return out.clear();
  out = (name5 + QChar(0x1F) + QString::number(dr) + QChar(0x1F) + QString::number(pr)).toStdString();
}

// The batch's key: the stored bytes themselves where the key is a text
// field, else made in `scratch`.
std::string_view batchKey(ListKind kind, const Baz& b, std::string& scratch) {
  switch (kind) {
    case ListKind::BarCode: return b.name6View();
    case ListKind::Name8: return b.name8View();
    case ListKind::Code:
    case ListKind::Ozon: {
      int64_t model = 0;
      if (codeOf(b.model(), model)) codeBytes(model, scratch);
      else scratch.clear();
      return scratch;
    }
    case ListKind::Logistic: logisticBytes(b.name5(), b.dat_r(), b.dt_pr(), scratch); return scratch;
  }
  scratch.clear();
  return scratch;
}

// A bit per hash of the lines' keys: most batches of a list are of no line,
// and the bit tells most of them so without a look into the map.
class KeyBits {
 public:
  void add(std::string_view k) {
    const size_t i = slot(k);
    bits_[i / 64] |= uint64_t(1) << (i % 64);
  }
  bool mayHave(std::string_view k) const {
    const size_t i = slot(k);
    return bits_[i / 64] >> (i % 64) & 1;
  }

 private:
  static constexpr int kBits = 1 << 14;
  // The key's bytes eight at a time, the last eight read whole (over the
  // eight before them where they meet): every batch of a list is asked,
  // and a copy of a tail of any length is a library call.
  static size_t slot(std::string_view k) {
    const size_t n = k.size();
    uint64_t h = n, w = 0;
    if (n >= 8) {
      for (size_t at = 0; at + 8 < n; at += 8) {
        std::memcpy(&w, k.data() + at, 8);
        h = (h ^ w) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
      }
      std::memcpy(&w, k.data() + n - 8, 8);
    } else {
      for (size_t i = 0; i < n; ++i) w |= uint64_t(static_cast<unsigned char>(k[i])) << (8 * i);
    }
    h = (h ^ w) * 0x9E3779B97F4A7C15ull;
    return size_t(h * 0xD6E8FEB86659FD93ull >> 50);
  }
  std::array<uint64_t, kBits / 64> bits_{};
};

void lineKey(ListKind kind, const Prihod_2& t, std::string& out) {
  switch (kind) {
    case ListKind::BarCode: out.assign(t.name6View()); return;
    case ListKind::Name8: out.assign(t.name8View()); return;
    case ListKind::Code:
    case ListKind::Ozon: {
      // An order line (the portal's, a marketplace's) names the goods by the
      // store's own code, and a store numbers its goods from 1001: any code
      // the goods list holds.
      int64_t code = 0;
      if (codeOf(t.nn(), code)) return codeBytes(code, out);
      return out.clear();
    }
    case ListKind::Logistic: return logisticBytes(t.name5(), t.dt_r(), t.dt_pr(), out);
  }
  out.clear();
}

ListResult setOfList(TDocStandart& d, ListKind kind, std::vector<TNkElem>& lines, QString& InfoSt, int32_t MinProc,
                     int32_t CodeKl, int32_t CodeSh, bool KeepPrices) {
  ListResult r;
  TStGCollect& g = d.StGBaza();
  if (lines.empty()) {
    g.SelRefresh();
    d.InfRefresh();
    return r;
  }
  auto append = [&InfoSt](const QString& s) { InfoSt = (InfoSt + s).left(255); };
  append(QStringLiteral(" [") + QString::number(lines.size()) + QLatin1Char('/') +
         QString::number(g.Count() + d.ListLeftOut) + QLatin1Char(']'));
  int selected = 0;
  // The goods list's batches by key, once per list: each line's batches in
  // list order without walking the whole list for every line. Only the keys
  // the lines ask for are kept: the list is far longer than an order.
  std::unordered_map<std::string, std::vector<int>> byKey;
  byKey.reserve(lines.size());
  std::string key, scratch;
  KeyBits bits;
  for (const TNkElem& l : lines) {
    lineKey(kind, l.tl, key);
    if (key.empty()) continue;
    byKey.try_emplace(key);
    bits.add(key);
  }
  for (int i = 0; i < g.Count(); ++i) {
    const std::string_view k = batchKey(kind, g.As<TBzElem>(i)->b, scratch);
    if (k.empty() || !bits.mayHave(k)) continue;
    key.assign(k);
    if (const auto it = byKey.find(key); it != byKey.end()) it->second.push_back(i);
  }
  const std::vector<int> none;
  auto matches = [&](const Prihod_2& t) -> const std::vector<int>& {
    lineKey(kind, t, key);
    if (key.empty()) return none;
    const auto it = byKey.find(key);
    return it == byKey.end() ? none : it->second;
  };
  // The shortages are written together at the end.
  const TDocStandart::ProtBatch prot(d);
  for (TNkElem& l : lines) {
    Prihod_2& t = l.tl;
    r.sum += t.czg() * t.kol();
    const std::vector<int>& at = matches(t);
    const double czg = t.czg();
    auto price = [&](TBzElem& e) {
      switch (kind) {
        case ListKind::BarCode:
        case ListKind::Name8: e.CenSel = czg; break;
        case ListKind::Code:
          e.CenSel = d.CodeCen == 107 ? e.b.snac2(7) : e.b.p_c();
          if (czg > 0 && !KeepPrices) e.CenSel = czg;
          break;
        case ListKind::Ozon: e.CenSel = czg > 0 ? czg : e.b.p_c(); break;
        case ListKind::Logistic: e.CenSel = 0; break;
      }
      if (e.KolSel != 0) ++selected;
      t.setCz(e.b.z_c());
      if (kind == ListKind::BarCode || kind == ListKind::Name8) t.setNn(e.b.model());
    };
    const double need = t.kol();
    double taken = DistributeLineAt(d, need, at, price);
    if (need - taken <= 0) continue;
    const bool withdraws = kind == ListKind::BarCode || kind == ListKind::Code || kind == ListKind::Name8;
    if (withdraws && MinProc > 0 && need != 0 && taken * 100 / need <= MinProc) {
      WithdrawLineAt(d, taken, at);
      taken = 0;
    }
    if (kind == ListKind::Ozon) r.full = false;
    const double shortage = need - taken;
    append(QLatin1Char(' ') + TrimStrMode(t.name(), 3) + QLatin1Char('(') + ShortageText(shortage) + QLatin1Char(')'));
    try {
      if (kind == ListKind::Logistic)
        d.AddProt(1, t.name(), 0, shortage, t.cz(), t.czg(), CodeKl, CodeSh);
      else
        d.AddProt(t.s(), t.name(), t.nn(), shortage, t.cz(), t.czg(), CodeKl, CodeSh);
    } catch (...) {
      // The difference log never stops an order job.
    }
  }
  append(QStringLiteral(" [") + QString::number(selected) + QLatin1Char(']'));
  g.SelRefresh();
  d.InfRefresh();
  return r;
}

}  // namespace

void LoadListForLines(TDocStandart& d, const std::vector<TNkElem>& lines, bool byCode) {
  const ListKind kind = byCode ? ListKind::Code : ListKind::BarCode;
  std::unordered_set<std::string> keys;
  keys.reserve(lines.size());
  KeyBits bits;
  std::string key, scratch;
  for (const TNkElem& l : lines) {
    lineKey(kind, l.tl, key);
    if (key.empty()) continue;
    bits.add(key);
    keys.insert(key);
  }
  d.ListKeep = [&](const Baz& b) {
    // Every card is asked: its bar code read in place, without the call.
    const std::string_view k = kind == ListKind::BarCode ? b.name6View() : batchKey(kind, b, scratch);
    if (k.empty() || !bits.mayHave(k)) return false;
    key.assign(k);
    return keys.count(key) != 0;
  };
  struct Drop {
    TDocStandart& d;
    ~Drop() { d.ListKeep = nullptr; }
  } drop{d};
  d.StGBazaSetData();
}

double SetOfListBarCode(TDocStandart& d, std::vector<TNkElem>& lines, QString& InfoSt, int32_t MinProc, int32_t CodeKl,
                        int32_t CodeSh) {
  return setOfList(d, ListKind::BarCode, lines, InfoSt, MinProc, CodeKl, CodeSh, false).sum;
}

double SetOfListCode(TDocStandart& d, std::vector<TNkElem>& lines, QString& InfoSt, int32_t MinProc, int32_t CodeKl,
                     int32_t CodeSh, bool KeepPrices) {
  return setOfList(d, ListKind::Code, lines, InfoSt, MinProc, CodeKl, CodeSh, KeepPrices).sum;
}

bool SetOfListCodeFromOzon(TDocStandart& d, std::vector<TNkElem>& lines, QString& InfoSt, int32_t CodeKl,
                           int32_t CodeSh) {
  return setOfList(d, ListKind::Ozon, lines, InfoSt, 0, CodeKl, CodeSh, false).full;
}

double SetOfListName8(TDocStandart& d, std::vector<TNkElem>& lines, QString& InfoSt, int32_t MinProc, int32_t CodeKl,
                      int32_t CodeSh) {
  return setOfList(d, ListKind::Name8, lines, InfoSt, MinProc, CodeKl, CodeSh, false).sum;
}

double SetOfListLogistic(TDocStandart& d, std::vector<TNkElem>& lines, QString& InfoSt, int32_t, int32_t CodeKl,
                         int32_t CodeSh) {
  return setOfList(d, ListKind::Logistic, lines, InfoSt, 0, CodeKl, CodeSh, false).sum;
}

}  // namespace lmw
