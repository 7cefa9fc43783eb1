# The QML compiler's output, made the same for the same input (cmake/qmlcachegen-wrapper.sh.in),
# so that the compiler cache finds the generated files of one commit again in another build.
if(TARGET Qt6::qmlcachegen)
    get_target_property(kolvexa_qmlcachegen Qt6::qmlcachegen LOCATION)
    set(KOLVEXA_QMLCACHEGEN ${kolvexa_qmlcachegen})
    set(kolvexa_wrapper ${PROJECT_BINARY_DIR}/qmlcachegen-stable)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/qmlcachegen-wrapper.sh.in ${kolvexa_wrapper} @ONLY
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    get_target_property(kolvexa_configurations Qt6::qmlcachegen IMPORTED_CONFIGURATIONS)
    set_target_properties(Qt6::qmlcachegen PROPERTIES IMPORTED_LOCATION ${kolvexa_wrapper})
    foreach(configuration IN LISTS kolvexa_configurations)
        set_target_properties(Qt6::qmlcachegen PROPERTIES IMPORTED_LOCATION_${configuration} ${kolvexa_wrapper})
    endforeach()
endif()
