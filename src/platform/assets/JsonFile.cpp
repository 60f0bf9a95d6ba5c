/*
 * Turns a file on disk into a JSON document, or into one short description of why it could not.
 * ReadJsonFile runs two stages in order: ReadBoundedFile fills a string from a regular file under
 * a size limit, then ParseJson feeds that string to a Builder that assembles the tree from parser
 * events. Both stages report through the same JsonFault, which each clears on entry. Text quoted
 * from the input goes through Excerpt, so a fault stays printable and short whatever the file
 * holds.
 */
#include "platform/assets/JsonFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <vector>

#include "platform/assets/ContentError.h"

namespace tf {

namespace {

using Json = nlohmann::json;

// "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ...; last read:
// '...'" without the prefixes whose position the caller states better, and with the last token,
// which can be the whole of a huge unterminated string, cut to an excerpt.
std::string LibraryFault(const std::string& message)
{
    // Each prefix is cut only when found at the very start, so a message of another form passes
    // through unchanged. The final Excerpt bounds the whole line at 160 bytes plus the dots.
    std::string m = message;
    if (m.rfind("[json.exception.", 0) == 0) {
        const std::size_t close = m.find("] ");
        if (close != std::string::npos) m = m.substr(close + 2);
    }
    if (m.rfind("parse error", 0) == 0) {
        const std::size_t colon = m.find(": ");
        if (colon != std::string::npos) m = m.substr(colon + 2);
    }
    const std::string lastRead = "; last read: '";
    if (const std::size_t at = m.find(lastRead); at != std::string::npos) {
        std::string token = m.substr(at + lastRead.size());
        if (!token.empty() && token.back() == '\'') token.pop_back();
        m = m.substr(0, at) + lastRead + Excerpt(token) + "'";
    }
    return Excerpt(m, 4 * kExcerptChars);
}

// Builds the document from the parser's events, which arrive without recursion, so the depth can
// be refused before any recursive copy, print or free sees it.
class Builder final : public nlohmann::json_sax<Json> {
public:
    Builder(Json& root, const std::string& text, int maxDepth, JsonFault& fault)
        : root_(root), text_(text), maxDepth_(maxDepth), fault_(fault)
    {
    }

    bool null() override { return Put(Json(nullptr)); }
    bool boolean(bool v) override { return Put(Json(v)); }
    bool number_integer(number_integer_t v) override { return Put(Json(v)); }
    bool number_unsigned(number_unsigned_t v) override { return Put(Json(v)); }
    bool number_float(number_float_t v, const string_t&) override { return Put(Json(v)); }
    bool string(string_t& v) override { return Put(Json(std::move(v))); }
    bool binary(binary_t&) override { return Fail(Place(), "holds binary data"); }

    bool start_object(std::size_t) override { return Open(Json::object()); }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    bool key(string_t& k) override
    {
        // The parser reports a key only inside an open object, so there is always a frame here.
        // The key waits in that frame until the value's event arrives and Slot uses it.
        Frame& top = frames_.back();
        // Checked before the value is read, because Slot would otherwise overwrite the first
        // member. The place named is the object that holds the key.
        if (top.value->contains(k)) return Fail(Place(), "the key \"" + Excerpt(k) + "\" is given twice in one object");
        top.key = std::move(k);
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override
    {
        fault_.where = TextPosition(text_, position);
        fault_.what = text_.empty() ? std::string("is empty") : LibraryFault(ex.what());
        return false;
    }

private:
    struct Frame {
        // Points into the parent value, or at the root. It stays valid because a parent gains no
        // further element until this child is closed, so its storage does not move meanwhile.
        Json* value;
        std::string segment; // how this value is reached from its parent: ".key" or "[3]"
        std::string key;     // objects: the member being read
    };

    bool Fail(std::string where, std::string what)
    {
        fault_.where = where.empty() ? std::string("the top level") : std::move(where);
        fault_.what = std::move(what);
        return false;
    }

    // The segment the next value takes under the innermost open value.
    std::string ChildSegment() const
    {
        // An array's next index is its current size: with two elements stored the segment is
        // "[2]".
        if (frames_.empty()) return "";
        const Frame& top = frames_.back();
        if (top.value->is_array()) return "[" + std::to_string(top.value->size()) + "]";
        return "." + Excerpt(top.key);
    }

    // The member path of the innermost open value, as "levels[2].board".
    std::string Place() const
    {
        std::string path;
        for (const Frame& f : frames_) path += f.segment;
        if (!path.empty() && path[0] == '.') path.erase(0, 1);
        return path;
    }

    // Makes room for the next value and returns where to store it: the root, a new null at the end
    // of the open array, or the member under the pending key. Each call changes the tree, so call
    // it once per value.
    Json* Slot()
    {
        if (frames_.empty()) return &root_;
        Frame& top = frames_.back();
        if (top.value->is_array()) {
            top.value->push_back(nullptr);
            return &top.value->back();
        }
        return &(*top.value)[top.key];
    }

    bool Put(Json v)
    {
        *Slot() = std::move(v);
        return true;
    }

    bool Open(Json empty)
    {
        // Taken before Slot, which grows an array and would shift the index by one.
        std::string segment = ChildSegment();
        // With a limit of 32, the container that would be the 33rd open at once is refused before
        // it is attached to the tree. Scalars open no frame and do not count.
        if (static_cast<int>(frames_.size()) >= maxDepth_) {
            std::string where = Place() + segment;
            // Place drops the leading dot only from its own path, so a member directly under the
            // root still carries one here.
            if (!where.empty() && where[0] == '.') where.erase(0, 1);
            return Fail(std::move(where), "nested deeper than " + std::to_string(maxDepth_) + " levels");
        }
        Json* slot = Slot();
        *slot = std::move(empty);
        frames_.push_back(Frame{slot, std::move(segment), {}});
        return true;
    }

    bool Close()
    {
        frames_.pop_back();
        return true;
    }

    Json& root_;
    const std::string& text_;
    int maxDepth_;
    JsonFault& fault_;
    std::vector<Frame> frames_;
};

} // namespace

namespace {

// The length of the valid UTF-8 character at text[i] (shortest form, no surrogates, at most
// U+10FFFF), or 0 when the byte there starts none.
std::size_t Utf8Length(const std::string& text, std::size_t i)
{
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = at(i);
    if (c < 0x80) return 1;
    std::size_t n = 0;
    // The range for the second byte, narrowed below for four lead bytes: E0 and F0 would otherwise
    // admit overlong forms, ED surrogates, and F4 values above U+10FFFF. Later bytes need only the
    // 10xxxxxx pattern.
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF)
        n = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else
        return 0;
    // A character cut off by the end of the text counts as invalid, which also keeps the reads
    // below in bounds.
    if (i + n > text.size()) return 0;
    if (at(i + 1) < lo || at(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if ((at(i + k) & 0xC0) != 0x80) return 0;
    return n;
}

// Copies text piece by piece, a piece being one whole character or one escaped byte, and stops
// before the piece that would exceed maxChars. The limit counts output bytes, so a newline,
// written as \x0A, uses four, and no character or escape is ever split.
std::string Printed(const std::string& text, std::size_t maxChars, bool& cut)
{
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    out.reserve(std::min(text.size(), maxChars) + 8);
    cut = false;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = Utf8Length(text, i);
        const auto c = static_cast<unsigned char>(text[i]);
        std::string piece;
        if (n == 0 || c < 0x20 || c == 0x7F) {
            piece = std::string("\\x") + kHex[c >> 4] + kHex[c & 15];
            i += 1;
        } else {
            piece = text.substr(i, n);
            i += n;
        }
        if (out.size() + piece.size() > maxChars) {
            cut = true;
            break;
        }
        out += piece;
    }
    return out;
}

} // namespace

std::string Printable(const std::string& text)
{
    bool cut = false;
    // The largest size_t serves as no limit, so the cut flag can be ignored.
    return Printed(text, static_cast<std::size_t>(-1), cut);
}

std::string Excerpt(const std::string& text, std::size_t maxChars)
{
    bool cut = false;
    std::string out = Printed(text, maxChars, cut);
    return cut ? out + "..." : out;
}

// Fills text only after the checks on the open file pass; a failure during reading can leave part
// of the file in it, so use text only when this returns true.
bool ReadBoundedFile(const std::string& path, std::string& text, JsonFault& fault, std::size_t maxBytes)
{
    fault = JsonFault{};
    // Non-blocking, so that opening a FIFO with no writer returns at once; it is refused below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // Saved at once, since later library calls may change errno.
        const int err = errno;
        fault.missing = err == ENOENT;
        fault.denied = err == EACCES || err == EPERM;
        fault.what = fault.missing ? "no such file" : std::string("cannot be opened: ") + std::strerror(err);
        return false;
    }
    struct stat st {};
    // Every failure after the open leaves through here, so the descriptor is closed exactly once.
    // The message is built before the call, so errno is read before close can alter it.
    const auto refuse = [&](std::string why) {
        ::close(fd);
        fault.what = std::move(why);
        return false;
    };
    // Examines the open descriptor rather than the path, so the file checked is the file read even
    // if the path is replaced in between.
    if (::fstat(fd, &st) != 0) return refuse(std::string("cannot be examined: ") + std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return refuse("is a folder, not a file");
    if (!S_ISREG(st.st_mode)) return refuse("is not a regular file (a pipe, a device or a socket)");
    if (static_cast<unsigned long long>(st.st_size) > maxBytes)
        return refuse("is too large: " + std::to_string(st.st_size) + " bytes, at most " + std::to_string(maxBytes));

    text.clear();
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            // A signal interrupted the read before any data arrived; try again.
            if (errno == EINTR) continue;
            const int err = errno;
            fault.denied = err == EACCES || err == EPERM;
            return refuse(std::string("cannot be read: ") + std::strerror(err));
        }
        text.append(buf, static_cast<std::size_t>(n));
        // A file that grows while it is read is held to the same bound.
        if (text.size() > maxBytes) return refuse("is too large: more than " + std::to_string(maxBytes) + " bytes");
    }
    ::close(fd);
    return true;
}

// The root is returned only if the whole text parsed; a partly built tree is discarded with the
// failure.
std::optional<Json> ParseJson(const std::string& text, JsonFault& fault, int maxDepth)
{
    fault = JsonFault{};
    Json root;
    try {
        Builder builder(root, text, maxDepth, fault);
        if (Json::sax_parse(text, &builder)) return root;
        // Keeps the Builder's own fault when it stopped the parse, and guarantees that a failure
        // always carries some text.
        if (fault.what.empty()) fault.what = "cannot be parsed";
    } catch (const std::exception& e) {
        fault.what = LibraryFault(e.what());
    }
    return std::nullopt;
}

std::optional<Json> ReadJsonFile(const std::string& path, JsonFault& fault)
{
    std::string text;
    if (!ReadBoundedFile(path, text, fault)) return std::nullopt;
    return ParseJson(text, fault);
}

} // namespace tf
