qv_add_fuzzer(fuzz_channel SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_channel.cpp
  LIBS qv_channel RUNS 20000)
qv_add_fuzzer(fuzz_pattern_index SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_pattern_index.cpp
  LIBS qv_channel RUNS 20000)
