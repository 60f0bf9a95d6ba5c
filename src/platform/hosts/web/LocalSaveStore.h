// The save store of the web build: the entries live in the browser's local storage as one
// document under one item, written through at every change. Where the storage is unavailable
// (private mode) or full, play goes on with the entries in memory and one warning in the console;
// what was stored before is never overwritten by a failed write.
#pragma once

#include <string>

#include "platform/services/SaveStore.h"

namespace tf {

class LocalSaveStore : public SaveStore {
public:
    // Reads the item at once; faults go to the console as errors. A missing item means defaults; an unreadable document
    // is copied aside under "<item>.broken" with an error line and the store starts on defaults.
    explicit LocalSaveStore(std::string item = "tenfold.save");

    bool Save() override;

    const std::string& item() const { return item_; }
    // False once the storage refused a read or a write: progress is then kept in memory only.
    bool persistent() const { return persistent_; }

protected:
    void OnChanged() override { Save(); }

private:
    void Load();
    void WarnOnce(const std::string& why);

    std::string item_;
    bool persistent_ = true;
    bool warned_ = false;
    // Set when the storage could not be read: writing then could destroy a save we never saw.
    bool writeBlocked_ = false;
};

} // namespace tf
