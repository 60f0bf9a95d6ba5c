// Keeps a label in the player's language and text size: it holds the text's key (and the values
// for its slots) and looks again whenever the language or the text size changes.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"

namespace tf {
class Text;
}

namespace tenfold {

class LocalizedText : public tf::Component {
public:
    using Args = std::vector<std::pair<std::string, std::string>>;

    // Shows `key` on the label now and from then on, adding this component if it has none.
    static LocalizedText& Set(tf::Text& text, std::string key, Args args = {});

    void OnUpdate() override { Refresh(); }
    void Refresh();

    const std::string& key() const { return key_; }

private:
    std::string key_;
    Args args_;
    float baseSize_ = 0;
    std::uint64_t texts_ = 0, prefs_ = 0;
};

} // namespace tenfold
