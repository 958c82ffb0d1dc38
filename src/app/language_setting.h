#pragma once
// The program's language: the system's own, the user's choice kept in a small file between
// runs, and who is told when the language changes. Safe to use from any thread.
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "core/async_runtime.h"
#include "core/language.h"
#include "core/result.h"

namespace twl {

// The choice the file holds: System when it is absent, unreadable or holds anything else.
LanguageChoice read_language_choice(const std::filesystem::path& file);
// Writes the choice's code beside the file and renames it over, so a reader never sees half of
// it; makes the file's folder first.
Result<void> write_language_choice(const std::filesystem::path& file, LanguageChoice choice);

class LanguageSetting {
 public:
  using Listener = std::function<void(Language)>;
  using Writer = std::function<Result<void>(const std::filesystem::path&, LanguageChoice)>;
  using Saved = std::function<void(Result<void>)>;

  // Reads the saved choice now. An empty `choice_file` keeps the choice for this run only.
  // `writer` saves a choice (tests stand in for the file system).
  LanguageSetting(Language system, std::filesystem::path choice_file,
                  Writer writer = write_language_choice);
  // Waits for the saves still queued.
  ~LanguageSetting();
  LanguageSetting(const LanguageSetting&) = delete;
  LanguageSetting& operator=(const LanguageSetting&) = delete;

  Language system() const { return system_; }
  LanguageChoice choice() const;
  // The language in use: the choice, resolved against the system's.
  Language current() const;

  // Uses the choice at once (the listener hears of a new language, on this thread) and saves it
  // on a thread of its own when the file does not hold it yet, so that a slow folder never holds
  // the caller. Choices are used and saved in the order they came; a save still waiting is
  // replaced by a newer choice, and the file ends with the last one. `done` hears, on the saving
  // thread (or at once when there is nothing to save), whether the file holds this choice or a
  // later one; a failure means only that it cannot be kept, it is used all the same.
  void choose(LanguageChoice choice, Saved done);
  // The same, waiting for the save.
  Result<void> choose(LanguageChoice choice);
  // Called on the chooser's thread after each change of the language in use.
  void set_listener(Listener listener);

 private:
  void save_waiting();

  const Language system_;
  const std::filesystem::path file_;
  const Writer writer_;
  std::mutex choose_mutex_;
  mutable std::mutex mutex_;
  LanguageChoice choice_;
  std::optional<LanguageChoice> saved_;  // what the file holds, when known
  Listener listener_;
  // The newest choice to save and who waits for it; `saving_` while the saver has work.
  LanguageChoice wanted_ = LanguageChoice::System;
  std::vector<Saved> waiting_;
  bool saving_ = false;
  // Last, so that it stops (and finishes what is queued) before the members above go.
  AsyncRuntime saver_{1};
};

}  // namespace twl
