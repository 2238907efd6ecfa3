// The ped model catalogue: its captions follow one rule from the model names, but for a few
// rows, and every model it offers is one the emulated game knows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "bodyguard/ped_models.h"
#include "game/world.h"

namespace {

bool startsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

bool digit(char c) {
    return c >= '0' && c <= '9';
}

// The caption a model name gives: its category prefix dropped, then a final "_NN" (but the "_p"
// after it kept), then upper case.
std::string captionOf(std::string_view name) {
    static constexpr std::string_view prefixes[] = {"a_c_",    "mp_f_", "mp_m_", "mp_g_m_",
                                                    "mp_s_m_", "csb_",  "cs_",   "ig_"};
    bool dropped = false;
    for (const std::string_view p : prefixes) {
        if (startsWith(name, p)) {
            name.remove_prefix(p.size());
            dropped = true;
            break;
        }
    }
    // X_Y_Z_ with X one of a, g, s, u; Y one of f, m; Z one of m, o, y
    if (!dropped && name.size() > 6 && std::string_view("agsu").find(name[0]) != name.npos &&
        std::string_view("fm").find(name[2]) != name.npos &&
        std::string_view("moy").find(name[4]) != name.npos && name[1] == '_' && name[3] == '_' &&
        name[5] == '_')
        name.remove_prefix(6);

    std::string rest(name);
    const std::size_t n = rest.size();
    if (n >= 5 && rest.ends_with("_p") && rest[n - 5] == '_' && digit(rest[n - 4]) &&
        digit(rest[n - 3]))
        rest.erase(n - 5, 3);
    else if (n >= 3 && rest[n - 3] == '_' && digit(rest[n - 2]) && digit(rest[n - 1]))
        rest.erase(n - 3);
    std::transform(rest.begin(), rest.end(), rest.begin(),
                   [](char c) { return static_cast<char>(std::toupper(c)); });
    return rest;
}

struct Exception {
    const char* name;
    const char* caption;
};

// The rows whose caption is chosen, not derived, with the model each must spawn, and the five
// rows without a model. The rule can't tell two of these apart, so each names its model.
const std::map<int, Exception> exceptions = {
    {0, {"player_zero", "MICHAEL"}},
    {1, {"player_one", "FRANKLIN"}},
    {2, {"player_two", "TREVOR"}},
    {11, {"a_c_chickenhawk", "HAWK"}},
    {16, {"a_c_killerwhale", "WHALE"}},
    {29, {"s_m_m_movalien_01", "ALIEN"}},
    {244, {"csb_grove_str_dlr", "DLR"}},
    {257, {"csb_ramp_gang", "GANG"}},
    {258, {"csb_ramp_hic", "HIC"}},
    {259, {"csb_ramp_hipster", "HIPSTER"}},
    {260, {"csb_ramp_marine", "MARINE"}},
    {261, {"csb_ramp_mex", "MEX"}},
    {476, {"ig_ramp_gang", "GANG"}},
    {477, {"ig_ramp_hic", "HIC"}},
    {478, {"ig_ramp_hipster", "HIPSTER"}},
    {479, {"ig_ramp_mex", "MEX"}},
    {516, {"", "NONE"}},
    {517, {"", "NONE"}},
    {518, {"", "NONE"}},
    {519, {"", "NONE"}},
    {520, {"", "NONE"}},
};

TEST(PedModels, TheRuleGivesTheCaptionOfEveryRowButTheExceptions) {
    int checked = 0;
    for (int row = 0; row < pedModelCount; ++row) {
        if (exceptions.count(row) != 0) continue;
        const PedModel& model = pedModelCatalogue[row];
        EXPECT_EQ(model.caption, captionOf(model.modelName))
            << "row " << row << " " << model.modelName;
        ++checked;
    }
    EXPECT_EQ(checked, 669);
}

TEST(PedModels, TheRuleKeepsWhatItShould) {
    EXPECT_EQ(captionOf("a_f_m_beach_01"), "BEACH");
    EXPECT_EQ(captionOf("g_m_m_chemwork_01_p"), "CHEMWORK_P");
    EXPECT_EQ(captionOf("cs_paper_p"), "PAPER_P");
    EXPECT_EQ(captionOf("csb_car3guy1"), "CAR3GUY1");
    EXPECT_EQ(captionOf("s_f_m_shop_high"), "SHOP_HIGH");
    EXPECT_EQ(captionOf("hc_driver"), "HC_DRIVER");
    EXPECT_EQ(captionOf("mp_headtargets"), "MP_HEADTARGETS");
}

TEST(PedModels, TheExceptionsReadAsChosenAndSpawnTheirModels) {
    for (const auto& [row, exception] : exceptions) {
        EXPECT_STREQ(pedModelCatalogue[row].caption, exception.caption) << "row " << row;
        EXPECT_STREQ(pedModelCatalogue[row].modelName, exception.name) << "row " << row;
    }
}

TEST(PedModels, EveryModelOfferedIsKnownToTheEmulatedGameAndNoOther) {
    std::set<std::string> offered;
    for (const PedModel& model : pedModelCatalogue)
        if (model.modelName[0] != '\0') offered.insert(model.modelName);
    EXPECT_EQ(offered.size(), 685u) << "model names are unique";

    const std::set<std::string> known(emu::knownModelNames().begin(), emu::knownModelNames().end());
    EXPECT_EQ(offered, known);

    // and their hashes don't collide, so a model is found by its hash alone
    std::set<std::uint32_t> hashes;
    for (const std::string& name : known)
        hashes.insert(emu::hashKey(name));
    EXPECT_EQ(hashes.size(), known.size());
}

}  // namespace
