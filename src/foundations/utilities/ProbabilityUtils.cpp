#include "foundations/utilities/ProbabilityUtils.h"

#include "platform/random/Random.h"

int ProbabilityUtils::GetRouletteIndex(std::span<const int> probs) {
  int sum = 0;
  for (const int p : probs) sum += p;
  // Upper end excluded: with a draw of `sum` no running total would exceed it.
  const int a = Engine::Random::Range(0, sum);
  int total = 0;
  for (std::size_t i = 0; i < probs.size(); ++i) {
    total += probs[i];
    if (total > a) return static_cast<int>(i);
  }
  return -1;
}

bool ProbabilityUtils::Cumulative::IsHit() {
  const int a = Engine::Random::Range(0, 100);
  if (a < currentProb) {
    currentProb = baseProb;
    return true;
  }
  currentProb += delta;
  return false;
}
