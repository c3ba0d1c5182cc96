// The run's goods list and its movements by goods code: the items in one
// array, found through an index of the codes, the goods list put in the
// order of the codes' texts.
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "base/text/CodePage.h"
#include "exchange/salesforce/salesworks/SalesWorks.h"
#include "exchange/salesforce/shared/CodeOrder.h"

namespace lmw::sfa {

SwArhMove& SwMoveList::operator[](qint64 code) {
  const auto [at, fresh] = index_.emplace(code, uint32_t(items_.size()));
  if (fresh) items_.emplace_back(code, SwArhMove{});
  return items_[*at].second;
}

void SwMoveList::reserve(size_t n) {
  items_.reserve(n);
  index_.reserve(n);
}

void SwMoveList::clear() {
  items_.clear();
  index_.reset();  // its slots kept for the next run
}

void SwGoodsList::clear() {
  items_.clear();
  spare_.clear();
  index_.reset();  // its slots kept for the next run
  textBlock_ = textUsed_ = 0;
}

void SwGoodsList::reserve(size_t n) {
  items_.reserve(n);
  index_.reserve(n);
}

QByteArray SwGoodsList::keepText(std::string_view bytes) {
  constexpr size_t kBlock = size_t(1) << 18;
  if (bytes.empty()) return QByteArray();
  if (bytes.size() > kBlock) return QByteArray(bytes.data(), qsizetype(bytes.size()));
  if (textBlock_ < texts_.size() && textUsed_ + bytes.size() > kBlock) ++textBlock_, textUsed_ = 0;
  if (textBlock_ == texts_.size()) texts_.push_back(std::make_unique_for_overwrite<char[]>(kBlock));
  char* at = texts_[textBlock_].get() + textUsed_;
  std::memcpy(at, bytes.data(), bytes.size());
  textUsed_ += bytes.size();
  return QByteArray::fromRawData(at, qsizetype(bytes.size()));
}

SwGoods* SwGoodsList::find(qint64 code) {
  const uint32_t* at = index_.find(code);
  return at ? &items_[*at] : nullptr;
}

const SwGoods* SwGoodsList::find(qint64 code) const {
  const uint32_t* at = index_.find(code);
  return at ? &items_[*at] : nullptr;
}

std::pair<SwGoods*, bool> SwGoodsList::add(qint64 code) {
  const auto [at, fresh] = index_.emplace(code, uint32_t(items_.size()));
  if (!fresh) return {&items_[*at], false};
  items_.emplace_back();
  items_.back().Code = code;
  return {&items_.back(), true};
}

void SwGoodsList::putInOrder(std::vector<uint32_t>* placeOfOut) {
  const size_t n = items_.size();
  std::vector<uint32_t> local;
  std::vector<uint32_t>& placeOf = placeOfOut ? *placeOfOut : local;
  placeOf.resize(n);
  const std::vector<uint32_t> order = codeTextOrder(n, [this](size_t i) { return items_[i].Code; });
  for (size_t j = 0; j < n; ++j) placeOf[order[j]] = uint32_t(j);
  // The slots stay where they are, pointed at the items' new places.
  index_.forEachValue([&placeOf](uint32_t& at) { at = placeOf[at]; });
  // The items moved once each, in order, into the list the run before left
  // empty: the order of the texts scatters them, and they are asked for a
  // few ahead (swaps along the cycles moved each three times, a miss each).
  constexpr size_t kAhead = 8;
  spare_.clear();
  spare_.reserve(n);
  for (size_t j = 0; j < n; ++j) {
    if (j + kAhead < n) __builtin_prefetch(&items_[order[j + kAhead]]);
    spare_.push_back(std::move(items_[order[j]]));
  }
  items_.swap(spare_);
  spare_.clear();
}

QString SwGoodsList::PackageName(qint64 code) const {
  const SwGoods* g = find(code);
  return g ? sfa::PackageName(cp::fromCp1251(g->Name)) : QStringLiteral("Товар с кодом ") + QString::number(code);
}

}  // namespace lmw::sfa
