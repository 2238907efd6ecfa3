# retinue.asi: the plug-in as the script host loads it, a 64-bit Windows DLL.
#
# It imports the host's five functions from ScriptHookV.dll by their MSVC-decorated names.
# src/runtime/retinue.def maps each local name onto its decorated one; the import library is
# made from it with dlltool (MinGW-w64) or lib.exe (MSVC).

set_target_properties(retinue_plugin PROPERTIES OUTPUT_NAME retinue PREFIX "" SUFFIX .asi)

set(RETINUE_DEF ${PROJECT_SOURCE_DIR}/src/runtime/retinue.def)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${RETINUE_DEF})

# Writes a .def of ScriptHookV.dll's exports from retinue.def: the decorated names alone, as
# lib.exe takes them, or with MAPPED as "decorated = local", as the emulated DLL exports them.
function(retinue_write_host_def path)
  cmake_parse_arguments(PARSE_ARGV 1 arg MAPPED "" "")
  file(STRINGS ${RETINUE_DEF} entries REGEX "^[ \t]*[^; \t].*==")
  set(lines "LIBRARY ScriptHookV.dll\nEXPORTS\n")
  foreach(entry IN LISTS entries)
    if(NOT entry MATCHES "^[ \t]*([A-Za-z0-9_]+)[ \t]*==[ \t]*([^ \t]+)[ \t]*$")
      message(FATAL_ERROR "retinue.def: cannot read '${entry}'")
    endif()
    if(arg_MAPPED)
      string(APPEND lines "    ${CMAKE_MATCH_2} = ${CMAKE_MATCH_1}\n")
    else()
      string(APPEND lines "    ${CMAKE_MATCH_2}\n")
    endif()
  endforeach()
  file(WRITE ${path} "${lines}")
endfunction()

set(RETINUE_IMPORT_LIB ${PROJECT_BINARY_DIR}/scripthookv-imports${CMAKE_STATIC_LIBRARY_SUFFIX})
if(MSVC)
  # MSVC's own decoration already yields the decorated names, so lib.exe gets them as they are
  retinue_write_host_def(${PROJECT_BINARY_DIR}/scripthookv-msvc.def)
  add_custom_command(
    OUTPUT ${RETINUE_IMPORT_LIB}
    COMMAND ${CMAKE_AR} /nologo /def:${PROJECT_BINARY_DIR}/scripthookv-msvc.def /machine:x64
            /out:${RETINUE_IMPORT_LIB}
    DEPENDS ${RETINUE_DEF}
    COMMENT "Import library of ScriptHookV.dll")
  # the static C runtime, as the vcruntime DLLs don't come with Windows
  set_target_properties(retinue_plugin PROPERTIES
    MSVC_RUNTIME_LIBRARY "MultiThreaded$<$<CONFIG:Debug>:Debug>")
else()
  add_custom_command(
    OUTPUT ${RETINUE_IMPORT_LIB}
    COMMAND ${CMAKE_DLLTOOL} --input-def ${RETINUE_DEF} --output-lib ${RETINUE_IMPORT_LIB}
    DEPENDS ${RETINUE_DEF}
    COMMENT "Import library of ScriptHookV.dll")
endif()
add_custom_target(retinue_imports DEPENDS ${RETINUE_IMPORT_LIB})
add_dependencies(retinue_plugin retinue_imports)
target_link_libraries(retinue_plugin PRIVATE ${RETINUE_IMPORT_LIB})

if(MINGW)
  # the script host needs no exports of the plug-in; without this ld would export every symbol
  target_link_options(retinue_plugin PRIVATE -Wl,--exclude-all-symbols)
endif()
