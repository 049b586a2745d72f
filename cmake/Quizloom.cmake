# ql_add_library(<folder-name> SOURCES_DIR <dir> DEPS <targets...>)
# Every source folder is one static library; its sources are globbed so that
# adding a file needs no edit here.
function(ql_add_library name)
    cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
    if(NOT ARG_DIR)
        set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    file(GLOB _srcs CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp ${ARG_DIR}/*.h)
    add_library(${name} STATIC ${_srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    target_compile_options(${name} PRIVATE -Wall -Wextra)
    target_compile_definitions(${name} PUBLIC SQLITE_HAS_CODEC)
    ql_share_pch(${name})
endfunction()

# One precompiled header for the whole tree: the first library builds it and every other
# target reuses that file, instead of each target writing its own copy of the same header.
function(ql_share_pch name)
    if(name STREQUAL "ql_platform")
        target_precompile_headers(${name} PRIVATE <QString> <QVariant> <QList> <QStringList>)
    elseif(TARGET ql_platform)
        target_precompile_headers(${name} REUSE_FROM ql_platform)
    endif()
endfunction()

# ql_add_test(<name> DIR <dir> DEPS <targets...> [PROPERTIES <ctest properties...>]): one test
# executable per folder; the properties go to each of its tests.
function(ql_add_test name)
    cmake_parse_arguments(ARG "" "DIR" "DEPS;PROPERTIES" ${ARGN})
    if(NOT ARG_DIR)
        set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    file(GLOB _srcs CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp ${ARG_DIR}/*.h)
    add_executable(${name} ${_srcs})
    target_link_libraries(${name} PRIVATE ql_testcommon ${ARG_DEPS} GTest::gtest GTest::gmock)
    target_compile_options(${name} PRIVATE -Wall -Wextra)
    target_compile_definitions(${name} PRIVATE QL_STAGE_DIR="${QL_STAGE_DIR}"
                               QL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    add_dependencies(${name} ql_stage)
    ql_share_pch(${name})
    include(GoogleTest)
    # Each test carries its executable's name, so "ctest -R test_export" picks one folder's tests.
    # A property takes one value here: a list would be split into separate arguments and shift
    # every property after it. The test main sets QUIZLOOM_TEST itself.
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST TEST_PREFIX "${name}."
        PROPERTIES TIMEOUT 300 ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${ARG_PROPERTIES})
endfunction()
