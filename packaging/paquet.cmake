# Installation rules (`cmake --install`, any prefix) and the Debian package
# (`cpack` in the build folder, or scripts/paquet.sh).
include(GNUInstallDirs)

set(VELDOR_IDENTIFIANT "com.veldor.orvanel")
set(VELDOR_PAQUET "veldor-orvanel")
set(VELDOR_ADRESSE_CAPTURES "https://veldor.example/orvanel/captures" CACHE STRING
    "Adresse web publique du dossier docs/captures (images des métadonnées AppStream)")
set(VELDOR_DOC_PAQUET "${CMAKE_INSTALL_DATADIR}/doc/${VELDOR_PAQUET}")
set(VELDOR_PAQUET_GENERE "${CMAKE_BINARY_DIR}/paquet-fichiers")

# Changelog and manual page are shipped gzip-compressed, without name or date
# in the gzip header so that two builds give the same bytes.
find_program(VELDOR_GZIP gzip REQUIRED)
set(VELDOR_FICHIERS_COMPRESSES)
foreach(source changelog veldor-orvanel.1)
  set(sortie "${VELDOR_PAQUET_GENERE}/${source}.gz")
  add_custom_command(
    OUTPUT "${sortie}"
    COMMAND "${CMAKE_COMMAND}" -E copy "${CMAKE_SOURCE_DIR}/packaging/${source}" "${VELDOR_PAQUET_GENERE}/${source}"
    COMMAND "${VELDOR_GZIP}" -9nf "${VELDOR_PAQUET_GENERE}/${source}"
    DEPENDS "${CMAKE_SOURCE_DIR}/packaging/${source}"
    VERBATIM)
  list(APPEND VELDOR_FICHIERS_COMPRESSES "${sortie}")
endforeach()
add_custom_target(veldor_fichiers_paquet ALL DEPENDS ${VELDOR_FICHIERS_COMPRESSES})

configure_file(packaging/${VELDOR_IDENTIFIANT}.metainfo.xml.in
               "${VELDOR_PAQUET_GENERE}/${VELDOR_IDENTIFIANT}.metainfo.xml" @ONLY)

install(TARGETS veldor-orvanel RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES packaging/${VELDOR_IDENTIFIANT}.desktop DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${VELDOR_PAQUET_GENERE}/${VELDOR_IDENTIFIANT}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
foreach(taille 256 512)
  install(FILES assets/medias/logos/logo-orvanel-${taille}.png
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${taille}x${taille}/apps"
          RENAME ${VELDOR_IDENTIFIANT}.png)
endforeach()
install(FILES assets/medias/logos/logo-orvanel-hdr.svg
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps"
        RENAME ${VELDOR_IDENTIFIANT}.svg)
install(FILES "${VELDOR_PAQUET_GENERE}/veldor-orvanel.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
install(FILES packaging/copyright "${VELDOR_PAQUET_GENERE}/changelog.gz" DESTINATION "${VELDOR_DOC_PAQUET}")

# --- Debian package --------------------------------------------------------------
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "${VELDOR_PAQUET}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "VELDOR")
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}/paquet")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "VELDOR <paquets@veldor.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION "education")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# Run-time libraries come from the executable's own links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Saved files and links are opened with xdg-open, which no library brings.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "dossier d'études en France, tenu hors ligne")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "VELDOR Orvanel Pro tient le dossier d'un projet d'études supérieures en
France ou à l'étranger : vœux d'universités et réponses, pièces
justificatives et diplômes, tests de langue et entretien, visa, garant et
logement, budget.

Toutes les données restent sur l'ordinateur. L'application produit des
documents PDF et CSV, protège le dossier par un code PIN et un journal
vérifiable, et le partage avec les téléphones de l'équipe par le Wi-Fi.")
include(CPack)
