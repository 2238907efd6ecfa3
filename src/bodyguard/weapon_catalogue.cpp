// The ten weapon categories and their 56 weapons: a caption and how its hash is had, a row a
// line. Each category's menu items and weapons are made from its rows at compile time.
#include <iterator>

#include "bodyguard/weapons.h"
#include "runtime/script_state.h"

namespace {

// One source row for both tables of a category. Keeping the caption beside its weapon means that
// inserting, removing or moving a row shifts both together, so a line can't show one weapon and
// give another.
struct WeaponRow {
    const char* caption;  // shown and stored as written
    WeaponRef weapon;
};

// The null key is what makes giveWeapon pass this hash on unchanged.
constexpr WeaponRef fixed(std::uint32_t hash) {
    return {hash, nullptr};
}
// The 0 is only a filler: giveWeapon tests the key first and never reads the hash when a key is
// set.
constexpr WeaponRef hashed(const char* key) {
    return {0, key};
}

// clang-format off
constexpr WeaponRow meleeRows[] = {
    {"KNIFE",                  fixed(0x99B507EA)},
    {"NIGHTSTICK",             fixed(0x678B81B1)},
    {"HAMMER",                 fixed(0x4E875F73)},
    {"BAT",                    fixed(0x958A4A8F)},
    {"GOLFCLUB",               fixed(0x440E4788)},
    {"CROWBAR",                fixed(0x84BD7BFD)},
    {"ANTIQUE CAVALRY DAGGER", fixed(0x92A27487)},
    {"HATCHET",                hashed("weapon_hatchet")},
    {"BROKEN BOTTLE",          fixed(0xF9E6AA4B)},
};
constexpr WeaponRow thrownRows[] = {
    {"STICKY BOMB",            fixed(0x2C3731D9)},
    {"GRENADE",                fixed(0x93E220BD)},
    {"TEAR GAS",               fixed(0xFDBC8A50)},
    {"MOLOTOV",                fixed(0x24B17070)},
    {"PROXIMITY MINE",         fixed(0xAB564B93)},
    {"SNOWBALL",               fixed(0x0787F0BB)},
};
constexpr WeaponRow pistolRows[] = {
    {"PISTOL",                 fixed(0x1B06D571)},
    {"COMBAT PISTOL",          fixed(0x5EF9FEC4)},
    {"AP PISTOL",              fixed(0x22D8FE39)},
    {"STUN GUN",               fixed(0x3656C8C1)},
    {"PISTOL .50",             fixed(0x99AEEB3B)},
    {"SNS PISTOL",             fixed(0xBFD21232)},
    {"HEAVY PISTOL",           fixed(0xD205520E)},
    {"VINTAGE PISTOL",         fixed(0x083839C4)},
    {"FLARE GUN",              fixed(0x47757124)},
};
constexpr WeaponRow smgRows[] = {
    {"MICRO SMG",              fixed(0x13532244)},
    {"SMG",                    fixed(0x2BE6766B)},
    {"ASSAULT SMG",            fixed(0xEFE7E2DF)},
    {"GUSENBERG SWEEPER",      fixed(0x61012683)},
};
constexpr WeaponRow shotgunRows[] = {
    {"PUMP SHOTGUN",           fixed(0x1D073A89)},
    {"SAWNED-OFF SHOTGUN",     fixed(0x7846A318)},
    {"ASSAULT SHOTGUN",        fixed(0xE284C527)},
    {"BULLPUP SHOTGUN",        fixed(0x9D61E50F)},
    {"MUSKET",                 fixed(0xA89CB99E)},
    {"HEAVY SHOTGUN",          fixed(0x3AABBBAA)},
};
constexpr WeaponRow assaultRifleRows[] = {
    {"ASSAULT RIFLE",          fixed(0xBFEFFF6D)},
    {"CARBINE RIFLE",          fixed(0x83BF0278)},
    {"ADVANCED RIFLE",         fixed(0xAF113F99)},
    {"SPECIAL CARBINE",        fixed(0xC0A3098D)},
    {"BULLPUP RIFLE",          fixed(0x7F229F94)},
};
constexpr WeaponRow sniperRifleRows[] = {
    {"SNIPER RIFLE",           fixed(0x05FC3C11)},
    {"HEAVY SNIPER",           fixed(0x0C472FE2)},
    {"MARKSMAN RIFLE",         fixed(0xC734385A)},
};
constexpr WeaponRow machineGunRows[] = {
    {"MG",                     fixed(0x9D07F764)},
    {"COMBAT MG",              fixed(0x7FD62962)},
};
constexpr WeaponRow heavyRows[] = {
    {"RPG",                    fixed(0xB1CA77B1)},
    {"GRENADE LAUNCHER",       fixed(0xA284510B)},
    {"MINIGUN",                fixed(0x42BF8A85)},
    {"FIREWORK LAUNCHER",      fixed(0x7F7497E5)},
    {"RAIL GUN",               hashed("weapon_railgun")},
    {"HOMING LAUNCHER",        fixed(0x63AB0442)},
};
constexpr WeaponRow miscRows[] = {
    {"FIRE EXTINGUISHER",      fixed(0x060EC506)},
    {"JERRY CAN",              fixed(0x34A67B97)},
    {"DIGISCANNER",            fixed(0xFDBADCED)},
    {"BRIEFCASE",              fixed(0x88C78EB7)},
    {"BALL",                   fixed(0x23C9F95C)},
    {"BZ GAS",                 fixed(0xA0973D5E)},
};
// clang-format on

static_assert(std::size(meleeRows) + std::size(thrownRows) + std::size(pistolRows) +
                  std::size(smgRows) + std::size(shotgunRows) + std::size(assaultRifleRows) +
                  std::size(sniperRifleRows) + std::size(machineGunRows) + std::size(heavyRows) +
                  std::size(miscRows) ==
              weaponCount);

// The two parallel tables of one category, as the list menu and the select action read them.
template <std::size_t N>
struct CategoryTables {
    MenuItem items[N];
    WeaponRef weapons[N];
};

// One constant per row array, with static storage, so the catalogue can keep pointers into its
// tables for the whole run. The size comes from the array itself: pistolRows gives nine items and
// nine weapons.
template <auto& rows>
inline constexpr auto tablesOf = [] {
    CategoryTables<std::size(rows)> t{};
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        // The item carries just its caption; what a selection does comes from the select action of
        // the whole category.
        t.items[i] = MenuItem{rows[i].caption, nullptr, nullptr};
        t.weapons[i] = rows[i].weapon;
    }
    return t;
}();

// The select action of the category of `rows`.
template <auto& rows>
void giveRowWeapon(std::int32_t line) {
    giveWeapon(tablesOf<rows>.weapons[line]);
}

// The category of `rows` under the title of the weapons menu's line index + 1.
template <auto& rows>
constexpr WeaponCategory category(std::size_t index, std::int32_t* line) {
    constexpr auto& t = tablesOf<rows>;
    constexpr auto count = static_cast<std::int32_t>(std::size(rows));
    // The count, both tables and the select action all derive from the same rows, so they agree on
    // what each line means. Only the title index and the remembered line are supplied by the
    // caller.
    return {{weaponCategoryTitles[index], t.items, nullptr, count, line, giveRowWeapon<rows>},
            t.weapons};
}

}  // namespace

constinit const WeaponCategory weaponCatalogue[weaponCategoryCount] = {
    category<meleeRows>(0, &scriptState.meleeWeaponsMenuIndex),
    category<thrownRows>(1, &scriptState.thrownWeaponsMenuIndex),
    category<pistolRows>(2, &scriptState.pistolsMenuIndex),
    category<smgRows>(3, &scriptState.smgMenuIndex),
    category<shotgunRows>(4, &scriptState.shotgunsMenuIndex),
    category<assaultRifleRows>(5, &scriptState.assaultRiflesMenuIndex),
    category<sniperRifleRows>(6, &scriptState.sniperRiflesMenuIndex),
    category<machineGunRows>(7, &scriptState.lightMachineGunsMenuIndex),
    category<heavyRows>(8, &scriptState.heavyWeaponsMenuIndex),
    category<miscRows>(9, &scriptState.miscWeaponsMenuIndex),
};
