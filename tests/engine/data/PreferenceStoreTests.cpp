/*
 * Exercises a store of typed preferences that answers from a cache in memory and commits changes
 * to an SQLite file. Setting and deleting touch the cache alone; a save, direct or in the
 * background, moves the pending changes to the file, and a reload drops them and reads the file
 * again. Tests therefore open a second store on the same path, or reload, whenever they want to
 * know what is really on disk. Later parts cover locations that cannot be used, damaged files,
 * failed commits and a writer process killed in the middle of its work.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include <sqlite3.h>

#include <atomic>

#include "engine/core/Log.h"
#include "engine/data/PreferenceStore.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Gives each test a fresh folder, so that stores, set-aside files and write-ahead logs of one test
// cannot be seen by another.
class PreferenceStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "dunor-prefs-XXXXXX").string();
        // mkdtemp replaces the X characters inside the string itself, so the pattern holds the
        // real folder name only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        // The overload with an error code is used so that a failed removal does not throw out of
        // the teardown.
        fs::remove_all(dir_, ec);
    }

    const fs::path& Dir() const { return dir_; }
    std::string PrefsPath() const { return (dir_ / "prefs.sqlite").string(); }

    static std::string ReadBytes(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Overwrites bytes in place from the given offset and leaves the rest of the file as it was.
    // Opening for both reading and writing does not truncate, but it fails when the file does not
    // exist; the second open then creates it.
    static void WriteBytes(const fs::path& path, const std::string& bytes, std::streamoff at = 0) {
        std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
        if (!out) out.open(path, std::ios::binary | std::ios::out);
        out.seekp(at);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<fs::path> MovedAside() const {
        std::vector<fs::path> found;
        // Searching backwards from position 0 can match only at the start of the name, so this is
        // a prefix test. The live file and its companion files do not match.
        for (const auto& entry : fs::directory_iterator(dir_))
            if (entry.path().filename().string().rfind("prefs.sqlite.corrupt-", 0) == 0)
                found.push_back(entry.path());
        return found;
    }

  private:
    fs::path dir_;
};

TEST_F(PreferenceStoreTest, ValuesReadBackWithTheirTypes) {
    PreferenceStore store(PrefsPath());
    EXPECT_FALSE(store.HasKey("Money"));
    EXPECT_EQ(store.GetInt("Money"), 0);
    EXPECT_EQ(store.GetInt("Money", 7), 7);
    EXPECT_EQ(store.GetFloat("Volume", 0.5f), 0.5f);
    EXPECT_EQ(store.GetString("Name", "none"), "none");
    EXPECT_EQ(store.GetString("Name"), "");

    store.SetInt("Money", -250);
    store.SetFloat("Volume", 0.1f);
    store.SetString("Name", "Wheel \xE2\x80\x94 \"quoted\"");
    // The length is passed explicitly because the text contains a zero byte; as a plain C string
    // it would end after "a". The three bytes must come back whole, also from the file.
    store.SetString("Binary", std::string_view("a\0b", 3));
    store.SetString("Empty", "");
    EXPECT_TRUE(store.HasKey("Money"));
    EXPECT_EQ(store.GetInt("Money"), -250);
    EXPECT_EQ(store.GetFloat("Volume"), 0.1f);
    EXPECT_EQ(store.GetString("Name"), "Wheel \xE2\x80\x94 \"quoted\"");
    EXPECT_TRUE(store.HasKey("Empty"));
    // A stored empty string counts as present, so the default is not returned for it.
    EXPECT_EQ(store.GetString("Empty", "default"), "");

    store.Save();
    store.Reload();
    EXPECT_EQ(store.GetInt("Money"), -250);
    EXPECT_EQ(store.GetFloat("Volume"), 0.1f);  // exact: a float survives the file unchanged
    EXPECT_EQ(store.GetString("Name"), "Wheel \xE2\x80\x94 \"quoted\"");
    EXPECT_EQ(store.GetString("Binary"), std::string_view("a\0b", 3));
    EXPECT_EQ(store.GetString("Empty", "default"), "");
}

TEST_F(PreferenceStoreTest, ReadingAnotherTypeGivesTheDefault) {
    PreferenceStore store(PrefsPath());
    store.SetInt("int", 5);
    store.SetFloat("float", 2.5f);
    store.SetString("string", "5");
    for (int pass = 0; pass < 2; ++pass) {  // in the cache, then from the file
        SCOPED_TRACE(pass == 0 ? "cache" : "file");
        EXPECT_EQ(store.GetFloat("int", -1.0f), -1.0f);
        EXPECT_EQ(store.GetString("int", "d"), "d");
        EXPECT_EQ(store.GetInt("float", -1), -1);
        EXPECT_EQ(store.GetString("float", "d"), "d");
        EXPECT_EQ(store.GetInt("string", -1), -1);
        EXPECT_EQ(store.GetFloat("string", -1.0f), -1.0f);
        // Presence does not depend on type: a key read as the wrong type gives the default but
        // still exists.
        EXPECT_TRUE(store.HasKey("int") && store.HasKey("float") && store.HasKey("string"));
        // The first pass ends by moving the values to the file and back, so the second one checks
        // types that were loaded from disk. After the second pass the replacement below starts
        // from loaded values too.
        store.Save();
        store.Reload();
    }
    store.SetString("int", "now text");  // a set replaces the type
    EXPECT_EQ(store.GetInt("int", -1), -1);
    EXPECT_EQ(store.GetString("int"), "now text");
}

TEST_F(PreferenceStoreTest, OnlySavedChangesSurviveARestart) {
    {
        PreferenceStore store(PrefsPath());
        store.SetInt("saved", 1);
        store.Save();
        EXPECT_FALSE(store.HasUnsavedChanges());
        store.SetInt("unsaved", 2);
        store.SetInt("saved", 3);
        EXPECT_TRUE(store.HasUnsavedChanges());
        // A reload throws away pending changes: the 3 set above gives way to the saved 1, the new
        // key vanishes, and nothing is left to save.
        store.Reload();
        EXPECT_EQ(store.GetInt("saved"), 1);
        EXPECT_FALSE(store.HasKey("unsaved"));
        EXPECT_FALSE(store.HasUnsavedChanges());
        store.SetInt("unsaved", 2);
    }  // destruction does not save
    PreferenceStore reopened(PrefsPath());
    EXPECT_EQ(reopened.GetInt("saved"), 1);
    EXPECT_FALSE(reopened.HasKey("unsaved"));
}

TEST_F(PreferenceStoreTest, DeletionsReachTheFileOnlyOnSave) {
    PreferenceStore store(PrefsPath());
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.Save();

    store.DeleteKey("a");
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("a", -1), -1);
    // The deletion was still pending, so reading the file again brings the key back.
    store.Reload();
    EXPECT_EQ(store.GetInt("a"), 1);

    store.DeleteKey("a");
    // Deleting a key that does not exist must not disturb the other deletion in the same save.
    store.DeleteKey("never-there");
    store.Save();
    store.Reload();
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("b"), 2);

    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("b"));
    store.Reload();
    EXPECT_EQ(store.GetInt("b"), 2);

    // The order inside one save matters: the clear has to reach the file before the new row, or
    // "after" would be wiped along with "b".
    store.DeleteAll();
    store.SetInt("after", 3);  // set after a clear within one save
    store.Save();
    store.Reload();
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_EQ(store.GetInt("after"), 3);

    store.SetInt("c", 4);
    store.DeleteKey("c");  // set then delete before a save: nothing is stored
    store.Save();
    store.Reload();
    EXPECT_FALSE(store.HasKey("c"));
}

TEST_F(PreferenceStoreTest, KeysAndValuesAreStoredVerbatim) {
    // Each text serves as key and as part of its value. Quotes, statement ends, a placeholder and
    // the LIKE wildcards would change a statement if they were pasted into it instead of being
    // bound, and the empty key must work like the others.
    const std::string texts[] = {
        "'; DROP TABLE preferences; --",
        "Robert'); DELETE FROM preferences; --",
        "a\"b\"c",
        "%",
        "_",
        "?1",
        "key with spaces",
        "\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87",
        "",
        "v1_3_SomeKey0",
    };
    {
        PreferenceStore store(PrefsPath());
        for (const std::string& t : texts) store.SetString(t, "value of " + t);
        store.SetInt("plain", 9);
        store.Save();
    }
    PreferenceStore store(PrefsPath());
    for (const std::string& t : texts) EXPECT_EQ(store.GetString(t), "value of " + t) << t;
    EXPECT_EQ(store.GetInt("plain"), 9);
    EXPECT_FALSE(store.HasKey("other"));  // "%" and "_" match only themselves
    // If the key were matched as a pattern, "%" would delete every row; the surviving "_" shows
    // that it is compared literally.
    store.DeleteKey("%");
    store.Save();
    store.Reload();
    EXPECT_FALSE(store.HasKey("%"));
    EXPECT_TRUE(store.HasKey("_"));
}

TEST_F(PreferenceStoreTest, TwoStoresOnOneFileSeeEachOthersSaves) {
    PreferenceStore writer(PrefsPath());
    PreferenceStore reader(PrefsPath());
    EXPECT_FALSE(reader.HasKey("k"));
    writer.SetInt("k", 1);
    writer.Save();
    EXPECT_FALSE(reader.HasKey("k"));  // the cache was read before the save
    reader.Reload();
    EXPECT_EQ(reader.GetInt("k"), 1);
}

TEST_F(PreferenceStoreTest, UnusableLocationRunsInMemory) {
    // Two ways to fail: the parent folders do not exist, and the path names a folder instead of a
    // file.
    const std::string paths[] = {(Dir() / "missing" / "dir" / "prefs.sqlite").string(), Dir().string()};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        LogCapture log;
        PreferenceStore store(path);
        store.SetInt("k", 5);
        EXPECT_EQ(store.GetInt("k"), 5);
        store.Save();
        // Without a file a save still marks the changes as dealt with, so this flag alone does not
        // prove that anything is on disk. IsPersistent tells the two situations apart.
        EXPECT_FALSE(store.HasUnsavedChanges());
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "\"" + path + "\""));
        // There is no file to read back, so a reload leaves the store empty, even for values that
        // were "saved".
        store.Reload();
        EXPECT_FALSE(store.HasKey("k"));
    }
    EXPECT_FALSE(std::filesystem::exists(Dir() / "missing"));
    EXPECT_TRUE(std::filesystem::is_directory(Dir()));  // a directory is never moved aside as corrupt
}

// A valid database whose table another program (or an older build) laid out: nothing in it can be
// read or written, so it is set aside like a corrupt file instead of running in memory at every start.
TEST_F(PreferenceStoreTest, AWrongTableLayoutIsSetAsideLikeACorruptFile) {
    // In turn: no type column, no key column, a key that is not the primary key, an additional
    // column that refuses rows leaving it out, and a view in place of the table.
    for (const char* schema :
         {"CREATE TABLE preferences (key TEXT PRIMARY KEY, value)",
          "CREATE TABLE preferences (name TEXT PRIMARY KEY, type INTEGER, value)",
          "CREATE TABLE preferences (key TEXT, type INTEGER, value)",
          "CREATE TABLE preferences (key TEXT PRIMARY KEY, type INTEGER, value, extra NOT NULL)",
          "CREATE VIEW preferences AS SELECT 1 AS key, 2 AS type, 3 AS value"}) {
        SCOPED_TRACE(schema);
        // Clears what the previous round left. A remaining database would already have the table,
        // so the CREATE would fail, and an old set-aside file would spoil the count of one below.
        for (const fs::path& old : MovedAside()) fs::remove(old);
        fs::remove(PrefsPath());
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(PrefsPath().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, schema, nullptr, nullptr, nullptr), SQLITE_OK);
        // Closed before the store opens the path, so that the layout is the only thing wrong with
        // the file.
        sqlite3_close(db);

        LogCapture log;
        PreferenceStore store(PrefsPath());
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "moved the corrupt \"" + PrefsPath() + "\""));
        EXPECT_EQ(MovedAside().size(), 1u);
        store.SetInt("k", 3);
        store.Save();
        PreferenceStore reopened(PrefsPath());
        EXPECT_EQ(reopened.GetInt("k"), 3);
    }
}

// A good store the game cannot write beside: its values load, and the log says changes stay unsaved.
TEST_F(PreferenceStoreTest, AStoreThatCannotBeWrittenOpensReadOnly) {
    {
        PreferenceStore store(PrefsPath());
        store.SetInt("level", 7);
        store.SetString("name", "Ann");
        store.Save();
    }
    // The write-ahead log cannot be made where a folder of its name stands, even for root; without
    // root, the folder itself is made read-only too.
    fs::create_directory(PrefsPath() + "-wal");
    // Root ignores permission bits, so for root the folder in the way of the log is the only
    // obstacle, and changing the mode would prove nothing.
    const bool canDenyWrites = geteuid() != 0;
    if (canDenyWrites) fs::permissions(Dir(), fs::perms::owner_read | fs::perms::owner_exec);
    const std::string before = ReadBytes(PrefsPath());
    {
        LogCapture log;
        PreferenceStore store(PrefsPath());
        EXPECT_EQ(store.GetInt("level"), 7);
        EXPECT_EQ(store.GetString("name"), "Ann");
        EXPECT_TRUE(store.IsReadOnly());
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "\"" + PrefsPath() +
                                                      "\" is read-only: its preferences are "
                                                      "loaded, but changes cannot be saved"));
        // Changes still work in memory: the 8 can be read back after the save, while the file
        // keeps the 7 that is checked at the end. The file is also left where it is, since being
        // unwritable is not the same as being corrupt.
        store.SetInt("level", 8);
        store.Save();
        EXPECT_EQ(store.GetInt("level"), 8);
        EXPECT_FALSE(store.HasUnsavedChanges());
        EXPECT_TRUE(MovedAside().empty());
    }
    // Write access has to return before the blocking folder can be removed and before the teardown
    // can delete everything.
    if (canDenyWrites) fs::permissions(Dir(), fs::perms::owner_all);
    // Comparing the bytes shows that opening, setting and saving left the database file untouched.
    EXPECT_EQ(ReadBytes(PrefsPath()), before);
    fs::remove(PrefsPath() + "-wal");
    PreferenceStore reopened(PrefsPath());
    EXPECT_EQ(reopened.GetInt("level"), 7);
    EXPECT_TRUE(reopened.IsPersistent());
}

TEST_F(PreferenceStoreTest, UsableFromAnotherThread) {
    PreferenceStore store(PrefsPath());
    // Both threads set keys without a lock of their own while the worker also saves, so the store
    // itself has to order the calls. The keys are disjoint, which makes the final values
    // predictable.
    std::thread worker([&] {
        for (int i = 0; i < 200; ++i) {
            store.SetInt("worker", i);
            if (i % 20 == 0) store.Save();
        }
        store.Save();
    });
    for (int i = 0; i < 200; ++i) {
        store.SetInt("main" + std::to_string(i % 10), i);
        store.GetInt("worker");
    }
    worker.join();
    store.Save();
    store.Reload();
    EXPECT_EQ(store.GetInt("worker"), 199);
    // The main thread writes ten keys in rotation; "main9" was last written at i = 199, since 199
    // % 10 = 9.
    EXPECT_EQ(store.GetInt("main9"), 199);
}

TEST_F(PreferenceStoreTest, InstanceUsesTheDefaultPath) {
    PreferenceStore::SetDefaultPath(PrefsPath());
    PreferenceStore& game = PreferenceStore::Instance();
    EXPECT_EQ(&game, &PreferenceStore::Instance());
    EXPECT_EQ(game.Path(), PrefsPath());
    game.SetInt("QualityLevel", 3);
    game.Save();
    // A separate store reads the file while the shared instance is still open, which proves that
    // the save went to the default path.
    EXPECT_EQ(PreferenceStore(PrefsPath()).GetInt("QualityLevel"), 3);

    const std::string other = (Dir() / "other.sqlite").string();
    PreferenceStore::SetDefaultPath(other);
    // Changing the default path keeps the same object, so references held elsewhere stay valid,
    // but its contents are now those of the other file, where the key is absent.
    EXPECT_EQ(&game, &PreferenceStore::Instance());
    EXPECT_EQ(PreferenceStore::DefaultPath(), other);
    EXPECT_FALSE(game.HasKey("QualityLevel"));
    EXPECT_TRUE(game.IsPersistent());
    PreferenceStore::SetDefaultPath("");
}

// The commit runs on the writer thread: the caller returns, is told once it is on disk, and a
// store going away (the game quitting) waits for the commit in flight.
TEST_F(PreferenceStoreTest, BackgroundCommitLandsAndClosingWaitsForIt) {
    // Declared outside the block so that it outlives the store, whose callback writes to it. It is
    // atomic because that write happens on the writer thread.
    std::atomic<bool> committed = false;
    {
        PreferenceStore store(PrefsPath());
        for (int i = 0; i < 1000; ++i) store.SetInt("k" + std::to_string(i), i);
        store.SaveInBackground([&committed] { committed = true; });
        // Set after the hand-over, so it is not part of the first commit, whether or not that one
        // has finished.
        store.SetString("late", "second commit");
        store.WaitForWrites();
        EXPECT_TRUE(committed);
        EXPECT_TRUE(store.HasUnsavedChanges());  // "late" waits for the next commit
        store.SetInt("k0", -1);
        // No wait follows: the store is destroyed with this commit possibly still running. Pending
        // changes are dropped on destruction, but a commit already handed over must be completed,
        // with both "late" and the new "k0" in it.
        store.SaveInBackground();
    }
    PreferenceStore reopened(PrefsPath());
    EXPECT_EQ(reopened.GetInt("k0"), -1);
    EXPECT_EQ(reopened.GetInt("k999"), 999);
    EXPECT_EQ(reopened.GetString("late"), "second commit");
}

// Nobody waits: the writer takes the handed-over commit up on its own, and the file has it.
TEST_F(PreferenceStoreTest, BackgroundCommitReachesTheFileWithoutAWait) {
    PreferenceStore store(PrefsPath());
    store.SetInt("seed", 7);
    store.SetString("name", "first");
    std::atomic<bool> committed = false;
    store.SaveInBackground([&committed] { committed = true; });
    // A generous bound, so that a writer that never looks fails instead of hanging the suite.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!committed && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(committed);
    // By the time the callback has run, the store must already count the changes as saved.
    EXPECT_FALSE(store.HasUnsavedChanges());
    PreferenceStore other(PrefsPath());
    EXPECT_EQ(other.GetInt("seed"), 7);
    EXPECT_EQ(other.GetString("name"), "first");
}

// Commit after commit, the rows of written commits carry later changes: every key reaches the file
// with its last value and type, short and long keys and texts alike, deletions included.
TEST_F(PreferenceStoreTest, SuccessiveCommitsWriteExactlyTheLatestValues) {
    using Model = std::map<std::string, std::variant<int, float, std::string>>;
    // The fixed seed gives the same 480 operations (12 rounds of 40) on every run, so a failure
    // can be repeated.
    std::mt19937 random(29);
    std::vector<std::string> keys;
    // Odd numbers give short keys and even ones long keys. Some begin with another key, such as
    // "k1" and "k11", so a comparison that stops too early would mix them up.
    for (int i = 0; i < 24; ++i)
        keys.push_back(i % 2 ? "k" + std::to_string(i)
                             : "a.much.longer.preference.key.number." + std::to_string(i));
    Model model;
    PreferenceStore store(PrefsPath());
    for (int round = 0; round < 12; ++round) {
        for (int op = 0; op < 40; ++op) {
            const std::string& key = keys[random() % keys.size()];
            switch (random() % 5) {
                case 0:
                    store.SetInt(key, op * 7 + round);
                    model[key] = op * 7 + round;
                    break;
                case 1:
                    // Halves of small whole numbers are exact in a float, so the later comparison
                    // needs no tolerance.
                    store.SetFloat(key, 0.5f * static_cast<float>(op + round));
                    model[key] = 0.5f * static_cast<float>(op + round);
                    break;
                case 2:
                    store.SetString(key, "v" + std::to_string(round));
                    model[key] = "v" + std::to_string(round);
                    break;
                case 3: {
                    // Lengths run from 20 to 59 characters and the letter changes with the round,
                    // so text left over from an earlier round shows up as a difference.
                    const std::string text(static_cast<size_t>(20 + op), static_cast<char>('a' + round));
                    store.SetString(key, text);
                    model[key] = text;
                    break;
                }
                default:
                    store.DeleteKey(key);
                    model.erase(key);
                    break;
            }
        }
        // The cache before the commit (some keys are the start of others), then the file after it.
        auto holdsTheModel = [&](PreferenceStore& s, const char* what) {
            // The count catches rows that should have been deleted. A failed assertion here leaves
            // only the lambda, so the round goes on.
            ASSERT_EQ(s.KeyCount(), model.size()) << what << ", round " << round;
            for (const std::string& key : keys) {
                SCOPED_TRACE(std::string(what) + ", round " + std::to_string(round) + ", key " + key);
                const auto it = model.find(key);
                ASSERT_EQ(s.HasKey(key), it != model.end());
                if (it == model.end()) continue;
                // The getter is chosen by the type last set. Numbers in the model are never
                // negative, so a default of -1 reveals a key stored with the wrong type.
                if (const int* i = std::get_if<int>(&it->second)) {
                    EXPECT_EQ(s.GetInt(key, -1), *i);
                } else if (const float* f = std::get_if<float>(&it->second)) {
                    EXPECT_EQ(s.GetFloat(key, -1), *f);
                } else {
                    EXPECT_EQ(s.GetString(key), std::get<std::string>(it->second));
                }
            }
        };
        holdsTheModel(store, "cache");
        store.SaveInBackground();
        store.WaitForWrites();
        // A new store has no cache from the first one, so its answers can come only from what was
        // committed.
        PreferenceStore file(PrefsPath());
        holdsTheModel(file, "file");
    }
}

// Another connection holds the file: the background commit fails and its changes come back under
// those made since, for the next save.
TEST_F(PreferenceStoreTest, FailedBackgroundCommitKeepsItsChangesUnderNewerOnes) {
    PreferenceStore store(PrefsPath());
    store.SetInt("seed", 1);
    store.Save();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(PrefsPath().c_str(), &other), SQLITE_OK);
    // The open transaction holds the write lock, so the commit cannot go through until the
    // rollback below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    LogCapture log;
    store.SetInt("a", 1);
    store.SetInt("b", 1);
    bool committed = false;
    store.SaveInBackground([&committed] { committed = true; });
    // Made after the hand-over of a = 1. When that commit fails, its changes return beneath this
    // one: "a" stays 2, while "b", which has no newer value, comes back as 1.
    store.SetInt("a", 2);
    store.WaitForWrites();
    // The callback reports success only; a failed commit shows in the log and in the changes that
    // are pending again.
    EXPECT_FALSE(committed);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "saving"));
    EXPECT_TRUE(store.HasUnsavedChanges());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    store.Save();
    EXPECT_FALSE(store.HasUnsavedChanges());
    PreferenceStore reopened(PrefsPath());
    EXPECT_EQ(reopened.GetInt("a"), 2);
    EXPECT_EQ(reopened.GetInt("b"), 1);
}

// A damaged file is kept under another name, and the store starts afresh on a new one.
struct Damage {
    const char* name;
    bool startFromValidFile;
    std::streamoff at;
    std::string bytes;
};

// GoogleTest finds this by argument type and prints the case name instead of the raw bytes of the
// struct.
void PrintTo(const Damage& damage, std::ostream* os) {
    *os << damage.name;
}

// The parameter interface is added to the existing fixture, because TestWithParam would bring in a
// second Test base class.
class PreferenceStoreCorruptTest : public PreferenceStoreTest,
                                   public ::testing::WithParamInterface<Damage> {};

TEST_P(PreferenceStoreCorruptTest, FileIsMovedAsideAndANewOneStarted) {
    const Damage& damage = GetParam();
    if (damage.startFromValidFile) {
        PreferenceStore store(PrefsPath());
        // 400 values of 200 characters make about 80,000 bytes, so damage at offset 4096 falls
        // inside the file and not behind its end.
        for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), std::string(200, 'x'));
        store.Save();
    }  // closing folds the write-ahead log into the file
    // With a log still beside it, the damaged pages might be replaced by good copies from the log,
    // and the case would test nothing.
    ASSERT_FALSE(fs::exists(PrefsPath() + "-wal"));
    WriteBytes(PrefsPath(), damage.bytes, damage.at);
    const std::string damaged = ReadBytes(PrefsPath());

    LogCapture log;
    PreferenceStore store(PrefsPath());
    EXPECT_FALSE(store.HasKey("key0"));
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"" + PrefsPath() + "\""));

    std::vector<fs::path> moved = MovedAside();
    ASSERT_EQ(moved.size(), 1u);
    // The set-aside file must be the damaged one byte for byte, so that whatever can be rescued
    // from it is still there.
    EXPECT_EQ(ReadBytes(moved[0]), damaged);

    store.SetInt("fresh", 1);
    store.Save();
    PreferenceStore reopened(PrefsPath());
    EXPECT_EQ(reopened.GetInt("fresh"), 1);
    // Still one: opening the new file again must not set it aside as well.
    EXPECT_EQ(MovedAside().size(), 1u);
}

// The first case is no database at all, the second loses the 16 bytes where SQLite keeps its
// format signature, and the third keeps a valid header but overwrites bytes 4096 to 8191, so the
// damage is not visible at the start of the file.
INSTANTIATE_TEST_SUITE_P(
    Damages, PreferenceStoreCorruptTest,
    ::testing::Values(Damage{"Garbage", false, 0, std::string(4096, '?') + "not a database"},
                      Damage{"Header", true, 0, std::string(16, '\0')},
                      Damage{"TablePage", true, 4096, std::string(4096, '\xFF')}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

constexpr int kCrashKeys = 100;

// Large enough that saves spill over many pages and the log gets folded back now and then.
std::string Blob(int i) {
    // The content follows from i alone, so the parent can rebuild what a save must have stored.
    // For i = 27 it is 8027 times 'b' followed by "27".
    return std::string(8000 + i % 1000, static_cast<char>('a' + i % 26)) + std::to_string(i);
}

// The child: every save writes the next iteration number to all keys, then reports it on the pipe.
[[noreturn]] void RunWriter(const std::string& path, int reportFd, pid_t parent) {
    PreferenceStore store(path);
    // Continues from the number the last round left in the file, so the sequence keeps rising over
    // all rounds.
    int i = store.GetInt("k0", 0);
    // When the parent dies the child gets another parent process, and the loop ends instead of
    // writing on forever.
    while (getppid() == parent) {
        ++i;
        for (int k = 0; k < kCrashKeys; ++k) store.SetInt("k" + std::to_string(k), i);
        store.SetString("blob", Blob(i));
        store.Save();
        // Reported only after the save has returned, so each number that reaches the pipe stands
        // for a completed save.
        if (write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) break;
    }
    // Leaves without running the exit handlers and the remaining tests that the child inherited
    // through the fork.
    _exit(0);
}

TEST_F(PreferenceStoreTest, KilledWriterLeavesTheLastCompletedSave) {
    std::mt19937 rng(std::random_device{}());
    // Up to 20 milliseconds, so that over the rounds the kill may fall at different points of a
    // save.
    std::uniform_int_distribution<int> delayUs(0, 20000);
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // Taken before the fork, so the child compares against the right process even if the
        // parent ends at once.
        pid_t parent = getpid();
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            RunWriter(PrefsPath(), fds[1], parent);
        }
        // The parent must give up its own write end, or the reads below would never see the end of
        // the pipe after the child is gone.
        close(fds[1]);
        int reported = 0, value = 0;
        ASSERT_EQ(read(fds[0], &value, sizeof value), static_cast<ssize_t>(sizeof value));  // one save done
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        // Drains what the child reported before it died and keeps the last number. With 5 and 6 in
        // the pipe, reported becomes 5, then 6, and the next read finds the end.
        do reported = value;
        while (read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value));
        close(fds[0]);

        LogCapture log;
        // Lives only until the end of the round, so no open SQLite connection is carried into the
        // next fork.
        PreferenceStore store(PrefsPath());
        const int stored = store.GetInt("k0", -1);
        EXPECT_GE(stored, reported);      // a completed save is never lost
        EXPECT_LE(stored, reported + 1);  // at most one more finished before it could report
        // All keys were set to one number per save, so a key that differs from "k0" would mean
        // that a save was stored in part.
        for (int k = 1; k < kCrashKeys; ++k)
            ASSERT_EQ(store.GetInt("k" + std::to_string(k), -1), stored) << k;
        EXPECT_EQ(store.GetString("blob"), Blob(stored));
        // An interrupted writer is a normal case: the next opening must recover quietly, without
        // logging an error or setting the file aside.
        EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    }
    EXPECT_TRUE(MovedAside().empty());
}

}  // namespace
}  // namespace engine
