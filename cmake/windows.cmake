# What the Linux build takes from Debian's development packages, made here for
# the Windows target under the same target names: Brotli and GoogleTest built
# from Debian's sources, nlohmann/json from its header-only package, and the
# asset table generator taken from the Linux build (it runs on the build machine).
enable_language(C)

set(VELDOR_SOURCES_BROTLI "" CACHE PATH "Sources de Brotli (paquet source Debian « brotli »)")
set(VELDOR_SOURCES_GOOGLETEST "/usr/src/googletest" CACHE PATH "Sources de GoogleTest (paquet Debian « googletest »)")
set(VELDOR_GENERATEUR_TABLE "" CACHE FILEPATH "Générateur de la table des ressources construit pour la machine de construction")
set(VELDOR_SDK_WEBVIEW2 "${CMAKE_SOURCE_DIR}/build-sources/nuget/microsoft.web.webview2/1.0.2903.40/build/native"
    CACHE PATH "SDK WebView2 restauré par NuGet (en-tête et chargeur)")

if(NOT EXISTS "${VELDOR_SOURCES_BROTLI}/c/include/brotli/decode.h")
  message(FATAL_ERROR "VELDOR_SOURCES_BROTLI doit désigner les sources de Brotli (scripts/install-windows.sh les prépare).")
endif()
if(NOT EXISTS "${VELDOR_SDK_WEBVIEW2}/include/WebView2.h" OR NOT EXISTS "${VELDOR_SDK_WEBVIEW2}/x64/WebView2Loader.dll")
  message(FATAL_ERROR "VELDOR_SDK_WEBVIEW2 doit désigner le SDK WebView2 (scripts/install-windows.sh le restaure).")
endif()
# The oldest runtime the window accepts: the one this SDK was made for.
file(STRINGS "${VELDOR_SDK_WEBVIEW2}/include/WebView2EnvironmentOptions.h" VELDOR_LIGNE_VERSION_WEBVIEW2
     REGEX "define CORE_WEBVIEW_TARGET_PRODUCT_VERSION")
string(REGEX MATCH "[0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+" VELDOR_VERSION_WEBVIEW2 "${VELDOR_LIGNE_VERSION_WEBVIEW2}")
# WebView2.h includes "EventToken.h"; MinGW ships it as eventtoken.h, and
# this file system tells the two names apart.
file(WRITE "${CMAKE_BINARY_DIR}/entetes-webview2/EventToken.h" "#include <eventtoken.h>\n")
if(NOT EXISTS "${VELDOR_GENERATEUR_TABLE}")
  message(FATAL_ERROR "VELDOR_GENERATEUR_TABLE doit désigner build/generer_table_ressources (scripts/build.sh le construit).")
endif()

file(GLOB VELDOR_BROTLI_C CONFIGURE_DEPENDS
  "${VELDOR_SOURCES_BROTLI}/c/common/*.c"
  "${VELDOR_SOURCES_BROTLI}/c/dec/*.c"
  "${VELDOR_SOURCES_BROTLI}/c/enc/*.c")
add_library(veldor_brotli STATIC ${VELDOR_BROTLI_C})
target_include_directories(veldor_brotli SYSTEM PUBLIC "${VELDOR_SOURCES_BROTLI}/c/include")
target_compile_options(veldor_brotli PRIVATE -w)
add_library(PkgConfig::BROTLI ALIAS veldor_brotli)

# Only the header folder is exposed: the rest of /usr/include is Linux's.
file(COPY /usr/include/nlohmann DESTINATION "${CMAKE_BINARY_DIR}/entetes")
add_library(veldor_nlohmann_json INTERFACE)
target_include_directories(veldor_nlohmann_json SYSTEM INTERFACE "${CMAKE_BINARY_DIR}/entetes")
add_library(nlohmann_json::nlohmann_json ALIAS veldor_nlohmann_json)

add_executable(generer_table_ressources IMPORTED)
set_target_properties(generer_table_ressources PROPERTIES IMPORTED_LOCATION "${VELDOR_GENERATEUR_TABLE}")

# Winsock 2, BCryptGenRandom, ShellExecuteW, COM and memory streams for the platform layer.
set(VELDOR_BIBLIOTHEQUES_SYSTEME ws2_32 bcrypt shell32 ole32 shlwapi)
# Wide-character Win32 calls, and no min/max macros over std::min/std::max.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00)

function(veldor_googletest)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  add_subdirectory("${VELDOR_SOURCES_GOOGLETEST}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
endfunction()

# zlib (Debian's libz-mingw-w64-dev) declares its *64 functions only when
# asked; on Windows their offsets are the same 32-bit long as the others.
set_property(TARGET ZLIB::ZLIB APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS _LARGEFILE64_SOURCE=1 _LFS64_LARGEFILE=1)
