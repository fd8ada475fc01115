# Flags shared by every target, and the one function that registers a test.

option(KIVORA_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(KIVORA_WERROR "Treat warnings as errors" OFF)
if(DEFINED ENV{CI})
    set(KIVORA_WERROR ON)
endif()

# ccache, the one place it is set. Paths are hashed relative to the source tree and without
# the build folder, so another clone or another build folder reuses the same cache entries.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set(CMAKE_CXX_COMPILER_LAUNCHER
        "${CMAKE_COMMAND}" -E env "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}" CCACHE_NOHASHDIR=1
        "${CCACHE_PROGRAM}")
endif()

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

add_library(kivora_common INTERFACE)
target_compile_features(kivora_common INTERFACE cxx_std_20)
target_compile_options(kivora_common INTERFACE
    -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
    -Wold-style-cast -Wcast-qual -pedantic
    $<$<BOOL:${KIVORA_WERROR}>:-Werror>)
target_compile_definitions(kivora_common INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_CAST_TO_ASCII
    QT_NO_CAST_FROM_BYTEARRAY
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_STRICT_ITERATORS
    QT_USE_QSTRINGBUILDER
    QT_DISABLE_DEPRECATED_BEFORE=0x060400)
target_include_directories(kivora_common INTERFACE "${PROJECT_SOURCE_DIR}/lib")
if(KIVORA_SANITIZE)
    target_compile_options(kivora_common INTERFACE
        -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_compile_definitions(kivora_common INTERFACE _GLIBCXX_ASSERTIONS QT_FORCE_ASSERTS)
    target_link_options(kivora_common INTERFACE -fsanitize=address,undefined)
endif()

set(KIVORA_TEST_DATA_DIR "${PROJECT_SOURCE_DIR}/tests/data")

# kivora_add_test(NAME name SOURCES a.cpp ... LIBS lib ... [GUI] [DB] [DESKTOP] [TIMEOUT seconds])
function(kivora_add_test)
    cmake_parse_arguments(T "GUI;DB;DESKTOP" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 120)
    endif()
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE kivora_common Qt6::Test kivora_testsupport ${T_LIBS})
    target_compile_definitions(${T_NAME} PRIVATE
        KIVORA_TEST_DATA_DIR="${KIVORA_TEST_DATA_DIR}"
        KIVORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    # GUI: the test makes or drives widgets; DB: it needs the private test server
    # (KIVORA_TEST_DB_PORT); DESKTOP: it drives windows on a real X display with a window
    # manager (scripts/test runs these under xvfb-run with openbox), for what the offscreen
    # platform does not show: focus, activation, first clicks. The labels add up; unit when
    # none.
    set(labels)
    if(T_GUI OR T_DESKTOP)
        list(APPEND labels gui)
    endif()
    if(T_DESKTOP)
        list(APPEND labels desktop)
    endif()
    if(T_DB)
        list(APPEND labels db)
    endif()
    if(NOT labels)
        set(labels unit)
    endif()
    # Tests never touch the user's own settings, and two tests never share theirs: each gets
    # its own config, data, cache and runtime folders (the runtime folder holds the window
    # servers that programs of one user find each other by).
    set(home "${CMAKE_BINARY_DIR}/test-home/${T_NAME}")
    file(MAKE_DIRECTORY "${home}")
    file(MAKE_DIRECTORY "${home}/runtime")
    file(CHMOD "${home}/runtime" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    if(T_DESKTOP)
        set(platform "QT_QPA_PLATFORM=xcb")
    else()
        set(platform "QT_QPA_PLATFORM=offscreen")
    endif()
    set(env "LANG=C.UTF-8" "${platform}"
        "XDG_CONFIG_HOME=${home}/config" "XDG_DATA_HOME=${home}/data" "XDG_CACHE_HOME=${home}/cache"
        "XDG_RUNTIME_DIR=${home}/runtime")
    set_tests_properties(${T_NAME} PROPERTIES
        LABELS "${labels}"
        TIMEOUT ${T_TIMEOUT}
        ENVIRONMENT "${env}")
    # One display has one focus: desktop tests run one at a time, and without a display
    # they are skipped.
    if(T_DESKTOP)
        set_tests_properties(${T_NAME} PROPERTIES RESOURCE_LOCK desktop_display
            SKIP_RETURN_CODE 77)
    endif()
endfunction()
