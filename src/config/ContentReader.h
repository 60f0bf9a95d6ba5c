// Reads the members of one JSON object of a content file into record fields, blaming every fault
// on its place ("levels[3].board[1].x") so that one pass reports all of them.
#pragma once

#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/ContentError.h"
#include "platform/core/Material.h"
#include "platform/core/Math.h"

namespace tenfold {

class ContentReader {
public:
    using Json = nlohmann::json;

    enum Need { Optional, Required };

    // A reader of `value`, found at `path` in `file`. A value that is not an object is reported
    // once; every read on such a reader then does nothing, so records keep their defaults.
    ContentReader(std::string file, const Json& value, std::string path, std::vector<ContentError>& errors,
                  std::vector<ContentError>& warnings);

    bool valid() const { return object_ != nullptr; }
    const std::string& path() const { return path_; }
    const std::string& file() const { return file_; }

    // Each read leaves `out` untouched when the member is absent (reported if required) or of the
    // wrong kind (always reported), and returns true only when it stored a value.
    bool Int(const char* key, int& out, Need need = Optional);
    bool Float(const char* key, float& out, Need need = Optional);
    bool String(const char* key, std::string& out, Need need = Optional);
    bool Vec2(const char* key, tf::Vec2& out, Need need = Optional);
    bool Vec3(const char* key, tf::Vec3& out, Need need = Optional);
    // [r, g, b] or [r, g, b, a], each from 0 to 1.
    bool Rgba(const char* key, tf::Material& out, Need need = Optional);
    // A list of exactly `count` whole numbers.
    bool Ints(const char* key, int* out, int count, Need need = Optional);

    // One reader per element of a list member, in list order, so that records stay aligned with
    // the file even where an element is broken. Empty when the member is absent or not a list.
    std::vector<ContentReader> Objects(const char* key, Need need = Optional);

    // Warns about members no read asked for: most often a misspelt key whose value would
    // otherwise be silently replaced by its default. Keys starting with '_' are comments.
    void WarnUnread();

    void Error(const std::string& where, const std::string& what) const;
    void Warning(const std::string& where, const std::string& what) const;

    static std::string Member(const std::string& path, const std::string& key);
    static std::string Element(const std::string& path, std::size_t index);
    // How a value looks in a message: 12, "red", true, a list, an object.
    static std::string Describe(const Json& value);

private:
    // The member `key`, marked as read; null when absent (reported if required).
    const Json* Find(const char* key, Need need);
    bool Numbers(const char* key, float* out, int minCount, int maxCount, const char* expected, Need need);

    std::string file_;
    const Json* object_ = nullptr;
    std::string path_;
    std::vector<ContentError>* errors_;
    std::vector<ContentError>* warnings_;
    std::set<std::string> read_;
};

} // namespace tenfold
