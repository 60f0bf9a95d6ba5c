/*
 * Holds typed entries in a sorted map and converts them to a JSON document and back. Setters go
 * through Put(), which like DeleteKey() counts the change and then calls OnChanged(), where a
 * backend may save. Getters go through Find(), which separates an absent key from one of another
 * type. Loading fills the map directly, with no change counted and no OnChanged() call.
 */
#include "platform/services/SaveStore.h"

#include <climits>
#include <cstdio>

#include "platform/assets/JsonFile.h"
#include "platform/core/Engine.h"
#include "platform/services/Log.h"

namespace tf {

namespace {

// The index follows the order of the alternatives in Value. These names are written into the
// document and matched again in FromDocument(), so changing the order or the words would break
// existing saves.
const char* TypeName(std::size_t index)
{
    switch (index) {
    case 0:
        return "int";
    case 1:
        return "bool";
    default:
        return "record";
    }
}

} // namespace

void SaveStore::SetInt(const std::string& key, int value) { Put(key, value); }

void SaveStore::SetBool(const std::string& key, bool value) { Put(key, value); }

void SaveStore::SetRecord(const std::string& key, const nlohmann::json& value) { Put(key, value); }

int SaveStore::GetInt(const std::string& key, int def) const
{
    const int* v = Find<int>(key, "int");
    return v ? *v : def;
}

bool SaveStore::GetBool(const std::string& key, bool def) const
{
    const bool* v = Find<bool>(key, "bool");
    return v ? *v : def;
}

nlohmann::json SaveStore::GetRecord(const std::string& key, const nlohmann::json& def) const
{
    const nlohmann::json* v = Find<nlohmann::json>(key, "record");
    return v ? *v : def;
}

// The pointer leads into entries_ and holds only until that entry is replaced or erased; the
// getters copy from it at once. An absent key gives null silently, a type mismatch gives null with
// a report.
template <class T>
const T* SaveStore::Find(const std::string& key, const char* wanted) const
{
    const auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    if (const T* v = std::get_if<T>(&it->second)) return v;
    ReportError("SaveStore: key \"" + key + "\" holds " + TypeName(it->second.index()) + ", read as " + wanted +
                "; using the default");
    return nullptr;
}

// Setting the value a key already has still counts as a change and can cause a save. The count
// rises first, so OnChanged() already sees the new number.
void SaveStore::Put(const std::string& key, Value value)
{
    entries_[key] = std::move(value);
    ++changes_;
    OnChanged();
}

bool SaveStore::DeleteKey(const std::string& key)
{
    // An absent key is no change, so it causes no save.
    if (entries_.erase(key) == 0) return false;
    ++changes_;
    OnChanged();
    return true;
}

std::vector<std::string> SaveStore::Keys() const
{
    std::vector<std::string> keys;
    keys.reserve(entries_.size());
    for (const auto& [key, value] : entries_) keys.push_back(key);
    return keys;
}

nlohmann::json SaveStore::Dump() const
{
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, value] : entries_) {
        nlohmann::json v;
        std::visit([&v](const auto& x) { v = x; }, value);
        // nlohmann::json turns a brace list of pairs that each start with a string into an object,
        // not an array.
        out[key] = {{"type", TypeName(value.index())}, {"value", std::move(v)}};
    }
    return out;
}

nlohmann::json SaveStore::ToDocument() const { return {{"version", kVersion}, {"entries", Dump()}}; }

bool SaveStore::FromDocument(const nlohmann::json& doc, std::string& error)
{
    entries_.clear();
    if (!doc.is_object()) {
        error = "not a JSON object";
        return false;
    }
    const auto version = doc.find("version");
    // A version written as 1.0 is a float and is refused here.
    if (version == doc.end() || !version->is_number_integer()) {
        error = "no integer \"version\"";
        return false;
    }
    if (*version != kVersion) {
        error = "unsupported version " + version->dump() + " (this build reads " + std::to_string(kVersion) + ")";
        return false;
    }
    const auto entries = doc.find("entries");
    if (entries == doc.end() || !entries->is_object()) {
        error = "no \"entries\" object";
        return false;
    }
    for (const auto& [key, entry] : entries->items()) {
        // One bad entry should not cost the player the rest of the save.
        const auto type = entry.is_object() ? entry.find("type") : entry.end();
        const auto value = entry.is_object() ? entry.find("value") : entry.end();
        // For an entry that is not an object both iterators are end(), and this test drops it
        // before either is dereferenced.
        if (!entry.is_object() || type == entry.end() || value == entry.end() || !type->is_string()) {
            ReportError("SaveStore: entry \"" + Excerpt(key) + "\" is malformed; dropped");
            continue;
        }
        // get_ref throws on a type mismatch, so the string test above has to come first.
        const std::string& t = type->get_ref<const std::string&>();
        // The range is checked before the conversion because get<int>() would narrow silently:
        // 2147483648 fails here and ends in the branch below that reports and drops it.
        if (t == "int" && value->is_number_integer() && *value >= INT_MIN && *value <= INT_MAX)
            entries_[key] = value->get<int>();
        else if (t == "bool" && value->is_boolean())
            entries_[key] = value->get<bool>();
        else if (t == "record")
            entries_[key] = *value;
        else if (t == "int" || t == "bool")
            ReportError("SaveStore: entry \"" + Excerpt(key) + "\" of type " + t + " holds " +
                        Excerpt(value->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)) + "; dropped");
        else
            ReportError("SaveStore: entry \"" + Excerpt(key) + "\" has unknown type \"" + Excerpt(t) + "\"; dropped");
    }
    // True even when single entries were dropped; those will be absent from the next document
    // built.
    return true;
}

// While a FileSaveStore is being constructed errorSink is still unset, so faults found at load
// reach only the log or standard error; movedAsidePath() can be asked afterwards.
void SaveStore::ReportError(const std::string& text) const
{
    if (errorSink) errorSink(text);
    if (Engine::HasCurrent())
        Engine::Current().log().Error(text);
    else
        std::fprintf(stderr, "error %s\n", text.c_str());
}

} // namespace tf
