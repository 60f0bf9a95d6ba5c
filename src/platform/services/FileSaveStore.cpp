#include "platform/services/FileSaveStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

// The save's lock: one save (read, merge, replace) at a time across every game on the save, and
// no temporary file removed while a save may be writing it. A lock on the folder, so that it
// needs no file of its own; the kernel releases it when its holder dies.
class SectionLock {
public:
    explicit SectionLock(const fs::path& folder)
    {
#ifdef O_DIRECTORY
        fd_ = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0) return;
        while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {}
#else
        (void)folder;
#endif
    }
    ~SectionLock()
    {
        if (fd_ >= 0) ::close(fd_); // closing releases the lock
    }
    SectionLock(const SectionLock&) = delete;
    SectionLock& operator=(const SectionLock&) = delete;

private:
    int fd_ = -1;
};

} // namespace

FileSaveStore::FileSaveStore(std::string path, bool autoSaveOnChange)
    : autoSave(autoSaveOnChange), path_(std::move(path))
{
    ResolveLink();
    HoldPresence();
    {
        SectionLock lock(fs::path(file_).parent_path());
        RemoveStaleTemporaries();
    }
    Load();
}

FileSaveStore::~FileSaveStore()
{
    if (presenceFd_ >= 0) ::close(presenceFd_);
}

void FileSaveStore::HoldPresence()
{
    // Every game holds a shared lock on <file>.lock for its life; one that cannot take it alone
    // at start shares the save with another game.
    const std::string lockPath = file_ + ".lock";
    presenceFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
    if (presenceFd_ < 0) return; // no folder yet, or a read-only one: nothing to tell
    sharedAtStart_ = ::flock(presenceFd_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    for (int tries = 0; tries < 100 && ::flock(presenceFd_, LOCK_SH | LOCK_NB) != 0; ++tries) ::usleep(1000);
    if (sharedAtStart_)
        ReportInfo("SaveStore: another game is playing on " + path_ +
                   "; the two merge their progress at every save (the higher level, the coins of both)");
}

void FileSaveStore::Load()
{
    std::error_code ec;
    const fs::file_status st = fs::status(file_, ec);
    if (!fs::exists(st)) return; // first run: defaults
    if (!fs::is_regular_file(st)) {
        ReportError("SaveStore: " + path_ + " is not a regular file; starting on defaults, saving disabled");
        saveBlocked_ = true;
        return;
    }

    std::string text;
    JsonFault fault;
    std::string why;
    Document doc;
    if (!ReadBoundedFile(file_, text, fault, kMaxSaveBytes)) {
        if (fault.missing) return;
        if (fault.denied) {
            // Nothing is wrong with the bytes; the player may yet give us the right to read them.
            saveBlocked_ = true;
            ReportError("SaveStore: " + path_ +
                        " cannot be read (permission denied); left in place, starting on "
                        "defaults, saving disabled");
            return;
        }
        why = fault.what;
    } else {
        switch (ReadDocument(text, doc, why)) {
        case Reading::Read:
            break;
        case Reading::NewerShape:
            // Its owner is a newer build; this one neither sets it aside nor saves over it.
            saveBlocked_ = true;
            ReportError("SaveStore: " + path_ + " " + why + "; left in place, playing on defaults without saving");
            return;
        case Reading::Damaged:
            break;
        }
    }
    if (!why.empty()) {
        if (!MoveAside(why, true)) return;
        const std::string from = FromPrevious();
        ReportError("SaveStore: " + path_ + " " + why + "; moved aside to " + movedAside_ + from);
        return;
    }

    std::vector<Unreadable> damaged;
    Adopt(doc, damaged);
    if (doc.version > kVersion)
        ReportInfo("SaveStore: " + path_ + " was written by a newer version (" + std::to_string(doc.version) +
                   "); reading the entries this build knows and keeping the rest as written");
    if (damaged.empty()) return;

    // The damaged entries stay in the store as written; the file's text is kept whole beside it,
    // and each goes on from the previous generation where that one can be read.
    std::string line = "SaveStore: " + path_ + ":";
    std::vector<std::string> keys;
    for (const Unreadable& d : damaged) {
        line += (keys.empty() ? " entry \"" : "; entry \"") + Excerpt(d.key) + "\" " + d.why;
        keys.push_back(d.key);
    }
    const std::string copy = CopyAside(text);
    line += copy.empty() ? "; the file's text could not be copied aside (" + ErrnoText() + "), it stays in place"
                         : "; the file's text is kept in " + copy;
    std::vector<std::string> restored;
    std::string previous;
    Document older;
    std::string olderWhy;
    if (ReadBoundedFile(previousPath(), previous, fault, kMaxSaveBytes) &&
        ReadDocument(previous, older, olderWhy) == Reading::Read)
        restored = Restore(older, keys);
    for (const std::string& key : keys) {
        const bool back = std::find(restored.begin(), restored.end(), key) != restored.end();
        line += "; \"" + Excerpt(key) + "\" " +
                (back ? "goes on from the previous save " + previousPath()
                      : std::string("is kept as written and reads as its default"));
    }
    ReportError(line);
}

std::string FileSaveStore::FromPrevious()
{
    std::string text, why;
    JsonFault fault;
    Document doc;
    if (!ReadBoundedFile(previousPath(), text, fault, kMaxSaveBytes) || ReadDocument(text, doc, why) != Reading::Read)
        return ", starting on defaults";
    std::vector<Unreadable> damaged;
    Adopt(doc, damaged);
    // The live file is gone: all of this is written at the next save.
    Unsynced();
    return ", going on from the previous save " + previousPath();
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
    // Left by a kill between creating a temporary file and renaming it. Called under the save's
    // lock: no other game's save is writing one now.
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

bool FileSaveStore::MoveAside(const std::string& why, bool atLoad)
{
    const std::string base = file_ + ".corrupt-" + Timestamp();
    std::string target = base;
    std::error_code ec;
    for (int n = 1; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
    if (std::rename(file_.c_str(), target.c_str()) != 0) {
        // Keeping the bytes matters more than saving new progress over them.
        saveBlocked_ = true;
        ReportError("SaveStore: " + path_ + " " + why + " and could not be moved aside (" + ErrnoText() + "); " +
                    (atLoad ? "starting on defaults, " : "") + "saving disabled");
        return false;
    }
    SyncFolder(fs::path(file_).parent_path());
    movedAside_ = target;
    return true;
}

std::string FileSaveStore::CopyAside(const std::string& text)
{
    const std::string base = file_ + ".corrupt-" + Timestamp();
    std::string target = base;
    std::error_code ec;
    for (int n = 1; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return "";
    const bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !ok) {
        ::unlink(target.c_str());
        return "";
    }
    SyncFolder(fs::path(file_).parent_path());
    movedAside_ = target;
    return target;
}

void FileSaveStore::KeepPrevious(const std::string& text)
{
    // The file about to be replaced becomes the previous generation: a second name for it (a hard
    // link, renamed into place so the old generation is never missing), or a copy where the file
    // system has no links. Named like a temporary file so that a kill here leaves nothing behind.
    const std::string staging = file_ + ".tmp-linked";
    const std::string previous = previousPath();
    ::unlink(staging.c_str());
    if (::link(file_.c_str(), staging.c_str()) != 0) {
        const int fd = ::open(staging.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) return;
        const bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
        if (::close(fd) != 0 || !ok) {
            ::unlink(staging.c_str());
            return;
        }
    }
    if (std::rename(staging.c_str(), previous.c_str()) != 0) ::unlink(staging.c_str());
}

bool FileSaveStore::Save()
{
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
    SectionLock lock(folder);

    // What is persisted now: another game on the save may have saved since this one last did.
    std::optional<Document> current;
    std::string text;
    JsonFault fault;
    if (ReadBoundedFile(file_, text, fault, kMaxSaveBytes)) {
        Document doc;
        std::string why;
        switch (ReadDocument(text, doc, why)) {
        case Reading::Read:
            current = std::move(doc);
            KeepPrevious(text);
            break;
        case Reading::NewerShape:
            ReportError("SaveStore: not saving over " + path_ + ", which " + why);
            return false;
        case Reading::Damaged:
            if (!MoveAside(why, false)) return false;
            ReportError("SaveStore: " + path_ + " " + why + " when saving; moved aside to " + movedAside_);
            break;
        }
    } else if (!fault.missing) {
        if (fault.denied) {
            ReportError("SaveStore: not saving over " + path_ + ", which cannot be read (permission denied)");
            return false;
        }
        if (!MoveAside(fault.what, false)) return false;
        ReportError("SaveStore: " + path_ + " " + fault.what + " when saving; moved aside to " + movedAside_);
    }

    const nlohmann::json doc = Merged(current ? &*current : nullptr);
    // Invalid UTF-8 in a record must not make the save throw.
    const std::string bytes = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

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
    if (!WriteAll(fd, bytes))
        failure = "write: " + ErrnoText();
    else if (::fsync(fd) != 0)
        failure = "sync: " + ErrnoText();
    if (::close(fd) != 0 && failure.empty()) failure = "close: " + ErrnoText();
    if (failure.empty() && std::rename(tmpName.c_str(), file_.c_str()) != 0) failure = "rename: " + ErrnoText();
    if (!failure.empty()) {
        ::unlink(tmpName.c_str());
        ReportError("SaveStore: saving " + path_ + " failed at " + failure);
        return false;
    }
    SyncFolder(folder);
    Synced(doc);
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
