# The emulated script host on Windows: ScriptHookV.dll, which exports the host's five functions
# under their decorated names, and retinue-host.exe, which loads retinue.asi from its file.

retinue_write_host_def(${PROJECT_BINARY_DIR}/ScriptHookV.def MAPPED)

add_library(ScriptHookV MODULE emulator/script_host_dll.cpp ${PROJECT_BINARY_DIR}/ScriptHookV.def)
set_target_properties(ScriptHookV PROPERTIES PREFIX "")
target_include_directories(ScriptHookV PRIVATE emulator src)
target_link_libraries(ScriptHookV PRIVATE retinue_warnings)

add_executable(retinue-host emulator/main.cpp)
target_link_libraries(retinue-host PRIVATE retinue_emulator retinue_warnings)
