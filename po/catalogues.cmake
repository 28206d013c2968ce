# The translation catalogues, po/<language>.po for each language in
# po/LINGUAS: the program embeds them compiled, and the desktop entry, the
# AppStream metadata and the manual page are translated from them.
find_program(MSGFMT msgfmt REQUIRED)

set(QUADREL_PO_DIR ${CMAKE_CURRENT_LIST_DIR})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QUADREL_PO_DIR}/LINGUAS)
file(STRINGS ${QUADREL_PO_DIR}/LINGUAS lines)
set(QUADREL_LANGUAGES)
foreach(line IN LISTS lines)
  string(REGEX REPLACE "#.*" "" line "${line}")
  string(REGEX MATCHALL "[^ \t]+" names "${line}")
  list(APPEND QUADREL_LANGUAGES ${names})
endforeach()
set(QUADREL_PO_FILES)
foreach(language IN LISTS QUADREL_LANGUAGES)
  list(APPEND QUADREL_PO_FILES ${QUADREL_PO_DIR}/${language}.po)
endforeach()

# Compiles each catalogue to <out_dir>/<language>.mo (in the calling
# directory, so that its targets depend on the files) and puts their paths
# in out_var. msgfmt --check refuses a catalogue whose format strings or
# header are broken.
function(quadrel_compile_catalogues out_dir out_var)
  set(mo_files)
  foreach(language IN LISTS QUADREL_LANGUAGES)
    set(po ${QUADREL_PO_DIR}/${language}.po)
    set(mo ${out_dir}/${language}.mo)
    add_custom_command(OUTPUT ${mo}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
      COMMAND ${MSGFMT} --check-header --check-domain -o ${mo} ${po}
      DEPENDS ${po}
      COMMENT "Compiling the ${language} catalogue")
    list(APPEND mo_files ${mo})
  endforeach()
  set(${out_var} ${mo_files} PARENT_SCOPE)
endfunction()

# `cmake --build build -t pot`: the template gathered again from the sources,
# the forms and the desktop files, and merged into every catalogue.
add_custom_target(pot COMMAND sh ${QUADREL_PO_DIR}/update_catalogues.sh
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} VERBATIM)
