# Renders SVG files into PNG files at build time with rsvg-convert (Debian: librsvg2-bin), for
# what cannot draw SVG itself: Windows' icon resource, and Qt without its SVG module.
find_program(RSVG_CONVERT rsvg-convert)

# kavos_render_png(SVG SIZE OUTPUT): OUTPUT is SVG drawn SIZE pixels high (the width follows
# the drawing's proportions).
function(kavos_render_png svg size output)
  if(NOT RSVG_CONVERT)
    message(FATAL_ERROR "rsvg-convert not found (Debian package librsvg2-bin): needed for ${output}")
  endif()
  get_filename_component(folder ${output} DIRECTORY)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${RSVG_CONVERT} --height=${size} --keep-aspect-ratio --output=${output} ${svg}
    DEPENDS ${svg} VERBATIM)
endfunction()

# kavos_square_icon_svg(OUTPUT): the program's icon, the window's emblem (51 x 50) centred on a
# square canvas, which icon themes and Windows' icon resource expect.
function(kavos_square_icon_svg output)
  set(emblem_svg ${PROJECT_SOURCE_DIR}/ui/icons/emblem.svg)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${emblem_svg})
  file(READ ${emblem_svg} emblem)
  string(REPLACE [[width="51" height="50" viewBox="0 0 51 50"]]
                 [[width="51" height="51" viewBox="0 -0.5 51 51"]] icon "${emblem}")
  if(icon STREQUAL emblem)
    message(FATAL_ERROR "ui/icons/emblem.svg: its size is no longer 51 x 50; update cmake/RenderIcons.cmake")
  endif()
  file(CONFIGURE OUTPUT ${output} CONTENT "${icon}" @ONLY)
endfunction()
