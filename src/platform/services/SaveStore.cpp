/*
 * Keeps typed entries in memory and reconciles them with a persisted JSON document. Setters go
 * through Put and getters through Find; a document passes through ReadDocument and Adopt into the
 * entries, and Merged builds the next one to write. Two snapshots drive the merge: the store's own
 * entries at the last meeting with the save, and what was persisted then. A key that still equals
 * the first snapshot takes the document's value; one that differs goes through Resolve and its
 * merge rule. After a successful write Synced must run, or the same changes are merged in again.
 */
#include "platform/services/SaveStore.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <optional>
#include <set>

#include "platform/assets/JsonFile.h"
#include "platform/core/Engine.h"
#include "platform/services/Log.h"

namespace tf {

namespace {

using Json = nlohmann::json;

// The index is that of the Value variant (int, bool, json, Kept), so the cases must follow its
// order. EntryJson writes the first three names into the save and Decode compares against them, so
// renaming one makes existing entries unreadable.
const char* TypeName(std::size_t index)
{
    switch (index) {
    case 0:
        return "int";
    case 1:
        return "bool";
    case 2:
        return "record";
    default:
        return "an entry this build cannot read";
    }
}

// Invalid UTF-8 is replaced, where dump would throw by default, so bad bytes in an entry do not
// turn its error message into an exception.
std::string Quoted(const Json& v) { return Excerpt(v.dump(-1, ' ', false, Json::error_handler_t::replace)); }

// The pointer leads into `object` and is good until that changes. Null means absent, which is not
// the same as a member holding JSON null.
const Json* Member(const Json& object, const std::string& key)
{
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// Two absent entries are equal, an absent and a present one are not, so adding or deleting a key
// counts as a change.
bool Same(const Json* a, const Json* b) { return a == b || (a && b && *a == *b); }

// The int an entry holds, when it is a readable int entry.
std::optional<long long> IntOf(const Json* entry)
{
    if (!entry || !entry->is_object()) return std::nullopt;
    const Json* type = Member(*entry, "type");
    const Json* value = Member(*entry, "value");
    if (!type || !value || *type != "int" || !value->is_number_integer()) return std::nullopt;
    // Checked in its own type first: converted to long long, 18446744073709551615 would become -1
    // and pass the range test below.
    if (value->is_number_unsigned()) {
        const auto u = value->get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(INT_MAX)) return std::nullopt;
        return static_cast<long long>(u);
    }
    const auto v = value->get<long long>();
    if (v < INT_MIN || v > INT_MAX) return std::nullopt;
    return v;
}

int Saturate(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

} // namespace

void SaveStore::SetInt(const std::string& key, int value) { Put(key, value); }

void SaveStore::SetBool(const std::string& key, bool value) { Put(key, value); }

void SaveStore::SetRecord(const std::string& key, const nlohmann::json& value) { Put(key, value); }
void SaveStore::SetRecord(const std::string& key, nlohmann::json&& value) { Put(key, std::move(value)); }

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

// Null covers absent, unreadable and wrongly typed entries; the last case is reported. The pointer
// leads into entries_, so the getters copy the value at once.
template <class T>
const T* SaveStore::Find(const std::string& key, const char* wanted) const
{
    const auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    if (const T* v = std::get_if<T>(&it->second.value)) return v;
    // An entry this build cannot read was reported when it was read; it reads as the default.
    if (std::holds_alternative<Kept>(it->second.value)) return nullptr;
    ReportError("SaveStore: key \"" + Excerpt(key) + "\" holds " + TypeName(it->second.value.index()) + ", read as " +
                wanted + "; using the default");
    return nullptr;
}

void SaveStore::Put(const std::string& key, Value value)
{
    Entry& e = entries_[key];
    // What a newer version wrote beside the value stays with the key.
    if (const Kept* kept = std::get_if<Kept>(&e.value); kept && kept->entry.is_object()) {
        // Kept holds the entry whole, so its other fields must be saved before the assignment
        // below destroys it. Setting 5 over {"type":"date","value":1,"note":2} later writes
        // {"note":2,"type":"int","value":5}.
        e.extra = kept->entry;
        e.extra.erase("type");
        e.extra.erase("value");
    }
    e.value = std::move(value);
    ++changes_;
    edits_ = NextEdit();
    // Comes last, so that a backend persisting from this hook sees the new value and counters.
    OnChanged();
}

bool SaveStore::DeleteKey(const std::string& key)
{
    // An absent key leaves the counters alone and skips the hook, so no save is prompted.
    if (entries_.erase(key) == 0) return false;
    ++changes_;
    edits_ = NextEdit();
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

std::vector<std::string> SaveStore::KeptKeys() const
{
    std::vector<std::string> keys;
    for (const auto& [key, e] : entries_)
        if (std::holds_alternative<Kept>(e.value)) keys.push_back(key);
    return keys;
}

SaveMerge SaveStore::MergeRule(const std::string& key) const
{
    const auto it = rules_.find(key);
    return it == rules_.end() ? SaveMerge::Newest : it->second;
}

nlohmann::json SaveStore::EntryJson(const Entry& e)
{
    if (const Kept* kept = std::get_if<Kept>(&e.value)) return kept->entry;
    Json v;
    std::visit(
        [&v](const auto& x) {
            // std::visit compiles this body for Kept too, which has no conversion to JSON; at run
            // time the return above has already handled it.
            if constexpr (!std::is_same_v<std::decay_t<decltype(x)>, Kept>) v = x;
        },
        e.value);
    Json out = e.extra.is_object() ? e.extra : Json::object();
    out["type"] = TypeName(e.value.index());
    out["value"] = std::move(v);
    return out;
}

nlohmann::json SaveStore::Dump() const
{
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, e] : entries_) out[key] = EntryJson(e);
    return out;
}

// On false, `out` may already have its extra fields filled, so callers must discard or replace it.
bool SaveStore::Decode(const nlohmann::json& entry, Entry& out, std::string& why)
{
    const Json* type = entry.is_object() ? Member(entry, "type") : nullptr;
    const Json* value = entry.is_object() ? Member(entry, "value") : nullptr;
    if (!entry.is_object() || !type || !value || !type->is_string()) {
        why = "is not a {\"type\", \"value\"} object: " + Quoted(entry);
        return false;
    }
    out.extra = entry;
    out.extra.erase("type");
    out.extra.erase("value");
    // Relies on the is_string test above, as get_ref throws for another type.
    const std::string& t = type->get_ref<const std::string&>();
    if (t == "int") {
        if (const std::optional<long long> v = IntOf(&entry)) {
            out.value = static_cast<int>(*v);
            return true;
        }
        why = "of type int holds " + Quoted(*value) + ", no 32-bit integer";
        return false;
    }
    if (t == "bool") {
        if (value->is_boolean()) {
            out.value = value->get<bool>();
            return true;
        }
        why = "of type bool holds " + Quoted(*value);
        return false;
    }
    if (t == "record") {
        out.value = *value;
        return true;
    }
    why = "has unknown type \"" + Excerpt(t) + "\"";
    return false;
}

SaveStore::Reading SaveStore::ReadDocument(const std::string& text, Document& doc, std::string& why)
{
    if (text.empty()) {
        why = "is empty";
        return Reading::Damaged;
    }
    // Tested before parsing, so that oversized text costs no parse.
    if (text.size() > kMaxSaveBytes) {
        why = "is too large: " + std::to_string(text.size()) + " bytes, at most " + std::to_string(kMaxSaveBytes);
        return Reading::Damaged;
    }
    JsonFault fault;
    const std::optional<Json> json = ParseJson(text, fault);
    if (!json) {
        why = "is not valid JSON at " + fault.where + ": " + fault.what;
        return Reading::Damaged;
    }
    return ReadDocument(*json, doc, why);
}

SaveStore::Reading SaveStore::ReadDocument(const nlohmann::json& json, Document& doc, std::string& why)
{
    doc = Document{};
    if (!json.is_object()) {
        why = "has the wrong shape: not a JSON object";
        return Reading::Damaged;
    }
    const Json* version = Member(json, "version");
    if (!version || !version->is_number_integer() || *version < 1) {
        why = "has the wrong shape: no \"version\" of 1 or more";
        return Reading::Damaged;
    }
    // A version above LLONG_MAX is clamped; a plain conversion could wrap negative and make the
    // document look older than this build.
    doc.version = version->is_number_unsigned()
                      ? static_cast<long long>(std::min<std::uint64_t>(version->get<std::uint64_t>(), LLONG_MAX))
                      : version->get<long long>();
    const Json* entries = Member(json, "entries");
    if (!entries || !entries->is_object()) {
        // Without entries, a version 1 document is damaged, while a version 2 one is reported as a
        // newer shape.
        if (doc.version > kVersion) {
            why = "was written by a newer version (" + std::to_string(doc.version) +
                  ") in a shape this build cannot read";
            return Reading::NewerShape;
        }
        why = "has the wrong shape: no \"entries\" object";
        return Reading::Damaged;
    }
    // Taken undecoded: Adopt judges each entry separately, so one bad entry does not condemn the
    // document.
    doc.entries = *entries;
    for (const auto& [key, value] : json.items())
        if (key != "version" && key != "entries") doc.others[key] = value;
    return Reading::Read;
}

// Replaces everything held, unsaved edits included. The edit stamp moves so that cached readings
// expire, but changes_ does not, since a load leaves nothing to save.
void SaveStore::Adopt(const Document& doc, std::vector<Unreadable>& damaged)
{
    edits_ = NextEdit();
    entries_.clear();
    for (const auto& [key, entry] : doc.entries.items()) {
        Entry e;
        std::string why;
        if (!Decode(entry, e, why)) {
            // Drops any extra fields Decode filled in, because Kept already holds the entire
            // entry.
            e = Entry{Kept{entry}, Json::object()};
            // A newer build may write types and ranges this one does not know; in a save of this
            // version the same thing is damage.
            if (doc.version <= kVersion) damaged.push_back({key, why});
        }
        entries_[key] = std::move(e);
    }
    version_ = std::max<long long>(kVersion, doc.version);
    others_ = doc.others;
    // Must follow the loop: the snapshot has to match the adopted entries, so that no key looks
    // edited yet.
    ourBase_ = Dump();
    diskBase_ = doc.entries;
}

// The snapshots stay as they are, so a restored value that differs from them is merged as an edit.
// Keys the older document lacks or cannot decode keep their present entry. OnChanged is not
// called, which leaves persisting to the caller.
std::vector<std::string> SaveStore::Restore(const Document& older, const std::vector<std::string>& keys)
{
    std::vector<std::string> restored;
    for (const std::string& key : keys) {
        const Json* entry = Member(older.entries, key);
        Entry e;
        std::string why;
        if (!entry || !Decode(*entry, e, why)) continue;
        entries_[key] = std::move(e);
        restored.push_back(key);
    }
    if (!restored.empty()) ++changes_;
    edits_ = NextEdit();
    return restored;
}

void SaveStore::Unsynced()
{
    // Against empty snapshots each held entry looks new and goes through Resolve, while a key
    // found only in the persisted document is still carried over by Merged.
    ourBase_ = Json::object();
    diskBase_ = Json::object();
    ++changes_;
}

// Called when `ours` differs from `base`. A null result leaves the key out of the document. The
// result points into an argument, possibly `scratch`, so these must outlive its use.
const nlohmann::json* SaveStore::Resolve(const std::string& key, const Json* ours, const Json* base, const Json* theirs,
                                         const Json* disk, Json& scratch) const
{
    switch (MergeRule(key)) {
    case SaveMerge::Newest:
        // Null if the key was deleted here, so the deletion wins even over another game's change.
        return ours;
    case SaveMerge::Highest: {
        // In step with the save, this store's change stands even when it lowers the value (play
        // loops back to an earlier level); only against another game's change does the higher win.
        if (Same(theirs, disk) && Same(disk, base)) return ours;
        const std::optional<long long> o = IntOf(ours), t = IntOf(theirs);
        // Without two readable ints nothing can be compared: this store's entry wins, or the
        // persisted one if the key was deleted here.
        if (!o || !t) return ours ? ours : theirs;
        return *o >= *t ? ours : theirs;
    }
    case SaveMerge::Sum: {
        const std::optional<long long> o = IntOf(ours), t = IntOf(theirs);
        if (!o || !t) return ours ? ours : theirs;
        // A missing base counts as 0: a key first created with 5 here and 7 there becomes 12.
        const long long b = IntOf(base).value_or(0);
        scratch = *ours;
        // From a base of 100, 130 here and 90 there give 90 + (130 - 100) = 120. Each term fits an
        // int, so the long long sum cannot overflow before it is clamped.
        scratch["value"] = Saturate(*t + (*o - b));
        return &scratch;
    }
    }
    return ours;
}

// Leaves entries and snapshots untouched, so after a failed write the same changes can be merged
// again.
nlohmann::json SaveStore::Merged(const Document* current) const
{
    const Json ours = Dump();
    // Nothing persisted now (the save was removed, or set aside as damaged since): what this store
    // last met there stands in for it, so that no entry it holds is dropped.
    const Json& theirs = current ? current->entries : diskBase_;
    std::set<std::string> keys;
    for (const Json* side : {&ours, &ourBase_, &theirs, &diskBase_})
        for (const auto& [key, value] : side->items()) keys.insert(key);
    Json entries = Json::object();
    for (const std::string& key : keys) {
        const Json* o = Member(ours, key);
        const Json* b = Member(ourBase_, key);
        const Json* t = Member(theirs, key);
        const Json* d = Member(diskBase_, key);
        // Lives until the end of this key's turn, because `pick` may point at it when the entry is
        // copied.
        Json scratch;
        const Json* pick = t;
        // Unchanged here since the last meeting: whatever the save holds now, another game's
        // change included. Changed here only: this store's value. Changed by both: the key's rule.
        if (!Same(o, b)) pick = Resolve(key, o, b, t, d, scratch);
        if (pick) entries[key] = *pick;
    }
    Json doc = current ? current->others : others_;
    if (!doc.is_object()) doc = Json::object();
    // The highest version met is written, so a newer save is not relabelled as an older one.
    doc["version"] = std::max<long long>(version_, current ? current->version : kVersion);
    doc["entries"] = std::move(entries);
    return doc;
}

// Must run before any further edit, which Dump would otherwise record as persisted. Entries merged
// from another game are not taken into this store, hence two snapshots: with 130 here and 120
// written, a gain of 10 next gives 120 + (140 - 130) = 130.
void SaveStore::Synced(const nlohmann::json& written)
{
    ourBase_ = Dump();
    const Json* entries = written.is_object() ? Member(written, "entries") : nullptr;
    diskBase_ = entries ? *entries : Json::object();
    if (const Json* v = written.is_object() ? Member(written, "version") : nullptr; v && v->is_number_integer())
        version_ = std::max<long long>(version_, v->get<long long>());
    others_ = written;
    if (others_.is_object()) {
        others_.erase("version");
        others_.erase("entries");
    }
}

void SaveStore::ReportError(const std::string& text) const
{
    if (errorSink) errorSink(text);
    if (Engine::HasCurrent())
        Engine::Current().log().Error(text);
    else
        std::fprintf(stderr, "error %s\n", text.c_str());
}

void SaveStore::ReportInfo(const std::string& text) const
{
    if (Engine::HasCurrent())
        Engine::Current().log().Info(text);
    else
        std::fprintf(stderr, "%s\n", text.c_str());
}

} // namespace tf
