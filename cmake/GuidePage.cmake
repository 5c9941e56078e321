# The user's guide as one HTML page: docs/navod.md turned into HTML by discount's markdown
# (Debian: discount), inside the page docs/navod.html.in. Run at build time:
#   cmake -DMARKDOWN=... -DSOURCE=docs/navod.md -DPAGE=docs/navod.html.in -DOUTPUT=... -P GuidePage.cmake
# (cmake/Guide.cmake adds the command).
# Smartypants stays off: the guide names options such as --minimized, which it would turn into
# dashes, and writes its Czech quotation marks itself.
execute_process(COMMAND "${MARKDOWN}" -f nosmarty "${SOURCE}"
                OUTPUT_VARIABLE body RESULT_VARIABLE failed ERROR_VARIABLE errors)
if(failed OR NOT body)
  message(FATAL_ERROR "GuidePage.cmake: ${MARKDOWN} could not read ${SOURCE}: ${errors}")
endif()
file(READ "${PAGE}" page)
string(REPLACE "@KAVOS_GUIDE_BODY@" "${body}" page "${page}")
file(WRITE "${OUTPUT}" "${page}")
