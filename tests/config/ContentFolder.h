// A throw-away copy of the shipped content in a temporary folder, for tests that break one thing
// in it and see whether the loader (or the command-line tool) refuses it.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "config/ContentLoader.h"

namespace tenfold::test {

inline std::string ShippedContentDir() { return TENFOLD_CONTENT_DIR; }

inline std::string ReadText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The shipped content files, parsed and keyed by file name.
inline std::map<std::string, nlohmann::json> ShippedDocuments()
{
    std::map<std::string, nlohmann::json> docs;
    for (const std::string& name : ContentLoader::FileNames())
        docs[name] = nlohmann::json::parse(ReadText(std::filesystem::path(ShippedContentDir()) / name));
    return docs;
}

class ContentFolder {
public:
    explicit ContentFolder(const std::string& tag) : docs_(ShippedDocuments())
    {
        path_ = std::filesystem::temp_directory_path() /
                ("tenfold_content_" + tag + "_" + std::to_string(static_cast<long>(getpid())));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ContentFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ContentFolder(const ContentFolder&) = delete;
    ContentFolder& operator=(const ContentFolder&) = delete;

    nlohmann::json& Doc(const std::string& file) { return docs_.at(file); }
    // Replaces a file's text as written, for faults JSON cannot hold (bad syntax).
    void SetText(const std::string& file, std::string text) { texts_[file] = std::move(text); }
    void Remove(const std::string& file) { removed_[file] = true; }

    // Writes every file as it now stands and returns the folder.
    std::string Write() const
    {
        for (const auto& [name, doc] : docs_) {
            const std::filesystem::path file = path_ / name;
            if (removed_.count(name)) {
                std::filesystem::remove(file);
                continue;
            }
            const auto text = texts_.find(name);
            std::ofstream(file, std::ios::binary) << (text != texts_.end() ? text->second : doc.dump(4));
        }
        return path_.string();
    }

    std::string path() const { return path_.string(); }

private:
    std::filesystem::path path_;
    std::map<std::string, nlohmann::json> docs_;
    std::map<std::string, std::string> texts_;
    std::map<std::string, bool> removed_;
};

} // namespace tenfold::test
