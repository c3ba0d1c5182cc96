/*
 * Maps short byte strings to 32-bit numbers and builds the variable table of a run on top of that.
 * Add, Member, Update and Remove go through Probe, which starts at the key's home slot and steps
 * on to a match or an empty slot. That walk relies on unbroken clusters and on a free slot being
 * left, so Remove closes its gaps and Add grows the pool. TVarTable owns its records and keeps
 * only their indexes in the dictionary.
 */
#include "print/forms/StringDict.h"

#include <new>

namespace lmw {

TStringDict::TStringDict() : sdPool(kInitialSize) {}
TStringDict::~TStringDict() = default;

uint16_t TStringDict::Hash(const QByteArray& S) const {
  // The length byte first, then each character.
  uint32_t h = 1;
  // For the key "A" this gives 2*1+1 = 3, then 2*3+65 = 71, so its home is slot 71 of 256.
  h = (2 * h + static_cast<uint8_t>(S.size())) & 0xFFFFu;
  for (char c : S) h = (2 * h + static_cast<uint8_t>(c)) & 0xFFFFu;
  return static_cast<uint16_t>(h);
}

uint32_t TStringDict::Probe(const QByteArray& S, bool& found) const {
  uint32_t i = Home(S);
  const uint32_t mask = sdSize - 1u;
  for (;;) {
    const auto& e = sdPool[i];
    if (!e) {
      found = false;
      return i;
    }
    if (Equal(e->key, S)) {
      found = true;
      return i;
    }
    i = (i + 1) & mask;
  }
}

void TStringDict::Add(const QByteArray& key, int32_t value) {
  if (sdStatus != 0) return;
  const QByteArray S = key.left(255);
  bool found = false;
  const uint32_t slot = Probe(S, found);
  if (found) {
    Error(kDuplicate);
    return;
  }
  try {
    sdPool[slot] = std::make_unique<Entry>(Entry{S, value});
  } catch (const std::bad_alloc&) {
    Error(kNoMemory);
    return;
  }
  ++sdUsed;
  if (sdSize != kMaxSize) {
    // The new entry is already stored when the limit is tested. With 256 slots the 193rd entry
    // doubles the pool, as 768 < 772.
    if (uint32_t(sdSize) * 3 < uint32_t(sdUsed) * 4 && !Expand()) Error(kExpandFailed);
  } else if (sdUsed > kMaxUsed) {
    Error(kTooMany);
  }
}

bool TStringDict::Expand() {
  if (sdSize > 4096) return false;
  std::vector<std::unique_ptr<Entry>> fresh;
  try {
    fresh.resize(size_t(sdSize) * 2);
  } catch (const std::bad_alloc&) {
    return false;
  }
  // Pool and size both change before the loop, since Probe takes its slots and mask from them.
  std::swap(fresh, sdPool);
  sdSize = static_cast<uint16_t>(sdSize * 2);
  for (auto& e : fresh) {
    if (!e) continue;
    bool found = false;
    const uint32_t slot = Probe(e->key, found);
    sdPool[slot] = std::move(e);
  }
  return true;
}

bool TStringDict::Member(const QByteArray& key, int32_t& value) const {
  // A key as short as most is looked up as it is, without a copy.
  if (key.size() > 255) return Member(key.left(255), value);
  bool found = false;
  const uint32_t slot = Probe(key, found);
  if (found) value = sdPool[slot]->value;
  return found;
}

void TStringDict::Update(const QByteArray& key, int32_t value) {
  bool found = false;
  const uint32_t slot = Probe(key.left(255), found);
  if (found) sdPool[slot]->value = value;
}

void TStringDict::Remove(const QByteArray& key) {
  bool found = false;
  uint32_t gap = Probe(key.left(255), found);
  if (!found) return;
  sdPool[gap].reset();
  --sdUsed;
  // Close the gap: move back every later entry of the cluster whose home
  // slot does not lie cyclically between the gap and its own slot.
  const uint32_t mask = sdSize - 1u;
  uint32_t i = (gap + 1) & mask;
  while (sdPool[i]) {
    const uint32_t home = Home(sdPool[i]->key);
    // With the gap at 10, an entry in slot 12 whose home is 11 stays, while one whose home is 9
    // moves to 10 and leaves the gap at 12. The second case covers a wrapped cluster: gap 255,
    // slot 0, home 254 moves, home 0 stays.
    const bool stays = gap <= i ? (gap < home && home <= i) : (gap < home || home <= i);
    if (!stays) {
      sdPool[gap] = std::move(sdPool[i]);
      gap = i;
    }
    i = (i + 1) & mask;
  }
}

void TStringDict::Clear() {
  for (auto& e : sdPool) e.reset();
  sdUsed = 0;
}

void TStringDict::ClearObjects(const std::function<void(int32_t)>& free) {
  for (auto& e : sdPool)
    if (e) free(e->value);
}

uint16_t TStringDict::GetStatus() {
  const uint16_t s = sdStatus;
  sdStatus = 0;
  return s;
}

TVarTable::~TVarTable() = default;

TVarRecord* TVarTable::InsNew(const QByteArray& name, uint8_t kind) {
  records_.push_back(std::make_unique<TVarRecord>(name, kind));
  TVarRecord* r = records_.back().get();
  // The index stays right because records are only appended, and the pointer returned stays valid
  // when the vector grows.
  Dict.Add(r->VarName, static_cast<int32_t>(records_.size() - 1));
  return r;
}

bool TVarTable::Find(const QByteArray& name, TVarRecord*& rec, uint8_t& kind) const {
  int32_t i = 0;
  // A name is known by its first 20 characters, as it was stored.
  if (name.size() > 20) return Find(name.left(20), rec, kind);
  if (!Dict.Member(name, i)) return false;
  rec = records_[static_cast<size_t>(i)].get();
  kind = rec->VarType;
  return true;
}

}  // namespace lmw
