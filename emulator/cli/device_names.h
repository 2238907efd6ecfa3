// The names Windows keeps for its devices. On the Windows host, NUL, CON, AUX, PRN, COM1 to COM9
// and LPT1 to LPT9 name a device in every folder, in any case and with any extension: a trace
// written to nul.jsonl would go nowhere, and a scenario read from aux.keys would be read from a
// serial port. That host refuses them, as inputs and as outputs.
#pragma once

#include <string>
#include <string_view>

namespace emu {

// The device `path` names on Windows, in capitals ("NUL" for "out/nul.jsonl" or "C:\\Com1.gz"),
// or "" for the name of a file. Its last part counts, up to its first dot or colon, spaces at
// its end left out, as Windows reads it.
std::string windowsDevice(std::string_view path);

// Why this host can't take `path` as a file: on the Windows host, the device it names; "" for
// a file, and on every other host.
std::string deviceRefusal(std::string_view path);

}  // namespace emu
