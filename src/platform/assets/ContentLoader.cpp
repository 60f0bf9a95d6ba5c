#include "platform/assets/ContentLoader.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#ifndef TENFOLD_CONTENT_DIR
#define TENFOLD_CONTENT_DIR "content"
#endif

namespace tf {

namespace fs = std::filesystem;

namespace {

std::string& RootOverride()
{
    static std::string root;
    return root;
}

// The parser's message without its own "[json.exception...] parse error at line 1, column 2: "
// prefix, whose position the caller states better.
std::string ParseFault(const std::string& message)
{
    const std::size_t at = message.find("parse error");
    if (at == std::string::npos) return message;
    const std::size_t colon = message.find(": ", at);
    return colon == std::string::npos ? message : message.substr(colon + 2);
}

} // namespace

ContentLoader::ContentLoader() : root_(DefaultRoot()) {}

ContentLoader::ContentLoader(std::string contentRoot) : root_(std::move(contentRoot)) {}

std::string ContentLoader::DefaultRoot()
{
    if (!RootOverride().empty()) return RootOverride();
    if (const char* env = std::getenv("TENFOLD_CONTENT"); env && *env) return env;
    return TENFOLD_CONTENT_DIR;
}

void ContentLoader::SetDefaultRoot(std::string contentRoot) { RootOverride() = std::move(contentRoot); }

std::string ContentLoader::PathOf(const std::string& relativePath) const
{
    return (fs::path(root_) / relativePath).lexically_normal().string();
}

std::optional<nlohmann::json> ContentLoader::LoadJson(const std::string& relativePath)
{
    const std::string file = PathOf(relativePath);
    const auto fail = [&](std::string where, std::string what) -> std::optional<nlohmann::json> {
        lastError_ = ContentError{file, std::move(where), std::move(what)};
        return std::nullopt;
    };

    std::error_code ec;
    if (!fs::exists(file, ec)) return fail("", "no such file (content folder " + root_ + ")");
    if (fs::is_directory(file, ec)) return fail("", "is a folder, not a file");
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("", "cannot be opened");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return fail("", "cannot be read");

    try {
        nlohmann::json doc = nlohmann::json::parse(text);
        lastError_.reset();
        return doc;
    } catch (const nlohmann::json::parse_error& e) {
        return fail(TextPosition(text, e.byte), text.empty() ? std::string("is empty") : ParseFault(e.what()));
    }
}

} // namespace tf
