qv_add_fuzzer(fuzz_connection SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_connection.cpp
  LIBS qv_connection RUNS 20000)
qv_add_fuzzer(fuzz_chatline_proxy SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_chatline_proxy.cpp
  LIBS qv_connection RUNS 20000)
