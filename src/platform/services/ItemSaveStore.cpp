/*
 * Keeps the game's save as one JSON document in a named storage item, and provides an in-memory
 * storage beside it. Constructing the store loads the item and sorts it into missing, unreadable,
 * damaged or usable; from then on a save rereads the item, merges into it and writes the result.
 * Loading and saving share one block flag: once either finds text that must not be overwritten,
 * later saves return false. Refused reads and writes go through a single warning instead, and do
 * not by themselves stop later attempts during saving.
 */
#include "platform/services/ItemSaveStore.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "platform/assets/JsonFile.h"

namespace tf {

// `text` is assigned only on Ok, so callers must check the status before using it. An item of
// exactly `maxBytes` still reads.
ItemStorage::Status MemoryItemStorage::Read(const std::string& item, std::size_t maxBytes, std::string& text)
{
    if (refuseReads) return Status::Refused;
    const auto it = items.find(item);
    if (it == items.end()) return Status::Missing;
    if (it->second.size() > maxBytes) return Status::TooLarge;
    text = it->second;
    return Status::Ok;
}

bool MemoryItemStorage::Write(const std::string& item, const std::string& text)
{
    if (full) return false;
    items[item] = text;
    return true;
}

// Copying an item onto itself changes nothing but still fails when `full` is set, which is how
// Load probes for a full storage.
bool MemoryItemStorage::Copy(const std::string& from, const std::string& to)
{
    const auto it = items.find(from);
    if (full || it == items.end()) return false;
    items[to] = it->second;
    return true;
}

// Both sinks have to be in place before Load runs, since it may already report through them.
ItemSaveStore::ItemSaveStore(std::unique_ptr<ItemStorage> storage, std::string item, Sink errors, Sink warning)
    : warn(std::move(warning)), storage_(std::move(storage)), item_(std::move(item))
{
    errorSink = std::move(errors);
    Load();
}

// Sets writeBlocked_ only where a later write would destroy text held nowhere else. Single
// unreadable entries don't block, because they stay in the document as written.
void ItemSaveStore::Load()
{
    std::string text;
    const ItemStorage::Status status = storage_->Read(item_, kMaxSaveBytes, text);
    if (status == ItemStorage::Status::Refused) {
        writeBlocked_ = true;
        WarnOnce("cannot be read");
        return;
    }
    const std::string where = "SaveStore: local storage item \"" + item_ + "\"";
    if (status == ItemStorage::Status::Missing) {
        // A full storage shows at once, not at the first change.
        if (!storage_->Write(item_, ToDocument().dump())) WarnOnce("refused a write (full?)");
        return;
    }
    Document doc;
    std::string why;
    // A too-large item left `text` empty, so it is classed as damaged without being parsed.
    const Reading reading = status == ItemStorage::Status::TooLarge ? Reading::Damaged : ReadDocument(text, doc, why);
    if (status == ItemStorage::Status::TooLarge)
        why = "is too large: more than " + std::to_string(kMaxSaveBytes) + " bytes";
    if (reading == Reading::NewerShape) {
        writeBlocked_ = true;
        ReportError(where + " " + why + "; left in place, playing on defaults without saving");
        return;
    }
    if (reading == Reading::Damaged) {
        // Kept whole for inspection; never written over while it is the only copy.
        aside_ = CopyAside();
        if (aside_.empty()) {
            writeBlocked_ = true;
            ReportError(where + " " + why +
                        "; it could not be copied aside (the storage refused the write: full?), so it is left in "
                        "place and not written over; starting on defaults, progress kept in memory for this visit");
            WarnOnce("refused a write (full?)");
            return;
        }
        ReportError(where + " " + why + "; copied to \"" + aside_ + "\"" + FromPrevious());
        // The item now holds a readable save (the previous one, or defaults): the next launch
        // meets no damage and sets nothing aside again.
        const nlohmann::json fresh = ToDocument();
        if (storage_->Write(item_, fresh.dump()))
            Synced(fresh);
        else
            WarnOnce("refused a write (full?)");
        return;
    }

    std::vector<Unreadable> damaged;
    Adopt(doc, damaged);
    if (doc.version > kVersion)
        ReportInfo(where + " was written by a newer version (" + std::to_string(doc.version) +
                   "); reading the entries this build knows and keeping the rest as written");
    if (!damaged.empty()) {
        std::string line = where + ":";
        std::vector<std::string> keys;
        for (const Unreadable& d : damaged) {
            // `keys` is still empty for the first entry, which selects the opening separator; the
            // key is therefore pushed after the text is added.
            line += (keys.empty() ? " entry \"" : "; entry \"") + Excerpt(d.key) + "\" " + d.why;
            keys.push_back(d.key);
        }
        aside_ = CopyAside();
        line += aside_.empty() ? "; the item could not be copied aside (full?), the entries stay in it as written"
                               : "; the item's text is copied to \"" + aside_ + "\"";
        std::vector<std::string> restored;
        std::string previous, olderWhy;
        Document older;
        // The previous generation is used only when it reads as a whole; otherwise `restored`
        // stays empty and each key is reported as reading its default.
        if (storage_->Read(previousItem(), kMaxSaveBytes, previous) == ItemStorage::Status::Ok &&
            ReadDocument(previous, older, olderWhy) == Reading::Read)
            restored = Restore(older, keys);
        for (const std::string& key : keys) {
            const bool back = std::find(restored.begin(), restored.end(), key) != restored.end();
            line += "; \"" + Excerpt(key) + "\" " +
                    (back ? "goes on from the previous save \"" + previousItem() + "\""
                          : std::string("is kept as written and reads as its default"));
        }
        ReportError(line);
    }
    // A full storage shows at once, not at the first change: what is read back is written back.
    if (!storage_->Copy(item_, item_)) WarnOnce("refused a write (full?)");
}

// With "tenfold.save.broken" taken, the next name tried is "tenfold.save.broken-2", up to "-100".
// Only the first free name is attempted: a refused copy, like a full set of names, gives an empty
// string, and callers must then leave the item alone.
std::string ItemSaveStore::CopyAside()
{
    for (int n = 1; n <= 100; ++n) {
        const std::string name = item_ + ".broken" + (n == 1 ? std::string() : "-" + std::to_string(n));
        if (storage_->Has(name)) continue;
        return storage_->Copy(item_, name) ? name : std::string();
    }
    return "";
}

std::string ItemSaveStore::FromPrevious()
{
    std::string text, why;
    Document doc;
    if (storage_->Read(previousItem(), kMaxSaveBytes, text) != ItemStorage::Status::Ok ||
        ReadDocument(text, doc, why) != Reading::Read)
        return ", starting on defaults";
    std::vector<Unreadable> damaged;
    Adopt(doc, damaged);
    // The adopted entries came from the previous item, not from item_; Load calls Synced only once
    // its write of them to item_ has gone through.
    Unsynced();
    return ", going on from the previous save \"" + previousItem() + "\"";
}

bool ItemSaveStore::Save()
{
    // Nothing in this class clears the flag, so the block lasts as long as the store.
    if (writeBlocked_) return false;
    // What is stored now: another tab may have saved since this one last did.
    std::string text;
    std::optional<Document> current;
    const ItemStorage::Status status = storage_->Read(item_, kMaxSaveBytes, text);
    // Writing without having read could bury another tab's progress. The flag stays unset, so the
    // next change tries again.
    if (status == ItemStorage::Status::Refused) {
        WarnOnce("cannot be read");
        return false;
    }
    if (status != ItemStorage::Status::Missing) {
        Document doc;
        // Serves the too-large case, in which ReadDocument does not run to give a reason.
        std::string why = "is too large";
        const Reading reading =
            status == ItemStorage::Status::TooLarge ? Reading::Damaged : ReadDocument(text, doc, why);
        if (reading == Reading::NewerShape) {
            writeBlocked_ = true;
            ReportError("SaveStore: not writing over local storage item \"" + item_ + "\", which " + why);
            return false;
        }
        if (reading == Reading::Damaged) {
            const std::string aside = CopyAside();
            // Returning here keeps the damaged text in place, as the write below would replace its
            // only copy.
            if (aside.empty()) {
                WarnOnce("refused a write (full?)");
                return false;
            }
            aside_ = aside;
            ReportError("SaveStore: local storage item \"" + item_ + "\" " + why + " when saving; copied to \"" +
                        aside + "\"");
        } else {
            current = std::move(doc);
            // The second generation; a storage too full for it still takes the save itself.
            storage_->Copy(item_, previousItem());
        }
    }
    // Null when the item was missing or damaged: there is then nothing stored to merge with.
    const nlohmann::json doc = Merged(current ? &*current : nullptr);
    // With the `replace` handler, invalid UTF-8 in a string becomes a replacement character
    // instead of making dump throw.
    if (!storage_->Write(item_, doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))) {
        WarnOnce("refused a write (full?)");
        return false;
    }
    Synced(doc);
    return true;
}

// persistent_ drops on each call and is never raised again, even if a later save succeeds. Only
// the first reason is shown; later, different ones are silent.
void ItemSaveStore::WarnOnce(const std::string& why)
{
    persistent_ = false;
    if (warned_) return;
    warned_ = true;
    const std::string text =
        "Tenfold: the browser's local storage " + why + "; progress is kept in memory for this visit";
    if (warn)
        warn(text);
    else
        std::fprintf(stderr, "%s\n", text.c_str());
}

} // namespace tf
