qv_add_benchmark(bench_database_editor SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_database_editor.cpp
  LIBS qv_ui_dialogs qv_channel qv_core qv_platform)
qv_add_benchmark(bench_ban_viewer SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_ban_viewer.cpp
  LIBS qv_ui_main)
