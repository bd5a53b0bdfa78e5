# The host's window for a plug-in's editor (included by host/CMakeLists.txt).
if(WIN32)
  add_library(gw_host_editor_window STATIC ${CMAKE_CURRENT_LIST_DIR}/EditorWindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EditorWindow_win32.cpp ${CMAKE_CURRENT_LIST_DIR}/ParentWindow_win32.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TopWindow_win32.cpp)
  target_link_libraries(gw_host_editor_window PUBLIC gw_host user32 gdi32)
else()
  find_package(X11)
  if(X11_FOUND)
    add_library(gw_host_editor_window STATIC ${CMAKE_CURRENT_LIST_DIR}/EditorWindow.cpp
      ${CMAKE_CURRENT_LIST_DIR}/EditorWindow_x11.cpp ${CMAKE_CURRENT_LIST_DIR}/ParentWindow_x11.cpp
      ${CMAKE_CURRENT_LIST_DIR}/TopWindow_x11.cpp)
    target_link_libraries(gw_host_editor_window PUBLIC gw_host X11::X11)
  endif()
endif()
