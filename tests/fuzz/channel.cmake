qv_add_fuzzer(fuzz_channel SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_channel.cpp
  LIBS qv_channel RUNS 20000)
qv_add_fuzzer(fuzz_pattern_index SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_pattern_index.cpp
  LIBS qv_channel RUNS 20000)
# The chat events through a connection in chat, the layers wired as the program wires them.
qv_add_fuzzer(fuzz_chat_events SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_chat_events.cpp
  LIBS qv_wiring RUNS 20000)
