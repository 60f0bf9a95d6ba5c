// The save store over a storage of named text items: the browser's local storage in the web build
// (LocalSaveStore), a map in tests and the fuzz target. The entries live as one document under one
// item, written through at every change.
//
// The reader is bounded like the file store's: an item larger than SaveStore::kMaxSaveBytes is
// never copied out of the storage, nesting deeper than the JSON reader's bound and characters
// JSON does not allow (a NUL, invalid UTF-8) are refused without recursion or a cut. A damaged item
// is copied aside whole inside the storage (it never passes through the reader) under
// "<item>.broken" (or the first free "<item>.broken-N"), and play goes on from the previous
// generation "<item>.prev" when that one reads; when the copy cannot be written (the storage is
// full) the item is left in place and never written over, and the error line says so.
//
// Several tabs of one profile share the storage: at each save the store reads the item again and
// merges its changes into what another tab saved meanwhile (see SaveStore), so that a tab never
// writes older progress over newer.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/services/SaveStore.h"

namespace tf {

class ItemStorage {
public:
    virtual ~ItemStorage() = default;
    enum class Status {
        Ok,
        Missing,
        // The storage refused the read (private mode, a blocked storage).
        Refused,
        // The item holds more than the bound: left where it is, not read.
        TooLarge,
    };
    // The item's text as UTF-8, whole (a NUL inside is kept), when it holds at most `maxBytes`.
    virtual Status Read(const std::string& item, std::size_t maxBytes, std::string& text) = 0;
    // False when the storage refused (full, private mode).
    virtual bool Write(const std::string& item, const std::string& text) = 0;
    // Copies one item's text to another item inside the storage, whatever it holds.
    virtual bool Copy(const std::string& from, const std::string& to) = 0;
    virtual bool Has(const std::string& item) = 0;
};

class ItemSaveStore : public SaveStore {
public:
    // Reads the item at once. A missing item means defaults. `errors` becomes errorSink and `warning`
    // warn before the item is read.
    using Sink = std::function<void(const std::string&)>;
    explicit ItemSaveStore(std::unique_ptr<ItemStorage> storage, std::string item = "tenfold.save", Sink errors = {},
                           Sink warning = {});

    bool Save() override;

    const std::string& item() const { return item_; }
    std::string previousItem() const { return item_ + ".prev"; }
    // Where a damaged item found at load was copied; empty when none was.
    const std::string& asideItem() const { return aside_; }
    // False once the storage refused a read or a write: progress is then kept in memory only.
    bool persistent() const { return persistent_; }
    // Set when the stored item is not to be written over (unread, or damaged and not copied).
    bool writeBlocked() const { return writeBlocked_; }

    // The one warning that progress is kept in memory for this visit (the console's warning in the
    // browser); standard error when unset.
    std::function<void(const std::string&)> warn;

    ItemStorage& storage() { return *storage_; }

protected:
    void OnChanged() override { Save(); }

private:
    void Load();
    // The first free "<item>.broken" name the damaged item is copied to; empty when the copy
    // could not be written.
    std::string CopyAside();
    std::string FromPrevious();
    void WarnOnce(const std::string& why);

    std::unique_ptr<ItemStorage> storage_;
    std::string item_;
    std::string aside_;
    bool persistent_ = true;
    bool warned_ = false;
    bool writeBlocked_ = false;
};

// Items in memory, for tests and the fuzz target; `full` refuses every write.
class MemoryItemStorage : public ItemStorage {
public:
    Status Read(const std::string& item, std::size_t maxBytes, std::string& text) override;
    bool Write(const std::string& item, const std::string& text) override;
    bool Copy(const std::string& from, const std::string& to) override;
    bool Has(const std::string& item) override { return items.count(item) != 0; }

    std::map<std::string, std::string> items;
    bool full = false;
    bool refuseReads = false;
};

} // namespace tf
