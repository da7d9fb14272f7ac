// The transition balance: the sum of two fen amounts shown in yuan, exactly.
#include <gtest/gtest.h>

#include "core/FenText.h"

namespace {

TEST(FenSumText, AddsTwoFenAmountsExactly) {
    struct Case {
        kit::OptJson first;
        kit::OptJson second;
        const char* yuan;
    };
    const Case cases[] = {
        {kit::Json(100), kit::Json(250), "3.50"},
        {kit::Json(0), kit::Json(0), "0.00"},
        {kit::Json("1500"), kit::Json(250), "17.50"},
        {kit::Json(-250), kit::Json(100), "-1.50"},
        {kit::OptJson(), kit::Json(250), "2.50"},        // a missing one reads 0
        {kit::Json(nullptr), kit::Json("abc"), "0.00"},  // so do a null and no number
        {kit::Json(13107201), kit::Json(13107201), "262144.02"},
        {kit::Json("12.5"), kit::Json("12.5"), "0.26"},  // each fraction of a fen rounded first
        {kit::Json("9223372036854775807"), kit::Json(1), "92233720368547758.07"},  // held
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::fenSumText(c.first, c.second), c.yuan)
            << kit::describe(c.first) << " + " << kit::describe(c.second);
}

}  // namespace
