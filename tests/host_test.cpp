// The emulated host checks how the plug-in's library entry registers its script.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "host/host.h"
#include "play.h"
#include "runtime/script_host.h"

namespace {

void idleScript() {
    for (;;)
        scriptWait(0);
}

int registersItsModule(HINSTANCE__* module, std::uint32_t reason, void*) {
    if (reason == DLL_PROCESS_ATTACH) scriptRegister(module, idleScript);
    return TRUE;
}
int registersAnotherModule(HINSTANCE__*, std::uint32_t reason, void*) {
    if (reason == DLL_PROCESS_ATTACH) scriptRegister(nullptr, idleScript);
    return TRUE;
}
int registersNothing(HINSTANCE__*, std::uint32_t, void*) {
    return TRUE;
}
void nothingToReset() {}

struct EntryCase {
    const char* name;
    int (*entry)(HINSTANCE__*, std::uint32_t, void*);
    const char* fault;  // empty: none
};

class LibraryEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(LibraryEntry, MustRegisterAScriptWithItsOwnModuleHandle) {
    emu::Host host(emu::Options{}, emu::Plugin{GetParam().entry, nothingToReset, {}});
    host.runUntil(100);
    if (std::string(GetParam().fault).empty()) {
        EXPECT_THAT(host.faults(), ::testing::IsEmpty());
    } else {
        EXPECT_THAT(host.faults(), ::testing::ElementsAre(GetParam().fault));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, LibraryEntry,
                         ::testing::Values(EntryCase{"ItsOwnHandle", registersItsModule, ""},
                                           EntryCase{
                                               "AnotherHandle", registersAnotherModule,
                                               "scriptRegister was given another module handle"},
                                           EntryCase{"NoScript", registersNothing,
                                                     "the library entry registered no script"}),
                         CaseName());

}  // namespace
