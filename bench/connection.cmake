qv_add_benchmark(bench_connection SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_connection.cpp
  LIBS qv_connection)
# Runs the fake servers as a process of their own, so only the bot's memory is measured.
if(TARGET quorvanel-fake-servers AND TARGET qv_testsupport)
  qv_add_benchmark(bench_chat_flood SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_chat_flood.cpp
    LIBS qv_channel qv_connection qv_testsupport qv_ui_main)
  target_compile_definitions(bench_chat_flood PRIVATE
    QV_FAKE_SERVERS="$<TARGET_FILE:quorvanel-fake-servers>")
  add_dependencies(bench_chat_flood quorvanel-fake-servers)
endif()
