// Feeds arbitrary bytes to the readers of files a player or an author can damage: the save store
// (its document, merge and previous generation), each content file (through the whole content load
// and check), a scenario file, the web build's save reader (over items in memory, from the raw
// text a browser's storage may hold) and the report writer of the CLI and the page's hook (the
// log and the saved entries, with whatever bytes they quote). The first byte picks the reader, the
// rest is the file's text. Any crash, hang, leak, undefined behaviour or writer exception is a
// fault; a refusal is the expected answer to most inputs.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "config/ContentLoader.h"
#include "platform/assets/JsonFile.h"
#include "platform/core/Engine.h"
#include "platform/services/ItemSaveStore.h"
#include "platform/services/Log.h"
#include "platform/services/SaveStore.h"
#include "tools/Scenario.h"
#include "tools/StateReport.h"

namespace {

using Json = nlohmann::json;

const std::map<std::string, Json>& ShippedDocuments()
{
    static const std::map<std::string, Json> docs = [] {
        std::map<std::string, Json> d;
        const std::string root = tenfold::ContentLoader::DefaultDir();
        for (const std::string& name : tenfold::ContentLoader::FileNames()) {
            tf::JsonFault fault;
            if (auto doc = tf::ReadJsonFile(root + "/" + name, fault)) d[name] = std::move(*doc);
        }
        return d;
    }();
    return docs;
}

const tenfold::GameContent& ShippedContent()
{
    static const tenfold::GameContent content = [] {
        tenfold::GameContent c;
        std::vector<tenfold::ContentError> errors, warnings;
        tenfold::ContentLoader::LoadDocuments(ShippedDocuments(), c, errors, warnings);
        return c;
    }();
    return content;
}

void Save(const Json& json)
{
    tf::SaveStore::Document doc;
    std::string why;
    if (tf::SaveStore::ReadDocument(json, doc, why) != tf::SaveStore::Reading::Read) return;
    // The store reports through standard error when no engine runs; the engine keeps it quiet.
    tf::Engine engine;
    tf::MemorySaveStore store;
    std::vector<tf::SaveStore::Unreadable> damaged;
    store.Adopt(doc, damaged);
    for (const std::string& key : store.Keys()) {
        (void)store.GetInt(key, 0);
        (void)store.GetBool(key, false);
        (void)store.GetRecord(key, Json());
    }
    std::vector<std::string> keys;
    for (const auto& d : damaged) keys.push_back(d.key);
    (void)store.Restore(doc, keys);
    // This game's changes merged into the document as another game left it.
    store.SetMergeRule("DataLevelNo", tf::SaveMerge::Highest);
    store.SetMergeRule("DataTotalCoins", tf::SaveMerge::Sum);
    store.SetInt("DataLevelNo", 7);
    store.SetInt("DataTotalCoins", 2147483000);
    const Json merged = store.Merged(&doc);
    store.Synced(merged);
    (void)merged.dump(-1, ' ', false, Json::error_handler_t::replace);
    (void)store.Dump().dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The web build's reader: the text as the browser's storage holds it, the previous generation the
// same text, and a second tab on the same storage.
void WebSave(const std::string& text)
{
    tf::Engine engine;
    tf::MemoryItemStorage shared;
    shared.items["tenfold.save"] = text;
    shared.items["tenfold.save.prev"] = text;
    shared.full = !text.empty() && (static_cast<unsigned char>(text[0]) & 1);
    class View final : public tf::ItemStorage {
    public:
        explicit View(tf::MemoryItemStorage& s) : s_(s) {}
        Status Read(const std::string& i, std::size_t m, std::string& t) override { return s_.Read(i, m, t); }
        bool Write(const std::string& i, const std::string& t) override { return s_.Write(i, t); }
        bool Copy(const std::string& f, const std::string& t) override { return s_.Copy(f, t); }
        bool Has(const std::string& i) override { return s_.Has(i); }

    private:
        tf::MemoryItemStorage& s_;
    };
    const auto quiet = [](const std::string&) {};
    tf::ItemSaveStore tab(std::make_unique<View>(shared), "tenfold.save", quiet, quiet);
    tf::ItemSaveStore other(std::make_unique<View>(shared), "tenfold.save", quiet, quiet);
    tab.SetInt("DataLevelNo", 3);
    other.SetBool("Haptic", false);
    shared.full = false;
    tab.SetRecord("BoardItemSave", Json::object());
    (void)tab.Dump().dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The report writer: log lines and saved entries quoting the bytes as they came, written by the
// strict writer (the report itself must hold only text it can encode).
void Report(const std::string& text)
{
    tf::Engine engine;
    engine.log().Error(text);
    engine.log().Info(tf::Excerpt(text));
    engine.saveStore().SetRecord("BoardItemSave", Json(text));
    engine.saveStore().SetRecord(text, Json::array({text}));
    nlohmann::ordered_json report;
    report["saved"] = tenfold::StateReport::Saved(engine);
    report["log"] = tenfold::StateReport::LogLines(engine);
    (void)report.dump();
    (void)report.dump(2);
}

void Content(std::size_t file, const Json& doc)
{
    std::map<std::string, Json> docs = ShippedDocuments();
    docs[tenfold::ContentLoader::FileNames()[file]] = doc;
    tenfold::GameContent out;
    std::vector<tenfold::ContentError> errors, warnings;
    tenfold::ContentLoader::LoadDocuments(docs, out, errors, warnings);
    for (const tenfold::ContentError& e : errors) (void)e.Format();
}

void ScenarioFile(const Json& doc)
{
    tenfold::Scenario scenario;
    std::vector<std::string> errors;
    tenfold::Scenario::Parse(doc, ShippedContent(), scenario, errors);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const std::size_t files = tenfold::ContentLoader::FileNames().size();
    const std::size_t reader = data[0] % (files + 4);
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    // Readers of raw text, whatever it holds.
    if (reader == files + 2) {
        WebSave(text);
        return 0;
    }
    if (reader == files + 3) {
        Report(text);
        return 0;
    }
    tf::JsonFault fault;
    const std::optional<Json> doc = tf::ParseJson(text, fault);
    if (!doc) {
        (void)(fault.where + fault.what);
        return 0;
    }
    if (reader == 0)
        Save(*doc);
    else if (reader <= files)
        Content(reader - 1, *doc);
    else
        ScenarioFile(*doc);
    return 0;
}
