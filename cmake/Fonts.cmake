# The embedded type faces and their licence texts.
#   QelFonts          the interface kit's faces: Inter (Debian fonts-inter),
#                     JetBrains Mono (Debian fonts-jetbrains-mono), Michroma
#                     (npm @expo-google-fonts/michroma), and four OFL texts.
#   ClattermereFonts  the editor's terminal faces: VT323 and Share Tech Mono
#                     (npm @expo-google-fonts/vt323, share-tech-mono), and
#                     DejaVu Sans Mono (Debian fonts-dejavu-core) for the
#                     characters they lack.
# juce_add_binary_data names each resource after its file, so every source is
# first copied to its resource name in the build tree.
# Also writes NOTICES.txt, the licences of everything the application
# carries, delivered beside the application.

set(_fonts_dir "${CMAKE_BINARY_DIR}/fonts")
set(_npm_fonts "${CMAKE_SOURCE_DIR}/node_modules/@expo-google-fonts")
set(_licences "${CMAKE_SOURCE_DIR}/resources/licences")

# clattermere_font(<target list variable> <resource file name> <source> <how to install>)
function(clattermere_font list resource source install)
    if(NOT EXISTS "${source}")
        message(FATAL_ERROR
            "A font the application embeds is missing: no ${source}.\n"
            "${install}, then configure again.")
    endif()
    configure_file("${source}" "${_fonts_dir}/${resource}" COPYONLY)
    set(${list} ${${list}} "${_fonts_dir}/${resource}" PARENT_SCOPE)
endfunction()

set(_debian_install "Run scripts/setup.sh (or 'apt-get install fonts-inter fonts-jetbrains-mono fonts-dejavu-core')")
set(_npm_install "Run scripts/setup.sh (or 'npm ci' in ${CMAKE_SOURCE_DIR}) to install the @expo-google-fonts packages from package.json")

set(_inter "/usr/share/fonts/opentype/inter")
set(_jetbrains "/usr/share/fonts/truetype/jetbrains-mono")

set(_qel_fonts "")
clattermere_font(_qel_fonts InterRegular.ttf "${_inter}/Inter-Regular.otf" "${_debian_install}")
clattermere_font(_qel_fonts InterMedium.ttf "${_inter}/Inter-Medium.otf" "${_debian_install}")
clattermere_font(_qel_fonts InterSemiBold.ttf "${_inter}/Inter-SemiBold.otf" "${_debian_install}")
clattermere_font(_qel_fonts InterBold.ttf "${_inter}/Inter-Bold.otf" "${_debian_install}")
clattermere_font(_qel_fonts JetBrainsMonoRegular.ttf "${_jetbrains}/JetBrainsMono-Regular.ttf" "${_debian_install}")
clattermere_font(_qel_fonts JetBrainsMonoBold.ttf "${_jetbrains}/JetBrainsMono-Bold.ttf" "${_debian_install}")
clattermere_font(_qel_fonts MichromaRegular.ttf "${_npm_fonts}/michroma/400Regular/Michroma_400Regular.ttf" "${_npm_install}")

juce_add_binary_data(QelFonts
    HEADER_NAME QelFonts.h
    NAMESPACE QelFonts
    SOURCES
        ${_qel_fonts}
        "${_licences}/InterOFL.txt"
        "${_licences}/JetBrainsMonoOFL.txt"
        "${_licences}/MichromaOFL.txt"
        "${_licences}/ChakraPetchOFL.txt")

set(_editor_fonts "")
clattermere_font(_editor_fonts VT323Regular.ttf "${_npm_fonts}/vt323/400Regular/VT323_400Regular.ttf" "${_npm_install}")
clattermere_font(_editor_fonts ShareTechMonoRegular.ttf "${_npm_fonts}/share-tech-mono/400Regular/ShareTechMono_400Regular.ttf" "${_npm_install}")
clattermere_font(_editor_fonts DejaVuSansMono.ttf "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf" "${_debian_install}")

if(NOT EXISTS "${_npm_fonts}/chakra-petch/LICENSE_FONT")
    message(FATAL_ERROR "The npm package @expo-google-fonts/chakra-petch is missing. ${_npm_install}, then configure again.")
endif()

juce_add_binary_data(ClattermereFonts
    HEADER_NAME ClattermereFonts.h
    NAMESPACE ClattermereFonts
    SOURCES ${_editor_fonts})

# JUCE's rule depends on the list of files only; make it follow their contents.
add_custom_command(
    OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/juce_binarydata_QelFonts/JuceLibraryCode/BinaryData1.cpp"
    APPEND DEPENDS ${_qel_fonts} "${_licences}/InterOFL.txt" "${_licences}/JetBrainsMonoOFL.txt"
                   "${_licences}/MichromaOFL.txt" "${_licences}/ChakraPetchOFL.txt")
add_custom_command(
    OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/juce_binarydata_ClattermereFonts/JuceLibraryCode/BinaryData1.cpp"
    APPEND DEPENDS ${_editor_fonts})

# One notices file joining every licence the application carries.
set(_notice_parts
    "${_licences}/notices-header.txt"
    "${_licences}/juce.txt"
    "${_licences}/cmudict.txt"
    "${_licences}/InterOFL.txt"
    "${_licences}/JetBrainsMonoOFL.txt"
    "${_licences}/MichromaOFL.txt"
    "${_licences}/ChakraPetchOFL.txt"
    "${_licences}/VT323OFL.txt"
    "${_licences}/ShareTechMonoOFL.txt"
    "${_licences}/DejaVu.txt")
set(CLATTERMERE_NOTICES "${CMAKE_BINARY_DIR}/NOTICES.txt")
set(_notices_text "")
foreach(_part IN LISTS _notice_parts)
    file(READ "${_part}" _text)
    string(APPEND _notices_text "${_text}\n\n")
endforeach()
# Written through a scratch copy so the file (and what depends on it) only
# changes when a licence text does.
file(WRITE "${CMAKE_BINARY_DIR}/NOTICES.txt.new" "${_notices_text}")
configure_file("${CMAKE_BINARY_DIR}/NOTICES.txt.new" "${CLATTERMERE_NOTICES}" COPYONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_notice_parts})
