/*
 * Tests builtInLooks, which builds six preset edits on every call, in a fixed order with fixed
 * keys. Each look leaves the crop at the identity and is made of basic settings plus named layers.
 * Look names and layer names come from the language that is current when the list is built, and
 * each build creates new layer ids.
 */
#include "model/looks.h"

#include <gtest/gtest.h>

using namespace brelo;

namespace {

TEST(Looks, SixInOrderWithEnglishNames)
{
    setCurrentLanguage(Language::en);
    const auto looks = builtInLooks();
    std::vector<std::string> keys, names;
    for (const auto& l : looks) {
        keys.push_back(l.key);
        names.push_back(l.name);
        // No look changes the crop.
        EXPECT_EQ(l.state.crop, CropTransform{});
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"warmFilm", "japaneseFresh", "tealOrange", "contrastBW", "fadedVintage",
                                              "moodyNight"}));
    EXPECT_EQ(names, (std::vector<std::string>{"Warm Film", "Airy Japanese", "Teal & Orange", "Contrasty Mono",
                                               "Faded Vintage", "City Night"}));
}

TEST(Looks, WarmFilmValues)
{
    setCurrentLanguage(Language::en);
    // Index 0 is Warm Film, given the order checked above.
    const EditState s = builtInLooks()[0].state;
    BasicSettings expected;
    expected.temperature = 18;
    expected.contrast = 12;
    expected.highlights = -25;
    expected.shadows = 15;
    expected.blacks = 10;
    expected.vibrance = 10;
    expected.grain = 22;
    expected.vignette = 15;
    // For this comparison to pass, every basic setting not listed must stay at its default.
    EXPECT_EQ(*s.basic, expected);
    ASSERT_EQ(s.layers.size(), 2u);
    EXPECT_EQ(s.layers[0]->name, "Faded Blacks");
    EXPECT_EQ(s.layers[0]->params.curves.rgb, (std::vector<CurvePoint>{{0, 0.06}, {0.25, 0.24}, {0.75, 0.8}, {1, 0.96}}));
    EXPECT_EQ(s.layers[1]->name, "Color Grading");
    EXPECT_EQ(s.layers[1]->params.colorGrading.highlights, (GradeWheel{40, 22, 0}));
}

TEST(Looks, FadedVintageFilterColourAndDensity)
{
    const EditState s = builtInLooks()[4].state;
    const auto& filter = s.layers[1]->params.photoFilter;
    // The filter colour is given in 0..255 units and divided by 255.
    EXPECT_EQ(filter.color, (RGBColor{172.0 / 255, 122.0 / 255, 51.0 / 255}));
    EXPECT_EQ(filter.density, 20);
    EXPECT_EQ(s.layers[0]->params.curves.blue, (std::vector<CurvePoint>{{0, 0.1}, {1, 0.88}}));
}

TEST(Looks, EachBuildHasNewIdsAndKeepsTheLanguageItWasBuiltIn)
{
    setCurrentLanguage(Language::zh);
    const auto chinese = builtInLooks();
    setCurrentLanguage(Language::en);
    const auto english = builtInLooks();
    EXPECT_EQ(chinese[5].state.layers[0]->name, "夜色");
    EXPECT_EQ(chinese[5].name, "城市夜色");
    // Each build makes new layer ids, so the same look differs between builds.
    EXPECT_NE(chinese[5].state.layers[0]->id, english[5].state.layers[0]->id);
    // The names and ids differ between the two builds, so the states are not deeply equal.
    EXPECT_FALSE(deepEqual(chinese[2].state, english[2].state));
}

} // namespace
