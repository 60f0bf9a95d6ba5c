#include "ui/LocalizedText.h"

#include "config/Texts.h"
#include "feel/Preferences.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RedrawGate.h"
#include "platform/ui/Text.h"

namespace tenfold {

LocalizedText& LocalizedText::Set(tf::Text& text, std::string key, Args args)
{
    LocalizedText* l = text.gameObject().GetComponent<LocalizedText>();
    if (!l) {
        l = text.gameObject().AddComponent<LocalizedText>();
        l->baseSize_ = text.fontSize;
    }
    l->key_ = std::move(key);
    l->args_ = std::move(args);
    l->texts_ = 0;
    l->Refresh();
    return *l;
}

void LocalizedText::Refresh()
{
    if (texts_ == Texts::Version() && prefs_ == Preferences::Version()) return;
    texts_ = Texts::Version();
    prefs_ = Preferences::Version();
    tf::Text* text = gameObject().GetComponent<tf::Text>();
    if (!text) return;
    text->SetText(Texts::Format(key_, args_));
    const float size = baseSize_ * (Preferences::LargeText(engine()) ? Preferences::kLargeTextScale : 1.0f);
    if (size != text->fontSize) {
        text->fontSize = size;
        tf::RedrawGate::NoteChange();
    }
}

} // namespace tenfold
