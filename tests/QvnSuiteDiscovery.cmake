# Writes one ctest entry per GoogleTest suite of a test executable (run after each build of it).
# Tests whose name holds "Slow" get entries of their own, one per suite, labelled "slow".
# Inputs: TEST_EXECUTABLE, CTEST_FILE, WORKING_DIR.

execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
    WORKING_DIRECTORY "${WORKING_DIR}"
    OUTPUT_VARIABLE listing RESULT_VARIABLE result TIMEOUT 60)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${result}):\n${listing}")
endif()

string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")

set(suites "")
set(suite "")
foreach(line IN LISTS lines)
    string(REGEX REPLACE "#.*" "" line "${line}")
    string(STRIP "${line}" name)
    if(name STREQUAL "")
        continue()
    endif()
    if(NOT line MATCHES "^ ")
        string(REGEX REPLACE "\\.$" "" suite "${name}")
        list(APPEND suites "${suite}")
        string(MAKE_C_IDENTIFIER "${suite}" key)
        set(fast_${key} 0)
        set(slow_${key} "")
    else()
        string(MAKE_C_IDENTIFIER "${suite}" key)
        if("${suite}.${name}" MATCHES "Slow")
            list(APPEND slow_${key} "${suite}.${name}")
        else()
            math(EXPR fast_${key} "${fast_${key}} + 1")
        endif()
    endif()
endforeach()

set(content "")
foreach(suite IN LISTS suites)
    string(MAKE_C_IDENTIFIER "${suite}" key)
    if(fast_${key} GREATER 0)
        string(APPEND content
            "add_test([=[${suite}]=] [=[${TEST_EXECUTABLE}]=] [=[--gtest_filter=${suite}.*:-*Slow*]=])\n"
            "set_tests_properties([=[${suite}]=] PROPERTIES WORKING_DIRECTORY [=[${WORKING_DIR}]=]"
            " TIMEOUT 600)\n")
    endif()
    if(slow_${key})
        list(JOIN slow_${key} ":" filter)
        string(APPEND content
            "add_test([=[${suite}.slow]=] [=[${TEST_EXECUTABLE}]=] [=[--gtest_filter=${filter}]=])\n"
            "set_tests_properties([=[${suite}.slow]=] PROPERTIES WORKING_DIRECTORY [=[${WORKING_DIR}]=]"
            " TIMEOUT 600 LABELS slow)\n")
    endif()
endforeach()
file(WRITE "${CTEST_FILE}" "${content}")
