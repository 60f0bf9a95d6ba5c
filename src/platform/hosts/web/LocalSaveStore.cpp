#include "platform/hosts/web/LocalSaveStore.h"

#include <emscripten.h>

#include <cstdlib>

namespace tf {

namespace {

// 0 read (the text, or null when absent), 1 the storage refused.
EM_JS(char*, tf_storage_read, (const char* item, int* status), {
    HEAP32[status >> 2] = 0;
    try {
        var text = window.localStorage.getItem(UTF8ToString(item));
        if (text == null) return 0;
        var size = lengthBytesUTF8(text) + 1;
        var out = _malloc(size);
        stringToUTF8(text, out, size);
        return out;
    } catch (e) {
        HEAP32[status >> 2] = 1;
        return 0;
    }
});

EM_JS(int, tf_storage_write, (const char* item, const char* text), {
    try {
        window.localStorage.setItem(UTF8ToString(item), UTF8ToString(text));
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, tf_console_warn, (const char* text), { console.warn(UTF8ToString(text)); });
EM_JS(void, tf_console_error, (const char* text), { console.error(UTF8ToString(text)); });

} // namespace

LocalSaveStore::LocalSaveStore(std::string item) : item_(std::move(item))
{
    // A page has no log a player or a test reads but the console.
    errorSink = [](const std::string& text) { tf_console_error(text.c_str()); };
    Load();
}

void LocalSaveStore::Load()
{
    int status = 0;
    char* raw = tf_storage_read(item_.c_str(), &status);
    if (status != 0) {
        writeBlocked_ = true;
        WarnOnce("cannot be read");
        return;
    }
    std::string text;
    const bool found = raw != nullptr;
    if (found) {
        text = raw;
        std::free(raw);
        nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
        std::string error = "is not valid JSON";
        if (doc.is_discarded() || !FromDocument(doc, error)) {
            // Kept for inspection; the game starts on defaults and its first save replaces the item.
            const std::string aside = item_ + ".broken";
            if (!tf_storage_write(aside.c_str(), text.c_str())) writeBlocked_ = true; // never lose the only copy
            ReportError("SaveStore: local storage item \"" + item_ + "\" " + error + "; copied to \"" + aside +
                        "\", starting on defaults");
            return;
        }
    }
    // A full storage shows at once, not at the first change: what is read back is written back.
    if (!tf_storage_write(item_.c_str(), found ? text.c_str() : ToDocument().dump().c_str()))
        WarnOnce("refused a write (full?)");
}

bool LocalSaveStore::Save()
{
    if (writeBlocked_) return false;
    if (tf_storage_write(item_.c_str(), ToDocument().dump().c_str())) return true;
    WarnOnce("refused a write (full?)");
    return false;
}

void LocalSaveStore::WarnOnce(const std::string& why)
{
    persistent_ = false;
    if (warned_) return;
    warned_ = true;
    tf_console_warn(
        ("Tenfold: the browser's local storage " + why + "; progress is kept in memory for this visit").c_str());
}

} // namespace tf
