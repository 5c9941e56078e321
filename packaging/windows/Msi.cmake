# The MSI package for administrators, made by CPack's External generator: CPack installs the
# programs into its staging folder (the same files as the installer's), and this script describes
# them in a WiX source and builds kavos-client-VERSION-win64.msi with wixl (Debian: wixl).
#
# Per machine into Program Files\KAVOS client, the Start menu entries (the window and its guide),
# an entry in Settings -> Apps with the program's icon and folder. The upgrade code stays the same for every version, and each
# build gets a product code of its own, so that a newer MSI removes the older one before it
# installs (MajorUpgrade); an older one refuses to install over a newer.
#
# The packaged wixl (0.101) has no user interface tables and writes its table strings in the
# package's code page; every string here is ASCII, which any code page holds (the test reads all
# of them back). Run by cpack with its CPACK_ variables; see packaging/windows/CMakeLists.txt.

cmake_policy(VERSION 3.25)

find_program(WIXL wixl)
if(NOT WIXL)
  message(FATAL_ERROR "wixl not found (Debian package wixl): needed for the MSI package")
endif()

set(stage "${CPACK_TEMPORARY_DIRECTORY}")
set(work "${CPACK_TOPLEVEL_DIRECTORY}/msi")
set(msi "${work}/${CPACK_PACKAGE_FILE_NAME}.msi")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}")

# XML text of `value`, which must be ASCII.
function(xml_text value output)
  if(NOT value MATCHES "^[ -~]*$")
    message(FATAL_ERROR "Msi.cmake: '${value}' is not ASCII; wixl writes it in the package's code page")
  endif()
  string(REPLACE "&" "&amp;" value "${value}")
  string(REPLACE "<" "&lt;" value "${value}")
  string(REPLACE "\"" "&quot;" value "${value}")
  set(${output} "${value}" PARENT_SCOPE)
endfunction()

# wixl takes a file's source only relative to the WiX source's folder.
file(RELATIVE_PATH stage_from_work "${work}" "${stage}")
file(COPY_FILE "${CPACK_KAVOS_ICON}" "${work}/program.ico")

# One component a file, in nested Directory elements; identifiers numbered in order.
file(GLOB_RECURSE files RELATIVE "${stage}" LIST_DIRECTORIES false "${stage}/*")
list(SORT files)
if(NOT files)
  message(FATAL_ERROR "Msi.cmake: nothing staged in ${stage}")
endif()
set(tree "")
set(component_refs "")
set(open_folder "")
set(index 0)
foreach(file IN LISTS files)
  math(EXPR index "${index} + 1")
  get_filename_component(folder "${file}" DIRECTORY)
  get_filename_component(name "${file}" NAME)
  if(NOT folder STREQUAL open_folder)
    if(open_folder)
      string(APPEND tree "        </Directory>\n")
    endif()
    if(folder MATCHES "/")
      message(FATAL_ERROR "Msi.cmake: ${file} lies deeper than one folder, which this script does not describe")
    endif()
    if(folder)
      xml_text("${folder}" folder_xml)
      string(APPEND tree "        <Directory Id=\"Folder${index}\" Name=\"${folder_xml}\">\n")
    endif()
    set(open_folder "${folder}")
  endif()
  xml_text("${name}" name_xml)
  string(APPEND tree
    "          <Component Id=\"File${index}\" Guid=\"*\" Win64=\"yes\">"
    "<File Id=\"File${index}\" Name=\"${name_xml}\" Source=\"${stage_from_work}/${file}\" KeyPath=\"yes\"/>"
    "</Component>\n")
  string(APPEND component_refs "      <ComponentRef Id=\"File${index}\"/>\n")
endforeach()
if(open_folder)
  string(APPEND tree "        </Directory>\n")
endif()

xml_text("${CPACK_NSIS_DISPLAY_NAME}" product)
xml_text("${CPACK_PACKAGE_VENDOR}" vendor)
xml_text("${CPACK_PACKAGE_DESCRIPTION_SUMMARY}" summary)
xml_text("${CPACK_PACKAGE_INSTALL_DIRECTORY}" folder_name)
xml_text("${CPACK_KAVOS_SHORTCUT_NAME}" shortcut)
xml_text("${CPACK_KAVOS_GUIDE_SHORTCUT_NAME}" guide_shortcut)
xml_text("${CPACK_KAVOS_GUIDE}" guide)
xml_text("${CPACK_PACKAGE_VERSION}" version)
set(program "${CPACK_KAVOS_PROGRAM}")

file(WRITE "${work}/kavos-client.wxs" "<?xml version=\"1.0\" encoding=\"utf-8\"?>
<Wix xmlns=\"http://schemas.microsoft.com/wix/2006/wi\">
  <Product Id=\"*\" Name=\"${product}\" Language=\"1033\" Version=\"${version}\"
           Manufacturer=\"${vendor}\" UpgradeCode=\"${CPACK_KAVOS_MSI_UPGRADE_CODE}\">
    <Package InstallerVersion=\"500\" Compressed=\"yes\" InstallScope=\"perMachine\"
             Description=\"${product} ${version}: ${summary}\" Manufacturer=\"${vendor}\"/>
    <MajorUpgrade DowngradeErrorMessage=\"A newer version of ${product} is already installed.\"/>
    <Media Id=\"1\" Cabinet=\"program.cab\" EmbedCab=\"yes\"/>
    <Icon Id=\"program.ico\" SourceFile=\"program.ico\"/>
    <Property Id=\"ARPPRODUCTICON\" Value=\"program.ico\"/>
    <Property Id=\"ARPNOMODIFY\" Value=\"1\"/>
    <Property Id=\"ARPNOREPAIR\" Value=\"1\"/>
    <CustomAction Id=\"SetInstallLocation\" Property=\"ARPINSTALLLOCATION\" Value=\"[INSTALLDIR]\"/>
    <InstallExecuteSequence>
      <Custom Action=\"SetInstallLocation\" Sequence=\"1001\"/>
    </InstallExecuteSequence>
    <Directory Id=\"TARGETDIR\" Name=\"SourceDir\">
      <Directory Id=\"ProgramFiles64Folder\">
        <Directory Id=\"INSTALLDIR\" Name=\"${folder_name}\">
${tree}        </Directory>
      </Directory>
      <Directory Id=\"ProgramMenuFolder\">
        <Component Id=\"StartMenuEntry\" Guid=\"*\" Win64=\"yes\">
          <Shortcut Id=\"StartMenuEntry\" Name=\"${shortcut}\" Target=\"[INSTALLDIR]${program}\"
                    WorkingDirectory=\"INSTALLDIR\"/>
          <Shortcut Id=\"StartMenuGuide\" Name=\"${guide_shortcut}\" Target=\"[INSTALLDIR]${guide}\"
                    WorkingDirectory=\"INSTALLDIR\"/>
          <RegistryValue Root=\"HKLM\" Key=\"Software\\${vendor}\\${product}\" Name=\"StartMenuEntry\"
                         Type=\"integer\" Value=\"1\" KeyPath=\"yes\"/>
        </Component>
      </Directory>
    </Directory>
    <Feature Id=\"Program\" Level=\"1\">
${component_refs}      <ComponentRef Id=\"StartMenuEntry\"/>
    </Feature>
  </Product>
</Wix>
")

execute_process(COMMAND "${WIXL}" --arch x64 --output "${msi}" "${work}/kavos-client.wxs"
                WORKING_DIRECTORY "${work}" RESULT_VARIABLE failed ERROR_VARIABLE errors)
if(failed OR errors MATCHES "WARNING|CRITICAL|ERROR")
  message(FATAL_ERROR "wixl failed on ${work}/kavos-client.wxs:\n${errors}")
endif()
set(CPACK_EXTERNAL_BUILT_PACKAGES "${msi}")
