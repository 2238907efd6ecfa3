// Native calls through the script host, and every native the plug-in calls.
//
// A native is declared once below with its hash and signature; calling it encodes each argument
// into its 64-bit slot, pushes the slots in order and reads the result straight from the host's
// storage. The arguments are converted to the declared types before the call operator starts,
// so nothing is evaluated between nativeInit and nativeCall and two calls never interleave.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "runtime/handles.h"
#include "runtime/script_host.h"

struct Vector3 {
    float x;
    float y;
    float z;
};

namespace native_detail {

// int, handle, hash and bool: the 32-bit value zero-extended, so -1 goes as 0x00000000FFFFFFFF.
constexpr std::uint64_t slot(std::int32_t v) {
    return static_cast<std::uint32_t>(v);
}
constexpr std::uint64_t slot(std::uint32_t v) {
    return v;
}
constexpr std::uint64_t slot(bool v) {
    return v ? 1 : 0;
}
// float: the IEEE-754 bit pattern in the low half, copied out as std::bit_cast would, which not
// every standard library has.
inline std::uint64_t slot(float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}
// texts and out-arguments: the address in full.
inline std::uint64_t slot(const char* v) {
    return reinterpret_cast<std::uintptr_t>(v);
}
inline std::uint64_t slot(std::int32_t* v) {
    return reinterpret_cast<std::uintptr_t>(v);
}

template <typename R>
R read(const std::uint64_t* storage) {
    if constexpr (std::is_same_v<R, Vector3>) {
        // x, y and z sit in the low 4 bytes of three consecutive 8-byte slots
        Vector3 v{};
        std::memcpy(&v.x, &storage[0], sizeof v.x);
        std::memcpy(&v.y, &storage[1], sizeof v.y);
        std::memcpy(&v.z, &storage[2], sizeof v.z);
        return v;
    } else {
        static_assert(sizeof(R) == 4, "natives answer 32-bit values or a vector");
        R v{};
        std::memcpy(&v, storage, sizeof v);
        return v;
    }
}

}  // namespace native_detail

template <typename Signature>
struct Native;

template <typename R, typename... Args>
struct Native<R(Args...)> {
    std::uint64_t hash;

    R operator()(Args... args) const {
        nativeInit(hash);
        (nativePush64(native_detail::slot(args)), ...);
        if constexpr (std::is_void_v<R>) {
            nativeCall();
        } else {
            return native_detail::read<R>(nativeCall());
        }
    }
};

namespace natives {

// ---- screen and text
inline constexpr Native<void(std::int32_t*, std::int32_t*)> getScreenSize{0x888D57E407E63624};
inline constexpr Native<void(std::int32_t)> setTextFont{0x66E0276CC5F6B9DA};
inline constexpr Native<void(float, float)> setTextScale{0x07C837F9A01C34C9};
inline constexpr Native<void(std::int32_t, std::int32_t, std::int32_t, std::int32_t)> setTextColour{
    0xBE6B23FFA53FB442};
inline constexpr Native<void(std::int32_t)> setTextCentre{0xC02F4DBFB51D988B};
inline constexpr Native<void(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t)>
    setTextDropShadow{0x465C84BC39F1C351};
inline constexpr Native<void(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t)>
    setTextEdge{0x441603240D202FA6};
inline constexpr Native<void(const char*)> beginTextDraw{0x25FBB336DF1804CB};
inline constexpr Native<void(const char*)> addTextString{0x6C188BE134E074AA};
inline constexpr Native<void(float, float)> endTextDraw{0xCD015E5BB0D96A57};
inline constexpr Native<void(const char*)> beginTextLineCount{0x521FB041D93DD0E4};
inline constexpr Native<std::int32_t(float, float)> endTextLineCount{0x9040DFB09BE75706};
inline constexpr Native<float(float, std::int32_t)> getCharacterHeight{0xDB88A37483346780};
inline constexpr Native<void(float, float, float, float, std::int32_t, std::int32_t, std::int32_t,
                             std::int32_t)>
    drawRect{0x3A618A217E5154F0};

// ---- sound
inline constexpr Native<void(std::int32_t, const char*, const char*, std::int32_t)>
    playFrontendSound{0x67C540AA08E4A6F5};

// ---- player, models and peds (the two set-up natives of a new ped have no name of ours)
inline constexpr Native<Hash(const char*)> hashKey{0xD24D37CC275948CC};
inline constexpr Native<Ped()> playerPed{0xD80958FC74E988A6};
inline constexpr Native<Vector3(Ped, float, float, float)> offsetFromEntity{0x1899F328B0E12848};
inline constexpr Native<std::int32_t()> playerIndex{0x4F8644AF03D0E0D6};
inline constexpr Native<Group(std::int32_t)> playerGroupOf{0x0D127585F77030AF};
inline constexpr Native<std::int32_t(Hash)> modelExists{0x35B9E0803292B641};
inline constexpr Native<std::int32_t(Hash)> modelIsValid{0xC0296A2EDF545E92};
inline constexpr Native<void(Hash)> requestModel{0x963D27A58DF860AC};
inline constexpr Native<std::int32_t(Hash)> modelLoaded{0x98A4EB5D89A0C952};
inline constexpr Native<Ped(std::int32_t, Hash, float, float, float, float, std::int32_t,
                            std::int32_t)>
    createPed{0xD49F9B0955C367DE};
inline constexpr Native<void(Ped, Hash)> setRelationshipGroup{0xC80A74AC829DDD92};
inline constexpr Native<void(Ped, Group)> setGroupMember{0x9F3480FE65DB31B5};
inline constexpr Native<void(Ped, std::int32_t)> setNeverLeavesGroup{0x3DBFC55D5C9BB447};
inline constexpr Native<void(Ped, float, std::int32_t)> newPedSetupFloatInt{0x7BF835BB9E2698C8};
inline constexpr Native<void(Ped, std::int32_t)> newPedSetupInt{0x971D38760FBC02EF};
inline constexpr Native<void(Hash)> releaseModel{0xE532F5D78798DAAB};
inline constexpr Native<void(Ped*)> deletePed{0x9614299DCB53E54B};

// ---- group
inline constexpr Native<void(Group)> dismissGroup{0x8EB2F69076AF7053};
inline constexpr Native<void(Group, std::int32_t)> setGroupFormation{0xCE2F5FC3AF7E8C1E};

// ---- weapons
inline constexpr Native<void(Ped, bool)> removeAllWeapons{0xF25DF915FA38C5F3};
inline constexpr Native<void(Ped, Hash, std::int32_t, bool)> giveWeapon{0xB282DC6EBD803C75};

// ---- appearance
inline constexpr Native<void(Ped)> setDefaultVariation{0x45EEE61580806D63};
inline constexpr Native<void(Ped)> clearAllProps{0xCD8A7537A9B52F06};
inline constexpr Native<void(Ped)> setRandomProps{0xC44AA05345C992C6};
inline constexpr Native<void(Ped, std::int32_t)> setRandomVariation{0xC8A9481A01E63C28};

// ---- misc options
inline constexpr Native<void(Ped, bool)> setInvincible{0x3882114BDE571AD4};
inline constexpr Native<Blip(Ped)> addBlipForEntity{0x5CDE92C702A8FCE7};
inline constexpr Native<void(Blip, std::int32_t)> blipSetup{0x6F6F290102C02AB4};
inline constexpr Native<void(Blip*)> removeBlip{0x86A652570E5F25DD};

}  // namespace natives
