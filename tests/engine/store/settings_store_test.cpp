/*
 * Runs SettingsStore against real SQLite files in a temporary directory and checks what reaches
 * the disk, what a later open reads back, and what becomes of a file that is damaged, locked or
 * not a settings database. The raw helpers open their own short-lived connections, so what they
 * report comes from the file and not from the store's memory. The fixture's methods share one path
 * and one capturing log, which a test clears before it expects a later open to log no error.
 * Damage is made before a store opens the file or while one has it open, because the two cases are
 * noticed at different moments.
 */
#include "engine/store/settings_store.hpp"
#include "../../support/killed_child.hpp"
#include "../../support/temp_dir.hpp"

#include "engine/services/log.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using engine::Log;
using engine::SettingsStore;

namespace {

// Runs SQL on a file through a separate connection, as another program would.
void rawExec(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    // ASSERT_EQ returns from this helper alone: a failed open marks the test as failed, but the
    // caller goes on to its next line.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    // SQLite allocates the message, so it has to be freed here; after a success err is still null
    // and sqlite3_free does nothing.
    sqlite3_free(err);
    sqlite3_close(db);
}

// The temporary stream is closed at the end of the statement, so the bytes are in the file when
// this returns. An existing file is truncated first.
void writeFile(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// The first row of a one-row query, as text ("" when there is none).
std::string rawText(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    std::string out;
    // When preparing fails, st stays null, and a NULL column gives a null text pointer. Both end
    // as "", so a caller that needs a row must check for an empty result, as damageKeyIndex does.
    if (st && sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
        out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    // The statement goes first: sqlite3_close refuses to close a connection that still has an
    // unfinalized statement.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

// The keys a player's store holds, and some more so the index has company.
const std::vector<std::string>& everydayKeys() {
    // Built once and kept in a fixed order, which the tests rely on: writeEverydayKeys stores each
    // key's position counted from 1, so Score is 1, Coins is 2 and key1010 is 7. Moving an entry
    // changes the expected values.
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k{"Score", "Coins", "Sound", "Language", "Sub", "Best"};
        for (int i = 10; i < 200; i += 10) k.push_back("key" + std::to_string(1000 + i));
        return k;
    }();
    return keys;
}

// Changes one byte of the key index: the type byte of `key`'s entry, which
// turns that key from text into a blob of the same length. The table and
// every page stay well formed, so SQLite's quick check still says ok. Also
// moves the file's change counter on, as any writer does, so a connection
// that has the file open reads the pages again.
void damageKeyIndex(const std::string& file, const std::string& key) {
    // SQLite gives this name to the index it makes by itself for a primary key or unique column of
    // the table.
    const std::string root = rawText(file, "SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_settings_1'");
    const std::string pageSize = rawText(file, "PRAGMA page_size");
    ASSERT_FALSE(root.empty());
    // SQLite numbers pages from 1, so with 4096-byte pages a root page of 3 starts at (3 - 1) *
    // 4096 = 8192.
    const std::size_t size = std::stoul(pageSize), start = (std::stoul(root) - 1) * size;
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The search starts at the index page because the key's text also stands in the table's own
    // rows. The upper bound turns down a match on a later page.
    const std::size_t at = bytes.find(key, start);
    ASSERT_TRUE(at != std::string::npos && at < start + size) << "the key is not on the index page";
    // Flipping the lowest bit moves no byte, so the file keeps its length. A second call for the
    // same key would flip the bit back and undo the damage.
    bytes[at - 1] = static_cast<char>(bytes[at - 1] ^ 1);
    // Starts at the lowest byte and carries while a byte wraps to 0: a counter of 0x000000FF
    // becomes 0x00000100. The unsigned reference gives the wrap from 255 to 0.
    for (int i = 27; i >= 24; --i) // the 32-bit big-endian change counter
        if (++reinterpret_cast<unsigned char&>(bytes[static_cast<std::size_t>(i)]) != 0) break;
    // Opening with in and out overwrites the existing file without truncating or replacing it, so
    // a store that has it open sees the new bytes.
    std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing pushes out the stream's buffer; the checks below read the file through another
    // handle.
    out.close();
    // A quick check does not compare index entries with table rows and an integrity check does.
    // The pair proves that the damage is of the kind that only the second one finds.
    ASSERT_EQ(rawText(file, "PRAGMA quick_check"), "ok") << "the damage must be one that a quick check misses";
    ASSERT_NE(rawText(file, "PRAGMA integrity_check"), "ok");
}

// Makes a well-formed file with the values 1, 2, 3 and so on in list order. There is no flush
// call: the store writes its changes when it is destroyed on return, and the log is declared first
// so that it outlives the store.
void writeEverydayKeys(const std::string& file) {
    Log quiet;
    quiet.setCapture(true);
    auto s = SettingsStore::open(file, quiet);
    int32_t n = 0;
    for (const auto& k : everydayKeys()) s->setInt(k, ++n);
}

class SettingsStoreTest : public ::testing::Test {
protected:
    // Capture is on before a test can open a store, so messages logged during the open can be
    // checked too.
    void SetUp() override {
        path = (dir / "settings.db").string();
        log.setCapture(true);
    }

    // Loads a new store from the same file. Tests that call it again first end the earlier store's
    // scope or reset it, so that its closing writes are in the file.
    std::unique_ptr<SettingsStore> reopen() { return SettingsStore::open(path, log); }

    // Returns the first column of the first row, whatever the query selects, so it serves for
    // stored values as well as counts. With no row, or SQL that doesn't prepare, it returns -1,
    // which can't be mistaken for a count of 0.
    int64_t rawCount(const std::string& sql) {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
        int64_t n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
        sqlite3_finalize(st);
        sqlite3_close(db);
        return n;
    }
    std::vector<fs::path> movedAside() const {
        std::vector<fs::path> out;
        // Searching backwards from position 0 can match at the start of the name only, which makes
        // this a prefix test. The directory's order is unspecified, so callers must not rely on
        // the order of the result.
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind("settings.db.corrupt-", 0) == 0) out.push_back(e.path());
        return out;
    }
    static std::string readFile(const fs::path& p) {
        // A file that can't be opened reads as an empty string, not as a failure.
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    bool loggedError() const {
        // Levels other than Error don't count, and captured lines stay until clearCaptured, so an
        // expected error has to be cleared before a later step can be checked for none.
        for (const auto& l : log.captured())
            if (l.level == engine::LogLevel::Error) return true;
        return false;
    }

    // Has to be declared before dir, which is initialised from it; members are built in the order
    // of their declaration.
    testing_support::TempDir temp{"hadal-settings"};
    fs::path dir = temp.path();
    std::string path;
    Log log;
};

TEST_F(SettingsStoreTest, ValuesSurviveCloseAndReopen) {
    // The length is given because the text holds a zero byte: without it the string would end
    // there, and values with embedded zeros would go untested.
    const std::string tricky = std::string("quote ' and \"; DROP TABLE settings; --\0tail", 42);
    {
        auto s = reopen();
        s->setInt("min", std::numeric_limits<int32_t>::min());
        s->setInt("max", std::numeric_limits<int32_t>::max());
        s->setFloat("tenth", 0.1f);
        s->setFloat("tiny", std::numeric_limits<float>::denorm_min());
        s->setFloat("big", -std::numeric_limits<float>::max());
        s->setString("empty", "");
        s->setString("russian", "Глубина");
        s->setString("it's'; --", tricky); // keys are bound, never spliced into SQL
        EXPECT_TRUE(s->flush());
        s->setInt("unflushed", 7); // written by the destructor, as on quit
    }
    auto s = reopen();
    EXPECT_EQ(s->getInt("min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(s->getInt("max"), std::numeric_limits<int32_t>::max());
    // Compared exactly, not nearly: a float widens to SQLite's 8-byte real and narrows back
    // without loss, so any difference would mean that the value was rounded on its way.
    EXPECT_EQ(s->getFloat("tenth"), 0.1f);
    EXPECT_EQ(s->getFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(s->getFloat("big"), -std::numeric_limits<float>::max());
    // An empty string is a stored value, not an absent one, so the default "x" must not be
    // returned.
    EXPECT_TRUE(s->has("empty"));
    EXPECT_EQ(s->getString("empty", "x"), "");
    EXPECT_EQ(s->getString("russian"), "Глубина");
    EXPECT_EQ(s->getString("it's'; --"), tricky);
    EXPECT_EQ(s->getInt("unflushed"), 7);
    EXPECT_FALSE(loggedError());
}

TEST_F(SettingsStoreTest, UnflushedWritesAreNotOnDiskAfterACrash) {
    auto s = reopen();
    s->setInt("coins", 1);
    ASSERT_TRUE(s->flush());
    s->setInt("coins", 2);
    s->setString("fresh", "yes");
    s->deleteKey("nothing");

    // The file as a crash at this moment would leave it.
    const std::string crashed = (dir / "crashed.db").string();
    // Only the main file is copied, while the store is still open. The flushed 1 must therefore
    // already be in it and not in a side file, and the pending 2 must not.
    fs::copy_file(path, crashed);
    {
        auto after = SettingsStore::open(crashed, log);
        EXPECT_EQ(after->getInt("coins"), 1);
        EXPECT_FALSE(after->has("fresh"));
    }
    EXPECT_FALSE(loggedError());
    EXPECT_EQ(s->getInt("coins"), 2); // memory already has the new value
}

TEST_F(SettingsStoreTest, FlushWritesAllKeysOrNone) {
    auto s = reopen();
    s->setInt("keep", 1);
    ASSERT_TRUE(s->flush());
    // Make the file refuse one key in the middle of the flush.
    rawExec(path, "CREATE TRIGGER refuse BEFORE INSERT ON settings WHEN NEW.key = 'poison' "
                  "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    // One new key and one changed key that the trigger would accept, next to the one it refuses.
    // If either reached the file, the flush would have been written in part.
    s->setInt("a_first", 10);
    s->setInt("keep", 2);
    s->setInt("poison", 3);
    s->deleteKey("keep_gone");

    // RAISE(ABORT) undoes just the statement that fired the trigger and leaves the transaction
    // open. That a_first is missing and keep is still 1 afterwards shows that the whole flush was
    // rolled back.
    EXPECT_FALSE(s->flush());
    EXPECT_TRUE(log.contains("Cannot save settings"));
    EXPECT_TRUE(log.contains("poison"));
    EXPECT_TRUE(s->dirty());
    EXPECT_EQ(rawCount("SELECT count(*) FROM settings WHERE key = 'a_first'"), 0);
    EXPECT_EQ(rawCount("SELECT value FROM settings WHERE key = 'keep'"), 1);

    // Once the file accepts writes again, the pending changes go through.
    rawExec(path, "DROP TRIGGER refuse;");
    EXPECT_TRUE(s->flush());
    EXPECT_FALSE(s->dirty());
    EXPECT_EQ(rawCount("SELECT value FROM settings WHERE key = 'a_first'"), 10);
    EXPECT_EQ(rawCount("SELECT value FROM settings WHERE key = 'keep'"), 2);
    EXPECT_EQ(rawCount("SELECT value FROM settings WHERE key = 'poison'"), 3);
}

TEST_F(SettingsStoreTest, DeletionsPersist) {
    {
        auto s = reopen();
        s->setInt("a", 1);
        s->setInt("b", 2);
        s->setInt("c", 3);
        ASSERT_TRUE(s->flush());
        s->deleteKey("b");
        EXPECT_FALSE(s->has("b"));
        ASSERT_TRUE(s->flush());
    }
    {
        auto s = reopen();
        EXPECT_TRUE(s->has("a"));
        EXPECT_FALSE(s->has("b"));
        EXPECT_TRUE(s->has("c"));
        s->deleteAll();
        EXPECT_FALSE(s->has("a"));
        s->setInt("after", 4); // a write after deleteAll survives the same flush
        ASSERT_TRUE(s->flush());
    }
    auto s = reopen();
    EXPECT_FALSE(s->has("a"));
    EXPECT_FALSE(s->has("c"));
    EXPECT_EQ(s->getInt("after"), 4);
    // Counted in the file itself, so a row that was still stored but not loaded would show up. Of
    // all the keys written, "after" alone may be left.
    EXPECT_EQ(rawCount("SELECT count(*) FROM settings"), 1);
}

TEST_F(SettingsStoreTest, AbsentKeysAndOtherTypesGiveTheDefault) {
    auto s = SettingsStore::inMemory(log);
    EXPECT_EQ(s->getInt("none"), 0);
    EXPECT_EQ(s->getInt("none", -5), -5);
    EXPECT_EQ(s->getFloat("none"), 0.0f);
    EXPECT_EQ(s->getFloat("none", 2.5f), 2.5f);
    EXPECT_EQ(s->getString("none"), "");
    EXPECT_EQ(s->getString("none", "def"), "def");
    EXPECT_FALSE(s->has("none"));

    s->setInt("i", 3);
    s->setFloat("f", 1.5f);
    s->setString("s", "7");
    // Getters don't convert between types: the int 3 is not read as 3.0, nor the string "7" as 7.
    // The caller gets its own default, while has still reports the key.
    EXPECT_EQ(s->getFloat("i", -1), -1.0f);
    EXPECT_EQ(s->getString("i", "d"), "d");
    EXPECT_EQ(s->getInt("f", -1), -1);
    EXPECT_EQ(s->getString("f", "d"), "d");
    EXPECT_EQ(s->getInt("s", -1), -1);
    EXPECT_EQ(s->getFloat("s", -1), -1.0f);
    EXPECT_TRUE(s->has("s"));
    EXPECT_EQ(s->kind("none"), SettingsStore::Kind::None);
    EXPECT_EQ(s->kind("i"), SettingsStore::Kind::Int);
    EXPECT_EQ(s->kind("f"), SettingsStore::Kind::Float);
    EXPECT_EQ(s->kind("s"), SettingsStore::Kind::String);

    s->setFloat("i", 0.5f); // a write of another type replaces the value and its type
    EXPECT_EQ(s->getFloat("i"), 0.5f);
    EXPECT_EQ(s->getInt("i", -1), -1);
    EXPECT_EQ(s->kind("i"), SettingsStore::Kind::Float);
    s->deleteKey("i");
    EXPECT_EQ(s->kind("i"), SettingsStore::Kind::None);

    // SQLite stores a NaN as NULL, which would lose the value. The store refuses it with a log
    // line and keeps the earlier 1.5.
    s->setFloat("f", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(s->getFloat("f"), 1.5f);
    EXPECT_TRUE(log.contains("NaN"));
    // A memory store has nothing to write to, yet flush reports success, so callers need no
    // special case for it. Its path is empty.
    EXPECT_TRUE(s->flush());
    EXPECT_TRUE(s->path().empty());
}

// One way to spoil the file. The name becomes part of the test's name, so it must be unique and
// made of letters and digits. make has to leave a file at the path, and its lambdas can't capture,
// since they are held as plain function pointers.
struct CorruptCase {
    const char* name;
    void (*make)(const std::string& path);
};
// GoogleTest finds this by argument lookup and prints the name in place of the struct's raw bytes.
void PrintTo(const CorruptCase& c, std::ostream* os) { *os << c.name; }

class SettingsStoreCorruptTest : public SettingsStoreTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(SettingsStoreCorruptTest, IsMovedAsideAndAFreshStoreWorks) {
    GetParam().make(path);
    const std::string original = readFile(path);

    // Names a move-aside may pick this second or the next: they must not be overwritten.
    std::vector<fs::path> earlier;
    // Takes the names of three seconds in a row, starting now, so a store that names its file by
    // the current second runs into one already in use.
    for (std::time_t t = std::time(nullptr); earlier.size() < 3; ++t) {
        std::tm local{};
        localtime_r(&t, &local);
        char buf[32];
        std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
        earlier.push_back(path + ".corrupt-" + buf);
        writeFile(earlier.back(), "earlier");
    }
    {
        auto s = reopen();
        EXPECT_TRUE(loggedError());
        EXPECT_TRUE(log.contains(path));
        EXPECT_FALSE(s->has("anything"));
        // The store works on the real path again and has not fallen back to memory, whose path is
        // empty.
        EXPECT_EQ(s->path(), path);
        s->setInt("fresh", 1);
        EXPECT_TRUE(s->flush());
    }
    for (const auto& p : earlier) EXPECT_EQ(readFile(p), "earlier") << p;
    const auto moved = movedAside();
    // The three prepared files and exactly one more: the bad file is moved once and replaces none
    // of the others.
    ASSERT_EQ(moved.size(), earlier.size() + 1);
    bool found = false;
    // The name that the store picked isn't known here, so the moved file is recognised by its
    // content.
    for (const auto& p : moved) found = found || readFile(p) == original;
    EXPECT_TRUE(found) << "the bad file's bytes were lost";

    log.clearCaptured();
    // The replacement must be an ordinary store: it opens without an error and holds what was
    // flushed into it.
    auto s = reopen();
    EXPECT_EQ(s->getInt("fresh"), 1);
    EXPECT_FALSE(loggedError());
}

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsStoreCorruptTest,
    ::testing::Values(
        CorruptCase{"Garbage",
                    [](const std::string& p) {
                        // A fixed pattern, the same on each run. Its first byte is 0, so the file
                        // doesn't begin with SQLite's header text and is no database at all.
                        std::string bytes;
                        for (int i = 0; i < 5000; ++i) bytes += static_cast<char>((i * 7919) % 251);
                        writeFile(p, bytes);
                    }},
        CorruptCase{"OtherProgramsDatabase",
                    [](const std::string& p) {
                        // A sound database that belongs to something else: no page is damaged, so
                        // it has to be turned down for what it holds.
                        rawExec(
                            p, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('x', 1);");
                    }},
        CorruptCase{"OurIdButWrongColumns",
                    [](const std::string& p) {
                        // The id and version are set, but the table has the columns name and data
                        // where a settings table has key and value. A matching id alone must not
                        // be enough to accept the file.
                        rawExec(
                            p, "CREATE TABLE settings(name TEXT, data); PRAGMA application_id = 1212435505;"
                               "PRAGMA user_version = 1;");
                    }},
        CorruptCase{"DamagedPages",
                    [](const std::string& p) {
                        Log quiet;
                        quiet.setCapture(true);
                        {
                            // The inner scope closes the store, and so writes it, before the bytes
                            // are overwritten. 400 values of 200 bytes make 80,000 bytes, so the
                            // overwritten range from 12288 up to 20480 lies inside the file.
                            auto s = SettingsStore::open(p, quiet);
                            for (int i = 0; i < 400; ++i) s->setString("key" + std::to_string(i), std::string(200, 'v'));
                        }
                        // Scribble over the middle of the file, past the header.
                        std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
                        f.seekp(4096 * 3);
                        for (int i = 0; i < 8192; ++i) f.put(static_cast<char>(0xA5));
                    }},
        CorruptCase{"OneChangedByteInTheKeyIndex",
                    [](const std::string& p) {
                        // The rows stay readable here and may be carried into the new store. No
                        // key is called "anything", so the shared check for an empty result still
                        // holds.
                        writeEverydayKeys(p);
                        damageKeyIndex(p, "Score");
                    }}),
    [](const ::testing::TestParamInfo<CorruptCase>& info) { return std::string(info.param.name); });

TEST_F(SettingsStoreTest, ADamagedIndexFoundAtOpenIsMovedAsideAndTheValuesThatReadBackAreKept) {
    writeEverydayKeys(path);
    damageKeyIndex(path, "Score");
    {
        auto s = reopen();
        EXPECT_TRUE(log.contains("damaged database")) << "found at open, not at the first flush";
        ASSERT_EQ(movedAside().size(), 1u);
        // Expected values are counted again in list order, as writeEverydayKeys assigned them, so
        // the key with the damaged entry must come back as well.
        int32_t n = 0;
        for (const auto& k : everydayKeys()) EXPECT_EQ(s->getInt(k), ++n) << k;
        // Writes to the key whose index entry was damaged; the integrity check below shows that
        // the new file's index agrees with its table.
        s->setInt("Score", 999);
        EXPECT_TRUE(s->flush());
    }
    EXPECT_EQ(rawText(path, "PRAGMA integrity_check"), "ok");
    log.clearCaptured();
    auto s = reopen();
    EXPECT_FALSE(loggedError());
    EXPECT_EQ(s->getInt("Score"), 999);
    EXPECT_EQ(s->getInt("Coins"), 2);
}

TEST_F(SettingsStoreTest, AFlushThatFindsTheFileDamagedMovesItAsideAndKeepsEveryKey) {
    writeEverydayKeys(path);
    auto s = reopen();
    ASSERT_FALSE(loggedError());
    // The store has already loaded the file without complaint, so the next flush is its first
    // chance to notice the damage.
    damageKeyIndex(path, "Score"); // while the game runs
    ASSERT_EQ(movedAside().size(), 0u);

    s->setInt("Score", 999); // a new best score, on the damaged entry
    s->deleteKey("Sound");
    EXPECT_TRUE(s->flush()) << "written into a new store";
    EXPECT_TRUE(log.contains("moved it to")) << "the log says where the damaged file went";
    ASSERT_EQ(movedAside().size(), 1u);
    // The moved file still fails the check, so it was set aside as found and not repaired on the
    // way.
    EXPECT_NE(rawText(movedAside()[0].string(), "PRAGMA integrity_check"), "ok") << "the damaged file as it was";
    EXPECT_EQ(rawText(path, "PRAGMA integrity_check"), "ok");

    s->setInt("Coins", 77); // and later flushes go on working
    EXPECT_TRUE(s->flush());
    // Closed before the log is cleared, so that nothing logged while closing is taken for a
    // message of the next open.
    s.reset();
    log.clearCaptured();
    auto again = reopen();
    EXPECT_FALSE(loggedError());
    EXPECT_EQ(again->getInt("Score"), 999);
    EXPECT_EQ(again->getInt("Coins"), 77);
    // The deletion was still pending when the damage was found, and must not be lost by copying
    // the old file's rows.
    EXPECT_FALSE(again->has("Sound"));
    int32_t n = 0;
    for (const auto& k : everydayKeys()) {
        // Counts the skipped keys too. If n grew inside the if, Language would be expected as 1,
        // although 4 was stored.
        ++n;
        if (k != "Score" && k != "Coins" && k != "Sound") {
            EXPECT_EQ(again->getInt(k), n) << k;
        }
    }
    EXPECT_EQ(movedAside().size(), 1u);
}

TEST_F(SettingsStoreTest, AFileSqliteOpensOnlyForReadingIsReplacedAtTheFirstFlushAndKeepsEveryKey) {
    writeEverydayKeys(path);
    {
        // Byte 18 of the header is the file's write version; above 2, SQLite reads it but never writes.
        std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(18);
        f.put(static_cast<char>(3));
    }
    auto s = reopen();
    EXPECT_GT(s->getInt("Score"), 0) << "its values still load";
    s->setInt("Score", 4321);
    // This file can't take the write, so success means that the values went into a new file at the
    // same path; the old one is found moved aside.
    EXPECT_TRUE(s->flush()) << "a new best score is saved, not refused at every flush";
    ASSERT_EQ(movedAside().size(), 1u);
    s.reset();
    auto again = reopen();
    EXPECT_EQ(again->getInt("Score"), 4321);
    int32_t n = 0;
    for (const auto& k : everydayKeys()) {
        ++n;
        if (k != "Score") {
            EXPECT_EQ(again->getInt(k), n) << k;
        }
    }
}

// A page stores its file system when told to: after each flush that wrote the
// file, and after no other.
TEST_F(SettingsStoreTest, TheFlushListenerRunsAfterEachFlushThatWroteTheFileOnly) {
    int heard = 0;
    // Starts as true, so the check below passes only if the listener ran and saw the store without
    // pending changes.
    bool dirtyWhenHeard = true;
    auto s = reopen();
    s->setFlushListener([&] {
        ++heard;
        dirtyWhenHeard = s->dirty();
    });
    s->setInt("Score", 10);
    ASSERT_TRUE(s->flush());
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(dirtyWhenHeard) << "told once the changes are in the file";
    EXPECT_EQ(rawCount("SELECT value FROM settings WHERE key = 'Score'"), 10);

    ASSERT_TRUE(s->flush());
    EXPECT_EQ(heard, 1) << "nothing to write, nothing to store";

    // Another program holds the file's write lock: the flush is refused and the change waits.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once; a plain BEGIN would wait until its first write and
    // block nothing here.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    s->setInt("Score", 20);
    EXPECT_FALSE(s->flush());
    EXPECT_EQ(heard, 1) << "a refused flush wrote nothing";
    EXPECT_TRUE(s->dirty());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(movedAside().empty()) << "a lock is no damage";

    // Nothing is set again: the 20 from the refused flush was kept as pending and goes out now.
    ASSERT_TRUE(s->flush());
    EXPECT_EQ(heard, 2) << "the waiting change, written at the next flush";
    s->deleteKey("Score");
    ASSERT_TRUE(s->flush());
    EXPECT_EQ(heard, 3) << "a deletion changes the file too";

    s->setInt("Coins", 5);
    // The first listener reads s, and reset makes that pointer null before the store is destroyed.
    // The closing flush would then call through a null pointer, so a listener that doesn't use s
    // replaces it.
    s->setFlushListener([&] { ++heard; }); // the store is going: nothing of it to look at
    s.reset();
    // One call each for the 10, the 20, the deletion and the closing write of Coins.
    EXPECT_EQ(heard, 4) << "the closing flush";
    EXPECT_EQ(rawCount("SELECT value FROM settings WHERE key = 'Coins'"), 5);
}

TEST_F(SettingsStoreTest, TheFlushListenerRunsWhenADamagedFileIsReplacedAndNeverForAMemoryStore) {
    writeEverydayKeys(path);
    int heard = 0;
    auto s = reopen();
    s->setFlushListener([&] { ++heard; });
    damageKeyIndex(path, "Score");
    s->setInt("Score", 999);
    ASSERT_TRUE(s->flush());
    ASSERT_EQ(movedAside().size(), 1u);
    // Moving the old file and writing the new one are a single flush to the listener, so it is
    // told once.
    EXPECT_EQ(heard, 1) << "the new file is what needs storing";

    int memoryHeard = 0;
    auto memory = SettingsStore::inMemory(log);
    memory->setFlushListener([&] { ++memoryHeard; });
    memory->setInt("Score", 1);
    ASSERT_TRUE(memory->flush());
    memory.reset();
    EXPECT_EQ(memoryHeard, 0) << "no file to store";
}

TEST_F(SettingsStoreTest, KilledInTheMiddleOfFlushesTheStoreStaysWholeAndKeepsEveryFlushedKey) {
    // A child writes key k<i> = i and n = i, flushes, reports i through a pipe,
    // and goes on; it is killed at a random moment, fifty times over.
    std::mt19937 random(20261223);
    int32_t lastReported = 0;
    for (int round = 0; round < 50; ++round) {
        const testing_support::KilledChild child = testing_support::runAndKill(
            [&](int report) {
                Log quiet;
                quiet.setCapture(true);
                auto s = SettingsStore::open(path, quiet);
                // Goes on from the n that the last round left in the file, so the keys form one
                // unbroken run k1, k2 and so on across all rounds.
                for (int32_t i = s->getInt("n") + 1;; ++i) {
                    s->setInt("k" + std::to_string(i), i);
                    s->setInt("n", i);
                    // _exit skips destructors, so a child that fails doesn't do a closing flush or
                    // run on into the test runner's code.
                    if (!s->flush()) _exit(2);
                    // Reported after the flush has returned, so a number that reaches the parent
                    // stands for a change already flushed.
                    if (write(report, &i, sizeof i) != sizeof i) _exit(3);
                }
            },
            std::uniform_int_distribution<useconds_t>(0, 12000)(random)); // a few flushes, then anywhere
        ASSERT_FALSE(child.reports.empty()) << "round " << round;
        ASSERT_TRUE(child.killed) << "the child stopped by itself in round " << round;
        lastReported = std::max(lastReported, child.reports.back());

        // The first read after the kill. SQLite rolls back a transaction that was cut short when
        // the file is next read, so the checks see what a restarted program would.
        ASSERT_EQ(rawText(path, "PRAGMA integrity_check"), "ok") << "round " << round;
        const int64_t n = rawCount("SELECT value FROM settings WHERE key = 'n'");
        // n may be ahead of the reports: a child killed after flushing 8 but before reporting it
        // leaves n at 8 with 7 as the last report. It must never be behind.
        ASSERT_GE(n, lastReported) << "a reported flush was lost in round " << round;
        // Both keys of a step go out in one flush, so n rows must match; fewer would mean that n
        // was stored without its k key. The pattern doesn't match the key n itself.
        ASSERT_EQ(rawCount("SELECT count(*) FROM settings WHERE key GLOB 'k*'"), n)
            << "every k<i> up to n, in round " << round;
    }
    // Each round reports at least one number above the n it started from, so fifty rounds reach 50
    // or more.
    EXPECT_GE(lastReported, 50) << "every round flushed at least once";
    auto s = reopen();
    EXPECT_FALSE(loggedError());
    EXPECT_TRUE(movedAside().empty());
}

TEST_F(SettingsStoreTest, BadStoredValuesAreSkippedAndKept) {
    {
        auto s = reopen();
        s->setInt("good", 5);
    }
    // None of these fits a stored kind: 5000000000 is above the int32 limit of 2147483647, 1e300
    // is far above the largest float, and NULL and a blob are neither number nor text.
    rawExec(path, "INSERT INTO settings VALUES('huge', 5000000000), ('vast', 1e300), ('nothing', NULL),"
                  "('bytes', x'00ff');");
    auto s = reopen();
    EXPECT_EQ(s->getInt("good"), 5);
    for (const char* key : {"huge", "vast", "nothing", "bytes"}) {
        EXPECT_FALSE(s->has(key)) << key;
        EXPECT_TRUE(log.contains(std::string("'") + key + "'")) << key;
    }
    EXPECT_TRUE(log.contains(path));
    // Values that can't be used are no damage: the file stays in place and its good key still
    // loads.
    EXPECT_TRUE(movedAside().empty());

    // Other writes leave the skipped rows as they were; deleting one removes it.
    s->setInt("other", 1);
    ASSERT_TRUE(s->flush());
    EXPECT_EQ(rawCount("SELECT value FROM settings WHERE key = 'huge'"), 5000000000);
    // has reports this key as absent, yet the deletion must still reach its row in the file.
    s->deleteKey("huge");
    ASSERT_TRUE(s->flush());
    EXPECT_EQ(rawCount("SELECT count(*) FROM settings WHERE key = 'huge'"), 0);
    EXPECT_EQ(rawCount("SELECT count(*) FROM settings WHERE key = 'vast'"), 1);
}

TEST_F(SettingsStoreTest, UncreatableFileFallsBackToMemory) {
    // SQLite creates a missing file but not a missing folder, so this open can't succeed.
    const std::string nowhere = (dir / "missing-folder" / "settings.db").string();
    auto s = SettingsStore::open(nowhere, log);
    EXPECT_TRUE(log.contains(nowhere));
    EXPECT_TRUE(loggedError());
    s->setInt("x", 1);
    EXPECT_EQ(s->getInt("x"), 1);
    // The fallback flushes like any memory store: it reports success though nothing is written,
    // and the error logged at open is what tells of the loss.
    EXPECT_TRUE(s->flush());
    EXPECT_FALSE(fs::exists(nowhere));
}

} // namespace
