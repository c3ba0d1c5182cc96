#include "exchange/salesforce/kub/KubRefList.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <type_traits>

#include "base/ByteOrder.h"
#include "base/text/CodePage.h"

namespace lmw::sfa {

QString KubRefRow::text() const { return cp::fromCp1251(bytes.data(), qsizetype(bytes.size())); }

QString KubRefRow::field(int i) const {
  size_t from = 0;
  for (; i > 0; --i) {
    const size_t end = bytes.find('^', from);
    if (end == std::string_view::npos) return QString();
    from = end + 1;
  }
  const size_t end = std::min(bytes.find('^', from), bytes.size());
  return cp::fromCp1251(bytes.data() + from, qsizetype(end - from));
}

char* KubRefList::rowRoom(size_t n) {
  if (!rowAt_ || rowsUsed_ + n > rowBlockSize_) {
    rowBlockSize_ = std::max(kRowBlock, n);
    rowBlocks_.push_back(std::make_unique_for_overwrite<char[]>(rowBlockSize_));
    rowAt_ = rowBlocks_.back().get();
    rowsUsed_ = 0;
  }
  return rowAt_ + rowsUsed_;
}

KubRefRow KubRefList::keep(size_t n) {
  const char* at = rowAt_ + rowsUsed_;
  rowsUsed_ += n;
  return {std::string_view(at, n)};
}

KubRefRow KubRefList::keep(const TRecKUB& row) {
  const QString line = row.GetString();
  cp::toCp1251(QStringView(line), rowRoom(size_t(line.size())));
  return keep(size_t(line.size()));
}

namespace {

constexpr int kub_kPlaces = 17;

// The words of the characters after a kind: false when they are not all
// digits and "-" or are more than two words' places.
inline char16_t kub_unit(QChar c) { return c.unicode(); }
inline char16_t kub_unit(char c) { return static_cast<unsigned char>(c); }

template <class C>
bool kub_suffixKey(const C* s, qsizetype n, uint64_t& hi, uint64_t& lo) {
  if (n > 2 * kub_kPlaces) return false;
  static const std::array<uint64_t, kub_kPlaces + 1> pow12 = [] {
    std::array<uint64_t, kub_kPlaces + 1> p{};
    p[0] = 1;
    for (int i = 1; i <= kub_kPlaces; ++i) p[size_t(i)] = p[size_t(i - 1)] * 12;
    return p;
  }();
  uint64_t w[2] = {0, 0};
  for (int part = 0; part < 2; ++part) {
    const qsizetype b = qsizetype(part) * kub_kPlaces, e = std::min<qsizetype>(n, b + kub_kPlaces);
    uint64_t k = 0;
    for (qsizetype i = b; i < e; ++i) {
      const char16_t c = kub_unit(s[i]);
      uint64_t v;
      if (c >= u'0' && c <= u'9')
        v = uint64_t(c - u'0') + 2;
      else if (c == u'-')
        v = 1;
      else
        return false;
      k = k * 12 + v;
    }
    w[part] = k * pow12[size_t(kub_kPlaces - std::max<qsizetype>(e - b, 0))];
  }
  hi = w[0];
  lo = w[1];
  return true;
}

}  // namespace

// By kind, then key, then place (the order they were added in): stable
// sorts by the key's low word, its high word and then the kind, each over
// the digits in which the values differ at all.
void KubRefList::sortByKindAndKey(std::vector<New>& v) {
  SortByKeyBits<8>(v, [](const New& e) { return e.key.lo; });
  SortByKeyBits<8>(v, [](const New& e) { return e.key.hi; });
  SortByKeyBits<8>(v, [](const New& e) { return uint64_t(e.kind); });
}

void KubRefList::addMany(std::vector<Entry>&& batch) {
  if (batch.empty()) return;
  // The list keeps its batches as long as it lives: not the room a batch
  // was given for a whole card file.
  if (batch.capacity() > 2 * batch.size()) batch.shrink_to_fit();
  const size_t from = entries_.size();
  batches_.push_back(std::move(batch));
  entries_.reserve(from + batches_.back().size());
  for (const Entry& e : batches_.back()) entries_.push_back(&e);
  if (!byText_ && placeByKinds(from)) return;
  placeByText(from);
}

QString KubRefList::keyText(const Entry& e) {
  if (!e.first.isNull()) return e.first;
  const std::string_view b = e.second.bytes;
  return cp::fromCp1251(b.data(), qsizetype(std::min(b.find('^'), b.size())));
}

bool KubRefList::placeByKinds(size_t from) {
  // The batch's keys by kind (those of kinds not met yet numbered on after
  // the known ones), then by their characters, then as added. A key is its
  // text, or the 1251 bytes of its row's first field.
  std::vector<New> batch;
  batch.reserve(entries_.size() - from);
  std::vector<Kind> newKinds;
  auto kindOf = [&](size_t k) -> const Kind& { return k < kinds_.size() ? kinds_[k] : newKinds[k - kinds_.size()]; };
  size_t last = SIZE_MAX;
  auto place = [&](const auto* c, qsizetype n, uint32_t i) {
    constexpr bool wide = std::is_same_v<std::remove_cv_t<std::remove_pointer_t<decltype(c)>>, QChar>;
    // The kind's prefix in the key's form: its text, or its bytes (none
    // where it has no 1251 form).
    auto prefix = [](const Kind& k) {
      if constexpr (wide)
        return std::pair(static_cast<const void*>(k.prefix.constData()), size_t(k.prefix.size()) * sizeof(QChar));
      else
        return std::pair(static_cast<const void*>(k.bytes.data()), k.bytes.size());
    };
    // A key that begins with the last one's kind has its first ":" where
    // that kind ends.
    qsizetype plen = 0;
    if (last != SIZE_MAX) {
      const auto [p, len] = prefix(kindOf(last));
      if (len > 0 && size_t(n) * sizeof *c >= len && std::memcmp(p, c, len) == 0) plen = qsizetype(len / sizeof *c);
    }
    if (plen == 0) {
      qsizetype colon = 0;
      while (colon < n && kub_unit(c[colon]) != u':') ++colon;
      if (colon == n) return false;
      plen = colon + 1;
      last = SIZE_MAX;
      for (size_t k = 0; k < kinds_.size() + newKinds.size() && last == SIZE_MAX; ++k) {
        const auto [p, len] = prefix(kindOf(k));
        if (len == size_t(plen) * sizeof *c && std::memcmp(p, c, len) == 0) last = k;
      }
      if (last == SIZE_MAX) {
        Kind k;
        if constexpr (wide) {
          k.prefix = QString(c, plen);
          const QByteArray b = cp::toCp1251(k.prefix);
          if (cp::fromCp1251(b) == k.prefix) k.bytes = b.toStdString();
        } else {
          k.prefix = cp::fromCp1251(c, plen);
          k.bytes.assign(c, size_t(plen));
        }
        newKinds.push_back(std::move(k));
        last = kinds_.size() + newKinds.size() - 1;
      }
    }
    New e{uint32_t(last), {}, i};
    if (!kub_suffixKey(c + plen, n - plen, e.key.hi, e.key.lo)) return false;
    batch.push_back(e);
    return true;
  };
  for (size_t i = from; i < entries_.size(); ++i) {
    const Entry& e = *entries_[i];
    bool ok;
    if (e.first.isNull()) {
      const std::string_view b = e.second.bytes;
      ok = place(b.data(), qsizetype(std::min(b.find('^'), b.size())), uint32_t(i));
    } else {
      ok = place(e.first.constData(), e.first.size(), uint32_t(i));
    }
    if (!ok) return false;
  }
  sortByKindAndKey(batch);
  // Each kind's rows with the batch's merged in: of equal keys the one
  // there before (or added first) stays.
  struct Staged {
    size_t kind;
    std::vector<Row> rows;
  };
  std::vector<Staged> staged;
  for (size_t g = 0; g < batch.size();) {
    const uint32_t kind = batch[g].kind;
    size_t e = g;
    std::vector<Row> fresh;
    for (; e < batch.size() && batch[e].kind == kind; ++e)
      if (fresh.empty() || !(fresh.back().key == batch[e].key)) fresh.push_back({batch[e].key, batch[e].at});
    std::vector<Row> rows;
    if (kind < kinds_.size()) {
      const std::vector<Row>& had = kinds_[kind].rows;
      rows.reserve(had.size() + fresh.size());
      size_t a = 0, b = 0;
      while (a < had.size() && b < fresh.size()) {
        if (fresh[b].key < had[a].key) {
          rows.push_back(fresh[b++]);
        } else {
          if (had[a].key == fresh[b].key) ++b;
          rows.push_back(had[a++]);
        }
      }
      rows.insert(rows.end(), had.begin() + qsizetype(a), had.end());
      rows.insert(rows.end(), fresh.begin() + qsizetype(b), fresh.end());
    } else {
      rows = std::move(fresh);
    }
    staged.push_back({kind, std::move(rows)});
    g = e;
  }
  // The blocks in the order of their first keys; each must end before the
  // next begins, or the keys of two kinds mix.
  std::vector<std::pair<size_t, std::vector<Row>*>> blocks;
  for (size_t k = 0; k < kinds_.size(); ++k) blocks.emplace_back(k, &kinds_[k].rows);
  for (Staged& s : staged) {
    if (s.kind < kinds_.size())
      blocks[s.kind].second = &s.rows;
    else
      blocks.emplace_back(s.kind, &s.rows);
  }
  std::sort(blocks.begin(), blocks.end(), [&](const auto& a, const auto& b) {
    return CompareKeyText(keyOf(a.second->front()), keyOf(b.second->front())) < 0;
  });
  for (size_t i = 1; i < blocks.size(); ++i)
    if (CompareKeyText(keyOf(blocks[i - 1].second->back()), keyOf(blocks[i].second->front())) >= 0) return false;
  std::vector<Kind> kinds;
  kinds.reserve(blocks.size());
  for (const auto& [k, rows] : blocks) {
    const Kind& from = kindOf(k);
    kinds.push_back(Kind{from.prefix, from.bytes, std::move(*rows)});
  }
  kinds_ = std::move(kinds);
  orderByKinds();
  return true;
}

void KubRefList::orderByKinds() {
  size_t n = 0;
  for (const Kind& k : kinds_) n += k.rows.size();
  order_.clear();
  order_.reserve(n);
  for (const Kind& k : kinds_)
    for (const Row& r : k.rows) order_.push_back(r.at);
}

void KubRefList::placeByText(size_t from) {
  if (!byText_) {
    // The rows kept so far are distinct keys already.
    byText_ = true;
    std::vector<std::pair<QString, uint32_t>> had;
    had.reserve(order_.size());
    for (const uint32_t at : order_) had.emplace_back(keyText(*entries_[at]), at);
    byTextMap_.addMany(std::move(had));
    kinds_.clear();
  }
  std::vector<std::pair<QString, uint32_t>> added;
  added.reserve(entries_.size() - from);
  for (size_t i = from; i < entries_.size(); ++i) added.emplace_back(keyText(*entries_[i]), uint32_t(i));
  byTextMap_.addMany(std::move(added));
  order_.clear();
  order_.reserve(byTextMap_.size());
  for (const auto& [key, at] : byTextMap_) order_.push_back(at);
}

}  // namespace lmw::sfa
