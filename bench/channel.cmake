qv_add_benchmark(bench_channel_events SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_channel_events.cpp
  LIBS qv_commands qv_channel qv_connection qv_wiring)
qv_add_benchmark(bench_wildcard SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_wildcard.cpp
  LIBS qv_channel)
