# Common compile settings for every target of ours: warnings, Qt safety defines, sanitizers.
function(kolvexa_setup_target target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wpedantic)
    if(KOLVEXA_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    target_compile_definitions(${target} PRIVATE
        QT_NO_CONTEXTLESS_CONNECT
        QT_NO_URL_CAST_FROM_STRING
        QT_NO_CAST_FROM_BYTEARRAY
        QT_DISABLE_DEPRECATED_BEFORE=0x060400
        QT_NO_KEYWORDS)
endfunction()

if(KOLVEXA_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined
        # Qt 6.4 compares empty QLists with memcmp on null data, which is harmless but trips this check.
        -fno-sanitize=nonnull-attribute)
    add_link_options(-fsanitize=address,undefined)
endif()
