#pragma once
// The host's own copy of the pages' settings store, in a file of the data folder beside the web
// engine's: what the pages saved last, given back when their store comes up empty, damaged or
// older (core/kept_store.h has the rules). Safe to use from any thread.
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "core/kept_store.h"
#include "core/result.h"

namespace twl {

// Writes `text` to a temporary file beside `file`, flushes it to the disk, keeps the current
// file as `<file>.bak` and renames the new one over it, so that a reader finds the old or the new
// text whole, never a part. Makes the folder first.
Result<void> write_file_atomically(const std::filesystem::path& file, std::string_view text);

// The text of `file`, or of its backup when the file is missing or not a store; nothing when
// neither holds one.
std::optional<StoreItems> read_kept_store(const std::filesystem::path& file);

class KeptStore {
 public:
  // Reads the copy now. An empty `file` keeps nothing (tests, tools without a data folder).
  explicit KeptStore(std::filesystem::path file);

  // A page starts with `store` (nothing: it cannot read it): the items it writes before reading
  // its settings. Says on standard error what it gave back; takes an existing user's store over.
  // `language`: the choice the host keeps elsewhere, when one was made.
  StoreItems restore(const std::optional<StoreItems>& store,
                     std::optional<std::string> language = std::nullopt);
  // A page saved: merged into the copy (core/kept_store.h) and written. A failure is said on
  // standard error once a run, and answered.
  Result<void> save(const StoreItems& saved);

  const std::filesystem::path& file() const { return file_; }

 private:
  Result<void> write_locked(const StoreItems& items);

  const std::filesystem::path file_;
  std::mutex mutex_;
  StoreItems kept_;
  bool failure_said_ = false;
  bool restore_said_ = false;
  bool unwritten_ = false;  // the copy in memory is newer than the file
};

}  // namespace twl
