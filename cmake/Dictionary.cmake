# The embedded pronouncing dictionary: the CMU Pronouncing Dictionary, taken
# from the npm package cmu-pronouncing-dictionary (installed by
# scripts/setup.sh), written back into its cmudict.dict text form, gzipped and
# embedded as ClattermereWords::cmudict_dict_gz. Its licence travels with the
# application in resources/licences/cmudict.txt.

set(CLATTERMERE_CMUDICT_PACKAGE "${CMAKE_SOURCE_DIR}/node_modules/cmu-pronouncing-dictionary")
set(_cmudict_source "${CLATTERMERE_CMUDICT_PACKAGE}/index.js")
set(_cmudict_script "${CMAKE_SOURCE_DIR}/scripts/writeCmudict.mjs")

if(NOT EXISTS "${_cmudict_source}")
    message(FATAL_ERROR
        "The pronouncing dictionary package is missing: no ${_cmudict_source}.\n"
        "Run scripts/setup.sh (or 'npm ci' in ${CMAKE_SOURCE_DIR}) to install "
        "cmu-pronouncing-dictionary from package.json, then configure again.")
endif()

find_program(CLATTERMERE_NODE NAMES node nodejs)
find_program(CLATTERMERE_GZIP gzip)
if(NOT CLATTERMERE_NODE OR NOT CLATTERMERE_GZIP)
    message(FATAL_ERROR "Building the pronouncing dictionary needs node and gzip; run scripts/setup.sh.")
endif()

set(_cmudict_dir "${CMAKE_BINARY_DIR}/dictionary")
set(_cmudict_text "${_cmudict_dir}/cmudict.dict")
set(_cmudict_gz "${_cmudict_dir}/cmudict.dict.gz")

# juce_add_binary_data needs its file at configure time, so the file is made
# here, and again whenever the package or the script is newer than it.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_cmudict_source}" "${_cmudict_script}")

if(NOT EXISTS "${_cmudict_gz}"
   OR "${_cmudict_source}" IS_NEWER_THAN "${_cmudict_gz}"
   OR "${_cmudict_script}" IS_NEWER_THAN "${_cmudict_gz}")
    file(MAKE_DIRECTORY "${_cmudict_dir}")
    execute_process(
        COMMAND "${CLATTERMERE_NODE}" "${_cmudict_script}" "${_cmudict_source}" "${_cmudict_text}"
        RESULT_VARIABLE _cmudict_result
        ERROR_VARIABLE _cmudict_error)
    if(NOT _cmudict_result EQUAL 0)
        message(FATAL_ERROR "Could not write ${_cmudict_text}: ${_cmudict_error}")
    endif()
    # -n keeps the name and time out of the stream, so the same text always
    # gives the same bytes.
    execute_process(
        COMMAND "${CLATTERMERE_GZIP}" -9 -n -f "${_cmudict_text}"
        RESULT_VARIABLE _cmudict_result
        ERROR_VARIABLE _cmudict_error)
    if(NOT _cmudict_result EQUAL 0)
        message(FATAL_ERROR "Could not compress ${_cmudict_text}: ${_cmudict_error}")
    endif()
    message(STATUS "Pronouncing dictionary: ${_cmudict_gz}")
endif()

juce_add_binary_data(ClattermereWords
    HEADER_NAME ClattermereWords.h
    NAMESPACE ClattermereWords
    SOURCES "${_cmudict_gz}")

# JUCE's rule depends on the list of files only; make it follow the file too.
add_custom_command(
    OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/juce_binarydata_ClattermereWords/JuceLibraryCode/BinaryData1.cpp"
    APPEND DEPENDS "${_cmudict_gz}")
