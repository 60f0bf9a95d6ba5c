/*
 * Writes small JSON files into a temporary folder and loads them back through a loader rooted
 * there, checking both the parsed document and the error kept from the latest load. The default
 * root and an environment variable are process-wide state, so the fixture clears both before each
 * test and restores the variable afterwards. A failed load returns an empty result and leaves an
 * error holding file, place and message; a later good load removes it.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/assets/ContentLoader.h"
#include "support/TempFolder.h"

namespace tf {
namespace {

using test::WriteFile;

class ContentLoaderTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The value is copied into a string before unsetenv, since the pointer from getenv need
        // not stay valid once the environment changes.
        if (const char* v = getenv("TENFOLD_CONTENT")) savedEnv = v;
        unsetenv("TENFOLD_CONTENT");
        ContentLoader::SetDefaultRoot("");
        std::filesystem::create_directories(folder.path() / "levels");
    }
    void TearDown() override
    {
        if (savedEnv)
            setenv("TENFOLD_CONTENT", savedEnv->c_str(), 1);
        else
            unsetenv("TENFOLD_CONTENT");
        ContentLoader::SetDefaultRoot("");
    }

    // Keep the folder declared before the loader: members are initialised in declaration order,
    // and the loader's initialiser reads the folder's path.
    test::TempFolder folder;
    ContentLoader loader{folder.path().string()};
    std::optional<std::string> savedEnv;
};

TEST_F(ContentLoaderTest, LoadsAFileUnderTheRoot)
{
    WriteFile(folder / "levels/1.json", R"({"targets": [3, 4]})");
    const auto doc = loader.LoadJson("levels/1.json");
    ASSERT_TRUE(doc) << loader.errorText();
    EXPECT_EQ((*doc)["targets"], nlohmann::json({3, 4}));
    EXPECT_FALSE(loader.lastError());
    EXPECT_EQ(loader.errorText(), "");
}

TEST_F(ContentLoaderTest, MissingFileNamesTheFile)
{
    EXPECT_FALSE(loader.LoadJson("levels/9.json"));
    ASSERT_TRUE(loader.lastError());
    EXPECT_EQ(loader.lastError()->file, loader.PathOf("levels/9.json"));
    // Searching with rfind from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(loader.errorText().rfind(loader.PathOf("levels/9.json") + ": ", 0), 0u) << loader.errorText();
}

TEST_F(ContentLoaderTest, ParseErrorsNameLineColumnAndByte)
{
    struct Case {
        const char* text;
        const char* where;
    };
    // Columns and bytes count from 1. In the first text, lines one and two take 2 + 10 bytes and
    // the bracket is the 8th character of line three, giving byte 20. The second text has 6 bytes
    // and fails one past its end. In the third, "tr" could still begin "true", so the error falls
    // on the "a" at byte 12.
    const Case cases[] = {
        {"{\n  \"a\": 1,\n  \"b\": ]\n}", "line 3, column 8 (byte 20)"},
        {"[1, 2,", "line 1, column 7 (byte 7)"},
        {"{\"a\": 1} trailing", "line 1, column 12 (byte 12)"},
    };
    for (const Case& c : cases) {
        WriteFile(folder / "bad.json", c.text);
        EXPECT_FALSE(loader.LoadJson("bad.json")) << c.text;
        ASSERT_TRUE(loader.lastError());
        const ContentError& e = *loader.lastError();
        EXPECT_EQ(e.where, c.where) << c.text;
        EXPECT_FALSE(e.what.empty());
        // The JSON library's own exception prefix must not reach the message shown to a user.
        EXPECT_EQ(e.what.find("json.exception"), std::string::npos) << e.what;
        EXPECT_EQ(loader.errorText(), e.file + ": " + e.where + ": " + e.what);
    }
    // A later good load clears the error.
    WriteFile(folder / "good.json", "1");
    EXPECT_TRUE(loader.LoadJson("good.json"));
    EXPECT_FALSE(loader.lastError());
}

TEST_F(ContentLoaderTest, FormatLeavesOutAnEmptyPlace)
{
    EXPECT_EQ((ContentError{"colors.json", "/colors/2", "not a colour"}).Format(),
              "colors.json: /colors/2: not a colour");
    EXPECT_EQ(FormatContentError({"colors.json", "", "no such file"}), "colors.json: no such file");
}

TEST_F(ContentLoaderTest, RootComesFromSetterThenEnvironmentThenBuild)
{
    EXPECT_EQ(ContentLoader::DefaultRoot(), TENFOLD_CONTENT_DIR);
    setenv("TENFOLD_CONTENT", folder.path().c_str(), 1);
    EXPECT_EQ(ContentLoader().root(), folder.path().string());
    ContentLoader::SetDefaultRoot("/elsewhere");
    // The environment variable is still set here, so this shows that the setter wins over it.
    EXPECT_EQ(ContentLoader().root(), "/elsewhere");

    WriteFile(folder / "game.json", R"({"ok": true})");
    ContentLoader l;
    // The loader took "/elsewhere" as its root when it was built; SetRoot then redirects this one
    // instance.
    EXPECT_FALSE(l.LoadJson("game.json"));
    l.SetRoot(folder.path().string());
    EXPECT_TRUE(l.LoadJson("game.json"));
}

} // namespace
} // namespace tf
