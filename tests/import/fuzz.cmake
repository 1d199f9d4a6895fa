# libFuzzer target for the USFM reader, built only in the clang sanitizer build and seeded with
# the USFM test fixtures. Like the wrap target, the reader's sources are compiled into the target
# so that libFuzzer's coverage sees them. Inputs it finds stay in memory: nothing is written
# beside the fixtures, and a crash is saved in the build folder.
if(PUSTAKORA_SANITIZE AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_executable(usfm_fuzz
    ${CMAKE_CURRENT_LIST_DIR}/fuzz/UsfmFuzz.cpp
    ${PROJECT_SOURCE_DIR}/src/import/UsfmSource.cpp
    ${PROJECT_SOURCE_DIR}/src/import/Canon.cpp
    ${PROJECT_SOURCE_DIR}/src/import/Interrupt.cpp
    ${PROJECT_SOURCE_DIR}/src/import/ScriptureText.cpp)
  target_include_directories(usfm_fuzz PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(usfm_fuzz PRIVATE Qt6::Core)
  target_compile_options(usfm_fuzz PRIVATE -fsanitize=fuzzer)
  target_link_options(usfm_fuzz PRIVATE -fsanitize=fuzzer)
  file(GLOB _usfm_seeds CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/fixtures/usfm/*.usfm)
  list(JOIN _usfm_seeds "," _usfm_seed_list)
  add_test(NAME usfm_fuzz
    COMMAND usfm_fuzz -seed=1 -runs=200000 -max_total_time=60 -max_len=8192
            -dict=${CMAKE_CURRENT_LIST_DIR}/fuzz/usfm.dict -seed_inputs=${_usfm_seed_list}
            -artifact_prefix=${CMAKE_CURRENT_BINARY_DIR}/usfm_fuzz-)
endif()
