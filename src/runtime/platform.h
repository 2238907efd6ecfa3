// The Windows functions and types the plug-in uses, and nothing else of Windows.
//
// On Windows this is <windows.h>. Elsewhere the same names are declared here and defined by
// whoever hosts the plug-in (the emulated script host), so every file of the plug-in compiles
// unchanged on both.
#pragma once

#if defined(_WIN32)

// the C++ library may have asked for these already
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#else

#include <cstdint>

using BOOL = int;
using DWORD = std::uint32_t;  // 32 bits, as on 64-bit Windows
using SHORT = short;
using LPVOID = void*;
struct HINSTANCE__;
using HMODULE = HINSTANCE__*;

#define WINAPI
#define TRUE 1
#define DLL_PROCESS_ATTACH 1

extern "C" {
// Bit 15 set while the key is held; bit 0 set if it was pressed since the previous query.
// The plug-in reads bit 15 only.
SHORT GetAsyncKeyState(int vKey);
// Milliseconds since the system started, wrapping every 2^32 ms (about 49.7 days).
// Only differences between two readings mean anything.
DWORD GetTickCount();
}

inline constexpr int VK_BACK = 0x08;
inline constexpr int VK_END = 0x23;
inline constexpr int VK_NUMPAD0 = 0x60;
inline constexpr int VK_NUMPAD2 = 0x62;
inline constexpr int VK_NUMPAD4 = 0x64;
inline constexpr int VK_NUMPAD5 = 0x65;
inline constexpr int VK_NUMPAD6 = 0x66;
inline constexpr int VK_NUMPAD8 = 0x68;

#endif
