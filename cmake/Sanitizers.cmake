# CLATTERMERE_SANITIZE applies the named sanitizers to every target of the
# build. JUCE's modules are compiled with them only under ThreadSanitizer,
# which needs every piece of code instrumented; see
# clattermere_compile_juce_modules().
if(CLATTERMERE_SANITIZE)
    add_compile_options(-fsanitize=${CLATTERMERE_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${CLATTERMERE_SANITIZE})
endif()
