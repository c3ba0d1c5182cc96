#include "reports/settlements/debts/ExchangeOrder.h"

#include <algorithm>
#include <cstddef>

namespace lmw::reports {

namespace {

int64_t g_sortTests = 0;

// The positions of the keys by key, ascending, equal keys in position order
// (at), and where each key's run of them starts, the last run ending at
// from.back(). A debts table holds few distinct keys (most clients owe
// nothing, numbered names share their first bytes): they are gathered in a
// hash table and only they are sorted. Key is an unsigned number.
template <class Key>
void runsByKey(const std::vector<Key>& keys, std::vector<int32_t>& at, std::vector<int32_t>& from) {
  const size_t n = keys.size();
  auto slotOf = [](const Key& k, int bits) {
    uint64_t h = uint64_t(k);
    if constexpr (sizeof(Key) > 8) h ^= uint64_t(k >> 64) * 0xC2B2AE3D27D4EB4Full;
    return size_t((h * 0x9E3779B97F4A7C15ull) >> (64 - bits));
  };
  std::vector<Key> distinct;
  std::vector<int32_t> group(n), cells;
  int bits = 0;
  auto grow = [&] {
    bits = bits ? bits + 1 : 6;
    cells.assign(size_t(1) << bits, -1);
    for (size_t g = 0; g < distinct.size(); ++g) {
      size_t x = slotOf(distinct[g], bits);
      while (cells[x] >= 0) x = (x + 1) & (cells.size() - 1);
      cells[x] = int32_t(g);
    }
  };
  grow();
  for (size_t i = 0; i < n; ++i) {
    const Key k = keys[i];
    size_t x = slotOf(k, bits);
    while (cells[x] >= 0 && distinct[size_t(cells[x])] != k) x = (x + 1) & (cells.size() - 1);
    if (cells[x] < 0) {
      cells[x] = int32_t(distinct.size());
      distinct.push_back(k);
      if (distinct.size() * 2 > cells.size()) {
        group[i] = int32_t(distinct.size() - 1);
        grow();
        continue;
      }
    }
    group[i] = cells[x];
  }
  // The keys' ranks, then the positions by rank.
  const size_t d = distinct.size();
  std::vector<int32_t> order(d), rank(d);
  for (size_t g = 0; g < d; ++g) order[g] = int32_t(g);
  std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return distinct[size_t(a)] < distinct[size_t(b)]; });
  for (size_t r = 0; r < d; ++r) rank[size_t(order[r])] = int32_t(r);
  from.assign(d + 1, 0);
  for (size_t i = 0; i < n; ++i) ++from[size_t(rank[size_t(group[i])]) + 1];
  for (size_t r = 0; r < d; ++r) from[r + 1] += from[r];
  std::vector<int32_t> next(from.begin(), from.end() - 1);
  at.resize(n);
  for (size_t i = 0; i < n; ++i) at[size_t(next[size_t(rank[size_t(group[i])])]++)] = int32_t(i);
}

// The order from the positions by rank (byRank, each rank's run from
// from[v] to from[v + 1], in position order).
std::vector<int32_t> exchangeOrder(const std::vector<int32_t>& byRank, const std::vector<int32_t>& from) {
  const size_t n = byRank.size();
  const size_t ranks = from.size() - 1;
  int64_t steps = 0;
  int log = 1;
  while ((size_t(1) << log) <= n) ++log;
  // The positions of smaller ranks, marked and counted (a Fenwick tree). A
  // rank of many entries, as the zero debts of most clients are, counts
  // them in one pass over the marks instead, and leaves the tree to be made
  // again from them when a smaller rank next asks it.
  std::vector<uint8_t> smaller(n, 0);
  std::vector<int32_t> tree(n + 1, 0);
  bool treeBehind = false;
  auto smallerBefore = [&](size_t p) {
    int32_t c = 0;
    for (; p > 0; p &= p - 1, ++steps) c += tree[p];
    return c;
  };
  std::vector<int32_t> out, rankIn, freeAt, upTo, turns, queue;
  out.reserve(n);
  for (size_t v = 0; v < ranks; ++v) {
    const int32_t* at = byRank.data() + from[v];
    const size_t m = size_t(from[v + 1] - from[v]);
    if (m == 0) continue;
    const bool many = m * size_t(log) > n;
    // upTo[j]: the smaller entries before the one after entry j (before the
    // end, after the last); seen: those before the first.
    upTo.resize(m);
    int32_t seen = 0;
    if (many) {
      int32_t c = 0;
      size_t j = 0;
      for (size_t p = 0; p < n; ++p, ++steps) {
        if (p == size_t(at[j])) {
          if (j == 0) seen = c;
          else upTo[j - 1] = c;
          if (j + 1 < m) ++j;
        }
        c += smaller[p];
      }
      upTo[m - 1] = c;
    } else {
      if (treeBehind) {
        std::fill(tree.begin(), tree.end(), 0);
        for (size_t p = 1; p <= n; ++p, ++steps) {
          tree[p] += smaller[p - 1];
          if (const size_t up = p + (p & (~p + 1)); up <= n) tree[up] += tree[p];
        }
        treeBehind = false;
      }
      seen = smallerBefore(size_t(at[0]) + 1);
      for (size_t j = 0; j < m; ++j) upTo[j] = smallerBefore(j + 1 < m ? size_t(at[j + 1]) : n);
    }
    // The run read from its first entry: an entry met joins its end, and
    // each smaller entry after it turns the run by one (its first entry to
    // the end), turns[j] after entry j joined, a whole turn being none.
    turns.resize(m);
    size_t allTurns = 0;
    for (size_t j = 0; j < m; ++j) {
      turns[j] = int32_t(size_t(upTo[j] - seen) % (j + 1));
      seen = upTo[j];
      allTurns += size_t(turns[j]);
    }
    const size_t base = out.size();
    out.resize(base + m);
    if (allTurns <= 2 * m * size_t(log)) {
      // Few turns (as where the smaller entries are few or come in few
      // places): the run kept as a queue, each turn a move.
      queue.clear();
      queue.reserve(m + allTurns);
      size_t first = 0;
      for (size_t j = 0; j < m; ++j) {
        queue.push_back(at[j]);
        for (int32_t t = 0; t < turns[j]; ++t) queue.push_back(queue[first++]);
      }
      steps += int64_t(m + allTurns);
      std::copy(queue.begin() + ptrdiff_t(first), queue.end(), out.begin() + ptrdiff_t(base));
    } else {
      // The run kept as a ring cut at a fixed place, its first entry at
      // `head`: an entry joins just before the head, and a turn moves the
      // head on. Where each entry joins depends only on the turns, so the
      // ring is laid out afterwards, the last joined first: the entry that
      // joined at place r of its ring takes the r-th of the places the
      // later ones left free (a tree of free places).
      rankIn.resize(m);
      size_t head = 0;
      for (size_t j = 0; j < m; ++j) {
        rankIn[j] = int32_t(head);
        head = ((head + 1) % (j + 1) + size_t(turns[j])) % (j + 1);
      }
      freeAt.assign(m + 1, 0);
      for (size_t p = 1; p <= m; ++p) {
        freeAt[p] += 1;
        if (const size_t up = p + (p & (~p + 1)); up <= m) freeAt[up] += freeAt[p];
      }
      size_t top = 1;
      while (top * 2 <= m) top *= 2;
      for (size_t j = m; j-- > 0;) {
        // The place with rankIn[j] free places before it.
        size_t p = 0;
        int32_t left = rankIn[j];
        for (size_t step = top; step; step /= 2, ++steps)
          if (p + step <= m && freeAt[p + step] <= left) p += step, left -= freeAt[p];
        for (size_t q = p + 1; q <= m; q += q & (~q + 1), ++steps) --freeAt[q];
        // Place p of the ring, read from the head.
        out[base + (p + m - head) % m] = at[j];
      }
    }
    for (size_t j = 0; j < m; ++j) smaller[size_t(at[j])] = 1;
    if (many)
      treeBehind = true;
    else if (!treeBehind)
      for (size_t j = 0; j < m; ++j)
        for (size_t p = size_t(at[j]) + 1; p <= n; p += p & (~p + 1), ++steps) ++tree[p];
  }
  g_sortTests = steps;
  return out;
}

}  // namespace

template <class Key>
std::vector<int32_t> exchangeOrderOf(const std::vector<Key>& keys) {
  std::vector<int32_t> byRank, from;
  runsByKey(keys, byRank, from);
  return exchangeOrder(byRank, from);
}

template std::vector<int32_t> exchangeOrderOf(const std::vector<uint32_t>&);
template std::vector<int32_t> exchangeOrderOf(const std::vector<uint64_t>&);
template std::vector<int32_t> exchangeOrderOf(const std::vector<unsigned __int128>&);

int64_t exchangeOrderSteps() { return g_sortTests; }

}  // namespace lmw::reports
