// What the shortest-augmenting-path searches of path_search.h keep between and during
// searches: the potentials, the matching and the working arrays over the targets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace solver_detail {

// The searches go over the targets in blocks of this many, a whole number of the widest
// groups of vectors.
inline constexpr int SearchBlock = 16;

// Allocates at multiples of 64 bytes: a search's vector loads and stores then never
// straddle two cache lines.
template <class T>
struct TLineAligned {
  using value_type = T;
  static constexpr std::align_val_t Alignment{64};
  TLineAligned() = default;
  template <class U>
  TLineAligned(const TLineAligned<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), Alignment)); }
  void deallocate(T* p, std::size_t) { ::operator delete(p, Alignment); }
  template <class U>
  bool operator==(const TLineAligned<U>&) const {
    return true;
  }
};
template <class T>
using TLineVector = std::vector<T, TLineAligned<T>>;

struct TPathState {
  // Sizes every array for `sources` sources and `targets` targets; what they hold is for
  // the start of a solve to write.
  void Resize(int sources, int targets) {
    const auto n = static_cast<std::size_t>(sources);
    const auto m = static_cast<std::size_t>(targets);
    Targets = targets;
    SourcePotential.resize(n);
    TargetPotential.resize(m);
    TargetOfSource.resize(n);
    SourceOfTarget.resize(m);
    Passed.resize(m);
    Key.resize(m);
    From.resize(m);
    Offset.resize(m);
    Distance.resize(m);
    Settled.resize(m);
    Live.resize(m / SearchBlock + 1);
    Stack.resize(m);
    Found.resize(m);
  }

  int Targets = 0;
  // The potentials u of the sources and v of the targets, and the matching (-1: none).
  std::vector<std::int64_t> SourcePotential;
  std::vector<std::int64_t> TargetPotential;
  std::vector<int> TargetOfSource;
  std::vector<int> SourceOfTarget;
  // Per target: whether the last search that settled it found it a dead end (searches
  // that take ties depth first only).
  std::vector<char> Passed;

  // A search's arrays over the targets (see Relax) and its lists.
  TLineVector<std::int64_t> Key;
  TLineVector<int> From;
  TLineVector<std::int64_t> Offset;  // kept between searches: (v << kind bits) - kind
  std::vector<std::int64_t> Distance;
  std::vector<int> Settled;
  std::vector<int> Live;             // per block of targets: how many still to settle
  std::vector<int> Stack;            // targets reached at the current distance, to settle
  std::vector<std::int64_t> Found;   // the targets one step brought to the current distance

  // How many targets the searches settled in all, and how many the search that found no
  // free target had settled (Settled[0..FailedSettled)).
  std::int64_t Settles = 0;
  int FailedSettled = 0;
};

}  // namespace solver_detail
