// Feeds arbitrary bytes to the readers of files a player or an author can damage: the save store,
// each content file (through the whole content load and check) and a scenario file. The first
// byte picks the reader, the rest is the file's text. Any crash, hang, leak or undefined
// behaviour is a fault; a refusal is the expected answer to most inputs.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "config/ContentLoader.h"
#include "platform/assets/JsonFile.h"
#include "platform/services/SaveStore.h"
#include "tools/Scenario.h"

namespace {

using Json = nlohmann::json;

// The document-reading half of every file store, without the file.
class FuzzStore : public tf::MemorySaveStore {
public:
    using SaveStore::FromDocument;
};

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

void Save(const Json& doc)
{
    FuzzStore store;
    std::string error;
    // Silence: the store reports through standard error when no engine runs.
    if (!store.FromDocument(doc, error)) return;
    for (const std::string& key : store.Keys()) {
        (void)store.GetInt(key, 0);
        (void)store.GetBool(key, false);
        (void)store.GetRecord(key, Json());
    }
    (void)store.Dump().dump(-1, ' ', false, Json::error_handler_t::replace);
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
    const std::size_t reader = data[0] % (files + 2);
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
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
