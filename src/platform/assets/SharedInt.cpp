/*
 * Holds one integer whose changes reach listeners only after being stored; Reset drops the
 * listeners first and notifies nobody.
 */
#include "platform/assets/SharedInt.h"

namespace tf {

SharedInt::SharedInt(std::string assetName, int initialValue)
    : name_(std::move(assetName)), initial_(initialValue), value_(initialValue)
{
}

void SharedInt::Set(int value)
{
    if (value == value_) return;
    value_ = value;
    listeners_.Invoke(value);
}

void SharedInt::Reset()
{
    listeners_.Clear();
    value_ = initial_;
}

} // namespace tf
