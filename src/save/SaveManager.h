// Makes chosen shared values survive a restart: loads them from the save store when it is created
// and writes each one back under "Data" + its asset name right after it changes. One instance
// lives across scene loads; a later one reloads the stored values and removes itself.
#pragma once

#include <limits>
#include <string>
#include <vector>

#include "platform/assets/ListenerList.h"
#include "platform/core/Component.h"
#include "platform/core/Locator.h"
#include "platform/core/Ref.h"
#include "platform/services/SaveStore.h"

namespace tf {
class SharedBool;
class SharedInt;
} // namespace tf

namespace tenfold {

class SaveManager : public tf::Component {
public:
    class IntVariableData {
    public:
        IntVariableData() = default;
        IntVariableData(tf::SharedInt* variable, int defaultValue) : variable_(variable), defaultValue_(defaultValue) {}
        // A stored value outside min..max is damage (or a save from other content): it loads as
        // the default, or as `aboveMax` when it lies above the range.
        IntVariableData(tf::SharedInt* variable, int defaultValue, int min, int max)
            : variable_(variable), defaultValue_(defaultValue), min_(min), max_(max), aboveMax_(defaultValue)
        {
        }
        IntVariableData(tf::SharedInt* variable, int defaultValue, int min, int max, int aboveMax)
            : variable_(variable), defaultValue_(defaultValue), min_(min), max_(max), aboveMax_(aboveMax)
        {
        }
        tf::SharedInt* Variable() const { return variable_; }
        void SetVariable(tf::SharedInt* variable) { variable_ = variable; }
        int DefaultValue() const { return defaultValue_; }
        int Min() const { return min_; }
        int Max() const { return max_; }
        int AboveMax() const { return aboveMax_; }
        // How the stored value merges with another game's change of it (a second window or tab
        // on the same save): progress takes the higher, a total adds both games' changes.
        IntVariableData& MergedBy(tf::SaveMerge rule)
        {
            merge_ = rule;
            return *this;
        }
        tf::SaveMerge Merge() const { return merge_; }

    private:
        tf::SharedInt* variable_ = nullptr;
        int defaultValue_ = 0;
        int min_ = std::numeric_limits<int>::min();
        int max_ = std::numeric_limits<int>::max();
        int aboveMax_ = 0;
        tf::SaveMerge merge_ = tf::SaveMerge::Newest;
    };

    class BoolVariableData {
    public:
        BoolVariableData() = default;
        BoolVariableData(tf::SharedBool* variable, bool defaultValue) : variable_(variable), defaultValue_(defaultValue)
        {
        }
        tf::SharedBool* Variable() const { return variable_; }
        void SetVariable(tf::SharedBool* variable) { variable_ = variable; }
        bool DefaultValue() const { return defaultValue_; }

    private:
        tf::SharedBool* variable_ = nullptr;
        bool defaultValue_ = false;
    };

    // Scene configuration; the code never changes these lists.
    std::vector<IntVariableData> datas;
    std::vector<BoolVariableData> Booldatas;
    std::vector<IntVariableData> ResettebaleValues;

    // The recorded save manager, or null when none has been created yet (or it has gone).
    static SaveManager* Instance() { return tf::Locator<SaveManager>::Find(); }

    // The store key of a persisted shared value.
    static std::string KeyFor(const std::string& assetName) { return "Data" + assetName; }

    // Records the first instance, then loads every persisted value from the store.
    void OnCreate() override;
    void OnDestroyed() override;

    // Writes the current value of every `datas` entry named like `value`; an unknown one writes
    // nothing.
    void SaveData(const tf::SharedInt& value);
    void SaveBoolData(const tf::SharedBool& value);
    // Puts the resettable values back to their defaults, in memory only.
    void ResetForNewLevel();

private:
    tf::SaveStore& store() const;
    void LoadAll();
    // The stored value, or its replacement with one error line when it lies outside its range.
    static int Sane(const IntVariableData& entry, int stored);
    void ListenForChanges();

    struct Listening {
        tf::SharedInt* intValue = nullptr;
        tf::SharedBool* boolValue = nullptr;
        tf::ListenerId id = 0;
    };
    std::vector<Listening> listening_;
    // A reset is not to reach the store, so the change listeners stand aside while it runs.
    bool resetting_ = false;
};

} // namespace tenfold
