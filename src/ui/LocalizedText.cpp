#include "ui/LocalizedText.h"

#include "config/Texts.h"
#include "feel/Preferences.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RedrawGate.h"
#include "platform/ui/RectTransform.h"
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

namespace {

// The label that watches: the first one shown (and enabled), in creation order.
LocalizedText* Watcher(tf::Engine& e)
{
    LocalizedText* first = e.FindObjectOfType<LocalizedText>();
    if (!first || first->enabled) return first;
    first = nullptr;
    e.ForEachObjectOfType<LocalizedText>([&](LocalizedText& l) {
        if (!first && l.enabled) first = &l;
    });
    return first;
}

} // namespace

void LocalizedText::OnUpdate()
{
    const bool changed = texts_ != Texts::Version() || prefs_ != Preferences::Version();
    Refresh();
    tf::Engine& e = engine();
    if (Watcher(e) == this) {
        if (changed) e.ForEachObjectOfType<LocalizedText>([](LocalizedText& l) { l.Wake(); });
        return;
    }
    // Only a box that may change (larger text fitted to it) needs a look every frame.
    if (!(fits && Preferences::LargeText(e))) Sleep();
}

// Shown again: it looks at once whether something changed while it was hidden, and may be the
// first label shown now.
void LocalizedText::OnEnable() { Wake(); }

void LocalizedText::OnDisable() { HandOver(); }

void LocalizedText::OnDestroyed() { HandOver(); }

void LocalizedText::HandOver()
{
    bool woken = false;
    engine().ForEachObjectOfType<LocalizedText>([&](LocalizedText& l) {
        if (woken || &l == this || !l.isActiveAndEnabled()) return;
        l.Wake();
        woken = true;
    });
}

void LocalizedText::Refresh()
{
    const bool large = Preferences::LargeText(engine());
    float width = -1, height = -1;
    if (large && fits) {
        const tf::RectTransform* rt = gameObject().GetComponent<tf::RectTransform>();
        const float scale = transform().lossyScale().x;
        if (rt && scale > 0) {
            const tf::Rect box = rt->ScreenRect();
            width = box.width / scale;
            height = box.height / scale;
        }
    }
    if (texts_ == Texts::Version() && prefs_ == Preferences::Version() && width == fittedWidth_ &&
        height == fittedHeight_)
        return;
    texts_ = Texts::Version();
    prefs_ = Preferences::Version();
    fittedWidth_ = width;
    fittedHeight_ = height;
    tf::Text* text = gameObject().GetComponent<tf::Text>();
    if (!text) return;
    text->SetText(Texts::Format(key_, args_));
    // Larger, but never past its box: a long word in a long language keeps the size that fits.
    float size = baseSize_;
    if (large) {
        size = baseSize_ * Preferences::kLargeTextScale;
        if (width > 0 && height > 0)
            while (size > baseSize_ && !fits(text->text, size, width, height))
                size = std::max(baseSize_, size - baseSize_ * 0.02f);
    }
    if (size != text->fontSize) {
        text->fontSize = size;
        tf::RedrawGate::NoteChange();
    }
}

} // namespace tenfold
