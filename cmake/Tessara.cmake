# Shared build helpers.

# tessara_add_library(<target> SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# A static library of one subsystem folder. Headers are included from src/
# ("app/AppSettings.h"), so every target sees the same include root.
function(tessara_add_library target)
    cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
    add_library(${target} STATIC ${ARG_SOURCES})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    if(ARG_PUBLIC_LIBS)
        target_link_libraries(${target} PUBLIC ${ARG_PUBLIC_LIBS})
    endif()
    if(ARG_PRIVATE_LIBS)
        target_link_libraries(${target} PRIVATE ${ARG_PRIVATE_LIBS})
    endif()
endfunction()

# tessara_watch_test_processes(<test> ...)
# After these tests the check "processes_left_behind" (tests/CMakeLists.txt)
# looks for processes they started that still run: each test's environment
# names the build folder and the test, which what it starts inherits. Call it
# after the test's last ENVIRONMENT is set.
function(tessara_watch_test_processes)
    foreach(test IN LISTS ARGN)
        set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT
            "TESSARA_TEST_BUILD_DIR=${CMAKE_BINARY_DIR}" "TESSARA_TEST_NAME=${test}")
        set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED tessara_test_processes)
    endforeach()
endfunction()

# tessara_add_qt_test(<name> SOURCES ... [LIBS ...] [LABELS ...] [RESOURCE_LOCK ...]
#                     [TIMEOUT seconds] [ENVIRONMENT VAR=value ...] [OWN_LOOPBACK])
# One Qt Test executable registered with CTest. Tests run offscreen; the
# test's main (TESSARA_TEST_MAIN from tests/support) gives every process a
# fresh temporary HOME and XDG folders. OWN_LOOPBACK runs the test in a
# network namespace with a loopback of its own (tests/support/own_loopback.sh),
# for a test that must listen on one of the system's fixed ports.
function(tessara_add_qt_test name)
    cmake_parse_arguments(ARG "OWN_LOOPBACK" "TIMEOUT" "SOURCES;LIBS;LABELS;RESOURCE_LOCK;ENVIRONMENT" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    # Each test gets a program folder of its own, so files that live beside
    # the program ("Tessara.exe.ini", "lan", ...) never collide between tests
    # running in parallel.
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin/${name})
    target_link_libraries(${name} PRIVATE tessara_test_support Qt6::Test ${ARG_LIBS})
    if(ARG_OWN_LOOPBACK)
        add_test(NAME ${name} COMMAND sh ${PROJECT_SOURCE_DIR}/tests/support/own_loopback.sh $<TARGET_FILE:${name}>)
    else()
        add_test(NAME ${name} COMMAND ${name})
    endif()
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 120)
    endif()
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${ARG_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox;TESSARA_BIN_DIR=${TESSARA_BIN_DIR};${ARG_ENVIRONMENT}")
    tessara_watch_test_processes(${name})
    if(ARG_LABELS)
        set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
    endif()
    if(ARG_RESOURCE_LOCK)
        set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${ARG_RESOURCE_LOCK}")
    endif()
endfunction()

# tessara_add_fuzz_test(<name> HARNESS file.cpp SOURCES ... [MOC_HEADERS ...]
#                       [LINK ...] SEEDS folder [SECONDS n] [MAX_LEN bytes])
# A libFuzzer target built with clang beside the main build, against the
# system's Qt Core, and run by CTest for a bounded time from a fixed seed
# folder (copied into a scratch corpus, so the seeds stay as checked in).
# Headers with Q_OBJECT are run through moc and compiled with the rest.
# Every allocation above 64 MB is a failure, so a length taken on trust from
# the input shows up at once.
find_program(TESSARA_CLANGXX NAMES clang++ clang++-14)
function(tessara_add_fuzz_test name)
    cmake_parse_arguments(ARG "" "HARNESS;SEEDS;SECONDS;MAX_LEN" "SOURCES;MOC_HEADERS;LINK" ${ARGN})
    if(NOT ARG_SECONDS)
        set(ARG_SECONDS 12)
    endif()
    if(NOT ARG_MAX_LEN)
        set(ARG_MAX_LEN 8192)
    endif()
    if(NOT TESSARA_CLANGXX)
        add_test(NAME ${name}
            COMMAND sh -c "echo 'clang++ not found (needed for libFuzzer): run scripts/install-deps'; exit 1")
        return()
    endif()
    set(_work ${CMAKE_CURRENT_BINARY_DIR}/${name})
    set(_fuzzer ${_work}/fuzzer)
    get_target_property(_qt_core_includes Qt6::Core INTERFACE_INCLUDE_DIRECTORIES)
    set(_includes "")
    foreach(dir IN LISTS _qt_core_includes)
        list(APPEND _includes -I${dir})
    endforeach()
    # Headers in SOURCES are dependencies only.
    set(_compiled ${ARG_SOURCES})
    list(FILTER _compiled EXCLUDE REGEX "\\.h$")
    set(_moc_outputs "")
    foreach(header IN LISTS ARG_MOC_HEADERS)
        get_filename_component(_base ${header} NAME_WE)
        set(_out ${_work}/moc_${_base}.cpp)
        add_custom_command(
            OUTPUT ${_out}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${_work}
            COMMAND Qt6::moc ${header} -o ${_out}
            DEPENDS ${header}
            VERBATIM)
        list(APPEND _moc_outputs ${_out})
    endforeach()
    add_custom_command(
        OUTPUT ${_fuzzer}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${_work}
        COMMAND ${TESSARA_CLANGXX} -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined
                -fno-sanitize-recover=undefined ${_includes} -I${PROJECT_SOURCE_DIR}/src
                ${_compiled} ${_moc_outputs} ${ARG_HARNESS}
                $<TARGET_LINKER_FILE:Qt6::Core> ${ARG_LINK} -o ${_fuzzer}
        DEPENDS ${ARG_SOURCES} ${ARG_MOC_HEADERS} ${_moc_outputs} ${ARG_HARNESS}
        COMMENT "Building the ${name} fuzzer with clang"
        VERBATIM)
    add_custom_target(${name}_fuzzer ALL DEPENDS ${_fuzzer})
    add_test(NAME ${name}
        COMMAND sh -c "rm -rf \"$1/corpus\" && mkdir -p \"$1/corpus\" && cp \"$2\"/* \"$1/corpus/\" && exec \"$0\" -max_total_time=$3 -timeout=5 -rss_limit_mb=1024 -malloc_limit_mb=64 -max_len=$4 -print_final_stats=1 -artifact_prefix=\"$1/\" \"$1/corpus\""
                ${_fuzzer} ${_work} ${ARG_SEEDS} ${ARG_SECONDS} ${ARG_MAX_LEN})
    math(EXPR _timeout "${ARG_SECONDS} * 4 + 30")
    set_tests_properties(${name} PROPERTIES TIMEOUT ${_timeout} LABELS fuzz)
endfunction()
