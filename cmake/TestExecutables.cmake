# GoogleTest executables and how CTest runs them.
#
# By default every test case is a CTest entry of its own (gtest_discover_tests),
# so a single case can be listed, run and retried by name. CI configures with
# CLATTERMERE_TEST_SHARDS=N instead: each executable becomes N entries, each
# running one N-th of its cases in a single process (GoogleTest's sharding),
# which spares a process start, and a dictionary load, per case. Tests must
# therefore pass both alone and after any other test of their executable.
set(CLATTERMERE_TEST_SHARDS 0 CACHE STRING
    "CTest entries per test executable, each running a share of its cases in one process (0: one entry per case)")

find_package(GTest REQUIRED)
include(GoogleTest)

# Every test executable that needs no display; the sanitizer builds make this.
add_custom_target(headless_tests)

# clattermere_add_test_executable(<name>
#     SOURCES <files...>          the test units
#     LIBRARIES <targets...>      what they test (plus GoogleTest, always)
#     LABELS <labels...>          CTest labels; "x11" marks tests that open
#                                 real windows and need an X server
#     [PRECOMPILE_JUCE]           units include JUCE's audio or interface headers
#     [EXCLUDE_FROM_ALL])         built only when named
function(clattermere_add_test_executable name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "PRECOMPILE_JUCE;EXCLUDE_FROM_ALL" "" "SOURCES;LIBRARIES;LABELS")

    if(arg_EXCLUDE_FROM_ALL)
        add_executable(${name} EXCLUDE_FROM_ALL ${arg_SOURCES})
    else()
        add_executable(${name} ${arg_SOURCES})
    endif()
    target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} GTest::gtest GTest::gtest_main)

    set(headers <gtest/gtest.h>)
    if(arg_PRECOMPILE_JUCE)
        list(APPEND headers ${CLATTERMERE_JUCE_PRECOMPILED_HEADERS})
    endif()
    target_precompile_headers(${name} PRIVATE ${headers})

    if(NOT "x11" IN_LIST arg_LABELS)
        add_dependencies(headless_tests ${name})
    endif()

    if(CLATTERMERE_TEST_SHARDS GREATER 0)
        math(EXPR last "${CLATTERMERE_TEST_SHARDS} - 1")
        foreach(shard RANGE ${last})
            add_test(NAME ${name}/${shard} COMMAND ${name} --gtest_brief=1)
            set_tests_properties(${name}/${shard} PROPERTIES
                LABELS "${arg_LABELS}"
                TIMEOUT 1200
                ENVIRONMENT "GTEST_TOTAL_SHARDS=${CLATTERMERE_TEST_SHARDS};GTEST_SHARD_INDEX=${shard}")
        endforeach()
    else()
        gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 PROPERTIES LABELS "${arg_LABELS}")
    endif()
endfunction()
