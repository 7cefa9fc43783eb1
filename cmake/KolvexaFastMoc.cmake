# moc through cmake/moc-wrapper.sh.in, which leaves out the compiler's implicit include folders.
if(TARGET Qt6::moc AND CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
    get_target_property(KOLVEXA_MOC Qt6::moc LOCATION)
    set(KOLVEXA_MOC_SKIPPED_CASES "")
    foreach(folder IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
        string(APPEND KOLVEXA_MOC_SKIPPED_CASES "        '-I${folder}') continue ;;\n")
    endforeach()
    kolvexa_wrap_tool(Qt6::moc ${PROJECT_SOURCE_DIR}/cmake/moc-wrapper.sh.in moc-without-system-headers)
endif()
