#include "app/language_setting.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "support/fixture_tree.h"

namespace twl {
namespace {

std::string content(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

TEST(LanguageChoiceFile, AnythingButACodeReadsAsSystem) {
  test_support::FixtureTree dir;
  struct Case {
    const char* name;
    std::optional<std::string> content;  // nothing: no file
    LanguageChoice expected;
  };
  const Case cases[] = {
      {"absent", std::nullopt, LanguageChoice::System},
      {"empty", "", LanguageChoice::System},
      {"garbage", "\x89PNG\r\n\x1a\n", LanguageChoice::System},
      {"another language", "fr\n", LanguageChoice::System},
      {"chinese", "zh-CN\n", LanguageChoice::Chinese},
      {"english by hand", "  en\r\n", LanguageChoice::English},
      {"a code in a large file", "en" + std::string(100, ' '), LanguageChoice::System},
  };
  for (const Case& c : cases) {
    if (c.content) dir.write(c.name, *c.content);
    EXPECT_EQ(read_language_choice(dir.path(c.name)), c.expected) << c.name;
  }
  // A folder where the file should be cannot be read as one.
  dir.write("folder/inside", "en");
  EXPECT_EQ(read_language_choice(dir.path("folder")), LanguageChoice::System);
}

// A FIFO, or a link to one, where the file should be: read as "system" without waiting for a
// writer that never comes (the start, and the command tool, would hang before anything shows).
TEST(LanguageChoiceFile, AFileThatWouldBlockIsNotWaitedFor) {
  test_support::FixtureTree dir;
  const auto fifo = dir.path("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_symlink(fifo, dir.path("link"));
  for (const char* name : {"fifo", "link"}) {
    struct Outcome {
      std::mutex mutex;
      std::condition_variable done;
      std::optional<LanguageChoice> read, constructed;
    };
    auto outcome = std::make_shared<Outcome>();
    const auto path = dir.path(name);
    std::thread([outcome, path] {
      LanguageChoice read = read_language_choice(path);
      LanguageChoice constructed = LanguageSetting(Language::English, path).choice();
      std::lock_guard lock(outcome->mutex);
      outcome->read = read;
      outcome->constructed = constructed;
      outcome->done.notify_all();
    }).detach();
    std::unique_lock lock(outcome->mutex);
    bool ended = outcome->done.wait_for(lock, std::chrono::seconds(10),
                                        [&] { return outcome->constructed.has_value(); });
    if (!ended) {
      // Lets a reader stuck in open() go, so that the test ends with its failure.
      std::ofstream(fifo, std::ios::binary) << "en\n";
      FAIL() << name << ": the read waited for a writer";
    }
    EXPECT_EQ(outcome->read, LanguageChoice::System) << name;
    EXPECT_EQ(outcome->constructed, LanguageChoice::System) << name;
  }
}

TEST(LanguageChoiceFile, EveryChoiceRoundTripsAndReplacesTheLastOne) {
  test_support::FixtureTree dir;
  const auto file = dir.path("config/app.tidewell.island/language");  // the folders are made
  for (auto choice : {LanguageChoice::English, LanguageChoice::Chinese, LanguageChoice::System}) {
    ASSERT_TRUE(write_language_choice(file, choice).ok());
    EXPECT_EQ(read_language_choice(file), choice);
    EXPECT_EQ(content(file), std::string(language_choice_code(choice)) + "\n");
  }
  // Nothing is left beside it.
  std::size_t entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
    entries += entry.exists();
  EXPECT_EQ(entries, 1u);
}

TEST(LanguageChoiceFile, AFolderThatCannotBeMadeFailsWithItsName) {
  test_support::FixtureTree dir;
  dir.write("taken", "a file where the folder should be");
  Result<void> written = write_language_choice(dir.path("taken/language"), LanguageChoice::English);
  ASSERT_FALSE(written.ok());
  EXPECT_NE(written.error().message.find("taken"), std::string::npos) << written.error().message;
}

TEST(LanguageSetting, StartsFromTheSavedChoiceAndResolvesAgainstTheSystem) {
  test_support::FixtureTree dir;
  dir.write("language", "en\n");
  LanguageSetting saved_english(Language::Chinese, dir.path("language"));
  EXPECT_EQ(saved_english.choice(), LanguageChoice::English);
  EXPECT_EQ(saved_english.current(), Language::English);
  EXPECT_EQ(saved_english.system(), Language::Chinese);

  LanguageSetting nothing_saved(Language::English, dir.path("absent"));
  EXPECT_EQ(nothing_saved.choice(), LanguageChoice::System);
  EXPECT_EQ(nothing_saved.current(), Language::English);
}

TEST(LanguageSetting, AChoiceIsUsedAtOnceToldOnlyWhenTheLanguageChangesAndSaved) {
  test_support::FixtureTree dir;
  const auto file = dir.path("language");
  LanguageSetting setting(Language::Chinese, file);
  std::vector<Language> heard;
  setting.set_listener([&](Language language) { heard.push_back(language); });

  ASSERT_TRUE(setting.choose(LanguageChoice::English).ok());
  EXPECT_EQ(setting.current(), Language::English);
  EXPECT_EQ(read_language_choice(file), LanguageChoice::English);
  ASSERT_TRUE(setting.choose(LanguageChoice::English).ok());
  ASSERT_TRUE(setting.choose(LanguageChoice::Chinese).ok());
  // "system" on a Chinese system: the language stays, the choice changes and is saved.
  ASSERT_TRUE(setting.choose(LanguageChoice::System).ok());
  EXPECT_EQ(setting.current(), Language::Chinese);
  EXPECT_EQ(read_language_choice(file), LanguageChoice::System);
  EXPECT_EQ(heard, (std::vector<Language>{Language::English, Language::Chinese}));

  // The next run starts where this one ended.
  EXPECT_EQ(LanguageSetting(Language::English, file).choice(), LanguageChoice::System);
}

// The panel sets its choice at every start: the file is written only when it holds another.
TEST(LanguageSetting, TheChoiceTheFileHoldsIsNotWrittenAgain) {
  test_support::FixtureTree dir;
  const auto file = dir.path("language");
  dir.write("language", "zh-CN\n");
  LanguageSetting setting(Language::English, file);
  dir.write("language", "zh-CN \n");  // as a user might leave it by hand
  ASSERT_TRUE(setting.choose(LanguageChoice::Chinese).ok());
  EXPECT_EQ(content(file), "zh-CN \n");

  // A garbage file holds no choice: choosing "system" writes it.
  dir.write("language", "???");
  LanguageSetting from_garbage(Language::English, file);
  EXPECT_EQ(from_garbage.choice(), LanguageChoice::System);
  ASSERT_TRUE(from_garbage.choose(LanguageChoice::System).ok());
  EXPECT_EQ(content(file), "system\n");
}

TEST(LanguageSetting, AChoiceThatCannotBeSavedIsUsedAllTheSame) {
  test_support::FixtureTree dir;
  dir.write("taken", "a file where the folder should be");
  LanguageSetting setting(Language::Chinese, dir.path("taken/language"));
  std::vector<Language> heard;
  setting.set_listener([&](Language language) { heard.push_back(language); });
  EXPECT_FALSE(setting.choose(LanguageChoice::English).ok());
  EXPECT_EQ(setting.current(), Language::English);
  EXPECT_EQ(heard, std::vector<Language>{Language::English});

  // Without a file the choice lasts for the run and nothing is written.
  LanguageSetting for_the_run(Language::Chinese, {});
  EXPECT_TRUE(for_the_run.choose(LanguageChoice::English).ok());
  EXPECT_EQ(for_the_run.current(), Language::English);
}

}  // namespace
}  // namespace twl
