// The record of what a disc was made from: read back as written, and any
// damage refused (it comes from the disc folder, which may be anyone's).
#include <gtest/gtest.h>

#include "discmaker/disc_sources.h"

using namespace discmaker;

TEST(DiscSources, SurviveOddNamesAndRefuseDamage) {
    DiscSources s;
    s.folder = "/home/a b/写真\\x";
    s.label = "Summer 2024";
    s.identity = "Summer 2024-0123456789ABCDEF";
    s.fit = vkd::FitMode::Crop;
    s.pictures = {{" lead.jpg", {10, -5, 0xFFFFFFFFFFFFFFFFull}}, {"line\nbreak.png", {1, 2, 3}}};
    const std::string text = SerializeSources(s);
    DiscSources back;
    ASSERT_TRUE(ParseSources(text, &back));
    EXPECT_EQ(back.folder, s.folder);
    EXPECT_EQ(back.label, s.label);
    EXPECT_EQ(back.fit, s.fit);
    ASSERT_EQ(back.pictures.size(), 2u);
    EXPECT_EQ(back.pictures[0].photo, s.pictures[0].photo);
    EXPECT_EQ(back.pictures[1].photo, s.pictures[1].photo);
    EXPECT_EQ(back.pictures[0].fingerprint, s.pictures[0].fingerprint);
    // Every cut is refused, as are numbers out of order and a bad escape.
    for (size_t cut = 0; cut + 1 < text.size(); ++cut)
        EXPECT_FALSE(ParseSources(text.substr(0, cut), &back)) << cut;
    std::string swapped = text;
    swapped.replace(swapped.find("picture 2"), 9, "picture 3");
    EXPECT_FALSE(ParseSources(swapped, &back));
    std::string escape = text;
    escape.replace(escape.find("\\040lead"), 4, "\\09x");
    EXPECT_FALSE(ParseSources(escape, &back));
}
