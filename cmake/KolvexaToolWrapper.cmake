# kolvexa_wrap_tool(<imported tool> <template> <name>): runs a Qt tool through a shell script of
# ours. The script is <template> configured into the build folder as <name> (with the caller's
# variables), and the tool's imported target points at it in every configuration, so every
# command that runs the tool, CMake's and Qt's alike, runs the script.
function(kolvexa_wrap_tool tool template name)
    set(wrapper ${PROJECT_BINARY_DIR}/${name})
    configure_file(${template} ${wrapper} @ONLY
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    get_target_property(configurations ${tool} IMPORTED_CONFIGURATIONS)
    set_target_properties(${tool} PROPERTIES IMPORTED_LOCATION ${wrapper})
    foreach(configuration IN LISTS configurations)
        set_target_properties(${tool} PROPERTIES IMPORTED_LOCATION_${configuration} ${wrapper})
    endforeach()
endfunction()
