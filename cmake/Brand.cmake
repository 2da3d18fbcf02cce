# The maker's two wordmark drawings (plain and block), embedded as SVG text in
# QelBrand. juce_add_binary_data names each resource after its file, so the
# files are named for the resource names the kit reads:
# _Tamvoro-wordmark.svg becomes QelBrand::_Tamvorowordmark_svg and
# _Tamvoro-block-wordmark.svg becomes QelBrand::_Tamvoroblockwordmark_svg.

juce_add_binary_data(QelBrand
    HEADER_NAME QelBrand.h
    NAMESPACE QelBrand
    SOURCES
        "${CMAKE_SOURCE_DIR}/resources/brand/_Tamvoro-wordmark.svg"
        "${CMAKE_SOURCE_DIR}/resources/brand/_Tamvoro-block-wordmark.svg")
