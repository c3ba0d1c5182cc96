#pragma once
// A list kept sorted by text keys, as the program's sorted string lists are:
// keys compare as text, so "10" stands before "9"; letter case counts or not
// as the list was made (Cyrillic included: "ё" and "Ё" are one key when it
// does not); a key that is already present is ignored, accepted or refused.
// Walking the list gives its entries in key order.
#include <QString>
#include <QStringList>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

namespace lmw {

enum class KeyCase { Insensitive, Sensitive };
enum class KeyDuplicates { Ignore, Accept, Error };

// The order of the keys, <0, 0 or >0: the collation of the texts (Unicode's,
// without a language's reordering, so Latin letters before Cyrillic ones,
// "ё" beside "е", blanks and punctuation before digits, digits before
// letters), then, for Sensitive, small letters before capitals. Two keys are
// one key exactly when this gives 0: for Insensitive, texts that differ in
// letter case alone (or in the controls the collation overlooks); for
// Sensitive, identical texts only; "е" and "ё" always stay two keys.
int CompareKeyText(const QString& a, const QString& b, KeyCase cs = KeyCase::Insensitive);
inline bool KeyTextLess(const QString& a, const QString& b, KeyCase cs = KeyCase::Insensitive) {
  return CompareKeyText(a, b, cs) < 0;
}
// The same as a sort's comparison: std::sort(b, e, KeyTextOrder{}).
struct KeyTextOrder {
  KeyCase cs = KeyCase::Insensitive;
  bool operator()(const QString& a, const QString& b) const { return CompareKeyText(a, b, cs) < 0; }
};

// The order in which a list would sort these texts (indices into texts),
// found with precomputed collation keys: sorting many keys at once costs
// one collation of each instead of one per comparison.
std::vector<size_t> KeyTextOrderOf(const QStringList& texts, KeyCase cs = KeyCase::Insensitive);

// A second equal key added to a list that refuses duplicates.
class DuplicateKeyError : public std::runtime_error {
 public:
  explicit DuplicateKeyError(const QString& key);
  QString key;
};

template <class T>
class TextKeyMap {
  using Map = std::multimap<QString, T, KeyTextOrder>;

 public:
  using iterator = typename Map::iterator;
  using const_iterator = typename Map::const_iterator;
  using value_type = typename Map::value_type;

  explicit TextKeyMap(KeyCase cs = KeyCase::Insensitive, KeyDuplicates dup = KeyDuplicates::Ignore)
      : items_(KeyTextOrder{cs}), dup_(dup) {}

  KeyCase keyCase() const { return items_.key_comp().cs; }
  KeyDuplicates duplicates() const { return dup_; }

  // The first entry of the key (the one added first), end() when none.
  iterator find(const QString& key) { return first(items_, key); }
  const_iterator find(const QString& key) const { return first(items_, key); }
  bool contains(const QString& key) const { return find(key) != end(); }
  // The value of the key's first entry, nullptr when none.
  T* value(const QString& key) {
    const iterator it = find(key);
    return it == end() ? nullptr : &it->second;
  }
  const T* value(const QString& key) const {
    const const_iterator it = find(key);
    return it == end() ? nullptr : &it->second;
  }
  // Every entry of the key, in the order they were added.
  std::pair<iterator, iterator> equalRange(const QString& key) { return items_.equal_range(key); }
  std::pair<const_iterator, const_iterator> equalRange(const QString& key) const { return items_.equal_range(key); }

  // Adds an entry as the list's Add does. A key already present: Ignore keeps
  // the entry there (its key text and value) and returns it with false;
  // Accept adds the new one after its equals; Error throws DuplicateKeyError
  // and leaves the list as it was.
  std::pair<iterator, bool> add(const QString& key, T value) {
    // One search: the place found is the hint of the insertion, which then
    // costs no further collation of the key against the whole list.
    if (dup_ == KeyDuplicates::Accept) return {items_.emplace_hint(items_.upper_bound(key), key, std::move(value)), true};
    const iterator it = items_.lower_bound(key);
    if (it != end() && !items_.key_comp()(key, it->first)) {
      if (dup_ == KeyDuplicates::Error) throw DuplicateKeyError(key);
      return {it, false};
    }
    return {items_.emplace_hint(it, key, std::move(value)), true};
  }
  // Adds many entries at once, as add() of each in their order would, but
  // sorts them by collation keys first and inserts them in key order beside
  // their neighbours: a few comparisons an entry instead of a search of the
  // whole list. For Error, a duplicate (in the batch or against the list)
  // throws DuplicateKeyError before anything is added.
  void addMany(std::vector<std::pair<QString, T>>&& entries) {
    if (entries.empty()) return;
    QStringList keys;
    keys.reserve(qsizetype(entries.size()));
    for (const auto& e : entries) keys.append(e.first);
    const std::vector<size_t> order = KeyTextOrderOf(keys, keyCase());
    const auto& less = items_.key_comp();
    // Where each entry goes (in key order), found by walking on from the
    // place of the one before; a long way is searched from the root instead.
    std::vector<std::pair<size_t, iterator>> at;
    at.reserve(order.size());
    iterator p = items_.begin();
    const QString* prev = nullptr;
    for (const size_t i : order) {
      const QString& key = entries[i].first;
      // An equal of an earlier entry of the batch: ignored, kept after it or
      // refused, as add() would.
      if (prev && !less(*prev, key)) {
        if (dup_ == KeyDuplicates::Error) throw DuplicateKeyError(key);
        if (dup_ == KeyDuplicates::Ignore) continue;
      }
      prev = &key;
      const bool accept = dup_ == KeyDuplicates::Accept;
      int steps = 0;
      if (accept) {
        while (p != items_.end() && steps < 8 && !less(key, p->first)) ++p, ++steps;
        if (steps == 8) p = items_.upper_bound(key);
      } else {
        // One comparison with each entry passed, the last one telling
        // whether the key is there already.
        int c = 1;  // of the entry at p against the key
        while (p != items_.end() && steps < 8 && (c = CompareKeyText(p->first, key, keyCase())) < 0) ++p, ++steps;
        if (steps == 8) {
          p = items_.lower_bound(key);
          c = p != items_.end() ? CompareKeyText(p->first, key, keyCase()) : 1;
        }
        if (p != items_.end() && c == 0) {
          if (dup_ == KeyDuplicates::Error) throw DuplicateKeyError(key);
          continue;  // Ignore: the entry there stays
        }
      }
      at.emplace_back(i, p);
    }
    // Nothing changed so far; entries of one place go in in key order: the
    // last of them first, before the entry there, then the others before
    // it, each after the one before. The list's check of a hint then
    // compares an entry with its own neighbours in the batch, not with
    // the entry there (often a key of another kind, for the collator).
    for (size_t g = 0; g < at.size();) {
      size_t e = g + 1;
      while (e < at.size() && at[e].second == at[g].second) ++e;
      const size_t lastAt = at[e - 1].first;
      const iterator last =
          items_.emplace_hint(at[g].second, std::move(entries[lastAt].first), std::move(entries[lastAt].second));
      for (size_t k = g; k + 1 < e; ++k)
        items_.emplace_hint(last, std::move(entries[at[k].first].first), std::move(entries[at[k].first].second));
      g = e;
    }
  }
  // The value of the key's first entry, added with a default value when the
  // key is missing (whatever the duplicates rule).
  T& operator[](const QString& key) {
    const iterator it = find(key);
    if (it != end()) return it->second;
    return items_.emplace(key, T())->second;
  }

  iterator erase(const_iterator it) { return items_.erase(it); }
  // Removes every entry of the key; how many there were.
  size_t erase(const QString& key) { return items_.erase(key); }
  void clear() { items_.clear(); }

  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  iterator begin() { return items_.begin(); }
  iterator end() { return items_.end(); }
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }

 private:
  template <class M>
  static auto first(M& m, const QString& key) -> decltype(m.begin()) {
    const auto it = m.lower_bound(key);
    return it != m.end() && !m.key_comp()(key, it->first) ? it : m.end();
  }

  Map items_;
  KeyDuplicates dup_;
};

}  // namespace lmw
