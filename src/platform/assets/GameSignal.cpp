/*
 * Counts each raise before calling the listeners, so a listener reading the count finds its own
 * raise included.
 */
#include "platform/assets/GameSignal.h"

namespace tf {

void GameSignal::Raise()
{
    ++raiseCount_;
    listeners_.Invoke();
}

void GameSignal::Reset()
{
    listeners_.Clear();
    raiseCount_ = 0;
}

} // namespace tf
