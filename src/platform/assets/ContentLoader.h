// Reads the game's JSON content files from the content folder, refusing a missing or broken file
// with an error that names the file and the place in it.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/assets/ContentError.h"

namespace tf {

class ContentLoader {
public:
    // Reads from DefaultRoot().
    ContentLoader();
    explicit ContentLoader(std::string contentRoot);

    // The folder set by SetDefaultRoot, else $TENFOLD_CONTENT, else the source tree's content/.
    static std::string DefaultRoot();
    // For tools and tests; an empty root clears the override.
    static void SetDefaultRoot(std::string contentRoot);

    const std::string& root() const { return root_; }
    void SetRoot(std::string contentRoot) { root_ = std::move(contentRoot); }
    // The file a relative content path names.
    std::string PathOf(const std::string& relativePath) const;

    // The parsed file, or nothing with lastError() saying why. A parse error names the line,
    // column and byte.
    std::optional<nlohmann::json> LoadJson(const std::string& relativePath);

    // The fault of the last failed load; cleared by a load that succeeds.
    const std::optional<ContentError>& lastError() const { return lastError_; }
    // lastError() formatted, or empty.
    std::string errorText() const { return lastError_ ? lastError_->Format() : std::string(); }

private:
    std::string root_;
    std::optional<ContentError> lastError_;
};

} // namespace tf
