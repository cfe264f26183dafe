// Tape lengths, side splits and running times.
#include "tape.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <numeric>

namespace {

// Takes one to four ASCII digits, so the value is at most 9999 and cannot overflow. Leading zeros
// are allowed ("0090" gives 90). An empty text, a sign, a space or zero gives none.
std::optional<int> whole_minutes(std::string_view text) {
  if (text.empty() || text.size() > 4) return std::nullopt;
  int minutes = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    minutes = minutes * 10 + (c - '0');
  }
  if (minutes == 0) return std::nullopt;
  return minutes;
}

}  // namespace

std::optional<Tape> cassette_tape(std::string_view text) {
  // Once the text begins with C, the rest must be minutes. "C" alone or "Cx" gives none here; it
  // is not retried as bare minutes.
  if (!text.empty() && std::toupper(static_cast<unsigned char>(text[0])) == 'C') {
    if (auto minutes = whole_minutes(text.substr(1))) {
      // Named as the shops name it, without leading zeros: "c090" is a C90.
      return Tape{false, *minutes, "C" + std::to_string(*minutes)};
    }
    return std::nullopt;
  }
  if (auto minutes = whole_minutes(text)) return Tape{false, *minutes, ""};
  return std::nullopt;
}

std::optional<Tape> dat_tape(std::string_view text) {
  if (auto minutes = whole_minutes(text)) return Tape{true, *minutes, ""};
  return std::nullopt;
}

std::string clock_time(long seconds) {
  // For example, 3725 gives h 1, m 2, s 5, which is "1:02:05". 125 gives "2:05": minutes are
  // padded only when hours come first.
  long h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
  auto two = [](long n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
  if (h > 0) return std::to_string(h) + ":" + two(m) + ":" + two(s);
  return std::to_string(m) + ":" + two(s);
}

// Tries every split k from 0 to size. Because the comparison is <=, a later k wins a tie. With
// {100,200,100} and a total of 400, k=1 and k=2 both leave a longer side of 300, and 2 is
// returned. An empty list gives 0.
std::size_t side_a_count(const std::vector<long>& seconds) {
  long total = std::accumulate(seconds.begin(), seconds.end(), 0L);
  std::size_t best = 0;
  long best_longer = total;
  long side_a = 0;
  for (std::size_t k = 0; k <= seconds.size(); ++k) {
    if (k > 0) side_a += seconds[k - 1];
    long longer = std::max(side_a, total - side_a);
    if (longer <= best_longer) {
      best = k;
      best_longer = longer;
    }
  }
  return best;
}

std::size_t side_a_count_at_boundary(const std::vector<long>& seconds,
                                     const std::vector<std::size_t>& boundaries) {
  const std::size_t balanced = side_a_count(seconds);
  // before[k] is the sum of the first k times, so before[balanced] is side A's length in the
  // balanced split.
  std::vector<long> before(seconds.size() + 1, 0);  // running time of the first k tracks
  for (std::size_t k = 0; k < seconds.size(); ++k) before[k + 1] = before[k] + seconds[k];
  const long total = before.back();
  std::optional<std::size_t> best;
  long best_distance = 0, best_longer = 0;
  for (std::size_t k : boundaries) {
    // Boundaries at 0 or at or past the end are skipped, since they would leave a side empty.
    if (k == 0 || k >= seconds.size()) continue;
    long distance = std::labs(before[k] - before[balanced]);
    long longer = std::max(before[k], total - before[k]);
    // With <=, the candidate seen last wins a full tie. With times {300,300,300,300}, balanced 2
    // and boundaries {1,3}, both are 300 away with a longer side of 900, so 3 is returned.
    if (!best || distance < best_distance ||
        (distance == best_distance && longer <= best_longer)) {
      best = k;
      best_distance = distance;
      best_longer = longer;
    }
  }
  return best.value_or(balanced);
}

std::optional<Overrun> side_overrun(const std::vector<long>& seconds, std::size_t first,
                                    std::size_t end, long side_seconds) {
  // elapsed sums every track in [first, end), not only up to the first that overruns. For a
  // 600-second side with {250,250,250}, the third track ends at 750, giving Overrun{2, 3, 150}.
  // end must not exceed seconds.size().
  long elapsed = 0;
  std::optional<std::size_t> first_over;
  for (std::size_t i = first; i < end; ++i) {
    elapsed += seconds[i];
    if (elapsed > side_seconds && !first_over) first_over = i;
  }
  if (!first_over) return std::nullopt;
  return Overrun{*first_over, end, elapsed - side_seconds};
}
