# kavos_windows_manifest(TARGET [PER_MONITOR_DPI]): embeds an application manifest in TARGET's
# executable (cmake/application.manifest.in): asInvoker, Windows 10 and 11. PER_MONITOR_DPI, for
# a program with windows: it draws itself at each monitor's own scale (per-monitor awareness v2,
# with the older per-monitor setting for Windows before 10 1607), so that Windows never blows up
# a picture drawn at 100 %.
function(kavos_windows_manifest target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "PER_MONITOR_DPI" "" "")
  set(KAVOS_MANIFEST_NAME ${target})
  set(KAVOS_MANIFEST_DPI "")
  set(KAVOS_MANIFEST_DPI_NOTE "")
  if(arg_PER_MONITOR_DPI)
    set(KAVOS_MANIFEST_DPI_NOTE " It draws itself sharp at each monitor's scale.")
    string(CONCAT KAVOS_MANIFEST_DPI
      "  <application xmlns=\"urn:schemas-microsoft-com:asm.v3\">\n"
      "    <windowsSettings>\n"
      "      <dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true/pm</dpiAware>\n"
      "      <dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">PerMonitorV2</dpiAwareness>\n"
      "    </windowsSettings>\n"
      "  </application>\n")
  endif()
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/manifest)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/application.manifest.in ${folder}/${target}.manifest
                 @ONLY)
  # 1 and 24: CREATEPROCESS_MANIFEST_RESOURCE_ID and RT_MANIFEST, what the loader reads.
  file(CONFIGURE OUTPUT ${folder}/${target}.manifest.rc
       CONTENT "1 24 \"${folder}/${target}.manifest\"\n")
  target_sources(${target} PRIVATE ${folder}/${target}.manifest.rc)
  set_source_files_properties(${folder}/${target}.manifest.rc
                              PROPERTIES OBJECT_DEPENDS ${folder}/${target}.manifest)
endfunction()
