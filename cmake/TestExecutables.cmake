# GoogleTest executables and how CTest runs them.
#
# By default every test case is a CTest entry of its own (gtest_discover_tests),
# so a single case can be listed, run and retried by name. CI configures with
# CLATTERMERE_TEST_SHARDS=N instead: each executable becomes N entries, each
# running one N-th of its cases in a single process (GoogleTest's sharding),
# which spares a process start, and a dictionary load, per case. Tests must
# therefore pass both alone and after any other test of their executable,
# unless the executable is marked PROCESS_PER_TEST: the interface tests rely
# on a fresh process per case (settings files, chosen faces and other
# process-wide state start anew), so they keep one entry per case everywhere.
set(CLATTERMERE_TEST_SHARDS 0 CACHE STRING
    "CTest entries per test executable, each running a share of its cases in one process (0: one entry per case)")

find_package(GTest REQUIRED)
include(GoogleTest)

# clattermere_add_test_executable(<name>
#     SOURCES <files...>          the test units
#     LIBRARIES <targets...>      what they test (plus GoogleTest, always)
#     LABELS <labels...>          CTest labels; "x11" marks tests that open
#                                 real windows and need an X server
#     [PRECOMPILE_JUCE]           units include JUCE's audio or interface headers
#     [PROCESS_PER_TEST]          every case runs in a process of its own
#     [EXCLUDE_FROM_ALL])         built only when named
function(clattermere_add_test_executable name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "PRECOMPILE_JUCE;PROCESS_PER_TEST;EXCLUDE_FROM_ALL" "" "SOURCES;LIBRARIES;LABELS")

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

    if(shards GREATER 0)
        math(EXPR last "${shards} - 1")
        foreach(shard RANGE ${last})
            add_test(NAME ${name}/${shard} COMMAND ${name} --gtest_brief=1)
            set_tests_properties(${name}/${shard} PROPERTIES
                LABELS "${arg_LABELS}"
                RUN_SERIAL ${serial}
                TIMEOUT 1200
                ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${shard}")
        endforeach()
    else()
        gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120
            PROPERTIES LABELS "${arg_LABELS}" RUN_SERIAL ${serial})
    endif()
endfunction()
