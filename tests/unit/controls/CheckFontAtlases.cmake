# Runs fontgen (TOOL) with the fonts (FONTS) into OUTPUT and fails unless the result equals
# the committed atlases (COMMITTED).
execute_process(COMMAND ${TOOL} ${OUTPUT} ${FONTS} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "fontgen failed: ${result}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${COMMITTED} RESULT_VARIABLE different)
if(different)
  message(FATAL_ERROR "the committed glyph atlases differ from what tools/fontgen writes now; "
                      "run tools/fontgen/generate.sh and commit the result")
endif()
