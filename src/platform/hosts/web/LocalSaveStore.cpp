#include "platform/hosts/web/LocalSaveStore.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace tf {

namespace {

// status: 0 read (the text's bytes, with their count in *size; null when absent), 1 the storage
// refused, 2 the item holds more than maxBytes (left where it is, not copied). The text is copied
// whole: a NUL inside it stays a NUL byte, counted in *size.
EM_JS(char*, tf_storage_read, (const char* item, int maxBytes, int* size, int* status), {
    HEAP32[status >> 2] = 0;
    HEAP32[size >> 2] = 0;
    try {
        var text = window.localStorage.getItem(UTF8ToString(item));
        if (text == null) return 0;
        var bytes = lengthBytesUTF8(text);
        if (bytes > maxBytes) {
            HEAP32[status >> 2] = 2;
            return 0;
        }
        var out = _malloc(bytes + 1);
        stringToUTF8(text, out, bytes + 1);
        HEAP32[size >> 2] = bytes;
        return out;
    } catch (e) {
        HEAP32[status >> 2] = 1;
        return 0;
    }
});

EM_JS(int, tf_storage_write, (const char* item, const char* text, int size), {
    try {
        window.localStorage.setItem(UTF8ToString(item), UTF8ToString(text, size));
        return 1;
    } catch (e) {
        return 0;
    }
});

// The item's text goes from one item to the other inside the browser, exactly as stored.
EM_JS(int, tf_storage_copy, (const char* from, const char* to), {
    try {
        var text = window.localStorage.getItem(UTF8ToString(from));
        if (text == null) return 0;
        window.localStorage.setItem(UTF8ToString(to), text);
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(int, tf_storage_has, (const char* item), {
    try {
        return window.localStorage.getItem(UTF8ToString(item)) == null ? 0 : 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, tf_console_warn, (const char* text), { console.warn(UTF8ToString(text)); });
EM_JS(void, tf_console_error, (const char* text), { console.error(UTF8ToString(text)); });

class BrowserStorage final : public ItemStorage {
public:
    Status Read(const std::string& item, std::size_t maxBytes, std::string& text) override
    {
        int size = 0, status = 0;
        const int bound = static_cast<int>(std::min<std::size_t>(maxBytes, 0x7fffffff));
        char* raw = tf_storage_read(item.c_str(), bound, &size, &status);
        if (status == 1) return Status::Refused;
        if (status == 2) return Status::TooLarge;
        if (!raw) return Status::Missing;
        text.assign(raw, static_cast<std::size_t>(size));
        std::free(raw);
        return Status::Ok;
    }
    bool Write(const std::string& item, const std::string& text) override
    {
        return tf_storage_write(item.c_str(), text.data(), static_cast<int>(text.size())) != 0;
    }
    bool Copy(const std::string& from, const std::string& to) override
    {
        return tf_storage_copy(from.c_str(), to.c_str()) != 0;
    }
    bool Has(const std::string& item) override { return tf_storage_has(item.c_str()) != 0; }
};

} // namespace

// A page has no log a player or a test reads but the console.
LocalSaveStore::LocalSaveStore(std::string item)
    : ItemSaveStore(
          std::make_unique<BrowserStorage>(), std::move(item),
          [](const std::string& text) { tf_console_error(text.c_str()); },
          [](const std::string& text) { tf_console_warn(text.c_str()); })
{
}

} // namespace tf
