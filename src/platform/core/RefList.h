// Lists of references: whether one names an object (a destroyed one is named by none).
#pragma once

#include <algorithm>
#include <vector>

#include "platform/core/Ref.h"

namespace tf {

template <class T>
bool Contains(const std::vector<Ref<T>>& list, const T* item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

} // namespace tf
