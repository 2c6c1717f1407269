/*
 * Checks the label's flag operations and whether the objects in its layout call for merging.
 */
#include "objects/label_data.h"
#include "objects/text_object.h"

#include <gtest/gtest.h>

TEST(LabelData, Flags)
{
    Tlabeldata l;
    EXPECT_FALSE(l.CHECKFLAG(0));
    // One shared bit is enough: 1 and 3 meet, 4 and 3 do not.
    const struct { uint32_t flags, test; bool set; } checks[] = {{1, 3, true}, {2, 3, true}, {4, 3, false}, {0, 0, false}};
    for (const auto &c : checks) {
        l.FLAGS = c.flags;
        EXPECT_EQ(l.CHECKFLAG(c.test), c.set);
    }
    // 13 is 8 + 4 + 1; clearing 1 leaves 12, and setting 2 gives 14.
    l.FLAGS = 13;
    l.SETFLAG(1, false);
    EXPECT_EQ(l.FLAGS, 12u);
    l.SETFLAG(2, true);
    EXPECT_EQ(l.FLAGS, 14u);
}

TEST(LabelData, MergesWhenATextNamesAField)
{
    Tlabeldata l;
    EXPECT_FALSE(l.MERGES());
    TTextCtrlObject field(nullptr), plain(nullptr);
    field.IsField = true;
    l.LAYOUT = {&field, &plain}; // the field lies behind another object
    EXPECT_TRUE(l.MERGES());
    field.IsField = false;
    EXPECT_FALSE(l.MERGES());
    // The two objects are destroyed before l, which was declared first, so the list lets go of
    // their addresses here.
    l.LAYOUT.clear();
}
