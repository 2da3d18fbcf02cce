# GoogleTest executables and how CTest runs them.
#
# By default every test case is a CTest entry of its own (gtest_discover_tests),
# so a single case can be listed, run and retried by name. CI configures with
# CLATTERMERE_TEST_SHARDS=N instead, which spares a process start, and a
# dictionary and font load, per case:
#   - an executable becomes N entries, each running one N-th of its cases in
#     a single process (GoogleTest's sharding); its tests must therefore pass
#     both alone and after any other test of their executable;
#   - one marked PROCESS_PER_SUITE becomes one entry per test suite instead,
#     each running that suite's cases in one process, so a case must pass
#     after the others of its suite; the interface tests touch process-wide
#     state (settings files, the chosen face), which then only the cases of
#     one suite share;
#   - one marked PROCESS_PER_TEST keeps one entry per case.
set(CLATTERMERE_TEST_SHARDS 0 CACHE STRING
    "CTest entries per test executable, each running a share of its cases in one process (0: one entry per case)")

set(CLATTERMERE_TEST_SUITES_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/TestSuites.cmake")

find_package(GTest REQUIRED)
include(GoogleTest)

# clattermere_add_test_executable(<name>
#     SOURCES <files...>          the test units
#     LIBRARIES <targets...>      what they test (plus GoogleTest, always)
#     LABELS <labels...>          CTest labels; "x11" marks tests that open
#                                 real windows and need an X server
#     [PRECOMPILE_JUCE]           units include JUCE's audio or interface headers
#     [PRECOMPILED_HEADER_FROM <target>]  use that test executable's precompiled
#                                 header (built with the same flags) instead
#                                 of building one
#     [PROCESS_PER_SUITE]         under CLATTERMERE_TEST_SHARDS, every suite
#                                 runs in a process of its own
#     [PROCESS_PER_TEST]          every case runs in a process of its own
#     [EXCLUDE_FROM_ALL])         built only when named
function(clattermere_add_test_executable name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "PRECOMPILE_JUCE;PROCESS_PER_SUITE;PROCESS_PER_TEST;EXCLUDE_FROM_ALL" "PRECOMPILED_HEADER_FROM" "SOURCES;LIBRARIES;LABELS")

    if(arg_EXCLUDE_FROM_ALL)
        add_executable(${name} EXCLUDE_FROM_ALL ${arg_SOURCES})
    else()
        add_executable(${name} ${arg_SOURCES})
    endif()
    target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} GTest::gtest GTest::gtest_main)

    if(arg_PRECOMPILED_HEADER_FROM)
        target_precompile_headers(${name} REUSE_FROM ${arg_PRECOMPILED_HEADER_FROM})
    else()
        set(headers <gtest/gtest.h>)
        if(arg_PRECOMPILE_JUCE)
            list(APPEND headers ${CLATTERMERE_JUCE_PRECOMPILED_HEADERS})
        endif()
        target_precompile_headers(${name} PRIVATE ${headers})
    endif()

    set(shards ${CLATTERMERE_TEST_SHARDS})
    if(arg_PROCESS_PER_TEST)
        set(shards 0)
    endif()

    # Tests that open windows share the server's one pointer and keyboard, so
    # they run one at a time.
    set(serial FALSE)
    if("x11" IN_LIST arg_LABELS)
        set(serial TRUE)
    endif()

    if(shards GREATER 0 AND arg_PROCESS_PER_SUITE)
        # The suites are known once the executable is built: it lists them
        # then, into a file CTest reads (as gtest_discover_tests does).
        set(ctest_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake")
        string(REPLACE ";" "," labels "${arg_LABELS}")
        add_custom_command(TARGET ${name} POST_BUILD
            COMMAND "${CMAKE_COMMAND}"
                -D "EXECUTABLE=$<TARGET_FILE:${name}>"
                -D "NAME=${name}"
                -D "OUTPUT=${ctest_file}"
                -D "LABELS=${labels}"
                -D "SERIAL=${serial}"
                -D "WORKING_DIRECTORY=${CMAKE_CURRENT_BINARY_DIR}"
                -P "${CLATTERMERE_TEST_SUITES_SCRIPT}"
            BYPRODUCTS "${ctest_file}"
            VERBATIM)
        set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites_include.cmake")
        file(WRITE "${include_file}"
            "if(EXISTS [==[${ctest_file}]==])\n"
            "    include([==[${ctest_file}]==])\n"
            "else()\n"
            "    add_test([==[${name}_NOT_BUILT]==] [==[${name}_NOT_BUILT]==])\n"
            "endif()\n")
        set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
    elseif(shards GREATER 0)
        math(EXPR last "${shards} - 1")
        foreach(shard RANGE ${last})
            add_test(NAME ${name}/${shard} COMMAND ${name} --gtest_brief=1)
            # A shard holds many cases, so it starts before the small entries
            # (CTest runs the costlier first): the long ones then run beside
            # the rest instead of after it.
            set_tests_properties(${name}/${shard} PROPERTIES
                LABELS "${arg_LABELS}"
                RUN_SERIAL ${serial}
                COST 100
                TIMEOUT 1200
                ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${shard}")
        endforeach()
    else()
        gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120
            PROPERTIES LABELS "${arg_LABELS}" RUN_SERIAL ${serial})
    endif()
endfunction()
