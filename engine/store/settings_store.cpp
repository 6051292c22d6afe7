#include "engine/store/settings_store.hpp"

#include "engine/services/log.hpp"

#include <sqlite3.h>
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Marks the file as ours, so another program's database is never mistaken for a store.
constexpr int32_t kApplicationId = 0x48444c31; // "HDL1"
constexpr int kSchemaVersion = 1;
// A second copy of the game may hold the file briefly; wait this long rather than fail at once.
constexpr int kBusyTimeoutMs = 250;
// How a failed integrity check is reported; such a file may still be read row by row.
const std::string kDamaged = "damaged database: ";

namespace fs = std::filesystem;

struct Statement {
    sqlite3_stmt* s = nullptr;
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) s = nullptr;
    }
    ~Statement() { sqlite3_finalize(s); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return s != nullptr; }
};

bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Runs a one-row pragma that yields an integer; false if the database cannot answer.
bool pragmaInt(sqlite3* db, const char* sql, int64_t& out) {
    Statement st(db, sql);
    if (!st || sqlite3_step(st.s) != SQLITE_ROW) return false;
    out = sqlite3_column_int64(st.s, 0);
    return true;
}

std::string errorText(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

// Confirms db is a store, or a fresh empty database that it turns into one.
// Gives the reason when it is neither.
std::string checkOrCreateLayout(sqlite3* db) {
    {
        // The full check, not quick_check: a changed byte in the key index
        // passes quick_check, and every later flush then fails. On a store of
        // this size it costs well under a millisecond.
        Statement st(db, "PRAGMA integrity_check(1)");
        if (!st) return errorText(db);
        const int rc = sqlite3_step(st.s);
        if (rc != SQLITE_ROW) return errorText(db);
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0));
        if (!text || std::string(text) != "ok") {
            std::string detail = text ? text : "?";
            for (char& c : detail)
                if (c == '\n') c = ' '; // keep the report on one log line
            return kDamaged + detail;
        }
    }
    int64_t appId = 0, version = 0, objects = 0;
    if (!pragmaInt(db, "PRAGMA application_id", appId) || !pragmaInt(db, "PRAGMA user_version", version) ||
        !pragmaInt(db, "SELECT count(*) FROM sqlite_master", objects))
        return errorText(db);

    if (appId == 0 && version == 0 && objects == 0) {
        // An empty file, or one we just created: lay out the table.
        const std::string create = fmt::format(
            "BEGIN;"
            "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value);"
            "PRAGMA application_id = {};"
            "PRAGMA user_version = {};"
            "COMMIT;",
            kApplicationId, kSchemaVersion);
        if (!exec(db, create.c_str())) {
            std::string why = errorText(db);
            exec(db, "ROLLBACK");
            return "cannot create the settings table: " + why;
        }
        return {};
    }
    if (appId != kApplicationId) return "not a settings file (another program's database)";
    if (version != kSchemaVersion) return fmt::format("unknown settings layout version {}", version);

    std::vector<std::string> columns;
    Statement info(db, "PRAGMA table_info(settings)");
    if (!info) return errorText(db);
    while (sqlite3_step(info.s) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(info.s, 1));
        columns.push_back(name ? name : "");
    }
    if (columns != std::vector<std::string>{"key", "value"}) return "the settings table has the wrong columns";
    return {};
}

// Opens path as a store. On failure gives null and the reason.
sqlite3* openStore(const std::string& path, std::string& problem) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        problem = errorText(db);
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    problem = checkOrCreateLayout(db);
    // The default rollback journal keeps the store a single file between runs;
    // FULL sync makes each commit durable before flush() returns.
    if (problem.empty() && !exec(db, "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL;"))
        problem = errorText(db);
    if (!problem.empty()) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    return db;
}

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// True if anything, even a dangling link, has this name.
bool taken(const fs::path& p) {
    std::error_code ec;
    const auto type = fs::symlink_status(p, ec).type();
    return type != fs::file_type::not_found && type != fs::file_type::none;
}

// Moves a bad store (and any journal beside it, which would otherwise be
// replayed into the new file) to a fresh timestamped name. Gives that name, or
// empty if the file could not be moved.
bool writableFile(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::perms p = fs::status(path, ec).permissions();
    return !ec && (p & fs::perms::owner_write) != fs::perms::none && access(path.c_str(), W_OK) == 0;
}

std::string moveAside(const std::string& path, std::string& why) {
    const std::string base = path + ".corrupt-" + timestamp();
    std::string target = base;
    for (int n = 2; taken(target) || taken(target + "-journal"); ++n) target = base + "-" + std::to_string(n);
    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) {
        why = ec.message();
        return {};
    }
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        if (taken(path + suffix)) fs::rename(path + suffix, target + suffix, ec);
    }
    return target;
}

} // namespace

SettingsStore::SettingsStore(Log& log, sqlite3* db, std::string path) : log_(log), db_(db), path_(std::move(path)) {}

SettingsStore::~SettingsStore() {
    if (dirty()) flush();
    sqlite3_close_v2(db_);
}

std::unique_ptr<SettingsStore> SettingsStore::open(const std::string& path, Log& log) {
    const bool existed = taken(path);
    std::string problem;
    sqlite3* db = openStore(path, problem);

    std::map<std::string, Value> rescued;
    if (!db && existed) {
        // A damaged store of ours usually still reads row by row (the damage
        // found is often in the index alone): keep what reads back.
        if (problem.rfind(kDamaged, 0) == 0) rescued = salvage(path, log);
        std::string why;
        const std::string moved = moveAside(path, why);
        if (moved.empty()) {
            log.errorf("Settings file '{}' is not usable ({}) and cannot be moved aside ({}); "
                       "leaving it untouched, settings will not be saved this run.",
                       path, problem, why);
            std::unique_ptr<SettingsStore> memory = inMemory(log);
            memory->values_ = std::move(rescued);
            return memory;
        }
        if (rescued.empty())
            log.errorf("Settings file '{}' is not usable ({}); moved it to '{}' and started with empty settings.",
                       path, problem, moved);
        else
            log.errorf("Settings file '{}' is not usable ({}); moved it to '{}' and started a new one with the {} "
                       "settings that could still be read.",
                       path, problem, moved, rescued.size());
        db = openStore(path, problem);
    }
    if (!db) {
        log.errorf("Cannot create settings file '{}' ({}); settings will not be saved this run.", path, problem);
        return inMemory(log);
    }
    if (sqlite3_db_readonly(db, "main") == 1)
        log.warningf("Settings file '{}' is read-only; changes will not be saved.", path);

    std::unique_ptr<SettingsStore> store(new SettingsStore(log, db, path));
    store->load();
    for (auto& [key, value] : rescued) {
        store->values_[key] = std::move(value);
        store->markDirty(key);
    }
    if (!rescued.empty()) store->flush();
    return store;
}

std::map<std::string, SettingsStore::Value> SettingsStore::salvage(const std::string& path, Log& log) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return {};
    }
    int64_t appId = 0, version = 0;
    if (!pragmaInt(db, "PRAGMA application_id", appId) || !pragmaInt(db, "PRAGMA user_version", version) ||
        appId != kApplicationId || version != kSchemaVersion) {
        sqlite3_close_v2(db);
        return {};
    }
    SettingsStore old(log, db, path); // closes db when it goes; it has nothing to flush
    old.load();                       // the same checks as any load, reported the same way
    return std::move(old.values_);
}

std::unique_ptr<SettingsStore> SettingsStore::inMemory(Log& log) {
    std::string problem;
    sqlite3* db = openStore(":memory:", problem);
    if (!db) log.errorf("Cannot create the in-memory settings store ({}).", problem);
    return std::unique_ptr<SettingsStore>(new SettingsStore(log, db, ""));
}

std::string SettingsStore::where() const {
    return path_.empty() ? std::string("the in-memory settings store") : "'" + path_ + "'";
}

void SettingsStore::load() {
    Statement st(db_, "SELECT key, value FROM settings");
    if (!st) {
        log_.errorf("Cannot read settings from {}: {}", where(), errorText(db_));
        return;
    }
    int rc;
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
        if (sqlite3_column_type(st.s, 0) != SQLITE_TEXT) {
            log_.errorf("Settings file {}: a key that is not text; skipped.", where());
            continue;
        }
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0)),
                        static_cast<size_t>(sqlite3_column_bytes(st.s, 0)));
        switch (sqlite3_column_type(st.s, 1)) {
        case SQLITE_INTEGER: {
            const int64_t v = sqlite3_column_int64(st.s, 1);
            if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
                log_.errorf("Settings file {}: key '{}' holds {}, outside the 32-bit integer range; skipped.",
                            where(), key, v);
                continue;
            }
            values_[key] = static_cast<int32_t>(v);
            break;
        }
        case SQLITE_FLOAT: {
            const double v = sqlite3_column_double(st.s, 1);
            if (std::isfinite(v) && std::fabs(v) > FLT_MAX) {
                log_.errorf("Settings file {}: key '{}' holds {}, outside the float range; skipped.", where(), key,
                            v);
                continue;
            }
            values_[key] = static_cast<float>(v);
            break;
        }
        case SQLITE_TEXT:
            values_[key] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(st.s, 1)),
                                       static_cast<size_t>(sqlite3_column_bytes(st.s, 1)));
            break;
        default:
            log_.errorf("Settings file {}: key '{}' holds no integer, float or string; skipped.", where(), key);
            break;
        }
    }
    if (rc != SQLITE_DONE) log_.errorf("Settings file {}: reading stopped early: {}", where(), errorText(db_));
}

int32_t SettingsStore::getInt(const std::string& key, int32_t def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const auto* v = std::get_if<int32_t>(&it->second);
    return v ? *v : def;
}

float SettingsStore::getFloat(const std::string& key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const auto* v = std::get_if<float>(&it->second);
    return v ? *v : def;
}

std::string SettingsStore::getString(const std::string& key, std::string def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : def;
}

void SettingsStore::setInt(const std::string& key, int32_t value) {
    values_[key] = value;
    markDirty(key);
}

void SettingsStore::setFloat(const std::string& key, float value) {
    if (std::isnan(value)) {
        log_.warningf("Settings: refused to store NaN under key '{}'.", key);
        return;
    }
    values_[key] = value;
    markDirty(key);
}

void SettingsStore::setString(const std::string& key, std::string value) {
    values_[key] = std::move(value);
    markDirty(key);
}

bool SettingsStore::has(const std::string& key) const { return values_.count(key) != 0; }

SettingsStore::Kind SettingsStore::kind(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return Kind::None;
    if (std::holds_alternative<int32_t>(it->second)) return Kind::Int;
    if (std::holds_alternative<float>(it->second)) return Kind::Float;
    return Kind::String;
}

void SettingsStore::deleteKey(const std::string& key) {
    // Marked even when absent here: the file may hold a row that was skipped at load.
    values_.erase(key);
    markDirty(key);
}

void SettingsStore::deleteAll() {
    values_.clear();
    dirty_.clear();
    clearAll_ = true;
}

bool SettingsStore::flush() {
    if (!dirty()) return true;
    if (!db_) { // memory store whose database could not be made: nothing to write to
        dirty_.clear();
        clearAll_ = false;
        return true;
    }
    int code = SQLITE_OK;
    const std::string failedAt = writePending(code);
    if (failedAt.empty()) {
        dirty_.clear();
        clearAll_ = false;
        committed();
        return true;
    }
    log_.errorf("Cannot save settings to {}: {}", where(), failedAt);
    const int primary = code & 0xff;
    // A file the system lets us write that SQLite still refuses (its header asks for a newer
    // writer, or was damaged to) would refuse every later flush too: replace it the same way.
    const bool replace = !path_.empty() && (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ||
                                            (primary == SQLITE_READONLY && writableFile(path_)));
    if (!replace || !replaceDamagedFile()) return false;
    committed();
    return true;
}

void SettingsStore::committed() {
    if (flushListener_ && !path_.empty()) flushListener_();
}

std::string SettingsStore::writePending(int& code) {
    std::string failedAt; // the step that went wrong and why; empty while all is well
    auto fail = [&](std::string what) {
        code = sqlite3_extended_errcode(db_);
        failedAt = what + ": " + errorText(db_);
    };
    if (!exec(db_, "BEGIN IMMEDIATE")) {
        fail("begin");
    } else {
        Statement put(db_, "INSERT OR REPLACE INTO settings(key, value) VALUES(?1, ?2)");
        Statement del(db_, "DELETE FROM settings WHERE key = ?1");
        if (clearAll_ && !exec(db_, "DELETE FROM settings")) fail("delete all");
        else if (!put || !del) fail("prepare");
        for (auto k = dirty_.begin(); failedAt.empty() && k != dirty_.end(); ++k) {
            const std::string& key = *k;
            auto it = values_.find(key);
            sqlite3_stmt* s = it == values_.end() ? del.s : put.s;
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
            sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            if (it != values_.end()) {
                const Value& v = it->second;
                if (const auto* i = std::get_if<int32_t>(&v)) sqlite3_bind_int64(s, 2, *i);
                else if (const auto* f = std::get_if<float>(&v)) sqlite3_bind_double(s, 2, static_cast<double>(*f));
                else {
                    const auto& str = std::get<std::string>(v);
                    sqlite3_bind_text(s, 2, str.data(), static_cast<int>(str.size()), SQLITE_TRANSIENT);
                }
            }
            if (sqlite3_step(s) != SQLITE_DONE) fail(fmt::format("key '{}'", key));
            sqlite3_reset(s);
        }
    } // statements finalised before commit or rollback
    if (failedAt.empty() && !exec(db_, "COMMIT")) fail("commit");
    if (!failedAt.empty() && !sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");
    return failedAt;
}

bool SettingsStore::replaceDamagedFile() {
    // Moved while still open, so that if the move fails nothing has changed.
    std::string why;
    const std::string moved = moveAside(path_, why);
    if (moved.empty()) {
        log_.errorf("Settings file {} is damaged and cannot be moved aside ({}); changes stay in memory.", where(),
                    why);
        return false;
    }
    sqlite3_close_v2(db_);
    std::string problem;
    db_ = openStore(path_, problem);
    if (!db_) {
        log_.errorf("Settings file {} was damaged and moved to '{}', and no new one can be made ({}); "
                    "settings will not be saved this run.",
                    where(), moved, problem);
        db_ = openStore(":memory:", problem);
        path_.clear();
        return false;
    }
    // Everything this run holds goes into the new file, not only what changed.
    clearAll_ = false;
    for (const auto& kv : values_) dirty_.insert(kv.first);
    int code = SQLITE_OK;
    const std::string failedAt = writePending(code);
    if (!failedAt.empty()) {
        log_.errorf("Settings file {} was damaged and moved to '{}'; the new one refused the settings too: {}",
                    where(), moved, failedAt);
        return false;
    }
    // Deletions only concerned the old file.
    dirty_.clear();
    log_.errorf("Settings file {} was damaged; moved it to '{}' and wrote the {} current settings into a new one.",
                where(), moved, values_.size());
    return true;
}

} // namespace engine
