/*
 * Checks two text helpers: one accepts a stored file extension or answers with a fallback, the
 * other joins folder, stem, id and extension into a path.
 */
#include "models/resources/VxResourcePaths.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace {

struct ExtensionCase {
    const char* stored;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ExtensionCase; otherwise failures show raw bytes.
void PrintTo(const ExtensionCase& c, std::ostream* os)
{
    *os << '"' << c.stored << '"';
}

class ResourceExtension : public testing::TestWithParam<ExtensionCase> {};

TEST_P(ResourceExtension, KeepsShortAlphanumericTextsOnly)
{
    EXPECT_EQ(resourceExtension(GetParam().stored, "png"), GetParam().expected);
}

// Eight characters pass and nine give the fallback "png"; letter case is kept. Separators, dots,
// spaces, newlines and non-ASCII bytes reject the whole text instead of being stripped.
INSTANTIATE_TEST_SUITE_P(Rows, ResourceExtension,
                         testing::Values(ExtensionCase{"jpg", "jpg"}, ExtensionCase{"PNG", "PNG"},
                                         ExtensionCase{"mp3", "mp3"}, ExtensionCase{"abcdefgh", "abcdefgh"},
                                         ExtensionCase{"abcdefghi", "png"}, ExtensionCase{"", "png"},
                                         ExtensionCase{"png/../../x", "png"}, ExtensionCase{"../etc", "png"},
                                         ExtensionCase{"p g", "png"}, ExtensionCase{".png", "png"},
                                         ExtensionCase{"png\n", "png"}, ExtensionCase{"j\xc3\xa9g", "png"},
                                         ExtensionCase{"a/b", "png"}, ExtensionCase{"a\\b", "png"}),
                         [](const testing::TestParamInfo<ExtensionCase>& info) {
                             return testsupport::caseName(info.index, info.param.stored);
                         });

TEST(ResourcePath, ConcatenatesFolderStemIdAndExtension)
{
    EXPECT_EQ(resourcePath("data/images/", "VxModelSprite_ID", 57, "jpg"), "data/images/VxModelSprite_ID57.jpg");
    // The id is the largest 32-bit unsigned value; signed formatting would print -1.
    EXPECT_EQ(resourcePath("x/", "atlas_ID", 4294967295u, "plist"), "x/atlas_ID4294967295.plist");
}

} // namespace
