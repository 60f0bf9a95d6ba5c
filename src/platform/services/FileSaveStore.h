// The save store of a real install: entries in one JSON file, replaced atomically on every save
// so that a crash or a kill mid-write leaves the previous save whole.
#pragma once

#include <cstddef>
#include <string>

#include "platform/services/SaveStore.h"

namespace tf {

class FileSaveStore : public SaveStore {
public:
    // Loads the file at once. A missing file means defaults; a malformed, oversized or special
    // one is renamed aside (kept for inspection, never overwritten) and the store starts on
    // defaults. A file the player may not read is left in place and never saved over. A path that
    // is a symbolic link is read and saved through the link. Temporary files a killed save left
    // beside the file are removed.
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
    void ResolveLink();
    void RemoveStaleTemporaries();
    void Load();
    void MoveAside(const std::string& why);

    // A save is a few kilobytes; far more is damage, not progress.
    static constexpr std::size_t kMaxSaveBytes = 4u << 20;
    static constexpr int kMaxLinkHops = 40;

    std::string path_;
    // The file read and replaced: path_, or the file a link at path_ leads to.
    std::string file_;
    std::string movedAside_;
    // Set when a save could not be read or moved aside: saving then would destroy it.
    bool saveBlocked_ = false;
};

} // namespace tf
