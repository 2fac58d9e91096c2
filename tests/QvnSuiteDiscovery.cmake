# Writes one ctest entry per GoogleTest suite of a test executable (run after each build of it).
# Slow tests get entries of their own, one per suite, labelled "slow": those where the word
# "Slow" begins or ends a part of the name (suite, less a trailing "Test"; test; parameter),
# as SlowCutLink..., ...FoundAgainSlow, TFormErrorListSlow, ...FirmwareSlowTest, linkCutSlow.
# "Slowly" or a "SlowDrive" inside a name mark nothing.
# Inputs: TEST_EXECUTABLE, CTEST_FILE, WORKING_DIR.

function(qvn_is_slow full_name result)
    string(REGEX REPLACE "[./]" ";" parts "${full_name}")
    foreach(part IN LISTS parts)
        string(REGEX REPLACE "Test$" "" part "${part}")
        if(part MATCHES "^[Ss]low[A-Z0-9_]" OR part MATCHES "Slow$")
            set(${result} TRUE PARENT_SCOPE)
            return()
        endif()
    endforeach()
    set(${result} FALSE PARENT_SCOPE)
endfunction()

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
        qvn_is_slow("${suite}.${name}" slow)
        if(slow)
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
        set(filter "${suite}.*")
        if(slow_${key})
            list(JOIN slow_${key} ":" slow_tests)
            string(APPEND filter ":-${slow_tests}")
        endif()
        string(APPEND content
            "add_test([=[${suite}]=] [=[${TEST_EXECUTABLE}]=] [=[--gtest_filter=${filter}]=])\n"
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
