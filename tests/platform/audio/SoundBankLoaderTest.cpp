// The sound bank reader: a good bank with every parameter read as written, and a table of
// designer slips each refused with one message naming the place, never a half-read bank.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/SoundBankLoader.h"

namespace tf {
namespace {

using nlohmann::json;

// The valid base document for both tests that use it, parsed anew on each call so a case can edit
// its own copy. Its timings agree with each other: attack, decay and release of "clack" add up to
// 0.08 within a length of 0.2, and the notes of "tune" start at 0, 0.1 and 0.2 within 0.5. Keys
// that begin with an underscore are accepted as notes, both at the top and inside a sound.
json Good()
{
    return json::parse(R"({
      "_about": "notes for the designer",
      "sample_rate": 22050, "master_gain": 0.7,
      "sounds": {
        "clack": { "wave": "square", "duty": 0.25, "freq": 600, "freq_end": 300, "length": 0.2,
                   "attack": 0.01, "decay": 0.02, "sustain": 0.3, "release": 0.05, "noise": 0.2,
                   "filter": { "type": "highpass", "cutoff": 900 }, "gain": 0.4, "voices": 3,
                   "rise": 1, "rise_steps": 9, "_note": "the coin" },
        "tune":  { "freq": 440, "notes": [0, 4, 7], "note_seconds": 0.1, "length": 0.5 }
      }
    })");
}

TEST(SoundBankLoaderTest, AGoodBankIsReadAsWritten)
{
    SoundBank bank;
    std::vector<ContentError> errors;
    // The streamed message is evaluated only when the assertion fails, so errors[0] is not touched
    // after a good read.
    ASSERT_TRUE(ReadSoundBank(Good(), bank, errors)) << errors[0].Format();
    EXPECT_EQ(bank.sampleRate, 22050);
    EXPECT_FLOAT_EQ(bank.masterGain, 0.7f);
    ASSERT_EQ(bank.sounds.size(), 2u);
    const SoundDef* clack = bank.Find("clack");
    ASSERT_NE(clack, nullptr);
    EXPECT_EQ(clack->wave, Waveform::Square);
    EXPECT_FLOAT_EQ(clack->duty, 0.25f);
    EXPECT_FLOAT_EQ(clack->frequency, 600);
    EXPECT_FLOAT_EQ(clack->frequencyEnd, 300);
    EXPECT_FLOAT_EQ(clack->length, 0.2f);
    EXPECT_FLOAT_EQ(clack->attack, 0.01f);
    EXPECT_FLOAT_EQ(clack->decay, 0.02f);
    EXPECT_FLOAT_EQ(clack->sustain, 0.3f);
    EXPECT_FLOAT_EQ(clack->release, 0.05f);
    EXPECT_FLOAT_EQ(clack->noise, 0.2f);
    EXPECT_EQ(clack->filter, SoundFilter::HighPass);
    EXPECT_FLOAT_EQ(clack->cutoff, 900);
    EXPECT_FLOAT_EQ(clack->gain, 0.4f);
    EXPECT_EQ(clack->voices, 3);
    // One semitone a step, held at the ninth step.
    EXPECT_FLOAT_EQ(clack->Pitch(0), 1);
    // 12 - 3 is step 9, the last that raises the pitch: 2^(9/12), about 1.68. Step 40 below gives
    // the same pitch, and a negative step counts as step 0.
    EXPECT_NEAR(clack->Pitch(12 - 3), std::pow(2.0f, 9 / 12.0f), 1e-5);
    EXPECT_NEAR(clack->Pitch(40), clack->Pitch(9), 1e-6);
    EXPECT_FLOAT_EQ(clack->Pitch(-3), 1);
    const SoundDef* tune = bank.Find("tune");
    ASSERT_NE(tune, nullptr);
    EXPECT_EQ(tune->notes, (std::vector<float>{0, 4, 7}));
    EXPECT_FLOAT_EQ(tune->noteSeconds, 0.1f);
    EXPECT_EQ(tune->wave, Waveform::Sine) << "the defaults fill what is not given";
    EXPECT_EQ(tune->Pitch(5), 1) << "no rise: the pitch holds";
}

// One edit to the good bank and the single error it must cause. The pointer and the reported place
// differ when a key is missing or two values conflict, because the error then names the enclosing
// object.
struct SlipCase {
    const char* pointer; // where to put the slip in the good bank
    json value;          // null removes the key
    const char* where;
    const char* what; // a part of the message
};

TEST(SoundBankLoaderTest, EachSlipIsNamedWithItsPlaceAndTheBankIsLeftAlone)
{
    // Some slips are valid numbers that clash with others. A length of 0.05 is shorter than the
    // 0.08 needed by attack, decay and release, and 0.3 seconds a note would start the third note
    // at 0.6, past the length of 0.5. The upper frequency limit of 11025 equals half the bank's
    // sample rate of 22050.
    const std::vector<SlipCase> cases = {
        {"/sounds/clack/freq", "high", "/sounds/clack/freq", "expected a number, found string"},
        {"/sounds/clack/freq", 5, "/sounds/clack/freq", "from 20 to 11025"},
        {"/sounds/clack/freq_end", 20000, "/sounds/clack/freq_end", "from 20 to 11025"},
        {"/sounds/clack/wave", "pulse", "/sounds/clack/wave", "sine, square, triangle, saw, noise"},
        {"/sounds/clack/gain", 1.0, "/sounds/clack/gain", "from 0.01 to 0.99"},
        {"/sounds/clack/sustain", -0.1, "/sounds/clack/sustain", "from 0 to 1"},
        {"/sounds/clack/voices", 9, "/sounds/clack/voices", "whole number from 1 to 8"},
        {"/sounds/clack/voices", 2.5, "/sounds/clack/voices", "whole number"},
        {"/sounds/clack/length", 0.05, "/sounds/clack", "do not fit in its length"},
        {"/sounds/clack/release", 0, "/sounds/clack/release", "from 0.001"},
        {"/sounds/clack/attakc", 0.1, "/sounds/clack/attakc", "unknown key"},
        {"/sounds/clack/filter/type", "bandpass", "/sounds/clack/filter/type", "lowpass or highpass"},
        {"/sounds/clack/filter/cutoff", nullptr, "/sounds/clack/filter", "missing \"cutoff\""},
        {"/sounds/clack/filter", "low", "/sounds/clack/filter", "expected an object"},
        {"/sounds/tune/notes", json::array(), "/sounds/tune/notes", "a list of semitones"},
        {"/sounds/tune/notes/1", "E", "/sounds/tune/notes/1", "semitones from -48 to 48"},
        {"/sounds/tune/note_seconds", nullptr, "/sounds/tune", "needs \"note_seconds\""},
        {"/sounds/tune/note_seconds", 0.3, "/sounds/tune", "notes do not all start within its length"},
        {"/sounds/tune", 3, "/sounds/tune", "expected an object"},
        {"/sounds", json::object(), "/sounds", "named sounds"},
        {"/sample_rate", 1000, "/sample_rate", "from 8000 to 96000"},
        {"/master_gain", 2, "/master_gain", "from 0 to 1"},
        {"/volume", 1, "/volume", "unknown key"},
    };
    for (const SlipCase& c : cases) {
        SCOPED_TRACE(std::string(c.pointer) + " = " + c.value.dump());
        json doc = Good();
        const json::json_pointer at(c.pointer);
        // Erasing needs the parent object and the last part of the pointer. Assigning through a
        // pointer also creates a key that is not there yet, which is how the unknown keys get in.
        if (c.value.is_null())
            doc[at.parent_pointer()].erase(at.back());
        else
            doc[at] = c.value;
        SoundBank bank;
        // A marker that differs from the document's 22050: if the reader wrote to the bank before
        // finding the slip, the checks at the end of the loop would show it.
        bank.sampleRate = 123;
        std::vector<ContentError> errors;
        EXPECT_FALSE(ReadSoundBank(doc, bank, errors));
        // One slip must not set off further errors. The message prints the second error, and
        // checks the size first because the list may also be empty.
        ASSERT_EQ(errors.size(), 1u) << (errors.size() > 1 ? errors[1].Format() : "");
        EXPECT_EQ(errors[0].file, kSoundBankFile);
        EXPECT_EQ(errors[0].where, c.where);
        EXPECT_NE(errors[0].what.find(c.what), std::string::npos) << errors[0].what;
        EXPECT_EQ(bank.sampleRate, 123);
        EXPECT_TRUE(bank.sounds.empty());
    }
}

TEST(SoundBankLoaderTest, AFileThatIsMissingOrBrokenIsNamed)
{
    ContentLoader missing("/nonexistent-tenfold-content");
    SoundBank bank;
    std::vector<ContentError> errors;
    EXPECT_FALSE(LoadSoundBank(missing, bank, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].Format().find("sounds.json"), std::string::npos) << errors[0].Format();

    // Emptied so that the count below concerns the second call alone.
    errors.clear();
    // The document is valid JSON, but its top level is a list where the reader needs an object.
    EXPECT_FALSE(ReadSoundBank(json::array(), bank, errors));
    ASSERT_EQ(errors.size(), 1u);
}

} // namespace
} // namespace tf
