/*
 * Holds one flag and tells listeners of changes, storing the value first so that a callback's
 * Get() already agrees.
 */
#include "platform/assets/SharedBool.h"

namespace tf {

SharedBool::SharedBool(std::string assetName, bool initialValue)
    : name_(std::move(assetName)), initial_(initialValue), value_(initialValue)
{
}

void SharedBool::Set(bool value)
{
    if (value == value_) return;
    value_ = value;
    listeners_.Invoke(value);
}

void SharedBool::Reset()
{
    listeners_.Clear();
    value_ = initial_;
}

} // namespace tf
