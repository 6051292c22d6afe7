#pragma once
// The player's settings and progress: integer, float and string values by key,
// kept in memory and written to a SQLite file on flush.
//
// Rules:
// - Every key is loaded at open; reads never touch the file.
// - Writes change memory at once; flush() writes every key changed or deleted
//   since the last flush in one transaction (synchronous=FULL), so a crash
//   leaves either the old values or the new ones, never a mix.
// - A key holds one type at a time; a write of another type replaces it.
//   A read of another type than the stored one gives the default
//   (getInt of a float or string key gives def, and so on): no silent
//   conversions. has() is true whatever the type.
// - A file that is not a store (garbage bytes, a damaged database, another
//   program's database, unreadable) is moved aside to
//   "<path>.corrupt-YYYYMMDD-HHMMSS" and logged; the game starts empty.
//   Open runs SQLite's full integrity check: damage that only the index
//   shows (a quick check passes it) counts as a damaged database too. Of a
//   damaged store of ours, the values that still read back (with the checks
//   below) are written into the new store.
// - A flush that finds the file damaged (SQLite reports corruption or "not a
//   database") moves the file aside the same way and writes every value held
//   in memory into a new store, so no key is lost; it is logged. So does a
//   flush that SQLite refuses as read-only on a file the system lets us
//   write (a header asking for a newer writer): it would refuse them all.
// - A stored value this build cannot hold (an integer beyond int32, a float
//   beyond float range, a null or blob) is logged with key and file and
//   skipped; its row stays in the file untouched unless the key is written.
// - The destructor flushes.
// - The flush listener, when set, runs after every flush that committed
//   changes to the file (a damaged file replaced by a new one too), the
//   destructor's included; not after a flush with nothing to write, one the
//   file refused, or any flush of a store that lives in memory. A page's file
//   system keeps the file in memory until told to store it: the listener does.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <variant>

struct sqlite3;

namespace engine {

class Log;

class SettingsStore {
public:
    // Opens (or creates) the store at path. Always gives a store: if the file
    // cannot be used even after moving it aside, the error is logged and the
    // store lives in memory only.
    static std::unique_ptr<SettingsStore> open(const std::string& path, Log& log);
    // A store that is never written to disk (tests, --data-dir failures).
    static std::unique_ptr<SettingsStore> inMemory(Log& log);

    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    int32_t getInt(const std::string& key, int32_t def = 0) const;
    float getFloat(const std::string& key, float def = 0) const;
    std::string getString(const std::string& key, std::string def = "") const;

    void setInt(const std::string& key, int32_t value);
    // NaN cannot be stored (SQLite keeps it as null); it is refused with a warning.
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, std::string value);

    bool has(const std::string& key) const;
    // What a key holds, for callers that must tell a wrong type from an absent key.
    enum class Kind { None, Int, Float, String };
    Kind kind(const std::string& key) const;
    void deleteKey(const std::string& key);
    void deleteAll();

    // Writes pending changes; false (and an error in the log) if the file
    // refused them, in which case they stay pending for the next flush. A file
    // found damaged is replaced by a new one holding every value (see Rules).
    bool flush();
    // Runs after each flush that committed changes to the file (see Rules);
    // an empty function removes it.
    void setFlushListener(std::function<void()> listener) { flushListener_ = std::move(listener); }

    // The file behind the store; empty when it lives in memory.
    const std::string& path() const { return path_; }
    // True while changes wait for a flush.
    bool dirty() const { return clearAll_ || !dirty_.empty(); }

private:
    using Value = std::variant<int32_t, float, std::string>;

    SettingsStore(Log& log, sqlite3* db, std::string path);
    void load();
    // The values that still read from a damaged store of ours; none if it is not one.
    static std::map<std::string, Value> salvage(const std::string& path, Log& log);
    // Writes the pending changes in one transaction; gives the failed step
    // (and SQLite's error code in `code`), or empty when all were written.
    std::string writePending(int& code);
    // Moves a file found damaged by a flush aside and writes everything into a fresh one.
    bool replaceDamagedFile();
    void markDirty(const std::string& key) { dirty_.insert(key); }
    std::string where() const; // the file name for messages
    void committed();          // tells the flush listener

    Log& log_;
    sqlite3* db_ = nullptr;           // null only if even an in-memory database failed
    std::string path_;                // "" for a memory store
    std::map<std::string, Value> values_;
    std::set<std::string> dirty_;     // keys written or deleted since the last flush
    bool clearAll_ = false;           // deleteAll() since the last flush
    std::function<void()> flushListener_;
};

} // namespace engine
