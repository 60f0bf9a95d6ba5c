/*
 * Keeps the save entries in one JSON file, using POSIX calls where durability matters.
 * Construction first finds the real file behind a link, then clears leftovers of interrupted
 * saves, then loads; the last two work on file_, which the link step sets, so the order must stay.
 * Saving writes a sibling temporary file, syncs it and renames it over file_, so a reader meets
 * either the old save or the new one. A damaged file is renamed aside; where that fails, or the
 * file may not be read, saveBlocked_ makes later saves fail with a report.
 */
#include "platform/services/FileSaveStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "platform/assets/JsonFile.h"

namespace tf {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText() { return std::strerror(errno); }

// A write may take fewer bytes than asked, so the loop goes on from where the last one stopped,
// and a call broken by a signal is repeated. On false, errno still holds the reason, which Save()
// puts in its message.
bool WriteAll(int fd, const std::string& bytes)
{
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// The rename is only durable once the folder entry itself is on disk.
void SyncFolder(const fs::path& folder)
{
#ifdef O_DIRECTORY
    // An empty parent path means a bare file name, whose folder is the working one. A failed open
    // is ignored: the rename has already taken place by now.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
#else
    (void)folder;
#endif
}

// UTC to the second. Two calls within one second give the same text, which MoveAside() settles
// with a counter.
std::string Timestamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

} // namespace

FileSaveStore::FileSaveStore(std::string path, bool autoSaveOnChange)
    : autoSave(autoSaveOnChange), path_(std::move(path))
{
    ResolveLink();
    RemoveStaleTemporaries();
    Load();
}

void FileSaveStore::Load()
{
    std::error_code ec;
    const fs::file_status st = fs::status(file_, ec);
    if (!fs::exists(st)) return; // first run: defaults
    // A folder, pipe or device stays where it is instead of being moved aside; the block keeps
    // Save() from trying to rename a file over it.
    if (!fs::is_regular_file(st)) {
        ReportError("SaveStore: " + path_ + " is not a regular file; starting on defaults, saving disabled");
        saveBlocked_ = true;
        return;
    }

    std::string text;
    JsonFault fault;
    if (!ReadBoundedFile(file_, text, fault, kMaxSaveBytes)) {
        // The file can vanish between the status check and the read; that counts as a first run
        // too.
        if (fault.missing) return;
        if (fault.denied) {
            // Nothing is wrong with the bytes; the player may yet give us the right to read them.
            saveBlocked_ = true;
            ReportError("SaveStore: " + path_ +
                        " cannot be read (permission denied); left in place, starting on "
                        "defaults, saving disabled");
            return;
        }
        MoveAside(fault.what);
        return;
    }

    const std::optional<nlohmann::json> doc = ParseJson(text, fault);
    if (!doc) {
        MoveAside(text.empty() ? std::string("is empty") : "is not valid JSON at " + fault.where + ": " + fault.what);
        return;
    }
    std::string error;
    // FromDocument() fills the entries without calling OnChanged(), so loading does not set off an
    // autosave.
    if (!FromDocument(*doc, error)) MoveAside("has the wrong shape: " + error);
}

void FileSaveStore::ResolveLink()
{
    // A link is followed to the file it names, so that saves replace that file and the link stays.
    fs::path p = path_;
    // The hop limit ends a ring of links. A link whose target does not exist still resolves to
    // that target, so the first save creates the file there.
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec))) break;
        const fs::path target = fs::read_symlink(p, ec);
        if (ec) break;
        // A relative target counts from the link's own folder: /a/save.json pointing to
        // ../b/s.json becomes /a/../b/s.json.
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    file_ = p.string();
}

void FileSaveStore::RemoveStaleTemporaries()
{
    // Left by a kill between creating a temporary file and renaming it; no save is under way yet.
    const fs::path file(file_);
    const std::string prefix = file.filename().string() + ".tmp-";
    std::error_code ec;
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    // A folder that is missing or cannot be listed sets ec, which skips or ends the loop without a
    // report.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // mkstemp's six random characters.
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
        std::error_code typeEc;
        // is_regular_file() follows links, so a link to a plain file needs the second test to be
        // left alone.
        if (!it->is_regular_file(typeEc) || it->is_symlink(typeEc)) continue;
        std::error_code rmEc;
        fs::remove(it->path(), rmEc);
    }
}

void FileSaveStore::MoveAside(const std::string& why)
{
    const std::string base = file_ + ".corrupt-" + Timestamp();
    std::string target = base;
    std::error_code ec;
    // A name already taken is passed over for base-1, base-2 and so on, since rename() would
    // replace an earlier moved file.
    for (int n = 1; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
    if (std::rename(file_.c_str(), target.c_str()) != 0) {
        // Keeping the bytes matters more than saving new progress over them.
        saveBlocked_ = true;
        ReportError("SaveStore: " + path_ + " " + why + " and could not be moved aside (" + ErrnoText() +
                    "); starting on defaults, saving disabled");
        return;
    }
    SyncFolder(fs::path(file_).parent_path());
    movedAside_ = target;
    ReportError("SaveStore: " + path_ + " " + why + "; moved aside to " + target + ", starting on defaults");
}

bool FileSaveStore::Save()
{
    // Nothing resets this flag, so the block lasts as long as the object does.
    if (saveBlocked_) {
        ReportError("SaveStore: not saving over " + path_ + ", whose save could not be read or moved aside");
        return false;
    }
    const fs::path folder = fs::path(file_).parent_path();
    std::error_code ec;
    if (!folder.empty()) {
        fs::create_directories(folder, ec);
        if (ec) {
            ReportError("SaveStore: cannot create " + folder.string() + ": " + ec.message());
            return false;
        }
    }

    // Invalid UTF-8 in a record must not make the save throw.
    const std::string bytes = ToDocument().dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    // The temporary file sits beside the target because a rename is atomic only within one file
    // system. mkstemp writes the chosen name over the X characters, hence the writable,
    // null-terminated copy.
    std::string tmpName = file_ + ".tmp-XXXXXX";
    std::vector<char> tmpl(tmpName.begin(), tmpName.end());
    tmpl.push_back('\0');
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) {
        ReportError("SaveStore: cannot create a temporary file beside " + path_ + ": " + ErrnoText());
        return false;
    }
    tmpName = tmpl.data();

    // Each step's reason is taken at once, before a later call can change errno.
    std::string failure;
    // The bytes must reach the disk before the rename, or a power loss could leave the final name
    // on an incomplete file.
    if (!WriteAll(fd, bytes))
        failure = "write: " + ErrnoText();
    else if (::fsync(fd) != 0)
        failure = "sync: " + ErrnoText();
    // Close runs after a failed write too, so the descriptor is released, but its own error counts
    // only when nothing failed earlier.
    if (::close(fd) != 0 && failure.empty()) failure = "close: " + ErrnoText();
    if (failure.empty() && std::rename(tmpName.c_str(), file_.c_str()) != 0) failure = "rename: " + ErrnoText();
    if (!failure.empty()) {
        ::unlink(tmpName.c_str());
        ReportError("SaveStore: saving " + path_ + " failed at " + failure);
        return false;
    }
    SyncFolder(folder);
    return true;
}

// The result can be dropped because Save() reports its own failures; the entries stay in memory
// and the next change tries again.
void FileSaveStore::OnChanged()
{
    if (autoSave) Save();
}

std::string FileSaveStore::DefaultSavePath()
{
    // Unset and empty variables both come back as an empty string, so both fall through to the
    // next choice.
    const auto env = [](const char* name) -> std::string {
        const char* v = std::getenv(name);
        return v ? v : "";
    };
    if (std::string p = env("TENFOLD_SAVE_PATH"); !p.empty()) return p;
    if (std::string p = env("XDG_DATA_HOME"); !p.empty()) return (fs::path(p) / "tenfold" / "save.json").string();
    if (std::string p = env("HOME"); !p.empty())
        return (fs::path(p) / ".local" / "share" / "tenfold" / "save.json").string();
    return "save.json";
}

} // namespace tf
