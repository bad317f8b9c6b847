qv_add_benchmark(bench_connection SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_connection.cpp
  LIBS qv_connection)
