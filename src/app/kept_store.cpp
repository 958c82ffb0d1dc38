/*
 * Keeps a copy of the pages' settings in memory and in a JSON file, with one mutex around both.
 * The constructor loads the file or its backup; restore and save then work out a new copy and hand
 * it to write_locked, which writes it whole through write_file_atomically. Memory takes the new
 * copy even when the write fails, and unwritten_ makes a later call try again. With an empty path
 * the disk is left alone.
 */
#include "app/kept_store.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace twl {

namespace fs = std::filesystem;

namespace {

bool flush_to_disk(std::FILE* f) {
  // Has to come first: the sync below covers only what has already left the stdio buffer.
  if (std::fflush(f) != 0) return false;
#ifdef _WIN32
  return _commit(_fileno(f)) == 0;
#else
  return fsync(fileno(f)) == 0;
#endif
}

// The renames themselves reach the disk with the folder (not needed, nor possible, on Windows).
void flush_folder(const fs::path& folder) {
#ifndef _WIN32
  // A bare file name has an empty parent path, which means the current folder. Failures here are
  // ignored, since the new file is already in place.
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
#else
  (void)folder;
#endif
}

std::optional<std::string> read_bounded(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  // One byte over the limit: a file of exactly max_store_text passes, while a longer one fills the
  // extra byte and is refused without being read to its end.
  std::string text(max_store_text + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // Only bad() counts, because a file shorter than the buffer sets eof and fail in a normal read.
  if (in.bad()) return std::nullopt;
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > max_store_text) return std::nullopt;
  return text;
}

fs::path backup_of(const fs::path& file) {
  fs::path backup = file;
  // Appended to the whole name, so kept-store.json becomes kept-store.json.bak.
  backup += ".bak";
  return backup;
}

}  // namespace

Result<void> write_file_atomically(const fs::path& file, std::string_view text) {
  std::error_code ec;
  fs::path folder = file.parent_path();
  if (!folder.empty()) {
    fs::create_directories(folder, ec);
    if (ec) return Error{folder.string() + ": " + ec.message()};
  }
  // A name of its own, so that two writers never share the half-written file.
  fs::path temp = file;
  temp += ".tmp-" + std::to_string(std::random_device{}());
#ifdef _WIN32
  std::FILE* f = _wfopen(temp.c_str(), L"wb");  // the user's folder may have any name
#else
  std::FILE* f = std::fopen(temp.c_str(), "wb");
#endif
  if (!f) return Error{temp.string() + ": " + std::generic_category().message(errno)};
  bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // Taken at once, before later calls can change errno. If fwrite failed, the flush is skipped and
  // this value stands.
  int error = errno;
  written = written && flush_to_disk(f);
  if (!written) error = errno;
  // Closing can fail too, but its error is reported only when nothing failed earlier.
  if (std::fclose(f) != 0 && written) {
    written = false;
    error = errno;
  }
  if (!written) {
    fs::remove(temp, ec);
    return Error{temp.string() + ": " + std::generic_category().message(error)};
  }
  // The previous copy stays as the backup; replaced only once the new one is whole on disk.
  if (fs::exists(file, ec)) {
    // Until the next rename there is no file under the main name; read_kept_store then finds the
    // old text in the backup.
    fs::rename(file, backup_of(file), ec);
    if (ec) {
      // A separate code, so that the clean-up does not overwrite the error reported below.
      std::error_code ignored;
      fs::remove(temp, ignored);
      return Error{backup_of(file).string() + ": " + ec.message()};
    }
  }
  fs::rename(temp, file, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(temp, ignored);
    return Error{file.string() + ": " + ec.message()};
  }
  flush_folder(folder);
  return {};
}

std::optional<StoreItems> read_kept_store(const fs::path& file) {
  for (const fs::path& candidate : {file, backup_of(file)}) {
    std::optional<std::string> text = read_bounded(candidate);
    if (!text) continue;
    // Text that does not parse counts like a missing file, and the loop goes on to the backup.
    if (Result<StoreItems> items = parse_store_items(*text)) return std::move(*items);
  }
  return std::nullopt;
}

KeptStore::KeptStore(fs::path file) : file_(std::move(file)) {
  if (file_.empty()) return;
  if (std::optional<StoreItems> items = read_kept_store(file_)) kept_ = std::move(*items);
}

StoreItems KeptStore::restore(const std::optional<StoreItems>& store,
                              std::optional<std::string> language) {
  std::lock_guard lock(mutex_);
  // restore_said_ also goes into the decision: once this run has given something back, the next
  // page is given the copy too, even if its store looks complete by then.
  RestoreDecision decision = decide_restore(store, kept_, std::move(language), restore_said_);
  // Both pages start at once and may both find the store empty: said for the first.
  if ((decision.settings_restored > 0 || decision.days_restored > 0) && !restore_said_) {
    restore_said_ = true;
    std::fprintf(stderr,
                 "tidewell: the pages' store came up %s; %zu settings and %zu days of traffic "
                 "given back from %s\n",
                 store ? (store->empty() ? "empty" : "without some of its data") : "unreadable",
                 decision.settings_restored, decision.days_restored, file_.string().c_str());
  }
  // Compared before kept_ is replaced. An unchanged copy is still written when the last write
  // failed. The result is dropped because the page is answered from memory either way, and
  // write_locked reports the failure.
  if ((decision.kept != kept_ || unwritten_) && !file_.empty()) (void)write_locked(decision.kept);
  kept_ = std::move(decision.kept);
  return decision.write;
}

Result<void> KeptStore::save(const StoreItems& saved) {
  std::lock_guard lock(mutex_);
  StoreItems merged = merge_saved(kept_, saved);
  // Saving what is already held costs no disk write, unless the file is behind.
  if (file_.empty() || (merged == kept_ && !unwritten_)) {
    kept_ = std::move(merged);
    return {};
  }
  Result<void> written = write_locked(merged);
  // Kept in memory all the same: the next save writes it whole.
  kept_ = std::move(merged);
  return written;
}

// The caller must hold mutex_, which guards both flags set here. A success clears unwritten_, but
// failure_said_ stays set for the life of the object.
Result<void> KeptStore::write_locked(const StoreItems& items) {
  Result<void> written = write_file_atomically(file_, store_items_json(items));
  unwritten_ = !written;
  if (!written && !failure_said_) {
    failure_said_ = true;
    std::fprintf(stderr, "tidewell: cannot keep a copy of the settings: %s\n",
                 written.error().message.c_str());
  }
  return written;
}

}  // namespace twl
