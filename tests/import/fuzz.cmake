# libFuzzer targets for the OSIS and the Zefania reader, built only in the clang sanitizer build.
# The readers' sources are compiled into each target so that libFuzzer's coverage sees them; the
# small files in fuzz/*-seeds start the search, and what the fuzzer finds goes to the build tree.
if(PUSTAKORA_SANITIZE AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  pkg_check_modules(SWORD_FOR_FUZZ REQUIRED IMPORTED_TARGET sword)
  set(_reader_sources
    ${PROJECT_SOURCE_DIR}/src/import/Canon.cpp
    ${PROJECT_SOURCE_DIR}/src/import/Interrupt.cpp
    ${PROJECT_SOURCE_DIR}/src/import/ScriptureText.cpp
    ${PROJECT_SOURCE_DIR}/src/import/Utf8File.cpp
    ${PROJECT_SOURCE_DIR}/src/import/VerseText.cpp
    ${PROJECT_SOURCE_DIR}/src/import/XmlDocument.cpp)
  foreach(format IN ITEMS osis zefania)
    if(format STREQUAL "osis")
      set(_reader ${PROJECT_SOURCE_DIR}/src/import/OsisSource.cpp)
      set(_fuzz ${CMAKE_CURRENT_LIST_DIR}/fuzz/OsisFuzz.cpp)
    else()
      set(_reader ${PROJECT_SOURCE_DIR}/src/import/ZefaniaSource.cpp)
      set(_fuzz ${CMAKE_CURRENT_LIST_DIR}/fuzz/ZefaniaFuzz.cpp)
    endif()
    add_executable(${format}_reader_fuzz ${_fuzz} ${_reader} ${_reader_sources})
    target_include_directories(${format}_reader_fuzz PRIVATE ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_LIST_DIR})
    target_link_libraries(${format}_reader_fuzz PRIVATE Qt6::Core PkgConfig::SWORD_FOR_FUZZ)
    target_compile_options(${format}_reader_fuzz PRIVATE -fsanitize=fuzzer)
    target_link_options(${format}_reader_fuzz PRIVATE -fsanitize=fuzzer)
    set(_found ${CMAKE_CURRENT_BINARY_DIR}/${format}-fuzz-corpus)
    file(MAKE_DIRECTORY ${_found})
    add_test(NAME ${format}_reader_fuzz
      COMMAND ${format}_reader_fuzz -seed=1 -runs=200000 -max_total_time=60 -max_len=4096
              ${_found} ${CMAKE_CURRENT_LIST_DIR}/fuzz/${format}-seeds)
  endforeach()
endif()
