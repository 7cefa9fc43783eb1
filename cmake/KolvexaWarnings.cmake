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
    # Optimised builds favour small code. The program stays resident all day, and most of its
    # code (interface glue and the QML compiler's output) runs a few times a day, while every page
    # of it that runs once stays in its resident size. Each function gets its own section so that
    # the linker can drop the ones nothing calls. kolvexa_core, where the planner runs, keeps -O2.
    if(KOLVEXA_SIZE_OPTIMIZED)
        target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-Os -ffunction-sections -fdata-sections>)
    endif()
    kolvexa_unity(${target})
endfunction()

if(KOLVEXA_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined
        # Qt 6.4 compares empty QLists with memcmp on null data, which is harmless but trips this check.
        -fno-sanitize=nonnull-attribute)
    add_link_options(-fsanitize=address,undefined)
endif()
