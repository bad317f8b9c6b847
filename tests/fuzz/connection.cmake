qv_add_fuzzer(fuzz_connection SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_connection.cpp
  LIBS qv_connection RUNS 20000)
