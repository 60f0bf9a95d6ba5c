// The save store of a real install: entries in one JSON file, replaced atomically on every save
// so that a crash or a kill mid-write leaves the previous save whole, with the save before it
// kept beside it as a second generation.
#pragma once

#include <string>

#include "platform/services/SaveStore.h"

namespace tf {

class FileSaveStore : public SaveStore {
public:
    // Loads the file at once. A missing file means defaults. A malformed, oversized or special one
    // is renamed aside (kept for inspection, never overwritten) and play goes on from the previous
    // generation (<file>.prev) when that one reads, else from defaults. An entry that cannot be
    // read is kept as written, a copy of the file's text is kept aside, and the entry goes on from
    // the previous generation where that one has it readable. A save from a newer version is read
    // for the entries this build knows and written back with everything else it holds. A file the
    // player may not read, or a newer version's document of a shape this build cannot read, is
    // left in place and never saved over. A path that is a symbolic link is read and saved
    // through the link. Temporary files a killed save left beside the file are removed.
    //
    // Another game on the same save (a second window) is told at start, in an info line; the two
    // merge their progress at each save (see SaveStore), one save at a time.
    explicit FileSaveStore(std::string path, bool autoSaveOnChange = true);
    ~FileSaveStore() override;

    // Under the save's lock: reads what is persisted now (another game may have saved), merges
    // this store's changes into it, keeps the file it replaces as the previous generation, writes
    // a temporary file beside the target, syncs it, renames it over the target and syncs the
    // folder. Creates the folder when missing.
    bool Save() override;

    const std::string& path() const { return path_; }
    // Where a broken file found at load was moved, or where the text of a file with unreadable
    // entries was copied; empty when none was.
    const std::string& movedAsidePath() const { return movedAside_; }
    // The previous generation: the file as it was before the last save replaced it.
    std::string previousPath() const { return file_ + ".prev"; }
    // Another game held this save when this store was made.
    bool sharedAtStart() const { return sharedAtStart_; }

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
    // Play goes on from the previous generation when it reads; returns what to add to the line.
    std::string FromPrevious();
    // Renames the file aside; false (saving then blocked) when it cannot be.
    bool MoveAside(const std::string& why, bool atLoad);
    // Copies `text` aside under a new name; the path, or empty when it could not be written.
    std::string CopyAside(const std::string& text);
    // Keeps the file now persisted as the previous generation.
    void KeepPrevious(const std::string& text);
    void HoldPresence();

    static constexpr int kMaxLinkHops = 40;

    std::string path_;
    // The file read and replaced: path_, or the file a link at path_ leads to.
    std::string file_;
    std::string movedAside_;
    // Set when a save could not be read or moved aside: saving then would destroy it.
    bool saveBlocked_ = false;
    // Held for the store's life: tells a second game on the save that this one plays on it.
    int presenceFd_ = -1;
    bool sharedAtStart_ = false;
};

} // namespace tf
