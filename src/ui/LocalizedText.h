// Keeps a label in the player's language and text size: it holds the text's key (and the values
// for its slots) and looks again whenever the language or the text size changes. One label of a
// scene, the first shown, watches for those changes once a frame and wakes the others; they sleep
// out of the frame loop in between (unless larger text must be fitted to boxes that may change).
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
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

    void OnUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroyed() override;
    // A language chosen in the open settings shows at once.
    bool UpdatesWhilePlayPaused() const override { return true; }
    void Refresh();

    // Whether words fit a box (canvas units) at a font size, wrapped between words as they are
    // drawn. A host that draws sets it from its font; with none (headless) larger text is taken
    // as it comes, and nothing is drawn anyway.
    using FitsFn = std::function<bool(const std::string& words, float size, float width, float height)>;
    static inline FitsFn fits;
    // A FitsFn measuring with a font that wraps, measures and gives its line metrics by size.
    template <class Font>
    static FitsFn FitBy(const Font& font)
    {
        return [&font](const std::string& words, float size, float width, float height) {
            const auto lines = font.Wrap(words, size, width);
            float widest = 0;
            for (const auto& line : lines) widest = std::max(widest, font.Measure(line, size));
            const float tall =
                font.LineHeight(size) * static_cast<float>(lines.size() - 1) + font.Ascent(size) - font.Descent(size);
            return widest <= width + 0.01f && tall <= height + 0.01f;
        };
    }

    const std::string& key() const { return key_; }

private:
    // Hands the watch to the first label still shown once this one stops watching.
    void HandOver();

    std::string key_;
    Args args_;
    float baseSize_ = 0;
    std::uint64_t texts_ = 0, prefs_ = 0;
    // The box the larger size was fitted to, to fit again when the screen changes.
    float fittedWidth_ = -1, fittedHeight_ = -1;
};

} // namespace tenfold
