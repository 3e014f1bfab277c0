# Checks that the shipped program has no test control channel and no test
# seams: neither the channel's code (its class in the symbol table) nor the
# name of any "TESSARA_TEST_" environment variable (the channel's socket,
# the knobs that shorten waits, accept every message box unseen or quit the
# program). The test build must have them all, or the check would be blind.
#   cmake -DSHIPPED=<Tessara> -DTEST_BUILD=<TessaraTestHost> [-DNM=<nm>] -P check_no_control_channel.cmake

set(_markers
    TESSARA_TEST_CONTROL_SOCKET
    TESSARA_TEST_LOCAL_SERVER_PORT
    TESSARA_TEST_LOCAL_SERVER_READY_MS
    TESSARA_TEST_AUTO_LOGIN_WATCHDOG_MS
    TESSARA_TEST_ACCEPT_MESSAGE_BOXES
    TESSARA_TEST_QUIT_AFTER_MS)

function(test_traces program out_var)
    if(NOT EXISTS "${program}")
        message(FATAL_ERROR "missing program: ${program}")
    endif()
    set(found "")
    # Any variable of the family, also one added later under a new name.
    file(STRINGS "${program}" hits REGEX "TESSARA_TEST_[A-Z_]+")
    foreach(marker IN LISTS _markers)
        foreach(hit IN LISTS hits)
            string(FIND "${hit}" "${marker}" at)
            if(NOT at EQUAL -1)
                list(APPEND found "the text ${marker}")
                break()
            endif()
        endforeach()
    endforeach()
    if(hits AND NOT found)
        list(APPEND found "a TESSARA_TEST_ text")
    endif()
    if(NM)
        execute_process(COMMAND "${NM}" -C "${program}" OUTPUT_VARIABLE symbols RESULT_VARIABLE status
                        ERROR_QUIET)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "${NM} failed on ${program}")
        endif()
        if(symbols MATCHES "TestControlChannel")
            list(APPEND found "TestControlChannel symbols")
        endif()
        if(symbols MATCHES "test_seams::")
            list(APPEND found "test seam symbols")
        endif()
    endif()
    set(${out_var} "${found}" PARENT_SCOPE)
endfunction()

test_traces("${TEST_BUILD}" test_build_traces)
list(LENGTH _markers expected)
if(NM)
    math(EXPR expected "${expected} + 2")
endif()
list(LENGTH test_build_traces test_build_count)
if(NOT test_build_count EQUAL expected)
    message(FATAL_ERROR "the check cannot see the channel and seams in the test build ${TEST_BUILD}: found ${test_build_traces}")
endif()

test_traces("${SHIPPED}" shipped_traces)
if(shipped_traces)
    message(FATAL_ERROR "the shipped program ${SHIPPED} has test traces: ${shipped_traces}")
endif()
message(STATUS "no test control channel and no test seams in ${SHIPPED}")
