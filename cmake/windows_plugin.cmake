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

# The version resource, from the project's one version number and from LICENSE: its first line
# names the licence, and its copyright line says whose it is.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE licence_lines)
list(GET licence_lines 0 licence_name)
list(FILTER licence_lines INCLUDE REGEX "^Copyright ")
if(NOT licence_name OR NOT licence_lines)
  message(FATAL_ERROR "LICENSE: expected the licence's name on its first line and a Copyright line")
endif()
list(GET licence_lines 0 licence_copyright)
set(RETINUE_RC_PRODUCT retinue)
set(RETINUE_RC_DESCRIPTION "A keyboard menu for spawning and managing bodyguards")
set(RETINUE_RC_LICENCE "${licence_copyright}. ${licence_name}")
set(version_parts ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR} ${PROJECT_VERSION_PATCH}
                  ${PROJECT_VERSION_TWEAK} 0 0 0 0)
list(SUBLIST version_parts 0 4 version_parts)
list(JOIN version_parts "," RETINUE_RC_VERSION)
configure_file(${PROJECT_SOURCE_DIR}/src/runtime/retinue.rc.in ${PROJECT_BINARY_DIR}/retinue.rc
               @ONLY)
enable_language(RC)
target_sources(retinue_plugin PRIVATE ${PROJECT_BINARY_DIR}/retinue.rc)

if(MINGW)
  # the script host needs no exports of the plug-in; without this ld would export every symbol
  target_link_options(retinue_plugin PRIVATE -Wl,--exclude-all-symbols)
endif()
