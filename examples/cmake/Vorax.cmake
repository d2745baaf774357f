# vorax_assemble(TARGET SOURCE [INCLUDE_DIRS DIR...] [OPTIONS OPTION...])
#
# Assembles SOURCE with vorax into NAME.obj, NAME.lst and NAME.sym in the current build
# folder (NAME is the source's base name), as the target TARGET, which is part of the
# default build. The object is assembled again when the source or any file it includes
# changes: vorax writes the list of those files with --depfile. INCLUDE_DIRS are searched
# for INCLUDE files after the including file's own folder; OPTIONS go to vorax as they
# are (for example /P tzk20).
find_program(VORAX_EXECUTABLE vorax REQUIRED)

function(vorax_assemble target source)
  cmake_parse_arguments(PARSE_ARGV 2 ARG "" "" "INCLUDE_DIRS;OPTIONS")
  get_filename_component(src "${source}" ABSOLUTE)
  get_filename_component(name "${source}" NAME_WE)
  set(out "${CMAKE_CURRENT_BINARY_DIR}/${name}")
  set(include_options)
  foreach(dir IN LISTS ARG_INCLUDE_DIRS)
    get_filename_component(dir "${dir}" ABSOLUTE)
    list(APPEND include_options "--include-dir=${dir}")
  endforeach()
  add_custom_command(
    OUTPUT "${out}.obj"
    BYPRODUCTS "${out}.lst" "${out}.sym"
    COMMAND "${VORAX_EXECUTABLE}" --status=posix --quiet ${ARG_OPTIONS} ${include_options}
            "--output-dir=${CMAKE_CURRENT_BINARY_DIR}" "--depfile=${out}.d" "${src}"
    DEPENDS "${src}"
    DEPFILE "${out}.d"
    COMMENT "Assembling ${source}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS "${out}.obj")
endfunction()
