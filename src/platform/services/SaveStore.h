// The player's key-value save store: integers, booleans and records under string keys, each
// read with a default. Backends differ only in where the entries are persisted.
//
// Nothing a store reads is dropped: an entry it cannot read (a damaged one, or a type of a newer
// version) is kept as it was written and written back unchanged, as are the fields and
// top-level members a newer version added. And a store never writes older progress over newer:
// at each save it merges its changes into what another game (a second window, another tab) may
// have persisted meanwhile, key by key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace tf {

// A value stored as a record through its to_json / from_json. The json type itself, null and raw
// arrays (string literals) take the untyped overloads instead.
template <class T>
concept SaveRecordType =
    !std::is_same_v<std::remove_cvref_t<T>, nlohmann::json> && !std::is_array_v<T> && !std::is_null_pointer_v<T>;

// How a key's value is merged when this game and another both changed it since they last met on
// the persisted save.
enum class SaveMerge {
    // This game's change is the newest: a setting, a record.
    Newest,
    // Progress that only grows (a level number): the higher of the two, whole entry.
    Highest,
    // A running total (coins): the other game's value plus this game's own gains and spendings
    // since they last met, so that neither loses what it earned.
    Sum,
};

class SaveStore {
public:
    SaveStore() = default;
    virtual ~SaveStore() = default;
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    void SetInt(const std::string& key, int value);
    void SetBool(const std::string& key, bool value);
    void SetRecord(const std::string& key, const nlohmann::json& value);
    // Takes the value over: a record built to be stored is not copied.
    void SetRecord(const std::string& key, nlohmann::json&& value);

    // A key that is absent, or holds a value of another type, gives the default; the second
    // case also writes an error line, since it means two writers disagree about a key.
    int GetInt(const std::string& key, int def) const;
    bool GetBool(const std::string& key, bool def) const;
    nlohmann::json GetRecord(const std::string& key, const nlohmann::json& def) const;

    // Records of any type with to_json / from_json; a stored record that does not convert back
    // gives the default with an error line.
    template <SaveRecordType T>
    void SetRecord(const std::string& key, const T& value)
    {
        SetRecord(key, nlohmann::json(value));
    }
    template <SaveRecordType T>
    T GetRecord(const std::string& key, const T& def) const
    {
        if (!HasKey(key)) return def;
        const nlohmann::json record = GetRecord(key, nlohmann::json());
        if (record.is_null()) return def;
        try {
            return record.get<T>();
        } catch (const nlohmann::json::exception& e) {
            ReportError("SaveStore: record \"" + key + "\" does not convert: " + e.what());
            return def;
        }
    }

    bool HasKey(const std::string& key) const { return entries_.count(key) != 0; }
    // Returns whether the key was there.
    bool DeleteKey(const std::string& key);
    // In key order.
    std::vector<std::string> Keys() const;
    // Keys whose entry this build cannot read: kept as written, read as their defaults.
    std::vector<std::string> KeptKeys() const;

    // How `key` merges with another game's change of it (SaveMerge::Newest unless set).
    void SetMergeRule(const std::string& key, SaveMerge rule) { rules_[key] = rule; }
    SaveMerge MergeRule(const std::string& key) const;

    // Persists every entry now; false when that failed (the entries stay in memory).
    virtual bool Save() = 0;

    // Counts changes to the entries, so that a caller can tell whether any came since it saved.
    std::uint64_t changeCount() const { return changes_; }
    // Differs between any two moments at which some store's entries differ, loads included: a
    // reader that keeps a value it read may keep it while this (and the store) stays the same.
    std::uint64_t editStamp() const { return edits_; }
    // The engine saves the store once at the end of every frame that changed it (and when the game
    // pauses or quits): a burst of changes costs one write. A backend that saves at every change
    // has that turned off where this is on.
    bool saveAtEndOfFrame = false;

    // Every key with its type and value, for tools: {"key": {"type": "int", "value": 3}, ...}; an
    // entry this build cannot read shows as it was written.
    nlohmann::json Dump() const;

    // Also told every fault the store reports, e.g. to show it where the host's log is not seen.
    std::function<void(const std::string&)> errorSink;

    // The persisted form shared by every backend: {"version": 1, "entries": {...}} and whatever
    // members a newer version added beside them.
    static constexpr int kVersion = 1;
    // A save is a few kilobytes; far more is damage, not progress.
    static constexpr std::size_t kMaxSaveBytes = 4u << 20;

    // A persisted document as this build reads it: the entries as written, key by key.
    struct Document {
        long long version = kVersion;
        nlohmann::json entries = nlohmann::json::object();
        // Top-level members other than "version" and "entries" (a newer version's).
        nlohmann::json others = nlohmann::json::object();
    };
    enum class Reading {
        Read,
        // Not a save document (not JSON, too large, too deep, the wrong shape): kept aside whole.
        Damaged,
        // A newer version's document whose entries this build cannot find: left as it is.
        NewerShape,
    };
    // Reads `text` with the bounded reader (size, depth, characters); never throws. `why` says
    // what is wrong when it is not Read.
    static Reading ReadDocument(const std::string& text, Document& doc, std::string& why);
    static Reading ReadDocument(const nlohmann::json& json, Document& doc, std::string& why);

    // One entry of a document that this build cannot read: its key and why.
    struct Unreadable {
        std::string key;
        std::string why;
    };

protected:
    // Called after every change, so a backend can persist at once.
    virtual void OnChanged() {}

    // Takes a document read as the entries, in step with it. Entries this build cannot read are
    // kept as written; those of a document of this version (damage, not a newer build's) are
    // listed in `damaged`.
    void Adopt(const Document& doc, std::vector<Unreadable>& damaged);
    // Replaces each of `keys` by the readable entry an older document has for it; returns the
    // keys so restored. The older value counts as this store's change.
    std::vector<std::string> Restore(const Document& older, const std::vector<std::string>& keys);
    // Forgets what was persisted: every entry counts as this store's own change (after the
    // entries came from an older copy, or the persisted one was set aside).
    void Unsynced();
    // The document to persist: this store's changes since it last read or wrote merged into
    // `current`, what is persisted now (null when nothing readable is: then what this store last
    // met there), key by key by their merge rules.
    nlohmann::json Merged(const Document* current) const;
    // After `written` (a document Merged made) is persisted.
    void Synced(const nlohmann::json& written);
    // The entries that Merged would write over nothing.
    nlohmann::json ToDocument() const { return Merged(nullptr); }

    // Through the engine's log when one runs, else to standard error; and to errorSink when set.
    void ReportError(const std::string& text) const;
    // An info line: what happened is no fault (a newer save read, a second game on the save).
    void ReportInfo(const std::string& text) const;

private:
    // An entry this build cannot read, as written.
    struct Kept {
        nlohmann::json entry;
        bool operator==(const Kept&) const = default;
    };
    using Value = std::variant<int, bool, nlohmann::json, Kept>;
    struct Entry {
        Value value;
        // Fields of the entry beside "type" and "value" (a newer version's), kept as written.
        nlohmann::json extra = nlohmann::json::object();
    };
    template <class T>
    const T* Find(const std::string& key, const char* wanted) const;
    void Put(const std::string& key, Value value);
    static nlohmann::json EntryJson(const Entry& e);
    // The entry of `json`, or why this build cannot read it.
    static bool Decode(const nlohmann::json& json, Entry& out, std::string& why);
    const nlohmann::json* Resolve(const std::string& key, const nlohmann::json* ours, const nlohmann::json* base,
                                  const nlohmann::json* theirs, const nlohmann::json* disk,
                                  nlohmann::json& scratch) const;

    std::map<std::string, Entry> entries_;
    std::map<std::string, SaveMerge> rules_;
    std::uint64_t changes_ = 0;
    std::uint64_t edits_ = NextEdit();
    static std::uint64_t NextEdit()
    {
        static thread_local std::uint64_t last = 0;
        return ++last;
    }
    // At the last read or write of the persisted save: this store's entries (Dump) and what was
    // persisted, to tell this store's changes from another game's.
    nlohmann::json ourBase_ = nlohmann::json::object();
    nlohmann::json diskBase_ = nlohmann::json::object();
    // What the document read had beside the entries, written back.
    long long version_ = kVersion;
    nlohmann::json others_ = nlohmann::json::object();
};

// Keeps its entries in memory only: the engine's default, and the store for tests.
class MemorySaveStore : public SaveStore {
public:
    bool Save() override
    {
        ++saveCount;
        return true;
    }
    int saveCount = 0;

    // For tests and the fuzz target: the persisted-document half of every store, without a backend.
    using SaveStore::Adopt;
    using SaveStore::Merged;
    using SaveStore::Restore;
    using SaveStore::Synced;
    using SaveStore::Unsynced;
};

} // namespace tf
