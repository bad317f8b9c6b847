qv_add_fuzzer(fuzz_update_document SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_update_document.cpp
  LIBS qv_core RUNS 20000)
# The settings store's readers over a hostile file, and the secret unprotection (each run opens
# a store file, so fewer runs).
qv_add_fuzzer(fuzz_store SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_store.cpp
  LIBS qv_core SQLite::SQLite3 RUNS 3000)
