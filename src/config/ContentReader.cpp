/*
 * Turns the members of a parsed JSON object into typed values and collects each fault as an entry
 * with file, place and reason instead of stopping at the first. Each typed read goes through Find,
 * which notes the key as asked for and looks it up; the read then converts the value and writes
 * the caller's variable only once the whole value has passed. Lists of objects become further
 * readers that append to the same error and warning lists. WarnUnread compares the noted keys with
 * the object's own, so it belongs after the last read.
 */
#include "config/ContentReader.h"

#include "platform/assets/JsonFile.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>

namespace tenfold {

namespace {

// A whole number that fits an int, or a reason why the value is not one.
bool ToInt(const nlohmann::json& v, int& out, std::string& fault)
{
    // The unsigned test comes first because is_number_integer is also true for unsigned values.
    // Read as a signed 64-bit number, 18446744073709551615 would become -1 and pass the range
    // check further down.
    if (v.is_number_unsigned()) {
        const std::uint64_t n = v.get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(INT_MAX)) {
            fault = "the number " + v.dump() + " is too large";
            return false;
        }
        out = static_cast<int>(n);
        return true;
    }
    if (v.is_number_integer()) {
        const std::int64_t n = v.get<std::int64_t>();
        if (n < INT_MIN || n > INT_MAX) {
            fault = "the number " + v.dump() + " is too large";
            return false;
        }
        out = static_cast<int>(n);
        return true;
    }
    if (v.is_number_float()) {
        // 3.0 is a whole number a hand-written file may well hold.
        const double d = v.get<double>();
        // The range test guards the cast, since converting an out-of-range double to int is
        // undefined. 3.5 fails the floor test and 3e9 the upper bound; both end in the message
        // below.
        if (std::floor(d) == d && d >= INT_MIN && d <= INT_MAX) {
            out = static_cast<int>(d);
            return true;
        }
    }
    fault = "expected a whole number, found " + ContentReader::Describe(v);
    return false;
}

bool ToFloat(const nlohmann::json& v, float& out, std::string& fault)
{
    if (!v.is_number()) {
        fault = "expected a number, found " + ContentReader::Describe(v);
        return false;
    }
    const double d = v.get<double>();
    // Checked on the double, before narrowing: 1e39 is an ordinary double but lies beyond FLT_MAX,
    // about 3.4e38.
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) {
        fault = "the number " + v.dump() + " is too large";
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

} // namespace

// Keeps pointers to value and to both lists, not copies, so all three must outlive the reader. For
// anything but an object object_ stays null, which is what turns later reads and WarnUnread into
// no-ops.
ContentReader::ContentReader(std::string file, const Json& value, std::string path, std::vector<ContentError>& errors,
                             std::vector<ContentError>& warnings)
    : file_(std::move(file)), path_(std::move(path)), errors_(&errors), warnings_(&warnings)
{
    if (value.is_object())
        object_ = &value;
    else
        Error(path_, "expected an object ({ ... }), found " + Describe(value));
}

void ContentReader::Error(const std::string& where, const std::string& what) const
{
    errors_->push_back(ContentError{file_, where, what});
}

void ContentReader::Warning(const std::string& where, const std::string& what) const
{
    warnings_->push_back(ContentError{file_, where, what});
}

std::string ContentReader::Member(const std::string& path, const std::string& key)
{
    // The top-level object can have an empty path; its members are then named without a leading
    // dot.
    return path.empty() ? key : path + "." + key;
}

std::string ContentReader::Element(const std::string& path, std::size_t index)
{
    return path + "[" + std::to_string(index) + "]";
}

std::string ContentReader::Describe(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return value.get<bool>() ? "true" : "false";
    case Json::value_t::string: {
        // The replace handler keeps dump from throwing on invalid UTF-8, so such a text can still
        // be reported. The dumped quotes count towards the length: 36 bytes kept, three dots and a
        // closing quote make 40 again.
        std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
        if (text.size() > 40) text = text.substr(0, 36) + "...\"";
        return "the text " + text;
    }
    case Json::value_t::array:
        return "a list";
    case Json::value_t::object:
        return "an object";
    case Json::value_t::binary:
    case Json::value_t::discarded:
        return "an unreadable value";
    default:
        return value.dump();
    }
}

const ContentReader::Json* ContentReader::Find(const char* key, Need need)
{
    if (!object_) return nullptr;
    // Noted whatever the outcome, so a member of the wrong kind gets its error without an
    // unknown-key warning on top.
    read_.insert(key);
    const auto it = object_->find(key);
    if (it == object_->end()) {
        if (need == Required) Error(Member(path_, key), "is missing");
        return nullptr;
    }
    // A member written as null is present: it is handed back and fails the caller's type check
    // instead of counting as absent.
    return &*it;
}

bool ContentReader::Int(const char* key, int& out, Need need)
{
    const Json* v = Find(key, need);
    if (!v) return false;
    std::string fault;
    if (!ToInt(*v, out, fault)) {
        Error(Member(path_, key), fault);
        return false;
    }
    return true;
}

bool ContentReader::Float(const char* key, float& out, Need need)
{
    const Json* v = Find(key, need);
    if (!v) return false;
    std::string fault;
    if (!ToFloat(*v, out, fault)) {
        Error(Member(path_, key), fault);
        return false;
    }
    return true;
}

bool ContentReader::String(const char* key, std::string& out, Need need)
{
    const Json* v = Find(key, need);
    if (!v) return false;
    if (!v->is_string()) {
        Error(Member(path_, key), "expected a text in quotes, found " + Describe(*v));
        return false;
    }
    out = v->get<std::string>();
    return true;
}

bool ContentReader::Numbers(const char* key, float* out, int minCount, int maxCount, const char* expected, Need need)
{
    const Json* v = Find(key, need);
    if (!v) return false;
    const std::string where = Member(path_, key);
    if (!v->is_array() || static_cast<int>(v->size()) < minCount || static_cast<int>(v->size()) > maxCount) {
        Error(where, std::string("expected ") + expected + ", found " +
                         (v->is_array() ? "a list of " + std::to_string(v->size()) : Describe(*v)));
        return false;
    }
    // Room for four numbers, so maxCount must not exceed 4. Converting into this buffer first lets
    // the loop blame each bad element while out stays untouched.
    float parsed[4] = {};
    bool ok = true;
    for (std::size_t i = 0; i < v->size(); ++i) {
        std::string fault;
        if (!ToFloat((*v)[i], parsed[i], fault)) {
            Error(Element(where, i), fault);
            ok = false;
        }
    }
    if (!ok) return false;
    // Copies only as many numbers as the list holds; anything beyond them in out keeps the value
    // the caller put there.
    for (std::size_t i = 0; i < v->size(); ++i) out[i] = parsed[i];
    return true;
}

bool ContentReader::Vec2(const char* key, tf::Vec2& out, Need need)
{
    float v[2] = {out.x, out.y};
    if (!Numbers(key, v, 2, 2, "a list of 2 numbers [x, y]", need)) return false;
    out = {v[0], v[1]};
    return true;
}

bool ContentReader::Vec3(const char* key, tf::Vec3& out, Need need)
{
    float v[3] = {out.x, out.y, out.z};
    if (!Numbers(key, v, 3, 3, "a list of 3 numbers [x, y, z]", need)) return false;
    out = {v[0], v[1], v[2]};
    return true;
}

bool ContentReader::Rgba(const char* key, tf::Material& out, Need need)
{
    // Alpha starts at 1 and Numbers leaves it so for a three-part list: [0.2, 0.4, 0.6] is stored
    // with alpha 1.
    float v[4] = {out.r, out.g, out.b, 1};
    if (!Numbers(key, v, 3, 4, "a colour [r, g, b] or [r, g, b, a]", need)) return false;
    // Numbers has succeeded, so the key exists and at cannot throw. The list is fetched again for
    // its length and to quote the parts as written in the file.
    const Json& list = object_->at(key);
    bool ok = true;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (v[i] < 0 || v[i] > 1) {
            Error(Element(Member(path_, key), i), "colour parts run from 0 to 1, found " + list[i].dump());
            ok = false;
        }
    if (!ok) return false;
    out.r = v[0];
    out.g = v[1];
    out.b = v[2];
    out.a = v[3];
    return true;
}

bool ContentReader::Ints(const char* key, int* out, int count, Need need)
{
    const Json* v = Find(key, need);
    if (!v) return false;
    const std::string where = Member(path_, key);
    if (!v->is_array() || static_cast<int>(v->size()) != count) {
        Error(where, "expected a list of " + std::to_string(count) + " whole numbers, found " +
                         (v->is_array() ? "a list of " + std::to_string(v->size()) : Describe(*v)));
        return false;
    }
    // Filled completely before out is touched, so one bad element leaves the caller's whole array
    // as it was.
    std::vector<int> parsed(static_cast<std::size_t>(count));
    bool ok = true;
    for (std::size_t i = 0; i < parsed.size(); ++i) {
        std::string fault;
        if (!ToInt((*v)[i], parsed[i], fault)) {
            Error(Element(where, i), fault);
            ok = false;
        }
    }
    if (!ok) return false;
    for (std::size_t i = 0; i < parsed.size(); ++i) out[i] = parsed[i];
    return true;
}

std::vector<ContentReader> ContentReader::Objects(const char* key, Need need)
{
    std::vector<ContentReader> readers;
    const Json* v = Find(key, need);
    if (!v) return readers;
    const std::string where = Member(path_, key);
    if (!v->is_array()) {
        Error(where, "expected a list [ ... ], found " + Describe(*v));
        return readers;
    }
    readers.reserve(v->size());
    // An element that is not an object still gets a reader, an invalid one, so readers[i] matches
    // element i. Each reader has its own set of read keys, so WarnUnread must be called on each;
    // the parent's call does not descend.
    for (std::size_t i = 0; i < v->size(); ++i)
        readers.emplace_back(file_, (*v)[i], Element(where, i), *errors_, *warnings_);
    return readers;
}

void ContentReader::WarnUnread()
{
    if (!object_) return;
    for (const auto& [key, value] : object_->items()) {
        (void)value;
        if (key.empty() || key[0] == '_' || read_.count(key)) continue;
        Warning(Member(path_, tf::Excerpt(key)), "unknown key, ignored (misspelt?)");
    }
}

} // namespace tenfold
