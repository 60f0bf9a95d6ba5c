/*
 * Turns a relative content path into a parsed JSON document. LoadJson joins the path to the root,
 * reads the file within a size bound and parses the text; a fault from either step becomes the
 * last error, with the full path in it.
 */
#include "platform/assets/ContentLoader.h"

#include "platform/assets/JsonFile.h"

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

} // namespace

// The default root is read once, here; a later SetDefaultRoot doesn't move a loader that already
// exists.
ContentLoader::ContentLoader() : root_(DefaultRoot()) {}

ContentLoader::ContentLoader(std::string contentRoot) : root_(std::move(contentRoot)) {}

std::string ContentLoader::DefaultRoot()
{
    if (!RootOverride().empty()) return RootOverride();
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("TENFOLD_CONTENT"); env && *env) return env;
    return TENFOLD_CONTENT_DIR;
}

void ContentLoader::SetDefaultRoot(std::string contentRoot) { RootOverride() = std::move(contentRoot); }

std::string ContentLoader::PathOf(const std::string& relativePath) const
{
    // Normalised as text, without looking at the disk: root "content" with "a/../b.json" gives
    // "content/b.json".
    return (fs::path(root_) / relativePath).lexically_normal().string();
}

std::optional<nlohmann::json> ContentLoader::LoadJson(const std::string& relativePath)
{
    const std::string file = PathOf(relativePath);
    const auto fail = [&](std::string where, std::string what) -> std::optional<nlohmann::json> {
        lastError_ = ContentError{file, std::move(where), std::move(what)};
        return std::nullopt;
    };

    JsonFault fault;
    std::string text;
    // A read fault concerns the whole file, so its place stays empty and Format() leaves it out.
    if (!ReadBoundedFile(file, text, fault))
        return fail("", fault.missing ? "no such file (content folder " + root_ + ")" : fault.what);
    std::optional<nlohmann::json> doc = ParseJson(text, fault);
    if (!doc) return fail(fault.where, fault.what);
    lastError_.reset();
    return doc;
}

} // namespace tf
