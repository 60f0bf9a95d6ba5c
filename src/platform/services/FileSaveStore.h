// The save store of a real install: entries in one JSON file, replaced atomically on every save
// so that a crash or a kill mid-write leaves the previous save whole.
#pragma once

#include <string>

#include "platform/services/SaveStore.h"

namespace tf {

class FileSaveStore : public SaveStore {
public:
    // Loads the file at once. A missing file means defaults; an unreadable or malformed one is
    // renamed aside (kept for inspection, never overwritten) and the store starts on defaults.
    explicit FileSaveStore(std::string path, bool autoSaveOnChange = true);

    // Writes a temporary file beside the target, syncs it, renames it over the target and syncs
    // the folder. Creates the folder when missing.
    bool Save() override;

    const std::string& path() const { return path_; }
    // Where a broken file found at load was moved; empty when none was.
    const std::string& movedAsidePath() const { return movedAside_; }

    // Save after every change. Off, the caller decides when to call Save().
    bool autoSave = true;

    // $TENFOLD_SAVE_PATH, else $XDG_DATA_HOME/tenfold/save.json, else
    // $HOME/.local/share/tenfold/save.json (else save.json in the working folder).
    static std::string DefaultSavePath();

protected:
    void OnChanged() override;

private:
    void Load();
    void MoveAside(const std::string& why);

    std::string path_;
    std::string movedAside_;
    // Set when a broken file could not be moved aside: saving then would destroy it.
    bool saveBlocked_ = false;
};

} // namespace tf
