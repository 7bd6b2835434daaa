// A radix heap (Ahuja, Mehlhorn, Orlin and Tarjan 1990): the queue of the searches whose
// keys only grow, Dijkstra's among them, where no key pushed is below the last one taken.
// A key stands in bucket 0 when equal to the last key taken, else in bucket b, the highest
// bit where it differs from it, plus one. Taking the least empties the first bucket not
// empty into lower ones, so a key moves a few times at most over a search; on the small
// integer distances of many ties most keys are equal to the last or one more, where a
// binary heap would take its logarithm in cache misses. Equal keys come out last in,
// first out.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "problem.h"

class TRadixHeap {
 public:
  // Empty, with `last` as the least key a push may have.
  explicit TRadixHeap(TValue last = 0) : last_(last) {}

  bool Empty() const { return size_ == 0; }
  // The last key taken (or the start given): no key pushed may be below it.
  TValue Last() const { return last_; }

  void Clear(TValue last = 0) {
    for (std::vector<std::pair<TValue, int>>& bucket : buckets_) bucket.clear();
    size_ = 0;
    last_ = last;
  }

  // Requires key >= Last().
  void Push(TValue key, int item) {
    buckets_[Bucket(key)].emplace_back(key, item);
    ++size_;
  }

  // The least key, brought into bucket 0 (it becomes Last()). Requires !Empty().
  TValue Least() {
    if (buckets_[0].empty()) {
      std::size_t b = 1;
      while (buckets_[b].empty()) ++b;
      std::vector<std::pair<TValue, int>>& from = buckets_[b];
      last_ = from.front().first;
      for (const auto& entry : from) last_ = std::min(last_, entry.first);
      for (const auto& entry : from) buckets_[Bucket(entry.first)].push_back(entry);
      from.clear();
    }
    return last_;
  }

  // A least key and its item, taken out. Requires !Empty().
  std::pair<TValue, int> Pop() {
    Least();
    --size_;
    const std::pair<TValue, int> top = buckets_[0].back();
    buckets_[0].pop_back();
    return top;
  }

 private:
  std::array<std::vector<std::pair<TValue, int>>, 65> buckets_;
  std::size_t size_ = 0;
  TValue last_;

  std::size_t Bucket(TValue key) const {
    return key == last_ ? 0 : static_cast<std::size_t>(64 - std::countl_zero(static_cast<std::uint64_t>(key ^ last_)));
  }
};
