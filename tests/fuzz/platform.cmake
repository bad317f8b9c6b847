# The HTTP answer reader over hostile answers cut at fuzzed places.
qv_add_fuzzer(fuzz_http_answer SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_http_answer.cpp
  LIBS qv_platform RUNS 20000)
