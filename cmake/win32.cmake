# The native Windows program: the Win32 desktop and window binding (platform/win32/) and
# caromin.exe, laid out as it is shipped: caromin.exe with DataFiles/ beside it, where it also
# keeps its data file.
enable_language(RC)

add_library(caromin_win32 STATIC
  platform/win32/caption_layout.cpp
  platform/win32/form_window.cpp
  platform/win32/gdi_fonts.cpp
  platform/win32/instance_mutex.cpp
  platform/win32/pictures.cpp
  platform/win32/pixel_geometry.cpp
  platform/win32/wide_text.cpp
  platform/win32/win32_desktop.cpp
  platform/win32/win32_timer_scheduler.cpp
  platform/win32/win32_window_binding.cpp)
target_link_libraries(caromin_win32 PUBLIC caromin_core
  user32 gdi32 comctl32 msimg32 windowscodecs ole32 uuid shell32 advapi32 winmm)

# The pictures are the PNGs the Qt program shows, built in as resources named in capitals; the
# manifest declares the DPI awareness and the common controls.
file(GLOB CAROMIN_PICTURES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/pictures/*.png)
set(CAROMIN_RESOURCES "1 24 \"${PROJECT_SOURCE_DIR}/app/caromin.exe.manifest\"\n")
foreach(png IN LISTS CAROMIN_PICTURES)
  get_filename_component(name ${png} NAME_WE)
  string(TOUPPER ${name} resource)
  string(APPEND CAROMIN_RESOURCES "${resource} RCDATA \"${png}\"\n")
endforeach()
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/caromin_resources.rc CONTENT "${CAROMIN_RESOURCES}")

set(CAROMIN_PROGRAM_DIR ${CMAKE_BINARY_DIR}/program)
add_executable(caromin WIN32 app/main_win32.cpp ${CMAKE_BINARY_DIR}/caromin_resources.rc)
set_source_files_properties(${CMAKE_BINARY_DIR}/caromin_resources.rc PROPERTIES
  OBJECT_DEPENDS "${CAROMIN_PICTURES};${PROJECT_SOURCE_DIR}/app/caromin.exe.manifest")
set_target_properties(caromin PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CAROMIN_PROGRAM_DIR})
target_link_libraries(caromin PRIVATE caromin_win32)
# Wide-character entry point; no symbols in the shipped program.
target_link_options(caromin PRIVATE -municode $<$<CONFIG:Release,MinSizeRel>:-s>)
add_custom_command(TARGET caromin POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/DataFiles/Help
          ${CAROMIN_PROGRAM_DIR}/DataFiles/Help
  COMMENT "Laying out DataFiles beside caromin.exe")

install(TARGETS caromin RUNTIME DESTINATION .)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/DataFiles/Help DESTINATION DataFiles)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
