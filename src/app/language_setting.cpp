/*
 * Holds the language choice, resolves it against the system's language and saves it in a small
 * file. choose changes the choice in memory, calls the listener if the resolved language changed,
 * and leaves the write to save_waiting, normally on the saver's thread. Choices that arrive during
 * a write are joined: the latest is written and all their callbacks get its result. choose_mutex_
 * keeps calls in order; mutex_ guards the state and is released before the listener, the writer or
 * a callback runs.
 */
#include "app/language_setting.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <condition_variable>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

namespace twl {

namespace fs = std::filesystem;

namespace {

// Far more than any choice's code: a larger file is not one of ours.
constexpr std::streamsize max_choice_file_size = 64;

#ifdef _WIN32
std::optional<std::string> read_small_file(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  // Room for 65 bytes against a limit of 64, so a file that is too large shows itself by filling
  // the last one.
  std::string text(max_choice_file_size + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.bad()) return std::nullopt;
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > static_cast<std::size_t>(max_choice_file_size)) return std::nullopt;
  return text;
}
#else
// Opened without waiting and read only when it is a regular file: a FIFO or a device at the
// path would otherwise hold every start (and the command tool) before anything is shown.
std::optional<std::string> read_small_file(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  // Closes the descriptor on every return below.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  // Asks about the open descriptor, not the path, so the answer is for the very file that is read.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  std::string text(max_choice_file_size + 1, '\0');
  std::size_t got = 0;
  // A read may return less than asked for, so it repeats until the end of the file or 65 bytes.
  // One interrupted by a signal is tried again.
  while (got < text.size()) {
    const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got > static_cast<std::size_t>(max_choice_file_size)) return std::nullopt;
  text.resize(got);
  return text;
}
#endif

}  // namespace

// A missing, oversized or unrecognised file counts as following the system.
LanguageChoice read_language_choice(const fs::path& file) {
  std::optional<std::string> text = read_small_file(file);
  return text ? parse_stored_language_choice(*text).value_or(LanguageChoice::System)
              : LanguageChoice::System;
}

Result<void> write_language_choice(const fs::path& file, LanguageChoice choice) {
  std::error_code ec;
  if (file.has_parent_path()) {
    fs::create_directories(file.parent_path(), ec);
    if (ec) return Error{file.parent_path().string() + ": " + ec.message()};
  }
  // A name of its own, so that two writers never share the half-written file.
  fs::path temp = file;
  temp += ".tmp-" + std::to_string(std::random_device{}());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << language_choice_code(choice) << '\n';
    // Closed before the check, because buffered text may reach the file only now and a failure
    // would show here.
    out.close();
    if (!out) {
      fs::remove(temp, ec);
      return Error{temp.string() + ": cannot write"};
    }
  }
  // The temporary file is in the same folder, so the rename stays within one file system and
  // replaces the old choice in one step.
  fs::rename(temp, file, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(temp, ignored);
    return Error{file.string() + ": " + ec.message()};
  }
  return {};
}

LanguageSetting::LanguageSetting(Language system, fs::path choice_file, Writer writer)
    : system_(system),
      file_(std::move(choice_file)),
      writer_(std::move(writer)),
      choice_(LanguageChoice::System) {
  if (file_.empty()) return;
  if (std::optional<std::string> text = read_small_file(file_)) {
    // Stays empty when the text is not a known choice. That differs from a stored System: choosing
    // System later is then still written.
    saved_ = parse_stored_language_choice(*text);
    choice_ = saved_.value_or(LanguageChoice::System);
  }
}

LanguageSetting::~LanguageSetting() {
  // Comes before the members that save_waiting uses are destroyed.
  saver_.stop();
}

LanguageChoice LanguageSetting::choice() const {
  std::lock_guard lock(mutex_);
  return choice_;
}

Language LanguageSetting::current() const {
  std::lock_guard lock(mutex_);
  return resolve_language(choice_, system_);
}

void LanguageSetting::choose(LanguageChoice choice, Saved done) {
  // One choice after another: the listener and the saver hear them in the order they came.
  std::lock_guard in_turn(choose_mutex_);
  Listener listener;
  Language before, after;
  // Example: the file holds A and B is being written when A is chosen again. saved_ still equals
  // A, but the choice must be queued, or the file would end up with B.
  bool save = false;
  {
    std::lock_guard lock(mutex_);
    before = resolve_language(choice_, system_);
    choice_ = choice;
    after = resolve_language(choice_, system_);
    // Nothing to write when the file holds it and no other choice is on its way there.
    save = !file_.empty() && (saving_ || saved_ != choice);
    // Copied under the lock so that it can be called after unlocking, when set_listener may
    // already be replacing it.
    listener = listener_;
    if (save) {
      // Overwrites a choice still waiting, whose callback stays in the queue.
      wanted_ = choice;
      waiting_.push_back(std::move(done));
    }
  }
  // A choice that resolves to the same language is still saved, but the listener is not called.
  if (before != after && listener) listener(after);
  if (!save) {
    if (done) done({});
    return;
  }
  {
    std::lock_guard lock(mutex_);
    // saving_ is cleared under this lock and only with an empty queue, so the entry added above
    // cannot be stranded. If the saver took it and ended in between, the new run finds nothing and
    // stops.
    if (saving_) return;  // the saver takes it with what waits
    saving_ = true;
  }
  // When no thread can be started, the write happens here, on the caller's thread.
  if (!saver_.spawn([this] { save_waiting(); })) save_waiting();
}

Result<void> LanguageSetting::choose(LanguageChoice choice) {
  std::mutex mutex;
  std::condition_variable ended;
  std::optional<Result<void>> outcome;
  // The callback may run on this very thread before the wait begins; the predicate then holds at
  // once. The captured locals stay valid because this function does not return before the outcome
  // is set.
  choose(choice, [&](Result<void> saved) {
    std::lock_guard lock(mutex);
    outcome = std::move(saved);
    ended.notify_all();
  });
  std::unique_lock lock(mutex);
  ended.wait(lock, [&] { return outcome.has_value(); });
  return std::move(*outcome);
}

void LanguageSetting::save_waiting() {
  for (;;) {
    std::vector<Saved> answered;
    LanguageChoice choice;
    bool write;
    {
      std::lock_guard lock(mutex_);
      // Checked and cleared under one lock, so a choice is either seen here or finds saving_ false
      // and starts a new run.
      if (waiting_.empty()) {
        saving_ = false;
        return;
      }
      answered.swap(waiting_);
      choice = wanted_;
      // Nothing is written when the latest choice is back to what the file holds; the callbacks
      // get a success.
      write = saved_ != choice;
    }
    // Runs without the lock, so readers and new choices do not wait for the disk.
    Result<void> saved = write ? writer_(file_, choice) : Result<void>{};
    if (write) {
      std::lock_guard lock(mutex_);
      // After a failure the file's content counts as unknown, so choosing the same language again
      // makes another attempt.
      saved_ = saved ? std::optional(choice) : std::nullopt;
    }
    // Everyone in the batch gets the same result, including those whose choice was replaced before
    // it was written.
    for (Saved& done : answered)
      if (done) done(saved);
  }
}

void LanguageSetting::set_listener(Listener listener) {
  // A choose that already copied the previous listener may still call it after this returns.
  std::lock_guard lock(mutex_);
  listener_ = std::move(listener);
}

}  // namespace twl
