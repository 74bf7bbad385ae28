#pragma once

#include <algorithm>

namespace EList {

template<typename List, typename Test>
bool containesWhere(const List &list, Test test)
{
    return std::any_of(list.begin(), list.end(), test);
}

// Removes only the first element that passes.
template<typename List, typename Test>
bool removeWhereFirst(List &list, Test test)
{
    auto it = std::find_if(list.begin(), list.end(), test);
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}

} // namespace EList
