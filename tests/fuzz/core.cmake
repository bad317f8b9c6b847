qv_add_fuzzer(fuzz_update_document SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_update_document.cpp
  LIBS qv_core RUNS 20000)
