# Checks that the shipped program has no widget-driving test control channel:
# neither the channel's code (its class in the symbol table) nor the name of
# its environment variable. The test build must have both, or the check
# would be blind.
#   cmake -DSHIPPED=<Tessara> -DTEST_BUILD=<TessaraTestHost> [-DNM=<nm>] -P check_no_control_channel.cmake

set(_marker "TESSARA_TEST_CONTROL_SOCKET")

function(channel_traces program out_var)
    if(NOT EXISTS "${program}")
        message(FATAL_ERROR "missing program: ${program}")
    endif()
    set(found "")
    file(STRINGS "${program}" hits REGEX "${_marker}")
    if(hits)
        list(APPEND found "the text ${_marker}")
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
    endif()
    set(${out_var} "${found}" PARENT_SCOPE)
endfunction()

channel_traces("${TEST_BUILD}" test_build_traces)
list(LENGTH test_build_traces test_build_count)
set(expected 1)
if(NM)
    set(expected 2)
endif()
if(NOT test_build_count EQUAL expected)
    message(FATAL_ERROR "the check cannot see the channel in the test build ${TEST_BUILD}: found ${test_build_traces}")
endif()

channel_traces("${SHIPPED}" shipped_traces)
if(shipped_traces)
    message(FATAL_ERROR "the shipped program ${SHIPPED} has a test control channel: ${shipped_traces}")
endif()
message(STATUS "no test control channel in ${SHIPPED}")
