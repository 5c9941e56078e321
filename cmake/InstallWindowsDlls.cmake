# Installs the DLLs that Windows programs import, found the way Windows' loader finds them: the
# names in each binary's import table (objdump -p), looked up without regard to case in the given
# folders, and then the imports of every DLL found, until none is left. A name in none of the
# folders is Windows' own (KERNEL32.dll and the like) and is not shipped.
#
# Run at install time with: KAVOS_OBJDUMP, KAVOS_STRIP, KAVOS_BINARIES (the programs and
# plugins), KAVOS_DLL_FOLDERS, and the install prefix. The copies are stripped of their
# symbols (the compiler's runtime comes with them: libstdc++-6.dll is 24 MB, 2 MB without).
# (CMake's own file(GET_RUNTIME_DEPENDENCIES) compares the names in lower case against a case-
# sensitive file system when it runs on Linux, and so misses Qt6Core.dll.)

cmake_policy(VERSION 3.25)  # install scripts start with no policies set

# Every DLL of the folders, by its name in lower case; the first folder wins.
set(available "")
foreach(folder IN LISTS KAVOS_DLL_FOLDERS)
  file(GLOB dlls "${folder}/*.dll")
  foreach(dll IN LISTS dlls)
    get_filename_component(name "${dll}" NAME)
    string(TOLOWER "${name}" key)
    if(NOT DEFINED "path_${key}")
      set("path_${key}" "${dll}")
    endif()
  endforeach()
endforeach()

set(queue ${KAVOS_BINARIES})
set(seen "")
set(shipped "")
set(windows_own "")
while(queue)
  list(POP_FRONT queue binary)
  execute_process(COMMAND "${KAVOS_OBJDUMP}" -p "${binary}" OUTPUT_VARIABLE dump
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "objdump could not read ${binary}")
  endif()
  string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${dump}")
  foreach(import IN LISTS imports)
    string(REPLACE "DLL Name: " "" name "${import}")
    string(STRIP "${name}" name)
    string(TOLOWER "${name}" key)
    if(key IN_LIST seen)
      continue()
    endif()
    list(APPEND seen "${key}")
    if(DEFINED "path_${key}")
      list(APPEND shipped "${path_${key}}")
      list(APPEND queue "${path_${key}}")
    else()
      list(APPEND windows_own "${name}")
    endif()
  endforeach()
endwhile()

list(SORT windows_own CASE INSENSITIVE)
message(STATUS "Windows' own DLLs, not shipped: ${windows_own}")
file(INSTALL ${shipped} DESTINATION "${CMAKE_INSTALL_PREFIX}")
foreach(dll IN LISTS shipped)
  get_filename_component(name "${dll}" NAME)
  execute_process(COMMAND "${KAVOS_STRIP}" --strip-unneeded "${CMAKE_INSTALL_PREFIX}/${name}"
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "could not strip ${CMAKE_INSTALL_PREFIX}/${name}")
  endif()
endforeach()
