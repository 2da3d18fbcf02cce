# JUCE 7.0.5 as Debian ships it: modules under /usr/share/juce, built against
# the system's zlib, libpng and libjpeg.
find_package(JUCE 7.0.5 EXACT CONFIG REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(Threads REQUIRED)

# Settings shared by every target that compiles or includes JUCE code. They
# must be identical everywhere, since the engine includes juce_core's headers
# while the juce_core objects it links come from another target.
add_library(clattermere_juce_settings INTERFACE)
target_compile_definitions(clattermere_juce_settings INTERFACE
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_USE_CURL=0
    JUCE_WEB_BROWSER=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_SILENCE_XCODE_15_LINKER_WARNING=1)
target_link_libraries(clattermere_juce_settings INTERFACE
    ZLIB::ZLIB PNG::PNG JPEG::JPEG Threads::Threads ${CMAKE_DL_LIBS})

# juce_core's objects for the engine's tests and benchmarks. When the
# application is built they come from its shared code target, so juce_core is
# compiled once per build; clattermere_link_juce_core() (called once every
# target exists) decides where they come from.
add_library(clattermere_juce_core INTERFACE)
target_compile_definitions(clattermere_juce_core INTERFACE JUCE_STANDALONE_APPLICATION=1)
target_link_libraries(clattermere_juce_core INTERFACE rt)
get_target_property(_juce_modules_dir juce::juce_core INTERFACE_JUCE_MODULE_PATH)

# What the engine needs to include juce_core's headers without linking any
# JUCE objects itself.
add_library(clattermere_juce_core_headers INTERFACE)
target_include_directories(clattermere_juce_core_headers SYSTEM INTERFACE "${_juce_modules_dir}")
target_compile_definitions(clattermere_juce_core_headers INTERFACE
    JUCE_MODULE_AVAILABLE_juce_core=1
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1)
target_link_libraries(clattermere_juce_core_headers INTERFACE clattermere_juce_settings)

# Warnings for the project's own code. JUCE's headers warn under GCC 12, so
# targets that compile JUCE module sources get no -Werror.
add_library(clattermere_warnings INTERFACE)
target_compile_options(clattermere_warnings INTERFACE -Wall -Wextra -Wno-unused-parameter)

# JUCE's module units: the one or few .cpp files at the top of each module
# folder that compile the whole module.
file(GLOB CLATTERMERE_JUCE_MODULE_UNITS "${_juce_modules_dir}/*/*.cpp" "${_juce_modules_dir}/*/*.c")

# For a target that compiles JUCE's modules: the module units take no
# precompiled header (each sets its own macros before including its module)
# and, under AddressSanitizer and UndefinedBehaviorSanitizer, no
# instrumentation. Those two accept uninstrumented libraries and still check
# every JUCE call our code makes; ThreadSanitizer does not, so under it JUCE
# is instrumented like everything else.
function(clattermere_compile_juce_modules target)
    set_source_files_properties(${CLATTERMERE_JUCE_MODULE_UNITS}
        TARGET_DIRECTORY ${target}
        PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    if(CLATTERMERE_SANITIZE AND NOT CLATTERMERE_SANITIZE MATCHES "thread")
        set_source_files_properties(${CLATTERMERE_JUCE_MODULE_UNITS}
            TARGET_DIRECTORY ${target}
            PROPERTIES COMPILE_OPTIONS -fno-sanitize=all)
    endif()
endfunction()

# The header every unit that uses JUCE's audio or interface modules starts
# with, precompiled once per target.
set(CLATTERMERE_JUCE_PRECOMPILED_HEADERS <juce_audio_utils/juce_audio_utils.h>)

function(clattermere_link_juce_core)
    if(TARGET Clattermere)
        target_link_libraries(clattermere_juce_core INTERFACE
            clattermere_juce_core_headers $<LINK_ONLY:Clattermere>)
    else()
        add_library(clattermere_juce_core_only STATIC)
        target_link_libraries(clattermere_juce_core_only
            PRIVATE juce::juce_core
            PUBLIC clattermere_juce_core_headers)
        clattermere_compile_juce_modules(clattermere_juce_core_only)
        target_link_libraries(clattermere_juce_core INTERFACE clattermere_juce_core_only)
    endif()
endfunction()
