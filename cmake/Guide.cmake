# The user's guide in Czech: docs/navod.md made into one HTML page at build time by discount's
# markdown (Debian: discount, about 0.3 MB with its library), a program of the build machine
# (a cross build runs the same one). Debian's package markdown installs another program of that
# name, Markdown.pl, which knows no tables: the one found must say it is discount.
find_program(KAVOS_MARKDOWN markdown)
if(KAVOS_MARKDOWN)
  execute_process(COMMAND ${KAVOS_MARKDOWN} -V OUTPUT_VARIABLE markdown_version ERROR_QUIET)
endif()
if(NOT KAVOS_MARKDOWN OR NOT markdown_version MATCHES "discount")
  message(FATAL_ERROR "discount's markdown not found (Debian package discount): it makes the "
                      "user's guide, docs/navod.md, into HTML")
endif()

# kavos_guide_page(OUTPUT): OUTPUT is the guide as an HTML page, made again when its source or
# its page's frame (docs/navod.html.in) changes.
function(kavos_guide_page output)
  set(source ${PROJECT_SOURCE_DIR}/docs/navod.md)
  set(page ${PROJECT_SOURCE_DIR}/docs/navod.html.in)
  set(script ${PROJECT_SOURCE_DIR}/cmake/GuidePage.cmake)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DMARKDOWN=${KAVOS_MARKDOWN} -DSOURCE=${source} -DPAGE=${page}
            -DOUTPUT=${output} -P ${script}
    DEPENDS ${source} ${page} ${script} VERBATIM)
endfunction()
