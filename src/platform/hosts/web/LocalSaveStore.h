// The save store of the web build: the entries live in the browser's local storage as one
// document under one item, written through at every change (ItemSaveStore says how a damaged
// item, a newer save and several tabs are met). Where the storage is unavailable (private mode)
// or full, play goes on with the entries in memory and one warning in the console; what was
// stored before is never overwritten by a failed write.
#pragma once

#include <string>

#include "platform/services/ItemSaveStore.h"

namespace tf {

class LocalSaveStore : public ItemSaveStore {
public:
    // Reads the item at once; faults go to the console as errors.
    explicit LocalSaveStore(std::string item = "tenfold.save");
};

} // namespace tf
