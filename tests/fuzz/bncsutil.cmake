# The hashing library's parsers of outside input: the server's formula, PE files, CD keys.
foreach(target formula pe cdkey)
  qv_add_fuzzer(fuzz_bncsutil_${target}
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_bncsutil_${target}.cpp LIBS bncsutil RUNS 20000)
endforeach()
