// The shipped content, loaded once per test program.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "config/ContentLoader.h"
#include "config/GameContent.h"

namespace tenfold::testing {

inline const GameContent& Shipped()
{
    static const GameContent content = [] {
        GameContent c;
        std::vector<ContentError> errors;
        EXPECT_TRUE(ContentLoader::Load(ContentLoader::DefaultDir(), c, errors));
        return c;
    }();
    return content;
}

} // namespace tenfold::testing
