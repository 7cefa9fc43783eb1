# The QML compiler's output, made the same for the same input (cmake/qmlcachegen-wrapper.sh.in),
# so that the compiler cache finds the generated files of one commit again in another build.
if(TARGET Qt6::qmlcachegen)
    get_target_property(KOLVEXA_QMLCACHEGEN Qt6::qmlcachegen LOCATION)
    kolvexa_wrap_tool(Qt6::qmlcachegen ${PROJECT_SOURCE_DIR}/cmake/qmlcachegen-wrapper.sh.in qmlcachegen-stable)
endif()
