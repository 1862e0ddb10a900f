# Windows: the executable's icon and version resource, the WebView2 loader
# beside it, and the per-user installer made by NSIS (target « installateur »).
find_program(VELDOR_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(VELDOR_ICOTOOL icotool REQUIRED)

set(VELDOR_DOSSIER_ICONE "${CMAKE_BINARY_DIR}/icone")
set(VELDOR_ICONE "${VELDOR_DOSSIER_ICONE}/veldor-orvanel.ico")
set(VELDOR_LOGO "${CMAKE_SOURCE_DIR}/assets/medias/logos/logo-orvanel-hdr.svg")
set(VELDOR_TAILLES_ICONE 16 24 32 48 64 128)
set(VELDOR_RENDUS_ICONE "")
foreach(taille IN LISTS VELDOR_TAILLES_ICONE ITEMS 256)
  list(APPEND VELDOR_RENDUS_ICONE COMMAND "${VELDOR_RSVG_CONVERT}" --width=${taille} --height=${taille} --format=png
       --output=${VELDOR_DOSSIER_ICONE}/${taille}.png "${VELDOR_LOGO}")
endforeach()
list(TRANSFORM VELDOR_TAILLES_ICONE REPLACE "^(.+)$" "${VELDOR_DOSSIER_ICONE}/\\1.png" OUTPUT_VARIABLE VELDOR_PETITES_IMAGES)
# Small sizes as bitmaps (every Windows reads them), 256 × 256 kept as PNG.
add_custom_command(
  OUTPUT "${VELDOR_ICONE}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${VELDOR_DOSSIER_ICONE}"
  ${VELDOR_RENDUS_ICONE}
  COMMAND "${VELDOR_ICOTOOL}" --create --output=${VELDOR_ICONE} ${VELDOR_PETITES_IMAGES}
          --raw=${VELDOR_DOSSIER_ICONE}/256.png
  DEPENDS "${VELDOR_LOGO}"
  COMMENT "Icône Windows depuis le logo SVG"
  VERBATIM)
add_custom_target(icone_windows DEPENDS "${VELDOR_ICONE}")

string(REPLACE "." "," VELDOR_VERSION_VIRGULES "${PROJECT_VERSION}")
configure_file("${CMAKE_CURRENT_LIST_DIR}/veldor-orvanel.rc.in" "${CMAKE_BINARY_DIR}/veldor-orvanel.rc" @ONLY)
target_sources(veldor-orvanel PRIVATE "${CMAKE_BINARY_DIR}/veldor-orvanel.rc")
set_source_files_properties("${CMAKE_BINARY_DIR}/veldor-orvanel.rc" TARGET_DIRECTORY veldor-orvanel
                            PROPERTIES OBJECT_DEPENDS "${VELDOR_ICONE}")
add_dependencies(veldor-orvanel icone_windows)
set_target_properties(veldor-orvanel PROPERTIES WIN32_EXECUTABLE ON)
# The window loads it from beside the executable.
configure_file("${VELDOR_SDK_WEBVIEW2}/x64/WebView2Loader.dll" "${CMAKE_BINARY_DIR}/WebView2Loader.dll" COPYONLY)

find_program(VELDOR_MAKENSIS makensis)
if(VELDOR_MAKENSIS)
  set(VELDOR_INSTALLATEUR "${CMAKE_BINARY_DIR}/VELDOR-Orvanel-Pro-${PROJECT_VERSION}-Setup.exe")
  add_custom_command(
    OUTPUT "${VELDOR_INSTALLATEUR}"
    COMMAND "${VELDOR_MAKENSIS}" -V2 -DVERSION=${PROJECT_VERSION} -DEXECUTABLE=$<TARGET_FILE:veldor-orvanel>
            -DCHARGEUR=${VELDOR_SDK_WEBVIEW2}/x64/WebView2Loader.dll -DICONE=${VELDOR_ICONE}
            -DSORTIE=${VELDOR_INSTALLATEUR} "${CMAKE_CURRENT_LIST_DIR}/installateur.nsi"
    DEPENDS veldor-orvanel "${CMAKE_CURRENT_LIST_DIR}/installateur.nsi"
    COMMENT "Installateur Windows (NSIS)"
    VERBATIM)
  add_custom_target(installateur ALL DEPENDS "${VELDOR_INSTALLATEUR}")
else()
  message(WARNING "makensis (paquet Debian « nsis ») manque : pas d'installateur Windows.")
endif()
