# The English interface: resources/translations/mobra_en.ts holds the English
# of every text the program shows, keyed by its Japanese; lrelease builds it
# into mobra_ui (":/i18n/mobra_en.qm") and the target update_translations
# brings the .ts up to date with the sources (lupdate). A text without English
# shows in Japanese.
set(MOBRA_TS_FILE ${PROJECT_SOURCE_DIR}/resources/translations/mobra_en.ts)

# lupdate cannot read the string table itself, so it reads a list made of it:
# each text keyed by its id. The caption catalogue (ids below 2000) is album
# text and stays Japanese.
set(strings_inc ${PROJECT_SOURCE_DIR}/resources/strings.inc)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${strings_inc})
file(READ ${strings_inc} table)
string(PREPEND table "\n")
string(REGEX REPLACE "\n(//|\\{1[0-9][0-9][0-9], )[^\n]*" "" table "${table}")
string(REGEX REPLACE "\n\\{([0-9]+), (\"[^\n]*\")\\}," "\nQT_TRANSLATE_NOOP3(\"StringTable\", \\2, \"\\1\");"
       table "${table}")
set(MOBRA_STRING_TEXTS ${CMAKE_CURRENT_BINARY_DIR}/string_table_texts.cpp)
file(CONFIGURE OUTPUT ${MOBRA_STRING_TEXTS} CONTENT
     "// Made from resources/strings.inc for lupdate; never compiled.\n${table}\n" @ONLY)

set(MOBRA_LUPDATE_ARGS ${PROJECT_SOURCE_DIR}/src ${MOBRA_STRING_TEXTS}
    -source-language ja -target-language en -locations none -no-obsolete -silent)
add_custom_target(update_translations
  COMMAND Qt6::lupdate ${MOBRA_LUPDATE_ARGS} -ts ${MOBRA_TS_FILE}
  COMMENT "lupdate: the English texts brought up to date with the sources"
  VERBATIM)

qt_add_lrelease(mobra_ui TS_FILES ${MOBRA_TS_FILE} QM_FILES_OUTPUT_VARIABLE qm_files
                OPTIONS -silent NO_GLOBAL_TARGET)
qt_add_resources(mobra_ui mobra_translations PREFIX /i18n BASE ${CMAKE_CURRENT_BINARY_DIR}
                 FILES ${qm_files})
