/*
 * Tests the file functions and KeptStore on real files, each test in a temporary folder of its
 * own. Write failures are provoked by putting a plain file where the folder should be, and a
 * restart is played by building another KeptStore on the same path. Messages are checked by
 * capturing standard error around the calls.
 */
#include "app/kept_store.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

namespace twl {
namespace {

namespace fs = std::filesystem;

struct Folder {
  // The random number keeps test runs going on at the same time out of each other's folders.
  fs::path path =
      fs::temp_directory_path() / ("twl-kept-" + std::to_string(std::random_device{}()));
  Folder() { fs::create_directories(path); }
  ~Folder() {
    std::error_code ec;
    // Gives the owner full access again before removing. Both calls take an error code, so the
    // destructor does not throw on a file system error.
    fs::permissions(path, fs::perms::owner_all, ec);
    fs::remove_all(path, ec);
  }
};

// Binary, to compare the exact bytes. A missing file reads as an empty string.
std::string text_of(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void put(const fs::path& file, const std::string& text) {
  // The temporary stream is closed at the end of the statement, so the text is in the file before
  // the next line runs.
  std::ofstream(file, std::ios::binary) << text;
}

TEST(KeptStoreFile, WritesWholeAndKeepsThePreviousCopy) {
  Folder folder;
  fs::path file = folder.path / "deeper" / "kept-store.json";
  ASSERT_TRUE(write_file_atomically(file, "one"));  // the folder is made
  EXPECT_EQ(text_of(file), "one");
  // The first write finds no earlier file to set aside.
  EXPECT_FALSE(fs::exists(file.string() + ".bak"));
  ASSERT_TRUE(write_file_atomically(file, "two"));
  // A third write shows that the backup is one step deep: "two" moves to .bak and "one" is gone.
  ASSERT_TRUE(write_file_atomically(file, "three"));
  EXPECT_EQ(text_of(file), "three");
  EXPECT_EQ(text_of(file.string() + ".bak"), "two");
  int leftovers = 0;
  for (const auto& entry : fs::directory_iterator(file.parent_path()))
    leftovers += entry.path().filename().string().find(".tmp-") != std::string::npos;
  EXPECT_EQ(leftovers, 0);
}

TEST(KeptStoreFile, AFolderThatCannotBeMadeFails) {
  Folder folder;
  // A file where the folder should be: nothing can be made under it.
  put(folder.path / "blocked", "x");
  Result<void> written = write_file_atomically(folder.path / "blocked" / "kept-store.json", "new");
  ASSERT_FALSE(written);
  // The error starts with the path of the folder that could not be made.
  EXPECT_NE(written.error().message.find("blocked"), std::string::npos) << written.error().message;
  EXPECT_TRUE(fs::is_regular_file(folder.path / "blocked"));
}

TEST(KeptStoreFile, ReadsTheBackupWhenTheCopyIsDamaged) {
  Folder folder;
  fs::path file = folder.path / "kept-store.json";
  struct Case {
    const char* what;
    // Nothing means the file does not exist, which differs from an empty file.
    std::optional<std::string> main, backup;
    std::optional<StoreItems> read;
  };
  // The too large case is well-formed JSON, but its max_store_text letters plus 12 characters
  // around them exceed the limit, so size alone rules it out. In the damaged pair, [] is valid
  // JSON yet holds no store items.
  const Case cases[] = {
      {"neither", std::nullopt, std::nullopt, std::nullopt},
      {"the copy", R"({"twl_a":"1"})", R"({"twl_a":"0"})", StoreItems{{"twl_a", "1"}}},
      {"truncated copy", R"({"twl_a":)", R"({"twl_a":"0"})", StoreItems{{"twl_a", "0"}}},
      {"empty copy", "", R"({"twl_a":"0"})", StoreItems{{"twl_a", "0"}}},
      {"no copy", std::nullopt, R"({"twl_a":"0"})", StoreItems{{"twl_a", "0"}}},
      {"both damaged", "\x01\x02", "[]", std::nullopt},
      {"too large", "{\"twl_a\":\"" + std::string(max_store_text, 'a') + "\"}", std::nullopt,
       std::nullopt},
  };
  for (const Case& c : cases) {
    // The cases share a folder, so files of the previous one go first; removing a missing file is
    // no error.
    fs::remove(file);
    fs::remove(file.string() + ".bak");
    if (c.main) put(file, *c.main);
    if (c.backup) put(file.string() + ".bak", *c.backup);
    EXPECT_EQ(read_kept_store(file), c.read) << c.what;
  }
}

TEST(KeptStoreFile, AFailingSaveIsAnsweredAndSaidOnce) {
  Folder folder;
  put(folder.path / "blocked", "x");
  KeptStore store(folder.path / "blocked" / "kept-store.json");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(store.save({{"twl_theme_mode", "dark"}}));
  // This write fails as well, but "light" replaces "dark" in memory.
  EXPECT_FALSE(store.save({{"twl_theme_mode", "light"}}));
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("cannot keep a copy of the settings"), std::string::npos) << said;
  // Searching on from one character past the first hit finds no second message.
  EXPECT_EQ(said.find("cannot keep", said.find("cannot keep") + 1), std::string::npos) << said;
  // Once the folder can be made the copy in memory is written whole, and read back next time.
  fs::remove(folder.path / "blocked");
  // Only the pin setting is passed, yet the file also receives the theme from the failed saves.
  EXPECT_TRUE(store.save({{"twl_pin_taskbar", "true"}}));
  KeptStore next(folder.path / "blocked" / "kept-store.json");
  testing::internal::CaptureStderr();
  // A store that is present but empty, unlike nothing, which means it could not be read.
  StoreItems back = next.restore(StoreItems{});
  EXPECT_EQ(back, (StoreItems{{"twl_theme_mode", "light"}, {"twl_pin_taskbar", "true"}}));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("2 settings and 0 days"),
            std::string::npos);
}

TEST(KeptStoreFile, TheSecondPageOfARunThatGaveBackHoldsTheCopyToo) {
  Folder folder;
  const StoreItems kept = {{"twl_theme_mode", "dark"}, {"twl_store_revision", "3"}};
  // The temporary object writes the file and is gone, so the next one starts from the disk as a
  // new run would.
  ASSERT_TRUE(KeptStore(folder.path / "kept-store.json").save(kept));
  KeptStore store(folder.path / "kept-store.json");
  testing::internal::CaptureStderr();
  EXPECT_EQ(store.restore(StoreItems{}), kept);  // the island: its store came up empty
  // The panel sees what the island wrote back (which the engine may drop): given it all the same.
  EXPECT_EQ(store.restore(kept), kept);
  std::string said = testing::internal::GetCapturedStderr();
  // Both pages were given the copy, but just the first was reported.
  EXPECT_EQ(said.find("given back", said.find("given back") + 1), std::string::npos) << said;
  // A run whose store was sound gives nothing.
  KeptStore sound(folder.path / "kept-store.json");
  // This object has given nothing back yet, so a store equal to the copy needs no items.
  EXPECT_TRUE(sound.restore(kept).empty());
}

}  // namespace
}  // namespace twl
