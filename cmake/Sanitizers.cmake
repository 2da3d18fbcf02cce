# CLATTERMERE_SANITIZE applies the named sanitizers to every target of the
# build, JUCE's modules included, so that instrumented and plain code never mix.
if(CLATTERMERE_SANITIZE)
    add_compile_options(-fsanitize=${CLATTERMERE_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${CLATTERMERE_SANITIZE})
endif()
