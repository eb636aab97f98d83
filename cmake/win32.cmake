# The native Windows program: the Win32 desktop and window binding (platform/win32/) and
# caromin.exe, laid out as it is shipped: caromin.exe with DataFiles/ beside it, where it also
# keeps its data file.
enable_language(RC)

add_library(caromin_win32 STATIC
  platform/win32/caption_layout.cpp
  platform/win32/data_places.cpp
  platform/win32/form_window.cpp
  platform/win32/gdi_fonts.cpp
  platform/win32/instance_mutex.cpp
  platform/win32/pictures.cpp
  platform/win32/pixel_geometry.cpp
  platform/win32/under_wine.cpp
  platform/win32/wide_text.cpp
  platform/win32/win32_desktop.cpp
  platform/win32/win32_timer_scheduler.cpp
  platform/win32/win32_window_binding.cpp)
target_link_libraries(caromin_win32 PUBLIC caromin_core
  user32 gdi32 comctl32 msimg32 windowscodecs ole32 uuid shell32 advapi32 winmm)

# The application icon: the Linux program's icons, 16 to 256 pixels, in one .ico (the 256-pixel
# one kept as PNG, as Windows reads it).
find_program(CAROMIN_CONVERT convert REQUIRED)
set(CAROMIN_ICON_SIZES 16 32 48 64 128 256)
set(CAROMIN_ICON_PNGS)
foreach(size IN LISTS CAROMIN_ICON_SIZES)
  list(APPEND CAROMIN_ICON_PNGS ${PROJECT_SOURCE_DIR}/resources/icons/caromin-${size}.png)
endforeach()
set(CAROMIN_ICO ${CMAKE_BINARY_DIR}/caromin.ico)
add_custom_command(OUTPUT ${CAROMIN_ICO}
  COMMAND ${CAROMIN_CONVERT} ${CAROMIN_ICON_PNGS} -define png:exclude-chunks=date,time
          ${CAROMIN_ICO}
  DEPENDS ${CAROMIN_ICON_PNGS} VERBATIM)

# The version resource: FILEVERSION wants four numbers.
math(EXPR CAROMIN_VERSION_MINOR_NUMBER "${PROJECT_VERSION_MINOR}")
set(CAROMIN_VERSION_COMMAS "${PROJECT_VERSION_MAJOR},${CAROMIN_VERSION_MINOR_NUMBER},0,0")
configure_file(${PROJECT_SOURCE_DIR}/app/caromin_version.rc.in
               ${CMAKE_BINARY_DIR}/caromin_version.rc @ONLY)

# The pictures are the PNGs the Qt program shows, built in as resources named in capitals; the
# manifest declares the DPI awareness and the common controls; the icon is the windows' and
# the file's.
file(GLOB CAROMIN_PICTURES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/pictures/*.png)
set(CAROMIN_RESOURCES "1 24 \"${PROJECT_SOURCE_DIR}/app/caromin.exe.manifest\"\n")
string(APPEND CAROMIN_RESOURCES "CAROMIN_ICON ICON \"${CAROMIN_ICO}\"\n")
string(APPEND CAROMIN_RESOURCES "#include \"${CMAKE_BINARY_DIR}/caromin_version.rc\"\n")
foreach(png IN LISTS CAROMIN_PICTURES)
  get_filename_component(name ${png} NAME_WE)
  string(TOUPPER ${name} resource)
  string(APPEND CAROMIN_RESOURCES "${resource} RCDATA \"${png}\"\n")
endforeach()
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/caromin_resources.rc CONTENT "${CAROMIN_RESOURCES}")

set(CAROMIN_PROGRAM_DIR ${CMAKE_BINARY_DIR}/program)
add_executable(caromin WIN32 app/main_win32.cpp ${CMAKE_BINARY_DIR}/caromin_resources.rc)
set_source_files_properties(${CMAKE_BINARY_DIR}/caromin_resources.rc PROPERTIES
  OBJECT_DEPENDS "${CAROMIN_PICTURES};${PROJECT_SOURCE_DIR}/app/caromin.exe.manifest;${CAROMIN_ICO};${CMAKE_BINARY_DIR}/caromin_version.rc")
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

# The installer (packaging/windows/caromin.nsi): a per-user install with a Start menu entry and
# an uninstaller, built with every build so that its test finds it.
find_program(CAROMIN_MAKENSIS makensis REQUIRED)
set(CAROMIN_SETUP ${CMAKE_BINARY_DIR}/caromin-${PROJECT_VERSION}-setup.exe)
file(GLOB CAROMIN_HELP_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/DataFiles/Help/*)
add_custom_command(OUTPUT ${CAROMIN_SETUP}
  COMMAND ${CAROMIN_MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION}
          -DVERSION_QUAD=${PROJECT_VERSION_MAJOR}.${CAROMIN_VERSION_MINOR_NUMBER}.0.0
          -DPROGRAM=$<TARGET_FILE:caromin> -DHELP=${PROJECT_SOURCE_DIR}/DataFiles/Help
          -DLICENSE=${PROJECT_SOURCE_DIR}/LICENSE -DICON=${CAROMIN_ICO}
          -DOUTFILE=${CAROMIN_SETUP} ${PROJECT_SOURCE_DIR}/packaging/windows/caromin.nsi
  DEPENDS caromin ${PROJECT_SOURCE_DIR}/packaging/windows/caromin.nsi ${CAROMIN_ICO}
          ${CAROMIN_HELP_FILES} ${PROJECT_SOURCE_DIR}/LICENSE
  COMMENT "Building the installer caromin-${PROJECT_VERSION}-setup.exe" VERBATIM)
add_custom_target(caromin-setup ALL DEPENDS ${CAROMIN_SETUP})
