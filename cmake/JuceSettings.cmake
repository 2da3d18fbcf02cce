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

# Just juce_core, compiled once, for the engine's tests and benchmarks (the
# application gets juce_core from its own shared code target instead).
add_library(clattermere_juce_core STATIC)
target_link_libraries(clattermere_juce_core
    PRIVATE juce::juce_core
    PUBLIC clattermere_juce_settings)
get_target_property(_juce_modules_dir juce::juce_core INTERFACE_JUCE_MODULE_PATH)
target_include_directories(clattermere_juce_core SYSTEM PUBLIC "${_juce_modules_dir}")
target_compile_definitions(clattermere_juce_core PUBLIC
    JUCE_MODULE_AVAILABLE_juce_core=1
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
    JUCE_STANDALONE_APPLICATION=1)
target_link_libraries(clattermere_juce_core PUBLIC rt)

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
