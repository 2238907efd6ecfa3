/*
 * Translates between weapon hashes and names over one constant table: a binary search finds the
 * name for a hash, a plain scan finds the hash for a name.
 */
#include "game/weapon_names.h"

#include <algorithm>
#include <iterator>

namespace emu {

namespace {

struct WeaponName {
    std::uint32_t hash;
    const char* name;
};

constexpr WeaponName weaponNames[] = {
#include "game/weapon_names.inc"
};
static_assert(std::size(weaponNames) == 56);
// The binary search in weaponNameOf needs ascending hashes, so an entry out of order stops the
// build instead of making lookups miss.
static_assert(std::is_sorted(std::begin(weaponNames), std::end(weaponNames),
                             [](const WeaponName& a, const WeaponName& b) {
                                 return a.hash < b.hash;
                             }));

}  // namespace

const char* weaponNameOf(std::uint32_t hash) {
    const auto at =
        std::lower_bound(std::begin(weaponNames), std::end(weaponNames), hash,
                         [](const WeaponName& w, std::uint32_t h) { return w.hash < h; });
    return at != std::end(weaponNames) && at->hash == hash ? at->name : nullptr;
}

std::optional<std::uint32_t> weaponNamed(std::string_view name) {
    for (const WeaponName& w : weaponNames)
        if (name == w.name) return w.hash;
    return std::nullopt;
}

}  // namespace emu
