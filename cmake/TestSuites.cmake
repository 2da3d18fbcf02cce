# Run after a test executable is built (see clattermere_add_test_executable):
# lists its GoogleTest suites and writes a CTest file with one entry per
# suite, each running that suite's cases in one process.
#   -D EXECUTABLE=<test executable>  -D NAME=<entry name prefix>
#   -D OUTPUT=<CTest file to write>  -D LABELS=<labels, comma-separated>
#   -D SERIAL=<TRUE|FALSE>
#   -D WORKING_DIRECTORY=<folder the tests run in>
string(REPLACE "," ";" LABELS "${LABELS}")

execute_process(
    COMMAND "${EXECUTABLE}" --gtest_list_tests
    WORKING_DIRECTORY "${WORKING_DIRECTORY}"
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    RESULT_VARIABLE result
    TIMEOUT 120)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Could not list the tests of ${EXECUTABLE} (${result}):\n${errors}")
endif()

set(script "")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
    # A suite is a line that starts in the first column and ends its name
    # with a dot (a comment may follow, for typed suites).
    if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
        set(suite "${CMAKE_MATCH_1}")
        string(APPEND script
            "add_test([==[${NAME}/${suite}]==] [==[${EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==] --gtest_brief=1)\n"
            "set_tests_properties([==[${NAME}/${suite}]==] PROPERTIES LABELS [==[${LABELS}]==] RUN_SERIAL ${SERIAL} TIMEOUT 1200 WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==])\n")
    endif()
endforeach()

if(script STREQUAL "")
    message(FATAL_ERROR "${EXECUTABLE} lists no test suites:\n${listing}")
endif()
file(WRITE "${OUTPUT}" "${script}")
