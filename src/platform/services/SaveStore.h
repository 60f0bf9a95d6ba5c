// The player's key-value save store: integers, booleans and records under string keys, each
// read with a default. Backends differ only in where the entries are persisted.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace tf {

// A value stored as a record through its to_json / from_json. The json type itself, null and raw
// arrays (string literals) take the untyped overloads instead.
template <class T>
concept SaveRecordType =
    !std::is_same_v<std::remove_cvref_t<T>, nlohmann::json> && !std::is_array_v<T> && !std::is_null_pointer_v<T>;

class SaveStore {
public:
    SaveStore() = default;
    virtual ~SaveStore() = default;
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    void SetInt(const std::string& key, int value);
    void SetBool(const std::string& key, bool value);
    void SetRecord(const std::string& key, const nlohmann::json& value);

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

    // Persists every entry now; false when that failed (the entries stay in memory).
    virtual bool Save() = 0;

    // Counts changes to the entries, so that a caller can tell whether any came since it saved.
    std::uint64_t changeCount() const { return changes_; }
    // The engine saves the store once at the end of every frame that changed it (and when the game
    // pauses or quits): a burst of changes costs one write. A backend that saves at every change
    // has that turned off where this is on.
    bool saveAtEndOfFrame = false;

    // Every key with its type and value, for tools: {"key": {"type": "int", "value": 3}, ...}.
    nlohmann::json Dump() const;

    // Also told every fault the store reports, e.g. to show it where the host's log is not seen.
    std::function<void(const std::string&)> errorSink;

protected:
    // Called after every change, so a backend can persist at once.
    virtual void OnChanged() {}

    // The persisted form shared by every backend: {"version": 1, "entries": Dump()}.
    nlohmann::json ToDocument() const;
    // Replaces the entries from a persisted document. A document of the wrong shape leaves the
    // entries empty and returns false with the reason in `error`; a single malformed entry is
    // dropped with an error line and the rest load.
    bool FromDocument(const nlohmann::json& doc, std::string& error);

    // Through the engine's log when one runs, else to standard error; and to errorSink when set.
    void ReportError(const std::string& text) const;

    static constexpr int kVersion = 1;

private:
    using Value = std::variant<int, bool, nlohmann::json>;
    template <class T>
    const T* Find(const std::string& key, const char* wanted) const;
    void Put(const std::string& key, Value value);

    std::map<std::string, Value> entries_;
    std::uint64_t changes_ = 0;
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
};

} // namespace tf
