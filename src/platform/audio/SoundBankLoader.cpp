/*
 * Turns the sound bank's JSON into a SoundBank, or into a list of errors that name the place of
 * each fault. LoadSoundBank fetches the document and ReadSoundBank walks it, calling ReadSound for
 * each named sound, with Reader checking the numbers. Most faults are noted and reading goes on,
 * so one run reports many of them. The sample rate is read before the sounds because it sets their
 * highest frequency. The result is built aside and moved to the caller only when no error was
 * added.
 */
#include "platform/audio/SoundBankLoader.h"

#include <cmath>
#include <utility>

namespace tf {

namespace {

using nlohmann::json;

// Refers to the caller's error list without owning it, so it must not outlive that list.
struct Reader {
    std::vector<ContentError>& errors;

    void Fail(const std::string& where, const std::string& what) { errors.push_back({kSoundBankFile, where, what}); }

    // A number within [lo, hi] under `key`, when present.
    void Number(const json& obj, const std::string& at, const char* key, float lo, float hi, float& out)
    {
        // An absent key is no fault: out keeps the default it came with.
        if (!obj.contains(key)) return;
        const json& v = obj[key];
        const std::string where = at + "/" + key;
        if (!v.is_number()) {
            Fail(where, "expected a number, found " + std::string(v.type_name()));
            return;
        }
        const double d = v.get<double>();
        if (!std::isfinite(d) || d < lo || d > hi) {
            Fail(where, "expected a number from " + Show(lo) + " to " + Show(hi) + ", found " + v.dump());
            return;
        }
        out = static_cast<float>(d);
    }

    void Integer(const json& obj, const std::string& at, const char* key, int lo, int hi, int& out)
    {
        if (!obj.contains(key)) return;
        const json& v = obj[key];
        const std::string where = at + "/" + key;
        // The type test comes first because get would throw on a string or an object. A value
        // written 3.0 is refused, since the library parses it as floating point.
        if (!v.is_number_integer() || v.get<long long>() < lo || v.get<long long>() > hi) {
            Fail(where, "expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                            ", found " + v.dump());
            return;
        }
        out = v.get<int>();
    }

    // Trims the six decimals of std::to_string for messages: 0.500000 becomes 0.5, and 20.000000
    // becomes "20." and then 20.
    static std::string Show(float v)
    {
        std::string text = std::to_string(v);
        while (text.size() > 1 && text.back() == '0') text.pop_back();
        if (!text.empty() && text.back() == '.') text.pop_back();
        return text;
    }
};

// The names are repeated in the error text of ReadSound, so a new wave has to be added in both
// places.
const std::pair<const char*, Waveform> kWaves[] = {
    {"sine", Waveform::Sine}, {"square", Waveform::Square}, {"triangle", Waveform::Triangle},
    {"saw", Waveform::Saw},   {"noise", Waveform::Noise},
};

// A key that ReadSound reads must also stand here, or files using it are refused as having an
// unknown key.
const char* const kSoundKeys[] = {"wave",   "freq",  "freq_end", "duty",    "notes",     "note_seconds",
                                  "attack", "decay", "sustain",  "release", "length",    "noise",
                                  "filter", "gain",  "voices",   "rise",    "rise_steps"};

// Keys starting with an underscore are the designer's notes.
bool Known(const std::string& key)
{
    if (!key.empty() && key[0] == '_') return true;
    for (const char* k : kSoundKeys)
        if (key == k) return true;
    return false;
}

// Fills s over its defaults. A field that fails its check keeps its default, and the checks across
// fields at the end still run on it, so one bad value can bring a second error.
void ReadSound(Reader& r, const std::string& at, const json& v, int rate, SoundDef& s)
{
    for (const auto& [key, value] : v.items())
        if (!Known(key)) r.Fail(at + "/" + key, "unknown key");
    if (v.contains("wave")) {
        const json& w = v["wave"];
        bool found = false;
        if (w.is_string())
            for (const auto& [name, wave] : kWaves)
                if (w.get<std::string>() == name) {
                    s.wave = wave;
                    found = true;
                }
        if (!found) r.Fail(at + "/wave", "expected one of sine, square, triangle, saw, noise; found " + w.dump());
    }
    // Half the sample rate is the highest frequency the samples can carry: 22050 at a rate of
    // 44100.
    const float nyquist = static_cast<float>(rate) / 2;
    r.Number(v, at, "freq", 20, nyquist, s.frequency);
    r.Number(v, at, "freq_end", 20, nyquist, s.frequencyEnd);
    r.Number(v, at, "duty", 0.05f, 0.95f, s.duty);
    r.Number(v, at, "length", 0.01f, 5, s.length);
    r.Number(v, at, "attack", 0, 5, s.attack);
    r.Number(v, at, "decay", 0, 5, s.decay);
    r.Number(v, at, "sustain", 0, 1, s.sustain);
    r.Number(v, at, "release", 0.001f, 5, s.release);
    r.Number(v, at, "noise", 0, 1, s.noise);
    r.Number(v, at, "gain", 0.01f, 0.99f, s.gain);
    // At least one, so a sound can always be given a voice, and no more than the service has.
    r.Integer(v, at, "voices", 1, kAudioVoices, s.voices);
    r.Number(v, at, "rise", 0, 12, s.rise);
    r.Integer(v, at, "rise_steps", 0, 48, s.riseSteps);
    r.Number(v, at, "note_seconds", 0.01f, 5, s.noteSeconds);
    if (v.contains("notes")) {
        const json& notes = v["notes"];
        if (!notes.is_array() || notes.empty()) {
            r.Fail(at + "/notes", "expected a list of semitones, found " + notes.dump());
        } else {
            for (size_t i = 0; i < notes.size(); ++i) {
                // The type test guards get, which throws on a value that is not a number. Bad
                // entries are reported by index and left out of s.notes.
                if (!notes[i].is_number() || std::fabs(notes[i].get<double>()) > 48)
                    r.Fail(at + "/notes/" + std::to_string(i),
                           "expected semitones from -48 to 48, found " + notes[i].dump());
                else
                    s.notes.push_back(notes[i].get<float>());
            }
            if (!v.contains("note_seconds")) r.Fail(at, "\"notes\" needs \"note_seconds\"");
        }
    }
    if (v.contains("filter")) {
        const json& f = v["filter"];
        const std::string fat = at + "/filter";
        if (!f.is_object()) {
            r.Fail(fat, "expected an object with \"type\" and \"cutoff\"");
        } else {
            // A missing type, or one that is not a string, matches neither name below and ends in
            // the same error.
            const std::string type = f.contains("type") && f["type"].is_string() ? f["type"].get<std::string>() : "";
            if (type == "lowpass")
                s.filter = SoundFilter::LowPass;
            else if (type == "highpass")
                s.filter = SoundFilter::HighPass;
            else
                r.Fail(fat + "/type", "expected lowpass or highpass");
            if (!f.contains("cutoff")) r.Fail(fat, "missing \"cutoff\"");
            r.Number(f, fat, "cutoff", 20, nyquist, s.cutoff);
        }
    }
    // A sound whose envelope does not fit its length would be cut off with a click.
    const float shaped = s.attack + s.decay + s.release;
    // The small allowance absorbs float rounding when the three parts add up to exactly the
    // length. Parts of 0.1, 0.2 and 0.3 s need a length of about 0.6 s.
    if (shaped > s.length + 1e-6f)
        r.Fail(at, "attack, decay and release (" + Reader::Show(shaped) + " s) do not fit in its length (" +
                       Reader::Show(s.length) + " s)");
    // Checks the start of the last note, not its end: four notes of 0.25 s start last at 0.75 s,
    // so a length of 0.75 is refused and 0.8 passes although that note is cut short.
    if (!s.notes.empty() && s.noteSeconds * static_cast<float>(s.notes.size() - 1) >= s.length)
        r.Fail(at, "its notes do not all start within its length");
}

} // namespace

bool ReadSoundBank(const json& doc, SoundBank& out, std::vector<ContentError>& errors)
{
    // The list may already hold errors from other files; only those added from here on make this
    // bank fail.
    const size_t before = errors.size();
    Reader r{errors};
    if (!doc.is_object()) {
        r.Fail("", "expected an object with \"sounds\"");
        return false;
    }
    SoundBank bank;
    for (const auto& [key, value] : doc.items())
        if (key[0] != '_' && key != "sample_rate" && key != "master_gain" && key != "sounds")
            r.Fail("/" + key, "unknown key");
    r.Integer(doc, "", "sample_rate", 8000, 96000, bank.sampleRate);
    r.Number(doc, "", "master_gain", 0, 1, bank.masterGain);
    if (!doc.contains("sounds") || !doc["sounds"].is_object() || doc["sounds"].empty()) {
        r.Fail("/sounds", "expected an object of named sounds");
    } else {
        // The library keeps object keys sorted, so sounds are stored by name and not in file
        // order. SoundId is an index into this list, so adding a sound can shift the ids of those
        // after it.
        for (const auto& [name, value] : doc["sounds"].items()) {
            const std::string at = "/sounds/" + name;
            if (!value.is_object()) {
                r.Fail(at, "expected an object, found " + std::string(value.type_name()));
                continue;
            }
            SoundDef s;
            s.name = name;
            ReadSound(r, at, value, bank.sampleRate, s);
            bank.sounds.push_back(std::move(s));
        }
    }
    // On failure out is left as it was, so a caller keeps the bank it had.
    if (errors.size() != before) return false;
    out = std::move(bank);
    return true;
}

bool LoadSoundBank(ContentLoader& loader, SoundBank& out, std::vector<ContentError>& errors)
{
    const std::optional<json> doc = loader.LoadJson(kSoundBankFile);
    if (!doc) {
        // The loader's own error is passed on when it has one; otherwise the result is false with
        // nothing added.
        if (loader.lastError()) errors.push_back(*loader.lastError());
        return false;
    }
    return ReadSoundBank(*doc, out, errors);
}

} // namespace tf
