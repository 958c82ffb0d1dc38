#pragma once
// The program's language: the system's own, the user's choice kept in a small file between
// runs, and who is told when the language changes. Safe to use from any thread.
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>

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

  // Reads the saved choice now. An empty `choice_file` keeps the choice for this run only.
  LanguageSetting(Language system, std::filesystem::path choice_file);

  Language system() const { return system_; }
  LanguageChoice choice() const;
  // The language in use: the choice, resolved against the system's.
  Language current() const;

  // Uses the choice at once (the listener hears of a new language) and saves it when the file
  // does not hold it yet. Fails only when it cannot be saved; it is used all the same.
  Result<void> choose(LanguageChoice choice);
  // Called on the chooser's thread after each change of the language in use.
  void set_listener(Listener listener);

 private:
  const Language system_;
  const std::filesystem::path file_;
  std::mutex choose_mutex_;
  mutable std::mutex mutex_;
  LanguageChoice choice_;
  std::optional<LanguageChoice> saved_;  // what the file holds, when known
  Listener listener_;
};

}  // namespace twl
