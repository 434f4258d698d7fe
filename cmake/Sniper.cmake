# Shared compile settings and small helpers for the project's targets.

add_library(sniper_options INTERFACE)
target_include_directories(sniper_options INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_options(sniper_options INTERFACE -Wall -Wextra)
# g++ 12 at -O2 and above reports overlapping copies inside std::string concatenation that cannot
# happen (-Wrestrict false positives in the standard library's inlined code); with warnings as
# errors they would break the release build of otherwise sound code.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(sniper_options INTERFACE -Wno-restrict)
endif()
# One rounding per operation in every build: without this the compiler may fuse a * b + c into
# one instruction where the target has it (arm64 always, x86-64 with -march=native), and a
# seeded run would then play differently between builds and machines.
target_compile_options(sniper_options INTERFACE -ffp-contract=off)
if(SNIPER_WERROR)
  target_compile_options(sniper_options INTERFACE -Werror)
endif()

# lld links the test and benchmark programs in half the time of the default linker, which
# counts with some sixty programs per build; without it the default one links.
find_program(SNIPER_LLD ld.lld)
if(SNIPER_LLD)
  target_link_options(sniper_options INTERFACE -fuse-ld=lld)
endif()

if(SNIPER_SANITIZE STREQUAL "address")
  target_compile_options(sniper_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                  -fno-sanitize-recover=undefined)
  target_link_options(sniper_options INTERFACE -fsanitize=address,undefined)
  target_compile_definitions(sniper_options INTERFACE SNIPER_ASAN=1)
elseif(SNIPER_SANITIZE STREQUAL "fuzzer")
  # Coverage for libFuzzer in every library; only the fuzz programs link its driver. No
  # UndefinedBehaviorSanitizer here: clang 14 cannot emit coverage counters together with it in
  # coroutines ("Cannot represent a difference across sections"); the asan preset replays every
  # fuzz input with it instead.
  target_compile_options(sniper_options INTERFACE -fsanitize=fuzzer-no-link,address
                                                  -fno-omit-frame-pointer)
  target_link_options(sniper_options INTERFACE -fsanitize=address)
  target_compile_definitions(sniper_options INTERFACE SNIPER_ASAN=1 SNIPER_FUZZ=1)
elseif(SNIPER_SANITIZE STREQUAL "thread")
  target_compile_options(sniper_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(sniper_options INTERFACE -fsanitize=thread)
  target_compile_definitions(sniper_options INTERFACE SNIPER_TSAN=1)
elseif(NOT SNIPER_SANITIZE STREQUAL "")
  message(FATAL_ERROR "SNIPER_SANITIZE must be empty, 'address', 'thread' or 'fuzzer'")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/Precompiled.cmake)

# sniper_library(NAME <target> [SOURCES ...] [DEPS ...]): a static library of the project.
# Without SOURCES it takes every .cpp of the calling folder.
function(sniper_library)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_library(${ARG_NAME} STATIC ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PUBLIC sniper_options ${ARG_DEPS})
  sniper_library_pch(${ARG_NAME})
endfunction()

# sniper_test(NAME <target> [SOURCES ...] [DEPS ...] [LABELS ...]): a GoogleTest executable whose
# cases are registered with CTest. Without SOURCES it takes every .cpp of the calling folder.
function(sniper_test)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPS;LABELS" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT ARG_SOURCES)
    message(STATUS "${ARG_NAME}: no test sources yet")
    return()
  endif()
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE sniper_options sniper_testing ${ARG_DEPS} GTest::gtest
                                            GTest::gmock GTest::gtest_main)
  sniper_use_pch(${ARG_NAME} sniper_pch_tests)
  set(props "")
  if(ARG_LABELS)
    set(props PROPERTIES LABELS "${ARG_LABELS}")
  endif()
  gtest_discover_tests(${ARG_NAME} DISCOVERY_TIMEOUT 60 ${props})
endfunction()

# sniper_bench(NAME <target> [SOURCES ...] [DEPS ...]): a Google Benchmark program.
function(sniper_bench)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE sniper_options sniper_bench_support ${ARG_DEPS}
                                            benchmark::benchmark)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)

# sniper_game_layer(<folder>): the static library sniper_<folder> of one gameplay folder, linked to
# the engine and to the libraries of the layers it may use.
function(sniper_game_layer folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  set(deps engine_core engine_content)
  foreach(lib engine_storage engine_platform engine_physics engine_nav engine_anim engine_render
              engine_audio engine_ui engine_tween engine_input sniper_sdk)
    if(TARGET ${lib})
      list(APPEND deps ${lib})
    endif()
  endforeach()
  foreach(used ${SNIPER_LAYER_USES_${folder}})
    if(NOT used STREQUAL folder AND EXISTS ${PROJECT_SOURCE_DIR}/${used}/CMakeLists.txt
       AND NOT used STREQUAL engine AND NOT used STREQUAL sdk)
      list(APPEND deps sniper_${used})
    endif()
  endforeach()
  if(sources)
    add_library(sniper_${folder} STATIC ${sources})
    target_link_libraries(sniper_${folder} PUBLIC sniper_options ${deps})
    sniper_library_pch(sniper_${folder})
  else()
    add_library(sniper_${folder} INTERFACE)
    target_link_libraries(sniper_${folder} INTERFACE sniper_options ${deps})
  endif()
  add_dependencies(sniper_${folder} sniper_check_layers)
endfunction()
