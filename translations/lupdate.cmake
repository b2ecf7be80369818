# Writes the translation template afresh from the sources: every text passed through tr() or
# QCoreApplication::translate, and the about box's form. The same run serves the committed
# template and the test that compares with it, so the two cannot see different texts.
# Usage: cmake -DLUPDATE=<lupdate> -DSOURCE_DIR=<checkout> -DOUTPUT=<file.ts> -P lupdate.cmake
file(REMOVE "${OUTPUT}")
# No locations: moving code must not change the template, only changing a text does.
execute_process(
    COMMAND "${LUPDATE}" -silent -extensions cpp,h,ui -no-obsolete -locations none
        -source-language en
        "${SOURCE_DIR}/main.cpp" "${SOURCE_DIR}/platform" "${SOURCE_DIR}/conversion"
        "${SOURCE_DIR}/ui" "${SOURCE_DIR}/cli"
        "${SOURCE_DIR}/resources/about"
        -ts "${OUTPUT}"
    RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT EXISTS "${OUTPUT}")
    message(FATAL_ERROR "lupdate failed (${result})")
endif()

# With -DCOMMITTED=<file.ts>: fail, naming the texts, when the committed template differs.
if(DEFINED COMMITTED)
    file(READ "${OUTPUT}" fresh)
    file(READ "${COMMITTED}" committed)
    if(NOT fresh STREQUAL committed)
        string(REGEX MATCHALL "<source>[^<]*</source>" freshTexts "${fresh}")
        string(REGEX MATCHALL "<source>[^<]*</source>" committedTexts "${committed}")
        set(missing ${freshTexts})
        list(REMOVE_ITEM missing ${committedTexts})
        set(stale ${committedTexts})
        list(REMOVE_ITEM stale ${freshTexts})
        message(FATAL_ERROR "The translation template differs from the sources; build the target "
            "update_translations and commit translations/ondrix.ts.\n"
            "Not in the template: ${missing}\nNo longer in the code: ${stale}")
    endif()
endif()
