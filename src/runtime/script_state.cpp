/*
 * Defines the plug-in's one state record, every field starting at zero.
 */
#include "runtime/script_state.h"

ScriptState scriptState{};
