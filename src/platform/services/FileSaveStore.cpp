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
#include <vector>

#include "platform/assets/ContentError.h"

namespace tf {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText() { return std::strerror(errno); }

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
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
#else
    (void)folder;
#endif
}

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
    Load();
}

void FileSaveStore::Load()
{
    std::error_code ec;
    const fs::file_status st = fs::status(path_, ec);
    if (!fs::exists(st)) return; // first run: defaults
    if (!fs::is_regular_file(st)) {
        ReportError("SaveStore: " + path_ + " is not a regular file; starting on defaults, saving disabled");
        saveBlocked_ = true;
        return;
    }

    std::ifstream in(path_, std::ios::binary);
    std::string text;
    if (in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in || in.bad()) {
        MoveAside("could not be read");
        return;
    }

    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        MoveAside(text.empty() ? std::string("is empty") : "is not valid JSON at " + TextPosition(text, e.byte));
        return;
    }
    std::string error;
    if (!FromDocument(doc, error)) MoveAside("has the wrong shape: " + error);
}

void FileSaveStore::MoveAside(const std::string& why)
{
    const std::string base = path_ + ".corrupt-" + Timestamp();
    std::string target = base;
    std::error_code ec;
    for (int n = 1; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
    if (std::rename(path_.c_str(), target.c_str()) != 0) {
        // Keeping the bytes matters more than saving new progress over them.
        saveBlocked_ = true;
        ReportError("SaveStore: " + path_ + " " + why + " and could not be moved aside (" + ErrnoText() +
                    "); starting on defaults, saving disabled");
        return;
    }
    SyncFolder(fs::path(path_).parent_path());
    movedAside_ = target;
    ReportError("SaveStore: " + path_ + " " + why + "; moved aside to " + target + ", starting on defaults");
}

bool FileSaveStore::Save()
{
    if (saveBlocked_) {
        ReportError("SaveStore: not saving over " + path_ + ", which could not be moved aside");
        return false;
    }
    const fs::path folder = fs::path(path_).parent_path();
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

    std::string tmpName = path_ + ".tmp-XXXXXX";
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
    if (failure.empty() && std::rename(tmpName.c_str(), path_.c_str()) != 0) failure = "rename: " + ErrnoText();
    if (!failure.empty()) {
        ::unlink(tmpName.c_str());
        ReportError("SaveStore: saving " + path_ + " failed at " + failure);
        return false;
    }
    SyncFolder(folder);
    return true;
}

void FileSaveStore::OnChanged()
{
    if (autoSave) Save();
}

std::string FileSaveStore::DefaultSavePath()
{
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
