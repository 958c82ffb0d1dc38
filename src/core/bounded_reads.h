#pragma once
// Reads of local files that may never return (a share that went silent keeps open() or read()
// waiting for good): each runs on a thread of its own, never on a runtime worker, at most one
// per path at once and a few in all, and every caller hears back by its deadline.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace twl {

inline constexpr std::size_t max_reads_in_flight = 4;

class BoundedReads {
 public:
  // Reads one file whole, or nothing; may block for as long as the file system does.
  using Read = std::function<std::optional<std::string>(const std::string& path)>;
  using Done = std::function<void(std::optional<std::string>)>;

  explicit BoundedReads(Read read, std::size_t max_in_flight = max_reads_in_flight);

  // Returns at once. `done` is called once: with the bytes, or with nothing when the read
  // failed, had not ended by `deadline`, or `max_in_flight` reads of other paths have not ended
  // (stuck ones included). A path already being read is not read again: the caller joins it.
  void read(const std::string& path, std::chrono::steady_clock::time_point deadline, Done done);

  // Reads started and not yet ended.
  std::size_t in_flight() const;

 private:
  struct State;
  // Hands the read's result to every caller that waits for `path`.
  static void finish(State& state, const std::string& path,
                     const std::optional<std::string>& bytes);

  std::shared_ptr<State> state_;
};

}  // namespace twl
