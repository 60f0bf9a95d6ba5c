// Loads the game's content folder (game.json, colors.json, pieces.json, levels.json, tutorial.json,
// game_scene.json) into a GameContent, checks it, and refuses it whole when anything is wrong.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/ContentError.h"
#include "config/GameContent.h"

namespace tenfold {

class ContentLoader {
public:
    // Reads and checks every file of `dir`. On success `out` holds the content. On failure `out`
    // is left exactly as it was and `errors` has gained one entry per fault found (all of them,
    // not just the first). Warnings (unknown keys, ignored entries) never make a load fail.
    static bool Load(const std::string& dir, GameContent& out, std::vector<ContentError>& errors);
    static bool Load(const std::string& dir, GameContent& out, std::vector<ContentError>& errors,
                     std::vector<ContentError>& warnings);

    // The same from documents already parsed, keyed by file name ("levels.json"); a file missing
    // from the map is reported as missing. For tools that build content in memory.
    static bool LoadDocuments(const std::map<std::string, nlohmann::json>& files, GameContent& out,
                              std::vector<ContentError>& errors, std::vector<ContentError>& warnings);

    // $TENFOLD_CONTENT when set, else the content folder the game was built with.
    static std::string DefaultDir();

    // The files a content folder must hold, in the order they are read.
    static const std::vector<std::string>& FileNames();

    ContentLoader() = delete;

private:
    // Reads and checks `files`, the documents that could be read (the callers have already blamed
    // the others), into `content`, which is only fit for use when no error was added.
    static void Build(const std::map<std::string, const nlohmann::json*>& files, GameContent& content,
                      std::vector<ContentError>& errors, std::vector<ContentError>& warnings);
};

} // namespace tenfold
