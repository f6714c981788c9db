#pragma once

#include <optional>
#include <span>
#include <utility>
#include <vector>

/// Weighted random choice for spawning: which critter comes next, and how to keep the same
/// one from coming up again and again. Draws only from Engine::Random, so a seeded run
/// repeats its picks.
class ProbabilityUtils {
 public:
  /// An index drawn with chance proportional to its weight (weights are whole numbers);
  /// -1 when no weight is above zero or the list is empty.
  static int GetRouletteIndex(std::span<const int> probs);

  /// A chance in percent that grows by `delta` after every miss and drops back to
  /// `baseProb` on a hit, so a streak of bad luck cannot last long.
  class Cumulative {
   public:
    int baseProb;     // percent, right after a hit
    int delta;        // percent added after every miss
    int currentProb;  // percent, the chance of the next IsHit

    Cumulative(int baseProbability, int deltaProbability)
        : baseProb(baseProbability), delta(deltaProbability), currentProb(baseProbability) {}

    /// Draws once: true with currentProb percent chance.
    bool IsHit();
  };

  /// Picks among fixed entries, making the one just picked less likely (weight `baseProb`)
  /// and every other one more likely (`delta` added each pick). With base 0 the same entry
  /// never comes twice in a row, and one left out for a while becomes ever more likely.
  template <class T>
  class Picker {
   public:
    int baseProb;                   // weight of the entry just picked
    int delta;                      // weight added to every entry not picked
    std::vector<int> currentProbs;  // one weight per entry; empty until the first pick
    std::vector<T> objects;         // the entries, fixed at construction

    Picker(int bp, int d, std::vector<T> o) : baseProb(bp), delta(d), objects(std::move(o)) {}

    /// The next entry, or nothing when no entry has any weight left. That happens only to
    /// a picker over a single entry with base weight 0, on every other call: the level then
    /// spawns nothing that time rather than repeating the entry or stopping, and as every
    /// weight still grows by delta, the entry comes back on the following call.
    std::optional<T> GetNext() {
      if (currentProbs.empty()) currentProbs.assign(objects.size(), 1);
      const int k = GetRouletteIndex(currentProbs);
      for (int i = 0; i < static_cast<int>(currentProbs.size()); ++i) {
        if (i == k) {
          currentProbs[i] = baseProb;
        } else {
          currentProbs[i] += delta;
        }
      }
      if (k < 0) return std::nullopt;
      return objects[k];
    }
  };
};
