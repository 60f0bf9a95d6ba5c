// Asks once before something that cannot be taken back (spending coins, starting a level over):
// a question, a button that goes ahead and one that does not. It stands over the whole game
// scene and takes every touch while it is open.
#pragma once

#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "ui/LocalizedText.h"

namespace tf {
class Engine;
class GameObject;
class Text;
} // namespace tf

namespace tenfold {

inline constexpr const char* kConfirmDialogObject = "ConfirmDialog";
inline constexpr const char* kConfirmYesButtonObject = "ConfirmYesButton";
inline constexpr const char* kConfirmNoButtonObject = "ConfirmNoButton";

class ConfirmDialog : public tf::Component {
public:
    tf::Ref<tf::GameObject> body;
    tf::Ref<tf::Text> question;
    tf::Ref<tf::Text> yesLabel;

    // Shows the question (a text key with its slots) and the go-ahead button's label; `onYes`
    // runs once if the player goes ahead. A second question while one is open replaces it.
    void Ask(const std::string& questionKey, LocalizedText::Args args, const std::string& yesKey,
             std::function<void()> onYes);
    void Yes();
    void No();
    bool IsOpen() const;

private:
    std::function<void()> onYes_;
};

// Builds the dialog, closed, on a canvas of its own above the HUD and its panels.
ConfirmDialog* BuildConfirmDialog(tf::Engine& engine);

} // namespace tenfold
